#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/GlobalEventFilter.h"

namespace {

constexpr char kOrganizationName[] = "Kandrel";
// The application name names the profile store as well.
constexpr char kApplicationName[] = "Orvella";

// The application object until the program's own application class takes
// its place: the framework's application with the runner of task events
// installed, so work posted to the GUI thread runs.
class CBareApp : public ov::CWinApp {
public:
    CBareApp(int& argc, char** argv)
        : CWinApp(kApplicationName, argc, argv)
    {
        installEventFilter(new ov::GlobalEventFilter(this));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication::setOrganizationName(QString::fromUtf8(kOrganizationName));
    QApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    CBareApp application(argc, argv);
    if (application.InitApplication()) {
        application.InitInstance();
        application.Run();
    }
    return 0;
}
