// The shared game state: where each value lives, its text form, and the program-wide variables.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ui {
class Gauge;
class Label;
class Panel;
} // namespace ui

namespace core {

namespace kept {
class In;
class Out;
} // namespace kept

// The main window's items whose captions, progress and sizes are the game's values.
struct StateItems {
    ui::Panel *rahaPanel = nullptr;
    ui::Label *daysLeftLabel = nullptr;
    ui::Label *kaadetutLabel = nullptr;
    ui::Label *ammusLabel = nullptr;
    ui::Gauge *polttopuuGauge = nullptr;
    ui::Gauge *ruokaGauge = nullptr;
    ui::Gauge *gauge4 = nullptr;
    ui::Gauge *hippoGauge = nullptr;
    ui::Panel *panel10 = nullptr;
    ui::Panel *infoPanel = nullptr;
};

// The one place that knows how a value is written into its item and read back. Values held in items
// are read from the item every time; nothing here caches them.
class GameState {
public:
    // The widths the centred count labels get back after each write, so the number stays centred.
    static constexpr int kDaysLeftWidth = 90;
    static constexpr int kKaadetutWidth = 60;
    static constexpr int kAmmusWidth = 73;
    // Above this the forest panel is open and a game is running.
    static constexpr int kOpenThreshold = 10;

    // Integer text as the game writes it: optional minus and digits ("0", "15", "-2").
    static QString intText(int value) { return QString::number(value); }
    // Reads integer text as a signed 32-bit value. Anything else throws std::invalid_argument with a
    // text for the general error report: no writer produces such a caption.
    static int toInt(const QString &text);
    // "1350 mk" and back: the caption without its last three characters.
    static QString moneyText(int amount) { return intText(amount) + QStringLiteral(" mk"); }
    static int readMoney(const QString &caption);

    // A count written into a centred label, then the label's layout width put back.
    static void writeCount(ui::Label *label, int value, int layoutWidth);
    static int readCount(const ui::Label *label);

    explicit GameState(const StateItems &items = StateItems())
        : m_items(items)
    {}
    void bind(const StateItems &items) { m_items = items; }

    int money() const;
    // The money as it stands in its panel ("1350 mk").
    QString moneyCaption() const;
    void setMoney(int amount);

    int daysLeft() const;
    QString daysLeftText() const;
    void setDaysLeft(int days);
    // The label back at its layout width, as after a write, without changing the number.
    void resetDaysLeftWidth();

    int logs() const;
    // The log count as it stands in its label.
    QString logsText() const;
    void setLogs(int logs);
    void resetLogsWidth();

    int shells() const;
    // The shell count as it stands in its label.
    QString shellsText() const;
    void setShells(int shells);

    // Gauge progress: a value outside the gauge's range is ignored and the progress stays.
    int firewood() const;
    int firewoodMax() const;
    void setFirewood(int value);
    int food() const;
    int foodMax() const;
    void setFood(int value);
    int hour() const;
    void setHour(int value);
    int hourMax() const;

    // The forest panel is open: a game is in progress.
    bool gameInProgress() const;

    // The values of the items, the tool and the counters as a new game starts them; the animals are
    // set by the wildlife's own new game.
    void newGame();
    // The six statistics counters back to 0, as a new game does.
    void resetCounters();

    // What a kept game holds of the values here (the log pile is the forest's, the log price and the
    // animals the wildlife's, the hour the main window's).
    struct Kept {
        int money = 0, daysLeft = 0, shells = 0, firewood = 0, food = 0;
        QString tool;
        int otherTreesFelled = 0, birchesFelled = 0, animalsShot = 0, totalEarned = 0, finesPaid = 0, jailDays = 0;
        int shellsBought = 0;
        bool operator==(const Kept &) const = default;
    };
    Kept kept() const;
    void restore(const Kept &k);
    static void write(kept::Out &out, const Kept &k);
    // Nothing when a value is missing or one no game has.
    static std::optional<Kept> read(kept::In &in);
    // What the rules of the days and shells tie together (what the money paid for is the shop's to check).
    static bool holds(const Kept &k);
    // The tool a new game gives, the one never paid for.
    static QString newGameTool();
    // The nights a kept game has passed: a night passes a day; the protector's jail passes days without one.
    static int nights(const Kept &k);
    // The newest file version the fields here need.
    static int keptVersion();

    // Program-wide variables; at program start all are zero or empty.
    QString CurrentTool;
    quint8 OverTree = 0;
    qint16 LogPrice = 0;
    // 32 bits, so the sums of a long game never wrap.
    qint32 OtherTreesFelled = 0;
    qint32 BirchesFelled = 0;
    qint32 AnimalsShot = 0;
    qint32 TotalEarned = 0;
    qint32 FinesPaid = 0;
    qint32 JailDays = 0;
    // The shells the shop has sold in this game, for the kept game's count of them.
    qint32 ShellsBought = 0;
    QString HiscoreFileName;
    QString DialogAnswer;

private:
    StateItems m_items;
};

} // namespace core
