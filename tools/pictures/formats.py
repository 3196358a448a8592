"""Writing a Drawing as SVG, PNG, TIFF or a single-image cursor file.

Every writer is deterministic: the same drawing gives the same bytes."""

import struct

import cairo


def _surface(drawing):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, drawing.width, drawing.height)
    context = cairo.Context(surface)
    context.set_antialias(cairo.ANTIALIAS_GRAY)
    drawing.render(context)
    surface.flush()
    return surface


def _straight_bgra(surface):
    """Rows top-down of blue, green, red, alpha bytes, not premultiplied."""
    width, height, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    rows = []
    for y in range(height):
        row = bytearray(data[y * stride:y * stride + width * 4])
        for x in range(0, width * 4, 4):
            # cairo stores premultiplied native-endian ARGB, which is B, G, R, A
            # in memory on the little-endian machines that build the program.
            alpha = row[x + 3]
            if alpha and alpha != 255:
                for c in range(3):
                    row[x + c] = min(255, (row[x + c] * 255 + alpha // 2) // alpha)
        rows.append(bytes(row))
    return rows


def svg_bytes(drawing):
    return drawing.to_svg().encode("utf-8")


class _Sink:
    def __init__(self):
        self.chunks = []

    def write(self, data):
        self.chunks.append(bytes(data))
        return len(data)


def png_bytes(drawing):
    sink = _Sink()
    _surface(drawing).write_to_png(sink)
    return b"".join(sink.chunks)


def tiff_bytes(drawing):
    """An uncompressed baseline TIFF with red, green, blue and unassociated
    alpha, 72 pixels per inch."""
    rows = _straight_bgra(_surface(drawing))
    pixels = bytearray()
    for row in rows:
        for x in range(0, len(row), 4):
            pixels += bytes((row[x + 2], row[x + 1], row[x], row[x + 3]))
    width, height = drawing.width, drawing.height
    tags = [
        (256, 4, 1, width),            # ImageWidth, LONG
        (257, 4, 1, height),           # ImageLength
        (258, 3, 4, None),             # BitsPerSample 8,8,8,8 (stored apart)
        (259, 3, 1, 1),                # no compression
        (262, 3, 1, 2),                # RGB
        (273, 4, 1, None),             # StripOffsets
        (277, 3, 1, 4),                # SamplesPerPixel
        (278, 4, 1, height),           # RowsPerStrip
        (279, 4, 1, len(pixels)),      # StripByteCounts
        (282, 5, 1, None),             # XResolution
        (283, 5, 1, None),             # YResolution
        (284, 3, 1, 1),                # planar configuration: chunky
        (296, 3, 1, 2),                # ResolutionUnit: inch
        (338, 3, 1, 2),                # ExtraSamples: unassociated alpha
    ]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(tags) + 4
    extra_offset = ifd_offset + ifd_size
    bits_offset = extra_offset
    xres_offset = bits_offset + 8
    yres_offset = xres_offset + 8
    pixel_offset = yres_offset + 8
    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
    out += struct.pack("<H", len(tags))
    for tag, kind, count, value in tags:
        if tag == 258:
            value = bits_offset
        elif tag == 273:
            value = pixel_offset
        elif tag == 282:
            value = xres_offset
        elif tag == 283:
            value = yres_offset
        if kind == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<4H", 8, 8, 8, 8)
    out += struct.pack("<II", 72, 1) + struct.pack("<II", 72, 1)
    out += pixels
    return bytes(out)


CURSOR_SIDE = 32


def cur_bytes(drawing):
    """A cursor file with one 32 x 32 image: 32-bit BGRA colour rows and a
    one-bit AND mask, both bottom-up, and the hot spot in the directory
    entry. Its length, 4286 bytes, leaves remainder 2 when divided by 4."""
    if (drawing.width, drawing.height) != (CURSOR_SIDE, CURSOR_SIDE):
        raise ValueError("a cursor is %d x %d pixels" % (CURSOR_SIDE, CURSOR_SIDE))
    hot_x, hot_y = drawing.hot_spot
    if not (0 <= hot_x < CURSOR_SIDE and 0 <= hot_y < CURSOR_SIDE):
        raise ValueError("hot spot outside the cursor")
    rows = _straight_bgra(_surface(drawing))
    colour = b"".join(reversed(rows))
    mask = bytearray()
    for row in reversed(rows):
        bits = 0
        for x in range(CURSOR_SIDE):
            bits = (bits << 1) | (1 if row[x * 4 + 3] == 0 else 0)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, CURSOR_SIDE, CURSOR_SIDE * 2, 1, 32, 0,
                       len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + bytes(mask)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBhhII", CURSOR_SIDE, CURSOR_SIDE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return header + entry + image


WRITERS = {"svg": svg_bytes, "png": png_bytes, "tif": tiff_bytes, "cur": cur_bytes}
