/*
 * Copies a fixed list of images between two folders, one file at a time. Each source is read whole
 * into memory before its target is created, and a write that fails removes the target it began.
 */
#include "SamplePageImages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace ov {

namespace {

constexpr const char* kSampleNames[] = {"Chorale.tif", "Fandango.tif", "Nocturne.tif", "Guitar.tif", "Sonatina.tif"};

// The whole file; empty when it cannot be opened, is empty or cannot be
// read whole.
QByteArray ReadWhole(const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return QByteArray();
    const qint64 size = source.size();
    if (size <= 0)
        return QByteArray();
    QByteArray bytes = source.readAll();
    // A short read, say 900 of 1000 bytes, counts as a failure.
    return bytes.size() == size ? bytes : QByteArray();
}

bool CopySample(const QString& sourcePath, const QString& targetPath)
{
    QFile target(targetPath);
    if (target.exists())
        return false;
    const QByteArray bytes = ReadWhole(sourcePath);
    if (bytes.isEmpty())
        return false;
    // NewOnly: a file that appeared meanwhile is not overwritten either.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // QFile buffers writes, so a full disk may show up at the flush rather than at the write; both
    // must succeed.
    if (target.write(bytes) == bytes.size() && target.flush()) {
        target.close();
        return true;
    }
    target.close();
    target.remove();
    return false;
}

} // namespace

int CopySamplePageImages(const CString& sourceFolder, const CString& targetFolder)
{
    const QString source = sourceFolder.ToQString();
    const QString target = targetFolder.ToQString();
    // The result is not needed: without the folder each target fails to open and is not counted.
    QDir().mkpath(target);
    int copied = 0;
    for (const char* name : kSampleNames) {
        const QString file = QLatin1Char('/') + QLatin1String(name);
        if (CopySample(source + file, target + file))
            ++copied;
    }
    return copied;
}

} // namespace ov
