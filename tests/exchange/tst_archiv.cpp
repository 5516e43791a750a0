/*
 * Tests the archive layer. Archiv packs files into a ZIP, lists its entries and extracts one entry
 * under a requested name. Austauschordner::startdatenPacken gathers a folder's exchange files into
 * the club's archive, and ZipFehlerText turns libzip codes into German reasons. The tests build
 * their input with the static helpers (datei for plain files, archivBauen for archives with entry
 * names of any form) and read results back with lesen. Failures arrive as Fehler exceptions whose
 * meldung() is matched by fragment.
 */
#include "archiv.h"
#include "austauschordner.h"
#include "fehler.h"
#include "kleinerdatentraeger.h"
#include "sicheredatei.h"
#include "zipfehler.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <zip.h>

// Packing the exchange files into the club's archive and taking single files out of the
// organiser's archive, which comes from outside and must not decide where anything lands.
class TstArchiv : public QObject
{
    Q_OBJECT

private slots:
    void rundreise();
    void nameOhneGrossKlein();
    void eintragFehlt();
    void eintragMitPfad_data();
    void eintragMitPfad();
    void gewuenschterNameMitPfad();
    void zuGross();
    void keinArchiv();
    void deutscheGruende_data();
    void deutscheGruende();
    void startdatenPacken();
    void packenScheitert();
    void fehlschlagBehaeltAlteDateien_data();
    void fehlschlagBehaeltAlteDateien();
    void entpackenAufVolleFestplatte();

private:
    static void datei(const QString &pfad, const QByteArray &inhalt);
    static QByteArray lesen(const QString &pfad);
    // An archive with entries of any names, as a foreign tool could make it.
    static void archivBauen(const QString &pfad, const QList<QPair<QByteArray, QByteArray>> &eintraege);
};

// Writes inhalt to pfad, truncating an existing file. A failed open is recorded by QVERIFY, which
// returns from this helper only, so the calling test goes on and is reported failed.
void TstArchiv::datei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Returns the whole file, or an empty array if it cannot be opened, so a missing file compares
// equal to empty content.
QByteArray TstArchiv::lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TstArchiv::archivBauen(const QString &pfad, const QList<QPair<QByteArray, QByteArray>> &eintraege)
{
    int fehler = 0;
    zip_t *za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    QVERIFY(za);
    for (const auto &[name, inhalt] : eintraege) {
        // The last argument 0 keeps libzip from freeing the buffer; the QByteArray in eintraege
        // outlives zip_close, where libzip reads the data.
        zip_source_t *q = zip_source_buffer(za, inhalt.constData(), static_cast<zip_uint64_t>(inhalt.size()), 0);
        // Names go in exactly as given and flagged UTF-8, so the tests can hand Archiv entries
        // with folders, drive letters or lower case.
        QVERIFY(zip_file_add(za, name.constData(), q, ZIP_FL_ENC_UTF_8) >= 0);
    }
    QCOMPARE(zip_close(za), 0);
}

// Packs two files and extracts each into a second folder, given once without and once with a
// trailing slash. Both must land at the same path with the bytes unchanged, and eintraege must
// list the bare names in the order given to packen.
void TstArchiv::rundreise()
{
    QTemporaryDir quelle, ziel;
    const QByteArray cfg("404711\r\nSVTO Tell\r\nM27404711M.ASC\r\n:Veranstalter:1 2,20,50\r\n");
    const QByteArray asc("0004711001|M\xfcller|\r\n"); // Windows-1252 bytes travel unchanged
    datei(quelle.filePath("404711.CFG"), cfg);
    datei(quelle.filePath("M27404711M.ASC"), asc);
    const QString archiv = quelle.filePath("404711.ZIP");
    Archiv::packen(archiv, {quelle.filePath("404711.CFG"), quelle.filePath("M27404711M.ASC")});

    QCOMPARE(Archiv::eintraege(archiv), (QStringList{"404711.CFG", "M27404711M.ASC"}));
    QVERIFY(Archiv::entpacken(archiv, "404711.CFG", ziel.path()));
    QVERIFY(Archiv::entpacken(archiv, "M27404711M.ASC", ziel.path() + '/'));
    QCOMPARE(lesen(ziel.filePath("404711.CFG")), cfg);
    QCOMPARE(lesen(ziel.filePath("M27404711M.ASC")), asc);
}

void TstArchiv::nameOhneGrossKlein()
{
    QTemporaryDir dir;
    const QString archiv = dir.filePath("a.zip");
    archivBauen(archiv, {{"m27404711m.asc", "inhalt"}});
    // The entry is stored in lower case and asked for in upper case, so the lookup must ignore
    // case.
    QVERIFY(Archiv::entpacken(archiv, "M27404711M.ASC", dir.path()));
    // Written under the name asked for, whatever case the entry had.
    QCOMPARE(lesen(dir.filePath("M27404711M.ASC")), QByteArray("inhalt"));
}

void TstArchiv::eintragFehlt()
{
    QTemporaryDir dir;
    const QString archiv = dir.filePath("a.zip");
    archivBauen(archiv, {{"404711.CFG", "x"}});
    // A missing entry is no error: entpacken returns false rather than throwing, and creates no
    // file.
    QVERIFY(!Archiv::entpacken(archiv, "404712.CFG", dir.path()));
    QVERIFY(!QFile::exists(dir.filePath("404712.CFG")));
}

void TstArchiv::eintragMitPfad_data()
{
    QTest::addColumn<QByteArray>("eintrag");
    // Each row puts a parent step, a folder, a drive or a root before the requested name; even the
    // harmless subfolder "Daten/" must be refused.
    QTest::newRow("eltern") << QByteArray("../404711.CFG");
    QTest::newRow("unterordner") << QByteArray("Daten/404711.CFG");
    QTest::newRow("windows eltern") << QByteArray("..\\404711.CFG");
    QTest::newRow("laufwerk") << QByteArray("C:404711.CFG");
    QTest::newRow("absolut") << QByteArray("/404711.CFG");
    QTest::newRow("windows absolut") << QByteArray("C:\\Daten\\404711.CFG");
}

void TstArchiv::eintragMitPfad()
{
    QFETCH(QByteArray, eintrag);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("ziel"));
    const QString archiv = dir.filePath("a.zip");
    archivBauen(archiv, {{eintrag, "boese"}});
    try {
        // The entry's last part equals the requested name, yet extraction must throw, with a
        // message that quotes the entry as stored.
        Archiv::entpacken(archiv, "404711.CFG", dir.filePath("ziel"));
        QFAIL("Eintrag mit Pfad wurde entpackt");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("enthält eine Ordner- oder Laufwerksangabe"), qPrintable(e.meldung()));
        QVERIFY(e.meldung().contains(QString::fromUtf8(eintrag)));
    }
    // Nothing was written, neither in the target nor beside it.
    QCOMPARE(QDir(dir.filePath("ziel")).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The parent holds nothing besides the archive, so nothing escaped through ".." and no
    // temporary file was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.zip"});
}

void TstArchiv::gewuenschterNameMitPfad()
{
    QTemporaryDir dir;
    const QString archiv = dir.filePath("a.zip");
    archivBauen(archiv, {{"../x.ASC", "boese"}});
    // The requested name is checked as well: a path throws even though such an entry exists, and
    // so does an empty name.
    QVERIFY_THROWS_EXCEPTION(Fehler, Archiv::entpacken(archiv, "../x.ASC", dir.path()));
    QVERIFY_THROWS_EXCEPTION(Fehler, Archiv::entpacken(archiv, "", dir.path()));
}

void TstArchiv::zuGross()
{
    QTemporaryDir dir;
    const QString archiv = dir.filePath("a.zip");
    // Zeros pack to almost nothing: the archive is small, the entry is not.
    archivBauen(archiv, {{"404711.CFG", QByteArray(Archiv::hoechsteEintragsgroesse + 1, '\0')}});
    try {
        // One byte over Archiv::hoechsteEintragsgroesse must be refused with "ist zu groß",
        // leaving no file.
        Archiv::entpacken(archiv, "404711.CFG", dir.path());
        QFAIL("zu großer Eintrag wurde entpackt");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("ist zu groß"), qPrintable(e.meldung()));
    }
    QVERIFY(!QFile::exists(dir.filePath("404711.CFG")));
}

void TstArchiv::keinArchiv()
{
    QTemporaryDir dir;
    // A text file under a ZIP name: the message must open with "Das Archiv „", say it cannot be
    // read and add the ZIP_ER_NOZIP reason in parentheses.
    datei(dir.filePath("a.zip"), "kein Archiv");
    try {
        Archiv::entpacken(dir.filePath("a.zip"), "404711.CFG", dir.path());
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().startsWith("Das Archiv „"), qPrintable(e.meldung()));
        QVERIFY(e.meldung().contains("kann nicht gelesen werden"));
        QVERIFY2(e.meldung().contains("(Die Datei ist kein ZIP-Archiv.)"), qPrintable(e.meldung()));
    }
}

void TstArchiv::deutscheGruende_data()
{
    // Each row pairs a libzip code and an errno with the expected sentence. A non-zero errno
    // appends its own reason to the zip reason, as ZIP_ER_WRITE with ENOSPC shows; with 0 only the
    // zip reason is given, as for ZIP_ER_READ. An unknown code such as 999 falls back to
    // "ZIP-Fehler 999.".
    QTest::addColumn<int>("zipFehler");
    QTest::addColumn<int>("systemfehler");
    QTest::addColumn<QString>("grund");
    QTest::newRow("kein zip") << ZIP_ER_NOZIP << 0 << "Die Datei ist kein ZIP-Archiv.";
    QTest::newRow("crc") << ZIP_ER_CRC << 0 << "Prüfsummenfehler (CRC): der Inhalt ist beschädigt.";
    QTest::newRow("kein kennwort") << ZIP_ER_NOPASSWD << 0 << "Der Eintrag ist verschlüsselt; es wurde kein Kennwort angegeben.";
    QTest::newRow("falsches kennwort") << ZIP_ER_WRONGPASSWD << 0 << "Das Kennwort ist falsch.";
    QTest::newRow("verschluesselung") << ZIP_ER_ENCRNOTSUPP << 0 << "Die Verschlüsselungsmethode wird nicht unterstützt.";
    QTest::newRow("schreibgeschuetzt") << ZIP_ER_RDONLY << 0 << "Das Archiv ist schreibgeschützt.";
    QTest::newRow("beschaedigt") << ZIP_ER_INCONS << 0 << "Das ZIP-Archiv ist in sich widersprüchlich (beschädigt).";
    QTest::newRow("vorzeitiges ende") << ZIP_ER_EOF << 0 << "Das Archiv endet vorzeitig.";
    QTest::newRow("platte voll") << ZIP_ER_WRITE << ENOSPC << "Schreibfehler. Auf dem Datenträger ist kein Platz mehr.";
    QTest::newRow("oeffnen verweigert") << ZIP_ER_OPEN << EACCES << "Die Datei kann nicht geöffnet werden. Zugriff verweigert.";
    QTest::newRow("lesefehler ohne system") << ZIP_ER_READ << 0 << "Lesefehler.";
    QTest::newRow("unbekannt") << 999 << 0 << "ZIP-Fehler 999.";
}

void TstArchiv::deutscheGruende()
{
    QFETCH(int, zipFehler);
    QFETCH(int, systemfehler);
    QFETCH(QString, grund);
    QCOMPARE(ZipFehlerText(zipFehler, systemfehler), grund);
}

void TstArchiv::startdatenPacken()
{
    QTemporaryDir dir;
    const QString ordner = dir.path();
    datei(dir.filePath("S27404711M.ASC"), "s");
    datei(dir.filePath("m27404711m.asc"), "m");
    datei(dir.filePath("404711.CFG"), "c");
    datei(dir.filePath("404711.RTF"), "r");
    datei(dir.filePath("999999.CFG"), "fremd"); // another club's file goes in too
    datei(dir.filePath("notiz.txt"), "n");
    datei(dir.filePath("404711.zip"), "altes Archiv");

    // The returned path is upper case and the old lower-case archive is deleted; the five exchange
    // files are packed in the order listed, while notiz.txt and the old archive stay out.
    const QString archiv = Austauschordner::startdatenPacken(ordner, "404711");
    QCOMPARE(archiv, ordner + "/404711.ZIP");
    // The old archive (whatever the case of its name) is gone and not inside the new one.
    QVERIFY(!QFile::exists(dir.filePath("404711.zip")));
    QCOMPARE(Archiv::eintraege(archiv),
             (QStringList{"m27404711m.asc", "S27404711M.ASC", "404711.CFG", "999999.CFG", "404711.RTF"}));
}

void TstArchiv::packenScheitert()
{
    QTemporaryDir dir;
    datei(dir.filePath("404711.CFG"), "c");
    // A directory named 404711.ZIP stands where the archive goes, so packing must fail. Either
    // message is accepted: one for creating the new file, one for deleting what is there.
    QVERIFY(QDir().mkpath(dir.filePath("404711.ZIP")));
    try {
        Austauschordner::startdatenPacken(dir.path(), "404711");
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("konnte nicht erstellt werden") || e.meldung().contains("kann nicht gelöscht werden"),
                 qPrintable(e.meldung()));
    }
    // The directory survives and the folder holds only the CFG, so no temporary file remains.
    QVERIFY(QFileInfo(dir.filePath("404711.ZIP")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"404711.CFG"});

    // A file that vanished between listing and packing: reported, no archive left.
    QTemporaryDir dir2;
    try {
        // Packing a file that does not exist must throw and leave no partial x.ZIP.
        Archiv::packen(dir2.filePath("x.ZIP"), {dir2.filePath("fehlt.ASC")});
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("konnte nicht erstellt werden"), qPrintable(e.meldung()));
    }
    QCOMPARE(QDir(dir2.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TstArchiv::fehlschlagBehaeltAlteDateien_data()
{
    QTest::addColumn<bool>("packen");
    QTest::newRow("archiv packen") << true;
    QTest::newRow("eintrag entpacken") << false;
}

// Whatever step of the write fails, the old archive or the old member file stays as it was
// and the message names it.
void TstArchiv::fehlschlagBehaeltAlteDateien()
{
    QFETCH(bool, packen);
    QTemporaryDir dir;
    const QString archiv = dir.filePath("404711.ZIP");
    archivBauen(archiv, {{"M27404711M.ASC", "neue Mitglieder"}});
    datei(dir.filePath("404711.CFG"), "c");
    // Packing puts the archive itself at stake; extraction puts the member file at stake, which
    // first gets old content to compare against.
    const QString ziel = packen ? archiv : dir.filePath("M27404711M.ASC");
    if (!packen)
        datei(ziel, "alte Mitglieder");
    const QByteArray alt = lesen(ziel);

    // Step n of the guarded write is forced to fail with ENOSPC, for n = 1, 2 and so on. Each
    // failing run must name the target in native separators, report the full disk and leave the
    // target as it was. The first n at which the operation runs through ends the loop, and 20
    // bounds it.
    int schritt = 1;
    for (;; ++schritt) {
        QVERIFY(schritt < 20);
        SicheresSchreiben::fehlerErzwingen(schritt, ENOSPC);
        try {
            if (packen)
                Austauschordner::startdatenPacken(dir.path(), "404711");
            else
                Archiv::entpacken(archiv, "M27404711M.ASC", dir.path());
        } catch (const Fehler &e) {
            QVERIFY2(e.meldung().contains(QDir::toNativeSeparators(ziel)), qPrintable(e.meldung()));
            QVERIFY2(e.meldung().contains("Auf dem Datenträger ist kein Platz mehr."), qPrintable(e.meldung()));
            QCOMPARE(lesen(ziel), alt);
            continue;
        }
        break;
    }
    // Resets the forced failure so later writes in this process are no longer made to fail.
    SicheresSchreiben::fehlerErzwingen(0, 0);
    // If step 1 had already passed, no failure would have been tested.
    QVERIFY(schritt > 1);
    // The successful pack replaced the archive, whose one entry is now the folder's CFG; the
    // successful extraction overwrote the old member file.
    if (packen)
        QCOMPARE(Archiv::eintraege(archiv), QStringList{"404711.CFG"});
    else
        QCOMPARE(lesen(ziel), QByteArray("neue Mitglieder"));
    // ZIP and CFG, plus the member file when extracting; a higher count would be a leftover
    // temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), packen ? 2 : 3);
}

// A member file that does not fit on the disk is never extracted as a shorter one.
void TstArchiv::entpackenAufVolleFestplatte()
{
    // A 256 kB file system, as the failure text states, that a megabyte cannot fit; where none can
    // be set up, the test is skipped with the reason.
    KleinerDatentraeger platte(256);
    if (!platte.bereit())
        QSKIP(qPrintable(QStringLiteral("no small file system for a full disk: %1").arg(platte.grund())));
    QTemporaryDir dir;
    const QString archiv = dir.filePath("404711.ZIP");
    archivBauen(archiv, {{"M27404711M.ASC", QByteArray(1024 * 1024, 'm')}});
    // ordner() is joined to the file name without a separator, so it must end in one.
    datei(platte.ordner() + "M27404711M.ASC", "alte Mitglieder");
    try {
        Archiv::entpacken(archiv, "M27404711M.ASC", platte.ordner());
        QFAIL("a megabyte fitted on a 256 kB file system");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("M27404711M.ASC"), qPrintable(e.meldung()));
        QVERIFY2(e.meldung().contains("Auf dem Datenträger ist kein Platz mehr."), qPrintable(e.meldung()));
    }
    // The old member file keeps its content and stands alone: no shortened or temporary file is
    // left.
    QCOMPARE(lesen(platte.ordner() + "M27404711M.ASC"), QByteArray("alte Mitglieder"));
    QCOMPARE(QDir(platte.ordner()).entryList(QDir::Files | QDir::Hidden), QStringList{"M27404711M.ASC"});
}

QTEST_GUILESS_MAIN(TstArchiv)
#include "tst_archiv.moc"
