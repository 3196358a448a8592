#pragma once

// A multi-measure rest on a page the program draws: a MusicXML score of
// one empty measure on a staff of the given line count, written here and
// imported, its column made a multi-measure rest of the given number of
// measures, rendered at 300 dpi (a staff space of about 20 pixels), its
// staves found by the page recogniser. Kept: the grey picture a text
// engine reads, the rest's measure area (from three spaces before the
// plain staff after the signs at the staff's start to the final barline,
// four spaces above the top line to a space below the bottom line) and the
// box of the rest's ink between the second and fourth lines. Without the
// closing stroke, the rest's right end stroke is painted out of the
// picture but where it crosses the lines and the bar.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocatorPage.h"

#include <QImage>

#include <memory>

namespace ov::test {

class CRenderedMmrPage {
public:
    explicit CRenderedMmrPage(int count, int lines = 5, bool closing = true);

    bool IsReady() const { return m_page != nullptr && m_page->IsReady() && m_area.Width() > 0; }
    const TStaveRecord& Staff() const { return m_page->m_recognizer.m_pStaveTable->staves[0]; }

    std::unique_ptr<CLocatorPage> m_page;
    QImage m_grey;
    CRect m_area;
    CRect m_rest;

private:
    // Finds the staff, the line ink, the area and the rest on the grey
    // picture; false when no staff is found.
    bool Prepare();
};

} // namespace ov::test
