#pragma once

// ScoreTestView: a score page view for tests. A scroll view inside a plain
// host window that owns a ScoreContext over the score it is given, paints
// through it, forwards pointer moves and timers to it, and records what the
// context asks of it. Mouse presses (of both buttons), moves, releases and
// leaving go to the context as the score view hands them over. Key presses
// on the viewport become virtual keys through the key maps and, with their
// characters, go to the context first as key-down and character messages. Drawing
// outside a paint goes to Screen(), an image of the client size, so
// highlights and the note-entry guide can be read back. Runs offscreen
// (QT_QPA_PLATFORM=offscreen); GUI thread.

#include "Mac/MacMFC/Document/ScrollView.h"
#include "Score/Pagging/ScoreContextView.h"

#include <QtGui/QImage>

#include <memory>
#include <utility>
#include <vector>

namespace ov {

class COperationRecorder;
class CScore;

namespace test {

class ScoreTestView : public CScrollView, public IScoreContextView {
public:
    struct ScrollCall {
        CPoint point;
        int mode;
        bool companion;
    };

    // Shows the view in a new host of the client size, its context at the
    // scale (device units per 100 layout units; 1.0 shows an A4 page about
    // 760 pixels wide), with scroll sizes over the score's pages. Delete it
    // with Close.
    static ScoreTestView* Open(CScore& score, COperationRecorder* recorder, CSize client = CSize(800, 600),
                               double scale = 1.0);
    // Paints every page once (off the screen), so that every row has built
    // its drawing boxes.
    void PaintAllPages();
    // Destroys the view and its host, which delete themselves.
    void Close();

    ScoreContext& Context() { return *m_pContext; }
    // The viewport's widget, for QTest events.
    QWidget* Viewport() const;
    // What a paint of the whole viewport shows.
    QImage Grab();
    QImage& Screen() { return m_screen; }

    // ---- IScoreContextView ----
    CWnd* GetContextWindow() override { return this; }
    CRect GetContextClientRect() const override;
    CPoint GetContextScrollPosition() const override;
    void ScrollContextTo(CPoint point, int mode, bool companion) override;
    void InvalidateContext(const CRect* rect) override;
    void StartContextTimer(UINT id, UINT milliseconds) override;
    void StopContextTimer(UINT id) override;
    CDC* AcquirePainter() override;
    void ReleasePainter(CDC* dc) override;
    bool IsPreviewShown() const override { return preview; }
    bool ArePageImagesShown() const override { return pageImages; }
    bool IsDocumentBusy() const override { return busy; }
    bool IsPlaying() const override { return playing; }
    void RepaintAllViews() override { ++repaintsOfAllViews; }
    void ShowPointerPosition(CPoint layoutPoint) override { pointerPositions.push_back(layoutPoint); }
    int GetContextZoomPercent() const override { return 100; }
    void ZoomContextTo(const CRect& rect) override { zooms.push_back(rect); }
    void ZoomContextAbout(CPoint point, double factor) override { zoomsAbout.push_back({ point, factor }); }
    void PostContextCommand(UINT id) override { postedCommands.push_back(id); }
    ScoreContext* ActivateOtherView() override { return otherView; }
    void FormatScoreFromPageSetup() override { ++fitsToPage; }
    void OpenDrumPatternDocument(int result, const CDrumData&) override
    {
        drumPatternDocuments.push_back(result);
    }

    // ---- the view's own events, handed to the context ----
    void OnDraw(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT character, UINT repeat, UINT flags) override;

    bool preview = false;
    bool pageImages = false;
    bool busy = false;
    bool playing = false;
    ScoreContext* otherView = nullptr;
    std::vector<ScrollCall> scrolls;
    int invalidations = 0;
    std::vector<std::pair<UINT, UINT>> startedTimers;
    std::vector<UINT> stoppedTimers;
    int repaintsOfAllViews = 0;
    std::vector<CPoint> pointerPositions;
    std::vector<UINT> postedCommands;
    std::vector<CRect> zooms;
    std::vector<std::pair<CPoint, double>> zoomsAbout;
    int painters = 0;
    int fitsToPage = 0;
    std::vector<int> drumPatternDocuments;
    // Key-down messages the context did not consume.
    std::vector<UINT> passedKeys;

private:
    ScoreTestView() = default;
    // A client point in view units (scrolled).
    CPoint ToViewUnits(CPoint client) const;
    ~ScoreTestView() override;

    std::unique_ptr<ScoreContext> m_pContext;
    CWnd* m_pHost = nullptr;
    QImage m_screen;
};

} // namespace test
} // namespace ov
