// Portraits, shop goods, shop picture, logos and icons of the game.
#include "artset.h"

#include <QPainter>

namespace art {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kMaroon(128, 0, 0);

QImage filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

void addPortraitsAndGoods(ArtSet &set)
{
    QImage driver = filled(120, 120, kSilver);
    QPainter(&driver).fillRect(30, 20, 60, 90, QColor(50, 70, 120));
    set.push_back({QStringLiteral("RekkaMies"), driver, kSilver});

    QImage protector = filled(120, 120, kSilver);
    QPainter(&protector).fillRect(30, 20, 60, 90, QColor(50, 90, 50));
    set.push_back({QStringLiteral("Suojelija"), protector, kSilver});

    set.push_back({QStringLiteral("KauppaImage"), filled(119, 119, QColor(150, 120, 80)), QColor()});

    // The goods buttons in shop order: saws and axes, then food, firewood and shells.
    const int buttons[] = {7, 4, 8, 5, 10, 11, 9};
    for (int n : buttons) {
        const QString name = QStringLiteral("ExplorerButton%1").arg(n);
        set.push_back({name, filled(65, 65, QColor(183, 183, 183)), QColor()});
        set.push_back({name + QStringLiteral("-dim"), filled(65, 65, QColor(150, 150, 150)), QColor()});
    }

    QImage logo = filled(105, 65, kMaroon);
    QPainter(&logo).fillRect(10, 20, 85, 25, QColor(220, 190, 130));
    set.push_back({QStringLiteral("LogoImage"), logo, kMaroon});
    set.push_back({QStringLiteral("TranImage1"), logo, kMaroon});

    QImage icon = filled(32, 32, QColor(98, 135, 52));
    set.push_back({QStringLiteral("Kaatola"), icon, QColor()});
    set.push_back({QStringLiteral("KaatolaIcon"), icon.convertToFormat(QImage::Format_ARGB32), QColor()});
    QImage about = filled(33, 33, QColor(128, 128, 128));
    QPainter(&about).drawImage(0, 0, icon);
    set.push_back({QStringLiteral("AboutImage1"), about, QColor()});
    set.push_back({QStringLiteral("AboutImage2"), about, QColor()});
}

} // namespace art
