/*
 * Implements a tempo word whose type picks a table row with its text, default tempo, box width,
 * command and insertion step. Setting the type also resets the tempo, so a tempo of the word's own
 * has to be set afterwards. A stored 0 is resolved only in GetTempo, where the score's default
 * takes its place; deleting, pasting and saving use the raw value. An uncommon name replaces the
 * word in drawing and in the box width, so the width is recomputed when the name changes.
 */
#include "Score/Chunks/Marks/TempoSymbolChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Score.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kTempoWordDeleteStep = 44040;
constexpr int kTempoWordHitTest = 1;
constexpr DWORD kTempoWordDeleteTool = 0x40;
constexpr DWORD kTempoWordSelectTool = 0x100;
constexpr DWORD kTempoWordPickTool = 0x100000;
constexpr DWORD kTempoWordHideToggle = 0x10010;
constexpr DWORD kTempoWordSelectedFlag = 1;
// What a type outside the table answers as its command: Allegro's.
constexpr UINT kTempoWordFallbackCommand = 16522;

// One row of the word table. A tempo of 0 leaves the tempo to the score's default, and an
// insertStep of 0 means that the type has no step name.
struct TempoWordRow {
    const char* word;
    UINT tempoSetting;
    int tempo;
    int width;
    UINT command;
    UINT insertStep;
};

// Indexed by the type - 1.
constexpr TempoWordRow kTempoWords[CTempoSymbolChunk::kLastType] = {
    { "Lento", 1053, 60, 5, 16518, 44028 },        { "Largo", 1054, 70, 5, 16519, 44029 },
    { "Adagio", 1055, 80, 6, 16520, 44030 },       { "Andante", 1056, 90, 7, 16521, 44031 },
    { "Allegro", 1057, 120, 6, 16522, 0 },         { "Allegretto", 1058, 110, 8, 16523, 44033 },
    { "Presto", 1059, 180, 5, 16524, 44034 },      { "Prestissimo", 1060, 210, 10, 16525, 44035 },
    { "a tempo", 1067, 0, 6, 16562, 44185 },
};

int ClampTempoWordType(int type)
{
    return std::clamp(type, CTempoSymbolChunk::kFirstType, CTempoSymbolChunk::kLastType);
}

const TempoWordRow& TempoWordRowOf(int type)
{
    // Clamping keeps the index inside the table for every int: type 0 reads the Lento row, type 12
    // the "a tempo" row.
    return kTempoWords[ClampTempoWordType(type) - 1];
}

bool IsTempoWordCommand(UINT command)
{
    // The range test relies on the first eight rows holding consecutive commands, 16518 to 16525;
    // the ninth, 16562, lies apart and is compared alone.
    return (command >= kTempoWords[0].command && command <= kTempoWords[7].command) || command == kTempoWords[8].command;
}

} // namespace

CTempoSymbolChunk::CTempoSymbolChunk(DWORD id, int type) : CSimpleMeasureChunk(MakeKind("temp"), id)
{
    SetPitchDirect(kDefaultPitch);
    // The type comes before the width, which is taken from the type's row while there is no name.
    // Called from the constructor, this reaches the SetTypeDirect of this class, so the tempo is
    // filled in as well.
    SetTypeDirect(type);
    UpdateBoxWidth();
}

const char* CTempoSymbolChunk::GetTypeWord(int type)
{
    return TempoWordRowOf(type).word;
}

int CTempoSymbolChunk::GetTypeWidth(int type)
{
    return TempoWordRowOf(type).width;
}

int CTempoSymbolChunk::GetDefaultTempo(int type)
{
    const TempoWordRow& row = TempoWordRowOf(type);
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without a settings owner the value is -1 too, so both cases fall back to the row. A setting
    // of 0 counts as present and selects the score's default.
    const int value = settings != nullptr ? settings->GetInt(row.tempoSetting) : -1;
    // A missing setting reads -1.
    return value >= 0 ? value : row.tempo;
}

UINT CTempoSymbolChunk::GetTypeCommandId(int type)
{
    return TempoWordRowOf(type).command;
}

UINT CTempoSymbolChunk::GetInsertStepName(int type)
{
    return TempoWordRowOf(type).insertStep;
}

void CTempoSymbolChunk::SetTypeDirect(int type)
{
    CSimpleMeasureChunk::SetTypeDirect(ClampTempoWordType(type));
    m_tempo = GetDefaultTempo(GetType());
}

void CTempoSymbolChunk::SetTempoDirect(int tempo)
{
    m_tempo = tempo;
    RefreshMidiTempo(*this);
}

bool CTempoSymbolChunk::SetTempoValue(COperationRecorder& recorder, int tempo)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpChangeTempo>(*this, tempo); }, [&] { SetTempoDirect(tempo); });
}

int CTempoSymbolChunk::GetTempo() const
{
    // With a stored 0 and no score to ask, as for a word outside a measure, the result is 0.
    if (m_tempo != 0)
        return m_tempo;
    const CMeasure* measure = GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    return score != nullptr ? score->GetDefaultQuarterTempo() : 0;
}

void CTempoSymbolChunk::ChangeTempo(COperationRecorder& recorder, int quarterTempo)
{
    SetTempoValue(recorder, quarterTempo);
}

int CTempoSymbolChunk::GetTicks() const
{
    return static_cast<int>(GetTime());
}

void CTempoSymbolChunk::MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick)
{
    MoveTempoMarkToTick(*this, recorder, midiMeasure, tick);
}

void CTempoSymbolChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    if (IsSelected())
        stateFlags |= kTempoWordSelectedFlag;
    dc.BeginDraw(stateFlags, -1, 0);
    if (!m_name.IsEmpty())
        dc.DrawTempoTextAt(box->GetAnchor(), GetPitch(), m_name);
    else
        dc.DrawTempoWordAt(box->GetAnchor(), GetPitch(), GetType());
    dc.EndDraw(1);
}

bool CTempoSymbolChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kTempoWordDeleteStep);
    if (recorder.HasUndoHistory()) {
        // Pitch and tempo are recorded with their present values, while the name is emptied and
        // the word shown. The deletion comes last, so that undo first brings the word back and
        // then these.
        SetPitch(recorder, GetPitch());
        SetTempoValue(recorder, m_tempo);
        SetUncommonName(recorder, CString());
        SetHidden(recorder, false);
    }
    const bool deleted = DeleteSymbolAtom(recorder);
    recorder.End();
    return deleted;
}

bool CTempoSymbolChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kTempoWordHitTest) != 0)
        return true;
    // Any tempo word command will do, not just this word's own: a Lento answers to the delete tool
    // with Presto's 16524.
    if ((toolFlags & kTempoWordDeleteTool) != 0 && (command == 0 || IsTempoWordCommand(command)))
        return true;
    if ((toolFlags & (kTempoWordSelectTool | kTempoWordPickTool)) != 0)
        return true;
    // Both bits, 0x10000 and 0x10, have to be set; one alone does not match.
    return (toolFlags & kTempoWordHideToggle) == kTempoWordHideToggle && command == 0;
}

UINT CTempoSymbolChunk::GetCommandId() const
{
    const int type = GetType();
    // The range is tested here because GetTypeCommandId clamps: type 0 would give Lento's 16518
    // instead of the fallback 16522.
    return type >= kFirstType && type <= kLastType ? GetTypeCommandId(type) : kTempoWordFallbackCommand;
}

void CTempoSymbolChunk::SetUncommonNameDirect(const CString& text)
{
    m_name = text;
    UpdateBoxWidth();
}

void CTempoSymbolChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                              const SPasteOptions* /*options*/, int offset)
{
    auto* copy = dynamic_cast<CTempoSymbolChunk*>(PasteCopy(measure, recorder, map, offset));
    if (copy == nullptr)
        return;
    copy->SetUncommonName(recorder, m_name);
    // Passes the stored tempo, not GetTempo(): a 0 stays 0 in the copy, which then follows the
    // default of the score it belongs to.
    copy->SetTempoValue(recorder, m_tempo);
}

void CTempoSymbolChunk::UpdateBoxWidth()
{
    // A name counts by its CString length, so eleven characters give 11, where the Adagio row
    // gives 6.
    SetBoxWidth(m_name.IsEmpty() ? GetTypeWidth(GetType()) : m_name.GetLength());
}

void CTempoSymbolChunk::ReadBody(CENFReader& reader)
{
    CSimpleMeasureChunk::ReadBody(reader);
    // The type indexes the word table.
    CSimpleMeasureChunk::SetTypeDirect(ClampTempoWordType(GetType()));
    // The clamp above goes through the base setter, which skips the lookup of the type's default
    // tempo; the word's tempo is the one read here.
    m_tempo = ReadEnfU16(reader);
    reader.ReadString(m_name, kEncodingUtf8);
    SetHiddenState(ReadEnfU8(reader) != 0);
}

void CTempoSymbolChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CSimpleMeasureChunk::WriteBody(writer, includedOnly);
    WriteEnfU16(writer, m_tempo);
    writer.WriteString(m_name, kEncodingUtf8);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

CTempoSymbolChunk* CreateTempoSymbol(COperationRecorder& recorder, CMeasure& measure, int type, int position,
                                     DWORD id)
{
    constexpr DWORD kind = MakeKind("temp");
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSimpleMeasureChunkIns>(measure, kind, type, id, position); },
        [&] { measure.InsertSimpleChunkNow(kind, type, id, position); });
    // Both ways of inserting are followed by the same lookup by id; a chunk of another class
    // yields null.
    return dynamic_cast<CTempoSymbolChunk*>(measure.FindChunk(id));
}

} // namespace ov
