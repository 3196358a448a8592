#pragma once

// CPropertySet: a set of typed settings found by id: the pages and groups
// that the Properties dialog shows (when it is an option set), and the items
// themselves, which it owns. An application's set saves an item to the
// profile as soon as a setter changes it; a document's set travels in its
// score file as a settings block.
//
// Threads: the maps are filled once by the definition builder on the GUI
// thread, before any other thread reads the set, and never change
// afterwards. Current values are guarded by the set's lock: the getters read
// them under it (texts and bytes as deep copies), and every operation that
// changes them writes under it, so a worker thread reads each value either
// before or after a change, never half-written.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertyItem.h"
#include "Resources/Properties/PropertySetPage.h"

#include <QtCore/QReadWriteLock>

#include <map>
#include <memory>
#include <vector>

class QListWidget;
class QStackedWidget;
class QWidget;

namespace ov {

class IPropertyDialog;
class IPropertyStreamReader;
class IPropertyStreamWriter;

class CPropertySet {
public:
    explicit CPropertySet(bool persistOnChange);
    // Deletes the pages (with their groups), then the items.
    ~CPropertySet();

    CPropertySet(const CPropertySet&) = delete;
    CPropertySet& operator=(const CPropertySet&) = delete;

    bool GetPersistOnChange() const { return m_persistOnChange; }
    // The window title of the Properties dialog showing the set.
    void SetTitle(const CString& title) { m_title = title; }
    const CString& GetTitle() const { return m_title; }

    // Definition (GUI thread, before other threads read the set).
    // A new page under the order key; null when the key is taken.
    CPropertySetPage* AddPage(UINT key, UINT pageId);
    // Takes the item unless the set holds its id already (ids are never 0,
    // since 0 ends a settings block); null when refused, the item deleted.
    CPropertyItem* AddItem(std::unique_ptr<CPropertyItem> item);

    CPropertyItem* FindItem(UINT id) const;
    const std::map<UINT, std::unique_ptr<CPropertyItem>>& GetItems() const { return m_items; }
    const std::map<UINT, std::unique_ptr<CPropertySetPage>>& GetPages() const { return m_pages; }

    // Current values by id, from any thread. An id that the set lacks, or
    // that names an item of another type, gives false, 0, -1, -1.0,
    // "error" (strings: type 's' only) or no bytes.
    std::vector<BYTE> GetBinary(UINT id) const;
    bool GetBool(UINT id) const;
    double GetDouble(UINT id) const;
    DWORD GetDword(UINT id) const;
    int GetInt(UINT id) const;
    CString GetString(UINT id) const;

    // GUI thread. The item of the id and type takes the value (edited copy
    // and default stay); a set that persists on change then saves it to the
    // profile, changed or not. Another id or type changes nothing.
    void SetBinary(UINT id, const std::vector<BYTE>& bytes);
    void SetBool(UINT id, bool value);
    void SetDword(UINT id, DWORD value);
    void SetInt(UINT id, int value);
    void SetString(UINT id, const CString& text);

    // Each over all items in ascending id order, GUI thread.
    // Every item's SaveToProfile when the set persists on change.
    void SaveToProfile();
    // Every item's edited copy := its default.
    void ResetToDefaults();
    // Every item's LoadFromProfile into the edited copies or current values.
    void LoadFromProfile(bool intoEdited);
    // Every item's Exchange.
    void Exchange(bool commit);

    // The settings block: for every item its id (32-bit, big-endian) and its
    // entry body, then a 32-bit 0.
    void WriteBlock(IPropertyStreamWriter& writer) const;
    // Reads entries up to the 32-bit 0 into the current values. An entry of
    // an id the set does not hold, or one whose type byte differs from its
    // item's type, is stepped over by its type byte (the item keeps its
    // value); one whose first byte is no type code is taken as having no
    // body (a command entry), so that byte begins the next id.
    void ReadBlock(IPropertyStreamReader& reader);

    // The Properties dialog (GUI thread).
    // For every page in key order: its title into the list, and its form
    // widget (or a new empty one when pageWidgets has none for the page id)
    // into the stack, so that row i and page i belong to the same page.
    void BuildPageList(QListWidget& list, QStackedWidget& stack, const std::map<UINT, QWidget*>& pageWidgets) const;
    // The dialog's refresh for every description, in item id order, whose
    // control id has the bit 0x4000.
    void RefreshSecondaryControls(IPropertyDialog& dialog);
    // Every item forgets its bound controls.
    void ReleaseControls();

private:
    template <typename Item>
    Item* FindTyped(UINT id, DWORD typeCode) const;
    // Saves the item when the set persists on change.
    void SaveChanged(CPropertyItem& item);

    bool m_persistOnChange;
    CString m_title;
    std::map<UINT, std::unique_ptr<CPropertySetPage>> m_pages;
    std::map<UINT, std::unique_ptr<CPropertyItem>> m_items;
    // Guards the items' current values (not the maps, which stay fixed).
    mutable QReadWriteLock m_valueLock;
};

template <typename Item>
Item* CPropertySet::FindTyped(UINT id, DWORD typeCode) const
{
    CPropertyItem* item = FindItem(id);
    if (item == nullptr || item->m_typeCode != typeCode)
        return nullptr;
    return static_cast<Item*>(item);
}

} // namespace ov
