// keyedit.cpp: the conflict test, adding and removing keys while the editor
// runs (each change sorted into the table and recorded in the user's setup
// file at once), capturing a key's bytes, and the key conflict report.
// A sequence in the table that is not one of the built-in constants is a
// heap copy owned by the table and is released when its slot is freed.
#include "keys/keyedit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "dialogs/lineinput.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "support/commands.h"
#include "support/memory.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/keytable.h"
#include "terminal/screen.h"
#include "text/filetable.h"

namespace wej {

// Room for the readable form of a captured key.
constexpr int CAPSHOWSIZE = 4 * KEYCAPSIZE + KEYNAMEMAX + 32;

// Slots are scanned from the start, so the lowest-numbered free slot (keycode -1) is returned; -1
// means the table is full.
int
getkeyslot()
{
    for (int i = 0; i < MAXKEYS; i++)
        if (ourkeys[i].keycode == -1)
            return i;
    return -1;
}

// Compares two sequences byte by byte. It returns 2 when they are equal, 1 when one is a prefix of
// the other, and 0 when they differ or either is empty. For example, "^D" against "^D^X" returns
// 1, and "ab" against "ac" returns 0.
int
isinside(const char *a, const char *b)
{
    if (!*a || !*b)
        return 0;
    while (*a && *a == *b) {
        a++;
        b++;
    }
    if (!*a && !*b)
        return 2;
    return !*a || !*b ? 1 : 0;
}

// The descriptions of the results, indexed by minus the result.
static const char *const conflictdesc[] = {
    "keycode=%d, no key assigned.",
    "Keycode=%d, Key table full.",
    "keycode=%d, two keys overlap. %s",
    "keycode=%d has one key. %s",
    "keycode=%d has multiple keys. %s",
};

// The scan stops at the first used slot that matches, so a prefix hit in an earlier slot is
// reported as an overlap even if a later slot holds the exact sequence. The results are the
// legend's flags: 0 free, -1 full, -2 overlap, -3 one key, -4 several keys.
int
keyconflict(const char *seq, int *keycode, int *slot, char *desc)
{
    int found = -1, how = 0;
    for (int i = 0; i < MAXKEYS && found < 0; i++) {
        if (ourkeys[i].keycode != -1 && (how = isinside(ourkeys[i].seq, seq)) != 0)
            found = i;
    }
    char id[KEYDESCSIZE] = "";
    int r;
    if (found >= 0) {
        *keycode = ourkeys[found].keycode;
        *slot = found;
        int n = identifykey(*keycode, id);
        // Only an exact match (2) reaches the count from identifykey; more than one key for the
        // keycode makes the result shared.
        r = how == 1 ? KEYOVERLAP : n > 1 ? KEYSHARED : KEYONLY;
    } else {
        *keycode = 0;
        *slot = getkeyslot();
        // With no match, keycode is 0 and slot is the free slot, or -1 when the table is full.
        r = *slot < 0 ? KEYFULL : KEYFREE;
    }
    if (desc != nullptr) {
        // Only the three matched results have a %s for the key's description, so the id is passed
        // to those alone.
        if (r <= KEYOVERLAP)
            std::snprintf(desc, KEYCONFSIZE, conflictdesc[-r], *keycode, id);
        else
            std::snprintf(desc, KEYCONFSIZE, conflictdesc[-r], *keycode);
    }
    return r;
}

// The texts of refused definitions, indexed by minus the result.
static const char *const errtexts[] = {
    "Key sequence OK, no conflict.",
    "Can't define key. Key table full",
    "Can't define key. Key conflict",
    "Can't define key. Key sequence already used.",
    "Can't define key. Key sequence already used.",
};

const char *
errmsg(int result)
{
    // Results outside 0 to -4 fall back to the first text.
    return result <= KEYFREE && result >= KEYSHARED ? errtexts[-result] : errtexts[0];
}

// Compares pointers, not contents: only the very strings held by the built-in table count. An
// equal heap copy is not built-in.
static int
builtinseq(const char *p)
{
    for (const KeyEntry &e : ourkeysLINUX)
        if (e.seq == p)
            return 1;
    return 0;
}

void
nulloutkey(int slot)
{
    if (slot < 0 || slot >= MAXKEYS)
        return;
    const char *p = ourkeys[slot].seq;
    // Frees only heap copies; built-in constants and empty sequences are left alone.
    if (p != nullptr && *p && !builtinseq(p))
        std::free(const_cast<char *>(p));
    // The freed slot gets keycode -1, which getkeyslot and the conflict scan treat as free.
    ourkeys[slot] = KeyEntry{-1, ""};
}

int
putkeyslot(int slot, int keycode, const char *seq)
{
    char *copy;
    // The copy is made before the slot is cleared, so seq may be the slot's own sequence. A failed
    // copy returns 0 and leaves the slot untouched.
    if (slot < 0 || slot >= MAXKEYS || !safecore(&copy, seq))
        return 0;
    nulloutkey(slot);
    ourkeys[slot] = KeyEntry{keycode, copy};
    return 1;
}

// ---------------------------------------------------------------- capturing

// Store byte c in the capture buffer of n bytes; a full buffer rings.
static void
capturebyte(char *buf, int *n, int c)
{
    // One byte is kept for the closing NUL, so at most KEYCAPSIZE-1 bytes are captured; further
    // bytes only ring.
    if (*n >= KEYCAPSIZE - 1) {
        bell();
        return;
    }
    buf[(*n)++] = static_cast<char>(c);
    buf[*n] = 0;
}

// Reads raw bytes until RETURN and echoes the readable form after each byte. Returns 1 when at
// least one byte was captured.
int
getkeyseq(const char *prompt, char *buf)
{
    bell();
    macabort();
    int n = 0;
    buf[0] = 0;
    bbanner(prompt, ": ");
    for (;;) {
        int c = getbyte();
        if (c == '\r')
            break;
        if (c <= 0)
            continue;
        // Byte 16 captures the next byte as it is, so RETURN, backspace or DEL can be part of a
        // key.
        if (c == 16) {
            c = getbyte();
            if (c > 0)
                capturebyte(buf, &n, c);
        } else if ((c == 127 || c == 8) && n > 0) {
            // Backspace or DEL on an empty buffer is not a deletion; it falls through and is
            // captured as the key's first byte.
            buf[--n] = 0;
        } else {
            capturebyte(buf, &n, c);
        }
        char show[CAPSHOWSIZE];
        printseq("End with RETURN: ", buf, show);
        banner(show);
    }
    return n > 0;
}

// ---------------------------------------------------------------- changes

// Bind key to keycode in the free slot the conflict test found.
static int
definekey(const char *key, int keycode)
{
    int kc, slot;
    int r = keyconflict(key, &kc, &slot, nullptr);
    // Only a free result goes on: any match or overlap, or a full table, is refused with its
    // message.
    if (r != KEYFREE) {
        bellpressany(errmsg(r));
        return -1;
    }
    // An unbindable keycode is refused without a message here.
    if (!bindablecode(keycode))
        return -1;
    if (!putkeyslot(slot, keycode, key)) {
        bellpressany("Can't malloc, low memory");
        return -1;
    }
    // The slot found by the conflict test is filled before the table is sorted and the change
    // recorded in the setup file.
    sorttable();
    macrosfile(keycode, key, 2);
    return 0;
}

// Remove key, expected to belong to keycode; another keycode's key only
// after "Kill this key".
static int
removekey(const char *key, int keycode)
{
    int kc, slot;
    int r = keyconflict(key, &kc, &slot, nullptr);
    // An overlap or a free result means no slot holds exactly this sequence.
    if (r != KEYONLY && r != KEYSHARED) {
        bellpressany("Can't kill key. Key not found");
        return -1;
    }
    if (kc != keycode) {
        bell();
        if (!getyesno("Kill this key"))
            return -1;
    }
    // The removal is recorded under the owner found by the test (kc), which may differ from the
    // expected keycode once the user has agreed.
    macrosfile(kc, key, 1);
    nulloutkey(slot);
    sorttable();
    return 0;
}

// The sequence is copied first: it may be a slot's own copy, which a
// removal frees.
int
keyinsert(const char *seq, int mode, int keycode)
{
    char key[KEYCAPSIZE];
    strncpy(key, seq, KEYCAPSIZE - 1);
    if (!*key)
        return -1;
    // Removal skips the usability test; -1 means the key starts with a typed character, and any
    // other negative means it is too long.
    int usable = mode == KEYREMOVE ? 1 : keyusable(key);
    if (usable < 0) {
        bellpressany(usable == -1 ? "Can't define key. It starts with a typed character"
                                  : "Can't define key. Key sequence too long");
        return -1;
    }
    if (mode == KEYMACRO)
        return macrokeyinsert(key);
    if (mode == KEYREMOVE)
        return removekey(key, keycode);
    return definekey(key, keycode);
}

int
addkey(int keycode)
{
    char buf[KEYCAPSIZE];
    // Keycode 0 is the conflict test's "no key", so it cannot be bound.
    if (keycode == 0 || !getkeyseq("New key", buf))
        return -1;
    return keyinsert(buf, KEYDEFINE, keycode);
}

int
killkey(const char *seq)
{
    char key[KEYCAPSIZE];
    char desc[KEYCONFSIZE];
    int kc, slot;
    strncpy(key, seq, KEYCAPSIZE - 1);
    int r = keyconflict(key, &kc, &slot, desc);
    banner(desc);
    // A keycode with a single key is removed under its own keycode, so removekey asks nothing.
    if (r == KEYONLY)
        return keyinsert(key, KEYREMOVE, kc);
    if (r != KEYSHARED) {
        bellpressany("Some error in killkey");
        return -1;
    }
    char id[KEYDESCSIZE];
    char prompt[KEYDESCSIZE + 16];
    identifykey(kc, id);
    std::snprintf(prompt, sizeof prompt, "Delete which %s", id);
    bell();
    // With several keys on the keycode, the one to delete is captured again. If it belongs to
    // another keycode, removekey asks before killing it.
    if (!getkeyseq(prompt, key))
        return -1;
    return keyinsert(key, KEYREMOVE, kc);
}

// ---------------------------------------------------------------- report

static const char *const legend[] = {
    "Check key conflicts, verbose.",
    "Key array 1: ourkeys[].",
    "A summary is printed after each array is checked for conflicts.",
    "",
    "flag:  0  No key assigned, new key table slot available.",
    "      -1  No key assigned and key table is full, no slot available.",
    "      -2  Key conflict, substring error. See the example below.",
    "      -3  Key assigned to a Keycode (integer), just one key table entry.",
    "      -4  Key assigned to a Keycode with two or more key table entries.",
    "",
    "Key Conflict Example: Key has no action.",
    "  Suppose '^D' is assigned to [DELCHAR], delete character right,",
    "  and '^D^X' is assigned to [WORDERASE], delete the word right.",
    "  When the keyboard sends '^D', then WEJ waits for '^X', not acting on '^D'.",
    "  So '^D' has no action, but '^D^X' works as expected. The issue can happen",
    "  by hand editing of ~/.wejrc or a keymap file.",
    "",
};

// Every key of a command or macro with its test result, then the counts.
static void
writereport(FILE *out)
{
    for (const char *l : legend)
        std::fprintf(out, "%s\r\n", l);
    std::fputs("Checking key array 1: ourkeys[]\r\n", out);
    int codes[MAXKEYS];
    int ncodes = 0, nlines = 0, overlaps = 0;
    for (int i = 0; i < MAXKEYS; i++) {
        int k = ourkeys[i].keycode;
        // Only keycodes above 999 are listed; free slots (-1) are skipped by the same test.
        if (k <= 999)
            continue;
        int seen = 0;
        // Distinct keycodes are gathered so the second count counts each keycode once.
        for (int j = 0; j < ncodes && !seen; j++)
            seen = codes[j] == k;
        if (!seen)
            codes[ncodes++] = k;
        int kc, slot;
        char desc[KEYCONFSIZE];
        char key[CAPSHOWSIZE];
        // Each listed key is tested again as if it were new. Its own slot or an earlier
        // overlapping one is found, so a -2 here marks a real conflict.
        int r = keyconflict(ourkeys[i].seq, &kc, &slot, desc);
        // The readable form needs room for KEYCAPSIZE bytes, so longer sequences are shown as
        // "(too long)" instead.
        if (std::strlen(ourkeys[i].seq) < KEYCAPSIZE)
            printseq("", ourkeys[i].seq, key);
        else
            std::strcpy(key, "(too long)");
        std::fprintf(out, "1: flag=%d, key=%s, %s\r\n", r, key, desc);
        nlines++;
        overlaps += r == KEYOVERLAP;
    }
    std::fprintf(out, "Key array 1: ourkeys[] key seq count = %d\r\n", nlines);
    std::fprintf(out, "Key array 1: ourkeys[] key code count = %d\r\n", ncodes);
    std::fprintf(out, "Key array 1: key conflict count (flag=-2) = %d\r\n", overlaps);
}

int
testKeymapsONLY(char *path)
{
    // path receives this name on success, so it needs room for its 15 bytes.
    char name[] = "/tmp/wejXXXXXX";
    path[0] = 0;
    int fd = ::mkstemp(name);
    FILE *f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    // Without a file the report goes to stdout, and path stays empty with result 0.
    if (f == nullptr) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(name);
        }
        writereport(stdout);
        std::fflush(stdout);
        return 0;
    }
    writereport(f);
    int bad = std::ferror(f);
    // A write error or a failed close removes the file, so a 1 result always names a complete
    // report.
    if (std::fclose(f) != 0 || bad) {
        ::unlink(name);
        return 0;
    }
    std::strcpy(path, name);
    return 1;
}

}  // namespace wej
