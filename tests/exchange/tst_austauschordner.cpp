#include "austauschordner.h"
#include "austauschtexte.h"
#include "austauschumgebung.h"
#include "fehler.h"
#include "startdatenausgeben.h"
#include "startdateneinlesen.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Who owns a link, a folder or a file below.
enum class Besitzer { Ich, Fremder };

// A user the test is not (the usual "nobody", or its neighbour when the test runs as nobody).
const uid_t fremdeUid = ::geteuid() == 65534 ? 65533 : 65534;

// Gives the entry (a link itself, not what it names) to the user; false where only root may.
bool uebergeben(const QString &pfad, Besitzer besitzer)
{
    return besitzer == Besitzer::Ich || ::lchown(QFile::encodeName(pfad).constData(), fremdeUid, gid_t(-1)) == 0;
}

const QString nichtAusgegeben = QStringLiteral("\n\nEs wurden keine Startdaten ausgegeben; der Ausgabeordner ist unverändert.");

} // namespace

// The exchange folder in a folder all users share (sticky, as /tmp): another user's link
// there never turns the output onto the officer's own files, and another user's file under
// the archive's name is left as it is.
class TstAustauschordner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ordnerverknuepfung_data();
    void ordnerverknuepfung();
    void einlesenFolgtKeinerFremdenVerknuepfung();
    void fremdesAltesArchiv_data();
    void fremdesAltesArchiv();

private:
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    static void anlegen(Database &db);
    static void schreiben(const QString &pfad, const QByteArray &inhalt);
    // Every entry of the folder, hidden ones included, with its bytes ("<Ordner>" for a folder).
    static QMap<QString, QByteArray> ordnerInhalt(const QString &ordner);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AustauschUmgebung> m_u;
};

void TstAustauschordner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_u = std::make_unique<AustauschUmgebung>();
    anlegen(m_u->db);
}

void TstAustauschordner::cleanup()
{
    m_u.reset();
    m_dir.reset();
}

void TstAustauschordner::anlegen(Database &db)
{
    db.ausfuehren("INSERT INTO VEREIN VALUES ('123456', 'Schützenverein Tell', 'SVT', 'Tell Oberau')");
    db.ausfuehren("INSERT INTO TALBRIX VALUES (1, 'Kreismeisterschaft', 'Gewehr', 'J', 'N', '04')");
    db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name, Vorname, Jahrgang, Monat, Tag, Geschlecht, Behindert, Titel, "
                  "HlKlasse, GebName, OrgMitglNr, UZeichen) "
                  "VALUES ('00000815', 'Müller', 'Jürgen', '1975', '03', '14', 'M', 'N', '', '', '', '01234567', 0)");
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, Ergebnis, Abmeldung, Qual, WaffenGrp, "
                  "VereinNr, Behindert, OrgMitglNr) "
                  "VALUES (1, '00000815', '110', '10', 385.5, 'N', '', 'LG', '123456', 'N', '01234567')");
}

void TstAustauschordner::schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QMap<QString, QByteArray> TstAustauschordner::ordnerInhalt(const QString &ordner)
{
    QMap<QString, QByteArray> inhalt;
    for (const QFileInfo &info :
         QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(info.filePath());
        inhalt.insert(info.fileName(), info.isDir() ? QByteArray("<Ordner>")
                                                    : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>")));
    }
    return inhalt;
}

void TstAustauschordner::ordnerverknuepfung_data()
{
    QTest::addColumn<Besitzer>("ordnerBesitzer"); // of the shared folder
    QTest::addColumn<Besitzer>("verknuepfung");   // of its link "ausgabe" -> the officer's folder
    QTest::addColumn<QString>("ordner");          // the output folder chosen, in the test's folder
    QTest::addColumn<bool>("packen");
    QTest::addColumn<bool>("gefolgt");
    using B = Besitzer;
    QTest::newRow("fremde, lose") << B::Ich << B::Fremder << "gemeinsam/ausgabe" << false << false;
    QTest::newRow("fremde, gepackt") << B::Ich << B::Fremder << "gemeinsam/ausgabe/" << true << false;
    QTest::newRow("fremde, über eine eigene verknüpfung") << B::Ich << B::Fremder << "weg" << false << false;
    QTest::newRow("eigene, lose") << B::Ich << B::Ich << "gemeinsam/ausgabe" << false << true;
    QTest::newRow("eigene, gepackt") << B::Ich << B::Ich << "gemeinsam/ausgabe/" << true << true;
    QTest::newRow("eigene im fremden gemeinsamen ordner") << B::Fremder << B::Ich << "gemeinsam/ausgabe" << false << true;
    QTest::newRow("des ordnerbesitzers") << B::Fremder << B::Fremder << "weg" << false << true;
}

// "Startdaten ausgeben" into a folder reached through a link in a shared folder: another
// user's link is refused before anything is written or removed, and the message names it;
// the officer's own link (or the folder owner's) is followed as before.
void TstAustauschordner::ordnerverknuepfung()
{
    QFETCH(Besitzer, ordnerBesitzer);
    QFETCH(Besitzer, verknuepfung);
    QFETCH(QString, ordner);
    QFETCH(bool, packen);
    QFETCH(bool, gefolgt);

    // The officer's own folder, with the files of his last output.
    const QDir wurzel(m_dir->path());
    QVERIFY(wurzel.mkdir("eigen") && wurzel.mkdir("gemeinsam"));
    schreiben(pfad("eigen/123456.CFG"), "seine Konfiguration");
    schreiben(pfad("eigen/123456.zip"), "sein Archiv");
    const QString ausgabe = pfad("gemeinsam/ausgabe");
    QVERIFY(::chmod(QFile::encodeName(pfad("gemeinsam")).constData(), 01777) == 0);
    QVERIFY(::symlink(QFile::encodeName(pfad("eigen")).constData(), QFile::encodeName(ausgabe).constData()) == 0);
    QVERIFY(::symlink("gemeinsam/ausgabe", QFile::encodeName(pfad("weg")).constData()) == 0);
    if (!uebergeben(ausgabe, verknuepfung) || !uebergeben(pfad("gemeinsam"), ordnerBesitzer))
        QSKIP("only root can give a link or a folder to another user");
    const QMap<QString, QByteArray> vorher = ordnerInhalt(pfad("eigen"));

    AustauschKontext k = m_u->kontext();
    k.ordner = pfad(ordner);
    k.verein.VereinNr = "123456";
    k.verein.Sportjahr = "2027";
    if (!gefolgt) {
        try {
            StartdatenAusgeben(k).schreiben(packen);
            QFAIL("another user's folder link was followed");
        } catch (const Fehler &e) {
            QCOMPARE(e.meldung(), QStringLiteral("Der Ordner „%1“ wird nicht benutzt.\n"
                                                 "(Die symbolische Verknüpfung „%2“ gehört einem anderen Benutzer und "
                                                 "liegt in einem Ordner, den alle Benutzer gemeinsam beschreiben dürfen. "
                                                 "Ihr wird nicht gefolgt, denn sie könnte das Programm in einen fremden "
                                                 "Ordner umlenken.)")
                                          .arg(QDir::toNativeSeparators(Austauschordner::mitSchraegstrich(k.ordner)),
                                               ausgabe)
                                      + nichtAusgegeben);
        }
        QCOMPARE(ordnerInhalt(pfad("eigen")), vorher);
        QCOMPARE(QDir(pfad("gemeinsam")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"ausgabe"});
        QVERIFY(QFileInfo(ausgabe).isSymLink());
        return;
    }
    const Ausgabeergebnis e = StartdatenAusgeben(k).schreiben(packen);
    QCOMPARE(e.starts, 1);
    const QMap<QString, QByteArray> nachher = ordnerInhalt(pfad("eigen"));
    QStringList erwartet{"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"};
    if (packen)
        erwartet << "123456.ZIP"; // the new archive, in place of the old one of another case
    erwartet.sort();
    QCOMPARE(nachher.keys(), erwartet);
    QVERIFY(nachher.value("123456.CFG") != "seine Konfiguration");
    if (!packen)
        QCOMPARE(e.entfernteArchive, QStringList{"123456.zip"});
}

// Reading start data through another user's link stops at the listing, before any file of
// the folder is read, let alone removed.
void TstAustauschordner::einlesenFolgtKeinerFremdenVerknuepfung()
{
    QVERIFY(QDir(m_dir->path()).mkdir("gemeinsam"));
    QVERIFY(::chmod(QFile::encodeName(pfad("gemeinsam")).constData(), 01777) == 0);
    const QString ausgabe = pfad("gemeinsam/ausgabe");
    QVERIFY(::symlink(QFile::encodeName(m_u->ordner).constData(), QFile::encodeName(ausgabe).constData()) == 0);
    if (!uebergeben(ausgabe, Besitzer::Fremder))
        QSKIP("only root can give a link to another user");
    m_u->beispielKopieren("Startdaten");
    const QMap<QString, QByteArray> vorher = ordnerInhalt(m_u->ordner);
    QVERIFY(!vorher.isEmpty());

    AustauschKontext k = m_u->kontext();
    k.ordner = ausgabe;
    StartdatenEinlesen einlesen(k);
    try {
        einlesen.auflisten();
        QFAIL("another user's folder link was followed");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().startsWith(QStringLiteral("Der Ordner „%1/“ wird nicht benutzt.\n(Die symbolische "
                                                       "Verknüpfung „%1“ gehört einem anderen Benutzer")
                                            .arg(ausgabe)),
                 qPrintable(e.meldung()));
    }
    einlesen.eingeleseneDateienLoeschen();
    QCOMPARE(ordnerInhalt(m_u->ordner), vorher);
}

void TstAustauschordner::fremdesAltesArchiv_data()
{
    QTest::addColumn<Besitzer>("ordnerBesitzer"); // of the shared exchange folder
    QTest::addColumn<Besitzer>("dateiBesitzer");  // of the file under the archive's name
    QTest::addColumn<bool>("bleibt");
    using B = Besitzer;
    // Only the owner of the file, or of the folder, may remove it: so here.
    QTest::newRow("fremde datei im fremden ordner") << B::Fremder << B::Fremder << true;
    QTest::newRow("eigene datei im fremden ordner") << B::Fremder << B::Ich << false;
    QTest::newRow("fremde datei im eigenen ordner") << B::Ich << B::Fremder << false;
}

// Another user's file under the name of the club's archive, in a shared folder where only
// he may remove it, is left as it is (root does not remove it either), and the message says
// so; the loose files are written all the same. A leftover of the writer's under another
// user's name stays too.
void TstAustauschordner::fremdesAltesArchiv()
{
    QFETCH(Besitzer, ordnerBesitzer);
    QFETCH(Besitzer, dateiBesitzer);
    QFETCH(bool, bleibt);

    const QString ordner = pfad("austausch/");
    QVERIFY(QDir(m_dir->path()).mkdir("austausch"));
    QVERIFY(::chmod(QFile::encodeName(ordner).constData(), 01777) == 0);
    const QString archiv = ordner + "123456.ZIP";
    const QString rest = ordner + ".123456.CFG.1a.tmp";
    schreiben(archiv, "sein Archiv");
    schreiben(rest, "sein Rest");
    if (!uebergeben(archiv, dateiBesitzer) || !uebergeben(rest, dateiBesitzer) || !uebergeben(ordner, ordnerBesitzer))
        QSKIP("only root can give a file or a folder to another user");

    AustauschKontext k = m_u->kontext();
    k.ordner = ordner;
    k.verein.VereinNr = "123456";
    k.verein.Sportjahr = "2027";
    QStringList dateien{"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"};
    if (!bleibt) {
        const Ausgabeergebnis e = StartdatenAusgeben(k).schreiben(false);
        QCOMPARE(e.entfernteArchive, QStringList{"123456.ZIP"});
    } else {
        try {
            StartdatenAusgeben(k).schreiben(false);
            QFAIL("another user's file under the archive's name went unmentioned");
        } catch (const Fehler &e) {
            QCOMPARE(e.meldung(),
                     QStringLiteral("Die Dateien 123456.CFG, M27123456M.ASC und S27123456M.ASC wurden in den Ordner "
                                    "„%1“ geschrieben,\nim Ordner liegt aber noch ein älteres Archiv.\n\n"
                                    "Die Datei „123456.ZIP“ trägt den Namen des Archivs, gehört aber einem anderen "
                                    "Benutzer und wurde so gelassen, wie sie ist. Sie enthält nicht die neuen Daten: "
                                    "Bitte geben Sie sie nicht mit den Dateien weiter.")
                         .arg(QDir::toNativeSeparators(ordner)));
        }
        dateien << ".123456.CFG.1a.tmp" << "123456.ZIP";
    }
    dateien.sort();
    QCOMPARE(ordnerInhalt(ordner).keys(), dateien);
    if (bleibt) {
        QCOMPARE(ordnerInhalt(ordner).value("123456.ZIP"), QByteArray("sein Archiv"));
        QCOMPARE(ordnerInhalt(ordner).value(".123456.CFG.1a.tmp"), QByteArray("sein Rest"));
    }
}

QTEST_GUILESS_MAIN(TstAustauschordner)
#include "tst_austauschordner.moc"
