// The settings store's side of the Properties dialog: the page list, the
// binding of controls to items, radio indices, the refresh of secondary
// controls, the release of controls and the run of the registered dialog.

#include "Resources/Properties/PropertyDialog.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyControl.h"
#include "Resources/Properties/PropertyItemText.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QStackedWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// Drives the settings store through a fake dialog and reads back what reached it. Tests define
// items and controls on the owner, add fakes under the ids those definitions produce, then bind,
// refresh or release through the property set. The fakes log their calls while the items keep raw
// pointers to them in m_boundControls, so both sides of a binding can be compared. The last two
// tests go through DoPropertiesDialog, where a registered runner takes the dialog's place.
const CRect kSupportRect(0, 0, 10, 10);

// A control that records what the store did to it.
class FakeControl final : public IPropertyControl {
public:
    explicit FakeControl(int kind) : m_kind(kind) {}

    int GetControlKind() const override { return m_kind; }
    int GetCheck() const override { return m_check; }
    void SetCheck(int state) override { m_check = state > 0 ? 1 : 0; }
    void SetRange32(int lower, int upper) override
    {
        Log("range32 " + std::to_string(lower) + " " + std::to_string(upper));
    }
    // The parameters are short, so the log shows what is left after the caller's narrowing: an
    // upper limit of 70000 arrives as 70000 - 65536 = 4464.
    void SetRange(short lower, short upper) override
    {
        Log("range16 " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void SetBuddy(IPropertyControl* buddy) override { m_buddy = buddy; }
    void SetDoubleRange(double minimum, double maximum) override
    {
        Log("double " + QString::number(minimum).toStdString() + " " + QString::number(maximum).toStdString());
    }
    void AddString(const CString& text) override { Log("add " + text.ToStdString()); }
    void SetSliderRange(int minimum, int maximum) override
    {
        Log("slider " + std::to_string(minimum) + " " + std::to_string(maximum));
    }

    std::vector<std::string> m_calls;
    IPropertyControl* m_buddy = nullptr;
    int m_check = 0;

private:
    void Log(std::string call) { m_calls.push_back(std::move(call)); }

    int m_kind;
};

// A dialog whose page forms carry the controls added to it.
class FakeDialog final : public IPropertyDialog {
public:
    // The returned reference stays good while other ids are added, because the map holds the
    // control by pointer. Adding the same id again destroys the earlier control and leaves its
    // references dangling.
    FakeControl& Add(UINT id, int kind)
    {
        auto& control = m_controls[id];
        control = std::make_unique<FakeControl>(kind);
        return *control;
    }
    IPropertyControl* GetDlgItem(UINT controlId) override
    {
        const auto where = m_controls.find(controlId);
        return where != m_controls.end() ? where->second.get() : nullptr;
    }
    void RefreshSecondaryControl(CPropertyItem& item, const CPropertyControlDesc& desc) override
    {
        m_refreshed.emplace_back(item.m_id, desc.m_controlId);
    }

    std::map<UINT, std::unique_ptr<FakeControl>> m_controls;
    std::vector<std::pair<UINT, UINT>> m_refreshed;
};

class PropertyDialogSupportTest : public SettingsProfileTest {
protected:
    // Definitions are opened before the title, page and group are set. Page 50000 is therefore
    // already there when a test body starts.
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        m_owner.BeginOptionDefinitions(true);
        m_owner.SetOptionsTitle("Einstellungen");
        m_owner.BeginPage(50000);
        m_owner.BeginGroup(0, kSupportRect);
    }
    // The runner is registered through a free function and the lambdas capture locals by
    // reference, so it must be cleared before a later test could call it.
    void TearDown() override
    {
        SetPropertiesDialogRunner(nullptr);
        SettingsProfileTest::TearDown();
    }

    CPropertySet& Set() { return *m_owner.GetOptionSet(); }
    CPropertyItem& Item(UINT id) { return *Set().FindItem(id); }

    IPropertiesOwner m_owner;
    FakeDialog m_dialog;
};

// Ids follow from the item id: a main control has it unchanged (0x100), the spin buddy of an edit
// takes the next one (0x101), a secondary control adds 0x4000 (0x4100), and an unbound control has
// 0xFFFF. The fakes are found under exactly these ids.
TEST_F(PropertyDialogSupportTest, BindingGivesControlsTheirRangesAndEntries)
{
    m_owner.DefineInt(0x100, false, 0);
    m_owner.AddEdit(kSupportRect, kPropertyBindingMain, kEditSubkindSpinBuddy, -10, 100000, nullptr, 0);
    m_owner.AddSpin(kSupportRect, kPropertyBindingSecondary, -3, 70000);
    m_owner.AddComboBox(std::vector<CString>{"eins", "zwei"}, kSupportRect, 0, false);
    m_owner.AddSlider(kSupportRect, 5, 50, 7, 0, nullptr, nullptr);
    m_owner.DefineDouble(0x200, false, 0.0);
    m_owner.AddDoubleSpin(kSupportRect, kPropertyBindingMain, 0.5, 9.25);

    FakeControl& edit = m_dialog.Add(0x100, kPropertyControlEdit);
    FakeControl& buddy = m_dialog.Add(0x101, kPropertyControlSpin);
    FakeControl& spin = m_dialog.Add(0x4100, kPropertyControlSpin);
    FakeControl& combo = m_dialog.Add(0xFFFF, kPropertyControlComboBox);
    FakeControl& doubleSpin = m_dialog.Add(0x200, kPropertyControlDoubleSpin);

    Item(0x100).BindControls(m_dialog);
    Item(0x200).BindControls(m_dialog);

    using Calls = std::vector<std::string>;
    EXPECT_EQ(buddy.m_calls, (Calls{"range32 -10 100000"}));
    EXPECT_EQ(buddy.m_buddy, &edit);
    EXPECT_EQ(spin.m_calls, (Calls{"range16 -3 4464"})) << "a spin button of its own has a 16-bit range";
    EXPECT_EQ(combo.m_calls, (Calls{"add eins", "add zwei"}));
    EXPECT_EQ(doubleSpin.m_calls, (Calls{"double 0.5 9.25"}));
    EXPECT_TRUE(edit.m_calls.empty());
    // Binding order is definition order, with the buddy straight after its edit. Combo box and
    // slider share id 0xFFFF; the slider's lookup returns the combo box, whose kind does not
    // match, so it is listed once and gets no slider range.
    const std::vector<IPropertyControl*> bound = {&edit, &buddy, &spin, &combo};
    EXPECT_EQ(Item(0x100).m_boundControls, bound) << "the slider's id names the combo box, which is skipped";
}

// Three of the four descriptors find no match: 0x111 and 0x4110 name controls that are not spin
// buttons, and the check box has no control. The kind must be tested before a range is set, as the
// empty logs show.
TEST_F(PropertyDialogSupportTest, ControlsOfAnotherKindOrMissingAreSkipped)
{
    m_owner.DefineInt(0x110, false, 0);
    m_owner.AddEdit(kSupportRect, kPropertyBindingMain, kEditSubkindSpinBuddy, 0, 9, nullptr, 0);
    m_owner.AddSpin(kSupportRect, kPropertyBindingSecondary, 0, 9);
    m_owner.AddCheckBox(0, kSupportRect, 0);
    FakeControl& edit = m_dialog.Add(0x110, kPropertyControlEdit);
    FakeControl& notASpin = m_dialog.Add(0x111, kPropertyControlEdit);
    FakeControl& notASpinEither = m_dialog.Add(0x4110, kPropertyControlSlider);

    Item(0x110).BindControls(m_dialog);
    EXPECT_EQ(Item(0x110).m_boundControls, (std::vector<IPropertyControl*>{&edit}));
    EXPECT_TRUE(notASpin.m_calls.empty());
    EXPECT_TRUE(notASpinEither.m_calls.empty());
}

// Radio buttons take the item id plus their index, 112 to 114. The static is defined and bound
// first, so code that counted bound controls instead of radio buttons would be off by one.
TEST_F(PropertyDialogSupportTest, RadioIndexWalksTheBoundRadioButtons)
{
    m_owner.DefineInt(112, false, 0);
    m_owner.AddStatic("Art", kSupportRect, kPropertyBindingSecondary, 0, 0);
    for (int index = 0; index < 3; ++index)
        m_owner.AddRadioButton(0, kSupportRect, kPropertyBindingMain, index);
    m_dialog.Add(112 + 0x4000, kPropertyControlStatic).m_check = 1; // not a radio button
    FakeControl* radios[] = {&m_dialog.Add(112, kPropertyControlRadioButton),
                             &m_dialog.Add(113, kPropertyControlRadioButton),
                             &m_dialog.Add(114, kPropertyControlRadioButton)};
    CPropertyItem& item = Item(112);
    item.BindControls(m_dialog);
    ASSERT_EQ(item.m_boundControls.size(), 4u);

    // The walk ends without a hit and returns the number of radio buttons, so 3 is one past the
    // last index.
    EXPECT_EQ(item.GetRadioIndex(), 3) << "none checked";
    for (int index = 0; index < 3; ++index) {
        item.SetRadioIndex(index);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(radios[i]->m_check, i == index ? 1 : 0) << index;
        EXPECT_EQ(item.GetRadioIndex(), index);
    }
    item.SetRadioIndex(7);
    EXPECT_EQ(item.GetRadioIndex(), 3);
}

// The items are defined as 0x300 then 0x120 but refreshed by ascending id. The main button and the
// unbound static get no refresh; a secondary control id is the item id plus 0x4000, so 0x120 gives
// 0x4120.
TEST_F(PropertyDialogSupportTest, SecondaryControlsAreRefreshedInIdOrder)
{
    m_owner.DefineDword(0x300, false, 0);
    m_owner.AddButton(0, kSupportRect, kPropertyBindingMain);
    m_owner.AddStatic(0, kSupportRect, kPropertyBindingSecondary, 0, 0);
    m_owner.DefineDword(0x120, false, 0);
    m_owner.AddStatic(0, kSupportRect, kPropertyBindingSecondary, 0, 0);
    m_owner.AddStatic(0, kSupportRect, 0, 0, 0);

    Set().RefreshSecondaryControls(m_dialog);
    EXPECT_EQ(m_dialog.m_refreshed, (std::vector<std::pair<UINT, UINT>>{{0x120, 0x4120}, {0x300, 0x4300}}));
}

TEST_F(PropertyDialogSupportTest, ReleasingForgetsEveryBoundControl)
{
    m_owner.DefineBool(0x130, false, false);
    m_owner.AddCheckBox(0, kSupportRect, kPropertyBindingMain);
    m_dialog.Add(0x130, kPropertyControlCheckBox);
    // An item of no group with a control of its own.
    auto loose = std::make_unique<CPropertyItem_bool>();
    loose->m_id = 0x131;
    CPropertyControlDesc desc;
    desc.m_kind = kPropertyControlCheckBox;
    desc.m_controlId = 0x131;
    loose->AddControlDesc(desc, true);
    Set().AddItem(std::move(loose));
    m_dialog.Add(0x131, kPropertyControlCheckBox);
    for (const auto& entry : Set().GetItems())
        entry.second->BindControls(m_dialog);
    // Releasing by a walk over the groups would miss this item, so the test first makes sure that
    // it has no group and does hold a binding.
    ASSERT_EQ(Item(0x131).m_pGroup, nullptr);
    ASSERT_EQ(Item(0x131).m_boundControls.size(), 1u);

    Set().ReleaseControls();
    EXPECT_TRUE(Item(0x130).m_boundControls.empty());
    EXPECT_TRUE(Item(0x131).m_boundControls.empty());
}

// SetUp already began page 50000, so there are four pages. List row and stack position must stay
// in step, even where a page has no form or repeats an id.
TEST_F(PropertyDialogSupportTest, ThePageListPairsTitlesWithForms)
{
    m_owner.BeginPage(50001);
    m_owner.BeginPage(50002);
    m_owner.BeginPage(50000); // a second page of the first page's id
    QListWidget list;
    QStackedWidget stack;
    auto* units = new QWidget(&stack);
    auto* ui = new QWidget;
    const std::map<UINT, QWidget*> forms = {{50000, units}, {50002, ui}};
    Set().BuildPageList(list, stack, forms);

    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Units & zoom"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Color settings"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("User Interface"));
    ASSERT_EQ(stack.count(), 4);
    EXPECT_EQ(stack.widget(0), units);
    EXPECT_NE(stack.widget(1), nullptr) << "a page without form shows an empty page";
    EXPECT_NE(stack.widget(1), units);
    EXPECT_EQ(stack.widget(2), ui);
    EXPECT_NE(stack.widget(3), units) << "one form cannot stand at two places";
}

TEST_F(PropertyDialogSupportTest, TheRegisteredDialogRunsOnEditedCopies)
{
    m_owner.DefineInt(0x140, false, 3);
    // The default is 3 and the current value becomes 8, so an edited 8 in the runner shows that
    // the copies were refreshed before the runner was called.
    m_owner.GetOptionSet()->SetInt(0x140, 8);
    int runs = 0;
    SetPropertiesDialogRunner([&](CPropertySet& set, CView* view, bool forDocument, int startPage) {
        ++runs;
        EXPECT_EQ(&set, m_owner.GetOptionSet());
        EXPECT_EQ(view, nullptr);
        EXPECT_TRUE(forDocument);
        EXPECT_EQ(startPage, 50001);
        EXPECT_STREQ(set.GetTitle(), "Einstellungen");
        auto& item = static_cast<CPropertyItem_int&>(*set.FindItem(0x140));
        EXPECT_EQ(item.m_edited, 8) << "edited copies come from the current values";
        item.m_edited = 12;
        // Exchange(true) moves the edited values into the current ones, and SaveToProfile writes
        // the current ones. In the other order the profile would hold 8 while the owner reports
        // 12.
        set.Exchange(true);
        set.SaveToProfile();
        return IDOK;
    });
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, true, 50001), IDOK);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_owner.GetOptionInt(0x140), 12);
    EXPECT_EQ(StoredInt("140"), 12);
}

// Two separate reasons to cancel: an option set without a runner, then a runner with an owner that
// began no definitions. The lambda counts and returns IDOK, so a stray call would fail both
// checks.
TEST_F(PropertyDialogSupportTest, WithoutADialogOrOptionSetTheRunIsCancelled)
{
    m_owner.DefineInt(0x150, false, 3);
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);

    int runs = 0;
    SetPropertiesDialogRunner([&](CPropertySet&, CView*, bool, int) { return ++runs, IDOK; });
    IPropertiesOwner noOptions;
    EXPECT_EQ(noOptions.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace ov
