// CDialogPropertiesManager's data exchange between the items' edited copies
// and the page controls, and the value texts of sliders.

#include "Dialogs/Properties/DialogPropertiesManager.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Resources/Properties/PropertyItem_bool.h"
#include "Resources/Properties/PropertyItem_double.h"
#include "Resources/Properties/PropertyItem_int.h"
#include "Resources/Properties/PropertyItem_string.h"
#include "Resources/Properties/PropertySet.h"

#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace ov {

namespace {

// The slider's value text: the format with "%d" (or "%i") replaced by the
// position and "%%" by "%". Any other conversion is kept as text, so a
// format can never read an argument it was not given.
QString FormatSliderValue(const CString& format, int position)
{
    // With position 50, "%d %%" becomes "50 %", while "%s" and "%5d" come out unchanged.
    const QString text = format.ToQString();
    QString result;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // At the last character next is a null QChar, which matches neither conversion, so a
        // trailing "%" is kept as text.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && next == QLatin1Char('%')) {
            result += QLatin1Char('%');
            // Skipping the second "%" keeps it from starting a conversion of its own: "%%d" gives
            // the text "%d", not a number.
            ++i;
        } else if (c == QLatin1Char('%') && (next == QLatin1Char('d') || next == QLatin1Char('i'))) {
            result += QString::number(position);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

int& EditedInt(CPropertyItem& item)
{
    // The cast is unchecked, so call this only after m_typeCode has been found to be
    // kPropertyTypeInt.
    return static_cast<CPropertyItem_int&>(item).m_edited;
}

// The radio buttons of the item that the pages have.
int RadioCount(const CPropertyItem& item, const CPropertyDialogControls& controls)
{
    return static_cast<int>(std::count_if(item.m_controlDescs.begin(), item.m_controlDescs.end(),
                                          [&controls](const CPropertyControlDesc& desc) {
                                              // Buttons that are described but have no widget are
                                              // left out, because the count serves as the upper
                                              // limit for a valid radio index when saving.
                                              return desc.m_kind == kPropertyControlRadioButton &&
                                                     controls.FindWidget(desc.m_controlId) != nullptr;
                                          }));
}

} // namespace

// Runs in both directions: loading when m_bSaveAndValidate is FALSE, saving otherwise. The header
// is bound before the test for a set, so it is bound even when there is nothing to edit.
void CDialogPropertiesManager::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdPageHeader, m_header);
    if (m_pSet == nullptr)
        return;
    for (const auto& entry : m_pSet->GetItems()) {
        // An item without a widget is neither clamped nor exchanged, so its edited value passes
        // through the dialog unchanged, even when it lies outside the range a control would allow.
        if (m_controls.FindWidget(entry.first) == nullptr)
            continue;
        // Clamping must come before the load. An index of 5 in a combo box with three entries
        // would otherwise select nothing, and the next save would store -1.
        if (pDX->m_bSaveAndValidate == FALSE)
            ClampToControlRange(*entry.second);
        ExchangeItem(pDX, *entry.second);
    }
}

// Takes the limits from the description that matches both the item's id and its main control kind.
// Without such a description, or for a kind that has no range here, such as a check box or radio
// button, the value is left alone.
void CDialogPropertiesManager::ClampToControlRange(CPropertyItem& item)
{
    const CPropertyControlDesc* main = nullptr;
    for (const CPropertyControlDesc& desc : item.m_controlDescs) {
        if (desc.m_controlId == item.m_id && desc.m_kind == item.m_mainControlKind) {
            main = &desc;
            break;
        }
    }
    if (main == nullptr)
        return;
    // 0 to -1 is an empty range that stands for "no limits": a case that sets none, such as an
    // edit without a spin buddy, fails the final test and nothing is clamped.
    int minimum = 0;
    int maximum = -1;
    switch (main->m_kind) {
    case kPropertyControlEdit:
        if (main->m_subkind == kEditSubkindSpinBuddy) {
            minimum = main->m_minimum;
            maximum = main->m_maximum;
        }
        break;
    case kPropertyControlSpin:
    case kPropertyControlSlider:
        minimum = main->m_minimum;
        maximum = main->m_maximum;
        break;
    case kPropertyControlComboBox:
        // The valid indexes end at the entry count less one: with three entries a stored 7 becomes
        // 2. With no entries the maximum stays -1 and the value is kept.
        maximum = static_cast<int>(main->m_texts.size()) - 1;
        break;
    case kPropertyControlDoubleSpin:
        // Doubles are clamped here and return at once, since the code after the switch handles int
        // items only. The limits are compared first because std::clamp requires them in order.
        if (item.m_typeCode == kPropertyTypeDouble && main->m_doubleMinimum <= main->m_doubleMaximum) {
            double& edited = static_cast<CPropertyItem_double&>(item).m_edited;
            edited = std::clamp(edited, main->m_doubleMinimum, main->m_doubleMaximum);
        }
        return;
    default:
        return;
    }
    if (item.m_typeCode == kPropertyTypeInt && minimum <= maximum)
        EditedInt(item) = std::clamp(EditedInt(item), minimum, maximum);
}

// Chooses by main control kind and then by value type; a pair without a branch does nothing. The
// type test also guards the static_cast to the item's class, so a new branch needs one too. Where
// a Qt widget is loaded directly, its signals are blocked so that loading does not run the
// handlers for user changes, such as the units combo box's OnControlChanged.
void CDialogPropertiesManager::ExchangeItem(CDataExchange* pDX, CPropertyItem& item)
{
    const int nID = static_cast<int>(item.m_id);
    const bool save = pDX->m_bSaveAndValidate != FALSE;
    QWidget* widget = m_controls.FindWidget(item.m_id);
    switch (item.m_mainControlKind) {
    case kPropertyControlCheckBox:
        if (item.m_typeCode == kPropertyTypeBool)
            DDX_Check(pDX, nID, static_cast<CPropertyItem_bool&>(item).m_edited);
        else if (item.m_typeCode == kPropertyTypeInt)
            DDX_Check(pDX, nID, EditedInt(item));
        break;
    case kPropertyControlRadioButton:
        if (item.m_typeCode != kPropertyTypeInt)
            break;
        if (!save) {
            // The edited int is the index of the checked button. In a group of two, 0 and 1 are
            // saved, while an index of 2 or more counts as no button checked and leaves the edited
            // value as it was.
            item.SetRadioIndex(EditedInt(item));
        } else if (const int radio = item.GetRadioIndex(); radio < RadioCount(item, m_controls)) {
            // With no button checked the group shows a value it has no
            // button for (a rule only the profile can hold): it stays.
            EditedInt(item) = radio;
        }
        break;
    case kPropertyControlEdit:
        if (item.m_typeCode == kPropertyTypeDouble) {
            DDX_Text(pDX, nID, static_cast<CPropertyItem_double&>(item).m_edited);
        } else if (item.m_typeCode == kPropertyTypeInt) {
            DDX_Text(pDX, nID, EditedInt(item));
            // An int edit may have a spin box under the next id, as edit 116 has 117. Loading
            // brings that box to the same number, so that its next step starts from the value
            // shown. Saving reads the edit alone.
            auto* spin = qobject_cast<QSpinBox*>(m_controls.FindWidget(item.m_id + 1));
            if (!save && spin != nullptr && spin->value() != EditedInt(item)) {
                const OVQtSignalBlocker blocker(spin);
                spin->setValue(EditedInt(item));
            }
        } else if (item.m_typeCode == kPropertyTypeString || item.m_typeCode == kPropertyTypeFilePath) {
            DDX_Text(pDX, nID, static_cast<CPropertyItem_string&>(item).m_edited);
        }
        break;
    case kPropertyControlSpin:
        if (auto* spin = qobject_cast<QSpinBox*>(widget); spin != nullptr && item.m_typeCode == kPropertyTypeInt) {
            if (save) {
                EditedInt(item) = spin->value();
            } else {
                const OVQtSignalBlocker blocker(spin);
                spin->setValue(EditedInt(item));
            }
        }
        break;
    case kPropertyControlDoubleSpin:
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget);
            spin != nullptr && item.m_typeCode == kPropertyTypeDouble) {
            double& edited = static_cast<CPropertyItem_double&>(item).m_edited;
            if (save) {
                edited = spin->value();
            } else {
                const OVQtSignalBlocker blocker(spin);
                spin->setValue(edited);
            }
        }
        break;
    case kPropertyControlComboBox:
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // An int item stores the position of the entry, a string item its text.
            if (item.m_typeCode == kPropertyTypeInt) {
                if (save) {
                    EditedInt(item) = combo->currentIndex();
                } else {
                    const OVQtSignalBlocker blocker(combo);
                    combo->setCurrentIndex(EditedInt(item));
                }
            } else if (item.m_typeCode == kPropertyTypeString) {
                CString& edited = static_cast<CPropertyItem_string&>(item).m_edited;
                if (save) {
                    // Index -1 means that no entry is selected; the stored text may be showing as
                    // the placeholder, so the edited copy is not overwritten.
                    if (combo->currentIndex() >= 0)
                        edited = CString(combo->itemText(combo->currentIndex()));
                } else {
                    // A stored text that is no entry (a font family this
                    // machine lacks) shows as the combo box's placeholder
                    // and is kept until the user picks an entry.
                    const int index = combo->findText(edited.ToQString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
                    const OVQtSignalBlocker blocker(combo);
                    // The placeholder is cleared when the text is found, so that a name left from
                    // an earlier load cannot show up again. Index -1 deselects, which is what
                    // makes the placeholder visible.
                    combo->setPlaceholderText(index >= 0 ? QString() : edited.ToQString());
                    combo->setCurrentIndex(index);
                }
            }
        }
        break;
    case kPropertyControlSlider:
        if (item.m_typeCode == kPropertyTypeInt) {
            DDX_Slider(pDX, nID, EditedInt(item));
            // The label is set here because the slider emits valueChanged only when its position
            // changes; a load that leaves the position as it was would not update the text.
            if (!save)
                UpdateSliderLabel(item.m_id);
        }
        break;
    default:
        break;
    }
}

// Reads the position from the slider and not from the edited copy, so the text follows a drag
// before anything is saved. For slider 200 at 80 with the format "%d%%", label 201 shows "80%".
BOOL CDialogPropertiesManager::UpdateSliderLabel(UINT nSliderId)
{
    CPropertyItem* item = m_pSet != nullptr ? m_pSet->FindItem(nSliderId) : nullptr;
    if (item == nullptr)
        return FALSE;
    const CPropertyControlDesc* slider = nullptr;
    for (const CPropertyControlDesc& desc : item->m_controlDescs) {
        // The first description with the slider's id decides; if it is of another kind or has no
        // format text, the result is FALSE and no later one is tried.
        if (desc.m_controlId == nSliderId) {
            slider = &desc;
            break;
        }
    }
    if (slider == nullptr || slider->m_kind != kPropertyControlSlider || slider->m_subkind != kSliderSubkindValueText ||
        slider->m_texts.empty() || slider->m_texts.front().IsEmpty())
        return FALSE;
    auto* control = qobject_cast<QAbstractSlider*>(m_controls.FindWidget(nSliderId));
    auto* label = qobject_cast<QLabel*>(m_controls.FindWidget(nSliderId + 1));
    if (control == nullptr || label == nullptr)
        return FALSE;
    label->setText(FormatSliderValue(slider->m_texts.front(), control->value()));
    return TRUE;
}

} // namespace ov
