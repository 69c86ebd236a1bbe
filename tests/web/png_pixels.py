"""PNG files as rows of RGB pixels (Python's standard library only): the page's pictures, its downloads
and tests/golden are compared pixel for pixel."""
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def rgb_pixels(data):
    """(width, height, bytes of RGB) of a non-interlaced 8-bit (or palette) PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, chunks, palette = 8, [], None
    header = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if interlace:
        raise ValueError("interlaced PNG")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    unit = max(1, bits // 8)
    raw = zlib.decompress(b"".join(chunks))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(unit, stride):
                line[i] = (line[i] + line[i - unit]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - unit] if i >= unit else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - unit] if i >= unit else 0
                upper_left = previous[i - unit] if i >= unit else 0
                line[i] = (line[i] + _paeth(left, previous[i], upper_left)) & 255
        rows.append(bytes(line))
        previous = line
    out = bytearray()
    for line in rows:
        if colour == 3 or (colour == 0 and depth < 8):
            per_byte = 8 // depth
            mask = (1 << depth) - 1
            for x in range(width):
                value = (line[x // per_byte] >> ((per_byte - 1 - x % per_byte) * depth)) & mask
                if colour == 3:
                    out += palette[value * 3:value * 3 + 3]
                else:
                    grey = value * 255 // mask
                    out += bytes((grey, grey, grey))
        elif depth != 8:
            raise ValueError("16-bit PNG")
        elif colour == 2:
            out += line
        elif colour == 6:
            for x in range(width):
                out += line[x * 4:x * 4 + 3]
        elif colour == 0:
            for v in line:
                out += bytes((v, v, v))
        elif colour == 4:
            for x in range(width):
                out += bytes((line[x * 2],) * 3)
    return width, height, bytes(out)


def first_difference(a, b):
    """None when two decoded pictures are the same, else a sentence naming the first differing pixel."""
    (wa, ha, pa), (wb, hb, pb) = a, b
    if (wa, ha) != (wb, hb):
        return "sizes differ: %dx%d against %dx%d" % (wa, ha, wb, hb)
    if pa == pb:
        return None
    for i in range(0, len(pa), 3):
        if pa[i:i + 3] != pb[i:i + 3]:
            x, y = (i // 3) % wa, (i // 3) // wa
            return "pixel (%d, %d) is %s, not %s" % (x, y, tuple(pa[i:i + 3]), tuple(pb[i:i + 3]))
    return None
