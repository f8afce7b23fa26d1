// screenkeys.cpp: bytes the real editor writes to the terminal for single
// keys, through the pseudo-terminal harness: opening the menus (four
// escapes) and closing them again, and one character typed in the middle
// of a line, on the three kinds of terminal (insert and delete line,
// scroll region only, neither). The full redraw of the same window is
// printed beside them as the yardstick (the ratio is key bytes / redraw).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "harness.h"

namespace {

struct Kind {
    const char *name, *term, *termcap;
};
const Kind kinds[] = {
    {"insert/delete line", "vt100internal", nullptr},
    {"scroll region only", "scrollreg",
     "scrollreg|region only:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:cd=\\E[J:"
     "cs=\\E[%i%d;%dr:sf=^J:sr=\\EM:so=\\E[7m:se=\\E[m:me=\\E[m:md=\\E[1m:"},
    {"neither", "bare", "bare|no line operations:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:so=\\E[7m:se=\\E[m:"},
};

std::string
text()
{
    std::string s;
    for (int i = 1; i <= 60; i++)
        s += "line " + std::to_string(i) + " of the text window, with some words after it\n";
    return s;
}

// Bytes written from sending keys until the condition holds and output stops.
long
bytesFor(e2e::Term &t, const std::string &keys, const std::function<bool()> &done)
{
    t.settle(200);
    t.resetByteCount();
    t.send(keys);
    if (!t.waitFor(done, "the key's effect"))
        std::exit(1);
    t.settle(300);
    return t.bytesWritten();
}

}  // namespace

int
main()
{
    std::printf("bytes written to an 80x24 terminal by the editor for one key\n\n");
    std::printf("%-20s %8s %8s %8s %8s %8s %8s\n", "terminal", "redraw", "menu", "ratio", "close",
                "ratio", "typed");
    for (const Kind &k : kinds) {
        e2e::Options o;
        o.term = k.term;
        if (k.termcap)
            o.env.push_back({"TERMCAP", k.termcap});
        o.setup = "bac=0\n";
        o.files = {{"t.txt", text()}};
        o.args = {"t.txt"};
        e2e::Term t(o);
        if (!t.waitRow(1, "line 1 of the text window, with some words after it"))
            return 1;
        long redraw = bytesFor(t, "\x0fW", [&] { return t.row(0).find(" Line ") != std::string::npos; });
        long open = bytesFor(t, "\x1b\x1b\x1b\x1b", [&] { return t.row(2).find("File  Keys") != std::string::npos; });
        long close = bytesFor(t, "  ", [&] { return t.row(2).find("File  Keys") == std::string::npos; });
        t.send("\x1bOB\x1bOB\x1bOC\x1bOC\x1bOC\x1bOC\x1bOC");
        if (!t.waitCursor(3, 5))
            return 1;
        long typed = bytesFor(t, "x", [&] { return t.row(3) == "line x3 of the text window, with some words after it"; });
        std::printf("%-20s %8ld %8ld %8.2f %8ld %8.2f %8ld\n", k.name, redraw, open,
                    static_cast<double>(open) / static_cast<double>(redraw), close,
                    static_cast<double>(close) / static_cast<double>(redraw), typed);
    }
    std::printf("\nredraw: re-read window size (full repaint); menu: four escapes until the bar and\n"
                "the File menu show; close: two blanks back to the text; typed: one character\n"
                "typed at column 6 of the third line (the rest of the line and the status field).\n");
    return 0;
}
