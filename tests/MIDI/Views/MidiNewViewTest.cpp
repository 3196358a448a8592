// The "MIDI Views" dialog run modally offscreen: the three kinds it offers,
// the rows of each kind, the first tracks kept apart, and what OK and
// Cancel give back.

#include "MIDI/Views/MidiNewView.h"

#include "MIDI/MidiModelTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// Two parts: the first with its fixed track and two more, the second with
// its fixed track and one more.
struct TwoParts {
    TwoParts() : m({ { 4, 4 } }, 2)
    {
        second = m.model.InsertNewPart(1);
        second->AppendTrack(std::make_unique<CMidiTrack>(m.model.NewId(), second, false));
        m.model.RenumberTracks();
    }
    test::MidiOnlyModel m;
    CMidiPart* second = nullptr;
};

struct Shown {
    std::vector<std::string> kinds;
    std::vector<std::string> rows;
    int selected = -1;
};

std::vector<std::string> Rows(const QListWidget& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.count(); ++row)
        rows.push_back(list.item(row)->text().toStdString());
    return rows;
}

// Runs the dialog; the step sees the form, then the dialog ends with the
// button.
INT_PTR RunDialog(CMidiNewView& dialog, const std::function<void(QComboBox&, QListWidget&)>& step,
            QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok)
{
    ModalDriver driver({ [&](QWidget* modal) {
        auto* box = modal->findChild<QComboBox*>("comboBox");
        auto* list = modal->findChild<QListWidget*>("listWidget");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(list, nullptr);
        step(*box, *list);
        modal->findChild<QDialogButtonBox*>()->button(button)->click();
    } });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(driver.Finished());
    return result;
}

TEST(MidiNewViewTest, OffersThreeKindsAndListsWhatEachShows)
{
    TwoParts t;
    const struct {
        int type;
        bool firstTrackApart;
        std::vector<std::string> rows;
        // The default track: the first, for the piano roll the first that
        // is not fixed.
        int selected;
    } cases[] = {
        { 0, true, { "Part  1, Track  1", "Part  1, Track  2", "Part  2, Track  1" }, 0 },
        { 0, false, { "Part  1, Track  0", "Part  1, Track  1", "Part  1, Track  2", "Part  2, Track  1" }, 1 },
        { 1, true, { "Part  1, Track  0", "Part  1, Track  1", "Part  1, Track  2", "Part  2, Track  1" }, 0 },
        { 2, true, { "Score Part  1", "Score Part  2" }, 0 },
    };
    for (const auto& c : cases) {
        t.m.model.SetFirstTrackApart(c.firstTrackApart);
        CMidiNewView dialog(t.m.model);
        dialog.m_nType = c.type;
        Shown shown;
        RunDialog(dialog, [&](QComboBox& box, QListWidget& list) {
            for (int index = 0; index < box.count(); ++index)
                shown.kinds.push_back(box.itemText(index).toStdString());
            shown.rows = Rows(list);
            shown.selected = list.currentRow();
        });
        EXPECT_EQ(shown.kinds, (std::vector<std::string>{ "Piano roll", "Event list", "Over view" }));
        EXPECT_EQ(shown.rows, c.rows) << c.type;
        EXPECT_EQ(shown.selected, c.selected) << c.type;
    }
}

TEST(MidiNewViewTest, SwitchingKindsKeepsTheChosenTrackWhereItIsListed)
{
    TwoParts t;
    CMidiNewView dialog(t.m.model);
    dialog.m_nType = 1;
    std::vector<int> selected;
    ASSERT_EQ(RunDialog(dialog,
                        [&](QComboBox& box, QListWidget& list) {
                            box.setCurrentIndex(2);
                            selected.push_back(list.currentRow());
                            list.setCurrentRow(1);
                            box.setCurrentIndex(1);
                            selected.push_back(list.currentRow());
                            list.setCurrentRow(2);
                            box.setCurrentIndex(0);
                            selected.push_back(list.currentRow());
                        }),
              IDOK);
    // The first part's row holds the chosen first track; the second part's
    // fixed track is no event-list row; the second track is a piano-roll
    // row.
    EXPECT_EQ(selected, (std::vector<int>{ 0, 0, 1 }));
    EXPECT_EQ(dialog.m_nType, 0);
    EXPECT_EQ(dialog.m_pTrack, t.m.part->GetTrack(2));

    CMidiNewView parts(t.m.model);
    parts.m_nType = 2;
    RunDialog(parts, [](QComboBox&, QListWidget& list) { list.setCurrentRow(1); });
    EXPECT_EQ(parts.m_pTrack, t.second->GetFirstTrack()) << "the overview gives the part's first track";
}

TEST(MidiNewViewTest, CancelGivesNothing)
{
    TwoParts t;
    CMidiNewView dialog(t.m.model);
    EXPECT_EQ(RunDialog(dialog, [](QComboBox&, QListWidget&) {}, QDialogButtonBox::Cancel), IDCANCEL);
}

TEST(MidiNewViewTest, AModelWithoutPartsListsNothing)
{
    CMidi model;
    CMidiNewView dialog(model);
    int rows = -1;
    ASSERT_EQ(RunDialog(dialog, [&](QComboBox&, QListWidget& list) { rows = list.count(); }), IDOK);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(dialog.m_pTrack, nullptr);
}

} // namespace
} // namespace ov
