/*
 * Shared building blocks for the championship form's pages. A page is made as a child of the
 * form's tab widget but lays out its widgets only on the first call to aufbauen(), which hands
 * over to the subclass's inhaltAufbauen(). The helpers give every page the same bold value labels,
 * search fields wired to the form's search handler, a colour legend beside the search, and list
 * filling that keeps each entry's info on its item.
 */
#include "meisterseite.h"

#include "fehlerinfo.h"
#include "formulargestalten.h"
#include "meisterform.h"
#include "zweiteiligezeile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

void textfarbe(QWidget *w, const QColor &farbe)
{
    // Only the WindowText role is changed, the colour a QLabel draws its text in; the rest of the
    // inherited palette stays as it is.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    w->setPalette(p);
}

} // namespace

MeisterSeite::MeisterSeite(TMeisterForm &form, const char *name)
    : QWidget(form.pc_Meisterschaft), m_form(form)
{
    setObjectName(QLatin1String(name));
}

void MeisterSeite::aufbauen()
{
    if (m_aufgebaut)
        return;
    // The flag is set before inhaltAufbauen() runs, so a second call, even one made during the
    // build, returns at once and no widget is created twice.
    m_aufgebaut = true;
    inhaltAufbauen();
}

QLabel *MeisterSeite::wertLabel(QWidget *eltern, const char *name)
{
    auto *l = new QLabel(eltern);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit *MeisterSeite::suchfeld(const char *name, const QString &hinweis)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hinweis);
    // Gives way before the colour legend beside it does in a narrow window.
    e->setMinimumWidth(60);
    e->setMaximumWidth(153);
    // textEdited fires only for what the officer types, not for setText(), so filling the field
    // from code sends nothing to the search.
    connect(e, &QLineEdit::textEdited, &m_form, &TMeisterForm::suchtextGeaendert);
    return e;
}

QWidget *MeisterSeite::legende()
{
    auto *w = new QWidget(this);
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
        // A fixed horizontal policy keeps each label at its text width; the stretch after them
        // takes the spare room, so the legend stays packed to the left.
        x->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        l->addWidget(x);
    }
    l->addStretch(1);
    return w;
}

// A long class name must not squeeze the legend, so the two go on lines of their own.
void MeisterSeite::klassenzeilen(QVBoxLayout *seite, QLabel *klasse, QLabel *alter, QLineEdit *suche)
{
    // In a narrow window the search moves below the legend rather than cutting it.
    auto *suchteil = new QWidget(this);
    auto *suchzeile = new QHBoxLayout(suchteil);
    suchzeile->setContentsMargins(0, 0, 0, 0);
    suchzeile->addWidget(new QLabel(QStringLiteral("Suche nach Namen"), suchteil));
    // suchfeld() made the field a child of the page; it is moved into the search part so it
    // travels with that part when the row rearranges.
    suche->setParent(suchteil);
    suchzeile->addWidget(suche);
    auto *oben = new ZweiteiligeZeile;
    oben->setzen(legende(), suchteil);
    seite->addLayout(oben);
    auto *unten = new QHBoxLayout;
    unten->addWidget(new QLabel(QStringLiteral("Tatsächl. Klasse"), this));
    unten->addWidget(klasse);
    unten->addSpacing(12);
    unten->addWidget(alter);
    unten->addStretch(1);
    seite->addLayout(unten);
}

void MeisterSeite::listeFuellen(QListWidget *liste, const QList<ListenEintrag> &zeilen, bool ankreuzbar)
{
    liste->clear();
    for (const ListenEintrag &z : zeilen) {
        auto *item = new QListWidgetItem(z.text, liste);
        // The entry's info rides on the item under Qt::UserRole, so it can be read back from the
        // list later.
        item->setData(Qt::UserRole, QVariant::fromValue(z.info));
        if (ankreuzbar) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Every refill starts all items unticked, so ticks from an earlier filling do not
            // carry over.
            item->setCheckState(Qt::Unchecked);
        }
    }
}
