#pragma once

// The page view the editing-controller benchmarks give their controller.

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Pagging/ScoreContextView.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace ov::bench {

// A view that paints nowhere: drawing outside a paint goes to a small
// image, every request is accepted and forgotten.
class ContextBenchmarkView : public IScoreContextView {
public:
    CWnd* GetContextWindow() override { return nullptr; }
    CRect GetContextClientRect() const override { return CRect(0, 0, 1200, 900); }
    CPoint GetContextScrollPosition() const override { return CPoint(0, 0); }
    void ScrollContextTo(CPoint, int, bool) override {}
    void InvalidateContext(const CRect*) override {}
    void StartContextTimer(UINT, UINT) override {}
    void StopContextTimer(UINT) override {}
    CDC* AcquirePainter() override { return new CDC(nullptr, new QPainter(&m_screen)); }
    void ReleasePainter(CDC* dc) override { delete dc; }
    bool IsPreviewShown() const override { return false; }
    bool ArePageImagesShown() const override { return false; }
    bool IsDocumentBusy() const override { return false; }
    bool IsPlaying() const override { return false; }
    void RepaintAllViews() override {}
    void ShowPointerPosition(CPoint) override {}
    int GetContextZoomPercent() const override { return 100; }
    void ZoomContextTo(const CRect&) override {}
    void PostContextCommand(UINT) override {}
    ScoreContext* ActivateOtherView() override { return nullptr; }
    void FormatScoreFromPageSetup() override {}
    void OpenDrumPatternDocument(int, const CDrumData&) override {}

private:
    QImage m_screen{ 64, 64, QImage::Format_ARGB32_Premultiplied };
};

} // namespace ov::bench
