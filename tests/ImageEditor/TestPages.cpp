/*
 * Produces the page pictures the image tests work on, either painted directly as staves or
 * rendered from a generated piano score, and turns them into image records. Each page starts as an
 * 8-bit grey image, and the bilevel version is made by thresholding that image, so both show the
 * same page. Rendered pages and their TIFF files are kept in function statics under a mutex each;
 * the TIFF lock is taken first and the page lock inside it, an order to keep. Records returned as
 * plain pointers belong to the caller.
 */
#include "ImageEditor/TestPages.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageImport.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace ov::test {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;
// One page of the piano score: five measures a line, six lines a page.
constexpr int kRenderedMeasures = 30;

// Rounds to the nearest pixel: 210 mm at 300 dpi is 2480.3 and gives 2480, 297 mm is 3507.9 and
// gives 3508.
int A4Side(double millimetres, int dpi)
{
    return static_cast<int>(millimetres * dpi / kMillimetresPerInch + 0.5);
}

void DrawStaves(QPainter& painter, const STestPageLayout& layout, int width, int height)
{
    const double spacing = layout.lineSpacing > 0.0 ? layout.lineSpacing : layout.dpi / 12.0;
    // At least one pixel, so that lines do not thin out at low resolutions: a spacing of 6 would
    // give 0.75.
    const double thickness = std::max(1.0, spacing / 8.0);
    const double margin = width / 12.0;
    const double staffHeight = 4 * spacing;
    // Shares the free height evenly, half a gap above and half below each staff. For the default
    // A4 page at 300 dpi the margin is 206.7 and a staff 100 high, so (3508 - 413.3 - 800) / 8
    // gives 286.8. The max keeps a page without staves from dividing by zero.
    const double gap = (height - 2 * margin - layout.staves * staffHeight) / std::max(1, layout.staves);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int staff = 0; staff < layout.staves; ++staff) {
        const double top = margin + gap / 2 + staff * (staffHeight + gap);
        for (int line = 0; line < 5; ++line)
            painter.drawRect(QRectF(margin, top + line * spacing - thickness / 2, width - 2 * margin, thickness));
        for (int bar = 0; bar <= 4; ++bar) {
            const double x = margin + bar * (width - 2 * margin) / 4;
            painter.drawRect(QRectF(x - thickness, top, 2 * thickness, staffHeight));
        }
        for (int note = 0; note < 16; ++note) {
            const double x = margin + (note + 0.5) * (width - 2 * margin) / 16;
            // Nine half-spacing steps run from the top line (0) to the bottom line (8), then start
            // again. Note 3 sits 1.5 spacings down, in the second space.
            const double y = top + (note % 9) * spacing / 2;
            painter.drawEllipse(QPointF(x, y), spacing * 0.65, spacing * 0.5);
            painter.drawRect(QRectF(x + spacing * 0.55, y - 3.5 * spacing, thickness, 3.5 * spacing));
        }
    }
}

} // namespace

QImage DrawTestPage(const STestPageLayout& layout)
{
    const int width = layout.width > 0 ? layout.width : A4Side(kA4Width, layout.dpi);
    const int height = layout.height > 0 ? layout.height : A4Side(kA4Height, layout.dpi);
    QImage page(width, height, QImage::Format_Grayscale8);
    page.fill(255);
    {
        // The block ends the painter before FlipPixelsByChance writes to the pixels directly.
        QPainter painter(&page);
        // Moving the origin to the centre, turning and moving back makes the page turn about its
        // middle. The corners this uncovers keep the white of the fill.
        painter.translate(width / 2.0, height / 2.0);
        // Qt turns clockwise on the screen for a positive angle.
        painter.rotate(-layout.skewDegrees);
        painter.translate(-width / 2.0, -height / 2.0);
        DrawStaves(painter, layout, width, height);
    }
    FlipPixelsByChance(page, layout.noise, layout.seed);
    page.setDotsPerMeterX(PelsPerMeterFromDpi(layout.dpi));
    page.setDotsPerMeterY(PelsPerMeterFromDpi(layout.dpi));
    return page;
}

ImageRecord* NewTestPageGrey(const STestPageLayout& layout)
{
    return NewGreyRecord(DrawTestPage(layout));
}

ImageRecord* NewTestPageBilevel(const STestPageLayout& layout)
{
    // Ink is 0 and paper 255 even after the noise, so 128 parts them cleanly.
    return NewBilevelRecord(DrawTestPage(layout), 128);
}

const QImage& RenderedScorePage(int dpi)
{
    static QMutex mutex;
    static std::map<int, QImage> pages;
    // Held while drawing too, so a second thread asking for the same page waits for it and does
    // not draw it again.
    QMutexLocker lock(&mutex);
    // A map never moves its entries and none is erased here, so the returned reference stays valid
    // after the lock is gone and other resolutions are added.
    QImage& page = pages[dpi];
    if (page.isNull()) {
        RegisterNotationFont();
        CScore score;
        sample::BuildPianoPart(score, kRenderedMeasures);
        page = RenderScorePageImage(score, 0, dpi).convertToFormat(QImage::Format_Grayscale8);
        page.setDotsPerMeterX(PelsPerMeterFromDpi(dpi));
        page.setDotsPerMeterY(PelsPerMeterFromDpi(dpi));
    }
    return page;
}

SRenderedLayout RenderedScoreLayout(int dpi)
{
    RegisterNotationFont();
    CScore score;
    // Must build the same score as RenderedScorePage, or the positions would not describe that
    // picture.
    sample::BuildPianoPart(score, kRenderedMeasures);
    CScoreDrawContext dc(&score.GetTextStyles());
    PrepareScorePrinting(score, dc, dpi);
    SRenderedLayout layout;
    // Each lookup passes a missing page on as null or -1, so a score without a laid-out page ends
    // in an empty layout.
    const CENFPage* page = score.GetPages().empty() ? nullptr : score.GetPages().front();
    const int index = page != nullptr ? dc.FindPageIndex(page) : -1;
    const CScoreDrawContext::Page* laid = index >= 0 ? dc.GetPage(index) : nullptr;
    if (laid == nullptr)
        return layout;
    // Device pixels from the page's corner, as RenderScorePageImage paints
    // them.
    const CRect rect = dc.GetPageRectDevice(index);
    // Row positions are relative to the device, so the page's top is taken off: a row at 340 on a
    // page starting at 40 is stored as 300.
    for (const CScoreDrawContext::StaffRow& row : laid->rows)
        layout.staves.push_back({ row.topY - rect.top, row.spacing });
    for (int system = 0; system < page->GetSystemCount(); ++system)
        layout.columns.push_back(page->GetSystem(system)->GetColumnCount());
    return layout;
}

QString RenderedPageTiff(int dpi, bool bilevel)
{
    static QMutex mutex;
    static QTemporaryDir folder;
    QMutexLocker lock(&mutex);
    const QString path = folder.filePath(QStringLiteral("score-%1-%2.tif").arg(dpi).arg(bilevel ? "bw" : "grey"));
    // The file itself is the cache entry: its name holds the resolution and the kind, and the
    // folder is removed when the process ends normally.
    if (!QFileInfo::exists(path)) {
        RecordPtr page(bilevel ? NewRenderedPageBilevel(dpi) : NewRenderedPageGrey(dpi));
        ImageRecord* pages[] = { page.get() };
        SaveImagePages(path.toUtf8().constData(), pages, 1, bilevel ? kSaveTiffGroup4 : kSaveTiffLzw);
    }
    return path;
}

ImageRecord* NewRenderedPageGrey(int dpi)
{
    return NewGreyRecord(RenderedScorePage(dpi));
}

ImageRecord* NewRenderedPageBilevel(int dpi)
{
    return NewBilevelRecord(RenderedScorePage(dpi), 128);
}

RecordPtr NewClearBilevel(int width, int height)
{
    // NewBilevelImage takes the height first, the reverse of this function's order.
    RecordPtr record(NewBilevelImage(height, width));
    // Clears whole strides, padding included, so that comparisons of full rows do not depend on
    // leftover memory.
    std::memset(record->pixels, 0, static_cast<std::size_t>(height) * record->stride);
    return record;
}

void FlipPixelsByChance(QImage& image, double share, unsigned seed)
{
    if (share <= 0.0)
        return;
    // The draws std::uniform_real_distribution<double>(0, 1) makes from
    // the engine (as libstdc++ makes them: two 32-bit outputs, the first
    // the low one, over 2 to the 64th), written out: the tests' build does
    // not optimise, and the library's calls and logarithms for every pixel
    // of a page took seconds. The pages stay those the tests were written
    // against.
    std::mt19937 random(seed);
    constexpr double kOutputs = 4294967296.0;
    // The largest double under 1. Two outputs of 4294967295 add up to a value that rounds to 2 to
    // the 64th, which would give exactly 1.0; the cap keeps the draw below 1, so a share of 1
    // flips each pixel.
    const double below = std::nextafter(1.0, 0.0);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Two separate statements fix which output is the low one. Both are drawn whatever the
            // outcome, so a pixel's draw depends on the seed and its position alone, and a larger
            // share flips the same pixels plus more.
            const double low = static_cast<double>(random());
            const double high = static_cast<double>(random());
            const double chance = std::min((low + high * kOutputs) / (kOutputs * kOutputs), below);
            if (chance < share)
                row[x] = static_cast<uchar>(255 - row[x]);
        }
    }
}

RecordPtr NewRandomBilevel(int width, int height, unsigned seed)
{
    RecordPtr record = NewClearBilevel(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Uses the engine's raw output, whose sequence the C++ standard fixes, so a seed gives
            // the same picture with any library.
            if (random() % 3 == 0)
                SetBitAt(record.get(), x, y);
        }
    }
    return record;
}

bool BitAt(const ImageRecord* record, int x, int y)
{
    // The leftmost pixel is the highest bit: x = 10 is byte 1 with the mask 0x20. Nothing checks
    // the range, so x and y must lie inside the image.
    return (GetImageRow(record, y)[x / 8] & (0x80 >> (x % 8))) != 0;
}

void SetBitAt(ImageRecord* record, int x, int y)
{
    GetImageRow(record, y)[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

ImageRecord* NewGreyRecord(const QImage& grey)
{
    return ImageFromQImage(grey.convertToFormat(QImage::Format_Grayscale8));
}

ImageRecord* NewBilevelRecord(const QImage& grey, int threshold)
{
    ImageRecord* greyRecord = NewGreyRecord(grey);
    ImageRecord* record = NewImageRecord();
    const int status = BinarizeGrey(record, greyRecord, threshold);
    // Freed before the status is looked at, so the failing path does not leak it.
    FreeImageRecord(greyRecord);
    if (status != kImageOk) {
        FreeImageRecord(record);
        return nullptr;
    }
    return record;
}

QImage GreyImageOf(const ImageRecord* record)
{
    // Converting works in place, so it is done on a copy and the caller's record stays as it was.
    // The copy lives on the stack, which is why just its block is freed and not the record.
    ImageRecord copy{};
    if (CopyImage(&copy, record) != kImageOk || ConvertToGrey(&copy) != kImageOk) {
        FreeImageBlock(&copy);
        return {};
    }
    QImage image(GetImageWidth(&copy), GetImageHeight(&copy), QImage::Format_Grayscale8);
    // Copied row by row because the two images may pad their rows differently.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), GetImageRow(&copy, y), static_cast<std::size_t>(image.width()));
    FreeImageBlock(&copy);
    return image;
}

void WriteScorePdf(const QString& path, int pages)
{
    constexpr int kDpi = 300;
    QPdfWriter writer(path);
    // Size and resolution have to be set before the painter begins, since that starts the first
    // page.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kDpi);
    QPainter painter(&writer);
    const QImage& page = RenderedScorePage(kDpi);
    for (int i = 0; i < pages; ++i) {
        // The writer already stands on a first page; asking for one here as well would leave a
        // blank page in front.
        if (i > 0)
            writer.newPage();
        painter.drawImage(QPoint(0, 0), page);
    }
}

} // namespace ov::test
