#include "app/mainform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TK-4816"));
    QApplication::setApplicationName(QStringLiteral("tk4816-configurator"));
    tk::TMainForm mainForm;
    mainForm.show();
    mainForm.openConnectionWindow();
    return app.exec();
}
