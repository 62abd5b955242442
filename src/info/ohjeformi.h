// TOhjeformi, the help window: three read-only pages about the game in a tabbed notebook.
#pragma once

#include "core/clocks.h"
#include "ui/dialog.h"

#include <QString>

namespace ui {
class Memo;
class Panel;
class PushButton;
class TabbedNotebook;
} // namespace ui

class TOhjeformi : public ui::Dialog {
    Q_OBJECT
public:
    TOhjeformi(const core::Clocks &clocks, QWidget *parent = nullptr);

    void Button1Click(); // "OK"
    // Runs however the window closes.
    void FormClose();

    // The text of a help page as it lies among the program's resources ("esipuhe", "kuinka_pelaat",
    // "strategia"); empty when it is not there.
    static QString pageText(const QString &name);

    ui::Panel *Panel1 = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::TabbedNotebook *TabbedNotebook1 = nullptr;
    ui::Memo *Memo1 = nullptr; // "Esipuhe"
    ui::Memo *Memo2 = nullptr; // "Kuinka pelaat"
    ui::Memo *Memo3 = nullptr; // "Strategia"
    ui::PushButton *Button1 = nullptr;

private:
    core::Clocks m_clocks;
};
