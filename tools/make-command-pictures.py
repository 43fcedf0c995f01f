#!/usr/bin/env python3
"""Draws the small pictures of the menus and toolbars and writes them as XPM arrays into
src/app/pictures/CommandPictures.h and src/app/pictures/CommandPictures.cpp. Each picture is a few strokes on a
transparent grid; run again after changing one."""
import math
import os

PALETTE = {
    '.': 'None', 'k': '#000000', 'g': '#808080', 'G': '#C0C0C0', 'w': '#FFFFFF',
    'b': '#2050D0', 'B': '#102880', 'r': '#D02020', 'y': '#F0C000', 'Y': '#FFF080',
    'e': '#20A020', 'm': '#C020C0', 'c': '#40B0F0', 'o': '#B08040',
}


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.set(x, y, c)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def poly(self, pts, c):
        # Filled polygon by scanline.
        for y in range(self.h):
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(math.ceil(a), math.floor(b) + 1):
                    self.set(x, y, c)
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            self.line(x0, y0, x1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5:
                    self.set(x, y, c)

    def arc(self, cx, cy, r, a0, a1, c):
        for i in range(64):
            a = math.radians(a0 + (a1 - a0) * i / 63)
            self.set(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), c)

    def text(self, rows, x, y, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != ' ':
                    self.set(x + i, y + j, c)


def page(p, x0=2, y0=1, x1=12, y1=14):
    p.rect(x0, y0, x1, y1, 'k', 'w')


def floppy(p, body, w=16, h=16):
    p.rect(1, 1, w - 2, h - 2, 'k', body)
    p.rect(4, 1, w - 5, 5, 'k', 'w')
    p.rect(4, h - 6, w - 5, h - 2, 'k', 'G')


def axes(p):
    p.line(2, 1, 2, p.h - 2, 'k')
    p.line(2, p.h - 2, p.w - 2, p.h - 2, 'k')


def wave(p, c, dy=0, amp=3):
    for x in range(3, p.w - 1):
        y = p.h // 2 + dy - round(amp * math.sin((x - 3) / 2.2))
        p.set(x, y, c)
        p.set(x, y + 1, c)


def arrow(p, x0, y0, x1, y1, c, head=3):
    p.line(x0, y0, x1, y1, c)
    a = math.atan2(y1 - y0, x1 - x0)
    for s in (-1, 1):
        p.line(x1, y1, round(x1 - head * math.cos(a + s * 0.6)), round(y1 - head * math.sin(a + s * 0.6)), c)


def book(c):
    p = Pic(16, 16)
    p.rect(2, 1, 13, 14, 'k', c)
    p.rect(4, 1, 4, 14, 'k')
    p.line(6, 4, 11, 4, 'w')
    return p


def stick(p):
    p.rect(9, 2, 10, 15, 'B', 'b')


def make():
    pics = {}

    p = Pic(16, 16)
    p.poly([(1, 4), (6, 4), (7, 5), (13, 5), (13, 14), (1, 14)], 'y')
    p.poly([(3, 8), (15, 8), (13, 14), (1, 14)], 'o')
    arrow(p, 8, 4, 14, 1, 'e')
    pics['Open'] = p

    p = Pic(16, 16); floppy(p, 'g'); pics['Save'] = p
    p = Pic(16, 15); floppy(p, 'g', 16, 15)
    p.poly([(12, 0), (13, 3), (15, 3), (13, 5), (14, 8), (12, 6), (10, 8), (11, 5), (9, 3), (11, 3)], 'y')
    pics['SaveAs'] = p

    p = Pic(16, 16); page(p); p.line(6, 12, 12, 6, 'g'); p.disc(12, 5, 2, 'g'); p.set(12, 5, 'w'); pics['PrintSetup'] = p
    p = Pic(16, 16); page(p); p.rect(4, 3, 10, 12, 'b'); pics['PageSetup'] = p

    def printer(p):
        p.rect(3, 1, 12, 6, 'k', 'w')
        p.rect(1, 6, 14, 11, 'k', 'G')
        p.rect(3, 10, 12, 13, 'k', 'w')
    p = Pic(16, 15); printer(p); pics['Print'] = p
    p = Pic(16, 16); printer(p); p.disc(11, 11, 3, 'c'); p.line(13, 13, 15, 15, 'k'); pics['PrintPreview'] = p

    p = Pic(22, 22)
    p.arc(11, 12, 7, -90, 180, 'e'); p.arc(11, 12, 6, -90, 180, 'e')
    p.poly([(1, 12), (8, 12), (4, 17)], 'e')
    pics['UndoChanges'] = p

    p = Pic(16, 16); p.poly([(4, 2), (13, 8), (4, 14)], 'b'); pics['Play'] = p
    p = Pic(16, 16); p.poly([(12, 2), (3, 8), (12, 14)], 'b'); pics['PlayBackward'] = p
    p = Pic(16, 16); p.rect(3, 2, 6, 13, 'b', 'b'); p.rect(9, 2, 12, 13, 'b', 'b'); pics['Stop'] = p
    p = Pic(16, 16); p.rect(2, 3, 3, 12, 'b', 'b'); p.poly([(13, 3), (5, 8), (13, 13)], 'b'); pics['StepBack'] = p
    p = Pic(16, 16); p.rect(12, 3, 13, 12, 'b', 'b'); p.poly([(2, 3), (10, 8), (2, 13)], 'b'); pics['StepForward'] = p
    p = Pic(16, 16); p.rect(1, 3, 2, 12, 'b', 'b'); p.poly([(8, 3), (3, 8), (8, 13)], 'b'); p.poly([(14, 3), (9, 8), (14, 13)], 'b'); pics['FirstFrame'] = p
    p = Pic(16, 16); p.rect(13, 3, 14, 12, 'b', 'b'); p.poly([(1, 3), (6, 8), (1, 13)], 'b'); p.poly([(7, 3), (12, 8), (7, 13)], 'b'); pics['LastFrame'] = p
    p = Pic(16, 16); p.rect(1, 2, 2, 13, 'k', 'k'); arrow(p, 14, 8, 4, 8, 'b', 4); pics['SetFirstFrame'] = p
    p = Pic(16, 16); p.rect(13, 2, 14, 13, 'k', 'k'); arrow(p, 1, 8, 11, 8, 'b', 4); pics['SetLastFrame'] = p

    p = Pic(20, 18); axes(p); wave(p, 'b'); p.rect(11, 1, 18, 3, 'k', 'y'); pics['DeleteCurve'] = p
    p = Pic(20, 18); axes(p); wave(p, 'b'); p.rect(11, 2, 18, 4, 'k', 'y'); p.rect(14, 0, 15, 6, 'k', 'y'); p.rect(14, 2, 15, 4, 'y', 'y'); pics['AddCurve'] = p
    p = Pic(20, 18); axes(p); wave(p, 'b', -2); wave(p, 'r', 3); pics['MultiPlot'] = p
    p = Pic(16, 16); pts = [(2, 12), (6, 4), (10, 10), (14, 3)]
    for a, b in zip(pts, pts[1:]): p.line(*a, *b, 'g')
    for x, y in pts: p.disc(x, y, 1, 'r')
    pics['MarkerPlot'] = p

    p = Pic(16, 15); p.poly([(1, 7), (7, 1), (7, 4), (14, 4), (14, 10), (7, 10), (7, 13)], 'y'); pics['PreviousMarker'] = p
    p = Pic(16, 15); p.poly([(14, 7), (8, 1), (8, 4), (1, 4), (1, 10), (8, 10), (8, 13)], 'y'); pics['NextMarker'] = p
    p = Pic(24, 24)
    for r in (8, 7): p.arc(12, 12, r, 20, 160, 'b'); p.arc(12, 12, r, 200, 340, 'b')
    p.poly([(2, 8), (7, 12), (1, 14)], 'b'); p.poly([(22, 16), (17, 12), (23, 10)], 'b')
    pics['ResetPlot'] = p
    p = Pic(16, 16); arrow(p, 8, 14, 8, 2, 'k', 5); p.line(7, 14, 7, 3, 'k'); pics['PreviousCurve'] = p
    p = Pic(16, 16); arrow(p, 8, 1, 8, 13, 'k', 5); p.line(7, 1, 7, 12, 'k'); pics['NextCurve'] = p

    p = Pic(20, 20); p.poly([(1, 5), (7, 5), (8, 6), (16, 6), (16, 17), (1, 17)], 'y'); p.poly([(4, 10), (19, 10), (16, 17), (1, 17)], 'o'); pics['LoadModel'] = p
    p = Pic(20, 20); floppy(p, 'y', 20, 20); pics['SaveModel'] = p
    p = Pic(20, 20); p.rect(6, 4, 13, 16, 'e', 'e'); p.arc(9, 4, 4, 0, 360, 'k'); p.arc(9, 16, 4, 180, 360, 'k'); pics['Segment'] = p
    p = Pic(20, 20); stick(p); arrow(p, 2, 17, 8, 17, 'r'); pics['FirstJoint'] = p
    p = Pic(20, 20); stick(p); p.disc(9, 9, 3, 'r'); pics['Joint'] = p
    p = Pic(20, 20); stick(p); p.disc(10, 2, 2, 'r'); pics['LastJoint'] = p
    p = Pic(20, 20); p.rect(2, 2, 17, 4, 'B', 'b'); p.disc(6, 12, 3, 'r'); p.disc(14, 12, 3, 'r'); pics['Node'] = p
    p = Pic(16, 16); p.rect(0, 0, 15, 15, 'B', 'b'); p.poly([(9, 1), (4, 9), (8, 9), (6, 14), (12, 6), (8, 6)], 'y'); pics['RunModel'] = p

    p = Pic(16, 16); page(p, 1, 1, 11, 14); p.line(6, 13, 14, 5, 'o'); p.line(7, 13, 15, 5, 'o'); p.set(6, 14, 'k'); pics['OpenScript'] = p
    p = Pic(16, 16); page(p); pics['NewPage'] = p
    p = Pic(16, 16); p.arc(9, 9, 5, -90, 180, 'k'); p.poly([(1, 9), (7, 9), (4, 13)], 'k'); pics['EditorUndo'] = p
    p = Pic(16, 16); p.arc(7, 9, 5, 0, 270, 'k'); p.poly([(15, 9), (9, 9), (12, 13)], 'k'); pics['EditorRedo'] = p
    p = Pic(16, 16); p.line(4, 1, 10, 10, 'k'); p.line(11, 1, 5, 10, 'k'); p.arc(4, 12, 2, 0, 360, 'k'); p.arc(11, 12, 2, 0, 360, 'k'); pics['Cut'] = p
    p = Pic(16, 16); p.rect(1, 1, 9, 11, 'k', 'w'); p.rect(6, 4, 14, 14, 'k', 'w'); pics['Copy'] = p
    p = Pic(16, 16); p.rect(2, 2, 13, 15, 'k', 'o'); p.rect(5, 1, 10, 3, 'k', 'G'); p.rect(4, 5, 11, 13, 'k', 'w'); pics['Paste'] = p
    p = Pic(16, 15); p.arc(6, 6, 4, 0, 360, 'k'); p.disc(6, 6, 3, 'c'); p.line(9, 9, 14, 14, 'k'); p.line(10, 9, 15, 14, 'k'); pics['Find'] = p
    p = Pic(20, 20); page(p, 2, 1, 14, 18); arrow(p, 5, 10, 18, 10, 'e', 4); pics['Compile'] = p

    pics['BlueBook'] = book('b'); pics['RedBook'] = book('r'); pics['YellowBook'] = book('y')
    p = Pic(16, 16); p.rect(2, 1, 13, 14, 'm', 'w'); p.line(4, 4, 11, 4, 'm'); p.line(4, 7, 11, 7, 'm'); p.line(4, 10, 11, 10, 'm'); pics['HtmlHome'] = p
    p = Pic(16, 15); p.poly([(1, 7), (7, 1), (7, 4), (14, 4), (14, 10), (7, 10), (7, 13)], 'm'); pics['HtmlBack'] = p
    p = Pic(16, 15); p.poly([(14, 7), (8, 1), (8, 4), (1, 4), (1, 10), (8, 10), (8, 13)], 'm'); pics['HtmlForward'] = p

    p = Pic(20, 20); wave(p, 'b', 0, 2); arrow(p, 10, 7, 10, 1, 'r'); arrow(p, 10, 13, 10, 19, 'r'); pics['Enlarge'] = p
    p = Pic(20, 20); wave(p, 'b', 0, 2); arrow(p, 10, 1, 10, 6, 'r'); arrow(p, 10, 19, 10, 14, 'r'); pics['Shrink'] = p
    p = Pic(20, 18); wave(p, 'b', 3, 2); arrow(p, 16, 8, 16, 1, 'r'); pics['MoveUp'] = p
    p = Pic(20, 18); wave(p, 'b', -3, 2); arrow(p, 16, 9, 16, 16, 'r'); pics['MoveDown'] = p
    p = Pic(20, 18); wave(p, 'b', 0, 2); arrow(p, 7, 15, 1, 15, 'r'); arrow(p, 12, 15, 18, 15, 'r'); pics['ZoomIn'] = p
    p = Pic(20, 18); wave(p, 'b', 0, 2); arrow(p, 1, 15, 6, 15, 'r'); arrow(p, 18, 15, 13, 15, 'r'); pics['ZoomOut'] = p
    p = Pic(20, 18); axes(p); wave(p, 'b'); pics['ResetZoom'] = p
    p = Pic(12, 22); p.line(1, 20, 6, 1, 'k'); p.line(2, 20, 6, 2, 'k'); p.line(6, 1, 10, 20, 'k'); p.line(3, 13, 9, 13, 'k'); pics['AutoScale'] = p
    p = Pic(20, 18); axes(p); wave(p, 'b', -2); wave(p, 'e', 3); pics['SameScale'] = p
    p = Pic(6, 22); p.rect(1, 1, 4, 2, 'k', 'k'); p.rect(2, 1, 3, 20, 'k', 'k'); p.rect(1, 19, 4, 20, 'k', 'k'); pics['SameOffset'] = p
    p = Pic(20, 18)
    p.text(['  bbbbbb ', ' bb    bb', ' bb      ', '  bbbb   ', '     bbb ', '       bb', ' bb    bb', '  bbbbbb '], 5, 4, 'b')
    pics['SimpleStats'] = p
    p = Pic(20, 18); p.rect(4, 7, 15, 10, 'k', 'e'); p.rect(8, 3, 11, 14, 'k', 'e'); p.rect(8, 8, 11, 9, 'e', 'e'); pics['AddValue'] = p
    p = Pic(20, 18); p.line(16, 2, 16, 11, 'k'); p.line(17, 2, 17, 11, 'k'); arrow(p, 16, 11, 3, 11, 'k', 4); pics['NewValueLine'] = p
    return pics


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'app', 'pictures')
    pics = make()
    names = list(pics)
    with open(os.path.join(root, 'CommandPictures.h'), 'w') as h:
        h.write('// The small pictures of the menus and toolbars, drawn by tools/make-command-pictures.py.\n')
        h.write('#pragma once\n\n#include <wx/bitmap.h>\n\n')
        h.write('enum class Picture {\n  None,\n')
        for n in names:
            h.write('  %s,\n' % n)
        h.write('};\n\n// The picture at its own size; an invalid bitmap for None.\n')
        h.write('wxBitmap PictureBitmap(Picture picture);\n')
    with open(os.path.join(root, 'CommandPictures.cpp'), 'w') as c:
        c.write('// Generated by tools/make-command-pictures.py: edit the drawing there.\n')
        c.write('#include "app/pictures/CommandPictures.h"\n\nnamespace {\n\n// clang-format off\n')
        for n, p in pics.items():
            used = sorted({ch for row in p.px for ch in row})
            c.write('const char* const k%s[] = {\n  "%d %d %d 1",\n' % (n, p.w, p.h, len(used)))
            for ch in used:
                c.write('  "%s c %s",\n' % (ch, PALETTE[ch]))
            for row in p.px:
                c.write('  "%s",\n' % ''.join(row))
            c.write('};\n')
        c.write('// clang-format on\n\n}  // namespace\n\nwxBitmap PictureBitmap(Picture picture) {\n')
        c.write('  switch (picture) {\n    case Picture::None:\n      return wxBitmap();\n')
        for n in names:
            c.write('    case Picture::%s:\n      return wxBitmap(k%s);\n' % (n, n))
        c.write('  }\n  return wxBitmap();\n}\n')


main()
