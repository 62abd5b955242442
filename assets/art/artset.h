// The pictures the art generator makes, and the families that make them.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

namespace art {

// One built-in picture: its item name (the PNG and resource name), the picture, and its
// see-through colour (an invalid QColor for an opaque picture).
struct Picture {
    QString name;
    QImage image;
    QColor key;
};

using ArtSet = std::vector<Picture>;

// The forest floor, 631 x 480, written as BACK.BMP; the families below may paint on it or cut from it.
QImage makeBackground();

// Trees in four kinds and six sizes, the stump (KuusiSource1.., KoivuSource.., KatajaSource..,
// MantySource.., KantoKuva).
void addTrees(ArtSet &set);
// The cabin, the ten log piles, the smoke strip cut from the background (TaloImage, TukkiKuva1..10, SavuAnim).
void addBuildings(ArtSet &set, const QImage &background);
// Hare, moose and bear strips and still pictures on the floor colour of the animal places.
void addAnimals(ArtSet &set, const QImage &background);
// The ten framed pictures of the information box (Bar...).
void addInfoPictures(ArtSet &set);
// Truck driver, nature protector, shop picture, the seven shop goods and their dimmed twins,
// the two logos and the icon.
void addPortraitsAndGoods(ArtSet &set);

// The desktop icon at each size of the icon theme (16, 32, 48, 64, 128, 256 pixels square), each drawn
// for its own size, with alpha; the 32 one is the window icon.
std::vector<QImage> makeDesktopIcons();

// The three full-window pictures, 600 x 450 each: ALKU.BMP, KUOLEMA.BMP, LOPPU.BMP.
QImage makeStartScreen();
QImage makeDeathScreen();
QImage makeEndScreen();

// The review sheet: the first-day forest, every built-in picture at three times its size with its
// name, and the full-window pictures (`files`, named by their file names, BACK.BMP among them).
QImage makePreview(const ArtSet &set, const ArtSet &files);

} // namespace art
