#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

// The About box: the program's name, its version and what it is for.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *l_Version = nullptr;
};

// Shows the About box modally over the main window; nothing happens while it is open.
void ZeigeInfo(QWidget *parent);
// The version of this build as "a.b.c.d", or "unbekannt".
QString LeseDateiVersion();
// The open About box, or nullptr.
TAboutBox *AboutBox();
