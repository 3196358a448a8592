// CMidiNote: values and the tie chain.

#include "MIDI/MidiNote.h"

#include <algorithm>

namespace ov {

namespace {

// Out-of-range data is pulled to the nearest limit: 200 becomes 127, -5 becomes 0.
int ClampData(int value)
{
    return std::clamp(value, 0, 127);
}

} // namespace

CMidiNote::CMidiNote(LONG id, int pitch, int velocity, LONG time, LONG duration)
    : CMidiEvent(id, kNoteOn), m_pitch(ClampData(pitch)), m_velocity(ClampData(velocity)), m_duration(duration),
      m_secondDuration(duration)
{
    SetTimes(time, time);
}

CMidiNote::CMidiNote(LONG id, const CMidiNote& other)
    : CMidiEvent(id, kNoteOn), m_pitch(other.m_pitch), m_velocity(other.m_velocity), m_duration(other.m_duration),
      m_secondDuration(0)
{
    SetTimes(other.GetTime(), other.GetSecondTime());
}

// The neighbours are unlinked but not joined: destroying B in A-B-C leaves A and C as separate
// chains.
CMidiNote::~CMidiNote()
{
    if (m_pPrevTie != nullptr)
        m_pPrevTie->m_pNextTie = nullptr;
    if (m_pNextTie != nullptr)
        m_pNextTie->m_pPrevTie = nullptr;
}

void CMidiNote::SetDurations(LONG duration, LONG secondDuration)
{
    m_duration = duration;
    m_secondDuration = secondDuration;
}

void CMidiNote::SetNextTie(CMidiNote* next)
{
    if (next == m_pNextTie)
        return;
    if (m_pNextTie != nullptr)
        m_pNextTie->m_pPrevTie = nullptr;
    // A note has at most one partner on each side. With chains A-B and D-C, linking A to C leaves
    // B without a predecessor and D without a successor.
    if (next != nullptr && next->m_pPrevTie != nullptr)
        next->m_pPrevTie->m_pNextTie = nullptr;
    m_pNextTie = next;
    if (next != nullptr)
        next->m_pPrevTie = this;
}

CMidiNote* CMidiNote::GetFirstTiePiece() const
{
    const CMidiNote* piece = this;
    // The walk ends only because chains are never closed into a ring; callers of SetNextTie must
    // keep it so.
    while (piece->m_pPrevTie != nullptr)
        piece = piece->m_pPrevTie;
    return const_cast<CMidiNote*>(piece);
}

CMidiNote* CMidiNote::GetLastTiePiece() const
{
    const CMidiNote* piece = this;
    while (piece->m_pNextTie != nullptr)
        piece = piece->m_pNextTie;
    return const_cast<CMidiNote*>(piece);
}

LONG CMidiNote::GetTiedDuration(int which) const
{
    // Any piece gives the same total, as the sum starts at the first: 480, 480 and 240 make 1200.
    // The wide sum is limited before it is narrowed to LONG.
    long long total = 0;
    for (const CMidiNote* piece = GetFirstTiePiece(); piece != nullptr; piece = piece->m_pNextTie)
        total += which == 1 ? piece->m_secondDuration : piece->m_duration;
    return static_cast<LONG>(std::clamp<long long>(total, 0, 0x7FFFFFFF));
}

} // namespace ov
