/*
 * Checks which font record a CNotationFontSet makes for a slot number, when it keeps or drops its
 * fonts, and how CScopedTextFont and CDrawSettings treat the context and the options. A set is
 * bound by SetFontScale to a device context, two sizes and a scale; SelectFontSlot then makes the
 * font and selects it into that context. Document settings, where used, are handed over before
 * both calls. Expected fonts sit in SlotFont tables, which ExpectSlot compares with the record
 * actually made.
 */
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ov {
namespace {

// One expected row. The test selects slot and the font must appear in made; the two differ when
// slots share a font, as slot 6 does with slot 2 when there are no settings.
struct SlotFont {
    int slot;
    int made; // the slot whose font was made
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE underline;
    BYTE charSet;
    const char* face;
};

void ExpectSlot(const CNotationFontSet& fonts, const SlotFont& expected, const char* what)
{
    // Looks at the slot that was made, not the one selected, because a sharing slot has no font of
    // its own to read.
    EXPECT_TRUE(fonts.IsFontMade(expected.made)) << what << " slot " << expected.slot;
    const LOGFONT& font = fonts.GetSlotFont(expected.made).GetLogFontRecord();
    EXPECT_EQ(font.lfHeight, expected.height) << what << " slot " << expected.slot;
    EXPECT_EQ(font.lfWeight, expected.weight) << what << " slot " << expected.slot;
    EXPECT_EQ(font.lfItalic, expected.italic) << what << " slot " << expected.slot;
    EXPECT_EQ(font.lfUnderline, expected.underline) << what << " slot " << expected.slot;
    EXPECT_EQ(font.lfCharSet, expected.charSet) << what << " slot " << expected.slot;
    EXPECT_STREQ(font.lfFaceName, expected.face) << what << " slot " << expected.slot;
}

// The document's font groups, defined as the formatting dialogs will.
class FontGroupSettings : public IPropertiesOwner {
public:
    FontGroupSettings()
    {
        BeginOptionDefinitions(false);
        // Slot 4 in the table with settings shows this group at work: the false at 8295 leaves
        // italic at 0, and the two true values give weight 700 and underline 1.
        DefineString(8293, false, "DejaVu Sans", false); // measure numbers
        DefineBool(8294, false, true);
        DefineBool(8295, false, false);
        DefineBool(8296, false, true);
        DefineInt(8297, false, 200);
        DefineInt(8278, false, 50); // coda markings
        DefineInt(8201, false, 150); // chord symbols
        DefineBool(8200, false, true);
        DefineInt(8214, false, 100); // octavas
        DefineString(8213, false, "Liberation Serif", false);
    }
};

TEST(CNotationFontSetTest, NewSetHasNoFontsAndNoSizes)
{
    const CNotationFontSet fonts;
    EXPECT_EQ(fonts.GetStaffSpacing(), -1);
    EXPECT_EQ(fonts.GetChordBase(), -1);
    EXPECT_EQ(fonts.GetFontScale(), -1.0);
    EXPECT_EQ(fonts.GetFontDC(), nullptr);
    for (int slot = 0; slot < CNotationFontSet::kSlotCount; ++slot)
        EXPECT_FALSE(fonts.IsFontMade(slot));
}

TEST(CNotationFontSetTest, SlotsWithoutSettings)
{
    // S 10, A 12, scale 1 (B 5).
    const SlotFont cases[] = {
        { 0, 0, 58, 0, 0, 0, 2, "Belmor12" },
        { 1, 1, 76, 0, 0, 0, 2, "Belmor12" },
        { 2, 2, 21, 700, 1, 0, 1, "Times New Roman" },
        { 3, 3, 32, 700, 1, 0, 1, "Times New Roman" },
        { 4, 4, 19, 0, 0, 0, 1, "Arial" },
        { 5, 5, 22, 700, 0, 0, 1, "Arial" },
        { 6, 2, 21, 700, 1, 0, 1, "Times New Roman" },
        { 7, 4, 19, 0, 0, 0, 1, "Arial" },
        { 8, 4, 19, 0, 0, 0, 1, "Arial" },
        { 15, 2, 21, 700, 1, 0, 1, "Times New Roman" },
        { 17, 17, 27, 0, 0, 0, 2, "Belmor12" },
        { 18, 2, 21, 700, 1, 0, 1, "Times New Roman" },
        { 19, 19, 20, 0, 0, 0, 2, "Belmor12" },
        { 20, 20, 21, 700, 1, 0, 1, "Arial" },
    };
    for (const SlotFont& c : cases) {
        // A fresh set per row keeps a font made for an earlier slot from satisfying the checks.
        // The context is declared first, so it is destroyed after the set whose font it has
        // selected.
        CDC dc;
        CNotationFontSet fonts;
        fonts.SetFontScale(&dc, 10, 12, 1.0);
        fonts.SelectFontSlot(c.slot);
        ExpectSlot(fonts, c, "no settings");
        EXPECT_EQ(dc.GetCurrentFont(), &fonts.GetSlotFont(c.made));
        if (c.made != c.slot) {
            EXPECT_FALSE(fonts.IsFontMade(c.slot));
        }
    }
}

TEST(CNotationFontSetTest, SlotsWithSettings)
{
    const FontGroupSettings settings;
    // S 10, A 12, scale 3 (B 16).
    const SlotFont cases[] = {
        { 1, 1, 38, 0, 0, 0, 2, "Belmor12" },
        { 4, 4, 38, 700, 0, 1, 1, "DejaVu Sans" },
        { 6, 6, 34, 700, 1, 0, 1, "Times New Roman" },
        { 7, 7, 41, 700, 1, 0, 1, "Times New Roman" },
        { 10, 10, 13, 700, 1, 0, 1, "Times New Roman" },
        { 11, 11, 30, 0, 1, 0, 1, "Times New Roman" },
        { 15, 15, 19, 700, 1, 0, 1, "Liberation Serif" },
        { 16, 16, 63, 700, 0, 0, 1, "Times New Roman" },
        { 17, 17, 130, 700, 0, 0, 2, "Belmor12" },
        { 18, 18, 48, 700, 0, 0, 1, "Times New Roman" },
    };
    for (const SlotFont& c : cases) {
        CDC dc;
        CNotationFontSet fonts;
        // Settings go in before the font is made. Slots 6, 7, 15 and 18, which share a font
        // without settings, now make their own.
        fonts.SetDocumentSettings(&settings);
        fonts.SetFontScale(&dc, 10, 12, 3.0);
        fonts.SelectFontSlot(c.slot);
        ExpectSlot(fonts, c, "settings");
        EXPECT_EQ(fonts.GetFontHeight(c.slot), c.height);
    }
}

TEST(CNotationFontSetTest, TheOctaveLineSizeScalesItsText)
{
    int heights[2] = {};
    const int percents[2] = { 100, 200 };
    for (int i = 0; i < 2; ++i) {
        FontGroupSettings settings;
        settings.SetOptionInt(8214, percents[i]);
        CDC dc;
        CNotationFontSet fonts;
        fonts.SetDocumentSettings(&settings);
        fonts.SetFontScale(&dc, 10, 12, 3.0);
        fonts.SelectFontSlot(15);
        heights[i] = fonts.GetFontHeight(15);
    }
    // At 100 percent the settings table gives 19 for this slot, so 200 percent may give 37 to 39;
    // the slack of 1 allows for whole-number heights.
    EXPECT_NEAR(heights[1], 2 * heights[0], 1);
}

TEST(CNotationFontSetTest, FontsAreRemadeOnlyWhenTheSizesOrTheContextChange)
{
    CDC dc;
    CDC other;
    CNotationFontSet fonts;
    fonts.SetFontScale(&dc, 10, 12, 1.0);
    fonts.SelectFontSlot(0);
    fonts.SetFontScale(&dc, 10, 12, 1.0);
    EXPECT_TRUE(fonts.IsFontMade(0)) << "same values";
    struct Change {
        CDC* dc;
        int s;
        int a;
        double scale;
    };
    for (const Change& change : { Change{ &dc, 11, 12, 1.0 }, Change{ &dc, 10, 13, 1.0 },
                                  Change{ &dc, 10, 12, 1.5 }, Change{ &other, 10, 12, 1.0 } }) {
        // Returns to the base values and makes slot 0 again, so each pass starts with a font and
        // then changes a single argument.
        fonts.SetFontScale(&dc, 10, 12, 1.0);
        fonts.SelectFontSlot(0);
        fonts.SetFontScale(change.dc, change.s, change.a, change.scale);
        EXPECT_FALSE(fonts.IsFontMade(0)) << change.s << " " << change.a << " " << change.scale;
        // The base is cut to a whole number: scale 1 gives 16 / 3 = 5, scale 1.5 gives 24 / 3 = 8.
        EXPECT_EQ(fonts.GetChordBase(), static_cast<int>(change.scale * 16 / 3));
    }
    fonts.SelectFontSlot(3);
    fonts.DeleteFonts();
    EXPECT_FALSE(fonts.IsFontMade(3));
}

TEST(CNotationFontSetTest, ScalingPreparesTheContextForGlyphs)
{
    CDC dc;
    dc.SetTextAlign(TA_TOP);
    dc.SetBkMode(OPAQUE);
    CNotationFontSet fonts;
    fonts.SetFontScale(&dc, 8, 8, 1.0);
    EXPECT_EQ(dc.GetTextAlign(), 24U);
    // SetBkMode returns the mode it replaces, which is how the test reads it; the call also puts
    // OPAQUE back.
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);

    CNotationFontSet unbound;
    unbound.SelectFontSlot(0);
    EXPECT_FALSE(unbound.IsFontMade(0)) << "no device context, no font";
    // 21 is one past the highest slot in the tables and -1 is below the first; neither may fall
    // back to slot 0.
    fonts.SelectFontSlot(21);
    fonts.SelectFontSlot(-1);
    EXPECT_FALSE(fonts.IsFontMade(0));
}

TEST(CScopedTextFontTest, RestoresTheContextInReverseOrder)
{
    CDC dc;
    CFont* before = dc.GetCurrentFont();
    dc.SetTextAlign(TA_TOP);
    dc.SetTextColor(0x123456);
    dc.SetBkMode(OPAQUE);
    LOGFONT logFont = {};
    logFont.lfWeight = 700;
    logFont.lfItalic = 1;
    logFont.lfUnderline = 1;
    logFont.lfCharSet = SYMBOL_CHARSET;
    std::strcpy(logFont.lfFaceName, "Liberation Sans");
    {
        // The height comes from the argument, as logFont leaves lfHeight at 0. Weight, italic and
        // face are taken over, while underline and character set become 0 and DEFAULT_CHARSET.
        const CScopedTextFont scoped(&dc, -30, logFont, TA_BASELINE | TA_CENTER, 0xFF);
        const LOGFONT& made = scoped.GetFont().GetLogFontRecord();
        EXPECT_EQ(made.lfHeight, -30);
        EXPECT_EQ(made.lfWeight, 700);
        EXPECT_EQ(made.lfItalic, 1);
        EXPECT_EQ(made.lfUnderline, 0);
        EXPECT_EQ(made.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(made.lfFaceName, "Liberation Sans");
        EXPECT_EQ(dc.GetCurrentFont(), &scoped.GetFont());
        EXPECT_EQ(dc.GetTextColor(), 0xFFU);
        // TA_BASELINE (24) combined with TA_CENTER (6) is 30.
        EXPECT_EQ(dc.GetTextAlign(), 30U);
    }
    // The block has ended, so the scoped font is gone and the context must hold its earlier font
    // again.
    EXPECT_EQ(dc.GetCurrentFont(), before);
    EXPECT_EQ(dc.GetTextColor(), 0x123456U);
    EXPECT_EQ(dc.GetTextAlign(), static_cast<UINT>(TA_TOP));
    EXPECT_EQ(dc.SetBkMode(OPAQUE), OPAQUE);
}

TEST(CDrawSettingsTest, UndefinedSettingsReadTheirFallback)
{
    const FontGroupSettings settings;
    const CDrawSettings defined(&settings);
    EXPECT_EQ(defined.Int(8297, 100), 200);
    EXPECT_EQ(defined.Int(8290, 100), 100) << "undefined";
    // 8293 holds a string, so reading it as an int yields the fallback.
    EXPECT_EQ(defined.Int(8293, 7), 7) << "another type";
    EXPECT_TRUE(defined.Bool(8294, false));
    EXPECT_EQ(std::string(defined.String(8293, "Arial")), "DejaVu Sans");
    EXPECT_EQ(std::string(defined.String(8280, "Times New Roman")), "Times New Roman");
    EXPECT_EQ(defined.Dword(1555, 0xCC), 0xCCU);

    const CDrawSettings none(nullptr);
    EXPECT_EQ(none.Dword(1552, 0x10), 0x10U);
    EXPECT_TRUE(none.Bool(8257, true));
}

} // namespace
} // namespace ov
