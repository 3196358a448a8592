/*
 * Sets up the form, gives the controls their setting ids and fills the language list from the
 * program's services. The language combo box is reached through the two accessors, by display
 * name, instead of through an id.
 */
#include "Dialogs/Properties/OVQtPropertiesUIPage.h"

#include "Dialogs/Properties/PropertiesDialogServices.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesUIPage.h"

namespace ov {

OVQtPropertiesUIPage::OVQtPropertiesUIPage(QWidget* parent) : QWidget(parent), m_ui(new Ui::PropertiesUIPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->chBoxKeepPlaybackOpen, 83, 0);
    SetControlID(m_ui->chBoxFloatingMiniConsole, 8366, 0);
    SetControlID(m_ui->chBoxShowActiveStaff, 65, 0);
    SetControlID(m_ui->chBoxShowMargins, 66, 0);
    SetControlID(m_ui->chBoxOverlay, 73, 0);
    SetControlID(m_ui->chBoxSuppressAutoOpen, 8377, 0);
    SetControlID(m_ui->chBoxShowTaskWindow, 67, 0);
    // An empty function would throw if called, hence the test. The list is read just once, here,
    // so the services must be set before the page is built.
    if (const auto& languageNames = GetPropertiesDialogServices().languageNames) {
        for (const CString& name : languageNames())
            m_ui->comboBoxLanguage->addItem(name.ToQString());
    }
    SetControlID(m_ui->comboViewMode, 8372, 0);
    SetControlID(m_ui->comboViewPane, 8373, 0);
    SetControlID(m_ui->chBoxShowSummary, 8249, 0);
    SetControlID(m_ui->chBoxShowSaveAsDialog, 8250, 0);
    SetControlID(m_ui->chBoxLaunchUnifyScore, 530, 0);
}

OVQtPropertiesUIPage::~OVQtPropertiesUIPage() = default;

// Returns an empty string when the list has no entries and so nothing is selected.
CString OVQtPropertiesUIPage::GetSelectedLanguage() const
{
    return CString(m_ui->comboBoxLanguage->currentText());
}

void OVQtPropertiesUIPage::SetSelectedLanguage(const CString& name)
{
    m_ui->comboBoxLanguage->setCurrentText(name.ToQString());
}

} // namespace ov
