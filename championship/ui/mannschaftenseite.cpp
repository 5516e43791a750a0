/*
 * Builds the "Mannschaften" page: two choice boxes pick a discipline and a class, and two lists
 * show the teams and the participants. Each button and double click passes the list rows it needs
 * and the codes of both choices to the form's Mannschaftsbildung inside Geschuetzt, then redraws
 * both lists from what that object holds. When the page is entered, the choices are read again
 * from the database. FIntern stops the change handlers from rebuilding while they are being
 * filled. The team check reports through a wrapper, so the lists are up to date before its closing
 * notice.
 */
#include "mannschaftenseite.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "hauptfenster.h"
#include "mannschaftsbildung.h"
#include "meisterform.h"
#include "rueckmeldung.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <functional>

namespace {

// Passes a long operation's signs of progress on to the window, and brings the page's own
// display up to date before a closing notice is shown.
class ListenVorHinweis : public Rueckmeldung
{
public:
    // Wraps the main window's feedback object; it keeps a reference to it, so the target must
    // outlive the wrapper, as it does in bt_PruefenClick.
    ListenVorHinweis(Rueckmeldung &ziel, std::function<void()> vorHinweis)
        : m_ziel(ziel), m_vorHinweis(std::move(vorHinweis))
    {
    }
    // Status text, progress, busy state and questions are passed on to the target unchanged.
    void statusText(const QString &text) override { m_ziel.statusText(text); }
    void fortschritt(int prozent) override { m_ziel.fortschritt(prozent); }
    void beschaeftigt(bool an) override { m_ziel.beschaeftigt(an); }
    void hinweis(const QString &text) override
    {
        // The callback runs before the notice is passed on, so the page's lists are already
        // redrawn when the officer reads it.
        m_vorHinweis();
        m_ziel.hinweis(text);
    }
    bool frage(const QString &text) override { return m_ziel.frage(text); }
    bool warnfrage(const QString &text) override { return m_ziel.warnfrage(text); }

private:
    Rueckmeldung &m_ziel;
    std::function<void()> m_vorHinweis;
};

} // namespace

MannschaftenSeite::MannschaftenSeite(TMeisterForm &form)
    : MeisterSeite(form, "ts_Mannschaften")
{
}

void MannschaftenSeite::inhaltAufbauen()
{
    // Column 0 holds the teams, column 1 the arrow buttons and column 2 the participants; row 3
    // holds the two action buttons across all three columns.
    auto *g = new QGridLayout(this);
    cx_Wettbewerb = new QComboBox(this);
    cx_Wettbewerb->setObjectName(QStringLiteral("cx_Wettbewerb"));
    cx_Wettbewerb->setToolTip(QStringLiteral("Auswahl der Wettbewerbe"));
    cx_Klassen = new QComboBox(this);
    cx_Klassen->setObjectName(QStringLiteral("cx_Klassen"));
    cx_Klassen->setToolTip(QStringLiteral("Auswahl der Klassen"));
    lx_Mannschaften = new QListWidget(this);
    lx_Mannschaften->setObjectName(QStringLiteral("lx_Mannschaften"));
    lx_Mannschaften->setToolTip(QStringLiteral("Anzeige der Mannschaften"));
    lx_Teilnehmer = new QListWidget(this);
    lx_Teilnehmer->setObjectName(QStringLiteral("lx_Teilnehmer"));
    lx_Teilnehmer->setToolTip(QStringLiteral("Anzeige der möglichen Mannschaftsteilnehmer"));
    lx_Teilnehmer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    bt_Hin = new QPushButton(QStringLiteral("<"), this);
    bt_Hin->setObjectName(QStringLiteral("bt_Hin"));
    bt_Hin->setToolTip(QStringLiteral("Übernehmen von Teilnehmern in eine Mannschaft"));
    bt_Zurueck = new QPushButton(QStringLiteral(">"), this);
    bt_Zurueck->setObjectName(QStringLiteral("bt_Zurueck"));
    bt_Zurueck->setToolTip(QStringLiteral("Entfernen von Teilnehmern aus einer Mannschaft"));
    // Both arrow buttons are made bold and 32 pixels wide, so the middle column stays narrow.
    for (QPushButton *b : {bt_Hin, bt_Zurueck}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedWidth(32);
    }
    bt_Neu = new QPushButton(QStringLiteral("Neue Mannschaft anlegen"), this);
    bt_Neu->setObjectName(QStringLiteral("bt_Neu"));
    bt_Neu->setToolTip(QStringLiteral("Anlegen einer neuen Mannschaft"));
    bt_Pruefen = new QPushButton(QStringLiteral("Mannschaften prüfen"), this);
    bt_Pruefen->setObjectName(QStringLiteral("bt_Pruefen"));
    bt_Pruefen->setToolTip(QStringLiteral("Prüfung der vorhandenen Mannschaften"));

    g->addWidget(new QLabel(QStringLiteral("Wettbewerbe"), this), 0, 0);
    g->addWidget(cx_Wettbewerb, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Klassen"), this), 0, 2);
    g->addWidget(cx_Klassen, 1, 2);
    g->addWidget(lx_Mannschaften, 2, 0);
    auto *pfeile = new QVBoxLayout;
    pfeile->addStretch(1);
    pfeile->addWidget(bt_Hin);
    pfeile->addWidget(bt_Zurueck);
    pfeile->addStretch(1);
    g->addLayout(pfeile, 2, 1);
    g->addWidget(lx_Teilnehmer, 2, 2);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(bt_Neu);
    knoepfe->addWidget(bt_Pruefen);
    knoepfe->addStretch(1);
    g->addLayout(knoepfe, 3, 0, 1, 3);
    // The list row takes all spare height, and the two list columns share the spare width equally
    // while the arrow column keeps its fixed size.
    g->setRowStretch(2, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    verbinden();
}

void MannschaftenSeite::verbinden()
{
    // A change of either box rebuilds the teams, except while combosFuellen fills them. There
    // clear and setCurrentIndex each fire currentIndexChanged, which would otherwise rebuild with
    // half-filled choices.
    auto comboGeaendert = [this] {
        if (!FIntern)
            MannschaftenAufbauen();
    };
    connect(cx_Wettbewerb, &QComboBox::currentIndexChanged, this, comboGeaendert);
    connect(cx_Klassen, &QComboBox::currentIndexChanged, this, comboGeaendert);
    connect(bt_Hin, &QPushButton::clicked, this, &MannschaftenSeite::bt_HinClick);
    // A double click on a participant acts like "<", and a double click on a team acts like ">".
    connect(lx_Teilnehmer, &QListWidget::itemDoubleClicked, this, &MannschaftenSeite::bt_HinClick);
    connect(bt_Zurueck, &QPushButton::clicked, this, &MannschaftenSeite::bt_ZurueckClick);
    connect(lx_Mannschaften, &QListWidget::itemDoubleClicked, this, &MannschaftenSeite::bt_ZurueckClick);
    connect(bt_Neu, &QPushButton::clicked, this, &MannschaftenSeite::bt_NeuClick);
    connect(bt_Pruefen, &QPushButton::clicked, this, &MannschaftenSeite::bt_PruefenClick);
}

void MannschaftenSeite::betreten()
{
    // The teams are rebuilt only when both choices were refilled; for an event without disciplines
    // or classes, the lists stay as they were.
    if (combosFuellen())
        MannschaftenAufbauen();
}

QString MannschaftenSeite::comboWert(QComboBox *combo) const
{
    // Gives the code stored as item data, not the shown name; with no current entry, for example
    // in an empty box, the result is empty.
    return combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

bool MannschaftenSeite::combosFuellen()
{
    using Eintraege = QList<QPair<QString, QString>>; // name, code
    // Each query takes the event's AktIdent as its only bound value and returns the code in column
    // 0 and the name in column 1; these are stored the other way round, as name then code.
    auto lesen = [](const QString &sql) {
        QSqlQuery q = DataModule1->OeffneAbfrage(sql, {DataModule1->AktIdent});
        Eintraege eintraege;
        while (q.next())
            eintraege << QPair<QString, QString>{q.value(1).toString(), q.value(0).toString()};
        return eintraege;
    };
    const Eintraege disziplinen =
        lesen(QStringLiteral("SELECT Disziplin, Name FROM DISZIPLIN WHERE Ident = ? ORDER BY Disziplin"));
    const Eintraege klassen = lesen(QStringLiteral("SELECT Klasse, Name FROM KLASSE WHERE Ident = ? ORDER BY Klasse"));
    // An event without disciplines or without classes leaves both choices as the page showed them.
    if (disziplinen.isEmpty() || klassen.isEmpty())
        return false;

    // The Frei guard clears FIntern on every way out of this method, including an exception from
    // filling the boxes.
    FIntern = true;
    struct Frei
    {
        bool &b;
        ~Frei() { b = false; }
    } frei{FIntern};
    for (auto [combo, eintraege] : {std::pair{cx_Wettbewerb, &disziplinen}, std::pair{cx_Klassen, &klassen}}) {
        combo->clear();
        for (const auto &[name, code] : *eintraege)
            combo->addItem(name, code);
        // Both lists are non-empty here, so index 0 always exists and each box ends on its first
        // entry.
        combo->setCurrentIndex(0);
    }
    return true;
}

void MannschaftenSeite::listenZeigen(int auswahl)
{
    const Mannschaftsbildung &mb = m_form.mannschaftsbildung();
    listeFuellen(lx_Mannschaften, mb.mannschaften());
    listeFuellen(lx_Teilnehmer, mb.teilnehmer());
    // A row outside the team list, such as the default -1, selects nothing here.
    if (auswahl >= 0 && auswahl < lx_Mannschaften->count())
        lx_Mannschaften->setCurrentRow(auswahl);
}

void MannschaftenSeite::MannschaftenAufbauen()
{
    // The rebuild runs inside Geschuetzt, and the lists are redrawn even if it failed, so they
    // show whatever Mannschaftsbildung then holds.
    Geschuetzt(&m_form, [this] {
        m_form.mannschaftsbildung().aufbauen(comboWert(cx_Wettbewerb), comboWert(cx_Klassen));
    });
    listenZeigen();
}

void MannschaftenSeite::bt_HinClick()
{
    // The selected participant rows are gathered by index, in list order.
    QList<int> ausgewaehlt;
    for (int i = 0; i < lx_Teilnehmer->count(); ++i) {
        if (lx_Teilnehmer->item(i)->isSelected())
            ausgewaehlt << i;
    }
    // A team counts as chosen only when the current row is also selected; a current row that is
    // not selected gives -1.
    const int mannschaft = lx_Mannschaften->currentItem() && lx_Mannschaften->currentItem()->isSelected()
                               ? lx_Mannschaften->currentRow()
                               : -1;
    int auswahl = -1;
    if (Geschuetzt(&m_form, [&] {
            // The second argument says whether the participant list has a current row at all. The
            // row returned is passed to listenZeigen, which selects that team after the redraw.
            auswahl = m_form.mannschaftsbildung().hinzufuegen(ausgewaehlt, lx_Teilnehmer->currentRow() >= 0, mannschaft,
                                                              comboWert(cx_Wettbewerb), comboWert(cx_Klassen));
        }))
        listenZeigen(auswahl);
}

void MannschaftenSeite::bt_ZurueckClick()
{
    // The team removed is the current row, or -1 when there is none.
    const int zeile = lx_Mannschaften->currentRow();
    if (Geschuetzt(&m_form, [&] {
            m_form.mannschaftsbildung().entfernen(zeile, comboWert(cx_Wettbewerb), comboWert(cx_Klassen));
        }))
        listenZeigen();
}

void MannschaftenSeite::bt_NeuClick()
{
    // As with the arrows, the lists are redrawn only when Geschuetzt reports success; on failure
    // they stay as they were.
    if (Geschuetzt(&m_form, [&] {
            m_form.mannschaftsbildung().neueMannschaft(comboWert(cx_Wettbewerb), comboWert(cx_Klassen));
        }))
        listenZeigen();
}

void MannschaftenSeite::bt_PruefenClick()
{
    // The findings are on screen by the time the closing message asks to be read.
    ListenVorHinweis rueckmeldung(m_form.haupt().rueckmeldung(), [this] { listenZeigen(); });
    // The check reports through the wrapper, so a closing notice first sees the lists redrawn;
    // they are drawn again afterwards, which also covers a check that gave no notice or failed.
    Geschuetzt(&m_form, [&] { m_form.mannschaftsbildung().pruefen(rueckmeldung); });
    listenZeigen();
}
