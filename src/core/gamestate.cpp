// Reading and writing the game's values in their items.
#include "core/gamestate.h"

#include "core/goods.h"
#include "core/keptgame.h"
#include "core/tools.h"

#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/panel.h"

#include <climits>
#include <stdexcept>

namespace core {

// Keeps the game's money, counts, stores and hour in the window's own items: each getter reads a
// caption or a gauge and each setter writes one, so what the player sees is also the value the
// game reckons with. The items must therefore exist before these are called. The current tool and
// the running counters are plain members instead. kept() and restore() carry the values to and
// from a Kept, which write() and read() pass through one table of fields. read() checks each value
// by itself, and holds() checks that they fit together.
int GameState::toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A failed conversion gives 0, which is also a valid count, so only ok tells the two apart. An
    // empty caption ends here too.
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' ei ole kelvollinen kokonaisluku").arg(text).toStdString());
    return value;
}

// The last three characters are the caption's ending after the number; with "250" before them the
// result is 250. The caption moneyText writes must keep an ending of that length.
int GameState::readMoney(const QString &caption) { return toInt(caption.left(caption.size() - 3)); }

// The width is set after the caption, so the label ends at its layout width whatever the new text
// did to it.
void GameState::writeCount(ui::Label *label, int value, int layoutWidth)
{
    label->setCaption(intText(value));
    label->setWidth(layoutWidth);
}

int GameState::readCount(const ui::Label *label) { return toInt(label->caption()); }

int GameState::money() const { return readMoney(m_items.rahaPanel->caption()); }
QString GameState::moneyCaption() const { return m_items.rahaPanel->caption(); }
void GameState::setMoney(int amount) { m_items.rahaPanel->setCaption(moneyText(amount)); }

int GameState::daysLeft() const { return readCount(m_items.daysLeftLabel); }
QString GameState::daysLeftText() const { return m_items.daysLeftLabel->caption(); }
void GameState::setDaysLeft(int days) { writeCount(m_items.daysLeftLabel, days, kDaysLeftWidth); }
void GameState::resetDaysLeftWidth() { m_items.daysLeftLabel->setWidth(kDaysLeftWidth); }

int GameState::logs() const { return readCount(m_items.kaadetutLabel); }
QString GameState::logsText() const { return m_items.kaadetutLabel->caption(); }
void GameState::setLogs(int logs) { writeCount(m_items.kaadetutLabel, logs, kKaadetutWidth); }
void GameState::resetLogsWidth() { m_items.kaadetutLabel->setWidth(kKaadetutWidth); }

int GameState::shells() const { return readCount(m_items.ammusLabel); }
QString GameState::shellsText() const { return m_items.ammusLabel->caption(); }
void GameState::setShells(int shells) { writeCount(m_items.ammusLabel, shells, kAmmusWidth); }

int GameState::firewood() const { return m_items.polttopuuGauge->progress(); }
int GameState::firewoodMax() const { return m_items.polttopuuGauge->maxValue(); }
void GameState::setFirewood(int value) { m_items.polttopuuGauge->setProgress(value); }
int GameState::food() const { return m_items.ruokaGauge->progress(); }
int GameState::foodMax() const { return m_items.ruokaGauge->maxValue(); }
void GameState::setFood(int value) { m_items.ruokaGauge->setProgress(value); }
int GameState::hour() const { return m_items.gauge4->progress(); }
void GameState::setHour(int value) { m_items.gauge4->setProgress(value); }
int GameState::hourMax() const { return m_items.gauge4->maxValue(); }

// Read from the height of the panel, not from a flag; without a panel there is no game.
bool GameState::gameInProgress() const { return m_items.panel10 && m_items.panel10->height() > kOpenThreshold; }

namespace {

// What a new game starts with.
struct NewGame {
    int money, shells, logs, daysLeft, hour, firewood, food;
};
// In the order of the members: 15 shells, 100 days, both stores at 100, the rest 0. The days and
// shells also serve the kept game's limits and sums below, so changing them changes which kept
// games are accepted.
constexpr NewGame kNewGame{0, 15, 0, 100, 0, 100, 100};

} // namespace

void GameState::newGame()
{
    CurrentTool = newGameTool();
    setMoney(kNewGame.money);
    setShells(kNewGame.shells);
    setLogs(kNewGame.logs);
    setDaysLeft(kNewGame.daysLeft);
    setHour(kNewGame.hour);
    setFirewood(kNewGame.firewood);
    setFood(kNewGame.food);
    resetCounters();
}

void GameState::resetCounters()
{
    OtherTreesFelled = BirchesFelled = AnimalsShot = 0;
    TotalEarned = FinesPaid = JailDays = 0;
    ShellsBought = 0;
}

// --- The kept game's part of the values ---

namespace {

using Field = kept::Field<GameState::Kept>;
// Each row holds the key, the member and the least and greatest value accepted. An older game with
// 20 shells and 3 animals shot gets 20 + 3 - 15 = 8 shells bought, the very sum holds() asks for.
const Field kKeptFields[] = {
    {"money", &GameState::Kept::money, 0, INT_MAX},
    {"daysLeft", &GameState::Kept::daysLeft, 0, kNewGame.daysLeft},
    {"shells", &GameState::Kept::shells, 0, mostShells()},
    // A store that reaches 0 ends the game at once.
    {"firewood", &GameState::Kept::firewood, 1, good(GoodRow::Firewood).amount},
    {"food", &GameState::Kept::food, 1, good(GoodRow::Food).amount},
    {"otherTreesFelled", &GameState::Kept::otherTreesFelled, 0, INT_MAX},
    {"birchesFelled", &GameState::Kept::birchesFelled, 0, INT_MAX},
    {"animalsShot", &GameState::Kept::animalsShot, 0, INT_MAX},
    {"totalEarned", &GameState::Kept::totalEarned, 0, INT_MAX},
    {"finesPaid", &GameState::Kept::finesPaid, 0, INT_MAX},
    {"jailDays", &GameState::Kept::jailDays, 0, kNewGame.daysLeft},
    // Until version 2 every shell beyond the first ones came from the shop.
    {"shellsBought", &GameState::Kept::shellsBought, 0, INT_MAX, 2, 0,
     [](const GameState::Kept &k) { return k.shells + k.animalsShot - kNewGame.shells; }},
};
const char *const kToolKey = "tool";

// The name must match exactly. The result points into kTools, and is null for an unknown name.
const Tool *toolNamed(const QString &name)
{
    for (const Tool &t : kTools)
        if (name == QString::fromUtf8(t.name))
            return &t;
    return nullptr;
}

} // namespace

// The logs and the hour are not copied here, and restore() leaves both as they stand.
GameState::Kept GameState::kept() const
{
    Kept k;
    k.money = money();
    k.daysLeft = daysLeft();
    k.shells = shells();
    k.firewood = firewood();
    k.food = food();
    k.tool = CurrentTool;
    k.otherTreesFelled = OtherTreesFelled;
    k.birchesFelled = BirchesFelled;
    k.animalsShot = AnimalsShot;
    k.totalEarned = TotalEarned;
    k.finesPaid = FinesPaid;
    k.jailDays = JailDays;
    k.shellsBought = ShellsBought;
    return k;
}

void GameState::restore(const Kept &k)
{
    setMoney(k.money);
    setShells(k.shells);
    setDaysLeft(k.daysLeft);
    setFirewood(k.firewood);
    setFood(k.food);
    CurrentTool = k.tool;
    OtherTreesFelled = k.otherTreesFelled;
    BirchesFelled = k.birchesFelled;
    AnimalsShot = k.animalsShot;
    TotalEarned = k.totalEarned;
    FinesPaid = k.finesPaid;
    JailDays = k.jailDays;
    ShellsBought = k.shellsBought;
}

void GameState::write(kept::Out &out, const Kept &k)
{
    kept::writeFields(out, k, kKeptFields);
    out.line(QLatin1String(kToolKey), k.tool);
}

// The tool is taken after the fields, as write() puts it. A name no longer in kTools refuses the
// whole game.
std::optional<GameState::Kept> GameState::read(kept::In &in)
{
    Kept k;
    if (!kept::readFields(in, k, kKeptFields))
        return std::nullopt;
    const std::optional<QString> tool = in.take(QLatin1String(kToolKey));
    if (!tool || !toolNamed(*tool))
        return std::nullopt;
    k.tool = *tool;
    return k;
}

// The days gone by, less those in jail: with 60 left and 5 in jail, 100 - 60 - 5 = 35.
int GameState::nights(const Kept &k) { return kNewGame.daysLeft - k.daysLeft - k.jailDays; }

// Negative nights mean more jail days than days gone by. The shell sums are made in 64 bits, since
// the counters may each reach INT_MAX.
bool GameState::holds(const Kept &k)
{
    if (nights(k) < 0 || !toolNamed(k.tool))
        return false;
    // Every shell was either there at the start or bought, and every shot took one.
    return qint64(k.shells) + k.animalsShot == qint64(kNewGame.shells) + k.shellsBought;
}

QString GameState::newGameTool() { return QString::fromUtf8(tool(ToolRow::Perussaha).name); }

int GameState::keptVersion() { return kept::versionOf(kKeptFields); }

} // namespace core
