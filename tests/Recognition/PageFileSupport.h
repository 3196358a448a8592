#pragma once

// Page image files for the recognition tests that start from a file as the
// program does: a page turned on paper about its centre, the file put in a
// recognition list loaded, the list's largest page at least A4, and page
// files recognised into a score.

#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/ocr/TextOcr.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace ov::test {

// The page turned by the degrees (clockwise on the screen) about its
// centre, drawn smoothly as grey on white paper of the same size.
inline QImage TurnedOnPaper(const QImage& straight, double degrees)
{
    QImage turned(straight.size(), QImage::Format_Grayscale8);
    turned.fill(255);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(straight.width() / 2.0, straight.height() / 2.0);
    painter.rotate(degrees);
    painter.translate(-straight.width() / 2.0, -straight.height() / 2.0);
    painter.drawImage(0, 0, straight);
    painter.end();
    return turned;
}

inline void AddPageFile(CRecogList& list, const QString& path)
{
    auto item = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
    ASSERT_TRUE(item->LoadPage(true));
    list.RaiseLargestSize(8.27, 11.69);
    list.AddTail(std::move(item));
}

// The first page of each file recognised, in order, into the score by the
// job's one worker, without a text engine unless one is named.
inline void RecognisePageFiles(const QStringList& paths, CScore& score, int textEngine = kNoTextEngine)
{
    CRecogList list;
    for (const QString& path : paths)
        ASSERT_NO_FATAL_FAILURE(AddPageFile(list, path));
    SRecognitionOptions options;
    options.textEngine = textEngine;
    CRecognitionJob job(&score, &list, 0, options);
    job.SetWorkerCount(1);
    ASSERT_EQ(job.Run(nullptr), 1);
}

} // namespace ov::test
