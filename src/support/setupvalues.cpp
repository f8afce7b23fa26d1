// setupvalues.cpp: the settings without a module of their own and the
// setup-file line reader.
#include "support/setupvalues.h"

#include <climits>
#include <cstring>

namespace wej {

char *accentchars = nullptr;
int NUMACCENT = 0;

int ACTIONSTART = 1;

int KEYMODE = 1;
int INDENAUTO = 1;
int HangingIndent = 1;
int WRDWRP = 0;
int margin = 72;
int FOLDCASE = 1;
int BACKUPS = 1;
int DOSTATUS = 1;
int TSTOPS = 8;
int drawstyle = 1;
int ReportExportImport = 1;
int SYSATT = 7;
int titlattr = 128;
int windattr = 7;
int bordattr = 112;
int EMACSMODE = 0;
int _egavga = 1;
int PRTlpp = 55;
int PRTleft = 5;
int PRTtop = 5;
int PRTbot = 6;
int PRTff = 1;
int TABINSERT = 0;
int zero = -128;
int MAXKILLER = 400;
int SUSPENDexit = 0;
int boxcharset = 0;

// fgetLN returns the length plus 1, so an empty line gives 1 and stays apart from the -1 at the
// end of the file.
int
fgetLN(char *buf, FILE *f)
{
    int n = 0;
    int c;
    while ((c = std::getc(f)) != EOF) {
        if (c == '\n') {
            // Only a CR that directly precedes the line feed is dropped; a CR elsewhere in the
            // line stays in buf.
            if (n > 0 && buf[n - 1] == '\r')
                n--;
            buf[n] = 0;
            return n + 1;
        }
        buf[n++] = static_cast<char>(c);
        if (n == LNBUFSIZE - 1) {
            // A full piece: a line feed right after it still ends this
            // line; anything else starts the next piece.
            c = std::getc(f);
            // The peeked line feed is consumed, so a 511-byte line followed by LF does not also
            // yield an empty line next time.
            if (c != '\n' && c != EOF)
                std::ungetc(c, f);
            if (c == EOF)
                break;
            buf[n] = 0;
            return n + 1;
        }
    }
    // The bytes gathered since the last line end are thrown away, which is why a final line
    // without a line feed is never returned.
    buf[0] = 0;
    return -1;
}

int
isacommentline(const char *line)
{
    return line[0] == ';' || line[0] == '#';
}

int
setupnumber(const char *line, int *out)
{
    const char *p = std::strchr(line, '=');
    if (p == nullptr)
        return 0;
    p++;
    while (*p == ' ' || *p == '\t')
        p++;
    int neg = 0;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        // The limit is INT_MAX + 1 so that the most negative int still parses: "-2147483648" gives
        // 2147483648, then -2147483648, which is accepted.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return -1;
    }
    if (neg)
        v = -v;
    // Only a positive value can be too large here, for example "2147483648", which returns -1.
    if (v > INT_MAX)
        return -1;
    *out = static_cast<int>(v);
    return 1;
}

}  // namespace wej
