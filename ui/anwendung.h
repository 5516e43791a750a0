#pragma once

#include <QApplication>

// The application object. Every handler runs under its own guard; this is the last net
// behind them: an exception that still reaches the event loop is shown, never let through.
class Anwendung : public QApplication
{
    Q_OBJECT

public:
    Anwendung(int &argc, char **argv);
    bool notify(QObject *empfaenger, QEvent *ereignis) override;
};
