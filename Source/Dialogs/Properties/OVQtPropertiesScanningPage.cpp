/*
 * Sets up the form and gives its single button the id that marks it as a command item; no click is
 * handled here.
 */
#include "Dialogs/Properties/OVQtPropertiesScanningPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesScanningPage.h"

namespace ov {

OVQtPropertiesScanningPage::OVQtPropertiesScanningPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesScanningPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->btnSelectScanner, 217, 0);
}

OVQtPropertiesScanningPage::~OVQtPropertiesScanningPage() = default;

} // namespace ov
