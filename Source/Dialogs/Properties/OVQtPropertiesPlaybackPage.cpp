/*
 * Sets up the form and gives its controls their setting ids, labels included, since their text
 * changes with the sliders.
 */
#include "Dialogs/Properties/OVQtPropertiesPlaybackPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesPlaybackPage.h"

namespace ov {

OVQtPropertiesPlaybackPage::OVQtPropertiesPlaybackPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesPlaybackPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->comboBoxTimeSignature, 8321, 0);
    SetControlID(m_ui->checkBoxSwingPairs, 8322, 0);
    SetControlID(m_ui->checkBoxModifyRandomly, 8323, 0);
    // Each slider is followed by its label at the next id: 8324 with 8325, and 8326 with 8327.
    SetControlID(m_ui->sliderStartTime, 8324, 0);
    SetControlID(m_ui->labelStartTime, 8325, 0);
    SetControlID(m_ui->sliderVelocity, 8326, 0);
    SetControlID(m_ui->labelVelocity, 8327, 0);
    SetControlID(m_ui->checkApplyDynamics, 8388, 0);
}

OVQtPropertiesPlaybackPage::~OVQtPropertiesPlaybackPage() = default;

} // namespace ov
