#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The folder browse dialog with the given title, opened at the folder its field shows
// (Startordner). Returns the chosen folder ending in '/' (a root stays "/"), or "" when the
// user cancels.
QString OrdnerWaehlenAb(QWidget *parent, const QString &titel, const QString &feld);

// Where a folder dialog opens for the folder a field shows: that folder when it exists, else
// its nearest existing parent; the home folder for an empty field or one that names no
// absolute path (a Windows drive such as "A:\" from an old INI file).
QString Startordner(const QString &feld);

// The dialog OrdnerWaehlenAb shows (the caller owns it): Qt's own folder dialog, German texts,
// and the dates and sizes of its list in the program's locale rather than the system's.
QFileDialog *OrdnerDialog(QWidget *parent, const QString &titel);
