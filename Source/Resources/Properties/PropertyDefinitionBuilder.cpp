/*
 * Fills one property set step by step from a schema's calls. The builder keeps a current page,
 * group and item: BeginPage and BeginGroup move the first two, a Define call creates an item in
 * the current group, hands it to the set and makes it current, and an Add call attaches a control
 * description to that item. The calls therefore have to run from set to page, group, item and
 * controls. A missing set or page is logged, and an Add call without a current item does nothing.
 * The set owns what is built; the builder only points into it.
 */
#include "Resources/Properties/PropertyDefinitionBuilder.h"

#include "Resources/Properties/PropertyItem_binary.h"
#include "Resources/Properties/PropertyItem_bool.h"
#include "Resources/Properties/PropertyItem_command.h"
#include "Resources/Properties/PropertyItem_double.h"
#include "Resources/Properties/PropertyItem_dword.h"
#include "Resources/Properties/PropertyItem_int.h"
#include "Resources/Properties/PropertyItem_string.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/ResourcesLogging.h"

#include <utility>

namespace ov {

namespace {

// The text of a string id; 0 gives the empty text.
CString LoadText(UINT stringId)
{
    CString text;
    if (stringId != 0)
        text.LoadString(stringId);
    return text;
}

} // namespace

void CPropertyDefinitionBuilder::Attach(CPropertySet* set)
{
    // The page, group and item belong to the previous set and would dangle once it is deleted, so
    // they are all cleared with it. Attaching null leaves the builder idle: Define calls return
    // null and Add calls return at once.
    m_pSet = set;
    m_pCurrentPage = nullptr;
    m_pageCounter = 0;
    m_pCurrentGroup = nullptr;
    m_groupCounter = 0;
    m_pCurrentItem = nullptr;
}

void CPropertyDefinitionBuilder::BeginPage(UINT pageId)
{
    // The counter is the page's key in the set and is separate from pageId. It advances only after
    // success, so a refused page leaves no gap in the keys.
    m_pCurrentPage = m_pSet != nullptr ? m_pSet->AddPage(m_pageCounter, pageId) : nullptr;
    if (m_pCurrentPage == nullptr) {
        qCWarning(lcResources) << "page" << pageId << "begun without a set to hold it";
        return;
    }
    ++m_pageCounter;
}

void CPropertyDefinitionBuilder::BeginGroup(UINT titleStringId, const CRect& rect)
{
    // The title's string id is stored as it is, unlike the control texts, which LoadText turns
    // into text during the definition.
    AddGroup(CString(), titleStringId, rect);
}

void CPropertyDefinitionBuilder::BeginGroup(const CString& title, const CRect& rect)
{
    AddGroup(title, 0, rect);
}

void CPropertyDefinitionBuilder::AddGroup(const CString& title, UINT titleStringId, const CRect& rect)
{
    if (m_pCurrentPage == nullptr) {
        qCWarning(lcResources) << "group begun without a page to hold it";
        // Without this, the next items would join the group that was current before the failed
        // call.
        m_pCurrentGroup = nullptr;
        return;
    }
    auto group = std::make_unique<CPropertySetGroup>(m_pCurrentPage);
    group->m_title = title;
    group->m_titleId = titleStringId;
    group->m_rect = rect;
    // The pointer is taken before the move below, which leaves the local variable empty.
    m_pCurrentGroup = group.get();
    // The group counter is not reset by BeginPage, so the keys are unique across the set: if the
    // first page has groups 0 and 1, the second page starts with group 2.
    m_pCurrentPage->m_groups[m_groupCounter++] = std::move(group);
}

// Links the item to its group in one direction only; Adopt adds the item to the group's own list
// once the set has accepted it. The group may be null, which makes an item outside any group.
template <typename Item>
std::unique_ptr<Item> CPropertyDefinitionBuilder::NewItem(UINT id) const
{
    auto item = std::make_unique<Item>();
    item->m_pGroup = m_pCurrentGroup;
    item->m_id = id;
    return item;
}

CPropertyItem* CPropertyDefinitionBuilder::Adopt(std::unique_ptr<CPropertyItem> item)
{
    // The id is copied first because the item is moved away before the id is needed for the
    // group's list.
    const UINT id = item->m_id;
    if (m_pSet == nullptr)
        qCWarning(lcResources) << "setting" << Qt::hex << id << "defined without a set to hold it";
    // Without a set the item is destroyed when this call ends. The current item becomes null as
    // well, so that the Add calls after it do not attach their controls to the item defined
    // earlier.
    m_pCurrentItem = m_pSet != nullptr ? m_pSet->AddItem(std::move(item)) : nullptr;
    if (m_pCurrentItem != nullptr && m_pCurrentGroup != nullptr)
        m_pCurrentGroup->m_items.emplace(id, m_pCurrentItem);
    return m_pCurrentItem;
}

// Shared by the Define operations whose items need no step between loading and adoption. The
// default becomes the current value first, and the profile is read while the item is still outside
// the set.
template <typename Item, typename Value>
CPropertyItem* CPropertyDefinitionBuilder::DefineValue(UINT id, bool load, const Value& defaultValue)
{
    auto item = NewItem<Item>(id);
    item->m_default = defaultValue;
    item->m_current = item->m_default;
    if (load)
        item->LoadFromProfile(false);
    return Adopt(std::move(item));
}

CPropertyItem* CPropertyDefinitionBuilder::DefineBool(UINT id, bool load, bool defaultValue)
{
    // The truth value is passed on as the number 1 or 0.
    return DefineValue<CPropertyItem_bool>(id, load, defaultValue ? 1 : 0);
}

CPropertyItem* CPropertyDefinitionBuilder::DefineInt(UINT id, bool load, int defaultValue)
{
    return DefineValue<CPropertyItem_int>(id, load, defaultValue);
}

CPropertyItem* CPropertyDefinitionBuilder::DefineDword(UINT id, bool load, DWORD defaultValue)
{
    return DefineValue<CPropertyItem_dword>(id, load, defaultValue);
}

CPropertyItem* CPropertyDefinitionBuilder::DefineDouble(UINT id, bool load, double defaultValue)
{
    return DefineValue<CPropertyItem_double>(id, load, defaultValue);
}

CPropertyItem* CPropertyDefinitionBuilder::DefineString(UINT id, bool load, const CString& defaultText,
                                                        bool emptyMeansDefault)
{
    auto item = NewItem<CPropertyItem_string>(id);
    item->m_default = defaultText;
    item->m_current = defaultText;
    if (load) {
        item->LoadFromProfile(false);
        // An empty stored text may stand for no choice at all. If the default is "Title" and the
        // profile yields an empty text, the current value becomes "Title" with the flag set and
        // stays empty without it.
        if (emptyMeansDefault && item->m_current.IsEmpty())
            item->m_current = defaultText;
    }
    return Adopt(std::move(item));
}

CPropertyItem* CPropertyDefinitionBuilder::DefineBinary(UINT id, bool load, const std::vector<BYTE>& defaultBytes)
{
    return DefineValue<CPropertyItem_binary>(id, load, defaultBytes);
}

CPropertyItem* CPropertyDefinitionBuilder::DefineCommand(UINT id, UINT commandId)
{
    auto item = NewItem<CPropertyItem_command>(id);
    item->m_commandId = commandId;
    return Adopt(std::move(item));
}

// Requires a current item, whose id it reads; each Add operation tests for one before it calls
// this.
CPropertyControlDesc CPropertyDefinitionBuilder::NewDesc(int kind, const CRect& rect, int binding) const
{
    CPropertyControlDesc desc;
    desc.m_kind = kind;
    desc.m_rect = rect;
    // The counter already points to the next page, so the current page's key is one less: after
    // the third BeginPage it is 3 and the key is 2.
    desc.m_pageIndex = m_pageCounter - 1;
    const UINT id = m_pCurrentItem->m_id;
    // For an item with id 0x0123 the main control gets 0x0123 and the secondary one 0x4123. Two
    // items whose ids lie exactly 0x4000 apart could thus claim the same control id. Any other
    // binding gives 0 to a static text and 0xFFFF to the remaining kinds.
    if (binding == kPropertyBindingMain)
        desc.m_controlId = id;
    else if (binding == kPropertyBindingSecondary)
        desc.m_controlId = id + kSecondaryControlOffset;
    else
        desc.m_controlId = kind == kPropertyControlStatic ? 0 : kUnboundControlId;
    return desc;
}

void CPropertyDefinitionBuilder::AttachDesc(CPropertyControlDesc desc, int binding)
{
    // The second argument tells the item whether this is its main control, the one whose kind
    // governs the exchange of values with the dialog.
    m_pCurrentItem->AddControlDesc(std::move(desc), binding == kPropertyBindingMain);
}

void CPropertyDefinitionBuilder::AddStatic(UINT textStringId, const CRect& rect, int binding, int value1, int value2)
{
    // The text is loaded once, at definition time, and the description keeps that copy.
    AddStatic(LoadText(textStringId), rect, binding, value1, value2);
}

void CPropertyDefinitionBuilder::AddStatic(const CString& text, const CRect& rect, int binding, int value1,
                                           int value2)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlStatic, rect, binding);
    desc.m_texts.push_back(text);
    desc.m_value1 = value1;
    desc.m_value2 = value2;
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddButton(UINT textStringId, const CRect& rect, int binding)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlButton, rect, binding);
    desc.m_texts.push_back(LoadText(textStringId));
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddCheckBox(UINT textStringId, const CRect& rect, int binding)
{
    AddCheckBox(LoadText(textStringId), rect, binding);
}

void CPropertyDefinitionBuilder::AddCheckBox(const CString& text, const CRect& rect, int binding)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlCheckBox, rect, binding);
    desc.m_texts.push_back(text);
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddRadioButton(UINT textStringId, const CRect& rect, int binding, int index)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlRadioButton, rect, binding);
    // Replaces the id chosen by NewDesc, since each button needs its own: item 200 with indexes 0,
    // 1 and 2 gives controls 200, 201 and 202. A secondary binding is not supported here and
    // leaves the button unbound.
    desc.m_controlId = binding == kPropertyBindingMain ? m_pCurrentItem->m_id + static_cast<UINT>(index)
                                                       : kUnboundControlId;
    desc.m_radioIndex = index;
    desc.m_texts.push_back(LoadText(textStringId));
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddEdit(const CRect& rect, int binding, int subkind, int minimum, int maximum,
                                         const CRect* secondRect, UINT textStringId)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlEdit, rect, binding);
    desc.m_subkind = subkind;
    desc.m_minimum = minimum;
    desc.m_maximum = maximum;
    // The text belongs to the second rectangle. Without one no string is loaded and m_texts stays
    // empty; with one it has exactly one entry, even if that entry is empty.
    if (secondRect != nullptr) {
        desc.m_secondRect = *secondRect;
        CString text;
        text.LoadString(textStringId);
        desc.m_texts.push_back(text);
    }
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddSpin(const CRect& rect, int binding, int minimum, int maximum)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlSpin, rect, binding);
    desc.m_minimum = minimum;
    desc.m_maximum = maximum;
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddDoubleSpin(const CRect& rect, int binding, double minimum, double maximum)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlDoubleSpin, rect, binding);
    // The limits go into the floating-point fields, and the integer range of the description stays
    // 0 to 0.
    desc.m_doubleMinimum = minimum;
    desc.m_doubleMaximum = maximum;
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddComboBox(const std::vector<UINT>& entryStringIds, const CRect& rect,
                                             int binding)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlComboBox, rect, binding);
    // An id of 0 still adds an empty entry, so positions in the list match positions in
    // entryStringIds.
    for (UINT stringId : entryStringIds)
        desc.m_texts.push_back(LoadText(stringId));
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddComboBox(const std::vector<CString>& entries, const CRect& rect, int binding,
                                             bool flag)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlComboBox, rect, binding);
    desc.m_texts = entries;
    desc.m_flag = flag ? 1 : 0;
    AttachDesc(std::move(desc), binding);
}

void CPropertyDefinitionBuilder::AddSlider(const CRect& rect, int minimum, int maximum, int binding, int subkind,
                                           const CRect* valueRect, LPCSTR format)
{
    if (m_pCurrentItem == nullptr)
        return;
    CPropertyControlDesc desc = NewDesc(kPropertyControlSlider, rect, binding);
    desc.m_minimum = minimum;
    desc.m_maximum = maximum;
    desc.m_subkind = subkind;
    // Without a rectangle m_secondRect keeps its initial value, so the description does not record
    // whether one was given.
    if (valueRect != nullptr)
        desc.m_secondRect = *valueRect;
    // The format is copied into a CString, so the caller's buffer need not outlive the call. A
    // null format leaves m_texts empty, and code that reads the first entry has to allow for that.
    if (format != nullptr)
        desc.m_texts.emplace_back(format);
    AttachDesc(std::move(desc), binding);
}

} // namespace ov
