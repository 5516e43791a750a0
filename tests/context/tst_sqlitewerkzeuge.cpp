#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "settings.h"
#include "sqlitetext.h"
#include "testumgebung.h"

#include <QProcess>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>

// The club database is an ordinary SQLite file: the sqlite3 shell checks and changes it
// without harm, and the program still sorts names in German order.
class TstSqliteWerkzeuge : public QObject
{
    Q_OBJECT

private slots:
    // QSKIP in initTestCase skips every test of the class, since each one needs the shell.
    void initTestCase();
    void vomProgrammGeschriebeneDateiIstHeil();
    void vonDerShellEingefuegteUmlaute();
    void alteDateiWirdUmgewandelt();

private:
    // The sqlite3 shell's answer to the statement, trimmed.
    QString shell(const QString &datei, const QString &sql);
    // Reads the Name column row by row in the dataset's own order, so a QCOMPARE on the list
    // checks the order the query produced.
    static QStringList namen(Dataset &ds);

    // Full path of the sqlite3 executable, filled once by initTestCase.
    QString m_sqlite3;
};

void TstSqliteWerkzeuge::initTestCase()
{
    m_sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (m_sqlite3.isEmpty())
        QSKIP("the sqlite3 shell is not installed (scripts/install-deps.sh installs it)");
}

QString TstSqliteWerkzeuge::shell(const QString &datei, const QString &sql)
{
    QProcess p;
    // Passes the file and the SQL as separate arguments, so the statement needs no quoting for a
    // command line.
    p.start(m_sqlite3, {QStringLiteral("-batch"), datei, sql});
    // After 60 seconds the marker text is returned instead of waiting further; it can never equal
    // "ok", so the calling QCOMPARE fails.
    if (!p.waitForFinished(60000))
        return QStringLiteral("<sqlite3 did not finish>");
    // Stderr is appended so a shell error shows up in the failing comparison, and trimmed() drops
    // the newline after "ok".
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

QStringList TstSqliteWerkzeuge::namen(Dataset &ds)
{
    QStringList liste;
    for (int i = 0; i < ds.anzahl(); ++i)
        liste << ds.wertIn(i, QStringLiteral("Name")).toString();
    return liste;
}

void TstSqliteWerkzeuge::vomProgrammGeschriebeneDateiIstHeil()
{
    TestUmgebung umgebung;
    {
        TSettings settings(QStringLiteral("SKARBEL"));
        TDataModule1 dm(settings);
        dm.DataModuleCreate();
        Dataset ds(dm.co_Skarbel());
        ds.setTabelle(QStringLiteral("MITGLIED"), {QStringLiteral("Name"), QStringLiteral("Vorname")});
        ds.oeffnen();
        const QStringList namen{"Zander", "Äbel", "ärger", "Ärger", "Müller", "meier", "Öztürk", "Abel", "Straße", "STRASSE"};
        for (int i = 0; i < namen.size(); ++i) {
            ds.einfuegen();
            // Eight-digit member numbers with leading zeros: i = 0 gives "00000001" and i = 4
            // gives "00000005" ("Müller"), which the raw UPDATE below renames to "Ähre".
            ds.setWert(QStringLiteral("MitglNr"), QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')));
            ds.setWert(QStringLiteral("Name"), namen.at(i));
            ds.setWert(QStringLiteral("Vorname"), QStringLiteral("Ümit"));
            ds.speichern();
        }
        // An edit and a delete follow the inserts, so index entries are also removed and replaced,
        // not only added.
        ds.ersterSatz();
        ds.bearbeiten();
        ds.setWert(QStringLiteral("Name"), QStringLiteral("Über"));
        ds.speichern();
        ds.letzterSatz();
        ds.loeschen();
        // FuehreSqlAus bypasses the dataset, so the plain SQL path writes index entries too.
        dm.FuehreSqlAus(QStringLiteral("UPDATE MITGLIED SET Name = 'Ähre' WHERE MitglNr = '00000005'"));
    }
    QCOMPARE(shell(umgebung.datenbankPfad(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// Names the shell inserts land in the indexes where the program looks for them, and the
// program still lists them in German order.
void TstSqliteWerkzeuge::vonDerShellEingefuegteUmlaute()
{
    TestUmgebung umgebung;
    {
        TSettings settings(QStringLiteral("SKARBEL"));
        TDataModule1 dm(settings);
        dm.DataModuleCreate();
    }
    QCOMPARE(shell(umgebung.datenbankPfad(),
                   QStringLiteral("INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES "
                                  "('00000001', 'Zorn', 'A'), ('00000002', 'Ärger', 'B'), ('00000003', 'ärger', 'C'), "
                                  "('00000004', 'Abt', 'D'), ('00000005', 'Müller', 'E'), ('00000006', 'Mueller', 'F');"
                                  "PRAGMA integrity_check;")),
             QStringLiteral("ok"));

    TSettings settings(QStringLiteral("SKARBEL"));
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    Dataset ds(dm.co_Skarbel());
    // DEUTSCH ranks "Ärger" and "ärger" equal, so the second key Vorname decides: "B" before "C"
    // puts "Ärger" first.
    ds.setSql(QStringLiteral("SELECT * FROM MITGLIED ORDER BY Name COLLATE DEUTSCH, Vorname COLLATE DEUTSCH"));
    ds.oeffnen();
    QCOMPARE(namen(ds), (QStringList{"Abt", "Ärger", "ärger", "Mueller", "Müller", "Zorn"}));
    // Through the indexes: the name index and the member number index find every row.
    QCOMPARE(dm.co_Skarbel().wert(QStringLiteral("SELECT COUNT(*) FROM MITGLIED INDEXED BY MITGLIED_NAME WHERE Name = ?"),
                                  {QStringLiteral("Ärger")})
                 .toInt(),
             1);
    // The member number index returns the shell-written lower-case name unchanged.
    QCOMPARE(dm.co_Skarbel().wert(QStringLiteral("SELECT Name FROM MITGLIED WHERE MitglNr = ?"), {QStringLiteral("00000003")})
                 .toString(),
             QStringLiteral("ärger"));
    // The program's own connection must also find the file whole after the shell's inserts.
    QCOMPARE(dm.co_Skarbel().wert(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A file whose indexes were built in the German order of an earlier version's own NOCASE:
// the schema step rebuilds them, keeps every row, and the shell finds the file whole.
void TstSqliteWerkzeuge::alteDateiWirdUmgewandelt()
{
    TestUmgebung umgebung;
    {
        Database db(QStringLiteral("alte_datei"));
        umgebung.oeffnen(db);
        const QVariant handle = db.verbindung().driver()->handle();
        // The QSQLITE driver hands out the sqlite3 pointer inside a QVariant; constData() points
        // at the stored pointer, which is dereferenced once.
        sqlite3 *roh = *static_cast<sqlite3 *const *>(handle.constData());
        // Replaces NOCASE on this connection only, so any index using NOCASE is built in the
        // German order of TextRegeln::vergleichen.
        QCOMPARE(sqlite3_create_collation(
                     roh, "NOCASE", SQLITE_UTF8, nullptr,
                     [](void *, int la, const void *a, int lb, const void *b) {
                         // SQLite passes byte lengths, and the texts need not end in a null byte,
                         // so the length goes into fromUtf8.
                         return TextRegeln::vergleichen(QString::fromUtf8(static_cast<const char *>(a), la),
                                                        QString::fromUtf8(static_cast<const char *>(b), lb));
                     }),
                 SQLITE_OK);
        // SQLite's built-in NOCASE folds only ASCII, so "Äbel" sorts after every ASCII name there,
        // while the German order puts it next to "Abel".
        const QStringList namen{"Zander", "Äbel", "ärger", "Abel", "Müller", "meier", "Öztürk", "Ober", "Ärmel", "Bach"};
        for (int i = 0; i < namen.size(); ++i)
            db.ausfuehren(QStringLiteral("INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES (?, ?, ?)"),
                          {QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')), namen.at(i), QStringLiteral("x")});
        // REINDEX rebuilds every index with the replaced collation, so the file holds indexes the
        // built-in NOCASE finds out of order.
        db.ausfuehren(QStringLiteral("REINDEX"));
        // Marks the file as DBVersion 2, so opening it through the data module runs the schema
        // step, which raises it to 4.
        db.ausfuehren(QStringLiteral("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Global', 'DBVersion', '2')"));
    }
    QVERIFY2(shell(umgebung.datenbankPfad(), QStringLiteral("PRAGMA integrity_check")) != QStringLiteral("ok"),
             "the fixture did not make an index in the old order");

    {
        TSettings settings(QStringLiteral("SKARBEL"));
        TDataModule1 dm(settings);
        dm.DataModuleCreate();
        QCOMPARE(dm.co_Skarbel().wert(QStringLiteral("SELECT COUNT(*) FROM MITGLIED")).toInt(), 10);
        QCOMPARE(dm.co_Skarbel()
                     .wert(QStringLiteral("SELECT WERT FROM EINSTELLUNGEN WHERE BEREICH = 'Global' AND NAME = 'DBVersion'"))
                     .toInt(),
                 4);
    }
    QCOMPARE(shell(umgebung.datenbankPfad(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TstSqliteWerkzeuge)
#include "tst_sqlitewerkzeuge.moc"
