/*
 * Sets up the form and gives its two combo boxes and one check box the consecutive ids 50 to 52,
 * by which their settings are matched to them.
 */
#include "Dialogs/Properties/OVQtPropertiesPageTypePage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesPageTypePage.h"

namespace ov {

OVQtPropertiesPageTypePage::OVQtPropertiesPageTypePage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesPageTypePage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->cbPageType, 50, 0);
    SetControlID(m_ui->cbPageOrientation, 51, 0);
    SetControlID(m_ui->chBoxCenterMusic, 52, 0);
}

OVQtPropertiesPageTypePage::~OVQtPropertiesPageTypePage() = default;

} // namespace ov
