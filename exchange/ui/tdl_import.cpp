#include "tdl_import.h"

#include "aktionswaechter.h"
#include "austauschkontext.h"
#include "austauschtexte.h"
#include "datamodule.h"
#include "dataset.h"
#include "datasetmodel.h"
#include "dialoge.h"
#include "enteralstab.h"
#include "fehler.h"
#include "formulargestalten.h"
#include "globalnavigator.h"
#include "ordnerwahl.h"
#include "rueckmeldung.h"
#include "sanduhr.h"
#include "schtools.h"
#include "settings.h"
#include "startdatenausgeben.h"
#include "veranstaltungswahl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Creates the output folder when it is missing; false when it was not created (it exists
// already, or cannot be made).
bool OrdnerPruefen(const QString &ordner)
{
    if (ordner.isEmpty() || QDir(ordner).exists())
        return false;
    return QDir().mkpath(ordner);
}

// Captions of the old program break lines with CR LF; a label breaks at LF.
QString zeilen(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QLabel *text(const QString &inhalt, QWidget *parent, bool fett = false)
{
    auto *l = new QLabel(zeilen(inhalt), parent);
    l->setWordWrap(true);
    if (fett) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel *ordnerAnzeige(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(320);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QPushButton *knopf(const char *name, const QString &beschriftung, QWidget *parent, const QString &hinweis = {})
{
    auto *b = new QPushButton(beschriftung, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hinweis.isEmpty())
        b->setToolTip(hinweis);
    return b;
}

// The small "..." button beside a folder.
QPushButton *ordnerKnopf(const char *name, QWidget *parent, const QString &hinweis)
{
    QPushButton *b = knopf(name, QStringLiteral("..."), parent, hinweis);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    return b;
}

QListWidget *liste(const char *name, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QWidget *seite(const char *name, QStackedWidget *stapel)
{
    auto *s = new QWidget(stapel);
    s->setObjectName(QString::fromLatin1(name));
    // The pages keep the pale yellow of the program's page controls.
    QPalette p = s->palette();
    p.setColor(QPalette::Window, Farben::Kopf);
    s->setPalette(p);
    s->setAutoFillBackground(true);
    stapel->addWidget(s);
    return s;
}

QHBoxLayout *knopfzeile(std::initializer_list<QPushButton *> knoepfe)
{
    auto *zeile = new QHBoxLayout;
    zeile->addStretch(1);
    for (QPushButton *b : knoepfe)
        zeile->addWidget(b);
    return zeile;
}

QList<int> angehakt(const QListWidget *l)
{
    QList<int> zeilen;
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->checkState() == Qt::Checked)
            zeilen << i;
    }
    return zeilen;
}

void eintraegeZeigen(QListWidget *l, const std::vector<TAuswahlEintrag> &eintraege, bool ankreuzbar)
{
    l->clear();
    for (const TAuswahlEintrag &e : eintraege) {
        auto *item = new QListWidgetItem(e.text, l);
        if (ankreuzbar) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

} // namespace

Tdl_Import::Tdl_Import(int modus, TDataModule1 &datenmodul, Rueckmeldung *rueckmeldung, QWidget *parent)
    : QDialog(parent), OrdnerWahl(OrdnerWaehlen), m_modus(modus), m_dm(datenmodul), m_rueckmeldung(rueckmeldung)
{
    setObjectName(QStringLiteral("dl_Import"));
    setModal(true);
    setMinimumSize(600, 440);

    q_Talbrix = new Dataset(m_dm.co_Skarbel(), this);
    q_Talbrix->setObjectName(QStringLiteral("q_Talbrix"));
    q_Talbrix->setTabelle(QStringLiteral("TALBRIX"), {QStringLiteral("Ident")});
    q_Talbrix->vorLoeschen = [this](Dataset &ds) { talbrixVorLoeschen(ds); };

    auto *layout = new QVBoxLayout(this);
    // The dialog selects the page itself: a stack, no tabs.
    pc_Verarbeitung = new QStackedWidget(this);
    pc_Verarbeitung->setObjectName(QStringLiteral("pc_Verarbeitung"));
    layout->addWidget(pc_Verarbeitung);

    seiteEinlesenAnlegen();
    seiteAusgebenAnlegen();
    seiteAuswahlAnlegen();
    seiteAuswahl1Anlegen();
    seiteAuswahl2Anlegen();
    verbinden();

    new EnterAlsTabFilter(this);
}

Tdl_Import::~Tdl_Import() = default;

void Tdl_Import::seiteEinlesenAnlegen()
{
    ts_Einlesen = seite("ts_Einlesen", pc_Verarbeitung);
    auto *l = new QVBoxLayout(ts_Einlesen);
    l->addWidget(text(QStringLiteral("Bitte legen Sie die Diskette mit den Startdaten ein oder wählen Sie ein anderes "
                                     "Verzeichnis aus."),
                      ts_Einlesen, true));
    auto *ordner = new QHBoxLayout;
    lb_Laufwerk = ordnerAnzeige("lb_Laufwerk", ts_Einlesen);
    bt_Laufwerk = ordnerKnopf("bt_Laufwerk", ts_Einlesen, QStringLiteral("Auswahl eines anderen Ordners"));
    ordner->addWidget(lb_Laufwerk, 1);
    ordner->addWidget(bt_Laufwerk);
    l->addLayout(ordner);
    l->addStretch(1);
    bt_Einlesen = knopf("bt_Einlesen", QStringLiteral("Einlesen Startdaten"), ts_Einlesen);
    bt_Schliessen = knopf("bt_Schliessen", QStringLiteral("Einlesen beenden"), ts_Einlesen);
    l->addLayout(knopfzeile({bt_Einlesen, bt_Schliessen}));
}

void Tdl_Import::seiteAusgebenAnlegen()
{
    ts_Ausgeben = seite("ts_Ausgeben", pc_Verarbeitung);
    auto *l = new QVBoxLayout(ts_Ausgeben);
    l->addWidget(text(QStringLiteral("Bitte legen Sie eine leeres Medium ein\r\noder wählen Sie einen neuen \r\n"
                                     "Ausgabeordner aus."),
                      ts_Ausgeben));
    auto *ordner = new QHBoxLayout;
    lb_Ordner = ordnerAnzeige("lb_Ordner", ts_Ausgeben);
    bt_Auswahl = ordnerKnopf("bt_Auswahl", ts_Ausgeben, QStringLiteral("Suchen eines neuen Ausgabeordners"));
    ordner->addWidget(lb_Ordner, 1);
    ordner->addWidget(bt_Auswahl);
    l->addLayout(ordner);
    auto *zip = new QHBoxLayout;
    zip->addWidget(text(QStringLiteral("Möchten Sie von allen ausgegebenen\r\nDateien ein ZIP-File erstellen?"),
                        ts_Ausgeben));
    cb_Zip = new QCheckBox(ts_Ausgeben);
    cb_Zip->setObjectName(QStringLiteral("cb_Zip"));
    cb_Zip->setChecked(false);
    zip->addWidget(cb_Zip);
    zip->addStretch(1);
    l->addLayout(zip);
    l->addStretch(1);
    bt_Ausgabe = knopf("bt_Ausgabe", QStringLiteral("Ausgabe Startdaten"), ts_Ausgeben,
                       QStringLiteral("Ausgabe der Startdaten"));
    CoolBtn3 = knopf("CoolBtn3", QStringLiteral("Ausgeben beenden"), ts_Ausgeben, QStringLiteral("Ausgabe beenden"));
    l->addLayout(knopfzeile({bt_Ausgabe, CoolBtn3}));
}

void Tdl_Import::seiteAuswahlAnlegen()
{
    ts_Auswahl = seite("ts_Auswahl", pc_Verarbeitung);
    auto *l = new QVBoxLayout(ts_Auswahl);
    auto *kopf = new QHBoxLayout;
    kopf->addWidget(text(QStringLiteral("Veranstaltung auswählen"), ts_Auswahl, true), 1);

    Navigator = new TcxGlobalNavigator(this, ts_Auswahl);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->addGroup(QStringLiteral("Veranstaltung"), q_Talbrix, THintGeneration::hgFeminin);
    Navigator->addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    Navigator->verbergeKnoepfe({TcxGlobalNavigator::PriorPage, TcxGlobalNavigator::NextPage,
                                TcxGlobalNavigator::Append, TcxGlobalNavigator::Refresh,
                                TcxGlobalNavigator::SaveBookmark, TcxGlobalNavigator::GotoBookmark,
                                TcxGlobalNavigator::Filter});
    kopf->addWidget(Navigator);
    l->addLayout(kopf);

    gr_TALBRIX = new QTableView(ts_Auswahl);
    gr_TALBRIX->setObjectName(QStringLiteral("gr_TALBRIX"));
    m_talbrixModell = new DatasetModel(q_Talbrix,
                                       {{QStringLiteral("Ident"), QStringLiteral("Ident")},
                                        {QStringLiteral("Veranstaltung"), QStringLiteral("Veranstaltung")},
                                        {QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung")}},
                                       this);
    gr_TALBRIX->setModel(m_talbrixModell);
    gr_TALBRIX->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_TALBRIX->setSelectionMode(QAbstractItemView::SingleSelection);
    gr_TALBRIX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_TALBRIX->verticalHeader()->hide();
    gr_TALBRIX->verticalHeader()->setDefaultSectionSize(gr_TALBRIX->fontMetrics().height() + 8);
    gr_TALBRIX->horizontalHeader()->setStretchLastSection(true);
    gr_TALBRIX->setColumnWidth(0, 43);
    gr_TALBRIX->setColumnWidth(1, 232);
    l->addWidget(gr_TALBRIX, 1);
    Navigator->Groups[0].ActivationFocus = gr_TALBRIX;

    cb_Behinderung = new QCheckBox(QStringLiteral("ohne Berücksichtigung von Behinderungen"), ts_Auswahl);
    cb_Behinderung->setObjectName(QStringLiteral("cb_Behinderung"));
    l->addWidget(cb_Behinderung);

    bt_Beenden = knopf("bt_Beenden", QStringLiteral("Beenden"), ts_Auswahl);
    l->addLayout(knopfzeile({bt_Beenden}));
}

void Tdl_Import::seiteAuswahl1Anlegen()
{
    ts_Auswahl1 = seite("ts_Auswahl1", pc_Verarbeitung);
    auto *l = new QVBoxLayout(ts_Auswahl1);
    l->addWidget(text(QStringLiteral("Nachfolgend aufgeführte Stammdaten stehen zum Einlesen zur Verfügung"),
                      ts_Auswahl1, true));
    lx_Auswahl = liste("lx_Auswahl", ts_Auswahl1);
    l->addWidget(lx_Auswahl, 1);
    gb_Auswahl = new QGroupBox(ts_Auswahl1);
    gb_Auswahl->setObjectName(QStringLiteral("gb_Auswahl"));
    m_auswahlLayout = new QVBoxLayout(gb_Auswahl);
    m_auswahlKnoepfe = new QButtonGroup(this);
    l->addWidget(gb_Auswahl);
    bt_Weiter2 = knopf("bt_Weiter2", QStringLiteral("Weiter"), ts_Auswahl1);
    CoolBtn5 = knopf("CoolBtn5", QStringLiteral("Zurück"), ts_Auswahl1);
    l->addLayout(knopfzeile({CoolBtn5, bt_Weiter2}));
}

void Tdl_Import::seiteAuswahl2Anlegen()
{
    ts_Auswahl2 = seite("ts_Auswahl2", pc_Verarbeitung);
    auto *l = new QVBoxLayout(ts_Auswahl2);
    auto *raster = new QGridLayout;
    raster->addWidget(text(QStringLiteral("Eingelesene Veranstaltungen"), ts_Auswahl2, true), 0, 0);
    raster->addWidget(text(QStringLiteral("Vorhandene Veranstaltungen"), ts_Auswahl2, true), 0, 2);
    lx_AuswahlLinks = liste("lx_AuswahlLinks", ts_Auswahl2);
    lx_AuswahlRechts = liste("lx_AuswahlRechts", ts_Auswahl2);
    bt_Zusammen = knopf("bt_Zusammen", QStringLiteral("<------>"), ts_Auswahl2);
    raster->addWidget(lx_AuswahlLinks, 1, 0);
    raster->addWidget(bt_Zusammen, 1, 1, Qt::AlignCenter);
    raster->addWidget(lx_AuswahlRechts, 1, 2);
    l->addLayout(raster, 1);
    l->addWidget(text(QStringLiteral("Ausgewählte Verbindungen"), ts_Auswahl2, true));
    lx_AuswahlGem = liste("lx_AuswahlGem", ts_Auswahl2);
    l->addWidget(lx_AuswahlGem, 1);
    bt_Zurueck = knopf("bt_Zurueck", QStringLiteral("Zurück"), ts_Auswahl2);
    bt_Weiter3 = knopf("bt_Weiter3", QStringLiteral("Fertig stellen"), ts_Auswahl2);
    bt_Ende = knopf("bt_Ende", QStringLiteral("Ende"), ts_Auswahl2);
    l->addLayout(knopfzeile({bt_Zurueck, bt_Weiter3, bt_Ende}));
}

void Tdl_Import::verbinden()
{
    auto handler = [this](QPushButton *b, void (Tdl_Import::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { Geschuetzt(this, [this, h] { (this->*h)(); }); });
    };
    handler(bt_Laufwerk, &Tdl_Import::bt_LaufwerkClick);
    handler(bt_Auswahl, &Tdl_Import::bt_AuswahlClick);
    handler(bt_Einlesen, &Tdl_Import::bt_EinlesenClick);
    handler(bt_Weiter2, &Tdl_Import::bt_Weiter2Click);
    handler(bt_Zusammen, &Tdl_Import::bt_ZusammenClick);
    handler(bt_Weiter3, &Tdl_Import::bt_Weiter3Click);
    handler(bt_Beenden, &Tdl_Import::bt_BeendenClick);
    handler(bt_Schliessen, &Tdl_Import::bt_SchliessenClick);
    handler(CoolBtn3, &Tdl_Import::bt_SchliessenClick);
    handler(bt_Ende, &Tdl_Import::bt_SchliessenClick);
    handler(CoolBtn5, &Tdl_Import::CoolBtn5Click);
    handler(bt_Zurueck, &Tdl_Import::bt_ZurueckClick);

    // Once the release question is answered the dialog closes after the writing, also when
    // the writing failed and its message has been shown.
    connect(bt_Ausgabe, &QPushButton::clicked, this, [this] {
        m_nachAusgabeSchliessen = false;
        Geschuetzt(this, [this] { bt_AusgabeClick(); });
        if (m_nachAusgabeSchliessen)
            accept();
    });

    connect(m_auswahlKnoepfe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an)
            weiterBeschriften();
    });

    connect(gr_TALBRIX->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                if (m_zeileWirdGezeigt || !aktuell.isValid())
                    return;
                // A failed move (its message shown) puts the grid back on the dataset's row.
                if (!Geschuetzt(this, [this, aktuell] { q_Talbrix->geheZu(aktuell.row()); }))
                    zeileZeigen();
            });
    connect(q_Talbrix, &Dataset::satzGewechselt, this, [this] { zeileZeigen(); });
    connect(q_Talbrix, &Dataset::datenGeaendert, this, [this] { zeileZeigen(); });
    connect(q_Talbrix, &Dataset::zeileGeaendert, this, [this] { zeileZeigen(); });
    connect(q_Talbrix, &Dataset::zustandGeaendert, this, [this] { zeileZeigen(); });
    connect(cb_Behinderung, &QCheckBox::clicked, this, [this](bool an) {
        if (!Geschuetzt(this, [this, an] { cb_BehinderungClick(an); }))
            zeileZeigen();
    });
}

Rueckmeldung &Tdl_Import::rueckmeldung() const
{
    static Rueckmeldung stumm;
    return m_rueckmeldung ? *m_rueckmeldung : stumm;
}

// --- Opening and closing ---

void Tdl_Import::FormCreate()
{
    AlleFormulareGestalten();
    FormularGestalten(this);
    Navigator->SetCurrentGroup(QStringLiteral("Neutral"));

    switch (m_modus) {
    case ModusEinlesen:
        setWindowTitle(QStringLiteral("Einlesen der Startdaten"));
        m_dm.AktLaufwerk = m_dm.settings().GetLaufwerkEin();
        lb_Laufwerk->setText(QDir::toNativeSeparators(m_dm.AktLaufwerk));
        pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
        break;
    case ModusAusgeben:
        setWindowTitle(QStringLiteral("Ausgeben der Startdaten"));
        m_dm.AktLaufwerk = m_dm.settings().GetLaufwerkAus();
        lb_Ordner->setText(QDir::toNativeSeparators(m_dm.AktLaufwerk));
        pc_Verarbeitung->setCurrentWidget(ts_Ausgeben);
        OrdnerPruefen(m_dm.AktLaufwerk);
        break;
    case ModusVeranstaltung: {
        setWindowTitle(QStringLiteral("Veranstalter wechseln"));
        q_Talbrix->oeffnen();
        Navigator->SetCurrentGroup(QStringLiteral("Veranstaltung"));
        QList<int> idents;
        for (int i = 0; i < q_Talbrix->anzahl(); ++i)
            idents << q_Talbrix->wertIn(i, QStringLiteral("Ident")).toInt();
        const int zeile = Veranstaltungswahl::startzeile(idents, m_dm.AktIdent);
        if (zeile >= 0)
            q_Talbrix->geheZu(zeile);
        zeileZeigen();
        pc_Verarbeitung->setCurrentWidget(ts_Auswahl);
        gr_TALBRIX->setFocus();
        break;
    }
    default:
        break;
    }
    m_ergebnis = false;
}

void Tdl_Import::bt_SchliessenClick()
{
    reject();
}

void Tdl_Import::done(int ergebnis)
{
    if (!aenderungenAbschliessen())
        return;
    QDialog::done(ergebnis);
}

bool Tdl_Import::aenderungenAbschliessen()
{
    if (!q_Talbrix->wirdBearbeitet())
        return true;
    if (!q_Talbrix->istGeaendert())
        return Geschuetzt(this, [this] { q_Talbrix->abbrechen(); });
    const Dialoge::Antwort antwort = Dialoge::speichernVerwerfen(
        this, QStringLiteral("Der Datensatz wurde geändert.\nSollen die Änderungen gespeichert werden?"));
    if (antwort == Dialoge::Antwort::Abbrechen)
        return false;
    return Geschuetzt(this, [this, antwort] {
        if (antwort == Dialoge::Antwort::Speichern)
            q_Talbrix->speichern();
        else
            q_Talbrix->abbrechen();
    });
}

// --- Folders ---

void Tdl_Import::ordnerSetzen(const QString &ordner, QLabel *anzeige)
{
    m_dm.AktLaufwerk = OrdnerMitSchraegstrich(ordner);
    anzeige->setText(QDir::toNativeSeparators(m_dm.AktLaufwerk));
}

void Tdl_Import::bt_LaufwerkClick()
{
    const QString ordner = OrdnerWahl(this, QStringLiteral("Daten einlesen"));
    // A cancelled choice keeps the folder as it was.
    if (ordner.isEmpty())
        return;
    ordnerSetzen(ordner, lb_Laufwerk);
    m_dm.settings().SetLaufwerkEin(m_dm.AktLaufwerk);
}

void Tdl_Import::bt_AuswahlClick()
{
    const QString ordner = OrdnerWahl(this, QStringLiteral("Daten ausgeben"));
    if (ordner.isEmpty())
        return;
    ordnerSetzen(ordner, lb_Ordner);
    m_dm.settings().SetLaufwerkAus(m_dm.AktLaufwerk);
}

// --- Reading start data ---

int Tdl_Import::auswahlAnzahl() const
{
    return static_cast<int>(m_auswahlKnoepfe->buttons().size());
}

int Tdl_Import::auswahlIndex() const
{
    return m_auswahlKnoepfe->checkedId();
}

void Tdl_Import::setAuswahlIndex(int index)
{
    if (QAbstractButton *b = m_auswahlKnoepfe->button(index))
        b->setChecked(true);
}

void Tdl_Import::auswahlFuellen(bool mitDritter, int gewaehlt)
{
    const auto alte = m_auswahlKnoepfe->buttons();
    for (QAbstractButton *b : alte) {
        m_auswahlKnoepfe->removeButton(b);
        delete b;
    }
    QStringList texte{Austauschtexte::AuswahlOhne, Austauschtexte::AuswahlMit};
    if (mitDritter)
        texte << Austauschtexte::AuswahlUndVeranstaltungen;
    for (int i = 0; i < texte.size(); ++i) {
        auto *rb = new QRadioButton(texte[i], gb_Auswahl);
        rb->setObjectName(QStringLiteral("gb_Auswahl_%1").arg(i));
        m_auswahlKnoepfe->addButton(rb, i);
        m_auswahlLayout->addWidget(rb);
    }
    setAuswahlIndex(gewaehlt);
    weiterBeschriften();
}

void Tdl_Import::weiterBeschriften()
{
    // Taking over without a choice imports at once; the other ways go on to the pairing.
    bt_Weiter2->setText(auswahlIndex() == Veranstaltungspaarung::OhneAuswahl ? QStringLiteral("Fertigstellen")
                                                                            : QStringLiteral("Weiter"));
}

void Tdl_Import::bt_EinlesenClick()
{
    setWindowTitle(QStringLiteral("Auswahl der Verarbeitung"));
    lx_Auswahl->clear();
    m_einlesen.reset();
    m_auflistung = Auflistung();

    // Listing only reads the files; the database stays as it is until the import.
    auto einlesen = std::make_unique<StartdatenEinlesen>(austauschKontext(m_dm, m_rueckmeldung));
    {
        Sanduhr sanduhr(rueckmeldung());
        m_auflistung = einlesen->auflisten();
    }
    m_einlesen = std::move(einlesen);

    for (const TAuswahlEintrag &e : m_auflistung.eingelesene)
        lx_Auswahl->addItem(e.text);
    // Plain messages without a symbol: an empty folder is nothing to warn about.
    if (!m_auflistung.konfigurationGefunden())
        Dialoge::meldung(this, Austauschtexte::KeineCfgDatei);
    if (lx_Auswahl->count() == 0) {
        Dialoge::meldung(this, Austauschtexte::KeineStammdaten);
        pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
        return;
    }
    // When the database holds other events than the file, pairing by hand is offered first;
    // with no event in the database there is nothing to pair, so the events are taken over
    // without a choice.
    const bool mitDritter = m_auflistung.mitDritterAuswahl();
    const bool vonHand = mitDritter && !m_auflistung.vorhandene.empty();
    auswahlFuellen(mitDritter, vonHand ? Veranstaltungspaarung::MitAuswahl : Veranstaltungspaarung::OhneAuswahl);
    pc_Verarbeitung->setCurrentWidget(ts_Auswahl1);
}

void Tdl_Import::bt_Weiter2Click()
{
    if (lx_Auswahl->count() == 0) {
        lx_Auswahl->setFocus();
        throw Fehler(Austauschtexte::KeineVeranstaltungenVorhanden);
    }
    switch (auswahlIndex()) {
    case Veranstaltungspaarung::OhneAuswahl:
        m_paarung.verbindeAutomatisch(m_auflistung);
        paarungZeigen();
        bt_Weiter3Click();
        break;
    case Veranstaltungspaarung::MitAuswahl:
    case Veranstaltungspaarung::UndVeranstaltungen:
        m_paarung.fuellen(m_auflistung);
        paarungZeigen();
        pc_Verarbeitung->setCurrentWidget(ts_Auswahl2);
        break;
    default:
        break;
    }
}

void Tdl_Import::paarungZeigen()
{
    eintraegeZeigen(lx_AuswahlLinks, m_paarung.links(), true);
    eintraegeZeigen(lx_AuswahlRechts, m_paarung.rechts(), true);
    eintraegeZeigen(lx_AuswahlGem, m_paarung.paare(), false);
}

void Tdl_Import::paarungsFehlerFokus(const PaarungsFehler &fehler)
{
    switch (fehler.liste()) {
    case PaarungsFehler::Liste::Links: lx_AuswahlLinks->setFocus(); break;
    case PaarungsFehler::Liste::Rechts: lx_AuswahlRechts->setFocus(); break;
    case PaarungsFehler::Liste::Paare: lx_AuswahlGem->setFocus(); break;
    }
}

void Tdl_Import::bt_ZusammenClick()
{
    try {
        m_paarung.zusammen(angehakt(lx_AuswahlLinks), angehakt(lx_AuswahlRechts), auswahlIndex(), auswahlAnzahl());
    } catch (const PaarungsFehler &f) {
        paarungsFehlerFokus(f);
        throw;
    }
    paarungZeigen();
}

void Tdl_Import::bt_Weiter3Click()
{
    if (!Dialoge::warnfrage(this, Austauschtexte::StammdatenLoeschenWarnung))
        throw Abbruch();
    try {
        m_paarung.pruefen();
    } catch (const PaarungsFehler &f) {
        paarungsFehlerFokus(f);
        throw;
    }
    if (!m_einlesen)
        throw Fehler(Austauschtexte::KeineStammdaten);

    // The import changes nothing when it fails, so going back stays possible afterwards.
    struct ZurueckFreigeben
    {
        QPushButton *knopf;
        ~ZurueckFreigeben() { knopf->setEnabled(true); }
    } freigeben{bt_Zurueck};
    bt_Zurueck->setEnabled(false);

    Importergebnis ergebnis;
    {
        Sanduhr sanduhr(rueckmeldung());
        ergebnis = m_einlesen->importieren();
    }
    m_dm.Mitgliedsdatei = ergebnis.Mitgliedsdatei;
    m_dm.SportjahrEin = ergebnis.SportjahrEin;
    m_ergebnis = true;

    pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
    // An archive's files were read from a private copy: there is nothing loose to delete.
    if (!m_einlesen->eingeleseneDateien().isEmpty()
        && Dialoge::frageNeinVorgewaehlt(this, Austauschtexte::DateienLoeschenFrage, Austauschtexte::DateienLoeschenTitel))
        m_einlesen->eingeleseneDateienLoeschen();
    Dialoge::hinweis(this, Austauschtexte::NeustartNotwendig);
}

void Tdl_Import::CoolBtn5Click()
{
    pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
}

void Tdl_Import::bt_ZurueckClick()
{
    pc_Verarbeitung->setCurrentWidget(ts_Auswahl1);
}

// --- Writing start data ---

void Tdl_Import::bt_AusgabeClick()
{
    StartdatenAusgeben ausgabe(austauschKontext(m_dm, m_rueckmeldung));
    if (ausgabe.nichtFreigegebeneVorhanden() && !Dialoge::warnfrage(this, Austauschtexte::NichtAlleFehlerfrei))
        throw Abbruch();
    m_nachAusgabeSchliessen = true;
    {
        Sanduhr sanduhr(rueckmeldung());
        ausgabe.schreiben(cb_Zip->isChecked());
    }
    rueckmeldung().fortschritt(0);
    Dialoge::meldung(this, Austauschtexte::AusgabeFertig);
}

// --- Choosing the current event ---

void Tdl_Import::zeileZeigen()
{
    m_zeileWirdGezeigt = true;
    const int zeile = q_Talbrix->istOffen() ? q_Talbrix->position() : -1;
    if (zeile >= 0 && zeile < m_talbrixModell->rowCount())
        gr_TALBRIX->selectRow(zeile);
    else
        gr_TALBRIX->clearSelection();
    cb_Behinderung->setEnabled(zeile >= 0);
    cb_Behinderung->setChecked(zeile >= 0 && q_Talbrix->text(QStringLiteral("Behindert")) == QStringLiteral("J"));
    m_zeileWirdGezeigt = false;
}

void Tdl_Import::cb_BehinderungClick(bool an)
{
    if (!q_Talbrix->istOffen() || q_Talbrix->position() < 0) {
        zeileZeigen();
        return;
    }
    q_Talbrix->bearbeiten();
    q_Talbrix->setWert(QStringLiteral("Behindert"), an ? QStringLiteral("J") : QStringLiteral("N"));
}

void Tdl_Import::talbrixVorLoeschen(Dataset &ds)
{
    const QString name = ds.text(QStringLiteral("Veranstaltung")).trimmed();
    const QString frage = name.isEmpty()
                              ? QStringLiteral("Möchten Sie diese Veranstaltung löschen?")
                              : QStringLiteral("Möchten Sie die Veranstaltung „%1“ löschen?").arg(name);
    if (!Dialoge::frage(this, frage))
        throw Abbruch();
}

void Tdl_Import::bt_BeendenClick()
{
    q_Talbrix->speichernFallsNoetig();
    TTalbrix gewaehlt;
    if (q_Talbrix->istOffen() && q_Talbrix->position() >= 0) {
        gewaehlt.Ident = q_Talbrix->ganzzahl(QStringLiteral("Ident"));
        gewaehlt.Behindert = q_Talbrix->text(QStringLiteral("Behindert"));
        gewaehlt.Veranstaltung = q_Talbrix->text(QStringLiteral("Veranstaltung"));
    }
    Veranstaltungswahl::speichern(m_dm.settings(), gewaehlt);
    m_dm.AktIdent = gewaehlt.Ident;
    m_dm.AktBehindert = gewaehlt.Behindert;
    m_dm.AktVeranstaltung = gewaehlt.Veranstaltung;
    m_ergebnis = true;
    accept();
}
