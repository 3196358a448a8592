#pragma once

// The objects the MIDI model passes with its hints to the document's MIDI
// views (IMidiDocument::UpdateMidiViews): a part inserted (9) or removed (7
// before, 8 after), a track inserted (6) or removed (4 before, 5 after). A
// removal hint also carries the object's id, which outlives the object. The
// hints live on the caller's stack for the call. GUI thread.

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidiPart;
class CMidiTrack;

class CMidiPartInsertHint : public CObject {
public:
    explicit CMidiPartInsertHint(CMidiPart& part) : m_part(part) {}
    CMidiPart& GetPart() const { return m_part; }

private:
    CMidiPart& m_part;
};

class CMidiPartRemoveHint : public CObject {
public:
    CMidiPartRemoveHint(CMidiPart& part, LONG id) : m_part(part), m_id(id) {}
    CMidiPart& GetPart() const { return m_part; }
    LONG GetId() const { return m_id; }

private:
    CMidiPart& m_part;
    LONG m_id;
};

class CMidiTrackInsertHint : public CObject {
public:
    explicit CMidiTrackInsertHint(CMidiTrack& track) : m_track(track) {}
    CMidiTrack& GetTrack() const { return m_track; }

private:
    CMidiTrack& m_track;
};

class CMidiTrackRemoveHint : public CObject {
public:
    CMidiTrackRemoveHint(CMidiTrack& track, LONG id) : m_track(track), m_id(id) {}
    CMidiTrack& GetTrack() const { return m_track; }
    LONG GetId() const { return m_id; }

private:
    CMidiTrack& m_track;
    LONG m_id;
};

} // namespace ov
