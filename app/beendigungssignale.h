#pragma once

#include <QObject>

class QSocketNotifier;

// The system tells the program to end (SIGTERM at a shutdown, SIGHUP when its terminal
// goes): it ends through its normal end, so its database lock file is removed and its
// settings are written. Nobody can be asked any more: open message boxes, dialogs and menus
// are closed as cancelled, and so is every dialog opened after that; every later question is
// answered "Nein" (a record being edited: "Verwerfen"), and the main window closes without
// asking. The end is asked for once every dialog's event loop has returned to the
// program's own, so no caller of a dialog runs on after it.
//
// A signal that was ignored when the program started (nohup) stays ignored.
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
    // After open dialogs were closed and their event loops have returned; the receiver
    // ends the program.
    void beenden();

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    void angekommen();
    void weiter();

    QSocketNotifier *m_melder = nullptr;
    bool m_angefordert = false;
};
