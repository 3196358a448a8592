/*
 * Turns a list of setting steps into calls on a settings owner. DefineSettingSteps walks the list
 * once and sends pages and groups straight to the owner, items to DefineItem and the remaining
 * kinds to AddControl. Nothing is carried from step to step here: the owner's own state ties a
 * control to the item before it, so list order is the only link between them. Choices that depend
 * on the running program, such as font families and template names, are collected when their step
 * runs.
 */
#include "Settings/SettingSchema.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyControlDesc.h"
#include "Score/Parts/InstrumentTemplateDefaults.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "QtKit/FontFamilyList.h"

#include <vector>

namespace ov {

namespace {

// The settings pages are fixed forms: descriptions carry no layout.
const CRect kNoLayout;

std::vector<CString> Texts(const std::list<CString>& list)
{
    return std::vector<CString>(list.begin(), list.end());
}

// String ids win: the literal texts are used only when there are no ids. A step with neither gives
// a combo box with an empty list.
void AddCombo(IPropertiesOwner& owner, const SSettingStep& step)
{
    if (!step.choiceIds.empty()) {
        owner.AddComboBox(step.choiceIds, kNoLayout, step.binding);
        return;
    }
    std::vector<CString> texts;
    for (const char* text : step.choiceTexts)
        texts.emplace_back(text);
    owner.AddComboBox(texts, kNoLayout, step.binding, false);
}

void AddLabel(IPropertiesOwner& owner, const SSettingStep& step)
{
    // A label has no range, so the two range fields carry its two values instead.
    const int value1 = static_cast<int>(step.value);
    const int value2 = static_cast<int>(step.maximum);
    // Text takes precedence over the id. A swatch has neither, so it takes the id branch with id
    // 0.
    if (step.text != nullptr)
        owner.AddStatic(CString(step.text), kNoLayout, step.binding, value1, value2);
    else
        owner.AddStatic(step.id, kNoLayout, step.binding, value1, value2);
}

// Defaults travel as double and are turned back into the item's type here. Command and define
// steps ignore the load flag.
void DefineItem(IPropertiesOwner& owner, const SSettingStep& step, const SettingDefaultText& defaults)
{
    switch (step.kind) {
    case ESettingStep::kBool:
        owner.DefineBool(step.id, step.load, step.value != 0.0);
        break;
    case ESettingStep::kInt:
        owner.DefineInt(step.id, step.load, static_cast<int>(step.value));
        break;
    case ESettingStep::kDword:
        // A double holds every 32-bit value exactly, so even 4294967295 comes back unchanged.
        owner.DefineDword(step.id, step.load, static_cast<DWORD>(step.value));
        break;
    case ESettingStep::kDouble:
        owner.DefineDouble(step.id, step.load, step.value);
        break;
    case ESettingStep::kString: {
        // The callback is called only for a computed source, so a table whose texts are all given
        // never reaches it.
        const CString text = step.source == ESettingDefault::kGiven ? CString(step.text) : defaults(step.source, step.id);
        owner.DefineString(step.id, step.load, text, step.emptyMeansDefault);
        break;
    }
    case ESettingStep::kBinary:
        owner.DefineBinary(step.id, step.load, {});
        break;
    case ESettingStep::kCommand:
        owner.DefineCommand(step.id, step.command);
        break;
    case ESettingStep::kDefine:
        // The function pointer is called unchecked, so a kDefine step must carry one.
        step.define(owner);
        break;
    default:
        break;
    }
}

void AddControl(IPropertiesOwner& owner, const SSettingStep& step)
{
    // The casts drop fractions, which suits the integer controls. For a radio button the minimum
    // is its own value, and the double spin below reads the step's fields directly to keep its
    // fractions.
    const int minimum = static_cast<int>(step.value);
    const int maximum = static_cast<int>(step.maximum);
    switch (step.kind) {
    case ESettingStep::kLabel:
        AddLabel(owner, step);
        break;
    case ESettingStep::kChannelLabel: {
        CString caption;
        // The string resource is the format itself, so it needs exactly one conversion, for an
        // unsigned number. With value 3, a resource reading "Channel %u" would become "Channel 3".
        caption.Format(LoadResString(step.id), static_cast<unsigned>(step.value));
        owner.AddStatic(caption, kNoLayout, step.binding, 0, 0);
        break;
    }
    case ESettingStep::kButton:
        owner.AddButton(step.id, kNoLayout, step.binding);
        break;
    case ESettingStep::kCheckBox:
        if (step.text != nullptr)
            owner.AddCheckBox(CString(step.text), kNoLayout, step.binding);
        else
            owner.AddCheckBox(step.id, kNoLayout, step.binding);
        break;
    case ESettingStep::kRadio:
        owner.AddRadioButton(step.id, kNoLayout, step.binding, minimum);
        break;
    case ESettingStep::kEdit:
        owner.AddEdit(kNoLayout, step.binding, step.subkind, minimum, maximum, nullptr, 0);
        break;
    case ESettingStep::kSpin:
        owner.AddSpin(kNoLayout, step.binding, minimum, maximum);
        break;
    case ESettingStep::kDoubleSpin:
        owner.AddDoubleSpin(kNoLayout, step.binding, step.value, step.maximum);
        break;
    case ESettingStep::kCombo:
        AddCombo(owner, step);
        break;
    case ESettingStep::kFontCombo: {
        std::list<CString> families;
        FillFontFamilyList(families);
        owner.AddComboBox(Texts(families), kNoLayout, step.binding, false);
        break;
    }
    case ESettingStep::kTemplateCombo: {
        std::list<CString> names;
        FillInstrumentTemplateNames(names);
        owner.AddComboBox(Texts(names), kNoLayout, step.binding, false);
        break;
    }
    case ESettingStep::kSlider:
        // For a slider, text is the format of the shown value and not a caption.
        owner.AddSlider(kNoLayout, minimum, maximum, step.binding, kSliderSubkindValueText, &kNoLayout, step.text);
        break;
    default:
        break;
    }
}

} // namespace

void DefineSettingSteps(IPropertiesOwner& owner, const SettingSteps& steps, const SettingDefaultText& defaults)
{
    // An item has to stand before its controls in the table; moving a control step past another
    // item binds it to that item.
    for (const SSettingStep& step : steps) {
        switch (step.kind) {
        case ESettingStep::kPage:
            owner.BeginPage(step.id);
            break;
        case ESettingStep::kGroup:
            if (step.text != nullptr)
                owner.BeginGroup(CString(step.text), kNoLayout);
            else
                owner.BeginGroup(step.id, kNoLayout);
            break;
        case ESettingStep::kBool:
        case ESettingStep::kInt:
        case ESettingStep::kDword:
        case ESettingStep::kDouble:
        case ESettingStep::kString:
        case ESettingStep::kBinary:
        case ESettingStep::kCommand:
        case ESettingStep::kDefine:
            DefineItem(owner, step, defaults);
            break;
        // A new item kind must be listed above as well as in DefineItem. Otherwise it lands in
        // AddControl, whose default branch drops it without a message.
        default:
            AddControl(owner, step);
            break;
        }
    }
}

// The list is not cleared first, so a caller wanting only the template names passes an empty one.
// The templates are loaded afresh into a local list on each call.
void FillInstrumentTemplateNames(std::list<CString>& names)
{
    CInstrumentTemplateList templates;
    LoadDefaultInstrumentTemplates(templates);
    for (int row = 0; row < templates.GetCount(); ++row)
        names.emplace_back(templates.GetTemplate(row).name);
}

} // namespace ov
