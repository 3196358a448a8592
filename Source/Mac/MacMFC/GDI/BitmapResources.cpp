/*
 * Keeps one table of resource paths and looks them up by kind and id, giving null when either is
 * unknown.
 */
#include "Mac/MacMFC/GDI/BitmapResources.h"

namespace ov {

BitmapResourcePaths& GetBitmapResourcePaths()
{
    // Built on first call, so other files' static initialisers can already fill it.
    static BitmapResourcePaths paths;
    return paths;
}

const char* FindBitmapResourcePath(UINT id, int kind)
{
    const BitmapResourcePaths& paths = GetBitmapResourcePaths();
    const std::map<UINT, const char*>* map = nullptr;
    if (kind == kBitmapResourceKind)
        map = &paths.bitmaps;
    else if (kind == kCursorResourceKind)
        map = &paths.cursors;
    if (!map)
        return nullptr;
    const auto found = map->find(id);
    return found != map->end() ? found->second : nullptr;
}

} // namespace ov
