#include "programmsymbol.h"

#include <QGuiApplication>

namespace Programmsymbol {

QIcon symbol()
{
    // Qt here draws no SVG: the built-in icon comes as PNGs of the sizes desktops ask for.
    QIcon eingebaut;
    for (int groesse : {16, 24, 32, 48, 64, 128, 256})
        eingebaut.addFile(QStringLiteral(":/programmsymbol/%1.png").arg(groesse), QSize(groesse, groesse));
    return QIcon::fromTheme(Kennung, eingebaut);
}

void setzen()
{
    QGuiApplication::setWindowIcon(symbol());
    QGuiApplication::setDesktopFileName(Kennung);
}

} // namespace Programmsymbol
