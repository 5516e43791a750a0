/*
 * Keeps three lists for pairing events: the file's unpaired events, the database's unpaired
 * events, and the pairs built so far. Each pair holds the left TAuswahl with the right side's
 * IdentR, NameR and BezR copied into it. fuellen or verbindeAutomatisch sets the lists up.
 * zusammen moves one ticked entry from each side into a pair, and pruefen demands at least one
 * pair.
 */
#include "veranstaltungspaarung.h"

#include "austauschtexte.h"
#include "startdateneinlesen.h"

void Veranstaltungspaarung::fuellen(const Auflistung &auflistung)
{
    m_links = auflistung.eingelesene;
    m_rechts = auflistung.vorhandene;
    m_paare.clear();
}

void Veranstaltungspaarung::verbindeAutomatisch(const Auflistung &auflistung)
{
    m_links.clear();
    m_rechts.clear();
    m_paare.clear();
    // Index into the database events, advanced once per file event, so the nth file event takes
    // the nth database event. Example: 3 file events and 2 database events give two full pairs,
    // and the third keeps the right fields of its own TAuswahl.
    size_t rechts = 0;
    for (const TAuswahlEintrag &links : auflistung.eingelesene) {
        TAuswahl paar = links.auswahl;
        if (rechts < auflistung.vorhandene.size()) {
            const TAuswahl &r = auflistung.vorhandene[rechts++].auswahl;
            paar.IdentR = r.IdentR;
            paar.NameR = r.NameR;
            paar.BezR = r.BezR;
        }
        // Automatic pairs are labelled with the file's name alone, unlike the pairs that zusammen
        // makes.
        m_paare.push_back({links.auswahl.NameL, paar});
    }
}

void Veranstaltungspaarung::zusammen(const QList<int> &linksAngehakt, const QList<int> &rechtsAngehakt, int auswahl,
                                     int anzahlAuswahlen)
{
    using Liste = PaarungsFehler::Liste;
    // All checks come before any list is touched, so a refused pairing leaves the lists as they
    // were.
    if (linksAngehakt.size() > 1)
        throw PaarungsFehler(Austauschtexte::ZuvieleVeranstaltungen, Liste::Links);
    if (linksAngehakt.isEmpty())
        throw PaarungsFehler(Austauschtexte::KeineVeranstaltung, Liste::Links);
    if (rechtsAngehakt.size() > 1)
        throw PaarungsFehler(Austauschtexte::ZuvieleVeranstaltungen, Liste::Rechts);
    // An empty right side is allowed only when the group offers two ways or fewer, or when the
    // chosen way is UndVeranstaltungen.
    if (rechtsAngehakt.isEmpty() && anzahlAuswahlen > 2 && (auswahl == OhneAuswahl || auswahl == MitAuswahl))
        throw PaarungsFehler(Austauschtexte::KeineVeranstaltung, Liste::Rechts);
    if (auswahl == MitAuswahl && linksAngehakt.size() != rechtsAngehakt.size())
        throw PaarungsFehler(Austauschtexte::BeideSeiten, Liste::Rechts);

    const int l = linksAngehakt.first();
    const int r = rechtsAngehakt.isEmpty() ? -1 : rechtsAngehakt.first();
    // An out-of-range index raises the same error as no tick at all. r = -1 passes here and means
    // no right side.
    if (l < 0 || l >= static_cast<int>(m_links.size()) || r >= static_cast<int>(m_rechts.size()))
        throw PaarungsFehler(Austauschtexte::KeineVeranstaltung, Liste::Links);

    TAuswahl paar = m_links[static_cast<size_t>(l)].auswahl;
    if (r >= 0) {
        const TAuswahl &rechts = m_rechts[static_cast<size_t>(r)].auswahl;
        paar.IdentR = rechts.IdentR;
        paar.NameR = rechts.NameR;
        paar.BezR = rechts.BezR;
        m_rechts.erase(m_rechts.begin() + r);
    }
    // Paired entries leave their lists, so the indexes of later entries shift down by one.
    m_links.erase(m_links.begin() + l);
    // The label is the left name, Austauschtexte::PaarTrenner, then the right name.
    m_paare.push_back({paar.NameL + Austauschtexte::PaarTrenner + paar.NameR, paar});
}

void Veranstaltungspaarung::pruefen() const
{
    if (m_paare.empty())
        throw PaarungsFehler(Austauschtexte::KeineVeranstaltungenAusgewaehlt, PaarungsFehler::Liste::Paare);
}
