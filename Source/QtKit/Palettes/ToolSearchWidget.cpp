/*
 * Connects a line edit to a completer that is driven by hand: text changes and focus entering the
 * field both lead to UpdateCompletion, which sets the prefix and opens the pop-up. Choosing an
 * entry comes back through OnCompleterActivated, which triggers the command's action. Nothing
 * completes until SetModel has been called.
 */
#include "QtKit/Palettes/ToolSearchWidget.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"
#include "QtKit/ListBoxes/OVQtActionItemDelegate.h"

#include "ui_ToolSearchWidget.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QListView>

namespace ov {

namespace {

// The pop-up shows the tools' icons in a grid of this size.
constexpr int kEntrySize = 40;

} // namespace

CToolSearchWidget::CToolSearchWidget(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::CToolSearchWidget>, parent)
    , m_pLineEdit(GetFormAs<Ui::CToolSearchWidget>()->lineEdit)
{
    setFocusProxy(m_pLineEdit);
}

CToolSearchWidget::~CToolSearchWidget() = default;

void CToolSearchWidget::SetModel(QAbstractItemModel* model)
{
    // Returning here keeps the signals from being connected twice, which would trigger a chosen
    // command twice.
    if (m_pCompleter != nullptr) {
        m_pCompleter->setModel(model);
        return;
    }
    m_pCompleter = new QCompleter(model, this);
    m_pCompleter->setFilterMode(Qt::MatchContains);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pCompleter->setCompletionRole(kSearchNameRole);
    // The completer is attached with setWidget, not with the line edit's setCompleter, so the line
    // edit does not feed it; UpdateCompletion has to pass on the text.
    m_pCompleter->setWidget(m_pLineEdit);
    if (auto* view = qobject_cast<QListView*>(m_pCompleter->popup())) {
        view->setGridSize(QSize(kEntrySize, kEntrySize));
        view->setIconSize(QSize(kEntrySize, kEntrySize));
        view->setItemDelegate(new OVQtActionItemDelegate(view));
        view->setUniformItemSizes(true);
    }
    connect(m_pLineEdit, &QLineEdit::textChanged, this, &CToolSearchWidget::UpdateCompletion);
    // The overload is named because QCompleter also has an activated signal that carries a string.
    connect(m_pCompleter, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            &CToolSearchWidget::OnCompleterActivated);
    m_pLineEdit->installEventFilter(this);
}

QString CToolSearchWidget::GetText() const
{
    return m_pLineEdit->text();
}

void CToolSearchWidget::SetText(const QString& text)
{
    m_pLineEdit->setText(text);
}

void CToolSearchWidget::SelectAll()
{
    m_pLineEdit->selectAll();
}

void CToolSearchWidget::UpdateCompletion()
{
    if (m_pCompleter == nullptr)
        return;
    // The prefix is set even while the widget is hidden, so the completer's matches stay in step
    // with the text.
    m_pCompleter->setCompletionPrefix(m_pLineEdit->text());
    if (!isVisible())
        return;
    m_pCompleter->complete(QRect());
    QAbstractItemView* popup = m_pCompleter->popup();
    // With the first entry current, Enter chooses the best-placed match without an arrow key.
    if (m_pCompleter->completionCount() > 0 && popup != nullptr)
        popup->setCurrentIndex(m_pCompleter->completionModel()->index(0, 0));
}

bool CToolSearchWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pLineEdit && event->type() == QEvent::FocusIn)
        UpdateCompletion();
    // False lets the line edit handle its own focus event as well.
    return false;
}

void CToolSearchWidget::OnCompleterActivated(const QModelIndex& index)
{
    const QVariant value = index.data(kCommandIdRole);
    bool isInt = false;
    const int nID = value.toInt(&isInt);
    // An entry without an integer id ends here, before Activated is emitted and the focus given
    // up.
    if (value.isNull() || !isInt)
        return;
    ICommandActions* actions = AfxGetCommandActions();
    // QAction::trigger does nothing for a disabled action; Activated still follows, as it does
    // when no action is found.
    if (QAction* action = actions != nullptr ? actions->FindAction(static_cast<UINT>(nID)) : nullptr)
        action->trigger();
    emit Activated();
    clearFocus();
}

} // namespace ov
