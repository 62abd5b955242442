// The name entry window: its frame and its close.
#pragma once

#include "ui/dialog.h"

class TKymppiFormi : public ui::Dialog {
    Q_OBJECT
public:
    explicit TKymppiFormi(QWidget *parent = nullptr);

    // Runs however the window closes.
    void FormClose();
};
