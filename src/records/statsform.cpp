// The status window.
#include "records/statsform.h"

#include "app/dialogs.h"

TStatsForm::TStatsForm(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("StatsForm")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Tilanne"), 417, 266, ui::clSilver);
    setOnClose([this] { FormClose(); });
}

void TStatsForm::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
