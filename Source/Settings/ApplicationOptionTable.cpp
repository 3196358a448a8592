// The application's option set: every page, group, item and control, in
// definition order. Items are read from the profile when defined. Colours
// are 0x00BBGGRR.

#include "Settings/ApplicationSettingTables.h"

#include "QtKit/Themes/ThemeColorSettings.h"

namespace ov {

using namespace setting;

namespace {

// A score colour: its caption, the "Change" button and the swatch.
SettingSteps ScoreColour(UINT id, DWORD defaultColour, UINT captionId)
{
    // The item comes first and its controls follow it, since a control step belongs to the item
    // defined before it. With red in the low byte, 0x0000CC is a red and 0xCC0000 a blue.
    return {Dword(id, defaultColour), Label(captionId), Button(52004), Swatch()};
}

// A MIDI channel's colour, channel 1 to 16.
SettingSteps ChannelColour(UINT id, DWORD defaultColour, int channel)
{
    // All sixteen rows share the caption id 51006; only the channel number passed with it tells
    // them apart.
    return {Dword(id, defaultColour), ChannelLabel(51006, channel), Button(52004), Swatch()};
}

SettingSteps VelocityItem(UINT id, int defaultValue)
{
    // The default is passed on as given and may lie outside the spin limits of 10 and 200, as the
    // 0 of items 1031 to 1033 does.
    return {Int(id, defaultValue), Spin(10, 200)};
}

SettingSteps Join(std::initializer_list<SettingSteps> parts)
{
    // Parts are copied one after another in the order given. That order matters: a Page or Group
    // step applies to the steps behind it, so the part that opens a page has to precede its rows.
    SettingSteps steps;
    for (const SettingSteps& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

SettingSteps UserInterfacePage()
{
    // A combo's value is the zero-based position of its entry: the default 1 of item 8372 is
    // "Vertical", and the 0 of 8373 is "View TIFF and ENF". Inserting or reordering entries would
    // therefore change what an already stored value selects. Captions may be ids or literal text,
    // and both kinds occur on this page.
    return {
        Page(50002),
        Group(53017),
        Bool(83, false), CheckBox(64219),
        Bool(8366, false), CheckBox("Do not open floating Mini Console after new file is created"),
        Group(52029),
        Int(8372, 1), Combo({"Horizontal", "Vertical", "Facing", "Long View"}),
        Int(8373, 0), Combo({"View TIFF and ENF", "View TIFF only", "View ENF only"}),
        Bool(65, false), CheckBox(52030),
        Bool(66, false), CheckBox(52032),
        Bool(73, true), CheckBox(22503),
        Bool(8377, false), CheckBox("Suppress auto-open of Symbol Selector"),
        Group(52035),
        Bool(67, true), CheckBox(52036),
        Bool(69, true), CheckBox(52045),
        Group(54050),
        Bool(8249, true), CheckBox(54052),
        Bool(8250, true), CheckBox(54051),
        Bool(530, true), CheckBox(54067),
    };
}

SettingSteps PageTypePage()
{
    // The entry ids of item 50 are deliberately listed as 46008, 46007, 46009: the position is
    // what gets stored, so sorting them by number would swap the meaning of 0 and 1.
    return {
        Page(50028),
        Group(50029),
        Int(50, 0), Combo({46008u, 46007u, 46009u}), Label(52040),
        Int(51, 0), Combo({46005u, 46006u}), Label(52041),
        Group(50066),
        Bool(52, true), CheckBox(50067),
    };
}

SettingSteps UnitsPage()
{
    // Item 49 is a Double because its default, 4.3, has a fraction; its edit field gets the limits
    // 0 and 100.
    return {
        Page(50000),
        Group(51000),
        Int(48, 0), Combo({52000u, 52001u}), Label(52002),
        Group(51001),
        Double(49, 4.3), Swatch(1, 0), Label(52003), Edit(0, 100),
    };
}

// The left column top to bottom, then the right column.
SettingSteps ColourPage()
{
    // The nineteen colours use the ids 1552 to 1570 once each, but in page order, so 1569 and 1570
    // stand before 1559, and 1561 comes last. The first part opens the page and group that the
    // rows fall into; the last part opens a second group for the check box of item 1539.
    return Join({
        {Page(50001), Group(51002)},
        ScoreColour(1552, 0x000000, 52005),
        ScoreColour(1553, 0xCCFFFF, 52006),
        ScoreColour(1554, 0x000000, 52007),
        ScoreColour(1555, 0x0000CC, 52008),
        ScoreColour(1556, 0x00CC00, 52009),
        ScoreColour(1557, 0xCC0000, 52010),
        ScoreColour(1558, 0x999999, 52011),
        ScoreColour(1569, 0x86C888, 52033),
        ScoreColour(1570, 0xA44142, 64224),
        ScoreColour(1559, 0x999999, 52012),
        ScoreColour(1560, 0x9999FF, 52013),
        ScoreColour(1562, 0x99FF99, 52014),
        ScoreColour(1563, 0xFF9999, 52015),
        ScoreColour(1564, 0x6DA4F4, 52016),
        ScoreColour(1568, 0xF9EDD7, 52031),
        ScoreColour(1565, 0x1FCD63, 52017),
        ScoreColour(1567, 0xFF008E, 52027),
        ScoreColour(1566, 0xFFFFFF, 52018),
        ScoreColour(1561, 0xC0FFFF, 52028),
        {Group(52042), Bool(1539, false), CheckBox(52043)},
    });
}

// Instrument-template rows for one to four parts per system; then the
// channel colours.
SettingSteps MidiPage()
{
    // The ten template items form rows of one, two, three and four: 1872, then 1873 and 1874, then
    // 1875 to 1877, then 1878 to 1881. The nine labels hang on 1872, the first item, and so stand
    // before its combo. Group 51005 must stay the last step of this part, because the channel
    // colours appended after it belong to that group. Channel n has the id 1283 + n, so channel 10
    // is item 1293.
    return Join({
        {
            Page(50005),
            Group(12001),
            Int(1872, 9),
            Label(12002), Label(12003), Label(12004), Label(12005), Label(12006),
            Label(12007), Label(12008), Label(12009), Label(12010),
            TemplateCombo(),
            Int(1873, 0), TemplateCombo(),
            Int(1874, 1), TemplateCombo(),
            Int(1875, 24), TemplateCombo(),
            Int(1876, 0), TemplateCombo(),
            Int(1877, 1), TemplateCombo(),
            Int(1878, 66), TemplateCombo(),
            Int(1879, 67), TemplateCombo(),
            Int(1880, 0), TemplateCombo(),
            Int(1881, 1), TemplateCombo(),
            Group(51005),
        },
        ChannelColour(1284, 0x000000, 1),
        ChannelColour(1285, 0x0000FF, 2),
        ChannelColour(1286, 0x00FF00, 3),
        ChannelColour(1287, 0xFF0000, 4),
        ChannelColour(1288, 0xFFFF00, 5),
        ChannelColour(1289, 0xFF00FF, 6),
        ChannelColour(1290, 0x00FFFF, 7),
        ChannelColour(1291, 0x0080FF, 8),
        ChannelColour(1292, 0x808080, 9),
        ChannelColour(1293, 0x000080, 10),
        ChannelColour(1294, 0x008000, 11),
        ChannelColour(1295, 0x800000, 12),
        ChannelColour(1296, 0x808000, 13),
        ChannelColour(1297, 0x800080, 14),
        ChannelColour(1298, 0x008080, 15),
        ChannelColour(1299, 0xC0C0C0, 16),
    });
}

// 112: every N minutes (0), every N actions (1), what comes first (2),
// never (3).
SettingSteps AutosavePage()
{
    // The four radio buttons share item 112, and their second argument is the value each one
    // stands for. The first two also share the caption id 50022, so only that value separates
    // them.
    return {
        Page(50020),
        Group(50021),
        Int(112, 0), Radio(50022, 0), Radio(50022, 1), Radio(50025, 2), Radio(50026, 3),
        Int(116, 5), SpinEdit(1, 100), Label(50023),
        Int(118, 30), SpinEdit(1, 100), Label(50024),
    };
}

SettingSteps NotificationsPage()
{
    // Item 539 is defined without a control: it has a value like its neighbours, but this page
    // offers nothing to change it with.
    return {
        Page(50004),
        Group(51004),
        Int(769, 0), Combo({52020u, 52021u, 52022u}), Label(52023),
        Bool(770, true), CheckBox(52024),
        Bool(539, true),
        Group(50003),
        Bool(80, true), CheckBox(52025),
        Bool(1061, true), CheckBox(52026),
        Bool(1063, true), CheckBox(50006),
        Group(50007),
        Int(1442, 1), Combo({50010u, 50011u}), Label(50008),
        Bool(1443, true), CheckBox(50009),
        Group(50027),
        Bool(81, true), CheckBox(52034),
    };
}

SettingSteps ScanningPage()
{
    return {
        Page(50037),
        Group(50037),
        Command(217, 32868), Button(50068),
    };
}

// Channel mode, bit rate, encoding quality, volume.
SettingSteps Mp3Page()
{
    // The defaults select "Joint Stereo" (2), 224 kbit/s (1) and "Good quality, fast" (1). No
    // Group step is used, so the items stand directly on the page.
    return {
        Page(64778),
        Int(8368, 2), Combo({"Mono", "Stereo", "Joint Stereo"}),
        Int(8369, 1),
        Combo({"192 kbit/s (Common, high quality)", "224 kbit/s (High quality)", "256 kbit/s (Highest)"}),
        Int(8370, 1),
        Combo({"OK quality, really fast", "Good quality, fast", "Near-best quality, not too slow"}),
        Double(8371, 0.4), DoubleSpin(0.0, 10.0),
    };
}

// The velocity of each dynamics kind (hidden mark, cresc, decresc, ppp, pp,
// p, mp, mf, f, ff, fff, sfp, sfz, pppp, ffff, fp), then the percentages of
// crescendo start and end and of decrescendo end and start.
SettingSteps DynamicsPage()
{
    // The sixteen kinds take consecutive ids from 1031 in the order listed above, so mf, at
    // zero-based place 7, is item 1038 with 80. The four percentages go through the same helper
    // and get the same limits. By default a crescendo runs from 70 (1028) to 130 (1029), and a
    // decrescendo from 130 (1024) down to 70 (1023).
    return Join({
        {Page(54008)},
        VelocityItem(1031, 0),
        VelocityItem(1032, 0),
        VelocityItem(1033, 0),
        VelocityItem(1034, 40),
        VelocityItem(1035, 50),
        VelocityItem(1036, 60),
        VelocityItem(1037, 70),
        VelocityItem(1038, 80),
        VelocityItem(1039, 90),
        VelocityItem(1040, 100),
        VelocityItem(1041, 110),
        VelocityItem(1042, 110),
        VelocityItem(1043, 110),
        VelocityItem(1044, 30),
        VelocityItem(1045, 120),
        VelocityItem(1046, 75),
        VelocityItem(1028, 70),
        VelocityItem(1029, 130),
        VelocityItem(1023, 70),
        VelocityItem(1024, 130),
    });
}

} // namespace

const SettingSteps& ApplicationOptionSteps()
{
    // The list is built once, on the first call, and later calls return the same object. The theme
    // step has to stay ahead of the first Page step, which is what keeps its options off the
    // pages; the order of the other parts is the order of the pages.
    static const SettingSteps steps = Join({
        {Define(&DefineThemeColorSettings)},
        UserInterfacePage(),
        PageTypePage(),
        UnitsPage(),
        ColourPage(),
        MidiPage(),
        AutosavePage(),
        NotificationsPage(),
        ScanningPage(),
        Mp3Page(),
        DynamicsPage(),
    });
    return steps;
}

} // namespace ov
