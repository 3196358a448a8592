/*
 * Blocks the caller in a modal warning box until the user closes it.
 */
#include "Mac/MacMFC/NotImplementedBox.h"

#include <QtWidgets/QMessageBox>

namespace ov {

void AfxNotImplementedBox()
{
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Not implemented yet. "));
    box.exec();
}

} // namespace ov
