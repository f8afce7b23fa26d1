#!/usr/bin/env python3
"""Write data/emacs.keys, data/wdstar.keys and data/wdperf.keys.

Each key set file starts with kill=*all and then binds everything the set
has: the editor's own keys (the built-in table) less those the set gives
another meaning, the keys terminals send (both cursor-key modes, Home, End,
the function keys and the Ctrl- and Shift-arrows of xterm, tmux, GNU
screen, rxvt and the Linux console), and the set's own keys. So a set gives
the same table whichever set was in use before, and the user's setup file,
read after it, can still change any key. A key of the set takes the place
of every built-in key it equals or is a prefix of (or that is a prefix of
it). Run from the top of the tree: python3 scripts/keysets.py
"""
import re
import sys

# The built-in table, in slot order (its two duplicate keys appear once,
# with the binding the decoder delivers).
BUILTIN = [
    ('\\EOE', 1088), ('^_', 1088), ('\\E[E', 1088), ('\\E[24~', 1015), ('\\EOM', 1015), ('\\E\\E', 1015),
    ('^I', 1001), ('^M', 1002), ('^J', 1145), ('\\E[1;5C', 1129), ('\\E[1;5D', 1130), ('\\EOA', 1004),
    ('\\EOB', 1005), ('\\EOD', 1006), ('\\EOC', 1007), ('\\EOF', 1105), ('\\E[1;3C', 1105),
    ('\\E[220z', 1105), ('\\EOH', 1106), ('\\E[1;3D', 1106), ('\\E[214z', 1106), ('\\E[1;5H', 1018),
    ('\\E[1;5F', 1113), ('\\E[1;5B', 1017), ('\\E[1;5A', 1019), ('\\E[6~', 1016), ('\\E[222z', 1016),
    ('\\E[5~', 1020), ('\\E[216z', 1020), ('^N', 1009), ('^Y', 1010), ('\\E[3~', 1011), ('\\177', 1185),
    ('\\E[2~', 1012), ('\\E[2z', 1012), ('^X', 1033), ('\\E[20~', 1023), ('\\E[232z', 1023),
    ('\\E[21~', 1024), ('\\E[233z', 1024), ('^\\', 1123), ('\\E[3;5~', 1134), ('\\E[3z', 1134),
    ('\\E[15~', 1013), ('\\E[228z', 1013), ('\\E[17~', 1014), ('\\Eg', 1014), ('\\E[229z', 1014),
    ('^F', 1110), ('\\E[19~', 1041), ('\\E[231z', 1041), ('\\E[18~', 1022), ('\\E[230z', 1022),
    ('\\E[23~', 1100), ('^P', 1040), ('\\Ex', 1080), ('^L', 1048), ('\\200', 1159), ('^U^U', 1034),
    ('\\E[M', 1148), ('\\E[t', 1149), ('\\E[T', 1150), ('\\E[B', 1042), ('\\E[12~', 1042),
    ('^Oh', 1147), ('^OH', 1172), ('^OO', 1173), ('^Oe', 1171), ('^O^G', 1087), ('^Op', 1166),
    ('^O^Y', 1104), ('^O^N', 1031), ('^O&', 1139), ('^OX', 1140), ('^Oc', 1090), ('^Ot', 1132),
    ('^OT', 1133), ('^Of', 1013), ('^Ob', 1014), ('^Or', 1041), ('^Om', 1022), ('^O^J', 1095),
    ('^O0', 1127), ('^O+', 1108), ('^O@', 1111), ('^O^X', 1092), ('^O^A', 1091), ('^O^K', 1036),
    ('^O^C', 1100), ('^O^V', 1101), ('^O^Z', 1103), ('^O^P', 1102), ('\\E[21;5~', 1035), ('^Oi', 1153),
    ('^O^T', 1037), ('^O^D', 1051), ('^O^H', 1043), ('^O^S', 1038), ('^O^I', 1039), ('^O^U', 1174),
    ('^O^W', 1044), ('^O^E', 1050), ('^O^F', 1054), ('^O^B', 1141), ('^Oa', 1136), ('^OF', 1157),
    ('^OB', 1158), ('^Oj', 1160), ('^OM', 1161), ('^Oz', 1159), ('^Ok', 1162), ('^OP', 1137),
    ('^Ol', 1081), ('^OL', 1082), ('^Ou', 1083), ('^OU', 1084), ('^OC', 1128), ('^O^R', 1042),
    ('^OR', 1122), ('^O^Q', 1169), ('^O^O', 1053), ('^O^L', 1096), ('^O-', 1109), ('^Ov', 1167),
    ('^OW', 1168), ('^Os', 15000), ('^Q^I', 1003), ('^Q^D', 1105), ('^Q^S', 1106), ('^Q^E', 1008),
    ('^Q^X', 1112), ('^Q^R', 1018), ('^Q^C', 1113), ('^Q^T', 1021), ('^Q^Y', 1120), ('^Q0', 1165),
    ('^Q^F', 1089), ('^Q^A', 1110), ('^Q^Q', 1138), ('^Q^H', 1094), ('^Qk', 1180), ('^Q^L', 1121),
    ('^Q^P', 1177), ('^Qb', 1178), ('^K^C', 1023), ('^K^V', 1024), ('^K0', 1164), ('^Kem', 1142),
    ('^Kws', 1143), ('^Kwp', 1144), ('^K^B', 1124), ('^K^K', 1126), ('^Ks', 1125), ('^Kc', 1118),
    ('^Km', 1116), ('^Kp', 1114), ('^K^T', 1098), ('^K^L', 1028), ('^K^Z', 1080), ('^K^X', 1026),
    ('^K^D', 1049), ('^K^S', 1032), ('^K^W', 1086), ('^K^N', 1099), ('^K^U', 1093), ('^K^E', 1170),
    ('^K^R', 1029), ('^K^F', 1027), ('^KC', 1182), ('^KR', 1183), ('^K^G', 1181), ('^K^Q', 1055),
    ('^K^A', 1156), ('^K^P', 1135), ('\\377', 1085), ('^Z', 1085), ('^K^J', 1184),
]

# Keys every set binds the same way: the normal cursor mode of the arrows,
# Home and End of xterm, tmux, screen, rxvt and the console, Shift-arrows
# (xterm, rxvt), Ctrl-arrows, Ctrl-Home and Ctrl-End of rxvt, Shift-Tab.
# The built-in \E[B and \E[12~ (a command shell) give way to Down and F2.
TERMINAL = [
    ('\\E[A', 1004), ('\\E[B', 1005), ('\\E[C', 1007), ('\\E[D', 1006),
    ('\\E[H', 1106), ('\\E[1~', 1106), ('\\E[7~', 1106),
    ('\\E[F', 1105), ('\\E[4~', 1105), ('\\E[8~', 1105),
    ('\\E[1;2A', 1004), ('\\E[1;2B', 1005), ('\\E[1;2C', 1007), ('\\E[1;2D', 1006),
    ('\\E[a', 1004), ('\\E[b', 1005), ('\\E[c', 1007), ('\\E[d', 1006),
    ('\\EOa', 1019), ('\\EOb', 1017), ('\\EOc', 1129), ('\\EOd', 1130),
    ('\\E[7\\136', 1018), ('\\E[8\\136', 1113), ('\\E[Z', 1003),
]

# The forms of F1..F12: xterm/tmux, rxvt/screen, the Linux console.
FKEYS = {
    1: ['\\EOP', '\\E[11~', '\\E[[A'], 2: ['\\EOQ', '\\E[12~', '\\E[[B'],
    3: ['\\EOR', '\\E[13~', '\\E[[C'], 4: ['\\EOS', '\\E[14~', '\\E[[D'],
    5: ['\\E[15~', '\\E[[E'], 6: ['\\E[17~'], 7: ['\\E[18~'], 8: ['\\E[19~'],
    9: ['\\E[20~'], 10: ['\\E[21~'], 11: ['\\E[23~'], 12: ['\\E[24~'],
}
FBUILTIN = {1: 1094, 2: 1032, 3: 1028, 4: 1088, 5: 1013, 6: 1014, 7: 1022, 8: 1041,
            9: 1023, 10: 1024, 11: 1100, 12: 1015}

SETS = {
    'emacs': {
        'intro': '''\
# emacs.keys: the Emacs key set of the wej editor, read at start-up when the
# setup file selects key set 1 (the default) and by "Set Emacs keys".
#
# The keys an Emacs user reaches for first:
#   C-f C-b C-n C-p   right, left, down, up      C-a C-e   start, end of line
#   M-f M-b           next, previous word        C-v M-v   page down, up
#   M-< M->           top, end of the text       C-d M-d   delete character, word
#   C-k               kill to the end of the line (at the end: joins the next;
#                     consecutive kills gather in one NotePad record)
#   C-y               yank (paste) the text the last kill saved
#   M-y               paste a NotePad record (a copied or cut region): asks
#                     the method (1 lines), then whether to keep it (P: older)
#   C-SPC or C-@      set the mark               C-w M-w   cut, copy mark..cursor
#   C-s C-r           search forward, backward: type the text, then RETURN or
#                     C-s (C-r); C-s (C-r) again finds the next; C-s at once
#                     on an empty prompt reuses the last text
#   M-%               query-replace              C-g       cancel a prompt
#   C-x C-s           save                       C-x C-w   save as
#   C-x C-f           open a file                C-x C-c   quit
#   C-x b, C-x C-b    choose an open file        C-x k     close the file
#   C-l               redraw, cursor line centred
#   M-x, F10          the menus                  M-g g     go to a line
#   C-x ( C-x ) C-x e start, end, run the keyboard macro
#   C-t               transpose characters       M-q       justify the paragraph
#   C-q               next byte literally        C-u       repeat count
#   C-z               suspend                    C-x C-x   swap mark and cursor
#   M-u M-l M-c       upper, lower, capital word M-!       run a command
#   C-x i             insert a file              F1        key card
#   C-_, C-/, C-x u   undo (C-/ reaches the editor as C-_)
#   C-M-_, C-M-/      redo (ESC C-_)
#   C-x C-k e m, C-x C-k w s, C-x C-k w p: switch to Emacs, WordStar, WordPerfect keys
# The editor's own ^O keys stay (^Oh the key tutor ...); its ^K and ^Q keys
# give way to C-k and C-q, and their commands are in the menus.
''',
        'keys': [
            ('^F', 1007), ('^B', 1006), ('^N', 1005), ('^P', 1004), ('^A', 1106), ('^E', 1105),
            ('\\Ef', 1129), ('\\Eb', 1130), ('^V', 1016), ('\\Ev', 1020), ('\\E<', 1018), ('\\E>', 1113),
            ('^D', 1011), ('\\Ed', 1134), ('^K', 1021), ('^Y', 1024), ('\\200', 1124), ('^W', 1116),
            ('\\Ew', 1118), ('^S', 1186), ('^R', 1187), ('\\E%', 1110), ('^G', 1085),
            ('^X^S', 1032), ('^X^W', 1086), ('^X^F', 1028), ('^X^C', 1080), ('^Xb', 1156),
            ('^X^B', 1156), ('^Xk', 1055), ('^L', 1166), ('\\Ex', 1088), ('\\Egg', 1087),
            ('\\Eg\\Eg', 1087), ('^X(', 1041), ('^X)', 1022), ('^Xe', 1022), ('^T', 1132),
            ('\\Eq', 1040), ('^Q', 1033), ('^U', 1138), ('^Z', 1034), ('^X^X', 1126), ('\\Eu', 1084),
            ('\\El', 1082), ('\\Ec', 1128), ('\\E!', 1122), ('^Xi', 1029), ('\\Ey', 1114),
            ('^X^Kem', 1142), ('^X^Kws', 1143), ('^X^Kwp', 1144),
            ('^_', 2001), ('^Xu', 2001), ('\\E^_', 2002),
        ],
        'fkeys': {10: 1088},
    },
    'wdstar': {
        'intro': '''\
# wdstar.keys: the WordStar key set of the wej editor, read at start-up when
# the setup file selects key set 2 and by "Set Wordstar keys".
#
# The keys a WordStar user reaches for first:
#   ^E ^X ^S ^D   up, down, left, right (the cursor diamond)
#   ^A ^F         previous, next word         ^R ^C     page up, down
#   ^W ^Z         scroll back, ahead          ^Q^S ^Q^D start, end of line
#   ^Q^R ^Q^C     top, end of the text        ^Q^E ^Q^X top, bottom of the window
#   ^G            delete the character        ^T        delete the word
#   ^Y            delete the line             ^Q^Y      delete to the end of the line
#   ^H, BackSpace delete left                 ^V        insert or overwrite
#   ^N            split the line              ^B        reform the paragraph
#   ^P            next byte literally
#   ^Q^F          find: type the text, RETURN ^L        find again
#   ^Q^A          find and replace
#   ^K^B          mark the start of a block   ^K^K      show the block (cursor is its end)
#   ^K^C          copy the block              ^K^Y      cut the block
#   ^K^V          paste a NotePad record: asks the method (1 lines), then
#                 whether to keep it          ^Q^B      to the other end of the block
#   F10           paste the text a delete saved
#   ^K^S          save                        ^K^D      save and close
#   ^K^X          save and leave (suspends, as "Save then exit" does)
#   ^K^Z          quit                        ^K^Q      close without saving
#   ^K^R          insert a file               ^Q^Q      repeat count
#   F1            key card                    F2 F3     save, open
#   ^Q^U          undo                        ^Q^O      redo
# Undo is not ^U: ^U is the abort byte, and three of them in a row (three
# undos) would throw away all typed-ahead input instead.
# The editor's own keys stay otherwise (^Oh the key tutor, ^Kws ^Kem ^Kwp
# switch key sets).
''',
        'keys': [
            ('^E', 1004), ('^X', 1005), ('^S', 1006), ('^D', 1007), ('^A', 1130), ('^F', 1129),
            ('^R', 1020), ('^C', 1016), ('^W', 1019), ('^Z', 1017), ('^G', 1011), ('^T', 1134),
            ('^Y', 1010), ('^Q^Y', 1021), ('^H', 1185), ('^V', 1012), ('^N', 1031), ('^B', 1040),
            ('^P', 1033), ('^Q^F', 1186), ('^L', 1013), ('^Q^A', 1110), ('^K^B', 1124),
            ('^K^K', 1125), ('^K^C', 1118), ('^K^Y', 1116), ('^K^V', 1114), ('^Q^B', 1126),
            ('^K^S', 1032), ('^K^D', 1049), ('^K^X', 1026), ('^K^Q', 1055), ('^K^R', 1029),
            ('^Q^U', 2001), ('^Q^O', 2002),
        ],
        'fkeys': {},
    },
    'wdperf': {
        'intro': '''\
# wdperf.keys: the WordPerfect key set of the wej editor, read at start-up
# when the setup file selects key set 3 and by "Set WordPerfect keys".
#
# The keys a WordPerfect user reaches for first:
#   F1            cancel a prompt              F3        help (key card)
#   F2            search forward: type the text, RETURN (F2 again finds the next)
#   Shift-F2      search backward              Alt-F2    replace
#   F7            exit (asks about unsaved files)
#   F10           save                         Shift-F10 open a file
#   F5            open a file (list)           Shift-F3  next open file
#   Alt-F4, F12   mark the start of a block (the cursor is its end)
#   Ctrl-F4       cut the block to the NotePad Shift-F4  copy it
#   Ctrl-V        paste a NotePad record: asks the method (1 lines), then
#                 whether to keep it          ^K^V      paste the text a delete saved
#   Ctrl-End      delete to the end of the line
#   Ctrl-BackSpace delete the word             Delete    delete the character
#   Ctrl-Left Ctrl-Right previous, next word   Ctrl-Home Ctrl-PgDn top, end of text
#   Home End      start, end of the line       PgUp PgDn page up, down
#   Shift-F7      print                        Alt-=     the menus
#   Ctrl-Z        undo                         Ctrl-Shift-R redo (terminals
#                                              send it as Ctrl-R, bound too)
# Home Home arrow is not possible: Home is a whole key of its own, so the
# decoder cannot also read it as the start of a longer key; Ctrl-Home and
# Ctrl-PgDn go to the top and end of the text instead. The editor's own
# keys stay otherwise (^Oh the key tutor, ^Kws ^Kem ^Kwp switch key sets).
''',
        'keys': [
            ('\\E[1;2Q', 1187), ('\\E[1;3Q', 1110), ('\\E[1;3S', 1124), ('\\E[1;5S', 1116),
            ('\\E[1;2S', 1118), ('^V', 1114), ('\\E[1;5F', 1021), ('\\E[8\\136', 1021), ('^H', 1134),
            ('\\E[1;2R', 1048), ('\\E[18;2~', 1135), ('\\E[21;2~', 1028), ('\\E=', 1088),
            ('\\E[6;5~', 1113), ('\\E[5;5~', 1018), ('^Z', 2001), ('^R', 2002),
        ],
        'fkeys': {1: 1085, 2: 1186, 3: 1094, 5: 1028, 7: 1080, 10: 1032, 12: 1124},
    },
}

FORMAT = '''\
#
# Format: a header line holds a keycode (see keymap.dat) and the command's
# name; the key= lines under it bind keys to it. \\E is escape, ^X a control
# key, \\nnn a byte in octal. The kill=*all line first empties the key table,
# so the set is the same whichever set was in use; the user's ~/.wejrc is
# read after it, at start-up and when the set is chosen.
# This file is written by scripts/keysets.py.
kill=*all
'''


def decode(k):
    out, i = [], 0
    while i < len(k):
        c = k[i]
        if c == '\\' and k[i + 1] == 'E':
            out.append(27); i += 2
        elif c == '\\' and k[i + 1:i + 4].isdigit():
            out.append(int(k[i + 1:i + 4], 8)); i += 4
        elif c == '^':
            out.append(ord(k[i + 1]) ^ 64); i += 2
        else:
            out.append(ord(c)); i += 1
    return bytes(out)


def overlaps(a, b):
    return a.startswith(b) or b.startswith(a)


def headers():
    names = {}
    for ln in open('data/keymap.dat'):
        m = re.match(r'^(\d+) (.*)$', ln.rstrip('\n'))
        if m:
            names[int(m.group(1))] = ln.rstrip('\n')
    names.setdefault(15000, '15000 Save the default macro under a key [MACROKEY]')
    return names


def section(title, keys, names, out):
    out.append('#\n# ' + title + '\n')
    last = None
    for k, code in keys:
        if code != last:
            out.append(names[code] + '\n')
            last = code
        out.append(' key=' + k + '\n')


def build(name, setdef, names):
    own = list(setdef['keys'])
    fmap = dict(FBUILTIN)
    fmap.update(setdef['fkeys'])
    fkeys = [(seq, fmap[n]) for n in sorted(FKEYS) for seq in FKEYS[n]]
    first = own + fkeys + TERMINAL
    taken = []
    mine = []
    for k, code in first:
        b = decode(k)
        if any(overlaps(b, t) for t in taken):
            continue
        taken.append(b)
        mine.append((k, code))
    kept = [(k, c) for k, c in BUILTIN if not any(overlaps(decode(k), t) for t in taken)]
    out = [setdef['intro'], FORMAT]
    section("The editor's own keys that this set keeps.", kept, names, out)
    section('Function keys and the keys of terminals.', mine[len(own):], names, out)
    section('The keys of this set.', mine[:len(own)], names, out)
    with open('data/%s.keys' % name, 'w') as f:
        f.write(''.join(out))


def main():
    names = headers()
    for name, setdef in SETS.items():
        build(name, setdef, names)
    return 0


if __name__ == '__main__':
    sys.exit(main())
