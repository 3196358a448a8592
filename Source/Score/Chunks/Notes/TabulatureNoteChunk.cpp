// CTabulatureNoteChunk: string, fret and pitch, the parameters and the
// record.

#include "Score/Chunks/Notes/TabulatureNoteChunk.h"

#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/OpNoteParam.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreLogging.h"

#include <QLoggingCategory>

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// From this file version the record holds velocity and MIDI pitch.
constexpr WORD kTabNoteVelocityVersion = 579;
constexpr int kTabNoteOwnStaff = 0x80000;
constexpr int kTabNoteDefaultBottom = 0x8000;
constexpr int kTabNoteDefaultLines = 5;
constexpr int kTabNoteMaxVelocity = 127;

} // namespace

CTabulatureNoteChunk::CTabulatureNoteChunk(DWORD id) : CNoteBaseChunk(MakeKind("tnot"), id) {}

// None when the owner is missing or is another kind of chunk, so callers test the result before
// using it.
CTabulatureStemChunk* CTabulatureNoteChunk::GetTabStem() const
{
    return dynamic_cast<CTabulatureStemChunk*>(GetOwner());
}

int CTabulatureNoteChunk::GetStringPosition(const CMeasure* measure, int string)
{
    const int bottom = measure != nullptr ? measure->GetParam(CMeasure::kBottomLine) & 0xFFFF : kTabNoteDefaultBottom;
    // String lines lie two steps apart: with the bottom line at 0x8000, string 3 gives step 0x8006
    // and code 0x88006. The mask keeps the sum out of the selector bits.
    return kTabNoteOwnStaff | ((bottom + 2 * string) & 0xFFFF);
}

int CTabulatureNoteChunk::GetStringPosition() const
{
    return GetStringPosition(GetMeasure(), m_string);
}

int CTabulatureNoteChunk::GetLineCount() const
{
    const CMeasure* measure = GetMeasure();
    return measure != nullptr ? measure->GetParam(CMeasure::kLineCount) : kTabNoteDefaultLines;
}

int CTabulatureNoteChunk::GetParam(int kind) const
{
    switch (kind) {
    case kParamVelocity:
        return GetVelocity();
    case kParamFret:
        return m_fret;
    case kParamString:
        return m_string;
    default:
        return 0;
    }
}

// A known number falls through to RefreshMidiNote after its value is clamped, so a fret of 120 is
// stored as 99 before the pitch is refreshed; an unknown number returns before that.
void CTabulatureNoteChunk::SetParamRaw(int kind, int value)
{
    switch (kind) {
    case kParamVelocity:
        SetVelocityRaw(std::clamp(value, 0, kTabNoteMaxVelocity));
        RefreshMidiVelocity();
        break;
    case kParamFret:
        m_fret = std::clamp(value, 0, kMaxFret);
        break;
    case kParamString:
        m_string = std::max(value, 0);
        break;
    default:
        return;
    }
    RefreshMidiNote();
}

void CTabulatureNoteChunk::SetParam(COperationRecorder& recorder, int kind, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpNoteParam>(*this, kind, value); },
        [&] { SetParamRaw(kind, value); });
}

int CTabulatureNoteChunk::GetMidiPitch() const
{
    const CMeasure* measure = GetMeasure();
    return measure != nullptr ? measure->GetTabPitch(m_string, m_fret) : GetCachedMidiPitch();
}

int CTabulatureNoteChunk::GetSoundingPitch() const
{
    return GetMidiPitch();
}

// Without a measure the open pitch is worked back from the cached one: cached 52 at fret 7 gives
// open 45, so pitch 50 needs fret 5. That holds for the note's own string; SetPitch and MoveTo
// return early when there is no measure.
int CTabulatureNoteChunk::GetFretFor(int string, int pitch) const
{
    const CMeasure* measure = GetMeasure();
    const int open = measure != nullptr ? measure->GetTabPitch(string, 0) : GetCachedMidiPitch() - m_fret;
    return pitch - open;
}

DWORD CTabulatureNoteChunk::GetStoredStemId() const
{
    return m_pendingIds.empty() || m_pendingIds[0].empty() ? 0 : m_pendingIds[0][0];
}

void CTabulatureNoteChunk::PrepareRead()
{
    CNoteBaseChunk::PrepareRead();
    // ReadBody stores the stem id straight into this slot, so it must exist before the body is
    // read.
    m_pendingIds[0].assign(1, 0);
}

void CTabulatureNoteChunk::ReadBody(CENFReader& reader)
{
    CNoteBaseChunk::ReadBody(reader);
    m_pendingIds[0][0] = ReadEnfU32(reader);
    m_string = ReadEnfU8(reader);
    m_fret = ReadEnfU8(reader);
    // Older records end after the fret; velocity and cached pitch then keep the values they had.
    if (reader.GetVersion() >= kTabNoteVelocityVersion) {
        SetVelocityRaw(ReadEnfU8(reader));
        // The byte is signed: 0xFF reads as -1, and WriteBody casts it back to the same byte.
        SetCachedMidiPitch(static_cast<signed char>(ReadEnfU8(reader)));
    }
    // Checked once all fields are read. The values stay in the note; the reader is what carries
    // the failure.
    if (m_fret > kMaxFret || m_string >= CMeasure::kMaxLineCount) {
        qCWarning(lcScore) << "tablature note" << GetId() << "on string" << m_string << "at fret" << m_fret;
        reader.SetCorrupt();
    }
}

void CTabulatureNoteChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CNoteBaseChunk::WriteBody(writer, includedOnly);
    // The cache may lag behind string and fret, so it is recomputed before its byte is written
    // below. Without a measure this stores the cached value again.
    SetCachedMidiPitch(GetMidiPitch());
    const CChunk* stem = GetStemChunk();
    // A linked stem's current id wins; the id as read serves only while no stem is linked.
    WriteEnfU32(writer, stem != nullptr ? stem->GetId() : GetStoredStemId());
    WriteEnfU8(writer, m_string);
    WriteEnfU8(writer, m_fret);
    WriteEnfU8(writer, GetVelocity());
    WriteEnfU8(writer, static_cast<BYTE>(GetCachedMidiPitch()));
}

} // namespace ov
