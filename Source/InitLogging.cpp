/*
 * Reads the logging switches, then routes Qt's messages through one handler and one category
 * filter. InitLogging fills a single shared state; from then on Qt calls the filter to decide
 * whether a category's debug lines are enabled, and the handler to format and write each message
 * that passes. The lock guards the file and the output, not the levels, so those must be set
 * before other threads log.
 */
#include "InitLogging.h"

#include "QtKit/FolderPaths.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ov {

namespace {

// One pair of the "vmodule" switch. The order in the list matters, as the search stops at the
// first match.
struct VerboseModule {
    QRegularExpression pattern;
    int level;
};

// The settings of the last InitLogging. The handler runs on any thread that
// logs and takes the lock; the levels are written only by InitLogging.
struct LoggingState {
    QMutex lock;
    std::unique_ptr<QFile> file;
    int verboseLevel = 0;
    std::vector<VerboseModule> modules;
    QLoggingCategory::CategoryFilter previousFilter = nullptr;
    bool handlerInstalled = false;
};

LoggingState& State()
{
    static LoggingState* state = new LoggingState; // outlives every logging static
    return *state;
}

// The value of the switch "--name=value" or "-name=value"; "" for a switch
// without "="; none when absent. The last occurrence wins. "--" ends the
// switches.
std::optional<QString> SwitchValue(int argc, char** argv, const char* name)
{
    std::optional<QString> value;
    const std::size_t nameLength = std::strlen(name);
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        if (argument[0] != '-')
            continue;
        // Skips one dash or two, so "-v=1" and "--v=1" are the same switch.
        argument += argument[1] == '-' ? 2 : 1;
        if (std::strncmp(argument, name, nameLength) != 0)
            continue;
        // The character after the name decides. A search for "v" also gets this far with
        // "--vmodule=x", but the "m" is neither the end nor "=", so that argument is ignored.
        if (argument[nameLength] == '\0')
            value = QString();
        else if (argument[nameLength] == '=')
            value = QString::fromUtf8(argument + nameLength + 1);
    }
    return value;
}

// Text that isn't a whole number counts as level 0, as does an empty one, so a bare "--v" turns
// nothing on.
int LevelOf(const QString& text)
{
    bool ok = false;
    const int level = text.trimmed().toInt(&ok);
    return ok ? level : 0;
}

std::vector<VerboseModule> ParseModules(const QString& text)
{
    std::vector<VerboseModule> modules;
    const QStringList pairs = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        // The last "=" splits the pair, so a pattern may itself contain one. Pairs without "=" or
        // with nothing before it are skipped.
        const int equals = pair.lastIndexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // The converted expression is anchored: "ov.midi" matches that name alone, and "ov.midi.*"
        // is needed for the categories below it.
        QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(pair.left(equals).trimmed()));
        if (pattern.isValid())
            modules.push_back({std::move(pattern), LevelOf(pair.mid(equals + 1))});
    }
    return modules;
}

bool IsProgramCategory(const char* name)
{
    // The dot keeps out names that merely begin with the same letters, such as "ovx".
    return std::strcmp(name, "ov") == 0 || std::strncmp(name, "ov.", 3) == 0;
}

// With "ov.midi.*=0,ov.*=1" the MIDI categories stay quiet; in the reverse order the wider pattern
// would win and turn them on.
int VerboseLevelOf(const LoggingState& state, const QString& category)
{
    for (const VerboseModule& module : state.modules) {
        if (module.pattern.match(category).hasMatch())
            return module.level;
    }
    return state.verboseLevel;
}

// The filter that was there before runs first, so its decisions stand for foreign categories and
// for other severities; only the debug switch of the program's own categories is then overruled.
void FilterCategory(QLoggingCategory* category)
{
    LoggingState& state = State();
    if (state.previousFilter != nullptr)
        state.previousFilter(category);
    const char* name = category->categoryName();
    if (IsProgramCategory(name))
        category->setEnabled(QtDebugMsg, VerboseLevelOf(state, QString::fromLatin1(name)) > 0);
}

const char* SeverityName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "VERBOSE";
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "WARNING";
    case QtCriticalMsg:
        return "ERROR";
    case QtFatalMsg:
        return "FATAL";
    }
    return "INFO";
}

// "[SEVERITY:file(line)] category: message", the file without its folder.
QByteArray FormatLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line = QByteArrayLiteral("[") + SeverityName(type);
    if (context.file != nullptr) {
        const char* slash = std::strrchr(context.file, '/');
        line += ':';
        line += slash != nullptr ? slash + 1 : context.file;
        line += '(' + QByteArray::number(context.line) + ')';
    }
    line += "] ";
    if (context.category != nullptr && std::strcmp(context.category, "default") != 0)
        line += QByteArray(context.category) + ": ";
    line += message.toUtf8();
    line += '\n';
    return line;
}

void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Formatted before the lock is taken, so that threads wait for each other only during the
    // writing.
    const QByteArray line = FormatLine(type, context, message);
    LoggingState& state = State();
    QMutexLocker locker(&state.lock);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    // Flushed at each message, since Qt ends the program after a fatal one and buffered lines
    // would be lost.
    std::fflush(stderr);
    if (state.file != nullptr) {
        state.file->write(line);
        state.file->flush();
    }
}

// The log file of the switch, made empty; none without the switch or when
// it cannot be written (the messages then go to stderr only).
std::unique_ptr<QFile> OpenLogFile(int argc, char** argv)
{
    const std::optional<QString> value = SwitchValue(argc, argv, "log-file");
    if (!value)
        return nullptr;
    QString path = *value;
    if (path.isEmpty())
        path = GetUserDataFolder("Orvella.log").ToQString();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Printed directly because the message handler may not be installed yet.
        std::fprintf(stderr, "Cannot write the log file %s\n", qUtf8Printable(path));
        return nullptr;
    }
    return file;
}

} // namespace

void InitLogging(int argc, char** argv)
{
    std::unique_ptr<QFile> file = OpenLogFile(argc, argv);
    LoggingState& state = State();
    {
        // Replacing the pointer closes the former file, which must not happen while another thread
        // writes to it.
        QMutexLocker locker(&state.lock);
        state.file = std::move(file);
    }
    // The levels must be in place before the filter is installed below, because the installation
    // runs it at once over the existing categories.
    state.verboseLevel = LevelOf(SwitchValue(argc, argv, "v").value_or(QString()));
    state.modules = ParseModules(SwitchValue(argc, argv, "vmodule").value_or(QString()));
    if (!state.handlerInstalled) {
        qInstallMessageHandler(WriteMessage);
        state.handlerInstalled = true;
    }
    // Installing the filter again applies the new levels to every category
    // that exists already.
    const QLoggingCategory::CategoryFilter previous = QLoggingCategory::installFilter(FilterCategory);
    // On a later call the former filter is FilterCategory itself; storing that would make it call
    // itself without end.
    if (previous != FilterCategory)
        state.previousFilter = previous;
}

} // namespace ov
