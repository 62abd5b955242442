// The review sheet: the first-day forest as the game composes it, then every picture enlarged with its name.
#include "artset.h"
#include "forestplan.h"
#include "toolkit.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace art {

namespace {

using namespace plan;

// Both the sheet's ground and the colour that shown() puts in place of key pixels, so a keyed
// picture seems to lie straight on the sheet.
const QColor sheetGrey(128, 128, 128);

// A linear search in which the first match wins. The pointer refers into the set itself, so the
// set must not change while it is in use. A missing name gives null, which put() accepts.
const Picture *find(const ArtSet &set, const QString &name)
{
    for (const Picture &p : set)
        if (p.name == name)
            return &p;
    return nullptr;
}

// The picture with its key pixels shown as `under`, enlarged by whole pixels.
QImage shown(const Picture &p, int scale, const QColor &under)
{
    QImage img = canvas(p.image.width(), p.image.height(), under);
    QPainter(&img).drawImage(0, 0, p.image); // a picture with alpha shows over the grey
    // Key pixels are swapped before enlarging, so the loop visits the picture's own pixels and not
    // scale times scale as many.
    if (p.key.isValid()) {
        const QRgb k = p.key.rgb();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == k)
                    img.setPixel(x, y, under.rgb());
    }
    return enlarged(img, scale);
}

// Draws nothing for a null picture, so an incomplete set still gives a panel. With a frame number
// it cuts one frame out of a strip and takes transparency from the alpha alone; without one it
// leaves out the key colour if there is a valid key, and otherwise draws the picture as it is.
void put(QImage &dst, const Picture *p, QPoint at, int frame = -1, int frames = 4)
{
    if (!p)
        return;
    if (frame >= 0) {
        // Frames lie side by side with equal widths: in a strip 160 wide with 4 frames, frame 1
        // starts at x = 40.
        const int w = p->image.width() / frames;
        QPainter(&dst).drawImage(at, p->image.copy(frame * w, 0, w, p->image.height()));
    } else if (p->key.isValid()) {
        blitKeyed(dst, p->image, at, p->key);
    } else {
        QPainter(&dst).drawImage(at, p->image);
    }
}

// The forest panel on the first day, stacked as the game stacks it.
QImage firstDay(const ArtSet &set, const QImage &background)
{
    QImage panel = canvas(633, 473, QColor(0, 128, 0));
    QPainter(&panel).drawImage(1, 0, background);
    // The smoke lies on the floor, beneath the cabin and the trees.
    put(panel, find(set, QStringLiteral("SavuAnim")), kSmoke, 1);
    put(panel, find(set, QStringLiteral("TaloImage")), kCabin);
    put(panel, find(set, QStringLiteral("TukkiKuva4")), kLogPile);

    const char *kinds[] = {"Kuusi", "Koivu", "Kataja", "Manty"};
    auto tree = [&](const TreePlace &t) {
        // A fixed sample: about one place in four empty, a few stumps, all kinds and sizes.
        const std::uint32_t h = std::uint32_t(t.number) * 2654435761u >> 7;
        // The hash depends only on the place's number, so the sample is the same on each run. Two
        // remainders out of nine leave the place empty.
        if (h % 9 == 0 || h % 9 == 4)
            return;
        if (h % 23 == 5) {
            put(panel, find(set, QStringLiteral("KantoKuva")), QPoint(t.left + 20, t.top + 14));
            return;
        }
        // Size 1 gives height 50 and size 6 gives 25. Raising the picture by height - 25 keeps the
        // foot at t.top + 25 for all sizes.
        const int kind = int(h / 9 % 4), size = int(h / 37 % 6) + 1, height = 55 - 5 * size;
        put(panel, find(set, QStringLiteral("%1Source%2").arg(QLatin1String(kinds[kind])).arg(size)),
            QPoint(t.left, t.top - (height - 25)));
    };
    // Place 55 is held back until the animals are drawn, so its tree lies over them.
    for (const TreePlace &t : kTreePlaces)
        if (t.number != 55)
            tree(t);
    using wildlife::AnimalKind;
    const AnimalKind animals[] = {AnimalKind::Hare, AnimalKind::Moose, AnimalKind::Bear, AnimalKind::Hare,
                                  AnimalKind::Bear};
    for (int i = 0; i < 5; ++i)
        put(panel, find(set, QLatin1String(wildlife::animal(animals[i]).strip)), kAnimalPlaces[size_t(i)], i % 4);
    for (const TreePlace &t : kTreePlaces)
        if (t.number == 55)
            tree(t);
    return panel;
}

// Which family a picture belongs to: each family starts a new row on the sheet.
int family(const QString &name)
{
    // The position in this list is the family number, and row() in makePreview relies on it: 4 is
    // the stumps, 5 the cabin, 6 the logs. Animals follow as 8, "Bar" as 9, "Explorer" as 10, and
    // other names get 11.
    static const char *prefixes[] = {"Kuusi", "Koivu", "Kataja", "Manty", "Kanto", "Talo", "Tukki", "Savu"};
    int i = 0;
    for (const char *p : prefixes) {
        if (name.startsWith(QLatin1String(p)))
            return i;
        ++i;
    }
    // All the animals' strips and stills are one family.
    for (const wildlife::AnimalRow &a : wildlife::kAnimals)
        if (name == QLatin1String(a.strip) || name == QLatin1String(a.still))
            return i;
    ++i;
    for (const char *p : {"Bar", "Explorer"}) {
        if (name.startsWith(QLatin1String(p)))
            return i;
        ++i;
    }
    return i;
}

} // namespace

// Works in two passes: place() first gives each picture a cell while x, y and rowH run on, and
// only then is the sheet's height known and the sheet painted. The cells keep pointers into both
// sets.
QImage makePreview(const ArtSet &set, const ArtSet &files)
{
    const int sheetW = 1960, margin = 16;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    const int lineH = 15;
    QImage background;
    for (const Picture &f : files)
        if (f.name == QLatin1String("BACK.BMP"))
            background = f.image;

    struct Cell {
        const Picture *pic;
        QRect rect;
        int scale;
    };
    std::vector<Cell> cells;
    const QImage forest = firstDay(set, background);
    const int forestScale = 2;
    // The cells start below the heading and the doubled panel: 16 + 15 + 6 + 946 + 16 = 999.
    int y = margin + lineH + 6 + forest.height() * forestScale + margin;
    int x = margin, rowH = 0, fam = -1;
    // The stumps, cabin and logs share a row.
    auto row = [](int f) { return f == 5 || f == 6 ? 4 : f; };
    auto place = [&](const Picture &p, int scale, bool newRowOnFamily) {
        const QSize s(p.image.width() * scale, p.image.height() * scale);
        const int f = row(family(p.name));
        const int cellW = std::max(s.width(), 110);
        // The test for x > margin lets a picture wider than the sheet stay on an empty row instead
        // of opening another.
        if (x > margin && (x + cellW > sheetW - margin || (newRowOnFamily && f != fam))) {
            x = margin;
            y += rowH + margin;
            rowH = 0;
        }
        fam = f;
        cells.push_back({&p, QRect(QPoint(x, y), s), scale});
        x += cellW + margin;
        // The row leaves room for the two caption lines under its tallest picture.
        rowH = std::max(rowH, s.height() + 2 * lineH + 4);
    };
    for (const Picture &p : set)
        place(p, 3, true);
    fam = -1;
    // x is not set back, so the files go on in the row where the set ended, if they fit.
    for (const Picture &f : files)
        place(f, 1, false);
    y += rowH + margin;

    QImage sheet = canvas(sheetW, y, sheetGrey);
    QPainter p(&sheet);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    p.drawText(
        margin, margin + 11,
        QStringLiteral(
            "The first day, twice its size: the floor, smoke, cabin, a log pile, a sample of trees and the animals"));
    p.drawImage(margin, margin + lineH + 6, enlarged(forest, forestScale));
    for (const Cell &c : cells) {
        p.drawImage(c.rect.topLeft(), shown(*c.pic, c.scale, sheetGrey));
        const QString size = QStringLiteral("%1 x %2%3")
                                 .arg(c.pic->image.width())
                                 .arg(c.pic->image.height())
                                 .arg(c.scale == 1 ? QStringLiteral(" (1x)") : QString());
        p.drawText(c.rect.left(), c.rect.bottom() + 1 + 12, c.pic->name);
        p.drawText(c.rect.left(), c.rect.bottom() + 1 + 12 + lineH, size);
    }
    p.end();
    return sheet;
}

} // namespace art
