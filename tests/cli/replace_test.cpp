// SPDX-License-Identifier: Apache-2.0
// Replacing a file with each kind of temporary: the new contents in place
// under names up to the longest a folder takes, the mode kept, and what a
// killed run left behind removed by the next write of the same target.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "cli/io.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::cli::Flush;
using kavrel::cli::Temporary;
using kavrel::cli::WriteFileAtomically;
using kavrel::testing::ReadFile;
using kavrel::testing::TempDir;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Flushed files are renamed over the old one, unflushed ones exchanged with
// it (and the old one removed): either way the new contents under the name,
// another hard link of the old file still the old, nothing else left.
TEST(ReplaceFile, EachTemporaryReplacesInPlace) {
  for (const Temporary kind : {Temporary::kUnnamed, Temporary::kNamed}) {
    for (const Flush flush : {Flush::kFlushed, Flush::kUnflushed}) {
      SCOPED_TRACE(std::string(kind == Temporary::kUnnamed ? "unnamed" : "named") +
                   (flush == Flush::kFlushed ? ", flushed" : ", unflushed"));
      TempDir dir("kavrel-replace");
      for (const std::size_t length : {1, 247, 248, 255}) {
        const std::string name(length, 'a' + static_cast<char>(length % 26));
        const std::string path = dir.Path(name);
        ASSERT_EQ(WriteFileAtomically(path, "old", kind, flush), std::nullopt);
        EXPECT_EQ(ReadFile(path), "old");
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        ASSERT_EQ(WriteFileAtomically(path, "new", kind, flush), std::nullopt) << length;
        EXPECT_EQ(ReadFile(path), "new");
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
      }
      EXPECT_EQ(Names(dir.path()).size(), 4u) << "no temporary is left";
      const std::string b = dir.Path("b");  // the name of 1 byte
      ASSERT_EQ(link(b.c_str(), dir.Path("hard").c_str()), 0);
      ASSERT_EQ(WriteFileAtomically(b, "newer", kind, flush), std::nullopt);
      EXPECT_EQ(ReadFile(b), "newer");
      EXPECT_EQ(ReadFile(dir.Path("hard")), "new");
      EXPECT_EQ(Names(dir.path()).size(), 5u) << "no temporary is left";
      const std::optional<std::string> failed = WriteFileAtomically(dir.Path("nosuch/p.svg"), "x", kind, flush);
      ASSERT_TRUE(failed.has_value());
      EXPECT_NE(failed->find("No such file or directory"), std::string::npos) << *failed;
    }
  }
}

TEST(ReplaceFile, WhatAKilledRunLeftIsRemoved) {
  for (const Temporary kind : {Temporary::kUnnamed, Temporary::kNamed}) {
    SCOPED_TRACE(kind == Temporary::kUnnamed ? "unnamed" : "named");
    TempDir dir("kavrel-strays");
    auto plant = [&](const std::string& name) { std::ofstream(dir.Path(name)) << "left"; };
    plant(".p.svg.kavrel");   // killed between naming and renaming: goes
    plant(".p.svg.AbC123");   // killed while writing a named temporary: goes (named)
    plant(".p.svg.Lockd1");   // being written (locked): stays
    plant(".p.svg.Seven77");  // not a temporary's name: stays
    plant(".q.svg.Other1");   // another target's: stays
    const int held = open(dir.Path(".p.svg.Lockd1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(WriteFileAtomically(dir.Path("p.svg"), "new", kind), std::nullopt);
    close(held);
    EXPECT_EQ(ReadFile(dir.Path("p.svg")), "new");
    std::set<std::string> left = {"p.svg", ".p.svg.Lockd1", ".p.svg.Seven77", ".q.svg.Other1"};
    // Unnamed temporaries look only at the name they take; the named ones at
    // every temporary of the target.
    if (kind == Temporary::kUnnamed) left.insert(".p.svg.AbC123");
    EXPECT_EQ(Names(dir.path()), left);
  }
}

// A second write while a first holds the usual name takes another name, and
// both replace the target whole.
TEST(ReplaceFile, UsualNameHeldByAnotherRun) {
  TempDir dir("kavrel-held");
  std::ofstream(dir.Path(".p.svg.kavrel")) << "another run's";
  const int held = open(dir.Path(".p.svg.kavrel").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(WriteFileAtomically(dir.Path("p.svg"), "new"), std::nullopt);
  close(held);
  EXPECT_EQ(ReadFile(dir.Path("p.svg")), "new");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"p.svg", ".p.svg.kavrel"}));
}

}  // namespace
