// The plug-in list model: the entry in use first and alone, the others in
// byte order, unique names, removal, and the text of its setting.

#include "MIDI/NativeSounds/NativePluginsModel.h"

#include "MIDI/NativeSounds/NativePluginsTestSupport.h"

#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using Plugin = CNativePluginsModel::Plugin;
using test::TextPluginsModel;

TEST(NativePluginsModelTest, AddKeepsTheEntryInUseFirstAndTheOthersInByteOrder)
{
    // Flag value 3 marks the entry in use and 2 the others. Each row adds one plug-in to the list
    // built from `before`. For example "Piano:3;Organ:2" plus Strings with 3 drops Piano and keeps
    // Organ, because only one entry can be in use.
    const struct {
        const char* before;
        const char* name;
        unsigned flags;
        bool added;
        const char* after;
    } cases[] = {
        { "", "Piano", 3, true, "Piano:3" },
        // An instrument chosen while another is in use replaces it.
        { "Piano:3;Organ:2", "Strings", 3, true, "Strings:3;Organ:2" },
        // Already there, in use or not: not added again.
        { "Piano:3;Organ:2", "Organ", 3, false, "Piano:3;Organ:2" },
        { "Piano:3", "Piano", 2, false, "Piano:3" },
        // Upper case sorts before lower case; the entry in use stays first.
        { "Piano:3;Zither:2", "bass", 2, true, "Piano:3;Zither:2;bass:2" },
        { "Piano:3;Zither:2", "Bass", 2, true, "Piano:3;Bass:2;Zither:2" },
        { "Zither:2", "Bass", 2, true, "Bass:2;Zither:2" },
        // Bytes above 127 compare unsigned: after every ASCII name.
        { "abc:2", "\xc3\xa9t\xc3\xa9", 2, true, "abc:2;\xc3\xa9t\xc3\xa9:2" },
    };
    for (const auto& test : cases) {
        TextPluginsModel model(test::kLibrarySetting);
        // Deserialize adds its pieces through AddPlugin too, so the starting list obeys the same
        // ordering as the entry added next.
        model.Deserialize(test.before);
        EXPECT_EQ(model.AddPlugin(std::make_unique<Plugin>(CString(test.name), test.flags)), test.added) << test.name;
        EXPECT_EQ(model.Rows(), test.after) << test.before << " + " << test.name;
    }
}

TEST(NativePluginsModelTest, ShowsNamesAndToolTipsAndNothingElse)
{
    TextPluginsModel model(test::kLibrarySetting);
    model.Deserialize("Piano:3;Organ:2");
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("Organ"));
    EXPECT_EQ(model.data(model.index(1), Qt::ToolTipRole).toString(), QStringLiteral("tip Organ"));
    // Roles other than display and tooltip answer with an invalid QVariant, and so does an invalid
    // index.
    EXPECT_FALSE(model.data(model.index(1), Qt::UserRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.IndexOf("Organ"), 1);
    // The lookup is case-sensitive: "organ" does not find "Organ", and -1 stands for no match.
    EXPECT_EQ(model.IndexOf("organ"), -1);
    EXPECT_FALSE(model.ModelIndexOf("Harp").isValid());
    EXPECT_EQ(model.ModelIndexOf("Piano").row(), 0);
}

TEST(NativePluginsModelTest, RemovalNotifiesTheViewsAndSkipsInvalidIndexes)
{
    TextPluginsModel model(test::kLibrarySetting);
    model.Deserialize("Piano:3;Harp:2;Organ:2");
    std::vector<int> removed;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int) {
        removed.push_back(first);
    });
    // An invalid index and an unknown name must leave the list alone and emit no signal, or
    // attached views would drop a row that still exists.
    model.RemoveAt(QModelIndex());
    model.RemoveByName("Lute");
    EXPECT_TRUE(removed.empty());
    model.RemoveAt(model.index(1));
    EXPECT_EQ(model.Rows(), "Piano:3;Organ:2");
    EXPECT_EQ(removed, std::vector<int>{ 1 });
    // A position past the end is cut to the end: with two rows left, 99 puts Lute at row 2.
    model.InsertAt(std::make_unique<Plugin>(CString("Lute"), 2), 99);
    EXPECT_EQ(model.Rows(), "Piano:3;Organ:2;Lute:2");
    int resets = 0;
    // Connected only now, because Deserialize also calls Clear and its reset would be counted.
    // Clear tells views with one model reset instead of a removal for each row.
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(resets, 1);
}

TEST(NativePluginsModelTest, LoadsAndSavesItsSetting)
{
    IPropertiesOwner settings;
    settings.BeginValueDefinitions(false);
    // The stored text has the entry in use last, so the rows read after Load prove that loading
    // sorts instead of keeping the text's order.
    settings.DefineString(test::kLibrarySetting, false, "Organ:2;Piano:3", false);
    IPropertiesOwner* previous = GetAppPropertiesOwner();
    // The accessor returns a reference, so the assignment swaps the owner for the whole program.
    GetAppPropertiesOwner() = &settings;
    TextPluginsModel model(test::kLibrarySetting);
    model.Load();
    EXPECT_EQ(model.Rows(), "Piano:3;Organ:2");
    model.RemoveByName("Organ");
    model.Save();
    EXPECT_STREQ(settings.GetString(test::kLibrarySetting), "Piano:3");
    // `settings` dies with this scope, so the earlier owner must be put back. The checks above are
    // EXPECTs, which do not leave the test when they fail, so this line is still reached.
    GetAppPropertiesOwner() = previous;
}

} // namespace
} // namespace ov
