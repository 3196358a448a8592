// The menu places of commands, read from the program's menu tables.

#include "manuals/MenuCommandPlaces.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(MenuCommandPlacesTest, MenuTextsLoseTheirMarksHintsAndDots)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Save &As...", "Save As"},
        {"&Beam Notes\tB", "Beam Notes"},
        {"Drums && Bass", "Drums & Bass"},
        {"Play-Pause\tSpace", "Play-Pause"},
        {"8%", "8%"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(PlainMenuText(text), QString::fromUtf8(plain)) << text;
}

TEST(MenuCommandPlacesTest, TheScoreWindowsPlaceWinsAndTemplatePopupsAreFollowed)
{
    const std::map<UINT, SMenuPlace> places = MenuCommandPlaces();
    const struct {
        UINT id;
        const char* path;
        const char* hint;
    } cases[] = {
        // Save As is in every document bar; the score window's comes first.
        {57604, "File > Save As", ""},
        {32869, "Playback > Play-Pause", "Space"},
        // In a pop-up filled from the zoom template.
        {40270, "View > Zoom > 8%", ""},
        // Only the MIDI windows have it.
        {22458, "Edit > Select", ""},
    };
    for (const auto& c : cases) {
        const auto place = places.find(c.id);
        ASSERT_NE(place, places.end()) << c.id;
        EXPECT_EQ(place->second.path, QString::fromUtf8(c.path)) << c.id;
        EXPECT_EQ(place->second.keyHint, QString::fromUtf8(c.hint)) << c.id;
    }
    EXPECT_EQ(places.count(16401), 0U) << "a palette tool has no menu entry";
}

} // namespace
} // namespace ov
