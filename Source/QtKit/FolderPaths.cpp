/*
 * Puts path texts together from the locations Qt reports, and makes, checks and lists folders. The
 * path getters do not look whether a folder exists; GetTempFilePath and CreateFolderPath are the
 * ones that write to disk. Failures raise no error: a missing location or temporary file comes
 * back as an empty text.
 */
#include "QtKit/FolderPaths.h"

#include "Mac/MacMFC/Collections/StringArray.h"
#include "Mac/MacMFC/IO/FileFind.h"
#include "Mac/MacMFC/WinApi/WinApiFiles.h"
#include "Mac/MacMFC/WinApi/WinApiTemp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>

#include <unistd.h>

namespace ov {

namespace {

CString AppendSubPath(CString folder, const CString& subPath)
{
    if (!subPath.IsEmpty()) {
        folder += '/';
        folder += subPath;
    }
    return folder;
}

CString FirstLocation(QStandardPaths::StandardLocation location)
{
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return CString(QStandardPaths::standardLocations(location).value(0));
}

QStandardPaths::StandardLocation StandardLocationOf(int kind)
{
    switch (kind) {
    case kPicturesFolder:
        return QStandardPaths::PicturesLocation;
    case kMusicFolder:
        return QStandardPaths::MusicLocation;
    case kHomeFolder:
        return QStandardPaths::HomeLocation;
    default:
        return QStandardPaths::DocumentsLocation;
    }
}

} // namespace

CString GetUserDataFolder(const CString& subPath)
{
    return AppendSubPath(FirstLocation(QStandardPaths::AppDataLocation), subPath);
}

CString GetStandardFolder(int kind)
{
    return FirstLocation(StandardLocationOf(kind));
}

CString GetStandardFolderPath(int kind, const CString& subPath)
{
    return AppendSubPath(GetStandardFolder(kind), subPath);
}

CString GetApplicationFolderPath(const CString& subPath)
{
    return AppendSubPath(CString(QCoreApplication::applicationDirPath()), subPath);
}

CString GetResourcesFolder()
{
    return GetApplicationFolderPath("resources");
}

CString GetModuleFolderPath(const CString& name)
{
    if (QCoreApplication::instance() == nullptr)
        return name;
    const CString program(QCoreApplication::applicationFilePath());
    // The + 1 keeps the slash: "/opt/app/run" with "x.dat" gives "/opt/app/x.dat".
    return program.Left(program.ReverseFind('/') + 1) + name;
}

CString GetTempFilePath(const CString& extension)
{
    char folder[MAX_PATH] = {};
    if (GetTempPathA(sizeof folder, folder) == 0)
        return CString();
    QTemporaryFile file(QString::fromUtf8(folder) + QLatin1Char('/') + extension.ToQString()
                        + QStringLiteral("XXXXXX.") + extension.ToQString());
    // Without this the file would be deleted when the local object goes at the end of the
    // function.
    file.setAutoRemove(false);
    // Opening creates the file and settles the random part, so the name is read only afterwards.
    if (!file.open())
        return CString();
    return CString(file.fileName());
}

bool IsPrivateFolder(const CString& path)
{
    const QFileInfo info(path.ToQString());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The link test is needed because isDir also holds for a link to a folder. Mode 0700 passes,
    // 0750 does not.
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::geteuid() && (info.permissions() & others) == 0;
}

void CreateFolderPath(const CString& path)
{
    // Parents come first, since one call makes only the last level: "/a/b" tries "", "/a" and then
    // "/a/b".
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == '/' || path[i] == '\\')
            CreateDirectoryA(path.Left(i), nullptr);
    }
    CreateDirectoryA(path, nullptr);
}

void ListFolderFiles(const CString& folder, CStringArray& files, BOOL recursive)
{
    // The search's "*" is every name; "*.*" would skip names without a dot.
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "/*");
    while (more) {
        // The result tells whether another entry follows, so the current one is handled even when
        // it is false.
        more = finder.FindNextFile();
        // Recursing into "." would list the same folder without end.
        if (finder.IsDots())
            continue;
        if (!finder.IsDirectory())
            files.Add(finder.GetFilePath());
        else if (recursive)
            ListFolderFiles(finder.GetFilePath(), files, recursive);
    }
}

} // namespace ov
