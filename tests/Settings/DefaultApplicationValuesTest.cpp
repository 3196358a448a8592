// The application's remembered values at their defaults for a run without
// the program: in force while the object lives, nothing taken from the
// settings profile, the settings before it back at its end.

#include "Settings/DefaultApplicationValues.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyProfile.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Settings the program remembers: the snap level of recognised columns
// (never loaded), a resolution of the scanner (loaded from the profile).
constexpr UINT kSnapLevel = 525;
constexpr UINT kScanResolution = 209;

class DefaultApplicationValuesTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        CMacPreferences(AfxGetApp()->m_pszRegistryKey, AfxGetApp()->m_pszProfileName).Clear();
    }
};

TEST_F(DefaultApplicationValuesTest, TheDefaultsAreInForceWhileTheObjectLives)
{
    WritePropertyProfileInt(kScanResolution, 150);
    WritePropertyProfileInt(kSnapLevel, 3);
    IPropertiesOwner before;
    IPropertiesOwner* const previous = GetAppPropertiesOwner();
    GetAppPropertiesOwner() = &before;
    {
        const CDefaultApplicationValues values;
        const IPropertiesOwner* settings = GetAppPropertiesOwner();
        ASSERT_NE(settings, &before);
        EXPECT_EQ(settings->GetInt(kSnapLevel), 1);
        EXPECT_EQ(settings->GetInt(kScanResolution), 300) << "the profile's value is not read";
    }
    EXPECT_EQ(GetAppPropertiesOwner(), &before);
    GetAppPropertiesOwner() = previous;
    EXPECT_EQ(GetPropertyProfileInt(kScanResolution, 0), 150U) << "nor is the profile written";
}

} // namespace
} // namespace ov
