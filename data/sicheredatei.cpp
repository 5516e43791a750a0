#include "sicheredatei.h"

#include "systemfehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> erzwungenerSchritt{0};
std::atomic<int> erzwungeneFehlernummer{0};

// False (with errno set) when a test asked this step to fail.
bool schrittErlaubt()
{
    int rest = erzwungenerSchritt.load();
    while (rest > 0) {
        if (erzwungenerSchritt.compare_exchange_weak(rest, rest - 1)) {
            if (rest == 1) {
                errno = erzwungeneFehlernummer.load();
                return false;
            }
            return true;
        }
    }
    return true;
}

// The hidden names the writer gives its files beside a target "X": the new content in
// ".X.<hex>.tmp" until it is renamed over X, the old content in ".X.alt.<hex>" until all files
// of one writing are in place (<hex>: one to six hexadecimal digits, chosen at random).
QString zufallsKennung()
{
    return QString::number(QRandomGenerator::global()->generate() % 0xFFFFFF, 16);
}

QString temporaerName(const QFileInfo &ziel)
{
    return ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName() + u'.' + zufallsKennung() + QStringLiteral(".tmp");
}

QString sicherungsName(const QFileInfo &ziel)
{
    return ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName() + QStringLiteral(".alt.") + zufallsKennung();
}

QRegularExpression restMuster(const QString &name)
{
    return QRegularExpression(QStringLiteral("^\\.%1\\.(?:[0-9a-f]{1,6}\\.tmp|alt\\.[0-9a-f]{1,6})$")
                                  .arg(QRegularExpression::escape(name)));
}

QByteArray systemname(const QString &pfad)
{
    return QFile::encodeName(pfad);
}

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int HoechstensVerknuepfungen = 40;

QString ordnerVon(const QString &pfad)
{
    const qsizetype schnitt = pfad.lastIndexOf(u'/');
    return schnitt <= 0 ? QStringLiteral("/") : pfad.left(schnitt);
}

QString imOrdner(const QString &ordner, const QString &name)
{
    return ordner.endsWith(u'/') ? ordner + name : ordner + u'/' + name;
}

// The target of a symbolic link, as stored in it; none (errno set) when it cannot be read.
std::optional<QString> verknuepfungsziel(const QByteArray &link)
{
    QByteArray puffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t laenge = ::readlink(link.constData(), puffer.data(), static_cast<size_t>(puffer.size()));
        if (laenge < 0)
            return std::nullopt;
        if (laenge < puffer.size())
            return QFile::decodeName(puffer.left(laenge));
        puffer.resize(puffer.size() * 2);
    }
}

// A folder that everybody may write to and that has the sticky bit, as /tmp.
bool gemeinsam(const struct stat &ordner)
{
    return (ordner.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

QString fremdeVerknuepfungText(const QString &link, Pfadzweck zweck)
{
    return QStringLiteral("Die symbolische Verknüpfung „%1“ gehört einem anderen Benutzer und liegt in einem Ordner, "
                          "den alle Benutzer gemeinsam beschreiben dürfen. Ihr wird nicht gefolgt, denn sie könnte %2.")
        .arg(QDir::toNativeSeparators(link),
             zweck == Pfadzweck::Schreiben ? QStringLiteral("das Schreiben auf eine fremde Datei umlenken")
                                           : QStringLiteral("das Programm in einen fremden Ordner umlenken"));
}

// The file that is really replaced: the end of a chain of symbolic links, however long; the
// links themselves stay. A chain that never ends (a loop), or that passes another user's
// link in a shared folder, raises a SchreibFehler naming the path given.
QString zielpfad(const QString &pfad)
{
    try {
        return EchterPfad(pfad, Pfadzweck::Schreiben);
    } catch (const PfadAbgewiesen &f) {
        throw SchreibFehler(pfad, f.meldung());
    }
}

struct Systemfehler
{
    int nummer;
};

[[noreturn]] void scheitern()
{
    throw Systemfehler{errno};
}

// A temporary file beside the target; removed again unless it was renamed away.
class TemporaereDatei
{
public:
    explicit TemporaereDatei(const QString &ziel)
    {
        const QFileInfo info(ziel);
        for (int versuch = 0; versuch < 100; ++versuch) {
            const QString name = temporaerName(info);
            if (!schrittErlaubt())
                scheitern();
            // 0666: the umask decides, as for any new file.
            m_fd = ::open(systemname(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_name = name;
                return;
            }
            if (errno != EEXIST)
                scheitern();
        }
        scheitern();
    }
    ~TemporaereDatei()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(systemname(m_name).constData());
    }
    TemporaereDatei(const TemporaereDatei &) = delete;
    TemporaereDatei &operator=(const TemporaereDatei &) = delete;

    const QString &name() const { return m_name; }

    // Appends the bytes, every write checked.
    void schreiben(QByteArrayView bytes)
    {
        const char *daten = bytes.data();
        qsizetype rest = bytes.size();
        while (rest > 0) {
            if (!schrittErlaubt())
                scheitern();
            const ssize_t geschrieben = ::write(m_fd, daten, static_cast<size_t>(std::min<qsizetype>(rest, 1 << 20)));
            if (geschrieben < 0) {
                if (errno == EINTR)
                    continue;
                scheitern();
            }
            if (geschrieben == 0) {
                errno = EIO;
                scheitern();
            }
            daten += geschrieben;
            rest -= geschrieben;
        }
    }

    // Syncs and closes; the rights of a replaced file are kept.
    void abschliessen(const QString &ziel)
    {
        struct stat alt;
        if (::stat(systemname(ziel).constData(), &alt) == 0 && ::fchmod(m_fd, alt.st_mode & 07777) != 0)
            scheitern();
        if (!schrittErlaubt() || ::fsync(m_fd) != 0)
            scheitern();
        const int fd = m_fd;
        m_fd = -1;
        // close() can be the first to report a failed write (network file systems).
        if (!schrittErlaubt() || ::close(fd) != 0)
            scheitern();
    }

    void fuellen(const QByteArray &inhalt, const QString &ziel)
    {
        schreiben(inhalt);
        abschliessen(ziel);
    }

    // The file is now under another name: nothing left to remove.
    void uebergeben() { m_name.clear(); }

private:
    int m_fd = -1;
    QString m_name;
};

void umbenennen(const QString &von, const QString &nach)
{
    if (!schrittErlaubt() || ::rename(systemname(von).constData(), systemname(nach).constData()) != 0)
        scheitern();
}

// The rename is only durable once the folder is synced; a failure here changes nothing
// that could still be undone, so it is not reported.
void ordnerSynchronisieren(const QString &datei)
{
    const int fd = ::open(systemname(QFileInfo(datei).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool schreibgeschuetzt(const struct stat &info)
{
    return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// What stands under the target's name, as a message names it: "ein Gerät", "eine Pipe (FIFO)".
QString artVon(mode_t modus)
{
    if (S_ISCHR(modus) || S_ISBLK(modus))
        return QStringLiteral("ein Gerät");
    if (S_ISFIFO(modus))
        return QStringLiteral("eine Pipe (FIFO)");
    if (S_ISSOCK(modus))
        return QStringLiteral("ein Socket");
    return QStringLiteral("etwas anderes");
}

// Only a regular file is replaced, and not one marked read-only: such a file is left as it
// is, even where the folder would let us replace it and for root, whom the system lets
// write anything (so the rights are read, not asked for with access()). The reason names
// the end of a link chain, as the link itself is no such thing.
void zielPruefen(const QString &pfad, const QString &ziel)
{
    struct stat info;
    if (::stat(systemname(ziel).constData(), &info) != 0)
        return; // a new file; whatever keeps it from being made shows when it is tried
    struct stat eigen;
    const bool verknuepft = ::lstat(systemname(pfad).constData(), &eigen) == 0 && S_ISLNK(eigen.st_mode);
    const QString wohin = QStringLiteral("Die Verknüpfung führt zu „%1“").arg(QDir::toNativeSeparators(ziel));
    if (S_ISDIR(info.st_mode))
        throw SchreibFehler(pfad, verknuepft ? wohin + QStringLiteral(", einem Ordner.") : SystemfehlerText(EISDIR));
    if (!S_ISREG(info.st_mode)) {
        const QString art = artVon(info.st_mode);
        throw SchreibFehler(pfad, verknuepft ? QStringLiteral("%1: dort steht %2, keine gewöhnliche Datei.").arg(wohin, art)
                                             : QStringLiteral("Unter diesem Namen steht %1, keine gewöhnliche Datei.").arg(art));
    }
    if (schreibgeschuetzt(info))
        throw SchreibFehler(pfad, verknuepft ? wohin + QStringLiteral(", und diese Datei ist schreibgeschützt.")
                                             : QStringLiteral("Die Datei ist schreibgeschützt."));
}

// The old content of a target, kept under a name of its own until all files are in place.
class Sicherung
{
public:
    explicit Sicherung(const QString &ziel) : m_ziel(ziel)
    {
        if (!QFileInfo::exists(ziel))
            return;
        // A hard link costs no space; where the file system has none, a copy is made.
        const QString name = sicherungsName(QFileInfo(ziel));
        if (::link(systemname(ziel).constData(), systemname(name).constData()) == 0) {
            m_name = name;
            return;
        }
        QFile alt(ziel);
        if (!alt.open(QIODevice::ReadOnly))
            scheitern();
        const QByteArray inhalt = alt.readAll();
        if (alt.error() != QFileDevice::NoError) {
            errno = EIO;
            scheitern();
        }
        m_kopie = std::make_unique<TemporaereDatei>(ziel);
        m_kopie->fuellen(inhalt, ziel);
        m_name = m_kopie->name();
    }
    ~Sicherung()
    {
        if (!m_name.isEmpty() && !m_kopie)
            ::unlink(systemname(m_name).constData());
    }
    Sicherung(const Sicherung &) = delete;
    Sicherung &operator=(const Sicherung &) = delete;

    // Puts the old state back: the old file, or no file where there was none.
    void zurueck()
    {
        if (m_name.isEmpty()) {
            ::unlink(systemname(m_ziel).constData());
            return;
        }
        if (::rename(systemname(m_name).constData(), systemname(m_ziel).constData()) == 0) {
            if (m_kopie)
                m_kopie->uebergeben();
            m_name.clear();
        }
    }

private:
    QString m_ziel;
    QString m_name;
    std::unique_ptr<TemporaereDatei> m_kopie;
};

} // namespace

SchreibFehler::SchreibFehler(QString pfad, QString grund)
    : Fehler(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.\n(%2)").arg(QDir::toNativeSeparators(pfad), grund)),
      m_pfad(std::move(pfad)), m_grund(std::move(grund))
{
}

void DateiSicherSchreiben(const QString &pfad, const QByteArray &inhalt)
{
    DateiSicherSchreiben(pfad, [&inhalt](const Stueckschreiber &schreiben) { schreiben(inhalt); });
}

void DateiSicherSchreiben(const QString &pfad, const std::function<void(const Stueckschreiber &)> &erzeugen)
{
    const QString ziel = zielpfad(pfad);
    zielPruefen(pfad, ziel);
    std::unique_ptr<TemporaereDatei> neu;
    try {
        neu = std::make_unique<TemporaereDatei>(ziel);
        erzeugen([&neu](QByteArrayView stueck) { neu->schreiben(stueck); });
        neu->abschliessen(ziel);
        umbenennen(neu->name(), ziel);
    } catch (const Systemfehler &f) {
        throw SchreibFehler(pfad, SystemfehlerText(f.nummer));
    }
    neu->uebergeben();
    ordnerSynchronisieren(ziel);
}

void DateienSicherSchreiben(const QList<Schreibauftrag> &dateien)
{
    if (dateien.size() == 1) {
        DateiSicherSchreiben(dateien.front().pfad, dateien.front().inhalt);
        return;
    }
    QStringList ziele;
    for (const Schreibauftrag &d : dateien) {
        ziele << zielpfad(d.pfad);
        zielPruefen(d.pfad, ziele.constLast());
    }

    // Every new content complete on the disk before any target is touched.
    std::vector<std::unique_ptr<TemporaereDatei>> neu;
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        try {
            neu.push_back(std::make_unique<TemporaereDatei>(ziele.at(i)));
            neu.back()->fuellen(dateien.at(i).inhalt, ziele.at(i));
        } catch (const Systemfehler &f) {
            throw SchreibFehler(dateien.at(i).pfad, SystemfehlerText(f.nummer));
        }
    }

    // Several files: the old ones are kept aside until all new ones are in place, so a
    // failed rename can put back those already replaced.
    std::vector<std::unique_ptr<Sicherung>> sicherungen;
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        try {
            sicherungen.push_back(std::make_unique<Sicherung>(ziele.at(i)));
        } catch (const Systemfehler &f) {
            throw SchreibFehler(dateien.at(i).pfad, SystemfehlerText(f.nummer));
        }
    }
    for (qsizetype i = 0; i < dateien.size(); ++i) {
        try {
            umbenennen(neu[static_cast<size_t>(i)]->name(), ziele.at(i));
            neu[static_cast<size_t>(i)]->uebergeben();
        } catch (const Systemfehler &f) {
            for (qsizetype j = i - 1; j >= 0; --j)
                sicherungen[static_cast<size_t>(j)]->zurueck();
            throw SchreibFehler(dateien.at(i).pfad, SystemfehlerText(f.nummer));
        }
    }
    for (const QString &ziel : ziele)
        ordnerSynchronisieren(ziel);
}

PfadAbgewiesen::PfadAbgewiesen(QString grund, QString verknuepfung)
    : Fehler(std::move(grund)), m_verknuepfung(std::move(verknuepfung))
{
}

QString EchterPfad(const QString &pfad, Pfadzweck zweck)
{
    const QString absolut = QDir::isAbsolutePath(pfad) ? pfad : imOrdner(QDir::currentPath(), pfad);
    // The part resolved so far holds no link and no "..", so its folder is its lexical parent.
    QString erledigt = QStringLiteral("/");
    QStringList rest = absolut.split(u'/', Qt::SkipEmptyParts);
    int verknuepfungen = 0;
    while (!rest.isEmpty()) {
        const QString teil = rest.takeFirst();
        if (teil == QLatin1String("."))
            continue;
        if (teil == QLatin1String("..")) {
            erledigt = ordnerVon(erledigt);
            continue;
        }
        const QString eintrag = imOrdner(erledigt, teil);
        struct stat info;
        if (::lstat(systemname(eintrag).constData(), &info) != 0) {
            // Not there (yet): whatever keeps it from being used shows when it is tried.
            rest.prepend(teil);
            return imOrdner(erledigt, rest.join(u'/'));
        }
        if (!S_ISLNK(info.st_mode)) {
            erledigt = eintrag;
            continue;
        }
        if (++verknuepfungen > HoechstensVerknuepfungen)
            throw PfadAbgewiesen(SystemfehlerText(ELOOP));
        struct stat ordner;
        if (::stat(systemname(erledigt).constData(), &ordner) != 0)
            throw PfadAbgewiesen(SystemfehlerText(errno));
        // The kernel's rule (fs.protected_symlinks), whether or not it is switched on here.
        if (gemeinsam(ordner) && info.st_uid != ::geteuid() && info.st_uid != ordner.st_uid)
            throw PfadAbgewiesen(fremdeVerknuepfungText(eintrag, zweck), eintrag);
        const std::optional<QString> ziel = verknuepfungsziel(systemname(eintrag));
        if (!ziel)
            throw PfadAbgewiesen(SystemfehlerText(errno));
        // A relative target counts from the link's folder.
        if (QDir::isAbsolutePath(*ziel))
            erledigt = QStringLiteral("/");
        rest = ziel->split(u'/', Qt::SkipEmptyParts) + rest;
    }
    return erledigt;
}

bool FremderEintrag(const QString &pfad)
{
    struct stat eintrag;
    struct stat ordner;
    if (::lstat(systemname(pfad).constData(), &eintrag) != 0 || ::stat(systemname(ordnerVon(pfad)).constData(), &ordner) != 0)
        return false;
    return (ordner.st_mode & S_ISVTX) != 0 && eintrag.st_uid != ::geteuid() && ordner.st_uid != ::geteuid();
}

bool AlsSchreibgeschuetztMarkiert(const QString &pfad)
{
    struct stat info;
    return ::stat(systemname(pfad).constData(), &info) == 0 && schreibgeschuetzt(info);
}

void SchreibresteEntfernen(const QString &ordner, const QStringList &namen)
{
    QString echt;
    try {
        echt = EchterPfad(ordner, Pfadzweck::Ordner);
    } catch (const PfadAbgewiesen &) {
        return;
    }
    QList<QRegularExpression> muster;
    for (const QString &name : namen)
        muster << restMuster(name);
    // NoSymLinks: a link of such a name stays, and so does what it names.
    for (const QFileInfo &info : QDir(echt).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (info.isSymLink() || !info.isFile() || FremderEintrag(info.filePath()))
            continue;
        const QString name = info.fileName();
        if (std::any_of(muster.cbegin(), muster.cend(), [&name](const QRegularExpression &m) { return m.match(name).hasMatch(); }))
            QFile::remove(info.filePath());
    }
}

namespace SicheresSchreiben {

void fehlerErzwingen(int schritt, int fehlernummer)
{
    erzwungeneFehlernummer = fehlernummer;
    erzwungenerSchritt = schritt;
}

int ausstehendeSchritte()
{
    return erzwungenerSchritt.load();
}

} // namespace SicheresSchreiben
