// Translation on Windows, where there is no gettext: the French catalogue
// compiled in from po/fr.po (cli/catalogue.h), chosen after the user's
// language. The messages are UTF-8 whatever the locale; a console gets them
// as UTF-16 (WriteText in platform_windows.cc).
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/catalogue.h"
#include "cli/message.h"

namespace quavix {

namespace {

bool french = false;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsFrench(std::string_view locale) {
  return locale.substr(0, 2) == "fr" &&
         (locale.size() == 2 || std::strchr("_.@:", locale[2]) != nullptr);
}

// Whether the user asks for French: the locale that LC_ALL, LC_MESSAGES or
// LANG names, the first one set, as gettext reads them (with LANGUAGE over
// it unless the locale is C); without any of them, the user's language of
// Windows.
bool WantsFrench() {
  std::string locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LC_MESSAGES");
  if (locale.empty()) locale = Variable("LANG");
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return false;
  const std::string languages = Variable("LANGUAGE");
  if (!languages.empty()) return IsFrench(languages);
  if (!locale.empty()) return IsFrench(locale);
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH;
}

// The C library's reasons for the failures of files and streams, as the GNU
// C library writes them in French, so that both systems say the same.
struct Reason {
  int errnum;
  const char* text;
};
constexpr Reason kFrenchReasons[] = {
    {EPERM, "Opération non permise"},
    {ENOENT, "Aucun fichier ou dossier de ce type"},
    {EINTR, "Appel système interrompu"},
    {EIO, "Erreur d'entrée/sortie"},
    {ENXIO, "Aucun périphérique ou adresse"},
    {EBADF, "Mauvais descripteur de fichier"},
    {EAGAIN, "Ressource temporairement non disponible"},
    {ENOMEM, "Ne peut allouer de la mémoire"},
    {EACCES, "Permission non accordée"},
    {EBUSY, "Périphérique ou ressource occupé"},
    {EEXIST, "Le fichier existe"},
    {EXDEV, "Lien physique inter-périphérique invalide"},
    {ENODEV, "Aucun périphérique de ce type"},
    {ENOTDIR, "N'est pas un dossier"},
    {EISDIR, "est un dossier"},
    {EINVAL, "Argument invalide"},
    {ENFILE, "Trop de fichiers ouverts dans le système"},
    {EMFILE, "Trop de fichiers ouverts"},
    {EFBIG, "Fichier trop gros"},
    {ENOSPC, "Aucun espace disponible sur le périphérique"},
    {EROFS, "Système de fichiers accessible en lecture seulement"},
    {EPIPE, "Relais brisé (pipe)"},
    {ENAMETOOLONG, "Nom de fichier trop long"},
};

}  // namespace

void SetUpMessages() {
  french = WantsFrench();
}

const char* Translate(const char* text) {
  return french ? FrenchText(text) : text;
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long n) {
  return french ? FrenchPlural(singular, plural, n) : n == 1 ? singular : plural;
}

const char* ErrorText(int errnum) {
  if (french) {
    for (const Reason& reason : kFrenchReasons) {
      if (reason.errnum == errnum) return reason.text;
    }
  }
  return std::strerror(errnum);
}

}  // namespace quavix
