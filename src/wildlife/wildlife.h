// The wildlife: the animal counts, the five animal places, the night raids and hunting, on the main window's items.
#pragma once

#include "core/clocks.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "forest/forest.h"
#include "wildlife/animaltable.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TAnimImage;
class TTranImage;
namespace ui {
class Dialog;
class Label;
} // namespace ui
namespace core {
class Sound;
namespace kept {
class In;
class Out;
} // namespace kept
} // namespace core
namespace ui {
struct KeyTarget;
} // namespace ui

namespace wildlife {

inline constexpr int kAnimalPlaces = 5;
// The truck's price of a log, drawn each day: the highest less random(kLogPriceDraw).
inline constexpr int kHighestLogPrice = 160;
inline constexpr int kLogPriceDraw = 20;
inline constexpr const char *kSpritePrefix = "AnimalAnim";

AnimalKind kindOf(const QWidget &sprite);

// The main window's items the wildlife works on.
struct Items {
    const QList<QObject *> *itemList = nullptr;           // MainItemList, in creation order
    std::array<TAnimImage *, kAnimalPlaces> animalAnim{}; // AnimalAnim1 … AnimalAnim5
    std::array<ui::Label *, kAnimalKinds> labels{};       // each kind's count: JanisLabel …
};

// The pictures the hidden stores of the main window lend to the wildlife.
struct Pictures {
    std::array<QImage, kAnimalKinds> strips;       // each kind's four frames, at its height: JanisSource …
    QImage tyhjaAnim;                              // holds no picture: blanks a sprite
    QImage kanto;                                  // 10 x 11, what a raid leaves of a tree
    std::array<QImage, kAnimalKinds> infoPictures; // for the information box: BarJanis …
};

class Wildlife {
public:
    // protector is the nature protector's window, which a shot may open; it may be given later
    // (setProtector), since the main window is built before it.
    Wildlife(const Items &items, const Pictures &pictures, core::GameState &state, core::Sound &sound,
             core::Clocks clocks, core::Talk talk, forest::Forest &forest, ui::Dialog *protector = nullptr);

    void setProtector(ui::Dialog *protector) { m_protector = protector; }

    // One pointer-move and one mouse-down handler bound to each of the five sprites.
    void bindHandlers();

    // A new game: every place emptied, each kind at its starting count.
    void newGame();
    // The count labels from the counts; a count below zero leaves its label as it was.
    void PaivitaElainLabelit();
    // The day's random values: LogPrice, then the night's growth of each count in the table's order.
    void RandomUudetArvot();
    // Every place emptied, then each filled at random from the counts (the tick of ElainTimer).
    void RandomTaytaElainPaikat();
    // The night raid: the last step of a new day.
    void RiehuAnimaaleillaMetsassa();

    void HiiriElaimenPaalla(TAnimImage *sprite);
    void AmmuElainta(TAnimImage *sprite);

    // The five places for the keyboard's cursor: it stops on an animal that is shown, points as the
    // pointer does, shoots as a left click does, and leaves a place whose animal has gone.
    std::vector<ui::KeyTarget> keyTargets();

    const Pictures &pictures() const { return m_pictures; }

    // A kind's count: how many live, as the nights grow them and the shots take them. At program start
    // all are zero.
    qint16 &count(AnimalKind kind) { return count(rowOf(kind)); }

    // A kept game's five places (wildlifesave.cpp): the kind each shows and its frame; None is hidden.
    struct Shown {
        AnimalKind kind = AnimalKind::None;
        int frame = 0;
        bool operator==(const Shown &) const = default;
    };
    // A kept game's wildlife: the day's log price, the counts by kind and the five places.
    struct Kept {
        int logPrice = 0;
        std::array<int, kAnimalKinds> counts{};
        std::array<Shown, kAnimalPlaces> shown{};
        bool operator==(const Kept &) const = default;
    };
    Kept kept();
    // The counts, their labels and the places as kept.
    void restore(const Kept &k);
    static void write(core::kept::Out &out, const Kept &k);
    static std::optional<Kept> read(core::kept::In &in);
    // What the draws tie to the values: the truck's earnings at the day's prices, and each count grown
    // by its draws and fallen only by shots.
    static bool holds(const Kept &k, const core::GameState::Kept &values, const forest::Forest::Kept &forest);
    static int keptVersion();

private:
    std::array<Shown, kAnimalPlaces> shown() const;
    void restoreShown(const std::array<Shown, kAnimalPlaces> &places);
    // The count of the table's row `kind` in the game state.
    qint16 &count(std::size_t kind);
    void emptyPlaces();
    void ruinTrees(int damage);

    Items m_items;
    Pictures m_pictures;
    core::GameState &m_state;
    core::Sound &m_sound;
    core::Clocks m_clocks;
    core::Talk m_talk;
    forest::Forest &m_forest;
    QPointer<ui::Dialog> m_protector;
    std::array<qint16, kAnimalKinds> m_counts{};
};

} // namespace wildlife
