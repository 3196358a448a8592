// Feeds arbitrary bytes to the text-style library reader and checks that
// every style's texts end inside their fields; a read past a record is
// caught by the address sanitizer.

#include "Score/PageLayout/Texts/ETextStyleLib.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library reads the user's file when made and writes it when
    // destroyed: the user-data folder is an empty temporary folder.
    static QTemporaryDir userData;
    static const bool isolated = qputenv("XDG_DATA_HOME", userData.path().toUtf8());
    if (!isolated)
        return 0;
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    buffer.open(QIODevice::ReadOnly);
    ov::CETextStyleLib library;
    library.LoadFrom(buffer);
    // Every text read stays terminated inside its field.
    for (int index = 0; index < library.GetSize(); ++index) {
        const ov::tagETextStyle& style = library.GetAt(index);
        if (std::strlen(style.name) >= sizeof(style.name)
            || std::strlen(style.font.lfFaceName) >= sizeof(style.font.lfFaceName))
            __builtin_trap();
    }
    library.FindByName("Default");
    library.SetSize(0);
    return 0;
}
