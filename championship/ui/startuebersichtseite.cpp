#include "startuebersichtseite.h"

#include "meisterform.h"
#include "meisterschaft.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

StartuebersichtSeite::StartuebersichtSeite(TMeisterForm &form)
    : MeisterSeite(form, "ts_Uebersicht")
{
}

void StartuebersichtSeite::inhaltAufbauen()
{
    auto *l = new QVBoxLayout(this);
    gr_UebMitglieder = m_form.mitgliederRaster(this, "gr_UebMitglieder");
    l->addWidget(gr_UebMitglieder, 3);
    lb_Klasse = wertLabel(this, "lb_Klasse");
    lb_Alter = wertLabel(this, "lb_Alter");
    ed_SSuche = suchfeld("ed_SSuche", QStringLiteral("Suche nach einem Teilnehmer"));
    klassenzeilen(l, lb_Klasse, lb_Alter, ed_SSuche);
    gr_UebStarts = m_form.startsRaster(this, "gr_UebStarts", false);
    l->addWidget(gr_UebStarts, 2);

    // A double click opens the start on the page where it can be changed.
    connect(gr_UebStarts, &QTableView::doubleClicked, this,
            [this] { m_form.pc_Meisterschaft->setCurrentWidget(m_form.ts_Starts); });
}

void StartuebersichtSeite::betreten()
{
    // The member may have changed on another page, where the class and age are not followed.
    Meisterschaft &m = m_form.meisterschaft();
    m.KlasseAnzeigen();
    m.StartAnzeigen();
}

void StartuebersichtSeite::anzeigen()
{
    lb_Klasse->setText(m_form.meisterschaft().klasseText());
    lb_Alter->setText(m_form.meisterschaft().alterText());
}
