# SPDX-License-Identifier: Apache-2.0
"""The option mappings that the named functions share with the Calc
extension: the values of an export's 16-bit options for the Python
arguments, or an error for a combination the export cannot draw."""


class KavrelError(ValueError):
    """The library refused a text, or a combination of options cannot be drawn."""


def _code39_options(full_ascii, check):
    if check and not full_ascii:
        raise KavrelError("the Code 39 check character needs full_ascii=True")
    # The export: mode 1 is native, mode 0 full ASCII; check 1 adds the
    # modulo-43 character in full ASCII only.
    return (0 if full_ascii else 1, 1 if check else 0)


def _qr_level(level):
    if isinstance(level, str) and len(level) == 1 and level.upper() in "LMQH":
        level = "LMQH".index(level.upper())
    if not isinstance(level, int) or not 0 <= level <= 3:
        raise KavrelError("the QR Code level is 0 (L), 1 (M), 2 (Q) or 3 (H), not %r" % (level,))
    return (level,)


def _domain(domain):
    # KV_GS1DL's domain, a text (str or bytes) the export checks; "" or None: id.gs1.org.
    return ("" if domain is None else domain,)


def _symbology_number(symbology):
    from ._exports import SYMBOLOGIES

    if symbology not in SYMBOLOGIES:
        raise KavrelError("symbology=%r is none of %s" % (symbology, ", ".join(SYMBOLOGIES)))
    return (SYMBOLOGIES.index(symbology),)
