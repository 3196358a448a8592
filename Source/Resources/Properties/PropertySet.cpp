/*
 * Owns the settings and dialog pages of one set, and runs whole-set operations by calling the same
 * method on each item in id order. Operations that change current values here hold the value lock
 * for writing and saving holds it for reading, while filling the edited copies takes no lock.
 */
#include "Resources/Properties/PropertySet.h"

#include "Resources/ResourcesLogging.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Threads/WinApp.h"

#include <memory>
#include <utility>

namespace ov {

CPropertySet::CPropertySet(bool persistOnChange) : m_persistOnChange(persistOnChange) {}

CPropertySet::~CPropertySet()
{
    // Groups inside the pages hold plain pointers to the items, so the pages go first.
    m_pages.clear();
    m_items.clear();
}

CPropertySetPage* CPropertySet::AddPage(UINT key, UINT pageId)
{
    auto [where, added] = m_pages.try_emplace(key);
    if (!added)
        return nullptr;
    where->second = std::make_unique<CPropertySetPage>(this, pageId);
    return where->second.get();
}

CPropertyItem* CPropertySet::AddItem(std::unique_ptr<CPropertyItem> item)
{
    const UINT id = item->m_id;
    if (id == 0) {
        qCWarning(lcResources) << "a setting cannot have the id 0";
        return nullptr;
    }
    // When the id is taken, try_emplace leaves the item unmoved, and it is deleted as this
    // function returns.
    auto [where, added] = m_items.try_emplace(id, std::move(item));
    if (!added) {
        qCWarning(lcResources) << "setting" << Qt::hex << id << "is defined twice; the first definition holds";
        return nullptr;
    }
    return where->second.get();
}

CPropertyItem* CPropertySet::FindItem(UINT id) const
{
    const auto where = m_items.find(id);
    return where != m_items.end() ? where->second.get() : nullptr;
}

void CPropertySet::SaveChanged(CPropertyItem& item)
{
    if (!m_persistOnChange)
        return;
    // The caller must have released its write lock: the lock is not recursive, and this would wait
    // forever.
    QReadLocker lock(&m_valueLock);
    item.SaveToProfile();
}

void CPropertySet::SaveToProfile()
{
    if (!m_persistOnChange)
        return;
    QReadLocker lock(&m_valueLock);
    // Every setting is one entry: the profile's file is written once.
    CWinApp* app = AfxGetApp();
    // The batch must outlive the loop below, so it is held in a local even though nothing else
    // uses it.
    const std::unique_ptr<CProfileWriteBatch> batch = app != nullptr ? app->BatchProfileWrites() : nullptr;
    for (auto& entry : m_items)
        entry.second->SaveToProfile();
}

void CPropertySet::ResetToDefaults()
{
    for (auto& entry : m_items)
        entry.second->ResetToDefault();
}

void CPropertySet::LoadFromProfile(bool intoEdited)
{
    // A locker given a null pointer locks nothing, which suits a load that touches only edited
    // copies.
    QWriteLocker lock(intoEdited ? nullptr : &m_valueLock);
    for (auto& entry : m_items)
        entry.second->LoadFromProfile(intoEdited);
}

void CPropertySet::Exchange(bool commit)
{
    QWriteLocker lock(commit ? &m_valueLock : nullptr);
    for (auto& entry : m_items)
        entry.second->Exchange(commit);
}

} // namespace ov
