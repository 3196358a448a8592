/*
 * Draws the characters of a fixed class table from font files and turns each drawing into a
 * labelled feature vector for the trainer. MakeSamples drives the work for one font: an outline is
 * painted in grey, optionally degraded, reduced to set bits, cropped to its blobs and then
 * measured. A glyph that fails at one of these stages is dropped without an error, so callers must
 * cope with classes that have few samples or none. The font's position in the list from
 * TrainingFonts and the class's position in the table travel with each sample as its identity. The
 * measuring objects are shared between calls, so glyphs have to be measured one after another.
 */
#include "ocr-trainer/OcrSamples.h"

#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/Vector.h"
#include "Recognition/classification/GlyphFeatures.h"
#include "Recognition/classification/NormalizedPictureInterface.h"
#include "Recognition/ocr/Blob.h"
#include "net-samples/DegradePage.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace ov::ocrtrainer {

namespace {

// Converts point sizes to pixels in MakeSamples: 12 pt becomes 12 * 300 / 72 = 50 pixels.
constexpr double kDotsPerInch = 300.0;
// The loop in MakeSamples includes both ends, so 8 to 24 in steps of 2 gives nine sizes.
constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 24;
constexpr int kPointStep = 2;

// The folder must end in a slash, because TrainingFonts joins it to a file name by plain
// concatenation.
struct TFontFiles {
    const char* design;
    const char* folder;
    const char* regular;
    const char* italic;
    const char* bold;
};

// Designs of the packages fonts-dejavu-core/-extra, fonts-liberation2,
// fonts-noto-core, fonts-freefont-ttf and fonts-urw-base35.
constexpr TFontFiles kFontFiles[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/", "DejaVuSans.ttf", "DejaVuSans-Oblique.ttf",
     "DejaVuSans-Bold.ttf"},
    {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/", "DejaVuSerif.ttf", "DejaVuSerif-Italic.ttf",
     "DejaVuSerif-Bold.ttf"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/", "LiberationSans-Regular.ttf",
     "LiberationSans-Italic.ttf", "LiberationSans-Bold.ttf"},
    {"Liberation Serif", "/usr/share/fonts/truetype/liberation2/", "LiberationSerif-Regular.ttf",
     "LiberationSerif-Italic.ttf", "LiberationSerif-Bold.ttf"},
    {"Noto Sans", "/usr/share/fonts/truetype/noto/", "NotoSans-Regular.ttf", "NotoSans-Italic.ttf",
     "NotoSans-Bold.ttf"},
    {"Noto Serif", "/usr/share/fonts/truetype/noto/", "NotoSerif-Regular.ttf", "NotoSerif-Italic.ttf",
     "NotoSerif-Bold.ttf"},
    {"FreeSans", "/usr/share/fonts/truetype/freefont/", "FreeSans.ttf", "FreeSansOblique.ttf", "FreeSansBold.ttf"},
    {"FreeSerif", "/usr/share/fonts/truetype/freefont/", "FreeSerif.ttf", "FreeSerifItalic.ttf",
     "FreeSerifBold.ttf"},
    {"Nimbus Sans", "/usr/share/fonts/opentype/urw-base35/", "NimbusSans-Regular.otf", "NimbusSans-Italic.otf",
     "NimbusSans-Bold.otf"},
    {"Nimbus Roman", "/usr/share/fonts/opentype/urw-base35/", "NimbusRoman-Regular.otf",
     "NimbusRoman-Italic.otf", "NimbusRoman-Bold.otf"},
    {"P052", "/usr/share/fonts/opentype/urw-base35/", "P052-Roman.otf", "P052-Italic.otf", "P052-Bold.otf"},
    {"C059", "/usr/share/fonts/opentype/urw-base35/", "C059-Roman.otf", "C059-Italic.otf", "C059-Bold.otf"},
};

// The glyph drawn in grey with a margin; null when the font lacks it.
QImage DrawGlyph(const QRawFont& font, char32_t character)
{
    // Index 0 is a font's placeholder for a missing character. Painting it would label the
    // placeholder shape as a real letter, so it counts as lacking.
    const QVector<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
    if (indexes.size() != 1 || indexes.front() == 0)
        return QImage();
    QPainterPath path = font.pathForGlyph(indexes.front());
    if (path.isEmpty())
        return QImage();
    const QRectF box = path.boundingRect();
    // The margin grows with the size: at 50 pixels it is 50 / 4 + 8, cut to 20. It keeps white
    // paper around the outline and also absorbs the fraction that the casts below drop from the
    // box's width and height.
    const int margin = static_cast<int>(font.pixelSize() / 4) + 8;
    // Outline coordinates are relative to the baseline and may be negative, so the box's corner is
    // moved to (margin, margin) to bring the whole glyph into the image.
    path.translate(margin - box.left(), margin - box.top());
    QImage grey(static_cast<int>(box.width()) + 2 * margin, static_cast<int>(box.height()) + 2 * margin,
                QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, so the paper has to be painted white before the glyph.
    grey.fill(255);
    QPainter painter(&grey);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return grey;
}

// The glyph as the text engine sees it: the box of its blobs (specks
// left out), ink in set bits. Empty when nothing but specks is left.
CImage CutGlyph(const QImage& grey)
{
    CImage page(grey.width(), grey.height());
    page.Fill(0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            // Grey 127 and darker becomes ink, 128 and lighter stays paper. The soft edges left by
            // antialiasing are decided here.
            if (row[x] < 128)
                page.SetPixel(x, y, 1);
        }
    }
    // Blobs are sought in this picture, while the returned glyph is cropped from page.
    CImage cut = page.GetSubImage(CRect());
    // The box starts inside out, so the first blob kept sets all four sides. If none is kept,
    // right stays 0 and the test after the loop reports an empty glyph.
    int left = grey.width();
    int top = grey.height();
    int right = 0;
    int bottom = 0;
    for (const CBlob& blob : ExtractBlobs(cut)) {
        if (IsTinyBlob(blob))
            continue;
        // Grows the box to the union of the blobs, so that a character in several parts, such as i
        // or %, stays whole. Right and bottom are exclusive: a blob at left 10 with width 4 and
        // one at left 9 with width 6 give 9 to 15.
        left = std::min(left, blob.m_nLeft);
        top = std::min(top, blob.m_nTop);
        right = std::max(right, blob.m_nLeft + blob.m_nWidth);
        bottom = std::max(bottom, blob.m_nTop + blob.m_nHeight);
    }
    if (right <= left || bottom <= top)
        return CImage();
    // The crop comes from the full page, so a speck that lies within the box stays in the picture;
    // specks are only kept from widening it.
    return page.GetSubImage(CRect(left, top, right, bottom));
}

} // namespace

// The position in this table is the class number used by the samples, the tree's leaves and the
// range rows, so reordering entries changes the meaning of a trained block. Digits and small
// letters are their own code, capitals get an underscore and signs a two-letter code: "a" is 9,
// "_A" is 35 and "gs" is 66.
const std::array<TGlyphClass, kClassCount>& GlyphClasses()
{
    static const std::array<TGlyphClass, kClassCount> classes = {{
        {"1", U'1'},  {"2", U'2'},  {"3", U'3'},  {"4", U'4'},  {"5", U'5'},  {"6", U'6'},  {"7", U'7'},
        {"8", U'8'},  {"9", U'9'},  {"a", U'a'},  {"b", U'b'},  {"c", U'c'},  {"d", U'd'},  {"e", U'e'},
        {"f", U'f'},  {"g", U'g'},  {"h", U'h'},  {"i", U'i'},  {"j", U'j'},  {"k", U'k'},  {"l", U'l'},
        {"m", U'm'},  {"n", U'n'},  {"o", U'o'},  {"p", U'p'},  {"q", U'q'},  {"r", U'r'},  {"s", U's'},
        {"t", U't'},  {"u", U'u'},  {"v", U'v'},  {"w", U'w'},  {"x", U'x'},  {"y", U'y'},  {"z", U'z'},
        {"_A", U'A'}, {"_B", U'B'}, {"_D", U'D'}, {"_E", U'E'}, {"_F", U'F'}, {"_G", U'G'}, {"_H", U'H'},
        {"_I", U'I'}, {"_J", U'J'}, {"_K", U'K'}, {"_L", U'L'}, {"_M", U'M'}, {"_N", U'N'}, {"_Q", U'Q'},
        {"_R", U'R'}, {"_T", U'T'}, {"_Y", U'Y'}, {"sa", U'\''}, {"sd", U'.'}, {"se", U'!'}, {"sf", U'%'},
        {"sh", U'#'}, {"si", U':'}, {"sj", U';'}, {"sl", U'('}, {"sm", U'-'}, {"sn", U'&'}, {"sq", U'?'},
        {"sr", U')'}, {"ss", U'/'}, {"st", U'='}, {"gs", U'\u00DF'},
    }};
    return classes;
}

// Compares whole codes, case included, so "a" and "_A" remain different classes. The training tree
// calls this for each leaf to turn its code into a table position.
int ClassOfCode(const char* code)
{
    const auto& classes = GlyphClasses();
    for (int i = 0; i < kClassCount; ++i) {
        if (std::strcmp(classes[static_cast<std::size_t>(i)].code, code) == 0)
            return i;
    }
    return -1;
}

// At most 12 designs with 3 styles each, so 36 entries. A file that is not installed leaves no
// gap: later fonts move down one index, which also changes the noise seed that MakeSamples derives
// for them.
std::vector<TTrainingFont> TrainingFonts()
{
    std::vector<TTrainingFont> fonts;
    for (const TFontFiles& files : kFontFiles) {
        const std::pair<EGlyphStyle, const char*> styles[] = {
            {EGlyphStyle::Regular, files.regular}, {EGlyphStyle::Italic, files.italic}, {EGlyphStyle::Bold, files.bold}};
        for (const auto& [style, name] : styles) {
            const QString path = QString::fromLatin1(files.folder) + QString::fromLatin1(name);
            if (QFileInfo::exists(path))
                fonts.push_back(TTrainingFont{QString::fromLatin1(files.design), style, path});
        }
    }
    return fonts;
}

// The static objects are reused from call to call, so two threads must not measure at once. The
// steps depend on their order: the view is attached to the glyph, the features are computed from
// the view, and only then is the vector filled.
std::vector<double> MeasureGlyph(const CImage& glyph)
{
    static CNormalizedPictureInterface view;
    static CGlyphFeatures features;
    static CVector vector(kGlyphFeatures);
    view.Attach(&glyph, CRect(0, 0, glyph.GetWidth(), glyph.GetHeight()), 0, 0);
    features.SetView(&view);
    features.Compute(false);
    // FillVector needs somewhere to put a width and height; they are not part of the result.
    int width = 0;
    int height = 0;
    features.FillVector(kGlyphFeatures, vector, width, height);
    // Copied out because the next call refills the same static vector.
    return std::vector<double>(vector.GetData(), vector.GetData() + kGlyphFeatures);
}

// One font gives at most 9 sizes * 67 classes * 2 variants = 1206 samples. The fontIndex must be a
// valid position in fonts; it is not checked.
std::vector<TGlyphSample> MakeSamples(const std::vector<TTrainingFont>& fonts, int fontIndex, std::uint32_t seed)
{
    std::vector<TGlyphSample> samples;
    const TTrainingFont& font = fonts[static_cast<std::size_t>(fontIndex)];
    for (int points = kSmallestPoints; points <= kLargestPoints; points += kPointStep) {
        const QRawFont raw(font.path, points * kDotsPerInch / 72.0, QFont::PreferNoHinting);
        if (!raw.isValid())
            continue;
        for (int c = 0; c < kClassCount; ++c) {
            const QImage clean = DrawGlyph(raw, GlyphClasses()[static_cast<std::size_t>(c)].character);
            if (clean.isNull())
                continue;
            // Both variants start from the same drawing. QImage shares pixels until one copy is
            // written to, so degrading grey leaves clean as it was.
            for (bool degraded : {false, true}) {
                QImage grey = clean;
                if (degraded) {
                    // The noise depends only on the seed, font index, size and class, so a run can
                    // be repeated and does not depend on drawing order. With seed 1, font 0, 8 pt
                    // and class 0 the result is 1 ^ 324024 = 324025. The products wrap, which is
                    // well defined for unsigned numbers.
                    const std::uint32_t glyphSeed =
                        seed ^ (static_cast<std::uint32_t>(fontIndex) * 2654435761u) ^
                        (static_cast<std::uint32_t>(points) * 40503u) ^ (static_cast<std::uint32_t>(c) * 97u);
                    samples::DegradePage(grey, glyphSeed);
                }
                // Cutting may leave nothing of one variant while the other survives, so clean and
                // degraded counts can differ.
                const CImage glyph = CutGlyph(grey);
                if (glyph.IsEmpty())
                    continue;
                samples.push_back(TGlyphSample{c, fontIndex, points, degraded, MeasureGlyph(glyph)});
            }
        }
    }
    return samples;
}

} // namespace ov::ocrtrainer
