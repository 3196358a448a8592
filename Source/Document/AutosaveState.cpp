// CAutosaveState: the file number, the ticks, writing the autosave file and
// the life of the files a document owns.

#include "Document/AutosaveState.h"

#include "ApplicationProperties.h"
#include "Document/Orvella4Doc.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Score.h"

#include <QtCore/QFile>
#include <QtCore/QSet>

namespace ov {

namespace {

constexpr int kFileNumbers = 10000;

// The autosave file names of the documents alive in this process: never
// offered for recovery.
QSet<QString>& OwnFileNames()
{
    static QSet<QString> names;
    return names;
}

int GetOption(UINT id, int fallback)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetOptionInt(id) : fallback;
}

// Advances the counter modulo the period; true when it came round to 0. A
// period of 0 or less (a hand-edited profile) never comes round.
bool Tick(int& counter, int period)
{
    if (period <= 0)
        return false;
    counter = (counter + 1) % period;
    return counter == 0;
}

} // namespace

CAutosaveState::CAutosaveState(COrvella4Doc& document)
    : m_document(document)
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    const int last = settings != nullptr ? settings->GetInt(kSettingAutosaveNumber) : -1;
    m_nFileNumber = ((last + 1) % kFileNumbers + kFileNumbers) % kFileNumbers;
    if (settings != nullptr)
        settings->SetInt(kSettingAutosaveNumber, m_nFileNumber);
    m_strFileName.Format("recover%04d.enf", m_nFileNumber);
    OwnFileNames().insert(m_strFileName.ToQString());
}

CAutosaveState::~CAutosaveState()
{
    ReleaseRetrievedFile();
    const CString folder = GetAutosaveFolder();
    if (!folder.IsEmpty())
        QFile::remove((folder + m_strFileName).ToQString());
    OwnFileNames().remove(m_strFileName.ToQString());
}

bool CAutosaveState::IsOwnFileName(const QString& name)
{
    return OwnFileNames().contains(name);
}

void CAutosaveState::OnEdit()
{
    if (!Tick(m_nEditCounter, GetOption(kOptionAutosaveActions, 0)))
        return;
    const int rule = GetOption(kOptionAutosaveRule, kAutosaveNever);
    if (rule == kAutosaveEveryActions || rule == kAutosaveWhicheverFirst)
        Write();
}

void CAutosaveState::OnMinute()
{
    if (!Tick(m_nMinuteCounter, GetOption(kOptionAutosaveMinutes, 0)))
        return;
    const int rule = GetOption(kOptionAutosaveRule, kAutosaveNever);
    if (rule == kAutosaveEveryMinutes || rule == kAutosaveWhicheverFirst)
        Write();
}

bool CAutosaveState::Write()
{
    const CString folder = GetAutosaveFolder();
    CScore* score = m_document.GetScore();
    if (folder.IsEmpty() || score == nullptr)
        return false;
    // Through a temporary file and one rename: a crash while writing leaves
    // the previous autosave whole.
    CENFWriter writer(folder + m_strFileName);
    if (!score->Save(writer, false) || !writer.SaveToFile())
        return false;
    ReleaseRetrievedFile();
    return true;
}

void CAutosaveState::KeepRetrievedFile(const CString& path)
{
    m_strRetrievedFile = path;
}

void CAutosaveState::ReleaseRetrievedFile()
{
    if (m_strRetrievedFile.IsEmpty())
        return;
    QFile::remove(m_strRetrievedFile.ToQString());
    m_strRetrievedFile.Empty();
}

} // namespace ov
