#!/usr/bin/env python3
"""A minimal C3D reader that shares no code with Varodyn, used to check what the writer produces.

It follows the published C3D file layout only: 512-byte blocks, a header block, a parameter
section of group and parameter records, then the frames. Only the Intel processor convention
is read. It prints a few facts as "key=value" lines; any fault in the file is printed on
stderr with exit status 2.

Usage: independent_c3d_reader.py FILE...
With several files, each file's lines follow a line "file=FILE".
"""
import struct
import sys

BLOCK = 512
INTEL = 84


class C3DError(Exception):
    pass


def take(data, offset, fmt):
    size = struct.calcsize(fmt)
    if offset < 0 or offset + size > len(data):
        raise C3DError("read past the end of the file at byte %d" % offset)
    return struct.unpack_from(fmt, data, offset)


def read_parameters(data, first_block):
    start = (first_block - 1) * BLOCK
    _, _, block_count, processor = take(data, start, "<4B")
    if processor != INTEL:
        raise C3DError("processor type %d is not Intel (84)" % processor)
    end = min(len(data), start + block_count * BLOCK)
    groups = {}  # id -> name
    params = {}  # (group id, NAME) -> (type, dims, raw bytes)
    pos = start + 4
    while pos + 2 <= end:
        name_len, ident = take(data, pos, "<bb")
        if name_len == 0:
            break
        name_len = abs(name_len)  # negative means locked
        name = data[pos + 2 : pos + 2 + name_len].decode("ascii", "replace").upper()
        next_at = pos + 2 + name_len
        (offset,) = take(data, next_at, "<h")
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
            params[(ident, name)] = (ptype, dims, data[q : q + size])
        if offset == 0:
            break
        pos = next_at + offset
    by_name = {}
    for (gid, pname), value in params.items():
        if gid in groups:
            by_name["%s:%s" % (groups[gid], pname)] = value
    return by_name


def values(params, key):
    if key not in params:
        return None
    ptype, dims, raw = params[key]
    if ptype == -1:
        width = dims[0] if dims else len(raw)
        if width == 0:
            return []
        return [raw[i : i + width].decode("ascii", "replace").rstrip(" \0") for i in range(0, len(raw), width)]
    fmt = {1: "b", 2: "h", 4: "f"}.get(ptype)
    if fmt is None:
        raise C3DError("parameter %s has unknown type %d" % (key, ptype))
    return list(struct.unpack("<%d%s" % (len(raw) // abs(ptype), fmt), raw))


def first(params, key, default):
    v = values(params, key)
    return v[0] if v else default


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 2 * BLOCK:
        raise C3DError("file shorter than two blocks")
    param_block, key = take(data, 0, "<BB")
    if key != 0x50:
        raise C3DError("header key byte is %d, not 80" % key)
    h_points, h_analog_per_frame, h_first, h_last = take(data, 2, "<4H")
    (h_event_count,) = take(data, 300, "<h")
    (h_scale,) = take(data, 12, "<f")
    (h_data_start, h_per_channel) = take(data, 16, "<2H")
    (h_rate,) = take(data, 20, "<f")
    p = read_parameters(data, param_block)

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
    header_events = []
    for i in range(max(0, min(h_event_count, 18))):
        (time,) = take(data, 304 + 4 * i, "<f")
        label = data[396 + 4 * i : 400 + 4 * i].decode("ascii", "replace").rstrip(" \0")
        header_events.append("%s@%r" % (label, time))
    out.append("header_events=%s" % ";".join(header_events))
    used = first(p, "EVENT:USED", 0)
    contexts = values(p, "EVENT:CONTEXTS") or [""] * used
    event_labels = values(p, "EVENT:LABELS") or [""] * used
    times = values(p, "EVENT:TIMES") or [0.0] * (2 * used)
    out.append(
        "events=%s"
        % ";".join(
            "%s|%s@%r" % (contexts[i], event_labels[i], times[2 * i] * 60.0 + times[2 * i + 1])
            for i in range(used)
        )
    )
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
    print("\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    status = 0
    for name in sys.argv[1:]:
        if len(sys.argv) > 2:
            print("file=%s" % name)
        try:
            main(name)
        except (OSError, C3DError, UnicodeError) as e:
            print("error=%s" % e)
            sys.stderr.write("error: %s\n" % e)
            status = 2
        sys.stdout.flush()
    sys.exit(status)
