#pragma once

// OVQtFileDialog: every file chooser of the program. The open and save
// dialogs are Qt's standard (native) file dialogs with filters taken by bit
// mask from one table of file types, so the same filter texts appear
// everywhere; the save dialog reports the bit of the filter the user chose,
// from which callers pick the output format. GUI thread only (the dialogs
// are modal and run a nested event loop).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ov {

// The filter bits, in table order (the all-files entry stands last).
enum FileDialogFilter : int {
    kFilterAllFiles = 0x1,
    kFilterOrvella = 0x2,
    kFilterMidi = 0x4,
    kFilterImages = 0x8,
    kFilterMusicXml = 0x20,
    kFilterGuitarChords = 0x40,
    kFilterCustomInstruments = 0x80,
    kFilterMidiFormat0 = 0x100,
    kFilterMidiFormat1 = 0x200,
    kFilterTiffUncompressed = 0x400,
    kFilterTiffPackbits = 0x800,
    kFilterTiffCcittG4 = 0x1000,
    kFilterTiff = 0x2000,
    kFilterBitmap = 0x4000,
    kFilterVstPlugins = 0x8000,
    kFilterAiff = 0x10000,
    kFilterMp3 = 0x20000,
    kFilterPdf = 0x40000,
    kFilterSoundfont = 0x80000,
};

class OVQtFileDialog {
public:
    // The texts of the table entries whose bit is in the mask, in table
    // order, joined with ";;"; empty for a mask without a table bit.
    static QString FilterString(int mask);
    // The bit of the first entry whose text is the filter; the all-files
    // bit when none is.
    static int FilterBit(const QString& filter);

    // The open dialog "Open" over the active window, starting at the folder
    // or file, with the offered filters and the selected one first. The
    // chosen path; empty when cancelled.
    static QString GetOpenFileName(int offeredMask, int selectedMask, const QString& directory);
    // The same with multiple selection, titled "Select one or more files to
    // open"; an empty list when cancelled.
    static QStringList GetOpenFileNames(int offeredMask, int selectedMask, const QString& directory);
    // The save dialog "Save as". The chosen path (empty when cancelled);
    // chosenBit, when given, receives the bit of the filter selected when the
    // dialog closed (after a cancel: the initially selected one).
    static QString GetSaveFileName(int offeredMask, int selectedMask, const QString& directory,
                                   int* chosenBit = nullptr);
};

} // namespace ov
