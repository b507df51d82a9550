#!/usr/bin/env python3
"""Renders the game's music and sounds from their scores into content/audio/*.ogg.

    tools/audio/render_audio.py [NAME ...]

Reads content/audio/scores/clips.txt (NAME SOURCE KIND RMS). A ".score" source is written as
MIDI by score2mid.py and played by FluidSynth with the FluidR3 General MIDI SoundFont; a ".sox"
source is a sox effect chain run on silence. A loop is rendered twice in a row and the second
pass kept, so its start carries the reverb of its end and the wrap is seamless; an effect is
cut after its last sound. Every clip is brought to its target RMS, with its peak held at or
below -1 dBFS, and written as Ogg Vorbis. Last, the table of every clip's length, peak and RMS
is printed, read back from the Ogg files.

Needs the Debian packages fluidsynth, fluid-soundfont-gm and sox (with libsox-fmt-base).
Rendering is deterministic: the same scores and packages give the same files.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCORES = os.path.join(ROOT, "content", "audio", "scores")
OUT = os.path.join(ROOT, "content", "audio")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
PEAK_CEILING = -1.0
QUALITY = 5  # Vorbis quality, about 160 kbit/s for stereo


def run(cmd, **kw):
    # sox in its repeatable mode: the same dither, noise and Ogg stream serial number every time.
    if cmd[0] == "sox":
        cmd = ["sox", "-R"] + cmd[1:]
    r = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        sys.exit(f"render_audio: {' '.join(cmd)} failed:\n{r.stderr.strip()}")
    return r


def stats(path):
    """Length (s), peak (dBFS) and RMS (dBFS) of a sound file, from sox."""
    text = run(["sox", path, "-n", "stats"]).stderr
    length = float(run(["soxi", "-D", path]).stdout)

    def field(name):
        m = re.search(rf"^{re.escape(name)}\s+(-?[\d.]+|-inf)", text, re.M)
        return float(m.group(1)) if m and m.group(1) != "-inf" else -120.0

    return length, field("Pk lev dB"), field("RMS lev dB")


def render_score(src, wav, loop, tmp):
    mid = os.path.join(tmp, "score.mid")
    args = [sys.executable, os.path.join(ROOT, "tools", "audio", "score2mid.py"), src, mid]
    args += ["--repeat", "2"] if loop else ["--tail", "2"]
    pass_seconds = float(run(args).stdout)
    raw = os.path.join(tmp, "raw.wav")
    run(["fluidsynth", "-n", "-i", "-q", "-g", "0.5", "-r", str(RATE), "-F", raw, SOUNDFONT, mid])
    if loop:
        run(["sox", raw, wav, "trim", f"{pass_seconds:.6f}", f"{pass_seconds:.6f}"])
    else:
        # Mono, cut where the sound has fallen below -48 dBFS for good (a reverb tail under the game
        # is not heard, and a shorter clip decodes faster at start-up), with a short fade so it
        # ends clean.
        cut = os.path.join(tmp, "cut.wav")
        run(["sox", raw, cut, "remix", "-", "reverse", "silence", "1", "0.005", "-48d", "reverse"])
        run(["sox", cut, wav, "fade", "t", "0", "-0", "0.01"])


def render_sox(src, wav):
    header, chain = {"rate": str(RATE), "channels": "1"}, []
    with open(src, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = shlex.split(line)
            if words[0] in ("rate", "channels"):
                header.update(dict(zip(words[::2], words[1::2])))
            else:
                chain += words
    run(["sox", "-n", "-r", header["rate"], "-c", header["channels"], "-b", "16", wav] + chain)


def normalise(wav, out, target_rms):
    _, peak, rms = stats(wav)
    gain = min(target_rms - rms, PEAK_CEILING - peak)
    run(["sox", wav, "-C", str(QUALITY), out, "gain", f"{gain:.2f}"])


def main(argv):
    wanted = set(argv[1:])
    clips = []
    with open(os.path.join(SCORES, "clips.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 4 or parts[2] not in ("loop", "effect"):
                sys.exit(f"render_audio: clips.txt:{number}: expected NAME SOURCE loop|effect RMS")
            clips.append((parts[0], parts[1], parts[2] == "loop", float(parts[3])))
    unknown = wanted - {c[0] for c in clips}
    if unknown:
        sys.exit(f"render_audio: no clip named {', '.join(sorted(unknown))}")
    if not os.path.exists(SOUNDFONT):
        sys.exit(f"render_audio: {SOUNDFONT} is missing; install fluid-soundfont-gm")

    for name, source, loop, rms in clips:
        if wanted and name not in wanted:
            continue
        src = os.path.join(SCORES, source)
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "clip.wav")
            if source.endswith(".score"):
                render_score(src, wav, loop, tmp)
            elif source.endswith(".sox"):
                render_sox(src, wav)
            else:
                sys.exit(f"render_audio: {source}: a source is a .score or a .sox file")
            normalise(wav, os.path.join(OUT, name + ".ogg"), rms)

    print(f"{'clip':<16} {'length s':>9} {'peak dB':>8} {'RMS dB':>7}")
    for name, _, _, _ in clips:
        length, peak, rms = stats(os.path.join(OUT, name + ".ogg"))
        print(f"{name:<16} {length:>9.3f} {peak:>8.2f} {rms:>7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
