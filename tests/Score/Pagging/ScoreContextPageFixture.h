#pragma once

// The fixture of the suites that send Qt mouse events to a built page: a
// ten-measure piano part (two lines of five) laid out loose-leaf, opened
// in a test view in the palette mode the test chooses.

#include "Score/Pagging/ScoreContext.h"

#include "Resources/NotationFont.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace ov {
namespace test {

class ScoreContextPageFixture : public testing::Test {
protected:
    static constexpr int kPageMeasures = 10;

    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        part = sample::BuildPianoPart(score, kPageMeasures);
        ASSERT_NE(part, nullptr);
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        score.Relayout(nullptr);
        savedModes = GetPaletteManager().GetModeFlags();
    }

    void TearDown() override
    {
        if (view != nullptr)
            view->Close();
        GetPaletteManager().SetModeFlags(~DWORD(0), savedModes);
        GetPaletteManager().ClearTools(true);
    }

    // Opens the view in the mode at the scale, on the first row of the
    // first line, painted once so that the row's handles are placed.
    void Open(DWORD mode, double scale = 2.0, CSize client = CSize(800, 600))
    {
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, mode);
        OpenView(scale, client);
    }

    // Opens the view in the palette's current modes.
    void OpenView(double scale, CSize client)
    {
        view = ScoreTestView::Open(score, &recorder, client, scale);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        view->PaintAllPages();
    }

    ScoreContext& Context() { return view->Context(); }
    CENFStaff* Row(int line, int row) const { return part->GetPage(0)->GetSystem(line)->GetRow(row); }

    // A left-button event: the button pressed or released, none on a move.
    void Send(QEvent::Type type, CPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(point.x, point.y), button, buttons, modifiers);
        QApplication::sendEvent(view->Viewport(), &event);
    }

    // The midi model goes after the score that may call it.
    FakeMidiModel midi;
    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    CPart* part = nullptr;
    ScoreTestView* view = nullptr;
    DWORD savedModes = 0;
};

} // namespace test
} // namespace ov
