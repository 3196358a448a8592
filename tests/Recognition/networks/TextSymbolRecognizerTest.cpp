/*
 * Checks how text is put together from separate objects: lines are founded by confident
 * characters, looser symbols join them or are dropped, and neighbouring pieces may merge into one
 * character. Most tests replace the network by a table from box to answer, so the geometry and
 * probabilities alone decide the outcome. Recognize() turns pieces into solid objects, registers
 * their answers and runs the recogniser; Read() turns the resulting codes into a string to
 * compare. The last tests use drawn words, first with the scanner and then through the whole
 * engine.
 */
#include "Recognition/networks/TextSymbolRecognizer.h"

#include "Recognition/networks/DataFolder.h"
#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TestBlobs.h"
#include "Recognition/networks/TextLine.h"
#include "Recognition/networks/VerScanner.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace ov::tarvix {
namespace {

using Symbol = std::shared_ptr<ComplexSymbolData>;

// A network that answers by box from a table, and a default answer for
// every other box.
class ScriptedNet : public LearnedNet {
public:
    // The default is the reject code with probability 0, so a merged box for which a test has
    // given no answer cannot win over its pieces.
    struct Answer {
        int code = 171;
        float probability = 0;
    };

    // The box must match exactly, to the pixel. A second call for the same box replaces the first
    // answer.
    void Say(const Rect& box, int code, float probability) { m_answers[Key(box)] = {code, probability}; }
    void SayByDefault(int code, float probability) { m_default = {code, probability}; }
    int Asked() const { return m_asked; }

    // Ignores the pixels and looks only at the box. The answer goes into the first candidate and
    // the others become rejects with probability 0. The caller decides the number of candidates;
    // with none, nothing is written.
    void ClassifyAll(const Image&, ComplexSymbolData& symbol) override
    {
        ++m_asked;
        const auto found = m_answers.find(Key({symbol.x, symbol.y, symbol.width, symbol.height}));
        const Answer answer = found == m_answers.end() ? m_default : found->second;
        for (std::size_t i = 0; i < symbol.candidates.size(); ++i) {
            symbol.candidates[i].code = i == 0 ? answer.code : 171;
            symbol.candidates[i].probability = i == 0 ? answer.probability : 0.0f;
        }
    }
    // This is the upper limit that the recogniser puts on the candidate count, see
    // CandidateCountIsLimitedToTheOutputs.
    int GetOutputCount() const override { return 93; }
    int GetClassCode(int output) const override { return output; }
    std::string GetName() const override { return "scripted"; }
    // There are no weights behind this network; ClassifyAll() is overridden and needs none.
    std::size_t GetDataSize() const override { return 0; }
    const float* GetData() const override { return nullptr; }

private:
    // A tuple brings the ordering that std::map needs for its keys.
    static std::tuple<int, int, int, int> Key(const Rect& box) { return {box.x, box.y, box.width, box.height}; }

    std::map<std::tuple<int, int, int, int>, Answer> m_answers;
    Answer m_default;
    int m_asked = 0;
};

// An object filling the box, one run per column.
std::shared_ptr<VerObject> Box(const Rect& box)
{
    auto object = std::make_shared<VerObject>();
    // Both ends of a run are included. The box {10, 20, 8, 10} gives columns 10 to 17, each with
    // rows 20 to 29.
    for (int x = box.x; x < box.x + box.width; ++x)
        object->AddRun(x, {box.y, box.y + box.height - 1});
    return object;
}

struct Piece {
    Rect box;
    int code;
    float probability;
};

// Runs the recogniser over objects filling the pieces' boxes inside the text
// rectangle (0, 0, 300, 300), the network answering each piece as given and
// `merged` for the other boxes asked about.
std::vector<Symbol> Recognize(const std::vector<Piece>& pieces, ScriptedNet& network, int candidates = 4)
{
    std::vector<std::shared_ptr<VerObject>> objects;
    for (const Piece& piece : pieces) {
        objects.push_back(Box(piece.box));
        // The answers stay in the network after the run. A test can therefore register the answer
        // for a merged box before calling, and one that reuses the network keeps its earlier
        // answers.
        network.Say(piece.box, piece.code, piece.probability);
    }
    std::vector<Symbol> output;
    // The page is plain white: the shapes come from the objects, and the scripted network does not
    // look at pixels.
    TextSymbolRecognizer recognizer(std::make_shared<Image>(300, 300, 1, 1, 255), {0, 0, 300, 300}, network,
                                    objects, output, candidates);
    EXPECT_TRUE(recognizer.Run());
    return output;
}

std::string Read(const std::vector<Symbol>& symbols)
{
    std::string text;
    for (const Symbol& symbol : symbols) {
        const int code = symbol->candidates.front().code;
        // Codes 2 to 95 are the ASCII characters from '!' to '~', shifted by 31: 66 + 31 = 97 is
        // 'a', 15 + 31 = 46 is the full stop. Anything else, such as the reject code, shows as
        // '?'.
        text += code >= 2 && code <= 95 ? static_cast<char>(code + 31) : '?';
    }
    return text;
}

void ExpectBox(const ComplexSymbolData& symbol, const Rect& box)
{
    EXPECT_EQ(symbol.x, box.x);
    EXPECT_EQ(symbol.y, box.y);
    EXPECT_EQ(symbol.width, box.width);
    EXPECT_EQ(symbol.height, box.height);
}

// Makes a symbol as the recogniser would hand it to a line, with a single candidate and no flags.
Symbol Read(const Rect& box, int code, float probability)
{
    auto symbol = std::make_shared<ComplexSymbolData>();
    symbol->x = box.x;
    symbol->y = box.y;
    symbol->width = box.width;
    symbol->height = box.height;
    symbol->candidates.push_back({code, probability, 0});
    return symbol;
}

TEST(TextSymbolRecognizerTest, LinesAreEstimatedFromTheFirstCharacter)
{
    const struct {
        const char* name;
        Rect box;
        int code;
        int top;
        int middle;
        int base;
        int bottom;
    } cases[] = {
        {"a: neither tall nor descending", {5, 100, 8, 10}, 66, 90, 100, 110, 120},
        {"j of height 30", {5, 100, 4, 30}, 75, 100, 110, 120, 130},
        {"b: tall", {5, 100, 8, 20}, 67, 100, 110, 120, 130},
        {"p: descending", {5, 100, 8, 20}, 81, 90, 100, 110, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLine line(Read(c.box, c.code, 0.96f));
        EXPECT_EQ(line.Top(), c.top);
        EXPECT_EQ(line.Middle(), c.middle);
        EXPECT_EQ(line.Base(), c.base);
        EXPECT_EQ(line.Bottom(), c.bottom);
        EXPECT_EQ(line.Left(), 5);
        EXPECT_EQ(line.Right(), 5 + c.box.width);
    }
}

TEST(TextSymbolRecognizerTest, LinesTakeWhatFitsTheirRows)
{
    // The symbols are added one after another, and each accepted one shifts the lines against
    // which the next is tested, so the order of these calls matters.
    TextLine line(Read({10, 100, 8, 10}, 66, 0.99f)); // a: 90, 100, 110, 120
    EXPECT_FALSE(line.TryAdd(Read({20, 80, 8, 10}, 66, 0.99f)));  // too high
    EXPECT_TRUE(line.TryAdd(Read({20, 102, 8, 10}, 66, 0.99f)));  // middle (102+100)/2, base (112+110)/2
    EXPECT_EQ(line.Middle(), 101);
    EXPECT_EQ(line.Base(), 111);
    EXPECT_TRUE(line.TryAdd(Read({2, 92, 6, 19}, 67, 0.99f)));   // b: the top rises
    EXPECT_EQ(line.Top(), 90);
    EXPECT_TRUE(line.TryAdd(Read({30, 101, 8, 24}, 81, 0.99f)));  // p: the bottom sinks
    // The p ends at 101 + 24 = 125, below the estimated 120.
    EXPECT_EQ(line.Bottom(), 125);
    EXPECT_EQ(line.Left(), 2);
    EXPECT_EQ(line.Right(), 38);
    EXPECT_EQ(line.Widest(), 8);
    ASSERT_EQ(line.Symbols().size(), 4u);
    // The b was added third but stands first: the line keeps its symbols from left to right.
    EXPECT_EQ(line.Symbols().front()->x, 2);
}

TEST(TextSymbolRecognizerTest, ObjectsTouchingTheRectangleAreDropped)
{
    ScriptedNet network;
    std::vector<std::shared_ptr<VerObject>> objects = {Box({10, 20, 8, 10}), Box({30, 20, 8, 10}),
                                                       Box({50, 20, 10, 10})};
    // The two border objects have no answer of their own; they must be gone before their codes
    // could matter.
    network.Say({30, 20, 8, 10}, 66, 0.99f);
    // An entry that was there before the run shows that results are appended and the list is not
    // cleared.
    std::vector<Symbol> output{Read({0, 0, 1, 1}, 40, 1.0f)};
    TextSymbolRecognizer recognizer(std::make_shared<Image>(100, 100, 1, 1, 255), {10, 5, 50, 40}, network,
                                    objects, output, 4);
    recognizer.Run();
    // The first touches the left edge, the last the right one (x + width - 1
    // = 59); the entry already in the list stays.
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0]->candidates.front().code, 40);
    ExpectBox(*output[1], {30, 20, 8, 10});
    EXPECT_EQ(output[1]->candidates.size(), 4u);
}

TEST(TextSymbolRecognizerTest, LooseSymbolsJoinALineOrAreDropped)
{
    ScriptedNet network;
    // The line of the a reaches down to row 120: a comma at row 112 joins
    // it, one at row 125 lies below it.
    const auto kept = Recognize({{{10, 100, 8, 10}, 66, 0.99f}, {{20, 112, 3, 6}, 13, 0.9f}}, network);
    EXPECT_EQ(Read(kept), "a,");
    const auto dropped = Recognize({{{10, 100, 8, 10}, 66, 0.99f}, {{20, 125, 3, 6}, 13, 0.9f}}, network);
    EXPECT_EQ(Read(dropped), "a");
}

TEST(TextSymbolRecognizerTest, ALooseSymbolJoinsALineThatALaterOneWidened)
{
    // The J, met first, lies beyond the line's reach until the full stop
    // after it has joined the line.
    ScriptedNet network;
    // The J ends at column 80 and the x starts at 100, a gap of 20. Once the full stop has joined,
    // the line starts at 88 and the gap is 8. A single pass over the loose symbols in this order
    // would lose the J.
    const auto output = Recognize(
        {{{66, 96, 14, 14}, 43, 0.9f}, {{88, 106, 4, 4}, 15, 0.9f}, {{100, 100, 10, 10}, 89, 0.99f}}, network);
    EXPECT_EQ(Read(output), "J.x");
}

TEST(TextSymbolRecognizerTest, SpecksFarSmallerThanTheLettersJoinNoLine)
{
    // The x's line has an x-height of 24 rows: a mark of 3 x 3 pixels is a
    // speck, one of 4 x 4 a full stop.
    ScriptedNet network;
    // Code and probability are the same in both runs, so the size alone decides.
    EXPECT_EQ(Read(Recognize({{{10, 100, 24, 24}, 89, 0.99f}, {{40, 120, 3, 3}, 15, 0.9f}}, network)), "x");
    EXPECT_EQ(Read(Recognize({{{10, 100, 24, 24}, 89, 0.99f}, {{40, 120, 4, 4}, 15, 0.9f}}, network)), "x.");
}

// What counts is the lower edge, y + height, against the base line at 110. It is 110 in the first
// case and 112 in the second, both accepted; 99 is too high, and the speck starts only at 114.
// After the p, whose own lower edge is 114, the base line comes from the x, 100 + 10 = 110. An
// asterisk becomes a full stop at 5 rows, half of the letter's 10, and stays one at 6.
TEST(TextSymbolRecognizerTest, AFullStopStandsOnTheBaseLineOfTheLettersBesideIt)
{
    // The x's line: middle 100, base 110 (its bottom row 109).
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        const char* read;
    } cases[] = {
        {"on the base line", {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 106, 4, 4}, 15, 0.9f}}, "x."},
        {"two rows off it", {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 108, 4, 4}, 15, 0.9f}}, "x."},
        {"a dot left above the letters", {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 96, 3, 3}, 15, 0.9f}}, "x"},
        {"a speck hanging below them", {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 114, 4, 4}, 15, 0.9f}}, "x"},
        {"after a p, the x after it shows the base line",
         {{{10, 100, 8, 14}, 81, 0.99f}, {{20, 106, 4, 4}, 15, 0.9f}, {{26, 100, 10, 10}, 89, 0.99f}}, "p.x"},
        {"a J, which reaches below the base line in some faces, shows none",
         {{{10, 96, 8, 18}, 43, 0.99f}, {{20, 106, 4, 4}, 15, 0.9f}}, "J."},
        {"a small asterisk on the base line is a full stop made round",
         {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 105, 5, 5}, 11, 0.9f}}, "x."},
        {"an asterisk at the top of the letters stays",
         {{{10, 90, 14, 20}, 41, 0.99f}, {{26, 90, 6, 6}, 11, 0.9f}}, "H*"},
        {"so does one on the base line of more than half their height",
         {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 104, 6, 6}, 11, 0.9f}}, "x*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network for each case, since the cases use the same boxes with different answers.
        ScriptedNet network;
        EXPECT_EQ(Read(Recognize(c.pieces, network)), c.read);
    }
}

// The dot's box, 15 to 20 across and 105 to 110 down, lies wholly within that of the O. It is
// removed, not merged, so the O keeps its box.
TEST(TextSymbolRecognizerTest, AFullStopInsideALetterIsRemoved)
{
    ScriptedNet network;
    const auto output = Recognize({{{10, 100, 20, 20}, 48, 0.99f}, {{15, 105, 5, 5}, 15, 0.9f}}, network);
    ASSERT_EQ(Read(output), "O");
    ExpectBox(*output[0], {10, 100, 20, 20});
}

TEST(TextSymbolRecognizerTest, TwoFullStopsAboveEachOtherBecomeAColon)
{
    ScriptedNet network;
    const auto output = Recognize(
        {{{10, 100, 10, 10}, 89, 0.99f}, {{22, 100, 4, 4}, 15, 0.95f}, {{22, 110, 4, 4}, 15, 0.95f}}, network);
    ASSERT_EQ(Read(output), "x:");
    // The box encloses both dots: from row 100 to 110 + 4 = 114, which is 14 high.
    ExpectBox(*output[1], {22, 100, 4, 14});
}

// The gap between the bars may be at most about half their width. The hyphens at 104 and 112 leave
// 112 - 108 = 4 rows; those at 100 and 113 leave 9, more than 16 / 2 = 8. One bar of 0.95 is
// enough to carry one of 0.8, while two of 0.85 do not compose.
TEST(TextSymbolRecognizerTest, TwoBarsOverEachOtherBecomeAnEqualsSign)
{
    const struct {
        const char* name;
        Piece upper;
        Piece lower;
        const char* read;
        // The box around both bars, left empty in the cases where they stay apart.
        Rect composed;
    } cases[] = {
        {"hyphens", {{22, 104, 16, 4}, 14, 0.95f}, {{22, 112, 16, 4}, 14, 0.95f}, "x=", {22, 104, 16, 12}},
        {"a hyphen over a wider underscore, less sure", {{23, 104, 16, 4}, 14, 0.95f}, {{22, 112, 17, 4}, 64, 0.8f}, "x=",
         {22, 104, 17, 12}},
        {"neither sure enough", {{22, 104, 16, 4}, 14, 0.85f}, {{22, 112, 16, 4}, 14, 0.85f}, "x--", {}},
        {"more than half a bar apart", {{22, 100, 16, 4}, 14, 0.95f}, {{22, 113, 16, 4}, 14, 0.95f}, "x--", {}},
        {"side by side", {{22, 104, 16, 4}, 14, 0.95f}, {{42, 104, 16, 4}, 14, 0.95f}, "x--", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedNet network;
        const auto output = Recognize({{{10, 100, 10, 10}, 89, 0.99f}, c.upper, c.lower}, network);
        ASSERT_EQ(Read(output), c.read);
        // Two symbols mean the x and a composed sign; the uncomposed cases give three and have no
        // box to compare.
        if (output.size() == 2)
            ExpectBox(*output[1], c.composed);
    }
}

// The marks vanish from the output and become a flag on the vowel's first candidate; the second
// stays unflagged. The box grows up to the marks, from row 96 to 110, so 14 high.
TEST(TextSymbolRecognizerTest, AVowelWithTwoMarksCarriesADiaeresis)
{
    ScriptedNet network;
    const auto output = Recognize(
        {{{10, 100, 10, 10}, 80, 0.99f}, {{11, 96, 2, 2}, 15, 0.9f}, {{16, 96, 2, 2}, 15, 0.9f}}, network);
    ASSERT_EQ(Read(output), "o");
    EXPECT_EQ(output[0]->candidates.front().flags & kDiaeresisFlag, kDiaeresisFlag);
    EXPECT_EQ(output[0]->candidates[1].flags, 0u);
    ExpectBox(*output[0], {10, 96, 10, 14});
}

TEST(TextSymbolRecognizerTest, SmallBoxesGoUnlessTheyArePunctuation)
{
    ScriptedNet network;
    EXPECT_EQ(Read(Recognize({{{10, 100, 8, 10}, 66, 0.99f}, {{20, 104, 3, 4}, 14, 0.9f}}, network)), "a");
    // The same box as before with code 15 instead of 14; the new answer replaces the old one in
    // the network. Only the code makes the difference between dropped and kept.
    EXPECT_EQ(Read(Recognize({{{10, 100, 8, 10}, 66, 0.99f}, {{20, 104, 3, 4}, 15, 0.9f}}, network)), "a.");
}

// Each case gives two pieces and the network's answer for the box around them. Pairs of cases
// differ in one value to show where a rule ends: the m is accepted at 0.95 but not at 0.9, the 0
// at 0.95 but not at 0.8. The r and n stay apart even at 0.999, because the general rule does not
// make an m out of two pieces. In the last case the comma's 0.995 exceeds the merged 0.98, yet the
// merge happens, as the comma is treated like a full stop.
TEST(TextSymbolRecognizerTest, MergesFollowTheirRules)
{
    const struct {
        const char* name;
        Piece a;
        Piece b;
        int merged;
        float mergedProbability;
        std::string read;
    } cases[] = {
        {"n and l read as m", {{10, 100, 8, 10}, 79, 0.97f}, {{20, 92, 3, 18}, 77, 0.97f}, 78, 0.95f, "m"},
        {"the m rule needs a confident m", {{10, 100, 8, 10}, 79, 0.97f}, {{20, 92, 3, 18}, 77, 0.97f}, 78, 0.9f,
         "nl"},
        {"two pieces never merge into m by the general rule", {{10, 100, 8, 10}, 83, 0.97f},
         {{20, 100, 8, 10}, 79, 0.97f}, 78, 0.999f, "rn"},
        {"l and ) are no w", {{10, 92, 3, 18}, 77, 0.97f}, {{15, 92, 4, 18}, 10, 0.5f}, 88, 0.95f, "l)"},
        {"two unsure halves of one letter", {{10, 100, 4, 10}, 66, 0.6f}, {{16, 100, 4, 10}, 69, 0.6f}, 70, 0.7f,
         "e"},
        {"a letter and its broken full stop", {{10, 100, 8, 10}, 66, 0.97f}, {{20, 105, 3, 6}, 15, 0.9f}, 66,
         0.98f, "a"},
        {"an o broken into two parentheses, answered 0", {{10, 100, 4, 10}, 9, 0.99f}, {{15, 100, 4, 10}, 10, 0.99f},
         17, 0.95f, "0"},
        {"an o broken into two parentheses, answered o", {{10, 100, 4, 10}, 9, 0.99f}, {{15, 100, 4, 10}, 10, 0.99f},
         80, 0.95f, "o"},
        {"the O rule needs its group's probability", {{10, 100, 4, 10}, 9, 0.99f}, {{15, 100, 4, 10}, 10, 0.99f}, 17,
         0.8f, "()"},
        {"a small comma is a full stop to the merges", {{10, 100, 8, 10}, 66, 0.97f}, {{20, 105, 3, 6}, 13, 0.995f},
         66, 0.98f, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedNet network;
        const Rect& a = c.a.box;
        const Rect& b = c.b.box;
        // The box around both pieces has to be computed exactly as the recogniser will ask for it.
        // For the n and the l it is {10, 92, 13, 18}: columns 10 to 22 and rows 92 to 109.
        const int left = std::min(a.x, b.x);
        const int top = std::min(a.y, b.y);
        const Rect merged{left, top, std::max(a.x + a.width, b.x + b.width) - left,
                          std::max(a.y + a.height, b.y + b.height) - top};
        network.Say(merged, c.merged, c.mergedProbability);
        // A confident x on the left keeps a line for unsure pieces.
        const auto output = Recognize({{{2, 100, 6, 10}, 89, 0.99f}, c.a, c.b}, network);
        EXPECT_EQ(Read(output), "x" + c.read);
    }
}

// The stem alone reads as an l with 0.97. Together with the dot the box runs from row 92 to 110,
// and the i is taken although its 0.8 is lower than the stem's probability.
TEST(TextSymbolRecognizerTest, ADotAboveAStemMakesAnI)
{
    ScriptedNet network;
    network.Say({10, 92, 3, 18}, 74, 0.8f);
    // The b raises the line's top line above the dot.
    const auto output = Recognize({{{10, 96, 3, 14}, 77, 0.97f},
                                   {{10, 92, 3, 3}, 15, 0.9f},
                                   {{20, 100, 8, 10}, 66, 0.99f},
                                   {{30, 88, 8, 22}, 67, 0.99f}},
                                  network);
    ASSERT_EQ(Read(output), "iab");
    ExpectBox(*output[0], {10, 92, 3, 18});
}

// The count is clamped to the range from 1 to the network's outputs: 500 becomes 93 and 0 becomes
// 1, so a symbol always has a first candidate to read.
TEST(TextSymbolRecognizerTest, CandidateCountIsLimitedToTheOutputs)
{
    ScriptedNet network;
    for (int count : {500, 0}) {
        const auto output = Recognize({{{10, 100, 8, 10}, 66, 0.99f}}, network, count);
        ASSERT_EQ(output.size(), 1u);
        EXPECT_EQ(output[0]->candidates.size(), count == 0 ? 1u : 93u);
    }
}

// A word drawn in DejaVu Sans, as a page would show it.
std::shared_ptr<Image> Word(const QString& text)
{
    QImage picture(220, 80, QImage::Format_Grayscale8);
    picture.fill(255);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&picture);
        QFont font("DejaVu Sans");
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(10, 10, 200, 60), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    auto image = std::make_shared<Image>(220, 80, 1, 1);
    // Copies row by row through constScanLine(), because QImage aligns its rows to 4 bytes and
    // other widths than 220 could have padding at the end.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 220; ++x)
            (*image)(static_cast<unsigned>(x), static_cast<unsigned>(y)) = picture.constScanLine(y)[x];
    return image;
}

// Here the objects come from the scanner, not from a table. The network gives the same answer for
// every box, so the number of symbols depends only on how the word falls into objects and on the
// merge rules. The scanner has to run before its objects are taken.
TEST(TextSymbolRecognizerTest, ADrawnWordBecomesOneSymbolPerLetter)
{
    const std::shared_ptr<Image> word = Word("mean");
    VerScanner scanner(word, {0, 0, 220, 80});
    scanner.Run();
    const auto objects = scanner.TakeObjects();
    ScriptedNet network;
    network.SayByDefault(66, 0.99f);
    std::vector<Symbol> output;
    TextSymbolRecognizer recognizer(word, {0, 0, 220, 80}, network, objects, output, 4);
    recognizer.Run();
    ASSERT_EQ(output.size(), 4u);
    // For whole numbers this says that a symbol ends no later than the next one begins, so the
    // letters are in order and do not overlap.
    for (std::size_t i = 1; i < output.size(); ++i)
        EXPECT_LT(output[i - 1]->x + output[i - 1]->width, output[i]->x + 1);
}

TEST(TextSymbolRecognizerTest, TheEngineReadsTextWithItsCharacterNetwork)
{
    test::ScopedNetworkBlobs blobs;
    // Text is read with the network for all characters, so this is the only one that needs a known
    // answer.
    test::SetConstantAnswer(NetworkId::All, 66);
    Tarvix engine;
    // Spaced letters: the constant network would read any two neighbours
    // as one letter and merge them.
    engine.SetImage(Word("m e a n"));
    std::vector<Symbol> output;
    engine.RecognizeText({0, 0, 220, 80}, output, 4);
    // The page is already set, so the empty list is due to the missing load alone. The same call
    // after LoadNetworks() finds the letters.
    EXPECT_TRUE(output.empty()); // not loaded yet
    engine.LoadNetworks();
    engine.RecognizeText({0, 0, 220, 80}, output, 4);
    ASSERT_EQ(output.size(), 4u);
    for (const Symbol& symbol : output) {
        ASSERT_EQ(symbol->candidates.size(), 4u);
        EXPECT_EQ(symbol->candidates[0].code, 66);
        EXPECT_GT(symbol->candidates[0].probability, 0.95f);
    }
    // A rectangle reaching past the page reads the page's part only.
    std::vector<Symbol> outside;
    engine.RecognizeText({-50, -50, 1000, 1000}, outside, 4);
    EXPECT_EQ(outside.size(), 4u);
}

} // namespace
} // namespace ov::tarvix
