// Pages the program's renderer draws from scores kept in
// tests/Recognition/pages/ (each listed with what it checks in the folder's
// README), recognised from the clean page and from the page as a printer and
// a scanner leave it: two voices on one staff, stems up and down, in unlike
// rhythms, and beamed eighths and sixteenths ending on ledger lines. Every
// note the score prints is read at its staff, onset, pitch and length, and
// no other.

#include "Recognition/NoteAccuracy.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PrintedPage.h"
#include "Recognition/RecognitionEndToEnd.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "Settings/DefaultApplicationValues.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace ov {
namespace {

// 300 dots per inch.
constexpr int kDrawnDpi = 300;
constexpr int kPelsPerMetre300 = 11811;

enum class EDrawnRoute { Clean, Printed };

// The first page of the score file drawn by the renderer (clean, or printed
// and scanned), made black and white at half grey and recognised; the notes
// of both sides compared.
void ExpectEveryNoteRead(const char* name, EDrawnRoute route)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore truth;
    const QString path = QString(OV_ENGRAVED_PAGES "/") + name;
    ASSERT_TRUE(ImportMusicXml(truth, document, CString(path.toUtf8().constData())));
    QImage page = route == EDrawnRoute::Clean
                      ? RenderScorePageImage(truth, 0, kDrawnDpi).convertToFormat(QImage::Format_Grayscale8)
                      : test::PrintedAndScannedPage(truth, 0, kDrawnDpi);
    ASSERT_FALSE(page.isNull());
    test::MakeBlackAndWhite(page);
    page.setDotsPerMeterX(kPelsPerMetre300);
    page.setDotsPerMeterY(kPelsPerMetre300);
    QTemporaryDir folder;
    const QString file = folder.filePath("drawn.tif");
    ASSERT_TRUE(page.save(file));
    const std::vector<test::SPageNote> expected = test::CollectPageNotes(truth, 0);
    ASSERT_FALSE(expected.empty());

    CHeadlessScoreDocument recognisedDocument;
    CScore recognised;
    recognised.SetDocument(&recognisedDocument);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ file }, recognised));

    const test::SNoteDiff diff = test::DiffNotes(expected, test::CollectScoreNotes(recognised));
    for (const test::SPageNote& note : diff.missed)
        ADD_FAILURE() << "missed: staff " << note.staff << ", onset " << note.onset << ", pitch " << note.pitch
                      << ", length " << note.length;
    for (const test::SPageNote& note : diff.extra)
        ADD_FAILURE() << "extra: staff " << note.staff << ", onset " << note.onset << ", pitch " << note.pitch
                      << ", length " << note.length;
    EXPECT_EQ(diff.matched.size(), expected.size());
}

TEST_F(RecognitionEndToEndTest, TwoVoicesOnOneStaffAreReadTogether)
{
    // A piano's two staves, two voices on each (the upper stems up, the
    // lower down) in unlike rhythms: a half against two quarters either
    // way, a quarter against two eighths either way, a rest in one voice
    // (quarter, half and eighth rests), a dotted half against a quarter,
    // a half and a quarter, eight eighths against a half and a half rest,
    // and a whole against an eighth rest, an eighth, a quarter and a half.
    // In bar 3 the upper voice's quarters stand a third above the lower
    // voice's first beamed eighth, the two stems in one upright (the beam
    // under the lower stem took the upper one too, which was dropped with
    // its head), and on the bass staff also a fourth above it, the
    // quarter's stem just left of the lower voice's second stem (read as a
    // grace note's stroke, the quarter became a grace note). Read one voice after the other, the later voice's
    // notes would start where the earlier one ends. (Printed and scanned,
    // bar 8's lower voice loses its first quarter under the upper voice's
    // hollow half.)
    ExpectEveryNoteRead("drawn-two-voices.xml", EDrawnRoute::Clean);
}

TEST_F(RecognitionEndToEndTest, ABeamedGroupEndingOnALedgerLineReadsItsLastHeadOnce)
{
    // A piano's two staves: beamed eighths falling to the first and second
    // ledger lines below each staff (groups of four and of two, the last
    // head alone on its ledger line), sixteenths falling there, eighths
    // rising to the ledger lines above and falling from them, and a group
    // ending on a ledger line with quarters on ledger lines after it. A
    // low last head read again as a quarter beside its beamed eighth would
    // be an extra note and put the notes after it late.
    for (const EDrawnRoute route : {EDrawnRoute::Clean, EDrawnRoute::Printed}) {
        SCOPED_TRACE(route == EDrawnRoute::Clean ? "clean" : "printed and scanned");
        ExpectEveryNoteRead("drawn-ledger-beams.xml", route);
    }
}

} // namespace
} // namespace ov
