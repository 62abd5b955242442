// The nature protector's window.
#include "trade/suojelijaformi.h"

#include "app/dialogs.h"

TSuojelijaFormi::TSuojelijaFormi(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("SuojelijaFormi")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Luonnonsuojelija"), 360, 182, ui::clBtnFace);
    setOnClose([this] { FormClose(); });
}

void TSuojelijaFormi::FormClose()
{
    // Opened only with the clocks stopped by the opener.
    m_clocks.start();
}
