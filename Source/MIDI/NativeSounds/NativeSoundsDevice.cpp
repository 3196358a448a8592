/*
 * Sends short MIDI messages with a changed note velocity, and keeps one editor window per key. A
 * note-on goes out as two messages, an expression controller and then the note; other messages
 * pass unchanged. Editor windows are created when first shown and stay in m_editors while hidden,
 * until CloseAllEditors.
 */
#include "MIDI/NativeSounds/NativeSoundsDevice.h"

#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace ov {

namespace {

constexpr DWORD kNoteOnStatus = 0x90;
constexpr DWORD kControlChangeStatus = 0xB0;
constexpr DWORD kExpressionController = 11;
// Velocities up to this one are scaled by 70 / 90.
constexpr DWORD kCurveTop = 90;

} // namespace

CNativeSoundsDevice::CNativeSoundsDevice(int deviceIndex) : m_deviceIndex(deviceIndex) {}

CNativeSoundsDevice::~CNativeSoundsDevice() = default;

bool CNativeSoundsDevice::OutputShortMessage(DWORD message)
{
    if ((message & 0xF0) != kNoteOnStatus)
        return SendShortMessage(message);
    const DWORD velocity = (message >> 16) & 0xFF;
    // Carries the note's velocity as controller 11 on the same channel: 0x00643C91 gives
    // 0x00640BB1. It is sent first, so the level is set before the note starts.
    const DWORD expression =
        (message & 0xFF000000) | kControlChangeStatus | (message & 0x0F) | kExpressionController << 8 | velocity << 16;
    if (!SendShortMessage(expression))
        return false;
    // Velocity 45 becomes 35 and 90 becomes 70, while 91 and above stay as they are, so the curve
    // jumps between 90 and 91.
    const DWORD curved = velocity > kCurveTop ? velocity : velocity * 70 / kCurveTop;
    return SendShortMessage((message & 0xFF00FFFF) | curved << 16);
}

// Makes no window, so ShowEditor returns false for a key that has no editor yet.
std::unique_ptr<CWnd> CNativeSoundsDevice::CreateEditorWindow(DWORD /*key*/)
{
    return nullptr;
}

bool CNativeSoundsDevice::HideEditor(DWORD key)
{
    const auto found = m_editors.find(key);
    if (found == m_editors.end())
        return false;
    found->second->ShowWindow(SW_HIDE);
    return true;
}

bool CNativeSoundsDevice::IsEditorVisible(DWORD key) const
{
    const auto found = m_editors.find(key);
    return found != m_editors.end() && found->second->IsWindowVisible();
}

bool CNativeSoundsDevice::ShowEditor(DWORD key, const int* top)
{
    auto found = m_editors.find(key);
    if (found == m_editors.end()) {
        std::unique_ptr<CWnd> window = CreateEditorWindow(key);
        // A window that could not be created is not stored, so the next call tries again.
        if (window == nullptr || window->GetSafeHwnd() == nullptr)
            return false;
        found = m_editors.insert_or_assign(key, std::move(window)).first;
    }
    CWnd& window = *found->second;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (top != nullptr && screen != nullptr) {
        CRect rect;
        window.GetWindowRect(&rect);
        // Puts the window against the right edge of the usable screen area: with x 0, width 1440
        // and a window 400 wide, its left side is at 1040.
        const int right = screen->availableGeometry().x() + screen->availableGeometry().width();
        window.SetWindowPos(nullptr, right - rect.Width(), *top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    window.ShowWindow(SW_SHOW);
    return true;
}

void CNativeSoundsDevice::CloseAllEditors()
{
    // The map owns the windows, so clearing it destroys them, and a later ShowEditor has to create
    // a new one.
    m_editors.clear();
}

} // namespace ov
