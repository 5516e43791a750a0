#pragma once

#include "database.h"
#include "datamodule.h"
#include "papierschreiber.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "settings.h"
#include "testumgebung.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <memory>

// The printed lists on the rule fixture: a temporary program folder, the fixture database and
// the data module started on it (event 1, sport year 2024, club 4711 "SVF" "SV Fixtur").
class DruckUmgebung
{
public:
    TestUmgebung ordner;
    RueckmeldungsProtokoll rueckmeldung;
    std::unique_ptr<TDataModule1> datenmodul;

    DruckUmgebung()
    {
        {
            Database db(QStringLiteral("druckumgebung_anlegen"));
            ordner.oeffnen(db);
            RegelFixture::anlegen(db);
        }
        datenmodul = std::make_unique<TDataModule1>(Settings(), QStringLiteral("druckumgebung"));
        DataModule1 = datenmodul.get();
        datenmodul->DataModuleCreate();
        datenmodul->AktIdent = RegelFixture::Veranstaltung;
    }

    ~DruckUmgebung()
    {
        DataModule1 = nullptr;
        datenmodul.reset();
    }

    Database &db() { return datenmodul->co_Skarbel(); }
    TSettings &ini() { return datenmodul->settings(); }

    // A start with a result; team fields as given.
    void start(const QString &mitglNr, const QString &disziplin, const QString &klasse, double ergebnis,
               const QString &mDisziplin = QString(), const QString &mKlasse = QString(),
               const QString &mannschNr = QString())
    {
        RegelFixture::Start s;
        s.mitglNr = mitglNr;
        s.disziplin = disziplin;
        s.eKlasse = klasse;
        s.ergebnis = ergebnis;
        if (!mDisziplin.isNull()) {
            s.mDisziplin = mDisziplin;
            s.mKlasse = mKlasse;
            s.mannschNr = mannschNr;
            s.mVereinNr = RegelFixture::VereinNr;
        }
        RegelFixture::startAnlegen(db(), s);
    }

    void abmelden(const QString &mitglNr, const QString &disziplin, const QString &kennung = QStringLiteral("J"))
    {
        db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = ? WHERE MitglNr = ? AND Disziplin = ?"),
                        {kennung, mitglNr, disziplin});
    }

    // A start without any result (NULL), as a database from before results defaulted to 0 may
    // still hold: a column that no longer takes NULL is made to take it again first.
    void ohneErgebnis(const QString &mitglNr, const QString &disziplin)
    {
        const QString sql = db().wert(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'ERGEBNIS'"))
                                .toString();
        QString ohnePflicht = sql;
        ohnePflicht.replace(QRegularExpression(QStringLiteral("(\\n\\s*Ergebnis\\s+DECIMAL\\(6,1\\))[^,\\n]*")),
                            QStringLiteral("\\1"));
        if (ohnePflicht != sql) {
            ohnePflicht.replace(QStringLiteral("CREATE TABLE ERGEBNIS"), QStringLiteral("CREATE TABLE ERGEBNIS_ALT"));
            db().ausfuehren(ohnePflicht);
            db().ausfuehren(QStringLiteral("INSERT INTO ERGEBNIS_ALT SELECT * FROM ERGEBNIS"));
            db().ausfuehren(QStringLiteral("DROP TABLE ERGEBNIS"));
            db().ausfuehren(QStringLiteral("ALTER TABLE ERGEBNIS_ALT RENAME TO ERGEBNIS"));
        }
        db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Ergebnis = NULL WHERE MitglNr = ? AND Disziplin = ?"),
                        {mitglNr, disziplin});
    }

    QString frei(int ident = RegelFixture::Veranstaltung)
    {
        return db().wert(QStringLiteral("SELECT Frei FROM TALBRIX WHERE Ident = ?"), {ident}).toString();
    }

    // A complete team of luftgewehr class 10 (three counted members): Adler, Brand, Christ.
    void vollstaendigeMannschaft()
    {
        using namespace RegelFixture;
        start(Adler, QStringLiteral("110"), QStringLiteral("10"), 285.5, QStringLiteral("110"), QStringLiteral("10"),
              QStringLiteral("1"));
        start(Brand, QStringLiteral("110"), QStringLiteral("10"), 280, QStringLiteral("110"), QStringLiteral("10"),
              QStringLiteral("1"));
        start(Christ, QStringLiteral("110"), QStringLiteral("20"), 290, QStringLiteral("110"), QStringLiteral("10"),
              QStringLiteral("1"));
    }
};

// Whether a text of a report shows whole: it lies inside the area it is cut at (none: never cut).
inline bool ganzSichtbar(const Element &e)
{
    if (e.zelle.isEmpty())
        return true;
    Papierschreiber mass;
    mass.schriftSetzen(e.schrift.name, e.schrift.groesse);
    mass.fett(e.schrift.fett);
    const double breite = mass.textBreite(e.text);
    const double links = e.ausrichtung == Ausrichtung::Links   ? e.a.x()
                         : e.ausrichtung == Ausrichtung::Mitte ? e.a.x() - breite / 2
                                                               : e.a.x() - breite;
    return links >= e.zelle.left() - 1e-9 && links + breite <= e.zelle.right() + 1e-9;
}
