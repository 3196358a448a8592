/*
 * Turns a grey Qt image into a Leptonica picture and diverts the "ov.ocr" log lines into a list.
 * Constructing a COcrLogCapture points the file-wide state at its own list and installs
 * CaptureOcrLine, and destroying it puts the former handler back. Because that state is shared,
 * captures must not overlap in time.
 */
#include "Recognition/ocr/OcrTestSupport.h"

#include <QtGlobal>

#include <leptonica/allheaders.h>

#include <cmath>

namespace ov::test {

namespace {

std::vector<std::string>* g_pCapture = nullptr;
QtMessageHandler g_previous = nullptr;

void CaptureOcrLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_pCapture != nullptr && context.category != nullptr && std::string(context.category) == "ov.ocr") {
        g_pCapture->push_back(text.toStdString());
        return;
    }
    if (g_previous != nullptr)
        g_previous(type, context, text);
}

} // namespace

OVPix PixOf(const QImage& grey)
{
    const QImage image = grey.convertToFormat(QImage::Format_Grayscale8);
    OVPix pix(pixCreate(image.width(), image.height(), 8));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            pixSetPixel(pix.Get(), x, y, row[x]);
    }
    // Qt stores dots per metre and Leptonica wants dots per inch: 11811 x 0.0254 = 299.9994, which
    // has to be rounded to reach 300 and not cut to 299.
    const int dpi = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
    pixSetResolution(pix.Get(), dpi, dpi);
    return pix;
}

COcrLogCapture::COcrLogCapture()
{
    g_pCapture = &m_lines;
    g_previous = qInstallMessageHandler(CaptureOcrLine);
}

COcrLogCapture::~COcrLogCapture()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_pCapture = nullptr;
}

int COcrLogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const std::string& line : m_lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace ov::test
