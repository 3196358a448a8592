#pragma once

// One step of a settings schema, as data: a page or group of the
// Properties dialog, an item with its id, type, load flag and default, or
// the description of a control bound to the item defined last. A schema is
// a list of steps in definition order; DefineSettingSteps runs it on a
// settings owner's definition builder. The factories below give each step
// the form the schema tables read in.

#include "Mac/MacMFC/WinTypes.h"

#include <initializer_list>
#include <vector>

namespace ov {

class IPropertiesOwner;

enum class ESettingStep {
    kPage, // id: the title's string id
    kGroup, // id: the title's string id, or text
    kBool,
    kInt,
    kDword,
    kDouble,
    kString,
    kBinary, // an empty default
    kCommand, // id, command: the command its button sends
    kDefine, // an item another part of the program defines itself
    kLabel, // caption (string id or text), binding, two values
    kChannelLabel, // caption id formatted with the channel number (value)
    kButton, // caption id
    kCheckBox, // caption (string id or text)
    kRadio, // caption id, value: the radio's value
    kEdit, // spin marker, minimum, maximum
    kSpin, // minimum, maximum
    kDoubleSpin, // minimum, maximum
    kCombo, // choices (string ids or texts)
    kFontCombo, // the installed font families
    kTemplateCombo, // the names of the built-in instrument templates
    kSlider, // minimum, maximum, value format (text)
};

// Where a text item's default comes from when the table cannot give it.
enum class ESettingDefault {
    kGiven, // the step's text
    kDocumentsFolder,
    kSampleFilesFolder, // the sub-folder of the sample files in the documents folder
    kPlugIn, // the software-instrument plug-in model
};

struct SSettingStep {
    explicit SSettingStep(ESettingStep stepKind) : kind(stepKind) {}

    ESettingStep kind;
    UINT id = 0; // item id, page or group title, caption string id; 0 for none
    bool load = true; // items: read from the profile when defined
    bool emptyMeansDefault = false; // text items: a stored empty text gives the default
    double value = 0.0; // item default; control minimum; radio value; label's first value
    double maximum = 0.0; // control maximum; label's second value
    int binding = 1; // controls: 1 the item's id, 2 the id + 0x4000, else none
    int subkind = 0; // edit box: 7 with a spin buddy
    UINT command = 0;
    const char* text = nullptr; // text default, literal caption or title, slider format
    ESettingDefault source = ESettingDefault::kGiven;
    std::vector<UINT> choiceIds;
    std::vector<const char*> choiceTexts;
    void (*define)(IPropertiesOwner&) = nullptr;
};

using SettingSteps = std::vector<SSettingStep>;

// Load flags of the item factories.
constexpr bool kLoad = true;
constexpr bool kNoLoad = false;

namespace setting {

SSettingStep Page(UINT titleId);
SSettingStep Group(UINT titleId);
SSettingStep Group(const char* title);
SSettingStep Bool(UINT id, bool defaultValue, bool load = kLoad);
SSettingStep Int(UINT id, int defaultValue, bool load = kLoad);
SSettingStep Dword(UINT id, DWORD defaultValue, bool load = kLoad);
SSettingStep Double(UINT id, double defaultValue, bool load = kLoad);
SSettingStep Text(UINT id, const char* defaultText, bool load = kLoad);
// A text item whose default the program computes; emptyMeansDefault: a
// stored empty text gives it.
SSettingStep Text(UINT id, ESettingDefault source, bool emptyMeansDefault = false);
SSettingStep Binary(UINT id);
SSettingStep Command(UINT id, UINT command);
SSettingStep Define(void (*define)(IPropertiesOwner&));

// An unbound label with its caption.
SSettingStep Label(UINT captionId);
SSettingStep Label(const char* caption);
// A label bound to the item's second control id: a colour swatch, the
// calibration line (values 1, 0).
SSettingStep Swatch(int value1 = 0, int value2 = 0);
SSettingStep ChannelLabel(UINT formatId, int channel);
SSettingStep Button(UINT captionId);
SSettingStep CheckBox(UINT captionId = 0);
SSettingStep CheckBox(const char* caption);
SSettingStep Radio(UINT captionId, int value);
// An edit box, with a spin buddy or without one.
SSettingStep SpinEdit(int minimum, int maximum);
SSettingStep Edit(int minimum, int maximum);
SSettingStep Spin(int minimum, int maximum);
SSettingStep DoubleSpin(double minimum, double maximum);
SSettingStep Combo(std::initializer_list<UINT> choiceIds);
SSettingStep Combo(std::initializer_list<const char*> choices);
SSettingStep FontCombo();
SSettingStep TemplateCombo();
SSettingStep Slider(int minimum, int maximum, const char* format);

} // namespace setting

} // namespace ov
