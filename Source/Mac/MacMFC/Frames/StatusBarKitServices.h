#pragma once

// Services of the Qt user-interface kit that the status bar calls: its
// command buttons and its tool-search field. The kit (QtKit/) builds on the
// framework, which therefore may not include it: the services are declared
// here and implemented by the kit. GUI thread only.

class QAbstractItemModel;
class QSize;
class QString;
class QToolButton;
class QWidget;

namespace ov {

// A new tool-box button of the fixed size under the parent, bound to the
// user-interface id: it shows the id's icon from the command-icon map in the
// current theme and state (an id whose bitmap has no picture shows none;
// of an id with two icon rows the first) and a click triggers the id's
// command action, when the program has one. It keeps its action's tool tip.
QToolButton* AfxNewCommandButton(const QSize& size, int nID, QWidget* pParent);

// A new tool-search field under the parent, completing from the model (none:
// no completion until a model is given).
QWidget* AfxNewToolSearchField(QWidget* pParent, QAbstractItemModel* pModel);
// The field's text; empty for a widget that is no tool-search field.
QString AfxGetToolSearchText(const QWidget* pField);
// Sets the field's text; nothing for a widget that is no tool-search field.
void AfxSetToolSearchText(QWidget* pField, const QString& text);
// Gives the field the keyboard focus and selects its whole text.
void AfxFocusToolSearch(QWidget* pField);

} // namespace ov
