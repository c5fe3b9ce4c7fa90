#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication::setOrganizationName(QStringLiteral("Corvane Works"));
    // Nothing opens a window yet: start the loop once and leave cleanly.
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
