#pragma once

#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "mitgliederverwaltung.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "settings.h"
#include "testumgebung.h"

#include <QSqlQuery>
#include <QStringList>
#include <memory>

// The member register on the rule fixture: a temporary program folder, the fixture database
// with the federation code of the test's choice, the data module started on it (the sport
// year 2024) and the register opened with every member listed.
class MitgliederUmgebung
{
public:
    TestUmgebung ordner;
    RueckmeldungsProtokoll rueckmeldung;
    std::unique_ptr<TDataModule1> datenmodul;
    std::unique_ptr<Mitgliederverwaltung> verwaltung;

    explicit MitgliederUmgebung(const QString &verband = QStringLiteral("99"), bool oeffnen = true)
    {
        {
            Database db(QStringLiteral("mitgliederumgebung_anlegen"));
            ordner.oeffnen(db);
            RegelFixture::anlegen(db);
            db.ausfuehren(QStringLiteral("UPDATE TALBRIX SET Verband = ?"), {verband});
        }
        datenmodul = std::make_unique<TDataModule1>(Settings(), QStringLiteral("mitgliederumgebung"));
        DataModule1 = datenmodul.get();
        datenmodul->DataModuleCreate();
        datenmodul->AktIdent = RegelFixture::Veranstaltung;
        if (oeffnen)
            starten();
    }

    ~MitgliederUmgebung()
    {
        verwaltung.reset();
        DataModule1 = nullptr;
        datenmodul.reset();
    }

    void starten()
    {
        verwaltung = std::make_unique<Mitgliederverwaltung>(*datenmodul, rueckmeldung);
        verwaltung->oeffnen();
    }

    Database &db() { return datenmodul->co_Skarbel(); }
    Dataset &ds() { return verwaltung->q_Mitglied(); }
    TSettings &ini() { return datenmodul->settings(); }

    bool geheZu(const QString &mitglNr) { return ds().suchen({QStringLiteral("MitglNr")}, {mitglNr}); }

    // Enters a new member as the officer does: insert, type, save.
    void neuesMitglied(const QString &name, const QString &vorname, const QString &datum, const QString &nummer,
                       bool weiblich = false)
    {
        ds().einfuegen();
        verwaltung->feldEingeben(QStringLiteral("Name"), name);
        verwaltung->feldEingeben(QStringLiteral("Vorname"), vorname);
        if (weiblich)
            verwaltung->feldEingeben(QStringLiteral("Geschlecht"), QStringLiteral("W"));
        verwaltung->geburtsdatumEingeben(datum);
        verwaltung->ausweisnummerEingeben(nummer);
        ds().speichern();
    }

    // One column of a member row; "<null>" for NULL, "<kein>" when there is no such member.
    QString mitglied(const QString &mitglNr, const QString &spalte)
    {
        QSqlQuery q = db().abfrage(QStringLiteral("SELECT %1 FROM MITGLIED WHERE MitglNr = ?").arg(spalte), {mitglNr});
        if (!q.next())
            return QStringLiteral("<kein>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }

    int anzahl(const QString &sql, const QVariantList &werte = {}) { return db().wert(sql, werte).toInt(); }

    // The starts of a member as "Ident/Disziplin/EKlasse/MannschNr/MKlasse/MDisziplin/MVereinNr", ordered.
    QStringList starts(const QString &mitglNr)
    {
        QSqlQuery q = db().abfrage(QStringLiteral("SELECT Ident, Disziplin, EKlasse, MannschNr, MKlasse, MDisziplin, "
                                                  "MVereinNr FROM ERGEBNIS WHERE MitglNr = ? ORDER BY Ident, Disziplin"),
                                   {mitglNr});
        QStringList zeilen;
        while (q.next()) {
            QStringList felder;
            for (int i = 0; i < 7; ++i)
                felder << q.value(i).toString();
            zeilen << felder.join(u'/');
        }
        return zeilen;
    }

    // The names of the members listed, in list order.
    QStringList liste()
    {
        QStringList namen;
        for (int i = 0; i < ds().anzahl(); ++i)
            namen << ds().wertIn(i, QStringLiteral("Name")).toString();
        return namen;
    }
};
