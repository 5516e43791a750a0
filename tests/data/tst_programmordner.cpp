/*
 * Tests Programmordner::ermitteln, which returns the folder for the INI file and data, with a
 * trailing slash. It returns the program folder itself when that folder carries no install mark
 * and can be written. Otherwise it returns XDG_DATA_HOME/skarbel/ when that variable holds an
 * absolute path, else $HOME/.local/share/skarbel/, making the folder with mode 0700 and copying
 * the delivered database into it with mode 0600. Each case builds an Anlage in a temporary folder,
 * sets HOME and XDG_DATA_HOME through Umgebungsvariable and runs from an empty working folder. It
 * then compares abbild snapshots taken before and after, to show that nothing outside the chosen
 * folder was written. A failure must arrive as one Fehler whose message names the folder and the
 * reason.
 */
#include "fehler.h"
#include "programmordner.h"
#include "umgebungsvariable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Where the program keeps its INI file and data: beside itself when it runs from its build,
// in the user's data folder when it is installed, whoever runs it.
class TstProgrammordner : public QObject
{
    Q_OBJECT

private slots:
    void ordnerNachArt_data();
    void ordnerNachArt();
    void vorhandeneOrdnerBleibenWieSieSind();
    void ohneHeimordner_data();
    void ohneHeimordner();
};

namespace {

const QByteArray geliefert("gelieferte leere Datenbank");

// Uses lstat, so a symbolic link reports its own mode and not its target's. Returns the permission
// bits including setuid, setgid and sticky, or -1 when the path cannot be examined; a file made
// with 0644 gives 420, which abbild prints in base 8 as "644".
int modus(const QString &pfad)
{
    struct stat st;
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Every entry below the folder with its mode and content, to see that nothing changed.
QStringList abbild(const QString &ordner)
{
    QStringList eintraege;
    // Hidden and System take in dot files, symbolic links and special files too, so a stray entry
    // of any kind shows up in the snapshot.
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        // Each entry is the path relative to the folder followed by the octal mode; only readable
        // regular files also get the SHA-256 of their content, so a changed folder mode or file
        // content both alter the entry.
        QString eintrag = pfad.mid(ordner.size()) + u' ' + QString::number(modus(pfad), 8);
        QFile f(pfad);
        if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly))
            eintrag += u' ' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        eintraege << eintrag;
    }
    // Sorting makes two snapshots comparable whatever order the iterator visits entries in.
    eintraege.sort();
    return eintraege;
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    // A missing or unreadable file yields an empty array, which never equals geliefert, so a copy
    // that was not made fails the comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    // Creates the missing parent folders first, which Anlage relies on for programm/DB.
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

// A program folder with its delivered database (mode 0644, as the package has it), marked as
// installed or not, and an empty home folder beside it.
struct Anlage
{
    QTemporaryDir tmp;
    // Members initialise in declaration order, so tmp must stay first: programm and home are built
    // from its path.
    QString programm = tmp.path() + QStringLiteral("/programm");
    QString home = tmp.path() + QStringLiteral("/home");

    explicit Anlage(bool installiert)
    {
        schreiben(programm + QStringLiteral("/DB/Skarbel.mdb"), geliefert);
        ::chmod(QFile::encodeName(programm + QStringLiteral("/DB/Skarbel.mdb")).constData(), 0644);
        if (installiert)
            schreiben(programm + u'/' + QLatin1String(Programmordner::KennungInstalliert), "kadrelon\n");
        QDir().mkpath(home);
    }
    // Runs before tmp is destroyed and gives the owner write access to the program folder again,
    // which a test may have made read-only, so the temporary tree can be removed.
    ~Anlage() { QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
};

} // namespace

void TstProgrammordner::ordnerNachArt_data()
{
    QTest::addColumn<bool>("installiert");
    QTest::addColumn<bool>("beschreibbar");
    QTest::addColumn<QByteArray>("xdg");   // "abs" for a folder of the test, else taken as it stands
    QTest::addColumn<bool>("mitHome");
    QTest::addColumn<QString>("erwartet"); // below the test's folder
    QTest::newRow("aus dem Build") << false << true << QByteArray() << true << "programm/";
    // root may write the installed program folder: the mark decides, not the right to write.
    QTest::newRow("installiert, beschreibbar") << true << true << QByteArray() << true << "home/.local/share/skarbel/";
    QTest::newRow("installiert") << true << false << QByteArray() << true << "home/.local/share/skarbel/";
    QTest::newRow("nicht beschreibbar ohne Kennung") << false << false << QByteArray() << true
                                                     << "home/.local/share/skarbel/";
    QTest::newRow("XDG_DATA_HOME absolut") << true << true << QByteArray("abs") << true << "xdg/skarbel/";
    // With an absolute XDG_DATA_HOME the data folder is found without HOME.
    QTest::newRow("XDG_DATA_HOME absolut, ohne HOME") << true << true << QByteArray("abs") << false << "xdg/skarbel/";
    // A relative XDG_DATA_HOME is passed over in favour of HOME; the empty working folder checked
    // below shows it was not used relative to the current folder either.
    QTest::newRow("XDG_DATA_HOME relativ") << true << true << QByteArray("relativ/daten") << true
                                           << "home/.local/share/skarbel/";
    // An empty XDG_DATA_HOME is treated the same as a relative one.
    QTest::newRow("XDG_DATA_HOME leer") << true << true << QByteArray("") << true << "home/.local/share/skarbel/";
}

void TstProgrammordner::ordnerNachArt()
{
    QFETCH(bool, installiert);
    QFETCH(bool, beschreibbar);
    QFETCH(QByteArray, xdg);
    QFETCH(bool, mitHome);
    QFETCH(QString, erwartet);
    // For root a read-only program folder is still writable, so this row would yield programm/
    // instead of the home folder.
    if (!beschreibbar && !installiert && ::geteuid() == 0)
        QSKIP("root may write every folder; this needs an ordinary user");
    Anlage a(installiert);
    const QString arbeit = a.tmp.path() + QStringLiteral("/arbeit");
    QDir().mkpath(arbeit);
    const QString vorher = QDir::currentPath();
    // The empty working folder catches any relative path the code might create: such entries would
    // fail the check that arbeit stays empty.
    QVERIFY(QDir::setCurrent(arbeit));
    Umgebungsvariable home("HOME", mitHome ? QFile::encodeName(a.home) : QByteArray());
    Umgebungsvariable xdgDataHome("XDG_DATA_HOME", xdg == "abs" ? QFile::encodeName(a.tmp.path() + QStringLiteral("/xdg")) : xdg);
    if (!beschreibbar)
        QVERIFY(QFile::setPermissions(a.programm, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList programmVorher = abbild(a.programm);

    QString ordner;
    // The working folder is restored before QFAIL, because QFAIL returns at once and would leave
    // the process inside a temporary folder that is about to be removed.
    try {
        ordner = Programmordner::ermitteln(a.programm);
    } catch (const Fehler &f) {
        QDir::setCurrent(vorher);
        QFAIL(qPrintable(f.meldung()));
    }
    QDir::setCurrent(vorher);

    QCOMPARE(ordner, a.tmp.path() + u'/' + erwartet);
    // The program folder is never written, not even in the build case where it is the result.
    QCOMPARE(abbild(a.programm), programmVorher);
    QCOMPARE(abbild(arbeit), QStringList());
    if (erwartet == QStringLiteral("programm/")) {
        QCOMPARE(abbild(a.home), QStringList());
        return;
    }
    // The data folder is the user's alone, and so is the copy of the database.
    QCOMPARE(modus(ordner), 0700);
    QCOMPARE(lesen(ordner + QStringLiteral("DB/Skarbel.mdb")), geliefert);
    QCOMPARE(modus(ordner + QStringLiteral("DB/Skarbel.mdb")), 0600);
    // When XDG_DATA_HOME decides, nothing is made below HOME.
    if (erwartet.startsWith(QStringLiteral("xdg/")))
        QCOMPARE(abbild(a.home), QStringList());
}

// Folders that exist keep their modes; the database copied once is never copied again.
void TstProgrammordner::vorhandeneOrdnerBleibenWieSieSind()
{
    Anlage a(true);
    Umgebungsvariable home("HOME", QFile::encodeName(a.home));
    Umgebungsvariable xdg("XDG_DATA_HOME", QByteArray());
    QVERIFY(QDir().mkdir(a.home + QStringLiteral("/.local")));
    // An existing .local with an unusual mode shows whether ermitteln changes existing folders;
    // share, made new, must get 0700.
    QVERIFY(::chmod(QFile::encodeName(a.home + QStringLiteral("/.local")).constData(), 0751) == 0);
    const QString ordner = Programmordner::ermitteln(a.programm);
    QCOMPARE(ordner, a.home + QStringLiteral("/.local/share/skarbel/"));
    QCOMPARE(modus(a.home + QStringLiteral("/.local")), 0751);
    QCOMPARE(modus(a.home + QStringLiteral("/.local/share")), 0700);
    QCOMPARE(modus(ordner), 0700);

    const QString db = ordner + QStringLiteral("DB/Skarbel.mdb");
    // The database, its mode and the folder's mode are all changed before the second call, so a
    // second copy or a chmod would show in one of the three comparisons.
    schreiben(db, "die Daten des Sportleiters");
    QVERIFY(::chmod(QFile::encodeName(db).constData(), 0640) == 0);
    QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 0750) == 0);
    QCOMPARE(Programmordner::ermitteln(a.programm), ordner);
    QCOMPARE(lesen(db), QByteArray("die Daten des Sportleiters"));
    QCOMPARE(modus(db), 0640);
    QCOMPARE(modus(ordner), 0750);
}

// Without a home folder to make its data folder in, an installed program gets one message
// that names the folder and why; nothing is made anywhere.
void TstProgrammordner::ohneHeimordner_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("ordner"); // {tmp} stands for the test's folder
    QTest::addColumn<QString>("grund");
    QTest::newRow("HOME fehlt") << "ohne" << QByteArray() << "$HOME/.local/share/skarbel"
                                << "Die Umgebungsvariable HOME ist nicht gesetzt.";
    QTest::newRow("HOME leer") << "leer" << QByteArray() << "$HOME/.local/share/skarbel"
                               << "Die Umgebungsvariable HOME ist nicht gesetzt.";
    QTest::newRow("HOME fehlt, XDG_DATA_HOME relativ") << "ohne" << QByteArray("daten") << "$HOME/.local/share/skarbel"
                                                       << "Die Umgebungsvariable HOME ist nicht gesetzt.";
    QTest::newRow("HOME relativ") << "relativ" << QByteArray() << "$HOME/.local/share/skarbel"
                                  << "Die Umgebungsvariable HOME („home“) nennt keinen absoluten Pfad.";
    QTest::newRow("HOME nicht vorhanden") << "fehlt" << QByteArray() << "{tmp}/home/.local/share/skarbel"
                                          << "Die Datei oder der Ordner existiert nicht.";
    QTest::newRow("HOME eine Datei") << "datei" << QByteArray() << "{tmp}/home/.local/share/skarbel"
                                     << "Ein Teil des Pfades ist kein Ordner.";
    QTest::newRow("HOME schreibgeschützt") << "schreibgeschuetzt" << QByteArray() << "{tmp}/home/.local/share/skarbel"
                                           << "Zugriff verweigert.";
    QTest::newRow("XDG_DATA_HOME eine Datei") << "xdg-datei" << QByteArray() << "{tmp}/xdg/skarbel"
                                              << "Ein Teil des Pfades ist kein Ordner.";
}

void TstProgrammordner::ohneHeimordner()
{
    QFETCH(QString, art);
    QFETCH(QByteArray, xdg);
    QFETCH(QString, ordner);
    QFETCH(QString, grund);
    if (art == QStringLiteral("schreibgeschuetzt") && ::geteuid() == 0)
        QSKIP("root may write every folder; this needs an ordinary user");
    Anlage a(true);
    // Removing the home folder lets the "fehlt" row point HOME at a path that does not exist.
    QDir(a.home).removeRecursively();
    // The "ohne" rows keep this initial value, which the expected message treats as HOME not being
    // set.
    Umgebungsvariable home("HOME", QByteArray());
    Umgebungsvariable xdgDataHome("XDG_DATA_HOME", xdg);
    const QString arbeit = a.tmp.path() + QStringLiteral("/arbeit");
    QDir().mkpath(arbeit);
    if (art == QStringLiteral("leer")) {
        home.setzen("");
    } else if (art == QStringLiteral("relativ")) {
        home.setzen("home");
    } else if (art == QStringLiteral("fehlt")) {
        home.setzen(QFile::encodeName(a.home));
    } else if (art == QStringLiteral("datei")) {
        schreiben(a.home, "keine Heimat");
        home.setzen(QFile::encodeName(a.home));
    } else if (art == QStringLiteral("schreibgeschuetzt")) {
        QDir().mkpath(a.home);
        QVERIFY(QFile::setPermissions(a.home, QFile::ReadOwner | QFile::ExeOwner));
        home.setzen(QFile::encodeName(a.home));
    } else if (art == QStringLiteral("xdg-datei")) {
        schreiben(a.tmp.path() + QStringLiteral("/xdg"), "keine Heimat");
        xdgDataHome.setzen(QFile::encodeName(a.tmp.path() + QStringLiteral("/xdg")));
    }
    // The snapshot covers the whole test folder after setup, so any folder or file ermitteln
    // leaves behind on failure makes the later comparison fail.
    const QStringList vorher = abbild(a.tmp.path());
    const QString arbeitVorher = QDir::currentPath();
    QVERIFY(QDir::setCurrent(arbeit));
    QString meldung;
    try {
        Programmordner::ermitteln(a.programm);
    } catch (const Fehler &f) {
        meldung = f.meldung();
    }
    QDir::setCurrent(arbeitVorher);
    const QStringList nachher = abbild(a.tmp.path());
    // Write access comes back only after the second snapshot, so both snapshots see the same
    // read-only mode, and the folder can then be removed.
    if (art == QStringLiteral("schreibgeschuetzt"))
        QFile::setPermissions(a.home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // "{tmp}" stands for the temporary path that is known only at run time; rows with "$HOME"
    // expect that text literally when HOME cannot be used.
    ordner.replace(QStringLiteral("{tmp}"), a.tmp.path());
    QCOMPARE(meldung, QStringLiteral("Das Programm kann seinen Datenordner „%1“ nicht anlegen: %2\n"
                                     "Das Programm wird beendet.")
                          .arg(ordner, grund));
    QCOMPARE(nachher, vorher);
}

QTEST_GUILESS_MAIN(TstProgrammordner)
#include "tst_programmordner.moc"
