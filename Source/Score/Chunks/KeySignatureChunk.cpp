#include "Score/Chunks/KeySignatureChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/KeySignatureOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreLogging.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kKeyOctaves = 11;
constexpr int kKeySteps = 7;
// The steps (C = 0 .. B = 6) that sharps and flats alter, in order.
constexpr int kKeySharpOrder[CKeySignatureChunk::kMaxCount] = { 3, 0, 4, 1, 5, 2, 6 };
constexpr int kKeyFlatOrder[CKeySignatureChunk::kMaxCount] = { 6, 2, 5, 1, 4, 0, 3 };
constexpr UINT kKeyChangeStep = 44069;
constexpr UINT kKeyVisibilityStep = 44115;
constexpr UINT kKeyNoAccidentalsCommand = 16482;
constexpr UINT kKeyLastSharpCommand = 16489;
constexpr UINT kKeyLastCommand = 16496;
// Palette modes and the hit-test bit of MatchesTool.
constexpr DWORD kKeyInsertMode = 0x10;
constexpr DWORD kKeyDeleteMode = 0x40;
constexpr DWORD kKeySelectMode = 0x100;
constexpr DWORD kKeyPropertiesMode = 0x100000;
constexpr DWORD kKeyHideToggle = 0x10010;
constexpr int kKeyHitTest = 1;
constexpr UINT kKeyLineStart = 1;
constexpr UINT kKeyHiddenState = 0x10;
// The box spans these steps of the own staff.
constexpr int kKeyBoxLow = 0x8000000 | (0x7FFF << 8);
constexpr int kKeyBoxHigh = 0x8000000 | (0x8009 << 8);

bool IsKeyCommand(UINT command)
{
    return command >= kKeyNoAccidentalsCommand && command <= kKeyLastCommand;
}

bool IsSameKeyAs(const CKeySignatureChunk& key, const CKeySignatureChunk* other)
{
    return other != nullptr && other->GetAccidentalKind() == key.GetAccidentalKind()
        && other->GetCount() == key.GetCount();
}

} // namespace

CKeySignatureChunk::CKeySignatureChunk(DWORD id) : CChunk(MakeKind("kysg"), id) {}

CKeySignatureChunk::~CKeySignatureChunk()
{
    if (m_pPrevious != nullptr && m_pPrevious->m_pNext == this)
        m_pPrevious->m_pNext = nullptr;
    if (m_pNext != nullptr && m_pNext->m_pPrevious == this)
        m_pNext->m_pPrevious = nullptr;
    // Each call takes the measure out of the list.
    while (!m_measures.empty())
        m_measures.back()->ForgetKeySignature(*this);
}

void CKeySignatureChunk::SetKey(int count, int accidentalKind, bool showAtLineEnd)
{
    m_count = static_cast<BYTE>(std::clamp(count, 0, kMaxCount));
    m_accidentalKind = static_cast<BYTE>(accidentalKind);
    m_showAtLineEnd = showAtLineEnd ? 1 : 0;
    for (CMeasure* measure : m_measures)
        measure->UpdateMidiKey();
}

int CKeySignatureChunk::GetMidiKey() const
{
    if (m_accidentalKind == kSharps)
        return m_count;
    if (m_accidentalKind == kFlats)
        return -m_count;
    return 0;
}

void CKeySignatureChunk::AppendMeasure(CMeasure& measure)
{
    if (std::find(m_measures.begin(), m_measures.end(), &measure) == m_measures.end())
        m_measures.push_back(&measure);
}

void CKeySignatureChunk::AddMeasure(CMeasure& measure)
{
    measure.SetKeySignatureInForce(this);
    AddMeasureBySystem(m_measures, measure);
    measure.UpdateMidiKey();
}

bool CKeySignatureChunk::RemoveMeasure(CMeasure& measure)
{
    m_measures.erase(std::remove(m_measures.begin(), m_measures.end(), &measure), m_measures.end());
    measure.UpdateMidiKey();
    return m_measures.empty();
}

bool CKeySignatureChunk::IsFirstMeasure(const CMeasure& measure) const
{
    return !m_measures.empty() && m_measures.front() == &measure;
}

void CKeySignatureChunk::FillAlterations(AccidentalState& table) const
{
    const bool sharps = m_accidentalKind == kSharps;
    const int* order = sharps ? kKeySharpOrder : kKeyFlatOrder;
    for (int i = 0; i < m_count && i < kMaxCount; ++i) {
        for (int octave = 0; octave < kKeyOctaves; ++octave)
            table[static_cast<std::size_t>(octave * kKeySteps + order[i])] = static_cast<signed char>(sharps ? 1 : -1);
    }
}

int CKeySignatureChunk::GetNaturalCount() const
{
    if (m_pPrevious == nullptr)
        return 0;
    if (m_pPrevious->m_accidentalKind != m_accidentalKind)
        return m_pPrevious->m_count;
    return std::max(m_pPrevious->m_count - m_count, 0);
}

int CKeySignatureChunk::GetWidth(int unit, bool insideLine) const
{
    if (insideLine && IsSameKeyAs(*this, m_pPrevious))
        return 0;
    const int naturals = insideLine ? GetNaturalCount() : 0;
    return unit * (naturals + m_count) + unit / 2;
}

CKeySignatureChunk::SDrawing CKeySignatureChunk::GetDrawing(int clefKind, bool insideLine, UINT stateFlags) const
{
    SDrawing drawing;
    if (clefKind == CClefChunk::kPercussion || clefKind == CClefChunk::kTablature)
        return drawing;
    drawing.drawn = true;
    drawing.stateFlags = stateFlags | (IsHidden() ? kKeyHiddenState : 0);
    drawing.accidental = m_accidentalKind;
    drawing.count = m_count;
    drawing.steps = CClefChunk::GetKeySignatureSteps(clefKind, m_accidentalKind == kFlats);
    if (!insideLine || m_pPrevious == nullptr)
        return drawing;
    drawing.naturalCount = GetNaturalCount();
    if (drawing.naturalCount == 0)
        return drawing;
    const CClefChunk::KeySteps& previous =
        CClefChunk::GetKeySignatureSteps(clefKind, m_pPrevious->m_accidentalKind == kFlats);
    // Of a key of the same kind only the accidentals beyond this count go.
    const int from = m_pPrevious->m_accidentalKind == m_accidentalKind ? m_count : 0;
    for (int index = 0; index < drawing.naturalCount && from + index < kMaxCount; ++index)
        drawing.naturalSteps[static_cast<std::size_t>(index)] = previous[static_cast<std::size_t>(from + index)];
    return drawing;
}

CKeySignatureChunk* CKeySignatureChunk::Insert(COperationRecorder& recorder, DWORD id, CMeasure& measure)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpKeySignatureIns>(measure, id); },
        [&] { return InsertKeySignature(measure, id); });
    return measure.GetKeySignature();
}

void CKeySignatureChunk::Change(COperationRecorder& recorder, int count, int accidentalKind, bool showAtLineEnd)
{
    RecordOrApply(
        &recorder,
        [&] { return std::make_unique<COpKeySignatureChg>(*this, count, accidentalKind, showAtLineEnd); },
        [&] { return ChangeKeySignature(*this, count, accidentalKind, showAtLineEnd); });
}

void CKeySignatureChunk::SetHidden(COperationRecorder& recorder, bool hidden)
{
    recorder.Begin(kKeyVisibilityStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpHideKeySignature>(*this, hidden); },
        [&] { SetHiddenState(hidden); });
    recorder.End();
}

bool CKeySignatureChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kKeyChangeStep);
    bool deleted = false;
    if (recorder.HasUndoHistory()) {
        Change(recorder, m_count, m_accidentalKind, m_showAtLineEnd != 0);
        SetHidden(recorder, false);
        deleted = recorder.Perform(std::make_unique<COpKeySignatureDel>(*this));
    } else {
        deleted = DeleteKeySignature(*this);
    }
    recorder.End();
    return deleted;
}

void CKeySignatureChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map)
{
    CKeySignatureChunk* target = measure.GetKeySignature();
    if (target == nullptr || target->m_measures.empty() || !target->IsFirstMeasure(measure))
        target = Insert(recorder, recorder.NewId(), measure);
    if (target == nullptr || !target->IsFirstMeasure(measure))
        return;
    map.AddAssociation(GetId(), target);
    target->Change(recorder, m_count, m_accidentalKind, m_showAtLineEnd != 0);
}

bool CKeySignatureChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kKeyHitTest) != 0)
        return true;
    if ((toolFlags & kKeyInsertMode) != 0 && IsKeyCommand(command))
        return true;
    if ((toolFlags & kKeyDeleteMode) != 0 && (command == 0 || IsKeyCommand(command)))
        return true;
    if ((toolFlags & (kKeySelectMode | kKeyPropertiesMode)) != 0)
        return true;
    return (toolFlags & kKeyHideToggle) == kKeyHideToggle && command == 0;
}

UINT CKeySignatureChunk::GetCommandId() const
{
    if (m_count < 1 || m_count > kMaxCount)
        return kKeyNoAccidentalsCommand;
    return (m_accidentalKind == kFlats ? kKeyLastSharpCommand : kKeyNoAccidentalsCommand) + m_count;
}

void CKeySignatureChunk::RegisterBoxes(CChunkBoxPool& pool, int x, int unit, UINT layoutFlags,
                                       std::vector<int>& rowBoxes)
{
    const bool insideLine = (layoutFlags & kKeyLineStart) == 0;
    const int width = GetWidth(unit, insideLine);
    if (width <= 0)
        return;
    const int index = pool.Take();
    CChunkBox& box = pool.GetRecord(index);
    box.Set(this, x, kKeyBoxLow, x + width, kKeyBoxHigh, x);
    box.SetFlags(static_cast<int>(layoutFlags));
    rowBoxes.push_back(index);
}

void CKeySignatureChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const CMeasure* measure = nullptr;
    if (const CENFStaff* row = box->GetRow()) {
        int offset = 0;
        measure = row->FindMeasureAt(row->GetLeftX() + box->GetAnchor(), true, offset);
    }
    if (measure == nullptr || measure->GetKeySignature() != this)
        measure = m_measures.empty() ? nullptr : m_measures.front();
    const CClefChunk* clef = measure != nullptr ? measure->GetStartClef() : nullptr;
    const bool insideLine = (static_cast<UINT>(box->GetFlags()) & kKeyLineStart) == 0;
    const SDrawing drawing = GetDrawing(clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble, insideLine,
                                        stateFlags);
    if (!drawing.drawn)
        return;
    dc.BeginDraw(drawing.stateFlags, -1, 0);
    dc.DrawKeySignature(box->GetAnchor(), drawing.accidental, drawing.naturalCount, drawing.naturalSteps.data(),
                        drawing.count, drawing.steps.data());
    dc.EndDraw(1);
}

void CKeySignatureChunk::SortChildren()
{
    SortMeasuresBySystem(m_measures);
}

void CKeySignatureChunk::DropLinks()
{
    CChunk::DropLinks();
    m_measures.clear();
    m_pPrevious = nullptr;
    m_pNext = nullptr;
}

void CKeySignatureChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_accidentalKind = ReadEnfU8(reader);
    m_count = ReadEnfU8(reader);
    m_showAtLineEnd = ReadEnfU8(reader) != 0 ? 1 : 0;
    SetHiddenState(ReadEnfU8(reader) != 0);
    if (m_count > kMaxCount) {
        qCWarning(lcScore) << "key signature" << GetId() << "has" << m_count << "accidentals; read as" << kMaxCount;
        m_count = kMaxCount;
    }
}

void CKeySignatureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    WriteEnfU8(writer, m_accidentalKind);
    WriteEnfU8(writer, m_count);
    WriteEnfU8(writer, m_showAtLineEnd);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
}

} // namespace ov
