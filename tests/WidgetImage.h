#pragma once

// What a widget paints, for tests that look at pixels.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

// The widget and its children painted over white, at the widget's size.
inline QImage RenderOverWhite(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
