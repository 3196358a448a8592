#include "Recognition/ocr/OcrInterpreter.h"

#include "Recognition/ocr/DummyOcr.h"
#include "Recognition/ocr/OcrKeywordTable.h"
#include "Recognition/ocr/OcrScoreTarget.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TesseractOcr.h"
#include "Recognition/ocr/TextPictures.h"
#include "Score/Format/ScoreKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

std::string BoxText(const CRect& box)
{
    return "[" + std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right) + " " +
           std::to_string(box.bottom) + "]";
}

// Records every call of the interpreter, one line each; the overlap
// queries answer from boxes the test marks.
class CRecordingTarget final : public IOcrScoreTarget {
public:
    bool SetCursorToStaveBelow(int y) override { return Log("below " + std::to_string(y)); }
    bool SetCursorToNearestStave(int y) override { return Log("nearest " + std::to_string(y)); }
    void PushStaveCursor() override { Log("push"); }
    void PopStaveCursor() override { Log("pop"); }
    bool AddDynamics(const CRect& box, int type) override { return Log("dynamics " + BoxText(box) + " " + std::to_string(type)); }
    bool AddCrescendo(const CRect& box, int subtype, const CString& text) override
    {
        return Log("crescendo " + BoxText(box) + " " + std::to_string(subtype) + " '" + std::string(text) + "'");
    }
    bool AddAccelerando(const CRect& box, int kind, const CString& text) override
    {
        return Log("accelerando " + BoxText(box) + " " + std::to_string(kind) + " '" + std::string(text) + "'");
    }
    bool AddTempoSymbol(const CRect& box, int type) override { return Log("tempo " + BoxText(box) + " " + std::to_string(type)); }
    bool AddJump(const CRect& box, int type) override { return Log("jump " + BoxText(box) + " " + std::to_string(type)); }
    bool AddTrill(const CRect& box) override { return Log("trill " + BoxText(box)); }
    bool AddOttava(const CRect& box, int kind) override { return Log("ottava " + BoxText(box) + " " + std::to_string(kind)); }
    bool AddText(const CRect& box, const CString& text, int height, bool italic) override
    {
        return Log("text " + BoxText(box) + " '" + std::string(text) + "' " + std::to_string(height) +
                   (italic ? " italic" : ""));
    }
    bool OverlapsOttava(const CRect& box) const override { return Marked(m_ottavas, box); }
    bool OverlapsDynamics(const CRect& box) const override { return Marked(m_dynamics, box); }
    bool OverlapsTrill(const CRect& box) const override { return Marked(m_trills, box); }
    bool OverlapsFingeringDigit(const CRect& box) const override { return Marked(m_fingerings, box); }

    // The calls that made something, without the cursor moves.
    std::vector<std::string> Made() const
    {
        std::vector<std::string> made;
        for (const std::string& call : m_calls) {
            if (call.rfind("below", 0) != 0 && call.rfind("nearest", 0) != 0 && call != "push" && call != "pop")
                made.push_back(call);
        }
        return made;
    }

    std::vector<std::string> m_calls;
    std::vector<CRect> m_ottavas;
    std::vector<CRect> m_dynamics;
    std::vector<CRect> m_trills;
    std::vector<CRect> m_fingerings;

private:
    bool Log(const std::string& call)
    {
        m_calls.push_back(call);
        return true;
    }
    static bool Marked(const std::vector<CRect>& marks, const CRect& box)
    {
        for (const CRect& mark : marks) {
            if (mark.left < box.right && box.left < mark.right && mark.top < box.bottom && box.top < mark.bottom)
                return true;
        }
        return false;
    }
};

struct SKeywordCase {
    const char* text;
    bool found;
    std::uint32_t kind;
    int parameter;
    const char* spanText;
};

TEST(OcrInterpreterTest, KeywordsAreFoundInTwoPasses)
{
    const SKeywordCase cases[] = {
        {"cresc,", true, MakeKind("cre-"), 1, "cresc."},
        {"cresc;", false, 0, 0, ""},
        {"D. C.", true, MakeKind("repe"), 11, ""},
        {"D.C.-", true, MakeKind("repe"), 11, ""},
        {"F", false, 0, 0, ""},
        {"f", true, MakeKind("dyns"), 8, ""},
        {"P", true, MakeKind("dyns"), 5, ""},
        {"8va", true, MakeKind("al8-"), 5, ""},
        {"8vb", true, MakeKind("al8-"), 6, ""},
        {"To Coda -", true, MakeKind("repe"), 9, ""},
        {"a tempo", true, MakeKind("temp"), 9, ""},
        {"  a  tempo~ ", true, MakeKind("temp"), 9, ""},
        {"poco rit.", true, MakeKind("acc-"), 9, "poco rit."},
        {"*dim@", true, MakeKind("cre-"), 2, "dim."},
        {"", false, 0, 0, ""},
        {"   ", false, 0, 0, ""},
    };
    for (const SKeywordCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t kind = 0;
        std::int32_t parameter = 0;
        CString text("unchanged");
        EXPECT_EQ(FindOcrKeyword(c.text, &kind, &parameter, &text), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(std::string(text), c.spanText);
    }
    EXPECT_TRUE(FindOcrKeyword("mf", nullptr, nullptr, nullptr));
    EXPECT_FALSE(FindOcrKeyword(nullptr, nullptr, nullptr, nullptr));
}

TEST(OcrInterpreterTest, TheTableEndsAfterItsSeventySixRecords)
{
    EXPECT_EQ(std::string(OcrKeywordTable[52].key), "D. C.");
    EXPECT_EQ(std::string(OcrKeywordTable[75].key), "8vb");
    EXPECT_EQ(OcrKeywordTable[76].key[0], '\0');
    // Misreadings are keys of their own.
    std::uint32_t kind = 0;
    std::int32_t parameter = 0;
    EXPECT_TRUE(FindOcrKeyword("D.X. Al Coda", &kind, &parameter, nullptr));
    EXPECT_EQ(parameter, 2);
    EXPECT_TRUE(FindOcrKeyword("descel", &kind, &parameter, nullptr));
    EXPECT_EQ(parameter, 4);
}

// An engine whose lines and line infos the test writes.
class OcrInterpreterLines : public testing::Test {
protected:
    TOcrSymbol& Add(const char* text, int left, int top = 100, int width = 40, int height = 30)
    {
        if (m_engine.GetLineResults().empty())
            m_engine.GetLineResults().emplace_back();
        TOcrSymbol item;
        item.Recognized = text;
        item.rect = CRect(left, top, left + width, top + height);
        item.Line = 1;
        item.Group = 1;
        m_engine.GetLineResults().back().push_back(item);
        return m_engine.GetLineResults().back().back();
    }
    void AddLineInfo(int anchorY, int height)
    {
        TOcrLineInfo info;
        info.nLine = 1;
        info.AnchorPoint = CPoint(10, anchorY);
        info.lineHeight = height;
        m_engine.GetLinesInfo().push_back(info);
    }
    TOcrLine& Line() { return m_engine.GetLineResults().back(); }
    void Interpret() { COcrInterpreter(&m_engine).Interpret(m_target); }

    DummyOcr m_engine;
    CRecordingTarget m_target;
};

TEST_F(OcrInterpreterLines, TwoWordPhrasesComeBeforeSingleWords)
{
    AddLineInfo(90, 30);
    Add("poco", 100);
    Add("rit", 150);
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"accelerando [100 100 190 130] 9 'poco rit.'"}));
    EXPECT_TRUE(Line()[0].bInserted);
    EXPECT_TRUE(Line()[1].bInserted);
    // Cursor 0 follows the line's anchor for accelerandos.
    EXPECT_EQ(m_target.m_calls.front(), "below 90");
}

TEST_F(OcrInterpreterLines, WordsThatMakeNoPhraseMakeTwoSpans)
{
    AddLineInfo(90, 30);
    Add("accel.", 100);
    Add("rit.", 300);
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"accelerando [100 100 140 130] 3 ''",
                                                         "accelerando [300 100 340 130] 9 ''"}));
}

TEST_F(OcrInterpreterLines, AWordOverALocatedMarkIsUsedButMakesNothing)
{
    AddLineInfo(90, 30);
    Add("mf", 100);
    m_target.m_dynamics.push_back(CRect(110, 110, 120, 120));
    Interpret();
    EXPECT_TRUE(m_target.Made().empty());
    EXPECT_TRUE(Line()[0].bInserted);
    // Without the mark: a dynamics mark at the staff nearest the word.
    m_target = CRecordingTarget();
    Line()[0].bInserted = false;
    Interpret();
    EXPECT_EQ(m_target.m_calls, std::vector<std::string>({"below 90", "push", "nearest 115",
                                                          "dynamics [100 100 140 130] 7", "pop"}));
}

TEST_F(OcrInterpreterLines, TempoWordsAndText)
{
    AddLineInfo(90, 30);
    Add("Allegro", 100);
    Add("vivace", 150);
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"tempo [100 100 140 130] 5",
                                                         "text [150 100 190 130] 'vivace' 60"}));
    // The leftover text is placed from the line's anchor too.
    EXPECT_EQ(m_target.m_calls[m_target.m_calls.size() - 2], "below 90");
}

TEST_F(OcrInterpreterLines, TheLastFlushNeedsTwoLettersOrDigits)
{
    AddLineInfo(90, 20);
    Add("X", 100);
    Add("1", 150);
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"text [100 100 190 130] 'X 1' 40"}));

    // A capital and a full stop: no text on the last flush...
    m_engine.GetLineResults().clear();
    m_target = CRecordingTarget();
    Add("Q", 100);
    Add(".", 150);
    Interpret();
    EXPECT_TRUE(m_target.Made().empty());

    // ...but text when a gap (over twice the tallest item) flushes it.
    m_engine.GetLineResults().clear();
    m_target = CRecordingTarget();
    Add("Q.", 100);
    Add("zz", 300);
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"text [100 100 140 130] 'Q.' 40",
                                                         "text [300 100 340 130] 'zz' 40"}));
}

TEST_F(OcrInterpreterLines, FingeringsAndTildesAreLeftOut)
{
    AddLineInfo(90, 20);
    Add("dolce~", 100);
    Add("3", 150);
    m_target.m_fingerings.push_back(CRect(150, 100, 160, 110));
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"text [100 100 140 130] 'dolce' 40"}));
}

TEST_F(OcrInterpreterLines, ALineWithoutALineInfo)
{
    Add("dolce", 100);
    Interpret();
    EXPECT_EQ(m_target.m_calls.front(), "below -1");
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"text [100 100 140 130] 'dolce' 0"}));
}

TEST_F(OcrInterpreterLines, CursorsFollowTheAnchorOrTheNearestStaff)
{
    struct SCase {
        const char* word;
        bool nearest;
    };
    const SCase cases[] = {{"accel", false}, {"D.S.", false}, {"Presto", false}, {"tr", false},
                           {"8va", true},    {"cresc.", true}, {"pp", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.word);
        m_engine.GetLineResults().clear();
        m_engine.GetLinesInfo().clear();
        m_target = CRecordingTarget();
        AddLineInfo(90, 20);
        Add(c.word, 100, 200);
        Interpret();
        const std::vector<std::string>& calls = m_target.m_calls;
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "below 90");
        if (c.nearest) {
            ASSERT_EQ(calls.size(), 5u);
            EXPECT_EQ(calls[1], "push");
            EXPECT_EQ(calls[2], "nearest 215");
            EXPECT_EQ(calls[4], "pop");
        } else {
            EXPECT_EQ(calls.size(), 2u);
        }
    }
}

TEST_F(OcrInterpreterLines, LocatedOttavasAndTrillsMakeNothing)
{
    AddLineInfo(90, 20);
    Add("8vb", 100);
    Add("tr", 300);
    m_target.m_ottavas.push_back(CRect(0, 0, 1000, 1000));
    m_target.m_trills.push_back(CRect(0, 0, 1000, 1000));
    Interpret();
    EXPECT_TRUE(m_target.Made().empty());
    EXPECT_EQ(m_target.m_calls, std::vector<std::string>({"below 90"}));
}

TEST_F(OcrInterpreterLines, AnItalicMajoritySetsTheFlag)
{
    AddLineInfo(90, 20);
    Add("dolce", 100).iItalic = 5;
    Add("e", 150).iItalic = 1;
    Add("tranquillo", 200);
    Interpret();
    EXPECT_EQ(m_target.Made(), std::vector<std::string>({"text [100 100 240 130] 'dolce e tranquillo' 40 italic"}));
}

TEST(OcrInterpreterTest, TesseractWordsOverTwoStavesMakeACrescendoAndATempoWord)
{
    // Staff lines at 200..260 and 500..560; "Allegro" above the first,
    // "cresc." between the two.
    QImage grey = test::DrawTextGrey(1400, 700, {{"Allegro", "Liberation Serif", 14, 120, 60},
                                                {"cresc.", "Liberation Serif", 14, 300, 330, true}});
    for (const int top : {200, 500}) {
        for (int line = 0; line < 5; ++line) {
            for (int x = 100; x < 1300; ++x) {
                grey.setPixel(x, top + 15 * line, 0);
                grey.setPixel(x, top + 15 * line + 1, 0);
            }
        }
    }
    const OVPix picture = test::PixOf(grey);
    SOcrPictures pictures;
    pictures.pOcrPicture = picture.Get();
    CTesseractOcr engine(CTextOcr::GetTesseractDataFolder(), nullptr, true);
    engine.RecognizeRegions(pictures,
                            {{{100, {200, 215, 230, 245, 260}}, {1299, {200, 215, 230, 245, 260}}},
                             {{100, {500, 515, 530, 545, 560}}, {1299, {500, 515, 530, 545, 560}}}},
                            nullptr);
    CRecordingTarget target;
    engine.GetInterpreter().Interpret(target);
    const std::vector<std::string> made = target.Made();
    ASSERT_EQ(made.size(), 2u) << engine.Dump();
    EXPECT_EQ(made[0].rfind("tempo [", 0), 0u) << made[0];
    EXPECT_NE(made[0].find("] 5"), std::string::npos) << made[0];
    EXPECT_EQ(made[1].rfind("crescendo [", 0), 0u) << made[1];
    EXPECT_NE(made[1].find("] 1 'cresc.'"), std::string::npos) << made[1];
}

} // namespace
} // namespace ov
