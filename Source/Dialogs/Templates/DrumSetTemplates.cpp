/*
 * Reads and writes the user's named drum maps as one file of names and raw key bytes. Loading goes
 * from the user-data path to the file's bytes and then to a parser that works on memory alone;
 * saving formats the whole table first and then replaces the file in one step. Reader and writer
 * depend on each other's handling of white space, because the reader splits on it and skips it.
 * Reading adds to the table it is given, and the load call is what clears it first.
 */
#include "Dialogs/Templates/DrumSetTemplates.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <locale>
#include <sstream>
#include <string>

namespace ov {

namespace {

constexpr UINT kDefaultTemplateName = 50069; // "<default>"
constexpr int kHeaderRows = 5;
constexpr int kHeaderPositions = 25;

// Row r (0 to 4) is the map of r + 1 lines.
int PositionOf(int entry)
{
    return CDrumMap::kFirstPosition + entry;
}

// Each key is set to 0 explicitly, so the result does not rest on what a new CDrumMap holds.
CDrumMap EmptyMap()
{
    CDrumMap map;
    for (int row = 1; row <= CDrumMap::kRows; ++row) {
        for (int entry = 0; entry < CDrumMap::kEntries; ++entry)
            map.SetKey(row, PositionOf(entry), 0);
    }
    return map;
}

// Space and bytes 9 to 13 are the white space that the reader's stream skips, and the two must
// agree: a key written as byte 10 would be skipped on reading and shift the keys after it by one
// place.
bool IsFileSpace(BYTE byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

void StoreDefault(CDrumSetTemplateMap& table)
{
    const CString name = LoadResString(kDefaultTemplateName);
    SDrumSetTemplate record;
    record.storedName = name;
    record.map.SetDefault();
    table[name] = record;
}

} // namespace

void ReadDrumSetTemplatesText(CDrumSetTemplateMap& table, const QByteArray* bytes)
{
    if (bytes == nullptr) {
        StoreDefault(table);
        return;
    }
    // The length is passed along because the text holds zero bytes, which would end a C string.
    std::istringstream stream(std::string(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    // The classic locale keeps numbers and white space the same whatever the global locale is.
    stream.imbue(std::locale::classic());
    unsigned long first = 0;
    int rows = 0;
    int positions = 0;
    if (!(stream >> first >> rows >> positions) || rows != kHeaderRows || positions != kHeaderPositions) {
        StoreDefault(table);
        return;
    }
    for (;;) {
        std::string name;
        if (!(stream >> name))
            return;
        // The name ends at a zero byte; a name that starts with one is none.
        SDrumSetTemplate record;
        record.storedName = CString(name);
        if (record.storedName.IsEmpty())
            return;
        record.map = EmptyMap();
        // A template cut short keeps 0 for the bytes it lacks.
        for (int row = 1; row <= CDrumMap::kRows; ++row) {
            for (int entry = 0; entry < CDrumMap::kEntries; ++entry) {
                // Skips the separating space and takes the next byte as it is. Once the stream has
                // failed it stays failed, so the next attempt to read a name ends the loop.
                char byte = 0;
                if (stream >> byte)
                    record.map.SetKey(row, PositionOf(entry), static_cast<BYTE>(byte));
            }
        }
        table[TemplateDisplayName(record.storedName)] = record;
    }
}

void ReadDrumSetTemplates(CDrumSetTemplateMap& table, const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ReadDrumSetTemplatesText(table, nullptr);
        return;
    }
    const QByteArray bytes = file.readAll();
    ReadDrumSetTemplatesText(table, &bytes);
}

void LoadDrumSetTemplates(CDrumSetTemplateMap& table)
{
    table.clear();
    ReadDrumSetTemplates(table, GetUserDataFolder(kDrumSetTemplatesFileName));
}

QByteArray FormatDrumSetTemplates(const CDrumSetTemplateMap& table)
{
    QByteArray text("0\n5\n25");
    for (const auto& entry : table) {
        const SDrumSetTemplate& record = entry.second;
        text += '\n';
        text += QByteArray(static_cast<const char*>(TemplateStoredName(record.storedName)));
        for (int row = 1; row <= CDrumMap::kRows; ++row) {
            for (int position = 0; position < CDrumMap::kEntries; ++position) {
                const BYTE key = record.map.GetKey(row, PositionOf(position));
                text += ' ';
                // Key 38 goes out as the byte '&', key 9 as a zero byte.
                text += static_cast<char>(IsFileSpace(key) ? 0 : key);
            }
        }
    }
    return text;
}

void WriteDrumSetTemplates(const CDrumSetTemplateMap& table)
{
    const QString path = GetUserDataFolder(kDrumSetTemplatesFileName).ToQString();
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write(FormatDrumSetTemplates(table));
    file.commit();
}

CString FindDrumSetTemplateName(const CDrumSetTemplateMap& table, const CDrumMap& map)
{
    for (const auto& entry : table) {
        if (entry.second.map.Equals(map))
            return entry.first;
    }
    return CString();
}

} // namespace ov
