#include "hauptform.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "dialoge.h"
#include "druckform.h"
#include "enteralstab.h"
#include "fehler.h"
#include "formulargestalten.h"
#include "globalnavigator.h"
#include "importdialog.h"
#include "meisterform.h"
#include "mitgliedform.h"
#include "optionenform.h"
#include "aboutbox.h"
#include "programmordner.h"
#include "settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyleOptionToolBox>
#include <QToolBox>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

THauptForm *HauptForm = nullptr;

namespace {

// A window smaller than this cannot be worked with.
constexpr int MindestBreite = 400;
constexpr int MindestHoehe = 300;
constexpr int Maximiert = 9999;

// The outlook bar's width, and what the style keeps free around a page button's caption
// inside the button's contents (4 px before the text, 8 px after it).
constexpr int OutlookBreite = 129;
constexpr int OutlookTextRand = 12;

// Outlook pages by form number.
int outlookSeite(int nummer)
{
    switch (nummer) {
    case Arbeitsformular::Mitglieder: return 0;
    case Arbeitsformular::Meisterschaften: return 1;
    case Arbeitsformular::Einstellungen: return 2;
    case Arbeitsformular::Drucken: return 3;
    }
    return 1;
}

// The folders the help file is looked for in: the program folder, and the executable's folder
// where that differs (an installed program keeps its data elsewhere).
QStringList Hilfeordner()
{
    QStringList ordner{QDir::cleanPath(Programmordner::pfad())};
    const QString programm = QDir::cleanPath(QCoreApplication::applicationDirPath());
    if (!ordner.contains(programm))
        ordner << programm;
    return ordner;
}

// The help file beside the program: SKARBEL.html, .htm or .pdf, the case of the name aside.
QString Hilfedatei()
{
    const QStringList ordner = Hilfeordner();
    for (const QString &o : ordner) {
        QDir dir(o);
        const QStringList treffer = dir.entryList({QStringLiteral("SKARBEL.html"), QStringLiteral("SKARBEL.htm"),
                                                   QStringLiteral("SKARBEL.pdf")},
                                                  QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        if (!treffer.isEmpty())
            return dir.absoluteFilePath(treffer.first());
    }
    return {};
}

// Why the help is not shown, and the file to open by hand.
const QString KeinAnzeigeprogramm = QStringLiteral("Es wurde kein Programm gefunden, das die Hilfe anzeigen kann.");
const QString OeffnerGescheitert =
    QStringLiteral("Die Hilfe konnte nicht angezeigt werden: Das Programm, das sie öffnen sollte (xdg-open), "
                   "ist gescheitert.");

QString HilfeVonHand(const QString &grund, const QString &datei)
{
    return grund
           + QStringLiteral("\nBitte öffnen Sie die Hilfedatei von Hand, zum Beispiel in einem Webbrowser:\n%1")
                 .arg(QDir::toNativeSeparators(datei));
}

// Holds a work form in its scroll area. A form with text that breaks into lines has a height
// for each width; a scroll area would then size the form by its preferred sizes and scroll
// long before it must. This layout passes on only the form's least and preferred size.
class Formularhalter : public QLayout
{
public:
    explicit Formularhalter(QWidget *halter, QWidget *formular) : QLayout(halter)
    {
        setContentsMargins(0, 0, 0, 0);
        addWidget(formular);
    }
    ~Formularhalter() override { delete m_item; }
    void addItem(QLayoutItem *item) override { m_item = item; }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem *itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem *takeAt(int index) override
    {
        if (index != 0)
            return nullptr;
        return std::exchange(m_item, nullptr);
    }
    QSize sizeHint() const override { return m_item ? m_item->sizeHint() : QSize(); }
    QSize minimumSize() const override { return m_item ? m_item->minimumSize() : QSize(); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        if (m_item)
            m_item->setGeometry(rect);
    }

private:
    QLayoutItem *m_item = nullptr;
};

} // namespace

THauptForm::THauptForm(QWidget *parent) : QMainWindow(parent), ImportDialog(ImportDialogAusfuehren)
{
    setObjectName(QStringLiteral("HauptForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    HauptForm = this;

    // The status bar: the text panel of long operations and their progress bar.
    sb_Skarbel = new QStatusBar(this);
    sb_Skarbel->setObjectName(QStringLiteral("sb_Skarbel"));
    sb_Skarbel->setFixedHeight(25);
    sb_Skarbel->setSizeGripEnabled(false);
    sb_Text = new QLabel(sb_Skarbel);
    sb_Text->setObjectName(QStringLiteral("sb_Text"));
    // The panels keep their widths where the window allows, and give way in a narrow one.
    sb_Text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sb_Text->setMaximumWidth(400);
    pb_Druck = new QProgressBar(sb_Skarbel);
    pb_Druck->setObjectName(QStringLiteral("pb_Druck"));
    pb_Druck->setRange(0, 100);
    pb_Druck->setValue(0); // a fresh bar stands at -1
    // No "0%" while nothing runs.
    pb_Druck->setTextVisible(false);
    pb_Druck->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pb_Druck->setMaximumWidth(450);
    sb_Skarbel->addWidget(sb_Text, 400);
    sb_Skarbel->addWidget(pb_Druck, 450);
    setStatusBar(sb_Skarbel);

    // p_Aussen: the outlook bar on the left, the host panel with the navigator panel on top.
    p_Aussen = new QWidget(this);
    p_Aussen->setObjectName(QStringLiteral("p_Aussen"));
    auto *aussen = new QHBoxLayout(p_Aussen);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);

    p_Outlook = new QWidget(p_Aussen);
    p_Outlook->setObjectName(QStringLiteral("p_Outlook"));
    p_Outlook->setFixedWidth(OutlookBreite);
    aussen->addWidget(p_Outlook);

    p_Haupt = new QWidget(p_Aussen);
    p_Haupt->setObjectName(QStringLiteral("p_Haupt"));
    auto *haupt = new QVBoxLayout(p_Haupt);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    aussen->addWidget(p_Haupt, 1);

    navPanel = new QWidget(p_Haupt);
    navPanel->setObjectName(QStringLiteral("navPanel"));
    navPanel->setFixedHeight(28);
    navPanel->setAutoFillBackground(true);
    {
        QPalette p = navPanel->palette();
        p.setColor(QPalette::Window, Farben::Hintergrund03);
        navPanel->setPalette(p);
    }
    auto *navZeile = new QHBoxLayout(navPanel);
    navZeile->setContentsMargins(2, 2, 2, 2);
    navZeile->addStretch(1);
    GroupInfoLabel = new QLabel(navPanel);
    GroupInfoLabel->setObjectName(QStringLiteral("GroupInfoLabel"));
    navZeile->addWidget(GroupInfoLabel);
    nav_Default = new TcxGlobalNavigator(this, navPanel);
    nav_Default->setObjectName(QStringLiteral("nav_Default"));
    nav_Default->verbergeKnoepfe({TcxGlobalNavigator::PriorPage, TcxGlobalNavigator::NextPage,
                                  TcxGlobalNavigator::Refresh, TcxGlobalNavigator::SaveBookmark,
                                  TcxGlobalNavigator::GotoBookmark, TcxGlobalNavigator::Filter});
    navZeile->addWidget(nav_Default);
    haupt->addWidget(navPanel);

    // The work forms lie stacked below the navigator panel; the picture shows when none is open.
    auto *host = new QWidget(p_Haupt);
    host->setObjectName(QStringLiteral("p_Formulare"));
    m_host = new QStackedLayout(host);
    im_Skarbel = new QLabel(QStringLiteral("Kadrelon"), host);
    im_Skarbel->setObjectName(QStringLiteral("im_Skarbel"));
    im_Skarbel->setAlignment(Qt::AlignCenter);
    {
        QFont f = im_Skarbel->font();
        f.setPixelSize(48);
        f.setBold(true);
        im_Skarbel->setFont(f);
    }
    m_host->addWidget(im_Skarbel);
    haupt->addWidget(host, 1);
    setCentralWidget(p_Aussen);

    // Enter moves on like Tab in the main window and the work forms it hosts.
    new EnterAlsTabFilter(this);

    // Creation, in its order.
    AlleFormulareGestalten();
    FormularGestalten(this);
    menueAnlegen();
    outlookAnlegen();
    Geschuetzt(this, [this] {
        // The outlook choice of the settings dialog holds from start to start; as in the
        // dialog, only "J" means "Bedienung mit Outlook".
        p_Outlook->setVisible(Settings().GetOutlook() == u"J");
    });
    groesseWiederherstellen();
    Geschuetzt(this, [] {
        if (!DataModule1)
            return;
        DataModule1->AktIdent = Settings().GetIdent();
        DataModule1->AktBehindert = Settings().GetBehindert();
        DataModule1->AktVeranstaltung = Settings().GetVeranstaltung();
    });
    TitelSetzen();
    FNavigator = nav_Default;
    Geschuetzt(this, [this] { ZeigeMeisterForm(1); });
}

THauptForm::~THauptForm()
{
    // A help opener still running (one that keeps the browser it started in the foreground)
    // reports to no window now. Ending it leaves the browser, its child, open.
    const auto oeffner = findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    for (QProcess *prozess : oeffner) {
        prozess->disconnect(this);
        prozess->kill();
        prozess->waitForFinished();
    }
    while (m_sanduhr > 0) {
        QApplication::restoreOverrideCursor();
        --m_sanduhr;
    }
    if (HauptForm == this)
        HauptForm = nullptr;
}

// --- Caption ---

QString THauptForm::Titel(const TVerein &verein, const QString &veranstaltung, bool pruefen)
{
    if (pruefen && verein.Sportjahr.isEmpty())
        return Programmtitel;
    return Programmtitel + QStringLiteral(" für ") + verein.VereinNr + u' ' + verein.Abkuerzung + u' ' + verein.Name
           + QStringLiteral(" - ") + verein.Sportjahr + QStringLiteral("   ") + QStringLiteral("Veranstaltung ")
           + veranstaltung;
}

void THauptForm::TitelSetzen(bool pruefen)
{
    if (!DataModule1) {
        setWindowTitle(Programmtitel);
        return;
    }
    setWindowTitle(Titel(DataModule1->Vereinsdaten, DataModule1->AktVeranstaltung, pruefen));
}

// --- Layout ---

void THauptForm::menueAnlegen()
{
    QMenuBar *menue = menuBar();
    menue->setObjectName(QStringLiteral("MainMenu"));
    auto eintrag = [this](QMenu *m, const char *name, const QString &text, auto befehl) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, geschuetzt(this, befehl));
        return a;
    };

    QMenu *datei = menue->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    mi_Veranstalter = eintrag(datei, "mi_Veranstalter", QStringLiteral("Veranstalter auswählen"),
                              [this] { mi_VeranstalterClick(); });
    mi_Import = eintrag(datei, "mi_Import", QStringLiteral("Startdaten einlesen"), [this] { mi_ImportClick(); });
    mi_Export = eintrag(datei, "mi_Export", QStringLiteral("Startdaten ausgeben"), [this] { mi_ExportClick(); });
    // Until the release check has run, writing start data stays off.
    mi_Export->setEnabled(false);
    datei->addSeparator();
    mi_Ende = eintrag(datei, "mi_Ende", QStringLiteral("&Ende"), [this] { close(); });

    QMenu *mitglieder = menue->addMenu(QStringLiteral("Mitglieder"));
    mi_Mitglieder = eintrag(mitglieder, "mi_Mitglieder", QStringLiteral("Mitglieder"),
                            [this] { menueBefehl(Arbeitsformular::Mitglieder, 1); });

    QMenu *meister = menue->addMenu(QStringLiteral("Meisterschaften"));
    auto meisterSeite = [this](int seite) { return [this, seite] { menueBefehl(Arbeitsformular::Meisterschaften, seite); }; };
    mi_Uebersicht = eintrag(meister, "mi_Uebersicht", QStringLiteral("Startübersicht"), meisterSeite(1));
    mi_Starts = eintrag(meister, "mi_Starts", QStringLiteral("Starts"), meisterSeite(2));
    mi_Gesamtuebersicht = eintrag(meister, "mi_Gesamtuebersicht", QStringLiteral("Mannschaften"), meisterSeite(3));
    mi_Mannschaften = eintrag(meister, "mi_Mannschaften", QStringLiteral("Übersicht Namen"), meisterSeite(4));
    mi_Ergebnisse = eintrag(meister, "mi_Ergebnisse", QStringLiteral("Übersicht Wettbewerbe"), meisterSeite(5));
    // Opens the results page, as the outlook item of the same name does.
    Ergebnisse = eintrag(meister, "Ergebnisse", QStringLiteral("Ergebnisse"), meisterSeite(6));

    QMenu *einstellungen = menue->addMenu(QStringLiteral("Einstellungen"));
    mi_Benutzer = eintrag(einstellungen, "mi_Benutzer", QStringLiteral("Benutzer"),
                          [this] { menueBefehl(Arbeitsformular::Einstellungen, 1); });
    mi_Allgemein = eintrag(einstellungen, "mi_Allgemein", QStringLiteral("Allgemein"),
                           [this] { menueBefehl(Arbeitsformular::Einstellungen, 2); });

    QMenu *drucken = menue->addMenu(QStringLiteral("Drucken"));
    mi_Ergebnislisten = eintrag(drucken, "mi_Ergebnislisten", QStringLiteral("Ergebnislisten"),
                                [this] { menueBefehl(Arbeitsformular::Drucken, 1); });

    QMenu *hilfe = menue->addMenu(QStringLiteral("Hilfe"));
    mi_Hilfe = eintrag(hilfe, "mi_Hilfe", QStringLiteral("Hilfe"), [this] { mi_HilfeClick(); });
    mi_Info = eintrag(hilfe, "mi_Info", QStringLiteral("Info"), [this] { ZeigeInfo(this); });
}

void THauptForm::outlookAnlegen()
{
    auto *rahmen = new QVBoxLayout(p_Outlook);
    rahmen->setContentsMargins(0, 0, 0, 0);
    olb_Auswahl = new QToolBox(p_Outlook);
    olb_Auswahl->setObjectName(QStringLiteral("olb_Auswahl"));
    olb_Auswahl->setAutoFillBackground(true);
    {
        QPalette p = olb_Auswahl->palette();
        p.setColor(QPalette::Window, Farben::GruppeGruen);
        olb_Auswahl->setPalette(p);
    }
    rahmen->addWidget(olb_Auswahl);

    using Befehl = std::function<void()>;
    auto seite = [this](const char *name, const QString &titel, const QList<std::pair<QString, Befehl>> &eintraege) {
        auto *liste = new QListWidget(olb_Auswahl);
        liste->setObjectName(QString::fromLatin1(name));
        liste->setWordWrap(true);
        liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette p = liste->palette();
        p.setColor(QPalette::Base, Farben::GruppeGruen);
        liste->setPalette(p);
        for (const auto &e : eintraege)
            liste->addItem(e.first);
        connect(liste, &QListWidget::itemClicked, this, [this, liste, eintraege](QListWidgetItem *item) {
            const int zeile = liste->row(item);
            if (zeile >= 0 && zeile < eintraege.size())
                Geschuetzt(this, eintraege[zeile].second);
        });
        olb_Auswahl->addItem(liste, titel);
        return liste;
    };
    auto meister = [this](int s) { return Befehl([this, s] { ZeigeMeisterForm(s); }); };
    ols_Mitglieder = seite("ols_Mitglieder", QStringLiteral("Mitglieder"),
                           {{QStringLiteral("Mitglieder"), [this] { ZeigeMitgliedForm(1); }}});
    ols_Meisterschaften = seite("ols_Meisterschaften", QStringLiteral("Meisterschaften"),
                                {{QStringLiteral("Startübersicht"), meister(1)},
                                 {QStringLiteral("Starts"), meister(2)},
                                 {QStringLiteral("Mannschaften"), meister(3)},
                                 {QStringLiteral("Gesamtübersicht Namen"), meister(4)},
                                 {QStringLiteral("Gesamtübersicht Wettbewerbe"), meister(5)},
                                 {QStringLiteral("Ergebnisse"), meister(6)}});
    ols_Einstellungen = seite("ols_Einstellungen", QStringLiteral("Einstellungen"),
                              {{QStringLiteral("Benutzer"), [this] { ZeigeOptionenForm(1); }},
                               {QStringLiteral("Allgemein"), [this] { ZeigeOptionenForm(2); }}});
    ols_Drucken = seite("ols_Drucken", QStringLiteral("Drucken"),
                        {{QStringLiteral("Ergebnislisten"), [this] { ZeigeDruckForm(1); }}});
    olb_Auswahl->setCurrentWidget(ols_Meisterschaften);
    outlookBreiteAnpassen();
}

// The bar is 129 px wide, but the style draws each page button's caption only up to its
// slanted tab edge: a caption such as "Meisterschaften" in a larger system font would be
// cut. The bar grows just enough for its longest caption.
void THauptForm::outlookBreiteAnpassen()
{
    int breite = OutlookBreite;
    const auto knoepfe = olb_Auswahl->findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"));
    for (QAbstractButton *knopf : knoepfe) {
        QStyleOptionToolBox opt;
        opt.initFrom(knopf);
        opt.rect = QRect(0, 0, OutlookBreite, knopf->sizeHint().height());
        const int inhalt = knopf->style()->subElementRect(QStyle::SE_ToolBoxTabContents, &opt, knopf).width();
        const int frei = inhalt - OutlookTextRand;
        const int noetig = knopf->fontMetrics().horizontalAdvance(knopf->text());
        breite = qMax(breite, OutlookBreite + noetig - frei);
    }
    p_Outlook->setFixedWidth(breite);
}

void THauptForm::OutlookZeigen(bool sichtbar)
{
    p_Outlook->setVisible(sichtbar);
}

void THauptForm::groesseWiederherstellen()
{
    resize(800, 600);
    int hoehe = 480;
    int breite = 640;
    Geschuetzt(this, [&] {
        hoehe = Settings().GetHeight();
        breite = Settings().GetWidth();
    });
    if (hoehe == Maximiert && breite == Maximiert) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    // A size stored on a larger screen, or one too small to work with, is brought back
    // into what the screen can show.
    QScreen *bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (bildschirm) {
        const QRect frei = bildschirm->availableGeometry();
        breite = qBound(qMin(MindestBreite, frei.width()), breite, frei.width());
        hoehe = qBound(qMin(MindestHoehe, frei.height()), hoehe, frei.height());
    } else {
        breite = qMax(MindestBreite, breite);
        hoehe = qMax(MindestHoehe, hoehe);
    }
    setWindowState(Qt::WindowNoState);
    resize(breite, hoehe);
}

// --- Showing and closing ---

void THauptForm::showEvent(QShowEvent *ereignis)
{
    QMainWindow::showEvent(ereignis);
    if (!m_ersteAnzeige)
        return;
    m_ersteAnzeige = false;
    if (!isMaximized()) {
        if (QScreen *bildschirm = screen()) {
            QRect r = frameGeometry();
            r.moveCenter(bildschirm->availableGeometry().center());
            move(r.topLeft());
        }
    }
    ExportPruefen();
}

void THauptForm::ExportPruefen()
{
    // Writing start data stays off while some event is not released, and also when the
    // check itself fails.
    mi_Export->setEnabled(false);
    Geschuetzt(this, [this] {
        if (!DataModule1)
            return;
        QSqlQuery q = DataModule1->OeffneAbfrage(QStringLiteral("SELECT *\r\nFROM TALBRIX\r\nORDER BY Ident"));
        bool frei = true;
        while (q.next()) {
            if (q.value(QStringLiteral("Frei")).toString() == u"N")
                frei = false;
        }
        mi_Export->setEnabled(frei);
    });
}

void THauptForm::ExportFreigeben(bool erlaubt)
{
    mi_Export->setEnabled(erlaubt);
}

void THauptForm::closeEvent(QCloseEvent *ereignis)
{
    Geschuetzt(this, [this] {
        if (isMaximized()) {
            Settings().SetHeight(Maximiert);
            Settings().SetWidth(Maximiert);
        } else {
            Settings().SetHeight(height());
            Settings().SetWidth(width());
        }
    });
    if (m_ohneRueckfrage) {
        for (int nummer : {1, 2, 4, 3}) {
            if (Arbeitsformular *f = formular(nummer))
                f->ohneRueckfrageSchliessen();
        }
    } else if (!SchliesseFormulare(-1)) {
        ereignis->ignore();
        return;
    }
    HauptForm = nullptr;
    ereignis->accept();
}

void THauptForm::OhneRueckfrageBeenden()
{
    m_ohneRueckfrage = true;
    close();
    // Another top-level window (a preview) must not keep the program running.
    QCoreApplication::quit();
}

// --- Work forms ---

Arbeitsformular *THauptForm::formular(int nummer) const
{
    if (nummer < 1 || nummer > 4)
        return nullptr;
    Arbeitsformular *f = m_formulare[size_t(nummer)];
    return f && !f->schliesstGerade() ? f : nullptr;
}

Arbeitsformular *THauptForm::formularVorne() const
{
    for (auto it = m_stapel.crbegin(); it != m_stapel.crend(); ++it) {
        if (*it && !(*it)->schliesstGerade())
            return *it;
    }
    return nullptr;
}

Arbeitsformular *THauptForm::erzeugen(int nummer)
{
    if (nummer < Arbeitsformular::Mitglieder || nummer > Arbeitsformular::Drucken)
        return nullptr;
    // A form larger than the window scrolls inside the host panel; the window keeps its size.
    // The form is built inside its scroll area, which stands hidden in the host until the
    // form comes to the front: a notice the form shows while it is being built (the start-data
    // rework) shows the window, and the half-built form must not show with it.
    auto *rolle = new QScrollArea(m_host->parentWidget());
    rolle->setFrameShape(QFrame::NoFrame);
    rolle->setFocusPolicy(Qt::NoFocus);
    rolle->setWidgetResizable(true);
    auto *halter = new QWidget;
    rolle->setWidget(halter);
    m_host->addWidget(rolle);
    Arbeitsformular *f = nullptr;
    try {
        switch (nummer) {
        case Arbeitsformular::Mitglieder: f = new TMitgliedForm(*this, halter); break;
        case Arbeitsformular::Meisterschaften: f = new TMeisterForm(*this, halter); break;
        case Arbeitsformular::Einstellungen: f = new TOptionenForm(*this, halter); break;
        default: f = new TDruckForm(*this, halter); break;
        }
    } catch (...) {
        delete rolle;
        throw;
    }
    new Formularhalter(halter, f);
    rolle->setObjectName(f->objectName() + QStringLiteral("_Rolle"));
    m_formulare[size_t(nummer)] = f;
    connect(f, &QObject::destroyed, rolle, &QObject::deleteLater);
    // The outlook bar follows a page chosen on the form's own tabs.
    connect(f, &Arbeitsformular::seiteGewechselt, this, [this, nummer](int seite) { outlookFolgen(nummer, seite); });
    return f;
}

TOptionenForm *THauptForm::OptionenFormAnlegen()
{
    if (!formular(Arbeitsformular::Einstellungen))
        erzeugen(Arbeitsformular::Einstellungen);
    return static_cast<TOptionenForm *>(formular(Arbeitsformular::Einstellungen));
}

void THauptForm::nachVorne(Arbeitsformular *f)
{
    m_stapel.removeAll(f);
    m_stapel.removeAll(nullptr);
    m_stapel.append(f);
    m_host->setCurrentWidget(rolleVon(f));
}

Arbeitsformular *THauptForm::zeigeFormular(int nummer, int seite)
{
    Arbeitsformular *f = formular(nummer);
    if (!f)
        f = erzeugen(nummer);
    f->ZeigeSeite(seite);
    nachVorne(f);
    outlookFolgen(nummer, seite);
    // The form in front owns the keyboard: its navigator, and only its, is enabled.
    SetzeNavigator(f->navigator());
    return f;
}

void THauptForm::ZeigeMitgliedForm(int seite)
{
    zeigeFormular(Arbeitsformular::Mitglieder, seite);
}

void THauptForm::ZeigeMeisterForm(int seite)
{
    zeigeFormular(Arbeitsformular::Meisterschaften, seite);
}

void THauptForm::ZeigeOptionenForm(int seite)
{
    zeigeFormular(Arbeitsformular::Einstellungen, seite);
}

void THauptForm::ZeigeDruckForm(int seite)
{
    zeigeFormular(Arbeitsformular::Drucken, seite);
}

void THauptForm::menueBefehl(int nummer, int seite)
{
    if (!SchliesseFormulare(nummer))
        return;
    zeigeFormular(nummer, seite);
}

bool THauptForm::SchliesseFormulare(int behalten)
{
    QList<int> reihenfolge;
    switch (behalten) {
    case 0: reihenfolge = {1, 2, 3, 4}; break;
    case 1: reihenfolge = {2, 3, 4}; break;
    case 2: reihenfolge = {1, 3, 4}; break;
    case 3: reihenfolge = {1, 2, 4}; break;
    case 4: reihenfolge = {1, 2, 3}; break;
    default: reihenfolge = {1, 2, 4, 3}; break;
    }
    for (int nummer : std::as_const(reihenfolge)) {
        if (Arbeitsformular *f = formular(nummer)) {
            if (!f->schliessen())
                return false;
        }
    }
    return true;
}

void THauptForm::FormularGeschlossen(Arbeitsformular *f)
{
    for (auto &slot : m_formulare) {
        if (slot == f)
            slot = nullptr;
    }
    m_stapel.removeAll(f);
    m_stapel.removeAll(nullptr);
    Arbeitsformular *vorne = formularVorne();
    if (vorne)
        m_host->setCurrentWidget(rolleVon(vorne));
    else
        m_host->setCurrentWidget(im_Skarbel);
    // The form now in front gets the keyboard back; with none, the main window's own navigator.
    SetzeNavigator(vorne ? vorne->navigator() : nullptr);
}

QWidget *THauptForm::rolleVon(Arbeitsformular *f) const
{
    for (QWidget *w = f->parentWidget(); w; w = w->parentWidget()) {
        if (auto *rolle = qobject_cast<QScrollArea *>(w))
            return rolle;
    }
    return f;
}

void THauptForm::outlookFolgen(int nummer, int seite)
{
    olb_Auswahl->setCurrentIndex(outlookSeite(nummer));
    auto *liste = qobject_cast<QListWidget *>(olb_Auswahl->currentWidget());
    if (!liste)
        return;
    // The item of that page; a page number the form did not take keeps the item marked.
    if (seite >= 1 && seite <= liste->count())
        liste->setCurrentRow(seite - 1);
}

void THauptForm::DatenNeuLesen()
{
    for (int nummer = 1; nummer <= 4; ++nummer) {
        if (Arbeitsformular *f = formular(nummer))
            Geschuetzt(f, [f] { f->DatenNeuLesen(); });
    }
}

// --- Navigator panel ---

void THauptForm::SetzeNavigator(TcxGlobalNavigator *navigator)
{
    auto *zeile = static_cast<QHBoxLayout *>(navPanel->layout());
    zeile->removeWidget(nav_Default);
    nav_Default->hide();
    if (!navigator)
        navigator = nav_Default;
    if (FNavigator && FNavigator != navigator) {
        FNavigator->setEnabled(false);
        // A covered navigator must not write into the label of the one in front.
        FNavigator->setGroupInfoLabel(nullptr);
        FNavigator->hide();
    }
    if (navigator->parentWidget() != navPanel)
        navigator->setParent(navPanel);
    zeile->removeWidget(navigator);
    zeile->addWidget(navigator);
    navigator->setGroupInfoLabel(GroupInfoLabel);
    GroupInfoLabel->setText(navigator->CurrentGroup());
    navigator->show();
    navigator->setEnabled(true);
    FNavigator = navigator;
}

// --- Exchange dialog, help ---

void THauptForm::mi_VeranstalterClick()
{
    if (!SchliesseFormulare(0))
        return;
    const bool gewaehlt = ImportDialog(this, 3);
    SetzeNavigator(nullptr);
    if (!gewaehlt)
        return;
    Dialoge::meldung(this, QStringLiteral("Die Veranstaltung wurde gewechselt."));
    if (DataModule1) {
        DataModule1->AktIdent = Settings().GetIdent();
        DataModule1->AktBehindert = Settings().GetBehindert();
        DataModule1->AktVeranstaltung = Settings().GetVeranstaltung();
    }
    TitelSetzen(false);
    close();
}

void THauptForm::mi_ImportClick()
{
    if (!SchliesseFormulare(0))
        return;
    const bool gelesen = ImportDialog(this, 1);
    SetzeNavigator(nullptr);
    if (!gelesen)
        return;
    Settings().SetName(QStringLiteral("%"));
    Settings().SetVorname(QStringLiteral("%"));
    Dialoge::meldung(this, QStringLiteral("Die Mitglieds- und Stammdaten sind übernommen.\r\n"
                                          "Das Programm wird nun beendet.\r\n"
                                          "Starten Sie bitte das Programm neu."));
    close();
}

void THauptForm::mi_ExportClick()
{
    if (!SchliesseFormulare(0))
        return;
    ImportDialog(this, 2);
    SetzeNavigator(nullptr);
}

void THauptForm::mi_HilfeClick()
{
    const QString datei = Hilfedatei();
    if (datei.isEmpty()) {
        QStringList ordner = Hilfeordner();
        for (QString &o : ordner)
            o = QDir::toNativeSeparators(o);
        Dialoge::hinweis(this, QStringLiteral("Die Hilfedatei \"SKARBEL.html\" wurde nicht gefunden.\n"
                                              "Gesucht im Ordner: %1")
                                   .arg(ordner.join(QStringLiteral(", "))));
        return;
    }
    // The file is there; what may be missing is a program that shows it. The desktop's opener
    // says so only when it ends: its end is awaited from the event loop, so the window stays
    // usable meanwhile. An opener that hands the file to a browser and ends at once has
    // done its work.
    const QString oeffner = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (oeffner.isEmpty()) {
        // Qt's own ways: another desktop's opener, a browser it knows by name.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(datei)))
            Dialoge::hinweis(this, HilfeVonHand(KeinAnzeigeprogramm, datei));
        return;
    }
    auto *prozess = new QProcess(this);
    prozess->setProgram(oeffner);
    prozess->setArguments({datei});
    // What the opener and a browser it starts write goes where the program's own output goes.
    prozess->setProcessChannelMode(QProcess::ForwardedChannels);
    prozess->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(prozess, &QProcess::errorOccurred, this, [this, prozess, datei](QProcess::ProcessError fehler) {
        // A crash or an exit status comes with finished.
        if (fehler != QProcess::FailedToStart)
            return;
        prozess->deleteLater();
        Dialoge::hinweis(this, HilfeVonHand(OeffnerGescheitert, datei));
    });
    connect(prozess, &QProcess::finished, this, [this, prozess, datei](int code, QProcess::ExitStatus status) {
        prozess->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            return;
        // xdg-open ends with 3 when no program for the file could be found.
        const bool keinProgramm = status == QProcess::NormalExit && code == 3;
        Dialoge::hinweis(this, HilfeVonHand(keinProgramm ? KeinAnzeigeprogramm : OeffnerGescheitert, datei));
    });
    prozess->start();
}

// --- Status text, progress, messages of long operations ---

void THauptForm::statusText(const QString &text)
{
    sb_Text->setText(text);
    sb_Text->repaint();
}

void THauptForm::fortschritt(int prozent)
{
    // A long run holds the event loop, so the bar is painted right here. The bar would paint
    // itself at once on every new value; a few times a second is enough to see it move, and
    // each painting is time taken from the run. The value itself is always the current one,
    // and the value between two paintings is painted by the event loop after the run.
    constexpr qint64 malabstandMs = 50;
    const bool malen = prozent <= 0 || !m_fortschrittGemalt.isValid() || m_fortschrittGemalt.hasExpired(malabstandMs);
    pb_Druck->setUpdatesEnabled(false);
    pb_Druck->setTextVisible(prozent > 0);
    pb_Druck->setValue(qBound(0, prozent, 100));
    pb_Druck->setUpdatesEnabled(true);
    if (malen) {
        pb_Druck->repaint();
        m_fortschrittGemalt.start();
    }
}

void THauptForm::beschaeftigt(bool an)
{
    if (an) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_sanduhr;
    } else if (m_sanduhr > 0) {
        QApplication::restoreOverrideCursor();
        --m_sanduhr;
    }
}

void THauptForm::hinweis(const QString &text)
{
    // A notice while the window is still being built (the start-data rework of the first
    // form) belongs over the window, not alone in a corner of the screen.
    if (!isVisible())
        show();
    Dialoge::hinweis(this, text);
}

bool THauptForm::frage(const QString &text)
{
    return Dialoge::frage(this, text);
}

bool THauptForm::warnfrage(const QString &text)
{
    return Dialoge::warnfrage(this, text);
}
