#include "dateisperre.h"

#include "systemfehler.h"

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

// Empty when the entry may serve as the lock file: an ordinary file with no other name.
// Otherwise what stands there instead, for the officer.
QString keineEigeneDatei(const struct stat &eintrag)
{
    if (S_ISREG(eintrag.st_mode))
        return eintrag.st_nlink > 1
                   ? QStringLiteral("Die Datei unter diesem Namen hat weitere Namen (eine harte Verknüpfung).")
                   : QString();
    if (S_ISLNK(eintrag.st_mode))
        return QStringLiteral("Unter diesem Namen steht eine symbolische Verknüpfung.");
    if (S_ISDIR(eintrag.st_mode))
        return QStringLiteral("Unter diesem Namen besteht bereits ein Ordner.");
    if (S_ISFIFO(eintrag.st_mode))
        return QStringLiteral("Unter diesem Namen steht eine benannte Pipe.");
    return QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei.");
}

// What a lock file says of its holder. Only a whole text as the program (or QLockFile)
// writes it counts: five lines, a process number, a program and a host.
struct Sperrtext
{
    bool gueltig = false;
    bool vonDiesemRechner = false;
    Dateisperre::Halter halter;
};

Sperrtext sperrtextLesen(int fd)
{
    Sperrtext text;
    char puffer[1024];
    const ssize_t n = ::pread(fd, puffer, sizeof puffer, 0);
    if (n <= 0 || size_t(n) == sizeof puffer || puffer[n - 1] != '\n')
        return text;
    QList<QByteArray> zeilen = QByteArray(puffer, n).split('\n');
    zeilen.removeLast(); // after the last line break
    if (zeilen.size() != 5)
        return text;
    bool zahl = false;
    const qint64 prozess = zeilen[0].toLongLong(&zahl);
    if (!zahl || prozess <= 0 || zeilen[1].isEmpty() || zeilen[2].isEmpty())
        return text;
    text.gueltig = true;
    text.halter = {QString::number(prozess), QString::fromUtf8(zeilen[1]), QString::fromUtf8(zeilen[2])};
    const QByteArray &maschine = zeilen[3];
    text.vonDiesemRechner = zeilen[2] == QSysInfo::machineHostName().toUtf8() &&
                            (maschine.isEmpty() || maschine == QSysInfo::machineUniqueId());
    return text;
}

bool gleicheDatei(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

Dateisperre::Dateisperre(QString sperrdatei) : m_sperrdatei(std::move(sperrdatei)) {}

Dateisperre::~Dateisperre()
{
    if (m_fd >= 0) {
        // Removed while still locked: a program waiting for the file finds it gone, or
        // finds the lock it takes on the old file to be on a file no longer there. Only the
        // file this object locked: whatever else stands under the name by now stays.
        const QByteArray name = QFile::encodeName(m_sperrdatei);
        struct stat offen {};
        struct stat imOrdner {};
        if (::fstat(m_fd, &offen) == 0 && ::lstat(name.constData(), &imOrdner) == 0 && gleicheDatei(offen, imOrdner))
            ::unlink(name.constData());
        ::close(m_fd);
    }
}

Dateisperre::Ergebnis Dateisperre::fehlschlag(int fehlernummer)
{
    m_fehlernummer = fehlernummer;
    return Ergebnis::Fehler;
}

Dateisperre::Ergebnis Dateisperre::keineSperrdatei(QString grund)
{
    m_grund = std::move(grund) + QStringLiteral(" Sie bleibt unverändert.");
    return Ergebnis::KeineSperrdatei;
}

QString Dateisperre::grund() const
{
    return m_grund.isEmpty() && m_fehlernummer != 0 ? SystemfehlerText(m_fehlernummer) : m_grund;
}

Dateisperre::Ergebnis Dateisperre::nehmen()
{
    return sperren(false);
}

Dateisperre::Ergebnis Dateisperre::uebernehmen()
{
    return sperren(true);
}

Dateisperre::Ergebnis Dateisperre::sperren(bool fremdeUebernehmen)
{
    if (m_fd >= 0 || m_ersatz)
        return Ergebnis::Gesperrt;
    m_fehlernummer = 0;
    m_grund.clear();
    m_halter = {};
    const QByteArray name = QFile::encodeName(m_sperrdatei);
    // A lock taken on a file that its holder removed in the meantime counts for nothing:
    // then the file is opened anew.
    for (int versuch = 0; versuch < 10; ++versuch) {
        // Whatever is not an ordinary file of its own is never opened: opening a pipe or a
        // device may already do something, and a link would lead to another file.
        struct stat vorher {};
        if (::lstat(name.constData(), &vorher) == 0) {
            if (QString anderes = keineEigeneDatei(vorher); !anderes.isEmpty())
                return keineSperrdatei(std::move(anderes));
        } else if (errno != ENOENT) {
            return ohneSchreibrecht(errno) ? Ergebnis::KeinSchreibrecht : fehlschlag(errno);
        }
        const int ohneFolgen = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | ohneFolgen, 0666);
        bool nurLesend = false;
        if (fd < 0 && ohneSchreibrecht(errno)) {
            // Another user's lock file, or a folder nobody may write to: a file that is
            // there can still be locked, opened for reading.
            fd = ::open(name.constData(), O_RDONLY | ohneFolgen);
            if (fd < 0 && (ohneSchreibrecht(errno) || errno == ENOENT))
                return Ergebnis::KeinSchreibrecht;
            nurLesend = true;
        }
        if (fd < 0) {
            // Something else took the name between the look and the opening.
            if (errno == ELOOP || errno == EISDIR || errno == ENXIO)
                continue;
            return fehlschlag(errno);
        }
        struct stat offen {};
        if (::fstat(fd, &offen) != 0) {
            const int fehler = errno;
            ::close(fd);
            return fehlschlag(fehler);
        }
        if (QString anderes = keineEigeneDatei(offen); !anderes.isEmpty()) {
            ::close(fd);
            return keineSperrdatei(std::move(anderes));
        }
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
        struct stat imOrdner {};
        if (::lstat(name.constData(), &imOrdner) != 0 || !gleicheDatei(offen, imOrdner)) {
            ::close(fd);
            continue;
        }
        const Sperrtext text = sperrtextLesen(fd);
        if (text.gueltig && !text.vonDiesemRechner && !fremdeUebernehmen) {
            m_halter = text.halter;
            ::close(fd); // left as it was, the other computer's text included
            return Ergebnis::AndererRechner;
        }
        m_fd = fd;
        if (nurLesend)
            return Ergebnis::Gesperrt;
        // As QLockFile writes it: process id, program file, host, machine, boot.
        const QByteArray inhalt = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                  QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                                  QSysInfo::bootUniqueId() + '\n';
        // The text only informs: the lock holds without it (a full disk). A text broken
        // off half way is emptied, so no later start reads a strange host from it.
        if (::ftruncate(fd, 0) == 0 && !allesSchreiben(fd, inhalt))
            (void)::ftruncate(fd, 0);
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
