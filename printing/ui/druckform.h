#pragma once

#include "arbeitsformular.h"

class QTabWidget;

// The print form (work form 4): the printed lists and the handover protocol with their
// preview. For now it shows its selection page; its contents follow. It has no navigator.
class TDruckForm : public Arbeitsformular
{
    Q_OBJECT

public:
    explicit TDruckForm(Hauptfenster &haupt, QWidget *parent = nullptr);

    // 1: the selection page "Ergebnisse"; any other number keeps the page.
    void ZeigeSeite(int seite) override;

    QTabWidget *pc_Druck = nullptr;
    QWidget *ts_Ergebnisse = nullptr;
    QWidget *ts_Drucken = nullptr;
};
