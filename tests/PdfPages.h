#pragma once

// The page objects of a PDF file ("/Type /Page", not the "/Pages" tree);
// -1 when the file cannot be read. For the printing tests.

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

namespace ov::test {

inline int CountPdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Binary streams hold zero bytes: the length must be given.
    const QByteArray bytes = file.readAll();
    const QString content = QString::fromLatin1(bytes.constData(), bytes.size());
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int count = 0;
    for (auto it = pageObject.globalMatch(content); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace ov::test
