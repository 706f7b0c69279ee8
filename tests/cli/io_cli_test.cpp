// SPDX-License-Identifier: Apache-2.0
// The tool never reports success after losing data: every way its input or
// output can fail, run against the built tool through the shell.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/tool.hpp"
#include "kavrel/code128.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::ReadFile;

struct Result {
  std::string out, err;
  int status;
};

// A scratch folder; `Sh` runs a shell command in it with $K naming the tool.
class ToolIo : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  void TearDown() override {
    if (mounted_) umount(Path("small").c_str());
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  Result Sh(const std::string& script) const {
    const std::string err = Path("err.txt");
    const kavrel::testing::Outcome r = kavrel::testing::Shell("cd '" + dir_.path() + "' && K=" + KAVREL_CLI_PATH +
                                                              " && { " + script + " ; } 2>" + err);
    return {r.out, ReadFile(err), r.status};
  }
  // A folder on a file system of 64 KiB, or nothing where none can be mounted.
  std::optional<std::string> SmallDisk() {
    const std::string small = Path("small");
    mkdir(small.c_str(), 0755);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) return std::nullopt;
    mounted_ = true;
    return small;
  }
  kavrel::testing::TempDir dir_{"kavrel-io"};
  bool mounted_ = false;
};

struct Case {
  const char* name;
  std::string script = {};  // a shell command; $K is the tool
  std::string out = {};     // its standard output
  int status = 0;
  std::string err = {};  // a part of standard error ("" for none: then it must be empty)
};

void Check(const Case& c, const Result& r) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.status, c.status);
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("kavrel: kavrel:"), std::string::npos) << r.err;
  }
}

// Keeps the tool's status, and says on standard output when it left p.png.
const std::string kNoPicture = "; s=$?; test -e p.png && echo 'p.png written'; exit $s";

TEST_F(ToolIo, FailuresAreReported) {
  const std::string probe_lf(233, 'A'), probe_cr(236, 'B'), probe_nul(223, 'C');
  const Case cases[] = {
      {.name = "a full device",
       .script = "$K code39 A >/dev/full",
       .status = 3,
       .err = "kavrel code39: cannot write standard output: No space left on device"},
      {.name = "a full device, a batch larger than the buffer",
       .script = "seq 100000 | $K code39 >/dev/full",
       .status = 3,
       .err = "No space left on device"},
      {.name = "standard output closed",
       .script = "$K code39 A >&-",
       .status = 3,
       .err = "cannot write standard output: Bad file descriptor"},
      {.name = "standard output closed, a picture asked for",
       .script = "$K code39 A --png p.png >&-" + kNoPicture,
       .status = 3,
       .err = "Bad file descriptor"},
      {.name = "standard input closed",
       .script = "$K code39 <&-",
       .status = 3,
       .err = "cannot read standard input: Bad file descriptor"},
      {.name = "a broken pipe with SIGPIPE ignored stops the tool",
       .script = "yes A | (trap '' PIPE; timeout 60 $K code39; echo \"status $?\" >&2) | head -1",
       .out = "*A*\n",
       .status = 0,
       .err = "cannot write standard output: Broken pipe\nstatus 3"},
      {.name = "a read error",
       .script = "$K code39 --input /proc/self/mem",
       .status = 3,
       .err = "cannot read /proc/self/mem: Input/output error"},
      {.name = "--input names a directory",
       .script = "$K code39 --input .",
       .status = 3,
       .err = "cannot read .: Is a directory"},
      {.name = "--input names no file",
       .script = "$K code39 --input nosuch",
       .status = 3,
       .err = "cannot read nosuch: No such file or directory"},
      {.name = "the probe's length byte in a batch: one line out for each line in",
       .script = "printf '" + probe_lf + "\\n" + probe_cr + "\\n" + probe_nul + "\\nAB\\n' | $K c128test",
       .out = "\n\n\n#A\n",
       .status = 1,
       .err = "line 1: the glyph string holds a line feed at glyph 1,"},
      {.name = "the probe's length byte, escaped",
       .script = "printf '" + probe_lf + "\\n" + probe_cr + "\\n" + probe_nul + "\\n' | $K c128test --escapes",
       .out = "\\x0A\n\\x0D\n\\x00\n",
       .status = 0},
      {.name = "a backslash in an escaped glyph string is doubled",
       .script = "$K c128test --escapes " + std::string(59, '1'),
       .out = "\\\\BC\n",
       .status = 0},
      {.name = "an empty line stays an empty line",
       .script = "printf 'A\\n\\nB\\r\\n\\r\\nC' | $K code39",
       .out = "*A*\n\n*B*\n\n*C*\n",
       .status = 0},
      {.name = "an empty line to be drawn is a text like any other",
       .script = "printf '\\n' | $K code39 --png e.png; s=$?; test -e e.png && echo drawn; exit $s",
       .out = "**\ndrawn\n",
       .status = 1,
       .err = "line 1: the symbol holds no data"},
      {.name = "a picture too large to draw",
       .script = "$K code128 --module 100 --png p.png " + std::string(2000, 'A') + " >/dev/null" + kNoPicture,
       .status = 1,
       .err = "kavrel code128: picture too large"},
      {.name = "a picture that cannot be written",
       .script = "$K code39 A --png nosuch/p.png",
       .out = "*A*\n",
       .status = 3,
       .err = "cannot write nosuch/p.png: No such file or directory"},
      {.name = "a Data Matrix picture that cannot be written",
       .script = "$K datamatrix A --png nosuch/p.png >/dev/null",
       .status = 3,
       .err = "kavrel datamatrix: cannot write nosuch/p.png: No such file or directory"},
      {.name = "a QR Code picture that cannot be written",
       .script = "$K qrcode A --svg nosuch/p.svg >/dev/null",
       .status = 3,
       .err = "kavrel qrcode: cannot write nosuch/p.svg: No such file or directory"},
      {.name = "a picture on a full device",
       .script = "$K code39 A --svg /dev/full",
       .out = "*A*\n",
       .status = 3,
       .err = "cannot write /dev/full: No space left on device"},
      {.name = "a new picture gets the mode a plain create gives it",
       .script = "umask 022; $K code39 A --svg n.svg >/dev/null; stat -c %a n.svg",
       .out = "644\n"},
      {.name = "a picture replaced keeps the mode of the file it replaces",
       .script =
           "touch m.svg; chmod 640 m.svg; $K code39 A --svg m.svg >/dev/null; stat -c %a m.svg; grep -c '<svg' m.svg",
       .out = "640\n1\n"},
      {.name = "a picture through a symbolic link replaces the file it names",
       .script = "mkdir old; echo old >old/o.svg; ln -s old/o.svg to-old.svg; $K code39 A --svg to-old.svg >/dev/null; "
                 "test -L to-old.svg && grep -c '<svg' old/o.svg; ls -A old",
       .out = "1\no.svg\n"},
      {.name = "a picture through a symbolic link to no file yet makes that file",
       .script = "mkdir real; ln -s real/r.svg link.svg; $K code39 A --svg link.svg >/dev/null; "
                 "test -L link.svg && grep -c '<svg' real/r.svg; ls -A real",
       .out = "1\nr.svg\n"},
      {.name = "a picture on standard output is written in place",
       .script = "$K code39 A --svg /dev/stdout | grep -c '<svg'",
       .out = "1\n",
       .status = 0},
  };
  for (const Case& c : cases) Check(c, Sh(c.script));
}

// What a picture or font replaces: never a read-only file, never a link in
// a loop, never the input being read; names up to the longest a folder takes;
// and nothing left behind by a run that is killed.
TEST_F(ToolIo, FilesItReplaces) {
  const std::string name248 = std::string(244, 'n') + ".png", name255 = std::string(251, 'm') + ".svg";
  const std::string keeps = "; s=$?; cat f; exit $s";
  std::vector<Case> cases = {
      {.name = "a read-only font",
       .script = "$K font code128 -o ro.ttf; chmod 444 ro.ttf; cp ro.ttf was.ttf; $K font code39 -o ro.ttf;"
                 " s=$?; cmp ro.ttf was.ttf && echo unchanged; exit $s",
       .out = "unchanged\n",
       .status = 3,
       .err = "kavrel font: cannot write ro.ttf: Permission denied (the file is read-only)"},
      {.name = "a read-only PNG",
       .script = "echo old >f; chmod 444 f; $K code39 A --png f >/dev/null" + keeps,
       .out = "old\n",
       .status = 3,
       .err = "kavrel code39: cannot write f: Permission denied (the file is read-only)"},
      {.name = "a read-only SVG through a symbolic link",
       .script = "echo old >f; chmod 400 f; ln -s f l.svg; $K code39 A --svg l.svg >/dev/null" + keeps,
       .out = "old\n",
       .status = 3,
       .err = "cannot write l.svg: Permission denied (the file is read-only)"},
      {.name = "symbolic links in a loop",
       .script = "ln -s l2.png l1.png; ln -s l1.png l2.png; $K code128 A --png l1.png >/dev/null;"
                 " s=$?; test -L l1.png && test -L l2.png && echo links; exit $s",
       .out = "links\n",
       .status = 3,
       .err = "kavrel code128: cannot write l1.png: Too many levels of symbolic links"},
      {.name = "symbolic links in a loop, a font",
       .script = "ln -s l3 l4; ln -s l4 l3; $K font code39 -o l3",
       .status = 3,
       .err = "kavrel font: cannot write l3: Too many levels of symbolic links"},
      {.name = "names of 248 and 255 bytes",
       .script = "mkdir long && cd long && $K code128 A --png " + name248 + " >/dev/null && $K code128 A --svg " +
                 name255 + " >/dev/null && $K code128 B --svg " + name255 + " >/dev/null && ls -A",
       .out = name255 + "\n" + name248 + "\n"},
      {.name = "--input is the output",
       .script = "seq 3 >f; timeout 10 $K code39 --input f >>f" + keeps,
       .out = "1\n2\n3\n",
       .status = 3,
       .err = "kavrel code39: f: input file is output file"},
      {.name = "standard input is the output",
       .script = "seq 3 >f; timeout 10 $K code39 <f >>f" + keeps,
       .out = "1\n2\n3\n",
       .status = 3,
       .err = "kavrel code39: standard input: input file is output file"},
      // Killed 1 to 40 ms after it starts: before, while and after it writes.
      // What a kill between naming the whole file and renaming it leaves, the
      // next write of the same target removes.
      {.name = "a run killed while it writes leaves no temporary file",
       .script = "mkdir k && cd k && t=$(head -c 20000 /dev/zero | tr '\\0' A) && for i in $(seq 40); do"
                 " $K code128 $t --svg big.svg >/dev/null & p=$!; sleep $(printf 0.%03d $i); kill -9 $p; wait $p;"
                 " done 2>/dev/null; $K code128 $t --svg big.svg >/dev/null; ls -A",
       .out = "big.svg\n"},
  };
  if (geteuid() == 0) {
    // Root may write any file, yet a file without write permission stays; a
    // file of another user keeps its owner, group and mode. Another hard link
    // of it keeps the old picture (a rename replaces the name only).
    cases.push_back({.name = "root keeps the owner, group and mode of a picture it replaces",
                     .script = "echo old >o.svg; chown 65534:65534 o.svg; chmod 604 o.svg; ln o.svg h.svg;"
                               " $K code39 A --svg o.svg >/dev/null; stat -c '%u:%g %a' o.svg; grep -c '<svg' o.svg;"
                               " cat h.svg",
                     .out = "65534:65534 604\n1\nold\n"});
    // A plain user: a file the mode gives them no write to, although the
    // folder does. Their copy of the tool in the scratch folder, where the
    // temporary directory lets them reach it.
    const bool reachable =
        Sh("chmod 755 . && cp $K kavrel && setpriv --reuid 65534 --regid 65534 --clear-groups test -x kavrel").status ==
        0;
    if (!reachable) std::printf("the temporary directory is closed to other users: no plain user's files tested\n");
    if (reachable)
      cases.push_back({.name = "a plain user's read-only files",
                       .script = "mkdir -m 777 u && echo old >u/f && chmod 664 u/f &&"
                                 " K=./kavrel setpriv --reuid 65534 --regid 65534 --clear-groups sh -c"
                                 " 'echo new >u/f; $K code39 A --svg u/f >/dev/null; s=$?;"
                                 " echo mine >u/g; chmod 444 u/g; $K code39 A --png u/g >/dev/null; exit $((s + $?))';"
                                 " s=$?; cat u/f u/g; exit $s",
                       .out = "old\nmine\n",
                       .status = 6,
                       .err = "cannot write u/g: Permission denied (the file is read-only)"});
  }
  for (const Case& c : cases) Check(c, Sh(c.script));
}

// A line longer than the tool reads as a text is skipped without being held
// in memory: its output line stays empty, the lines after it go through.
TEST_F(ToolIo, LongLines) {
  const Case cases[] = {
      {.name = "a line longer than the limit",
       .script = "{ echo A; head -c 70000000 /dev/zero | tr '\\0' B; echo; echo C; } | $K code39",
       .out = "*A*\n\n*C*\n",
       .status = 1,
       .err = "kavrel code39: line 2: the line is longer than 64 MiB, the most a text may hold; it is skipped"},
      {.name = "the last line, without a line feed",
       .script = "{ echo A; head -c 70000000 /dev/zero | tr '\\0' B; } | $K code128",
       .out = kavrel::Code128("A") + "\n\n",
       .status = 1,
       .err = "line 2: the line is longer than 64 MiB"},
      {.name = "the one line of a picture",
       .script = "head -c 70000000 /dev/zero | tr '\\0' B | $K code39 --png p.png" + kNoPicture,
       .out = "\n",
       .status = 1,
       .err = "line 1: the line is longer than 64 MiB"},
  };
  for (const Case& c : cases) Check(c, Sh(c.script));
}

// The output is written in large blocks, yet a program that feeds the tool
// one line at a time gets each answer before it sends the next; and a
// terminal on standard error shows the progress of a long batch.
TEST_F(ToolIo, LinesAndProgress) {
  const Case cases[] = {
      {.name = "an answer before the next text is sent",
       .script = "{ echo A; sleep 6; echo B; } | $K code39 | { timeout 5 head -n 1; echo ---; cat; }",
       .out = "*A*\n---\n*B*\n"},
      {.name = "progress on a terminal, never in the output",
       .script =
           "script -qec \"seq 2500 | $K postnet >out.txt\" /dev/null | tr '\\r' '\\n' | grep -c 'kavrel: 2000 lines';"
           " wc -l <out.txt",
       .out = "1\n2500\n"},
  };
  for (const Case& c : cases) Check(c, Sh(c.script));
}

// Memory running out: while reading a very long line (an error that ends the
// run, never the end of the input), and inside an encoder (that line alone).
TEST_F(ToolIo, OutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a limit on the address space stops AddressSanitizer itself";
#else
  const Case cases[] = {
      {.name = "a line longer than memory",
       .script = "{ echo A; head -c 60000000 /dev/zero | tr '\\0' B; echo; echo C; } | "
                 "(ulimit -v 90000; $K code39)",
       .out = "*A*\n",
       .status = 3,
       .err = "kavrel code39: line 2: out of memory while reading the line"},
      {.name = "an encoder out of memory on one line",
       .script = "{ echo A; head -c 40000000 /dev/zero | tr '\\0' 1; echo; echo B; } | "
                 "(ulimit -v 300000; $K code128)",
       .out = kavrel::Code128("A") + "\n\n" + kavrel::Code128("B") + "\n",
       .status = 1,
       .err = "kavrel code128: line 2: out of memory"},
  };
  for (const Case& c : cases) Check(c, Sh(c.script));
#endif
}

// A full disk: a batch, and a picture that would replace a good one.
TEST_F(ToolIo, FullDisk) {
  const std::optional<std::string> small = SmallDisk();
  if (!small)
    GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << "): the full disk is not tested";
  Check({.name = "a batch into a full disk",
         .script = "seq 100000 | $K code39 >" + *small + "/out.txt",
         .status = 3,
         .err = "cannot write standard output: No space left on device"},
        Sh("seq 100000 | $K code39 >" + *small + "/out.txt"));

  const std::string picture = *small + "/p.svg";
  ASSERT_EQ(Sh("rm " + *small + "/out.txt; $K code39 OLD --svg " + picture).status, 0);
  const std::string old = ReadFile(picture);
  ASSERT_NE(old.find("<svg"), std::string::npos);
  // Fill the disk to the last byte (head fails when it is full).
  Sh("head -c 100000 /dev/zero >" + *small + "/filler");
  const Result r = Sh("$K code39 " + std::string(30, 'X') + " --svg " + picture);
  Check({.name = "a picture on a full disk",
         .out = "*" + std::string(30, 'X') + "*\n",
         .status = 3,
         .err = "cannot write " + picture + ": No space left on device"},
        r);
  EXPECT_EQ(ReadFile(picture), old) << "the old picture stays as it was";
  EXPECT_EQ(Sh("ls -A " + *small).out, "filler\np.svg\n") << "no partial file is left";
}

}  // namespace
