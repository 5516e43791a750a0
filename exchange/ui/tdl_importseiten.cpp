/*
 * Lays out the dialog's five pages once, at construction, through small helpers that give each
 * widget its object name. Each page is a widget with its own background colour added to
 * pc_Verarbeitung; FormCreate and the handlers later pick pages by widget. The Auswahl page holds
 * the events grid and the navigator, both bound to q_Talbrix, so the dataset must exist before
 * this page is built. The Auswahl1 page gets only an empty radio-button group and layout, which
 * auswahlFuellen fills after each listing.
 */
#include "tdl_import.h"

#include "dataset.h"
#include "datasetmodel.h"
#include "formulargestalten.h"
#include "globalnavigator.h"

#include <QButtonGroup>
#include <QCheckBox>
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

// Captions of the old program break lines with CR LF; a label breaks at LF.
QString zeilen(const QString &text)
{
    // Only CR LF pairs are replaced; a lone CR stays as it is.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Every caption label wraps, so a long text makes the label taller instead of widening the dialog.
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
    // An empty, sunken, framed label into which the folder path is written later. The path stays
    // selectable with the mouse, and the minimum width of 320 keeps the folder row from shrinking
    // below that.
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
    // With autoDefault off, a focused button does not become the dialog's default, so Enter does
    // not press it.
    b->setAutoDefault(false);
    // An empty hint sets no tooltip.
    if (!hinweis.isEmpty())
        b->setToolTip(hinweis);
    return b;
}

// The small "..." button beside a folder.
QPushButton *ordnerKnopf(const char *name, QWidget *parent, const QString &hinweis)
{
    QPushButton *b = knopf(name, QStringLiteral("..."), parent, hinweis);
    // The width is the text's own advance plus 24 pixels of margin, e.g. an advance of 12 gives a
    // 36-pixel button.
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
    // A child widget paints its Window colour only with autoFillBackground set; otherwise the
    // parent's background shows through.
    s->setAutoFillBackground(true);
    // Adding the widget to the stack makes it a page; the first page added is shown until
    // FormCreate chooses one.
    stapel->addWidget(s);
    return s;
}

QHBoxLayout *knopfzeile(std::initializer_list<QPushButton *> knoepfe)
{
    auto *zeile = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge, in the order given.
    zeile->addStretch(1);
    for (QPushButton *b : knoepfe)
        zeile->addWidget(b);
    return zeile;
}

} // namespace

// The five pages of the exchange dialog, laid out once; the mode picks the page shown.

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
    // The folder label takes the spare width (stretch 1) and the browse button keeps its fixed
    // width.
    ordner->addWidget(lb_Laufwerk, 1);
    ordner->addWidget(bt_Laufwerk);
    l->addLayout(ordner);
    // The stretch keeps the buttons at the bottom of the page.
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
    // The box starts unchecked in every dialog; bt_AusgabeClick reads it at the moment of writing.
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

    // The Veranstaltung group is bound to q_Talbrix and the Neutral group to no dataset.
    // FormCreate sets Neutral first and, in mode 3, switches to Veranstaltung.
    Navigator = new TcxGlobalNavigator(this, ts_Auswahl);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    // Added first, so this group is Groups[0] below.
    Navigator->addGroup(QStringLiteral("Veranstaltung"), q_Talbrix, THintGeneration::hgFeminin);
    // The events come from the organiser's files; the list has no field to fill a new one.
    Navigator->EinfuegenErlaubt = false;
    Navigator->verbergeKnoepfe({TcxGlobalNavigator::Insert});
    Navigator->addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    Navigator->verbergeKnoepfe({TcxGlobalNavigator::PriorPage, TcxGlobalNavigator::NextPage,
                                TcxGlobalNavigator::Append, TcxGlobalNavigator::Refresh,
                                TcxGlobalNavigator::SaveBookmark, TcxGlobalNavigator::GotoBookmark,
                                TcxGlobalNavigator::Filter});
    kopf->addWidget(Navigator);
    l->addLayout(kopf);

    gr_TALBRIX = new QTableView(ts_Auswahl);
    gr_TALBRIX->setObjectName(QStringLiteral("gr_TALBRIX"));
    // Only the Ident, Veranstaltung and Bezeichnung fields of q_Talbrix are shown.
    m_talbrixModell = new DatasetModel(q_Talbrix,
                                       {{QStringLiteral("Ident"), QStringLiteral("Ident")},
                                        {QStringLiteral("Veranstaltung"), QStringLiteral("Veranstaltung")},
                                        {QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung")}},
                                       this);
    gr_TALBRIX->setModel(m_talbrixModell);
    gr_TALBRIX->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows with single selection, so at most one event is selected at any time.
    gr_TALBRIX->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place.
    gr_TALBRIX->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_TALBRIX->verticalHeader()->hide();
    // Row height is the font height plus 8, e.g. a 16-pixel font gives 24-pixel rows.
    gr_TALBRIX->verticalHeader()->setDefaultSectionSize(gr_TALBRIX->fontMetrics().height() + 8);
    gr_TALBRIX->horizontalHeader()->setStretchLastSection(true);
    // Fixed widths for Ident and Veranstaltung; Bezeichnung takes the rest through the stretched
    // last section.
    gr_TALBRIX->setColumnWidth(0, 43);
    gr_TALBRIX->setColumnWidth(1, 232);
    l->addWidget(gr_TALBRIX, 1);
    // Groups[0] is Veranstaltung, the first group added, and the grid becomes its ActivationFocus.
    Navigator->Groups[0].ActivationFocus = gr_TALBRIX;

    cb_Behinderung = new QCheckBox(QStringLiteral("ohne Berücksichtigung von Behinderungen"), ts_Auswahl);
    cb_Behinderung->setObjectName(QStringLiteral("cb_Behinderung"));
    // Clicks go to cb_BehinderungClick through verbinden.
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
    // The box stays empty here; auswahlFuellen adds one radio button per offered way into
    // m_auswahlLayout.
    gb_Auswahl = new QGroupBox(ts_Auswahl1);
    gb_Auswahl->setObjectName(QStringLiteral("gb_Auswahl"));
    m_auswahlLayout = new QVBoxLayout(gb_Auswahl);
    // The group belongs to the dialog, not to the box, so it outlives the buttons that are deleted
    // and remade. A QButtonGroup also makes its buttons exclusive.
    m_auswahlKnoepfe = new QButtonGroup(this);
    l->addWidget(gb_Auswahl);
    bt_Weiter2 = knopf("bt_Weiter2", QStringLiteral("Weiter"), ts_Auswahl1);
    CoolBtn5 = knopf("CoolBtn5", QStringLiteral("Zurück"), ts_Auswahl1);
    // Zurück goes left of Weiter.
    l->addLayout(knopfzeile({CoolBtn5, bt_Weiter2}));
}

void Tdl_Import::seiteAuswahl2Anlegen()
{
    ts_Auswahl2 = seite("ts_Auswahl2", pc_Verarbeitung);
    auto *l = new QVBoxLayout(ts_Auswahl2);
    // Grid columns: 0 holds the events read, 1 the pairing button, 2 the events already present.
    // Row 0 holds the headings and row 1 the lists.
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
    // The pairing grid and lx_AuswahlGem both have stretch 1, so they share the spare height
    // equally.
    l->addWidget(lx_AuswahlGem, 1);
    bt_Zurueck = knopf("bt_Zurueck", QStringLiteral("Zurück"), ts_Auswahl2);
    // bt_Weiter3 starts the import, while bt_Ende closes the dialog like the other close buttons.
    bt_Weiter3 = knopf("bt_Weiter3", QStringLiteral("Fertig stellen"), ts_Auswahl2);
    bt_Ende = knopf("bt_Ende", QStringLiteral("Ende"), ts_Auswahl2);
    l->addLayout(knopfzeile({bt_Zurueck, bt_Weiter3, bt_Ende}));
}
