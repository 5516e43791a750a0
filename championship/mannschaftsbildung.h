#pragma once

#include "fehlerinfo.h"
#include "meisterschaft.h"

#include <QList>
#include <QString>

class Rueckmeldung;
class TDataModule1;

// Team building on the page "Mannschaften" without its widgets: the club's teams of one
// discipline and team class with their members (left list), the starts that may still join
// a team of that class (right list), moving starts into and out of teams, new team numbers
// and the check of all teams of the event. A team is the set of starts of the event that
// agree in MVereinNr, MDisziplin, MKlasse and MannschNr; nothing else is stored.
//
// Lines carry their key as TFehlerInfo: Art 2 a team line ("club|discipline|class|number|"),
// Art 1 a member line ("club|discipline|class|number|member|start discipline|") or a
// candidate ("club|discipline|class| |member|"). Refusals are thrown as Fehler.
class Mannschaftsbildung
{
public:
    explicit Mannschaftsbildung(TDataModule1 &dm);

    const QList<ListenEintrag> &mannschaften() const { return m_mannschaften; }
    const QList<ListenEintrag> &teilnehmer() const { return m_teilnehmer; }

    // Rebuilds both lists for the discipline and team class.
    void aufbauen(const QString &disziplin, const QString &klasse);

    // Puts the selected candidates (positions in teilnehmer()) into the team chosen in the
    // left list (mannschaftsZeile: its selected line, -1 none); all or none are stored.
    // teilnehmerAktuell: the candidate list has a current line. Returns the line of the
    // left list to select after the rebuild.
    int hinzufuegen(const QList<int> &ausgewaehlt, bool teilnehmerAktuell, int mannschaftsZeile,
                    const QString &disziplin, const QString &klasse);

    // Takes the member of a member line, or the whole team of a team line, out of its team.
    void entfernen(int zeile, const QString &disziplin, const QString &klasse);

    // Appends a team line with the next free team number (nothing is stored).
    void neueMannschaft(const QString &disziplin, const QString &klasse);

    // Lists every team of the event whose number of members differs from the number of
    // counted members of its discipline and class; the candidate list is emptied.
    void pruefen(Rueckmeldung &rueckmeldung);

private:
    struct Zulassung
    {
        bool gefunden = false;
        int anzWertung = 0;
        int mDisziplinAnz = 0;
        QString mDisziplin;
    };
    Zulassung zulassung(const QString &disziplin, const QString &klasse);
    QString teamText(const QString &disziplin, const QString &klasse, const QString &nummer) const;
    void mannschaftenAnzeigen(const QString &disziplin, const QString &klasse);
    void kandidatEinreihen(const QStringList &teile, const QString &klasse, const QString &nummer);

    TDataModule1 &m_dm;
    Stammnamen m_namen;
    QList<ListenEintrag> m_mannschaften;
    QList<ListenEintrag> m_teilnehmer;
};

// The parts of a key whose fields each end in '|' (read with NaechstesFeld, trimmed).
QStringList SchluesselZerlegen(const TFehlerInfo &info, int anzahl = 6);
