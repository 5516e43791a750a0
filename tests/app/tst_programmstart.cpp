#include "datamodule.h"
#include "database.h"
#include "dialoge.h"
#include "hauptform.h"
#include "inidatei.h"
#include "meisterform.h"
#include "optionenform.h"
#include "programmordner.h"
#include "programmstart.h"
#include "schema.h"
#include "settings.h"
#include "testumgebung.h"
#include "umgebungsvariable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSysInfo>
#include <QTabWidget>
#include <QToolBox>
#include <QtTest>

class TstProgrammstart : public QObject
{
    Q_OBJECT

private slots:
    void startMitDatenbank();
    void startOhneDatenbankGehtWeiter();
    void zweiterStartAufDieselbeDatenbankEndet();
    void sperrdateiEinesAnderenRechners_data();
    void sperrdateiEinesAnderenRechners();
    void schreibgeschuetzteIniMeldetEinmal();
    void installiertImDatenordner_data();
    void installiertImDatenordner();
};

void TstProgrammstart::startMitDatenbank()
{
    TestUmgebung ordner;
    {
        Database db(QStringLiteral("programmstart_vorbereiten"));
        ordner.oeffnen(db);
        db.ausfuehren(QStringLiteral("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) "
                                     "VALUES ('4711', '', 'SV', 'Schützen Hütte')"));
        db.ausfuehren(QStringLiteral("INSERT INTO TALBRIX (Ident, Veranstaltung, Frei) VALUES (1, 'Kreis', 'J')"));
        db.ausfuehren(QStringLiteral("INSERT INTO TALBRIX (Ident, Veranstaltung, Frei) VALUES (2, 'Bezirk', 'N')"));
    }
    IniDatei ini(ordner.datei(QStringLiteral("SKARBEL.INI")));
    ini.schreiben(QStringLiteral("Global"), QStringLiteral("Ident"), QStringLiteral("2"));
    ini.schreiben(QStringLiteral("Global"), QStringLiteral("Veranstaltung"), QStringLiteral("Bezirk"));
    DialogSkript skript;
    {
        Programmstart start;
        // 2. the data module, before the main window that reads it
        QCOMPARE(DataModule1, start.datenmodul());
        QCOMPARE(DataModule1->Vereinsdaten.VereinNr, QStringLiteral("4711"));
        QVERIFY(!DataModule1->Vereinsdaten.Sportjahr.isEmpty());
        QCOMPARE(ini.lesen(QStringLiteral("Datenbank"), QStringLiteral("Pfad"), QString()),
                 ordner.datei(QStringLiteral("DB")));
        // 3. the main window with the current event, the caption and the championship form
        THauptForm *h = start.haupt();
        QVERIFY(h);
        QCOMPARE(HauptForm, h);
        QVERIFY(h->isVisible());
        QCOMPARE(DataModule1->AktIdent, 2);
        QCOMPARE(h->windowTitle(), QStringLiteral("Kadrelon an den Kreis für 4711 SV Schützen Hütte - %1   "
                                                  "Veranstaltung Bezirk")
                                       .arg(DataModule1->Vereinsdaten.Sportjahr));
        auto *meister = qobject_cast<TMeisterForm *>(h->formularVorne());
        QVERIFY(meister);
        QCOMPARE(meister->pc_Meisterschaft->currentWidget(), meister->ts_Uebersicht);
        QCOMPARE(h->olb_Auswahl->currentWidget(), static_cast<QWidget *>(h->ols_Meisterschaften));
        QVERIFY(!h->mi_Export->isEnabled());
        // 4. the settings dialog, created and hidden
        auto *optionen = qobject_cast<TOptionenForm *>(h->formular(3));
        QVERIFY(optionen);
        QVERIFY(!optionen->isVisible());
        QCOMPARE(h->formularVorne(), meister);
        QCOMPARE(skript.protokoll().size(), 0);
    }
    QVERIFY(!DataModule1);
    QVERIFY(!HauptForm);
}

void TstProgrammstart::startOhneDatenbankGehtWeiter()
{
    TestUmgebung ordner;
    QVERIFY(QFile::remove(ordner.datenbankPfad()));
    DialogSkript skript;
    Programmstart start;
    // The data module's error comes first, as the data module comes first.
    QVERIFY(!skript.protokoll().isEmpty());
    QCOMPARE(skript.protokoll().first().art, Dialoge::Art::Fehler);
    QVERIFY2(skript.protokoll().first().text.contains(QStringLiteral("Skarbel.mdb")),
             qPrintable(skript.protokoll().first().text));
    THauptForm *h = start.haupt();
    QVERIFY(h && h->isVisible());
    QCOMPARE(h->windowTitle(), QStringLiteral("Kadrelon an den Kreis"));
    QVERIFY(!h->mi_Export->isEnabled());
    QVERIFY(h->formular(2));
    QVERIFY(h->formular(3));
    QVERIFY(!QFile::exists(ordner.datenbankPfad()));
}

// One program per database: a second start is told which database is in use and ends.
void TstProgrammstart::zweiterStartAufDieselbeDatenbankEndet()
{
    TestUmgebung ordner;
    DialogSkript skript;
    {
        Programmstart erster;
        QVERIFY(erster.laeuft());
        QCOMPARE(skript.protokoll().size(), 0);
        {
            Programmstart zweiter;
            QVERIFY(!zweiter.laeuft());
            QVERIFY(!zweiter.haupt());
            QCOMPARE(skript.protokoll().size(), 1);
            QCOMPARE(skript.protokoll().first().art, Dialoge::Art::Fehler);
            const QString text = skript.protokoll().first().text;
            QVERIFY2(text.contains(QDir::toNativeSeparators(ordner.datenbankPfad())), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("anderen laufenden Programm")), qPrintable(text));
        }
        // The first program works on undisturbed.
        QCOMPARE(DataModule1, erster.datenmodul());
        QVERIFY(erster.haupt()->isVisible());
        DataModule1->FuehreSqlAus(QStringLiteral("INSERT INTO VEREIN (VereinNr) VALUES ('4711')"));
    }
    // Once the first has ended, the database is free again.
    Programmstart dritter;
    QVERIFY(dritter.laeuft());
    QCOMPARE(skript.protokoll().size(), 1);
}

void TstProgrammstart::sperrdateiEinesAnderenRechners_data()
{
    QTest::addColumn<bool>("uebernehmen");
    QTest::addColumn<bool>("gleicherName"); // the other computer has this one's name
    QTest::newRow("Nein: das Programm endet") << false << false;
    QTest::newRow("Ja: die Sperre wird übernommen") << true << false;
    QTest::newRow("gleicher Name, andere Maschine, Nein") << false << true;
    QTest::newRow("gleicher Name, andere Maschine, Ja") << true << true;
}

// A stick carried from a computer that was shut down while the program ran: its lock file
// names that computer. The officer is asked, naming the computer, the process and the lock
// file; "Nein" (preselected) ends the start and leaves the file, "Ja" takes the lock over.
// A computer of this one's name but another machine identity (a copy of the system, a
// cloned disk) is named as what it is, not as this computer.
void TstProgrammstart::sperrdateiEinesAnderenRechners()
{
    QFETCH(bool, uebernehmen);
    QFETCH(bool, gleicherName);
    const QString rechner = gleicherName ? QSysInfo::machineHostName() : QStringLiteral("vereinsheim-pc");
    if (rechner.isEmpty())
        QSKIP("this computer has no host name");
    TestUmgebung ordner;
    const QByteArray fremd = "8150\nskarbel\n" + rechner.toUtf8() + "\nabcdef\n123456\n";
    const QString sperrdatei = ordner.schreiben("DB/Skarbel.mdb.lock", fremd);
    DialogSkript skript({uebernehmen ? Dialoge::Antwort::Ja : Dialoge::Antwort::Nein});
    Programmstart start;
    QCOMPARE(skript.protokoll().size(), 1);
    QCOMPARE(skript.protokoll().first().art, Dialoge::Art::Frage);
    const QString frage = skript.protokoll().first().text;
    const QString genannt = QStringLiteral("„%1“").arg(rechner);
    for (const QString &teil : {genannt, QStringLiteral("8150"), QDir::toNativeSeparators(sperrdatei),
                                QStringLiteral("beendet?")})
        QVERIFY2(frage.contains(teil), qPrintable(frage));
    if (gleicherName) {
        for (const QString &teil : {QStringLiteral("auf einem anderen Rechner, der ebenfalls %1 heißt,").arg(genannt),
                                    QStringLiteral("Dieser Rechner heißt ebenfalls %1, hat aber eine andere "
                                                   "Maschinenkennung").arg(genannt),
                                    QStringLiteral("auf jenem anderen Rechner namens %1 beendet?").arg(genannt)})
            QVERIFY2(frage.contains(teil), qPrintable(frage));
        // Never as if it were this computer.
        QVERIFY2(!frage.contains(QStringLiteral("auf dem Rechner %1").arg(genannt)), qPrintable(frage));
    } else {
        QVERIFY2(frage.contains(QStringLiteral("auf dem Rechner %1 beendet?").arg(genannt)), qPrintable(frage));
        QVERIFY2(!frage.contains(QStringLiteral("Maschinenkennung")), qPrintable(frage));
    }
    QFile f(sperrdatei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray danach = f.readAll();
    QCOMPARE(start.laeuft(), uebernehmen);
    if (!uebernehmen) {
        QCOMPARE(danach, fremd);
        QVERIFY(!DataModule1);
        return;
    }
    QVERIFY(danach.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    QVERIFY(DataModule1->co_Skarbel().istOffen());
}

// A read-only INI file without the database folder: the program starts on the database
// beside it, and the officer is told once that the settings cannot be saved.
void TstProgrammstart::schreibgeschuetzteIniMeldetEinmal()
{
    TestUmgebung ordner;
    {
        Database db(QStringLiteral("programmstart_vorbereiten"));
        ordner.oeffnen(db);
        db.ausfuehren(QStringLiteral("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) "
                                     "VALUES ('4711', '', 'SV', 'Schützen Hütte')"));
    }
    IniDatei ini(ordner.datei(QStringLiteral("SKARBEL.INI")));
    ini.schreiben(QStringLiteral("Speziell"), QStringLiteral("Zoom"), QStringLiteral("6"));
    QVERIFY(QFile::setPermissions(ini.pfad(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TSettings settings(QStringLiteral("SKARBEL")); // this run's own, so "once" starts afresh
    SettingsSetzen(&settings);
    DialogSkript skript;
    {
        Programmstart start;
        QVERIFY(start.laeuft());
        QCOMPARE(DataModule1->co_Skarbel().pfad(), ordner.datenbankPfad());
        QCOMPARE(DataModule1->Vereinsdaten.VereinNr, QStringLiteral("4711"));
        QCOMPARE(skript.protokoll().size(), 1);
        QCOMPARE(skript.protokoll().first().art, Dialoge::Art::Warnung);
        const QString text = skript.protokoll().first().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(ini.pfad())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Das Programm arbeitet weiter")), qPrintable(text));
        // The window size is not saved either when the window closes: no second notice.
        start.haupt()->close();
        QCOMPARE(skript.protokoll().size(), 1);
    }
    SettingsSetzen(nullptr);
    QCOMPARE(ini.lesen(QStringLiteral("Datenbank"), QStringLiteral("Pfad"), QStringLiteral("fehlt")),
             QStringLiteral("fehlt"));
}

void TstProgrammstart::installiertImDatenordner_data()
{
    QTest::addColumn<bool>("mitHome");
    QTest::newRow("mit HOME") << true;
    QTest::newRow("ohne HOME") << false;
}

// The installed program starts in the user's data folder and leaves its own as it is;
// without a home folder it says once that it cannot make its data folder, and ends before
// anything else is tried.
void TstProgrammstart::installiertImDatenordner()
{
    QFETCH(bool, mitHome);
    QTemporaryDir tmp;
    const QString programm = tmp.path() + QStringLiteral("/programm");
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(programm + QStringLiteral("/DB")) && QDir().mkpath(home));
    {
        Database db(QStringLiteral("programmstart_geliefert"));
        db.neuAnlegen(programm + QStringLiteral("/DB/Skarbel.mdb"));
        Schema::datentabellenAnlegen(db);
    }
    QFile kennung(programm + u'/' + QLatin1String(Programmordner::KennungInstalliert));
    QVERIFY(kennung.open(QIODevice::WriteOnly));
    kennung.close();
    const QStringList programmVorher = QDir(programm).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    Umgebungsvariable homeVariable("HOME", mitHome ? QFile::encodeName(home) : QByteArray());
    Umgebungsvariable xdg("XDG_DATA_HOME", QByteArray());
    Programmordner::setzen(QString());
    Programmordner::programmSetzen(programm);
    TSettings settings(QStringLiteral("SKARBEL"));
    SettingsSetzen(&settings);
    DialogSkript skript;
    {
        Programmstart start;
        QCOMPARE(start.laeuft(), mitHome);
        if (mitHome) {
            QCOMPARE(skript.protokoll().size(), 0);
            QCOMPARE(DataModule1->co_Skarbel().pfad(), home + QStringLiteral("/.local/share/skarbel/DB/Skarbel.mdb"));
        } else {
            QCOMPARE(skript.texte(),
                     QStringList{QStringLiteral("Das Programm kann seinen Datenordner „$HOME/.local/share/skarbel“ "
                                                "nicht anlegen: Die Umgebungsvariable HOME ist nicht gesetzt.\n"
                                                "Das Programm wird beendet.")});
            QCOMPARE(skript.protokoll().first().art, Dialoge::Art::Fehler);
            QVERIFY(!DataModule1);
            for (QWidget *w : QApplication::topLevelWidgets())
                QVERIFY2(!qobject_cast<THauptForm *>(w), "ein Hauptfenster");
        }
    }
    SettingsSetzen(nullptr);
    Programmordner::programmSetzen(QString());
    QCOMPARE(QDir(programm).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), programmVorher);
    QCOMPARE(QDir(programm + QStringLiteral("/DB")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Skarbel.mdb")});
    QCOMPARE(QFileInfo::exists(home + QStringLiteral("/.local/share/skarbel/SKARBEL.INI")), mitHome);
}

QTEST_MAIN(TstProgrammstart)
#include "tst_programmstart.moc"
