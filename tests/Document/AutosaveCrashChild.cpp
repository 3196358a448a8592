// A small copy of the program that AutosaveStateTest starts and kills: it
// runs the program's start-up on the folders its parent gives it in the
// environment (TEMP, XDG_*), does one thing, prints "ready" and waits for
// its end. Modes (the first argument):
//   edit     makes a new score and 30 edits under the rule "every 30
//            actions", so that the autosave file is written;
//   recover  answers the start-up's recovery question with Yes (and the
//            retrieved file's save question with No);
//   decline  answers the recovery question with No, prints the files left
//            in the autosave folder and ends.

#include "NewScoreDialogAnswer.h"
#include "Document/AutosaveState.h"
#include "ApplicationProperties.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "Score/Score.h"

#include "StartupOffers.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The retrieved file's question, by its first words.
const char kSaveQuestion[] = "This is a retrieved file.";

ov::COrvella4Doc* LastScoreDocument(ov::COrvella4App& app)
{
    ov::CDocTemplate* scores = app.GetTemplate(1);
    ov::CDocument* last = nullptr;
    for (ov::POSITION position = scores->GetFirstDocPosition(); position != nullptr;)
        last = scores->GetNextDoc(position);
    return dynamic_cast<ov::COrvella4Doc*>(last);
}

void Ready()
{
    std::puts("ready");
    std::fflush(stdout);
}

// Answers the message boxes as they come: Yes to the recovery question
// (No in decline mode), No to the retrieved file's save question.
void AnswerBoxes(bool yes)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [yes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        const bool save = box->text().startsWith(QLatin1String(kSaveQuestion));
        box->button(save || !yes ? QMessageBox::No : QMessageBox::Yes)->click();
    });
    timer->start(10);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    // The profile (where the start-up finds the chosen language) lives in
    // the configuration folder the parent gives.
    QApplication::setOrganizationName(QStringLiteral("KandrelTest"));
    ov::COrvella4App app("OrvellaTest", appArgc, appArgv);
    ov::test::NewScoreDialogAnswer newScores;
    const char* mode = argv[1];
    if (std::strcmp(mode, "decline") == 0)
        AnswerBoxes(false);
    else if (std::strcmp(mode, "recover") == 0)
        AnswerBoxes(true);
    if (!app.InitApplication())
        return 3;
    ov::test::SwitchOffStartupOffers(app);
    if (!app.InitInstance())
        return 3;
    app.SetOptionInt(ov::kOptionAutosaveRule, ov::kAutosaveEveryActions);
    app.SetOptionInt(ov::kOptionAutosaveActions, 30);

    if (std::strcmp(mode, "edit") == 0) {
        app.OnFileNew();
        ov::COrvella4Doc* document = LastScoreDocument(app);
        if (document == nullptr)
            return 4;
        for (int edit = 0; edit < 30; ++edit)
            document->GetScore()->ChangeDefaultTempo(*document->GetRecorder(), 4, 0, 60 + edit);
        Ready();
    } else if (std::strcmp(mode, "recover") == 0) {
        // Start-up posted the recovery offer: it runs in the event loop.
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&app, poll] {
            if (LastScoreDocument(app) == nullptr)
                return;
            poll->stop();
            Ready();
        });
        poll->start(10);
    } else {
        const QString folder = ov::CAutosaveState::GetAutosaveFolder().ToQString();
        const int planted = QDir(folder).entryList(QDir::Files).size();
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [folder, planted] {
            const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
            if (names.size() == planted)
                return;
            for (const QString& name : names)
                std::printf("%s\n", name.toUtf8().constData());
            Ready();
            // Only the output counts: no clean-up, as after a kill.
            std::_Exit(0);
        });
        poll->start(10);
    }
    // Waits for the parent's kill.
    return app.exec();
}
