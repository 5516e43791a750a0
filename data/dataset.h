#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

// A dataset: the rows of one table or one SELECT, held in memory, with a current row and
// the states browse / edit / insert. Forms read and change records only through datasets;
// the record navigator and the grids drive them.
//
// - Rows are read when the dataset opens (and again on aktualisieren()).
// - Changes are written to one table (the table of a table dataset, or the one named by
//   setAenderungsTabelle() for a query), identified by SQLite's rowid. Only columns of that
//   table are written (fields are matched to its columns by name, the first field of a name
//   counts); every value is bound. An insert leaves out the fields that are null, so those
//   columns take their default. An update writes only the fields whose value changed, so
//   a column changed elsewhere meanwhile is not overwritten with a stale value. After a write
//   the row's columns of that table are read back, so the row shows what was stored.
// - The rowid travels in a hidden result column named `_rowid_` (Dataset::RowidSpalte); it
//   is not among felder(). A table dataset selects it itself. For a query with an update
//   table the rule is: when the SQL does not mention `_rowid_`, the dataset puts
//   `"<table>".rowid AS _rowid_, ` right after the leading SELECT. That serves every query
//   whose FROM names the update table by its own name. A query that gives the table an
//   alias (FROM ERGEBNIS E) or uses DISTINCT must select `E.rowid AS _rowid_` itself.
//   A query without an update table is read-only.
// - Moving to another row while a row is being edited posts it first, through the same
//   checks (vorSpeichern); when a check throws, the dataset stays on the row, still editing,
//   and the exception reaches the caller. This holds for every move, seek, filter change
//   and aktualisieren(). An edit that a listener of the post starts again on the row is
//   posted as well, so a move never carries an edit to another row.
// - schliessen() while a row is being edited drops the changes without running any hook:
//   a form posts or asks (Speichern / Verwerfen / Abbrechen) before it closes a dataset.
// - The filter is evaluated in memory with the database's text rules (without regard to
//   case, umlauts included); it never becomes SQL. It is applied when it is set, switched
//   on or off, and when the rows are read; a posted row stays visible until then, and an
//   inserted row stays visible while it is being inserted.
// - Hooks may throw (Fehler, EingabeFehler, Abbruch) to stop the operation; the exception
//   reaches the caller and the dataset keeps its state. A vorSpeichern hook may also call
//   abbrechen() itself (and then throw, or return) to discard the row. The after-hooks run
//   last, so they may re-read, filter or reopen the dataset.
// - Rows written by anyone else (another dataset, a rule's SQL) are read again once the
//   write is committed and the event loop runs (Database::melder()), keeping the current
//   row; while a row is being edited the read waits for its post or cancel. A dataset's own
//   writes do not make it read again.
// - Errors of the engine arrive as DatenbankFehler; misuse (an unknown field, editing a
//   read-only or closed dataset) raises Fehler with a German message.
//
// Signals are emitted before the hooks run, so models are consistent when a hook looks at
// them. datenWerdenGeaendert() and datenGeaendert() always come in pairs around a change of
// the set of rows (read, filtered, inserted, removed); models reset on them.
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class Zustand { Inaktiv, Lesen, Bearbeiten, Einfuegen };
    Q_ENUM(Zustand)

    // One condition of the filter: the field equals the value. Texts compare with the
    // database's text rules; when either side is a number (int, double) both compare as
    // numbers ("12" equals 12.0). A null on either side never matches, as in SQL.
    struct Bedingung
    {
        QString feld;
        QVariant wert;
    };

    // A calculated field's value for one row (a row index of the visible rows).
    using Berechnung = std::function<QVariant(const Dataset &ds, int zeile)>;
    using Hook = std::function<void(Dataset &ds)>;
    // Decides whether a row passes; it reads the row with rohwert(rohzeile, feld).
    using FilterFunktion = std::function<bool(const Dataset &ds, int rohzeile)>;

    static constexpr const char *RowidSpalte = "_rowid_";

    explicit Dataset(Database &db, QObject *parent = nullptr);
    ~Dataset() override;

    Database &datenbank() const;

    // --- Source (set while closed; setting it on an open dataset posts a row being edited
    // and reopens it; a source that fails to open leaves the dataset closed) ---
    // A table dataset: every column of the table, ordered by the given columns (the key
    // columns of its index), else in the order the rows were stored.
    void setTabelle(const QString &tabelle, const QStringList &sortierung = {});
    // A query dataset: a SELECT with positional '?' parameters.
    void setSql(const QString &sql, const QVariantList &parameter = {});
    void setParameter(const QVariantList &parameter);
    // The table that post and delete write to; a table dataset writes to its own table.
    void setAenderungsTabelle(const QString &tabelle);
    QString aenderungsTabelle() const;
    // The order of the rows: ascending by these fields, texts in German order (the database's
    // text rules), NULL first and numbers before texts, as ORDER BY ... COLLATE DEUTSCH sorts.
    // The rows are sorted in memory after each read: for thousands of rows quicker than the
    // engine, which copies every whole row to sort it. Rows equal in these fields keep the
    // order the query gave them. Empty (the default): the query's own order. An unknown field
    // raises Fehler when the rows are read.
    void setReihenfolge(const QStringList &felder);
    QStringList reihenfolge() const;
    QString tabelle() const;
    QStringList sortierung() const;
    QString sql() const;
    QVariantList parameter() const;
    // True when rows can be inserted, edited and deleted (there is an update table).
    bool istAenderbar() const;

    void oeffnen(); // an open dataset posts a row being edited, is read again, stands on row 0
    void schliessen();
    bool istOffen() const;
    // Reads the rows again and returns to the row with the same rowid when it is still
    // there (else the nearest position). A row being edited is posted first.
    // A closed dataset is opened.
    void aktualisieren();

    // --- Filter ---
    // Setting the conditions or the function of an active filter applies it at once;
    // switching it on or off applies it. Either way the dataset then stands on its first
    // visible row. Switching to the state it already has changes nothing.
    void setFilter(const QList<Bedingung> &bedingungen);
    QList<Bedingung> filter() const;
    void setFilterFunktion(FilterFunktion funktion);
    void setFilterAktiv(bool aktiv);
    bool filterAktiv() const;

    // --- Navigation over the visible (filtered) rows ---
    // For enabling buttons use position() and anzahl(); amAnfang()/amEnde() serve loops:
    //   ds.ersterSatz(); while (!ds.amEnde()) { ...; ds.naechsterSatz(); }
    int anzahl() const;
    bool istLeer() const { return anzahl() == 0; }
    int position() const; // -1 when there is no row
    // BOF: true after oeffnen() and ersterSatz(), after vorherigerSatz() on the first row,
    // and when there is no row; false after any other move.
    bool amAnfang() const;
    // EOF: true after letzterSatz(), after naechsterSatz() on the last row, after deleting
    // the last row, and when there is no row; false after any other move.
    bool amEnde() const;
    void ersterSatz();
    void letzterSatz();
    void naechsterSatz();
    void vorherigerSatz();
    // Goes to a visible row, clamped into 0 .. anzahl()-1. When posting the row being edited
    // read the rows again (an after-post hook), the target is found again by its rowid.
    void geheZu(int zeile);
    // Positions on the first visible row whose fields equal the values (the rules of
    // Bedingung); returns false and stays where it was when there is none.
    bool suchen(const QStringList &felder, const QVariantList &werte);
    // The rowid of the current row (none for a row being inserted or a read-only query).
    std::optional<qint64> rowid() const;
    std::optional<qint64> rowidIn(int zeile) const;
    // Goes to the visible row with this rowid; false (and no move) when it is not visible.
    bool geheZuRowid(qint64 rowid);

    // --- Fields of the current row (names compare without regard to case) ---
    // Stored columns in query order, then the calculated fields. An unknown field raises
    // Fehler; a dataset without a current row gives null values.
    QStringList felder() const;
    bool hatFeld(const QString &feld) const;
    QVariant wert(const QString &feld) const; // null is an invalid QVariant
    QString text(const QString &feld) const;  // null gives ""
    int ganzzahl(const QString &feld) const;  // null or not a number gives 0; "12" gives 12
    double zahl(const QString &feld) const;   // null or not a number gives 0; "12,5" gives 12.5
    bool istNull(const QString &feld) const;
    // Only while editing or inserting, and only stored fields; else Fehler.
    // A null QString or an invalid QVariant sets the field to null.
    void setWert(const QString &feld, const QVariant &wert);
    // A value of any visible row (for grids and calculated fields); null outside the rows.
    QVariant wertIn(int zeile, const QString &feld) const;
    // A stored value of a row by its index among all rows read (for filter functions).
    QVariant rohwert(int rohzeile, const QString &feld) const;

    // Calculated fields are computed whenever they are read; their names must differ from
    // the stored columns.
    void addBerechnetesFeld(const QString &name, Berechnung berechnung);

    // --- Editing ---
    Zustand zustand() const;
    bool wirdBearbeitet() const; // Bearbeiten or Einfuegen
    bool istGeaendert() const;   // a field was set since edit/insert began
    // Whether a stored field holds another value than when edit/insert began (type and
    // value compared); false when not editing. Rules check what was edited by it.
    bool feldGeaendert(const QString &feld) const;
    // A new empty row after the last visible one becomes current (a row being edited is
    // posted first); runs vorEinfuegen before and nachEinfuegen after.
    void einfuegen();
    // Runs vorBearbeiten, then the current row is being edited. Nothing happens while
    // editing already.
    void bearbeiten();
    // Post: vorSpeichern, write, nachSpeichern. Nothing happens when not editing.
    void speichern();
    // Cancel: drops the changes (an inserted row disappears and the previous row is current
    // again), then nachAbbrechen. Nothing happens when not editing.
    void abbrechen();
    // Deletes the current row: a look-up that the row is still as it was read, vorLoeschen,
    // then one transaction with the row's delete and beimLoeschen, then nachLoeschen; the
    // next row becomes current (the previous one when the last was deleted). A row being
    // inserted is cancelled instead; a row being edited is deleted with its changes dropped.
    // A row that another writer changed (its key) or removed since it was read is not
    // deleted: Fehler "… inzwischen geändert oder gelöscht …". Found by the look-up, it is
    // refused before vorLoeschen runs; changed while vorLoeschen ran (a question open), it
    // is refused by the delete itself, which goes by the key and the values read, before
    // beimLoeschen runs. Either way nothing is written and the dataset keeps the row, its
    // state and its position. vorLoeschen runs outside any transaction of the delete, so a
    // question holds no lock of the file; the rows that go with the row (a member's
    // starts) belong in beimLoeschen, which runs after the row's own delete, in its
    // transaction, and finds the row still current in the dataset.
    void loeschen();
    // Posts when editing (again, when the post made a listener edit the row anew), so the
    // caller can move on; throws like speichern().
    void speichernFallsNoetig();

    Hook vorEinfuegen;
    Hook nachEinfuegen;
    Hook vorBearbeiten;
    Hook vorSpeichern;
    Hook nachSpeichern;
    Hook vorLoeschen;
    Hook beimLoeschen;
    Hook nachLoeschen;
    Hook nachAbbrechen;
    Hook nachBewegen; // after the current row changed (not on schliessen())

signals:
    void zustandGeaendert();
    void datenWerdenGeaendert();    // the set of rows is about to change
    void datenGeaendert();          // rows were read again, filtered, inserted or removed
    void zeileGeaendert(int zeile); // values of one visible row changed
    void satzGewechselt();          // the current row changed

private:
    // A change of the source: a row being edited is posted first, an open dataset reopens.
    void quelleAendern(const std::function<void()> &aenderung);

    struct Impl;
    Impl *d;
};
