// The shop window.
#include "trade/kauppaformi.h"

#include "app/dialogs.h"

TKauppaFormi::TKauppaFormi(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("KauppaFormi")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Kauppa"), 481, 267, ui::clGray);
    setOnClose([this] { FormClose(); });
}

void TKauppaFormi::FormClose()
{
    // Opened only with the clocks stopped by the opener.
    m_clocks.start();
}
