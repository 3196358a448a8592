// The document settings: every page, group, item and control, in
// definition order. The items of "Text symbols" and "Playback" start from
// their defaults; those of the layout pages are read from the profile, so a
// stored entry is the default of new documents.

#include "Settings/DocumentSettingTables.h"

namespace ov {

using namespace setting;

namespace {

// One row of the "Text symbols" grid: items first, first + 1 to first + 4
// hold the family, bold, italic, underline and size in percent.
struct STextSymbolRow {
    UINT labelId;
    UINT first;
    const char* family;
    bool bold;
    bool italic;
    bool underline;
    int sizePercent;
};

const STextSymbolRow kTextSymbolRows[] = {
    {54006, 8256, "Times New Roman", true, true, false, 100}, // Multimeasure rests
    {54007, 8262, "Times New Roman", true, true, false, 100}, // Tuplets
    {54008, 8268, "Times New Roman", true, true, false, 100}, // Dynamics
    {54009, 8274, "Times New Roman", true, true, false, 100}, // Coda markings
    {54010, 8280, "Times New Roman", true, true, false, 100}, // Tempo
    {54018, 8286, "Times New Roman", false, true, false, 100}, // Expression
    {53010, 8293, "Arial", false, false, false, 100}, // Measure numbers
};

// The grid's column labels, attached to its first item.
const UINT kTextSymbolColumns[] = {54011, 54012, 54013, 54014, 54015};

SettingSteps TextSymbolSteps()
{
    SettingSteps steps = {Page(54005), Group(54005)};
    for (const STextSymbolRow& row : kTextSymbolRows) {
        steps.push_back(Text(row.first, row.family, kNoLoad));
        if (&row == &kTextSymbolRows[0]) {
            for (const UINT column : kTextSymbolColumns)
                steps.push_back(Label(column));
        }
        steps.insert(steps.end(), {
            Label(row.labelId), FontCombo(),
            Bool(row.first + 1, row.bold, kNoLoad), CheckBox(),
            Bool(row.first + 2, row.italic, kNoLoad), CheckBox(),
            Bool(row.first + 3, row.underline, kNoLoad), CheckBox(),
            Int(row.first + 4, row.sizePercent, kNoLoad), SpinEdit(10, 300),
        });
    }
    steps.insert(steps.end(), {Command(8292, 33212), Button(46033)});
    return steps;
}

} // namespace

const SettingSteps& DocumentTextSymbolSteps()
{
    static const SettingSteps steps = TextSymbolSteps();
    return steps;
}

const SettingSteps& DocumentLayoutSteps()
{
    static const SettingSteps steps = {
        Page(53002),
        Group(53003),
        Int(8240, 5), Label(53004), Combo({53005u, 53006u, 53009u, 53026u, 53007u, 53008u}),
        Group(53010),
        Bool(8241, true), CheckBox(53011),
        Int(8242, 1), Label(53012), Edit(0, 100),
        Int(8243, 2), Label(53016), Combo({53013u, 53014u, 53015u}),
        Group(53022),
        Int(8254, 0), Label(53023), Combo({53024u, 53025u}),
        Group(54033),
        Int(8247, 0), Label(54034), Combo({54035u, 54036u}),
        Group(54037),
        Int(8248, 0), Label(54038), Combo({54039u, 54049u}),
        Group("Auto-spacing"),
        Bool(8352, true), CheckBox("Constrain measure widths"),
        Group(54053),
        Bool(8251, true), CheckBox(54054),
        Bool(8252, true), CheckBox(54066),
        Bool(8253, true), CheckBox(54068),

        Page(53001),
        Group(54001),
        Int(8208, 0), Label(55012), Combo({55008u, 55009u, 55010u, 55011u}),
        Bool(8209, false), CheckBox(55024),
        Group(54070),
        Text(8213, "Times New Roman"), Label(54011), FontCombo(),
        Int(8214, 100), Label(54015), SpinEdit(10, 300),
        Group(54003),
        Bool(8225, true), CheckBox(54004),

        Page(54019),
        Group(54019),
        Int(8244, 2), Label(54032), Combo({54020u, 54021u, 54022u}),
        Int(8245, 2), Label(54029), Combo({54024u, 54025u, 54023u, 54026u, 54027u}),
        Int(8246, 1), Label(54028), Combo({54030u, 54031u}),
        Int(8300, 1), Label(55025), SpinEdit(1, 10000),
    };
    return steps;
}

// 8388: an unlabelled check box, read by the dynamics properties (the
// partner symbol keeps its volume while it is on).
const SettingSteps& DocumentPlaybackSteps()
{
    static const SettingSteps steps = {
        Page(53017),
        Group(61607),
        Int(8321, 0, kNoLoad), Label(61604), Combo({61605u, 61606u}),
        Group(61610),
        Bool(8322, false, kNoLoad), CheckBox(61611),
        Group(61612),
        Bool(8323, false, kNoLoad), CheckBox(61613),
        Int(8324, 5, kNoLoad), Label(61614), Slider(1, 50, "%d%%"),
        Int(8326, 15, kNoLoad), Label(61615), Slider(1, 50, "%d%%"),
        Bool(8388, false, kNoLoad), CheckBox(),
    };
    return steps;
}

// 8299: the last non-zero measure-numbers appearance (8243), kept by the
// score view's toggle.
const SettingSteps& DocumentValueSteps()
{
    static const SettingSteps steps = {
        Int(8299, 2, kNoLoad),
    };
    return steps;
}

} // namespace ov
