// Feeds arbitrary bytes to the cursor-file reader through a file of this
// process (the reader opens files by path).

#include "Mac/MacMFC/Input/CursorFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/CursorFileFuzzXXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    ov::CPoint hotSpot;
    ov::ReadCursorHotSpot(ScratchPath().c_str(), hotSpot);
    return 0;
}
