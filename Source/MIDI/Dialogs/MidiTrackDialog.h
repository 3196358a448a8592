#pragma once

// CMidiTrackDialog: "Track Properties" (template 20594) renames one MIDI
// track, transposes its notes, deletes it, adds a track to its part or
// opens a piano roll or an event list on it. Each kind of change is its
// own undo step on the recorder of the track's model; the part's first
// (fixed) track and the automatic drum track take only what they can.
// The opener sets m_pTrack before DoModal. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

class QLineEdit;

namespace ov {

class CMidiTrack;
class COperationRecorder;

class CMidiTrackDialog : public CDialog {
public:
    enum { IDD = 20594 };
    static constexpr int kIdName = 20928;
    static constexpr int kIdNameLabel = 20929;
    static constexpr int kIdTransposeLabel = 20934;
    static constexpr int kIdTranspose = 20935;
    static constexpr int kIdTransposeSpin = 20942;
    static constexpr int kIdNew = 20484;
    static constexpr int kIdDelete = 20485;
    static constexpr int kIdPianoRoll = 20486;
    static constexpr int kIdEventList = 20487;
    static constexpr int kMaxTranspose = 64;
    // The kinds of MIDI view windows the two view buttons open.
    static constexpr int kPianoRollView = 0;
    static constexpr int kEventListView = 1;

    explicit CMidiTrackDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDeleteTrack();
    void OnNewTrack();
    void OnPianoRoll();
    void OnEventList();
    void OnNameSetFocus();
    void OnTransposeSetFocus();
    void OnTransposeChange();

    // A whole number from -64 to 64: digits with an optional sign.
    static bool IsTransposeText(const CString& text);

    CString m_strName;
    int m_nTranspose = 0;
    CMidiTrack* m_pTrack = nullptr;
    COperationRecorder* m_pRecorder = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Opens a MIDI view window of the kind on the track's document, showing
    // the track's part and the track.
    virtual void OpenTrackView(int kind);

private:
    QLineEdit* TransposeEditor();
    void OpenViewAndClose(int kind);
    void UpdateViews();

    CEdit m_nameEdit;
};

} // namespace ov
