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
// Later::AfterStartUp makes the eight that start-up never opens (the shop, the truck, the protector,
// the status, the best ten, the name entry, help and about) only once the start picture, or the day
// of a kept game, is on the screen: they are not in its way.
enum class Later { Now, AfterStartUp };
void createWindows(Later later = Later::Now);
// The eight later windows, once.
void createLaterWindows();
// Frees them all (last first) and clears the references.
void destroyWindows();

} // namespace shell
