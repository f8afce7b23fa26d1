// keyfiles.cpp: the line grammar shared by setup files, keymap files and
// dumps; the readers that apply key, kill, macro, foreign and browser lines;
// the start-up order of key files and the key set switches; the dumps; and
// the in-place maintenance of the user's setup file. Every file this module
// writes goes to a temporary file first and replaces its target by a rename
// once it is complete, so a failed write never leaves a half-written file.
#include "keys/keyfiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/browser.h"
#include "files/external.h"
#include "files/saver.h"
#include "keys/keyedit.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "keys/termkeys.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/consent.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "text/filetable.h"

namespace wej {

char *INIFILE = emptystr;
int localoffered = 0;

static char inifilebuf[PATHBUFSIZE];  // INIFILE's text once a key set was chosen

// The markers of value lines, indexed by ValueKind.
static const char *const markers[] = {"key=", "kill=", "macro=", "foreign=", "browser=", "tool="};
static const char DECODED[] = "#decoded=";

// Room for the readable form of a value of up to one line.
constexpr int READABLESIZE = 4 * LNBUFSIZE + KEYNAMEMAX + 16;

static void
setinifile(const char *name)
{
    strncpy(inifilebuf, name, sizeof inifilebuf - 1);
    INIFILE = inifilebuf;
}

// ---------------------------------------------------------------- line grammar

int
valueline(const char *line, const char **value)
{
    for (int k = KINDKEY; k <= KINDTOOL; k++) {
        const char *p = std::strstr(line, markers[k]);
        if (p != nullptr) {
            if (value)
                *value = p + std::strlen(markers[k]);
            return k;
        }
    }
    if (value)
        *value = nullptr;
    return KINDNONE;
}

// The number stops growing past any keycode, so a huge number in a file
// gives a keycode that nothing accepts instead of an overflow.
int
isaheaderline(const char *line, int *keycode)
{
    const char *p = line;
    while (*p == ' ' || *p == '\t')
        p++;
    int neg = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    int v = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if (v < 100000000)
            v = v * 10 + (*p - '0');
    *keycode = neg ? -v : v;
    return v != 0;
}

const char *
skipto(const char *set, const char *text)
{
    return text + std::strcspn(text, set);
}

// The line end of the lines written, and whether the last line copied
// lacked one (owed before anything follows it). Reset by safeopen.
static const char *lineend = "\n";
static int owedend = 0;
// Two areas for raw lines: growing copies into the other one.
static Scratch rawarea[2];
static int rawcur = 0;

int
fputsline(const char *text, FILE *f)
{
    if (owedend && std::fputs(lineend, f) == EOF)
        return -1;
    owedend = 0;
    if (std::fputs(text, f) == EOF || std::fputs(lineend, f) == EOF)
        return -1;
    return 0;
}

// Append byte c to the raw line area, growing it (the old bytes kept).
static void
rawappend(long len, int c)
{
    if (static_cast<size_t>(len) + 1 >= rawarea[rawcur].n) {
        size_t want = static_cast<size_t>(len) * 2 + LNBUFSIZE;
        char *grown = scratch(rawarea[1 - rawcur], want);
        if (len > 0)
            std::memcpy(grown, rawarea[rawcur].p, static_cast<size_t>(len));
        rawcur = 1 - rawcur;
    }
    rawarea[rawcur].p[len] = static_cast<char>(c);
}

int
rawgetline(RawLine *l, FILE *f)
{
    long len = 0;
    int c;
    l->ended = 0;
    while ((c = std::getc(f)) != EOF) {
        rawappend(len++, c);
        if (c == '\n') {
            l->ended = 1;
            break;
        }
    }
    if (len == 0)
        return 0;
    const char *raw = rawarea[rawcur].p;
    long body = len - l->ended;
    int cr = l->ended && body > 0 && raw[body - 1] == '\r';
    body -= cr;
    if (l->ended)
        lineend = cr ? "\r\n" : "\n";
    long view = body < LINEMAX ? body : LINEMAX;
    std::memcpy(l->view, raw, static_cast<size_t>(view));
    l->view[view] = 0;
    l->raw = raw;
    l->len = len;
    return 1;
}

int
rawputline(const RawLine *l, FILE *f)
{
    if (owedend && std::fputs(lineend, f) == EOF)
        return -1;
    owedend = !l->ended;
    return std::fwrite(l->raw, 1, static_cast<size_t>(l->len), f) == static_cast<size_t>(l->len) ? 0 : -1;
}

int
bindablecode(int keycode)
{
    return (keycode >= 1 && keycode <= 1999) || (keycode >= EXTRAFIRST && keycode <= EXTRALAST) ||
           (keycode >= MACROKEY && keycode <= MACROKEY + MACNUM);
}

// ---------------------------------------------------------------- readers

// "Bad key ignored: " with the readable form of seq, cut to 127 characters.
static void
badkey(const char *seq)
{
    char text[READABLESIZE];
    printseq("Bad key ignored: ", seq, text);
    text[KEYVALSIZE - 1] = 0;
    bellpressany(text);
}

int
tblinsert(int keycode, const char *value)
{
    char seq[KEYVALSIZE];
    int n = tcap_to_string(value, seq, KEYVALSIZE);
    if (n == 0)
        return 0;
    if (n < 0 || !bindablecode(keycode) || keyusable(seq) < 0) {
        badkey(seq);
        return -1;
    }
    for (int i = 0; i < MAXKEYS; i++) {
        if (ourkeys[i].keycode == -1)
            continue;
        int r = isinside(ourkeys[i].seq, seq);
        if (r == 2 && ourkeys[i].keycode == keycode)
            return 0;
        if (r != 0) {
            badkey(seq);
            return -1;
        }
    }
    int slot = getkeyslot();
    if (slot < 0) {
        bellpressany("Key table full");
        return -2;
    }
    return putkeyslot(slot, keycode, seq) ? 1 : -3;
}

int
tblkill(int keycode, const char *value)
{
    char seq[KEYVALSIZE];
    int n = tcap_to_string(value, seq, KEYVALSIZE);
    const char *raw = value;
    while (*raw == ' ' || *raw == '\t')
        raw++;
    int all = n > 0 && std::strcmp(seq, "*all") == 0;
    int star = !all && *raw == '*';
    if (n <= 0 && !star)
        return 0;  // nothing, or longer than any key can be
    int count = 0;
    for (int i = 0; i < MAXKEYS; i++) {
        if (ourkeys[i].keycode == -1)
            continue;
        if (all || (ourkeys[i].keycode == keycode && (star || std::strcmp(ourkeys[i].seq, seq) == 0))) {
            nulloutkey(i);
            count++;
            if (!all && !star)
                break;
        }
    }
    return count;
}

// ---------------------------------------------------------------- refused keys

RefusedKey refusedkeys[MAXREFUSED];
int refusedcount = 0;
static int readinguser = 0;  // the file being read is the user's setup file

static void
keeprefused(int keycode, const char *value)
{
    if (refusedcount >= MAXREFUSED)
        return;
    RefusedKey &r = refusedkeys[refusedcount];
    if (tcap_to_string(value, r.seq, LINEMAX + 1) <= 0)
        return;
    r.keycode = keycode;
    refusedcount++;
}

int
refusedkey(int keycode)
{
    for (int i = 0; i < refusedcount; i++)
        if (refusedkeys[i].keycode == keycode)
            return i;
    return -1;
}

int
removerefused(int i)
{
    if (i < 0 || i >= refusedcount || !macrosfile(refusedkeys[i].keycode, refusedkeys[i].seq, 1))
        return 0;
    for (int j = i; j + 1 < refusedcount; j++)
        refusedkeys[j] = refusedkeys[j + 1];
    refusedcount--;
    return 1;
}

static void
keyline(int keycode, const char *value)
{
    if (keycode != 0 && tblinsert(keycode, value) == -1 && readinguser)
        keeprefused(keycode, value);
}

// Keycode 0 (before the first header) matches no key, so only "*all" acts.
static void
killline(int keycode, const char *value)
{
    tblkill(keycode, value);
}

static void
macroline(int keycode, const char *value)
{
    int i = keycode - MACROKEY;
    if (i < 1 || i > MACNUM || macrobuf == nullptr)
        return;
    char bytes[LNBUFSIZE];
    int n = tcap_to_string(value, bytes, LNBUFSIZE);
    setmacro(i, bytes, n > 0 ? n : 0);
}

// New pairs go in front of the old ones, all of them within one line.
static void
foreignline(int, const char *value)
{
    char pairs[LNBUFSIZE];
    int n = tcap_to_string(value, pairs, LNBUFSIZE);
    if (n <= 0) {
        freeup(accentchars);
        accentchars = nullptr;
        NUMACCENT = 0;
        return;
    }
    if (accentchars != nullptr)
        strncpy(pairs + n, accentchars, static_cast<size_t>(LINEMAX - n));
    char *copy;
    if (!safecore(&copy, pairs))
        return;
    freeup(accentchars);
    accentchars = copy;
    NUMACCENT = static_cast<int>(std::strlen(copy)) / 2;
}

static void
browserline(int, const char *value)
{
    if (*value)
        putBROWSER(value);
}

// What each kind of value line does, indexed by ValueKind; tool lines only
// matter to the Tools menu.
static void (*const lineactions[])(int keycode, const char *value) = {
    keyline, killline, macroline, foreignline, browserline, nullptr,
};

int
loadkeymap(const char *path)
{
    FILE *f = fopenrc(path);
    if (f == nullptr)
        return 0;
    readinguser = USERFILE != nullptr && std::strcmp(path, USERFILE) == 0;
    if (readinguser)
        refusedcount = 0;  // read again: its refused keys are found again
    char buf[LNBUFSIZE];
    int current = 0;
    while (fgetLN(buf, f) >= 0) {
        int k;
        if (isacommentline(buf))
            continue;
        if (isaheaderline(buf, &k)) {
            current = k;
            continue;
        }
        const char *value;
        int kind = valueline(buf, &value);
        if (kind != KINDNONE && lineactions[kind] != nullptr)
            lineactions[kind](current, value);
    }
    std::fclose(f);
    readinguser = 0;
    return 1;
}

// ---------------------------------------------------------------- key sets

// The -k words of ZUDAZEDA, each value ending at the next blank: the
// number of files loaded (the last becomes INIFILE).
static int
loadenvkeys()
{
    const char *p = std::getenv("ZUDAZEDA");
    char word[PATHBUFSIZE];
    int loaded = 0;
    while (p != nullptr && *p) {
        p += std::strspn(p, " \t");
        size_t n = std::strcspn(p, " \t");
        if (n == 0)
            break;
        if (n < sizeof word) {
            std::memcpy(word, p, n);
            word[n] = 0;
            const char *v = fpick("-k", word);
            if (*v && loadkeymap(v)) {
                loaded++;
                setinifile(v);
            }
        }
        p += n;
    }
    return loaded;
}

// The user's key lines on top of a key set: the setup file, then the
// macro file of the working directory (when the user agreed to it).
static void
loaduserkeys()
{
    loadkeymap(USERFILE);
    const char *slash = std::strrchr(WEJMACROS, '/');
    const char *macros = slash ? slash + 1 : WEJMACROS;
    if (isrcfile(macros) && consentgiven(macros))
        loadkeymap(macros);
}

// Tab and RETURN as the key set has them (inserting a tab and splitting
// the line in the Emacs and WordPerfect sets), unless the setup file sets
// "tab" or "ret" itself; the same at start-up and when a set is chosen.
static void
setkeysetmodes()
{
    if (!(modesnamed & NAMEDTAB))
        TABINSERT = KEYMODE != 2;
    if (!(modesnamed & NAMEDRET))
        EMACSMODE = KEYMODE != 2;
}

void
loadkeys(int argc, char **argv)
{
    int loaded = 0;
    for (int i = 1; i < argc; i++) {
        const char *v = fpick("-k", argv[i]);
        char msg[PATHBUFSIZE + 32];
        if (*v && rcproblem(v, msg, sizeof msg)) {
            startnote(msg);  // the other key files are read instead
        } else if (*v && loadkeymap(v)) {
            loaded++;
            setinifile(v);
        }
    }
    if (!loaded)
        loaded = loadenvkeys();
    if (!loaded && KEYMODE != 0) {
        loadkeymap(setkeydefault());
        setinifile(setkeydefault());
        setkeysetmodes();
    } else if (!loaded) {
        setinifile("Built-in keys");  // key set 0: the editor's own keys alone
    }
    loaduserkeys();
    addtermkeys();
}

const char *
setkeydefault()
{
    return KEYMODE == 1 ? SETEMACS : KEYMODE == 3 ? SETWDPERF : SETWDSTAR;
}

void
setMode()
{
    loadkeymap(setkeydefault());
    sorttable();
}

int
readkeymap()
{
    if (!getfname("Key map file: ", sysv))
        return 0;
    loadkeymap(sysv);
    sorttable();
    return 1;
}

// Switch to key set mode (1 Emacs, 2 WordStar, 3 WordPerfect): its file
// goes on top of the current table and decides with its own kill lines
// what of the table stays.
static void
setkeyset(int mode)
{
    KEYMODE = mode;
    const char *file = setkeydefault();
    loadkeymap(file);
    setinifile(file);
    loaduserkeys();
    addtermkeys();
    sorttable();
    setkeysetmodes();
}

void
setEmacs()
{
    setkeyset(1);
}

void
setWdstar()
{
    setkeyset(2);
}

void
setWdperf()
{
    setkeyset(3);
}

// ---------------------------------------------------------------- writing values

// Every byte the key notation could misread is written as an octal escape:
// control and high bytes, '^' (a control prefix), '=' (it could complete a
// marker such as "key=" inside a macro and change the line's kind), a blank
// at either end (readers and editors drop those), and a digit right after
// an octal escape (the reader would run the two together).
int
escapevalue(const char *seq, char *out, int room)
{
    const unsigned char *s = reinterpret_cast<const unsigned char *>(seq);
    int n = 0, octal = 0;
    for (int i = 0; s[i]; i++) {
        int b = s[i];
        char piece[8];
        int quote = b < 32 || b > 126 || b == '^' || b == '=' || (b == ' ' && (i == 0 || !s[i + 1]))
                    || (octal && b >= '0' && b <= '9');
        if (quote)
            std::snprintf(piece, sizeof piece, "\\%03o", b);
        else if (b == '\\')
            std::memcpy(piece, "\\\\", 3);
        else
            std::snprintf(piece, sizeof piece, "%c", b);
        octal = quote;
        int len = static_cast<int>(std::strlen(piece));
        if (n + len > room - 1) {
            out[n] = 0;
            return -1;
        }
        std::memcpy(out + n, piece, static_cast<size_t>(len));
        n += len;
    }
    out[n] = 0;
    return n;
}

int
macrofits(const char *macro)
{
    char esc[LNBUFSIZE];
    return escapevalue(macro, esc, LNBUFSIZE - static_cast<int>(std::strlen(" macro="))) >= 0;
}

// prefix and the escaped value as one line of at most LINEMAX characters,
// then the readable form when it says something else.
static int
putvalue(const char *seq, const char *prefix, FILE *f)
{
    char esc[LNBUFSIZE];
    char line[LNBUFSIZE];
    int plen = static_cast<int>(std::strlen(prefix));
    if (escapevalue(seq, esc, LNBUFSIZE - plen) < 0)
        return fputsline("#not stored: the value does not fit on one line", f) ? -1 : 0;
    std::snprintf(line, sizeof line, "%s%s", prefix, esc);
    if (fputsline(line, f))
        return -1;
    char readable[READABLESIZE];
    printseq(DECODED, seq, readable);
    if (std::strcmp(readable + sizeof DECODED - 1, esc) == 0)
        return 1;
    readable[LINEMAX] = 0;
    return fputsline(readable, f) ? -1 : 1;
}

int
putKeyLines(const char *seq, const char *prefix, FILE *f)
{
    return putvalue(seq, prefix, f);
}

int
putMacroLines(const char *macro, FILE *f)
{
    return putvalue(macro, " macro=", f);
}

// ---------------------------------------------------------------- dumps

// The slot the decoder finds for seq (the same search as getkey's last
// step), -1 when none holds exactly seq.
static int
decodedslot(const char *seq)
{
    int n = static_cast<int>(std::strlen(seq));
    int lo = 0, hi = MAXKEYS - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int r = MYstrncmp(ourkeys[iSort[mid]].seq, seq, n);
        if (r == 0)
            return std::strcmp(ourkeys[iSort[mid]].seq, seq) == 0 ? iSort[mid] : -1;
        if (r < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// The key of slot s as dump lines. A sequence bound to two keycodes can be
// stored only once: the binding the decoder does not deliver is written as
// a comment. A repeat of the same binding is left out.
static int
dumpslot(int s, FILE *f)
{
    const KeyEntry &e = ourkeys[s];
    for (int t = 0; t < s; t++)
        if (ourkeys[t].keycode == e.keycode && std::strcmp(ourkeys[t].seq, e.seq) == 0)
            return 0;
    int w = decodedslot(e.seq);
    if (w >= 0 && ourkeys[w].keycode != e.keycode) {
        char esc[LNBUFSIZE - 40], line[LNBUFSIZE + 40];
        if (escapevalue(e.seq, esc, sizeof esc) < 0)
            return 0;
        std::snprintf(line, sizeof line, "#shadowed by %d: key=%s", ourkeys[w].keycode, esc);
        line[LINEMAX] = 0;
        return fputsline(line, f);
    }
    return putKeyLines(e.seq, " key=", f) < 0 ? -1 : 0;
}

// Every not yet written key of keycode; 0 done, -1 write error.
static int
dumpkeycode(int keycode, char *written, FILE *f)
{
    for (int s = 0; s < MAXKEYS; s++) {
        if (ourkeys[s].keycode != keycode || written[s])
            continue;
        written[s] = 1;
        if (dumpslot(s, f))
            return -1;
    }
    return 0;
}

static const char *const dumphead[] = {
    "# wej-dump.key: every key binding and saved macro of the editor, written",
    "# by \"Write wej-dump.key\". Load it with -key:FILE or \"Read a keymap file\":",
    "# the kill=*all line under the first header empties the key table first.",
};

// keymap.dat's comment and header lines with the keys of each header's
// keycode, then blocks for keycodes keymap.dat does not list.
static int
dumpkeys(FILE *in, FILE *f)
{
    static char written[MAXKEYS];
    std::memset(written, 0, sizeof written);
    for (const char *l : dumphead)
        if (fputsline(l, f))
            return -1;
    char buf[LNBUFSIZE];
    int k, first = 1;
    while (fgetLN(buf, in) >= 0) {
        if (!isacommentline(buf) && valueline(buf, nullptr) != KINDNONE)
            continue;
        if (fputsline(buf, f))
            return -1;
        if (isacommentline(buf) || !isaheaderline(buf, &k))
            continue;
        if (first && fputsline(" kill=*all", f))
            return -1;
        first = 0;
        if (dumpkeycode(k, written, f))
            return -1;
    }
    for (int s = 0; s < MAXKEYS; s++) {
        k = ourkeys[s].keycode;
        if (k == -1 || written[s] || (k > MACROKEY && slotused(k - MACROKEY)))
            continue;
        if (!getHeaderLine(k, buf))
            std::snprintf(buf, sizeof buf, "%d", k);
        if (fputsline(buf, f) || (first && fputsline(" kill=*all", f)) || dumpkeycode(k, written, f))
            return -1;
        first = 0;
    }
    return 0;
}

int
wejdumpkey()
{
    FILE *in = fopenrc(KEYMAP);
    if (in == nullptr)
        return 0;
    SafeFile sf;
    if (!safeopen(&sf, DUMPKEY)) {
        std::fclose(in);
        return 0;
    }
    int err = dumpkeys(in, sf.out);
    std::fclose(in);
    if (!err)
        err = macrodump(sf.out);
    if (err) {
        safediscard(&sf);
        return 0;
    }
    return safecommit(&sf, 0);
}

// One saved macro: its header, its bytes and its keys. Adds the keys
// written to *keys.
static int
dumpmacro(int i, int *keys, FILE *f)
{
    char line[LNBUFSIZE];
    int code = MACROKEY + i;
    getHeaderLine(code, line);
    if (fputsline(line, f) || putMacroLines(macrobuf[i], f) < 0)
        return -1;
    int n = 0;
    for (int s = 0; s < MAXKEYS; s++) {
        if (ourkeys[s].keycode != code)
            continue;
        if (putKeyLines(ourkeys[s].seq, " key=", f) < 0)
            return -1;
        n++;
    }
    *keys += n;
    if (n > 1) {
        char desc[KEYDESCSIZE];
        identifykey(code, desc);
        std::snprintf(line, sizeof line, "#Multiple %s", desc);
        return fputsline(line, f);
    }
    return 0;
}

int
macrodump(FILE *f)
{
    int keys = 0;
    for (int i = 1; i <= MACNUM && macromax != nullptr; i++)
        if (slotused(i) && dumpmacro(i, &keys, f))
            return -1;
    char line[READABLESIZE];
    std::snprintf(line, sizeof line, "# Defined %d key sequences [MAXKEYS=%d,MACNUM=%d]", keys, MAXKEYS, MACNUM);
    if (fputsline(line, f))
        return -1;
    char lead[4 * (MAXKEYS + 1) + 32];
    printseq("# LeadinSTR=", LeadinSTR ? LeadinSTR : "", lead);
    lead[LINEMAX] = 0;
    return fputsline(lead, f);
}

int
wejmacrodump()
{
    SafeFile sf;
    if (!safeopen(&sf, WEJMACROS))
        return 0;
    if (fputsline("# wej-macro.key: the saved macros and their keys, written by", sf.out)
        || fputsline("# \"Write wej-macro.key\" and read at start-up from the current directory.", sf.out)
        || macrodump(sf.out)) {
        safediscard(&sf);
        return 0;
    }
    return safecommit(&sf, 0);
}

// ---------------------------------------------------------------- safe writing

int
safeopen(SafeFile *sf, const char *target)
{
    sf->out = nullptr;
    sf->tmp[0] = sf->target[0] = 0;
    lineend = "\n";
    owedend = 0;
    char real[PATH_MAX];
    const char *t = ::realpath(target, real) ? real : target;
    if (std::strlen(t) >= sizeof sf->target)
        return 0;
    std::strcpy(sf->target, t);
    const char *slash = std::strrchr(sf->target, '/');
    size_t dir = slash ? static_cast<size_t>(slash - sf->target) + 1 : 0;
    if (dir + 10 > sizeof sf->tmp)
        return 0;
    std::memcpy(sf->tmp, sf->target, dir);
    std::strcpy(sf->tmp + dir, "wejXXXXXX");
    int fd = ::mkstemp(sf->tmp);
    if (fd < 0)
        return 0;
    struct stat st;
    if (::stat(sf->target, &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    sf->out = ::fdopen(fd, "w");
    if (sf->out == nullptr) {
        ::close(fd);
        ::unlink(sf->tmp);
        return 0;
    }
    return 1;
}

void
safediscard(SafeFile *sf)
{
    if (sf->out != nullptr)
        std::fclose(sf->out);
    sf->out = nullptr;
    ::unlink(sf->tmp);
}

// The numbered name in the backup directory for path's base name, the
// directory made when missing: 1 into out (PATHBUFSIZE bytes), 0 none.
static int
backupname(const char *name, char *out)
{
    if (BACKUPS == 0)
        return 0;
    getbackupfname(out);
    if (!*out)
        return 0;
    if (::mkdir(out, 0777) != 0 && errno != EEXIST)
        return 0;
    const char *slash = std::strrchr(name, '/');
    size_t n = std::strlen(out);
    std::snprintf(out + n, static_cast<size_t>(PATHBUFSIZE) - n, "/%s", slash ? slash + 1 : name);
    maketempfilename(out);
    return 1;
}

int
moveFileToWEJbackups(const char *path, const char *name)
{
    char dst[PATHBUFSIZE];
    if (!backupname(name, dst))
        return 0;
    return ::rename(path, dst);
}

// The old version goes to the backup directory as a second name (a link),
// so the target never disappears; where links fail it is copied.
static void
keepbackup(const char *path)
{
    char dst[PATHBUFSIZE];
    if (::access(path, F_OK) != 0 || !backupname(path, dst))
        return;
    if (::link(path, dst) != 0)
        CreateFILEcopy(path, dst);
}

int
safecommit(SafeFile *sf, int backup)
{
    int bad = std::ferror(sf->out) || std::fflush(sf->out) != 0 || ::fsync(::fileno(sf->out)) != 0;
    if (std::fclose(sf->out) != 0)
        bad = 1;
    sf->out = nullptr;
    if (bad) {
        ::unlink(sf->tmp);
        return 0;
    }
    if (backup)
        keepbackup(sf->target);
    if (::rename(sf->tmp, sf->target) != 0) {
        ::unlink(sf->tmp);
        return 0;
    }
    consentrecord(sf->target);  // the editor's own writing needs no question next time
    return 1;
}

static void
writeerror()
{
    char msg[PATHBUFSIZE + 32];
    std::snprintf(msg, sizeof msg, "Write error on %s", USERFILE);
    bellpressany(msg);
}

int
userrewrite(SafeFile *sf, FILE **in)
{
    *in = nullptr;
    if (!localoffered) {
        localoffered = 1;
        queryLocalWejSet();
    }
    if (!safeopen(sf, USERFILE))
        return 0;
    *in = fopenrc(USERFILE);
    return 1;
}

// ---------------------------------------------------------------- key changes

int
getHeaderLine(int keycode, char *out)
{
    out[0] = 0;
    if (keycode > MACROKEY && keycode <= MACROKEY + MACNUM) {
        char title[TITLESIZE];
        getMacroTitle(keycode, title);
        std::snprintf(out, LINEMAX + 1, "%d %s [MACROKEY+%d]", keycode, title, keycode - MACROKEY);
        return 1;
    }
    FILE *f = fopenrc(KEYMAP);
    if (f == nullptr)
        return 0;
    char buf[LNBUFSIZE];
    int k, found = 0;
    while (!found && fgetLN(buf, f) >= 0) {
        if (!isacommentline(buf) && isaheaderline(buf, &k) && k == keycode) {
            std::strcpy(out, buf);
            found = 1;
        }
    }
    std::fclose(f);
    return found;
}

// One rewrite of the user's setup file for a key change.
struct AddKill {
    int keycode, mode;
    int slot;          // the keycode's macro slot when it holds a macro, else 0
    const char *seq;
    FILE *out;
    int keyw, killw, macw;  // key, kill and macro lines are in the new file
};

static int
needkey(const AddKill &a)
{
    return a.mode == 2 && !a.keyw;
}

static int
needmacro(const AddKill &a)
{
    return a.mode == 2 && a.slot && !a.macw;
}

static int
needkill(const AddKill &a)
{
    return a.mode == 1 && !a.killw;
}

// Write what the keycode's block still lacks: 0 done, -1 write error.
static int
missinglines(AddKill &a)
{
    if (needkey(a)) {
        if (putKeyLines(a.seq, " key=", a.out) < 0)
            return -1;
        a.keyw = 1;
    }
    if (needmacro(a)) {
        if (putMacroLines(macrobuf[a.slot], a.out) < 0)
            return -1;
        a.macw = 1;
    }
    if (needkill(a)) {
        if (putKeyLines(a.seq, " kill=", a.out) < 0)
            return -1;
        a.killw = 1;
    }
    return 0;
}

// A macro line of the keycode's block: 1 copy it, 0 drop it (a changed
// macro is kept as a comment with the new macro after it), -1 write error.
static int
blockmacro(AddKill &a, char *line, const char *value)
{
    char bytes[LNBUFSIZE];
    tcap_to_string(value, bytes, LNBUFSIZE);
    int had = a.macw;
    a.macw = 1;
    if (std::strcmp(bytes, macrobuf[a.slot]) != 0) {
        line[0] = '#';
        if (fputsline(line, a.out) || (!had && putMacroLines(macrobuf[a.slot], a.out) < 0))
            return -1;
        return 0;
    }
    return a.mode == 2 && had ? 0 : 1;
}

// A value line of the keycode's block: 1 copy, 0 drop, -1 write error.
static int
blockline(AddKill &a, char *line)
{
    const char *value;
    int kind = valueline(line, &value);
    if (kind == KINDMACRO && a.slot)
        return blockmacro(a, line, value);
    if (kind != KINDKEY && kind != KINDKILL)
        return 1;
    char bytes[LNBUFSIZE];
    tcap_to_string(value, bytes, LNBUFSIZE);
    if (std::strcmp(bytes, a.seq) != 0)
        return 1;
    if (kind == KINDKEY && a.mode == 1)
        a.killw = 1;  // dropping the line that added the key removes it
    return 0;
}

int
documentAddKill(int keycode, const char *seq, int mode, FILE *in, FILE *out)
{
    int i = keycode - MACROKEY;
    AddKill a = {keycode, mode, i >= 1 && i <= MACNUM && slotused(i) ? i : 0, seq, out, 0, 0, 0};
    RawLine l;
    char *buf = l.view;
    int inblock = 0, dropped = 0;
    while (in != nullptr && rawgetline(&l, in)) {
        int k, copy = 1;
        if (isacommentline(buf)) {
            // the readable note of a dropped line goes with it
            copy = !(inblock && dropped && std::strncmp(buf, DECODED, sizeof DECODED - 1) == 0);
        } else if (isaheaderline(buf, &k)) {
            if (k == keycode) {
                copy = !inblock;
                inblock = 1;
            } else {
                if (inblock && missinglines(a))
                    return -1;
                inblock = 0;
            }
        } else if (inblock) {
            copy = blockline(a, buf);
            if (copy < 0)
                return -1;
        }
        dropped = !copy;
        if (copy == 1 && rawputline(&l, out))
            return -1;
    }
    if (inblock)
        return missinglines(a);
    if (!needkey(a) && !needmacro(a) && !needkill(a))
        return 0;
    char header[LNBUFSIZE];
    if (!getHeaderLine(keycode, header))
        return 0;
    if (fputsline(header, out))
        return -1;
    return missinglines(a);
}

int
macrosfile(int keycode, const char *seq, int mode)
{
    SafeFile sf;
    FILE *in;
    if (!userrewrite(&sf, &in)) {
        writeerror();
        return 0;
    }
    int err = documentAddKill(keycode, seq, mode, in, sf.out);
    if (in != nullptr)
        std::fclose(in);
    if (err)
        safediscard(&sf);
    if (err || !safecommit(&sf, 1)) {
        writeerror();
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- commands

int
keysetcmd(int code)
{
    if (code == READKEYMAP)
        readkeymap();
    else if (code == EMACSKEYS)
        setEmacs();
    else if (code == WORDSTARKEYS)
        setWdstar();
    else
        setWdperf();
    statblank = 1;
    return 0;
}

}  // namespace wej
