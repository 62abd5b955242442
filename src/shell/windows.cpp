// The main window's eleven other windows: made once, each handed what it needs, and freed last first.
#include "shell/peliformi.h"

#include "core/dialogs.h"
#include "forest/forest.h"
#include "info/aboutbox.h"
#include "info/kuvaformi.h"
#include "info/ohjeformi.h"
#include "records/kymppiformi.h"
#include "records/parhaatform.h"
#include "records/statsform.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "trade/suojelijaformi.h"
#include "wildlife/wildlife.h"

void TPeliFormi::createWindows(Later later)
{
    if (KysymysFormi)
        return;
    // What start-up opens before the day: the question of a kept game, a message, the start picture.
    KysymysFormi = new TKysymysFormi(m_state.DialogAnswer, this);
    MessageFormi = new TMessageFormi(this);
    KuvaFormi = new TKuvaFormi(this);
    if (later == Later::Now)
        createLaterWindows();
    else
        whenStartUpShown([this] { createLaterWindows(); });
}

void TPeliFormi::createLaterWindows()
{
    if (AboutBox)
        return;
    const core::Clocks c = clocks();
    AboutBox = new TAboutBox(c, this);
    KauppaFormi = new TKauppaFormi(m_state, talk(), c, this);
    RekkaFormi = new TRekkaFormi(
        m_state, talk(), c, [this] { m_forest->UpdateKaadetutKuva(); }, this);
    SuojelijaFormi = new TSuojelijaFormi(m_state, c, this);
    m_wildlife->setProtector(SuojelijaFormi); // a shot may bring the protector
    // The status window opens the name entry, which is made after it.
    StatsForm = new TStatsForm(
        m_state, c,
        [this] {
            if (KymppiFormi)
                KymppiFormi->showModal();
        },
        this);
    ParhaatForm = new TParhaatForm(m_state, c, this);
    KymppiFormi = new TKymppiFormi(m_state, *StatsForm, ParhaatForm, this);
    Ohjeformi = new TOhjeformi(c, this);
}

namespace {

template <typename T>
void destroy(T *&w)
{
    delete w;
    w = nullptr;
}

} // namespace

void TPeliFormi::destroyWindows()
{
    destroy(Ohjeformi);
    destroy(KuvaFormi);
    destroy(KymppiFormi);
    destroy(ParhaatForm);
    destroy(StatsForm);
    m_wildlife->setProtector(nullptr);
    destroy(SuojelijaFormi);
    destroy(RekkaFormi);
    destroy(MessageFormi);
    destroy(KysymysFormi);
    destroy(KauppaFormi);
    destroy(AboutBox);
}
