// The status window: the statistics, their points, the score and the title; at the end of a game it
// leads on to the name entry when the score reaches the best ten.
#pragma once

#include "core/clocks.h"
#include "ui/dialog.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace core {
class GameState;
}
namespace ui {
class Label;
class PushButton;
} // namespace ui

class TStatsForm : public ui::Dialog {
    Q_OBJECT
public:
    // `state` gives the statistics, the money, the days and the best-ten file's name; `showNameEntry`
    // opens the name entry window modally.
    TStatsForm(const core::GameState &state, const core::Clocks &clocks, std::function<void()> showNameEntry,
               QWidget *parent = nullptr);

    // The title a score earns: the rows of the table are tried from the top and the last that holds wins.
    static QString Arvonimi(qint32 score);

    // Fills every label from the game's values.
    void FormShow();
    void Button1Click();
    // Runs however the window closes.
    void FormClose();
    // Whether the score beats one of the ten stored: sets MadeTopTen. Without a file every result
    // qualifies; a file that cannot be read is reported and nothing qualifies.
    void TarkistaTop10(qint32 score);

    // Set by TarkistaTop10: 1 when the name entry should open.
    quint8 MadeTopTen = 0;

    ui::Label *PisteLabel = nullptr;
    ui::Label *ArvonimiLabel = nullptr;
    ui::Label *Puut1Label = nullptr;
    ui::Label *Puut2Label = nullptr;
    ui::Label *Puut3Label = nullptr;
    ui::Label *KuluneitaLabel = nullptr;
    ui::Label *AmmuttujaLabel = nullptr;
    ui::Label *TienatutLabel = nullptr;
    ui::Label *MaksetutLabel = nullptr;
    ui::Label *RahaLabel = nullptr;
    ui::Label *SakkoLabel = nullptr;
    ui::Label *LusitutLabel = nullptr;
    ui::Label *Piste1 = nullptr;
    ui::Label *Piste2 = nullptr;
    ui::Label *Piste3 = nullptr;
    ui::Label *Piste4 = nullptr;
    ui::Label *Piste5 = nullptr;
    ui::Label *Piste6 = nullptr;
    // The row captions, top to bottom.
    QList<ui::Label *> Captions;
    ui::PushButton *Button1 = nullptr;

private:
    const core::GameState &m_state;
    core::Clocks m_clocks;
    std::function<void()> m_showNameEntry;
};
