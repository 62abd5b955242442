#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <stdexcept>

#include "forest/placetable.h"

#include "bench.h"

namespace bench {

// Strokes on trees, by clicks or by keys, each timed from the real X input event to the first damage
// of the hit gauge (and, when the stroke fells the tree, of the tree too). Returns what it got before
// the forest closes for the night.
void Run::response(bool keys, int wanted, ResponseResult &out)
{
    sleepUntil(m_dayMs + 1500); // the forest opens
    Display *d = m_x->display();
    const std::optional<TopWindow> win = gameWindow(d);
    if (!win)
        throw std::runtime_error("response: no game window");
    const int oy = win->h - kClientH; // the menu bar
    const Rect gauge = kHitGauge.moved(0, oy), info = kInfoImage.moved(0, oy);
    DamageWatch watch(m_x->name(), win->id);
    Display *xd = watch.display();
    const pid_t pid = m_child.pid;
    const double endMs = m_dayMs + 28500; // the night closes the forest at 30.5 s
    std::mt19937 jitter(12345);

    // Shown gauge: pixels other than the panels' grey and silver.
    auto gaugeShown = [&] {
        const Picture p = grab(xd, win->id, gauge);
        return std::any_of(p.rgb.begin(), p.rgb.end(), [](uint32_t c) { return c != 0x808080 && c != 0xc0c0c0; });
    };
    auto settle = [&](double ms) {
        XFlush(xd);
        watch.pump(ms, [](const DamageWatch::Event &) { return false; });
    };
    // One stroke; tree: where the tree shows (window coordinates), empty when not known.
    auto stroke = [&](const std::optional<Rect> &tree) -> std::optional<bool> {
        settle(40 + double(jitter() % 40));
        // Qt may send several changed rectangles as their bounding box: a damage counts for an item
        // only when the item's pixels did change.
        const Picture gaugeWas = grab(xd, win->id, gauge), infoWas = grab(xd, win->id, info);
        const Picture treeWas = tree ? grab(xd, win->id, *tree) : Picture{};
        auto changed = [&](const Rect &r, const Picture &was) { return grab(xd, win->id, r).rgb != was.rgb; };
        const SchedStat before = schedStat(pid, pid);
        const long long xBefore = runNsOf(m_x->pid(), ""), soundBefore = runNsOf(pid, "SDLAudio");
        StrokeResult s;
        double lastOther = -1e9;
        const double t0 = nowMs();
        if (keys) {
            const KeyCode space = XKeysymToKeycode(xd, XK_space);
            XTestFakeKeyEvent(xd, space, True, CurrentTime);
            XTestFakeKeyEvent(xd, space, False, CurrentTime);
        } else {
            XTestFakeButtonEvent(xd, 1, True, CurrentTime);
            XTestFakeButtonEvent(xd, 1, False, CurrentTime);
        }
        XFlush(xd);
        bool felled = false;
        double gaugeAt = NAN, treeAt = NAN;
        watch.pump(1000, [&](const DamageWatch::Event &e) {
            bool ours = false;
            if (std::isnan(gaugeAt) && e.r.intersects(gauge) && changed(gauge, gaugeWas))
                gaugeAt = e.atMs, ours = true;
            if (!felled && e.r.intersects(info) && changed(info, infoWas))
                felled = true, ours = true;
            if (tree && std::isnan(treeAt) && e.r.intersects(*tree) && changed(*tree, treeWas))
                treeAt = e.atMs, ours = true;
            if (!ours && std::isnan(gaugeAt)) {
                ++s.otherBefore;
                lastOther = e.atMs;
            }
            return !std::isnan(gaugeAt) && (!felled || !tree || !std::isnan(treeAt));
        });
        const SchedStat after = schedStat(pid, pid);
        s.xRunMs = double(runNsOf(m_x->pid(), "") - xBefore) / 1e6;
        s.soundRunMs = double(runNsOf(pid, "SDLAudio") - soundBefore) / 1e6;
        if (std::isnan(gaugeAt))
            return std::nullopt; // no repaint within a second: the stroke did not land
        // A stroke that fells shows at the info box at once; its tree may come in the same flush.
        if (!felled)
            watch.pump(15, [&](const DamageWatch::Event &e) {
                if (!felled && e.r.intersects(info) && changed(info, infoWas))
                    felled = true;
                if (tree && std::isnan(treeAt) && e.r.intersects(*tree) && changed(*tree, treeWas))
                    treeAt = e.atMs;
                return false;
            });
        s.gaugeMs = gaugeAt - t0;
        s.felled = felled;
        s.treeMs = felled && tree ? treeAt - t0 : NAN;
        s.ms = felled && tree && !std::isnan(treeAt) ? std::max(s.gaugeMs, s.treeMs) : s.gaugeMs;
        s.runMs = double(after.runNs - before.runNs) / 1e6;
        s.queueMs = double(after.waitNs - before.waitNs) / 1e6;
        s.otherLastMs = s.otherBefore ? lastOther - t0 : NAN;
        s.atMs = t0 - m_dayMs;
        out.strokes.push_back(s);
        return felled;
    };

    const Picture back = loadBmp(m_subject.cwd + "/BACK.BMP");
    auto backAt = [&](int px, int py) -> std::optional<uint32_t> { // panel coordinates
        if (px < 1 || px - 1 >= back.w || py < 0 || py >= back.h)
            return std::nullopt;
        return back.at(px - 1, py);
    };

    const Picture panel = grab(xd, win->id, kForestPanel.moved(0, oy));
    auto differs = [&](int px, int py) {
        const auto bg = backAt(px, py);
        return bg && panel.at(px, py) != *bg;
    };
    struct Spot {
        int x, y; // panel coordinates
    };
    // Open ground to pass over between trees, as a player's pointer does (it makes the gauge whole).
    std::optional<Spot> ground;
    for (int py = 440; py < 470 && !ground; ++py)
        for (int px = 600; px < 630 && !ground; ++px)
            if (!differs(px, py))
                ground = Spot{px, py};
    auto overGround = [&] {
        if (ground)
            XTestFakeMotionEvent(xd, -1, win->x + kForestPanel.x + ground->x, win->y + oy + kForestPanel.y + ground->y,
                                 CurrentTime);
        settle(60);
    };

    if (!keys) {
        // Trees from the screen: a place whose box shows pixels that are not the forest picture, with a
        // point of its own (no place above it and no animal, smoke, house or pile near it), above its stump.
        const Rect busy[] = {{571, 11, 80, 70},  {219, 299, 80, 70}, {203, 3, 80, 70},   {107, 427, 80, 70},
                             {403, 427, 80, 70}, {194, 160, 90, 45}, {185, 192, 84, 71}, {155, 259, 80, 65}};
        auto boxOf = [](const forest::PlaceBase &b) { return Rect{b.left, b.top - 25, 50, 50}; };
        using Tree = Spot;
        std::vector<Tree> trees;
        for (size_t i = 0; i < forest::kPlaces.size(); ++i) {
            const Rect box = boxOf(forest::kPlaces[i]);
            int count = 0;
            std::optional<Tree> best;
            for (int py = std::max(1, box.y); py < box.y + box.h && py < panel.h - 1; ++py)
                for (int px = std::max(2, box.x); px < box.x + box.w && px < panel.w - 1; ++px) {
                    if (!differs(px, py))
                        continue;
                    ++count;
                    if (best || py > forest::kPlaces[i].top + 10)
                        continue;
                    bool alone = std::none_of(std::begin(busy), std::end(busy),
                                              [&](const Rect &r) { return r.contains(px, py); });
                    for (size_t j = i + 1; alone && j < forest::kPlaces.size(); ++j)
                        alone = !boxOf(forest::kPlaces[j]).contains(px, py);
                    for (int dy = -1; alone && dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            alone = alone && differs(px + dx, py + dy);
                    if (alone)
                        best = Tree{px, py};
                }
            if (count >= 150 && best)
                trees.push_back(*best);
        }
        out.note += std::to_string(trees.size()) + " trees found";
        for (const Tree &t : trees) {
            if (int(out.strokes.size()) >= wanted || nowMs() > endMs)
                break;
            const int sx = win->x + kForestPanel.x + t.x, sy = win->y + oy + kForestPanel.y + t.y;
            overGround();
            XTestFakeMotionEvent(xd, -1, sx, sy, CurrentTime);
            settle(120);
            if (!gaugeShown())
                continue;
            ++out.trees;
            const Rect point{kForestPanel.x + t.x - 1, oy + kForestPanel.y + t.y - 1, 3, 3};
            for (int n = 0; n < 60 && int(out.strokes.size()) < wanted && nowMs() < endMs; ++n) {
                const auto felled = stroke(point);
                if (!felled) {
                    ++out.lost;
                    break;
                }
                if (*felled)
                    break;
            }
        }
        return;
    }

    // Keys: the pointer rests outside the forest, the window takes the keyboard; the arrow keys move
    // the cursor on until it stands on a tree (the hit gauge shows), Space strikes it.
    XTestFakeMotionEvent(xd, -1, win->x + 700, win->y + oy + 540, CurrentTime);
    XSetInputFocus(xd, win->id, RevertToParent, CurrentTime);
    settle(100);
    const KeySym arrows[] = {XK_Right, XK_Down, XK_Right, XK_Left, XK_Down, XK_Up, XK_Right, XK_Down};
    size_t next = 0;
    int misses = 0;
    std::optional<Rect> was;
    auto arrow = [&] {
        const KeyCode k = XKeysymToKeycode(xd, arrows[next++ % std::size(arrows)]);
        XTestFakeKeyEvent(xd, k, True, CurrentTime);
        XTestFakeKeyEvent(xd, k, False, CurrentTime);
        settle(80);
    };
    while (int(out.strokes.size()) < wanted && nowMs() < endMs && misses < 80) {
        // On a tree: the cursor moved (a key with nothing that way leaves it, and the gauge as it was)
        // and the hit gauge shows.
        arrow();
        const std::optional<Rect> tree = cursorFrame(xd, win->id, oy);
        const bool moved = tree && (!was || tree->x != was->x || tree->y != was->y);
        if (tree)
            was = tree;
        if (!moved || !gaugeShown()) {
            ++misses;
            continue;
        }
        misses = 0;
        ++out.trees;
        for (int n = 0; n < 60 && int(out.strokes.size()) < wanted && nowMs() < endMs; ++n) {
            const auto felled = stroke(tree);
            if (!felled) {
                ++out.lost;
                break;
            }
            if (*felled)
                break;
        }
        // The keys leave the hit gauge as the last tree left it, so the next tree would fall at its first
        // stroke: the pointer passes over open ground, which makes it whole, and the keys go on.
        overGround();
        XTestFakeMotionEvent(xd, -1, win->x + 700, win->y + oy + 540, CurrentTime); // and back to rest
        settle(30);
        out.groundPasses++;
    }
    if (out.trees == 0)
        out.keysMissing = true;
}

// The keyboard cursor's frame in the forest (a ring dark outside and light inside): the inside is the
// item it stands on, in window coordinates.
std::optional<Rect> Run::cursorFrame(Display *d, Window w, int oy)
{
    const Rect area = kForestPanel.moved(0, oy);
    const Picture p = grab(d, w, area);
    if (p.w == 0)
        return std::nullopt;
    auto is = [&](int x, int y, uint32_t c) { return x >= 0 && y >= 0 && x < p.w && y < p.h && p.at(x, y) == c; };
    for (int y = 0; y + 6 < p.h; ++y)
        for (int x = 0; x + 6 < p.w; ++x) {
            bool corner = true;
            for (int i = 0; i < 6 && corner; ++i)
                corner = is(x + i, y, 0) && is(x, y + i, 0)
                    && (i == 0 || (is(x + i, y + 1, 0xffffff) && is(x + 1, y + i, 0xffffff)));
            if (!corner)
                continue;
            int r = x, b = y;
            while (is(r + 1, y, 0))
                ++r;
            while (is(x, b + 1, 0))
                ++b;
            if (r - x < 10 || b - y < 10)
                continue;
            return Rect{area.x + x + 2, area.y + y + 2, r - x - 3, b - y - 3};
        }
    return std::nullopt;
}

ResponseFigures responsePhase(Bench &b)
{
    ResponseFigures f;
    const Options &opt = b.opt;
    const Picture &picture = b.picture;
    const fs::path &logs = b.logs;
    const std::string &work = b.work;
    const fs::path &game = b.game;
    const Subject &gameS = b.gameS;
    auto report = [&b](const char *what, int i, const RunResult &r) { b.report(what, i, r); };
    std::vector<StrokeResult> &clicks = f.clicks;
    std::vector<StrokeResult> &presses = f.presses;
    std::string &responseNote = f.responseNote;
    bool &keysMissing = f.keysMissing;
    // 6. Response: strokes on trees by real X input, to the first damage of the hit gauge (and the tree).
    //    One game at a time, nothing else of the benchmark running beside it.
    const std::string keysDir = opt.keysGameDir.empty() ? game.string() : fs::absolute(opt.keysGameDir).string();
    fs::path keysGame = game;
    if (opt.doResponse && !opt.keysGameDir.empty()) {
        keysGame = fs::path(work) / "game-keys";
        copyFolder(keysDir, keysGame);
    }
    const Subject gameKeys{"game", (keysGame / "kaatola").string(), keysGame.string(), true, {}};
    std::printf("response: %d strokes by clicks and %d by keys, one game at a time, KAATOLA_SEED=%d\n", opt.strokes,
                opt.strokes, opt.seed);
    for (int keys = 0; opt.doResponse && keys < 2; ++keys) {
        std::vector<StrokeResult> &into = keys ? presses : clicks;
        for (int i = 0; i < 6 && int(into.size()) < opt.strokes && !(keys && keysMissing); ++i) {
            ResponseResult rr;
            const std::string tag = std::string(keys ? "keys-" : "clicks-") + std::to_string(i + 1);
            const RunResult r = guarded([&](RunResult &) {
                Run run(opt, keys ? gameKeys : gameS, Audio::Music, logs, tag);
                run.setEnv("KAATOLA_SEED", std::to_string(opt.seed + i));
                run.start(picture);
                run.beginDay();
                run.response(keys, opt.strokes - int(into.size()), rr);
            });
            report(tag.c_str(), i + 1, r);
            into.insert(into.end(), rr.strokes.begin(), rr.strokes.end());
            keysMissing = keysMissing || (keys && rr.keysMissing);
            char b[200];
            std::snprintf(b, sizeof b, "%s: %zu strokes on %d trees, %d strokes without a repaint%s%s%s", tag.c_str(),
                          rr.strokes.size(), rr.trees, rr.lost,
                          keys && rr.noFrame ? (", cursor frame not found on " + std::to_string(rr.noFrame)).c_str()
                                             : "",
                          rr.note.empty() ? "" : "; ", rr.note.c_str());
            responseNote += std::string("  ") + b + "\n";
            if (opt.verbose)
                std::printf("  %s\n", b);
        }
    }
    return f;
}

} // namespace bench
