#pragma once

// CFluidSynthSoundfontsLibraryDlg: the "Soundfonts Library" dialog, which
// edits the SoundFont files the synthesizer page offers (setting 8392).
// Add and Remove are stored only by OK; Reset stores the built-in library
// at once, so that Cancel after Reset keeps it. GUI thread only.

#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"

#include "Mac/MacMFC/Dialogs/Dialog.h"

class QListWidget;

namespace ov {

class CFluidSynthSoundfontsLibraryDlg : public CDialog {
public:
    explicit CFluidSynthSoundfontsLibraryDlg(CWnd* pParentWnd = nullptr);
    ~CFluidSynthSoundfontsLibraryDlg() override;

    BOOL OnInitDialog() override;
    // The library becomes the list's paths in list order and is stored.
    void OnOK() override;

    // A SoundFont file chosen in the open dialog goes to the end of the
    // list.
    void OnAddSoundfont();
    // Takes out the list's current item; nothing without one.
    void OnRemoveSoundfont();
    // The built-in library, stored at once and shown.
    void OnDefault();

private:
    QListWidget* GetList() const;

    CFluidSynthSoundfontsManager m_library;
};

} // namespace ov
