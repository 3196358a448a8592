#include "InitLogging.h"
#include "Orvella4.h"
#include "QtKit/FolderPaths.h"

#include <QtWidgets/QApplication>

namespace {

constexpr char kOrganizationName[] = "Kandrel";
constexpr char kOrganizationDomain[] = "kandrel.com";
// The application name names the profile store and the user-data folder.
constexpr char kApplicationName[] = "Orvella";

} // namespace

// The exit code is 0 on every path: after a normal end, a failed start-up
// and an event loop that ended with another code.
int main(int argc, char** argv)
{
    // Qt's Japanese text codecs read it.
    qputenv("UNICODEMAP_JP", "open-19970715-ms");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setOrganizationName(QString::fromUtf8(kOrganizationName));
    QApplication::setOrganizationDomain(QString::fromUtf8(kOrganizationDomain));
    QApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    // The log file may live in the user-data folder; the whole path is made
    // on a first run.
    ov::CreateFolderPath(ov::GetUserDataFolder());
    ov::InitLogging(argc, argv);
    {
        ov::COrvella4App application(kApplicationName, argc, argv);
        if (application.InitApplication()) {
            application.InitInstance();
            application.Run();
        }
    }
    return 0;
}
