/*
 * Checks registry calls that have no registry behind them: opening, creating, deleting,
 * enumerating and writing fail with ERROR_OPEN_FAILED, and output arguments stay as the caller set
 * them.
 */
#include "Mac/MacMFC/WinApi/WinApiRegistry.h"

#include "Mac/MacMFC/App/MacPreferences.h"

#include "NotImplementedMode.h"

#include <gtest/gtest.h>


#include <string>

namespace ov {
namespace {

using test::NotImplementedMode;

TEST(WinApiRegistryTest, OpenKeyWarnsAndFails)
{
    HKEY key = nullptr;
    {
        NotImplementedMode mode("warn");
        testing::internal::CaptureStderr();
        EXPECT_EQ(RegOpenKeyExA(nullptr, "Software", 0, 0, &key), ERROR_OPEN_FAILED);
        const std::string output = testing::internal::GetCapturedStderr();
        // rfind with position 0 tests for a prefix; whatever follows "at " is left open.
        EXPECT_EQ(output.rfind("NOT_IMPLEMENTED_WARN: TODO: implement at ", 0), 0u) << output;
    }
    // These modes silence the message but do not change the result.
    for (const char* silent : {"ignore", "ignore_assert"}) {
        NotImplementedMode mode(silent);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RegOpenKeyExA(nullptr, "Software", 0, 0, &key), ERROR_OPEN_FAILED);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_EQ(key, nullptr) << "nothing is written";
}

TEST(WinApiRegistryTest, CloseKeyDeletesTheKeyObject)
{
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    // The key object passes to RegCloseKey, which deletes it, so nothing may use or delete it
    // afterwards.
    EXPECT_EQ(RegCloseKey(new CMacPreferences("KandrelTest", "Registry")), ERROR_SUCCESS);
}

TEST(WinApiRegistryTest, OtherFunctionsStoreAndFindNothing)
{
    HKEY key = nullptr;
    // Odd starting values such as 77 here and the 9s below would show any write.
    DWORD disposition = 77;
    EXPECT_EQ(RegCreateKeyExA(nullptr, "Software", 0, nullptr, 0, 0, nullptr, &key, &disposition),
              ERROR_OPEN_FAILED);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(disposition, 77u);
    EXPECT_EQ(RegDeleteKeyA(nullptr, "Software"), ERROR_OPEN_FAILED);
    char name[8] = "name";
    DWORD length = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(nullptr, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_OPEN_FAILED);
    EXPECT_STREQ(name, "name");
    const BYTE data[2] = {1, 2};
    EXPECT_EQ(RegSetValueExA(nullptr, "Value", 0, 3, data, sizeof data), ERROR_OPEN_FAILED);

    BYTE buffer[4] = {9, 9, 9, 9};
    DWORD type = 5;
    DWORD size = sizeof buffer;
    // Reading answers file not found where the others answer open failed, so a caller sees a
    // missing value and can fall back to its default.
    EXPECT_EQ(RegQueryValueExA(nullptr, "Value", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND)
        << "a read that finds nothing must not report success";
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(type, 5u);
    EXPECT_EQ(size, sizeof buffer);
}

} // namespace
} // namespace ov
