#pragma once

// CVstEditor: an effect's editor binding, made when the effect reports an
// editor. Open hands the plug-in the native id of the window's widget (an
// X11 window where Qt runs on X11) and records the window; Close takes the
// editor back and forgets the window. The window is not owned (the editor
// window class owns it). GUI thread only.

#include "Mac/MacMFC/Rect.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace ov {

class CVstEffect;

class CVstEditor {
public:
    explicit CVstEditor(CVstEffect& effect) : m_effect(effect) {}

    CVstEditor(const CVstEditor&) = delete;
    CVstEditor& operator=(const CVstEditor&) = delete;

    bool Open(QWidget* window);
    bool Close();
    // The rectangle the effect hands out (left, top, right, bottom); false
    // when it gives none.
    bool GetRect(CRect& rect);
    bool Idle();

    // Null while the editor is closed (or its window went).
    QWidget* GetWindow() const { return m_window.data(); }

private:
    CVstEffect& m_effect;
    QPointer<QWidget> m_window;
};

} // namespace ov
