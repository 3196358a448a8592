/*
 * Builds the list of fonts for a group and turns characters into paths. FindGroupFonts walks a
 * fixed package table: each package's file list is read, its font files are picked by name, sorted
 * and loaded. The outline functions then work on the loaded fonts and count on the one reference
 * size used at loading, so a GlyphFont loaded at another size would come out wrongly scaled. An
 * empty package name marks the notation font, which is read from the program's resources.
 */
#include "net-samples/GlyphSources.h"

#include "Resources/NotationGlyphCode.h"

#include <QFile>
#include <QFileInfo>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>

namespace ov::samples {

namespace {

// A package and the pattern its font file names must match.
struct FontPackage {
    const char* package;
    const char* pattern;
};

// Text faces: roman, italic and bold of the free text fonts. The URW symbol
// and dingbat faces, TeX Gyre's math faces and Libertine's keyboard face
// hold no letters and digits of their own.
constexpr FontPackage kTextPackages[] = {
    { "fonts-dejavu-core", R"(^DejaVu.*\.ttf$)" },
    { "fonts-liberation2", R"(^Liberation.*\.ttf$)" },
    { "fonts-urw-base35", R"(^(?!D050000L|StandardSymbols).*\.otf$)" },
    { "fonts-texgyre", R"(^texgyre(?!.*math).*\.otf$)" },
    { "fonts-linuxlibertine", R"(^Lin(Libertine|Biolinum)_(?!K).*\.otf$)" },
};

// Music faces: Emmentaler's optical sizes, Euterpe, FreeSerif, Symbola and
// Noto Music.
constexpr FontPackage kMusicPackages[] = {
    { "lilypond-fonts", R"(^emmentaler-\d+\.otf$)" },
    { "fonts-oflb-euterpe", R"(\.ttf$)" },
    { "fonts-freefont-ttf", R"(^FreeSerif\.ttf$)" },
    { "fonts-symbola", R"(^Symbola.*\.ttf$)" },
    { "fonts-noto-core", R"(^NotoMusic-Regular\.ttf$)" },
};

// The size fonts are loaded at; outlines are scaled from it.
constexpr double kReferencePixels = 100.0;

const char* kNotationFontResource = ":/fonts/Belmor12.ttf";

// Gives an empty list when the file cannot be opened, so AddPackages treats a missing package as
// one without fonts.
QStringList PackageFiles(const QString& listFolder, const QString& package)
{
    // Multi-arch packages name their list with the architecture.
    QFile list(listFolder + "/" + package + ".list");
    if (!list.exists())
        list.setFileName(listFolder + "/" + package + ":all.list");
    if (!list.open(QIODevice::ReadOnly))
        return {};
    // The newline at the end would leave an empty piece, which SkipEmptyParts drops.
    return QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool LoadFont(GlyphFont& font, const QByteArray& data)
{
    // Hinting would fit the outline to the pixel grid at 100 pixels, and that distortion would be
    // carried along when it is scaled to other sizes.
    font.font.loadFromData(data, kReferencePixels, QFont::PreferNoHinting);
    if (!font.font.isValid())
        return false;
    font.design = font.font.familyName();
    return true;
}

template <std::size_t N>
void AddPackages(const FontPackage (&packages)[N], const QString& listFolder, std::vector<GlyphFont>& fonts)
{
    for (const FontPackage& package : packages) {
        const QRegularExpression pattern(package.pattern);
        QStringList files;
        // A package's list names folders and documents besides fonts, and may name a file since
        // removed: the pattern is held against the bare file name, and isFile looks at the disk.
        for (const QString& path : PackageFiles(listFolder, package.package))
            if (pattern.match(QFileInfo(path).fileName()).hasMatch() && QFileInfo(path).isFile())
                files.push_back(path);
        // Compares bare file names, so the folder a font lies in has no part in the order.
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return QFileInfo(a).fileName() < QFileInfo(b).fileName();
        });
        for (const QString& path : files) {
            QFile file(path);
            GlyphFont font;
            font.path = path;
            font.package = package.package;
            if (file.open(QIODevice::ReadOnly) && LoadFont(font, file.readAll()))
                fonts.push_back(font);
        }
    }
}

template <std::size_t N>
QStringList PackageNames(const FontPackage (&packages)[N])
{
    QStringList names;
    for (const FontPackage& package : packages)
        names.push_back(package.package);
    return names;
}

} // namespace

QStringList FontPackages(EFontGroup group)
{
    return group == EFontGroup::Text ? PackageNames(kTextPackages) : PackageNames(kMusicPackages);
}

std::vector<GlyphFont> FindGroupFonts(EFontGroup group, const QString& listFolder)
{
    std::vector<GlyphFont> fonts;
    if (group == EFontGroup::Text) {
        AddPackages(kTextPackages, listFolder, fonts);
        return fonts;
    }
    AddPackages(kMusicPackages, listFolder, fonts);
    // The package field stays empty here, and IsNotationFont relies on that.
    QFile resource(kNotationFontResource);
    GlyphFont notation;
    notation.path = kNotationFontResource;
    if (resource.open(QIODevice::ReadOnly) && LoadFont(notation, resource.readAll()))
        fonts.push_back(notation);
    return fonts;
}

QStringList FontDesigns(const std::vector<GlyphFont>& fonts)
{
    QStringList designs;
    for (const GlyphFont& font : fonts)
        if (!designs.contains(font.design))
            designs.push_back(font.design);
    designs.sort();
    return designs;
}

QPainterPath GlyphOutline(const GlyphFont& font, char32_t character, double pixelSize)
{
    const QString text = QString::fromUcs4(&character, 1);
    const QVector<quint32> glyphs = font.font.glyphIndexesForString(text);
    // Index 0 is the glyph a font shows for characters it lacks, so it counts as no glyph.
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return {};
    const QPainterPath outline = font.font.pathForGlyph(glyphs.front());
    // For 50 pixels the scale is 0.5: an outline 70 high at the reference size comes out 35 high.
    const double scale = pixelSize / kReferencePixels;
    return QTransform::fromScale(scale, scale).map(outline);
}

bool IsNotationFont(const GlyphFont& font)
{
    return font.package.isEmpty();
}

QPainterPath NotationOutline(const GlyphFont& font, int id, double pixelSize)
{
    const char32_t code = static_cast<char32_t>(NotationGlyphCode(id));
    QPainterPath path = GlyphOutline(font, code, pixelSize);
    // A code of 0x41 with no outline is looked up again as 0xF041. The test is on the path, so a
    // glyph without ink leads to the second lookup too.
    if (path.isEmpty())
        path = GlyphOutline(font, 0xF000 + code, pixelSize);
    return path;
}

} // namespace ov::samples
