// The music and sound switches in the player's settings file.
#include "core/settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace core {

namespace {

const char *const kMusicKey = "music";
const char *const kSoundsKey = "sounds";

// QSettings' own default path is fixed at its first use; an explicit file follows XDG_CONFIG_HOME.
bool read(const char *key)
{
    const QSettings s(Settings::fileName(), QSettings::IniFormat);
    return s.value(QLatin1String(key), true).toBool();
}

void write(const char *key, bool on)
{
    QSettings s(Settings::fileName(), QSettings::IniFormat);
    s.setValue(QLatin1String(key), on);
}

} // namespace

QString Settings::fileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kaatola/kaatola.conf");
}

bool Settings::music() { return read(kMusicKey); }
void Settings::setMusic(bool on) { write(kMusicKey, on); }
bool Settings::sounds() { return read(kSoundsKey); }
void Settings::setSounds(bool on) { write(kSoundsKey, on); }

} // namespace core
