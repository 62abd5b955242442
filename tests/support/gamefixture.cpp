// The game fixture's windows, responder and clocks.
#include "gamefixture.h"

#include "audio/mediaplayer.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "shell/forms.h"
#include "shell/peliformi.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/timer.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstddef>

namespace fixtures {

void PrintTo(Clocks c, std::ostream *os)
{
    *os << (c == Clocks::Stopped ? "stopped" : c == Clocks::Running ? "running" : "some running, some stopped");
}

void GameFixture::SetUp()
{
    TPeliFormi::forestStepMs = 0;
    ui::Application::setReporter([this](const QString &t) { errors.append(t); });
    ui::Dialog::setResponder([this](ui::Dialog &d) { respond(d); });
    shell::createWindows();
    w = PeliFormi;
}

void GameFixture::TearDown()
{
    inside.clear(); // the actions may hold references into the test that has ended
    shell::destroyWindows();
    w = nullptr;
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
    started = waitUntil([this] { return w->items().Panel10->height() == TPeliFormi::kForestOpenHeight; }, 5000);
    w->PysaytaTimerit();
    for (TTranImage *p : w->items().PuuKuvat)
        forest::makeEmpty(*p, QImage());
    w->forest().PaivitaPuukuvienPaikat();
    // Qt drops a move to where the pointer already is: start every test off the forest. Through the
    // window, as the tests' own pointer moves go.
    QTest::mouseMove(w->windowHandle(), QPoint(w->width() - 2, w->height() - 2));
    // The test's folder holds no game files: what their absence reported at the start is not the test's.
    seen.clear();
    errors.clear();
}

void GameFixture::copyGameFile(const char *name)
{
    QFile::remove(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::copy(gameDir() + QLatin1Char('/') + QLatin1String(name), QString::fromLatin1(name))) << name;
}

} // namespace fixtures
