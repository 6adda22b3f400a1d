#pragma once
// Runs a function in a child process of its own and gives back the text it
// returned: for what a process settles once, such as the language it reads
// from its environment. Only for tests whose process has one thread.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace cwrun {

template <class Function>
std::optional<std::string> OutputOfChild(Function&& function) {
  int ends[2];
  if (pipe(ends) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(ends[0]);
    const std::string out = function();
    for (size_t at = 0; at < out.size();) {
      const ssize_t written = write(ends[1], out.data() + at, out.size() - at);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) _exit(1);
      at += static_cast<size_t>(written);
    }
    _exit(0);  // no exit handlers: they belong to the parent
  }
  close(ends[1]);
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  close(ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace cwrun
