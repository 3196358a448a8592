#include "Recognition/locators/marks/TrillChecker.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/StandInTextOcr.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/TarvixCImg.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {
namespace {

constexpr int kTrillSp = 20;

// A page with one staff (top line's rows 300-301, lines 20 apart, columns
// 100 to 900) and the blocks, or a picture of its own; its page store with
// staff 0's store, the byte image as the object map's, and the stand-in
// answering 201 for the glyphs listed.
class CTrillPage {
public:
    explicit CTrillPage(std::vector<QRect> blocks)
    {
        test::SStaffPageLayout layout;
        layout.width = 1000;
        layout.height = 700;
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = kTrillSp;
        staff.thickness = 2;
        staff.left = 100;
        staff.right = 900;
        layout.staves.push_back(staff);
        layout.blocks = std::move(blocks);
        m_page = std::make_unique<test::CLocatorPage>(layout);
        Prepare();
    }
    CTrillPage(test::RecordPtr picture, const TStaveTable& table)
    {
        m_page = std::make_unique<test::CLocatorPage>(std::move(picture), table);
        Prepare();
    }
    ~CTrillPage() { m_page->m_recognizer.m_pTextOcr = nullptr; }

    void Answer(int x, int y) { m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::Trill, x, y, kTrillClass}); }
    tarvix::SymbolData Check(const CBox& object)
    {
        CTrillChecker checker(m_store.get());
        tarvix::SymbolData result;
        checker.Check(result, object);
        return result;
    }

    std::unique_ptr<test::CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    std::unique_ptr<tarvix::Image> m_image;

private:
    void Prepare()
    {
        ASSERT_TRUE(m_page->IsReady());
        const int width = m_page->m_recognizer.GetPageWidth();
        const int height = m_page->m_recognizer.GetPageHeight();
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer.m_rlePage, &m_page->m_recognizer.m_staffLinesReader,
                                             &m_page->m_recognizer);
        const TStaveRecord& record = m_page->m_recognizer.m_pStaveTable->staves[0];
        m_store->SetStaveParams(0, &record, &m_page->m_recognizer.m_pageGeometry, kTrillSp, kTrillSp, record.lineInk);
        m_store->m_pNetworks = &m_page->m_networks;
        m_image = std::make_unique<tarvix::Image>(static_cast<unsigned>(width), static_cast<unsigned>(height), 1u, 1u,
                                                  255);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (m_page->Ink(x, y))
                    (*m_image)(static_cast<unsigned>(x), static_cast<unsigned>(y)) = 0;
            }
        }
        m_store->SetByteImage(m_image.get());
    }
};

CBox TrillBoxOf(const QRect& r)
{
    return CBox{r.x(), r.y(), r.width(), r.height()};
}

TEST(TrillCheckerTest, SizeProportionsAndPlaceDecide)
{
    struct SCase {
        const char* name;
        QRect block;
        bool trill;
    };
    // Blocks above the staff (its top line at row 300); s = 20.
    const SCase cases[] = {
        {"14 wide", QRect(400, 240, 14, 20), false},
        {"15 wide, 750 per mille", QRect(400, 240, 15, 20), false},
        {"16 wide (800)", QRect(400, 240, 16, 20), true},
        {"30 wide (1500)", QRect(400, 240, 30, 20), true},
        {"31 wide", QRect(400, 240, 31, 20), false},
        {"lower than a space", QRect(400, 240, 16, 19), false},
        {"reaching into the lines", QRect(400, 290, 20, 20), false},
        {"beside the staff's lines, outside its length", QRect(920, 310, 20, 20), true},
        {"below the last staff", QRect(400, 420, 20, 20), false},
    };
    for (const SCase& c : cases) {
        CTrillPage page({c.block});
        page.Answer(c.block.x() + c.block.width() / 2, c.block.y() + c.block.height() / 2);
        const tarvix::SymbolData result = page.Check(TrillBoxOf(c.block));
        EXPECT_EQ(result.code, c.trill ? kTrillClass : 0) << c.name;
        EXPECT_EQ(page.m_page->m_networks.m_log.size(), c.trill ? 1u : 0u) << c.name;
        if (c.trill) {
            EXPECT_EQ(result.x, c.block.x()) << c.name;
            EXPECT_EQ(result.width, c.block.width()) << c.name;
            EXPECT_EQ(result.height, c.block.height()) << c.name;
        }
    }
}

TEST(TrillCheckerTest, MoreInkRightThanLeftIsNoTrill)
{
    // 30 x 20: the left half inked in its top 6 rows only.
    CTrillPage page({QRect(400, 240, 15, 6), QRect(415, 240, 15, 20)});
    page.Answer(415, 250);
    EXPECT_EQ(page.Check(CBox{400, 240, 30, 20}).code, 0);
    EXPECT_TRUE(page.m_page->m_networks.m_log.empty());
}

TEST(TrillCheckerTest, ANarrowFirstLetterTakesTheComponentRightOfIt)
{
    // A first letter 8 wide at column 400: its centre column is 403 and the
    // second component must end by 403 + 50 - 4 = 449. The second
    // component is grown no larger than the letter is high (20, or 40 for
    // the bound's cases).
    struct SCase {
        const char* name;
        int letterHeight;
        QRect second;
        bool taken;
    };
    const SCase cases[] = {
        {"beside it", 20, QRect(410, 206, 16, 12), true},
        {"ending at 449", 40, QRect(410, 215, 39, 12), true},
        {"ending at 450", 40, QRect(410, 215, 40, 12), false},
        {"reaching above it", 20, QRect(410, 195, 16, 16), false},
        {"reaching too low", 20, QRect(410, 206, 16, 19), false},
        {"wider than the letter is high", 20, QRect(410, 206, 21, 12), false},
    };
    for (const SCase& c : cases) {
        CTrillPage page({QRect(400, 200, 8, c.letterHeight), c.second});
        CTrillChecker checker(page.m_store.get());
        CBox part{};
        EXPECT_EQ(checker.FindRightPart(part, CBox{400, 200, 8, c.letterHeight}, page.m_store->GetStave(0)->m_params),
                  c.taken)
            << c.name;
        if (c.taken) {
            EXPECT_EQ(part.x, c.second.x()) << c.name;
            EXPECT_EQ(part.width, c.second.width()) << c.name;
        }
    }
}

// "tr" in Liberation Serif Bold Italic above a staff, with a wavy tail.
test::RecordPtr DrawnTrill(QRect& ink, bool tail)
{
    QImage grey(1000, 700, QImage::Format_Grayscale8);
    grey.fill(255);
    QPainter painter(&grey);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    for (int line = 0; line < 5; ++line)
        painter.fillRect(QRect(100, 300 + line * kTrillSp, 801, 2), Qt::black);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(QPoint(400, 260), QStringLiteral("tr"));
    if (tail) {
        QPainterPath wave;
        wave.moveTo(440, 250);
        for (int i = 0; i < 8; ++i)
            wave.quadTo(445 + 10 * i, i % 2 == 0 ? 244 : 256, 450 + 10 * i, 250);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawPath(wave);
    }
    painter.end();
    ink = QRect();
    for (int y = 200; y < 290; ++y) {
        for (int x = 380; x < 440; ++x) {
            if (qGray(grey.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return test::HeldBilevelPage(grey, 300);
}

TEST(TrillCheckerTest, ADrawnTrillSignIsATrillUnlessItStandsInAText)
{
    for (const bool tail : {false, true}) {
        QRect ink;
        test::RecordPtr picture = DrawnTrill(ink, tail);
        TStaveTable table;
        table.count = 1;
        table.staves[0] = test::LevelStaffRecord(300, kTrillSp, 100, 900);
        table.staves[0].lineInk = 10;
        CTrillPage page(std::move(picture), table);
        page.Answer(ink.center().x(), ink.center().y());
        const tarvix::SymbolData result = page.Check(TrillBoxOf(ink));
        EXPECT_EQ(result.code, kTrillClass) << tail;
        EXPECT_NEAR(result.x, ink.x(), 2) << tail;
        EXPECT_GE(result.width, 20) << tail;
    }
}

TEST(TrillCheckerTest, ASignInsideATextLineWithInkOnBothSidesIsRejectedBeforeTheNetwork)
{
    // A sign 20 x 20 with text-like blocks two columns off each side.
    const QRect sign(400, 240, 20, 20);
    CTrillPage page({sign, QRect(370, 240, 28, 20), QRect(422, 240, 28, 20)});
    page.Answer(410, 250);
    test::CStandInTextOcr text([](const CRect&) { return std::vector<std::string>(); }, nullptr);
    TOcrSymbol word;
    word.rect = CRect(360, 235, 460, 265);
    text.GetResults().GetLines().push_back({word});
    page.m_page->m_recognizer.m_pTextOcr = &text;
    EXPECT_EQ(page.Check(TrillBoxOf(sign)).code, 0);
    EXPECT_TRUE(page.m_page->m_networks.m_log.empty());
    // Without the text line the letters close beside it still make it part
    // of a word.
    page.m_page->m_recognizer.m_pTextOcr = nullptr;
    EXPECT_EQ(page.Check(TrillBoxOf(sign)).code, 0);
    EXPECT_TRUE(page.m_page->m_networks.m_log.empty());
}

TEST(TrillCheckerTest, ALetterCloseBesideTheSignMakesItPartOfAWord)
{
    struct SCase {
        const char* name;
        QRect neighbour;
        bool trill;
    };
    // A sign 20 x 20 above the staff, no text engine; s = 20, so half a
    // space beside it is 10 columns.
    const QRect sign(400, 240, 20, 20);
    const SCase cases[] = {
        {"a letter of the sign's height 3 columns right", QRect(423, 240, 12, 20), false},
        {"a letter of half its height 3 columns left", QRect(385, 250, 12, 10), false},
        {"a low stroke right, as a trill's wavy line", QRect(423, 246, 40, 6), true},
        {"a letter 11 columns right", QRect(431, 240, 12, 20), true},
    };
    for (const SCase& c : cases) {
        CTrillPage page({sign, c.neighbour});
        page.Answer(410, 250);
        EXPECT_EQ(page.Check(TrillBoxOf(sign)).code, c.trill ? kTrillClass : 0) << c.name;
    }
}

TEST(TrillCheckerTest, ASignTheTextEngineReadAsAWordOfALyricLineIsThatWord)
{
    // A madrigal's lyric syllable "le," (monteverdi_madrigal.3.20, LilyPond)
    // passes every test of the sign's ink: nothing stands close beside it.
    // Where the text engine read it as a word of a line that holds two more
    // words it is a syllable of the lyrics; a line that holds a number and
    // a dynamic besides it keeps a trill.
    struct SCase {
        const char* name;
        std::vector<std::pair<const char*, int>> others;
        bool trill;
    };
    const QRect sign(400, 240, 20, 20);
    const SCase cases[] = {
        {"a line of lyrics", {{"ahi,", 500}, {"mio", 600}}, false},
        {"one more word", {{"ahi,", 500}}, true},
        {"a number and a dynamic", {{"3", 500}, {"f", 600}, {"b-", 700}}, true},
    };
    for (const SCase& c : cases) {
        CTrillPage page({sign});
        page.Answer(410, 250);
        test::CStandInTextOcr text([](const CRect&) { return std::vector<std::string>(); }, nullptr);
        TOcrLine line;
        TOcrSymbol word;
        word.Recognized = "le,";
        word.rect = CRect(398, 238, 428, 266);
        line.push_back(word);
        for (const auto& other : c.others) {
            TOcrSymbol item;
            item.Recognized = other.first;
            item.rect = CRect(other.second, 238, other.second + 40, 266);
            line.push_back(item);
        }
        text.GetResults().GetLines().push_back(line);
        page.m_page->m_recognizer.m_pTextOcr = &text;
        EXPECT_EQ(page.Check(TrillBoxOf(sign)).code, c.trill ? kTrillClass : 0) << c.name;
    }
}

} // namespace
} // namespace ov
