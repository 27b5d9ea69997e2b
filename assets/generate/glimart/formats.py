# Small writers for the file layouts the game carries: one-image ICO, GIF89a and 8-bit mono WAV.
# Written by hand so every header field is exactly what the game's loaders expect.
import struct


def ico_bytes(indices, mask, palette, bpp):
    """One BMP-style icon image.

    indices: rows of palette indices (top row first); mask: rows of booleans, True = transparent;
    palette: list of (r, g, b), at most 2**bpp entries (padded with black).
    Transparent pixels must already point at a black palette entry.
    """
    height = len(indices)
    width = len(indices[0])
    colours = 1 << bpp
    assert bpp in (4, 8) and len(palette) <= colours
    for y in range(height):
        for x in range(width):
            if mask[y][x]:
                assert tuple(palette[indices[y][x]]) == (0, 0, 0), "transparent pixel must be black"

    xor_stride = ((width * bpp + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    xor = bytearray()
    andm = bytearray()
    for y in reversed(range(height)):  # bitmaps are stored bottom row first
        row = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x in range(width):
            v = indices[y][x]
            if bpp == 8:
                row[x] = v
            else:
                row[x // 2] |= v << (4 if x % 2 == 0 else 0)
            if mask[y][x]:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += row
        andm += bits

    pal = bytearray()
    for i in range(colours):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        pal += bytes((b, g, r, 0))

    image_size = len(xor) + len(andm)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bpp, 0, image_size, 0, 0, 0, 0)
    image = header + pal + xor + andm
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack(
        "<BBBBHHII",
        width & 0xFF,
        height & 0xFF,
        colours if colours < 256 else 0,
        0,
        1,
        bpp,
        len(image),
        6 + 16,
    )
    return directory + entry + image


def _lzw(indices, min_code_size):
    """GIF's variable-length LZW, codes packed least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, clear + 2, min_code_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    w = (indices[0],)
    for c in indices[1:]:
        wc = w + (c,)
        if wc in table:
            w = wc
            continue
        emit(table[w], size)
        if next_code < 4096:
            table[wc] = next_code
            next_code += 1
            # The decoder learns each entry one code later, so widen one code late as well.
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = fresh()
        w = (c,)
    emit(table[w], size)
    next_code += 1
    if next_code > (1 << size) and size < 12:
        size += 1
    emit(end, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif_bytes(indices, palette, transparent):
    """GIF89a with one frame, a 16-colour global palette and one transparent index."""
    height = len(indices)
    width = len(indices[0])
    assert len(palette) == 16
    flat = [v for row in indices for v in row]
    assert all(0 <= v < 16 for v in flat)
    out = bytearray(b"GIF89a")
    # Global palette present, 8-bit colour resolution, 2**(3+1) = 16 entries.
    out += struct.pack("<HHBBB", width, height, 0x80 | 0x70 | 0x03, transparent, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    # Graphic control extension: no disposal, no delay, transparency on.
    out += bytes((0x21, 0xF9, 4, 0x01, 0, 0, transparent, 0))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)  # not interlaced, no local palette
    min_code_size = 4
    data = _lzw(flat, min_code_size)
    out.append(min_code_size)
    for i in range(0, len(data), 255):
        block = data[i : i + 255]
        out.append(len(block))
        out += block
    out += b"\x00\x3b"
    return bytes(out)


def wav_bytes(samples, rate):
    """RIFF WAVE, PCM, mono, 8-bit unsigned: the 44-byte header and the data chunk only."""
    data = bytes(samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body
