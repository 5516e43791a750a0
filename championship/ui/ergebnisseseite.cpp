/*
 * Lays out the "Ergebnisse" page: a members grid and, below it, a start grid that can be edited,
 * both made by the form so they share its models, with a name search field between them.
 */
#include "ergebnisseseite.h"

#include "meisterform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

ErgebnisseSeite::ErgebnisseSeite(TMeisterForm &form)
    : MeisterSeite(form, "ts_Ergebnis")
{
}

void ErgebnisseSeite::inhaltAufbauen()
{
    auto *l = new QVBoxLayout(this);
    gr_ErgMitglieder = m_form.mitgliederRaster(this, "gr_ErgMitglieder");
    // The stretch factors 3 and 2 give the members grid three fifths of the spare height and the
    // start grid two fifths.
    l->addWidget(gr_ErgMitglieder, 3);
    auto *mitte = new QHBoxLayout;
    mitte->addStretch(1);
    mitte->addWidget(new QLabel(QStringLiteral("Suche nach Namen"), this));
    ed_ESuche = suchfeld("ed_ESuche", QStringLiteral("Suche nach einem Mitglied"));
    mitte->addWidget(ed_ESuche);
    l->addLayout(mitte);
    gr_ErgStarts = m_form.startsRaster(this, "gr_ErgStarts", true);
    l->addWidget(gr_ErgStarts, 2);
}
