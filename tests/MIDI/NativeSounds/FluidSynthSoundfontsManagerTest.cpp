// SoundFont lists: parsing, adding built-in and other files, paths in the
// resources folder, the built-in names, and the lists the application
// defines for the four devices and the SoundFont library.

#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"

#include "MIDI/NativeSounds/FluidSynthDefaults.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using Entries = std::vector<std::string>;

// Gives each test a fresh value set holding only the SoundFont lists, reached through the global
// settings pointer that Load and Save go by. Tests that only parse or add entries work on the list
// object and need nothing stored.
class FluidSynthSoundfontsManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        DefineFluidSynthSoundfonts(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Restores the pointer while m_settings is still alive, since the members are destroyed only
    // after this.
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(FluidSynthSoundfontsManagerTest, ParsesAndFormatsLists)
{
    // A semicolon at the end adds no entry, but an empty piece in the middle is kept and counts as
    // an index: "a.sf2;;b.sf2" has three entries, with b.sf2 at index 2. Unlike the settings text,
    // "error" is an ordinary entry here.
    const struct {
        const char* text;
        Entries entries;
    } cases[] = {
        { "", {} },
        { "error", { "error" } },
        { "FluidR3_GM.sf2;/home/me/Piano.sf2", { "FluidR3_GM.sf2", "/home/me/Piano.sf2" } },
        { "a.sf2;", { "a.sf2" } },
        { "a.sf2;;b.sf2", { "a.sf2", "", "b.sf2" } },
    };
    for (const auto& test : cases) {
        CFluidSynthSoundfontsManager list(kSoundfontLibraryId);
        list.Parse(test.text);
        EXPECT_EQ(list.GetEntries(), test.entries) << test.text;
        EXPECT_EQ(list.GetCount(), static_cast<int>(test.entries.size())) << test.text;
        // Entries are compared after the second reading, not the texts, as the written form may
        // differ from the input, for instance in a closing semicolon.
        list.Parse(list.Format());
        EXPECT_EQ(list.GetEntries(), test.entries) << test.text << " written and read again";
    }
}

TEST_F(FluidSynthSoundfontsManagerTest, AddsBuiltInNamesBareAndOtherPathsWhole)
{
    // Add looks at what follows the last slash: an exact built-in name is stored bare, anything
    // else with its whole path. A backslash does not separate folders, so the C: path stays whole,
    // and a different case makes another file. A name with a semicolon is refused, because the
    // list would read it back as two entries, "/home/me/a" and "b.sf2".
    const struct {
        const char* name;
        bool added;
        const char* entry;
        bool builtIn;
    } cases[] = {
        { "/opt/fonts/FluidR3_GM.sf2", true, "FluidR3_GM.sf2", true },
        { "TimGM6mb.sf2", true, "TimGM6mb.sf2", true },
        { "/home/me/Piano.sf2", true, "/home/me/Piano.sf2", false },
        { "C:\\Fonts\\TimGM6mb.sf2", true, "C:\\Fonts\\TimGM6mb.sf2", false },
        { "/opt/fluidr3_gm.sf2", true, "/opt/fluidr3_gm.sf2", false },
        { "/home/me/SGM-v2.01-YamahaGrand-Guit-Bass-v2.7.sf2", true,
          "/home/me/SGM-v2.01-YamahaGrand-Guit-Bass-v2.7.sf2", false },
        { "/home/me/a;b.sf2", false, nullptr, false },
    };
    for (const auto& test : cases) {
        CFluidSynthSoundfontsManager list(kSoundfontLibraryId);
        // One entry is there beforehand, so an added one must land at index 1 and a refused one
        // must leave this text unchanged.
        list.Parse("/first.sf2");
        EXPECT_EQ(list.Add(test.name), test.added) << test.name;
        if (!test.added) {
            EXPECT_EQ(list.Format(), "/first.sf2") << test.name << " leaves the list as it was";
            continue;
        }
        ASSERT_EQ(list.GetCount(), 2) << test.name;
        EXPECT_EQ(list.GetEntries()[1], test.entry) << test.name;
        EXPECT_EQ(list.IsBuiltIn(1), test.builtIn) << test.name;
        // A bare built-in name resolves into the resources folder, while any other entry is its
        // own path, returned unchanged.
        const CString expected = test.builtIn ? GetSoundfontPath(test.entry) : CString(test.entry);
        EXPECT_EQ(list.GetPath(1), expected) << test.name;
    }
}

TEST_F(FluidSynthSoundfontsManagerTest, IndexesPastTheEndGiveNothing)
{
    CFluidSynthSoundfontsManager list(kSoundfontLibraryId);
    list.ResetToBuiltIn();
    // The built-in list has two entries, so 0 and 1 are valid and 2 is the first index past the
    // end. Negative indexes get the same answer, an empty path and false, so callers may pass a
    // view's -1 for no row.
    for (const int index : { -1, 2, 100 }) {
        EXPECT_EQ(list.GetPath(index), CString()) << index;
        EXPECT_FALSE(list.IsBuiltIn(index)) << index;
    }
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetPath(0), CString());
}

TEST_F(FluidSynthSoundfontsManagerTest, BuiltInNamesMatchExactly)
{
    for (const char* name : { "FluidR3_GM.sf2", "TimGM6mb.sf2" })
        EXPECT_TRUE(IsBuiltInSoundfont(name)) << name;
    // Case, a trailing space and a leading slash each break the match; the folder part is taken
    // off by Add, not by this function.
    for (const char* name : { "fluidr3_gm.sf2", "TIMGM6MB.SF2", "FluidR3_GM.sf2 ", "/FluidR3_GM.sf2",
                              "SGM-v2.01-YamahaGrand-Guit-Bass-v2.7.sf2", "GeneralUser_GS_v1.442.sf2", "" })
        EXPECT_FALSE(IsBuiltInSoundfont(name)) << name;
    EXPECT_EQ(GetSoundfontPath("TimGM6mb.sf2"), GetResourcesFolder() + "/TimGM6mb.sf2");
}

TEST_F(FluidSynthSoundfontsManagerTest, TheBuildPutsTheBuiltInsIntoTheResourcesFolder)
{
    // The size limit of 1,000,000 bytes catches a file that exists but was copied empty or cut
    // short.
    for (const std::string& name : GetBuiltInSoundfonts()) {
        const QFileInfo file(GetSoundfontPath(CString(name)).ToQString());
        EXPECT_TRUE(file.isFile()) << name;
        EXPECT_GT(file.size(), 1000000) << name;
    }
}

TEST_F(FluidSynthSoundfontsManagerTest, DefinesTheDevicesListsAndTheLibrary)
{
    // Devices store full paths, whereas the library in 8392 stores bare names that are resolved
    // when a path is asked for.
    EXPECT_EQ(m_settings.GetString(8363), GetSoundfontPath("FluidR3_GM.sf2"));
    EXPECT_EQ(m_settings.GetString(8379), GetSoundfontPath("TimGM6mb.sf2"));
    EXPECT_EQ(m_settings.GetString(8381), GetSoundfontPath("TimGM6mb.sf2"));
    EXPECT_EQ(m_settings.GetString(8383), GetSoundfontPath("FluidR3_GM.sf2"));
    EXPECT_EQ(m_settings.GetString(8392), CString("FluidR3_GM.sf2;TimGM6mb.sf2"));

    // A device's default is a full path: it is no built-in entry, and
    // loads from the resources folder all the same.
    CFluidSynthSoundfontsManager device(8379);
    device.Load();
    ASSERT_EQ(device.GetCount(), 1);
    // IsBuiltIn compares the whole entry and does not strip the folder as Add does, so even a path
    // into the resources folder is no built-in.
    EXPECT_FALSE(device.IsBuiltIn(0));
    EXPECT_EQ(device.GetPath(0), GetSoundfontPath("TimGM6mb.sf2"));
}

TEST_F(FluidSynthSoundfontsManagerTest, StoredListsOfOtherFilesStandAsTheyAre)
{
    // The first name is bare but not built in, so GetPath returns it without putting the resources
    // folder in front; the second shows that such a neighbour does not affect a built-in entry.
    m_settings.SetString(kSoundfontLibraryId, "SGM-v2.01-YamahaGrand-Guit-Bass-v2.7.sf2;FluidR3_GM.sf2");
    CFluidSynthSoundfontsManager library(kSoundfontLibraryId);
    library.Load();
    ASSERT_EQ(library.GetCount(), 2);
    EXPECT_FALSE(library.IsBuiltIn(0));
    EXPECT_EQ(library.GetPath(0), CString("SGM-v2.01-YamahaGrand-Guit-Bass-v2.7.sf2"));
    EXPECT_TRUE(library.IsBuiltIn(1));

    library.ResetToBuiltIn();
    // Save replaces the stored list as a whole, so the entry that is no built-in is gone from the
    // setting too.
    library.Save();
    EXPECT_EQ(m_settings.GetString(kSoundfontLibraryId), CString("FluidR3_GM.sf2;TimGM6mb.sf2"));

    CFluidSynthSoundfontsManager missing(8300);
    missing.Load();
    // A list has no special case for the text of a missing setting, so callers see one entry named
    // "error" and not an empty list.
    EXPECT_EQ(missing.GetEntries(), Entries{ "error" });
}

} // namespace
} // namespace ov
