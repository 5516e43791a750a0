#pragma once

#include "arbeitsformular.h"

class QTabWidget;

// The championship form (work form 2): starts, results and teams of the current event.
// For now it shows its six pages and hands its navigator over; their contents follow.
class TMeisterForm : public Arbeitsformular
{
    Q_OBJECT

public:
    explicit TMeisterForm(Hauptfenster &haupt, QWidget *parent = nullptr);

    // 1 "Startübersicht", 2 "Starts", 3 "Mannschaften", 4 "Gesamtübersicht nach Name",
    // 5 "Gesamtübersicht nach Wettbewerben", 6 "Ergebnisse"; any other number keeps the page.
    // The page-change handling runs in every case.
    void ZeigeSeite(int seite) override;

    QTabWidget *pc_Meisterschaft = nullptr;
    QWidget *ts_Uebersicht = nullptr;
    QWidget *ts_Starts = nullptr;
    QWidget *ts_Mannschaften = nullptr;
    QWidget *ts_Alles = nullptr;
    QWidget *ts_AllesD = nullptr;
    QWidget *ts_Ergebnis = nullptr;

private:
    void pc_MeisterschaftChange();
};
