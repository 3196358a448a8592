/*
 * Finds the font files a recipe's samples draw on and turns each into one line of text.
 * RecipeFonts gathers the fonts, and FontRecordLines looks up their package versions and hashes
 * their files. FontRecordFile takes the file name back out of such a line, so the two must agree
 * on the order of the fields.
 */
#include "net-samples/FontRecord.h"

#include "net-samples/SampleRecipe.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <initializer_list>

namespace ov::samples {

namespace {

constexpr int kHashDigits = 16;

// Every package's version as dpkg's status file gives it.
QHash<QString, QString> PackageVersions(const QString& statusFile)
{
    QHash<QString, QString> versions;
    QFile file(statusFile);
    // An unreadable status file gives an empty map, and packaged fonts then get version "?".
    if (!file.open(QIODevice::ReadOnly))
        return versions;
    QString package;
    // The status file is a run of blocks parted by blank lines. Clearing the name at a blank line
    // keeps a version from being credited to the package of an earlier block.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("Package: ")))
            package = line.mid(9).trimmed();
        else if (line.startsWith(QLatin1String("Version: ")) && !package.isEmpty())
            versions.insert(package, line.mid(9).trimmed());
        else if (line.isEmpty())
            package.clear();
    }
    return versions;
}

QString FileHash(const QString& path)
{
    QFile file(path);
    // A font file that cannot be opened still gets its line, with "-" for the hash.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("-");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
}

bool DrawsFrom(const SampleRecipe& recipe, std::initializer_list<const char*> sources)
{
    for (const char* source : sources)
        if (recipe.sources.contains(QLatin1String(source)))
            return true;
    return false;
}

} // namespace

std::vector<GlyphFont> RecipeFonts(const SampleRecipe& recipe)
{
    // The sources of each group as the generator's constructor takes them
    // (its file is one of the drawing sources whose change raises the
    // generator's version, so the list is kept here).
    std::vector<GlyphFont> fonts;
    if (DrawsFrom(recipe, {"text-glyphs", "mark-glyphs", "text-lines", "staff-signs", "hand-signs", "glue-symbols"}))
        fonts = FindGroupFonts(EFontGroup::Text);
    if (DrawsFrom(recipe, {"drawn-rests", "mark-glyphs", "drawn-shapes", "staff-signs", "hand-signs", "glue-symbols"})) {
        // Music fonts go after the text fonts, and the record lines keep this order.
        const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music);
        fonts.insert(fonts.end(), music.begin(), music.end());
    }
    return fonts;
}

QStringList FontRecordLines(const std::vector<GlyphFont>& fonts, const QString& statusFile)
{
    const QHash<QString, QString> versions = PackageVersions(statusFile);
    QStringList lines;
    for (const GlyphFont& font : fonts) {
        // An empty package name marks the program's own font, which is not looked up in dpkg's
        // list.
        const bool own = font.package.isEmpty();
        const QString package = own ? QStringLiteral("orvella") : font.package;
        const QString version = own ? QStringLiteral("-") : versions.value(font.package, QStringLiteral("?"));
        // The four-argument form of arg fills all places at once, so a percent sign in a file name
        // is not taken for a place marker.
        lines << QString("%1 %2 %3 %4").arg(package, version, QFileInfo(font.path).fileName(), FileHash(font.path));
    }
    return lines;
}

QString FontRecordFile(const QString& line)
{
    // Fields count from 0, so 2 is the file name after package and version.
    return line.section(' ', 2, 2);
}

} // namespace ov::samples
