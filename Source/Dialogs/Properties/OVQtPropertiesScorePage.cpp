/*
 * Sets up the form and gives its controls the ids of their settings.
 */
#include "Dialogs/Properties/OVQtPropertiesScorePage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "ui_PropertiesScorePage.h"

namespace ov {

OVQtPropertiesScorePage::OVQtPropertiesScorePage(QWidget* parent) : QWidget(parent), m_ui(new Ui::PropertiesScorePage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->cbTripletAngle, 8208, 0);
    SetControlID(m_ui->chBoxInsideBracket, 8209, 0);
    SetControlID(m_ui->cbFontName, 8213, 0);
    SetControlID(m_ui->chBoxOverlapNotes, 8225, 0);
    // The size is held by the buddy edit under 8214; the spin box takes 8215, so that id is not
    // free for another setting.
    SetControlID(m_ui->spinBoxOctavasSize->GetBuddyEdit(), 8214, 0);
    SetControlID(m_ui->spinBoxOctavasSize, 8215, 0);
}

OVQtPropertiesScorePage::~OVQtPropertiesScorePage() = default;

} // namespace ov
