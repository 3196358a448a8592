/*
 * Carries a changed value to its event and reads the event back, with defaults for parameters that
 * have no editor.
 */
#include "MIDI/Params/MidiParam.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

CMidiParam::CMidiParam(CMidiTrackEvent* event, int column, const CString& title)
    : m_column(column), m_title(title), m_pEvent(event)
{
}

bool CMidiParam::Apply(COperationRecorder& recorder)
{
    CMidiTrackEvent* event = GetEvent();
    if (event == nullptr || !IsChanged())
        return false;
    const bool applied = event->ApplyParam(recorder, *this);
    // Runs whether or not the event accepted the value, so the parameter ends up showing what the
    // event's text gives.
    Refresh();
    return applied;
}

std::unique_ptr<CWnd> CMidiParam::CreateEditor(const CRect& /*rect*/, CWnd* /*parent*/, UINT /*id*/)
{
    return nullptr;
}

bool CMidiParam::ReadFromControl(CWnd& /*control*/)
{
    return true;
}

void CMidiParam::Refresh()
{
    if (CMidiTrackEvent* event = GetEvent())
        SetFromText(event->GetParamText(m_column, m_timeBase));
}

} // namespace ov
