// The game fixture's windows, responder and clocks.
#include "gamefixture.h"

#include "audio/mediaplayer.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "shell/peliformi.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/timer.h"
#include "wildlife/wildlife.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstddef>

namespace fixtures {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Clocks; without it a failed comparison would not show the words.
void PrintTo(Clocks c, std::ostream *os)
{
    *os << (c == Clocks::Stopped ? "stopped" : c == Clocks::Running ? "running" : "some running, some stopped");
}

// The reporter and the responder go in before the window is made, so that what the start itself
// reports is recorded too. Both hold this fixture, which is why TearDown takes them out again.
void GameFixture::SetUp()
{
    TPeliFormi::forestStepMs = 0;
    ui::Application::setReporter([this](const QString &t) { errors.append(t); });
    ui::Dialog::setResponder([this](ui::Dialog &d) { respond(d); });
    startProgram();
}

namespace {

// Shared with the free function windows(), which has no fixture to ask. It owns nothing: w is the
// pointer that gets deleted.
TPeliFormi *current = nullptr;

} // namespace

// Has no null check, so it may be called only after startProgram has returned and before TearDown.
const shell::Windows &windows() { return current->windows(); }

// Overwrites w without freeing what it held. w is set before createWindows runs, since respond()
// reads the items through it.
void GameFixture::startProgram()
{
    w = new TPeliFormi;
    w->createWindows();
    current = w;
}

// Only the window is replaced: seen, errors, answers and inside carry over, so a test can follow
// both runs in one record.
void GameFixture::restartProgram()
{
    delete w;
    startProgram();
}

// The window goes while the reporter is still in place, so an error raised as it closes is still
// caught. The random generator is one instance for the whole process: a script left in it would
// steer the next test's draws.
void GameFixture::TearDown()
{
    inside.clear(); // the actions may hold references into the test that has ended
    delete w;
    w = nullptr;
    current = nullptr;
    ui::Dialog::setResponder(nullptr);
    ui::Application::setReporter(nullptr);
    core::Random::instance().clearScript();
}

void GameFixture::respond(ui::Dialog &d)
{
    auto *question = qobject_cast<TKysymysFormi *>(&d);
    auto *message = qobject_cast<TMessageFormi *>(&d);
    int animals = 0;
    for (const TAnimImage *a : w->items().AnimalAnim)
        animals += !a->isHidden() && !a->Picture().isNull();
    // Recorded before any action or answer runs, so clocks, music and focus are those the player
    // met on opening. The values follow the order of Seen's fields.
    seen.push_back({d.objectName(), d.windowTitle(),
                    question      ? question->Label1->caption()
                        : message ? message->Label1->caption()
                                  : QString(),
                    clocks(), w->items().Panel10->height(), w->items().MidPlayer->fileName(),
                    w->items().MidPlayer->isPlaying(), d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                    animals});
    if (const auto it = inside.find(d.objectName()); it != inside.end() && it->second) {
        const auto act = it->second; // a copy: the action may replace itself
        act(d);
    }
    // Visibility is asked after the action, which may have closed the question itself; the answer
    // then stays in the queue for the next question. With the queue empty nothing is pressed here.
    if (question && question->isVisible() && !answers.empty()) {
        const QString a = answers.front();
        answers.pop_front();
        if (a == QString::fromUtf8(kYes))
            QTest::mouseClick(question->Button2, Qt::LeftButton);
        else if (a == QString::fromUtf8(kNo))
            QTest::mouseClick(question->Button1, Qt::LeftButton);
        else if (a == QString::fromUtf8(kEscape))
            QTest::keyClick(question->focusWidget() ? question->focusWidget() : question, Qt::Key_Escape);
        else
            question->close(); // what the close box sends
    }
    if (message && okMessages && message->isVisible())
        QTest::mouseClick(message->Button1, Qt::LeftButton);
}

core::GameState &GameFixture::state() { return w->state(); }

// Collects one flag for each timer, the smoke and each animal, then counts those set. With five
// animals there are ten flags: 0 set gives Stopped, 10 Running, and 3 Mixed.
Clocks GameFixture::clocks() const
{
    const shell::MainItems &it = w->items();
    std::vector<bool> on{it.PaivaTimer->isEnabled(), it.KulutusTimer->isEnabled(), it.ElainTimer->isEnabled(),
                         it.LintuTimer->isEnabled(), it.SavuAnim->Continuous()};
    for (const TAnimImage *a : it.AnimalAnim)
        on.push_back(a->Continuous());
    const auto running = std::count(on.begin(), on.end(), true);
    return running == 0 ? Clocks::Stopped : running == std::ptrdiff_t(on.size()) ? Clocks::Running : Clocks::Mixed;
}

std::vector<Seen> GameFixture::seenNamed(const QString &name) const
{
    std::vector<Seen> out;
    for (const Seen &s : seen)
        if (s.name == name)
            out.push_back(s);
    return out;
}

QStringList GameFixture::seenNames() const
{
    QStringList out;
    for (const Seen &s : seen)
        out << s.name;
    return out;
}

// One entry for each time the message window opened, in order, so a repeated message appears
// twice.
QStringList GameFixture::messages() const
{
    QStringList out;
    for (const Seen &s : seenNamed(QStringLiteral("MessageFormi")))
        out << s.text;
    return out;
}

void GameFixture::showStarted()
{
    w->show();
    exposed = QTest::qWaitForWindowExposed(w);
    // Gives up after 5000 ms without failing the test; the test has to check started and exposed
    // itself.
    started = waitUntil([this] { return w->forestOpen(); }, 5000);
    w->PysaytaTimerit();
    for (TTranImage *p : w->items().PuuKuvat)
        forest::makeEmpty(*p, QImage());
    w->forest().PaivitaPuukuvienPaikat();
    // Qt drops a move to where the pointer already is: start every test off the forest. Through the
    // window, as the tests' own pointer moves go.
    QTest::mouseMove(w->windowHandle(), QPoint(w->width() - 2, w->height() - 2));
    // The test's folder holds no game files: what their absence reported at the start is not the test's.
    seen.clear();
    // answers and inside are left alone, so whatever a test queued beforehand and the start did
    // not use still applies.
    errors.clear();
}

namespace {

// Size and pixel hash stand in for the picture, so two lists compare as text. A 10 x 11 picture
// gives "10x11 " and 40 hex digits, hashed from 440 bytes.
QString pictureKey(const QImage &picture)
{
    if (picture.isNull())
        return QStringLiteral("none");
    // One common format, so equal pixels stored differently get the same key. At four bytes a
    // pixel the rows have no padding, whose stray bytes would otherwise enter the hash.
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
    return QStringLiteral("%1x%2 %3")
        .arg(rgb.width())
        .arg(rgb.height())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(QByteArrayView(rgb.constBits(), rgb.sizeInBytes()), QCryptographicHash::Sha1)
                .toHex()));
}

// isHidden() asks about the item's own state: one that is shown inside a hidden parent still reads
// "shown".
QString rectText(const QWidget *w)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1,%2 %3x%4 %5")
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
}

} // namespace

QStringList GameFixture::gameOnScreen()
{
    const shell::MainItems &it = w->items();
    core::GameState &s = state();
    QStringList out;
    const auto add = [&out](const QString &name, const QString &value) { out << name + QStringLiteral(": ") + value; };
    add(QStringLiteral("RahaPanel"), it.RahaPanel->caption());
    for (const ui::Label *l : {it.DaysLeftLabel, it.KaadetutLabel, it.AmmusLabel})
        add(l->objectName(), l->caption() + QLatin1Char(' ') + rectText(l));
    for (const ui::Label *l : it.AnimalLabel)
        add(l->objectName(), l->caption() + QLatin1Char(' ') + rectText(l));
    for (const ui::Gauge *g : {it.PolttopuuGauge, it.RuokaGauge, it.Gauge4})
        add(g->objectName(), QString::number(g->progress()));
    add(QStringLiteral("CurrentTool"), s.CurrentTool);
    // The counts are listed beside their labels because the two can differ: a count below zero
    // leaves its label as it was.
    for (const wildlife::AnimalRow &a : wildlife::kAnimals)
        add(QString::fromLatin1(a.keptCount), QString::number(w->wildlife().count(a.kind)));
    const std::pair<const char *, qint64> values[] = {
        {"LogPrice", s.LogPrice},           {"ShellsBought", s.ShellsBought}, {"OtherTreesFelled", s.OtherTreesFelled},
        {"BirchesFelled", s.BirchesFelled}, {"AnimalsShot", s.AnimalsShot},   {"TotalEarned", s.TotalEarned},
        {"FinesPaid", s.FinesPaid},         {"JailDays", s.JailDays}};
    for (const auto &[name, value] : values)
        add(QString::fromLatin1(name), QString::number(value));
    for (const TTranImage *p : it.PuuKuvat)
        add(p->objectName(), rectText(p) + QLatin1Char(' ') + pictureKey(p->BitMap()));
    // A hidden pile or animal has nothing to show: its picture and size are whatever it last showed.
    const auto shown = [](const QWidget *item, const QImage &picture) {
        return item->isHidden() ? QStringLiteral("hidden") : rectText(item) + QLatin1Char(' ') + pictureKey(picture);
    };
    add(QStringLiteral("TukkiImage"), shown(it.TukkiImage, it.TukkiImage->BitMap()));
    // A hidden animal gets frame 0, as a kept game does not store its frame and the two lists
    // would otherwise differ.
    for (const TAnimImage *a : it.AnimalAnim)
        add(a->objectName(),
            shown(a, a->Picture()) + QStringLiteral(" frame ")
                + QString::number(a->isHidden() ? 0 : a->CurrentFrame()));
    add(QStringLiteral("Panel10"), rectText(it.Panel10));
    add(QStringLiteral("clocks"), QString::number(int(clocks())));
    add(QStringLiteral("music"),
        it.MidPlayer->fileName() + (it.MidPlayer->isPlaying() ? QStringLiteral(" playing") : QStringLiteral(" quiet")));
    add(QStringLiteral("Peli1, Button1, Button2"),
        QStringLiteral("%1 %2 %3")
            .arg(it.Peli1->isEnabled())
            .arg(it.Button1->isEnabled())
            .arg(it.Button2->isEnabled()));
    return out;
}

// QFile::copy does not overwrite, so an earlier copy is removed first. The bare name lands in the
// current folder. A failed ASSERT leaves only this function; the calling test runs on.
void GameFixture::copyGameFile(const char *name)
{
    QFile::remove(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::copy(gameDir() + QLatin1Char('/') + QLatin1String(name), QString::fromLatin1(name))) << name;
}

} // namespace fixtures
