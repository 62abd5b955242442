// The Finnish texts of the system's file errors.
#include "files/reasons.h"

#include <sys/stat.h>

#include <cerrno>

namespace files {

namespace {

// An errno value and its text while reading, writing and creating; a null text repeats the one before.
struct Row {
    int error;
    // Filled in for each row of the table, since it is the text the other two columns fall back
    // on.
    const char *reading;
    const char *writing;
    // Null here falls back on `writing`, and on `reading` when that is null too.
    const char *creating;
};

// Searched from the top, and the first row with the number wins. Codes that share a text, such as
// EMFILE and ENFILE, still need a row each, because the lookup compares single numbers.
constexpr Row kRows[] = {
    {ENOENT, "tiedostoa ei löydy", nullptr, "kansiota ei löydy"},
    {ENOTDIR, "polun osa ei ole kansio", nullptr, nullptr},
    {EACCES, "tiedostoon ei ole lukuoikeutta", "tiedostoon ei ole kirjoitusoikeutta",
     "kansioon ei ole kirjoitusoikeutta"},
    {EPERM, "toiminto ei ole sallittu", nullptr, nullptr},
    {EROFS, "levylle ei voi kirjoittaa, se on vain luettavissa", nullptr, nullptr},
    {EISDIR, "se on kansio", nullptr, nullptr},
    {ELOOP, "linkit kiertävät kehää tai niitä on liikaa peräkkäin", nullptr, nullptr},
    {ENAMETOOLONG, "nimi on liian pitkä", nullptr, nullptr},
    {ENOSPC, "levy on täynnä", nullptr, nullptr},
    {EDQUOT, "levytilakiintiö on täynnä", nullptr, nullptr},
    {EFBIG, "tiedosto kasvaisi suuremmaksi kuin on sallittu", nullptr, nullptr},
    {EIO, "levyn luku- tai kirjoitusvirhe", nullptr, nullptr},
    {EMFILE, "liian monta tiedostoa on auki", nullptr, nullptr},
    {ENFILE, "liian monta tiedostoa on auki", nullptr, nullptr},
    {ENOMEM, "muisti loppui", nullptr, nullptr},
    {ETXTBSY, "tiedosto on käytössä", nullptr, nullptr},
    {EBUSY, "tiedosto on käytössä", nullptr, nullptr},
    {EEXIST, "tiedosto on jo olemassa", nullptr, nullptr},
    {EXDEV, "tiedostot ovat eri levyillä", nullptr, nullptr},
    {ENXIO, "laitetta ei ole", nullptr, nullptr},
    {ENODEV, "laitetta ei ole", nullptr, nullptr},
    {EAGAIN, "tiedosto ei ole valmis", nullptr, nullptr},
    {EINVAL, "järjestelmä ei hyväksynyt pyyntöä", nullptr, nullptr},
    {ESTALE, "verkkolevyn tiedosto ei ole enää saatavilla", nullptr, nullptr},
    {EINTR, "toiminto keskeytyi", nullptr, nullptr},
    {EPIPE, "putken lukija on sulkenut sen", nullptr, nullptr},
    {EBADF, "tiedosto ei ole auki", nullptr, nullptr},
};

} // namespace

QString reason(int errnoValue, Doing doing)
{
    for (const Row &r : kRows) {
        if (r.error != errnoValue)
            continue;
        // Starts from the reading text and lets each later column override it only where it has
        // one. EACCES while removing passes through all three and ends at "kansioon ei ole
        // kirjoitusoikeutta"; ENOENT while writing finds no writing text and stays at "tiedostoa
        // ei löydy".
        const char *text = r.reading;
        if (doing != Doing::Reading && r.writing)
            text = r.writing;
        // Tested after the writing column so that the folder's text wins over the file's: making
        // or unlinking a name needs write permission on the folder.
        if ((doing == Doing::Creating || doing == Doing::Removing) && r.creating)
            text = r.creating;
        return QString::fromUtf8(text);
    }
    // A number outside the table still gives a usable sentence part: 0 becomes "järjestelmävirhe
    // 0".
    return QStringLiteral("järjestelmävirhe %1").arg(errnoValue);
}

QString reason(QFileDevice::FileError error)
{
    // Without a default label the compiler can warn when an enumerator is not handled; the values
    // that say nothing about the cause leave the switch for the general text below it.
    switch (error) {
    case QFileDevice::NoError: break;
    case QFileDevice::ReadError: return QStringLiteral("tiedoston lukeminen epäonnistui");
    case QFileDevice::WriteError: return QStringLiteral("tiedostoon kirjoittaminen epäonnistui");
    case QFileDevice::FatalError: return QStringLiteral("vakava virhe");
    case QFileDevice::ResourceError: return QStringLiteral("levytila tai muisti loppui");
    case QFileDevice::OpenError: return QStringLiteral("tiedostoa ei voi avata");
    case QFileDevice::AbortError: return QStringLiteral("toiminto keskeytettiin");
    case QFileDevice::TimeOutError: return QStringLiteral("aika loppui kesken");
    case QFileDevice::RemoveError: return QStringLiteral("tiedostoa ei voi poistaa");
    case QFileDevice::RenameError: return QStringLiteral("tiedostoa ei voi nimetä uudelleen");
    case QFileDevice::PositionError: return QStringLiteral("tiedostossa ei voi siirtyä");
    case QFileDevice::ResizeError: return QStringLiteral("tiedoston kokoa ei voi muuttaa");
    case QFileDevice::PermissionsError: return QStringLiteral("oikeuksia ei voi muuttaa");
    case QFileDevice::CopyError: return QStringLiteral("tiedostoa ei voi kopioida");
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("tuntematon syy");
}

// `throughLink` only picks the wording; `mode` must already describe the link's target when it is
// true, as `writeTarget` does by calling `stat` first.
QString notRegular(mode_t mode, bool throughLink)
{
    struct Kind {
        bool is;
        const char *itself, *linked;
    };
    // A mode holds one file type, so at most one row is true and their order does not matter.
    const Kind kinds[] = {
        {S_ISDIR(mode), "se on kansio", "se on linkki kansioon"},
        {S_ISFIFO(mode), "se on nimetty putki", "se on linkki nimettyyn putkeen"},
        {S_ISCHR(mode) || S_ISBLK(mode), "se on laite", "se on linkki laitteeseen"},
        {S_ISSOCK(mode), "se on pistoke", "se on linkki pistokkeeseen"},
        {S_ISLNK(mode), "se on linkki", "se on linkki"}, // a link not followed
    };
    for (const Kind &k : kinds)
        if (k.is)
            return QString::fromUtf8(throughLink ? k.linked : k.itself);
    // A regular file's mode would end up here too, so callers test S_ISREG before asking.
    return throughLink ? QStringLiteral("se on linkki, jonka kohde ei ole tavallinen tiedosto")
                       : QStringLiteral("se ei ole tavallinen tiedosto");
}

// `openFailure` picks this when an open gives ENOENT although `lstat` still finds a link under the
// name.
QString danglingLink() { return QStringLiteral("se on linkki, jonka kohdetta ei ole"); }

// `readAll` throws this only above its limit: with a limit of 100, a file of 100 bytes is read and
// one of 101 is refused.
QString tooLarge() { return QStringLiteral("tiedosto on liian suuri"); }

// `writeTarget` gives this when the target's canonical folder differs from the link's own.
QString linkOutOfFolder() { return QStringLiteral("se on linkki toisessa kansiossa olevaan tiedostoon"); }

QString noHomeFolder() { return QStringLiteral("kotikansiota ei löydy"); }

} // namespace files
