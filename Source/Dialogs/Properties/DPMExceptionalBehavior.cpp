/*
 * Keeps dependent controls of the properties dialog in step with each other. Update reads the
 * current state from the widgets and compares it with the unit and rule stored by Remember. Update
 * stores nothing itself, so Remember has to follow it; otherwise a second Update(false) would
 * convert the same length again.
 */
#include "Dialogs/Properties/DPMExceptionalBehavior.h"

#include "Dialogs/Properties/DialogPropertiesManager.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace ov {

namespace {

constexpr UINT kIdPageUnits = 48;
constexpr UINT kIdCalibrationLength = 49;
constexpr UINT kIdFirstSaveRule = 112;
constexpr int kSaveRuleCount = 4;
constexpr UINT kIdMinutesEdit = 116;
constexpr UINT kIdMinutesSpin = 117;
constexpr UINT kIdActionsEdit = 118;
constexpr UINT kIdActionsSpin = 119;
constexpr double kCentimetresPerInch = 2.54;

} // namespace

CDPMExceptionalBehavior::CDPMExceptionalBehavior(CDialogPropertiesManager& dialog) : m_dialog(dialog) {}

CDPMExceptionalBehavior::~CDPMExceptionalBehavior() = default;

void CDPMExceptionalBehavior::Update(bool initial)
{
    // The first pass has no earlier unit to convert from, so it only sets the enabled state.
    if (!initial)
        UpdateUnits();
    const int rule = CheckedSaveRule();
    if (rule < 0 || (!initial && rule == m_nLastSaveRule))
        return;
    CPropertyDialogControls& controls = m_dialog.GetControls();
    // Rule 0 enables minutes, 1 actions, 2 both, and 3 neither.
    const bool minutes = rule == 0 || rule == 2;
    const bool actions = rule == 1 || rule == 2;
    for (const UINT id : {kIdMinutesEdit, kIdMinutesSpin}) {
        if (QWidget* widget = controls.FindWidget(id))
            widget->setEnabled(minutes);
    }
    for (const UINT id : {kIdActionsEdit, kIdActionsSpin}) {
        if (QWidget* widget = controls.FindWidget(id))
            widget->setEnabled(actions);
    }
}

void CDPMExceptionalBehavior::UpdateUnits()
{
    CPropertyDialogControls& controls = m_dialog.GetControls();
    auto* units = qobject_cast<QComboBox*>(controls.FindWidget(kIdPageUnits));
    if (units == nullptr || units->currentIndex() == m_nLastUnits)
        return;
    auto* length = qobject_cast<QLineEdit*>(controls.FindWidget(kIdCalibrationLength));
    // Only indexes 0 (inches) and 1 (centimetres) can be converted from; the initial -1 leaves the
    // text untouched.
    if (length != nullptr && (m_nLastUnits == 0 || m_nLastUnits == 1)) {
        // The length keeps its physical size; a text that is no number is
        // left for the exchange to report.
        QString text = length->text().trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        double value = text.toDouble(&ok);
        if (ok) {
            // From 0 to 1, "10" becomes "25.40"; back from 1 to 0, "25.40" becomes "10.00".
            if (m_nLastUnits == 0 && units->currentIndex() == 1)
                value *= kCentimetresPerInch;
            else if (m_nLastUnits == 1 && units->currentIndex() == 0)
                value /= kCentimetresPerInch;
            length->setText(QString::number(value, 'f', 2));
        }
    }
}

void CDPMExceptionalBehavior::Remember()
{
    CPropertyDialogControls& controls = m_dialog.GetControls();
    if (auto* units = qobject_cast<QComboBox*>(controls.FindWidget(kIdPageUnits)))
        m_nLastUnits = units->currentIndex();
    const int rule = CheckedSaveRule();
    // Keeping the old rule when nothing is checked means m_nLastSaveRule never returns to -1.
    if (rule >= 0)
        m_nLastSaveRule = rule;
}

int CDPMExceptionalBehavior::CheckedSaveRule() const
{
    CPropertyDialogControls& controls = m_dialog.GetControls();
    int rule = -1;
    for (int i = 0; i < kSaveRuleCount; ++i) {
        auto* radio = qobject_cast<QAbstractButton*>(controls.FindWidget(kIdFirstSaveRule + static_cast<UINT>(i)));
        if (radio != nullptr && radio->isChecked())
            rule = i;
    }
    return rule;
}

} // namespace ov
