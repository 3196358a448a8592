// CAutosaveState: the autosave folder, the recovery files a run that ended
// abnormally left there, and the offer to retrieve them.

#include "Document/AutosaveState.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/TaskEvent.h"
#include "UI/Frames/MainFrame.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace ov {

namespace {

// "%s ended abnormally.\nWould you like to retrieve your latest job?"
constexpr UINT kRecoveryQuestion = 36;

// The process-wide state of the offer.
struct SRecoveryState {
    CString path;               // the file being retrieved
    std::optional<bool> answer; // asked once per process
    QSet<QString> retrieved;    // files this process opened already
};

SRecoveryState& Recovery()
{
    static SRecoveryState state;
    return state;
}

// The base of the autosave folder: TEMP when it names a folder of this
// user, else the user-data folder.
QString AutosaveBase()
{
    const QString temp = qEnvironmentVariable("TEMP");
    if (!temp.isEmpty()) {
        const QFileInfo info(temp);
        if (info.isDir() && info.ownerId() == ::geteuid())
            return temp;
    }
    const QString data = GetUserDataFolder().ToQString();
    if (!data.isEmpty())
        QDir().mkpath(data);
    return data;
}

bool IsRecoveryFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^recover[0-9]{4}\\.enf$"));
    return pattern.match(name).hasMatch();
}

} // namespace

CString CAutosaveState::GetAutosaveFolder()
{
    const QString base = AutosaveBase();
    if (base.isEmpty())
        return CString();
    const QString folder = base + QStringLiteral("/Autosave");
    // Made closed to others; an existing folder that is open to them, or a
    // link, is not used.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!IsPrivateFolder(CString(folder)))
        return CString();
    return CString(folder + QLatin1Char('/'));
}

bool CAutosaveState::HasRecoveryFiles()
{
    const CString folder = GetAutosaveFolder();
    return !folder.IsEmpty() && !WaitingFile(folder.ToQString()).isEmpty();
}

QString CAutosaveState::WaitingFile(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QFileInfo info(folder + name);
        if (!IsRecoveryFileName(name) || info.isSymLink() || !info.isFile() || IsOwnFileName(name))
            continue;
        if (!Recovery().retrieved.contains(info.filePath()))
            return name;
    }
    return QString();
}

void CAutosaveState::OfferRecovery()
{
    const CString folder = GetAutosaveFolder();
    const QString name = folder.IsEmpty() ? QString() : WaitingFile(folder.ToQString());
    if (name.isEmpty())
        return;
    SRecoveryState& state = Recovery();
    state.path = folder + CString(name);
    CWinApp* app = AfxGetApp();
    if (!state.answer.has_value()) {
        CString question;
        question.Format(kRecoveryQuestion, app != nullptr ? app->m_pszAppName : "");
        state.answer = AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (!*state.answer || app == nullptr) {
        QFile::remove(state.path.ToQString());
        return;
    }
    // The new document's recovery step opens the file as a document of its
    // own, which keeps the file until its work is safe elsewhere.
    state.retrieved.insert(state.path.ToQString());
    app->m_dwAppFlags |= kAppFlagRecoveryDocument;
    app->OnFileNew();
    app->m_dwAppFlags &= ~kAppFlagRecoveryDocument;
}

void CAutosaveState::PostOfferRecovery()
{
    PostTask([] {
        if (auto* mainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            mainFrame->OfferRecovery();
    });
}

const CString& CAutosaveState::GetRecoveryPath()
{
    return Recovery().path;
}

void CAutosaveState::SetAsideRecoveryFile(const CString& path)
{
    const QString bad = path.ToQString() + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::rename(path.ToQString(), bad))
        QFile::remove(path.ToQString());
}

} // namespace ov
