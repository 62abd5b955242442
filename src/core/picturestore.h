// A hidden picture store of the main window: an item of the list that only lends its picture.
#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>

namespace core {

class PictureStore : public QObject {
    Q_OBJECT
public:
    PictureStore(QObject *parent, const QString &name, const QImage &picture = QImage())
        : QObject(parent)
        , m_picture(picture)
    {
        setObjectName(name);
    }

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }

private:
    QImage m_picture;
};

// Makes the built-in pictures readable (once; the readers below do it themselves).
void registerBuiltInPictures();
// A built-in picture by its name; a picture that is not built in gives an empty picture.
QImage builtInPicture(const QString &name);
// The program's icon.
QIcon builtInIcon();

} // namespace core
