# A contact sheet of every picture: real size and four times larger, on the sky and on the window's
# cyan, plus a playfield drawn the way the game draws it (each object scaled to 32 x 32 through its mask).
import io

import numpy as np
from PIL import Image, ImageDraw

from . import catalogue
from .palette import palette_rgb

CYAN = (0, 255, 255)
CELL_W, CELL_H = 282, 178


def _icon_rgba(ic):
    idx, pal, transparent = ic.build()
    rgb = palette_rgb(idx, pal)
    alpha = np.where(transparent, 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb, alpha]), "RGBA")


def _as_drawn(img, size=32):
    """The game draws every object at 32 x 32; nearest pixels keep the 1-bit mask crisp."""
    return img.resize((size, size), Image.NEAREST) if img.size != (size, size) else img


def _ground(kind, w, h, sky, ox=0, oy=0):
    if kind == "cyan":
        return Image.new("RGB", (w, h), CYAN)
    return sky.crop((ox, oy, ox + w, oy + h))


def _decoded(files, name):
    return Image.open(io.BytesIO(files[name]))


def contact_sheet(files):
    sky = _decoded(files, "pictures/sky.jpg").convert("RGB")
    gif = _decoded(files, "pictures/logo.gif").convert("RGBA")
    icons = [(ic.name.split("/")[-1], _icon_rgba(ic)) for ic in catalogue.ICONS]
    cols = 5
    rows = (len(icons) + cols - 1) // cols
    width = cols * CELL_W + 16
    height = rows * CELL_H + 24 + 372 + 40
    sheet = Image.new("RGB", (width, height), (236, 236, 236))
    draw = ImageDraw.Draw(sheet)
    for n, (name, img) in enumerate(icons):
        x0 = 8 + (n % cols) * CELL_W
        y0 = 8 + (n // cols) * CELL_H
        draw.text((x0, y0), f"{name}  {img.size[0]}x{img.size[1]}", fill=(0, 0, 0))
        big = img.resize((img.size[0] * 4, img.size[1] * 4), Image.NEAREST)
        for k, kind in enumerate(("sky", "cyan")):
            gx = x0 + k * 136
            ground = _ground(kind, 132, 132, sky, 30 + 50 * (n % 7), 20 + 40 * (n % 5))
            ground.paste(big, (2, 2), big)
            sheet.paste(ground, (gx, y0 + 12))
            small = _ground(kind, 36, 36, sky, 200, 100 + 10 * k)
            drawn = _as_drawn(img)
            small.paste(drawn, (2, 2), drawn)
            sheet.paste(small, (gx, y0 + 12 + 134))
            draw.text((gx + 40, y0 + 12 + 146), "as drawn, " + kind, fill=(60, 60, 60))

    # The playfield at its real size: the left 487 columns of the sky, objects and the ship on it.
    y0 = 8 + rows * CELL_H + 8
    field = sky.crop((0, 0, 487, 372))
    ob = {name: img for name, img in icons}
    placements = [
        ("ikonice01.ico", 0, 40), ("ikonice02.ico", 64, 150), ("ikonice03.ico", 128, 20), ("ikonice04.ico", 160, 200),
        ("ikonice05.ico", 224, 90), ("ikonice06.ico", 288, 260), ("ikonice07.ico", 352, 60), ("ikonice08.ico", 416, 180),
        ("ikonice09.ico", 32, 250), ("ikonice10.ico", 96, 300), ("ikonice11.ico", 192, 130), ("ikonice12.ico", 256, 30),
        ("ikonice13.ico", 320, 160), ("ikonice14.ico", 384, 240), ("ikonice15.ico", 448, 100), ("ikonice16.ico", 0, 180),
        ("avion.ico", 224, 320),
    ]
    for name, px, py in placements:
        img = _as_drawn(ob[name])
        field.paste(img, (px, py), img)
    sheet.paste(field, (8, y0))
    draw.text((8, y0 + 374), "playfield 487x372 as the game draws it", fill=(0, 0, 0))
    # The logo, on the window's cyan and on the sky, real size and four times larger.
    lx = 8 + 487 + 16
    for k, kind in enumerate(("cyan", "sky")):
        g = _ground(kind, 130, 89, sky, 300, 30)
        g.paste(gif, (2, 2), gif)
        sheet.paste(g, (lx, y0 + k * 100))
    big = gif.resize((gif.size[0] * 4, gif.size[1] * 4), Image.NEAREST)
    g = Image.new("RGB", (big.size[0] + 4, big.size[1] + 4), CYAN)
    g.paste(big, (2, 2), big)
    sheet.paste(g, (lx + 290, y0))
    draw.text((lx, y0 + 200), "logo.gif 126x85", fill=(0, 0, 0))
    png = _decoded(files, "pictures/glim-128.png").convert("RGBA")
    for k, kind in enumerate(("cyan", "sky")):
        g = _ground(kind, 132, 132, sky, 100, 60)
        g.paste(png, (2, 2), png)
        sheet.paste(g, (lx + k * 140, y0 + 220))
    draw.text((lx, y0 + 356), "glim-128.png", fill=(0, 0, 0))
    buf = io.BytesIO()
    sheet.save(buf, "PNG", optimize=False, compress_level=9)
    return buf.getvalue()
