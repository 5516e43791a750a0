#include "kennungssperre.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Far beyond the data of any database and beyond the bytes SQLite locks (at 1 GiB).
static_assert(sizeof(off_t) >= 8, "build with large-file offsets (_FILE_OFFSET_BITS=64)");
constexpr off_t sperrbyte = off_t(1) << 62;

using Kennung = std::pair<quint64, quint64>;

// The files this process holds a lock on. A second lock on one of them is refused without
// opening the file: closing that descriptor again would drop SQLite's locks on the file.
std::set<Kennung> &gehalteneKennungen()
{
    static std::set<Kennung> gehalten;
    return gehalten;
}

} // namespace

Kennungssperre::Kennungssperre(QString datei) : m_datei(std::move(datei)) {}

Kennungssperre::~Kennungssperre()
{
    if (m_fd >= 0) {
        gehalteneKennungen().erase(m_kennung);
        ::close(m_fd);
    }
}

Kennungssperre::Ergebnis Kennungssperre::nehmen()
{
    if (m_fd >= 0)
        return Ergebnis::Gesperrt;
    m_fehlernummer = 0;
    const QByteArray name = QFile::encodeName(m_datei);
    struct stat vorher {};
    if (::stat(name.constData(), &vorher) != 0) {
        m_fehlernummer = errno;
        return Ergebnis::NichtMoeglich;
    }
    if (gehalteneKennungen().count(Kennung(vorher.st_dev, vorher.st_ino)) != 0)
        return Ergebnis::Belegt;
    // A write lock needs a descriptor open for writing. Opening never creates the file.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    struct stat offen {};
    if (fd < 0 || ::fstat(fd, &offen) != 0) {
        m_fehlernummer = errno;
        if (fd >= 0)
            ::close(fd);
        return Ergebnis::NichtMoeglich;
    }
    struct flock sperre {};
    sperre.l_type = F_WRLCK;
    sperre.l_whence = SEEK_SET;
    sperre.l_start = sperrbyte;
    sperre.l_len = 1;
    int r;
    do {
        r = ::fcntl(fd, F_OFD_SETLK, &sperre);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int fehler = errno;
        ::close(fd);
        if (fehler == EAGAIN || fehler == EACCES)
            return Ergebnis::Belegt;
        m_fehlernummer = fehler;
        return Ergebnis::NichtMoeglich;
    }
    m_fd = fd;
    m_kennung = Kennung(offen.st_dev, offen.st_ino);
    gehalteneKennungen().insert(m_kennung);
    return Ergebnis::Gesperrt;
}
