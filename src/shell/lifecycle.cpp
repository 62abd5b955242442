// The course of a game: start-up, a new game, the day clock, the change of day, the end, the clocks and the commands.
#include "shell/peliformi.h"

#include "core/dialogs.h"
#include "core/picturestore.h"
#include "core/random.h"
#include "core/tools.h"
#include "forest/forest.h"
#include "info/aboutbox.h"
#include "info/kuvaformi.h"
#include "info/ohjeformi.h"
#include "records/parhaatform.h"
#include "records/statsform.h"
#include "sprites/animimag.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/gauge.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/timer.h"
#include "wildlife/wildlife.h"

#include <QThread>
#include <QWindow>

#include <exception>
#include <utility>

const QStringList &TPeliFormi::morningMessages()
{
    static const QStringList messages{
        QStringLiteral("Nyt taitaa alkaa uusi päivä!"),
        QStringLiteral("Selvisit tästä päivästä! Mutta selviätko huomisesta!?"),
        QStringLiteral("Annoit luonnolle turpiin! Jatka samaan malliin!"),
        QStringLiteral("Uusi päivä alkaa!"),
        QStringLiteral("Hakkaa huomennakin!"),
        QStringLiteral("Hyvin tehty! Jatka hakkaamista huomennakin!"),
        QStringLiteral("Älä luovuta, huomenna on uusi päivä!"),
        QStringLiteral("Anna palaa huomennakin poika!"),
        QStringLiteral("Huomenna taas puut kumoon!"),
        QStringLiteral("Taas alkaa uusi päivä!"),
    };
    return messages;
}

int TPeliFormi::forestStepMs = 10;

template <typename Step, typename Restore>
void TPeliFormi::orRestore(Step step, Restore restore)
{
    try {
        step();
    } catch (...) {
        restore();
        throw;
    }
}

void TPeliFormi::orBackToTheDay(const std::function<void()> &step)
{
    orRestore(step, [this] {
        IsoKuvaEsiin();
        KaynnistaTimerit();
    });
}

void TPeliFormi::loadPicture(ui::Image *into, const QString &fileName)
{
    // A missing or unreadable picture is reported by name; the game goes on with an empty picture.
    try {
        into->loadFromFile(fileName);
    } catch (const std::exception &e) {
        m_picturesThere.removeAll(fileName); // told once
        ui::Application::reportError(QString::fromLocal8Bit(e.what()));
    }
}

void TPeliFormi::showPicture(ui::Image *holder, const char *fileName, const QString &caption, const QString &hint)
{
    const QString file = QString::fromLatin1(fileName);
    if (m_picturesThere.contains(file))
        loadPicture(holder, file);
    KuvaFormi->Show(holder->picture(), caption, hint);
    holder->clear();
}

// --- Start-up ---

namespace {

// The pictures of start-up, in the order they are checked and reported. The start picture is read
// ahead, with the background; the death and end pictures only when a game ends.
const char *const kBack = "BACK.BMP";
const char *const kDeath = "KUOLEMA.BMP";
const char *const kStart = "ALKU.BMP";
const char *const kEnd = "LOPPU.BMP";

} // namespace

void TPeliFormi::preloadPictures() { ui::Image::preload({QString::fromLatin1(kBack), QString::fromLatin1(kStart)}); }

void TPeliFormi::startUpShown()
{
    core::Sound::startUpShown();
    if (const std::function<void()> then = std::exchange(m_afterStartUp, {}))
        then();
}

void TPeliFormi::FormShow()
{
    if (KuvaFormi)
        ui::afterNextPaint(KuvaFormi->Image1, [this] { startUpShown(); });
    loadPicture(Image1, QString::fromLatin1(kBack));
    // A picture file that is not there is told of at start-up, whenever its picture is read.
    for (const char *file : {kDeath, kStart, kEnd}) {
        const QString name = QString::fromLatin1(file);
        try {
            ui::Image::checkReadable(name);
            m_picturesThere << name;
        } catch (const std::exception &e) {
            ui::Application::reportError(QString::fromLocal8Bit(e.what()));
        }
    }
    m_sound->openSounds();
    m_state.HiscoreFileName = QStringLiteral("HISCORES.DAT");
    if (!resumeKeptGame())
        UusiPeli();
    startUpShown();
}

// --- The clocks ---

void TPeliFormi::PysaytaTimerit()
{
    PaivaTimer->setEnabled(false);
    KulutusTimer->setEnabled(false);
    ElainTimer->setEnabled(false);
    LintuTimer->setEnabled(false);
    for (TAnimImage *a : AnimalAnim)
        a->SetContinuous(false);
    SavuAnim->SetContinuous(false);
}

void TPeliFormi::KaynnistaTimerit()
{
    PaivaTimer->setEnabled(true);
    KulutusTimer->setEnabled(true);
    ElainTimer->setEnabled(true);
    LintuTimer->setEnabled(true);
    // Hidden sprites too: they are shown later by the placement.
    for (TAnimImage *a : AnimalAnim)
        a->SetContinuous(true);
    SavuAnim->SetContinuous(true);
}

// --- The forest panel ---

void TPeliFormi::stepForest(int height, int top)
{
    // The collapsed height is held at 0; a widget has no negative height.
    Panel10->setGeometry(Panel10->x(), top, Panel10->width(), std::max(0, height));
    // Only a forest the player can see is drawn step by step: a window that is not yet (or no longer)
    // on the screen, or is minimised, goes straight to the end without pausing.
    const QWindow *shown = Panel10->window()->windowHandle();
    if (!Panel10->window()->isVisible() || !shown || !shown->isExposed())
        return;
    // Drawn step by step without handling input in between.
    Panel9->repaint();
    if (forestStepMs > 0)
        QThread::msleep(static_cast<unsigned long>(forestStepMs));
}

void TPeliFormi::IsoKuvaPiiloon()
{
    Peli1->setEnabled(false);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    InfoPanel->hide();
    int height = Panel10->height();
    int top = Panel10->y();
    while (height > 0) {
        height -= 20;
        top += 10;
        stepForest(height, top);
    }
}

void TPeliFormi::IsoKuvaEsiin()
{
    Peli1->setEnabled(true);
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    int height = Panel10->height();
    int top = Panel10->y();
    while (height < kForestOpenHeight) {
        height += 20;
        top -= 10;
        stepForest(height, top);
    }
    if (Panel10->height() != kForestOpenHeight)
        Panel10->setGeometry(Panel10->x(), Panel10->y(), Panel10->width(), kForestOpenHeight);
    // Every day begins in the forest: the keys play it (the buttons are a Tab or an Alt letter away),
    // and no stroke of an earlier day or game counts on the first tree.
    m_forest->resetHitGauge();
    Panel10->setFocus(Qt::OtherFocusReason);
}

// --- A game ---

void TPeliFormi::UusiPeli()
{
    PysaytaTimerit();
    // However far it got, a new game that fails ends with the forest open and the clocks running.
    orBackToTheDay([this] { setUpNewGame(); });
}

void TPeliFormi::setUpNewGame()
{
    m_sound->startMusic();
    m_state.newGame();
    m_keyCursor->reset();
    m_forest->UpdateKaadetutKuva();
    if (Panel10->height() > 0)
        IsoKuvaPiiloon();
    m_wildlife->newGame();
    m_wildlife->RandomUudetArvot();
    m_wildlife->PaivitaElainLabelit();
    m_forest->PaivitaPuukuvienPaikat();
    m_forest->RandomTaytaPuuKuvat();
    if (KuvaFormi)
        showPicture(KuvaFormi->AlkuImage, kStart, QStringLiteral("Kaatola"), TKuvaFormi::startHint());
    IsoKuvaEsiin();
    KaynnistaTimerit();
    m_gameOn = true;
}

void TPeliFormi::PaivaTimerTimer()
{
    m_sound->checkMusic();
    if (m_state.hour() < m_state.hourMax()) {
        m_state.setHour(m_state.hour() + 1);
        return;
    }
    if (m_state.daysLeftText() == QLatin1String("0")) {
        PeliLoppui(kAika);
        return;
    }
    UusiPaiva();
}

void TPeliFormi::UusiPaiva()
{
    PysaytaTimerit();
    // A night that fails half-way still ends in the morning: the forest open, the clocks running.
    orBackToTheDay([this] { passTheNight(); });
}

void TPeliFormi::passTheNight()
{
    m_state.setHour(0);
    IsoKuvaPiiloon();
    core::Random &random = core::Random::instance();
    random.randomize();
    say(morningMessages().at(random.random(int(morningMessages().size()))));
    m_forest->KasvataPuita();
    m_wildlife->RandomUudetArvot();
    m_wildlife->PaivitaElainLabelit();
    m_state.setDaysLeft(m_state.daysLeft() - 1);
    m_forest->PaivitaPuukuvienPaikat();
    m_forest->TasaaPuidenAlareunat();
    m_forest->TaytaTyhjatPuukuvat();
    m_wildlife->RiehuAnimaaleillaMetsassa();
    IsoKuvaEsiin();
    KaynnistaTimerit();
}

void TPeliFormi::PeliLoppui(const QString &reason)
{
    // Before anything opens: a finished game can never be resumed and its score stored twice.
    forgetGame();
    PysaytaTimerit();
    IsoKuvaPiiloon();
    if (KuvaFormi) {
        if (reason == kKuolema)
            showPicture(KuvaFormi->KuolemaImage, kDeath, QStringLiteral("Kaatola - Kuolema"));
        else if (reason == kAika)
            showPicture(KuvaFormi->LoppuImage, kEnd, QStringLiteral("Kaatola - Loppu"));
    }
    m_sound->endMusic();
    if (StatsForm)
        StatsForm->showModal();
}

// --- Upkeep, birds, animals ---

void TPeliFormi::KulutusTimerTimer()
{
    m_state.setFood(m_state.food() - 1);
    m_state.setFirewood(m_state.firewood() - 1);
    if (m_state.food() == 0) {
        PysaytaTimerit();
        say(QStringLiteral("Ruoka loppui! Menehdyit!"));
        PeliLoppui(kKuolema);
        // Both stores ran out together: one death is enough.
        if (m_state.firewood() == 0)
            m_state.setFirewood(1);
    }
    if (m_state.firewood() == 0) {
        PysaytaTimerit();
        say(QStringLiteral("Polttopuut loppui! Menehdyit!"));
        PeliLoppui(kKuolema);
    }
}

void TPeliFormi::LintuTimerTimer()
{
    switch (core::Random::instance().random(3)) {
    case 1: m_sound->bird(); break;
    case 2: m_sound->crow(); break;
    default: break;
    }
}

void TPeliFormi::ElainTimerTimer() { m_wildlife->RandomTaytaElainPaikat(); }

// --- Commands ---

// Every command window opens with the clocks stopped; it restarts them itself when it closes.
void TPeliFormi::showWithClocksStopped(ui::Dialog *window)
{
    PysaytaTimerit();
    if (!window)
        return;
    // A window that fails to open cannot restart the clocks on its close: put them back as it would.
    orRestore([window] { window->showModal(); },
              [this, window] {
                  if (window->isVisible())
                      window->closeModal(ui::Dialog::Rejected);
                  else if (m_state.gameInProgress())
                      KaynnistaTimerit();
              });
}

void TPeliFormi::Uusipeli1Click()
{
    if (m_state.gameInProgress()) {
        // The clocks run on behind the question.
        if (KysymysFormi)
            KysymysFormi->Kysy(QStringLiteral("Haluatko varmasti aloittaa uuden pelin?"));
        if (m_state.DialogAnswer != core::kYes)
            return;
    }
    UusiPeli();
}

void TPeliFormi::Parhaathakkaajat1Click() { showWithClocksStopped(ParhaatForm); }

void TPeliFormi::Lopeta1Click() { close(); }

void TPeliFormi::Tilaarekka1Click() { showWithClocksStopped(RekkaFormi); }

void TPeliFormi::Button1Click() { Tilaarekka1Click(); }

void TPeliFormi::Kauppa1Click() { showWithClocksStopped(KauppaFormi); }

void TPeliFormi::Button2Click() { Kauppa1Click(); }

void TPeliFormi::Tilanne1Click() { showWithClocksStopped(StatsForm); }

void TPeliFormi::Hakemisto1Click() { showWithClocksStopped(Ohjeformi); }

void TPeliFormi::Tietoja1Click() { showWithClocksStopped(AboutBox); }
