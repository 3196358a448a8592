// Painting the page view's two rulers over a large view with markers, and
// drawing the rows of a six-column scroll list box, both of which run on
// every repaint.

#include "Mac/MacMFC/GDI/DC.h"
#include "QtKit/ListBoxes/ScrollListBox.h"
#include "QtKit/Views/ViewRuler.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace ov;

// A view with fixed answers, so that the rulers can be drawn without a window; marker moves and
// repaint requests are ignored.
class ViewRulerBenchmarkView : public IRulerView {
public:
    CPoint GetPageOrigin() const override { return CPoint(40, 30); }
    CPoint GetScrollPosition() const override { return CPoint(0, 0); }
    CSize GetPageSize() const override { return CSize(75600, 106920); }
    double GetZoom() const override { return 1.5; }
    // Comes to 137.16 pixels. The factor 1.5 repeats GetZoom and has to change with it.
    double GetRulerUnitPixels() const override { return 1.5 * 9144 / 100; }
    CSize GetRulerClientSize() const override { return CSize(2000, 1500); }
    void OnRulerMarkerMoved(int, int) override {}
    void RepaintRulers() override {}
};

void BM_DrawRulers(benchmark::State& state)
{
    ViewRulerBenchmarkView view;
    CViewRuler horizontal(false);
    CViewRuler vertical(true);
    for (CViewRuler* ruler : {&horizontal, &vertical}) {
        ruler->SetView(&view);
        // Markers 1 to 40 stand at 0 to 97500. The two flags go through all four combinations
        // every six markers: both for n = 0, none for 1, the first for 2, the second for 3.
        for (int n = 0; n < 40; ++n)
            ruler->AddMarker(n * 2500, n + 1, n % 2 == 0, n % 3 == 0);
    }
    // As large as the client area the view reports.
    QImage image(2000, 1500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The device context and its painter are made anew in each pass, so their set-up is part
        // of the time.
        CDC dc(nullptr, new QPainter(&image));
        horizontal.Draw(&dc);
        vertical.Draw(&dc);
    }
}
BENCHMARK(BM_DrawRulers)->Unit(benchmark::kMillisecond);

void BM_DrawScrollListRows(benchmark::State& state)
{
    constexpr int kRows = 500;
    constexpr int kRowHeight = 16;
    QWidget form;
    CWnd parent;
    parent.Attach(&form);
    CScrollListBox list;
    list.Create(WS_VISIBLE, CRect(0, 0, 800, 400), &parent, 500);
    // Five stops separate six columns. The last starts at 600 of 800 pixels, which leaves 200 for
    // the long comment and makes the shortening style work.
    int stops[] = {40, 200, 320, 440, 600};
    list.SetTabStops(5, stops);
    list.SetStyle(CScrollListBox::kStyleShorten);
    list.m_nMarkerColumn = 0;
    for (int row = 0; row < kRows; ++row) {
        // The leading tab leaves column 0 empty, which is the marker column set above.
        const std::string text = "\t" + std::to_string(row) + "\tPiano right hand\tChannel 1\tAcoustic Grand\t" +
                                 "a rather long comment that needs shortening";
        list.AddString(text.c_str());
    }
    // High enough for all 500 rows, 8000 pixels, although the list itself shows only 400.
    QImage image(800, kRows * kRowHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* painter = new QPainter(&image);
        CDC dc(&list, painter);
        for (int row = 0; row < kRows; ++row) {
            // Zeroes the fields that are not set below.
            DRAWITEMSTRUCT record{};
            record.CtlType = ODT_LISTBOX;
            record.itemID = static_cast<UINT>(row);
            record.itemAction = ODA_DRAWENTIRE;
            // Selects rows 0, 7, 14 and so on up to 497, 72 in all, so both ways of drawing a row
            // are timed.
            record.itemState = row % 7 == 0 ? ODS_SELECTED : 0;
            record.hDC = painter;
            record.rcItem = RECT{0, row * kRowHeight, 800, (row + 1) * kRowHeight};
            // Called directly with a filled record, so the row is drawn into the image through the
            // painter in hDC.
            list.DrawItem(&record);
        }
    }
}
BENCHMARK(BM_DrawScrollListRows)->Unit(benchmark::kMillisecond);

} // namespace
