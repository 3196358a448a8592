// Worker threads read settings while the GUI thread changes them: every
// value read is one that was set as a whole, never a half-written one.

#include "Resources/Properties/PropertySet.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ov {
namespace {

constexpr UINT kText = 0x2200;
constexpr UINT kBytes = 0x2201;
constexpr UINT kNumber = 0x2202;
constexpr UINT kOption = 0x2203;

class PropertySetThreadTest : public SettingsProfileTest {};

// Three readers loop while this thread makes 4000 rounds of changes. Each value read must match
// one that was set; a mismatch is counted in `torn`.
TEST_F(PropertySetThreadTest, ReadersSeeOnlyWholeValues)
{
    IPropertiesOwner owner;
    owner.BeginOptionDefinitions(false);
    owner.DefineBool(kOption, false, false);
    owner.BeginValueDefinitions(false);
    owner.DefineString(kText, false, "", false);
    owner.DefineBinary(kBytes, false, {});
    owner.DefineInt(kNumber, false, 0);

    // The two values of each pair differ in length as well as content (200 and 4 characters, 300
    // and 3 bytes), so a mix of both matches neither.
    const CString texts[] = {CString(std::string(200, 'a')), CString("kurz")};
    const std::vector<BYTE> bytes[] = {std::vector<BYTE>(300, 0x11), std::vector<BYTE>(3, 0x22)};
    // Must come before the readers start: the empty defaults would count as torn. The number's
    // default 0 already lies in the accepted range 0 to 3999.
    owner.SetString(kText, texts[0]);
    owner.SetBinary(kBytes, bytes[0]);

    constexpr int kReaders = 3;
    constexpr int kWrites = 4000;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        // The lambda holds references to this function's locals, so the threads must be joined
        // before it returns.
        readers.emplace_back([&] {
            while (!done.load()) {
                const CString text = owner.GetString(kText);
                if (text != texts[0] && text != texts[1])
                    ++torn;
                const std::vector<BYTE> value = owner.GetBinary(kBytes);
                if (value != bytes[0] && value != bytes[1])
                    ++torn;
                const int number = owner.GetInt(kNumber);
                if (number < 0 || number >= kWrites)
                    ++torn;
                // Either bool is valid, so the result is not checked; the call only adds a
                // concurrent read.
                owner.GetOptionBool(kOption);
            }
        });
    }
    for (int i = 0; i < kWrites; ++i) {
        owner.SetString(kText, texts[i % 2]);
        owner.SetBinary(kBytes, bytes[i % 2]);
        owner.SetInt(kNumber, i);
        owner.SetOptionBool(kOption, i % 2 == 0);
        // Commits from the Properties dialog and blocks read from a file
        // change current values as well.
        owner.GetValueSet()->Exchange(false);
        owner.GetValueSet()->Exchange(true);
    }
    // Readers leave their loop only on this flag, so setting it after the joins would hang the
    // test.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
} // namespace ov
