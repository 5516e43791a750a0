#include "papierschreiber.h"
#include "seitenansicht.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// The preview area: one page at a time, drawn when shown, fitted to the area on request.
class TstSeitenansicht : public QObject
{
    Q_OBJECT

private slots:
    void ohneBericht();
    void blaettern_data();
    void blaettern();
    void zeigtDieGewaehlteSeite();
    void anpassen();

private:
    // Three pages; page n carries a black square 2 cm wide, 4n - 3 cm from the left edge and
// 5 cm from the top.
    static Berichtsdokument dreiSeiten();
    static bool dunkel(const QImage &bild, const QPoint &p) { return qGray(bild.pixel(p)) < 100; }
};

Berichtsdokument TstSeitenansicht::dreiSeiten()
{
    class Schreiber : public Papierschreiber
    {
    public:
        void quadrat(int seite) { flaecheAusgeben(QRectF(4 * seite - 3, 5, 2, 2), 100); }
    } s;
    s.beginnen();
    for (int seite = 1; seite <= 3; ++seite) {
        if (seite > 1)
            s.neueSeite();
        s.quadrat(seite);
    }
    s.beenden();
    return s.dokument();
}

void TstSeitenansicht::ohneBericht()
{
    Seitenansicht ansicht;
    QCOMPARE(ansicht.seitenzahl(), 0);
    QCOMPARE(ansicht.aktuelleSeite(), 0);
    ansicht.seiteZeigen(2);
    QCOMPARE(ansicht.aktuelleSeite(), 0);
}

void TstSeitenansicht::blaettern_data()
{
    QTest::addColumn<int>("gewuenscht");
    QTest::addColumn<int>("gezeigt");
    QTest::newRow("zweite") << 2 << 2;
    QTest::newRow("letzte") << 3 << 3;
    QTest::newRow("hinter der letzten") << 9 << 3;
    QTest::newRow("vor der ersten") << 0 << 1;
}

void TstSeitenansicht::blaettern()
{
    QFETCH(int, gewuenscht);
    QFETCH(int, gezeigt);
    const Berichtsdokument dok = dreiSeiten();
    Seitenansicht ansicht;
    ansicht.dokumentSetzen(&dok);
    QCOMPARE(ansicht.seitenzahl(), 3);
    QCOMPARE(ansicht.aktuelleSeite(), 1);
    QSignalSpy geaendert(&ansicht, &Seitenansicht::ansichtGeaendert);
    ansicht.seiteZeigen(gewuenscht);
    QCOMPARE(ansicht.aktuelleSeite(), gezeigt);
    QCOMPARE(geaendert.size(), gezeigt == 1 ? 0 : 1);
}

void TstSeitenansicht::zeigtDieGewaehlteSeite()
{
    const Berichtsdokument dok = dreiSeiten();
    Seitenansicht ansicht;
    ansicht.resize(400, 500);
    ansicht.dokumentSetzen(&dok);
    ansicht.ganzeSeite();
    ansicht.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    // Where the squares lie on the screen: 6 px of background, then the page at the zoom.
    const double proCm = std::lround(ansicht.logicalDpiX() * ansicht.zoom()) / 2.54;
    const int seitenbreite = static_cast<int>(std::ceil(21.0 * proCm));
    const int links = (ansicht.viewport()->width() - seitenbreite) / 2;
    const auto mitte = [&](int seite) { return QPoint(links + int((4 * seite - 2) * proCm), 6 + int(6 * proCm)); };
    for (int seite = 1; seite <= 3; ++seite) {
        ansicht.seiteZeigen(seite);
        const QImage bild = ansicht.viewport()->grab().toImage();
        for (int quadrat = 1; quadrat <= 3; ++quadrat)
            QCOMPARE(dunkel(bild, mitte(quadrat)), quadrat == seite);
    }
}

void TstSeitenansicht::anpassen()
{
    const Berichtsdokument dok = dreiSeiten();
    Seitenansicht ansicht;
    ansicht.resize(500, 400);
    ansicht.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    ansicht.dokumentSetzen(&dok);
    // The page and its 6-px margins at a zoom; the fit is the largest whole number of dots per
    // inch at which the page fits, so one dot per inch more must not fit.
    const double dpi = ansicht.logicalDpiX();
    const auto breiteBei = [&](double zoom) { return 21.0 * dpi * zoom / 2.54 + 12; };
    const auto hoeheBei = [&](double zoom) { return 29.7 * dpi * zoom / 2.54 + 12; };
    const auto hoeheGefuellt = [&] {
        const int h = ansicht.viewport()->height();
        return hoeheBei(ansicht.zoom()) <= h && hoeheBei(ansicht.zoom() + 1 / dpi) > h;
    };
    const auto breiteGefuellt = [&] {
        const int b = ansicht.viewport()->width();
        return breiteBei(ansicht.zoom()) <= b && breiteBei(ansicht.zoom() + 1 / dpi) > b;
    };

    ansicht.ganzeSeite();
    QVERIFY(hoeheGefuellt());
    // The whole page is fitted again when the area changes its size.
    ansicht.resize(500, 700);
    QTRY_VERIFY(hoeheGefuellt());

    // The page width fills the area beside the scroll bar the long page needs.
    ansicht.resize(500, 400);
    ansicht.seitenbreite();
    for (const QSize &groesse : {QSize(500, 400), QSize(600, 400)}) {
        ansicht.resize(groesse);
        QTRY_VERIFY(ansicht.verticalScrollBar()->isVisible());
        QTRY_VERIFY(breiteGefuellt());
        QVERIFY(!ansicht.horizontalScrollBar()->isVisible());
    }

    // A zoom of its own ends the fitting.
    ansicht.zoomSetzen(0.5);
    ansicht.resize(300, 300);
    QTest::qWait(10);
    QCOMPARE(ansicht.zoom(), 0.5);
    QCOMPARE(ansicht.anpassung(), Seitenansicht::Anpassung::Keine);
}

QTEST_MAIN(TstSeitenansicht)
#include "tst_seitenansicht.moc"
