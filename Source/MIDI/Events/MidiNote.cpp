// CMidiNote: construction, values, messages, file bytes and names.

#include "MIDI/Events/MidiNote.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Chunks/Chunk.h"
#include "Score/MidiPitchName.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kLastData = 127;

int ClampData(int value)
{
    return std::clamp(value, 0, kLastData);
}

} // namespace

// One velocity fills all four velocity fields. The last three copy m_velocity, so it must stay
// declared before them in the class; a velocity of 140 gives 127 in each.
CMidiNote::CMidiNote(LONG id, int pitch, int velocity, LONG time, LONG duration)
    : CMidiDurationEvent(id, kNoteOn, kNoteOff), m_pitch(ClampData(pitch)), m_velocity(ClampData(velocity)),
      m_secondVelocity(m_velocity), m_releaseVelocity(m_velocity), m_secondReleaseVelocity(m_velocity)
{
    // Times come before durations because the end lies at time + duration: a note at 480 lasting
    // 240 ends at 720. Played and notated values start out equal.
    SetTimes(time, time);
    SetDurations(duration, duration);
}

CMidiNote::CMidiNote(LONG id, int status) : CMidiDurationEvent(id, status, kNoteOff) {}

// Takes the other note's values under a new id, but not its instrument, unlike Clone and CopyFrom;
// the caller has to set one.
CMidiNote::CMidiNote(LONG id, const CMidiNote& other)
    : CMidiDurationEvent(id, other.GetStatus(), other.GetEndStatus()), m_pitch(other.m_pitch),
      m_velocity(other.m_velocity), m_secondVelocity(other.m_secondVelocity),
      m_releaseVelocity(other.m_releaseVelocity), m_secondReleaseVelocity(other.m_secondReleaseVelocity),
      m_voice(other.m_voice)
{
    SetTimes(other.GetTime(), other.GetSecondTime());
    SetDuration(other.GetDuration());
}

CMidiTrackEvent* CMidiNote::Clone() const
{
    auto* copy = new CMidiNote(GetId(), kNoteOn);
    copy->m_pitch = m_pitch;
    copy->m_velocity = ClampData(m_velocity);
    copy->m_secondVelocity = ClampData(m_secondVelocity);
    copy->m_releaseVelocity = ClampData(m_releaseVelocity);
    copy->m_secondReleaseVelocity = ClampData(m_secondReleaseVelocity);
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->SetDuration(GetDuration());
    copy->m_voice = m_voice;
    // This counts a use of the instrument for the copy itself. Tie and piece links are not carried
    // over.
    copy->SetInstrument(GetInstrument());
    return copy;
}

void CMidiNote::CopyFrom(const CMidiNote& other)
{
    m_pitch = other.m_pitch;
    m_velocity = ClampData(other.m_velocity);
    m_secondVelocity = ClampData(other.m_secondVelocity);
    m_releaseVelocity = ClampData(other.m_releaseVelocity);
    m_secondReleaseVelocity = ClampData(other.m_secondReleaseVelocity);
    SetTimes(other.GetTime(), other.GetSecondTime());
    SetDuration(other.GetDuration());
    m_voice = other.m_voice;
    SetInstrument(other.GetInstrument());
    // The piece links are cleared, not copied, since the other note's neighbours do not point to
    // this note. The id also stays this note's own.
    SetPrevPiece(nullptr);
    SetNextPiece(nullptr);
}

template <typename Store>
void CMidiNote::ForTieChain(bool chain, Store store)
{
    // Without chain only this note is stored to. With it the walk starts at the first tie piece,
    // wherever in the chain this note stands, and follows m_pNextTie. kMaxChainLength bounds the
    // walk, so links that form a ring cannot hang it.
    if (!chain) {
        store(*this);
        return;
    }
    CMidiNote* piece = GetFirstTiePiece();
    for (int step = 0; piece != nullptr && step < kMaxChainLength; ++step, piece = piece->m_pNextTie)
        store(*piece);
}

void CMidiNote::StorePitch(int pitch)
{
    // Pitch has no chain option, so a caller changing a tied note must store it in each piece.
    m_pitch = ClampData(pitch);
}

void CMidiNote::StoreVelocity(int velocity, bool chain)
{
    ForTieChain(chain, [value = ClampData(velocity)](CMidiNote& note) { note.m_velocity = value; });
}

void CMidiNote::StoreVelocities(int velocity, int secondVelocity, bool chain)
{
    // Both values are clamped once in the captures and stored in a single walk, so every piece
    // visited gets the same pair.
    ForTieChain(chain, [first = ClampData(velocity), second = ClampData(secondVelocity)](CMidiNote& note) {
        note.m_velocity = first;
        note.m_secondVelocity = second;
    });
}

void CMidiNote::StoreSecondVelocity(int velocity, bool chain)
{
    ForTieChain(chain, [value = ClampData(velocity)](CMidiNote& note) { note.m_secondVelocity = value; });
}

void CMidiNote::StoreReleaseVelocity(int velocity, bool chain)
{
    ForTieChain(chain, [value = ClampData(velocity)](CMidiNote& note) { note.m_releaseVelocity = value; });
}

void CMidiNote::StoreReleaseVelocities(int velocity, int secondVelocity, bool chain)
{
    ForTieChain(chain, [first = ClampData(velocity), second = ClampData(secondVelocity)](CMidiNote& note) {
        note.m_releaseVelocity = first;
        note.m_secondReleaseVelocity = second;
    });
}

int CMidiNote::GetVoice() const
{
    if (const auto* chunk = dynamic_cast<const CChunk*>(GetScoreObject()))
        return chunk->GetVoice();
    return m_voice;
}

void CMidiNote::LinkToChunk(CScoreSyncObject* scoreNote)
{
    LinkScoreObject(scoreNote);
    // The voice is kept in m_voice so that GetVoice still has an answer once the chunk is
    // unlinked. A null scoreNote fails the cast and leaves the last voice in place.
    if (const auto* chunk = dynamic_cast<const CChunk*>(scoreNote))
        m_voice = chunk->GetVoice();
}

DWORD CMidiNote::GetStatus(int index) const
{
    const DWORD word = CMidiDurationEvent::GetStatus(index);
    // An index above 0 asks for the note-on, 0 or below for the note-off. A status that is already
    // a note-off is returned as it is, or the subtraction below would spoil it.
    if (index > 0 || (word & 0xF0) != kNoteOn)
        return word;
    // Only the status nibble changes; channel and device stay: 0x93 - (0x90 - 0x80) = 0x83.
    return word - (kNoteOn - kNoteOff);
}

DWORD CMidiNote::GetMessage(int index) const
{
    // The index picks the velocity by the same rule as GetStatus, so the two must change together.
    // Pitch 60 with velocity 100 on device 0, channel 0 gives 0x643C90 for index 1; with release
    // velocity 64, index 0 gives 0x403C80.
    const int velocity = index > 0 ? m_velocity : m_releaseVelocity;
    return GetStatus(index) | (static_cast<DWORD>(m_pitch % 128) << 8) | (static_cast<DWORD>(velocity % 128) << 16);
}

bool CMidiNote::WriteToFile(CMidiByteBuffer& buffer, int which) const
{
    const CMidiInstrument* instrument = GetInstrument();
    const int transposition = instrument != nullptr ? instrument->GetTransposition() : 0;
    // Only the note-on is written here; the end message comes from WriteMessage.
    const BYTE bytes[3] = { static_cast<BYTE>(GetStatus(1) & 0xFF), static_cast<BYTE>(ClampData(m_pitch + transposition)),
                            static_cast<BYTE>(GetVelocity(which)) };
    return buffer.Write(3, bytes);
}

bool CMidiNote::WriteMessage(CMidiByteBuffer& buffer, int which) const
{
    const CMidiInstrument* instrument = GetInstrument();
    const int transposition = instrument != nullptr ? instrument->GetTransposition() : 0;
    const int release = which == 1 ? m_secondReleaseVelocity : m_releaseVelocity;
    // Index -1 turns the status into a note-off. The pitch is transposed and clamped exactly as in
    // WriteToFile, since an end with another pitch would leave the note sounding: 120 + 12 becomes
    // 127 in both.
    const BYTE bytes[3] = { static_cast<BYTE>(GetStatus(-1) & 0xFF), static_cast<BYTE>(ClampData(m_pitch + transposition)),
                            static_cast<BYTE>(release) };
    return buffer.Write(3, bytes);
}

bool CMidiNote::ReadBody(CMidiByteBuffer& buffer)
{
    BYTE bytes[2] = {};
    if (!buffer.Read(2, bytes))
        return false;
    // Data bytes above 127 are lowered to 127, so a stray 200 becomes 127.
    m_pitch = std::min<int>(bytes[0], kLastData);
    const int velocity = std::min<int>(bytes[1], kLastData);
    // By MIDI convention a note-on with velocity 0 ends a note. The status becomes kNoteOff, by
    // which the caller can tell it from a real note.
    if (velocity == 0) {
        SetStatus(kNoteOff);
        m_velocity = kNoteOffVelocity;
        m_secondVelocity = kNoteOffVelocity;
        return true;
    }
    m_velocity = velocity;
    m_secondVelocity = velocity;
    return true;
}

bool CMidiNote::CanEdit(bool check) const
{
    const CMidiMeasure* measure = GetMeasure();
    // The one case ruled out is a note of zero duration placed exactly at the end of its measure,
    // such as time 1920 in a measure 1920 long. With check set, generated notes are refused too.
    const bool editable = GetDuration() != 0 || measure == nullptr || GetTime() != measure->GetLength();
    return editable && (!check || !IsGenerated());
}

void CMidiNote::SplitPitch(int pitch, int& octave, int& letter, bool& sharp)
{
    SplitMidiPitch(pitch, octave, letter, sharp);
}

CString CMidiNote::GetPitchName(int pitch)
{
    // CMidiKeyPressure names its key through this method as well, so a change shows in the pitch
    // column of both kinds.
    return GetMidiPitchName(pitch);
}

CString CMidiNote::GetPitchClassName(int pitch)
{
    return GetMidiPitchClassName(pitch);
}

} // namespace ov
