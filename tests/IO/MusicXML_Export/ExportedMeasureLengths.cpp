/*
 * Streams a MusicXML file once and gathers a line of text for each measure that overruns its time
 * signature or backs up past its start. Each part gets a fresh walk state, which its measures
 * share in file order, so divisions and time signature carry forward while the position restarts.
 * Every reading function is entered on a start element and must consume it to its end, or the
 * loops of its callers would lose their place. Findings made before an XML error are kept, and the
 * error is added after them.
 */
#include "IO/MusicXML_Export/ExportedMeasureLengths.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

#include <algorithm>

namespace ov::test {

namespace {

// The walk of one part: the time in force and the measure being read.
struct SPartWalk {
    QString part;
    long long divisions = 1;
    long long beats = 4;
    long long beatType = 4;
    QString measure;
    // Counted in divisions from the start of the measure. The furthest point is kept separately
    // because a backup moves the position left again.
    long long position = 0;
    long long furthest = 0;
    bool beforeStart = false;
};

long long IntegerText(QXmlStreamReader& reader)
{
    // Also moves the reader to the element's end. Text that is not a whole number gives 0.
    return reader.readElementText().trimmed().toLongLong();
}

// A note element read to its end: its duration, and whether it sounds
// with the note before it or takes no time (a grace note).
void ReadNote(QXmlStreamReader& reader, SPartWalk& walk, long long& lastStart)
{
    long long duration = 0;
    bool chord = false;
    bool grace = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("duration"))
            duration = IntegerText(reader);
        else {
            chord = chord || reader.name() == QLatin1String("chord");
            grace = grace || reader.name() == QLatin1String("grace");
            reader.skipCurrentElement();
        }
    }
    // A grace note moves neither the position nor the last start, so a chord note after it still
    // joins the note before it.
    if (grace)
        return;
    if (!chord)
        lastStart = walk.position;
    // A chord note starts where the previous note did: after a note from 0 to 480, a chord note of
    // 480 also ends at 480, not at 960.
    walk.position = lastStart + duration;
    walk.furthest = std::max(walk.furthest, walk.position);
}

void ReadAttributes(QXmlStreamReader& reader, SPartWalk& walk)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("divisions")) {
            walk.divisions = std::max(1LL, IntegerText(reader));
        } else if (reader.name() == QLatin1String("time")) {
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("beats"))
                    walk.beats = IntegerText(reader);
                else if (reader.name() == QLatin1String("beat-type"))
                    walk.beatType = std::max(1LL, IntegerText(reader));
                else
                    reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement();
        }
    }
}

// Backup or forward read to its end.
void ReadMove(QXmlStreamReader& reader, SPartWalk& walk, bool back)
{
    long long duration = 0;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("duration"))
            duration = IntegerText(reader);
        else
            reader.skipCurrentElement();
    }
    walk.position += back ? -duration : duration;
    // Once set it stays set for the measure, so a later forward cannot hide the fault.
    walk.beforeStart = walk.beforeStart || walk.position < 0;
    walk.furthest = std::max(walk.furthest, walk.position);
}

void ReadMeasure(QXmlStreamReader& reader, SPartWalk& walk, std::vector<std::string>& found)
{
    walk.measure = reader.attributes().value(QLatin1String("number")).toString();
    walk.position = 0;
    walk.furthest = 0;
    walk.beforeStart = false;
    // Starts afresh in each measure, so a chord note cannot attach to a note of the measure
    // before.
    long long lastStart = 0;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("attributes"))
            ReadAttributes(reader, walk);
        else if (reader.name() == QLatin1String("note"))
            ReadNote(reader, walk, lastStart);
        else if (reader.name() == QLatin1String("backup") || reader.name() == QLatin1String("forward"))
            ReadMove(reader, walk, reader.name() == QLatin1String("backup"));
        else
            reader.skipCurrentElement();
    }
    // Worked out after the whole measure is read, so attributes inside it count for it. Dividing
    // last keeps the precision: 2 divisions in 3/8 give 2 * 3 * 4 / 8 = 3. Only overruns are
    // reported; a shorter measure passes.
    const long long length = walk.divisions * walk.beats * 4 / walk.beatType;
    const QString name = walk.part + QStringLiteral(" measure ") + walk.measure;
    if (walk.furthest > length)
        found.push_back(QStringLiteral("%1 reaches %2 of %3 divisions").arg(name).arg(walk.furthest).arg(length).toStdString());
    if (walk.beforeStart)
        found.push_back((name + QStringLiteral(" backs up before its start")).toStdString());
}

} // namespace

std::vector<std::string> MeasuresLongerThanTheirTime(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {path.toStdString() + ": cannot be opened"};
    std::vector<std::string> found;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        // Matches the part elements that hold measures; the score-part entries of the part list
        // have another name and are passed over.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("part"))
            continue;
        SPartWalk walk;
        walk.part = reader.attributes().value(QLatin1String("id")).toString();
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("measure"))
                ReadMeasure(reader, walk, found);
            else
                reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        found.push_back(path.toStdString() + ": " + reader.errorString().toStdString());
    return found;
}

} // namespace ov::test
