#pragma once

// CPropertyItem: one typed setting of the settings store: an id, a type and
// up to three copies of its value: the current value the program reads, the
// edited copy the Properties dialog works on, and the default. Each type's
// subclass keeps its copies as public fields (m_current, m_edited,
// m_default), open to its set and to the dialog.
//
// Items live in a property set, which owns them and guards their current
// values: other threads read current values only through the set's getters,
// and current values change only through the set's operations (on the GUI
// thread, or on the loading task while its document is not shown yet). The
// edited copies and the bound controls belong to the GUI thread.

#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertyControlDesc.h"

#include <vector>

namespace ov {

class CPropertySetGroup;
class IPropertyControl;
class IPropertyDialog;
class IPropertyStreamReader;
class IPropertyStreamWriter;

// Type codes; a settings block entry's body begins with its item's code.
constexpr DWORD kPropertyTypeNone = 'u';
constexpr DWORD kPropertyTypeBinary = 'a';
constexpr DWORD kPropertyTypeBool = 'b';
constexpr DWORD kPropertyTypeCommand = 'c';
constexpr DWORD kPropertyTypeDouble = 'd';
constexpr DWORD kPropertyTypeFont = 'f';
constexpr DWORD kPropertyTypeInt = 'i';
constexpr DWORD kPropertyTypeFilePath = 'p';
constexpr DWORD kPropertyTypeString = 's';
constexpr DWORD kPropertyTypeDword = '2';

class CPropertyItem {
public:
    explicit CPropertyItem(DWORD typeCode = kPropertyTypeNone);
    virtual ~CPropertyItem();

    CPropertyItem(const CPropertyItem&) = delete;
    CPropertyItem& operator=(const CPropertyItem&) = delete;

    // Writes the current value to the profile.
    virtual void SaveToProfile() = 0;
    // commit: current := edited; otherwise edited := current.
    virtual void Exchange(bool commit) = 0;
    // edited := default; the current value waits for Exchange with commit.
    virtual void ResetToDefault() = 0;
    // The stored value, or the default when the profile has none, into the
    // edited copy (true) or the current value (false).
    virtual void LoadFromProfile(bool intoEdited) = 0;
    // The item's entry body in a settings block (its type byte, then the
    // value) into the current value. The stored type byte is read but not
    // compared with the item's own: the set reads an entry through its item
    // only when the two agree. The base reads nothing.
    virtual void ReadFromStream(IPropertyStreamReader& reader);
    // Writes the entry body: the type byte and the current value. The base
    // writes nothing.
    virtual void WriteToStream(IPropertyStreamWriter& writer);

    // Appends a description; a main binding makes its kind the item's main
    // control kind (the last main description wins).
    void AddControlDesc(CPropertyControlDesc desc, bool mainBinding);

    // Finds the controls of the item's descriptions on the dialog, gives
    // spin buttons, buddies, combo boxes and sliders their ranges and
    // entries, and keeps the controls found (buddies too) as bound
    // controls. A description whose id names no control of its kind is
    // skipped.
    void BindControls(IPropertyDialog& dialog);
    // Checks the index-th bound radio button and clears the others.
    void SetRadioIndex(int index);
    // The number of bound radio buttons before the first checked one; the
    // number of radio buttons when none is checked.
    int GetRadioIndex() const;
    // Forgets the bound controls.
    void ReleaseControls();

    // The group current when the item was defined; null for none.
    CPropertySetGroup* m_pGroup = nullptr;
    UINT m_id = 0;
    DWORD m_typeCode;
    // The kind of the last description attached with the main binding; 0
    // before one is.
    int m_mainControlKind = kPropertyControlNone;
    std::vector<CPropertyControlDesc> m_controlDescs;
    // While the Properties dialog is open: its controls bound to the item.
    std::vector<IPropertyControl*> m_boundControls;
};

} // namespace ov
