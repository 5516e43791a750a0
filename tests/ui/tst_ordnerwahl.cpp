#include "ordnerwahl.h"
#include "uebersetzung.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The folder dialog lists dates in German whatever the system's locale (CTest runs it under
// C.UTF-8, where Qt's own list would read "13 Dec 2026").
class TstOrdnerwahl : public QObject
{
    Q_OBJECT

private slots:
    void datumDeutsch();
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

QTEST_MAIN(TstOrdnerwahl)
#include "tst_ordnerwahl.moc"
