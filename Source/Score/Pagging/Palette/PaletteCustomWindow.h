#pragma once

// IPaletteCustomWindow: one of the palette's three custom-value tool
// windows (the multi-measure rest's count, the time signature, the
// rhythmic group), as the palette manager makes, shows and reads it. The
// windows are the program's dialogs (Dialogs/PalCustom*Dlg.h); the
// manager makes them through MakePaletteCustomWindow. GUI thread only.

#include <functional>
#include <memory>
#include <utility>

namespace ov {

class CDialog;
class CWnd;

class IPaletteCustomWindow {
public:
    virtual ~IPaletteCustomWindow() = default;

    // The window's numbers: the rest count (and 0), the numerator and the
    // denominator, or the divisions and the note value.
    virtual std::pair<int, int> GetValues() const = 0;
    virtual void SetValues(int first, int second) = 0;
    // Runs after each change the user makes to a number.
    virtual void SetChangeHandler(std::function<void()> handler) = 0;
    // Makes the window from its template as a tool window of the parent.
    virtual void Create(CWnd* parent) = 0;
    // Whether the window has been made (and not destroyed since).
    virtual bool IsCreated() const = 0;
    virtual void Show(bool show) = 0;
    // The dialog itself.
    virtual CDialog* GetDialog() = 0;
};

// The window of the kind (CPaletteManager::kCustomRest, kCustomTimeSignature
// or kCustomRhythmicGroup) owned by the parent; none for another kind. The
// body is the program's, beside the dialogs.
std::unique_ptr<IPaletteCustomWindow> MakePaletteCustomWindow(int kind, CWnd* parent);

} // namespace ov
