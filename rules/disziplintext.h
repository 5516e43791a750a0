#pragma once

#include <QString>

// The dotted form of a discipline code, used wherever a text names a discipline:
// "110" is shown as "1.10", "5" as "5.".
inline QString DisziplinPunktiert(const QString &code)
{
    return code.left(1) + u'.' + code.mid(1, 99);
}
