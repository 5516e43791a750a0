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
    const bool dieserName = zeilen[2] == QSysInfo::machineHostName().toUtf8();
    text.vonDiesemRechner = dieserName && (maschine.isEmpty() || maschine == QSysInfo::machineUniqueId());
    text.halter.gleicherName = dieserName && !text.vonDiesemRechner;
    return text;
}

bool gleicheDatei(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::function<void(Dateisperre::Schritt)> &zwischenschritt()
{
    static std::function<void(Dateisperre::Schritt)> schritt;
    return schritt;
}

void schrittAnkuendigen(Dateisperre::Schritt schritt)
{
    if (zwischenschritt())
        zwischenschritt()(schritt);
}

// Closes the descriptor when it goes, unless it was handed on.
class Deskriptor
{
public:
    explicit Deskriptor(int fd = -1) : m_fd(fd) {}
    ~Deskriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Deskriptor(const Deskriptor &) = delete;
    Deskriptor &operator=(const Deskriptor &) = delete;
    int fd() const { return m_fd; }
    void setzen(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int abgeben()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// flock() without waiting; 0 or the reason.
int sperreNehmen(int fd)
{
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

} // namespace

Dateisperre::Dateisperre(QString sperrdatei) : m_sperrdatei(std::move(sperrdatei)) {}

Dateisperre::~Dateisperre()
{
    if (m_fd >= 0) {
        // Removed while still locked: a program waiting for the file finds it gone, or
        // finds the lock it takes on the old file to be on a file no longer there. Only the
        // file this object made: whatever else stands under the name by now stays.
        const QByteArray name = QFile::encodeName(m_sperrdatei);
        struct stat offen {};
        struct stat imOrdner {};
        if (m_eigeneDatei && ::fstat(m_fd, &offen) == 0 && ::lstat(name.constData(), &imOrdner) == 0 &&
            gleicheDatei(offen, imOrdner))
            ::unlink(name.constData());
        ::close(m_fd);
    }
}

void Dateisperre::zwischenschrittSetzen(std::function<void(Schritt)> schritt)
{
    zwischenschritt() = std::move(schritt);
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
    // Never follow a link, never wait for a pipe, never take a terminal.
    const int ohneFolgen = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    // Another program may take, release or remove the file at any moment: whatever changed
    // under our hands is looked at anew.
    for (int versuch = 0; versuch < 10; ++versuch) {
        // The lock file that is there (its program ended, or still runs). Whatever is not an
        // ordinary file of its own is never opened: opening a pipe or a device may already
        // do something, and a link would lead to another file.
        Deskriptor alt;
        struct stat vorher {};
        if (::lstat(name.constData(), &vorher) == 0) {
            if (QString anderes = keineEigeneDatei(vorher); !anderes.isEmpty())
                return keineSperrdatei(std::move(anderes));
            schrittAnkuendigen(Schritt::Oeffnen);
            // For reading only: its text is read, never written.
            alt.setzen(::open(name.constData(), O_RDONLY | ohneFolgen));
            if (alt.fd() < 0) {
                if (errno == ENOENT || errno == ELOOP || errno == ENXIO)
                    continue; // something else took the name between the look and the opening
                return ohneSchreibrecht(errno) ? Ergebnis::KeinSchreibrecht : fehlschlag(errno);
            }
            struct stat offen {};
            if (::fstat(alt.fd(), &offen) != 0)
                return fehlschlag(errno);
            if (QString anderes = keineEigeneDatei(offen); !anderes.isEmpty())
                return keineSperrdatei(std::move(anderes));
            if (const int fehler = sperreNehmen(alt.fd()); fehler != 0) {
                if (fehler == EWOULDBLOCK)
                    return Ergebnis::Belegt;
                return ohneSperren(fehler) ? mitQLockFile() : fehlschlag(fehler);
            }
            // Its holder may have removed it meanwhile: a lock on a file no longer there
            // counts for nothing.
            struct stat imOrdner {};
            if (::lstat(name.constData(), &imOrdner) != 0 || !gleicheDatei(offen, imOrdner) ||
                !keineEigeneDatei(imOrdner).isEmpty())
                continue;
            const Sperrtext text = sperrtextLesen(alt.fd());
            if (text.gueltig && !text.vonDiesemRechner && !fremdeUebernehmen) {
                m_halter = text.halter;
                return Ergebnis::AndererRechner; // left as it was, the other computer's text included
            }
            // Free: only its name goes, the file itself stays as it is.
            if (::unlink(name.constData()) != 0) {
                if (errno == ENOENT)
                    continue;
                if (!ohneSchreibrecht(errno))
                    return fehlschlag(errno);
                // A folder nobody may write to, or another user's lock file in a shared
                // folder: the file there is held as it is, and keeps its text.
                m_fd = alt.abgeben();
                m_eigeneDatei = false;
                return Ergebnis::Gesperrt;
            }
            // The old file stays locked until the new one is: a program that opened it
            // meanwhile finds it held, or gone once it gets it.
        } else if (errno != ENOENT) {
            return ohneSchreibrecht(errno) ? Ergebnis::KeinSchreibrecht : fehlschlag(errno);
        }

        // A new lock file, made here and now: O_EXCL fails on anything under the name, a
        // link included, so no other file is ever opened for writing.
        schrittAnkuendigen(Schritt::Anlegen);
        Deskriptor neu(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | ohneFolgen, 0666));
        if (neu.fd() < 0) {
            if (errno == EEXIST)
                continue; // another program was quicker, or something else took the name
            return ohneSchreibrecht(errno) ? Ergebnis::KeinSchreibrecht : fehlschlag(errno);
        }
        struct stat gemacht {};
        if (::fstat(neu.fd(), &gemacht) != 0)
            return fehlschlag(errno);
        const auto eigeneEntfernen = [&name, &gemacht] {
            struct stat imOrdner {};
            if (::lstat(name.constData(), &imOrdner) == 0 && gleicheDatei(gemacht, imOrdner))
                ::unlink(name.constData());
        };
        if (const int fehler = sperreNehmen(neu.fd()); fehler != 0) {
            if (fehler == EWOULDBLOCK)
                return Ergebnis::Belegt; // another program found it and holds it now
            eigeneEntfernen();
            return ohneSperren(fehler) ? mitQLockFile() : fehlschlag(fehler);
        }
        struct stat imOrdner {};
        if (::lstat(name.constData(), &imOrdner) != 0 || !gleicheDatei(gemacht, imOrdner))
            continue; // another program took it over before we held it
        m_fd = neu.abgeben();
        m_eigeneDatei = true;
        // As QLockFile writes it: process id, program file, host, machine, boot.
        const QByteArray inhalt = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                  QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                                  QSysInfo::bootUniqueId() + '\n';
        // The text only informs: the lock holds without it (a full disk). A text broken
        // off half way is emptied (the file is our own), so no later start reads a strange
        // host from it.
        if (!allesSchreiben(m_fd, inhalt))
            (void)::ftruncate(m_fd, 0);
        return Ergebnis::Gesperrt;
    }
    // The file changed under every try: other programs keep taking and releasing it.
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
