#pragma once

// CPropertyDefinitionBuilder: fills a property set from a schema: pages and
// groups of the Properties dialog, items with their defaults, and for each
// item the descriptions of the controls that show it. A schema calls, in
// this order: for each page BeginPage, for each group BeginGroup, for each
// item its definition followed by the descriptions of its controls. A
// description belongs to the item defined last, whatever page or group is
// current. One builder per owner; GUI thread only.
//
// A definition that nothing could own is refused, its item not kept: any
// definition while no set is attached, and a second definition of an id the
// set holds (the first one stays). Descriptions made after a refused
// definition are dropped with it.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>
#include <vector>

namespace ov {

class CPropertyItem;
class CPropertySet;
class CPropertySetGroup;
class CPropertySetPage;
struct CPropertyControlDesc;

class CPropertyDefinitionBuilder {
public:
    // Starts on the set (not owned): no current page, group or item, both
    // counters 0.
    void Attach(CPropertySet* set);

    // A new page under the next page key; it becomes current.
    void BeginPage(UINT pageId);
    // A new group under the next group key of the current page (keys run
    // across all pages); it becomes current. Without a current page no group
    // is made and none is current.
    void BeginGroup(UINT titleStringId, const CRect& rect);
    void BeginGroup(const CString& title, const CRect& rect);

    // Each makes the item current and returns it; null when refused. With
    // load, the current value is read from the profile with the default as
    // fallback; otherwise it is the default.
    CPropertyItem* DefineBool(UINT id, bool load, bool defaultValue);
    CPropertyItem* DefineInt(UINT id, bool load, int defaultValue);
    CPropertyItem* DefineDword(UINT id, bool load, DWORD defaultValue);
    CPropertyItem* DefineDouble(UINT id, bool load, double defaultValue);
    // emptyMeansDefault: an empty loaded text gives the default.
    CPropertyItem* DefineString(UINT id, bool load, const CString& defaultText, bool emptyMeansDefault);
    CPropertyItem* DefineBinary(UINT id, bool load, const std::vector<BYTE>& defaultBytes);
    // The command whose action the item's button triggers.
    CPropertyItem* DefineCommand(UINT id, UINT commandId);

    // Descriptions of the current item's controls; without a current item
    // nothing happens. Texts given by string id are loaded (0 gives an
    // empty text, except in AddEdit). Binding: see PropertyControlDesc.h.
    void AddStatic(UINT textStringId, const CRect& rect, int binding, int value1, int value2);
    void AddStatic(const CString& text, const CRect& rect, int binding, int value1, int value2);
    void AddButton(UINT textStringId, const CRect& rect, int binding);
    void AddCheckBox(UINT textStringId, const CRect& rect, int binding);
    void AddCheckBox(const CString& text, const CRect& rect, int binding);
    // The main binding gives the control id item id + index.
    void AddRadioButton(UINT textStringId, const CRect& rect, int binding, int index);
    // The edit's text (always loaded) is kept only with a second rectangle.
    void AddEdit(const CRect& rect, int binding, int subkind, int minimum, int maximum, const CRect* secondRect,
                 UINT textStringId);
    void AddSpin(const CRect& rect, int binding, int minimum, int maximum);
    void AddDoubleSpin(const CRect& rect, int binding, double minimum, double maximum);
    void AddComboBox(const std::vector<UINT>& entryStringIds, const CRect& rect, int binding);
    void AddComboBox(const std::vector<CString>& entries, const CRect& rect, int binding, bool flag);
    // format: the value text's format; null for none.
    void AddSlider(const CRect& rect, int minimum, int maximum, int binding, int subkind, const CRect* valueRect,
                   LPCSTR format);

    CPropertySet* GetSet() const { return m_pSet; }
    CPropertySetPage* GetCurrentPage() const { return m_pCurrentPage; }
    CPropertySetGroup* GetCurrentGroup() const { return m_pCurrentGroup; }
    CPropertyItem* GetCurrentItem() const { return m_pCurrentItem; }

private:
    // A new item of the type with the current group and the id.
    template <typename Item>
    std::unique_ptr<Item> NewItem(UINT id) const;
    // Puts the item into the set and the current group; it becomes current.
    // Null, and no current item, when refused.
    CPropertyItem* Adopt(std::unique_ptr<CPropertyItem> item);
    // An item whose default and current value are the given one, read from
    // the profile when load is set.
    template <typename Item, typename Value>
    CPropertyItem* DefineValue(UINT id, bool load, const Value& defaultValue);
    void AddGroup(const CString& title, UINT titleStringId, const CRect& rect);
    // A description of the kind for the current item (which the caller has
    // checked), its control id set by the binding; the caller fills the
    // kind's own fields.
    CPropertyControlDesc NewDesc(int kind, const CRect& rect, int binding) const;
    void AttachDesc(CPropertyControlDesc desc, int binding);

    CPropertySet* m_pSet = nullptr;
    CPropertySetPage* m_pCurrentPage = nullptr;
    UINT m_pageCounter = 0;
    CPropertySetGroup* m_pCurrentGroup = nullptr;
    UINT m_groupCounter = 0;
    CPropertyItem* m_pCurrentItem = nullptr;
};

} // namespace ov
