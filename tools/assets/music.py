#!/usr/bin/env python3
"""Renders one tune written in ABC notation to a quiet OGG track.

  music.py TUNE.abc OUT.ogg SOUNDFONT ABC2MIDI FLUIDSYNTH SOX

abc2midi writes the MIDI file, fluidsynth plays it through the sound font, and sox trims the silence
at both ends, adds a little room, lowers the peak to -12 dBFS and fades in and out.
"""

import os
import subprocess
import sys
import tempfile


def main(abc, out, soundfont, abc2midi, fluidsynth, sox):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw, trimmed = (os.path.join(tmp, n) for n in ("tune.mid", "raw.wav", "trimmed.wav"))
        subprocess.run([abc2midi, abc, "-o", mid], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([fluidsynth, "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", raw, soundfont, mid],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run([sox, raw, trimmed, "silence", "1", "0.02", "0.05%", "reverse", "silence", "1", "0.02", "0.05%",
                        "reverse"], check=True)
        subprocess.run([sox, trimmed, out, "reverb", "25", "norm", "-12", "fade", "t", "0.3", "-0", "3"], check=True)


if __name__ == "__main__":
    main(*sys.argv[1:7])
