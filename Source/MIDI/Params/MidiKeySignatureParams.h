#pragma once

// The two value columns of a key-signature event: the key (CMidiKeySignature-
// Param, -7..7, flats negative) and the mode (CMidiTonalityParam, 0 major,
// 1 minor), each edited in a list. GUI thread.

#include "MIDI/Params/MidiNumericBoundParam.h"

namespace ov {

class CMidiKeySignatureParam : public CMidiNumericBoundParam {
public:
    // Starts with the event's key (0 for another event).
    CMidiKeySignatureParam(CMidiTrackEvent* event, int column, const CString& title);

    // "2 b" for two flats, "C" for none, "3 #" for three sharps.
    CString GetText() const override;
    // The event's key; another event keeps the saved value.
    void Refresh() override;
    // The fifteen keys from seven flats to seven sharps.
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;

    static CString KeyText(int key);
};

class CMidiTonalityParam : public CMidiNumericBoundParam {
public:
    // Starts with the event's mode (0 for another event).
    CMidiTonalityParam(CMidiTrackEvent* event, int column, const CString& title);

    // "major" for 0, "minor" otherwise.
    CString GetText() const override;
    void Refresh() override;
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
    static CString ModeText(int mode);
};

} // namespace ov
