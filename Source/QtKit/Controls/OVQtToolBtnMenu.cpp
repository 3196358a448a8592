/*
 * Builds a column of tool buttons, each wired to hand its command to the owner when clicked. An
 * entry takes the size the owner has when AddEntry is called and does not follow later changes.
 */
#include "QtKit/Controls/OVQtToolBtnMenu.h"

#include "QtKit/Controls/OVToolBtn.h"

#include <QtWidgets/QVBoxLayout>

namespace ov {

namespace {

constexpr int kToolBtnMenuMargin = 3;
constexpr int kToolBtnMenuSpacing = 1;

} // namespace

OVQtToolBtnMenu::OVQtToolBtnMenu(COVToolBtn* pOwner)
    : QWidget(pOwner, Qt::Popup)
    , m_pOwner(pOwner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kToolBtnMenuMargin, kToolBtnMenuMargin, kToolBtnMenuMargin, kToolBtnMenuMargin);
    layout->setSpacing(kToolBtnMenuSpacing);
}

OVQtToolBtnMenu::~OVQtToolBtnMenu() = default;

COVToolBtn* OVQtToolBtnMenu::AddEntry(int nID)
{
    auto* entry = new COVToolBtn(this);
    entry->Setup(m_pOwner->size(), nID, true);
    // The direct connection runs within the click, and close only hides the pop-up, so the entry
    // still exists while its click is being handled.
    connect(
        entry, &QAbstractButton::clicked, this,
        [this, entry] {
            m_pOwner->SetCommand(entry->GetCommandID());
            close();
        },
        Qt::DirectConnection);
    layout()->addWidget(entry);
    return entry;
}

} // namespace ov
