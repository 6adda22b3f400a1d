/*
 * Translates the dialogs' labels through gettext and fills named fields into date formats.
 * TranslatedLabel gives back the English text unless the locale's names are in force, the
 * catalogues could be bound and a messages locale could be opened. The folder, the binding and
 * that locale are each worked out on first use and kept for the life of the process.
 * FillDateFormat depends on none of this and takes a format whether it was translated or not.
 */
#include "runtime/services/labels.h"

#include <libintl.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "runtime/base/beside_runtime.h"
#include "runtime/services/names.h"

namespace cwrun {
namespace {

std::string CatalogueDirectoryBesideRuntime() {
  const std::optional<std::filesystem::path> directory = RuntimeDirectory();
  if (!directory) return {};
  const std::filesystem::path& library = *directory;
  // Installed: the data folder's locale/ where it lies from the library
  // folder; built: lib/ beside locale/.
  for (const std::filesystem::path& candidate :
       {(library / VELDRIN_CATALOGUES_FROM_LIBDIR).lexically_normal(), library.parent_path() / "locale"}) {
    // With an error_code a candidate that cannot be examined counts as no directory instead of
    // throwing, and the next one is tried.
    std::error_code ignored;
    if (std::filesystem::is_directory(candidate, ignored)) return candidate.string();
  }
  return {};
}

// gettext reads LC_MESSAGES from the thread's locale, which a host may never
// have set from the environment: the call runs under one made from it.
locale_t MessagesLocale() {
  static locale_t messages = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  return messages;
}

bool BindCatalogues() {
  // A failure is kept too: a folder that turns up later is not noticed by the running process.
  static const bool bound = [] {
    const std::string directory = CatalogueDirectory();
    if (directory.empty()) return false;
    return bindtextdomain(kTextDomain, directory.c_str()) != nullptr &&
           bind_textdomain_codeset(kTextDomain, "UTF-8") != nullptr;
  }();
  return bound;
}

}  // namespace

std::string CatalogueDirectory() {
  static const std::string directory = CatalogueDirectoryBesideRuntime();
  return directory;
}

std::string TranslatedLabel(std::string_view english) {
  // gettext answers "" with the catalogue's header.
  if (english.empty() || !LocaleNamesInForce() || !BindCatalogues()) return std::string(english);
  const locale_t messages = MessagesLocale();
  if (messages == static_cast<locale_t>(0)) return std::string(english);
  const std::string key(english);
  const locale_t previous = uselocale(messages);
  const char* translated = dgettext(kTextDomain, key.c_str());
  // Copied while the messages locale is still in place, so the result does not lean on gettext's
  // own storage.
  std::string result = translated != nullptr ? translated : key;
  uselocale(previous);
  return result;
}

std::string FillDateFormat(std::string_view format, const DateFields& fields) {
  struct Field {
    std::string_view name, value;
  };
  // The names include their closing brace, so "{month}" cannot match the start of "{monthnumber}"
  // and the order here is free.
  const Field known[] = {{"{weekday}", fields.weekday}, {"{day}", fields.day}, {"{month}", fields.month},
                         {"{year}", fields.year}, {"{monthnumber}", fields.monthNumber}};
  std::string out;
  for (size_t at = 0; at < format.size();) {
    bool matched = false;
    for (const Field& field : known) {
      if (format.substr(at, field.name.size()) == field.name) {
        out += field.value;
        at += field.name.size();
        matched = true;
        break;
      }
    }
    // An unknown field such as "{week}" and the bytes of a UTF-8 character pass through one by
    // one.
    if (!matched) out += format[at++];
  }
  return out;
}

}  // namespace cwrun
