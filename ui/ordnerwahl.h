#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The folder browse dialog with the given title, no folder preselected. Returns the chosen
// folder ending in '/' (a root stays "/"), or "" when the user cancels.
QString OrdnerWaehlen(QWidget *parent, const QString &titel);
// The same dialog opened in the folder given, when it exists.
QString OrdnerWaehlenAb(QWidget *parent, const QString &titel, const QString &start);

// The dialog OrdnerWaehlen shows (the caller owns it): Qt's own folder dialog, German texts,
// and the dates and sizes of its list in the program's locale rather than the system's.
QFileDialog *OrdnerDialog(QWidget *parent, const QString &titel);
