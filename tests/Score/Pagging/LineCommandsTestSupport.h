#pragma once

// A part built for the line commands' tests: staves over columns of given
// natural widths, every measure visible, on default loose-leaf pages whose
// usable width is 68,580 layout units, laid out once; and the fixture of
// those tests: a score on a fake document with an undo history.

#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov::test {

inline CPart* BuildLinePart(CScore& score, FakeScoreDocument& document, int staves, const std::vector<int>& widths)
{
    CPart* part = AddBuiltPart(score, document, staves, static_cast<int>(widths.size()));
    CSystemManager* grid = part->GetSystemManager();
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        grid->GetSystem(column)->SetWidth(widths[static_cast<std::size_t>(column)]);
        for (int row = 0; row < staves; ++row)
            grid->GetSystem(column)->GetMeasure(row)->SetVisible(true);
    }
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    score.Relayout(part);
    return part;
}

// The index of the first column of every line of the part, in page order.
inline std::vector<int> LineStarts(const CPart& part)
{
    std::vector<int> starts;
    for (int page = 0; page < part.GetPageCount(); ++page) {
        for (int line = 0; line < part.GetPage(page)->GetSystemCount(); ++line)
            starts.push_back(part.GetPage(page)->GetSystem(line)->GetFirstColumn()->GetIndex());
    }
    return starts;
}

// The score, its document and history, a recorder with the history and
// one that applies directly.
class LineCommandsTest : public testing::Test {
protected:
    LineCommandsTest()
    {
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
    }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

} // namespace ov::test
