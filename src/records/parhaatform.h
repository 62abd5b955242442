// The best-ten window: the ten entries of the best-ten file as a table of rank, name, score, title and date.
#pragma once

#include "core/clocks.h"
#include "ui/dialog.h"

#include <QList>

namespace core {
class GameState;
}
namespace ui {
class Label;
class PushButton;
} // namespace ui

class TParhaatForm : public ui::Dialog {
    Q_OBJECT
public:
    // `state` gives the best-ten file's name.
    TParhaatForm(const core::GameState &state, const core::Clocks &clocks, QWidget *parent = nullptr);

    // Fills the table from the file, creating it with the default entries when it is missing; a file
    // that cannot be read is reported and the table keeps what it showed.
    void FormShow();
    void Button1Click();
    // Runs however the window closes.
    void FormClose();

    // Headings "Metsuri", "Pisteet", "Arvonimi", "Päivämäärä".
    ui::Label *Label27 = nullptr;
    ui::Label *Label28 = nullptr;
    ui::Label *Label29 = nullptr;
    ui::Label *Label30 = nullptr;
    // Rows 1..10 at index 0..9: the rank (Label31..Label40) and the entry's four texts.
    QList<ui::Label *> RankLabel;
    QList<ui::Label *> NimiLabel;
    QList<ui::Label *> PisteetLabel;
    QList<ui::Label *> ArvonimiLabel;
    QList<ui::Label *> PvmLabel;
    ui::PushButton *Button1 = nullptr;

private:
    const core::GameState &m_state;
    core::Clocks m_clocks;
};
