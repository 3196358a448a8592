/*
 * Keeps the colour strip beside the list in step with it by invalidating the strip as the list
 * scrolls.
 */
#include "Dialogs/Templates/VoiceColorsListBox.h"

#include "Mac/MacMFC/Controls/ScrollBar.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

namespace ov {

namespace {

// The scroll notification that ends a scroll: the strip is already right.
constexpr UINT kEndScroll = 8;

} // namespace

void CVoiceColorsListBox::PrepareWidget()
{
    CListBox::PrepareWidget();
    InstallItemDelegate();
    QListWidget* list = GetListWidget();
    if (list == nullptr)
        return;
    // Any move of the scroll bar, whatever caused it, is passed on as a scroll step other than
    // kEndScroll, so it repaints. With the list as context object, Qt drops the connection when
    // the widget is destroyed.
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list,
                     [this] { OnVScroll(SB_THUMBPOSITION, 0, nullptr); });
}

void CVoiceColorsListBox::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListBox::OnVScroll(nSBCode, nPos, pScrollBar);
    if (nSBCode != kEndScroll)
        RepaintStrip();
}

void CVoiceColorsListBox::RepaintStrip()
{
    if (CWnd* parent = GetParent()) {
        if (CWnd* strip = parent->GetDlgItem(kIdColorStrip))
            strip->Invalidate();
    }
}

} // namespace ov
