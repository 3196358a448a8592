/*
 * Puts three different dialogs behind one interface that knows only a pair of integers. The
 * factory at the end picks the dialog by kind, and the template forwards each call to the dialog
 * it holds. The overloads of ValuesOf and SetValuesOf are the one place that says which member is
 * first and which is second.
 */
#include "Score/Pagging/Palette/PaletteCustomWindow.h"

#include "Dialogs/Palette/PalCustomRestDlg.h"
#include "Dialogs/Palette/PalCustomRhytmicGroupDlg.h"
#include "Dialogs/Palette/PalCustomTimeSignatureDlg.h"
#include "Score/Pagging/Palette/PaletteManager.h"

namespace ov {

namespace {

std::pair<int, int> ValuesOf(const CPalCustomRestDlg& dialog)
{
    // This window has a single number, so the second of the pair reads as 0 and is ignored when
    // written.
    return {dialog.m_nCount, 0};
}

void SetValuesOf(CPalCustomRestDlg& dialog, int first, int /*second*/)
{
    dialog.m_nCount = first;
}

std::pair<int, int> ValuesOf(const CPalCustomTimeSignatureDlg& dialog)
{
    return {dialog.m_nNumerator, dialog.m_nDenominator};
}

void SetValuesOf(CPalCustomTimeSignatureDlg& dialog, int first, int second)
{
    dialog.m_nNumerator = first;
    dialog.m_nDenominator = second;
}

std::pair<int, int> ValuesOf(const CPalCustomRhytmicGroupDlg& dialog)
{
    return {dialog.m_nDivisions, dialog.m_nValue};
}

void SetValuesOf(CPalCustomRhytmicGroupDlg& dialog, int first, int second)
{
    dialog.m_nDivisions = first;
    dialog.m_nValue = second;
}

// The overloads are chosen by Dialog at compile time: a further window needs its own two overloads
// and a case in the factory.
template <class Dialog>
class CPaletteCustomWindow final : public IPaletteCustomWindow {
public:
    explicit CPaletteCustomWindow(CWnd* parent) : m_dialog(parent) {}

    std::pair<int, int> GetValues() const override { return ValuesOf(m_dialog); }
    // Writes the members only; a window already created shows them at its next UpdateData(FALSE).
    void SetValues(int first, int second) override { SetValuesOf(m_dialog, first, second); }
    void SetChangeHandler(std::function<void()> handler) override { m_dialog.SetChangeHandler(std::move(handler)); }
    void Create(CWnd* parent) override { m_dialog.CreateFromId(Dialog::IDD, parent); }
    bool IsCreated() const override { return m_dialog.GetSafeHwnd() != nullptr; }
    void Show(bool show) override { m_dialog.ShowWindow(show ? SW_SHOW : SW_HIDE); }
    // The dialog remains a member of this object, so the pointer is good only while the object
    // lives.
    CDialog* GetDialog() override { return &m_dialog; }

private:
    Dialog m_dialog;
};

} // namespace

std::unique_ptr<IPaletteCustomWindow> MakePaletteCustomWindow(int kind, CWnd* parent)
{
    switch (kind) {
    case CPaletteManager::kCustomRest:
        return std::make_unique<CPaletteCustomWindow<CPalCustomRestDlg>>(parent);
    case CPaletteManager::kCustomTimeSignature:
        return std::make_unique<CPaletteCustomWindow<CPalCustomTimeSignatureDlg>>(parent);
    case CPaletteManager::kCustomRhythmicGroup:
        return std::make_unique<CPaletteCustomWindow<CPalCustomRhytmicGroupDlg>>(parent);
    default:
        // An unknown kind gives null, which the caller has to test for.
        return nullptr;
    }
}

} // namespace ov
