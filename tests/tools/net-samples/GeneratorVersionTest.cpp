// The sample generator's versions against its drawing sources: the hashes
// of the sources below were taken when each version was last raised. A
// change to what the generator draws, frames or cuts must raise the
// version of every source whose samples it changes, so that the networks
// trained on samples of the generator before show as out of date
// (scripts/train-networks --check): a change to the text-line files
// raises the text-line version alone, a change to any other drawing source
// both versions.

#include "net-samples/GeneratorVersion.h"
#include "net-samples/SampleRecipe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ov::samples {
namespace {

// The versions the hashes were taken for, and the hashes: of the drawing
// sources but the text-line and hand-sign files, of all but the hand-sign
// files, and of all but the text-line files.
constexpr int kHashedVersion = 2;
const char* const kDrawingSourcesHash = "8169351f42937854a8e62ce33a37850bdf4fce51";
constexpr int kHashedTextLinesVersion = 3;
const char* const kTextLinesSourcesHash = "ffc0bf8a6f562d47817af6c704bce91836fc470c";
constexpr int kHashedHandSignsVersion = 1;
const char* const kHandSignsSourcesHash = "4842739cd118334dd31fa31bfacf2478f433a1da";

// The generator's sources that do not decide what it draws: the command
// line, the recipe table's parser, the sample files and the version itself.
const QStringList kNotDrawing = {QStringLiteral("FontRecord.cpp"),     QStringLiteral("FontRecord.h"),
                                 QStringLiteral("GeneratorVersion.h"), QStringLiteral("NetSamples.cpp"),
                                 QStringLiteral("SampleRecipe.cpp"),   QStringLiteral("SampleRecipe.h"),
                                 QStringLiteral("SampleSet.cpp"),      QStringLiteral("SampleSet.h")};

// The sources that only the text-line pages draw with.
const QStringList kTextLineFiles = {QStringLiteral("TextLinePage.cpp"), QStringLiteral("TextLinePage.h"),
                                    QStringLiteral("TextObjects.cpp"), QStringLiteral("TextObjects.h")};
// The sources that only the hand-written signs' pages draw with.
const QStringList kHandSignFiles = {QStringLiteral("HandDrawnSigns.cpp"), QStringLiteral("HandDrawnSigns.h")};

QString Folder()
{
    return QStringLiteral(OV_NET_SAMPLES_SOURCES);
}

QStringList SourceNames()
{
    return QDir(Folder()).entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name);
}

// The SHA-1 of the drawing sources in the order of their names, each as its
// name, its size and its bytes; the text-line files only with `textLines`,
// the hand-written signs' only with `handSigns`.
QString DrawingSourcesHash(bool textLines, bool handSigns, QStringList* names)
{
    const QDir folder(Folder());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& name : SourceNames()) {
        if (kNotDrawing.contains(name) || (!textLines && kTextLineFiles.contains(name))
            || (!handSigns && kHandSignFiles.contains(name)))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll();
        hash.addData(name.toUtf8() + '\n' + QByteArray::number(bytes.size()) + '\n' + bytes);
        names->append(name);
    }
    return QString::fromLatin1(hash.result().toHex());
}

TEST(GeneratorVersionTest, TheDrawingSourcesAreThoseTheVersionWasRaisedFor)
{
    QStringList names;
    const QString hash = DrawingSourcesHash(false, false, &names);
    ASSERT_FALSE(hash.isEmpty()) << "cannot read the generator's sources in " << OV_NET_SAMPLES_SOURCES;
    EXPECT_TRUE(names.contains(QStringLiteral("SampleGenerator.cpp"))) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("TextObjects.cpp"))) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("HandDrawnSigns.cpp"))) << names.join(' ').toStdString();
    EXPECT_EQ(kGeneratorVersion, kHashedVersion)
        << "the generator version was raised: set kHashedVersion to " << kGeneratorVersion
        << " and kDrawingSourcesHash to " << hash.toStdString() << " in this test";
    EXPECT_EQ(hash.toStdString(), kDrawingSourcesHash)
        << "the sample generator's drawing sources changed: raise kGeneratorVersion and kTextLinesGeneratorVersion in "
           "tools/net-samples/GeneratorVersion.h (the committed networks then show as out of date), and set "
           "kHashedVersion to the new version and kDrawingSourcesHash to "
        << hash.toStdString() << " in this test (and the text-line hash as that test says)";
}

TEST(GeneratorVersionTest, TheTextLineSourcesAreThoseTheirVersionWasRaisedFor)
{
    QStringList names;
    const QString hash = DrawingSourcesHash(true, false, &names);
    ASSERT_FALSE(hash.isEmpty()) << "cannot read the generator's sources in " << OV_NET_SAMPLES_SOURCES;
    for (const QString& name : kTextLineFiles)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_EQ(kTextLinesGeneratorVersion, kHashedTextLinesVersion)
        << "the text-line version was raised: set kHashedTextLinesVersion to " << kTextLinesGeneratorVersion
        << " and kTextLinesSourcesHash to " << hash.toStdString() << " in this test";
    EXPECT_EQ(hash.toStdString(), kTextLinesSourcesHash)
        << "the sources the text-line samples are drawn from changed: raise kTextLinesGeneratorVersion in "
           "tools/net-samples/GeneratorVersion.h (the character network then shows as out of date), and set "
           "kHashedTextLinesVersion to the new version and kTextLinesSourcesHash to "
        << hash.toStdString() << " in this test";
}

TEST(GeneratorVersionTest, TheHandSignSourcesAreThoseTheirVersionWasRaisedFor)
{
    QStringList names;
    const QString hash = DrawingSourcesHash(false, true, &names);
    ASSERT_FALSE(hash.isEmpty()) << "cannot read the generator's sources in " << OV_NET_SAMPLES_SOURCES;
    for (const QString& name : kHandSignFiles)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("TextObjects.cpp"))) << names.join(' ').toStdString();
    EXPECT_EQ(kHandSignsGeneratorVersion, kHashedHandSignsVersion)
        << "the hand-sign version was raised: set kHashedHandSignsVersion to " << kHandSignsGeneratorVersion
        << " and kHandSignsSourcesHash to " << hash.toStdString() << " in this test";
    EXPECT_EQ(hash.toStdString(), kHandSignsSourcesHash)
        << "the sources the hand-written signs' samples are drawn from changed: raise kHandSignsGeneratorVersion in "
           "tools/net-samples/GeneratorVersion.h (the networks drawing from hand-signs then show as out of date), "
           "and set kHashedHandSignsVersion to the new version and kHandSignsSourcesHash to "
        << hash.toStdString() << " in this test";
}

// The text-line files may keep a version apart only while no other page
// source draws with them: only the generator's source dispatch and the
// text-line files themselves include them.
TEST(GeneratorVersionTest, OnlyTheTextLineSourceDrawsWithTheTextLineFiles)
{
    const QDir folder(Folder());
    const QRegularExpression include(QStringLiteral("#include \"net-samples/(TextLinePage|TextObjects)\\.h\""));
    for (const QString& name : SourceNames()) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const bool includes = include.match(QString::fromUtf8(file.readAll())).hasMatch();
        EXPECT_TRUE(!includes || kTextLineFiles.contains(name) || name == QStringLiteral("SampleGenerator.cpp"))
            << name.toStdString() << " includes a text-line file";
    }
}

TEST(GeneratorVersionTest, TheTextLineSourceHasItsOwnVersion)
{
    EXPECT_EQ(GeneratorVersionFor({TextLinesSource()}), kTextLinesGeneratorVersion);
    EXPECT_EQ(GeneratorVersionFor({QStringLiteral("glue-symbols")}), kGeneratorVersion);
    EXPECT_EQ(GeneratorVersionFor({}), kGeneratorVersion);
    // The character network is the one that draws text-line pages.
    std::vector<SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(ReadRecipes(DefaultRecipePath(), recipes, &error)) << error.toStdString();
    const SampleRecipe* all = FindRecipe(recipes, QStringLiteral("AllNet"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(GeneratorVersionFor(all->sources), kTextLinesGeneratorVersion);
}

TEST(GeneratorVersionTest, TheHandSignSourceHasItsOwnVersion)
{
    EXPECT_EQ(GeneratorVersionFor({QStringLiteral("staff-signs"), HandSignsSource()}), kHandSignsGeneratorVersion);
    EXPECT_EQ(GeneratorVersionFor({QStringLiteral("staff-signs")}), kGeneratorVersion);
    std::vector<SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(ReadRecipes(DefaultRecipePath(), recipes, &error)) << error.toStdString();
    const SampleRecipe* semicircle = FindRecipe(recipes, QStringLiteral("SemicircleTimeSignNet"));
    ASSERT_NE(semicircle, nullptr);
    EXPECT_EQ(GeneratorVersionFor(semicircle->sources), kHandSignsGeneratorVersion);
}

} // namespace
} // namespace ov::samples
