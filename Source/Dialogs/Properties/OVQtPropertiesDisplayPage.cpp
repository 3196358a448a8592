/*
 * Builds the units and zoom page, numbers its two controls for the dialog's exchange and reports
 * each change of unit to the dialog.
 */
#include "Dialogs/Properties/OVQtPropertiesDisplayPage.h"

#include "Dialogs/Properties/DialogPropertiesManager.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesDisplayPage.h"

#include <QtWidgets/QComboBox>

namespace ov {

OVQtPropertiesDisplayPage::OVQtPropertiesDisplayPage(CDialogPropertiesManager& dialog, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesDisplayPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->cbPageUnits, 48, 0);
    SetControlID(m_ui->lineEditLength, 49, 0);
    // This signal also fires for changes made by code, so the exchange blocks it while loading the
    // combo box.
    connect(m_ui->cbPageUnits, QOverload<int>::of(&QComboBox::currentIndexChanged), &dialog,
            [&dialog] { dialog.OnControlChanged(); });
}

OVQtPropertiesDisplayPage::~OVQtPropertiesDisplayPage() = default;

} // namespace ov
