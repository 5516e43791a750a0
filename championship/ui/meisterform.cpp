/*
 * Builds the championship form. It owns the championship records with their member and start
 * datasets, the team building and the overall overview, and puts six tab pages on top of them. Two
 * DatasetModels, one over members and one over starts, are shared by every grid the pages ask for.
 * The form keeps each grid's selection on its dataset's current record and turns a row chosen by
 * the officer into a move of that record. Pages after the first are laid out when first shown.
 * Leaving a page posts the start being edited and lets the page finish; if that is refused, the
 * officer goes back to the page and sees the error.
 */
#include "meisterform.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "datasetmodel.h"
#include "dialoge.h"
#include "eingabeabschluss.h"
#include "formulargestalten.h"
#include "gesamtuebersicht.h"
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "mannschaftsbildung.h"
#include "meisterschaft.h"
#include "rasterbearbeitung.h"
#include "suchebeimtippen.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Names of the navigator groups. "Start" is bound to the start dataset and "Neutral" to none;
// pc_MeisterschaftChange switches between them for each page.
const QString gruppeStart = QStringLiteral("Start");
const QString gruppeNeutral = QStringLiteral("Neutral");

} // namespace

TMeisterForm::TMeisterForm(Hauptfenster &haupt, QWidget *parent)
    : Arbeitsformular(haupt, Meisterschaften, parent),
      m_meisterschaft(std::make_unique<Meisterschaft>(*DataModule1, haupt.rueckmeldung())),
      m_mannschaften(std::make_unique<Mannschaftsbildung>(*DataModule1)),
      m_gesamt(std::make_unique<Gesamtuebersicht>(*DataModule1))
{
    setObjectName(QStringLiteral("MeisterForm"));
    aufbauen();

    // The navigator itself stays hidden. The main window receives it through SetzeNavigator, here
    // and after every page change.
    auto *nav = new TcxGlobalNavigator(this, this);
    nav->setObjectName(QStringLiteral("Navigator"));
    nav->hide();
    nav->addGroup(gruppeStart, &m_meisterschaft->q_Ergebnis(), THintGeneration::hgMasculin);
    nav->addGroup(gruppeNeutral, nullptr, THintGeneration::hgNone);
    nav->verbergeKnoepfe({TcxGlobalNavigator::PriorPage, TcxGlobalNavigator::NextPage, TcxGlobalNavigator::Refresh,
                          TcxGlobalNavigator::SaveBookmark, TcxGlobalNavigator::GotoBookmark,
                          TcxGlobalNavigator::Filter});
    setNavigator(nav);
    beobachten(&m_meisterschaft->q_Ergebnis());

    verbinden();
    // The common look is applied before breitenSetzen, because the widths are measured in the
    // form's font.
    FormularGestalten(this);
    breitenSetzen(this);

    // A failure to open the records is reported by Geschuetzt, and the form is still built.
    Geschuetzt(this, [this] { m_meisterschaft->oeffnen(); });
    // At this point the current tab is the first page, which becomes the page a later change has
    // to finish.
    m_vorigeSeite = static_cast<MeisterSeite *>(pc_Meisterschaft->currentWidget());
    anzeigen();
    auswahlZeigen();
    haupt.SetzeNavigator(nav);
}

TMeisterForm::~TMeisterForm()
{
    // Signals from the records are cut first, so the rest of this destructor does not call back
    // into the form. The views drop their models before the models are deleted, and the models,
    // which are built over the datasets, are deleted before the records that own those datasets.
    m_meisterschaft->disconnect(this);
    m_meisterschaft->q_Mitglied().disconnect(this);
    m_meisterschaft->q_Ergebnis().disconnect(this);
    for (QTableView *v : std::as_const(m_mitgliederRaster))
        v->setModel(nullptr);
    for (QTableView *v : std::as_const(m_startsRaster))
        v->setModel(nullptr);
    delete m_mitgliederModell;
    delete m_startsModell;
    m_meisterschaft.reset();
}

// --- Layout ---

void TMeisterForm::modelleAnlegen()
{
    // Each pair is a field and a column heading. AnzeigeKennung has no heading and is hidden in
    // every member grid; it only feeds the class colour.
    const QList<DatasetSpalte> mitgliederSpalten = {
        {QStringLiteral("Name"), QStringLiteral("Name")},
        {QStringLiteral("Vorname"), QStringLiteral("Vorname")},
        {QStringLiteral("Titel"), QStringLiteral("Titel")},
        {QStringLiteral("Tag"), QStringLiteral("TT")},
        {QStringLiteral("Monat"), QStringLiteral("MM")},
        {QStringLiteral("Jahrgang"), QStringLiteral("Jahrg.")},
        {QStringLiteral("Geschlecht"), QStringLiteral("M/W")},
        {QStringLiteral("MitglNr"), QStringLiteral("Mitgl-Nr.")},
        {QStringLiteral("OrgMitglNr"), QStringLiteral("Mitgl-Nr.")},
        {QStringLiteral("KlaNameCalc"), QStringLiteral("höhere Leistungsklasse")},
        {QStringLiteral("AnzeigeKennung"), QString()},
    };
    m_mitgliederModell = new DatasetModel(&m_meisterschaft->q_Mitglied(), mitgliederSpalten, this);
    // Only the foreground of KlaNameCalc is supplied here, coloured after the same row's
    // AnzeigeKennung; every other role and field gives an empty variant.
    m_mitgliederModell->setZusatz([this](int zeile, const QString &feld, int role) -> QVariant {
        if (role != Qt::ForegroundRole || feld != QLatin1String("KlaNameCalc"))
            return {};
        return Farben::kennungsFarbe(m_meisterschaft->q_Mitglied().wertIn(zeile, QStringLiteral("AnzeigeKennung")).toInt());
    });
    // The result column is editable, right aligned and read as a decimal; Abmeldung and WaffenGrp
    // are editable too, through their third value.
    DatasetSpalte ergebnis{QStringLiteral("Ergebnis"), QStringLiteral("Ergebnis"), true, Qt::AlignRight | Qt::AlignVCenter};
    ergebnis.dezimal = true;
    const QList<DatasetSpalte> startsSpalten = {
        {QStringLiteral("Disziplin"), QStringLiteral("Wettb.")},
        {QStringLiteral("DisNameCalc"), QStringLiteral("Name")},
        {QStringLiteral("EKlasse"), QStringLiteral("Klasse")},
        {QStringLiteral("KlaNameCalc"), QStringLiteral("Name")},
        {QStringLiteral("MannschNr"), QStringLiteral("M-Nr.")},
        ergebnis,
        {QStringLiteral("Abmeldung"), QStringLiteral("Abm."), true},
        {QStringLiteral("WaffenGrp"), QStringLiteral("WaffenGrp"), true},
    };
    // Every start grid on any page shows this one model over q_Ergebnis.
    m_startsModell = new DatasetModel(&m_meisterschaft->q_Ergebnis(), startsSpalten, this);
}

void TMeisterForm::aufbauen()
{
    modelleAnlegen();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Meisterschaft = new QTabWidget(this);
    pc_Meisterschaft->setObjectName(QStringLiteral("pc_Meisterschaft"));
    // The order of the tabs fixes their numbers: ZeigeSeite(n) opens tab n-1, so "Startübersicht"
    // is 1 and "Ergebnisse" is 6.
    ts_Uebersicht = new StartuebersichtSeite(*this);
    pc_Meisterschaft->addTab(ts_Uebersicht, QStringLiteral("Startübersicht"));
    ts_Starts = new StartsSeite(*this);
    pc_Meisterschaft->addTab(ts_Starts, QStringLiteral("Starts"));
    ts_Mannschaften = new MannschaftenSeite(*this);
    pc_Meisterschaft->addTab(ts_Mannschaften, QStringLiteral("Mannschaften"));
    ts_Alles = new GesamtSeite(*this, true);
    pc_Meisterschaft->addTab(ts_Alles, QStringLiteral("Gesamtübersicht nach Name"));
    ts_AllesD = new GesamtSeite(*this, false);
    pc_Meisterschaft->addTab(ts_AllesD, QStringLiteral("Gesamtübersicht nach Wettbewerben"));
    ts_Ergebnis = new ErgebnisseSeite(*this);
    pc_Meisterschaft->addTab(ts_Ergebnis, QStringLiteral("Ergebnisse"));
    // The first page shows at the start; the others are laid out when first shown.
    ts_Uebersicht->aufbauen();
    // The pages are laid out for a full window; the form must not force the main window
    // beyond the size the officer gave it.
    pc_Meisterschaft->setMinimumSize(100, 100);
    layout->addWidget(pc_Meisterschaft);

    // Run when only the first page is laid out, this leaves the widgets of the other pages null
    // until seiteAufbauen runs it again.
    zeigerUebernehmen();

    // Searching runs inside Geschuetzt, so a failed search is reported instead of escaping from
    // the typing handler.
    m_suche = new SucheBeimTippen(this, m_meisterschaft->q_Ergebnis(), [this](const QString &text) {
        Geschuetzt(this, [&] { m_meisterschaft->suchen(text); });
    });
    Timer1 = m_suche->timer();
}

// The widgets of the pages laid out so far, under the form's names; null for the others.
void TMeisterForm::zeigerUebernehmen()
{
    // A page that is not laid out yet still holds its null defaults, so these copies are null too.
    lb_Klasse = ts_Uebersicht->lb_Klasse;
    lb_Alter = ts_Uebersicht->lb_Alter;
    ed_SSuche = ts_Uebersicht->ed_SSuche;
    lb_DisziBez = ts_Starts->lb_DisziBez;
    li_StartsWaffen = ts_Starts->li_StartsWaffen;
    ed_Waffen = ts_Starts->ed_Waffen;
    pc_Starts = ts_Starts->pc_Starts;
    ts_Allgemein = ts_Starts->ts_Allgemein;
    ts_Disziplinen = ts_Starts->ts_Disziplinen;
    clb_Starts = ts_Starts->clb_Starts;
    bt_Ausfuehren = ts_Starts->bt_Ausfuehren;
    cx_Wettbewerb = ts_Mannschaften->cx_Wettbewerb;
    cx_Klassen = ts_Mannschaften->cx_Klassen;
    lx_Mannschaften = ts_Mannschaften->lx_Mannschaften;
    lx_Teilnehmer = ts_Mannschaften->lx_Teilnehmer;
    bt_Hin = ts_Mannschaften->bt_Hin;
    bt_Neu = ts_Mannschaften->bt_Neu;
    bt_Pruefen = ts_Mannschaften->bt_Pruefen;
    // raster() is null until its GesamtSeite is laid out.
    sg_Alles = ts_Alles->raster();
    sg_AllesD = ts_AllesD->raster();
}

void TMeisterForm::seiteAufbauen(MeisterSeite *seite)
{
    // A page is laid out once; a null page or one already built is left alone.
    if (!seite || seite->istAufgebaut())
        return;
    // Whether the page is visible is read before aufbauen, which adds the widgets that need
    // showing.
    const bool schonSichtbar = seite->isVisible();
    seite->aufbauen();
    zeigerUebernehmen();
    BereichGestalten(seite);
    breitenSetzen(seite);
    // On a page already shown, new widgets would show only once the event loop ran again;
    // they show now, as they would have with their page.
    if (schonSichtbar) {
        const auto kinder = seite->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *w : kinder) {
            // Each direct child is shown unless it was hidden on purpose, so widgets a page hid
            // itself stay hidden.
            if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
        }
    }
    // The new grids then show the current state and the dataset's current row, as the older grids
    // already do.
    anzeigen();
    auswahlZeigen();
}

QList<MeisterSeite *> TMeisterForm::seiten() const
{
    // Listed in tab order.
    return {ts_Uebersicht, ts_Starts, ts_Mannschaften, ts_Alles, ts_AllesD, ts_Ergebnis};
}

QTableView *TMeisterForm::mitgliederRaster(QWidget *eltern, const char *name)
{
    auto *v = new QTableView(eltern);
    v->setObjectName(QLatin1String(name));
    v->setModel(m_mitgliederModell);
    // Member grids are read-only and select whole rows. Choosing a row moves the member dataset
    // unless the form is setting the selection itself.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->setColumnHidden(m_mitgliederModell->spalteVon(QStringLiteral("AnzeigeKennung")), true);
    connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        // auswahlZeigen sets m_auswahlWirdGesetzt while it moves selections; without this check,
        // its own moves would come back here as the officer's choice.
        if (!m_auswahlWirdGesetzt)
            mitgliedGewaehlt(i.row());
    });
    // Registered so that breitenSetzen, anzeigen, auswahlZeigen and the destructor reach every
    // member grid on every page.
    m_mitgliederRaster << v;
    return v;
}

QTableView *TMeisterForm::startsRaster(QWidget *eltern, const char *name, bool editierbar)
{
    auto *v = new QTableView(eltern);
    v->setObjectName(QLatin1String(name));
    v->setModel(m_startsModell);
    // An editable start grid accepts every edit trigger and selects single cells; a read-only one
    // selects whole rows.
    v->setEditTriggers(editierbar ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    if (editierbar)
        Rasterbearbeitung::einrichten(v);
    v->setSelectionBehavior(editierbar ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        if (!m_auswahlWirdGesetzt)
            startGewaehlt(i.row());
    });
    m_startsRaster << v;
    return v;
}

// Measured in the form's own font, so after the common look has been applied. Name columns
// take a whole class or discipline name; a column is never narrower than its bold heading.
// Only the grids in `bereich`: a grid shown before keeps the widths the officer gave it.
void TMeisterForm::breitenSetzen(QWidget *bereich)
{
    // Measured on the "Startübersicht" member grid, which always exists because that page is laid
    // out in aufbauen.
    const QFontMetrics schrift = ts_Uebersicht->gr_UebMitglieder->fontMetrics();
    QFont fett = ts_Uebersicht->gr_UebMitglieder->font();
    fett.setBold(true);
    const QFontMetrics kopf(fett);
    const int zeichen = schrift.averageCharWidth();
    // A name column fits 25 average characters plus 8 pixels: with an average of 7 pixels, that is
    // 183.
    const int name = 25 * zeichen + 8;
    auto setzen = [&](QTableView *v, const DatasetModel *modell, const QList<QPair<QString, int>> &breiten) {
        for (const auto &[feld, breite] : breiten) {
            const int spalte = modell->spalteVon(feld);
            const QString titel = modell->headerData(spalte, Qt::Horizontal).toString();
            // The width is the larger of the preset and the bold heading plus 12 pixels; for
            // example, "Mitgl-Nr." keeps 77 unless its bold text is wider than 65 pixels.
            v->setColumnWidth(spalte, qMax(breite, kopf.horizontalAdvance(titel) + 12));
        }
        // The row height follows the font: its height plus 6 pixels.
        v->verticalHeader()->setDefaultSectionSize(schrift.height() + 6);
    };
    const QList<QPair<QString, int>> mitglieder = {
        {QStringLiteral("Name"), name},          {QStringLiteral("Vorname"), 20 * zeichen + 8},
        {QStringLiteral("Titel"), 68},           {QStringLiteral("Tag"), 33},
        {QStringLiteral("Monat"), 33},           {QStringLiteral("Jahrgang"), 48},
        {QStringLiteral("Geschlecht"), 36},      {QStringLiteral("MitglNr"), 77},
        {QStringLiteral("OrgMitglNr"), 77},      {QStringLiteral("KlaNameCalc"), name},
    };
    for (QTableView *v : std::as_const(m_mitgliederRaster)) {
        // Only grids inside bereich are set. The constructor passes the form itself, and
        // seiteAufbauen passes only the page that is new.
        if (bereich->isAncestorOf(v))
            setzen(v, m_mitgliederModell, mitglieder);
    }
    const QList<QPair<QString, int>> starts = {
        {QStringLiteral("Disziplin"), 45},   {QStringLiteral("DisNameCalc"), name},
        {QStringLiteral("EKlasse"), 45},     {QStringLiteral("KlaNameCalc"), name},
        {QStringLiteral("MannschNr"), 45},   {QStringLiteral("Ergebnis"), 70},
        {QStringLiteral("Abmeldung"), 40},   {QStringLiteral("WaffenGrp"), 50},
    };
    for (QTableView *v : std::as_const(m_startsRaster)) {
        if (bereich->isAncestorOf(v))
            setzen(v, m_startsModell, starts);
    }
}

// --- Wiring ---

void TMeisterForm::verbinden()
{
    Meisterschaft &m = *m_meisterschaft;
    connect(&m, &Meisterschaft::anzeigeGeaendert, this, &TMeisterForm::anzeigen);
    // The display runs inside a move of the records: its message waits until the move is done.
    connect(
        &m, &Meisterschaft::anzeigeFehler, this, [this](const QString &meldung) { Dialoge::fehler(this, meldung); },
        Qt::QueuedConnection);
    // A move, a data change or a state change in either dataset brings every grid's selection back
    // to its dataset's current row.
    for (Dataset *ds : {&m.q_Mitglied(), &m.q_Ergebnis()}) {
        for (auto signal : {&Dataset::satzGewechselt, &Dataset::datenGeaendert, &Dataset::zustandGeaendert})
            connect(ds, signal, this, [this] { auswahlZeigen(); });
    }
    // A changed start row or a changed start state also refreshes what the built pages show.
    connect(&m.q_Ergebnis(), &Dataset::zeileGeaendert, this, [this] { anzeigen(); });
    connect(&m.q_Ergebnis(), &Dataset::zustandGeaendert, this, [this] { anzeigen(); });
    connect(m_startsModell, &DatasetModel::fehler, this, [this](const QString &meldung) {
        // On "Ergebnisse" the focus returns to the start grid before the message, so the officer
        // can correct the value there.
        if (pc_Meisterschaft->currentWidget() == ts_Ergebnis)
            ts_Ergebnis->gr_ErgStarts->setFocus();
        Dialoge::fehler(this, meldung);
    });

    // A click on a tab is seen before the page changes, while the focus is still where it was,
    // and the page clicked is laid out before it shows.
    connect(pc_Meisterschaft->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // The focus is remembered while it is still on the old page, and the new page is laid out
        // before it appears.
        fokusMerken();
        seiteAufbauen(qobject_cast<MeisterSeite *>(pc_Meisterschaft->widget(index)));
    });
    connect(pc_Meisterschaft, &QTabWidget::currentChanged, this, [this] { pc_MeisterschaftChange(); });
    seitenMelden(pc_Meisterschaft);
}

// --- Showing the state ---

void TMeisterForm::anzeigen()
{
    for (MeisterSeite *seite : seiten()) {
        if (seite->istAufgebaut())
            seite->anzeigen();
    }
    // The flag shows OrgMitglNr and hides MitglNr; without it the reverse, so exactly one member
    // number column is visible.
    const bool verbandsnummer = m_meisterschaft->details().verbandsnummerSpalte;
    for (QTableView *v : std::as_const(m_mitgliederRaster)) {
        v->setColumnHidden(m_mitgliederModell->spalteVon(QStringLiteral("MitglNr")), verbandsnummer);
        v->setColumnHidden(m_mitgliederModell->spalteVon(QStringLiteral("OrgMitglNr")), !verbandsnummer);
    }
}

void TMeisterForm::auswahlZeigen()
{
    m_auswahlWirdGesetzt = true;
    auto setzen = [](QTableView *v, int zeile) {
        QItemSelectionModel *auswahl = v->selectionModel();
        // A closed dataset gives -1, which clears the grid's selection.
        if (zeile < 0) {
            auswahl->clear();
            return;
        }
        // A grid that already has that row current and selected is left alone, so it is not
        // scrolled and the cell is not reset.
        if (auswahl->currentIndex().row() == zeile && auswahl->isRowSelected(zeile))
            return;
        // The officer's column is kept when the row changes; with no current cell the grid starts
        // at column 0.
        const int spalte = qMax(auswahl->currentIndex().column(), 0);
        const QModelIndex index = v->model()->index(zeile, spalte);
        auswahl->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        v->scrollTo(index);
    };
    const Dataset &mi = m_meisterschaft->q_Mitglied();
    const Dataset &er = m_meisterschaft->q_Ergebnis();
    for (QTableView *v : std::as_const(m_mitgliederRaster))
        setzen(v, mi.istOffen() ? mi.position() : -1);
    for (QTableView *v : std::as_const(m_startsRaster))
        setzen(v, er.istOffen() ? er.position() : -1);
    m_auswahlWirdGesetzt = false;
}

void TMeisterForm::mitgliedGewaehlt(int zeile)
{
    Dataset &mi = m_meisterschaft->q_Mitglied();
    // Only a real move acts; the same row or -1 just brings the selection back.
    if (zeile >= 0 && zeile != mi.position()) {
        // The start being edited belongs to the member shown so far: it is posted first.
        Geschuetzt(this, [&] {
            // If posting the start throws, the member dataset does not move, and auswahlZeigen
            // below puts the grid back on the member row that stays current.
            Eingabeabschluss::abschliessen(m_meisterschaft->q_Ergebnis(), this);
            mi.geheZu(zeile);
        });
    }
    auswahlZeigen();
}

void TMeisterForm::startGewaehlt(int zeile)
{
    Dataset &er = m_meisterschaft->q_Ergebnis();
    if (zeile >= 0 && zeile != er.position())
        Geschuetzt(this, [&] { er.geheZu(zeile); });
    auswahlZeigen();
}

// --- Pages ---

void TMeisterForm::ZeigeSeite(int seite)
{
    // Page numbers are 1-based. With the signal blocked, the change is handled once below, after
    // the focus is remembered and the page is laid out; a number out of range only handles the
    // current page again.
    if (seite >= 1 && seite <= pc_Meisterschaft->count()) {
        fokusMerken();
        seiteAufbauen(qobject_cast<MeisterSeite *>(pc_Meisterschaft->widget(seite - 1)));
        const QSignalBlocker sperre(pc_Meisterschaft);
        pc_Meisterschaft->setCurrentIndex(seite - 1);
    }
    pc_MeisterschaftChange();
}

void TMeisterForm::pc_MeisterschaftChange()
{
    auto *aktuell = static_cast<MeisterSeite *>(pc_Meisterschaft->currentWidget());
    // Shown by a key or by the program: laid out now.
    seiteAufbauen(aktuell);
    // Input the page left still holds reaches its records before the page goes; a refused
    // value keeps the officer on the page with the message shown.
    // The start being edited is posted through its own checks whatever page is left.
    if (m_vorigeSeite != aktuell && m_vorigeSeite) {
        // The error is held until after the catch block, then shown once the tab is back on the
        // old page.
        std::exception_ptr fehler;
        try {
            Eingabeabschluss::abschliessen(m_meisterschaft->q_Ergebnis(), this);
            // The old page finishes only after the start is posted; if posting throws, its
            // abschliessen does not run.
            m_vorigeSeite->abschliessen();
        } catch (...) {
            fehler = std::current_exception();
        }
        if (fehler) {
            // The message shows over the page that holds the refused value, and the officer
            // types on where he was.
            {
                // Blocked so that going back does not call this function again; m_vorigeSeite
                // stays the page with the refused value.
                const QSignalBlocker sperre(pc_Meisterschaft);
                pc_Meisterschaft->setCurrentWidget(m_vorigeSeite);
            }
            // The remembered focus is restored only when it lies on the old page.
            if (m_fokusVorWechsel && m_vorigeSeite->isAncestorOf(m_fokusVorWechsel))
                m_fokusVorWechsel->setFocus();
            FehlerZeigen(this, fehler);
            return;
        }
    }
    m_vorigeSeite = aktuell;
    // The championship gets the 1-based number of the page that is now current.
    const int seite = pc_Meisterschaft->currentIndex() + 1;
    m_meisterschaft->setSeite(seite);
    // Neutral is the default group; the start group is set only for a page that navigates starts,
    // and that happens before betreten runs.
    navigator()->SetCurrentGroup(gruppeNeutral);
    Geschuetzt(this, [&] {
        if (aktuell->navigiertStarts())
            navigator()->SetCurrentGroup(gruppeStart);
        aktuell->betreten();
    });
    anzeigen();
    haupt().SetzeNavigator(navigator());
}

// A cell editor goes when its page is left: its grid stands for it.
void TMeisterForm::fokusMerken()
{
    QWidget *fokus = QApplication::focusWidget();
    // Focus outside the form is not remembered.
    if (!fokus || !isAncestorOf(fokus)) {
        m_fokusVorWechsel.clear();
        return;
    }
    // The nearest item view above the focus stands in for it, because a cell editor is destroyed
    // when its page is left.
    for (QWidget *w = fokus; w && w != this; w = w->parentWidget()) {
        if (auto *raster = qobject_cast<QAbstractItemView *>(w)) {
            fokus = raster;
            break;
        }
    }
    m_fokusVorWechsel = fokus;
}

// --- Search ---

void TMeisterForm::suchtextGeaendert(const QString &text)
{
    // Typed search text is handed to SucheBeimTippen, whose timer runs the search later.
    m_suche->textGeaendert(text);
}

void TMeisterForm::Timer1Timer()
{
    // Each tick of Timer1 is passed to the same search object.
    m_suche->tick();
}

// --- Closing ---

void TMeisterForm::DatenNeuLesen()
{
    // Reading the records again runs inside Geschuetzt, so a failure is reported instead of
    // escaping.
    Geschuetzt(this, [this] { m_meisterschaft->neuLesen(); });
}

bool TMeisterForm::aenderungenAbschliessen()
{
    // A value still open in an editor reaches its record when the editor loses the focus;
    // the pages then finish what they hold (the overview grids write theirs back) before
    // the start record is asked about.
    QWidget *fokus = QApplication::focusWidget();
    // Clearing the focus commits an open editor before the pages finish.
    if (fokus && isAncestorOf(fokus))
        fokus->clearFocus();
    for (MeisterSeite *seite : seiten()) {
        // The first page that refuses stops the loop, and false is returned without asking the
        // base class about the records.
        if (!Geschuetzt(this, [seite] { seite->abschliessen(); }))
            return false;
    }
    return Arbeitsformular::aenderungenAbschliessen();
}

bool TMeisterForm::aenderungVorhanden(const Dataset &dataset) const
{
    // The handicap choice counts as typed too.
    return &dataset == &m_meisterschaft->q_Ergebnis() ? m_meisterschaft->geaendert() : dataset.istGeaendert();
}

void TMeisterForm::FormClose()
{
    // The search is stopped before the records are closed.
    m_suche->anhalten();
    m_meisterschaft->schliessen();
}
