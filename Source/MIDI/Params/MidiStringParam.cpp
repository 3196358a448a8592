/*
 * Holds a text beside the copy last read from the event. Typed text arrives from the edit box
 * through ReadFromControl and SetFromText, which cuts it to the limit; Refresh replaces both
 * copies.
 */
#include "MIDI/Params/MidiStringParam.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <cstring>

namespace ov {

CMidiStringParam::CMidiStringParam(const CString& text, CMidiTrackEvent* event, int column, const CString& title,
                                   int maxLength)
    : CMidiParam(event, column, title), m_text(text), m_savedText(text), m_maxLength(maxLength)
{
}

bool CMidiStringParam::SetFromText(const CString& text)
{
    // With a limit of 4, "Verse" becomes "Vers"; a limit of 0 leaves an empty text.
    if (m_maxLength >= 0 && text.GetLength() > m_maxLength)
        m_text = text.Left(m_maxLength);
    else
        m_text = text;
    return true;
}

bool CMidiStringParam::IsChanged() const
{
    // The lengths are compared first, so memcmp runs only when its byte count fits both texts.
    return m_text.GetLength() != m_savedText.GetLength()
        || std::memcmp(static_cast<LPCSTR>(m_text), static_cast<LPCSTR>(m_savedText),
                       static_cast<size_t>(m_text.GetLength()))
        != 0;
}

std::unique_ptr<CWnd> CMidiStringParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    return CreateParamEditBox(*this, rect, parent, id);
}

bool CMidiStringParam::ReadFromControl(CWnd& control)
{
    const auto* edit = dynamic_cast<const CEdit*>(&control);
    if (edit == nullptr)
        return false;
    CString text;
    edit->GetWindowText(text);
    return SetFromText(text);
}

void CMidiStringParam::Refresh()
{
    if (const CMidiTrackEvent* event = GetEvent()) {
        // Assigned directly, so the maximum length does not cut a text that comes from the event.
        m_text = event->GetParamText(GetColumn(), GetTimeBase());
        m_savedText = m_text;
    }
}

} // namespace ov
