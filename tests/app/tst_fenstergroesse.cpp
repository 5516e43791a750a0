// Every work form at the first-start size (640 x 480) and on a large screen (1920 x 1080),
// with the example data read in: the main window keeps its size, and what the form shows
// (captions, check boxes, buttons, the text in its editors, the column headings in their
// bold font) has the room its text needs; a form larger than the window scrolls instead.

#include "austauschkontext.h"
#include "dialoge.h"
#include "druckform.h"
#include "shellumgebung.h"
#include "startdateneinlesen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionToolBox>
#include <QTableView>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace {

// The texts of the visible controls of a form that do not show whole.
QStringList abgeschnitten(QWidget *formular)
{
    QStringList gefunden;
    const auto melden = [&](QWidget *w, const QString &text, int noetig) {
        if (w->width() < noetig)
            gefunden << QStringLiteral("%1 „%2“: %3 statt %4 px").arg(w->objectName(), text).arg(w->width()).arg(noetig);
    };
    const auto widgets = formular->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible() || w->inherits("QToolButton"))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->text().isEmpty() && !l->wordWrap())
                melden(l, l->text(), l->minimumSizeHint().width());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            melden(b, b->text(), b->sizeHint().width());
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            melden(b, b->text(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (!e->text().isEmpty())
                melden(e, e->text(), e->fontMetrics().horizontalAdvance(e->text()) + 8);
        } else if (auto *t = qobject_cast<QTableView *>(w)) {
            // Headings are bold (the common look's style sheet), which the header's own font
            // does not tell.
            QHeaderView *kopf = t->horizontalHeader();
            QFont fett = kopf->font();
            fett.setBold(true);
            const QFontMetrics fm(fett);
            for (int i = 0; i < kopf->count(); ++i) {
                if (kopf->isSectionHidden(i))
                    continue;
                const QString titel = t->model()->headerData(i, Qt::Horizontal).toString();
                if (titel.isEmpty())
                    continue;
                const int breite = kopf->sectionSize(i);
                const int noetig = fm.horizontalAdvance(titel) + 6;
                if (breite < noetig)
                    gefunden << QStringLiteral("%1 Spalte „%2“: %3 statt %4 px")
                                    .arg(t->objectName(), titel)
                                    .arg(breite)
                                    .arg(noetig);
            }
        }
    }
    return gefunden;
}

} // namespace

class TstFenstergroesse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formulare_data();
    void formulare();
    void groesseNachFormularen();
    void druckauswahlRolltNicht();
    void outlookUeberschriften();

private:
    THauptForm *starten(const QSize &groesse);

    std::unique_ptr<ShellUmgebung> m_u;
    std::unique_ptr<DialogSkript> m_skript;
};

void TstFenstergroesse::init()
{
    m_skript = std::make_unique<DialogSkript>();
    m_u = std::make_unique<ShellUmgebung>();
    // The example data read in, as the README's walk does, and the first event chosen.
    {
        TDataModule1 dm(Settings(), QStringLiteral("tst_fenstergroesse_einlesen"));
        DataModule1 = &dm;
        dm.DataModuleCreate();
        dm.AktLaufwerk = TestUmgebung::quellordner() + QStringLiteral("/examples/Startdaten/");
        StartdatenEinlesen einlesen(austauschKontext(dm));
        QVERIFY(einlesen.auflisten().konfigurationGefunden());
        einlesen.importieren();
        DataModule1 = nullptr;
    }
    IniDatei ini = m_u->ini();
    ini.schreiben(QStringLiteral("Global"), QStringLiteral("Ident"), QStringLiteral("1"));
    ini.schreiben(QStringLiteral("Global"), QStringLiteral("Veranstaltung"), QStringLiteral("Kreismeisterschaft"));
    ini.schreiben(QStringLiteral("Global"), QStringLiteral("Klasse"), QStringLiteral("N"));
}

void TstFenstergroesse::cleanup()
{
    m_u.reset();
    m_skript.reset();
}

THauptForm *TstFenstergroesse::starten(const QSize &groesse)
{
    THauptForm *h = m_u->starten();
    // The offscreen screen is smaller than a large monitor: the size is set directly.
    h->resize(groesse);
    return h;
}

void TstFenstergroesse::formulare_data()
{
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<QString>("befehl"); // the menu item
    const QList<QPair<const char *, QSize>> groessen{{"640x480", QSize(640, 480)}, {"1920x1080", QSize(1920, 1080)}};
    const char *befehle[] = {"mi_Mitglieder", "mi_Uebersicht", "mi_Starts",       "mi_Gesamtuebersicht",
                             "mi_Mannschaften", "mi_Ergebnisse", "Ergebnisse",     "mi_Benutzer",
                             "mi_Allgemein",    "mi_Ergebnislisten"};
    for (const auto &[name, groesse] : groessen) {
        for (const char *befehl : befehle)
            QTest::addRow("%s %s", befehl, name) << groesse << QString::fromLatin1(befehl);
    }
}

void TstFenstergroesse::formulare()
{
    QFETCH(QSize, groesse);
    QFETCH(QString, befehl);
    THauptForm *h = starten(groesse);
    auto *aktion = h->findChild<QAction *>(befehl);
    QVERIFY(aktion);
    aktion->trigger();
    Arbeitsformular *f = h->formularVorne();
    QVERIFY(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(h->size(), groesse);
    // The form lies in the host panel's scroll area: as wide as the panel, or scrolling.
    auto *rolle = qobject_cast<QScrollArea *>(f->parentWidget()->parentWidget()->parentWidget());
    QVERIFY(rolle);
    QVERIFY(f->width() >= rolle->viewport()->width());
    QVERIFY(f->height() >= rolle->viewport()->height());
    const QStringList fehler = abgeschnitten(f);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QStringLiteral("\n"))));
    // On the large screen the grids use their width: the columns reach the right edge.
    if (groesse.width() >= 1920) {
        const auto raster = f->findChildren<QTableView *>();
        for (QTableView *t : raster) {
            if (t->isVisible() && t->model() && t->model()->columnCount() > 0)
                QVERIFY2(t->horizontalHeader()->length() >= t->viewport()->width(), qPrintable(t->objectName()));
        }
    }
}

// Opening and closing forms never changes the window: Ende stores the size it had.
void TstFenstergroesse::groesseNachFormularen()
{
    THauptForm *h = starten(QSize(640, 480));
    for (QAction *a : {h->mi_Mitglieder, h->mi_Starts, h->mi_Allgemein, h->mi_Ergebnislisten})
        a->trigger();
    h->ZeigeMitgliedForm(1);
    h->ZeigeMeisterForm(6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(h->size(), QSize(640, 480));
    QVERIFY(h->close());
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Speziell"), QStringLiteral("Width"), QString()), QStringLiteral("640"));
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Speziell"), QStringLiteral("Height"), QString()), QStringLiteral("480"));
}

// The choice of lists fits the first-start window: the taller preview page, not in front,
// claims no room; in front, it gets what it needs again.
void TstFenstergroesse::druckauswahlRolltNicht()
{
    THauptForm *h = starten(QSize(640, 480));
    h->mi_Ergebnislisten->trigger();
    auto *f = qobject_cast<TDruckForm *>(h->formularVorne());
    QVERIFY(f);
    auto *rolle = qobject_cast<QScrollArea *>(f->parentWidget()->parentWidget()->parentWidget());
    QVERIFY(rolle);
    // A changed size claim travels up one layout per pass.
    const auto auslegen = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    auslegen();
    QCOMPARE(f->pc_Druck->currentWidget(), f->ts_Ergebnisse);
    QCOMPARE(rolle->verticalScrollBar()->maximum(), 0);
    QVERIFY(f->ts_Ergebnisse->height() >= f->ts_Ergebnisse->minimumSizeHint().height());

    f->pc_Druck->setCurrentWidget(f->ts_Drucken);
    auslegen();
    QVERIFY(f->ts_Drucken->height() >= f->ts_Drucken->minimumSizeHint().height());
    f->pc_Druck->setCurrentWidget(f->ts_Ergebnisse);
    auslegen();
    QCOMPARE(rolle->verticalScrollBar()->maximum(), 0);
}

// The page buttons of the outlook bar show their captions whole: the style draws a caption
// only up to the button's slanted tab edge, 12 px inside the contents it gives the text.
void TstFenstergroesse::outlookUeberschriften()
{
    THauptForm *h = starten(QSize(640, 480));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto knoepfe = h->olb_Auswahl->findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"));
    QCOMPARE(knoepfe.size(), 4);
    for (QAbstractButton *knopf : knoepfe) {
        QStyleOptionToolBox opt;
        opt.initFrom(knopf);
        opt.rect = knopf->rect();
        const int frei = knopf->style()->subElementRect(QStyle::SE_ToolBoxTabContents, &opt, knopf).width() - 12;
        const int noetig = knopf->fontMetrics().horizontalAdvance(knopf->text());
        QVERIFY2(frei >= noetig, qPrintable(QStringLiteral("„%1“: %2 statt %3 px").arg(knopf->text()).arg(frei).arg(noetig)));
    }
    // The bar keeps its given width where the captions fit in it.
    QVERIFY(h->p_Outlook->width() >= 129);
}

QTEST_MAIN(TstFenstergroesse)
#include "tst_fenstergroesse.moc"
