/*
 * Carries one moment of play to the views, with the part positions copied so that later moves of
 * the transport do not alter the hint.
 */
#include "MIDI/Playback/PlayTimeHint.h"

#include "MIDI/Model/MidiPart.h"

#include <utility>

namespace ov {

IMPLEMENT_DYNAMIC(CPlayTimeHint, CObject)

CPlayTimeHint::CPlayTimeHint(CMidi* model, std::vector<int> partPositions, int playPosition, bool playing,
                             bool scrub, bool forward)
    : m_pModel(model), m_partPositions(std::move(partPositions)), m_playPosition(playPosition),
      m_bPlaying(playing), m_bScrub(scrub), m_bForward(forward)
{
}

// Looks the part up by its index; -1 means no known position, which differs from the stored -2.
int CPlayTimeHint::GetPartPosition(const CMidiPart* part) const
{
    if (part == nullptr || part->GetIndex() < 0 || part->GetIndex() >= static_cast<int>(m_partPositions.size()))
        return -1;
    return m_partPositions[static_cast<std::size_t>(part->GetIndex())];
}

} // namespace ov
