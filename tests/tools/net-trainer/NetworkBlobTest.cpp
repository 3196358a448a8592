#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TarvixNet.h"
#include "net-samples/SampleRecipe.h"
#include "net-trainer/NetReport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace ov::trainer {
namespace {

// Every blob committed beside the network library belongs to a network of
// the engine with a recipe of the same codes, has the architecture's
// headers and size, loads as the program's network, and the program's
// ClassifyAll over all outputs of its golden inputs gives the outputs the
// trainer recorded.
TEST(NetworkBlobTest, CommittedBlobsLoadAsTheProgramsNetworksAndKeepTheirGoldenOutputs)
{
    std::vector<samples::SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(samples::ReadRecipes(samples::DefaultRecipePath(), recipes, &error)) << error.toStdString();
    const QDir folder(OV_NET_BLOBS);
    const QStringList files = folder.entryList({ "*.bin" }, QDir::Files, QDir::Name);
    int committed = 0;
    for (const tarvix::NetworkInfo& info : tarvix::GetNetworkInfos()) {
        const QString name = QString::fromStdString(info.name);
        if (!files.contains(name + ".bin"))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++committed;
        const samples::SampleRecipe* recipe = samples::FindRecipe(recipes, name);
        ASSERT_NE(recipe, nullptr) << "a committed blob without a recipe";
        EXPECT_EQ(recipe->codes, info.codes);
        EXPECT_TRUE(QFile::exists(folder.filePath(name + ".txt")));

        // The program's resource holds the committed file.
        const tarvix::NetworkBlob blob = tarvix::GetNetworkBlob(info.name);
        std::vector<float> file;
        ASSERT_TRUE(ReadBlobFile(folder.filePath(name + ".bin"), file, &error)) << error.toStdString();
        ASSERT_NE(blob.values, nullptr) << blob.fault;
        EXPECT_EQ(*blob.values, file);
        EXPECT_EQ(blob.Size(), tarvix::BlobSize(static_cast<int>(info.codes.size())));
        EXPECT_NO_THROW(tarvix::CheckBlob(blob.Data(), blob.Size(), static_cast<int>(info.codes.size())));

        QFile goldenFile(folder.filePath(name + ".golden"));
        ASSERT_TRUE(goldenFile.open(QIODevice::ReadOnly));
        QString goldenName;
        std::vector<GoldenCase> cases;
        ASSERT_TRUE(ParseGolden(QString::fromUtf8(goldenFile.readAll()), goldenName, cases));
        EXPECT_EQ(goldenName, name);
        EXPECT_EQ(cases.size(), static_cast<std::size_t>(kGoldenInputs));
        tarvix::TarvixNet net(info.id, true);
        ASSERT_TRUE(net.IsLoaded());
        for (const GoldenCase& golden : cases) {
            ASSERT_EQ(golden.outputs.size(), info.codes.size());
            tarvix::Image image(29, 29, 1, 1);
            std::copy(golden.input.begin(), golden.input.end(), image.data());
            tarvix::ComplexSymbolData symbol;
            symbol.width = 29;
            symbol.height = 29;
            symbol.candidates.resize(info.codes.size());
            net.ClassifyAll(image, symbol);
            for (const tarvix::SymbolCandidate& candidate : symbol.candidates) {
                const auto at = std::find(info.codes.begin(), info.codes.end(), candidate.code);
                ASSERT_NE(at, info.codes.end());
                const float output = golden.outputs[static_cast<std::size_t>(at - info.codes.begin())];
                EXPECT_NEAR(candidate.probability, (output + 1.0f) * 0.5f, 1e-5);
            }
        }
    }
    // No file without its network, and the start-up check counts them all.
    EXPECT_EQ(committed, files.size());
    EXPECT_GE(tarvix::CheckNetworkBlobs(), committed);
}

} // namespace
} // namespace ov::trainer
