#pragma once

#include "meisterseite.h"

#include <QPoint>
#include <functional>

struct GesamtZeile;

class GesamtModell;
class QTableView;

// "Gesamtübersicht nach Name" and "Gesamtübersicht nach Wettbewerben": every start of the
// event in one grid, sorted by name or by discipline; result, deregistration and weapon
// group can be typed in place. Both pages share the form's Gesamtuebersicht, which holds
// the one changed value still to be written.
class GesamtSeite : public MeisterSeite
{
    Q_OBJECT

public:
    GesamtSeite(TMeisterForm &form, bool nachName);

    void betreten() override;
    // Writes a changed cell back to its start.
    void abschliessen() override;

    QTableView *raster() const { return m_raster; }

private:
    void fuellen();
    void zeigen(const std::function<void()> &zeilenSetzen);
    void eigenenSchreibvorgangZeigen(int zeile, const GesamtZeile &geschrieben);
    void zelleSetzen(int zeile, int spalte);
    void zelleUebernehmen(int zeile, int spalte, const QString &text);
    void zelleGewaehlt();

    const bool m_nachName;
    QTableView *m_raster = nullptr;
    GesamtModell *m_modell = nullptr;
    bool m_wirdGefuellt = false;
    QPoint m_bearbeiteteZelle{-1, -1}; // row, column of the cell changed last
    // The rows shown were read for this event and no start, member, class or discipline has
    // changed since (but through this page's own write, which updated its row in place).
    bool m_veraltet = true;
    int m_veranstaltung = -1;
};
