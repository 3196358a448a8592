#pragma once

// Window classes and stand-ins shared by the window-layer tests.

#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <vector>

namespace ov {
namespace test {

// A window class whose creation builds a plain QWidget.
class CTestWnd : public CWnd {
public:
    BOOL CreateWidget(QWidget* parent, const CRect& rect, DWORD, LPCSTR name, UINT) override
    {
        auto* widget = new QWidget(parent);
        widget->setGeometry(rect.ToQRect());
        widget->setWindowTitle(QString::fromUtf8(name != nullptr ? name : ""));
        SetOuterWidget(widget);
        return TRUE;
    }
};

// A control class whose creation builds a line edit.
class CTestEdit : public CWnd {
public:
    CTestEdit() { SetKindTag(kKindEdit); }

    BOOL CreateWidget(QWidget* parent, const CRect& rect, DWORD, LPCSTR, UINT) override
    {
        auto* edit = new QLineEdit(parent);
        edit->setGeometry(rect.ToQRect());
        SetControlWidget(edit);
        return TRUE;
    }
};

// Stands in for the program's command actions while it lives: records the
// posted command ids.
class CRecordingCommandActions : public FakeCommandActions {
public:
    void PostCommand(UINT nID) override { m_posted.push_back(nID); }

    std::vector<UINT> m_posted;
};

// Runs the deletions that deleteLater scheduled.
inline void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace test
} // namespace ov
