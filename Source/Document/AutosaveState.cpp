// CAutosaveState: the file number, the ticks, writing the autosave file and
// the life of the files a document owns.

#include "Document/AutosaveState.h"

#include "ApplicationProperties.h"
#include "Document/Orvella4Doc.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Score.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace ov {

namespace {

constexpr int kFileNumbers = 10000;

// The autosave file names of the documents alive in this process: never
// offered for recovery, and never handed out twice.
QSet<QString>& OwnFileNames()
{
    static QSet<QString> names;
    return names;
}

QString FileName(int number)
{
    return QStringLiteral("recover%1.enf").arg(number, 4, 10, QLatin1Char('0'));
}

// Whether the autosave folder (ending in "/"; empty when unusable) holds an
// entry of the name: a run that ended abnormally, or another running copy
// of the program, wrote it.
bool IsInFolder(const CString& folder, const QString& name)
{
    if (folder.IsEmpty())
        return false;
    const QFileInfo info(folder.ToQString() + name);
    return info.exists() || info.isSymLink();
}

// Takes the first file number after the stored one, going round after 9999,
// whose name no document of this process has and no file in the folder
// has, and stores it; -1, with nothing stored, when all 10000 are taken.
// Numbers are never handed out twice, so a new document can neither
// overwrite nor, when it goes, delete a recovery file it did not write.
int TakeFileNumber(const CString& folder)
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    const int stored = settings != nullptr ? settings->GetInt(kSettingAutosaveNumber) : -1;
    const int last = (stored % kFileNumbers + kFileNumbers) % kFileNumbers;
    for (int step = 1; step <= kFileNumbers; ++step) {
        const int number = (last + step) % kFileNumbers;
        const QString name = FileName(number);
        if (OwnFileNames().contains(name) || IsInFolder(folder, name))
            continue;
        if (settings != nullptr)
            settings->SetInt(kSettingAutosaveNumber, number);
        OwnFileNames().insert(name);
        return number;
    }
    return -1;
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
    m_nFileNumber = TakeFileNumber(GetAutosaveFolder());
    if (m_nFileNumber >= 0)
        m_strFileName = CString(FileName(m_nFileNumber));
}

CAutosaveState::~CAutosaveState()
{
    ReleaseRetrievedFile();
    const QString name = m_strFileName.ToQString();
    if (m_bWritten) {
        const CString folder = GetAutosaveFolder();
        if (!folder.IsEmpty())
            QFile::remove((folder + m_strFileName).ToQString());
    }
    OwnFileNames().remove(name);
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
    if (folder.IsEmpty() || score == nullptr || m_strFileName.IsEmpty())
        return false;
    // A file of the name that this document never wrote appeared after the
    // number was taken (another running copy of the program took it too):
    // it stays, and the document moves on to a free number.
    if (!m_bWritten && IsInFolder(folder, m_strFileName.ToQString())) {
        OwnFileNames().remove(m_strFileName.ToQString());
        m_nFileNumber = TakeFileNumber(folder);
        m_strFileName = m_nFileNumber >= 0 ? CString(FileName(m_nFileNumber)) : CString();
        if (m_strFileName.IsEmpty())
            return false;
    }
    // Through a temporary file and one rename: a crash while writing leaves
    // the previous autosave whole.
    CENFWriter writer(folder + m_strFileName);
    if (!score->Save(writer, false) || !writer.SaveToFile())
        return false;
    m_bWritten = true;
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
