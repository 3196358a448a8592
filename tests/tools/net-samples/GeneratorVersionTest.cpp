// The sample generator's version against its drawing sources: the hash of
// the sources below was taken when the version was last raised. A change to
// what the generator draws, frames or cuts must raise the version, so that
// the networks trained on samples of the generator before show as out of
// date (scripts/train-networks --check).

#include "net-samples/GeneratorVersion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace ov::samples {
namespace {

// The version the hash was taken for, and the hash.
constexpr int kHashedVersion = 2;
const char* const kDrawingSourcesHash = "0114d531f91a179df82b5a9c2f8a4d8f5cb1b1f9";

// The generator's sources that do not decide what it draws: the command
// line, the recipe table's parser, the sample files and the version itself.
const QStringList kNotDrawing = {QStringLiteral("GeneratorVersion.h"), QStringLiteral("NetSamples.cpp"),
                                 QStringLiteral("SampleRecipe.cpp"),   QStringLiteral("SampleRecipe.h"),
                                 QStringLiteral("SampleSet.cpp"),      QStringLiteral("SampleSet.h")};

// The SHA-1 of the drawing sources in the order of their names, each as its
// name, its size and its bytes.
QString DrawingSourcesHash(QStringList* names)
{
    const QDir folder(QStringLiteral(OV_NET_SAMPLES_SOURCES));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& name : folder.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name)) {
        if (kNotDrawing.contains(name))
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
    const QString hash = DrawingSourcesHash(&names);
    ASSERT_FALSE(hash.isEmpty()) << "cannot read the generator's sources in " << OV_NET_SAMPLES_SOURCES;
    EXPECT_TRUE(names.contains(QStringLiteral("SampleGenerator.cpp"))) << names.join(' ').toStdString();
    EXPECT_EQ(kGeneratorVersion, kHashedVersion)
        << "the generator version was raised: set kHashedVersion to " << kGeneratorVersion
        << " and kDrawingSourcesHash to " << hash.toStdString() << " in this test";
    EXPECT_EQ(hash.toStdString(), kDrawingSourcesHash)
        << "the sample generator's drawing sources changed: raise kGeneratorVersion in "
           "tools/net-samples/GeneratorVersion.h (the committed networks then show as out of date), and set "
           "kHashedVersion to the new version and kDrawingSourcesHash to "
        << hash.toStdString() << " in this test";
}

} // namespace
} // namespace ov::samples
