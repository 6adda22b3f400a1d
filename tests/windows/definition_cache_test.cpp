// Windows opened again come from the block as it is registered now, not as it
// was when it was first read.
#include "test_window.h"

namespace cwrun::testing {
namespace {

constexpr char kCacheModule[] = "CACHEMODULE";
constexpr char kCacheWindow[] = "CACHE$WIN";

// Titles of equal length give blocks of equal size, which the replacement test relies on.
std::vector<uint8_t> BlockTitled(const std::string& title) {
  WindowDefinition window;
  window.key = kCacheWindow;
  window.width = 40, window.height = 20;
  window.title = title;
  auto written = WriteDefinitionBlock({kCacheModule, {window}});
  EXPECT_TRUE(written.Ok()) << (written.Ok() ? "" : written.Reason());
  return written.Ok() ? written.Value() : std::vector<uint8_t>{};
}

// Lets a test swap the block registered for one module name and see which title the next open
// gives. The resource points into storage, so both must stay in place while registered.
class DefinitionCacheTest : public WindowTest {
 protected:
  std::vector<uint8_t> storage;  // one buffer, so every block lives at the same address
  ModuleResource resource{kResourceWindowDefinitions, kCacheModule, nullptr, 0};

  void Register(const std::vector<uint8_t>& bytes) {
    storage.assign(bytes.begin(), bytes.end());
    resource.data = storage.data();
    resource.size = static_cast<uint32_t>(storage.size());
    AddResources({&resource, 1});
  }
  void Unregister() { RemoveResources({&resource, 1}); }

  // Tells a refused open (nullopt) from a window without a title ("(none)"). The title is copied
  // before the close, after which the window may no longer be there.
  std::optional<std::string> OpenedTitle() {
    const WindowReference reference = OpenWindow(kCacheModule, kCacheWindow, {});
    if (reference == 0) return std::nullopt;
    auto title = FindWindow(reference)->title;
    CloseWindow(reference);
    return title.value_or("(none)");
  }

  void TearDown() override {
    // Unregistered before the base teardown and while storage still exists, so no registration is
    // left pointing at freed bytes.
    Unregister();
    WindowTest::TearDown();
  }
};

// Both blocks have the same address, size and names, so only the title bytes tell them apart. The
// second open of "AAAA" repeats the lookup with nothing changed; after the swap, an answer kept
// from the first block would show "AAAA" again.
TEST_F(DefinitionCacheTest, ABlockReplacedAtTheSameAddressIsReadAfresh) {
  const auto first = BlockTitled("AAAA"), second = BlockTitled("BBBB");
  ASSERT_EQ(first.size(), second.size());
  Register(first);
  EXPECT_EQ(OpenedTitle(), "AAAA");
  EXPECT_EQ(OpenedTitle(), "AAAA");
  Unregister();
  EXPECT_EQ(OpenedTitle(), std::nullopt);
  EXPECT_NE(LastWindowError().find("no window definitions for module CACHEMODULE"), std::string::npos)
      << LastWindowError();
  Register(second);
  ASSERT_EQ(resource.data, storage.data());
  EXPECT_EQ(OpenedTitle(), "BBBB");
}

TEST_F(DefinitionCacheTest, ABrokenBlockIsRefusedOnEveryOpen) {
  auto bytes = BlockTitled("AAAA");
  ASSERT_GT(bytes.size(), 4u);
  bytes.resize(bytes.size() - 4);  // the title and what follows it run off the end
  Register(bytes);
  // The second attempt shows that a failed read is not remembered as a usable block.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(OpenedTitle(), std::nullopt);
    EXPECT_NE(LastWindowError().find("window CACHE$WIN of module CACHEMODULE: "), std::string::npos)
        << LastWindowError();
  }
  Unregister();
  Register(BlockTitled("BBBB"));
  EXPECT_EQ(OpenedTitle(), "BBBB");
}

TEST_F(DefinitionCacheTest, AnUnknownWindowOfAKnownBlockIsNamed) {
  Register(BlockTitled("AAAA"));
  // The first open may have to read the block and the second may find it already read; both must
  // name the missing window.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(OpenWindow(kCacheModule, "CACHE$NONE", {}), 0);
    EXPECT_NE(LastWindowError().find("block \"CACHEMODULE\" holds no window \"CACHE$NONE\""), std::string::npos)
        << LastWindowError();
  }
}

}  // namespace
}  // namespace cwrun::testing
