// Start-up: the application title, the twelve windows in order, the event loop.
#include "app/forms.h"
#include "app/peliformi.h"
#include "ui/application.h"

int main(int argc, char **argv)
{
    ui::Application application(argc, argv);
    ui::Application::setTitle(QStringLiteral("Kaatola"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/KaatolaIcon.png")));
    app::createWindows();
    PeliFormi->show();
    const int result = application.exec();
    app::destroyWindows();
    return result;
}
