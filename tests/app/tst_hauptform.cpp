/*
 * Tests of the main window, each started by ShellUmgebung on a temporary program folder and
 * checked through what a user can see: the caption, the window size read from and written to the
 * INI file, the status bar and progress bar, the menu and outlook bar and the work form pages they
 * open, the navigator panel, when "Startdaten ausgeben" is allowed, the exchange dialog and
 * opening the help file. Each test function and data row gets a fresh DialogSkript and
 * ShellUmgebung from init, and cleanup drops them again. The DialogSkript records the texts of the
 * boxes the program shows, so tests compare texts instead of clicking. Three helpers support the
 * tests: Desktop collects the URLs handed to QDesktopServices, Oeffnerpfad swaps PATH for a folder
 * that may hold a scripted xdg-open, and Malzaehler counts paint events.
 */
#include "shellumgebung.h"

#include "bildschirmbox.h"
#include "dialoge.h"
#include "globalnavigator.h"
#include "meisterform.h"
#include "mitgliedform.h"
#include "optionenform.h"
#include "stammdaten.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <memory>

// Receives the files the help command hands to the desktop.
class Desktop : public QObject
{
    Q_OBJECT

public:
    // Every URL handed over, in the order of the calls; hilfeMitDatei expects exactly one entry.
    QList<QUrl> geoeffnet;

public slots:
    // Has to be a slot, because QDesktopServices::setUrlHandler is given the method by its name
    // and calls it through the meta-object system.
    void oeffnen(const QUrl &url) { geoeffnet << url; }
};

// A folder alone on PATH, holding the script that stands in for the desktop's opener
// xdg-open when one is given; without one, no xdg-open is found.
class Oeffnerpfad
{
public:
    // m_vorher takes PATH before the body replaces it. m_ordner, declared first, is already
    // created by then, so the folder exists when the script is written.
    explicit Oeffnerpfad(const QByteArray &skript = {}) : m_vorher(qgetenv("PATH"))
    {
        // An empty script writes no file. The folder then becomes the whole PATH with no xdg-open
        // in it, so a lookup for the opener finds nothing.
        if (!skript.isEmpty()) {
            QFile f(datei(QStringLiteral("xdg-open")));
            // If the file cannot be opened, nothing is written, but the permissions below are
            // still set on the path.
            if (f.open(QIODevice::WriteOnly))
                f.write(skript);
            // Sets the owner's execute bit; without it, starting the script as a program fails.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH holds only this folder, so no other program on the computer can be found by name.
        // Scripts therefore call /bin/sh and /bin/sleep by absolute path.
        qputenv("PATH", QFile::encodeName(m_ordner.path()));
    }
    // The saved PATH comes back in the destructor body; the members, the temporary folder among
    // them, are destroyed after that.
    ~Oeffnerpfad() { qputenv("PATH", m_vorher); }
    Oeffnerpfad(const Oeffnerpfad &) = delete;
    Oeffnerpfad &operator=(const Oeffnerpfad &) = delete;

    // Only builds the path inside the folder and never checks whether the file exists; the
    // "weiter" file is created through this path.
    QString datei(const QString &name) const { return m_ordner.filePath(name); }
    // What the script wrote into a file of its folder ("" when there is none).
    QString gelesen(const QString &name) const
    {
        // A missing file gives an empty string. hilfeUeberOeffner compares against that when the
        // script never ran.
        QFile f(datei(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_ordner;
    QByteArray m_vorher;
};

// An opener that runs until the test writes the file "weiter" beside it (or half a minute
// has passed), then says that it found no program.
const QByteArray wartenderOeffner =
    "#!/bin/sh\ni=0\n"
    "while [ ! -e \"${0%/*}/weiter\" ] && [ $i -lt 600 ]; do /bin/sleep 0.05; i=$((i+1)); done\n"
    "exit 3\n";

// The help box when the help is not shown: why, and the file to open by hand.
QString hilfeVonHand(const QString &grund, const QString &datei)
{
    // Used for the expected box text: the reason, the fixed request on its own line, then the
    // file's path in native separators. hilfeOhneAnzeigeprogramm spells out the same shape for the
    // "kein Programm" reason.
    return grund + QStringLiteral("\nBitte öffnen Sie die Hilfedatei von Hand, zum Beispiel in einem Webbrowser:\n")
           + QDir::toNativeSeparators(datei);
}

// Counts the paint events a widget receives.
class Malzaehler : public QObject
{
public:
    // The counter is never given a parent and lives on the test's stack. When it is destroyed at
    // the end of the scope, Qt takes the filter off the widget.
    explicit Malzaehler(QWidget *w) { w->installEventFilter(this); }
    // Counts only paints that happen after construction, so paints from before the filter was
    // installed are not included.
    int anzahl = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++anzahl;
        // Returning false passes every event on, paint events included, so counting does not
        // change how the bar is drawn.
        return false;
    }
};

// The test functions are grouped by area. Those that start the main window use m_u; the others
// call static members such as Titel directly.
class TstHauptForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titel_data();
    void titel();
    void titelBeimStart();

    void groesseBeimStart_data();
    void groesseBeimStart();
    void groesseBeimSchliessen();
    void statusUndFortschritt();
    void fortschrittSeltenGemalt();

    void menuebaum();
    void outlookEintraege();
    void outlookOhneMenueSchliessen();
    void outlookFolgtSeite_data();
    void outlookFolgtSeite();
    void outlookFolgtReiter_data();
    void outlookFolgtReiter();
    void hinweisUeberDemFenster();
    void halbGebautesFormularVerborgen();
    void menueSchliesstAndereFormulare();
    void menueErgebnisseWieOutlook();
    void schliesseFormulare_data();
    void schliesseFormulare();

    void navigatorDesVorderstenFormulars();
    void navigatorZweimalUebergeben();
    void enterAlsTab();

    void startdatenAusgebenFreigabe_data();
    void startdatenAusgebenFreigabe();
    void startdatenAusgebenOhneDatenbank();
    void outlookEinstellungGiltBeimStart_data();
    void outlookEinstellungGiltBeimStart();

    void austausch_data();
    void austausch();
    void startdatenAusgebenOeffnetNichtsWieder();
    void austauschMeldungIstSchlicht_data();
    void austauschMeldungIstSchlicht();

    void hilfeOhneDatei();
    void hilfeMitDatei();
    void hilfeOhneAnzeigeprogramm();
    void hilfeUeberOeffner_data();
    void hilfeUeberOeffner();
    void hilfeOeffnerBlockiertNicht();
    void hilfeFensterEndetVorDemOeffner();

private:
    std::unique_ptr<ShellUmgebung> m_u;
    std::unique_ptr<DialogSkript> m_skript;
};

void TstHauptForm::init()
{
    // The script is made before the environment and, in cleanup, dropped after it, so it is still
    // in place while the environment ends the window and the data module.
    m_skript = std::make_unique<DialogSkript>();
    m_u = std::make_unique<ShellUmgebung>();
}

void TstHauptForm::cleanup()
{
    m_u.reset();
    m_skript.reset();
}

// --- Caption ---

void TstHauptForm::titel_data()
{
    // The club's Sportjahr value; an empty string stands for a club record that was never read.
    QTest::addColumn<QString>("sportjahr");
    QTest::addColumn<QString>("abkuerzung");
    QTest::addColumn<bool>("pruefen");
    QTest::addColumn<QString>("erwartet");
    // Caption format: "Kadrelon an den Kreis für " + number + " " + abbreviation + " " + name + "
    // - " + Sportjahr + "   Veranstaltung " + the event.
    QTest::newRow("Verein") << "2024" << "SV" << true
                            << "Kadrelon an den Kreis für 4711 SV Schützen Hütte - 2024   Veranstaltung Kreis";
    // An empty abbreviation still keeps both spaces around it, so "4711" and the name end up two
    // spaces apart.
    QTest::newRow("leere Abkürzung") << "2024" << "" << true
                                     << "Kadrelon an den Kreis für 4711  Schützen Hütte - 2024   Veranstaltung Kreis";
    // With the check on and no Sportjahr, only the program name remains.
    QTest::newRow("kein Verein") << "" << "SV" << true << "Kadrelon an den Kreis";
    // With the check off, an empty Sportjahr still gives the full caption. After the dash follow
    // one space from the format, nothing for the year, then the three spaces before
    // "Veranstaltung".
    QTest::newRow("nach Veranstaltungswechsel ohne Prüfung")
        << "" << "SV" << false << "Kadrelon an den Kreis für 4711 SV Schützen Hütte -    Veranstaltung Kreis";
}

void TstHauptForm::titel()
{
    QFETCH(QString, sportjahr);
    QFETCH(QString, abkuerzung);
    QFETCH(bool, pruefen);
    QFETCH(QString, erwartet);
    TVerein v;
    v.Sportjahr = sportjahr;
    v.VereinNr = QStringLiteral("4711");
    v.Abkuerzung = abkuerzung;
    v.Name = QStringLiteral("Schützen Hütte");
    // Titel is static, so no window or database is needed; the last argument switches the
    // empty-Sportjahr check on or off.
    QCOMPARE(THauptForm::Titel(v, QStringLiteral("Kreis"), pruefen), erwartet);
}

void TstHauptForm::titelBeimStart()
{
    // The club row, the Sportjahr setting and the INI's event name and Ident are all written
    // before the start, because the caption is built from them while the window starts.
    m_u->verein(QStringLiteral("4711"), QStringLiteral("SV"), QStringLiteral("Schützen Hütte"));
    m_u->sportjahr(2024);
    m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Veranstaltung"), QStringLiteral("Bezirk Süd"));
    m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Ident"), QStringLiteral("2"));
    THauptForm *h = m_u->starten();
    QCOMPARE(h->windowTitle(),
             QStringLiteral("Kadrelon an den Kreis für 4711 SV Schützen Hütte - 2024   Veranstaltung Bezirk Süd"));
    QCOMPARE(DataModule1->AktIdent, 2);
    // The INI has no Behindert key here, so "N" is the value the start uses when the key is
    // missing.
    QCOMPARE(DataModule1->AktBehindert, QStringLiteral("N"));
}

// --- Size ---

void TstHauptForm::groesseBeimStart_data()
{
    // Height and width are written only as a pair, and only when the height is not empty; the
    // first row therefore starts with no size keys at all.
    QTest::addColumn<QString>("hoehe"); // INI values, empty: missing
    QTest::addColumn<QString>("breite");
    QTest::addColumn<bool>("maximiert");
    QTest::addColumn<QSize>("groesse"); // -1: the screen's free height or width; 0 x 0: usable
    QTest::newRow("keine INI-Datei") << "" << "" << false << QSize(640, 480);
    QTest::newRow("gespeichert") << "500" << "700" << false << QSize(700, 500);
    // 9999 for both values means "maximised" rather than a size, so these rows check no size
    // afterwards.
    QTest::newRow("9999 und 9999") << "9999" << "9999" << true << QSize();
    // A 9999 height alone does not maximise. The width stays 700, and the -1 height stands for the
    // screen's free height.
    QTest::newRow("nur Höhe 9999") << "9999" << "700" << false << QSize(700, -1);
    // Values larger than the screen are cut to the available geometry in both directions.
    QTest::newRow("zu groß") << "5000" << "8000" << false << QSize(-1, -1);
    // Values below the minimum are raised; the checks below expect exactly 300 in height and at
    // least 400 in width.
    QTest::newRow("zu klein") << "10" << "20" << false << QSize(0, 0);
    // Text that is not a number counts as missing, giving the first-start size 640 x 480.
    QTest::newRow("keine Zahl") << "hoch" << "breit" << false << QSize(640, 480);
}

void TstHauptForm::groesseBeimStart()
{
    QFETCH(QString, hoehe);
    QFETCH(QString, breite);
    QFETCH(bool, maximiert);
    QFETCH(QSize, groesse);
    if (!hoehe.isEmpty()) {
        m_u->ini().schreiben(QStringLiteral("Speziell"), QStringLiteral("Height"), hoehe);
        m_u->ini().schreiben(QStringLiteral("Speziell"), QStringLiteral("Width"), breite);
    }
    THauptForm *h = m_u->starten();
    QCOMPARE(h->isMaximized(), maximiert);
    if (maximiert)
        return;
    const QRect frei = h->screen()->availableGeometry();
    // The window's frame has to overlap the usable area of its screen, so a stored size never
    // leaves it wholly off-screen.
    QVERIFY(frei.intersects(h->frameGeometry()));
    if (groesse == QSize(0, 0)) {
        // At least 400 x 300, and the layout may ask for more.
        QVERIFY(h->width() >= 400);
        QCOMPARE(h->height(), 300);
        return;
    }
    // Each -1 is replaced by the free geometry. For "nur Höhe 9999" the expected size is 700 by
    // the screen's free height.
    const QSize erwartet(groesse.width() < 0 ? frei.width() : groesse.width(),
                         groesse.height() < 0 ? frei.height() : groesse.height());
    QCOMPARE(h->size(), erwartet);
}

void TstHauptForm::groesseBeimSchliessen()
{
    THauptForm *h = m_u->starten();
    h->resize(620, 410);
    // Closing stores the current size: 620 wide and 410 high come back as the INI's Width and
    // Height.
    QVERIFY(h->close());
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Speziell"), QStringLiteral("Height"), QString()), QStringLiteral("410"));
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Speziell"), QStringLiteral("Width"), QString()), QStringLiteral("620"));
    // Ends the first window and data module before a second start on the same folder, so the two
    // never run side by side.
    m_u->beenden();

    m_u->ini().schreiben(QStringLiteral("Speziell"), QStringLiteral("Height"), QStringLiteral("9999"));
    m_u->ini().schreiben(QStringLiteral("Speziell"), QStringLiteral("Width"), QStringLiteral("9999"));
    h = m_u->starten();
    QVERIFY(h->isMaximized());
    QVERIFY(h->close());
    // A maximised window stores 9999 again, not the screen-filling size it showed, so the next
    // start maximises too.
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Speziell"), QStringLiteral("Height"), QString()), QStringLiteral("9999"));
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Speziell"), QStringLiteral("Width"), QString()), QStringLiteral("9999"));
    // Closing ends the program: the main window is gone.
    QVERIFY(HauptForm == nullptr);
    // The closed window is deleted later, not inside close; only after the deferred deletes does
    // the QPointer become null.
    ShellUmgebung::aufraeumen();
    QVERIFY(m_u->haupt.isNull());
}

void TstHauptForm::statusUndFortschritt()
{
    THauptForm *h = m_u->starten();
    QCOMPARE(h->pb_Druck->value(), 0);
    // Quiet while nothing runs: no "0%".
    QVERIFY(!h->pb_Druck->isTextVisible());
    QCOMPARE(h->pb_Druck->minimum(), 0);
    QCOMPARE(h->pb_Druck->maximum(), 100);
    // The window's feedback interface: status text goes to sb_Text and the percentage to pb_Druck.
    Rueckmeldung &r = h->rueckmeldung();
    r.statusText(QStringLiteral("Prüfung der Mannschaften"));
    r.fortschritt(42);
    QCOMPARE(h->sb_Text->text(), QStringLiteral("Prüfung der Mannschaften"));
    QCOMPARE(h->pb_Druck->value(), 42);
    QVERIFY(h->pb_Druck->isTextVisible());
    {
        // The object's end at the closing brace clears the text, sets the bar back to 0 and hides
        // "0%" again.
        StatusAufraeumen ende(r);
    }
    QCOMPARE(h->sb_Text->text(), QString());
    QCOMPARE(h->pb_Druck->value(), 0);
    QVERIFY(!h->pb_Druck->isTextVisible());
}

// A run reporting a hundred percentages in quick succession: the bar always holds the current
// value, but is painted at most every 50 ms while the run holds the event loop; the value
// not yet painted is painted once the loop runs again.
void TstHauptForm::fortschrittSeltenGemalt()
{
    THauptForm *h = m_u->starten();
    // The bar has to be on screen first, or no paint event would come at all and the count would
    // say nothing.
    QVERIFY(QTest::qWaitForWindowExposed(h));
    // Paints still pending from the start are delivered before counting begins, so they are not
    // counted.
    QCoreApplication::processEvents();
    Malzaehler gemalt(h->pb_Druck);
    Rueckmeldung &r = h->rueckmeldung();
    QElapsedTimer uhr;
    uhr.start();
    for (int prozent = 1; prozent <= 100; ++prozent) {
        r.fortschritt(prozent);
        // The value is set at once on every call; only the painting is held back.
        QCOMPARE(h->pb_Druck->value(), prozent);
    }
    const qint64 dauer = uhr.elapsed();
    QVERIFY2(gemalt.anzahl >= 1, "Der Balken wurde während des Laufs nie gemalt.");
    // One paint per 50 ms plus two allowed. If the loop takes 120 ms, at most 4 paints may be
    // counted.
    QVERIFY2(gemalt.anzahl <= 2 + dauer / 50,
             qPrintable(QStringLiteral("%1-mal gemalt in %2 ms").arg(gemalt.anzahl).arg(dauer)));
    const int waehrendDesLaufs = gemalt.anzahl;
    QCoreApplication::processEvents();
    // The last value is painted once the event loop runs again, so the count has to grow.
    QVERIFY(gemalt.anzahl > waehrendDesLaufs);
}

// --- Menu and outlook bar ---

void TstHauptForm::menuebaum()
{
    THauptForm *h = m_u->starten();
    QStringList baum;
    const auto menues = h->menuBar()->actions();
    for (QAction *m : menues) {
        baum << m->text();
        const auto eintraege = m->menu()->actions();
        for (QAction *a : eintraege)
            baum << (a->isSeparator() ? QStringLiteral("  -") : QStringLiteral("  ") + a->text() + u' ' + a->objectName());
    }
    // Text and object name do not always match: "Mannschaften" is mi_Gesamtuebersicht and
    // "Übersicht Namen" is mi_Mannschaften. The list fixes that pairing.
    const QStringList erwartet{
        "&Datei",
        "  Veranstalter auswählen mi_Veranstalter",
        "  Startdaten einlesen mi_Import",
        "  Startdaten ausgeben mi_Export",
        "  -",
        "  &Ende mi_Ende",
        "Mitglieder",
        "  Mitglieder mi_Mitglieder",
        "Meisterschaften",
        "  Startübersicht mi_Uebersicht",
        "  Starts mi_Starts",
        "  Mannschaften mi_Gesamtuebersicht",
        "  Übersicht Namen mi_Mannschaften",
        "  Übersicht Wettbewerbe mi_Ergebnisse",
        "  Ergebnisse Ergebnisse",
        "Einstellungen",
        "  Benutzer mi_Benutzer",
        "  Allgemein mi_Allgemein",
        "Drucken",
        "  Ergebnislisten mi_Ergebnislisten",
        "Hilfe",
        "  Hilfe mi_Hilfe",
        "  Info mi_Info",
    };
    QCOMPARE(baum, erwartet);

    // Each championship item opens its page.
    const QList<QPair<QAction *, int>> seiten{{h->mi_Uebersicht, 0}, {h->mi_Starts, 1}, {h->mi_Gesamtuebersicht, 2},
                                              {h->mi_Mannschaften, 3}, {h->mi_Ergebnisse, 4}, {h->Ergebnisse, 5}};
    // The commands are triggered one after another without closing anything; each time, the front
    // form has to be the championship form on the command's page index.
    for (const auto &[eintrag, seite] : seiten) {
        eintrag->trigger();
        auto *m = qobject_cast<TMeisterForm *>(h->formularVorne());
        QVERIFY(m);
        QCOMPARE(m->pc_Meisterschaft->currentIndex(), seite);
    }
    h->mi_Allgemein->trigger();
    auto *o = qobject_cast<TOptionenForm *>(h->formularVorne());
    QVERIFY(o);
    QCOMPARE(o->pc_Einstellungen->currentWidget(), o->ts_Einstellungen);
    // The settings command also switches the outlook bar to its settings page.
    QCOMPARE(h->olb_Auswahl->currentWidget(), h->ols_Einstellungen);
}

void TstHauptForm::outlookEintraege()
{
    THauptForm *h = m_u->starten();
    QStringList seiten;
    for (int i = 0; i < h->olb_Auswahl->count(); ++i) {
        // Each page gives one line: its caption, a colon, then " item;" for every entry.
        QString zeile = h->olb_Auswahl->itemText(i) + QStringLiteral(":");
        // Every outlook page is expected to be a QListWidget; the loop uses the cast without
        // checking it.
        auto *liste = qobject_cast<QListWidget *>(h->olb_Auswahl->widget(i));
        for (int k = 0; k < liste->count(); ++k)
            zeile += u' ' + liste->item(k)->text() + u';';
        seiten << zeile;
    }
    QCOMPARE(seiten, (QStringList{
                         "Mitglieder: Mitglieder;",
                         "Meisterschaften: Startübersicht; Starts; Mannschaften; Gesamtübersicht Namen; "
                         "Gesamtübersicht Wettbewerbe; Ergebnisse;",
                         "Einstellungen: Benutzer; Allgemein;",
                         "Drucken: Ergebnislisten;",
                     }));
    // After the start, the outlook bar shows the championship page.
    QCOMPARE(h->olb_Auswahl->currentWidget(), h->ols_Meisterschaften);
    // Each championship item opens its page; "Ergebnisse" the sixth.
    for (int k = 0; k < 6; ++k) {
        // The click is emitted directly, without a mouse; item k has to open page k of the
        // championship form.
        emit h->ols_Meisterschaften->itemClicked(h->ols_Meisterschaften->item(k));
        auto *m = qobject_cast<TMeisterForm *>(h->formularVorne());
        QVERIFY(m);
        QCOMPARE(m->pc_Meisterschaft->currentIndex(), k);
    }
}

void TstHauptForm::outlookFolgtSeite_data()
{
    QTest::addColumn<QString>("befehl"); // menu item
    QTest::addColumn<QString>("seite");  // outlook page
    QTest::addColumn<QString>("eintrag");
    QTest::newRow("Mitglieder") << "mi_Mitglieder" << "ols_Mitglieder" << "Mitglieder";
    QTest::newRow("Startübersicht") << "mi_Uebersicht" << "ols_Meisterschaften" << "Startübersicht";
    QTest::newRow("Starts") << "mi_Starts" << "ols_Meisterschaften" << "Starts";
    // The menu text "Übersicht Namen" marks the outlook entry "Gesamtübersicht Namen", whose text
    // is different.
    QTest::newRow("Übersicht Namen") << "mi_Mannschaften" << "ols_Meisterschaften" << "Gesamtübersicht Namen";
    QTest::newRow("Übersicht Wettbewerbe") << "mi_Ergebnisse" << "ols_Meisterschaften" << "Gesamtübersicht Wettbewerbe";
    QTest::newRow("Ergebnisse") << "Ergebnisse" << "ols_Meisterschaften" << "Ergebnisse";
    QTest::newRow("Allgemein") << "mi_Allgemein" << "ols_Einstellungen" << "Allgemein";
    QTest::newRow("Ergebnislisten") << "mi_Ergebnislisten" << "ols_Drucken" << "Ergebnislisten";
}

// The outlook bar marks the item of the page a menu command opened.
void TstHauptForm::outlookFolgtSeite()
{
    QFETCH(QString, befehl);
    QFETCH(QString, seite);
    QFETCH(QString, eintrag);
    THauptForm *h = m_u->starten();
    // Another page marked first, so a mark left over would show.
    h->mi_Benutzer->trigger();
    // The command is looked up by its object name from the data row.
    h->findChild<QAction *>(befehl)->trigger();
    auto *liste = qobject_cast<QListWidget *>(h->olb_Auswahl->currentWidget());
    QVERIFY(liste);
    QCOMPARE(liste->objectName(), seite);
    QVERIFY(liste->currentItem());
    QCOMPARE(liste->currentItem()->text(), eintrag);
}

void TstHauptForm::outlookFolgtReiter_data()
{
    QTest::addColumn<int>("formular");
    QTest::addColumn<int>("reiter");
    QTest::addColumn<QString>("eintrag");
    // The form number comes from the Arbeitsformular enumeration and is passed as an int; the tab
    // index counts from 0.
    QTest::newRow("Mannschaften") << int(Arbeitsformular::Meisterschaften) << 2 << "Mannschaften";
    QTest::newRow("Ergebnisse") << int(Arbeitsformular::Meisterschaften) << 5 << "Ergebnisse";
    // Tab 1 of the settings form belongs to the outlook entry "Allgemein".
    QTest::newRow("Steuerung") << int(Arbeitsformular::Einstellungen) << 1 << "Allgemein";
}

// A page chosen on the form's own tabs moves the outlook bar's mark too.
void TstHauptForm::outlookFolgtReiter()
{
    QFETCH(int, formular);
    QFETCH(int, reiter);
    QFETCH(QString, eintrag);
    THauptForm *h = m_u->starten();
    if (formular == Arbeitsformular::Einstellungen)
        h->ZeigeOptionenForm(1);
    else
        h->ZeigeMeisterForm(1);
    Arbeitsformular *f = h->formular(formular);
    QVERIFY(f);
    // The first QTabWidget found below the form is taken as its page tabs.
    auto *reiterleiste = f->findChild<QTabWidget *>();
    QVERIFY(reiterleiste);
    reiterleiste->setCurrentIndex(reiter);
    auto *liste = qobject_cast<QListWidget *>(h->olb_Auswahl->currentWidget());
    QVERIFY(liste && liste->currentItem());
    QCOMPARE(liste->currentItem()->text(), eintrag);
}

// A notice while the window is being built (the start-data rework of the first form) shows
// over the window, not before it in a corner of the screen.
void TstHauptForm::hinweisUeberDemFenster()
{
    // The window is built but not shown, so the visibility check below can only pass if the notice
    // itself brings the window up.
    THauptForm *h = m_u->starten(false);
    QVERIFY(!h->isVisible());
    bool sichtbar = false;
    // The answerer runs in place of the box; it notes whether the window was visible at that
    // moment and answers Ok.
    Dialoge::setBeantworter([&](Dialoge::Art, const QString &) {
        sichtbar = h->isVisible();
        return Dialoge::Antwort::Ok;
    });
    h->rueckmeldung().hinweis(QStringLiteral("Die Startdaten wurden überarbeitet"));
    // Reset at once, because the lambda holds references to locals of this function that end when
    // it returns.
    Dialoge::setBeantworter({});
    QVERIFY(sichtbar);
}

// The start-data rework of the first form at the start shows its notice while that form is
// still being built: the window shows, the half-built form does not (it showed laid over the
// navigator row until the notice was closed).
void TstHauptForm::halbGebautesFormularVerborgen()
{
    // A member row is inserted before the start; with it, the start shows the rework notice this
    // test waits for.
    m_u->sql(QStringLiteral("INSERT INTO MITGLIED (MitglNr, Name, Vorname, Tag, Monat, Jahrgang, Geschlecht, Behindert, "
                            "HlKlasse, OrgMitglNr, UZeichen) "
                            "VALUES ('00000001', 'Adler', 'Anna', '1', '1', '1990', 'W', 'N', '', '00000001', 0)"));
    DialogSkript skript;
    QStringList sichtbar;
    bool fensterSichtbar = false;
    // Called whenever the script shows a box: it records whether the window is visible and which
    // work forms are visible at that moment.
    skript.beimZeigen([&](const QString &) {
        // Boxes shown before the global main window is set are skipped.
        if (!HauptForm)
            return;
        fensterSichtbar = HauptForm->isVisible();
        const auto formulare = HauptForm->findChildren<Arbeitsformular *>();
        for (Arbeitsformular *f : formulare) {
            if (f->isVisible())
                sichtbar << f->objectName();
        }
    });
    // Started hidden; the notice during the build is what makes the window visible.
    THauptForm *h = m_u->starten(false);
    QVERIFY2(skript.texte().join(u'\n').contains(QStringLiteral("Die Startdaten wurden überarbeitet")),
             qPrintable(skript.texte().join(u'\n')));
    QVERIFY(fensterSichtbar);
    QVERIFY2(sichtbar.isEmpty(), qPrintable(sichtbar.join(u',')));
    // Built, the form is in front as always.
    QVERIFY(qobject_cast<TMeisterForm *>(h->formularVorne()));
    h->show();
    QVERIFY(h->formularVorne()->isVisible());
}

void TstHauptForm::outlookOhneMenueSchliessen()
{
    THauptForm *h = m_u->starten();
    // A click in the outlook bar, not the menu, opens the member form.
    emit h->ols_Mitglieder->itemClicked(h->ols_Mitglieder->item(0));
    QVERIFY(qobject_cast<TMitgliedForm *>(h->formularVorne()));
    QCOMPARE(h->olb_Auswahl->currentWidget(), h->ols_Mitglieder);
    // "Starts" while the member form is open: both exist, the championship form on top.
    emit h->ols_Meisterschaften->itemClicked(h->ols_Meisterschaften->item(1));
    // Unlike a menu command, the outlook click leaves the member form (number 1) open beneath the
    // championship form.
    QVERIFY(h->formular(1));
    auto *m = qobject_cast<TMeisterForm *>(h->formularVorne());
    QVERIFY(m);
    QCOMPARE(m->pc_Meisterschaft->currentWidget(), m->ts_Starts);
    QVERIFY(m->isVisible());
    QVERIFY(!h->formular(1)->isVisible());
    QCOMPARE(h->olb_Auswahl->currentWidget(), h->ols_Meisterschaften);
}

void TstHauptForm::menueSchliesstAndereFormulare()
{
    THauptForm *h = m_u->starten();
    // Opening the print form leaves the championship form from the start (2) and the print form
    // (4) side by side.
    h->ZeigeDruckForm(1);
    QVERIFY(h->formular(2) && h->formular(4));
    // A menu command closes every other work form before opening its own.
    h->mi_Mitglieder->trigger();
    QVERIFY(!h->formular(2));
    QVERIFY(!h->formular(4));
    QVERIFY(qobject_cast<TMitgliedForm *>(h->formularVorne()));
    // Closed forms are deleted later; after the deferred deletes, no championship form is left
    // below the window.
    ShellUmgebung::aufraeumen();
    QCOMPARE(h->findChildren<TMeisterForm *>().size(), 0);
}

void TstHauptForm::menueErgebnisseWieOutlook()
{
    THauptForm *h = m_u->starten();
    h->ZeigeMitgliedForm(1);
    h->Ergebnisse->trigger();
    auto *m = qobject_cast<TMeisterForm *>(h->formularVorne());
    QVERIFY(m);
    QCOMPARE(m->pc_Meisterschaft->currentWidget(), m->ts_Ergebnis);
    // As a menu command it closes the other work forms.
    QVERIFY(!h->formular(1));
    // The results page sets the navigator's group to "Start".
    QCOMPARE(m->navigator()->CurrentGroup(), QStringLiteral("Start"));
}

void TstHauptForm::schliesseFormulare_data()
{
    // Form number to keep: 0 keeps none, and -1 is the program's end.
    QTest::addColumn<int>("behalten");
    QTest::addColumn<QList<int>>("reihenfolge");
    // Numbers 1 to 4 are the member, championship, settings and print forms; apart from program
    // end, they close in rising order.
    QTest::newRow("0: alle") << 0 << QList<int>{1, 2, 3, 4};
    QTest::newRow("1") << 1 << QList<int>{2, 3, 4};
    QTest::newRow("2") << 2 << QList<int>{1, 3, 4};
    QTest::newRow("3") << 3 << QList<int>{1, 2, 4};
    QTest::newRow("4") << 4 << QList<int>{1, 2, 3};
    // At program end the settings form (3) closes last, after the print form.
    QTest::newRow("-1: Programmende") << -1 << QList<int>{1, 2, 4, 3};
}

void TstHauptForm::schliesseFormulare()
{
    QFETCH(int, behalten);
    QFETCH(QList<int>, reihenfolge);
    THauptForm *h = m_u->starten();
    h->ZeigeDruckForm(1);
    h->ZeigeOptionenForm(1);
    // Together with the championship form from the start, this makes all four work forms open.
    h->ZeigeMitgliedForm(1);
    QList<int> geschlossen;
    for (int n = 1; n <= 4; ++n) {
        QVERIFY(h->formular(n));
        // Records each form's number as its geschlossen signal fires, which gives the order in
        // which the forms closed.
        connect(h->formular(n), &Arbeitsformular::geschlossen, this,
                [&geschlossen](Arbeitsformular *f) { geschlossen << f->nummer(); });
    }
    // True here, as nothing holds a form open.
    QVERIFY(h->SchliesseFormulare(behalten));
    QCOMPARE(geschlossen, reihenfolge);
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(h->formular(n) != nullptr, n == behalten);
}

// --- Navigator panel ---

void TstHauptForm::navigatorDesVorderstenFormulars()
{
    THauptForm *h = m_u->starten();
    // Right after the start, form 2 is the championship form, and its navigator is the one in the
    // panel.
    auto *meister = qobject_cast<TMeisterForm *>(h->formular(2));
    QVERIFY(meister);
    TcxGlobalNavigator *navMeister = meister->navigator();
    QCOMPARE(h->aktuellerNavigator(), navMeister);
    QVERIFY(navMeister->isEnabled());
    // "Neutral" is the championship form's group right after the start.
    QCOMPARE(h->GroupInfoLabel->text(), QStringLiteral("Neutral"));
    // The window's own navigator stays hidden while a form supplies one.
    QVERIFY(!h->nav_Default->isVisible());

    h->ZeigeMitgliedForm(1);
    TcxGlobalNavigator *navMitglied = h->formular(1)->navigator();
    QCOMPARE(h->aktuellerNavigator(), navMitglied);
    QVERIFY(navMitglied->isEnabled());
    // Only the front form's navigator is enabled; the covered form's navigator is disabled, not
    // removed.
    QVERIFY(!navMeister->isEnabled());
    QCOMPARE(h->GroupInfoLabel->text(), QStringLiteral("Mitglied"));

    // A group switch of the covered form must not reach the label of the one in front.
    meister->navigator()->SetCurrentGroup(QStringLiteral("Start"));
    QCOMPARE(h->GroupInfoLabel->text(), QStringLiteral("Mitglied"));

    h->ZeigeMeisterForm(2);
    QCOMPARE(h->aktuellerNavigator(), navMeister);
    QVERIFY(navMeister->isEnabled());
    QVERIFY(!navMitglied->isEnabled());
    // Brought forward again, the championship form shows the group it was switched to while
    // covered.
    QCOMPARE(h->GroupInfoLabel->text(), QStringLiteral("Start"));

    // The form in front closes: the one below it gets its navigator back.
    QVERIFY(h->SchliesseFormulare(1));
    QCOMPARE(h->formularVorne(), h->formular(1));
    QCOMPARE(h->aktuellerNavigator(), navMitglied);
    QVERIFY(navMitglied->isEnabled());
    QCOMPARE(h->GroupInfoLabel->text(), QStringLiteral("Mitglied"));

    // None left: the main window's own navigator.
    QVERIFY(h->SchliesseFormulare(0));
    // With no form left, the default navigator takes over and the label is cleared.
    QCOMPARE(h->aktuellerNavigator(), h->nav_Default);
    QVERIFY(h->nav_Default->isEnabled());
    QVERIFY(h->nav_Default->isVisible());
    QCOMPARE(h->GroupInfoLabel->text(), QString());
    ShellUmgebung::aufraeumen();
    // The forms' navigators went with the forms; only the default one stays in the panel.
    QCOMPARE(h->navPanel->findChildren<TcxGlobalNavigator *>().size(), 1);
}

void TstHauptForm::navigatorZweimalUebergeben()
{
    THauptForm *h = m_u->starten();
    TcxGlobalNavigator *nav = h->formular(2)->navigator();
    // Handing over the same navigator twice must not add it to the layout a second time.
    h->SetzeNavigator(nav);
    h->SetzeNavigator(nav);
    QCOMPARE(h->aktuellerNavigator(), nav);
    QVERIFY(nav->isEnabled());
    QVERIFY(nav->isVisible());
    int sichtbar = 0;
    const auto navigatoren = h->navPanel->findChildren<TcxGlobalNavigator *>();
    for (TcxGlobalNavigator *n : navigatoren)
        sichtbar += n->isVisible() ? 1 : 0;
    QCOMPARE(sichtbar, 1);
    // The navigator has to be the last item in the panel's layout.
    QCOMPARE(h->navPanel->layout()->indexOf(nav), h->navPanel->layout()->count() - 1);
}

void TstHauptForm::enterAlsTab()
{
    THauptForm *h = m_u->starten();
    // Keyboard focus works only in an active window, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowActive(h));
    h->ZeigeOptionenForm(1);
    auto *o = qobject_cast<TOptionenForm *>(h->formularVorne());
    o->ed_Verband->setFocus();
    QVERIFY(o->ed_Verband->hasFocus());
    QTest::keyClick(o->ed_Verband, Qt::Key_Return);
    // Return moves the focus on, like Tab, and the focus stays inside the main window.
    QVERIFY(!o->ed_Verband->hasFocus());
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->window(), h);

    // A cell grid keeps Enter for itself.
    h->ZeigeMeisterForm(4);
    auto *m = qobject_cast<TMeisterForm *>(h->formularVorne());
    // A QTableWidget is added to the page for this test, to represent a cell grid.
    auto *raster = new QTableWidget(2, 2, m->ts_Alles);
    m->ts_Alles->layout()->addWidget(raster);
    raster->show();
    raster->setFocus();
    QVERIFY(raster->hasFocus());
    QTest::keyClick(raster, Qt::Key_Return);
    // Return inside the grid keeps the focus there.
    QVERIFY(raster->hasFocus());
}

// --- "Startdaten ausgeben" ---

void TstHauptForm::startdatenAusgebenFreigabe_data()
{
    // The Frei values of the TALBRIX rows, one row per value, with Ident counting from 1.
    QTest::addColumn<QStringList>("frei");
    QTest::addColumn<bool>("erlaubt");
    QTest::newRow("keine Veranstaltung") << QStringList{} << true;
    QTest::newRow("alle freigegeben") << QStringList{"J", "J"} << true;
    // A single "N" blocks the export; any other value, empty or "x", does not.
    QTest::newRow("eine nicht freigegeben") << QStringList{"J", "N"} << false;
    QTest::newRow("anderer Wert") << QStringList{"", "x"} << true;
}

void TstHauptForm::startdatenAusgebenFreigabe()
{
    QFETCH(QStringList, frei);
    QFETCH(bool, erlaubt);
    for (int i = 0; i < frei.size(); ++i)
        m_u->sql(QStringLiteral("INSERT INTO TALBRIX (Ident, Frei) VALUES (?, ?)"), {i + 1, frei[i]});
    THauptForm *h = m_u->starten(false);
    // Before the window is shown the command is off; the release is decided when the window shows.
    QVERIFY(!h->mi_Export->isEnabled());
    h->show();
    QCOMPARE(h->mi_Export->isEnabled(), erlaubt);
    // Releasing by hand enables the command, whatever the database said.
    h->ExportFreigeben(true);
    QVERIFY(h->mi_Export->isEnabled());
}

void TstHauptForm::startdatenAusgebenOhneDatenbank()
{
    // Without the database, DataModuleCreate throws. ShellUmgebung catches it, sets
    // fehlerBeimStart and still creates the window.
    QVERIFY(QFile::remove(m_u->ordner.datenbankPfad()));
    THauptForm *h = m_u->starten();
    QVERIFY(m_u->fehlerBeimStart);
    QVERIFY(!h->mi_Export->isEnabled());
    // With no club read, the caption is the program name alone.
    QCOMPARE(h->windowTitle(), QStringLiteral("Kadrelon an den Kreis"));
    // The failed check is reported like any engine error, and the program goes on.
    QVERIFY(!m_skript->protokoll().isEmpty());
    QCOMPARE(m_skript->protokoll().last().art, Dialoge::Art::Fehler);
    QVERIFY(h->isVisible());
}

void TstHauptForm::outlookEinstellungGiltBeimStart_data()
{
    // "-" writes no key at all; any other value is written as it stands.
    QTest::addColumn<QString>("wert"); // INI Global/Outlook; "-": missing
    QTest::addColumn<bool>("sichtbar");
    QTest::newRow("N") << "N" << false;
    QTest::newRow("J") << "J" << true;
    // Only exactly "J" or a missing key shows the bar; lower-case "j" hides it like any other
    // value.
    QTest::newRow("fehlt") << "-" << true;
    QTest::newRow("anderer Wert") << "x" << false;
    QTest::newRow("klein geschrieben") << "j" << false;
}

void TstHauptForm::outlookEinstellungGiltBeimStart()
{
    QFETCH(QString, wert);
    QFETCH(bool, sichtbar);
    if (wert != u"-")
        m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Outlook"), wert);
    THauptForm *h = m_u->starten();
    QCOMPARE(h->p_Outlook->isVisible(), sichtbar);
    // The settings dialog shows the choice that is in effect.
    h->ZeigeOptionenForm(2);
    auto *o = qobject_cast<TOptionenForm *>(h->formularVorne());
    QVERIFY(o);
    // The settings form's two radio buttons show the setting in effect, one checked and the other
    // not.
    QCOMPARE(o->rb_MitOutlook->isChecked(), sichtbar);
    QCOMPARE(o->rb_OhneOutlook->isChecked(), !sichtbar);
}

// --- Exchange dialog ---

void TstHauptForm::austausch_data()
{
    // 1 is "Startdaten einlesen" (mi_Import), 2 is "Startdaten ausgeben" (mi_Export), 3 is
    // "Veranstalter auswählen" (mi_Veranstalter).
    QTest::addColumn<int>("modus");
    QTest::addColumn<bool>("ergebnis");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<bool>("beendet");
    // A successful read-in reports in one box, with CR-LF line ends, and ends the program.
    QTest::newRow("einlesen") << 1 << true
                              << QStringList{"Die Mitglieds- und Stammdaten sind übernommen.\r\nDas Programm wird nun "
                                             "beendet.\r\nStarten Sie bitte das Programm neu."}
                              << true;
    QTest::newRow("einlesen abgebrochen") << 1 << false << QStringList{} << false;
    QTest::newRow("Veranstaltung gewählt") << 3 << true << QStringList{"Die Veranstaltung wurde gewechselt."} << true;
    QTest::newRow("Veranstaltung nicht gewählt") << 3 << false << QStringList{} << false;
    // Output never ends the program; the dialog's result of false gives no box.
    QTest::newRow("ausgeben") << 2 << false << QStringList{} << false;
}

void TstHauptForm::austausch()
{
    QFETCH(int, modus);
    QFETCH(bool, ergebnis);
    QFETCH(QStringList, meldungen);
    QFETCH(bool, beendet);
    m_u->verein(QStringLiteral("4711"), QStringLiteral("SV"), QStringLiteral("Hütte"));
    m_u->sportjahr(2024);
    // A search value is stored so the test can see whether the read-in resets it.
    m_u->ini().schreiben(QStringLiteral("Suche"), QStringLiteral("Name"), QStringLiteral("Mül"));
    THauptForm *h = m_u->starten();
    h->ZeigeMitgliedForm(1);
    QList<int> aufrufe;
    int offeneFormulare = -1;
    // Replaces the real dialog; records the mode and counts the work forms still open at the
    // moment of the call.
    h->ImportDialog = [&](QWidget *, int m) {
        aufrufe << m;
        offeneFormulare = 0;
        for (int n = 1; n <= 4; ++n)
            offeneFormulare += h->formular(n) ? 1 : 0;
        // For a chosen event, the lambda writes the INI values that the real dialog would store.
        if (m == 3 && ergebnis) {
            // The dialog stores the chosen event.
            m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Ident"), QStringLiteral("3"));
            m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Behindert"), QStringLiteral("J"));
            m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Veranstaltung"), QStringLiteral("Bezirk"));
        }
        return ergebnis;
    };
    QAction *befehl = modus == 1 ? h->mi_Import : modus == 2 ? h->mi_Export : h->mi_Veranstalter;
    // Enabled by hand, so the trigger reaches its handler whatever the start decided about the
    // export.
    befehl->setEnabled(true);
    const QString titelVorher = h->windowTitle();
    // Boxes from the start are cleared, so only those of the command are compared.
    m_skript->leeren();
    befehl->trigger();

    QCOMPARE(aufrufe, QList<int>{modus});
    // Every command closes all work forms before the dialog opens.
    QCOMPARE(offeneFormulare, 0);
    QCOMPARE(m_skript->texte(), meldungen);
    // The global main window is null exactly when the program ended.
    QCOMPARE(HauptForm == nullptr, beendet);
    QCOMPARE(h->isVisible(), !beendet);
    // Since the forms were closed, the window's own navigator is back.
    QCOMPARE(h->aktuellerNavigator(), h->nav_Default);
    const QString suche = m_u->ini().lesen(QStringLiteral("Suche"), QStringLiteral("Name"), QString());
    // Only a successful read-in sets the name search, and the first-name search too, to "%".
    QCOMPARE(suche, modus == 1 && ergebnis ? QStringLiteral("%") : QStringLiteral("Mül"));
    if (modus == 1 && ergebnis)
        QCOMPARE(m_u->ini().lesen(QStringLiteral("Suche"), QStringLiteral("Vorname"), QString()), QStringLiteral("%"));
    if (modus == 3 && ergebnis) {
        QCOMPARE(DataModule1->AktIdent, 3);
        QCOMPARE(DataModule1->AktBehindert, QStringLiteral("J"));
        // After a change of event, Ident and Behindert come from the INI again and the caption
        // shows "Bezirk".
        QCOMPARE(h->windowTitle(), QStringLiteral("Kadrelon an den Kreis für 4711 SV Hütte - 2024   Veranstaltung Bezirk"));
    } else {
        QCOMPARE(h->windowTitle(), titelVorher);
    }
}

void TstHauptForm::startdatenAusgebenOeffnetNichtsWieder()
{
    THauptForm *h = m_u->starten();
    h->ZeigeDruckForm(1);
    h->ImportDialog = [](QWidget *, int) { return false; };
    // The click handler is called directly; the dialog is cancelled.
    h->mi_ExportClick();
    for (int n = 1; n <= 4; ++n)
        QVERIFY(!h->formular(n));
    // Forms closed for the dialog are not opened again after a cancel.
    QVERIFY(!h->formularVorne());
}

void TstHauptForm::austauschMeldungIstSchlicht_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("text");
    QTest::newRow("einlesen") << 1
                              << "Die Mitglieds- und Stammdaten sind übernommen.\r\nDas Programm wird nun beendet.\r\n"
                                 "Starten Sie bitte das Programm neu.";
    QTest::newRow("Veranstaltung gewählt") << 3 << "Die Veranstaltung wurde gewechselt.";
}

void TstHauptForm::austauschMeldungIstSchlicht()
{
    QFETCH(int, modus);
    QFETCH(QString, text);
    THauptForm *h = m_u->starten();
    h->ImportDialog = [](QWidget *, int) { return true; };
    // The box on the screen this time.
    m_skript.reset();
    // The box is shown for real and closed with Ok; its caption, text, icon and buttons are
    // recorded.
    const GezeigteBox g = boxAnsehen([&] { (modus == 1 ? h->mi_Import : h->mi_Veranstalter)->trigger(); }, QMessageBox::Ok);
    // The shown text is what Dialoge::anzeigetext makes of the message, and it contains no CR.
    QCOMPARE(g.text, Dialoge::anzeigetext(text));
    QVERIFY(!g.text.contains(u'\r'));
    QCOMPARE(g.titel, QStringLiteral("Kadrelon an den Kreis"));
    QCOMPARE(g.symbol, QMessageBox::NoIcon);
    QCOMPARE(g.knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
    // As in austausch, both commands end the program after the box.
    QVERIFY(HauptForm == nullptr);
}

// --- Help ---

void TstHauptForm::hilfeOhneDatei()
{
    THauptForm *h = m_u->starten();
    m_skript->leeren();
    // No help file was written into the folder.
    h->mi_Hilfe->trigger();
    // The message names the file and the folder looked in.
    QCOMPARE(m_skript->texte().size(), 1);
    const QString text = m_skript->texte().first();
    QVERIFY2(text.startsWith(QStringLiteral("Die Hilfedatei \"SKARBEL.html\" wurde nicht gefunden.")), qPrintable(text));
    // The message names the cleaned program folder in native separators.
    QVERIFY2(text.contains(QDir::toNativeSeparators(QDir::cleanPath(m_u->ordner.ordner()))), qPrintable(text));
}

void TstHauptForm::hilfeMitDatei()
{
    // The file is written as "Skarbel.html" while the message names "SKARBEL.html"; the command
    // finds the file either way.
    const QString datei = m_u->ordner.schreiben(QStringLiteral("Skarbel.html"), "<html>Hilfe</html>");
    // No xdg-open: the file goes to Qt's own way of opening it.
    Oeffnerpfad ohneOeffner;
    Desktop desktop;
    // Registered before the start, so every file URL from the help command reaches the Desktop
    // object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "oeffnen");
    THauptForm *h = m_u->starten();
    m_skript->leeren();
    h->mi_Hilfe->trigger();
    // Removed right after the trigger, while desktop still exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(m_skript->texte(), QStringList{});
    // Exactly one URL, that of the help file, and no box.
    QCOMPARE(desktop.geoeffnet, QList<QUrl>{QUrl::fromLocalFile(datei)});
}

// No program on the computer shows HTML: the box says so and names the file to open by hand,
// so it does not read as if the file were broken.
void TstHauptForm::hilfeOhneAnzeigeprogramm()
{
    // The offscreen platform has no program to open a document with, as such a computer.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("only the offscreen platform is sure to lack a program that shows HTML");
    const QString datei = m_u->ordner.schreiben(QStringLiteral("Skarbel.html"), "<html>Hilfe</html>");
    Oeffnerpfad ohneOeffner;
    THauptForm *h = m_u->starten();
    m_skript->leeren();
    // The offscreen platform warns that it cannot open documents; the warning is expected here and
    // kept out of the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not support .*openDocument")));
    h->mi_Hilfe->trigger();
    const QString erwartet = QStringLiteral("Es wurde kein Programm gefunden, das die Hilfe anzeigen kann.\n"
                                            "Bitte öffnen Sie die Hilfedatei von Hand, zum Beispiel in einem "
                                            "Webbrowser:\n")
                             + QDir::toNativeSeparators(datei);
    QCOMPARE(m_skript->texte(), QStringList{erwartet});
    // The box is a notice, not an error.
    QCOMPARE(m_skript->protokoll().first().art, Dialoge::Art::Hinweis);
}

// xdg-open found: the box follows from how it ends. It gets the help file, and a box names
// that file whenever the help is not shown.
void TstHauptForm::hilfeUeberOeffner_data()
{
    QTest::addColumn<QByteArray>("skript");
    QTest::addColumn<bool>("laeuft"); // the script runs and notes the file it was given
    QTest::addColumn<QString>("grund"); // the box's first line; "" for no box

    // Writes its first argument into "geoeffnet" beside the script; printf '%s' adds no newline,
    // so the file can be compared exactly with the path.
    const QByteArray notieren = "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/geoeffnet\"\n";
    const QString keinProgramm = QStringLiteral("Es wurde kein Programm gefunden, das die Hilfe anzeigen kann.");
    const QString gescheitert = QStringLiteral(
        "Die Hilfe konnte nicht angezeigt werden: Das Programm, das sie öffnen sollte (xdg-open), ist gescheitert.");
    // Exit 0 means shown: no box.
    QTest::newRow("gezeigt") << notieren + "exit 0\n" << true << QString();
    // Exit code 3 gives the "no program" reason.
    QTest::newRow("kein Programm für HTML") << notieren + "exit 3\n" << true << keinProgramm;
    QTest::newRow("gescheitert") << notieren + "exit 4\n" << true << gescheitert;
    // The script kills itself with a signal; this counts as failed, like an exit code of 4.
    QTest::newRow("abgestürzt") << notieren + "kill -KILL $$\n" << true << gescheitert;
    // The interpreter in the first line does not exist, so the process never starts and the script
    // writes nothing.
    QTest::newRow("startet nicht") << QByteArray("#!/gibt/es/nicht\n") << false << gescheitert;
}

void TstHauptForm::hilfeUeberOeffner()
{
    QFETCH(QByteArray, skript);
    QFETCH(bool, laeuft);
    QFETCH(QString, grund);
    const QString datei = m_u->ordner.schreiben(QStringLiteral("SKARBEL.html"), "<html>Hilfe</html>");
    Oeffnerpfad pfad(skript);
    THauptForm *h = m_u->starten();
    m_skript->leeren();
    h->mi_Hilfe->trigger();
    // The opener's end reaches the window through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(h->findChildren<QProcess *>().isEmpty(), 60000);
    // The script receives the plain file path, not a file URL.
    QCOMPARE(pfad.gelesen(QStringLiteral("geoeffnet")), laeuft ? datei : QString());
    QCOMPARE(m_skript->texte(), grund.isEmpty() ? QStringList() : QStringList{hilfeVonHand(grund, datei)});
    if (!grund.isEmpty())
        QCOMPARE(m_skript->protokoll().first().art, Dialoge::Art::Hinweis);
}

// While the opener runs, the window goes on: the command has returned and no box stands.
void TstHauptForm::hilfeOeffnerBlockiertNicht()
{
    m_u->ordner.schreiben(QStringLiteral("SKARBEL.html"), "<html>Hilfe</html>");
    // The opener ends when the test lets it, or by itself after half a minute: a command that
    // waited for it would return with the opener ended, which the state below catches.
    Oeffnerpfad pfad(wartenderOeffner);
    THauptForm *h = m_u->starten();
    m_skript->leeren();
    h->mi_Hilfe->trigger();
    // Straight after the trigger, the opener still runs: the command returned without waiting for
    // it.
    QProcess *oeffner = h->findChild<QProcess *>();
    QVERIFY(oeffner);
    QVERIFY(oeffner->state() != QProcess::NotRunning);
    QCOMPARE(m_skript->texte(), QStringList{});
    // Creating "weiter" lets the script's loop stop; it then exits with 3.
    QFile weiter(pfad.datei(QStringLiteral("weiter")));
    QVERIFY(weiter.open(QIODevice::WriteOnly));
    weiter.close();
    QTRY_VERIFY_WITH_TIMEOUT(h->findChildren<QProcess *>().isEmpty(), 60000);
    // Exit 3 gives exactly one box, the "no program" notice.
    QCOMPARE(m_skript->texte().size(), 1);
}

// The program ends while the opener still runs (it keeps the browser it started in the
// foreground): the opener's end reports nothing into the window that goes.
void TstHauptForm::hilfeFensterEndetVorDemOeffner()
{
    m_u->ordner.schreiben(QStringLiteral("SKARBEL.html"), "<html>Hilfe</html>");
    Oeffnerpfad pfad(wartenderOeffner);
    THauptForm *h = m_u->starten();
    m_skript->leeren();
    h->mi_Hilfe->trigger();
    // A QPointer, so the check below can see whether the process object was deleted.
    QPointer<QProcess> oeffner = h->findChild<QProcess *>();
    QVERIFY(oeffner);
    // The opener is a child of the window and is deleted with it; QProcess ends a running process
    // when it is destroyed.
    m_u->beenden();
    QVERIFY(!oeffner);
    // No box is shown for an opener whose window has gone.
    QCOMPARE(m_skript->texte(), QStringList{});
}

QTEST_MAIN(TstHauptForm)
#include "tst_hauptform.moc"
