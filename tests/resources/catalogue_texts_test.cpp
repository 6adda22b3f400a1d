// The catalogues translate exactly what the stored windows show in words of
// their own: a label added to a window without its msgid would stay English.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "resources/windows/window_tables.h"
#include "runtime/definitions/definition.h"

namespace veldrin {
namespace {

std::set<std::string> MessageIds(const std::string& path) {
  std::ifstream in(path);
  std::set<std::string> ids;
  for (std::string line; std::getline(in, line);) {
    const std::string prefix = "msgid \"";
    if (line.starts_with(prefix) && line.size() > prefix.size() + 1)
      ids.insert(line.substr(prefix.size(), line.size() - prefix.size() - 1));
  }
  return ids;
}

TEST(CatalogueTexts, EveryStoredLabelAndTitleHasAMessage) {
  const std::set<std::string> ids = MessageIds(VELDRIN_SOURCE_DIR "/po/veldrin.pot");
  ASSERT_FALSE(ids.empty());
  // The weekday headers give way to the locale's day names instead.
  const std::set<std::string> named = {"Su  Mo Tu  We Th  Fr  Sa", "Su  Mo Tu We Th  Fr  Sa"};
  std::set<std::string> stored;
  for (const cwrun::DefinitionBlock& block : {CalendarWindowBlock(), RegionalWindowBlock()}) {
    for (const cwrun::WindowDefinition& window : block.windows) {
      if (window.title) stored.insert(*window.title);
      for (const cwrun::ControlDefinition& control : window.controls) {
        const bool words = control.kind == cwrun::ControlKind::Text || control.kind == cwrun::ControlKind::Button;
        if (words && !control.text.empty() && !named.contains(control.text)) stored.insert(control.text);
      }
    }
  }
  for (const std::string& text : stored) EXPECT_TRUE(ids.contains(text)) << "no msgid for \"" << text << '"';
  // The catalogues hold nothing else but the two date formats.
  for (const std::string& id : ids) {
    const bool format = id.find('{') != std::string::npos;
    EXPECT_TRUE(format || stored.contains(id)) << "msgid \"" << id << "\" is shown by no window";
  }
}

}  // namespace
}  // namespace veldrin
