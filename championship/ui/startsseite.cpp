/*
 * The starts page of the championship form: the shared member grid on top, the class line with
 * legend and search, and below it the details of the current start beside a stacked area holding
 * either a hint or a check list of starts. Input from the withdrawal box, the weapon group field
 * and the disability radios goes to Meisterschaft inside Geschuetzt(). anzeigen() copies
 * Meisterschaft's state back into the widgets under signal blockers, and bt_AusfuehrenClick()
 * hands the ticked rows back for the waiting additions or deletions.
 */
#include "startsseite.h"

#include "aktionswaechter.h"
#include "meisterform.h"
#include "meisterschaft.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QWidget *zeile(QWidget *eltern, const char *name, const QString &titel, QWidget *inhalt)
{
    // Builds one labelled detail row and returns the row widget, so a caller can hide or disable
    // title and value together, as anzeigen() does.
    auto *w = new QWidget(eltern);
    w->setObjectName(QLatin1String(name));
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *t = new QLabel(titel, w);
    // The common minimum title width of 130 lines the values of all rows up in one column.
    t->setMinimumWidth(130);
    l->addWidget(t);
    inhalt->setParent(w);
    l->addWidget(inhalt, 1, Qt::AlignLeft);
    return w;
}

} // namespace

StartsSeite::StartsSeite(TMeisterForm &form)
    : MeisterSeite(form, "ts_Starts")
{
}

void StartsSeite::inhaltAufbauen()
{
    auto *l = new QVBoxLayout(this);
    gr_StaMitglieder = m_form.mitgliederRaster(this, "gr_StaMitglieder");
    // Stretch 3 here against 2 for the lower part gives the grid three fifths of the spare height,
    // e.g. 300 of 500 pixels.
    l->addWidget(gr_StaMitglieder, 3);
    lb_SKlasse = wertLabel(this, "lb_SKlasse");
    lb_SAlter = wertLabel(this, "lb_SAlter");
    ed_NSuche = suchfeld("ed_NSuche", QStringLiteral("Suche nach Teilnehmern"));
    klassenzeilen(l, lb_SKlasse, lb_SAlter, ed_NSuche);

    auto *unten = new QHBoxLayout;
    unten->addLayout(details(), 1);
    unten->addWidget(startliste(), 1);
    l->addLayout(unten, 2);
    // Runs last because it connects widgets that details() and startliste() have just created.
    verbinden();
}

QLayout *StartsSeite::details()
{
    auto *details = new QVBoxLayout;
    lb_DisziBez = wertLabel(this, "lb_DisziBez");
    details->addWidget(zeile(this, "li_StartsDiszi", QStringLiteral("Wettbewerb"), lb_DisziBez));
    lb_KlasseE = wertLabel(this, "lb_KlasseE");
    details->addWidget(zeile(this, "li_StartsKlasseE", QStringLiteral("Klasse Einzel"), lb_KlasseE));
    lb_KlasseM = wertLabel(this, "lb_KlasseM");
    li_StartsEKlasseM = zeile(this, "li_StartsEKlasseM", QStringLiteral("Klasse Mannschaft"), lb_KlasseM);
    details->addWidget(li_StartsEKlasseM);
    cb_Abmeldung = new QCheckBox(this);
    cb_Abmeldung->setObjectName(QStringLiteral("cb_Abmeldung"));
    cb_Abmeldung->setToolTip(QStringLiteral("Abmeldung eines Starts"));
    li_StartsAbmeldung = zeile(this, "li_StartsAbmeldung", QStringLiteral("Abmeldung"), cb_Abmeldung);
    details->addWidget(li_StartsAbmeldung);
    ed_Waffen = new QLineEdit(this);
    ed_Waffen->setObjectName(QStringLiteral("ed_Waffen"));
    ed_Waffen->setToolTip(QStringLiteral("Festlegen einer Waffengruppe"));
    // At most three characters fit a 60-pixel field.
    ed_Waffen->setMaxLength(3);
    ed_Waffen->setFixedWidth(60);
    li_StartsWaffen = zeile(this, "li_StartsWaffen", QStringLiteral("Waffengruppe"), ed_Waffen);
    details->addWidget(li_StartsWaffen);
    li_StartsBehindert = new QWidget(this);
    li_StartsBehindert->setObjectName(QStringLiteral("li_StartsBehindert"));
    auto *bl = new QVBoxLayout(li_StartsBehindert);
    bl->setContentsMargins(0, 0, 0, 0);
    gb_Behindert = new QGroupBox(li_StartsBehindert);
    gb_Behindert->setObjectName(QStringLiteral("gb_Behindert"));
    auto *radios = new QHBoxLayout(gb_Behindert);
    gb_BehindertAuswahl = new QButtonGroup(gb_Behindert);
    const QString texte[] = {QStringLiteral("mit Federbock"), QStringLiteral("ohne Federbock")};
    for (int i = 0; i < 2; ++i) {
        auto *rb = new QRadioButton(texte[i], gb_Behindert);
        rb->setObjectName(QStringLiteral("rb_Behindert%1").arg(i));
        // The button ids 0 and 1 are the index sent to behinderungWaehlen() and the value
        // anzeigen() reads back from behinderung().
        gb_BehindertAuswahl->addButton(rb, i);
        radios->addWidget(rb);
    }
    bl->addWidget(gb_Behindert);
    details->addWidget(li_StartsBehindert);
    details->addStretch(1);
    return details;
}

// A hint on how to add a start, or the check list of starts the navigator's + or - asked for.
QWidget *StartsSeite::startliste()
{
    pc_Starts = new QStackedWidget(this);
    pc_Starts->setObjectName(QStringLiteral("pc_Starts"));
    ts_Allgemein = new QWidget(pc_Starts);
    ts_Allgemein->setObjectName(QStringLiteral("ts_Allgemein"));
    auto *al = new QVBoxLayout(ts_Allgemein);
    auto *hinweis = new QLabel(QStringLiteral("Wenn Sie einen Wettbewerb zufügen wollen, dann klicken Sie im Navigator "
                                              "auf   +   und klicken anschließend einen zusätzlichen Wettbewerb an."),
                               ts_Allgemein);
    hinweis->setWordWrap(true);
    al->addWidget(hinweis);
    al->addStretch(1);
    ts_Disziplinen = new QWidget(pc_Starts);
    ts_Disziplinen->setObjectName(QStringLiteral("ts_Disziplinen"));
    auto *dl = new QVBoxLayout(ts_Disziplinen);
    clb_Starts = new QListWidget(ts_Disziplinen);
    clb_Starts->setObjectName(QStringLiteral("clb_Starts"));
    bt_Ausfuehren = new QPushButton(ts_Disziplinen);
    bt_Ausfuehren->setObjectName(QStringLiteral("bt_Ausfuehren"));
    bt_Ausfuehren->setToolTip(QStringLiteral("Zur Verarbeitung zurückkehren"));
    dl->addWidget(clb_Starts, 1);
    dl->addWidget(bt_Ausfuehren);
    pc_Starts->addWidget(ts_Allgemein);
    pc_Starts->addWidget(ts_Disziplinen);
    return pc_Starts;
}

void StartsSeite::verbinden()
{
    // A refused input shows the start as it is again.
    connect(cb_Abmeldung, &QCheckBox::clicked, this, [this](bool an) {
        if (!Geschuetzt(&m_form, [&] { m_form.meisterschaft().abmeldungEingeben(an); }))
            m_form.anzeigen();
    });
    // textEdited fires only for typing, so the setText() in anzeigen() cannot send the value back
    // here.
    connect(ed_Waffen, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!Geschuetzt(&m_form, [&] { m_form.meisterschaft().waffenEingeben(text); }))
            m_form.anzeigen();
    });
    connect(gb_BehindertAuswahl, &QButtonGroup::idClicked, this, [this](int index) {
        Geschuetzt(&m_form, [&] { m_form.meisterschaft().behinderungWaehlen(index); });
    });
    // The click is handled without a lambda; bt_AusfuehrenClick() redraws the form itself.
    connect(bt_Ausfuehren, &QPushButton::clicked, this, &StartsSeite::bt_AusfuehrenClick);
}

void StartsSeite::betreten()
{
    Meisterschaft &m = m_form.meisterschaft();
    m.listeSchliessen();
    // Runs each time the page comes to the front, starting with closing any start list that is
    // still open.
    m.KlasseAnzeigen();
    m.StartAnzeigen();
}

void StartsSeite::anzeigen()
{
    const Meisterschaft &m = m_form.meisterschaft();
    lb_SKlasse->setText(m.klasseText());
    lb_SAlter->setText(m.alterText());

    const Startdetails &d = m.details();
    lb_DisziBez->setText(d.disziBez);
    lb_KlasseE->setText(d.klasseE);
    lb_KlasseM->setText(d.klasseM);
    // The team class row is hidden outright, while withdrawal and weapon group stay visible but
    // disabled when the start fields are inactive.
    li_StartsEKlasseM->setVisible(d.mannschaftSichtbar);
    li_StartsAbmeldung->setEnabled(d.startFelderAktiv);
    li_StartsWaffen->setEnabled(d.startFelderAktiv);
    li_StartsBehindert->setVisible(d.behinderungSichtbar);
    {
        const QSignalBlocker sperre(gb_BehindertAuswahl);
        // When behinderung() is no button id, button() returns null and the radios keep their
        // previous state.
        if (QAbstractButton *b = gb_BehindertAuswahl->button(m.behinderung()))
            b->setChecked(true);
    }
    const Dataset &e = m.q_Ergebnis();
    const bool eigen = m.eigenerStart();
    {
        const QSignalBlocker sperre(cb_Abmeldung);
        // A start that is not the member's own (eigenerStart() false) shows an unticked box and an
        // empty weapon group, whatever the result record holds.
        cb_Abmeldung->setChecked(eigen && e.text(QStringLiteral("Abmeldung")) == QLatin1String("J"));
    }
    const QString waffen = eigen ? e.text(QStringLiteral("WaffenGrp")) : QString();
    // setText() moves the cursor to the end, so the field is rewritten only when its text differs
    // from the value to show.
    if (ed_Waffen->text() != waffen) {
        const QSignalBlocker sperre(ed_Waffen);
        ed_Waffen->setText(waffen);
    }

    if (m.listeWartet()) {
        bt_Ausfuehren->setText(m.aktion() == Meisterschaft::Aktion::Neuzugaenge ? QStringLiteral("Neuzugänge ausführen")
                                                                                : QStringLiteral("Löschungen ausführen"));
        // The list is filled only when switching to it, so repeated anzeigen() calls while it
        // waits keep the ticks already set.
        if (pc_Starts->currentWidget() != ts_Disziplinen) {
            listeFuellen(clb_Starts, m.startliste(), true);
            pc_Starts->setCurrentWidget(ts_Disziplinen);
        }
    } else {
        pc_Starts->setCurrentWidget(ts_Allgemein);
    }
}

void StartsSeite::bt_AusfuehrenClick()
{
    QList<int> angekreuzt;
    // Collects the row numbers of ticked items in list order; ticks on rows 0 and 2 of three give
    // {0, 2}, matching the order in which listeFuellen() added startliste().
    for (int i = 0; i < clb_Starts->count(); ++i) {
        if (clb_Starts->item(i)->checkState() == Qt::Checked)
            angekreuzt << i;
    }
    Geschuetzt(&m_form, [&] { m_form.meisterschaft().ausfuehren(angekreuzt); });
    // Redraws whether or not ausfuehren() was refused, so the page always shows the championship's
    // current state.
    m_form.anzeigen();
}
