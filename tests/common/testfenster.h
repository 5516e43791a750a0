#pragma once

// For form tests only (they link the widget libraries).
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "rueckmeldungsprotokoll.h"

#include <QList>

// The main window as a work form sees it: it enables the navigator it is handed, as the real
// one does, and records it; it records export releases and keeps the status reports.
template<typename Protokoll = RueckmeldungsProtokoll>
class TestFenster : public Hauptfenster
{
public:
    void SetzeNavigator(TcxGlobalNavigator *navigator) override
    {
        uebergeben << navigator;
        if (navigator)
            navigator->setEnabled(true);
    }
    Rueckmeldung &rueckmeldung() override { return protokoll; }
    void ExportFreigeben(bool erlaubt) override { freigaben << erlaubt; }

    QList<TcxGlobalNavigator *> uebergeben;
    QList<bool> freigaben;
    Protokoll protokoll;
};
