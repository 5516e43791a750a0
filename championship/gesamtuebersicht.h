#pragma once

#include "fehlerinfo.h"
#include "gesamtbestand.h"

#include <QList>
#include <QString>
#include <optional>

class TDataModule1;

// The two overall overviews of the event's starts (by member, by discipline and class) and
// the write-back of a changed result, withdrawal mark or weapon group. The pending edit
// remembers which of the three columns the officer changed, so that only those reach the
// start; a column shown but not touched is never written.
class Gesamtuebersicht
{
public:
    enum Spalte { SpalteErgebnis = 4, SpalteAbmeldung = 5, SpalteWaffenGrp = 6 };

    explicit Gesamtuebersicht(TDataModule1 &dm);

    // The rows (the last one empty), every start read; empties the pending edit.
    QList<GesamtZeile> fuellen(bool nachName);
    // Brings rows that fuellen() or nachlesen() gave up to date after the starts with these row
    // ids and those of the members with these row ids changed, only they read again: the rows
    // are then those fuellen() would give. Empties the pending edit.
    void nachlesen(bool nachName, const QSet<qint64> &starts, const QSet<qint64> &mitglieder, QList<GesamtZeile> &zeilen);
    int veranstaltung() const;

    // The officer changed a cell of a start row; the texts are the row's cells 4 to 6 as the
    // grid shows them now. Refuses a withdrawal other than "J" or nothing
    // ("Sie konnen nur   J   eingeben") and characters outside Windows-1252; a refused text
    // leaves the pending edit as it was.
    void bearbeiten(int spalte, const TFehlerInfo &schluessel, const QString &ergebnis, const QString &abmeldung,
                    const QString &waffenGrp);
    bool wartet() const { return !m_mitglNr.isEmpty() && !m_disziplin.isEmpty(); }

    // Checks and writes the pending edit in one transaction, then empties it; a refused
    // check keeps it pending.
    void schreiben();
    void verwerfen();

private:
    GesamtBestand &bestand(bool nachName) { return nachName ? m_nachName : m_nachWettbewerb; }
    static void zeilenBilden(const GesamtBestand &bestand, QList<GesamtZeile> &zeilen);

    TDataModule1 &m_dm;
    GesamtBestand m_nachName{true};
    GesamtBestand m_nachWettbewerb{false};
    QString m_mitglNr;
    QString m_disziplin;
    QString m_eKlasse;
    QString m_ergebnis;
    QString m_abmeldung;
    QString m_waffenGrp;
    bool m_ergebnisGeaendert = false;
    bool m_abmeldungGeaendert = false;
    bool m_waffenGeaendert = false;
};
