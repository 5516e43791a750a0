#pragma once

#include "rueckmeldung.h"

#include <QtGlobal>
#include <algorithm>

// The progress bar of a long run: 0 at the start, then a report only when the whole
// percentage changes, so a run of many thousand steps repaints the bar at most a hundred
// times. Every long run reports through it. The Rueckmeldung may be null (nothing shown).
class Fortschritt
{
public:
    Fortschritt(Rueckmeldung *r, qint64 gesamt) : m_r(r), m_gesamt(gesamt)
    {
        if (m_r)
            m_r->fortschritt(0);
    }
    Fortschritt(Rueckmeldung &r, qint64 gesamt) : Fortschritt(&r, gesamt) {}

    // One more step done.
    void weiter() { setzen(m_erledigt + 1); }
    // erledigt steps of gesamt done.
    void setzen(qint64 erledigt)
    {
        m_erledigt = erledigt;
        const int prozent = m_gesamt > 0 ? static_cast<int>(std::clamp<qint64>(erledigt * 100 / m_gesamt, 0, 100)) : 0;
        if (prozent == m_prozent)
            return;
        m_prozent = prozent;
        if (m_r)
            m_r->fortschritt(prozent);
    }

private:
    Rueckmeldung *m_r;
    qint64 m_gesamt;
    qint64 m_erledigt = 0;
    int m_prozent = 0;
};
