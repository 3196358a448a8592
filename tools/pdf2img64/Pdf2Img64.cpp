// pdf2img64 -r <dpi> -gray -multipage <PDF path> <TIFF path>
//
// Renders every page of the PDF file in 8-bit grey at the resolution and
// writes the pages, PackBits-compressed, into one multi-page TIFF file,
// printing "Processing page N of M..." before each page. The TIFF is
// written under a temporary name in its folder and renamed when every page
// is written: a failed run leaves no TIFF behind. Exit status 0 only then;
// 1, with the reason on standard error, when the PDF cannot be read, has
// more pages than an image document holds (refused before any page is
// rendered), or a page cannot be rendered or written; 2 for a wrong
// command line.
//
// The process reads files from outside: it caps its own address space and
// refuses pages whose rendering would pass the page-image caps, so a hostile
// PDF can at worst end this process.

#include "ImageEditor/Records/ImageLimits.h"

#include <poppler-qt5.h>

#include <QImage>
#include <QString>

#include <tiffio.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kMinimumDpi = 36;
constexpr int kMaximumDpi = 1200;
constexpr rlim_t kAddressSpaceCap = rlim_t(4) * 1024 * 1024 * 1024;

struct SArguments {
    int dpi = 0;
    bool grey = false;
    bool multipage = false;
    std::string pdfPath;
    std::string tiffPath;
};

int Usage()
{
    std::fprintf(stderr, "usage: pdf2img64 -r <dpi> -gray -multipage <PDF path> <TIFF path>\n");
    return kExitUsage;
}

// False for a command line other than the one the program is run with.
bool ParseArguments(int argc, char** argv, SArguments* arguments)
{
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-r" && i + 1 < argc) {
            char* end = nullptr;
            const long dpi = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || dpi < kMinimumDpi || dpi > kMaximumDpi)
                return false;
            arguments->dpi = static_cast<int>(dpi);
        } else if (argument == "-gray") {
            arguments->grey = true;
        } else if (argument == "-multipage") {
            arguments->multipage = true;
        } else if (!argument.empty() && argument[0] != '-' && positional < 2) {
            (positional++ == 0 ? arguments->pdfPath : arguments->tiffPath) = argument;
        } else {
            return false;
        }
    }
    return positional == 2 && arguments->dpi != 0 && arguments->grey && arguments->multipage;
}

// The address space cap; left out under AddressSanitizer, whose shadow
// memory is reserved far beyond it.
void CapAddressSpace()
{
#if defined(__SANITIZE_ADDRESS__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return;
#endif
#endif
    const rlimit limit{kAddressSpaceCap, kAddressSpaceCap};
    setrlimit(RLIMIT_AS, &limit);
}

// The pixel size of the page at the resolution; false past the caps.
bool PagePixels(const Poppler::Page& page, int dpi, int* width, int* height)
{
    const QSizeF points = page.pageSizeF();
    const double w = std::ceil(points.width() * dpi / 72.0);
    const double h = std::ceil(points.height() * dpi / 72.0);
    if (!(w >= 1.0 && h >= 1.0 && w <= ov::kImageMaxSide && h <= ov::kImageMaxSide))
        return false;
    if (w * h > double(ov::kImageMaxPixelBytes))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Writes one grey page as the next directory of the file.
bool WritePage(TIFF* tiff, const QImage& grey, int dpi, int index, int count)
{
    const int width = grey.width();
    const int height = grey.height();
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(index), static_cast<std::uint16_t>(count));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    for (int y = 0; y < height; ++y) {
        // libtiff does not change the row it is given.
        auto* row = const_cast<uchar*>(grey.constScanLine(y));
        if (TIFFWriteScanline(tiff, row, static_cast<std::uint32_t>(y), 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

// Renders and writes every page into the open file.
bool ConvertPages(Poppler::Document& document, TIFF* tiff, int dpi)
{
    const int count = document.numPages();
    if (count <= 0) {
        std::fprintf(stderr, "pdf2img64: the PDF file has no page\n");
        return false;
    }
    if (count > ov::kImageMaxPages) {
        std::fprintf(stderr, "pdf2img64: the PDF file has %d pages, more than the %d an image document holds\n", count,
                     ov::kImageMaxPages);
        return false;
    }
    for (int index = 0; index < count; ++index) {
        std::printf("Processing page %d of %d...\n", index + 1, count);
        std::fflush(stdout);
        const std::unique_ptr<Poppler::Page> page(document.page(index));
        int width = 0;
        int height = 0;
        if (page == nullptr || !PagePixels(*page, dpi, &width, &height)) {
            std::fprintf(stderr, "pdf2img64: page %d cannot be rendered\n", index + 1);
            return false;
        }
        const QImage rendered = page->renderToImage(dpi, dpi);
        if (rendered.isNull()) {
            std::fprintf(stderr, "pdf2img64: page %d cannot be rendered\n", index + 1);
            return false;
        }
        if (!WritePage(tiff, rendered.convertToFormat(QImage::Format_Grayscale8), dpi, index, count)) {
            std::fprintf(stderr, "pdf2img64: page %d cannot be written\n", index + 1);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SArguments arguments;
    if (!ParseArguments(argc, argv, &arguments))
        return Usage();
    CapAddressSpace();
    const std::unique_ptr<Poppler::Document> document(
        Poppler::Document::load(QString::fromLocal8Bit(arguments.pdfPath.c_str())));
    if (document == nullptr || document->isLocked()) {
        std::fprintf(stderr, "pdf2img64: cannot read %s\n", arguments.pdfPath.c_str());
        return kExitFailed;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);

    std::string temporary = arguments.tiffPath + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        std::fprintf(stderr, "pdf2img64: cannot write beside %s: %s\n", arguments.tiffPath.c_str(),
                     std::strerror(errno));
        return kExitFailed;
    }
    // mkstemp makes the file private; the TIFF gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    // TIFFClose closes the descriptor.
    TIFF* tiff = TIFFFdOpen(descriptor, temporary.c_str(), "w");
    if (tiff == nullptr) {
        std::fprintf(stderr, "pdf2img64: cannot write beside %s\n", arguments.tiffPath.c_str());
        close(descriptor);
        unlink(temporary.c_str());
        return kExitFailed;
    }
    const bool written = ConvertPages(*document, tiff, arguments.dpi);
    TIFFClose(tiff);
    if (written && std::rename(temporary.c_str(), arguments.tiffPath.c_str()) != 0) {
        std::fprintf(stderr, "pdf2img64: cannot write %s: %s\n", arguments.tiffPath.c_str(), std::strerror(errno));
        unlink(temporary.c_str());
        return kExitFailed;
    }
    if (!written) {
        unlink(temporary.c_str());
        return kExitFailed;
    }
    return 0;
}
