#include "dateisperre.h"
#include "systemfehler.h"
#include "fremdesprogramm.h"
#include "kindprozess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// One holder of a lock file at a time, in this program or another; the file a holder left
// behind when it ended without releasing is taken over; earlier versions of the program,
// which lock with QLockFile, and this one keep off each other.
class TstDateisperre : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nurEinHalter();
    void freigabeEntferntDatei();
    void andererProzessHaeltSie();
    void verlasseneSperreWirdUebernommen_data();
    void verlasseneSperreWirdUebernommen();
    void mitQLockFileVertraeglich();
    void fremdeSperrdateiOhneSchreibrecht();
    void sperrtext_data();
    void sperrtext();
    void fremdenRechnerUebernehmen();
    void keineEigeneDatei_data();
    void keineEigeneDatei();
    void textNichtSchreibbar_data();
    void textNichtSchreibbar();
    void fehlerNenntGrund();
    void vorhandeneDateiWirdNieBeschrieben_data();
    void vorhandeneDateiWirdNieBeschrieben();
    void untergeschobenWirdNichtGefolgt_data();
    void untergeschobenWirdNichtGefolgt();
    void freigabeNurDerEigenenDatei_data();
    void freigabeNurDerEigenenDatei();
    void nichtEntfernbareBleibtWieSieIst();

private:
    // The lock file's first line: the holder's process id.
    QByteArray ersteZeile() const
    {
        QFile f(m_datei);
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_ordner;
    QString m_datei;
};

void TstDateisperre::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    m_datei = m_ordner->filePath(QStringLiteral("Skarbel.mdb.lock"));
}

void TstDateisperre::cleanup()
{
    Dateisperre::zwischenschrittSetzen({});
}

void TstDateisperre::nurEinHalter()
{
    Dateisperre erste(m_datei);
    QCOMPARE(erste.nehmen(), Dateisperre::Ergebnis::Gesperrt);
    // Taking it twice is no error.
    QCOMPARE(erste.nehmen(), Dateisperre::Ergebnis::Gesperrt);
    {
        Dateisperre zweite(m_datei);
        QCOMPARE(zweite.nehmen(), Dateisperre::Ergebnis::Belegt);
    }
    // The refused one removed nothing.
    QVERIFY(QFile::exists(m_datei));
    Dateisperre dritte(m_datei);
    QCOMPARE(dritte.nehmen(), Dateisperre::Ergebnis::Belegt);
    // The file names this process first.
    QCOMPARE(ersteZeile(), QByteArray::number(QCoreApplication::applicationPid()));
}

void TstDateisperre::freigabeEntferntDatei()
{
    {
        Dateisperre sperre(m_datei);
        QCOMPARE(sperre.nehmen(), Dateisperre::Ergebnis::Gesperrt);
    }
    QVERIFY(!QFile::exists(m_datei));
    Dateisperre wieder(m_datei);
    QCOMPARE(wieder.nehmen(), Dateisperre::Ergebnis::Gesperrt);
}

// A second program that holds the lock keeps this one off until it ends.
void TstDateisperre::andererProzessHaeltSie()
{
    FremdesProgramm anderer("datei", m_datei);
    QVERIFY(anderer.haelt());
    {
        Dateisperre hier(m_datei);
        QCOMPARE(hier.nehmen(), Dateisperre::Ergebnis::Belegt);
    }
    anderer.beenden();
    QVERIFY(QFile::exists(m_datei)); // killed: nothing released by hand
    Dateisperre danach(m_datei);
    QCOMPARE(danach.nehmen(), Dateisperre::Ergebnis::Gesperrt);
}

void TstDateisperre::verlasseneSperreWirdUebernommen_data()
{
    QTest::addColumn<bool>("mitQLockFile");
    QTest::newRow("von diesem Programm") << false;
    QTest::newRow("von einer früheren Version (QLockFile)") << true;
}

// A program that crashed leaves its lock file behind; the next one takes it over.
void TstDateisperre::verlasseneSperreWirdUebernommen()
{
    QFETCH(bool, mitQLockFile);
    // The child ends while it holds the lock, without releasing it, as a crash would.
    QCOMPARE(kindprozess([&]() -> int {
                 if (mitQLockFile) {
                     QLockFile sperre(m_datei);
                     ::_exit(sperre.tryLock(0) ? 0 : 1);
                 }
                 Dateisperre sperre(m_datei);
                 ::_exit(sperre.nehmen() == Dateisperre::Ergebnis::Gesperrt ? 0 : 1);
             }),
             0);
    QVERIFY(QFile::exists(m_datei));
    Dateisperre sperre(m_datei);
    QCOMPARE(sperre.nehmen(), Dateisperre::Ergebnis::Gesperrt);
    QCOMPARE(ersteZeile(), QByteArray::number(QCoreApplication::applicationPid()));
}

// An earlier version locks with QLockFile: neither takes the database from the other.
void TstDateisperre::mitQLockFileVertraeglich()
{
    {
        QLockFile frueher(m_datei);
        frueher.setStaleLockTime(0);
        QVERIFY(frueher.tryLock(0));
        Dateisperre jetzt(m_datei);
        QCOMPARE(jetzt.nehmen(), Dateisperre::Ergebnis::Belegt);
    }
    Dateisperre jetzt(m_datei);
    QCOMPARE(jetzt.nehmen(), Dateisperre::Ergebnis::Gesperrt);
    QLockFile frueher(m_datei);
    frueher.setStaleLockTime(0);
    QVERIFY(!frueher.tryLock(0));
    QCOMPARE(frueher.error(), QLockFile::LockFailedError);
}

// Another user's program holds the lock: its file may not be written here, but it is
// still seen as held.
void TstDateisperre::fremdeSperrdateiOhneSchreibrecht()
{
    Dateisperre halter(m_datei);
    QCOMPARE(halter.nehmen(), Dateisperre::Ergebnis::Gesperrt);
    if (::geteuid() != 0) {
        QVERIFY(QFile::setPermissions(m_datei, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Dateisperre zweite(m_datei);
        QCOMPARE(zweite.nehmen(), Dateisperre::Ergebnis::Belegt);
        return;
    }
    // As root every file may be written: the second program runs as another user.
    QVERIFY(QFile::setPermissions(m_ordner->path(), QFile::permissions(m_ordner->path()) | QFileDevice::ExeOther |
                                                        QFileDevice::ReadOther));
    QCOMPARE(kindprozess([&] {
                 if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                     return 3;
                 Dateisperre zweite(m_datei);
                 return zweite.nehmen() == Dateisperre::Ergebnis::Belegt ? 0 : 1;
             }),
             0);
}

void TstDateisperre::sperrtext_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<Dateisperre::Ergebnis>("ergebnis");
    const QByteArray rechner = QSysInfo::machineHostName().toUtf8();
    const QByteArray maschine = QSysInfo::machineUniqueId();
    const auto fremd = Dateisperre::Ergebnis::AndererRechner;
    const auto frei = Dateisperre::Ergebnis::Gesperrt;
    QTest::newRow("anderer Rechner") << QByteArray("4711\nskarbel\nvereinsheim-pc\n\n\n") << fremd;
    QTest::newRow("anderer Rechner, von QLockFile") << QByteArray("4711\nSkarbel\nvereinsheim-pc\nabc\ndef\n") << fremd;
    QTest::newRow("gleicher Name, andere Maschine") << "4711\nskarbel\n" + rechner + "\nfremde-maschine\n\n" << fremd;
    // Its program has ended on this computer: taken over.
    QTest::newRow("dieser Rechner") << "4711\nskarbel\n" + rechner + "\n" + maschine + "\n\n" << frei;
    QTest::newRow("leer") << QByteArray() << frei;
    // No lock text the program wrote: it counts for nothing.
    QTest::newRow("Unsinn") << QByteArray("\x01\x02 kein Sperrtext \xff\n") << frei;
    QTest::newRow("in der Rechnerzeile abgebrochen") << QByteArray("4711\nskarbel\nvereinsh") << frei;
    QTest::newRow("nach der Rechnerzeile abgebrochen") << QByteArray("4711\nskarbel\nvereinsheim-pc\n") << frei;
    QTest::newRow("keine Prozessnummer") << QByteArray("Prozess\nskarbel\nvereinsheim-pc\n\n\n") << frei;
    QTest::newRow("Rechner leer") << QByteArray("4711\nskarbel\n\n\n\n") << frei;
    QTest::newRow("zu viele Zeilen") << QByteArray("4711\nskarbel\nvereinsheim-pc\n\n\n\nmehr\n") << frei;
}

// A free lock whose text names another computer is not taken unasked, and its text stays; one
// from this computer whose program ended, and any text the program did not write, is taken over.
void TstDateisperre::sperrtext()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(Dateisperre::Ergebnis, ergebnis);
    QFile f(m_datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    {
        Dateisperre sperre(m_datei);
        QCOMPARE(sperre.nehmen(), ergebnis);
        QVERIFY(QFile::exists(m_datei));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray danach = f.readAll();
        f.close();
        if (ergebnis == Dateisperre::Ergebnis::AndererRechner) {
            QCOMPARE(danach, inhalt); // left as it was
            QCOMPARE(sperre.halter().prozess, QStringLiteral("4711"));
            QCOMPARE(sperre.halter().rechner.toUtf8(), inhalt.split('\n').value(2));
            // A computer of this one's name with another machine is told apart.
            QCOMPARE(sperre.halter().gleicherName, inhalt.split('\n').value(2) == QSysInfo::machineHostName().toUtf8());
            // Not held: another program of this computer may take it as well.
            QCOMPARE(FremdesProgramm::versuchen("datei", m_datei), QStringLiteral("AndererRechner"));
        } else {
            QCOMPARE(ersteZeile(), QByteArray::number(QCoreApplication::applicationPid()));
            QCOMPARE(FremdesProgramm::versuchen("datei", m_datei), QStringLiteral("Belegt"));
        }
    }
    // A refused one removes nothing; a holder removes its own file.
    QCOMPARE(QFile::exists(m_datei), ergebnis == Dateisperre::Ergebnis::AndererRechner);
}

// The officer knows the program there has ended: the lock is taken over and held.
void TstDateisperre::fremdenRechnerUebernehmen()
{
    QFile f(m_datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("4711\nskarbel\nvereinsheim-pc\n\n\n");
    f.close();
    Dateisperre sperre(m_datei);
    QCOMPARE(sperre.uebernehmen(), Dateisperre::Ergebnis::Gesperrt);
    QCOMPARE(ersteZeile(), QByteArray::number(QCoreApplication::applicationPid()));
    QCOMPARE(FremdesProgramm::versuchen("datei", m_datei), QStringLiteral("Belegt"));
    // Taking over never breaks a lock that is really held.
    Dateisperre zweite(m_datei);
    QCOMPARE(zweite.uebernehmen(), Dateisperre::Ergebnis::Belegt);
}

void TstDateisperre::keineEigeneDatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");
    QTest::newRow("Verknüpfung auf eine Datei") << "dateilink" << "symbolische Verknüpfung";
    QTest::newRow("Verknüpfung ins Leere") << "leerlink" << "symbolische Verknüpfung";
    QTest::newRow("harte Verknüpfung") << "hardlink" << "harte Verknüpfung";
    QTest::newRow("Ordner") << "ordner" << "Ordner";
    QTest::newRow("benannte Pipe") << "fifo" << "benannte Pipe";
}

// Under the lock file's name stands something that is not a file of its own: it is neither
// followed nor emptied nor written, and the reason is given.
void TstDateisperre::keineEigeneDatei()
{
    QFETCH(QString, art);
    QFETCH(QString, grund);
    const QString ziel = m_ordner->filePath(QStringLiteral("Skarbel.mdb"));
    const QByteArray daten("SQLite format 3\0 die Daten des Vereins", 38);
    {
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(daten);
    }
    const QByteArray name = QFile::encodeName(m_datei);
    const QString fehlt = m_ordner->filePath(QStringLiteral("fehlt"));
    if (art == "dateilink")
        QVERIFY(QFile::link(ziel, m_datei));
    else if (art == "leerlink")
        QVERIFY(QFile::link(fehlt, m_datei));
    else if (art == "hardlink")
        QCOMPARE(::link(QFile::encodeName(ziel).constData(), name.constData()), 0);
    else if (art == "ordner")
        QVERIFY(QDir().mkdir(m_datei));
    else if (art == "fifo")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    struct stat vorher {};
    QCOMPARE(::lstat(name.constData(), &vorher), 0);
    {
        Dateisperre sperre(m_datei);
        QCOMPARE(sperre.nehmen(), Dateisperre::Ergebnis::KeineSperrdatei);
        QVERIFY2(sperre.grund().contains(grund) && sperre.grund().contains("unverändert"), qPrintable(sperre.grund()));
    }
    struct stat nachher {};
    QCOMPARE(::lstat(name.constData(), &nachher), 0); // still there, not removed on release
    QCOMPARE(nachher.st_ino, vorher.st_ino);
    QCOMPARE(nachher.st_mode, vorher.st_mode);
    QFile f(ziel);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), daten);
    QVERIFY(!QFileInfo::exists(fehlt));
}

void TstDateisperre::textNichtSchreibbar_data()
{
    QTest::addColumn<int>("grenze");
    // The file may not grow (a quota, a file size limit): the text fails after the file
    // was emptied.
    QTest::newRow("Datei darf nicht wachsen") << 0;
    // The disk fills up in the middle of the host line: what was written is emptied again.
    const int mitteDerRechnerzeile = QByteArray::number(::getpid()).size() + 1 +
                                     QFileInfo(QCoreApplication::applicationFilePath()).fileName().size() + 1 + 2;
    QTest::newRow("in der Rechnerzeile abgebrochen") << mitteDerRechnerzeile;
}

// The lock holds when its text cannot be written: a second program is kept off, and once
// the holder has ended, its lock file is taken over.
void TstDateisperre::textNichtSchreibbar()
{
    QFETCH(int, grenze);
    HaltenderKindprozess halter([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit dateigroesse{rlim_t(grenze), rlim_t(grenze)};
        if (::setrlimit(RLIMIT_FSIZE, &dateigroesse) != 0)
            return false;
        auto *sperre = new Dateisperre(m_datei); // held until the child is killed
        return sperre->nehmen() == Dateisperre::Ergebnis::Gesperrt;
    });
    QVERIFY(halter.haelt());
    QVERIFY(QFileInfo::exists(m_datei));
    QCOMPARE(QFileInfo(m_datei).size(), 0); // no text broken off half way
    QCOMPARE(FremdesProgramm::versuchen("datei", m_datei), QStringLiteral("Belegt"));
    halter.beenden();
    Dateisperre danach(m_datei);
    QCOMPARE(danach.nehmen(), Dateisperre::Ergebnis::Gesperrt);
}

// A lock file that cannot be made says why.
void TstDateisperre::fehlerNenntGrund()
{
    Dateisperre sperre(m_ordner->filePath(QStringLiteral("fehlt/Skarbel.mdb.lock")));
    QCOMPARE(sperre.nehmen(), Dateisperre::Ergebnis::Fehler);
    QCOMPARE(sperre.fehlernummer(), ENOENT);
    QCOMPARE(sperre.grund(), SystemfehlerText(ENOENT));
}

void TstDateisperre::vorhandeneDateiWirdNieBeschrieben_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("uebernehmen");
    const QByteArray hier = "4711\nskarbel\n" + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + "\n\n";
    QTest::newRow("verlassen, von diesem Rechner") << hier << false;
    QTest::newRow("verlassen, von einem anderen Rechner, übernommen")
        << QByteArray("4711\nskarbel\nvereinsheim-pc\n\n\n") << true;
    QTest::newRow("kein Sperrtext") << QByteArray("die Daten eines anderen") << false;
    QTest::newRow("leer") << QByteArray() << false;
}

// A lock file that is there when the lock is taken is read, and only its name is removed:
// whatever file it is (it may have become another file's name by then), it is never
// emptied nor written. The lock text goes into a file made anew.
void TstDateisperre::vorhandeneDateiWirdNieBeschrieben()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, uebernehmen);
    {
        QFile f(m_datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(inhalt), inhalt.size());
    }
    // The test keeps the old file open, so it can look at it after its name has gone.
    const int alt = ::open(QFile::encodeName(m_datei).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(alt >= 0);
    struct stat vorher {};
    QCOMPARE(::fstat(alt, &vorher), 0);
    {
        Dateisperre sperre(m_datei);
        QCOMPARE(uebernehmen ? sperre.uebernehmen() : sperre.nehmen(), Dateisperre::Ergebnis::Gesperrt);
        struct stat danach {};
        QCOMPARE(::fstat(alt, &danach), 0);
        QByteArray gelesen(4096, '\0');
        const ssize_t n = ::pread(alt, gelesen.data(), size_t(gelesen.size()), 0);
        ::close(alt);
        QCOMPARE(gelesen.left(int(std::max<ssize_t>(n, 0))), inhalt);
        QCOMPARE(danach.st_size, vorher.st_size);
        QCOMPARE(danach.st_nlink, nlink_t(0)); // only its name went
        struct stat neu {};
        QCOMPARE(::lstat(QFile::encodeName(m_datei).constData(), &neu), 0);
        QVERIFY(neu.st_ino != vorher.st_ino);
        QCOMPARE(ersteZeile(), QByteArray::number(QCoreApplication::applicationPid()));
        QCOMPARE(FremdesProgramm::versuchen("datei", m_datei), QStringLiteral("Belegt"));
    }
    QVERIFY(!QFileInfo::exists(m_datei));
}

void TstDateisperre::untergeschobenWirdNichtGefolgt_data()
{
    QTest::addColumn<Dateisperre::Schritt>("schritt"); // when it is put under the name
    QTest::addColumn<bool>("verlassen");               // a lock file whose program ended is there before
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");
    using S = Dateisperre::Schritt;
    // A link read where the lock file was: the pipe it names is never opened (O_NOFOLLOW).
    QTest::newRow("Verknüpfung auf eine Pipe, vor dem Öffnen") << S::Oeffnen << true << "link fifo" << "symbolische Verknüpfung";
    QTest::newRow("Verknüpfung auf eine Datei, vor dem Öffnen") << S::Oeffnen << true << "link opfer" << "symbolische Verknüpfung";
    // Whatever stands there when the new file is made is never opened (O_EXCL, O_NOFOLLOW).
    QTest::newRow("Verknüpfung auf eine Datei, vor dem Anlegen") << S::Anlegen << false << "link opfer" << "symbolische Verknüpfung";
    QTest::newRow("Verknüpfung auf eine Datei, nach dem Entfernen der verlassenen")
        << S::Anlegen << true << "link opfer" << "symbolische Verknüpfung";
    QTest::newRow("Verknüpfung ins Leere, vor dem Anlegen") << S::Anlegen << false << "link leer" << "symbolische Verknüpfung";
    QTest::newRow("harte Verknüpfung, nach dem Entfernen der verlassenen")
        << S::Anlegen << true << "hardlink opfer" << "harte Verknüpfung";
    QTest::newRow("Datei eines anderen Programms, vor dem Anlegen") << S::Anlegen << false << "datei" << "";
}

// Another program puts something under the lock file's name just between two steps: a link
// is not followed, another file is neither emptied nor written, and what stands there stays.
void TstDateisperre::untergeschobenWirdNichtGefolgt()
{
    QFETCH(Dateisperre::Schritt, schritt);
    QFETCH(bool, verlassen);
    QFETCH(QString, art);
    QFETCH(QString, grund);
    const QByteArray name = QFile::encodeName(m_datei);
    const QString opfer = m_ordner->filePath(QStringLiteral("Skarbel.mdb"));
    const QString fifo = m_ordner->filePath(QStringLiteral("pipe"));
    const QString fehlt = m_ordner->filePath(QStringLiteral("fehlt"));
    const QByteArray daten("SQLite format 3\0 die Daten des Vereins", 38);
    {
        QFile f(opfer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(daten);
    }
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (verlassen) {
        QFile f(m_datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("4711\nskarbel\n" + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + "\n\n");
    }
    const QByteArray andere("eines anderen Programms");
    bool getan = false;
    bool gelungen = false;
    Dateisperre::zwischenschrittSetzen([&](Dateisperre::Schritt jetzt) {
        if (jetzt != schritt || getan)
            return;
        getan = true;
        ::unlink(name.constData());
        if (art == "link fifo")
            gelungen = ::symlink(QFile::encodeName(fifo).constData(), name.constData()) == 0;
        else if (art == "link opfer")
            gelungen = ::symlink(QFile::encodeName(opfer).constData(), name.constData()) == 0;
        else if (art == "link leer")
            gelungen = ::symlink(QFile::encodeName(fehlt).constData(), name.constData()) == 0;
        else if (art == "hardlink opfer")
            gelungen = ::link(QFile::encodeName(opfer).constData(), name.constData()) == 0;
        else if (art == "datei") {
            QFile f(m_datei);
            gelungen = f.open(QIODevice::WriteOnly) && f.write(andere) == andere.size();
        }
    });
    struct stat untergeschoben {};
    {
        Dateisperre sperre(m_datei);
        const Dateisperre::Ergebnis ergebnis = sperre.nehmen();
        QVERIFY(getan && gelungen);
        QCOMPARE(::lstat(name.constData(), &untergeschoben), 0);
        if (art == "datei") {
            // Another program's fresh lock file: taken over only as a file of our own.
            QCOMPARE(ergebnis, Dateisperre::Ergebnis::Gesperrt);
            QVERIFY(ersteZeile() == QByteArray::number(QCoreApplication::applicationPid()));
        } else {
            QCOMPARE(ergebnis, Dateisperre::Ergebnis::KeineSperrdatei);
            QVERIFY2(sperre.grund().contains(grund), qPrintable(sperre.grund()));
        }
    }
    QFile f(opfer);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), daten);
    struct stat pipe {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &pipe), 0);
    QVERIFY(S_ISFIFO(pipe.st_mode));
    QVERIFY(!QFileInfo::exists(fehlt));
    if (art != "datei") {
        // Still there after the release, as it was put.
        struct stat nachher {};
        QCOMPARE(::lstat(name.constData(), &nachher), 0);
        QCOMPARE(nachher.st_ino, untergeschoben.st_ino);
    }
}

void TstDateisperre::freigabeNurDerEigenenDatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("andere Datei darübergeschoben") << "umbenannt";
    QTest::newRow("entfernt und neu angelegt") << "neu";
    QTest::newRow("durch eine Verknüpfung ersetzt") << "link";
}

// The release removes the lock file only while its name still leads to the file this
// program made: another file under the name by then stays, and so does what a link names.
void TstDateisperre::freigabeNurDerEigenenDatei()
{
    QFETCH(QString, art);
    const QByteArray name = QFile::encodeName(m_datei);
    const QString andere = m_ordner->filePath(QStringLiteral("andere"));
    const QByteArray inhalt("nicht die Sperrdatei");
    {
        Dateisperre sperre(m_datei);
        QCOMPARE(sperre.nehmen(), Dateisperre::Ergebnis::Gesperrt);
        {
            QFile f(andere);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        if (art == "umbenannt") {
            QCOMPARE(::rename(QFile::encodeName(andere).constData(), name.constData()), 0);
        } else if (art == "neu") {
            QCOMPARE(::unlink(name.constData()), 0);
            QVERIFY(QFile::copy(andere, m_datei));
        } else {
            QCOMPARE(::unlink(name.constData()), 0);
            QCOMPARE(::symlink(QFile::encodeName(andere).constData(), name.constData()), 0);
        }
    }
    QFile f(m_datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), inhalt);
    QCOMPARE(QFileInfo(m_datei).isSymLink(), art == "link");
}

// A lock file whose program ended and whose name may not be removed here (another user's in
// a shared folder, or a folder nobody may write to) is locked as it is: it keeps its text and
// its name, and still keeps a second program off.
void TstDateisperre::nichtEntfernbareBleibtWieSieIst()
{
    const QString ordner = m_ordner->filePath(QStringLiteral("gemeinsam"));
    QVERIFY(QDir().mkdir(ordner));
    const QString datei = ordner + QStringLiteral("/Skarbel.mdb.lock");
    const QByteArray inhalt = "4711\nskarbel\n" + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + "\n\n";
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QVERIFY(QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther));
    const bool alsRoot = ::geteuid() == 0;
    // As root every name may be removed: the holder runs as another user, in a shared folder.
    QCOMPARE(::chmod(QFile::encodeName(ordner).constData(), alsRoot ? 01777 : 0555), 0);
    QVERIFY(QFile::setPermissions(m_ordner->path(), QFile::permissions(m_ordner->path()) | QFileDevice::ExeOther));
    struct stat vorher {};
    QCOMPARE(::lstat(QFile::encodeName(datei).constData(), &vorher), 0);
    {
        HaltenderKindprozess halter([&] {
            if (alsRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return false;
            auto *sperre = new Dateisperre(datei); // held until the child is killed
            return sperre->nehmen() == Dateisperre::Ergebnis::Gesperrt;
        });
        QVERIFY(halter.haelt());
        QCOMPARE(FremdesProgramm::versuchen("datei", datei), QStringLiteral("Belegt"));
    }
    // Released by a crash; a holder that ends normally leaves it as well.
    QCOMPARE(kindprozess([&] {
                 if (alsRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                     return 3;
                 Dateisperre sperre(datei);
                 return sperre.nehmen() == Dateisperre::Ergebnis::Gesperrt ? 0 : 1;
             }),
             0);
    struct stat nachher {};
    QCOMPARE(::lstat(QFile::encodeName(datei).constData(), &nachher), 0);
    QCOMPARE(nachher.st_ino, vorher.st_ino);
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), inhalt);
    QVERIFY(QFile::setPermissions(ordner, QFile::permissions(ordner) | QFileDevice::WriteOwner));
}

QTEST_GUILESS_MAIN(TstDateisperre)
#include "tst_dateisperre.moc"
