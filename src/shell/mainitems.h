// The main window's items by name: what the layout tables build and the rules and their tests work on.
#pragma once

#include "wildlife/animaltable.h"

#include <QList>

#include <array>

class QAction;
class QWidget;
class TAnimImage;
class TTranImage;
namespace audio {
class MediaPlayer;
}
namespace core {
class PictureStore;
}
namespace ui {
class Gauge;
class Image;
class Label;
class Menu;
class MenuBar;
class MenuItem;
class Panel;
class PushButton;
class Timer;
} // namespace ui

namespace shell {

// Each pointer is set once, when the window builds its items (layout.cpp), and lives as long as the
// window. The names are the items' names.
struct MainItems {
    // Client area: every visible item lies in it, below the menu bar.
    QWidget *ClientArea = nullptr;

    // Hidden picture stores.
    QList<core::PictureStore *> TukkiKuva;                                           // TukkiKuva1 … TukkiKuva10
    QList<core::PictureStore *> KuusiSource, KoivuSource, KatajaSource, MantySource; // Source1 … Source6
    core::PictureStore *TyhjaImage = nullptr;
    // Each kind's pictures, in the animal table's order: one frame (HirviKuva …), the four walking
    // frames (JanisSource …), the information box's (BarJanis …).
    std::array<core::PictureStore *, wildlife::kAnimalKinds> AnimalStill{}, AnimalStrip{}, AnimalInfo{};
    core::PictureStore *TyhjaAnim = nullptr;
    core::PictureStore *KantoKuva = nullptr;
    core::PictureStore *BarKoivu = nullptr, *BarKuusi = nullptr, *BarKataja = nullptr, *BarKanto = nullptr,
                       *BarManty = nullptr, *BarMokki = nullptr, *BarTukit = nullptr;

    // The side panel: money, the information box, the logo, the truck and shop buttons, the animals.
    ui::Panel *Panel1 = nullptr;
    ui::Panel *RahaPanel = nullptr;
    ui::Panel *InfoPanel = nullptr;
    ui::Gauge *HippoGauge = nullptr;
    ui::Label *InfoLabel = nullptr;
    TTranImage *InfoImage = nullptr;
    ui::Panel *Panel7 = nullptr;
    TTranImage *LogoImage = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::PushButton *Button1 = nullptr;
    ui::PushButton *Button2 = nullptr;
    ui::Panel *Panel3 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Panel *Panel8 = nullptr;
    // Each kind's count, in the table's order: JanisLabel …
    std::array<ui::Label *, wildlife::kAnimalKinds> AnimalLabel{};

    // The left status strip: firewood, food, shells.
    ui::Panel *Panel4 = nullptr;
    ui::Gauge *PolttopuuGauge = nullptr;
    ui::Gauge *RuokaGauge = nullptr;
    ui::Label *Label3 = nullptr;
    ui::Label *Label4 = nullptr;
    ui::Label *Label7 = nullptr;
    ui::Label *AmmusLabel = nullptr;

    // The forest: its frame, the panel that collapses, the background, the cabin, the log pile, the
    // places and the animals.
    ui::Panel *Panel9 = nullptr;
    ui::Panel *Panel10 = nullptr;
    TAnimImage *SavuAnim = nullptr;
    ui::Image *Image1 = nullptr;
    TTranImage *TaloImage = nullptr;
    TTranImage *TukkiImage = nullptr;
    QList<TTranImage *> PuuKuvat;   // the 93 places in creation order (PuuKuva55 last)
    QList<TAnimImage *> AnimalAnim; // AnimalAnim1 … AnimalAnim5

    // The right status strip: days left, logs, the pie clock of the day.
    ui::Panel *Panel11 = nullptr;
    ui::Gauge *Gauge4 = nullptr;
    ui::Label *Label5 = nullptr;
    ui::Label *DaysLeftLabel = nullptr;
    ui::Label *Label9 = nullptr;
    ui::Label *KaadetutLabel = nullptr;

    audio::MediaPlayer *MidPlayer = nullptr;
    QList<audio::MediaPlayer *> WavePlayer; // WavePlayer1 … WavePlayer5

    ui::MenuBar *MainMenu1 = nullptr;
    ui::Menu *Tiedosto1 = nullptr;
    ui::MenuItem *Uusipeli1 = nullptr;
    ui::MenuItem *Parhaathakkaajat1 = nullptr;
    QAction *N1 = nullptr;
    ui::MenuItem *Lopeta1 = nullptr;
    ui::Menu *Peli1 = nullptr;
    ui::MenuItem *Tilaarekka1 = nullptr;
    ui::MenuItem *Kauppa1 = nullptr;
    QAction *N4 = nullptr;
    ui::MenuItem *Tilanne1 = nullptr;
    // The player's switches: not of the window's item list.
    QAction *N5 = nullptr;
    ui::MenuItem *Musiikki1 = nullptr;
    ui::MenuItem *Aanet1 = nullptr;
    ui::Menu *Ohje1 = nullptr;
    ui::MenuItem *Hakemisto1 = nullptr;
    QAction *N2 = nullptr;
    ui::MenuItem *Tietoja1 = nullptr;

    ui::Timer *PaivaTimer = nullptr;
    ui::Timer *KulutusTimer = nullptr;
    ui::Timer *ElainTimer = nullptr;
    ui::Timer *LintuTimer = nullptr;

    // A kind's items.
    ui::Label *countLabel(wildlife::AnimalKind k) const { return AnimalLabel[wildlife::rowOf(k)]; }
    core::PictureStore *still(wildlife::AnimalKind k) const { return AnimalStill[wildlife::rowOf(k)]; }
    core::PictureStore *strip(wildlife::AnimalKind k) const { return AnimalStrip[wildlife::rowOf(k)]; }
    core::PictureStore *infoPicture(wildlife::AnimalKind k) const { return AnimalInfo[wildlife::rowOf(k)]; }
};

} // namespace shell
