#pragma once

#include "rueckmeldung.h"

class Arbeitsformular;
class TcxGlobalNavigator;

// What a work form may ask of the main window. The main window implements it; a form's
// test can use this class as it stands (every operation does nothing).
class Hauptfenster
{
public:
    virtual ~Hauptfenster() = default;

    // Shows the navigator in the main window's navigator panel and enables it; the one
    // shown before is disabled. nullptr stands for the main window's own navigator.
    virtual void SetzeNavigator(TcxGlobalNavigator *navigator) { (void)navigator; }

    // A work form has closed (Arbeitsformular::schliessen calls it): the main window shows
    // the navigator of the form now in front, or its own.
    virtual void FormularGeschlossen(Arbeitsformular *formular)
    {
        (void)formular;
        SetzeNavigator(nullptr);
    }

    // Status text, progress bar, hourglass, notices and yes/no questions of long operations.
    virtual Rueckmeldung &rueckmeldung()
    {
        static Rueckmeldung stumm;
        return stumm;
    }

    // Writing start data is allowed (the handover protocol found no error).
    virtual void ExportFreigeben(bool erlaubt) { (void)erlaubt; }
};
