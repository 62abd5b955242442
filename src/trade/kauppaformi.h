// The shop window: its frame and the clocks it restarts when it closes.
#pragma once

#include "app/clocks.h"
#include "ui/dialog.h"

class TKauppaFormi : public ui::Dialog {
    Q_OBJECT
public:
    TKauppaFormi(const app::Clocks &clocks, QWidget *parent = nullptr);

    // Runs however the window closes.
    void FormClose();

private:
    app::Clocks m_clocks;
};
