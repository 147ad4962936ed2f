#!/usr/bin/env python3
"""Writes the launcher's dialog resource: an extended dialog template, byte for byte as Windows
stores one (little-endian, UTF-16 strings, every control on a 4-byte boundary).

    python3 make-launcher-dialog.py [output]   (default: launcher.dlg beside this script)
"""
import os
import struct
import sys

WS_POPUP, WS_CHILD, WS_VISIBLE = 0x80000000, 0x40000000, 0x10000000
WS_CAPTION, WS_BORDER, WS_VSCROLL = 0x00C00000, 0x00800000, 0x00200000
WS_GROUP, WS_TABSTOP = 0x00020000, 0x00010000
DS_SYSMODAL, DS_FIXEDSYS, DS_SETFONT = 0x0002, 0x0008, 0x0040
DS_MODALFRAME, DS_SETFOREGROUND, DS_CENTER = 0x0080, 0x0200, 0x0800
BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX = 0x0000, 0x0001, 0x0003
SS_LEFT = 0x0000
LBS_NOTIFY, LBS_HASSTRINGS, LBS_NOINTEGRALHEIGHT = 0x0001, 0x0040, 0x0100
BUTTON, STATIC, LISTBOX = 0x0080, 0x0082, 0x0083

DIALOG = dict(
    style=WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SYSMODAL | DS_SETFOREGROUND | DS_CENTER
    | DS_SETFONT | DS_FIXEDSYS,
    rect=(0, 0, 317, 191),
    caption="Sunmaze - burning flames / smoky cinders",
    font=(8, 400, 0, 1, "MS Shell Dlg"),
)

WELCOME = ("Ladies, gentlemen, honored members of the Royal Scientist Society of London, dear "
           "conference visitors and commoners as well. Welcome to the hidden world of senses.")

# (id, class, style beyond WS_CHILD | WS_VISIBLE, (x, y, width, height), text); tab order.
CONTROLS = [
    (1, BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, (206, 174, 50, 14), "Sunmaze"),
    (2, BUTTON, BS_PUSHBUTTON | WS_TABSTOP, (260, 174, 50, 14), "Bail out trip"),
    (1000, LISTBOX, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS
     | LBS_NOINTEGRALHEIGHT, (7, 7, 196, 181), None),
    (1002, BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, (213, 161, 77, 10), "Enable trippy mode"),
    (-1, STATIC, SS_LEFT | WS_GROUP, (211, 14, 91, 142), WELCOME),
]


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


def ordinal(n):
    return struct.pack("<HH", 0xFFFF, n)


def template():
    style = DIALOG["style"]
    out = bytearray(struct.pack("<HHIIIH4h", 1, 0xFFFF, 0, 0, style, len(CONTROLS), *DIALOG["rect"]))
    out += b"\0\0"  # no menu
    out += b"\0\0"  # the standard dialog class
    out += text(DIALOG["caption"])
    points, weight, italic, charset, face = DIALOG["font"]
    out += struct.pack("<HHBB", points, weight, italic, charset) + text(face)
    for ident, cls, extra, rect, caption in CONTROLS:
        out += b"\0" * (-len(out) % 4)
        out += struct.pack("<III4hi", 0, 0, WS_CHILD | WS_VISIBLE | extra, *rect, ident)
        out += ordinal(cls)
        out += text(caption) if caption is not None else b"\0\0"
        out += struct.pack("<H", 0)  # no creation data
    return bytes(out)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "launcher.dlg")
    with open(target, "wb") as f:
        f.write(template())
