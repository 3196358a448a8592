/*
 * Answers clipboard queries through one lazily made state record whose flags mirror Qt's global
 * clipboard. Queries re-read the clipboard into the record before answering, and the getters go
 * through those queries, so they never rely on an old flag. The setters and the clear act on the
 * clipboard directly and leave the full update to the next query.
 */
#include "Mac/MacMFC/App/Clipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

namespace ov {

namespace {

std::unique_ptr<ClipboardState>& StateHolder()
{
    // Starts out null; a null holder is how callers see that no state has been created yet.
    static std::unique_ptr<ClipboardState> state;
    return state;
}

void Refresh(ClipboardState& state)
{
    // The mime data belongs to the clipboard, so it is only looked at here and not kept.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    state.hasText = data != nullptr && data->hasText() ? 1 : 0;
    state.hasPicture = data != nullptr && data->hasImage() ? 1 : 0;
}

} // namespace

ClipboardState* GetClipboardState()
{
    return StateHolder().get();
}

BOOL ClipboardCreateState()
{
    std::unique_ptr<ClipboardState>& state = StateHolder();
    if (state != nullptr)
        return FALSE;
    state = std::make_unique<ClipboardState>();
    Refresh(*state);
    return TRUE;
}

BOOL ClipboardHasText(ClipboardState* state)
{
    if (state == nullptr)
        return FALSE;
    Refresh(*state);
    return state->hasText;
}

BOOL ClipboardHasPicture(ClipboardState* state)
{
    if (state == nullptr)
        return FALSE;
    Refresh(*state);
    return state->hasPicture;
}

std::unique_ptr<QString> ClipboardGetText(ClipboardState* state)
{
    // The query also covers a null state, and refreshes the flags before the text is fetched.
    if (!ClipboardHasText(state))
        return nullptr;
    return std::make_unique<QString>(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

std::unique_ptr<QPixmap> ClipboardGetPixmap(ClipboardState* state)
{
    if (!ClipboardHasPicture(state))
        return nullptr;
    return std::make_unique<QPixmap>(QGuiApplication::clipboard()->pixmap(QClipboard::Clipboard));
}

BOOL ClipboardSetText(ClipboardState* state, const QString* text)
{
    if (state == nullptr || text == nullptr)
        return FALSE;
    QGuiApplication::clipboard()->setText(*text, QClipboard::Clipboard);
    // Only this flag is raised. The picture flag may still describe the replaced content until the
    // next refresh.
    state->hasText = 1;
    return TRUE;
}

BOOL ClipboardSetPixmap(ClipboardState* state, const QPixmap* pixmap)
{
    if (state == nullptr || pixmap == nullptr)
        return FALSE;
    QGuiApplication::clipboard()->setPixmap(*pixmap, QClipboard::Clipboard);
    state->hasPicture = 1;
    return TRUE;
}

BOOL ClipboardClear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    return TRUE;
}

} // namespace ov
