#pragma once

// CMidiMetronomeDialog: "Metronome Settings" (template 20618) edits the
// recording metronome's application settings: whether it sounds, the
// note, volume and state of its primary and secondary beats, its channel
// and output port, the lead-in measures and the "Synchro" start. The
// constructor reads the settings, OK writes them all; Cancel changes
// nothing. "Metronome On" and "Step On" exclude each other, and so do
// "Synchro On" and a lead-in. GUI thread only.

#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CMidiMetronomeDialog : public CDialog {
public:
    enum { IDD = 20618 };
    static constexpr int kIdMetronome = 21032;
    static constexpr int kIdStep = 21033;
    static constexpr int kIdPort = 21034;
    static constexpr int kIdSynchro = 21035;
    static constexpr int kIdLeadIn = 21036;
    static constexpr int kIdLeadInSpin = 21037;
    static constexpr int kIdPrimaryBeat = 21038;
    static constexpr int kIdPrimaryPitch = 21039;
    static constexpr int kIdPrimaryVolume = 21040;
    static constexpr int kIdPrimaryVolumeSpin = 21041;
    static constexpr int kIdSecondaryBeat = 21042;
    static constexpr int kIdSecondaryPitch = 21043;
    static constexpr int kIdSecondaryVolume = 21044;
    static constexpr int kIdSecondaryVolumeSpin = 21045;
    static constexpr int kIdChannel = 20905;
    // The General MIDI drum names of the pitch lists.
    static constexpr int kDrumNameSet = 8;

    explicit CMidiMetronomeDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    virtual void OnChannelChange();
    virtual void OnPortChange();
    virtual void OnPrimaryPitchChange();
    virtual void OnSecondaryPitchChange();
    virtual void OnSynchro();
    virtual void OnStep();
    virtual void OnMetronome();
    void OnLeadInChange(int value);
    void OnPrimaryVolumeChange(int value);
    void OnSecondaryVolumeChange(int value);

    BOOL m_bMetronome;
    BOOL m_bPrimaryBeat;
    BOOL m_bSecondaryBeat;
    BOOL m_bSynchro;
    int m_nLeadIn;
    int m_nPrimaryVolume;
    int m_nSecondaryVolume;
    int m_nChannel;
    BOOL m_bStep = FALSE;
    // The port's id + 1, its index in the port set-up's list; -1 when no
    // port is listed.
    int m_nPort;
    int m_nPrimaryPitch;
    int m_nSecondaryPitch;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillPortList();
    // Both pitch lists for the port and channel, each on its note.
    void FillPitchLists();
    static int SelectedData(const CComboBox& list, int none);

    CSpinButtonCtrl m_secondaryVolumeSpin;
    CSpinButtonCtrl m_primaryVolumeSpin;
    CSpinButtonCtrl m_leadInSpin;
    CEdit m_secondaryVolumeEdit;
    CEdit m_primaryVolumeEdit;
    CEdit m_leadInEdit;
    CComboBox m_secondaryPitchList;
    CComboBox m_primaryPitchList;
    CComboBox m_channelList;
    CComboBox m_portList;
};

} // namespace ov
