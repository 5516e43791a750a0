/*
 * Builds the exchange dialog's frame and handles opening, closing and the folder choice. The
 * constructor makes the TALBRIX dataset, the page stack and its five pages, and only then wires
 * the buttons and the dataset signals. FormCreate must follow the constructor: it picks the
 * caption, the folder and the page for the mode. The buttons run their handlers inside Geschuetzt.
 * Every way out passes through done, which first settles a TALBRIX record that is being edited.
 * The folder handlers keep the data module's AktLaufwerk, the label shown and the stored setting
 * in step.
 */
#include "tdl_import.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "dataset.h"
#include "dialoge.h"
#include "enteralstab.h"
#include "formulargestalten.h"
#include "globalnavigator.h"
#include "ordnerwahl.h"
#include "rueckmeldung.h"
#include "schtools.h"
#include "settings.h"
#include "veranstaltungswahl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Creates the output folder when it is missing; false when it was not created (it exists
// already, or cannot be made).
bool OrdnerPruefen(const QString &ordner)
{
    // An empty path names no folder, and an existing folder needs nothing, so both cases report
    // false without touching the disk.
    if (ordner.isEmpty() || QDir(ordner).exists())
        return false;
    // mkpath also makes missing parent folders, so a new folder under a new parent is created in
    // one call.
    return QDir().mkpath(ordner);
}

} // namespace

// OrdnerWahl starts as OrdnerWaehlenAb, and tests replace it before they click.
Tdl_Import::Tdl_Import(int modus, TDataModule1 &datenmodul, Rueckmeldung *rueckmeldung, QWidget *parent)
    : QDialog(parent), OrdnerWahl(OrdnerWaehlenAb), m_modus(modus), m_dm(datenmodul), m_rueckmeldung(rueckmeldung)
{
    setObjectName(QStringLiteral("dl_Import"));
    setModal(true);
    setMinimumSize(600, 440);

    // q_Talbrix must exist before seiteAuswahlAnlegen, because the page's navigator and grid model
    // are given this pointer.
    q_Talbrix = new Dataset(m_dm.co_Skarbel(), this);
    q_Talbrix->setObjectName(QStringLiteral("q_Talbrix"));
    q_Talbrix->setTabelle(QStringLiteral("TALBRIX"), {QStringLiteral("Ident")});
    // Deletes on q_Talbrix are routed through talbrixVorLoeschen.
    q_Talbrix->vorLoeschen = [this](Dataset &ds) { talbrixVorLoeschen(ds); };

    auto *layout = new QVBoxLayout(this);
    // The dialog selects the page itself: a stack, no tabs.
    pc_Verarbeitung = new QStackedWidget(this);
    pc_Verarbeitung->setObjectName(QStringLiteral("pc_Verarbeitung"));
    layout->addWidget(pc_Verarbeitung);

    // The pages are always chosen by widget, never by stack index. The order of creation therefore
    // only matters in one way: verbinden below needs every button to exist already.
    seiteEinlesenAnlegen();
    seiteAusgebenAnlegen();
    seiteAuswahlAnlegen();
    seiteAuswahl1Anlegen();
    seiteAuswahl2Anlegen();
    verbinden();

    // The filter is parented to the dialog, so Qt deletes it together with the dialog. Nothing
    // else keeps the pointer.
    new EnterAlsTabFilter(this);
}

Tdl_Import::~Tdl_Import() = default;

void Tdl_Import::verbinden()
{
    // Wraps a handler, chosen by the member pointer h, in Geschuetzt so that its thrown errors go
    // to the guard and not out of the slot.
    auto handler = [this](QPushButton *b, void (Tdl_Import::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { Geschuetzt(this, [this, h] { (this->*h)(); }); });
    };
    handler(bt_Laufwerk, &Tdl_Import::bt_LaufwerkClick);
    handler(bt_Auswahl, &Tdl_Import::bt_AuswahlClick);
    handler(bt_Einlesen, &Tdl_Import::bt_EinlesenClick);
    handler(bt_Weiter2, &Tdl_Import::bt_Weiter2Click);
    handler(bt_Zusammen, &Tdl_Import::bt_ZusammenClick);
    handler(bt_Weiter3, &Tdl_Import::bt_Weiter3Click);
    handler(bt_Beenden, &Tdl_Import::bt_BeendenClick);
    handler(bt_Schliessen, &Tdl_Import::bt_SchliessenClick);
    // Three buttons on three pages share one action: each ends the dialog through reject, and
    // therefore through done.
    handler(CoolBtn3, &Tdl_Import::bt_SchliessenClick);
    handler(bt_Ende, &Tdl_Import::bt_SchliessenClick);
    handler(CoolBtn5, &Tdl_Import::CoolBtn5Click);
    handler(bt_Zurueck, &Tdl_Import::bt_ZurueckClick);

    // The dialog closes after the start data were written; a failed writing shows its
    // message and leaves the dialog open on its page.
    connect(bt_Ausgabe, &QPushButton::clicked, this, [this] {
        // The flag is cleared on each click because bt_AusgabeClick raises it only after schreiben
        // has returned. A declined warning (Abbruch) or a thrown error leaves it false.
        m_nachAusgabeSchliessen = false;
        Geschuetzt(this, [this] { bt_AusgabeClick(); });
        if (m_nachAusgabeSchliessen)
            accept();
    });

    // idToggled fires both for the button switched off and for the one switched on. Reacting only
    // to "on" relabels bt_Weiter2 once per change.
    connect(m_auswahlKnoepfe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an)
            weiterBeschriften();
    });

    connect(gr_TALBRIX->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                // Row changes made while m_zeileWirdGezeigt is set are not passed to the dataset,
                // which keeps the grid and q_Talbrix from moving each other in a loop. An invalid
                // index names no row.
                if (m_zeileWirdGezeigt || !aktuell.isValid())
                    return;
                // A failed move (its message shown) puts the grid back on the dataset's row.
                if (!Geschuetzt(this, [this, aktuell] { q_Talbrix->geheZu(aktuell.row()); }))
                    zeileZeigen();
            });
    // Each of the four dataset signals (record, data, row, state) redraws through zeileZeigen, so
    // the display follows q_Talbrix whatever moved it.
    connect(q_Talbrix, &Dataset::satzGewechselt, this, [this] { zeileZeigen(); });
    connect(q_Talbrix, &Dataset::datenGeaendert, this, [this] { zeileZeigen(); });
    connect(q_Talbrix, &Dataset::zeileGeaendert, this, [this] { zeileZeigen(); });
    connect(q_Talbrix, &Dataset::zustandGeaendert, this, [this] { zeileZeigen(); });
    connect(cb_Behinderung, &QCheckBox::clicked, this, [this](bool an) {
        // A clicked checkbox already shows the new state. When the handler fails, zeileZeigen puts
        // the display back to what the dataset holds.
        if (!Geschuetzt(this, [this, an] { cb_BehinderungClick(an); }))
            zeileZeigen();
    });
}

Rueckmeldung &Tdl_Import::rueckmeldung() const
{
    // When no main window's feedback was given, every call goes to one function-local
    // Rueckmeldung. It is built on first use and kept for the program's lifetime, so callers never
    // test for null.
    static Rueckmeldung stumm;
    return m_rueckmeldung ? *m_rueckmeldung : stumm;
}

// --- Opening and closing ---

void Tdl_Import::FormCreate()
{
    // Styling and the Neutral navigator group apply in every mode; mode 3 switches to its own
    // group below.
    AlleFormulareGestalten();
    FormularGestalten(this);
    Navigator->SetCurrentGroup(QStringLiteral("Neutral"));

    switch (m_modus) {
    case ModusEinlesen:
        setWindowTitle(QStringLiteral("Einlesen der Startdaten"));
        // AktLaufwerk is the data module's current folder. Each mode loads its own stored folder
        // into it, the browse dialog opens there, and ordnerSetzen replaces it.
        m_dm.AktLaufwerk = m_dm.settings().GetLaufwerkEin();
        lb_Laufwerk->setText(QDir::toNativeSeparators(m_dm.AktLaufwerk));
        pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
        break;
    case ModusAusgeben:
        setWindowTitle(QStringLiteral("Ausgeben der Startdaten"));
        m_dm.AktLaufwerk = m_dm.settings().GetLaufwerkAus();
        lb_Ordner->setText(QDir::toNativeSeparators(m_dm.AktLaufwerk));
        pc_Verarbeitung->setCurrentWidget(ts_Ausgeben);
        // The output folder is created now when it is missing.
        OrdnerPruefen(m_dm.AktLaufwerk);
        break;
    case ModusVeranstaltung: {
        setWindowTitle(QStringLiteral("Veranstalter wechseln"));
        q_Talbrix->oeffnen();
        Navigator->SetCurrentGroup(QStringLiteral("Veranstaltung"));
        // startzeile gets the Idents in row order together with AktIdent. A negative row leaves
        // the dataset where oeffnen put it.
        QList<int> idents;
        for (int i = 0; i < q_Talbrix->anzahl(); ++i)
            idents << q_Talbrix->wertIn(i, QStringLiteral("Ident")).toInt();
        const int zeile = Veranstaltungswahl::startzeile(idents, m_dm.AktIdent);
        if (zeile >= 0)
            q_Talbrix->geheZu(zeile);
        // zeileZeigen runs even when no row was chosen, so the grid matches the dataset before the
        // page is shown.
        zeileZeigen();
        pc_Verarbeitung->setCurrentWidget(ts_Auswahl);
        gr_TALBRIX->setFocus();
        break;
    }
    default:
        break;
    }
    // The result is reset last, so nothing done during setup counts as a result of the run.
    m_ergebnis = false;
}

void Tdl_Import::bt_SchliessenClick()
{
    reject();
}

void Tdl_Import::done(int ergebnis)
{
    // Returning without calling QDialog::done keeps the dialog open. This happens when the user
    // cancelled the question, or when saving or discarding failed.
    if (!aenderungenAbschliessen())
        return;
    QDialog::done(ergebnis);
}

bool Tdl_Import::aenderungenAbschliessen()
{
    if (!q_Talbrix->wirdBearbeitet())
        return true;
    // An edit with no changes is cancelled without a question; a changed record gets the three-way
    // question.
    if (!q_Talbrix->istGeaendert())
        return Geschuetzt(this, [this] { q_Talbrix->abbrechen(); });
    const Dialoge::Antwort antwort = Dialoge::speichernVerwerfen(
        this, QStringLiteral("Der Datensatz wurde geändert.\nSollen die Änderungen gespeichert werden?"));
    // Abbrechen here cancels the closing, not the edit.
    if (antwort == Dialoge::Antwort::Abbrechen)
        return false;
    // A failed save or discard yields false, and done then leaves the dialog open.
    return Geschuetzt(this, [this, antwort] {
        if (antwort == Dialoge::Antwort::Speichern)
            q_Talbrix->speichern();
        else
            q_Talbrix->abbrechen();
    });
}

// --- Folders ---

void Tdl_Import::ordnerSetzen(const QString &ordner, QLabel *anzeige)
{
    m_dm.AktLaufwerk = OrdnerMitSchraegstrich(ordner);
    anzeige->setText(QDir::toNativeSeparators(m_dm.AktLaufwerk));
}

void Tdl_Import::bt_LaufwerkClick()
{
    const QString ordner = OrdnerWahl(this, QStringLiteral("Daten einlesen"), m_dm.AktLaufwerk);
    // A cancelled choice keeps the folder as it was.
    if (ordner.isEmpty())
        return;
    ordnerSetzen(ordner, lb_Laufwerk);
    // The folder is stored at once, so the next run of mode 1 starts in it.
    m_dm.settings().SetLaufwerkEin(m_dm.AktLaufwerk);
}

void Tdl_Import::bt_AuswahlClick()
{
    const QString ordner = OrdnerWahl(this, QStringLiteral("Daten ausgeben"), m_dm.AktLaufwerk);
    if (ordner.isEmpty())
        return;
    ordnerSetzen(ordner, lb_Ordner);
    // The output folder is stored apart from the input folder, ready for mode 2's next run.
    m_dm.settings().SetLaufwerkAus(m_dm.AktLaufwerk);
}
