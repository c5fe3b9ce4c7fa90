#!/usr/bin/env python3
"""Draws the application's interface pictures (section buttons, colour icons, the about box's
backdrop and the finger cursor) as PNG files. Run it from anywhere; it writes next to this
folder's parent (resources/pictures) and into resources/cursors. Only the standard library is used:
shapes are rasterised at 4x and averaged down. Each interface picture is also drawn at twice the
size, "<name>@2x.png", for HiDPI screens (the application takes it at a device pixel ratio of 2)."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.dirname(HERE)
CURSORS = os.path.join(os.path.dirname(PICTURES), "cursors")

SCALE = 4
# Output pixels per picture pixel: 1 for "<name>.png", 2 for "<name>@2x.png".
RATIO = 1

# One palette for every picture: the toolbar's blue tile with white marks, slate for line work.
BLUE = (46, 104, 178)
BLUE_DARK = (28, 70, 128)
WHITE = (255, 255, 255)
SLATE = (52, 64, 80)
PAPER = (250, 248, 242)
INK = (91, 70, 54)
RED = (190, 50, 40)


class Canvas:
    def __init__(self, width, height, background=WHITE, alpha=False):
        # w and h: the output's size in pixels; shapes are given in picture pixels.
        self.w, self.h = width * RATIO, height * RATIO
        self.alpha = alpha
        bg = background + ((0,) if alpha else (255,))
        self.px = [[list(bg) for _ in range(self.w * SCALE)] for _ in range(self.h * SCALE)]

    # --- primitives, in picture coordinates (floats allowed)
    def fill(self, inside, c):
        step = SCALE * RATIO
        for y in range(self.h * SCALE):
            fy = (y + 0.5) / step
            row = self.px[y]
            for x in range(self.w * SCALE):
                if inside((x + 0.5) / step, fy):
                    row[x] = list(c) + [255]

    def rect(self, x, y, w, h, c):
        self.fill(lambda px, py: x <= px < x + w and y <= py < y + h, c)

    def round_rect(self, x, y, w, h, r, c):
        def inside(px, py):
            if not (x <= px < x + w and y <= py < y + h):
                return False
            cx = min(max(px, x + r), x + w - r)
            cy = min(max(py, y + r), y + h - r)
            return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
        self.fill(inside, c)

    def circle(self, cx, cy, r, c):
        self.fill(lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r, c)

    def line(self, x1, y1, x2, y2, width, c):
        dx, dy = x2 - x1, y2 - y1
        length2 = dx * dx + dy * dy or 1e-9
        half = width / 2.0

        def inside(px, py):
            t = max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / length2))
            qx, qy = x1 + t * dx, y1 + t * dy
            return (px - qx) ** 2 + (py - qy) ** 2 <= half * half
        self.fill(inside, c)

    def polygon(self, points, c):
        def inside(px, py):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self.fill(inside, c)

    # --- output
    def pixels(self):
        out = []
        n = SCALE * SCALE
        for y in range(self.h):
            row = []
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for sy in range(SCALE):
                    src = self.px[y * SCALE + sy]
                    for sx in range(SCALE):
                        p = src[x * SCALE + sx]
                        a = p[3]
                        acc[0] += p[0] * a
                        acc[1] += p[1] * a
                        acc[2] += p[2] * a
                        acc[3] += a
                if acc[3]:
                    pix = [round(acc[i] / acc[3]) for i in range(3)]
                else:
                    pix = [0, 0, 0]
                pix.append(round(acc[3] / n))
                row.append(pix)
            out.append(row)
        return out

    def save(self, path):
        rows = self.pixels()
        raw = bytearray()
        for row in rows:
            raw.append(0)
            for p in row:
                raw.extend(p if self.alpha else p[:3])
        colour_type = 6 if self.alpha else 2

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, colour_type, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# --- the six section buttons, 21 x 22: a blue tile with a white mark

TILE = (1, 1, 19, 20, 4)


def tile():
    c = Canvas(21, 22)
    c.round_rect(*TILE, BLUE)
    c.round_rect(1, 12, 19, 9, 4, BLUE_DARK)
    c.rect(1, 12, 19, 4, BLUE_DARK)
    c.round_rect(1, 1, 19, 14, 4, BLUE)
    return c


def page(c, x, y, w, h, colour=WHITE):
    fold = 3
    c.polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)], colour)


def section_new():
    c = tile()
    page(c, 5, 4, 9, 12)
    c.line(13.5, 11, 13.5, 18, 2.2, BLUE_DARK)
    c.line(10, 14.5, 17, 14.5, 2.2, BLUE_DARK)
    c.line(13.5, 11.5, 13.5, 17.5, 1.4, WHITE)
    c.line(10.5, 14.5, 16.5, 14.5, 1.4, WHITE)
    return c


def section_rename():
    c = tile()
    for y in (6, 9, 12):
        c.line(4.5, y, 10, y, 1.2, WHITE)
    c.line(7, 17, 16, 6, 2.6, WHITE)
    c.polygon([(5.2, 18.8), (6.0, 15.6), (8.4, 17.6)], WHITE)
    return c


def section_duplicate():
    c = tile()
    page(c, 4, 3.5, 8, 10, (200, 218, 240))
    page(c, 8, 7.5, 8, 10)
    return c


def section_merge():
    c = tile()
    c.line(5, 5, 10.5, 11, 1.8, WHITE)
    c.line(16, 5, 10.5, 11, 1.8, WHITE)
    c.line(10.5, 11, 10.5, 15, 1.8, WHITE)
    c.polygon([(7, 14.5), (14, 14.5), (10.5, 18.5)], WHITE)
    return c


def section_move():
    c = tile()
    c.polygon([(7, 3.5), (11, 8.5), (8.2, 8.5), (8.2, 12), (5.8, 12), (5.8, 8.5), (3, 8.5)], WHITE)
    c.polygon([(14, 18.5), (18, 13.5), (15.2, 13.5), (15.2, 10), (12.8, 10), (12.8, 13.5), (10, 13.5)], WHITE)
    return c


def section_trash():
    c = tile()
    c.rect(5, 6, 11, 1.6, WHITE)
    c.rect(8.5, 4.2, 4, 1.8, WHITE)
    c.polygon([(6, 8.2), (15, 8.2), (14.2, 18), (6.8, 18)], WHITE)
    for x in (8.6, 10.5, 12.4):
        c.line(x, 10, x, 16.4, 0.9, BLUE)
    return c


def section_mask(grey):
    c = Canvas(21, 22)
    c.round_rect(*TILE, (grey, grey, grey))
    return c


# --- colour icons, 16 x 16

def cant_edit():
    c = Canvas(16, 16)
    c.line(4, 12, 11, 5, 2.4, SLATE)
    c.polygon([(2.6, 13.4), (3.2, 10.6), (5.4, 12.8)], SLATE)
    c.circle(8, 8, 7, RED)
    c.circle(8, 8, 5.4, WHITE)
    c.line(4.2, 11.8, 11.8, 4.2, 1.6, RED)
    c.line(5.5, 10.5, 10.5, 5.5, 1.6, SLATE)
    return c


def drag_button():
    c = Canvas(16, 16, (232, 232, 232))
    for y in (5, 8, 11):
        for x in (6, 10):
            c.circle(x, y, 1.0, SLATE)
    return c


def preview_button(kind):
    c = Canvas(16, 16)
    c.round_rect(0.5, 0.5, 15, 15, 3, BLUE)
    left = kind in ("first", "previous")
    def tri(tip_x, base_x):
        c.polygon([(tip_x, 8), (base_x, 4), (base_x, 12)], WHITE)
    if kind == "first":
        c.rect(4, 4, 1.6, 8, WHITE)
        tri(5.8, 11.5)
    elif kind == "previous":
        tri(5, 10.5)
    elif kind == "next":
        tri(11, 5.5)
    else:
        tri(10.2, 4.5)
        c.rect(10.4, 4, 1.6, 8, WHITE)
    return c


def right_triangle():
    c = Canvas(16, 16)
    c.polygon([(5, 3.5), (12, 8), (5, 12.5)], SLATE)
    return c


def style_pict():
    c = Canvas(16, 16)
    c.round_rect(1, 1, 14, 14, 3, BLUE)
    # a white "A" over a rule: a named style
    c.line(5, 11.5, 8, 3.8, 1.6, WHITE)
    c.line(11, 11.5, 8, 3.8, 1.6, WHITE)
    c.line(6.2, 9, 9.8, 9, 1.3, WHITE)
    c.rect(3.5, 12.8, 9, 1.2, (200, 218, 240))
    return c


# --- the about box's backdrop, 400 x 350 (the credits strip across the top is drawn over it)

def about_box():
    c = Canvas(400, 350, PAPER)
    c.rect(0, 16, 400, 2, (210, 200, 185))
    # the name, in strokes: an open book of sections above the rule
    c.round_rect(130, 120, 140, 6, 3, INK)
    for i, x in enumerate(range(150, 260, 22)):
        h = 46 + (i % 2) * 10
        c.round_rect(x, 120 - h, 16, h, 3, BLUE if i % 2 == 0 else BLUE_DARK)
        c.rect(x + 4, 120 - h + 8, 8, 1.5, WHITE)
    c.rect(60, 236, 280, 2, INK)
    # the logo at the logo link's place (328, 266, 57 x 70)
    c.round_rect(330, 268, 53, 66, 8, BLUE)
    c.round_rect(336, 276, 41, 50, 5, WHITE)
    c.circle(356.5, 301, 14, BLUE)
    c.circle(356.5, 301, 8, WHITE)
    c.rect(340, 318, 33, 3, BLUE_DARK)
    return c


def finger_cursor():
    c = Canvas(16, 16, alpha=True)
    outline, fill = (0, 0, 0), WHITE
    def hand(colour, grow):
        c.round_rect(5 - grow, 1 - grow, 3 + 2 * grow, 9 + 2 * grow, 1.5 + grow, colour)
        for x, top in ((8, 6), (10.5, 6.5), (13, 7.5)):
            c.round_rect(x - grow, top - grow, 2.5 + 2 * grow, 5 + 2 * grow, 1.2 + grow, colour)
        c.round_rect(3.5 - grow, 8 - grow, 12 + 2 * grow, 7 + 2 * grow, 3 + grow, colour)
    hand(outline, 0.8)
    hand(fill, 0)
    return c


# --- the toolbar's icons at twice the size, "<name>@2x.png" only: a rounded tile with a letter in
# the colours of the 24 x 24 pixel drawings (src/document/pictures), the letter drawn as strokes

# Letter strokes: polylines through the points of a 5 x 7 grid (x 8..16, y 6..18, in steps of 2).
LETTERS = {
    "S": [[(16, 6), (10, 6), (8, 8), (8, 10), (10, 12), (14, 12), (16, 14), (16, 16), (14, 18), (8, 18)]],
    "O": [[(10, 6), (14, 6), (16, 8), (16, 16), (14, 18), (10, 18), (8, 16), (8, 8), (10, 6)]],
    "P": [[(8, 18), (8, 6), (14, 6), (16, 8), (16, 10), (14, 12), (8, 12)]],
    "A": [[(8, 18), (8, 8), (10, 6), (14, 6), (16, 8), (16, 18)], [(8, 12), (16, 12)]],
    "L": [[(8, 6), (8, 18), (16, 18)]],
    "N": [[(8, 18), (8, 6), (16, 18), (16, 6)]],
    "F": [[(16, 6), (8, 6), (8, 18)], [(8, 12), (14, 12)]],
    "K": [[(8, 6), (8, 18)], [(16, 6), (10, 12), (16, 18)], [(8, 12), (10, 12)]],
    "G": [[(16, 6), (10, 6), (8, 8), (8, 16), (10, 18), (16, 18), (16, 12), (13, 12)]],
    "Q": [[(10, 6), (14, 6), (16, 8), (16, 16), (14, 18), (10, 18), (8, 16), (8, 8), (10, 6)], [(12.5, 14.5), (16.5, 18.5)]],
    "B": [[(8, 6), (14, 6), (16, 8), (16, 10), (14, 12), (8, 12)],
          [(14, 12), (16, 14), (16, 16), (14, 18), (8, 18), (8, 6)]],
    "I": [[(9, 6), (15, 6)], [(12, 6), (12, 18)], [(9, 18), (15, 18)]],
    "U": [[(8, 6), (8, 16), (10, 18), (14, 18), (16, 16), (16, 6)]],
    "C": [[(16, 6), (10, 6), (8, 8), (8, 16), (10, 18), (16, 18)]],
}

TOOLBAR_ICONS = [
    ("saveIcon", "S", (40, 90, 170)), ("openIcon", "O", (200, 140, 30)), ("printIcon", "P", (90, 90, 90)),
    ("capitalsIcon", "A", (130, 60, 160)), ("bulletsIcon", "L", (30, 130, 110)),
    ("statsIcon", "N", (170, 50, 50)), ("findIcon", "F", (50, 120, 50)),
    ("bookmarkIcon", "K", (180, 90, 40)), ("glossaryIcon", "G", (60, 100, 150)),
    ("o1icon", "Q", (100, 100, 100)), ("o2icon", "B", (20, 20, 20)), ("o3icon", "I", (20, 20, 20)),
    ("o4icon", "U", (20, 20, 20)), ("textColorIcon", "C", (200, 30, 30)),
]
# The mask's name beside each icon's ("saveIconMask", "o1iconmask").
TOOLBAR_MASKS = {name: name + ("mask" if name.startswith("o") else "Mask") for name, _, _ in TOOLBAR_ICONS}


def toolbar_icon(letter, colour):
    c = Canvas(24, 24)
    c.round_rect(2, 2, 20, 20, 3, colour)
    for stroke in LETTERS[letter]:
        for (x1, y1), (x2, y2) in zip(stroke, stroke[1:]):
            c.line(x1, y1, x2, y2, 2, WHITE)
    return c


def toolbar_mask():
    c = Canvas(24, 24)
    c.round_rect(2, 2, 20, 20, 3, (0, 0, 0))
    return c


def toolbar_pictures():
    global RATIO
    RATIO = 2
    mask = toolbar_mask()
    for name, letter, colour in TOOLBAR_ICONS:
        toolbar_icon(letter, colour).save(os.path.join(PICTURES, name + "@2x.png"))
        mask.save(os.path.join(PICTURES, TOOLBAR_MASKS[name] + "@2x.png"))
    RATIO = 1


def pictures():
    return [
        ("section1icon", section_new()), ("section2icon", section_rename()),
        ("section3icon", section_duplicate()), ("section4icon", section_merge()),
        ("section5icon", section_move()), ("section6icon", section_trash()),
        ("sectionIconMask", section_mask(0)),
        # pressed: the same tile let through in part, so the button's shading shows darker
        ("sectionBlueIconMask", section_mask(72)),
        ("137", cant_edit()), ("140", drag_button()),
        ("150", preview_button("first")), ("151", preview_button("previous")),
        ("152", preview_button("next")), ("153", preview_button("last")),
        ("180", right_triangle()), ("181", style_pict()),
        ("230", about_box()),
    ]


def main():
    global RATIO
    for RATIO, suffix in ((1, ""), (2, "@2x")):
        for name, canvas in pictures():
            canvas.save(os.path.join(PICTURES, name + suffix + ".png"))
    RATIO = 1
    toolbar_pictures()
    os.makedirs(CURSORS, exist_ok=True)
    finger_cursor().save(os.path.join(CURSORS, "168.png"))
    with open(os.path.join(CURSORS, "168.hotspot"), "w") as f:
        f.write("6 1\n")


if __name__ == "__main__":
    main()
