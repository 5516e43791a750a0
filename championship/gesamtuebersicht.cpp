#include "gesamtuebersicht.h"

#include "database.h"
#include "datamodule.h"
#include "fehler.h"
#include "mannschaftsbildung.h"
#include "schtools.h"
#include "sqlitetext.h"
#include "startpruefung.h"

#include <QSqlQuery>

Gesamtuebersicht::Gesamtuebersicht(TDataModule1 &dm) : m_dm(dm) {}

QList<GesamtZeile> Gesamtuebersicht::fuellen(bool nachName)
{
    verwerfen();
    m_namen.laden(m_dm, m_dm.AktIdent);
    const QString ordnung = nachName ? QStringLiteral("ORDER BY E.Ident,M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH,E.Disziplin,E.EKlasse")
                                     : QStringLiteral("ORDER BY E.Ident,E.Disziplin,E.EKlasse,M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH");
    QSqlQuery q = m_dm.OeffneAbfrage(
        QStringLiteral("SELECT E.MitglNr,E.Disziplin,E.EKlasse,E.Ergebnis,E.Abmeldung,E.WaffenGrp,\r\n"
                       "       M.Name,M.Vorname\r\nFROM ERGEBNIS E, MITGLIED M\r\nWHERE E.MitglNr = M.MitglNr\r\n"
                       "  AND E.Ident = ?\r\n")
            + ordnung,
        {m_dm.AktIdent});
    QList<GesamtZeile> zeilen;
    QString vorigesMitglied;
    QString vorigeDisziplin;
    bool erste = true;
    while (q.next()) {
        const QString mitglNr = q.value(0).toString();
        const QString disziplin = q.value(1).toString();
        GesamtZeile z;
        const QString name = q.value(6).toString() + QStringLiteral(", ") + q.value(7).toString();
        if (nachName) {
            if (erste || !TextRegeln::gleich(mitglNr, vorigesMitglied))
                z.name = name;
        } else {
            z.name = name;
            if (!erste && !TextRegeln::gleich(disziplin, vorigeDisziplin))
                zeilen << GesamtZeile{};
        }
        z.klasse = m_namen.klasse(q.value(2).toString());
        z.wettbewerb = m_namen.disziplin(disziplin);
        werteSetzen(z, q.value(3), q.value(4), q.value(5));
        z.schluessel = TFehlerInfo(0, mitglNr + u'|' + disziplin + u'|' + q.value(2).toString() + u'|');
        zeilen << std::move(z);
        erste = false;
        vorigesMitglied = mitglNr;
        vorigeDisziplin = disziplin;
    }
    zeilen << GesamtZeile{};
    return zeilen;
}

void Gesamtuebersicht::werteSetzen(GesamtZeile &z, const QVariant &ergebnis, const QVariant &abmeldung,
                                   const QVariant &waffenGrp)
{
    // A start without a result shows an empty cell, not a 0 that was never entered.
    z.ergebnis = ergebnis.isNull() ? QString() : ZahlFormatieren(ergebnis.toDouble());
    z.abmeldung = abmeldung.toString() == QLatin1String("N") ? QString() : QStringLiteral("J");
    z.waffenGrp = waffenGrp.toString();
}

bool Gesamtuebersicht::zeileNeuLesen(GesamtZeile &zeile)
{
    if (!zeile.schluessel)
        return false;
    const QStringList teile = SchluesselZerlegen(*zeile.schluessel, 3);
    QSqlQuery q = m_dm.OeffneAbfrage(QStringLiteral("SELECT Ergebnis, Abmeldung, WaffenGrp FROM ERGEBNIS WHERE Ident = ? "
                                                    "AND MitglNr = ? AND Disziplin = ?"),
                                     {m_dm.AktIdent, teile.value(0), teile.value(1)});
    if (!q.next())
        return false;
    werteSetzen(zeile, q.value(0), q.value(1), q.value(2));
    return true;
}

int Gesamtuebersicht::veranstaltung() const
{
    return m_dm.AktIdent;
}

void Gesamtuebersicht::bearbeiten(int spalte, const TFehlerInfo &schluessel, const QString &ergebnis,
                                  const QString &abmeldung, const QString &waffenGrp)
{
    // A refused text leaves the pending edit as it was.
    if (!abmeldung.isEmpty() && abmeldung.toUpper() != QLatin1String("J"))
        throw Fehler(QStringLiteral("Sie konnen nur   J   eingeben"));
    StartPruefung::ZeichensatzPruefen(waffenGrp, QStringLiteral("Waff.Gr."));
    if (waffenGrp.size() > 3)
        throw EingabeFehler(QStringLiteral("Die Waffengruppe hat höchstens 3 Zeichen."));
    const QStringList teile = SchluesselZerlegen(schluessel, 3);
    if (!TextRegeln::gleich(teile.value(0), m_mitglNr) || !TextRegeln::gleich(teile.value(1), m_disziplin)) {
        // Another row: what was pending there has been written or refused already.
        m_ergebnisGeaendert = m_abmeldungGeaendert = m_waffenGeaendert = false;
    }
    m_mitglNr = teile.value(0);
    m_disziplin = teile.value(1);
    m_eKlasse = teile.value(2);
    m_ergebnis = ergebnis;
    m_ergebnisGeaendert |= spalte == SpalteErgebnis;
    m_abmeldung = abmeldung.isEmpty() ? QStringLiteral("N") : abmeldung.toUpper();
    m_waffenGrp = StartPruefung::Gross(waffenGrp);
    m_abmeldungGeaendert |= spalte == SpalteAbmeldung;
    m_waffenGeaendert |= spalte == SpalteWaffenGrp;
}

void Gesamtuebersicht::schreiben()
{
    if (!wartet())
        return;
    Database &db = m_dm.co_Skarbel();
    std::optional<double> ergebnis;
    if (m_ergebnisGeaendert) {
        const double wert = ErgebnisLesen(m_ergebnis);
        const double hoechst = StartPruefung::Hoechstergebnis(db, m_dm.AktIdent, m_disziplin, m_eKlasse);
        if (qRound64(wert * 10) > qRound64(hoechst * 10))
            throw EingabeFehler(QStringLiteral("Das eingegebene Ergebnis ist zu groß"));
        ergebnis = StartPruefung::ErgebnisRunden(wert);
    }
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Ergebnis, Abmeldung, WaffenGrp FROM ERGEBNIS WHERE Ident = ? AND "
                                            "MitglNr = ? AND Disziplin = ?"),
                             {m_dm.AktIdent, m_mitglNr, m_disziplin});
    if (q.next()) {
        const QVariantList schluessel{m_dm.AktIdent, m_mitglNr, m_disziplin};
        const QString wo = QStringLiteral(" WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?");
        Transaktion t(db);
        if (ergebnis && (q.value(0).isNull() || qRound64(q.value(0).toDouble() * 10) != qRound64(*ergebnis * 10)))
            db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Ergebnis = ?") + wo, QVariantList{*ergebnis} + schluessel);
        if (m_abmeldungGeaendert && q.value(1).toString() != m_abmeldung)
            db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = ?") + wo,
                          QVariantList{m_abmeldung} + schluessel);
        if (m_waffenGeaendert && q.value(2).toString() != m_waffenGrp)
            db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET WaffenGrp = ?") + wo,
                          QVariantList{m_waffenGrp} + schluessel);
        t.bestaetigen();
    }
    verwerfen();
}

void Gesamtuebersicht::verwerfen()
{
    m_mitglNr.clear();
    m_disziplin.clear();
    m_eKlasse.clear();
    m_ergebnis.clear();
    m_abmeldung.clear();
    m_waffenGrp.clear();
    m_ergebnisGeaendert = m_abmeldungGeaendert = m_waffenGeaendert = false;
}
