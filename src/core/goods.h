// The goods beside the tools: the shop's two refills and its shells, and the truck's fee. Each row is
// what the good costs, gives and when it is refused, with the words that name it; every hint, question,
// charge, help page and kept-game check that names one of these takes it from here.
#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace core {

struct Good {
    const char *key; // its name in a help page's "{key}", which stands for the price
    int price;       // in mk
    int amount;      // what a purchase gives: a store filled to this, or this many shells
    int limit;       // a purchase is refused from this fill or count on (0: never)
    // The words, "%1" the price and "%2" the amount, "%3" the amount as a capitalised word.
    const char *hint;     // the shop button's hint, or the truck's second line
    const char *question; // asked before the purchase (the truck asks its own)
    const char *plenty;   // said when the limit is reached
};

enum class GoodRow : std::size_t { Food, Firewood, Shells, TruckFee };

inline constexpr std::array<Good, 4> kGoods{{
    {"ruoka", 50, 100, 90, "Ruokavaraston täyttö -  %1 mk", "Ruokavaraston täyttö maksaa %1 mk. Oletko varma?",
     "Sinulla on riittävästi ruokaa!"},
    {"polttopuu", 50, 100, 90, "Polttopuuvaraston täyttö - %1 mk",
     "Polttopuuvaraston täyttö maksaa %1 mk. Oletko varma?", "Sinulla on riittävästi polttopuita!"},
    // The shop's own wording, the doubled word included.
    {"ammukset", 1, 5, 96, "Haulikon ammukset - %1mk/%2kpl", "%3 patruunaa maksaa maksaa %1 mk. Oletko varma?",
     "Sinulla on riittävästi ammuksia!"},
    {"rekka", 250, 0, 0, "Se maksaa %1 mk.", "", ""},
}};

constexpr const Good &good(GoodRow row) { return kGoods[static_cast<std::size_t>(row)]; }

// "%3" of a text: the amounts a row may give, as the first word of a sentence.
inline constexpr std::array<const char *, 10> kAmountWords{
    {"Yksi", "Kaksi", "Kolme", "Neljä", "Viisi", "Kuusi", "Seitsemän", "Kahdeksan", "Yhdeksän", "Kymmenen"}};

namespace check {

constexpr bool shellsHaveAWord()
{
    const Good &g = good(GoodRow::Shells);
    return g.amount >= 1 && g.amount <= int(kAmountWords.size());
}

// Below the limit a purchase is made, so the most a count can reach is the limit less one plus the amount.
constexpr bool limitsBelowTheFill()
{
    return good(GoodRow::Food).limit <= good(GoodRow::Food).amount
        && good(GoodRow::Firewood).limit <= good(GoodRow::Firewood).amount;
}

static_assert(kGoods.size() == static_cast<std::size_t>(GoodRow::TruckFee) + 1, "a row for each GoodRow");
static_assert(shellsHaveAWord());
static_assert(limitsBelowTheFill());

} // namespace check

// One of a row's texts with its price, amount and amount word in place.
inline QString goodsText(const Good &g, const char *text)
{
    const int word = g.amount >= 1 && g.amount <= int(kAmountWords.size()) ? g.amount - 1 : 0;
    return QString::fromUtf8(text)
        .replace(QStringLiteral("%1"), QString::number(g.price))
        .replace(QStringLiteral("%2"), QString::number(g.amount))
        .replace(QStringLiteral("%3"), QString::fromUtf8(kAmountWords[std::size_t(word)]));
}

// The most shells the shop lets a player reach.
constexpr int mostShells() { return good(GoodRow::Shells).limit - 1 + good(GoodRow::Shells).amount; }

} // namespace core
