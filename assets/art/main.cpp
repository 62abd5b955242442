// artgen: draws every picture of the game and writes them where the build expects them.
#include "artset.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

// A built-in opaque picture of at most 256 colours is stored with a palette, as the game holds it:
// it is read without a conversion. Anything else keeps its full colour.
QImage storedForm(const QImage &img)
{
    if (img.hasAlphaChannel())
        return img.convertToFormat(QImage::Format_ARGB32);
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return indexed.convertToFormat(QImage::Format_RGB32) == rgb ? indexed : rgb;
}

// The full-window pictures are 24-bit bitmaps.
bool saveBmp(const QImage &img, const QString &path)
{
    return img.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

int fail(const QString &what)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Text is drawn with installed fonts; no display is needed for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 6)
        return fail(QStringLiteral("usage: artgen GAME_DIR ART_DIR ART_QRC PREVIEW_PNG ICON_DIR"));
    const QString gameDir = QString::fromLocal8Bit(argv[1]);
    const QString artDir = QString::fromLocal8Bit(argv[2]);
    const QString qrcPath = QString::fromLocal8Bit(argv[3]);
    const QString previewPath = QString::fromLocal8Bit(argv[4]);
    const QString iconDir = QString::fromLocal8Bit(argv[5]);
    QDir().mkpath(gameDir);
    QDir().mkpath(artDir);

    const QImage back = art::makeBackground();
    art::ArtSet set;
    art::addTrees(set);
    art::addBuildings(set, back);
    art::addAnimals(set, back);
    art::addInfoPictures(set);
    art::addPortraitsAndGoods(set);

    const art::ArtSet files = {{QStringLiteral("BACK.BMP"), back, QColor()},
                               {QStringLiteral("ALKU.BMP"), art::makeStartScreen(), QColor()},
                               {QStringLiteral("KUOLEMA.BMP"), art::makeDeathScreen(), QColor()},
                               {QStringLiteral("LOPPU.BMP"), art::makeEndScreen(), QColor()}};
    for (const art::Picture &f : files)
        if (!saveBmp(f.image, gameDir + QLatin1Char('/') + f.name))
            return fail(QStringLiteral("cannot write %1").arg(f.name));

    QSet<QString> seen;
    QString qrc;
    QTextStream q(&qrc);
    q << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/art\">\n";
    for (const art::Picture &p : set) {
        if (seen.contains(p.name))
            return fail(QStringLiteral("picture %1 made twice").arg(p.name));
        seen.insert(p.name);
        const QString file = artDir + QLatin1Char('/') + p.name + QStringLiteral(".png");
        // Opaque pictures are stored without alpha unless they carry one on purpose (the window icon).
        if (!storedForm(p.image).save(file, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(file));
        q << "  <file alias=\"" << p.name << ".png\">" << file << "</file>\n";
    }
    q << "</qresource>\n</RCC>\n";
    q.flush();

    QFile out(qrcPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc.toUtf8()) < 0)
        return fail(QStringLiteral("cannot write %1").arg(qrcPath));
    out.close();

    // The desktop icons, laid out as the icon theme wants them: ICON_DIR/16x16/apps/kaatola.png …
    for (const QImage &icon : art::makeDesktopIcons()) {
        const QString dir = iconDir + QStringLiteral("/%1x%1/apps").arg(icon.width());
        QDir().mkpath(dir);
        if (!icon.save(dir + QStringLiteral("/kaatola.png"), "PNG"))
            return fail(QStringLiteral("cannot write %1/kaatola.png").arg(dir));
    }

    if (!art::makePreview(set, files).save(previewPath, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(previewPath));
    return 0;
}
