/*
 * Turns bit masks into the filter texts of Qt's file dialogs, and the text of the selected filter
 * back into its bit. One table of bits and texts serves both directions. Each dialog call builds
 * two texts, the offered filters and the preselected one, and Qt overwrites the latter with the
 * user's choice. Only the save dialog maps that choice back for its caller.
 */
#include "QtKit/Dialogs/OVQtFileDialog.h"

#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFileDialog>

namespace ov {

namespace {

// One file type. The text is both what the user sees and the key that leads back to the bit.
struct FilterEntry {
    int bit;
    const char* text;
};

// The file types in the order they are offered. The texts are the same in
// every language: they name file formats and patterns.
constexpr FilterEntry kFilters[] = {
    {kFilterOrvella, QT_TRANSLATE_NOOP("OVQtFileDialog", "Orvella Files (*.enf)")},
    {kFilterMidi, QT_TRANSLATE_NOOP("OVQtFileDialog", "MIDI Files (*.rmi *.mid)")},
    {kFilterImages, QT_TRANSLATE_NOOP("OVQtFileDialog", "Image Files (*.tif *.tiff *.pdf *.bmp)")},
    {kFilterMusicXml, QT_TRANSLATE_NOOP("OVQtFileDialog", "Music XML (*.xml)")},
    {kFilterGuitarChords, QT_TRANSLATE_NOOP("OVQtFileDialog", "Guitar Chord Library (*.gcl *.GCL)")},
    {kFilterCustomInstruments, QT_TRANSLATE_NOOP("OVQtFileDialog", "Custom Instrument Files (*.cif *.CIF)")},
    {kFilterMidiFormat0, QT_TRANSLATE_NOOP("OVQtFileDialog", "MIDI Format 0 (*.mid)")},
    {kFilterMidiFormat1, QT_TRANSLATE_NOOP("OVQtFileDialog", "MIDI Format 1 (*.mid)")},
    {kFilterTiffUncompressed, QT_TRANSLATE_NOOP("OVQtFileDialog", "Tiff Uncompressed (*.tif *.tiff)")},
    {kFilterTiffPackbits, QT_TRANSLATE_NOOP("OVQtFileDialog", "Tiff Packbits (*.tif *.tiff)")},
    {kFilterTiffCcittG4, QT_TRANSLATE_NOOP("OVQtFileDialog", "Tiff CCITT G4 (*.tif *.tiff)")},
    {kFilterTiff, QT_TRANSLATE_NOOP("OVQtFileDialog", "Tiff files (*.tif *.tiff)")},
    {kFilterBitmap, QT_TRANSLATE_NOOP("OVQtFileDialog", "Bitmap (*.bmp)")},
    {kFilterVstPlugins, QT_TRANSLATE_NOOP("OVQtFileDialog", "VST plugins (*.so)")},
    {kFilterAiff, QT_TRANSLATE_NOOP("OVQtFileDialog", "Audio Interchange File Format (*.aiff)")},
    {kFilterMp3, QT_TRANSLATE_NOOP("OVQtFileDialog", "MPEG Audio Layer 3 (*.mp3)")},
    {kFilterPdf, QT_TRANSLATE_NOOP("OVQtFileDialog", "Portable Document Format (*.pdf)")},
    {kFilterSoundfont, QT_TRANSLATE_NOOP("OVQtFileDialog", "Soundfont (*.sf2)")},
    {kFilterAllFiles, QT_TRANSLATE_NOOP("OVQtFileDialog", "All Files (*.*, *)")},
};

// Looks the title up in the context its QT_TRANSLATE_NOOP mark names; the mark itself only tags
// the literal.
QString Title(const char* text)
{
    return QCoreApplication::translate("OVQtFileDialog", text);
}

} // namespace

QString OVQtFileDialog::FilterString(int mask)
{
    QStringList texts;
    // Walking the table, not the mask, fixes the order: 0x5 gives "MIDI Files (*.rmi *.mid);;All
    // Files (*.*, *)". A bit without an entry, such as 0x10, adds nothing. The texts go in
    // untranslated, because FilterBit compares with the same literals.
    for (const FilterEntry& entry : kFilters) {
        if ((mask & entry.bit) != 0)
            texts.append(QString::fromLatin1(entry.text));
    }
    return texts.join(QStringLiteral(";;"));
}

int OVQtFileDialog::FilterBit(const QString& filter)
{
    // The whole text must match, so "MIDI Format 1 (*.mid)" gives 0x200 although 0x100 has the
    // same pattern. Keep the texts unique, as the first match wins.
    for (const FilterEntry& entry : kFilters) {
        if (filter == QLatin1String(entry.text))
            return entry.bit;
    }
    return kFilterAllFiles;
}

QString OVQtFileDialog::GetOpenFileName(int offeredMask, int selectedMask, const QString& directory)
{
    QString selected = FilterString(selectedMask);
    return QFileDialog::getOpenFileName(GetActiveWindow(), Title(QT_TRANSLATE_NOOP("OVQtFileDialog", "Open")),
                                        directory, FilterString(offeredMask), &selected);
}

QStringList OVQtFileDialog::GetOpenFileNames(int offeredMask, int selectedMask, const QString& directory)
{
    QString selected = FilterString(selectedMask);
    return QFileDialog::getOpenFileNames(
        GetActiveWindow(),
        Title(QT_TRANSLATE_NOOP("OVQtFileDialog", "Select one or more files to open")), directory,
        FilterString(offeredMask), &selected);
}

QString OVQtFileDialog::GetSaveFileName(int offeredMask, int selectedMask, const QString& directory, int* chosenBit)
{
    QString selected = FilterString(selectedMask);
    const QString path = QFileDialog::getSaveFileName(GetActiveWindow(),
                                                      Title(QT_TRANSLATE_NOOP("OVQtFileDialog", "Save as")),
                                                      directory, FilterString(offeredMask), &selected);
    // Written after a cancel too, so callers must test the path, not the bit. The selected mask
    // should hold one bit: after a cancel 0x2000 comes back as 0x2000, but 0x2400 joins two texts,
    // matches no entry and comes back as 0x1.
    if (chosenBit != nullptr)
        *chosenBit = FilterBit(selected);
    return path;
}

} // namespace ov
