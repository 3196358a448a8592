/*
 * Counts the marks of a MusicXML file and of a recognised score into two sets of the same tallies,
 * so that they can be compared kind by kind. The file is streamed element by element and yields,
 * beside its tallies, a table of the measures in which some part plays. The score is then walked
 * part by part and column by column. The table has to be filled first, because that walk looks up
 * in it each measure a recognised multi-measure rest covers.
 */
#include "MarkComparison.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QXmlStreamReader>

#include <set>
#include <utility>
#include <vector>

namespace ov::test {

namespace {

// The jump a direction's words name ("dc", "ds", "fine", "tocoda"), or
// empty.
QString JumpOfWords(const QString& words)
{
    // The patterns are anchored at the start of the words, so "D.C. al Fine" gives "dc" and not
    // "fine" as well. The kinds are spelt as CountFile spells those of the sound element's
    // attributes, so that words and sound naming one jump in a measure fall together in its set.
    static const std::pair<QRegularExpression, const char*> kJumps[] = {
        {QRegularExpression(QStringLiteral("^(D\\.?\\s*C\\.?|da\\s+capo)"), QRegularExpression::CaseInsensitiveOption),
         "dc"},
        {QRegularExpression(QStringLiteral("^(D\\.?\\s*S\\.?|dal\\s+segno)"), QRegularExpression::CaseInsensitiveOption),
         "ds"},
        {QRegularExpression(QStringLiteral("^fine\\b"), QRegularExpression::CaseInsensitiveOption), "fine"},
        {QRegularExpression(QStringLiteral("^to\\s+coda"), QRegularExpression::CaseInsensitiveOption), "tocoda"},
    };
    for (const auto& [pattern, kind] : kJumps) {
        if (pattern.match(words).hasMatch())
            return QLatin1String(kind);
    }
    return {};
}

// What the file holds: its marks, each measure's once, and per measure
// number (from 0, in the order of the first part's measures) whether some
// part plays a note there.
struct SFileMarks {
    SMarkCounts counts;
    // Grows to the measure count of the longest part, so an index past its end means that the file
    // has no such measure.
    std::vector<bool> sounding;
};

bool CountFile(const QString& path, SFileMarks& marks, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QXmlStreamReader xml(&file);
    // (measure, kind): a mark every part repeats is counted once.
    std::set<std::pair<int, QString>> endings;
    std::set<std::pair<int, QString>> repeats;
    std::set<std::pair<int, QString>> jumps;
    int measure = -1;
    bool inNote = false;
    bool noteIsRest = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QStringRef name = xml.name();
        if (token == QXmlStreamReader::EndElement && name == QLatin1String("note")) {
            // Whether a note sounds is known only at its end tag, since its rest element comes
            // inside it. One sounding note in any part marks the measure for good.
            if (inNote && !noteIsRest && measure >= 0) {
                if (marks.sounding.size() <= std::size_t(measure))
                    marks.sounding.resize(std::size_t(measure) + 1, false);
                marks.sounding[std::size_t(measure)] = true;
            }
            inNote = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("part")) {
            // Numbering restarts with each part, so that the same measure of two parts gets the
            // same number and their marks merge in the sets. The first measure then steps from -1
            // to 0.
            measure = -1;
        } else if (name == QLatin1String("measure")) {
            ++measure;
            if (marks.sounding.size() <= std::size_t(measure))
                marks.sounding.resize(std::size_t(measure) + 1, false);
        } else if (name == QLatin1String("note")) {
            inNote = true;
            noteIsRest = false;
        } else if (name == QLatin1String("rest")) {
            noteIsRest = inNote;
        } else if (name == QLatin1String("ending")) {
            // Only the start tag of an ending counts, or a bracket that stops in a later measure
            // would be counted twice.
            if (attributes.value(QLatin1String("type")) == QLatin1String("start"))
                endings.insert({measure, QString()});
        } else if (name == QLatin1String("repeat")) {
            // The direction is part of the key: a measure repeated from its start to its end holds
            // a forward and a backward repeat and counts as two.
            repeats.insert({measure, attributes.value(QLatin1String("direction")).toString()});
        } else if (name == QLatin1String("segno") || name == QLatin1String("coda")) {
            jumps.insert({measure, name.toString()});
        } else if (name == QLatin1String("sound")) {
            for (const char* kind : {"dacapo", "dalsegno", "fine", "tocoda"}) {
                if (attributes.hasAttribute(QLatin1String(kind)))
                    jumps.insert({measure, QString::fromLatin1(kind)
                                               .replace(QLatin1String("dacapo"), QLatin1String("dc"))
                                               .replace(QLatin1String("dalsegno"), QLatin1String("ds"))});
            }
        } else if (name == QLatin1String("multiple-rest")) {
            ++marks.counts.multiRests;
            marks.counts.multiRestMeasures += xml.readElementText().trimmed().toInt();
        } else if (name == QLatin1String("words") || name == QLatin1String("fingering")) {
            // Words that name a jump go to the jumps alone. Of the rest, text that is one
            // character after trimming counts as a word, so a fingering "3" adds one and "cresc."
            // adds nothing.
            const QString text = xml.readElementText().trimmed();
            const QString jump = name == QLatin1String("words") ? JumpOfWords(text) : QString();
            if (!jump.isEmpty())
                jumps.insert({measure, jump});
            else if (text.size() == 1)
                ++marks.counts.words;
        }
    }
    // A parse error also ends the loop above, so it has to be told apart from the proper end of
    // the file here. The sounding table may be part-filled by then.
    if (xml.hasError()) {
        error = QStringLiteral("%1: line %2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    marks.counts.endings = static_cast<int>(endings.size());
    marks.counts.repeats = static_cast<int>(repeats.size());
    marks.counts.jumps = static_cast<int>(jumps.size());
    return true;
}

// Applies the file's test to recognised text: trimmed, then exactly one QString unit long. Text of
// several lines never qualifies.
bool IsOneCharacterWord(const CTextChunk& text)
{
    if (text.GetText().GetLineCount() != 1)
        return false;
    const QString line = QString::fromStdU32String(text.GetText().GetLine(0)).trimmed();
    return line.size() == 1;
}

// The repeats a barline draws: a backward one at its left, a forward one
// at its right.
int RepeatsOf(const CBarlineChunk& barline)
{
    switch (barline.GetType()) {
    case CBarlineChunk::kStartRepeat:
    case CBarlineChunk::kEndRepeat:
    case CBarlineChunk::kStartRepeatAfterDouble:
    case CBarlineChunk::kStartRepeatAfterFinal:
        return 1;
    case CBarlineChunk::kEndAndStartRepeat:
        return 2;
    default:
        return 0;
    }
}

void CountRead(const CScore& score, const std::vector<bool>& sounding, SMarkComparison& comparison)
{
    SMarkCounts& counts = comparison.read;
    // Held by address, so a barline reached more than once, as the right one of a column and the
    // left one of the next or through several parts, is counted once.
    std::set<const CBarlineChunk*> barlines;
    for (int p = 0; p < score.GetPartCount(); ++p) {
        const CPart* part = score.GetPart(p);
        const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
        if (grid == nullptr)
            continue;
        std::size_t measure = 0;
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CSystem* system = grid->GetSystem(column);
            if (system == nullptr)
                continue;
            for (const CBarlineChunk* barline : {system->GetLeftBarline(), system->GetRightBarline()}) {
                if (barline != nullptr)
                    barlines.insert(barline);
            }
            const int rests = system->GetMultiRest();
            // Taken from the first part only, or the same rest would be counted again for each
            // further part.
            if (p == 0 && rests > 1) {
                ++counts.multiRests;
                counts.multiRestMeasures += rests;
                for (int k = 0; k < rests; ++k) {
                    const std::size_t at = measure + std::size_t(k);
                    // With a rest of 3 from measure 4, a table of 6 entries and a note in measure
                    // 5, measure 4 is right, 5 is wrong for its note and 6 for being absent, which
                    // adds 2.
                    if (at >= sounding.size() || sounding[at])
                        ++comparison.multiRestMeasuresWrong;
                }
            }
            // A multi-measure rest fills one column but several of the file's measures: after a
            // rest of 4 at measure 1 the next column is measure 5. Any other column advances by
            // one.
            measure += std::size_t(std::max(1, rests));
            for (int row = 0; row < system->GetMeasureCount(); ++row) {
                const CMeasure* staffMeasure = system->GetMeasure(row);
                if (staffMeasure == nullptr)
                    continue;
                for (const CScoreObject* object : staffMeasure->GetChunks()) {
                    const auto* text = dynamic_cast<const CTextChunk*>(object);
                    if (text != nullptr && IsOneCharacterWord(*text))
                        ++counts.words;
                }
            }
        }
    }
    for (const CBarlineChunk* barline : barlines) {
        counts.repeats += RepeatsOf(*barline);
        // A barline adds one ending however many passes it is played in, but one jump for each it
        // carries.
        counts.endings += barline->GetEndingPasses() != 0 ? 1 : 0;
        counts.jumps += static_cast<int>(barline->GetJumps().size());
    }
}

} // namespace

SMarkComparison CompareMarks(const QString& musicXmlFile, const CScore& read)
{
    SMarkComparison comparison;
    SFileMarks file;
    comparison.fileCounted = CountFile(musicXmlFile, file, comparison.error);
    // When the file fails, its tallies stay at zero while the score is still counted, and rest
    // measures beyond the table's end count as wrong. The figures therefore mean something only
    // when fileCounted is true.
    if (comparison.fileCounted)
        comparison.file = file.counts;
    CountRead(read, file.sounding, comparison);
    return comparison;
}

} // namespace ov::test
