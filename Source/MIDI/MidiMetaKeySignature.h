#pragma once

// CMidiMetaKeySignature: a key-signature meta event (type 89): the signed
// number of sharps (negative: flats) and the mode (0 major, 1 minor). A
// system keeps one per track only where the key changes. GUI thread.

#include "MIDI/MidiTrackEvent.h"

namespace ov {

class CMidiMetaKeySignature : public CMidiTrackEvent {
public:
    explicit CMidiMetaKeySignature(LONG id) : CMidiTrackEvent(id, kMeta) {}

    int GetSubType() const override { return kMetaKeySignature; }
    int GetKey() const { return m_key; }
    int GetMode() const { return m_mode; }
    void SetKey(int key) { m_key = key; }
    void SetMode(int mode) { m_mode = mode; }
    bool Is(int key, int mode) const { return m_key == key && m_mode == mode; }

private:
    int m_key = 0;
    int m_mode = 0;
};

} // namespace ov
