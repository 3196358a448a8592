#pragma once

// Stems on a page the program draws: a MusicXML score written by the suite,
// imported and rendered at 300 dpi (a staff space of about 20 pixels), its
// staves found by the page recogniser, every staff's parameters set in a
// page store with work buffers as long as the page's larger side, the stems
// of the staves found by the two stem finders, and the network engine with
// the committed networks looking at the rendered grey page.

#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/Tarvix.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
class CHeadlessScoreDocument;
class CScore;
} // namespace ov

namespace ov::test {

// One note of a score's MusicXML: pitch, duration (divisions 8), type, stem,
// beam and chord marks, dots and the accidental shown.
std::string StemScoreNote(const char* step, int octave, int duration, const char* type, const char* stem,
                          const char* beam = nullptr, bool chord = false, int dots = 0, int alter = 0);

class CRenderedStemPage {
public:
    // The score: two beamed groups of four eighths (rising with stems up,
    // falling with stems down), then a quarter chord of C4 and D4 (a
    // second: C left of the up stem, D right of it), unbeamed eighth,
    // sixteenth and thirty-second notes on G4 with stems up and on D5 with
    // stems down, and a rest: fifteen note stems.
    CRenderedStemPage();
    // The page of the measures given (divisions 8), the score changed by
    // `edit` after it is read and before it is drawn.
    using ScoreEdit = std::function<void(CScore&, CHeadlessScoreDocument&)>;
    explicit CRenderedStemPage(const std::string& measures, const ScoreEdit& edit = {});
    CRenderedStemPage(const CRenderedStemPage&) = delete;
    CRenderedStemPage& operator=(const CRenderedStemPage&) = delete;

    bool IsReady() const { return m_ready; }
    CLocStave& Stave(int n) { return *m_page->GetStave(n); }
    // Staff n's stems at least three spaces tall (the notes' stems, not the
    // strokes of clefs, time signatures and flags), left to right.
    std::vector<CLocStem> NoteStems(int n);
    // The y of staff position `code` (128 the bottom line) at column x.
    int PositionY(int n, int x, int code);

    RecordPtr m_image;
    std::unique_ptr<CPageRecognizer> m_recognizer;
    std::unique_ptr<CLocPage> m_page;
    tarvix::Tarvix m_networks;

private:
    bool m_ready = false;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> m_buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> m_pointers{};
};

} // namespace ov::test
