/*
 * Keeps a process-wide map from cursor id to the cursor object it owns. The Create functions build
 * a cursor and Register stores it, handing back a plain pointer; FindRegisteredCursor only looks
 * up. Such a pointer is valid until ClearCursorRegistry runs or the same id is registered again.
 * After clearing, the next use starts an empty map.
 */
#include "Mac/MacMFC/Input/CursorRegistry.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/Input/Cursor.h"
#include "Mac/MacMFC/Input/CursorFile.h"

#include <map>
#include <memory>

namespace ov {

namespace {

using CursorMap = std::map<int, std::unique_ptr<CCursor>>;

std::unique_ptr<CursorMap>& Registry()
{
    static std::unique_ptr<CursorMap> registry;
    return registry;
}

CursorMap& RegistryMap()
{
    std::unique_ptr<CursorMap>& registry = Registry();
    if (registry == nullptr)
        registry = std::make_unique<CursorMap>();
    return *registry;
}

template <typename Cursor>
Cursor* Register(int id, std::unique_ptr<Cursor> cursor)
{
    // The pointer is taken before the move, which leaves the unique_ptr null.
    Cursor* registered = cursor.get();
    // Assigning to an id already present destroys its earlier cursor.
    RegistryMap()[id] = std::move(cursor);
    return registered;
}

bool ThemeShapeOf(int id, Qt::CursorShape& shape)
{
    switch (id) {
    case IDC_ARROW:
    case IDC_ICON: shape = Qt::ArrowCursor; return true;
    case IDC_IBEAM: shape = Qt::IBeamCursor; return true;
    case IDC_WAIT: shape = Qt::WaitCursor; return true;
    case IDC_CROSS: shape = Qt::CrossCursor; return true;
    case IDC_UPARROW: shape = Qt::UpArrowCursor; return true;
    case IDC_SIZE:
    case IDC_SIZEALL: shape = Qt::SizeAllCursor; return true;
    // Qt's F diagonal runs from top left to bottom right, its B diagonal from bottom left to top
    // right.
    case IDC_SIZENWSE: shape = Qt::SizeFDiagCursor; return true;
    case IDC_SIZENESW: shape = Qt::SizeBDiagCursor; return true;
    case IDC_SIZEWE: shape = Qt::SizeHorCursor; return true;
    case IDC_SIZENS: shape = Qt::SizeVerCursor; return true;
    case IDC_NO: shape = Qt::BlankCursor; return true;
    case IDC_HAND: shape = Qt::OpenHandCursor; return true;
    case IDC_APPSTARTING: shape = Qt::BusyCursor; return true;
    case IDC_HELP: shape = Qt::WhatsThisCursor; return true;
    default: return false;
    }
}

} // namespace

CCursor* FindRegisteredCursor(int id)
{
    CursorMap& map = RegistryMap();
    const auto found = map.find(id);
    return found != map.end() ? found->second.get() : nullptr;
}

CThemeCursor* CreateThemeCursor(int id)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (!ThemeShapeOf(id, shape))
        return nullptr;
    return Register(id, std::make_unique<CThemeCursor>(shape));
}

CNamedPixMapCursor* CreateNamedPixmapCursor(int id)
{
    // The hot spot and the picture are loaded separately. If either fails, nothing is registered
    // and an earlier cursor of this id stays.
    const char* path = FindBitmapResourcePath(static_cast<UINT>(id), kCursorResourceKind);
    CPoint hotSpot;
    if (path == nullptr || !ReadCursorHotSpot(path, hotSpot))
        return nullptr;
    CBitmap picture;
    if (!picture.LoadBitmap(static_cast<UINT>(id), kCursorResourceKind) || picture.GetPixmap() == nullptr)
        return nullptr;
    return Register(id, std::make_unique<CNamedPixMapCursor>(*picture.GetPixmap(), hotSpot.x, hotSpot.y));
}

void ClearCursorRegistry()
{
    Registry().reset();
}

} // namespace ov
