/*
 * Shows a fixed warning box and blocks until it is closed; off the GUI thread it calls itself
 * there and ignores the result.
 */
#include "Mac/MacMFC/App/NotImplementedBox.h"

#include "Mac/MacMFC/App/GuiThread.h"

#include <QtWidgets/QMessageBox>

namespace ov {

void AfxNotImplementedBox()
{
    if (!AfxIsGuiThread()) {
        AfxCallOnGuiThread(
            "The not-implemented box", [] {
                AfxNotImplementedBox();
                return 0;
            },
            0);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Not implemented yet. "));
    box.exec();
}

} // namespace ov
