// IPropertiesOwner's definition operations: each forwards to the owner's
// builder.

#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

// Begin a group after each page: until then the builder's current group is still the one from the
// page before, and new items would join it.
void IPropertiesOwner::BeginPage(UINT pageId)
{
    m_pBuilder->BeginPage(pageId);
}

// Needs a page begun before it; otherwise the group is dropped with a warning, and the items that
// follow belong to no group.
void IPropertiesOwner::BeginGroup(UINT titleStringId, const CRect& rect)
{
    m_pBuilder->BeginGroup(titleStringId, rect);
}

void IPropertiesOwner::BeginGroup(const CString& title, const CRect& rect)
{
    m_pBuilder->BeginGroup(title, rect);
}

// With load false the current value is simply the default; with load true the item also reads the
// profile before it joins the set. The set owns the returned item, which is null when no set has
// been begun.
CPropertyItem* IPropertiesOwner::DefineBool(UINT id, bool load, bool defaultValue)
{
    return m_pBuilder->DefineBool(id, load, defaultValue);
}

CPropertyItem* IPropertiesOwner::DefineInt(UINT id, bool load, int defaultValue)
{
    return m_pBuilder->DefineInt(id, load, defaultValue);
}

CPropertyItem* IPropertiesOwner::DefineDword(UINT id, bool load, DWORD defaultValue)
{
    return m_pBuilder->DefineDword(id, load, defaultValue);
}

CPropertyItem* IPropertiesOwner::DefineDouble(UINT id, bool load, double defaultValue)
{
    return m_pBuilder->DefineDouble(id, load, defaultValue);
}

// The emptyMeansDefault flag has an effect only together with load, as it is tested after the
// profile has been read.
CPropertyItem* IPropertiesOwner::DefineString(UINT id, bool load, const CString& defaultText,
                                              bool emptyMeansDefault)
{
    return m_pBuilder->DefineString(id, load, defaultText, emptyMeansDefault);
}

CPropertyItem* IPropertiesOwner::DefineBinary(UINT id, bool load, const std::vector<BYTE>& defaultBytes)
{
    return m_pBuilder->DefineBinary(id, load, defaultBytes);
}

// A command item carries no value, hence neither a default nor a load flag.
CPropertyItem* IPropertiesOwner::DefineCommand(UINT id, UINT commandId)
{
    return m_pBuilder->DefineCommand(id, commandId);
}

// Like the other Add operations, this describes a control of the item defined last, so it must
// directly follow that item's Define call and precede the next one. After a Define call that
// returned null it does nothing.
void IPropertiesOwner::AddStatic(UINT textStringId, const CRect& rect, int binding, int value1, int value2)
{
    m_pBuilder->AddStatic(textStringId, rect, binding, value1, value2);
}

void IPropertiesOwner::AddStatic(const CString& text, const CRect& rect, int binding, int value1, int value2)
{
    m_pBuilder->AddStatic(text, rect, binding, value1, value2);
}

void IPropertiesOwner::AddButton(UINT textStringId, const CRect& rect, int binding)
{
    m_pBuilder->AddButton(textStringId, rect, binding);
}

void IPropertiesOwner::AddCheckBox(UINT textStringId, const CRect& rect, int binding)
{
    m_pBuilder->AddCheckBox(textStringId, rect, binding);
}

void IPropertiesOwner::AddCheckBox(const CString& text, const CRect& rect, int binding)
{
    m_pBuilder->AddCheckBox(text, rect, binding);
}

// With the main binding the buttons of one item take consecutive control ids from the item's id
// upwards, so those ids must not be used by other items.
void IPropertiesOwner::AddRadioButton(UINT textStringId, const CRect& rect, int binding, int index)
{
    m_pBuilder->AddRadioButton(textStringId, rect, binding, index);
}

// The textStringId is used only when secondRect is given.
void IPropertiesOwner::AddEdit(const CRect& rect, int binding, int subkind, int minimum, int maximum,
                               const CRect* secondRect, UINT textStringId)
{
    m_pBuilder->AddEdit(rect, binding, subkind, minimum, maximum, secondRect, textStringId);
}

void IPropertiesOwner::AddSpin(const CRect& rect, int binding, int minimum, int maximum)
{
    m_pBuilder->AddSpin(rect, binding, minimum, maximum);
}

void IPropertiesOwner::AddDoubleSpin(const CRect& rect, int binding, double minimum, double maximum)
{
    m_pBuilder->AddDoubleSpin(rect, binding, minimum, maximum);
}

void IPropertiesOwner::AddComboBox(const std::vector<UINT>& entryStringIds, const CRect& rect, int binding)
{
    m_pBuilder->AddComboBox(entryStringIds, rect, binding);
}

// Only this form can set the flag; the form that takes string ids leaves it 0.
void IPropertiesOwner::AddComboBox(const std::vector<CString>& entries, const CRect& rect, int binding, bool flag)
{
    m_pBuilder->AddComboBox(entries, rect, binding, flag);
}

// Here the range comes before the binding, the reverse of AddEdit and AddSpin. All these arguments
// are integers, so the compiler does not notice a swap.
void IPropertiesOwner::AddSlider(const CRect& rect, int minimum, int maximum, int binding, int subkind,
                                 const CRect* valueRect, LPCSTR format)
{
    m_pBuilder->AddSlider(rect, minimum, maximum, binding, subkind, valueRect, format);
}

} // namespace ov
