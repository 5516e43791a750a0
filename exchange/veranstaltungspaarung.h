#pragma once

#include "fehler.h"
#include "tauswahl.h"

#include <QList>
#include <vector>

struct Auflistung;

// A refused pairing: the message and the list that gets the focus.
class PaarungsFehler : public Fehler
{
public:
    enum class Liste { Links, Rechts, Paare };
    PaarungsFehler(QString meldung, Liste liste) : Fehler(std::move(meldung)), m_liste(liste) {}
    Liste liste() const { return m_liste; }

private:
    Liste m_liste;
};

// Before the import the officer states which events of the configuration file go with which
// events of the database: automatically by position, or by hand, one pair at a time. The
// import only requires that there is at least one pair.
class Veranstaltungspaarung
{
public:
    // The ways of taking over, as the radio group offers them.
    enum Auswahl { OhneAuswahl = 0, MitAuswahl = 1, UndVeranstaltungen = 2 };

    // The lists for pairing by hand: the file's events on the left, the database's on the
    // right, no pairs yet.
    void fuellen(const Auflistung &auflistung);

    // Pairs every event of the file, in file order, with the database's events in order of
    // their numbers; surplus file events get an empty right side. Clears the lists.
    void verbindeAutomatisch(const Auflistung &auflistung);

    // Makes one pair of the ticked entries (indexes into links() and rechts()), with the
    // chosen way and the number of ways the radio group offers. Raises a PaarungsFehler
    // and changes nothing when the ticks do not fit.
    void zusammen(const QList<int> &linksAngehakt, const QList<int> &rechtsAngehakt, int auswahl, int anzahlAuswahlen);

    // Raises a PaarungsFehler "Es wurden keine Veranstaltungen ausgewählt" when no pair exists.
    void pruefen() const;

    const std::vector<TAuswahlEintrag> &links() const { return m_links; }
    const std::vector<TAuswahlEintrag> &rechts() const { return m_rechts; }
    const std::vector<TAuswahlEintrag> &paare() const { return m_paare; }

private:
    std::vector<TAuswahlEintrag> m_links;
    std::vector<TAuswahlEintrag> m_rechts;
    std::vector<TAuswahlEintrag> m_paare;
};
