// The Transpose dialog's clef and key preview, grabbed from the dialog's
// paint frame: the staff, the clef and the key signature in black or grey
// by the part being chosen, and the plain face for a pitch change.

#include "Dialogs/ThumbKey.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/TransposeDlg.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "QtKit/Views/OVQtPaintFrame.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <QtGui/QImage>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
// The staff's top line and the x where the key signature starts.
constexpr int kTopLine = kHeight / 2 - 20;
constexpr int kKeyStart = 2 + 32;

bool OnStaffLine(int y)
{
    return y >= kTopLine && y <= kTopLine + 40 && (y - kTopLine) % 10 == 0;
}

bool Black(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

bool Grey(QRgb pixel)
{
    return qRed(pixel) >= 150 && qRed(pixel) <= 225 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

// Ink off the staff lines: the runs of columns from x on that hold black
// pixels, each as its first column and its highest black row.
struct SInkRun {
    int left;
    int top;
};

std::vector<SInkRun> BlackRuns(const QImage& image, int from, int to)
{
    std::vector<SInkRun> runs;
    bool inRun = false;
    for (int x = from; x < to; ++x) {
        int top = -1;
        for (int y = 0; y < image.height() && top < 0; ++y) {
            if (!OnStaffLine(y) && Black(image.pixel(x, y)))
                top = y;
        }
        if (top < 0) {
            inRun = false;
            continue;
        }
        if (!inRun)
            runs.push_back({ x, top });
        else
            runs.back().top = std::min(runs.back().top, top);
        inRun = true;
    }
    return runs;
}

int CountPixels(const QImage& image, int from, int to, bool (*test)(QRgb))
{
    int count = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (!OnStaffLine(y) && test(image.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

class ThumbKeyTest : public testing::Test {
protected:
    // Runs the dialog; the step sees it open, then it ends with OK.
    void Run(const std::function<void(QWidget*)>& step)
    {
        STransposeRequest request;
        CTransposeDlg dialog(request);
        ModalDriver driver({ [&](QWidget* modal) {
            step(modal);
            ProgramDialogsFixture::Ok(modal);
        } });
        dialog.DoModal();
        EXPECT_TRUE(driver.Finished());
    }

    static QImage Grab(QWidget* modal)
    {
        auto* frame = ProgramDialogsFixture::Child<OVQtPaintFrame>(modal, "framePreview");
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFixedSize(kWidth, kHeight);
        return frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static void Scroll(QWidget* modal, QAbstractSlider::SliderAction action, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ProgramDialogsFixture::Child<QScrollBar>(modal, "scrollBar")->triggerAction(action);
    }
    static void Change(QWidget* modal, const char* radio)
    {
        ProgramDialogsFixture::Child<QRadioButton>(modal, radio)->click();
    }
};

TEST_F(ThumbKeyTest, SevenSharpsInTrebleStandBlackAfterAGreyClef)
{
    Run([](QWidget* modal) {
        Scroll(modal, QAbstractSlider::SliderPageStepSub);
        const QImage image = Grab(modal);
        EXPECT_EQ(CountPixels(image, 0, kKeyStart, Black), 0) << "the clef is not being chosen";
        EXPECT_GT(CountPixels(image, 0, kKeyStart, Grey), 40);
        const std::vector<SInkRun> sharps = BlackRuns(image, kKeyStart, kWidth);
        ASSERT_EQ(sharps.size(), 7u);
        // Staff steps of the treble sharps: each 5 pixels a step.
        constexpr std::array<int, 7> steps = { 8, 5, 9, 6, 3, 7, 4 };
        for (std::size_t i = 1; i < sharps.size(); ++i) {
            EXPECT_EQ(sharps[i].left - sharps[i - 1].left, CThumbKey::kSharpAdvance) << i;
            EXPECT_EQ(sharps[i].top - sharps[0].top, -5 * (steps[i] - steps[0])) << i;
        }
    });
}

TEST_F(ThumbKeyTest, SevenFlatsStepTenPixelsApart)
{
    Run([](QWidget* modal) {
        Scroll(modal, QAbstractSlider::SliderPageStepAdd, 2);
        const std::vector<SInkRun> flats = BlackRuns(Grab(modal), kKeyStart, kWidth);
        ASSERT_EQ(flats.size(), 7u);
        constexpr std::array<int, 7> steps = { 4, 7, 3, 6, 2, 5, 1 };
        for (std::size_t i = 1; i < flats.size(); ++i) {
            EXPECT_EQ(flats[i].left - flats[i - 1].left, CThumbKey::kFlatAdvance) << i;
            // A flat's top may fall on a staff line, which the runs skip.
            EXPECT_NEAR(flats[i].top - flats[0].top, -5 * (steps[i] - steps[0]), 1) << i;
        }
    });
}

TEST_F(ThumbKeyTest, TheAltoClefStandsOneLineAboveTheMezzoSoprano)
{
    Run([](QWidget* modal) {
        Scroll(modal, QAbstractSlider::SliderSingleStepSub, 2);
        Change(modal, "radioButtonChangeClef");
        Scroll(modal, QAbstractSlider::SliderSingleStepAdd, 2);
        const QImage mezzo = Grab(modal);
        Scroll(modal, QAbstractSlider::SliderSingleStepAdd);
        const QImage alto = Grab(modal);
        const std::vector<SInkRun> mezzoClef = BlackRuns(mezzo, 0, kKeyStart);
        const std::vector<SInkRun> altoClef = BlackRuns(alto, 0, kKeyStart);
        ASSERT_FALSE(mezzoClef.empty());
        ASSERT_FALSE(altoClef.empty());
        EXPECT_EQ(altoClef.front().top, mezzoClef.front().top - 10);
        EXPECT_EQ(altoClef.front().left, mezzoClef.front().left);
        // The key kept from key mode is not drawn: the clef change keeps
        // the starting key (C), so no accidental stands after the clef.
        EXPECT_EQ(CountPixels(alto, kKeyStart + 4, kWidth, Grey), 0);
        EXPECT_TRUE(BlackRuns(alto, kKeyStart + 4, kWidth).empty());
    });
}

TEST_F(ThumbKeyTest, APitchChangeShowsOnlyTheButtonFace)
{
    Run([](QWidget* modal) {
        Change(modal, "radioButtonChangePitch");
        const QImage image = Grab(modal);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const QRgb expected = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
        int others = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                others += image.pixel(x, y) == expected ? 0 : 1;
        }
        EXPECT_EQ(others, 0);
    });
}

} // namespace
} // namespace ov
