#include "meisterumgebung.h"

#include "aktionswaechter.h"
#include "datasetmodel.h"
#include "dialoge.h"
#include "formulargestalten.h"
#include "gesamtuebersicht.h"
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "meisterform.h"
#include "testfenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace RegelFixture;

namespace {

// Lets a test look at the form at the moment a closing notice is shown.
class Protokoll : public RueckmeldungsProtokoll
{
public:
    void hinweis(const QString &text) override
    {
        if (beimHinweis)
            beimHinweis();
        RueckmeldungsProtokoll::hinweis(text);
    }
    std::function<void()> beimHinweis;
};

using Fenster = TestFenster<Protokoll>;

} // namespace

// The championship form offscreen: pages and navigator groups, search as one types, adding a
// start through the navigator and the check list, the team page and an overview grid.
class TstMeisterForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void seitenUndGruppen_data();
    void seitenUndGruppen();
    void seiteBeimErstenZeigenVollstaendig();
    void sucheAmDrittenTick();
    void uebersichtZeigtKlasseDesNeuenMitglieds_data();
    void uebersichtZeigtKlasseDesNeuenMitglieds();
    void sucheOhneTrefferZeigtKeineKlasse_data();
    void sucheOhneTrefferZeigtKeineKlasse();
    void startUeberNavigatorZufuegen();
    void ziffernblockPlusImSuchfeld_data();
    void ziffernblockPlusImSuchfeld();
    void mannschaftsseite();
    void mannschaftsseiteOhneKlassen();
    void gesamtuebersicht();
    void spaltenZeigenGanzeTexte();
    void schliessenFragt();
    void ergebnisUeberHoechstwert_data();
    void ergebnisUeberHoechstwert();
    void geleerteErgebniszelle();
    void geleerteGesamtzelle_data();
    void geleerteGesamtzelle();
    void enterImErgebnisraster();
    void zweiterStartNachWeitergehen_data();
    void zweiterStartNachWeitergehen();
    void startsZeigenGebildeteMannschaft();
    void andereSeitenZeigenDasGespeicherte();
    void uebersichtenZeigenJedeAenderung();

private:
    QLineEdit *ergebnisEditor(const QString &text);
    TMeisterForm *oeffnen();
    // Adler and Brand start in Luftgewehr, Schützenklasse, for the club: two team members.
    TMeisterForm *mitZweiLuftgewehrstarts();
    // Adler starts in Luftgewehr with 95,5 stored; the form is shown.
    TMeisterForm *mitGespeichertemErgebnis();
    // Adler starts in 110 and 120; the form is shown on "Ergebnisse" with Adler current.
    TMeisterForm *ergebnisseMitZweiStarts();

    std::unique_ptr<DialogSkript> m_skript;
    std::unique_ptr<MeisterUmgebung> m_u;
    std::unique_ptr<Fenster> m_fenster;
    QPointer<TMeisterForm> m_form;
};

void TstMeisterForm::cleanup()
{
    delete m_form.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fenster.reset();
    m_u.reset();
    m_skript.reset();
}

TMeisterForm *TstMeisterForm::oeffnen()
{
    m_skript = std::make_unique<DialogSkript>();
    if (!m_u)
        m_u = std::make_unique<MeisterUmgebung>();
    m_fenster = std::make_unique<Fenster>();
    m_form = new TMeisterForm(*m_fenster);
    m_form->resize(1000, 700);
    m_form->ZeigeSeite(1);
    return m_form;
}

TMeisterForm *TstMeisterForm::mitZweiLuftgewehrstarts()
{
    m_u = std::make_unique<MeisterUmgebung>();
    for (const QString &nr : {Adler, Brand})
        startAnlegen(m_u->db(), {nr, QStringLiteral("110"), QStringLiteral("10")});
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ?"), {VereinNr});
    return oeffnen();
}

TMeisterForm *TstMeisterForm::mitGespeichertemErgebnis()
{
    m_u = std::make_unique<MeisterUmgebung>();
    startAnlegen(m_u->db(), {Adler, QStringLiteral("110"), QStringLiteral("10"), QString(), QString(), QString(),
                             QString(), Veranstaltung, 95.5});
    TMeisterForm *f = oeffnen();
    f->show();
    // The caller checks that the window became active.
    static_cast<void>(QTest::qWaitForWindowActive(f));
    return f;
}

TMeisterForm *TstMeisterForm::ergebnisseMitZweiStarts()
{
    m_u = std::make_unique<MeisterUmgebung>();
    for (const QString &disziplin : {QStringLiteral("110"), QStringLiteral("120")})
        startAnlegen(m_u->db(), {Adler, disziplin, QStringLiteral("10")});
    TMeisterForm *f = oeffnen();
    f->show();
    // The caller checks that the window became active and Adler is current.
    static_cast<void>(QTest::qWaitForWindowActive(f));
    f->ZeigeSeite(6);
    static_cast<void>(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    return f;
}

void TstMeisterForm::seitenUndGruppen_data()
{
    QTest::addColumn<int>("seite");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("gruppe");
    QTest::newRow("1") << 1 << 0 << "Neutral";
    QTest::newRow("2") << 2 << 1 << "Start";
    QTest::newRow("3") << 3 << 2 << "Neutral";
    QTest::newRow("6") << 6 << 5 << "Start";
    QTest::newRow("7 behält Seite") << 7 << 0 << "Neutral";
}

void TstMeisterForm::seitenUndGruppen()
{
    QFETCH(int, seite);
    QFETCH(int, index);
    QFETCH(QString, gruppe);
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(seite);
    QCOMPARE(f->pc_Meisterschaft->currentIndex(), index);
    QCOMPARE(f->navigator()->CurrentGroup(), gruppe);
    QCOMPARE(m_fenster->uebergeben.last(), f->navigator());
    QCOMPARE(f->pc_Meisterschaft->tabText(3), QStringLiteral("Gesamtübersicht nach Name"));
}

// A page is laid out when first shown. Whichever way it comes up (a key on the tab bar
// changes the page without a click), its widgets show at once, sized and styled like those
// of the first page, with the member chosen there; the first page keeps the widths the
// officer gave its columns.
void TstMeisterForm::seiteBeimErstenZeigenVollstaendig()
{
    TMeisterForm *f = oeffnen();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTableView *uebersicht = f->ts_Uebersicht->gr_UebMitglieder;
    const int nameBreite = uebersicht->columnWidth(0);
    uebersicht->setColumnWidth(0, nameBreite + 40);
    f->meisterschaft().q_Mitglied().geheZu(1);
    f->pc_Meisterschaft->setCurrentIndex(1);
    QTableView *starts = f->ts_Starts->gr_StaMitglieder;
    QVERIFY(starts);
    QVERIFY(starts->isVisible());
    QVERIFY(f->pc_Starts && f->pc_Starts->isVisible());
    QCOMPARE(starts->selectionModel()->currentIndex().row(), 1);
    QCOMPARE(starts->columnWidth(0), nameBreite);
    // The page laid out later has the same look.
    QVERIFY(starts->horizontalHeader()->font().bold());
    QCOMPARE(starts->horizontalHeader()->palette().color(QPalette::Button), Farben::Kopf);
    QCOMPARE(starts->horizontalHeader()->font(), uebersicht->horizontalHeader()->font());
    QCOMPARE(uebersicht->columnWidth(0), nameBreite + 40);
    f->ZeigeSeite(4);
    QVERIFY(f->sg_Alles && f->sg_Alles->isVisible());
}

void TstMeisterForm::sucheAmDrittenTick()
{
    TMeisterForm *f = oeffnen();
    QTest::keyClicks(f->ed_SSuche, QStringLiteral("Ch"));
    QVERIFY(f->Timer1->isActive());
    f->Timer1Timer();
    f->Timer1Timer();
    QCOMPARE(f->meisterschaft().q_Mitglied().anzahl(), 15);
    f->Timer1Timer();
    QVERIFY(!f->Timer1->isActive());
    QCOMPARE(f->meisterschaft().q_Mitglied().anzahl(), 1);
    QCOMPARE(f->lb_Klasse->text(), QStringLiteral("Altersklasse "));
    QCOMPARE(f->lb_Alter->text(), QStringLiteral("41 Jahre"));
}

void TstMeisterForm::uebersichtZeigtKlasseDesNeuenMitglieds_data()
{
    QTest::addColumn<bool>("suche"); // else a click in the member grid
    QTest::addColumn<bool>("perReiter"); // back by the tab, else through the menu (ZeigeSeite)
    QTest::newRow("Suche, Reiter") << true << true;
    QTest::newRow("Suche, Menü") << true << false;
    QTest::newRow("Klick, Reiter") << false << true;
    QTest::newRow("Klick, Menü") << false << false;
}

// "Startübersicht" follows the member's class and age only while it is shown: entering it
// after the member changed on "Ergebnisse" shows the new member's, not the previous one's.
void TstMeisterForm::uebersichtZeigtKlasseDesNeuenMitglieds()
{
    QFETCH(bool, suche);
    QFETCH(bool, perReiter);
    TMeisterForm *f = oeffnen();
    QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Adler);
    QCOMPARE(f->lb_Klasse->text(), QStringLiteral("Schützenklasse "));
    QCOMPARE(f->lb_Alter->text(), QStringLiteral("21 Jahre"));

    f->ZeigeSeite(6);
    if (suche) {
        QTest::keyClicks(f->ts_Ergebnis->ed_ESuche, QStringLiteral("Ch"));
        for (int tick = 0; tick < 3; ++tick)
            f->Timer1Timer();
        QCOMPARE(f->meisterschaft().q_Mitglied().anzahl(), 1);
    } else {
        QTableView *raster = f->ts_Ergebnis->gr_ErgMitglieder;
        const QModelIndex christ = raster->model()->index(2, 0);
        QCOMPARE(christ.data().toString(), QStringLiteral("Christ"));
        raster->selectionModel()->setCurrentIndex(christ,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Christ);

    if (perReiter)
        f->pc_Meisterschaft->setCurrentWidget(f->ts_Uebersicht);
    else
        f->ZeigeSeite(1);
    QCOMPARE(f->pc_Meisterschaft->currentWidget(), f->ts_Uebersicht);
    QCOMPARE(f->lb_Klasse->text(), QStringLiteral("Altersklasse "));
    QCOMPARE(f->lb_Alter->text(), QStringLiteral("41 Jahre"));
    QVERIFY(m_skript->protokoll().isEmpty());
}

void TstMeisterForm::sucheOhneTrefferZeigtKeineKlasse_data()
{
    QTest::addColumn<int>("seite");
    QTest::newRow("Startübersicht") << 1;
    QTest::newRow("Starts") << 2;
}

// A search that finds nobody leaves the class and age empty beside the empty list, not the
// previous member's; the next search that finds somebody shows that member's.
void TstMeisterForm::sucheOhneTrefferZeigtKeineKlasse()
{
    QFETCH(int, seite);
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(seite);
    QLineEdit *suche = seite == 1 ? f->ts_Uebersicht->ed_SSuche : f->ts_Starts->ed_NSuche;
    QLabel *klasse = seite == 1 ? f->ts_Uebersicht->lb_Klasse : f->ts_Starts->lb_SKlasse;
    QLabel *alter = seite == 1 ? f->ts_Uebersicht->lb_Alter : f->ts_Starts->lb_SAlter;
    QCOMPARE(klasse->text(), QStringLiteral("Schützenklasse "));
    QCOMPARE(alter->text(), QStringLiteral("21 Jahre"));
    const auto suchen = [&](const QString &text) {
        suche->selectAll();
        QTest::keyClicks(suche, text);
        for (int tick = 0; tick < 3; ++tick)
            f->Timer1Timer();
    };

    suchen(QStringLiteral("Niemand"));
    QCOMPARE(f->meisterschaft().q_Mitglied().anzahl(), 0);
    QCOMPARE(klasse->text(), QString());
    QCOMPARE(alter->text(), QString());

    suchen(QStringLiteral("Ch"));
    QCOMPARE(f->meisterschaft().q_Mitglied().anzahl(), 1);
    QCOMPARE(klasse->text(), QStringLiteral("Altersklasse "));
    QCOMPARE(alter->text(), QStringLiteral("41 Jahre"));
    QVERIFY(m_skript->protokoll().isEmpty());
}

void TstMeisterForm::startUeberNavigatorZufuegen()
{
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(2);
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Insert); });
    QVERIFY(m_skript->protokoll().isEmpty()); // the interception is silent
    QCOMPARE(f->pc_Starts->currentWidget(), f->ts_Disziplinen);
    QCOMPARE(f->bt_Ausfuehren->text(), QStringLiteral("Neuzugänge ausführen"));
    QVERIFY(f->clb_Starts->count() > 0);
    QCOMPARE(f->clb_Starts->item(0)->text(), QStringLiteral("1.10 Luftgewehr"));
    f->clb_Starts->item(0)->setCheckState(Qt::Checked);
    f->bt_Ausfuehren->click();
    QCOMPARE(f->pc_Starts->currentWidget(), f->ts_Allgemein);
    QCOMPARE(m_u->disziplinen(Adler), QStringList{QStringLiteral("110")});
    QCOMPARE(f->lb_DisziBez->text(), QStringLiteral("Luftgewehr"));
    QVERIFY(f->li_StartsWaffen->isEnabled());
    // On the results page the insert is refused with a message.
    f->ZeigeSeite(6);
    Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Insert); });
    QCOMPARE(m_skript->texte(), QStringList{QStringLiteral("An dieser Stelle ist kein Neuzugang möglich")});
}

void TstMeisterForm::ziffernblockPlusImSuchfeld_data()
{
    QTest::addColumn<int>("seite");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Starts") << 2 << QString();
    QTest::newRow("Ergebnisse") << 6 << QStringLiteral("An dieser Stelle ist kein Neuzugang möglich");
}

// The number pad's + in a search field is the navigator's insert, even when the form
// intercepts it (the list of new starts opens) or refuses it: no '+' reaches the field, so no
// search empties the member list behind the list.
void TstMeisterForm::ziffernblockPlusImSuchfeld()
{
    QFETCH(int, seite);
    QFETCH(QString, meldung);
    TMeisterForm *f = oeffnen();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->ZeigeSeite(seite);
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    QLineEdit *suche = seite == 2 ? f->ts_Starts->ed_NSuche : f->ts_Ergebnis->ed_ESuche;
    suche->setFocus();
    QTest::keyClick(suche, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(suche->text(), QString());
    QVERIFY(!f->Timer1->isActive());
    QCOMPARE(m_skript->texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    QCOMPARE(f->meisterschaft().listeWartet(), meldung.isEmpty());
    QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Adler);
    QCOMPARE(f->meisterschaft().q_Mitglied().anzahl(), 15);
}

void TstMeisterForm::mannschaftsseite()
{
    TMeisterForm *f = mitZweiLuftgewehrstarts();
    f->ZeigeSeite(3);
    QCOMPARE(f->cx_Wettbewerb->currentText(), QStringLiteral("Luftgewehr"));
    QCOMPARE(f->cx_Klassen->currentText(), QStringLiteral("Schützenklasse"));
    QCOMPARE(f->lx_Teilnehmer->count(), 2);
    f->bt_Neu->click();
    QCOMPARE(f->lx_Mannschaften->count(), 1);
    f->lx_Teilnehmer->setCurrentRow(0);
    f->bt_Hin->click();
    QCOMPARE(f->lx_Mannschaften->count(), 2);
    QCOMPARE(f->lx_Teilnehmer->count(), 1);
    // The closing notice of the check is read with the findings already listed.
    QStringList beimHinweis;
    m_fenster->protokoll.beimHinweis = [&] {
        for (int i = 0; i < f->lx_Mannschaften->count(); ++i)
            beimHinweis << f->lx_Mannschaften->item(i)->text();
    };
    f->bt_Pruefen->click();
    QCOMPARE(m_fenster->protokoll.hinweise,
             QStringList{QStringLiteral("Die Prüfung der Mannschaften ist abgeschlossen.")});
    QCOMPARE(beimHinweis, QStringList{QStringLiteral("1 /  Luftgewehr  Schützenklasse  Mannsch. 1")});
    QCOMPARE(f->lx_Mannschaften->count(), 1);
    QVERIFY(f->lx_Mannschaften->item(0)->text().startsWith(QStringLiteral("1 /  ")));
}

void TstMeisterForm::mannschaftsseiteOhneKlassen()
{
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(3);
    QVERIFY(f->cx_Wettbewerb->count() > 1 && f->cx_Klassen->count() > 1);
    f->cx_Wettbewerb->setCurrentIndex(1);
    f->cx_Klassen->setCurrentIndex(1);
    const QString disziplin = f->cx_Wettbewerb->currentText();
    const QString klasse = f->cx_Klassen->currentText();
    // The event loses its classes: entering the page again leaves both choices as they were.
    f->ZeigeSeite(1);
    m_u->db().ausfuehren(QStringLiteral("DELETE FROM KLASSE WHERE Ident = ?"), {Veranstaltung});
    f->ZeigeSeite(3);
    QCOMPARE(f->cx_Wettbewerb->currentText(), disziplin);
    QCOMPARE(f->cx_Klassen->currentText(), klasse);
}

void TstMeisterForm::gesamtuebersicht()
{
    m_u = std::make_unique<MeisterUmgebung>();
    startAnlegen(m_u->db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(4);
    QTableView *sg = f->sg_Alles;
    QAbstractItemModel *m = sg->model();
    const auto zelle = [m](int zeile, int spalte) { return m->index(zeile, spalte); };
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(zelle(0, 1).data().toString(), QStringLiteral("Adler, Bernd"));
    QVERIFY(!(m->flags(zelle(0, 1)) & Qt::ItemIsSelectable));
    QVERIFY(m->flags(zelle(0, 4)) & Qt::ItemIsEditable);
    // A refused result keeps the officer on its cell for the correction.
    m->setData(zelle(0, 4), QStringLiteral("401"));
    sg->setCurrentIndex(zelle(1, 4));
    QCOMPARE(m_skript->texte(), QStringList{QStringLiteral("Das eingegebene Ergebnis ist zu groß")});
    QCoreApplication::processEvents();
    QCOMPARE(sg->currentIndex().row(), 0);
    QCOMPARE(sg->currentIndex().column(), 4);
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("0"));
    m->setData(zelle(0, 4), QStringLiteral("95,5"));
    QVERIFY(f->gesamtuebersicht().wartet());
    // Leaving the page writes the change instead of dropping it.
    f->ZeigeSeite(1);
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("95.5"));
    // Text in the empty row is not kept.
    f->ZeigeSeite(4);
    m->setData(zelle(1, 5), QStringLiteral("J"));
    QCOMPARE(zelle(1, 5).data().toString(), QString());
    // Leaving a changed cell writes it; the grid is filled again with what was stored and
    // stays on the cell moved to.
    m->setData(zelle(0, 6), QStringLiteral("ab"));
    sg->setCurrentIndex(zelle(0, 5));
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("WaffenGrp")), QStringLiteral("AB"));
    QCoreApplication::processEvents();
    QCOMPARE(zelle(0, 6).data().toString(), QStringLiteral("AB"));
    QCOMPARE(sg->currentIndex(), zelle(0, 5));
    QVERIFY(!f->gesamtuebersicht().wartet());
}

// Names of classes and disciplines, headings and the colour legend are shown whole.
void TstMeisterForm::spaltenZeigenGanzeTexte()
{
    m_u = std::make_unique<MeisterUmgebung>(QStringLiteral("04"));
    startAnlegen(m_u->db(), {Gast, QStringLiteral("111"), QStringLiteral("92")});
    startAnlegen(m_u->db(), {Gast, QStringLiteral("110"), QStringLiteral("11")});
    TMeisterForm *f = oeffnen();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Gast}));
    for (int seite : {1, 2, 6}) {
        f->ZeigeSeite(seite);
        QCoreApplication::processEvents();
        for (QTableView *v : f->findChildren<QTableView *>()) {
            if (!v->isVisible() || qobject_cast<QTableWidget *>(v))
                continue;
            QFont fett = v->font();
            fett.setBold(true);
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                if (v->isColumnHidden(c))
                    continue;
                const QString titel = v->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(QFontMetrics(fett).horizontalAdvance(titel) < v->columnWidth(c),
                         qPrintable(v->objectName() + u' ' + titel));
                for (int r = 0; r < v->model()->rowCount(); ++r) {
                    const QString text = v->model()->index(r, c).data().toString();
                    QVERIFY2(v->fontMetrics().horizontalAdvance(text) + 6 < v->columnWidth(c),
                             qPrintable(v->objectName() + u' ' + text));
                }
            }
            QVERIFY2(v->rowHeight(0) < 2 * v->fontMetrics().height(), qPrintable(v->objectName()));
        }
        for (QLabel *l : f->pc_Meisterschaft->currentWidget()->findChildren<QLabel *>()) {
            if (l->isVisible() && !l->wordWrap())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        }
    }
}

void TstMeisterForm::schliessenFragt()
{
    m_u = std::make_unique<MeisterUmgebung>();
    startAnlegen(m_u->db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(2);
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    QTest::keyClicks(f->ed_Waffen, QStringLiteral("lg"));
    m_skript->antworten({Dialoge::Antwort::Abbrechen});
    QVERIFY(!f->schliessen());
    m_skript->antworten({Dialoge::Antwort::Speichern});
    QVERIFY(f->schliessen());
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("WaffenGrp")), QStringLiteral("LG"));
}

// Opens the cell editor of the first start's result on "Ergebnisse" and types the text.
QLineEdit *TstMeisterForm::ergebnisEditor(const QString &text)
{
    auto *v = m_form->findChild<QTableView *>(QStringLiteral("gr_ErgStarts"));
    const QModelIndex index = m_form->startsModell()->index(0, m_form->startsModell()->spalteVon(QStringLiteral("Ergebnis")));
    v->setCurrentIndex(index);
    v->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(index));
    if (!editor)
        return nullptr;
    editor->setText(text);
    editor->setFocus();
    return editor;
}

void TstMeisterForm::ergebnisUeberHoechstwert_data()
{
    QTest::addColumn<QString>("ausloeser");
    QTest::newRow("Haken") << "Haken";
    QTest::newRow("Strg+Enter") << "StrgEnter";
    QTest::newRow("Reiterwechsel") << "Reiter";
    QTest::newRow("anderes Mitglied") << "Mitglied";
    QTest::newRow("Menübefehl") << "Menue";
    QTest::newRow("Schließen mit Speichern") << "Schliessen";
}

// A result above the maximum (400) never reaches the database, whatever ends the edit; the
// corrected value is stored with one post.
void TstMeisterForm::ergebnisUeberHoechstwert()
{
    QFETCH(QString, ausloeser);
    m_u = std::make_unique<MeisterUmgebung>();
    startAnlegen(m_u->db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    TMeisterForm *f = oeffnen();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->ZeigeSeite(6);
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    QLineEdit *editor = ergebnisEditor(QStringLiteral("401"));
    QVERIFY(editor);
    // While the editor is open the post button acts.
    QVERIFY(f->navigator()->knopfAktiv(TcxGlobalNavigator::Post));

    if (ausloeser == QLatin1String("Haken")) {
        Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Post); });
    } else if (ausloeser == QLatin1String("StrgEnter")) {
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    } else if (ausloeser == QLatin1String("Reiter")) {
        // The message shows over the page that holds the value, not over the page chosen.
        int seiteBeiMeldung = -1;
        m_skript->beimZeigen([&](const QString &) { seiteBeiMeldung = f->pc_Meisterschaft->currentIndex(); });
        QTabBar *reiter = f->pc_Meisterschaft->tabBar();
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(0).center());
        m_skript->beimZeigen({});
        QCOMPARE(seiteBeiMeldung, 5);
        QCOMPARE(f->pc_Meisterschaft->currentIndex(), 5); // kept on the page
        // The officer types on in the grid he left.
        auto *starts = f->findChild<QTableView *>(QStringLiteral("gr_ErgStarts"));
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY(fokus == starts || starts->isAncestorOf(fokus));
    } else if (ausloeser == QLatin1String("Mitglied")) {
        auto *mitglieder = f->findChild<QTableView *>(QStringLiteral("gr_ErgMitglieder"));
        const int zeile = f->meisterschaft().q_Mitglied().position() == 0 ? 1 : 0;
        mitglieder->setCurrentIndex(mitglieder->model()->index(zeile, 0));
        QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Adler);
    } else if (ausloeser == QLatin1String("Menue")) {
        f->ZeigeSeite(2);
    } else {
        m_skript->antworten({Dialoge::Antwort::Speichern});
        QVERIFY(!f->schliessen());
    }
    QVERIFY2(m_skript->texte().contains(QStringLiteral("Das eingegebene Ergebnis ist zu groß")),
             qPrintable(m_skript->texte().join(u'|')));
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("0"));

    // The correction goes in with one post.
    f->ZeigeSeite(6);
    QVERIFY(ergebnisEditor(QStringLiteral("378")));
    const int meldungen = int(m_skript->texte().size());
    Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Post); });
    QCOMPARE(int(m_skript->texte().size()), meldungen);
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("378"));
}

// An emptied result is refused at once with the conversion message; the stored value stays.
void TstMeisterForm::geleerteErgebniszelle()
{
    TMeisterForm *f = mitGespeichertemErgebnis();
    QVERIFY(f->isActiveWindow());
    f->ZeigeSeite(6);
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    QVERIFY(ergebnisEditor(QString()));
    Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Post); });
    QCOMPARE(m_skript->texte(), QStringList{QStringLiteral("„“ ist kein gültiger Gleitkommawert.")});
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("95.5"));
    const QModelIndex zelle = f->startsModell()->index(0, f->startsModell()->spalteVon(QStringLiteral("Ergebnis")));
    QCOMPARE(f->startsModell()->data(zelle).toString(), QStringLiteral("95,5"));
}

void TstMeisterForm::geleerteGesamtzelle_data()
{
    QTest::addColumn<int>("seite");
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ausloeser");
    QTest::addColumn<QString>("meldung");
    const QString keineZahl = QStringLiteral("„“ ist kein gültiger Gleitkommawert.");
    const struct
    {
        const char *name;
        int spalte;
        QString text;
        QString meldung;
    } eingaben[] = {
        {"leer", Gesamtuebersicht::SpalteErgebnis, QString(), keineZahl},
        {"Leerzeichen", Gesamtuebersicht::SpalteErgebnis, QStringLiteral("   "), keineZahl},
        {"Abmeldung x", Gesamtuebersicht::SpalteAbmeldung, QStringLiteral("x"),
         QStringLiteral("Sie konnen nur   J   eingeben")},
    };
    for (int seite : {4, 5}) {
        for (const auto &e : eingaben) {
            for (const char *ausloeser : {"Enter", "Tab", "Seitenwechsel"}) {
                const QString name =
                    QStringLiteral("%1 %2 %3").arg(seite == 4 ? "nach Name" : "nach Wettbewerben", e.name, ausloeser);
                QTest::newRow(qPrintable(name))
                    << seite << e.spalte << e.text << QString::fromLatin1(ausloeser) << e.meldung;
            }
        }
    }
}

// In both overviews a refused cell (an emptied result, a withdrawal mark other than J) is
// refused as soon as the cell editor hands it on, with the message "Ergebnisse" gives; the
// cell shows the stored value again and nothing waits to be written.
void TstMeisterForm::geleerteGesamtzelle()
{
    QFETCH(int, seite);
    QFETCH(int, spalte);
    QFETCH(QString, text);
    QFETCH(QString, ausloeser);
    QFETCH(QString, meldung);
    TMeisterForm *f = mitGespeichertemErgebnis();
    QVERIFY(f->isActiveWindow());
    f->ZeigeSeite(seite);
    QTableView *sg = seite == 4 ? f->sg_Alles : f->sg_AllesD;
    const QModelIndex zelle = sg->model()->index(0, spalte);
    const QString gezeigt = zelle.data().toString();
    QCOMPARE(sg->model()->index(0, Gesamtuebersicht::SpalteErgebnis).data().toString(), QStringLiteral("95,5"));
    sg->setCurrentIndex(zelle);
    sg->edit(zelle);
    auto *editor = qobject_cast<QLineEdit *>(sg->indexWidget(zelle));
    QVERIFY(editor);
    editor->setFocus();
    editor->setText(text);

    if (ausloeser == QLatin1String("Enter")) {
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(sg->currentIndex(), zelle); // kept on the cell for the correction
    } else if (ausloeser == QLatin1String("Tab")) {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else {
        // The page hides the editor, which hands its text on as it loses the focus.
        f->ZeigeSeite(1);
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_skript->texte(), QStringList{meldung});
    QCOMPARE(zelle.data().toString(), gezeigt);
    QVERIFY(!f->gesamtuebersicht().wartet());
    QVERIFY(!sg->indexWidget(zelle));
    f->ZeigeSeite(seite == 4 ? 5 : 4);
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("95.5"));
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Abmeldung")), QStringLiteral("N"));
    QCOMPARE(int(m_skript->texte().size()), 1);
}

// Enter on "Ergebnisse" walks result, withdrawal and weapon group, then the next start;
// leaving a row posts it through its checks. A refused result keeps the officer in the grid
// on the start and stores nothing.
void TstMeisterForm::enterImErgebnisraster()
{
    TMeisterForm *f = ergebnisseMitZweiStarts();
    QVERIFY(f->isActiveWindow());
    QCOMPARE(f->meisterschaft().q_Mitglied().wert(QStringLiteral("MitglNr")).toString(), Adler);
    auto *v = f->findChild<QTableView *>(QStringLiteral("gr_ErgStarts"));
    DatasetModel *m = f->startsModell();
    const int ergebnis = m->spalteVon(QStringLiteral("Ergebnis"));
    const int abmeldung = m->spalteVon(QStringLiteral("Abmeldung"));
    const int waffen = m->spalteVon(QStringLiteral("WaffenGrp"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("110"));
    const auto imRaster = [v] {
        QWidget *fokus = QApplication::focusWidget();
        return fokus == v || v->isAncestorOf(fokus);
    };
    // Enter in whatever has the focus in the grid: an open cell editor or the grid itself.
    const auto enter = [v] {
        QWidget *fokus = QApplication::focusWidget();
        QTest::keyClick(fokus && v->isAncestorOf(fokus) ? fokus : v, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const auto tippen = [&](const QString &text) {
        QVERIFY(ergebnisEditor(text));
        enter();
        QCOMPARE(v->currentIndex(), m->index(0, abmeldung));
        enter();
        QCOMPARE(v->currentIndex(), m->index(0, waffen));
        QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("0"));
        enter();
    };

    tippen(QStringLiteral("401"));
    QCOMPARE(m_skript->texte(), QStringList{QStringLiteral("Das eingegebene Ergebnis ist zu groß")});
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("0"));
    QCOMPARE(v->currentIndex().row(), 0);
    QCOMPARE(f->meisterschaft().q_Ergebnis().position(), 0);
    QVERIFY(imRaster());

    tippen(QStringLiteral("378"));
    QCOMPARE(int(m_skript->texte().size()), 1);
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("378"));
    QCOMPARE(v->currentIndex(), m->index(1, ergebnis));
    QCOMPARE(f->meisterschaft().q_Ergebnis().text(QStringLiteral("Disziplin")), QStringLiteral("120"));
    QVERIFY(imRaster());
}

void TstMeisterForm::zweiterStartNachWeitergehen_data()
{
    QTest::addColumn<QString>("weiter");
    QTest::addColumn<QString>("ausloeser");
    for (const char *weiter : {"Enter", "Klick"}) {
        for (const char *ausloeser : {"Haken", "StrgEnter", "Abbrechen"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(weiter, ausloeser)))
                << QString::fromLatin1(weiter) << QString::fromLatin1(ausloeser);
        }
    }
}

// The officer types the first start's result, moves on to the second start while the first
// is still being edited (Enter through the row, or a click on the next result) and posts the
// second: both results are stored and each row shows its own start. A cancel instead drops
// only the second result.
void TstMeisterForm::zweiterStartNachWeitergehen()
{
    QFETCH(QString, weiter);
    QFETCH(QString, ausloeser);
    TMeisterForm *f = ergebnisseMitZweiStarts();
    QVERIFY(f->isActiveWindow());
    QCOMPARE(f->meisterschaft().q_Mitglied().wert(QStringLiteral("MitglNr")).toString(), Adler);
    auto *v = f->findChild<QTableView *>(QStringLiteral("gr_ErgStarts"));
    DatasetModel *m = f->startsModell();
    const int ergebnis = m->spalteVon(QStringLiteral("Ergebnis"));
    QVERIFY(ergebnisEditor(QStringLiteral("290,0")));
    if (weiter == QLatin1String("Enter")) {
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
    } else {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(m->index(1, ergebnis)).center());
        QCoreApplication::processEvents();
    }
    QCOMPARE(v->currentIndex(), m->index(1, ergebnis));
    auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(m->index(1, ergebnis)));
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral("280,0"));
    const bool abbrechen = ausloeser == QLatin1String("Abbrechen");
    if (ausloeser == QLatin1String("Haken"))
        Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Post); });
    else if (abbrechen)
        Geschuetzt(f, [f] { f->navigator()->klick(TcxGlobalNavigator::Cancel); });
    else
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(m_skript->texte(), QStringList());
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("290"));
    QCOMPARE(m_u->start(Adler, QStringLiteral("120"), QStringLiteral("Ergebnis")),
             abbrechen ? QStringLiteral("0") : QStringLiteral("280"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("110"));
    QCOMPARE(m->index(0, ergebnis).data().toString(), QStringLiteral("290,0"));
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("120"));
    QCOMPARE(m->index(1, ergebnis).data().toString(), abbrechen ? QStringLiteral("0,0") : QStringLiteral("280,0"));
    QVERIFY(!f->meisterschaft().q_Ergebnis().wirdBearbeitet());
}

// Teams built on "Mannschaften" and a team the check dissolves show on "Starts" as stored,
// without the form being opened again.
void TstMeisterForm::startsZeigenGebildeteMannschaft()
{
    TMeisterForm *f = mitZweiLuftgewehrstarts();
    f->ZeigeSeite(2);
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    DatasetModel *m = f->startsModell();
    const QModelIndex mannschaft = m->index(0, m->spalteVon(QStringLiteral("MannschNr")));
    QCOMPARE(mannschaft.data().toString(), QString());

    f->ZeigeSeite(3);
    f->bt_Neu->click();
    for (int i = 0; i < f->lx_Teilnehmer->count(); ++i)
        f->lx_Teilnehmer->item(i)->setSelected(true);
    f->lx_Teilnehmer->setCurrentRow(0, QItemSelectionModel::Select);
    f->lx_Mannschaften->setCurrentRow(0);
    f->bt_Hin->click();
    QCOMPARE(f->lx_Teilnehmer->count(), 0);
    const QString gebildet = m_u->start(Adler, QStringLiteral("110"), QStringLiteral("MannschNr"));
    QVERIFY(!gebildet.isEmpty());
    f->ZeigeSeite(2);
    QCoreApplication::processEvents();
    QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Adler);
    QCOMPARE(m->index(0, m->spalteVon(QStringLiteral("MannschNr"))).data().toString(), gebildet);

    // Two shooters are too few for a team: the check lists it, and it is dissolved from there.
    f->ZeigeSeite(3);
    f->bt_Pruefen->click();
    QCOMPARE(f->lx_Mannschaften->count(), 1);
    f->lx_Mannschaften->setCurrentRow(0);
    f->findChild<QPushButton *>(QStringLiteral("bt_Zurueck"))->click();
    const QString geprueft = m_u->start(Adler, QStringLiteral("110"), QStringLiteral("MannschNr"));
    f->ZeigeSeite(2);
    QCoreApplication::processEvents();
    QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Adler);
    QCOMPARE(m->index(0, m->spalteVon(QStringLiteral("MannschNr"))).data().toString(), geprueft);
    QVERIFY2(geprueft.isEmpty(), qPrintable(geprueft));
}

// A result written through an overview is what "Ergebnisse" shows, on the same start.
void TstMeisterForm::andereSeitenZeigenDasGespeicherte()
{
    m_u = std::make_unique<MeisterUmgebung>();
    startAnlegen(m_u->db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    TMeisterForm *f = oeffnen();
    QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
    f->ZeigeSeite(4);
    f->sg_Alles->model()->setData(f->sg_Alles->model()->index(0, 4), QStringLiteral("355,5"));
    f->ZeigeSeite(6);
    QCoreApplication::processEvents();
    QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("355.5"));
    QCOMPARE(f->meisterschaft().q_Mitglied().text(QStringLiteral("MitglNr")), Adler);
    const QModelIndex zelle = f->startsModell()->index(0, f->startsModell()->spalteVon(QStringLiteral("Ergebnis")));
    QCOMPARE(f->startsModell()->data(zelle).toString(), QStringLiteral("355,5"));
}

// The overviews read their rows again only after a change, yet always show what is stored:
// their own write, the other overview's, and a change made elsewhere.
void TstMeisterForm::uebersichtenZeigenJedeAenderung()
{
    m_u = std::make_unique<MeisterUmgebung>();
    startAnlegen(m_u->db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    startAnlegen(m_u->db(), {Brand, QStringLiteral("110"), QStringLiteral("10")});
    TMeisterForm *f = oeffnen();
    f->ZeigeSeite(4);
    QTableView *sg = f->sg_Alles;
    QAbstractItemModel *m = sg->model();
    const auto zelle = [](QTableView *v, int zeile, int spalte) { return v->model()->index(zeile, spalte); };
    QCOMPARE(zelle(sg, 1, 1).data().toString(), QStringLiteral("Brand, Carl"));
    // Its own write: the row shows the value as stored, the grid stays on the cell moved to.
    m->setData(zelle(sg, 1, 4), QStringLiteral("95,50"));
    sg->setCurrentIndex(zelle(sg, 0, 4));
    QCoreApplication::processEvents();
    QCOMPARE(zelle(sg, 1, 4).data().toString(), QStringLiteral("95,5"));
    QCOMPARE(sg->currentIndex(), zelle(sg, 0, 4));
    // The other overview shows it too.
    f->ZeigeSeite(5);
    QCOMPARE(zelle(f->sg_AllesD, 1, 4).data().toString(), QStringLiteral("95,5"));
    // Back without any change: the rows are shown afresh, with no cell chosen.
    f->ZeigeSeite(4);
    QVERIFY(!sg->currentIndex().isValid());
    QCOMPARE(m->rowCount(), 3);
    // Changes made elsewhere (a start, a member) show at the next visit.
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Ergebnis = 12 WHERE MitglNr = ?"), {Adler});
    m_u->db().ausfuehren(QStringLiteral("UPDATE MITGLIED SET Vorname = 'Bert' WHERE MitglNr = ?"), {Adler});
    QCoreApplication::processEvents();
    f->ZeigeSeite(5);
    f->ZeigeSeite(4);
    QCOMPARE(zelle(sg, 0, 1).data().toString(), QStringLiteral("Adler, Bert"));
    QCOMPARE(zelle(sg, 0, 4).data().toString(), QStringLiteral("12"));
    // A change elsewhere before its own write: every row is read again.
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET WaffenGrp = 'X' WHERE MitglNr = ?"), {Adler});
    m->setData(zelle(sg, 1, 6), QStringLiteral("ab"));
    sg->setCurrentIndex(zelle(sg, 1, 5));
    QCoreApplication::processEvents();
    QCOMPARE(zelle(sg, 0, 6).data().toString(), QStringLiteral("X"));
    QCOMPARE(zelle(sg, 1, 6).data().toString(), QStringLiteral("AB"));
    // A result typed on "Ergebnisse" and posted by the click on the overview's tab shows there
    // at once, in both orders.
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    for (QWidget *seite : {f->ts_Alles, f->ts_AllesD}) {
        f->ZeigeSeite(6);
        QVERIFY(f->meisterschaft().q_Mitglied().suchen({QStringLiteral("MitglNr")}, {Adler}));
        const QString wert = seite == f->ts_Alles ? QStringLiteral("378") : QStringLiteral("377");
        QVERIFY(ergebnisEditor(wert));
        QTabBar *reiter = f->pc_Meisterschaft->tabBar();
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(f->pc_Meisterschaft->indexOf(seite)).center());
        QCOMPARE(f->pc_Meisterschaft->currentWidget(), seite);
        QCOMPARE(m_u->start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), wert);
        QTableView *raster = seite == f->ts_Alles ? sg : f->sg_AllesD;
        QCOMPARE(zelle(raster, 0, 4).data().toString(), wert);
    }
}

QTEST_MAIN(TstMeisterForm)
#include "tst_meisterform.moc"
