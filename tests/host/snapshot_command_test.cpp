// The built command's snapshots: what the path names is replaced whole or
// left as it was, and a failed snapshot never costs the chosen date.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_runner.h"
#include "temporary_directory.h"
#include "tests/support/file_contents.h"

namespace veldrin_host_test {
namespace {

namespace fs = std::filesystem;

// Eight bytes with no NUL among them, so building the string from a literal keeps them all.
const std::string kPngSignature = "\x89PNG\r\n\x1A\n";

// Names in the directory, so that a left-over temporary file shows.
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  // The directory iterator promises no order; sorting lets two listings be compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}

// Each target is refused with status 2 before any key is played, whether it is named by --snapshot
// or by a script step, and what stood there must be untouched afterwards.
TEST(Snapshot, ATargetThatIsNoRegularFileIsRefusedBeforeTheDialogOpens) {
  TemporaryDirectory directory;
  const std::string fifo = directory.PathOf("pipe.png");
  // Opening a FIFO for writing waits until somebody reads from it, and nobody does here, so the
  // command has to look at the target before it opens it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = directory.PathOf("folder.png");
  fs::create_directory(folder);
  const std::string linkToFifo = directory.PathOf("to-pipe.png");
  fs::create_symlink(fifo, linkToFifo);
  const std::string dangling = directory.PathOf("dangling.png");
  fs::create_symlink(directory.PathOf("gone/none.png"), dangling);

  // The second field is the end of the message, the part after the quoted target.
  struct Case {
    std::string target;
    std::string why;
  };
  // A link is judged by what it leads to: the link to the FIFO gets the FIFO's reason, and a link
  // to nothing gets its own. When the parent is at fault, the reason quotes the parent and not the
  // target.
  std::vector<Case> cases{
      {fifo, "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {folder, "it is a directory"},
      {linkToFifo, "it is not a regular file"},
      {dangling, "it is a symbolic link to nothing"},
      {directory.PathOf("none/x.png"), "'" + directory.PathOf("none") + "' does not exist"},
      {directory.PathOf("pipe.png/x.png"), "'" + fifo + "' is not a directory"},
  };
  // Permissions do not stop root, for whom this directory is writable.
  const std::string locked = directory.PathOf("locked");
  fs::create_directory(locked);
  // Without write permission no file can be made inside, while read and search permission still
  // let the is_empty check below look into it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) cases.push_back({locked + "/x.png", "Permission denied"});

  // Taken after the last fixture is made, so any difference later comes from the commands.
  const std::vector<std::string> before = Entries(directory.PathOf(""));
  for (const Case& c : cases) {
    for (const bool scripted : {false, true}) {
      // Both scripts start with "dump", which writes to standard output once the dialog runs.
      // Empty output therefore shows that the refusal came first.
      const std::vector<std::string> arguments =
          scripted ? std::vector<std::string>{"calendar", "--events", "dump; snapshot " + c.target + "; key Enter"}
                   : std::vector<std::string>{"calendar", "--events", "dump; key Enter", "--snapshot", c.target};
      const CommandRun run = RunCommand(arguments);
      const std::string what = scripted ? "the snapshot of script line 1" : "--snapshot";
      EXPECT_EQ(run.status, 2) << c.target << "\n" << Describe(run);
      EXPECT_EQ(run.err, "veldrin: cannot write " + what + " '" + c.target + "': " + c.why + "\n");
      EXPECT_EQ(run.out, "") << "the dialog opened for " << c.target;
    }
  }
  EXPECT_EQ(Entries(directory.PathOf("")), before);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_symlink(linkToFifo));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_TRUE(fs::is_empty(locked));
  fs::permissions(locked, fs::perms::owner_all);
}

TEST(Snapshot, ReplacesAnExistingFileWholeAndKeepsItsPermissions) {
  TemporaryDirectory directory;
  const std::string existing = directory.File("old.png", "the old contents");
  // Mode 0640 is neither the 0600 of a typical temporary file nor the 0644 a new file gets under
  // the usual umask, so a replacement keeps it only by taking it over from the old file.
  fs::permissions(existing, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string real = directory.File("real.png", "behind a link");
  const std::string link = directory.PathOf("link.png");
  fs::create_symlink(real, link);

  // Three starting points: a plain file, a link to a file, and a name that does not exist yet.
  for (const std::string& target : {existing, link, directory.PathOf("new.png")}) {
    const CommandRun run = RunCommand({"calendar", "--events", "key Enter", "--snapshot", target});
    EXPECT_EQ(run.status, 0) << target << "\n" << Describe(run);
    EXPECT_EQ(run.out, "2026-12-22\n");
    EXPECT_TRUE(veldrin_test::ReadWholeFile(target).starts_with(kPngSignature)) << target;
  }
  EXPECT_EQ(fs::status(existing).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The link is written through, not replaced.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(veldrin_test::ReadWholeFile(real).starts_with(kPngSignature));
  // The complete listing: new.png is the one name added, and a temporary file left behind would
  // show as a fifth.
  EXPECT_EQ(Entries(directory.PathOf("")), (std::vector<std::string>{"link.png", "new.png", "old.png", "real.png"}));
}

// Files may grow to 1 KiB, less than a snapshot needs; the write fails with
// EFBIG part-way, after the new file was made.
CommandRun RunWithSmallFiles(const std::vector<std::string>& arguments) {
  // After -c, the shell takes the command's path as $0 and the arguments as "$@", so they need no
  // quoting. An ignored signal stays ignored across exec; without the trap, SIGXFSZ would kill the
  // command before it could see the failed write. The limit counts blocks of 512 bytes, so 2 means
  // 1024 bytes.
  std::vector<std::string> argv{"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                                VELDRIN_COMMAND_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv);
}

TEST(Snapshot, AWriteThatFailsLeavesTheTargetAsItWasAndStillPrintsTheDate) {
  TemporaryDirectory directory;
  const std::string existing = directory.File("old.png", "the old contents");
  const std::string real = directory.File("real.png", "behind a link");
  const std::string link = directory.PathOf("link.png");
  fs::create_symlink(real, link);
  const std::vector<std::string> before = Entries(directory.PathOf(""));

  for (const std::string& target : {existing, link, directory.PathOf("new.png")}) {
    // Right moves from the 22nd to the 23rd, so the output shows the date chosen in the dialog and
    // not merely the one it opened on.
    const CommandRun onClose = RunWithSmallFiles({"calendar", "--events", "key Right; key Enter", "--snapshot", target});
    EXPECT_EQ(onClose.status, 2) << target << "\n" << Describe(onClose);
    EXPECT_EQ(onClose.out, "2026-12-23\n") << target;
    EXPECT_TRUE(onClose.err.starts_with("veldrin: cannot write snapshot '" + target + "': ")) << onClose.err;
    EXPECT_EQ(Lines(onClose.err).size(), 1u) << onClose.err;

    // Here the snapshot fails in the middle of the script. The following Enter must still be
    // played and the full report printed, with the failure showing in the status and on standard
    // error.
    const CommandRun step = RunWithSmallFiles({"calendar", "--events", "snapshot " + target + "; key Enter", "--report"});
    EXPECT_EQ(step.status, 2) << target << "\n" << Describe(step);
    EXPECT_EQ(step.out, "result=739972\ndate=2026-12-22\nhandover=Dec 22, 2026\n") << target;
    // A step that fails while running is reported by its script line, in other words than the
    // refusal before the dialog opens.
    EXPECT_TRUE(step.err.starts_with("veldrin: script line 1: snapshot '" + target + "': ")) << step.err;
  }
  EXPECT_EQ(veldrin_test::ReadWholeFile(existing), "the old contents");
  EXPECT_EQ(veldrin_test::ReadWholeFile(real), "behind a link");
  EXPECT_TRUE(fs::is_symlink(link));
  // new.png did not exist at the start, so this also shows that a failed write leaves no partial
  // file under that name.
  EXPECT_EQ(Entries(directory.PathOf("")), before);
}

TEST(Snapshot, ADirectoryThatRefusesNewFilesAtWriteTimeCostsNoDate) {
  // Even root cannot make a file in /proc, though it may write to the directory.
  if (::geteuid() != 0) GTEST_SKIP() << "the locked directory above covers this for other users";
  // Root passes the permission check on /proc, so the failure comes when the file is made, after
  // the date was chosen.
  const CommandRun run = RunCommand({"calendar", "--events", "key Enter", "--snapshot", "/proc/veldrin-never.png"});
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_EQ(run.out, "2026-12-22\n");
  EXPECT_TRUE(run.err.starts_with("veldrin: cannot write snapshot '/proc/veldrin-never.png': ")) << run.err;
  EXPECT_FALSE(fs::exists("/proc/veldrin-never.png"));
}

}  // namespace
}  // namespace veldrin_host_test
