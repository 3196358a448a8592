/*
 * Sets up the page's form, then stamps its controls with setting ids in two runs: ten combo boxes
 * from one array and sixteen button and swatch pairs from another. Ids are handed out by counting,
 * so a control's place in its array decides which setting it stands for.
 */
#include "Dialogs/Properties/OVQtPropertiesMidiPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtStaticColor.h"
#include "ui_PropertiesMidiPage.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace ov {

namespace midi_page {

constexpr int kFirstInstrumentSetting = 1872;
constexpr int kFirstChannelColour = 1284;
// The swatch of a colour setting.
constexpr int kSwatchOffset = 0x4000;

} // namespace midi_page

OVQtPropertiesMidiPage::OVQtPropertiesMidiPage(QWidget* parent) : QWidget(parent), m_ui(new Ui::PropertiesMidiPage)
{
    m_ui->setupUi(this);
    // Grouped by the first digit of the name, then by the second: cb1part1staff gets 1872,
    // cb2part1staff 1873, cb3part1staff 1875 and cb4part4staff 1881. Reordering or inserting an
    // entry shifts the ids of those after it.
    QComboBox* const instruments[] = {
        m_ui->cb1part1staff, m_ui->cb2part1staff, m_ui->cb2part2staff, m_ui->cb3part1staff, m_ui->cb3part2staff,
        m_ui->cb3part3staff, m_ui->cb4part1staff, m_ui->cb4part2staff, m_ui->cb4part3staff, m_ui->cb4part4staff,
    };
    int id = midi_page::kFirstInstrumentSetting;
    for (QComboBox* combo : instruments)
        SetControlID(combo, id++, 0);
    const struct {
        QPushButton* button;
        OVQtStaticColor* swatch;
    } channels[] = {
        {m_ui->btnChannel1, m_ui->colorChannel1},   {m_ui->btnChannel2, m_ui->colorChannel2},
        {m_ui->btnChannel3, m_ui->colorChannel3},   {m_ui->btnChannel4, m_ui->colorChannel4},
        {m_ui->btnChannel5, m_ui->colorChannel5},   {m_ui->btnChannel6, m_ui->colorChannel6},
        {m_ui->btnChannel7, m_ui->colorChannel7},   {m_ui->btnChannel8, m_ui->colorChannel8},
        {m_ui->btnChannel9, m_ui->colorChannel9},   {m_ui->btnChannel10, m_ui->colorChannel10},
        {m_ui->btnChannel11, m_ui->colorChannel11}, {m_ui->btnChannel12, m_ui->colorChannel12},
        {m_ui->btnChannel13, m_ui->colorChannel13}, {m_ui->btnChannel14, m_ui->colorChannel14},
        {m_ui->btnChannel15, m_ui->colorChannel15}, {m_ui->btnChannel16, m_ui->colorChannel16},
    };
    id = midi_page::kFirstChannelColour;
    for (const auto& channel : channels) {
        SetControlID(channel.button, id, 0);
        // The swatch's id is derived from its button's, so both must use the same id before it
        // advances: channel 1 pairs 1284 with 17668, channel 16 pairs 1299 with 17683.
        SetControlID(channel.swatch, id + midi_page::kSwatchOffset, 0);
        ++id;
    }
}

OVQtPropertiesMidiPage::~OVQtPropertiesMidiPage() = default;

} // namespace ov
