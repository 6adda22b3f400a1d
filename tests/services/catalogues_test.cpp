// The built catalogues, as the runtime finds them beside its library: every
// language translates every text, and the formats keep their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/services/labels.h"
#include "runtime/services/names.h"
#include "tests/support/child_process.h"

namespace cwrun {
namespace {

// Checks the runtime's translated labels and date formats against a table of expected texts for
// each locale. TranslatedUnder sets up a locale in a child process, which sends back one line per
// text; LabelsUnder does this for the whole of kEnglish. The order of kEnglish binds the file
// together: each row of kCatalogues follows it, and the format test picks its last two entries by
// index. A text added or moved here must be added or moved in every row, and indexes 7 and 8 must
// still mean the two formats.
constexpr std::array<std::string_view, 9> kEnglish{
    "OK", "Today", "Select", "Close", "Year", "Month", "Calendar", kMonthCaptionFormat, kLongDateFormat};

using Labels = std::array<std::string, kEnglish.size()>;

// Looks for the locale's LC_TIME entry in the test locale directory, so that tests can skip where
// the locales were not built.
bool HasTestLocale(const std::string& locale) {
  return std::filesystem::exists(std::filesystem::path(VELDRIN_TEST_LOCALE_DIR) / locale / "LC_TIME");
}

// The runtime reads the messages language from the environment once, so
// each locale is asked in a child process of its own.
std::optional<std::vector<std::string>> TranslatedUnder(const std::string& locale, NamesSetting names,
                                                        std::span<const std::string_view> texts) {
  // The environment is changed inside the child only, so one locale's settings cannot leak into
  // the next case or into the test process.
  const std::optional<std::string> text = OutputOfChild([&] {
    setenv("LOCPATH", VELDRIN_TEST_LOCALE_DIR, 1);
    setenv("LC_ALL", locale.c_str(), 1);
    // gettext prefers LANGUAGE to LC_ALL when it picks a catalogue, so a value inherited from the
    // developer's session would decide the language instead.
    unsetenv("LANGUAGE");
    SetNamesSettingOverride(names);
    std::string out;
    // If the setting cannot be applied the output stays empty, and the line count below turns that
    // into nullopt rather than into untranslated labels.
    if (ApplyNamesSetting()) {
      for (std::string_view english : texts) out += TranslatedLabel(english) + '\n';
    }
    return out;
  });
  if (!text) return std::nullopt;
  std::vector<std::string> translated;
  // Each newline ends one text, so an empty translation still counts as a line: "\nHeute\n" gives
  // "" and "Heute".
  for (size_t at = 0, end; (end = text->find('\n', at)) != std::string::npos; at = end + 1)
    translated.push_back(text->substr(at, end - at));
  // A translation with a line break of its own would also change the count and shift the texts
  // after it, so any mismatch is treated as failure.
  if (translated.size() != texts.size()) return std::nullopt;
  return translated;
}

std::optional<Labels> LabelsUnder(const std::string& locale, NamesSetting names) {
  const auto translated = TranslatedUnder(locale, names, kEnglish);
  if (!translated) return std::nullopt;
  Labels labels;
  // The copy cannot overrun the array: TranslatedUnder returns either exactly as many texts as it
  // was given or nothing.
  std::copy(translated->begin(), translated->end(), labels.begin());
  return labels;
}

// What LabelsUnder should return when nothing is translated.
Labels English() {
  Labels labels;
  for (size_t i = 0; i < kEnglish.size(); ++i) labels[i] = kEnglish[i];
  return labels;
}

struct CatalogueCase {
  const char* locale;
  Labels labels;  // in the order of kEnglish
};

// These texts repeat what the catalogues hold, so a changed translation must be changed here as
// well. The Chinese formats use {monthnumber} where the others use {month}.
const CatalogueCase kCatalogues[] = {
    {"de_DE.UTF-8",
     {"OK", "Heute", "OK", "Ende", "Jahr", "Monat", "Kalender", "{month} {year}", "{weekday}, {day}. {month} {year}"}},
    {"fr_FR.UTF-8",
     {"OK", "Auj.", "OK", "Quitter", "Ann\u00E9e", "Mois", "Calendrier", "{month} {year}",
      "{weekday} {day} {month} {year}"}},
    {"es_ES.UTF-8",
     {"Aceptar", "Hoy", "Elegir", "Cerrar", "A\u00F1o", "Mes", "Calendario", "{month} de {year}",
      "{weekday}, {day} de {month} de {year}"}},
    {"it_IT.UTF-8",
     {"OK", "Oggi", "Scegli", "Chiudi", "Anno", "Mese", "Calendario", "{month} {year}",
      "{weekday} {day} {month} {year}"}},
    {"pt_PT.UTF-8",
     {"OK", "Hoje", "OK", "Fechar", "Ano", "M\u00EAs", "Calend\u00E1rio", "{month} de {year}",
      "{weekday}, {day} de {month} de {year}"}},
    // Brazil has no catalogue of its own: gettext falls back on the language's.
    {"pt_BR.UTF-8",
     {"OK", "Hoje", "OK", "Fechar", "Ano", "M\u00EAs", "Calend\u00E1rio", "{month} de {year}",
      "{weekday}, {day} de {month} de {year}"}},
    {"nl_NL.UTF-8",
     {"OK", "Vandaag", "OK", "Sluiten", "Jaar", "Maand", "Kalender", "{month} {year}",
      "{weekday} {day} {month} {year}"}},
    {"pl_PL.UTF-8",
     {"OK", "Dzisiaj", "OK", "Wyjd\u017A", "Rok", "Miesi\u0105c", "Kalendarz", "{month} {year}",
      "{weekday}, {day} {month} {year} r."}},
    {"ru_RU.UTF-8",
     {"\u041E\u041A", "\u0421\u0435\u0433\u043E\u0434\u043D\u044F", "\u041E\u041A", "\u0412\u044B\u0439\u0442\u0438",
      "\u0413\u043E\u0434", "\u041C\u0435\u0441\u044F\u0446", "\u041A\u0430\u043B\u0435\u043D\u0434\u0430\u0440\u044C",
      "{month} {year}", "{weekday}, {day} {month} {year} \u0433."}},
    {"ja_JP.UTF-8",
     {"OK", "\u4ECA\u65E5", "\u9078\u629E", "\u9589\u3058\u308B", "\u5E74", "\u6708",
      "\u30AB\u30EC\u30F3\u30C0\u30FC", "{year}\u5E74{month}", "{year}\u5E74{month}{day}\u65E5 {weekday}"}},
    {"zh_CN.UTF-8",
     {"\u786E\u5B9A", "\u4ECA\u5929", "\u9009\u62E9", "\u5173\u95ED", "\u5E74", "\u6708", "\u65E5\u5386",
      "{year}\u5E74{monthnumber}\u6708", "{year}\u5E74{monthnumber}\u6708{day}\u65E5 {weekday}"}},
    {"zh_TW.UTF-8",
     {"\u78BA\u5B9A", "\u4ECA\u5929", "\u9078\u64C7", "\u95DC\u9589", "\u5E74", "\u6708", "\u65E5\u66C6",
      "{year}\u5E74{monthnumber}\u6708", "{year}\u5E74{monthnumber}\u6708{day}\u65E5 {weekday}"}},
};

TEST(Catalogues, EveryLanguageTranslatesEveryText) {
  for (const CatalogueCase& c : kCatalogues) {
    // GTEST_SKIP returns from the whole test, not just from this turn of the loop.
    if (!HasTestLocale(c.locale)) GTEST_SKIP() << "the test locale " << c.locale << " was not built (no localedef)";
    SCOPED_TRACE(c.locale);
    const std::optional<Labels> labels = LabelsUnder(c.locale, NamesSetting::Locale);
    // Stops before the optional is dereferenced; it is empty when the child gave no usable answer.
    ASSERT_TRUE(labels);
    for (size_t i = 0; i < kEnglish.size(); ++i) EXPECT_EQ((*labels)[i], c.labels[i]) << kEnglish[i];
  }
}

// Each field once, nothing left in braces, whatever else the language writes.
TEST(Catalogues, FormatsKeepEveryFieldOnce) {
  const DateFields fields{.weekday = "<W>", .day = "<D>", .month = "<M>", .year = "<Y>", .monthNumber = "<M>"};
  for (const CatalogueCase& c : kCatalogues) {
    // Positions of the month caption and the long date in kEnglish. The formats come from the
    // table above, not from a child process, so this test needs no built locales.
    for (size_t i : {size_t{7}, size_t{8}}) {
      const std::string filled = FillDateFormat(c.labels[i], fields);
      SCOPED_TRACE(std::string(c.locale) + ": " + filled);
      EXPECT_EQ(filled.find_first_of("{}"), std::string::npos);
      const bool longDate = i == 8;
      for (std::string_view field : {"<W>", "<D>", "<M>", "<Y>"}) {
        // The caption must have the month and year and must not have a weekday or day; the long
        // date needs all four.
        const bool wanted = longDate || field == "<M>" || field == "<Y>";
        const size_t first = filled.find(field);
        EXPECT_EQ(first != std::string::npos, wanted) << field;
        if (first != std::string::npos) {
          // The search resumes just past the start of the first hit, so any find here is a second
          // use of the field.
          EXPECT_EQ(filled.find(field, first + 1), std::string::npos) << field;
        }
      }
    }
  }
}

TEST(Catalogues, OtherLanguagesAndTheStoredNamesKeepTheEnglish) {
  struct Case {
    const char* locale;
    NamesSetting names;
    bool built;  // a test locale
  };
  // The two Stored cases name languages that do have a catalogue, which shows that the setting,
  // not a missing translation, keeps the English. Cases with built set to false run even where no
  // test locales exist.
  const Case cases[] = {
      {"sv_SE.UTF-8", NamesSetting::Locale, true},  // a language without a catalogue
      {"en_GB.UTF-8", NamesSetting::Locale, true},
      {"C", NamesSetting::Locale, false},
      {"xx_YY.UTF-8", NamesSetting::Locale, false},  // no such locale
      {"de_DE.UTF-8", NamesSetting::Stored, true},
      {"ja_JP.UTF-8", NamesSetting::Stored, true},
  };
  for (const Case& c : cases) {
    if (c.built && !HasTestLocale(c.locale))
      GTEST_SKIP() << "the test locale " << c.locale << " was not built (no localedef)";
    SCOPED_TRACE(c.locale);
    const std::optional<Labels> labels = LabelsUnder(c.locale, c.names);
    // Requires ApplyNamesSetting to succeed in every case, including the locale that does not
    // exist.
    ASSERT_TRUE(labels);
    EXPECT_EQ(*labels, English());
  }
}

// gettext gives the catalogue's header for an empty text; a window's empty
// text stays empty.
TEST(Catalogues, AnEmptyTextStaysEmpty) {
  if (!HasTestLocale("de_DE.UTF-8")) GTEST_SKIP() << "the test locale de_DE.UTF-8 was not built (no localedef)";
  // "Today" shows that the German catalogue is really in use; without it the other two texts would
  // come back unchanged even if no catalogue had been found.
  const std::string_view texts[] = {"", "Today", "not in the catalogue"};
  const auto translated = TranslatedUnder("de_DE.UTF-8", NamesSetting::Locale, texts);
  ASSERT_TRUE(translated);
  EXPECT_EQ(*translated, (std::vector<std::string>{"", "Heute", "not in the catalogue"}));
}

TEST(Catalogues, AreFoundBesideTheBuiltRuntime) {
  std::error_code error;
  // Compares the directories themselves rather than their spelling, so a symbolic link or a
  // relative part in either path does not matter. With the error code passed, a missing directory
  // gives false instead of an exception.
  EXPECT_TRUE(std::filesystem::equivalent(CatalogueDirectory(), std::filesystem::path(VELDRIN_BINARY_DIR) / "locale", error))
      << CatalogueDirectory();
}

}  // namespace
}  // namespace cwrun
