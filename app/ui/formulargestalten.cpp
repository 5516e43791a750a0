/*
 * Gives forms the program's font and background colours. FormularGestalten sets Schriftart at
 * Schriftgroesse pixels on one widget, gives every QTabWidget below it Farben::GruppeGelb with a
 * bold tab bar and its pages Farben::Kopf, and colours every QGroupBox by its "Tag" property.
 * AlleFormulareGestalten applies this to each top-level window and then to each Arbeitsformular
 * inside it, while SchriftSetzen makes the same font the application default.
 */
#include "formulargestalten.h"

#include "arbeitsformular.h"

#include <QApplication>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace {

void hintergrund(QWidget *w, const QColor &farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    // Without autofill a child widget does not paint the palette's Window colour, so the colour
    // set above would not show.
    w->setAutoFillBackground(true);
}

} // namespace

void FormularGestalten(QWidget *formular)
{
    // A null widget is ignored and nothing changes.
    if (!formular)
        return;
    QFont schrift = formular->font();
    schrift.setFamily(Schriftart);
    schrift.setPixelSize(Schriftgroesse);
    formular->setFont(schrift);

    const auto seitensteuerungen = formular->findChildren<QTabWidget *>();
    for (QTabWidget *tw : seitensteuerungen) {
        hintergrund(tw, Farben::GruppeGelb);
        QFont fett = tw->tabBar()->font();
        fett.setBold(true);
        tw->tabBar()->setFont(fett);
        for (int i = 0; i < tw->count(); ++i)
            hintergrund(tw->widget(i), Farben::Kopf);
    }
    const auto gruppen = formular->findChildren<QGroupBox *>();
    // A "Tag" of 1 gives Farben::GruppeGelb; any other value, including a missing property (toInt
    // gives 0), gives Farben::GruppeGruen.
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
    QFont schrift(Schriftart);
    schrift.setPixelSize(Schriftgroesse);
    QApplication::setFont(schrift);
}
