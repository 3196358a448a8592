#pragma once

// CFluidSynthSoundfontsManager: a list of SoundFont files, stored as one
// text with the entries joined by ";" (a synthesizer device's SoundFonts,
// or the SoundFont library the user chooses from). An entry is a built-in
// SoundFont's bare file name, found in the program's resources folder, or
// the full path of another file. A path holding ";" cannot be stored.
//
// The built-in SoundFonts are the General MIDI sets the program ships in
// its resources folder: "FluidR3_GM.sf2" and "TimGM6mb.sf2".

#include "MIDI/NativeSounds/PropertyStringManager.h"

#include "Mac/MacMFC/Collections/String.h"

#include <string>
#include <vector>

class QListWidget;

namespace ov {

class CFluidSynthSoundfontsManager final : public CPropertyStringManager {
public:
    explicit CFluidSynthSoundfontsManager(UINT settingId) : CPropertyStringManager(settingId) {}

    void Parse(const std::string& text) override;
    std::string Format() const override;

    // Appends the bare file name when the file name after the last "/" is a
    // built-in SoundFont's, else the name as given. A name holding ";" is
    // refused (false): it would split into two entries.
    bool Add(const std::string& name);
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The file to load: a built-in entry in the resources folder, any other
    // as stored; empty past the end.
    CString GetPath(int index) const;
    // False past the end.
    bool IsBuiltIn(int index) const;
    // The built-in SoundFonts, "FluidR3_GM.sf2" first.
    void ResetToBuiltIn();

    const std::vector<std::string>& GetEntries() const { return m_entries; }

    // Load, then the list shows one item per entry (AddSoundfontItem).
    void FillList(QListWidget& list);
    // An item showing the file name part of the path, with the path as its
    // user-role data (256) and, unless built in, as its tool tip.
    static void AddSoundfontItem(QListWidget& list, const CString& path, bool builtIn);

private:
    bool IsIndex(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<std::string> m_entries;
};

// The file names of the built-in SoundFonts, in list order.
const std::vector<std::string>& GetBuiltInSoundfonts();
// The resources folder, "/" and the file name.
CString GetSoundfontPath(const CString& fileName);
// True only for a built-in file name as it is written, case and all.
bool IsBuiltInSoundfont(const std::string& text);

} // namespace ov
