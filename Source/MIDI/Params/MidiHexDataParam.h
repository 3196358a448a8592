#pragma once

// CMidiHexDataParam: the data column of raw meta and system-exclusive
// events: bytes typed as pairs of upper-case hexadecimal digits separated
// by blanks ("F0 07 7F"). A lower-case digit, any other character or a
// token of more than two digits refuses the whole text. A linked
// system-exclusive event refuses bytes its score chunk could not play
// (CMidiSysExEvent::AcceptsBytes), so such a text is refused too.
// GUI thread.

#include "MIDI/Params/MidiParam.h"

#include <vector>

namespace ov {

class CMidiHexDataParam : public CMidiParam {
public:
    // Bytes and saved bytes are a copy of the count bytes.
    CMidiHexDataParam(int count, const BYTE* bytes, CMidiTrackEvent* event, int column, const CString& title);

    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    const std::vector<BYTE>& GetSavedBytes() const { return m_savedBytes; }

    CString GetValidChars() const override;
    // Each byte as two digits and a blank; no bytes: empty.
    CString GetText() const override;
    bool IsValid(const CString& text) const override;
    bool SetFromText(const CString& text) override;
    bool IsChanged() const override { return m_bytes != m_savedBytes; }
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
    // An edit box's text; false for any other control.
    bool ReadFromControl(CWnd& control) override;
    // The event's text of the column; the bytes become the saved bytes.
    void Refresh() override;

private:
    // The bytes of a valid text; false for an invalid one.
    static bool ParseBytes(const CString& text, std::vector<BYTE>& bytes);

    std::vector<BYTE> m_bytes;
    std::vector<BYTE> m_savedBytes;
};

} // namespace ov
