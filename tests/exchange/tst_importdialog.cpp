// The exchange dialog driven through its buttons, with the message boxes and the folder
// choice answered from a script: choosing the current event, leaving without action,
// reading the example data and writing the start data.

#include "aktionswaechter.h"
#include "austauschkontext.h"
#include "austauschtexte.h"
#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "dialoge.h"
#include "globalnavigator.h"
#include "settings.h"
#include "startdateneinlesen.h"
#include "tdl_import.h"
#include "testumgebung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using A = Dialoge::Antwort;

namespace {

// Each test builds a fresh database module, settings and exchange folder in init and tears them
// down in cleanup, then opens the dialog through dialog(), whose folder choice fails the test
// unless a test replaces it. Message boxes are answered from m_skript, which each test queues
// answers into before the click that raises them and whose log it then compares. Only
// meldungsfenster drops the script, letting EchteBoxen answer the real boxes from a timer. The
// helpers inhalt, ini and anzahl take snapshots of tables and the settings file, so a test can
// show that leaving or refusing changed nothing.
const QString LoeschenFrage = QStringLiteral("Möchten Sie die Veranstaltung „Bezirk“ löschen?");

// Answers the real message boxes instead of a script, so their caption, symbol and
// preselected button can be checked: each box is noted as "caption|symbol|preselected|text"
// and a question is answered with the next button of the list (Yes when the list is used
// up), a notice with OK.
class EchteBoxen : public QObject
{
public:
    // The answers are used in order, one per question box; the timer starts right away and polls
    // every 5 ms, so the object must exist before the click that opens the first box.
    explicit EchteBoxen(QList<QMessageBox::StandardButton> antworten) : m_antworten(std::move(antworten))
    {
        // The lambda captures this, so the timer must not outlive the object; being a member, it
        // is destroyed with it.
        connect(&m_takt, &QTimer::timeout, this, [this] { beantworten(); });
        m_takt.start(5);
    }

    // One entry per box handled, in the order they appeared; the tests compare it against strings
    // built by box() in the same format.
    QStringList boxen;

private:
    // Runs on every tick; most ticks find no box and return at once, so each box is recorded
    // exactly once, on the tick that closes it.
    void beantworten()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A modal widget that is not a message box, or one not yet shown, is left for a later
        // tick.
        if (!box || !box->isVisible())
            return;
        // The preselected button is recorded as a standard button value; a box without a default
        // records NoButton, which the expected strings use for plain notices.
        const QMessageBox::StandardButton vorgewaehlt =
            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        boxen << QStringLiteral("%1|%2|%3|%4")
                     .arg(box->windowTitle())
                     .arg(int(box->icon()))
                     .arg(int(vorgewaehlt))
                     .arg(box->text());
        // Whether a box is a question is decided by its having a Yes button; every other box gets
        // OK.
        QMessageBox::StandardButton antwort = QMessageBox::Ok;
        if (box->standardButtons() & QMessageBox::Yes)
            antwort = m_antworten.isEmpty() ? QMessageBox::Yes : m_antworten.takeFirst();
        box->button(antwort)->click();
    }

    // Answers still to give; when empty, further questions get Yes.
    QList<QMessageBox::StandardButton> m_antworten;
    QTimer m_takt;
};

// Builds an expected entry in exactly the format EchteBoxen records, the symbol and button given
// as their integer values.
QString box(const QString &titel, QMessageBox::Icon symbol, QMessageBox::StandardButton vorgewaehlt,
            const QString &text)
{
    // The box shows each line break of the text as one.
    return QStringLiteral("%1|%2|%3|%4").arg(titel).arg(int(symbol)).arg(int(vorgewaehlt)).arg(Dialoge::anzeigetext(text));
}

} // namespace

// Drives the exchange dialog through its buttons in three modes: choosing the event, reading start
// data and writing start data. Each slot gets its own module, settings and folder from init.
class TstImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void veranstaltungWaehlen_data();
    void veranstaltungWaehlen();
    void schliessenOhneAktionAendertNichts_data();
    void schliessenOhneAktionAendertNichts();
    void schliessenMitGeaenderterVeranstaltung_data();
    void schliessenMitGeaenderterVeranstaltung();
    void ordnerwahl_data();
    void ordnerwahl();
    void loeschenFragtVorher_data();
    void loeschenFragtVorher();

    void beispieldatenEinlesen_data();
    void beispieldatenEinlesen();
    void einlesenOhneZustimmung();
    void einlesenOhneDateien();
    void paarungVonHand();
    void importOhnePaar_data();
    void importOhnePaar();
    void meldungsfenster_data();
    void meldungsfenster();

    void startdatenAusgeben_data();
    void startdatenAusgeben();
    void ausgabeScheitert_data();
    void ausgabeScheitert();
    void ausgabeVerweigert();

private:
    // Creates the dialog in the given mode with folder choice forbidden; tests that expect a
    // folder choice replace OrdnerWahl afterwards.
    std::unique_ptr<Tdl_Import> dialog(int modus);
    void veranstaltungenAnlegen();
    void beispielKopieren(const QString &unterordner) const;
    void beispielImportieren();
    QStringList inhalt();
    QByteArray ini() const;
    int anzahl(const QString &tabelle);

    // Answers the dialogs' messages and logs kind and text of each; reset to null only in
    // meldungsfenster.
    std::unique_ptr<DialogSkript> m_skript;
    // Owns the temporary folder all paths of a test lie in; ordner() ends with a separator, as the
    // concatenations rely on.
    std::unique_ptr<TestUmgebung> m_umgebung;
    // The database module under test, also reachable through the global DataModule1 while a test
    // runs.
    std::unique_ptr<TDataModule1> m_dm;
    // The exchange folder, with a trailing slash, as the dialog and the settings are expected to
    // report it.
    QString m_austausch;
};

void TstImportDialog::init()
{
    // Created first, so a message raised while the module is built is already answered from the
    // script.
    m_skript = std::make_unique<DialogSkript>();
    m_umgebung = std::make_unique<TestUmgebung>();
    m_dm = std::make_unique<TDataModule1>(Settings(), QStringLiteral("tst_importdialog"));
    // The module is set up before it is made global, so no other code sees a half-built module.
    m_dm->DataModuleCreate();
    // Code under test reaches the module through this global, not through a parameter.
    DataModule1 = m_dm.get();
    // Kept with the trailing slash: tests compare AktLaufwerk, the settings and the labels against
    // this exact string.
    m_austausch = m_umgebung->ordner() + QStringLiteral("Austausch/");
    QDir().mkpath(m_austausch);
    // Both folders point to the same place, so ordnerwahl can check that choosing one leaves the
    // other at this value.
    Settings().SetLaufwerkEin(m_austausch);
    Settings().SetLaufwerkAus(m_austausch);
}

void TstImportDialog::cleanup()
{
    // The global is cleared before the module is destroyed, so it never points at a freed object.
    DataModule1 = nullptr;
    // Reset in reverse order of creation: the module goes before the environment whose folder
    // holds its files.
    m_dm.reset();
    m_umgebung.reset();
    m_skript.reset();
}

std::unique_ptr<Tdl_Import> TstImportDialog::dialog(int modus)
{
    // No parent widget; the unique_ptr owns the dialog and destroys it at the end of the test.
    auto d = std::make_unique<Tdl_Import>(modus, *m_dm, nullptr);
    // Installed before FormCreate, so a folder choice during form creation would also fail the
    // test; the empty return acts as a cancelled choice.
    d->OrdnerWahl = [](QWidget *, const QString &, const QString &) -> QString {
        QTest::qFail("unexpected folder choice", __FILE__, __LINE__);
        return {};
    };
    d->FormCreate();
    return d;
}

// Three events inserted out of number order (5, 1, 2); the dialog lists them by number. Only
// Bezirk is not released, and only Land has the tick set.
void TstImportDialog::veranstaltungenAnlegen()
{
    // Writes straight to the database, bypassing the dialog and its datasets, which pick the rows
    // up when the dialog opens.
    Database &db = m_dm->co_Skarbel();
    db.ausfuehren("INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband) "
                  "VALUES (5, 'Land', 'Landesmeisterschaft', 'J', 'J', '04')");
    db.ausfuehren("INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband) "
                  "VALUES (1, 'Kreis', 'Kreismeisterschaft', 'J', 'N', '04')");
    db.ausfuehren("INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband) "
                  "VALUES (2, 'Bezirk', 'Bezirksmeisterschaft', 'N', 'N', '04')");
}

// Copies every file of an example subfolder flat into the exchange folder; a failed copy fails the
// test, though QVERIFY returns only from this helper.
void TstImportDialog::beispielKopieren(const QString &unterordner) const
{
    const QString quelle = TestUmgebung::quellordner() + QStringLiteral("/examples/") + unterordner + u'/';
    const QStringList namen = QDir(quelle).entryList(QDir::Files);
    for (const QString &name : namen)
        QVERIFY(QFile::copy(quelle + name, m_austausch + name));
}

// The example data taken over by the exchange core, and the club record read again as at
// the next program start.
void TstImportDialog::beispielImportieren()
{
    // Takes the same loose files the reading tests use, then reads them without the dialog.
    beispielKopieren(QStringLiteral("Startdaten"));
    // Set before the exchange context is made from the module, so the reading works on the copied
    // files.
    m_dm->AktLaufwerk = m_austausch;
    StartdatenEinlesen einlesen(austauschKontext(*m_dm));
    einlesen.importieren();
    m_dm->VereinLesen();
}

// One string per row, "TABLE|v1|v2|...", for a fixed list of nine tables; two snapshots are equal
// only if every row, its values and its insertion order match.
QStringList TstImportDialog::inhalt()
{
    QStringList zeilen;
    for (const char *tabelle :
         {"VEREIN", "MITGLIED", "TALBRIX", "KLASSE", "DISZIPLIN", "DISKLA", "ERGEBNIS", "MEHRFACH", "EINSTELLUNGEN"}) {
        // Ordered by rowid so the snapshot does not depend on the order the database happens to
        // return rows in.
        QSqlQuery q = m_dm->co_Skarbel().abfrage(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabelle)));
        while (q.next()) {
            QStringList werte{QLatin1String(tabelle)};
            // Every column is converted with toString, so a NULL and an empty text give the same
            // empty field.
            for (int i = 0; i < q.record().count(); ++i)
                werte << q.value(i).toString();
            // For example a row with values 1 and Kreis in table TALBRIX yields "TALBRIX|1|Kreis".
            zeilen << werte.join(u'|');
        }
    }
    return zeilen;
}

QByteArray TstImportDialog::ini() const
{
    // The raw bytes of the settings file, or an empty array when it cannot be opened; comparing
    // two reads catches any write to it.
    QFile f(Settings().dateiPfad());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int TstImportDialog::anzahl(const QString &tabelle)
{
    // The table name is concatenated into the SQL, so callers pass only the fixed table names of
    // this file.
    return m_dm->co_Skarbel().wert(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).toInt();
}

// --- Choosing the current event ---

void TstImportDialog::veranstaltungWaehlen_data()
{
    // True runs the test with an empty event table.
    QTest::addColumn<bool>("leer");
    // The event number set on the module before the dialog opens.
    QTest::addColumn<int>("aktIdent");
    // The grid row the dialog is expected to start on, -1 when there is no row.
    QTest::addColumn<int>("startzeile");
    QTest::addColumn<int>("zeile");          // the row clicked in the grid, -1 none
    QTest::addColumn<bool>("behinderung");   // cb_Behinderung clicked
    // The expected chosen event number, tick value and event name after Beenden.
    QTest::addColumn<int>("ident");
    QTest::addColumn<QString>("behindert");
    QTest::addColumn<QString>("veranstaltung");

    // Rows in the order of their numbers: 1 Kreis, 2 Bezirk, 5 Land.
    QTest::newRow("die aktuelle") << false << 2 << 1 << -1 << false << 2 << "N" << "Bezirk";
    // Number 9 does not exist, so the dialog falls back to the last row, Land with number 5 and
    // its stored tick J.
    QTest::newRow("unbekannte: die letzte") << false << 9 << 2 << -1 << false << 5 << "J" << "Land";
    // Starts on Kreis, moves to Bezirk, whose tick N is flipped to J by the click.
    QTest::newRow("andere Zeile, ohne Behinderung") << false << 1 << 0 << 1 << true << 2 << "J" << "Bezirk";
    // With no rows the choice results in number 0 and empty texts.
    QTest::newRow("keine Veranstaltung") << true << 3 << -1 << -1 << false << 0 << "" << "";
}

void TstImportDialog::veranstaltungWaehlen()
{
    QFETCH(bool, leer);
    QFETCH(int, aktIdent);
    QFETCH(int, startzeile);
    QFETCH(int, zeile);
    QFETCH(bool, behinderung);
    QFETCH(int, ident);
    QFETCH(QString, behindert);
    QFETCH(QString, veranstaltung);

    if (!leer)
        veranstaltungenAnlegen();
    // Must be set before the dialog is built, since the dialog positions its grid on this number
    // when it opens.
    m_dm->AktIdent = aktIdent;
    auto d = dialog(Tdl_Import::ModusVeranstaltung);
    QCOMPARE(d->windowTitle(), QStringLiteral("Veranstalter wechseln"));
    // A fresh dialog in this mode starts on the selection page, with the navigator in the event
    // group.
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl);
    QCOMPARE(d->Navigator->CurrentGroup(), QStringLiteral("Veranstaltung"));
    // The dataset position and the grid's current row must agree; both are checked against the
    // same expected row.
    QCOMPARE(d->q_Talbrix->position(), startzeile);
    QCOMPARE(d->gr_TALBRIX->currentIndex().row(), startzeile);

    if (zeile >= 0)
        d->gr_TALBRIX->setCurrentIndex(d->gr_TALBRIX->model()->index(zeile, 1));
    if (behinderung)
        d->cb_Behinderung->click();
    // Beenden accepts and stores without any question, unlike closing after a change, which asks
    // first.
    d->bt_Beenden->click();

    QVERIFY(m_skript->protokoll().isEmpty());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(d->ImportErgebnis());
    // The choice goes both to the settings and to the module's current event.
    QCOMPARE(Settings().GetIdent(), ident);
    QCOMPARE(Settings().GetBehindert(), behindert);
    QCOMPARE(Settings().GetVeranstaltung(), veranstaltung);
    QCOMPARE(m_dm->AktIdent, ident);
    QCOMPARE(m_dm->AktVeranstaltung, veranstaltung);
    if (!leer) {
        // The tick is stored with the event itself.
        QCOMPARE(m_dm->co_Skarbel().wert("SELECT Behindert FROM TALBRIX WHERE Ident = ?", {ident}).toString(), behindert);
    }
}

// --- Leaving without action ---

void TstImportDialog::schliessenOhneAktionAendertNichts_data()
{
    // The mode as a number, as the row names read: 1 reading, 2 writing, 3 event choice.
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("knopf"); // "" for the close box

    QTest::newRow("Einlesen beenden") << 1 << "bt_Schliessen";
    // A marker, not a button to click directly: the test first lists the events, goes back, then
    // closes with bt_Schliessen.
    QTest::newRow("Einlesen: Zurück, dann beenden") << 1 << "CoolBtn5";
    QTest::newRow("Ausgeben beenden") << 2 << "CoolBtn3";
    QTest::newRow("Veranstaltung: Schließfeld") << 3 << "";
}

void TstImportDialog::schliessenOhneAktionAendertNichts()
{
    QFETCH(int, modus);
    QFETCH(QString, knopf);

    veranstaltungenAnlegen();
    beispielKopieren(QStringLiteral("Startdaten"));
    // Snapshots taken before the dialog exists, so changes made while it opens would also show.
    const QStringList vorher = inhalt();
    const QByteArray iniVorher = ini();
    // Files in the exchange folder, so closing the reading page is shown not to delete the copied
    // files.
    const QStringList dateienVorher = QDir(m_austausch).entryList(QDir::Files);

    auto d = dialog(modus);
    d->show();
    if (knopf == QStringLiteral("CoolBtn5")) {
        // Listing the organiser's events changes nothing either.
        d->bt_Einlesen->click();
        QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl1);
        d->CoolBtn5->click();
        QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Einlesen);
        knopf = QStringLiteral("bt_Schliessen");
    }
    // The close box is simulated with close(), which runs the dialog's close handling as the
    // window frame would.
    if (knopf.isEmpty())
        d->close();
    else
        d->findChild<QPushButton *>(knopf)->click();

    QVERIFY(!d->isVisible());
    // Every way out without action counts as rejected and reports no import.
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!d->ImportErgebnis());
    QVERIFY(m_skript->protokoll().isEmpty());
    QCOMPARE(inhalt(), vorher);
    QCOMPARE(ini(), iniVorher);
    QCOMPARE(QDir(m_austausch).entryList(QDir::Files), dateienVorher);
}

void TstImportDialog::schliessenMitGeaenderterVeranstaltung_data()
{
    // The answer given to the save-or-discard question, whether the dialog ends up closed, and the
    // tick stored for event 1 afterwards.
    QTest::addColumn<A>("antwort");
    QTest::addColumn<bool>("geschlossen");
    QTest::addColumn<QString>("gespeichert");

    // Kreis starts with N; saving stores the flipped tick J, discarding keeps N.
    QTest::newRow("Speichern") << A::Speichern << true << "J";
    QTest::newRow("Verwerfen") << A::Verwerfen << true << "N";
    // Cancelling keeps the dialog open and does not store the tick.
    QTest::newRow("Abbrechen") << A::Abbrechen << false << "N";
}

void TstImportDialog::schliessenMitGeaenderterVeranstaltung()
{
    QFETCH(A, antwort);
    QFETCH(bool, geschlossen);
    QFETCH(QString, gespeichert);

    veranstaltungenAnlegen();
    const QByteArray iniVorher = ini();
    // Event 1 starts with tick N, so the click changes it to J.
    m_dm->AktIdent = 1;
    auto d = dialog(Tdl_Import::ModusVeranstaltung);
    d->show();
    d->cb_Behinderung->click();
    // Queued before close(), which asks the question synchronously.
    m_skript->antworten({antwort});
    d->close();

    // Exactly one question, of the save-or-discard kind, whatever the answer.
    QCOMPARE(m_skript->protokoll().size(), 1);
    QCOMPARE(m_skript->protokoll().first().art, Dialoge::Art::SpeichernVerwerfen);
    QCOMPARE(d->isVisible(), !geschlossen);
    QCOMPARE(m_dm->co_Skarbel().wert("SELECT Behindert FROM TALBRIX WHERE Ident = 1").toString(), gespeichert);
    // Without "Beenden" no event is chosen.
    QVERIFY(!d->ImportErgebnis());
    // Even a saved tick leaves the settings file untouched; only the database row changes.
    QCOMPARE(ini(), iniVorher);
}

void TstImportDialog::ordnerwahl_data()
{
    QTest::addColumn<int>("modus");
    // An empty choice is returned to the dialog as a cancelled folder choice.
    QTest::addColumn<QString>("gewaehlt"); // relative to the program folder; "" cancels
    QTest::addColumn<QString>("titel");

    QTest::newRow("Einlesen abgebrochen") << 1 << "" << "Daten einlesen";
    QTest::newRow("Einlesen gewählt") << 1 << "Neu/" << "Daten einlesen";
    QTest::newRow("Ausgeben abgebrochen") << 2 << "" << "Daten ausgeben";
    QTest::newRow("Ausgeben gewählt") << 2 << "Neu/" << "Daten ausgeben";
}

void TstImportDialog::ordnerwahl()
{
    QFETCH(int, modus);
    QFETCH(QString, gewaehlt);
    QFETCH(QString, titel);

    // For "Neu/" the chosen folder is the test folder plus "Neu/"; for a cancel the choice stays
    // empty.
    const QString neu = gewaehlt.isEmpty() ? QString() : m_umgebung->ordner() + gewaehlt;
    auto d = dialog(modus);
    QString gefragt;
    QString feld;
    // Replaces the failing default after the dialog is built; captured by reference, it records
    // the caption and start folder the dialog asks with.
    d->OrdnerWahl = [&](QWidget *, const QString &t, const QString &f) {
        gefragt = t;
        feld = f;
        return neu;
    };
    // Reading shows and chooses its folder with lb_Laufwerk and bt_Laufwerk, writing with
    // lb_Ordner and bt_Auswahl.
    QLabel *anzeige = modus == 1 ? d->lb_Laufwerk : d->lb_Ordner;
    // The label shows native separators while the module keeps the stored form.
    QCOMPARE(anzeige->text(), QDir::toNativeSeparators(m_austausch));
    QCOMPARE(m_dm->AktLaufwerk, m_austausch);

    (modus == 1 ? d->bt_Laufwerk : d->bt_Auswahl)->click();

    QCOMPARE(gefragt, titel);
    // The dialog opens at the folder shown, not at the home or working folder.
    QCOMPARE(feld, m_austausch);
    // A cancel keeps the exchange folder; a choice replaces it in the module, the label and the
    // settings.
    const QString erwartet = neu.isEmpty() ? m_austausch : neu;
    QCOMPARE(m_dm->AktLaufwerk, erwartet);
    QCOMPARE(anzeige->text(), QDir::toNativeSeparators(erwartet));
    // The chosen folder is stored only in the setting for its own mode.
    QCOMPARE(modus == 1 ? Settings().GetLaufwerkEin() : Settings().GetLaufwerkAus(), erwartet);
    // The other folder stays.
    QCOMPARE(modus == 1 ? Settings().GetLaufwerkAus() : Settings().GetLaufwerkEin(), m_austausch);
}

void TstImportDialog::loeschenFragtVorher_data()
{
    QTest::addColumn<A>("antwort");
    // The number of events left: 3 after No, 2 after Yes.
    QTest::addColumn<int>("danach");

    QTest::newRow("Nein") << A::Nein << 3;
    QTest::newRow("Ja") << A::Ja << 2;
}

void TstImportDialog::loeschenFragtVorher()
{
    QFETCH(A, antwort);
    QFETCH(int, danach);

    veranstaltungenAnlegen();
    // Event 2 is Bezirk, the event named in the expected question, so deleting acts on the current
    // row.
    m_dm->AktIdent = 2;
    auto d = dialog(Tdl_Import::ModusVeranstaltung);
    // One answer for the one question the delete raises.
    m_skript->antworten({antwort});
    // As the navigator's button does it: under the guard, which keeps a "No" silent.
    Geschuetzt(d.get(), [&] { d->Navigator->klick(TcxGlobalNavigator::Delete); });

    // Only the question is logged; after a No no further message follows.
    QCOMPARE(m_skript->texte(), QStringList{LoeschenFrage});
    QCOMPARE(anzahl(QStringLiteral("TALBRIX")), danach);
    // The dialog's dataset agrees with the table, so a deleted row is also gone from the grid.
    QCOMPARE(d->q_Talbrix->anzahl(), danach);
}

// --- Reading start data ---

void TstImportDialog::beispieldatenEinlesen_data()
{
    QTest::addColumn<QString>("beispiel");
    // The answer to the question whether the files read may be deleted.
    QTest::addColumn<A>("loeschen");
    // The questions expected before the closing notice, in order.
    QTest::addColumn<QStringList>("fragen");
    // The files left in the exchange folder, sorted by name.
    QTest::addColumn<QStringList>("dateienDanach");

    // The warning before replacing the master data, then the question about the files read.
    const QStringList fragen{Austauschtexte::StammdatenLoeschenWarnung, Austauschtexte::DateienLoeschenFrage};
    const QStringList lose{QStringLiteral("404711.CFG"), QStringLiteral("M27404711M.ASC")};
    // After No the two loose example files remain.
    QTest::newRow("lose Dateien, behalten") << "Startdaten" << A::Nein << fragen << lose;
    // After Yes the exchange folder is empty.
    QTest::newRow("lose Dateien, löschen") << "Startdaten" << A::Ja << fragen << QStringList{};
    // An archive is read from a private copy: nothing loose to delete, no question.
    QTest::newRow("Archiv") << "Startdaten-Archiv" << A::Ja << QStringList{fragen.first()}
                            << QStringList{QStringLiteral("404711.ZIP")};
}

void TstImportDialog::beispieldatenEinlesen()
{
    QFETCH(QString, beispiel);
    QFETCH(A, loeschen);
    QFETCH(QStringList, fragen);
    QFETCH(QStringList, dateienDanach);

    beispielKopieren(beispiel);
    auto d = dialog(Tdl_Import::ModusEinlesen);
    // A fresh dialog in reading mode opens on its first page, showing the exchange folder.
    QCOMPARE(d->windowTitle(), QStringLiteral("Einlesen der Startdaten"));
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Einlesen);
    QCOMPARE(d->lb_Laufwerk->text(), QDir::toNativeSeparators(m_austausch));
    // Without events to choose the navigator's keys stay silent.
    QCOMPARE(d->Navigator->CurrentGroup(), QStringLiteral("Neutral"));

    // Reading the folder raises no message when the files are complete.
    d->bt_Einlesen->click();
    QVERIFY2(m_skript->protokoll().isEmpty(), qPrintable(m_skript->texte().join(u'\n')));
    QCOMPARE(d->windowTitle(), QStringLiteral("Auswahl der Verarbeitung"));
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl1);
    // The example file holds two events, listed by name.
    QCOMPARE(d->lx_Auswahl->count(), 2);
    QCOMPARE(d->lx_Auswahl->item(0)->text(), QStringLiteral("Kreismeisterschaft"));
    QCOMPARE(d->lx_Auswahl->item(1)->text(), QStringLiteral("Kreispokal Pistole"));
    // An empty database: nothing to pair, so the events are taken over without a choice.
    QCOMPARE(d->auswahlAnzahl(), 3);
    QCOMPARE(d->auswahlIndex(), 0);
    // With no pairing page to follow, the button finishes the import at once.
    QCOMPARE(d->bt_Weiter2->text(), QStringLiteral("Fertigstellen"));
    // Nothing is written before the finish; the database still has no events.
    QCOMPARE(anzahl(QStringLiteral("TALBRIX")), 0);

    // Yes to the warning, then the row's answer to the deleting question; the closing notice needs
    // no answer.
    m_skript->antworten({A::Ja, loeschen});
    d->bt_Weiter2->click();

    QStringList erwartet = fragen;
    erwartet << Austauschtexte::NeustartNotwendig;
    QCOMPARE(m_skript->texte(), erwartet);
    QVERIFY(d->ImportErgebnis());
    // After the import the dialog returns to its first page with Zurück enabled.
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Einlesen);
    QVERIFY(d->bt_Zurueck->isEnabled());
    // The module remembers the member file and the sports year read from the example.
    QCOMPARE(m_dm->Mitgliedsdatei, QStringLiteral("M27404711M.ASC"));
    QCOMPARE(m_dm->SportjahrEin, QStringLiteral("2027"));
    // Counts the example files contain: 2 events, 2 clubs, 20 members.
    QCOMPARE(anzahl(QStringLiteral("TALBRIX")), 2);
    QCOMPARE(anzahl(QStringLiteral("VEREIN")), 2);
    QCOMPARE(anzahl(QStringLiteral("MITGLIED")), 20);
    QCOMPARE(Settings().GetKlasse(), QStringLiteral("J"));
    // Sorted by name, so the comparison does not depend on the file system's order.
    QCOMPARE(QDir(m_austausch).entryList(QDir::Files, QDir::Name), dateienDanach);

    // The data were read: leaving the dialog afterwards still reports it.
    d->bt_Schliessen->click();
    QVERIFY(d->ImportErgebnis());
}

void TstImportDialog::einlesenOhneZustimmung()
{
    beispielKopieren(QStringLiteral("Startdaten"));
    const QStringList vorher = inhalt();
    auto d = dialog(Tdl_Import::ModusEinlesen);
    d->bt_Einlesen->click();
    // Queued only after the listing, since clicking bt_Einlesen asks nothing.
    m_skript->antworten({A::Nein});
    d->bt_Weiter2->click();

    // No is given to the warning, the only message; no import follows.
    QCOMPARE(m_skript->texte(), QStringList{Austauschtexte::StammdatenLoeschenWarnung});
    // The dialog stays on the event list, so the user can try again.
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl1);
    QVERIFY(!d->ImportErgebnis());
    QCOMPARE(inhalt(), vorher);
}

void TstImportDialog::einlesenOhneDateien()
{
    auto d = dialog(Tdl_Import::ModusEinlesen);
    d->bt_Einlesen->click();

    // An empty folder gives both notices, in this order, and no import starts.
    QCOMPARE(m_skript->texte(), (QStringList{Austauschtexte::KeineCfgDatei, Austauschtexte::KeineStammdaten}));
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Einlesen);
    QVERIFY(!d->ImportErgebnis());
}

void TstImportDialog::paarungVonHand()
{
    veranstaltungenAnlegen();
    beispielKopieren(QStringLiteral("Startdaten"));
    auto d = dialog(Tdl_Import::ModusEinlesen);
    d->show();
    d->bt_Einlesen->click();
    // Three events in the database, two in the file: pairing by hand comes first.
    QCOMPARE(d->auswahlAnzahl(), 3);
    // Index 1 stands for the pairing step, which the dialog offers first.
    QCOMPARE(d->auswahlIndex(), 1);
    QCOMPARE(d->bt_Weiter2->text(), QStringLiteral("Weiter"));
    d->bt_Weiter2->click();
    // Weiter leads to the pairing page instead of finishing.
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl2);
    // The file's two events on the left, the database's three on the right in number order: Kreis,
    // Bezirk, Land.
    QCOMPARE(d->lx_AuswahlLinks->count(), 2);
    QCOMPARE(d->lx_AuswahlRechts->count(), 3);
    QCOMPARE(d->lx_AuswahlRechts->item(1)->text(), QStringLiteral("Bezirk"));

    // Nothing ticked: refused, the left list gets the focus, nothing is paired.
    d->bt_Zusammen->click();
    QCOMPARE(m_skript->texte(), QStringList{Austauschtexte::KeineVeranstaltung});
    QCOMPARE(d->focusWidget(), d->lx_AuswahlLinks);
    QCOMPARE(d->lx_AuswahlGem->count(), 0);

    // One ticked item on each side forms a pair; both leave their lists and appear joined in
    // lx_AuswahlGem.
    d->lx_AuswahlLinks->item(0)->setCheckState(Qt::Checked);
    d->lx_AuswahlRechts->item(1)->setCheckState(Qt::Checked);
    d->bt_Zusammen->click();
    QCOMPARE(d->lx_AuswahlGem->count(), 1);
    QCOMPARE(d->lx_AuswahlGem->item(0)->text(), QStringLiteral("Kreismeisterschaft  <----->  Bezirk"));
    QCOMPARE(d->lx_AuswahlLinks->count(), 1);
    QCOMPARE(d->lx_AuswahlRechts->count(), 2);

    // Clears the earlier refusal from the log, so the last text is the notice after the import.
    m_skript->leeren();
    // Yes to the warning, No to deleting the files read.
    m_skript->antworten({A::Ja, A::Nein});
    d->bt_Weiter3->click();
    QCOMPARE(m_skript->texte().last(), Austauschtexte::NeustartNotwendig);
    QVERIFY(d->ImportErgebnis());
    // The file's events replace the database's.
    QCOMPARE(m_dm->co_Skarbel().wert("SELECT group_concat(Veranstaltung, ',') FROM TALBRIX").toString(),
             QStringLiteral("Kreismeisterschaft,Kreispokal Pistole"));
}

// "Fertig stellen" without a pair: the warning comes first; after Yes the import is refused
// with the pair list in focus, and nothing has changed.
void TstImportDialog::importOhnePaar_data()
{
    // The answer to the warning before replacing the master data.
    QTest::addColumn<A>("antwort");
    // The messages expected, in order.
    QTest::addColumn<QStringList>("texte");

    QTest::newRow("Ja") << A::Ja
                        << QStringList{Austauschtexte::StammdatenLoeschenWarnung,
                                       Austauschtexte::KeineVeranstaltungenAusgewaehlt};
    // After No the refusal never comes.
    QTest::newRow("Nein") << A::Nein << QStringList{Austauschtexte::StammdatenLoeschenWarnung};
}

void TstImportDialog::importOhnePaar()
{
    QFETCH(A, antwort);
    QFETCH(QStringList, texte);

    veranstaltungenAnlegen();
    beispielKopieren(QStringLiteral("Startdaten"));
    const QStringList vorher = inhalt();
    const QByteArray iniVorher = ini();
    auto d = dialog(Tdl_Import::ModusEinlesen);
    d->show();
    d->bt_Einlesen->click();
    // With three events in the database and two in the file, Weiter leads straight to the pairing
    // page.
    d->bt_Weiter2->click();
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl2);
    // Focus starts on the left list, so a move to lx_AuswahlGem can only come from the refusal.
    d->lx_AuswahlLinks->setFocus();

    m_skript->antworten({antwort});
    d->bt_Weiter3->click();

    QCOMPARE(m_skript->texte(), texte);
    // Only the refusal moves the focus; after No it is not checked.
    if (antwort == A::Ja)
        QCOMPARE(d->focusWidget(), d->lx_AuswahlGem);
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Auswahl2);
    QVERIFY(d->bt_Zurueck->isEnabled());
    QVERIFY(!d->ImportErgebnis());
    QCOMPARE(inhalt(), vorher);
    // Neither the database nor the settings file changed in either case.
    QCOMPARE(ini(), iniVorher);
}

// The real message boxes: plain messages carry no symbol, the information after the import
// does, and the question before deleting the files read has its own caption with No
// preselected.
void TstImportDialog::meldungsfenster_data()
{
    // The flow to run: the row names select the branch in the test.
    QTest::addColumn<QString>("ablauf");
    // The boxes expected, in the format EchteBoxen records, without the first warning, which the
    // test takes off itself.
    QTest::addColumn<QStringList>("boxen");

    // Plain notices carry the program's own caption.
    const QString programm = Dialoge::titel();
    QTest::newRow("keine Dateien")
        << "keine Dateien"
        << QStringList{box(programm, QMessageBox::NoIcon, QMessageBox::NoButton, Austauschtexte::KeineCfgDatei),
                       box(programm, QMessageBox::NoIcon, QMessageBox::NoButton, Austauschtexte::KeineStammdaten)};
    QTest::newRow("Einlesen")
        << "Einlesen"
        << QStringList{box(QStringLiteral("Datenimport"), QMessageBox::Question, QMessageBox::No,
                           Austauschtexte::DateienLoeschenFrage),
                       box(programm, QMessageBox::Information, QMessageBox::NoButton,
                           Austauschtexte::NeustartNotwendig)};
    QTest::newRow("Ausgeben")
        << "Ausgeben"
        << QStringList{box(programm, QMessageBox::NoIcon, QMessageBox::NoButton, Austauschtexte::AusgabeFertig)};
}

void TstImportDialog::meldungsfenster()
{
    QFETCH(QString, ablauf);
    QFETCH(QStringList, boxen);

    // With the script gone, the dialog shows real message boxes, which EchteBoxen answers.
    m_skript.reset(); // the boxes appear for real
    if (ablauf == QStringLiteral("Ausgeben")) {
        // The example data give the dialog something to write; only event 1 is released, so not
        // all are.
        beispielImportieren();
        m_dm->co_Skarbel().ausfuehren("UPDATE TALBRIX SET Frei = 'J' WHERE Ident = 1");
        auto d = dialog(Tdl_Import::ModusAusgeben);
        d->show();
        // Not every event is released: the warning question first, answered Yes.
        EchteBoxen echte({QMessageBox::Yes});
        d->bt_Ausgabe->click();
        // Two boxes: the warning, then the notice that output is done.
        QCOMPARE(echte.boxen.size(), 2);
        QCOMPARE(echte.boxen.takeFirst(), box(Dialoge::titel(), QMessageBox::Warning, QMessageBox::Yes,
                                              Austauschtexte::NichtAlleFehlerfrei));
        QCOMPARE(echte.boxen, boxen);
        // Returns so the reading flow below does not run in this row.
        return;
    }
    // The "keine Dateien" row copies nothing, so reading raises the two notices.
    if (ablauf == QStringLiteral("Einlesen"))
        beispielKopieren(QStringLiteral("Startdaten"));
    auto d = dialog(Tdl_Import::ModusEinlesen);
    d->show();
    // The warning before the import is answered Yes, the question before deleting No.
    EchteBoxen echte({QMessageBox::Yes, QMessageBox::No});
    d->bt_Einlesen->click();
    if (ablauf == QStringLiteral("Einlesen")) {
        d->bt_Weiter2->click();
        QVERIFY(d->ImportErgebnis());
        // Three boxes: the warning, the deleting question answered No, the restart notice.
        QCOMPARE(echte.boxen.size(), 3);
        // The warning is taken off first; it has Yes preselected.
        QCOMPARE(echte.boxen.takeFirst(), box(Dialoge::titel(), QMessageBox::Warning, QMessageBox::Yes,
                                              Austauschtexte::StammdatenLoeschenWarnung));
    }
    QCOMPARE(echte.boxen, boxen);
}

// --- Writing start data ---

void TstImportDialog::startdatenAusgeben_data()
{
    // True releases every event, false only event 1, which brings the warning question.
    QTest::addColumn<bool>("alleFrei");
    // The answer to that warning, if asked.
    QTest::addColumn<A>("antwort");
    // Whether the archive checkbox is ticked.
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QStringList>("texte");
    // The files in the output folder afterwards, sorted by name.
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QString>("altesArchiv"); // an earlier output's archive in the folder

    // The three loose files every successful output writes.
    const QStringList drei{QStringLiteral("404711.CFG"), QStringLiteral("M27404711M.ASC"),
                           QStringLiteral("S27404711M.ASC")};
    // All released: no question, three loose files, the done notice.
    QTest::newRow("alle freigegeben") << true << A::Ja << false << QStringList{Austauschtexte::AusgabeFertig} << drei
                                      << QString();
    // No to the warning writes nothing, so the dialog stays open.
    QTest::newRow("nicht alle, Nein") << false << A::Nein << true
                                      << QStringList{Austauschtexte::NichtAlleFehlerfrei} << QStringList{} << QString();
    // Yes writes the three files plus the archive, which sorts between the CFG and the first ASC
    // file.
    QTest::newRow("nicht alle, Ja, mit Archiv")
        << false << A::Ja << true << QStringList{Austauschtexte::NichtAlleFehlerfrei, Austauschtexte::AusgabeFertig}
        << QStringList{QStringLiteral("404711.CFG"), QStringLiteral("404711.ZIP"), QStringLiteral("M27404711M.ASC"),
                       QStringLiteral("S27404711M.ASC")}
        << QString();
    // A loose output removes the archive of an earlier one, and says so.
    QTest::newRow("lose, altes Archiv")
        << true << A::Ja << false
        << QStringList{Austauschtexte::AusgabeFertig + QStringLiteral("\n\nDas ältere Archiv „404711.zip“ einer früheren "
                                                                      "Ausgabe wurde gelöscht, weil es nicht zu den neuen "
                                                                      "Dateien passt.")}
        << drei << QStringLiteral("404711.zip");
}

void TstImportDialog::startdatenAusgeben()
{
    QFETCH(bool, alleFrei);
    QFETCH(A, antwort);
    QFETCH(bool, zip);
    QFETCH(QStringList, texte);
    QFETCH(QStringList, dateien);
    QFETCH(QString, altesArchiv);

    beispielImportieren();
    Database &db = m_dm->co_Skarbel();
    // Event 1 is always released; with alleFrei the statement below releases the rest.
    db.ausfuehren("UPDATE TALBRIX SET Frei = 'J' WHERE Ident = 1");
    if (alleFrei)
        db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    // The member with the smallest number gets one result row for event 1.
    const QString mitglNr = db.wert("SELECT MIN(MitglNr) FROM MITGLIED").toString();
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, VereinNr, Ergebnis, Abmeldung) "
                  "VALUES (1, ?, '110', '10', '404711', 0, 'N')",
                  {mitglNr});

    // The output folder does not exist yet: opening the dialog makes it.
    const QString ausgabe = m_umgebung->ordner() + QStringLiteral("Ausgabe/");
    // Set before the dialog is built, since opening makes the folder.
    Settings().SetLaufwerkAus(ausgabe);
    auto d = dialog(Tdl_Import::ModusAusgeben);
    QCOMPARE(d->windowTitle(), QStringLiteral("Ausgeben der Startdaten"));
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Ausgeben);
    QCOMPARE(d->Navigator->CurrentGroup(), QStringLiteral("Neutral"));
    QVERIFY(QDir(ausgabe).exists());
    QVERIFY(!d->cb_Zip->isChecked());
    // The old archive is created only now, because the output folder exists only after the dialog
    // opened.
    if (!altesArchiv.isEmpty()) {
        QFile alt(ausgabe + altesArchiv);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("altes Archiv");
    }

    d->show();
    // The archive checkbox starts unticked and is set per row before the click.
    d->cb_Zip->setChecked(zip);
    // One answer, used only when the warning is asked.
    m_skript->antworten({antwort});
    d->bt_Ausgabe->click();

    QCOMPARE(m_skript->texte(), texte);
    QCOMPARE(QDir(ausgabe).entryList(QDir::Files, QDir::Name), dateien);
    // After a No the dialog stays open; after the writing it closes.
    QCOMPARE(d->isVisible(), dateien.isEmpty());
    // Writing never counts as an import result.
    QVERIFY(!d->ImportErgebnis());

    // The files are handed over: they get the rights of any new file, not the owner-only
    // rights of the temporary files they were written to.
    QFile vergleich(m_umgebung->ordner() + QStringLiteral("vergleich.txt"));
    QVERIFY(vergleich.open(QIODevice::WriteOnly));
    vergleich.close();
    // An empty list, after a No, checks nothing.
    for (const QString &name : std::as_const(dateien))
        QCOMPARE(QFile::permissions(ausgabe + name), vergleich.permissions());
}

void TstImportDialog::ausgabeScheitert_data()
{
    // A folder in the way of a file makes that file unwritable.
    QTest::addColumn<QString>("imWeg");
    // Whether the archive checkbox is ticked.
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("meldung");     // the beginning of the message
    QTest::addColumn<QStringList>("dateien"); // the files in the folder afterwards
    // A blocked start file fails the whole output, and no written file remains.
    QTest::newRow("startdatei nicht schreibbar") << "S27404711M.ASC" << false << "Die Datei „" << QStringList{};
    // A blocked archive is reported after the three loose files were written, and they remain.
    QTest::newRow("archiv nicht packbar")
        << "404711.ZIP" << true << "Die Dateien 404711.CFG, M27404711M.ASC und S27404711M.ASC wurden in den Ordner „"
        << QStringList{"404711.CFG", "M27404711M.ASC", "S27404711M.ASC"};
}

void TstImportDialog::ausgabeScheitert()
{
    QFETCH(QString, imWeg);
    QFETCH(bool, zip);
    QFETCH(QString, meldung);
    QFETCH(QStringList, dateien);

    beispielImportieren();
    // All events released, so no warning question comes and the script needs no answers.
    m_dm->co_Skarbel().ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    const QString ausgabe = m_umgebung->ordner() + QStringLiteral("Ausgabe/");
    // Creates the output folder together with a folder bearing the name of the file to write.
    QVERIFY(QDir().mkpath(ausgabe + imWeg));
    Settings().SetLaufwerkAus(ausgabe);
    auto d = dialog(Tdl_Import::ModusAusgeben);
    d->show();
    d->cb_Zip->setChecked(zip);
    // Clears what was logged before, so the single entry expected is the failure.
    m_skript->leeren();
    d->bt_Ausgabe->click();

    // The message names the file; the dialog stays open on its page, nothing half-written.
    QCOMPARE(m_skript->protokoll().size(), 1);
    QCOMPARE(m_skript->protokoll().first().art, Dialoge::Art::Fehler);
    const QString text = m_skript->protokoll().first().text;
    QVERIFY2(text.startsWith(meldung), qPrintable(text));
    // The message names the blocked name.
    QVERIFY2(text.contains(imWeg), qPrintable(text));
    QVERIFY(d->isVisible());
    QCOMPARE(d->pc_Verarbeitung->currentWidget(), d->ts_Ausgeben);
    QVERIFY(d->bt_Ausgabe->isEnabled());
    // Hidden files are listed too, so no temporary leftover can pass unseen.
    QCOMPARE(QDir(ausgabe).entryList(QDir::Files | QDir::Hidden, QDir::Name), dateien);

    // Another folder, and the same button again: written, and the dialog closes.
    const QString anderer = m_umgebung->ordner() + QStringLiteral("Anderer");
    QVERIFY(QDir().mkpath(anderer));
    // Replaces the choice so bt_Auswahl switches the output to a folder without obstacle.
    d->OrdnerWahl = [&](QWidget *, const QString &, const QString &) { return anderer; };
    // bt_Auswahl is the folder button in writing mode, as in ordnerwahl.
    d->bt_Auswahl->click();
    m_skript->leeren();
    d->bt_Ausgabe->click();
    QCOMPARE(m_skript->texte(), QStringList{Austauschtexte::AusgabeFertig});
    QVERIFY(!d->isVisible());
    QStringList geschrieben{"404711.CFG", "M27404711M.ASC", "S27404711M.ASC"};
    // The archive sorts after the CFG file, at index 1.
    if (zip)
        geschrieben.insert(1, "404711.ZIP");
    QCOMPARE(QDir(anderer).entryList(QDir::Files, QDir::Name), geschrieben);
}

// A name the organiser's reader would refuse: the officer learns whose value and why, in
// whole sentences, and nothing is written; the dialog stays open.
void TstImportDialog::ausgabeVerweigert()
{
    beispielImportieren();
    Database &db = m_dm->co_Skarbel();
    // All events released, so no warning question comes before the refusal.
    db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    const QString mitglNr = db.wert("SELECT MIN(MitglNr) FROM MITGLIED").toString();
    // Puts a tab control character into the surname of the member with the smallest number.
    db.ausfuehren("UPDATE MITGLIED SET Name = 'Mül' || char(9) || 'ler', Vorname = 'Jürgen' WHERE MitglNr = ?", {mitglNr});
    // A result row makes that member part of the output.
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, VereinNr, Ergebnis, Abmeldung) "
                  "VALUES (1, ?, '110', '10', '404711', 0, 'N')",
                  {mitglNr});
    const QString ausgabe = m_umgebung->ordner() + QStringLiteral("Ausgabe/");
    Settings().SetLaufwerkAus(ausgabe);
    auto d = dialog(Tdl_Import::ModusAusgeben);
    d->show();
    m_skript->leeren();
    d->bt_Ausgabe->click();

    QCOMPARE(m_skript->protokoll().size(), 1);
    QCOMPARE(m_skript->protokoll().first().art, Dialoge::Art::Fehler);
    // The message names the member, the file, the field and the control character by its code, and
    // says nothing was written.
    QCOMPARE(m_skript->protokoll().first().text,
             QStringLiteral("Das Mitglied „Mül ler, Jürgen“ (Mitgl-Nr. %1) kann nicht in die Datei „M27404711M.ASC“ "
                            "geschrieben werden.\n"
                            "Der Wert „Mül ler“ im Feld Name kann nicht in eine Austauschdatei geschrieben werden: das "
                            "Steuerzeichen U+0009 (Tabulator) darf dort nicht stehen.\n\n"
                            "Es wurden keine Startdaten ausgegeben; der Ausgabeordner ist unverändert.")
                 .arg(mitglNr));
    QVERIFY(d->isVisible());
    // The output folder holds nothing at all, hidden files and subfolders included.
    QCOMPARE(QDir(ausgabe).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Provides main with the application object the dialogs and message boxes need; the moc include
// below is required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstImportDialog)
#include "tst_importdialog.moc"
