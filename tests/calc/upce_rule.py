# SPDX-License-Identifier: Apache-2.0
"""The Calc add-in's test of UPC-E's zero-suppressed form against the tool's
notice, for every six-digit text: the add-in makes an error value of what the
tool draws with a notice, and names the same canonical form.

Usage: upce_rule.py KAVREL OFFICE_PYTHONPATH"""
import re
import subprocess
import sys

sys.path.insert(0, sys.argv[2])
import kavrel_functions  # noqa: E402

texts = ["%06d" % i for i in range(1000000)]
run = subprocess.run([sys.argv[1], "upce"], input=("\n".join(texts) + "\n").encode(), capture_output=True, timeout=120)
tool = {}
for line in run.stderr.decode().splitlines():
    m = re.match(r"kavrel upce: line (\d+): not the zero-suppressed form .* whose UPC-E is (\d{6})$", line)
    if m:
        tool[int(m.group(1)) - 1] = m.group(2)
faults = []
for i, text in enumerate(texts):
    reason = kavrel_functions.upce_not_zero_suppressed(text.encode())
    named = reason.split()[-1] if reason else None
    if named != tool.get(i):
        faults.append("%s: the add-in says %r, the tool names %r" % (text, reason, tool.get(i)))
print("\n".join(faults[:20]))
print("%d six-digit texts, %d not zero-suppressed, %d disagreements" % (len(texts), len(tool), len(faults)))
sys.exit(1 if faults or len(tool) != 90000 else 0)
