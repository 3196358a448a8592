/*
 * Sets up the form and gives its controls their setting ids, which are listed one by one because
 * they do not form a run.
 */
#include "Dialogs/Properties/OVQtPropertiesNotificationsPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesNotificationsPage.h"

namespace ov {

OVQtPropertiesNotificationsPage::OVQtPropertiesNotificationsPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesNotificationsPage)
{
    m_ui->setupUi(this);
    // The form has to be set up first: until setupUi has run, the control pointers used here do
    // not point to widgets.
    SetControlID(m_ui->cbOnBtnSelected, 769, 0);
    SetControlID(m_ui->chBoxShowWarning, 770, 0);
    SetControlID(m_ui->chBoxShowPasteOptions, 80, 0);
    SetControlID(m_ui->chBoxShowNotification, 1061, 0);
    SetControlID(m_ui->chBoxNotifyOnChangingStaff, 1063, 0);
    SetControlID(m_ui->cbWriteMidi, 1442, 0);
    SetControlID(m_ui->chBoxAskAboutMidiFormat, 1443, 0);
    SetControlID(m_ui->chBoxWarnWhileMovingVoice, 81, 0);
}

OVQtPropertiesNotificationsPage::~OVQtPropertiesNotificationsPage() = default;

} // namespace ov
