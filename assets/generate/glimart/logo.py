# The title logo: "Glim" in yellow hand lettering with a dark outline, light stripes and a grey shadow.
import numpy as np

from .raster import Canvas, arc, bezier, mix, stroke
from .palette import quantize

WIDTH, HEIGHT = 126, 85
TRANSPARENT = 11  # the GIF's white, see-through entry
FILL_PEN = 4.7
OUTLINE_PEN = 6.6
SHADOW = (3.0, 3.0)


def _letters():
    """Pen paths of the word in loose design units (y down, baseline at 66)."""
    g_arc = arc(24, 40, 16, 25, 318, 22, 64)
    ex, ey = g_arc[-1]
    g = [g_arc + [(ex + 0.5, 38.5)], [(ex + 0.5, 38.5), (29.0, 38.5)]]
    l_ = [[(61, 9)] + bezier((61, 9), (59.5, 30), (57.5, 55), (59.5, 61)) + bezier((59.5, 61), (61, 66.5), (65, 66.5), (68, 62))]
    i_ = [bezier((79, 37), (78.5, 46), (77.5, 55), (78.5, 61)) + bezier((78.5, 61), (79.5, 66.5), (83, 66.5), (86, 62))]
    m = [
        bezier((94, 38), (94.5, 47), (94.5, 56), (94, 66)),
        bezier((94.5, 46), (97.5, 34), (110, 33), (109.5, 47)) + [(109.5, 66)],
        bezier((109.5, 47), (112.5, 34), (125, 33), (124.5, 47)) + bezier((124.5, 47), (124.5, 56), (124.5, 62), (126, 66)),
    ]
    dot = [(81.5, 20.0)]
    return g + l_ + i_ + m, dot


def _fit(paths, dots):
    """Slants the lettering like a hand, then fits it into the picture with a small margin."""
    slant = 0.16

    def shear(p):
        return (p[0] + slant * (66 - p[1]), p[1])

    paths = [[shear(p) for p in path] for path in paths]
    dots = [shear(p) for p in dots]
    pts = np.array([p for path in paths for p in path] + dots)
    lo = pts.min(axis=0) - OUTLINE_PEN
    hi = pts.max(axis=0) + OUTLINE_PEN + np.array(SHADOW)
    margin = 1.5
    k = min((WIDTH - 2 * margin) / (hi[0] - lo[0]), (HEIGHT - 2 * margin) / (hi[1] - lo[1]))
    off = np.array([margin, margin]) + (np.array([WIDTH, HEIGHT]) - 2 * margin - (hi - lo) * k) / 2

    def place(p):
        q = (np.asarray(p) - lo) * k + off
        return (float(q[0]), float(q[1]))

    return [[place(p) for p in path] for path in paths], [place(p) for p in dots], k


def logo_canvas(scale=1):
    c = Canvas(WIDTH, HEIGHT, scale)
    paths, dots, k = _fit(*_letters())
    x, y = c.x, c.y
    pen_o, pen_f = OUTLINE_PEN * k, FILL_PEN * k
    dot_o, dot_f = pen_o * 1.15, pen_f * 1.15

    def shape(dx, dy, pen, dot_pen):
        shifted = [[(px + dx, py + dy) for px, py in path] for path in paths]
        s = stroke(x, y, shifted, pen)
        for px, py in dots:
            s |= (x - px - dx) ** 2 + (y - py - dy) ** 2 <= dot_pen * dot_pen
        return s

    c.paint(shape(SHADOW[0], SHADOW[1], pen_o, dot_o), (120, 120, 128))
    c.paint(shape(0, 0, pen_o, dot_o), (60, 32, 0))
    fill = shape(0, 0, pen_f, dot_f)
    top, bottom = 8.0, 80.0
    t = np.clip((y - top) / (bottom - top), 0, 1)
    c.paint(fill, mix((255, 238, 70), (245, 165, 0), t))
    stripes = fill & (np.mod(y - 3.0, 7.0) < 1.0)
    c.paint(stripes, (255, 252, 185))
    return c


def logo_indices():
    """(indices rows, 16-entry palette) with entry TRANSPARENT white and unused by the lettering."""
    rgb, transparent, _ = logo_canvas().resolve()
    idx, pal = quantize(rgb, transparent, 16)
    # quantize() puts black first and reserves it for transparency; here entry 11 takes that role.
    used = pal[1:]
    assert len(used) <= 15
    order = [i for i in range(16) if i != TRANSPARENT]
    palette = [(0, 0, 0)] * 16
    palette[TRANSPARENT] = (255, 255, 255)
    remap = {}
    for k, colour in enumerate(used):
        palette[order[k]] = colour
        remap[k + 1] = order[k]
    out = []
    for y, row in enumerate(idx):
        out.append([TRANSPARENT if transparent[y][x] else remap[v] for x, v in enumerate(row)])
    return out, palette
