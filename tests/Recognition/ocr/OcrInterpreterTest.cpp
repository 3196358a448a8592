/*
 * The tests follow recognised words on their way into score objects. Most of them write lines,
 * words and line infos straight into an engine that recognises nothing, run the interpreter over a
 * page store of located marks, and compare the builder's log with the expected calls. Keywords
 * become tempo words, jumps, dynamics or spans, and what is left over is gathered into phrases of
 * text. The keyword table is tested on its own first, and the last test runs Tesseract over a
 * drawn page.
 */
#include "Recognition/ocr/OcrInterpreter.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/OcrKeywordTable.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TesseractOcr.h"
#include "Recognition/ocr/TextPictures.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// The recording builder of the locator suites, which also logs the saved
// cursors and hands out span data of its own, so that the spans' texts and
// kinds can be read.
class CInterpretingBuilder final : public test::CRecordingBuilder {
public:
    void PushStaveCursor() override { m_log.push_back("PushStaveCursor"); }
    void PopStaveCursor() override { m_log.push_back("PopStaveCursor"); }
    // The base class writes the log entry and its return value is dropped; the caller gets span
    // data owned by this builder, which the test can inspect afterwards. The accelerando and
    // ottava calls work in the same way.
    CLongChunkData* AddCrescendo(int n, const CRect& rect, int kind) override
    {
        CRecordingBuilder::AddCrescendo(n, rect, kind);
        return Keep(std::make_unique<CCrescendoChunkData>(NewId(), kind));
    }
    CLongChunkData* AddAccelerando(int n, const CRect& rect, int kind) override
    {
        CRecordingBuilder::AddAccelerando(n, rect, kind);
        return Keep(std::make_unique<CAccelerandoChunkData>(NewId(), kind));
    }
    // The span is handed out as an octave line above the staff, whatever the word was. For "8vb"
    // the interpreter has to change its kind itself, and that is what the test of octave lines
    // looks at.
    CLongChunkData* AddOttava(int n, const CRect& rect) override
    {
        CRecordingBuilder::AddOttava(n, rect);
        // Placed as the builder places a line over the staff's middle.
        return Keep(std::make_unique<CAll8ChunkData>(NewId(), CAll8ChunkData::kOttavaAlta));
    }

    // The calls that made something, without the cursor moves.
    std::vector<std::string> Made() const
    {
        std::vector<std::string> made;
        for (const std::string& call : m_log) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix "Add".
            if (call.rfind("Add", 0) == 0)
                made.push_back(call);
        }
        return made;
    }

    // Owns the spans handed out. The vector may grow without harm to pointers already returned,
    // because each span has its own allocation; clearing it ends them.
    std::vector<std::unique_ptr<CLongChunkData>> m_spans;

private:
    CLongChunkData* Keep(std::unique_ptr<CLongChunkData> span)
    {
        m_spans.push_back(std::move(span));
        return m_spans.back().get();
    }
};

// An engine whose lines and line infos the test writes.
class CWrittenLinesEngine final : public CTextOcr {
public:
    explicit CWrittenLinesEngine(CScoreBuilder* builder) : CTextOcr(builder) {}
    // The recognising calls do nothing, so they leave the lines written by a test untouched.
    void RecognizeRegions(const SOcrPictures&, const std::vector<TOcrStaff>&, IProgress*) override {}
    void RecognizeRegion(const SOcrPictures&, const CRect&) override {}
    void RecognizeShortText(const SOcrPictures&, const CRect&) override {}
    int ReadNumber(const SOcrPictures&, const CRect&) override { return -1; }
    const COcrResults& GetResults() const override { return m_results; }
    COcrResults& GetResults() override { return m_results; }
    void Interpret(CLocPage* page) override { m_interpreter.Interpret(page); }

private:
    COcrResults m_results;
    COcrInterpreter m_interpreter{this};
};

// One spelling and what the lookup should give for it. The last three fields count only when found
// is true, and spanText is empty for keywords that bring no text for a span.
struct SKeywordCase {
    const char* text;
    bool found;
    std::uint32_t kind;
    int parameter;
    const char* spanText;
};

TEST(OcrInterpreterTest, KeywordsAreFoundInTwoPasses)
{
    // Small misreadings are forgiven: a comma for the full stop, a trailing dash or tilde, extra
    // blanks, stray signs around "dim". A semicolon after "cresc" is not. Case can matter too: "f"
    // is a dynamics mark and "F" is nothing, yet "P" is accepted.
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
        // Starts with a value that no case expects, so a keyword without span text, such as "f",
        // passes only if the lookup really empties the string.
        CString text("unchanged");
        EXPECT_EQ(FindOcrKeyword(c.text, &kind, &parameter, &text), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(std::string(text), c.spanText);
    }
    // Each output may be left out by passing null, and a null text is simply not found.
    EXPECT_TRUE(FindOcrKeyword("mf", nullptr, nullptr, nullptr));
    EXPECT_FALSE(FindOcrKeyword(nullptr, nullptr, nullptr, nullptr));
}

TEST(OcrInterpreterTest, TheTableEndsAfterItsSeventySixRecords)
{
    EXPECT_EQ(std::string(OcrKeywordTable[52].key), "D. C.");
    EXPECT_EQ(std::string(OcrKeywordTable[75].key), "8vb");
    // Records 0 to 75 are in use, and the one after them has an empty key. Whoever adds or removes
    // a record has to adapt these indices.
    EXPECT_EQ(OcrKeywordTable[76].key[0], '\0');
    // Misreadings are keys of their own.
    std::uint32_t kind = 0;
    std::int32_t parameter = 0;
    EXPECT_TRUE(FindOcrKeyword("D.X. Al Coda", &kind, &parameter, nullptr));
    EXPECT_EQ(parameter, 2);
    EXPECT_TRUE(FindOcrKeyword("descel", &kind, &parameter, nullptr));
    EXPECT_EQ(parameter, 4);
}

// Lines and line infos written by the test, interpreted over a page store
// whose located marks the test adds.
class OcrInterpreterLines : public testing::Test {
protected:
    // Appends a word to the last line, opening a line if there is none. The default box covers
    // rows 100 to 130, so its middle is row 115, the number seen in the cursor calls. The
    // reference returned is good only until the next word is added, since the vector may move its
    // items.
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
        // The number matches the Line value that Add gives its words. The line height matters as
        // well: a text is logged with twice this value as its size.
        info.nLine = 1;
        info.AnchorPoint = CPoint(10, anchorY);
        info.lineHeight = height;
        m_engine.GetLinesInfo().push_back(info);
    }
    // Needs at least one line, so a word has to be added first.
    TOcrLine& Line() { return m_engine.GetLineResults().back(); }
    void Interpret() { m_engine.Interpret(&m_page); }
    // A fresh builder log for the next interpretation.
    void Restart()
    {
        // Clears only what the builder recorded. Lines, line infos and located marks stay, and a
        // test that wants them gone must clear them itself.
        m_builder.m_log.clear();
        m_builder.m_spans.clear();
    }

    // Declared before the engine, which is given its address.
    CInterpretingBuilder m_builder;
    CWrittenLinesEngine m_engine{&m_builder};
    CLocPage m_page{nullptr};
};

TEST_F(OcrInterpreterLines, NothingIsMadeWithoutAScoreBuilder)
{
    CWrittenLinesEngine engine(nullptr);
    TOcrSymbol item;
    item.Recognized = "Allegro";
    item.rect = CRect(100, 100, 140, 130);
    item.Line = 1;
    engine.GetLineResults().push_back({item});
    engine.Interpret(&m_page);
    // The word would make a tempo mark, but with no builder it is not even marked as used.
    EXPECT_FALSE(engine.GetLineResults()[0][0].bInserted);
}

TEST_F(OcrInterpreterLines, TwoWordPhrasesComeBeforeSingleWords)
{
    AddLineInfo(90, 30);
    Add("poco", 100);
    Add("rit", 150);
    Interpret();
    // The two words make one span over both boxes, from 100 to 150 + 40 = 190. Read singly, "rit"
    // alone would have given the span and "poco" would have been left as text.
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddAccelerando 0 [100 100 190 130] 9"}));
    ASSERT_EQ(m_builder.m_spans.size(), 1u);
    EXPECT_EQ(std::string(m_builder.m_spans[0]->GetUncommonName()), "poco rit.");
    EXPECT_TRUE(Line()[0].bInserted);
    EXPECT_TRUE(Line()[1].bInserted);
    // Cursor 0 follows the line's anchor for accelerandos.
    EXPECT_EQ(m_builder.m_log.front(), "SetCursorToStaffBelow 0 90");
}

TEST_F(OcrInterpreterLines, WordsThatMakeNoPhraseMakeTwoSpans)
{
    AddLineInfo(90, 30);
    Add("accel.", 100);
    Add("rit.", 300);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddAccelerando 0 [100 100 140 130] 3",
                                                          "AddAccelerando 0 [300 100 340 130] 9"}));
    ASSERT_EQ(m_builder.m_spans.size(), 2u);
    // The keyword "accel." carries no text of its own, so the span's name stays empty, unlike that
    // of "poco rit.".
    EXPECT_EQ(std::string(m_builder.m_spans[0]->GetUncommonName()), "");
}

TEST_F(OcrInterpreterLines, AWordOverALocatedMarkIsUsedButMakesNothing)
{
    AddLineInfo(90, 30);
    Add("mf", 100);
    // The located mark lies inside the word's box, so the sign has been found already. The word is
    // still marked as used, which keeps it from coming back as text.
    m_page.m_dynMF.AddSymbol(0, CRect(110, 110, 120, 120));
    Interpret();
    EXPECT_TRUE(m_builder.Made().empty());
    EXPECT_TRUE(Line()[0].bInserted);
    // Without the mark: a dynamics mark at the staff nearest the word.
    m_page.Reset();
    Restart();
    // Restart leaves the lines alone, so the flag set by the first run has to be taken back here;
    // otherwise the word would count as used.
    Line()[0].bInserted = false;
    Interpret();
    EXPECT_EQ(m_builder.m_log,
              std::vector<std::string>({"SetCursorToStaffBelow 0 90", "PushStaveCursor", "SetCursorToNearestStaff 0 115",
                                        "AddDynamics 0 [100 100 140 130] 7", "PopStaveCursor"}));
}

TEST_F(OcrInterpreterLines, AJumpWordAmongTheLyricsIsText)
{
    // The last syllable of "Er-de" read as "dc" in a line of lyrics made a
    // D.C. that sent the performance back to the start; among other words
    // of its line a jump word is text, standing apart it is the jump.
    AddLineInfo(90, 30);
    // The words are 40 wide and 160 apart, more than twice their height of 30, so each makes a
    // text of its own. The logged size 60 is twice the line height of 30.
    Add("Himm'l", 100);
    Add("und", 300);
    Add("dc", 500);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddText 0 [100 100 140 130] \"Himm'l\" 60 false",
                                                          "AddText 0 [300 100 340 130] \"und\" 60 false",
                                                          "AddText 0 [500 100 540 130] \"dc\" 60 false"}));

    m_engine.GetLineResults().clear();
    Restart();
    // The dynamics mark stands well apart from "D.C.", so the jump opens its own phrase. The next
    // words follow at gaps of 5 pixels: "Fine" is a second jump, and "al" is left as text, which
    // is made after the keywords.
    Add("p", 100);
    Add("D.C.", 300);
    Add("al", 345);
    Add("Fine", 390);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddDynamics 0 [100 100 140 130] 5",
                                                          "AddJump 0 [300 100 340 130] 11",
                                                          "AddJump 0 [390 100 430 130] 5",
                                                          "AddText 0 [345 100 385 130] \"al\" 60 false"}));
}

TEST_F(OcrInterpreterLines, AJumpWordThatEndsAPhraseOfTextIsText)
{
    // A madrigal's page prints the text "gli DC" in a column of lines under
    // a staff (monteverdi_madrigal.3.11, LilyPond, scanned): its line is one
    // phrase, so its "DC" made a D.C. after the first bar and the
    // performance played two bars of the piece. A jump word in a phrase
    // that a word of text opens is text; "D.S." opening its phrase, or
    // alone on its line, stays the jump.
    struct SCase {
        const char* name;
        // Each word with its left edge. At a width of 40, edges 45 apart leave a gap of 5, which
        // keeps the words in one phrase.
        std::vector<std::pair<const char*, int>> words;
        std::vector<std::string> made;
    };
    const SCase cases[] = {
        {"after a word of text",
         {{"gli", 100}, {"DC", 145}},
         {"AddText 0 [100 100 185 130] \"gli DC\" 60 false"}},
        {"opening its phrase",
         {{"D.S.", 100}, {"al", 145}, {"Fine", 190}},
         {"AddJump 0 [100 100 140 130] 12", "AddJump 0 [190 100 230 130] 5",
          "AddText 0 [145 100 185 130] \"al\" 60 false"}},
        {"alone on its line", {{"DC", 100}}, {"AddJump 0 [100 100 140 130] 11"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.GetLineResults().clear();
        // Each case adds its own line info, so the one before it must go, or the infos would pile
        // up.
        m_engine.GetLinesInfo().clear();
        Restart();
        AddLineInfo(90, 30);
        for (const auto& word : c.words)
            Add(word.first, word.second);
        Interpret();
        EXPECT_EQ(m_builder.Made(), c.made);
    }
}

TEST_F(OcrInterpreterLines, TempoWordsAndText)
{
    AddLineInfo(90, 30);
    Add("Allegro", 100);
    Add("vivace", 150);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddTempoSymbol 0 [100 100 140 130] 5",
                                                          "AddText 0 [150 100 190 130] \"vivace\" 60 false"}));
    // The leftover text is placed from the line's anchor too.
    EXPECT_EQ(m_builder.m_log[m_builder.m_log.size() - 2], "SetCursorToStaffBelow 0 90");
}

TEST_F(OcrInterpreterLines, TheLastFlushNeedsTwoLettersOrDigits)
{
    AddLineInfo(90, 20);
    Add("X", 100);
    Add("1", 150);
    Interpret();
    // Neither word has two letters or digits, but the phrase as a whole has. The gap of 10 joins
    // them, and the box runs from 100 to 190.
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddText 0 [100 100 190 130] \"X 1\" 40 false"}));

    // A capital and a full stop: no text on the last flush...
    m_engine.GetLineResults().clear();
    Restart();
    // A gap of 10 again makes one phrase, but it holds a single letter, and a full stop is neither
    // letter nor digit.
    Add("Q", 100);
    Add(".", 150);
    Interpret();
    EXPECT_TRUE(m_builder.Made().empty());

    // ...but text when a gap (over twice the tallest item) flushes it.
    m_engine.GetLineResults().clear();
    Restart();
    // The gap to the next word is 300 - 140 = 160, and twice the item height of 30 is 60, so "Q."
    // is flushed before the end of the line. There it passes with one letter and a stop.
    Add("Q.", 100);
    Add("zz", 300);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddText 0 [100 100 140 130] \"Q.\" 40 false",
                                                          "AddText 0 [300 100 340 130] \"zz\" 40 false"}));
}

TEST_F(OcrInterpreterLines, ADoubtfulCharactersMarkCountsForNoCharacter)
{
    // The engine marks a character it doubts; the text keeps the mark as a
    // blank, so "^a" made a text of the one letter a, a word the page
    // does not print.
    AddLineInfo(90, 20);
    // The gap to "zz" flushes this word too, as it did "Q." in the test before, but with its mark
    // blank only one character remains and no text is made.
    Add("^a", 100);
    Add("zz", 300);
    Add("mi", 500);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddText 0 [300 100 340 130] \"zz\" 40 false",
                                                          "AddText 0 [500 100 540 130] \"mi\" 40 false"}));
}

TEST_F(OcrInterpreterLines, FingeringsAndTildesAreLeftOut)
{
    AddLineInfo(90, 20);
    Add("dolce~", 100);
    Add("3", 150);
    // The mark covers exactly the box of the "3", so this digit is taken for a fingering. The
    // text's box ends at 140, which shows that the digit takes no part in the phrase.
    m_page.m_fingerings.AddItem(0, CRect(150, 100, 190, 130), 3);
    Interpret();
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddText 0 [100 100 140 130] \"dolce\" 40 false"}));
}

TEST_F(OcrInterpreterLines, ALineWithoutALineInfo)
{
    Add("dolce", 100);
    Interpret();
    // Without a line info the anchor row is -1 and the line height 0, so the text below has size
    // 0. The word is still written.
    EXPECT_EQ(m_builder.m_log.front(), "SetCursorToStaffBelow 0 -1");
    EXPECT_EQ(m_builder.Made(), std::vector<std::string>({"AddText 0 [100 100 140 130] \"dolce\" 0 false"}));
}

TEST_F(OcrInterpreterLines, CursorsFollowTheAnchorOrTheNearestStaff)
{
    struct SCase {
        const char* word;
        bool nearest;
    };
    // Tempo changes, jumps, tempo words and trills stay at the staff found from the line's anchor.
    // Octave lines, crescendos and dynamics go to the staff nearest the word itself.
    const SCase cases[] = {{"accel", false}, {"D.S.", false}, {"Presto", false}, {"tr", false},
                           {"8va", true},    {"cresc.", true}, {"pp", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.word);
        m_engine.GetLineResults().clear();
        m_engine.GetLinesInfo().clear();
        Restart();
        AddLineInfo(90, 20);
        Add(c.word, 100, 200);
        Interpret();
        const std::vector<std::string>& calls = m_builder.m_log;
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "SetCursorToStaffBelow 0 90");
        if (c.nearest) {
            ASSERT_EQ(calls.size(), 5u);
            EXPECT_EQ(calls[1], "PushStaveCursor");
            // The row is the middle of the word's box: top 200 plus half of the height 30. The
            // entry after this one is the call that makes the object, and the pop then brings back
            // the cursor saved before.
            EXPECT_EQ(calls[2], "SetCursorToNearestStaff 0 215");
            EXPECT_EQ(calls[4], "PopStaveCursor");
        } else {
            EXPECT_EQ(calls.size(), 2u);
        }
    }
}

TEST_F(OcrInterpreterLines, SpansTakeTheKeywordsTextAndOctaveLinesTheirKind)
{
    AddLineInfo(90, 20);
    Add("cresc", 100);
    Add("8vb", 300);
    Add("dim", 500);
    Interpret();
    ASSERT_EQ(m_builder.m_spans.size(), 3u);
    // The name comes from the keyword record and not from the page, where the word was read
    // without its full stop.
    EXPECT_EQ(std::string(m_builder.m_spans[0]->GetUncommonName()), "cresc.");
    EXPECT_EQ(m_builder.m_spans[1]->GetSubType(), CAll8ChunkData::kOttavaBassa);
    // The base pitch has to change together with the kind, since the span was handed out as a line
    // above the staff.
    EXPECT_EQ(m_builder.m_spans[1]->GetBasePitch(), CAll8ChunkData::DefaultBasePitch(CAll8ChunkData::kOttavaBassa));
    EXPECT_EQ(std::string(m_builder.m_spans[2]->GetUncommonName()), "dim.");
    EXPECT_EQ(m_builder.m_spans[2]->GetSubType(), 2);
}

TEST_F(OcrInterpreterLines, LocatedTrillsMakeNothing)
{
    AddLineInfo(90, 20);
    Add("tr", 300);
    // The mark overlaps only the right half of the word, columns 320 to 340, and that is enough
    // for the trill to count as located.
    m_page.m_trills.AddTrill(0, CRect(320, 120, 400, 140));
    Interpret();
    EXPECT_TRUE(m_builder.Made().empty());
    EXPECT_TRUE(Line()[0].bInserted);
    EXPECT_EQ(m_builder.m_log, std::vector<std::string>({"SetCursorToStaffBelow 0 90"}));
}

TEST_F(OcrInterpreterLines, AnItalicMajoritySetsTheFlag)
{
    AddLineInfo(90, 20);
    // Two of the three words get an italic count. Their 6 letters are fewer than the 10 of
    // "tranquillo", and the flag still comes out true.
    Add("dolce", 100).iItalic = 5;
    Add("e", 150).iItalic = 1;
    Add("tranquillo", 200);
    Interpret();
    EXPECT_EQ(m_builder.Made(),
              std::vector<std::string>({"AddText 0 [100 100 240 130] \"dolce e tranquillo\" 40 true"}));
}

TEST_F(OcrInterpreterLines, CursorZeroStaysWhereTheLastLinesAnchorPutIt)
{
    AddLineInfo(90, 20);
    Add("Presto", 100);
    TOcrLineInfo second;
    second.nLine = 2;
    second.AnchorPoint = CPoint(10, 400);
    m_engine.GetLinesInfo().push_back(second);
    TOcrSymbol item;
    item.Recognized = "ff";
    item.rect = CRect(100, 410, 140, 440);
    item.Line = 2;
    m_engine.GetLineResults().push_back({item});
    Interpret();
    // Each line starts by setting cursor 0 from its own anchor. The dynamics mark moves it to row
    // 425, the middle of 410 and 440, but only between push and pop, so it ends where the anchor
    // 400 put it.
    EXPECT_EQ(m_builder.m_log,
              std::vector<std::string>({"SetCursorToStaffBelow 0 90", "AddTempoSymbol 0 [100 100 140 130] 7",
                                        "SetCursorToStaffBelow 0 400", "PushStaveCursor",
                                        "SetCursorToNearestStaff 0 425", "AddDynamics 0 [100 410 140 440] 9",
                                        "PopStaveCursor"}));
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
    CInterpretingBuilder builder;
    CTesseractOcr engine(CTextOcr::GetTesseractDataFolder(), &builder, true);
    // Each staff is given by its line rows at the first and last drawn column. The rows are the
    // same at both ends, as the lines are level.
    engine.RecognizeRegions(pictures,
                            {{{100, {200, 215, 230, 245, 260}}, {1299, {200, 215, 230, 245, 260}}},
                             {{100, {500, 515, 530, 545, 560}}, {1299, {500, 515, 530, 545, 560}}}},
                            nullptr);
    CLocPage page(nullptr);
    engine.Interpret(&page);
    const std::vector<std::string> made = builder.Made();
    ASSERT_EQ(made.size(), 2u) << engine.Dump();
    // Only the name, the cursor number and the value after the box are compared, because the box
    // itself depends on what Tesseract finds.
    EXPECT_EQ(made[0].rfind("AddTempoSymbol 0 [", 0), 0u) << made[0];
    EXPECT_NE(made[0].find("] 5"), std::string::npos) << made[0];
    EXPECT_EQ(made[1].rfind("AddCrescendo 0 [", 0), 0u) << made[1];
    EXPECT_NE(made[1].find("] 1"), std::string::npos) << made[1];
    ASSERT_EQ(builder.m_spans.size(), 1u);
    EXPECT_EQ(std::string(builder.m_spans[0]->GetUncommonName()), "cresc.");
}

} // namespace
} // namespace ov
