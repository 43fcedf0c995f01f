#!/usr/bin/env python3
"""A minimal C3D reader that shares no code with Varodyn, used to check what the writer produces.

It follows the published C3D file layout only: 512-byte blocks, a header block, a parameter
section of group and parameter records walked by their links, then the frames. Parameters and
header are read in the three processor conventions (Intel, DEC, SGI/MIPS); frames only in the
Intel convention with float data, which is what the writer produces. It prints facts as
"key=value" lines; any fault in the file is printed on stderr with exit status 2.

Usage: independent_c3d_reader.py [--params] [--residuals] FILE...
--params prints the header, every group ("group=Name") and every parameter
("param=Group:Name|type|dims|values", names as stored; a character parameter's values are its
entries without trailing blanks and zero bytes, as escaped bytes) and the events, and reads no
frames. --residuals adds the residual of every point of every frame
(frame after frame; -1 for a point not measured).
With several files, each file's lines follow a line "file=FILE".
"""
import struct
import sys

BLOCK = 512
INTEL, DEC, SGI = 84, 85, 86


class C3DError(Exception):
    pass


def take(data, offset, fmt):
    size = struct.calcsize(fmt)
    if offset < 0 or offset + size > len(data):
        raise C3DError("read past the end of the file at byte %d" % offset)
    return struct.unpack_from(fmt, data, offset)


class Numbers:
    """Integers and floats in one processor convention."""

    def __init__(self, processor):
        if processor not in (INTEL, DEC, SGI):
            raise C3DError("processor type %d is none of 84, 85, 86" % processor)
        self.processor = processor
        self.end = ">" if processor == SGI else "<"

    def ints(self, data, offset, count, signed=True):
        return list(take(data, offset, "%s%d%s" % (self.end, count, "h" if signed else "H")))

    def floats(self, data, offset, count):
        if self.processor != DEC:
            return list(take(data, offset, "%s%df" % (self.end, count)))
        raw = data[offset : offset + 4 * count]
        if offset < 0 or len(raw) != 4 * count:
            raise C3DError("read past the end of the file at byte %d" % offset)
        out = []
        for k in range(count):
            b = raw[4 * k : 4 * k + 4]
            # A VAX F float: its two 16-bit words swapped, it is an IEEE float four times too
            # large (exponent bias 128 and the fraction below the point); exponent 0 is zero.
            if b[1] & 0x7F == 0 and b[0] & 0x80 == 0:
                out.append(0.0)
            else:
                out.append(struct.unpack("<f", bytes([b[2], b[3], b[0], b[1]]))[0] / 4.0)
        return out


def read_parameters(data, first_block):
    start = (first_block - 1) * BLOCK
    _, _, block_count, processor = take(data, start, "<4B")
    num = Numbers(processor)
    end = min(len(data), start + max(block_count, 1) * BLOCK)
    groups = {}  # id -> name as stored
    order = []  # (group id, name) in file order
    params = {}  # (group id, NAME upper) -> (name as stored, type, dims, raw bytes)
    pos = start + 4
    while pos + 2 <= end:
        name_len, ident = take(data, pos, "<bb")
        if name_len == 0:
            break
        name_len = abs(name_len)  # negative means locked
        name = data[pos + 2 : pos + 2 + name_len].decode("ascii", "replace")
        next_at = pos + 2 + name_len
        (offset,) = num.ints(data, next_at, 1, signed=False)
        if ident < 0:
            groups[-ident] = name
        elif ident > 0:
            q = next_at + 2
            ptype, ndims = take(data, q, "<bB")
            dims = list(take(data, q + 2, "<%dB" % ndims))
            q += 2 + ndims
            count = 1
            for d in dims:
                count *= d
            size = abs(ptype) * count
            if q + size > len(data):
                raise C3DError("parameter %s runs past the end of the file" % name)
            if (ident, name.upper()) not in params:
                order.append((ident, name.upper()))
            params[(ident, name.upper())] = (name, ptype, dims, data[q : q + size])
        if offset == 0:
            break
        pos = next_at + offset
    by_name = {}  # "GROUP:NAME" in upper case -> (type, dims, raw bytes)
    stored = []  # ("Group:Name" as stored, type, dims, raw) in file order
    for gid, key in order:
        if gid in groups:
            name, ptype, dims, raw = params[(gid, key)]
            by_name["%s:%s" % (groups[gid].upper(), key)] = (ptype, dims, raw)
            stored.append(("%s:%s" % (groups[gid], name), ptype, dims, raw))
    return num, by_name, stored, [groups[g] for g in sorted(groups)]


def decode(num, ptype, raw, key):
    if ptype == 1:
        return list(struct.unpack("<%db" % len(raw), raw))
    if ptype == 2:
        return num.ints(raw, 0, len(raw) // 2)
    if ptype == 4:
        return num.floats(raw, 0, len(raw) // 4)
    raise C3DError("parameter %s has unknown type %d" % (key, ptype))


def values(params, key, num=Numbers(INTEL)):
    if key not in params:
        return None
    ptype, dims, raw = params[key]
    if ptype == -1:
        width = dims[0] if dims else len(raw)
        if width == 0:
            return []
        return [raw[i : i + width].decode("ascii", "replace").rstrip(" \0") for i in range(0, len(raw), width)]
    return decode(num, ptype, raw, key)


def first(params, key, default, num=Numbers(INTEL)):
    v = values(params, key, num)
    return v[0] if v else default


def print_parameters(data, num, stored, groups):
    """Every group and parameter as stored, then the header's event table."""
    out = ["group=%s" % g for g in groups]
    for name, ptype, dims, raw in stored:
        if ptype == -1:
            # Entries of the first dimension's width, without their trailing blanks and zero
            # bytes (the padding that readers remove).
            width = dims[0] if dims else len(raw)
            entries = [raw[i : i + width] for i in range(0, len(raw), width)] if width else []
            text = ",".join(repr(bytes(e).rstrip(b" \0"))[2:-1] for e in entries)
        else:
            text = ",".join(repr(v) for v in decode(num, ptype, raw, name))
        out.append("param=%s|%d|%s|%s" % (name, ptype, ",".join("%d" % d for d in dims), text))
    return out


def event_lines(data, num, p, h_event_count):
    header_events, header_bytes = [], []
    for i in range(max(0, min(h_event_count, 18))):
        (time,) = num.floats(data, 304 + 4 * i, 1)
        raw = data[396 + 4 * i : 400 + 4 * i]
        header_events.append("%s@%r" % (raw.decode("ascii", "replace").rstrip(" \0"), time))
        header_bytes.append(repr(bytes(raw))[2:-1])
    out = ["header_events=%s" % ";".join(header_events), "header_event_bytes=%s" % ";".join(header_bytes)]
    used = first(p, "EVENT:USED", 0, num)
    contexts = values(p, "EVENT:CONTEXTS", num) or [""] * used
    event_labels = values(p, "EVENT:LABELS", num) or [""] * used
    times = values(p, "EVENT:TIMES", num) or [0.0] * (2 * used)
    out.append(
        "events=%s"
        % ";".join(
            "%s|%s@%r" % (contexts[i], event_labels[i], times[2 * i] * 60.0 + times[2 * i + 1])
            for i in range(min(used, len(contexts), len(event_labels), len(times) // 2))
        )
    )
    return out


def main(path, params_only=False, residuals=False):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 2 * BLOCK:
        raise C3DError("file shorter than two blocks")
    param_block, key = take(data, 0, "<BB")
    if key != 0x50:
        raise C3DError("header key byte is %d, not 80" % key)
    num, p, stored, groups = read_parameters(data, param_block)
    h_points, h_analog_per_frame, h_first, h_last = num.ints(data, 2, 4, signed=False)
    (h_event_count,) = num.ints(data, 300, 1)
    (h_scale,) = num.floats(data, 12, 1)
    (h_data_start, h_per_channel) = num.ints(data, 16, 2, signed=False)
    (h_rate,) = num.floats(data, 20, 1)
    if params_only:
        out = [
            "header_points=%d" % h_points,
            "header_analog_per_frame=%d" % h_analog_per_frame,
            "header_first=%d" % h_first,
            "header_last=%d" % h_last,
            "header_rate=%r" % h_rate,
        ]
        out += print_parameters(data, num, stored, groups)
        out += event_lines(data, num, p, h_event_count)
        print("\n".join(out))
        return
    if num.processor != INTEL:
        raise C3DError("frames are read in the Intel convention only")

    points = first(p, "POINT:USED", h_points)
    scale = first(p, "POINT:SCALE", h_scale)
    rate = first(p, "POINT:RATE", h_rate)
    data_start = first(p, "POINT:DATA_START", h_data_start)
    frames = first(p, "POINT:FRAMES", h_last - h_first + 1)
    labels = values(p, "POINT:LABELS") or []
    channels = first(p, "ANALOG:USED", 0)
    analog_rate = first(p, "ANALOG:RATE", 0.0)
    gen_scale = first(p, "ANALOG:GEN_SCALE", 1.0)
    offsets = values(p, "ANALOG:OFFSET") or [0] * channels
    scales = values(p, "ANALOG:SCALE") or [1.0] * channels
    if scale >= 0:
        raise C3DError("only float data (negative POINT:SCALE) is read here")
    per_frame = h_analog_per_frame // channels if channels else 0
    if channels and per_frame * channels != h_analog_per_frame:
        raise C3DError("header analog count %d is not a multiple of %d channels" % (h_analog_per_frame, channels))
    if channels and h_per_channel != per_frame:
        raise C3DError("header word 10 (%d) disagrees with word 3 / channels (%d)" % (h_per_channel, per_frame))
    if channels and (len(offsets) < channels or len(scales) < channels):
        raise C3DError("ANALOG:OFFSET or ANALOG:SCALE has fewer entries than channels")

    frame_words = points * 4 + channels * per_frame
    base = (data_start - 1) * BLOCK
    if base + frames * frame_words * 4 > len(data):
        raise C3DError("data section shorter than %d frames" % frames)

    def frame(k):
        return struct.unpack_from("<%df" % frame_words, data, base + k * frame_words * 4)

    out = [
        "points=%d" % points,
        "frames=%d" % frames,
        "rate=%g" % rate,
        "labels=%s" % ",".join(labels[:points]),
        "channels=%d" % channels,
        "analog_rate=%g" % analog_rate,
        "analog_per_frame=%d" % per_frame,
    ]
    if points > 0 and frames > 0:
        f0, fn = frame(0), frame(frames - 1)
        out.append("first_point0=%r,%r,%r" % f0[0:3])
        out.append("last_point0=%r,%r,%r" % fn[0:3])
        word = int(f0[3])
        out.append("point0_word=%d" % word)
        if word >= 0:
            out.append("point0_residual=%r" % ((word & 0xFF) * abs(scale)))
            out.append("point0_cameras=%d" % (word >> 8))
    out.append("header_first=%d" % h_first)
    out.append("header_last=%d" % h_last)
    for key in ("START", "END"):
        words = values(p, "TRIAL:ACTUAL_%s_FIELD" % key)
        if words and len(words) >= 2:
            out.append("trial_%s=%d" % (key.lower(), (words[0] & 0xFFFF) + (words[1] & 0xFFFF) * 65536))
    out += event_lines(data, num, p, h_event_count)
    out.append("plate_types=%s" % ",".join("%d" % v for v in values(p, "FORCE_PLATFORM:TYPE") or []))
    cal = p.get("FORCE_PLATFORM:CAL_MATRIX")
    out.append("cal_matrices=%d" % (cal[1][2] if cal and len(cal[1]) == 3 else 0))
    corners = p.get("FORCE_PLATFORM:CORNERS")
    out.append("corners_dims=%s" % (",".join("%d" % d for d in corners[1]) if corners else ""))
    for key in ("COMPANY", "SOFTWARE", "SAVED_SOFTWARE"):
        text = values(p, "MANUFACTURER:" + key)
        if text:
            out.append("manufacturer_%s=%s" % (key.lower(), text[0]))
    if channels:
        sums = [0.0] * channels
        for k in range(frames):
            raw = frame(k)[points * 4 :]
            for s in range(per_frame):
                row = raw[s * channels : (s + 1) * channels]
                for c in range(channels):
                    sums[c] += (row[c] - offsets[c]) * scales[c] * gen_scale
        out.append("analog_sums=%s" % ",".join("%r" % v for v in sums))
    samples = []
    for k in range(min(frames, 2)):
        raw = frame(k)[points * 4 :]
        for s in range(per_frame):
            row = raw[s * channels : (s + 1) * channels]
            samples.append([(row[c] - offsets[c]) * scales[c] * gen_scale for c in range(channels)])
    for c in range(channels):
        out.append("analog%d=%s" % (c, ",".join("%r" % s[c] for s in samples)))
    if residuals:
        found = []
        for k in range(frames):
            raw = frame(k)
            for q in range(points):
                word = int(raw[4 * q + 3])
                word = ((word & 0xFFFF) ^ 0x8000) - 0x8000  # its low 16 bits, signed
                found.append("-1" if word < 0 else repr((word & 0xFF) * abs(scale)))
        out.append("residuals=%s" % ",".join(found))
    print("\n".join(out))


if __name__ == "__main__":
    args = sys.argv[1:]
    params_only = "--params" in args
    residuals = "--residuals" in args
    names = [a for a in args if a not in ("--params", "--residuals")]
    if not names:
        sys.stderr.write(__doc__)
        sys.exit(2)
    status = 0
    for name in names:
        if len(names) > 1:
            print("file=%s" % name)
        try:
            main(name, params_only, residuals)
        except (OSError, C3DError, UnicodeError) as e:
            print("error=%s" % e)
            sys.stderr.write("error: %s\n" % e)
            status = 2
        sys.stdout.flush()
    sys.exit(status)
