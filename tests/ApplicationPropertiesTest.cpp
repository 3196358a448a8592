// The application's settings schema: items, types, defaults and load flags
// of both sets, saving on change, the option pages with their groups and
// control descriptions, and the drawing reading the defined colours.

#include "ApplicationProperties.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/App/StartupData.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyItem.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertySetPage.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Score.h"
#include "Settings/ApplicationSettingTables.h"
#include "Settings/SettingSchema.h"
#include "QtKit/FolderPaths.h"

#include "Resources/Properties/PropertyItemText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

// Each case registers the schema on a fresh IPropertiesOwner and compares what the definitions
// produced with literal tables and texts. Stored values travel through the profile of the
// process-wide CWinApp, which all the cases share, so the fixture clears it around each one. A
// case that tests loading must write the profile before it defines the schema, because the
// definition is what reads stored values; a second owner then plays the next run of the program.
// The last cases pass the owner on, to CDrawSettings or to the process-wide slot, to show that
// other code reads the same items.
CWinApp& ProfileApp()
{
    return *AfxGetApp();
}

// Every case starts and ends with an empty profile.
class ApplicationPropertiesTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    // The temporary is built from the application's own registry key and profile name, so it
    // empties the same store that the WriteProfile calls in these tests fill.
    static void Clear() { CMacPreferences(ProfileApp().m_pszRegistryKey, ProfileApp().m_pszProfileName).Clear(); }

    // Both sets of the program's schema on the owner.
    static void Define(IPropertiesOwner& owner)
    {
        RegisterApplicationProperties(owner);
        RegisterApplicationPropertiesExtra(owner);
    }

    // Null means either that the set does not exist or that the id is not in it. The tests use
    // this both ways: as a failure for the item's own set and as the expected answer for the other
    // set.
    static CPropertyItem* Find(const IPropertiesOwner& owner, UINT id, bool option)
    {
        CPropertySet* set = option ? owner.GetOptionSet() : owner.GetValueSet();
        return set != nullptr ? set->FindItem(id) : nullptr;
    }
};

// Picks the profile call that stores a row's value: kInt converts the text with std::stoi, kText
// stores it as it is, and kBytes stores its characters without the terminating zero.
enum class EStored { kInt, kText, kBytes };

// One row drives two checks: the default over an empty profile, then the value after something has
// been stored. Item 116, for example, starts as "i:5" and reads "i:9" once 9 is stored.
struct ItemCase {
    UINT id;
    bool option;
    // ValueText of the default; "<documents>" for the documents folder.
    const char* defaultValue;
    // Selects the failure message and nothing else. The expectation itself is loadedValue, so a
    // row with false here has to repeat its default there, as 525 does: 3 is stored and the item
    // still reads "i:1".
    bool load;
    // What the profile holds before the definition, and the value then.
    EStored stored;
    // Kept as text for every kind, so that one field serves all three; a kInt row must hold a
    // number std::stoi can parse, or the test throws.
    const char* storedValue;
    const char* loadedValue;
};

// The prefix of a value text tells the item's type, so a wrong type fails like a wrong value. Item
// 49 is a double stored as an integer of hundredths: 550 reads back as 5.5000. Bytes are shown in
// hexadecimal, so "placement" becomes 70 6c 61 and so on. Each stored value differs from the row's
// default; otherwise a skipped load would go unnoticed.
const ItemCase kItemCases[] = {
    {52, true, "b:1", true, EStored::kInt, "0", "b:0"},
    {67, true, "b:1", true, EStored::kInt, "0", "b:0"},
    {49, true, "d:4.3000", true, EStored::kInt, "550", "d:5.5000"},
    {112, true, "i:0", true, EStored::kInt, "2", "i:2"},
    {116, true, "i:5", true, EStored::kInt, "9", "i:9"},
    {118, true, "i:30", true, EStored::kInt, "7", "i:7"},
    {146, false, "i:0", true, EStored::kInt, "12", "i:12"},
    {208, false, "2:406", true, EStored::kInt, "8", "2:8"},
    {265, false, "s:", true, EStored::kText, "/tmp/a.enf", "s:/tmp/a.enf"},
    {266, false, "<documents>", true, EStored::kText, "/tmp/scores", "s:/tmp/scores"},
    {267, false, "<documents>", true, EStored::kText, "/tmp/midi", "s:/tmp/midi"},
    {525, false, "i:1", false, EStored::kInt, "3", "i:1"},
    {515, false, "b:1", false, EStored::kInt, "0", "b:1"},
    {1442, true, "i:1", true, EStored::kInt, "0", "i:0"},
    {1443, true, "b:1", true, EStored::kInt, "0", "b:0"},
    {1537, false, "i:0", true, EStored::kInt, "4", "i:4"},
    {1554, true, "2:0", true, EStored::kInt, "255", "2:255"},
    {1872, true, "i:9", true, EStored::kInt, "3", "i:3"},
    {8240, true, "i:5", true, EStored::kInt, "1", "i:1"},
    {8256, true, "s:Times New Roman", false, EStored::kText, "Arial", "s:Times New Roman"},
    {8346, false, "a:", true, EStored::kBytes, "placement", "a:706c6163656d656e74"},
    {8372, true, "i:1", true, EStored::kInt, "3", "i:3"},
    {8321, true, "i:0", false, EStored::kInt, "1", "i:0"},
};

std::string Expected(const char* value)
{
    // The conversion to std::string makes this a comparison of characters; two const char pointers
    // would be compared by address. The folder depends on the machine and the user, so the table
    // can hold just a marker for it.
    if (std::string(value) == "<documents>")
        return "s:" + GetStandardFolder(kDocumentsFolder).ToStdString();
    return value;
}

TEST_F(ApplicationPropertiesTest, EveryItemHasItsSetTypeDefaultAndLoadFlag)
{
    for (const ItemCase& entry : kItemCases) {
        SCOPED_TRACE(entry.id);
        // The value stored for the previous row is still in the profile here, and this row's first
        // check needs an empty one.
        Clear();
        {
            // The first owner lives in its own block, so it is gone before the profile is written
            // and cannot take part in the second check.
            IPropertiesOwner owner;
            Define(owner);
            const CPropertyItem* item = Find(owner, entry.id, entry.option);
            // Fatal, unlike the checks after it, because the item is dereferenced below.
            ASSERT_NE(item, nullptr) << "defined in its set";
            EXPECT_EQ(Find(owner, entry.id, !entry.option), nullptr) << "and in no other";
            EXPECT_EQ(ValueText(*item), Expected(entry.defaultValue)) << "an empty profile gives the default";
        }
        // The entry name is the id in hexadecimal, so id 67 is looked up as "43".
        const CString name = PropertyProfileEntry(entry.id);
        if (entry.stored == EStored::kInt)
            ProfileApp().WriteProfileInt(kSettingsSection, name, std::stoi(entry.storedValue));
        else if (entry.stored == EStored::kText)
            ProfileApp().WriteProfileString(kSettingsSection, name, entry.storedValue);
        else
            ProfileApp().WriteProfileBinary(kSettingsSection, name, reinterpret_cast<const BYTE*>(entry.storedValue),
                                     static_cast<UINT>(std::strlen(entry.storedValue)));
        // A new owner is needed because the stored value is picked up while the items are being
        // defined.
        IPropertiesOwner owner;
        Define(owner);
        const CPropertyItem* item = Find(owner, entry.id, entry.option);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ValueText(*item), entry.loadedValue) << (entry.load ? "read from the profile" : "stored, not read");
    }
}

TEST_F(ApplicationPropertiesTest, AChangedOptionIsSavedUnderItsHexadecimalId)
{
    // The entry names are spelled out here instead of computed, which pins the format on disk: 67
    // is 4 * 16 + 3, hence "43", and 1537 is 6 * 256 + 1, hence "601".
    IPropertiesOwner owner;
    Define(owner);
    EXPECT_EQ(owner.GetOptionSet()->GetTitle(), CString("Program Preferences"));
    // -777 is the answer for a missing entry, and no setting here stores it. GetProfileInt returns
    // an unsigned value, so the comparison is with -777 wrapped to unsigned.
    EXPECT_EQ(ProfileApp().GetProfileInt(kSettingsSection, "43", -777), -777u) << "nothing is written by the definitions";
    // No save call follows: setting the value is itself what writes the profile.
    owner.SetOptionBool(67, false);
    EXPECT_EQ(ProfileApp().GetProfileInt(kSettingsSection, "43", -777), 0u);
    owner.SetInt(1537, 3);
    EXPECT_EQ(ProfileApp().GetProfileInt(kSettingsSection, "601", -777), 3u) << "the value set persists too";

    // The first owner is still alive, so the values can reach this one through the profile alone.
    IPropertiesOwner next;
    Define(next);
    EXPECT_FALSE(next.GetOptionBool(67)) << "the next run reads it";
    EXPECT_EQ(next.GetInt(1537), 3);
}

TEST_F(ApplicationPropertiesTest, StoredEmptyTextsTakeTheDefaultOnlyWhereTheSchemaSaysSo)
{
    // Stands in for the program's own source of default texts. Putting the id in the answer shows
    // which item asked; every source other than kPlugIn gets an empty text.
    const SettingDefaultText computed = [](ESettingDefault source, UINT id) {
        return source == ESettingDefault::kPlugIn ? CString("plug-in ") + CString(std::to_string(id).c_str()) : CString();
    };
    // Both items have an entry that is present but empty, which is a different case from 8374
    // below, which has no entry at all.
    ProfileApp().WriteProfileString(kSettingsSection, PropertyProfileEntry(1824), "");
    ProfileApp().WriteProfileString(kSettingsSection, PropertyProfileEntry(265), "");
    IPropertiesOwner owner;
    owner.BeginValueDefinitions(true);
    // The steps are run directly, not through Define, so that the test can pass its own default
    // text function.
    DefineSettingSteps(owner, ApplicationValueSteps(), computed);
    EXPECT_EQ(owner.GetString(1824), CString("plug-in 1824"));
    EXPECT_EQ(owner.GetString(8374), CString("plug-in 8374")) << "missing: the default";
    EXPECT_EQ(owner.GetString(265), CString()) << "the last score file stays empty";

    ProfileApp().WriteProfileString(kSettingsSection, PropertyProfileEntry(1824), "Chosen");
    // Defining the set again on the same owner reads the profile again. The computed default is
    // still on offer, but a text that is not empty wins over it.
    owner.BeginValueDefinitions(true);
    DefineSettingSteps(owner, ApplicationValueSteps(), computed);
    EXPECT_EQ(owner.GetString(1824), CString("Chosen"));
}

// A page of the option set: its title, groups, the items with a control on
// it and their control descriptions.
struct PageCase {
    // The id carried by the page, not the key under which the set files it; the test has to
    // translate between the two.
    UINT pageId;
    int groups;
    // Counts an item once per page, however many controls it has there, whereas descriptions
    // counts each control. Page 50028 has 3 items with 5 controls between them.
    int items;
    int descriptions;
};

// The order of the rows matters: it is compared with the order of the set's pages, so a new page
// belongs at its own position.
const PageCase kPageCases[] = {
    {50002, 4, 13, 13},  // User Interface
    {50028, 2, 3, 5},    // Page Type & Printing
    {50000, 2, 2, 5},    // Units & zoom
    {50001, 2, 20, 58},  // Color settings
    {50005, 2, 26, 67},  // Midi
    {50020, 1, 3, 8},    // Autosave
    {50004, 4, 8, 10},   // Notifications (539 has no control)
    {50037, 1, 1, 1},    // Scanning
    {64778, 0, 4, 4},    // MP3 Export
    {54008, 0, 20, 20},  // Dynamics
    {54005, 1, 36, 48},  // Text symbols
    {53002, 7, 11, 17},  // Systems
    {53001, 3, 5, 8},    // Score symbols
    {54019, 1, 4, 8},    // Page numbers
    {53017, 3, 6, 9},    // Playback
};

struct PageCount {
    UINT pageId = 0;
    int groups = 0;
    // Used as a set: the value is true for each id entered, and the size gives the number of
    // different items.
    std::map<UINT, bool> items;
    int descriptions = 0;
};

TEST_F(ApplicationPropertiesTest, EveryPageHasItsGroupsItemsAndControls)
{
    IPropertiesOwner owner;
    Define(owner);
    const CPropertySet& set = *owner.GetOptionSet();
    // Keyed by the page's key in the set, because that is what a control description refers to in
    // m_pageIndex. The page id is carried along for matching the table afterwards.
    std::map<UINT, PageCount> byKey;
    std::vector<UINT> order;
    for (const auto& [key, page] : set.GetPages()) {
        byKey[key].pageId = page->m_pageId;
        byKey[key].groups = static_cast<int>(page->m_groups.size());
        order.push_back(page->m_pageId);
    }
    for (const auto& [id, item] : set.GetItems()) {
        for (const CPropertyControlDesc& desc : item->m_controlDescs) {
            // The check has to come before the indexing below, since operator[] would create an
            // entry for a page the set does not have.
            if (byKey.count(desc.m_pageIndex) == 0)
                continue;
            byKey[desc.m_pageIndex].items[id] = true;
            ++byKey[desc.m_pageIndex].descriptions;
        }
    }
    std::vector<UINT> expectedOrder;
    for (const PageCase& entry : kPageCases)
        expectedOrder.push_back(entry.pageId);
    // Comparing the whole list also catches a page that is missing from the table or from the set,
    // which the loop over the table alone could not.
    EXPECT_EQ(order, expectedOrder) << "the pages in their order, the document's last";
    for (const PageCase& entry : kPageCases) {
        SCOPED_TRACE(entry.pageId);
        const PageCount* count = nullptr;
        // A linear search, because the map is keyed by page key and the table knows the page id.
        for (const auto& [key, counted] : byKey) {
            if (counted.pageId == entry.pageId)
                count = &counted;
        }
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->groups, entry.groups);
        EXPECT_EQ(static_cast<int>(count->items.size()), entry.items);
        EXPECT_EQ(count->descriptions, entry.descriptions);
    }
}

// Turns the captions into standard strings, so they compare directly with a braced list and print
// readably when they differ.
std::vector<std::string> Texts(const CPropertyControlDesc& desc)
{
    std::vector<std::string> texts;
    for (const CString& text : desc.m_texts)
        texts.push_back(text.ToStdString());
    return texts;
}

// An unknown id or an index past the end yields a static empty description, so a wrong lookup
// fails its expectation instead of reading out of range. Otherwise the reference points into the
// owner's item and is good while that item stands.
const CPropertyControlDesc& Desc(const IPropertiesOwner& owner, UINT id, std::size_t index)
{
    static const CPropertyControlDesc none;
    const CPropertyItem* item = owner.GetOptionSet()->FindItem(id);
    return item != nullptr && index < item->m_controlDescs.size() ? item->m_controlDescs[index] : none;
}

TEST_F(ApplicationPropertiesTest, ControlsCarryTheirKindsCaptionsRangesAndChoices)
{
    IPropertiesOwner owner;
    Define(owner);

    const CPropertyControlDesc& pageNumbers = Desc(owner, 8245, 1);
    EXPECT_EQ(pageNumbers.m_kind, kPropertyControlComboBox);
    EXPECT_EQ(Texts(pageNumbers), (std::vector<std::string>{"Left", "Right", "Middle", "Inside", "Outside"}));
    EXPECT_EQ(Texts(Desc(owner, 8245, 0)), std::vector<std::string>{"Horizontal position:"});

    for (UINT id = 1872; id <= 1881; ++id) {
        SCOPED_TRACE(id);
        const CPropertyItem* item = owner.GetOptionSet()->FindItem(id);
        ASSERT_NE(item, nullptr);
        // The combo box is taken from the end because labels come before it; item 1872 has nine of
        // them.
        const CPropertyControlDesc& combo = item->m_controlDescs.back();
        EXPECT_EQ(combo.m_kind, kPropertyControlComboBox);
        ASSERT_EQ(combo.m_texts.size(), 69u) << "the built-in templates";
        EXPECT_EQ(combo.m_texts.front(), CString("PianoR"));
        EXPECT_EQ(combo.m_texts[9], CString("Nylon Guitar"));
        EXPECT_EQ(combo.m_texts.back(), CString("Drum"));
    }
    EXPECT_EQ(owner.GetOptionSet()->FindItem(1872)->m_controlDescs.size(), 10u) << "nine labels and the combo box";

    const CPropertyItem* colour = owner.GetOptionSet()->FindItem(1554);
    // Fatal, because the three descriptions are indexed directly below.
    ASSERT_EQ(colour->m_controlDescs.size(), 3u);
    EXPECT_EQ(Texts(colour->m_controlDescs[0]), std::vector<std::string>{"1st voice"});
    EXPECT_EQ(colour->m_controlDescs[1].m_kind, kPropertyControlButton);
    EXPECT_EQ(colour->m_controlDescs[1].m_controlId, 1554u);
    EXPECT_EQ(Texts(colour->m_controlDescs[1]), std::vector<std::string>{"Change"});
    EXPECT_EQ(colour->m_controlDescs[2].m_kind, kPropertyControlStatic);
    // The second control of an item gets an id derived from the item's own, which keeps it apart
    // from the button that uses the plain id 1554.
    EXPECT_EQ(colour->m_controlDescs[2].m_controlId, 1554u + kSecondaryControlOffset) << "the swatch";
    EXPECT_EQ(colour->m_mainControlKind, kPropertyControlButton);
    // Sixteen consecutive ids carry the channels: 1299 - 1284 + 1 = 16. The number is padded to
    // two places, hence the two spaces before 1.
    EXPECT_EQ(Texts(Desc(owner, 1284, 0)), std::vector<std::string>{"Channel  1"});
    EXPECT_EQ(Texts(Desc(owner, 1299, 0)), std::vector<std::string>{"Channel 16"});

    const CPropertyItem* rule = owner.GetOptionSet()->FindItem(112);
    ASSERT_EQ(rule->m_controlDescs.size(), 4u);
    // Each radio button's index equals its position, so "Never", the fourth button, has index 3.
    for (int value = 0; value < 4; ++value) {
        EXPECT_EQ(rule->m_controlDescs[static_cast<std::size_t>(value)].m_kind, kPropertyControlRadioButton);
        EXPECT_EQ(rule->m_controlDescs[static_cast<std::size_t>(value)].m_radioIndex, value);
    }
    EXPECT_EQ(Texts(rule->m_controlDescs[3]), std::vector<std::string>{"Never"});

    const CPropertyControlDesc& minutes = Desc(owner, 116, 0);
    EXPECT_EQ(minutes.m_kind, kPropertyControlEdit);
    EXPECT_EQ(minutes.m_subkind, kEditSubkindSpinBuddy);
    EXPECT_EQ(minutes.m_minimum, 1);
    EXPECT_EQ(minutes.m_maximum, 100);
    EXPECT_EQ(Texts(Desc(owner, 116, 1)), std::vector<std::string>{"mins"});

    const CPropertyControlDesc& calibration = Desc(owner, 49, 0);
    EXPECT_EQ(calibration.m_controlId, 49u + kSecondaryControlOffset);
    EXPECT_EQ(calibration.m_value1, 1);
    EXPECT_EQ(Desc(owner, 49, 2).m_subkind, 0) << "no spin buddy";
    EXPECT_EQ(Desc(owner, 49, 2).m_maximum, 100);

    const CPropertyControlDesc& volume = Desc(owner, 8371, 0);
    EXPECT_EQ(volume.m_kind, kPropertyControlDoubleSpin);
    EXPECT_EQ(volume.m_doubleMaximum, 10.0);
    EXPECT_EQ(Desc(owner, 1031, 0).m_kind, kPropertyControlSpin);
    EXPECT_EQ(Desc(owner, 1024, 0).m_maximum, 200);

    const CPropertyControlDesc& start = Desc(owner, 8324, 1);
    EXPECT_EQ(start.m_kind, kPropertyControlSlider);
    EXPECT_EQ(start.m_minimum, 1);
    EXPECT_EQ(start.m_maximum, 50);
    // The caption is a printf-style format: with the value 50 it would give "50%".
    EXPECT_EQ(Texts(start), std::vector<std::string>{"%d%%"});

    EXPECT_EQ(ValueText(*owner.GetOptionSet()->FindItem(217)), "c:32868");
    EXPECT_EQ(Texts(Desc(owner, 217, 0)), std::vector<std::string>{"Select Scanner Driver"});
    EXPECT_EQ(Texts(Desc(owner, 8368, 0)), (std::vector<std::string>{"Mono", "Stereo", "Joint Stereo"}));
    // The item is defined but has no control, so the page counts above leave it out.
    EXPECT_TRUE(owner.GetOptionSet()->FindItem(539)->m_controlDescs.empty());
    EXPECT_EQ(Texts(Desc(owner, 69, 0)), std::vector<std::string>{"Let other notation programs find Orvella"});
    // The installed fonts differ between machines, so the test asks just for a list that is not
    // empty.
    EXPECT_FALSE(Desc(owner, 8256, 1).m_texts.empty()) << "the font families";
}

TEST_F(ApplicationPropertiesTest, TheDynamicsDefaultsAreTheBuiltInVelocities)
{
    IPropertiesOwner owner;
    Define(owner);
    // Kinds 0 to 15 map to the ids 1031 to 1046, so the order of the kinds and the order of the
    // ids have to stay in step.
    for (int kind = 0; kind < 16; ++kind)
        EXPECT_EQ(owner.GetOptionInt(1031 + static_cast<UINT>(kind)), GetDefaultDynamicVelocity(kind)) << kind;
    // The loop compares two sources with each other and would pass if both changed together; these
    // literals fix real values.
    EXPECT_EQ(GetDefaultDynamicVelocity(3), 40);
    EXPECT_EQ(GetDefaultDynamicVelocity(15), 75);
    // Kinds past the last defined one, 15, share the fallback 85, whether they are just past it or
    // far away.
    EXPECT_EQ(GetDefaultDynamicVelocity(16), 85);
    EXPECT_EQ(GetDefaultDynamicVelocity(200), 85);
}

TEST_F(ApplicationPropertiesTest, TheDrawingReadsTheDefinedColoursAndFonts)
{
    IPropertiesOwner owner;
    Define(owner);
    // Holds on to the owner by pointer: the colour changed after this line is seen through the
    // same settings object.
    const CDrawSettings settings(&owner);
    EXPECT_EQ(settings.Dword(1553, 0x123456), 0xCCFFFFu) << "the setting's default, not the fallback";
    owner.SetOptionDword(1554, 0x00FF00);
    EXPECT_EQ(settings.Dword(1554, 0x123456), 0x00FF00u);
    EXPECT_EQ(settings.String(8293, "Fallback"), CString("Arial"));
    EXPECT_TRUE(settings.Bool(8257, false));
}

// The application's owner in the process-wide slot for the scope.
class AppOwnerScope {
public:
    // The old pointer is saved in the initializer list, before the body overwrites the slot. The
    // owner must outlive the scope; declaring it first ensures that, as locals are destroyed in
    // reverse order.
    explicit AppOwnerScope(IPropertiesOwner& owner) : m_previous(GetAppPropertiesOwner())
    {
        GetAppPropertiesOwner() = &owner;
    }
    ~AppOwnerScope() { GetAppPropertiesOwner() = m_previous; }
    // A copy would restore the slot a second time, possibly after another scope had filled it.
    AppOwnerScope(const AppOwnerScope&) = delete;
    AppOwnerScope& operator=(const AppOwnerScope&) = delete;

private:
    IPropertiesOwner* m_previous;
};

TEST_F(ApplicationPropertiesTest, TheScoreModelReadsTheOptionsOfTheDialog)
{
    IPropertiesOwner owner;
    Define(owner);
    const AppOwnerScope scope(owner);
    EXPECT_EQ(CScore().GetViewMode(), 1) << "the default view mode of new scores";
    EXPECT_EQ(CDynaSymbolChunk::GetDefaultVelocity(3), 40);

    // The options are changed while the owner is installed, and the objects checked below are made
    // afterwards, so they see the new values.
    owner.SetOptionInt(8372, 3);
    // 1034 is 1031 + 3, the velocity of kind 3, the one asked for below.
    owner.SetOptionInt(1034, 55);
    owner.SetOptionInt(50, 1);
    owner.SetOptionInt(51, 1);
    EXPECT_EQ(CScore().GetViewMode(), 3);
    EXPECT_EQ(CDynaSymbolChunk::GetDefaultVelocity(3), 55) << "ppp";
    const CPageTemplateList templates;
    EXPECT_EQ(templates.GetPaperKind(), 1);
    EXPECT_EQ(templates.GetOrientation(), 1);
}

} // namespace
} // namespace ov
