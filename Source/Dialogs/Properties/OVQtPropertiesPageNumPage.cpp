/*
 * Sets up the form and ties its three combo boxes and one spin box to their setting ids.
 */
#include "Dialogs/Properties/OVQtPropertiesPageNumPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "ui_PropertiesPageNumPage.h"

namespace ov {

OVQtPropertiesPageNumPage::OVQtPropertiesPageNumPage(QWidget* parent) : QWidget(parent), m_ui(new Ui::PropertiesPageNumPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->cbShow, 8244, 0);
    SetControlID(m_ui->cbHorizontalPos, 8245, 0);
    SetControlID(m_ui->cbVerticalPos, 8246, 0);
    // The number takes two ids: the buddy edit carries the setting's own, 8300, and the visible
    // spin box 8301.
    SetControlID(m_ui->spinBoxBeginningPageNum->GetBuddyEdit(), 8300, 0);
    SetControlID(m_ui->spinBoxBeginningPageNum, 8301, 0);
}

OVQtPropertiesPageNumPage::~OVQtPropertiesPageNumPage() = default;

} // namespace ov
