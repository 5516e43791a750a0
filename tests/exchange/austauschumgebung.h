/*
 * Bundles a TestUmgebung, a Database opened in it, the two settings objects bound to that database
 * and folder, and a path to the exchange folder. The constructor opens the database, attaches the
 * settings to it and creates the folder, so every helper can be used right after construction.
 * kontext() packs these into an AustauschKontext for the code under test. The other helpers let
 * tests prepare input files, seed older data with alteDatenAnlegen, and afterwards compare files,
 * table dumps, the INI file and row counts.
 */
#pragma once

// A program folder with a fresh database, its settings store and INI file, and an exchange
// folder, for the exchange tests.

#include "austauschkontext.h"
#include "database.h"
#include "kemtsettings.h"
#include "rueckmeldung.h"
#include "settings.h"
#include "testumgebung.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QStringList>

// Records what a rule reports to the window.
struct AufzeichnendeRueckmeldung : Rueckmeldung
{
    // Percentages are appended in call order, so a test can check the whole sequence that was
    // reported.
    QList<int> prozente;
    void fortschritt(int prozent) override { prozente << prozent; }
};

class AustauschUmgebung
{
public:
    // settings is built from umgebung.ordner() before the body runs; this works because members
    // are initialized in declaration order and umgebung is declared first.
    AustauschUmgebung() : settings(QStringLiteral("SKARBEL"), umgebung.ordner())
    {
        umgebung.oeffnen(db);
        // einstellungen keeps a pointer to this object's db, so it must not be used after the
        // environment is gone.
        einstellungen.Connection = &db;
        einstellungen.SetProgramm(QStringLiteral("TALBRIX"));
        einstellungen.SetBenutzer(TKemtSettings::AlleBenutzer);
        einstellungen.SetAllUsers(true);
        ordner = umgebung.ordner() + QStringLiteral("Austausch/");
        QDir().mkpath(ordner);
    }

    AustauschKontext kontext(Rueckmeldung *r = nullptr)
    {
        // A fixed date keeps date-dependent results the same from run to run; r may stay null.
        AustauschKontext k{db, einstellungen, settings, ordner, {}, r, QDate(2026, 12, 13)};
        return k;
    }

    // Copies the files of a folder of the examples into the exchange folder.
    void beispielKopieren(const QString &unterordner) const
    {
        const QString quelle = TestUmgebung::quellordner() + QStringLiteral("/examples/") + unterordner + u'/';
        // Only files are copied, not subfolders; QFile::copy does not overwrite, so a name already
        // in the exchange folder keeps its old content.
        for (const QString &name : QDir(quelle).entryList(QDir::Files))
            QFile::copy(quelle + name, ordner + name);
    }

    QByteArray lesen(const QString &name) const
    {
        QFile f(ordner + name);
        // A missing or unreadable file gives an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void schreiben(const QString &name, const QByteArray &inhalt) const
    {
        QFile f(ordner + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(inhalt);
    }

    // Sorting by name makes listings comparable across runs; hidden files are included so leftover
    // dot files show up.
    QStringList dateien() const { return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Every row of every table, settings included, as text: equal dumps mean an unchanged database.
    QStringList inhalt()
    {
        QStringList zeilen;
        for (const char *tabelle : {"VEREIN", "MITGLIED", "TALBRIX", "KLASSE", "DISZIPLIN", "DISKLA", "ERGEBNIS",
                                    "MEHRFACH", "EINSTELLUNGEN"}) {
            // Ordering by rowid gives the same row order on every dump, so two dumps of the same
            // data compare equal.
            QSqlQuery q = db.abfrage(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabelle)));
            while (q.next()) {
                QStringList werte{QLatin1String(tabelle)};
                for (int i = 0; i < q.record().count(); ++i)
                    werte << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                zeilen << werte.join(u'|');
            }
        }
        return zeilen;
    }

    QByteArray ini() const
    {
        QFile f(settings.dateiPfad());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int verbandsEinstellung(const QString &name)
    {
        // Reads inside the same "Verband" scope that alteDatenAnlegen writes to.
        SettingScopeGuard g(einstellungen, true, QStringLiteral("Verband"));
        return einstellungen.Setting(name).AsInteger();
    }

    int anzahl(const QString &tabelle)
    {
        return db.wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toInt();
    }

    // Some data of a former season, so that a failed import has something to leave alone.
    void alteDatenAnlegen()
    {
        db.ausfuehren("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES ('999', 'Alter Verein', 'AV', 'Alt')");
        db.ausfuehren("INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband) "
                      "VALUES (7, 'Alt', 'Alte Veranstaltung', 'J', 'N', '20')");
        db.ausfuehren("INSERT INTO KLASSE (Ident, Klasse, Name) VALUES (7, '10', 'Alte Klasse')");
        db.ausfuehren("INSERT INTO DISZIPLIN (Ident, Disziplin, Name) VALUES (7, '110', 'Alte Disziplin')");
        db.ausfuehren("INSERT INTO DISKLA (Ident, Disziplin, Klasse, ErgebEinzel) VALUES (7, '110', '10', 400)");
        // The doubled quote is SQL escaping; the stored name is D'Alt.
        db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name, Vorname, UZeichen) VALUES ('1', 'D''Alt', 'Anna', 0)");
        db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, Ergebnis) VALUES (7, '1', '110', 385.5)");
        db.ausfuehren("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES ('1', '999', '110')");
        {
            // The inner block ends the guard before SetKlasse, so that call runs outside the
            // "Verband" scope.
            SettingScopeGuard g(einstellungen, true, QStringLiteral("Verband"));
            einstellungen.Setting(QStringLiteral("Sportjahr")).SetAsInteger(2020);
            einstellungen.Setting(QStringLiteral("Verband")).SetAsInteger(20);
        }
        settings.SetKlasse(QStringLiteral("N"));
    }

    TestUmgebung umgebung;
    Database db;
    TKemtSettings einstellungen;
    TSettings settings;
    QString ordner;
};
