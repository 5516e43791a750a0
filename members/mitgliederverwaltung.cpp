/*
 * Drives the member register. It owns a Dataset on MITGLIED, hooks its insert, edit, save and
 * delete events, and keeps the form's state beside the record: date text, handicap index,
 * higher-class tick and ID number. While m_anzeige is set, input handlers return at once and
 * satzGewechselt does not redisplay, so filling the form never starts an edit. A save runs
 * vorSpeichern first, which validates and computes the federation number and fields. nachSpeichern
 * then renumbers, reclassifies, handles the higher class and refreshes the list, rethrowing the
 * first failure at the end. A pending higher-class choice lives in m_klassenwahl until
 * klassenwahlUebernehmen takes it, or until closing, inserting, editing, deleting or moving to
 * another member drops it.
 */
#include "mitgliederverwaltung.h"

#include "datamodule.h"
#include "dataset.h"
#include "fehler.h"
#include "klassenermittlung.h"
#include "klassensprung.h"
#include "mitgliedsnummer.h"
#include "rueckmeldung.h"
#include "schtools.h"
#include "settings.h"
#include "umnummerierung.h"

#include <exception>

namespace {

// Codes stored in MITGLIED.Behindert, each mapped to one index of the handicap choice.
const QString ohneBehinderung = QStringLiteral("N");
const QString mitFederbock = QStringLiteral("K");
const QString ohneFederbock = QStringLiteral("R");
// Class codes whose names klassenNameCalc shows for the Kennung values with and without Federbock.
const QString klasseMitFederbock = QStringLiteral("90");
const QString klasseOhneFederbock = QStringLiteral("92");
// A stored UZeichen read back is clamped to 0..9.
constexpr int hoechsterZusatz = 9;

QString behinderungsCode(int index)
{
    switch (index) {
    case Mitgliederverwaltung::OhneBehinderung: return ohneBehinderung;
    case Mitgliederverwaltung::MitFederbock: return mitFederbock;
    case Mitgliederverwaltung::OhneFederbock: return ohneFederbock;
    // Any index outside the three gives the null string.
    default: return QString();
    }
}

int behinderungsIndex(const QString &code)
{
    if (code == ohneBehinderung)
        return Mitgliederverwaltung::OhneBehinderung;
    if (code == mitFederbock)
        return Mitgliederverwaltung::MitFederbock;
    if (code == ohneFederbock)
        return Mitgliederverwaltung::OhneFederbock;
    // An unknown or empty code gives KeineAuswahl, so the choice shows no item.
    return Mitgliederverwaltung::KeineAuswahl;
}

// The pattern that lists a new member with its neighbours: the first four characters of
// the name, the first character of the first name.
QString namensmuster(const QString &name, int zeichen)
{
    // Example: "Abcdef" with 4 gives "Abcd%". A name shorter than zeichen is taken whole.
    return name.left(zeichen) + u'%';
}

} // namespace

Mitgliederverwaltung::Mitgliederverwaltung(TDataModule1 &dm, Rueckmeldung &rueckmeldung, QObject *parent)
    : QObject(parent), m_dm(dm), m_rueckmeldung(rueckmeldung), m_mitglied(new Dataset(dm.co_Skarbel(), this))
{
    m_mitglied->setObjectName(QStringLiteral("q_Mitglied"));
    m_mitglied->setSql(QStringLiteral("Select * From Mitglied"));
    m_mitglied->setReihenfolge(mitgliederReihenfolge());
    m_mitglied->setAenderungsTabelle(QStringLiteral("MITGLIED"));
    // Both computed columns are worked out per row from that row's Behindert and HlKlasse.
    m_mitglied->addBerechnetesFeld(QStringLiteral("KlaNameCalc"),
                                   [this](const Dataset &ds, int zeile) { return klassenNameCalc(ds, zeile); });
    m_mitglied->addBerechnetesFeld(QStringLiteral("AnzeigeKennung"),
                                   [this](const Dataset &ds, int zeile) { return kennung(ds, zeile); });

    // Each dataset event is routed to a member of this class. The vor hooks are where
    // EingabeFehler or Abbruch is thrown.
    m_mitglied->vorEinfuegen = [this](Dataset &) { vorEinfuegen(); };
    m_mitglied->nachEinfuegen = [this](Dataset &) { nachEinfuegen(); };
    m_mitglied->vorBearbeiten = [this](Dataset &) { vorBearbeiten(); };
    m_mitglied->vorSpeichern = [this](Dataset &) { vorSpeichern(); };
    m_mitglied->nachSpeichern = [this](Dataset &) { nachSpeichern(); };
    m_mitglied->nachAbbrechen = [this](Dataset &) { zuruecksetzen(); };
    m_mitglied->vorLoeschen = [this](Dataset &) { vorLoeschen(); };
    m_mitglied->beimLoeschen = [this](Dataset &) { beimLoeschen(); };
    m_mitglied->nachLoeschen = [this](Dataset &) { nachLoeschen(); };
    // A change of record redisplays the form and ends a class choice that belongs to another
    // member.
    connect(m_mitglied, &Dataset::satzGewechselt, this, &Mitgliederverwaltung::satzGewechselt);
}

Mitgliederverwaltung::~Mitgliederverwaltung()
{
    // The dataset goes first, so no hook or signal reaches a half-destroyed register.
    m_mitglied->disconnect(this);
    delete m_mitglied;
}

// --- Opening and searching ---

void Mitgliederverwaltung::oeffnen()
{
    // While m_bereit is false, anzeigen does nothing; the guard below sets it again.
    m_bereit = false;
    m_dm.FormularBereit = false;
    {
        // Ready however the opening ends, so a later search can still fill the list.
        struct Bereit
        {
            Mitgliederverwaltung &v;
            ~Bereit()
            {
                v.m_anzeige = false;
                v.m_neu = false;
                v.m_dm.NeuesMitglied = false;
                v.m_bereit = true;
                v.m_dm.FormularBereit = true;
            }
        } bereit{*this};

        m_dm.Einstellungen().SetBereich(QStringLiteral("Allgemein"));
        m_verbandscode = verbandscodeLesen();
        m_klassenNamen.laden(m_dm.co_Skarbel(), m_dm.AktIdent);
        // Keeps satzGewechselt from redisplaying while the dataset opens and its first rows load.
        m_anzeige = true;
        m_mitglied->oeffnen();
        m_behinderung = OhneBehinderung;
        // The search remembered in the settings is rerun only when the club data carry a sport
        // year.
        if (!m_dm.Vereinsdaten.Sportjahr.isEmpty())
            abfrage(m_dm.settings().GetName(), m_dm.settings().GetVorname());
    }
    // Called after the guard has run, so m_bereit is true and the form really fills.
    anzeigen();
}

void Mitgliederverwaltung::schliessen()
{
    klassenwahlVerwerfen();
    m_mitglied->schliessen();
}

void Mitgliederverwaltung::suchen(const QString &suchtext)
{
    // Pending edits are saved before the list is replaced.
    if (m_mitglied->istOffen())
        m_mitglied->speichernFallsNoetig();
    QString name;
    QString vorname;
    // The search text splits into name and first name, and these also become the remembered
    // search.
    SuchtextZerlegen(suchtext, name, vorname);
    m_dm.settings().SetName(name);
    m_dm.settings().SetVorname(vorname);
    abfrage(name, vorname);
}

void Mitgliederverwaltung::abfrage(const QString &name, const QString &vorname)
{
    // The class names of the current event are loaded before the rows whose KlaNameCalc column
    // reads them.
    m_klassenNamen.laden(m_dm.co_Skarbel(), m_dm.AktIdent);
    MitgliederAbfrage(*m_mitglied, name, vorname);
}

// --- Display ---

Feldfreigabe Mitgliederverwaltung::freigabe() const
{
    const Verbandsart art = verbandsart();
    const bool satz = m_mitglied->istOffen() && m_mitglied->position() >= 0;
    Feldfreigabe f;
    // Nr20 hides the handicap. Andere has no federation number column.
    f.behinderungSichtbar = art != Verbandsart::Nr20;
    f.verbandsnummerSpalte = art != Verbandsart::Andere;
    f.nummerSichtbar = !m_nummerVerborgen;
    f.mitgliedFelder = satz;
    if (m_neu) {
        f.personFelder = true;
        // Only a new member of kind Andere may have its number typed.
        f.nummerAktiv = art == Verbandsart::Andere;
    } else {
        // "04" lets the officer correct names and birth data later; the others fix them at entry.
        f.personFelder = satz && art == Verbandsart::Nr04;
        f.nummerAktiv = false;
    }
    return f;
}

void Mitgliederverwaltung::anzeigen()
{
    if (!m_bereit)
        return;
    // While set, a satzGewechselt raised by the reads below does not call back into anzeigen.
    m_anzeige = true;
    const QString nr = feld(QStringLiteral("MitglNr"));
    // An unknown code shows no item rather than the one of the member shown before.
    m_behinderung = behinderungsIndex(feld(QStringLiteral("Behindert")));
    // The box shows ticked for a stored higher class, or while a class choice for this member is
    // open.
    m_klassensprung = !feld(QStringLiteral("HlKlasse")).isEmpty()
                      || (m_klassenwahl && !nr.isEmpty() && m_klassenwahl->mitglNr == nr);
    QString fehler;
    // A new member keeps what was typed. Only stored members take the date and number from the
    // record.
    if (!m_neu) {
        m_datum.clear();
        if (!nr.isEmpty()) {
            // The text is kept only when DatumLesen accepts it. Otherwise the field stays empty
            // and the message is sent after the display update.
            const QString text = GeburtsdatumText(feld(QStringLiteral("Tag")), feld(QStringLiteral("Monat")),
                                                  feld(QStringLiteral("Jahrgang")));
            try {
                DatumLesen(text);
                m_datum = text;
            } catch (const Fehler &f) {
                fehler = f.meldung();
            }
        }
        // Andere shows the member number itself, and the other kinds show OrgMitglNr.
        m_ausweisnummer = verbandsart() == Verbandsart::Andere ? nr : feld(QStringLiteral("OrgMitglNr"));
    }
    m_anzeige = false;
    emit anzeigeGeaendert();
    if (!fehler.isEmpty())
        emit anzeigeFehler(fehler);
}

void Mitgliederverwaltung::satzGewechselt()
{
    // The choice belongs to the member it was opened for: moving on ends it.
    if (m_klassenwahl && feld(QStringLiteral("MitglNr")) != m_klassenwahl->mitglNr)
        klassenwahlVerwerfen();
    // Redisplay happens only in reading state, because during an edit or insert the form holds the
    // officer's input.
    if (m_bereit && !m_anzeige && m_mitglied->zustand() == Dataset::Zustand::Lesen)
        anzeigen();
}

QVariant Mitgliederverwaltung::kennung(const Dataset &ds, int zeile) const
{
    return Anzeigekennung::ermitteln(ds.wertIn(zeile, QStringLiteral("Behindert")).toString(),
                                     ds.wertIn(zeile, QStringLiteral("HlKlasse")).toString());
}

QVariant Mitgliederverwaltung::klassenNameCalc(const Dataset &ds, int zeile) const
{
    // The Kennung picks the name shown: a fixed class for each Federbock kind, the stored higher
    // class, or nothing.
    switch (kennung(ds, zeile).toInt()) {
    case KennungOhneFederbock: return m_klassenNamen.name(klasseOhneFederbock);
    case KennungMitFederbock: return m_klassenNamen.name(klasseMitFederbock);
    case KennungKlassensprung: return m_klassenNamen.name(ds.wertIn(zeile, QStringLiteral("HlKlasse")).toString());
    default: return QVariant();
    }
}

// --- Input ---

void Mitgliederverwaltung::bearbeitenFallsNoetig()
{
    // The first input starts the edit, and later inputs stay in it.
    if (!m_mitglied->wirdBearbeitet())
        m_mitglied->bearbeiten();
}

void Mitgliederverwaltung::feldEingeben(const QString &feldname, const QVariant &wert)
{
    // Ignored while the form is being filled from the record.
    if (m_anzeige)
        return;
    bearbeitenFallsNoetig();
    m_mitglied->setWert(feldname, wert);
    m_geaendert = true;
}

void Mitgliederverwaltung::geburtsdatumEingeben(const QString &text)
{
    if (m_anzeige)
        return;
    // Every change counts, typed or picked: it starts the edit that keeps it.
    bearbeitenFallsNoetig();
    m_datum = text;
    m_geaendert = true;
}

void Mitgliederverwaltung::behinderungWaehlen(int index)
{
    if (m_anzeige)
        return;
    bearbeitenFallsNoetig();
    m_behinderung = index;
    m_geaendert = true;
}

void Mitgliederverwaltung::klassensprungKlicken(bool angekreuzt)
{
    if (m_anzeige)
        return;
    bearbeitenFallsNoetig();
    m_klSprungGeklickt = angekreuzt;
    m_klassensprung = angekreuzt;
    m_geaendert = true;
}

void Mitgliederverwaltung::ausweisnummerEingeben(const QString &text)
{
    if (m_anzeige)
        return;
    // The ID number does not start an edit, and it counts as a change only during one.
    m_ausweisnummer = text;
    if (m_mitglied->wirdBearbeitet())
        m_geaendert = true;
}

bool Mitgliederverwaltung::geaendert() const
{
    // A leftover m_geaendert after the edit has ended is ignored.
    return m_mitglied->wirdBearbeitet() && m_geaendert;
}

// --- Dataset hooks ---

void Mitgliederverwaltung::vorEinfuegen()
{
    // An insert drops any class choice, and the former member's number no longer counts as the old
    // one.
    klassenwahlVerwerfen();
    m_neu = true;
    m_dm.NeuesMitglied = true;
    m_altMitglNr.clear();
    m_verbandscode = verbandscodeLesen();
    if (verbandsart() == Verbandsart::Nr20)
        m_nummerVerborgen = true;
    m_anzeige = true;
    m_klassensprung = false;
    m_behinderung = OhneBehinderung;
    m_anzeige = false;
}

void Mitgliederverwaltung::nachEinfuegen()
{
    // The defaults are male and no handicap. m_altGeschlecht and m_altBehindert match them, so a
    // new member is reclassified only when sex or handicap differ at save.
    m_mitglied->setWert(QStringLiteral("Geschlecht"), QStringLiteral("M"));
    m_mitglied->setWert(QStringLiteral("Behindert"), ohneBehinderung);
    // No higher class is the empty text, as the import and every save store it.
    m_mitglied->setWert(QStringLiteral("HlKlasse"), QStringLiteral(""));
    m_altBehindert = ohneBehinderung;
    m_altGeschlecht = QStringLiteral("M");
    m_neuGeschlecht.clear();
    m_ausweisnummer.clear();
    m_datum.clear();
    m_klassensprung = false;
    m_klSprungGeklickt = false;
    // The defaults are not officer input, so they do not count as a change.
    m_geaendert = false;
    emit anzeigeGeaendert();
    emit fokusGewuenscht(Feld::Name);
}

void Mitgliederverwaltung::vorBearbeiten()
{
    klassenwahlVerwerfen();
    // The values before the edit, which nachSpeichern compares against to decide on renumbering
    // and reclassifying.
    m_altMitglNr = feld(QStringLiteral("MitglNr"));
    m_altBehindert = feld(QStringLiteral("Behindert"));
    m_altGeschlecht = feld(QStringLiteral("Geschlecht"));
    m_neuGeschlecht.clear();
    m_geaendert = false;
}

void Mitgliederverwaltung::ablehnen(Feld f, const QString &meldung)
{
    emit fokusGewuenscht(f);
    // The focus moves to the offending field before the exception ends the save.
    throw EingabeFehler(meldung);
}

void Mitgliederverwaltung::vorSpeichern()
{
    Dataset &ds = *m_mitglied;
    const QString name = ds.text(QStringLiteral("Name"));
    const QString vorname = ds.text(QStringLiteral("Vorname"));
    const QString gebName = ds.text(QStringLiteral("GebName"));
    // Checks run in field order, so the first empty field gets the focus.
    if (name.isEmpty())
        ablehnen(Feld::Name, QStringLiteral("Der Name muß ausgefüllt werden."));
    if (vorname.isEmpty())
        ablehnen(Feld::Vorname, QStringLiteral("Der Vornnme muß ausgefüllt werden."));

    // The organiser's files cannot carry what Windows-1252 lacks, nor their own separators;
    // refuse them before they are stored.
    const struct
    {
        Feld feld;
        const char *spalte;
        const char *titel;
    } textfelder[] = {{Feld::Name, "Name", "Name"},
                      {Feld::Vorname, "Vorname", "Vorname"},
                      {Feld::Titel, "Titel", "Titel"},
                      {Feld::GebName, "GebName", "Geburtsname"}};
    for (const auto &t : textfelder) {
        try {
            // Both checks throw EingabeFehler. The catch only adds the focus request and rethrows.
            ZeichensatzPruefen(ds.text(QLatin1String(t.spalte)), QLatin1String(t.titel));
            TrennzeichenPruefen(ds.text(QLatin1String(t.spalte)), QLatin1String(t.titel));
        } catch (const EingabeFehler &) {
            emit fokusGewuenscht(t.feld);
            throw;
        }
    }
    // An empty title becomes an empty QVariant rather than empty text.
    if (ds.text(QStringLiteral("Titel")).isEmpty())
        ds.setWert(QStringLiteral("Titel"), QVariant());

    // Text that forms no date ("31.02.1990", a two-digit year) is no birth date either.
    std::optional<QDate> datum;
    try {
        // Any Fehler from DatumLesen counts as no date.
        datum = DatumLesen(m_datum);
    } catch (const Fehler &) {
        datum.reset();
    }
    // December 1899 is the old date edit's "no date".
    if (!datum || (datum->year() == 1899 && datum->month() == 12))
        ablehnen(Feld::Geburtsdatum, QStringLiteral("Es fehlt das Geburtsdatum"));

    // This is reached only with a date, because ablehnen always throws.
    const QString berechnet = BerechneteNummer(name, gebName, vorname, datum->year(), datum->month());
    // A stored member keeps the addition that its number shows (a namesake's number read
    // from the organiser), else the one it was entered with.
    int zusatz = 0;
    if (!m_neu) {
        // Example: when the old number shows the addition 2 on berechnet, 2 is kept. When it shows
        // none, UZeichen is used, clamped to 0..9.
        zusatz = ZusatzDerNummer(m_altMitglNr, berechnet)
                     .value_or(qBound(0, ds.ganzzahl(QStringLiteral("UZeichen")), hoechsterZusatz));
    }
    m_berechneteNr = NummerMitZusatz(berechnet, zusatz);
    // A pseudo number is drawn on every save, but only a new member stores it as MitglNr.
    const QString pseudoNr = PseudoNrVergeben(m_dm.settings(), m_dm.co_Skarbel());
    // The sex as saved, read later by nachSpeichern for its reclassification check.
    m_neuGeschlecht = ds.text(QStringLiteral("Geschlecht"));
    ds.setWert(QStringLiteral("Jahrgang"), QString::number(datum->year()));
    ds.setWert(QStringLiteral("Monat"), QString::number(datum->month()));
    ds.setWert(QStringLiteral("Tag"), QString::number(datum->day()));
    ds.setWert(QStringLiteral("OrgMitglNr"), m_berechneteNr);
    // KeineAuswahl leaves the stored code as it was.
    if (m_behinderung != KeineAuswahl)
        ds.setWert(QStringLiteral("Behindert"), behinderungsCode(m_behinderung));

    // Asked only when the box was clicked during this edit.
    if (m_klSprungGeklickt
        && !m_rueckmeldung.frage(QStringLiteral("Haben Sie die höhere Leistungsklasse bei ihrem\n\r"
                                                "Landesverband beantragt???"))) {
        // Nothing typed is lost: the record stays in edit with the box unticked.
        m_klSprungGeklickt = false;
        m_klassensprung = false;
        emit anzeigeGeaendert();
        throw Abbruch();
    }

    if (m_neu) {
        if (verbandsart() == Verbandsart::Andere) {
            if (m_ausweisnummer.isEmpty())
                ablehnen(Feld::Ausweisnummer, QStringLiteral("Es fehlt die Ausweisnummer."));
            std::optional<int> getippt;
            try {
                // Returns the addition of a typed number that matches berechnet, or no value when
                // it does not match; a thrown Fehler only adds the focus request.
                getippt = AusweisnummerPruefen(m_ausweisnummer, berechnet);
            } catch (const Fehler &) {
                emit fokusGewuenscht(Feld::Ausweisnummer);
                throw;
            }
            if (!getippt) {
                emit fokusGewuenscht(Feld::Ausweisnummer);
                // On a mismatch the edit is cancelled before the error is raised, unlike the other
                // refusals.
                ds.abbrechen();
                throw EingabeFehler(QStringLiteral("Die Ausweisnummer stimmt nicht mit der Verbandsnummer überein"));
            }
            // A namesake keeps the number typed for it: its addition is remembered.
            zusatz = *getippt;
            m_berechneteNr = NummerMitZusatz(berechnet, zusatz);
            ds.setWert(QStringLiteral("OrgMitglNr"), m_berechneteNr);
        }
        // A new member gets the pseudo number as its key, while OrgMitglNr holds the federation
        // number.
        ds.setWert(QStringLiteral("MitglNr"), pseudoNr);
    }
    // Stored on every save. It stays 0 for a new member unless kind Andere set it from the typed
    // number.
    ds.setWert(QStringLiteral("UZeichen"), zusatz);
}

void Mitgliederverwaltung::nachSpeichern()
{
    Dataset &ds = *m_mitglied;
    // Read before schlussschritte runs, because its zuruecksetzen clears m_neu.
    const bool neu = m_neu;
    const bool angekreuzt = m_klassensprung;
    const QString name = ds.text(QStringLiteral("Name"));
    const QString vorname = ds.text(QStringLiteral("Vorname"));
    QString nr = ds.text(QStringLiteral("MitglNr"));
    m_keineHoehereKlasse = false;

    if (neu) {
        // A new member makes its own name pattern the remembered search, which schlussschritte
        // then runs.
        m_dm.settings().SetName(namensmuster(name, 4));
        m_dm.settings().SetVorname(namensmuster(vorname, 1));
    }

    // Renumbering, reclassifying and the higher class each run on their own; what fails is
    // shown after the list has been brought up to date.
    std::exception_ptr fehler;
    // Only the first failure is kept, and the later steps still run.
    auto merken = [&fehler] {
        if (!fehler)
            fehler = std::current_exception();
    };

    // The renumbering gives the member's starts its numbers as it moves them; without it
    // (or when it fails) they still take the federation number just stored.
    bool umnummeriert = false;
    // A new member has an empty m_altMitglNr, so only a stored member whose number changes is
    // renumbered.
    if (!m_altMitglNr.isEmpty() && m_altMitglNr != m_berechneteNr) {
        try {
            // GleichePerson decides whether the two numbers are merged as one person.
            const Zusammenfuehren zusammenfuehren = GleichePerson(m_dm.co_Skarbel(), m_altMitglNr, m_berechneteNr)
                                                        ? Zusammenfuehren::Ja
                                                        : Zusammenfuehren::Nein;
            MitgliedUmnummerieren(m_dm.co_Skarbel(), m_berechneteNr, m_altMitglNr, m_rueckmeldung, zusammenfuehren);
            nr = m_berechneteNr;
            umnummeriert = true;
        } catch (...) {
            merken(); // the member keeps its number; the next steps work on it
        }
    }
    if (!umnummeriert) {
        try {
            StartsAngleichen(m_dm.co_Skarbel(), nr);
        } catch (...) {
            merken();
        }
    }

    // For a new member the comparison is against the defaults M and no handicap.
    if (m_altGeschlecht != m_neuGeschlecht || ds.text(QStringLiteral("Behindert")) != m_altBehindert) {
        try {
            StartsNeuEinordnen(m_dm.co_Skarbel(), m_dm.AktIdent, sportjahr(), nr, QString(), m_rueckmeldung);
        } catch (...) {
            merken();
        }
    }

    std::optional<Klassenwahl> wahl;
    try {
        wahl = klassensprungSchritte(nr, angekreuzt, name, vorname);
    } catch (...) {
        merken();
    }

    try {
        schlussschritte(neu, nr);
    } catch (...) {
        merken();
    }
    // The choice is installed only after the list is refreshed and positioned, so satzGewechselt
    // there cannot drop it. Then anzeigen shows the box ticked.
    if (wahl) {
        m_klassenwahl = std::move(wahl);
        anzeigen();
        emit klassenwahlGeaendert();
    }

    // A failed step's error takes precedence over the no-higher-class message.
    if (fehler)
        std::rethrow_exception(fehler);
    if (m_keineHoehereKlasse)
        throw EingabeFehler(QStringLiteral("Für den Teilnehmer ist keine höhere Leistungsklasse möglich."));
}

std::optional<Mitgliederverwaltung::Klassenwahl> Mitgliederverwaltung::klassensprungSchritte(const QString &mitglNr,
                                                                                           bool angekreuzt,
                                                                                           const QString &name,
                                                                                           const QString &vorname)
{
    Database &db = m_dm.co_Skarbel();
    // Read from the database under mitglNr, which is the number after any renumbering.
    const QString gespeichert =
        db.wert(QStringLiteral("SELECT HlKlasse\r\nFROM MITGLIED\r\nWHERE MitglNr = ?"), {mitglNr}).toString();
    // Nothing to do when box and stored class agree: ticked with a class, or unticked without one.
    if (angekreuzt == !gespeichert.isEmpty())
        return std::nullopt;

    QString hoehere;
    if (angekreuzt) {
        TKlassen klassen;
        Klassenermittlung ermittlung(db, m_dm.AktIdent, sportjahr());
        // Classes are determined without a discipline, and only the higher-class list is used.
        ermittlung.ermitteln(QString(), mitglNr, QString(), klassen);
        hoehere = klassen[KlassenHoehere];
    }
    switch (KlassensprungEntscheiden(angekreuzt, gespeichert, hoehere)) {
    case Klassensprung::Nichts:
        break;
    case Klassensprung::KeineMoeglich:
        m_keineHoehereKlasse = true;
        break;
    case Klassensprung::Auswahl:
        // Several classes: the choice goes back to nachSpeichern and waits there for the officer's
        // pick.
        return Klassenwahl{mitglNr, QStringLiteral("Klassensprung für ") + vorname + u' ' + name,
                           KlassenListeFuellen(db, m_dm.AktIdent, hoehere)};
    case Klassensprung::Uebernehmen:
        HoehereKlasseSetzen(db, m_dm.AktIdent, sportjahr(), mitglNr,
                            KlassenListeFuellen(db, m_dm.AktIdent, hoehere).value(1).info.Text, m_rueckmeldung);
        break;
    case Klassensprung::Entfernen:
        HoehereKlasseSetzen(db, m_dm.AktIdent, sportjahr(), mitglNr, QString(), m_rueckmeldung);
        break;
    }
    return std::nullopt;
}

void Mitgliederverwaltung::schlussschritte(bool neu, const QString &mitglNr)
{
    struct Reset
    {
        Mitgliederverwaltung &v;
        // zuruecksetzen runs however the refresh ends, clearing m_neu and redisplaying.
        ~Reset() { v.zuruecksetzen(); }
    } reset{*this};
    m_anzeige = true;
    // A new member is found through the query for its name pattern, and a stored one by refreshing
    // the current rows.
    if (neu)
        abfrage(m_dm.settings().GetName(), m_dm.settings().GetVorname());
    else
        m_mitglied->aktualisieren();
    if (!mitglNr.isEmpty())
        m_mitglied->suchen({QStringLiteral("MitglNr")}, {mitglNr});
}

void Mitgliederverwaltung::zuruecksetzen()
{
    m_neu = false;
    m_dm.NeuesMitglied = false;
    m_anzeige = false;
    m_klSprungGeklickt = false;
    m_altGeschlecht.clear();
    m_neuGeschlecht.clear();
    m_geaendert = false;
    anzeigen();
}

void Mitgliederverwaltung::vorLoeschen()
{
    klassenwahlVerwerfen();
    // Declining throws EingabeFehler, which ends the deletion.
    if (!m_rueckmeldung.frage(QStringLiteral("Wenn Sie den Löschvorgang fortsetzen,\n\r"
                                             "werden alle Startdaten des Teilnehmers, gelöscht.")))
        throw EingabeFehler(QStringLiteral("Der Löschvorgang wird abgebrochen."));
    // Kept for beimLoeschen, which removes the starts under this number.
    m_altMitglNr = feld(QStringLiteral("MitglNr"));
}

void Mitgliederverwaltung::beimLoeschen()
{
    // The member's row is gone; his starts go in the same transaction.
    if (!m_altMitglNr.isEmpty())
        StartsDesMitgliedsLoeschen(m_dm.co_Skarbel(), m_altMitglNr);
}

void Mitgliederverwaltung::nachLoeschen()
{
    // After a delete, the list shows all members and the remembered search becomes all.
    const QString alle = QStringLiteral("%");
    m_anzeige = true;
    {
        struct Reset
        {
            Mitgliederverwaltung &v;
            ~Reset() { v.zuruecksetzen(); }
        } reset{*this};
        abfrage(alle, alle);
        m_dm.settings().SetName(alle);
        m_dm.settings().SetVorname(alle);
    }
}

// --- Higher-class choice ---

QString Mitgliederverwaltung::klassenwahlTitel() const
{
    return m_klassenwahl ? m_klassenwahl->titel : QString();
}

QList<ListenEintrag> Mitgliederverwaltung::klassenwahlZeilen() const
{
    return m_klassenwahl ? m_klassenwahl->zeilen : QList<ListenEintrag>();
}

QString Mitgliederverwaltung::klassenwahlMitglied() const
{
    return m_klassenwahl ? m_klassenwahl->mitglNr : QString();
}

void Mitgliederverwaltung::klassenwahlUebernehmen(int position)
{
    if (!m_klassenwahl)
        return;
    // Position 0 is the empty line, so picking it stores an empty code, that is, no higher class.
    if (position < 0 || position >= m_klassenwahl->zeilen.size())
        throw EingabeFehler(QStringLiteral("Es wurde keine korrekte Auswahl getroffen."));
    // The choice is copied and ended before the database work, so it is gone even if that work
    // throws.
    const Klassenwahl wahl = *m_klassenwahl;
    m_klassenwahl.reset();
    emit klassenwahlGeaendert();

    Database &db = m_dm.co_Skarbel();
    const QString gespeichert =
        db.wert(QStringLiteral("SELECT HlKlasse\r\nFROM MITGLIED\r\nWHERE MitglNr = ?"), {wahl.mitglNr}).toString();
    {
        struct Anzeige
        {
            Mitgliederverwaltung &v;
            // anzeigen runs however the block ends.
            ~Anzeige() { v.anzeigen(); }
        } anzeige{*this};
        // Only a member still without a higher class takes the pick.
        if (gespeichert.isEmpty())
            HoehereKlasseSetzen(db, m_dm.AktIdent, sportjahr(), wahl.mitglNr, wahl.zeilen.at(position).info.Text,
                                m_rueckmeldung);
        else
            StartsNeuEinordnen(db, m_dm.AktIdent, sportjahr(), wahl.mitglNr, QString(), m_rueckmeldung);
        m_anzeige = true;
        m_mitglied->aktualisieren();
        m_mitglied->suchen({QStringLiteral("MitglNr")}, {wahl.mitglNr});
        m_anzeige = false;
    }
}

void Mitgliederverwaltung::klassenwahlVerwerfen()
{
    if (!m_klassenwahl)
        return;
    m_klassenwahl.reset();
    emit klassenwahlGeaendert();
}

// --- Helpers ---

QString Mitgliederverwaltung::feld(const QString &name) const
{
    // No row gives the null string, so callers need no position check of their own.
    if (!m_mitglied->istOffen() || m_mitglied->position() < 0)
        return QString();
    return m_mitglied->text(name);
}

int Mitgliederverwaltung::sportjahr() const
{
    return SportjahrLesen(m_dm.Einstellungen());
}

QString Mitgliederverwaltung::verbandscodeLesen() const
{
    // The code of the current event; without its row, the row the events table stands on.
    if (const std::optional<QString> code = VerbandscodeLesen(m_dm.co_Skarbel(), m_dm.AktIdent))
        return *code;
    // A missing or closed events table falls through to the empty code.
    Dataset *talbrix = m_dm.q_Talbrix();
    if (talbrix && talbrix->istOffen() && talbrix->position() >= 0)
        return talbrix->text(QStringLiteral("Verband"));
    return QString();
}
