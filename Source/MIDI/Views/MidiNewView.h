#pragma once

// CMidiNewView: the "MIDI Views" dialog (template 20777) through which the
// user opens a MIDI view of a document: the kind of view (piano roll,
// event list or overview; never the karaoke view) and the track (for the
// overview the part) to show. The caller presets the kind, runs DoModal
// and after OK reads the kind and the chosen track (for the overview the
// chosen part's first track; none when the list is empty). GUI thread
// only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <QtCore/QPointer>

class QComboBox;
class QListWidget;

namespace ov {

class CMidi;
class CMidiTrack;

class CMidiNewView : public CDialog {
public:
    enum { IDD = 20777 };
    static constexpr int kIdTypeBox = 20889;
    static constexpr int kIdTrackList = 20890;
    static constexpr int kTypePianoRoll = 0;
    static constexpr int kTypeEventList = 1;
    static constexpr int kTypeOverview = 2;

    CMidiNewView(CMidi& model, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The kind changed: a default track when none is chosen, then the list
    // is filled anew.
    void OnTypeChanged();
    // The rows of the kind: one per part that has tracks for the overview,
    // else one per track the kind may show; the chosen track's row (or
    // else the first) selected.
    void FillTrackList();

    int m_nType = kTypePianoRoll;
    CMidiTrack* m_pTrack = nullptr;
    // The selected row of the list, -1 for none.
    int m_nSelected = -1;

private:
    void ReadControls();
    // Whether the kind lists the track (the overview lists parts).
    bool Lists(const CMidiTrack& track) const;

    CMidi& m_model;
    QPointer<QComboBox> m_pTypeBox;
    QPointer<QListWidget> m_pTrackList;
};

} // namespace ov
