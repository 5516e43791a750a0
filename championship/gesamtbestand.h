#pragma once

#include "fehlerinfo.h"
#include "meisterschaft.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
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
    qint64 startZeile = 0;                 // the start's row id, 0 in an empty row

    // Takes the three editable cells of another row of the same start.
    void werteVon(const GesamtZeile &z)
    {
        ergebnis = z.ergebnis;
        abmeldung = z.abmeldung;
        waffenGrp = z.waffenGrp;
    }
};
// Texts only: a list of many thousand rows grows by moving memory, not by copying each row.
Q_DECLARE_TYPEINFO(GesamtZeile, Q_RELOCATABLE_TYPE);

// The starts of the current event in the order of one overall overview (by name, or by
// discipline and class), each with the row ids of its start and of its member. After a few
// starts or members changed, only their starts are read again and merged into their places,
// so the list is the one a full read would give.
class GesamtBestand
{
public:
    struct Start
    {
        qint64 mitgliedZeile = 0;
        QString mitglNr;
        QString disziplin;
        QString eKlasse;
        std::optional<QString> name; // a NULL sorts first
        std::optional<QString> vorname;
        GesamtZeile zeile; // as shown, with the member's whole name
    };

    explicit GesamtBestand(bool nachName) : m_nachName(nachName) {}

    // Reads every start of the current event.
    void laden(TDataModule1 &dm);
    // Reads again the starts with these row ids and every start of the members with these
    // row ids; a start that is gone, or no longer of the event, leaves the list. When only the
    // three editable values changed, the rows stay in place and the result names the places
    // of the starts changed; std::nullopt when rows came, went or moved.
    std::optional<QList<qsizetype>> nachlesen(TDataModule1 &dm, const QSet<qint64> &starts, const QSet<qint64> &mitglieder);

    bool nachName() const { return m_nachName; }
    int veranstaltung() const { return m_ident; }
    const QList<Start> &starts() const { return m_starts; }
    // The overview's order: that of the full read's ORDER BY.
    bool vor(const Start &a, const Start &b) const;

    // The three editable cells as the overview shows them.
    static void werteSetzen(GesamtZeile &z, const QVariant &ergebnis, const QVariant &abmeldung, const QVariant &waffenGrp);

private:
    QList<Start> lesen(TDataModule1 &dm, const QString &bedingung, const QVariantList &werte, bool ordnen) const;

    const bool m_nachName;
    int m_ident = -1;
    Stammnamen m_namen;
    QList<Start> m_starts;
};
// Texts only, as GesamtZeile: a row read moves the rows behind it by moving memory.
Q_DECLARE_TYPEINFO(GesamtBestand::Start, Q_RELOCATABLE_TYPE);
