/*
 * Builds the autosave page from its form and gives the widgets the control ids under which the
 * dialog exchanges them; radio button toggles go straight to the dialog.
 */
#include "Dialogs/Properties/OVQtPropertiesAutosavePage.h"

#include "Dialogs/Properties/DialogPropertiesManager.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "ui_PropertiesAutosavePage.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace ov {

OVQtPropertiesAutosavePage::OVQtPropertiesAutosavePage(CDialogPropertiesManager& dialog, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesAutosavePage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->radioBtnEveryMins, 112, 0);
    SetControlID(m_ui->radioBtnEveryActions, 113, 0);
    SetControlID(m_ui->spinBoxSaveEveryMins->GetBuddyEdit(), 116, 0);
    SetControlID(m_ui->spinBoxSaveEveryMins, 117, 0);
    SetControlID(m_ui->spinBoxSaveEveryActions->GetBuddyEdit(), 118, 0);
    SetControlID(m_ui->spinBoxSaveEveryActions, 119, 0);
    // toggled fires on unchecking as well as on checking, so one switch between the rules can
    // reach OnControlCommand twice.
    connect(m_ui->radioBtnEveryMins, &QRadioButton::toggled, &dialog, [&dialog] { dialog.OnControlCommand(112); });
    connect(m_ui->radioBtnEveryActions, &QRadioButton::toggled, &dialog,
            [&dialog] { dialog.OnControlCommand(113); });
}

// Defined here, where the form class is complete, because unique_ptr must be able to delete it.
OVQtPropertiesAutosavePage::~OVQtPropertiesAutosavePage() = default;

} // namespace ov
