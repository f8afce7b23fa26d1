// child.h: one command run through the shell whose output the editor reads
// (the command pipe, the print filter). The command runs in a process group
// of its own with standard input from /dev/null, so it never reads the
// editor's keys; its standard output and standard error come back through
// pipes. Only this module forks such commands, signals and reaps them.
#pragma once
#include <csignal>
#include <cstddef>
#include <sys/types.h>

namespace wej {

struct Child {
    pid_t pid;   // the shell, leader of the command's process group; -1 none
    pid_t group; // the command's process group (the shell's pid)
    int out;     // read end of its standard output, -1 when closed
    int err;     // read end of its standard error, -1 when closed
    int status;  // the shell's wait status once reaped (pid is then -1)
};

constexpr int CHILDLAST = 160;  // bytes kept of the last line of error output

// Start "sh -c cmd". 1 started; -1 no pipe; -2 no process.
int childStart(Child *c, const char *cmd);

// Read until the command closes its output. Standard output goes to take
// (1 keep going, 0 stop: no room for it); the last non-empty line of
// standard error, and of standard output when take is null, goes to last
// (CHILDLAST + 1 bytes, control bytes shown as "?"). When *stop becomes
// nonzero (a signal handler sets it) reading ends. 1 all read; 0 stopped
// by *stop; -1 stopped by take.
int childRead(Child *c, int (*take)(const char *p, long n), char *last,
              volatile std::sig_atomic_t *stop);

// End the command's whole process group: SIGINT, then SIGTERM after a short
// grace, then SIGKILL; each only while something of it still runs.
void childStop(Child *c);

// Close the pipes and reap the shell. Its exit status 0..255, 128 + the
// signal that ended it, or -1 when there was none to reap.
int childWait(Child *c);

}  // namespace wej
