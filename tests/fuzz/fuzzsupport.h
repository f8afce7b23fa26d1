// fuzzsupport.h: what the fuzz targets share. Code that reads files gets
// its input written to a scratch directory of the process (removed at
// exit); code that may wait for "Press return: " gets a keyboard that
// always has a Return ready, and code that must never read the keyboard
// one that never has a byte. Every target runs with the hooks the editor
// installs at start-up.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/startup.h"

namespace fuzzsupport {

// The upward calls the editor installs at start-up (the conversion of raw
// blocks on first touch, among others), in place before the first input.
inline const int hooksinstalled = (wej::installhooks(), 1);

// The scratch directory, made on first use: in /dev/shm when there is one,
// so writing an input per run costs no disk work. Kept in a plain array,
// which outlives the exit handler that removes the directory.
inline const char *
scratchdir()
{
    static char dir[64];
    if (dir[0])
        return dir;
    std::snprintf(dir, sizeof dir, "%s/wej-fuzz-XXXXXX",
                  ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    if (::mkdtemp(dir) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    std::atexit([] {
        std::string cmd = std::string("rm -rf '") + scratchdir() + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "cannot remove %s\n", scratchdir());
    });
    return dir;
}

// The path of name in the scratch directory.
inline std::string
scratchpath(const char *name)
{
    return std::string(scratchdir()) + "/" + name;
}

// Write size bytes as the file name in the scratch directory; its path.
inline std::string
scratchfile(const char *name, const uint8_t *data, size_t size)
{
    std::string path = scratchpath(name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size))) {
        std::perror(path.c_str());
        std::abort();
    }
    ::close(fd);
    return path;
}

// The whole contents of the file at path.
inline std::string
slurp(const std::string &path)
{
    std::string s;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

// Descriptor 0 becomes a pipe that a thread keeps supplied with carriage
// returns, so every wait for Return ends at once. A wait first discards
// everything already waiting, so the pipe is kept small and fed a few
// bytes at a time: each wait then costs a few small reads. Once per process.
inline void
returnkeyboard()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::abort();
    }
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    std::thread([fd = fds[1]] {
        static const char returns[16] = {'\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r',
                                         '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r'};
        while (::write(fd, returns, sizeof returns) > 0) {
        }
    }).detach();
}

// Descriptor 0 becomes a pipe nobody writes to, so nothing is ever
// waiting there and a read would wait for ever. Once per process.
inline void
silentkeyboard()
{
    static int fds[2] = {-1, -1};
    if (fds[0] >= 0)
        return;
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::abort();
    }
    ::dup2(fds[0], 0);
}

// The input ends with an unchecked failure: print what failed and abort,
// so the fuzzer keeps the input and the replay fails.
#define FUZZ_CHECK(cond)                                                        \
    do {                                                                        \
        if (!(cond)) {                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                         #cond);                                                \
            std::abort();                                                       \
        }                                                                       \
    } while (0)

}  // namespace fuzzsupport
