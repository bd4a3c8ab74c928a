/*
 * Converts text between Windows-1252 and UTF-8 through GLib, and line breaks between CR LF and LF
 * by a plain walk over the bytes. For an edit box the GTK presenter chains them: Utf8FromAnsi then
 * LfFromCrLf towards the screen, CrLfFromLf then AnsiFromUtf8 on the way back. None of them
 * reports an error.
 */
#include "winapi/gtk/encoding.h"

#include <glib.h>

namespace quavix::winapi {
namespace {

// A conversion that fails as a whole gives an empty string.
std::string Convert(std::string_view text, const char* to, const char* from) {
  gsize written = 0;
  gchar* out = g_convert_with_fallback(text.data(), static_cast<gssize>(text.size()), to, from, "?",
                                       nullptr, &written, nullptr);
  if (out == nullptr) return std::string();
  std::string result(out, written);
  g_free(out);
  return result;
}

}  // namespace

std::string Utf8FromAnsi(std::string_view ansi) {
  std::string bytes(ansi);
  // The five bytes with no character in the code page.
  for (char& c : bytes) {
    // Replaced beforehand because the "?" fallback covers characters the target lacks, not bytes
    // the source cannot decode; one of those would fail the whole text.
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) c = '?';
  }
  return Convert(bytes, "UTF-8", "WINDOWS-1252");
}

std::string AnsiFromUtf8(std::string_view utf8) {
  gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
  std::string text(valid);
  g_free(valid);
  // g_utf8_make_valid puts U+FFFD in place of invalid bytes; the fallback
  // then makes it "?".
  return Convert(text, "WINDOWS-1252", "UTF-8");
}

std::string LfFromCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Drops a "\r" only when "\n" follows, so one at the very end stays.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string CrLfFromLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back in the input, so an existing "\r\n" gets no second "\r".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace quavix::winapi
