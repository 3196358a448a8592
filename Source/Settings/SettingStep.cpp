/*
 * Builds the steps that the schema tables are written in. Each public factory goes through one of
 * three helpers, Item, Control or Captioned, or fills a step directly, and leaves the other fields
 * at the defaults of SSettingStep. The factories touch no settings owner; a step has no effect
 * until DefineSettingSteps runs it. Several fields serve more than one kind, so the factory and
 * the code that runs the kind must agree on what value, maximum and text hold.
 */
#include "Settings/SettingStep.h"

#include "Resources/Properties/PropertyControlDesc.h"

namespace ov {

namespace setting {

namespace {

// Neither 1 nor 2, the two bindings that name a control id, so the control belongs to no item.
constexpr int kUnbound = 0;

// The default is held as a double whatever the item's type; DefineItem converts it back by kind.
SSettingStep Item(ESettingStep kind, UINT id, double defaultValue, bool load)
{
    SSettingStep step(kind);
    step.id = id;
    step.value = defaultValue;
    step.load = load;
    return step;
}

// Leaves binding at the step's default of 1, so these controls are bound to the item's id without
// naming it.
SSettingStep Control(ESettingStep kind, double minimum = 0.0, double maximum = 0.0)
{
    SSettingStep step(kind);
    step.value = minimum;
    step.maximum = maximum;
    return step;
}

// Callers give an id or a text and leave the other 0 or null. Where both forms exist, the text is
// preferred when the step runs. Pages and groups pass kUnbound because their steps are run without
// a binding.
SSettingStep Captioned(ESettingStep kind, UINT captionId, const char* caption, int binding)
{
    SSettingStep step(kind);
    step.id = captionId;
    step.text = caption;
    step.binding = binding;
    return step;
}

} // namespace

SSettingStep Page(UINT titleId)
{
    return Captioned(ESettingStep::kPage, titleId, nullptr, kUnbound);
}

SSettingStep Group(UINT titleId)
{
    return Captioned(ESettingStep::kGroup, titleId, nullptr, kUnbound);
}

SSettingStep Group(const char* title)
{
    return Captioned(ESettingStep::kGroup, 0, title, kUnbound);
}

// True is stored as 1.0 and false as 0.0; DefineItem tests for non-zero.
SSettingStep Bool(UINT id, bool defaultValue, bool load)
{
    return Item(ESettingStep::kBool, id, defaultValue ? 1.0 : 0.0, load);
}

SSettingStep Int(UINT id, int defaultValue, bool load)
{
    return Item(ESettingStep::kInt, id, defaultValue, load);
}

SSettingStep Dword(UINT id, DWORD defaultValue, bool load)
{
    return Item(ESettingStep::kDword, id, defaultValue, load);
}

SSettingStep Double(UINT id, double defaultValue, bool load)
{
    return Item(ESettingStep::kDouble, id, defaultValue, load);
}

// Only the pointer is kept, so the text must live as long as the step, as a string literal does.
// The source stays kGiven, which makes DefineItem use this text.
SSettingStep Text(UINT id, const char* defaultText, bool load)
{
    SSettingStep step = Item(ESettingStep::kString, id, 0.0, load);
    step.text = defaultText;
    return step;
}

// The default is not known here: DefineItem asks its callback with this source and the item's id.
// Such items are always loaded.
SSettingStep Text(UINT id, ESettingDefault source, bool emptyMeansDefault)
{
    SSettingStep step = Item(ESettingStep::kString, id, 0.0, kLoad);
    step.source = source;
    step.emptyMeansDefault = emptyMeansDefault;
    return step;
}

SSettingStep Binary(UINT id)
{
    return Item(ESettingStep::kBinary, id, 0.0, kLoad);
}

SSettingStep Command(UINT id, UINT command)
{
    SSettingStep step(ESettingStep::kCommand);
    step.id = id;
    step.command = command;
    return step;
}

// The function is only stored; it runs when its turn in the list comes, with the owner as its
// argument.
SSettingStep Define(void (*define)(IPropertiesOwner&))
{
    SSettingStep step(ESettingStep::kDefine);
    step.define = define;
    return step;
}

SSettingStep Label(UINT captionId)
{
    return Captioned(ESettingStep::kLabel, captionId, nullptr, kUnbound);
}

SSettingStep Label(const char* caption)
{
    return Captioned(ESettingStep::kLabel, 0, caption, kUnbound);
}

// Id 0 and null text give a label without a caption of its own. The two values travel in value and
// maximum, and the secondary binding keeps it apart from the item's main control.
SSettingStep Swatch(int value1, int value2)
{
    SSettingStep step = Captioned(ESettingStep::kLabel, 0, nullptr, kPropertyBindingSecondary);
    step.value = value1;
    step.maximum = value2;
    return step;
}

// The channel number is put into the caption when the step runs, not here.
SSettingStep ChannelLabel(UINT formatId, int channel)
{
    SSettingStep step = Captioned(ESettingStep::kChannelLabel, formatId, nullptr, kUnbound);
    step.value = channel;
    return step;
}

SSettingStep Button(UINT captionId)
{
    return Captioned(ESettingStep::kButton, captionId, nullptr, kPropertyBindingMain);
}

SSettingStep CheckBox(UINT captionId)
{
    return Captioned(ESettingStep::kCheckBox, captionId, nullptr, kPropertyBindingMain);
}

SSettingStep CheckBox(const char* caption)
{
    return Captioned(ESettingStep::kCheckBox, 0, caption, kPropertyBindingMain);
}

SSettingStep Radio(UINT captionId, int value)
{
    SSettingStep step = Captioned(ESettingStep::kRadio, captionId, nullptr, kPropertyBindingMain);
    step.value = value;
    return step;
}

// The subkind is the only difference from Edit. The spin control itself is a separate step.
SSettingStep SpinEdit(int minimum, int maximum)
{
    SSettingStep step = Control(ESettingStep::kEdit, minimum, maximum);
    step.subkind = kEditSubkindSpinBuddy;
    return step;
}

SSettingStep Edit(int minimum, int maximum)
{
    return Control(ESettingStep::kEdit, minimum, maximum);
}

SSettingStep Spin(int minimum, int maximum)
{
    return Control(ESettingStep::kSpin, minimum, maximum);
}

// Fractions survive here: a minimum of 0.5 reaches the control as 0.5, while Spin takes whole
// numbers only.
SSettingStep DoubleSpin(double minimum, double maximum)
{
    return Control(ESettingStep::kDoubleSpin, minimum, maximum);
}

// The ids are copied into the step's vector, since an initializer list's array does not outlive
// the call.
SSettingStep Combo(std::initializer_list<UINT> choiceIds)
{
    SSettingStep step = Control(ESettingStep::kCombo);
    step.choiceIds = choiceIds;
    return step;
}

// Copies the pointers but not the characters, so the choices should be literals.
SSettingStep Combo(std::initializer_list<const char*> choices)
{
    SSettingStep step = Control(ESettingStep::kCombo);
    step.choiceTexts = choices;
    return step;
}

SSettingStep FontCombo()
{
    return Control(ESettingStep::kFontCombo);
}

SSettingStep TemplateCombo()
{
    return Control(ESettingStep::kTemplateCombo);
}

// The format shares the text field with captions and must outlive the step too.
SSettingStep Slider(int minimum, int maximum, const char* format)
{
    SSettingStep step = Control(ESettingStep::kSlider, minimum, maximum);
    step.text = format;
    return step;
}

} // namespace setting

} // namespace ov
