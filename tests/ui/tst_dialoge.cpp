#include "dialoge.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// How the real boxes look: caption, symbol, buttons and the button Enter would press.
class TstDialoge : public QObject
{
    Q_OBJECT

private slots:
    void fragen_data();
    void fragen();
    void bestaetigungHatNurJa();

private:
    struct Gesehen
    {
        QString titel;
        QMessageBox::StandardButton vorgabe = QMessageBox::NoButton;
        QMessageBox::Icon symbol = QMessageBox::NoIcon;
    };

    // Runs one box on the screen, notes what it shows and answers "No".
    template<typename Aufruf>
    Gesehen ansehen(Aufruf aufruf)
    {
        Gesehen g;
        QTimer warten;
        connect(&warten, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            warten.stop();
            g.titel = box->windowTitle();
            g.symbol = box->icon();
            g.vorgabe = box->standardButton(box->defaultButton());
            box->button(QMessageBox::No)->click();
        });
        warten.start(10);
        aufruf();
        return g;
    }
};

void TstDialoge::fragen_data()
{
    QTest::addColumn<bool>("neinVorgewaehlt");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("vorgabe");
    QTest::newRow("gewöhnliche Frage") << false << "Kadrelon an den Kreis" << int(QMessageBox::Yes);
    QTest::newRow("vor dem Löschen") << true << "Datenimport" << int(QMessageBox::No);
}

void TstDialoge::fragen()
{
    QFETCH(bool, neinVorgewaehlt);
    QFETCH(QString, titel);
    QFETCH(int, vorgabe);
    bool antwort = true;
    const Gesehen g = ansehen([&] {
        antwort = neinVorgewaehlt
                      ? Dialoge::frageNeinVorgewaehlt(nullptr, QStringLiteral("Löschen?"), QStringLiteral("Datenimport"))
                      : Dialoge::frage(nullptr, QStringLiteral("Weiter?"));
    });
    QCOMPARE(g.titel, titel);
    QCOMPARE(int(g.vorgabe), vorgabe);
    QCOMPARE(g.symbol, QMessageBox::Question);
    QVERIFY(!antwort);
}

void TstDialoge::bestaetigungHatNurJa()
{
    QMessageBox::StandardButtons knoepfe;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    QTimer warten;
    connect(&warten, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        warten.stop();
        knoepfe = box->standardButtons();
        symbol = box->icon();
        box->button(QMessageBox::Yes)->click();
    });
    warten.start(10);
    Dialoge::bestaetigung(nullptr, QStringLiteral("Erstellt."));
    QCOMPARE(knoepfe, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(symbol, QMessageBox::Question);
}

QTEST_MAIN(TstDialoge)
#include "tst_dialoge.moc"
