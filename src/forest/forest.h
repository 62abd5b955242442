// The forest: planting, nightly growth, felling, the log pile and the information box, on the main window's items.
#pragma once

#include "core/gamestate.h"
#include "forest/places.h"
#include "ui/keycursor.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class TTranImage;
namespace ui {
class Gauge;
class Image;
class Label;
class Panel;
} // namespace ui
namespace core {
class Sound;
namespace kept {
class In;
class Out;
} // namespace kept
} // namespace core

namespace forest {

// The most logs the pile holds: a birch felled on a full pile gives none.
inline constexpr int kMaxLogs = 10;

// The main window's items the forest works on. The places themselves are found in the item list.
struct Items {
    const QList<QObject *> *itemList = nullptr; // MainItemList, in creation order
    ui::Image *image1 = nullptr;                // the background: open ground
    TTranImage *taloImage = nullptr;
    TTranImage *tukkiImage = nullptr;
    ui::Panel *infoPanel = nullptr;
    ui::Label *infoLabel = nullptr;
    TTranImage *infoImage = nullptr;
    ui::Gauge *hippoGauge = nullptr;
};

// The pictures the hidden stores of the main window lend to the forest.
struct Pictures {
    std::array<QImage, 6> kuusi, koivu, kataja, manty; // Source1 … Source6: heights 50 … 25
    QImage tyhja;                                      // holds no picture
    QImage kanto;                                      // 10 x 11
    std::array<QImage, 10> tukki;                      // piles of 1 … 10 logs
    QImage barKuusi, barKoivu, barKataja, barManty, barKanto, barMokki, barTukit;
};

class Forest {
public:
    Forest(const Items &items, const Pictures &pictures, core::GameState &state, core::Sound &sound);

    // One pointer-move and one mouse-down handler bound to each place, and the pointer-move handlers of
    // the background, the cabin and the log pile.
    void bindHandlers();

    // All places back at their base positions; sizes and pictures stay.
    void PaivitaPuukuvienPaikat();
    // After the nightly reset: trees of height 30 to 50 are raised by (height − 25), as the start-of-game
    // fill does, so the lower edges of all trees stay on one line every day.
    void TasaaPuidenAlareunat();
    // A new random forest over every place.
    void RandomTaytaPuuKuvat();
    // Seedlings or nothing in every place that holds no tree.
    void TaytaTyhjatPuukuvat();

    void KasvataPuita();
    void KasvataPuuta(TTranImage *place);
    bool VoikoKasvaa(const TTranImage *place) const;

    void HakkaaPuuta(TTranImage *place);
    // The hit gauge whole again: leaving the trees does it, and so does the start of every day.
    void resetHitGauge();
    void UpdateKaadetutKuva();

    void HiiriPuunPaalla(TTranImage *place);
    void UpdateItemInfoBox(const QImage &picture, const QString &name);
    void Image1MouseMove();
    void TaloImageMouseMove();
    void TukkiImageMouseMove();

    // A kept game's forest (forestsave.cpp): the log pile, and each place's number and geometry, by
    // number; a place's size tells what it holds, and its picture follows from that.
    using PlaceGeometry = std::pair<int, QRect>;
    struct Kept {
        int logs = 0;
        std::vector<PlaceGeometry> places;
        bool operator==(const Kept &) const = default;
    };
    Kept kept() const;
    void restore(const Kept &k);
    static void write(core::kept::Out &out, const Kept &k);
    static std::optional<Kept> read(core::kept::In &in);
    // What the felling ties to the values: the pile and the trees felled, and every place as the rules
    // can leave it.
    static bool holds(const Kept &k, const core::GameState::Kept &values);
    static int keptVersion();
    // Whether the rules can leave the place so; firstDay: no night has passed yet.
    static bool mayStand(const PlaceGeometry &place, bool firstDay);

    // The places for the keyboard's cursor, in stacking order: it stops where a tree or a stump stands,
    // points as the pointer does and strikes as a left click does.
    std::vector<ui::KeyTarget> keyTargets();
    // The cursor on the forest: its places as targets, and the open ground between them crossed on the
    // way from one to the next, as a pointer crosses it.
    void joinKeyCursor(ui::KeyCursor &cursor);

    // The place of a number, nullptr for a number without a place.
    TTranImage *place(int number) const;
    const Pictures &pictures() const { return m_pictures; }

private:
    const QImage &treePicture(Kind kind, int source) const;
    void pointerOff(QWidget *item);
    void showOverItem(TTranImage *item, const QImage &picture, const QString &name);

    Items m_items;
    Pictures m_pictures;
    core::GameState &m_state;
    core::Sound &m_sound;
    std::map<int, TTranImage *> m_places;
};

} // namespace forest
