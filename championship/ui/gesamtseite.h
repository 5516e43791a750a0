#pragma once

#include "meisterseite.h"

#include <QPoint>
#include <QSet>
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
    void inhaltAufbauen() override;
    void fuellen();
    // Reads what changed since the rows were read (everything or the starts changed); false
    // when nothing did.
    bool aktualisieren();
    void nachlesen();
    void zeigen(const std::function<void()> &zeilenSetzen);
    void eigenenSchreibvorgangZeigen(qint64 startZeile);
    void zelleSetzen(int zeile, int spalte);
    void zelleUebernehmen(int zeile, int spalte, const QString &text);
    void zelleGewaehlt();

    const bool m_nachName;
    QTableView *m_raster = nullptr;
    GesamtModell *m_modell = nullptr;
    bool m_wirdGefuellt = false;
    QPoint m_bearbeiteteZelle{-1, -1}; // row, column of the cell changed last
    // What changed since the rows were read for this event, but through this page's own
    // write, which updated its row in place: a class, a discipline or more rows than are
    // worth reading one by one (m_veraltet), else the row ids of the starts and members
    // changed, whose starts the next visit reads again.
    bool m_veraltet = true;
    QSet<qint64> m_geaenderteStarts;
    QSet<qint64> m_geaenderteMitglieder;
    int m_veranstaltung = -1;
};
