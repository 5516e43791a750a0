#pragma once

#include <QString>

class QWidget;

// The folder browse dialog with the given title, no folder preselected. Returns the chosen
// folder ending in '/' (a root stays "/"), or "" when the user cancels.
QString OrdnerWaehlen(QWidget *parent, const QString &titel);
// The same dialog opened in the folder given, when it exists.
QString OrdnerWaehlenAb(QWidget *parent, const QString &titel, const QString &start);
