#include "dateisperre.h"
#include "kindprozess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// One holder of a lock file at a time, in this program or another; the file a holder left
// behind when it ended without releasing is taken over; earlier versions of the program,
// which lock with QLockFile, and this one keep off each other.
class TstDateisperre : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void nurEinHalter();
    void freigabeEntferntDatei();
    void andererProzessHaeltSie();
    void verlasseneSperreWirdUebernommen_data();
    void verlasseneSperreWirdUebernommen();
    void mitQLockFileVertraeglich();
    void fremdeSperrdateiOhneSchreibrecht();
    void sperreEinesAnderenRechners_data();
    void sperreEinesAnderenRechners();
    void textNichtSchreibbar_data();
    void textNichtSchreibbar();
    void fehlerNenntGrund();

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
    HaltenderKindprozess anderer([&] {
        auto *sperre = new Dateisperre(m_datei); // held until the child is killed
        return sperre->nehmen() == Dateisperre::Ergebnis::Gesperrt;
    });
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

void TstDateisperre::sperreEinesAnderenRechners_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("belegt");
    const QByteArray rechner = QSysInfo::machineHostName().toUtf8();
    const QByteArray maschine = QSysInfo::machineUniqueId();
    QTest::newRow("anderer Rechner") << QByteArray("4711\nskarbel\nvereinsheim-pc\n\n\n") << true;
    QTest::newRow("gleicher Name, andere Maschine") << "4711\nskarbel\n" + rechner + "\nfremde-maschine\n\n" << true;
    QTest::newRow("dieser Rechner") << "4711\nskarbel\n" + rechner + "\n" + maschine + "\n\n" << false;
    QTest::newRow("leer") << QByteArray() << false;
}

// A lock file from another computer on a shared folder is held; one from this computer
// whose program ended is taken over.
void TstDateisperre::sperreEinesAnderenRechners()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, belegt);
    QFile f(m_datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    Dateisperre sperre(m_datei);
    QCOMPARE(sperre.nehmen(), belegt ? Dateisperre::Ergebnis::Belegt : Dateisperre::Ergebnis::Gesperrt);
    QVERIFY(QFile::exists(m_datei));
    if (belegt) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), inhalt); // left as it was
    }
}

void TstDateisperre::textNichtSchreibbar_data()
{
    QTest::addColumn<bool>("vollesGeraet");
    // The file may not grow (a quota, a file size limit): the text fails after the file
    // was emptied.
    QTest::newRow("Datei darf nicht wachsen") << false;
    // Every write ends in "no space left" (the lock file is a link to /dev/full).
    QTest::newRow("Datenträger voll") << true;
}

// The lock holds when its text cannot be written: a second program is kept off, and once
// the holder has ended, its lock file is taken over.
void TstDateisperre::textNichtSchreibbar()
{
    QFETCH(bool, vollesGeraet);
    if (vollesGeraet && !QFile::link(QStringLiteral("/dev/full"), m_datei))
        QSKIP("no link to /dev/full");
    HaltenderKindprozess halter([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit grenze{0, 0};
        if (!vollesGeraet && ::setrlimit(RLIMIT_FSIZE, &grenze) != 0)
            return false;
        auto *sperre = new Dateisperre(m_datei); // held until the child is killed
        return sperre->nehmen() == Dateisperre::Ergebnis::Gesperrt;
    });
    QVERIFY(halter.haelt());
    QVERIFY(QFileInfo::exists(m_datei));
    if (!vollesGeraet)
        QCOMPARE(QFileInfo(m_datei).size(), 0); // no text broken off half way
    {
        Dateisperre zweite(m_datei);
        QCOMPARE(zweite.nehmen(), Dateisperre::Ergebnis::Belegt);
    }
    halter.beenden();
    Dateisperre danach(m_datei);
    QCOMPARE(danach.nehmen(), Dateisperre::Ergebnis::Gesperrt);
}

// A lock file that cannot be made says why.
void TstDateisperre::fehlerNenntGrund()
{
    QVERIFY(QDir().mkdir(m_datei));
    Dateisperre sperre(m_datei);
    QCOMPARE(sperre.nehmen(), Dateisperre::Ergebnis::Fehler);
    QCOMPARE(sperre.fehlernummer(), EISDIR);
    QVERIFY(QFileInfo(m_datei).isDir()); // left as it was
}

QTEST_GUILESS_MAIN(TstDateisperre)
#include "tst_dateisperre.moc"
