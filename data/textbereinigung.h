#pragma once

#include <QString>

// Blanks and control characters removed at both ends / at the start, as the old string
// routines did it (everything up to the blank counts).
QString getrimmt(const QString &text);
QString linksGetrimmt(const QString &text);
