/*
 * Fills an item model once, in its constructor, from the search table, the command strings and the
 * current theme's bitmaps. Each row then stays linked to its command's action, if there is one,
 * through a connection that the item itself keeps and cuts when it is destroyed.
 */
#include "QtKit/Palettes/ToolSearchModel.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/CommandStrings.h"
#include "QtKit/Palettes/ToolSearchTable.h"
#include "QtKit/Palettes/ToolSearchWidget.h"
#include "QtKit/Themes/Theme.h"

#include <QtGui/QIcon>
#include <QtWidgets/QAction>

namespace ov {

namespace {

// Gives a null pixmap when the theme has no bitmap id, the load fails or the bitmap holds no
// pixmap. The result is returned by value, so it outlives the local bitmap.
QPixmap ToolSearchPixmap(const CTheme& theme, int nCommandID, int nState)
{
    const UINT nBitmapId = theme.GetIconBitmapId(nCommandID, nState, 1, true);
    CBitmap bitmap;
    if (nBitmapId == 0 || !bitmap.LoadBitmap(nBitmapId) || bitmap.GetPixmap() == nullptr)
        return QPixmap();
    return *bitmap.GetPixmap();
}

} // namespace

CToolSearchItem::CToolSearchItem(const QIcon& icon, const QString& text)
    : QStandardItem(icon, text)
{
}

// A QStandardItem is no QObject, so Qt cannot cut the connection by itself. If a row were removed
// while the model lived on, the next change of the action would write to a deleted item.
CToolSearchItem::~CToolSearchItem()
{
    if (m_actionConnection)
        QObject::disconnect(m_actionConnection);
}

QIcon MakeToolSearchIcon(int nCommandID)
{
    const CTheme& theme = GetCurrentTheme();
    const QPixmap normal = ToolSearchPixmap(theme, nCommandID, kStateNormal);
    const QPixmap disabled = ToolSearchPixmap(theme, nCommandID, kStateDisabled);
    QIcon icon;
    // On and Off share one image. QIcon ignores null pixmaps, so a command without bitmaps ends up
    // with an empty icon.
    icon.addPixmap(normal, QIcon::Normal, QIcon::On);
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(disabled, QIcon::Disabled, QIcon::On);
    icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
    return icon;
}

CToolSearchModel::CToolSearchModel(QObject* parent)
    : QStandardItemModel(parent)
{
    ICommandActions* actions = AfxGetCommandActions();
    for (const TToolSearchEntry& entry : GetToolSearchTable()) {
        const TCommandStrings strings = LoadCommandStrings(static_cast<UINT>(entry.nCommandID));
        auto* item = new CToolSearchItem(MakeToolSearchIcon(entry.nCommandID), strings.prompt);
        item->setData(strings.tip, Qt::ToolTipRole);
        // The completer of CToolSearchWidget matches against the first of these roles, and the
        // second tells it which command to trigger.
        item->setData(entry.name, CToolSearchWidget::kSearchNameRole);
        item->setData(entry.nCommandID, CToolSearchWidget::kCommandIdRole);
        QAction* action = actions != nullptr ? actions->FindAction(static_cast<UINT>(entry.nCommandID)) : nullptr;
        if (action != nullptr) {
            // The item goes with the model, whose destruction drops the
            // connection first; the action may outlive both.
            item->SetActionConnection(QObject::connect(action, &QAction::changed, this,
                                                       [item, action] { item->setEnabled(action->isEnabled()); }));
        }
        // The model takes ownership of the item here.
        appendRow(item);
    }
}

CToolSearchModel::~CToolSearchModel() = default;

} // namespace ov
