// The music and sound switches of the "Peli" menu, read from and kept in the player's settings.
#include "shell/peliformi.h"

#include "core/settings.h"
#include "ui/menu.h"

void TPeliFormi::bindSwitches()
{
    m_sound->setMusicOn(core::Settings::music());
    m_sound->setSoundsOn(core::Settings::sounds());
    for (auto [item, on] : {std::pair{Musiikki1, m_sound->musicOn()}, std::pair{Aanet1, m_sound->soundsOn()}}) {
        item->setCheckable(true);
        item->setChecked(on);
    }
    Musiikki1->setOnClick([this] { Musiikki1Click(); });
    Aanet1->setOnClick([this] { Aanet1Click(); });
}

void TPeliFormi::Musiikki1Click()
{
    const bool on = Musiikki1->isChecked();
    m_sound->setMusicOn(on);
    if (const std::optional<QString> problem = core::Settings::setMusic(on))
        say(*problem);
    // During a day the music starts at once, as the day clock would start it.
    if (on && m_gameOn)
        m_sound->checkMusic();
}

void TPeliFormi::Aanet1Click()
{
    const bool on = Aanet1->isChecked();
    m_sound->setSoundsOn(on);
    if (const std::optional<QString> problem = core::Settings::setSounds(on))
        say(*problem);
}
