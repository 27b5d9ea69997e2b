# Every file the game carries, with the drawing or synthesis that makes it.
import io

import numpy as np

from . import formats, icons, logo, sky, sounds
from .palette import quantize


class Icon:
    def __init__(self, name, draw, args=(), size=32, bpp=8):
        self.name, self.draw, self.args, self.size, self.bpp = name, draw, args, size, bpp
        self._built = None

    def build(self):
        """(indices, palette, transparent) of the real-size picture."""
        if self._built is None:
            rgb, transparent, _ = icons.render(self.draw, self.size, self.size, *self.args)
            idx, pal = quantize(rgb, transparent, 1 << self.bpp)
            self._built = (idx, pal, transparent)
        return self._built

    def bytes(self):
        idx, pal, transparent = self.build()
        return formats.ico_bytes(idx, transparent.tolist(), pal, self.bpp)


def _ikonice():
    objects = [
        icons.moon,
        icons.saucer,
        *[(icons.digit, (d,)) for d in range(6)],
        icons.basketball,
        icons.soccer_ball,
        icons.gift,
        *[(icons.letter_block, (ch,)) for ch in "ABCDE"],
    ]
    out = []
    for k, item in enumerate(objects, start=1):
        draw, args = item if isinstance(item, tuple) else (item, ())
        size = 33 if 3 <= k <= 8 else 32
        out.append(Icon(f"pictures/ikonice{k:02d}.ico", draw, args, size))
    return out


ICONS = _ikonice() + [
    Icon("pictures/avion.ico", icons.shuttle),
    Icon("pictures/glim.ico", icons.glim_icon, bpp=4),
    Icon("pictures/embedsound.ico", icons.sound_plate),
]


def icon(name):
    return next(i for i in ICONS if i.name == name)


def sky_bytes():
    buf = io.BytesIO()
    sky.sky_jpeg(buf)
    return buf.getvalue()


def logo_bytes():
    idx, pal = logo.logo_indices()
    return formats.gif_bytes(idx, pal, logo.TRANSPARENT)


def icon_png_bytes(scale):
    """The window icon with a smooth edge, 32 x scale pixels square, for the desktop's icon theme."""
    from PIL import Image

    c = icons.Canvas(32, 32, scale=scale)
    icons.glim_icon(c, cx=16.0, cy=16.0, r=15.8)
    rgb, _, coverage = c.resolve(threshold=1e-9)
    alpha = np.clip(np.floor(coverage * 255 + 0.5), 0, 255).astype(np.uint8)
    rgba = np.dstack([rgb, alpha])
    buf = io.BytesIO()
    Image.fromarray(rgba, "RGBA").save(buf, "PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def all_files():
    """Relative path -> bytes, for every generated asset."""
    files = {i.name: i.bytes() for i in ICONS}
    files["pictures/sky.jpg"] = sky_bytes()
    files["pictures/logo.gif"] = logo_bytes()
    files["pictures/glim-32.png"] = icon_png_bytes(1)
    files["pictures/glim-128.png"] = icon_png_bytes(4)
    files["sounds/skupio.wav"] = formats.wav_bytes(sounds.skupio(), sounds.SKUPIO_RATE)
    files["sounds/shot8.wav"] = formats.wav_bytes(sounds.shot8(), sounds.SHOT_RATE)
    return files
