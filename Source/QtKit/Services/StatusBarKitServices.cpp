// The kit's side of the services the status bar declares in
// Mac/MacMFC/Frames/StatusBarKitServices.h.

#include "Mac/MacMFC/Frames/StatusBarKitServices.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Palettes/ToolSearchWidget.h"

namespace ov {

namespace {

// The status bar's buttons take the first row of ids with two icon rows
// and keep the tool tip of their command.
constexpr int kStatusBarIconVariant = 0;
constexpr bool kKeepToolTip = true;

} // namespace

QToolButton* AfxNewCommandButton(const QSize& size, int nID, QWidget* pParent)
{
    return new COVToolBtn(size, nID, pParent, kStatusBarIconVariant, kKeepToolTip);
}

QWidget* AfxNewToolSearchField(QWidget* pParent, QAbstractItemModel* pModel)
{
    auto* field = new CToolSearchWidget(pParent);
    if (pModel != nullptr)
        field->SetModel(pModel);
    return field;
}

QString AfxGetToolSearchText(const QWidget* pField)
{
    const auto* field = qobject_cast<const CToolSearchWidget*>(pField);
    return field != nullptr ? field->GetText() : QString();
}

void AfxSetToolSearchText(QWidget* pField, const QString& text)
{
    if (auto* field = qobject_cast<CToolSearchWidget*>(pField))
        field->SetText(text);
}

void AfxFocusToolSearch(QWidget* pField)
{
    if (auto* field = qobject_cast<CToolSearchWidget*>(pField)) {
        field->setFocus();
        field->SelectAll();
    }
}

} // namespace ov
