/*
 * Checks the table of searchable tool names, the item model built from it and the widget that
 * searches the model by typed text. A table row becomes an item with its name, command id and
 * icon. An item takes its enabled state from the action of its command, and choosing a found row
 * triggers that action. The tests that need actions set up fake ones before they build the model.
 */
#include "QtKit/Palettes/ToolSearchModel.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "QtKit/Palettes/ToolSearchTable.h"
#include "QtKit/Palettes/ToolSearchWidget.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAction>
#include <QtWidgets/QCompleter>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

TEST(ToolSearchTable, KeepsEveryRowInOrderWithItsRepeats)
{
    const std::vector<TToolSearchEntry>& table = GetToolSearchTable();
    ASSERT_EQ(table.size(), 165u);
    EXPECT_EQ(table.front().name, QStringLiteral("palette accidental sharp"));
    EXPECT_EQ(table.front().nCommandID, 16416);
    EXPECT_EQ(table.back().name, QStringLiteral("palette rhytmic group custom n/m"));
    EXPECT_EQ(table.back().nCommandID, 16503);
    // Rows counted from 1: 112, 114 and 119 repeat 2, 4 and 6; 111, 113 and
    // 115 name the ids of 1, 3 and 5 otherwise.
    for (const auto& [repeat, original] : {std::pair{112, 2}, {114, 4}, {119, 6}}) {
        // The pairs count rows from 1 and the vector from 0, hence the - 1: row 112 is table[111]
        // and must equal row 2 at table[1].
        EXPECT_EQ(table[repeat - 1].name, table[original - 1].name) << repeat;
        EXPECT_EQ(table[repeat - 1].nCommandID, table[original - 1].nCommandID) << repeat;
    }
    // Row 111 counted from 1. It has the same id as row 1 under another name, so an id does not
    // identify a row.
    EXPECT_EQ(table[110].name, QStringLiteral("palette note accidental sharp"));
    EXPECT_EQ(table[110].nCommandID, 16416);
    EXPECT_EQ(table[112].name, QStringLiteral("palette note accidental flat"));
    EXPECT_EQ(table[114].nCommandID, 16420);
    EXPECT_EQ(&table, &GetToolSearchTable()) << "built once";
}

TEST(ToolSearchModel, OneItemPerTableRowWithNameIdAndIcon)
{
    const CToolSearchModel model;
    ASSERT_EQ(model.rowCount(), 165);
    const std::vector<TToolSearchEntry>& table = GetToolSearchTable();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        EXPECT_EQ(index.data(CToolSearchWidget::kSearchNameRole).toString(), table[row].name) << row;
        EXPECT_EQ(index.data(CToolSearchWidget::kCommandIdRole).toInt(), table[row].nCommandID) << row;
        EXPECT_NE(dynamic_cast<CToolSearchItem*>(model.item(row)), nullptr) << row;
        EXPECT_TRUE(model.item(row)->isEnabled()) << row;
    }
}

TEST(ToolSearchModel, IconHoldsTheLargeNormalAndDisabledImages)
{
    QTemporaryDir folder;
    const CTheme* theme = &GetCurrentTheme();
    const UINT nNormal = theme->GetIconBitmapId(16416, kStateNormal, 1, true);
    const UINT nDisabled = theme->GetIconBitmapId(16416, kStateDisabled, 1, true);
    ASSERT_NE(nNormal, 0u);
    // The map holds one path per id. If both ids were the same, blue would replace red and the
    // normal image could not be told from the disabled one.
    ASSERT_NE(nNormal, nDisabled);
    const std::string red = (folder.path() + QStringLiteral("/red.png")).toStdString();
    const std::string blue = (folder.path() + QStringLiteral("/blue.png")).toStdString();
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(red));
    image.fill(Qt::blue);
    image.save(QString::fromStdString(blue));
    std::map<UINT, const char*>& bitmaps = GetBitmapResourcePaths().bitmaps;
    // The map is shared by the whole program and is about to get pointers into the local strings
    // red and blue. The copy is put back before those strings go.
    const std::map<UINT, const char*> saved = bitmaps;
    bitmaps[nNormal] = red.c_str();
    bitmaps[nDisabled] = blue.c_str();
    const QIcon icon = MakeToolSearchIcon(16416);
    // MakeToolSearchIcon has to look up the paths during its call, since they are out of the map
    // from here on.
    bitmaps = saved;

    // Both states must give the same images, so the icon does not depend on whether something is
    // checked.
    for (const QIcon::State state : {QIcon::On, QIcon::Off}) {
        EXPECT_EQ(icon.pixmap(QSize(30, 30), QIcon::Normal, state).toImage().pixel(15, 15), qRgb(255, 0, 0));
        EXPECT_EQ(icon.pixmap(QSize(30, 30), QIcon::Disabled, state).toImage().pixel(15, 15), qRgb(0, 0, 255));
    }
}

TEST(ToolSearchModel, ItemFollowsItsActionFromTheFirstChange)
{
    FakeCommandActions actions;
    QAction* action = actions.Add(16418);
    // Disabled before the model is built, to tell an item that reads the state at once from one
    // that waits for a change.
    action->setEnabled(false);
    CToolSearchModel model;
    QStandardItem* flat = model.item(2);
    ASSERT_EQ(flat->data(CToolSearchWidget::kCommandIdRole).toInt(), 16418);
    EXPECT_TRUE(flat->isEnabled()) << "not updated until the action changes";
    // A new text makes the action emit its changed signal. The item then takes over the enabled
    // state, which had been off all along.
    action->setText(QStringLiteral("Flat"));
    EXPECT_FALSE(flat->isEnabled());
    action->setEnabled(true);
    EXPECT_TRUE(flat->isEnabled());

    // A removed item no longer listens.
    model.removeRow(2);
    // Removing the row deleted its item, so a connection left behind would call into a dead object
    // at this change.
    action->setEnabled(false);
    EXPECT_EQ(model.rowCount(), 164);
}

// A typed text and the names it must find, in order; no names means that nothing may match.
struct TToolSearchCase {
    const char* typed;
    std::vector<const char*> names;
};

class ToolSearchModelSearch : public testing::TestWithParam<TToolSearchCase> {
};

TEST_P(ToolSearchModelSearch, ListsTheMatchingNamesInTableOrder)
{
    CToolSearchModel model;
    CToolSearchWidget widget;
    widget.SetModel(&model);
    widget.SetText(QString::fromUtf8(GetParam().typed));
    QCompleter* completer = widget.GetCompleter();
    std::vector<QString> found;
    // The completion model holds just the matches and numbers them from 0, so these rows are not
    // the table's rows.
    for (int row = 0; row < completer->completionCount(); ++row)
        found.push_back(completer->completionModel()->index(row, 0).data(CToolSearchWidget::kSearchNameRole).toString());
    std::vector<QString> expected;
    for (const char* name : GetParam().names)
        expected.push_back(QString::fromUtf8(name));
    EXPECT_EQ(found, expected);
}

// "SHARP" shows that case does not matter, and "1/4" that a match may lie at the end of a name.
// Rows repeated in the table are found again at their later place, so the double sharp is listed
// twice.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToolSearchModelSearch,
    testing::Values(
        TToolSearchCase{"SHARP",
                        {"palette accidental sharp", "palette accidental sharp double", "palette signature key sharp 1",
                         "palette signature key sharp 2", "palette signature key sharp 3",
                         "palette signature key sharp 4", "palette signature key sharp 5",
                         "palette signature key sharp 6", "palette signature key sharp 7",
                         "palette note accidental sharp", "palette accidental sharp double"}},
        TToolSearchCase{"1/4", {"palette note 1/4", "palette rest 1/4"}},
        TToolSearchCase{"Parethesis",
                        {"palette accidental parethesis modifier", "palette accidental parethesis modifier"}},
        TToolSearchCase{"zzz", {}}));

TEST(ToolSearchModel, ChoosingARowTriggersItsCommandAndKeepsTheText)
{
    FakeCommandActions actions;
    int triggered = 0;
    QObject::connect(actions.Add(16425), &QAction::triggered, [&triggered] { ++triggered; });
    CToolSearchModel model;
    CToolSearchWidget widget;
    widget.SetModel(&model);
    widget.SetText(QStringLiteral("1/4"));
    QCompleter* completer = widget.GetCompleter();
    ASSERT_EQ(completer->completionCount(), 2);
    // The matches for "1/4" are the note and then the rest, so index 1 is "palette rest 1/4" and
    // the action of 16425 must fire once.
    widget.OnCompleterActivated(completer->completionModel()->index(1, 0));
    EXPECT_EQ(triggered, 1);
    // The chosen name must not replace what was typed.
    EXPECT_EQ(widget.GetText(), QStringLiteral("1/4"));
}

} // namespace
} // namespace ov
