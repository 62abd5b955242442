// locate_probe: prints its working folder and where the game's file lookup finds each name given.
#include "files/gamefiles.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("cwd %s\n", qPrintable(QDir::currentPath()));
    for (int i = 1; i < argc; ++i)
        std::printf("%s %s\n", argv[i], qPrintable(files::locate(QString::fromLocal8Bit(argv[i]))));
    return 0;
}
