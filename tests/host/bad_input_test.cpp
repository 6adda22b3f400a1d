// Inputs from outside that once crashed the command, lost the user's choice
// or damaged a file: each is refused with one line and status 2 before the
// dialog opens, or (a format of any length) works; nothing is left half done.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "command_runner.h"
#include "temporary_directory.h"
#include "tests/support/elf_image.h"
#include "tests/support/file_contents.h"

namespace veldrin_host_test {
namespace {

// Runs the command once for each row of a table of awkward inputs and checks its status, its two
// output streams and the files it leaves. A row's prepare step writes what it needs into a fresh
// directory and returns the arguments, environment and standard input. The single parameterised
// test then runs the command, applies the checks common to all rows and calls the row's own
// follow-up check if it has one. Damaged libraries are made from copies held in memory and written
// to that directory, so the built library stays as it is.
std::string Library() { return veldrin_test::ReadWholeFile(VELDRIN_LIBRARY_PATH); }

// The first window block of the library: its module key, then its root
// pointer, then the first window's key.
size_t FirstWindowBlock(const std::string& library) {
  // The terminating zero is part of the search, so a longer name with the same beginning does not
  // match. It has to be appended because a literal would end at it.
  const std::string start = std::string("VELDRIN:CALENDAR.WIN") + '\0';
  // The key alone may occur elsewhere, so a match counts only when a window key follows. The key
  // takes 20 bytes and its zero one more, then come two bytes of root pointer, so CALENDAR$ is
  // expected 23 bytes after the start.
  for (size_t at = library.find(start); at != std::string::npos; at = library.find(start, at + 1))
    if (library.compare(at + start.size() + 2, 9, "CALENDAR$") == 0) return at;
  // A caller that passes this to at() gets an exception, so a library without the block fails the
  // test instead of being changed in the wrong place.
  return std::string::npos;
}

struct Prepared {
  std::vector<std::string> arguments;
  Environment environment;
  bool asOtherUser = false;  // run as nobody when the test runs as root
  std::string input;         // standard input
};

// Starts nothing: it only fills the record that the test runs later. Rows that need standard input
// or another user set those fields on the result.
Prepared Run(std::vector<std::string> arguments, Environment environment = {}) {
  Prepared prepared;
  prepared.arguments = std::move(arguments);
  prepared.environment = std::move(environment);
  return prepared;
}

// The functions are stored and called only inside the test, so whatever they capture must be held
// by value. A row without a follow-up leaves after empty, and the test asks before calling it.
struct BadInput {
  const char* name;
  std::function<Prepared(const TemporaryDirectory&)> prepare;
  int status;
  std::string err;  // a part of the one line on standard error; empty: nothing there
  std::function<void(const TemporaryDirectory&, const CommandRun&)> after = {};
};

// googletest finds this by its name and argument type; without it a failure would show the row as
// raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

// The size must lie below the end of the last loaded segment, or the copy would still load. A size
// past the file's end would even give the whole library, since substr stops there.
BadInput CutLibrary(const char* name, size_t size) {
  return {name,
          [size](const TemporaryDirectory& directory) {
            const std::string cut = directory.File("cut.so", Library().substr(0, size));
            return Run({"calendar", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", cut}});
          },
          2, "the file is truncated"};
}

// The library with one byte at `offset` changed to `value`.
BadInput PatchedLibrary(const char* name, size_t offset, char value, std::string err) {
  // The file keeps its full length, so the refusal comes from the changed header byte and not from
  // truncation. Offset 18 with value 0x28, for example, yields the message's machine 40. An offset
  // outside the file throws.
  return {name,
          [offset, value](const TemporaryDirectory& directory) {
            std::string library = Library();
            library.at(offset) = value;
            return Run({"calendar", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", directory.File("p.so", library)}});
          },
          2, std::move(err)};
}

using veldrin_test::ElfImage;

// The library with a header or a dynamic entry changed; its segments are whole.
BadInput DamagedLibrary(const char* name, std::function<void(ElfImage&)> change, std::string err) {
  // Rows name the entry they change by its kind, such as DT_STRTAB, so they hold no file offsets
  // that would shift when the library is rebuilt.
  return {name,
          [change](const TemporaryDirectory& directory) {
            ElfImage image = ElfImage::Library();
            change(image);
            return Run({"calendar", "--events", "key Enter"},
                       {{"VELDRIN_LIBRARY", directory.File("damaged.so", image.Bytes())}});
          },
          2, std::move(err)};
}

// The search moves on by one byte after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The glyph caches a first run left in a home of the test's own, each changed
// by `damage`: the run after it draws what the first run drew, never what
// the damaged file holds.
BadInput DamagedGlyphCache(const char* name, void (*damage)(std::string& bytes)) {
  // Unlike the other rows, this one already runs the command while preparing, to get both the
  // caches and the picture to compare with. Here damage is a plain function pointer, so the
  // lambdas passed for it cannot capture anything.
  return {name,
          [damage](const TemporaryDirectory& directory) {
            // Both runs must get this same environment: it lets the second find the caches of the
            // first and keeps the user's own directories out of the test.
            const Environment home{{"HOME", directory.PathOf("")},
                                   {"XDG_CACHE_HOME", directory.PathOf("cache")},
                                   {"XDG_CONFIG_HOME", directory.PathOf("config")},
                                   {"XDG_DATA_HOME", directory.PathOf("data")}};
            RunCommand({"calendar", "--events", "key Enter", "--snapshot", directory.PathOf("first.png")}, {}, home);
            // If the first run left no cache directory, the iterator throws and the test fails
            // here.
            for (const auto& entry : std::filesystem::directory_iterator(directory.PathOf("cache/veldrin"))) {
              if (!entry.path().filename().string().starts_with("glyphs-")) continue;
              std::string bytes = veldrin_test::ReadWholeFile(entry.path());
              damage(bytes);
              // The bytes were read in full before this truncates the file. The unnamed stream
              // closes at the end of the statement, so the second run sees the finished file.
              std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
            }
            return Run({"calendar", "--events", "key Enter", "--snapshot", directory.PathOf("second.png")}, home);
          },
          0, "", [](const TemporaryDirectory& directory, const CommandRun& run) {
            EXPECT_EQ(run.out, "2026-12-22\n");
            // Comparing inside EXPECT_TRUE keeps the bytes of two pictures out of the failure
            // message.
            EXPECT_TRUE(veldrin_test::ReadWholeFile(directory.PathOf("second.png")) == veldrin_test::ReadWholeFile(directory.PathOf("first.png")))
                << "drawn as the first run drew it";
          }};
}

std::string Repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The table is built once, on the first call. The row cut one byte short calls ElfImage::Library()
// outside a lambda, so the library must be readable even before a test runs.
const std::vector<BadInput>& Cases() {
  static const std::vector<BadInput> cases{
      CutLibrary("LibraryCutTo1KiB", 0x400),
      CutLibrary("LibraryCutTo8KiB", 0x2000),
      CutLibrary("LibraryCutTo36KiB", 0x9000),
      CutLibrary("LibraryCutTo44KiB", 0xB000),
      CutLibrary("LibraryCutTo56KiB", 0xE000),
      {"LibraryCutInsideItsHeader",
       [](const TemporaryDirectory& directory) {
         // A 64-bit ELF header takes 64 bytes, so 40 bytes end inside it; the message gives the
         // same 40 as 0x28.
         return Run({"calendar", "--events", "key Enter"},
                    {{"VELDRIN_LIBRARY", directory.File("cut.so", Library().substr(0, 40))}});
       },
       2, "too short for an ELF header (0x28 bytes)"},
      CutLibrary("LibraryCutOneByteShortOfItsLastSegment", ElfImage::Library().LoadedEnd() - 1),
      {"LibraryEndingWhereItsLastSegmentEnds",
       [](const TemporaryDirectory& directory) {
         // Together with the row before, this pins the limit to the byte: one less is refused,
         // while exactly this length loads and gives a date. What lies past the last segment is
         // not needed.
         const std::string cut = directory.File("cut.so", Library().substr(0, ElfImage::Library().LoadedEnd()));
         return Run({"calendar", "--date", "2026-05-15", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", cut}});
       },
       0, "", [](const TemporaryDirectory&, const CommandRun& run) { EXPECT_EQ(run.out, "2026-05-15\n"); }},
      DamagedLibrary("LibraryWithItsDynamicSectionFarAway",
                     [](ElfImage& e) { e.ChangeProgramHeader(PT_DYNAMIC, [](Elf64_Phdr& p) { p.p_vaddr = 0x7FF000000000; }); },
                     "bytes at address 0x7FF000000000) lies outside its loaded segments"),
      DamagedLibrary("LibraryWithADynamicSectionOf0xFF", [](ElfImage& e) { e.FillDynamic('\xFF'); }, "has no end entry"),
      DamagedLibrary("LibraryNeedingANameFarPastItsStrings",
                     [](ElfImage& e) { e.ChangeDynamic(DT_NEEDED, [](Elf64_Dyn& d) { d.d_un.d_val = 0xFFFFFFFF; }); },
                     "its DT_NEEDED string offset 0xFFFFFFFF lies past its string table"),
      DamagedLibrary("LibraryWithItsStringsFarAway",
                     [](ElfImage& e) { e.ChangeDynamic(DT_STRTAB, [](Elf64_Dyn& d) { d.d_un.d_ptr = 0x7FF000000000; }); },
                     "at address 0x7FF000000000) lies outside its loaded segments"),
      DamagedLibrary("LibraryWithAReadOnlyRangeOf2To40Bytes",
                     [](ElfImage& e) { e.ChangeProgramHeader(PT_GNU_RELRO, [](Elf64_Phdr& p) { p.p_memsz = uint64_t{1} << 40; }); },
                     "its read-only-after-relocation range (0x10000000000 bytes at address"),
      // The system loader's search would pick the file, and the check would not see it.
      {"BareLibraryNameOnTheSearchPath",
       [](const TemporaryDirectory& directory) {
         // The cut copy lies where the loader would search, so the expected message shows that the
         // name was refused before the file's contents mattered.
         directory.File("libtrunc.so", Library().substr(0, 0x4000));
         return Run({"calendar", "--events", "key Enter"},
                    {{"VELDRIN_LIBRARY", "libtrunc.so"}, {"LD_LIBRARY_PATH", directory.PathOf("")}});
       },
       2, "cannot load the library 'libtrunc.so': a name without a '/' is not looked up; give the library's path, "
          "such as './libtrunc.so'"},
      {"LibraryPathWithANewline",
       [](const TemporaryDirectory& directory) {
         // The part after the newline imitates a message of the command. Printed raw it would make
         // a second line, so the name must appear with \x0A in its place.
         const std::string cut = directory.File("a\nveldrin: forged.so", Library().substr(0, 0x4000));
         return Run({"calendar", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", cut}});
       },
       2, "a\\x0Aveldrin: forged.so': a loadable segment"},
      {"LibraryNeedingALibraryThatIsNowhere",
       [](const TemporaryDirectory& directory) {
         std::string library = Library();
         // Old and new name are both 13 bytes, so nothing after them moves and only the needed
         // library's name changes. If the name were not found, replace would throw.
         library.replace(library.find(std::string("libgcc_s.so.1") + '\0'), 13, "libgcc_x.so.1");
         return Run({"calendar", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", directory.File("n.so", library)}});
       },
       2, "n.so': libgcc_x.so.1: cannot open shared object file: No such file or directory",
       [](const TemporaryDirectory&, const CommandRun& run) {
         EXPECT_EQ(run.err.find("/proc/"), std::string::npos) << run.err;
       }},
      {"ProgramAsTheLibrary",
       [](const TemporaryDirectory&) {
         return Run({"calendar", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", "/bin/ls"}});
       },
       2, "cannot load the library '/bin/ls': ", [](const TemporaryDirectory&, const CommandRun& run) {
         // Only the start of the message is fixed, since the reason depends on the system's own
         // ls. The path may appear just once, so a loader message that repeats it must not be
         // passed on whole.
         EXPECT_EQ(Occurrences(run.err, "/bin/ls"), 1u) << run.err;
         EXPECT_EQ(run.err.find("/proc/"), std::string::npos) << run.err;
       }},
      PatchedLibrary("LibraryOf32Bits", 4, 1, "not a 64-bit ELF file"),
      PatchedLibrary("LibraryOfTheOtherByteOrder", 5, 2, "byte order is not this machine's"),
      PatchedLibrary("LibraryForAnotherMachine", 18, 0x28, "built for another machine (ELF machine 40)"),
      PatchedLibrary("LibraryThatIsAProgram", 16, 2, "it is not a shared object"),
      {"DamagedWindowBlock",
       [](const TemporaryDirectory& directory) {
         std::string library = Library();
         // Flipping all bits turns the key's first letter V, 0x56, into the 0xA9 that the message
         // reports. The ELF structure is untouched, so the library loads and the refusal comes
         // from the window block.
         library.at(FirstWindowBlock(library)) ^= '\xFF';
         return Run({"calendar", "--events", "key Enter"}, {{"VELDRIN_LIBRARY", directory.File("d.so", library)}});
       },
       2, "cannot open the window: no window definitions for module VELDRIN:CALENDAR.WIN: the definition block "
          "CALENDAR$CALWINDOW is refused: header is damaged: the module key has byte 0xA9 at 0x0"},
      {"ReadOnlySnapshotTarget",
       [](const TemporaryDirectory& directory) {
         const std::string target = directory.File("f.png", "mine\n");
         ::chmod(target.c_str(), 0444);
         // The directory is open to everyone, so putting a new file in the old one's place would
         // be possible. The refusal has to come from the mode of the file itself.
         Prepared prepared = Run({"calendar", "--events", "key Enter", "--snapshot", target});
         prepared.asOtherUser = true;
         return prepared;
       },
       2, "cannot write --snapshot '", [](const TemporaryDirectory& directory, const CommandRun& run) {
         EXPECT_NE(run.err.find("f.png': Permission denied"), std::string::npos) << run.err;
         EXPECT_EQ(veldrin_test::ReadWholeFile(directory.PathOf("f.png")), "mine\n");
       }},
      {"HardLinkedSnapshotTarget",
       [](const TemporaryDirectory& directory) {
         const std::string target = directory.File("f.png", "mine\n");
         std::filesystem::create_hard_link(target, directory.PathOf("other-name.png"));
         return Run({"calendar", "--events", "key Enter", "--snapshot", target});
       },
       2, "f.png': it has 2 hard links, which replacing it would split",
       [](const TemporaryDirectory& directory, const CommandRun&) {
         // A replaced file would leave each name with a link count of 1, and one written in place
         // would change the text under the other name as well.
         EXPECT_EQ(std::filesystem::hard_link_count(directory.PathOf("f.png")), 2u);
         EXPECT_EQ(veldrin_test::ReadWholeFile(directory.PathOf("other-name.png")), "mine\n");
       }},
      // Not bad at all: the chosen date is printed whatever its length.
      {"FormatLongerThanAnyLimit",
       [](const TemporaryDirectory&) {
         // Three PageDowns go from May to August, and %B is the month's name, so 1000 copies print
         // 6000 letters and a newline.
         return Run({"calendar", "--date", "2026-05-15", "--events",
                     "key PageDown;key PageDown;key PageDown;key Enter", "--format", Repeated("%B", 1000)});
       },
       0, "", [](const TemporaryDirectory&, const CommandRun& run) {
         EXPECT_EQ(run.out, Repeated("August", 1000) + "\n");
       }},
      {"IniFileOf12MiB",
       [](const TemporaryDirectory& directory) {
         // Each line is 1024 bytes: a semicolon, 1022 letters and the newline. 12 * 1024 of them
         // make 12 MiB, and the settings come after that, where a reader stopping at the limit
         // would miss them.
         const std::string filler = Repeated(";" + std::string(1022, 'c') + "\n", 12 * 1024);
         const std::string ini = directory.File("win.ini", filler + "[Intl]\niDate=2\nsDate=-\n");
         return Run({"calendar1", "--ini", ini, "--events", "key Enter"});
       },
       2, "win.ini': it is larger than 1048576 bytes (1 MiB), the most an initialisation file may hold"},
      {"IniFileOf12MiBFromTheEnvironment",
       [](const TemporaryDirectory& directory) {
         // Here the settings come first and the filler is one line without an end, so the size
         // alone must cause the refusal, also for a file named by the environment.
         const std::string ini = directory.File("win.ini", "[Intl]\niDate=2\n" + std::string(12 << 20, ';'));
         return Run({"calendar1", "--events", "key Enter"}, {{"VELDRIN_INI", ini}});
       },
       2, "it is larger than 1048576 bytes"},
      DamagedGlyphCache("GlyphCacheWithAChangedByte", [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x5A; }),
      DamagedGlyphCache("GlyphCacheCutShort", [](std::string& bytes) { bytes.resize(bytes.size() / 3); }),
      DamagedGlyphCache("GlyphCacheOfGarbage", [](std::string& bytes) { bytes.assign(bytes.size(), '\xEE'); }),
      {"ProgramAsTheScript",
       [](const TemporaryDirectory&) {
         Prepared prepared = Run({"calendar", "--events", "-"});
         // A program holds many unprintable bytes, so this row also exercises the test's check
         // that a message contains only printable text.
         prepared.input = veldrin_test::ReadWholeFile("/bin/ls");
         return prepared;
       },
       2, "bad script: line 1: unknown step"},
  };
  return cases;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithOneLineOrWorks) {
  const BadInput& input = GetParam();
  // Lives to the end of the test, so the follow-up check can still read the files the command
  // left.
  TemporaryDirectory directory;
  ::chmod(directory.PathOf("").c_str(), 0777);  // the other user writes there too
  const Prepared prepared = input.prepare(directory);
  std::vector<std::string> argv{VELDRIN_COMMAND_PATH};
  // Only root can switch to another user, and only root needs to: for anyone else the file's mode
  // already applies.
  if (prepared.asOtherUser && ::geteuid() == 0) {
    // Root may write any file, so the user who meets this runs as nobody.
    argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", VELDRIN_COMMAND_PATH};
  }
  // The arguments go in after the user is settled, because the switch above replaces the whole
  // list.
  argv.insert(argv.end(), prepared.arguments.begin(), prepared.arguments.end());
  const CommandRun run = RunProgram(argv, prepared.input, prepared.environment);

  EXPECT_EQ(run.status, input.status) << Describe(run);
  // An empty err marks a row that is meant to work, which must then stay silent on standard error.
  // A refusal must leave standard output empty, so no date is printed beside an error.
  if (input.err.empty()) {
    EXPECT_EQ(run.err, "") << Describe(run);
  } else {
    EXPECT_EQ(Lines(run.err).size(), 1u) << Describe(run);
    EXPECT_TRUE(run.err.starts_with("veldrin: ")) << run.err;
    EXPECT_NE(run.err.find(input.err), std::string::npos) << "expected \"" << input.err << "\"\n" << Describe(run);
    EXPECT_EQ(run.out, "") << Describe(run);
  }
  // Every byte of a message is printable text.
  for (unsigned char c : run.err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " in " << run.err;
  if (input.after) input.after(directory, run);
}

// Each row's name becomes part of a test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(FromOutside, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veldrin_host_test
