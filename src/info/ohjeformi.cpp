// The help window.
#include "info/ohjeformi.h"

#include "app/dialogs.h"

TOhjeformi::TOhjeformi(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("Ohjeformi")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Ohje"), 441, 426, ui::clBtnFace);
    setOnClose([this] { FormClose(); });
}

void TOhjeformi::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
