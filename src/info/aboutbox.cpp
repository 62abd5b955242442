// The about window.
#include "info/aboutbox.h"

#include "app/dialogs.h"

TAboutBox::TAboutBox(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("AboutBox")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Tietoja"), 385, 353, ui::clGray);
    setOnClose([this] { FormClose(); });
}

void TAboutBox::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
