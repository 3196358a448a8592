// CMusicXmlImporter: measures, their attributes (divisions, key, time,
// staves, clefs, staff details, transposition), backup and forward, print
// marks and barlines.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlImportLogging.h"
#include "IO/MusicXML_Import/MusicXmlMeasureReach.h"
#include "IO/MusicXML_Import/MusicXmlRestPlacement.h"
#include "IO/MusicXML_Import/MusicXmlStemDirection.h"
#include "IO/MusicXML_Import/MusicXmlValues.h"
#include "IO/Xml/OVXmlNodes.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/ColumnTimingHold.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <optional>

namespace ov {

namespace {

// Time signatures beyond these are refused: a measure's length in ticks
// must stay within 32 bits.
constexpr qint64 kMaxBeats = 1024;
constexpr qint64 kMaxBeatType = 1024;
// Key signatures hold at most seven accidentals.
constexpr qint64 kMaxFifths = 7;
// The accidental kinds handed to the key signature's Change. ReadKey sends the flats kind for a
// key of 0 fifths as well, with a count of 0.
constexpr int kKindSharps = 128;
constexpr int kKindFlats = 32;
// Selectors for CBarlineChunk::SetParam: each names the value of the barline that a call sets.
constexpr int kBarlineParamType = 0;
constexpr int kBarlineParamBreak = 2;
constexpr int kBarlineParamRepeats = 3;
// Stands when a repeat names no count or one below 1.
constexpr int kDefaultRepeatCount = 2;

// Bar styles as numbered for the barline rules.
enum EBarStyle {
    // The numbers are the indexes of kStyles in BarStyleCode, so both lists must change together.
    // The entries without a name here (1 to 3 and 8) leave the barline type as it is in
    // BarlineTypeAfter.
    kStyleRegular = 0,
    kStyleLightLight = 4,
    kStyleLightHeavy = 5,
    kStyleHeavyLight = 6,
    kStyleHeavyHeavy = 7,
};
enum ERepeat { kRepeatNone = 0, kRepeatBackward = 1, kRepeatForward = 2 };

// The code is the index of the text in kStyles, so "light-heavy" gives 5. The text must match an
// entry as a whole; otherwise the caller's current style stays.
int BarStyleCode(const CString& text, int current)
{
    static const char* const kStyles[] = { "regular",     "dotted",      "dashed",      "heavy",      "light-light",
                                           "light-heavy", "heavy-light", "heavy-heavy", "none" };
    for (int code = 0; code < static_cast<int>(sizeof(kStyles) / sizeof(kStyles[0])); ++code) {
        if (text.Compare(kStyles[code]) == 0)
            return code;
    }
    return current;
}

// The endings an ending element's number attribute names ("1", "1, 2",
// "1,2"), bit k - 1 for ending k; numbers past 32 name none.
DWORD EndingPassesOf(const CString& numbers)
{
    // Collects digits into a number and closes it at the next character that is not a digit. "1,
    // 2" sets bit 0 at the comma and bit 1 at the end, giving 3; the space closes nothing, as no
    // digits are pending.
    DWORD passes = 0;
    const QByteArray text = numbers.ToQString().toLatin1();
    int number = 0;
    bool digits = false;
    // Runs one step past the text with a made-up comma, so that the last number is closed like
    // those before it.
    for (int i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        if (c >= '0' && c <= '9') {
            // The cap keeps a long run of digits from overflowing the int, and 1000 is still past
            // 32, so such a number names no ending.
            number = std::min(number * 10 + (c - '0'), 1000);
            digits = true;
            continue;
        }
        // The range check also keeps the shift within the 32 bits of the mask.
        if (digits && number >= 1 && number <= 32)
            passes |= DWORD(1) << (number - 1);
        number = 0;
        digits = false;
    }
    return passes;
}

// The barline type after a bar style and repeat, from the type before.
int BarlineTypeAfter(int style, int repeat, int type)
{
    // Only a single barline gives way to the new style. A barline is read again for each part and
    // shared by neighbouring columns, so a richer type set earlier has to survive.
    if (style == kStyleLightLight || style == kStyleHeavyHeavy)
        return type == CBarlineChunk::kSingle ? CBarlineChunk::kDouble : type;
    if (style == kStyleLightHeavy) {
        // A backward repeat joins a forward one already on the same barline. Reading the same
        // repeat again from another part changes nothing, because the combined type falls through
        // to the last return.
        if (repeat == kRepeatBackward) {
            if (type == CBarlineChunk::kSingle)
                return CBarlineChunk::kEndRepeat;
            if (type == CBarlineChunk::kStartRepeat)
                return CBarlineChunk::kEndAndStartRepeat;
            return type;
        }
        return type == CBarlineChunk::kSingle ? CBarlineChunk::kFinal : type;
    }
    if (style == kStyleHeavyLight && repeat == kRepeatForward) {
        // Example: the column before ends with a backward repeat, making this shared barline
        // kEndRepeat; the forward repeat at the left of the next column then turns it into
        // kEndAndStartRepeat. Types that already start a repeat stay, so a second part may state
        // the same repeat again.
        switch (type) {
        case CBarlineChunk::kSingle:
            return CBarlineChunk::kStartRepeat;
        case CBarlineChunk::kDouble:
            return CBarlineChunk::kStartRepeatAfterDouble;
        case CBarlineChunk::kFinal:
            return CBarlineChunk::kStartRepeatAfterFinal;
        case CBarlineChunk::kEndRepeat:
            return CBarlineChunk::kEndAndStartRepeat;
        default:
            return type;
        }
    }
    return type;
}

// The clef kind of a sign, line and octave change; 0 for a clef the
// score has no kind for.
int ClefKindOf(const CString& sign, qint64 line, qint64 octaveChange)
{
    // Only the sign of the octave change counts: a change of 2 gives the same kind as a change of
    // 1.
    if (sign.Compare("G") == 0 && line == 2) {
        if (octaveChange > 0)
            return CClefChunk::kTrebleOctaveUp;
        return octaveChange < 0 ? CClefChunk::kTrebleOctaveDown : CClefChunk::kTreble;
    }
    if (sign.Compare("F") == 0 && line == 4) {
        if (octaveChange > 0)
            return CClefChunk::kBassOctaveUp;
        return octaveChange < 0 ? CClefChunk::kBassOctaveDown : CClefChunk::kBass;
    }
    if (sign.Compare("C") == 0 && line >= 2 && line <= 4)
        return static_cast<int>(line) + 1;
    // These two signs are taken on whatever line the file gives, and their octave change is
    // ignored.
    if (sign.Compare("percussion") == 0)
        return CClefChunk::kPercussion;
    if (sign.Compare("TAB") == 0)
        return CClefChunk::kTablature;
    return 0;
}

} // namespace

// More than a lookup: a staff index the part has not reached yet creates the staves up to it, and
// when a limit refuses them the import has failed. Callers therefore check the index range first
// and the result afterwards.
CMeasure* CMusicXmlImporter::GetEntryMeasure(int p, int staffIndex, int m)
{
    TXmlStaffEntry* entry = CreateStaffEntry(m_parts[static_cast<std::size_t>(p)], staffIndex);
    return entry != nullptr ? entry->staff->GetMeasure(m) : nullptr;
}

void CMusicXmlImporter::NumberPickupFromZero(const COVXmlElement& measure)
{
    // A first measure the file marks implicit is a pickup: the full measure
    // after it is measure 1, as the score is printed.
    if (m_score.GetDocumentProperties() != nullptr && XmlAttribute(measure, "implicit").Compare("yes") == 0)
        m_pPart->GetSystemManager()->NumberPickupFromZero();
}

// Walks the children of the measure with a running position d in divisions, then makes the passes
// that need the complete measure: alterations, stem directions, rest places, voice order and ties.
// Divisions, time signature, visibility and line count are not reset here, so they carry over from
// the measure before. False means no column, an element without children, or a failed import.
bool CMusicXmlImporter::ReadMeasure(const COVXmlElement& measure, int m, int p)
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    // Columns are shared by all parts. The first part to reach column m adds it, and later parts
    // find it there, so only a part longer than those before it adds more.
    while (grid->GetSystemCount() <= m) {
        CSystem* system = grid->AddSystem(*m_pRecorder, grid->GetSystemCount(), false);
        if (system == nullptr)
            return false;
        // New measures start hidden; those no part element fills are shown
        // empty, as a score of unequal parts is written.
        for (int row = 0; row < grid->GetStaffCount(); ++row) {
            if (CMeasure* created = system->GetMeasure(row))
                created->SetVisible(true);
        }
    }
    // Open tuplets end with their measure: a number left open is forgotten here, so that the same
    // number in this measure starts a new tuplet.
    m_tuplets.clear();
    m_implicitTuplets.clear();
    m_measureAutomaticStems.clear();
    if (m == 0 && p == 0)
        NumberPickupFromZero(measure);
    // Tested only after the column was added, so that an empty measure element still takes up its
    // ordinal and the measures after it keep theirs.
    if (measure.GetChildCount() == 0)
        return false;
    ApplyStaffLines(m, p);
    // The voice places and the reach are taken from the whole element before any child is read.
    // UpdatePositionStep must follow both, since it hands the reach to m_step, through which
    // positions are converted.
    m_voicePlaces.Start(measure);
    m_measureReach = MusicXmlMeasureReach(measure);
    UpdatePositionStep();
    qint64 d = 0;
    qint64 furthest = 0;
    // Passed by reference to each ReadNote, so that a chord note finds the stem of the note before
    // it. Starting at none keeps a chord from joining a stem of the previous measure.
    CDurationChunk* lastStem = nullptr;
    // The column is timed once its events are in, not again for each.
    std::optional<CColumnTimingHold> timing(std::in_place, grid->GetSystem(m));
    // A backup moves d back, so the end of the measure is the furthest d seen, not the last one.
    // With a first voice of 16 divisions, a backup of 16 and a second voice of 8, d ends at 8 and
    // furthest at 16. The readers' answers are not used: a bad element is skipped, and only a
    // recorded failure ends the loop.
    for (const COVXmlElement* child = measure.GetFirstChild(); child != nullptr && !Failed();
         child = child->GetNextSibling(), furthest = std::max(furthest, d)) {
        if (XmlNameIs(*child, "attributes")) {
            ReadAttributes(*child, p, m, d);
            // Repeated because the attributes may have changed the line count or added staves that
            // did not exist at the first call.
            ApplyStaffLines(m, p);
        } else if (XmlNameIs(*child, "note")) {
            ReadNote(*child, p, m, d, lastStem);
        } else if (XmlNameIs(*child, "backup")) {
            d = MusicXmlBackFrom(d, *child);
        } else if (XmlNameIs(*child, "forward")) {
            ReadForward(*child, p, m, d);
        } else if (XmlNameIs(*child, "direction")) {
            ReadDirection(*child, p, m, d);
        } else if (XmlNameIs(*child, "barline")) {
            ReadBarline(*child, m);
        } else if (XmlNameIs(*child, "print")) {
            ReadPrint(*child, m);
        }
    }
    // Ends the hold here and not at the closing brace, so that the passes below find the column
    // timed.
    timing.reset();
    if (Failed())
        return false;
    // Reached only by measures read to their end; empty ones do not count towards the fill of
    // their column.
    NoteMeasureFill(m, furthest);
    CheckAlterations();
    // Waits for the complete measure, because further chord notes can still join a stem while the
    // children are being read.
    TurnAutomaticStems(m_measureAutomaticStems, m_automaticStems, *m_pRecorder);
    m_measureAutomaticStems.clear();
    for (TXmlStaffEntry& entry : m_parts[static_cast<std::size_t>(p)].staves) {
        CMeasure* own = entry.staff->GetMeasure(m);
        if (own == nullptr)
            continue;
        // Set for each measure anew, so a part hidden by its staff details stays hidden until they
        // show it again.
        own->SetVisible(m_visible != 0);
        // The slots still follow the file's voices here; the canonical
        // order then ranks the rests by where they stand.
        PlaceRestsBesideVoices(*own, *m_pRecorder);
        own->NormalizeVoices(*m_pRecorder, false, true);
    }
    // The ties the measure ends are made once its voices are in order: a
    // chord tied onwards keeps the slot of the chord it is tied to, and
    // before the order is settled that slot may still be taken by an
    // earlier note of another voice, which would make the chord late.
    for (const auto& tie : m_measureTies)
        tie.first->CreateTieTo(*m_pRecorder, *tie.second, false);
    m_measureTies.clear();
    return true;
}

void CMusicXmlImporter::NoteMeasureFill(int m, qint64 furthest)
{
    // Without a time element the measure is taken as 4/4.
    const qint64 beats = m_beatType > 0 ? m_beats : 4;
    const qint64 beatType = m_beatType > 0 ? m_beatType : 4;
    // Both sides are scaled by the beat type, which avoids a division that might not come out
    // even. In 6/8 at 2 divisions per quarter, six eighths reach 6, so reached is 6 x 8 = 48 and
    // whole is 2 x 6 x 4 = 48: full. Three eighths give 24 against 48.
    const TMeasureFill fill{ furthest * beatType, m_divisions * beats * 4 };
    // Columns added by the resize have a whole of 0, which marks them as not yet recorded.
    if (m_measureFills.size() <= static_cast<std::size_t>(m))
        m_measureFills.resize(static_cast<std::size_t>(m) + 1);
    TMeasureFill& column = m_measureFills[static_cast<std::size_t>(m)];
    // Parts may count in different divisions, so their raw values cannot be compared, but their
    // shares of a measure can.
    const auto share = [](const TMeasureFill& value) {
        return static_cast<long double>(value.reached) / static_cast<long double>(value.whole);
    };
    // The test for 0 has to come first: it keeps share from dividing by the whole of an unrecorded
    // column. The new fill's own whole is at least 4, as divisions and beats are at least 1.
    if (column.whole == 0 || share(fill) > share(column))
        column = fill;
}

// Has to run after every part is read, because the fullest part decides. A column where one part
// rests briefly but another fills the signature stays locked.
void CMusicXmlImporter::UnlockUnevenColumns()
{
    CSystemManager* grid = m_pPart->GetSystemManager();
    for (std::size_t m = 0; m < m_measureFills.size(); ++m) {
        const TMeasureFill& fill = m_measureFills[m];
        CSystem* column = grid->GetSystem(static_cast<int>(m));
        // A column that nothing reached keeps the length of its signature. In 4/4 at 4 divisions,
        // a half measure has 8 x 4 = 32 reached against 64 and is unlocked.
        if (column != nullptr && fill.reached > 0 && fill.reached != fill.whole)
            column->SetParam(*m_pRecorder, CSystem::kLock, 0);
    }
}

// The line count is one value for all staves the part has at this moment; staves made later get it
// at the next call.
void CMusicXmlImporter::ApplyStaffLines(int m, int p)
{
    for (TXmlStaffEntry& entry : m_parts[static_cast<std::size_t>(p)].staves) {
        if (CMeasure* measure = entry.staff->GetMeasure(m))
            measure->SetStaffLines(m_staffLines);
    }
}

// The children take effect in file order, and each change to divisions or time renews m_step at
// once, so that a clef after it is placed by the new values.
bool CMusicXmlImporter::ReadAttributes(const COVXmlElement& attributes, int p, int m, qint64 d)
{
    for (const COVXmlElement* child = attributes.GetFirstChild(); child != nullptr && !Failed();
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "divisions")) {
            const qint64 divisions = XmlLeadingInteger(child->GetText());
            // Positions are counted in divisions per quarter, so a value below 1 cannot be used.
            // The previous divisions stay in force, and what was read before this child keeps its
            // effect.
            if (divisions < 1) {
                qCCritical(lcMusicXmlImport) << "divisions" << divisions << "in measure" << m + 1
                                             << "ignored with the rest of its attributes";
                return false;
            }
            m_divisions = divisions;
            UpdatePositionStep();
        } else if (XmlNameIs(*child, "key")) {
            ReadKey(*child, p, m);
        } else if (XmlNameIs(*child, "time")) {
            ReadTime(*child, p, m);
        } else if (XmlNameIs(*child, "staves")) {
            ReadStaves(*child, p, m);
        } else if (XmlNameIs(*child, "clef")) {
            ReadClef(*child, p, m, d);
        } else if (XmlNameIs(*child, "staff-details")) {
            ReadStaffDetails(*child);
        } else if (XmlNameIs(*child, "transpose")) {
            ReadTranspose(*child, p);
        }
    }
    return true;
}

void CMusicXmlImporter::ReadKey(const COVXmlElement& key, int p, int m)
{
    if (key.GetChildCount() == 0)
        return;
    const qint64 fifths = std::clamp(XmlLeadingInteger(XmlText(XmlFindChild(key, "fifths"))), -kMaxFifths, kMaxFifths);
    // The sign selects the kind and the size the count: -3 becomes 3 flats, 2 becomes 2 sharps,
    // and 9 is first clamped to 7 sharps.
    const int kind = fifths >= 1 ? kKindSharps : kKindFlats;
    const int count = static_cast<int>(fifths < 0 ? -fifths : fifths);
    // Reaches only the staves that exist so far. When a staves element follows the key, ReadStaves
    // copies the key to the staves it adds.
    for (TXmlStaffEntry& entry : m_parts[static_cast<std::size_t>(p)].staves) {
        CMeasure* measure = entry.staff->GetMeasure(m);
        CKeySignatureChunk* signature =
            measure != nullptr ? CKeySignatureChunk::Insert(*m_pRecorder, m_pRecorder->NewId(), *measure) : nullptr;
        if (signature != nullptr)
            signature->Change(*m_pRecorder, count, kind, true);
    }
}

// The signature belongs to the column, while m_beats and m_beatType serve the part being read. The
// first part to bring a signature inserts it; the others only update their own values. A missing
// beats or beat-type element counts as 4.
bool CMusicXmlImporter::ReadTime(const COVXmlElement& time, int p, int m)
{
    if (time.GetChildCount() == 0)
        return false;
    const COVXmlElement* beatsElement = XmlFindChild(time, "beats");
    const COVXmlElement* typeElement = XmlFindChild(time, "beat-type");
    const qint64 beats = beatsElement != nullptr ? XmlLeadingInteger(beatsElement->GetText()) : 4;
    const qint64 beatType = typeElement != nullptr ? XmlLeadingInteger(typeElement->GetText()) : 4;
    // A refused signature leaves the one before in force, for the score as well as for the
    // positions of the following notes.
    if (beats < 1 || beatType < 1 || beats > kMaxBeats || beatType > kMaxBeatType) {
        qCCritical(lcMusicXmlImport) << "time signature" << beats << "/" << beatType << "in measure" << m + 1
                                     << "ignored";
        return false;
    }
    const TXmlPartInfo& record = m_parts[static_cast<std::size_t>(p)];
    const CMeasure* measure = record.staves.empty() ? nullptr : record.staves.front().staff->GetMeasure(m);
    CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    // The column already starts a signature when an earlier part brought one, and a second must
    // not be inserted.
    if (system != nullptr && !system->StartsTimeSignature()) {
        CTimeSignatureChunk* signature = CTimeSignatureChunk::Insert(*m_pRecorder, *system, m_pRecorder->NewId());
        if (signature != nullptr) {
            // The symbols of common and cut time, as the exporter writes them:
            // a denominator of 0 makes the signature the symbol.
            const CString symbol = XmlAttribute(time, "symbol");
            // The symbol is honoured only where it agrees with the numbers; a "common" on 3/4 is
            // written as 3/4.
            const bool common = symbol.Compare("common") == 0 && beats == 4 && beatType == 4;
            const bool cut = symbol.Compare("cut") == 0 && beats == 2 && beatType == 2;
            signature->SetSignature(static_cast<int>(beats), common || cut ? 0 : static_cast<int>(beatType), true);
        }
    }
    // Done even when nothing was inserted, because the positions and measure rests of this part
    // depend on these values.
    m_beats = beats;
    m_beatType = beatType;
    UpdatePositionStep();
    return true;
}

bool CMusicXmlImporter::ReadStaves(const COVXmlElement& staves, int p, int m)
{
    const qint64 count = XmlLeadingInteger(staves.GetText());
    TXmlPartInfo& record = m_parts[static_cast<std::size_t>(p)];
    // The count becomes the index of the last staff: 2 gives 1, and 0 or less gives 0. Clamping to
    // one above the limit leaves an oversized count recognisable, so that CreateStaffEntry can
    // refuse it instead of silently building fewer staves.
    const int last = static_cast<int>(std::clamp<qint64>(count, 1, kMaxStavesPerPart + 1)) - 1;
    if (CreateStaffEntry(record, last) == nullptr)
        return false;
    const CMeasure* first = record.staves.front().staff->GetMeasure(m);
    const CKeySignatureChunk* key = first != nullptr ? first->GetKeySignature() : nullptr;
    // Only a key that begins in this measure is copied; one merely carried over from an earlier
    // measure is not written again.
    if (key == nullptr || !first->StartsKeySignature())
        return true;
    const int keyCount = key->GetCount();
    const int keyKind = key->GetAccidentalKind();
    // Staff 0 is the source of the key, so the copy begins with the second staff.
    for (std::size_t i = 1; i < record.staves.size(); ++i) {
        CMeasure* measure = record.staves[i].staff->GetMeasure(m);
        CKeySignatureChunk* signature =
            measure != nullptr ? CKeySignatureChunk::Insert(*m_pRecorder, m_pRecorder->NewId(), *measure) : nullptr;
        if (signature != nullptr)
            signature->Change(*m_pRecorder, keyCount, keyKind, true);
    }
    return true;
}

bool CMusicXmlImporter::ReadClef(const COVXmlElement& clef, int p, int m, qint64 d)
{
    if (clef.GetChildCount() == 0)
        return false;
    const qint64 number = XmlLeadingInteger(XmlAttribute(clef, "number"));
    // Clef numbers count staves from 1, so 0 and 1 both mean the first staff. A number past the
    // limit is clamped to an index CreateStaffEntry can still refuse.
    const int staffIndex = static_cast<int>(std::clamp<qint64>(number - 1, 0, kMaxStavesPerPart));
    CMeasure* measure = GetEntryMeasure(p, staffIndex, m);
    if (measure == nullptr)
        return false;
    const COVXmlElement* signElement = XmlFindChild(clef, "sign");
    const COVXmlElement* lineElement = XmlFindChild(clef, "line");
    const CString sign = signElement != nullptr ? signElement->GetText() : CString("G");
    const qint64 line = lineElement != nullptr ? XmlLeadingInteger(lineElement->GetText()) : 2;
    const qint64 octaveChange = XmlLeadingInteger(XmlText(XmlFindChild(clef, "clef-octave-change")));
    const int kind = ClefKindOf(sign, line, octaveChange);
    // A clef without a kind inserts nothing, and the clef in force before it goes on.
    if (kind == 0)
        return false;
    CClefChunk::InsertOfKind(*m_pRecorder, *measure, m_step.Clef(d), kind);
    return true;
}

// Only records the values. ReadMeasure applies the line count right after the attributes and the
// visibility at the end of the measure. An absent attribute or element leaves the earlier value
// standing.
void CMusicXmlImporter::ReadStaffDetails(const COVXmlElement& details)
{
    const CString shown = XmlAttribute(details, "print-object");
    if (shown.Compare("no") == 0)
        m_visible = 0;
    else if (shown.Compare("yes") == 0)
        m_visible = 1;
    if (const COVXmlElement* lines = XmlFindChild(details, "staff-lines"))
        m_staffLines = static_cast<int>(std::clamp<qint64>(XmlLeadingInteger(lines->GetText()), 1, CMeasure::kMaxLineCount));
}

void CMusicXmlImporter::ReadTranspose(const COVXmlElement& transpose, int p)
{
    const COVXmlElement* chromatic = XmlFindChild(transpose, "chromatic");
    if (chromatic == nullptr || chromatic->GetText().IsEmpty())
        return;
    const qint64 octaves = XmlLeadingInteger(XmlText(XmlFindChild(transpose, "octave-change")));
    // Chromatic steps and octaves are added before clamping: -2 with an octave change of -1 gives
    // -14 semitones, while 0 with an octave change of 5 gives 60 and is held at 48.
    const qint64 semitones = std::clamp<qint64>(XmlLeadingInteger(chromatic->GetText()) + 12 * octaves,
                                                -kMaxTransposition, kMaxTransposition);
    TXmlPartInfo& record = m_parts[static_cast<std::size_t>(p)];
    if (record.staves.empty())
        return;
    CStaff* staff = record.staves.front().staff;
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
        if (CMidiInstrument* instrument = staff->GetVoiceInstrument(voice))
            instrument->SetTransposition(static_cast<int>(semitones));
    }
}

// Moves the running position on. A forward that names a voice also leaves rests in that voice,
// while one without a voice leaves the gap unwritten.
bool CMusicXmlImporter::ReadForward(const COVXmlElement& forward, int p, int m, qint64& d)
{
    if (forward.GetChildCount() == 0)
        return false;
    // Voice and staff are kept counted from 0. The voice starts at -1, meaning none named; the
    // staff starts at the first.
    qint64 duration = 0;
    qint64 voice = -1;
    qint64 staffIndex = 0;
    for (const COVXmlElement* child = forward.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "duration"))
            duration = std::max<qint64>(0, XmlLeadingInteger(child->GetText()));
        else if (XmlNameIs(*child, "voice"))
            voice = XmlLeadingInteger(child->GetText()) - 1;
        else if (XmlNameIs(*child, "staff"))
            staffIndex = XmlLeadingInteger(child->GetText()) - 1;
    }
    if (voice >= 0) {
        // Rests that fill the duration exactly, where the voice's notes go;
        // none for a forward of 0.
        CMeasure* measure = staffIndex >= 0 && staffIndex <= kMaxStavesPerPart
                                ? GetEntryMeasure(p, m_voicePlaces.StaffFor(voice + 1, static_cast<int>(staffIndex)), m)
                                : nullptr;
        // The voice goes back to the file's numbering, counted from 1, for the lookup. Without a
        // slot of its own it falls back to its number modulo the voice count, and InsertRest still
        // moves it on if that slot is taken.
        const int slot = measure != nullptr && measure->GetStaff() != nullptr
                             ? m_voicePlaces.SlotFor(voice + 1, *measure->GetStaff())
                             : -1;
        if (measure != nullptr)
            InsertRests(*measure, d, slot >= 0 ? slot : static_cast<int>(voice % CStaff::kVoiceCount),
                        RestValues(duration, m_divisions, 1, 1, SignatureDivisions()), TXmlTimeModification());
    }
    // The position moves on even when no rest could be placed, so that the notes that follow stay
    // in time. The cap keeps a long row of forwards from growing it without bound.
    d = std::min<qint64>(d + duration, kXmlNumberLimit);
    return true;
}

CRestChunk* CMusicXmlImporter::InsertRest(CMeasure& measure, int position, int slot, int code, int dots)
{
    // Rests and notes at one position share an event, so an existing one is used before a new one
    // is inserted.
    CVerticalEventChunk* event = measure.FindVerticalEventAt(position, true, false);
    if (event == nullptr)
        event = CVerticalEventChunk::Insert(*m_pRecorder, measure, position);
    if (event == nullptr)
        return nullptr;
    // A slot out of range is allowed and simply means any free one. The rest may thus end up in
    // another slot than asked for, and a full event gets none.
    if (slot < 0 || slot >= CStaff::kVoiceCount || event->GetVoiceChunk(slot) != nullptr)
        slot = event->FirstFreeVoice();
    if (slot < 0)
        return nullptr;
    CRestChunk* rest = CRestChunk::Insert(*m_pRecorder, *event, slot, code);
    if (rest != nullptr)
        rest->SetDots(*m_pRecorder, dots, false);
    return rest;
}

void CMusicXmlImporter::ReadPrint(const COVXmlElement& print, int m)
{
    CSystem* system = m_pPart->GetSystemManager()->GetSystem(m);
    CBarlineChunk* barline = system != nullptr ? system->GetLeftBarline() : nullptr;
    if (barline == nullptr)
        return;
    CString newPage;
    CString newSystem;
    // A page break outranks what is said about systems. A new-page of "no" falls through to the
    // system test, where only an explicit "no" sets a mark; a new-system of "yes" leaves the break
    // free.
    int mark = CBarlineChunk::kBreakFree;
    if (print.GetAttribute("new-page", newPage) && newPage.Compare("no") != 0)
        mark = CBarlineChunk::kBreakPage;
    else if (print.GetAttribute("new-system", newSystem) && newSystem.Compare("no") == 0)
        mark = CBarlineChunk::kBreakKeepLine;
    // Written for every print element that finds its barline, also with neither attribute, so the
    // last one read for a column decides.
    CBarlineChunk::SetParam(*barline, *m_pRecorder, kBarlineParamBreak, mark);
}

bool CMusicXmlImporter::ReadBarline(const COVXmlElement& barline, int m)
{
    // Stands when the element has no location attribute. Locations other than left and right have
    // no barline of the column to go to and are refused.
    CString location("right");
    barline.GetAttribute("location", location);
    CSystem* system = m_pPart->GetSystemManager()->GetSystem(m);
    if (system == nullptr || (location.Compare("right") != 0 && location.Compare("left") != 0))
        return false;
    CBarlineChunk* target = location.Compare("left") == 0 ? system->GetLeftBarline() : system->GetRightBarline();
    if (target == nullptr || barline.GetChildCount() == 0)
        return false;
    // The children are gathered first and applied after the loop, because the barline type depends
    // on style and repeat together, in whichever order they come.
    int style = kStyleRegular;
    bool styled = false;
    int repeat = kRepeatNone;
    int times = kDefaultRepeatCount;
    DWORD passes = 0;
    bool endingEnd = false;
    for (const COVXmlElement* child = barline.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "ending")) {
            const CString type = XmlAttribute(*child, "type");
            if (type.Compare("start") == 0)
                passes = EndingPassesOf(XmlAttribute(*child, "number"));
            else if (type.Compare("stop") == 0 || type.Compare("discontinue") == 0)
                endingEnd = true;
        } else if (XmlNameIs(*child, "bar-style")) {
            style = BarStyleCode(child->GetText(), style);
            styled = true;
        } else if (XmlNameIs(*child, "repeat")) {
            const CString direction = XmlAttribute(*child, "direction");
            if (direction.Compare("backward") == 0)
                repeat = kRepeatBackward;
            else if (direction.Compare("forward") == 0)
                repeat = kRepeatForward;
            const qint64 count = XmlLeadingInteger(XmlAttribute(*child, "times"));
            if (count >= 1)
                times = static_cast<int>(count);
        }
    }
    // A repeat without a bar style is drawn as the repeat barline it is.
    if (!styled && repeat != kRepeatNone)
        style = repeat == kRepeatBackward ? kStyleLightHeavy : kStyleHeavyLight;
    // Works from the type the barline already has, so that what the other column or an earlier
    // part put there is combined with this element. The comparison spares a recorded change when
    // nothing is new.
    const int type = BarlineTypeAfter(style, repeat, target->GetType());
    if (type != target->GetType())
        CBarlineChunk::SetParam(*target, *m_pRecorder, kBarlineParamType, type);
    if (style == kStyleHeavyLight && repeat == kRepeatForward)
        CBarlineChunk::SetParam(*target, *m_pRecorder, kBarlineParamRepeats, times);
    // The endings play their passes as the program wrote them; set directly,
    // so that the barline keeps the style the file gives it. A column's
    // left barline is the right one of the column before: an ending that
    // stops there and one that starts there share it.
    if (passes != 0 || endingEnd)
        target->SetEndingDirect(endingEnd || target->IsEndingEnd(), passes != 0 ? passes : target->GetEndingPasses());
    return true;
}

void CMusicXmlImporter::ReadDirection(const COVXmlElement& direction, int p, int m, qint64 d)
{
    qint64 staffIndex = 0;
    int voice = -1;
    // Staff and voice are looked up in a pass of their own, since they may follow the
    // direction-type elements that need them.
    for (const COVXmlElement* child = direction.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "staff"))
            staffIndex = XmlLeadingInteger(child->GetText()) - 1;
        else if (XmlNameIs(*child, "voice"))
            voice = static_cast<int>((XmlLeadingInteger(child->GetText()) - 1) % CStaff::kVoiceCount);
    }
    // A staff number of 0 or less, or one past the limit, drops the whole direction before any
    // staff could be created for it.
    if (staffIndex < 0 || staffIndex > kMaxStavesPerPart)
        return;
    const bool below = XmlAttribute(direction, "placement").Compare("below") == 0;
    // One direction may hold several direction-type elements; they share staff, voice, placement
    // and position. d comes in by value, as a direction takes up no time in the measure.
    for (const COVXmlElement* child = direction.GetFirstChild(); child != nullptr && !Failed();
         child = child->GetNextSibling()) {
        if (XmlNameIs(*child, "direction-type"))
            ReadDirectionType(*child, p, m, d, static_cast<int>(staffIndex), voice, below);
    }
}

} // namespace ov
