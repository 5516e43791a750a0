#include "druckform.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "dialoge.h"
#include "ergebnislisten.h"
#include "fehler.h"
#include "formulargestalten.h"
#include "hauptfenster.h"
#include "ordnerwahl.h"
#include "seitenansicht.h"
#include "settings.h"
#include "uebergabeprotokoll.h"
#include "vorschausteuerung.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton *knopf(QWidget *eltern, const char *name, const QString &text, const QString &hinweis = QString())
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QString::fromLatin1(name));
    if (!hinweis.isEmpty())
        b->setToolTip(hinweis);
    return b;
}

// Qt's page set-up dialog warns "Cannot be used on non-native printers" whenever it is made
// for a PDF printer (no printer installed, or the last print went to a file), although on
// this platform it serves such a printer as well as any other. While the dialog is made
// (the only time Qt writes it) this one warning is kept off the console; every other
// message goes on as before.
class OhneDateidruckerWarnung
{
public:
    OhneDateidruckerWarnung() { s_vorher = qInstallMessageHandler(&OhneDateidruckerWarnung::melden); }
    ~OhneDateidruckerWarnung() { qInstallMessageHandler(s_vorher); }
    OhneDateidruckerWarnung(const OhneDateidruckerWarnung &) = delete;
    OhneDateidruckerWarnung &operator=(const OhneDateidruckerWarnung &) = delete;

private:
    static void melden(QtMsgType typ, const QMessageLogContext &kontext, const QString &text)
    {
        if (typ == QtWarningMsg && text.startsWith(QLatin1String("QPageSetupDialog: Cannot be used on non-native printers")))
            return;
        s_vorher(typ, kontext, text);
    }
    static inline QtMessageHandler s_vorher = nullptr;
};

TDataModule1 &dm()
{
    if (!DataModule1)
        throw Fehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return *DataModule1;
}

// The folder of the report file: a name no one can guess in the temporary folder, and only
// this user may enter it (0700), so no other user can put a file or a link where the preview
// writes its report. It goes, with the report file, when the form goes.
std::unique_ptr<QTemporaryDir> druckordnerAnlegen()
{
    auto ordner = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("skarbel-XXXXXX")));
    if (!ordner->isValid())
        throw Fehler(QStringLiteral("Im Ordner „%1“ kann kein Ordner für die Druckdatei angelegt werden.\n(%2)")
                         .arg(QDir::toNativeSeparators(QDir::tempPath()), ordner->errorString()));
    return ordner;
}

} // namespace

TDruckForm::TDruckForm(Hauptfenster &haupt, QWidget *parent) : Arbeitsformular(haupt, Drucken, parent)
{
    setObjectName(QStringLiteral("DruckForm"));
    setWindowTitle(QStringLiteral("Ergebnisliste"));
    m_drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_drucker->setFullPage(true);
    m_drucker->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Druck = new QTabWidget(this);
    pc_Druck->setObjectName(QStringLiteral("pc_Druck"));
    // The form switches its pages itself.
    pc_Druck->tabBar()->hide();
    layout->addWidget(pc_Druck);

    // --- Page "Ergebnisse": one button per output ---
    ts_Ergebnisse = new QWidget(pc_Druck);
    ts_Ergebnisse->setObjectName(QStringLiteral("ts_Ergebnisse"));
    auto *raster = new QGridLayout(ts_Ergebnisse);
    int zeile = 0;
    const auto reihe = [&](const QString &nr, QWidget *text, QPushButton *b) {
        if (!nr.isEmpty())
            raster->addWidget(new QLabel(nr, ts_Ergebnisse), zeile, 0);
        // A long caption breaks into lines in a narrow window; its button stays in view.
        if (auto *l = qobject_cast<QLabel *>(text))
            l->setWordWrap(true);
        raster->addWidget(text, zeile, 1);
        raster->addWidget(b, zeile, 2);
        ++zeile;
    };
    bt_EEingabe = knopf(ts_Ergebnisse, "bt_EEingabe", QStringLiteral("..."), QStringLiteral("Erstellen der Ergebnisliste"));
    reihe(QStringLiteral("1.)"), new QLabel(QStringLiteral("Ausgabe der Ergebniseingabeliste"), ts_Ergebnisse), bt_EEingabe);
    bt_MErgebnis = knopf(ts_Ergebnisse, "bt_MErgebnis", QStringLiteral("..."),
                         QStringLiteral("Erstellen der Liste zur Bildung von Mannschaften"));
    reihe(QStringLiteral("2.)"),
          new QLabel(QStringLiteral("Ausgabe der Liste zur Erstellung der Mannschaften"), ts_Ergebnisse), bt_MErgebnis);
    bt_Einzel = knopf(ts_Ergebnisse, "bt_Einzel", QStringLiteral("..."), QStringLiteral("Erstellen der Übergabeliste an den Kreis"));
    reihe(QStringLiteral("3.)"),
          new QLabel(QStringLiteral("Ausgabe des Übergabeprotokolls Einzel und Mannschaften"), ts_Ergebnisse), bt_Einzel);
    lb_Pfad = new QLabel(QStringLiteral("Ausgabepfad für die RTF-Datei festlegen"), ts_Ergebnisse);
    lb_Pfad->setObjectName(QStringLiteral("lb_Pfad"));
    bt_Pfad = knopf(ts_Ergebnisse, "bt_Pfad", QStringLiteral("..."));
    bt_Pfad->setMaximumWidth(40);
    reihe(QString(), lb_Pfad, bt_Pfad);
    bt_EinzelRTF = knopf(ts_Ergebnisse, "bt_EinzelRTF", QStringLiteral("..."),
                         QStringLiteral("Erstellen der Übergabeliste an den Kreis als RTF-Datei"));
    reihe(QStringLiteral("4.)"),
          new QLabel(QStringLiteral("Ausgabe des Übergabeprotokolls Einzel und Mannschaften als RTF-Datei"), ts_Ergebnisse),
          bt_EinzelRTF);
    bt_Urkunden = knopf(ts_Ergebnisse, "bt_Urkunden", QStringLiteral("..."), QStringLiteral("Erstellen der Urkunden"));
    auto *urkunden = new QLabel(QStringLiteral("Erstellen der Urkunden"), ts_Ergebnisse);
    auto *urkundenNr = new QLabel(QStringLiteral("5.)"), ts_Ergebnisse);
    raster->addWidget(urkundenNr, zeile, 0);
    raster->addWidget(urkunden, zeile, 1);
    raster->addWidget(bt_Urkunden, zeile, 2);
    urkundenNr->hide();
    urkunden->hide();
    bt_Urkunden->hide();
    raster->setColumnStretch(1, 1);
    raster->setRowStretch(zeile + 1, 1);
    pc_Druck->addTab(ts_Ergebnisse, QStringLiteral("Ergebnisse"));

    // --- Page "Drucken": the preview and its controls ---
    ts_Drucken = new QWidget(pc_Druck);
    ts_Drucken->setObjectName(QStringLiteral("ts_Drucken"));
    auto *druckenLayout = new QHBoxLayout(ts_Drucken);
    sb_Druckvorschau = new Seitenansicht(ts_Drucken);
    sb_Druckvorschau->setObjectName(QStringLiteral("sb_Druckvorschau"));
    druckenLayout->addWidget(sb_Druckvorschau, 1);
    auto *rechts = new QVBoxLayout;
    druckenLayout->addLayout(rechts);
    bt_Drucken = knopf(ts_Drucken, "bt_Drucken", QStringLiteral("Drucken"), QStringLiteral("Start des Ausdruckes"));
    bt_DruckerSetup = knopf(ts_Drucken, "bt_DruckerSetup", QStringLiteral("Einstellungen"), QStringLiteral("Druckereinstellungen"));
    bt_Ende = knopf(ts_Drucken, "bt_Ende", QStringLiteral("Zurück"), QStringLiteral("Zurück zur Druckauswahl"));
    rechts->addWidget(bt_Drucken);
    rechts->addWidget(bt_DruckerSetup);
    rechts->addWidget(bt_Ende);
    rechts->addWidget(new QLabel(QStringLiteral("Zoom"), ts_Drucken), 0, Qt::AlignHCenter);
    sb_Zoom = new QSlider(Qt::Vertical, ts_Drucken);
    sb_Zoom->setObjectName(QStringLiteral("sb_Zoom"));
    sb_Zoom->setRange(0, Vorschau::ZoomMax);
    sb_Zoom->setInvertedAppearance(true); // position 0 at the top
    sb_Zoom->setTickPosition(QSlider::TicksBothSides);
    sb_Zoom->setPageStep(1);
    sb_Zoom->setValue(6);
    sb_Zoom->setToolTip(QStringLiteral("Vergrößern oder verkleinern der Ausgabedarstellung"));
    sb_Zoom->setMinimumHeight(120);
    rechts->addWidget(sb_Zoom, 1, Qt::AlignHCenter);
    bt_Seitenbreite = knopf(ts_Drucken, "bt_Seitenbreite", QStringLiteral("Seitenbreite"), QStringLiteral("Einstellen der Seitenbreite"));
    bt_GanzeSeite = knopf(ts_Drucken, "bt_GanzeSeite", QStringLiteral("Ganze Seite"), QStringLiteral("Einstellen der Seitengröße"));
    rechts->addWidget(bt_Seitenbreite);
    rechts->addWidget(bt_GanzeSeite);
    bt_Zurueck = knopf(ts_Drucken, "bt_Zurueck", QString());
    bt_Zurueck->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ed_Seite = new QLineEdit(QStringLiteral("1"), ts_Drucken);
    ed_Seite->setObjectName(QStringLiteral("ed_Seite"));
    ed_Seite->setToolTip(QStringLiteral("Einstellen der Seitenanzeige"));
    ed_Seite->setAlignment(Qt::AlignCenter);
    ed_Seite->setMaximumWidth(80);
    bt_Vor = knopf(ts_Drucken, "bt_Vor", QString());
    bt_Vor->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    rechts->addWidget(bt_Zurueck);
    rechts->addWidget(ed_Seite, 0, Qt::AlignHCenter);
    li_DruckAnzahlSeiten = new QWidget(ts_Drucken);
    li_DruckAnzahlSeiten->setObjectName(QStringLiteral("li_DruckAnzahlSeiten"));
    auto *anzahlLayout = new QHBoxLayout(li_DruckAnzahlSeiten);
    anzahlLayout->setContentsMargins(0, 0, 0, 0);
    lb_AnzahlSeiten = new QLabel(QStringLiteral("0 Seiten"), li_DruckAnzahlSeiten);
    lb_AnzahlSeiten->setObjectName(QStringLiteral("lb_AnzahlSeiten"));
    anzahlLayout->addWidget(lb_AnzahlSeiten, 0, Qt::AlignHCenter);
    rechts->addWidget(li_DruckAnzahlSeiten);
    rechts->addWidget(bt_Vor);
    pc_Druck->addTab(ts_Drucken, QStringLiteral("Drucken"));
    // Only the page in front claims room: the preview's column of controls is taller than the
    // choice of lists, which would otherwise scroll in a small window.
    const auto vordereSeiteZaehlt = [this] {
        for (int i = 0; i < pc_Druck->count(); ++i) {
            const auto politik = i == pc_Druck->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            pc_Druck->widget(i)->setSizePolicy(politik, politik);
        }
    };
    vordereSeiteZaehlt();
    connect(pc_Druck, &QTabWidget::currentChanged, this, vordereSeiteZaehlt);

    connect(sb_Druckvorschau, &Seitenansicht::ansichtGeaendert, this, &TDruckForm::FilePreviewChange);
    connect(sb_Zoom, &QSlider::valueChanged, this, &TDruckForm::sb_ZoomChange);
    connect(bt_EEingabe, &QPushButton::clicked, this, &TDruckForm::bt_EEingabeClick);
    connect(bt_MErgebnis, &QPushButton::clicked, this, &TDruckForm::bt_MErgebnisClick);
    connect(bt_Einzel, &QPushButton::clicked, this, &TDruckForm::bt_EinzelClick);
    connect(bt_EinzelRTF, &QPushButton::clicked, this, &TDruckForm::bt_EinzelRTFClick);
    connect(bt_Pfad, &QPushButton::clicked, this, geschuetzt(this, [this] { bt_PfadClick(); }));
    connect(bt_Drucken, &QPushButton::clicked, this, geschuetzt(this, [this] { bt_DruckenClick(); }));
    connect(bt_DruckerSetup, &QPushButton::clicked, this, geschuetzt(this, [this] { bt_DruckerSetupClick(); }));
    connect(bt_Ende, &QPushButton::clicked, this, [this] { pc_Druck->setCurrentWidget(ts_Ergebnisse); });
    connect(bt_Seitenbreite, &QPushButton::clicked, this, &TDruckForm::bt_SeitenbreiteClick);
    connect(bt_GanzeSeite, &QPushButton::clicked, this, geschuetzt(this, [this] { bt_GanzeSeiteClick(); }));
    connect(bt_Zurueck, &QPushButton::clicked, this, [this] {
        if (m_dokument && aktuelleSeite() > 1) {
            sb_Druckvorschau->seiteZeigen(aktuelleSeite() - 1);
            FilePreviewChange();
        }
    });
    connect(bt_Vor, &QPushButton::clicked, this, [this] {
        if (m_dokument && aktuelleSeite() < seitenzahl()) {
            sb_Druckvorschau->seiteZeigen(aktuelleSeite() + 1);
            FilePreviewChange();
        }
    });
    connect(ed_Seite, &QLineEdit::editingFinished, this, &TDruckForm::ed_SeiteExit);

    li_DruckAnzahlSeiten->hide();
    SeitenknoepfeAktualisieren();
    AlleFormulareGestalten();
    FormularGestalten(this);
    // The page number in a large font, twice the form's. The form's font is set in pixels
    // (its point size reads -1), so the size is taken in pixels too.
    QFont gross = font();
    const int basis = gross.pixelSize() > 0 ? gross.pixelSize() : qRound(gross.pointSizeF() * logicalDpiY() / 72.0);
    gross.setPixelSize(std::max(basis, 8) * 2);
    ed_Seite->setFont(gross);
    pc_Druck->setCurrentWidget(ts_Ergebnisse);
}

TDruckForm::~TDruckForm() = default;

void TDruckForm::ZeigeSeite(int seite)
{
    if (seite == 1)
        pc_Druck->setCurrentWidget(ts_Ergebnisse);
}

void TDruckForm::showEvent(QShowEvent *event)
{
    Arbeitsformular::showEvent(event);
    if (event->spontaneous())
        return;
    ed_Seite->setText(QStringLiteral("1"));
    if (!m_dokument)
        li_DruckAnzahlSeiten->hide();
    Geschuetzt(this, [this] { sb_Zoom->setValue(dm().settings().GetZoom()); });
}

void TDruckForm::FormClose()
{
    VorschauSchliessen();
    Geschuetzt(this, [] { dm().settings().SetZoom(8); });
}

int TDruckForm::seitenzahl() const
{
    return m_dokument ? m_dokument->seitenzahl() : 0;
}

int TDruckForm::aktuelleSeite() const
{
    return m_dokument ? sb_Druckvorschau->aktuelleSeite() : 0;
}

double TDruckForm::vorschauZoom() const
{
    return m_dokument ? sb_Druckvorschau->zoom() * 100 : m_zoom;
}

void TDruckForm::setVorschauZoom(double prozent)
{
    m_zoom = Vorschau::ZoomBegrenzt(prozent);
    if (m_dokument)
        sb_Druckvorschau->zoomSetzen(m_zoom / 100);
}

// --- Reports ---

QSizeF TDruckForm::papier() const
{
    // As the page stands: landscape turns the paper.
    return m_drucker->pageLayout().fullRect(QPageLayout::Millimeter).size() / 10.0;
}

void TDruckForm::bericht(const std::function<Berichtsdokument()> &erstellen)
{
    m_letzterBericht = erstellen;
    VorschauSchliessen();
    std::unique_ptr<Berichtsdokument> dok;
    const bool fertig = Geschuetzt(this, [&] {
        dok = std::make_unique<Berichtsdokument>(erstellen());
        if (!m_druckordner)
            m_druckordner = druckordnerAnlegen();
        const QString datei = m_druckordner->filePath(QStringLiteral("skarbel.druck"));
        dok->speichern(datei);
        dm().Druckdatei = datei;
    });
    // The file just written holds these pages: they are shown without reading it back.
    if (fertig)
        Geschuetzt(this, [&] { vorschauZeigen(std::move(dok)); });
}

void TDruckForm::bt_EEingabeClick()
{
    bericht([this] { return Ergebniseingabeliste(dm(), haupt().rueckmeldung(), papier()); });
}

void TDruckForm::bt_MErgebnisClick()
{
    bericht([this] { return Mannschaftsliste(dm(), haupt().rueckmeldung(), papier()); });
}

void TDruckForm::bt_EinzelClick()
{
    // The warning is shown once, after the preview; a new layout for another paper repeats
    // the release silently.
    auto erg = std::make_shared<Protokollergebnis>();
    bericht([this, erg] {
        Uebergabeprotokoll protokoll(dm(), haupt().rueckmeldung());
        protokoll.exportFreigeben = [this] { haupt().ExportFreigeben(true); };
        return protokoll.papier(erg.get(), papier());
    });
    if (erg->ohneVeranstaltung)
        Dialoge::warnung(this, Uebergabeprotokoll::NichtFreigegeben(dm().AktIdent));
}

void TDruckForm::bt_EinzelRTFClick()
{
    QString pfad;
    Protokollergebnis erg;
    const bool fertig = Geschuetzt(this, [&] {
        Uebergabeprotokoll protokoll(dm(), haupt().rueckmeldung());
        protokoll.exportFreigeben = [this] { haupt().ExportFreigeben(true); };
        pfad = protokoll.rtf(&erg);
    });
    if (!fertig) {
        bt_EinzelRTF->setFocus();
        return;
    }
    if (pfad.isEmpty()) {
        Dialoge::bestaetigung(this, Uebergabeprotokoll::KeineDaten);
        return;
    }
    Dialoge::bestaetigung(this, QStringLiteral("Die Übergabeliste ist als  ") + QFileInfo(pfad).fileName()
                               + QStringLiteral("\r\nim gewählten Ordner erstellt worden"));
    if (erg.ohneVeranstaltung)
        Dialoge::warnung(this, Uebergabeprotokoll::NichtFreigegeben(dm().AktIdent));
}

void TDruckForm::bt_PfadClick()
{
    const QString ordner = OrdnerWaehlenAb(this, QStringLiteral("Daten ausgeben"), dm().settings().GetLaufwerkAus());
    // A cancelled dialog keeps the folder chosen before.
    if (ordner.isEmpty())
        return;
    TDataModule1 &d = dm();
    d.AktLaufwerk = ordner.endsWith(u'/') ? ordner : ordner + u'/';
    lb_Pfad->setText(QDir::toNativeSeparators(ordner));
    d.settings().SetLaufwerkAus(ordner);
    d.settings().SetLaufwAuswahl(QStringLiteral("J"));
}

// --- Preview ---

void TDruckForm::ZeigeVorschau()
{
    vorschauZeigen(std::make_unique<Berichtsdokument>(Berichtsdokument::laden(dm().Druckdatei)));
}

void TDruckForm::vorschauZeigen(std::unique_ptr<Berichtsdokument> dokument)
{
    pc_Druck->setCurrentWidget(ts_Drucken);
    m_dokument = std::move(dokument);
    m_drucker->setDocName(m_dokument->titel);
    sb_Druckvorschau->dokumentSetzen(m_dokument.get());
    ed_Seite->setText(QStringLiteral("1"));
    sb_Zoom->setValue(dm().settings().GetZoom());
    bt_SeitenbreiteClick();
    m_kopien = 1;
    FZoomMode = 2;
    li_DruckAnzahlSeiten->setVisible(seitenzahl() > 1);
    lb_AnzahlSeiten->setText(QString::number(seitenzahl()) + QStringLiteral(" Seiten"));
    SeitenknoepfeAktualisieren();
}

void TDruckForm::VorschauSchliessen()
{
    if (!m_dokument)
        return;
    sb_Druckvorschau->dokumentSetzen(nullptr);
    m_dokument.reset();
    SeitenknoepfeAktualisieren();
}

void TDruckForm::SeitenknoepfeAktualisieren()
{
    bt_Zurueck->setEnabled(aktuelleSeite() > 1);
    bt_Vor->setEnabled(seitenzahl() > aktuelleSeite());
}

void TDruckForm::sb_ZoomChange(int position)
{
    if (FZoomLockPreview > 0)
        return;
    ++FZoomLockTrackBar;
    setVorschauZoom(Vorschau::ZoomAusPosition(position));
    // The zoom the track bar set is not passed back to it later, when the page changes.
    m_letzterZoom = vorschauZoom();
    FZoomMode = 0;
    --FZoomLockTrackBar;
}

void TDruckForm::FilePreviewChange()
{
    if (!m_dokument)
        return;
    ed_Seite->setText(QString::number(aktuelleSeite()));
    SeitenknoepfeAktualisieren();
    const double zoom = vorschauZoom();
    if (FZoomLockTrackBar > 0 || std::fabs(zoom - m_letzterZoom) < 1e-6)
        return;
    m_letzterZoom = zoom;
    ++FZoomLockPreview;
    sb_Zoom->setValue(Vorschau::PositionAusZoom(zoom));
    --FZoomLockPreview;
}

void TDruckForm::bt_SeitenbreiteClick()
{
    FZoomMode = 2;
    // The preview fits the width again whenever its area changes size.
    if (m_dokument) {
        // A zoom set by the buttons moves the track bar even when the value stays the same.
        m_letzterZoom = -1;
        sb_Druckvorschau->seitenbreite();
        FilePreviewChange();
    }
}

void TDruckForm::bt_GanzeSeiteClick()
{
    FZoomMode = 1;
    if (!m_dokument)
        return;
    // A zoom set by the buttons moves the track bar even when the value stays the same.
    m_letzterZoom = -1;
    sb_Druckvorschau->ganzeSeite();
    FilePreviewChange();
    dm().settings().SetZoom(static_cast<int>(std::lround(vorschauZoom())));
}

void TDruckForm::ed_SeiteExit()
{
    if (!m_dokument)
        return;
    const int seite = Vorschau::SeiteAusEingabe(ed_Seite->text(), seitenzahl());
    ed_Seite->setText(QString::number(seite));
    sb_Druckvorschau->seiteZeigen(seite);
    FilePreviewChange();
}

// --- Printing ---

void TDruckForm::bt_DruckenClick()
{
    if (!m_dokument)
        return;
    const int n = seitenzahl();
    m_drucker->setFromTo(1, n);
    m_drucker->setCopyCount(m_kopien);
    m_drucker->setPrintRange(QPrinter::AllPages);
    // A print to a file proposes this report's own name, in the folder printed to last (the
    // dialog would offer the file of the report printed before).
    if (m_drucker->outputFormat() == QPrinter::PdfFormat)
        m_drucker->setOutputFileName(Vorschau::PdfDatei(m_drucker->outputFileName(), m_dokument->titel, QDir::homePath()));
    QPrintDialog dialog(m_drucker.get(), this);
    dialog.setMinMax(1, n);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_kopien = std::max(1, m_drucker->copyCount());
    int von = 1;
    int bis = n;
    if (m_drucker->printRange() == QPrinter::PageRange) {
        von = m_drucker->fromPage();
        bis = m_drucker->toPage();
    } else if (m_drucker->printRange() == QPrinter::CurrentPage) {
        von = bis = aktuelleSeite();
    }
    const QList<QPair<int, int>> auftraege = Vorschau::Druckauftraege(von, bis, m_kopien, m_drucker->collateCopies());
    if (auftraege.isEmpty())
        return;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPrinterName(m_drucker->printerName());
    drucker.setOutputFormat(m_drucker->outputFormat());
    drucker.setOutputFileName(m_drucker->outputFileName());
    drucker.setFullPage(true);
    drucker.setPageLayout(m_drucker->pageLayout());
    drucker.setDuplex(m_drucker->duplex());
    drucker.setColorMode(m_drucker->colorMode());
    drucker.setDocName(m_dokument->titel);
    drucker.setCopyCount(1);
    if (drucker.outputFormat() == QPrinter::PdfFormat) {
        // A file takes every job in turn: one document, or each job would overwrite the last.
        QList<int> seiten;
        for (const auto &[a, b] : auftraege)
            for (int s = a; s <= b; ++s)
                seiten << s;
        m_dokument->drucken(drucker, seiten);
        return;
    }
    for (const auto &[a, b] : auftraege)
        m_dokument->drucken(drucker, a, b);
}

void TDruckForm::bt_DruckerSetupClick()
{
    const bool lief = m_dokument != nullptr;
    const QSizeF vorher = papier();
    std::unique_ptr<QPageSetupDialog> dialog;
    {
        const OhneDateidruckerWarnung still;
        dialog = std::make_unique<QPageSetupDialog>(m_drucker.get(), this);
    }
    dialog->setWindowTitle(QStringLiteral("Druckereinstellungen"));
    const bool bestaetigt = dialog->exec() == QDialog::Accepted;
    dialog.reset();
    // The page starts at the paper's corner whatever margins the dialog offered.
    m_drucker->setFullPage(true);
    if (lief && bestaetigt && papier() != vorher && m_letzterBericht) {
        // The report shown was laid out on the old paper: it is made again on the new one.
        bericht(m_letzterBericht);
        return;
    }
    if (lief) {
        // The preview starts again on the same file at its first page.
        sb_Druckvorschau->neuZeichnen();
        sb_Druckvorschau->seiteZeigen(1);
        FilePreviewChange();
    }
}
