// Rules every window table keeps; what each table holds is checked byte for
// byte against its fixture (window_blocks_test.cpp).
#include <gtest/gtest.h>

#include <set>

#include "resources/windows/window_tables.h"
#include "runtime/definitions/definition.h"

namespace {

using namespace cwrun;

const WindowDefinition& OnlyWindow(const DefinitionBlock& block) {
  EXPECT_EQ(block.windows.size(), 1u);
  return block.windows.at(0);
}

// Only bound texts and spins carry descriptors, and every one of them does.
TEST(WindowTables, BoundControlsCarryDescriptors) {
  for (const DefinitionBlock& block : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    for (const ControlDefinition& control : OnlyWindow(block).controls) {
      bool bound = control.kind == ControlKind::BoundText || control.kind == ControlKind::Spin;
      EXPECT_EQ(control.variable.has_value(), bound) << block.moduleKey << " control " << control.number;
    }
  }
}

TEST(WindowTables, ControlNumbersAreUniqueExceptTheConstantTexts) {
  for (const DefinitionBlock& block : {veldrin::CalendarWindowBlock(), veldrin::RegionalWindowBlock()}) {
    std::set<ControlNumber> seen;
    for (const ControlDefinition& control : OnlyWindow(block).controls) {
      if (control.number == 0) continue;
      EXPECT_TRUE(seen.insert(control.number).second) << block.moduleKey << " repeats " << control.number;
    }
  }
}

}  // namespace
