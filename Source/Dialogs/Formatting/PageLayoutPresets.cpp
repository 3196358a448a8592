/*
 * Turns page layouts into the bytes of a presets file and back. Loading reads the whole file into
 * memory and hands it to the parser, which checks the header, takes the count and keeps the
 * records that describe a page with room inside its margins. If the file cannot be opened or the
 * parser refuses it, the built-in layouts are returned instead. Saving writes header, count and
 * records in the order the parser expects, so a change to one side needs the same change on the
 * other.
 */
#include "Dialogs/Formatting/PageLayoutPresets.h"

#include "Dialogs/DialogsLogging.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Texts/TextEncoding.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QFile>

#include <algorithm>
#include <string>

namespace ov {

namespace {

constexpr char kHeader[] = "VER 008";
constexpr int kBuiltInCount = 24;
constexpr int kHighestPaperKind = CPageTemplate::kNoPaper;
constexpr int kHighestOrientation = CPageTemplate::kNoOrientation;

bool IsUsable(const CPageTemplate& layout)
{
    if (layout.width <= 0 || layout.height <= 0)
        return false;
    if (layout.topMargin < 0 || layout.bottomMargin < 0 || layout.leftMargin < 0 || layout.rightMargin < 0)
        return false;
    // The sums are made in 64 bits, since two large margins from a file could overflow an int and
    // pass. Equality is refused too: margins 600 and 400 on a width of 1000 leave 0.
    if (static_cast<long long>(layout.leftMargin) + layout.rightMargin >= layout.width ||
        static_cast<long long>(layout.topMargin) + layout.bottomMargin >= layout.height)
        return false;
    return layout.paperKind <= kHighestPaperKind && layout.orientation <= kHighestOrientation;
}

} // namespace

CString GetPageLayoutsPath()
{
    const CString folder = GetUserDataFolder("Pages");
    CreateFolderPath(folder);
    return folder + "/pages.ovp";
}

std::vector<CPageTemplate> BuiltInPageLayouts()
{
    std::vector<CPageTemplate> layouts(kBuiltInCount);
    for (int row = 0; row < kBuiltInCount; ++row)
        layouts[row].SetDefault(row);
    return layouts;
}

bool ReadPageLayouts(const BYTE* data, int size, std::vector<CPageTemplate>& layouts)
{
    if (data == nullptr || size <= 0)
        return false;
    // A writer's copy reads as the current file version without a header.
    CENFWriter bytes;
    bytes.WriteRaw(data, size);
    CENFReader reader(bytes, nullptr);
    std::string header;
    reader.ReadString(header, kEncodingUtf8);
    if (reader.IsCorrupt() || header != kHeader)
        return false;
    const int count = ReadEnfU8(reader);
    if (reader.IsCorrupt())
        return false;
    // Cleared only once header and count are read, so a return of false leaves the caller's list
    // as it was.
    layouts.clear();
    CPageTemplate layout;
    for (int i = 0; i < count; ++i) {
        layout.Read(reader, false);
        if (reader.IsCorrupt())
            break;
        if (IsUsable(layout))
            layouts.push_back(layout);
    }
    return true;
}

std::vector<CPageTemplate> LoadPageLayouts(const CString& path)
{
    QFile file(path.ToQString());
    std::vector<CPageTemplate> layouts;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // An empty file fails here and gets the built-in layouts, but a valid file with a count of
        // 0 gives an empty list.
        if (ReadPageLayouts(reinterpret_cast<const BYTE*>(data.constData()), data.size(), layouts))
            return layouts;
    }
    return BuiltInPageLayouts();
}

bool SavePageLayouts(const CString& path, const std::vector<CPageTemplate>& layouts)
{
    CENFWriter writer(path);
    writer.WriteString(std::string(kHeader), kEncodingUtf8);
    // Limited before the count is written, so that the count byte and the number of records agree:
    // 300 layouts give a count of 255 and 255 records.
    const int count = std::min(static_cast<int>(layouts.size()), kMaxPageLayouts);
    WriteEnfU8(writer, count);
    for (int i = 0; i < count; ++i)
        layouts[static_cast<std::size_t>(i)].Write(writer);
    if (writer.SaveToFile())
        return true;
    qCWarning(lcDialogs).noquote() << "The page layouts were not saved to" << path.ToQString();
    return false;
}

} // namespace ov
