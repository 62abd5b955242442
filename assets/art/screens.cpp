// The three full-window pictures: start, death and end.
#include "artset.h"

namespace art {

QImage makeStartScreen()
{
    QImage img(600, 450, QImage::Format_RGB32);
    img.fill(QColor(46, 74, 30));
    return img;
}

QImage makeDeathScreen()
{
    QImage img(600, 450, QImage::Format_RGB32);
    img.fill(QColor(30, 40, 70));
    return img;
}

QImage makeEndScreen()
{
    QImage img(600, 450, QImage::Format_RGB32);
    img.fill(QColor(240, 150, 60));
    return img;
}

} // namespace art
