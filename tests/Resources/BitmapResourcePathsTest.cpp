/*
 * Checks the tables that map bitmap and cursor ids to resource paths against the pictures actually
 * built into the program. Two tab-separated lists, found through macros set by the build, supply
 * the expected sizes and the pictures that have no id. The tests compare in both directions, from
 * row to file and from file to row, and then look into the pictures for size, colour and cursor
 * hot spot. The last test runs the picture generator again and compares its output with the
 * built-in files. The fixed totals have to be changed whenever a row or a picture is added or
 * removed.
 */
#include "Resources/BitmapResourcePaths.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "Mac/MacMFC/Input/CursorFile.h"
#include "Resources/CommandIconMap.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace ov {
namespace {

// Every shipped file with the size of its canvas, as the generator lists it.
std::map<QString, QSize> BitmapPathsPictureSizes()
{
    // Each line holds path, width and height; lines with another number of cells are skipped. A
    // list that can't be opened gives an empty map, which fails the calling tests through their
    // own checks or totals instead of passing them unnoticed.
    std::map<QString, QSize> sizes;
    QFile file(QStringLiteral(OV_PICTURE_SIZES));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sizes;
    QTextStream in(&file);
    // Without this the stream would decode the paths with the codec of the machine's locale.
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        if (cells.size() == 3)
            sizes[cells[0]] = QSize(cells[1].toInt(), cells[2].toInt());
    }
    return sizes;
}

// The pictures that code names by path alone (no id), from the table.
std::set<QString> BitmapPathsPathOnlyPictures()
{
    // Only rows of four cells that start with "picture" count, and the path is the last cell. It
    // is stored as written, so it must already have the ":/" form to match the paths of the
    // directory walk in NoResourceLacksARow.
    std::set<QString> paths;
    QFile file(QStringLiteral(OV_PICTURE_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return paths;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        if (cells.size() == 4 && cells[0] == QLatin1String("picture"))
            paths.insert(cells[3]);
    }
    return paths;
}

// ":icons/x" names the same resource as ":/icons/x".
QString BitmapPathsAbsolute(const QString& path)
{
    // Cuts off the leading colon and puts ":/" in front, so ":icons/x" becomes ":/icons/x". The
    // path has to begin with a colon, or its first letter would be lost.
    return path.startsWith(QLatin1String(":/")) ? path : QStringLiteral(":/") + path.mid(1);
}

TEST(BitmapResourcePathsTest, TablesHoldEveryRowOnce)
{
    const BitmapResourcePaths& paths = GetBitmapResourcePaths();
    EXPECT_EQ(paths.bitmaps.size(), 1319u);
    EXPECT_EQ(paths.cursors.size(), 425u);
    // The maps are sorted by id, so the first and last entries are the smallest and largest ids.
    EXPECT_EQ(paths.bitmaps.begin()->first, 132u);
    // This id does not fit into 16 bits, so keys and lookups must not be narrowed to a WORD.
    EXPECT_EQ(paths.bitmaps.rbegin()->first, 647957u);
    EXPECT_EQ(paths.cursors.begin()->first, 165u);
    EXPECT_EQ(paths.cursors.rbegin()->first, 20607u);
    EXPECT_STREQ(FindBitmapResourcePath(64720, kBitmapResourceKind),
                 ":/icons/toolbars/input_output/Export to MP3_color.svg");
    EXPECT_STREQ(FindBitmapResourcePath(17041, kCursorResourceKind), ":/cursors/palettes/1EText_del.cur");
    EXPECT_STREQ(FindBitmapResourcePath(647900, kBitmapResourceKind), ":/icons/statusbar/Vertical_grey.svg");
    EXPECT_EQ(FindBitmapResourcePath(0, kBitmapResourceKind), nullptr);
    // 878 lies between the smallest and largest id, so this is a hole in the table and not merely
    // an id out of range.
    EXPECT_EQ(FindBitmapResourcePath(878, kBitmapResourceKind), nullptr);
}

TEST(BitmapResourcePathsTest, EveryFileLoadsAtItsSize)
{
    const std::map<QString, QSize> sizes = BitmapPathsPictureSizes();
    ASSERT_FALSE(sizes.empty()) << OV_PICTURE_SIZES;
    int loaded = 0;
    for (const auto& [path, size] : sizes) {
        // An ASSERT, since the size checks below would say nothing useful about a file that isn't
        // there.
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        if (path.endsWith(QLatin1String(".svg"))) {
            // Qt loads an SVG through two separate plugins, the icon engine behind QIcon and the
            // image format behind QImageReader, so both ways are checked.
            const QIcon icon(path);
            EXPECT_FALSE(icon.isNull()) << path.toStdString();
            EXPECT_EQ(QImageReader(path).size(), size) << path.toStdString();
            EXPECT_EQ(icon.pixmap(size).size(), size) << path.toStdString();
        } else {
            EXPECT_EQ(QPixmap(path).size(), size) << path.toStdString();
        }
        ++loaded;
    }
    // Together with the same total in NoResourceLacksARow this ties the length of the size list to
    // the number of files in the resource folders.
    EXPECT_EQ(loaded, 1562);
}

TEST(BitmapResourcePathsTest, EveryRowWithFileIsShipped)
{
    const std::map<QString, QSize> sizes = BitmapPathsPictureSizes();
    const BitmapResourcePaths& paths = GetBitmapResourcePaths();
    for (const auto* map : {&paths.bitmaps, &paths.cursors}) {
        for (const auto& [id, path] : *map) {
            const QString name = QString::fromUtf8(path);
            // A row may name a file that isn't shipped, but then the size list must not have it
            // either. The path is looked up exactly as the row spells it, so the list has to keep
            // a spelling like ":icons/midiconsole/arrow_up.svg" without the slash.
            EXPECT_EQ(QFile::exists(name), sizes.count(name) != 0) << id << " " << path;
        }
    }
}

TEST(BitmapResourcePathsTest, RowsWithoutFileGiveNoPixmap)
{
    // These ids do have rows. Callers must therefore tell two cases apart: a null path for an id
    // without a row, and a valid path whose picture fails to load.
    const struct {
        UINT id;
        int kind;
    } cases[] = {{132, kBitmapResourceKind},   {64250, kBitmapResourceKind}, {64735, kBitmapResourceKind},
                 {41744, kBitmapResourceKind}, {219, kCursorResourceKind},   {20601, kCursorResourceKind}};
    for (const auto& c : cases) {
        const char* path = FindBitmapResourcePath(c.id, c.kind);
        ASSERT_NE(path, nullptr) << c.id;
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(path))) << c.id;
        EXPECT_TRUE(QPixmap(QString::fromUtf8(path)).isNull()) << c.id;
    }
}

TEST(BitmapResourcePathsTest, RelativeMidiConsolePathResolves)
{
    const char* path = FindBitmapResourcePath(64262, kBitmapResourceKind);
    ASSERT_STREQ(path, ":icons/midiconsole/arrow_up.svg");
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));
    EXPECT_FALSE(QIcon(QString::fromUtf8(path)).isNull());
    // Both spellings are opened and compared byte by byte, which shows that they reach the same
    // resource and not just two that exist.
    QFile relative(QString::fromUtf8(path));
    QFile absolute(QStringLiteral(":/icons/midiconsole/arrow_up.svg"));
    ASSERT_TRUE(relative.open(QIODevice::ReadOnly));
    ASSERT_TRUE(absolute.open(QIODevice::ReadOnly));
    EXPECT_EQ(relative.readAll(), absolute.readAll());
}

TEST(BitmapResourcePathsTest, SharedFiles)
{
    // EXPECT_STREQ compares the text, so the rows may hold separate copies of the same path.
    EXPECT_STREQ(FindBitmapResourcePath(749, kBitmapResourceKind), FindBitmapResourcePath(64221, kBitmapResourceKind));
    EXPECT_STREQ(FindBitmapResourcePath(749, kBitmapResourceKind), ":/icons/toolbars/tools/Page Setup_white.svg");
    for (const UINT id : {16577u, 16833u})
        EXPECT_STREQ(FindBitmapResourcePath(id, kCursorResourceKind), FindBitmapResourcePath(16529, kCursorResourceKind));
    EXPECT_STREQ(FindBitmapResourcePath(16529, kCursorResourceKind), ":/cursors/palettes/1EText_ins.cur");
}

TEST(BitmapResourcePathsTest, NoResourceLacksARow)
{
    // Works from the files back to the tables: whatever lies in the four resource folders must be
    // named by a row or by the list of pictures without an id.
    std::set<QString> named = BitmapPathsPathOnlyPictures();
    ASSERT_FALSE(named.empty());
    const BitmapResourcePaths& paths = GetBitmapResourcePaths();
    for (const auto* map : {&paths.bitmaps, &paths.cursors})
        for (const auto& row : *map)
            named.insert(BitmapPathsAbsolute(QString::fromUtf8(row.second)));
    int files = 0;
    for (const char* root : {":/icons", ":/cursors", ":/logo", ":/splash"}) {
        QDirIterator it(QString::fromLatin1(root), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_TRUE(named.count(path)) << path.toStdString();
            ++files;
        }
    }
    EXPECT_EQ(files, 1562);
}

// The pixmap of a shipped picture at the size it loads at.
QImage BitmapPathsImage(const QString& path)
{
    // An SVG is rendered at the size its reader reports, other files are read as they are. Both
    // end in the same pixel format, so the colour test can treat them alike.
    const QSize size = QImageReader(path).size();
    if (path.endsWith(QLatin1String(".svg")))
        return QIcon(path).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST(BitmapResourcePathsTest, PicturesHaveTheSizesOfTheButtonsThatShowThem)
{
    // The cells of the symbol selector's pages (and the 69 x 31 cells of
    // the second group of barlines and repeats); pictures of the palette
    // bars ("_ls") are 30 x 30 buttons.
    const std::map<QString, std::set<std::pair<int, int>>> cells = {
        { "Accidentals", { { 31, 31 } } },    { "Articulations", { { 31, 31 } } },
        { "BarlinesRepeats", { { 31, 46 }, { 69, 31 } } },
        { "Clefs", { { 31, 46 } } },          { "Dynamics", { { 69, 31 } } },
        { "Expressions", { { 31, 31 } } },    { "KeySignatures", { { 31, 46 } } },
        { "Notes", { { 31, 31 } } },          { "Ottavas", { { 31, 46 } } },
        { "Rests", { { 31, 31 } } },          { "Tempo", { { 69, 31 } } },
        { "TextTools", { { 31, 31 } } },      { "TimeSignatures", { { 31, 46 } } },
        { "Tuplets", { { 31, 31 } } },
    };
    const QString palettes = QStringLiteral(":/icons/palettes/");
    std::map<QString, int> checked;
    for (const auto& [id, path] : GetBitmapResourcePaths().bitmaps) {
        const QString name = QString::fromUtf8(path);
        if (!name.startsWith(palettes) || !QFile::exists(name))
            continue;
        // Only files directly inside a page's folder are measured: "Clefs/name.svg" gives two
        // parts, while a file in a deeper folder gives more and is skipped.
        const QStringList parts = name.mid(palettes.size()).split(QLatin1Char('/'));
        if (parts.size() != 2 || cells.count(parts[0]) == 0)
            continue;
        const QSize size = QImageReader(name).size();
        if (parts[1].contains(QLatin1String("_ls_"))) {
            EXPECT_EQ(size, QSize(30, 30)) << name.toStdString();
        } else {
            // A page may allow several sizes; a picture of BarlinesRepeats passes as 31 x 46 or as
            // 69 x 31.
            EXPECT_EQ(cells.at(parts[0]).count({ size.width(), size.height() }), 1u) << name.toStdString();
        }
        ++checked[parts[0]];
    }
    // Only names found in cells are ever counted, so equal sizes mean that each of the 14 pages
    // had at least one picture checked.
    EXPECT_EQ(checked.size(), cells.size()) << "every page has pictures";
    // Tab-page buttons are 44 x 44.
    for (const int command : { 57600, 57601, 57603 }) {
        for (int column = 0; column < 4; ++column) {
            // Goes through both tables, from command and column to a bitmap id and from there to a
            // path. The row must exist, while its file may be absent and is then skipped.
            const char* path = FindBitmapResourcePath(FindIconBitmapId(command, column, 0, false), kBitmapResourceKind);
            ASSERT_NE(path, nullptr) << command << " " << column;
            if (QFile::exists(QString::fromUtf8(path))) {
                EXPECT_EQ(QImageReader(QString::fromUtf8(path)).size(), QSize(44, 44)) << path;
            }
        }
    }
    for (const auto& [id, path] : GetBitmapResourcePaths().cursors) {
        if (QFile::exists(QString::fromUtf8(path))) {
            EXPECT_EQ(QPixmap(QString::fromUtf8(path)).size(), QSize(32, 32)) << id;
        }
    }
}

TEST(BitmapResourcePathsTest, StateSuffixesKeepTheirColours)
{
    // What every opaque pixel of a face must be, and what one of them must
    // show.
    const auto isGrey = [](QRgb pixel) {
        // The gap between the strongest and weakest channel: 120, 130, 140 differs by 20 and
        // counts as grey, 100, 120, 130 differs by 30 and doesn't.
        return std::max({ qRed(pixel), qGreen(pixel), qBlue(pixel) })
                   - std::min({ qRed(pixel), qGreen(pixel), qBlue(pixel) })
            <= 24;
    };
    const auto isLight = [](QRgb pixel) { return qGray(pixel) >= 200; };
    // Blue must lead red by 60 or more, so 40, 110, 200 is an accent and no neutral grey can be
    // one.
    const auto isAccent = [](QRgb pixel) { return qBlue(pixel) >= qRed(pixel) + 60; };
    const auto isInkOrAccent = [&](QRgb pixel) { return qGray(pixel) < 100 || isAccent(pixel); };
    const auto any = [](QRgb) { return true; };
    struct Suffix {
        const char* suffix;
        std::function<bool(QRgb)> every;
        std::function<bool(QRgb)> some;
    };
    const Suffix suffixes[] = {
        { "_white.", isLight, isLight },        // pressed, and every dark-theme state
        { "_grey.", isGrey, isGrey },           // disabled
        { "_color.", any, isInkOrAccent },      // normal, light theme
        { "_down.", any, isAccent },            // pressed button on the accent face
    };
    std::map<std::string, int> checked;
    std::set<QString> seen;
    for (const auto& [id, path] : GetBitmapResourcePaths().bitmaps) {
        // Several ids can share a file and a path can be spelled in two ways; the common form lets
        // seen examine each picture once.
        const QString name = BitmapPathsAbsolute(QString::fromUtf8(path));
        // The console's small arrows name their direction, not a state.
        if (!QFile::exists(name) || !seen.insert(name).second
            || name.startsWith(QLatin1String(":/icons/midiconsole/arrow")))
            continue;
        for (const Suffix& suffix : suffixes) {
            if (!name.contains(QLatin1String(suffix.suffix)))
                continue;
            const QImage image = BitmapPathsImage(name);
            // The start values make an empty or fully transparent picture fail: every stays true,
            // but some is never set.
            bool every = true;
            bool some = false;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // Edges blend into the background; only solid ink counts
                    // for the face, any visible ink shows its colour.
                    if (qAlpha(pixel) >= 192)
                        every = every && suffix.every(pixel);
                    // The lower limit lets faint pixels prove a colour without letting them break
                    // the rule for the face. A pixel with alpha 100 can set some but can't clear
                    // every.
                    if (qAlpha(pixel) >= 64)
                        some = some || suffix.some(pixel);
                }
            }
            EXPECT_TRUE(every) << name.toStdString() << ": a pixel of another colour";
            EXPECT_TRUE(some) << name.toStdString() << ": no pixel of its colour";
            ++checked[suffix.suffix];
        }
    }
    for (const Suffix& suffix : suffixes)
        EXPECT_GT(checked[suffix.suffix], 0) << suffix.suffix;
}

TEST(BitmapResourcePathsTest, CursorHotSpotsLieOnTheirSymbol)
{
    int cursors = 0;
    std::set<std::string> seen;
    for (const auto& [id, path] : GetBitmapResourcePaths().cursors) {
        // Rows that share a cursor file are examined once, so the total below counts files and not
        // ids.
        if (!QFile::exists(QString::fromUtf8(path)) || !seen.insert(path).second)
            continue;
        CPoint hotSpot(-1, -1);
        ASSERT_TRUE(ReadCursorHotSpot(path, hotSpot)) << id << " " << path;
        const QImage image = QImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_ARGB32);
        // The point the tool acts on is drawn: ink within two pixels.
        bool inked = false;
        // A square of 5 x 5 pixels around the hot spot. For a hot spot at 0, 0 it starts at -2,
        // and valid() keeps those outside pixels from being read.
        for (int y = hotSpot.y - 2; y <= hotSpot.y + 2; ++y) {
            for (int x = hotSpot.x - 2; x <= hotSpot.x + 2; ++x)
                inked = inked || (image.valid(x, y) && qAlpha(image.pixel(x, y)) >= 128);
        }
        EXPECT_TRUE(inked) << id << " " << path << " at " << hotSpot.x << "," << hotSpot.y;
        ++cursors;
    }
    EXPECT_GT(cursors, 300);
}

TEST(BitmapResourcePathsTest, CursorFilesHaveHotSpotInside)
{
    int cursors = 0;
    for (const auto& [id, path] : GetBitmapResourcePaths().cursors) {
        if (!QFile::exists(QString::fromUtf8(path)))
            continue;
        // Starts outside the picture, so a reader that reports success without setting the point
        // fails the range check.
        CPoint hotSpot(-1, -1);
        ASSERT_TRUE(ReadCursorHotSpot(path, hotSpot)) << id << " " << path;
        EXPECT_TRUE(hotSpot.x >= 0 && hotSpot.x < 32 && hotSpot.y >= 0 && hotSpot.y < 32) << id << " " << path;
        EXPECT_EQ(QPixmap(QString::fromUtf8(path)).size(), QSize(32, 32)) << id;
        ++cursors;
    }
    // Counts rows, not distinct files: of the 425 cursor rows, 219 and 20601 have no file, which
    // leaves 423.
    EXPECT_EQ(cursors, 423);
}

// A second run of the generator writes the same bytes as the build's run.
TEST(PictureGeneratorTest, SecondRunGivesSameBytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile argumentFile(QStringLiteral(OV_PICTURE_ARGUMENTS));
    ASSERT_TRUE(argumentFile.open(QIODevice::ReadOnly | QIODevice::Text));
    // One argument per line; dropping empty parts keeps a final line break from becoming an empty
    // argument.
    QStringList arguments = QString::fromUtf8(argumentFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The output goes to the temporary folder, which is deleted with its object, so the files of
    // the build aren't touched.
    arguments << QStringLiteral("--out") << folder.path();
    QProcess generator;
    generator.start(QStringLiteral(OV_PYTHON3), arguments);
    // Waits up to two minutes, and also returns false if the interpreter couldn't be started.
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    int compared = 0;
    for (const auto& entry : BitmapPathsPictureSizes()) {
        const QString& path = entry.first;
        QFile built(path);
        // Removing ":/" turns the resource path into one relative to the output folder. The path
        // is made absolute first, since ":icons/midiconsole/arrow_up.svg" would otherwise lose the
        // "i" of its folder.
        QFile again(folder.path() + QLatin1Char('/') + BitmapPathsAbsolute(path).mid(2));
        ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << path.toStdString();
        ASSERT_TRUE(again.open(QIODevice::ReadOnly)) << path.toStdString();
        // Comparing inside EXPECT_TRUE keeps the whole file contents out of a failure message,
        // which then shows only the path.
        EXPECT_TRUE(built.readAll() == again.readAll()) << path.toStdString();
        ++compared;
    }
    // Fails if the size list was empty or short, when the loop would have compared little or
    // nothing.
    EXPECT_EQ(compared, 1562);
}

} // namespace
} // namespace ov
