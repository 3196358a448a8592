// The application's value set: every item, in definition order, with its
// load flag (the items defined with kNoLoad start from their default at
// every run). Colours are 0x00BBGGRR.

#include "Settings/ApplicationSettingTables.h"

#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "Score/Pagging/Palette/PaletteManager.h"

namespace ov {

using namespace setting;

// Unlike the option set, this list has no Page, Group or control steps: its items are values
// without a dialog. A Define step calls its function at that point of the sequence, so the items
// it defines take their place there. A default written as an ESettingDefault is only a token here;
// whoever runs the steps turns it into text, and CDefaultApplicationValues, for instance, answers
// it with an empty string.
const SettingSteps& ApplicationValueSteps()
{
    // Items are identified by id, not by position, which is why 8344 can stand between 208 and
    // 209. An item's type, default and load flag belong together: 525 starts at 1 in every run,
    // while 224, without the flag, can come back from the profile with a stored value. Binary
    // items are given no default.
    static const SettingSteps steps = {
        Int(146, 0),
        Text(147, ""),
        Dword(160, 1),
        Int(177, 0),
        Dword(178, 0),
        Bool(96, true),
        Int(224, 0), Int(225, 2), Int(226, 3), Int(230, 4), Int(227, 317), Int(228, 400), Int(229, 50),
        Int(193, 0),
        Int(194, 1), Int(195, 1),
        Dword(197, 0), Dword(196, 0xCC0020),
        Dword(208, 0x196),
        Text(8344, ""), Text(8389, ""), Text(8390, ""),
        Int(209, 300), Int(210, -25),
        Int(213, 0),
        Bool(214, true),
        Bool(215, true),
        Int(216, 8),
        Int(513, 0, kNoLoad), Int(525, 1, kNoLoad), Int(8359, 0, kNoLoad),
        Bool(515, true, kNoLoad), Bool(8391, false, kNoLoad),
        Bool(544, false), Bool(545, true),
        Bool(8367, true),
        Bool(82, true),
        Bool(517, true, kNoLoad), Bool(533, true, kNoLoad), Bool(547, false, kNoLoad), Bool(522, false, kNoLoad),
        Bool(519, false),
        Bool(520, false, kNoLoad), Bool(523, false, kNoLoad),
        Int(524, 0, kNoLoad),
        Bool(529, false, kNoLoad),
        Int(1027, 25),
        Int(1047, 100), Int(1048, 150), Int(1049, 100), Int(1050, 35),
        Int(1030, 8),
        Int(1051, 100), Int(1052, 50),
        Int(1053, 60), Int(1054, 70), Int(1055, 80), Int(1056, 90),
        Int(1057, 120), Int(1058, 110), Int(1059, 180), Int(1060, 210),
        Int(1067, 0),
        Int(1062, 32),
        Int(1068, 50), Int(1064, 30), Int(1065, 15), Int(1066, 50),
        Int(1280, 100), Int(1281, 100),
        Int(1282, 0),
        Int(1283, 1),
        Bool(1429, true), Bool(1430, false), Bool(1431, true), Bool(1432, true), Bool(1433, true),
        Int(1434, 42), Int(1435, 42), Int(1436, 120), Int(1437, 90), Int(1438, 0), Int(1439, 9),
        Bool(1440, false),
        Int(1441, 2),
        Bool(1444, false),
        Bool(1448, false), Int(1449, 1), Int(1451, 0), Int(1452, 2),
        Int(784, 6), Int(785, 1), Int(786, 2), Int(787, 0), Int(788, 0), Int(789, 0),
        Int(1536, 0),
        Int(1537, 0),
        Int(264, 0),
        Text(265, ""),
        Text(266, ESettingDefault::kDocumentsFolder),
        Text(267, ESettingDefault::kDocumentsFolder),
        Text(268, ESettingDefault::kDocumentsFolder),
        Text(269, ESettingDefault::kSampleFilesFolder),
        Bool(1809, true),
        Bool(8345, true),
        Binary(8346),
        Bool(8347, true), Bool(8348, true),
        Define(&CPaletteManager::RegisterRecentCombinationsSetting),
        Bool(8350, false),
        Int(8376, 0),
        Bool(8360, true),
        Binary(8361),
        Bool(8362, false),
        Define(&DefineFluidSynthSoundfonts),
        Define(&DefineFluidSynthDeviceSettings),
        Bool(8365, true),
        Binary(8378),
        Text(1824, ESettingDefault::kPlugIn, true), Text(8374, ESettingDefault::kPlugIn, true),
        Bool(1825, false),
        Bool(1827, true),
    };
    // Callers share this one list, so a caller that needs other flags has to change a copy, as
    // CDefaultApplicationValues does when it sets kNoLoad on each step.
    return steps;
}

} // namespace ov
