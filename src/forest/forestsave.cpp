// The forest of a kept game: the pile and the places as they stand, which of them the rules can produce, and
// putting them back.
#include "forest/forest.h"

#include "core/keptgame.h"
#include "sprites/tranimag.h"

#include <QRegularExpression>

#include <algorithm>

namespace forest {

namespace {

// The start of a game lifts every place of height 30 or more, the empty ones too; the nights lift
// only trees.
constexpr int kFirstDayEmptyLift = kEmptySize - kSeedlingHeight;
constexpr int kRaidStumpHeight = 11; // the stump picture's own height, taken where the tree stood

// A big birch stands at a place on the first day or grows there: a stump clears at night and the
// place's seedling comes in the same night at the earliest (KasvataPuuta, TaytaTyhjatPuukuvat), and a
// tree grows one step a night at most. So a place gives a log on the first day and once in this many
// nights at most after that.
constexpr int kNightsBetweenBirches = 1 + (kBigHeight - kSeedlingHeight) / kGrowthStep;

bool treeHeight(int h) { return h >= kSeedlingHeight && h <= kBigHeight && h % kGrowthStep == 0; }

bool treeWidth(int w) { return w >= kMantyWidth && w <= kKuusiWidth; }

const core::kept::Field<Forest::Kept> kKeptFields[] = {{"logs", &Forest::Kept::logs, 0, kMaxLogs}};
const char *const kPlaceKey = "place.";

// What a place holds, by its width, in the words of the forest.
struct Holds {
    int width;
    const char *word;
};
constexpr Holds kHolds[] = {{kEmptySize, "tyhjä"},  {kStumpWidth, "kanto"},   {kKuusiWidth, "kuusi"},
                            {kKoivuWidth, "koivu"}, {kKatajaWidth, "kataja"}, {kMantyWidth, "mänty"}};

const char *holdsWord(int width)
{
    for (const Holds &h : kHolds)
        if (h.width == width)
            return h.word;
    return "?";
}

std::optional<Forest::PlaceGeometry> placeFrom(int number, const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\S+) ([0-9]{1,3})x([0-9]{1,3}) (-?[0-9]{1,4}),(-?[0-9]{1,4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QRect g(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (m.captured(1) != QString::fromUtf8(holdsWord(g.width())))
        return std::nullopt;
    return Forest::PlaceGeometry{number, g};
}

} // namespace

Forest::Kept Forest::kept() const
{
    Kept k;
    k.logs = m_state.logs();
    k.places.reserve(m_places.size());
    for (const auto &[number, p] : m_places)
        k.places.emplace_back(number, p->geometry());
    return k;
}

void Forest::write(core::kept::Out &out, const Kept &k)
{
    core::kept::writeFields(out, k, kKeptFields);
    for (const auto &[number, g] : k.places)
        out.line(QLatin1String(kPlaceKey) + QString::number(number),
                 QStringLiteral("%1 %2x%3 %4,%5")
                     .arg(QString::fromUtf8(holdsWord(g.width())))
                     .arg(g.width())
                     .arg(g.height())
                     .arg(g.x())
                     .arg(g.y()));
}

std::optional<Forest::Kept> Forest::read(core::kept::In &in)
{
    Kept k;
    if (!core::kept::readFields(in, k, kKeptFields))
        return std::nullopt;
    std::vector<PlaceBase> byNumber(kPlaces.begin(), kPlaces.end());
    std::sort(byNumber.begin(), byNumber.end(),
              [](const PlaceBase &a, const PlaceBase &b) { return a.number < b.number; });
    for (const PlaceBase &b : byNumber) {
        const std::optional<QString> v = in.take(QLatin1String(kPlaceKey) + QString::number(b.number));
        const auto place = v ? placeFrom(b.number, *v) : std::nullopt;
        if (!place)
            return std::nullopt;
        k.places.push_back(*place);
    }
    return k;
}

bool Forest::holds(const Kept &k, const core::GameState::Kept &values)
{
    const int nights = core::GameState::nights(values);
    // Each log is a birch felled; a place fells at most one tree a day, as a stump turns empty only at night.
    if (values.birchesFelled < k.logs
        || qint64(values.birchesFelled) + values.otherTreesFelled > qint64(kPlaces.size()) * (nights + 1)
        || values.birchesFelled > qint64(kPlaces.size()) * (1 + nights / kNightsBetweenBirches))
        return false;
    if (k.places.size() != kPlaces.size())
        return false;
    for (const PlaceGeometry &p : k.places)
        if (!mayStand(p, nights == 0))
            return false;
    return true;
}

int Forest::keptVersion() { return core::kept::versionOf(kKeptFields); }

bool Forest::mayStand(const PlaceGeometry &place, bool firstDay)
{
    const PlaceBase *base = placeBase(place.first);
    if (!base)
        return false;
    const QRect &g = place.second;
    const int w = g.width(), h = g.height(), x = g.x(), y = g.y();
    if (w == kEmptySize && h == kEmptySize)
        return x == base->left && y == base->top - (firstDay ? kFirstDayEmptyLift : 0);
    // A tree's foot stays on the common line 25 pixels below its base top.
    if (treeWidth(w) && treeHeight(h))
        return x == base->left && y == base->top - (h - kSeedlingHeight);
    if (w != kStumpWidth)
        return false;
    // A felled tree's stump stands at its foot, a third of the tree's width in.
    if (h == kFelledStumpHeight)
        return (x == base->left + kMantyWidth / 3 || x == base->left + kKuusiWidth / 3)
            && y == base->top + kSeedlingHeight - kFelledStumpHeight;
    // A night raid leaves the stump at the tree's top-left.
    if (h == kRaidStumpHeight && !firstDay && x == base->left)
        for (int th = kSeedlingHeight; th <= kBigHeight; th += kGrowthStep)
            if (y == base->top - (th - kSeedlingHeight))
                return true;
    return false;
}

void Forest::restore(const Kept &k)
{
    m_state.setLogs(k.logs);
    UpdateKaadetutKuva();
    for (const auto &[number, g] : k.places) {
        TTranImage *p = place(number);
        if (!p)
            continue;
        // The size first: it tells the kind. A picture takes its own size, so the size again after it.
        p->setGeometry(g);
        if (g.width() == kEmptySize)
            makeEmpty(*p, m_pictures.tyhja);
        else if (isStump(*p))
            p->SetBitMap(m_pictures.kanto);
        else
            p->SetBitMap(treePicture(kindOf(*p), sourceForHeight(g.height())));
        p->setGeometry(g);
        p->show();
    }
}

} // namespace forest
