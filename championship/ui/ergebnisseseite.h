#pragma once

#include "meisterseite.h"

class QTableView;

// "Ergebnisse": the members and, below, their starts with result, deregistration and weapon
// group typed straight into the grid.
class ErgebnisseSeite : public MeisterSeite
{
    Q_OBJECT

public:
    explicit ErgebnisseSeite(TMeisterForm &form);

    bool navigiertStarts() const override { return true; }

    QTableView *gr_ErgMitglieder = nullptr;
    QLineEdit *ed_ESuche = nullptr;
    QTableView *gr_ErgStarts = nullptr;

private:
    void inhaltAufbauen() override;
};
