// The page-image files of a part read through Qt's image readers: files cut
// short right after their signature open as nothing or give no page, and
// nothing is asked of a reader whose header read failed.

#include "Score/Parts/PageImageFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ov {
namespace {

constexpr int kPageImageTestSide = 32767;
constexpr qint64 kPageImageTestPixels = qint64(1) << 28;
constexpr qint64 kPageImageTestBytes = qint64(1) << 30;

TEST(PageImageFileTest, FilesCutAfterTheirSignatureGiveNoPage)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "jpeg cut after its start marker", QByteArray("\xff\xd8", 2) },
        { "jpeg cut inside its first segment", QByteArray("\xff\xd8\xff\xe0\x00\x10JF", 8) },
        { "png cut after its signature", QByteArray("\x89PNG\r\n\x1a\n", 8) },
        { "gif cut after its version", QByteArray("GIF89a", 6) },
        { "bmp cut after its type", QByteArray("BM", 2) },
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        const QString path = folder.filePath(QStringLiteral("scan"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const std::unique_ptr<CPageImageFile> opened = CPageImageFile::Open(path);
        if (opened == nullptr)
            continue;
        double dotsPerInch = -1.0;
        for (int page = 0; page < opened->GetPageCount(); ++page) {
            EXPECT_TRUE(opened->ReadPage(page, kPageImageTestSide, kPageImageTestPixels, kPageImageTestBytes,
                                         dotsPerInch)
                            .isNull())
                << c.name;
            EXPECT_EQ(dotsPerInch, 0.0) << c.name;
        }
    }
}

} // namespace
} // namespace ov
