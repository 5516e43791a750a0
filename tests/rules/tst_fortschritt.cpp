/*
 * Checks that Fortschritt reports progress to a RueckmeldungsProtokoll as whole percents and
 * records a value only when it changes, and that it tolerates having no receiver. Each data row
 * gives an announced total, a number of weiter() calls and the exact list of recorded percents,
 * which always begins with the 0 recorded at construction.
 */
#include "fortschritt.h"
#include "rueckmeldungsprotokoll.h"

#include <QtTest>

class TstFortschritt : public QObject
{
    Q_OBJECT

private slots:
    void nurGeaenderteProzente_data();
    void nurGeaenderteProzente();
    void ohneRueckmeldung();
};

void TstFortschritt::nurGeaenderteProzente_data()
{
    QTest::addColumn<int>("gesamt");
    QTest::addColumn<int>("schritte");
    QTest::addColumn<QList<int>>("gemeldet");

    QTest::newRow("vier Schritte") << 4 << 4 << QList<int>{0, 25, 50, 75, 100};
    // A third is 33.33 percent and is recorded as 33, and two thirds as 66, so fractions are cut
    // off rather than rounded.
    QTest::newRow("drei Schritte, Bruchteile abgeschnitten") << 3 << 3 << QList<int>{0, 33, 66, 100};
    // A total of zero still records only the initial 0.
    QTest::newRow("nichts zu tun") << 0 << 0 << QList<int>{0};
    // Steps beyond the announced total add no entry, so the list ends at 100 after the second
    // call.
    QTest::newRow("mehr Schritte als angesagt") << 2 << 4 << QList<int>{0, 50, 100};
    QList<int> alle;
    for (int i = 0; i <= 100; ++i)
        alle << i;
    QTest::newRow("viele Schritte: jedes Prozent einmal") << 20000 << 20000 << alle;
}

// A long run repaints the bar once per whole percent, never for a step that leaves it as it is.
void TstFortschritt::nurGeaenderteProzente()
{
    QFETCH(int, gesamt);
    QFETCH(int, schritte);
    QFETCH(QList<int>, gemeldet);
    RueckmeldungsProtokoll r;
    Fortschritt f(r, gesamt);
    for (int i = 0; i < schritte; ++i)
        f.weiter();
    QCOMPARE(r.fortschritte, gemeldet);
}

void TstFortschritt::ohneRueckmeldung()
{
    // There are no assertions here: weiter() and setzen() with a null receiver only have to run
    // through.
    Fortschritt f(nullptr, 10);
    f.weiter();
    f.setzen(10);
}

QTEST_GUILESS_MAIN(TstFortschritt)
#include "tst_fortschritt.moc"
