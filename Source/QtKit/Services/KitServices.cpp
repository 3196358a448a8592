// The kit's side of the services the framework declares in
// Mac/MacMFC/App/KitServices.h.

#include "Mac/MacMFC/App/KitServices.h"

#include "QtKit/LambdaEventFilter.h"
#include "QtKit/TaskEvent.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QString>

#include <utility>

namespace ov {

void AfxPostTask(std::function<void()> task)
{
    PostTask(std::move(task));
}

// The object must not be null. The handler is added before the filter is installed, and the filter
// is returned so that the caller can remove it.
QObject* AfxInstallEventHandler(QObject* object, int eventType,
                                std::function<bool(QObject* watched, QEvent* event)> handler)
{
    auto* filter = new LambdaEventFilter(object);
    filter->AddHandler(eventType, std::move(handler));
    object->installEventFilter(filter);
    return filter;
}

QString AfxMenuTitleStyleSheet()
{
    // Reads the theme at the time of the call; a string kept by the caller does not follow a theme
    // change.
    return GetCurrentTheme().MenuTitleStyleSheet();
}

} // namespace ov
