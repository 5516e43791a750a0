#pragma once

#include <QString>

// How the member grids mark a member: the handicap codes win over a higher class. The
// class-name column shows the matching class and the row takes its colour.
namespace Anzeigekennung {

enum Wert { Neutral = 0, Klassensprung = 1, OhneFederbock = 2, MitFederbock = 3 };

inline Wert ermitteln(const QString &behindert, const QString &hlKlasse)
{
    if (behindert == QLatin1String("R"))
        return OhneFederbock;
    if (behindert == QLatin1String("K"))
        return MitFederbock;
    return hlKlasse.isEmpty() ? Neutral : Klassensprung;
}

} // namespace Anzeigekennung
