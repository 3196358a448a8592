/*
 * Turns tuning files into a map of records, and the user's share of that map back into text. Both
 * sources pass through one parser, which marks each record with its origin; that mark later
 * decides what is written. Changing one tuning takes a load, a change to the map and a write, in
 * that order.
 */
#include "Dialogs/Templates/TabTemplates.h"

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

QByteArray ReadAllBytes(const CString& path)
{
    QFile file(path.ToQString());
    // A file that cannot be opened counts as empty text, so a missing user file simply means no
    // user templates.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

void ReadTabTemplatesText(CTabTemplateMap& map, const QByteArray& bytes, bool builtIn)
{
    const int end = bytes.indexOf('\0');
    std::istringstream stream(std::string(bytes.constData(), static_cast<std::size_t>(end < 0 ? bytes.size() : end)));
    stream.imbue(std::locale::classic());
    for (;;) {
        std::string name;
        int count = 0;
        // A count of 0 is accepted and gives a template without notes.
        if (!(stream >> name) || !(stream >> count) || count < 0)
            return;
        STabTemplate record;
        record.fileName = CString(name);
        record.stringCount = count;
        record.builtIn = builtIn;
        // One by one: a count the text does not hold ends the read.
        for (int index = 0; index < count; ++index) {
            int note = 0;
            if (!(stream >> note))
                return;
            record.notes.push_back(note);
        }
        // The text "Drop_D 3 64 59 55" is kept under "Drop D" with three notes; a later record
        // with the same key replaces it.
        map[TemplateDisplayName(record.fileName)] = record;
    }
}

void ReadTabTemplates(CTabTemplateMap& map, const CString& path, bool builtIn)
{
    ReadTabTemplatesText(map, ReadAllBytes(path), builtIn);
}

void LoadTabTemplates(CTabTemplateMap& map)
{
    map.clear();
    ReadTabTemplates(map, kBuiltInTabTemplates, true);
    ReadTabTemplates(map, GetUserDataFolder(kTabTemplatesFileName), false);
}

QByteArray FormatUserTabTemplates(const CTabTemplateMap& map)
{
    QByteArray text;
    for (const auto& entry : map) {
        const STabTemplate& record = entry.second;
        // The mark belongs to the last record stored under the name, so a user tuning that shadows
        // a built-in one is still written.
        if (record.builtIn)
            continue;
        text += QByteArray(static_cast<const char*>(record.fileName)) + ' ' + QByteArray::number(record.stringCount);
        for (const int note : record.notes)
            text += ' ' + QByteArray::number(note);
        text += '\n';
    }
    return text;
}

void WriteTabTemplates(const CTabTemplateMap& map)
{
    const QString path = GetUserDataFolder(kTabTemplatesFileName).ToQString();
    // QSaveFile does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write(FormatUserTabTemplates(map));
    file.commit();
}

} // namespace ov
