// Font files that go bad, and font folders that change, as the command meets
// them: every run here has a home, caches and a font configuration of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "include/veldrin/veldrin.h"
#include "runtime/windows/driver.h"
#include "tests/host/command_runner.h"
#include "tests/support/dialog_session.h"
#include "tests/support/scoped_environment.h"
#include "veldrin/cwrun.h"
#include "tests/support/file_contents.h"

namespace veldrin_host_test {
namespace {

namespace fs = std::filesystem;

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation";

void WriteFile(const fs::path& path, const std::string& contents) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// The stamp the font-file cache gives a file.
std::string StampOf(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":" +
         std::to_string(info.st_size);
}

// A font configuration of the test's own: the system's font folders and
// rules, the user's folder under the test's home, fontconfig's caches there
// too, and the system's Liberation fonts hidden, so that the copies the test
// puts in the user's folder are the ones fontconfig names for the dialogs' face.
class FontTrouble : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kLiberation / "LiberationSans-Regular.ttf") || !fs::exists(kLiberation / "LiberationSans-Bold.ttf"))
      GTEST_SKIP() << "Liberation Sans is not installed";
    fs::remove_all(home_);
    WriteFile(home_ / "fonts.conf",
              "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts</dir><dir prefix=\"xdg\">fonts</dir>"
              "<cachedir>" + (home_ / "fontconfig").string() + "</cachedir>"
              "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
              "<selectfont><rejectfont><glob>" + kLiberation.string() + "/*</glob></rejectfont></selectfont>"
              "</fontconfig>\n");
  }
  void TearDown() override { fs::remove_all(home_); }

  Environment Private(const Environment& more = {}) const {
    Environment environment{{"HOME", home_.string()},
                            {"XDG_CACHE_HOME", (home_ / "cache").string()},
                            {"XDG_CONFIG_HOME", (home_ / "config").string()},
                            {"XDG_DATA_HOME", (home_ / "data").string()},
                            {"FONTCONFIG_FILE", (home_ / "fonts.conf").string()},
                            {"FONTCONFIG_PATH", std::nullopt},
                            {"LD_DEBUG", std::nullopt}};
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
  }
  // The dialog run headless, drawn into a snapshot; the loader names each library it loads.
  CommandRun Snapshot(const std::string& name) const {
    fs::remove_all(home_ / "loads");
    fs::create_directories(home_ / "loads");
    return RunCommand({"calendar", "--events", "key Enter", "--snapshot", (home_ / name).string()}, {},
                      Private({{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", (home_ / "loads" / "run").string()}}));
  }
  bool Loaded(const std::string& library) const {
    for (const auto& entry : fs::directory_iterator(home_ / "loads"))
      if (veldrin_test::ReadWholeFile(entry.path()).find("file=" + library) != std::string::npos) return true;
    return false;
  }
  void CopyLiberationInto(const fs::path& folder) const {
    fs::create_directories(folder);
    for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
      fs::copy_file(kLiberation / name, folder / name, fs::copy_options::overwrite_existing);
  }
  std::string Cache() const { return veldrin_test::ReadWholeFile(home_ / "cache" / "veldrin" / "font-files"); }

  fs::path home_ = fs::temp_directory_path() / ("veldrin-font-trouble-" + std::to_string(getpid()));
};

TEST_F(FontTrouble, AFontAddedToASubfolderIsPickedUpAsFontconfigSeesIt) {
  const fs::path sub = home_ / "data" / "fonts" / "sub";
  fs::create_directories(sub);
  const CommandRun before = Snapshot("before.png");
  ASSERT_EQ(before.status, 0) << Describe(before);
  ASSERT_EQ(Snapshot("again.png").status, 0);
  EXPECT_FALSE(Loaded("libfontconfig.so.1")) << "the cache answered";

  // The folder's own time changes, its parent's does not.
  CopyLiberationInto(sub);
  const CommandRun after = Snapshot("after.png");
  ASSERT_EQ(after.status, 0) << Describe(after);
  EXPECT_TRUE(Loaded("libfontconfig.so.1")) << "a folder fontconfig scans has changed";
  EXPECT_NE(Cache().find((sub / "LiberationSans-Regular.ttf").string()), std::string::npos) << Cache();
  EXPECT_NE(veldrin_test::ReadWholeFile(home_ / "after.png"), veldrin_test::ReadWholeFile(home_ / "before.png")) << "drawn in the new font";

  if (const std::string match = FindProgram("fc-match"); !match.empty()) {
    const CommandRun named = RunProgram({match, "-f", "%{file}", "Arial"}, {}, Private());
    EXPECT_EQ(named.out, (sub / "LiberationSans-Regular.ttf").string());
  }
}

// The cache holds an answer with the right stamp whose file does not open as
// a font: fontconfig is asked again, the dialog is drawn as if the bad file
// were not there, and the answer is dropped.
TEST_F(FontTrouble, ACachedFontFileThatDoesNotOpenIsAskedForAgain) {
  const fs::path fonts = home_ / "data" / "fonts";
  const fs::path regular = fonts / "LiberationSans-Regular.ttf";
  CopyLiberationInto(fonts);
  const CommandRun whole = Snapshot("whole.png");
  ASSERT_EQ(whole.status, 0) << Describe(whole);
  ASSERT_NE(Cache().find(regular.string()), std::string::npos) << "the user's copy is the answer";
  fs::remove(regular);
  fs::remove_all(home_ / "cache");
  const CommandRun without = Snapshot("without.png");
  ASSERT_EQ(without.status, 0) << Describe(without);

  const struct {
    const char* what;
    void (*damage)(const fs::path& font);
    int index;  // that the cached answer names
    const char* drawnAs;
  } cases[] = {
      {"cut to 100 bytes", [](const fs::path& font) { fs::resize_file(font, 100); }, 0, "without.png"},
      {"its tables overwritten",
       [](const fs::path& font) {
         std::string bytes = veldrin_test::ReadWholeFile(font);
         bytes.replace(0, 4096, std::string(4096, '\xff'));
         std::ofstream(font, std::ios::binary | std::ios::in | std::ios::out) << bytes;
       },
       0, "without.png"},
      {"a face index the file does not have", [](const fs::path&) {}, 7, "whole.png"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    fs::remove_all(home_ / "cache");
    CopyLiberationInto(fonts);
    ASSERT_EQ(Snapshot("fresh.png").status, 0);
    // Damaged in place, so that no folder's time changes, and the answer
    // stamped as the damaged file is now.
    const std::string before = StampOf(regular);
    entry.damage(regular);
    std::string cache = Cache();
    const std::string answer = "\t0\t" + before + "\t" + regular.string() + "\n";
    const size_t at = cache.find(answer);
    ASSERT_NE(at, std::string::npos) << cache;
    cache.replace(at, answer.size(),
                  "\t" + std::to_string(entry.index) + "\t" + StampOf(regular) + "\t" + regular.string() + "\n");
    WriteFile(home_ / "cache" / "veldrin" / "font-files", cache);

    const CommandRun run = Snapshot("damaged.png");
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Loaded("libfontconfig.so.1")) << "fontconfig was asked again";
    EXPECT_TRUE(veldrin_test::ReadWholeFile(home_ / "damaged.png") == veldrin_test::ReadWholeFile(home_ / entry.drawnAs)) << "drawn as " << entry.drawnAs << "\n" << Cache();
    EXPECT_EQ(Cache().find("\t" + std::to_string(entry.index) + "\t" + StampOf(regular) + "\t" + regular.string()),
              std::string::npos)
        << "the answer is dropped\n" << Cache();
  }
}

// A configuration of the test's own names the only font folder there is.
class OwnFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(home_);
    fs::create_directories(fonts_);
    for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
      if (fs::exists(kLiberation / name)) fs::copy_file(kLiberation / name, fonts_ / name);
  }
  void TearDown() override {
    if (server_ > 0) StopProgram(server_);
    fs::remove_all(home_);
  }
  void Configure(bool withFolder) const {
    WriteFile(config_, "<?xml version=\"1.0\"?>\n<fontconfig>" +
                           (withFolder ? "<dir>" + fonts_.string() + "</dir>" : std::string()) + "<cachedir>" +
                           (home_ / "fontconfig").string() + "</cachedir></fontconfig>\n");
  }
  bool StartX() {
    const std::string xvfb = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    if (xvfb.empty() || xdotool_.empty()) return false;
    server_ = StartXServer(xvfb, display_);
    return server_ > 0;
  }
  Environment Private() const {
    return {{"HOME", home_.string()},
            {"XDG_CACHE_HOME", (home_ / "cache").string()},
            {"XDG_CONFIG_HOME", (home_ / "config").string()},
            {"XDG_DATA_HOME", (home_ / "data").string()},
            {"FONTCONFIG_FILE", config_.string()},
            {"FONTCONFIG_PATH", std::nullopt}};
  }
  Environment OnDisplay() const {
    Environment environment = Private();
    environment.emplace_back("DISPLAY", display_);
    return environment;
  }

  fs::path home_ = fs::temp_directory_path() / ("veldrin-own-fonts-" + std::to_string(getpid()));
  fs::path fonts_ = home_ / "fonts";
  fs::path config_ = home_ / "fonts.conf";
  std::string xdotool_, display_;
  int server_ = -1;
};

TEST_F(OwnFonts, NoFontAtAllIsSaidInOneLineAndNoDialogIsDrawn) {
  Configure(false);
  const CommandRun shot =
      RunCommand({"calendar", "--events", "key Enter", "--snapshot", (home_ / "shot.png").string()}, {}, Private());
  EXPECT_EQ(shot.status, 2) << Describe(shot);
  EXPECT_EQ(Lines(shot.err).size(), 1u) << shot.err;
  EXPECT_NE(shot.err.find("no font can be drawn"), std::string::npos) << shot.err;
  EXPECT_NE(shot.err.find(config_.string()), std::string::npos) << shot.err;
  EXPECT_FALSE(fs::exists(home_ / "shot.png"));

  if (!StartX()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window";
  for (const char* dialog : {"calendar", "calendar1"}) {
    const CommandRun run = RunCommand({dialog, "--timeout", "10"}, {}, OnDisplay());
    EXPECT_EQ(run.status, 2) << dialog << "\n" << Describe(run);
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("no font can be drawn"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A host calling the dialog on a screen gets no date, and the reason. The
// call runs in a process of its own that has asked for no font yet; the
// server is started once, by the first run of the test, and named to it.
TEST(NoFontFromC, TheDialogGivesNoDateAndTheReason) {
  static constexpr char kDisplayForCall[] = "VELDRIN_TEST_NO_FONT_DISPLAY";
  int server = -1;
  std::string display;
  if (const char* named = std::getenv(kDisplayForCall)) {
    display = named;
  } else {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is needed";
    server = StartXServer(xvfb, display);
    ASSERT_GT(server, 0) << "cannot start Xvfb";
  }
  const fs::path home = fs::temp_directory_path() / ("veldrin-no-font-" + display.substr(1));
  WriteFile(home / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + (home / "fontconfig").string() +
                                     "</cachedir></fontconfig>\n");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  cwrun::ScopedEnvironment named(kDisplayForCall, display);
  cwrun::ScopedEnvironment screen("DISPLAY", display);
  cwrun::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  cwrun::ScopedEnvironment events(cwrun::kEventsVariable, nullptr);
  cwrun::ScopedEnvironment config("FONTCONFIG_FILE", (home / "fonts.conf").string());
  cwrun::ScopedEnvironment cache("XDG_CACHE_HOME", (home / "cache").string());
  EXPECT_EXIT(
      {
        auto calendar = reinterpret_cast<VeldrinCalendarFunction>(dialog_test::Exported(VELDRIN_ORDINAL_CALENDAR));
        if (calendar == nullptr) std::_Exit(3);
        cwrun::UseDefaultDriver();
        const int32_t result = calendar(739972, "Pick", 4, "", 0);
        std::fprintf(stderr, "result %d: %s\n", static_cast<int>(result), cwrun_last_error());
        std::_Exit(result == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "result 0: no font can be drawn: fontconfig finds no font file that opens");
  if (server > 0) StopProgram(server);
  fs::remove_all(home);
}

// The font files are cut to nothing while the window is open; the next
// month needs glyphs not drawn yet.
TEST_F(OwnFonts, AFontCutShortWhileTheDialogIsOpenDoesNotEndIt) {
  if (!fs::exists(fonts_ / "LiberationSans-Regular.ttf")) GTEST_SKIP() << "Liberation Sans is not installed";
  Configure(true);
  if (!StartX()) GTEST_SKIP() << "Xvfb and xdotool are needed";
  const std::string script = "'" + xdotool_ + "' search --sync --onlyvisible --class veldrin windowfocus --sync && "
                             ": > '" + (fonts_ / "LiberationSans-Regular.ttf").string() + "' && : > '" +
                             (fonts_ / "LiberationSans-Bold.ttf").string() + "' && '" + xdotool_ +
                             "' key --delay 100 Next Next Return";
  const int keys = StartProgram({"/bin/sh", "-c", script}, {{"DISPLAY", display_}});
  const CommandRun run = RunCommand({"calendar", "--timeout", "30"}, {}, OnDisplay());
  StopProgram(keys);
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out, "2027-02-22\n");
  EXPECT_EQ(fs::file_size(fonts_ / "LiberationSans-Regular.ttf"), 0u) << "the font was cut while the window was open";
}

}  // namespace
}  // namespace veldrin_host_test
