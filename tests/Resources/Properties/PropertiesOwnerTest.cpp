// IPropertiesOwner: getters and setters by id, what a missing or mistyped
// id gives, saving on change, resets and reloads from the profile, and the
// application slot.

#include "Resources/Properties/PropertiesOwner.h"

#include "Resources/Properties/PropertyItemText.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Ids of the test schema.
constexpr UINT kBool = 0x2100;
// In the profile an item is stored under its id in hex digits without a prefix, so this one is
// entry "2101" in the tests below.
constexpr UINT kInt = 0x2101;
constexpr UINT kDword = 0x2102;
constexpr UINT kDouble = 0x2103;
constexpr UINT kString = 0x2104;
constexpr UINT kPath = 0x2105;
constexpr UINT kBinary = 0x2106;
constexpr UINT kCommand = 0x2107;
// Not defined by TestOwner, so it stands for an id that is in neither set.
constexpr UINT kMissing = 0x21FF;

// One item of every definable type in each set, with the given persist
// flag: defaults true, 7, 0x123, 1.5, "text", a file path, {9}.
class TestOwner : public IPropertiesOwner {
public:
    // Definitions go into the set begun last, so each Begin call must come right before its
    // Define. Both sets end up with the same ids, and the tests can tell them apart only by the
    // getter they use.
    explicit TestOwner(bool persist, bool load = false)
    {
        BeginOptionDefinitions(persist);
        SetOptionsTitle("Options");
        Define(load);
        BeginValueDefinitions(persist);
        Define(load);
    }

private:
    void Define(bool load)
    {
        DefineBool(kBool, load, true);
        DefineInt(kInt, load, 7);
        DefineDword(kDword, load, 0x123);
        DefineDouble(kDouble, load, 1.5);
        // The final false accepts an empty stored string as a value. With true, an empty entry
        // would give way to the default.
        DefineString(kString, load, "text", false);
        // File-path items have no definer; the set holds one made here.
        auto* set = GetBuilder().GetSet();
        // Added directly to the set, this item gets no value from the profile, whatever load says,
        // and its m_default is not set here.
        auto path = std::make_unique<CPropertyItem_filepath>();
        path->m_id = kPath;
        path->m_current = "/tmp/score.enf";
        set->AddItem(std::move(path));
        DefineBinary(kBinary, load, {9});
        DefineCommand(kCommand, 32800);
    }
};

class PropertiesOwnerTest : public SettingsProfileTest {};

// The value and option getters are asked for the same ids, since each family reads its own set.
TEST_F(PropertiesOwnerTest, GettersGiveTheCurrentValues)
{
    TestOwner owner(false);
    EXPECT_TRUE(owner.GetBool(kBool));
    EXPECT_EQ(owner.GetInt(kInt), 7);
    EXPECT_EQ(owner.GetDword(kDword), 0x123u);
    EXPECT_STREQ(owner.GetString(kString), "text");
    EXPECT_EQ(BytesText(owner.GetBinary(kBinary)), "09");
    EXPECT_TRUE(owner.GetOptionBool(kBool));
    EXPECT_EQ(owner.GetOptionInt(kInt), 7);
    EXPECT_EQ(owner.GetOptionDword(kDword), 0x123u);
    EXPECT_DOUBLE_EQ(owner.GetOptionDouble(kDouble), 1.5);
    EXPECT_STREQ(owner.GetOptionString(kString), "text");
}

// A getter asked for an id that is missing or names an item of another type.
struct FallbackCase {
    // The two expected texts differ because a getter distinguishes a set without a fitting item
    // from no set at all: GetInt gives -1 in the first case and 0 in the second.
    const char* name;
    std::string (*get)(const IPropertiesOwner& owner, UINT id);
    UINT mistypedId;
    std::string withSet;
    std::string withoutSet;
};

std::string Text(bool value)
{
    return value ? "true" : "false";
}

// Two fixed decimals give the table one spelling to compare with: -1.0 becomes "-1.00".
std::string Text(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

class PropertiesOwnerFallbacks : public SettingsProfileTest, public testing::WithParamInterface<FallbackCase> {};

// Runs one getter through its failing lookups. The three asked of TestOwner find a set but no item
// of the right type, while the plain owner has begun no definitions and so has no set.
TEST_P(PropertiesOwnerFallbacks, GiveTheirTypesFallback)
{
    const FallbackCase& c = GetParam();
    TestOwner owner(false);
    EXPECT_EQ(c.get(owner, kMissing), c.withSet) << "missing id";
    EXPECT_EQ(c.get(owner, c.mistypedId), c.withSet) << "mistyped id";
    EXPECT_EQ(c.get(owner, kCommand), c.withSet) << "command id";
    IPropertiesOwner empty;
    EXPECT_EQ(c.get(empty, kBool), c.withoutSet) << "no such set";
}

// The mistyped ids include near relatives on purpose: a dword is not read as an int, and a file
// path is not read as a string. Results are turned into text so that one table can hold getters of
// different types.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertiesOwnerFallbacks,
    testing::Values(
        FallbackCase{"GetBool", [](const IPropertiesOwner& o, UINT id) { return Text(o.GetBool(id)); }, kInt,
                     "false", "false"},
        FallbackCase{"GetInt", [](const IPropertiesOwner& o, UINT id) { return std::to_string(o.GetInt(id)); },
                     kBool, "-1", "0"},
        FallbackCase{"GetIntOfDword",
                     [](const IPropertiesOwner& o, UINT id) { return std::to_string(o.GetInt(id)); }, kDword, "-1",
                     "0"},
        FallbackCase{"GetDword", [](const IPropertiesOwner& o, UINT id) { return std::to_string(o.GetDword(id)); },
                     kInt, "0", "0"},
        FallbackCase{"GetString", [](const IPropertiesOwner& o, UINT id) { return o.GetString(id).ToStdString(); },
                     kPath, "error", ""},
        FallbackCase{"GetBinary", [](const IPropertiesOwner& o, UINT id) { return BytesText(o.GetBinary(id)); },
                     kString, "", ""},
        FallbackCase{"GetOptionBool",
                     [](const IPropertiesOwner& o, UINT id) { return Text(o.GetOptionBool(id)); }, kInt, "false",
                     "false"},
        FallbackCase{"GetOptionInt",
                     [](const IPropertiesOwner& o, UINT id) { return std::to_string(o.GetOptionInt(id)); }, kBool,
                     "-1", "0"},
        FallbackCase{"GetOptionDword",
                     [](const IPropertiesOwner& o, UINT id) { return std::to_string(o.GetOptionDword(id)); },
                     kInt, "0", "0"},
        FallbackCase{"GetOptionDouble",
                     [](const IPropertiesOwner& o, UINT id) { return Text(o.GetOptionDouble(id)); }, kInt, "-1.00",
                     "0.00"},
        FallbackCase{"GetOptionString",
                     [](const IPropertiesOwner& o, UINT id) { return o.GetOptionString(id).ToStdString(); }, kPath,
                     "error", ""}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

// The sets receive different values under the same id, -3 and 44 for kInt, so a setter that wrote
// to the wrong set would be noticed.
TEST_F(PropertiesOwnerTest, SettersChangeOnlyTheCurrentValueOfTheirType)
{
    TestOwner owner(false);
    owner.SetBool(kBool, false);
    owner.SetInt(kInt, -3);
    owner.SetDword(kDword, 0xFFFFFFFF);
    owner.SetString(kString, "neu");
    owner.SetBinary(kBinary, {});
    owner.SetOptionBool(kBool, false);
    owner.SetOptionInt(kInt, 44);
    owner.SetOptionDword(kDword, 5);
    EXPECT_FALSE(owner.GetBool(kBool));
    EXPECT_EQ(owner.GetInt(kInt), -3);
    EXPECT_EQ(owner.GetDword(kDword), 0xFFFFFFFFu);
    EXPECT_STREQ(owner.GetString(kString), "neu");
    EXPECT_TRUE(owner.GetBinary(kBinary).empty());
    EXPECT_FALSE(owner.GetOptionBool(kBool));
    EXPECT_EQ(owner.GetOptionInt(kInt), 44);
    EXPECT_EQ(owner.GetOptionDword(kDword), 5u);

    // The cast relies on kInt having been defined with DefineInt. The value is -3 by now, and
    // m_default must still be 7.
    const auto& item = static_cast<const CPropertyItem_int&>(*owner.GetValueSet()->FindItem(kInt));
    EXPECT_EQ(item.m_default, 7) << "the default stays";

    // Mistyped setters change nothing.
    owner.SetInt(kDword, 1);
    // These calls use values that differ from the current ones, so a conversion between int, dword
    // and bool could not pass unseen.
    owner.SetDword(kInt, 1);
    owner.SetString(kPath, "x");
    owner.SetBool(kInt, true);
    EXPECT_EQ(owner.GetDword(kDword), 0xFFFFFFFFu);
    EXPECT_EQ(owner.GetInt(kInt), -3);
    EXPECT_EQ(ValueText(*owner.GetValueSet()->FindItem(kPath)), "p:/tmp/score.enf");
}

// Setting kInt to 7, its default, still has to create an entry. Defining the sets writes none, as
// MistypedSettersSaveNothing shows for kDword, so the entry comes from the setter.
TEST_F(PropertiesOwnerTest, PersistingSetsSaveOnEverySetterCallEvenWithoutChange)
{
    TestOwner owner(true);
    owner.SetInt(kInt, 7); // unchanged
    EXPECT_EQ(StoredInt("2101"), 7);
    // Entries are named by id alone, so an option setter writes to the same entry that a value
    // setter with this id would use.
    owner.SetOptionDword(kDword, 0x123);
    EXPECT_EQ(StoredInt("2102"), 0x123);
    owner.SetString(kString, "gespeichert");
    EXPECT_EQ(StoredString("2104"), "gespeichert");
    owner.SetBinary(kBinary, {4, 5});
    EXPECT_EQ(BytesText(StoredBytes("2106")), "0405");
    owner.SetBool(kBool, false);
    EXPECT_EQ(StoredInt("2100"), 0);
}

// A set begun with persist false ignores even a direct SaveToProfile call, so a document's changes
// do not reach the stored settings.
TEST_F(PropertiesOwnerTest, DocumentSetsSaveNothing)
{
    TestOwner owner(false);
    owner.SetInt(kInt, 8);
    owner.SetOptionInt(kInt, 8);
    owner.GetOptionSet()->SaveToProfile();
    EXPECT_FALSE(HasEntry("2101"));
}

// The entry checked is that of kDword, the id passed in. A setter that saved before checking the
// type would have created it.
TEST_F(PropertiesOwnerTest, MistypedSettersSaveNothing)
{
    TestOwner owner(true);
    owner.SetInt(kDword, 1);
    EXPECT_FALSE(HasEntry("2102"));
}

TEST_F(PropertiesOwnerTest, SaveToProfileOfAPersistingSetSavesEveryItem)
{
    TestOwner owner(true);
    owner.GetOptionSet()->SaveToProfile();
    EXPECT_EQ(StoredInt("2100"), 1);
    EXPECT_EQ(StoredInt("2101"), 7);
    // Doubles are stored as whole hundredths, so 1.5 becomes 150.
    EXPECT_EQ(StoredInt("2103"), 150);
    EXPECT_EQ(StoredString("2105"), "/tmp/score.enf");
    EXPECT_FALSE(HasEntry("2107")) << "commands have no entry";
}

// One call resets both sets. They are given different values first, 1 and 2, and both must return
// to 7.
TEST_F(PropertiesOwnerTest, ResetToDefaultsMakesEveryCurrentValueItsDefault)
{
    TestOwner owner(false);
    owner.SetInt(kInt, 1);
    owner.SetOptionInt(kInt, 2);
    owner.SetString(kString, "x");
    owner.ResetToDefaults();
    EXPECT_EQ(owner.GetInt(kInt), 7);
    EXPECT_EQ(owner.GetOptionInt(kInt), 7);
    EXPECT_STREQ(owner.GetString(kString), "text");
}

// The owner is built with load false, so it starts at 7 although entry "2101" already holds 99.
// Only the reload brings the stored value in, and into both sets, because they share the entry.
TEST_F(PropertiesOwnerTest, ReloadFromProfileTakesStoredValuesElseDefaults)
{
    App().WriteProfileInt("Settings", "2101", 99);
    App().WriteProfileString("Settings", "2104", "gespeichert");
    TestOwner owner(false);
    // Moves the value off its default first. Otherwise the check for 0x123 would also pass if
    // reloading skipped items without an entry.
    owner.SetOptionDword(kDword, 1);
    owner.ReloadFromProfile();
    EXPECT_EQ(owner.GetInt(kInt), 99);
    EXPECT_EQ(owner.GetOptionInt(kInt), 99);
    EXPECT_STREQ(owner.GetString(kString), "gespeichert");
    EXPECT_EQ(owner.GetOptionDword(kDword), 0x123u) << "no entry: the default";
}

// The persisting owner saves 12 as it is set, and the second owner picks it up without being
// connected to the first. The dword was not set, so it has no entry and falls back to its default.
TEST_F(PropertiesOwnerTest, ANewDocumentStartsFromTheApplicationsStoredValue)
{
    TestOwner application(true, true);
    application.SetOptionInt(kInt, 12);

    TestOwner document(false);
    document.ResetToDefaults();
    document.ReloadFromProfile();
    EXPECT_EQ(document.GetOptionInt(kInt), 12);
    EXPECT_EQ(document.GetOptionDword(kDword), 0x123u);
}

// The new value set is empty but present, so GetInt gives -1, the answer for a missing item, and
// not 0, the answer for a missing set.
TEST_F(PropertiesOwnerTest, BeginningDefinitionsAgainReplacesTheSet)
{
    TestOwner owner(false);
    owner.BeginValueDefinitions(true);
    EXPECT_TRUE(owner.GetValueSet()->GetItems().empty());
    EXPECT_TRUE(owner.GetValueSet()->GetPersistOnChange());
    EXPECT_EQ(owner.GetInt(kInt), -1);
    EXPECT_EQ(owner.GetOptionInt(kInt), 7) << "the option set stays";
    EXPECT_STREQ(owner.GetOptionSet()->GetTitle(), "Options");
}

// The accessor returns a reference to the pointer itself, so assigning through slot changes what
// later calls return.
TEST_F(PropertiesOwnerTest, TheApplicationSlotHoldsWhatIsStoredInIt)
{
    IPropertiesOwner*& slot = GetAppPropertiesOwner();
    EXPECT_EQ(slot, nullptr);
    TestOwner application(true);
    slot = &application;
    EXPECT_EQ(GetAppPropertiesOwner()->GetOptionInt(kInt), 7);
    // The slot outlives this test while application does not. Left set, it would point to a
    // destroyed object and break the null check if the test ran again.
    slot = nullptr;
}

} // namespace
} // namespace ov
