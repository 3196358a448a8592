/*
 * Turns plug-in lists into setting text and back, and vets new files before they enter a list.
 * AddPluginFile does the cheap checks first, then has Probe run the external program, and stores a
 * record only if the answer names an instrument. The separator checks there protect the text form,
 * since Serialize escapes nothing. The probe folder and timeout are overrides shared by all models
 * in the process. GetDefaultVstPlugins builds its lists through the same path, using temporary
 * models.
 */
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"

#include "MIDI/NativeSounds/NativeSoundsLogging.h"
#include "MIDI/NativeSounds/Vst/VstInterface.h"
#include "MIDI/NativeSounds/Vst/VstLibraryFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <algorithm>

namespace ov {

namespace {

const QLatin1Char kVstRecordSeparator(';');
const QLatin1Char kVstFieldSeparator('|');
// More than the probe's two lines can hold (its name is cut at 255 bytes).
constexpr qint64 kMaxVstProbeOutput = 4096;

QString& VstProbeFolderOverride()
{
    static QString folder;
    return folder;
}

// Zero means no override, and Probe then falls back to kProbeTimeoutMs.
int& VstProbeTimeoutOverride()
{
    static int milliseconds = 0;
    return milliseconds;
}

bool HoldsVstSeparator(const QString& text)
{
    return text.contains(kVstRecordSeparator) || text.contains(kVstFieldSeparator);
}

// The installed instrument libraries of known products, from the registry.
std::vector<CString> FindDefaultVstPluginFiles()
{
    std::vector<CString> files;
    // Drops one trailing backslash, so that joining doesn't double it: "C:\VST\" becomes "C:\VST"
    // before "\OrchestraSamplerVST.dll" is added.
    const auto folder = [](const CString& value) {
        CString text(value);
        if (!text.IsEmpty() && text[text.GetLength() - 1] == '\\')
            text = text.Left(text.GetLength() - 1);
        return text;
    };
    if (const std::optional<CString> base =
            ReadRegistryString("HKEY_LOCAL_MACHINE", "SOFTWARE\\Ostrel\\Ensemble Player", "base_dir")) {
        files.push_back(folder(*base) + "\\VST\\Ensemble Player VST_x64.dll");
        files.push_back(folder(*base) + "\\VST\\Ensemble Player Multi VST_x64.dll");
    }
    if (const std::optional<CString> install =
            ReadRegistryString("HKEY_LOCAL_MACHINE", "Software\\Ostrel\\ORCHESTRA SAMPLER", "InstallVSTDIR"))
        files.push_back(folder(*install) + "\\OrchestraSamplerVST.dll");
    return files;
}

} // namespace

void CVstPluginsModel::Deserialize(const CString& text)
{
    // The old records go even if the text yields no new ones. An empty text splits into a single
    // empty piece, which ends the loop at once and leaves the list empty.
    Clear();
    const QStringList pieces = text.ToQString().split(kVstRecordSeparator);
    for (int index = 0; index < pieces.size(); ++index) {
        // A trailing separator gives no piece.
        if (index == pieces.size() - 1 && pieces[index].isEmpty())
            break;
        const QStringList fields = pieces[index].split(kVstFieldSeparator);
        if (fields.size() != 3)
            continue;
        bool number = false;
        const int flags = fields[2].toInt(&number, 10);
        if (!number)
            continue;
        // Just the low eight bits of the flags are kept: a stored 257 is read as 1, and -1 as 255.
        AddPlugin(std::make_unique<VstPlugin>(CString(fields[0]), CString(fields[1]),
                                              static_cast<unsigned>(flags) & 0xFFU));
    }
}

// Every record keeps its three fields, an empty name included, so that what
// is written reads back.
CString CVstPluginsModel::Serialize() const
{
    QStringList records;
    for (int row = 0; row < GetCount(); ++row) {
        const VstPlugin* plugin = GetPlugin(row);
        records << plugin->m_name.ToQString() + kVstFieldSeparator + plugin->m_path.ToQString() + kVstFieldSeparator +
                       QString::number(plugin->m_flags);
    }
    const QString text = records.join(kVstRecordSeparator);
    if (text.size() > kMaxTextLength)
        qCWarning(lcNativeSounds).noquote() << "Registry property value size greater than 16383";
    return CString(text);
}

CString CVstPluginsModel::GetToolTip(int row) const
{
    const VstPlugin* plugin = GetPlugin(row);
    return plugin != nullptr ? plugin->m_path : CString();
}

// The pointers are borrowed from the model, so they must not be used after the list is cleared or
// the model destroyed.
std::vector<const VstPlugin*> CVstPluginsModel::GetPlugins(unsigned mask) const
{
    std::vector<const VstPlugin*> plugins;
    for (int row = 0; row < GetCount(); ++row) {
        if (mask == 0 || (GetPlugin(row)->m_flags & mask) != 0)
            plugins.push_back(GetPlugin(row));
    }
    return plugins;
}

bool CVstPluginsModel::AddPluginFile(const CString& path)
{
    const QString file = path.ToQString();
    // Checked before the probe, so a path that could not be stored or loaded costs no process
    // start.
    if (HoldsVstSeparator(file) || !IsLoadableVstLibrary(file))
        return false;
    const std::optional<VstProbeResult> probe = Probe(file);
    if (!probe)
        return false;
    if (probe->category != vst::kCategoryInstrument) {
        qCWarning(lcNativeSounds).noquote() << "Only adding plugin of type Music Device is allowed";
        return false;
    }
    const QString name = QString::fromStdString(probe->name);
    // The name comes from the plug-in itself, so it needs the same separator check as the path.
    if (name.isEmpty() || HoldsVstSeparator(name))
        return false;
    return AddPlugin(std::make_unique<VstPlugin>(CString(name), path, Plugin::kInstrument));
}

void CVstPluginsModel::SetProbeFolder(const QString& folder)
{
    VstProbeFolderOverride() = folder;
}

QString CVstPluginsModel::GetProbeFolder()
{
    const QString& folder = VstProbeFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void CVstPluginsModel::SetProbeTimeout(int milliseconds)
{
    // A negative time is stored as 0, which brings back the default rather than making the waits
    // endless, as a negative timeout would in QProcess.
    VstProbeTimeoutOverride() = std::max(milliseconds, 0);
}

// Blocks the caller for up to three timeouts, one to start, one to finish and one after a kill: 30
// seconds with the default of 10000 ms.
std::optional<VstProbeResult> CVstPluginsModel::Probe(const QString& path)
{
    const int timeout = VstProbeTimeoutOverride() > 0 ? VstProbeTimeoutOverride() : kProbeTimeoutMs;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Whatever the plug-in prints to standard error is discarded, so it can't mix with the lines
    // parsed below.
    process.setStandardErrorFile(QProcess::nullDevice());
    // The path is passed as one argument without a shell, so spaces in it need no quoting.
    process.start(GetProbeFolder() + QLatin1Char('/') + QLatin1String(kVstProbeProgram), { path });
    if (!process.waitForStarted(timeout))
        return std::nullopt;
    if (!process.waitForFinished(timeout)) {
        process.kill();
        // Gives the killed process time to end before the QProcess object is destroyed.
        process.waitForFinished(timeout);
        return std::nullopt;
    }
    // A crash can still leave complete output behind, so the exit state is checked before any line
    // is believed.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> lines = process.read(kMaxVstProbeOutput).split('\n');
    // Output that ends in a newline splits into an extra empty piece, so more than two pieces are
    // accepted and the rest ignored.
    if (lines.size() < 2 || !lines[0].startsWith("category ") || !lines[1].startsWith("name "))
        return std::nullopt;
    bool number = false;
    VstProbeResult result;
    // Skips the nine characters of "category ", so "category 2" gives 2; the name below likewise
    // starts after the five of "name ".
    result.category = lines[0].mid(9).toLongLong(&number);
    if (!number)
        return std::nullopt;
    result.name = lines[1].mid(5).toStdString();
    return result;
}

std::pair<CString, CString> GetDefaultVstPlugins()
{
    CVstPluginsModel library(kVstPluginsLibraryId);
    // Refused files are passed over, so the library may end up shorter than the list of files
    // found.
    for (const CString& file : FindDefaultVstPluginFiles())
        library.AddPluginFile(file);
    CVstPluginsModel inUse(kVstPluginsInUseId);
    const std::vector<const VstPlugin*> instruments = library.GetPlugins(CNativePluginsModel::Plugin::kInstrument);
    if (!instruments.empty()) {
        // The in-use list takes ownership of its record, so it gets a clone; the in-use flag is
        // set on that clone and the library's record stays unchanged.
        std::unique_ptr<CNativePluginsModel::Plugin> first = instruments.front()->Clone();
        first->m_flags |= CNativePluginsModel::Plugin::kInUse;
        inUse.AddPlugin(std::move(first));
    }
    return { library.Serialize(), inUse.Serialize() };
}

std::optional<CString> ReadRegistryString(const char* /*rootKey*/, const char* /*keyPath*/, const char* /*valueName*/)
{
    return std::nullopt;
}

} // namespace ov
