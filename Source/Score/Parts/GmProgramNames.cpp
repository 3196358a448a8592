/*
 * Turns a fixed table of English program names into translated strings and hands out one shared
 * copy. The first call of the getter runs the translation loop; later calls return the same array
 * without translating again. A translator installed after that first call therefore does not
 * change the names.
 */
#include "Score/Parts/GmProgramNames.h"

#include <QtCore/QObject>

namespace ov {

namespace {

// The source texts (translation context QObject), in program order. Entry
// 5 holds two spaces and entry 21 reads "Accordian": translations are keyed
// on these exact texts.
constexpr const char* kGmProgramSources[kGmProgramCount] = {
    "Stereo Grand", "Bright Grand", "Electric Grand", "Honky-Tonk",
    "Tine Electric Piano", "FM Electric  Piano", "Harpsichord", "Clavinet",
    "Celeste", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Tonewheel Organ", "Percussive Organ", "Rock Organ", "Pipe Organ",
    "Reed Organ", "Accordian", "Harmonica", "Bandoneon",
    "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Guitar",
    "Muted Guitar", "Overdrive Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Finger Bass", "Pick Bass", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Double Bass",
    "St. Trem. Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "St. Strings Fast", "St. Strings Slow", "Synth Strings 1", "Synth Strings 2",
    "Concert Choir", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horns", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Bottle Blow", "Shakuhachi", "Irish Tin Whistle", "Ocarina",
    "Square Lead", "Saw Lead", "Synth Calliope", "Chiffer Lead",
    "Charang", "Solo Vox", "5th Saw Wave", "Bass & Lead",
    "Fantasia", "Warm Pad", "Polysynth", "Space Voice",
    "Bowed Glass", "Metal Pad", "Halo Pad", "Sweep Pad",
    "Ice Rain", "Soundtrack", "Crystal", "Atmosphere",
    "Brightness", "Goblin", "Echo Drops", "Star Theme",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipes", "Fiddle", "Shenai",
    "Tinker Bell", "Agogo", "Steel Drums", "Wood Block",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Fret Noise", "Breath Noise", "Seashore", "Birds",
    "Telephone 1", "Helicopter", "Applause", "Gun Shot",
};

// Entry n of the result is the translation of entry n of the table, so the order of the texts is
// what ties a name to its program number. A text without a translation comes back unchanged.
std::array<QString, kGmProgramCount> TranslateGmProgramNames()
{
    std::array<QString, kGmProgramCount> names;
    // The table is declared with kGmProgramCount entries: one text too many would not compile, but
    // one too few would leave a null pointer at the end for this loop to pass on.
    for (int program = 0; program < kGmProgramCount; ++program)
        names[static_cast<size_t>(program)] = QObject::tr(kGmProgramSources[program]);
    return names;
}

} // namespace

// The reference stays valid until the program's static objects are destroyed, so callers need no
// copy. Indexing with [] is unchecked, so they must keep the number within 0 to 127 themselves.
const std::array<QString, kGmProgramCount>& GetGmProgramNames()
{
    // A function-local static: built once, the first callers wait for it.
    static const std::array<QString, kGmProgramCount> names = TranslateGmProgramNames();
    return names;
}

} // namespace ov
