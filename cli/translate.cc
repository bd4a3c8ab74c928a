// Translation through GNU gettext, the part of the messages that depends on
// the platform: a build without gettext provides these three functions in a
// file of its own.
#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "cli/message.h"

namespace quavix {

namespace {

// Whether the program's catalogue for the user's language was found: then
// the messages are in that language, otherwise they stay in English.
bool translated = false;

// The catalogues' directory: QUAVIX_LOCALEDIR_FROM_BINDIR next to the
// executable, so that the installed program and the one in the build tree
// both find theirs; QUAVIX_LOCALEDIR when the executable cannot be found.
std::string LocaleDir() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return QUAVIX_LOCALEDIR;
  std::string dir(exe, static_cast<std::size_t>(n));
  dir.erase(dir.rfind('/') + 1);
  return dir + QUAVIX_LOCALEDIR_FROM_BINDIR;
}

}  // namespace

void SetUpMessages() {
  std::setlocale(LC_ALL, "");
  bindtextdomain(kProgramName, LocaleDir().c_str());
  bind_textdomain_codeset(kProgramName, nl_langinfo(CODESET));
  textdomain(kProgramName);
  // The catalogue's header: empty when no catalogue applies.
  translated = *gettext("") != '\0';
}

// Without a catalogue gettext gives back the English text, and the English
// plural for n other than 1. With one, each thread keeps the translations it
// has asked for, by the address of the text (a constant of the program), so
// that threads converting together do not all wait on gettext's lock.
const char* Translate(const char* text) {
  if (!translated) return text;
  thread_local std::unordered_map<const char*, const char*> known;
  const auto [at, added] = known.try_emplace(text, nullptr);
  if (added) at->second = gettext(text);
  return at->second;
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long n) {
  if (!translated) return n == 1 ? singular : plural;
  thread_local std::map<std::pair<const char*, unsigned long>, const char*> known;
  const auto [at, added] = known.try_emplace({singular, n}, nullptr);
  if (added) at->second = ngettext(singular, plural, n);
  return at->second;
}

const char* ErrorText(int errnum) {
  // Untranslated messages take the system's reasons in English too, whatever
  // language the system has for them.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (translated || c_locale == nullptr) return std::strerror(errnum);
  return strerror_l(errnum, c_locale);
}

}  // namespace quavix
