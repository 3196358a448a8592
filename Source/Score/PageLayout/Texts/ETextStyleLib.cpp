/*
 * Turns a table of text styles into a file of fixed-size records and back. Construction empties
 * the table and loads the first candidate file that opens; destruction saves unless the outcome is
 * already settled or the file has to be kept. Two flags carry that decision: Load raises
 * m_bKeepFile, Commit and the header's Discard raise m_bSettled, and both are tested before any
 * automatic save. ReadRecord and WriteRecord must handle the same fields in the same order, since
 * nothing in a record marks where a field begins.
 */
#include "Score/PageLayout/Texts/ETextStyleLib.h"

#include "Score/PageLayout/PaggingLogging.h"
#include "Score/ProgramFolders.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <cstring>
#include <string>

namespace ov {

namespace {

constexpr char kFileName[] = "Tessavin.tsl";
constexpr char kMagic[4] = { 'V', 'R', 'T', 'L' };
constexpr char kVersion[4] = { 0, 0, 0, 1 };

// Keeps a text field of a read record terminated, cut at a whole character.
void TerminateText(char* field, int size)
{
    // Source and destination are the same buffer, so the text is copied out first. The bounded
    // length keeps a field without a terminator from being read past its end.
    const std::string text(field, strnlen(field, static_cast<size_t>(size)));
    CETextStyleMgr::CopyStyleText(field, size, text.c_str());
}

void ReadRecord(QDataStream& stream, tagETextStyle& style)
{
    std::memset(&style, 0, sizeof(style));
    LOGFONT& font = style.font;
    stream.readRawData(style.name, sizeof(style.name));
    qint32 numbers[5];
    for (qint32& number : numbers)
        stream >> number;
    font.lfHeight = numbers[0];
    font.lfWidth = numbers[1];
    font.lfEscapement = numbers[2];
    font.lfOrientation = numbers[3];
    font.lfWeight = numbers[4];
    for (BYTE* field : { &font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
                         &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily })
        stream >> *field;
    stream.readRawData(font.lfFaceName, sizeof(font.lfFaceName));
    quint32 color = 0;
    quint32 frameFlags = 0;
    stream >> color >> frameFlags;
    style.color = color;
    style.frameFlags = frameFlags;
    TerminateText(style.name, sizeof(style.name));
    TerminateText(font.lfFaceName, sizeof(font.lfFaceName));
}

void WriteRecord(QDataStream& stream, const tagETextStyle& style)
{
    const LOGFONT& font = style.font;
    stream.writeRawData(style.name, sizeof(style.name));
    // The cast fixes each number at four bytes whatever the width of LONG; together the fields
    // make 64 + 20 + 8 + 256 + 8 = 356 bytes.
    for (LONG number : { font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight })
        stream << static_cast<qint32>(number);
    for (BYTE field : { font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                        font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily })
        stream << field;
    stream.writeRawData(font.lfFaceName, sizeof(font.lfFaceName));
    stream << static_cast<quint32>(style.color) << static_cast<quint32>(style.frameFlags);
}

// The user-data folder's path with the name glued on: where earlier versions
// kept the library, beside the folder rather than inside it.
CString GluedLibraryPath()
{
    // For a folder /a/data this gives /a/dataTessavin.tsl, whereas GetLibraryPath gives
    // /a/data/Tessavin.tsl.
    return GetProgramFolders().UserDataFolder() + kFileName;
}

} // namespace

CETextStyleLib::CETextStyleLib()
{
    // LoadFrom appends, so the table has to start out empty.
    SetSize(0);
    Load();
}

CETextStyleLib::~CETextStyleLib()
{
    if (m_bSettled)
        return;
    if (m_bKeepFile) {
        qCWarning(lcPagging).noquote() << "the text-style library" << GetLibraryPath().ToQString()
                                       << "could not be read and is left as it is";
        return;
    }
    Save();
}

bool CETextStyleLib::Load()
{
    const CString primary = GetLibraryPath();
    // The first file that opens decides the result, even when its contents are rejected; later
    // paths are tried only when opening fails. A primary file that exists but does not open sets
    // the keep flag, yet the fallbacks may still fill the table.
    for (const CString& path : { primary, GluedLibraryPath(), GetModuleFolderPath() }) {
        QFile file(path.ToQString());
        if (!file.open(QIODevice::ReadOnly)) {
            if (path == primary && file.exists())
                m_bKeepFile = true;
            continue;
        }
        // LoadFrom also returns false after a partial last record, so the count tells whether
        // anything was taken over. A primary file of zero bytes is not protected and may be
        // replaced.
        const qint64 before = GetSize();
        const bool loaded = LoadFrom(file);
        // A file rejected as a whole must not be replaced by what this object
        // saves; one with a partial last record keeps its complete records.
        if (path == primary && !loaded && GetSize() == before && file.size() != 0)
            m_bKeepFile = true;
        return loaded;
    }
    return false;
}

bool CETextStyleLib::LoadFrom(QIODevice& device)
{
    char header[kHeaderSize];
    if (device.read(header, kHeaderSize) != kHeaderSize || std::memcmp(header, kMagic, sizeof(kMagic)) != 0
        || std::memcmp(header + sizeof(kMagic), kVersion, sizeof(kVersion)) != 0)
        return false;
    for (;;) {
        const QByteArray record = device.read(kRecordSize);
        // An empty read means the data ended on a record boundary. With 8 + 356 + 100 bytes, one
        // style is added and the 100 left over give false.
        if (record.size() < kRecordSize)
            return record.isEmpty();
        QDataStream stream(record);
        stream.setByteOrder(QDataStream::LittleEndian);
        tagETextStyle style;
        ReadRecord(stream, style);
        AddStyle(style);
    }
}

bool CETextStyleLib::Save()
{
    const QString path = GetLibraryPath().ToQString();
    // QSaveFile does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.writeRawData(kMagic, sizeof(kMagic));
    stream.writeRawData(kVersion, sizeof(kVersion));
    for (int index = 0; index < GetSize(); ++index)
        WriteRecord(stream, GetAt(index));
    // A failed stream write must not reach commit, which would put the incomplete file in place of
    // the old one.
    if (stream.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CETextStyleLib::Commit()
{
    // Settled before the attempt, so the destructor does not repeat a save that failed here.
    m_bSettled = true;
    return !m_bKeepFile && Save();
}

int CETextStyleLib::FindByName(const char* name) const
{
    for (int index = 0; index < GetSize(); ++index) {
        if (std::strcmp(GetAt(index).name, name) == 0)
            return index;
    }
    return -1;
}

CString CETextStyleLib::GetLibraryPath()
{
    return CString(QDir(GetProgramFolders().UserDataFolder().ToQString()).filePath(QString::fromLatin1(kFileName)));
}

CString CETextStyleLib::GetModuleFolderPath()
{
    return GetProgramFolders().ApplicationFolder(kFileName);
}

} // namespace ov
