/*
 * Holds a chord symbol as a 56-byte record plus a display mode byte, and turns them into a name,
 * boxes, hit areas, a drawing and a stream body. RegisterBoxes works out the area from the grid,
 * the name and the document settings, and Draw and RegisterHitAreas later take their anchor from
 * such a box. Delete and Paste change the record and mode together through one recorded operation.
 * ReadBody and WriteBody walk the record in the same order, and the grid byte decides how many
 * string words follow.
 */
#include "Score/Chunks/Marks/GuitarChordChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/GuitarChordOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/GuitarChordChunkDrawer.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ov {

namespace {

constexpr UINT kChordDisplayModeSetting = 8194;
constexpr UINT kChordLongNamesSetting = 8196;
constexpr UINT kChordSizeSetting = 8201;
constexpr UINT kChordScaleSetting = 8203;
constexpr int kChordDefaultSize = 100;
constexpr int kChordDefaultScale = 100;

constexpr UINT kDeleteGuitarChordStep = 44067;
constexpr WORD kFirstVersionWithChordMode = 515;

// Index 0 is a space, so C is 1 and B is 7, and a letter index can be used without subtracting
// one.
constexpr const char kChordLetters[] = " CDEFGAB";
constexpr BYTE kChordLetterMask = 0x3F;
constexpr BYTE kChordSharp = 0x40;
constexpr BYTE kChordFlat = 0x80;

constexpr int kChordDiagramMode = 0;
constexpr int kChordDiagramOnlyMode = 1;
constexpr int kChordNameOnlyMode = 2;
// The drawing marks a chord symbol as highlighted while it is selected.
constexpr DWORD kChordSelectedState = 0x2;

// The diagram's spacings in diagram units (1/10 mm, 36 layout units).
constexpr double kChordStringSpacing = 14.4;
constexpr double kChordFretSpacing = 16.0;
constexpr double kChordLayoutPerDiagramUnit = 36.0;
// The name's font is the size setting x 8 / 100 points (x 10 / 100 for
// the name alone), a point 127 layout units; a character is taken as
// three fifths of the font's height wide.
constexpr int kChordLayoutPerPoint = 127;
// Two staff steps of 256 position units, a line spacing.
constexpr int kChordUnitsPerSpacing = 512;

constexpr int kChordHitTest = 1;
constexpr DWORD kChordInsertTool = 0x10;
constexpr DWORD kChordDeleteTool = 0x40;
constexpr DWORD kChordSelectTool = 0x100;
constexpr DWORD kChordPickTool = 0x100000;
constexpr DWORD kChordAnyCommandTool = 0x10000;
constexpr int kChordHitAreaSubKind = 3;

// The text of a field up to its first zero byte.
std::string ChordFieldText(const CGuitarChordChunk::ChordRecord& record, int offset, int size)
{
    const char* field = reinterpret_cast<const char*>(record.data() + offset);
    // The length is capped at the field size because a text that fills its field has no closing
    // zero.
    return std::string(field, strnlen(field, static_cast<std::size_t>(size)));
}

void AppendChordNote(std::string& name, BYTE code)
{
    // Code 0x41 gives "C#" and 0x87 gives "Bb". Code 0 adds the space at index 0, so an empty root
    // still puts one character into the name. An index above 7 adds no letter, which keeps the
    // lookup inside the table.
    const int letter = code & kChordLetterMask;
    if (letter <= CGuitarChordChunk::kLastLetter)
        name += kChordLetters[letter];
    if ((code & kChordSharp) != 0)
        name += '#';
    if ((code & kChordFlat) != 0)
        name += 'b';
}

std::string ChordKindText(const std::string& kind, bool longNames)
{
    if (kind == "maj" || kind == "ma" || kind == "M")
        return longNames ? "maj" : "M";
    if (kind == "min" || kind == "mi" || kind == "m")
        return longNames ? "min" : "m";
    // Other kinds, the empty one included, pass through unchanged in both the long and the short
    // form.
    return kind;
}

int ChordStrings(const CGuitarChordChunk::ChordRecord& record)
{
    // The default grid 0x65 gives 6 strings here and 5 frets in ChordFrets. A zero nibble falls
    // back to those same numbers, so sizes worked out from it are never zero.
    const int strings = record[CGuitarChordChunk::kGridByte] >> 4;
    return strings != 0 ? strings : 6;
}

int ChordFrets(const CGuitarChordChunk::ChordRecord& record)
{
    const int frets = record[CGuitarChordChunk::kGridByte] & 0x0F;
    return frets != 0 ? frets : 5;
}

// The string words the record stores: the high nibble of the grid.
int StoredChordStrings(const CGuitarChordChunk::ChordRecord& record)
{
    // There is no fallback to 6 here: a grid of 0 has no string words in the stream, and reading
    // and writing must agree on that count.
    return record[CGuitarChordChunk::kGridByte] >> 4;
}

} // namespace

// The record starts from EmptyRecord rather than plain zeros, so the grid is 6 by 5 from the
// start.
CGuitarChordChunk::CGuitarChordChunk(DWORD id) : CMeasureSimplePosChunk(MakeKind("guch"), id), m_record(EmptyRecord())
{
    SetPitchDirect(kDefaultPitch);
}

CGuitarChordChunk::ChordRecord CGuitarChordChunk::EmptyRecord()
{
    ChordRecord record{};
    record[kGridByte] = kDefaultGrid;
    return record;
}

int CGuitarChordChunk::GetDisplayMode() const
{
    // The stored byte is one above the mode, which leaves 0 free to mean "not set": a stored 3 is
    // mode 2, name only. The document setting below holds the mode itself and is not shifted.
    if (m_displayMode != 0)
        return m_displayMode - 1;
    return CDrawSettings(GetDocumentProperties()).Int(kChordDisplayModeSetting, kChordDiagramMode);
}

void CGuitarChordChunk::SetChordDirect(const ChordRecord& record, int displayModeByte)
{
    m_record = record;
    // This is the stored byte, not the mode drawn; passing the result of GetDisplayMode would
    // shift the mode by one.
    m_displayMode = static_cast<BYTE>(displayModeByte);
}

CString CGuitarChordChunk::GetChordName() const
{
    return ChordNameOf(m_record, CDrawSettings(GetDocumentProperties()).Bool(kChordLongNamesSetting, false));
}

CString CGuitarChordChunk::ChordNameOf(const ChordRecord& record, bool longNames)
{
    std::string name;
    // With root 0x41, kind "m", extension "7" and bass 0x05 the name becomes "C#m7/G", or
    // "C#min7/G" with long names.
    AppendChordNote(name, record[kRootByte]);
    name += ChordKindText(ChordFieldText(record, kKindByte, kKindSize), longNames);
    name += ChordFieldText(record, kExtensionByte, kExtensionSize);
    name += ChordFieldText(record, kAlterationByte, kAlterationSize);
    // The whole byte is tested, since a zero bass means no slash, while AppendChordNote would add
    // a space for it.
    if (record[kBassByte] != 0) {
        name += '/';
        AppendChordNote(name, record[kBassByte]);
    }
    return CString(name);
}

CString CGuitarChordChunk::FretLabelOf(const ChordRecord& record)
{
    // Only the low nibble counts: 5 gives "5fr.", while 0 and 1 both mean a diagram from the top
    // of the neck and give no label.
    const int firstFret = record[kPositionByte] & 0x0F;
    CString label;
    if (firstFret > 1)
        label.Format("%dfr.", firstFret);
    return label;
}

IPropertiesOwner* CGuitarChordChunk::GetDocumentProperties() const
{
    // A chord outside a measure has no score to ask, so it uses the owner given by
    // SetSettingsOwner, which is null until that is called.
    return GetMeasure() != nullptr ? CMeasureSimplePosChunk::GetDocumentProperties() : m_pSettingsOwner;
}

void CGuitarChordChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr)
        return;
    const int scale = CDrawSettings(GetDocumentProperties()).Int(kChordScaleSetting, kChordDefaultScale);
    const int index = pool.Take();
    CChunkHitArea& hitArea = pool.GetRecord(index);
    hitArea.Set(box->GetAnchor(), GetPitch(), kChordHitAreaSubKind, this, kHitAreaSimplePos);
    // Six strings at scale 100 give 6 x 14.4 = 86.4, cut to 86.
    hitArea.SetHandleOffset(static_cast<int>(ChordStrings(m_record) * kChordStringSpacing * scale / 100));
    rowHitAreas.push_back(index);
}

void CGuitarChordChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const DWORD flags = IsSelected() ? stateFlags | kChordSelectedState : stateFlags;
    const IPropertiesOwner* settings = GetDocumentProperties();
    dc.BeginDraw(flags, -1, 0);
    // The drawer writes the default grid into a record that has none; the
    // chord keeps its own as stored.
    ChordRecord drawn = m_record;
    CGuitarChordChunkDrawer drawer(drawn.data(), kRecordSize, GetChordName(), settings);
    dc.DrawGuitarChord(box->GetAnchor(), GetPitch(),
                       CDrawSettings(settings).Int(kChordScaleSetting, kChordDefaultScale), drawer, flags,
                       GetDisplayMode());
    dc.EndDraw(1);
}

bool CGuitarChordChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteGuitarChordStep);
    // One empty record serves both the recorded and the direct form, so the two leave the chord in
    // the same state.
    const ChordRecord empty = EmptyRecord();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpGuitarChordChunkChange>(*this, empty, 0); },
        [&] { SetChordDirect(empty, 0); });
    SetPitch(recorder, 0);
    // The deletion comes last because the steps above still work on this chord; after it only the
    // recorder is used.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpGuitarChordChunkDel>(*this); },
        [&] { return DeleteGuitarChord(*this); });
    recorder.End();
    return true;
}

bool CGuitarChordChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kChordHitTest) != 0)
        return true;
    // Deleting needs no command or this chord's own, so a delete tool set to another symbol passes
    // it by.
    if ((toolFlags & kChordDeleteTool) != 0 && (command == 0 || command == kCommand))
        return true;
    if ((toolFlags & (kChordSelectTool | kChordPickTool)) != 0)
        return true;
    // Inserting matches this chord's command; with command 0 it also needs the 0x10000 bit.
    return (toolFlags & kChordInsertTool) != 0
        && (command == kCommand || (command == 0 && (toolFlags & kChordAnyCommandTool) != 0));
}

UINT CGuitarChordChunk::GetCommandId() const
{
    return kCommand;
}

void CGuitarChordChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    const CDrawSettings settings(GetDocumentProperties());
    const int mode = GetDisplayMode();
    const double scale = settings.Int(kChordScaleSetting, kChordDefaultScale) / 100.0;
    // Mode 0 sets both flags, and modes 1 and 2 set one each. In another mode both stay false, and
    // the box has no width and only the extra spacing as height.
    const bool diagram = mode == kChordDiagramMode || mode == kChordDiagramOnlyMode;
    const bool name = mode == kChordDiagramMode || mode == kChordNameOnlyMode;
    const int size = settings.Int(kChordSizeSetting, kChordDefaultSize);
    // The division by 100 comes before the factor 127, so the height is a whole number of points:
    // size 100 gives 8 points, 1016 units, and size 90 gives 7 points, 889 units.
    const long long nameHeight =
        static_cast<long long>(size) * (mode == kChordNameOnlyMode ? 10 : 8) / 100 * kChordLayoutPerPoint;
    // Three characters at height 1016 give 3 x 1016 x 3 / 5 = 1828 units.
    const long long nameWidth = GetChordName().GetLength() * nameHeight * 3 / 5;
    // Six strings have five gaps between them: 5 x 14.4 x 36 = 2592 units at scale 100.
    const auto diagramWidth = static_cast<long long>((ChordStrings(m_record) - 1) * kChordStringSpacing * scale
                                                     * kChordLayoutPerDiagramUnit);
    // Frets are counted as whole spaces, so nothing is subtracted: 5 x 16 x 36 = 2880 units at
    // scale 100.
    const auto diagramHeight =
        static_cast<long long>(ChordFrets(m_record) * kChordFretSpacing * scale * kChordLayoutPerDiagramUnit);
    const long long boxWidth = std::max(diagram ? diagramWidth : 0, name ? nameWidth : 0);
    long long rise = (diagram ? diagramHeight : 0) + (name ? nameHeight : 0);
    // Sideways the box stays in layout units, but its height must be in position units like the
    // pitch, 512 for each width. A rise of 2880 + 1016 = 3896 with width 1000 becomes 1994. The
    // test for 0 avoids a division by zero and leaves just the spacing added below.
    rise = width != 0 ? rise * kChordUnitsPerSpacing / width : 0;
    const int x = xOffset + GetX();
    const int index = pool.Take();
    // Half the width goes to each side of x, and x itself is passed along as well, since the edges
    // alone would not give it back exactly after rounding.
    pool.GetRecord(index).Set(this, static_cast<int>(x - boxWidth / 2), GetPitch(), static_cast<int>(x + boxWidth / 2),
                              static_cast<int>(GetPitch() + rise + kChordUnitsPerSpacing), x);
    rowBoxes.push_back(index);
}

void CGuitarChordChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                              const SPasteOptions* /*options*/, int offset)
{
    // The id is taken before the insertion, so both forms of it use the same one and the new chord
    // can be found by it afterwards.
    const DWORD id = recorder.NewId();
    const int position = GetPosition() + offset;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpGuitarChordChunkIns>(measure, id, position); },
        [&] { return InsertGuitarChord(measure, position, id); });
    auto* copy = dynamic_cast<CGuitarChordChunk*>(measure.FindChunk(id));
    // Without a new chord there is nothing to fill, and no association is added to the map.
    if (copy == nullptr)
        return;
    const ChordRecord record = m_record;
    // The stored byte is copied rather than the mode drawn, so a chord that follows the document's
    // default goes on following it after the paste.
    const int mode = m_displayMode;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpGuitarChordChunkChange>(*copy, record, mode); },
        [&] { copy->SetChordDirect(record, mode); });
    copy->SetPitch(recorder, GetPitch());
    map.AddAssociation(GetId(), copy);
}

void CGuitarChordChunk::ReadBody(CENFReader& reader)
{
    CMeasureSimplePosChunk::ReadBody(reader);
    // All bytes are cleared first, so the words of strings the grid does not cover, and all fields
    // after an early return, are zero rather than left from before.
    m_record = ChordRecord{};
    m_record[kRootByte] = ReadEnfU8(reader);
    m_record[kBassByte] = ReadEnfU8(reader);
    // The mask drops the sharp and flat bits before the test: 0x47 is letter 7 and passes, 0x48 is
    // letter 8 and is refused. Letter 0 passes too, as no note.
    if ((m_record[kRootByte] & kChordLetterMask) > kLastLetter
        || (m_record[kBassByte] & kChordLetterMask) > kLastLetter) {
        qCWarning(lcScore) << "chord symbol" << GetId() << "names a note letter outside C to B";
        reader.SetCorrupt();
        return;
    }
    const std::pair<int, int> fields[] = { { kKindByte, kKindSize },
                                           { kExtensionByte, kExtensionSize },
                                           { kAlterationByte, kAlterationSize } };
    for (const auto& [offset, size] : fields)
        reader.ReadStringInto(reinterpret_cast<char*>(m_record.data() + offset), size, kEncodingUtf8);
    m_record[kGridByte] = ReadEnfU8(reader);
    m_record[kPositionByte] = ReadEnfU8(reader);
    // The grid must be read before this loop, as it gives the count. A nibble is at most 15, so
    // the last word ends at byte 24 + 2 x 14 + 1 = 53, inside the 56 bytes.
    for (int string = 0; string < StoredChordStrings(m_record); ++string) {
        const WORD word = ReadEnfU16(reader);
        // The word is split by value, low byte first, so the record looks the same on any
        // processor: 0x0102 is kept as 0x02, 0x01.
        m_record[static_cast<std::size_t>(kFirstStringByte + 2 * string)] = static_cast<BYTE>(word & 0xFF);
        m_record[static_cast<std::size_t>(kFirstStringByte + 2 * string + 1)] = static_cast<BYTE>(word >> 8);
    }
    // A stream older than version 515 has no such byte; reading one would take data that belongs
    // to what follows, so the document's default is used.
    m_displayMode = reader.GetVersion() >= kFirstVersionWithChordMode ? ReadEnfU8(reader) : 0;
}

void CGuitarChordChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureSimplePosChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, m_record[kRootByte]);
    WriteEnfU8(writer, m_record[kBassByte]);
    // The texts are written with their full field sizes, the same sizes ReadBody passes when it
    // reads them.
    writer.WriteStringBytes(m_record.data() + kKindByte, kKindSize, kEncodingUtf8);
    writer.WriteStringBytes(m_record.data() + kExtensionByte, kExtensionSize, kEncodingUtf8);
    writer.WriteStringBytes(m_record.data() + kAlterationByte, kAlterationSize, kEncodingUtf8);
    WriteEnfU8(writer, m_record[kGridByte]);
    WriteEnfU8(writer, m_record[kPositionByte]);
    // This takes the count from the stored nibble, not from ChordStrings, so a grid of 0 writes no
    // words and ReadBody expects none.
    for (int string = 0; string < StoredChordStrings(m_record); ++string) {
        const int low = m_record[static_cast<std::size_t>(kFirstStringByte + 2 * string)];
        const int high = m_record[static_cast<std::size_t>(kFirstStringByte + 2 * string + 1)];
        WriteEnfU16(writer, low | (high << 8));
    }
    WriteEnfU8(writer, m_displayMode);
}

} // namespace ov
