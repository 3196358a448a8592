/*
 * Handles what a setting needs whatever its value type: the descriptions of its controls and the
 * pointers to the live ones. Descriptions are collected first; BindControls looks each one up on
 * an open dialog and appends the controls found in description order, and the radio functions work
 * on that list alone. The pointers are not owned, so ReleaseControls has to run before the
 * dialog's controls are destroyed.
 */
#include "Resources/Properties/PropertyItem.h"

#include "Resources/Properties/PropertyControl.h"
#include "Resources/Properties/PropertyDialog.h"

#include <utility>

namespace ov {

namespace {

// The control under the id when it is of the kind; kinds 7 to 10 are only
// ever driven as what they are.
IPropertyControl* FindControl(IPropertyDialog& dialog, UINT controlId, int kind)
{
    IPropertyControl* control = dialog.GetDlgItem(controlId);
    if (control == nullptr)
        return nullptr;
    // Lower kinds pass unchecked, so such a description binds whatever control carries its id.
    if (kind >= kPropertyControlSpin && control->GetControlKind() != kind)
        return nullptr;
    return control;
}

} // namespace

CPropertyItem::CPropertyItem(DWORD typeCode) : m_typeCode(typeCode) {}

CPropertyItem::~CPropertyItem() = default;

void CPropertyItem::ReadFromStream(IPropertyStreamReader& /*reader*/) {}

void CPropertyItem::WriteToStream(IPropertyStreamWriter& /*writer*/) {}

void CPropertyItem::AddControlDesc(CPropertyControlDesc desc, bool mainBinding)
{
    if (mainBinding)
        m_mainControlKind = desc.m_kind;
    m_controlDescs.push_back(std::move(desc));
}

void CPropertyItem::BindControls(IPropertyDialog& dialog)
{
    for (const CPropertyControlDesc& desc : m_controlDescs) {
        IPropertyControl* control = FindControl(dialog, desc.m_controlId, desc.m_kind);
        if (control == nullptr)
            continue;
        IPropertyControl* buddy = nullptr;
        switch (desc.m_kind) {
        case kPropertyControlEdit:
            if (desc.m_subkind == kEditSubkindSpinBuddy) {
                // The buddy is looked up under the id right after the edit's: an edit 1200 takes
                // the spin button 1201. Without one the edit is still bound alone.
                buddy = FindControl(dialog, desc.m_controlId + 1, kPropertyControlSpin);
                if (buddy != nullptr) {
                    buddy->SetRange32(desc.m_minimum, desc.m_maximum);
                    buddy->SetBuddy(control);
                }
            }
            break;
        case kPropertyControlSpin:
            // A spin button of its own takes the 16-bit range of the
            // classic control.
            control->SetRange(static_cast<short>(desc.m_minimum), static_cast<short>(desc.m_maximum));
            break;
        case kPropertyControlDoubleSpin:
            control->SetDoubleRange(desc.m_doubleMinimum, desc.m_doubleMaximum);
            break;
        case kPropertyControlComboBox:
            for (const CString& text : desc.m_texts)
                control->AddString(text);
            break;
        case kPropertyControlSlider:
            control->SetSliderRange(desc.m_minimum, desc.m_maximum);
            break;
        default:
            break;
        }
        // Binding only appends, so a second binding without ReleaseControls in between would keep
        // the old pointers and shift the radio indexes.
        m_boundControls.push_back(control);
        if (buddy != nullptr)
            m_boundControls.push_back(buddy);
    }
}

void CPropertyItem::SetRadioIndex(int index)
{
    int radio = 0;
    // Only bound radio buttons are counted: with one other control and two radio buttons bound,
    // index 1 checks the second radio button. An index outside the count clears them all.
    for (IPropertyControl* control : m_boundControls) {
        if (control->GetControlKind() != kPropertyControlRadioButton)
            continue;
        control->SetCheck(radio == index ? 1 : 0);
        ++radio;
    }
}

int CPropertyItem::GetRadioIndex() const
{
    int radio = 0;
    for (const IPropertyControl* control : m_boundControls) {
        if (control->GetControlKind() != kPropertyControlRadioButton)
            continue;
        if (control->GetCheck() != 0)
            return radio;
        ++radio;
    }
    // Three unchecked buttons give 3, which SetRadioIndex turns back into none checked.
    return radio;
}

void CPropertyItem::ReleaseControls()
{
    m_boundControls.clear();
}

} // namespace ov
