/*
 * Builds the dynamics page, gives its spin boxes their setting ids and couples the two hairpin
 * pairs. The dialog loads and saves the numbered boxes; the coupling works between the widgets
 * alone and never touches the settings.
 */
#include "Dialogs/Properties/OVQtPropertiesDynamicsPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesDynamicsPage.h"

#include <QtWidgets/QSpinBox>

#include <utility>

namespace ov {

namespace {

// Keeps upper at or above lower whenever either changes.
void KeepOrdered(QSpinBox* lower, QSpinBox* upper)
{
    // The box the user changes wins and the other follows: raising lower to 80 with upper at 70
    // moves upper to 80. The answering signal then finds the two equal and does nothing, so the
    // handlers do not call each other endlessly.
    QObject::connect(lower, QOverload<int>::of(&QSpinBox::valueChanged), upper, [upper](int value) {
        if (upper->value() < value)
            upper->setValue(value);
    });
    QObject::connect(upper, QOverload<int>::of(&QSpinBox::valueChanged), lower, [lower](int value) {
        if (lower->value() > value)
            lower->setValue(value);
    });
}

} // namespace

OVQtPropertiesDynamicsPage::OVQtPropertiesDynamicsPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesDynamicsPage)
{
    m_ui->setupUi(this);
    SetControlID(m_ui->spinBoxCrescendoStart, 1028, 0);
    SetControlID(m_ui->spinBoxCrescendoEnd, 1029, 0);
    SetControlID(m_ui->spinBoxDecrescendoStart, 1024, 0);
    SetControlID(m_ui->spinBoxDecrescendoEnd, 1023, 0);
    const std::pair<QSpinBox*, int> marks[] = {
        {m_ui->spinBoxPPP, 1034}, {m_ui->spinBoxPP, 1035},   {m_ui->spinBoxP, 1036},    {m_ui->spinBoxMP, 1037},
        {m_ui->spinBoxMF, 1038},  {m_ui->spinBoxF, 1039},    {m_ui->spinBoxFF, 1040},   {m_ui->spinBoxFFF, 1041},
        {m_ui->spinBoxSFP, 1042}, {m_ui->spinBoxSFZ, 1043},  {m_ui->spinBoxPPPP, 1044}, {m_ui->spinBoxFFFF, 1045},
        {m_ui->spinBoxFP, 1046},
    };
    for (const auto& mark : marks)
        SetControlID(mark.first, mark.second, 0);
    KeepOrdered(m_ui->spinBoxCrescendoStart, m_ui->spinBoxCrescendoEnd);
    // A decrescendo falls, so its end is the lower box and its start the upper one, the reverse of
    // the crescendo.
    KeepOrdered(m_ui->spinBoxDecrescendoEnd, m_ui->spinBoxDecrescendoStart);
    // These boxes get no control id above, so hiding them leaves no exchanged control out of the
    // user's sight.
    for (QWidget* hidden : {static_cast<QWidget*>(m_ui->labelCresc), static_cast<QWidget*>(m_ui->labelDecresc),
                            static_cast<QWidget*>(m_ui->labelHidden), static_cast<QWidget*>(m_ui->spinBoxCresc),
                            static_cast<QWidget*>(m_ui->spinBoxDecresc), static_cast<QWidget*>(m_ui->spinBoxHidden)})
        hidden->hide();
}

OVQtPropertiesDynamicsPage::~OVQtPropertiesDynamicsPage() = default;

} // namespace ov
