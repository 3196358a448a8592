#!/usr/bin/env python3
"""Writes the program's built-in drum patterns, one ".ovd" pattern file per
name, and the Qt resource list that puts them under ":/drum_patterns".

The rhythms are this project's own, written here from a few families of
grooves (rock, shuffle and swing, country, funk, Latin, clicks, fills) on
General MIDI drum keys; a name picks its family, its beats per measure and
its length, and a checksum of the name varies the kick and the accents so
that no two patterns are the same. Uses only the standard library; every
run writes the same bytes.

Usage: drum_patterns.py OUTPUT_FOLDER
"""

import os
import struct
import sys
import zlib

# General MIDI drum keys.
KICK, SIDE_STICK, SNARE, CLAP, BRUSH = 36, 37, 38, 39, 40
FLOOR_TOM, CLOSED_HAT, LOW_TOM, PEDAL_HAT, MID_TOM = 41, 42, 45, 44, 47
OPEN_HAT, HIGH_TOM, CRASH, RIDE, RIDE_BELL = 46, 50, 49, 51, 53
TAMBOURINE, COWBELL, HIGH_BONGO, LOW_BONGO = 54, 56, 60, 61
MUTE_CONGA, OPEN_CONGA, LOW_CONGA, HIGH_TIMBALE, LOW_TIMBALE = 62, 63, 64, 65, 66
HIGH_AGOGO, LOW_AGOGO, CABASA, MARACAS, CLAVES = 67, 68, 69, 70, 75
HIGH_WOOD, LOW_WOOD, MUTE_CUICA, OPEN_CUICA = 76, 77, 78, 79

# Style indexes of the pattern files.
ROCK, POP, ROCK_AND_ROLL, RHYTHM_AND_BLUES, BLUES, DANCE, DISCO = 0, 1, 2, 3, 4, 5, 6
TRIAD_JAZZ, CONTEMPORARY_JAZZ, LATIN, CARIBBEAN, COUNTRY = 7, 8, 9, 10, 11
WORLD, BALLROOM, BALLROOM_LATIN, CLASSIC, SWING, EASY_JAZZ = 12, 13, 14, 15, 16, 17
RAP, HOUSE, TRANCE, AFRO_CUBAN, NEW_COUNTRY, WALTZ = 18, 19, 20, 21, 22, 23

NAMES = (
    "12 Bar w 16ths", "12 Bar w closeout", "2-Step", "3 And 4 And", "4 Bar w 4ths #1",
    "4 Bar w 4ths #2", "50 Ways", "6 Bar w 8ths", "8 Bar Shuffle", "Ballad", "Ballad Basic",
    "Ballad groove #1", "Ballad groove #2", "Ballad groove #3", "Ballad groove #4", "Ballad Intro",
    "Ballad power groove", "Ballad Salad", "Bassa Nova 1", "Batucada Samba", "Blues #1", "Blues #2",
    "Carnivale!", "Chunka", "Click 2_4", "Click 2_4 with divisi", "Click 3_4",
    "Click 3_4 with divisi", "Click 4_4", "Click 4_4 with divisi", "Click 4_4 with downbeat",
    "Click 6_8 (in 2)", "Conga Songo", "Cool Ride", "Country Shuffle", "Country Two And",
    "Cuica Samba", "Disco 12", "Disco Down", "Dotted Ride", "Double Metal", "Double Time",
    "Down Town", "Drivin' Groove", "Easy Swing", "Eighth Triplets", "Five on the Floor", "Four And",
    "Foxy Trot", "Funk 'n Drive", "Half Time Funk", "Hard Rockin 16ths", "HiHat Ka-Chunk", "HipHop",
    "Intro #1", "Intro #2", "Intro #3", "Jazz Waltz", "Jazzy Ride", "Laid Back", "Laid Back Country",
    "Mambo", "Mo' Town Yo' Town", "Moving Triple", "New Country Beat", "New Skiffle",
    "Offbeat Cymbal", "One And Ah", "One Two 3", "Push Feel", "Quad Time", "Quarter Cows",
    "Quarter Triplets", "Ride Swing", "Ride with claps", "Ride with claps and closeout",
    "Rock Fill #1", "Rock Fill #2", "Simple Shuffle", "Skiffle", "Steady", "Steppin' Out",
    "Straight 16ths", "Straight 2 and 4", "Straight 3", "Straight 8ths", "Straight Country",
    "Straight four", "Straight Shuffle", "Straight Swing", "Straightahead", "Super Funk",
    "Sweet 16 Cha-cha", "Swing", "Swingin Hat", "Swingin'", "Take Three", "Three And",
    "Train brush", "Triple 2and3", "Triple Hi Hat", "Triple Snare", "Two Four", "Walzin'",
)

THREE_BEAT_NAMES = {
    "Click 3_4", "Click 3_4 with divisi", "Jazz Waltz", "Walzin'", "Straight 3", "Take Three",
    "One Two 3", "Three And",
}
TWO_BEAT_NAMES = {"Click 2_4", "Click 2_4 with divisi", "Click 6_8 (in 2)"}


def has(name, *words):
    lowered = name.lower()
    return any(word.lower() in lowered for word in words)


class Pattern:
    """Notes by position in beats; written as beat, thousandths and a
    duration in thousandths of a beat."""

    def __init__(self, name, beats, measures, style):
        self.name = name
        self.beats = beats
        self.measures = measures
        self.style = style
        self.seed = zlib.crc32(name.encode("utf-8"))
        self.notes = []

    def vary(self, choices, salt=0):
        return choices[(self.seed >> (salt * 3)) % len(choices)]

    def hit(self, measure, position, key, velocity=96, length=0.25):
        beat = int(position)
        offset = min(999, int(round((position - beat) * 1000)))
        if beat >= self.beats:
            return
        duration = max(1, int(round(length * 1000)))
        self.notes.append((measure, beat, offset, key, duration, max(1, min(127, velocity))))

    def every(self, step, key, velocity=80, accent=0, length=0.2, start=0.0):
        for measure in range(self.measures):
            position = start
            while position < self.beats - 1e-9:
                strong = abs(position - round(position)) < 1e-9
                self.hit(measure, position, key, velocity + (accent if strong else 0), length)
                position += step

    def on_beats(self, beats, key, velocity=100, length=0.25, measures=None):
        for measure in measures if measures is not None else range(self.measures):
            for position in beats:
                self.hit(measure, position, key, velocity, length)

    def data(self):
        notes = sorted(self.notes)
        out = bytearray(b"OVDP")
        out += struct.pack("<HBHHI", 1, self.style, self.beats, self.measures, len(notes))
        for measure, beat, offset, key, duration, velocity in notes:
            out += struct.pack("<HBHBHB", measure, beat, offset, key, duration, velocity)
        return bytes(out)


def backbeats(beats):
    return [beat for beat in range(1, beats, 2)] if beats >= 4 else [beats - 1]


def rock(p, hat_step=0.5, hat=CLOSED_HAT):
    p.every(hat_step, hat, 70, 20)
    kicks = p.vary(([0, 2], [0, 2.5], [0, 1.5, 2], [0, 2, 3.5], [0, 0.5, 2]))
    p.on_beats([k for k in kicks if k < p.beats], KICK, 110)
    p.on_beats(backbeats(p.beats), SNARE, 105)


def shuffle(p, lead=RIDE, hat_feet=True):
    for measure in range(p.measures):
        for beat in range(p.beats):
            p.hit(measure, beat, lead, 90 if beat % 2 == 0 else 75, 0.3)
            p.hit(measure, beat + 2.0 / 3.0, lead, 60, 0.2)
    if hat_feet:
        p.on_beats(backbeats(p.beats), PEDAL_HAT, 70)
    p.on_beats([0, 2] if p.beats >= 4 else [0], KICK, 85)


def jazz_ride(p, claps=False):
    for measure in range(p.measures):
        for beat in range(p.beats):
            p.hit(measure, beat, RIDE, 85, 0.4)
            if beat % 2 == 1:
                p.hit(measure, beat + 2.0 / 3.0, RIDE, 65, 0.2)
    p.on_beats(backbeats(p.beats), PEDAL_HAT, 75)
    p.every(1.0, KICK, 45)
    if claps:
        p.on_beats(backbeats(p.beats), CLAP, 95)


def country(p, brush=False):
    p.every(0.5, CLOSED_HAT if not brush else BRUSH, 60, 15)
    p.on_beats([0, 2] if p.beats >= 4 else [0], KICK, 105)
    p.on_beats(backbeats(p.beats), SIDE_STICK if not brush else SNARE, 95 if not brush else 70)


def funk(p):
    p.every(0.25, CLOSED_HAT, 55, 25, 0.1)
    kicks = p.vary(([0, 0.75, 2.5], [0, 1.75, 2.25], [0, 0.5, 2.75, 3.5], [0, 1.5, 2.75]))
    p.on_beats([k for k in kicks if k < p.beats], KICK, 112)
    p.on_beats(backbeats(p.beats), SNARE, 110)
    p.on_beats([p.vary((1.75, 3.25, 2.75), 1)], SNARE, 45, 0.1)


def latin(p, name):
    if has(name, "samba", "carnivale"):
        p.every(0.25, CABASA, 50, 20, 0.1)
        p.on_beats([0, 0.75, 1, 1.75], LOW_TOM, 100)
        p.on_beats([0.5, 1.5], SNARE, 75, 0.1)
        if has(name, "cuica"):
            p.on_beats([0.75, 1.5], MUTE_CUICA, 90)
            p.on_beats([1.25], OPEN_CUICA, 95)
        if has(name, "carnivale"):
            p.on_beats([0, 0.5, 1.25], HIGH_AGOGO, 85)
            p.on_beats([0.75, 1.5], LOW_AGOGO, 85)
    elif has(name, "bassa"):
        p.every(0.5, SIDE_STICK, 50, 0, 0.1, 0.0)
        p.on_beats([0, 1.5, 3], SIDE_STICK, 95, measures=[0])
        p.on_beats([1, 2.5], SIDE_STICK, 95, measures=[1])
        p.on_beats([0, 1.5, 2, 3.5], KICK, 90)
        p.every(0.5, CLOSED_HAT, 55, 10)
    elif has(name, "conga", "songo"):
        p.on_beats([0, 1.5, 2.5], OPEN_CONGA, 100)
        p.on_beats([0.5, 1, 2, 3], MUTE_CONGA, 70)
        p.on_beats([3.5], LOW_CONGA, 105)
        p.on_beats([1.5, 3], KICK, 95)
        p.on_beats([1, 2.5], SNARE, 65, 0.1)
    elif has(name, "mambo"):
        p.every(0.5, COWBELL, 70, 25)
        p.on_beats([0, 1.5, 3], CLAVES, 100, measures=[0])
        p.on_beats([1, 2], CLAVES, 100, measures=[1])
        p.on_beats([1.5, 3.5], KICK, 95)
        p.on_beats([1, 3], HIGH_TIMBALE, 80)
        p.on_beats([3.5], LOW_TIMBALE, 90)
    else:  # cha-cha
        p.every(1.0, COWBELL, 85)
        p.on_beats([0, 2], KICK, 100)
        p.on_beats([3, 3.5], LOW_CONGA, 95)
        p.on_beats([1], OPEN_CONGA, 100)
        p.every(0.25, MARACAS, 45, 15, 0.1)


def clicks(p, name):
    accent = has(name, "downbeat")
    for measure in range(p.measures):
        for beat in range(p.beats):
            key = HIGH_WOOD if (beat == 0 and (accent or p.beats != 4)) else LOW_WOOD
            p.hit(measure, beat, key, 120 if beat == 0 else 95, 0.1)
            if has(name, "divisi"):
                p.hit(measure, beat + 0.5, LOW_WOOD, 60, 0.1)
            if has(name, "6_8"):
                p.hit(measure, beat + 1.0 / 3.0, LOW_WOOD, 50, 0.1)
                p.hit(measure, beat + 2.0 / 3.0, LOW_WOOD, 50, 0.1)


def fill(p, name):
    p.on_beats([0], CRASH, 100, 1.0, measures=[0])
    p.on_beats([0], KICK, 110, measures=[0])
    toms = p.vary(((HIGH_TOM, MID_TOM, LOW_TOM, FLOOR_TOM), (SNARE, HIGH_TOM, MID_TOM, FLOOR_TOM)))
    last = p.measures - 1
    if has(name, "intro"):
        p.every(1.0, SIDE_STICK, 80)
    for step in range(int(p.beats * 4)):
        position = step * 0.25
        if position < p.beats / 2 and p.measures == 1:
            continue
        key = toms[min(3, int(position * 4 / p.beats))]
        p.hit(last, position, key, 80 + step * 2, 0.2)
    if not has(name, "intro"):
        p.on_beats([p.beats - 1 + 0.5], SNARE, 120, measures=[last])


def triplets(p, key=CLOSED_HAT):
    p.every(1.0 / 3.0, key, 60, 25, 0.15)
    p.on_beats([0, 2] if p.beats >= 4 else [0], KICK, 105)
    p.on_beats(backbeats(p.beats), SNARE, 100)


def waltz(p, jazz=False):
    if jazz:
        for measure in range(p.measures):
            p.hit(measure, 0, RIDE, 90, 0.4)
            p.hit(measure, 1, RIDE, 75, 0.4)
            p.hit(measure, 1 + 2.0 / 3.0, RIDE, 60, 0.2)
            p.hit(measure, 2, RIDE, 75, 0.4)
        p.on_beats([1, 2], PEDAL_HAT, 70)
        p.on_beats([0], KICK, 60)
    else:
        p.on_beats([0], KICK, 105)
        p.on_beats([1, 2], SNARE if p.vary((0, 1)) else SIDE_STICK, 80)
        p.every(p.vary((1.0, 0.5), 1), CLOSED_HAT, 60, 15)


def style_of(name):
    table = (
        (("samba", "carnivale", "bassa", "cuica"), LATIN), (("conga", "mambo"), AFRO_CUBAN),
        (("cha-cha",), BALLROOM_LATIN), (("foxy",), BALLROOM), (("waltz", "walzin"), WALTZ),
        (("country", "skiffle", "train", "chunka", "ka-chunk"), COUNTRY), (("new country",), NEW_COUNTRY),
        (("swing", "ride", "jazz", "straightahead"), SWING), (("shuffle", "blues", "12 bar"), BLUES),
        (("funk", "hiphop"), RAP), (("disco",), DISCO), (("floor", "house"), HOUSE),
        (("ballad",), POP), (("click",), CLASSIC), (("mo' town", "down town", "steppin"), RHYTHM_AND_BLUES),
        (("metal", "hard", "rock"), ROCK), (("triple", "triplet"), EASY_JAZZ),
    )
    for words, style in table:
        if has(name, *words):
            return style
    return ROCK


def measures_of(name):
    for words, count in ((("12 Bar",), 12), (("8 Bar",), 8), (("6 Bar",), 6), (("4 Bar",), 4)):
        if has(name, *words):
            return count
    if has(name, "fill", "closeout", "bassa", "mambo", "intro", "salad", "groove #", "disco 12"):
        return 2
    return 1


def build(name):
    beats = 3 if name in THREE_BEAT_NAMES else 2 if name in TWO_BEAT_NAMES else 4
    p = Pattern(name, beats, measures_of(name), style_of(name))
    if has(name, "click"):
        clicks(p, name)
    elif has(name, "fill", "intro"):
        rock(p)
        fill(p, name)
    elif has(name, "samba", "carnivale", "bassa", "conga", "mambo", "cha-cha"):
        latin(p, name)
    elif has(name, "waltz", "walzin"):
        waltz(p, jazz=has(name, "jazz"))
    elif beats == 3:
        waltz(p)
    elif has(name, "ride with claps"):
        jazz_ride(p, claps=True)
    elif has(name, "swing", "jazz", "ride", "straightahead"):
        jazz_ride(p)
    elif has(name, "shuffle", "blues", "push feel", "laid back"):
        shuffle(p, CLOSED_HAT if has(name, "hat", "blues") else RIDE)
    elif has(name, "country", "skiffle", "chunka", "ka-chunk", "two four", "2-step", "two and"):
        country(p, brush=has(name, "train", "skiffle"))
    elif has(name, "funk", "hiphop", "16ths", "super"):
        funk(p)
        if has(name, "half time"):
            p.notes = [n for n in p.notes if not (n[3] == SNARE and n[1] == 1)]
    elif has(name, "triplet", "triple", "one and ah"):
        triplets(p, SNARE if has(name, "snare") else CLOSED_HAT)
    elif has(name, "disco", "floor", "four and", "quad", "double time"):
        p.every(1.0, KICK, 110)
        p.every(0.5, OPEN_HAT, 75, 0, 0.2, 0.5)
        p.every(0.5, CLOSED_HAT, 60, 0)
        p.on_beats(backbeats(beats), CLAP if has(name, "disco") else SNARE, 100)
    elif has(name, "cymbal", "cows", "dotted", "metal"):
        rock(p, 0.5, RIDE)
        if has(name, "offbeat"):
            p.every(1.0, CRASH, 70, 0, 0.5, 0.5)
        if has(name, "cows"):
            p.every(1.0, COWBELL, 85)
        if has(name, "dotted"):
            p.every(0.75, RIDE_BELL, 75)
        if has(name, "metal"):
            p.every(0.25, KICK, 100)
    elif has(name, "ballad"):
        rock(p, 0.5, CLOSED_HAT)
        p.notes = [n for n in p.notes if n[3] != SNARE] + [
            (m, b, 0, SIDE_STICK if has(name, "basic", "salad") else SNARE, 250, 90)
            for m in range(p.measures) for b in backbeats(beats)]
        if p.measures > 1:
            p.on_beats([0], CRASH, 90, 1.0, measures=[0])
    else:
        rock(p, 0.25 if has(name, "16") else 0.5)
        if has(name, "3 and 4 and", "50 ways"):
            p.on_beats([2.5, 3.5], KICK, 90)
        if has(name, "steady", "straight four"):
            p.every(1.0, TAMBOURINE, 70)
    if has(name, "closeout"):
        last = p.measures - 1
        p.on_beats([beats - 1, beats - 0.5], SNARE, 118, measures=[last])
        p.on_beats([0], CRASH, 110, 1.0, measures=[0])
    if not p.notes:
        raise SystemExit("no notes for " + name)
    return p


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    if len(NAMES) != 104 or len(set(NAMES)) != 104:
        raise SystemExit("the built-in set is 104 distinct names")
    written = set()
    for name in NAMES:
        pattern = build(name)
        attempt = 0
        # A pattern that sounds like an earlier one gets a ghost note of its
        # own: every built-in rhythm differs.
        while pattern.data()[7:] in written:
            attempt += 1
            slot = (pattern.seed + attempt * 7) % (pattern.beats * 4)
            pattern.hit(attempt % pattern.measures, slot * 0.25, PEDAL_HAT, 40 + attempt, 0.1)
        data = pattern.data()
        written.add(data[7:])
        with open(os.path.join(folder, name + ".ovd"), "wb") as out:
            out.write(data)
    lines = ['<RCC>', '  <qresource prefix="/drum_patterns">']
    lines += ['    <file>%s.ovd</file>' % name for name in NAMES]
    lines += ['  </qresource>', '</RCC>', '']
    with open(os.path.join(folder, "DrumPatterns.qrc"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
