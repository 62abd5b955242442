// The forest's rules: planting, nightly growth with the neighbour table, felling and the log pile, the information box.
#include "forest/forest.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/tools.h"
#include "sprites/tranimag.h"
#include "ui/colors.h"
#include "ui/cursors.h"
#include "ui/gauge.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace forest {

namespace {

// Plants, grows and fells the trees of the main window and shows what the pointer is over. A place
// keeps its state in its widget's size, width for the kind and height for the growth, so a change
// of picture is a change of state. Pointer handlers and key targets both lead to HiiriPuunPaalla,
// which sets OverTree and opens the information box; HakkaaPuuta strikes only while both hold, and
// a felled tree clears OverTree. Lifts are relative to where a place stands, so
// PaivitaPuukuvienPaikat has to run before TasaaPuidenAlareunat.
constexpr int kFullGauge = 100;
constexpr int kFallsBelow = 7;

// Lifts a place of height 30 to 50 by its height above a seedling's, so that the lower edges of all
// pictures lie on one line, 25 pixels below the places' base tops.
void liftToCommonFoot(QWidget &p)
{
    // Height 50 goes up by 25, height 30 by 5; a stump is too low for the test. An empty place is
    // 30 high and passes, so a caller that wants only trees lifted must test for them first.
    const int h = p.height();
    if (h >= 30 && h <= kBigHeight)
        p.move(p.x(), p.y() - (h - kSeedlingHeight));
}

QString treeName(Kind kind, int height)
{
    const bool big = height == kBigHeight;
    switch (kind) {
    case Kind::Kuusi: return big ? QStringLiteral("Iso kuusi") : QStringLiteral("Kuusi");
    case Kind::Koivu: return big ? QStringLiteral("Iso koivu") : QStringLiteral("Koivu");
    case Kind::Kataja: return big ? QStringLiteral("Iso kataja") : QStringLiteral("Kataja");
    case Kind::Manty: return big ? QStringLiteral("Iso mänty") : QStringLiteral("Mänty");
    case Kind::None: break;
    }
    return QString();
}

} // namespace

// Finds the places once, by object name, so items added to the list later get no entry. State and
// sound are kept by reference and must outlive the forest.
Forest::Forest(const Items &items, const Pictures &pictures, core::GameState &state, core::Sound &sound)
    : m_items(items)
    , m_pictures(pictures)
    , m_state(state)
    , m_sound(sound)
{
    if (m_items.itemList) {
        for (QObject *o : *m_items.itemList) {
            auto *img = qobject_cast<TTranImage *>(o);
            if (!img)
                continue;
            if (const int n = placeNumber(img->objectName()))
                m_places[n] = img;
        }
    }
}

void Forest::bindHandlers()
{
    for (auto &[number, img] : m_places) {
        TTranImage *placeImg = img;
        placeImg->OnMouseMove = [this, placeImg](QWidget *, Qt::KeyboardModifiers, int, int) {
            HiiriPuunPaalla(placeImg);
        };
        placeImg->OnMouseDown = [this, placeImg](QWidget *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            if (button == Qt::LeftButton)
                HakkaaPuuta(placeImg);
        };
    }
    if (m_items.image1) {
        // Open ground reports every move, not only those with a button held.
        m_items.image1->setMouseTracking(true);
        m_items.image1->setOnMouseMove([this](int, int) { Image1MouseMove(); });
    }
    if (m_items.taloImage)
        m_items.taloImage->OnMouseMove = [this](QWidget *, Qt::KeyboardModifiers, int, int) { TaloImageMouseMove(); };
    if (m_items.tukkiImage)
        m_items.tukkiImage->OnMouseMove = [this](QWidget *, Qt::KeyboardModifiers, int, int) { TukkiImageMouseMove(); };
}

std::vector<ui::KeyTarget> Forest::keyTargets()
{
    std::vector<ui::KeyTarget> out;
    if (!m_items.itemList)
        return out;
    // Walks the item list rather than m_places, because the map is ordered by number and the
    // cursor needs stacking order.
    for (QObject *o : *m_items.itemList) {
        auto *p = qobject_cast<TTranImage *>(o);
        if (!p || !placeNumber(p->objectName()))
            continue;
        ui::KeyTarget t;
        t.item = p;
        t.present = [p] { return holdsTree(*p) || isStump(*p); };
        t.standing = [p] { return holdsTree(*p); };
        t.point = [this, p] {
            // Pointing comes first: HiiriPuunPaalla asks CursorOverImage() before it sets
            // OverTree, and without OverTree a strike does nothing.
            p->PointAtImage();
            HiiriPuunPaalla(p);
        };
        t.strike = [this, p] { HakkaaPuuta(p); };
        out.push_back(std::move(t));
    }
    return out;
}

void Forest::joinKeyCursor(ui::KeyCursor &cursor)
{
    cursor.addTargets(keyTargets());
    cursor.setOpenGround([this] { Image1MouseMove(); });
}

TTranImage *Forest::place(int number) const
{
    const auto it = m_places.find(number);
    return it == m_places.end() ? nullptr : it->second;
}

const QImage &Forest::treePicture(Kind kind, int source) const
{
    // Sources count from 1, the arrays from 0. The index is unchecked, so source must be 1 to 6;
    // Kind::None does not use it.
    const auto i = static_cast<std::size_t>(source - 1);
    switch (kind) {
    case Kind::Kuusi: return m_pictures.kuusi[i];
    case Kind::Koivu: return m_pictures.koivu[i];
    case Kind::Kataja: return m_pictures.kataja[i];
    case Kind::Manty: return m_pictures.manty[i];
    case Kind::None: break;
    }
    return m_pictures.tyhja;
}

// --- Places and positions ---

void Forest::PaivitaPuukuvienPaikat()
{
    for (const PlaceBase &b : kPlaces)
        if (TTranImage *p = place(b.number))
            p->move(b.left, b.top);
}

void Forest::TasaaPuidenAlareunat()
{
    for (const auto &[number, p] : m_places) {
        // Without this test empty places, 30 high, would rise by 5 as well, and mayStand accepts
        // that only on the first day.
        if (holdsTree(*p))
            liftToCommonFoot(*p);
    }
}

// --- Planting ---

void Forest::RandomTaytaPuuKuvat()
{
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    if (!m_items.itemList)
        return;
    for (QObject *o : *m_items.itemList) {
        auto *p = qobject_cast<TTranImage *>(o);
        if (!p || !isPlaceName(p->objectName()))
            continue;
        const int r = rnd.random(100);
        if (p->isHidden())
            p->show();
        // 11 … 16 kuusi, 21 … 26 koivu, 31 … 36 kataja, 41 … 46 mänty; the units digit is the source.
        const int tens = r / 10, source = r % 10;
        // A roll of 23 is kind 2, source 3: a koivu of height 55 - 15 = 40. Rolls such as 5, 17 or
        // 60 match no picture and leave the place empty, so 24 numbers below 100 plant a tree.
        const Kind kinds[] = {Kind::None, Kind::Kuusi, Kind::Koivu, Kind::Kataja, Kind::Manty};
        if (tens >= 1 && tens <= 4 && source >= 1 && source <= 6) {
            p->SetBitMap(treePicture(kinds[tens], source));
        } else {
            makeEmpty(*p, m_pictures.tyhja);
        }
        liftToCommonFoot(*p);
    }
}

namespace {

// A refill plants only seedlings: each kind's picture of source 6, a seedling's height.
constexpr std::size_t kRefillPicture = 5;
static_assert(heightOfSource(int(kRefillPicture) + 1) == kSeedlingHeight);

} // namespace

void Forest::TaytaTyhjatPuukuvat()
{
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    if (!m_items.itemList)
        return;
    for (QObject *o : *m_items.itemList) {
        auto *p = qobject_cast<TTranImage *>(o);
        // Stumps are narrower than 40 too, so one still standing here gives way to a seedling or
        // an empty place.
        if (!p || !mayRefill(*p) || !isPlaceName(p->objectName()))
            continue;
        // Only 1 to 4 plant, one number for each kind. Neither outcome moves the place, so one
        // that held a felled stump keeps the stump's position until PaivitaPuukuvienPaikat runs.
        const int r = rnd.random(50);
        if (p->isHidden())
            p->show();
        switch (r) {
        case 1: p->SetBitMap(m_pictures.kuusi[kRefillPicture]); break;
        case 2: p->SetBitMap(m_pictures.koivu[kRefillPicture]); break;
        case 3: p->SetBitMap(m_pictures.kataja[kRefillPicture]); break;
        case 4: p->SetBitMap(m_pictures.manty[kRefillPicture]); break;
        default: makeEmpty(*p, m_pictures.tyhja); break;
        }
    }
}

// --- Nightly growth ---

void Forest::KasvataPuita()
{
    // The order does not affect the outcome: growing keeps a tree a tree and a cleared stump held
    // none before, so VoikoKasvaa answers the same for a place whichever went first.
    for (const auto &[number, p] : m_places) // ascending by number
        KasvataPuuta(p);
}

void Forest::KasvataPuuta(TTranImage *p)
{
    if (!p)
        return;
    // Matches only the 10 x 10 stump that HakkaaPuuta leaves; one at the picture's own height of
    // 11 stays. A cleared place then fails VoikoKasvaa, so nothing grows in it in this call.
    if (isFelledStump(*p)) {
        makeEmpty(*p, m_pictures.tyhja);
    }
    if (!VoikoKasvaa(p))
        return;
    const int h = p->height();
    const Kind kind = kindOf(*p);
    if (kind == Kind::None || h < kSeedlingHeight || h >= kBigHeight || h % kGrowthStep != 0)
        return;
    // From 25 the next height is 30, source (55 - 30) / 5 = 5. The top edge stays put, so the foot
    // sinks by 5 until the places are aligned again.
    const int newHeight = h + kGrowthStep;
    p->SetBitMap(treePicture(kind, sourceForHeight(newHeight)));
    p->resize(p->width(), newHeight);
}

bool Forest::VoikoKasvaa(const TTranImage *p) const
{
    if (!p || !holdsTree(*p))
        return false;
    for (int n : neighbours(placeNumber(p->objectName()))) {
        const TTranImage *other = place(n);
        if (other && holdsTree(*other))
            return false;
    }
    return true;
}

// --- Felling and the log pile ---

void Forest::HakkaaPuuta(TTranImage *p)
{
    // pointerOff hides the panel but leaves OverTree as it was, so both must be tested to stop
    // strikes beside a tree.
    if (!p || m_state.OverTree != 1 || !m_items.infoPanel->isVisible())
        return;
    ui::Gauge *gauge = m_items.hippoGauge;
    const QString tool = m_state.CurrentTool;
    for (const core::Tool &t : core::kTools) {
        if (tool == QString::fromUtf8(t.name)) {
            if (t.sound == core::ToolSound::Saw)
                m_sound.saw();
            else
                m_sound.axe();
            gauge->setProgress(gauge->progress() - t.hit);
            break;
        }
    }
    const int left = gauge->progress();
    if (left > 50)
        gauge->setForeColor(ui::clGreen);
    else if (left > 20 && left < 50)
        gauge->setForeColor(ui::clYellow);
    else if (left < 20)
        gauge->setForeColor(ui::clRed);
    if (left >= kFallsBelow)
        return;

    // Read before the stump picture changes the size. A mänty of 47 x 50 puts its stump 47 / 3 =
    // 15 to the right and 50 - 10 = 40 down.
    const int w = p->width(), h = p->height();
    const int logs = m_state.logs();
    // A big birch on a full pile falls through to firewood and counts among the other trees.
    if (logs < kMaxLogs && isBigBirch(*p)) {
        m_state.setLogs(logs + 1);
        UpdateKaadetutKuva();
        ++m_state.BirchesFelled;
    } else if (h >= kSeedlingHeight && h <= kBigHeight && h % kGrowthStep == 0) {
        const int gain = h - 20;
        const int full = m_state.firewoodMax();
        const int wood = m_state.firewood();
        // Heights 25 to 50 give 5 to 30 wood, cut off at the maximum: with 50 of 60 in store, a
        // gain of 20 ends at 60.
        m_state.setFirewood(full - wood < gain ? full : wood + gain);
        ++m_state.OtherTreesFelled;
    }

    // The stump stands at the tree's foot, its lower edge on the tree's.
    p->move(p->x() + w / 3, p->y() + h - kFelledStumpHeight);
    p->SetBitMap(m_pictures.kanto);
    m_items.infoImage->SetBitMap(m_pictures.kanto);
    // The picture is 11 high; forcing 10 is what lets isFelledStump recognise the stump and
    // KasvataPuuta clear it.
    p->resize(kStumpWidth, kFelledStumpHeight);
    // Nothing more to chop here until the pointer moves again.
    m_state.OverTree = 0;
}

void Forest::UpdateKaadetutKuva()
{
    TTranImage *pile = m_items.tukkiImage;
    const QString caption = m_state.logsText();
    if (caption == QLatin1String("0")) {
        pile->hide();
        return;
    }
    // The picture is found by the caption's text: "3" shows tukki[2]. A caption outside 0 to 10
    // leaves the pile as it was.
    for (int n = 1; n <= kMaxLogs; ++n) {
        if (caption == QString::number(n)) {
            pile->hide();
            pile->SetBitMap(m_pictures.tukki[static_cast<std::size_t>(n - 1)]);
            pile->show();
            return;
        }
    }
}

// --- The information box ---

void Forest::UpdateItemInfoBox(const QImage &picture, const QString &name)
{
    ui::Label *label = m_items.infoLabel;
    label->setCaption(name);
    label->setWidth(90);
    label->setCentered(true);
    m_items.infoImage->SetBitMap(picture);
    m_items.infoImage->update();
    m_items.hippoGauge->setVisible(m_state.OverTree == 1);
    label->setWidth(89);
    m_items.infoImage->resize(89, m_items.infoImage->height());
    m_items.infoPanel->show();
}

// Leaving the trees undoes the damage of the chopping so far.
void Forest::resetHitGauge()
{
    m_items.hippoGauge->setProgress(kFullGauge);
    m_items.hippoGauge->setForeColor(ui::clGreen);
}

void Forest::pointerOff(QWidget *item)
{
    ui::setCursor(item, ui::Cursor::Default);
    m_items.infoPanel->hide();
    resetHitGauge();
}

void Forest::HiiriPuunPaalla(TTranImage *p)
{
    if (!p)
        return;
    if (p->CursorOverImage() && isStump(*p)) {
        showOverItem(p, m_pictures.barKanto, QStringLiteral("Kanto"));
        return;
    }
    const Kind kind = kindOf(*p);
    if (p->CursorOverImage() && kind != Kind::None) {
        const QImage *bar = nullptr;
        switch (kind) {
        case Kind::Kuusi: bar = &m_pictures.barKuusi; break;
        case Kind::Koivu: bar = &m_pictures.barKoivu; break;
        case Kind::Kataja: bar = &m_pictures.barKataja; break;
        case Kind::Manty: bar = &m_pictures.barManty; break;
        case Kind::None: break;
        }
        ui::setCursor(p, ui::Cursor::Cross);
        // Set before the box is filled, because UpdateItemInfoBox shows the gauge only when
        // OverTree is 1.
        m_state.OverTree = 1;
        UpdateItemInfoBox(*bar, treeName(kind, p->height()));
        return;
    }
    pointerOff(p);
}

void Forest::Image1MouseMove()
{
    if (m_items.infoPanel->isVisible()) {
        resetHitGauge();
        m_items.infoPanel->hide();
    }
    // Outside the test, so the felling sound stops even when the box was already hidden.
    m_sound.stopFelling();
}

void Forest::showOverItem(TTranImage *item, const QImage &picture, const QString &name)
{
    if (item->CursorOverImage()) {
        ui::setCursor(item, ui::Cursor::Cross);
        UpdateItemInfoBox(picture, name);
        // A stump, the cabin or the pile is no tree to chop; with 0 here HakkaaPuuta ignores a
        // strike.
        m_state.OverTree = 0;
    } else {
        pointerOff(item);
    }
}

void Forest::TaloImageMouseMove() { showOverItem(m_items.taloImage, m_pictures.barMokki, QStringLiteral("Mökki")); }

void Forest::TukkiImageMouseMove()
{
    showOverItem(m_items.tukkiImage, m_pictures.barTukit, QStringLiteral("Valmiit tukit"));
}

} // namespace forest
