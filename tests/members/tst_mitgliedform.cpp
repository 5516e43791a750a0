/*
 * Qt Test cases that drive the member form offscreen, mostly through its widgets and timer slot.
 * Each test calls oeffnen, which builds a fresh dialog script, member environment, test window and
 * form, then checks the dataset state, the search values left in the environment's ini, or the
 * widgets. cleanup runs after every test and tears these down in a fixed order: the form first,
 * then queued deletions, the window, the environment and the script. zeileVon and zelle turn a
 * member number into a dataset row or a model cell, so checks need not rely on row order.
 */
#include "mitgliederumgebung.h"

#include "datasetmodel.h"
#include "dialoge.h"
#include "formulargestalten.h"
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "mitgliedform.h"
#include "mitgliedsnummer.h"
#include "testfenster.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace RegelFixture;

namespace {

using Fenster = TestFenster<>;

} // namespace

// The member form offscreen: search as one types, the navigator hand-over, colours, the
// columns and fields of each federation code, and a few inputs through the widgets.
class TstMitgliedForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, so every test starts from the objects its own
    // oeffnen call builds.
    void cleanup();

    void sucheAmDrittenTick();
    void sucheLaeuftVonSelbst();
    void navigatorUebergabe_data();
    void navigatorUebergabe();
    void rasterSpalten();
    void farben();
    void verbandsart_data();
    void verbandsart();
    void rasterFolgtDemMitglied();
    void neuesMitgliedUeberDieFelder();
    void klassenwahlUeberDasFormular();
    void schliessenFragtAuchNachDemDatum();
    void sucheWartetAufDieBearbeitung();

private:
    // The default code "99" is the "any other federation" case in verbandsart_data.
    TMitgliedForm *oeffnen(const QString &verband = QStringLiteral("99"));
    // Linear scan of the member dataset; returns -1 when no row has that number.
    int zeileVon(const QString &mitglNr) const;
    // Reads the model cell at the dataset row of the member, so the model's rows must match the
    // dataset's rows one to one.
    QVariant zelle(const QString &mitglNr, const QString &feld, int role) const;

    std::unique_ptr<MitgliederUmgebung> m_u;
    std::unique_ptr<Fenster> m_fenster;
    std::unique_ptr<DialogSkript> m_skript;
    QPointer<TMitgliedForm> m_form;
};

void TstMitgliedForm::cleanup()
{
    // The form was built on the window, so it goes first; if it is already gone, the QPointer is
    // null and the delete does nothing.
    delete m_form.data();
    // Objects queued with deleteLater are destroyed now, while the window and environment they may
    // use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fenster.reset();
    m_u.reset();
    m_skript.reset();
}

TMitgliedForm *TstMitgliedForm::oeffnen(const QString &verband)
{
    m_skript = std::make_unique<DialogSkript>();
    m_u = std::make_unique<MitgliederUmgebung>(verband, false);
    m_fenster = std::make_unique<Fenster>();
    m_form = new TMitgliedForm(*m_fenster);
    m_form->resize(1000, 700);
    m_form->ZeigeSeite(1);
    return m_form;
}

int TstMitgliedForm::zeileVon(const QString &mitglNr) const
{
    const Dataset &ds = m_form->verwaltung().q_Mitglied();
    for (int i = 0; i < ds.anzahl(); ++i) {
        if (ds.wertIn(i, QStringLiteral("MitglNr")).toString() == mitglNr)
            return i;
    }
    return -1;
}

QVariant TstMitgliedForm::zelle(const QString &mitglNr, const QString &feld, int role) const
{
    const DatasetModel *modell = m_form->mitgliederModell();
    return modell->data(modell->index(zeileVon(mitglNr), modell->spalteVon(feld)), role);
}

// The ticks are fired by calling Timer1Timer directly, so the test never waits on the 900 ms
// interval.
void TstMitgliedForm::sucheAmDrittenTick()
{
    TMitgliedForm *f = oeffnen();
    f->ed_MSuche->setText(QStringLiteral("Ad"));
    QVERIFY(f->Timer1->isActive());
    QCOMPARE(f->Timer1->interval(), 900);

    // After two ticks no search has run: the ini name is still empty and all 15 members are
    // listed.
    f->Timer1Timer();
    f->ed_MSuche->setText(QStringLiteral("Adl"));
    f->Timer1Timer();
    QCOMPARE(m_u->ini().GetName(), QString());
    QCOMPARE(f->verwaltung().q_Mitglied().anzahl(), 15);

    // The third tick searches with the text as it stands then.
    f->ed_MSuche->setText(QStringLiteral("adler"));
    f->Timer1Timer();
    // The search stops the timer; lower-case "adler" becomes the pattern "adler%" and still finds
    // the one member "Adler".
    QVERIFY(!f->Timer1->isActive());
    QCOMPARE(m_u->ini().GetName(), QStringLiteral("adler%"));
    QCOMPARE(m_u->ini().GetVorname(), QStringLiteral("%"));
    QCOMPARE(f->verwaltung().q_Mitglied().anzahl(), 1);
    QCOMPARE(f->ed_Name->text(), QStringLiteral("Adler"));
}

// Same search as the previous test, but with real key presses and the live timer.
void TstMitgliedForm::sucheLaeuftVonSelbst()
{
    TMitgliedForm *f = oeffnen();
    f->show();
    QElapsedTimer uhr;
    uhr.start();
    QTest::keyClicks(f->ed_MSuche, QStringLiteral("Chr"));
    QTest::qWait(1000);
    QTest::keyClicks(f->ed_MSuche, QStringLiteral("ist"));
    QTest::qWait(800);
    // The empty-name check only holds on a fast run: on a slow machine more than 2500 ms may pass
    // and the search may fairly have run already.
    if (uhr.elapsed() < 2500)
        QCOMPARE(m_u->ini().GetName(), QString()); // typing more did not search earlier
    QTRY_COMPARE_WITH_TIMEOUT(m_u->ini().GetName(), QStringLiteral("Christ%"), 10000);
    // Three ticks of 900 ms make at least 2700 ms from the first key press, so 2600 leaves 100 ms
    // of slack.
    QVERIFY(uhr.elapsed() >= 2600);
    QVERIFY(!f->Timer1->isActive());
    QCOMPARE(f->verwaltung().q_Mitglied().anzahl(), 1);
}

// One row per widget whose focus must hand the form's navigator to the window.
void TstMitgliedForm::navigatorUebergabe_data()
{
    QTest::addColumn<QString>("steuerelement");
    QTest::newRow("Raster") << "gr_Mitglieder";
    QTest::newRow("Suchfeld") << "ed_MSuche";
    QTest::newRow("Name") << "ed_Name";
    QTest::newRow("Geburtsdatum") << "cx_GebDatum";
    QTest::newRow("Behinderung") << "rb_Behindert1";
}

void TstMitgliedForm::navigatorUebergabe()
{
    QFETCH(QString, steuerelement);
    TMitgliedForm *f = oeffnen(QStringLiteral("04")); // "04" keeps the name fields editable
    // Opening hands over exactly one navigator, the form's own, already set to the "Mitglied"
    // group and the member dataset.
    QCOMPARE(m_fenster->uebergeben, QList<TcxGlobalNavigator *>{f->navigator()});
    QCOMPARE(f->navigator()->CurrentGroup(), QStringLiteral("Mitglied"));
    QCOMPARE(f->navigator()->DataSource(), &f->verwaltung().q_Mitglied());

    f->show();
    // Focus only moves inside an active window, so the test waits for activation before setting
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->pc_Mitglieder->setFocus();
    // A group of " " reads back as empty, which lets the later check see the group set again by
    // the focus change.
    f->navigator()->SetCurrentGroup(QStringLiteral(" "));
    QCOMPARE(f->navigator()->CurrentGroup(), QString());
    // With the list cleared, any later entry must come from focusing the target widget.
    m_fenster->uebergeben.clear();

    auto *ziel = f->findChild<QWidget *>(steuerelement);
    QVERIFY(ziel);
    QVERIFY(ziel->isEnabled());
    ziel->setFocus();
    // Focus arrives through events, so the check retries until it has.
    QTRY_VERIFY(ziel->hasFocus());
    QVERIFY(!m_fenster->uebergeben.isEmpty());
    QCOMPARE(m_fenster->uebergeben.last(), f->navigator());
    QCOMPARE(f->navigator()->CurrentGroup(), QStringLiteral("Mitglied"));
}

void TstMitgliedForm::rasterSpalten()
{
    TMitgliedForm *f = oeffnen();
    const QAbstractItemModel *modell = f->gr_Mitglieder->model();
    // Eleven columns; both member number columns share the title "Mitgl-Nr." and the last one has
    // no title.
    const QStringList titel{"Name",  "Vorname",  "Titel",   "TT",  "MM", "Jahrg.", "M/W", "höhere Leistungsklasse",
                            "Mitgl-Nr.", "Mitgl-Nr.", QString()};
    QCOMPARE(modell->columnCount(), titel.size());
    for (int i = 0; i < titel.size(); ++i)
        QCOMPARE(modell->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), titel.at(i));
    const QList<QPair<QString, int>> breiten{{"Titel", 68},       {"Tag", 33},     {"Monat", 33},
                                             {"Jahrgang", 48},    {"Geschlecht", 36}, {"KlaNameCalc", 223},
                                             {"MitglNr", 77}};
    // Widths are looked up by field name through spalteVon, so they do not depend on column order.
    for (const auto &[feld, breite] : breiten)
        QCOMPARE(f->gr_Mitglieder->columnWidth(f->mitgliederModell()->spalteVon(feld)), breite);
    QVERIFY(f->gr_Mitglieder->isColumnHidden(f->mitgliederModell()->spalteVon("AnzeigeKennung")));
    // Any other federation code: the register's own number is shown, the federation number not.
    QVERIFY(f->gr_Mitglieder->isColumnHidden(f->mitgliederModell()->spalteVon("OrgMitglNr")));
}

void TstMitgliedForm::farben()
{
    TMitgliedForm *f = oeffnen();
    // Reads the text colour of the class-name cell for one member.
    const auto farbe = [this](const QString &nr) {
        return zelle(nr, QStringLiteral("KlaNameCalc"), Qt::ForegroundRole).value<QBrush>().color();
    };
    QCOMPARE(farbe(Igel), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(farbe(Hahn), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(farbe(Gast), QColor(0x80, 0x00, 0x00));
    // Handicap wins over the higher class: Nagel shows class 90 in blue.
    QCOMPARE(farbe(Nagel), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(zelle(Nagel, QStringLiteral("KlaNameCalc"), Qt::DisplayRole).toString(),
             QStringLiteral("Behinderte mit Federbock"));
    QCOMPARE(zelle(Igel, QStringLiteral("KlaNameCalc"), Qt::DisplayRole).toString(), QStringLiteral("Schützenklasse"));
    // A class code without a class row: no name, the colour all the same.
    QCOMPARE(zelle(Jung, QStringLiteral("KlaNameCalc"), Qt::DisplayRole).toString(), QString());
    QCOMPARE(farbe(Jung), QColor(0xFF, 0x00, 0x00));
    // Adler's class cell has no foreground value at all, so the view falls back to its default
    // colour.
    QVERIFY(!zelle(Adler, QStringLiteral("KlaNameCalc"), Qt::ForegroundRole).isValid());

    // The legend labels use the same three colours as the cells: red, blue and dark red.
    QCOMPARE(f->l_F2->text(), QStringLiteral(" Klassensprung"));
    QCOMPARE(f->l_F2->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(f->l_F3->text(), QStringLiteral("mit Federbock"));
    QCOMPARE(f->l_F3->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(f->l_F4->text(), QStringLiteral("ohne Federbock"));
    QCOMPARE(f->l_F4->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
}

// Three federation cases: "04", "20" and any other code.
void TstMitgliedForm::verbandsart_data()
{
    QTest::addColumn<QString>("verband");
    QTest::addColumn<bool>("verbandsnummer");  // OrgMitglNr shown, MitglNr hidden
    QTest::addColumn<bool>("behinderung");     // handicap choice and Klassensprung box shown
    QTest::addColumn<bool>("namenEditierbar"); // outside an insert
    // The text the member number field shows for Adler: the federation number "12345678" for 04
    // and 20, his own number "00000001" otherwise.
    QTest::addColumn<QString>("nummerfeld");
    QTest::newRow("04") << "04" << true << true << true << "12345678";
    QTest::newRow("20") << "20" << true << false << false << "12345678";
    QTest::newRow("andere") << "99" << false << true << false << "00000001";
}

void TstMitgliedForm::verbandsart()
{
    QFETCH(QString, verband);
    QFETCH(bool, verbandsnummer);
    QFETCH(bool, behinderung);
    QFETCH(bool, namenEditierbar);
    QFETCH(QString, nummerfeld);
    TMitgliedForm *f = oeffnen(verband);
    f->show();
    const DatasetModel *modell = f->mitgliederModell();
    QCOMPARE(f->gr_Mitglieder->isColumnHidden(modell->spalteVon(QStringLiteral("OrgMitglNr"))), !verbandsnummer);
    QCOMPARE(f->gr_Mitglieder->isColumnHidden(modell->spalteVon(QStringLiteral("MitglNr"))), verbandsnummer);
    QVERIFY(f->gr_Mitglieder->isColumnHidden(modell->spalteVon(QStringLiteral("AnzeigeKennung"))));
    QCOMPARE(f->li_MitgliederBehindert->isVisible(), behinderung);
    QCOMPARE(f->li_MitgliederKlSprung->isVisible(), behinderung);
    QCOMPARE(f->ed_Name->isEnabled(), namenEditierbar);
    QCOMPARE(f->cx_GebDatum->isEnabled(), namenEditierbar);
    // The member number field stays disabled outside an insert for every code.
    QVERIFY(!f->ed_MitglNr->isEnabled());

    // Adler's federation number differs from his member number here.
    m_u->db().ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '12345678' WHERE MitglNr = ?", {Adler});
    // The dataset is read again so the form sees the number just written to the database.
    f->verwaltung().q_Mitglied().aktualisieren();
    // Selecting the grid row moves the dataset to Adler and fills the fields from it.
    f->gr_Mitglieder->setCurrentIndex(modell->index(zeileVon(Adler), 0));
    QCOMPARE(f->ed_MitglNr->text(), nummerfeld);
}

void TstMitgliedForm::rasterFolgtDemMitglied()
{
    TMitgliedForm *f = oeffnen();
    f->show();
    const DatasetModel *modell = f->mitgliederModell();
    // Selecting a row moves the dataset cursor and refills every field, the handicap buttons and
    // the date as dd.MM.yyyy.
    f->gr_Mitglieder->setCurrentIndex(modell->index(zeileVon(Hahn), 0));
    QCOMPARE(f->verwaltung().q_Mitglied().text("MitglNr"), Hahn);
    QCOMPARE(f->ed_Name->text(), QStringLiteral("Hahn"));
    QVERIFY(f->gb_BehindertAuswahl->button(1)->isChecked());
    QVERIFY(!f->cb_KlSprung->isChecked());
    QCOMPARE(f->cx_GebDatum->text(), QStringLiteral("01.01.1985"));
    QCOMPARE(f->ed_MitglNr->text(), Hahn);

    // The arrow key moves on to Igel (the list is ordered by name).
    f->gr_Mitglieder->setFocus();
    QTest::keyClick(f->gr_Mitglieder, Qt::Key_Down);
    QCOMPARE(f->verwaltung().q_Mitglied().text("MitglNr"), Igel);
    QCOMPARE(f->ed_Name->text(), QStringLiteral("Igel"));
    QVERIFY(f->gb_BehindertAuswahl->button(0)->isChecked());
    QVERIFY(f->cb_KlSprung->isChecked());
    QCOMPARE(f->cx_GebDatum->text(), QStringLiteral("01.01.2005"));

    // Kern's empty handicap code checks no item.
    f->gr_Mitglieder->setCurrentIndex(modell->index(zeileVon(Kern), 0));
    // An empty handicap code leaves all buttons of the group unchecked.
    const auto knoepfe = f->gb_BehindertAuswahl->buttons();
    for (QAbstractButton *b : knoepfe)
        QVERIFY(!b->isChecked());
}

void TstMitgliedForm::neuesMitgliedUeberDieFelder()
{
    TMitgliedForm *f = oeffnen();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // Insert enables the name and number fields, which are disabled otherwise, and moves focus to
    // the name.
    f->navigator()->klick(TcxGlobalNavigator::Insert);
    QCOMPARE(f->verwaltung().q_Mitglied().zustand(), Dataset::Zustand::Einfuegen);
    QVERIFY(f->ed_Name->isEnabled());
    QVERIFY(f->ed_MitglNr->isEnabled());
    QTRY_VERIFY(f->ed_Name->hasFocus());
    QCOMPARE(f->cx_GebDatum->text(), QString());

    QTest::keyClicks(f->ed_Name, QStringLiteral("D'Amato"));
    QTest::keyClicks(f->ed_Vorname, QStringLiteral("Luca"));
    QTest::keyClicks(f->cx_GebDatum, QStringLiteral("01.02.1990"));
    f->cb_Geschlecht->click();
    // The number typed is computed from the same name, first name and birth data as the fields
    // above.
    QTest::keyClicks(f->ed_MitglNr, BerechneteNummer("D'Amato", "", "Luca", 1990, 2));
    f->navigator()->klick(TcxGlobalNavigator::Post);

    QCOMPARE(f->verwaltung().q_Mitglied().zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(f->verwaltung().q_Mitglied().anzahl(), 1);
    QCOMPARE(f->ed_Name->text(), QStringLiteral("D'Amato"));
    QVERIFY(f->cb_Geschlecht->isChecked());
    QVERIFY(!f->ed_Name->isEnabled());
    // Clicking the sex box stores "W"; the new row is read from the database under "00000016".
    QCOMPARE(m_u->mitglied("00000016", "Geschlecht"), QStringLiteral("W"));
    // An empty log means the post showed no message box.
    QVERIFY(m_skript->protokoll().isEmpty());
}

void TstMitgliedForm::klassenwahlUeberDasFormular()
{
    TMitgliedForm *f = oeffnen();
    f->show();
    f->gr_Mitglieder->setCurrentIndex(f->mitgliederModell()->index(zeileVon(Dorn), 0));
    // Ticking the Klassensprung box puts the dataset into edit mode.
    f->cb_KlSprung->click();
    QCOMPARE(f->verwaltung().q_Mitglied().zustand(), Dataset::Zustand::Bearbeiten);
    f->navigator()->klick(TcxGlobalNavigator::Post);

    // Posting asks one question and then opens the class selection page with three classes for
    // Dorn.
    QCOMPARE(m_fenster->protokoll.fragen.size(), 1);
    QCOMPARE(f->pc_HlKlassen->currentWidget(), f->ts_HlKlasse);
    QCOMPARE(f->lb_HlKlasse->text(), QStringLiteral("Klassensprung für Emil Dorn"));
    QCOMPARE(f->lx_HKlassen->count(), 3);
    QCOMPARE(f->lx_HKlassen->item(2)->text(), QStringLiteral("Altersklasse"));
    QVERIFY(f->cb_KlSprung->isChecked());

    f->bt_Auswahl->click();
    // Choosing with no row selected gives this message and keeps the selection page open.
    QCOMPARE(m_skript->texte(), QStringList{"Es wurde keine korrekte Auswahl getroffen."});
    QCOMPARE(f->pc_HlKlassen->currentWidget(), f->ts_HlKlasse);

    f->lx_HKlassen->setCurrentRow(2);
    f->bt_Auswahl->click();
    QCOMPARE(f->pc_HlKlassen->currentWidget(), f->ts_Leer);
    // Row 2, "Altersklasse", stores class code "20" and switches back to the empty page.
    QCOMPARE(f->verwaltung().q_Mitglied().text("HlKlasse"), QStringLiteral("20"));
    QVERIFY(f->cb_KlSprung->isChecked());
}

void TstMitgliedForm::schliessenFragtAuchNachDemDatum()
{
    TMitgliedForm *f = oeffnen(QStringLiteral("04"));
    f->show();
    f->gr_Mitglieder->setCurrentIndex(f->mitgliederModell()->index(zeileVon(Adler), 0));
    // Backspace in the date field is enough to start an edit of Adler.
    QTest::keyClick(f->cx_GebDatum, Qt::Key_Backspace);
    QCOMPARE(f->verwaltung().q_Mitglied().zustand(), Dataset::Zustand::Bearbeiten);

    m_skript->antworten({Dialoge::Antwort::Abbrechen});
    // Answering Abbrechen to the save question keeps the form open.
    QVERIFY(!f->schliessen());
    QCOMPARE(m_skript->texte(), QStringList{"Der Datensatz wurde geändert.\nSollen die Änderungen gespeichert werden?"});

    m_skript->antworten({Dialoge::Antwort::Verwerfen});
    // Verwerfen closes the form, and the database still holds Adler's old day "1".
    QVERIFY(f->schliessen());
    QCOMPARE(m_u->mitglied(Adler, "Tag"), QStringLiteral("1"));
}

// Search as one types never ends an edit: it waits for the post or cancel.
void TstMitgliedForm::sucheWartetAufDieBearbeitung()
{
    TMitgliedForm *f = oeffnen();
    Dataset &ds = f->verwaltung().q_Mitglied();
    f->navigator()->klick(TcxGlobalNavigator::Insert);
    QTest::keyClicks(f->ed_Name, QStringLiteral("Zorn"));
    f->ed_MSuche->setText(QStringLiteral("adler"));
    for (int i = 0; i < 3; ++i)
        f->Timer1Timer();
    QCoreApplication::processEvents();
    // No message under the typing, nothing typed lost, no search yet.
    QVERIFY(m_skript->protokoll().isEmpty());
    QCOMPARE(ds.zustand(), Dataset::Zustand::Einfuegen);
    QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("Zorn"));
    // 16 rows: the 15 members plus the unsaved insert.
    QCOMPARE(ds.anzahl(), 16);
    // Cancelled: the search runs now.
    f->navigator()->klick(TcxGlobalNavigator::Cancel);
    QCoreApplication::processEvents();
    // After the cancel the waiting search runs with "adler" and leaves one row.
    QCOMPARE(ds.anzahl(), 1);
    QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("Adler"));
    QVERIFY(m_skript->protokoll().isEmpty());
}

// Creates the application object the widgets need and runs every test slot in order.
QTEST_MAIN(TstMitgliedForm)
#include "tst_mitgliedform.moc"
