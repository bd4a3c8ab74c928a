#include "cli/outfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "cli/message.h"
#include "cli/options.h"
#include "cli/platform.h"

namespace quavix {

namespace {

// The longest file name, in bytes, that Linux's file systems hold (NAME_MAX);
// NTFS holds 255 UTF-16 characters, no fewer.
constexpr std::size_t kNameMaxBytes = 255;

}  // namespace

OutputFile::~OutputFile() {
  out_.reset();
  if (!temporary_.empty()) RemoveTemporary(fd_, temporary_);
}

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  target_ = path;
  const PathKind kind = KindOf(path.c_str());
  if (kind == PathKind::kOther) {
    const int fd = OpenForWriting(path.c_str());
    if (fd < 0) {
      Message(errno, _("%s: write error"), ShownName(path).c_str());
      return false;
    }
    out_ = std::make_unique<Output>(fd, ShownNameText(path_.c_str()));
    return true;
  }
  if (kind == PathKind::kRegularFile) {
    // A file the user may not write stays as it is, though its directory
    // would let it be replaced.
    if (!MayWrite(path.c_str())) {
      Message(errno, _("%s: write error"), ShownName(path).c_str());
      return false;
    }
    // Replace the file a symbolic link leads to, not the link.
    target_ = FollowLinks(path.c_str());
  } else if (std::string linked = DanglingLinkTarget(path.c_str()); !linked.empty()) {
    // Create it where a dangling link leads, keeping the link.
    target_ = std::move(linked);
  }
  const std::size_t slash = target_.find_last_of(kDirectorySeparators);
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = target_.substr(base);
  // ".NAME.XXXXXX" within the longest name a directory holds: NAME cut
  // when it must be, never inside a UTF-8 character.
  if (name.size() > kNameMaxBytes - 8) {
    std::size_t cut = kNameMaxBytes - 8;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  std::string temporary = target_.substr(0, base) + "." + name + ".XXXXXX";
  const int fd =
      CreateTemporary(temporary, kind == PathKind::kRegularFile ? target_.c_str() : nullptr);
  if (fd < 0) {
    Message(errno, _("%s: write error"), ShownName(path).c_str());
    return false;
  }
  temporary_ = temporary;
  fd_ = fd;
  out_ = std::make_unique<Output>(fd, ShownNameText(path_.c_str()));
  return true;
}

bool OutputFile::Commit() {
  if (!out_) return false;
  if (temporary_.empty()) {
    const bool written = out_->Close();
    out_.reset();
    return written;
  }
  const std::string temporary = std::move(temporary_);
  temporary_.clear();
  if (!out_->FlushUnreported()) {
    // Removed before the failure is told: a message to a closed pipe ends
    // the program.
    RemoveTemporary(fd_, temporary);
    out_->Flush();
    out_.reset();
    return false;
  }
  out_.reset();
  if (ReplaceWithTemporary(fd_, temporary, target_) != 0) {
    Message(errno, _("%s: write error"), ShownName(path_).c_str());
    return false;
  }
  return true;
}

namespace {

// The name of a file that does not exist yet, made absolute through its
// directory, whose "." and ".." (and links) are resolved.
std::string AbsoluteName(const char* path) {
  const std::string text = path;
  const std::size_t slash = text.find_last_of(kDirectorySeparators);
  const std::string dir = slash == std::string::npos ? "." : text.substr(0, slash + 1);
  std::string absolute = FollowLinks(dir.c_str());
  while (!absolute.empty() && std::strchr(kDirectorySeparators, absolute.back()) != nullptr)
    absolute.pop_back();
  return absolute + "/" + text.substr(slash + 1);
}

}  // namespace

bool OutputsApart(const std::vector<const char*>& outputs, const std::vector<const char*>& inputs) {
  const std::optional<FileId> standard_output = RegularFileOn(STDOUT_FILENO);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const char* output = outputs[i];
    const std::optional<FileId> id = RegularFileAt(output);
    if (id) {
      for (const char* input : inputs) {
        const bool is_stdin = std::strcmp(input, "-") == 0;
        if ((is_stdin ? RegularFileOn(STDIN_FILENO) : RegularFileAt(input)) == id) {
          BadUsage(
              Format(_("%s: output file is also an input"), ShownName(output).c_str()).c_str());
          return false;
        }
      }
      if (id == standard_output) {
        BadUsage(Format(_("%s: output file is also standard output"), ShownName(output).c_str())
                     .c_str());
        return false;
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      const char* other = outputs[j];
      const bool same = id ? RegularFileAt(other) == id
                           : KindOf(output) == PathKind::kNothing &&
                                 KindOf(other) == PathKind::kNothing &&
                                 AbsoluteName(output) == AbsoluteName(other);
      if (same) {
        BadUsage(Format(_("%s and %s are the same file"), ShownName(other).c_str(),
                        ShownName(output).c_str())
                     .c_str());
        return false;
      }
    }
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file;
  if (!file.Open(path)) return false;
  file.out().Write(bytes);
  return file.Commit();
}

}  // namespace quavix
