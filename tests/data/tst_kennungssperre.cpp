#include "database.h"
#include "kennungssperre.h"
#include "fremdesprogramm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

enum class Fremd { Geschrieben, Gesperrt, Fehler };

// Another program (the sqlite3 shell) writes one row; a fork of this process would share
// SQLite's knowledge of its own locks and so tell nothing.
Fremd fremdSchreiben(const QString &datei)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), datei, QStringLiteral("INSERT INTO T VALUES (2);")});
    if (!shell.waitForFinished(30000))
        return Fremd::Fehler;
    if (shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0)
        return Fremd::Geschrieben;
    return shell.readAllStandardError().contains("locked") ? Fremd::Gesperrt : Fremd::Fehler;
}

} // namespace

// One lock per file, whatever path leads to it; the lock is the system's, so it goes with
// its program, and it leaves SQLite's own locks of the file alone.
class TstKennungssperre : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void jederWegTrifftDieSperre_data();
    void jederWegTrifftDieSperre();
    void andererDeskriptorLaesstSieStehen_data();
    void andererDeskriptorLaesstSieStehen();
    void beendetesProgrammGibtFrei();
    void sqliteSperrtUngestoert();
    void fehlendeDateiWirdNichtAngelegt();

private:
    // The file becomes a database with one table T.
    bool datenbankAnlegen() const
    {
        if (!QFile::remove(m_datei))
            return false;
        Database anlegen(QStringLiteral("kennung_anlegen"));
        anlegen.neuAnlegen(m_datei);
        anlegen.ausfuehren(QStringLiteral("CREATE TABLE T (X INTEGER)"));
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_ordner;
    QString m_datei;
};

void TstKennungssperre::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    m_datei = m_ordner->filePath(QStringLiteral("Skarbel.mdb"));
    QFile f(m_datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("daten");
}

void TstKennungssperre::jederWegTrifftDieSperre_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("derselbe Pfad") << "gleich";
    QTest::newRow("symbolische Verknüpfung") << "symlink";
    QTest::newRow("Verknüpfung auf den Ordner") << "ordnerlink";
    QTest::newRow("harte Verknüpfung") << "hardlink";
}

void TstKennungssperre::jederWegTrifftDieSperre()
{
    QFETCH(QString, art);
    const QString anderer = m_ordner->filePath(QStringLiteral("anders"));
    QVERIFY(QDir().mkdir(anderer));
    QString zweiterWeg = m_datei;
    if (art == "symlink") {
        zweiterWeg = anderer + QStringLiteral("/Skarbel.mdb");
        QVERIFY(QFile::link(m_datei, zweiterWeg));
    } else if (art == "ordnerlink") {
        zweiterWeg = m_ordner->filePath(QStringLiteral("verweis/Skarbel.mdb"));
        QVERIFY(QFile::link(m_ordner->path(), m_ordner->filePath(QStringLiteral("verweis"))));
    } else if (art == "hardlink") {
        zweiterWeg = anderer + QStringLiteral("/Skarbel.mdb");
        QCOMPARE(::link(QFile::encodeName(m_datei).constData(), QFile::encodeName(zweiterWeg).constData()), 0);
    }
    {
        Kennungssperre erste(m_datei);
        QCOMPARE(erste.nehmen(), Kennungssperre::Ergebnis::Gesperrt);
        QCOMPARE(erste.nehmen(), Kennungssperre::Ergebnis::Gesperrt); // twice is no error
        {
            Kennungssperre zweite(zweiterWeg);
            QCOMPARE(zweite.nehmen(), Kennungssperre::Ergebnis::Belegt);
        }
        // Another program on the other path is kept off too, and the refused one took nothing.
        QCOMPARE(FremdesProgramm::versuchen("kennung", zweiterWeg), QStringLiteral("Belegt"));
        QCOMPARE(FremdesProgramm::versuchen("kennung", m_datei), QStringLiteral("Belegt"));
    }
    // The other way round: another program holds the file, this one comes by the other path.
    FremdesProgramm anderes("kennung", m_datei);
    QVERIFY(anderes.haelt());
    Kennungssperre hier(zweiterWeg);
    QCOMPARE(hier.nehmen(), Kennungssperre::Ergebnis::Belegt);
}

void TstKennungssperre::andererDeskriptorLaesstSieStehen_data()
{
    QTest::addColumn<bool>("sqlite");
    QTest::newRow("die Datei gelesen") << false;
    QTest::newRow("eine SQLite-Verbindung geöffnet und geschlossen") << true;
}

// Closing any descriptor of a file drops a lock the process holds on it as a process; the
// identity lock belongs to its own descriptor and stays.
void TstKennungssperre::andererDeskriptorLaesstSieStehen()
{
    QFETCH(bool, sqlite);
    if (sqlite)
        QVERIFY(datenbankAnlegen());
    Kennungssperre sperre(m_datei);
    QCOMPARE(sperre.nehmen(), Kennungssperre::Ergebnis::Gesperrt);
    if (sqlite) {
        Database db(QStringLiteral("kennung_kurz"));
        db.oeffnen(m_datei);
        db.ausfuehren(QStringLiteral("INSERT INTO T VALUES (1)"));
        db.schliessen();
    } else {
        QFile f(m_datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().isEmpty());
    }
    QCOMPARE(FremdesProgramm::versuchen("kennung", m_datei), QStringLiteral("Belegt"));
}

// A program that ended while holding the lock (a crash) leaves nothing behind.
void TstKennungssperre::beendetesProgrammGibtFrei()
{
    FremdesProgramm anderes("kennung", m_datei);
    QVERIFY(anderes.haelt());
    {
        Kennungssperre solange(m_datei);
        QCOMPARE(solange.nehmen(), Kennungssperre::Ergebnis::Belegt);
    }
    anderes.beenden(); // killed: nothing released by hand
    Kennungssperre sperre(m_datei);
    QCOMPARE(sperre.nehmen(), Kennungssperre::Ergebnis::Gesperrt);
    QCOMPARE(QFile(m_datei).size(), 5); // the file itself untouched
}

// With the lock held, this program's connection and another program's SQLite write the
// database in turn, and a write of the other program in the middle of this one's
// transaction waits for it as SQLite's locks say.
void TstKennungssperre::sqliteSperrtUngestoert()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("no sqlite3 shell");
    QVERIFY(datenbankAnlegen());
    Kennungssperre sperre(m_datei);
    QCOMPARE(sperre.nehmen(), Kennungssperre::Ergebnis::Gesperrt);
    Database db(QStringLiteral("kennung"));
    db.oeffnen(m_datei);
    db.ausfuehren(QStringLiteral("INSERT INTO T VALUES (1)"));
    QCOMPARE(fremdSchreiben(m_datei), Fremd::Geschrieben);
    db.beginnen();
    db.ausfuehren(QStringLiteral("INSERT INTO T VALUES (3)"));
    QCOMPARE(fremdSchreiben(m_datei), Fremd::Gesperrt);
    db.bestaetigen();
    QCOMPARE(db.wert(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
    // A refused second lock on the file, opened and closed while the connection holds
    // SQLite's locks, takes none of them away.
    db.beginnen();
    db.ausfuehren(QStringLiteral("INSERT INTO T VALUES (4)"));
    {
        Kennungssperre zweite(m_datei);
        QCOMPARE(zweite.nehmen(), Kennungssperre::Ergebnis::Belegt);
    }
    QCOMPARE(fremdSchreiben(m_datei), Fremd::Gesperrt);
    db.bestaetigen();
    QCOMPARE(db.wert(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 4);
}

void TstKennungssperre::fehlendeDateiWirdNichtAngelegt()
{
    const QString fehlt = m_ordner->filePath(QStringLiteral("fehlt.mdb"));
    Kennungssperre sperre(fehlt);
    QCOMPARE(sperre.nehmen(), Kennungssperre::Ergebnis::NichtMoeglich);
    QCOMPARE(sperre.fehlernummer(), ENOENT);
    QVERIFY(!QFile::exists(fehlt));
}

QTEST_GUILESS_MAIN(TstKennungssperre)
#include "tst_kennungssperre.moc"
