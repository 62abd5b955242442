// The twelve windows of the program, created once at start-up and freed at its end.
#include "shell/forms.h"

#include "core/dialogs.h"
#include "forest/forest.h"
#include "info/aboutbox.h"
#include "info/kuvaformi.h"
#include "info/ohjeformi.h"
#include "records/kymppiformi.h"
#include "records/parhaatform.h"
#include "records/statsform.h"
#include "shell/peliformi.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "trade/suojelijaformi.h"
#include "wildlife/wildlife.h"

// Holds the global window pointers and controls how long the windows behind them live. The main
// window is made first, since other windows are built from its state, clocks or talk and each
// takes it as parent; destruction runs in reverse. Outside that span the pointers are null, so
// callers test them before use.
TPeliFormi *PeliFormi = nullptr;
TAboutBox *AboutBox = nullptr;
TKauppaFormi *KauppaFormi = nullptr;
TKysymysFormi *KysymysFormi = nullptr;
TMessageFormi *MessageFormi = nullptr;
TRekkaFormi *RekkaFormi = nullptr;
TSuojelijaFormi *SuojelijaFormi = nullptr;
TStatsForm *StatsForm = nullptr;
TParhaatForm *ParhaatForm = nullptr;
TKymppiFormi *KymppiFormi = nullptr;
TKuvaFormi *KuvaFormi = nullptr;
TOhjeformi *Ohjeformi = nullptr;

namespace shell {

void createWindows(Later later)
{
    PeliFormi = new TPeliFormi;
    // What start-up opens before the day: the question of a kept game, a message, the start picture.
    KysymysFormi = new TKysymysFormi(PeliFormi->state().DialogAnswer, PeliFormi);
    MessageFormi = new TMessageFormi(PeliFormi);
    KuvaFormi = new TKuvaFormi(PeliFormi);
    if (later == Later::Now)
        createLaterWindows();
    else
        PeliFormi->whenStartUpShown(createLaterWindows);
}

void createLaterWindows()
{
    if (AboutBox)
        return;
    const core::Clocks clocks = PeliFormi->clocks();
    AboutBox = new TAboutBox(clocks, PeliFormi);
    KauppaFormi = new TKauppaFormi(PeliFormi->state(), PeliFormi->talk(), clocks, PeliFormi);
    RekkaFormi = new TRekkaFormi(
        PeliFormi->state(), PeliFormi->talk(), clocks, [w = PeliFormi] { w->forest().UpdateKaadetutKuva(); },
        PeliFormi);
    SuojelijaFormi = new TSuojelijaFormi(PeliFormi->state(), clocks, PeliFormi);
    PeliFormi->wildlife().setProtector(SuojelijaFormi); // a shot may bring the protector
    // The status window opens the name entry, which is made after it.
    StatsForm = new TStatsForm(
        PeliFormi->state(), clocks,
        [] {
            if (KymppiFormi)
                KymppiFormi->showModal();
        },
        PeliFormi);
    ParhaatForm = new TParhaatForm(PeliFormi->state(), clocks, PeliFormi);
    KymppiFormi = new TKymppiFormi(PeliFormi->state(), *StatsForm, ParhaatForm, PeliFormi);
    Ohjeformi = new TOhjeformi(clocks, PeliFormi);
}

namespace {

// Takes the pointer by reference so that the global itself is cleared, not a copy.
template <typename T>
void destroy(T *&w)
{
    delete w;
    w = nullptr;
}

} // namespace

// The main window goes last: StatsForm, for one, keeps a reference to its state.
void destroyWindows()
{
    destroy(Ohjeformi);
    destroy(KuvaFormi);
    destroy(KymppiFormi);
    destroy(ParhaatForm);
    destroy(StatsForm);
    destroy(SuojelijaFormi);
    destroy(RekkaFormi);
    destroy(MessageFormi);
    destroy(KysymysFormi);
    destroy(KauppaFormi);
    destroy(AboutBox);
    destroy(PeliFormi);
}

} // namespace shell
