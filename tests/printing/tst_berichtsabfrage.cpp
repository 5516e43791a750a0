/*
 * Checks that Berichtsabfrage returns the report rows exactly as Qt's SQL driver would for the
 * same query. init builds a fresh DruckUmgebung before each test and seeds starts with umlaut
 * names, a NULL result, a result stored as text, a withdrawn start, and both NULL and empty texts;
 * cleanup discards it. ueberTreiber runs the same columns over Berichtsabfrage::Quelle through
 * QSqlQuery, and beschreibungen turns both sides into strings compared row by row. Further tests
 * check that equal texts share one string and that a failing query throws DatenbankFehler.
 */
#include "druckumgebung.h"

#include "berichtsabfrage.h"
#include "fehler.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace RegelFixture;

namespace {

// Appended after the source's own condition, this gives both readers the same row order, which
// matters because rows are compared by position.
const QString Ordnung = QStringLiteral(" ORDER BY M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH,E.Disziplin");

// The rows as Qt's driver gives them, read field by field: what the report rows must hold.
QList<Berichtszeile> ueberTreiber(Database &db, const QString &spalten, const QString &zusatz)
{
    // The event id is the only bound value; the column list and the extra clause are joined around
    // Quelle as plain text.
    QSqlQuery q = db.abfrage(QStringLiteral("Select ") + spalten + QStringLiteral("\r\n") + Berichtsabfrage::Quelle + zusatz,
                             {Veranstaltung});
    const QSqlRecord satz = q.record();
    // A column missing from the chosen list yields a null QVariant, so those fields stay null in
    // the row.
    const auto wert = [&](const char *name) {
        const int i = satz.indexOf(QLatin1String(name));
        return i < 0 ? QVariant() : q.value(i);
    };
    const auto text = [&](const char *name) {
        const QVariant v = wert(name);
        // SQL NULL stays a null QString, kept apart from an empty one.
        return v.isNull() ? QString() : v.toString();
    };
    QList<Berichtszeile> zeilen;
    while (q.next()) {
        Berichtszeile z;
        z.ident = wert("Ident").toInt();
        z.ergebnis = wert("Ergebnis").isNull() ? QVariant() : QVariant(wert("Ergebnis").toDouble());
        z.mitglNr = text("MitglNr");
        z.disziplin = text("Disziplin");
        z.eKlasse = text("EKlasse");
        z.mDisziplin = text("MDisziplin");
        z.mKlasse = text("MKlasse");
        z.mannschNr = text("MannschNr");
        z.abmeldung = text("Abmeldung");
        z.vereinNr = text("VereinNr");
        z.name = text("Name");
        z.vorname = text("Vorname");
        z.geschlecht = text("Geschlecht");
        z.jahrgang = text("Jahrgang");
        z.monat = text("Monat");
        z.tag = text("Tag");
        z.hlKlasse = text("HlKlasse");
        z.behindert = text("Behindert");
        z.disName = text("DisName");
        z.klaName = text("KlaName");
        zeilen << z;
    }
    return zeilen;
}

// Fixed field order, so two rows can be compared field by field by index.
QList<const QString *> textfelder(const Berichtszeile &z)
{
    return {&z.mitglNr, &z.disziplin, &z.eKlasse,    &z.mDisziplin, &z.mKlasse, &z.mannschNr,
            &z.abmeldung, &z.vereinNr, &z.name,      &z.vorname,    &z.geschlecht, &z.jahrgang,
            &z.monat,   &z.tag,       &z.hlKlasse, &z.behindert,  &z.disName, &z.klaName};
}

// Every field of a row, a null text told apart from an empty one.
QString beschreibung(const Berichtszeile &z)
{
    // Ident first, then the result with NULL spelled out, then each text quoted, so '' and NULL
    // read differently.
    QStringList teile{QString::number(z.ident),
                      z.ergebnis.isNull() ? QStringLiteral("NULL") : QString::number(z.ergebnis.toDouble())};
    for (const QString *f : textfelder(z))
        teile << (f->isNull() ? QStringLiteral("NULL") : u'\'' + *f + u'\'');
    return teile.join(u'|');
}

QStringList beschreibungen(const QList<Berichtszeile> &zeilen)
{
    QStringList b;
    for (const Berichtszeile &z : zeilen)
        b << beschreibung(z);
    return b;
}

} // namespace

// The report query: the rows and values the driver gives, read straight from the engine.
class TstBerichtsabfrage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wieDerTreiber_data();
    void wieDerTreiber();
    void gleicheTexteEinString();
    void fehlerDerAbfrageGemeldet();

private:
    // Rebuilt in init before each test function and data row.
    std::unique_ptr<DruckUmgebung> m_u;
};

void TstBerichtsabfrage::init()
{
    m_u = std::make_unique<DruckUmgebung>();
    mitgliedAnlegen(m_u->db(), QStringLiteral("00000020"), QStringLiteral("Müller"), QStringLiteral("Jürgen"),
                    QStringLiteral("1985"), QStringLiteral("M"), QStringLiteral("N"));
    m_u->vollstaendigeMannschaft();
    m_u->start(QStringLiteral("00000020"), QStringLiteral("110"), QStringLiteral("10"), 291.5);
    m_u->start(Dorn, QStringLiteral("110"), QStringLiteral("50"), 270);
    m_u->start(Adler, QStringLiteral("120"), QStringLiteral("10"), 350);
    // Eck scores 0 and is then marked withdrawn.
    m_u->start(Eck, QStringLiteral("110"), QStringLiteral("11"), 0);
    m_u->abmelden(Eck, QStringLiteral("110"));
    // Dorn's result becomes NULL, which may first rebuild ERGEBNIS so the column accepts NULL.
    m_u->ohneErgebnis(Dorn, QStringLiteral("110"));
    Database &db = m_u->db();
    // A result the engine keeps as text, a team discipline that is NULL rather than empty.
    db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Ergebnis = '95,5' WHERE MitglNr = ? AND Disziplin = '120'"), {Adler});
    db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MDisziplin = NULL, Abmeldung = NULL WHERE MitglNr = ?"),
                  {QStringLiteral("00000020")});
}

void TstBerichtsabfrage::cleanup()
{
    m_u.reset();
}

void TstBerichtsabfrage::wieDerTreiber_data()
{
    QTest::addColumn<QString>("spalten"); // empty: every column, read as a list
    QTest::addColumn<QString>("zusatz");
    QTest::newRow("alle Spalten") << QString() << Ordnung;
    QTest::newRow("Mannschaften") << QString()
                                  << QStringLiteral(" AND E.MDisziplin <> '' ORDER BY E.MDisziplin,E.MKlasse,E.MannschNr,"
                                                    "E.Ergebnis DESC");
    QTest::newRow("keine Zeile") << QString() << QStringLiteral(" AND 1 = 0");
    QTest::newRow("einige Spalten") << QStringLiteral("E.MitglNr,E.Disziplin,E.Ergebnis,M.Name,D.Name AS DisName") << Ordnung;
    // A column name the direct way cannot stand for: read through the driver.
    QTest::newRow("Fragezeichen im Spaltennamen") << QStringLiteral("E.MitglNr AS \"Nr?\",M.Name,E.Ergebnis") << Ordnung;
}

void TstBerichtsabfrage::wieDerTreiber()
{
    QFETCH(QString, spalten);
    QFETCH(QString, zusatz);
    Database &db = m_u->db();
    QList<Berichtszeile> gelesen;
    if (spalten.isEmpty()) {
        // With no column list, the overload returning the full column set as a list.
        gelesen = Berichtsabfrage::lesen(db, Veranstaltung, zusatz);
    } else {
        // With a column list, the callback overload collects the rows one at a time.
        Berichtsabfrage::lesen(db, spalten, Veranstaltung, zusatz, [&gelesen](const Berichtszeile &z) { gelesen << z; });
    }
    // The reference falls back to Berichtsabfrage::Spalten, so both sides select the same columns.
    const QStringList erwartet = beschreibungen(ueberTreiber(db, spalten.isEmpty() ? Berichtsabfrage::Spalten : spalten, zusatz));
    QCOMPARE(beschreibungen(gelesen), erwartet);
    if (QByteArray(QTest::currentDataTag()) == "alle Spalten") {
        // The fixture reaches the cases told apart.
        const QString alle = erwartet.join(u'\n');
        QVERIFY(alle.contains(QStringLiteral("'Müller'|'Jürgen'")));
        QVERIFY(alle.contains(QStringLiteral("|NULL|"))); // a NULL text
        QVERIFY(alle.contains(QStringLiteral("|''|")));   // an empty one
        // Exactly one row has ident 1 and a NULL result: the start cleared by ohneErgebnis.
        QVERIFY(erwartet.filter(QRegularExpression(QStringLiteral("^1\\|NULL\\|"))).size() == 1); // no result
    }
}

// Texts that repeat from row to row are one string, not one copy per row.
void TstBerichtsabfrage::gleicheTexteEinString()
{
    const QList<Berichtszeile> zeilen = Berichtsabfrage::lesen(m_u->db(), Veranstaltung, Ordnung);
    QVERIFY(zeilen.size() >= 6);
    int geteilt = 0;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        for (qsizetype j = i + 1; j < zeilen.size(); ++j) {
            const QList<const QString *> a = textfelder(zeilen.at(i));
            const QList<const QString *> b = textfelder(zeilen.at(j));
            for (qsizetype f = 0; f < a.size(); ++f) {
                // Empty texts and unequal pairs are skipped; only equal non-empty values must
                // share data.
                if (a.at(f)->isEmpty() || *a.at(f) != *b.at(f))
                    continue;
                // isSharedWith demands the same buffer, not merely equal content.
                QVERIFY2(a.at(f)->isSharedWith(*b.at(f)),
                         qPrintable(QStringLiteral("Feld %1 der Zeilen %2 und %3: „%4“").arg(f).arg(i).arg(j).arg(*a.at(f))));
                ++geteilt;
            }
        }
    }
    // Makes sure at least one shared pair was actually checked.
    QVERIFY(geteilt > 0);
}

void TstBerichtsabfrage::fehlerDerAbfrageGemeldet()
{
    // An unknown sort column must surface as DatenbankFehler rather than as an empty list.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler,
                             Berichtsabfrage::lesen(m_u->db(), Veranstaltung, QStringLiteral(" ORDER BY Gibtsnicht")));
}

QTEST_MAIN(TstBerichtsabfrage)
#include "tst_berichtsabfrage.moc"
