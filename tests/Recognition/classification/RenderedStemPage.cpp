/*
 * Turns MusicXML measures into a rendered page on which the recognizer has found the staves and
 * stem candidates, so that tests can work on realistic ink. The constructor does it all in order:
 * import, drawing, staff finding, loading the networks, then the stem search staff by staff. It
 * returns early when a step fails, and m_ready is set only at its end, so a test must check
 * readiness before it asks for stems or positions. NoteStems then filters the candidates down to
 * the stems of notes.
 */
#include "Recognition/classification/RenderedStemPage.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <string>

namespace ov::test {

namespace {

// The default score gives 15 stems: eight beamed, one shared by the two chord notes, and six
// flagged. The flag tests take the flagged ones by index, 9 to 11 up and 12 to 14 down, so a note
// added or moved here shifts them.
std::string StemsScore()
{
    const auto note = [](const char* step, int octave, int duration, const char* type, const char* stem,
                         const char* beam = nullptr, bool chord = false) {
        return StemScoreNote(step, octave, duration, type, stem, beam, chord);
    };
    std::string score = R"(<measure number="1"><attributes><divisions>8</divisions>)"
                        R"(<time><beats>4</beats><beat-type>4</beat-type></time>)"
                        R"(<clef><sign>G</sign><line>2</line></clef></attributes>)";
    score += note("E", 4, 4, "eighth", "up", "begin") + note("F", 4, 4, "eighth", "up", "continue")
        + note("G", 4, 4, "eighth", "up", "continue") + note("A", 4, 4, "eighth", "up", "end");
    score += note("F", 5, 4, "eighth", "down", "begin") + note("E", 5, 4, "eighth", "down", "continue")
        + note("D", 5, 4, "eighth", "down", "continue") + note("C", 5, 4, "eighth", "down", "end");
    score += R"(</measure><measure number="2">)";
    score += note("C", 4, 8, "quarter", "up") + note("D", 4, 8, "quarter", "up", nullptr, true);
    score += note("G", 4, 4, "eighth", "up") + note("G", 4, 2, "16th", "up") + note("G", 4, 1, "32nd", "up");
    score += note("D", 5, 4, "eighth", "down") + note("D", 5, 2, "16th", "down") + note("D", 5, 1, "32nd", "down");
    score += R"(<note><rest/><duration>2</duration><type>16th</type></note></measure>)";
    return score;
}

} // namespace

std::string StemScoreNote(const char* step, int octave, int duration, const char* type, const char* stem,
                          const char* beam, bool chord, int dots, int alter)
{
    // MusicXML fixes the order of a note's child elements, so the pieces must be appended in this
    // sequence, with the chord mark ahead of the pitch.
    std::string note = "<note>";
    if (chord)
        note += "<chord/>";
    note += std::string("<pitch><step>") + step + "</step>";
    if (alter != 0)
        note += "<alter>" + std::to_string(alter) + "</alter>";
    note += "<octave>" + std::to_string(octave) + "</octave></pitch>";
    note += "<duration>" + std::to_string(duration) + "</duration><type>" + type + "</type>";
    for (int d = 0; d < dots; ++d)
        note += "<dot/>";
    // The written accidental follows the sign of alter: 1 gives a sharp, -1 a flat, and 0 leaves
    // out both this element and the alter element.
    if (alter != 0)
        note += alter > 0 ? "<accidental>sharp</accidental>" : "<accidental>flat</accidental>";
    note += std::string("<stem>") + stem + "</stem>";
    if (beam != nullptr)
        note += std::string("<beam number=\"1\">") + beam + "</beam>";
    return note + "</note>";
}

CRenderedStemPage::CRenderedStemPage() : CRenderedStemPage(StemsScore()) {}

// The measures must bring their own divisions, time and clef, since the wrapper adds only the part
// list and the part. The edit may be empty; otherwise it changes the imported score before the
// page is drawn.
CRenderedStemPage::CRenderedStemPage(const std::string& measures, const ScoreEdit& edit)
{
    const std::string document = std::string(R"(<?xml version="1.0"?>
<score-partwise version="3.1"><part-list><score-part id="P1"><part-name>Stems</part-name></score-part></part-list>
<part id="P1">)") + measures + "</part></score-partwise>\n";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stems.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(document.c_str());
    // Closing flushes the text to disk, so that the import, which opens the file by its path,
    // reads it whole. The folder is deleted when the constructor returns.
    file.close();
    CScore score;
    CHeadlessScoreDocument holder;
    if (!ImportMusicXml(score, holder, CString(path)))
        return;
    if (edit)
        edit(score, holder);
    constexpr int kDpi = 300;
    RegisterNotationFont();
    const QImage grey = RenderScorePageImage(score, 0, kDpi).convertToFormat(QImage::Format_Grayscale8);
    m_image = HeldBilevelPage(grey, kDpi);
    m_recognizer = std::make_unique<CPageRecognizer>();
    // SetPage gets a bare pointer; the page image itself stays owned by m_image.
    if (!m_image || !m_recognizer->SetPage(m_image.get()) || m_recognizer->PrepareStaffFinding() == 0)
        return;
    TStaveTable& table = *m_recognizer->m_pStaveTable;
    if (table.count <= 0)
        return;
    // The line ink the barline analysis would measure: the median ink of
    // columns across the staff's lines.
    const CRlePage& rle = m_recognizer->m_rlePage;
    for (int n = 0; n < table.count; ++n) {
        TStaveRecord& staff = table.staves[std::size_t(n)];
        std::vector<int> inks;
        // Columns are sampled half a space apart, every 10 at a spacing of 20. The step is at
        // least 1, as a spacing below 2 would otherwise keep the loop from advancing.
        for (int x = staff.left; x <= staff.right; x += std::max(1, staff.spacing / 2)) {
            TStaffCrossSection section;
            section.x = x;
            section.lineCount = 5;
            GetStaffGeometryLinesAt(section, staff);
            int ink = 0;
            // A third of a space is added above and below so that the full thickness of the outer
            // lines is counted: 6 rows at a spacing of 20.
            for (int y = section.TopLine() - staff.spacing / 3; y <= section.BottomLine() + staff.spacing / 3; ++y) {
                int start = x;
                int end = 0;
                ink += rle.GetRowRun(start, end, y) == kRleInkRun ? 1 : 0;
            }
            inks.push_back(ink);
        }
        // The median keeps columns through heads, stems or beams from raising the value: 15, 15,
        // 16, 40 and 62 give 16. It is the ink of all five lines together, not the thickness of
        // one.
        std::nth_element(inks.begin(), inks.begin() + std::ptrdiff_t(inks.size() / 2), inks.end());
        staff.lineInk = inks.empty() ? 0 : inks[inks.size() / 2];
    }

    auto image = std::make_shared<tarvix::Image>(static_cast<unsigned>(grey.width()),
                                                 static_cast<unsigned>(grey.height()), 1, 1);
    // Rows are copied one at a time because QImage pads each scan line to a multiple of four
    // bytes: a row of 301 pixels takes 304.
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), image->data(0, static_cast<unsigned>(y)));
    m_networks.SetImage(image);
    m_networks.LoadNetworks();
    m_recognizer->m_pNetworks = &m_networks;

    m_page = std::make_unique<CLocPage>(m_recognizer.get());
    m_page->m_pNetworks = &m_networks;
    // The work buffers are as long as the page's longer side and one more, so a profile along
    // either direction fits.
    const int longest = std::max(m_page->GetPageWidth(), m_page->GetPageHeight()) + 1;
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        m_buffers[std::size_t(i)].assign(std::size_t(longest), 0);
        // The pointer is taken after assign, which may move the vector's storage.
        m_pointers[std::size_t(i)] = m_buffers[std::size_t(i)].data();
    }
    TLocWorkArea work;
    for (int staff = 0; staff < table.count && staff < CLocPage::kMaxStaves; ++staff) {
        const TStaveRecord& record = table.staves[std::size_t(staff)];
        // The head size is taken as six fifths of the spacing, rounded: 24 for a spacing of 20, 27
        // for 22.
        const int head = (6 * record.spacing + 3) / 5;
        m_page->SetStaveParams(staff, &record, &m_recognizer->m_pageGeometry, head, head, record.lineInk);
        m_page->GetStave(staff)->m_params.AttachWorkBuffers(m_pointers.data());
        // The first staff has no neighbour above and the last none below; null stands for them.
        const TStaffTriple staves{staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr, &record,
                                  staff + 1 < table.count ? &table.staves[std::size_t(staff + 1)] : nullptr};
        const TBarlineList& barlines = m_recognizer->m_pBarlinesOnPage->lists[std::size_t(staff)];
        // The work area serves all staves in turn, so its lists are emptied before each one;
        // otherwise boxes of the staff before would be searched again.
        for (auto* list : {&work.boxList, &work.above, &work.inside, &work.below})
            list->Clear();
        TStaffRegions regions;
        // Measures are taken one by one until no further region is given. Each is segmented into
        // the work area first, since the stem search reads its boxes from there.
        for (int a = 0; m_recognizer->ComputeMeasureRegions(a, table, staff, regions, barlines) == 1; ++a) {
            m_recognizer->SegmentStaffBand(record.spacing, record.lineInk, work, regions);
            m_page->FindStemCandidates(staves, regions, work, staff);
        }
        m_page->TakeStemCandidates(staff, work);
        // The stem pass lent the staff the work area's buffers.
        m_page->GetStave(staff)->m_params.AttachWorkBuffers(m_pointers.data());
    }
    m_ready = true;
}

// Keeps the candidates that are tall enough, have a head at one end and are not a flag's stroke.
// Walking the list from its last entry down gives the stems from left to right, an order that the
// flag check below and the tests' indices depend on.
std::vector<CLocStem> CRenderedStemPage::NoteStems(int n)
{
    std::vector<CLocStem> stems;
    CLocStave& stave = Stave(n);
    const CRlePage& rle = m_recognizer->m_rlePage;
    std::vector<std::int16_t> counts(std::size_t(m_page->GetPageWidth() + m_page->GetPageHeight()), 0);
    // A head: a third of a space by a space beside one of the stem's ends
    // inked (barlines have only the staff's lines there).
    auto hasHead = [&](const CRect& r, int s) {
        for (int y : {static_cast<int>(r.top), static_cast<int>(r.bottom) - 1}) {
            // The boxes end just before the stem's left column or start at its exclusive right
            // edge, so the stem's own ink is not counted.
            for (int x : {static_cast<int>(r.left) - s, static_cast<int>(r.right)}) {
                const CBox box{x, y - s / 2, s, s};
                // With a space of 20 the box has 400 pixels, and 134 black ones are enough. A box
                // that leaves the page is skipped before any counting.
                if (m_page->IsRectInPage(box) && 3 * rle.CountBlackInRect(box, counts.data()) >= s * s)
                    return true;
            }
        }
        return false;
    };
    for (int m = stave.GetStemCount() - 1; m >= 0; --m) {
        const CLocStem& stem = stave.GetStem(m);
        const CRect& r = stem.stemRect;
        const CPoint lines = stave.GetLineSpan(r.left);
        // The span holds the rows of the top line in x and the bottom line in y, four spaces
        // apart: 80 rows give a space of 20.
        const int s = (lines.y - lines.x) / 4;
        // A flag's stroke stands less than a space right of its stem.
        const bool flagStroke = !stems.empty() && r.left - stems.back().stemRect.left < s;
        // The flag check compares with the last stem kept, not the last candidate, so a rejected
        // stroke cannot hide the real stem after it.
        if (r.Height() >= 3 * s && !flagStroke && hasHead(r, s))
            stems.push_back(stem);
    }
    return stems;
}

int CRenderedStemPage::PositionY(int n, int x, int code)
{
    const CLocStave& stave = Stave(n);
    const CPoint lines = stave.GetLineSpan(x);
    return lines.y - (code - 128) * (lines.y - lines.x) / 8;
}

} // namespace ov::test
