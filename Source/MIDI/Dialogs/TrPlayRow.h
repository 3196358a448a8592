#pragma once

// CTrPlayRow: one row of the MIDI console's channel strip, a pair of a
// track and an instrument of the shown model: track number, voice or
// channel number on its colour, part name, channel, port, lock, program,
// mute, solo, volume, pan and transposition. Its widgets come from the form
// "CTrPlayCtrls" and live in the strip's grid. Every row of the program is
// in one list, newest first, which the refreshes by instrument walk.
// Edits go to the instrument, the port set-up and, where they must last,
// into the model through the document's recorder. GUI thread only.

#include "MIDI/Dialogs/ChanBox.h"
#include "MIDI/Dialogs/MCButton.h"
#include "MIDI/Dialogs/MCScrollBar.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Rect.h"

#include <array>
#include <memory>

class QWidget;

namespace Ui {
class CTrPlayCtrls;
}

namespace ov {

class CMidiInstrument;
class CMidiTrack;
class CTrPlDlg;
class OVQtMidiConsoleChannelsWidget;

class CTrPlayRow {
public:
    // Column kinds.
    enum EColumn : int {
        kTrack = 0,
        kVoice = 1,
        kPartLabel = 2,
        kPartEdit = 3,
        kPartList = 4,
        kChannel = 5,
        kPort = 6,
        kLock = 7,
        kInstrument = 8,
        kMute = 9,
        kSolo = 10,
        kVolume = 11,
        kVolumeLabel = 12,
        kPan = 13,
        kPanLabel = 14,
        kTransposition = 15,
    };
    static constexpr int kColumns = 16;
    // The first row's base control id; each row takes sixteen.
    static constexpr UINT kFirstId = 21200;

    struct SColumn {
        int kind = -1;
        int sequence = 0;
    };

    // The row's widgets on the strip; the row joins the program's list.
    CTrPlayRow(int row, OVQtMidiConsoleChannelsWidget* strip);
    ~CTrPlayRow();
    CTrPlayRow(const CTrPlayRow&) = delete;
    CTrPlayRow& operator=(const CTrPlayRow&) = delete;

    // The newest row of the program, and the next older one.
    static CTrPlayRow* GetFirst();
    CTrPlayRow* GetNext() const { return m_pNext; }

    // Places the widgets in the strip's grid row and sets each column up
    // for the track and instrument; 1.
    int Create(const CRect& rect, UINT baseId, CTrPlDlg* container, CMidiTrack* track, CMidiInstrument* instrument,
               const SColumn* columns, int count);
    void ConnectSignals();
    // An edit of the column with the notification code and position; with
    // apply the change takes effect. 1.
    int OnControl(int kind, int code, int position, int apply);
    // The columns first to last show the model again; 1.
    int RefreshColumns(int first, int last);

    CMidiTrack* GetTrack() const { return m_pTrack; }
    CMidiInstrument* GetInstrument() const { return m_pInstrument; }
    int GetRowNumber() const { return m_nRow; }
    UINT GetBaseId() const { return m_nBaseId; }
    // The widget of a column kind (the volume and pan sliders for 11 and
    // 13); none outside 0 to 15.
    QWidget* GetColumnWidget(int kind) const;

private:
    bool HasScore() const;
    // With a score, its staves' own names and the template names.
    void FillPartNames();
    // The 128 program or drum names of the instrument's port.
    void FillInstruments();
    void ApplyPartName(const CString& name);
    void SelectPort();
    void SetCheckImages(CMCCheckBox& box, bool solo);
    // The document's views see the model changed.
    void UpdateViews() const;
    // Moves the instrument to the device and channel, with the follow-up.
    void MoveInstrument(int device, int channel);
    void OnVoiceColour();
    void OnMute();
    void OnSolo();
    void OnLevel(int kind, int code, int position, int apply);

    CTrPlayRow* m_pNext = nullptr;
    CTrPlayRow* m_pPrevious = nullptr;
    CMidiTrack* m_pTrack = nullptr;
    CMidiInstrument* m_pInstrument = nullptr;
    CTrPlDlg* m_pContainer = nullptr;
    std::array<CWnd*, kColumns> m_controls{};
    std::array<SColumn, kColumns> m_columns{};
    UINT m_nBaseId = kFirstId;
    CRect m_rect;

    CStatic m_trackLabel;
    CChanBox m_voiceButton;
    CStatic m_partNameLabel;
    CEdit m_partNameEdit;
    CComboBox m_partNames;
    CMCCheckBox m_mute;
    CMCCheckBox m_solo;
    CMCCheckBox m_lock;
    CScrollBar m_volumeBar;
    CMCScrollBar m_volumeAdapter;
    CScrollBar m_panBar;
    CMCScrollBar m_panAdapter;
    CStatic m_volumeLabel;
    CStatic m_panLabel;
    CComboBox m_port;
    CComboBox m_channel;
    CComboBox m_instrument;
    CComboBox m_transposition;

    OVQtMidiConsoleChannelsWidget* m_pStrip = nullptr;
    // The form's own top widget: the form's widgets leave it for the grid.
    std::unique_ptr<QWidget> m_pHolder;
    std::unique_ptr<Ui::CTrPlayCtrls> m_pForm;
    int m_nRow = 0;
};

// Controller values by scroll code: line and page steps of 1 and 10
// inside 0 to 127, the position for the thumb, the ends for 6 and 7.
int StepControllerValue(int value, int code, int position);
// The columns first to last of every row whose instrument plays on the
// instrument's channel and device (every row without an instrument).
void RefreshConsoleRows(const CMidiInstrument* instrument, int first, int last);
// The same for the rows of the track only.
void RefreshConsoleTrackRows(const CMidiTrack* track, const CMidiInstrument* instrument, int first, int last);

} // namespace ov
