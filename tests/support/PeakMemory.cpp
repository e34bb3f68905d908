// peak-memory PROGRAM [ARGUMENT...]: runs the program and prints the most
// memory it held at once (its peak resident size, in KiB) on standard
// output. A process keeps the peak of the one it was forked from, so the
// program is started from this small one rather than from a test of
// hundreds of megabytes. SIGTERM ends the program and still prints.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {
volatile sig_atomic_t child = 0;
void End(int) {
  if (child > 0) ::kill(child, SIGKILL);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const pid_t pid = ::fork();
  if (pid < 0) return 71;
  if (pid == 0) {
    ::execv(argv[1], argv + 1);
    ::_exit(127);
  }
  child = pid;
  struct sigaction action {};
  action.sa_handler = End;
  ::sigaction(SIGTERM, &action, nullptr);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  std::printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
