// The name entry window.
#include "records/kymppiformi.h"

#include "app/dialogs.h"

TKymppiFormi::TKymppiFormi(QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("KymppiFormi"))
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Onneksi olkoon!"), 265, 144, ui::clBtnFace);
    setOnClose([this] { FormClose(); });
}

void TKymppiFormi::FormClose()
{
    // Opened at the end of a game with the clocks stopped; they stay so.
}
