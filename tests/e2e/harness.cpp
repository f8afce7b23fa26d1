// harness.cpp: the pseudo-terminal, the child program and the libvterm screen.
#include "harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

extern "C" {
#include <vterm.h>
}

namespace e2e {

// Each constant is the byte string a terminal sends for that key; the *_APP arrows are the forms
// with ESC O, used once the program has switched the cursor keys to application mode.
const std::string KEY_UP = "\x1b[A", KEY_DOWN = "\x1b[B", KEY_RIGHT = "\x1b[C", KEY_LEFT = "\x1b[D";
const std::string KEY_UP_APP = "\x1bOA", KEY_DOWN_APP = "\x1bOB", KEY_RIGHT_APP = "\x1bOC",
                  KEY_LEFT_APP = "\x1bOD";
const std::string KEY_HOME = "\x1b[1~", KEY_END = "\x1b[4~", KEY_INSERT = "\x1b[2~",
                  KEY_DELETE = "\x1b[3~";
const std::string KEY_PGUP = "\x1b[5~", KEY_PGDN = "\x1b[6~";
const std::string KEY_F1 = "\x1bOP", KEY_F2 = "\x1bOQ", KEY_F3 = "\x1bOR", KEY_F4 = "\x1bOS",
                  KEY_F5 = "\x1b[15~", KEY_F6 = "\x1b[17~";
const std::string KEY_F7 = "\x1b[18~", KEY_F8 = "\x1b[19~", KEY_F9 = "\x1b[20~",
                  KEY_F10 = "\x1b[21~", KEY_F11 = "\x1b[23~", KEY_F12 = "\x1b[24~";
const std::string KEY_ESC = "\x1b", KEY_ENTER = "\r", KEY_TAB = "\t", KEY_BACKSPACE = "\x7f";

std::string
ctrl(char c)
{
    // Masking to the low five bits gives the control byte for either case of a letter: 'c' (0x63)
    // and 'C' (0x43) both become 0x03.
    return std::string(1, static_cast<char>(c & 0x1f));
}

std::string
mouseClick(int row, int col)
{
    // X10 mouse report for a button-1 press: button byte 32, then column and row, each zero-based
    // here and offset by 33; row 0, col 4 gives '!' for the row and '%' (37) for the column.
    return std::string("\x1b[M") + static_cast<char>(32) + static_cast<char>(col + 33)
           + static_cast<char>(row + 33);
}

std::string
mouseSgr(int row, int col, int button, bool release)
{
    // SGR mouse report with one-based coordinates, ending in 'M' for press and 'm' for release:
    // row 2, col 9, button 0 pressed gives "\x1b[<0;10;3M".
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1)
           + (release ? "m" : "M");
}

std::string
rtrim(const std::string &s)
{
    // Only spaces are trimmed, not tabs; an empty or all-space string gives an empty string.
    size_t n = s.find_last_not_of(' ');
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// What the terminal answers (device reports) goes back to the program.
static void
answer(const char *s, size_t len, void *user)
{
    // user points at the Term's master member itself, so once hangup sets it to -1 the terminal's
    // replies are dropped.
    int fd = *static_cast<int *>(user);
    if (fd >= 0) {
        ssize_t r = ::write(fd, s, len);
        (void)r;
    }
}

// The harness cannot go on without its directory or terminal.
[[noreturn]] static void
fatal(const char *what)
{
    std::fprintf(stderr, "e2e harness: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

static std::string
maketemp()
{
    // mkdtemp fills in the trailing XXXXXX in place, which is why the string's own buffer is
    // passed.
    std::string t = (std::filesystem::temp_directory_path() / "wej-e2e-XXXXXX").string();
    if (::mkdtemp(t.data()) == nullptr)
        fatal("mkdtemp");
    return t;
}

// The child's environment: a small clean one, plus the sanitizers' options.
static std::vector<std::string>
childEnv(const Options &o, const std::string &home)
{
    // The child gets no other variables from the harness's environment except the three sanitizer
    // options below.
    std::vector<std::string> env = {"HOME=" + home, "TERM=" + o.term, "LANG=C",
                                    "PATH=/usr/local/bin:/usr/bin:/bin"};
    for (const char *keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *v = std::getenv(keep))
            env.push_back(std::string(keep) + "=" + v);
    // An option entry replaces any earlier entry of the same name, fixed ones included:
    // {"TERM","vt100"} erases the TERM=... entry and appends TERM=vt100.
    for (const auto &kv : o.env) {
        std::string name = kv.first + "=";
        std::erase_if(env, [&](const std::string &e) { return e.rfind(name, 0) == 0; });
        env.push_back(name + kv.second);
    }
    return env;
}

// The temporary root holds work, the child's working directory and the base of relative paths, and
// home, its HOME; both must exist before any file is written.
Term::Term(Options o)
    : tmproot(maketemp()), dir(tmproot + "/work"), home(tmproot + "/home"), nrows(o.rows),
      ncols(o.cols)
{
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory(home);
    // A setup that names no key set runs with the editor's own keys alone
    // (key set 0), which the tests of most features are written with.
    if (!o.setup.empty())
        writeFile(home + "/.wejrc", (o.setup.find("sel=") == std::string::npos ? "sel=0\n" : "") + o.setup);
    // Paths go through path(), so relative names land in the work directory before the program
    // starts.
    for (const auto &f : o.files)
        writeFile(f.first, f.second);

    std::string program = o.program.empty() ? WEJ_BINARY : o.program;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    std::vector<std::string> env = childEnv(o, home);
    // cargv and cenv point into the argv and env strings, which must stay alive until execve; all
    // are built before fork.
    std::vector<char *> cargv, cenv;
    for (auto &a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto &e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    // Resolved before fork so the child only has to open it.
    std::string out = o.stdoutFile.empty() ? std::string() : path(o.stdoutFile);

    // The size passed to openpty is what the program reads as its terminal size from the start.
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(o.rows);
    ws.ws_col = static_cast<unsigned short>(o.cols);
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) < 0)
        fatal("openpty");
    // initial keeps the terminal modes as opened, before the program changes any, for comparison
    // with modes().
    tcgetattr(master, &initial);
    child = fork();
    // In the child, login_tty makes the slave its controlling terminal and stdin, stdout and
    // stderr; only stdout may then be moved to the file. A failed chdir or execve ends the child
    // with status 127.
    if (child == 0) {
        ::close(master);
        login_tty(slave);
        if (!out.empty()) {
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::close(fd);
        }
        if (::chdir(dir.c_str()) == 0)
            ::execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    ::close(slave);
    // Nonblocking, so pump's read loop ends on EAGAIN instead of waiting for more output.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // libvterm always decodes UTF-8 here; when the program runs without UTF-8, feed re-encodes
    // each byte before it reaches libvterm.
    vt = vterm_new(o.rows, o.cols);
    latin1 = !o.utf8;
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, answer, &master);
    vs = vterm_obtain_screen(vt);
    vterm_screen_reset(vs, 1);
}

Term::~Term()
{
    // The child is killed and reaped only if reap has not already recorded its end; errors while
    // removing the temporary tree are ignored.
    if (!done && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    if (master >= 0)
        ::close(master);
    if (vt != nullptr)
        vterm_free(vt);
    std::error_code ec;
    std::filesystem::remove_all(tmproot, ec);
}

// Without UTF-8 each byte is one character: bytes 128..255 become the
// code points of the same value, so a cell of byte b reads back as b.
void
Term::feed(const char *buf, size_t n)
{
    // written keeps the raw bytes as the program sent them, before any re-encoding.
    written.append(buf, n);
    if (!latin1) {
        vterm_input_write(vt, buf, n);
        return;
    }
    std::string out;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(buf[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Two-byte UTF-8 form of the byte's own value: 0xE9 becomes 0xC3 0xA9, which libvterm
            // decodes back to code point 0xE9.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    vterm_input_write(vt, out.data(), out.size());
}

bool
Term::pump(int ms)
{
    // Returns false once output can no longer arrive; true when the wait ends with nothing to read
    // or when all available output has been read.
    if (master < 0)
        return false;
    struct pollfd p = {master, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return true;
    char buf[8192];
    // Reads until EAGAIN, so one call takes in everything the program has written so far.
    for (;;) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
            bytes += n;
            feed(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return true;
        return false;  // EIO: every slave descriptor is closed
    }
}

void
Term::send(const std::string &bytes)
{
    // Nonblocking writes may be partial, so the loop resumes at off; it stops without a failure if
    // hangup closes the terminal meanwhile.
    size_t off = 0;
    while (off < bytes.size() && master >= 0) {
        ssize_t n = ::write(master, bytes.data() + off, bytes.size() - off);
        if (n > 0) {
            off += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            ADD_FAILURE() << "write to the terminal failed: " << std::strerror(errno);
            return;
        } else {
            // Reading its output lets a program blocked on writing get back to reading this input.
            pump(10);  // the program is busy: keep its output flowing
        }
    }
}

void
Term::resize(int rows, int cols)
{
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    nrows = rows;
    ncols = cols;
    // libvterm is resized before the terminal, so the screen has the new size before the program
    // reacts to the change.
    vterm_set_size(vt, rows, cols);
    ioctl(master, TIOCSWINSZ, &ws);
}

void
Term::hangup()
{
    // Closing the master ends output for the program's side; afterwards pump returns false and
    // answer writes nothing.
    if (master >= 0)
        ::close(master);
    master = -1;
}

void
Term::signal(int sig)
{
    if (child > 0 && !done)
        ::kill(child, sig);
}

bool
Term::reap(int options)
{
    // WNOHANG is always added, so this never blocks; options may add WUNTRACED to see a stop.
    if (done || child <= 0)
        return false;
    int st = 0;
    pid_t r = ::waitpid(child, &st, WNOHANG | options);
    if (r != child)
        return false;
    // A stop sets stopped but not done, so the program can still be signalled and reaped later.
    if (WIFSTOPPED(st)) {
        stopped = true;
        return true;
    }
    status = st;
    done = true;
    return true;
}

::testing::AssertionResult
Term::waitFor(const std::function<bool()> &cond, const std::string &what, int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // A condition met by part of a burst of output must still hold once
        // the rest of what the program has written is read.
        if (cond() && (!drainNow() || cond()))
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= end)
            break;
        // Output has ended or the terminal is gone: the program may have exited, and its final
        // screen may already meet the condition.
        if (!pump(20) || master < 0) {
            reap(0);
            if (done && cond())
                return ::testing::AssertionSuccess();
            if (master < 0 || done)
                ::usleep(10000);  // nothing more to read; only the program's state can change
        }
    }
    // The failure message carries the whole screen so a timeout shows what was there instead.
    return ::testing::AssertionFailure() << "timed out waiting for " << what << "\n" << screen();
}

::testing::AssertionResult
Term::waitText(const std::string &text, int ms)
{
    return waitFor(
        [&] {
            // Matches text anywhere within a single row as row() renders it, so code points above
            // 255 appear as '?'.
            for (const std::string &r : rows())
                if (r.find(text) != std::string::npos)
                    return true;
            return false;
        },
        "text \"" + text + "\"", ms);
}

::testing::AssertionResult
Term::waitRow(int r, const std::string &text, int ms)
{
    // row() is trimmed, so trailing spaces in the expected text are trimmed too and cannot cause a
    // mismatch.
    return waitFor([&] { return row(r) == rtrim(text); },
                   "row " + std::to_string(r) + " to be \"" + text + "\"", ms);
}

::testing::AssertionResult
Term::waitCursor(int r, int c, int ms)
{
    return waitFor([&] { return cursor() == Cursor{r, c}; },
                   "cursor at " + std::to_string(r) + "," + std::to_string(c), ms);
}

::testing::AssertionResult
Term::waitExit(int ms)
{
    ::testing::AssertionResult r = waitFor([&] { reap(0); return done; }, "the program to exit", ms);
    // After exit, the remaining output is read with the same time budget so the final screen is
    // complete.
    if (r)
        drainAll(ms);
    return r;
}

bool
Term::drainNow()
{
    long before = bytes;
    // pump(0) reads what is ready; polling again picks up output that arrived during that read.
    // The result tells waitFor whether any byte arrived, so whether to test its condition again.
    while (master >= 0 && pump(0)) {
        struct pollfd p = {master, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            break;
    }
    return bytes != before;
}

// After the program has ended, everything it wrote is read: the terminal
// reports end of output once no process holds it. A process it left
// behind that keeps the terminal open ends the reading after a quiet
// spell instead.
void
Term::drainAll(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (master >= 0 && std::chrono::steady_clock::now() < end) {
        long before = bytes;
        // pump returns false once no process holds the terminal, which means all output has been
        // read.
        if (!pump(500))
            return;
        // A 500 ms wait with no new bytes is the quiet spell that ends the reading.
        if (bytes == before)
            return;
    }
}

::testing::AssertionResult
Term::waitStopped(int ms)
{
    // Cleared first so an earlier stop cannot satisfy this wait.
    stopped = false;
    return waitFor([&] { reap(WUNTRACED); return stopped; }, "the program to stop", ms);
}

void
Term::settle(int ms)
{
    // One quiet window is a pump of ms that brings no bytes; settle returns after the first such
    // window or after 1000 busy rounds.
    auto quiet = [&] {
        long before = bytes;
        pump(ms);
        return bytes == before;
    };
    for (int i = 0; i < 1000 && !quiet(); i++) {
    }
}

unsigned
Term::cell(int r, int c)
{
    VTermScreenCell cl;
    VTermPos pos = {r, c};
    // Outside the screen, or for an empty cell, the result is 0.
    if (!vterm_screen_get_cell(vs, pos, &cl))
        return 0;
    return cl.chars[0];
}

bool
Term::reverse(int r, int c)
{
    VTermScreenCell cl;
    VTermPos pos = {r, c};
    return vterm_screen_get_cell(vs, pos, &cl) && cl.attrs.reverse;
}

bool
Term::bold(int r, int c)
{
    VTermScreenCell cl;
    VTermPos pos = {r, c};
    return vterm_screen_get_cell(vs, pos, &cl) && cl.attrs.bold;
}

std::string
Term::row(int r)
{
    std::string s;
    for (int c = 0; c < ncols; c++) {
        unsigned ch = cell(r, c);
        // Empty cells read as spaces and code points above 255 as '?', so each byte of a non-UTF-8
        // program reads back as itself.
        s += ch == 0 ? ' ' : ch < 256 ? static_cast<char>(ch) : '?';
    }
    return rtrim(s);
}

std::string
Term::u8row(int r)
{
    std::string s;
    for (int c = 0; c < ncols; c++) {
        unsigned cp = cell(r, c);
        // Values above the Unicode range are skipped, so such a cell adds nothing to the string.
        if (cp > 0x10FFFF)
            continue;
        s += cp == 0 ? std::string(" ") : utf8(cp);
    }
    return rtrim(s);
}

std::vector<std::string>
Term::rows()
{
    std::vector<std::string> v;
    for (int r = 0; r < nrows; r++)
        v.push_back(row(r));
    return v;
}

Cursor
Term::cursor()
{
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    // Zero-based, like the row and column arguments of the wait helpers.
    return Cursor{pos.row, pos.col};
}

std::string
Term::screen()
{
    std::ostringstream o;
    Cursor c = cursor();
    o << "screen " << nrows << "x" << ncols << ", cursor " << c.row << "," << c.col
      << (done ? ", program ended" : "") << ":\n";
    for (int r = 0; r < nrows; r++) {
        char num[8];
        // Each row is prefixed with its two-digit number and '|', so spaces at both ends of a row
        // stay visible.
        std::snprintf(num, sizeof num, "%2d|", r);
        o << num << row(r) << "\n";
    }
    return o.str();
}

struct termios
Term::modes()
{
    struct termios t;
    // After hangup the result is all zeros; otherwise it holds the modes the program has set, for
    // comparison with initial.
    std::memset(&t, 0, sizeof t);
    if (master >= 0)
        tcgetattr(master, &t);
    return t;
}

int
Term::exitStatus() const
{
    // -1 while the program runs, and also when a signal ended it.
    if (!done || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string
Term::path(const std::string &p) const
{
    // Absolute paths are used as given; "a/b" becomes dir + "/a/b".
    return !p.empty() && p[0] == '/' ? p : dir + "/" + p;
}

void
Term::writeFile(const std::string &p, const std::string &contents) const
{
    // Binary mode writes the bytes unchanged, and any existing file is truncated.
    std::ofstream f(path(p), std::ios::binary);
    f << contents;
}

std::string
Term::readFile(const std::string &p) const
{
    std::ifstream f(path(p), std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

bool
Term::fileExists(const std::string &p) const
{
    return std::filesystem::exists(path(p));
}

std::string
utf8(unsigned cp)
{
    std::string s;
    // 0xE9 gives C3 A9; 0x20AC gives E2 82 AC.
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string
times(const std::string &keys, int n)
{
    std::string s;
    // n of zero or less gives an empty string.
    for (int i = 0; i < n; i++)
        s += keys;
    return s;
}

Options
untitled(const std::string &setup)
{
    Options o;
    // "act=0" comes first, so a line in the caller's setup is read after it.
    o.setup = "act=0\n" + setup;
    return o;
}

Options
withFiles(const std::vector<std::pair<std::string, std::string>> &files, const std::vector<std::string> &args,
          const std::string &setup)
{
    Options o;
    o.setup = setup;
    o.files = files;
    o.args = args;
    return o;
}

::testing::AssertionResult
statusStarts(Term &t, const std::string &text)
{
    // Row 0 holds the status line; the text must begin at its first column.
    return t.waitFor([&] { return t.row(0).rfind(text, 0) == 0; },
                     "the status line to start with \"" + text + "\"");
}

::testing::AssertionResult
statusFile(Term &t, int n, const std::string &tail)
{
    std::string head = "File " + std::to_string(n) + ": ";
    // Needs "File n: " at the very start and tail followed by " [" anywhere after it in the row.
    return t.waitFor([&] { return t.row(0).rfind(head, 0) == 0 && t.row(0).find(tail + " [") != std::string::npos; },
                     "the status line to name " + head + "..." + tail);
}

static ::testing::AssertionResult
rowsFromOne(Term &t, const std::vector<std::string> &rows, bool rest)
{
    auto same = [&] {
        // Screen row r is compared with rows[r - 1]; rows beyond the list must be empty. For rows
        // {"a","b"}, rest false checks rows 1 and 2 only, while rest true on a 24-row screen also
        // requires rows 3 to 23 to be empty.
        int last = rest ? t.height() : static_cast<int>(rows.size()) + 1;
        for (int r = 1; r < last; r++) {
            size_t i = static_cast<size_t>(r - 1);
            if (t.row(r) != (i < rows.size() ? rows[i] : std::string()))
                return false;
        }
        return true;
    };
    // The expected rows, one per line, make up the description shown in the timeout message.
    std::string want = rest ? "text rows" : "rows";
    for (const std::string &r : rows)
        want += "\n  " + r;
    return t.waitFor(same, want);
}

::testing::AssertionResult
showsText(Term &t, const std::vector<std::string> &rows)
{
    return rowsFromOne(t, rows, true);
}

::testing::AssertionResult
showsRows(Term &t, const std::vector<std::string> &rows)
{
    return rowsFromOne(t, rows, false);
}

}  // namespace e2e
