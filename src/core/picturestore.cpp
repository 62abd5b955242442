// The built-in pictures: the resource object compiled into the program, read by name.
#include "core/picturestore.h"

#include "ui/image.h"

// The pictures come in a library object that nothing else refers to; naming its initializer here
// keeps the linker from leaving it out of the program. Outside any namespace, as the initializer is.
static void initArtResource() { Q_INIT_RESOURCE(kaatola_art); }

namespace core {

void registerBuiltInPictures()
{
    static const bool done = [] {
        initArtResource();
        return true;
    }();
    (void)done;
}

QImage builtInPicture(const QString &name)
{
    registerBuiltInPictures();
    // A picture that is not built in stays empty: the game goes on without it. Held with a palette,
    // as the pictures read from files are.
    return ui::compactPicture(QImage(QStringLiteral(":/art/%1.png").arg(name)));
}

QIcon builtInIcon()
{
    registerBuiltInPictures();
    return QIcon(QStringLiteral(":/art/KaatolaIcon.png"));
}

} // namespace core
