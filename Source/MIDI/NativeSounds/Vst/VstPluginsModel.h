#pragma once

// CVstPluginsModel: a list of VST instrument plug-ins kept in a string
// setting: the library of known plug-ins (8374) or the plug-ins in use
// (1824, which the VST device loads). The text form is one record per
// plug-in, "name|path|flags" with the flags in decimal, records joined by
// ";". Neither separator can stand in a name or path, so such a plug-in is
// refused. A plug-in file is examined by the probe program, in a process
// of its own, before it is added: a library that crashes or hangs there
// cannot take the program down. GUI thread only.

#include "MIDI/NativeSounds/NativePluginsModel.h"

#include <QtCore/QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ov {

constexpr UINT kVstPluginsInUseId = 1824;
constexpr UINT kVstPluginsLibraryId = 8374;

class VstPlugin : public CNativePluginsModel::Plugin {
public:
    VstPlugin(const CString& name, const CString& path, unsigned flags) : Plugin(name, flags), m_path(path) {}
    std::unique_ptr<Plugin> Clone() const override { return std::unique_ptr<Plugin>(new VstPlugin(*this)); }

    CString m_path;

protected:
    VstPlugin(const VstPlugin&) = default;
};

// What the probe program found in a plug-in file.
struct VstProbeResult {
    std::string name;
    long long category = 0;
};

class CVstPluginsModel : public CNativePluginsModel {
    Q_OBJECT

public:
    // Past this length a list no longer fits the Windows registry value it
    // was once kept in: a warning, the text is used all the same.
    static constexpr int kMaxTextLength = 16382;
    // How long the probe program may take to answer.
    static constexpr int kProbeTimeoutMs = 10000;

    explicit CVstPluginsModel(UINT settingId, QObject* parent = nullptr) : CNativePluginsModel(settingId, parent) {}

    // Pieces that are not three fields, or whose flags are not a decimal
    // number, are skipped.
    void Deserialize(const CString& text) override;
    CString Serialize() const override;
    // The record's path.
    CString GetToolTip(int row) const override;

    const VstPlugin* GetPlugin(int row) const { return static_cast<const VstPlugin*>(GetAt(row)); }
    // The records sharing a bit with the mask (all for 0), in model order.
    std::vector<const VstPlugin*> GetPlugins(unsigned mask) const;

    // Examines the file with the probe program and adds an instrument as
    // {name it reports, path, instrument flag}. False for a path or name
    // holding ";" or "|", a file that is no shared object of this machine,
    // a plug-in that fails, crashes or hangs in the probe, an effect (with
    // a warning in the log) and a name already listed.
    bool AddPluginFile(const CString& path);

    // The probe program's folder: the executable's unless set (tests).
    static void SetProbeFolder(const QString& folder);
    static QString GetProbeFolder();
    // How long the probe program may take to start and to answer:
    // kProbeTimeoutMs unless set (tests; 0 sets it back).
    static void SetProbeTimeout(int milliseconds);
    // Runs the probe program on the file: nothing when it fails, crashes,
    // hangs or answers something else than its two lines.
    static std::optional<VstProbeResult> Probe(const QString& path);
};

// The probe program's file name.
constexpr const char* kVstProbeProgram = "ovvstprobe";

// The defaults of the library and in-use settings, (library, in use): the
// plug-ins of known instrument products found installed, the first of them
// in use. Installations are found in the Windows registry, which this
// system does not have, so both are empty.
std::pair<CString, CString> GetDefaultVstPlugins();
// A string value of the Windows registry: nothing here.
std::optional<CString> ReadRegistryString(const char* rootKey, const char* keyPath, const char* valueName);

} // namespace ov
