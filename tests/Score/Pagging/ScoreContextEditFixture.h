#pragma once

// The fixture of the editing suites that click and drag on a built page: a
// ten-measure piano part laid out loose-leaf in a test view at 200 %,
// Insert mode with hidden symbols off, dialogs that answer as scripted,
// and helpers that turn staff steps and chunks into device points.

#include "Score/Pagging/ScoreContextPageFixture.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace test {

// Questions are counted and answered with the scripted button; the check
// box takes the scripted state.
class ScriptedEditDialogs : public IScoreDialogs {
public:
    int Ask(CWnd*, const CString&, const CString& text, const CString&, UINT, bool* checked) override
    {
        ++asked;
        lastText = text;
        if (checked != nullptr)
            *checked = tick;
        return answer;
    }

    int asked = 0;
    int answer = IDOK;
    bool tick = false;
    CString lastText;
};

class ScoreContextEditFixture : public ScoreContextPageFixture {
protected:
    static constexpr int kOwn = CScoreDrawContext::kRowSelf;

    // Insert mode at 200 %, with hidden symbols off and the scripted dialogs.
    void SetUp() override
    {
        ScoreContextPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetPaletteManager().ClearTools(true);
        GetPaletteManager().SetModeFlags(kExclusiveModeMask | kModeAutoBeaming | kModeAutoSpacing | kModeHiddenSymbols,
                                         kModeInsert);
        OpenView(2.0, CSize(800, 600));
        Context().SetDialogs(&dialogs);
    }

    CMeasure* Measure(int column) const { return Row(0, 0)->GetMeasures().at(static_cast<std::size_t>(column)); }

    void Check(UINT tool)
    {
        if (!GetPaletteManager().IsToolActive(tool))
            GetPaletteManager().ToggleTool(tool);
    }

    // A click: press and release at the point; the rows build their boxes
    // again afterwards.
    void Click(CPoint point)
    {
        Send(QEvent::MouseButtonPress, point, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, point, Qt::NoButton);
        view->PaintAllPages();
    }

    // A band from one point to the other, released there.
    void Band(CPoint from, CPoint to)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(QEvent::MouseMove, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        view->PaintAllPages();
    }

    // The device point of a step (own-row code) at a layout x relative to
    // the first row of the first line.
    CPoint At(int x, int step)
    {
        const CENFStaff* row = Row(0, 0);
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int deviceX = dc.ToDeviceX(x);
        dc.PopOrigin();
        return CPoint(deviceX, dc.StepToY(step));
    }

    // The x of a fraction (per mille) of the measure's content, relative to
    // the row's first measure.
    int XIn(int column, int perMille) const
    {
        int left = 0;
        for (int index = 0; index < column; ++index)
            left += Measure(index)->GetWidth();
        const CMeasure* measure = Measure(column);
        return left + measure->GetContentLeft() + measure->GetContentWidth() * perMille / 1000;
    }

    // The device point at the centre of the chunk's box in the first row.
    CPoint AtBox(const CChunk& chunk)
    {
        const CChunkBox* box = chunk.FindBox(Row(0, 0));
        EXPECT_NE(box, nullptr);
        if (box == nullptr)
            return CPoint(-1000, -1000);
        const CRect& rect = box->GetRect();
        const CPoint atX = At((rect.left + rect.right) / 2, 0x8000 | kOwn);
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(Row(0, 0));
        return CPoint(atX.x, dc.PositionToY((rect.top + rect.bottom) / 2));
    }

    static std::vector<CVerticalEventChunk*> EventsOf(const CMeasure& measure)
    {
        std::vector<CVerticalEventChunk*> events;
        for (CScoreObject* object : measure.GetChunks()) {
            if (auto* event = dynamic_cast<CVerticalEventChunk*>(object))
                events.push_back(event);
        }
        return events;
    }

    // A new note of the tool's value at the step and fraction of the
    // first measure; its stem.
    CStemChunk* AddNote(UINT tool, int perMille, int step)
    {
        CMeasure* measure = Measure(0);
        const auto before = EventsOf(*measure);
        GetPaletteManager().ClearTools(true);
        Check(tool);
        Click(At(XIn(0, perMille), step));
        GetPaletteManager().ClearTools(true);
        CVerticalEventChunk* event = NewEvent(before, *measure);
        return event != nullptr ? dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)) : nullptr;
    }

    // The event of the measure that is not among those before.
    static CVerticalEventChunk* NewEvent(const std::vector<CVerticalEventChunk*>& before, const CMeasure& measure)
    {
        for (CVerticalEventChunk* event : EventsOf(measure)) {
            if (std::find(before.begin(), before.end(), event) == before.end())
                return event;
        }
        return nullptr;
    }

    ScriptedEditDialogs dialogs;
};

} // namespace test
} // namespace ov
