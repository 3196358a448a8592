#pragma once

// CToolSearchModel: the tools the tool search offers, one row per row of
// the search table, in its order. Each row is a CToolSearchItem showing the
// command's status prompt and icon, with its tool tip, its search name
// (role 256) and its command id (role 257); its enabled flag follows the
// command's action from the action's first change on. GUI thread only.

#include <QtCore/QMetaObject>
#include <QtGui/QStandardItem>
#include <QtGui/QStandardItemModel>

namespace ov {

class CToolSearchItem : public QStandardItem {
public:
    CToolSearchItem(const QIcon& icon, const QString& text);
    ~CToolSearchItem() override;

    // Keeps the connection that updates the enabled flag; it is dropped
    // with the item.
    void SetActionConnection(const QMetaObject::Connection& connection) { m_actionConnection = connection; }

private:
    QMetaObject::Connection m_actionConnection;
};

class CToolSearchModel : public QStandardItemModel {
    Q_OBJECT

public:
    explicit CToolSearchModel(QObject* parent = nullptr);
    ~CToolSearchModel() override;
};

// The four-image icon of a palette tool as the tool search shows it: the
// large palette image of its normal and disabled states in the current
// theme.
QIcon MakeToolSearchIcon(int nCommandID);

} // namespace ov
