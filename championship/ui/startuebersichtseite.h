#pragma once

#include "meisterseite.h"

class QTableView;

// "Startübersicht": the members and, below, the starts of the member chosen, read only.
class StartuebersichtSeite : public MeisterSeite
{
    Q_OBJECT

public:
    explicit StartuebersichtSeite(TMeisterForm &form);

    void betreten() override;
    void anzeigen() override;

    QTableView *gr_UebMitglieder = nullptr;
    QTableView *gr_UebStarts = nullptr;
    QLabel *lb_Klasse = nullptr;
    QLabel *lb_Alter = nullptr;
    QLineEdit *ed_SSuche = nullptr;

private:
    void inhaltAufbauen() override;
};
