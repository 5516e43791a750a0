#include "kleinerdatentraeger.h"
#include "sicheredatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Every failure while a file is written leaves the old file as it was, the message names
// the file and the reason, and no temporary file stays behind.
class TstSichereDatei : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schreibtUndErsetzt();
    void jederFehlschlagLaesstAlteDatei_data();
    void jederFehlschlagLaesstAlteDatei();
    void gruppeGanzOderGarNicht_data();
    void gruppeGanzOderGarNicht();
    void volleFestplatte_data();
    void volleFestplatte();
    void rechteBleiben();
    void verknuepfungWirdGefolgt_data();
    void verknuepfungWirdGefolgt();
    void verknuepfungImGemeinsamenOrdner_data();
    void verknuepfungImGemeinsamenOrdner();
    void ordnerverknuepfungImGemeinsamenOrdner_data();
    void ordnerverknuepfungImGemeinsamenOrdner();
    void ordnerAlsZielWirdAbgewiesen();
    void nurGewoehnlicheBeschreibbareDateien_data();
    void nurGewoehnlicheBeschreibbareDateien();
    void stueckweise();

private:
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    static QByteArray lesen(const QString &pfad);
    static void anlegen(const QString &pfad, const QByteArray &inhalt);
    // Names in the folder other than the expected ones (temporary files or backups left).
    static QStringList fremde(const QString &ordner, const QStringList &erwartet);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSichereDatei::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstSichereDatei::cleanup()
{
    SicheresSchreiben::fehlerErzwingen(0, 0);
}

QByteArray TstSichereDatei::lesen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return "<fehlt>";
    return f.readAll();
}

void TstSichereDatei::anlegen(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QStringList TstSichereDatei::fremde(const QString &ordner, const QStringList &erwartet)
{
    QStringList namen = QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : erwartet)
        namen.removeAll(n);
    return namen;
}

void TstSichereDatei::schreibtUndErsetzt()
{
    DateiSicherSchreiben(pfad("NEU.TXT"), "eins");
    QCOMPARE(lesen(pfad("NEU.TXT")), QByteArray("eins"));
    DateiSicherSchreiben(pfad("NEU.TXT"), "zwei, länger");
    QCOMPARE(lesen(pfad("NEU.TXT")), QByteArray("zwei, länger"));
    DateiSicherSchreiben(pfad("NEU.TXT"), "");
    QCOMPARE(lesen(pfad("NEU.TXT")), QByteArray());
    QCOMPARE(fremde(m_dir->path(), {"NEU.TXT"}), QStringList());
}

void TstSichereDatei::jederFehlschlagLaesstAlteDatei_data()
{
    QTest::addColumn<int>("fehlernummer");
    QTest::addColumn<QString>("grund");
    QTest::addColumn<bool>("altVorhanden");
    QTest::newRow("voll") << ENOSPC << "Auf dem Datenträger ist kein Platz mehr." << true;
    QTest::newRow("voll, neue datei") << ENOSPC << "Auf dem Datenträger ist kein Platz mehr." << false;
    QTest::newRow("schreibgeschuetzt") << EROFS << "Der Datenträger ist schreibgeschützt." << true;
    QTest::newRow("keine rechte") << EACCES << "Zugriff verweigert." << true;
    QTest::newRow("ein-/ausgabe") << EIO << "Ein- oder Ausgabefehler auf dem Datenträger." << true;
}

// The forced failure walks through every step (create, each write, sync, close, rename)
// until the write goes through.
void TstSichereDatei::jederFehlschlagLaesstAlteDatei()
{
    QFETCH(int, fehlernummer);
    QFETCH(QString, grund);
    QFETCH(bool, altVorhanden);
    const QString ziel = pfad("ZIEL.DAT");
    const QByteArray alt = "der alte Inhalt";
    const QByteArray neu(3 * 1024 * 1024 + 17, 'n'); // several write calls
    if (altVorhanden)
        anlegen(ziel, alt);

    int schritt = 1;
    for (;; ++schritt) {
        QVERIFY2(schritt < 50, "the write never went through");
        SicheresSchreiben::fehlerErzwingen(schritt, fehlernummer);
        try {
            DateiSicherSchreiben(ziel, neu);
        } catch (const SchreibFehler &f) {
            QVERIFY2(f.meldung().contains(QDir::toNativeSeparators(ziel)), qPrintable(f.meldung()));
            QVERIFY2(f.meldung().contains(grund), qPrintable(f.meldung()));
            QCOMPARE(lesen(ziel), altVorhanden ? alt : QByteArray("<fehlt>"));
            QCOMPARE(fremde(m_dir->path(), {"ZIEL.DAT"}), QStringList());
            continue;
        }
        break;
    }
    QVERIFY2(schritt >= 6, "fewer steps than create, writes, sync, close and rename");
    QCOMPARE(SicheresSchreiben::ausstehendeSchritte(), 1); // the failure would have been the next step
    SicheresSchreiben::fehlerErzwingen(0, 0);
    QCOMPARE(lesen(ziel), neu);
    QCOMPARE(fremde(m_dir->path(), {"ZIEL.DAT"}), QStringList());
}

void TstSichereDatei::gruppeGanzOderGarNicht_data()
{
    QTest::addColumn<QList<bool>>("vorhanden");
    QTest::newRow("alle vorhanden") << QList<bool>{true, true, true};
    QTest::newRow("keine vorhanden") << QList<bool>{false, false, false};
    QTest::newRow("nur die mittlere") << QList<bool>{false, true, false};
}

// After any failed step all three files are the old ones (or still missing).
void TstSichereDatei::gruppeGanzOderGarNicht()
{
    QFETCH(QList<bool>, vorhanden);
    const QStringList namen{"A.CFG", "B.ASC", "C.ASC"};
    QList<Schreibauftrag> auftraege;
    QStringList erwartet;
    for (int i = 0; i < namen.size(); ++i) {
        if (vorhanden.at(i)) {
            anlegen(pfad(namen.at(i)), "alt " + namen.at(i).toLatin1());
            erwartet << namen.at(i);
        }
        auftraege.append({pfad(namen.at(i)), "neu " + namen.at(i).toLatin1()});
    }

    int schritt = 1;
    for (;; ++schritt) {
        QVERIFY2(schritt < 50, "the write never went through");
        SicheresSchreiben::fehlerErzwingen(schritt, ENOSPC);
        try {
            DateienSicherSchreiben(auftraege);
        } catch (const SchreibFehler &f) {
            QVERIFY2(f.meldung().contains(QStringLiteral("kein Platz mehr")), qPrintable(f.meldung()));
            QVERIFY(namen.contains(QFileInfo(f.pfad()).fileName()));
            for (int i = 0; i < namen.size(); ++i)
                QCOMPARE(lesen(pfad(namen.at(i))), vorhanden.at(i) ? "alt " + namen.at(i).toLatin1() : QByteArray("<fehlt>"));
            QCOMPARE(fremde(m_dir->path(), erwartet), QStringList());
            continue;
        }
        break;
    }
    QVERIFY2(schritt >= 13, "the renames were not among the failed steps");
    for (const QString &name : namen)
        QCOMPARE(lesen(pfad(name)), "neu " + name.toLatin1());
    QCOMPARE(fremde(m_dir->path(), namen), QStringList());
}

void TstSichereDatei::volleFestplatte_data()
{
    QTest::addColumn<bool>("gruppe");
    QTest::newRow("eine datei") << false;
    QTest::newRow("drei dateien") << true;
}

// A real full disk: a small tmpfs that the new content does not fit on.
void TstSichereDatei::volleFestplatte()
{
    QFETCH(bool, gruppe);
    KleinerDatentraeger platte(256);
    if (!platte.bereit())
        QSKIP(qPrintable(QStringLiteral("no small file system for a full disk: %1").arg(platte.grund())));
    const QString ziel = platte.ordner() + "ZIEL.DAT";
    const QString klein = platte.ordner() + "KLEIN.DAT";
    anlegen(ziel, "alt");
    anlegen(klein, "klein alt");
    const QByteArray gross(1024 * 1024, 'g');
    try {
        if (gruppe)
            DateienSicherSchreiben({{klein, "klein neu"}, {ziel, gross}});
        else
            DateiSicherSchreiben(ziel, gross);
        QFAIL("a megabyte fitted on a 256 kB file system");
    } catch (const SchreibFehler &f) {
        QVERIFY2(f.meldung().contains(QDir::toNativeSeparators(ziel)), qPrintable(f.meldung()));
        QVERIFY2(f.meldung().contains(QStringLiteral("Auf dem Datenträger ist kein Platz mehr.")), qPrintable(f.meldung()));
    }
    QCOMPARE(lesen(ziel), QByteArray("alt"));
    QCOMPARE(lesen(klein), QByteArray("klein alt"));
    QCOMPARE(fremde(platte.ordner(), {"ZIEL.DAT", "KLEIN.DAT"}), QStringList());

    // What fits is written after all.
    DateiSicherSchreiben(ziel, QByteArray(64 * 1024, 'p'));
    QCOMPARE(lesen(ziel).size(), 64 * 1024);
}

void TstSichereDatei::rechteBleiben()
{
    const QString ziel = pfad("RECHTE.TXT");
    anlegen(ziel, "alt");
    QVERIFY(::chmod(QFile::encodeName(ziel).constData(), 0640) == 0);
    DateiSicherSchreiben(ziel, "neu");
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(ziel).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    // A new file gets the rights of any new file (the umask decides).
    const mode_t maske = ::umask(022);
    DateiSicherSchreiben(pfad("NEU.TXT"), "neu");
    ::umask(maske);
    QVERIFY(::stat(QFile::encodeName(pfad("NEU.TXT")).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

void TstSichereDatei::verknuepfungWirdGefolgt_data()
{
    QTest::addColumn<QStringList>("verknuepfungen"); // "name>target", made in this order; "@" stands for the folder
    QTest::addColumn<QString>("ziel");               // the file that gets the content; empty: refused, nothing changes
    QTest::addColumn<bool>("gruppe");                // written as one of several files
    QTest::newRow("eine") << QStringList{"LINK.INI>@/ECHT.INI"} << "ECHT.INI" << false;
    QTest::newRow("kette aus zwei") << QStringList{"l1>l2", "l2>echt.txt"} << "echt.txt" << false;
    QTest::newRow("kette aus zwei, gruppe") << QStringList{"l1>l2", "l2>echt.txt"} << "echt.txt" << true;
    QTest::newRow("kette absolut und relativ") << QStringList{"l1>@/l2", "l2>echt.txt"} << "echt.txt" << false;
    // Each relative target counts from the folder of its own link, not from the one before.
    QTest::newRow("kette über ordner") << QStringList{"a/l1>../b/l2", "b/l2>../c/echt.txt"} << "c/echt.txt" << false;
    QTest::newRow("kette ins leere") << QStringList{"l1>l2", "l2>neu.txt"} << "neu.txt" << false;
    QTest::newRow("kette ins leere, gruppe") << QStringList{"l1>l2", "l2>neu.txt"} << "neu.txt" << true;
    QTest::newRow("schleife") << QStringList{"l1>l2", "l2>l1"} << QString() << false;
    QTest::newRow("schleife, gruppe") << QStringList{"l1>l2", "l2>l3", "l3>l2"} << QString() << true;
    QTest::newRow("auf sich selbst") << QStringList{"l1>l1"} << QString() << false;
}

// A link, or a chain of links, is followed to the file it finally names; that file gets the
// content and every link stays as it was. A chain that never ends is refused.
void TstSichereDatei::verknuepfungWirdGefolgt()
{
    QFETCH(QStringList, verknuepfungen);
    QFETCH(QString, ziel);
    QFETCH(bool, gruppe);
    const QDir ordner(m_dir->path());
    QVERIFY(ordner.mkpath("a") && ordner.mkpath("b") && ordner.mkpath("c"));
    const QStringList erwartet = {"ECHT.INI", "echt.txt", "c/echt.txt"};
    for (const QString &echt : erwartet)
        anlegen(pfad(echt), "alt");
    QMap<QString, QString> links;
    for (const QString &v : verknuepfungen) {
        const QString name = v.section(u'>', 0, 0);
        const QString nach = v.section(u'>', 1).replace(u'@', m_dir->path());
        QVERIFY(::symlink(QFile::encodeName(nach).constData(), QFile::encodeName(pfad(name)).constData()) == 0);
        links.insert(name, nach);
    }
    const QString erste = pfad(verknuepfungen.first().section(u'>', 0, 0));
    const auto schreiben = [&] {
        if (gruppe)
            DateienSicherSchreiben({{pfad("ANDERE.TXT"), "andere"}, {erste, "neu"}});
        else
            DateiSicherSchreiben(erste, "neu");
    };

    if (ziel.isEmpty()) {
        try {
            schreiben();
            QFAIL("a loop of links was written through");
        } catch (const SchreibFehler &f) {
            QCOMPARE(f.meldung(), QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.\n"
                                                 "(Der Pfad enthält zu viele symbolische Verknüpfungen.)")
                                      .arg(erste));
        }
        QVERIFY(!QFileInfo::exists(pfad("ANDERE.TXT")));
    } else {
        schreiben();
        QCOMPARE(lesen(pfad(ziel)), QByteArray("neu"));
    }
    for (const QString &echt : erwartet) {
        if (echt != ziel)
            QCOMPARE(lesen(pfad(echt)), QByteArray("alt"));
    }
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        QVERIFY2(QFileInfo(pfad(it.key())).isSymLink(), qPrintable(it.key()));
        char gelesen[4096];
        const ssize_t laenge = ::readlink(QFile::encodeName(pfad(it.key())).constData(), gelesen, sizeof gelesen);
        QCOMPARE(QFile::decodeName(QByteArray(gelesen, int(std::max<ssize_t>(laenge, 0)))), it.value());
    }
    for (const QString &sub : {QString(), QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}) {
        QStringList da = erwartet + links.keys() + QStringList{"ANDERE.TXT", ziel};
        for (QString &n : da)
            n = n.mid(n.lastIndexOf(u'/') + 1);
        QCOMPARE(fremde(m_dir->path() + sub, da), QStringList());
    }
}

namespace {

// Who owns a link or a folder in the table below.
enum class Besitzer { Ich, Fremder };

// A user the test is not (the usual "nobody", or its neighbour when the test runs as nobody).
const uid_t fremdeUid = ::geteuid() == 65534 ? 65533 : 65534;

// Gives the file (a link itself, not what it names) to the user; false where only root may.
bool uebergeben(const QString &pfad, Besitzer besitzer)
{
    if (besitzer == Besitzer::Ich)
        return true;
    return ::lchown(QFile::encodeName(pfad).constData(), fremdeUid, gid_t(-1)) == 0;
}

// The refusal of a file whose path leads through another user's link in a shared folder.
QString fremdeVerknuepfungGemeldet(const QString &datei, const QString &verknuepfung)
{
    return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.\n"
                          "(Die symbolische Verknüpfung „%2“ gehört einem anderen Benutzer und liegt in einem "
                          "Ordner, den alle Benutzer gemeinsam beschreiben dürfen. Ihr wird nicht gefolgt, denn sie "
                          "könnte das Schreiben auf eine fremde Datei umlenken.)")
        .arg(datei, verknuepfung);
}

} // namespace

void TstSichereDatei::verknuepfungImGemeinsamenOrdner_data()
{
    QTest::addColumn<int>("ordnerModus");
    QTest::addColumn<Besitzer>("ordnerBesitzer");
    // The owners of a chain of links in the folder: the first is the one written to, the
    // last names the target outside the folder.
    QTest::addColumn<QList<Besitzer>>("verknuepfungen");
    QTest::addColumn<bool>("gefolgt");
    using B = Besitzer;
    QTest::newRow("fremde im gemeinsamen ordner") << 01777 << B::Ich << QList<B>{B::Fremder} << false;
    QTest::newRow("eigene im gemeinsamen ordner") << 01777 << B::Ich << QList<B>{B::Ich} << true;
    QTest::newRow("eigene im gemeinsamen ordner eines anderen") << 01777 << B::Fremder << QList<B>{B::Ich} << true;
    QTest::newRow("des ordnerbesitzers im gemeinsamen ordner") << 01777 << B::Fremder << QList<B>{B::Fremder} << true;
    QTest::newRow("fremde im ordner ohne sticky-bit") << 0777 << B::Ich << QList<B>{B::Fremder} << true;
    QTest::newRow("fremde im sticky-ordner nur für den besitzer") << 01755 << B::Ich << QList<B>{B::Fremder} << true;
    // Every step of a chain counts, not only the first.
    QTest::newRow("eigene, dann fremde") << 01777 << B::Ich << QList<B>{B::Ich, B::Fremder} << false;
    QTest::newRow("fremde, dann eigene") << 01777 << B::Ich << QList<B>{B::Fremder, B::Ich} << false;
}

// A link in a folder all users may write to (sticky, as /tmp) is followed only where the
// kernel would follow it: when it belongs to this user or to the folder's owner.
void TstSichereDatei::verknuepfungImGemeinsamenOrdner()
{
    QFETCH(int, ordnerModus);
    QFETCH(Besitzer, ordnerBesitzer);
    QFETCH(QList<Besitzer>, verknuepfungen);
    QFETCH(bool, gefolgt);

    const QString ziel = pfad("FREMD.DAT");
    anlegen(ziel, "nicht deins");
    const QString ordner = pfad("gemeinsam");
    QVERIFY(QDir(m_dir->path()).mkdir("gemeinsam"));
    QVERIFY(::chmod(QFile::encodeName(ordner).constData(), mode_t(ordnerModus)) == 0);
    QStringList links;
    for (int i = 0; i < verknuepfungen.size(); ++i)
        links << ordner + QStringLiteral("/LINK%1.ASC").arg(i);
    for (int i = 0; i < links.size(); ++i) {
        const QString nach = i + 1 < links.size() ? links.at(i + 1) : QStringLiteral("../FREMD.DAT");
        QVERIFY(::symlink(QFile::encodeName(nach).constData(), QFile::encodeName(links.at(i)).constData()) == 0);
        if (!uebergeben(links.at(i), verknuepfungen.at(i)))
            QSKIP("only root can give a link to another user");
    }
    if (!uebergeben(ordner, ordnerBesitzer))
        QSKIP("only root can give a folder to another user");

    if (gefolgt) {
        try {
            DateiSicherSchreiben(links.first(), "neu");
        } catch (const SchreibFehler &f) {
            QFAIL(qPrintable(f.meldung()));
        }
        QCOMPARE(lesen(ziel), QByteArray("neu"));
    } else {
        QString fremdeVerknuepfung;
        for (int i = 0; i < links.size() && fremdeVerknuepfung.isEmpty(); ++i)
            if (verknuepfungen.at(i) == Besitzer::Fremder)
                fremdeVerknuepfung = links.at(i);
        try {
            DateiSicherSchreiben(links.first(), "neu");
            QFAIL("another user's link was followed");
        } catch (const SchreibFehler &f) {
            QCOMPARE(f.meldung(), fremdeVerknuepfungGemeldet(links.first(), fremdeVerknuepfung));
        }
        QCOMPARE(lesen(ziel), QByteArray("nicht deins"));
    }
    for (const QString &link : std::as_const(links))
        QVERIFY2(QFileInfo(link).isSymLink(), qPrintable(link));
    QCOMPARE(fremde(m_dir->path(), {"FREMD.DAT"}), QStringList());
    QStringList namen;
    for (const QString &link : std::as_const(links))
        namen << QFileInfo(link).fileName();
    QCOMPARE(fremde(ordner, namen), QStringList());
}

void TstSichereDatei::ordnerverknuepfungImGemeinsamenOrdner_data()
{
    QTest::addColumn<int>("ordnerModus");
    QTest::addColumn<Besitzer>("ordnerBesitzer");
    QTest::addColumn<Besitzer>("verknuepfung"); // who owns gemeinsam/ausgabe -> ../eigen
    QTest::addColumn<QString>("geschrieben");   // the path written, in the test's folder
    QTest::addColumn<bool>("gruppe");
    QTest::addColumn<bool>("gefolgt");
    using B = Besitzer;
    const QString durchAusgabe = "gemeinsam/ausgabe/ZIEL.ASC";
    QTest::newRow("fremde") << 01777 << B::Ich << B::Fremder << durchAusgabe << false << false;
    QTest::newRow("fremde, gruppe") << 01777 << B::Ich << B::Fremder << durchAusgabe << true << false;
    QTest::newRow("fremde, über eine eigene ordnerverknüpfung") << 01777 << B::Ich << B::Fremder << "weg/ZIEL.ASC" << false << false;
    QTest::newRow("fremde, im ziel einer eigenen dateiverknüpfung") << 01777 << B::Ich << B::Fremder << "LINK.ASC" << false << false;
    QTest::newRow("fremde, mitten im pfad") << 01777 << B::Ich << B::Fremder << "gemeinsam/ausgabe/unter/../ZIEL.ASC" << false << false;
    QTest::newRow("eigene") << 01777 << B::Ich << B::Ich << durchAusgabe << false << true;
    QTest::newRow("eigene, über eine eigene ordnerverknüpfung") << 01777 << B::Ich << B::Ich << "weg/ZIEL.ASC" << true << true;
    QTest::newRow("des ordnerbesitzers") << 01777 << B::Fremder << B::Fremder << durchAusgabe << false << true;
    QTest::newRow("fremde im ordner ohne sticky-bit") << 0777 << B::Ich << B::Fremder << durchAusgabe << false << true;
}

// A link to a folder is followed only where the kernel would follow it, wherever it stands
// in the path and however it is reached: another user's link in a shared folder that leads
// into the officer's own folder is refused, nothing is written, and the message names it.
void TstSichereDatei::ordnerverknuepfungImGemeinsamenOrdner()
{
    QFETCH(int, ordnerModus);
    QFETCH(Besitzer, ordnerBesitzer);
    QFETCH(Besitzer, verknuepfung);
    QFETCH(QString, geschrieben);
    QFETCH(bool, gruppe);
    QFETCH(bool, gefolgt);

    const QDir wurzel(m_dir->path());
    QVERIFY(wurzel.mkpath("eigen/unter") && wurzel.mkdir("gemeinsam"));
    anlegen(pfad("eigen/ZIEL.ASC"), "alt");
    anlegen(pfad("A.CFG"), "alt");
    const QString ausgabe = pfad("gemeinsam/ausgabe");
    QVERIFY(::chmod(QFile::encodeName(pfad("gemeinsam")).constData(), mode_t(ordnerModus)) == 0);
    QVERIFY(::symlink("../eigen", QFile::encodeName(ausgabe).constData()) == 0);
    // Links of the officer's own, outside the shared folder, that lead through it.
    QVERIFY(::symlink("gemeinsam/ausgabe", QFile::encodeName(pfad("weg")).constData()) == 0);
    QVERIFY(::symlink(QFile::encodeName(pfad("gemeinsam/ausgabe/ZIEL.ASC")).constData(),
                      QFile::encodeName(pfad("LINK.ASC")).constData()) == 0);
    if (!uebergeben(ausgabe, verknuepfung) || !uebergeben(pfad("gemeinsam"), ordnerBesitzer))
        QSKIP("only root can give a link or a folder to another user");

    const QString ziel = pfad(geschrieben);
    const auto schreiben = [&] {
        if (gruppe)
            DateienSicherSchreiben({{pfad("A.CFG"), "neu"}, {ziel, "neu"}});
        else
            DateiSicherSchreiben(ziel, "neu");
    };
    if (gefolgt) {
        try {
            schreiben();
        } catch (const SchreibFehler &f) {
            QFAIL(qPrintable(f.meldung()));
        }
        QCOMPARE(lesen(pfad("eigen/ZIEL.ASC")), QByteArray("neu"));
    } else {
        try {
            schreiben();
            QFAIL("another user's folder link was followed");
        } catch (const SchreibFehler &f) {
            QCOMPARE(f.meldung(), fremdeVerknuepfungGemeldet(ziel, ausgabe));
        }
        QCOMPARE(lesen(pfad("eigen/ZIEL.ASC")), QByteArray("alt"));
        QCOMPARE(lesen(pfad("A.CFG")), QByteArray("alt"));
    }
    QVERIFY(QFileInfo(ausgabe).isSymLink());
    QCOMPARE(fremde(pfad("eigen"), {"ZIEL.ASC"}), QStringList());
    QCOMPARE(fremde(m_dir->path(), {"A.CFG", "LINK.ASC"}), QStringList());
}

void TstSichereDatei::ordnerAlsZielWirdAbgewiesen()
{
    QVERIFY(QDir(m_dir->path()).mkdir("ORDNER.ASC"));
    anlegen(pfad("A.CFG"), "alt");
    try {
        DateienSicherSchreiben({{pfad("A.CFG"), "neu"}, {pfad("ORDNER.ASC"), "neu"}});
        QFAIL("a folder was replaced");
    } catch (const SchreibFehler &f) {
        QVERIFY2(f.meldung().contains(QStringLiteral("ORDNER.ASC")), qPrintable(f.meldung()));
    }
    QCOMPARE(lesen(pfad("A.CFG")), QByteArray("alt"));
    QVERIFY(QFileInfo(pfad("ORDNER.ASC")).isDir());
}

void TstSichereDatei::nurGewoehnlicheBeschreibbareDateien_data()
{
    QTest::addColumn<QString>("art");     // what stands under the name written to
    QTest::addColumn<bool>("gruppe");     // written as the second of two files
    QTest::addColumn<QString>("grund");   // "@" stands for the folder
    QTest::newRow("schreibgeschützt") << "0444" << false << "Die Datei ist schreibgeschützt.";
    QTest::newRow("schreibgeschützt, gruppe") << "0444" << true << "Die Datei ist schreibgeschützt.";
    QTest::newRow("nur für den besitzer lesbar") << "0400" << false << "Die Datei ist schreibgeschützt.";
    QTest::newRow("verknüpfung auf schreibgeschützte")
        << "link 0444" << false << "Die Verknüpfung führt zu „@/ECHT.ASC“, und diese Datei ist schreibgeschützt.";
    QTest::newRow("fifo") << "fifo" << false << "Unter diesem Namen steht eine Pipe (FIFO), keine gewöhnliche Datei.";
    QTest::newRow("fifo, gruppe") << "fifo" << true << "Unter diesem Namen steht eine Pipe (FIFO), keine gewöhnliche Datei.";
    QTest::newRow("verknüpfung auf fifo")
        << "link fifo" << false << "Die Verknüpfung führt zu „@/ECHT.ASC“: dort steht eine Pipe (FIFO), keine gewöhnliche Datei.";
    QTest::newRow("gerät") << "geraet" << false << "Unter diesem Namen steht ein Gerät, keine gewöhnliche Datei.";
    QTest::newRow("verknüpfung auf gerät")
        << "link geraet" << false << "Die Verknüpfung führt zu „@/ECHT.ASC“: dort steht ein Gerät, keine gewöhnliche Datei.";
    QTest::newRow("verknüpfung auf ordner") << "link ordner" << false << "Die Verknüpfung führt zu „@/ECHT.ASC“, einem Ordner.";
}

// A read-only file, a device, a pipe, or a link to one of them, is left as it is, also for
// root; in a group no file is replaced. The reason says what stands there.
void TstSichereDatei::nurGewoehnlicheBeschreibbareDateien()
{
    QFETCH(QString, art);
    QFETCH(bool, gruppe);
    QFETCH(QString, grund);
    const QString ziel = pfad("ZIEL.ASC");
    const QString echt = pfad("ECHT.ASC");
    const QByteArray e = QFile::encodeName(echt);
    if (art.endsWith("0444") || art.endsWith("0400")) {
        anlegen(echt, "alt");
        QVERIFY(::chmod(e.constData(), art.endsWith("0444") ? 0444 : 0400) == 0);
    } else if (art.endsWith("fifo")) {
        QVERIFY(::mkfifo(e.constData(), 0644) == 0);
    } else if (art.endsWith("ordner")) {
        QVERIFY(QDir(m_dir->path()).mkdir("ECHT.ASC"));
    } else if (art.endsWith("geraet")) {
        // A device of the test's own, never one of the machine's: the null device's numbers.
        if (::mknod(e.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("no device can be made here (only root may): %1").arg(qt_error_string(errno))));
    }
    if (art.startsWith("link "))
        QVERIFY(::symlink(e.constData(), QFile::encodeName(ziel).constData()) == 0);
    else
        QVERIFY(::rename(e.constData(), QFile::encodeName(ziel).constData()) == 0);
    anlegen(pfad("A.CFG"), "alt");

    try {
        if (gruppe)
            DateienSicherSchreiben({{pfad("A.CFG"), "neu"}, {ziel, "neu"}});
        else
            DateiSicherSchreiben(ziel, "neu");
        QFAIL("written");
    } catch (const SchreibFehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.\n(%2)")
                                  .arg(ziel, QString(grund).replace(u'@', m_dir->path())));
    }
    QCOMPARE(lesen(pfad("A.CFG")), QByteArray("alt"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(ziel).constData(), &st) == 0);
    if (S_ISREG(st.st_mode)) {
        QCOMPARE(lesen(ziel), QByteArray("alt"));
        QCOMPARE(st.st_mode & 0777, mode_t(art.endsWith("0444") ? 0444 : 0400));
    }
    QCOMPARE(fremde(m_dir->path(), {"A.CFG", "ZIEL.ASC", "ECHT.ASC"}), QStringList());
}

void TstSichereDatei::stueckweise()
{
    const QString ziel = pfad("STUECKE.DAT");
    const QByteArray mitte(2 * 1024 * 1024, 'x');
    DateiSicherSchreiben(ziel, [&mitte](const Stueckschreiber &schreiben) {
        schreiben("eins,");
        schreiben(mitte);
        schreiben(",drei");
    });
    QCOMPARE(lesen(ziel), "eins," + mitte + ",drei");

    // The producer fails after a piece: the file stays as it was, the exception goes on.
    anlegen(ziel, "alt");
    QVERIFY_THROWS_EXCEPTION(Fehler, DateiSicherSchreiben(ziel, [](const Stueckschreiber &schreiben) {
                                 schreiben("halb");
                                 throw Fehler(QStringLiteral("abgebrochen"));
                             }));
    QCOMPARE(lesen(ziel), QByteArray("alt"));
    QCOMPARE(fremde(m_dir->path(), {"STUECKE.DAT"}), QStringList());

    // The disk is full at the second piece (after creating and the first write): the same.
    SicheresSchreiben::fehlerErzwingen(3, ENOSPC);
    QVERIFY_THROWS_EXCEPTION(SchreibFehler, DateiSicherSchreiben(ziel, [](const Stueckschreiber &schreiben) {
                                 schreiben("eins");
                                 schreiben("zwei");
                             }));
    QCOMPARE(lesen(ziel), QByteArray("alt"));
    QCOMPARE(fremde(m_dir->path(), {"STUECKE.DAT"}), QStringList());
}

QTEST_GUILESS_MAIN(TstSichereDatei)
#include "tst_sicheredatei.moc"
