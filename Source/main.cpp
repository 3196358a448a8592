#include <QApplication>

#include <cstdio>

// The program's entry. Until the application object exists this starts the
// bare Qt application, reports what it is and ends.
int main(int argc, char** argv)
{
    QApplication::setOrganizationName(QStringLiteral("Kandrel"));
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication application(argc, argv);
    std::printf("Orvella 4: the framework is being built; there is no window yet.\n");
    return 0;
}
