// card.cpp: the key card program, wejhelpbu. It stands alone and uses
// nothing of the editor but the card text beside it.
#include "card.h"

#include <cstdio>

#include "cardtext.h"

namespace wej {

static const char cardprompt[] = "Press [RETURN] to continue, [Q] to quit: ";

// First bytes of an answer that end the program; 3 is Ctrl-C typed
// into a terminal that passes it through.
static const unsigned char quitbytes[] = {'Q', 'q', 'E', 'e', 'S', 's', 3};

void
clrscr()
{
    std::fputs("\x1b[H\x1b[2J", stdout);
}

// Only the first byte of an answer counts. The rest of the line, however
// long, is read and dropped here, so that it never answers a later screen.
// A last line without a line end still counts as an answer.
int
getch()
{
    int first = std::getc(stdin);
    int c = first;

    while (c != '\n' && c != EOF)
        c = std::getc(stdin);
    return first == EOF ? -1 : first;
}

int
cardQuits(int c)
{
    for (unsigned char q : quitbytes)
        if (c == q)
            return 1;
    return 0;
}

int
cardShow(int first)
{
    int last = first + PAGELINES < HLPLINES ? first + PAGELINES : HLPLINES;

    clrscr();
    for (int i = first; i < last; i++) {
        std::fputs(hlp[i], stdout);
        std::putc('\n', stdout);
    }
    std::fputs(cardprompt, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return -1;
    return 1;
}

// After the last screen the program ends whatever the answer; the screen
// is left as it is. At the end of input a line end is written so that
// whatever runs next starts on a fresh line.
int
cardRun()
{
    for (int first = 0; first < HLPLINES; first += PAGELINES) {
        if (cardShow(first) < 0)
            return -1;
        int c = getch();
        if (c < 0) {
            std::putc('\n', stdout);
            std::fflush(stdout);
            return 1;
        }
        if (cardQuits(c))
            return 1;
    }
    return 1;
}

}  // namespace wej

int
main()
{
    return wej::cardRun() < 0 ? 1 : 0;
}
