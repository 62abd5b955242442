// Time per frame of the forest scene: the background alone, our sprites, the old mask method, and scaled displays.
#include "forest/placetable.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QRgb kKey = 0xFFFFFF00; // clYellow
constexpr int kW = 631;
constexpr int kH = 480;

// The game's tree places in stacking order (55 comes last, above the animals).
using forest::kPlaces;
constexpr int kPlaceCount = static_cast<int>(kPlaces.size());
const QPoint kAnimalPlaces[] = {{576, 16}, {224, 304}, {208, 8}, {112, 432}, {408, 432}};

// ---- pictures: plain shapes of the right sizes and about the right share of see-through pixels ----

QImage forestFloor()
{
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int n = (x * 7 + y * 13 + (x * y) % 17) % 4;
            img.setPixel(x, y, n == 0 ? qRgb(46, 74, 30) : n == 1 ? qRgb(70, 105, 40) : qRgb(98, 135, 52));
        }
    return img;
}

QImage tree(int w, int h, int kind)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kKey);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 35));
    p.drawRect(w / 2 - 3, h * 2 / 3, 6, h - h * 2 / 3);
    const QColor crown[] = {{35, 80, 50}, {120, 170, 50}, {85, 125, 100}, {40, 85, 40}};
    p.setBrush(crown[kind]);
    const QPoint cone[] = {{w / 2, 0}, {w - 2, h * 3 / 4}, {1, h * 3 / 4}};
    p.drawPolygon(cone, 3);
    return img;
}

QImage keyedBlock(int w, int h, QColor body)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kKey);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(4, h / 3, w - 8, h - h / 3 - 2);
    p.setBrush(QColor(50, 45, 45));
    const QPoint roof[] = {{w / 2, 2}, {w - 1, h / 3}, {0, h / 3}};
    p.drawPolygon(roof, 3);
    return img;
}

QImage strip(int frameW, int h, QColor ground, QColor body)
{
    QImage img(frameW * 4, h, QImage::Format_RGB32);
    img.fill(ground);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    for (int k = 0; k < 4; ++k)
        p.drawEllipse(frameW * k + 3 + k, h / 4, frameW / 2, h / 2);
    return img;
}

// ---- the scene as data, shared by both ways of drawing it ----

struct Opaque {
    QImage picture;
    QRect source;
    QPoint at;
};
struct Keyed {
    QImage picture;
    QPoint at;
};
struct Item {
    bool keyed;
    Opaque opaque;
    Keyed sprite;
};

struct Scene {
    QImage floor;
    std::vector<Item> items; // above the floor, lowest first
};

Scene makeScene()
{
    Scene s;
    s.floor = forestFloor();
    auto opaque = [&](QImage pic, int frame, int frameW, QPoint at) {
        s.items.push_back({false, {pic, QRect(frame * frameW, 0, frameW, pic.height()), at}, {}});
    };
    auto keyed = [&](QImage pic, QPoint at) { s.items.push_back({true, {}, {pic, at}}); };

    opaque(strip(80, 30, QColor(110, 85, 55), QColor(200, 200, 200)), 1, 80, {199, 170}); // smoke
    keyed(keyedBlock(74, 61, QColor(140, 30, 25)), {190, 197});                           // cabin
    keyed(keyedBlock(70, 55, QColor(220, 190, 130)), {160, 264});                         // log pile
    for (int i = 0; i < kPlaceCount; ++i) {
        const int kind = i % 4;
        const int h = 25 + 5 * (i % 6);
        const QPoint at(kPlaces[i].left, kPlaces[i].top - (h - 25)); // first-day positions
        if (i == kPlaceCount - 1) {
            // Place 55 lies above the five animals.
            for (int a = 0; a < 5; ++a)
                opaque(strip(31, 32, QColor(150, 120, 80), QColor(140, 115, 85)), a % 4, 31, kAnimalPlaces[a]);
        }
        keyed(tree(50 - kind, h, kind), at);
    }
    return s;
}

// ---- (a) and (b): the real controls on a parent, rendered as Qt paints them ----

struct Widgets {
    QWidget panel;
    std::vector<std::unique_ptr<QWidget>> children;
};

TAnimImage *addOpaque(Widgets &w, const QImage &pic, int count, int frame, QPoint at)
{
    auto *a = new TAnimImage(&w.panel);
    a->move(at);
    a->SetImageCount(count);
    a->SetAutoSize(true);
    a->SetPicture(pic);
    a->SetCurrentFrame(frame);
    w.children.emplace_back(a);
    return a;
}

void buildWidgets(Widgets &w, const Scene &s, bool withSprites)
{
    w.panel.resize(kW, kH);
    addOpaque(w, s.floor, 1, 0, {0, 0});
    if (withSprites) {
        for (const Item &it : s.items) {
            if (it.keyed) {
                auto *t = new TTranImage(&w.panel);
                t->SetTransparentColor(ui::clYellow);
                t->SetBitMap(it.sprite.picture);
                t->move(it.sprite.at);
                w.children.emplace_back(t);
            } else {
                const int frameW = it.opaque.source.width();
                addOpaque(w, it.opaque.picture, it.opaque.picture.width() / frameW, it.opaque.source.x() / frameW,
                          it.opaque.at);
            }
        }
    }
    w.panel.show();
}

// The same controls painted through their shared paint entry point onto one painter, lowest first,
// without Qt's per-widget compositing around each of them.
struct Layer {
    QPoint at;
    QRegion region;
    const TTranImage *tran;
    const TAnimImage *anim;
};

std::vector<Layer> layersOf(const Widgets &w)
{
    std::vector<Layer> layers;
    for (const auto &c : w.children)
        layers.push_back({c->pos(), QRegion(c->rect()), qobject_cast<const TTranImage *>(c.get()),
                          qobject_cast<const TAnimImage *>(c.get())});
    return layers;
}

void paintLayers(QImage &out, const std::vector<Layer> &layers)
{
    QPainter p(&out);
    for (const Layer &l : layers) {
        p.setTransform(QTransform::fromTranslate(l.at.x(), l.at.y()));
        if (l.tran)
            l.tran->PaintTo(p, l.region);
        else
            l.anim->PaintTo(p, l.region);
    }
}

// ---- (c): the mask method, step by step, with scratch images made for every sprite on every paint ----

void drawTransparent(QImage &d, QImage &s, int x, int y, QRgb c)
{
    const int w = s.width();
    const int h = s.height();
    const QList<QRgb> mono{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // 4. Save := S.
    QImage save(w, h, QImage::Format_RGB32);
    {
        QPainter q(&save);
        q.setCompositionMode(QPainter::CompositionMode_Source);
        q.drawImage(0, 0, s);
    }
    // 5. Object := S against the background colour c: 1 (white) where S = c.
    QImage object = s.createMaskFromColor(c, Qt::MaskInColor);
    object.setColorTable(mono);
    // 6. Back := NOT Object.
    QImage back = object.copy();
    back.invertPixels();
    back.setColorTable(mono);
    // 7. Mem := what lies beneath.
    QImage mem = d.copy(x, y, w, h);
    // 8. Mem := Object AND Mem.
    {
        QPainter q(&mem);
        q.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        q.drawImage(0, 0, object);
    }
    // 9. S := Back AND S.
    {
        QPainter q(&s);
        q.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        q.drawImage(0, 0, back);
    }
    // 10. Mem := S OR Mem.
    {
        QPainter q(&mem);
        q.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        q.drawImage(0, 0, s);
    }
    // 11. D := Mem.
    {
        QPainter q(&d);
        q.setCompositionMode(QPainter::CompositionMode_Source);
        q.drawImage(x, y, mem);
    }
    // 12. S := Save.
    {
        QPainter q(&s);
        q.setCompositionMode(QPainter::CompositionMode_Source);
        q.drawImage(0, 0, save);
    }
    // 13. The scratch images go with the scope.
}

void maskScene(QImage &d, const Scene &s)
{
    {
        QPainter q(&d);
        q.drawImage(0, 0, s.floor);
    }
    for (const Item &it : s.items) {
        if (!it.keyed) {
            QPainter q(&d);
            q.drawImage(it.opaque.at, it.opaque.picture, it.opaque.source);
            continue;
        }
        // The paint's temporary copy T of the part of the picture within the control.
        const QImage &pic = it.sprite.picture;
        QImage t(pic.size(), QImage::Format_RGB32);
        {
            QPainter q(&t);
            q.setCompositionMode(QPainter::CompositionMode_Source);
            q.drawImage(0, 0, pic, 0, 0, pic.width(), pic.height());
        }
        drawTransparent(d, t, it.sprite.at.x(), it.sprite.at.y(), kKey);
    }
}

// ---- measurement ----

Scene *g_scene = nullptr;
Widgets *g_floorOnly = nullptr;
Widgets *g_full = nullptr;
std::vector<Layer> g_floorLayers, g_fullLayers;

QImage target() { return QImage(kW, kH, QImage::Format_RGB32); }

void BM_Background(benchmark::State &state)
{
    QImage out = target();
    for (auto _ : state) {
        g_floorOnly->panel.render(&out);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_Scene(benchmark::State &state)
{
    QImage out = target();
    for (auto _ : state) {
        g_full->panel.render(&out);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_BackgroundPaint(benchmark::State &state)
{
    QImage out = target();
    for (auto _ : state) {
        paintLayers(out, g_floorLayers);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_ScenePaint(benchmark::State &state)
{
    QImage out = target();
    for (auto _ : state) {
        paintLayers(out, g_fullLayers);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_MaskScene(benchmark::State &state)
{
    QImage out = target();
    for (auto _ : state) {
        maskScene(out, *g_scene);
        benchmark::DoNotOptimize(out.constBits());
    }
}

// The paint entry point on a display of a scale that is not 1, the background alone or the whole scene.
// The scaled forms are made at the first paint and kept, so each paint after is the copy of a larger area.
void paintScaled(benchmark::State &state, const std::vector<Layer> *layers, qreal scale)
{
    QImage out(qCeil(kW * scale), qCeil(kH * scale), QImage::Format_RGB32);
    out.setDevicePixelRatio(scale);
    paintLayers(out, *layers);
    for (auto _ : state) {
        paintLayers(out, *layers);
        benchmark::DoNotOptimize(out.constBits());
    }
}

BENCHMARK(BM_Background)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskScene)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps the mean time per iteration of each benchmark.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::pair<double, double>> totals; // name -> (seconds, iterations)

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0)
                continue;
            auto &t = totals[r.run_name.function_name];
            t.first += r.real_accumulated_time;
            t.second += static_cast<double>(r.iterations);
        }
    }
    double perIteration(const std::string &name) const
    {
        const auto it = totals.find(name);
        return it == totals.end() || it->second.second == 0 ? 0 : it->second.first / it->second.second;
    }
};

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Scene scene = makeScene();
    Widgets floorOnly, full;
    buildWidgets(floorOnly, scene, false);
    buildWidgets(full, scene, true);
    QCoreApplication::processEvents();
    g_scene = &scene;
    g_floorOnly = &floorOnly;
    g_full = &full;
    g_floorLayers = layersOf(floorOnly);
    g_fullLayers = layersOf(full);

    // The two ways of drawing must give the same picture, or the times compare nothing.
    QImage b = target(), b2 = target(), c = target(), a = target();
    full.panel.render(&b);
    paintLayers(b2, g_fullLayers);
    maskScene(c, scene);
    floorOnly.panel.render(&a);
    const int mismatch = differingPixels(b, c) + differingPixels(b2, c);
    std::printf("scene check: %d of %d pixels differ between the controls (both ways) and the mask method; "
                "the sprites cover %d pixels of the background\n",
                mismatch, kW * kH, differingPixels(a, b));
    if (mismatch != 0)
        return 1;

    for (const qreal scale : {1.5, 2.0}) {
        const std::string at = scale == 2.0 ? "2" : "1.5";
        benchmark::RegisterBenchmark(("BM_BackgroundPaintAt" + at).c_str(), paintScaled, &g_floorLayers, scale)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ScenePaintAt" + at).c_str(), paintScaled, &g_fullLayers, scale)
            ->Unit(benchmark::kMicrosecond);
    }

    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double bg = reporter.perIteration("BM_Background");
    const double sc = reporter.perIteration("BM_Scene");
    const double bgPaint = reporter.perIteration("BM_BackgroundPaint");
    const double scPaint = reporter.perIteration("BM_ScenePaint");
    const double mk = reporter.perIteration("BM_MaskScene");
    if (bg <= 0 || sc <= 0 || bgPaint <= 0 || scPaint <= 0 || mk <= 0) {
        std::printf("not all five benchmarks ran\n");
        return 1;
    }
    // Through QWidget::render, Qt's own compositing of about a hundred widgets is in the figures.
    std::printf("rendered as widgets: scene/background %.2f, mask/scene %.1f\n", sc / bg, mk / sc);
    // Through the paint entry point: the controls' own drawing, like for like with the mask method.
    std::printf("scene/background: %.2f\n", scPaint / bgPaint);
    std::printf("mask/scene: %.1f\n", mk / scPaint);
    // On a scaled display the sprites' share should stay as small as without a scale.
    for (const char *at : {"1.5", "2"}) {
        const double b = reporter.perIteration(std::string("BM_BackgroundPaintAt") + at);
        const double c = reporter.perIteration(std::string("BM_ScenePaintAt") + at);
        if (b > 0 && c > 0)
            std::printf("at scale %s: scene/background %.2f\n", at, c / b);
    }
    return 0;
}
