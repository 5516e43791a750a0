/*
 * Handles a member's championship starts for the current event, without widgets. Two datasets are
 * held: the member list, and the ERGEBNIS rows of the current member for the current event. A
 * Stammnamen cache supplies the class and discipline names for the calculated columns. Changes to
 * the member list reset the start filter and refresh class, age and start details. Dataset hooks
 * check each post and intercept the navigator's insert and delete, and ausfuehren carries out the
 * resulting waiting list in one transaction. oeffnen() must run first: until it has finished,
 * m_bereit stays false and the change handlers do nothing.
 */
#include "meisterschaft.h"

#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "disziplintext.h"
#include "fehler.h"
#include "regelaufrufe.h"
#include "rueckmeldung.h"
#include "schtools.h"
#include "settings.h"
#include "sqlitetext.h"
#include "startpruefung.h"

#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace {

// "J" and "N" are the yes/no flags of Abmeldung, of the rework setting and of a Behindert code
// meaning no handicap.
const QString ja = QStringLiteral("J");
const QString nein = QStringLiteral("N");
// The Behindert codes that radio index 0 and index 1 stand for, in both StartAnzeigen and
// vorSpeichern.
const QString mitFederbock = QStringLiteral("K");
const QString ohneFederbock = QStringLiteral("R");

} // namespace

// --- Stammnamen ---

void Stammnamen::laden(TDataModule1 &dm, int ident)
{
    // Both maps are emptied, so reloading for another event leaves no names from the previous one.
    m_klassen.clear();
    m_disziplinen.clear();
    QSqlQuery k = dm.OeffneAbfrage(QStringLiteral("SELECT Klasse, Name, Zusatz FROM KLASSE WHERE Ident = ?"), {ident});
    while (k.next()) {
        // Codes are stored upper-cased, and every lookup upper-cases too, so "a1" and "A1" find
        // the same entry.
        const QString code = k.value(0).toString().toUpper();
        // When a code occurs twice, the first row read wins and later rows are ignored.
        if (!m_klassen.contains(code))
            m_klassen.insert(code, {k.value(1).toString(), k.value(2).toString()});
    }
    QSqlQuery d = dm.OeffneAbfrage(QStringLiteral("SELECT Disziplin, Name FROM DISZIPLIN WHERE Ident = ?"), {ident});
    while (d.next()) {
        const QString code = d.value(0).toString().toUpper();
        if (!m_disziplinen.contains(code))
            m_disziplinen.insert(code, d.value(1).toString());
    }
}

QString Stammnamen::klasseMitZusatz(const QString &code) const
{
    // value() gives a default Klasse with empty name and suffix for an unknown code, so no lookup
    // ever fails.
    const Klasse k = m_klassen.value(code.toUpper());
    return getrimmt(k.name) + u' ' + getrimmt(k.zusatz);
}

// --- Meisterschaft ---

Meisterschaft::Meisterschaft(TDataModule1 &dm, Rueckmeldung &rueckmeldung, QObject *parent)
    : QObject(parent), m_dm(dm), m_rueckmeldung(rueckmeldung), m_mitglied(new Dataset(dm.co_Skarbel(), this)),
      m_ergebnis(new Dataset(dm.co_Skarbel(), this))
{
    m_mitglied->setObjectName(QStringLiteral("q_Mitglied"));
    m_mitglied->setSql(QStringLiteral("Select * From Mitglied"));
    m_mitglied->setReihenfolge(mitgliederReihenfolge());
    // Calculated columns are computed per row from m_namen, so the names must be loaded (oeffnen,
    // neuLesen) before rows are shown.
    m_mitglied->addBerechnetesFeld(QStringLiteral("KlaNameCalc"),
                                   [this](const Dataset &ds, int zeile) { return klaNameCalc(ds, zeile); });
    m_mitglied->addBerechnetesFeld(QStringLiteral("AnzeigeKennung"),
                                   [this](const Dataset &ds, int zeile) { return kennung(ds, zeile); });

    m_ergebnis->setObjectName(QStringLiteral("q_Ergebnis"));
    // Only the current member's starts of the current event are read (the key index serves
    // the query); startfilterSetzen() chooses them.
    m_ergebnis->setSql(QStringLiteral("SELECT * FROM ERGEBNIS\r\nWHERE Ident = ?\r\n  AND MitglNr = ?\r\n"
                                      "ORDER BY Ident, MitglNr, Disziplin"),
                       {QVariant(), QVariant()});
    m_ergebnis->setAenderungsTabelle(QStringLiteral("ERGEBNIS"));
    m_ergebnis->addBerechnetesFeld(QStringLiteral("DisNameCalc"), [this](const Dataset &ds, int zeile) {
        return QVariant(m_namen.disziplin(ds.wertIn(zeile, QStringLiteral("Disziplin")).toString()));
    });
    m_ergebnis->addBerechnetesFeld(QStringLiteral("KlaNameCalc"), [this](const Dataset &ds, int zeile) {
        return QVariant(m_namen.klasse(ds.wertIn(zeile, QStringLiteral("EKlasse")).toString()));
    });
    // These hooks route the start dataset's insert, delete, post and cancel into this class;
    // vorEinfuegen and vorLoeschen end by throwing Abbruch, which stops the navigator action.
    m_ergebnis->vorEinfuegen = [this](Dataset &) { vorEinfuegen(); };
    m_ergebnis->vorLoeschen = [this](Dataset &) { vorLoeschen(); };
    m_ergebnis->vorSpeichern = [this](Dataset &) { vorSpeichern(); };
    m_ergebnis->nachSpeichern = [this](Dataset &) { nachSpeichern(); };
    m_ergebnis->nachAbbrechen = [this](Dataset &) { nachAbbrechen(); };

    // Both a move to another member and a change of member data re-run the member display.
    for (auto signal : {&Dataset::satzGewechselt, &Dataset::datenGeaendert})
        connect(m_mitglied, signal, this, &Meisterschaft::mitgliedGewechselt);
    for (auto signal : {&Dataset::satzGewechselt, &Dataset::datenGeaendert})
        connect(m_ergebnis, signal, this, &Meisterschaft::startGewechselt);
}

Meisterschaft::~Meisterschaft()
{
    // Disconnecting first keeps any signal sent while the datasets are torn down away from this
    // object's handlers.
    m_mitglied->disconnect(this);
    m_ergebnis->disconnect(this);
    // Deleting the children explicitly removes them from this QObject's child list, so its base
    // destructor does not delete them a second time.
    delete m_ergebnis;
    delete m_mitglied;
}

void Meisterschaft::oeffnen()
{
    // With m_bereit false, the handlers triggered while the datasets open and move return at once.
    m_bereit = false;
    m_dm.FormularBereit = false;
    {
        // The guard's destructor sets both flags back on leaving the block, even when an exception
        // escapes, so a failed opening does not leave the form muted.
        struct Bereit
        {
            Meisterschaft &m;
            ~Bereit()
            {
                m.m_bereit = true;
                m.m_dm.FormularBereit = true;
            }
        } bereit{*this};

        m_namen.laden(m_dm, m_dm.AktIdent);
        // The association code read here decides the number column and the handicap radio in
        // StartAnzeigen.
        m_verband = m_dm.co_Skarbel()
                        .wert(QStringLiteral("SELECT Verband FROM TALBRIX WHERE Ident = ?"), {m_dm.AktIdent})
                        .toString();
        // The rework covers the starts of the member first in the whole list.
        const bool ueberarbeiten = m_dm.settings().GetKlasse() == ja;
        // The first member by name and first name (DEUTSCH collation) is read straight from the
        // table, independent of the saved search that filters the list.
        const QString ersterMitglNr =
            ueberarbeiten ? m_dm.co_Skarbel()
                                .wert(QStringLiteral("SELECT MitglNr FROM MITGLIED\r\n"
                                                     "ORDER BY Name COLLATE DEUTSCH,Vorname COLLATE DEUTSCH LIMIT 1"))
                                .toString()
                          : QString();
        // The member list is read once, with the search last used.
        if (m_dm.Vereinsdaten.Sportjahr != QLatin1String("0"))
            MitgliederAbfrage(*m_mitglied, m_dm.settings().GetName(), m_dm.settings().GetVorname());
        else
            m_mitglied->oeffnen();
        // The filter is set before the start dataset opens, so that it opens with the current
        // member's number rather than with the two null parameters.
        startfilterSetzen();
        m_ergebnis->oeffnen();
        if (ueberarbeiten) {
            // An empty member table gives no number, so no rework runs, but the setting is still
            // reset to "N".
            if (!ersterMitglNr.isEmpty())
                StartdatenUeberarbeiten(m_dm, m_rueckmeldung, ersterMitglNr);
            // Written only after a rework that went through, so a failed one runs again.
            m_dm.settings().SetKlasse(nein);
        }
        m_klasseText.clear();
        m_alterText.clear();
    }
    // This runs after the guard block, once m_bereit is true, and is the single display refresh
    // after all the handler calls skipped during opening.
    mitgliedGewechselt();
}

void Meisterschaft::schliessen()
{
    m_ergebnis->schliessen();
    m_mitglied->schliessen();
}

void Meisterschaft::neuLesen()
{
    // Names are loaded first, so that the calculated columns of the rows read again use the new
    // names.
    m_namen.laden(m_dm, m_dm.AktIdent);
    if (m_mitglied->istOffen())
        m_mitglied->aktualisieren();
    if (m_ergebnis->istOffen())
        m_ergebnis->aktualisieren();
}

void Meisterschaft::setSeite(int seite)
{
    m_seite = seite;
}

void Meisterschaft::suchen(const QString &suchtext)
{
    // The pending start is posted before the member list changes, because a new list moves away
    // from the member the start belongs to.
    m_ergebnis->speichernFallsNoetig();
    QString name;
    QString vorname;
    SuchtextZerlegen(suchtext, name, vorname);
    MitgliederAbfrage(*m_mitglied, name, vorname);
    // The search is saved only after the query has run; if MitgliederAbfrage throws, the previous
    // saved search stays.
    m_dm.settings().SetName(name);
    m_dm.settings().SetVorname(vorname);
}

QString Meisterschaft::mitglNr() const
{
    // An empty number, whether from a closed list or an empty field, is treated everywhere as "no
    // member".
    return m_mitglied->istOffen() ? m_mitglied->text(QStringLiteral("MitglNr")) : QString();
}

bool Meisterschaft::eigenerStart() const
{
    // A position below 0 means the start dataset has no current row, for instance when the member
    // has no starts.
    if (!m_ergebnis->istOffen() || m_ergebnis->position() < 0 || mitglNr().isEmpty())
        return false;
    return TextRegeln::gleich(m_ergebnis->text(QStringLiteral("MitglNr")), mitglNr());
}

void Meisterschaft::startfilterSetzen()
{
    // With no member the parameter is null, and "MitglNr = NULL" is never true in SQL, so the
    // start list is empty.
    const QVariant nr = mitglNr().isEmpty() ? QVariant() : QVariant(mitglNr());
    // The same member again (its rows were read anew): the current start stays current.
    const QVariantList alt = m_ergebnis->parameter();
    // Example: parameters {5, "0012"} with the current number "0012" return early without a
    // reread; a change from null to a number or back always rereads.
    if (m_ergebnis->istOffen() && alt.size() == 2 && alt.at(0) == QVariant(m_dm.AktIdent)
        && alt.at(1).isNull() == nr.isNull() && TextRegeln::gleich(alt.at(1).toString(), nr.toString()))
        return;
    // An open dataset is read again, standing on the member's first start.
    m_ergebnis->setParameter({m_dm.AktIdent, nr});
}

void Meisterschaft::mitgliedGewechselt()
{
    // Before oeffnen() has finished, member changes are ignored.
    if (!m_bereit)
        return;
    try {
        // The start filter follows the member only when the member list is not being edited.
        if (m_mitglied->zustand() == Dataset::Zustand::Lesen)
            startfilterSetzen();
        // During a bulk change in ausfuehren, the overview's class is not recalculated for each
        // intermediate state.
        if (m_seite == Uebersicht && !m_intern)
            KlasseAnzeigen();
        // On "Starts" the display is refreshed only while no start is being edited, so input under
        // way is not overwritten.
        if (m_seite == Starts && m_ergebnis->zustand() == Dataset::Zustand::Lesen) {
            KlasseAnzeigen();
            StartAnzeigen();
        }
    } catch (const Fehler &f) {
        // The handler runs from a dataset signal, so the error is reported instead of thrown; the
        // display is still refreshed with whatever was set before the error.
        emit anzeigeGeaendert();
        emit anzeigeFehler(f.meldung());
        return;
    }
    emit anzeigeGeaendert();
}

void Meisterschaft::startGewechselt()
{
    // While nachSpeichern rereads the starts, the signals are ignored; nachSpeichern calls this
    // once itself afterwards.
    if (!m_bereit || m_imNachSpeichern)
        return;
    if (m_seite == Starts && m_ergebnis->zustand() == Dataset::Zustand::Lesen) {
        try {
            StartAnzeigen();
        } catch (const Fehler &f) {
            emit anzeigeFehler(f.meldung());
        }
    }
    emit anzeigeGeaendert();
}

QVariant Meisterschaft::kennung(const Dataset &ds, int zeile) const
{
    return Anzeigekennung::ermitteln(ds.wertIn(zeile, QStringLiteral("Behindert")).toString(),
                                     ds.wertIn(zeile, QStringLiteral("HlKlasse")).toString());
}

QVariant Meisterschaft::klaNameCalc(const Dataset &ds, int zeile) const
{
    // The two handicap marks show the names of fixed class codes, a class jump shows the member's
    // HlKlasse, and any other mark gives a null value, that is an empty cell.
    switch (kennung(ds, zeile).toInt()) {
    case KennungOhneFederbock: return m_namen.klasse(QStringLiteral("92"));
    case KennungMitFederbock: return m_namen.klasse(QStringLiteral("90"));
    case KennungKlassensprung: return m_namen.klasse(ds.wertIn(zeile, QStringLiteral("HlKlasse")).toString());
    default: return QVariant();
    }
}

// --- Display ---

void Meisterschaft::KlasseAnzeigen()
{
    // A search that found nobody: no class or age is shown beside the empty list, not the
    // previous member's.
    if (!m_mitglied->istOffen() || m_mitglied->position() < 0) {
        m_klasseText.clear();
        m_alterText.clear();
        return;
    }
    // A member without a name leaves the previous texts unchanged.
    if (m_mitglied->text(QStringLiteral("Name")).isEmpty())
        return;
    // The discipline is passed only for the member's own current start; otherwise the class is
    // found without one.
    const QString disziplin = eigenerStart() ? m_ergebnis->text(QStringLiteral("Disziplin")) : QString();
    TKlassen klassen;
    KlasseErmitteln(m_dm, disziplin, mitglNr(), m_dm.AktIdent, QString(), klassen);
    // Age is the sport year minus Jahrgang; a Jahrgang that is not a number reads as 0, so the age
    // shown equals the sport year.
    const int alter = SportjahrLesen(m_dm.Einstellungen()) - m_mitglied->text(QStringLiteral("Jahrgang")).toInt();
    m_alterText = QString::number(alter) + QStringLiteral(" Jahre");
    m_klasseText = m_namen.klasseMitZusatz(ErsteKlasse(klassen[KlassenEinzel]));
}

void Meisterschaft::StartAnzeigen()
{
    // A fresh value, so anything not set below falls back to the defaults: nothing visible, index
    // -1, number column shown.
    Startdetails d;
    if (eigenerStart()) {
        const Dataset &e = *m_ergebnis;
        d.disziBez = m_namen.disziplin(e.text(QStringLiteral("Disziplin")));
        d.klasseE = m_namen.klasseMitZusatz(e.text(QStringLiteral("EKlasse")));
        // The team class is shown only when the start has a team number.
        if (!e.text(QStringLiteral("MannschNr")).isEmpty()) {
            d.klasseM = m_namen.klasse(e.text(QStringLiteral("MKlasse")));
            d.mannschaftSichtbar = true;
        }
        d.startFelderAktiv = true;
    }
    if (m_verband == QLatin1String("04")) {
        d.verbandsnummerSpalte = true;
        const QString mitgliedCode = m_mitglied->istOffen() ? m_mitglied->text(QStringLiteral("Behindert")) : QString();
        // The radio appears only when the member has a handicap code, meaning one that is neither
        // empty nor "N".
        if (mitgliedCode != nein && !mitgliedCode.isEmpty()) {
            d.behinderungSichtbar = true;
            const QString startCode = m_ergebnis->text(QStringLiteral("Behindert"));
            // The start's own code wins unless it is "N". Example: member "K" and start "N" give
            // "K", index 0; start "R" gives index 1; any other code gives -1.
            const QString code = startCode == nein ? mitgliedCode : startCode;
            d.behinderungIndex = code == mitFederbock ? 0 : code == ohneFederbock ? 1 : -1;
        }
    } else {
        // For other associations, every code except "20" shows the number column.
        d.verbandsnummerSpalte = m_verband != QLatin1String("20");
    }
    m_details = d;
    // A choice made for the start being edited outlives a refresh of the details (a page
    // change): it is stored with the post or asked about on closing, never dropped.
    if (m_radioGewaehlt && m_ergebnis->wirdBearbeitet())
        return;
    // Index -1 keeps the previous choice in m_behinderung.
    if (d.behinderungIndex >= 0)
        m_behinderung = d.behinderungIndex;
    m_radioGewaehlt = false;
}

// --- Input on the page "Starts" ---

void Meisterschaft::abmeldungEingeben(bool abgemeldet)
{
    // Without an own start there is nothing to edit, so the input is dropped.
    if (!eigenerStart())
        return;
    if (!m_ergebnis->wirdBearbeitet())
        m_ergebnis->bearbeiten();
    m_ergebnis->setWert(QStringLiteral("Abmeldung"), abgemeldet ? ja : nein);
    // Marks the post to carry the consequences of "Starts" even when it is triggered from another
    // page.
    m_startsEingabe = true;
}

void Meisterschaft::waffenEingeben(const QString &text)
{
    if (!eigenerStart())
        return;
    // The check runs before any edit begins, so a refused character throws without leaving the
    // start in edit.
    StartPruefung::ZeichensatzPruefen(text, QStringLiteral("Waffengruppe"));
    if (!m_ergebnis->wirdBearbeitet())
        m_ergebnis->bearbeiten();
    m_ergebnis->setWert(QStringLiteral("WaffenGrp"), text);
}

void Meisterschaft::behinderungWaehlen(int index)
{
    // The choice is stored even without an own start, so behinderung() reflects the radio.
    m_behinderung = index;
    if (!eigenerStart())
        return;
    // The choice starts an edit of its own, so it is posted (or asked about) like a typed
    // value instead of being lost when the officer moves on.
    if (!m_ergebnis->wirdBearbeitet())
        m_ergebnis->bearbeiten();
    m_radioGewaehlt = true;
    m_startsEingabe = true;
}

bool Meisterschaft::geaendert() const
{
    // A radio choice counts as a change even when no field differs yet, because Behindert is
    // written only in vorSpeichern.
    return m_ergebnis->istGeaendert() || m_radioGewaehlt;
}

// --- Checks of a post ---

void Meisterschaft::vorSpeichern()
{
    Dataset &e = *m_ergebnis;
    StartPruefung::ZeichensatzPruefen(e.text(QStringLiteral("WaffenGrp")), QStringLiteral("Waffengruppe"));
    // The length is checked after the character check, on the text as typed.
    if (e.text(QStringLiteral("WaffenGrp")).size() > 3)
        throw EingabeFehler(QStringLiteral("Die Waffengruppe hat höchstens 3 Zeichen."));
    // The result checks follow what was edited, not the page shown: a start typed on the
    // results page may be posted from any page, by any trigger.
    const bool abmeldungGeaendert = e.feldGeaendert(QStringLiteral("Abmeldung"));
    // Result checks run on the results page, or when the result or the withdrawal was changed.
    const bool ergebnisBearbeitet = m_seite == Ergebnisse || e.feldGeaendert(QStringLiteral("Ergebnis"))
                                    || abmeldungGeaendert;
    if (ergebnisBearbeitet) {
        // A discipline and class without a DISKLA row give a maximum of 0.0, so any result of 0.05
        // or more is refused.
        const double hoechstwert = StartPruefung::Hoechstergebnis(m_dm.co_Skarbel(), m_dm.AktIdent,
                                                                  e.text(QStringLiteral("Disziplin")),
                                                                  e.text(QStringLiteral("EKlasse")));
        StartPruefung::ErgebnisPruefen(e.zahl(QStringLiteral("Ergebnis")), hoechstwert);
        if (!e.text(QStringLiteral("WaffenGrp")).isEmpty())
            e.setWert(QStringLiteral("WaffenGrp"), StartPruefung::Gross(e.text(QStringLiteral("WaffenGrp"))));
        // An empty withdrawal becomes "N"; anything other than J or N throws.
        e.setWert(QStringLiteral("Abmeldung"), StartPruefung::AbmeldungLesen(e.text(QStringLiteral("Abmeldung"))));
    }
    if (e.feldGeaendert(QStringLiteral("WaffenGrp")) || m_seite == Starts)
        e.setWert(QStringLiteral("WaffenGrp"), StartPruefung::Gross(e.text(QStringLiteral("WaffenGrp"))));
    if (m_seite == Starts || m_radioGewaehlt) {
        if (m_details.behinderungSichtbar) {
            // Radio index 0 writes "K", 1 writes "R", and any other value writes "N".
            e.setWert(QStringLiteral("Behindert"),
                      m_behinderung == 0 ? mitFederbock : m_behinderung == 1 ? ohneFederbock : nein);
        }
        // A start with a handicap code takes the class found for that code with this post; a
        // code without an admitted class is refused, never stored with an empty class.
        const QString behindert = e.text(QStringLiteral("Behindert"));
        // Starts of a new member skip this step, and so does a start with Behindert "N".
        if (!m_dm.NeuesMitglied && behindert != nein) {
            TKlassen klassen;
            // The start's own member: a move to another member may be what posts it.
            KlasseErmitteln(m_dm, e.text(QStringLiteral("Disziplin")), e.text(QStringLiteral("MitglNr")),
                            m_dm.AktIdent, behindert, klassen);
            const QString klasse = ErsteKlasse(klassen[KlassenEinzel]);
            if (klasse.isEmpty())
                throw Fehler(QStringLiteral("Diese Klasse und der Wettbewerb ist nicht zugelassen."));
            e.setWert(QStringLiteral("EKlasse"), klasse);
        }
    }
    // Input made on "Starts" has that page's consequences however the post is triggered.
    m_startfolgen = m_seite == Starts || std::exchange(m_startsEingabe, false);
    // Whatever the page, a result is stored rounded to one decimal within its range.
    if (!e.istNull(QStringLiteral("Ergebnis"))) {
        // Example: 12.34 is stored as 12.3; a negative result or one above 99999.9 throws and
        // stops the post.
        const double ergebnis = StartPruefung::ErgebnisRunden(e.zahl(QStringLiteral("Ergebnis")));
        e.setWert(QStringLiteral("Ergebnis"), ergebnis);
    }
    // Reached only when every check passed; a refused post keeps the radio choice for the next
    // try.
    m_radioGewaehlt = false;
}

void Meisterschaft::nachSpeichern()
{
    // Resetting the flag makes the consequences run once per post.
    if (!std::exchange(m_startfolgen, false))
        return;
    const Dataset &e = *m_ergebnis;
    const QString nr = e.text(QStringLiteral("MitglNr"));
    const QString disziplin = e.text(QStringLiteral("Disziplin"));
    const bool abgemeldet = e.text(QStringLiteral("Abmeldung")) == ja;
    // The class of a handicap start was found and stored with the post itself.
    if (abgemeldet) {
        // A withdrawn start loses its team entry, all four team fields being cleared in the table.
        m_dm.co_Skarbel().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MVereinNr = '', MDisziplin = '', MKlasse = '', "
                                                    "MannschNr = '' WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?"),
                                     {m_dm.AktIdent, nr, disziplin});
    }
    // If the reread throws, the guard still clears the flag, so startGewechselt is not left muted.
    m_imNachSpeichern = true;
    struct Zurueck
    {
        bool &b;
        ~Zurueck() { b = false; }
    } zurueck{m_imNachSpeichern};
    // The reread brings the table changes made above into the dataset.
    m_ergebnis->aktualisieren();
    m_imNachSpeichern = false;
    startGewechselt();
}

void Meisterschaft::nachAbbrechen()
{
    // Cancelling discards the radio choice and the input marker, even before the form is ready.
    m_radioGewaehlt = false;
    m_startsEingabe = false;
    if (!m_bereit)
        return;
    m_dm.NeuesMitglied = false;
    m_intern = false;
    m_listeWartet = false;
    startGewechselt();
}

// --- Adding and removing starts ---

void Meisterschaft::vorEinfuegen()
{
    // During ausfuehren the navigator's insert passes unintercepted.
    if (m_intern)
        return;
    if (m_seite == Ergebnisse)
        throw Fehler(QStringLiteral("An dieser Stelle ist kein Neuzugang möglich"));
    if (mitglNr().isEmpty())
        throw Fehler(QStringLiteral("Es wurde kein Mitglied ausgewählt."));
    // The details are cleared while the list of disciplines open to the member is waiting.
    m_details.disziBez.clear();
    m_details.klasseE.clear();
    m_details.klasseM.clear();
    QList<ListenEintrag> liste;
    OffeneWettbewerbe(m_dm, mitglNr(), m_rueckmeldung, liste);
    m_liste = liste;
    m_aktion = Aktion::Neuzugaenge;
    m_listeWartet = true;
    emit anzeigeGeaendert();
    // Abbruch cancels the dataset insert; the waiting list takes its place until ausfuehren or
    // listeSchliessen.
    throw Abbruch();
}

void Meisterschaft::vorLoeschen()
{
    if (m_intern)
        return;
    // If listing throws (no member), the action and waiting flag stay unchanged.
    StartsAuflisten();
    m_aktion = Aktion::Loeschungen;
    m_listeWartet = true;
    emit anzeigeGeaendert();
    throw Abbruch();
}

void Meisterschaft::StartsAuflisten()
{
    m_rueckmeldung.beschaeftigt(true);
    // The guard ends the busy state even when an error is thrown below.
    struct Sanduhr
    {
        Rueckmeldung &r;
        ~Sanduhr() { r.beschaeftigt(false); }
    } sanduhr{m_rueckmeldung};
    if (mitglNr().isEmpty())
        throw Fehler(QStringLiteral("Es wurde kein Mitglied ausgewählt."));
    QList<ListenEintrag> liste;
    QSqlQuery q = m_dm.OeffneAbfrage(QStringLiteral("SELECT Disziplin FROM ERGEBNIS WHERE Ident = ? AND MitglNr = ? "
                                                    "ORDER BY Disziplin"),
                                     {m_dm.AktIdent, mitglNr()});
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString name = m_namen.disziplin(code);
        // A start whose discipline the event no longer has is still listed, so it can go.
        const QString text = name.isNull() ? QStringLiteral(". ") : DisziplinPunktiert(code) + u' ' + name;
        // The discipline code travels in the entry's info.Text, which ausfuehren reads back.
        liste << ListenEintrag{text, TFehlerInfo(0, code)};
    }
    m_liste = liste;
}

QString Meisterschaft::StartklasseErmitteln(const QString &disziplin)
{
    TKlassen klassen;
    KlasseErmitteln(m_dm, disziplin, mitglNr(), m_dm.AktIdent, QString(), klassen);
    const QString klasse = ErsteKlasse(klassen[KlassenEinzel]);
    // An empty first single class means the member has no admitted class in this discipline.
    if (klasse.isEmpty())
        throw Fehler(QStringLiteral("Diese Klasse und der Wettbewerb ist nicht zugelassen."));
    return klasse;
}

void Meisterschaft::startEinfuegen(const QString &disziplin, const QString &klasse)
{
    // A new start gets result 0, empty team and weapon fields, and "N" for withdrawal and
    // handicap; OrgMitglNr is copied from the current member row.
    m_dm.co_Skarbel().ausfuehren(
        QStringLiteral("INSERT INTO ERGEBNIS (Ident, MitglNr, OrgMitglNr, Disziplin, EKlasse, VereinNr, Ergebnis, "
                       "MVereinNr, MDisziplin, MKlasse, MannschNr, Qual, Abmeldung, WaffenGrp, Behindert) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, '', '', '', '', '', 'N', '', 'N')"),
        {m_dm.AktIdent, mitglNr(), m_mitglied->text(QStringLiteral("OrgMitglNr")), disziplin, klasse,
         m_dm.Vereinsdaten.VereinNr});
}

void Meisterschaft::ausfuehren(const QList<int> &angekreuzt)
{
    // Any edited start is posted first, so the direct SQL below does not run under a pending edit.
    m_ergebnis->speichernFallsNoetig();
    QList<int> positionen = angekreuzt;
    // Sorting applies ticks in list order whatever order they came in; a duplicate insert is then
    // skipped by the count check, and a duplicate delete finds nothing.
    std::sort(positionen.begin(), positionen.end());
    m_intern = true;
    struct Frei
    {
        Meisterschaft &m;
        ~Frei() { m.m_intern = false; }
    } frei{*this};

    Database &db = m_dm.co_Skarbel();
    // With no action or nothing ticked, only the refresh below runs.
    if (m_aktion != Aktion::Keine && !positionen.isEmpty()) {
        // A search may have left no member while the list stayed open.
        if (mitglNr().isEmpty())
            throw Fehler(QStringLiteral("Es wurde kein Mitglied ausgewählt."));
        // One run is one change: a refused discipline or an engine error leaves every start
        // as it was, and the list stays open for another try.
        Transaktion t(db);
        for (int pos : std::as_const(positionen)) {
            // Positions outside the current list are ignored.
            if (pos < 0 || pos >= m_liste.size())
                continue;
            const QString d = m_liste.at(pos).info.Text;
            if (m_aktion == Aktion::Neuzugaenge) {
                const bool vorhanden = db.wert(QStringLiteral("SELECT COUNT(*) FROM ERGEBNIS WHERE Ident = ? AND "
                                                              "MitglNr = ? AND Disziplin = ?"),
                                               {m_dm.AktIdent, mitglNr(), d})
                                           .toInt()
                                       > 0;
                // A discipline the member already starts in is skipped, not inserted twice.
                if (vorhanden)
                    continue;
                const QString klasse = StartklasseErmitteln(d);
                if (m_dm.StartetFuerAnderenVerein(mitglNr(), m_dm.Vereinsdaten.VereinNr, d)) {
                    const QString frage = QStringLiteral("Für den Wettbewerb   ") + DisziplinPunktiert(d)
                                          + QStringLiteral("\r\nbesteht für diesen Verein keine Startmöglichkeit."
                                                           "\r\nMöchten Sie den Start trotzdem aufmehmen?");
                    // Answering "No" skips only this discipline; the rest of the run goes on.
                    if (!m_rueckmeldung.warnfrage(frage))
                        continue;
                }
                startEinfuegen(d, klasse);
            } else {
                db.ausfuehren(QStringLiteral("DELETE FROM ERGEBNIS WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?"),
                              {m_dm.AktIdent, mitglNr(), d});
            }
        }
        t.bestaetigen();
    }
    // The starts are read again before the filter check, so the changed rows appear even when the
    // member is unchanged.
    m_ergebnis->aktualisieren();
    startfilterSetzen();
    StartAnzeigen();
    m_dm.NeuesMitglied = false;
    m_listeWartet = false;
    emit anzeigeGeaendert();
}

void Meisterschaft::listeSchliessen()
{
    // With no list waiting, no signal is sent.
    if (!m_listeWartet)
        return;
    m_listeWartet = false;
    emit anzeigeGeaendert();
}
