/*
 * Holds an owner's option set and value set and passes each read, write, reset and block transfer
 * on to the set concerned. Neither set exists until its Begin call, so before that getters return
 * a neutral value and setters do nothing. One builder serves both sets and works on the one begun
 * last, so a schema has to finish one set before it begins the other. Operations that cover both
 * sets handle the options first.
 */
#include "Resources/Properties/PropertiesOwner.h"

#include "Resources/Properties/PropertyDialog.h"
#include "Resources/Properties/PropertySet.h"

namespace ov {

IPropertiesOwner::IPropertiesOwner() : m_pBuilder(std::make_unique<CPropertyDefinitionBuilder>()) {}

IPropertiesOwner::~IPropertiesOwner()
{
    m_pOptionSet.reset();
    m_pValueSet.reset();
    m_pBuilder.reset();
}

// The set parameter refers to the owner's own member, so one body serves both kinds and the other
// set stays untouched.
void IPropertiesOwner::BeginDefinitions(std::unique_ptr<CPropertySet>& set, bool persist)
{
    // The builder lets go of the old set before it is deleted.
    m_pBuilder->Attach(nullptr);
    // The new set is constructed before the assignment deletes the old one. Pointers to the old
    // set or its items are invalid from here on.
    set = std::make_unique<CPropertySet>(persist);
    // Attaching also restarts the builder's page and group counters, so the new set is numbered
    // from 0.
    m_pBuilder->Attach(set.get());
}

void IPropertiesOwner::BeginValueDefinitions(bool persist)
{
    BeginDefinitions(m_pValueSet, persist);
}

void IPropertiesOwner::BeginOptionDefinitions(bool persist)
{
    BeginDefinitions(m_pOptionSet, persist);
}

void IPropertiesOwner::SetOptionsTitle(const CString& title)
{
    // A title given before BeginOptionDefinitions is lost, and beginning the options again needs
    // the title set again, since it belongs to the set.
    if (m_pOptionSet != nullptr)
        m_pOptionSet->SetTitle(title);
}

std::vector<BYTE> IPropertiesOwner::GetBinary(UINT id) const
{
    return m_pValueSet != nullptr ? m_pValueSet->GetBinary(id) : std::vector<BYTE>();
}

bool IPropertiesOwner::GetBool(UINT id) const
{
    return m_pValueSet != nullptr && m_pValueSet->GetBool(id);
}

DWORD IPropertiesOwner::GetDword(UINT id) const
{
    return m_pValueSet != nullptr ? m_pValueSet->GetDword(id) : 0;
}

int IPropertiesOwner::GetInt(UINT id) const
{
    return m_pValueSet != nullptr ? m_pValueSet->GetInt(id) : 0;
}

CString IPropertiesOwner::GetString(UINT id) const
{
    return m_pValueSet != nullptr ? m_pValueSet->GetString(id) : CString();
}

bool IPropertiesOwner::GetOptionBool(UINT id) const
{
    return m_pOptionSet != nullptr && m_pOptionSet->GetBool(id);
}

double IPropertiesOwner::GetOptionDouble(UINT id) const
{
    return m_pOptionSet != nullptr ? m_pOptionSet->GetDouble(id) : 0.0;
}

DWORD IPropertiesOwner::GetOptionDword(UINT id) const
{
    return m_pOptionSet != nullptr ? m_pOptionSet->GetDword(id) : 0;
}

int IPropertiesOwner::GetOptionInt(UINT id) const
{
    return m_pOptionSet != nullptr ? m_pOptionSet->GetInt(id) : 0;
}

CString IPropertiesOwner::GetOptionString(UINT id) const
{
    return m_pOptionSet != nullptr ? m_pOptionSet->GetString(id) : CString();
}

void IPropertiesOwner::SetBinary(UINT id, const std::vector<BYTE>& bytes)
{
    if (m_pValueSet != nullptr)
        m_pValueSet->SetBinary(id, bytes);
}

void IPropertiesOwner::SetBool(UINT id, bool value)
{
    if (m_pValueSet != nullptr)
        m_pValueSet->SetBool(id, value);
}

void IPropertiesOwner::SetDword(UINT id, DWORD value)
{
    if (m_pValueSet != nullptr)
        m_pValueSet->SetDword(id, value);
}

void IPropertiesOwner::SetInt(UINT id, int value)
{
    if (m_pValueSet != nullptr)
        m_pValueSet->SetInt(id, value);
}

void IPropertiesOwner::SetString(UINT id, const CString& text)
{
    if (m_pValueSet != nullptr)
        m_pValueSet->SetString(id, text);
}

void IPropertiesOwner::SetOptionBool(UINT id, bool value)
{
    if (m_pOptionSet != nullptr)
        m_pOptionSet->SetBool(id, value);
}

void IPropertiesOwner::SetOptionDword(UINT id, DWORD value)
{
    if (m_pOptionSet != nullptr)
        m_pOptionSet->SetDword(id, value);
}

void IPropertiesOwner::SetOptionInt(UINT id, int value)
{
    if (m_pOptionSet != nullptr)
        m_pOptionSet->SetInt(id, value);
}

void IPropertiesOwner::ResetToDefaults()
{
    for (CPropertySet* set : {m_pOptionSet.get(), m_pValueSet.get()}) {
        if (set == nullptr)
            continue;
        // The values change first, so that Exchange works with the new ones and not with those
        // they replaced.
        set->ResetToDefaults();
        set->Exchange(true);
    }
}

void IPropertiesOwner::ReloadFromProfile()
{
    for (CPropertySet* set : {m_pOptionSet.get(), m_pValueSet.get()}) {
        if (set == nullptr)
            continue;
        set->LoadFromProfile(true);
        set->Exchange(true);
    }
}

void IPropertiesOwner::WriteProperties(IPropertyStreamWriter& writer) const
{
    // The order of this list is the order of the blocks in the stream and must stay the same as in
    // ReadProperties.
    for (const CPropertySet* set : {m_pOptionSet.get(), m_pValueSet.get()}) {
        if (set != nullptr)
            set->WriteBlock(writer);
    }
}

void IPropertiesOwner::ReadProperties(IPropertyStreamReader& reader)
{
    // Nothing skips the block of a set that is missing here, so the owner needs the same sets
    // defined as when the stream was written.
    for (CPropertySet* set : {m_pOptionSet.get(), m_pValueSet.get()}) {
        if (set != nullptr)
            set->ReadBlock(reader);
    }
}

int IPropertiesOwner::DoPropertiesDialog(CView* view, bool forDocument, int startPage)
{
    // To the caller this looks the same as a dialog that was cancelled.
    if (m_pOptionSet == nullptr)
        return IDCANCEL;
    return RunPropertiesDialog(*m_pOptionSet, view, forDocument, startPage);
}

// Returns a reference to the pointer itself, so that the initialisation can assign through it. The
// slot does not own the object and never deletes it.
IPropertiesOwner*& GetAppPropertiesOwner()
{
    static IPropertiesOwner* slot = nullptr;
    return slot;
}

} // namespace ov
