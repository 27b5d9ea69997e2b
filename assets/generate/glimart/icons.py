# Drawings of the game's icons: the falling objects, the ship, the window icon and the sound plate.
# Coordinates are pixels of the real-size picture; each function paints one picture on a Canvas.
import math

import numpy as np

from .raster import Canvas, arc, disc, ellipse, mix, polygon, rect, segment_distance, stroke

BLACK = (0, 0, 0)
OUTLINE = (20, 20, 24)


def _sphere(c, cx, cy, r):
    """Normal-based light from the upper left, for shading round things."""
    nx = (c.x - cx) / r
    ny = (c.y - cy) / r
    nz = np.sqrt(np.clip(1.0 - nx * nx - ny * ny, 0.0, 1.0))
    light = np.clip(-0.45 * nx - 0.55 * ny + 0.7 * nz, 0.0, 1.0)
    return nx, ny, nz, light


def _outlined_polygon(c, points, fill, line=OUTLINE, width=0.9):
    inside = polygon(c.x, c.y, points)
    edge = segment_distance(c.x, c.y, list(points) + [points[0]])
    c.paint(inside, line)
    c.paint(inside & (edge > width), fill)
    return inside


def moon(c):
    x, y = c.x, c.y
    body = disc(x, y, 16, 16, 16.2)
    _, _, _, light = _sphere(c, 16, 16, 16)
    base = mix((78, 80, 90), (232, 232, 236), light)
    c.paint(body, base)
    craters = [(11, 10, 4.2), (21.5, 8, 2.6), (20.5, 19.5, 5.0), (8.5, 21.5, 3.0), (24.5, 26, 2.0), (14, 26.5, 2.0), (6, 13.5, 1.7), (27, 14, 1.6)]
    for cx, cy, r in craters:
        pit = disc(x, y, cx, cy, r) & body
        c.paint(pit, base * 0.68)
        # The far wall of a pit catches the light: a bright crescent on its lower right.
        wall = pit & ~disc(x, y, cx + 0.7, cy + 0.7, r)
        c.paint(wall & ~disc(x, y, cx - 0.55, cy - 0.55, r), base * 0.45)
        rim = pit & ~disc(x, y, cx - 0.7, cy - 0.7, r)
        c.paint(rim, np.minimum(base * 1.18, 255))
    c.paint(body & ~disc(x, y, 16, 16, 15.1), (58, 58, 66))


def saucer(c):
    x, y = c.x, c.y
    # Antennae first, the hull covers their feet.
    for tip_x, foot_x in ((8.5, 12.5), (22.5, 18.5)):
        c.paint(stroke(x, y, [[(tip_x, 3.5), (foot_x, 10.5)]], 0.55), (70, 70, 80))
        c.paint(disc(x, y, tip_x, 3.5, 1.45), OUTLINE)
        c.paint(disc(x, y, tip_x - 0.15, 3.4, 0.75), (255, 230, 60))
    # Silver underside with three lamps.
    under = ellipse(x, y, 15.5, 21.7, 10.6, 8.0)
    c.paint(under, OUTLINE)
    shade = np.clip((x - 6) / 19.0, 0, 1) * 0.6 + np.clip((y - 20) / 9.0, 0, 1) * 0.4
    c.paint(ellipse(x, y, 15.5, 21.5, 9.6, 7.1), mix((235, 238, 242), (120, 125, 135), shade))
    for lx in (10.5, 15.5, 20.5):
        c.paint(disc(x, y, lx, 25.0, 1.25), OUTLINE)
        c.paint(disc(x, y, lx, 25.0, 0.7), (255, 220, 70))
    # Red rim with a white streak.
    c.paint(ellipse(x, y, 15.5, 17.5, 15.45, 5.0), OUTLINE)
    rim = ellipse(x, y, 15.5, 17.5, 14.5, 4.1)
    c.paint(rim, mix((240, 60, 50), (150, 10, 15), (y - 14.0) / 7.0))
    c.paint(rim & stroke(x, y, [arc(15.5, 17.5, 11.0, 2.2, 195, 330)], 0.5), (255, 255, 255))
    # Blue glass dome with a highlight.
    top = y <= 15.2
    c.paint(ellipse(x, y, 15.5, 14.5, 8.4, 8.0) & top, OUTLINE)
    glass = ellipse(x, y, 15.5, 14.5, 7.4, 7.0) & top
    c.paint(glass, mix((150, 200, 255), (20, 70, 190), ((x - 9) / 13.0 + (y - 7) / 8.0) / 2))
    c.paint(ellipse(x, y, 12.6, 10.8, 2.0, 1.3), (255, 255, 255))


# Skeletons of the digits in a 33 x 33 box; a round pen runs along them twice (outline, then fill).
DIGIT_PEN = 2.5
DIGIT_FILL = 1.5


def _superellipse(cx, cy, a, b, p=2.6, steps=160):
    pts = []
    for t in np.linspace(0, 2 * math.pi, steps):
        ct, st = math.cos(t), math.sin(t)
        pts.append((cx + a * math.copysign(abs(ct) ** (2 / p), ct), cy + b * math.copysign(abs(st) ** (2 / p), st)))
    return pts


def digit_paths(d):
    if d == 0:
        return [_superellipse(15.5, 16.0, 5.0, 12.5)]
    if d == 1:
        return [[(11.0, 9.0), (17.0, 3.5), (17.0, 28.5)], [(11.5, 28.5), (20.5, 28.5)]]
    if d == 2:
        top = arc(15.5, 9.8, 5.0, 6.3, 165, 380)
        return [top + [(19.6, 16.0), (10.5, 28.5), (20.5, 28.5)]]
    if d == 3:
        upper = arc(15.0, 9.4, 5.2, 5.9, 200, 450)
        lower = arc(15.0, 21.9, 5.5, 6.6, 270, 520)
        return [upper, lower, [(12.5, 15.3), (15.0, 15.3)]]
    if d == 4:
        return [[(10.6, 3.5), (9.5, 18.5), (20.5, 18.5)], [(18.0, 7.0), (18.0, 28.5)]]
    if d == 5:
        bowl = arc(15.2, 20.6, 5.3, 7.9, 232, 520)
        return [[(20.5, 3.5), (11.8, 3.5), (11.6, 14.4)] + bowl]
    raise ValueError(d)


def digit(c, d):
    x, y = c.x, c.y
    paths = digit_paths(d)
    c.paint(stroke(x, y, paths, DIGIT_PEN), OUTLINE)
    t = (y - 1.0) / 30.0
    if d == 0:
        colour = mix((255, 255, 255), (205, 215, 228), t)
    else:
        colour = mix((255, 95, 80), (190, 0, 10), t)
    c.paint(stroke(x, y, paths, DIGIT_FILL), colour)


def basketball(c):
    x, y = c.x, c.y
    body = disc(x, y, 16, 16, 16.2)
    nx, ny, _, light = _sphere(c, 16, 16, 16)
    warm = mix((205, 45, 20), (250, 140, 25), light * 1.4)
    warm = mix(warm, (255, 215, 80), np.clip(light - 0.75, 0, 1) * 3.0)
    c.paint(body, warm)
    seams = [
        arc(16, 16, 3.0, 16, 260, 460),
        [(0, 15.5), (32, 16.5)],
        arc(-6.5, 16, 17, 17, -60, 60),
        arc(38.5, 16, 17, 17, 120, 240),
    ]
    c.paint(body & stroke(x, y, seams, 0.62), (55, 25, 10))
    c.paint(body & ~disc(x, y, 16, 16, 15.1), (70, 25, 10))


def _icosahedron():
    phi = (1 + 5**0.5) / 2
    v = []
    for a in (-1, 1):
        for b in (-phi, phi):
            v += [(0, a, b), (a, b, 0), (b, 0, a)]
    v = np.asarray(v, dtype=float)
    return v / np.linalg.norm(v[0])


def _rotation(ax, ay, az):
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)
    rx = np.array([[1, 0, 0], [0, cx, -sx], [0, sx, cx]])
    ry = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    rz = np.array([[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]])
    return rz @ ry @ rx


def soccer_ball(c):
    x, y = c.x, c.y
    body = disc(x, y, 16, 16, 16.2)
    nx, ny, nz, light = _sphere(c, 16, 16, 16)
    verts = _icosahedron()
    # Turn the ball so one patch faces the viewer, a little up and to the left.
    up = verts[np.argmax(verts[:, 2])]
    rot = np.eye(3)
    target = np.array([-0.22, -0.28, 0.93])
    target /= np.linalg.norm(target)
    axis = np.cross(up, target)
    angle = math.acos(float(np.clip(up @ target, -1, 1)))
    if np.linalg.norm(axis) > 1e-9:
        k = axis / np.linalg.norm(axis)
        kx = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
        rot = np.eye(3) + math.sin(angle) * kx + (1 - math.cos(angle)) * kx @ kx
    rot = _rotation(0, 0, 0.35) @ rot
    verts = verts @ rot.T
    p = np.stack([nx, ny, nz], axis=-1)
    patch = np.zeros(x.shape, dtype=bool)
    seam = np.zeros(x.shape, dtype=bool)
    edges = []
    for i, v in enumerate(verts):
        dots = verts @ v
        near = [j for j in range(len(verts)) if j != i and dots[j] > 0.4]
        # Order the five neighbours around v.
        e1 = verts[near[0]] - v * (verts[near[0]] @ v)
        e1 /= np.linalg.norm(e1)
        e2 = np.cross(v, e1)
        near.sort(key=lambda j: math.atan2(verts[j] @ e2, verts[j] @ e1))
        corners = [(2 * v + verts[j]) / 3 for j in near]
        corners = [q / (q @ v) - v for q in corners]  # gnomonic: great circles become lines
        pv = p @ v
        facing = pv > 0.05
        g = p / np.where(facing, pv, 1.0)[..., None] - v
        inside = facing.copy()
        for a, b in zip(corners, corners[1:] + corners[:1]):
            inside &= (np.cross(b - a, g - a) @ v) >= 0
        patch |= inside
        edges += [(i, j) for j in near if j > i]
    for i, j in edges:
        a = 2 * verts[i] + verts[j]
        b = verts[i] + 2 * verts[j]
        a /= np.linalg.norm(a)
        b /= np.linalg.norm(b)
        n = np.cross(a, b)
        n /= np.linalg.norm(n)
        on = np.abs(p @ n) < 0.035
        on &= (np.cross(a, p) @ n >= 0) & (np.cross(p, b) @ n >= 0)
        seam |= on
    white = mix((150, 152, 160), (255, 255, 255), light * 1.3)
    dark = mix((10, 10, 14), (85, 85, 95), light)
    c.paint(body, white)
    c.paint(body & seam, (120, 122, 130))
    c.paint(body & patch, dark)
    c.paint(body & ~disc(x, y, 16, 16, 15.1), (40, 40, 46))


def gift(c):
    x, y = c.x, c.y
    green = mix((90, 215, 95), (25, 130, 45), (x - 3) / 26.0)
    red = (225, 30, 40)
    dark_red = (110, 0, 10)
    dark_green = (10, 65, 20)
    # Bow: two loops and two tails around a knot.
    for cx, ang in ((10.2, 1), (20.8, -1)):
        loop = ellipse(x, y, cx, 5.0, 5.2, 3.55)
        c.paint(loop, dark_red)
        c.paint(ellipse(x, y, cx, 5.0, 4.2, 2.6), red)
        c.paint(ellipse(x, y, cx + ang * 0.6, 5.2, 2.0, 0.9), (160, 0, 20))
    c.paint(rect(x, y, 3, 12, 28, 31), dark_green)
    c.paint(rect(x, y, 4, 13, 27, 30), green)
    c.paint(rect(x, y, 1, 8, 30, 13), dark_green)
    c.paint(rect(x, y, 2, 9, 29, 12), mix((130, 235, 120), (45, 160, 60), (x - 2) / 27.0))
    c.paint(rect(x, y, 13, 8, 18, 31), dark_red)
    c.paint(rect(x, y, 14, 9, 17, 30), red)
    c.paint(rect(x, y, 4, 18, 13, 23) | rect(x, y, 18, 18, 27, 23), dark_red)
    c.paint(rect(x, y, 4, 19, 13, 22) | rect(x, y, 18, 19, 27, 22), red)
    c.paint(rect(x, y, 14, 19, 17, 22), (245, 70, 80))
    c.paint(disc(x, y, 15.5, 6.3, 2.5), dark_red)
    c.paint(disc(x, y, 15.5, 6.3, 1.6), (245, 70, 80))
    c.paint(rect(x, y, 5, 14, 6, 17), (170, 245, 170))  # a glint on the paper


LETTER_COLOURS = {
    "A": (215, 30, 30),
    "B": (30, 85, 215),
    "C": (20, 150, 45),
    "D": (140, 45, 175),
    "E": (245, 125, 0),
}

# Letter boxes on the block's front face: capital (left) and small (right).
CAP = dict(L=4.8, R=12.2, T=12.6, B=26.4)
SMALL = dict(l=16.0, r=22.2, t=17.6, b=26.4)
LETTER_PEN = 1.22


def letter_paths(ch):
    L, R, T, B = CAP["L"], CAP["R"], CAP["T"], CAP["B"]
    l, r, t, b = SMALL["l"], SMALL["r"], SMALL["t"], SMALL["b"]
    mid = (T + B) / 2
    cy = (t + b) / 2
    if ch == "A":
        cap = [[(L, B), ((L + R) / 2, T), (R, B)], [(L + 2.0, B - 4.6), (R - 2.0, B - 4.6)]]
        small = [arc(18.6, cy + 0.5, 2.6, 3.5, 0, 360), [(r - 0.6, t + 0.6), (r - 0.6, b)]]
    elif ch == "B":
        top = [(L, T), (R - 3.2, T)] + arc(R - 3.2, T + 3.25, 2.7, 3.25, 270, 450) + [(L, T + 6.5)]
        bottom = [(L, T + 6.5), (R - 3.3, T + 6.5)] + arc(R - 3.3, T + 10.15, 3.3, 3.65, 270, 450) + [(L, B)]
        cap = [[(L, T), (L, B)], top, bottom]
        small = [[(l + 0.3, T), (l + 0.3, b)], arc(19.3, cy + 0.5, 2.9, 3.5, 0, 360)]
    elif ch == "C":
        cap = [arc((L + R) / 2 + 0.3, mid, (R - L) / 2 + 0.2, (B - T) / 2, 40, 320)]
        small = [arc((l + r) / 2 + 0.2, cy + 0.5, (r - l) / 2, (b - t) / 2 - 0.5, 45, 315)]
    elif ch == "D":
        cap = [[(L, T), (L, B)], [(L, T), (L + 1.8, T)] + arc(L + 1.8, mid, R - L - 1.8, (B - T) / 2, 270, 450) + [(L, B)]]
        small = [arc(18.8, cy + 0.5, 2.9, 3.5, 0, 360), [(r - 0.3, T), (r - 0.3, b)]]
    elif ch == "E":
        cap = [[(R, T), (L, T), (L, B), (R, B)], [(L, mid - 0.2), (R - 1.4, mid - 0.2)]]
        ecy = cy + 0.5
        small = [[(l + 0.1, ecy), (r - 0.1, ecy)] + arc((l + r) / 2, ecy, (r - l) / 2 - 0.1, (b - t) / 2 - 0.5, 360, 45)]
    else:
        raise ValueError(ch)
    return cap + small


# The cube: front face, top face and right face, seen from a little above and to the right.
_A, _B, _C, _D = (2.5, 9.0), (24.5, 9.0), (24.5, 29.4), (2.5, 29.4)
_DEPTH = (5.3, -6.7)


def _off(p):
    return (p[0] + _DEPTH[0], p[1] + _DEPTH[1])


def letter_block(c, ch):
    x, y = c.x, c.y
    colour = np.asarray(LETTER_COLOURS[ch], dtype=float)
    edge = colour * 0.45
    front = polygon(x, y, [_A, _B, _C, _D])
    top = polygon(x, y, [_A, _B, _off(_B), _off(_A)])
    side = polygon(x, y, [_B, _off(_B), _off(_C), _C])
    c.paint(front, mix((255, 246, 222), (238, 218, 180), (y - 9) / 20.0))
    c.paint(top, mix(colour, (255, 255, 255), 0.55))
    c.paint(side, mix(colour, (0, 0, 0), 0.15))
    # Studs on the top face.
    for sx in (8.3, 14.6, 20.9):
        sy = 5.3
        # A short cylinder: dark side showing below a lighter cap.
        c.paint(ellipse(x, y, sx, sy + 1.1, 2.55, 1.5) | rect(x, y, sx - 2.55, sy, sx + 2.55, sy + 1.1), edge)
        c.paint(ellipse(x, y, sx, sy, 2.3, 1.3), colour)
        c.paint(ellipse(x, y, sx - 0.8, sy - 0.35, 0.9, 0.5), mix(colour, (255, 255, 255), 0.8))
    c.paint(stroke(x, y, letter_paths(ch), LETTER_PEN), colour)
    cube_edges = [
        [_A, _B, _C, _D, _A],
        [_A, _off(_A), _off(_B), _B],
        [_off(_B), _off(_C), _C],
    ]
    c.paint(stroke(x, y, cube_edges, 0.5), edge)


# The shuttle's outline, right half from the nose down; the left half is its mirror.
_SHUTTLE_RIGHT = [
    (15.5, -0.9), (16.6, 0.6), (17.6, 3.0), (18.2, 6.0), (18.4, 10.0),
    (27.6, 24.6), (28.0, 26.0), (27.6, 27.6), (19.6, 27.6), (18.9, 29.7), (15.5, 29.7),
]


def _shuttle_outline():
    right = _SHUTTLE_RIGHT
    left = [(31.0 - px, py) for px, py in reversed(right[1:-1])]
    return right + left


def shuttle(c):
    x, y = c.x, c.y
    hull = _shuttle_outline()
    grey = mix((232, 234, 238), (178, 182, 190), np.clip((y - 10) / 18.0, 0, 1))
    _outlined_polygon(c, hull, grey, BLACK, 0.85)
    # Body in white over the grey wings, its own outline on top.
    body = [(15.5, -0.9), (16.6, 0.6), (17.6, 3.0), (18.2, 6.0), (18.4, 10.0), (18.4, 27.6), (12.6, 27.6), (12.6, 10.0), (12.8, 6.0), (13.4, 3.0), (14.4, 0.6)]
    inside = polygon(x, y, body)
    edge = segment_distance(x, y, body + [body[0]])
    c.paint(inside & (edge > 0.75), mix((255, 255, 255), (222, 224, 230), (x - 12.6) / 6.0))
    c.paint(inside & (edge <= 0.6) & (x > 12.9) & (x < 18.1) & (y > 9.6), (95, 98, 105))
    # Dark nose cap and leading edges of the wings.
    c.paint(inside & (y < 2.6), (40, 40, 44))
    lead = [[(18.6, 10.6), (27.4, 24.6)], [(12.4, 10.6), (3.6, 24.6)]]
    c.paint(polygon(x, y, hull) & stroke(x, y, lead, 0.55), (55, 55, 60))
    # Cockpit windows.
    c.paint(polygon(x, y, [(13.9, 5.4), (15.3, 4.6), (15.3, 6.6), (13.9, 7.0)]), (35, 45, 70))
    c.paint(polygon(x, y, [(17.1, 5.4), (15.7, 4.6), (15.7, 6.6), (17.1, 7.0)]), (35, 45, 70))
    # Payload bay seam and the tail fin seen edge-on.
    c.paint(rect(x, y, 15.3, 9.0, 15.7, 21.5), (150, 154, 162))
    c.paint(rect(x, y, 15.0, 21.5, 16.0, 29.0), (70, 72, 78))
    # Engines.
    for ex in (13.8, 17.2):
        c.paint(ellipse(x, y, ex, 28.7, 1.05, 0.9), (60, 60, 66))


def glim_icon(c, cx=16.5, cy=16.5, r=15.5):
    x, y = c.x, c.y
    k = r / 15.5
    body = disc(x, y, cx, cy, r)
    _, _, _, light = _sphere(c, cx - 0.5 * k, cy - 0.5 * k, r)
    c.paint(body, mix((235, 170, 0), (255, 245, 120), light * 1.2))
    c.paint(body & ~disc(x, y, cx, cy, r - 1.9 * k), BLACK)
    g = [arc(cx, cy, 6.8 * k, 7.6 * k, 318, 28)]
    end = g[0][-1]
    g[0] += [(end[0], cy + 0.3 * k), (cx + 1.4 * k, cy + 0.3 * k)]
    c.paint(stroke(x, y, g, 2.35 * k), BLACK)


def sound_plate(c):
    x, y = c.x, c.y
    c.paint(rect(x, y, 0, 0, 32, 32), mix((205, 205, 210), (110, 110, 118), (x + y) / 64.0))
    brushed = 0.12 * np.sin(y * 2.7 + np.sin(x * 0.9))
    c.paint(rect(x, y, 2, 2, 30, 30), mix((232, 150, 70), (150, 80, 25), (x + y - 4) / 56.0 + brushed))
    for sx, sy in ((5.5, 5.5), (26.5, 5.5), (5.5, 26.5), (26.5, 26.5)):
        c.paint(disc(x, y, sx, sy, 2.25), (110, 80, 25))
        c.paint(disc(x, y, sx, sy, 1.6), (232, 196, 90))
        c.paint(disc(x, y, sx - 0.6, sy - 0.6, 0.6), (255, 245, 200))
    # Loudspeaker: magnet box, cone, then three waves.
    _outlined_polygon(c, [(7.0, 13.0), (11.2, 13.0), (11.2, 19.0), (7.0, 19.0)], (75, 75, 80), BLACK, 0.7)
    _outlined_polygon(c, [(11.0, 13.0), (16.0, 8.5), (16.0, 23.5), (11.0, 19.0)], (150, 150, 158), BLACK, 0.7)
    waves = [arc(16.0, 16.0, rr, rr, -42, 42, 24) for rr in (3.2, 5.7, 8.2)]
    c.paint(stroke(x, y, waves, 0.62), (30, 20, 10))


def render(draw, width, height, *args, scale=1, **kw):
    c = Canvas(width, height, scale)
    draw(c, *args, **kw)
    return c.resolve()
