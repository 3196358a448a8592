/*
 * Stores and reads profile entries through QSettings, one group per section. A read opens a store
 * on the section, takes the value and closes the store before looking at its type. A write first
 * asks for a live batch of the same profile: if there is one, the value goes into the batch's
 * shared store under a full "section/entry" key, otherwise into a fresh store that is synced and
 * closed. Deletes always use a store of their own. The batch record is shared by the whole process
 * without a lock.
 */
#include "Mac/MacMFC/App/MacPreferences.h"

#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QSettings>

#include <cstring>
#include <limits>

namespace ov {

namespace {

QString FromUtf8(LPCSTR text)
{
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

bool IsText(const QVariant& value)
{
    return value.userType() == QMetaType::QString;
}

bool IsBytes(const QVariant& value)
{
    return value.userType() == QMetaType::QByteArray;
}

// The batch store serves many sections and has no group open, so the section must be part of the
// key: "Window" and "Left" become "Window/Left".
QString Key(LPCSTR section, LPCSTR entry)
{
    return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(entry);
}

// The store the live batches hold open, and for which profile.
struct SBatch {
    QString organization;
    QString application;
    std::unique_ptr<QSettings> store;
    // Number of live batches that count for this profile; the store exists exactly while it is
    // above 0.
    int depth = 0;
};

SBatch& Batch()
{
    static SBatch batch;
    return batch;
}

} // namespace

CProfileWriteBatch::CProfileWriteBatch(LPCSTR organization, LPCSTR application)
{
    SBatch& batch = Batch();
    const QString org = FromUtf8(organization);
    const QString app = FromUtf8(application);
    // An unnamed application has no profile to write to, so the batch stays uncounted and its
    // destructor does nothing.
    if (app.isEmpty())
        return;
    // The first batch fixes the profile. A nested one for the same names only raises the depth,
    // and one for other names leaves without counting.
    if (batch.depth == 0) {
        batch.organization = org;
        batch.application = app;
        batch.store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, org, app);
        batch.store->setFallbacksEnabled(false);
    } else if (batch.organization != org || batch.application != app) {
        return;
    }
    ++batch.depth;
    m_counted = true;
}

CProfileWriteBatch::~CProfileWriteBatch()
{
    SBatch& batch = Batch();
    // The test of m_counted must come first, so that an uncounted batch never lowers the depth.
    // With two nested batches the inner end takes 2 to 1 and returns; the outer takes 1 to 0 and
    // goes on to sync.
    if (!m_counted || --batch.depth > 0)
        return;
    batch.store->sync();
    batch.store.reset();
}

QSettings* CMacPreferences::BatchStore() const
{
    const SBatch& batch = Batch();
    // The names stay in the record after a batch ends, so the depth has to be checked as well as
    // the names.
    if (batch.depth == 0 || batch.organization != m_organization || batch.application != m_application)
        return nullptr;
    return batch.store.get();
}

CMacPreferences::CMacPreferences(LPCSTR organization, LPCSTR application, int /*reserved*/)
    : m_organization(FromUtf8(organization)), m_application(FromUtf8(application))
{
}

CMacPreferences::~CMacPreferences() = default;

std::unique_ptr<QSettings> CMacPreferences::OpenStore() const
{
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, m_organization,
                                             m_application);
    // Without this, a missing entry would be looked up in wider stores, such as the
    // organization's, and a foreign value could hide the caller's default.
    store->setFallbacksEnabled(false);
    return store;
}

void CMacPreferences::Close()
{
    m_store.reset();
}

bool CMacPreferences::CanOpen(LPCSTR section) const
{
    return !m_application.isEmpty() && section != nullptr;
}

BOOL CMacPreferences::OpenSection(LPCSTR section)
{
    if (!CanOpen(section))
        return FALSE;
    // Replacing m_store destroys any store still open from an earlier OpenSection.
    m_store = OpenStore();
    m_store->beginGroup(QString::fromUtf8(section));
    return TRUE;
}

int CMacPreferences::GetInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    if (entry == nullptr || !OpenSection(section))
        return defaultValue;
    const QVariant value = m_store->value(QString::fromUtf8(entry));
    Close();
    // canConvert judges the type and not the content: a stored text "12" gives 12, while "abc"
    // passes the test and gives 0.
    if (!value.isValid() || !value.canConvert<int>())
        return defaultValue;
    return value.toInt();
}

void CMacPreferences::GetString(CString& value, LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    // The default goes in first, so every early return below already leaves the right answer.
    value = defaultValue;
    if (entry == nullptr || !OpenSection(section))
        return;
    const QVariant stored = m_store->value(QString::fromUtf8(entry));
    Close();
    if (IsText(stored))
        value = CString(stored.toString());
}

BOOL CMacPreferences::GetBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* size)
{
    if (data == nullptr || size == nullptr || entry == nullptr || !OpenSection(section))
        return FALSE;
    const QVariant stored = m_store->value(QString::fromUtf8(entry));
    Close();
    if (!IsBytes(stored))
        return FALSE;
    const QByteArray bytes = stored.toByteArray();
    *size = static_cast<UINT>(bytes.size());
    *data = nullptr;
    if (!bytes.isEmpty()) {
        *data = new BYTE[bytes.size()];
        std::memcpy(*data, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return TRUE;
}

BOOL CMacPreferences::WriteInt(LPCSTR section, LPCSTR entry, int value)
{
    if (entry == nullptr || !CanOpen(section))
        return FALSE;
    if (QSettings* batch = BatchStore()) {
        batch->setValue(Key(section, entry), value);
        return TRUE;
    }
    // CanOpen has passed above, so this cannot fail and m_store is set.
    OpenSection(section);
    m_store->setValue(QString::fromUtf8(entry), value);
    m_store->sync();
    Close();
    return TRUE;
}

BOOL CMacPreferences::WriteString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    if (value == nullptr || entry == nullptr || !CanOpen(section))
        return FALSE;
    if (QSettings* batch = BatchStore()) {
        batch->setValue(Key(section, entry), QString::fromUtf8(value));
        return TRUE;
    }
    OpenSection(section);
    m_store->setValue(QString::fromUtf8(entry), QString::fromUtf8(value));
    m_store->sync();
    Close();
    return TRUE;
}

BOOL CMacPreferences::WriteBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT size)
{
    // QByteArray is given an int length here, so a larger size would turn negative in the cast.
    if (data == nullptr || size == 0 || size > static_cast<UINT>(std::numeric_limits<int>::max()) ||
        entry == nullptr || !CanOpen(section))
        return FALSE;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (QSettings* batch = BatchStore()) {
        batch->setValue(Key(section, entry), bytes);
        return TRUE;
    }
    OpenSection(section);
    m_store->setValue(QString::fromUtf8(entry), bytes);
    m_store->sync();
    Close();
    return TRUE;
}

BOOL CMacPreferences::DeleteEntry(LPCSTR section, LPCSTR entry)
{
    if (section == nullptr || entry == nullptr || !OpenSection(section))
        return FALSE;
    m_store->remove(QString::fromUtf8(entry));
    m_store->sync();
    Close();
    return TRUE;
}

BOOL CMacPreferences::DeleteSection(LPCSTR section)
{
    if (m_application.isEmpty())
        return FALSE;
    if (section == nullptr)
        return TRUE;
    OpenSection(section);
    // An empty key removes everything in the current group, which is the section just opened.
    m_store->remove(QString());
    m_store->sync();
    Close();
    return TRUE;
}

void CMacPreferences::Clear()
{
    if (m_application.isEmpty())
        return;
    // No group is opened on this store, so the clear reaches all sections.
    std::unique_ptr<QSettings> store = OpenStore();
    store->clear();
    store->sync();
}

} // namespace ov
