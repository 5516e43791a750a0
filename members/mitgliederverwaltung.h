#pragma once

#include "anzeigekennung.h"
#include "fehlerinfo.h"
#include "mitgliedsdaten.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

class Dataset;
class Rueckmeldung;
class TDataModule1;

// Which member controls the officer can use now. The form enables, shows and hides its
// controls accordingly whenever anzeigeGeaendert() is emitted.
struct Feldfreigabe
{
    bool personFelder = false;         // name, first name, birth date, title, birth name editable
    bool nummerAktiv = false;          // the number field editable
    bool nummerSichtbar = true;        // the number field shown
    bool mitgliedFelder = false;       // sex, handicap choice and Klassensprung box usable
    bool behinderungSichtbar = true;   // handicap choice and Klassensprung box shown
    bool verbandsnummerSpalte = false; // the grid shows OrgMitglNr in place of MitglNr
};

// The member register without its widgets: the member list (q_Mitglied) with its search,
// the checks, numbers and follow-up work of every save and deletion, the higher-class choice,
// and the state of the controls that are not bound to a field (birth date, handicap choice,
// Klassensprung box, number field). The form shows this state and passes every user input
// through the input operations below; tests drive it the same way, without a window.
//
// The navigator posts, cancels, inserts and deletes on q_Mitglied; the dataset's hooks run the
// register's steps. Errors are thrown (EingabeFehler for refused input, Abbruch for a "No"),
// questions and notices go to the Rueckmeldung. Nothing here shows a window.
class Mitgliederverwaltung : public QObject
{
    Q_OBJECT

public:
    enum class Feld { Name, Vorname, Geburtsdatum, Titel, GebName, Ausweisnummer };
    Q_ENUM(Feld)

    // Items of the handicap choice and their codes "N", "K", "R"; -1: none selected.
    enum Behinderung { OhneBehinderung = 0, MitFederbock = 1, OhneFederbock = 2, KeineAuswahl = -1 };
    // AnzeigeKennung of the grid: what the class-name column shows and in which colour.
    enum Kennung {
        KennungNeutral = Anzeigekennung::Neutral,
        KennungKlassensprung = Anzeigekennung::Klassensprung,
        KennungOhneFederbock = Anzeigekennung::OhneFederbock,
        KennungMitFederbock = Anzeigekennung::MitFederbock,
    };

    Mitgliederverwaltung(TDataModule1 &dm, Rueckmeldung &rueckmeldung, QObject *parent = nullptr);
    ~Mitgliederverwaltung() override;

    Dataset &q_Mitglied() const { return *m_mitglied; }
    TDataModule1 &datenmodul() const { return m_dm; }

    // Opens the member list: the search saved in the INI file when the club record has a
    // sport year, else every member; then shows the first member.
    void oeffnen();
    void schliessen(); // drops a record being edited: the form asks first

    // Splits the text into name and first-name patterns, stores them as the saved search and
    // lists the matching members. A record being edited is posted first, through its checks;
    // when they refuse it, nothing is searched.
    void suchen(const QString &suchtext);

    // --- What the unbound controls show ---
    QString geburtsdatum() const { return m_datum; }
    int behinderung() const { return m_behinderung; }
    bool klassensprung() const { return m_klassensprung; }
    QString ausweisnummer() const { return m_ausweisnummer; }
    Feldfreigabe freigabe() const;
    QString verbandscode() const { return m_verbandscode; }
    Verbandsart verbandsart() const { return VerbandsartVon(m_verbandscode); }
    bool neuesMitglied() const { return m_neu; }

    // --- Input of the officer (each starts editing the current member when needed) ---
    void feldEingeben(const QString &feld, const QVariant &wert); // Name, Vorname, Titel, GebName, Geschlecht
    void geburtsdatumEingeben(const QString &text);
    void behinderungWaehlen(int index);
    void klassensprungKlicken(bool angekreuzt);
    void ausweisnummerEingeben(const QString &text);
    // Something was typed or chosen since the edit or insert began.
    bool geaendert() const;

    // --- The higher-class choice, open after a save that ticked the box ---
    bool klassenwahlOffen() const { return m_klassenwahl.has_value(); }
    QString klassenwahlTitel() const;
    QList<ListenEintrag> klassenwahlZeilen() const;
    QString klassenwahlMitglied() const; // the member the choice was opened for
    // Stores the class of the line (line 0: none) for that member and reclassifies its starts;
    // -1 (nothing selected) raises "Es wurde keine korrekte Auswahl getroffen.".
    void klassenwahlUebernehmen(int position);
    // Ends the choice without storing anything.
    void klassenwahlVerwerfen();

    // Shows the current member in the unbound controls.
    void anzeigen();

    // The class name of a code for the event (empty when there is none).
    QString klassenName(const QString &klasse) const { return m_klassenNamen.name(klasse); }

signals:
    // The unbound controls' values or the enabled states changed.
    void anzeigeGeaendert();
    void fokusGewuenscht(Mitgliederverwaltung::Feld feld);
    void klassenwahlGeaendert();
    // The display could not show the stored birth date; the date field stays empty.
    void anzeigeFehler(const QString &meldung);

private:
    struct Klassenwahl
    {
        QString mitglNr;
        QString titel;
        QList<ListenEintrag> zeilen;
    };

    // Dataset hooks
    void vorEinfuegen();
    void nachEinfuegen();
    void vorBearbeiten();
    void vorSpeichern();
    void nachSpeichern();
    void vorLoeschen();
    void beimLoeschen();
    void nachLoeschen();
    void zuruecksetzen();
    void satzGewechselt();

    void abfrage(const QString &name, const QString &vorname);
    void bearbeitenFallsNoetig();
    [[noreturn]] void ablehnen(Feld feld, const QString &meldung);
    std::optional<Klassenwahl> klassensprungSchritte(const QString &mitglNr, bool angekreuzt, const QString &name,
                                                    const QString &vorname);
    void schlussschritte(bool neu, const QString &mitglNr);
    QString feld(const QString &name) const;
    int sportjahr() const;
    QString verbandscodeLesen() const;
    QVariant kennung(const Dataset &ds, int zeile) const;
    QVariant klassenNameCalc(const Dataset &ds, int zeile) const;

    TDataModule1 &m_dm;
    Rueckmeldung &m_rueckmeldung;
    Dataset *m_mitglied = nullptr;
    KlassenNamen m_klassenNamen;
    QString m_verbandscode;

    // The unbound controls
    QString m_datum;
    int m_behinderung = OhneBehinderung;
    bool m_klassensprung = false;
    QString m_ausweisnummer;
    bool m_nummerVerborgen = false; // federation "20": hidden from the first insert on

    // State of the current edit
    bool m_bereit = false;   // the form is ready: the display follows the records
    bool m_anzeige = false;  // the register sets the controls itself: no input counts
    bool m_neu = false;
    bool m_geaendert = false;
    bool m_klSprungGeklickt = false;
    QString m_altMitglNr;
    QString m_altBehindert;
    QString m_altGeschlecht;
    QString m_neuGeschlecht;
    QString m_berechneteNr;
    bool m_keineHoehereKlasse = false;
    std::optional<Klassenwahl> m_klassenwahl;
};
