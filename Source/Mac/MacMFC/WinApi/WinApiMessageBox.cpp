/*
 * Shows a message box through QMessageBox and turns the pressed button back into a Win32 result
 * id. Masks split the style into an icon and a button set, each with a default for values not
 * listed. Widgets belong to the GUI thread, so a call from another thread copies its arguments and
 * runs the same function again over there.
 */
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"

#include "Mac/MacMFC/App/GuiThread.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <string>

namespace ov {

namespace {

QMessageBox::Icon IconOfStyle(UINT uType)
{
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOfStyle(UINT uType)
{
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    // Covers a plain OK box and unknown types alike, so the box has at least one button.
    default: return QMessageBox::Ok;
    }
}

int ResultOfButton(int button)
{
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return 0;
    }
}

} // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    if (!AfxIsGuiThread()) {
        // The parent may be deleted before the GUI thread gets to the call; QPointer then turns
        // null and the box opens without a parent. The texts are copied so that the lambda does
        // not depend on the caller's buffers.
        const QPointer<QWidget> parent(hWnd);
        const std::string text = lpText != nullptr ? lpText : "";
        const std::string caption = lpCaption != nullptr ? lpCaption : "";
        return AfxCallOnGuiThread(
            "A message box", [parent, text, caption, uType] {
                return MessageBoxA(parent.data(), text.c_str(), caption.c_str(), uType);
            },
            0);
    }
    QMessageBox box(hWnd);
    box.setWindowTitle(QString::fromUtf8(lpCaption != nullptr ? lpCaption : ""));
    box.setText(QString::fromUtf8(lpText != nullptr ? lpText : ""));
    box.setIcon(IconOfStyle(uType));
    box.setStandardButtons(ButtonsOfStyle(uType));
    // Modal for the whole application, whatever modality the parent has.
    box.setWindowModality(Qt::ApplicationModal);
    // exec runs a nested event loop until the box closes, so other events are handled before this
    // returns.
    return ResultOfButton(box.exec());
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}

} // namespace ov
