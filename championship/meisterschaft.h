#pragma once

#include "anzeigekennung.h"
#include "fehlerinfo.h"
#include "klassenermittlung.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Dataset;
class Rueckmeldung;
class TDataModule1;

// The names of the classes and disciplines of one event, read once per opening so that the
// calculated name columns cost no query per row.
class Stammnamen
{
public:
    void laden(TDataModule1 &dm, int ident);
    QString klasse(const QString &code) const { return m_klassen.value(code.toUpper()).name; }
    QString klasseMitZusatz(const QString &code) const; // "Name Zusatz", both trimmed; " " when unknown
    QString disziplin(const QString &code) const { return m_disziplinen.value(code.toUpper()); }

private:
    struct Klasse
    {
        QString name;
        QString zusatz;
    };
    QHash<QString, Klasse> m_klassen;
    QHash<QString, QString> m_disziplinen;
};

// What the start details of the page "Starts" show for the current start and member.
struct Startdetails
{
    QString disziBez;
    QString klasseE;
    QString klasseM;
    bool mannschaftSichtbar = false;   // the caption "Klasse Mannschaft"
    bool startFelderAktiv = false;     // withdrawal box and weapon-group edit
    bool behinderungSichtbar = false;  // the radio "mit / ohne Federbock"
    int behinderungIndex = -1;         // 0 "mit Federbock", 1 "ohne Federbock", -1 keep
    bool verbandsnummerSpalte = true;  // the member grids show OrgMitglNr, not MitglNr
};

// The championship registration of the current event without its widgets: the member list
// with its search, the starts of the current member, the start details, adding and removing
// starts and the checks of every post of a start. The form shows this state and passes every
// input through here; tests drive it the same way, without a window.
//
// Errors are thrown (Fehler, EingabeFehler; Abbruch for an intercepted navigator key or a
// "No"); questions and the hourglass go to the Rueckmeldung. Errors of the display that runs
// when the member changes are reported through anzeigeFehler, as the move that caused them
// belongs to someone else.
class Meisterschaft : public QObject
{
    Q_OBJECT

public:
    // The pages of the form; the checks of a post depend on the one shown.
    enum Seite { Uebersicht = 1, Starts = 2, Mannschaften = 3, Alles = 4, AllesD = 5, Ergebnisse = 6 };
    // What the waiting list of the page "Starts" will do.
    enum class Aktion { Keine, Neuzugaenge, Loeschungen };
    enum Kennung {
        KennungNeutral = Anzeigekennung::Neutral,
        KennungKlassensprung = Anzeigekennung::Klassensprung,
        KennungOhneFederbock = Anzeigekennung::OhneFederbock,
        KennungMitFederbock = Anzeigekennung::MitFederbock,
    };

    Meisterschaft(TDataModule1 &dm, Rueckmeldung &rueckmeldung, QObject *parent = nullptr);
    ~Meisterschaft() override;

    TDataModule1 &datenmodul() const { return m_dm; }
    Dataset &q_Mitglied() const { return *m_mitglied; }
    Dataset &q_Ergebnis() const { return *m_ergebnis; }
    const Stammnamen &namen() const { return m_namen; }

    // Opens the lists (the saved search when the club has a sport year other than "0"),
    // runs the start-data rework once when the INI asks for it, and shows the first member.
    void oeffnen();
    // Drops a start being edited: the form posts or asks first.
    void schliessen();
    // The event's master data changed: names and lists are read again.
    void neuLesen();

    void setSeite(int seite);
    int seite() const { return m_seite; }

    // Splits the text into name and first-name patterns, stores them as the saved search and
    // lists the matching members; a start being edited is posted first.
    void suchen(const QString &suchtext);

    // --- Display ---
    void KlasseAnzeigen();
    void StartAnzeigen();
    QString klasseText() const { return m_klasseText; }
    QString alterText() const { return m_alterText; }
    const Startdetails &details() const { return m_details; }
    QString verbandscode() const { return m_verband; }

    // --- Adding and removing starts (the navigator's insert and delete are intercepted) ---
    Aktion aktion() const { return m_aktion; }
    bool listeWartet() const { return m_listeWartet; }
    const QList<ListenEintrag> &startliste() const { return m_liste; }
    // Carries out the ticked lines (positions in startliste()), in list order.
    void ausfuehren(const QList<int> &angekreuzt);
    // Closes the waiting list without carrying it out (page 2 entered again).
    void listeSchliessen();

    // --- Input on the page "Starts" (each starts editing the current start when needed) ---
    void abmeldungEingeben(bool abgemeldet);
    void waffenEingeben(const QString &text);
    void behinderungWaehlen(int index);
    int behinderung() const { return m_behinderung; }
    bool geaendert() const;
    // Whether the current start belongs to the current member (an empty list never does).
    bool eigenerStart() const;

    bool intern() const { return m_intern; }

signals:
    void anzeigeGeaendert();   // labels, details or the waiting list changed
    void anzeigeFehler(const QString &meldung);

private:
    void mitgliedGewechselt();
    void startGewechselt();
    void startfilterSetzen();
    QString mitglNr() const;
    QVariant kennung(const Dataset &ds, int zeile) const;
    QVariant klaNameCalc(const Dataset &ds, int zeile) const;

    void vorEinfuegen();
    void vorLoeschen();
    void vorSpeichern();
    void nachSpeichern();
    void nachAbbrechen();
    void StartsAuflisten();
    QString StartklasseErmitteln(const QString &disziplin);
    void startEinfuegen(const QString &disziplin, const QString &klasse);

    TDataModule1 &m_dm;
    Rueckmeldung &m_rueckmeldung;
    Dataset *m_mitglied = nullptr;
    Dataset *m_ergebnis = nullptr;
    Stammnamen m_namen;
    QString m_verband;
    int m_seite = Uebersicht;
    bool m_intern = false;   // FIntern: an internal bulk change runs
    bool m_bereit = false;   // FormularBereit of this form
    bool m_imNachSpeichern = false;
    bool m_startsEingabe = false; // the start was edited through the inputs of "Starts"
    bool m_startfolgen = false;   // the post has the consequences of a post on "Starts"

    QString m_klasseText;
    QString m_alterText;
    Startdetails m_details;

    Aktion m_aktion = Aktion::Keine;
    bool m_listeWartet = false;
    QList<ListenEintrag> m_liste;

    int m_behinderung = -1;    // the radio's choice
    bool m_radioGewaehlt = false;
};
