/*
 * Builds the member work form: a grid over the member records of a Mitgliederverwaltung, a legend
 * and a search field, three columns of member controls, and a stacked page for choosing a higher
 * class. Every input goes through Geschuetzt to the Mitgliederverwaltung. Its signals and the
 * dataset's signals come back to refresh the controls. Signal blockers, textSetzen and
 * m_auswahlWirdGesetzt keep these refreshes from being taken as new input. The constructor's order
 * matters: the widgets first, then the grid model, the navigator, the wiring, the common look, the
 * widths, and only then opening and the first display.
 */
#include "mitgliedform.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "datasetmodel.h"
#include "dialoge.h"
#include "formulargestalten.h"
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "mitgliederverwaltung.h"
#include "suchebeimtippen.h"
#include "zweiteiligezeile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {


// Name of the member group, used both when the dataset is registered with the navigator and
// whenever that group is made current, so all uses must match.
const QString gruppeMitglied = QStringLiteral("Mitglied");

// QLabel draws its text in the WindowText colour, so changing only that role recolours the legend
// text.
void textfarbe(QWidget *w, const QColor &farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    w->setPalette(p);
}

// Sets an editor's text without reporting it as typed; an unchanged text keeps the cursor.
void textSetzen(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

} // namespace

// aufbauen creates gr_Mitglieder and the editors that gridAufbauen and verbinden use. verbinden
// also needs the selection model, which exists only after gridAufbauen has set the model.
TMitgliedForm::TMitgliedForm(Hauptfenster &haupt, QWidget *parent)
    : Arbeitsformular(haupt, Mitglieder, parent),
      m_verwaltung(std::make_unique<Mitgliederverwaltung>(*DataModule1, haupt.rueckmeldung()))
{
    setObjectName(QStringLiteral("MitgliedForm"));
    aufbauen();
    gridAufbauen();

    // The navigator stays hidden on the form; pc_MitgliederChange and MitgliedAktivieren hand it
    // to the main window for display.
    auto *nav = new TcxGlobalNavigator(this, this);
    nav->setObjectName(QStringLiteral("Navigator"));
    nav->hide();
    nav->addGroup(gruppeMitglied, &m_verwaltung->q_Mitglied(), THintGeneration::hgFeminin);
    nav->verbergeKnoepfe({TcxGlobalNavigator::NextPage, TcxGlobalNavigator::Refresh, TcxGlobalNavigator::SaveBookmark,
                          TcxGlobalNavigator::GotoBookmark, TcxGlobalNavigator::Filter});
    setNavigator(nav);
    nav->SetCurrentGroup(gruppeMitglied);
    beobachten(&m_verwaltung->q_Mitglied());

    verbinden();
    FormularGestalten(this);
    breitenSetzen();
    textfarbe(l_F2, Farben::Rot);
    textfarbe(l_F3, Farben::Blau);
    textfarbe(l_F4, Farben::Braun);

    // Opening runs inside Geschuetzt, so construction carries on if opening fails. The next three
    // calls show whatever state results, without waiting for a signal.
    Geschuetzt(this, [this] { m_verwaltung->oeffnen(); });
    anzeigeUebernehmen();
    gebundeneFelderZeigen();
    auswahlZeigen();
    // The form starts with the empty page, so no class choice is offered until klassenwahlZeigen
    // opens it.
    pc_HlKlassen->setCurrentWidget(ts_Leer);
}

TMitgliedForm::~TMitgliedForm()
{
    // The grid and the controls stop following the records before the records go.
    m_verwaltung->disconnect(this);
    m_verwaltung->q_Mitglied().disconnect(this);
    gr_Mitglieder->setModel(nullptr);
    // The model was created with this form as its parent, so it would otherwise be deleted only in
    // the QObject destructor. That runs after m_verwaltung, which owns the dataset the model
    // reads, has been destroyed.
    delete m_modell;
    m_verwaltung.reset();
}

// --- Layout ---

QWidget *TMitgliedForm::feldZeile(QWidget *eltern, const QString &name, const QString &titel, QWidget *editor)
{
    // Wraps a caption and its editor in one row widget. Enabling or hiding the row covers both.
    // The caption is collected in m_beschriftungen so that breitenSetzen can give all captions one
    // width.
    auto *zeile = new QWidget(eltern);
    zeile->setObjectName(name);
    auto *layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *beschriftung = new QLabel(titel, zeile);
    beschriftung->setBuddy(editor);
    m_beschriftungen << beschriftung;
    layout->addWidget(beschriftung);
    editor->setParent(zeile);
    layout->addWidget(editor, 1);
    return zeile;
}

void TMitgliedForm::aufbauen()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Mitglieder = new QTabWidget(this);
    pc_Mitglieder->setObjectName(QStringLiteral("pc_Mitglieder"));
    ts_Mitglied = new QWidget(pc_Mitglieder);
    ts_Mitglied->setObjectName(QStringLiteral("ts_Mitglied"));
    pc_Mitglieder->addTab(ts_Mitglied, QStringLiteral("Mitgliederverwaltung"));
    layout->addWidget(pc_Mitglieder);

    auto *seite = new QVBoxLayout(ts_Mitglied);

    // 1. The member grid
    gr_Mitglieder = new QTableView(ts_Mitglied);
    gr_Mitglieder->setObjectName(QStringLiteral("gr_Mitglieder"));
    seite->addWidget(gr_Mitglieder, 1);

    // 2. Legend and search; in a narrow window the search moves below the legend.
    auto *legendenteil = new QWidget(ts_Mitglied);
    auto *legende = new QHBoxLayout(legendenteil);
    legende->setContentsMargins(0, 0, 0, 0);
    l_F2 = new QLabel(QStringLiteral(" Klassensprung"), ts_Mitglied);
    l_F2->setObjectName(QStringLiteral("l_F2"));
    l_F3 = new QLabel(QStringLiteral("mit Federbock"), ts_Mitglied);
    l_F3->setObjectName(QStringLiteral("l_F3"));
    l_F4 = new QLabel(QStringLiteral("ohne Federbock"), ts_Mitglied);
    l_F4->setObjectName(QStringLiteral("l_F4"));
    legende->addWidget(l_F2);
    legende->addSpacing(12);
    legende->addWidget(l_F3);
    legende->addSpacing(12);
    legende->addWidget(l_F4);
    auto *suchteil = new QWidget(ts_Mitglied);
    auto *suche = new QHBoxLayout(suchteil);
    suche->setContentsMargins(0, 0, 0, 0);
    auto *suchTitel = new QLabel(QStringLiteral("Suche nach Namen"), ts_Mitglied);
    ed_MSuche = new QLineEdit(ts_Mitglied);
    ed_MSuche->setObjectName(QStringLiteral("ed_MSuche"));
    ed_MSuche->setToolTip(QStringLiteral("Suche nach Namen"));
    // Fixed width, so the search field keeps its size when ZweiteiligeZeile moves it below the
    // legend.
    ed_MSuche->setFixedWidth(153);
    suchTitel->setBuddy(ed_MSuche);
    suche->addWidget(suchTitel);
    suche->addWidget(ed_MSuche);
    auto *zeile = new ZweiteiligeZeile;
    zeile->setzen(legendenteil, suchteil);
    seite->addLayout(zeile);

    // 3.-5. The member's fields in three columns
    auto *felder = new QHBoxLayout;
    auto *links = new QVBoxLayout;
    // Each editor's maximum length matches the column width in breitenSetzen: 25 characters for
    // Name and 20 for Vorname.
    auto editor = [this](const char *name, const QString &hinweis, int laenge) {
        auto *e = new QLineEdit(ts_Mitglied);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(hinweis);
        e->setMaxLength(laenge);
        return e;
    };
    ed_Name = editor("ed_Name", QStringLiteral("Name des Mitgliedes"), 25);
    ed_Vorname = editor("ed_Vorname", QStringLiteral("Vorname des Mitgliedes"), 20);
    cx_GebDatum = editor("cx_GebDatum", QString(), 10);
    cx_GebDatum->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // Lets only digits and dots be typed. It does not check the TT.MM.JJJJ form;
    // geburtsdatumEingeben receives the text as typed.
    cx_GebDatum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), cx_GebDatum));
    ed_Titel = editor("ed_Titel", QStringLiteral("Titel des Mitgliedes"), 10);
    ed_GebName = editor("ed_GebName", QStringLiteral("Geburtsname des Mitgliedes"), 25);
    // Nine digits: the rare nine-digit federation numbers are shown and typed whole.
    ed_MitglNr = editor("ed_MitglNr", QStringLiteral("Ausweisnummer des Mitgliedes"), 9);
    QFont fett = ed_MitglNr->font();
    fett.setBold(true);
    ed_MitglNr->setFont(fett);

    li_MitgliederName = feldZeile(ts_Mitglied, QStringLiteral("li_MitgliederName"), QStringLiteral("Name"), ed_Name);
    li_MitgliederVorname =
        feldZeile(ts_Mitglied, QStringLiteral("li_MitgliederVorname"), QStringLiteral("Vorname"), ed_Vorname);
    li_MitgliederGebDatum =
        feldZeile(ts_Mitglied, QStringLiteral("li_MitgliederGebDatum"), QStringLiteral("TT / MM / JJJJ"), cx_GebDatum);
    li_MitgliederTitel = feldZeile(ts_Mitglied, QStringLiteral("li_MitgliederTitel"), QStringLiteral("Titel"), ed_Titel);
    li_MitgliederGebName =
        feldZeile(ts_Mitglied, QStringLiteral("li_MitgliederGebName"), QStringLiteral("Geburtsname"), ed_GebName);
    li_MitgliederMitglNr = feldZeile(ts_Mitglied, QStringLiteral("li_MitgliederMitglNr"),
                                     QStringLiteral("Ausweisnummer des Verbandes"), ed_MitglNr);
    // The long caption breaks into two lines, so the editors keep their width in a narrow window.
    m_beschriftungen.last()->setWordWrap(true);
    for (QWidget *w : {li_MitgliederName, li_MitgliederVorname, li_MitgliederGebDatum, li_MitgliederTitel,
                       li_MitgliederGebName, li_MitgliederMitglNr}) {
        // The rows start disabled; anzeigeUebernehmen enables them from the register's
        // Feldfreigabe.
        w->setEnabled(false);
        links->addWidget(w);
    }

    links->addStretch(1);
    felder->addLayout(links, 3);

    auto *mitte = new QVBoxLayout;
    cb_Geschlecht = new QCheckBox(QStringLiteral("weiblich"), ts_Mitglied);
    cb_Geschlecht->setObjectName(QStringLiteral("cb_Geschlecht"));
    mitte->addWidget(cb_Geschlecht);
    li_MitgliederKlSprung = new QWidget(ts_Mitglied);
    li_MitgliederKlSprung->setObjectName(QStringLiteral("li_MitgliederKlSprung"));
    auto *klSprungLayout = new QHBoxLayout(li_MitgliederKlSprung);
    klSprungLayout->setContentsMargins(0, 0, 0, 0);
    cb_KlSprung = new QCheckBox(QStringLiteral("Klassensprung"), li_MitgliederKlSprung);
    cb_KlSprung->setObjectName(QStringLiteral("cb_KlSprung"));
    klSprungLayout->addWidget(cb_KlSprung);
    mitte->addWidget(li_MitgliederKlSprung);
    li_MitgliederBehindert = new QWidget(ts_Mitglied);
    li_MitgliederBehindert->setObjectName(QStringLiteral("li_MitgliederBehindert"));
    auto *behindertLayout = new QVBoxLayout(li_MitgliederBehindert);
    behindertLayout->setContentsMargins(0, 0, 0, 0);
    gb_Behindert = new QGroupBox(li_MitgliederBehindert);
    gb_Behindert->setObjectName(QStringLiteral("gb_Behindert"));
    auto *radios = new QVBoxLayout(gb_Behindert);
    // The button ids 0, 1 and 2 are the handicap codes. idClicked passes them to
    // behinderungWaehlen, and anzeigeUebernehmen looks up the button for v.behinderung() by the
    // same id.
    gb_BehindertAuswahl = new QButtonGroup(gb_Behindert);
    const QString texte[] = {QStringLiteral("ohne Behinderung"), QStringLiteral("mit Federbock"),
                             QStringLiteral("ohne Federbock")};
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(texte[i], gb_Behindert);
        rb->setObjectName(QStringLiteral("rb_Behindert%1").arg(i));
        gb_BehindertAuswahl->addButton(rb, i);
        radios->addWidget(rb);
    }
    behindertLayout->addWidget(gb_Behindert);
    mitte->addWidget(li_MitgliederBehindert);
    mitte->addStretch(1);
    felder->addLayout(mitte, 2);

    pc_HlKlassen = new QStackedWidget(ts_Mitglied);
    pc_HlKlassen->setObjectName(QStringLiteral("pc_HlKlassen"));
    ts_Leer = new QWidget(pc_HlKlassen);
    ts_Leer->setObjectName(QStringLiteral("ts_Leer"));
    ts_HlKlasse = new QWidget(pc_HlKlassen);
    ts_HlKlasse->setObjectName(QStringLiteral("ts_HlKlasse"));
    auto *wahl = new QVBoxLayout(ts_HlKlasse);
    lb_HlKlasse = new QLabel(ts_HlKlasse);
    lb_HlKlasse->setObjectName(QStringLiteral("lb_HlKlasse"));
    QFont fettLabel = lb_HlKlasse->font();
    fettLabel.setBold(true);
    lb_HlKlasse->setFont(fettLabel);
    lx_HKlassen = new QListWidget(ts_HlKlasse);
    lx_HKlassen->setObjectName(QStringLiteral("lx_HKlassen"));
    bt_Auswahl = new QPushButton(QStringLiteral("Auswählen"), ts_HlKlasse);
    bt_Auswahl->setObjectName(QStringLiteral("bt_Auswahl"));
    wahl->addWidget(lb_HlKlasse);
    wahl->addWidget(lx_HKlassen, 1);
    wahl->addWidget(bt_Auswahl);
    pc_HlKlassen->addWidget(ts_Leer);
    pc_HlKlassen->addWidget(ts_HlKlasse);
    // The empty page claims no room; the choice page claims what its list needs.
    pc_HlKlassen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Each page change sets the minimum size: the choice page's minimum size hint while it shows,
    // zero for the empty page.
    connect(pc_HlKlassen, &QStackedWidget::currentChanged, this, [this] {
        pc_HlKlassen->setMinimumSize(pc_HlKlassen->currentWidget() == ts_HlKlasse ? ts_HlKlasse->minimumSizeHint()
                                                                                 : QSize(0, 0));
    });
    felder->addWidget(pc_HlKlassen, 2);
    seite->addLayout(felder);

    // Each search is run inside Geschuetzt, so a failing search does not escape from the timer.
    // Timer1 exposes the search's own timer.
    m_suche = new SucheBeimTippen(this, m_verwaltung->q_Mitglied(), [this](const QString &text) {
        Geschuetzt(this, [&] { m_verwaltung->suchen(text); });
    });
    Timer1 = m_suche->timer();

    // Editors shown and typed straight into the record, each with its field name.
    // gebundeneFelderZeigen and the textEdited connections both walk this list.
    m_gebunden = {{ed_Name, QStringLiteral("Name")},
                  {ed_Vorname, QStringLiteral("Vorname")},
                  {ed_Titel, QStringLiteral("Titel")},
                  {ed_GebName, QStringLiteral("GebName")}};
}

void TMitgliedForm::gridAufbauen()
{
    // Pairs of field name and column title. MitglNr and OrgMitglNr share a title because
    // anzeigeUebernehmen always shows exactly one of them. AnzeigeKennung only feeds the colour of
    // the class column.
    const QList<DatasetSpalte> spalten = {
        {QStringLiteral("Name"), QStringLiteral("Name")},
        {QStringLiteral("Vorname"), QStringLiteral("Vorname")},
        {QStringLiteral("Titel"), QStringLiteral("Titel")},
        {QStringLiteral("Tag"), QStringLiteral("TT")},
        {QStringLiteral("Monat"), QStringLiteral("MM")},
        {QStringLiteral("Jahrgang"), QStringLiteral("Jahrg.")},
        {QStringLiteral("Geschlecht"), QStringLiteral("M/W")},
        {QStringLiteral("KlaNameCalc"), QStringLiteral("höhere Leistungsklasse")},
        {QStringLiteral("MitglNr"), QStringLiteral("Mitgl-Nr.")},
        {QStringLiteral("OrgMitglNr"), QStringLiteral("Mitgl-Nr.")},
        {QStringLiteral("AnzeigeKennung"), QString()},
    };
    m_modell = new DatasetModel(&m_verwaltung->q_Mitglied(), spalten, this);
    const int klassenSpalte = m_modell->spalteVon(QStringLiteral("KlaNameCalc"));
    // Gives a text colour only for the KlaNameCalc column, taken from the same row's
    // AnzeigeKennung. Every other role or column gets an empty QVariant.
    m_modell->setZusatz([this, klassenSpalte](int zeile, const QString &feld, int role) -> QVariant {
        if (role != Qt::ForegroundRole || m_modell->spalteVon(feld) != klassenSpalte)
            return {};
        return Farben::kennungsFarbe(m_verwaltung->q_Mitglied().wertIn(zeile, QStringLiteral("AnzeigeKennung")).toInt());
    });
    gr_Mitglieder->setModel(m_modell);
    // Read-only, whole rows and one row at a time, so a click only moves to a record through
    // zeileGewaehlt.
    gr_Mitglieder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_Mitglieder->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_Mitglieder->setSelectionMode(QAbstractItemView::SingleSelection);
    gr_Mitglieder->verticalHeader()->hide();

    gr_Mitglieder->setColumnHidden(m_modell->spalteVon(QStringLiteral("AnzeigeKennung")), true);
}

// Measured in the form's own font, so after the common look has been applied.
void TMitgliedForm::breitenSetzen()
{
    // Text columns are as wide as their fields; the others have fixed pixel widths.
    const int zeichen = gr_Mitglieder->fontMetrics().averageCharWidth();
    const QPair<const char *, int> breiten[] = {
        {"Name", 25 * zeichen + 8}, {"Vorname", 20 * zeichen + 8}, {"Titel", 68},      {"Tag", 33},
        {"Monat", 33},              {"Jahrgang", 48},             {"Geschlecht", 36}, {"KlaNameCalc", 223},
        {"MitglNr", 77},            {"OrgMitglNr", 77},
    };
    for (const auto &[feld, breite] : breiten)
        gr_Mitglieder->setColumnWidth(m_modell->spalteVon(QLatin1String(feld)), breite);
    // Rows are as high as a line of the font plus 6 pixels of room.
    gr_Mitglieder->verticalHeader()->setDefaultSectionSize(gr_Mitglieder->fontMetrics().height() + 6);

    // The editors line up behind the longest caption; a caption that breaks into lines
    // counts with its longest word.
    int breite = 0;
    for (QLabel *l : std::as_const(m_beschriftungen)) {
        if (!l->wordWrap()) {
            breite = qMax(breite, l->sizeHint().width());
            continue;
        }
        const QStringList woerter = l->text().split(u' ', Qt::SkipEmptyParts);
        for (const QString &wort : woerter)
            breite = qMax(breite, l->fontMetrics().horizontalAdvance(wort));
    }
    for (QLabel *l : std::as_const(m_beschriftungen))
        l->setFixedWidth(breite + 8);

    // Each editor shows a usual entry whole: a name of sixteen letters, a full birth date,
    // a nine-digit number in bold.
    const auto inhalt = [](QLineEdit *e, const QString &muster) {
        // 14 pixels beyond the sample text leave room for the frame and margins of the line edit.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(muster) + 14);
    };
    const QString name(16, u'n');
    inhalt(ed_Name, name);
    inhalt(ed_Vorname, name);
    inhalt(ed_GebName, name);
    inhalt(ed_Titel, QStringLiteral("Dr. med."));
    inhalt(cx_GebDatum, QStringLiteral("00.00.0000"));
    inhalt(ed_MitglNr, QStringLiteral("000000000"));
}

// --- Wiring ---

void TMitgliedForm::verbinden()
{
    Mitgliederverwaltung &v = *m_verwaltung;
    Dataset &ds = v.q_Mitglied();

    connect(&v, &Mitgliederverwaltung::anzeigeGeaendert, this, &TMitgliedForm::anzeigeUebernehmen);
    connect(&v, &Mitgliederverwaltung::klassenwahlGeaendert, this, &TMitgliedForm::klassenwahlZeigen);
    connect(&v, &Mitgliederverwaltung::fokusGewuenscht, this,
            [this](Mitgliederverwaltung::Feld feld) { fokusSetzen(int(feld)); });
    // The display runs inside a move of the records: its message waits until the move is done.
    connect(
        &v, &Mitgliederverwaltung::anzeigeFehler, this, [this](const QString &meldung) { Dialoge::fehler(this, meldung); },
        Qt::QueuedConnection);

    // A record change, a data change or a state change refreshes both the editors and the grid's
    // selection. A change within one row only refreshes the editors.
    for (auto signal : {&Dataset::satzGewechselt, &Dataset::datenGeaendert, &Dataset::zustandGeaendert}) {
        connect(&ds, signal, this, [this] {
            gebundeneFelderZeigen();
            auswahlZeigen();
        });
    }
    connect(&ds, &Dataset::zeileGeaendert, this, &TMitgliedForm::gebundeneFelderZeigen);
    // Moves made by auswahlZeigen set m_auswahlWirdGesetzt, so only the user's own row changes
    // reach zeileGewaehlt.
    connect(gr_Mitglieder->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                if (!m_auswahlWirdGesetzt)
                    zeileGewaehlt(aktuell.row());
            });

    // The field name is copied into the lambda instead of capturing the loop's binding. textEdited
    // fires only for typing, so textSetzen never feeds back here. When Geschuetzt returns false,
    // the editors are shown again from the record.
    for (const auto &[edit, feld] : std::as_const(m_gebunden)) {
        connect(edit, &QLineEdit::textEdited, this, [this, feld = feld](const QString &text) {
            if (!Geschuetzt(this, [&] { m_verwaltung->feldEingeben(feld, text); }))
                gebundeneFelderZeigen();
        });
    }
    // clicked, unlike toggled, is not emitted by setChecked, so gebundeneFelderZeigen does not
    // re-enter this handler.
    connect(cb_Geschlecht, &QCheckBox::clicked, this, [this](bool weiblich) {
        if (!Geschuetzt(this, [&] {
                m_verwaltung->feldEingeben(QStringLiteral("Geschlecht"),
                                           weiblich ? QStringLiteral("W") : QStringLiteral("M"));
            }))
            gebundeneFelderZeigen();
    });
    connect(cx_GebDatum, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!Geschuetzt(this, [&] { m_verwaltung->geburtsdatumEingeben(text); }))
            anzeigeUebernehmen();
    });
    // Unlike the other inputs, the typed number stays in the editor whatever Geschuetzt returns.
    // Redisplay of the number comes only through anzeigeGeaendert.
    connect(ed_MitglNr, &QLineEdit::textEdited, this,
            [this](const QString &text) { Geschuetzt(this, [&] { m_verwaltung->ausweisnummerEingeben(text); }); });
    connect(gb_BehindertAuswahl, &QButtonGroup::idClicked, this, [this](int index) {
        if (!Geschuetzt(this, [&] { m_verwaltung->behinderungWaehlen(index); }))
            anzeigeUebernehmen();
    });
    connect(cb_KlSprung, &QCheckBox::clicked, this, [this](bool angekreuzt) {
        if (!Geschuetzt(this, [&] { m_verwaltung->klassensprungKlicken(angekreuzt); }))
            anzeigeUebernehmen();
    });
    connect(bt_Auswahl, &QPushButton::clicked, this, &TMitgliedForm::bt_AuswahlClick);

    // textChanged also fires for text that is set by code, not only for typed text, and passes
    // every change to the typing search.
    connect(ed_MSuche, &QLineEdit::textChanged, this, &TMitgliedForm::ed_MSucheChange);
    connect(pc_Mitglieder, &QTabWidget::currentChanged, this, [this] { pc_MitgliederChange(); });

    // Entering any of these controls makes the member navigator the one on display.
    QList<QWidget *> aktivierend{gr_Mitglieder, ed_MSuche, ed_Name, ed_Vorname, cx_GebDatum,
                                 ed_Titel,      ed_GebName, ed_MitglNr};
    const auto knoepfe = gb_BehindertAuswahl->buttons();
    for (QAbstractButton *b : knoepfe)
        aktivierend << b;
    for (QWidget *w : std::as_const(aktivierend))
        w->installEventFilter(this);
}

// Only FocusIn events are looked at. Every event is still passed on to Arbeitsformular, so no
// event is swallowed here.
bool TMitgliedForm::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::FocusIn)
        MitgliedAktivieren();
    return Arbeitsformular::eventFilter(objekt, ereignis);
}

// --- Showing the register's state ---

void TMitgliedForm::anzeigeUebernehmen()
{
    const Mitgliederverwaltung &v = *m_verwaltung;
    const Feldfreigabe f = v.freigabe();

    {
        const QSignalBlocker blocker(gb_BehindertAuswahl);
        // button() returns null for an id that is not one of 0 to 2.
        QAbstractButton *knopf = gb_BehindertAuswahl->button(v.behinderung());
        if (knopf) {
            knopf->setChecked(true);
        } else {
            // No item for an unknown code: none is shown checked.
            gb_BehindertAuswahl->setExclusive(false);
            const auto knoepfe = gb_BehindertAuswahl->buttons();
            for (QAbstractButton *b : knoepfe)
                b->setChecked(false);
            gb_BehindertAuswahl->setExclusive(true);
        }
    }
    {
        const QSignalBlocker blocker(cb_KlSprung);
        cb_KlSprung->setChecked(v.klassensprung());
    }
    // textSetzen leaves the editor alone when the text is unchanged, so the cursor stays put while
    // the register echoes each keystroke back.
    textSetzen(cx_GebDatum, v.geburtsdatum());
    textSetzen(ed_MitglNr, v.ausweisnummer());

    for (QWidget *w : {li_MitgliederName, li_MitgliederVorname, li_MitgliederGebDatum, li_MitgliederTitel,
                       li_MitgliederGebName})
        w->setEnabled(f.personFelder);
    li_MitgliederMitglNr->setEnabled(f.nummerAktiv);
    li_MitgliederMitglNr->setVisible(f.nummerSichtbar);
    cb_Geschlecht->setEnabled(f.mitgliedFelder);
    li_MitgliederKlSprung->setEnabled(f.mitgliedFelder);
    li_MitgliederBehindert->setEnabled(f.mitgliedFelder);
    li_MitgliederKlSprung->setVisible(f.behinderungSichtbar);
    li_MitgliederBehindert->setVisible(f.behinderungSichtbar);
    // verbandsnummerSpalte true shows OrgMitglNr and hides MitglNr; false does the reverse.
    gr_Mitglieder->setColumnHidden(m_modell->spalteVon(QStringLiteral("MitglNr")), f.verbandsnummerSpalte);
    gr_Mitglieder->setColumnHidden(m_modell->spalteVon(QStringLiteral("OrgMitglNr")), !f.verbandsnummerSpalte);
}

void TMitgliedForm::gebundeneFelderZeigen()
{
    const Dataset &ds = m_verwaltung->q_Mitglied();
    // Without an open dataset or with no current record (position -1), all bound editors are
    // cleared and the box is unchecked.
    const bool satz = ds.istOffen() && ds.position() >= 0;
    for (const auto &[edit, feld] : std::as_const(m_gebunden))
        textSetzen(edit, satz ? ds.text(feld) : QString());
    const QSignalBlocker blocker(cb_Geschlecht);
    cb_Geschlecht->setChecked(satz && ds.text(QStringLiteral("Geschlecht")) == QLatin1String("W"));
}

void TMitgliedForm::klassenwahlZeigen()
{
    const Mitgliederverwaltung &v = *m_verwaltung;
    // The list is emptied in every case, so no stale rows stay behind when the choice closes.
    lx_HKlassen->clear();
    if (!v.klassenwahlOffen()) {
        pc_HlKlassen->setCurrentWidget(ts_Leer);
        return;
    }
    lb_HlKlasse->setText(v.klassenwahlTitel());
    const auto zeilen = v.klassenwahlZeilen();
    for (const ListenEintrag &zeile : zeilen) {
        auto *item = new QListWidgetItem(zeile.text, lx_HKlassen);
        item->setData(Qt::UserRole, QVariant::fromValue(zeile.info));
    }
    // Nothing is preselected, so pressing Auswählen before choosing a row passes -1 in
    // bt_AuswahlClick.
    lx_HKlassen->setCurrentRow(-1);
    lx_HKlassen->clearSelection();
    pc_HlKlassen->setCurrentWidget(ts_HlKlasse);
}

void TMitgliedForm::fokusSetzen(int feld)
{
    QWidget *ziel = nullptr;
    // Any other value leaves ziel null: the display is still refreshed, but the focus does not
    // move.
    switch (Mitgliederverwaltung::Feld(feld)) {
    case Mitgliederverwaltung::Feld::Name: ziel = ed_Name; break;
    case Mitgliederverwaltung::Feld::Vorname: ziel = ed_Vorname; break;
    case Mitgliederverwaltung::Feld::Geburtsdatum: ziel = cx_GebDatum; break;
    case Mitgliederverwaltung::Feld::Titel: ziel = ed_Titel; break;
    case Mitgliederverwaltung::Feld::GebName: ziel = ed_GebName; break;
    case Mitgliederverwaltung::Feld::Ausweisnummer: ziel = ed_MitglNr; break;
    }
    // The enabled states follow the insert that is just beginning.
    anzeigeUebernehmen();
    if (ziel)
        ziel->setFocus();
}

// --- Grid and records ---

void TMitgliedForm::zeileGewaehlt(int zeile)
{
    Dataset &ds = m_verwaltung->q_Mitglied();
    // A row of -1 or the record already current causes no move, so a selection that is merely
    // re-shown does not move the dataset.
    if (zeile >= 0 && zeile != ds.position())
        Geschuetzt(this, [&] { ds.geheZu(zeile); });
    // A refused move (the record being edited failed its checks) keeps the old row.
    auswahlZeigen();
}

void TMitgliedForm::auswahlZeigen()
{
    const Dataset &ds = m_verwaltung->q_Mitglied();
    QItemSelectionModel *auswahl = gr_Mitglieder->selectionModel();
    if (!auswahl)
        return;
    const int zeile = ds.istOffen() ? ds.position() : -1;
    // Returns early when the current index is already the record's row and that row is selected,
    // or when neither exists. This avoids a needless scrollTo and a fresh currentRowChanged.
    if (zeile == auswahl->currentIndex().row() && (zeile < 0 || auswahl->isRowSelected(zeile)))
        return;
    // Set around the change, so the currentRowChanged it emits is not taken as a click.
    m_auswahlWirdGesetzt = true;
    if (zeile < 0) {
        auswahl->clear();
    } else {
        const QModelIndex index = m_modell->index(zeile, 0);
        auswahl->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        gr_Mitglieder->scrollTo(index);
    }
    m_auswahlWirdGesetzt = false;
}

// --- Handlers ---

void TMitgliedForm::ed_MSucheChange(const QString &text)
{
    m_suche->textGeaendert(text);
}

void TMitgliedForm::Timer1Timer()
{
    m_suche->tick();
}

void TMitgliedForm::ZeigeSeite(int seite)
{
    // The form has one page; other numbers keep it. The navigator is handed over again either way.
    if (seite == 1)
        pc_Mitglieder->setCurrentWidget(ts_Mitglied);
    pc_MitgliederChange();
}

void TMitgliedForm::pc_MitgliederChange()
{
    navigator()->SetCurrentGroup(gruppeMitglied);
    // The register is told to show its state only while its own page is current.
    if (pc_Mitglieder->currentWidget() == ts_Mitglied)
        m_verwaltung->anzeigen();
    haupt().SetzeNavigator(navigator());
}

void TMitgliedForm::MitgliedAktivieren()
{
    // Focus may arrive before setNavigator has run, in which case there is nothing to hand over.
    if (!navigator())
        return;
    navigator()->SetCurrentGroup(gruppeMitglied);
    haupt().SetzeNavigator(navigator());
}

void TMitgliedForm::bt_AuswahlClick()
{
    // currentRow alone can point at a row that is not selected, so without a selection -1 is
    // passed.
    const int position = lx_HKlassen->selectionModel()->hasSelection() ? lx_HKlassen->currentRow() : -1;
    Geschuetzt(this, [&] { m_verwaltung->klassenwahlUebernehmen(position); });
}

void TMitgliedForm::DatenNeuLesen()
{
    Dataset &ds = m_verwaltung->q_Mitglied();
    // Refreshing is skipped while the dataset is closed.
    if (ds.istOffen())
        ds.aktualisieren();
}

bool TMitgliedForm::aenderungVorhanden(const Dataset &dataset) const
{
    // The date, the handicap choice and the Klassensprung box are typed input too.
    return &dataset == &m_verwaltung->q_Mitglied() ? m_verwaltung->geaendert() : dataset.istGeaendert();
}

void TMitgliedForm::FormClose()
{
    // The typing search is halted before the register is closed.
    m_suche->anhalten();
    m_verwaltung->schliessen();
}
