#include "formulargestalten.h"

#include "anzeigekennung.h"
#include "arbeitsformular.h"

#include <QApplication>
#include <QBrush>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace {

void hintergrund(QWidget *w, const QColor &farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

void FormularGestalten(QWidget *formular)
{
    if (!formular)
        return;
    QFont schrift = formular->font();
    schrift.setFamily(Schriftart);
    schrift.setPixelSize(Schriftgroesse);
    formular->setFont(schrift);
    BereichGestalten(formular);
}

void BereichGestalten(QWidget *bereich)
{
    const auto seitensteuerungen = bereich->findChildren<QTabWidget *>();
    for (QTabWidget *tw : seitensteuerungen) {
        hintergrund(tw, Farben::GruppeGelb);
        QFont fett = tw->tabBar()->font();
        fett.setBold(true);
        tw->tabBar()->setFont(fett);
        for (int i = 0; i < tw->count(); ++i)
            hintergrund(tw->widget(i), Farben::Kopf);
    }
    // Grids: bold column headers on pale yellow. Set by font and palette, which the style
    // draws as a style sheet with that colour did: a sheet of its own made every header slow
    // to polish and to paint the first time.
    const auto raster = bereich->findChildren<QTableView *>();
    for (QTableView *r : raster) {
        QHeaderView *kopf = r->horizontalHeader();
        QFont fett;
        fett.setBold(true); // the rest of the font follows the form's
        kopf->setFont(fett);
        QPalette p = kopf->palette();
        p.setColor(QPalette::Button, Farben::Kopf);
        kopf->setPalette(p);
        // On a large screen the last column takes the width left over, so the grid uses it.
        kopf->setStretchLastSection(true);
    }
    const auto gruppen = bereich->findChildren<QGroupBox *>();
    for (QGroupBox *g : gruppen)
        hintergrund(g, g->property("Tag").toInt() == 1 ? Farben::GruppeGelb : Farben::GruppeGruen);
}

void AlleFormulareGestalten()
{
    const auto fenster = QApplication::topLevelWidgets();
    for (QWidget *w : fenster) {
        FormularGestalten(w);
        // Work forms are hosted inside the main window but keep a look of their own.
        const auto formulare = w->findChildren<Arbeitsformular *>();
        for (Arbeitsformular *f : formulare)
            FormularGestalten(f);
    }
}

void SchriftSetzen()
{
    // Qt's own widgets derive sizes from the application font's point size (the page set-up
    // dialog's little page writes at a quarter of it); a font set in pixels has none (-1),
    // which made them warn. So the size is given in the points that come to the same pixels
    // on this screen.
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    const double dpi = bildschirm && bildschirm->logicalDotsPerInchY() > 0 ? bildschirm->logicalDotsPerInchY() : 96.0;
    QFont schrift(Schriftart);
    schrift.setPointSizeF(Schriftgroesse * 72.0 / dpi);
    QApplication::setFont(schrift);
}

QVariant Farben::kennungsFarbe(int anzeigekennung)
{
    switch (anzeigekennung) {
    case Anzeigekennung::Klassensprung: return QBrush(Rot);
    case Anzeigekennung::OhneFederbock: return QBrush(Braun);
    case Anzeigekennung::MitFederbock: return QBrush(Blau);
    default: return {};
    }
}
