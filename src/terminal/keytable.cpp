// keytable.cpp: the built-in key bindings. The slot order matters: it
// decides which of two bindings of one sequence the decoder delivers, and
// the lead-in set and key descriptions follow it.
#include "terminal/keytable.h"

#include "support/commands.h"

namespace wej {

// Sequences are written with octal escapes (\033 escape, \0nn control
// bytes), which never swallow a following character.
const KeyEntry ourkeysLINUX[BUILTINKEYS] = {
    // 0: menus, argument prefix, cursor keys.
    {OPENMENU, "\033OE"},
    {OPENMENU, "\037"},            // ^_
    {OPENMENU, "\033[E"},
    {ARGPREFIX, "\033[24~"},
    {ARGPREFIX, "\033OM"},
    {ARGPREFIX, "\033\033"},
    {TABKEY, "\011"},              // ^I
    {RETURNKEY, "\015"},           // ^M
    {LINEFEED, "\012"},            // ^J
    {NEXTWORD, "\033[1;5C"},
    {PREVWORD, "\033[1;5D"},
    {CURSORUP, "\033OA"},
    {CURSORDOWN, "\033OB"},
    {CURSORLEFT, "\033OD"},
    {CURSORRIGHT, "\033OC"},
    {LINEEND, "\033OF"},
    {LINEEND, "\033[1;3C"},
    {LINEEND, "\033[220z"},
    {LINESTART, "\033OH"},
    {LINESTART, "\033[1;3D"},
    // 20
    {LINESTART, "\033[214z"},
    {TEXTTOP, "\033[1;5H"},
    {TEXTEND, "\033[1;5F"},
    {SCROLLAHEAD, "\033[1;5B"},
    {SCROLLBACK, "\033[1;5A"},
    {PAGEDOWN, "\033[6~"},
    {PAGEDOWN, "\033[222z"},
    {PAGEUP, "\033[5~"},
    {PAGEUP, "\033[216z"},
    {INSERTLINE, "\016"},          // ^N
    // 30
    {DELLINE, "\031"},             // ^Y
    {DELCHAR, "\033[3~"},
    {DELCHAR, "\033[3z"},          // bound again in slot 43
    {BACKSPACE, "\177"},
    {INSERTMODE, "\033[2~"},
    {INSERTMODE, "\033[2z"},
    {LITERALBYTE, "\030"},         // ^X
    {COPYLINE, "\033[20~"},
    {COPYLINE, "\033[232z"},
    {PASTELINE, "\033[21~"},
    // 40
    {PASTELINE, "\033[233z"},
    {FOREIGNCHAR, "\034"},         // ^backslash
    {DELWORD, "\033[3;5~"},
    {DELWORD, "\033[3z"},          // bound already in slot 32
    {SEARCHFWD, "\033[15~"},
    {SEARCHFWD, "\006"},           // ^F, bound again in slot 50
    {SEARCHFWD, "\033[228z"},
    {SEARCHREV, "\033[17~"},
    {SEARCHREV, "\033g"},
    {SEARCHREV, "\033[229z"},
    // 50
    {QUERYREPLACE, "\006"},        // ^F, bound already in slot 45
    {MACROSTART, "\033[19~"},
    {MACROSTART, "\033[231z"},
    {MACROSTOP, "\033[18~"},
    {MACROSTOP, "\033[230z"},
    {FILLPHRASE, "\033[23~"},
    {JUSTIFYLINE, "\020"},         // ^P
    {QUITEDITOR, "\033x"},
    {NEXTFILE, "\014"},            // ^L
    {ZEROCHAR, "\200"},            // a typed NUL byte
    // 60
    {SUSPENDEDITOR, "\025\025"},   // ^U^U
    {MOUSEPRESS, "\033[M"},
    {MOUSERELEASE, "\033[t"},
    {MOUSERELEASE2, "\033[T"},
    {COMMANDSHELL, "\033[B"},
    {COMMANDSHELL, "\033[12~"},
    // 66: ^O followed by one byte.
    {KEYTUTOR, "\017h"},
    {HEXTODEC, "\017H"},
    {OCTTODEC, "\017O"},
    {MACROEDITOR, "\017e"},
    // 70
    {GOTOLINE, "\017\007"},
    {FOCUSCURSOR, "\017p"},
    {ERASELINES, "\017\031"},
    {SPLITLINE, "\017\016"},
    {RECOVERLINES, "\017&"},
    {MEMORYPURGE, "\017X"},
    {CENTERLINE, "\017c"},
    {SWAPCHARS, "\017t"},
    {SWAPLINES, "\017T"},
    {SEARCHFWD, "\017f"},
    // 80
    {SEARCHREV, "\017b"},
    {MACROSTART, "\017r"},
    {MACROSTOP, "\017m"},
    {MACROREPEAT, "\017\012"},
    {DUMPMACROS, "\0170"},
    {DUMPKEYS, "\017+"},
    {READKEYMAP, "\017@"},
    {ERASENOTEPAD, "\017\030"},
    {DUPLINE, "\017\001"},
    {KILLLINES, "\017\013"},
    // 90
    {FILLPHRASE, "\017\003"},
    {PASTEPHRASE, "\017\026"},
    {KILLPHRASE, "\017\032"},
    {COPYPHRASE, "\017\020"},
    {PROMPTTOKEN, "\033[21;5~"},
    {INTMATH, "\017i"},
    {TABMARGIN, "\017\024"},
    {DETABMODE, "\017\004"},
    {TEXTMANUAL, "\017\010"},
    {STATUSMODE, "\017\023"},
    // 100
    {AUTOINDENT, "\017\011"},
    {HANGINDENT, "\017\025"},
    {WORDWRAP, "\017\027"},
    {FLIPBIT7, "\017\005"},
    {FOLDCASEKEY, "\017\006"},
    {BACKUPMODES, "\017\002"},
    {SHOWASCII, "\017a"},
    {LINESEARCHFWD, "\017F"},
    {LINESEARCHREV, "\017B"},
    {FLOATMATH, "\017j"},
    // 110
    {FLOATFORMAT, "\017M"},
    {ZEROCHAR, "\017z"},
    {SCICALC, "\017k"},
    {PRINTERSETUP, "\017P"},
    {LOWERCHAR, "\017l"},
    {LOWERWORD, "\017L"},
    {UPPERCHAR, "\017u"},
    {UPPERWORD, "\017U"},
    {CAPITALWORD, "\017C"},
    {COMMANDSHELL, "\017\022"},
    // 120
    {EXECPROGRAM, "\017R"},
    {EXECSCRIPT, "\017\021"},
    {INTERNALINFO, "\017\017"},
    {BOXDRAW, "\017\014"},
    {WINDOWRESIZE, "\017-"},
    {UNUSEDKEY, "\017v"},
    {TERMSIZE, "\017W"},
    {MACROKEY, "\017s"},
    // 128: ^Q followed by one byte.
    {BACKTAB, "\021\011"},
    {LINEEND, "\021\004"},
    // 130
    {LINESTART, "\021\023"},
    {WINDOWTOP, "\021\005"},       // bound again in slot 137
    {WINDOWBOTTOM, "\021\030"},    // bound again in slot 138
    {TEXTTOP, "\021\022"},
    {TEXTEND, "\021\003"},
    {KILLTOEND, "\021\024"},
    {KILLWHOLELINE, "\021\031"},
    {WINDOWTOP, "\021\005"},
    {WINDOWBOTTOM, "\021\030"},
    {GOTOBOOKMARK, "\0210"},
    // 140
    {SETSEARCH, "\021\006"},
    {QUERYREPLACE, "\021\001"},
    {REPEATCOUNT, "\021\021"},
    {BRIEFMANUAL, "\021\010"},
    {SHOWKEYPRESS, "\021k"},
    {PREVFILE, "\021\014"},
    {COMMANDPIPE, "\021\020"},
    {MENUBOXSETUP, "\021b"},
    // 148: ^K followed by one or two bytes.
    {COPYLINE, "\013\003"},
    {PASTELINE, "\013\026"},
    // 150
    {SETBOOKMARK, "\0130"},
    {EMACSKEYS, "\013em"},
    {WORDSTARKEYS, "\013ws"},
    {WORDPERFKEYS, "\013wp"},
    {SETMARK, "\013\002"},
    {SWAPMARK, "\013\013"},
    {SHOWBLOCK, "\013s"},
    {COPYBLOCK, "\013c"},
    {MOVEBLOCK, "\013m"},
    {PASTEBLOCK, "\013p"},
    // 160
    {EXPORTIMPORT, "\013\024"},
    {OPENFILE, "\013\014"},
    {QUITEDITOR, "\013\032"},
    {SAVEEXIT, "\013\030"},
    {SAVECLOSE, "\013\004"},
    {SAVEFILE, "\013\023"},
    {SAVEAS, "\013\027"},
    {RENAMEFILE, "\013\016"},
    {NEWFILE, "\013\025"},
    {RELOADFILE, "\013\005"},
    // 170
    {INJECTFILE, "\013\022"},
    {PASTEDIR, "\013\006"},
    {PROMPTCOLUMN, "\013C"},
    {PROMPTROW, "\013R"},
    {NEWFOLDER, "\013\007"},
    {CLOSEFILE, "\013\021"},
    {FINDWINDOW, "\013\001"},
    {PRINTFILE, "\013\020"},
    // 178: bytes swallowed on purpose, and the conflict test.
    {NOKEY, "\377"},
    {NOKEY, "\032"},               // ^Z
    // 180
    {KEYCONFLICTS, "\013\012"},
};

}  // namespace wej
