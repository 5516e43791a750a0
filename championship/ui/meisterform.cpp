#include "meisterform.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "datasetmodel.h"
#include "dialoge.h"
#include "formulargestalten.h"
#include "gesamtuebersicht.h"
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "mannschaftsbildung.h"
#include "meisterschaft.h"
#include "rueckmeldung.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int suchIntervall = 900; // ms; the search runs on the third tick
constexpr int suchTicks = 2;
const QString gruppeStart = QStringLiteral("Start");
const QString gruppeNeutral = QStringLiteral("Neutral");

void textfarbe(QWidget *w, const QColor &farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    w->setPalette(p);
}

QLabel *wertLabel(QWidget *eltern, const char *name)
{
    auto *l = new QLabel(eltern);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QWidget *zeile(QWidget *eltern, const char *name, const QString &titel, QWidget *inhalt)
{
    auto *w = new QWidget(eltern);
    w->setObjectName(QLatin1String(name));
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *t = new QLabel(titel, w);
    t->setMinimumWidth(130);
    l->addWidget(t);
    inhalt->setParent(w);
    l->addWidget(inhalt, 1, Qt::AlignLeft);
    return w;
}

QLineEdit *suchfeld(QWidget *eltern, const char *name, const QString &hinweis)
{
    auto *e = new QLineEdit(eltern);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hinweis);
    // Gives way before the colour legend beside it does in a narrow window.
    e->setMinimumWidth(60);
    e->setMaximumWidth(153);
    return e;
}

void listeFuellen(QListWidget *liste, const QList<ListenEintrag> &zeilen, bool ankreuzbar = false)
{
    liste->clear();
    for (const ListenEintrag &z : zeilen) {
        auto *item = new QListWidgetItem(z.text, liste);
        item->setData(Qt::UserRole, QVariant::fromValue(z.info));
        if (ankreuzbar) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

// Passes a long operation's signs of progress on to the window, and brings the form's own
// display up to date before a closing notice is shown.
class ListenVorHinweis : public Rueckmeldung
{
public:
    ListenVorHinweis(Rueckmeldung &ziel, std::function<void()> vorHinweis)
        : m_ziel(ziel), m_vorHinweis(std::move(vorHinweis))
    {
    }
    void statusText(const QString &text) override { m_ziel.statusText(text); }
    void fortschritt(int prozent) override { m_ziel.fortschritt(prozent); }
    void beschaeftigt(bool an) override { m_ziel.beschaeftigt(an); }
    void hinweis(const QString &text) override
    {
        m_vorHinweis();
        m_ziel.hinweis(text);
    }
    bool frage(const QString &text) override { return m_ziel.frage(text); }

private:
    Rueckmeldung &m_ziel;
    std::function<void()> m_vorHinweis;
};

} // namespace

TMeisterForm::TMeisterForm(Hauptfenster &haupt, QWidget *parent)
    : Arbeitsformular(haupt, Meisterschaften, parent),
      m_meisterschaft(std::make_unique<Meisterschaft>(*DataModule1, haupt.rueckmeldung())),
      m_mannschaften(std::make_unique<Mannschaftsbildung>(*DataModule1)),
      m_gesamt(std::make_unique<Gesamtuebersicht>(*DataModule1))
{
    setObjectName(QStringLiteral("MeisterForm"));
    aufbauen();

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
    FormularGestalten(this);
    breitenSetzen();

    // The print form narrows the shared admission rows; the class determination needs them all.
    if (Dataset *disKla = DataModule1->q_DisKla())
        Geschuetzt(this, [disKla] { disKla->setFilterAktiv(false); });
    Geschuetzt(this, [this] { m_meisterschaft->oeffnen(); });
    pc_Starts->setCurrentWidget(ts_Allgemein);
    m_vorigeSeite = pc_Meisterschaft->currentWidget();
    anzeigen();
    auswahlZeigen();
    haupt.SetzeNavigator(nav);
}

TMeisterForm::~TMeisterForm()
{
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

void TMeisterForm::aufbauen()
{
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
    m_mitgliederModell->setZusatz([this](int zeile, const QString &feld, int role) -> QVariant {
        if (role != Qt::ForegroundRole || feld != QLatin1String("KlaNameCalc"))
            return {};
        return Farben::kennungsFarbe(m_meisterschaft->q_Mitglied().wertIn(zeile, QStringLiteral("AnzeigeKennung")).toInt());
    });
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
    m_startsModell = new DatasetModel(&m_meisterschaft->q_Ergebnis(), startsSpalten, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Meisterschaft = new QTabWidget(this);
    pc_Meisterschaft->setObjectName(QStringLiteral("pc_Meisterschaft"));
    ts_Uebersicht = seiteUebersicht();
    pc_Meisterschaft->addTab(ts_Uebersicht, QStringLiteral("Startübersicht"));
    ts_Starts = seiteStarts();
    pc_Meisterschaft->addTab(ts_Starts, QStringLiteral("Starts"));
    ts_Mannschaften = seiteMannschaften();
    pc_Meisterschaft->addTab(ts_Mannschaften, QStringLiteral("Mannschaften"));
    sg_Alles = gesamtRaster("sg_Alles", true);
    ts_Alles = sg_Alles->parentWidget();
    ts_Alles->setObjectName(QStringLiteral("ts_Alles"));
    pc_Meisterschaft->addTab(ts_Alles, QStringLiteral("Gesamtübersicht nach Name"));
    sg_AllesD = gesamtRaster("sg_AllesD", false);
    ts_AllesD = sg_AllesD->parentWidget();
    ts_AllesD->setObjectName(QStringLiteral("ts_AllesD"));
    pc_Meisterschaft->addTab(ts_AllesD, QStringLiteral("Gesamtübersicht nach Wettbewerben"));
    ts_Ergebnis = seiteErgebnis();
    pc_Meisterschaft->addTab(ts_Ergebnis, QStringLiteral("Ergebnisse"));
    // The pages are laid out for a full window; the form must not force the main window
    // beyond the size the officer gave it.
    pc_Meisterschaft->setMinimumSize(100, 100);
    layout->addWidget(pc_Meisterschaft);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(suchIntervall);
}

QWidget *TMeisterForm::legende(QWidget *eltern)
{
    auto *w = new QWidget(eltern);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *titel = new QLabel(QStringLiteral("Farbschlüssel:"), w);
    QFont f = titel->font();
    f.setBold(true);
    titel->setFont(f);
    auto *rot = new QLabel(QStringLiteral("Klassensprung"), w);
    auto *blau = new QLabel(QStringLiteral("mit Federbock"), w);
    auto *braun = new QLabel(QStringLiteral("ohne Federbock"), w);
    textfarbe(rot, Farben::Rot);
    textfarbe(blau, Farben::Blau);
    textfarbe(braun, Farben::Braun);
    for (QLabel *x : {titel, rot, blau, braun}) {
        x->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        l->addWidget(x);
    }
    l->addStretch(1);
    return w;
}

// The legend and the search on one line, the actual class and age below: a long class name
// must not squeeze the legend.
void TMeisterForm::klassenzeilen(QWidget *ts, QVBoxLayout *seite, QLabel *klasse, QLabel *alter, QLineEdit *suche)
{
    auto *oben = new QHBoxLayout;
    oben->addWidget(legende(ts));
    oben->addStretch(1);
    oben->addWidget(new QLabel(QStringLiteral("Suche nach Namen"), ts));
    oben->addWidget(suche);
    seite->addLayout(oben);
    auto *unten = new QHBoxLayout;
    unten->addWidget(new QLabel(QStringLiteral("Tatsächl. Klasse"), ts));
    unten->addWidget(klasse);
    unten->addSpacing(12);
    unten->addWidget(alter);
    unten->addStretch(1);
    seite->addLayout(unten);
}

QTableView *TMeisterForm::mitgliederRaster(QWidget *eltern, const char *name)
{
    auto *v = new QTableView(eltern);
    v->setObjectName(QLatin1String(name));
    v->setModel(m_mitgliederModell);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->setColumnHidden(m_mitgliederModell->spalteVon(QStringLiteral("AnzeigeKennung")), true);
    m_mitgliederRaster << v;
    return v;
}

QTableView *TMeisterForm::startsRaster(QWidget *eltern, const char *name, bool editierbar)
{
    auto *v = new QTableView(eltern);
    v->setObjectName(QLatin1String(name));
    v->setModel(m_startsModell);
    v->setEditTriggers(editierbar ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(editierbar ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    m_startsRaster << v;
    return v;
}

QWidget *TMeisterForm::seiteUebersicht()
{
    auto *ts = new QWidget(pc_Meisterschaft);
    ts->setObjectName(QStringLiteral("ts_Uebersicht"));
    auto *l = new QVBoxLayout(ts);
    gr_UebMitglieder = mitgliederRaster(ts, "gr_UebMitglieder");
    l->addWidget(gr_UebMitglieder, 3);
    lb_Klasse = wertLabel(ts, "lb_Klasse");
    lb_Alter = wertLabel(ts, "lb_Alter");
    ed_SSuche = suchfeld(ts, "ed_SSuche", QStringLiteral("Suche nach einem Teilnehmer"));
    klassenzeilen(ts, l, lb_Klasse, lb_Alter, ed_SSuche);
    gr_UebStarts = startsRaster(ts, "gr_UebStarts", false);
    l->addWidget(gr_UebStarts, 2);
    return ts;
}

QWidget *TMeisterForm::seiteStarts()
{
    auto *ts = new QWidget(pc_Meisterschaft);
    ts->setObjectName(QStringLiteral("ts_Starts"));
    auto *l = new QVBoxLayout(ts);
    gr_StaMitglieder = mitgliederRaster(ts, "gr_StaMitglieder");
    l->addWidget(gr_StaMitglieder, 3);
    lb_SKlasse = wertLabel(ts, "lb_SKlasse");
    lb_SAlter = wertLabel(ts, "lb_SAlter");
    ed_NSuche = suchfeld(ts, "ed_NSuche", QStringLiteral("Suche nach Teilnehmern"));
    klassenzeilen(ts, l, lb_SKlasse, lb_SAlter, ed_NSuche);

    auto *unten = new QHBoxLayout;
    auto *details = new QVBoxLayout;
    lb_DisziBez = wertLabel(ts, "lb_DisziBez");
    details->addWidget(zeile(ts, "li_StartsDiszi", QStringLiteral("Wettbewerb"), lb_DisziBez));
    lb_KlasseE = wertLabel(ts, "lb_KlasseE");
    details->addWidget(zeile(ts, "li_StartsKlasseE", QStringLiteral("Klasse Einzel"), lb_KlasseE));
    lb_KlasseM = wertLabel(ts, "lb_KlasseM");
    li_StartsEKlasseM = zeile(ts, "li_StartsEKlasseM", QStringLiteral("Klasse Mannschaft"), lb_KlasseM);
    details->addWidget(li_StartsEKlasseM);
    cb_Abmeldung = new QCheckBox(ts);
    cb_Abmeldung->setObjectName(QStringLiteral("cb_Abmeldung"));
    cb_Abmeldung->setToolTip(QStringLiteral("Abmeldung eines Starts"));
    li_StartsAbmeldung = zeile(ts, "li_StartsAbmeldung", QStringLiteral("Abmeldung"), cb_Abmeldung);
    details->addWidget(li_StartsAbmeldung);
    ed_Waffen = new QLineEdit(ts);
    ed_Waffen->setObjectName(QStringLiteral("ed_Waffen"));
    ed_Waffen->setToolTip(QStringLiteral("Festlegen einer Waffengruppe"));
    ed_Waffen->setMaxLength(3);
    ed_Waffen->setFixedWidth(60);
    li_StartsWaffen = zeile(ts, "li_StartsWaffen", QStringLiteral("Waffengruppe"), ed_Waffen);
    details->addWidget(li_StartsWaffen);
    li_StartsBehindert = new QWidget(ts);
    li_StartsBehindert->setObjectName(QStringLiteral("li_StartsBehindert"));
    auto *bl = new QVBoxLayout(li_StartsBehindert);
    bl->setContentsMargins(0, 0, 0, 0);
    gb_Behindert = new QGroupBox(li_StartsBehindert);
    gb_Behindert->setObjectName(QStringLiteral("gb_Behindert"));
    auto *radios = new QHBoxLayout(gb_Behindert);
    gb_BehindertAuswahl = new QButtonGroup(gb_Behindert);
    const QString texte[] = {QStringLiteral("mit Federbock"), QStringLiteral("ohne Federbock")};
    for (int i = 0; i < 2; ++i) {
        auto *rb = new QRadioButton(texte[i], gb_Behindert);
        rb->setObjectName(QStringLiteral("rb_Behindert%1").arg(i));
        gb_BehindertAuswahl->addButton(rb, i);
        radios->addWidget(rb);
    }
    bl->addWidget(gb_Behindert);
    details->addWidget(li_StartsBehindert);
    details->addStretch(1);
    unten->addLayout(details, 1);

    pc_Starts = new QStackedWidget(ts);
    pc_Starts->setObjectName(QStringLiteral("pc_Starts"));
    ts_Allgemein = new QWidget(pc_Starts);
    ts_Allgemein->setObjectName(QStringLiteral("ts_Allgemein"));
    auto *al = new QVBoxLayout(ts_Allgemein);
    auto *hinweis = new QLabel(QStringLiteral("Wenn Sie einen Wettbewerb zufügen wollen, dann klicken Sie im Navigator "
                                              "auf   +   und klicken anschließend einen zusätzlichen Wettbewerb an."),
                               ts_Allgemein);
    hinweis->setWordWrap(true);
    al->addWidget(hinweis);
    al->addStretch(1);
    ts_Disziplinen = new QWidget(pc_Starts);
    ts_Disziplinen->setObjectName(QStringLiteral("ts_Disziplinen"));
    auto *dl = new QVBoxLayout(ts_Disziplinen);
    clb_Starts = new QListWidget(ts_Disziplinen);
    clb_Starts->setObjectName(QStringLiteral("clb_Starts"));
    bt_Ausfuehren = new QPushButton(ts_Disziplinen);
    bt_Ausfuehren->setObjectName(QStringLiteral("bt_Ausfuehren"));
    bt_Ausfuehren->setToolTip(QStringLiteral("Zur Verarbeitung zurückkehren"));
    dl->addWidget(clb_Starts, 1);
    dl->addWidget(bt_Ausfuehren);
    pc_Starts->addWidget(ts_Allgemein);
    pc_Starts->addWidget(ts_Disziplinen);
    unten->addWidget(pc_Starts, 1);
    l->addLayout(unten, 2);
    return ts;
}

QWidget *TMeisterForm::seiteMannschaften()
{
    auto *ts = new QWidget(pc_Meisterschaft);
    ts->setObjectName(QStringLiteral("ts_Mannschaften"));
    auto *g = new QGridLayout(ts);
    cx_Wettbewerb = new QComboBox(ts);
    cx_Wettbewerb->setObjectName(QStringLiteral("cx_Wettbewerb"));
    cx_Wettbewerb->setToolTip(QStringLiteral("Auswahl der Wettbewerbe"));
    cx_Klassen = new QComboBox(ts);
    cx_Klassen->setObjectName(QStringLiteral("cx_Klassen"));
    cx_Klassen->setToolTip(QStringLiteral("Auswahl der Klassen"));
    lx_Mannschaften = new QListWidget(ts);
    lx_Mannschaften->setObjectName(QStringLiteral("lx_Mannschaften"));
    lx_Mannschaften->setToolTip(QStringLiteral("Anzeige der Mannschaften"));
    lx_Teilnehmer = new QListWidget(ts);
    lx_Teilnehmer->setObjectName(QStringLiteral("lx_Teilnehmer"));
    lx_Teilnehmer->setToolTip(QStringLiteral("Anzeige der möglichen Mannschaftsteilnehmer"));
    lx_Teilnehmer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    bt_Hin = new QPushButton(QStringLiteral("<"), ts);
    bt_Hin->setObjectName(QStringLiteral("bt_Hin"));
    bt_Hin->setToolTip(QStringLiteral("Übernehmen von Teilnehmern in eine Mannschaft"));
    bt_Zurueck = new QPushButton(QStringLiteral(">"), ts);
    bt_Zurueck->setObjectName(QStringLiteral("bt_Zurueck"));
    bt_Zurueck->setToolTip(QStringLiteral("Entfernen von Teilnehmern aus einer Mannschaft"));
    for (QPushButton *b : {bt_Hin, bt_Zurueck}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedWidth(32);
    }
    bt_Neu = new QPushButton(QStringLiteral("Neue Mannschaft anlegen"), ts);
    bt_Neu->setObjectName(QStringLiteral("bt_Neu"));
    bt_Neu->setToolTip(QStringLiteral("Anlegen einer neuen Mannschaft"));
    bt_Pruefen = new QPushButton(QStringLiteral("Mannschaften prüfen"), ts);
    bt_Pruefen->setObjectName(QStringLiteral("bt_Pruefen"));
    bt_Pruefen->setToolTip(QStringLiteral("Prüfung der vorhandenen Mannschaften"));

    g->addWidget(new QLabel(QStringLiteral("Wettbewerbe"), ts), 0, 0);
    g->addWidget(cx_Wettbewerb, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Klassen"), ts), 0, 2);
    g->addWidget(cx_Klassen, 1, 2);
    g->addWidget(lx_Mannschaften, 2, 0);
    auto *pfeile = new QVBoxLayout;
    pfeile->addStretch(1);
    pfeile->addWidget(bt_Hin);
    pfeile->addWidget(bt_Zurueck);
    pfeile->addStretch(1);
    g->addLayout(pfeile, 2, 1);
    g->addWidget(lx_Teilnehmer, 2, 2);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(bt_Neu);
    knoepfe->addWidget(bt_Pruefen);
    knoepfe->addStretch(1);
    g->addLayout(knoepfe, 3, 0, 1, 3);
    g->setRowStretch(2, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    return ts;
}

QTableWidget *TMeisterForm::gesamtRaster(const char *name, bool tab)
{
    auto *ts = new QWidget(pc_Meisterschaft);
    auto *l = new QVBoxLayout(ts);
    auto *sg = new QTableWidget(ts);
    sg->setObjectName(QLatin1String(name));
    sg->setTabKeyNavigation(tab);
    sg->verticalHeader()->hide();
    sg->verticalHeader()->setDefaultSectionSize(18);
    sg->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette p = sg->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    sg->setPalette(p);
    l->addWidget(sg);
    return sg;
}

QWidget *TMeisterForm::seiteErgebnis()
{
    auto *ts = new QWidget(pc_Meisterschaft);
    ts->setObjectName(QStringLiteral("ts_Ergebnis"));
    auto *l = new QVBoxLayout(ts);
    gr_ErgMitglieder = mitgliederRaster(ts, "gr_ErgMitglieder");
    l->addWidget(gr_ErgMitglieder, 3);
    auto *mitte = new QHBoxLayout;
    mitte->addStretch(1);
    mitte->addWidget(new QLabel(QStringLiteral("Suche nach Namen"), ts));
    ed_ESuche = suchfeld(ts, "ed_ESuche", QStringLiteral("Suche nach einem Mitglied"));
    mitte->addWidget(ed_ESuche);
    l->addLayout(mitte);
    gr_ErgStarts = startsRaster(ts, "gr_ErgStarts", true);
    l->addWidget(gr_ErgStarts, 2);
    return ts;
}

// Measured in the form's own font, so after the common look has been applied. Name columns
// take a whole class or discipline name; a column is never narrower than its bold heading.
void TMeisterForm::breitenSetzen()
{
    const QFontMetrics schrift = gr_UebMitglieder->fontMetrics();
    QFont fett = gr_UebMitglieder->font();
    fett.setBold(true);
    const QFontMetrics kopf(fett);
    const int zeichen = schrift.averageCharWidth();
    const int name = 25 * zeichen + 8;
    auto setzen = [&](QTableView *v, const DatasetModel *modell, const QList<QPair<QString, int>> &breiten) {
        for (const auto &[feld, breite] : breiten) {
            const int spalte = modell->spalteVon(feld);
            const QString titel = modell->headerData(spalte, Qt::Horizontal).toString();
            v->setColumnWidth(spalte, qMax(breite, kopf.horizontalAdvance(titel) + 12));
        }
        v->verticalHeader()->setDefaultSectionSize(schrift.height() + 6);
    };
    const QList<QPair<QString, int>> mitglieder = {
        {QStringLiteral("Name"), name},          {QStringLiteral("Vorname"), 20 * zeichen + 8},
        {QStringLiteral("Titel"), 68},           {QStringLiteral("Tag"), 33},
        {QStringLiteral("Monat"), 33},           {QStringLiteral("Jahrgang"), 48},
        {QStringLiteral("Geschlecht"), 36},      {QStringLiteral("MitglNr"), 77},
        {QStringLiteral("OrgMitglNr"), 77},      {QStringLiteral("KlaNameCalc"), name},
    };
    for (QTableView *v : std::as_const(m_mitgliederRaster))
        setzen(v, m_mitgliederModell, mitglieder);
    const QList<QPair<QString, int>> starts = {
        {QStringLiteral("Disziplin"), 45},   {QStringLiteral("DisNameCalc"), name},
        {QStringLiteral("EKlasse"), 45},     {QStringLiteral("KlaNameCalc"), name},
        {QStringLiteral("MannschNr"), 45},   {QStringLiteral("Ergebnis"), 70},
        {QStringLiteral("Abmeldung"), 40},   {QStringLiteral("WaffenGrp"), 50},
    };
    for (QTableView *v : std::as_const(m_startsRaster))
        setzen(v, m_startsModell, starts);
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
    for (Dataset *ds : {&m.q_Mitglied(), &m.q_Ergebnis()}) {
        for (auto signal : {&Dataset::satzGewechselt, &Dataset::datenGeaendert, &Dataset::zustandGeaendert})
            connect(ds, signal, this, [this] { auswahlZeigen(); });
    }
    connect(&m.q_Ergebnis(), &Dataset::zeileGeaendert, this, [this] { anzeigen(); });
    connect(&m.q_Ergebnis(), &Dataset::zustandGeaendert, this, [this] { anzeigen(); });
    connect(m_startsModell, &DatasetModel::fehler, this, [this](const QString &meldung) {
        if (pc_Meisterschaft->currentWidget() == ts_Ergebnis)
            gr_ErgStarts->setFocus();
        Dialoge::fehler(this, meldung);
    });

    for (QTableView *v : std::as_const(m_mitgliederRaster)) {
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
            if (!m_auswahlWirdGesetzt)
                mitgliedGewaehlt(i.row());
        });
    }
    for (QTableView *v : std::as_const(m_startsRaster)) {
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
            if (!m_auswahlWirdGesetzt)
                startGewaehlt(i.row());
        });
    }
    connect(gr_UebStarts, &QTableView::doubleClicked, this, [this] {
        pc_Meisterschaft->setCurrentWidget(ts_Starts);
    });

    for (QLineEdit *e : {ed_SSuche, ed_NSuche, ed_ESuche})
        connect(e, &QLineEdit::textEdited, this, &TMeisterForm::suchtextGeaendert);
    connect(Timer1, &QTimer::timeout, this, &TMeisterForm::Timer1Timer);
    connect(pc_Meisterschaft, &QTabWidget::currentChanged, this, [this] { pc_MeisterschaftChange(); });

    connect(cb_Abmeldung, &QCheckBox::clicked, this, [this](bool an) {
        if (!Geschuetzt(this, [&] { m_meisterschaft->abmeldungEingeben(an); }))
            anzeigen();
    });
    connect(ed_Waffen, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!Geschuetzt(this, [&] { m_meisterschaft->waffenEingeben(text); }))
            anzeigen();
    });
    connect(gb_BehindertAuswahl, &QButtonGroup::idClicked, this, [this](int index) {
        Geschuetzt(this, [&] { m_meisterschaft->behinderungWaehlen(index); });
    });
    connect(bt_Ausfuehren, &QPushButton::clicked, this, &TMeisterForm::bt_AusfuehrenClick);

    auto comboGeaendert = [this] {
        if (!FIntern)
            MannschaftenAufbauen();
    };
    connect(cx_Wettbewerb, &QComboBox::currentIndexChanged, this, comboGeaendert);
    connect(cx_Klassen, &QComboBox::currentIndexChanged, this, comboGeaendert);
    connect(bt_Hin, &QPushButton::clicked, this, &TMeisterForm::bt_HinClick);
    connect(lx_Teilnehmer, &QListWidget::itemDoubleClicked, this, &TMeisterForm::bt_HinClick);
    connect(bt_Zurueck, &QPushButton::clicked, this, &TMeisterForm::bt_ZurueckClick);
    connect(lx_Mannschaften, &QListWidget::itemDoubleClicked, this, &TMeisterForm::bt_ZurueckClick);
    connect(bt_Neu, &QPushButton::clicked, this, &TMeisterForm::bt_NeuClick);
    connect(bt_Pruefen, &QPushButton::clicked, this, &TMeisterForm::bt_PruefenClick);

    for (auto [raster, nachName] : {std::pair{sg_Alles, true}, std::pair{sg_AllesD, false}}) {
        connect(raster, &QTableWidget::cellChanged, this,
                [this, raster = raster](int zeile, int spalte) { gesamtZelleGeaendert(raster, zeile, spalte); });
        connect(raster, &QTableWidget::currentCellChanged, this,
                [this, raster = raster, nachName = nachName] { gesamtZelleGewaehlt(raster, nachName); });
    }
}

// --- Showing the state ---

void TMeisterForm::anzeigen()
{
    const Meisterschaft &m = *m_meisterschaft;
    for (QLabel *l : {lb_Klasse, lb_SKlasse})
        l->setText(m.klasseText());
    for (QLabel *l : {lb_Alter, lb_SAlter})
        l->setText(m.alterText());

    const Startdetails &d = m.details();
    lb_DisziBez->setText(d.disziBez);
    lb_KlasseE->setText(d.klasseE);
    lb_KlasseM->setText(d.klasseM);
    li_StartsEKlasseM->setVisible(d.mannschaftSichtbar);
    li_StartsAbmeldung->setEnabled(d.startFelderAktiv);
    li_StartsWaffen->setEnabled(d.startFelderAktiv);
    li_StartsBehindert->setVisible(d.behinderungSichtbar);
    {
        const QSignalBlocker sperre(gb_BehindertAuswahl);
        if (QAbstractButton *b = gb_BehindertAuswahl->button(m.behinderung()))
            b->setChecked(true);
    }
    const Dataset &e = m.q_Ergebnis();
    const bool eigen = m.eigenerStart();
    {
        const QSignalBlocker sperre(cb_Abmeldung);
        cb_Abmeldung->setChecked(eigen && e.text(QStringLiteral("Abmeldung")) == QLatin1String("J"));
    }
    const QString waffen = eigen ? e.text(QStringLiteral("WaffenGrp")) : QString();
    if (ed_Waffen->text() != waffen) {
        const QSignalBlocker sperre(ed_Waffen);
        ed_Waffen->setText(waffen);
    }
    for (QTableView *v : std::as_const(m_mitgliederRaster)) {
        v->setColumnHidden(m_mitgliederModell->spalteVon(QStringLiteral("MitglNr")), d.verbandsnummerSpalte);
        v->setColumnHidden(m_mitgliederModell->spalteVon(QStringLiteral("OrgMitglNr")), !d.verbandsnummerSpalte);
    }

    if (m.listeWartet()) {
        bt_Ausfuehren->setText(m.aktion() == Meisterschaft::Aktion::Neuzugaenge ? QStringLiteral("Neuzugänge ausführen")
                                                                                : QStringLiteral("Löschungen ausführen"));
        if (pc_Starts->currentWidget() != ts_Disziplinen) {
            listeFuellen(clb_Starts, m.startliste(), true);
            pc_Starts->setCurrentWidget(ts_Disziplinen);
        }
    } else {
        pc_Starts->setCurrentWidget(ts_Allgemein);
    }
}

void TMeisterForm::auswahlZeigen()
{
    m_auswahlWirdGesetzt = true;
    auto setzen = [](QTableView *v, int zeile) {
        QItemSelectionModel *auswahl = v->selectionModel();
        if (zeile < 0) {
            auswahl->clear();
            return;
        }
        if (auswahl->currentIndex().row() == zeile && auswahl->isRowSelected(zeile))
            return;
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
    if (zeile >= 0 && zeile != mi.position()) {
        // The start being edited belongs to the member shown so far: it is posted first.
        Geschuetzt(this, [&] {
            m_meisterschaft->q_Ergebnis().speichernFallsNoetig();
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
    if (seite >= 1 && seite <= pc_Meisterschaft->count()) {
        const QSignalBlocker sperre(pc_Meisterschaft);
        pc_Meisterschaft->setCurrentIndex(seite - 1);
    }
    pc_MeisterschaftChange();
}

void TMeisterForm::pc_MeisterschaftChange()
{
    QWidget *aktuell = pc_Meisterschaft->currentWidget();
    // A changed overview cell reaches its start before the page goes; a refused one keeps
    // the officer on the page with the message shown.
    if (m_vorigeSeite != aktuell && (m_vorigeSeite == ts_Alles || m_vorigeSeite == ts_AllesD)
        && m_gesamt->wartet()) {
        if (!Geschuetzt(this, [this] { m_gesamt->schreiben(); })) {
            const QSignalBlocker sperre(pc_Meisterschaft);
            pc_Meisterschaft->setCurrentWidget(m_vorigeSeite);
            return;
        }
    }
    m_vorigeSeite = aktuell;
    const int seite = pc_Meisterschaft->currentIndex() + 1;
    m_meisterschaft->setSeite(seite);
    navigator()->SetCurrentGroup(gruppeNeutral);
    Geschuetzt(this, [&] {
        if (aktuell == ts_Uebersicht) {
            m_meisterschaft->StartAnzeigen();
        } else if (aktuell == ts_Starts) {
            navigator()->SetCurrentGroup(gruppeStart);
            m_meisterschaft->listeSchliessen();
            m_meisterschaft->KlasseAnzeigen();
            m_meisterschaft->StartAnzeigen();
        } else if (aktuell == ts_Mannschaften) {
            if (combosFuellen())
                MannschaftenAufbauen();
        } else if (aktuell == ts_Ergebnis) {
            navigator()->SetCurrentGroup(gruppeStart);
        } else if (aktuell == ts_Alles) {
            gesamtFuellen(true);
        } else if (aktuell == ts_AllesD) {
            gesamtFuellen(false);
        }
    });
    anzeigen();
    haupt().SetzeNavigator(navigator());
}

// --- Search ---

void TMeisterForm::suchtextGeaendert(const QString &text)
{
    FSuche = text;
    if (!Timer1->isActive()) {
        FTicks = 0;
        Timer1->start();
    }
}

void TMeisterForm::Timer1Timer()
{
    ++FTicks;
    if (FTicks <= suchTicks)
        return;
    Timer1->stop();
    Geschuetzt(this, [this] { m_meisterschaft->suchen(FSuche); });
}

// --- Adding and removing starts ---

void TMeisterForm::bt_AusfuehrenClick()
{
    QList<int> angekreuzt;
    for (int i = 0; i < clb_Starts->count(); ++i) {
        if (clb_Starts->item(i)->checkState() == Qt::Checked)
            angekreuzt << i;
    }
    Geschuetzt(this, [&] { m_meisterschaft->ausfuehren(angekreuzt); });
    anzeigen();
}

// --- Teams ---

QString TMeisterForm::comboWert(QComboBox *combo) const
{
    return combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

bool TMeisterForm::combosFuellen()
{
    using Eintraege = QList<QPair<QString, QString>>; // name, code
    auto lesen = [](const QString &sql) {
        QSqlQuery q = DataModule1->OeffneAbfrage(sql, {DataModule1->AktIdent});
        Eintraege eintraege;
        while (q.next())
            eintraege << QPair<QString, QString>{q.value(1).toString(), q.value(0).toString()};
        return eintraege;
    };
    const Eintraege disziplinen =
        lesen(QStringLiteral("SELECT Disziplin, Name FROM DISZIPLIN WHERE Ident = ? ORDER BY Disziplin"));
    const Eintraege klassen = lesen(QStringLiteral("SELECT Klasse, Name FROM KLASSE WHERE Ident = ? ORDER BY Klasse"));
    // An event without disciplines or without classes leaves both choices as the page showed them.
    if (disziplinen.isEmpty() || klassen.isEmpty())
        return false;

    FIntern = true;
    struct Frei
    {
        bool &b;
        ~Frei() { b = false; }
    } frei{FIntern};
    for (auto [combo, eintraege] : {std::pair{cx_Wettbewerb, &disziplinen}, std::pair{cx_Klassen, &klassen}}) {
        combo->clear();
        for (const auto &[name, code] : *eintraege)
            combo->addItem(name, code);
        combo->setCurrentIndex(0);
    }
    return true;
}

void TMeisterForm::listenZeigen(int auswahl)
{
    listeFuellen(lx_Mannschaften, m_mannschaften->mannschaften());
    listeFuellen(lx_Teilnehmer, m_mannschaften->teilnehmer());
    if (auswahl >= 0 && auswahl < lx_Mannschaften->count())
        lx_Mannschaften->setCurrentRow(auswahl);
}

void TMeisterForm::MannschaftenAufbauen()
{
    Geschuetzt(this, [this] { m_mannschaften->aufbauen(comboWert(cx_Wettbewerb), comboWert(cx_Klassen)); });
    listenZeigen();
}

void TMeisterForm::bt_HinClick()
{
    QList<int> ausgewaehlt;
    for (int i = 0; i < lx_Teilnehmer->count(); ++i) {
        if (lx_Teilnehmer->item(i)->isSelected())
            ausgewaehlt << i;
    }
    const int mannschaft = lx_Mannschaften->currentItem() && lx_Mannschaften->currentItem()->isSelected()
                               ? lx_Mannschaften->currentRow()
                               : -1;
    int auswahl = -1;
    if (Geschuetzt(this, [&] {
            auswahl = m_mannschaften->hinzufuegen(ausgewaehlt, lx_Teilnehmer->currentRow() >= 0, mannschaft,
                                                  comboWert(cx_Wettbewerb), comboWert(cx_Klassen));
        }))
        listenZeigen(auswahl);
}

void TMeisterForm::bt_ZurueckClick()
{
    const int zeile = lx_Mannschaften->currentRow();
    if (Geschuetzt(this, [&] { m_mannschaften->entfernen(zeile, comboWert(cx_Wettbewerb), comboWert(cx_Klassen)); }))
        listenZeigen();
}

void TMeisterForm::bt_NeuClick()
{
    if (Geschuetzt(this, [&] { m_mannschaften->neueMannschaft(comboWert(cx_Wettbewerb), comboWert(cx_Klassen)); }))
        listenZeigen();
}

void TMeisterForm::bt_PruefenClick()
{
    // The findings are on screen by the time the closing message asks to be read.
    ListenVorHinweis rueckmeldung(haupt().rueckmeldung(), [this] { listenZeigen(); });
    Geschuetzt(this, [&] { m_mannschaften->pruefen(rueckmeldung); });
    listenZeigen();
}

// --- Overall overviews ---

void TMeisterForm::gesamtFuellen(bool nachName)
{
    QTableWidget *sg = nachName ? sg_Alles : sg_AllesD;
    const QList<GesamtZeile> zeilen = m_gesamt->fuellen(nachName);
    m_rasterWirdGefuellt = true;
    struct Frei
    {
        bool &b;
        ~Frei() { b = false; }
    } frei{m_rasterWirdGefuellt};
    const QSignalBlocker sperre(sg);
    sg->clear();
    sg->setColumnCount(7);
    sg->setRowCount(int(zeilen.size()));
    const QStringList titel{QString(), QStringLiteral("Name"), QStringLiteral("Klasse"), QStringLiteral("Wettbewerb"),
                            QStringLiteral("Ergebnis"), QStringLiteral("Abm."), QStringLiteral("Waff.Gr.")};
    sg->setHorizontalHeaderLabels(titel);
    const int breiten[] = {40, 150, 200, 150, 55, 40, 50};
    for (int i = 0; i < 7; ++i)
        sg->setColumnWidth(i, breiten[i]);
    for (int r = 0; r < zeilen.size(); ++r) {
        const GesamtZeile &z = zeilen.at(r);
        const QString texte[] = {QString(), z.name, z.klasse, z.wettbewerb, z.ergebnis, z.abmeldung, z.waffenGrp};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(texte[c]);
            if (c < 4)
                item->setFlags(Qt::ItemIsEnabled);
            if (c == 0)
                item->setBackground(sg->palette().color(QPalette::Button)); // the fixed column
            if (c >= 4 && z.schluessel)
                item->setData(Qt::UserRole, QVariant::fromValue(*z.schluessel));
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sg->setItem(r, c, item);
        }
    }
}

void TMeisterForm::gesamtZelleGeaendert(QTableWidget *raster, int zeile, int spalte)
{
    if (m_rasterWirdGefuellt)
        return;
    QTableWidgetItem *item = raster->item(zeile, spalte);
    const QVariant schluessel = item ? item->data(Qt::UserRole) : QVariant();
    if (spalte < 4 || !schluessel.isValid()) {
        // A row without a start accepts no text.
        const QSignalBlocker sperre(raster);
        if (item)
            item->setText(QString());
        return;
    }
    auto text = [raster, zeile](int c) { return raster->item(zeile, c) ? raster->item(zeile, c)->text() : QString(); };
    m_bearbeiteteZelle = {zeile, spalte};
    if (!Geschuetzt(this, [&] {
            m_gesamt->bearbeiten(spalte, schluessel.value<TFehlerInfo>(), text(4), text(5), text(6));
        }))
        raster->setFocus();
}

void TMeisterForm::gesamtZelleGewaehlt(QTableWidget *raster, bool nachName)
{
    if (m_rasterWirdGefuellt || !m_gesamt->wartet())
        return;
    const int zeile = raster->currentRow();
    const int spalte = raster->currentColumn();
    if (Geschuetzt(this, [this] { m_gesamt->schreiben(); })) {
        // The refill happens once the grid has finished moving its current cell.
        QTimer::singleShot(0, this, [this, nachName, raster, zeile, spalte] {
            Geschuetzt(this, [&] { gesamtFuellen(nachName); });
            const QSignalBlocker sperre(raster);
            raster->setCurrentCell(zeile, spalte);
        });
    } else {
        // A refused value keeps the officer on the cell that holds it, ready for the
        // correction, instead of on a cell whose every selection repeats the message.
        const QPoint zelle = m_bearbeiteteZelle;
        QTimer::singleShot(0, this, [raster, zelle] {
            const QSignalBlocker sperre(raster);
            raster->setCurrentCell(zelle.x(), zelle.y());
        });
    }
}

bool TMeisterForm::gesamtAbschliessen()
{
    if (!m_gesamt->wartet())
        return true;
    return Geschuetzt(this, [this] { m_gesamt->schreiben(); });
}

// --- Closing ---

void TMeisterForm::DatenNeuLesen()
{
    Geschuetzt(this, [this] { m_meisterschaft->neuLesen(); });
}

bool TMeisterForm::aenderungenAbschliessen()
{
    // A value still open in an editor reaches its record when the editor loses the focus;
    // the overview grids write theirs back before the start record is asked about.
    QWidget *fokus = QApplication::focusWidget();
    if (fokus && isAncestorOf(fokus))
        fokus->clearFocus();
    if (!gesamtAbschliessen())
        return false;
    return Arbeitsformular::aenderungenAbschliessen();
}

bool TMeisterForm::aenderungVorhanden(const Dataset &dataset) const
{
    // The handicap choice counts as typed too.
    return &dataset == &m_meisterschaft->q_Ergebnis() ? m_meisterschaft->geaendert() : dataset.istGeaendert();
}

void TMeisterForm::FormClose()
{
    Timer1->stop();
    m_meisterschaft->schliessen();
}
