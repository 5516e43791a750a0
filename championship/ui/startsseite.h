#pragma once

#include "meisterseite.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class QTableView;

// "Starts": the members, the details of the start chosen in the navigator (deregistration,
// weapon group, handicap), and the check list of starts to add or remove.
class StartsSeite : public MeisterSeite
{
    Q_OBJECT

public:
    explicit StartsSeite(TMeisterForm &form);

    void betreten() override;
    void anzeigen() override;
    bool navigiertStarts() const override { return true; }

    // Adds or removes the starts ticked in the check list.
    void bt_AusfuehrenClick();

    QTableView *gr_StaMitglieder = nullptr;
    QLabel *lb_SKlasse = nullptr;
    QLabel *lb_SAlter = nullptr;
    QLineEdit *ed_NSuche = nullptr;
    QLabel *lb_DisziBez = nullptr;
    QLabel *lb_KlasseE = nullptr;
    QWidget *li_StartsEKlasseM = nullptr;
    QLabel *lb_KlasseM = nullptr;
    QWidget *li_StartsAbmeldung = nullptr;
    QCheckBox *cb_Abmeldung = nullptr;
    QWidget *li_StartsWaffen = nullptr;
    QLineEdit *ed_Waffen = nullptr;
    QWidget *li_StartsBehindert = nullptr;
    QGroupBox *gb_Behindert = nullptr;
    QButtonGroup *gb_BehindertAuswahl = nullptr;
    QStackedWidget *pc_Starts = nullptr;
    QWidget *ts_Allgemein = nullptr;
    QWidget *ts_Disziplinen = nullptr;
    QListWidget *clb_Starts = nullptr;
    QPushButton *bt_Ausfuehren = nullptr;

private:
    void inhaltAufbauen() override;
    QLayout *details();
    QWidget *startliste();
    void verbinden();
};
