/*
 * Tests TSettings, settings kept in an INI file named after the program, with ".INI" taking the
 * place of any extension. The file sits in a folder given to the constructor or, without one, in
 * the folder Programmordner::setzen names at the time of each access. Getters fall back to
 * defaults without creating the file, and setters write to disk at once, so a second instance
 * reads what the first wrote. A write that fails keeps the value in memory for the run and leaves
 * one message for SchreibfehlerAbholen. Settings() gives a global instance that SettingsSetzen can
 * replace with an own one and nullptr restores.
 */
#include "fehler.h"
#include "inidatei.h"
#include "kleinerdatentraeger.h"
#include "programmordner.h"
#include "settings.h"
#include "sicheredatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <functional>

class TstSettings : public QObject
{
    Q_OBJECT

private slots:
    void dateiName_data();
    void dateiName();
    void folgtDemProgrammordner();
    void vorgabenOhneDatei();
    void jederSchluesselImRichtigenAbschnitt_data();
    void jederSchluesselImRichtigenAbschnitt();
    void identOhneZahl();
    void laufwerke_data();
    void laufwerke();
    void globaleInstanz();
    void nichtBeschreibbar_data();
    void nichtBeschreibbar();
};

namespace {

QString heimordner()
{
    // QDir::homePath ends in a slash only for "/", so "/home/a" becomes "/home/a/" while "/" stays
    // "/", matching the folders TSettings hands out.
    const QString heim = QDir::homePath();
    return heim.endsWith(u'/') ? heim : heim + u'/';
}

} // namespace

void TstSettings::dateiName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("datei");
    QTest::newRow("programm") << "SKARBEL" << "SKARBEL.INI";
    QTest::newRow("mit endung") << "Skarbel.exe" << "Skarbel.INI";
    // Everything from the first dot on is dropped: "a.b.c" gives "a.INI", while the name keeps its
    // case.
    QTest::newRow("mehrere punkte") << "a.b.c" << "a.INI";
}

void TstSettings::dateiName()
{
    QFETCH(QString, name);
    QFETCH(QString, datei);
    QTemporaryDir dir;
    TSettings settings(name, dir.path());
    QCOMPARE(settings.dateiPfad(), dir.path() + u'/' + datei);
    settings.SetIdent(5);
    // The file is made by the first write, not by the constructor.
    QVERIFY(QFile::exists(dir.path() + u'/' + datei));
}

void TstSettings::folgtDemProgrammordner()
{
    QTemporaryDir erster;
    QTemporaryDir zweiter;
    TSettings settings(QStringLiteral("SKARBEL"));
    Programmordner::setzen(erster.path());
    settings.SetVerband(QStringLiteral("Erster"));
    QCOMPARE(settings.dateiPfad(), erster.path() + QStringLiteral("/SKARBEL.INI"));
    Programmordner::setzen(zweiter.path());
    // The second folder has no file yet, so the default comes back, while the value written
    // earlier stays in the first folder's file.
    QCOMPARE(settings.GetVerband(), QString());
    QVERIFY(QFile::exists(erster.path() + QStringLiteral("/SKARBEL.INI")));
    Programmordner::setzen(QString());
}

void TstSettings::vorgabenOhneDatei()
{
    QTemporaryDir dir;
    const TSettings s(QStringLiteral("SKARBEL"), dir.path());
    const QString heim = heimordner();
    QCOMPARE(s.GetVeranst1(), QString());
    QCOMPARE(s.GetVeranst2(), QString());
    QCOMPARE(s.GetVerband(), QString());
    QCOMPARE(s.GetOutlook(), QStringLiteral("J"));
    QCOMPARE(s.GetKlasse(), QStringLiteral("J"));
    QCOMPARE(s.GetLaufwerkEin(), heim);
    QCOMPARE(s.GetLaufwerkAus(), heim);
    QCOMPARE(s.GetIdent(), 1);
    QCOMPARE(s.GetBehindert(), QStringLiteral("N"));
    QCOMPARE(s.GetVeranstaltung(), QString());
    QCOMPARE(s.GetHeight(), 480);
    QCOMPARE(s.GetWidth(), 640);
    QCOMPARE(s.GetZoom(), 6);
    QCOMPARE(s.GetSportjahr(), 2008);
    QCOMPARE(s.GetLaufwAuswahl(), QStringLiteral("N"));
    QCOMPARE(s.GetPfad(), QString());
    QCOMPARE(s.GetName(), QString());
    QCOMPARE(s.GetVorname(), QString());
    QCOMPARE(s.GetPseudoNr(), QString());
    // Reading every default leaves no file behind.
    QVERIFY(!QFile::exists(s.dateiPfad()));
}

using Schreiben = std::function<void(TSettings &)>;
using Lesen = std::function<QString(const TSettings &)>;
// The declarations let std::function values serve as QTest data columns.
Q_DECLARE_METATYPE(Schreiben)
Q_DECLARE_METATYPE(Lesen)

void TstSettings::jederSchluesselImRichtigenAbschnitt_data()
{
    QTest::addColumn<Schreiben>("schreiben");
    QTest::addColumn<Lesen>("lesen");
    QTest::addColumn<QString>("abschnitt");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("wert");

// #K gives the row name and INI key, and Set##K and Get##K pick the accessors; ZAHL compares the
// number as text, so 17 is expected as "17".
#define TEXT(A, K, W) \
    QTest::newRow(#K) << Schreiben([](TSettings &s) { s.Set##K(QStringLiteral(W)); }) \
                      << Lesen([](const TSettings &s) { return s.Get##K(); }) << A << #K << W
#define ZAHL(A, K, W) \
    QTest::newRow(#K) << Schreiben([](TSettings &s) { s.Set##K(W); }) \
                      << Lesen([](const TSettings &s) { return QString::number(s.Get##K()); }) << A << #K << #W

    TEXT("Global", Verband, "Kreisschützenverband Süd");
    TEXT("Global", Outlook, "N");
    TEXT("Global", Klasse, "N");
    TEXT("Global", LaufwerkEin, "/mnt/stick/ein/");
    TEXT("Global", LaufwerkAus, "/home/sw/aus gabe/");
    ZAHL("Global", Ident, 17);
    TEXT("Global", Behindert, "J");
    TEXT("Global", Veranstaltung, "KM 2024, Luftgewehr");
    // 9999 must come back unchanged, so a stored height is not clamped.
    ZAHL("Speziell", Height, 9999);
    ZAHL("Speziell", Width, 1024);
    ZAHL("Speziell", Zoom, 8);
    TEXT("Allgemein", LaufwAuswahl, "J");
    TEXT("Datenbank", Pfad, "/opt/skarbel/DB");
    // The apostrophe and percent sign must survive the round trip through the file.
    TEXT("Suche", Name, "D'Amato%");
    TEXT("Suche", Vorname, "%");
    TEXT("Mitglied", PseudoNr, "P0007");
#undef TEXT
#undef ZAHL
}

void TstSettings::jederSchluesselImRichtigenAbschnitt()
{
    QFETCH(Schreiben, schreiben);
    QFETCH(Lesen, lesen);
    QFETCH(QString, abschnitt);
    QFETCH(QString, schluessel);
    QFETCH(QString, wert);
    QTemporaryDir dir;
    TSettings settings(QStringLiteral("SKARBEL"), dir.path());
    schreiben(settings);
    QCOMPARE(lesen(settings), wert);
    QCOMPARE(lesen(TSettings(QStringLiteral("SKARBEL"), dir.path())), wert); // from the file, not a cache
    // Reading the raw file with "fehlt" as default shows the key sits under this exact section; a
    // key in another section would return "fehlt".
    QCOMPARE(IniDatei(settings.dateiPfad()).lesen(abschnitt, schluessel, QStringLiteral("fehlt")), wert);
}

void TstSettings::identOhneZahl()
{
    QTemporaryDir dir;
    TSettings s(QStringLiteral("SKARBEL"), dir.path());
    // A non-numeric Ident and an empty Height fall back to their defaults 1 and 480, while
    // Sportjahr is read from the Allgemein section.
    IniDatei(s.dateiPfad()).schreiben("Global", "Ident", "abc");
    IniDatei(s.dateiPfad()).schreiben("Speziell", "Height", "");
    IniDatei(s.dateiPfad()).schreiben("Allgemein", "Sportjahr", "2024");
    QCOMPARE(s.GetIdent(), 1);
    QCOMPARE(s.GetHeight(), 480);
    QCOMPARE(s.GetSportjahr(), 2024);
}

void TstSettings::laufwerke_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<bool>("heim");
    QTest::addColumn<QString>("erwartet"); // when not the home folder
    // A stored "C:\" in either case maps to the home folder.
    QTest::newRow("windows vorgabe") << "C:\\" << true << QString();
    QTest::newRow("windows vorgabe klein") << "c:\\" << true << QString();
    QTest::newRow("ordner") << "/mnt/stick/" << false << "/mnt/stick/";
    // A hand-edited file: the exchange files are named folder + file name.
    QTest::newRow("ordner ohne schraegstrich") << "/mnt/stick" << false << "/mnt/stick/";
    // An empty value stays empty and is not turned into the home folder.
    QTest::newRow("leer bleibt leer") << "" << false << "";
}

void TstSettings::laufwerke()
{
    QFETCH(QString, gespeichert);
    QFETCH(bool, heim);
    QFETCH(QString, erwartet);
    QTemporaryDir dir;
    TSettings s(QStringLiteral("SKARBEL"), dir.path());
    s.SetLaufwerkEin(gespeichert);
    s.SetLaufwerkAus(gespeichert);
    if (heim)
        erwartet = heimordner();
    QCOMPARE(s.GetLaufwerkEin(), erwartet);
    QCOMPARE(s.GetLaufwerkAus(), erwartet);
}

void TstSettings::globaleInstanz()
{
    QTemporaryDir programm;
    Programmordner::setzen(programm.path());
    // Without an own instance Settings() writes to the folder Programmordner names.
    Settings().SetIdent(3);
    QVERIFY(QFile::exists(programm.path() + QStringLiteral("/SKARBEL.INI")));

    QTemporaryDir eigener;
    TSettings eigene(QStringLiteral("SKARBEL"), eigener.path());
    SettingsSetzen(&eigene);
    QCOMPARE(&Settings(), &eigene);
    QCOMPARE(Settings().GetIdent(), 1);
    Settings().SetVerband(QStringLiteral("eigener"));
    QCOMPARE(eigene.GetVerband(), QStringLiteral("eigener"));

    // nullptr brings back the global instance, whose Ident 3 was kept.
    SettingsSetzen(nullptr);
    QCOMPARE(Settings().GetIdent(), 3);
    Programmordner::setzen(QString());
}

// A file that does not take a write never stops the work: the value holds for the run,
// the file stays as it was, and the failure, naming the file, is handed out once.
void TstSettings::nichtBeschreibbar_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("grund");
    QTest::newRow("datei schreibgeschuetzt") << "datei" << "Die Datei ist schreibgeschützt.";
    QTest::newRow("datentraeger schreibgeschuetzt") << "datentraeger" << "Der Datenträger ist schreibgeschützt.";
    QTest::newRow("datentraeger voll") << "voll" << "Auf dem Datenträger ist kein Platz mehr.";
}

void TstSettings::nichtBeschreibbar()
{
    QFETCH(QString, art);
    QFETCH(QString, grund);
    QTemporaryDir dir;
    KleinerDatentraeger datentraeger;
    const QString ordner = art == QLatin1String("datentraeger") ? datentraeger.ordner() : dir.path() + u'/';
    // The volume case needs a small volume it can make read-only and is skipped when none is
    // available.
    if (art == QLatin1String("datentraeger") && !datentraeger.bereit())
        QSKIP(qPrintable(datentraeger.grund()));
    TSettings settings(QStringLiteral("SKARBEL"), ordner);
    settings.SetName(QStringLiteral("Alt"));
    settings.SetKlasse(QStringLiteral("N"));
    QFile datei(settings.dateiPfad());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The content after two writes that succeeded is what every failed write must leave in place.
    const QByteArray vorher = datei.readAll();
    datei.close();

    if (art == QLatin1String("datei"))
        QVERIFY(datei.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    else if (art == QLatin1String("datentraeger") && !datentraeger.schreibschuetzen())
        QSKIP(qPrintable(datentraeger.grund()));
    else if (art == QLatin1String("voll"))
        SicheresSchreiben::fehlerErzwingen(1, ENOSPC);

    settings.SetName(QStringLiteral("Neu"));
    SicheresSchreiben::fehlerErzwingen(0, 0);
    QCOMPARE(settings.GetName(), QStringLiteral("Neu"));
    const QString fehler = settings.SchreibfehlerAbholen();
    // The message names the file with native separators and gives the reason.
    QVERIFY2(fehler.contains(QDir::toNativeSeparators(settings.dateiPfad())), qPrintable(fehler));
    QVERIFY2(fehler.contains(grund), qPrintable(fehler));
    // A message is handed out only once.
    QVERIFY(settings.SchreibfehlerAbholen().isEmpty());

    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), vorher);
    datei.close();
    // A new instance reads the file, so it sees the old name, not the one held in memory.
    QCOMPARE(TSettings(QStringLiteral("SKARBEL"), ordner).GetName(), QStringLiteral("Alt"));

    // The full-volume case stops here because the forced failure was already taken back, so
    // further writes would succeed.
    if (art != QLatin1String("voll")) {
        // Further failed writes hold too, and are not reported again.
        settings.SetIdent(7);
        QCOMPARE(settings.GetIdent(), 7);
        QVERIFY(settings.SchreibfehlerAbholen().isEmpty());
        // The rework mark an import needs on disk raises instead.
        QVERIFY_THROWS_EXCEPTION(Fehler, settings.KlasseFestschreiben(QStringLiteral("J")));
        QCOMPARE(settings.GetKlasse(), QStringLiteral("N"));
    }
    // Gives the owner write access to the file again after it was made read-only above.
    datei.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
