/*
 * Lets the settings code drive Qt widgets through one control interface. The adapter takes the
 * widget and its kind from a CWnd; each operation then casts the widget to the class it needs and
 * does nothing, or reports unchecked, when the cast fails. Changes made to ranges and lists are
 * wrapped in a signal blocker, so that preparing a control does not look like a user's edit.
 */
#include "Dialogs/Properties/PropertyControlAdapter.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Dialogs/ButtonCheck.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Resources/Properties/PropertyControlDesc.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace ov {

namespace {

// Takes the bounds in either order: 100 and 10 give the range 10 to 100. Narrowing a range can
// clamp the current value, which would otherwise emit valueChanged. Double spin boxes are not
// QSpinBox objects and are left alone.
void SetSpinRange(QWidget* widget, int lower, int upper)
{
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        const OVQtSignalBlocker blocker(spin);
        spin->setRange(std::min(lower, upper), std::max(lower, upper));
    }
}

} // namespace

CPropertyControlAdapter::CPropertyControlAdapter(const CWnd& control)
    : m_widget(control.GetSafeHwnd()), m_kind(KindOfTag(control.GetKindTag()))
{
}

// Folds related tags into one kind, such as both combo box tags; an unlisted tag becomes
// kPropertyControlNone.
int CPropertyControlAdapter::KindOfTag(UINT nKindTag)
{
    switch (nKindTag) {
    case kKindCheckBox: return kPropertyControlCheckBox;
    case kKindRadioButton:
    case kKindGroupRadioButton: return kPropertyControlRadioButton;
    case kKindEdit: return kPropertyControlEdit;
    case kKindSpin: return kPropertyControlSpin;
    case kKindDoubleSpin: return kPropertyControlDoubleSpin;
    case kKindComboBox:
    case kKindEditComboBox: return kPropertyControlComboBox;
    case kKindSlider: return kPropertyControlSlider;
    case kKindPushButton: return kPropertyControlButton;
    case kKindStatic:
    case kKindStaticColor:
    case kKindGroupBox: return kPropertyControlStatic;
    default: return kPropertyControlNone;
    }
}

int CPropertyControlAdapter::GetCheck() const
{
    const auto* button = qobject_cast<const QAbstractButton*>(m_widget.data());
    return button != nullptr && button->isChecked() ? 1 : 0;
}

// Any positive state counts as checked, so 2 checks the button just as 1 does.
void CPropertyControlAdapter::SetCheck(int state)
{
    AfxSetButtonChecked(qobject_cast<QAbstractButton*>(m_widget.data()), state > 0);
}

void CPropertyControlAdapter::SetRange32(int lower, int upper)
{
    SetSpinRange(m_widget, lower, upper);
}

void CPropertyControlAdapter::SetRange(short lower, short upper)
{
    SetSpinRange(m_widget, lower, upper);
}

void CPropertyControlAdapter::SetBuddy(IPropertyControl* buddy)
{
    auto* spin = qobject_cast<QSpinBox*>(m_widget.data());
    auto* adapter = dynamic_cast<CPropertyControlAdapter*>(buddy);
    auto* edit = adapter != nullptr ? qobject_cast<QLineEdit*>(adapter->GetWidget()) : nullptr;
    // An edit that is a child of the spin box itself gets no connections here.
    if (spin == nullptr || edit == nullptr || edit->parent() == spin)
        return;
    // Both connections end with either widget.
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), edit,
                     [edit](int value) { edit->setText(QString::number(value)); });
    // textEdited fires for the user's typing but not for setText, so the update from the spin box
    // above does not come back through here.
    QObject::connect(edit, &QLineEdit::textEdited, spin, [spin](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        // Text that is no integer, such as an emptied field, leaves the spin box at its last
        // value.
        if (!ok)
            return;
        // Without the blocker, valueChanged would rewrite the edit during typing: "007" sets the
        // spin box to 7 and the edit keeps "007".
        const OVQtSignalBlocker blocker(spin);
        spin->setValue(value);
    });
}

void CPropertyControlAdapter::SetDoubleRange(double minimum, double maximum)
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(m_widget.data())) {
        const OVQtSignalBlocker blocker(spin);
        spin->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
    }
}

// The first item added to an empty combo box becomes current, which would signal a selection
// change.
void CPropertyControlAdapter::AddString(const CString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(m_widget.data())) {
        const OVQtSignalBlocker blocker(combo);
        combo->addItem(text.ToQString());
    }
}

// The bounds are not swapped as they are for spin boxes; with a maximum below the minimum, Qt
// leaves the minimum as the only value.
void CPropertyControlAdapter::SetSliderRange(int minimum, int maximum)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(m_widget.data())) {
        const OVQtSignalBlocker blocker(slider);
        slider->setRange(minimum, maximum);
    }
}

} // namespace ov
