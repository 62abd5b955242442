// The name entry window: a result that reached the best ten gets its name and its place in the file.
#pragma once

#include "records/hiscorefile.h"
#include "ui/dialog.h"

#include <QString>

namespace core {
class GameState;
}
namespace ui {
class Label;
class LineEdit;
class Panel;
class PushButton;
} // namespace ui
class TParhaatForm;
class TStatsForm;

class TKymppiFormi : public ui::Dialog {
    Q_OBJECT
public:
    // Wide enough for a window manager's title bar to hold the whole caption.
    static constexpr int kWidth = 279;

    // The score and the title come from `stats`; `parhaat` is the list shown when this window closes.
    TKymppiFormi(const core::GameState &state, const TStatsForm &stats, TParhaatForm *parhaat,
                 QWidget *parent = nullptr);

    // Empties the name box.
    void FormShow();
    // Stores the result at its place and closes the window; on a file error the window stays open.
    void Button1Click();
    // Runs however the window closes: shows the best-ten list.
    void FormClose();

    // The result being stored and the entry number (1..10) it takes.
    records::HiscoreEntry NewEntry;
    int InsertPosition = 10;

    ui::Panel *Panel1 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Label *Label61 = nullptr;
    ui::Label *Label62 = nullptr;
    ui::LineEdit *Edit1 = nullptr;
    ui::PushButton *Button1 = nullptr;

private:
    const core::GameState &m_state;
    const TStatsForm &m_stats;
    TParhaatForm *m_parhaat;
};
