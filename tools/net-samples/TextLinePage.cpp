#include "net-samples/TextLinePage.h"

#include "net-samples/SampleRandom.h"
#include "net-samples/TextGlyphPage.h"
#include "net-samples/TrainingPage.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ov::samples {

namespace {

// A capital is about this share of the em high.
constexpr double kLetterPerEm = 0.72;
// Lines are this many ems apart; the page is about this many ems wide.
constexpr double kLineEms = 1.7;
constexpr double kPageEms = 30.0;
constexpr int kPageMinWidth = 500;
constexpr int kPageMaxWidth = 2400;
// About this many characters make a page.
constexpr int kPageCharacters = 260;
// Shares of words from the word list, of words set too tight and of glyphs
// cut by a gap.
constexpr double kListedWordShare = 0.35;
constexpr double kTightWordShare = 0.12;
constexpr double kCutGlyphShare = 0.05;

// Words and numbers of scores: tempo and expression marks, abbreviations,
// lyrics, numbers.
const char* const kScoreWords[] = {
    "Allegro", "moderato", "Andante", "Adagio", "Presto", "Largo", "Vivace", "Allegretto", "Ped.", "3 Str.",
    "cresc.", "dim.", "rit.", "rall.", "a tempo", "poco", "mosso", "dolce", "sempre", "legato", "staccato",
    "Tempo I", "Fine", "D.C. al Fine", "D.S. al Coda", "Coda", "Op. 27", "No. 2", "120", "= 96", "(1842)", "Menuet",
    "Trio", "Sonata", "ma non troppo", "espressivo", "sotto voce", "una corda", "tre corde", "Piano", "Violin I",
    "Viola", "Cello", "Flute", "Oboe", "Clarinet in B", "Horn in F", "Soprano", "Alto", "Tenor", "Bass", "the",
    "love", "heart,", "night;", "Glory!", "Why?", "\"Ave\"", "[2]", "{a}", "100%", "#1", "$5", "Q & A", "x@y",
    "2^3", "~", "<cresc>", "a+b", "5*3", "1/2", "C:\\", "x|y", "_", "Kyrie", "eleison", "Gloria", "in excelsis",
    "Deo", "Sanctus", "jubilate", "Quartet", "mf", "pp", "sfz", "simile", "8va", "loco", "rubato", "1.", "2.",
    "3/4", "6/8", "J = 60", "ca. 72", "Nr. 5", "BWV 846", "K. 331", "(ossia)", "[fine]", "Var. 3", "Lento",
};

// Faces that draw a character in another one's shape: URW Gothic's
// brackets are round, the parentheses of every other face. Such a glyph is
// labelled with the class it shows, all that a reader of that print can
// tell; labelled as drawn, a tenth of the brackets were parentheses.
struct ShownAs {
    const char* design;
    char32_t character;
    char32_t shown;
};
constexpr ShownAs kShownAs[] = {
    { "URW Gothic", U'[', U'(' },
    { "URW Gothic", U']', U')' },
};

int ShownCode(const GlyphFont& font, char32_t character)
{
    for (const ShownAs& entry : kShownAs)
        if (entry.character == character && font.design == QLatin1String(entry.design))
            return CharacterCode(entry.shown);
    return CharacterCode(character);
}

// The line's slant, width and the words' places: a shared look for a line.
struct LineLook {
    double shear = 0;
    double widthScale = 1;
};

QString NextWord(const std::vector<int>& codes, int& next, CSampleRandom& random)
{
    if (random.Chance(kListedWordShare)) {
        const int count = static_cast<int>(sizeof kScoreWords / sizeof kScoreWords[0]);
        return QString::fromLatin1(kScoreWords[random.Int(0, count - 1)]);
    }
    const int length = random.Int(1, 6);
    QString word;
    for (int i = 0; i < length; ++i) {
        const char32_t character = CodeCharacter(codes[static_cast<std::size_t>(next++) % codes.size()]);
        word += QString::fromUcs4(&character, 1);
    }
    return word;
}

double Advance(const GlyphFont& font, const QString& text, double em)
{
    const QVector<quint32> glyphs = font.font.glyphIndexesForString(text);
    if (glyphs.isEmpty())
        return 0.0;
    const QVector<QPointF> advances = font.font.advancesForGlyphIndexes(glyphs);
    return advances.isEmpty() ? 0.0 : advances.front().x() * em / font.font.pixelSize();
}

// Cuts the glyph's ink inside its box by a band of paper through its middle
// at a random angle.
void CutGlyph(QImage& image, const QRect& box, double em, CSampleRandom& random)
{
    QPainter painter(&image);
    painter.setClipRect(box);
    painter.setPen(QPen(Qt::white, std::max(1.0, 0.06 * em), Qt::SolidLine, Qt::FlatCap));
    const QPointF centre(box.left() + box.width() * random.Uniform(0.3, 0.7), box.top() + box.height() * random.Uniform(0.3, 0.7));
    const double angle = random.Uniform(0.0, 3.14159265);
    const double reach = box.width() + box.height();
    const QPointF along(std::cos(angle) * reach, std::sin(angle) * reach);
    painter.drawLine(centre - along, centre + along);
}

} // namespace

CTrainingPage MakeTextLinePage(const std::vector<const GlyphFont*>& fonts, const std::vector<int>& codes, CSampleRandom& random,
                               QImage& owners, double* letterHeight)
{
    // The mean of two log-uniform draws: most pages near the range's middle
    // (about 22 pixels, 7 point print at 300 dpi; lyrics and marks of scores
    // are set at 7 to 12 points), the smallest and largest print still met.
    const double low = std::log(kTextLineMinLetter), high = std::log(kTextLineMaxLetter);
    const double letter = std::exp(0.5 * (random.Uniform(low, high) + random.Uniform(low, high)));
    if (letterHeight)
        *letterHeight = letter;
    const double em = letter / kLetterPerEm;
    const int width = std::clamp(static_cast<int>(em * kPageEms), kPageMinWidth, kPageMaxWidth);
    const int perLine = std::max(4, static_cast<int>((width - 2 * em) / (0.5 * em)));
    const int lines = std::clamp(kPageCharacters / perLine + 1, 2, 40);
    const int height = static_cast<int>((lines * kLineEms + 1.5) * em);
    CTrainingPage page(width, height);
    owners = QImage(width, height, QImage::Format_RGB32);
    owners.fill(0);
    if (fonts.empty() || codes.empty())
        return page;
    int next = random.Int(0, static_cast<int>(codes.size()) - 1);
    for (int line = 0; line < lines; ++line) {
        const GlyphFont& font = *fonts[static_cast<std::size_t>(random.Int(0, static_cast<int>(fonts.size()) - 1))];
        LineLook look;
        look.shear = random.Uniform(-0.06, 0.06);
        look.widthScale = random.Uniform(0.9, 1.1);
        const double baseline = (line + 1) * kLineEms * em;
        const double space = std::max(0.2 * em, Advance(font, QStringLiteral(" "), em)) * look.widthScale;
        double x = em * random.Uniform(0.5, 1.5);
        while (x < width - 3 * em) {
            const QString word = NextWord(codes, next, random);
            const double tracking = random.Chance(kTightWordShare) ? -random.Uniform(0.04, 0.12) * em : 0.0;
            for (const uint character : word.toUcs4()) {
                const char32_t ch = static_cast<char32_t>(character);
                const QString text = QString::fromUcs4(&ch, 1);
                const double advance = Advance(font, text, em) * look.widthScale;
                if (ch == U' ' || x + advance > width - em) {
                    x += ch == U' ' ? space : advance;
                    continue;
                }
                QPainterPath outline = GlyphOutline(font, ch, em);
                if (!outline.isEmpty()) {
                    QTransform shape;
                    shape.translate(x, baseline);
                    shape.shear(look.shear, 0.0);
                    shape.scale(look.widthScale, 1.0);
                    outline = shape.map(outline);
                    const QRect box = page.FillPath(outline);
                    if (!box.isEmpty()) {
                        const int index = static_cast<int>(page.Symbols().size());
                        {
                            QPainter painter(&owners);
                            const QColor owner = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | static_cast<quint32>(index + 1)));
                            painter.setPen(QPen(owner, 2.0));
                            painter.setBrush(owner);
                            painter.drawPath(outline);
                        }
                        TrainingSymbol symbol;
                        symbol.code = ShownCode(font, ch);
                        symbol.box = box;
                        symbol.source = ESampleSource::Font;
                        page.AddSymbol(symbol);
                        if (random.Chance(kCutGlyphShare))
                            CutGlyph(page.Image(), box, em, random);
                    }
                }
                x += advance + tracking;
            }
            x += space;
        }
    }
    return page;
}

} // namespace ov::samples
