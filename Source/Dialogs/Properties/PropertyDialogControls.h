#pragma once

// CPropertyDialogControls: the Properties dialog's controls as the settings
// store sees them (IPropertyDialog). It finds a page control by id among the
// dialog widget's descendants (through an index of their ids, made again
// whenever the descendants changed: the dialog's hundreds of settings each
// look up their controls), wraps it in an adapter that it owns, and
// shows colour items in their swatches. The adapters live until Release,
// which the dialog runs, after the store has let go of them, when its widget
// is destroyed. GUI thread only.

#include "Dialogs/Properties/PropertyControlAdapter.h"
#include "Resources/Properties/PropertyDialog.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <map>
#include <memory>

class QWidget;

namespace ov {

class CWnd;

class CPropertyDialogControls final : public IPropertyDialog {
public:
    explicit CPropertyDialogControls(CWnd& dialog);

    // The adapter of the control with the id; null when no widget of the
    // dialog carries the id or its window object cannot be made.
    IPropertyControl* GetDlgItem(UINT controlId) override;
    // A dword item's static text shows the item's edited colour.
    void RefreshSecondaryControl(CPropertyItem& item, const CPropertyControlDesc& desc) override;

    // The widget of the dialog that carries the id (a quiet lookup: a
    // missing control is normal for settings without one); null for none.
    QWidget* FindWidget(UINT controlId) const;
    // Forgets every adapter.
    void Release();

private:
    CWnd& m_dialog;
    std::map<UINT, std::unique_ptr<CPropertyControlAdapter>> m_adapters;
    // The descendants the index was made from, in their order, and the
    // first of them that carries each id.
    mutable QPointer<QWidget> m_indexedRoot;
    mutable QList<QWidget*> m_indexedWidgets;
    mutable std::map<int, QPointer<QWidget>> m_index;
};

} // namespace ov
