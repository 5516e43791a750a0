#pragma once

#include "fehlerinfo.h"
#include "meisterschaft.h"

#include <QList>
#include <QString>
#include <optional>

class TDataModule1;

// One row of an overall overview: a start with its member, or an empty row (between
// disciplines and at the end), which carries no key.
struct GesamtZeile
{
    QString name;
    QString klasse;
    QString wettbewerb;
    QString ergebnis;  // shortest form with a decimal comma
    QString abmeldung; // "" when not withdrawn, else "J"
    QString waffenGrp;
    std::optional<TFehlerInfo> schluessel; // "MitglNr|Disziplin|EKlasse|"
};
// Texts only: a list of many thousand rows grows by moving memory, not by copying each row.
Q_DECLARE_TYPEINFO(GesamtZeile, Q_RELOCATABLE_TYPE);

// The two overall overviews of the event's starts (by member, by discipline and class) and
// the write-back of a changed result, withdrawal mark or weapon group. The pending edit
// remembers which of the three columns the officer changed, so that only those reach the
// start; a column shown but not touched is never written.
class Gesamtuebersicht
{
public:
    enum Spalte { SpalteErgebnis = 4, SpalteAbmeldung = 5, SpalteWaffenGrp = 6 };

    explicit Gesamtuebersicht(TDataModule1 &dm);

    // The rows (the last one empty); empties the pending edit.
    QList<GesamtZeile> fuellen(bool nachName);
    // Reads the three editable cells of the start row again (after its write), as fuellen()
    // shows them; false when the start is gone.
    bool zeileNeuLesen(GesamtZeile &zeile);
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
    static void werteSetzen(GesamtZeile &z, const QVariant &ergebnis, const QVariant &abmeldung, const QVariant &waffenGrp);

    TDataModule1 &m_dm;
    Stammnamen m_namen;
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
