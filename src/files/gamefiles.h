// Where the files the game reads are found: the working folder, beside the program, the installed data folder.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace files {

// The folders looked in after the working folder: the program's own folder (the build leaves
// everything there) and, when the build names one, the data folder of an installed game, given
// relative to the program's folder so that a moved install still finds its files.
inline QStringList programFolders()
{
    if (!QCoreApplication::instance())
        return {};
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders{program.path()};
#ifdef KAATOLA_DATA_FROM_PROGRAM
    folders << QDir::cleanPath(program.filePath(QStringLiteral(KAATOLA_DATA_FROM_PROGRAM)));
#endif
    return folders;
}

// The path to read a picture, tune or sound from. A bare name is looked for in the working folder,
// then in the folders above, so the game started from anywhere still has its art. A name found
// nowhere, an absolute path and a resource path (":/…") come back as they were, so an error names
// the file the game asked for.
inline QString locate(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u':') || QFileInfo(name).isAbsolute() || QFileInfo::exists(name))
        return name;
    for (const QString &folder : programFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return name;
}

} // namespace files
