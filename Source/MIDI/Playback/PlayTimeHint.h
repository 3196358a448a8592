#pragma once

// CPlayTimeHint: the hint object (hint 2) of a moved play position, sent
// to the MIDI views while a model plays and to every view when it stops.
// It copies the transport's positions of the parts (model ticks, -2 for a
// part that has ended). Lives on the sender's stack for the call. GUI
// thread.

#include "Mac/MacMFC/Object.h"

#include <vector>

namespace ov {

class CMidi;
class CMidiPart;

class CPlayTimeHint : public CObject {
    DECLARE_DYNAMIC(CPlayTimeHint)

public:
    static constexpr int kHintCode = 2;

    CPlayTimeHint(CMidi* model, std::vector<int> partPositions, int playPosition, bool playing, bool scrub,
                  bool forward);

    int GetHintCode() const { return kHintCode; }
    CMidi* GetModel() const { return m_pModel; }
    // The part's position, -1 without a part (or for a part the transport
    // did not know).
    int GetPartPosition(const CMidiPart* part) const;
    const std::vector<int>& GetPartPositions() const { return m_partPositions; }
    int GetPlayPosition() const { return m_playPosition; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsScrub() const { return m_bScrub; }
    bool IsForward() const { return m_bForward; }

private:
    CMidi* m_pModel;
    std::vector<int> m_partPositions;
    int m_playPosition;
    bool m_bPlaying;
    bool m_bScrub;
    bool m_bForward;
};

} // namespace ov
