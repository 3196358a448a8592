#pragma once

// Win32 window-message numbers and the notification codes of the framework's
// command routing, with their Win32 values.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_USER = 0x0400;
// The first registered message (RegisterWindowMessage numbers).
constexpr UINT WM_REGISTERED_FIRST = 0xC000;
// Messages a control handles for itself arrive as WM_REFLECT_BASE + message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Command notification codes: a plain command, and the command-state query
// (the code of CCmdTarget::OnCmdMsg that asks for a CCmdUI update).
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

} // namespace ov
