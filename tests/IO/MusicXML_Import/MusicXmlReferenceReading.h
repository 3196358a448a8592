#pragma once

// An independent reading of a partwise MusicXML file, written for the tests
// over QXmlStreamReader and sharing nothing with the importer: every note
// with its staff row (the parts' staves stacked in part-list order), written
// pitch, onset and length in quarter notes from the start of the piece.
// Time follows the file alone: divisions, backup and forward, chords, grace
// notes (no time of their own), and each measure as long as the furthest
// point any part reaches in it, so that a pickup stays short.
//
// What the import leaves out, the reading leaves out the same way, and
// counts by name where the file has it: ornaments (the written note is
// read; the notes a trill or turn plays are the performance's), fermatas,
// segno, coda, endings
// (the notes are read as written, no jump is taken and no repeat played),
// words other than tempo words, and the own duration of a chord's further
// notes (a chord shares one stem, so each of its notes lasts as long as
// its first). A cue note and a note the file does not print are read as
// any other note, as the import reads them; they are counted by name too.

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamReader>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace ov::test {

struct TReferenceNote {
    int row = 0;
    int measure = 0;
    // MIDI key of the written pitch (display step and octave of an
    // unpitched note); -1 under a percussion clef.
    int pitch = -1;
    double onset = 0;
    double length = 0;
    bool grace = false;
    bool tieStart = false;
    bool tieStop = false;
};

struct TReferenceScore {
    std::vector<TReferenceNote> notes;
    // Length of every measure ordinal in quarter notes, and where it starts.
    std::vector<double> measureLengths;
    std::vector<double> measureStarts;
    // The repeat barlines of the first part: measure ordinal and
    // direction ("forward" or "backward").
    std::vector<std::pair<int, QString>> repeats;
    // What the reading left out, by name, and how often the file has it.
    std::map<QString, int> leftOut;
    // Tuplet elements that start a tuplet, and those of them that start
    // while another tuplet of their measure and voice is open (nested).
    int tupletStarts = 0;
    int nestedTupletStarts = 0;
    int rows = 0;
    bool ok = false;
};

namespace reference_detail {

// A note as read inside its measure, before the measure's start is known.
struct TPartNote {
    TReferenceNote note;
    int part = 0;
    int staff = 0;
};

inline int StepSemitone(const QString& step)
{
    static const std::map<QString, int> kSteps = { { "C", 0 }, { "D", 2 }, { "E", 4 }, { "F", 5 },
                                                   { "G", 7 }, { "A", 9 }, { "B", 11 } };
    const auto found = kSteps.find(step.trimmed());
    return found != kSteps.end() ? found->second : 0;
}

// What a note element says, read down to its nested elements.
struct TNoteFields {
    bool rest = false, chord = false, grace = false, pitched = false, unpitched = false, cue = false;
    bool tieStart = false, tieStop = false;
    double duration = 0;
    int staff = 1;
    QString step;
    double alter = 0;
    int octave = 4;
    // The notations left out that the note carries, by name.
    std::vector<QString> leftOut;
    // The note's tuplet elements: type and number; and its voice.
    std::vector<std::pair<QString, int>> tuplets;
    QString voice;
};

// Names of the elements left out wherever they stand.
inline bool IsLeftOutElement(const QStringRef& name)
{
    return name == QLatin1String("ornaments") || name == QLatin1String("fermata") || name == QLatin1String("segno")
           || name == QLatin1String("coda") || name == QLatin1String("ending");
}

// The tempo words the import reads; other words are left out.
inline bool IsTempoWord(const QString& text)
{
    static const QStringList kWords = { "Lento",   "Largo",      "Adagio", "Andante",     "Allegro",
                                        "Allegretto", "Presto", "Prestissimo", "a tempo" };
    return kWords.contains(text);
}

inline TNoteFields ReadNoteFields(QXmlStreamReader& xml)
{
    TNoteFields fields;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        const QStringRef name = xml.name();
        if (IsLeftOutElement(name))
            fields.leftOut.push_back(name.toString());
        if (name == QLatin1String("rest")) {
            fields.rest = true;
        } else if (name == QLatin1String("chord")) {
            fields.chord = true;
        } else if (name == QLatin1String("grace")) {
            fields.grace = true;
        } else if (name == QLatin1String("cue")) {
            fields.cue = true;
        } else if (name == QLatin1String("pitch")) {
            fields.pitched = true;
        } else if (name == QLatin1String("unpitched")) {
            fields.unpitched = true;
        } else if (name == QLatin1String("tuplet")) {
            fields.tuplets.push_back({ xml.attributes().value(QLatin1String("type")).toString(),
                                       xml.attributes().value(QLatin1String("number")).toInt() });
        } else if (name == QLatin1String("tie")) {
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            fields.tieStart = fields.tieStart || type == QLatin1String("start");
            fields.tieStop = fields.tieStop || type == QLatin1String("stop");
        } else if (name == QLatin1String("step") || name == QLatin1String("display-step")) {
            fields.step = xml.readElementText();
            --depth;
        } else if (name == QLatin1String("alter")) {
            fields.alter = xml.readElementText().trimmed().toDouble();
            --depth;
        } else if (name == QLatin1String("octave") || name == QLatin1String("display-octave")) {
            fields.octave = xml.readElementText().trimmed().toInt();
            --depth;
        } else if (name == QLatin1String("duration")) {
            fields.duration = xml.readElementText().trimmed().toDouble();
            --depth;
        } else if (name == QLatin1String("staff")) {
            fields.staff = std::max(1, xml.readElementText().trimmed().toInt());
            --depth;
        } else if (name == QLatin1String("voice")) {
            fields.voice = xml.readElementText().trimmed();
            --depth;
        }
    }
    return fields;
}

// The text of the current element's child of the name; the rest of the
// element is skipped.
inline QString ChildText(QXmlStreamReader& xml, const char* child, const QString& fallback)
{
    QString value = fallback;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --depth;
        } else if (xml.isStartElement()) {
            if (xml.name() == QLatin1String(child)) {
                value = xml.readElementText().trimmed();
            } else {
                ++depth;
            }
        }
    }
    return value;
}

inline double ChildNumber(QXmlStreamReader& xml, const char* child, double fallback)
{
    return ChildText(xml, child, QString::number(fallback)).toDouble();
}

} // namespace reference_detail

inline TReferenceScore ReadReferenceScore(const QString& path)
{
    using namespace reference_detail;
    TReferenceScore score;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return score;
    QXmlStreamReader xml(&file);
    std::vector<QString> partIds;
    std::map<QString, int> staffCounts;
    std::map<std::pair<int, int>, QString> clefs;
    std::vector<TPartNote> notes;
    std::vector<double> lengths;
    int part = -1;
    int measure = 0;
    double divisions = 1;
    double time = 0;
    double lastOnset = 0;
    double lastLength = 0;
    double furthest = 0;
    std::map<QString, std::set<int>> openTuplets;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("measure")) {
            if (static_cast<int>(lengths.size()) <= measure)
                lengths.resize(static_cast<std::size_t>(measure) + 1, 0);
            lengths[static_cast<std::size_t>(measure)] = std::max(lengths[static_cast<std::size_t>(measure)], furthest);
            ++measure;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (IsLeftOutElement(name))
            ++score.leftOut[name.toString()];
        if (name == QLatin1String("score-part")) {
            partIds.push_back(xml.attributes().value(QLatin1String("id")).toString());
        } else if (name == QLatin1String("part")) {
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            const auto found = std::find(partIds.begin(), partIds.end(), id);
            if (found == partIds.end()) {
                xml.skipCurrentElement();
                continue;
            }
            part = static_cast<int>(found - partIds.begin());
            measure = 0;
        } else if (name == QLatin1String("measure")) {
            openTuplets.clear();
            time = 0;
            lastOnset = 0;
            furthest = 0;
        } else if (name == QLatin1String("divisions")) {
            divisions = std::max(1.0, xml.readElementText().trimmed().toDouble());
        } else if (name == QLatin1String("staves")) {
            int& count = staffCounts[partIds[static_cast<std::size_t>(part)]];
            count = std::max(count, xml.readElementText().trimmed().toInt());
        } else if (name == QLatin1String("clef") && part >= 0) {
            const int number = std::max(1, xml.attributes().value(QLatin1String("number")).toInt());
            clefs[{ part, number }] = ChildText(xml, "sign", QStringLiteral("G"));
        } else if (name == QLatin1String("repeat") && part == 0) {
            score.repeats.push_back({ measure, xml.attributes().value(QLatin1String("direction")).toString() });
        } else if (name == QLatin1String("backup")) {
            time -= ChildNumber(xml, "duration", 0) / divisions;
        } else if (name == QLatin1String("forward")) {
            time += ChildNumber(xml, "duration", 0) / divisions;
            furthest = std::max(furthest, time);
        } else if (name == QLatin1String("words")) {
            if (!IsTempoWord(xml.readElementText()))
                ++score.leftOut[QStringLiteral("words")];
        } else if (name == QLatin1String("note") && part >= 0) {
            const bool hidden = xml.attributes().value(QLatin1String("print-object")) == QLatin1String("no");
            const TNoteFields fields = ReadNoteFields(xml);
            for (const QString& left : fields.leftOut)
                ++score.leftOut[left];
            std::set<int>& open = openTuplets[fields.voice];
            for (const auto& tuplet : fields.tuplets) {
                if (tuplet.first == QLatin1String("start")) {
                    ++score.tupletStarts;
                    score.nestedTupletStarts += open.empty() ? 0 : 1;
                    open.insert(tuplet.second);
                } else if (tuplet.first == QLatin1String("stop")) {
                    open.erase(tuplet.second);
                }
            }
            double length = fields.grace ? 0 : fields.duration / divisions;
            if (fields.chord && !fields.grace && length != lastLength) {
                ++score.leftOut[QStringLiteral("chord note duration")];
                length = lastLength;
            }
            const double onset = fields.chord ? lastOnset : time;
            if (!fields.chord) {
                lastOnset = time;
                lastLength = length;
            }
            if (!fields.chord && !fields.grace)
                time += length;
            furthest = std::max(furthest, time);
            if (fields.rest || (!fields.pitched && !fields.unpitched))
                continue;
            if (fields.cue)
                ++score.leftOut[QStringLiteral("cue")];
            if (hidden)
                ++score.leftOut[QStringLiteral("hidden note")];
            TPartNote entry;
            entry.part = part;
            entry.staff = fields.staff;
            entry.note.measure = measure;
            entry.note.onset = onset;
            entry.note.length = length;
            entry.note.grace = fields.grace;
            entry.note.tieStart = fields.tieStart;
            entry.note.tieStop = fields.tieStop;
            // Under a percussion clef a note names a line, not a pitch.
            if (clefs[{ part, fields.staff }] != QLatin1String("percussion"))
                entry.note.pitch = 12 * (fields.octave + 1) + StepSemitone(fields.step) + qRound(fields.alter);
            notes.push_back(entry);
        }
    }
    if (xml.hasError())
        return score;
    std::vector<int> firstRows;
    int rows = 0;
    for (const QString& id : partIds) {
        firstRows.push_back(rows);
        rows += std::max(1, staffCounts[id]);
    }
    score.rows = rows;
    score.measureLengths = lengths;
    double start = 0;
    for (const double length : lengths) {
        score.measureStarts.push_back(start);
        start += length;
    }
    for (TPartNote& entry : notes) {
        entry.note.row = firstRows[static_cast<std::size_t>(entry.part)] + entry.staff - 1;
        entry.note.onset += score.measureStarts[static_cast<std::size_t>(entry.note.measure)];
        score.notes.push_back(entry.note);
    }
    score.ok = true;
    return score;
}

} // namespace ov::test
