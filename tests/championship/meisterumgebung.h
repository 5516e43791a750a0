#pragma once

#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "meisterschaft.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "settings.h"
#include "testumgebung.h"

#include <QSqlQuery>
#include <QStringList>
#include <memory>

// The championship registration on the rule fixture: a temporary program folder, the fixture
// database with the federation code of the test's choice and the data module started on it
// (sport year 2024, club 4711, event 1).
class MeisterUmgebung
{
public:
    TestUmgebung ordner;
    RueckmeldungsProtokoll rueckmeldung;
    std::unique_ptr<TDataModule1> datenmodul;
    std::unique_ptr<Meisterschaft> meister;

    explicit MeisterUmgebung(const QString &verband = QStringLiteral("99"))
    {
        {
            Database db(QStringLiteral("meisterumgebung_anlegen"));
            ordner.oeffnen(db);
            RegelFixture::anlegen(db);
            db.ausfuehren(QStringLiteral("UPDATE TALBRIX SET Verband = ?"), {verband});
        }
        datenmodul = std::make_unique<TDataModule1>(Settings(), QStringLiteral("meisterumgebung"));
        DataModule1 = datenmodul.get();
        datenmodul->DataModuleCreate();
        datenmodul->AktIdent = RegelFixture::Veranstaltung;
        datenmodul->settings().SetKlasse(QStringLiteral("N"));
    }

    ~MeisterUmgebung()
    {
        meister.reset();
        DataModule1 = nullptr;
        datenmodul.reset();
    }

    Meisterschaft &starten(int seite = Meisterschaft::Starts)
    {
        meister = std::make_unique<Meisterschaft>(*datenmodul, rueckmeldung);
        meister->setSeite(seite);
        meister->oeffnen();
        return *meister;
    }

    Database &db() { return datenmodul->co_Skarbel(); }
    bool geheZu(const QString &mitglNr)
    {
        return meister->q_Mitglied().suchen({QStringLiteral("MitglNr")}, {mitglNr});
    }
    bool startWaehlen(const QString &disziplin)
    {
        return meister->q_Ergebnis().suchen({QStringLiteral("Disziplin")}, {disziplin});
    }

    // One column of a start; "<kein>" when there is no such start.
    QString start(const QString &mitglNr, const QString &disziplin, const QString &spalte)
    {
        QSqlQuery q = db().abfrage(
            QStringLiteral("SELECT %1 FROM ERGEBNIS WHERE Ident = 1 AND MitglNr = ? AND Disziplin = ?").arg(spalte),
            {mitglNr, disziplin});
        return q.next() ? q.value(0).toString() : QStringLiteral("<kein>");
    }

    // The member's disciplines in the event, ordered.
    QStringList disziplinen(const QString &mitglNr)
    {
        QSqlQuery q = db().abfrage(
            QStringLiteral("SELECT Disziplin FROM ERGEBNIS WHERE Ident = 1 AND MitglNr = ? ORDER BY Disziplin"),
            {mitglNr});
        QStringList d;
        while (q.next())
            d << q.value(0).toString();
        return d;
    }
};
