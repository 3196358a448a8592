#pragma once

// CMidiDeviceDialog: "Playback Setup" (template 20602) chooses the MIDI
// output devices that play: a check list of the software synthesizers, the
// VST device and the hardware ports (the Mapper never listed), each row
// "letter<tab>name", and beside it the settings page of the selected row
// (the synthesizer page bound to that device's settings, the VST page, or an
// empty page for a port). Apply and OK store the pages, hand the checked
// devices to the port set-up and, once the set-up took them, store their
// names in the profile; at least the first listed device stays enabled.
// GUI thread only.

#include "MIDI/Playback/MidiPortInfo.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "QtKit/ListBoxes/CheckScrollListBox.h"

#include <vector>

namespace ov {

class CMidiDeviceDialog : public CDialog {
public:
    enum { IDD = 20602 };
    static constexpr int kIdOutputList = 20978;
    static constexpr int kVstDeviceId = 4;
    // The list's letters: 'A' for the first port after the Mapper, at
    // most 'Z'; at most 31 ports listed.
    static constexpr int kMaxListedPorts = 31;

    explicit CMidiDeviceDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void OnSelectionChanged();
    virtual void OnRefresh();

    // The port records again and the stored mask.
    void ReloadPorts();
    bool IsPortSelected(int deviceId) const;
    // The pages' values, the checked devices to the port set-up and the
    // profile; the program's documents and console take the new set-up.
    void ApplyDeviceSetup();

    DWORD m_dwDeviceMask = 0;
    std::vector<CMidiPortInfo> m_ports;
    CCheckScrollListBox m_listOutput;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillPortList();
    void UpdateSettingsPage();
    // Runs the action on every settings page that stores settings.
    template <typename Action>
    void ForEachSetupPage(Action action);
};

} // namespace ov
