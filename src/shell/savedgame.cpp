// The kept game: its text form and checks, the safe reading and the one write of KAATOLA.SAV, quit and resume.
#include "shell/savedgame.h"

#include "core/gamestate.h"
#include "core/goods.h"
#include "core/sound.h"
#include "core/tools.h"
#include "files/regularfile.h"
#include "forest/places.h"
#include "shell/forms.h"
#include "shell/peliformi.h"
#include "ui/application.h"
#include "ui/panel.h"
#include "wildlife/animaltable.h"

#include <QCloseEvent>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <map>

namespace shell {

namespace {

constexpr int kDays = 100;
constexpr int kStore = 100;
constexpr int kMaxLogs = 10;
constexpr int kStartShells = 15;
constexpr int kShellsBought = core::good(core::GoodRow::Shells).amount;
constexpr int kMostShells = core::mostShells();
constexpr int kLowestLogPrice = 141, kHighestLogPrice = 160;
constexpr int kAnimalFrames = 4; // each strip's walking frames

// A whole-number value: its key, where it lives and the range any game can have it in. What ties the
// values to each other is checked after.
struct Field {
    const char *key;
    int SavedGame::*value;
    int low, high;
};
constexpr Field kFields[] = {
    {"money", &SavedGame::money, 0, INT_MAX},
    {"daysLeft", &SavedGame::daysLeft, 0, kDays},
    {"logs", &SavedGame::logs, 0, kMaxLogs},
    {"shells", &SavedGame::shells, 0, kMostShells},
    // A store that reaches 0 ends the game at once.
    {"firewood", &SavedGame::firewood, 1, kStore},
    {"food", &SavedGame::food, 1, kStore},
    {"hour", &SavedGame::hour, 0, TPeliFormi::kDayTicks},
    {"logPrice", &SavedGame::logPrice, kLowestLogPrice, kHighestLogPrice},
    // Two places may show the last animal of a kind, so a count may go below zero.
    {"hares", &SavedGame::hares, SHRT_MIN, SHRT_MAX},
    {"moose", &SavedGame::moose, SHRT_MIN, SHRT_MAX},
    {"bears", &SavedGame::bears, SHRT_MIN, SHRT_MAX},
    {"otherTreesFelled", &SavedGame::otherTreesFelled, 0, INT_MAX},
    {"birchesFelled", &SavedGame::birchesFelled, 0, INT_MAX},
    {"animalsShot", &SavedGame::animalsShot, 0, INT_MAX},
    {"totalEarned", &SavedGame::totalEarned, 0, INT_MAX},
    {"finesPaid", &SavedGame::finesPaid, 0, INT_MAX},
    {"jailDays", &SavedGame::jailDays, 0, kDays},
};
constexpr int SavedGame::*kCounts[] = {&SavedGame::hares, &SavedGame::moose, &SavedGame::bears};
static_assert(std::size(kCounts) == wildlife::kAnimalKinds, "a count for each kind of the table");

const char *const kVersionKey = "kaatola";
const char *const kToolKey = "tool";
const char *const kPlaceKey = "place.";
const char *const kAnimalKey = "animal.";
const char *const kHidden = "-";

// What a place holds, by its width, in the words of the forest.
struct Holds {
    int width;
    const char *word;
};
constexpr Holds kHolds[] = {{forest::kEmptySize, "tyhjä"},    {forest::kStumpWidth, "kanto"},
                            {forest::kKuusiWidth, "kuusi"},   {forest::kKoivuWidth, "koivu"},
                            {forest::kKatajaWidth, "kataja"}, {forest::kMantyWidth, "mänty"}};

const char *holdsWord(int width)
{
    for (const Holds &h : kHolds)
        if (h.width == width)
            return h.word;
    return "?";
}

// Only what toText writes: an optional minus and at most ten digits, within 32 bits.
std::optional<int> wholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const qlonglong v = text.toLongLong();
    if (v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<forest::Forest::PlaceGeometry> placeFrom(int number, const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\S+) ([0-9]{1,3})x([0-9]{1,3}) (-?[0-9]{1,4}),(-?[0-9]{1,4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QRect g(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (m.captured(1) != QString::fromUtf8(holdsWord(g.width())))
        return std::nullopt;
    return forest::Forest::PlaceGeometry{number, g};
}

std::optional<wildlife::Wildlife::Shown> animalFrom(const QString &text)
{
    if (text == QLatin1String(kHidden))
        return wildlife::Wildlife::Shown{};
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const std::optional<int> frame = wholeNumber(text.mid(space + 1));
    if (space < 0 || !frame || *frame < 0 || *frame >= kAnimalFrames)
        return std::nullopt;
    for (const wildlife::AnimalRow &row : wildlife::kAnimals)
        if (text.left(space) == QString::fromUtf8(row.singular))
            return wildlife::Wildlife::Shown{row.kind, *frame};
    return std::nullopt;
}

const core::Tool *toolNamed(const QString &name)
{
    for (const core::Tool &t : core::kTools)
        if (name == QString::fromUtf8(t.name))
            return &t;
    return nullptr;
}

// What the rules tie together. Each night passes a day; the protector's jail passes days without one.
bool consistent(const SavedGame &g)
{
    const qint64 nights = qint64(kDays) - g.daysLeft - g.jailDays;
    if (nights < 0)
        return false;
    // Money comes only from the truck, which pays for the logs of felled birches at 160 mk at most;
    // the fines are paid out of it, and a tool other than the first was bought with it.
    if (qint64(g.money) + g.finesPaid > g.totalEarned || g.birchesFelled < g.logs
        || qint64(g.totalEarned) > qint64(kHighestLogPrice) * (g.birchesFelled - g.logs))
        return false;
    if (g.tool != QString::fromUtf8(core::tool(core::ToolRow::Perussaha).name)
        && toolNamed(g.tool)->price > g.totalEarned)
        return false;
    // A place fells at most one tree a day: a stump turns empty only at night.
    if (qint64(g.birchesFelled) + g.otherTreesFelled > qint64(forest::kPlaces.size()) * (nights + 1))
        return false;
    // Every shell was either there at the start or bought five at a time.
    const qint64 shellsHad = qint64(g.shells) + g.animalsShot - kStartShells;
    if (shellsHad < 0 || shellsHad % kShellsBought != 0)
        return false;
    // A count grows by less than its draw at the start and each night, and falls only by a shot.
    for (std::size_t k = 0; k < wildlife::kAnimalKinds; ++k) {
        const wildlife::AnimalRow &row = wildlife::kAnimals[k];
        const qint64 count = g.*kCounts[k];
        if (count > row.startCount + (row.growthDraw - 1) * (nights + 1)
            || count < qint64(row.startCount) - g.animalsShot)
            return false;
    }
    if (g.places.size() != forest::kPlaces.size())
        return false;
    for (const forest::Forest::PlaceGeometry &p : g.places)
        if (!forest::Forest::mayStand(p, nights == 0))
            return false;
    return true;
}

} // namespace

SavedGame capture(TPeliFormi &w)
{
    core::GameState &s = w.state();
    SavedGame g;
    g.money = s.money();
    g.daysLeft = s.daysLeft();
    g.logs = s.logs();
    g.shells = s.shells();
    g.firewood = s.firewood();
    g.food = s.food();
    g.hour = s.hour();
    g.tool = s.CurrentTool;
    g.logPrice = s.LogPrice;
    g.hares = s.HareCount;
    g.moose = s.MooseCount;
    g.bears = s.BearCount;
    g.otherTreesFelled = s.OtherTreesFelled;
    g.birchesFelled = s.BirchesFelled;
    g.animalsShot = s.AnimalsShot;
    g.totalEarned = s.TotalEarned;
    g.finesPaid = s.FinesPaid;
    g.jailDays = s.JailDays;
    g.places = w.forest().placeGeometries();
    g.animals = w.wildlife().shown();
    return g;
}

QByteArray toText(const SavedGame &game)
{
    QString out = QStringLiteral("# Kaatola: keskeneräinen peli. Peli kirjoittaa tämän lopettaessaan ja lukee "
                                 "seuraavalla kerralla.\n");
    const auto line = [&out](const QString &key, const QString &value) {
        out += key + QStringLiteral(" = ") + value + QLatin1Char('\n');
    };
    line(QLatin1String(kVersionKey), QString::number(kSavedGameVersion));
    for (const Field &f : kFields)
        line(QLatin1String(f.key), QString::number(game.*f.value));
    line(QLatin1String(kToolKey), game.tool);
    for (const auto &[number, g] : game.places)
        line(QLatin1String(kPlaceKey) + QString::number(number),
             QStringLiteral("%1 %2x%3 %4,%5")
                 .arg(QString::fromUtf8(holdsWord(g.width())))
                 .arg(g.width())
                 .arg(g.height())
                 .arg(g.x())
                 .arg(g.y()));
    for (std::size_t i = 0; i < game.animals.size(); ++i) {
        const wildlife::Wildlife::Shown &a = game.animals[i];
        line(QLatin1String(kAnimalKey) + QString::number(i + 1),
             a.kind == wildlife::AnimalKind::None
                 ? QString::fromLatin1(kHidden)
                 : QString::fromUtf8(wildlife::animal(a.kind).singular) + QLatin1Char(' ') + QString::number(a.frame));
    }
    return out.toUtf8();
}

std::optional<SavedGame> fromText(const QByteArray &text)
{
    if (text.size() > kSavedGameMaxBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text);
    if (utf8.hasError() || !decoded.endsWith(QLatin1Char('\n')))
        return std::nullopt;
    // Each key once; a line of any other form, or a key of no version of ours, is not our file.
    std::map<QString, QString> values;
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = l.indexOf(QStringLiteral(" = "));
        if (eq <= 0 || !values.emplace(l.left(eq), l.mid(eq + 3)).second)
            return std::nullopt;
    }
    const auto take = [&values](const QString &key) -> std::optional<QString> {
        const auto it = values.find(key);
        if (it == values.end())
            return std::nullopt;
        QString v = it->second;
        values.erase(it);
        return v;
    };
    if (take(QLatin1String(kVersionKey)) != QString::number(kSavedGameVersion))
        return std::nullopt;
    SavedGame g;
    for (const Field &f : kFields) {
        const std::optional<QString> v = take(QLatin1String(f.key));
        const std::optional<int> n = v ? wholeNumber(*v) : std::nullopt;
        if (!n || *n < f.low || *n > f.high)
            return std::nullopt;
        g.*f.value = *n;
    }
    const std::optional<QString> tool = take(QLatin1String(kToolKey));
    if (!tool || !toolNamed(*tool))
        return std::nullopt;
    g.tool = *tool;
    std::vector<forest::PlaceBase> byNumber(forest::kPlaces.begin(), forest::kPlaces.end());
    std::sort(byNumber.begin(), byNumber.end(),
              [](const forest::PlaceBase &a, const forest::PlaceBase &b) { return a.number < b.number; });
    for (const forest::PlaceBase &b : byNumber) {
        const std::optional<QString> v = take(QLatin1String(kPlaceKey) + QString::number(b.number));
        const auto place = v ? placeFrom(b.number, *v) : std::nullopt;
        if (!place)
            return std::nullopt;
        g.places.push_back(*place);
    }
    for (std::size_t i = 0; i < g.animals.size(); ++i) {
        const std::optional<QString> v = take(QLatin1String(kAnimalKey) + QString::number(i + 1));
        const auto animal = v ? animalFrom(*v) : std::nullopt;
        if (!animal)
            return std::nullopt;
        g.animals[i] = *animal;
    }
    if (!values.empty() || !consistent(g))
        return std::nullopt;
    return g;
}

Found readSavedGame(const QString &path)
{
    if (!files::present(path))
        return {FileState::Missing, {}};
    QByteArray text;
    try {
        // Not through a link: the game's own file stands under its own name.
        text = files::readAll(path, files::Links::Refuse, kSavedGameMaxBytes);
    } catch (const files::FileError &) {
        return {FileState::Damaged, {}};
    }
    const std::optional<SavedGame> game = fromText(text);
    if (!game)
        return {FileState::Damaged, {}};
    return {FileState::Good, *game};
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // As the best-ten file is written: the old file whole on any failure, never through a link elsewhere.
    try {
        files::replace(path, bytes);
        return true;
    } catch (const files::FileError &e) {
        if (error)
            *error = e.reason();
        return false;
    }
}

void moveAside(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    struct stat st {};
    // An earlier damaged file keeps its name; this one takes the next free one.
    for (int n = 1; n <= 9; ++n) {
        const QString aside = path + QLatin1String(kDamagedEnding) + (n > 1 ? QString::number(n) : QString());
        const QByteArray to = QFile::encodeName(aside);
        if (::lstat(to.constData(), &st) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0)
            return;
        break;
    }
    ::unlink(from.constData());
}

void forget(const QString &path) { ::unlink(QFile::encodeName(path).constData()); }

} // namespace shell

// --- The main window's part: keep on quit, offer at start-up, forget at the end ---

namespace {

QString savedGamePath() { return QString::fromLatin1(shell::kSavedGameFile); }

} // namespace

void TPeliFormi::closeEvent(QCloseEvent *e)
{
    keepGame();
    QMainWindow::closeEvent(e);
}

void TPeliFormi::keepGame()
{
    // Only a day in progress is kept: in the night, at the start and after the end the forest is
    // closed, and there is no game to go on with.
    if (!m_gameOn || Panel10->height() != kForestOpenHeight)
        return;
    const QByteArray text = shell::toText(shell::capture(*this));
    // What the next start would refuse is not written over a file it would take.
    if (!shell::fromText(text)) {
        ui::Application::reportError(QStringLiteral("Keskeneräistä peliä ei voitu tallentaa: pelin arvot ovat "
                                                    "sekaisin."));
        return;
    }
    QString error;
    if (!shell::writeWhole(savedGamePath(), text, &error))
        say(QStringLiteral("Keskeneräistä peliä ei voitu tallentaa: %1").arg(error));
}

void TPeliFormi::forgetGame()
{
    m_gameOn = false;
    shell::forget(savedGamePath());
}

bool TPeliFormi::resumeKeptGame()
{
    const shell::Found found = shell::readSavedGame(savedGamePath());
    if (found.state == shell::FileState::Missing)
        return false;
    if (found.state == shell::FileState::Damaged) {
        shell::moveAside(savedGamePath());
        say(QStringLiteral("Keskeneräisen pelin tiedosto on vioittunut, joten aloitetaan uusi peli."));
        return false;
    }
    // The close box answers as "Ei".
    m_state.DialogAnswer = core::kNo;
    // Enter goes on with the game: "Ei" throws it away for good.
    if (KysymysFormi)
        KysymysFormi->Kysy(QStringLiteral("Jatketaanko keskeneräistä peliä?"), TKysymysFormi::Focus::Kylla);
    // Either way the file is spent: a game goes on once, and the next quit keeps it again.
    shell::forget(savedGamePath());
    if (m_state.DialogAnswer != core::kYes)
        return false;
    PysaytaTimerit();
    orBackToTheDay([&] { resumeGame(found.game); });
    return true;
}

void TPeliFormi::resumeGame(const shell::SavedGame &g)
{
    m_sound->startMusic();
    if (Panel10->height() > 0)
        IsoKuvaPiiloon();
    m_state.setMoney(g.money);
    m_state.setShells(g.shells);
    m_state.setLogs(g.logs);
    m_state.setDaysLeft(g.daysLeft);
    m_state.setHour(g.hour);
    m_state.setFirewood(g.firewood);
    m_state.setFood(g.food);
    m_state.CurrentTool = g.tool;
    m_state.LogPrice = static_cast<qint16>(g.logPrice);
    m_state.HareCount = static_cast<qint16>(g.hares);
    m_state.MooseCount = static_cast<qint16>(g.moose);
    m_state.BearCount = static_cast<qint16>(g.bears);
    m_state.OtherTreesFelled = g.otherTreesFelled;
    m_state.BirchesFelled = g.birchesFelled;
    m_state.AnimalsShot = g.animalsShot;
    m_state.TotalEarned = g.totalEarned;
    m_state.FinesPaid = g.finesPaid;
    m_state.JailDays = g.jailDays;
    m_state.OverTree = 0;
    m_forest->UpdateKaadetutKuva();
    m_forest->restorePlaces(g.places);
    m_wildlife->restoreShown(g.animals);
    m_wildlife->PaivitaElainLabelit();
    // No start picture: the forest opens as it does every morning.
    IsoKuvaEsiin();
    KaynnistaTimerit();
    m_gameOn = true;
}
