// The definition builder: pages and groups with their keys, items with
// their defaults and profile values, control descriptions and their control
// ids, and the refusal of definitions nothing could own.

#include "Resources/Properties/PropertyDefinitionBuilder.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyItemText.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Used wherever a description needs a rectangle but its position does not matter to the test.
const CRect kRect(1, 2, 30, 40);

class PropertyDefinitionBuilderTest : public SettingsProfileTest {
protected:
    // The base part prepares the profile first. The option set is begun without persistence, so
    // definitions made in the tests go into it and setters would not write to the profile.
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        m_owner.BeginOptionDefinitions(false);
    }

    CPropertySet& Set() { return *m_owner.GetOptionSet(); }
    // Dereferences the lookup directly, so the id must already have been defined in the option
    // set.
    CPropertyItem& Item(UINT id) { return *Set().FindItem(id); }
    const std::vector<CPropertyControlDesc>& Descs(UINT id) { return Item(id).m_controlDescs; }

    IPropertiesOwner m_owner;
};

// With the main binding, a radio button's control id is the item id plus its index, so item 112
// uses 112 to 115. Without a binding the id is 0xFFFF and the item keeps main control kind 0.
TEST_F(PropertyDefinitionBuilderTest, RadioButtonsOfTheMainBindingCountFromTheItemId)
{
    m_owner.DefineInt(112, false, 0);
    for (int index = 0; index < 4; ++index)
        m_owner.AddRadioButton(0, kRect, kPropertyBindingMain, index);
    m_owner.DefineInt(113 + 100, false, 0);
    for (int index = 0; index < 4; ++index)
        m_owner.AddRadioButton(0, kRect, 0, index);

    std::vector<UINT> ids;
    for (const auto& desc : Descs(112))
        ids.push_back(desc.m_controlId);
    EXPECT_EQ(ids, (std::vector<UINT>{112, 113, 114, 115}));
    EXPECT_EQ(Item(112).m_mainControlKind, kPropertyControlRadioButton);
    EXPECT_EQ(Descs(112)[3].m_radioIndex, 3);
    for (const auto& desc : Descs(213))
        EXPECT_EQ(desc.m_controlId, 0xFFFFu);
    EXPECT_EQ(Item(213).m_mainControlKind, 0);
}

// Describes one item with ten controls to cover the bindings. The main binding gives the item id,
// 1552, and the secondary one adds 16384, giving 17936.
TEST_F(PropertyDefinitionBuilderTest, BindingsGiveTheControlIds)
{
    m_owner.DefineDword(1552, false, 0);
    m_owner.AddButton(0, kRect, kPropertyBindingMain);
    m_owner.AddStatic(0, kRect, kPropertyBindingSecondary, 3, 4);
    m_owner.AddStatic(0, kRect, 0, 0, 0);
    m_owner.AddButton(0, kRect, 0);
    // A binding of 5 is neither main nor secondary and is treated like 0, so the control id is
    // 0xFFFF. An unbound static is different and gets 0.
    m_owner.AddCheckBox(0, kRect, 5);
    m_owner.AddEdit(kRect, kPropertyBindingSecondary, 0, 0, 0, nullptr, 0);
    m_owner.AddSpin(kRect, 0, 0, 9);
    m_owner.AddDoubleSpin(kRect, kPropertyBindingMain, 0.5, 2.5);
    m_owner.AddComboBox(std::vector<UINT>{}, kRect, 0);
    m_owner.AddSlider(kRect, 0, 10, kPropertyBindingSecondary, 0, nullptr, nullptr);

    const struct {
        int kind;
        UINT controlId;
    } expected[] = {
        {kPropertyControlButton, 1552},   {kPropertyControlStatic, 17936},    {kPropertyControlStatic, 0},
        {kPropertyControlButton, 0xFFFF}, {kPropertyControlCheckBox, 0xFFFF}, {kPropertyControlEdit, 17936},
        {kPropertyControlSpin, 0xFFFF},   {kPropertyControlDoubleSpin, 1552}, {kPropertyControlComboBox, 0xFFFF},
        {kPropertyControlSlider, 17936},
    };
    const auto& descs = Descs(1552);
    // The table is indexed with the number of descriptions, so a difference in size has to stop
    // the test before the loop.
    ASSERT_EQ(descs.size(), std::size(expected));
    for (std::size_t i = 0; i < descs.size(); ++i) {
        EXPECT_EQ(descs[i].m_kind, expected[i].kind) << i;
        EXPECT_EQ(descs[i].m_controlId, expected[i].controlId) << i;
    }
    // The button was the first description with the main binding and the double spin the last.
    // Secondary ones added later, such as the slider, do not change the kind.
    EXPECT_EQ(Item(1552).m_mainControlKind, kPropertyControlDoubleSpin) << "the last main description wins";
}

// Pages are keyed 0 and 1. Group keys do not start again with a new page, so the single group of
// page 1 has key 2.
TEST_F(PropertyDefinitionBuilderTest, PagesAndGroupsAreKeyedInTheOrderBegun)
{
    m_owner.BeginPage(50000);
    m_owner.BeginGroup(50001, kRect);
    m_owner.DefineBool(0x10, false, false);
    m_owner.BeginGroup("Zweite", kRect);
    m_owner.DefineBool(0x11, false, false);
    m_owner.BeginPage(50002);
    m_owner.BeginGroup(50003, kRect);
    m_owner.DefineBool(0x12, false, false);

    const auto& pages = Set().GetPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages.at(0)->m_pageId, 50000u);
    EXPECT_EQ(pages.at(1)->m_pageId, 50002u);
    EXPECT_EQ(pages.at(0)->m_pSet, &Set());
    const auto& first = pages.at(0)->m_groups;
    const auto& second = pages.at(1)->m_groups;
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first.count(0), 1u);
    EXPECT_EQ(first.count(1), 1u);
    EXPECT_EQ(second.count(2), 1u) << "group keys run across pages";
    EXPECT_EQ(first.at(0)->m_titleId, 50001u);
    EXPECT_STREQ(first.at(1)->m_title, "Zweite");
    // The group refers to the very item the set holds, not to a copy, and the item, group and page
    // point back to their owners.
    EXPECT_EQ(first.at(1)->m_items.at(0x11), &Item(0x11));
    EXPECT_EQ(Item(0x12).m_pGroup, second.at(2).get());
    EXPECT_EQ(second.at(2)->m_pPage, pages.at(1).get());
}

// Beginning a group does not end the current item. The check box is added after the second
// BeginGroup but before a definition, so it still goes to 0x20 and takes its control id.
TEST_F(PropertyDefinitionBuilderTest, DescriptionsBelongToTheItemDefinedLast)
{
    m_owner.BeginPage(50000);
    m_owner.BeginGroup(0, kRect);
    m_owner.DefineBool(0x20, false, false);
    m_owner.BeginGroup(0, kRect);
    m_owner.AddCheckBox(0, kRect, kPropertyBindingMain); // before the group's first definition
    m_owner.DefineBool(0x21, false, false);

    ASSERT_EQ(Descs(0x20).size(), 1u);
    EXPECT_EQ(Descs(0x20)[0].m_controlId, 0x20u);
    EXPECT_TRUE(Descs(0x21).empty());
}

// Descriptions made without a current item are not kept for the next definition, so 0x30 starts
// with an empty list.
TEST_F(PropertyDefinitionBuilderTest, DescriptionsBeforeAnyItemAreDropped)
{
    m_owner.AddCheckBox(0, kRect, kPropertyBindingMain);
    m_owner.AddStatic("x", kRect, 0, 0, 0);
    m_owner.DefineBool(0x30, false, false);
    EXPECT_TRUE(Descs(0x30).empty());
    EXPECT_EQ(m_owner.GetBuilder().GetCurrentItem(), &Item(0x30));
}

// The first definition wins: the value stays 1 and the second group gets no item. A refused
// definition also clears the current item, so the edit that follows is dropped instead of being
// attached to the old item.
TEST_F(PropertyDefinitionBuilderTest, ASecondDefinitionOfAnIdIsRefused)
{
    m_owner.BeginPage(50000);
    m_owner.BeginGroup(0, kRect);
    CPropertyItem* first = m_owner.DefineInt(0x40, false, 1);
    m_owner.AddCheckBox(0, kRect, kPropertyBindingMain);
    m_owner.BeginGroup(0, kRect);
    EXPECT_EQ(m_owner.DefineInt(0x40, false, 2), nullptr);
    m_owner.AddEdit(kRect, kPropertyBindingMain, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(m_owner.DefineBool(0x40, false, true), nullptr) << "another type as well";

    EXPECT_EQ(&Item(0x40), first);
    EXPECT_EQ(m_owner.GetOptionInt(0x40), 1);
    ASSERT_EQ(Descs(0x40).size(), 1u) << "descriptions after the refused definition are dropped";
    EXPECT_EQ(Item(0x40).m_mainControlKind, kPropertyControlCheckBox);
    // Group key 1 is the one begun just before the refused definition.
    EXPECT_TRUE(Set().GetPages().at(0)->m_groups.at(1)->m_items.empty());
    EXPECT_EQ(m_owner.GetBuilder().GetCurrentItem(), nullptr);
}

// Zero is refused as an id: the definition returns null and the set stays empty.
TEST_F(PropertyDefinitionBuilderTest, IdZeroIsRefused)
{
    EXPECT_EQ(m_owner.DefineInt(0, false, 1), nullptr);
    EXPECT_TRUE(Set().GetItems().empty());
}

// Uses no fixture, because the fixture would begin a set. Without one, pages, groups, items and
// descriptions are ignored, and GetInt gives 0, its answer when there is no set.
TEST(PropertyDefinitionBuilderWithoutSet, DefinesNothing)
{
    IPropertiesOwner owner;
    owner.BeginPage(50000);
    owner.BeginGroup(0, kRect);
    EXPECT_EQ(owner.DefineInt(0x50, false, 1), nullptr);
    owner.AddCheckBox(0, kRect, kPropertyBindingMain);
    EXPECT_EQ(owner.GetBuilder().GetCurrentPage(), nullptr);
    EXPECT_EQ(owner.GetBuilder().GetCurrentGroup(), nullptr);
    EXPECT_EQ(owner.GetInt(0x50), 0);
}

// A group begun before a page is dropped, but the item is still defined in the set, with a null
// group pointer.
TEST_F(PropertyDefinitionBuilderTest, AGroupNeedsAPage)
{
    m_owner.BeginGroup(0, kRect);
    m_owner.DefineInt(0x58, false, 1);
    EXPECT_EQ(m_owner.GetBuilder().GetCurrentGroup(), nullptr);
    EXPECT_EQ(Item(0x58).m_pGroup, nullptr);
}

// The page index belongs to the description and not to the item, so one item can have controls on
// several pages. Before the first page the index is 0xFFFFFFFF, then it is 0 and 1.
TEST_F(PropertyDefinitionBuilderTest, DescriptionsRecordThePageCurrentWhenMade)
{
    m_owner.DefineInt(0x60, false, 0);
    m_owner.AddSpin(kRect, 0, 0, 1);
    m_owner.BeginPage(50000);
    m_owner.AddSpin(kRect, 0, 0, 1);
    m_owner.BeginPage(50001);
    m_owner.AddSpin(kRect, 0, 0, 1);
    EXPECT_EQ(Descs(0x60)[0].m_pageIndex, 0xFFFFFFFFu);
    EXPECT_EQ(Descs(0x60)[1].m_pageIndex, 0u);
    EXPECT_EQ(Descs(0x60)[2].m_pageIndex, 1u);
}

// Adds one description of each form to a single item and checks them by position, so the order of
// the Add calls must match the indices below. Text ids are resolved to their strings when
// described: 50000 becomes "Units & zoom".
TEST_F(PropertyDefinitionBuilderTest, DescriptionsTakeTheirTextsAndRanges)
{
    const CRect second(5, 6, 7, 8);
    m_owner.DefineInt(0x70, false, 0);
    m_owner.AddCheckBox(50000, kRect, 0);
    m_owner.AddStatic(0u, kRect, 0, 11, 12);
    m_owner.AddStatic("Farbe", kRect, 0, 0, 0);
    // The 0 in the middle yields an empty entry rather than being skipped, so the later entries
    // keep their positions in the list.
    m_owner.AddComboBox(std::vector<UINT>{50001, 0, 50002}, kRect, 0);
    m_owner.AddComboBox(std::vector<CString>{"a", "b"}, kRect, 0, true);
    // Passes text id 50003 but no second rectangle, so the text is dropped. The next call passes
    // both and keeps it.
    m_owner.AddEdit(kRect, 0, kEditSubkindSpinBuddy, -5, 500, nullptr, 50003);
    m_owner.AddEdit(kRect, 0, 0, 0, 0, &second, 50003);
    m_owner.AddSlider(kRect, 10, 90, 0, kSliderSubkindValueText, &second, "%d %%");
    m_owner.AddDoubleSpin(kRect, 0, 0.25, 8.75);

    const auto& d = Descs(0x70);
    // Must be fatal, since the checks below index up to d[8].
    ASSERT_EQ(d.size(), 9u);
    // Copies the texts into standard strings, which compare and print easily in a failed check.
    const auto texts = [&](std::size_t i) {
        std::vector<std::string> out;
        for (const CString& text : d[i].m_texts)
            out.push_back(text.ToStdString());
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(texts(0), (Texts{"Units & zoom"}));
    EXPECT_EQ(texts(1), (Texts{""}));
    EXPECT_EQ(d[1].m_value1, 11);
    EXPECT_EQ(d[1].m_value2, 12);
    EXPECT_EQ(texts(2), (Texts{"Farbe"}));
    EXPECT_EQ(texts(3), (Texts{"Color settings", "", "User Interface"}));
    EXPECT_EQ(d[3].m_flag, 0);
    EXPECT_EQ(texts(4), (Texts{"a", "b"}));
    EXPECT_EQ(d[4].m_flag, 1);
    EXPECT_TRUE(texts(5).empty()) << "an edit's text needs a second rectangle";
    EXPECT_EQ(d[5].m_subkind, kEditSubkindSpinBuddy);
    EXPECT_EQ(d[5].m_minimum, -5);
    EXPECT_EQ(d[5].m_maximum, 500);
    EXPECT_EQ(texts(6), (Texts{"Score Editing"}));
    EXPECT_EQ(d[6].m_secondRect, second);
    // The slider's text is a format and is stored as given, with its placeholder and doubled
    // percent sign untouched.
    EXPECT_EQ(texts(7), (Texts{"%d %%"}));
    EXPECT_EQ(d[7].m_minimum, 10);
    EXPECT_EQ(d[7].m_maximum, 90);
    EXPECT_EQ(d[7].m_subkind, kSliderSubkindValueText);
    EXPECT_DOUBLE_EQ(d[8].m_doubleMinimum, 0.25);
    EXPECT_DOUBLE_EQ(d[8].m_doubleMaximum, 8.75);
    EXPECT_EQ(d[8].m_rect, kRect);
}

// Writes the entries before defining the items, because loading happens inside the Define call. A
// stored zero counts as a value, so 0x84 becomes false despite its default of true. The ids 0x86
// and 0x87 have no entry and show the defaults.
TEST_F(PropertyDefinitionBuilderTest, LoadingDefinitionsTakeTheProfilesValue)
{
    App().WriteProfileInt("Settings", "80", 9);
    // Doubles are read as hundredths, so 250 loads as 2.5.
    App().WriteProfileInt("Settings", "81", 250);
    // The same empty text is stored for 0x82 and 0x83. The last argument of DefineString decides
    // between them: false keeps the empty string, true takes the default.
    App().WriteProfileString("Settings", "82", "");
    App().WriteProfileString("Settings", "83", "");
    App().WriteProfileInt("Settings", "84", 0);
    const BYTE bytes[] = {3, 4};
    App().WriteProfileBinary("Settings", "85", bytes, 2);

    const struct {
        UINT id;
        bool load;
        std::string expected;
    } cases[] = {
        {0x80, true, "i:9"},          {0x80 + 0x100, false, "i:5"},
        {0x81, true, "d:2.5000"},     {0x82, true, "s:"},
        {0x83, true, "s:Vorgabe"},    {0x86, true, "s:Vorgabe"},
        {0x84, true, "b:0"},          {0x85, true, "a:0304"},
        {0x87, true, "a:01"},
    };
    m_owner.DefineInt(0x80, true, 5);
    // The entry exists before 0x180 is defined, so the expected 5 shows that load false ignores a
    // stored value of 9.
    App().WriteProfileInt("Settings", "180", 9);
    m_owner.DefineInt(0x180, false, 5);
    m_owner.DefineDouble(0x81, true, 1.0);
    m_owner.DefineString(0x82, true, "Vorgabe", false);
    m_owner.DefineString(0x83, true, "Vorgabe", true);
    m_owner.DefineString(0x86, true, "Vorgabe", true);
    m_owner.DefineBool(0x84, true, true);
    m_owner.DefineBinary(0x85, true, {1});
    m_owner.DefineBinary(0x87, true, {1});
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(Item(c.id)), c.expected) << std::hex << c.id;

    // Loading replaces the current value, now 9, while the default stays 5, so a later reset can
    // still return to it.
    const auto& defined = static_cast<const CPropertyItem_int&>(Item(0x80));
    EXPECT_EQ(defined.m_default, 5);
}

// The command number 32812 is the item's value and separate from its id, 0x90. A button with the
// main binding sets the control kind as it does for other items.
TEST_F(PropertyDefinitionBuilderTest, CommandItemsKeepTheirCommand)
{
    m_owner.DefineCommand(0x90, 32812);
    m_owner.AddButton(0, kRect, kPropertyBindingMain);
    EXPECT_EQ(ValueText(Item(0x90)), "c:32812");
    EXPECT_EQ(Item(0x90).m_mainControlKind, kPropertyControlButton);
}

} // namespace
} // namespace ov
