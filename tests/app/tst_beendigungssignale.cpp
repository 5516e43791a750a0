#include "beendigungssignale.h"
#include "dialoge.h"
#include "inidatei.h"
#include "testumgebung.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>

// The system tells the program to end (a shutdown, a closed terminal): it ends through its
// normal end, its lock file removed and its settings written, so the next start, on this
// computer or another, finds the database free. The real program, started as a program;
// what happens to dialogs and questions after the signal, in this test's own process.
class TstBeendigungssignale : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void normalesEnde_data();
    void normalesEnde();
    void ignoriertBleibtIgnoriert_data();
    void ignoriertBleibtIgnoriert();
    void nachDemAbbruch_data();
    void nachDemAbbruch();

private:
    // Whether the process has put a handler of its own on the signal ("SigCgt:") or
    // ignores it ("SigIgn:").
    static bool inMaske(qint64 pid, const QByteArray &feld, int signal)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &zeile : status.readAll().split('\n')) {
            if (zeile.startsWith(feld)) {
                bool ok = false;
                const qulonglong maske = zeile.mid(feld.size()).trimmed().toULongLong(&ok, 16);
                return ok && (maske >> (signal - 1) & 1) != 0;
            }
        }
        return false;
    }
    static bool faengtSignal(qint64 pid, int signal) { return inMaske(pid, "SigCgt:", signal); }
    static bool ignoriertSignal(qint64 pid, int signal) { return inMaske(pid, "SigIgn:", signal); }

    // Starts a copy of the program in the folder, SIGTERM and SIGHUP as the system's default
    // except the one it is started with ignored (0: none), as nohup starts it.
    static void starten(QProcess &prozess, const TestUmgebung &umgebung, int ignoriert = 0)
    {
        const QString programm = umgebung.datei(QStringLiteral("skarbel"));
        QVERIFY(QFile::copy(QStringLiteral(SKARBEL_PROGRAMM), programm));
        prozess.setProcessChannelMode(QProcess::ForwardedChannels);
        prozess.setChildProcessModifier([ignoriert] {
            for (const int signal : {SIGTERM, SIGHUP}) {
                struct sigaction aktion {};
                aktion.sa_handler = signal == ignoriert ? SIG_IGN : SIG_DFL;
                sigemptyset(&aktion.sa_mask);
                ::sigaction(signal, &aktion, nullptr);
            }
        });
        prozess.start(programm, {});
        QVERIFY(prozess.waitForStarted(30000));
    }

    static QByteArray sperrtext(const TestUmgebung &umgebung)
    {
        QFile f(umgebung.datenbankPfad() + QStringLiteral(".lock"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

void TstBeendigungssignale::cleanup()
{
    Dialoge::setBeantworter({});
}

void TstBeendigungssignale::normalesEnde_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("fremderSperrtext");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QByteArray();
    QTest::newRow("SIGHUP") << int(SIGHUP) << QByteArray();
    // The question whether the program on another computer has ended is open: the box is
    // closed as "Nein", and the start ends as after that answer.
    QTest::newRow("SIGTERM während einer Frage") << int(SIGTERM) << QByteArray("4711\nskarbel\nvereinsheim-pc\n\n\n");
}

void TstBeendigungssignale::normalesEnde()
{
    QFETCH(int, signal);
    QFETCH(QByteArray, fremderSperrtext);
    TestUmgebung umgebung;
    const QString sperrdatei = umgebung.datenbankPfad() + QStringLiteral(".lock");
    if (!fremderSperrtext.isEmpty())
        umgebung.schreiben(QStringLiteral("DB/Skarbel.mdb.lock"), fremderSperrtext);

    QProcess prozess;
    starten(prozess, umgebung);
    if (QTest::currentTestFailed())
        return;
    const qint64 pid = prozess.processId();
    QTRY_VERIFY_WITH_TIMEOUT(faengtSignal(pid, signal), 60000);
    if (fremderSperrtext.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(sperrtext(umgebung).startsWith(QByteArray::number(pid) + '\n'), 60000);
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(prozess.waitForFinished(60000));
    QCOMPARE(prozess.exitStatus(), QProcess::NormalExit);
    if (!fremderSperrtext.isEmpty()) {
        QCOMPARE(prozess.exitCode(), 1);
        QCOMPARE(sperrtext(umgebung), fremderSperrtext); // the other computer's lock stays
        return;
    }
    QCOMPARE(prozess.exitCode(), 0);
    QVERIFY(!QFile::exists(sperrdatei));
    // The settings were written at the end: the window's size.
    IniDatei ini(umgebung.datei(QStringLiteral("SKARBEL.INI")));
    QVERIFY(!ini.lesen(QStringLiteral("Speziell"), QStringLiteral("Height"), QString()).isEmpty());
    QVERIFY(!ini.lesen(QStringLiteral("Speziell"), QStringLiteral("Width"), QString()).isEmpty());
}

void TstBeendigungssignale::ignoriertBleibtIgnoriert_data()
{
    QTest::addColumn<int>("ignoriert");
    QTest::addColumn<int>("beendend");
    QTest::newRow("nohup: SIGHUP") << int(SIGHUP) << int(SIGTERM);
    QTest::newRow("SIGTERM") << int(SIGTERM) << int(SIGHUP);
}

// Started with a signal ignored (nohup kadrelon &), the program outlives it: no handler of
// its own takes the signal over. The other signal ends it as always.
void TstBeendigungssignale::ignoriertBleibtIgnoriert()
{
    QFETCH(int, ignoriert);
    QFETCH(int, beendend);
    TestUmgebung umgebung;
    QProcess prozess;
    starten(prozess, umgebung, ignoriert);
    if (QTest::currentTestFailed())
        return;
    const qint64 pid = prozess.processId();
    QTRY_VERIFY_WITH_TIMEOUT(faengtSignal(pid, beendend), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(sperrtext(umgebung).startsWith(QByteArray::number(pid) + '\n'), 60000);
    QVERIFY(ignoriertSignal(pid, ignoriert));
    QVERIFY(!faengtSignal(pid, ignoriert));
    // The system drops an ignored signal as it is sent; a program that ended on it would not
    // end normally on the next one.
    QCOMPARE(::kill(pid_t(pid), ignoriert), 0);
    QCOMPARE(::kill(pid_t(pid), beendend), 0);
    QVERIFY(prozess.waitForFinished(60000));
    QCOMPARE(prozess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(prozess.exitCode(), 0);
    QVERIFY(!QFile::exists(umgebung.datenbankPfad() + QStringLiteral(".lock")));
}

void TstBeendigungssignale::nachDemAbbruch_data()
{
    QTest::addColumn<QString>("offen");  // open when the signal comes: "Dialog" or "Menü"
    QTest::addColumn<QStringList>("danach"); // what the caller opens after the cancel
    QTest::addColumn<QString>("beimBeenden"); // what the end itself opens
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("Dialog") << "Dialog" << QStringList{"Dialog"} << "" << QStringList{"Dialog abgebrochen"};
    QTest::newRow("zwei Dialoge") << "Dialog" << QStringList{"Dialog", "Dialog"} << ""
                                  << QStringList{"Dialog abgebrochen", "Dialog abgebrochen"};
    QTest::newRow("Menü") << "Dialog" << QStringList{"Menü"} << "" << QStringList{"Menü geschlossen"};
    QTest::newRow("Menü beim Signal") << "Menü" << QStringList{"Dialog"} << "" << QStringList{"Dialog abgebrochen"};
    QTest::newRow("Frage") << "Dialog" << QStringList{"Frage"} << "" << QStringList{"Nein"};
    QTest::newRow("Warnfrage") << "Dialog" << QStringList{"Warnfrage"} << "" << QStringList{"Nein"};
    QTest::newRow("Speichern oder Verwerfen") << "Dialog" << QStringList{"Speichern oder Verwerfen"} << ""
                                              << QStringList{"Verwerfen"};
    QTest::newRow("Dialog beim Beenden") << "Dialog" << QStringList{} << "Dialog" << QStringList{};
}

// A handler's dialog (or menu) is open when the signal comes. It is closed as cancelled, and
// whatever the handler opens next is closed or answered as nobody can answer: a dialog
// cancelled, a question "Nein", a changed record "Verwerfen" (never "Ja" or "Speichern":
// nothing is written or deleted that nobody confirmed). The end is asked for only after the
// handler has returned to the program's own event loop; a dialog the end opens is closed too.
void TstBeendigungssignale::nachDemAbbruch()
{
    QFETCH(QString, offen);
    QFETCH(QStringList, danach);
    QFETCH(QString, beimBeenden);
    QFETCH(QStringList, erwartet);
    QStringList ablauf;
    const auto oeffnen = [&ablauf](const QString &was) {
        if (was == QStringLiteral("Dialog")) {
            QDialog d;
            d.resize(200, 100);
            ablauf << (d.exec() == QDialog::Rejected ? QStringLiteral("Dialog abgebrochen")
                                                     : QStringLiteral("Dialog angenommen"));
        } else if (was == QStringLiteral("Menü")) {
            QMenu menue;
            menue.addAction(QStringLiteral("Eintrag"));
            ablauf << (menue.exec(QPoint(10, 10)) ? QStringLiteral("Menü gewählt") : QStringLiteral("Menü geschlossen"));
        } else if (was == QStringLiteral("Frage")) {
            ablauf << (Dialoge::frage(nullptr, QStringLiteral("Weiter?")) ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        } else if (was == QStringLiteral("Warnfrage")) {
            ablauf << (Dialoge::warnfrage(nullptr, QStringLiteral("Löschen?")) ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        } else {
            const Dialoge::Antwort a = Dialoge::speichernVerwerfen(nullptr, QStringLiteral("Speichern?"));
            ablauf << (a == Dialoge::Antwort::Speichern    ? QStringLiteral("Speichern")
                       : a == Dialoge::Antwort::Verwerfen ? QStringLiteral("Verwerfen")
                                                          : QStringLiteral("Abbrechen"));
        }
    };

    Beendigungssignale signale;
    QEventLoop haupt; // stands in for the program's own event loop
    connect(&signale, &Beendigungssignale::beenden, &haupt, [&] {
        ablauf << QStringLiteral("beenden auf Ebene %1").arg(QThread::currentThread()->loopLevel());
        if (!beimBeenden.isEmpty())
            oeffnen(beimBeenden);
        haupt.quit();
    });
    // Should a dialog stay open, the test ends with what happened so far.
    QTimer waechter;
    waechter.setSingleShot(true);
    connect(&waechter, &QTimer::timeout, &haupt, [&] {
        ablauf << QStringLiteral("Wächter");
        while (QWidget *w = QApplication::activePopupWidget())
            w->hide();
        while (QWidget *w = QApplication::activeModalWidget())
            w->hide();
        haupt.quit();
    });
    waechter.start(60000);

    QTimer::singleShot(0, &haupt, [&] {
        QTimer::singleShot(0, [] { ::raise(SIGTERM); }); // runs in the event loop of what is open
        oeffnen(offen);
        for (const QString &was : danach)
            oeffnen(was);
        ablauf << QStringLiteral("Aufrufer fertig");
    });
    haupt.exec();
    QVERIFY(signale.angefordert());
    QStringList soll{(offen == QStringLiteral("Menü") ? QStringLiteral("Menü geschlossen") : QStringLiteral("Dialog abgebrochen"))};
    soll << erwartet << QStringLiteral("Aufrufer fertig") << QStringLiteral("beenden auf Ebene 1");
    if (!beimBeenden.isEmpty())
        soll << QStringLiteral("Dialog abgebrochen");
    QCOMPARE(ablauf, soll);
}

QTEST_MAIN(TstBeendigungssignale)
#include "tst_beendigungssignale.moc"
