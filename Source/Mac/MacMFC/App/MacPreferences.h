#pragma once

// The profile: sections of named integer, string and binary entries, kept in
// the QSettings store named by the organisation and application names. Each
// operation opens a fresh store for its section and closes it again, and
// every write is synced at once, so the next operation sees it; while a
// CProfileWriteBatch of the store lives, its writes are synced once, at the
// batch's end (reads see them at once all the same).
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QString>

#include <memory>

class QSettings;

namespace ov {

class CString;

class CMacPreferences {
public:
    // The names are UTF-8; a null name counts as empty. The third argument is
    // reserved (0 in every use).
    CMacPreferences(LPCSTR organization, LPCSTR application, int reserved = 0);
    ~CMacPreferences();

    CMacPreferences(const CMacPreferences&) = delete;
    CMacPreferences& operator=(const CMacPreferences&) = delete;

    // Whether a section of this profile can be opened: an application name
    // and a section.
    bool CanOpen(LPCSTR section) const;
    // Opens a new store positioned in the section's group; FALSE (nothing
    // opened) where it cannot be.
    BOOL OpenSection(LPCSTR section);

    // The stored value, converted to an int (a text that is no number gives
    // 0); the default when the entry or the section is missing.
    int GetInt(LPCSTR section, LPCSTR entry, int defaultValue);
    // The stored text; the default when the entry is missing or holds bytes.
    void GetString(CString& value, LPCSTR section, LPCSTR entry, LPCSTR defaultValue);
    // The stored bytes: *size their count and *data a new[] copy the caller
    // delete[]s (null for none). FALSE when the entry is missing or is no
    // byte entry, or an out pointer is missing; the outs are then untouched.
    BOOL GetBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* size);

    BOOL WriteInt(LPCSTR section, LPCSTR entry, int value);
    // FALSE for a null text.
    BOOL WriteString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // FALSE for null bytes, a size of 0 or one above INT_MAX.
    BOOL WriteBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT size);

    BOOL DeleteEntry(LPCSTR section, LPCSTR entry);
    // Removes the section with all its entries; a null section removes
    // nothing. FALSE only without an application name.
    BOOL DeleteSection(LPCSTR section);
    // Removes every entry of every section.
    void Clear();

private:
    std::unique_ptr<QSettings> OpenStore() const;
    void Close();
    // The store the batch of this profile holds open; null outside one.
    QSettings* BatchStore() const;

    QString m_organization;
    QString m_application;
    std::unique_ptr<QSettings> m_store;
};

// Holds one store of the profile open while it lives: the profile's writes
// go to it and reach the file once, when the outermost batch of the profile
// ends, instead of the whole file being written again at every entry (the
// Properties dialog's OK stores some hundred settings). A batch of another
// profile while one lives batches nothing.
class CProfileWriteBatch {
public:
    CProfileWriteBatch(LPCSTR organization, LPCSTR application);
    ~CProfileWriteBatch();

    CProfileWriteBatch(const CProfileWriteBatch&) = delete;
    CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;

private:
    bool m_counted = false;
};

} // namespace ov
