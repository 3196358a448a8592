/*
 * Builds a MusicXML score as one string out of random draws. GenerateScoreXml picks the time, key,
 * clefs and number of measures, then has one CScoreWriter for each staff fill measure after
 * measure to its exact length in divisions. Within a measure a writer remembers the pitches of a
 * tied chord so that the next event repeats them. Both writers draw from the same random source,
 * so adding, dropping or reordering a draw changes the notes that follow.
 */
#include "net-samples/GeneratedScore.h"

#include "net-samples/SampleRandom.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ov::samples {

namespace {

// Divisions per quarter: the 128th note is one division.
constexpr int kDivisions = 32;
constexpr int kMinMeasures = 16;
constexpr int kMaxMeasures = 36;
// The share of measures that open with a forward repeat, and of those that
// close with a backward one, when repeats are asked for.
constexpr double kRepeatShare = 0.25;
// The middle line of a five-line staff, in steps above its bottom line.
constexpr int kMiddleLineSteps = 4;

// `duration` is in divisions and undotted; a weight counts only against those of the other values
// that still fit.
struct NoteValue {
    const char* type;
    int duration;
    int weight; // how often the value is chosen
};

// Longest first.
constexpr std::array<NoteValue, 9> kValues { {
    { "breve", 256, 1 },
    { "whole", 128, 3 },
    { "half", 64, 6 },
    { "quarter", 32, 8 },
    { "eighth", 16, 8 },
    { "16th", 8, 6 },
    { "32nd", 4, 3 },
    { "64th", 2, 2 },
    { "128th", 1, 1 },
} };

struct TimeSignature {
    int beats;
    int beatType;
    const char* symbol; // empty for plain numbers
};

// Only 4/2 holds 256 divisions, so a breve can appear in no other time signature here.
constexpr std::array<TimeSignature, 10> kTimes { {
    { 4, 4, "" }, { 3, 4, "" }, { 2, 4, "" }, { 6, 8, "" }, { 3, 8, "" },
    { 12, 8, "" }, { 9, 8, "" }, { 4, 4, "common" }, { 2, 2, "cut" }, { 4, 2, "" },
} };

struct Clef {
    const char* sign;
    int line;
    int bottomLine; // diatonic number of the bottom line (octave x 7 + step)
};

constexpr std::array<Clef, 4> kClefs { {
    { "G", 2, 4 * 7 + 2 }, // E4
    { "F", 4, 2 * 7 + 4 }, // G2
    { "C", 3, 3 * 7 + 3 }, // F3
    { "C", 4, 2 * 7 + 5 }, // A2
} };

// Indexed by a diatonic number modulo 7.
const char* const kSteps[] = { "C", "D", "E", "F", "G", "A", "B" };

// `accidental` is kept apart from `alter` because a written natural has an alter of 0 yet still
// shows a sign.
struct Pitch {
    int diatonic = 0;
    int alter = 0;
    bool accidental = false;
};

QString PitchXml(const Pitch& pitch)
{
    // Diatonic 30 gives step 30 % 7 = 2, an E, and octave 30 / 7 = 4. The number must not be
    // negative; the lowest that Chord makes is 18 - 4 = 14, a C2.
    QString xml = QStringLiteral("<pitch><step>%1</step>").arg(kSteps[pitch.diatonic % 7]);
    if (pitch.alter != 0)
        xml += QStringLiteral("<alter>%1</alter>").arg(pitch.alter);
    return xml + QStringLiteral("<octave>%1</octave></pitch>").arg(pitch.diatonic / 7);
}

const char* AccidentalName(int alter)
{
    switch (alter) {
    case -2: return "flat-flat";
    case -1: return "flat";
    case 1: return "sharp";
    case 2: return "double-sharp";
    default: return "natural";
    }
}

// The value index of a duration that fits into `room`, weighted.
int ChooseValue(CSampleRandom& random, int room)
{
    // With room 16 the values from the eighth down fit and their weights sum to 20. A pick of 15
    // passes the eighth (15 - 8 = 7) and the 16th (7 - 6 = 1) and lands on the 32nd, whose weight
    // is 3.
    int total = 0;
    for (const NoteValue& value : kValues)
        total += value.duration <= room ? value.weight : 0;
    // Keeps the range valid should nothing fit; the last value is then returned.
    int pick = random.Int(0, std::max(0, total - 1));
    for (int index = 0; index < static_cast<int>(kValues.size()); ++index) {
        const NoteValue& value = kValues[static_cast<std::size_t>(index)];
        if (value.duration > room)
            continue;
        if (pick < value.weight)
            return index;
        pick -= value.weight;
    }
    return static_cast<int>(kValues.size()) - 1;
}

// Writes the events of one staff. Ties are started only when more follows in the same measure, so
// no tied pitches are left over when Measure returns.
class CScoreWriter {
public:
    CScoreWriter(CSampleRandom& random, bool stems) : m_random(random), m_stems(stems) {}

    // One staff's events of a measure of `capacity` divisions.
    QString Measure(int capacity, int staff, int voice, const Clef& clef)
    {
        QString xml;
        int room = capacity;
        // Ends at exactly zero: the 128th is one division and fits any room that is left, and a
        // dot is added only if it fits too.
        while (room > 0) {
            const int index = ChooseValue(m_random, room);
            const NoteValue& value = kValues[static_cast<std::size_t>(index)];
            int duration = value.duration;
            // The 128th is never dotted, as half of one division would round to 0. With room 40 a
            // quarter stays plain, since 32 + 16 = 48 is too long.
            const bool dotted = index + 1 < static_cast<int>(kValues.size()) && m_random.Chance(0.2)
                                && duration + duration / 2 <= room;
            if (dotted)
                duration += duration / 2;
            // Subtracted before the event is written, so that `room > 0` tells Chord whether
            // another event follows to take a tie.
            room -= duration;
            // After a tie the next event must be a chord, as a rest would leave the tie without
            // its end.
            const bool tiedFromBefore = !m_tied.empty();
            if (!tiedFromBefore && m_random.Chance(0.25))
                xml += Rest(value, dotted, duration, staff, voice);
            else
                xml += Chord(value, dotted, duration, staff, voice, clef, room > 0);
        }
        return xml;
    }

private:
    // `duration` already includes the dot, while the type names the undotted value.
    QString Rest(const NoteValue& value, bool dotted, int duration, int staff, int voice)
    {
        QString xml = QStringLiteral("<note><rest/><duration>%1</duration><voice>%2</voice><type>%3</type>")
                          .arg(duration)
                          .arg(voice)
                          .arg(value.type);
        if (dotted)
            xml += QStringLiteral("<dot/>");
        return xml + QStringLiteral("<staff>%1</staff></note>").arg(staff);
    }

    QString Chord(const NoteValue& value, bool dotted, int duration, int staff, int voice, const Clef& clef, bool more)
    {
        // Takes over the pitches of a tie if there are any; otherwise new ones are drawn below.
        std::vector<Pitch> pitches = m_tied;
        m_tied.clear();
        if (pitches.empty()) {
            const int notes = m_random.Chance(0.25) ? m_random.Int(2, 3) : 1;
            // Counted in steps from the bottom line, so it runs from two ledger lines below a
            // five-line staff to the space above its first upper ledger line.
            int position = m_random.Int(-4, 11);
            for (int note = 0; note < notes; ++note) {
                Pitch pitch;
                pitch.diatonic = clef.bottomLine + position;
                if (m_random.Chance(0.2)) {
                    // An alter of 0 is allowed and comes out as a written natural.
                    pitch.alter = m_random.Int(-2, 2);
                    pitch.accidental = true;
                }
                pitches.push_back(pitch);
                // Moves up by at least one step, so a chord's notes are distinct and rise from the
                // first to the last.
                position += m_random.Int(1, 3);
            }
        }
        // A tie needs a next event in this measure, hence `more`.
        const bool tie = more && m_random.Chance(0.12);
        const bool staccato = !tie && m_random.Chance(0.12);
        const QString stem = !m_stems ? QString()
            : StemDown(pitches, clef)  ? QStringLiteral("<stem>down</stem>")
                                       : QStringLiteral("<stem>up</stem>");
        QString xml;
        for (std::size_t index = 0; index < pitches.size(); ++index) {
            const Pitch& pitch = pitches[index];
            // A tied note keeps the accidental of the note it continues.
            const bool tiedIn = !m_tiedStop.empty();
            xml += QStringLiteral("<note>");
            // Marks the note as sounding together with the one before it, so the chord's duration
            // counts once.
            if (index > 0)
                xml += QStringLiteral("<chord/>");
            // The child elements must stay in the order the MusicXML schema sets: pitch, duration,
            // tie, voice, type, dot, accidental, stem, staff, notations.
            xml += PitchXml(pitch) + QStringLiteral("<duration>%1</duration>").arg(duration);
            if (!m_tiedStop.empty())
                xml += QStringLiteral("<tie type=\"stop\"/>");
            if (tie)
                xml += QStringLiteral("<tie type=\"start\"/>");
            xml += QStringLiteral("<voice>%1</voice><type>%2</type>").arg(voice).arg(value.type);
            if (dotted)
                xml += QStringLiteral("<dot/>");
            if (pitch.accidental && !tiedIn)
                xml += QStringLiteral("<accidental>%1</accidental>").arg(AccidentalName(pitch.alter));
            xml += stem + QStringLiteral("<staff>%1</staff>").arg(staff);
            QString notations;
            // In MusicXML `tie` stands for the sound and `tied` for the drawn curve, so both are
            // written.
            if (!m_tiedStop.empty())
                notations += QStringLiteral("<tied type=\"stop\"/>");
            if (tie)
                notations += QStringLiteral("<tied type=\"start\"/>");
            // One staccato mark serves the whole chord, so only its first note carries it.
            if (staccato && index == 0)
                notations += QStringLiteral("<articulations><staccato/></articulations>");
            if (!notations.isEmpty())
                xml += QStringLiteral("<notations>") + notations + QStringLiteral("</notations>");
            xml += QStringLiteral("</note>");
        }
        // Cleared only after the loop, as each note of the chord has to end its tie; a new tie
        // then fills both lists for the next chord.
        m_tiedStop.clear();
        if (tie) {
            m_tied = pitches;
            m_tiedStop = pitches;
        }
        return xml;
    }

    // Down when the note furthest from the middle line lies on or above it.
    static bool StemDown(const std::vector<Pitch>& pitches, const Clef& clef)
    {
        const int middle = clef.bottomLine + kMiddleLineSteps;
        int lowest = pitches.front().diatonic;
        int highest = lowest;
        for (const Pitch& pitch : pitches) {
            lowest = std::min(lowest, pitch.diatonic);
            highest = std::max(highest, pitch.diatonic);
        }
        // Equal distances give a stem down. In the G clef the middle line is 34: notes 32 and 36
        // lie 2 away on either side and go down, a single 33 goes up.
        return highest - middle >= middle - lowest;
    }

    CSampleRandom& m_random;
    const bool m_stems;
    std::vector<Pitch> m_tied; // the pitches the next chord repeats
    std::vector<Pitch> m_tiedStop; // the pitches whose tie the next chord ends
};

} // namespace

QByteArray GenerateScoreXml(CSampleRandom& random, const ScoreExtras& extras)
{
    const TimeSignature& time = kTimes[static_cast<std::size_t>(random.Int(0, static_cast<int>(kTimes.size()) - 1))];
    const int fifths = random.Int(-7, 7);
    const bool twoStaves = random.Chance(0.3);
    // Two staves always pair the G clef with the F clef; a single staff draws any of the four.
    const Clef& upper = kClefs[static_cast<std::size_t>(twoStaves ? 0 : random.Int(0, static_cast<int>(kClefs.size()) - 1))];
    const Clef& lower = kClefs[1];
    // A whole note is 4 * 32 = 128 divisions, so 6/8 gives 6 * 128 / 8 = 96. The division leaves
    // no remainder for any entry of kTimes.
    const int capacity = time.beats * kDivisions * 4 / time.beatType;
    const int measures = random.Int(kMinMeasures, kMaxMeasures);
    // Drawn only with repeats: a score without them is what it always was.
    const std::uint32_t seedOfRepeats = extras.repeats ? random.Next() : 0;

    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                                 "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">");
    CScoreWriter upperWriter(random, extras.stems);
    CScoreWriter lowerWriter(random, extras.stems);
    for (int number = 1; number <= measures; ++number) {
        xml += QStringLiteral("<measure number=\"%1\">").arg(number);
        // Each measure gets a generator of its own from the seed and its number, so the barline
        // choices take no draws from the source the notes use.
        CSampleRandom repeatRandom(CSampleRandom::Derive(seedOfRepeats, static_cast<std::uint32_t>(number)));
        // The first measure never opens with a repeat sign.
        if (extras.repeats && number > 1 && repeatRandom.Chance(kRepeatShare))
            xml += QStringLiteral("<barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>");
        // Divisions, key, time and clefs are written once and hold for the whole score.
        if (number == 1) {
            xml += QStringLiteral("<attributes><divisions>%1</divisions><key><fifths>%2</fifths></key>").arg(kDivisions).arg(fifths);
            xml += *time.symbol ? QStringLiteral("<time symbol=\"%1\">").arg(time.symbol) : QStringLiteral("<time>");
            xml += QStringLiteral("<beats>%1</beats><beat-type>%2</beat-type></time>").arg(time.beats).arg(time.beatType);
            if (twoStaves)
                xml += QStringLiteral("<staves>2</staves>");
            xml += QStringLiteral("<clef number=\"1\"><sign>%1</sign><line>%2</line></clef>").arg(upper.sign).arg(upper.line);
            if (twoStaves)
                xml += QStringLiteral("<clef number=\"2\"><sign>%1</sign><line>%2</line></clef>").arg(lower.sign).arg(lower.line);
            xml += QStringLiteral("</attributes>");
        }
        xml += upperWriter.Measure(capacity, 1, 1, upper);
        if (twoStaves) {
            // Moves the time position back to the measure's start for the second staff; this is
            // right only because Measure fills the capacity exactly.
            xml += QStringLiteral("<backup><duration>%1</duration></backup>").arg(capacity);
            xml += lowerWriter.Measure(capacity, 2, 2, lower);
        }
        // With repeats on, the last measure closes with a backward repeat in place of the plain
        // final barline.
        if (extras.repeats && (number == measures || repeatRandom.Chance(kRepeatShare)))
            xml += QStringLiteral("<barline location=\"right\"><bar-style>light-heavy</bar-style><repeat direction=\"backward\"/></barline>");
        else if (number == measures)
            xml += QStringLiteral("<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>");
        xml += QStringLiteral("</measure>");
    }
    xml += QStringLiteral("</part></score-partwise>");
    return xml.toUtf8();
}

} // namespace ov::samples
