/*
 * Tests TcxGlobalNavigator in three areas: its inflected German hint texts, switching between
 * named groups, and the keyboard shortcuts it takes from the focused control of its own form.
 * Before every case, init stores three events in TALBRIX, opens a dataset over them and resets the
 * static LastKey and LastShift. The key tests build a Formular, put the dataset into a chosen
 * state and press one key. TastenZaehler filters on the field and the grid then show whether the
 * key got through or the navigator consumed it. DialogSkript captures messages, so refused actions
 * can be checked without real boxes.
 */
#include "database.h"
#include "dataset.h"
#include "dialoge.h"
#include "fehler.h"
#include "globalnavigator.h"
#include "testumgebung.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using K = TcxGlobalNavigator;

// These metatypes let the data tables carry keys, modifiers, dataset states and genders as typed
// columns.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Dataset::Zustand)
Q_DECLARE_METATYPE(THintGeneration)

// Counts the keys that reach a control, i.e. that no navigator consumed. The presses of
// Shift, Ctrl and Alt that QTest sends before a combination do not count.
class TastenZaehler : public QObject
{
public:
    // The number of key presses that arrived, not counting Shift, Ctrl and Alt.
    int anzahl = 0;

protected:
    // Returns false in every case, so counting never stops an event; a key counted here has
    // reached the control.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
            ++anzahl;
        return false;
    }
};

// A form with a text field, a cell grid and a navigator over three events.
struct Formular
{
    // A member by value: the field, grid and navigator are created with it as parent and go when
    // the Formular goes.
    QWidget fenster;
    QLineEdit *feld;
    QTableWidget *raster;
    TcxGlobalNavigator *nav;
    TastenZaehler zaehlerFeld;
    TastenZaehler zaehlerRaster;

    explicit Formular(Dataset *ds)
    {
        auto *layout = new QVBoxLayout(&fenster);
        feld = new QLineEdit(&fenster);
        raster = new QTableWidget(3, 2, &fenster);
        nav = new TcxGlobalNavigator(&fenster, &fenster);
        layout->addWidget(feld);
        layout->addWidget(raster);
        layout->addWidget(nav);
        // Group 0 is "Veranstaltung", bound to the dataset with feminine hints; group 1 is
        // "Neutral" with no data source. Tests address them by these indices, for example through
        // Groups[0] and Groups[1].
        nav->addGroup(QStringLiteral("Veranstaltung"), ds, THintGeneration::hgFeminin);
        nav->addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
        nav->SetCurrentGroup(QStringLiteral("Veranstaltung"));
        // Each control gets its own counter, so a test can tell whether a key reached the field or
        // the grid.
        feld->installEventFilter(&zaehlerFeld);
        raster->installEventFilter(&zaehlerRaster);
        // Shown here so that the tests can wait for the window to become active before sending
        // keys.
        fenster.show();
    }
};

class TstGlobalNavigator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inflectWord_data();
    void inflectWord();
    void hints_data();
    void hints();
    void hintsOhneGeschlechtSindLeer();

    void auswahlNachName_data();
    void auswahlNachName();
    void gruppenwechselZeigtNamenUndHebtHervor();
    void gruppenwechselVerweigert();
    void f6RingNachFormularseite();

    void tastenmatrix_data();
    void tastenmatrix();
    void ziffernblockPlusVerschlucktDasNaechstePlus();
    void zweimalEscapeVerwirftBearbeitung();
    void fehlgeschlagenesSpeichernWirdGemeldet();
    void stillBeendeteAktionVerbrauchtDieTaste_data();
    void stillBeendeteAktionVerbrauchtDieTaste();
    void jedeTasteAuchOhneErfolgVerbraucht_data();
    void jedeTasteAuchOhneErfolgVerbraucht();
    void stummOhneDatenquelle();
    void stummWennDeaktiviert();
    void nurTastenDesEigenenFormulars();
    void stummUnterMeldungsfenster();
    void knoepfeFolgenDemZustand();
    void symboleGezeichnet();

private:
    void dreiVeranstaltungen();
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Dataset> m_ds;
};

void TstGlobalNavigator::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>(QStringLiteral("tst_navigator"));
    m_umgebung->oeffnen(*m_db);
    dreiVeranstaltungen();
    m_ds = std::make_unique<Dataset>(*m_db);
    m_ds->setTabelle(QStringLiteral("TALBRIX"), {QStringLiteral("Ident")});
    m_ds->oeffnen();
    // LastKey and LastShift are static, so they carry over between navigators and between tests.
    // Without this reset, an Escape left over from an earlier test would make a test's first
    // Escape act as the second one.
    K::LastKey = 0;
    K::LastShift = Qt::NoModifier;
}

void TstGlobalNavigator::cleanup()
{
    m_ds.reset();
    m_db.reset();
    m_umgebung.reset();
}

void TstGlobalNavigator::dreiVeranstaltungen()
{
    // Inserts Ident 1 to 3 named "Kreis 1" to "Kreis 3"; the key tests see them as positions 0 to
    // 2.
    for (int i = 1; i <= 3; ++i) {
        m_db->ausfuehren(QStringLiteral("INSERT INTO TALBRIX (Ident, Veranstaltung, Frei) VALUES (?, ?, 'J')"),
                         {i, QStringLiteral("Kreis %1").arg(i)});
    }
}

// --- Hints ---

void TstGlobalNavigator::inflectWord_data()
{
    QTest::addColumn<QString>("wort");
    QTest::addColumn<THintGeneration>("geschlecht");
    QTest::addColumn<QString>("ergebnis");
    using G = THintGeneration;
    QTest::newRow("zu m") << "Zu" << G::hgMasculin << "Zum";
    QTest::newRow("zu f") << "Zu" << G::hgFeminin << "Zur";
    // Case is kept as it comes: "ZU" gets the neutral ending "m" and becomes "ZUm".
    QTest::newRow("zu n") << "ZU" << G::hgNeutral << "ZUm";
    // "erst" takes "en" for masculine and feminine alike.
    QTest::newRow("erst m") << "erst" << G::hgMasculin << "ersten";
    QTest::newRow("erst f") << "erst" << G::hgFeminin << "ersten";
    QTest::newRow("nächst f") << "nächst" << G::hgFeminin << "nächsten";
    QTest::newRow("Nächst f, Großschreibung") << "Nächst" << G::hgFeminin << "Nächsten";
    QTest::newRow("gemerkt n") << "gemerkt" << G::hgNeutral << "gemerkten";
    QTest::newRow("ein m") << "Ein" << G::hgMasculin << "Einen";
    QTest::newRow("ein f") << "Ein" << G::hgFeminin << "Eine";
    // The neutral form of "Ein" is "Eines", as opposed to masculine "Einen" and feminine "Eine".
    QTest::newRow("ein n") << "Ein" << G::hgNeutral << "Eines";
    QTest::newRow("neu n") << "neu" << G::hgNeutral << "neues";
    QTest::newRow("dies f") << "Dies" << G::hgFeminin << "Diese";
    // "/" followed by the word occurs in the list: a word's beginning counts.
    QTest::newRow("Anfang eines gelisteten Worts") << "vor" << G::hgFeminin << "voren";
    // Without a gender the result is empty, whatever the word.
    QTest::newRow("ohne Geschlecht") << "Zu" << G::hgNone << "";
}

void TstGlobalNavigator::inflectWord()
{
    QFETCH(QString, wort);
    QFETCH(THintGeneration, geschlecht);
    QFETCH(QString, ergebnis);
    QCOMPARE(K::InflectWord(wort, geschlecht), ergebnis);
}

void TstGlobalNavigator::hints_data()
{
    // knopf is a button index; each row gives the hint for a masculine group ("Start") and a
    // feminine one ("Mitglied").
    QTest::addColumn<int>("knopf");
    QTest::addColumn<QString>("maskulin");
    QTest::addColumn<QString>("feminin");
    QTest::newRow("0") << 0 << "Zum ersten Start gehen" << "Zur ersten Mitglied gehen";
    QTest::newRow("1") << 1 << "Start zurückblättern" << "Mitglied zurückblättern";
    QTest::newRow("2") << 2 << "Zum vorigen Start gehen" << "Zur vorigen Mitglied gehen";
    QTest::newRow("3") << 3 << "Zum nächsten Start gehen" << "Zur nächsten Mitglied gehen";
    QTest::newRow("4") << 4 << "Start vorblättern" << "Mitglied vorblättern";
    QTest::newRow("5") << 5 << "Zum letzten Start gehen" << "Zur letzten Mitglied gehen";
    // Here the article and the adjective both follow the gender: "Einen neuen" for masculine,
    // "Eine neue" for feminine.
    QTest::newRow("6") << 6 << "Einen neuen Start einfügen" << "Eine neue Mitglied einfügen";
    QTest::newRow("7") << 7 << "Einen neuen Start anfügen" << "Eine neue Mitglied anfügen";
    QTest::newRow("8") << 8 << "Diesen Start löschen" << "Diese Mitglied löschen";
    QTest::newRow("9") << 9 << "Diesen Start bearbeiten" << "Diese Mitglied bearbeiten";
    QTest::newRow("10") << 10 << "Diesen Start speichern" << "Diese Mitglied speichern";
    QTest::newRow("11") << 11 << "Die Änderungen an diesem Start verwerfen"
                        << "Die Änderungen an dieser Mitglied verwerfen";
    QTest::newRow("12") << 12 << "Diesen Start erneut abrufen" << "Diese Mitglied erneut abrufen";
    QTest::newRow("13") << 13 << "Diesen Start merken" << "Diese Mitglied merken";
    QTest::newRow("14") << 14 << "Zum gemerkten Start gehen" << "Zur gemerkten Mitglied gehen";
    // In the filter hint the article belongs to "Filter", so it reads "Einen" for both genders.
    QTest::newRow("15") << 15 << "Einen Filter für Start festlegen" << "Einen Filter für Mitglied festlegen";
}

void TstGlobalNavigator::hints()
{
    QFETCH(int, knopf);
    QFETCH(QString, maskulin);
    QFETCH(QString, feminin);
    QWidget formular;
    TcxGlobalNavigator nav(&formular);
    // All three groups share one dataset and differ only in name and gender, so each switch must
    // rebuild the hints from the new group.
    nav.addGroup(QStringLiteral("Start"), m_ds.get(), THintGeneration::hgMasculin);
    nav.addGroup(QStringLiteral("Mitglied"), m_ds.get(), THintGeneration::hgFeminin);
    nav.addGroup(QStringLiteral("Ergebnis"), m_ds.get(), THintGeneration::hgNeutral);
    nav.SetCurrentGroup(QStringLiteral("Start"));
    QCOMPARE(nav.hint(knopf), maskulin);
    nav.SetCurrentGroup(QStringLiteral("Mitglied"));
    QCOMPARE(nav.hint(knopf), feminin);
    nav.SetCurrentGroup(QStringLiteral("Ergebnis"));
    // For the neutral group only two buttons are checked: Insert reads "Eines neues" and Cancel
    // reads "diesem".
    if (knopf == K::Insert)
        QCOMPARE(nav.hint(knopf), QStringLiteral("Eines neues Ergebnis einfügen"));
    if (knopf == K::Cancel)
        QCOMPARE(nav.hint(knopf), QStringLiteral("Die Änderungen an diesem Ergebnis verwerfen"));
}

void TstGlobalNavigator::hintsOhneGeschlechtSindLeer()
{
    QWidget formular;
    TcxGlobalNavigator nav(&formular);
    nav.addGroup(QStringLiteral("Start"), m_ds.get(), THintGeneration::hgMasculin);
    nav.addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    nav.SetCurrentGroup(QStringLiteral("Start"));
    // A group without gender gives an empty hint for every button, checked index by index.
    nav.SetCurrentGroup(QStringLiteral("Neutral"));
    for (int i = 0; i < K::AnzahlKnoepfe; ++i)
        QVERIFY2(nav.hint(i).isEmpty(), qPrintable(QString::number(i)));
    // Without a current group the hints stay as they were.
    nav.SetCurrentGroup(QStringLiteral("Start"));
    // Index 7 is past the two groups, so afterwards no group is current, DataSource is null and
    // the name is empty.
    nav.SetCurrentGroupIndex(7);
    QCOMPARE(nav.hint(K::First), QStringLiteral("Zum ersten Start gehen"));
    QVERIFY(nav.DataSource() == nullptr);
    QCOMPARE(nav.CurrentGroup(), QString());
}

// --- Groups ---

void TstGlobalNavigator::auswahlNachName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("aktuell");
    // Every row first selects "Neutral2" (index 2), so a row that finds no match keeps index 2.
    QTest::newRow("genau") << "Neutral" << 1 << "Neutral";
    // Names match regardless of case: "mitglied" selects "Mitglied".
    QTest::newRow("klein geschrieben") << "mitglied" << 0 << "Mitglied";
    // Blanks are not trimmed, so " Mitglied" and "Mitglied " match nothing and "Neutral2" stays
    // current.
    QTest::newRow("Blank davor") << " Mitglied" << 2 << "Neutral2";
    QTest::newRow("Blank danach") << "Mitglied " << 2 << "Neutral2";
    QTest::newRow("unbekannt") << "Start" << 2 << "Neutral2";
    // An empty name, or one made only of blanks, clears the selection: index -1 and an empty name.
    QTest::newRow("leer") << "" << -1 << "";
    QTest::newRow("nur Blanks") << "   " << -1 << "";
    // The group added with an empty name is reported as "TNavigationGroup" and can be selected by
    // that name at index 3.
    QTest::newRow("leerer Gruppenname") << "TNavigationGroup" << 3 << "TNavigationGroup";
}

void TstGlobalNavigator::auswahlNachName()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, aktuell);
    QWidget formular;
    TcxGlobalNavigator nav(&formular);
    nav.addGroup(QStringLiteral("Mitglied"), m_ds.get(), THintGeneration::hgFeminin);
    nav.addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    nav.addGroup(QStringLiteral("Neutral2"), nullptr, THintGeneration::hgNone);
    nav.addGroup(QString(), nullptr, THintGeneration::hgNone);
    nav.SetCurrentGroup(QStringLiteral("Neutral2"));
    nav.SetCurrentGroup(name);
    QCOMPARE(nav.GetCurrentGroupIndex(), index);
    QCOMPARE(nav.CurrentGroup(), aktuell);
    // DataSource follows the current group, and only index 0 has one.
    QCOMPARE(nav.DataSource(), index == 0 ? m_ds.get() : nullptr);
}

void TstGlobalNavigator::gruppenwechselZeigtNamenUndHebtHervor()
{
    QWidget formular;
    auto *kopf = new QWidget(&formular);
    auto *feld = new QLineEdit(&formular);
    auto *layout = new QVBoxLayout(&formular);
    layout->addWidget(kopf);
    layout->addWidget(feld);
    QLabel label;
    QAction leiste(nullptr);
    TcxGlobalNavigator nav(&formular);
    // addGroup returns a reference to the new group, so its title panel, focus target and
    // highlight colours can be set afterwards.
    TNavigationGroup &g = nav.addGroup(QStringLiteral("Mitglied"), m_ds.get(), THintGeneration::hgFeminin);
    g.TitlePanel = kopf;
    g.ActivationFocus = feld;
    g.HighlightColor = Qt::red;
    g.HighlightTextColor = Qt::yellow;
    nav.addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    nav.setGroupInfoLabel(&label);
    nav.setGroupInfoBarItem(&leiste);
    formular.show();
    // The window must be active so that the focus moving to ActivationFocus can be observed.
    QVERIFY(QTest::qWaitForWindowActive(&formular));

    // The title panel's colour before the switch, used later to confirm it is restored once the
    // group is left.
    const QColor vorher = kopf->palette().color(QPalette::Window);
    QSignalSpy gewechselt(&nav, &TcxGlobalNavigator::gruppeGewechselt);
    nav.SetCurrentGroup(QStringLiteral("Mitglied"));
    QCOMPARE(label.text(), QStringLiteral("Mitglied"));
    // The bar item shows the same name with two leading blanks.
    QCOMPARE(leiste.text(), QStringLiteral("  Mitglied"));
    QCOMPARE(kopf->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(kopf->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    QVERIFY(feld->hasFocus());
    QCOMPARE(gewechselt.count(), 1);

    nav.SetCurrentGroup(QStringLiteral("Neutral"));
    QCOMPARE(label.text(), QStringLiteral("Neutral"));
    // Leaving the group restores the title panel's previous window colour.
    QCOMPARE(kopf->palette().color(QPalette::Window), vorher);
    // The same group again: no switch.
    nav.SetCurrentGroup(QStringLiteral("NEUTRAL"));
    // Two switches so far, "Mitglied" and "Neutral"; the case-insensitive repeat emitted nothing.
    QCOMPARE(gewechselt.count(), 2);
}

void TstGlobalNavigator::gruppenwechselVerweigert()
{
    QWidget formular;
    TcxGlobalNavigator nav(&formular);
    nav.addGroup(QStringLiteral("Start"), m_ds.get(), THintGeneration::hgMasculin);
    nav.addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    nav.SetCurrentGroup(QStringLiteral("Start"));
    int gefragt = -1;
    // The handler receives the target index and can set erlaubt to false to veto the switch.
    nav.OnChangeGroup = [&](TcxGlobalNavigator &, int neu, bool &erlaubt) {
        gefragt = neu;
        erlaubt = false;
    };
    nav.SetCurrentGroupIndex(1);
    QCOMPARE(gefragt, 1);
    // After the veto the old group, together with its data source, stays current.
    QCOMPARE(nav.GetCurrentGroupIndex(), 0);
    QCOMPARE(nav.DataSource(), m_ds.get());
}

void TstGlobalNavigator::f6RingNachFormularseite()
{
    Formular f(m_ds.get());
    // The constructor's groups are removed and the selection cleared, so only the four groups
    // added below exist.
    f.nav->Groups.clear();
    f.nav->SetCurrentGroupIndex(-1);
    // Only groups with a data source take F6, so every group here has one.
    f.nav->addGroup(QStringLiteral("A"), m_ds.get(), THintGeneration::hgMasculin, 0);
    f.nav->addGroup(QStringLiteral("B"), m_ds.get(), THintGeneration::hgMasculin, 1);
    f.nav->addGroup(QStringLiteral("C"), m_ds.get(), THintGeneration::hgMasculin, 0);
    f.nav->addGroup(QStringLiteral("D"), m_ds.get(), THintGeneration::hgMasculin, 0);
    f.nav->SetCurrentGroup(QStringLiteral("A"));
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    f.feld->setFocus();

    QStringList vorwaerts;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(f.feld, Qt::Key_F6);
        vorwaerts << f.nav->CurrentGroup();
    }
    // From A, F6 passes over B on the other page and wraps around: C, D, then A again.
    QCOMPARE(vorwaerts, (QStringList{"C", "D", "A"}));
    QStringList rueckwaerts;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(f.feld, Qt::Key_F6, Qt::ShiftModifier);
        rueckwaerts << f.nav->CurrentGroup();
    }
    // Shift+F6 walks the same ring backwards from A: D, C, A.
    QCOMPARE(rueckwaerts, (QStringList{"D", "C", "A"}));
    // Alone on its page, a group stays current.
    f.nav->SetCurrentGroup(QStringLiteral("B"));
    f.feld->setFocus();
    QTest::keyClick(f.feld, Qt::Key_F6);
    QCOMPARE(f.nav->CurrentGroup(), QStringLiteral("B"));
    // No F6 reached the field, not even the one that left B current.
    QCOMPARE(f.zaehlerFeld.anzahl, 0);
}

// --- Keys ---

void TstGlobalNavigator::tastenmatrix_data()
{
    QTest::addColumn<Dataset::Zustand>("zustand");   // before the key
    QTest::addColumn<int>("letzteTaste");            // LastKey before the key (shift none)
    QTest::addColumn<bool>("imRaster");              // focus in the cell grid
    QTest::addColumn<Qt::Key>("taste");
    QTest::addColumn<Qt::KeyboardModifiers>("umschalt");
    QTest::addColumn<bool>("verbraucht");
    QTest::addColumn<Dataset::Zustand>("zustandDanach");
    QTest::addColumn<int>("positionDanach");
    QTest::addColumn<int>("anzahlDanach");

    using Z = Dataset::Zustand;
    const Qt::KeyboardModifiers ohne = Qt::NoModifier;
    const Qt::KeyboardModifiers strg = Qt::ControlModifier;
    const Qt::KeyboardModifiers ums = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ziffer = Qt::KeypadModifier;
    const int esc = Qt::Key_Escape;
    // Start: browsing on the second of three rows.
    QTest::newRow("Ziffernblock +") << Z::Lesen << 0 << false << Qt::Key_Plus << ziffer << true << Z::Einfuegen << 3 << 4;
    // With Ctrl added, the keypad + is not the navigator's and passes through.
    QTest::newRow("Strg+Ziffernblock + nicht") << Z::Lesen << 0 << false << Qt::Key_Plus << (strg | ziffer) << false << Z::Lesen << 1 << 3;
    QTest::newRow("Escape beim Blättern") << Z::Lesen << 0 << false << Qt::Key_Escape << ohne << false << Z::Lesen << 1 << 3;
    // While inserting, a single Escape cancels and returns to row 1 with three records.
    QTest::newRow("Escape beim Einfügen") << Z::Einfuegen << 0 << false << Qt::Key_Escape << ohne << true << Z::Lesen << 1 << 3;
    // While editing, a first Escape passes through and the edit stays open; only when LastKey
    // already holds Escape does the second one cancel.
    QTest::newRow("erstes Escape beim Bearbeiten") << Z::Bearbeiten << 0 << false << Qt::Key_Escape << ohne << false << Z::Bearbeiten << 1 << 3;
    QTest::newRow("zweites Escape beim Bearbeiten") << Z::Bearbeiten << esc << false << Qt::Key_Escape << ohne << true << Z::Lesen << 1 << 3;
    // Escape after Escape is consumed even while browsing, though there is nothing to cancel.
    QTest::newRow("Escape nach Escape beim Blättern") << Z::Lesen << esc << false << Qt::Key_Escape << ohne << true << Z::Lesen << 1 << 3;
    QTest::newRow("Bild auf") << Z::Lesen << 0 << false << Qt::Key_PageUp << ohne << true << Z::Lesen << 0 << 3;
    QTest::newRow("Bild ab") << Z::Lesen << 0 << false << Qt::Key_PageDown << ohne << true << Z::Lesen << 2 << 3;
    // In the cell grid, plain PageUp and PageDown belong to the grid; with Ctrl the navigator
    // takes them and moves to the first row.
    QTest::newRow("Bild auf im Zellenraster") << Z::Lesen << 0 << true << Qt::Key_PageUp << ohne << false << Z::Lesen << 1 << 3;
    QTest::newRow("Bild ab im Zellenraster") << Z::Lesen << 0 << true << Qt::Key_PageDown << ohne << false << Z::Lesen << 1 << 3;
    QTest::newRow("F5") << Z::Lesen << 0 << false << Qt::Key_F5 << ohne << true << Z::Lesen << 1 << 3;
    // Ctrl+Enter posts an open edit and is consumed while browsing too.
    QTest::newRow("Strg+Enter beim Bearbeiten") << Z::Bearbeiten << 0 << false << Qt::Key_Return << strg << true << Z::Lesen << 1 << 3;
    QTest::newRow("Strg+Enter beim Blättern") << Z::Lesen << 0 << false << Qt::Key_Return << strg << true << Z::Lesen << 1 << 3;
    QTest::newRow("Strg+Bild auf") << Z::Lesen << 0 << false << Qt::Key_PageUp << strg << true << Z::Lesen << 0 << 3;
    QTest::newRow("Strg+Bild ab") << Z::Lesen << 0 << false << Qt::Key_PageDown << strg << true << Z::Lesen << 2 << 3;
    QTest::newRow("Strg+Bild auf im Zellenraster") << Z::Lesen << 0 << true << Qt::Key_PageUp << strg << true << Z::Lesen << 0 << 3;
    QTest::newRow("Strg+Einfg") << Z::Lesen << 0 << false << Qt::Key_Insert << strg << true << Z::Einfuegen << 3 << 4;
    // Ctrl+Del deletes the current record: three become two and the position stays 1.
    QTest::newRow("Strg+Entf") << Z::Lesen << 0 << false << Qt::Key_Delete << strg << true << Z::Lesen << 1 << 2;
    // PageUp combined with Shift, Ctrl+Shift or Alt is not taken by the navigator.
    QTest::newRow("Umschalt+Bild auf") << Z::Lesen << 0 << false << Qt::Key_PageUp << ums << false << Z::Lesen << 1 << 3;
    QTest::newRow("Strg+Umschalt+Bild auf") << Z::Lesen << 0 << false << Qt::Key_PageUp << (strg | ums) << false << Z::Lesen << 1 << 3;
    QTest::newRow("Alt+Bild auf") << Z::Lesen << 0 << false << Qt::Key_PageUp << alt << false << Z::Lesen << 1 << 3;
    // Plain Enter, a letter and Del without Ctrl all reach the control unchanged.
    QTest::newRow("Enter") << Z::Bearbeiten << 0 << false << Qt::Key_Return << ohne << false << Z::Bearbeiten << 1 << 3;
    QTest::newRow("Buchstabe") << Z::Lesen << 0 << false << Qt::Key_A << ohne << false << Z::Lesen << 1 << 3;
    QTest::newRow("Entf ohne Strg") << Z::Lesen << 0 << false << Qt::Key_Delete << ohne << false << Z::Lesen << 1 << 3;
}

void TstGlobalNavigator::tastenmatrix()
{
    QFETCH(Dataset::Zustand, zustand);
    QFETCH(int, letzteTaste);
    QFETCH(bool, imRaster);
    QFETCH(Qt::Key, taste);
    QFETCH(Qt::KeyboardModifiers, umschalt);
    QFETCH(bool, verbraucht);
    QFETCH(Dataset::Zustand, zustandDanach);
    QFETCH(int, positionDanach);
    QFETCH(int, anzahlDanach);

    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    // Moves to row 1 before any edit or insert is opened, so the state applies to that record.
    m_ds->geheZu(1);
    if (zustand == Dataset::Zustand::Bearbeiten)
        m_ds->bearbeiten();
    else if (zustand == Dataset::Zustand::Einfuegen)
        m_ds->einfuegen();
    // The cast gives both branches of the conditional one type.
    QWidget *ziel = imRaster ? static_cast<QWidget *>(f.raster) : f.feld;
    ziel->setFocus();
    QVERIFY(ziel->hasFocus());
    // Set just before the key so that nothing sent earlier can overwrite it.
    K::LastKey = letzteTaste;
    K::LastShift = Qt::NoModifier;

    QTest::keyClick(ziel, taste, umschalt);

    const int angekommen = f.zaehlerFeld.anzahl + f.zaehlerRaster.anzahl;
    // A consumed key reaches neither counter, so the total is 0 exactly when the navigator took
    // it.
    QCOMPARE(angekommen == 0, verbraucht);
    QCOMPARE(m_ds->zustand(), zustandDanach);
    QCOMPARE(m_ds->position(), positionDanach);
    QCOMPARE(m_ds->anzahl(), anzahlDanach);
    // Every key-down seen while bound to a dataset is remembered, Alt combinations aside.
    if (!(umschalt & Qt::AltModifier)) {
        QCOMPARE(K::LastKey, int(taste));
        // Only Shift and Ctrl are remembered: a keypad + is stored as Key_Plus with no modifier,
        // and Ctrl with keypad as Ctrl alone.
        QCOMPARE(K::LastShift, umschalt & (Qt::ShiftModifier | Qt::ControlModifier));
    }
}

void TstGlobalNavigator::ziffernblockPlusVerschlucktDasNaechstePlus()
{
    Formular f(m_ds.get());
    // The group's focus target is the field, so the field is where the next typed '+' would land
    // after the insert starts.
    f.nav->Groups[0].ActivationFocus = f.feld;
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    f.feld->setFocus();
    QTest::keyClick(f.feld, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Einfuegen);
    // The keypad + that started the insert was not typed into the field.
    QCOMPARE(f.feld->text(), QString());
    // A '+' typed right after it from the main keyboard is dropped ...
    QTest::keyClick(f.feld, '+');
    QCOMPARE(f.feld->text(), QString());
    // ... the next one is typed.
    QTest::keyClick(f.feld, '+');
    QCOMPARE(f.feld->text(), QStringLiteral("+"));
}

void TstGlobalNavigator::zweimalEscapeVerwirftBearbeitung()
{
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    m_ds->bearbeiten();
    m_ds->setWert(QStringLiteral("Veranstaltung"), QStringLiteral("geändert"));
    f.feld->setFocus();
    // The first Escape reaches the field (count 1) and the edit is kept.
    QTest::keyClick(f.feld, Qt::Key_Escape);
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(f.zaehlerFeld.anzahl, 1);
    // The second Escape is consumed, leaving the count at 1, and the change is discarded, so the
    // record reads "Kreis 1" again.
    QTest::keyClick(f.feld, Qt::Key_Escape);
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(m_ds->text(QStringLiteral("Veranstaltung")), QStringLiteral("Kreis 1"));
    QCOMPARE(f.zaehlerFeld.anzahl, 1);
}

void TstGlobalNavigator::fehlgeschlagenesSpeichernWirdGemeldet()
{
    // The script is created before the form so that the error message is captured instead of
    // shown.
    DialogSkript skript;
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    m_ds->vorSpeichern = [](Dataset &) { throw EingabeFehler(QStringLiteral("Die Veranstaltung fehlt.")); };
    m_ds->bearbeiten();
    f.feld->setFocus();
    // Ctrl+Return tries to post, vorSpeichern throws, and the text appears once as an error dialog
    // while the edit stays open.
    QTest::keyClick(f.feld, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(skript.texte(), QStringList{QStringLiteral("Die Veranstaltung fehlt.")});
    QCOMPARE(skript.protokoll().first().art, Dialoge::Art::Fehler);
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Bearbeiten);
    // The key was the navigator's all the same: it does not go on to the control.
    QCOMPARE(f.zaehlerFeld.anzahl, 0);
    // The failed key is still remembered as Return with Ctrl.
    QCOMPARE(K::LastKey, int(Qt::Key_Return));
    QCOMPARE(K::LastShift, Qt::KeyboardModifiers(Qt::ControlModifier));
}

void TstGlobalNavigator::stillBeendeteAktionVerbrauchtDieTaste_data()
{
    QTest::addColumn<Qt::Key>("taste");
    QTest::addColumn<Qt::KeyboardModifiers>("umschalt");
    QTest::newRow("Ziffernblock +") << Qt::Key_Plus << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Strg+Einfg") << Qt::Key_Insert << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Strg+Entf") << Qt::Key_Delete << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// A form may intercept an insert or a delete and end it silently (it opens a list of its own
// instead). The key is used up all the same: nothing reaches the field that has the focus.
void TstGlobalNavigator::stillBeendeteAktionVerbrauchtDieTaste()
{
    QFETCH(Qt::Key, taste);
    QFETCH(Qt::KeyboardModifiers, umschalt);
    DialogSkript skript;
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    int abgefangen = 0;
    m_ds->vorEinfuegen = [&](Dataset &) {
        ++abgefangen;
        // Abbruch ends the action without a message, which is why the script stays empty.
        throw Abbruch();
    };
    // The same counting hook also intercepts the delete, so each row's key is counted once.
    m_ds->vorLoeschen = m_ds->vorEinfuegen;
    // With text in the field and the cursor at 0, a Delete or any typed character that got through
    // would change "Kreis".
    f.feld->setText(QStringLiteral("Kreis"));
    f.feld->setCursorPosition(0);
    f.feld->setFocus();

    QTest::keyClick(f.feld, taste, umschalt);

    // The hook ran exactly once, so the insert or delete was started before it ended silently.
    QCOMPARE(abgefangen, 1);
    QVERIFY(skript.protokoll().isEmpty());
    QCOMPARE(f.zaehlerFeld.anzahl, 0);
    QCOMPARE(f.feld->text(), QStringLiteral("Kreis"));
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(m_ds->anzahl(), 3);
}

void TstGlobalNavigator::jedeTasteAuchOhneErfolgVerbraucht_data()
{
    QTest::addColumn<Qt::Key>("taste");
    QTest::addColumn<Qt::KeyboardModifiers>("umschalt");
    QTest::addColumn<Dataset::Zustand>("zustand"); // before the key
    QTest::addColumn<int>("position");             // before the key
    QTest::addColumn<int>("letzteTaste");          // LastKey before the key (shift none)
    // "abgelehnt": every hook and the group switch refuse with a message; otherwise the
    // action finds nothing to do: "" (the state says so), "einfügen gesperrt", "geschlossen",
    // "leer", "allein auf der Seite".
    QTest::addColumn<QString>("lage");

    using Z = Dataset::Zustand;
    const Qt::KeyboardModifiers ohne = Qt::NoModifier;
    const Qt::KeyboardModifiers strg = Qt::ControlModifier;
    const Qt::KeyboardModifiers ums = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ziffer = Qt::KeypadModifier;
    const int esc = Qt::Key_Escape;
    const QString ab = QStringLiteral("abgelehnt");
    // Every key the navigator acts on, once refused and once with nothing to do.
    QTest::newRow("Ziffernblock +, abgelehnt") << Qt::Key_Plus << ziffer << Z::Lesen << 1 << 0 << ab;
    QTest::newRow("Ziffernblock +, gesperrt") << Qt::Key_Plus << ziffer << Z::Lesen << 1 << 0 << "einfügen gesperrt";
    QTest::newRow("Escape beim Einfügen, abgelehnt") << Qt::Key_Escape << ohne << Z::Einfuegen << 1 << 0 << ab;
    QTest::newRow("zweites Escape beim Bearbeiten, abgelehnt") << Qt::Key_Escape << ohne << Z::Bearbeiten << 1 << esc << ab;
    // Browsing with LastKey at Escape makes this a second Escape, but there is no edit to cancel.
    QTest::newRow("Escape nach Escape, nichts zu verwerfen") << Qt::Key_Escape << ohne << Z::Lesen << 1 << esc << "";
    QTest::newRow("Bild auf, abgelehnt") << Qt::Key_PageUp << ohne << Z::Bearbeiten << 1 << 0 << ab;
    // PageUp on the first row, and PageDown on the last (row 999), have nowhere to go.
    QTest::newRow("Bild auf am Anfang") << Qt::Key_PageUp << ohne << Z::Lesen << 0 << 0 << "";
    QTest::newRow("Bild ab, abgelehnt") << Qt::Key_PageDown << ohne << Z::Bearbeiten << 1 << 0 << ab;
    QTest::newRow("Bild ab am Ende") << Qt::Key_PageDown << ohne << Z::Lesen << 2 << 0 << "";
    QTest::newRow("F5, abgelehnt") << Qt::Key_F5 << ohne << Z::Bearbeiten << 1 << 0 << ab;
    // F5 on a closed dataset has nothing to refresh.
    QTest::newRow("F5, geschlossen") << Qt::Key_F5 << ohne << Z::Lesen << 1 << 0 << "geschlossen";
    QTest::newRow("F6, abgelehnt") << Qt::Key_F6 << ohne << Z::Lesen << 1 << 0 << ab;
    // Moving "Neutral" to page 1 leaves "Veranstaltung" alone on its page, so F6 has no group to
    // switch to.
    QTest::newRow("F6, allein") << Qt::Key_F6 << ohne << Z::Lesen << 1 << 0 << "allein auf der Seite";
    QTest::newRow("Umschalt+F6, abgelehnt") << Qt::Key_F6 << ums << Z::Lesen << 1 << 0 << ab;
    QTest::newRow("Umschalt+F6, allein") << Qt::Key_F6 << ums << Z::Lesen << 1 << 0 << "allein auf der Seite";
    QTest::newRow("Strg+Enter, abgelehnt") << Qt::Key_Return << strg << Z::Bearbeiten << 1 << 0 << ab;
    QTest::newRow("Strg+Enter beim Blättern") << Qt::Key_Return << strg << Z::Lesen << 1 << 0 << "";
    QTest::newRow("Strg+Enter im Ziffernblock, abgelehnt") << Qt::Key_Enter << (strg | ziffer) << Z::Bearbeiten << 1 << 0 << ab;
    QTest::newRow("Strg+Enter im Ziffernblock beim Blättern") << Qt::Key_Enter << (strg | ziffer) << Z::Lesen << 1 << 0 << "";
    QTest::newRow("Strg+Bild auf, abgelehnt") << Qt::Key_PageUp << strg << Z::Bearbeiten << 1 << 0 << ab;
    QTest::newRow("Strg+Bild auf am Anfang") << Qt::Key_PageUp << strg << Z::Lesen << 0 << 0 << "";
    QTest::newRow("Strg+Bild ab, abgelehnt") << Qt::Key_PageDown << strg << Z::Bearbeiten << 1 << 0 << ab;
    QTest::newRow("Strg+Bild ab am Ende") << Qt::Key_PageDown << strg << Z::Lesen << 2 << 0 << "";
    QTest::newRow("Strg+Einfg, abgelehnt") << Qt::Key_Insert << strg << Z::Lesen << 1 << 0 << ab;
    QTest::newRow("Strg+Einfg, gesperrt") << Qt::Key_Insert << strg << Z::Lesen << 1 << 0 << "einfügen gesperrt";
    QTest::newRow("Strg+Entf, abgelehnt") << Qt::Key_Delete << strg << Z::Lesen << 1 << 0 << ab;
    // Position -1 goes with the emptied table, where Ctrl+Del finds nothing to delete.
    QTest::newRow("Strg+Entf, leer") << Qt::Key_Delete << strg << Z::Lesen << -1 << 0 << "leer";
}

// A key the navigator acts on is its own whatever comes of the action: refused with a message
// or finding nothing to do, it never reaches the control that has the focus as well.
void TstGlobalNavigator::jedeTasteAuchOhneErfolgVerbraucht()
{
    QFETCH(Qt::Key, taste);
    QFETCH(Qt::KeyboardModifiers, umschalt);
    QFETCH(Dataset::Zustand, zustand);
    QFETCH(int, position);
    QFETCH(int, letzteTaste);
    QFETCH(QString, lage);
    const bool abgelehnt = lage == QStringLiteral("abgelehnt");

    DialogSkript skript;
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    // All rows are deleted in the database and the dataset is refreshed, so it holds no record and
    // position -1 applies.
    if (lage == QStringLiteral("leer")) {
        m_db->ausfuehren(QStringLiteral("DELETE FROM TALBRIX"));
        m_ds->aktualisieren();
    }
    m_ds->geheZu(position);
    if (zustand == Dataset::Zustand::Bearbeiten) {
        m_ds->bearbeiten();
        m_ds->setWert(QStringLiteral("Veranstaltung"), QStringLiteral("geändert"));
    } else if (zustand == Dataset::Zustand::Einfuegen) {
        m_ds->einfuegen();
    }
    if (abgelehnt) {
        // One throwing hook is used for insert, post, delete and after-cancel, so whichever action
        // the key starts is refused with the same text.
        const auto ablehnen = [](Dataset &) { throw EingabeFehler(QStringLiteral("Abgelehnt.")); };
        m_ds->vorEinfuegen = ablehnen;
        m_ds->vorSpeichern = ablehnen;
        m_ds->vorLoeschen = ablehnen;
        m_ds->nachAbbrechen = ablehnen;
        // Refusing through OnChangeGroup covers F6 and Shift+F6.
        f.nav->OnChangeGroup = [](TcxGlobalNavigator &, int, bool &) {
            throw EingabeFehler(QStringLiteral("Abgelehnt."));
        };
    } else if (lage == QStringLiteral("einfügen gesperrt")) {
        f.nav->EinfuegenErlaubt = false;
    } else if (lage == QStringLiteral("geschlossen")) {
        m_ds->schliessen();
    } else if (lage == QStringLiteral("allein auf der Seite")) {
        // Group 1 moves to page 1, leaving group 0 without a partner on page 0.
        f.nav->Groups[1].FormPage = 1;
    } else {
        // Any other lage must be empty or "leer", so a misspelt row name fails instead of quietly
        // running as a row with nothing to do.
        QVERIFY2(lage.isEmpty() || lage == QStringLiteral("leer"), qPrintable(lage));
    }
    // Concatenates each row's Ident and name from the database, three rows giving entries such as
    // "1Kreis 1" joined by ';'. An unposted change to "geändert" does not show here, whereas any
    // insert, delete or post would.
    const auto bestand = [this] {
        return m_db->wert(QStringLiteral("SELECT group_concat(Ident || Veranstaltung, ';') FROM TALBRIX")).toString();
    };
    // The snapshot is taken after the setup, so only the key's own effect is compared.
    const QString vorher = bestand();
    const Dataset::Zustand zustandVorher = m_ds->zustand();
    const int positionVorher = m_ds->position();
    const int anzahlVorher = m_ds->anzahl();
    f.feld->setText(QStringLiteral("Kreis"));
    f.feld->setCursorPosition(0);
    f.feld->setFocus();
    QVERIFY(f.feld->hasFocus());
    K::LastKey = letzteTaste;
    K::LastShift = Qt::NoModifier;

    QTest::keyClick(f.feld, taste, umschalt);

    QCOMPARE(f.zaehlerFeld.anzahl, 0);
    QCOMPARE(f.feld->text(), QStringLiteral("Kreis"));
    QCOMPARE(bestand(), vorher);
    // The group is unchanged in every row, including the F6 rows.
    QCOMPARE(f.nav->CurrentGroup(), QStringLiteral("Veranstaltung"));
    if (abgelehnt) {
        QCOMPARE(skript.texte(), QStringList{QStringLiteral("Abgelehnt.")});
        // Refused rows end after checking the single message; state, position and count are
        // compared only for rows with nothing to do.
        return;
    }
    QVERIFY(skript.protokoll().isEmpty());
    QCOMPARE(m_ds->zustand(), zustandVorher);
    QCOMPARE(m_ds->position(), positionVorher);
    QCOMPARE(m_ds->anzahl(), anzahlVorher);
}

void TstGlobalNavigator::stummOhneDatenquelle()
{
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    f.feld->setFocus();
    // F6 from "Veranstaltung" switches to "Neutral", the group without a data source.
    QTest::keyClick(f.feld, Qt::Key_F6);
    QCOMPARE(f.nav->CurrentGroup(), QStringLiteral("Neutral"));
    // Cleared so the final check shows that neither of the next two keys was remembered.
    K::LastKey = 0;
    // From "Neutral" no key acts, F6 included, and nothing is remembered.
    QTest::keyClick(f.feld, Qt::Key_F6);
    QTest::keyClick(f.feld, Qt::Key_PageDown);
    QCOMPARE(f.nav->CurrentGroup(), QStringLiteral("Neutral"));
    QCOMPARE(m_ds->position(), 0);
    // Both keys sent while "Neutral" was current reached the field.
    QCOMPARE(f.zaehlerFeld.anzahl, 2);
    QCOMPARE(K::LastKey, 0);
}

void TstGlobalNavigator::stummWennDeaktiviert()
{
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    // A disabled navigator takes no keys and its buttons do nothing.
    f.nav->setEnabled(false);
    f.feld->setFocus();
    QTest::keyClick(f.feld, Qt::Key_PageDown);
    QTest::keyClick(f.feld, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(m_ds->position(), 0);
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Lesen);
    // Both PageDown and Ctrl+Ins reached the field, and the dataset did not move or start an
    // insert.
    QCOMPARE(f.zaehlerFeld.anzahl, 2);
    QVERIFY(!f.nav->knopfAktiv(K::Insert));
    // A click on the inactive button leaves the dataset browsing.
    f.nav->klick(K::Insert);
    QCOMPARE(m_ds->zustand(), Dataset::Zustand::Lesen);
}

void TstGlobalNavigator::nurTastenDesEigenenFormulars()
{
    Formular f(m_ds.get());
    // Another window with its own field: its keys are not this navigator's.
    QWidget anderes;
    auto *feld = new QLineEdit(&anderes);
    (new QVBoxLayout(&anderes))->addWidget(feld);
    anderes.show();
    QVERIFY(QTest::qWaitForWindowActive(&anderes));
    feld->setFocus();
    QVERIFY(feld->hasFocus());
    // The navigator's own window is shown as well, but the key goes to the other window's field
    // and the dataset stays on row 0.
    QTest::keyClick(feld, Qt::Key_PageDown);
    QCOMPARE(m_ds->position(), 0);
}

void TstGlobalNavigator::stummUnterMeldungsfenster()
{
    Formular f(m_ds.get());
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    f.feld->setFocus();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Wirklich?"),
                    QMessageBox::Yes | QMessageBox::No, &f.fenster);
    // open() shows the box window-modal and returns at once, so the test can go on sending keys
    // while the box is up.
    box.open();
    QCOMPARE(QApplication::activeModalWidget(), &box);
    // Even a key that still reaches the form's field while the box is up is not for the records.
    QWidget *fokus = QApplication::focusWidget();
    QVERIFY(fokus);
    QTest::keyClick(fokus, Qt::Key_PageDown);
    QTest::keyClick(fokus, Qt::Key_Delete, Qt::ControlModifier);
    // Neither PageDown nor Ctrl+Del acted: the dataset is still on row 0 with three records.
    QCOMPARE(m_ds->position(), 0);
    QCOMPARE(m_ds->anzahl(), 3);
    box.close();
}

void TstGlobalNavigator::knoepfeFolgenDemZustand()
{
    Formular f(m_ds.get());
    // Collects the indices of every button the navigator reports as active.
    auto aktiv = [&] {
        QList<int> liste;
        for (int i = 0; i < K::AnzahlKnoepfe; ++i) {
            if (f.nav->knopfAktiv(i))
                liste << i;
        }
        return liste;
    };
    // First row while browsing: no way back, no post or cancel.
    QCOMPARE(aktiv(), (QList<int>{K::Next, K::NextPage, K::Last, K::Insert, K::Append, K::Delete, K::Edit, K::Refresh,
                                  K::SaveBookmark, K::Filter}));
    // On the last row the backward buttons are active and Next, NextPage and Last are not.
    m_ds->letzterSatz();
    QCOMPARE(aktiv(), (QList<int>{K::First, K::PriorPage, K::Prior, K::Insert, K::Append, K::Delete, K::Edit,
                                  K::Refresh, K::SaveBookmark, K::Filter}));
    m_ds->bearbeiten();
    // While editing, Post and Cancel are active and Edit is not.
    QVERIFY(f.nav->knopfAktiv(K::Post) && f.nav->knopfAktiv(K::Cancel) && !f.nav->knopfAktiv(K::Edit));
    m_ds->abbrechen();
    // The bookmark is saved on the last row (position 2); after First it brings the dataset back
    // to 2.
    f.nav->klick(K::SaveBookmark);
    f.nav->klick(K::First);
    QCOMPARE(m_ds->position(), 0);
    f.nav->klick(K::GotoBookmark);
    QCOMPARE(m_ds->position(), 2);
    // The buttons show the same.
    const auto knoepfe = f.nav->findChildren<QToolButton *>();
    QCOMPARE(knoepfe.size(), int(K::AnzahlKnoepfe));
    QVERIFY(!knoepfe.at(K::Next)->isEnabled());
    QVERIFY(knoepfe.at(K::Prior)->isEnabled());
    f.nav->setKnopfSichtbar(K::Filter, false);
    QVERIFY(!f.nav->knopfSichtbar(K::Filter));
    QVERIFY(f.nav->knopfSichtbar(K::First));
}

// Every button shows a symbol of its own on a clear background: in the button text colour,
// and greyed while disabled.
void TstGlobalNavigator::symboleGezeichnet()
{
    Formular f(m_ds.get());
    const auto knoepfe = f.nav->findChildren<QToolButton *>();
    QCOMPARE(knoepfe.size(), int(K::AnzahlKnoepfe));
    // The reference colour: opaque pixels of an enabled symbol must be exactly this colour.
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
    QSet<QByteArray> bilder;
    for (int i = 0; i < K::AnzahlKnoepfe; ++i) {
        const QIcon symbol = knoepfe.at(i)->icon();
        QVERIFY2(!symbol.isNull(), qPrintable(QString::number(i)));
        // Conversion to ARGB32 makes pixel() return a real alpha channel for the checks below.
        const QImage bild = symbol.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage grau =
            symbol.pixmap(QSize(16, 16), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bild.size(), QSize(16, 16));
        // The corners must be transparent, which is what the clear background means here.
        QCOMPARE(qAlpha(bild.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(bild.pixel(15, 15)), 0);
        int voll = 0;
        int grauVoll = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Every fully opaque pixel of the enabled symbol is in the text colour, and every
                // opaque pixel of the disabled one differs from it.
                if (qAlpha(bild.pixel(x, y)) == 255) {
                    ++voll;
                    QCOMPARE(QColor(bild.pixel(x, y)).rgb(), text.rgb());
                }
                if (qAlpha(grau.pixel(x, y)) == 255) {
                    ++grauVoll;
                    QVERIFY(QColor(grau.pixel(x, y)).rgb() != text.rgb());
                }
            }
        }
        // At least 8 opaque pixels, so the symbol is not empty or near-empty.
        QVERIFY2(voll >= 8, qPrintable(QStringLiteral("Symbol %1: %2 Punkte").arg(i).arg(voll)));
        QVERIFY(grauVoll >= 8);
        // The raw bytes (16 × 16 × 4 = 1024) go into a set, where identical images collapse into
        // one entry.
        bilder.insert(QByteArray(reinterpret_cast<const char *>(bild.constBits()), bild.sizeInBytes()));
    }
    // As many distinct images as buttons means no two buttons share a symbol.
    QCOMPARE(bilder.size(), int(K::AnzahlKnoepfe));
}

QTEST_MAIN(TstGlobalNavigator)
#include "tst_globalnavigator.moc"
