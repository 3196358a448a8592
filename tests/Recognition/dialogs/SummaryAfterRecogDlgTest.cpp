/*
 * Checks the wording of the recognition summary and how its box answers its buttons. The report
 * text is tested straight through the static formatter, without a window. The box itself is run by
 * DoModal while a ModalDriver step reads and clicks its widgets; what the step saw goes into
 * locals that are checked after DoModal returns.
 */
#include "Recognition/dialogs/SummaryAfterRecogDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Recognition/RecognitionStatistics.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

// Matches the whole caption exactly and gives the first hit in findChildren order, or nullptr when
// no button has that text.
QPushButton* ReportButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(SummaryAfterRecogDlgTest, TheReportHasThreeLinesWithEmptyLinesBetween)
{
    // A count of 1 gives "1 system on Page 2"; counts of 0 and 3 give the plural and leave the
    // page out, although a page number is passed each time.
    struct Case {
        int largestCount, smallestCount;
        const char* text;
    } cases[] = {
        { 1, 3,
          "Number of Systems Found = 12 system(s) found on 3 pages\n\n"
          "Largest System Found = 4 part(s) found in 1 system on Page 2\n\n"
          "Smallest System Found = 1 part(s) found in 3 systems\n\n" },
        { 0, 1,
          "Number of Systems Found = 12 system(s) found on 3 pages\n\n"
          "Largest System Found = 4 part(s) found in 0 systems\n\n"
          "Smallest System Found = 1 part(s) found in 1 system on Page 5\n\n" },
    };
    for (const Case& c : cases) {
        const CString report = CSummaryAfterRecogDlg::FormatReport(12, 3, 4, c.largestCount, 2, 1, c.smallestCount, 5);
        EXPECT_EQ(report.ToQString(), QString::fromLatin1(c.text));
    }
}

TEST(SummaryAfterRecogDlgTest, OpenOrvellaFileKeepsTheBoxOpenImageEditorDoesNot)
{
    struct Case {
        const char* button;
        int result;
        int doNotShow;
    } cases[] = {
        { "Open Orvella file", IDOK, 1 },
        { "Open Image Editor", CSummaryAfterRecogDlg::kResultImageEditor, 0 },
    };
    for (const Case& c : cases) {
        CSummaryAfterRecogDlg dialog;
        SRecognitionStatistics statistics;
        statistics.systems = 12;
        statistics.pages = 3;
        statistics.largestStaffCount = 4;
        statistics.largestCountSystems = 1;
        statistics.largestCountPage = 2;
        statistics.smallestStaffCount = 1;
        statistics.smallestCountSystems = 3;
        dialog.SetStatistics(statistics);
        bool superDisabled = false;
        QString report;
        test::ModalDriver driver({ [&](QWidget* modal) {
            QPushButton* super = ReportButton(modal, QStringLiteral("Open Super System"));
            // The button must be shown yet greyed out, so a hidden or absent one fails too.
            superDisabled = super != nullptr && super->isVisible() && !super->isEnabled();
            report = modal->findChild<QLabel*>(QStringLiteral("summaryLabel"))->text();
            modal->findChild<QCheckBox*>(QStringLiteral("checkBox"))->click();
            ReportButton(modal, QString::fromLatin1(c.button))->click();
        } });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
        EXPECT_TRUE(driver.Finished());
        EXPECT_TRUE(superDisabled);
        EXPECT_TRUE(report.startsWith(QStringLiteral("Number of Systems Found = 12 system(s) found on 3 pages\n\n")));
        // The check box is ticked in both cases, but only "Open Orvella file" carries the tick
        // into the member; the image editor button leaves it 0.
        EXPECT_EQ(dialog.m_nDoNotShow, c.doNotShow) << c.button;
    }
}

} // namespace
} // namespace ov
