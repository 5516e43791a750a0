#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Database;

// A dataset: the rows of one table or one SELECT, held in memory, with a current row and
// the states browse / edit / insert. Forms read and change records only through datasets;
// the record navigator and the grids drive them.
//
// - Rows are read when the dataset opens (and again on aktualisieren()).
// - Changes are written to one table (the table of a table dataset, or the one named by
//   setAenderungsTabelle() for a query), identified by SQLite's rowid, which the dataset
//   selects itself. Only columns of that table are written; every value is bound.
// - Moving to another row while a row is being edited posts it first, through the same
//   checks (vorSpeichern); when a check throws, the dataset stays on the row, still editing.
// - The filter is evaluated in memory with the database's text rules (without regard to
//   case, umlauts included); it never becomes SQL.
// - Hooks may throw (Fehler, EingabeFehler, Abbruch) to stop the operation; the exception
//   reaches the caller and the dataset keeps its state.
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class Zustand { Inaktiv, Lesen, Bearbeiten, Einfuegen };

    struct Bedingung
    {
        QString feld;
        QVariant wert;
    };

    // A calculated field's value for one row (a row index of the visible rows).
    using Berechnung = std::function<QVariant(const Dataset &ds, int zeile)>;
    using Hook = std::function<void(Dataset &ds)>;

    explicit Dataset(Database &db, QObject *parent = nullptr);
    ~Dataset() override;

    Database &datenbank() const;

    // --- Source (set while closed; setting it on an open dataset reopens it) ---
    // A table dataset: every column of the table, ordered by the given columns.
    void setTabelle(const QString &tabelle, const QStringList &sortierung = {});
    // A query dataset: a SELECT with positional '?' parameters.
    void setSql(const QString &sql, const QVariantList &parameter = {});
    void setParameter(const QVariantList &parameter);
    // The table that post and delete write to; a table dataset writes to its own table.
    void setAenderungsTabelle(const QString &tabelle);
    QString aenderungsTabelle() const;
    QString tabelle() const;
    QString sql() const;

    void oeffnen();
    void schliessen();
    bool istOffen() const;
    // Reads the rows again and returns to the row with the same rowid when it is still
    // there (else the nearest position). A row being edited is posted first.
    void aktualisieren();

    // --- Filter ---
    void setFilter(const QList<Bedingung> &bedingungen);
    void setFilterFunktion(std::function<bool(const Dataset &ds, int rohzeile)> funktion);
    void setFilterAktiv(bool aktiv);
    bool filterAktiv() const;

    // --- Navigation over the visible (filtered) rows ---
    int anzahl() const;
    bool istLeer() const { return anzahl() == 0; }
    int position() const; // -1 when there is no row
    bool amAnfang() const; // BOF: a move went before the first row, or no row
    bool amEnde() const;   // EOF: a move went past the last row, or no row
    void ersterSatz();
    void letzterSatz();
    void naechsterSatz();
    void vorherigerSatz();
    void geheZu(int zeile);
    // Positions on the first visible row whose fields equal the values (text rules);
    // returns false and stays where it was when there is none.
    bool suchen(const QStringList &felder, const QVariantList &werte);

    // --- Fields of the current row ---
    QStringList felder() const;
    bool hatFeld(const QString &feld) const;
    QVariant wert(const QString &feld) const;
    QString text(const QString &feld) const;  // null gives ""
    int ganzzahl(const QString &feld) const;  // null or not a number gives 0
    double zahl(const QString &feld) const;   // null or not a number gives 0
    bool istNull(const QString &feld) const;
    void setWert(const QString &feld, const QVariant &wert); // only while editing or inserting
    // A value of any visible row (for grids and calculated fields).
    QVariant wertIn(int zeile, const QString &feld) const;

    void addBerechnetesFeld(const QString &name, Berechnung berechnung);

    // --- Editing ---
    Zustand zustand() const;
    bool wirdBearbeitet() const; // Bearbeiten or Einfuegen
    bool istGeaendert() const;   // a field was set since edit/insert began
    void einfuegen();            // a new empty row after the last; runs vorEinfuegen first
    void bearbeiten();
    void speichern();            // post: vorSpeichern, write, nachSpeichern
    void abbrechen();            // cancel: drops the changes, nachAbbrechen
    void loeschen();             // delete the current row, nachLoeschen
    // Posts when editing, so the caller can move on; throws like speichern().
    void speichernFallsNoetig();

    Hook vorEinfuegen;
    Hook vorSpeichern;
    Hook nachSpeichern;
    Hook nachLoeschen;
    Hook nachAbbrechen;
    Hook nachBewegen; // after the current row changed

signals:
    void zustandGeaendert();
    void datenGeaendert();        // rows were read again, filtered, inserted or removed
    void zeileGeaendert(int zeile); // values of one visible row changed
    void satzGewechselt();        // the current row changed

private:
    struct Impl;
    Impl *d;
};
