/*
 * Implements the score engine's folder interface by forwarding each query to the QtKit folder
 * functions, so the engine reaches them only through IProgramFolders.
 */
#include "Score/ProgramFolders.h"

#include "QtKit/FolderPaths.h"

namespace ov {

namespace {

// The engine's folders are the shell's standard ones.
class CShellProgramFolders final : public IProgramFolders {
public:
    CString UserDataFolder(const CString& subPath) const override { return GetUserDataFolder(subPath); }
    CString ApplicationFolder(const CString& subPath) const override { return GetApplicationFolderPath(subPath); }
    CString BesideProgram(const CString& name) const override { return GetModuleFolderPath(name); }
    CString ResourcesFolder() const override { return GetResourcesFolder(); }
    CString NewTempFile(const CString& extension) const override { return GetTempFilePath(extension); }
};

} // namespace

const IProgramFolders& GetProgramFolders()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // it has no data of its own.
    static const CShellProgramFolders folders;
    return folders;
}

} // namespace ov
