/*
 * Runs InitLogging with a table of command lines and checks which debug categories open, which log
 * file is written and how its lines look. Each case seeds both candidate files with old text,
 * starts logging through Init, logs four messages, then compares both files with the seed to see
 * which one was replaced. The logging setup belongs to the whole process, so TearDown starts it
 * again without switches before the next case.
 */
#include "InitLogging.h"

#include "QtKit/FolderPaths.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>

#include <string>
#include <vector>

// Qt enables debug output for such a category by default, so a closed one in the table is the work
// of InitLogging. The names differ right after "ov.test." so that the pattern ov.test.a* matches
// alpha alone.
Q_LOGGING_CATEGORY(lcLogTestAlpha, "ov.test.alpha")
Q_LOGGING_CATEGORY(lcLogTestBeta, "ov.test.beta")

namespace ov {
namespace {

// Where a case's log goes.
enum class LogFile { None, UserData, Given };

struct LoggingCase {
    const char* name;
    // "@" stands for a private folder of the case.
    std::vector<std::string> switches;
    LogFile file;
    bool alphaDebug;
    bool betaDebug;
};

// In VerboseModuleOverridesV, --v=1 alone would open both categories; the entry for beta takes it
// back to 0 and ov.nothing matches neither, so just alpha stays open.
const LoggingCase kCases[] = {
    {"NoSwitches", {}, LogFile::None, false, false},
    {"EmptyLogFile", {"--log-file="}, LogFile::UserData, false, false},
    {"GivenLogFile", {"--log-file=@/given.log"}, LogFile::Given, false, false},
    {"SingleDashLogFile", {"-log-file=@/given.log"}, LogFile::Given, false, false},
    {"VerboseOne", {"--v=1"}, LogFile::None, true, true},
    {"VerboseZero", {"--v=0"}, LogFile::None, false, false},
    {"VerboseModulePattern", {"--vmodule=ov.test.a*=1"}, LogFile::None, true, false},
    {"VerboseModuleOverridesV", {"--v=1", "--vmodule=ov.test.beta=0,ov.nothing=2"}, LogFile::None, true, false},
    {"VerboseIntoGivenFile", {"song.enf", "--log-file=@/given.log", "--v=2"}, LogFile::Given, true, true},
    {"AfterTheEndOfSwitches", {"--", "--v=1", "--log-file="}, LogFile::None, false, false},
};

class InitLoggingTest : public testing::TestWithParam<LoggingCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // WriteFile creates a file but no folder, so the log's folder has to exist first.
        ASSERT_TRUE(QDir().mkpath(UserDataLog().left(UserDataLog().lastIndexOf('/'))));
        // A log of an earlier run, which a new log replaces.
        for (const QString& path : {UserDataLog(), GivenLog()})
            WriteFile(path, "earlier run\n");
    }
    // The switches of no case: no file, no verbose lines.
    void TearDown() override { Init({}); }

    static QString UserDataLog() { return GetUserDataFolder("Orvella.log").ToQString(); }
    QString GivenLog() const { return m_folder.filePath("given.log"); }

    void Init(const std::vector<std::string>& switches)
    {
        std::vector<std::string> arguments{"Orvella4"};
        for (std::string argument : switches) {
            const auto at = argument.find('@');
            if (at != std::string::npos)
                argument.replace(at, 1, m_folder.path().toStdString());
            arguments.push_back(argument);
        }
        // Pointers are taken only once arguments is complete: a later push_back could move the
        // strings and leave them dangling.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // The list ends with a null pointer as in main; the count passed on leaves it out.
        argv.push_back(nullptr);
        InitLogging(static_cast<int>(arguments.size()), argv.data());
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file that can't be opened gives a text unlike the seed, so a deleted log also fails a case
    // that expects it untouched.
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir m_folder;
};

TEST_P(InitLoggingTest, WritesWhereAndWhatTheSwitchesSay)
{
    const LoggingCase& c = GetParam();
    Init(c.switches);
    EXPECT_EQ(lcLogTestAlpha().isDebugEnabled(), c.alphaDebug);
    EXPECT_EQ(lcLogTestBeta().isDebugEnabled(), c.betaDebug);
    EXPECT_TRUE(lcLogTestBeta().isInfoEnabled());

    // Must stay directly above the qCInfo line, whose number the expected log text contains.
    const int infoLine = __LINE__ + 1;
    qCInfo(lcLogTestAlpha) << "starting";
    qCDebug(lcLogTestAlpha) << "alpha detail";
    qCDebug(lcLogTestBeta) << "beta detail";
    qCWarning(lcLogTestBeta) << "beta warning";

    const QByteArray userData = ReadFile(UserDataLog());
    const QByteArray given = ReadFile(GivenLog());
    // Both files are checked in each case: one that was not chosen must still hold exactly the
    // seed.
    EXPECT_EQ(userData == "earlier run\n", c.file != LogFile::UserData) << userData.toStdString();
    EXPECT_EQ(given == "earlier run\n", c.file != LogFile::Given) << given.toStdString();
    if (c.file == LogFile::None)
        return;
    const QByteArray log = c.file == LogFile::UserData ? userData : given;
    EXPECT_FALSE(log.contains("earlier run")) << "a new log replaces the old one";
    const QByteArray info =
        "[INFO:InitLoggingTest.cpp(" + QByteArray::number(infoLine) + ")] ov.test.alpha: starting\n";
    EXPECT_TRUE(log.contains(info)) << log.toStdString();
    EXPECT_TRUE(log.contains("[WARNING:InitLoggingTest.cpp(")) << log.toStdString();
    EXPECT_EQ(log.contains("alpha detail"), c.alphaDebug) << log.toStdString();
    EXPECT_EQ(log.contains("beta detail"), c.betaDebug) << log.toStdString();
}

// gtest builds the test names from these, so they must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Switches, InitLoggingTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LoggingCase>& info) { return info.param.name; });

} // namespace
} // namespace ov
