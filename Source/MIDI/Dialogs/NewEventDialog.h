#pragma once

// CNewEventDialog: "Create New Event" (template 20591) asks which kind of
// MIDI event the event list inserts: a status among the kinds the mask
// offers and, for a control change or a meta event, the controller number
// or meta type (only tempo and time signature on a score's fixed track;
// never the end of a track). The opener presets the members and reads the
// status and subtype after OK (status 0: nothing chosen). GUI thread only.

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CNewEventDialog : public CDialog {
public:
    enum { IDD = 20591 };
    static constexpr int kIdTypeLabel = 20878;
    static constexpr int kIdType = 20906;
    static constexpr int kIdSubtypeLabel = 20927;
    static constexpr int kIdSubtype = 20926;

    explicit CNewEventDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void OnTypeChanged();

    WORD m_nKindMask = 0x7FFF;
    int m_nStatus = 0;
    int m_nSubtype = 0;
    bool m_bScoreModel = false;
    bool m_bFixedTrack = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The status of the current kind, 0 without one.
    int CurrentStatus() const;

    CComboBox m_typeList;
    CComboBox m_subtypeList;
};

} // namespace ov
