#pragma once

// CToolSearchWidget: the tool-search field of the status bar, a line edit
// whose completion pop-up lists the tools of an item model whose search
// names (item role 256) contain the typed text, in any case, with their
// icons. Choosing an entry triggers the command of its id (item role 257)
// as a click on its palette button would. GUI thread only.

#include "QtKit/Dialogs/OVQtFormWidget.h"

class QAbstractItemModel;
class QCompleter;
class QLineEdit;
class QModelIndex;

namespace ov {

class CToolSearchWidget : public OVQtFormWidget {
    Q_OBJECT

public:
    // Item roles of the model's entries.
    static constexpr int kSearchNameRole = Qt::UserRole;      // what the typed text is matched against
    static constexpr int kCommandIdRole = Qt::UserRole + 1;   // the tool's command id (int)

    // The form's line edit takes the widget's focus.
    explicit CToolSearchWidget(QWidget* parent = nullptr);
    ~CToolSearchWidget() override;

    // The first call makes the completer over the model; later calls only
    // give it the new model.
    void SetModel(QAbstractItemModel* model);
    QString GetText() const;
    // Sets the text (which updates the completion).
    void SetText(const QString& text);
    void SelectAll();
    // Completes the line edit's text; the pop-up opens (with its first entry
    // current) only while the widget is visible.
    void UpdateCompletion();
    // The completer, none until a model is set.
    QCompleter* GetCompleter() const { return m_pCompleter; }

    // Entering the line edit shows the completion for its text at once.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Triggers the action of the entry's command id (when it has one and
    // the program an action for it), emits Activated and gives up the focus.
    void OnCompleterActivated(const QModelIndex& index);

signals:
    void Activated();

private:
    QLineEdit* m_pLineEdit;
    QCompleter* m_pCompleter = nullptr;
};

} // namespace ov
