// The built command with standard output that cannot take the date and
// standard input that cannot give the script.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "command_runner.h"

namespace veldrin_host_test {
namespace {

// The endings are the system's texts for ENOSPC, which /dev/full gives on each write, and EBADF,
// which a closed descriptor gives.
const std::string kFull = "veldrin: cannot write to standard output: No space left on device\n";
const std::string kClosed = "veldrin: cannot write to standard output: Bad file descriptor\n";

TEST(StandardOutput, WhatCannotBeWrittenIsOneLineAndStatusTwo) {
  // The redirections are shell text: "> /dev/full" for a full device, ">&-" for a closed
  // descriptor.
  struct Case {
    std::vector<std::string> arguments;
    std::string redirections;
    std::string err;
  };
  // The rows cover the date, the report, dump output, help and version. Two kinds of row end with
  // Esc: --report and dump have something to write even when no date is chosen, so the failed
  // write gives status 2 where a plain Esc gives 1.
  const std::vector<Case> cases{
      {{"calendar", "--events", "key Enter"}, "> /dev/full", kFull},
      {{"calendar", "--events", "key Enter"}, ">&-", kClosed},
      {{"calendar1", "--events", "key Enter", "--format", "%A"}, "> /dev/full", kFull},
      {{"calendar", "--events", "key Enter", "--report"}, "> /dev/full", kFull},
      {{"calendar", "--events", "key Esc", "--report"}, ">&-", kClosed},
      {{"calendar", "--events", "dump; key Esc"}, "> /dev/full", kFull},
      {{"calendar", "--events", "dump; key Enter"}, ">&-", kClosed},
      {{"--help"}, "> /dev/full", kFull},
      {{"--help"}, ">&-", kClosed},
      {{"--version"}, "> /dev/full", kFull},
      {{"calendar", "--version"}, ">&-", kClosed},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommandRedirected(c.arguments, c.redirections);
    EXPECT_EQ(run.status, 2) << c.arguments.back() << " " << c.redirections << "\n" << Describe(run);
    EXPECT_EQ(run.err, c.err) << c.arguments.back() << " " << c.redirections;
  }
}

// The command's standard output on a pipe whose reader is gone before it
// starts, and SIGPIPE at its default, as a shell leaves it.
CommandRun RunIntoAClosedPipe(const std::vector<std::string>& arguments) {
  // The read end is closed before the command starts, so its first write already meets a broken
  // pipe. The write end moves to descriptor 9, a number the shell's redirections can name, and
  // dup2 leaves it open across exec.
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  ::dup2(ends[1], 9);
  ::close(ends[1]);
  // An ignored SIGPIPE would be inherited from the test's parent, so env puts the default back,
  // under which an unprepared writer is killed without a message. The spare descriptor 9 is closed
  // once standard output refers to the pipe.
  std::vector<std::string> argv{"/bin/sh", "-c", "exec env --default-signal=PIPE \"$0\" \"$@\" >&9 9>&-",
                                VELDRIN_COMMAND_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const CommandRun run = RunProgram(argv);
  ::close(9);
  return run;
}

TEST(StandardOutput, AClosedPipeIsOneLineAndStatusTwo) {
  // The text for EPIPE. Seeing it at all means the command outlived the write, which the default
  // SIGPIPE would not allow.
  const std::string broken = "veldrin: cannot write to standard output: Broken pipe\n";
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"calendar", "--events", "key Enter"},
           {"calendar", "--events", "dump; key Esc"},
           {"calendar1", "--events", "key Enter", "--report"},
           {"--help"}}) {
    const CommandRun run = RunIntoAClosedPipe(arguments);
    EXPECT_EQ(run.status, 2) << arguments.back() << "\n" << Describe(run);
    EXPECT_EQ(run.err, broken) << arguments.back();
  }
}

// Standard error as a socket that keeps each write a message of its own.
std::vector<std::string> ErrorWrites(const std::vector<std::string>& arguments, const std::string& redirections,
                                     const Environment& environment) {
  int ends[2];
  // SOCK_SEQPACKET keeps message boundaries, so two writes arrive as two messages; a pipe would
  // run them together.
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  ::dup2(ends[1], 9);
  ::close(ends[1]);
  // Redirections work from left to right: standard error goes to the socket first, then the row's
  // own redirection is applied to standard output.
  std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&9 9>&- " + redirections, VELDRIN_COMMAND_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  RunProgram(argv, {}, environment);
  ::close(9);
  std::vector<std::string> writes;
  char buffer[65536];
  // Each recv takes one message. By now the command has run, so what it wrote is already queued,
  // and MSG_DONTWAIT ends the loop on an empty queue instead of waiting for more.
  for (ssize_t got; (got = ::recv(ends[0], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) writes.emplace_back(buffer, got);
  ::close(ends[0]);
  return writes;
}

TEST(StandardError, EachMessageIsOneWriteOfOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string redirections;
    Environment environment;
    std::string line;
  };
  const std::vector<Case> cases{
      {{"calendar", "--no-such-option"}, "", {}, "veldrin: unknown option '--no-such-option' (see veldrin --help)\n"},
      {{"calendar", "--events", "key Enter"}, "> /dev/full", {},
       "veldrin: cannot write to standard output: No space left on device\n"},
      {{"calendar", "--events", "snapshot /nonexistent/x.png"}, "", {},
       "veldrin: cannot write the snapshot of script line 1 '/nonexistent/x.png': '/nonexistent' does not exist\n"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> writes = ErrorWrites(c.arguments, c.redirections, c.environment);
    // Comparing with a list of one checks the text and the number of writes together: the same
    // line sent in two pieces would fail.
    EXPECT_EQ(writes, std::vector<std::string>{c.line}) << c.arguments.back();
  }
  // A display name that would forge a line of our own, in whatever message names it.
  const std::vector<std::string> writes = ErrorWrites({"calendar"}, "", {{"DISPLAY", ":239\nveldrin: forged"}});
  // Must hold before writes[0] is used below.
  ASSERT_EQ(writes.size(), 1u);
  // The first newline is also the last character, so the message is exactly one line.
  EXPECT_EQ(writes[0].find('\n'), writes[0].size() - 1) << writes[0];
  EXPECT_NE(writes[0].find(":239\\x0Aveldrin: forged"), std::string::npos) << writes[0];
}

// The counterpart of the Esc rows above: without --report or dump, Esc writes nothing, so the full
// device is never noticed and the status stays 1.
TEST(StandardOutput, NothingToWriteIsNoFailure) {
  const CommandRun run = RunCommandRedirected({"calendar", "--events", "key Esc"}, "> /dev/full");
  EXPECT_EQ(run.status, 1) << Describe(run);
  EXPECT_EQ(run.err, "");
}

// A new file gets the lowest free descriptor, which is 1 when standard output is closed. The date
// could then land in the picture and the write would seem to succeed. The test wants the error
// reported and the PNG signature in place.
TEST(StandardOutput, AClosedOutputLosesTheDateButNotTheSnapshot) {
  // The snapshot's file is opened while descriptor 1 is closed.
  const std::string snapshot = std::string(VELDRIN_BINARY_DIR) + "/closed-stdout-snapshot.png";
  const CommandRun run = RunCommandRedirected({"calendar", "--events", "key Enter", "--snapshot", snapshot}, ">&-");
  EXPECT_EQ(run.status, 2) << Describe(run);
  EXPECT_EQ(run.err, kClosed);
  std::FILE* file = std::fopen(snapshot.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  std::remove(snapshot.c_str());
  // The length is given because the array has no terminating NUL.
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1A\n");
}

TEST(StandardInput, AScriptThatCannotBeReadIsRefused) {
  // "< /" gives a directory, which opens but cannot be read; "<&-" leaves no descriptor at all.
  // Both must give the same line, and neither may pass for an empty script.
  for (const char* redirections : {"< /", "<&-"}) {
    const CommandRun run = RunCommandRedirected({"calendar", "--events", "-"}, redirections);
    EXPECT_EQ(run.status, 2) << redirections << "\n" << Describe(run);
    EXPECT_EQ(run.err, "veldrin: cannot read the script from standard input\n") << redirections;
    EXPECT_EQ(run.out, "") << redirections;
  }
  // Only --events - reads standard input: without it, a closed one does not matter.
  const CommandRun run = RunCommandRedirected({"calendar", "--events", "key Enter"}, "<&-");
  EXPECT_EQ(run.status, 0) << Describe(run);
  EXPECT_EQ(run.out, "2026-12-22\n");
}

}  // namespace
}  // namespace veldrin_host_test
