// The eleven windows the main window opens: made once by TPeliFormi::createWindows, freed with it.
#pragma once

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

namespace shell {

// In creation order; each is nullptr until createWindows has made it.
struct Windows {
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
};

} // namespace shell
