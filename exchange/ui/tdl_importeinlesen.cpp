/*
 * Drives mode 1 across the pages ts_Einlesen, ts_Auswahl1 and ts_Auswahl2. bt_EinlesenClick makes
 * one StartdatenEinlesen and its Auflistung, then fills the event list and the radio buttons for
 * the ways of taking over. bt_Weiter2Click either pairs automatically and imports at once, or
 * fills m_paarung for pairing by hand. bt_ZusammenClick pairs the ticked rows. bt_Weiter3Click
 * checks the pairing and imports through the same reader kept since the listing. Pairing errors
 * move the focus to the list they concern and are then rethrown to the guard.
 */
#include "tdl_import.h"

#include "austauschkontext.h"
#include "austauschtexte.h"
#include "datamodule.h"
#include "dialoge.h"
#include "fehler.h"
#include "rueckmeldung.h"
#include "sanduhr.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Returns the row numbers of the ticked items in list order; with an empty list or nothing ticked
// the result is empty.
QList<int> angehakt(const QListWidget *l)
{
    QList<int> zeilen;
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->checkState() == Qt::Checked)
            zeilen << i;
    }
    return zeilen;
}

// Rebuilds the list from scratch. ankreuzbar gives each item an unticked box, which angehakt later
// reads.
void eintraegeZeigen(QListWidget *l, const std::vector<TAuswahlEintrag> &eintraege, bool ankreuzbar)
{
    l->clear();
    for (const TAuswahlEintrag &e : eintraege) {
        auto *item = new QListWidgetItem(e.text, l);
        if (ankreuzbar) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

} // namespace

// --- Reading start data ---

int Tdl_Import::auswahlAnzahl() const
{
    // The number of ways on offer: two, or three when the third way is listed.
    return static_cast<int>(m_auswahlKnoepfe->buttons().size());
}

int Tdl_Import::auswahlIndex() const
{
    // The ids are 0, 1 and 2 from auswahlFuellen, so the id is the index; checkedId gives -1 when
    // no button is checked.
    return m_auswahlKnoepfe->checkedId();
}

void Tdl_Import::setAuswahlIndex(int index)
{
    // An index with no button, such as 2 when only two ways are offered, is ignored and the choice
    // stays as it was.
    if (QAbstractButton *b = m_auswahlKnoepfe->button(index))
        b->setChecked(true);
}

void Tdl_Import::auswahlFuellen(bool mitDritter, int gewaehlt)
{
    // The buttons are rebuilt on each listing because the third way may come or go. Each button is
    // removed from the group before it is deleted.
    const auto alte = m_auswahlKnoepfe->buttons();
    for (QAbstractButton *b : alte) {
        m_auswahlKnoepfe->removeButton(b);
        delete b;
    }
    QStringList texte{Austauschtexte::AuswahlOhne, Austauschtexte::AuswahlMit};
    if (mitDritter)
        texte << Austauschtexte::AuswahlUndVeranstaltungen;
    for (int i = 0; i < texte.size(); ++i) {
        auto *rb = new QRadioButton(texte[i], gb_Auswahl);
        rb->setObjectName(QStringLiteral("gb_Auswahl_%1").arg(i));
        // The id is the button's position in texte. auswahlIndex, weiterBeschriften and
        // bt_Weiter2Click compare it with Veranstaltungspaarung's OhneAuswahl, MitAuswahl and
        // UndVeranstaltungen, so the order of texte must follow theirs.
        m_auswahlKnoepfe->addButton(rb, i);
        m_auswahlLayout->addWidget(rb);
    }
    // weiterBeschriften also runs directly, so the caption is right even when gewaehlt names no
    // button and no toggle signal fires.
    setAuswahlIndex(gewaehlt);
    weiterBeschriften();
}

void Tdl_Import::weiterBeschriften()
{
    // Taking over without a choice imports at once; the other ways go on to the pairing.
    bt_Weiter2->setText(auswahlIndex() == Veranstaltungspaarung::OhneAuswahl ? QStringLiteral("Fertigstellen")
                                                                            : QStringLiteral("Weiter"));
}

void Tdl_Import::bt_EinlesenClick()
{
    setWindowTitle(QStringLiteral("Auswahl der Verarbeitung"));
    lx_Auswahl->clear();
    // The old reader and listing are dropped first, so a listing that fails leaves neither behind
    // for bt_Weiter3Click.
    m_einlesen.reset();
    m_auflistung = Auflistung();

    // Listing only reads the files; the database stays as it is until the import.
    auto einlesen = std::make_unique<StartdatenEinlesen>(austauschKontext(m_dm, m_rueckmeldung));
    {
        Sanduhr sanduhr(rueckmeldung());
        m_auflistung = einlesen->auflisten();
    }
    // The reader is kept only once auflisten has returned; the later import uses this same reader.
    m_einlesen = std::move(einlesen);

    for (const TAuswahlEintrag &e : m_auflistung.eingelesene)
        lx_Auswahl->addItem(e.text);
    // Plain messages without a symbol: an empty folder is nothing to warn about.
    if (!m_auflistung.konfigurationGefunden())
        Dialoge::meldung(this, Austauschtexte::KeineCfgDatei);
    // With no event read, the dialog stays on the folder page.
    if (lx_Auswahl->count() == 0) {
        Dialoge::meldung(this, Austauschtexte::KeineStammdaten);
        pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
        return;
    }
    // When the database holds other events than the file, pairing by hand is offered first;
    // with no event in the database there is nothing to pair, so the events are taken over
    // without a choice.
    const bool mitDritter = m_auflistung.mitDritterAuswahl();
    // Example: with the third way offered and two events in the database, MitAuswahl is
    // preselected. With it offered over an empty database, or not offered at all, OhneAuswahl is
    // preselected.
    const bool vonHand = mitDritter && !m_auflistung.vorhandene.empty();
    auswahlFuellen(mitDritter, vonHand ? Veranstaltungspaarung::MitAuswahl : Veranstaltungspaarung::OhneAuswahl);
    pc_Verarbeitung->setCurrentWidget(ts_Auswahl1);
}

void Tdl_Import::bt_Weiter2Click()
{
    if (lx_Auswahl->count() == 0) {
        lx_Auswahl->setFocus();
        throw Fehler(Austauschtexte::KeineVeranstaltungenVorhanden);
    }
    switch (auswahlIndex()) {
    case Veranstaltungspaarung::OhneAuswahl:
        m_paarung.verbindeAutomatisch(m_auflistung);
        paarungZeigen();
        // The import follows at once, including its warning question. Declining that question
        // throws and leaves the user on ts_Auswahl1.
        bt_Weiter3Click();
        break;
    case Veranstaltungspaarung::MitAuswahl:
    case Veranstaltungspaarung::UndVeranstaltungen:
        // Both pairing ways refill the lists from the listing and then wait for the user on
        // ts_Auswahl2.
        m_paarung.fuellen(m_auflistung);
        paarungZeigen();
        pc_Verarbeitung->setCurrentWidget(ts_Auswahl2);
        break;
    // -1, meaning no way was chosen, does nothing.
    default:
        break;
    }
}

void Tdl_Import::paarungZeigen()
{
    // The two source lists get tick boxes for choosing rows; the list of pairs is display only.
    eintraegeZeigen(lx_AuswahlLinks, m_paarung.links(), true);
    eintraegeZeigen(lx_AuswahlRechts, m_paarung.rechts(), true);
    eintraegeZeigen(lx_AuswahlGem, m_paarung.paare(), false);
}

void Tdl_Import::paarungsFehlerFokus(const PaarungsFehler &fehler)
{
    switch (fehler.liste()) {
    case PaarungsFehler::Liste::Links: lx_AuswahlLinks->setFocus(); break;
    case PaarungsFehler::Liste::Rechts: lx_AuswahlRechts->setFocus(); break;
    case PaarungsFehler::Liste::Paare: lx_AuswahlGem->setFocus(); break;
    }
}

void Tdl_Import::bt_ZusammenClick()
{
    try {
        // The ticked rows of each side go to zusammen along with the chosen way and the number of
        // ways offered.
        m_paarung.zusammen(angehakt(lx_AuswahlLinks), angehakt(lx_AuswahlRechts), auswahlIndex(), auswahlAnzahl());
    } catch (const PaarungsFehler &f) {
        paarungsFehlerFokus(f);
        throw;
    }
    paarungZeigen();
}

void Tdl_Import::bt_Weiter3Click()
{
    // Declining throws Abbruch before anything is checked or imported.
    if (!Dialoge::warnfrage(this, Austauschtexte::StammdatenLoeschenWarnung))
        throw Abbruch();
    try {
        m_paarung.pruefen();
    } catch (const PaarungsFehler &f) {
        paarungsFehlerFokus(f);
        throw;
    }
    // m_einlesen is null when no listing has succeeded since the last bt_EinlesenClick.
    if (!m_einlesen)
        throw Fehler(Austauschtexte::KeineStammdaten);

    // The import changes nothing when it fails, so going back stays possible afterwards.
    struct ZurueckFreigeben
    {
        QPushButton *knopf;
        // The destructor re-enables Zurück on every way out of the block, a thrown import
        // included.
        ~ZurueckFreigeben() { knopf->setEnabled(true); }
    } freigeben{bt_Zurueck};
    bt_Zurueck->setEnabled(false);

    Importergebnis ergebnis;
    {
        Sanduhr sanduhr(rueckmeldung());
        ergebnis = m_einlesen->importieren();
    }
    // This is reached only after a successful import. The data module takes the reported member
    // file and sport year, and the run counts as a result.
    m_dm.Mitgliedsdatei = ergebnis.Mitgliedsdatei;
    m_dm.SportjahrEin = ergebnis.SportjahrEin;
    m_ergebnis = true;

    // After importing, the dialog returns to the folder page, whichever page started the import.
    pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
    // An archive's files were read from a private copy: there is nothing loose to delete.
    if (!m_einlesen->eingeleseneDateien().isEmpty()
        && Dialoge::frageNeinVorgewaehlt(this, Austauschtexte::DateienLoeschenFrage, Austauschtexte::DateienLoeschenTitel))
        m_einlesen->eingeleseneDateienLoeschen();
    Dialoge::hinweis(this, Austauschtexte::NeustartNotwendig);
}

void Tdl_Import::CoolBtn5Click()
{
    pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
}

void Tdl_Import::bt_ZurueckClick()
{
    // Going back keeps the listing. bt_Weiter2Click later refills the pairing from it, so pairs
    // made by hand are rebuilt.
    pc_Verarbeitung->setCurrentWidget(ts_Auswahl1);
}
