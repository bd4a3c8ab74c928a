/*
 * Checks WriteWholeFile against the real file system: replacing a file, a directory that is
 * missing, a write that fails midway and a device. Each test works in a fresh directory, and those
 * that expect a failure compare the message caught between CatchMessages and CaughtMessage.
 */
#include "cli/outfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/testing/reported.h"

namespace quavix {

namespace {

class WriteWholeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so the pattern must be a modifiable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quavix-outfile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::remove((dir_ + "/out").c_str());
    // Succeeds only on an empty directory, so the output file goes first.
    rmdir(dir_.c_str());
  }
  static bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
  }
  std::string dir_;
};

TEST_F(WriteWholeFileTest, WritesAndReplaces) {
  const std::string path = dir_ + "/out";
  ASSERT_TRUE(WriteWholeFile(path, "a longer first content"));
  // The explicit length keeps the zero byte and what follows it. Being shorter than the first
  // content, this one would also reveal old bytes left behind.
  ASSERT_TRUE(WriteWholeFile(path, std::string("ab\0c", 4)));
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::string("ab\0c", 4));
}

TEST_F(WriteWholeFileTest, NamesFileAndReasonWhenItCannotBeOpened) {
  const std::string path = dir_ + "/missing/out";
  CatchMessages();
  EXPECT_FALSE(WriteWholeFile(path, "x"));
  const std::string error = CaughtMessage();
  EXPECT_EQ(error, path + ": write error: " + std::strerror(ENOENT));
}

TEST_F(WriteWholeFileTest, RemovesPartlyWrittenFile) {
  // A file size limit makes the write fail after the file was created.
  const std::string path = dir_ + "/out";
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the test may raise it again.
  small.rlim_cur = 4096;
  // By default this signal ends the process; ignored, it lets the write fail with EFBIG.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  CatchMessages();
  const bool written = WriteWholeFile(path, std::string(100000, 'x'));
  const std::string error = CaughtMessage();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, path + ": write error: " + std::strerror(EFBIG));
  EXPECT_FALSE(Exists(path));
}

TEST_F(WriteWholeFileTest, LeavesDevicesInPlace) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CatchMessages();
  // /dev/full refuses every write with ENOSPC.
  EXPECT_FALSE(WriteWholeFile("/dev/full", std::string(100000, 'x')));
  const std::string error = CaughtMessage();
  EXPECT_EQ(error, std::string("/dev/full: write error: ") + std::strerror(ENOSPC));
  EXPECT_TRUE(Exists("/dev/full"));
}

}  // namespace

}  // namespace quavix
