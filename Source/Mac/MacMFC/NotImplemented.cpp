#include "Mac/MacMFC/NotImplemented.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ov {

bool NotImplementedWarningsEnabled()
{
    const char* mode = std::getenv("OV_NOT_IMPLEMENTED");
    if (mode == nullptr)
        return true;
    return std::strcmp(mode, "ignore") != 0 && std::strcmp(mode, "ignore_assert") != 0;
}

void NotImplementedWarn(const char* subject, const char* file, int line)
{
    if (NotImplementedWarningsEnabled())
        std::fprintf(stderr, "NOT_IMPLEMENTED_WARN: %s at %s:%d\n", subject, file, line);
}

void NotImplementedWarn(const char* file, int line)
{
    if (NotImplementedWarningsEnabled())
        std::fprintf(stderr, "NOT_IMPLEMENTED_WARN: %s:%d\n", file, line);
}

} // namespace ov
