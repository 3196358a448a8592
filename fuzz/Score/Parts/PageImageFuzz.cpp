// Feeds arbitrary bytes to the page-image loading of a part: the bytes are
// the image file (a TIFF by its signature, otherwise whatever Qt's image
// readers take it for) that a part's entries name. The load checks the
// file and its pages; the store then decodes each page within a small
// memory budget, and the part scales it for drawing. Any read outside the
// buffer is caught by the address sanitizer.

#include "Score/Parts/PageImageStore.h"
#include "Score/Parts/Part.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using namespace ov;

// Enough for a page of 2,000 x 2,000 pixels read in colour.
constexpr qint64 kFuzzPageImageBudget = 24 * 1024 * 1024;
// Entries past the file's pages, and one naming a page twice.
constexpr int kFuzzPageImageEntries = 4;
// A letter page in layout units.
constexpr int kFuzzPageWidth = 77724;
constexpr int kFuzzPageHeight = 100584;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every page that cannot be read would log a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.score.warning=false\nqt.gui.imageio.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    // No extension: Qt's readers go by the content.
    const QString path = folder.filePath(QStringLiteral("scan"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    CPart part(1);
    SPageImageRef entry;
    entry.path = "scan";
    for (int index = 0; index < kFuzzPageImageEntries; ++index) {
        entry.pageInFile = index % 3;
        part.SetPageImageRef(index, entry);
    }
    part.LoadPageImages(CString(folder.filePath(QStringLiteral("score.enf"))));
    part.AllPageImagesLoaded();

    // The part draws through its own store only the pages the small store
    // could decode.
    CPageImageStore store(kFuzzPageImageBudget);
    CString message;
    for (int index = 0; index < kFuzzPageImageEntries; ++index) {
        const SPageImageRef& image = part.GetPageImages()[static_cast<std::size_t>(index)];
        if (image.loaded && store.GetPage(image.file, image.pageInFile) != nullptr)
            part.MakePageImageBitmap(index, kFuzzPageWidth, kFuzzPageHeight, 25, 96, message);
    }
    return 0;
}
