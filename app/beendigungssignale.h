#pragma once

#include <QObject>

class QSocketNotifier;

// The system tells the program to end (SIGTERM at a shutdown, SIGHUP when its terminal
// goes): it ends through its normal end, so its database lock file is removed and its
// settings are written. Nobody can be asked any more: open message boxes and dialogs are
// closed as cancelled, every later question is answered "Nein" (a record being edited:
// "Verwerfen"), and the main window closes without asking.
//
// The signal handler only writes a byte into a socket; the work is done in the event loop.
// One object at a time; the previous handlers come back when it goes.
class Beendigungssignale : public QObject
{
    Q_OBJECT

public:
    explicit Beendigungssignale(QObject *parent = nullptr);
    ~Beendigungssignale() override;
    Beendigungssignale(const Beendigungssignale &) = delete;
    Beendigungssignale &operator=(const Beendigungssignale &) = delete;

    // True once a signal has arrived (and been seen by the event loop).
    bool angefordert() const { return m_angefordert; }

signals:
    // After open dialogs were closed; the receiver ends the program.
    void beenden();

private:
    void angekommen();
    void weiter();

    QSocketNotifier *m_melder = nullptr;
    bool m_angefordert = false;
};
