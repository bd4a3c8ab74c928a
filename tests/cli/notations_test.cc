// The notations that --help, the bash completion and the manual pages list
// for --from and --format, for --tempo those that write a tempo and for
// --lines those that it does not take, are those of the table
// (notation/notations.h): a new row fails here until they name it. So are
// the functions of the library's pages those that lib/quavix.h exports.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "notation/notations.h"
#include "tests/cli/run.h"

namespace quavix {

namespace {

using Names = std::set<std::string>;

// The names of the table's notations that are read, or written.
Names InTable(bool written) {
  Names names;
  for (const NotationRow& row : Notations()) {
    if (written ? row.write != nullptr : row.read != nullptr) names.emplace(row.name);
  }
  return names;
}

// The names of the table's notations that write a tempo.
Names WithTempo() {
  Names names;
  for (const NotationRow& row : Notations()) {
    if (row.write != nullptr && row.has_tempo) names.emplace(row.name);
  }
  return names;
}

// The names of those written one melody an output (bytes, or a file of
// several lines), which --lines does not take.
Names OneMelodyAnOutput() {
  Names names;
  for (const NotationRow& row : Notations()) {
    if (row.write != nullptr && (row.binary || row.several_lines)) names.emplace(row.name);
  }
  return names;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << path;
  return text.str();
}

// The part of `text` from `begin` to the next `end` after it.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  const std::size_t from = text.find(begin);
  EXPECT_NE(from, std::string::npos) << begin;
  if (from == std::string::npos) return {};
  const std::size_t to = text.find(end, from + begin.size());
  return text.substr(from + begin.size(), to == std::string::npos ? to : to - from - begin.size());
}

// The words of `part` matched by `pattern`'s first group.
Names Matches(const std::string& part, const std::string& pattern) {
  Names names;
  const std::regex word(pattern);
  for (auto it = std::sregex_iterator(part.begin(), part.end(), word); it != std::sregex_iterator();
       ++it) {
    // roff writes a hyphen "\-".
    names.insert(std::regex_replace((*it)[1].str(), std::regex("\\\\-"), "-"));
  }
  return names;
}

// The table's names that `part` mentions as words.
Names Mentioned(const std::string& part) {
  Names names;
  for (const NotationRow& row : Notations()) {
    if (std::regex_search(part, std::regex("\\b" + std::string(row.name) + "\\b")))
      names.emplace(row.name);
  }
  return names;
}

class NotationsListed : public ScratchDirTest {};

TEST_F(NotationsListed, InTheHelp) {
  RunOptions options;
  options.locale = "C";
  const Result help = RunProgram(QUAVIX_CONVERT, {"--help"}, dir_, "", options);
  ASSERT_EQ(help.exit_code, 0);
  EXPECT_EQ(Mentioned(Between(help.out, "--from=NOTATION", "--format")), InTable(false));
  EXPECT_EQ(Mentioned(Between(help.out, "--format=FORMAT", "--tempo")), InTable(true));
  // Where the tempo is written.
  EXPECT_EQ(Mentioned(Between(help.out, "write one: ", "\n")), WithTempo());
}

TEST_F(NotationsListed, InTheCompletion) {
  const std::string bash = FileText(QUAVIX_SOURCE_DIR "/cli/quavix-convert.bash");
  const std::string words = "compgen -W '([^']*)'";
  auto offered = [&](const std::string& option) {
    Names names;
    for (const std::string& list : Matches(Between(bash, option, "return"), words)) {
      std::istringstream in(list);
      for (std::string word; in >> word;) names.insert(word);
    }
    return names;
  };
  EXPECT_EQ(offered("    --from)"), InTable(false));
  EXPECT_EQ(offered("    -f | --format)"), InTable(true));
}

TEST_F(NotationsListed, InTheManualPages) {
  for (const char* page : {"/man/quavix-convert.1", "/man/fr/quavix-convert.1"}) {
    SCOPED_TRACE(page);
    const std::string man = FileText(std::string(QUAVIX_SOURCE_DIR) + page);
    // The notations are the bold words of the option's paragraph.
    const std::string bold = "\n\\.BR? ([a-z]{3,}(?:\\\\-[a-z]+)*)";
    EXPECT_EQ(Matches(Between(man, ".BR \\-\\-from =", "\n.TP"), bold), InTable(false));
    EXPECT_EQ(Matches(Between(man, "\\-\\-format =", "\n.TP"), bold), InTable(true));
    EXPECT_EQ(Matches(Between(man, "\\-\\-tempo =", "\n.TP"), bold), WithTempo());
    EXPECT_EQ(Matches(Between(man, "\\-\\-lines\n", "\n.TP"), bold), OneMelodyAnOutput());
  }
}

// The functions that lib/quavix.h exports, and those its manual pages name
// in NAME and declare in SYNOPSIS, in English and in French.
TEST(LibraryPage, NamesEveryFunctionOfTheHeader) {
  const std::string header = FileText(QUAVIX_SOURCE_DIR "/lib/quavix.h");
  const Names exported = Matches(header, "QUAVIX_API[^;(]*\\b(quavix_[a-z_]+)\\(");
  ASSERT_GE(exported.size(), 14u);
  for (const char* page : {"/man/quavix.3", "/man/fr/quavix.3"}) {
    SCOPED_TRACE(page);
    const std::string man = FileText(std::string(QUAVIX_SOURCE_DIR) + page);
    const std::string name = Between(man, "\n.SH ", "\n.SH ");
    EXPECT_EQ(Matches(name, "(quavix_[a-z_]+)"), exported);
    EXPECT_EQ(Matches(Between(man, ".SH SYNOPSIS", "\n.SH "), "(quavix_[a-z_]+)\\("), exported);
  }
}

}  // namespace

}  // namespace quavix
