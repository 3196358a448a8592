#pragma once

// CMidiStringParam: a text column (the texts of meta events): any text,
// cut to a maximum length in bytes when there is one. GUI thread.

#include "MIDI/Params/MidiParam.h"

namespace ov {

class CMidiStringParam : public CMidiParam {
public:
    // Text and saved text as given; a maximum length below 0: no limit.
    CMidiStringParam(const CString& text, CMidiTrackEvent* event, int column, const CString& title,
                     int maxLength = -1);

    const CString& GetSavedText() const { return m_savedText; }
    int GetMaxLength() const { return m_maxLength; }

    CString GetText() const override { return m_text; }
    bool IsValid(const CString& /*text*/) const override { return true; }
    // Always taken, cut to the maximum length.
    bool SetFromText(const CString& text) override;
    // Byte-wise.
    bool IsChanged() const override;
    std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id) override;
    // An edit box's text; false for any other control.
    bool ReadFromControl(CWnd& control) override;
    // Text and saved text from the event's text of the column.
    void Refresh() override;

private:
    CString m_text;
    CString m_savedText;
    int m_maxLength;
};

} // namespace ov
