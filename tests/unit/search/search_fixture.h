// search_fixture.h: the small editor of text_fixture.h with the built-in
// key table, an empty search history and the search settings at their
// defaults, for the search, history and prompt tests. Patterns are written
// with '@' standing for the anchor byte (the `zero` setting, 0x80).
#pragma once

#include <string>

#include "dialogs/history.h"
#include "dialogs/lineinput.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "search/search.h"
#include "support/buffers.h"
#include "support/setupvalues.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "../text/text_fixture.h"

namespace searchtest {

// '@' becomes the anchor byte.
inline std::string
anchored(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c == '@')
            c = static_cast<char>(0x80);
    return out;
}

class SearchTest : public texttest::TextTest {
protected:
    void SetUp() override
    {
        using namespace wej;
        texttest::TextTest::SetUp();
        keep = {FOLDCASE, zero, TABINSERT, insmode, showENTERmessage, lastoneGlobal, MAXMB,
                macbuf, macmax, macind, macrep};
        FOLDCASE = 1;
        zero = -128;
        showENTERmessage = 1;
        loadbuiltinkeys();
        sorttable();
        clearhistory();
    }
    void TearDown() override
    {
        using namespace wej;
        clearhistory();
        FOLDCASE = keep.foldcase;
        zero = keep.zero;
        TABINSERT = keep.tabinsert;
        insmode = keep.insmode;
        showENTERmessage = keep.showenter;
        MAXMB = keep.maxmb;
        macbuf = keep.macbuf;
        macmax = keep.macmax;
        macind = keep.macind;
        macrep = keep.macrep;
        zeroleft = zeroright = 0;
        texttest::TextTest::TearDown();
    }

    // Make s (with '@' anchors) the search string, without the history.
    static void setSearch(const std::string &s)
    {
        std::string a = anchored(s);
        wej::copysrcharg(a.c_str());
        wej::clearhistory();
    }

    // Put the cursor on 0-based character p of the window row r.
    static void place(int r, int p)
    {
        using namespace wej;
        lncount += r - row;
        row = r;
        curoff = 0;
        col = 0;
        curfix(p + 1, 0);
    }

    // The cursor's line number and character position.
    static std::pair<int, int> where() { return {wej::lncount, wej::curoff + wej::col}; }

private:
    struct Keep {
        int foldcase, zero, tabinsert, insmode, showenter, lastone, maxmb;
        char *macbuf;
        int macmax, macind, macrep;
    } keep{};
};

}  // namespace searchtest
