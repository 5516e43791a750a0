/*
 * Drives the print form TDruckForm offscreen. A DruckUmgebung supplies database and folders, a
 * TestFenster records releases and the protocol's questions and status, and a DialogSkript records
 * each message box. init() builds these for every test and cleanup() tears them down again, so the
 * only state that lasts between tests is the static warning list and the application font. Modal
 * dialogs such as print, page setup and file are reached through QTimer::singleShot(0, …), whose
 * callback runs inside the dialog's own event loop once it is shown and then closes it. Reports
 * start from their buttons, and the checks read the preview, the page field, the zoom bar, the
 * written files and the recorded boxes.
 */
#include "druckumgebung.h"

#include "dialoge.h"
#include "druckform.h"
#include "formulargestalten.h"
#include "hauptfenster.h"
#include "testfenster.h"
#include "uebergabeprotokoll.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QLineEdit>
#include "seitenansicht.h"
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace RegelFixture;

namespace {

using Fenster = TestFenster<>;

// Collects every warning Qt writes while it lives, except the offscreen platform's note that
// it does not pass size hints on (no window system, nothing to mend).
class Warnungen
{
public:
    // Puts melden in place as Qt's message handler and keeps the one it replaces, which the
    // destructor restores. The texts are static and outlive each instance, so callers clear them
    // first.
    Warnungen() { s_vorher = qInstallMessageHandler(&Warnungen::melden); }
    ~Warnungen() { qInstallMessageHandler(s_vorher); }
    static QStringList &texte() { return s_texte; }

private:
    // Keeps warnings and worse but drops debug and info messages and the offscreen size-hint note.
    // Every message, kept or not, is still handed to the previous handler, so the output stays as
    // before.
    static void melden(QtMsgType typ, const QMessageLogContext &kontext, const QString &text)
    {
        if (typ != QtDebugMsg && typ != QtInfoMsg && !text.contains(QLatin1String("propagateSizeHints")))
            s_texte << text;
        s_vorher(typ, kontext, text);
    }
    static inline QtMessageHandler s_vorher = nullptr;
    static inline QStringList s_texte;
};

// The report buttons, each with the report's own name.
void berichte()
{
    // The columns hold the button's object name and the name the report is printed under; two
    // tests' data functions share them.
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("name");
    QTest::newRow("Ergebniseingabeliste") << "bt_EEingabe" << "Ergebniseingabeliste";
    QTest::newRow("Mannschaftsliste") << "bt_MErgebnis" << "Liste zur Bildung von Mannschaften";
    QTest::newRow("Übergabeprotokoll") << "bt_Einzel" << "Übergabeprotokoll";
}

} // namespace

// The print form offscreen: reports into the preview, zoom and page navigation, the RTF
// protocol with its notice, and errors that keep the form on its selection page.
class TstDruckForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void protokollInDieVorschau();
    void listenInDieVorschau();
    void seitenfeld_data();
    void seitenfeld();
    void zoom();
    void zoomSchieberBleibtBeimBlaettern();
    void fehlerBleibtAufDerAuswahl();
    void rtfMitHinweis();
    void rtfLauf_data();
    void rtfLauf();
    void protokollOhneVeranstaltungWarnt();
    void druckdialogSeitenbereich();
    void seitenfeldGrosseSchrift();
    void einstellungenWaehlenPapier();
    void pfadAbbrechenBehaeltOrdner();
    void pfadDialogBeginntImAusgabeordner_data();
    void pfadDialogBeginntImAusgabeordner();
    void schliessenSchreibtZoom();
    void vorschauOhneWarnung_data();
    void vorschauOhneWarnung();
    void druckInDateiTraegtDenNamen_data();
    void druckInDateiTraegtDenNamen();
    void druckdateiImEigenenOrdner();

private:
    void vieleStarts(int anzahl);

    // Database and folders for one test, rebuilt by init().
    std::unique_ptr<DruckUmgebung> m_u;
    std::unique_ptr<Fenster> m_fenster;
    std::unique_ptr<DialogSkript> m_skript;
    // A QPointer turns null when a test deletes the form itself, so the delete in cleanup() then
    // has nothing to delete.
    QPointer<TDruckForm> m_form;
};

void TstDruckForm::init()
{
    // The environment comes first and the form is built on the window. cleanup() therefore deletes
    // the form before the window and the environment.
    m_u = std::make_unique<DruckUmgebung>();
    m_fenster = std::make_unique<Fenster>();
    m_skript = std::make_unique<DialogSkript>();
    m_form = new TDruckForm(*m_fenster);
    m_form->resize(900, 700);
    m_form->show();
}

void TstDruckForm::cleanup()
{
    delete m_form;
    m_skript.reset();
    m_fenster.reset();
    m_u.reset();
}

void TstDruckForm::vieleStarts(int anzahl)
{
    // Each member number is 9 followed by i in seven zero-padded digits, so i = 5 gives 90000005
    // and the name Zander005. Each member gets one start whose last value is 200 + i, and 80 such
    // starts are used wherever two list pages are needed.
    for (int i = 0; i < anzahl; ++i) {
        const QString nr = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
        RegelFixture::mitgliedAnlegen(m_u->db(), nr, QStringLiteral("Zander%1").arg(i, 3, 10, QLatin1Char('0')),
                                      QStringLiteral("Uwe"), QStringLiteral("1990"), QStringLiteral("M"),
                                      QStringLiteral("N"));
        m_u->start(nr, QStringLiteral("110"), QStringLiteral("10"), 200 + i);
    }
}

// A complete team printed as a protocol shows no box and opens the print page with a one-page
// preview in zoom mode 2. It releases once with true, marks the event J and leaves the report file
// on disk.
void TstDruckForm::protokollInDieVorschau()
{
    m_u->vollstaendigeMannschaft();
    m_form->bt_Einzel->click();
    QVERIFY2(m_skript->texte().isEmpty(), qPrintable(m_skript->texte().join(u'|')));
    QCOMPARE(m_form->pc_Druck->currentWidget(), m_form->ts_Drucken);
    QVERIFY(m_form->vorschauLaeuft());
    QCOMPARE(m_form->sb_Druckvorschau->seitenzahl(), 1);
    QCOMPARE(m_form->zoomModus(), 2);
    // One page: no page count, both page buttons off.
    QVERIFY(!m_form->li_DruckAnzahlSeiten->isVisible());
    QVERIFY(!m_form->bt_Vor->isEnabled());
    QVERIFY(!m_form->bt_Zurueck->isEnabled());
    QCOMPARE(m_fenster->freigaben, QList<bool>{true});
    QCOMPARE(m_u->frei(), QStringLiteral("J"));
    QVERIFY(QFile::exists(m_u->datenmodul->Druckdatei));
    QCOMPARE(m_fenster->protokoll.aktuellerStatus, QString());
    // Ende goes back to the selection page.
    m_form->bt_Ende->click();
    QCOMPARE(m_form->pc_Druck->currentWidget(), m_form->ts_Ergebnisse);
    QVERIFY(m_form->vorschauLaeuft()); // the preview stays until the next report
}

void TstDruckForm::listenInDieVorschau()
{
    // After one step forward, the next report starts again at page 1, and its title stands among
    // its first four texts.
    vieleStarts(80);
    m_form->bt_EEingabe->click();
    QVERIFY2(m_skript->texte().isEmpty(), qPrintable(m_skript->texte().join(u'|')));
    QVERIFY(m_form->seitenzahl() >= 2);
    QCOMPARE(m_form->sb_Druckvorschau->seitenzahl(), m_form->seitenzahl());
    QVERIFY(m_form->li_DruckAnzahlSeiten->isVisible());
    QCOMPARE(m_form->lb_AnzahlSeiten->text(), QStringLiteral("%1 Seiten").arg(m_form->seitenzahl()));
    QVERIFY(m_form->bt_Vor->isEnabled());
    m_form->bt_Vor->click();
    QCOMPARE(m_form->aktuelleSeite(), 2);
    QCOMPARE(m_form->ed_Seite->text(), QStringLiteral("2"));
    QVERIFY(m_form->bt_Zurueck->isEnabled());

    m_form->bt_MErgebnis->click();
    QVERIFY(m_form->vorschauLaeuft());
    QCOMPARE(m_form->aktuelleSeite(), 1);
    QVERIFY(m_form->dokument()->texte(1).mid(0, 4).contains(QStringLiteral("Liste zur Bildung von Mannschaften")));
    QCOMPARE(m_fenster->freigaben, QList<bool>()); // only the protocol releases
}

// A negative seite means the report's page count, which is read once the report is built, so 99
// lands on the last page.
void TstDruckForm::seitenfeld_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("seite");
    QTest::newRow("keine Zahl") << "abc" << 1;
    QTest::newRow("null") << "0" << 1;
    QTest::newRow("zu groß") << "99" << -1;
    QTest::newRow("zwei") << "2" << 2;
}

void TstDruckForm::seitenfeld()
{
    QFETCH(QString, eingabe);
    QFETCH(int, seite);
    vieleStarts(80);
    m_form->bt_EEingabe->click();
    const int n = m_form->seitenzahl();
    QVERIFY(n >= 2);
    if (seite < 0)
        seite = n;
    m_form->ed_Seite->setText(eingabe);
    // The exit handler is called directly: it moves to the page and writes back the page shown, so
    // "abc" reads 1 afterwards.
    m_form->ed_SeiteExit();
    QCOMPARE(m_form->aktuelleSeite(), seite);
    QCOMPARE(m_form->ed_Seite->text(), QString::number(seite));
}

// Position 10 gives 10 percent and position 2 gives 125 − 2 × 12.5 = 100. The whole-page button
// picks a zoom of its own and stores it in the ini file. The bar then shows 10 minus zoom / 12.5,
// rounded and clamped, so a zoom of 60 gives 10 − 5 = 5.
void TstDruckForm::zoom()
{
    m_u->vollstaendigeMannschaft();
    m_form->bt_Einzel->click();
    // The page width may already stand at any position but the bottom one.
    m_form->sb_Zoom->setValue(10); // zoom 0: the preview shows 10 percent
    QCOMPARE(m_form->zoomModus(), 0);
    QCOMPARE(qRound(m_form->sb_Druckvorschau->zoom() * 100), 10);
    m_form->sb_Zoom->setValue(2);
    QCOMPARE(qRound(m_form->sb_Druckvorschau->zoom() * 100), 100);
    m_form->bt_GanzeSeite->click();
    QCOMPARE(m_form->zoomModus(), 1);
    const int ganz = qRound(m_form->sb_Druckvorschau->zoom() * 100);
    QCOMPARE(m_u->ini().GetZoom(), ganz);
    // The track bar follows the preview without setting the zoom back.
    QCOMPARE(m_form->sb_Zoom->value(), std::clamp(10 - qRound(10.0 * ganz / 125), 0, 10));
    QCOMPARE(qRound(m_form->sb_Druckvorschau->zoom() * 100), ganz);
}

void TstDruckForm::zoomSchieberBleibtBeimBlaettern()
{
    // Only a change of the zoom moves the track bar: paging keeps the position the user set,
    // even at the bottom, where the preview shows 10 percent for the zoom 0.
    vieleStarts(80);
    m_form->bt_EEingabe->click();
    QVERIFY(m_form->seitenzahl() >= 2);
    // Position 10 is the bar's bottom and mode 0; paging must leave it there.
    m_form->sb_Zoom->setValue(10);
    m_form->bt_Vor->click();
    QCOMPARE(m_form->aktuelleSeite(), 2);
    QCOMPARE(m_form->sb_Zoom->value(), 10);
    QCOMPARE(qRound(m_form->sb_Druckvorschau->zoom() * 100), 10);
    m_form->bt_Zurueck->click();
    QCOMPARE(m_form->sb_Zoom->value(), 10);
    QCOMPARE(m_form->zoomModus(), 0);
}

void TstDruckForm::fehlerBleibtAufDerAuswahl()
{
    // A member whose year of birth is not a whole number: the message names the member, the form
    // stays on the selection page, and nothing is released, shown as status or counted as
    // progress.
    m_u->start(Lind, QStringLiteral("110"), QStringLiteral("10"), 280);
    m_form->bt_Einzel->click();
    QCOMPARE(m_skript->texte(), QStringList{QStringLiteral(
                                    "Der Jahrgang „19x0“ des Mitglieds Lind, Max (Nr. 00000012) ist keine ganze Zahl.")});
    QCOMPARE(m_form->pc_Druck->currentWidget(), m_form->ts_Ergebnisse);
    QVERIFY(!m_form->vorschauLaeuft());
    QCOMPARE(m_fenster->freigaben, QList<bool>());
    QCOMPARE(m_fenster->protokoll.aktuellerStatus, QString());
    QCOMPARE(m_fenster->protokoll.aktuellerFortschritt, 0);
}

void TstDruckForm::rtfMitHinweis()
{
    // With the output folder set, the RTF protocol goes to a file named after the club number and
    // only a notice follows, with no preview. The text holds two spaces before the name and a
    // CRLF.
    m_u->ini().SetLaufwerkAus(m_u->ordner.ordner());
    m_u->vollstaendigeMannschaft();
    m_form->bt_EinzelRTF->click();
    QCOMPARE(m_skript->texte(),
             QStringList{QStringLiteral("Die Übergabeliste ist als  4711.RTF\r\nim gewählten Ordner erstellt worden")});
    QVERIFY(QFile::exists(m_u->ordner.datei(QStringLiteral("4711.RTF"))));
    QCOMPARE(m_fenster->freigaben, QList<bool>{true});
    QCOMPARE(m_form->pc_Druck->currentWidget(), m_form->ts_Ergebnisse); // no preview

    // Overwrite answered No: nothing further.
    m_skript->leeren();
    m_fenster->protokoll.antworten = {false};
    m_form->bt_EinzelRTF->click();
    // The second run finds the file and asks once; answering No ends the run without a notice.
    QCOMPARE(m_fenster->protokoll.fragen.size(), 1);
    QCOMPARE(m_skript->texte(), QStringList());
}

void TstDruckForm::rtfLauf_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QList<int>>("arten"); // Dialoge::Art of each box in turn
    QTest::addColumn<QString>("text");     // of the first box; empty: the success notice
    QTest::addColumn<bool>("freigabe");
    // arten lists the kind of every box shown, in order. %1 in the missing-folder text is replaced
    // by the temporary folder before the comparison.
    const int hinweis = int(Dialoge::Art::Hinweis);
    QTest::newRow("ohne Starts") << "ohneStarts" << QList<int>{hinweis} << Uebergabeprotokoll::KeineDaten << false;
    QTest::newRow("Ordner fehlt") << "ordnerFehlt" << QList<int>{int(Dialoge::Art::Fehler)}
                                  << "Die Datei „%1fehlt/4711.RTF“ kann nicht erstellt werden: der Ordner „%1fehlt“ "
                                     "ist nicht vorhanden."
                                  << false;
    QTest::newRow("leere Vereinsnummer") << "leereVereinNr" << QList<int>{hinweis}
                                         << "Die Übergabeliste ist als  0815.RTF\r\nim gewählten Ordner erstellt worden"
                                         << true;
}

void TstDruckForm::rtfLauf()
{
    QFETCH(QString, fall);
    QFETCH(QList<int>, arten);
    QFETCH(QString, text);
    QFETCH(bool, freigabe);
    const QString ordner = m_u->ordner.ordner();
    // Written before each case and read back at the end.
    const QString alt = m_u->ordner.schreiben(QStringLiteral("aus/4711.RTF"), "Protokoll der Veranstaltung 1");
    m_u->ini().SetLaufwerkAus(m_u->ordner.datei(QStringLiteral("aus/")));
    m_u->vollstaendigeMannschaft();
    if (fall == QStringLiteral("ohneStarts")) {
        // Another event has no starts, so only the KeineDaten notice appears.
        m_u->datenmodul->AktIdent = AndereVeranstaltung;
    } else if (fall == QStringLiteral("ordnerFehlt")) {
        m_u->ini().SetLaufwerkAus(ordner + QStringLiteral("fehlt/"));
        text = text.arg(ordner);
    } else if (fall == QStringLiteral("leereVereinNr")) {
        m_u->datenmodul->Vereinsdaten.VereinNr = QStringLiteral("0815");
        // With every start's club number cleared, the file takes 0815 from the club data, so
        // 4711.RTF is left alone.
        m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ''"));
    }
    m_form->bt_EinzelRTF->click();
    QList<int> gezeigt;
    for (const DialogSkript::Eintrag &e : m_skript->protokoll())
        gezeigt << int(e.art);
    QCOMPARE(gezeigt, arten);
    QCOMPARE(m_skript->texte().value(0), text);
    QCOMPARE(m_fenster->freigaben, freigabe ? QList<bool>{true} : QList<bool>());
    // frei reads an event's release flag: it is J only in the case that writes the protocol, and
    // the other event stays N in every case.
    QCOMPARE(m_u->frei(), freigabe ? QStringLiteral("J") : QStringLiteral("N"));
    QCOMPARE(m_u->frei(AndereVeranstaltung), QStringLiteral("N"));
    // Event 1's protocol is never replaced by another run's.
    QFile f(alt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Protokoll der Veranstaltung 1"));
    // No overwrite question is asked, because no case writes to an existing file.
    QCOMPARE(m_fenster->protokoll.fragen, QStringList());
    QCOMPARE(m_form->pc_Druck->currentWidget(), m_form->ts_Ergebnisse);
}

void TstDruckForm::protokollOhneVeranstaltungWarnt()
{
    // With the event's row deleted from TALBRIX, the protocol still previews but warns once with
    // NichtFreigegeben and releases nothing. The count afterwards shows that the row is not
    // created again.
    m_u->db().ausfuehren(QStringLiteral("DELETE FROM TALBRIX WHERE Ident = ?"), {Veranstaltung});
    m_u->vollstaendigeMannschaft();
    m_form->bt_Einzel->click();
    QVERIFY(m_form->vorschauLaeuft());
    QCOMPARE(m_skript->protokoll().size(), 1);
    QCOMPARE(m_skript->protokoll().first().art, Dialoge::Art::Warnung);
    QCOMPARE(m_skript->texte(), QStringList{Uebergabeprotokoll::NichtFreigegeben(Veranstaltung)});
    QCOMPARE(m_fenster->freigaben, QList<bool>());
    QCOMPARE(m_u->db().wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX WHERE Ident = ?"), {Veranstaltung}).toInt(), 0);
}

void TstDruckForm::druckdialogSeitenbereich()
{
    vieleStarts(80);
    m_form->bt_EEingabe->click();
    const int n = m_form->seitenzahl();
    QVERIFY(n >= 2);
    int von = -1;
    int bis = -1;
    int hoechste = -1;
    // If no print dialog is the active modal widget, the values stay −1 and the checks below fail.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        von = dialog->fromPage();
        bis = dialog->toPage();
        hoechste = dialog->maxPage();
        dialog->reject();
    });
    m_form->bt_DruckenClick();
    QCOMPARE(von, 1);
    QCOMPARE(bis, n);
    QCOMPARE(hoechste, n);
}

void TstDruckForm::seitenfeldGrosseSchrift()
{
    // The page field must be at least 2 × the form's pixel size − 1, and at least 16 px, whatever
    // font the form has.
    const int formular = QFontInfo(m_form->font()).pixelSize();
    const int seite = QFontInfo(m_form->ed_Seite->font()).pixelSize();
    QVERIFY2(seite >= 2 * formular - 1, qPrintable(QStringLiteral("%1 / %2").arg(seite).arg(formular)));
    QVERIFY(seite >= 16);
}

void TstDruckForm::einstellungenWaehlenPapier()
{
    // A5 landscape is 21.0 × 14.8 cm, and the same 40 starts need more pages on it than on the
    // first layout. The dialog must show the form's own printer.
    vieleStarts(40);
    m_form->bt_EEingabe->click();
    const int a4Seiten = m_form->seitenzahl();
    QPrinter *gezeigt = nullptr;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        gezeigt = dialog->printer();
        // The officer's choice: A5 landscape.
        if (auto *format = dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")))
            format->setCurrentIndex(format->findText(QStringLiteral("A5"), Qt::MatchStartsWith));
        if (auto *quer = dialog->findChild<QRadioButton *>(QStringLiteral("landscape")))
            quer->click();
        dialog->accept();
    });
    m_form->bt_DruckerSetup->click();
    QCOMPARE(gezeigt, m_form->drucker());
    QCOMPARE(m_skript->texte(), QStringList());
    // The report shown is laid out again on the paper chosen.
    QVERIFY(m_form->vorschauLaeuft());
    QCOMPARE(m_form->papier(), QSizeF(21.0, 14.8));
    QCOMPARE(m_form->dokument()->papier, QSizeF(21.0, 14.8));
    QVERIFY(m_form->seitenzahl() > a4Seiten);
    QCOMPARE(m_form->sb_Druckvorschau->seitenzahl(), m_form->seitenzahl());
    // And so are the next reports.
    m_form->bt_MErgebnis->click();
    QCOMPARE(m_form->dokument()->papier, QSizeF(21.0, 14.8));
}

void TstDruckForm::pfadDialogBeginntImAusgabeordner_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::newRow("vorhanden") << true;
    QTest::newRow("fehlt") << false;
}

// An existing output folder is where the file dialog starts. A missing one must not be used, yet
// the dialog still opens in some folder.
void TstDruckForm::pfadDialogBeginntImAusgabeordner()
{
    QFETCH(bool, vorhanden);
    const QString aus = m_u->ordner.datei(QStringLiteral("ausgabe/"));
    if (vorhanden)
        QVERIFY(QDir().mkpath(aus));
    m_u->ini().SetLaufwerkAus(aus);
    QString gezeigt;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            gezeigt = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    m_form->bt_PfadClick();
    QVERIFY(!gezeigt.isEmpty());
    QCOMPARE(gezeigt == QDir(aus).absolutePath(), vorhanden);
}

void TstDruckForm::pfadAbbrechenBehaeltOrdner()
{
    // The folder dialog itself is the platform's; a cancelled choice must change nothing.
    m_u->ini().SetLaufwerkAus(m_u->ordner.ordner());
    const QString vorher = m_u->ini().GetLaufwerkAus();
    // Closes whichever modal widget is up, platform dialog or not, which counts as a cancel.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    m_form->bt_PfadClick();
    QCOMPARE(m_u->ini().GetLaufwerkAus(), vorher);
}

void TstDruckForm::schliessenSchreibtZoom()
{
    // Closing writes the form's own zoom over the 3 stored before; schliessen() must allow the
    // close.
    m_u->ini().SetZoom(3);
    QVERIFY(m_form->schliessen());
    QCOMPARE(m_u->ini().GetZoom(), 8);
}

void TstDruckForm::vorschauOhneWarnung_data()
{
    berichte();
}

// The preview in every zoom and on every page, and the printer's two dialogs opened from it,
// write no warning, with the application font the program sets at its start.
void TstDruckForm::vorschauOhneWarnung()
{
    QFETCH(QString, knopf);
    const QFont anwendung = QApplication::font();
    // Restores the application font when the test leaves, also through a failed check, because
    // SchriftSetzen() changes it for the whole application.
    struct Zurueck
    {
        QFont schrift;
        ~Zurueck() { QApplication::setFont(schrift); }
    } zurueck{anwendung};
    SchriftSetzen();
    vieleStarts(80);
    m_u->vollstaendigeMannschaft();
    Warnungen warnungen;
    // Collecting starts only after the data is built. The list is cleared because it is static and
    // still holds texts from earlier rows.
    warnungen.texte().clear();

    m_form->findChild<QPushButton *>(knopf)->click();
    QVERIFY(m_form->vorschauLaeuft());
    for (int position = 0; position <= 10; ++position) {
        m_form->sb_Zoom->setValue(position);
        // grab() paints the viewport offscreen, so every zoom is actually drawn.
        m_form->sb_Druckvorschau->viewport()->grab();
    }
    m_form->bt_GanzeSeite->click();
    // Steps through the pages until the forward button turns off at the last one.
    while (m_form->bt_Vor->isEnabled()) {
        m_form->bt_Vor->click();
        m_form->grab();
    }
    m_form->bt_Seitenbreite->click();
    m_form->grab();
    bool gezeigt = false;
    const auto zeigenUndSchliessen = [&gezeigt] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialog->grab();
            gezeigt = true;
            // reject is invoked by name as a slot, which works for any QDialog whatever its class.
            QMetaObject::invokeMethod(dialog, "reject");
        }
    };
    QTimer::singleShot(0, zeigenUndSchliessen);
    m_form->bt_DruckerSetupClick();
    QVERIFY(gezeigt);
    gezeigt = false;
    QTimer::singleShot(0, zeigenUndSchliessen);
    m_form->bt_DruckenClick();
    QVERIFY(gezeigt);
    QCOMPARE(warnungen.texte(), QStringList());
}

void TstDruckForm::druckInDateiTraegtDenNamen_data()
{
    berichte();
}

// Each report goes to the printer under its own name, and a print to a PDF file proposes
// that name in the folder printed to before, whichever report was printed there.
void TstDruckForm::druckInDateiTraegtDenNamen()
{
    QFETCH(QString, knopf);
    QFETCH(QString, name);
    vieleStarts(3);
    m_u->vollstaendigeMannschaft();
    const QString ordner = m_u->ordner.datei(QStringLiteral("pdf"));
    QVERIFY(QDir().mkpath(ordner));
    // Print a dialog's job to a file; returns the file the dialog proposed.
    const auto drucken = [this](const QString &datei) {
        QString vorgeschlagen;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            auto *feld = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
            if (!feld)
                return;
            vorgeschlagen = feld->text();
            if (!datei.isEmpty())
                feld->setText(datei);
            dialog->accept();
        });
        m_form->bt_DruckenClick();
        return vorgeschlagen;
    };

    // The officer printed another report to a file of a name of his own.
    const QString vorher = knopf == QStringLiteral("bt_EEingabe") ? QStringLiteral("bt_MErgebnis") : QStringLiteral("bt_EEingabe");
    m_form->findChild<QPushButton *>(vorher)->click();
    drucken(ordner + QStringLiteral("/frueher.pdf"));
    QVERIFY(QFile::exists(ordner + QStringLiteral("/frueher.pdf")));

    m_form->findChild<QPushButton *>(knopf)->click();
    QCOMPARE(m_form->drucker()->docName(), name);
    const QString datei = ordner + u'/' + name + QStringLiteral(".pdf");
    QCOMPARE(drucken(QString()), datei);
    QCOMPARE(m_skript->texte(), QStringList());
    // The file carries the name as its title (a PDF text string: UTF-16 with byte order mark).
    QFile pdf(datei);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The title is UTF-16 big-endian after the FE FF mark, with the high byte of each character
    // first, so ü (U+00FC) becomes 00 FC. Each character here fits in one UTF-16 unit.
    QByteArray titel("(\xfe\xff");
    for (const QChar c : name)
        titel += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xff));
    QVERIFY2(pdf.readAll().contains(titel + ')'), qPrintable(datei));
}

// The report file lies in a folder of the form's own that only this user may enter, not
// under a name another user could foresee (and plant as a link) in the shared temporary
// folder; the folder goes with the form.
void TstDruckForm::druckdateiImEigenenOrdner()
{
    // Another user planted the name the report file once had as a link to the officer's file.
    const QString opfer = m_u->ordner.schreiben(QStringLiteral("wichtig.txt"), "Daten des Sportwarts");
    // The old name was skarbel_ and the process id in the shared temporary folder; the link placed
    // there points at the officer's file.
    const QString gepflanzt =
        QDir(QDir::tempPath()).filePath(QStringLiteral("skarbel_%1.druck").arg(QCoreApplication::applicationPid()));
    QFile::remove(gepflanzt);
    QVERIFY(QFile::link(opfer, gepflanzt));
    // Removes the link when the test leaves, also after a failed check.
    struct Weg
    {
        QString pfad;
        ~Weg() { QFile::remove(pfad); }
    } weg{gepflanzt};

    m_u->vollstaendigeMannschaft();
    m_form->bt_EEingabe->click();
    QVERIFY(m_form->vorschauLaeuft());
    const QFileInfo datei(m_u->datenmodul->Druckdatei);
    // The report file is a regular file and the linked file keeps its content, so nothing was
    // written through the link.
    QVERIFY(datei.isFile());
    QFile f(opfer);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Daten des Sportwarts"));
    const QString ordner = datei.absolutePath();
    QVERIFY2(QDir(ordner) != QDir(QDir::tempPath()), qPrintable(ordner));
    struct stat st;
    // lstat does not follow a link, so a link to a folder cannot pass as the folder. The folder
    // must have mode 0700 and belong to the running user.
    QCOMPARE(::lstat(QFile::encodeName(ordner).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    QCOMPARE(st.st_uid, ::getuid());

    // Another report goes to the same folder; the folder goes with the form.
    m_form->bt_MErgebnis->click();
    QCOMPARE(QFileInfo(m_u->datenmodul->Druckdatei).absolutePath(), ordner);
    // Deleting the form removes its folder; m_form then turns null, so cleanup() deletes nothing
    // more.
    delete m_form;
    QVERIFY(!QFileInfo::exists(ordner));
}

QTEST_MAIN(TstDruckForm)
#include "tst_druckform.moc"
