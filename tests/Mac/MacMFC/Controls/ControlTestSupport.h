#pragma once

// The setting of the control tests: a dialog-like parent window over a
// plain form widget, in which controls are created or whose form widgets
// carry control ids; and a counter of a widget's signal emissions.

#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace ov {
namespace test {

// Counts the emissions of one signal while it lives.
class SignalCounter {
public:
    template <typename Sender, typename Signal>
    SignalCounter(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_context, [this] { ++m_count; });
    }

    int Count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

// The extended style stored on a control's widget (GetExStyle reads 0).
inline DWORD StoredExStyle(const CWnd& control)
{
    const QByteArray bytes = control.GetSafeHwnd()->property(kExStyleProperty).toByteArray();
    DWORD style = 0;
    for (int index = 0; index < bytes.size() && index < 4; ++index)
        style |= static_cast<DWORD>(static_cast<unsigned char>(bytes.at(index))) << (8 * index);
    return style;
}

class ControlTest : public testing::Test {
protected:
    ControlTest() : m_form(std::make_unique<QWidget>()) { m_form->resize(400, 300); }

    void SetUp() override { ASSERT_TRUE(m_parent.Attach(m_form.get())); }

    // The rectangle controls are created in.
    static CRect Bounds() { return CRect(10, 10, 210, 110); }

    std::unique_ptr<QWidget> m_form;
    CWnd m_parent;
};

} // namespace test
} // namespace ov
