// commands.h: the keycode space and the names of the command codes. The
// numbers are fixed: setup files, keymap files and key dumps store them.
// Codes not named here have no action.
#pragma once

namespace wej {

// The keycode space.
constexpr int NOACTION = -1;         // aborted macro input: no action
constexpr int LITERALBASE = 256;     // 256 + b: put byte b into the text literally
constexpr int COMMANDBASE = 1000;    // first command code
constexpr int ARGFORM = 5000;        // added to a command given with a text argument
constexpr int MACROKEY = 15000;      // store the default macro under a key; + n runs slot n
constexpr int EXTRAFIRST = 2001;     // commands beyond the first thousand: EXTRAFIRST..EXTRALAST
constexpr int EXTRALAST = 2099;      // (no argument form)
constexpr int NULBYTE = 128;         // the input layer's stand-in for a typed NUL byte

// A code is a character (for line editing) when its bits 8..15 are clear.
constexpr bool
ischaractercode(int keycode)
{
    return (keycode & 0xFF00) == 0;
}

// Cursor and window.
constexpr int BACKTAB = 1003;        // back to the previous tab stop
constexpr int CURSORUP = 1004;       // up one line
constexpr int CURSORDOWN = 1005;     // down one line
constexpr int CURSORLEFT = 1006;     // left one column
constexpr int CURSORRIGHT = 1007;    // right one column
constexpr int WINDOWTOP = 1008;      // top row of the window, column 0
constexpr int PAGEDOWN = 1016;       // one window height on
constexpr int SCROLLAHEAD = 1017;    // text up one line, cursor stays on its line
constexpr int TEXTTOP = 1018;        // top of the text
constexpr int SCROLLBACK = 1019;     // text down one line, cursor stays on its line
constexpr int PAGEUP = 1020;         // one window height back
constexpr int GOTOLINE = 1087;       // "GOTO line number: "
constexpr int LINEEND = 1105;        // end of the line
constexpr int LINESTART = 1106;      // start of the line
constexpr int WINDOWBOTTOM = 1112;   // bottom row of the window, column 0
constexpr int TEXTEND = 1113;        // last line, end of line
constexpr int NEXTWORD = 1129;       // next word
constexpr int PREVWORD = 1130;       // previous word
constexpr int SETBOOKMARK = 1164;    // remember line and column
constexpr int GOTOBOOKMARK = 1165;   // back to the remembered place
constexpr int FOCUSCURSOR = 1166;    // redraw with the cursor line centred

// Editing.
constexpr int TABKEY = 1001;         // on to the next tab stop
constexpr int RETURNKEY = 1002;      // start of the next line
constexpr int INSERTLINE = 1009;     // empty line at the cursor
constexpr int DELCHAR = 1011;        // delete the character under the cursor
constexpr int INSERTMODE = 1012;     // toggle insert and overwrite
constexpr int SPLITLINE = 1031;      // split the line at the cursor
constexpr int LITERALBYTE = 1033;    // next raw byte into the text
constexpr int JUSTIFYLINE = 1040;    // reformat the paragraph
constexpr int FLIPBIT7 = 1050;       // flip bit 7 of the character left of the cursor
constexpr int LOWERCHAR = 1081;      // lower-case the character at the cursor
constexpr int LOWERWORD = 1082;      // lower-case the word at the cursor
constexpr int UPPERCHAR = 1083;      // upper-case the character at the cursor
constexpr int UPPERWORD = 1084;      // upper-case the word at the cursor
constexpr int CENTERLINE = 1090;     // centre the cursor line
constexpr int FOREIGNCHAR = 1123;    // swap the character left of the cursor for its partner
constexpr int CAPITALWORD = 1128;    // capitalise the word at the cursor
constexpr int SWAPCHARS = 1132;      // transpose the two characters at the cursor
constexpr int SWAPLINES = 1133;      // transpose the cursor line with the next
constexpr int DELWORD = 1134;        // delete the word at the cursor
constexpr int LINEFEED = 1145;       // split the line, cursor on the new line
constexpr int ZEROCHAR = 1159;       // put the `zero` byte into the text
constexpr int BACKSPACE = 1185;      // delete left of the cursor
constexpr int UNDO = 2001;           // take back the last change of the file
constexpr int REDO = 2002;           // make the last change taken back again

// Lines and the NotePad.
constexpr int DELLINE = 1010;        // delete the cursor line onto the NotePad
constexpr int KILLTOEND = 1021;      // delete to the end of the line onto the NotePad
constexpr int COPYLINE = 1023;       // append the cursor line to the NotePad, move down
constexpr int PASTELINE = 1024;      // insert the NotePad's last lines
constexpr int KILLLINES = 1036;      // delete lines onto the NotePad
constexpr int DUPLINE = 1091;        // copy the cursor line as a NotePad record
constexpr int ERASENOTEPAD = 1092;   // empty the NotePad
constexpr int ERASELINES = 1104;     // "Delete lines. How many? " without saving
constexpr int KILLWHOLELINE = 1120;  // delete the line's whole text onto the NotePad
constexpr int RECOVERLINES = 1139;   // bring back killed lines
constexpr int MEMORYPURGE = 1140;    // kill list into the NotePad

// Phrase and numbers.
constexpr int FILLPHRASE = 1100;     // "Fill phrase: "
constexpr int PASTEPHRASE = 1101;    // insert the phrase
constexpr int COPYPHRASE = 1102;     // phrase as a NotePad record
constexpr int KILLPHRASE = 1103;     // delete the phrase where it matches
constexpr int INTMATH = 1153;        // integer arithmetic on the phrase
constexpr int FLOATMATH = 1160;      // floating-point arithmetic on the phrase
constexpr int FLOATFORMAT = 1161;    // output format of floating results
constexpr int SCICALC = 1162;        // scientific calculator on the phrase
constexpr int HEXTODEC = 1172;       // hexadecimal phrase to decimal
constexpr int OCTTODEC = 1173;       // octal phrase to decimal

// Blocks.
constexpr int PASTEBLOCK = 1114;     // paste NotePad records by a chosen method
constexpr int MOVEBLOCK = 1116;      // marked region to the NotePad, deleted
constexpr int COPYBLOCK = 1118;      // marked region to the NotePad
constexpr int SETMARK = 1124;        // block mark at the cursor
constexpr int SHOWBLOCK = 1125;      // show the marked region
constexpr int SWAPMARK = 1126;       // exchange mark and cursor

// Search.
constexpr int SEARCHFWD = 1013;      // search forward
constexpr int SEARCHREV = 1014;      // search backward
constexpr int FOLDCASEKEY = 1054;    // toggle case folding
constexpr int SETSEARCH = 1089;      // "Search for: "
constexpr int QUERYREPLACE = 1110;   // search and replace with confirmation
constexpr int LINESEARCHFWD = 1157;  // forward search within the cursor line
constexpr int LINESEARCHREV = 1158;  // backward search within the cursor line
constexpr int PROMPTSEARCHFWD = 1186;  // "Search for: ", then forward; again at once: the next match
constexpr int PROMPTSEARCHREV = 1187;  // the same backward

// Files.
constexpr int SAVEEXIT = 1026;       // save if changed, then leave
constexpr int PASTEDIR = 1027;       // insert a directory listing
constexpr int OPENFILE = 1028;       // "Enter file to load: "
constexpr int INJECTFILE = 1029;     // insert a file at the cursor
constexpr int SAVEFILE = 1032;       // save the current file
constexpr int NEXTFILE = 1048;       // next file
constexpr int SAVECLOSE = 1049;      // save if changed, then close
constexpr int CLOSEFILE = 1055;      // close, asking "Discard edit"
constexpr int QUITEDITOR = 1080;     // leave the editor
constexpr int SAVEAS = 1086;         // "Enter new file name: "
constexpr int NEWFILE = 1093;        // new untitled file
constexpr int EXPORTIMPORT = 1098;   // input and output file types
constexpr int RENAMEFILE = 1099;     // "New name: "
constexpr int PREVFILE = 1121;       // previous file
constexpr int PRINTFILE = 1135;      // print through the print filter
constexpr int FINDWINDOW = 1156;     // choose an open file from a list
constexpr int RELOADFILE = 1170;     // read the file again from disk
constexpr int NEWFOLDER = 1181;      // create a directory

// Tools.
constexpr int SUSPENDEDITOR = 1034;  // job-control suspend
constexpr int COMMANDSHELL = 1042;   // interactive shell
constexpr int EXECPROGRAM = 1122;    // run a command, wait for a key
constexpr int EXECSCRIPT = 1169;     // run a command
constexpr int COMMANDPIPE = 1177;    // insert a command's output

// Keys and macros.
constexpr int MACROSTOP = 1022;      // stop recording, or run the default macro
constexpr int MACROSTART = 1041;     // start recording the default macro
constexpr int MACROREPEAT = 1095;    // run the default macro n times
constexpr int DUMPKEYS = 1108;       // write wej-dump.key
constexpr int READKEYMAP = 1111;     // load a keymap file
constexpr int DUMPMACROS = 1127;     // write wej-macro.key
constexpr int REPEATCOUNT = 1138;    // "Repeat count" for the next command
constexpr int EMACSKEYS = 1142;      // Emacs key set
constexpr int WORDSTARKEYS = 1143;   // WordStar key set
constexpr int WORDPERFKEYS = 1144;   // WordPerfect key set
constexpr int KEYTUTOR = 1147;       // key tutor and editor
constexpr int MACROEDITOR = 1171;    // macro library editor
constexpr int SHOWKEYPRESS = 1180;   // show the bytes of key presses
constexpr int KEYCONFLICTS = 1184;   // key conflict test

// Settings.
constexpr int TABMARGIN = 1037;      // tab stop and right margin
constexpr int STATUSMODE = 1038;     // cycle the status line mode
constexpr int AUTOINDENT = 1039;     // toggle auto-indent
constexpr int WORDWRAP = 1044;       // toggle word wrap
constexpr int DETABMODE = 1051;      // toggle tab expansion
constexpr int HIGHBITSTRIP = 1052;   // toggle bit-7 stripping
constexpr int INTERNALINFO = 1053;   // sizes, memory and paths
constexpr int BOXDRAW = 1096;        // line-drawing mode
constexpr int WINDOWRESIZE = 1109;   // prompt for rows and columns
constexpr int COLORSETUP = 1131;     // colours and attributes
constexpr int SHOWASCII = 1136;      // status line NORMAL or ASCII TABLE
constexpr int PRINTERSETUP = 1137;   // print setup note
constexpr int BACKUPMODES = 1141;    // choose the backup mode
constexpr int MOUSEON = 1151;        // xterm mouse reporting on
constexpr int MOUSEOFF = 1152;       // xterm mouse reporting off
constexpr int TERMSIZE = 1168;       // window size from the terminal
constexpr int HANGINDENT = 1174;     // toggle hanging indent
constexpr int MENUBOXSETUP = 1178;   // box character set 0..4
constexpr int TRAILSTRIP = 1179;     // toggle trailing-blank stripping

// Help and menus.
constexpr int TEXTMANUAL = 1043;     // page through the text manual
constexpr int OPENMENU = 1088;       // the pull-down menus
constexpr int BRIEFMANUAL = 1094;    // key summary card in a terminal
constexpr int HTMLMANUAL = 1175;     // HTML manual in the browser
constexpr int SETBROWSER = 1176;     // the browser command

// Codes the loop resolves before dispatch.
constexpr int ARGPREFIX = 1015;      // "ENTER:" text argument for the next command
constexpr int NOKEY = 1085;          // no action: cancelled or unbound input

// Input events.
constexpr int MOUSEPRESS = 1148;     // xterm mouse button pressed
constexpr int MOUSERELEASE = 1149;   // mouse button released
constexpr int MOUSERELEASE2 = 1150;  // mouse button released, second report form

// Bound by the built-in key table; the prompt editor gives them meaning.
constexpr int PROMPTTOKEN = 1035;    // prompt: take the next token of the file text
constexpr int UNUSEDKEY = 1167;      // no action anywhere
constexpr int PROMPTCOLUMN = 1182;   // prompt: append the cursor's column number
constexpr int PROMPTROW = 1183;      // prompt: append the cursor's row number

}  // namespace wej
