// Tests of the termcap reader: name selection, entry lookup with
// continuations and tc=, value decoding, cursor addressing, the built-in
// fallback, and bounded handling of long or malformed descriptions.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/memory.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/terminfo.h"

using namespace wej;

namespace {

// Fixture directory supplied at build time through WEJ_FIXTURES. Each use appends a file name
// directly after the trailing slash.
const std::string fixtures = std::string(WEJ_FIXTURES) + "/termcap/";

// Set an environment variable, or remove it for null.
void
setEnv(const char *var, const char *value)
{
    // The third argument 1 makes setenv replace an existing value. Null means an unset variable,
    // which is distinct from an empty one.
    if (value)
        setenv(var, value, 1);
    else
        unsetenv(var);
}

class Termcap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembers and clears the three variables the name search reads, so the host's TERM or
        // TERMCAP cannot change which entry a test gets. had[] separates unset from empty so
        // TearDown restores each exactly.
        for (int i = 0; i < 3; i++) {
            const char *v = std::getenv(vars[i]);
            had[i] = v != nullptr;
            saved[i] = v ? v : "";
            unsetenv(vars[i]);
        }
        // termcapfile points into mainFile, a member, so the pointer stays valid for the whole
        // test. Tests that point it at a local string rely on TearDown putting savedFile back.
        savedFile = termcapfile;
        mainFile = fixtures + "termcap";
        termcapfile = mainFile.c_str();
        // Decoding an entry can change MAXLN, ROWMAX and COLMAX, so all three are restored in
        // TearDown. MAXLN starts at 160, the value WindowSizeFromTheEntry expects from entries
        // that leave it alone.
        savedMaxln = MAXLN;
        savedRows = ROWMAX;
        savedCols = COLMAX;
        MAXLN = 160;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++)
            setEnv(vars[i], had[i] ? saved[i].c_str() : nullptr);
        termcapfile = savedFile;
        MAXLN = savedMaxln;
        ROWMAX = savedRows;
        COLMAX = savedCols;
    }

    // Look an entry up into a heap buffer of exactly the entry size, so an
    // overrun shows under the address sanitizer.
    int entry(const char *name, std::string *text)
    {
        // The 'Z' fill means a missing terminator makes strnlen return TCBUFSIZE and fail the
        // check below, instead of reading past the buffer.
        std::vector<char> buf(TCBUFSIZE, 'Z');
        int r = tgetent(buf.data(), name);
        *text = std::string(buf.data(), strnlen(buf.data(), TCBUFSIZE));
        EXPECT_LT(strnlen(buf.data(), TCBUFSIZE), static_cast<size_t>(TCBUFSIZE));
        return r;
    }
    // Make text the entry that lookups read.
    void useEntry(const std::string &text)
    {
        // An ASSERT in a void helper returns only from the helper; the calling test carries on
        // with the previous eebuf.
        ASSERT_LT(text.size(), static_cast<size_t>(TCBUFSIZE));
        // The copy includes the terminating NUL. Capability lookups then read the entry through
        // eebuf.
        std::memcpy(mybuf, text.c_str(), text.size() + 1);
        eebuf = mybuf;
    }
    // Load name from the fixture file and decode it as start-up does.
    int decode(const char *name)
    {
        // Passing tgetent's result lets decodetermcap take the same found, not-found and error
        // paths that start-up takes.
        return decodetermcap(tgetent(mybuf, name), name);
    }
    // A file in the test's temporary directory.
    std::string writeTemp(const char *base, const std::string &content)
    {
        std::string path = testing::TempDir() + base;
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Index order here is the order had[] and saved[] use.
    const char *vars[3] = {"TERM", "TERMCAP", "ZUDAZEDA"};
    bool had[3];
    std::string saved[3];
    const char *savedFile;
    std::string mainFile;
    int savedMaxln, savedRows, savedCols;
};

// ---------------------------------------------------------------------------
// Choosing the terminal name.

struct NameCase {
    const char *name;
    // Arguments that follow the program name. For the three variables below, null means unset.
    std::vector<const char *> args;  // after the program name
    const char *zudazeda, *termcap, *term;
    // 1 when a name was chosen, 0 when no source gave one.
    int result;
    const char *want;
};

// The rows show this priority: a -term: or -t: argument (the last if there are several), then the
// last such word in ZUDAZEDA, then the second name of a TERMCAP entry, then TERM. A source is
// passed over when nothing follows the colon. A TERMCAP value is also passed over when it is a
// single name, a path or a drive letter, has an empty second name, or has a colon before the bar.
const NameCase nameCases[] = {
    {"command line wins", {"-term:cmd"}, "-t:zud", "a|tcap:", "env", 1, "cmd"},
    {"abbreviation", {"file.txt", "-t:short"}, nullptr, nullptr, "env", 1, "short"},
    {"leading blanks", {"  -term:blank"}, nullptr, nullptr, nullptr, 1, "blank"},
    {"last argument counts", {"-t:one", "-term:two"}, nullptr, nullptr, nullptr, 1, "two"},
    {"nothing after colon", {"-term:"}, "-t:zud", nullptr, nullptr, 1, "zud"},
    {"other option", {"-set:x", "-key:y"}, nullptr, nullptr, "env", 1, "env"},
    {"ZUDAZEDA last word", {}, "-set:a -term:first  -t:second -k:z", "a|tcap:", "env", 1, "second"},
    {"ZUDAZEDA colon in a later word", {}, "-t -set:foo", nullptr, "env", 1, "env"},
    {"ZUDAZEDA nothing after colon", {}, "-term: -set:x", nullptr, "env", 1, "env"},
    {"TERMCAP second name", {}, nullptr, "first|second|third:co#80:", "env", 1, "second"},
    {"TERMCAP second name at end", {}, nullptr, "first|second", "env", 1, "second"},
    {"TERMCAP colon before bar", {}, nullptr, "only:co#80|x:", "env", 1, "env"},
    {"TERMCAP one name", {}, nullptr, "only", "env", 1, "env"},
    {"TERMCAP file name", {}, nullptr, "/some/file", "env", 1, "env"},
    {"TERMCAP drive letter", {}, nullptr, "c:|x|y", "env", 1, "env"},
    {"TERMCAP empty second name", {}, nullptr, "a||c:", "env", 1, "env"},
    {"TERM", {}, nullptr, nullptr, "xterm", 1, "xterm"},
    {"nothing", {}, nullptr, nullptr, nullptr, 0, ""},
    {"empty TERM", {}, nullptr, nullptr, "", 0, ""},
};

TEST_F(Termcap, NameSelectionOrder)
{
    for (const NameCase &c : nameCases) {
        SCOPED_TRACE(c.name);
        setEnv("ZUDAZEDA", c.zudazeda);
        setEnv("TERMCAP", c.termcap);
        setEnv("TERM", c.term);
        std::vector<char *> argv{const_cast<char *>("wej")};
        for (const char *a : c.args)
            argv.push_back(const_cast<char *>(a));
        // The 'Z' fill means the expected empty name proves tcapName writes a terminator even when
        // it finds nothing.
        char name[TCNAMESIZE];
        std::memset(name, 'Z', sizeof name);
        EXPECT_EQ(tcapName(static_cast<int>(argv.size()), argv.data(), name), c.result);
        EXPECT_STREQ(name, c.want);
    }
}

// Each source supplies a 300-byte name, which must come back cut to TCNAMESIZE - 1 bytes and
// terminated. In the TERM row every other source is unset.
TEST_F(Termcap, LongNamesAreCut)
{
    std::string longname(300, 'n');
    std::string arg = "-term:" + longname;
    std::string zud = "-t:" + longname;
    std::string tcap = "a|" + longname + ":co#80:";
    const char *sources[][4] = {
        {"command line", arg.c_str(), nullptr, nullptr},
        {"ZUDAZEDA", nullptr, zud.c_str(), nullptr},
        {"TERMCAP", nullptr, nullptr, tcap.c_str()},
        {"TERM", nullptr, nullptr, nullptr},
    };
    for (auto &s : sources) {
        SCOPED_TRACE(s[0]);
        setEnv("ZUDAZEDA", s[2]);
        setEnv("TERMCAP", s[3]);
        setEnv("TERM", longname.c_str());
        char *argv[] = {const_cast<char *>("wej"), const_cast<char *>(s[1])};
        char name[TCNAMESIZE];
        // argc is 1 when there is no command-line argument, so the null argv[1] is never read.
        EXPECT_EQ(tcapName(s[1] ? 2 : 1, argv, name), 1);
        EXPECT_EQ(std::string(name), longname.substr(0, TCNAMESIZE - 1));
    }
}

// ---------------------------------------------------------------------------
// Finding the entry.

TEST_F(Termcap, JoinsContinuationLines)
{
    std::string text;
    ASSERT_EQ(entry("vt100", &text), 1);
    // The fixture spreads vt100 over backslash-continued lines. The joined text drops the line
    // breaks and indentation but keeps the colon at each side of a join, which produces the '::'
    // pairs.
    EXPECT_EQ(text,
              "vt100|vt100-am|DEC VT100 with margins:"
              ":cm=\\E[%i%d;%dH:co#80:li#24:"
              ":al=\\E[L:dl=\\E[M:ce=3*\\E[K:cd=50\\E[J:"
              ":cs=\\E[%i%d;%dr:sf=\\ED:sr=\\EM:"
              ":so=\\E[7m:se=\\E[m:me=\\E[0m:md=\\E[1m:"
              ":rs=\\Ec:ks=\\E[?1h\\E=:ke=\\E[?1l\\E>:");
}

// 1 for found, 0 for absent, -1 for an error.
struct EntryCase {
    const char *name;
    const char *file;   // fixture, or null for the main one
    const char *want;
    int result;
    const char *text;   // expected entry text, or null not to check
};

// Names must match whole, so vt10 and vt1000 both miss vt100. An empty name, a file that ends
// inside the entry, a missing file and a tc= naming no entry all give -1. A last line without its
// line feed is simply not found. CR LF lines are read like ordinary ones.
const EntryCase entryCases[] = {
    {"any of the names", nullptr, "vt100-am", 1, nullptr},
    {"first name", nullptr, "dumb", 1, "dumb|plain|a terminal without cursor motion::co#80:li#24:bl=^G:"},
    {"one shorter", nullptr, "vt10", 0, nullptr},
    {"one longer", nullptr, "vt1000", 0, nullptr},
    {"description text is a name too", nullptr, "linux console", 1, nullptr},
    {"absent", nullptr, "nosuch", 0, nullptr},
    {"empty name", nullptr, "", -1, nullptr},
    {"next entry ends a continuation", nullptr, "ended", 1,
     "ended|a continuation that the next entry ends:cm=x:ce=y:"},
    {"entry after an ended continuation", nullptr, "next", 1, "next|the next entry:co#33:"},
    {"last line without line feed", nullptr, "lastline", 0, nullptr},
    {"file ends inside the entry", "cutoff", "cut", -1, nullptr},
    {"CR LF line ends", "crlf", "dos", 1, "dos|crlf lines::co#81:li#25::cm=\\E[%i%d;%dH:ce=\\E[K:"},
    {"missing file", "nosuchfile", "vt100", -1, nullptr},
    {"unresolved tc", nullptr, "badtc", -1, nullptr},
};

TEST_F(Termcap, FindsEntries)
{
    for (const EntryCase &c : entryCases) {
        SCOPED_TRACE(c.name);
        std::string path = fixtures + (c.file ? c.file : "termcap");
        // path lives only for this iteration; the next iteration repoints termcapfile and TearDown
        // restores it.
        termcapfile = path.c_str();
        std::string text;
        EXPECT_EQ(entry(c.want, &text), c.result);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST_F(Termcap, TcFieldBringsInTheNamedEntry)
{
    std::string vt100, child;
    ASSERT_EQ(entry("vt100", &vt100), 1);
    ASSERT_EQ(entry("child", &child), 1);
    // The tc= field is replaced by the whole text of the named entry, placed after the child's own
    // fields.
    EXPECT_EQ(child, "child|an entry with only a tc field:" + vt100);

    useEntry(child);
    EXPECT_EQ(tgetnum("li"), 24);
    char area[64], *p = area;
    // li and cs exist only in vt100's part, so they show the included text is searched.
    EXPECT_STREQ(tgetstr("cs", &p, sizeof area), "\x1b[%i%d;%dr");
}

TEST_F(Termcap, FieldsBeforeTcOverride)
{
    ASSERT_EQ(tgetent(mybuf, "over"), 1);
    eebuf = mybuf;
    // Lookups take the first match. co#100, written before tc=, shadows vt100's co#80, while li is
    // found only in the included part.
    EXPECT_EQ(tgetnum("co"), 100);
    EXPECT_EQ(tgetnum("li"), 24);
    char area[64], *p = area;
    EXPECT_STREQ(tgetstr("ks", &p, sizeof area), "\x1b[?1h");
}

TEST_F(Termcap, TcIsFollowedOneLevelOnly)
{
    std::string text;
    ASSERT_EQ(entry("loop", &text), 1);
    // The included copy keeps its own tc=loop unexpanded, so a self-reference stops after one
    // inclusion instead of recursing.
    EXPECT_EQ(text, "loop|tc naming itself:co#90:loop|tc naming itself:co#90:tc=loop:");
}

TEST_F(Termcap, TermcapVariableHoldingTheEntry)
{
    // A TERMCAP value that holds entry text answers lookups for any of its names without reading
    // the file.
    setEnv("TERMCAP", "mine|myterm:co#91:li#31:cm=\\E[%i%d;%dH:ce=\\E[K:");
    std::string text;
    EXPECT_EQ(entry("myterm", &text), 1);
    EXPECT_EQ(text, "mine|myterm:co#91:li#31:cm=\\E[%i%d;%dH:ce=\\E[K:");
    EXPECT_EQ(entry("mine", &text), 1);
    // Another name is looked up in the file.
    EXPECT_EQ(entry("linux", &text), 1);
    EXPECT_EQ(text.substr(0, 6), "linux|");
    // Only the names field holds names.
    setEnv("TERMCAP", "xterm:cm=a|vt100:");
    EXPECT_EQ(entry("vt100", &text), 1);
    EXPECT_EQ(text.substr(0, 6), "vt100|");
}

TEST_F(Termcap, TermcapVariableWithTcReadsTheFile)
{
    setEnv("TERMCAP", "mine|myterm:co#91:tc=vt100:");
    std::string text;
    ASSERT_EQ(entry("myterm", &text), 1);
    useEntry(text);
    EXPECT_EQ(tgetnum("co"), 91);
    // co#91 comes from the variable's own field. li#24 can only come from vt100 in the file, which
    // tc= pulls in.
    EXPECT_EQ(tgetnum("li"), 24);
}

TEST_F(Termcap, TermcapVariableNamingTheFile)
{
    // A TERMCAP value that names a file makes lookups search that file instead of termcapfile; the
    // vt100 found there differs from the main file's.
    std::string alt = fixtures + "alt";
    setEnv("TERMCAP", alt.c_str());
    std::string text;
    EXPECT_EQ(entry("alt", &text), 1);
    EXPECT_EQ(entry("vt100", &text), 1);
    EXPECT_EQ(text, "vt100|vt100 in the alternate file:co#77:cm=\\E[%i%d;%dH:ce=\\E[K:");
}

// ---------------------------------------------------------------------------
// Looking up capabilities.

TEST_F(Termcap, FindNameReturnsWhereTheCodeEnds)
{
    // With '|' the names field is searched and the start of the matching name is returned: linux
    // at offset 3, li at 9, and nothing for the partial lin. With ':' only the fields after the
    // names are searched and the position just past the code is returned: 14, the '#' after li,
    // and 27, the colon after am.
    const char *text = "lx|linux|li:li#50:cm=abc:am:";
    EXPECT_EQ(findName(text, "linux", '|'), text + 3);
    EXPECT_EQ(findName(text, "li", '|'), text + 9);
    EXPECT_EQ(findName(text, "lin", '|'), nullptr);
    EXPECT_EQ(findName(text, "li", ':'), text + 14);
    EXPECT_EQ(findName(text, "am", ':'), text + 27);
    EXPECT_EQ(findName(text, "co", ':'), nullptr);
    EXPECT_EQ(findName(text, "", ':'), nullptr);
    EXPECT_EQ(findName(nullptr, "li", ':'), nullptr);
}

struct NumCase {
    const char *name, *entry, *id;
    int want;
};

// -1 marks a missing or non-numeric capability, and the first field with the code decides, so a co
// flag ahead of co#80 gives -1. The names field is not searched, digits stop at the first
// non-digit, a bare # gives 0, and an oversized number saturates at INT_MAX.
const NumCase numCases[] = {
    {"present", "t|x:co#80:li#24:", "li", 24},
    {"absent", "t|x:co#80:", "li", -1},
    {"names field not searched", "linux|li#99:co#80:li#50:", "li", 50},
    {"name alone is not a field", "li#7|x:co#80:", "li", -1},
    {"string not number", "t|x:co=80:", "co", -1},
    {"flag not number", "t|x:co:co#80:", "co", -1},
    {"no digits", "t|x:co#:", "co", 0},
    {"digits end at non-digit", "t|x:co#12x3:", "co", 12},
    {"huge number saturates", "t|x:co#99999999999999999999:", "co", INT_MAX},
    {"last field without colon", "t|x:co#81", "co", 81},
};

TEST_F(Termcap, Tgetnum)
{
    for (const NumCase &c : numCases) {
        SCOPED_TRACE(c.name);
        useEntry(c.entry);
        EXPECT_EQ(tgetnum(c.id), c.want);
    }
}

struct StrCase {
    const char *name, *value, *bytes;
};

// \0330 reads all four octal digits: 0330 is 216, which is 0xd8. An endless run of 7s ends at
// 0xff. ^ does not fold case, so ^a differs from ^A. \0 and ^@ end the value, an unescaped colon
// ends it, a trailing lone backslash is dropped and a trailing caret is kept.
const StrCase strCases[] = {
    {"escape \\E", "\\E[K", "\x1b[K"},
    {"escape \\e", "\\e[K", "\x1b[K"},
    {"control", "^A^Z^[", "\x01\x1a\x1b"},
    {"control no case folding", "^a", "!"},
    {"control ^?", "^?", "\xff"},
    {"octal", "\\033[", "\x1b["},
    {"octal run modulo 256", "\\0330", "\xd8"},
    {"octal one digit", "\\7x", "\x07x"},
    {"octal 200", "\\200", "\x80"},
    {"octal long run", "\\7777777777777777777777777777777", "\xff"},
    {"named escapes", "\\b\\f\\n\\r\\t", "\b\f\n\r\t"},
    {"escaped colon", "a\\:b", "a:b"},
    {"escaped backslash", "\\\\", "\\"},
    {"escaped caret", "\\^A", "^A"},
    {"other escaped", "\\q\\E", "q\x1b"},
    {"stops at colon", "ab:cd=x", "ab"},
    {"caret at end of entry", "x^", "x^"},
    {"caret before colon", "x^:y", "x^"},
    {"backslash at end of entry", "x\\", "x"},
    {"\\0 ends the value", "a\\0b", "a"},
    {"^@ ends the value", "a^@b", "a"},
    {"empty", "", ""},
    {"plain bytes", "a b\x80", "a b\x80"},
};

TEST_F(Termcap, TgetstrDecodesEveryEscape)
{
    for (const StrCase &c : strCases) {
        SCOPED_TRACE(c.name);
        // The value is the last field, so it needs no closing colon.
        useEntry(std::string("t|test:co#80:xx=") + c.value);
        char area[64];
        char *p = area;
        const char *v = tgetstr("xx", &p, sizeof area);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::string(v), std::string(c.bytes));
        // The value is written at the start of the area, and p is left one past its terminator,
        // ready for the next lookup.
        EXPECT_EQ(v, area);
        EXPECT_EQ(p, area + std::strlen(area) + 1);
    }
}

TEST_F(Termcap, TgetstrFillsTheAreaInTurn)
{
    useEntry("t|x:aa=one:bb=two:nn#3:");
    char area[16];
    char *p = area;
    EXPECT_STREQ(tgetstr("aa", &p, 16), "one");
    const char *second = tgetstr("bb", &p, 16 - 4);
    // Each call is given the space still free. "one" and its NUL take 4 bytes, so 12 remain, "two"
    // lands at area + 4, and p ends at area + 8. Failed lookups return null and leave p where it
    // was.
    EXPECT_EQ(second, area + 4);
    EXPECT_STREQ(second, "two");
    EXPECT_EQ(p, area + 8);
    EXPECT_EQ(tgetstr("nn", &p, 8), nullptr);  // a number is not a string
    EXPECT_EQ(tgetstr("zz", &p, 8), nullptr);
    EXPECT_EQ(p, area + 8);
}

TEST_F(Termcap, TgetstrStaysInsideTheArea)
{
    useEntry("t|x:xx=abcdefgh:");
    std::vector<char> area(4);
    char *p = area.data();
    // A 4-byte area holds three bytes of the value plus the terminator. Because the vector is
    // exactly that size, the address sanitizer catches any write beyond it.
    EXPECT_STREQ(tgetstr("xx", &p, 4), "abc");
    EXPECT_EQ(p, area.data() + 4);
}

struct DelayCase {
    const char *name, *in, *out;
};

// A leading run of digits, with an optional decimal part and a '*', is skipped. A '*' with no
// digits before it is kept as text.
const DelayCase delayCases[] = {
    {"digits and star", "20*\x1b[K", "\x1b[K"},
    {"digits", "50\x1b[J", "\x1b[J"},
    {"decimal and star", "3.5*x", "x"},
    {"star alone stays", "*abc", "*abc"},
    {"no prefix", "\x1b[K", "\x1b[K"},
    {"only digits", "12", ""},
    {"empty", "", ""},
};

TEST_F(Termcap, Skipdelay)
{
    for (const DelayCase &c : delayCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(skipdelay(c.in), c.out);
    }
}

TEST_F(Termcap, EgetstrStoresDecodedValueWithoutDelay)
{
    // egetstr returns 1 and points v at the decoded value with the delay skipped, so 20*\E[K
    // becomes ESC [K. A missing capability returns 0 and leaves v untouched.
    useEntry("t|x:ce=20*\\E[K:so=*x:");
    char *v = emptystr;
    EXPECT_EQ(egetstr("ce", &v), 1);
    EXPECT_STREQ(v, "\x1b[K");
    EXPECT_EQ(egetstr("so", &v), 1);
    EXPECT_STREQ(v, "*x");
    EXPECT_EQ(egetstr("cd", &v), 0);
    EXPECT_EQ(v, emptystr);
}

TEST_F(Termcap, EgetstrCutsLongValues)
{
    std::string value(1200, 'a');
    useEntry("t|x:xx=" + value + ":");
    char *v = emptystr;
    EXPECT_EQ(egetstr("xx", &v), 1);
    // A 1200-byte value is cut to TCVALSIZE - 1 bytes, and the stored copy is released with
    // freeup.
    EXPECT_EQ(std::string(v), value.substr(0, TCVALSIZE - 1));
    freeup(v);
}

// ---------------------------------------------------------------------------
// Cursor addressing.

struct GotoCase {
    const char *name, *format;
    int col, line;
    const char *bytes;
};

// In vt100 line then column, %i adds one to both values, the first %d takes the line (10 becomes
// 11) and the second the column (5 becomes 6). %r puts the column first. %2 and %3 pad with zeros
// but never cut, and %. sends the value as a byte, with 0 sent as 0x80. %> adds its second byte
// only when the value exceeds the first. An unknown code writes OOPS, and a third output reuses
// the second value.
const GotoCase gotoCases[] = {
    {"vt100 home", "\x1b[%i%d;%dH", 0, 0, "\x1b[1;1H"},
    {"vt100 line then column", "\x1b[%i%d;%dH", 5, 10, "\x1b[11;6H"},
    {"scroll region", "\x1b[%i%d;%dr", 23, 1, "\x1b[2;24r"},
    {"%d many digits", "%d", 0, 12345, "12345"},
    {"%2 pads", "%2%2", 7, 5, "0507"},
    {"%2 keeps three digits", "%2", 0, 123, "123"},
    {"%3 pads", "%3,%3", 42, 5, "005,042"},
    {"%. byte", "%.%.", 66, 65, "AB"},
    {"%. zero as 128", "%.", 0, 0, "\x80"},
    {"%+ offset", "%+ %+ ", 2, 1, "!\""},
    {"%+ wrapping to zero as 128", "%+\xff", 0, 1, "\x80"},
    {"%% literal", "%%%d", 0, 3, "%3"},
    {"%> adds above x", "%>\x05\x10%d", 0, 7, "23"},
    {"%> leaves at x", "%>\x05\x10%d", 0, 5, "5"},
    {"%r swaps", "%r%d;%d", 3, 4, "3;4"},
    {"%i with %r", "%i%r%d;%d", 2, 5, "3;6"},
    {"%n xor 96", "%n%.%.", 2, 1, "ab"},
    {"%B", "%B%d", 0, 25, "37"},
    {"%D", "%D%d", 0, 20, "12"},
    {"%D negative", "%D%d", 0, 1, "-1"},
    {"third output repeats the second value", "%d;%d;%d", 2, 1, "1;2;2"},
    {"unknown code", "a%zb", 0, 0, "aOOPSb"},
    {"percent at end", "ab%", 0, 0, "ab"},
    {"%+ at end", "ab%+", 0, 0, "ab"},
    {"%> with one byte", "ab%>\x05", 0, 0, "ab"},
    {"plain text", "xyz", 1, 1, "xyz"},
};

TEST_F(Termcap, Tgoto)
{
    for (const GotoCase &c : gotoCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(tgoto(c.format, c.col, c.line)), std::string(c.bytes));
    }
}

TEST_F(Termcap, TgotoStaysInsideItsArea)
{
    // The output is held in an area of TGOTOSIZE bytes. Long plain text and many padded numbers
    // are cut to TGOTOSIZE - 1, 60 %B steps need only return without overflowing, and a null
    // format gives an empty string.
    std::string format(300, 'x');
    EXPECT_EQ(std::string(tgoto(format.c_str(), 0, 0)), std::string(TGOTOSIZE - 1, 'x'));
    std::string digits;
    for (int i = 0; i < 40; i++)
        digits += "%3";
    EXPECT_EQ(std::strlen(tgoto(digits.c_str(), 1, 1)), static_cast<size_t>(TGOTOSIZE - 1));
    // Growing the value without bound wraps instead of overflowing.
    std::string grow;
    for (int i = 0; i < 60; i++)
        grow += "%B";
    EXPECT_NE(tgoto((grow + "%d").c_str(), 0, 99999), nullptr);
    EXPECT_STREQ(tgoto(nullptr, 0, 0), "");
}

struct DigitsCase {
    int value, width;
    const char *out;
};

// Width is a minimum filled with leading zeros placed after the sign, so -5 at width 2 gives -05.
// A width of 12 still yields ten digits, and INT_MIN prints in full.
const DigitsCase digitsCases[] = {
    {0, 0, "0"},          {0, 1, "0"},          {5, 2, "05"},
    {123, 2, "123"},      {7, 3, "007"},        {1, 12, "0000000001"},
    {-5, 2, "-05"},       {INT_MIN, 0, "-2147483648"}, {INT_MAX, 10, "2147483647"},
};

TEST_F(Termcap, Edigits)
{
    for (const DigitsCase &c : digitsCases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
        EXPECT_STREQ(edigits(c.value, c.width), c.out);
    }
}

// ---------------------------------------------------------------------------
// Decoding the description.

struct Expect {
    // Capability code, the global the decoder fills for it, and the bytes that global must hold.
    const char *id;
    char **var;
    const char *bytes;
};

// What the built-in entry gives.
const Expect builtinCaps[] = {
    {"cm", &cm_termcap, "\x1b[%i%d;%dH"},
    {"al", &al_termcap, "\x1b[L"},
    {"dl", &dl_termcap, "\x1b[M"},
    {"ce", &ce_termcap, "\x1b[K"},
    {"cd", &cd_termcap, "\x1b[J"},
    {"cs", &cs_termcap, ""},
    {"sf", &sf_termcap, "\n"},
    {"sr", &sr_termcap, "\x1bM"},
    {"bl", &bl_termcap, "\a"},
    {"rs", &rs_termcap, ""},
    {"ks", &ks_termcap, "\x1b[?1h\x1b="},
    {"ke", &ke_termcap, "\x1b[?1l\x1b>"},
    {"so", &REVVIDEO, "\x1b[7m"},
    {"me", &NORMVIDEO, "\x1b[m"},
    {"md", &BOLDF, "\x1b[1m"},
};

void
expectBuiltin()
{
    for (const Expect &e : builtinCaps) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(std::string(*e.var), std::string(e.bytes));
    }
    // After any rejected or missing entry the built-in vt100internal description must be in place.
    // Its cs is empty, so scrolling is off, and the text area is 22 by 78.
    EXPECT_STREQ(termtype, "vt100internal");
    EXPECT_EQ(HASINSERTLINE, 1);
    EXPECT_EQ(HASDELETELINE, 1);
    EXPECT_EQ(HASSCROLL, 0);
    EXPECT_EQ(ROWMAX, 22);
    EXPECT_EQ(COLMAX, 78);
}

struct FallbackCase {
    const char *name, *term;
    int result;
    const char *message;
};

// 0 when no usable entry is found, -1 when cm is missing, -2 when ce and cd are both missing or
// empty. Only the negative results leave a message in tcapbad, and every case ends with the
// built-in description.
const FallbackCase fallbackCases[] = {
    {"no entry", "nosuch", 0, nullptr},
    {"empty name", "", 0, nullptr},
    {"no cm", "nocm", -1, "Bad TERMCAP cursor motion CM.\r\n"},
    {"no cm nor anything", "dumb", -1, "Bad TERMCAP cursor motion CM.\r\n"},
    {"no ce and no cd", "noce", -2, "Bad TERMCAP CE and CD.\r\n"},
    {"empty ce and cd", "emptyce", -2, "Bad TERMCAP CE and CD.\r\n"},
    {"unresolved tc", "badtc", 0, nullptr},
};

TEST_F(Termcap, FallsBackToTheBuiltinEntry)
{
    for (const FallbackCase &c : fallbackCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.term), c.result);
        if (c.message)
            EXPECT_STREQ(tcapbad, c.message);
        else
            EXPECT_EQ(tcapbad, nullptr);
        // Checked after every case, including those where an entry was found and then rejected.
        expectBuiltin();
    }
}

TEST_F(Termcap, DecodesAFullEntry)
{
    // Looked up by the alias vt100-am; termtype holds the requested name, not the entry's first
    // name.
    EXPECT_EQ(decode("vt100-am"), 1);
    // NORMVIDEO takes me (ESC [0m) rather than se when the entry has both.
    const Expect caps[] = {
        {"cm", &cm_termcap, "\x1b[%i%d;%dH"},
        {"ce", &ce_termcap, "\x1b[K"},
        {"cd", &cd_termcap, "\x1b[J"},
        {"cs", &cs_termcap, "\x1b[%i%d;%dr"},
        {"sf", &sf_termcap, "\x1b" "D"},
        {"sr", &sr_termcap, "\x1bM"},
        {"bl", &bl_termcap, "\a"},
        {"rs", &rs_termcap, "\x1b" "c"},
        {"so", &REVVIDEO, "\x1b[7m"},
        {"me over se", &NORMVIDEO, "\x1b[0m"},
    };
    for (const Expect &e : caps) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(std::string(*e.var), std::string(e.bytes));
    }
    EXPECT_STREQ(termtype, "vt100-am");
    EXPECT_EQ(tcapbad, nullptr);
    EXPECT_EQ(HASSCROLL, 1);
    // vt100's li#24 and co#80 give ROWMAX 22 and COLMAX 78.
    EXPECT_EQ(ROWMAX, 22);
    EXPECT_EQ(COLMAX, 78);
}

TEST_F(Termcap, OptionalCapabilitiesAndDefaults)
{
    // An entry with cd but no ce is accepted. sf and bl fall back to a line feed and the bell, and
    // missing al and dl clear both flags.
    EXPECT_EQ(decode("onlycd"), 1);
    EXPECT_STREQ(ce_termcap, "");
    EXPECT_STREQ(cd_termcap, "\x1b[J");
    EXPECT_STREQ(sf_termcap, "\n");
    EXPECT_STREQ(bl_termcap, "\a");
    EXPECT_EQ(HASINSERTLINE, 0);
    EXPECT_EQ(HASDELETELINE, 0);
    EXPECT_EQ(HASSCROLL, 0);

    EXPECT_EQ(decode("dos"), 0);  // only in the CR LF file
    useEntry("t|x:cm=a:ce=b:se=\\E[27m:me=:");
    // Passing 1 as the lookup result makes decodetermcap work on the entry just placed, as if
    // tgetent had found it.
    EXPECT_EQ(decodetermcap(1, "t"), 1);
    EXPECT_STREQ(NORMVIDEO, "\x1b[27m");  // an empty me does not replace se
}

struct SizeCase {
    const char *term;
    int rows, cols, maxln;
};

// Only linux and wide change the size, and only wide raises MAXLN, to 208. The tiny, huge and
// ended entries are expected to leave 22 rows and 79 columns.
const SizeCase sizeCases[] = {
    {"linux", 48, 130, 160},
    {"wide", 58, 198, 208},
    {"tiny", 22, 79, 160},
    {"huge", 22, 79, 160},
    {"ended", 22, 79, 160},
};

TEST_F(Termcap, WindowSizeFromTheEntry)
{
    for (const SizeCase &c : sizeCases) {
        SCOPED_TRACE(c.term);
        // Reset on every pass because the wide entry raises MAXLN.
        MAXLN = 160;
        EXPECT_EQ(decode(c.term), 1);
        EXPECT_EQ(ROWMAX, c.rows);
        EXPECT_EQ(COLMAX, c.cols);
        EXPECT_EQ(MAXLN, c.maxln);
    }
}

TEST_F(Termcap, LoadtcapChoosesAndDecodes)
{
    setEnv("TERM", "nosuchterminal");
    char *args[] = {const_cast<char *>("wej"), const_cast<char *>("file.txt")};
    // With TERM unknown and no other source, the built-in description is used.
    loadtcap(2, args);
    EXPECT_STREQ(termtype, "vt100internal");
    EXPECT_STREQ(cm_termcap, "\x1b[%i%d;%dH");

    setEnv("TERM", "linux");
    loadtcap(2, args);
    EXPECT_STREQ(termtype, "linux");
    EXPECT_EQ(HASINSERTLINE, 0);

    // -term:vt100internal on the command line picks the built-in description even though TERM
    // names linux.
    char *direct[] = {const_cast<char *>("wej"), const_cast<char *>("-term:vt100internal")};
    loadtcap(2, direct);
    EXPECT_STREQ(termtype, "vt100internal");
    EXPECT_EQ(HASINSERTLINE, 1);

    // No termcap file: the system's compiled terminfo entry when there is
    // one, else the built-in description.
    termcapfile = "/nonexistent/termcap";
    setEnv("TERM", "vt100");
    loadtcap(1, args);
    static char tinfo[TCBUFSIZE];
    // The outcome depends on whether the host has a compiled vt100 entry, so both outcomes are
    // accepted. When tinfoEntry finds one, its padding must not reach cm.
    if (tinfoEntry("vt100", tinfo, TCBUFSIZE) == 1) {
        EXPECT_STREQ(termtype, "vt100");
        EXPECT_STREQ(cm_termcap, "\x1b[%i%d;%dH") << "the delay is dropped";
    } else {
        EXPECT_STREQ(termtype, "vt100internal");
    }
    setEnv("TERM", "nosuchterminal");
    loadtcap(1, args);
    EXPECT_STREQ(termtype, "vt100internal");
}

// ---------------------------------------------------------------------------
// Long and malformed descriptions.

TEST_F(Termcap, LongEntriesAreCut)
{
    // 200 continuation lines of about 16 bytes each make an entry the test expects to be cut at
    // TCBUFSIZE - 1. wideline is a single 2000-byte line, and big pulls long in through tc=.
    std::string file = "long|an entry longer than the buffer:\\\n";
    for (int i = 0; i < 200; i++)
        file += "\t:x" + std::to_string(i % 10) + "=0123456789:\\\n";
    file += "\t:cm=x:ce=y:\n";
    file += "wideline|" + std::string(2000, 'w') + ":co#80:\n";
    file += "big|includes the long one:co#70:tc=long:\n";
    file += "after|the entry after:co#66:\n";
    std::string path = writeTemp("termcap-long", file);
    termcapfile = path.c_str();

    std::string text;
    EXPECT_EQ(entry("long", &text), 1);
    EXPECT_EQ(text.size(), static_cast<size_t>(TCBUFSIZE - 1));
    EXPECT_EQ(entry("big", &text), 1);
    // The included text is cut as well, but big's own fields come first and survive.
    EXPECT_EQ(text.size(), static_cast<size_t>(TCBUFSIZE - 1));
    EXPECT_EQ(text.substr(0, 32), "big|includes the long one:co#70:");
    EXPECT_EQ(entry("after", &text), 1);  // a long line does not derail the search
    EXPECT_EQ(text, "after|the entry after:co#66:");
}

TEST_F(Termcap, LongTermcapVariableIsCut)
{
    // 4000 extra bytes in TERMCAP are cut the same way as a long file entry.
    std::string tcap = "mine|myterm:cm=x:ce=y:" + std::string(4000, 'q');
    setEnv("TERMCAP", tcap.c_str());
    std::string text;
    EXPECT_EQ(entry("myterm", &text), 1);
    EXPECT_EQ(text, tcap.substr(0, TCBUFSIZE - 1));
}

TEST_F(Termcap, UnterminatedEscapesAtTheBufferEnd)
{
    const char *tails[] = {"\\", "^", "\\0", "\\E"};
    for (const char *tail : tails) {
        SCOPED_TRACE(tail);
        std::string text = "t|x:xx=";
        // Pads with 'a' so the entry is exactly TCBUFSIZE - 1 bytes and ends with the tail, an
        // escape cut off by the end of the entry. With "t|x:xx=" at 7 bytes and the tail \E at 2,
        // the padding is TCBUFSIZE - 10.
        text += std::string(TCBUFSIZE - 1 - text.size() - std::strlen(tail), 'a') + tail;
        useEntry(text);
        char *v = emptystr;
        EXPECT_EQ(egetstr("xx", &v), 1);
        // egetstr must still find the value and keep it within TCVALSIZE - 1 bytes.
        EXPECT_LE(std::strlen(v), static_cast<size_t>(TCVALSIZE - 1));
        freeup(v);
    }
}

// ---------------------------------------------------------------------------
// Key-sequence notation.

struct KeyCase {
    const char *name, *in, *bytes;
};

// Unlike tgetstr, ^ folds case (^a is ^A), ^@ gives 0x80, \e is a plain e and a colon is ordinary
// text. Leading blanks are skipped while trailing ones are kept.
const KeyCase keyCases[] = {
    {"escape", "\\E[A", "\x1b[A"},
    {"control", "^X", "\x18"},
    {"control folds case", "^a", "\x01"},
    {"caret at-sign", "^@", "\x80"},
    {"caret ESC", "^[", "\x1b"},
    {"caret question mark", "^?", "\xff"},
    {"octal", "\\033", "\x1b"},
    {"octal run", "\\0130", "X"},
    {"two octals", "\\013\\060", "\x0b" "0"},
    {"octal DEL", "\\177", "\x7f"},
    {"named", "\\r\\n\\t\\b\\f", "\r\n\t\b\f"},
    {"no \\e", "\\e", "e"},
    {"escaped backslash", "\\\\", "\\"},
    {"escaped caret", "\\^", "^"},
    {"colon is plain", "a:b", "a:b"},
    {"leading blanks skipped", "  \t^Kq", "\x0bq"},
    {"trailing blanks kept", "x  ", "x  "},
    {"\\0 ends", "a\\0b", "a"},
    {"backslash at end", "ab\\", "ab"},
    {"caret at end", "ab^", "ab^"},
    {"empty", "", ""},
};

TEST_F(Termcap, KeyNotationDecodes)
{
    for (const KeyCase &c : keyCases) {
        SCOPED_TRACE(c.name);
        char out[32];
        // The 'Z' fill means a missing terminator shows up as a mismatch.
        std::memset(out, 'Z', sizeof out);
        int n = tcap_to_string(c.in, out, sizeof out);
        EXPECT_EQ(std::string(out), std::string(c.bytes));
        // The return value counts the decoded bytes, not the terminator.
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.bytes)));
    }
}

TEST_F(Termcap, KeyNotationStaysInsideTheDestination)
{
    std::vector<char> out(4);
    // Four bytes hold three decoded bytes plus the terminator. ESC [1;5A needs six, so -1 is
    // returned with ESC [1 kept, while abc fits exactly and returns 3. A zero size returns -1, and
    // null input gives 0 and an empty string.
    EXPECT_EQ(tcap_to_string("\\E[1;5A", out.data(), 4), -1);
    EXPECT_STREQ(out.data(), "\x1b[1");
    EXPECT_EQ(tcap_to_string("abc", out.data(), 4), 3);
    EXPECT_EQ(tcap_to_string("abc", out.data(), 0), -1);
    EXPECT_EQ(tcap_to_string(nullptr, out.data(), 4), 0);
    EXPECT_STREQ(out.data(), "");
}

}  // namespace
