#include "ordnerwahl.h"
#include "uebersetzung.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The folder dialog lists dates in German whatever the system's locale (CTest runs it under
// C.UTF-8, where Qt's own list would read "13 Dec 2026"), and opens at the folder its field
// shows.
class TstOrdnerwahl : public QObject
{
    Q_OBJECT

private slots:
    void datumDeutsch();
    void startordner_data();
    void startordner();
    void dialogOeffnetAmStartordner();
};

void TstOrdnerwahl::datumDeutsch()
{
    const QLocale vorher;
    DeutscheFormateSetzen();
    QTemporaryDir ordner;
    QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("Startdaten")));
    const std::unique_ptr<QFileDialog> dialog(OrdnerDialog(nullptr, QStringLiteral("Daten einlesen")));
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setDirectory(ordner.path());
    dialog->show();
    auto *liste = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(liste);
    // The file list is read in the background.
    QTRY_COMPARE(liste->model()->rowCount(liste->rootIndex()), 1);
    const QModelIndex zeile = liste->model()->index(0, 0, liste->rootIndex());
    QCOMPARE(zeile.data().toString(), QStringLiteral("Startdaten"));
    const QString datum = zeile.siblingAtColumn(3).data().toString();
    const QDateTime geaendert = QFileInfo(ordner.filePath(QStringLiteral("Startdaten"))).lastModified();
    QLocale::setDefault(vorher);
    QCOMPARE(datum, QLocale(QLocale::German, QLocale::Germany).toString(geaendert, QStringLiteral("dd.MM.yyyy HH:mm")));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(datum).hasMatch(),
             qPrintable(datum));
}

void TstOrdnerwahl::startordner_data()
{
    // A temporary folder holds "Austausch/" with the file "404711.CFG" in it; the field's
    // text is taken in that folder, or as it stands. "~" stands for the home folder.
    QTest::addColumn<bool>("imOrdner");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("vorhanden") << true << "Austausch/" << "Austausch";
    QTest::newRow("ohne Schrägstrich") << true << "Austausch" << "Austausch";
    QTest::newRow("fehlt") << true << "Austausch/Neu/" << "Austausch";
    QTest::newRow("fehlt tiefer") << true << "Austausch/Neu/Neuer/Am neuesten" << "Austausch";
    QTest::newRow("eine Datei") << true << "Austausch/404711.CFG" << "Austausch";
    QTest::newRow("mit ..") << true << "Austausch/Neu/../" << "Austausch";
    QTest::newRow("leer") << false << "" << "~";
    QTest::newRow("Laufwerk") << false << "A:\\" << "~";
    // A relative text names no folder the officer can see, even where the working folder
    // holds one of that name.
    QTest::newRow("relativ") << false << "Austausch/" << "~";
}

void TstOrdnerwahl::startordner()
{
    QFETCH(bool, imOrdner);
    QFETCH(QString, feld);
    QFETCH(QString, erwartet);
    QTemporaryDir heim;
    QTemporaryDir ordner;
    QVERIFY(QDir(ordner.path()).mkpath(QStringLiteral("Austausch")));
    QFile datei(ordner.filePath(QStringLiteral("Austausch/404711.CFG")));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    const QByteArray heimVorher = qgetenv("HOME");
    const QString arbeitsordner = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(heim.path()));
    QDir::setCurrent(ordner.path());
    const QString gezeigt = Startordner(imOrdner ? ordner.filePath(feld) : feld);
    QDir::setCurrent(arbeitsordner);
    qputenv("HOME", heimVorher);
    QCOMPARE(gezeigt, erwartet == u"~" ? heim.path() : ordner.filePath(erwartet));
}

// The dialog itself opens there.
void TstOrdnerwahl::dialogOeffnetAmStartordner()
{
    QTemporaryDir ordner;
    QVERIFY(QDir(ordner.path()).mkpath(QStringLiteral("Austausch")));
    QString geoeffnet;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            geoeffnet = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    const QString gewaehlt = OrdnerWaehlenAb(nullptr, QStringLiteral("Daten einlesen"),
                                             ordner.filePath(QStringLiteral("Austausch/Neu/")));
    QCOMPARE(gewaehlt, QString());
    QCOMPARE(geoeffnet, ordner.filePath(QStringLiteral("Austausch")));
}

QTEST_MAIN(TstOrdnerwahl)
#include "tst_ordnerwahl.moc"
