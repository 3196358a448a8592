#pragma once

// IPropertiesOwner: the typed settings of the application object and of
// every score document, read and written by numeric id. An owner holds two
// property sets: the option set, whose items the Properties dialog shows,
// and the value set of internal values. The schemas fill them through the
// owner's definition builder: BeginOptionDefinitions or
// BeginValueDefinitions, then the builder's operations, which the owner
// offers under the same names.
//
// The application's sets persist on change (every setter saves to the
// profile at once); a document's sets do not, and travel in its score file
// as two settings blocks, option set first.
//
// Threads: definitions, setters, the dialog and the blocks run on the GUI
// thread (a document's blocks also on its loading task before it is shown).
// Getters may run on any thread once the sets are defined; the sets guard
// their values (see PropertySet.h). Sets are defined before any other
// thread reads them and are not redefined while one may.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertyDefinitionBuilder.h"

#include <memory>
#include <vector>

namespace ov {

class CPropertyItem;
class CPropertySet;
class CView;
class IPropertyStreamReader;
class IPropertyStreamWriter;

class IPropertiesOwner {
public:
    IPropertiesOwner();
    virtual ~IPropertiesOwner();

    IPropertiesOwner(const IPropertiesOwner&) = delete;
    IPropertiesOwner& operator=(const IPropertiesOwner&) = delete;

    // Each deletes the set it names (pages, items and all), makes an empty
    // one with the persist-on-change flag and attaches the builder to it.
    void BeginValueDefinitions(bool persist);
    void BeginOptionDefinitions(bool persist);
    // The option set's title: the Properties dialog's window title.
    void SetOptionsTitle(const CString& title);

    // The builder's operations, see PropertyDefinitionBuilder.h.
    void BeginPage(UINT pageId);
    void BeginGroup(UINT titleStringId, const CRect& rect);
    void BeginGroup(const CString& title, const CRect& rect);
    CPropertyItem* DefineBool(UINT id, bool load, bool defaultValue);
    CPropertyItem* DefineInt(UINT id, bool load, int defaultValue);
    CPropertyItem* DefineDword(UINT id, bool load, DWORD defaultValue);
    CPropertyItem* DefineDouble(UINT id, bool load, double defaultValue);
    CPropertyItem* DefineString(UINT id, bool load, const CString& defaultText, bool emptyMeansDefault);
    CPropertyItem* DefineBinary(UINT id, bool load, const std::vector<BYTE>& defaultBytes);
    CPropertyItem* DefineCommand(UINT id, UINT commandId);
    void AddStatic(UINT textStringId, const CRect& rect, int binding, int value1, int value2);
    void AddStatic(const CString& text, const CRect& rect, int binding, int value1, int value2);
    void AddButton(UINT textStringId, const CRect& rect, int binding);
    void AddCheckBox(UINT textStringId, const CRect& rect, int binding);
    void AddCheckBox(const CString& text, const CRect& rect, int binding);
    void AddRadioButton(UINT textStringId, const CRect& rect, int binding, int index);
    void AddEdit(const CRect& rect, int binding, int subkind, int minimum, int maximum, const CRect* secondRect,
                 UINT textStringId);
    void AddSpin(const CRect& rect, int binding, int minimum, int maximum);
    void AddDoubleSpin(const CRect& rect, int binding, double minimum, double maximum);
    void AddComboBox(const std::vector<UINT>& entryStringIds, const CRect& rect, int binding);
    void AddComboBox(const std::vector<CString>& entries, const CRect& rect, int binding, bool flag);
    void AddSlider(const CRect& rect, int minimum, int maximum, int binding, int subkind, const CRect* valueRect,
                   LPCSTR format);

    // Value set. An id that is missing or names an item of another type
    // gives no bytes, false, 0, -1 or "error"; an owner without a value set
    // gives no bytes, false, 0, 0 or the empty text. Bytes are a copy.
    std::vector<BYTE> GetBinary(UINT id) const;
    bool GetBool(UINT id) const;
    DWORD GetDword(UINT id) const;
    int GetInt(UINT id) const;
    CString GetString(UINT id) const;
    // Option set, likewise: missing or mistyped gives false, -1.0, 0, -1,
    // "error"; without an option set false, 0.0, 0, 0, the empty text.
    bool GetOptionBool(UINT id) const;
    double GetOptionDouble(UINT id) const;
    DWORD GetOptionDword(UINT id) const;
    int GetOptionInt(UINT id) const;
    CString GetOptionString(UINT id) const;

    // The item of the id and type takes the value and, in a set that
    // persists on change, is saved at once; otherwise nothing happens.
    void SetBinary(UINT id, const std::vector<BYTE>& bytes);
    void SetBool(UINT id, bool value);
    void SetDword(UINT id, DWORD value);
    void SetInt(UINT id, int value);
    void SetString(UINT id, const CString& text);
    void SetOptionBool(UINT id, bool value);
    void SetOptionDword(UINT id, DWORD value);
    void SetOptionInt(UINT id, int value);

    // Option set, then value set: every current value becomes its default.
    void ResetToDefaults();
    // Option set, then value set: every current value becomes its stored
    // profile value, or its default when the profile has none.
    void ReloadFromProfile();

    // The option set's settings block, then the value set's; a set that does
    // not exist writes (reads) no block.
    void WriteProperties(IPropertyStreamWriter& writer) const;
    void ReadProperties(IPropertyStreamReader& reader);

    // Runs the Properties dialog on the option set (RunPropertiesDialog) and
    // returns its result; IDCANCEL without an option set. The application
    // passes no view, false and -1 (or the string id of the page to show
    // first); a score view passes itself, true and -1.
    int DoPropertiesDialog(CView* view, bool forDocument, int startPage);

    CPropertySet* GetOptionSet() const { return m_pOptionSet.get(); }
    CPropertySet* GetValueSet() const { return m_pValueSet.get(); }
    CPropertyDefinitionBuilder& GetBuilder() { return *m_pBuilder; }

private:
    void BeginDefinitions(std::unique_ptr<CPropertySet>& set, bool persist);

    std::unique_ptr<CPropertySet> m_pOptionSet;
    std::unique_ptr<CPropertySet> m_pValueSet;
    std::unique_ptr<CPropertyDefinitionBuilder> m_pBuilder;
};

// The process-wide slot of the application object's settings: null until
// the application's initialisation stores it there (before its schemas are
// defined and before any worker thread starts); then set for the life of
// the process.
IPropertiesOwner*& GetAppPropertiesOwner();

} // namespace ov
