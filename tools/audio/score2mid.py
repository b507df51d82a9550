#!/usr/bin/env python3
"""Writes a Standard MIDI File (type 1) from a Rollrace score.

A score is text, one statement a line; '#' starts a comment.

    tempo 120                 # quarter notes per minute
    meter 4/4                 # only the bar length in beats counts
    pattern riff = C4/8 E4/8 G4/4 [C4 E4 G4]/2 r/4
    track lead program=80 channel=0 volume=96 pan=64 reverb=40 chorus=0
        riff*2 A4/4. B4/8 riff
    track drums channel=9 volume=110
        kick/4 hat/8 hat/8 snare/4 hat/4

Note tokens are PITCH/LENGTH[!VELOCITY]: a pitch C4 (middle C, MIDI 60) with '#' or 'b'
(F#3, Bb2), a drum name (kick, snare, hat, ... see DRUMS), or 'r' for a rest; a chord is
[PITCH PITCH ...]/LENGTH. Lengths are 1, 2, 4, 8, 16 or 32 (a whole note to a thirty-second),
a trailing '.' makes one dotted, 't' a triplet (8t). A pattern name, optionally *N, plays the
pattern N times; patterns may use patterns defined before them. Tracks play from time 0; a
track line's settings are MIDI program (0-based General MIDI number), channel (9 = drums),
volume, pan, reverb and chorus send (0-127).

    score2mid.py SCORE OUT.mid [--repeat N] [--tail SECONDS]

--repeat plays every track N times in a row (the renderer uses 2 to get a loop whose start
carries the previous pass's reverb tail); --tail keeps the file running that long after the
last note. Prints the length of one pass in seconds.
"""

import re
import struct
import sys

PPQ = 480
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DRUMS = {
    "kick": 36, "kick2": 35, "snare": 38, "rim": 37, "clap": 39, "snare2": 40,
    "hat": 42, "pedalhat": 44, "openhat": 46, "crash": 49, "ride": 51, "bell": 53,
    "tamb": 54, "splash": 55, "cowbell": 56, "lowtom": 45, "midtom": 47, "hitom": 50,
    "floortom": 41, "shaker": 70, "cabasa": 69, "woodhi": 76, "woodlo": 77, "triangle": 81,
    "opentriangle": 80, "claves": 75, "conga": 63, "bongo": 60,
}


class ScoreError(Exception):
    pass


def pitch_of(token, where):
    if token in DRUMS:
        return DRUMS[token]
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", token)
    if not m:
        raise ScoreError(f"{where}: '{token}' is no pitch or drum name")
    value = NOTE_NAMES[m.group(1)] + {"": 0, "#": 1, "b": -1}[m.group(2)] + 12 * (int(m.group(3)) + 1)
    if not 0 <= value <= 127:
        raise ScoreError(f"{where}: '{token}' is outside the MIDI range")
    return value


def ticks_of(length, where):
    m = re.fullmatch(r"(1|2|4|8|16|32)(\.|t)?", length)
    if not m:
        raise ScoreError(f"{where}: '{length}' is no note length (1, 2, 4, 8, 16, 32, with . or t)")
    ticks = PPQ * 4 // int(m.group(1))
    if m.group(2) == ".":
        ticks = ticks * 3 // 2
    elif m.group(2) == "t":
        ticks = ticks * 2 // 3
    return ticks


def tokenize(text):
    # Chords keep their spaces inside the brackets.
    return re.findall(r"\[[^\]]*\][^\s]*|\S+", text)


def parse_events(tokens, patterns, where):
    """A list of (start tick, length in ticks, [pitches], velocity) and the total length."""
    if not tokens:
        return [], 0
    events, t = [], 0
    for tok in tokens:
        m = re.fullmatch(r"([A-Za-z_][\w]*)\*(\d+)", tok)
        name, times = (m.group(1), int(m.group(2))) if m else (tok, 1)
        if name in patterns:
            body, length = patterns[name]
            for _ in range(times):
                events += [(t + s, d, p, v) for s, d, p, v in body]
                t += length
            continue
        m = re.fullmatch(r"(\[[^\]]*\]|[^/\[\]]+)/([^!]+)(?:!(\d+))?", tok)
        if not m:
            raise ScoreError(f"{where}: cannot read '{tok}' (a note is PITCH/LENGTH, or a pattern name)")
        what, length, vel = m.group(1), ticks_of(m.group(2), where), int(m.group(3) or 96)
        if not 1 <= vel <= 127:
            raise ScoreError(f"{where}: velocity {vel} is outside 1-127")
        if what != "r":
            names = what[1:-1].split() if what.startswith("[") else [what]
            events.append((t, length, [pitch_of(n, where) for n in names], vel))
        t += length
    return events, t


def parse(text, source):
    """Patterns and tracks run on over the indented lines below them."""
    tempo, beats_per_bar, blocks = 120.0, 4, []
    for number, raw in enumerate(text.splitlines(), 1):
        where = f"{source}:{number}"
        line = strip_comment(raw).rstrip()
        if not line.strip():
            continue
        if raw[0].isspace():
            if not blocks:
                raise ScoreError(f"{where}: an indented line belongs under a pattern or a track")
            blocks[-1]["tokens"] += tokenize(line)
            continue
        words = line.split()
        head = words[0]
        if head == "tempo" and len(words) == 2:
            tempo = float(words[1])
            if not 20 <= tempo <= 400:
                raise ScoreError(f"{where}: tempo {tempo} is outside 20-400")
        elif head == "meter" and len(words) == 2:
            beats_per_bar = int(words[1].split("/")[0])
        elif head == "pattern":
            m = re.fullmatch(r"pattern\s+([A-Za-z_]\w*)\s*=\s*(.*)", line)
            if not m:
                raise ScoreError(f"{where}: a pattern is 'pattern NAME = NOTES'")
            blocks.append({"kind": "pattern", "name": m.group(1), "tokens": tokenize(m.group(2)), "where": where})
        elif head == "track" and len(words) >= 2:
            settings = {"program": 0, "channel": 0, "volume": 100, "pan": 64, "reverb": 40, "chorus": 0}
            for w in words[2:]:
                key, _, value = w.partition("=")
                if key not in settings or not value.isdigit() or int(value) > 127:
                    raise ScoreError(f"{where}: bad track setting '{w}'")
                settings[key] = int(value)
            blocks.append({"kind": "track", "name": words[1], "settings": settings, "tokens": [], "where": where})
        else:
            raise ScoreError(f"{where}: unknown statement '{head}'")
    patterns, tracks = {}, []
    for b in blocks:
        events, length = parse_events(b["tokens"], patterns, b["where"])
        if b["kind"] == "pattern":
            patterns[b["name"]] = (events, length)
        else:
            b["events"], b["length"] = events, length
            tracks.append(b)
    if not tracks:
        raise ScoreError(f"{source}: the score has no track")
    return tempo, beats_per_bar, tracks


def strip_comment(raw):
    # '#' after a note letter is a sharp; a comment needs a space (or line start) before it.
    m = re.search(r"(^|\s)#", raw)
    return raw[: m.start()] if m else raw


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track_chunk(events, end=0):
    events.sort(key=lambda e: (e[0], e[1]))
    data, last = b"", 0
    for t, _, msg in events:
        data += varlen(t - last) + msg
        last = t
    data += varlen(max(0, end - last)) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def write_midi(path, tempo, tracks, repeat, tail):
    chunks = []
    us = int(round(60_000_000 / tempo))
    pass_length = max(tr["length"] for tr in tracks)
    if repeat > 1:
        short = [tr["name"] for tr in tracks if tr["length"] != pass_length]
        if short:
            raise ScoreError(f"a loop needs every track as long as the longest; shorter: {', '.join(short)}")
    # The tempo track runs past the last note by `tail` seconds, so a synthesiser that stops at
    # the end of the file still renders the notes' release and the reverb.
    end = repeat * pass_length + int(tail * tempo * PPQ / 60)
    chunks.append(track_chunk([(0, 0, b"\xff\x51\x03" + us.to_bytes(3, "big"))], end))
    for tr in tracks:
        s, ch = tr["settings"], tr["settings"]["channel"] & 0x0F
        ev = [
            (0, 0, bytes([0xC0 | ch, s["program"] & 0x7F])),
            (0, 0, bytes([0xB0 | ch, 7, s["volume"] & 0x7F])),
            (0, 0, bytes([0xB0 | ch, 10, s["pan"] & 0x7F])),
            (0, 0, bytes([0xB0 | ch, 91, s["reverb"] & 0x7F])),
            (0, 0, bytes([0xB0 | ch, 93, s["chorus"] & 0x7F])),
        ]
        for r in range(repeat):
            base = r * pass_length
            for start, length, pitches, vel in tr["events"]:
                for p in pitches:
                    # Offs sort before ons at the same tick, so repeated notes restart cleanly.
                    ev.append((base + start, 1, bytes([0x90 | ch, p, vel])))
                    ev.append((base + start + max(1, length - 4), 0, bytes([0x80 | ch, p, 0])))
        chunks.append(track_chunk(ev))
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ))
        for c in chunks:
            f.write(c)
    return pass_length * 60.0 / (tempo * PPQ)


def main(argv):
    args = argv[1:]
    repeat, tail = 1, 0.0
    if "--repeat" in args:
        i = args.index("--repeat")
        repeat = int(args[i + 1])
        del args[i : i + 2]
    if "--tail" in args:
        i = args.index("--tail")
        tail = float(args[i + 1])
        del args[i : i + 2]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(args[0], encoding="utf-8") as f:
            tempo, _, tracks = parse(f.read(), args[0])
        print(f"{write_midi(args[1], tempo, tracks, repeat, tail):.6f}")
    except ScoreError as e:
        print(f"score2mid: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
