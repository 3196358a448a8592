#pragma once

// The scroll area of a scrolling view, built by the Qt user-interface kit
// (QtKit/), which the framework may not include: the services are declared
// here and implemented by the kit. GUI thread only.

class QAbstractScrollArea;
class QWidget;

namespace ov {

class CView;
class CWnd;

// A new scroll area under the parent widget that the view paints: each paint
// event of its viewport prepares a device context through the view and lets
// the view draw into it. Mouse tracking is on.
QAbstractScrollArea* AfxCreateScrollArea(QWidget* pParentWidget, CView* pOwner);
// The view is gone: the area paints nothing more and its scroll bars no
// longer reach the view.
void AfxClearScrollAreaOwner(QAbstractScrollArea* pArea);
// Installs the owner view's scroll-bar controls as the area's bars and sends
// their actions to the target's OnHScroll and OnVScroll (the view when
// none). The area keeps the bar widgets from then on.
void AfxAttachScrollBars(QAbstractScrollArea* pArea, CWnd* pTarget);

} // namespace ov
