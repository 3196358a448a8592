/*
 * Checks the threshold dialog at three levels: its percent label as the slider moves, the results
 * of running it modally, and the AskThresholdLevel call that wraps it, also from a worker thread.
 * Modal runs are operated by ModalDriver steps set up before the blocking call. What a step sees
 * of the widgets is copied into local flags, which are checked after the dialog has closed. These
 * flags start at the opposite of the expected value, so a step that did not run fails the test.
 */
#include "ImageEditor/Editing/ThresholdDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "TaskEventScope.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ov {
namespace {

QPushButton* Button(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

QString Percent(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("percentLabel"))->text();
}

TEST(ThresholdDlgTest, PercentLabelFollowsTheLevel)
{
    CThresholdDlg dialog;
    dialog.m_nLevel = 77;
    ASSERT_TRUE(dialog.CreateFromId(CThresholdDlg::IDD));
    QDialog* widget = dialog.GetDialogWidget();
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Thresholding"));
    // The percentage is level x 100 / 255 with the fraction dropped: 77 gives 7700 / 255 = 30.2,
    // shown as 30%. Level 1 still shows 0%, and 100% appears at 255 alone.
    EXPECT_EQ(Percent(widget), QStringLiteral("30%"));
    const struct {
        int level;
        const char* text;
    } cases[] = { { 0, "0%" }, { 1, "0%" }, { 3, "1%" }, { 128, "50%" }, { 255, "100%" } };
    for (const auto& c : cases) {
        dialog.ShowPercent(c.level);
        EXPECT_EQ(Percent(widget), QLatin1String(c.text));
    }
    // Every change of the slider shows at once.
    QSlider* slider = widget->findChild<QSlider*>(QStringLiteral("slider"));
    EXPECT_EQ(slider->maximum(), 255);
    // ShowPercent changed the label up to 100% above, yet the slider stays at the level the dialog
    // was opened with.
    EXPECT_EQ(slider->value(), 77);
    slider->setValue(200);
    EXPECT_EQ(Percent(widget), QStringLiteral("78%"));
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The size of a page step is left open here, so the expected text is worked out from wherever
    // the slider landed.
    EXPECT_EQ(Percent(widget), QString::number(slider->value() * 100 / 255) + "%");
    EXPECT_EQ(Button(widget, QDialogButtonBox::Apply)->text(), QStringLiteral("Preview"));
}

TEST(ThresholdDlgTest, AskThresholdLevelKeepsTheLevelUnlessOk)
{
    bool descriptionShown = false;
    bool checkBoxShown = true;
    test::ModalDriver cancel({ [&](QWidget* modal) {
        descriptionShown = modal->findChild<QLabel*>(QStringLiteral("descriptionLabel"))->isVisible();
        checkBoxShown = modal->findChild<QWidget*>(QStringLiteral("applyToAllCheckBox"))->isVisible();
        modal->findChild<QSlider*>()->setValue(10);
        Button(modal, QDialogButtonBox::Cancel)->click();
    } });
    // The slider was moved to 10 before Cancel, so getting 130 back shows that the moved value is
    // dropped.
    EXPECT_EQ(AskThresholdLevel(130), 130);
    EXPECT_TRUE(descriptionShown);
    EXPECT_FALSE(checkBoxShown);
    test::ModalDriver ok({ [](QWidget* modal) {
        EXPECT_EQ(modal->findChild<QSlider*>()->value(), 130);
        modal->findChild<QSlider*>()->setValue(200);
        Button(modal, QDialogButtonBox::Ok)->click();
    } });
    EXPECT_EQ(AskThresholdLevel(130), 200);
}

TEST(ThresholdDlgTest, PreviewSavesAndEndsWithItsResult)
{
    CThresholdDlg dialog;
    dialog.m_nLevel = 40;
    dialog.m_bShowDescription = FALSE;
    bool descriptionShown = true;
    test::ModalDriver driver({ [&](QWidget* modal) {
        descriptionShown = modal->findChild<QLabel*>(QStringLiteral("descriptionLabel"))->isVisible();
        modal->findChild<QSlider*>()->setValue(90);
        // Setting the Qt property by name works through a plain QWidget pointer, without knowing
        // the check box's class.
        modal->findChild<QWidget*>(QStringLiteral("applyToAllCheckBox"))->setProperty("checked", false);
        Button(modal, QDialogButtonBox::Apply)->click();
    } });
    // Preview closes the dialog with a result of its own, but stores the level and the check box
    // as OK would; a caller can tell the two apart by the result alone.
    EXPECT_EQ(dialog.DoModal(), CThresholdDlg::kResultPreview);
    EXPECT_FALSE(descriptionShown);
    EXPECT_EQ(dialog.m_nLevel, 90);
    EXPECT_FALSE(dialog.m_bApplyToAll);
    // Unequal sides show that the window's position was recorded on closing.
    EXPECT_NE(dialog.m_placement.left, dialog.m_placement.right);
}

TEST(ThresholdDlgTest, AskedFromAWorkerTheDialogRunsOnTheGuiThread)
{
    test::TaskEventScope tasks;
    bool onGuiThread = false;
    test::ModalDriver driver({ [&](QWidget* modal) {
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        modal->findChild<QSlider*>()->setValue(55);
        Button(modal, QDialogButtonBox::Ok)->click();
    } });
    // -1 is no possible level, so an answer that was never stored stands out.
    std::atomic<int> answer{ -1 };
    // The worker's end quits the loop the question is answered in.
    QEventLoop answered;
    std::thread worker([&] {
        answer = AskThresholdLevel(180);
        // The quit is queued to the thread that owns the loop. Called directly, it would be lost
        // if the worker finished before exec had started; a queued call waits until the loop runs.
        QMetaObject::invokeMethod(&answered, [&answered] { answered.quit(); }, Qt::QueuedConnection);
    });
    // This thread has to process events while the worker waits for its answer. Joining first would
    // block the thread the dialog needs, and neither side could go on.
    answered.exec();
    worker.join();
    EXPECT_EQ(answer.load(), 55);
    EXPECT_TRUE(onGuiThread);
}

} // namespace
} // namespace ov
