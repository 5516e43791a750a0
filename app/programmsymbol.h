#pragma once

#include <QIcon>
#include <QString>

// The program's icon on its windows and the desktop entry they belong to.
namespace Programmsymbol {

// The name of the desktop entry (without ".desktop") and of the icon in the icon theme, as
// the package installs them. A Wayland desktop finds the entry, and with it the icon and the
// name in the task bar, by this name.
inline const QString Kennung = QStringLiteral("de.kadrelon.kadrelon");

// The icon of the installed icon theme, else the one built into the program (a build from
// source, a desktop whose theme lacks it).
QIcon symbol();

// Every window of the application gets the icon, and the application names its desktop entry.
// Needs the QGuiApplication.
void setzen();

} // namespace Programmsymbol
