/*
 * Keeps an ordered list of SoundFont entries and turns each into a path that can be loaded. Add
 * shortens built-in files to their bare names, and GetPath puts the resources folder back in front
 * of them, so the stored text doesn't depend on where the program is installed. FillList shows the
 * resolved paths in a list widget.
 */
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"

#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Collections/TextHelpers.h"
#include "Score/ProgramFolders.h"

#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ov {

const std::vector<std::string>& GetBuiltInSoundfonts()
{
    // Built once on first use and kept until the program ends, so callers may hold the reference.
    static const std::vector<std::string> names = { "FluidR3_GM.sf2", "TimGM6mb.sf2" };
    return names;
}

CString GetSoundfontPath(const CString& fileName)
{
    return GetProgramFolders().ResourcesFolder() + "/" + fileName;
}

bool IsBuiltInSoundfont(const std::string& text)
{
    const std::vector<std::string>& names = GetBuiltInSoundfonts();
    return std::find(names.begin(), names.end(), text) != names.end();
}

void CFluidSynthSoundfontsManager::Parse(const std::string& text)
{
    m_entries = SplitString(text, ';');
}

std::string CFluidSynthSoundfontsManager::Format() const
{
    return JoinStrings(m_entries, ';');
}

bool CFluidSynthSoundfontsManager::Add(const std::string& name)
{
    if (name.find(';') != std::string::npos)
        return false;
    const std::string fileName = GetFileNamePart(CString(name)).ToStdString();
    // "/some/folder/TimGM6mb.sf2" is stored as "TimGM6mb.sf2" and later loaded from the resources
    // folder, not from the folder given.
    m_entries.push_back(IsBuiltInSoundfont(fileName) ? fileName : name);
    return true;
}

CString CFluidSynthSoundfontsManager::GetPath(int index) const
{
    if (!IsIndex(index))
        return CString();
    const std::string& entry = m_entries[static_cast<std::size_t>(index)];
    return IsBuiltInSoundfont(entry) ? GetSoundfontPath(CString(entry)) : CString(entry);
}

bool CFluidSynthSoundfontsManager::IsBuiltIn(int index) const
{
    return IsIndex(index) && IsBuiltInSoundfont(m_entries[static_cast<std::size_t>(index)]);
}

void CFluidSynthSoundfontsManager::ResetToBuiltIn()
{
    m_entries = GetBuiltInSoundfonts();
}

void CFluidSynthSoundfontsManager::FillList(QListWidget& list)
{
    Load();
    list.clear();
    for (int index = 0; index < GetCount(); ++index)
        AddSoundfontItem(list, GetPath(index), IsBuiltIn(index));
}

void CFluidSynthSoundfontsManager::AddSoundfontItem(QListWidget& list, const CString& path, bool builtIn)
{
    // Passing the list to the constructor appends the item and makes the list its owner, so it is
    // not deleted here.
    auto* item = new QListWidgetItem(GetFileNamePart(path).ToQString(), &list);
    item->setData(Qt::UserRole, path.ToQString());
    if (!builtIn)
        item->setToolTip(path.ToQString());
}

} // namespace ov
