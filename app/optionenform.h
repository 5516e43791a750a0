#pragma once

#include "arbeitsformular.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class THauptForm;
struct TVerein;

// The settings dialog (work form 3): the association name of the report headers, the
// operation with or without the outlook bar, the folder choice for RTF output, and the
// sport year, whose change offers the start-data rework.
class TOptionenForm : public Arbeitsformular
{
    Q_OBJECT

public:
    // The sport years the dialog accepts.
    static constexpr int KleinstesSportjahr = 1990;
    static constexpr int GroesstesSportjahr = 2100;
    // The value below the accepted years: the field shows it empty (no sport year stored).
    static constexpr int KeinSportjahr = KleinstesSportjahr - 1;

    explicit TOptionenForm(Hauptfenster &haupt, QWidget *parent = nullptr);

    // 1 "Benutzer", 2 "Steuerung"; any other number keeps the page; the page is loaded.
    void ZeigeSeite(int seite) override;

    // The main window's caption after a change of the sport year: the club number, its name
    // and the new year, without the abbreviation and the event (the next start shows the full
    // caption again); the short title when there is no club.
    static QString Titel(const TVerein &verein, int sportjahr);

    // The start-data rework after a change of the sport year (tests watch it).
    std::function<void()> Ueberarbeitung;

    QTabWidget *pc_Einstellungen = nullptr;
    QWidget *ts_Benutzer = nullptr;
    QWidget *ts_Einstellungen = nullptr;
    QLineEdit *ed_Verband = nullptr;
    QButtonGroup *gb_Outlook = nullptr;
    QRadioButton *rb_MitOutlook = nullptr;
    QRadioButton *rb_OhneOutlook = nullptr;
    QSpinBox *sp_Sportjahr = nullptr;
    QCheckBox *cb_Laufwerksauswahl = nullptr;

    // The sport year as the user finished it (Enter, leaving the field, an arrow step).
    void sp_SportjahrChange(int jahr);

private:
    void pc_EinstellungenChange();
    void LadeBenutzer();
    void LadeSteuerung();
    void ed_VerbandExit();
    void gb_OutlookClick(int index);
    void cb_LaufwerksauswahlClick(bool an);
    THauptForm *hauptForm() const;

    bool FLoading = false;
};
