#pragma once

// Helpers of the file tests: whole-file reads and writes and raised framework
// exceptions caught into owners that delete them.

#include "Mac/MacMFC/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace ov::test {

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

struct ExceptionDeleter {
    void operator()(CException* e) const { e->Delete(); }
};

template <typename Exception>
using Caught = std::unique_ptr<Exception, ExceptionDeleter>;

// The exception of the given class that the action raises, or null when it
// raises none.
template <typename Exception, typename Action>
Caught<Exception> CatchException(Action action)
{
    try {
        action();
    } catch (Exception* e) {
        return Caught<Exception>(e);
    }
    return nullptr;
}

} // namespace ov::test
