#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/platform.h"

namespace quavix {

namespace {

// A file of its own for each test, open for reading.
class MappedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quavix-mapped-XXXXXX").string();
    fd_ = mkstemp(pattern.data());
    ASSERT_GE(fd_, 0);
    path_ = pattern;
  }
  void TearDown() override {
    close(fd_);
    unlink(path_.c_str());
  }
  void Fill(const std::string& text) {
    ASSERT_EQ(pwrite(fd_, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  }
  static std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 23);
    return text;
  }

  std::string path_;
  int fd_ = -1;
};

// From the offset on, which is then at the end, as after reading it; the
// bytes stay readable after their memory is let go of.
TEST_F(MappedFileTest, MapsFromTheOffsetAndLeavesItAtTheEnd) {
  const std::string text = Pattern(5 * 1024 * 1024 + 123);
  Fill(text);
  ASSERT_EQ(lseek(fd_, 4097, SEEK_SET), 4097);
  {
    const std::unique_ptr<MappedFile> file = MapFile(fd_, 1);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->size(), text.size() - 4097);
    EXPECT_TRUE(std::string_view(file->data(), file->size()) ==
                std::string_view(text).substr(4097));
    file->Release(file->size());
    EXPECT_TRUE(std::string_view(file->data(), file->size()) ==
                std::string_view(text).substr(4097));
    EXPECT_FALSE(file->truncated());
  }
  EXPECT_EQ(lseek(fd_, 0, SEEK_CUR), static_cast<off_t>(text.size()));
}

// What is read in place is worth it: not a file smaller than asked for from
// its offset, not a pipe.
TEST_F(MappedFileTest, MapsNeitherAShortFileNorAPipe) {
  Fill(Pattern(10000));
  EXPECT_EQ(MapFile(fd_, 10001), nullptr);
  ASSERT_EQ(lseek(fd_, 5000, SEEK_SET), 5000);
  EXPECT_EQ(MapFile(fd_, 5001), nullptr);
  EXPECT_NE(MapFile(fd_, 5000), nullptr);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(MapFile(ends[0], 0), nullptr);
  close(ends[0]);
  close(ends[1]);
}

// A file cut short while it is mapped: its lost bytes read as zeros, on any
// thread, without a fault ending the program, and the file says so, also
// when they were in the last page.
TEST_F(MappedFileTest, ATruncatedFileReadsAsZeros) {
  const long page = sysconf(_SC_PAGESIZE);
  for (const std::size_t kept : {static_cast<std::size_t>(page) + 10, std::size_t{0}}) {
    SCOPED_TRACE(kept);
    Fill(Pattern(8 * page - 5));
    ASSERT_EQ(lseek(fd_, 0, SEEK_SET), 0);
    const std::unique_ptr<MappedFile> file = MapFile(fd_, 1);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->truncated());
    ASSERT_EQ(ftruncate(fd_, static_cast<off_t>(kept)), 0);
    std::size_t nonzero = 0;
    std::thread reader([&] {
      for (std::size_t i = kept; i < file->size(); ++i) nonzero += file->data()[i] != 0;
    });
    reader.join();
    EXPECT_EQ(nonzero, 0u);
    EXPECT_TRUE(file->truncated());
    ASSERT_EQ(ftruncate(fd_, 0), 0);
  }
}

}  // namespace

}  // namespace quavix
