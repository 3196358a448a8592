/*
 * Checks CMirrorFile, a CFile that saves into a temporary file beside the target and renames it
 * over the target in Close. Until then the target keeps its old bytes, and a save that is aborted,
 * destroyed or fails in Close removes the temporary file. This holds for opens with kSaveFlags;
 * reading, opening without truncation and the fallback for a folder that takes no new files work
 * on the target itself. The tests therefore look at two things, the bytes of the target and the
 * list of files in its folder.
 */
#include "Mac/MacMFC/IO/MirrorFile.h"

#include "Mac/MacMFC/IO/FileTestSupport.h"
#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/IO/Archive.h"
#include "UnprivilegedScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <functional>
#include <memory>
#include <ostream>

namespace ov {
namespace {

using test::CatchException;
using test::ReadAll;
using test::WriteAll;

constexpr UINT kSaveFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

class MirrorFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_target = m_dir.filePath("score.enf").toUtf8();
        WriteAll(m_target, "old version");
    }

    // Hidden files are asked for because QDir leaves them out by default, and a temporary file
    // whose name starts with a dot would then go unnoticed.
    QStringList Entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_dir;
    QByteArray m_target;
};

TEST_F(MirrorFileTest, WritesBesideTheTargetAndReplacesItOnClose)
{
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_target, kSaveFlags));
    EXPECT_EQ(file.GetFilePath(), CString(m_target.constData()));
    file.Write("new", 3);
    file.Flush();
    EXPECT_EQ(ReadAll(m_target), "old version");
    // The second entry is the temporary file. Even after a Flush the new bytes are there and not
    // in the target.
    EXPECT_EQ(Entries().size(), 2);
    // The runtime class is that of CFile, so a runtime class check cannot tell a mirror file from
    // a plain one.
    EXPECT_EQ(file.GetRuntimeClass(), RUNTIME_CLASS(CFile));

    file.Close();
    EXPECT_EQ(ReadAll(m_target), "new");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});
}

// Every way a save can end without Close leaves the old file whole and no
// temporary file behind.
struct UnfinishedSave {
    const char* name;
    // Receives the owning pointer, so an ending can act on the file or do nothing and leave it to
    // the destructor.
    std::function<void(std::unique_ptr<CMirrorFile>&)> end;
};

void PrintTo(const UnfinishedSave& c, std::ostream* os)
{
    *os << c.name;
}

class MirrorFileUnfinishedTest : public MirrorFileTest, public testing::WithParamInterface<UnfinishedSave> {};

TEST_P(MirrorFileUnfinishedTest, KeepsTheOriginal)
{
    auto file = std::make_unique<CMirrorFile>();
    ASSERT_TRUE(file->Open(m_target, kSaveFlags));
    file->Write("half a", 6);
    GetParam().end(file);
    // Destroys the file before the checks. In the "Destroyed" case this alone ends the save, and
    // it must drop the new bytes rather than complete the rename.
    file.reset();
    EXPECT_EQ(ReadAll(m_target), "old version");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MirrorFileUnfinishedTest,
    testing::Values(UnfinishedSave{"Abort", [](std::unique_ptr<CMirrorFile>& file) { file->Abort(); }},
                    UnfinishedSave{"Destroyed", [](std::unique_ptr<CMirrorFile>&) {}},
                    UnfinishedSave{"ReopenedElsewhere",
                                   [](std::unique_ptr<CMirrorFile>& file) {
                                       // The folder is not expected to exist, so this open should
                                       // fail. The save already started must be given up even so,
                                       // and not be finished by the second Open.
                                       file->Open(QDir::temp().filePath("never-there/x").toUtf8(), kSaveFlags);
                                   }},
                    UnfinishedSave{"ArchiveRaisedHalfway",
                                   [](std::unique_ptr<CMirrorFile>& file) {
                                       try {
                                           // The small buffer makes the archive pass on its data
                                           // many times during the 1000 numbers, so the save is
                                           // really half done when the exception comes. The
                                           // archive is destroyed on the way out of the try block,
                                           // before the handler calls Abort on the file it wrote
                                           // to.
                                           CArchive archive(file.get(), CArchive::store, 128);
                                           for (int i = 0; i < 1000; ++i)
                                               archive << i;
                                           AfxThrowArchiveException(CArchiveException::genericException);
                                       } catch (CArchiveException* e) {
                                           // The exception is thrown by pointer, so the handler
                                           // that ends it must also delete it.
                                           e->Delete();
                                           file->Abort();
                                       }
                                   }}),
    [](const testing::TestParamInfo<UnfinishedSave>& info) { return info.param.name; });

TEST_F(MirrorFileTest, AFailedRenameRaisesAndKeepsTheOriginal)
{
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_target, kSaveFlags));
    file.Write("new", 3);
    // Something takes the temporary file away before the save ends.
    for (const QString& name : Entries()) {
        // The test does not know the temporary file's name, so it removes whatever is not the
        // target.
        if (name != "score.enf") {
            ASSERT_TRUE(QFile::remove(m_dir.filePath(name)));
        }
    }
    // On POSIX an open file outlives its name, so the bytes can still be written. It is the rename
    // that finds no source, hence fileNotFound.
    const auto e = CatchException<CFileException>([&] { file.Close(); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(ReadAll(m_target), "old version");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});
}

TEST_F(MirrorFileTest, ARenameOntoAFolderRaisesAndLeavesTheFolder)
{
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_target, kSaveFlags));
    file.Write("new", 3);
    // The target turns into a folder with a file in it before the save ends.
    ASSERT_TRUE(QFile::remove(QString::fromUtf8(m_target)));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("score.enf"));
    // A folder with content can be neither removed nor replaced like an empty one, so the rename
    // has to fail and the content has to survive.
    WriteAll(m_dir.filePath("score.enf/inside"), "kept");
    const auto e = CatchException<CFileException>([&] { file.Close(); });
    ASSERT_NE(e, nullptr);
    // The exception names the target that the caller opened, not the temporary file.
    EXPECT_EQ(e->m_strFileName, CString(m_target.constData()));
    EXPECT_EQ(ReadAll(m_dir.filePath("score.enf/inside")), "kept");
    EXPECT_TRUE(Entries().isEmpty()) << "no temporary file is left";
}

// Sets the mirror file's test failures for one test.
class MirrorFileFailures {
public:
    // Both values are errno codes, one for creating the temporary file and one for the final
    // rename, and 0 means no failure. They belong to the class, not to one file, so the destructor
    // must reset them, or they would reach later tests when a failed ASSERT returns early.
    MirrorFileFailures(int createError, int renameError) { CMirrorFile::SetFailuresForTesting(createError, renameError); }
    ~MirrorFileFailures() { CMirrorFile::SetFailuresForTesting(0, 0); }
};

TEST_F(MirrorFileTest, AFolderThatRefusesNewFilesFailsTheSaveOrHasTheTargetWrittenInPlace)
{
    const MirrorFileFailures failures(EACCES, 0);
    // FALSE turns the fallback off: without a temporary file the open fails. The default used
    // below opens the target itself instead, and both leave a single entry in the folder.
    CMirrorFile strict(FALSE);
    CFileException error;
    EXPECT_FALSE(strict.Open(m_target, kSaveFlags, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(ReadAll(m_target), "old version");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});

    CMirrorFile lenient;
    ASSERT_TRUE(lenient.Open(m_target, kSaveFlags, &error));
    lenient.Write("in place", 8);
    lenient.Close();
    EXPECT_EQ(ReadAll(m_target), "in place");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});
}

TEST_F(MirrorFileTest, AFailedFinalRenameRaisesTheCauseAndKeepsTheOriginal)
{
    // Only the rename is made to fail, so opening and writing succeed and the error appears in
    // Close, with ENOSPC reported as diskFull.
    const MirrorFileFailures failures(0, ENOSPC);
    CMirrorFile file;
    ASSERT_TRUE(file.Open(m_target, kSaveFlags));
    file.Write("new", 3);
    const auto e = CatchException<CFileException>([&] { file.Close(); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    EXPECT_EQ(ReadAll(m_target), "old version");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});
}

TEST_F(MirrorFileTest, TheNewVersionKeepsPermissionsAndLinks)
{
    // Under the usual umask a new file would get 0644, so finding 0640 afterwards shows that the
    // mode was taken over from the old version.
    ASSERT_EQ(::chmod(m_target, 0640), 0);
    const QByteArray link = m_dir.filePath("link.enf").toUtf8();
    ASSERT_TRUE(QFile::link(QString::fromUtf8(m_target), QString::fromUtf8(link)));

    CMirrorFile file;
    // A rename onto the link's own path would put a plain file in its place, so the save has to
    // replace the file that the link points to.
    ASSERT_TRUE(file.Open(link, kSaveFlags));
    file.Write("through the link", 16);
    file.Close();

    EXPECT_TRUE(QFileInfo(QString::fromUtf8(link)).isSymLink());
    EXPECT_EQ(ReadAll(m_target), "through the link");
    struct stat status {};
    ASSERT_EQ(::stat(m_target, &status), 0);
    // The mask strips the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(MirrorFileTest, OtherModesWorkOnTheTargetItself)
{
    CMirrorFile file;
    // modeNoTruncate keeps the old content, so no temporary file appears and the write is added to
    // the target directly.
    ASSERT_TRUE(file.Open(m_target, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    file.Seek(0, CFile::end);
    file.Write("!", 1);
    EXPECT_EQ(Entries(), QStringList{"score.enf"});
    file.Close();
    EXPECT_EQ(ReadAll(m_target), "old version!");

    ASSERT_TRUE(file.Open(m_target, CFile::modeRead));
    char buffer[3] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    file.Close();

    const QByteArray fresh = m_dir.filePath("fresh.enf").toUtf8();
    ASSERT_TRUE(file.Open(fresh, kSaveFlags));
    file.Write("first", 5);
    // A target that did not exist before stays absent until Close, so nobody sees a half-written
    // first version.
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(fresh)));
    file.Close();
    EXPECT_EQ(ReadAll(fresh), "first");
}

TEST_F(MirrorFileTest, ProtectedTargetsAndFoldersAreRespected)
{
    ASSERT_EQ(::chmod(m_dir.path().toUtf8(), 0755), 0);
    // On POSIX a rename needs write access to the folder, not to the file it replaces. A read-only
    // target would not stop it, so the target's own mode has to count as well.
    ASSERT_EQ(::chmod(m_target, 0444), 0);
    CMirrorFile file;
    CFileException error;
    {
        const test::UnprivilegedScope user;
        EXPECT_FALSE(file.Open(m_target, kSaveFlags, &error));
    }
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(ReadAll(m_target), "old version");
    EXPECT_EQ(Entries(), QStringList{"score.enf"});

    // A folder that takes no new files still lets a writable file be saved.
    ASSERT_EQ(::chmod(m_target, 0666), 0);
    // Mode 0555 denies new files in the folder even to its owner, while 0666 lets the unprivileged
    // user write the target. Only the fallback can work here.
    ASSERT_EQ(::chmod(m_dir.path().toUtf8(), 0555), 0);
    bool opened = false;
    {
        const test::UnprivilegedScope user;
        opened = file.Open(m_target, kSaveFlags, &error);
        if (opened) {
            file.Write("in place", 8);
            file.Close();
        }
    }
    ::chmod(m_dir.path().toUtf8(), 0755);
    // This check waits until the folder is writable again. A failed ASSERT leaves the test at
    // once, and the temporary folder could then not be emptied and deleted.
    ASSERT_TRUE(opened);
    EXPECT_EQ(ReadAll(m_target), "in place");
}

} // namespace
} // namespace ov
