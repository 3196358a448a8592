/*
 * Keeps one process-wide string behind a mutex, so setting and getting may happen on different
 * threads; the getter hands out a copy, which is empty until a folder has been set.
 */
#include "Recognition/networks/DataFolder.h"

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace ov::tarvix {

namespace {

std::mutex& FolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& Folder()
{
    static std::string folder;
    return folder;
}

} // namespace

void SetDataFolder(const std::string& folder)
{
    {
        const std::lock_guard<std::mutex> lock(FolderMutex());
        Folder() = folder + "/";
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

std::string GetDataFolder()
{
    const std::lock_guard<std::mutex> lock(FolderMutex());
    return Folder();
}

} // namespace ov::tarvix
