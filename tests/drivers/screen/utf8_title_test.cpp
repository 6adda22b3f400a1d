// With UTF-8 window texts, a dialog's title reaches the window names as it
// stands: the whole text in _NET_WM_NAME, what Latin-1 has of it in WM_NAME.
// The dialog runs in this process, on a private X server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "include/veldrin/veldrin.h"
#include "runtime/base/window_text.h"
#include "runtime/services/names.h"
#include "runtime/windows/cancel.h"
#include "runtime/windows/driver.h"
#include "veldrin/cwrun.h"
#include "tests/drivers/screen/shared_xvfb.h"
#include "tests/support/dialog_session.h"
#include "tests/support/scoped_environment.h"

namespace screen_test {
namespace {

class Utf8Title : public SharedXvfbTest {};

TEST_F(Utf8Title, ACyrillicTitleReachesBothWindowNames) {
  const std::string title = "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xB0\xD0\xB1\xD1\x80\xD1\x8C 2026";  // Декабрь 2026
  auto calendar = reinterpret_cast<VeldrinCalendarFunction>(dialog_test::Exported(VELDRIN_ORDINAL_CALENDAR));
  ASSERT_NE(calendar, nullptr);
  cwrun::ScopedEnvironment display("DISPLAY", session_->Display().c_str());
  cwrun::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  cwrun::ScopedEnvironment events(cwrun::kEventsVariable, nullptr);
  cwrun::ScopedEnvironment today("VELDRIN_TODAY", "2026-12-22");
  cwrun::UseDefaultDriver();
  // The locale's names make every window text UTF-8; the C locale's are English.
  cwrun::SetNamesSettingOverride(cwrun::NamesSetting::Locale);
  // Ended by Escape below; by the runtime's own cancel if the window never comes.
  cwrun::CancelAfter(std::chrono::seconds(30));
  int32_t result = -1;
  std::thread dialog([&] { result = calendar(0, title.data(), title.size(), "", 0); });
  const unsigned long window = FocusedWindow(*session_, "", getpid());
  std::optional<std::string> names;
  if (window != 0) names = session_->Tool("xprop -id " + std::to_string(window) + " _NET_WM_NAME WM_NAME");
  session_->Xdotool("key Escape");
  dialog.join();
  cwrun::StopCancelTimer();
  cwrun::ClearCancel();
  cwrun::SetNamesSettingOverride(std::nullopt);
  cwrun::SetWindowTextEncoding(cwrun::WindowTextEncoding::Cp1252);
  cwrun::SetDriver(nullptr);
  ASSERT_NE(window, 0u) << "no dialog window: " << cwrun_last_error();
  ASSERT_TRUE(names);
  EXPECT_NE(names->find("_NET_WM_NAME(UTF8_STRING) = \"" + title + "\"\n"), std::string::npos) << *names;
  EXPECT_NE(names->find("WM_NAME(STRING) = \"??????? 2026\"\n"), std::string::npos) << *names;
  EXPECT_EQ(result, 0) << "closed with Escape";
}

}  // namespace
}  // namespace screen_test
