#pragma once

// CMidi2ScoreDialog: "MIDI To ENF" (template 178) collects the options of
// turning a MIDI document into notation: voices, split by channel, measures
// and systems per line and page, and the quantisation (none, or note-on and
// note-off or duration grids with the duration's rounding). The two grid
// lists are kept compatible as either changes: both plain or both triplet
// grids, the note-on grid never coarser than the duration grid. The dialog
// reads the model's division and preparation and never changes the model;
// the opener reads the members after OK. GUI thread only.

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CMidi;

class CMidi2ScoreDialog : public CDialog {
public:
    enum { IDD = 178 };
    static constexpr int kIdNone = 1040;
    static constexpr int kIdInterpretTuplets = 1041;
    static constexpr int kIdByMidiChannel = 1042;
    static constexpr int kIdDivideByBeats = 1043;
    static constexpr int kIdSmoothVoices = 1044;
    static constexpr int kIdNoteOnOff = 1059;
    static constexpr int kIdNoteOnDuration = 1060;
    static constexpr int kIdShorten = 1061;
    static constexpr int kIdLengthen = 1062;
    static constexpr int kIdJustify = 1063;
    static constexpr int kIdOffLabel = 1088;
    static constexpr int kIdOnLabel = 1089;
    static constexpr int kIdOnGrid = 1136;
    static constexpr int kIdOffGrid = 1137;
    static constexpr int kIdMeasuresPerSystem = 1138;
    static constexpr int kIdSystemsPerPage = 1139;
    static constexpr int kIdMaxVoices = 1140;
    // The grid index of "1/128", the finest grid, and of "1/16".
    static constexpr int kFinestGrid = 0;
    static constexpr int kSixteenthGrid = 6;

    explicit CMidi2ScoreDialog(CMidi* pMidi, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    virtual void OnNone();
    virtual void OnOnGridChanged();
    virtual void OnOffGridChanged();
    virtual void OnQuantizeModeChanged(UINT nID);
    virtual void OnRoundingChanged(UINT nID);

    // The ticks of a grid index at the model's division (an unknown index
    // is the finest grid); at least one tick, as a division below 32
    // leaves the finest grids shorter than a tick.
    LONG GridTicks(int index) const;
    LONG GetOnGridTicks() const { return GridTicks(m_nOnGrid); }
    LONG GetOffGridTicks() const { return GridTicks(m_nOffGrid); }
    static bool IsTripletGrid(int index);

    BOOL m_bSmoothVoices = TRUE;
    BOOL m_bByMidiChannel = FALSE;
    BOOL m_bInterpretTuplets = FALSE;
    BOOL m_bDivideByBeats = TRUE;
    BOOL m_bNone = FALSE;
    int m_nOnGrid = -1;
    int m_nOffGrid = -1;
    // The number of voices less one.
    int m_nMaxVoices = -1;
    // 0 "NoteOn / NoteOff", 1 "NoteOn / NoteDuration".
    int m_nQuantizeMode = -1;
    // 0 shorten, 1 lengthen, 2 justify.
    int m_nRounding = 2;
    // 0 "Auto", else that many measures.
    int m_nMeasuresPerSystem = -1;
    int m_nSystemsPerPage = -1;
    // How many numbers follow "Auto" in the systems-per-page list.
    int m_nMaxSystemsPerPage = 0;
    CMidi* m_pMidi = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowTupletGrid(int index);
    void EnableQuantization(bool enable);

    CComboBox m_onGridList;
    CComboBox m_offGridList;
    CComboBox m_systemsPerPageList;
    CComboBox m_measuresPerSystemList;
    CComboBox m_maxVoicesList;
};

} // namespace ov
