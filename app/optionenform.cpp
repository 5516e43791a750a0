/*
 * Builds the settings dialog's two tab pages and fills the controls of a page each time it is
 * shown, from the INI settings or, for the sport year, the data module's settings table. Each
 * change is written back at once: the association name when the field is left, the outlook choice
 * (also applied to the main window), the drive choice and the sport year. FLoading keeps the
 * handlers from writing while a page is being filled. Every handler runs inside Geschuetzt. A
 * sport year change can ask two questions, and a "Nein" stops it by throwing Abbruch.
 */
#include "optionenform.h"

#include "aktionswaechter.h"
#include "datamodule.h"
#include "dialoge.h"
#include "fehler.h"
#include "formulargestalten.h"
#include "hauptform.h"
#include "kemtsettings.h"
#include "settings.h"
#include "regelaufrufe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The sport year lives in the settings table, area "Verband".
int gespeichertesSportjahr(TDataModule1 &dm)
{
    SettingScopeGuard bereich(dm.Einstellungen(), true, QStringLiteral("Verband"));
    return dm.Einstellungen().Setting(QStringLiteral("Sportjahr")).AsInteger();
}

// Writes under the same area that gespeichertesSportjahr reads, so the next read returns this
// year.
void sportjahrSpeichern(TDataModule1 &dm, int jahr)
{
    SettingScopeGuard bereich(dm.Einstellungen(), true, QStringLiteral("Verband"));
    dm.Einstellungen().Setting(QStringLiteral("Sportjahr")).SetAsInteger(jahr);
}

// Every data access in this file goes through here, so a closed database becomes a Fehler
// exception, not a null dereference.
TDataModule1 &datenmodul()
{
    if (!DataModule1)
        throw Fehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return *DataModule1;
}

} // namespace

// Builds the pages, then wires each control to its handler. The default rework is set last, and
// the "Benutzer" page is loaded because it is the tab that is current after construction.
TOptionenForm::TOptionenForm(Hauptfenster &haupt, QWidget *parent) : Arbeitsformular(haupt, Einstellungen, parent)
{
    setObjectName(QStringLiteral("OptionenForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Einstellungen = new QTabWidget(this);
    pc_Einstellungen->setObjectName(QStringLiteral("pc_Einstellungen"));
    layout->addWidget(pc_Einstellungen);

    // Page "Benutzer"
    ts_Benutzer = new QWidget(pc_Einstellungen);
    ts_Benutzer->setObjectName(QStringLiteral("ts_Benutzer"));
    {
        auto *seite = new QVBoxLayout(ts_Benutzer);
        auto *gruppe = new QGroupBox(QStringLiteral("Benutzerfelder bearbeiten"), ts_Benutzer);
        auto *felder = new QFormLayout(gruppe);
        ed_Verband = new QLineEdit(gruppe);
        ed_Verband->setObjectName(QStringLiteral("ed_Verband"));
        ed_Verband->setToolTip(QStringLiteral("Bezeichnung des Landesverbandes"));
        felder->addRow(QStringLiteral("Verbandsbezeichnung"), ed_Verband);
        seite->addWidget(gruppe);
        seite->addStretch(1);
    }
    pc_Einstellungen->addTab(ts_Benutzer, QStringLiteral("Benutzer"));

    // Page "Steuerung"
    ts_Einstellungen = new QWidget(pc_Einstellungen);
    ts_Einstellungen->setObjectName(QStringLiteral("ts_Einstellungen"));
    {
        auto *seite = new QVBoxLayout(ts_Einstellungen);
        auto *gruppe = new QGroupBox(QStringLiteral("Steuerungseinstellungen"), ts_Einstellungen);
        auto *felder = new QFormLayout(gruppe);

        auto *outlook = new QWidget(gruppe);
        auto *knoepfe = new QVBoxLayout(outlook);
        knoepfe->setContentsMargins(0, 0, 0, 0);
        rb_MitOutlook = new QRadioButton(QStringLiteral("Bedienung mit Outlook"), outlook);
        rb_OhneOutlook = new QRadioButton(QStringLiteral("Bedienung ohne Outlook"), outlook);
        knoepfe->addWidget(rb_MitOutlook);
        knoepfe->addWidget(rb_OhneOutlook);
        // The button ids are the index gb_OutlookClick receives: 0 means with outlook ("J"), 1
        // without ("N").
        gb_Outlook = new QButtonGroup(this);
        gb_Outlook->setObjectName(QStringLiteral("gb_Outlook"));
        gb_Outlook->addButton(rb_MitOutlook, 0);
        gb_Outlook->addButton(rb_OhneOutlook, 1);
        felder->addRow(outlook);

        sp_Sportjahr = new QSpinBox(gruppe);
        sp_Sportjahr->setObjectName(QStringLiteral("sp_Sportjahr"));
        // A database without a sport year shows an empty field, not the lowest year.
        sp_Sportjahr->setRange(KeinSportjahr, GroesstesSportjahr);
        sp_Sportjahr->setSpecialValueText(QStringLiteral(" "));
        // Only a finished year counts: typing 2027 must not pass through 2, 20 and 202.
        sp_Sportjahr->setKeyboardTracking(false);
        felder->addRow(QStringLiteral("Sportjahr"), sp_Sportjahr);

        cb_Laufwerksauswahl =
            new QCheckBox(QStringLiteral("Auswahl eines Laufwerks bei Ausgabe von RTF-Dateien"), gruppe);
        cb_Laufwerksauswahl->setObjectName(QStringLiteral("cb_Laufwerksauswahl"));
        felder->addRow(cb_Laufwerksauswahl);
        seite->addWidget(gruppe);
        seite->addStretch(1);
    }
    pc_Einstellungen->addTab(ts_Einstellungen, QStringLiteral("Steuerung"));

    connect(pc_Einstellungen, &QTabWidget::currentChanged, this, geschuetzt(this, [this] { pc_EinstellungenChange(); }));
    seitenMelden(pc_Einstellungen);
    connect(ed_Verband, &QLineEdit::editingFinished, this, geschuetzt(this, [this] { ed_VerbandExit(); }));
    // idToggled fires for the button switched off as well as the one switched on; acting only on
    // "on" stores the choice once per click.
    connect(gb_Outlook, &QButtonGroup::idToggled, this, [this](int id, bool an) {
        if (an)
            Geschuetzt(this, [this, id] { gb_OutlookClick(id); });
    });
    connect(sp_Sportjahr, &QSpinBox::valueChanged, this,
            [this](int jahr) { Geschuetzt(this, [this, jahr] { sp_SportjahrChange(jahr); }); });
    connect(cb_Laufwerksauswahl, &QCheckBox::toggled, this,
            [this](bool an) { Geschuetzt(this, [this, an] { cb_LaufwerksauswahlClick(an); }); });

    // The default rework on the open database with the main window's feedback; a closed database
    // throws Fehler through datenmodul().
    Ueberarbeitung = [this] {
        StartdatenUeberarbeiten(datenmodul(), this->haupt().rueckmeldung());
    };

    AlleFormulareGestalten();
    FormularGestalten(this);
    Geschuetzt(this, [this] { LadeBenutzer(); });
}

THauptForm *TOptionenForm::hauptForm() const
{
    return dynamic_cast<THauptForm *>(&haupt());
}

// An empty sport year in the club record counts as no club. With club number 12, name "TSV" and
// year 2025 the result is the program title + " für 12 TSV - 2025".
QString TOptionenForm::Titel(const TVerein &verein, int sportjahr)
{
    if (verein.Sportjahr.isEmpty())
        return THauptForm::Programmtitel;
    return THauptForm::Programmtitel + QStringLiteral(" für ") + verein.VereinNr + u' ' + verein.Name
           + QStringLiteral(" - ") + QString::number(sportjahr);
}

void TOptionenForm::ZeigeSeite(int seite)
{
    {
        // Blocking signals keeps the tab switch from loading the page through currentChanged. The
        // call below then loads it exactly once, even when the number kept the page.
        const QSignalBlocker sperre(pc_Einstellungen);
        if (seite == 1)
            pc_Einstellungen->setCurrentWidget(ts_Benutzer);
        else if (seite == 2)
            pc_Einstellungen->setCurrentWidget(ts_Einstellungen);
    }
    pc_EinstellungenChange();
}

void TOptionenForm::pc_EinstellungenChange()
{
    if (pc_Einstellungen->currentWidget() == ts_Benutzer)
        LadeBenutzer();
    else
        LadeSteuerung();
}

void TOptionenForm::LadeBenutzer()
{
    ed_Verband->setText(Settings().GetVerband());
}

void TOptionenForm::LadeSteuerung()
{
    // The handlers return early while this is set, so filling the controls writes nothing back.
    // Ende clears it on every exit, also when datenmodul() throws.
    FLoading = true;
    struct Ende
    {
        bool &flag;
        ~Ende() { flag = false; }
    } ende{FLoading};
    (Settings().GetOutlook() == u"J" ? rb_MitOutlook : rb_OhneOutlook)->setChecked(true);
    const int jahr = gespeichertesSportjahr(datenmodul());
    // A stored 0 or any year below 1990 shows as the empty field (1989, KeinSportjahr).
    sp_Sportjahr->setValue(jahr >= KleinstesSportjahr ? jahr : KeinSportjahr);
    cb_Laufwerksauswahl->setChecked(Settings().GetLaufwAuswahl() == u"J");
}

void TOptionenForm::ed_VerbandExit()
{
    Settings().SetVerband(ed_Verband->text());
}

void TOptionenForm::gb_OutlookClick(int index)
{
    if (FLoading)
        return;
    Settings().SetOutlook(index == 0 ? QStringLiteral("J") : QStringLiteral("N"));
    if (THauptForm *h = hauptForm())
        h->OutlookZeigen(index == 0);
}

void TOptionenForm::cb_LaufwerksauswahlClick(bool an)
{
    if (FLoading)
        return;
    Settings().SetLaufwAuswahl(an ? QStringLiteral("J") : QStringLiteral("N"));
}

// Example: with 2024 stored, entering 2023 asks first; "Nein" puts the focus back and throws
// Abbruch. Entering 2025 stores it and updates the caption, then asks about the rework. A "Nein"
// there leaves 2025 stored without a rework.
void TOptionenForm::sp_SportjahrChange(int jahr)
{
    if (FLoading)
        return;
    // Stepping back to the empty field stores nothing.
    if (jahr < KleinstesSportjahr)
        return;
    TDataModule1 &dm = datenmodul();
    const int bisher = gespeichertesSportjahr(dm);
    // Equal years stop here, so the same year arriving again (an arrow step back and forth) stores
    // nothing and asks nothing.
    if (jahr == bisher)
        return;
    // The first year ever stored is smaller than nothing.
    if (bisher > 0 && jahr < bisher
        && !Dialoge::frage(this, QStringLiteral("Das eingestellte Sportjahr ist kleiner dem\n\r"
                                                "vorhergehenden. Ist dies korrekt?"))) {
        sp_Sportjahr->setFocus();
        throw Abbruch();
    }
    sportjahrSpeichern(dm, jahr);
    // The club record and the caption follow the stored year at once, whatever comes next.
    if (!dm.Vereinsdaten.Sportjahr.isEmpty())
        dm.Vereinsdaten.Sportjahr = QString::number(jahr);
    if (THauptForm *h = hauptForm())
        h->setWindowTitle(Titel(dm.Vereinsdaten, jahr));
    if (!Dialoge::frage(this, QStringLiteral("Wenn Sie das Sportjahr verändern,\n\r"
                                             "dann werden die Startdaten überarbeitet.\n\r"
                                             "Möchten Sie die Überarbeitung durchführen?"))) {
        sp_Sportjahr->setFocus();
        throw Abbruch();
    }
    // The rework reads the event's starts as they stand now; the forms then read them again.
    Ueberarbeitung();
    if (THauptForm *h = hauptForm())
        h->DatenNeuLesen();
}
