#pragma once

// Keeping a child widget exactly as large as its container. GUI thread
// only.

class QObject;
class QWidget;

namespace ov {

// Installs on the object an event filter (owned by the object) that, on
// every resize of the object, gives the child the geometry (0, 0, new
// width, new height) and lets the resize event go on. Returns the filter.
QObject* InstallFitToParentFilter(QObject* object, QWidget* child);

} // namespace ov
