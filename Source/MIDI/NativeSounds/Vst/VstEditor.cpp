/*
 * Sends the editor opcodes to the effect and remembers the window while the editor is open.
 * Without an attached effect the calls fail, except a Close with no window, which has nothing to
 * do.
 */
#include "MIDI/NativeSounds/Vst/VstEditor.h"

#include "MIDI/NativeSounds/Vst/VstEffect.h"

namespace ov {

bool CVstEditor::Open(QWidget* window)
{
    if (window == nullptr || m_effect.GetEffect() == nullptr)
        return false;
    // The effect's answer is ignored, so true does not prove that the editor opened.
    m_effect.Dispatch(vst::kEffEditOpen, 0, 0, reinterpret_cast<void*>(window->winId()));
    m_window = window;
    return true;
}

bool CVstEditor::Close()
{
    // A destroyed widget clears the QPointer and the effect is then not told, so Close has to come
    // before the widget goes.
    if (m_window == nullptr)
        return true;
    if (m_effect.GetEffect() == nullptr)
        return false;
    m_effect.Dispatch(vst::kEffEditClose);
    m_window = nullptr;
    return true;
}

bool CVstEditor::GetRect(CRect& rect)
{
    vst::EditorRect* given = nullptr;
    if (m_effect.GetEffect() == nullptr)
        return false;
    // The effect writes the address of its own rectangle into given; the values are copied from
    // there.
    m_effect.Dispatch(vst::kEffEditGetRect, 0, 0, &given);
    if (given == nullptr)
        return false;
    rect = CRect(given->left, given->top, given->right, given->bottom);
    return true;
}

bool CVstEditor::Idle()
{
    if (m_effect.GetEffect() == nullptr)
        return false;
    m_effect.Dispatch(vst::kEffEditIdle);
    return true;
}

} // namespace ov
