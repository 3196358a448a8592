// The Quick-keys Map against the program's own key table and menus: the
// rows the generator makes and the PDF file the build wrote from them.

#include "manuals/QuickKeysMap.h"

#include "UI/DefaultShortcuts.h"

#include <gtest/gtest.h>

#include <poppler-qt5.h>

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {
namespace {

// Menu rows and window rows, joined in that order, are held against the default shortcuts, a few
// chosen menu paths and the text of the built PDF. The menus' key hints come as separate rows,
// which must not repeat a key of the joined rows and are added to them only for the PDF check.
// That check turns each row into one space-joined string and looks for it among the lines rebuilt
// from word positions, so it needs the words of a table row to lie at nearly the same height.
std::vector<SQuickKeysRow> TableRows()
{
    std::vector<SQuickKeysRow> rows = QuickKeysMenuRows();
    const std::vector<SQuickKeysRow> window = QuickKeysWindowRows();
    rows.insert(rows.end(), window.begin(), window.end());
    return rows;
}

// The text lines of every page of the PDF file: the words whose bottoms lie
// within two points of each other (bold and plain cells of one table row),
// left to right, joined by spaces.
QStringList PdfLines(const QString& path)
{
    constexpr double kLineTolerance = 2.0;
    QStringList lines;
    // A file that cannot be loaded gives an empty list, which the caller has to tell apart from a
    // missing row.
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    if (document == nullptr)
        return lines;
    for (int index = 0; index < document->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page(document->page(index));
        if (page == nullptr)
            continue;
        struct Word {
            double bottom;
            double left;
            QString text;
        };
        std::vector<Word> words;
        // Poppler hands the boxes over to the caller, so each is deleted once its text and
        // position are copied.
        for (Poppler::TextBox* box : page->textList()) {
            words.push_back({box->boundingBox().bottom(), box->boundingBox().left(), box->text()});
            delete box;
        }
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.bottom < b.bottom; });
        // The tolerance counts from the first word of a line, not from the previous word: bottoms
        // 100, 101.5 and 103 give two lines, as 103 is 3 from the first. The first word is at
        // distance 0 from itself, so every pass moves on by at least one word.
        for (std::size_t first = 0; first < words.size();) {
            std::size_t end = first;
            while (end < words.size() && words[end].bottom - words[first].bottom <= kLineTolerance)
                ++end;
            // Only the words of this line are reordered, so those after it stay sorted by bottom
            // for the next pass.
            std::sort(words.begin() + static_cast<std::ptrdiff_t>(first), words.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const Word& a, const Word& b) { return a.left < b.left; });
            QStringList texts;
            for (std::size_t i = first; i < end; ++i)
                texts.append(words[i].text);
            lines.append(texts.join(QLatin1Char(' ')));
            first = end;
        }
    }
    return lines;
}

TEST(QuickKeysMapTest, EveryDefaultKeyHasOneRowSayingWhatItDoes)
{
    std::vector<SQuickKeysRow> expected;
    for (const SDefaultShortcut& shortcut : GetDefaultShortcuts()) {
        ASSERT_NE(shortcut.what, nullptr) << shortcut.nID;
        EXPECT_GT(qstrlen(shortcut.what), 0U) << shortcut.nID;
        // A command with two keys gives two expected rows with the same text, one without keys
        // gives none.
        for (const char* key : shortcut.keys)
            expected.push_back({QString::fromUtf8(key), QString::fromUtf8(shortcut.what), QString()});
    }
    const std::vector<SQuickKeysRow> rows = TableRows();
    // The loop below indexes both lists by one counter, so unequal sizes must end the test here.
    // Rows are compared by position: the order of the shortcut table counts too.
    ASSERT_EQ(rows.size(), expected.size());
    QSet<QString> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].key, expected[i].key);
        EXPECT_EQ(rows[i].what, expected[i].what);
        EXPECT_FALSE(keys.contains(rows[i].key)) << "two commands share " << rows[i].key.toStdString();
        keys.insert(rows[i].key);
    }
}

TEST(QuickKeysMapTest, ACommandsRowNamesItsPlaceInTheMenus)
{
    const struct {
        const char* key;
        const char* menu; // empty: no menu entry
    } cases[] = {
        {"Ctrl+S", "File > Save"},
        {"Alt+Backspace", "Edit > Undo"},
        {"Shift+H", "Edit > Edit Mode > Hand"},
        {"Ctrl+G", "View > Go To"},
        {"B", "Edit > Special > Beam Notes"},
        {"Ctrl+Q", "File > Quit Orvella 64"},
        {"1", ""},
        {"F1", ""},
    };
    const std::vector<SQuickKeysRow> rows = TableRows();
    for (const auto& c : cases) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const SQuickKeysRow& r) { return r.key == QLatin1String(c.key); });
        // A missing key ends the test before the iterator is dereferenced.
        ASSERT_NE(row, rows.end()) << c.key;
        EXPECT_EQ(row->menu, QLatin1String(c.menu)) << c.key;
    }
}

TEST(QuickKeysMapTest, KeysTheMenusNameBesideTheTablesAreListedWithTheirEntries)
{
    QSet<QString> tableKeys;
    for (const SQuickKeysRow& row : TableRows())
        tableKeys.insert(row.key);
    QStringList hints;
    for (const SQuickKeysRow& row : QuickKeysMenuHintRows()) {
        EXPECT_FALSE(tableKeys.contains(row.key)) << row.key.toStdString();
        hints.append(row.key + QStringLiteral(": ") + row.menu);
    }
    for (const char* expected : {"Space: Playback > Play-Pause", ",: Playback > Rewind",
                                 "Esc: Edit > Edit Mode > Properties", "Shift: Edit > Edit Mode > Nudge mode"})
        EXPECT_TRUE(hints.contains(QLatin1String(expected))) << expected << "\n" << hints.join('\n').toStdString();
}

// The file the build installed lists each key on a line of its own: the
// key, what it does and its menu place, in the table's cells.
TEST(QuickKeysMapTest, TheBuiltMapListsEveryDefaultKey)
{
    const QStringList lines = PdfLines(QStringLiteral(OV_QUICK_KEYS_MAP_PDF));
    ASSERT_FALSE(lines.isEmpty()) << "no text in " << OV_QUICK_KEYS_MAP_PDF;
    std::vector<SQuickKeysRow> rows = TableRows();
    const std::vector<SQuickKeysRow> hints = QuickKeysMenuHintRows();
    rows.insert(rows.end(), hints.begin(), hints.end());
    for (const SQuickKeysRow& row : rows) {
        // A row without a menu place would end in a space, which trimmed() removes. The match is
        // with a whole line, not a part of one, so a cell wrapped onto a second line would fail.
        const QString line = QStringList({row.key, row.what, row.menu}).join(QLatin1Char(' ')).trimmed();
        EXPECT_TRUE(lines.contains(line)) << "no line \"" << line.toStdString() << "\"";
    }
}

} // namespace
} // namespace ov
