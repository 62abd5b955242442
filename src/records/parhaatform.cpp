// The best-ten window.
#include "records/parhaatform.h"

#include "app/dialogs.h"

TParhaatForm::TParhaatForm(const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("ParhaatForm")), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Parhaat metsurit"), 410, 311, ui::clBtnFace);
    setOnClose([this] { FormClose(); });
}

void TParhaatForm::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
