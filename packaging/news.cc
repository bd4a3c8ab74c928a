// Turns NEWS.md into the history that Debian and AppStream read: the
// package's changelog and the <releases> of the metainfo.
//
// NEWS.md holds one "## VERSION — YYYY-MM-DD" heading per release, newest
// first, each followed by its changes as a Markdown list; a paragraph that is
// no list item counts as one change. A section "## Unreleased" on top is the
// work toward the next release, and is left out.
//
// Usage:
//   news NEWS.md changelog PACKAGE MAINTAINER OUT
//     writes a Debian changelog, MAINTAINER being "Name <address>";
//   news NEWS.md metainfo TEMPLATE OUT
//     writes TEMPLATE with its line "<!-- releases: NEWS.md -->" replaced by
//     the releases.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The line of the metainfo template that the releases replace.
constexpr char kReleasesMark[] = "<!-- releases: NEWS.md -->";

struct Release {
  std::string version;
  std::string date;  // YYYY-MM-DD
  std::vector<std::string> changes;
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Markdown's inline marks taken off: code spans, strong emphasis, links.
std::string PlainText(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\[([^\]]*)\]\([^)]*\))"), "$1");
  text = std::regex_replace(text, std::regex("`|\\*\\*"), "");
  return text;
}

bool ReadNews(const char* path, std::vector<Release>* releases) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << path << ": cannot be read\n";
    return false;
  }
  const std::regex heading(
      R"(^##\s+(?:Quavix\s+)?v?([0-9]+(?:\.[0-9]+)+)\b.*?([0-9]{4}-[0-9]{2}-[0-9]{2}).*)");
  const std::regex item(R"(^[-*+]\s+(.*))");
  std::string line;
  bool open = false;        // whether the last line belongs to a change still being read
  bool in_release = false;  // not in the introduction nor in "Unreleased"
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (line.starts_with("#")) {
      open = false;
      if (!line.starts_with("## ")) continue;
      in_release = !std::regex_match(line, std::regex(R"(^##\s+Unreleased\s*)", std::regex::icase));
      if (!in_release) continue;
      if (!std::regex_match(line, match, heading)) {
        std::cerr << path << ":" << number << ": a release heading needs a version and a date\n";
        return false;
      }
      releases->push_back({match[1], match[2], {}});
    } else if (!in_release) {
      continue;
    } else if (Trim(line).empty()) {
      open = false;
    } else if (std::regex_match(line, match, item)) {
      releases->back().changes.push_back(PlainText(Trim(match[1])));
      open = true;
    } else if (open) {
      releases->back().changes.back() += " " + PlainText(Trim(line));
    } else {
      releases->back().changes.push_back(PlainText(Trim(line)));
      open = true;
    }
  }
  if (releases->empty()) {
    std::cerr << path << ": no release\n";
    return false;
  }
  return true;
}

// Columns, not bytes: UTF-8 continuation bytes take none.
std::size_t Columns(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// `text` cut into lines of at most `width` columns after `first` (the first
// line) or `next` (the others).
std::string Wrap(const std::string& text, const std::string& first, const std::string& next,
                 std::size_t width) {
  std::istringstream words(text);
  std::string out, line = first, word;
  bool empty = true;  // nothing after the line's prefix yet
  while (words >> word) {
    if (!empty && Columns(line) + 1 + Columns(word) > width) {
      out += line + "\n";
      line = next;
      empty = true;
    }
    line += (empty ? "" : " ") + word;
    empty = false;
  }
  return out + line + "\n";
}

// "Mon, 21 Dec 2026 00:00:00 +0000" for "2026-12-21".
std::string Rfc2822Date(const std::string& iso) {
  using namespace std::chrono;
  const year_month_day day{year(std::stoi(iso.substr(0, 4))),
                           month(static_cast<unsigned>(std::stoi(iso.substr(5, 2)))),
                           std::chrono::day(static_cast<unsigned>(std::stoi(iso.substr(8, 2))))};
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02u %s %d 00:00:00 +0000",
                kDays[weekday(sys_days(day)).c_encoding()], static_cast<unsigned>(day.day()),
                kMonths[static_cast<unsigned>(day.month()) - 1], static_cast<int>(day.year()));
  return text;
}

std::string Changelog(const std::vector<Release>& releases, const std::string& package,
                      const std::string& maintainer) {
  std::string out;
  for (const Release& release : releases) {
    out += package + " (" + release.version + ") unstable; urgency=medium\n\n";
    for (const std::string& change : release.changes) out += Wrap(change, "  * ", "    ", 78);
    out += "\n -- " + maintainer + "  " + Rfc2822Date(release.date) + "\n";
    if (&release != &releases.back()) out += "\n";
  }
  return out;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Releases(const std::vector<Release>& releases, const std::string& indent) {
  std::string out = indent + "<releases>\n";
  for (const Release& release : releases) {
    out +=
        indent + "  <release version=\"" + release.version + "\" date=\"" + release.date + "\">\n";
    out += indent + "    <description>\n" + indent + "      <ul>\n";
    for (const std::string& change : release.changes)
      out += indent + "        <li>" + XmlEscaped(change) + "</li>\n";
    out += indent + "      </ul>\n" + indent + "    </description>\n" + indent + "  </release>\n";
  }
  return out + indent + "</releases>\n";
}

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) std::cerr << path << ": cannot be written\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[2] : "";
  if (!((mode == "changelog" && argc == 6) || (mode == "metainfo" && argc == 5))) {
    std::cerr << "usage: " << argv[0] << " NEWS.md changelog PACKAGE MAINTAINER OUT\n"
              << "       " << argv[0] << " NEWS.md metainfo TEMPLATE OUT\n";
    return 2;
  }
  std::vector<Release> releases;
  if (!ReadNews(argv[1], &releases)) return 1;
  if (mode == "changelog") return WriteFile(argv[5], Changelog(releases, argv[3], argv[4])) ? 0 : 1;

  std::ifstream in(argv[3]);
  if (!in) {
    std::cerr << argv[3] << ": cannot be read\n";
    return 1;
  }
  std::string out, line;
  while (std::getline(in, line)) {
    const auto at = line.find(kReleasesMark);
    out += at == std::string::npos ? line + "\n" : Releases(releases, line.substr(0, at));
  }
  return WriteFile(argv[4], out) ? 0 : 1;
}
