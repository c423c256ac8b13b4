#!/usr/bin/env python3
"""Synthesises the game's sound effects (Python standard library only) and writes one 16-bit mono WAV.

  sounds.py list           the effect names
  sounds.py wav NAME OUT   one effect

Every effect starts and ends at silence with short fades, is filtered so nothing is harsh, and is
scaled to the same loudness (RMS of its loud part) without its peak passing -1 dBFS. The loop
"ticking" is exactly one second long so that it repeats without a seam.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TARGET_RMS = 10 ** (-17 / 20)
PEAK = 10 ** (-1 / 20)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at):
    start = int(at * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += v
    return into


def env(n, attack, decay):
    """Exponential decay with a short linear attack (seconds)."""
    a = max(1, int(attack * RATE))
    return [(i / a if i < a else 1.0) * math.exp(-(i / RATE) / decay) for i in range(n)]


def tone(freq, seconds, attack=0.004, decay=0.2, partials=((1, 1.0),), glide=0.0):
    n = int(seconds * RATE)
    e = env(n, attack, decay)
    out, phase = [], [0.0] * len(partials)
    for i in range(n):
        f = freq * (1 + glide * i / n)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * e[i])
    return out


def noise(seconds, rnd, attack=0.002, decay=0.03, low=0.3, high=0.05):
    """Band-limited noise: a one-pole low-pass (low) minus a slower one (high) gives a band."""
    n = int(seconds * RATE)
    e = env(n, attack, decay)
    lp = hp = 0.0
    out = []
    for i in range(n):
        x = rnd.uniform(-1, 1)
        lp += low * (x - lp)
        hp += high * (lp - hp)
        out.append((lp - hp) * e[i])
    return out


def card_click(rnd, bright=0.35):
    s = noise(0.09, rnd, 0.001, 0.012, bright, 0.08)
    return mix(s, [v * 0.6 for v in tone(170, 0.08, 0.002, 0.02)], 0)


def effect(name):
    rnd = random.Random(name)
    if name == "sorvello_click":
        s = card_click(rnd)
        s = mix(s, [v * 0.35 for v in noise(0.05, rnd, 0.001, 0.006, 0.6, 0.2)], 0.012)
    elif name == "sorvello_flush":
        s = silence(0.05)
        t = 0.02
        while t < 0.95:
            mix(s, [v * rnd.uniform(0.4, 0.9) for v in card_click(rnd, rnd.uniform(0.25, 0.45))], t)
            t += 0.045 - 0.025 * (t / 0.95) + rnd.uniform(-0.006, 0.006)
        mix(s, [v * 0.8 for v in noise(0.35, rnd, 0.01, 0.08, 0.2, 0.03)], 0.92)
    elif name == "button-press":
        s = tone(660, 0.12, 0.002, 0.025, ((1, 1.0), (2.76, 0.35)))
        mix(s, [v * 0.3 for v in noise(0.03, rnd, 0.001, 0.005, 0.5, 0.1)], 0)
    elif name == "round":
        s = noise(0.4, rnd, 0.12, 0.12, 0.08, 0.01)
        mix(s, [v * 0.5 for v in tone(523.25, 0.5, 0.03, 0.18, ((1, 1.0), (2, 0.2)), glide=0.02)], 0.08)
        mix(s, [v * 0.4 for v in tone(783.99, 0.45, 0.02, 0.16, ((1, 1.0), (2, 0.15)))], 0.16)
    elif name == "aplo":
        s = silence(0.1)
        bell = ((1, 1.0), (2.0, 0.3), (3.0, 0.12), (4.2, 0.05))
        for i, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
            mix(s, [v * 0.6 for v in tone(f, 1.2 - i * 0.1, 0.005, 0.45, bell)], 0.02 + i * 0.11)
        mix(s, [v * 0.35 for v in tone(523.25, 1.3, 0.01, 0.6, bell)], 0.46)
        mix(s, [v * 0.35 for v in tone(659.25, 1.3, 0.01, 0.6, bell)], 0.46)
    elif name == "message1":
        s = tone(783.99, 0.16, 0.004, 0.06, ((1, 1.0), (2, 0.2)))
        mix(s, tone(1046.5, 0.24, 0.004, 0.09, ((1, 1.0), (2, 0.2))), 0.09)
    elif name == "message2":
        s = tone(880, 0.22, 0.004, 0.07, ((1, 1.0), (2, 0.15)), glide=-0.35)
        mix(s, [v * 0.5 for v in tone(1320, 0.12, 0.004, 0.04)], 0.0)
    elif name == "2048slide":
        s = noise(0.2, rnd, 0.03, 0.05, 0.15, 0.03)
        mix(s, [v * 0.4 for v in tone(220, 0.12, 0.005, 0.03)], 0.1)
    elif name == "ticking":
        s = silence(1.0)
        for at, f in ((0.05, 2400), (0.55, 1800)):
            tick = tone(f, 0.05, 0.0008, 0.006, ((1, 1.0), (1.5, 0.4)))
            mix(tick, [v * 0.5 for v in noise(0.03, rnd, 0.0005, 0.004, 0.5, 0.2)], 0)
            mix(s, tick, at)
        s = s[:RATE]
    else:
        raise KeyError(name)
    return s


NAMES = ["sorvello_click", "sorvello_flush", "button-press", "round", "aplo", "message1", "message2", "2048slide", "ticking"]


def finish(s, loop=False):
    # Remove any offset, fade both ends, then match loudness.
    mean = sum(s) / len(s)
    s = [v - mean for v in s]
    fade = int(0.004 * RATE)
    for i in range(min(fade, len(s) // 2)):
        k = i / fade
        s[i] *= k
        s[-1 - i] *= k
    loud = sorted(abs(v) for v in s)
    active = [v for v in s if abs(v) > loud[-1] * 0.05] or s
    rms = math.sqrt(sum(v * v for v in active) / len(active))
    gain = min(TARGET_RMS / rms, PEAK / loud[-1])
    return [v * gain for v in s]


def write(name, path):
    s = finish(effect(name), loop=name == "ticking")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in s))


if __name__ == "__main__":
    if sys.argv[1] == "list":
        print("\n".join(NAMES))
    elif sys.argv[1] == "wav":
        write(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)
