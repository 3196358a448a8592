/*
 * Fills a grid with palette buttons from a cursor that outlives each AddGroup call, so the order
 * of the calls decides where groups land. Pixel sizes become whole grid units, in which the cursor
 * moves. FindButton searches the same grid by command id.
 */
#include "QtKit/Dialogs/OVQtPageWidget.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"

#include "ui_OVQtPaletteSelectorPage.h"

#include <QtWidgets/QGridLayout>

#include <cmath>

namespace ov {

// The base constructor has already run setupUi, so the form's members are set when they are read
// here.
OVQtPageWidget::OVQtPageWidget(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::OVQtPaletteSelectorPage>, parent)
    , m_pGrid(GetFormAs<Ui::OVQtPaletteSelectorPage>()->gridLayout_2)
    , m_pGridWidget(GetFormAs<Ui::OVQtPaletteSelectorPage>()->widget)
{
}

OVQtPageWidget::~OVQtPageWidget() = default;

void OVQtPageWidget::AddGroup(const std::vector<int>& commandIds, const QSize& cellSize)
{
    QGridLayout* grid = m_pGrid;
    // Spans in grid units, in single precision as the layout was designed.
    const float unitWidth = static_cast<float>(m_unitSize.width() + grid->horizontalSpacing());
    const float unitHeight = static_cast<float>(m_unitSize.height() + grid->verticalSpacing());
    // With a spacing of 0, a 40-pixel cell spans ceil(40 / 31) = 2 columns, so four buttons fill a
    // row.
    const int nColumnSpan = static_cast<int>(std::ceil(static_cast<float>(cellSize.width()) / unitWidth));
    const int nRowSpan = static_cast<int>(std::ceil(static_cast<float>(cellSize.height()) / unitHeight));
    for (const int nID : commandIds) {
        if (nID != -1) {
            auto* button = new COVToolBtn(cellSize, nID, m_pGridWidget, 1, true);
            grid->addWidget(button, m_nRow, m_nColumn, nRowSpan, nColumnSpan);
        }
        m_nColumn += nColumnSpan;
        if (m_nColumn >= m_nColumns) {
            m_nColumn = 0;
            m_nRow += nRowSpan;
        }
    }
}

COVToolBtn* OVQtPageWidget::FindButton(int nID) const
{
    QGridLayout* grid = m_pGrid;
    for (int index = 0; index < grid->count(); ++index) {
        // Layout items without a widget give null here and are passed over.
        auto* button = qobject_cast<COVToolBtn*>(grid->itemAt(index)->widget());
        if (button != nullptr && button->GetCommandID() == nID)
            return button;
    }
    return nullptr;
}

} // namespace ov
