/*
 * Builds the colour page and numbers its widgets so that the dialog can find them. A table ties
 * each button and its swatch to one setting id, and a loop derives both control ids from it. The
 * page holds no colours and connects no signals; clicks and swatch updates are handled by the
 * dialog through these ids.
 */
#include "Dialogs/Properties/OVQtPropertiesColorPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtStaticColor.h"
#include "ui_PropertiesColorPage.h"

#include <QtWidgets/QPushButton>

namespace ov {

namespace {

// The swatch of a colour setting.
constexpr int kSwatchOffset = 0x4000;

} // namespace

OVQtPropertiesColorPage::OVQtPropertiesColorPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesColorPage)
{
    m_ui->setupUi(this);
    // The ids do not run in step with the rows: 1561 belongs to the image background, so the
    // hidden voices go from 1560 to 1562. Set each id by hand rather than counting up.
    const struct {
        QPushButton* button;
        OVQtStaticColor* swatch;
        int id;
    } colours[] = {
        {m_ui->btnDefColor, m_ui->colorDefColor, 1552},
        {m_ui->btnError, m_ui->colorError, 1553},
        {m_ui->btn1Voice, m_ui->color1Voice, 1554},
        {m_ui->btn2Voice, m_ui->color2Voice, 1555},
        {m_ui->btn3Voice, m_ui->color3Voice, 1556},
        {m_ui->btn4Voice, m_ui->color4Voice, 1557},
        {m_ui->btnHiddenSymbol, m_ui->colorHiddenSymbol, 1558},
        {m_ui->btnMargins, m_ui->colorMargins, 1569},
        {m_ui->btnSlurs, m_ui->colorSlurs, 1570},
        {m_ui->btn1HiddenVoice, m_ui->color1HiddenVoice, 1559},
        {m_ui->btn2HiddenVoice, m_ui->color2HiddenVoice, 1560},
        {m_ui->btn3HiddenVoice, m_ui->color3HiddenVoice, 1562},
        {m_ui->btn4HiddenVoice, m_ui->color4HiddenVoice, 1563},
        {m_ui->btnSelected, m_ui->colorSelected, 1564},
        {m_ui->btnSelectedMeasure, m_ui->colorSelectedMeasure, 1568},
        {m_ui->btnHighlighted, m_ui->colorHighlighted, 1565},
        {m_ui->btnHighlightedEvent, m_ui->colorHighlightedEvent, 1567},
        {m_ui->btnEnfBackground, m_ui->colorEnfBackground, 1566},
        {m_ui->btnImageBackground, m_ui->colorImageBackground, 1561},
    };
    for (const auto& colour : colours) {
        SetControlID(colour.button, colour.id, 0);
        // The offset keeps swatch ids apart from the setting ids: button 1552 has swatch 17936
        // (1552 + 16384).
        SetControlID(colour.swatch, colour.id + kSwatchOffset, 0);
    }
    SetControlID(m_ui->chBoxPrintColors, 1539, 0);
}

OVQtPropertiesColorPage::~OVQtPropertiesColorPage() = default;

} // namespace ov
