#pragma once

#include "meisterseite.h"

class QComboBox;
class QPushButton;

// "Mannschaften": the teams of one discipline and class, and the participants who may join.
class MannschaftenSeite : public MeisterSeite
{
    Q_OBJECT

public:
    explicit MannschaftenSeite(TMeisterForm &form);

    void betreten() override;

    // The buttons and the double clicks call these.
    void bt_HinClick();
    void bt_ZurueckClick();
    void bt_NeuClick();
    void bt_PruefenClick();

    QComboBox *cx_Wettbewerb = nullptr;
    QComboBox *cx_Klassen = nullptr;
    QListWidget *lx_Mannschaften = nullptr;
    QListWidget *lx_Teilnehmer = nullptr;
    QPushButton *bt_Hin = nullptr;
    QPushButton *bt_Zurueck = nullptr;
    QPushButton *bt_Neu = nullptr;
    QPushButton *bt_Pruefen = nullptr;

private:
    void inhaltAufbauen() override;
    void verbinden();
    bool combosFuellen(); // false: the event lacks disciplines or classes, nothing changed
    void listenZeigen(int auswahl = -1);
    void MannschaftenAufbauen();
    QString comboWert(QComboBox *combo) const;

    bool FIntern = false; // the page fills its own choices: change handlers stand aside
};
