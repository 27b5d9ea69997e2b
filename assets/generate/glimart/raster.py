# A supersampled painting surface: shapes are exact point tests on a fine grid, painted in order,
# then each output pixel is either opaque (with the mean colour of its covered samples) or transparent.
import numpy as np

SUPERSAMPLE = 8


class Canvas:
    """Painting in design units (one unit = one pixel of a picture drawn at its real size).

    `scale` output pixels per design unit lets the same drawing be rendered larger.
    """

    def __init__(self, width, height, scale=1, ss=SUPERSAMPLE):
        self.width, self.height, self.scale, self.ss = width, height, scale, ss
        n = ss * scale
        ys = (np.arange(height * n) + 0.5) / n
        xs = (np.arange(width * n) + 0.5) / n
        self.x, self.y = np.meshgrid(xs, ys)
        self.rgb = np.zeros(self.x.shape + (3,))
        self.cover = np.zeros(self.x.shape, dtype=bool)

    def paint(self, inside, colour):
        """Paint `colour` (an RGB triple or an array of them per sample) where `inside` holds."""
        c = np.broadcast_to(np.asarray(colour, dtype=float), self.rgb.shape)
        self.rgb[inside] = c[inside]
        self.cover |= inside

    def erase(self, inside):
        self.cover &= ~inside

    def resolve(self, threshold=0.5):
        """Returns (rgb uint8 array, transparent bool array, coverage) at the output size."""
        n = self.ss
        h, w = self.height * self.scale, self.width * self.scale
        cov = self.cover.reshape(h, n, w, n).astype(float)
        weight = cov.sum(axis=(1, 3))
        total = (self.rgb * self.cover[..., None]).reshape(h, n, w, n, 3).sum(axis=(1, 3))
        coverage = weight / (n * n)
        colour = total / np.maximum(weight, 1)[..., None]
        transparent = coverage < threshold
        rgb = np.clip(np.floor(colour + 0.5), 0, 255).astype(np.uint8)
        rgb[transparent] = 0
        return rgb, transparent, coverage


# Point tests. Every function takes the sample grids x, y and returns a boolean array.


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rect(x, y, x0, y0, x1, y1):
    return (x >= x0) & (x < x1) & (y >= y0) & (y < y1)


def polygon(x, y, points):
    """Even-odd fill of a closed polygon."""
    inside = np.zeros(x.shape, dtype=bool)
    n = len(points)
    for i in range(n):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % n]
        if y0 == y1:
            continue
        crosses = (y0 > y) != (y1 > y)
        xi = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
        inside ^= crosses & (x < xi)
    return inside


def segment_distance(x, y, points):
    """Distance from every sample to a polyline."""
    best = np.full(x.shape, np.inf)
    for (ax, ay), (bx, by) in zip(points[:-1], points[1:]):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        if length2 == 0:
            t = np.zeros(x.shape)
        else:
            t = np.clip(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0)
        d = np.hypot(x - (ax + t * dx), y - (ay + t * dy))
        np.minimum(best, d, out=best)
    return best


def stroke(x, y, paths, radius):
    """A round pen of the given radius run along each polyline of `paths`."""
    d = np.full(x.shape, np.inf)
    for p in paths:
        np.minimum(d, segment_distance(x, y, p), out=d)
    return d <= radius


def arc(cx, cy, rx, ry, a0, a1, steps=48):
    """Points of an elliptical arc; angles in degrees, 0 = right, 90 = down (screen y)."""
    t = np.radians(np.linspace(a0, a1, steps))
    return [(float(cx + rx * np.cos(a)), float(cy + ry * np.sin(a))) for a in t]


def bezier(p0, p1, p2, p3, steps=32):
    t = np.linspace(0.0, 1.0, steps)
    pts = []
    for s in t:
        u = 1 - s
        bx = u**3 * p0[0] + 3 * u * u * s * p1[0] + 3 * u * s * s * p2[0] + s**3 * p3[0]
        by = u**3 * p0[1] + 3 * u * u * s * p1[1] + 3 * u * s * s * p2[1] + s**3 * p3[1]
        pts.append((float(bx), float(by)))
    return pts


def mix(a, b, t):
    """Per-sample blend of two RGB triples; t is an array in [0, 1]."""
    a = np.asarray(a, dtype=float)
    b = np.asarray(b, dtype=float)
    t = np.clip(t, 0.0, 1.0)[..., None]
    return a * (1 - t) + b * t
