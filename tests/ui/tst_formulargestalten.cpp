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
    auto *seite = new QWidget;
    seiten->addTab(seite, QStringLiteral("Seite"));
    auto *gruen = new QGroupBox(&formular);
    auto *gelb = new QGroupBox(&formular);
    gelb->setProperty("Tag", 1);
    auto *raster = new QTableView(&formular);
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
    const QString kopf = raster->horizontalHeader()->styleSheet();
    QVERIFY2(kopf.contains(Farben::Kopf.name()) && kopf.contains(QStringLiteral("bold")), qPrintable(kopf));
}

QTEST_MAIN(TstFormularGestalten)
#include "tst_formulargestalten.moc"
