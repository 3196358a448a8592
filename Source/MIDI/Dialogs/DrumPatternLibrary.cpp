/*
 * Lists pattern folders as records, sorts them, and copies or removes single pattern files.
 * CDrumData supplies the folder paths, the extension and the name handling, so the functions here
 * add no rule of their own about what a pattern is called. AddPatternFiles appends, so records of
 * several folders can gather in one vector before SortPatternRecords orders them together. No
 * state is kept between calls.
 */
#include "MIDI/Dialogs/DrumPatternLibrary.h"

#include "Score/Parts/DrumData.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

QStringList PatternFiles(const CString& folder)
{
    const QString filter = QStringLiteral("*") + QLatin1String(CDrumData::kExtension);
    // QDir takes an empty path as the current directory, so an empty folder has to give an empty
    // list here.
    return folder.IsEmpty() ? QStringList() : QDir(folder.ToQString()).entryList({ filter }, QDir::Files, QDir::NoSort);
}

} // namespace

void AddPatternFiles(int kind, bool builtIn, std::vector<SDrumPatternRecord>& records)
{
    for (const QString& file : PatternFiles(CDrumData::GetFolder(kind))) {
        CDrumData pattern;
        // The name comes first because Load gets no path and has to work from the pattern itself.
        pattern.SetNameFromFile(CString(file));
        pattern.Load(false);
        records.push_back({ pattern.GetName(), pattern.GetBeats(), pattern.GetMeasures(), pattern.GetStyle(), builtIn });
    }
}

void SortPatternRecords(std::vector<SDrumPatternRecord>& records)
{
    // Both orders run downwards: 4 beats before 3, then "Swing" before "Rock". When one name
    // begins the other the longer leads, so "Rock2" precedes "Rock".
    std::stable_sort(records.begin(), records.end(), [](const SDrumPatternRecord& a, const SDrumPatternRecord& b) {
        if (a.beats != b.beats)
            return a.beats > b.beats;
        const int shorter = std::min(a.name.GetLength(), b.name.GetLength());
        const int order = std::memcmp(static_cast<const char*>(a.name), static_cast<const char*>(b.name),
                                      static_cast<std::size_t>(shorter));
        return order != 0 ? order > 0 : a.name.GetLength() > b.name.GetLength();
    });
}

bool CopyBuiltInPattern(const CString& sourceFile, const CString& targetFolder, const CString& targetFile)
{
    const CString extension(CDrumData::kExtension);
    // "Swing.ovd" gives 9 - 4 = 5, and Mid(5) must be the extension; ".ovd" alone gives 0 and is
    // refused.
    const int nameLength = targetFile.GetLength() - extension.GetLength();
    if (nameLength <= 0 || targetFile.Mid(nameLength) != extension
        || !CDrumData::IsValidName(targetFile.Left(nameLength)) || targetFolder.IsEmpty())
        return false;
    const CString builtInFolder = CDrumData::GetFolder(CDrumData::kBuiltInFolder);
    if (!PatternFiles(builtInFolder).contains(sourceFile.ToQString(), Qt::CaseSensitive))
        return false;
    const QString folder = targetFolder.ToQString();
    if (!QDir().mkpath(folder))
        return false;
    const QString target = folder + QLatin1Char('/') + targetFile.ToQString();
    // QFile::copy does not overwrite, so an existing target makes this fail and stay as it was.
    if (!QFile::copy(builtInFolder.ToQString() + QLatin1Char('/') + sourceFile.ToQString(), target))
        return false;
    // A copy of a resource is read-only; the user's copy is theirs to change.
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool DeleteUserPattern(const CString& name)
{
    CDrumData pattern;
    pattern.SetName(name);
    const CString path = pattern.GetPath(false, CDrumData::kUserFolder);
    return !path.IsEmpty() && QFile::exists(path.ToQString()) && QFile::remove(path.ToQString());
}

} // namespace ov
