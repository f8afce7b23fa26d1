// manual.cpp: the text manual viewer. The manual is outside input: it is
// read in pieces of at most HELPLINE characters, every text goes to the
// terminal through the display rule (control bytes shown, at most one
// screen row), and topic names are cleaned before they are shown. The
// references &lt; &gt; &amp; and &quot; show as their characters.
#include "tools/manual.h"

#include <cstring>

#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "support/supportfiles.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/filetable.h"

namespace wej {

int helpcount = 0;
char *helpnames[MAXTOPICS];
long helppos[MAXTOPICS];

// ---------------------------------------------------------------- the file

// Cut a piece at its first line feed and its first carriage return.
static void
killLinefeed(char *s)
{
    s[std::strcspn(s, "\n")] = 0;
    s[std::strcspn(s, "\r")] = 0;
}

int
fgetline(char *buf, std::FILE *f)
{
    if (std::fgets(buf, HELPLINE + 1, f) == nullptr) {
        buf[0] = 0;
        return 0;
    }
    killLinefeed(buf);
    return 1;
}

int
isHTML(const char *line)
{
    return line[0] == '<';
}

int
isaheader(char *line)
{
    if (line[0] != '<' || (line[1] != 'a' && line[1] != 'A'))
        return 0;
    if (std::strstr(line, "name=") == nullptr && std::strstr(line, "NAME=") == nullptr)
        return 0;
    char *start = std::strchr(line, '"');
    if (start == nullptr)
        return 0;
    start++;
    if (*start == '"')
        start++;
    char *end = std::strchr(start, '"');
    if (end == nullptr)
        return 0;
    size_t n = static_cast<size_t>(end - start);
    std::memmove(line, start, n);
    line[n] = 0;
    return 1;
}

void
helpfree()
{
    for (int i = 0; i < helpcount; i++) {
        freeup(helpnames[i]);
        helpnames[i] = nullptr;
    }
    helpcount = 0;
}

int
helpindex(std::FILE *f)
{
    helpfree();
    std::rewind(f);
    char buf[HELPLINE + 1];
    while (helpcount < MAXTOPICS) {
        long pos = std::ftell(f);
        if (!fgetline(buf, f))
            break;
        if (!isaheader(buf))
            continue;
        if (!safecore(&helpnames[helpcount], buf)) {
            helpfree();
            return -1;
        }
        helppos[helpcount++] = pos;
    }
    return helpcount;
}

int
helppages(int topics)
{
    int pages = topics / HELPPAGE + (topics % HELPPAGE != 0);
    return pages > 0 ? pages : 1;
}

// ---------------------------------------------------------------- output

static void
clrscrn()
{
    clearscreen();
    home();
}

static void
cr()
{
    etype("\r");
}

// The character references a manual line may hold so that the file stays
// valid HTML; the viewer shows the characters they stand for.
struct Reference {
    const char *name;
    char c;
};
static const Reference references[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'},
};

int
helpreference(const char *p, char *c)
{
    for (const Reference &r : references) {
        size_t n = std::strlen(r.name);
        if (std::strncmp(p, r.name, n) == 0) {
            *c = r.c;
            return static_cast<int>(n);
        }
    }
    return 0;
}

// A text by the display rule, tabs expanded to blanks and references
// shown as their characters, cut to one row.
static void
helpcputs(const char *text)
{
    char out[256];
    int n = 0;
    for (const char *p = text; *p && n < static_cast<int>(sizeof out) - 9; p++) {
        int len;
        if (*p == '\t') {
            do
                out[n++] = ' ';
            while (n % 8 != 0);
        } else if (*p == '&' && (len = helpreference(p, &out[n])) > 0) {
            n++;
            p += len - 1;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = 0;
    ePrint(out);
}

// A topic's name in inverse video on its own line: control bytes become
// "?" (the inverse-video writer sends its text unchanged) and the name is
// cut to one row.
static void
helptitle(const char *name)
{
    char shown[HELPLINE + 1];
    int width = MYmin(COLMAX + 1, HELPLINE);
    int n = 0;
    for (; name[n] && n < width; n++) {
        unsigned char c = static_cast<unsigned char>(name[n]);
        shown[n] = c < 32 || c == 127 ? '?' : static_cast<char>(c);
    }
    shown[n] = 0;
    strinvvideo(shown);
    crlf();
}

// A message naming the manual file, then a wait for Return.
static void
helpfail(const char *what)
{
    static Scratch msg = {nullptr, 0};
    size_t n = std::strlen(what) + std::strlen(WEJHLPDOC) + 1;
    char *m = scratch(msg, n);
    std::snprintf(m, n, "%s%s", what, WEJHLPDOC);
    pressany(m);
}

// ---------------------------------------------------------------- topics

static int
iskey(int c, const char *keys)
{
    return c > 0 && std::strchr(keys, c) != nullptr;
}

// "--MORE--" after a full screen: 1 go on (the screen is cleared and the
// name written again), 0 the topic ends here.
static int
helpmore(const char *name)
{
    helpcputs("--MORE--");
    if (iskey(getupper(), "QXESN\003\032"))
        return 0;
    clrscrn();
    helptitle(name);
    return 1;
}

// Lines of a topic per screen: HELPSCREEN, fewer on a terminal too short
// for the name, those lines and "--MORE--", so the name stays in sight.
static int
helpscreen()
{
    return MYmin(HELPSCREEN, ROWMAX);
}

// One topic from its header to the next header or the end of the file.
// 1 shown; 0 its header could not be found again.
static int
showtopic(std::FILE *f, int t)
{
    char buf[HELPLINE + 1];
    clrscrn();
    if (std::fseek(f, helppos[t], SEEK_SET) != 0 || !fgetline(buf, f) || !isaheader(buf)) {
        helpfail("Bad seek in ");
        return 0;
    }
    helptitle(helpnames[t]);
    int screen = helpscreen();
    int n = 0;
    while (fgetline(buf, f) && !isaheader(buf)) {
        if (isHTML(buf))
            continue;
        helpcputs(buf);
        crlf();
        if (++n < screen)
            continue;
        if (!helpmore(helpnames[t]))
            return 1;
        n = 1;
    }
    for (; n < screen; n++)
        crlf();
    return 1;
}

// Topics from t on, each followed by "END OF SECTION". 1 back to the menu;
// 0 leave the viewer.
static int
showtopics(std::FILE *f, int t)
{
    for (; t < helpcount; t++) {
        if (!showtopic(f, t))
            return 0;
        cr();
        helpcputs("END OF SECTION. Press Q to quit: ");
        if (iskey(getupper(), "QXS\003\032"))
            return 1;
    }
    return 1;
}

// ---------------------------------------------------------------- menu

// The topic menu. Its empty lines go on a terminal too short for all of
// it, so the title stays in sight.
static void
showmenu(int first)
{
    char buf[HELPLINE + 64];
    int shown = MYmin(HELPPAGE, helpcount - first);
    int roomy = ROWMAX + 2 >= shown + 9;
    clrscrn();
    std::snprintf(buf, sizeof buf, "%s %d of %d", "        HELP TOPICS", first / HELPPAGE + 1,
                  helppages(helpcount));
    helpcputs(buf);
    crlf();
    if (roomy) {
        crlf();
        crlf();
    }
    for (int i = 0; i < shown; i++) {
        std::snprintf(buf, sizeof buf, "        %d  -  %s", i + 1, helpnames[first + i]);
        helpcputs(buf);
        crlf();
    }
    static const char *const tail[] = {"", "        N  -  Next Screen", "        P  -  Previous Screen",
                                       "        Q  -  Quit", ""};
    for (const char *s : tail) {
        if (*s || roomy) {
            helpcputs(s);
            crlf();
        }
    }
    helpcputs("Select: ");
}

enum { HELPNEXT, HELPPREV, HELPQUIT };
struct HelpKey {
    int key;
    int action;
};
// The menu's keys, upper case; 128 is a typed NUL byte.
static const HelpKey helpkeys[] = {
    {'N', HELPNEXT}, {' ', HELPNEXT}, {13, HELPNEXT},  {10, HELPNEXT},  {14, HELPNEXT},
    {0, HELPNEXT},   {128, HELPNEXT}, {'P', HELPPREV}, {'B', HELPPREV}, {16, HELPPREV},
    {8, HELPPREV},   {127, HELPPREV}, {'Q', HELPQUIT}, {'X', HELPQUIT}, {3, HELPQUIT},
};

static int
helpaction(int c)
{
    for (const HelpKey &k : helpkeys)
        if (k.key == c)
            return k.action;
    return -1;
}

static void
helpmenu(std::FILE *f)
{
    int first = 0;
    int last = (helppages(helpcount) - 1) * HELPPAGE;
    for (;;) {
        showmenu(first);
        int c = getupper();
        int a = helpaction(c);
        if (a == HELPNEXT) {
            first = first + HELPPAGE < helpcount ? first + HELPPAGE : 0;
        } else if (a == HELPPREV) {
            first = first > 0 ? first - HELPPAGE : last;
        } else if (a == HELPQUIT) {
            return;
        } else if (c >= '1' && c < '1' + HELPPAGE && first + c - '1' < helpcount) {
            if (!showtopics(f, first + c - '1'))
                return;
        } else {
            bell();
        }
    }
}

void
help()
{
    if (ROWMAX <= 12 || COLMAX <= 71) {
        pressany("Screen size too small for manual");
        return;
    }
    std::FILE *f = fopenrc(WEJHLPDOC);
    if (f == nullptr) {
        helpfail("Can't open file ");
        return;
    }
    if (helpindex(f) < 0)
        pressany("");
    else
        helpmenu(f);
    helpfree();
    std::fclose(f);
    setattribute(0);
}

}  // namespace wej
