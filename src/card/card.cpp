// card.cpp: the key card program, wejhelpbu. It stands alone and uses
// nothing of the editor but the card text beside it.
#include "card.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

#include "cardkeys.h"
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
cardRows()
{
    struct winsize ws;
    if (::isatty(1) && ::ioctl(1, TIOCGWINSZ, &ws) == 0)
        return ws.ws_row;
    return 0;
}

// A line that only draws: blanks and box characters.
static int
drawingonly(const char *s)
{
    for (; *s; s++)
        if (*s != ' ' && *s != '*' && *s != '=' && *s != '|' && *s != '-' && *s != '+')
            return 0;
    return 1;
}

// Drop the last line of shown[0..*n) that pick accepts, never the first.
static int
dropone(int *shown, int *n, int (*pick)(const char *))
{
    for (int i = *n - 1; i > 0; i--) {
        if (pick(cardline(shown[i]))) {
            for (int j = i; j + 1 < *n; j++)
                shown[j] = shown[j + 1];
            (*n)--;
            return 1;
        }
    }
    return 0;
}

static int
emptyline(const char *s)
{
    return *s == 0;
}

int
cardScreen(int first, int rows, int *shown, int *n)
{
    int pageend = (first / PAGELINES + 1) * PAGELINES;
    if (pageend > cardlines())
        pageend = cardlines();
    *n = 0;
    for (int i = first; i < pageend; i++)
        shown[(*n)++] = i;
    int room = rows - 1;  // the prompt takes the last row
    if (rows <= 1 || *n <= room)
        return pageend;
    // Too long for the terminal: a closing line that only draws goes, then
    // empty lines, so the page's first line, its headings, stays in sight.
    while (*n > room && shown[*n - 1] == pageend - 1 && drawingonly(cardline(shown[*n - 1])))
        (*n)--;
    while (*n > room && dropone(shown, n, emptyline)) {
    }
    if (*n <= room)
        return pageend;
    *n = room;
    return shown[room - 1] + 1;
}

int
cardShow(const int *shown, int n)
{
    clrscr();
    for (int i = 0; i < n; i++) {
        std::fputs(cardline(shown[i]), stdout);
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
    int rows = cardRows();
    cardkeys(nullptr);
    for (int first = 0; first < cardlines();) {
        int shown[PAGELINES], n;
        int next = cardScreen(first, rows, shown, &n);
        if (cardShow(shown, n) < 0)
            return -1;
        int c = getch();
        if (c < 0) {
            std::putc('\n', stdout);
            std::fflush(stdout);
            return 1;
        }
        if (cardQuits(c))
            return 1;
        first = next;
    }
    return 1;
}

}  // namespace wej

int
main()
{
    return wej::cardRun() < 0 ? 1 : 0;
}
