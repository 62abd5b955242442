// The truck window.
#include "trade/rekkaformi.h"

#include "app/dialogs.h"

TRekkaFormi::TRekkaFormi(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("RekkaFormi")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Rekkamies"), 360, 182, ui::clGray);
    setOnClose([this] { FormClose(); });
}

void TRekkaFormi::FormClose()
{
    // Opened only with the clocks stopped by the opener.
    m_clocks.start();
}
