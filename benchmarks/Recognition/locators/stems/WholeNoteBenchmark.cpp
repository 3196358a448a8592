// The in-staff search for stemless heads on a page the program renders at
// 300 dpi from a MusicXML score written here: 40 measures of whole notes
// and chords on lines, in spaces, on ledger lines and in seconds. The
// objects are those of the leftover segmentation of the page (cut outside
// the timing); the whole-note networks are a stand-in that takes every
// head.

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/classification/LeftoverClassifier.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/StaffWholeNoteFinder.h"
#include "Recognition/networks/Tarvix.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace ov {
namespace {

// Both overrides give the same answer without looking at the box, so the timing holds the finder's
// own work and no network's forward pass, and no candidate is lost to a network's refusal.
class CWholeNoteNetworks : public tarvix::Tarvix {
public:
    tarvix::SymbolData RecognizeWholeNoteOnLine(const tarvix::Rect&) override { return Answer(); }
    tarvix::SymbolData RecognizeWholeNoteOnSpace(const tarvix::Rect&) override { return Answer(); }

private:
    static tarvix::SymbolData Answer()
    {
        tarvix::SymbolData answer;
        answer.code = CStaffWholeNoteFinder::kWholeNoteCode;
        return answer;
    }
};

// 40 measures of 4/4, each a whole note or a chord of two or three.
std::string WholeNoteScore()
{
    // Each note is exactly a step letter and an octave digit, with one space between notes. The
    // loop below cuts by position, so an accidental or a second space would break the XML. The ten
    // entries come round four times in the 40 measures.
    const char* const chords[] = {"C4", "E4 G4", "B4", "F5 A5", "C6", "D4 E4", "G5", "A3 C4 E4", "F4", "G4 A4"};
    std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                      "<part-name>Whole notes</part-name></score-part></part-list><part id=\"P1\">";
    for (int m = 0; m < 40; ++m) {
        xml += "<measure number=\"" + std::to_string(m + 1) + "\">";
        // Only the first measure carries attributes, as MusicXML keeps them in force until they
        // change. With one division to the quarter, the duration of 4 written below is a whole
        // note and fills the 4/4 measure.
        if (m == 0)
            xml += "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>";
        const std::string chord = chords[m % 10];
        bool first = true;
        // Steps over two characters and the space: "A3 C4 E4" has 8 characters, so the offsets 0,
        // 3 and 6 give three notes and 9 ends the loop, while "C4" gives one.
        for (std::size_t at = 0; at < chord.size(); at += 3) {
            xml += "<note>";
            // Every note but the first is marked as sounding with the one before. Without the mark
            // the notes would follow each other and overfill the measure.
            if (!first)
                xml += "<chord/>";
            xml += "<pitch><step>" + chord.substr(at, 1) + "</step><octave>" + chord.substr(at + 1, 1)
                + "</octave></pitch><duration>4</duration><type>whole</type></note>";
            first = false;
        }
        xml += "</measure>";
    }
    return xml + "</part></score-partwise>";
}

ImageRecord* WholeNotePage()
{
    // The lambda runs once and the static record owns the page, so callers get a borrowed pointer.
    // A failure is kept as well: later calls return null again without another try.
    static test::RecordPtr page = []() -> test::RecordPtr {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("whole.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(WholeNoteScore().c_str());
        // Closing flushes the text to disk before the importer opens the file by its path. The
        // folder deletes itself when the lambda returns, by which time the page has been rendered.
        file.close();
        CScore score;
        CHeadlessScoreDocument document;
        if (!RegisterNotationFont() || !ImportMusicXml(score, document, CString(path)))
            return nullptr;
        // Page index 0 is drawn at 300 dpi and reduced to 8-bit grey, which is then cut to black
        // and white with 128 as the threshold.
        const QImage grey = RenderScorePageImage(score, 0, 300).convertToFormat(QImage::Format_Grayscale8);
        test::RecordPtr record(test::NewBilevelRecord(grey, 128));
        // Held pages keep the paper in set bits.
        InvertRecord(record.get());
        SetImageXDpi(record.get(), 300);
        SetImageYDpi(record.get(), 300);
        return record;
    }();
    return page.get();
}

// Goal: under 30 ms on one core.
void BM_WholeNoteFindHeads(benchmark::State& state)
{
    CPageRecognizer recognizer;
    // The null test comes first because rendering the page can fail, and the table's count is read
    // only after staff finding has succeeded.
    if (WholeNotePage() == nullptr || !recognizer.SetPage(WholeNotePage()) || recognizer.PrepareStaffFinding() == 0
        || recognizer.m_pStaveTable->count == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    CWholeNoteNetworks networks;
    CLocPage page(&recognizer);
    page.m_pNetworks = &networks;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> pointers{};
    // The buffers are shared by all staves and must keep their size while the pointers are
    // attached.
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        buffers[std::size_t(i)].assign(std::size_t(page.GetPageWidth() + 1), 0);
        pointers[std::size_t(i)] = buffers[std::size_t(i)].data();
    }
    for (int staff = 0; staff < table.count && staff < CLocPage::kMaxStaves; ++staff) {
        const TStaveRecord& record = table.staves[std::size_t(staff)];
        page.SetStaveParams(staff, &record, &recognizer.m_pageGeometry, record.spacing, record.spacing,
                            record.lineInk);
        page.GetStave(staff)->m_params.AttachWorkBuffers(pointers.data());
    }
    CLeftoverClassifier segmentation(&recognizer.m_rlePage, &table, kLeftoverStaffBands | kLeftoverGapBands);
    segmentation.Segment();
    // An object's left edge can be negative, so its sign is dropped before the width is taken.
    // With left -120 and right 150 the box starts at 120 and is 30 wide; the raw value would make
    // it 270.
    std::vector<CBox> objects;
    for (const CShortRect& o : segmentation.Objects())
        objects.push_back(CBox{std::abs(o.left), o.top, o.right - std::abs(o.left), o.bottom - o.top});
    std::size_t found = 0;
    for (auto _ : state) {
        CStaffWholeNoteFinder finder(&page);
        // Each iteration fills a new finder with a copy of the objects, so nothing carries over
        // from the last search. The copy is part of the measured time.
        finder.Objects() = objects;
        std::vector<TStaffHead> heads;
        finder.FindHeads(heads);
        found = heads.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["heads"] = static_cast<double>(found);
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_WholeNoteFindHeads)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
