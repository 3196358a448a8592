#pragma once

// CMidiPlayRangeDialog: "Set Playback Range" (template 168), the program's
// one modeless tool window, sets which measures of a MIDI model play and
// whether playback repeats them. It follows the active score document:
// whoever activates a document hands it that document's model. "Play"
// applies the range and starts playback, "Close" applies and closes,
// "Cancel" puts back the whole piece without repetition and closes; the
// title bar's close button and Esc close without applying. A closed dialog
// deletes itself once control is back in the event loop. GUI thread only.

#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidi;

class CMidiPlayRangeDialog : public CDialog {
public:
    enum { IDD = 168 };
    static constexpr int kIdFrom = 1152;
    static constexpr int kIdTo = 1153;
    static constexpr int kIdFromSpin = 1168;
    static constexpr int kIdToSpin = 1169;
    static constexpr int kIdFirst = 1024;
    static constexpr int kIdLast = 1025;
    static constexpr int kIdCloseButton = 1026;
    static constexpr int kIdCancelButton = 1027;
    static constexpr int kIdLoop = 1040;

    // The new dialog becomes the program's play-range dialog.
    CMidiPlayRangeDialog(CMidi* model, CWnd* pParentWnd = nullptr);
    // Clears the program's reference when it is this dialog.
    ~CMidiPlayRangeDialog() override;

    // The program's play-range dialog; none while none is open.
    static CMidiPlayRangeDialog* GetInstance();
    // Hands the open dialog the model; nothing without a dialog.
    static void ShowModel(CMidi* model);
    // Closes the open dialog when it shows the model, which is going away.
    static void ForgetModel(const CMidi* model);

    // None closes the dialog; otherwise the dialog shows the model's
    // measure count and range. The result of the loading exchange.
    BOOL SetMidi(CMidi* model);
    CMidi* GetMidi() const { return m_pMidi; }
    // Validates the fields and writes them into the model, stopping its
    // playback; FALSE (the model untouched) when a field is out of bounds.
    bool ApplyRange();

    BOOL OnInitDialog() override;
    // Enter plays.
    void OnOK() override;
    // Hides the window and deletes the dialog later; the model is let go
    // at once.
    void OnClose() override;

    virtual void OnPlay();
    virtual void OnCloseButton();
    virtual void OnCancelButton();
    virtual void OnFirst();
    virtual void OnLast();

    CMidi* m_pMidi;
    int m_nFrom = 0;
    int m_nTo = 0;
    int m_bLoop = 0;
    int m_nFirstMeasure = 0;
    int m_nLastMeasure = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The members and controls from the model.
    BOOL Refresh();
    // The document's Stop command on the model.
    void StopModel();

    CSpinButtonCtrl m_toSpin;
    CSpinButtonCtrl m_fromSpin;
};

} // namespace ov
