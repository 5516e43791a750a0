#include "dateisperre.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ohneSchreibrecht(int fehler)
{
    return fehler == EACCES || fehler == EPERM || fehler == EROFS;
}

// The file system knows no flock (some network shares).
bool ohneSperren(int fehler)
{
    return fehler == ENOLCK || fehler == EOPNOTSUPP || fehler == ENOSYS || fehler == EINVAL;
}

bool allesSchreiben(int fd, const QByteArray &inhalt)
{
    const char *p = inhalt.constData();
    qsizetype rest = inhalt.size();
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        rest -= n;
    }
    return true;
}

// A lock file written on another computer (a shared folder): whether its program still
// runs cannot be told from here, and some shares keep locks to each computer, so it
// counts as held, as QLockFile counts it.
bool vonAnderemRechner(int fd)
{
    char puffer[1024];
    const ssize_t n = ::pread(fd, puffer, sizeof puffer, 0);
    if (n <= 0)
        return false;
    const QList<QByteArray> zeilen = QByteArray(puffer, n).split('\n');
    const QByteArray rechner = zeilen.value(2);
    const QByteArray maschine = zeilen.value(3);
    if (rechner.isEmpty())
        return false;
    return rechner != QSysInfo::machineHostName().toUtf8() ||
           (!maschine.isEmpty() && maschine != QSysInfo::machineUniqueId());
}

} // namespace

Dateisperre::Dateisperre(QString sperrdatei) : m_sperrdatei(std::move(sperrdatei)) {}

Dateisperre::~Dateisperre()
{
    if (m_fd >= 0) {
        // Removed while still locked: a program waiting for the file finds it gone, or
        // finds the lock it takes on the old file to be on a file no longer there.
        ::unlink(QFile::encodeName(m_sperrdatei).constData());
        ::close(m_fd);
    }
}

Dateisperre::Ergebnis Dateisperre::fehlschlag(int fehlernummer)
{
    m_fehlernummer = fehlernummer;
    return Ergebnis::Fehler;
}

Dateisperre::Ergebnis Dateisperre::nehmen()
{
    if (m_fd >= 0 || m_ersatz)
        return Ergebnis::Gesperrt;
    m_fehlernummer = 0;
    const QByteArray name = QFile::encodeName(m_sperrdatei);
    // A lock taken on a file that its holder removed in the meantime counts for nothing:
    // then the file is opened anew.
    for (int versuch = 0; versuch < 10; ++versuch) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        bool nurLesend = false;
        if (fd < 0 && ohneSchreibrecht(errno)) {
            // Another user's lock file, or a folder nobody may write to: a file that is
            // there can still be locked, opened for reading.
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return ohneSchreibrecht(errno) || errno == ENOENT ? Ergebnis::KeinSchreibrecht : fehlschlag(errno);
            nurLesend = true;
        }
        if (fd < 0)
            return fehlschlag(errno);
        int r;
        do {
            r = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (r != 0 && errno == EINTR);
        if (r != 0) {
            const int fehler = errno;
            ::close(fd);
            if (fehler == EWOULDBLOCK)
                return Ergebnis::Belegt;
            return ohneSperren(fehler) ? mitQLockFile() : fehlschlag(fehler);
        }
        struct stat offen {};
        struct stat imOrdner {};
        if (::fstat(fd, &offen) != 0 || ::stat(name.constData(), &imOrdner) != 0 || offen.st_dev != imOrdner.st_dev ||
            offen.st_ino != imOrdner.st_ino) {
            ::close(fd);
            continue;
        }
        if (vonAnderemRechner(fd)) {
            ::close(fd);
            return Ergebnis::Belegt;
        }
        if (nurLesend) {
            m_fd = fd;
            return Ergebnis::Gesperrt;
        }
        // As QLockFile writes it: process id, program file, host, machine, boot.
        const QByteArray inhalt = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                  QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                                  QSysInfo::bootUniqueId() + '\n';
        // The text only informs: the lock holds without it (a full disk). A text broken
        // off half way is emptied, so no later start reads a strange host from it.
        if (::ftruncate(fd, 0) == 0 && !allesSchreiben(fd, inhalt))
            (void)::ftruncate(fd, 0);
        m_fd = fd;
        return Ergebnis::Gesperrt;
    }
    // The file vanished under every try: other programs keep taking and releasing it.
    return fehlschlag(EBUSY);
}

Dateisperre::Ergebnis Dateisperre::mitQLockFile()
{
    auto sperre = std::make_unique<QLockFile>(m_sperrdatei);
    // Not stale by age, only when the program that took it has ended.
    sperre->setStaleLockTime(0);
    if (sperre->tryLock(0)) {
        m_ersatz = std::move(sperre);
        return Ergebnis::Gesperrt;
    }
    switch (sperre->error()) {
    case QLockFile::LockFailedError: return Ergebnis::Belegt;
    case QLockFile::PermissionError: return Ergebnis::KeinSchreibrecht;
    default: return fehlschlag(errno != 0 ? errno : EIO);
    }
}
