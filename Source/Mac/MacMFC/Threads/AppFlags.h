#pragma once

// The bits of the application's mode flag word (CWinApp::m_dwAppFlags). A
// command sets a bit for the next document operation and the operation that
// reads it clears it. 0 when the application starts.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Recognise into the next new score document.
constexpr DWORD kAppFlagRecognizeIntoNewDocument = 0x1;
// Build the next new score document from MIDI data by conversion.
constexpr DWORD kAppFlagConvertMidiIntoNewDocument = 0x2;
// The open dialog's file kind was chosen by a typed open command.
constexpr DWORD kAppFlagTypedOpen = 0x4;
// The Go To request, a two-bit field: 1 to 3 name the dialog kinds 0 to 2.
constexpr DWORD kAppFlagGoToMask = 0x300;
constexpr int kAppFlagGoToShift = 8;
// A document is opened for rendering or for the jukebox: its open and save
// questions are skipped.
constexpr DWORD kAppFlagOpenForRendering = 0x400;
// A scanner interface is available (set at start-up, never cleared).
constexpr DWORD kAppFlagScannerAvailable = 0x1000;
// The next new document is the autosave recovery file.
constexpr DWORD kAppFlagRecoveryDocument = 0x10000;
// The next new document is MIDI-only.
constexpr DWORD kAppFlagMidiOnlyDocument = 0x20000;
// Convert the next opened MIDI file into a score.
constexpr DWORD kAppFlagConvertOpenedMidi = 0x80000;
// The next new score gets an automatic drum track.
constexpr DWORD kAppFlagScoreDrumTrack = 0x100000;
// The next new MIDI document gets an automatic drum track.
constexpr DWORD kAppFlagMidiDrumTrack = 0x200000;

// The Go To field's bits for a request of 1 to 3.
constexpr DWORD AppFlagGoToRequest(DWORD request)
{
    return (request << kAppFlagGoToShift) & kAppFlagGoToMask;
}

} // namespace ov
