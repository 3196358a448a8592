#pragma once

// The cursors of the Win32 emulation: CCursor holds a QCursor and applies
// it to a widget; CThemeCursor is one of Qt's standard shapes,
// CNamedPixMapCursor a picture from the program's cursor resources. The
// cursor registry (CursorRegistry.h) makes and owns them. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtGui/QCursor>

class QWidget;

namespace ov {

class CCursor {
public:
    explicit CCursor(const QCursor& cursor);
    virtual ~CCursor() = default;

    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    // Shows the cursor over the widget; FALSE for a null widget.
    virtual BOOL Apply(QWidget* widget) = 0;

    const QCursor& GetCursor() const { return m_cursor; }

protected:
    QCursor m_cursor;
};

class CThemeCursor : public CCursor {
public:
    explicit CThemeCursor(Qt::CursorShape shape);

    BOOL Apply(QWidget* widget) override;

    Qt::CursorShape GetShape() const { return m_shape; }

private:
    Qt::CursorShape m_shape;
};

class CNamedPixMapCursor : public CCursor {
public:
    // The picture with its hot spot (pixels from the top left).
    CNamedPixMapCursor(const QPixmap& pixmap, int hotX, int hotY);

    BOOL Apply(QWidget* widget) override;
};

} // namespace ov
