/*
 * Tests DatasetModel, the item model that shows a Dataset's rows in a view through a list of
 * DatasetSpalte column descriptions. Most tests build the four-row Startdaten fixture, wrap its
 * dataset in a model and attach QAbstractItemModelTester so that the model's consistency is
 * checked as it changes. Some tests drive the dataset directly (insert, cancel, filter, delete,
 * close) and watch the model's reset and dataChanged signals. Others drive the model through
 * setData and watch the dataset's position, state and stored rows. Decimal display and input, the
 * form hooks setZusatz and setEingabe, the fehler signal and read-only or destroyed datasets are
 * covered too.
 */
#include "database.h"
#include "dataset.h"
#include "datasetmodel.h"
#include "fehler.h"
#include "testumgebung.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Four starts of one member; the grid shows discipline, result and withdrawal.
struct Startdaten
{
    // Opens the test database, inserts four starts at event 2024001 and opens the dataset on
    // ERGEBNIS. The rows come back as disciplines 110, 120, 130 and 140, which the tests address
    // as model rows 0 to 3.
    Startdaten()
    {
        umgebung.oeffnen(db);
        // Each entry is Disziplin, Ergebnis, Abmeldung: 120 has a NULL Abmeldung, 130 has result 0
        // and J, and 140 holds 99999.9.
        const QList<QVariantList> starts = {
            {"110", 12.5, "N"},
            {"120", 12, nullText()},
            {"130", 0, "J"},
            {"140", 99999.9, "N"},
        };
        for (const QVariantList &s : starts)
            db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, Ergebnis, Abmeldung) VALUES (2024001, '00000001', ?, ?, ?)", s);
        // The four rows differ only in Disziplin, so within this fixture Disziplin alone tells
        // them apart.
        ds.setTabelle("ERGEBNIS", {"Ident", "MitglNr", "Disziplin"});
        ds.oeffnen();
    }

    // Each entry is field, header, editable flag, alignment and decimal flag, as the tests bear
    // out. Model columns follow this list, not the table, so Ident is column 3 and only Ergebnis
    // and Abmeldung accept edits.
    QList<DatasetSpalte> spalten() const
    {
        return {
            {"Disziplin", "Wettb.", false, {}, false},
            {"Ergebnis", "Ergebnis", true, Qt::AlignRight | Qt::AlignVCenter, true},
            {"Abmeldung", "Abm.", true, {}, false},
            {"Ident", "Veranstaltung", false, {}, false},
        };
    }

    // Reads a stored value past the dataset, so a test can tell whether an edit has been posted
    // yet. The column name is pasted into the SQL, so only fixed column names may be passed.
    QVariant inDb(const QString &spalte, const QString &disziplin)
    {
        return db.wert(QStringLiteral("SELECT %1 FROM ERGEBNIS WHERE Disziplin = ?").arg(spalte), {disziplin});
    }

    TestUmgebung umgebung;
    Database db;
    Dataset ds{db};
};

// Display-role text of a cell; an invalid value gives an empty string.
QString zelle(const QAbstractItemModel &m, int zeile, int spalte)
{
    return m.data(m.index(zeile, spalte)).toString();
}

} // namespace

class TstDatasetModel : public QObject
{
    Q_OBJECT

private slots:
    void anzeige_data();
    void anzeige();
    void kopfUndZusatz();
    void folgtDemDataset();
    void bearbeitenUeberDasModell();
    void fehlerWerdenGemeldet_data();
    void fehlerWerdenGemeldet();
    void dezimalEingabe_data();
    void dezimalEingabe();
    void nurLesbar();
};

void TstDatasetModel::anzeige_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<bool>("dezimal");
    QTest::addColumn<QString>("text");

    QTest::newRow("Dezimalzahl") << QVariant(12.5) << false << "12,5";
    QTest::newRow("Dezimalzahl in Dezimalspalte") << QVariant(12.5) << true << "12,5";
    // A decimal column shows one decimal place, so a stored 12 reads "12,0", while a plain column
    // shows "12".
    QTest::newRow("ganz gespeichert, Dezimalspalte") << QVariant(12) << true << "12,0";
    QTest::newRow("ganze Zahl") << QVariant(12) << false << "12";
    // No group separator: 2024001 does not become "2.024.001".
    QTest::newRow("große Zahl ohne Tausenderpunkt") << QVariant(2024001) << false << "2024001";
    QTest::newRow("Höchstwert") << QVariant(99999.9) << true << "99999,9";
    // The double sum carries a binary rest past the first decimal; the decimal column still shows
    // "0,3".
    QTest::newRow("Rundungsrest") << QVariant(0.1 + 0.2) << true << "0,3";
    QTest::newRow("null") << QVariant(nullText()) << true << "";
    // Text in a decimal column passes through unchanged.
    QTest::newRow("Text in Dezimalspalte") << QVariant("abc") << true << "abc";
}

void TstDatasetModel::anzeige()
{
    QFETCH(QVariant, wert);
    QFETCH(bool, dezimal);
    QFETCH(QString, text);

    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    // A column of its own: the result columns of the data tables take no NULL.
    db.ausfuehren("CREATE TABLE ZAHLEN (Ergebnis DECIMAL(6,1))");
    db.ausfuehren("INSERT INTO ZAHLEN (Ergebnis) VALUES (?)", {wert});
    Dataset ds(db);
    ds.setTabelle("ZAHLEN");
    ds.oeffnen();
    // One editable column whose decimal flag comes from the data row.
    DatasetModel model(&ds, {{"Ergebnis", "Ergebnis", true, {}, dezimal}});
    QCOMPARE(zelle(model, 0, 0), text);
    // The edit role gives the same text as the display role, so an editor opens with what the cell
    // shows.
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), text);
}

void TstDatasetModel::kopfUndZusatz()
{
    Startdaten s;
    DatasetModel model(&s.ds, s.spalten());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Wettb."));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Abm."));
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!model.data(model.index(0, 0), Qt::TextAlignmentRole).isValid());
    // spalteVon ignores case and gives -1 for a field not in the column list.
    QCOMPARE(model.spalteVon("abmeldung"), 2);
    QCOMPARE(model.spalteVon("Name"), -1);
    // Row 1 (discipline 120) has a NULL Abmeldung, shown as an empty cell.
    QCOMPARE(zelle(model, 1, 2), QString());
    QCOMPARE(zelle(model, 0, 3), QStringLiteral("2024001"));

    // The extra roles come from the form; an invalid answer keeps the model's own value.
    QSignalSpy geaendert(&model, &QAbstractItemModel::dataChanged);
    // The hook receives row, field name and role. Here it colours Abmeldung in every row and
    // replaces only row 0's Disziplin text.
    model.setZusatz([](int zeile, const QString &feld, int role) -> QVariant {
        if (role == Qt::ForegroundRole && feld == QLatin1String("Abmeldung"))
            return QStringLiteral("#FF0000");
        if (role == Qt::DisplayRole && feld == QLatin1String("Disziplin") && zeile == 0)
            return QStringLiteral("1.10");
        return QVariant();
    });
    QCOMPARE(geaendert.count(), 1); // views repaint with the new roles
    QCOMPARE(model.data(model.index(2, 2), Qt::ForegroundRole).toString(), QStringLiteral("#FF0000"));
    // The hook answered invalid for Ergebnis, and the model has no foreground of its own.
    QVERIFY(!model.data(model.index(2, 1), Qt::ForegroundRole).isValid());
    QCOMPARE(zelle(model, 0, 0), QStringLiteral("1.10"));
    // Row 1 falls back to the dataset's value.
    QCOMPARE(zelle(model, 1, 0), QStringLiteral("120"));

    // An error while a view paints gives an empty cell, never an exception.
    model.setZusatz([](int, const QString &, int) -> QVariant { throw DatenbankFehler("kaputt"); });
    QVERIFY(!model.data(model.index(0, 0)).isValid());
}

void TstDatasetModel::folgtDemDataset()
{
    Startdaten s;
    DatasetModel model(&s.ds, s.spalten());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy geaendert(&model, &QAbstractItemModel::dataChanged);

    // Inserting a row resets the model, which then counts five rows. The following setWert sends
    // one dataChanged that spans new row 4 from column 0 to the last column, 3.
    s.ds.einfuegen();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(reset.count(), 1);
    s.ds.setWert("Disziplin", "150");
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(geaendert.first().at(0).value<QModelIndex>().row(), 4);
    QCOMPARE(geaendert.first().at(1).value<QModelIndex>().column(), 3);
    QCOMPARE(zelle(model, 4, 0), QStringLiteral("150"));
    // Cancelling drops the new row with a second reset.
    s.ds.abbrechen();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(reset.count(), 2);

    // The filter value "n" matches the two rows stored as "N" (110 and 140).
    s.ds.setFilter({{"Abmeldung", "n"}});
    s.ds.setFilterAktiv(true);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(zelle(model, 1, 0), QStringLiteral("140"));

    // Position 1 of the filtered rows is 140; deleting it leaves only 110 visible.
    s.ds.geheZu(1);
    s.ds.loeschen();
    QCOMPARE(model.rowCount(), 1);

    s.ds.schliessen();
    QCOMPARE(model.rowCount(), 0);
    s.ds.oeffnen(); // the filter stays in force
    QCOMPARE(model.rowCount(), 1);
    s.ds.setFilterAktiv(false);
    // Without the filter, three rows remain: 110, 120 and 130.
    QCOMPARE(model.rowCount(), 3);
}

void TstDatasetModel::bearbeitenUeberDasModell()
{
    Startdaten s;
    DatasetModel model(&s.ds, s.spalten());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    int pruefungen = 0;
    // Counts how often a row passes its checks before being posted.
    s.ds.vorSpeichern = [&](Dataset &) { ++pruefungen; };
    QSignalSpy fehler(&model, &DatasetModel::fehler);

    // Editability follows the column list: setData on Disziplin returns false and leaves the
    // dataset reading.
    QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), "999"));
    QCOMPARE(s.ds.zustand(), Dataset::Zustand::Lesen);

    // What the editor hands back unchanged starts nothing.
    QVERIFY(model.setData(model.index(2, 2), "J"));
    // setData returned true, yet the dataset neither moved to row 2 nor started editing.
    QCOMPARE(s.ds.position(), 0);
    QCOMPARE(s.ds.zustand(), Dataset::Zustand::Lesen);

    // A changed value moves the dataset to row 2 and starts editing. The cell shows the pending N
    // while the database still holds J.
    QVERIFY(model.setData(model.index(2, 2), "N"));
    QCOMPARE(s.ds.position(), 2);
    QCOMPARE(s.ds.zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(zelle(model, 2, 2), QStringLiteral("N"));
    QCOMPARE(s.inDb("Abmeldung", "130").toString(), QStringLiteral("J")); // not posted yet

    // Another row: the edited one is posted through its checks first.
    QVERIFY(model.setData(model.index(3, 1), "88,8"));
    // The checks ran once, for row 2, before the move to row 3. "88,8" is read with a decimal
    // comma as 88.8.
    QCOMPARE(pruefungen, 1);
    QCOMPARE(s.inDb("Abmeldung", "130").toString(), QStringLiteral("N"));
    QCOMPARE(s.ds.position(), 3);
    QCOMPARE(s.ds.zahl("Ergebnis"), 88.8);
    QCOMPARE(zelle(model, 3, 1), QStringLiteral("88,8"));
    // The second edit reaches the database only through an explicit speichern.
    s.ds.speichern();
    QCOMPARE(s.inDb("Ergebnis", "140").toDouble(), 88.8);
    QCOMPARE(fehler.count(), 0);
}

void TstDatasetModel::fehlerWerdenGemeldet_data()
{
    QTest::addColumn<int>("art"); // 0 input error, 1 engine error, 2 the user said No
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Prüfung") << 0 << "Das eingegebene Ergebnis ist zu groß";
    QTest::newRow("Datenbank") << 1 << "UNIQUE";
    QTest::newRow("Abbruch") << 2 << "";
}

void TstDatasetModel::fehlerWerdenGemeldet()
{
    QFETCH(int, art);
    QFETCH(QString, meldung);
    Startdaten s;
    DatasetModel model(&s.ds, s.spalten());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy fehler(&model, &DatasetModel::fehler);
    // The checks differ by art. Art 0 refuses results over 1000, so 5000 fails; art 1 gives the
    // row discipline 110, which the database refuses as a duplicate; art 2 throws Abbruch.
    s.ds.vorSpeichern = [art](Dataset &d) {
        if (art == 0 && d.zahl("Ergebnis") > 1000)
            throw EingabeFehler("Das eingegebene Ergebnis ist zu groß");
        if (art == 1)
            d.setWert("Disziplin", "110"); // collides with the first start
        if (art == 2)
            throw Abbruch();
    };

    // Editing row 1 only starts the edit; the checks run when the row is posted.
    QVERIFY(model.setData(model.index(1, 1), "5000"));
    QCOMPARE(s.ds.position(), 1);
    QVERIFY(!model.setData(model.index(2, 2), "N")); // moving posts row 1, which fails
    // The failed post blocks the move without dropping the edit. The dataset stays on row 1 in
    // edit state with 5000 pending, and row 2 keeps J.
    QCOMPARE(s.ds.position(), 1);
    QCOMPARE(s.ds.zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(zelle(model, 1, 1), QStringLiteral("5000,0"));
    QCOMPARE(zelle(model, 2, 2), QStringLiteral("J"));
    // Abbruch emits no fehler. The other arts emit one, with the message as its first argument.
    if (meldung.isEmpty()) {
        QCOMPARE(fehler.count(), 0);
    } else {
        QCOMPARE(fehler.count(), 1);
        QVERIFY2(fehler.first().first().toString().contains(meldung), qPrintable(fehler.first().first().toString()));
    }
    QCOMPARE(s.inDb("Ergebnis", "120").toInt(), 12);
}

void TstDatasetModel::dezimalEingabe_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QVariant>("gespeichert"); // invalid: refused
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Komma") << "12,5" << QVariant(12.5) << QString();
    QTest::newRow("Punkt") << "12.5" << QVariant(12.5) << QString();
    // Surrounding spaces are trimmed and the value is rounded to one decimal: 12,54 becomes 12.5.
    QTest::newRow("gerundet") << " 12,54 " << QVariant(12.5) << QString();
    QTest::newRow("ganz") << "7" << QVariant(7) << QString();
    QTest::newRow("null") << "0" << QVariant(0) << QString();
    // A cleared result would leave a start without a result: refused, the stored value stays.
    QTest::newRow("leer") << "" << QVariant() << "„“ ist kein gültiger Gleitkommawert.";
    // Spaces are trimmed before the message is built, so it quotes an empty string, just as for
    // "".
    QTest::newRow("Leerzeichen") << "  " << QVariant() << "„“ ist kein gültiger Gleitkommawert.";
    QTest::newRow("keine Zahl") << "zwölf" << QVariant() << "„zwölf“ ist kein gültiger Gleitkommawert.";
}

void TstDatasetModel::dezimalEingabe()
{
    QFETCH(QString, eingabe);
    QFETCH(QVariant, gespeichert);
    QFETCH(QString, meldung);
    Startdaten s;
    DatasetModel model(&s.ds, s.spalten());
    QSignalSpy fehler(&model, &DatasetModel::fehler);
    const bool angenommen = gespeichert.isValid();

    // Rows with an invalid gespeichert expect refusal.
    QCOMPARE(model.setData(model.index(1, 1), eingabe), angenommen);
    if (!angenommen) {
        // A refusal emits exactly one fehler with that text, starts no edit and keeps 12 in the
        // cell and in the database.
        QCOMPARE(fehler.count(), 1);
        QCOMPARE(fehler.first().first().toString(), meldung);
        QCOMPARE(s.ds.zustand(), Dataset::Zustand::Lesen);
        QCOMPARE(zelle(model, 1, 1), QStringLiteral("12,0"));
        QCOMPARE(s.inDb("Ergebnis", "120").toInt(), 12);
        return;
    }
    s.ds.speichern();
    const QVariant inDb = s.inDb("Ergebnis", "120");
    QCOMPARE(inDb.isNull(), gespeichert.isNull());
    if (!gespeichert.isNull())
        QCOMPARE(inDb.toDouble(), gespeichert.toDouble());

    // A form's own conversion replaces the model's.
    model.setEingabe([](int, const QString &feld, const QVariant &v) -> QVariant {
        // Abmeldung is uppercased, so "j" is stored as "J"; other fields pass unchanged.
        if (feld == QLatin1String("Abmeldung"))
            return v.toString().toUpper();
        return v;
    });
    QVERIFY(model.setData(model.index(1, 2), "j"));
    s.ds.speichern();
    QCOMPARE(s.inDb("Abmeldung", "120").toString(), QStringLiteral("J"));
}

void TstDatasetModel::nurLesbar()
{
    Startdaten s;
    // The model of a dataset opened from setSql refuses edits, even in Abmeldung, which is marked
    // editable, and emits no fehler.
    Dataset abfrage(s.db);
    abfrage.setSql("SELECT Disziplin, Ergebnis, Abmeldung, Ident FROM ERGEBNIS ORDER BY Disziplin");
    abfrage.oeffnen();
    auto model = std::make_unique<DatasetModel>(&abfrage, s.spalten());
    QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
    QSignalSpy fehler(model.get(), &DatasetModel::fehler);
    QVERIFY(!model->setData(model->index(0, 2), "N"));
    QCOMPARE(fehler.count(), 0);

    // A model that outlives its dataset is empty, not dangling.
    auto kurzlebig = std::make_unique<Dataset>(s.db);
    kurzlebig->setTabelle("ERGEBNIS");
    kurzlebig->oeffnen();
    DatasetModel verwaist(kurzlebig.get(), s.spalten());
    QCOMPARE(verwaist.rowCount(), 4);
    // Once the dataset is destroyed, the model reports no rows and invalid data.
    kurzlebig.reset();
    QCOMPARE(verwaist.rowCount(), 0);
    QVERIFY(!verwaist.data(verwaist.index(0, 0)).isValid());
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstDatasetModel)
#include "tst_datasetmodel.moc"
