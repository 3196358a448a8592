#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixCImg.h"
#include "net-samples/SampleRecipe.h"
#include "net-trainer/NetReport.h"
#include "net-trainer/TrainingNet.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace ov::trainer {
namespace {

// Every blob committed beside the network library has the architecture's
// headers and size, and the program's classification of its golden inputs
// gives the outputs the trainer recorded.
TEST(NetworkBlobTest, CommittedBlobsHoldTheirArchitectureAndGoldenOutputs)
{
    std::vector<samples::SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(samples::ReadRecipes(samples::DefaultRecipePath(), recipes, &error)) << error.toStdString();
    const QDir folder(OV_NET_BLOBS);
    const QStringList blobs = folder.entryList({ "*.bin" }, QDir::Files, QDir::Name);
    for (const QString& file : blobs) {
        const QString name = QFileInfo(file).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        const samples::SampleRecipe* recipe = samples::FindRecipe(recipes, name);
        ASSERT_NE(recipe, nullptr) << "a committed blob without a recipe";
        std::vector<float> values;
        ASSERT_TRUE(ReadBlobFile(folder.filePath(file), values, &error)) << error.toStdString();
        const int outputs = static_cast<int>(recipe->codes.size());
        EXPECT_EQ(values.size(), tarvix::BlobSize(outputs));
        EXPECT_NO_THROW(tarvix::CheckBlob(values.data(), values.size(), outputs));
        EXPECT_TRUE(QFile::exists(folder.filePath(name + ".txt")));

        QFile goldenFile(folder.filePath(name + ".golden"));
        ASSERT_TRUE(goldenFile.open(QIODevice::ReadOnly));
        QString goldenName;
        std::vector<GoldenCase> cases;
        ASSERT_TRUE(ParseGolden(QString::fromUtf8(goldenFile.readAll()), goldenName, cases));
        EXPECT_EQ(goldenName, name);
        EXPECT_EQ(cases.size(), static_cast<std::size_t>(kGoldenInputs));
        CTrainingNet net(name.toStdString(), recipe->codes, values);
        for (const GoldenCase& golden : cases) {
            ASSERT_EQ(golden.outputs.size(), recipe->codes.size());
            tarvix::Image image(29, 29, 1, 1);
            std::copy(golden.input.begin(), golden.input.end(), image.data());
            tarvix::ComplexSymbolData symbol;
            symbol.x = 0;
            symbol.y = 0;
            symbol.width = 29;
            symbol.height = 29;
            symbol.candidates.resize(recipe->codes.size());
            net.ClassifyAll(image, symbol);
            for (const tarvix::SymbolCandidate& candidate : symbol.candidates) {
                const auto at = std::find(recipe->codes.begin(), recipe->codes.end(), candidate.code);
                ASSERT_NE(at, recipe->codes.end());
                const float output = golden.outputs[static_cast<std::size_t>(at - recipe->codes.begin())];
                EXPECT_NEAR(candidate.probability, (output + 1.0f) * 0.5f, 1e-5);
            }
        }
    }
}

} // namespace
} // namespace ov::trainer
