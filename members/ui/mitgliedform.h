#pragma once

#include "arbeitsformular.h"

class QTabWidget;

// The member form (work form 1): members are searched, added, edited and deleted here.
// For now it shows its page and hands its navigator over; its contents follow.
class TMitgliedForm : public Arbeitsformular
{
    Q_OBJECT

public:
    explicit TMitgliedForm(Hauptfenster &haupt, QWidget *parent = nullptr);

    // 1: the page "Mitgliederverwaltung"; any other number keeps the page.
    void ZeigeSeite(int seite) override;

    QTabWidget *pc_Mitglieder = nullptr;
    QWidget *ts_Mitglied = nullptr;

private:
    void pc_MitgliederChange();
};
