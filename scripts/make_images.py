#!/usr/bin/env python3
"""Draws the program's run-time images into Images/: toolbar tools (24 x 24, a
normal and a disabled picture each), notebook tabs (16 x 16), the print-ad
list's cell images (16 x 16: time left, ad changes, manuscript, comments) and
the window icon. Standard library only; run it again after changing a drawing."""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Images')

INK = (40, 52, 78)
BLUE = (52, 110, 196)
LIGHT_BLUE = (150, 190, 235)
GREEN = (46, 150, 70)
RED = (200, 48, 44)
ORANGE = (232, 140, 32)
YELLOW = (246, 204, 60)
PAPER = (250, 250, 246)
GREY = (130, 136, 146)


class Canvas:
    def __init__(self, size):
        self.w = self.h = size
        self.px = [[None] * size for _ in range(size)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, outline=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.dot(x, y, outline if (outline and edge) else fill)

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=1.0):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1.0:
                    inner = ((x + 0.5 - cx) / max(rx - width, 0.1)) ** 2 + ((y + 0.5 - cy) / max(ry - width, 0.1)) ** 2
                    if outline and inner > 1.0:
                        self.dot(x, y, outline)
                    elif fill:
                        self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c, width=1.5):
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                dx, dy = x1 - x0, y1 - y0
                t = 0 if dx == dy == 0 else max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
                if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                    self.dot(x, y, c)

    def polygon(self, pts, fill, outline=None):
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]
                    xj, yj = pts[j]
                    if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    self.dot(x, y, fill)
        if outline:
            for i in range(len(pts)):
                a, b = pts[i], pts[(i + 1) % len(pts)]
                self.line(a[0], a[1], b[0], b[1], outline, 1.0)

    def disabled(self):
        other = Canvas(self.w)
        for y in range(self.h):
            for x in range(self.w):
                c = self.px[y][x]
                if c:
                    g = int(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2])
                    g = 150 + (g * 90) // 255
                    other.px[y][x] = (g, g, g)
        return other


# ---- writers -------------------------------------------------------------------

def write_gif(canvas, path):
    colours = sorted({c for row in canvas.px for c in row if c})
    assert len(colours) <= 255, path
    index = {c: i + 1 for i, c in enumerate(colours)}
    palette = [(255, 0, 255)] + colours
    palette += [(0, 0, 0)] * (256 - len(palette))
    pixels = [index.get(c, 0) if c else 0 for row in canvas.px for c in row]
    # Uncompressed LZW: 9-bit literal codes, the table cleared before it grows.
    codes = []
    for i, p in enumerate(pixels):
        if i % 250 == 0:
            codes.append(256)
        codes.append(p)
    codes.append(257)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', canvas.w, canvas.h, 0xF7, 0, 0)
    for c in palette:
        out += bytes(c)
    out += b'\x21\xF9\x04\x01\x00\x00\x00\x00'  # transparent colour: index 0
    out += b'\x2C' + struct.pack('<HHHHB', 0, 0, canvas.w, canvas.h, 0)
    out += b'\x08'
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    out += b'\x00\x3B'
    with open(path, 'wb') as f:
        f.write(out)


def rgba_rows(canvas):
    return [[(c + (255,)) if c else (0, 0, 0, 0) for c in row] for row in canvas.px]


def write_png(canvas, path):
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in rgba_rows(canvas))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', canvas.w, canvas.h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def write_ico(canvas, path):
    rows = rgba_rows(canvas)
    w, h = canvas.w, canvas.h
    xor = b''.join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask_row = ((w + 31) // 32) * 4
    andmask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        andmask += bits
    dib = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0) + xor + andmask
    head = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(dib), 22)
    with open(path, 'wb') as f:
        f.write(head + dib)


# ---- drawings --------------------------------------------------------------------

def doc(c, x0, y0, x1, y1):
    c.polygon([(x0, y0), (x1 - 4, y0), (x1, y0 + 4), (x1, y1), (x0, y1)], PAPER, INK)
    c.polygon([(x1 - 4, y0), (x1 - 4, y0 + 4), (x1, y0 + 4)], LIGHT_BLUE, INK)


def lens(c, cx, cy, r, s):
    c.line(cx + r * 0.6, cy + r * 0.6, cx + r * 1.7, cy + r * 1.7, INK, 2.2 * s)
    c.ellipse(cx, cy, r, r, LIGHT_BLUE, INK, 1.3 * s)


def person(c, cx, top, s, colour):
    c.ellipse(cx, top + 3.5 * s, 3.2 * s, 3.2 * s, (236, 196, 160), INK, 1)
    c.ellipse(cx, top + 12.5 * s, 6 * s, 5 * s, colour, INK, 1)


def tool_stop(c):
    r, k = 10, 10 * math.tan(math.pi / 8)
    pts = [(12 + dx, 12 + dy) for dx, dy in
           [(-k, -r), (k, -r), (r, -k), (r, k), (k, r), (-k, r), (-r, k), (-r, -k)]]
    c.polygon(pts, RED, INK)
    c.rect(7, 11, 16, 13, PAPER)


def tool_build(c):
    doc(c, 3, 2, 17, 21)
    for y in (8, 11, 14):
        c.line(6, y, 13, y, GREY, 1)
    c.ellipse(17, 17, 6, 6, GREEN, INK)
    c.line(17, 13.5, 17, 20.5, PAPER, 2)
    c.line(13.5, 17, 20.5, 17, PAPER, 2)


def tool_remove_filter(c):
    c.polygon([(2, 3), (20, 3), (13, 12), (13, 20), (9, 22), (9, 12)], LIGHT_BLUE, INK)
    c.line(15, 14, 22, 21, RED, 2.5)
    c.line(22, 14, 15, 21, RED, 2.5)


def tool_preferences(c):
    for a in range(8):
        ang = a * math.pi / 4
        c.line(12 + 6 * math.cos(ang), 12 + 6 * math.sin(ang), 12 + 10.5 * math.cos(ang),
               12 + 10.5 * math.sin(ang), GREY, 3.5)
    c.ellipse(12, 12, 8, 8, GREY, INK)
    c.ellipse(12, 12, 3.2, 3.2, PAPER, INK)


def tool_preview(c):
    doc(c, 2, 2, 15, 20)
    lens(c, 14, 13, 5, 1)


def tool_print(c):
    c.rect(6, 2, 17, 10, PAPER, INK)
    c.rect(2, 9, 21, 17, GREY, INK)
    c.rect(6, 14, 17, 22, PAPER, INK)
    c.line(8, 18, 15, 18, INK, 1)
    c.ellipse(18.5, 11.5, 1.2, 1.2, GREEN)


def tool_assign(c):
    person(c, 9, 3, 1.0, BLUE)
    c.polygon([(13, 14), (19, 14), (19, 11), (23, 16), (19, 21), (19, 18), (13, 18)], ORANGE, INK)


def tool_status(c):
    c.line(5, 2, 5, 22, INK, 2)
    c.polygon([(6, 3), (20, 3), (16, 8), (20, 13), (6, 13)], GREEN, INK)


def tool_comment(c):
    c.polygon([(2, 3), (21, 3), (21, 16), (10, 16), (5, 21), (6, 16), (2, 16)], YELLOW, INK)
    for y in (7, 11):
        c.line(6, y, 17, y, INK, 1)


def tool_complexity(c):
    c.ellipse(12, 14, 10, 10, PAPER, INK, 1.4)
    c.rect(0, 15, 23, 23, None)
    for y in range(15, 24):
        for x in range(24):
            c.px[y][x] = None
    c.line(2, 14, 22, 14, INK, 1.4)
    c.line(12, 14, 18, 7, RED, 2)
    c.ellipse(12, 14, 2, 2, INK)


def envelope(c):
    c.rect(2, 5, 21, 19, PAPER, INK)
    c.line(2, 5, 12, 13, INK, 1.2)
    c.line(21, 5, 12, 13, INK, 1.2)


def tool_email(c):
    envelope(c)
    c.polygon([(13, 15), (19, 15), (19, 12), (23, 17), (19, 22), (19, 19), (13, 19)], BLUE, INK)


def tool_camera_ready(c):
    envelope(c)
    c.ellipse(18, 18, 5.5, 5.5, GREEN, INK)
    c.line(15.5, 18, 17.5, 20.5, PAPER, 1.6)
    c.line(17.5, 20.5, 21, 15.5, PAPER, 1.6)


def tool_go(c):
    c.ellipse(12, 12, 10.5, 10.5, GREEN, INK)
    c.polygon([(6, 10), (12, 10), (12, 6), (19, 12), (12, 18), (12, 14), (6, 14)], PAPER, INK)


def tab_lens(extra):
    def draw(c):
        lens(c, 6.5, 6.5, 5, 0.7)
        if extra == 'plus':
            c.line(4, 6.5, 9, 6.5, INK, 1.2)
            c.line(6.5, 4, 6.5, 9, INK, 1.2)
        elif extra == 'i':
            c.rect(6, 5, 6, 9, INK)
            c.dot(6, 3, INK)
    return draw


def tab_order(c):
    doc(c, 2, 1, 13, 14)
    for y in (5, 8, 11):
        c.line(4, y, 10, y, BLUE, 1)


def tab_history(c):
    c.ellipse(8, 8, 7, 7, PAPER, INK, 1.2)
    c.line(8, 8, 8, 3.5, INK, 1.2)
    c.line(8, 8, 11.5, 9.5, RED, 1.2)


def tab_schedule(c):
    c.rect(1, 2, 14, 14, PAPER, INK)
    c.rect(1, 2, 14, 5, RED, INK)
    for x in (4, 7, 10):
        for y in (8, 11):
            c.rect(x, y, x + 1, y + 1, BLUE)


def tab_proofing(c):
    doc(c, 1, 1, 12, 14)
    c.line(7, 10, 9, 13, GREEN, 2)
    c.line(9, 13, 14.5, 5, GREEN, 2)


def tab_components(c):
    c.rect(1, 1, 7, 7, BLUE, INK)
    c.rect(8, 1, 14, 7, ORANGE, INK)
    c.rect(1, 8, 7, 14, GREEN, INK)
    c.rect(8, 8, 14, 14, YELLOW, INK)


def tab_search(c):
    lens(c, 6.5, 6.5, 5, 0.7)


def tab_advanced(c):
    lens(c, 6, 6, 4.5, 0.7)
    c.ellipse(12.5, 12.5, 3, 3, ORANGE, INK)


def tab_customer(c):
    person(c, 8, 1, 0.85, BLUE)


def app_icon(c):
    c.rect(2, 2, 29, 29, BLUE, INK)
    c.rect(6, 7, 25, 24, PAPER, INK)
    c.rect(8, 9, 16, 15, ORANGE)
    for y in (18, 21):
        c.line(8, y, 23, y, INK, 1)
    c.rect(18, 9, 23, 15, LIGHT_BLUE)


TOOLS = [
    ('StopSearch', tool_stop), ('BuildAd', tool_build), ('RemoveSearch', tool_remove_filter),
    ('preferences', tool_preferences), ('preview', tool_preview), ('print', tool_print),
    ('ModifiyAssignTo', tool_assign), ('ModifiyStatus', tool_status), ('AddComment', tool_comment),
    ('AssignComplexity', tool_complexity), ('EmailProof', tool_email), ('go', tool_go),
]
TABS = [
    ('lensWithPlus', tab_lens('plus')), ('lens', tab_lens('')), ('lensWithi', tab_lens('i')),
    ('orderInfo', tab_order), ('history', tab_history), ('scheduledExplosion', tab_schedule),
    ('proofing', tab_proofing), ('components', tab_components), ('search', tab_search),
    ('advancedSearch', tab_advanced), ('custInfo', tab_customer),
]


# ---- print-ad list cells (16 x 16) --------------------------------------------------

# 5 x 7 letters for the ad-changes badges.
GLYPHS = {
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
}


def letters(c, text, x, y, colour):
    for ch in text:
        for dy, row in enumerate(GLYPHS[ch]):
            for dx, bit in enumerate(row):
                if bit == '#':
                    c.dot(x + dx, y + dy, colour)
        x += 6


def badge(text, colour):
    """A rounded tag with the change's letters: one kind of change."""
    def draw(c):
        c.rect(1, 2, 14, 13, colour, INK)
        for x, y in ((1, 2), (14, 2), (1, 13), (14, 13)):
            c.dot(x, y, None)
        width = 6 * len(text) - 1
        letters(c, text, (16 - width) // 2, 5, PAPER)
    return draw


def cell_multi_changed(c):
    # Several kinds of change at once: stacked tags.
    c.rect(6, 1, 14, 9, GREEN, INK)
    c.rect(4, 4, 12, 12, ORANGE, INK)
    c.rect(1, 7, 9, 15, BLUE, INK)
    c.line(3, 11, 7, 11, PAPER, 1.2)


def cell_manuscript(c):
    doc(c, 2, 1, 13, 14)
    for i, y in enumerate((5, 8, 11)):
        for x in range(4, 11 - (i == 2) * 3):
            c.dot(x, y + (1 if x % 4 in (1, 2) else 0), BLUE)


def cell_comment(c):
    c.polygon([(1, 2), (15, 2), (15, 11), (8, 11), (4, 15), (5, 11), (1, 11)], YELLOW, INK)
    for y in (5, 8):
        c.line(4, y + 0.5, 12, y + 0.5, INK, 1)


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(3))


def clock(hours):
    """A clock face whose filled share is the time left of eight hours; red
    when little is left, turning green towards eight hours and more."""
    share = min(hours / 8.0, 1.0)
    colour = mix(RED, YELLOW, share * 2) if share <= 0.5 else mix(YELLOW, GREEN, share * 2 - 1)

    def draw(c):
        c.ellipse(8, 8, 7.5, 7.5, PAPER, INK, 1.2)
        for y in range(16):
            for x in range(16):
                dx, dy = x + 0.5 - 8, y + 0.5 - 8
                if math.hypot(dx, dy) <= 6.4:
                    angle = math.atan2(dx, -dy) % (2 * math.pi)
                    if angle <= share * 2 * math.pi + 1e-9:
                        c.dot(x, y, colour)
        c.line(8, 8, 8, 3.5, INK, 1.2)
        c.line(8, 8, 11, 8, INK, 1.2)
    return draw


def clock_passed(c):
    c.ellipse(8, 8, 7.5, 7.5, RED, INK, 1.2)
    c.line(5, 5, 11, 11, PAPER, 2)
    c.line(11, 5, 5, 11, PAPER, 2)


DEADLINE_STEPS = [('1_00', 1), ('1_15', 1.25), ('1_30', 1.5), ('1_45', 1.75), ('2_00', 2), ('2_15', 2.25),
                  ('2_30', 2.5), ('2_45', 2.75), ('3_00', 3), ('4_00', 4), ('5_00', 5), ('6_00', 6),
                  ('7_00', 7), ('8_00', 8)]
CELLS = [('deadline' + name, clock(hours)) for name, hours in DEADLINE_STEPS] + [
    ('deadlineover8', clock(9)), ('deadlinepassed', clock_passed),
    ('C', badge('C', BLUE)), ('S', badge('S', GREEN)), ('K', badge('K', (150, 60, 170))),
    ('M', badge('M', ORANGE)), ('P', badge('P', (0, 140, 150))), ('F', badge('F', RED)),
    ('PM', badge('PM', (90, 100, 40))), ('MT', badge('MT', GREY)),
    ('MultiChanged2', cell_multi_changed), ('ManuScript', cell_manuscript), ('comment', cell_comment),
]


# ---- small buttons of the e-proof administration (20 x 20) ---------------------------

def button_lookup(c):
    lens(c, 8, 8, 5.5, 0.9)


def small_envelope(c):
    c.rect(1, 4, 14, 14, PAPER, INK)
    c.line(1, 4, 7.5, 10, INK, 1.1)
    c.line(14, 4, 7.5, 10, INK, 1.1)


def button_add_email(c):
    small_envelope(c)
    c.ellipse(15, 15, 4.5, 4.5, GREEN, INK)
    c.line(12.5, 15, 17.5, 15, PAPER, 1.5)
    c.line(15, 12.5, 15, 17.5, PAPER, 1.5)


def button_remove_email(c):
    small_envelope(c)
    c.ellipse(15, 15, 4.5, 4.5, RED, INK)
    c.line(12.5, 15, 17.5, 15, PAPER, 1.5)


BUTTONS = [('Lookup', button_lookup), ('addEmail', button_add_email), ('removeEmail', button_remove_email)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(out, exist_ok=True)
    for name, draw in TOOLS:
        c = Canvas(24)
        draw(c)
        write_gif(c, os.path.join(out, name + '.gif'))
        write_gif(c.disabled(), os.path.join(out, name + '_Disabled.gif'))
    c = Canvas(24)
    tool_camera_ready(c)
    write_png(c, os.path.join(out, 'CameraReadyEmail.png'))
    for name, draw in TABS:
        c = Canvas(16)
        draw(c)
        write_gif(c, os.path.join(out, name + '.gif'))
    for name, draw in CELLS:
        c = Canvas(16)
        draw(c)
        write_gif(c, os.path.join(out, name + '.gif'))
    for name, draw in BUTTONS:
        c = Canvas(20)
        draw(c)
        write_gif(c, os.path.join(out, name + '.gif'))
    c = Canvas(32)
    app_icon(c)
    write_ico(c, os.path.join(out, 'kestrova.ico'))


if __name__ == '__main__':
    main()
