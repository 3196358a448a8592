/*
 * Drives the text editor through keys, typed characters, the mouse, the clipboard and a settable
 * clock, then checks its lines, caret, selection, rectangle and pixels. Key tests are written as
 * short scripts that Play turns into OnChar and OnKeyDown calls. Tests that need exact positions
 * use an editor with characters of fixed width and call Draw first, because drawing fits the
 * rectangle to the text and the mouse positions are tested against it. Clipboard tests share the
 * application's clipboard and clear it around each test.
 */
#include "Score/PageLayout/Texts/TextEditor.h"

#include "Mac/MacMFC/App/Clipboard.h"
#include "Score/PageLayout/Texts/TextDrawingSupport.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FixedWidthDrawer;
using test::TextImage;

// An editor whose characters are ten units wide.
class FixedWidthEditor : public CTextEditor {
public:
    using CTextEditor::CTextEditor;
    // With this drawer, widths follow from the character count: "abcd" is 40 units wide at any
    // scale, whatever fonts are installed.
    std::unique_ptr<CTextDataDrawer> CreateDrawer(CDC* dc, const CTextData* text, const CETextStyleMgr* styles,
                                                  double scale, int centred) override
    {
        return std::make_unique<FixedWidthDrawer>(dc, text, styles, scale, centred);
    }
};

class CTextEditorTest : public testing::Test {
protected:
    // Needs at least one line, as the first is taken without a check.
    static CTextData Block(const std::vector<std::u32string>& lines, int style = 0)
    {
        CTextData text(lines.front(), style);
        for (std::size_t index = 1; index < lines.size(); ++index)
            text.AppendLine(CString(Ucs4ToUtf8(lines[index])));
        return text;
    }

    // Copies the editor's lines, so they can be compared as a whole and printed when a test fails.
    static std::vector<std::u32string> Lines(const CTextEditor& editor)
    {
        std::vector<std::u32string> lines;
        for (int line = 0; line < editor.GetText().GetLineCount(); ++line)
            lines.push_back(editor.GetText().GetLine(line));
        return lines;
    }

    // Feeds the script: plain characters are typed, <Name> presses a key,
    // <S-Name> presses it with Shift.
    static void Play(CTextEditor& editor, const std::string& script)
    {
        // The virtual-key codes that OnKeyDown expects, under the names used in the scripts.
        static const std::map<std::string, UINT> keys = {
            { "Bs", 8 },     { "Ret", 13 },  { "PgUp", 33 },  { "PgDn", 34 }, { "End", 35 },
            { "Home", 36 },  { "Left", 37 }, { "Up", 38 },    { "Right", 39 }, { "Down", 40 },
            { "Del", 46 },   { "F1", 112 },
        };
        for (std::size_t at = 0; at < script.size(); ++at) {
            if (script[at] != '<') {
                // One byte is passed as one character, so scripts can type ASCII only, and '<' not
                // at all. The cast keeps a char from arriving as a negative number.
                EXPECT_TRUE(editor.OnChar(static_cast<unsigned char>(script[at]), false));
                continue;
            }
            // Assumes that each '<' in a script has its closing '>'.
            const std::size_t end = script.find('>', at);
            std::string name = script.substr(at + 1, end - at - 1);
            const bool shift = name.rfind("S-", 0) == 0;
            if (shift)
                name = name.substr(2);
            // An unknown name makes at() throw, so a misspelt key fails the test instead of being
            // skipped. OnKeyDown must return true even for F1, which has no action.
            EXPECT_TRUE(editor.OnKeyDown(keys.at(name), shift));
            // Stops on the '>' itself; the loop's increment then moves past it.
            at = end;
        }
    }

    CETextStyleMgr m_styles;
};

TEST_F(CTextEditorTest, KeySequences)
{
    struct Case {
        std::vector<std::u32string> lines;
        int column;
        int line;
        const char* script;
        std::vector<std::u32string> expected;
        int caretColumn;
        int caretLine;
    };
    // An empty expected list means that the script leaves both the text and the modified state
    // alone. Down and Up don't remember the starting column: from column 5 through "ab" the caret
    // reaches the third line at 2. Typing, Return, Backspace and Delete replace a selection, also
    // across lines: from column 1 of "abc", Shift+Down selects "bc", the break and "d", so x gives
    // "axef". A plain Right drops the selection and moves on from the caret.
    const Case cases[] = {
        { { U"" }, 0, 0, "ab<Ret>c", { U"ab", U"c" }, 1, 1 },
        { { U"ab", U"c" }, 0, 1, "<Bs>", { U"abc" }, 2, 0 },
        { { U"ab" }, 0, 0, "<Bs>", { U"ab" }, 0, 0 },
        { { U"ab", U"c" }, 1, 1, "<Del>", { U"ab", U"c" }, 1, 1 },
        { { U"ab", U"c" }, 2, 0, "<Del>", { U"abc" }, 2, 0 },
        { { U"abc" }, 1, 0, "<Del>", { U"ac" }, 1, 0 },
        { { U"abcd" }, 0, 0, "<S-Right><S-Right>x", { U"xcd" }, 1, 0 },
        { { U"abcd" }, 0, 0, "<S-Right><S-Right><Bs>", { U"cd" }, 0, 0 },
        { { U"abcd" }, 3, 0, "<S-Left><S-Left><Del>", { U"ad" }, 1, 0 },
        { { U"abc", U"def" }, 1, 0, "<S-Down>x", { U"axef" }, 2, 0 },
        { { U"abc", U"def" }, 1, 0, "<S-Down><Ret>", { U"a", U"ef" }, 0, 1 },
        { { U"abcd" }, 0, 0, "<S-Right><Right>x", { U"abxcd" }, 3, 0 },
        { { U"abcdef", U"ab", U"abcdef" }, 5, 0, "<Down>", {}, 2, 1 },
        { { U"abcdef", U"ab", U"abcdef" }, 5, 0, "<Down><Down>", {}, 2, 2 },
        { { U"abcdef", U"ab", U"abcdef" }, 4, 2, "<Up><Up><Up>", {}, 2, 0 },
        { { U"ab", U"c" }, 0, 1, "<Left>", {}, 2, 0 },
        { { U"ab", U"c" }, 0, 0, "<Left>", {}, 0, 0 },
        { { U"ab", U"c" }, 1, 1, "<Right>", {}, 1, 1 },
        { { U"ab", U"c" }, 2, 0, "<Right>", {}, 0, 1 },
        { { U"abc", U"de" }, 1, 0, "<End>", {}, 3, 0 },
        { { U"abc", U"de" }, 2, 1, "<Home>", {}, 0, 1 },
        { { U"abcdef", U"ab", U"xyz" }, 5, 0, "<PgDn>", {}, 3, 2 },
        { { U"ab", U"c", U"xyz" }, 3, 2, "<PgUp>", {}, 2, 0 },
        { { U"ab" }, 1, 0, "<F1>z", { U"azb" }, 2, 0 },
    };
    for (const Case& c : cases) {
        CTextEditor editor(0, 0, 1.0, nullptr, &m_styles);
        // The text has to be in place before the caret, since ClampCaret fits the caret to the
        // current lines.
        editor.SetText(Block(c.lines));
        editor.SetCaret(c.column, c.line);
        editor.ClampCaret();
        Play(editor, c.script);
        EXPECT_EQ(Lines(editor), c.expected.empty() ? c.lines : c.expected) << c.script;
        EXPECT_EQ(editor.GetCaretColumn(), c.caretColumn) << c.script;
        EXPECT_EQ(editor.GetCaretLine(), c.caretLine) << c.script;
        // Any case that spells out its expected lines also expects the modified state, even
        // Backspace at the very start or Delete at the very end, where the text stays the same.
        EXPECT_EQ(editor.IsModified(), !c.expected.empty()) << c.script;
    }
}

TEST_F(CTextEditorTest, ShiftSelectsFromTheAnchorAndOtherKeysKeepOrClearIt)
{
    CTextEditor editor(0, 0, 1.0, nullptr, &m_styles);
    editor.SetText(Block({ U"abcd", U"efgh" }));
    Play(editor, "<Right><S-Right><S-Down>");
    EXPECT_EQ(editor.GetSelectedText(), CString("bcd\nef"));
    Play(editor, "<F1>");
    EXPECT_TRUE(editor.HasSelection()) << "a key without an action keeps the selection";
    Play(editor, "<Home>");
    EXPECT_FALSE(editor.HasSelection());
    // The values of 9 make an output that is left unset break the sum of 0.
    int anchorColumn = 9;
    int anchorLine = 9;
    int activeColumn = 9;
    int activeLine = 9;
    editor.GetSelection(anchorColumn, anchorLine, activeColumn, activeLine);
    EXPECT_EQ(anchorColumn + anchorLine + activeColumn + activeLine, 0);
}

TEST_F(CTextEditorTest, OnCharRefusesControlCodesUnlessForced)
{
    CTextEditor editor(0, 0, 1.0, nullptr, &m_styles);
    // A refused code returns false and leaves both the text and the modified state as they were.
    EXPECT_FALSE(editor.OnChar(9, false));
    EXPECT_FALSE(editor.OnChar(127, false));
    EXPECT_TRUE(editor.GetText().IsEmpty());
    EXPECT_FALSE(editor.IsModified());
    // With the second argument true, the same tab is inserted and moves the caret like any other
    // character.
    EXPECT_TRUE(editor.OnChar(9, true));
    EXPECT_EQ(editor.GetText().GetLine(0), U"\t");
    EXPECT_EQ(editor.GetCaretColumn(), 1);
    // The clef lies beyond the BMP and arrives as one code point in one call, not as two
    // surrogates.
    EXPECT_TRUE(editor.OnChar(U'𝄞', false));
    EXPECT_EQ(editor.GetText().GetLine(0), U"\t𝄞");
}

TEST_F(CTextEditorTest, StartAndEnd)
{
    CTextEditor editor(0, 0, 1.0, nullptr, &m_styles);
    // With one empty line the caret is at the start and at the end at once.
    EXPECT_TRUE(editor.IsAtStart());
    EXPECT_TRUE(editor.IsAtEnd());
    editor.SetText(Block({ U"ab", U"cd" }));
    EXPECT_TRUE(editor.IsAtStart());
    EXPECT_FALSE(editor.IsAtEnd());
    // PgDn changes only the line here, leaving the caret at column 0 of "cd"; End is needed to
    // reach the end of the text.
    Play(editor, "<PgDn><End>");
    EXPECT_TRUE(editor.IsAtEnd());
    EXPECT_FALSE(editor.IsAtStart());
}

class CTextEditorClipboardTest : public CTextEditorTest {
protected:
    // The clipboard belongs to the application and outlives a test, so it is cleared before and
    // after. A QGuiApplication must exist by then.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(CTextEditorClipboardTest, PasteStartsLinesAtLineFeedsAndDropsControlCodes)
{
    // The line feed starts the second line, while the carriage return and the tab are dropped,
    // which leaves "a" and "bc".
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb\tc"));
    CTextEditor editor(0, 0, 1.0, nullptr, &m_styles);
    editor.Paste();
    EXPECT_EQ(Lines(editor), (std::vector<std::u32string>{ U"a", U"bc" }));
    EXPECT_EQ(editor.GetCaretColumn(), 2);
    EXPECT_EQ(editor.GetCaretLine(), 1);

    QGuiApplication::clipboard()->clear();
    // An empty clipboard must leave lines from the earlier paste in place.
    editor.Paste();
    EXPECT_EQ(Lines(editor), (std::vector<std::u32string>{ U"a", U"bc" })) << "nothing to paste";
}

TEST_F(CTextEditorClipboardTest, CopyCutAndPasteCarryUnicode)
{
    const std::u32string text = U"Grüße € 𝄞";
    CTextEditor source(0, 0, 1.0, nullptr, &m_styles);
    source.SetText(Block({ U"x", text }));
    // Copying without a selection must not put the current line, or anything else, on the
    // clipboard.
    source.Copy();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "nothing selected, nothing copied";
    Play(source, "<Down><Home><S-End>");
    source.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUcs4(text.data(), static_cast<int>(text.size())));

    CTextEditor target(0, 0, 1.0, nullptr, &m_styles);
    target.SetText(Block({ U"[]" }));
    // Places the caret between the brackets, so the paste has text on both sides of it.
    Play(target, "<Right>");
    target.Paste();
    EXPECT_EQ(target.GetText().GetLine(0), U"[" + text + U"]");

    // Selects the whole block from its first character to its last; the line break goes to the
    // clipboard as a single line feed.
    Play(source, "<PgUp><Home><S-PgDn><S-End>");
    source.Cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x\nGrüße € 𝄞"));
    // Cutting everything leaves one empty line, not a block without lines.
    EXPECT_EQ(Lines(source), (std::vector<std::u32string>{ U"" }));
}

TEST_F(CTextEditorTest, LyricEditorCentresItsTextOnThePointItWasOpenedAt)
{
    // Only the rectangle computed by Draw matters here, so the image can be far smaller than the
    // editor's position.
    TextImage image(10, 10);
    FixedWidthEditor lyric(500, 300, 1.0, nullptr, &m_styles);
    lyric.SetText(Block({ U"abcd" }, 1));
    lyric.Draw(&image.DC(), false);
    // In style 1 the 40 units of "abcd" are centred on x 500 and begin at 480. The right edge adds
    // 5 units after the text, 480 + 40 + 5 = 525, and one line is 12 high.
    EXPECT_EQ(lyric.GetRect(), CRect(480, 300, 525, 312));

    FixedWidthEditor text(500, 300, 1.0, nullptr, &m_styles);
    text.SetText(Block({ U"abcd", U"ef" }));
    text.Draw(&image.DC(), false);
    // Style 0 begins at the point itself: 500 + 40 + 5 = 545 for the wider line, and two lines of
    // 15 reach 330.
    EXPECT_EQ(text.GetRect(), CRect(500, 300, 545, 330));

    // While the rectangle is fixed, Draw keeps the one that was set instead of fitting it to the
    // text.
    text.SetRectFixed(true);
    text.SetRect(CRect(1, 2, 3, 4));
    text.Draw(&image.DC(), false);
    EXPECT_EQ(text.GetRect(), CRect(1, 2, 3, 4));
    Play(text, "<F1>");
    EXPECT_FALSE(text.IsRectFixed()) << "a key lets the rectangle fit the text again";
}

TEST_F(CTextEditorTest, MousePlacesTheCaretAndDragsTheSelection)
{
    TextImage image(10, 10);
    FixedWidthEditor editor(100, 100, 1.0, nullptr, &m_styles);
    editor.SetText(Block({ U"abcd", U"efgh" }));
    editor.Draw(&image.DC(), false); // rect (100, 100, 145, 130)
    // The left edge belongs to the rectangle and the right edge does not: 99 and 145 miss, while
    // 100 hits further down.
    EXPECT_FALSE(editor.OnMouseDown(CPoint(99, 105), true));
    EXPECT_FALSE(editor.OnMouseDown(CPoint(145, 105), true));
    // 15 units into the text is past the first character, so the caret lands at column 1. The true
    // starts a new selection there, which is empty until the mouse moves.
    EXPECT_TRUE(editor.OnMouseDown(CPoint(115, 105), true));
    EXPECT_EQ(editor.GetCaretColumn(), 1);
    EXPECT_EQ(editor.GetCaretLine(), 0);
    EXPECT_FALSE(editor.HasSelection());

    editor.OnMouseMove(CPoint(125, 120), 0);
    EXPECT_FALSE(editor.HasSelection()) << "no button held";
    editor.OnMouseMove(CPoint(125, 120), 1);
    EXPECT_EQ(editor.GetCaretColumn(), 2);
    EXPECT_EQ(editor.GetCaretLine(), 1);
    EXPECT_EQ(editor.GetSelectedText(), CString("bcd\nef"));

    // 43 units is past the 40 of "abcd", so the caret goes to the end of the line. The anchor from
    // the first click remains at column 1.
    EXPECT_TRUE(editor.OnMouseDown(CPoint(143, 105), false));
    EXPECT_EQ(editor.GetCaretColumn(), 4);
    EXPECT_EQ(editor.GetSelectedText(), CString("bcd")) << "the anchor stays without a new selection";
    // At the left edge HitTest gives column -1, which the editor has to turn into 0.
    EXPECT_TRUE(editor.OnMouseDown(CPoint(100, 105), true));
    EXPECT_EQ(editor.GetCaretColumn(), 0) << "left of the first character";
}

TEST_F(CTextEditorTest, DrawingShowsSelectionTextAndTheBlinkingCaret)
{
    // The editors read this clock, in nanoseconds, through a lambda that captures it by reference,
    // so assigning to it moves their time.
    std::int64_t now = 0;
    CTextEditor editor(20, 20, 1.0, nullptr, &m_styles, [&now] { return now; });
    editor.SetText(Block({ U"Hello" }));
    Play(editor, "<S-End>");
    {
        TextImage image(120, 60);
        editor.Draw(&image.DC(), false);
        const QImage& pixels = image.Finish();
        // Read after Draw, which fits the rectangle to the text.
        const CRect rect = editor.GetRect();
        EXPECT_GT(TextImage::Count(pixels, rect.left, rect.top, rect.right, rect.bottom, TextImage::IsSelectionGrey),
                  20);
        EXPECT_GT(TextImage::Count(pixels, rect.left, rect.top, rect.right, rect.bottom, TextImage::IsDark), 10);
    }

    // The caret of an empty block at (20, 20): columns 19 and 20.
    CTextEditor empty(20, 20, 1.0, nullptr, &m_styles, [&now] { return now; });
    // Each call paints a fresh image, so ink from an earlier caret can't be counted again.
    auto caretInk = [&empty] {
        TextImage image(60, 60);
        empty.Draw(&image.DC(), true);
        return TextImage::Count(image.Finish(), 19, 22, 21, 36, TextImage::IsDark);
    };
    EXPECT_GT(caretInk(), 0) << "on from the start";
    now = 700'000'000;
    EXPECT_EQ(caretInk(), 0) << "off in the second half second";
    // Home moves nothing in an empty block, but the key starts the blinking anew at 0.7 s.
    EXPECT_TRUE(empty.OnKeyDown(36, false));
    // 0.2 s after the key the caret is on; counted from the start, 0.9 s would be in a dark half.
    now = 900'000'000;
    EXPECT_GT(caretInk(), 0) << "on right after a key";
    // 0.6 s after the key it is off again, and 1.1 s after it, at 1.8 s, it is back on. Without
    // the restart both results would be reversed.
    now = 1'300'000'000;
    EXPECT_EQ(caretInk(), 0);
    now = 1'800'000'000;
    EXPECT_GT(caretInk(), 0);
}

} // namespace
} // namespace ov
