/*
 * Keeps an ottava line, the stems it covers and its per-measure pieces in step, and draws those
 * pieces. Line and stems refer to each other: RebuildMembers asks the stems to add or remove the
 * line, and they report back through AddCoveredStem and ForgetStem. RebuildChunks makes the pieces
 * first, then registers the stems, then runs the layout, which has nothing to place until pieces
 * exist. A piece reads kind and height from the line: GetDrawing works out the positions and Draw
 * hands them to the context.
 */
#include "Score/Spans/All8ChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Spans/LongChunkEnd.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kOttavaStep = 256;
constexpr int kOttavaHookLimit = 0x8800000;
constexpr DWORD kOttavaSelectedFlag = 2;
constexpr DWORD kOttavaDeleteMode = 0x40;
constexpr DWORD kOttavaOtherModes = 0x100 | 0x400 | 0x100000;
constexpr DWORD kOttavaHideToggle = 0x10010;

} // namespace

// The base pitch is taken from the parameter because m_basePitch is declared before m_kind, which
// is still unset at that point.
CAll8ChunkData::CAll8ChunkData(DWORD id, int kind)
    : CLongChunkData(MakeKind("al8-"), id), m_basePitch(DefaultBasePitch(kind)), m_kind(kind)
{
}

CAll8ChunkData::~CAll8ChunkData()
{
    // The loop needs a copy: RemoveOttava makes the stem call ForgetStem, which erases from
    // m_stems and would invalidate the iterators.
    const std::vector<CStemChunk*> stems = m_stems;
    for (CStemChunk* stem : stems)
        stem->RemoveOttava(*this);
}

int CAll8ChunkData::DefaultBasePitch(int kind)
{
    return kind == kOttavaBassa ? kBelowBasePitch : kDefaultBasePitch;
}

void CAll8ChunkData::AddCoveredStem(CStemChunk& stem)
{
    m_stems.push_back(&stem);
}

void CAll8ChunkData::ForgetStem(const CStemChunk& stem)
{
    m_stems.erase(std::remove(m_stems.begin(), m_stems.end(), &stem), m_stems.end());
}

void CAll8ChunkData::RebuildMembers()
{
    // Every old stem lets go first, so one that has left the marker range or the voice does not
    // keep the octave shift.
    const std::vector<CStemChunk*> stems = m_stems;
    for (CStemChunk* stem : stems)
        stem->RemoveOttava(*this);
    for (const CVerticalEventChunk* event : GetEventsBetweenMarkers()) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            if (m_voice != -1 && slot != m_voice)
                continue;
            if (auto* stem = AsStem(event->GetVoiceChunk(slot)))
                stem->AddOttava(*this);
        }
    }
}

void CAll8ChunkData::RebuildChunks()
{
    RebuildMarkerPieces([this](DWORD id) { return new CAll8Chunk(id, this); });
    RebuildMembers();
    UpdateGeometry();
}

void CAll8ChunkData::UpdateGeometry()
{
    // On this early return the total length keeps its last value.
    if (GetPieces().empty() || GetStartMarker() == nullptr || GetEndMarker() == nullptr)
        return;
    const int total = LayPiecesEndToEnd(GetStartMarker()->GetX(), GetEndMarker()->GetX());
    m_totalLength = total < 1 ? 1 : total;
}

bool CAll8ChunkData::IsComplete() const
{
    return true;
}

void CAll8ChunkData::SetVoiceDirect(int voice)
{
    // Must be stored before the rebuild, which filters the slots by m_voice.
    m_voice = voice;
    RebuildMembers();
}

int CAll8ChunkData::GetEndHandleOffset(int lineSpacing) const
{
    // Integer division rounds down: a spacing of 100 gives 112.
    return lineSpacing * 9 / 8;
}

void CAll8ChunkData::UpdateAssociations()
{
    RebuildMembers();
}

void CAll8ChunkData::MarkChunks(bool mark)
{
    for (CStemChunk* stem : m_stems) {
        if (mark)
            stem->Mark();
        else
            stem->Unmark();
    }
}

void CAll8ChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    m_kind = ReadEnfU16(reader);
    // The signed cast brings back -1, which is written as byte 255; read as 255 it would match no
    // voice slot.
    m_voice = static_cast<signed char>(ReadEnfU8(reader));
    m_basePitch = ReadEnfI32(reader);
}

void CAll8ChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    WriteEnfU16(writer, m_kind);
    WriteEnfU8(writer, static_cast<BYTE>(m_voice));
    WriteEnfI32(writer, m_basePitch);
}

void CAll8ChunkData::DropLinks()
{
    CLongChunkData::DropLinks();
    // Forgets the stems without calling them, so the destructor has none left to visit.
    m_stems.clear();
}

// --- CAll8Chunk ---

CAll8Chunk::CAll8Chunk(DWORD id, CAll8ChunkData* ottava) : CDynamicCommonChunk(MakeKind("al8~"), id, ottava) {}

CAll8ChunkData* CAll8Chunk::GetOttava() const
{
    return static_cast<CAll8ChunkData*>(GetSpanData());
}

CAll8Chunk::SDrawing CAll8Chunk::GetDrawing(int left, int right, int lineSpacing, int fontSize) const
{
    SDrawing drawing;
    const CAll8ChunkData* ottava = GetOttava();
    if (ottava == nullptr)
        return drawing;
    const SExtent extent = GetExtent(left, right, lineSpacing);
    drawing.word = IsFirstPiece();
    drawing.alta = ottava->IsAlta();
    drawing.wordX = extent.spanStart;
    drawing.y = ottava->GetBasePitch();
    // The dashes leave three and a half font sizes for the word: size 20 starts them 70 to the
    // right.
    drawing.lineStart = extent.spanStart + fontSize * 7 / 2;
    drawing.lineEnd = extent.spanEnd;
    drawing.clipStart = extent.clipStart;
    drawing.clipEnd = extent.clipEnd;
    // The limit equals the base pitch of kind 6, so that line hooks up, while the default
    // 0x8801000 hooks down.
    drawing.hookUp = drawing.y <= kOttavaHookLimit;
    return drawing;
}

void CAll8Chunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || GetOttava() == nullptr)
        return;
    if (IsSelected())
        stateFlags |= kOttavaSelectedFlag;
    // The font size only affects lineStart, which is not passed on below, so 0 is enough.
    const SDrawing drawing = GetDrawing(box->GetRect().left, box->GetRect().right, box->GetLineSpacing(), 0);
    dc.BeginDraw(stateFlags, GetVoice(), 0);
    // The context draws the word, the dashes and the hook.
    dc.DrawOctavaSpan(drawing.word, drawing.wordX, drawing.clipStart, drawing.clipEnd, drawing.lineEnd,
                      drawing.alta, drawing.y);
    dc.EndDraw(1);
}

bool CAll8Chunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & 1) != 0)
        return true;
    if ((toolFlags & kOttavaDeleteMode) != 0 && (command == kAltaCommand || command == kBassaCommand))
        return true;
    if ((toolFlags & kOttavaOtherModes) != 0)
        return true;
    // Both bits must be set: 0x10 alone does not match.
    return (toolFlags & kOttavaHideToggle) == kOttavaHideToggle && command == 0;
}

UINT CAll8Chunk::GetCommandId() const
{
    const CAll8ChunkData* ottava = GetOttava();
    return ottava != nullptr && ottava->IsAlta() ? kAltaCommand : kBassaCommand;
}

int CAll8Chunk::GetBoxAbove() const
{
    return kOttavaStep;
}

} // namespace ov
