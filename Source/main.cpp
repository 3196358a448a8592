#include "Orvella4.h"

#include <QtWidgets/QApplication>

namespace {

constexpr char kOrganizationName[] = "Kandrel";
// The application name names the profile store as well.
constexpr char kApplicationName[] = "Orvella";

} // namespace

int main(int argc, char** argv)
{
    QApplication::setOrganizationName(QString::fromUtf8(kOrganizationName));
    QApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    ov::COrvella4App application(kApplicationName, argc, argv);
    if (application.InitApplication() && application.InitInstance())
        application.Run();
    return 0;
}
