#pragma once

// The score the editing-controller benchmarks click on: one part of piano
// staves with notes on loose-leaf pages, laid out, with its controller at
// the benchmarks' zoom and the first page painted once.

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include "ContextBenchmarkView.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

namespace ov::bench {

// The undo history's document: the score, no MIDI model.
class ContextBenchmarkDocument : public IOperationDocument {
public:
    explicit ContextBenchmarkDocument(CScore& score) : m_score(score) {}
    CScore* GetOperationScore() override { return &m_score; }
    IMidiEditModel* GetMidiEditModel() override { return nullptr; }
    void SetModifiedFlag(bool) override {}
    void AutosaveTick() override {}

private:
    CScore& m_score;
};

struct ContextBenchmarkScore {
    // 96 dpi at 100 percent, in device pixels per 1/360 mm.
    static constexpr double kScale = 96.0 * 100.0 / 9144.0;

    // Without a history the edits apply unrecorded.
    ContextBenchmarkScore(int measures, int pianos, bool withHistory)
        : recorder(withHistory ? &document : nullptr, withHistory ? &history : nullptr, &ids)
    {
        history.SetDocument(&document);
        CPart* piano = sample::BuildPianoPart(score, measures, pianos);
        piano->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        piano->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        score.Relayout(nullptr);
        context = std::make_unique<ScoreContext>(&score, &recorder, &view);
        context->SetZoom(kScale);
        context->SetIndexes(0, 0, 0);
        context->Refresh();
        const CRect rect = context->GetDrawContext().GetPageRectDevice(0);
        page = QImage(rect.right + 1, rect.bottom + 1, QImage::Format_ARGB32_Premultiplied);
        Paint();
    }

    // As the view does after each click: painting builds the rows' boxes
    // and places their handles.
    void Paint()
    {
        CDC dc(nullptr, new QPainter(&page));
        context->Paint(&dc, CRect(0, 0, page.width(), page.height()));
    }

    LONG ids = 1 << 24;
    CScore score;
    ContextBenchmarkDocument document{ score };
    COperationHistory history;
    COperationRecorder recorder;
    ContextBenchmarkView view;
    std::unique_ptr<ScoreContext> context;
    QImage page;
};

} // namespace ov::bench
