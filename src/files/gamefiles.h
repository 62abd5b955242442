// Where the files the game reads are found: the working folder first, then beside the program.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace files {

// The path to read a picture, tune or sound from. A bare name is looked for in the working folder,
// then in the program's own folder, so the game started from anywhere still has its art. A name
// found in neither, an absolute path and a resource path (":/…") come back as they were, so an
// error names the file the game asked for.
inline QString locate(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u':') || QFileInfo(name).isAbsolute() || QFileInfo::exists(name))
        return name;
    if (!QCoreApplication::instance())
        return name;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    return QFileInfo::exists(beside) ? beside : name;
}

} // namespace files
