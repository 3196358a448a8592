#include "QtKit/Controls/OVQtSpinBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtWidgets/QLineEdit>

namespace ov {

OVQtSpinBox::OVQtSpinBox(QWidget* parent)
    : QSpinBox(parent), m_buddyEdit(new QLineEdit(this))
{
    m_buddyEdit->setMaximumSize(0, 0);
    m_buddyEdit->hide();
    m_buddyEdit->setText(textFromValue(value()));
    connect(m_buddyEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Surrounding blanks are ignored; a text that is not a number reads
        // as 0.
        setValue(text.toInt());
    });
    connect(this, &QSpinBox::textChanged, this, [this](const QString& text) {
        // The buddy's listeners hear the new text; its echo back into the
        // value finds the same number and stays silent here.
        const OVQtSignalBlocker blocker(this);
        m_buddyEdit->setText(text);
    });
}

void OVQtSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(m_inverted ? -steps : steps);
}

QAbstractSpinBox::StepEnabled OVQtSpinBox::stepEnabled() const
{
    if (!m_inverted)
        return QSpinBox::stepEnabled();
    if (isReadOnly())
        return StepNone;
    if (wrapping())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (value() > minimum())
        enabled |= StepUpEnabled;
    if (value() < maximum())
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace ov
