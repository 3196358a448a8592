// Registering laid-out pages in the drawing context and drawing them: row
// geometry, page numbers, staff names (of an imported quartet too), titles,
// the print colours and a whole page of a piano part.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/PageLayout/Pages/PageViewState.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::GlyphImage;

// Five measures a line and six lines a page: 35 measures give two pages.
constexpr int kPageDrawTwoPages = 35;

// Document settings of the page drawing, defined with the given values.
class PageDrawSettings : public IPropertiesOwner {
public:
    struct Value {
        UINT id;
        int value;
    };
    // Defines only the ids it is given, each as a whole number. The definitions are opened by
    // BeginOptionDefinitions, which therefore comes before the loop.
    explicit PageDrawSettings(std::initializer_list<Value> values)
    {
        BeginOptionDefinitions(false);
        for (const Value& entry : values)
            DefineInt(entry.id, false, entry.value);
    }
};

// Application settings "Print colors" and "Default color", in force while
// the object lives.
class PageDrawAppSettings {
public:
    // GetAppPropertiesOwner answers a reference to the global pointer. The old value is saved in
    // the initialiser, before the body overwrites it, and the destructor puts it back. Objects of
    // this class must therefore end in the reverse order of their creation, which block scope
    // gives.
    PageDrawAppSettings(bool printColours, DWORD defaultColour, bool showMargins = false)
        : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineBool(66, false, showMargins);
        m_settings.DefineBool(1539, false, printColours);
        m_settings.DefineDword(1552, false, defaultColour);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~PageDrawAppSettings() { GetAppPropertiesOwner() = m_previous; }

private:
    IPropertiesOwner* m_previous;
    // The global pointer refers to this member while the object lives, so the object has to stay
    // where it was built.
    IPropertiesOwner m_settings;
};

// A score view as the page drawing sees it; records what it is asked.
class PageDrawView : public IPageViewState {
public:
    // Compares addresses, so with activeRow left null no real row counts as active.
    bool IsStaffRowActive(const CENFStaff* row) const override { return row == activeRow; }
    bool IsPreview() const override { return preview; }
    bool IsRendering() const override { return false; }
    DWORD GetToolBits() const override { return tools; }
    const CENFPage* GetCurrentPage() const override { return page; }
    CENFSystem* GetCurrentLine() const override { return line; }
    CENFStaff* GetCurrentRow() const override { return row; }
    bool IsSystemEmphasisOn() const override { return emphasis; }
    bool AreSpacingGuidesOn() const override { return guides; }
    // The overlays are the editing controller's (ScoreContext).
    bool IsVelocityViewOn() const override { return false; }
    bool IsTempoViewOn() const override { return false; }
    // Keeps each generation it is told of, so a test can check both the number of calls and the
    // value passed.
    void RefreshLayout(int layoutGeneration) override { generations.push_back(layoutGeneration); }
    void DrawVelocityOverlay(CScoreDrawContext&, CENFStaff&) override {}
    void DrawTempoOverlay(CScoreDrawContext&, CENFStaff&, CENFStaff*) override {}

    // The defaults describe a view with no current page, line or row, no tools and no decorations;
    // a test sets just what its case needs.
    const CENFStaff* activeRow = nullptr;
    bool preview = false;
    bool emphasis = false;
    bool guides = false;
    DWORD tools = 0;
    const CENFPage* page = nullptr;
    CENFSystem* line = nullptr;
    CENFStaff* row = nullptr;
    std::vector<int> generations;
};

class ENFPageDrawTest : public testing::Test {
protected:
    // Score and document refer to each other, and both directions are set before a test builds a
    // part. The notation font comes first, because a failed assertion here ends the set-up and the
    // test body is not run.
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        score.SetDocument(&document);
        document.score = &score;
    }

    CPart* BuildPiano(int measures)
    {
        CPart* part = sample::BuildPianoPart(score, measures);
        // Loose-leaf mode with a default template in slot 0 gives the layout tests a known page,
        // whatever the generator chose.
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        return part;
    }

    // Lays the score out and registers its pages at the scale, for printing
    // (every page at the origin) or for the screen (pages in a row).
    // A test view of the laid-out score on the second page's first row;
    // none when the context finds no layout there.
    test::ScoreTestView* OpenOnSecondPage()
    {
        score.Relayout(nullptr);
        test::ScoreTestView* view = test::ScoreTestView::Open(score, nullptr);
        // The indexes count from 0: second page, first line, first row. Refresh fails when the
        // layout has no such place; the view is then closed here and the caller gets null. A
        // caller that gets a view has to close it itself.
        view->Context().SetIndexes(1, 0, 0);
        if (view->Context().Refresh())
            return view;
        view->Close();
        return nullptr;
    }

    void Register(double scale, int arrangement = 4)
    {
        // The order matters: the layout must be current and the scale and arrangement set before
        // the pages are registered, as registering takes its positions from them. Arrangement 4
        // puts every page at the origin for printing, 0 puts the pages in a row as on the screen.
        // A test that changes the score calls this again before drawing.
        score.Relayout(nullptr);
        dc.SetScale(scale);
        dc.ResetLayout(arrangement);
        score.RegisterPages(dc);
    }

    // Draws the page as printed onto a white image of its size; every text
    // drawn is kept.
    const QImage& Print(const CENFPage& page, const IPropertiesOwner* settings)
    {
        // The scale is a percentage: a length times the scale, divided by 100, gives pixels. The
        // cast drops the fraction, and the added pixel keeps the page's last partial row and
        // column on the image.
        const CSize size = page.GetPageSize();
        image = std::make_unique<GlyphImage>(static_cast<int>(size.cx * dc.GetScale() / 100) + 1,
                                             static_cast<int>(size.cy * dc.GetScale() / 100) + 1);
        dc.SetDocumentSettings(settings);
        dc.BeginPaint(&image->DC(), true, true);
        // Draw is not a const method, while the tests hold their pages as const; the cast bridges
        // the two.
        const_cast<CENFPage&>(page).Draw(dc, nullptr, nullptr);
        dc.EndPaint();
        // Text reaches the device by two kinds of call, and both are gathered here so that a
        // search by text need not know which was used. The calls kept below are of the second kind
        // alone, as the tests read positions from them.
        texts.clear();
        for (const test::GlyphBoxCall& call : image->DC().m_boxes)
            texts.push_back(call.text);
        for (const test::GlyphTextCall& call : image->DC().m_calls)
            texts.push_back(call.text);
        calls = image->DC().m_calls;
        // The reference points into the current image, which the next Print replaces; a caller
        // that needs the picture longer must copy it.
        return image->Finish();
    }

    bool Drew(const std::string& text) const
    {
        // The whole text of a call must match, so "Sonata" is not found in "Sonata - Violin". The
        // title test relies on this.
        for (const std::string& drawn : texts) {
            if (drawn == text)
                return true;
        }
        return false;
    }
    int CountDrawn(const std::string& text) const
    {
        int count = 0;
        for (const std::string& drawn : texts)
            count += drawn == text ? 1 : 0;
        return count;
    }

    FakeScoreDocument document;
    CScore score;
    // Built from the score's text styles, so it has to be declared after the score.
    CScoreDrawContext dc{ &score.GetTextStyles() };
    std::unique_ptr<GlyphImage> image;
    std::vector<std::string> texts;
    std::vector<test::GlyphTextCall> calls;
};

TEST_F(ENFPageDrawTest, RegisteredRowsFollowTheLayout)
{
    CPart* part = BuildPiano(kPageDrawTwoPages);
    // At a scale of 100 one layout unit is one device unit, so positions can be compared exactly,
    // without rounding.
    Register(100.0);
    ASSERT_EQ(part->GetPageCount(), 2);
    ASSERT_EQ(dc.GetPageCount(), 2);
    for (int pageIndex = 0; pageIndex < part->GetPageCount(); ++pageIndex) {
        CENFPage* page = part->GetPage(pageIndex);
        EXPECT_EQ(dc.FindPageIndex(page), pageIndex);
        // The geometry is updated from the drawing context before the rows' own top, bottom, left
        // and right are read below.
        page->UpdateGeometry(dc);
        // The registered rows form one flat list for the page, so this index runs on from line to
        // line. The comparison after the loops makes sure that no extra rows were registered.
        std::size_t rowIndex = 0;
        const std::vector<CScoreDrawContext::StaffRow>& rows = dc.GetPage(pageIndex)->rows;
        for (int lineIndex = 0; lineIndex < page->GetSystemCount(); ++lineIndex) {
            const CENFSystem* line = page->GetSystem(lineIndex);
            for (int index = 0; index < line->GetRowCount(); ++index, ++rowIndex) {
                SCOPED_TRACE(testing::Message() << "page " << pageIndex << " line " << lineIndex << " row " << index);
                ASSERT_LT(rowIndex, rows.size());
                const CENFStaff* row = line->GetRow(index);
                const CScoreDrawContext::StaffRow& record = rows[rowIndex];
                EXPECT_EQ(record.topY, line->GetRowTop(row));
                EXPECT_EQ(record.x, page->GetTemplate().leftMargin + line->GetLeftIndent());
                EXPECT_EQ(record.spacing, row->GetLineSpacing());
                EXPECT_EQ(record.staffNumber, index);
                // Of the two low bits, 1 marks the first row of a line and 2 a later one; other
                // flags are masked out.
                EXPECT_EQ(record.flags & 3u, index == 0 ? 1u : 2u);
                EXPECT_EQ(row->GetTopY(), record.topY);
                EXPECT_EQ(row->GetBottomY(), record.topY + row->GetHeight());
                EXPECT_EQ(row->GetLeftX(), record.x);
                int width = 0;
                for (const CMeasure* measure : row->GetMeasures())
                    width += measure->GetWidth();
                // The measures may fall short of the line's content by less than one unit per
                // column, which leaves room for rounding. With 5 columns and a content width of
                // 1000, for example, the sum must be above 995.
                EXPECT_GT(width, line->GetContentWidth() - line->GetColumnCount());
                EXPECT_EQ(row->GetRightX(), record.x + width);
            }
        }
        EXPECT_EQ(rowIndex, rows.size());
    }
}

// The first four numbers are what a case sets, the two arrays what its two pages must show. A side
// of 0 is not checked, either because there is no number or because the case is not about its
// position.
struct PageNumberCase {
    const char* name;
    int shown;        // 8244
    int across;       // 8245
    int pageMode;
    int firstNumber;  // 8300
    // Per page: the number drawn (0 none) and its side (-1 left of the
    // page's middle, 1 right of it).
    int numbers[2];
    int sides[2];
};

TEST_F(ENFPageDrawTest, PageNumbersBySettings)
{
    const PageNumberCase cases[] = {
        { "WithoutFirstPageFromFive", 1, 2, CPageTemplateList::kLooseLeaf, 5, { 0, 6 }, { 0, 0 } },
        { "InsideOnFacingPages", 0, 3, CPageTemplateList::kFacing, 1, { 1, 2 }, { 1, -1 } },
        { "OutsideOnFacingPages", 0, 4, CPageTemplateList::kFacing, 1, { 1, 2 }, { -1, 1 } },
        { "NoneByDefault", 2, 2, CPageTemplateList::kLooseLeaf, 1, { 0, 0 }, { 0, 0 } },
    };
    CPart* part = BuildPiano(kPageDrawTwoPages);
    for (const PageNumberCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        CPageTemplateList& templates = part->GetPageTemplates();
        // Page mode and templates belong to the layout, so they are set before Register lays the
        // score out again. The four slots are reset because the facing and loose-leaf cases share
        // one part.
        templates.SetPageMode(entry.pageMode);
        for (int slot = 0; slot < 4; ++slot)
            templates.SetFixedTemplate(slot, CPageTemplate());
        const PageDrawSettings settings{ { 8244, entry.shown }, { 8245, entry.across }, { 8300, entry.firstNumber } };
        Register(1.0);
        ASSERT_EQ(part->GetPageCount(), 2);
        for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
            SCOPED_TRACE(pageIndex);
            const CENFPage& page = *part->GetPage(pageIndex);
            Print(page, &settings);
            // Measure numbers stand above the rows; the page number stands
            // in the bottom margin, below the page's last row.
            const CENFSystem* lastLine = page.GetSystem(page.GetSystemCount() - 1);
            const CENFStaff* lastRow = lastLine->GetRow(lastLine->GetRowCount() - 1);
            // The bottom of the page's last row in pixels: its top plus its height, scaled like
            // everything drawn. Text at or above this y cannot be the page number.
            const int rowsBottom =
                static_cast<int>((lastLine->GetRowTop(lastRow) + lastRow->GetHeight()) * dc.GetScale() / 100);
            std::vector<test::GlyphTextCall> pageNumbers;
            // Notation glyphs (heads below the bottom line) are no numbers.
            for (const test::GlyphTextCall& call : calls) {
                // The empty text is ruled out first, since all_of is true for an empty range.
                const bool digits = !call.text.empty()
                    && std::all_of(call.text.begin(), call.text.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (call.y > rowsBottom && digits)
                    pageNumbers.push_back(call);
            }
            const int number = entry.numbers[pageIndex];
            // Exactly one number, or none. In the first case the numbering starts at 5 but the
            // first page stays blank, so the second page shows 6: the hidden number is still
            // counted.
            ASSERT_EQ(pageNumbers.size(), number == 0 ? 0u : 1u);
            if (number == 0)
                continue;
            EXPECT_EQ(pageNumbers.front().text, std::to_string(number));
            if (entry.sides[pageIndex] == 0)
                continue;
            // Dividing by 200 instead of 100 gives half the page's width in pixels. On facing
            // pages the inside is right of the middle on the first page and left of it on the
            // second; the outside is the reverse.
            const int middle = static_cast<int>(page.GetPageSize().cx * dc.GetScale() / 200);
            EXPECT_EQ(pageNumbers.front().x > middle ? 1 : -1, entry.sides[pageIndex]);
        }
    }
}

TEST_F(ENFPageDrawTest, PartNamesAbbreviatedOnTheFirstSystemOnly)
{
    CPart* part = BuildPiano(kPageDrawTwoPages);
    // The two staves get names and abbreviations that are all different, so a drawn text tells
    // both which staff it belongs to and which form was chosen.
    part->GetSystemManager()->GetStaff(0)->SetName("Right hand");
    part->GetSystemManager()->GetStaff(0)->SetAbbreviation("R.h.");
    part->GetSystemManager()->GetStaff(1)->SetName("Left hand");
    part->GetSystemManager()->GetStaff(1)->SetAbbreviation("L.h.");
    Register(1.0);

    // Setting 3 abbreviates on the part's first system and leaves the others unnamed. The second
    // page must therefore show nothing: its top line is the first of the page, not of the part.
    const PageDrawSettings abbreviateFirst{ { 8240, 3 } };
    Print(*part->GetPage(0), &abbreviateFirst);
    EXPECT_EQ(CountDrawn("R.h."), 1);
    EXPECT_EQ(CountDrawn("L.h."), 1);
    EXPECT_FALSE(Drew("Right hand"));
    Print(*part->GetPage(1), &abbreviateFirst);
    EXPECT_FALSE(Drew("R.h."));

    const PageDrawSettings namesThenAbbreviations{ { 8240, 0 } };
    Print(*part->GetPage(0), &namesThenAbbreviations);
    EXPECT_EQ(CountDrawn("Right hand"), 1);
    // The first line has the full name and each later line of the page the abbreviation, hence one
    // fewer than the number of lines.
    EXPECT_EQ(CountDrawn("R.h."), part->GetPage(0)->GetSystemCount() - 1);

    // Setting 4 replaces the names with the staff's number, on every line; the second page is
    // printed to show that this is not limited to the start of the part.
    const PageDrawSettings numbers{ { 8240, 4 } };
    Print(*part->GetPage(1), &numbers);
    EXPECT_EQ(CountDrawn("1."), part->GetPage(1)->GetSystemCount());
    EXPECT_EQ(CountDrawn("2."), part->GetPage(1)->GetSystemCount());
}

// A string quartet in MusicXML: four parts of one staff each, named and
// abbreviated, of whole notes over enough measures for several lines.
QByteArray QuartetMusicXml(int measures)
{
    // Each entry holds the part's name, its abbreviation and the sign of its clef.
    static const char* const kParts[4][3] = {
        { "Violin 1", "Vl. 1", "G" }, { "Violin 2", "Vl. 2", "G" }, { "Viola", "Va.", "C" },
        { "Violoncello", "Vc.", "F" },
    };
    std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>";
    // The ids run from P1 to P4 and must be the same here and in the part elements further down,
    // as MusicXML links the two by id.
    for (int part = 0; part < 4; ++part)
        xml += "<score-part id=\"P" + std::to_string(part + 1) + "\"><part-name>" + kParts[part][0]
            + "</part-name><part-abbreviation>" + kParts[part][1] + "</part-abbreviation></score-part>";
    xml += "</part-list>";
    for (int part = 0; part < 4; ++part) {
        xml += "<part id=\"P" + std::to_string(part + 1) + "\">";
        for (int measure = 1; measure <= measures; ++measure) {
            xml += "<measure number=\"" + std::to_string(measure) + "\">";
            // Attributes stay in force until changed, so the first measure alone carries them.
            // With one division to a quarter note, the duration of 4 used below fills a 4/4
            // measure.
            if (measure == 1)
                xml += std::string("<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                                   "</time><clef><sign>")
                    + kParts[part][2] + "</sign></clef></attributes>";
            xml += "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type>"
                   "</note></measure>";
        }
        xml += "</part>";
    }
    xml += "</score-partwise>";
    return QByteArray::fromStdString(xml);
}

// One value of the setting with the text it gives the first staff on the first line and on a later
// one. Setting 1, for instance, writes the full name once and then nothing.
struct StaffNameCase {
    int setting; // 8240
    // What the first line and a later line of the first page name the
    // first staff; empty for nothing.
    const char* first;
    const char* later;
};

TEST_F(ENFPageDrawTest, AnImportedQuartetNamesItsStavesAtTheLinesNamePosition)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("quartet.xml");
    {
        // The file lives in a block of its own, so it is closed and its content written out before
        // the importer opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QuartetMusicXml(40));
    }
    CString error;
    ASSERT_TRUE(ImportMusicXml(score, document, CString(path), &error)) << error.ToStdString();
    // The four parts of the XML arrive as one part with four staves, so the names are those of
    // staves within a single part.
    ASSERT_EQ(score.GetPartCount(), 1);
    CPart* part = score.GetPart(0);
    ASSERT_EQ(part->GetSystemManager()->GetStaffCount(), 4);
    Register(1.0);
    const CENFPage& page = *part->GetPage(0);
    ASSERT_GE(page.GetSystemCount(), 2);

    const StaffNameCase cases[] = {
        { 0, "Violin 1", "Vl. 1" }, { 1, "Violin 1", "" }, { 2, "Vl. 1", "Vl. 1" },
        { 3, "Vl. 1", "" },         { 4, "1.", "1." },
    };
    for (const StaffNameCase& entry : cases) {
        SCOPED_TRACE(testing::Message() << "8240 = " << entry.setting);
        const PageDrawSettings settings{ { 8240, entry.setting } };
        Print(page, &settings);
        for (int lineIndex : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << "line " << lineIndex);
            const CENFSystem& line = *page.GetSystem(lineIndex);
            EXPECT_NE(line.GetNamePosition(), CENFSystem::kNoNamePosition);
            const std::string expected = lineIndex == 0 ? entry.first : entry.later;
            // In page coordinates: the name at the line's name position from
            // the left margin, its middle on the first staff's.
            const CENFStaff* row = line.GetRow(0);
            // The middle of the staff in pixels. A text counts as the staff's name when its y lies
            // within one staff height of this, which separates the same name on different lines.
            const double middle = (row->GetTopY() + row->GetBottomY()) / 2.0 * dc.GetScale() / 100;
            const double reach = row->GetHeight() * dc.GetScale() / 100;
            // When nothing is expected, the search looks for the first line's text instead. With
            // setting 3, that is, no "Vl. 1" may stand beside the second line.
            const auto drawn = std::find_if(calls.begin(), calls.end(), [&](const test::GlyphTextCall& call) {
                return call.text == (expected.empty() ? std::string(entry.first) : expected)
                    && std::abs(call.y - middle) <= reach;
            });
            if (expected.empty()) {
                EXPECT_EQ(drawn, calls.end()) << entry.first << " on a later line";
                continue;
            }
            ASSERT_NE(drawn, calls.end()) << expected;
            // The name position counts from the left margin, so the margin is added before
            // scaling. One pixel of difference is allowed for rounding.
            const int x = (line.GetNamePosition() + page.GetTemplate().leftMargin) * dc.GetScale() / 100;
            EXPECT_NEAR(drawn->x, x, 1) << expected;
        }
    }
}

TEST_F(ENFPageDrawTest, ANewScoresLinesHaveANamePosition)
{
    CNewScoreParams params;
    params.staffCount = 2;
    params.lineCount = 8;
    // The list of setups must match the staff count, so it is sized from the same parameter and
    // filled with default entries.
    ASSERT_TRUE(score.CreateFromParams(nullptr, params,
                                       std::vector<SNewStaffSetup>(static_cast<size_t>(params.staffCount)),
                                       CPageTemplateList()));
    score.Relayout(nullptr);
    const CPart* part = score.GetPart(0);
    // Without this check a score with no pages would pass, as the loops would have nothing to look
    // at.
    ASSERT_GT(part->GetPageCount(), 0);
    for (int pageIndex = 0; pageIndex < part->GetPageCount(); ++pageIndex) {
        const CENFPage* page = part->GetPage(pageIndex);
        for (int lineIndex = 0; lineIndex < page->GetSystemCount(); ++lineIndex)
            EXPECT_NE(page->GetSystem(lineIndex)->GetNamePosition(), CENFSystem::kNoNamePosition)
                << "page " << pageIndex << " line " << lineIndex;
    }
}

TEST_F(ENFPageDrawTest, TitleNamesThePartInAScoreOfSeveralParts)
{
    score.SetTitleAndComposer("Sonata", "Composer");
    CPart* first = BuildPiano(3);
    // The first header brings the title and the second the composer. The second part below sets
    // the first alone, which is why its page has no composer.
    first->ApplyParam(CPart::kFirstHeader, 1);
    first->ApplyParam(CPart::kSecondHeader, 1);
    Register(1.0);
    Print(*first->GetPage(0), nullptr);
    EXPECT_TRUE(Drew("Sonata"));
    EXPECT_TRUE(Drew("Composer"));

    CPart* second = BuildPiano(3);
    second->SetNameDirect("Violin");
    second->ApplyParam(CPart::kFirstHeader, 1);
    // The score has gained a part, so it is laid out and registered again before either part is
    // printed. With two parts the title takes on the name of a part that has one: "Sonata -
    // Violin".
    Register(1.0);
    Print(*second->GetPage(0), nullptr);
    EXPECT_TRUE(Drew("Sonata - Violin"));
    EXPECT_FALSE(Drew("Composer"));
    Print(*first->GetPage(0), nullptr);
    EXPECT_TRUE(Drew("Sonata")) << "a part without a name keeps the title alone";
}

TEST_F(ENFPageDrawTest, PrintWithoutColoursDrawsTheMeasuresBlack)
{
    CPart* part = BuildPiano(5);
    for (const bool printColours : { false, true }) {
        SCOPED_TRACE(printColours);
        // Made anew for each pass and alive through layout and printing, so the setting is in
        // force when the page is drawn. In a Windows colour value the lowest byte is red, so
        // 0x0000FF is pure red.
        const PageDrawAppSettings app(printColours, 0x0000FF);
        Register(1.0);
        const QImage& page = Print(*part->GetPage(0), nullptr);
        // The rows' measures; brackets and braces left of them take the
        // default colour in every state.
        const int rowsLeft = static_cast<int>(dc.GetPage(0)->rows.front().x * dc.GetScale() / 100) + 2;
        int coloured = 0;
        int ink = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = rowsLeft; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                // Nearly white pixels are paper and are left out. Among the rest, a pixel counts
                // as coloured when its channels differ, so the grey edges of smoothed black shapes
                // do not.
                if (qGray(pixel) > 250)
                    continue;
                ++ink;
                coloured += qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel) ? 1 : 0;
            }
        }
        // An empty page would have no coloured pixels either, so some ink is required first. With
        // colours on, more than two fifths of the ink must be coloured: of 1000 ink pixels, over
        // 400.
        EXPECT_GT(ink, 100);
        // The staves take the default colour, red; the notes their voices'
        // colours, which ink about as much as the staves.
        if (printColours)
            EXPECT_GT(coloured * 5, ink * 2) << "the default colour is red";
        else
            EXPECT_EQ(coloured, 0);
    }
}

// The staff lines, the brace and the title of a piano part drawn at 100 dots
// per inch, at the pixels the layout gives.
void ExpectPianoPageAtItsPixels(CScore& score, CPart& part, CScoreDrawContext& dc, const QImage& page)
{
    const double scale = dc.GetScale();
    const CENFSystem* line = part.GetPage(0)->GetSystem(0);
    const CENFStaff* upper = line->GetRow(0);
    const CENFStaff* lower = line->GetRow(1);
    const int left = static_cast<int>((part.GetPage(0)->GetTemplate().leftMargin + line->GetLeftIndent()) * scale / 100);
    // A column 100 pixels right of the rows' left edge, used for testing the staff lines away from
    // the barline and the brace.
    const int middleX = left + 100;
    for (const CENFStaff* row : { upper, lower }) {
        const int top = static_cast<int>(line->GetRowTop(row) * scale / 100);
        const int spacing = static_cast<int>(row->GetLineSpacing() * scale / 100);
        for (int lineIndex = 0; lineIndex < 5; ++lineIndex) {
            const int y = top + lineIndex * spacing;
            int darkest = 255;
            // The darkest of three neighbouring pixels is taken, so a line that rounding or
            // smoothing shifts by one pixel still counts.
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(page.pixel(middleX, y + dy)));
            EXPECT_LT(darkest, 128) << "staff line " << lineIndex << " at y " << y;
        }
        // Halfway between two lines the page must be light. This rules out a solid dark area,
        // which would pass the line checks above.
        EXPECT_GT(qGray(page.pixel(middleX, top + spacing / 2)), 200) << "a space between the lines";
    }
    // The line's first barline, drawn with its last row, closes the lower
    // staff at the rows' left edge.
    const int lowerTop = static_cast<int>(line->GetRowTop(lower) * scale / 100);
    const int lowerSpacing = static_cast<int>(lower->GetLineSpacing() * scale / 100);
    int barline = 255;
    for (int dx = -1; dx <= 1; ++dx)
        barline = std::min(barline, qGray(page.pixel(left + dx, lowerTop + lowerSpacing / 2)));
    EXPECT_LT(barline, 128) << "the first barline, in a space between the lines";
    // The brace stands left of the rows, from the upper top line to the
    // lower bottom line.
    const int braceTop = static_cast<int>(line->GetRowTop(upper) * scale / 100);
    const int braceBottom = static_cast<int>((line->GetRowTop(lower) + lower->GetHeight()) * scale / 100);
    // The search covers the strip left of the rows, with 20 pixels to spare above and below, so a
    // brace that is too tall shows up as well.
    const test::GlyphInk brace = GlyphImage::InkOf(page, 0, braceTop - 20, left - 1, braceBottom + 20);
    ASSERT_FALSE(brace.empty);
    // The glyph's ink fills most of its cell, which spans the rows.
    const int span = braceBottom - braceTop;
    // The tolerances grow with the height of the two rows. For a span of 120 pixels the top may be
    // off by 12 and the bottom by 20, and the ink must be more than 90 high.
    EXPECT_NEAR(brace.top, braceTop, span / 10);
    EXPECT_NEAR(brace.bottom, braceBottom, span / 6);
    EXPECT_GT(brace.bottom - brace.top, span * 3 / 4);
    EXPECT_GT(brace.right, left - 20) << "next to the rows";
    // The title is centred above the first line.
    // Above the stems and beams that reach over the first row.
    const int titleBottom = static_cast<int>((line->GetRowTop(upper) - 6 * upper->GetLineSpacing()) * scale / 100);
    const test::GlyphInk title = GlyphImage::InkOf(page, 0, 0, page.width(), titleBottom);
    ASSERT_FALSE(title.empty);
    EXPECT_NEAR(title.MiddleX(), page.width() / 2.0, 6);
    EXPECT_EQ(score.GetPartCount(), 1);
}

TEST_F(ENFPageDrawTest, PianoPageAt100DotsPerInch)
{
    // The denominator is the number of layout units in an inch: 9144 units times this scale,
    // divided by 100, come to 100 pixels.
    const double scale = 100.0 * 100.0 / 9144.0;
    score.SetTitleAndComposer("Etude", "");
    CPart* part = BuildPiano(12);
    part->ApplyParam(CPart::kFirstHeader, 1);
    Register(scale);
    // A copy, because the picture is needed again at the end for the comparison with the reloaded
    // score.
    const QImage built = Print(*part->GetPage(0), nullptr);
    ExpectPianoPageAtItsPixels(score, *part, dc, built);

    // The same score written to a file and read back draws the same page.
    const std::vector<BYTE> bytes = test::SavedScoreBytes(score);
    ASSERT_FALSE(bytes.empty());
    // A second document and score, so the loaded page cannot borrow anything from the one that was
    // built.
    FakeScoreDocument loadedDocument;
    CScore loaded;
    loaded.SetDocument(&loadedDocument);
    loadedDocument.score = &loaded;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &loadedDocument);
    ASSERT_TRUE(loaded.Load(&loadedDocument, reader));
    // The steps of Register are repeated by hand, as that helper works on the fixture's own score
    // and drawing context. Scale and arrangement must be the same for the two pictures to match.
    loaded.Relayout(nullptr);
    CScoreDrawContext loadedDc(&loaded.GetTextStyles());
    loadedDc.SetScale(scale);
    loadedDc.ResetLayout(4);
    loaded.RegisterPages(loadedDc);
    ASSERT_EQ(loaded.GetPartCount(), 1);
    CPart* loadedPart = loaded.GetPart(0);
    ASSERT_GE(loadedPart->GetPageCount(), 1);
    // Given the size of the first picture, since images of different sizes never compare equal.
    GlyphImage loadedImage(built.width(), built.height());
    loadedDc.BeginPaint(&loadedImage.DC(), true, true);
    loadedPart->GetPage(0)->Draw(loadedDc, nullptr, nullptr);
    loadedDc.EndPaint();
    const QImage& again = loadedImage.Finish();
    ExpectPianoPageAtItsPixels(loaded, *loadedPart, loadedDc, again);
    // Both pictures come from the same font and rasteriser in one run, so they must match pixel
    // for pixel; the golden test below needs a tolerance instead.
    EXPECT_EQ(again, built);
}

// The first page of the generated piano part of 12 measures as
// render-score-page prints it at 40 dots per inch: staves, braces and the
// lines' widths. Antialiased edges may differ a little between font and
// rasteriser versions.
TEST_F(ENFPageDrawTest, PrintedPianoPageMatchesItsGolden)
{
    // A path starting with a colon is read from Qt's compiled-in resources, so the picture has to
    // be built into the test program.
    const QImage golden(":/ScoreTests/piano-page-40dpi.png");
    ASSERT_FALSE(golden.isNull());
    // Taken straight from the generator rather than through BuildPiano, which would replace the
    // page mode and the first template and so change the page.
    CPart* part = sample::BuildPianoPart(score, 12);
    Register(40.0 * 100.0 / 9144.0);
    const QImage& printed = Print(*part->GetPage(0), nullptr);
    // The printed image may be larger, since Print adds a pixel each way. Only the golden
    // picture's area is compared, and this check keeps the reads inside the printed image.
    ASSERT_GE(printed.width(), golden.width());
    ASSERT_GE(printed.height(), golden.height());
    int different = 0;
    int ink = 0;
    for (int y = 0; y < golden.height(); ++y) {
        for (int x = 0; x < golden.width(); ++x) {
            const int expected = qGray(golden.pixel(x, y));
            ink += expected < 128 ? 1 : 0;
            // Two pixels differ when their grey values are more than 96 apart, so slight changes
            // in smoothing do not count.
            different += std::abs(expected - qGray(printed.pixel(x, y))) > 96 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 1000);
    // At most one pixel may differ for every hundred dark ones in the golden page. As there must
    // be more than 1000 of those, at least 10 are allowed.
    EXPECT_LE(different, ink / 100) << "pixels that differ from the golden page";
}

TEST_F(ENFPageDrawTest, ScoreViewIsAskedForItsState)
{
    CPart* part = BuildPiano(kPageDrawTwoPages);
    Register(1.0, 0);
    CENFPage* page = part->GetPage(1);
    CENFSystem* line = page->GetSystem(0);
    PageDrawView view;
    // The view stands on the second page's first line, with the second row current but the first
    // row active, so the two notions are kept apart.
    view.page = page;
    view.line = line;
    view.row = line->GetRow(1);
    view.activeRow = line->GetRow(0);
    view.tools = IPageViewState::kToolStaffProperties | IPageViewState::kToolShowHidden;

    const CRect rect = dc.GetPageRectDevice(1);
    // With the pages in a row, the second page's rectangle starts to the right of the first, so
    // the canvas reaches from the origin to the far edge of that page.
    GlyphImage canvas(rect.right + 10, rect.bottom + 10);
    dc.BeginPaint(&canvas.DC(), false, false);
    page->Draw(dc, &view, nullptr);
    dc.EndPaint();
    canvas.Finish();

    // Exactly one call for the page drawn, carrying the score's present layout generation.
    EXPECT_EQ(view.generations, std::vector<int>{ score.GetLayoutGeneration() });

    // The staff-properties tool marks every staff of the current line.
    ASSERT_EQ(line->GetStaffPositions().size(), 2u);
    // The line keeps indexes into the score's pool. Each record must have been given a marker by
    // the drawing, and the centre of that marker must lead back to the same record.
    for (const int index : line->GetStaffPositions()) {
        const CStaffPositionRecord* record = score.GetStaffPositionPool().FindRecord(index);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->GetMarkerRect().IsRectEmpty());
        EXPECT_EQ(line->FindStaffPositionAt(record->GetMarkerRect().CenterPoint()), record);
    }
    const CStaffPositionRecord* other =
        score.GetStaffPositionPool().FindRecord(part->GetPage(0)->GetSystem(0)->GetStaffPositions()[0]);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->GetMarkerRect().IsRectEmpty()) << "the lines of other pages keep no marker";
}

// The controller draws the overlays its mode shows: velocities on every
// row, the tempo curve on each line's first row, continued from the last
// line of the page before, whose markers are built for it.
TEST_F(ENFPageDrawTest, TheScoreContextDrawsTheOverlaysOfTheRowsItIsHanded)
{
    CPart* part = BuildPiano(kPageDrawTwoPages);
    test::ScoreTestView* view = OpenOnSecondPage();
    ASSERT_NE(view, nullptr);
    ScoreContext& context = view->Context();
    // The background display of both views.
    context.SetControllerState(0x31);
    // The controller paints through its own drawing context, so page rectangles are asked of that
    // one and not of the fixture's.
    CScoreDrawContext& viewDc = context.GetDrawContext();
    const CRect second = viewDc.GetPageRectDevice(1);
    GlyphImage canvas(second.right + 10, second.bottom + 10);
    // The second page's rectangle serves as the clip, which is what keeps the first page from
    // being drawn.
    context.Paint(&canvas.DC(), second);
    canvas.Finish();

    const CENFPage* page = part->GetPage(1);
    for (int index = 0; index < page->GetSystemCount(); ++index) {
        const CENFSystem* line = page->GetSystem(index);
        for (int row = 0; row < line->GetRowCount(); ++row) {
            EXPECT_TRUE(line->GetRow(row)->AreVelocityMarkersBuilt()) << index << " " << row;
            // Tempo markers belong to the first row of a line alone, velocity markers to both
            // rows.
            EXPECT_EQ(line->GetRow(row)->AreTempoMarkersBuilt(), row == 0) << "one tempo curve a line";
        }
    }
    const CENFPage* first = part->GetPage(0);
    const CENFSystem* previous = first->GetSystem(first->GetSystemCount() - 1);
    EXPECT_TRUE(previous->GetRow(0)->AreTempoMarkersBuilt()) << "continued from the previous page";
    EXPECT_FALSE(previous->GetRow(0)->AreVelocityMarkersBuilt()) << "a page outside the clip is not drawn";
    EXPECT_FALSE(first->GetSystem(0)->GetRow(0)->AreTempoMarkersBuilt());

    context.SetControllerState(0x30);
    // A fresh layout, so the rows carry no markers from the first painting; those would make the
    // check below fail even though nothing new was drawn.
    score.Relayout(nullptr);
    GlyphImage hidden(second.right + 10, second.bottom + 10);
    context.Paint(&hidden.DC(), second);
    hidden.Finish();
    EXPECT_FALSE(part->GetPage(1)->GetSystem(0)->GetRow(1)->AreVelocityMarkersBuilt())
        << "display mode 0 shows nothing";
    view->Close();
}

// The rows' draw states as the page view's controller gives them: with the
// active staff shown only the current row is active; a preview prints; the
// shape-editing and show-hidden tools come from the palette's modes.
TEST_F(ENFPageDrawTest, TheScoreContextSaysWhichRowIsActive)
{
    CPart* part = BuildPiano(kPageDrawTwoPages);
    test::ScoreTestView* view = OpenOnSecondPage();
    ASSERT_NE(view, nullptr);
    ScoreContext& context = view->Context();
    const CENFSystem* line = part->GetPage(1)->GetSystem(0);
    CPaletteManager& palette = GetPaletteManager();
    // The palette is shared by the whole program, so its modes are remembered here and written
    // back at the end, as is the pointer to the application settings.
    const DWORD modes = palette.GetModeFlags();
    // The first argument names the bits to change and the second their new values. The call at the
    // end therefore uses a mask of all bits to restore the saved modes.
    palette.SetModeFlags(kExclusiveModeMask | kModeHiddenSymbols, kModeProperties | kModeHiddenSymbols);
    IPropertiesOwner* previous = GetAppPropertiesOwner();
    IPropertiesOwner settings;
    settings.BeginOptionDefinitions(false);
    settings.DefineBool(ScoreContext::kSettingShowActiveStaff, false, true);
    GetAppPropertiesOwner() = &settings;

    // The view stands on the line's first row, so that row has the active-row bit 0x8. The 0x2000
    // comes with the hidden-symbols mode and is shared by both rows.
    EXPECT_EQ(line->GetRow(0)->GetDrawState(&context), 0x8u | 0x2000u);
    EXPECT_EQ(line->GetRow(1)->GetDrawState(&context), 0x2000u);
    view->preview = true;
    // A preview drops the tool bits altogether: 0x2000 is gone although the palette's modes are
    // unchanged.
    EXPECT_EQ(line->GetRow(1)->GetDrawState(&context), 0x80u) << "a preview prints";
    view->preview = false;
    // The mask covers the nudge mode alone, so the hidden-symbols mode stays on. The state gains
    // 0x1000 and keeps 0x2000.
    palette.SetModeFlags(kModeNudge, kModeNudge);
    EXPECT_EQ(line->GetRow(1)->GetDrawState(&context), 0x1000u | 0x2000u);

    GetAppPropertiesOwner() = previous;
    palette.SetModeFlags(~DWORD(0), modes);
    view->Close();
}

// The first four flags are what a case switches on, the last three what must then be seen. Each
// case is checked for all three decorations, so one that appears uninvited fails too.
struct ViewDecorationCase {
    const char* name;
    bool emphasis;
    bool guides;
    bool showMargins;
    bool preview;
    bool band;        // the shaded band above the first row
    bool guideBar;    // the highlighted bar at the first row's space above
    bool marginLine;  // the margins' line at the left margin
};

TEST_F(ENFPageDrawTest, ViewDecorationsOfItsCurrentLine)
{
    const ViewDecorationCase cases[] = {
        { "Nothing", false, false, false, false, false, false, false },
        { "Emphasis", true, false, false, false, true, false, false },
        { "SpacingGuides", false, true, false, false, false, true, false },
        { "Margins", false, false, true, false, false, false, true },
        { "NoMarginsInPreview", false, false, true, true, false, false, false },
    };
    CPart* part = BuildPiano(5);
    for (const ViewDecorationCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The margins are an application setting while the other decorations are asked of the
        // view. The object ends with each pass, so one case's setting does not reach the next.
        const PageDrawAppSettings app(true, 0, entry.showMargins);
        Register(1.0, 0);
        CENFPage* page = part->GetPage(0);
        PageDrawView view;
        view.page = page;
        view.line = page->GetSystem(0);
        view.emphasis = entry.emphasis;
        view.guides = entry.guides;
        view.preview = entry.preview;
        const CRect rect = dc.GetPageRectDevice(0);
        GlyphImage canvas(rect.right + 10, rect.bottom + 10);
        dc.BeginPaint(&canvas.DC(), false, false);
        page->Draw(dc, &view, nullptr);
        dc.EndPaint();
        const QImage& drawn = canvas.Finish();

        const CScoreDrawContext::StaffRow& first = dc.GetPage(0)->rows.front();
        const int middleX = (rect.left + rect.right) / 2;
        // The band is sampled halfway up the space above the first row and the guide bar at the
        // top of that space. Both are read at the middle of the page's width, away from the
        // margins.
        const QRgb bandPixel = drawn.pixel(middleX, first.topY - first.above / 2);
        EXPECT_EQ(qGray(bandPixel) < 240, entry.band) << qGray(bandPixel);
        const QRgb guidePixel = drawn.pixel(middleX, first.topY - first.above);
        // Green has to exceed red by more than 40, so white paper, grey shading and black ink,
        // whose channels are about equal, do not count as the bar.
        EXPECT_EQ(qGreen(guidePixel) > qRed(guidePixel) + 40, entry.guideBar);
        const int marginX = static_cast<int>((page->GetTemplate().leftMargin + 3600) * dc.GetScale() / 100);
        const QRgb marginPixel = drawn.pixel(marginX, (rect.top + rect.bottom) / 2);
        EXPECT_EQ(qGreen(marginPixel) > qRed(marginPixel) + 40, entry.marginLine);
    }
}

TEST_F(ENFPageDrawTest, PagesOutsideTheClipAreNotDrawn)
{
    CPart* part = BuildPiano(kPageDrawTwoPages);
    Register(1.0, 0);
    const CRect second = dc.GetPageRectDevice(1);
    GlyphImage canvas(second.right + 10, second.bottom + 10);
    dc.BeginPaint(&canvas.DC(), true, true);
    // No view is passed, so the pages are drawn without any view state; the last argument is the
    // clip.
    score.DrawPages(dc, nullptr, &second);
    dc.EndPaint();
    const QImage& drawn = canvas.Finish();
    const CRect first = dc.GetPageRectDevice(0);
    // Both pages have their place on the one canvas, so the first page's area would show ink if
    // the clip were ignored.
    EXPECT_TRUE(GlyphImage::InkOf(drawn, first.left, first.top, first.right, first.bottom).empty);
    EXPECT_FALSE(GlyphImage::InkOf(drawn, second.left, second.top, second.right, second.bottom).empty);
    EXPECT_EQ(part->GetPageCount(), 2);
}

TEST_F(ENFPageDrawTest, PageImagesDrawnBehindTheirPages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A 300 dpi scan of 60 x 40 pixels, black.
    QImage scan(60, 40, QImage::Format_RGB32);
    scan.fill(Qt::black);
    // 11811 dots per metre are 300 per inch, as an inch is 0.0254 metres. The image file carries
    // this resolution, and the size on the page follows from it.
    scan.setDotsPerMeterX(11811);
    scan.setDotsPerMeterY(11811);
    ASSERT_TRUE(scan.save(folder.filePath("scan.bmp"), "BMP"));

    CPart* part = BuildPiano(kPageDrawTwoPages);
    const CString documentFolder = (folder.path() + "/").toUtf8().constData();
    part->SetPageImage(0, "scan.bmp", 0, documentFolder, CString());
    // No file of this name is written, so the second page stands for an image that cannot be
    // found.
    part->SetPageImage(1, "lost.bmp", 0, documentFolder, CString());
    Register(100.0 * 100.0 / 9144.0, 0);
    PageBitmapCache cache;
    part->PreparePageImageCache(cache);
    // Preparing the cache makes one slot per page but loads nothing; a slot is filled when its
    // page is first drawn.
    ASSERT_EQ(cache.size(), 2u);

    const CRect first = dc.GetPageRectDevice(0);
    GlyphImage canvas(first.right + 10, first.bottom + 10);
    dc.BeginPaint(&canvas.DC(), false, false);
    part->DrawPageImages(dc, first, cache);
    dc.EndPaint();
    const QImage& drawn = canvas.Finish();
    ASSERT_NE(cache[0], nullptr) << "made on first use";
    EXPECT_EQ(cache[1], nullptr) << "the second page lies outside the clip";
    // 60 pixels at 300 dpi are 20 at 100 dpi: the scan sits at the page's
    // corner at its own size.
    EXPECT_EQ(cache[0]->GetSize(), CSize(20, 13));
    // The point 10 across and 6 down lies inside the 20 by 13 scan and must be dark. The one 30
    // across lies beyond its right edge and must be light, which shows that the scan was not
    // stretched over the page.
    EXPECT_LT(qGray(drawn.pixel(first.left + 10, first.top + 6)), 64);
    EXPECT_GT(qGray(drawn.pixel(first.left + 30, first.top + 6)), 128);

    const CRect second = dc.GetPageRectDevice(1);
    GlyphImage secondCanvas(second.right + 10, second.bottom + 10);
    dc.BeginPaint(&secondCanvas.DC(), false, false);
    part->DrawPageImages(dc, second, cache);
    dc.EndPaint();
    // The notice may be drawn by either kind of text call, so both are joined. The bar between
    // them keeps words of separate calls from running together into a false match.
    std::string message;
    for (const test::GlyphTextCall& call : secondCanvas.DC().m_calls)
        message += call.text + "|";
    for (const test::GlyphBoxCall& call : secondCanvas.DC().m_boxes)
        message += call.text + "|";
    EXPECT_NE(message.find("Image not found."), std::string::npos) << message;
    // Even after its page has been drawn, a missing file leaves the slot null.
    EXPECT_EQ(cache[1], nullptr);
}

} // namespace
} // namespace ov
