// settings.cpp: the settings table, loadrc and the start-up search for the
// setup file.
#include "keys/settings.h"

#include <climits>
#include <cstring>

#include "dialogs/lineinput.h"
#include "support/buffers.h"
#include "support/consent.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "support/supportfiles.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/undo.h"

namespace wej {

int modesnamed = 0;

// Ranges: the settings that size buffers, index tables or divide are kept
// within bounds a user could sensibly want; every other setting takes any
// int. The longest line is bounded so that a memory block always holds two
// lines (see fitsizes in startup.h), and the window within the row buffers.
constexpr int ANY_LO = INT_MIN;
constexpr int ANY_HI = INT_MAX;
constexpr int LINE_HI = 4000;  // longest MAXLN accepted

const SetupEntry setuptab[NSETUP] = {
    {"sel", &KEYMODE, 1, 0, 3},  // 0: the built-in table alone
    {"aut", &INDENAUTO, 1, ANY_LO, ANY_HI},
    {"han", &HangingIndent, 1, ANY_LO, ANY_HI},
    {"wor", &WRDWRP, 0, ANY_LO, ANY_HI},
    {"rig", &margin, 72, 0, LINE_HI},
    {"bit", &BITSTRIP, 0, ANY_LO, ANY_HI},
    {"det", &DETABBER, 1, ANY_LO, ANY_HI},
    {"fol", &FOLDCASE, 1, ANY_LO, ANY_HI},
    {"ins", &INSMD, 1, ANY_LO, ANY_HI},
    {"bac", &BACKUPS, 1, 0, 2},
    {"sta", &DOSTATUS, 1, 0, 3},
    {"scr", &TSTOPS, 8, 1, LINE_HI},
    {"fil", &STOPS, 8, 1, 256},
    {"dra", &drawstyle, 1, 1, 5},
    {"imp", &intexttype, 3, 1, 4},
    {"exp", &outtexttype, 3, 1, 4},
    {"rep", &ReportExportImport, 1, ANY_LO, ANY_HI},
    {"max", &MAXMB, 256, 1, 65536},
    {"inf", &maxinfo, 100, 2, 10000},
    {"ava", &MACNUM, 100, 0, 1000},
    {"oth", &SYSATT, 7, ANY_LO, ANY_HI},
    {"tit", &titlattr, 128, ANY_LO, ANY_HI},
    {"win", &windattr, 7, ANY_LO, ANY_HI},
    {"bor", &bordattr, 112, ANY_LO, ANY_HI},
    {"mos", &MAXROWS, 40, 1, 1000},
    {"col", &COLMAX, 79, 1, LINE_HI - 10},
    {"ret", &EMACSMODE, 0, ANY_LO, ANY_HI},
    {"cga", &_egavga, 1, ANY_LO, ANY_HI},
    {"abo", &abortkey, 21, ANY_LO, ANY_HI},
    {"lpp", &PRTlpp, 55, ANY_LO, ANY_HI},
    {"lef", &PRTleft, 5, ANY_LO, ANY_HI},
    {"top", &PRTtop, 5, ANY_LO, ANY_HI},
    {"bot", &PRTbot, 6, ANY_LO, ANY_HI},
    {"for", &PRTff, 1, ANY_LO, ANY_HI},
    {"tab", &TABINSERT, 0, ANY_LO, ANY_HI},
    {"sea", &zero, -128, ANY_LO, ANY_HI},
    {"kil", &MAXKILLER, 400, 0, 100000},
    {"xms", &MAXXMS, 1024, 1, 1000000},
    {"blo", &SIZEKBLOCK, 16, 1, 1024},
    {"act", &ACTIONSTART, 1, ANY_LO, ANY_HI},
    {"tra", &BLANKSTRIP, 0, ANY_LO, ANY_HI},
    {"xmo", &mouseswitch, 0, ANY_LO, ANY_HI},
    {"ans", &ansimode, 1, ANY_LO, ANY_HI},
    {"tfg", &textfgcolor, 30, ANY_LO, ANY_HI},
    {"tbg", &textbgcolor, 106, ANY_LO, ANY_HI},
    {"mfg", &menufgcolor, 37, ANY_LO, ANY_HI},
    {"mbg", &menubgcolor, 44, ANY_LO, ANY_HI},
    {"sus", &SUSPENDexit, 0, ANY_LO, ANY_HI},
    {"box", &boxcharset, 0, 0, 4},
    {"lin", &MAXLN, 160, 20, LINE_HI},
    {"row", &ROWMAX, 22, 0, 999},
    {"utf", &UTF8SET, 0, 0, 2},
    {"und", &UNDOMB, 64, 0, 65536},
};

// Apply one settings line: the first key whose three characters begin the
// line decides; a line without '=' or with a refused number changes nothing.
static void
applysetting(const char *line)
{
    for (const SetupEntry &e : setuptab) {
        if (std::strncmp(line, e.key, 3) != 0)
            continue;
        int v;
        if (setupnumber(line, &v) == 1 && v >= e.lo && v <= e.hi) {
            *e.value = v;
            modesnamed |= e.value == &TABINSERT ? NAMEDTAB : e.value == &EMACSMODE ? NAMEDRET : 0;
        }
        return;
    }
}

int
loadrc(const char *path)
{
    FILE *f = fopenrc(path);
    if (f == nullptr)
        return 0;
    char buf[LNBUFSIZE];
    while (fgetLN(buf, f) >= 0) {
        if (isacommentline(buf))
            continue;
        // Header, key, kill, macro, tool, foreign and browser lines are
        // not settings: the keymap reader takes them when loadkeys reads
        // the same file again, after the buffers they fill exist. Only a
        // line that begins with a settings key is used here.
        applysetting(buf);
    }
    std::fclose(f);
    return 1;
}

void
settingsDefaults()
{
    for (const SetupEntry &e : setuptab)
        *e.value = e.init;
    modesnamed = 0;
}

void
getsetupsSET(const char *text, int *loaded)
{
    const char *v = fpick("-s", text);
    if (*v == 0 || *loaded)
        return;
    if (namedfile(v) && loadrc(v) == 1) {
        setcopy(&USERFILE, v);
        *loaded = 1;
    }
}

// No setup file was named: the local one, else the user's, else the
// system file, of which the user then gets a copy.
static int
loaddefaultrc()
{
    char local[PATHBUFSIZE];
    std::snprintf(local, sizeof local, "./%s", basenameof(USERFILE));
    if (isrcfile(local) && consentgiven(local))
        return loadrc(local);
    if (loadrc(USERFILE))
        return 1;
    if (loadrc(SYSUSERFILE) == 0)
        return 0;
    CreateFILEcopy(SYSUSERFILE, USERFILE);
    return 1;
}

int
loadinifile(int argc, char **argv)
{
    int flag = 0;
    for (int i = 1; i < argc; i++)
        getsetupsDIR(argv[i], &flag);
    if (*SRCDIR == 0)
        zudazedawords(getsetupsDIR, &flag);
    setfiledefaults();
    int loaded = 0;
    for (int i = 1; i < argc; i++)
        getsetupsSET(argv[i], &loaded);
    if (!loaded)
        zudazedawords(getsetupsSET, &loaded);
    if (loaded)
        return 1;
    return loaddefaultrc();
}

int
queryLocalWejSet()
{
    const char *dir = cwd();
    const char *base = basenameof(USERFILE);
    size_t size = std::strlen(dir) + std::strlen(base) + 1;
    char *local = static_cast<char *>(core(size));
    std::snprintf(local, size, "%s%s", dir, base);
    if (!isrcfile(local) && getyesno("Create local .wejrc")
        && CreateFILEcopy(USERFILE, local) == 1) {
        consentrecord(local);
        freeup(USERFILE);
        USERFILE = local;
        return 1;
    }
    freeup(local);
    return 0;
}

}  // namespace wej
