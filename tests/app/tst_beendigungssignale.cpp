#include "inidatei.h"
#include "testumgebung.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>

// The system tells the program to end (a shutdown, a closed terminal): it ends through its
// normal end, its lock file removed and its settings written, so the next start, on this
// computer or another, finds the database free. The real program, started as a program.
class TstBeendigungssignale : public QObject
{
    Q_OBJECT

private slots:
    void normalesEnde_data();
    void normalesEnde();

private:
    // Whether the process has put a handler of its own on the signal.
    static bool faengtSignal(qint64 pid, int signal)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &zeile : status.readAll().split('\n')) {
            if (zeile.startsWith("SigCgt:")) {
                bool ok = false;
                const qulonglong maske = zeile.mid(7).trimmed().toULongLong(&ok, 16);
                return ok && (maske >> (signal - 1) & 1) != 0;
            }
        }
        return false;
    }
};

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
    const QString programm = umgebung.datei(QStringLiteral("skarbel"));
    QVERIFY(QFile::copy(QStringLiteral(SKARBEL_PROGRAMM), programm));
    const QString sperrdatei = umgebung.datenbankPfad() + QStringLiteral(".lock");
    if (!fremderSperrtext.isEmpty())
        umgebung.schreiben(QStringLiteral("DB/Skarbel.mdb.lock"), fremderSperrtext);
    const auto sperrtext = [&] {
        QFile f(sperrdatei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::ForwardedChannels);
    prozess.start(programm, {});
    QVERIFY(prozess.waitForStarted(30000));
    const qint64 pid = prozess.processId();
    QTRY_VERIFY_WITH_TIMEOUT(faengtSignal(pid, signal), 60000);
    if (fremderSperrtext.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(sperrtext().startsWith(QByteArray::number(pid) + '\n'), 60000);
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(prozess.waitForFinished(60000));
    QCOMPARE(prozess.exitStatus(), QProcess::NormalExit);
    if (!fremderSperrtext.isEmpty()) {
        QCOMPARE(prozess.exitCode(), 1);
        QCOMPARE(sperrtext(), fremderSperrtext); // the other computer's lock stays
        return;
    }
    QCOMPARE(prozess.exitCode(), 0);
    QVERIFY(!QFile::exists(sperrdatei));
    // The settings were written at the end: the window's size.
    IniDatei ini(umgebung.datei(QStringLiteral("SKARBEL.INI")));
    QVERIFY(!ini.lesen(QStringLiteral("Speziell"), QStringLiteral("Height"), QString()).isEmpty());
    QVERIFY(!ini.lesen(QStringLiteral("Speziell"), QStringLiteral("Width"), QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TstBeendigungssignale)
#include "tst_beendigungssignale.moc"
