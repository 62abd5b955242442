// The program-wide references to the twelve windows, and their creation in start-up order.
#pragma once

class TPeliFormi;
class TAboutBox;
class TKauppaFormi;
class TKysymysFormi;
class TMessageFormi;
class TRekkaFormi;
class TSuojelijaFormi;
class TStatsForm;
class TParhaatForm;
class TKymppiFormi;
class TKuvaFormi;
class TOhjeformi;

extern TPeliFormi *PeliFormi;
extern TAboutBox *AboutBox;
extern TKauppaFormi *KauppaFormi;
extern TKysymysFormi *KysymysFormi;
extern TMessageFormi *MessageFormi;
extern TRekkaFormi *RekkaFormi;
extern TSuojelijaFormi *SuojelijaFormi;
extern TStatsForm *StatsForm;
extern TParhaatForm *ParhaatForm;
extern TKymppiFormi *KymppiFormi;
extern TKuvaFormi *KuvaFormi;
extern TOhjeformi *Ohjeformi;

namespace shell {

// Creates the twelve windows once, main window first; each builds its items with their starting values.
void createWindows();
// Frees them all (last first) and clears the references.
void destroyWindows();

} // namespace shell
