// The command line: the help and the version are answered, and anything else refused, before a window is made.
#include "commandline.h"

#include "files/reasons.h"

#include <buildconfig.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>

namespace commandline {

namespace {

// Exit code of a command line the program does not take, as the usual tools have it.
constexpr int kUsageError = 2;

// Written here rather than taken from QCommandLineParser, whose help is in English.
const char *const kHelp = "Käyttö: kaatola [VALITSIN]\n"
                          "Metsuri elää sata päivää mökissä metsän keskellä: kaada puita, myy tukit rekalle\n"
                          "ja pidä huoli, ettei ruoka eikä polttopuu lopu.\n"
                          "\n"
                          "Valitsimet:\n"
                          "  -h, --help       näyttää tämän ohjeen ja lopettaa\n"
                          "  -v, --version    näyttää version ja lopettaa\n"
                          "\n"
                          "Peli lukee ja kirjoittaa työkansiossaan kymmenen parhaan listan HISCORES.DAT\n"
                          "ja keskeneräisen pelin KAATOLA.SAV; musiikin ja äänten asetukset ovat tiedostossa\n"
                          "$XDG_CONFIG_HOME/kaatola/kaatola.conf (oletus ~/.config/kaatola/kaatola.conf).\n"
                          "Asennettu käynnistin kaatola tekee jokaiselle pelaajalle oman kansion\n"
                          "$XDG_DATA_HOME/kaatola (oletus ~/.local/share/kaatola) ja käynnistää pelin siinä.\n"
                          "\n"
                          "Ympäristömuuttujat:\n"
                          "  KAATOLA_SOUNDFONT  musiikin soundfont-tiedosto (SF2); muuten FluidSynthin oletus\n"
                          "                     tai jokin järjestelmän tavallisista paikoista\n"
                          "  KAATOLA_SEED       luku, josta pelin satunnaisluvut alkavat: sama peli uudelleen\n"
                          "\n"
                          "Lisää: man kaatola\n";

const char *const kLicence =
    "Lisenssi GPLv3+: GNU GPL, versio 3 tai uudempi <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
    "Tämä on vapaa ohjelma: sitä saa muuttaa ja levittää. Takuuta ei ole, siinä määrin kuin laki sallii.\n";

// Exit code of an answer that could not be written, as the usual tools have it.
constexpr int kWriteError = 1;

// Whether the whole text reached the stream; errno tells why not.
bool say(std::FILE *to, const QString &text)
{
    errno = 0;
    const bool written = std::fputs(qPrintable(text), to) >= 0;
    return std::fflush(to) == 0 && written && !std::ferror(to);
}

// The answer on standard output, or when it cannot be written there (a full disk, a closed output)
// the reason on standard error and a failed exit: a script must not take a lost answer for one given.
int answer(const QString &text)
{
    if (say(stdout, text))
        return 0;
    const int error = errno;
    say(stderr,
        QStringLiteral("kaatola: vakiotulosteeseen ei voi kirjoittaa: %1\n")
            .arg(files::reason(error, files::Doing::Writing)));
    return kWriteError;
}

// The text with what a terminal would act on shown instead as escapes: control characters as \x1b,
// invisible format characters (direction overrides and the like) as \u202e, and a backslash doubled,
// so that what is echoed back from a command line can neither move the cursor nor hide itself.
QString visible(const QString &text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const auto category = QChar::category(c);
        if (c == U'\\')
            out += QStringLiteral("\\\\");
        else if (category == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QChar(u'0'));
        else if (category == QChar::Other_Format || category == QChar::Separator_Line
                 || category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QChar(u'0'));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

int refuse(const QString &what)
{
    say(stderr, QStringLiteral("kaatola: %1\nOhje: kaatola --help\n").arg(visible(what)));
    return kUsageError;
}

// The option as it was typed, dashes and all, for the name the parser reports.
QString typed(const QStringList &arguments, const QString &name)
{
    for (const QString &a : arguments.mid(1)) {
        const QString option = a.section(u'=', 0, 0);
        if (option == u'-' + name || option == QStringLiteral("--") + name)
            return option;
    }
    return name;
}

} // namespace

std::optional<int> handle(int argc, char **argv)
{
    if (argc <= 1)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // -help and -version as well, as Qt programs take them; -vh is then one unknown name, not two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refuse(QStringLiteral("tuntematon valitsin %1").arg(typed(arguments, unknown.first())));
        // Every option here is a plain switch: the one other failure is a value given to one.
        for (const QString &a : arguments.mid(1))
            if (a.startsWith(u'-') && a.contains(u'='))
                return refuse(QStringLiteral("valitsin %1 ei ota arvoa").arg(a.section(u'=', 0, 0)));
        return refuse(QStringLiteral("virheellinen komentorivi"));
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString extra = parser.positionalArguments().first();
        if (extra.isEmpty())
            return refuse(QStringLiteral("ylimääräinen tyhjä argumentti"));
        return refuse(QStringLiteral("ylimääräinen argumentti %1").arg(extra));
    }
    if (parser.isSet(help))
        return answer(QString::fromUtf8(kHelp));
    if (parser.isSet(version))
        return answer(QStringLiteral("Kaatola %1\n").arg(QStringLiteral(KAATOLA_VERSION))
                      + QString::fromUtf8(kLicence));
    return std::nullopt;
}

} // namespace commandline
