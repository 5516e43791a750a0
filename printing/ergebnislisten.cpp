#include "ergebnislisten.h"

#include "berichtsabfrage.h"
#include "datamodule.h"
#include "fortschritt.h"
#include "papierschreiber.h"
#include "rueckmeldung.h"
#include "schtools.h"
#include "seitenrahmen.h"

namespace {

struct Spalte
{
    double breite;
    Ausrichtung kopf;
    Ausrichtung daten;
};

void spaltenSetzen(Berichtsschreiber &s, const QList<Spalte> &spalten, bool kopf)
{
    s.tabsLoeschen();
    bool erste = true;
    for (const Spalte &sp : spalten) {
        s.tabSetzen({erste ? s.abschnittLinks() : Tabulator::NachVorigem, kopf ? sp.kopf : sp.daten, sp.breite, 3,
                     Rahmen::Kasten, -1});
        erste = false;
    }
}

// The underlined part title in its 2.1-cm cell.
void teiltitel(Berichtsschreiber &s, const QString &text)
{
    s.tabsLoeschen();
    s.tabSetzen({s.abschnittLinks(), Ausrichtung::Links, 2.1, 3, Rahmen::Unten, 0});
    s.schriftSetzen(QStringLiteral("Arial"), 10);
    s.druckeZeile(u'\t' + text);
    s.neueZeile();
}

// Fields of the data go between TABs: one inside a field would shift the columns.
QString feld(const QString &text)
{
    return Berichtsschreiber::Einzeilig(text);
}

// The entry list shows 0 for a start without result, however it is stored.
QString ergebnisOderNull(const Berichtszeile &z)
{
    return ZahlFormatieren(z.ergebnis.toDouble());
}

Berichtsdokument fertig(Papierschreiber &s)
{
    s.beenden();
    return s.dokument();
}

} // namespace

Berichtsdokument Ergebniseingabeliste(TDataModule1 &dm, Rueckmeldung &r, const QSizeF &papier)
{
    StatusAufraeumen aufraeumen(r);
    const QList<Spalte> spalten = {
        {6.6, Ausrichtung::Links, Ausrichtung::Links}, {1.5, Ausrichtung::Mitte, Ausrichtung::Mitte},
        {5.1, Ausrichtung::Links, Ausrichtung::Links}, {1.5, Ausrichtung::Mitte, Ausrichtung::Mitte},
        {0.8, Ausrichtung::Mitte, Ausrichtung::Mitte}, {2.0, Ausrichtung::Links, Ausrichtung::Rechts},
    };
    const QString kopfzeile = QStringLiteral("\tName\tAlter\tWettbewerb\tKlasse\tMS\tErgebnis");

    // The starts by discipline, class and result (best first, no result as 0), then name
    // and first name in German order; the engine's sort keeps the order it read starts of
    // equal keys in. Only the printed texts of a row are kept, so a big event's list holds
    // a few bytes per start while its pages are laid out; the engine sorts only the columns
    // printed.
    struct Zeile
    {
        QString text;           // the row's cells, between TABs
        qsizetype gestrichen;   // a withdrawn start: its first cells (name to discipline) crossed out
        bool neueGruppe;        // another discipline or class than the row before
    };
    QList<Zeile> zeilen;
    QString letzteGruppe;
    Berichtsabfrage::lesen(
        dm.co_Skarbel(),
        QStringLiteral("E.MitglNr,E.Disziplin,E.EKlasse,E.MannschNr,E.Ergebnis,E.Abmeldung,M.Name,M.Vorname,M.Jahrgang,"
                       "D.Name AS DisName"),
        dm.AktIdent,
        QStringLiteral(" ORDER BY E.Disziplin COLLATE BINARY,E.EKlasse COLLATE BINARY,IFNULL(CAST(E.Ergebnis AS REAL),0) DESC,"
                       "M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH"),
        [&](const Berichtszeile &z) {
            const QString gruppe = z.disziplin + z.eKlasse;
            const bool neueGruppe = gruppe != letzteGruppe && !letzteGruppe.isEmpty();
            letzteGruppe = gruppe;
            const QString vorn = u'\t' + Berichtsabfrage::NameVorname(z) + u'\t'
                                 + QString::number(Berichtsabfrage::Alter(dm.Vereinsdaten.Sportjahr, z)) + u'\t'
                                 + feld(z.disName);
            const QString hinten = u'\t' + feld(z.eKlasse) + u'\t' + feld(z.mannschNr) + u'\t' + ergebnisOderNull(z);
            zeilen.append(Zeile{vorn + hinten, z.abmeldung == QStringLiteral("J") ? vorn.size() : -1, neueGruppe});
        });
    Fortschritt fortschritt(r, zeilen.size());

    Papierschreiber s(QStringLiteral("Ergebniseingabeliste"));
    s.papierSetzen(papier);
    Seitenrahmen::aus(dm.settings(), dm.Versionstext).anwenden(s);
    s.beginnen();
    r.statusText(QStringLiteral("Ergebniseingabeliste erstellen"));
    TitelUndVerein(s, QStringLiteral("Ergebniseingabeliste"), dm.Vereinsdaten);
    teiltitel(s, QStringLiteral("Einzelstarter"));
    spaltenSetzen(s, spalten, true);
    s.schriftSetzen(QStringLiteral("Arial"), 10);
    s.druckeZeile(kopfzeile);
    spaltenSetzen(s, spalten, false);

    for (const Zeile &z : zeilen) {
        fortschritt.weiter();
        if (z.neueGruppe)
            s.neueZeile();
        if (s.zeilenUebrig() < 3) {
            s.neueSeite();
            s.neueZeile();
            s.neueZeile();
            s.stiftSetzen(1);
            spaltenSetzen(s, spalten, true);
            s.druckeZeile(kopfzeile);
            spaltenSetzen(s, spalten, false);
        }
        if (z.gestrichen >= 0) {
            s.durchgestrichen(true);
            s.drucke(z.text.left(z.gestrichen));
            s.durchgestrichen(false);
            s.druckeZeile(z.text.mid(z.gestrichen));
        } else {
            s.druckeZeile(z.text);
        }
    }
    return fertig(s);
}

Berichtsdokument Mannschaftsliste(TDataModule1 &dm, Rueckmeldung &r, const QSizeF &papier)
{
    StatusAufraeumen aufraeumen(r);
    const auto spalten = [](bool folgeseite, bool kopf) {
        return QList<Spalte>{
            {folgeseite ? 5.2 : 5.1, Ausrichtung::Links, Ausrichtung::Links},
            {0.8, Ausrichtung::Mitte, Ausrichtung::Mitte},
            {5.1, Ausrichtung::Links, Ausrichtung::Links},
            {4.1, Ausrichtung::Links, Ausrichtung::Links},
            {0.8, Ausrichtung::Mitte, Ausrichtung::Mitte},
            {1.5, Ausrichtung::Links, kopf ? Ausrichtung::Links : Ausrichtung::Rechts},
        };
    };
    const QString kopfErste = QStringLiteral("\tName\tAlter\tWettbewerb\tKlasse\tMS\tErgeb.");
    const QString kopfFolge = QStringLiteral("\tName\tAlter\tWettbewerb\tKlasse\tMS\tErgebnis");
    const QString &sportjahr = dm.Vereinsdaten.Sportjahr;

    Papierschreiber s(QStringLiteral("Liste zur Bildung von Mannschaften"));
    s.papierSetzen(papier);
    Seitenrahmen::aus(dm.settings(), dm.Versionstext).anwenden(s);
    s.beginnen();

    const auto folgeseite = [&] {
        s.neueSeite();
        s.neueZeile();
        s.neueZeile();
        s.stiftSetzen(1);
        spaltenSetzen(s, spalten(true, true), true);
        s.druckeZeile(kopfFolge);
        spaltenSetzen(s, spalten(true, false), false);
        s.schriftSetzen(QStringLiteral("Arial"), 10);
    };
    const auto ersteSpalten = [&] {
        spaltenSetzen(s, spalten(false, true), true);
        s.schriftSetzen(QStringLiteral("Arial"), 10);
        s.druckeZeile(kopfErste);
        spaltenSetzen(s, spalten(false, false), false);
        s.schriftSetzen(QStringLiteral("Arial"), 10);
    };
    const auto zeile = [&](const QString &name, const QString &alter, const Berichtszeile &z) {
        s.druckeZeile(u'\t' + name + u'\t' + alter + u'\t' + feld(z.disName) + u'\t' + feld(z.klaName) + u'\t'
                      + feld(z.mannschNr) + u'\t' + z.ergebnisText());
    };

    r.statusText(QStringLiteral("Ergebniseingabeliste erstellen"));
    TitelUndVerein(s, QStringLiteral("Liste zur Bildung von Mannschaften"), dm.Vereinsdaten);
    teiltitel(s, QStringLiteral("Mannschaften"));
    ersteSpalten();

    // Both parts are printed as read: the starts of a big club are not kept once more as rows.
    // Team discipline NULL (not the empty text) is in neither part.
    bool erste = true;
    QString letzter;
    Berichtsabfrage::lesen(
        dm.co_Skarbel(), dm.AktIdent,
        QStringLiteral(" AND E.MDisziplin <> ''\r\n AND E.Disziplin IS NOT NULL\r\n"
                       " ORDER BY E.MDisziplin,E.MKlasse,E.MannschNr,E.Ergebnis DESC"),
        r, [&](const Berichtszeile &z) {
            if (erste || z.mannschaft() != letzter) {
                s.druckeLinks(QStringLiteral(" "), s.abschnittLinks());
                s.neueZeile();
            }
            erste = false;
            letzter = z.mannschaft();
            if (s.zeilenUebrig() < 3)
                folgeseite();
            zeile(Berichtsabfrage::NameVorname(z), QString::number(Berichtsabfrage::Alter(sportjahr, z)), z);
        });

    // The single starters: no team, not withdrawn.
    s.neueZeile();
    s.neueZeile();
    if (s.zeilenUebrig() < 6) {
        s.neueSeite();
        s.neueZeile();
        s.neueZeile();
        // The pen stays as the page header left it (0.02 inch) until the next page break.
    }
    teiltitel(s, QStringLiteral("Einzelstarter"));
    ersteSpalten();
    Berichtsabfrage::Mitgliedsanfang anfang;
    Berichtsabfrage::lesen(
        dm.co_Skarbel(), dm.AktIdent,
        QStringLiteral(" AND (E.MDisziplin = ''\r\n  OR  E.Disziplin IS NULL)\r\n AND (E.Abmeldung = 'N'\r\n"
                       "  OR  E.Abmeldung IS NULL)\r\n ORDER BY E.Disziplin,E.EKlasse,M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH"),
        r, [&](const Berichtszeile &z) {
            QString name;
            QString alter;
            if (anfang.neu(z)) {
                name = Berichtsabfrage::NameVorname(z);
                alter = QString::number(Berichtsabfrage::Alter(sportjahr, z));
            }
            if (s.zeilenUebrig() < 3)
                folgeseite();
            zeile(name, alter, z);
        });
    return fertig(s);
}
