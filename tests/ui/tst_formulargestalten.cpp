/*
 * Builds one small widget tree with a tab widget, two group boxes and a table view, applies
 * FormularGestalten to it once, then reads back the fonts and palette colours set on the form, the
 * tab page, the group boxes and the table's column header.
 */
#include "formulargestalten.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

// The common look on a small form with one of each kind of control it touches.
class TstFormularGestalten : public QObject
{
    Q_OBJECT

private slots:
    void farbenUndSchrift();
};

void TstFormularGestalten::farbenUndSchrift()
{
    QWidget formular;
    auto *layout = new QVBoxLayout(&formular);
    auto *seiten = new QTabWidget(&formular);
    // The page has no parent at first; addTab reparents it into the tab widget, so it lies inside
    // the tree FormularGestalten walks.
    auto *seite = new QWidget;
    seiten->addTab(seite, QStringLiteral("Seite"));
    auto *gruen = new QGroupBox(&formular);
    auto *gelb = new QGroupBox(&formular);
    // A "Tag" property of 1 is what makes this group box yellow, while the one without it turns
    // green.
    gelb->setProperty("Tag", 1);
    auto *raster = new QTableView(&formular);
    // The casts give the initializer list one element type, QWidget *.
    for (QWidget *w : {static_cast<QWidget *>(seiten), static_cast<QWidget *>(gruen), static_cast<QWidget *>(gelb),
                       static_cast<QWidget *>(raster)})
        layout->addWidget(w);

    FormularGestalten(&formular);

    QCOMPARE(formular.font().family(), Schriftart);
    QCOMPARE(formular.font().pixelSize(), Schriftgroesse);
    QCOMPARE(seiten->palette().color(QPalette::Window), Farben::GruppeGelb);
    QCOMPARE(seite->palette().color(QPalette::Window), Farben::Kopf);
    QVERIFY(seiten->tabBar()->font().bold());
    QCOMPARE(gruen->palette().color(QPalette::Window), Farben::GruppeGruen);
    QCOMPARE(gelb->palette().color(QPalette::Window), Farben::GruppeGelb);
    // Column headers: bold in the form's font, on pale yellow.
    const QHeaderView *kopf = raster->horizontalHeader();
    QVERIFY(kopf->font().bold());
    QCOMPARE(kopf->font().family(), Schriftart);
    QCOMPARE(kopf->font().pixelSize(), Schriftgroesse);
    QCOMPARE(kopf->palette().color(QPalette::Button), Farben::Kopf);
}

QTEST_MAIN(TstFormularGestalten)
#include "tst_formulargestalten.moc"
