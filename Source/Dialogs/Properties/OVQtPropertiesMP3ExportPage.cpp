/*
 * Builds the MP3 export page and numbers its three combo boxes and the gain box; it connects no
 * signals, since the dialog's exchange does the loading and saving.
 */
#include "Dialogs/Properties/OVQtPropertiesMP3ExportPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesMP3ExportPage.h"

namespace ov {

OVQtPropertiesMP3ExportPage::OVQtPropertiesMP3ExportPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesMP3ExportPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->comboBoxChanneling, 8368, 0);
    SetControlID(m_ui->comboBoxBitrate, 8369, 0);
    SetControlID(m_ui->comboBoxQuality, 8370, 0);
    SetControlID(m_ui->spinBoxGain, 8371, 0);
}

OVQtPropertiesMP3ExportPage::~OVQtPropertiesMP3ExportPage() = default;

} // namespace ov
