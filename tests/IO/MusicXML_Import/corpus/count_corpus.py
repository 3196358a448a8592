#!/usr/bin/env python3
"""Counts what each MusicXML file of this folder holds, independently of the
program's importer: parts, staves, measures, notes and the sum of the notes'
written MIDI keys. Writes corpus_table.txt, which the import test compares
against.

    python3 count_corpus.py

Parts are the score-part entries; staves the largest "staves" value of each
part (at least 1), summed; measures the most measure elements of any part;
notes every note element with a pitch or an unpitched child; the key sum
counts the written key of every note but those under a percussion clef:
12 x (octave + 1) + the step's semitone + alter, from the pitch or the
unpitched note's display step and octave.
"""

import os
import xml.etree.ElementTree as ET

STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def count(path):
    root = ET.parse(path).getroot()
    parts = root.findall("./part-list/score-part")
    staves = 0
    measures = 0
    notes = 0
    keys = 0
    for part in root.findall("./part"):
        most = 1
        for element in part.iter("staves"):
            most = max(most, int(element.text.strip()))
        staves += most
        measures = max(measures, len(part.findall("./measure")))
        clefs = {}
        for measure in part.findall("./measure"):
            for element in measure:
                if element.tag == "attributes":
                    for clef in element.findall("clef"):
                        clefs[clef.get("number", "1")] = clef.findtext("sign", "G").strip()
                if element.tag != "note":
                    continue
                pitch = element.find("pitch")
                unpitched = element.find("unpitched")
                if pitch is None and unpitched is None:
                    continue
                notes += 1
                if clefs.get(element.findtext("staff", "1").strip()) == "percussion":
                    continue
                if pitch is not None:
                    alter = pitch.findtext("alter")
                    keys += (12 * (int(pitch.findtext("octave")) + 1) + STEPS[pitch.findtext("step").strip()]
                             + (int(float(alter)) if alter else 0))
                else:
                    keys += (12 * (int(unpitched.findtext("display-octave")) + 1)
                             + STEPS[unpitched.findtext("display-step").strip()])
    return len(parts), staves, measures, notes, keys


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    rows = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml"):
            rows.append("%s %d %d %d %d %d" % ((name,) + count(os.path.join(folder, name))))
    with open(os.path.join(folder, "corpus_table.txt"), "w") as table:
        table.write("# file parts staves measures notes key-sum (written by count_corpus.py)\n")
        table.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
