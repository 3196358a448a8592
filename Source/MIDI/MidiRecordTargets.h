#pragma once

// CMidiRecordTargets: the MIDI views a document has armed for recording
// into their tracks: the record target, a second target with the count the
// recorder takes with it, and whether recording makes a new track. The
// slots refer to views the document does not own: a view that goes away
// leaves them (Forget). GUI thread only.
//
// IMidiRecordTarget: a view that may be armed, recording into the one
// track it shows (the MIDI views' CMidiPerTrackView).

#include <vector>

namespace ov {

class CMidiTrack;

class IMidiRecordTarget {
public:
    virtual CMidiTrack* GetTrack() const = 0;

protected:
    ~IMidiRecordTarget() = default;
};

class CMidiRecordTargets {
public:
    IMidiRecordTarget* GetTarget() const { return m_pTarget; }
    IMidiRecordTarget* GetSecondTarget() const { return m_pSecond; }
    int GetRecordCount() const { return m_nCount; }
    bool IsArmed() const { return m_pTarget != nullptr; }
    bool IsNewTrackRecording() const { return m_bNewTrack; }

    void SetTarget(IMidiRecordTarget* view) { m_pTarget = view; }
    void SetSecondTarget(IMidiRecordTarget* view, int count)
    {
        m_pSecond = view;
        m_nCount = count;
    }
    void SetNewTrackRecording(bool on) { m_bNewTrack = on; }
    // Both targets cleared, new-track recording off.
    void Disarm()
    {
        m_pTarget = nullptr;
        m_pSecond = nullptr;
        m_bNewTrack = false;
    }
    // Every slot that names the view is cleared.
    void Forget(const IMidiRecordTarget* view)
    {
        if (m_pTarget == view)
            m_pTarget = nullptr;
        if (m_pSecond == view)
            m_pSecond = nullptr;
    }
    // The armed views' tracks: the target's, then the second target's.
    std::vector<CMidiTrack*> GetTracks() const
    {
        std::vector<CMidiTrack*> tracks;
        for (const IMidiRecordTarget* view : { m_pTarget, m_pSecond }) {
            if (view != nullptr && view->GetTrack() != nullptr)
                tracks.push_back(view->GetTrack());
        }
        return tracks;
    }

private:
    IMidiRecordTarget* m_pTarget = nullptr;
    IMidiRecordTarget* m_pSecond = nullptr;
    int m_nCount = 0;
    bool m_bNewTrack = false;
};

} // namespace ov
