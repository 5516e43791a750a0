/*
 * Keeps the two overall overviews of the current event's starts as grid rows, one per order, and
 * writes an officer's edits of result, withdrawal mark and weapon group back to ERGEBNIS. fuellen
 * reads every start, while nachlesen reads only changed starts and either patches their values in
 * place or rebuilds the rows. bearbeiten gathers a pending edit for one start and schreiben checks
 * and stores it. Any read empties the pending edit, so it has to be written before the rows are
 * refreshed.
 */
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
    GesamtBestand &b = bestand(nachName);
    b.laden(m_dm);
    QList<GesamtZeile> zeilen;
    zeilenBilden(b, zeilen);
    return zeilen;
}

void Gesamtuebersicht::nachlesen(bool nachName, const QSet<qint64> &starts, const QSet<qint64> &mitglieder,
                                 QList<GesamtZeile> &zeilen)
{
    GesamtBestand &b = bestand(nachName);
    // When the kept starts belong to another event than the current one, patching is impossible
    // and every start is read again; a GesamtBestand that was never loaded holds -1.
    if (b.veranstaltung() != m_dm.AktIdent) {
        zeilen = fuellen(nachName);
        return;
    }
    verwerfen();
    const std::optional<QList<qsizetype>> plaetze = b.nachlesen(m_dm, starts, mitglieder);
    if (!plaetze) {
        zeilenBilden(b, zeilen);
        return;
    }
    // Only values changed: the rows of those starts take them, every other row stays.
    QHash<qint64, qsizetype> platz;
    for (qsizetype i : *plaetze)
        platz.insert(b.starts().at(i).zeile.startZeile, i);
    for (GesamtZeile &z : zeilen) {
        // Once every changed start has found its row, the remaining rows keep their values and the
        // loop stops.
        if (platz.isEmpty())
            break;
        const auto it = platz.constFind(z.startZeile);
        // Separator rows have row id 0, and rows of unchanged starts are not in the map.
        if (z.startZeile == 0 || it == platz.constEnd())
            continue;
        z.werteVon(b.starts().at(it.value()).zeile);
        platz.erase(it);
    }
}

// By name, a member's name shows on the first of their starts only; by discipline, an empty
// row ends each discipline. The last row is always empty. The list keeps its memory.
void Gesamtuebersicht::zeilenBilden(const GesamtBestand &bestand, QList<GesamtZeile> &zeilen)
{
    zeilen.clear();
    // By discipline, each start may need a separator row before it, plus the final empty row: 3
    // starts reserve 7 rows, while by name 3 starts reserve 4.
    zeilen.reserve(bestand.starts().size() * (bestand.nachName() ? 1 : 2) + 1);
    const GesamtBestand::Start *voriger = nullptr;
    for (const GesamtBestand::Start &s : bestand.starts()) {
        if (!bestand.nachName() && voriger && !TextRegeln::gleich(s.disziplin, voriger->disziplin))
            zeilen << GesamtZeile{};
        zeilen << s.zeile;
        // Of consecutive starts of one member, only the first keeps the name; later starts clear
        // it in their copy.
        if (bestand.nachName() && voriger && TextRegeln::gleich(s.mitglNr, voriger->mitglNr))
            zeilen.last().name.clear();
        voriger = &s;
    }
    zeilen << GesamtZeile{};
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
    // The key holds MitglNr, discipline and class, but a different start is recognised by member
    // and discipline only.
    const QStringList teile = SchluesselZerlegen(schluessel, 3);
    if (!TextRegeln::gleich(teile.value(0), m_mitglNr) || !TextRegeln::gleich(teile.value(1), m_disziplin)) {
        // Another row: what was pending there has been written or refused already.
        m_ergebnisGeaendert = m_abmeldungGeaendert = m_waffenGeaendert = false;
    }
    m_mitglNr = teile.value(0);
    m_disziplin = teile.value(1);
    m_eKlasse = teile.value(2);
    m_ergebnis = ergebnis;
    // While the officer stays on one start the flags accumulate, so cells changed one after
    // another are all written; the values always come from the grid's current texts.
    m_ergebnisGeaendert |= spalte == SpalteErgebnis;
    // An empty withdrawal is stored as "N", and a "j" or "J" is stored upper-case.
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
        // The comparison is made in tenths: with a maximum of 100.0, an entry of 100.04 gives 1000
        // and passes, while 100.06 gives 1001 and is refused. The throw comes before verwerfen, so
        // the edit stays pending.
        if (qRound64(wert * 10) > qRound64(hoechst * 10))
            throw EingabeFehler(QStringLiteral("Das eingegebene Ergebnis ist zu groß"));
        ergebnis = StartPruefung::ErgebnisRunden(wert);
    }
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Ergebnis, Abmeldung, WaffenGrp FROM ERGEBNIS WHERE Ident = ? AND "
                                            "MitglNr = ? AND Disziplin = ?"),
                             {m_dm.AktIdent, m_mitglNr, m_disziplin});
    // When no start is stored for the key, nothing is written, yet the pending edit is still
    // emptied below.
    if (q.next()) {
        const QVariantList schluessel{m_dm.AktIdent, m_mitglNr, m_disziplin};
        const QString wo = QStringLiteral(" WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?");
        Transaktion t(db);
        // A column is written only when it was changed and differs from the stored value, with
        // results compared in tenths; a NULL stored result always takes the new one.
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
