#include "Score/Parts/InstrumentNames.h"

#include "Score/MidiPitchName.h"
#include "Score/Parts/GmProgramNames.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <array>
#include <iterator>

namespace ov {

namespace {

// A set whose names are a run of strings: number n in [first, first +
// count) has string firstString + n - first.
struct SNameSetRange {
    int set;
    UINT firstString;
    int firstNumber;
    int count;
};

constexpr SNameSetRange kInstrumentNameRanges[] = {
    { 0, 22001, 0, 128 }, { 1, 22129, 0, 128 }, { 2, 22001, 0, 128 }, { 3, 22001, 0, 128 },
    { 8, 22301, 35, 47 }, { 9, 22301, 35, 47 }, { 10, 22301, 35, 47 },
};

constexpr int kSynthesizerSet = 5;
constexpr int kCustomSet = 6;
constexpr int kCustomDrumSet = 12;
constexpr int kGeneralMidiSet = 0;
constexpr int kGeneralMidiDrumSet = 8;
constexpr int kNumbers = 128;
// Application setting: the path of the custom names file.
constexpr UINT kSettingCustomNamesFile = 147;
// A line of the custom names file is read in pieces of at most this many
// bytes.
constexpr qint64 kCustomLineBytes = 1024;

// Entries 0-127 name programs (set 6), 128-255 drum notes (set 12). Filled
// at start-up on the GUI thread, read-only afterwards.
std::array<CString, 2 * kNumbers>& CustomNames()
{
    static std::array<CString, 2 * kNumbers> names;
    return names;
}

// The number a key of the custom names file gives: its leading decimal
// digits, 1 to 127, or 0 when the key is exactly "0"; -1 otherwise.
int CustomNameNumber(const QByteArray& key)
{
    if (key == "0")
        return 0;
    int number = 0;
    int digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9' && number < kNumbers) {
        number = number * 10 + (key[digits] - '0');
        ++digits;
    }
    return digits > 0 && number >= 1 && number < kNumbers ? number : -1;
}

CString InstrumentFallbackName(int number)
{
    CString name;
    name.Format(" - %u - ", static_cast<unsigned>(number) + 1u);
    return name;
}

} // namespace

CString GetInstrumentName(int number, int nameSet)
{
    if (nameSet == kCustomSet)
        return number >= 0 && number < kNumbers ? CustomNames()[static_cast<size_t>(number)] : CString();
    if (nameSet == kSynthesizerSet) {
        // The number comes from file data: outside the table it gets the
        // fallback name.
        if (number < 0 || number >= kGmProgramCount)
            return InstrumentFallbackName(number);
        return CString(GetGmProgramNames()[static_cast<size_t>(number)]);
    }
    for (const SNameSetRange& range : kInstrumentNameRanges) {
        if (range.set == nameSet && number >= range.firstNumber && number < range.firstNumber + range.count) {
            CString name;
            name.LoadString(range.firstString + static_cast<UINT>(number - range.firstNumber));
            if (!name.IsEmpty())
                return name;
        }
    }
    return InstrumentFallbackName(number);
}

CString GetDrumName(int number, int nameSet)
{
    if (nameSet == kCustomDrumSet)
        return number >= 0 && number < kNumbers ? CustomNames()[static_cast<size_t>(kNumbers + number)] : CString();
    return GetInstrumentName(number, nameSet);
}

void FillNameComboBox(CComboBox& list, bool withNames, int nameSet)
{
    constexpr int kLastNumber = 127;
    for (int number = kLastNumber; number >= 0; --number) {
        // Set 12's custom drum entries, every other set's names.
        const CString text = withNames ? GetDrumName(number, nameSet) : GetMidiPitchName(number);
        const int item = list.AddString(text);
        list.SetItemData(item, static_cast<DWORD_PTR>(number));
    }
    list.SetCurSel(0);
}

CString GetNameSetTitle(int nameSet)
{
    // The synthesizer's sound set has its title among the preferences'
    // strings; the others are numbered in set order.
    static constexpr UINT kTitles[] = { 20756, 20757, 20758, 20759, 20760, 64752, 20761,
                                        20762, 20763, 20764, 20765, 20766, 20767 };
    CString title;
    if (nameSet >= 0 && nameSet < static_cast<int>(std::size(kTitles)))
        title.LoadString(kTitles[nameSet]);
    return title;
}

bool ReadCustomInstrumentNames(const CString& path)
{
    QFile file(path.ToQString());
    if (path.IsEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    std::array<CString, 2 * kNumbers>& names = CustomNames();
    for (CString& name : names)
        name.Empty();
    int section = 0;
    while (!file.atEnd()) {
        const QByteArray read = file.readLine(kCustomLineBytes);
        if (read.isEmpty())
            break;
        const QByteArray line = read.trimmed();
        if (line == "[InstrumentNames]") {
            section = 0;
            continue;
        }
        if (line == "[DrumNames]") {
            section = kNumbers;
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const int number = CustomNameNumber(line.left(equals).trimmed());
        if (number < 0)
            continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        names[static_cast<size_t>(section + number)] = CString(value.constData(), value.size());
    }
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetString(kSettingCustomNamesFile, path);
    return true;
}

void LoadInstrumentNameTables()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (ReadCustomInstrumentNames(settings != nullptr ? settings->GetString(kSettingCustomNamesFile) : CString()))
        return;
    std::array<CString, 2 * kNumbers>& names = CustomNames();
    for (int number = 0; number < kNumbers; ++number) {
        names[static_cast<size_t>(number)] = GetInstrumentName(number, kGeneralMidiSet);
        names[static_cast<size_t>(kNumbers + number)] = GetInstrumentName(number, kGeneralMidiDrumSet);
    }
}

} // namespace ov
