#pragma once

// CMidiEventDialog: edits one MIDI event of any kind (template 20600). The
// event says what it edits: each parameter index 1 to 9 it offers gets a
// row, its title over the editor the parameter makes; the title of the
// window is the event's status or meta type. OK applies every row to the
// event as one step "Change midi event" (inside the opener's transaction
// when it holds one); Delete, shown only when the opener allows it, ends
// with kDeleteResult and leaves the deleting to the opener. Nothing reaches
// the event before OK. GUI thread only.

#include "MIDI/Views/EventList/MidiEventEdits.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidiTrackEvent;
class COperationRecorder;

class CMidiEventDialog : public CDialog {
public:
    enum { IDD = 20600 };
    static constexpr int kDeleteResult = 2016;
    static constexpr int kIdDelete = 2016;
    // The rows of parameter indexes 1 to 9.
    static constexpr int kRows = 9;
    static constexpr int kSlots = kMidiEditColumns;

    CMidiEventDialog(CMidiTrackEvent* event, CWnd* pParentWnd, bool allowDelete);
    ~CMidiEventDialog() override;

    // The recorder of the step (the opener's, which may hold its
    // transaction); none: the event's model's.
    void SetRecorder(COperationRecorder* recorder) { m_pRecorder = recorder; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void OnDelete();

    CMidiTrackEvent* m_pEvent = nullptr;
    int m_nDisplayMode = 1;
    bool m_bAllowDelete = false;

private:
    // Editors first, then their parameters.
    void FreeSlots();

    MidiParamSet m_params;
    MidiEditorSet m_editors;
    COperationRecorder* m_pRecorder = nullptr;
};

} // namespace ov
