/*
 * Checks how TDataModule1 starts against a fresh TestUmgebung in each test. It covers where the
 * database is searched for and which errors a failed search throws, what stays untouched on disk,
 * schema upgrades driven by the Global/DBVersion setting, and the club record with its sport year.
 * It also covers the master tables, which are read on first access, and the locking that keeps a
 * second module or another program off the same database file by any path. Each test builds its
 * own folder, TSettings and module, so nothing is shared except files. Cases that need mounting, a
 * small disk or a writable read-only file skip when the system refuses.
 */
#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "fehler.h"
#include "inidatei.h"
#include "schema.h"
#include "settings.h"
#include "sicheredatei.h"
#include "fremdesprogramm.h"
#include "kindprozess.h"
#include "kleinerdatentraeger.h"
#include "programmordner.h"
#include "testumgebung.h"

#include <QDate>
#include <QLockFile>
#include <QSysInfo>
#include <QtTest>

#include <cerrno>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The start of the data module on a temporary program folder.
class TstDataModule : public QObject
{
    Q_OBJECT

private slots:
    void ersterStart();
    void leererPfadWirdDbOrdner();
    void pfadOhneDateiFaelltAufDbZurueck();
    void dateiNirgends();
    void iniNichtBeschreibbar_data();
    void iniNichtBeschreibbar();
    void fehlendeDatenbankNenntJedenOrdnerEinmal_data();
    void fehlendeDatenbankNenntJedenOrdnerEinmal();
    void keineDatenbankDatei_data();
    void keineDatenbankDatei();
    void schreibgeschuetzteDatenbank();
    void vereinUndSportjahr_data();
    void vereinUndSportjahr();
    void sportjahrLesefehlerUeberschreibtNicht();
    void dbVersion_data();
    void dbVersion();
    void dbVersionKeineZahl();
    void altesErgebnisFormatWirdUmgebaut();
    void leereErgebnisseWerdenNull_data();
    void leereErgebnisseWerdenNull();
    void startetFuerAnderenVerein_data();
    void startetFuerAnderenVerein();
    void stammtabellenBeimErstenZugriff();
    void stammtabelleLesefehler();
    void listenDateienWerdenGeloescht();
    void zweitesDatenmodulWirdAbgewiesen();
    void sperreEinesBeendetenProgrammsWirdUebernommen();
    void zweiterWegZurDatenbank_data();
    void zweiterWegZurDatenbank();
    void sperreOhneSperrdatei_data();
    void sperreOhneSperrdatei();
    void fremdesProgrammHaeltDieDatenbank();
    void abgewiesenerWechselBehaeltDieSperre();
    void sperrdateiIstKeineDatei_data();
    void sperrdateiIstKeineDatei();
    void sperrtext_data();
    void sperrtext();

private:
    // Reads one value from the global TALBRIX scope of EINSTELLUNGEN. The .toInt() call turns a
    // value that is not a number into 0, so a comparison with 0 cannot tell such a value from a
    // stored 0.
    static int einstellung(Database &db, const char *bereich, const char *name)
    {
        return db.wert("SELECT WERT FROM EINSTELLUNGEN WHERE PROGRAMM = 'TALBRIX' AND BENUTZER = 'alle Benutzer' "
                       "AND BEREICH = ? AND NAME = ?",
                       {QString::fromUtf8(bereich), QString::fromUtf8(name)})
            .toInt();
    }
};

// A plain first start with no INI file. The path becomes the DB folder, SKARBEL.INI is written,
// the schema reaches version 4, and both the events table and the discipline/class table are open.
void TstDataModule::ersterStart()
{
    TestUmgebung umgebung;
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QCOMPARE(settings.GetPfad(), umgebung.ordner() + "DB");
    QVERIFY(QFileInfo::exists(umgebung.datei("SKARBEL.INI")));
    QVERIFY(dm.TabelleVorhanden("EINSTELLUNGEN"));
    QCOMPARE(einstellung(dm.co_Skarbel(), "Global", "DBVersion"), 4);
    QVERIFY(dm.q_Talbrix() && dm.q_Talbrix()->istOffen());
    QVERIFY(dm.q_DisKla()->istOffen());
    QCOMPARE(dm.Versionstext, TDataModule1::ProgrammVersion());
    // The version text must be four dot-separated numbers, such as 1.2.3.4.
    QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(dm.Versionstext).hasMatch());
    // No club row: the club record stays empty and no sport year is stored.
    QVERIFY(dm.Vereinsdaten.Sportjahr.isEmpty());
    // With VEREIN empty, no Sportjahr row may be written. In vereinUndSportjahr, by contrast, a
    // club row makes the start store a year.
    QCOMPARE(dm.co_Skarbel().wert("SELECT COUNT(*) FROM EINSTELLUNGEN WHERE NAME = 'Sportjahr'").toInt(), 0);
}

// The INI has no Pfad and the delivered database is deleted. The start throws DatenbankFehler, but
// only after it has set the path to the DB folder, and it creates no empty database there.
void TstDataModule::leererPfadWirdDbOrdner()
{
    TestUmgebung umgebung;
    QFile::remove(umgebung.datenbankPfad());
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, dm.DataModuleCreate());
    QCOMPARE(settings.GetPfad(), umgebung.ordner() + "DB");
    QVERIFY(!QFileInfo::exists(umgebung.datenbankPfad()));
}

// The stored path names an existing folder that has no Skarbel.mdb. The DB folder replaces it and
// the file is opened there. The last check shows nothing was created in the stored folder.
void TstDataModule::pfadOhneDateiFaelltAufDbZurueck()
{
    TestUmgebung umgebung;
    QDir().mkpath(umgebung.datei("anderswo"));
    TSettings settings("SKARBEL");
    settings.SetPfad(umgebung.datei("anderswo"));
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QCOMPARE(settings.GetPfad(), umgebung.ordner() + "DB");
    QCOMPARE(dm.co_Skarbel().pfad(), umgebung.datenbankPfad());
    QVERIFY(!QFileInfo::exists(umgebung.datei("anderswo/Skarbel.mdb")));
}

// An INI file that cannot be written never keeps the database shut: it opens where the
// program would have stored its folder, the file stays as it was, and the failure waits
// for the forms.
void TstDataModule::iniNichtBeschreibbar_data()
{
    QTest::addColumn<QString>("pfad"); // INI key Pfad, relative to the program folder ("" for none)
    QTest::addColumn<bool>("voll");    // a full disk; otherwise a read-only file
    QTest::addColumn<bool>("gemeldet");
    // Only the last row expects no reported error. There the stored Pfad already is the DB folder
    // the start settles on.
    QTest::newRow("ohne pfad, schreibgeschuetzt") << "" << false << true;
    QTest::newRow("ohne pfad, voll") << "" << true << true;
    QTest::newRow("pfad ohne datenbank, schreibgeschuetzt") << "anderswo" << false << true;
    QTest::newRow("pfad stimmt, schreibgeschuetzt") << "DB" << false << false;
}

// Each row makes the INI unwritable in its own way before the start. The start must still open the
// database in the DB folder, leave the INI bytes as they were, and report a failure only when the
// row expects one.
void TstDataModule::iniNichtBeschreibbar()
{
    QFETCH(QString, pfad);
    QFETCH(bool, voll);
    QFETCH(bool, gemeldet);
    TestUmgebung umgebung;
    QVERIFY(QDir().mkpath(umgebung.datei("anderswo")));
    IniDatei ini(umgebung.datei("SKARBEL.INI"));
    // Ident is written so that the INI file exists even in rows without a Pfad key.
    ini.schreiben("Global", "Ident", "1");
    if (!pfad.isEmpty())
        ini.schreiben("Datenbank", "Pfad", umgebung.ordner() + pfad);
    // The INI bytes are saved so the test can prove afterwards that the failed write changed
    // nothing.
    QFile datei(ini.pfad());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray vorher = datei.readAll();
    datei.close();
    if (voll)
        SicheresSchreiben::fehlerErzwingen(1, ENOSPC);
    else
        QVERIFY(datei.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    SicheresSchreiben::fehlerErzwingen(0, 0);
    QCOMPARE(dm.co_Skarbel().pfad(), umgebung.datenbankPfad());
    QVERIFY(dm.TabelleVorhanden("EINSTELLUNGEN"));
    QCOMPARE(settings.GetPfad(), umgebung.ordner() + "DB");
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), vorher);
    // SchreibfehlerAbholen hands the stored write error to the caller. When present, its text must
    // name the INI path in native separators.
    const QString fehler = settings.SchreibfehlerAbholen();
    QCOMPARE(!fehler.isEmpty(), gemeldet);
    if (gemeldet)
        QVERIFY2(fehler.contains(QDir::toNativeSeparators(ini.pfad())), qPrintable(fehler));
}

void TstDataModule::fehlendeDatenbankNenntJedenOrdnerEinmal_data()
{
    // The INI key Pfad, relative to the program folder ("" for none).
    QTest::addColumn<QString>("pfad");
    // All three rows lead to the same DB folder, written with or without a trailing slash, or
    // taken as the default.
    QTest::newRow("kein pfad") << "";
    QTest::newRow("db-ordner") << "DB";
    QTest::newRow("db-ordner mit schraegstrich") << "DB/";
}

void TstDataModule::fehlendeDatenbankNenntJedenOrdnerEinmal()
{
    QFETCH(QString, pfad);
    TestUmgebung umgebung;
    QFile::remove(umgebung.datenbankPfad());
    TSettings settings("SKARBEL");
    if (!pfad.isEmpty())
        settings.SetPfad(umgebung.ordner() + pfad);
    TDataModule1 dm(settings);
    try {
        dm.DataModuleCreate();
        QFAIL("keine Ausnahme");
    } catch (const DatenbankFehler &f) {
        const QString dbOrdner = QDir::toNativeSeparators(umgebung.ordner() + "DB");
        // The comparison is exact, so the test fails if the same folder is listed twice under any
        // spelling.
        QCOMPARE(f.meldung(), "Die Datenbank „Skarbel.mdb“ wurde nicht gefunden.\nGesucht in:\n" + dbOrdner);
    }
}

// Pfad names a folder that does not exist, and the delivered file is gone. Both places are
// searched, no file is created in either, and the module stays unstarted: there is no events table
// and no version text.
void TstDataModule::dateiNirgends()
{
    TestUmgebung umgebung;
    QFile::remove(umgebung.datenbankPfad());
    TSettings settings("SKARBEL");
    settings.SetPfad(umgebung.datei("anderswo"));
    TDataModule1 dm(settings);
    try {
        dm.DataModuleCreate();
        QFAIL("keine Ausnahme");
    } catch (const DatenbankFehler &f) {
        // The message names both folders searched.
        QVERIFY2(f.meldung().contains("anderswo"), qPrintable(f.meldung()));
        QVERIFY2(f.meldung().contains(QDir::toNativeSeparators(umgebung.ordner() + "DB")), qPrintable(f.meldung()));
    }
    QVERIFY(!QFileInfo::exists(umgebung.datenbankPfad()));
    QVERIFY(!QFileInfo::exists(umgebung.datei("anderswo/Skarbel.mdb")));
    QVERIFY(!dm.q_Talbrix());
    QVERIFY(dm.Versionstext.isEmpty());
}

void TstDataModule::keineDatenbankDatei_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");
    // 4096 bytes of 'x' are not a database file at all. An empty file and a foreign SQLite file
    // are valid databases that lack this program's schema, so both rows expect the second message.
    QTest::newRow("text") << QByteArray(4096, 'x') << "keine gültige Datenbank";
    // SQLite would take both for databases and put the settings table into them.
    QTest::newRow("leere datei") << QByteArray() << "keine Datenbank dieses Programms";
    // The foreign database is built in a temporary folder and stored as bytes in the row, because
    // that folder is removed when this function returns.
    QTemporaryDir dir;
    const QString fremd = dir.filePath("fremd.db");
    {
        Database db("fremd");
        db.neuAnlegen(fremd);
        db.ausfuehren("CREATE TABLE KUNDE (Nr INTEGER, Name TEXT)");
        db.ausfuehren("CREATE TABLE VEREIN (VereinNr TEXT)");
    }
    QFile f(fremd);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTest::newRow("fremde datenbank") << f.readAll() << "keine Datenbank dieses Programms";
}

// Each file must be refused with its message, and the connection must stay closed with no events
// table. The byte comparison catches any change to the file, for example a settings table slipped
// into the empty file.
void TstDataModule::keineDatenbankDatei()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    TestUmgebung umgebung;
    QFile::remove(umgebung.datenbankPfad());
    umgebung.schreiben("DB/Skarbel.mdb", inhalt);
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    try {
        dm.DataModuleCreate();
        QFAIL("keine Ausnahme");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.meldung().contains(meldung), qPrintable(f.meldung()));
    }
    QVERIFY(!dm.co_Skarbel().istOffen());
    QVERIFY(!dm.q_Talbrix());
    QFile f(umgebung.datenbankPfad());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), inhalt);
}

// DBVersion 2 means the start has to upgrade and therefore write. A read-only file must be refused
// with a message containing "schreibgeschützt", and its bytes must stay the same.
void TstDataModule::schreibgeschuetzteDatenbank()
{
    TestUmgebung umgebung;
    {
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Global', 'DBVersion', '2')");
    }
    QFile datei(umgebung.datenbankPfad());
    QVERIFY(datei.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A user who may write read-only files would defeat the test, so the test skips in that case.
    if (QFileInfo(umgebung.datenbankPfad()).isWritable())
        QSKIP("Dieser Benutzer darf auch schreibgeschützte Dateien ändern.");
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray vorher = datei.readAll();
    datei.close();
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    try {
        dm.DataModuleCreate();
        QFAIL("keine Ausnahme");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.meldung().contains("schreibgeschützt"), qPrintable(f.meldung()));
    }
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), vorher);
    datei.close();
    // Gives the owner write permission back on the database file before the folder is removed.
    datei.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void TstDataModule::vereinUndSportjahr_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("erwartet");
    // A missing or zero sport year is expected to become the current calendar year, worked out the
    // same way here. A stored year such as 2024 is kept.
    const QString heute = QString::number(QDate::currentDate().year());
    QTest::newRow("fehlt") << QString() << heute;
    QTest::newRow("null") << "0" << heute;
    QTest::newRow("vorhanden") << "2024" << "2024";
}

// Two club rows exist. The record must be filled from club 123456 and ignore the second row,
// '999'.
void TstDataModule::vereinUndSportjahr()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, erwartet);
    TestUmgebung umgebung;
    {
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        db.ausfuehren("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES ('123456', 'Titel', 'SV', 'Schützenverein Mühlbach')");
        db.ausfuehren("INSERT INTO VEREIN (VereinNr, Name) VALUES ('999', 'Zweiter')");
        if (!gespeichert.isNull())
            db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Verband', 'Sportjahr', ?)", {gespeichert});
    }
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QCOMPARE(dm.Vereinsdaten.VereinNr, QStringLiteral("123456"));
    QCOMPARE(dm.Vereinsdaten.Name, QStringLiteral("Schützenverein Mühlbach"));
    QCOMPARE(dm.Vereinsdaten.Abkuerzung, QStringLiteral("SV"));
    QCOMPARE(dm.Vereinsdaten.Sportjahr, erwartet);
    // The resulting year is also stored under Verband/Sportjahr, so a replaced value is in the
    // table after the start.
    QCOMPARE(QString::number(einstellung(dm.co_Skarbel(), "Verband", "Sportjahr")), erwartet);
}

// A sport year that does not read as a number makes the start throw Fehler. The stored text
// 'kaputt' must survive; it must not be overwritten with a replacement year.
void TstDataModule::sportjahrLesefehlerUeberschreibtNicht()
{
    TestUmgebung umgebung;
    {
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        db.ausfuehren("INSERT INTO VEREIN (VereinNr) VALUES ('1')");
        db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Verband', 'Sportjahr', 'kaputt')");
    }
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    QVERIFY_THROWS_EXCEPTION(Fehler, dm.DataModuleCreate());
    QCOMPARE(dm.co_Skarbel().wert("SELECT WERT FROM EINSTELLUNGEN WHERE NAME = 'Sportjahr'").toString(),
             QStringLiteral("kaputt"));
}

void TstDataModule::dbVersion_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<int>("nachher");
    // Every version below 4, and a missing one, is upgraded to 4. ' 4 ' with spaces counts as 4,
    // and a newer 5 is left as it is.
    QTest::newRow("fehlt") << QString() << 4;
    QTest::newRow("eins") << "1" << 4;
    QTest::newRow("zwei") << "2" << 4;
    QTest::newRow("drei") << "3" << 4;
    QTest::newRow("vier") << "4" << 4;
    QTest::newRow("vier mit Leerzeichen") << " 4 " << 4;
    QTest::newRow("fünf") << "5" << 5;
}

void TstDataModule::dbVersion()
{
    QFETCH(QString, vorher);
    QFETCH(int, nachher);
    TestUmgebung umgebung;
    {
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        if (!vorher.isNull())
            db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Global', 'DBVersion', ?)", {vorher});
    }
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QCOMPARE(einstellung(dm.co_Skarbel(), "Global", "DBVersion"), nachher);
    // A database already at its version is not written at the start.
    QCOMPARE(dm.co_Skarbel().wert("SELECT total_changes()").toInt() == 0, vorher == QString::number(nachher));
}

// A version that is not a number aborts the start. The message quotes the value and names the key,
// and the stored text stays as it was.
void TstDataModule::dbVersionKeineZahl()
{
    TestUmgebung umgebung;
    {
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Global', 'DBVersion', 'zwei')");
    }
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    try {
        dm.DataModuleCreate();
        QFAIL("keine Ausnahme");
    } catch (const Fehler &f) {
        QVERIFY2(f.meldung().startsWith("Die Schemaversion „zwei“ der Datenbank ist keine Zahl."), qPrintable(f.meldung()));
        QVERIFY2(f.meldung().contains("DBVersion"), qPrintable(f.meldung()));
    }
    // The stored value is left alone and the settings scope was popped.
    QCOMPARE(dm.co_Skarbel().wert("SELECT WERT FROM EINSTELLUNGEN WHERE NAME = 'DBVersion'").toString(),
             QStringLiteral("zwei"));
    // The settings scope must be back at an empty Bereich, so a failed start leaves nothing
    // pushed.
    QCOMPARE(dm.Einstellungen().CurrentScope().Bereich, QString());
    // As after any failed start, the events table is absent.
    QVERIFY(!dm.q_Talbrix());
}

// A version 1 file whose results are text. The upgrade must turn Ergebnis into DECIMAL(6,1),
// convert '95,5' with its decimal comma to 95.5, keep Abmeldung, add OrgMitglNr, and bring back
// the unique index.
void TstDataModule::altesErgebnisFormatWirdUmgebaut()
{
    TestUmgebung umgebung;
    {
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        // An older file whose result column held text.
        db.ausfuehren("DROP TABLE ERGEBNIS");
        db.ausfuehren("CREATE TABLE ERGEBNIS (Ident INTEGER, MitglNr TEXT, Disziplin TEXT, Ergebnis TEXT, Abmeldung TEXT)");
        db.ausfuehren("INSERT INTO ERGEBNIS VALUES (1, '7', 'LG', '95,5', 'N')");
        db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Global', 'DBVersion', '1')");
    }
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    Database &db = dm.co_Skarbel();
    QCOMPARE(db.wert("SELECT type FROM pragma_table_info('ERGEBNIS') WHERE name = 'Ergebnis'").toString(),
             QStringLiteral("DECIMAL(6,1)"));
    QCOMPARE(db.wert("SELECT Ergebnis FROM ERGEBNIS WHERE MitglNr = '7'").toDouble(), 95.5);
    QCOMPARE(db.wert("SELECT Abmeldung FROM ERGEBNIS WHERE MitglNr = '7'").toString(), QStringLiteral("N"));
    QVERIFY(db.spalten("ERGEBNIS").contains("OrgMitglNr"));
    // The unique start index is back.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler,
                             db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (1, '7', 'LG')"));
}

void TstDataModule::leereErgebnisseWerdenNull_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("anlegen");
    QTest::addColumn<QString>("zeile");
    // Each row rebuilds one table as a version 3 file held it. The column under test is NULL, and
    // the other result column holds a number.
    QTest::newRow("Ergebnis") << "ERGEBNIS" << "Ergebnis"
                              << "CREATE TABLE ERGEBNIS (Ident INTEGER, MitglNr TEXT, Disziplin TEXT, "
                                 "Ergebnis DECIMAL(6,1), Abmeldung TEXT)"
                              << "INSERT INTO ERGEBNIS VALUES (1, '7', 'LG', NULL, 'N')";
    QTest::newRow("Höchstwert Einzel") << "DISKLA" << "ErgebEinzel"
                                       << "CREATE TABLE DISKLA (Ident INTEGER, Disziplin TEXT, Klasse TEXT, "
                                          "ErgebEinzel DECIMAL(6,1), ErgebMannsch DECIMAL(6,1))"
                                       << "INSERT INTO DISKLA VALUES (1, 'LG', '10', NULL, 1200)";
    QTest::newRow("Höchstwert Mannschaft") << "DISKLA" << "ErgebMannsch"
                                           << "CREATE TABLE DISKLA (Ident INTEGER, Disziplin TEXT, Klasse TEXT, "
                                              "ErgebEinzel DECIMAL(6,1), ErgebMannsch DECIMAL(6,1))"
                                           << "INSERT INTO DISKLA VALUES (1, 'LG', '10', 400, NULL)";
}

void TstDataModule::leereErgebnisseWerdenNull()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(QString, anlegen);
    QFETCH(QString, zeile);
    TestUmgebung umgebung;
    {
        // A file of version 3: one decimal, but a missing result stored as NULL.
        Database db("vorbereitung");
        umgebung.oeffnen(db);
        db.ausfuehren("DROP TABLE " + tabelle);
        db.ausfuehren(anlegen);
        db.ausfuehren(zeile);
        db.ausfuehren("INSERT INTO EINSTELLUNGEN VALUES ('TALBRIX', 'alle Benutzer', 'Global', 'DBVersion', '3')");
    }
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    Database &db = dm.co_Skarbel();
    QCOMPARE(einstellung(db, "Global", "DBVersion"), 4);
    const QVariant wert = db.wert(QStringLiteral("SELECT %1 FROM %2").arg(spalte, tabelle));
    QVERIFY(!wert.isNull());
    QCOMPARE(wert.toDouble(), 0.0);
    // The row is kept, not dropped during the rebuild.
    QCOMPARE(db.wert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)).toInt(), 1);
    // The column takes no NULL from now on, and a start written without a result holds 0.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, db.ausfuehren(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(tabelle, spalte)));
    QCOMPARE(db.wert(QStringLiteral("SELECT dflt_value FROM pragma_table_info('%1') WHERE name = '%2'").arg(tabelle, spalte))
                 .toString(),
             QStringLiteral("0"));
}

void TstDataModule::startetFuerAnderenVerein_data()
{
    QTest::addColumn<QStringList>("vereine");
    QTest::addColumn<bool>("erwartet");
    // The answer is true only when the member has rows for LG and none of them belongs to club
    // 123456.
    QTest::newRow("keine Zeilen") << QStringList{} << false;
    QTest::newRow("nur andere") << QStringList{"111", "222"} << true;
    QTest::newRow("auch eigener") << QStringList{"111", "123456", "222"} << false;
}

void TstDataModule::startetFuerAnderenVerein()
{
    QFETCH(QStringList, vereine);
    QFETCH(bool, erwartet);
    TestUmgebung umgebung;
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    for (const QString &v : vereine)
        dm.FuehreSqlAus("INSERT INTO MEHRFACH VALUES (?, ?, ?)", {"D'7", v, "LG"});
    // This row is for KK and club 333, so it must not count. In the first row it is the only
    // entry, and the answer stays false.
    dm.FuehreSqlAus("INSERT INTO MEHRFACH VALUES ('D''7', '333', 'KK')");
    QCOMPARE(dm.StartetFuerAnderenVerein("D'7", "123456", "LG"), erwartet);
}

// The master tables are read when first asked for: the events and admissions of every
// event, in their order, as they stand then.
void TstDataModule::stammtabellenBeimErstenZugriff()
{
    TestUmgebung umgebung;
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    // AktIdent is 2, yet both tables must hold the rows of every event, not only the rows of event
    // 2.
    dm.AktIdent = 2;
    dm.FuehreSqlAus("INSERT INTO TALBRIX (Ident, Veranstaltung) VALUES (2, 'Pokal'), (1, 'Meisterschaft')");
    dm.FuehreSqlAus("INSERT INTO DISKLA (Ident, Disziplin, Klasse) VALUES (2, 'LG', '10'), (1, 'LP', '11'), "
                    "(1, 'LG', '10')");
    Dataset &talbrix = *dm.q_Talbrix();
    QCOMPARE(talbrix.anzahl(), 2);
    // Rows come sorted by Ident, so event 1 is first even though it was inserted second; the
    // cursor starts at row 0.
    QCOMPARE(talbrix.wertIn(0, "Ident").toInt(), 1);
    QCOMPARE(talbrix.position(), 0);
    Dataset &disKla = *dm.q_DisKla();
    QStringList zeilen;
    for (int i = 0; i < disKla.anzahl(); ++i)
        zeilen << disKla.wertIn(i, "Ident").toString() + disKla.wertIn(i, "Disziplin").toString();
    // DISKLA is ordered by Ident first. Within event 1, LG comes before LP even though it was
    // inserted after it.
    QCOMPARE(zeilen, (QStringList{"1LG", "1LP", "2LG"}));
    // Asked again: the same rows, not read anew.
    dm.FuehreSqlAus("DELETE FROM DISKLA");
    // The same object and still three rows after the table was emptied show that the dataset was
    // read once and cached.
    QCOMPARE(dm.q_DisKla(), &disKla);
    QCOMPARE(disKla.anzahl(), 3);
}

// A master table that cannot be read reports the engine's error to the one who asked, once;
// then it is absent, as after a start that failed, and the database stays usable.
void TstDataModule::stammtabelleLesefehler()
{
    TestUmgebung umgebung;
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    // Renaming KLASSE makes the first read of that master table fail in the engine.
    dm.FuehreSqlAus("ALTER TABLE KLASSE RENAME TO KLASSE_ALT");
    // The first access throws the engine's error. The second returns nullptr instead of throwing
    // again.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, dm.q_Klasse());
    QCOMPARE(dm.q_Klasse(), nullptr);
    // Another master table still opens, so the connection survived the failed read.
    QVERIFY(dm.q_Disziplin() && dm.q_Disziplin()->istOffen());
}

void TstDataModule::listenDateienWerdenGeloescht()
{
    TestUmgebung umgebung;
    // Files ending in .LST under Daten are deleted at the start, including those in subfolders.
    // The lower-case .lst file stays, so the match is case-sensitive.
    umgebung.schreiben("Daten/alt.LST", "x");
    umgebung.schreiben("Daten/sub/tief.LST", "x");
    umgebung.schreiben("Daten/bleibt.lst", "x");
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QVERIFY(!QFileInfo::exists(umgebung.datei("Daten/alt.LST")));
    QVERIFY(!QFileInfo::exists(umgebung.datei("Daten/sub/tief.LST")));
    QVERIFY(QFileInfo::exists(umgebung.datei("Daten/bleibt.lst")));
}

// Two modules in one process on the same path. The second is refused with DatenbankGesperrt naming
// the database path, and its connection stays closed.
void TstDataModule::zweitesDatenmodulWirdAbgewiesen()
{
    TestUmgebung umgebung;
    TSettings settings("SKARBEL");
    TDataModule1 erstes(settings, "erstes");
    erstes.DataModuleCreate();
    {
        TDataModule1 zweites(settings, "zweites");
        try {
            zweites.DataModuleCreate();
            QFAIL("a second data module opened the database in use");
        } catch (const DatenbankGesperrt &f) {
            QVERIFY2(f.meldung().contains(QDir::toNativeSeparators(umgebung.datenbankPfad())), qPrintable(f.meldung()));
        }
        QVERIFY(!zweites.co_Skarbel().istOffen());
    }
    // The refused module released nothing of the first one's lock.
    TDataModule1 drittes(settings, "drittes");
    // A third module is refused even after the second has been destroyed, and the insert shows the
    // first can still write.
    QVERIFY_THROWS_EXCEPTION(DatenbankGesperrt, drittes.DataModuleCreate());
    erstes.FuehreSqlAus("INSERT INTO VEREIN (VereinNr) VALUES ('4711')");
}

// A program that crashed leaves its lock file behind; the next start takes it over.
void TstDataModule::sperreEinesBeendetenProgrammsWirdUebernommen()
{
    TestUmgebung umgebung;
    const QString sperrdatei = umgebung.datenbankPfad() + ".lock";
    // The child takes the QLockFile and leaves through _exit, which skips destructors. The lock
    // file therefore stays behind holding the child's process id.
    const pid_t kind = ::fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        QLockFile sperre(sperrdatei);
        ::_exit(sperre.tryLock(0) ? 0 : 1); // ends without releasing, as a crash would
    }
    int status = 0;
    QCOMPARE(::waitpid(kind, &status, 0), kind);
    // Exit code 0 proves the child really held the lock before the takeover is tested.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(sperrdatei));

    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QVERIFY(dm.co_Skarbel().istOffen());
}

void TstDataModule::zweiterWegZurDatenbank_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("symbolische Verknüpfung auf die Datei") << "dateilink";
    QTest::newRow("symbolische Verknüpfung auf den Ordner") << "ordnerlink";
    QTest::newRow("harte Verknüpfung") << "hardlink";
    QTest::newRow("derselbe Ordner an zweiter Stelle eingehängt") << "einhaengen";
}

// A second program folder whose database is the first one's, by whatever path: the second
// start is refused as for the same path, and the first goes on working.
void TstDataModule::zweiterWegZurDatenbank()
{
    QFETCH(QString, weg);
    TestUmgebung umgebung;
    TSettings settings("SKARBEL");
    TDataModule1 erstes(settings, "erstes");
    erstes.DataModuleCreate();

    QTemporaryDir zweiterOrdner;
    QVERIFY(zweiterOrdner.isValid());
    // ordner is the folder the second module searches. For the folder link it becomes the linked
    // DB folder itself.
    QString ordner = zweiterOrdner.path();
    const QString db = umgebung.datenbankPfad();
    bool eingehaengt = false;
    if (weg == "dateilink") {
        QVERIFY(QFile::link(db, ordner + "/Skarbel.mdb"));
    } else if (weg == "ordnerlink") {
        QVERIFY(QFile::link(umgebung.ordner() + "DB", ordner + "/DB"));
        ordner += "/DB";
    } else if (weg == "hardlink") {
        QCOMPARE(::link(QFile::encodeName(db).constData(), QFile::encodeName(ordner + "/Skarbel.mdb").constData()), 0);
    } else {
        // A bind mount needs privileges, so the case skips when mount fails.
        if (::mount(QFile::encodeName(umgebung.ordner() + "DB").constData(), QFile::encodeName(ordner).constData(),
                    nullptr, MS_BIND, nullptr) != 0)
            QSKIP("binding a folder to a second place needs root where mounting is allowed");
        eingehaengt = true;
    }
    const QString zweiterPfad = QDir::toNativeSeparators(ordner + "/Skarbel.mdb");
    {
        TDataModule1 zweites(settings, "zweites");
        try {
            // The second module is pointed straight at the second folder, so it reaches the same
            // file only through the link or the mount.
            zweites.DatenbankOeffnen("Skarbel.mdb", ordner);
            // If the open went through, the mount is detached before QFAIL leaves the function.
            if (eingehaengt)
                ::umount2(QFile::encodeName(zweiterOrdner.path()).constData(), MNT_DETACH);
            QFAIL(qPrintable("a second data module opened the database in use through " + zweiterPfad));
        } catch (const DatenbankGesperrt &f) {
            // The message must name the path as the second module saw it, together with the text
            // "wird bereits".
            QVERIFY2(f.meldung().contains(zweiterPfad) && f.meldung().contains("wird bereits"), qPrintable(f.meldung()));
        }
        QVERIFY(!zweites.co_Skarbel().istOffen());
    }
    // The mount is detached before zweiterOrdner is removed. Otherwise that recursive removal
    // would reach the real DB folder through the bind.
    if (eingehaengt)
        QCOMPARE(::umount2(QFile::encodeName(zweiterOrdner.path()).constData(), MNT_DETACH), 0);
    // The refused one took nothing from the first.
    erstes.FuehreSqlAus("INSERT INTO VEREIN (VereinNr) VALUES ('4711')");
    TDataModule1 drittes(settings, "drittes");
    QVERIFY_THROWS_EXCEPTION(DatenbankGesperrt, drittes.DataModuleCreate());
}

void TstDataModule::sperreOhneSperrdatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("mitHinweis");
    // The program folder on a full file system: the lock file is made, its text cannot be written.
    QTest::newRow("Datenträger voll") << "voll" << false;
    // The lock file cannot be made at all: the lock on the database file holds alone.
    QTest::newRow("Sperrdatei nicht anlegbar") << "ordner" << false;
    // Neither lock can be taken: the database opens, and the officer is told why it is unguarded.
    QTest::newRow("keine Sperre möglich") << "keine" << true;
}

// The database opens and is guarded whenever a lock can be taken; a second program is kept off.
void TstDataModule::sperreOhneSperrdatei()
{
    QFETCH(QString, art);
    QFETCH(bool, mitHinweis);
    // The full-disk case needs its own small file system, so it sets Programmordner itself instead
    // of using TestUmgebung. The guard clears Programmordner only then, because TestUmgebung's
    // destructor does it otherwise.
    std::unique_ptr<TestUmgebung> umgebung;
    KleinerDatentraeger datentraeger(512);
    QString db;
    if (art == "voll") {
        if (!datentraeger.bereit())
            QSKIP(qPrintable(datentraeger.grund()));
        Programmordner::setzen(datentraeger.ordner());
        QVERIFY(QDir().mkpath(datentraeger.ordner() + "DB"));
        db = datentraeger.ordner() + "DB/Skarbel.mdb";
        Database anlegen("anlegen");
        anlegen.neuAnlegen(db);
        Schema::datentabellenAnlegen(anlegen);
        // A member row lets the check below show the data is still readable after the disk has
        // filled up.
        anlegen.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES ('1', 'Huber')");
    } else {
        umgebung = std::make_unique<TestUmgebung>();
        db = umgebung->datenbankPfad();
    }
    const auto programmordnerZurueck = qScopeGuard([&] {
        if (!umgebung)
            Programmordner::setzen(QString());
    });
    TSettings settings("SKARBEL");
    if (art == "voll") {
        // Once with room, so the settings and the INI file are there; then the disk fills up.
        {
            TDataModule1 vorbereiten(settings, "vorbereiten");
            vorbereiten.DataModuleCreate();
        }
        QFile fuellung(datentraeger.ordner() + "fuellung");
        QVERIFY(fuellung.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4096-byte blocks until a write or a flush falls short, which leaves the file
        // system with no room.
        while (fuellung.write(block) == block.size() && fuellung.flush()) {
        }
        fuellung.close();
    } else {
        // A folder under the lock file's name stops the lock file from being created.
        QVERIFY(QDir().mkdir(db + ".lock"));
        if (art == "keine") {
            // With the database also read-only, this row expects the open to go through with a
            // hint instead of a lock.
            QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            // The whole check then runs in a child process, which switches to another user and
            // group id before it opens. Return codes 3, 4 and 5 show whether the switch, the open
            // or the final check failed.
            if (::geteuid() == 0) {
                // Root may write every file: the program runs as another user, who may not.
                const auto lesbar = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
                // The folders are writable by the owner only, so the other user can create nothing
                // in them.
                QVERIFY(QFile::setPermissions(umgebung->ordner(), lesbar));
                QVERIFY(QFile::setPermissions(umgebung->ordner() + "DB", lesbar));
                const QString dbOrdner = umgebung->ordner() + "DB";
                const QString sperrdatei = QDir::toNativeSeparators(db + ".lock");
                QCOMPARE(kindprozess([&] {
                             if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                                 return 3;
                             TSettings fremd("SKARBEL");
                             TDataModule1 dm(fremd, "fremd");
                             try {
                                 dm.DatenbankOeffnen("Skarbel.mdb", dbOrdner);
                             } catch (const Fehler &) {
                                 return 4;
                             }
                             const QString &hinweis = dm.Sperrhinweis();
                             return dm.co_Skarbel().istOffen() && hinweis.contains(sperrdatei) &&
                                            hinweis.contains("Unter diesem Namen besteht bereits ein Ordner.") &&
                                            hinweis.contains("nicht gegen ein zweites Programm gesperrt")
                                        ? 0
                                        : 5;
                         }),
                         0);
                // The child's result was the whole check for root. The steps below run only for
                // other users.
                return;
            }
        }
    }

    TDataModule1 dm(settings, "erstes");
    if (art == "keine")
        dm.DatenbankOeffnen("Skarbel.mdb"); // a read-only database goes no further than opening
    else
        dm.DataModuleCreate();
    QVERIFY(dm.co_Skarbel().istOffen());
    if (art == "voll")
        QCOMPARE(dm.co_Skarbel().wert("SELECT Name FROM MITGLIED").toString(), QStringLiteral("Huber"));
    // A hint is expected only when no lock at all could be taken.
    QCOMPARE(!dm.Sperrhinweis().isEmpty(), mitHinweis);
    if (mitHinweis) {
        QVERIFY2(dm.Sperrhinweis().contains(QDir::toNativeSeparators(db + ".lock")) &&
                     dm.Sperrhinweis().contains("Unter diesem Namen besteht bereits ein Ordner.") &&
                     dm.Sperrhinweis().contains("nicht gegen ein zweites Programm gesperrt"),
                 qPrintable(dm.Sperrhinweis()));
        // The owner gets write permission back on the database before the test returns.
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        return;
    }
    // Whenever a lock was taken, a second module in the same process must be refused.
    TDataModule1 zweites(settings, "zweites");
    QVERIFY_THROWS_EXCEPTION(DatenbankGesperrt, zweites.DatenbankOeffnen("Skarbel.mdb"));
}

// Another program, started anew, holds the database: this one is refused until it ends.
void TstDataModule::fremdesProgrammHaeltDieDatenbank()
{
    TestUmgebung umgebung;
    // Runs a separate program that holds the database in the DB folder. haelt() confirms it holds
    // it before this program tries to start.
    auto anderes = std::make_unique<FremdesProgramm>("datenbank", umgebung.ordner() + "DB");
    QVERIFY(anderes->haelt());
    TSettings settings("SKARBEL");
    {
        TDataModule1 dm(settings);
        QVERIFY_THROWS_EXCEPTION(DatenbankGesperrt, dm.DataModuleCreate());
        QVERIFY(!dm.co_Skarbel().istOffen());
    }
    anderes->beenden(); // killed: its locks go with it, its lock file stays behind
    QVERIFY(QFile::exists(umgebung.datenbankPfad() + ".lock"));
    TDataModule1 dm(settings);
    dm.DataModuleCreate();
    QVERIFY(dm.co_Skarbel().istOffen());
    // The probe from outside reports 'Belegt', showing this start holds the locks the dead program
    // left free.
    QCOMPARE(FremdesProgramm::versuchen("datenbank", umgebung.ordner() + "DB"), QStringLiteral("Belegt"));
}

// A switch to a database in use elsewhere is refused, and the one open so far stays locked;
// a switch that goes through frees it.
void TstDataModule::abgewiesenerWechselBehaeltDieSperre()
{
    TestUmgebung umgebung;
    const QString ordnerA = umgebung.ordner() + "DB";
    const QString a = umgebung.datenbankPfad();
    QTemporaryDir ordnerB;
    QVERIFY(ordnerB.isValid());
    // B is a copy of A in another folder, so both are valid databases of this program.
    QVERIFY(QFile::copy(a, ordnerB.filePath("Skarbel.mdb")));
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    dm.DatenbankOeffnen("Skarbel.mdb", ordnerA);
    {
        FremdesProgramm haeltB("datenbank", ordnerB.path());
        QVERIFY(haeltB.haelt());
        // The refused switch throws, but A stays open and is still the canonical path of the
        // connection.
        QVERIFY_THROWS_EXCEPTION(DatenbankGesperrt, dm.DatenbankOeffnen("Skarbel.mdb", ordnerB.path()));
        QVERIFY(dm.co_Skarbel().istOffen());
        QCOMPARE(QFileInfo(dm.co_Skarbel().pfad()).canonicalFilePath(), QFileInfo(a).canonicalFilePath());
        // A stays locked against another program, through each of its locks.
        QCOMPARE(FremdesProgramm::versuchen("datenbank", ordnerA), QStringLiteral("Belegt"));
        // Each of the three probes on A, by folder, by file and by its lock file, must still find
        // it taken.
        QCOMPARE(FremdesProgramm::versuchen("kennung", a), QStringLiteral("Belegt"));
        QCOMPARE(FremdesProgramm::versuchen("datei", a + ".lock"), QStringLiteral("Belegt"));
        dm.FuehreSqlAus("INSERT INTO VEREIN (VereinNr) VALUES ('4711')");
    }
    // A switch that goes through frees A. The probe on A now gives 'Gesperrt', the answer also
    // seen when no module holds a database, while B gives 'Belegt', and A's lock file is removed.
    dm.DatenbankOeffnen("Skarbel.mdb", ordnerB.path());
    QCOMPARE(FremdesProgramm::versuchen("datenbank", ordnerA), QStringLiteral("Gesperrt"));
    QCOMPARE(FremdesProgramm::versuchen("datenbank", ordnerB.path()), QStringLiteral("Belegt"));
    QVERIFY(!QFile::exists(a + ".lock"));
}

void TstDataModule::sperrdateiIstKeineDatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Verknüpfung auf die Datenbank") << "dblink";
    QTest::newRow("Verknüpfung auf eine andere Datei") << "dateilink";
    QTest::newRow("harte Verknüpfung auf die Datenbank") << "hardlink";
    QTest::newRow("Ordner") << "ordner";
    QTest::newRow("benannte Pipe") << "fifo";
}

// Whatever stands under the lock file's name without being a file of its own is left exactly
// as it is; the database opens, guarded by the lock on its identity alone.
void TstDataModule::sperrdateiIstKeineDatei()
{
    QFETCH(QString, art);
    TestUmgebung umgebung;
    const QString db = umgebung.datenbankPfad();
    const QString sperrdatei = db + ".lock";
    const QString andere = umgebung.schreiben("andere.txt", "gehört einem anderen Programm\n");
    const QByteArray name = QFile::encodeName(sperrdatei);
    if (art == "dblink")
        QVERIFY(QFile::link("Skarbel.mdb", sperrdatei)); // relative, as typed by hand
    else if (art == "dateilink")
        QVERIFY(QFile::link(andere, sperrdatei));
    else if (art == "hardlink")
        QCOMPARE(::link(QFile::encodeName(db).constData(), name.constData()), 0);
    else if (art == "ordner")
        QVERIFY(QDir().mkdir(sperrdatei));
    else
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    // Returns the bytes or the text "fehlt", so a file that disappeared differs from one that
    // became empty.
    const auto inhalt = [](const QString &pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
    };
    const QByteArray dbVorher = inhalt(db);
    const QByteArray andereVorher = inhalt(andere);
    // lstat records the entry itself, not the target of a link. Comparing inode and mode
    // afterwards shows whether the entry was replaced or changed.
    struct stat vorher {};
    QCOMPARE(::lstat(name.constData(), &vorher), 0);
    TSettings settings("SKARBEL");
    {
        TDataModule1 dm(settings);
        dm.DatenbankOeffnen("Skarbel.mdb");
        QVERIFY(dm.co_Skarbel().istOffen());
        // There is no hint: the lock on the file's identity still guards the database, unlike the
        // case in sperreOhneSperrdatei where no lock was possible.
        QVERIFY2(dm.Sperrhinweis().isEmpty(), qPrintable(dm.Sperrhinweis()));
        QCOMPARE(inhalt(db), dbVorher);
        // The probe from another program finds the database taken, which shows the identity lock
        // alone holds.
        QCOMPARE(FremdesProgramm::versuchen("datenbank", umgebung.ordner() + "DB"), QStringLiteral("Belegt"));
    }
    struct stat nachher {};
    QCOMPARE(::lstat(name.constData(), &nachher), 0);
    QCOMPARE(nachher.st_ino, vorher.st_ino);
    QCOMPARE(nachher.st_mode, vorher.st_mode);
    QCOMPARE(inhalt(db), dbVorher);
    QCOMPARE(inhalt(andere), andereVorher);
}

void TstDataModule::sperrtext_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("gehalten");
    QTest::addColumn<QString>("erwartet");
    // The fields are taken from lines of the text: the process id comes from the first line and
    // the computer from the third.
    const QByteArray fremd("4711\nskarbel\nvereinsheim-pc\n\n\n");
    // Text that is no lock text counts for nothing. The start opens and writes its own text over
    // it.
    QTest::newRow("Unsinn") << QByteArray("\x7f\x45LF kein Sperrtext") << false << "offen";
    // A text cut off inside the computer line is not a lock text either.
    QTest::newRow("in der Rechnerzeile abgebrochen") << QByteArray("4711\nskarbel\nvereinsh") << false << "offen";
    QTest::newRow("anderer Rechner") << fremd << false << "fragen";
    // A copy of this system, or a cloned disk: this computer's name, another machine.
    QTest::newRow("gleicher Name, andere Maschine")
        << "4711\nskarbel\n" + QSysInfo::machineHostName().toUtf8() + "\nfremde-maschine\n\n" << false << "fragen";
    // The lock is really held (the other computer's program reached the file): no question.
    QTest::newRow("anderer Rechner, Sperre gehalten") << fremd << true << "gesperrt";
}

// A lock file that names another computer while both locks are free here is reported with
// the computer, the process and the lock file; taken over when the officer says so. Any other
// text counts for nothing.
void TstDataModule::sperrtext()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, gehalten);
    QFETCH(QString, erwartet);
    TestUmgebung umgebung;
    const QString sperrdatei = umgebung.schreiben("DB/Skarbel.mdb.lock", inhalt);
    std::unique_ptr<FremdesProgramm> halter;
    if (gehalten) {
        // Only in the held row does another program take the identity lock, the lock a foreign
        // text alone cannot stand for.
        halter = std::make_unique<FremdesProgramm>("kennung", umgebung.datenbankPfad());
        QVERIFY(halter->haelt());
    }
    const auto sperrtext = [&] {
        QFile f(sperrdatei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    TSettings settings("SKARBEL");
    TDataModule1 dm(settings);
    if (erwartet == "offen") {
        dm.DataModuleCreate();
        QVERIFY(dm.co_Skarbel().istOffen());
        // After the start, the first line of the lock file must be this process's id.
        QVERIFY(sperrtext().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        return;
    }
    try {
        dm.DataModuleCreate();
        QFAIL("the database opened");
    } catch (const DatenbankAufAnderemRechner &f) {
        QCOMPARE(erwartet, QStringLiteral("fragen"));
        // The computer name is the third line. gleicherName is true when it matches this machine's
        // host name, as in the cloned-disk row.
        const QString rechner = QString::fromUtf8(inhalt.split('\n').value(2));
        const bool gleicherName = rechner == QSysInfo::machineHostName();
        QCOMPARE(f.rechner(), rechner);
        QCOMPARE(f.gleicherName(), gleicherName);
        QCOMPARE(f.prozess(), QStringLiteral("4711"));
        QCOMPARE(f.sperrdatei(), QDir::toNativeSeparators(sperrdatei));
        // For the same name, the message must say it is another computer that is also called that,
        // so as not to blame this one.
        const QString wo = gleicherName ? QStringLiteral("auf einem anderen Rechner, der ebenfalls „%1“ heißt,").arg(rechner)
                                        : QStringLiteral("auf dem Rechner „%1“").arg(rechner);
        for (const QString &teil : {wo, QStringLiteral("4711"), f.sperrdatei()})
            QVERIFY2(f.meldung().contains(teil), qPrintable(f.meldung()));
    } catch (const DatenbankGesperrt &f) {
        QCOMPARE(erwartet, QStringLiteral("gesperrt"));
        QVERIFY2(f.meldung().contains("wird bereits von einem anderen laufenden Programm benutzt"),
                 qPrintable(f.meldung()));
    }
    QVERIFY(!dm.co_Skarbel().istOffen());
    QCOMPARE(sperrtext(), inhalt); // left as it was
    // Nothing of this module holds the database now.
    if (!gehalten)
        QCOMPARE(FremdesProgramm::versuchen("kennung", umgebung.datenbankPfad()), QStringLiteral("Gesperrt"));
    // After SperreUebernehmen with the native lock file path, the next start overwrites the
    // foreign text. If the lock is really held, the start is still refused and the text stays as
    // it was.
    dm.SperreUebernehmen(QDir::toNativeSeparators(sperrdatei));
    if (gehalten) {
        QVERIFY_THROWS_EXCEPTION(DatenbankGesperrt, dm.DataModuleCreate());
        QCOMPARE(sperrtext(), inhalt);
        return;
    }
    dm.DataModuleCreate();
    QVERIFY(dm.co_Skarbel().istOffen());
    QVERIFY(sperrtext().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    // The taken-over database is now held against a probe on the DB folder.
    QCOMPARE(FremdesProgramm::versuchen("datenbank", umgebung.ordner() + "DB"), QStringLiteral("Belegt"));
}

QTEST_GUILESS_MAIN(TstDataModule)
#include "tst_datamodule.moc"
