#!/usr/bin/env python3
"""Writes the About box's opening sound: a short two-note chime (a fifth
rising, each note a few soft partials with a bell-like decay), 16-bit mono
PCM at 22050 Hz. Uses only the standard library; the output is the same
bytes on every run."""

import math
import struct
import sys
import wave

RATE = 22050
LENGTH = 0.9  # seconds
# (start in seconds, fundamental in Hz)
NOTES = ((0.0, 659.25), (0.16, 987.77))
# (multiple of the fundamental, relative level)
PARTIALS = ((1.0, 1.0), (2.0, 0.35), (3.0, 0.12))
DECAY = 5.5  # per second
ATTACK = 0.004  # seconds
PEAK = 0.45  # of full scale


def sample(t):
    value = 0.0
    for start, frequency in NOTES:
        age = t - start
        if age < 0:
            continue
        envelope = min(1.0, age / ATTACK) * math.exp(-DECAY * age)
        for multiple, level in PARTIALS:
            value += level * envelope * math.sin(2 * math.pi * frequency * multiple * age)
    return value


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: about_sound.py OUTPUT.wav")
    count = int(RATE * LENGTH)
    values = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in values)
    # A short fade keeps the end free of a click.
    fade = int(RATE * 0.05)
    frames = bytearray()
    for i, v in enumerate(values):
        if i >= count - fade:
            v *= (count - i) / fade
        frames += struct.pack("<h", int(round(v * scale * 32767)))
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
