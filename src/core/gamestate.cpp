// Reading and writing the game's values in their items.
#include "core/gamestate.h"
#include "core/tools.h"

#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/panel.h"

#include <stdexcept>

namespace core {

// Keeps the game's numbers in the captions and progress of the window's items: a getter reads its
// item on each call and a setter writes straight into it. Money, days, logs and shells pass
// through text, so their integer getters go through toInt and throw on a caption that is no
// integer; firewood, food and hour are gauge progress. The items must be bound before these
// accessors are used, since they follow the pointers in m_items unchecked. A new game writes its
// starting values through the same setters.
int GameState::toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A failed conversion also returns 0, so only the flag tells bad text from a real "0".
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' ei ole kelvollinen kokonaisluku").arg(text).toStdString());
    return value;
}

// "1350 mk" has 7 characters, so the first 4 are kept and "1350" is parsed. The 3 must match the
// length of the suffix that moneyText adds.
int GameState::readMoney(const QString &caption) { return toInt(caption.left(caption.size() - 3)); }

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

// The pointer is tested first, so with no panel10 bound the answer is false. A height of 10 still
// counts as closed, 11 as open.
bool GameState::gameInProgress() const { return m_items.panel10 && m_items.panel10->height() > kOpenThreshold; }

namespace {

// What a new game starts with.
struct NewGame {
    int money, shells, logs, daysLeft, hour, firewood, food;
};
// The values are matched to the fields by position: 15 is shells, the first 100 is daysLeft, the
// last two are firewood and food. Reordering the fields means reordering these.
constexpr NewGame kNewGame{0, 15, 0, 100, 0, 100, 100};

} // namespace

void GameState::newGame()
{
    // Taken from the tool table because a blow finds its tool by this name, so the two must match
    // exactly.
    CurrentTool = QString::fromUtf8(tool(ToolRow::Perussaha).name);
    setMoney(kNewGame.money);
    setShells(kNewGame.shells);
    setLogs(kNewGame.logs);
    setDaysLeft(kNewGame.daysLeft);
    setHour(kNewGame.hour);
    // A gauge ignores a value outside its range, so the 100 here and for food lands only if the
    // gauge's range includes it.
    setFirewood(kNewGame.firewood);
    setFood(kNewGame.food);
    resetCounters();
}

void GameState::resetCounters()
{
    // LogPrice, OverTree and the animal counts are not touched here.
    OtherTreesFelled = BirchesFelled = AnimalsShot = 0;
    TotalEarned = FinesPaid = JailDays = 0;
}

} // namespace core
