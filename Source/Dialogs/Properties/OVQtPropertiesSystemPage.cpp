/*
 * Sets up the form and gives each control the id of its setting; the ids have gaps, so they are
 * written out singly.
 */
#include "Dialogs/Properties/OVQtPropertiesSystemPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesSystemPage.h"

namespace ov {

OVQtPropertiesSystemPage::OVQtPropertiesSystemPage(QWidget* parent) : QWidget(parent), m_ui(new Ui::PropertiesSystemPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->cbPartNames, 8240, 0);
    SetControlID(m_ui->chBoxNumberFirstMeasure, 8241, 0);
    // The starting number is a plain line edit without a spin box, so it uses one id and 8243 is
    // free for the next combo box.
    SetControlID(m_ui->lineEditStartNumber, 8242, 0);
    SetControlID(m_ui->cbMeasureAppearance, 8243, 0);
    SetControlID(m_ui->cbLyricAppearance, 8247, 0);
    SetControlID(m_ui->cbLineStyle, 8248, 0);
    SetControlID(m_ui->chBoxMinimizeReformating, 8251, 0);
    SetControlID(m_ui->chBoxDisplayRhythmicErr, 8252, 0);
    SetControlID(m_ui->chBoxAutotuplets, 8253, 0);
    SetControlID(m_ui->cbShowClefs, 8254, 0);
    SetControlID(m_ui->checkBoxMeasureWidths, 8352, 0);
}

OVQtPropertiesSystemPage::~OVQtPropertiesSystemPage() = default;

} // namespace ov
