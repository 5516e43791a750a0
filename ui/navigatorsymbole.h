#pragma once

#include <QIcon>

// The symbol of one of the navigator's sixteen buttons (by its index), drawn as lines and
// shapes in the button text colour of the current palette, greyed when the button is
// disabled. Drawn rather than taken from a font: the arrows, pencil and flags are missing
// from the program's font, and looking for a font that has them slows every start.
QIcon NavigatorSymbol(int knopf);
