// child.cpp: a command run through the shell with its output read through
// pipes. The command leads a process group of its own so that ending it
// reaches every program it started; the group is signalled and the shell
// reaped here and nowhere else.
#include "files/child.h"
#include "terminal/tty.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wej {

constexpr int GRACEINT = 200;   // ms a command has to end after SIGINT
constexpr int GRACETERM = 500;  // ms after SIGTERM, before SIGKILL
constexpr int POLLMS = 100;     // longest wait before the stop flag is looked at again

static void
closefd(int *fd)
{
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}

// In the new process: the pipes become its output, /dev/null its input,
// and the shell runs the command. Only calls that are safe after fork.
[[noreturn]] static void
runchild(const char *cmd, int out, int err)
{
    ::setpgid(0, 0);
    int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0 && in != 0) {
        ::dup2(in, 0);
        ::close(in);
    }
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execl("/bin/sh", "sh", "-c", cmd, static_cast<char *>(nullptr));
    ::_exit(127);
}

int
childStart(Child *c, const char *cmd)
{
    int o[2], e[2];
    c->pid = c->group = -1;
    c->out = c->err = -1;
    c->status = 0;
    if (::pipe2(o, O_CLOEXEC) != 0)
        return -1;
    if (::pipe2(e, O_CLOEXEC) != 0) {
        ::close(o[0]);
        ::close(o[1]);
        return -1;
    }
    termflush();  // what was drawn comes before anything the command writes
    pid_t pid = ::fork();
    if (pid == 0)
        runchild(cmd, o[1], e[1]);
    ::close(o[1]);
    ::close(e[1]);
    if (pid < 0) {
        ::close(o[0]);
        ::close(e[0]);
        return -2;
    }
    ::setpgid(pid, pid);  // also here, so the group exists before any signal
    c->pid = c->group = pid;
    c->out = o[0];
    c->err = e[0];
    return 1;
}

// ---------------------------------------------------------------- reading

// The last non-empty line of a stream, built as its bytes arrive.
struct LastLine {
    char *last;          // the caller's CHILDLAST + 1 bytes: the last whole line
    char cur[CHILDLAST + 1];
    int n;               // bytes in cur
};

static void
lastbytes(LastLine *l, const char *p, long n)
{
    for (long i = 0; i < n; i++) {
        unsigned char b = static_cast<unsigned char>(p[i]);
        if (b == '\n' || b == '\r') {
            if (l->n > 0) {
                std::memcpy(l->last, l->cur, static_cast<size_t>(l->n));
                l->last[l->n] = 0;
            }
            l->n = 0;
        } else if (l->n < CHILDLAST) {
            l->cur[l->n++] = b < 32 || b == 127 ? '?' : static_cast<char>(b);
        }
    }
}

// One read from fd: 1 bytes handed on, 0 end of output (fd closed), -1
// take refused them.
static int
readone(int *fd, LastLine *l, int (*take)(const char *, long))
{
    char buf[65536];
    ssize_t n = ::read(*fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return 1;
    if (n <= 0) {
        closefd(fd);
        return 0;
    }
    if (take != nullptr)
        return take(buf, n) ? 1 : -1;
    lastbytes(l, buf, n);
    return 1;
}

int
childRead(Child *c, int (*take)(const char *p, long n), char *last,
          volatile std::sig_atomic_t *stop)
{
    LastLine out = {last, {0}, 0};
    LastLine err = {last, {0}, 0};
    last[0] = 0;
    while (c->out >= 0 || c->err >= 0) {
        if (stop != nullptr && *stop)
            return 0;
        struct pollfd fds[2] = {{c->out, POLLIN, 0}, {c->err, POLLIN, 0}};
        int r = ::poll(fds, 2, POLLMS);
        if (r <= 0)
            continue;  // a timeout or a signal: look at the stop flag again
        if (fds[0].revents != 0 && readone(&c->out, &out, take) < 0)
            return -1;
        if (fds[1].revents != 0)
            readone(&c->err, &err, nullptr);
    }
    lastbytes(&out, "\n", 1);
    lastbytes(&err, "\n", 1);
    return 1;
}

// ---------------------------------------------------------------- ending

// Reap the shell if it has ended.
static void
reap(Child *c, int options)
{
    if (c->pid < 0)
        return;
    int st = 0;
    pid_t r;
    do
        r = ::waitpid(c->pid, &st, options);
    while (r < 0 && errno == EINTR);
    if (r == c->pid || (r < 0 && errno == ECHILD)) {
        c->status = r == c->pid ? st : 0;
        c->pid = -1;
    }
}

// 1 when nothing of the command's group is left, waiting up to ms for it.
static int
groupgone(Child *c, int ms)
{
    for (int waited = 0;; waited += 10) {
        reap(c, WNOHANG);
        if (c->pid < 0 && ::kill(-c->group, 0) < 0 && errno == ESRCH)
            return 1;
        if (waited >= ms)
            return 0;
        ::usleep(10000);
    }
}

void
childStop(Child *c)
{
    if (c->group <= 0)
        return;
    closefd(&c->out);
    closefd(&c->err);
    static const int steps[][2] = {{SIGINT, GRACEINT}, {SIGTERM, GRACETERM}, {SIGKILL, 0}};
    for (const auto &s : steps) {
        ::kill(-c->group, s[0]);
        if (groupgone(c, s[1]))
            return;
    }
    reap(c, 0);
}

int
childWait(Child *c)
{
    closefd(&c->out);
    closefd(&c->err);
    reap(c, 0);
    if (c->group <= 0)
        return -1;
    c->group = -1;
    if (WIFEXITED(c->status))
        return WEXITSTATUS(c->status);
    if (WIFSIGNALED(c->status))
        return 128 + WTERMSIG(c->status);
    return 0;
}

}  // namespace wej
