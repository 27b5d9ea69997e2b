# Reduces a resolved picture to palette indices, keeping transparent pixels on a black entry.
import numpy as np
from PIL import Image


def quantize(rgb, transparent, colours):
    """Returns (indices 2-D list, palette list of (r, g, b)) with palette[0] black.

    Opaque colours are kept exactly when they fit, otherwise reduced by median cut.
    """
    opaque = rgb[~transparent]
    unique = np.unique(opaque.reshape(-1, 3), axis=0) if len(opaque) else np.zeros((0, 3), np.uint8)
    unique = [tuple(int(v) for v in u) for u in unique if tuple(u) != (0, 0, 0)]
    if len(unique) <= colours - 1:
        palette = [(0, 0, 0)] + unique
        lookup = {c: i for i, c in enumerate(palette)}
        idx = np.zeros(transparent.shape, dtype=np.int64)
        for y in range(rgb.shape[0]):
            for x in range(rgb.shape[1]):
                if not transparent[y, x]:
                    idx[y, x] = lookup[tuple(int(v) for v in rgb[y, x])]
        return idx.tolist(), palette

    strip = Image.fromarray(opaque.reshape(1, -1, 3))
    reduced = strip.quantize(colors=colours - 1, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    flat = reduced.getpalette()[: 3 * (colours - 1)]
    used = [tuple(flat[i : i + 3]) for i in range(0, len(flat), 3)]
    palette = [(0, 0, 0)] + used
    idx = np.zeros(transparent.shape, dtype=np.int64)
    idx[~transparent] = np.asarray(reduced).reshape(-1).astype(np.int64) + 1
    return idx.tolist(), palette


def palette_rgb(indices, palette):
    """Back to an RGB array, for previews."""
    pal = np.asarray(palette, dtype=np.uint8)
    return pal[np.asarray(indices)]
