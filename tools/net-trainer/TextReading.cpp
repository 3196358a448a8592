/*
 * Measures how well a character network reads whole lines of text. MeasureTextReading installs the
 * blob under the network's name, then for each line picks a font and size, draws the phrase with
 * DrawTextLine, may degrade it, and passes the pixels to the engine. CharactersRight scores the
 * codes read against those of TruthCodes, and the counts add up separately for clean and degraded
 * lines. The blob is registered by name outside this code, so it must be set before the engine
 * loads its networks and is reset after the engine is gone.
 */
#include "net-trainer/TextReading.h"

#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/Networks.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TarvixNet.h"
#include "Recognition/networks/VerScanner.h"
#include "net-samples/DegradePage.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/TextGlyphPage.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ov::trainer {

namespace {

// A capital is about this share of the em; lines are read at these letter
// heights, pixels.
constexpr double kReadingLetterPerEm = 0.72;
// Divided by the share above, these heights give an em of about 16.7 to 55.6 pixels.
constexpr double kReadingMinLetter = 12.0;
constexpr double kReadingMaxLetter = 40.0;
constexpr int kReadingCandidates = 4;

const char* const kReadingLines[] = {
    "Allegro moderato", "Ped.", "3 Str.", "Allegro ma non troppo 120", "Andante con moto", "a tempo", "rit. e dim.",
    "Tempo I", "cresc. poco a poco", "Adagio = 60", "dolce espressivo", "sempre legato", "Kyrie eleison",
    "Glory to God in the highest", "Sleep, my child, and peace attend thee", "Op. 27 No. 2", "Sonata in C major",
    "Presto agitato", "D.C. al Fine", "Largo (1842)", "una corda", "Lento assai", "Vivace 3/4", "J. S. Bach",
    "Nr. 5 Menuet", "Moderato 96", "Violin I", "Horn in F", "Silent night, holy night", "Ave Maria, gratia plena",
};

// Spaces have no place in the truth, so "Op. 27 No. 2" gives 9 codes and a wrongly read gap
// between words costs nothing by itself.
std::vector<int> TruthCodes(const QString& line)
{
    std::vector<int> codes;
    for (const uint character : line.toUcs4())
        if (character != ' ')
            codes.push_back(samples::CharacterCode(static_cast<char32_t>(character)));
    return codes;
}

// Codes 2 to 95 are shown as their character, others as the number in angle brackets, so that the
// read text in the details stays legible for any code.
QString CodeText(int code)
{
    return code >= 2 && code <= 95 ? QString(QChar(static_cast<char16_t>(samples::CodeCharacter(code)))) : QString("<%1>").arg(code);
}

// Each object the scanner cuts out of the image with the network's two best
// answers, left to right.
QStringList DescribeObjects(const std::shared_ptr<tarvix::Image>& image, tarvix::LearnedNet& network)
{
    tarvix::VerScanner scanner(image, tarvix::Rect { 0, 0, 0, 0 });
    scanner.Run();
    std::vector<tarvix::Rect> boxes;
    for (const auto& object : scanner.Objects())
        boxes.push_back(object->GetBoundingBox());
    // Sorted by left edge only; objects that start at the same x may come in either order.
    std::sort(boxes.begin(), boxes.end(), [](const tarvix::Rect& a, const tarvix::Rect& b) { return a.x < b.x; });
    QStringList objects;
    for (const tarvix::Rect& box : boxes) {
        tarvix::ComplexSymbolData symbol;
        symbol.x = box.x;
        symbol.y = box.y;
        symbol.width = box.width;
        symbol.height = box.height;
        // Both entries must exist before the call's results are read by index below.
        symbol.candidates.resize(2);
        network.ClassifyAll(*image, symbol);
        objects << QString("%1,%2 %3x%4 %5 %6 | %7 %8")
                       .arg(box.x).arg(box.y).arg(box.width).arg(box.height)
                       .arg(CodeText(symbol.candidates[0].code)).arg(symbol.candidates[0].probability, 0, 'f', 3)
                       .arg(CodeText(symbol.candidates[1].code)).arg(symbol.candidates[1].probability, 0, 'f', 3);
    }
    return objects;
}

} // namespace

samples::CTrainingPage DrawTextLine(const samples::GlyphFont& font, const QString& line, double pixelSize)
{
    const double em = pixelSize;
    std::vector<QPainterPath> outlines;
    // The pen starts one em from the left edge, and each outline is moved to a baseline 1.5 em
    // down on a page 2.5 em high.
    double x = em;
    for (const uint character : line.toUcs4()) {
        const char32_t ch = static_cast<char32_t>(character);
        const QVector<quint32> glyphs = font.font.glyphIndexesForString(QString::fromUcs4(&ch, 1));
        const QVector<QPointF> advances = font.font.advancesForGlyphIndexes(glyphs);
        const QPainterPath outline = samples::GlyphOutline(font, ch, em);
        outlines.push_back(QTransform::fromTranslate(x, 1.5 * em).map(outline));
        // Advances are given at the font's own pixel size and are scaled to the em: 50 at size 100
        // becomes 12.5 for an em of 25. A character without an advance still moves the pen, by 0.3
        // em.
        x += advances.isEmpty() ? 0.3 * em : advances.front().x() * em / font.font.pixelSize();
    }
    // The width is known only once all advances are summed, which is why the outlines are
    // collected first and filled afterwards. Sizes are cut to whole pixels: an em of 25 gives a
    // height of 62.
    samples::CTrainingPage page(static_cast<int>(x + em), static_cast<int>(2.5 * em));
    for (const QPainterPath& outline : outlines)
        if (!outline.isEmpty())
            page.FillPath(outline);
    return page;
}

double TextReadingResult::CleanShare() const
{
    // Without characters the share is 0 instead of a division by zero, so 0 can also mean that
    // nothing was measured.
    return cleanCharacters == 0 ? 0.0 : static_cast<double>(cleanRight) / cleanCharacters;
}

double TextReadingResult::DegradedShare() const
{
    return degradedCharacters == 0 ? 0.0 : static_cast<double>(degradedRight) / degradedCharacters;
}

int CharactersRight(const std::vector<int>& truth, const std::vector<int>& read, const std::vector<std::vector<int>>& lookAlikes)
{
    // Two codes are equal when they match or stand together in one group. Groups aren't chained: a
    // with b in one and b with c in another doesn't make a equal to c.
    const auto same = [&](int a, int b) {
        if (a == b)
            return true;
        return std::any_of(lookAlikes.begin(), lookAlikes.end(), [&](const std::vector<int>& group) {
            return std::find(group.begin(), group.end(), a) != group.end() && std::find(group.begin(), group.end(), b) != group.end();
        });
    };
    // Edit distance, row by row.
    std::vector<int> previous(read.size() + 1), current(read.size() + 1);
    // Against an empty truth, each code read is one insertion, so the first row counts 0, 1, 2 and
    // so on.
    for (std::size_t j = 0; j <= read.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= truth.size(); ++i) {
        current[0] = static_cast<int>(i);
        // The three terms are a character of the truth that was missed, an extra one that was
        // read, and a pair that costs 0 if equal, else 1.
        for (std::size_t j = 1; j <= read.size(); ++j)
            current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same(truth[i - 1], read[j - 1]) ? 0 : 1) });
        // After the swap the finished row is in previous, which is also where the result is read
        // after the loop.
        std::swap(previous, current);
    }
    // "Ped." read as "Ped" has distance 1, so 3 of 4 are right. Many extra codes can push the
    // distance past the truth's length; the result then stays at 0.
    return std::max(0, static_cast<int>(truth.size()) - previous[read.size()]);
}

TextReadingResult MeasureTextReading(const std::vector<float>& blob, const std::vector<std::vector<int>>& lookAlikes,
                                     const QStringList& designs, int lines, std::uint32_t seed,
                                     std::vector<TextReadingLine>* details)
{
    TextReadingResult result;
    std::vector<samples::GlyphFont> fonts;
    for (const samples::GlyphFont& font : samples::FindGroupFonts(samples::EFontGroup::Text))
        if (designs.contains(font.design))
            fonts.push_back(font);
    // Returns before the blob is installed, with all counts 0, so there is nothing to reset.
    if (fonts.empty())
        return result;
    const std::string name = tarvix::GetNetworkInfo(tarvix::NetworkId::All).name;
    tarvix::SetNetworkBlob(name, blob);
    {
        // The inner block ends the life of the engine and the extra network before the blob is
        // reset below.
        tarvix::Tarvix engine;
        engine.LoadNetworks();
        tarvix::AllNet network;
        // This second network serves only DescribeObjects, so it is loaded only when details are
        // wanted.
        if (details != nullptr)
            network.Load();
        samples::CSampleRandom random(seed);
        const int phrases = static_cast<int>(sizeof kReadingLines / sizeof kReadingLines[0]);
        for (int index = 0; index < lines; ++index) {
            const QString line = QString::fromLatin1(kReadingLines[index % phrases]);
            const samples::GlyphFont& font = fonts[static_cast<std::size_t>(random.Int(0, static_cast<int>(fonts.size()) - 1))];
            const double letter = random.Uniform(kReadingMinLetter, kReadingMaxLetter);
            samples::CTrainingPage page = DrawTextLine(font, line, letter / kReadingLetterPerEm);
            // Each round of the phrases is read clean or degraded in turn, so
            // that every phrase is read both ways.
            const bool degraded = (index / phrases) % 2 == 1;
            // Drawn for clean lines too, so each line makes the same calls on the generator,
            // whether or not it is degraded.
            const std::uint32_t degradation = random.Next();
            samples::PageDegradation done;
            if (degraded)
                done = samples::DegradePage(page.Image(), degradation, letter);
            auto image = std::make_shared<tarvix::Image>(static_cast<unsigned>(page.Width()), static_cast<unsigned>(page.Height()), 1, 1);
            // Copied row by row because QImage may pad its scan lines, while the target rows are
            // exactly the page's width. One byte is taken per pixel.
            for (int y = 0; y < page.Height(); ++y)
                std::copy_n(page.Image().constScanLine(y), page.Width(), image->data(0, static_cast<unsigned>(y)));
            engine.SetImage(image);
            std::vector<std::shared_ptr<tarvix::ComplexSymbolData>> symbols;
            engine.RecognizeText(tarvix::Rect { 0, 0, page.Width(), page.Height() }, symbols, kReadingCandidates);
            std::vector<int> read;
            // Only the first candidate is scored. A symbol without candidates adds no code, so it
            // counts as a missed character.
            for (const auto& symbol : symbols)
                if (!symbol->candidates.empty())
                    read.push_back(symbol->candidates.front().code);
            const std::vector<int> truth = TruthCodes(line);
            const int right = CharactersRight(truth, read, lookAlikes);
            ++result.lines;
            (degraded ? result.degradedCharacters : result.cleanCharacters) += static_cast<int>(truth.size());
            (degraded ? result.degradedRight : result.cleanRight) += right;
            if (details != nullptr) {
                TextReadingLine detail;
                detail.text = line;
                detail.design = font.design;
                detail.letter = letter;
                detail.degraded = degraded;
                if (degraded)
                    detail.degradation = QString("rotation %1, warp %2, morphology %3 x %4, blur %5, gamma %6, noise %7, specks %8, threshold %9")
                                             .arg(done.rotation, 0, 'f', 2).arg(done.warp, 0, 'f', 2).arg(done.morphology)
                                             .arg(done.morphologyShare, 0, 'f', 2).arg(done.blur, 0, 'f', 2).arg(done.gamma, 0, 'f', 2)
                                             .arg(done.noise, 0, 'f', 1).arg(done.specks).arg(done.threshold);
                for (const int code : read)
                    detail.read += CodeText(code);
                detail.characters = static_cast<int>(truth.size());
                detail.right = right;
                detail.objects = DescribeObjects(image, network);
                detail.page = page.Image();
                details->push_back(detail);
            }
        }
    }
    tarvix::ResetNetworkBlob(name);
    return result;
}

QString TextReadingReport(const TextReadingResult& result, const QStringList& designs)
{
    // A share of 0.94 prints as 94.00. A kind of line that was never read prints as 0.00.
    return QString("text lines read through the engine (%1 lines in %2, letters %3 to %4 px): characters right clean %5 %, degraded %6 %\n")
        .arg(result.lines).arg(designs.join(", ")).arg(kReadingMinLetter).arg(kReadingMaxLetter)
        .arg(result.CleanShare() * 100.0, 0, 'f', 2).arg(result.DegradedShare() * 100.0, 0, 'f', 2);
}

} // namespace ov::trainer
