#pragma once

// CSelectAutoDrumPtrn: "Automatic Drum Track" (template 275) edits a copy of
// a score's automatic drum track and manages the drum-pattern library. The
// left side lists every pattern of the three pattern folders, with Modify,
// Delete (user patterns only) and Clone (into the user folder); the right
// side is the sequence, with patterns or silence inserted from a measure on,
// items silenced, swapped or cleared, and the selected item's first and
// last measure edited; a list chooses the part that plays the drum track.
// Results: IDOK (apply the sequence and the part), IDCANCEL, kModifyResult
// (edit the pattern GetModifiedPattern holds) and kNewPatternResult. Library
// changes take effect at once, whatever the result. GUI thread only.

#include "MIDI/Dialogs/AutoDrumTrack.h"
#include "MIDI/Dialogs/DrumPatternLibrary.h"
#include "Score/Parts/DrumData.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <functional>
#include <vector>

namespace Ui {
class CSelectAutoDrumPtrn;
}

namespace ov {

class CScore;

class CSelectAutoDrumPtrn : public CDialog {
public:
    enum { IDD = 275 };
    static constexpr int kModifyResult = 2125;
    static constexpr int kNewPatternResult = 2126;
    // The highest measure the fields take.
    static constexpr int kMaxMeasure = 999;

    // The score's drum part is chosen, else its first part.
    CSelectAutoDrumPtrn(CScore* score, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // The working sequence: the caller fills it before the dialog runs and
    // reads it after OK.
    CAutoDrumTrack& GetTrack() { return m_track; }
    // The chosen part's index; -1 without parts.
    int GetPartIndex() const { return m_nPart; }
    void SetPartIndex(int index) { m_nPart = index; }
    // The pattern Modify ends the dialog with, loaded with its notes.
    const CDrumData& GetModifiedPattern() const { return m_modify; }

    void FillPatternTable();
    // Rebuilds the sequence list, moving the selection by step.
    void RefreshSequence(int step);
    void OnSelChangeSequence();
    void UpdateItemControls();
    void OnInsert();
    void OnInsertSilents();
    void OnRemoveItem();
    void OnDeleteAll();
    void OnSwapPrev();
    void OnSwapNext();
    void OnSelChangePart();
    void OnModify();
    void OnNewPattern();
    // Copies the selected built-in pattern into the user folder under the
    // name the prompt gives; a name that is no bare pattern name is refused
    // with a message.
    void OnClone();
    // Answers the clone prompt (tests replace it).
    std::function<bool(CString& name)> m_askCloneName;
    void OnDelete();
    void OnSelChangePattern();
    void OnChangeBegin();
    void OnChangeEnd();

private:
    // The table's selected pattern name; empty without a selection.
    CString SelectedPatternName() const;
    // The measure field, 1 for 0.
    int MeasureNumber() const;
    static bool AskCloneName(CString& name);

    CScore* m_pScore;
    CAutoDrumTrack m_track;
    int m_nPart = -1;
    std::vector<SDrumPatternRecord> m_patterns;
    CDrumData m_modify;
    bool m_bInitialised = false;
    bool m_bUpdating = false;
    Ui::CSelectAutoDrumPtrn* m_pForm = nullptr;
};

} // namespace ov
