/*
 * Catches any exception escaping event delivery, shows it over the active window and reports the
 * event as unhandled.
 */
#include "anwendung.h"

#include "aktionswaechter.h"

Anwendung::Anwendung(int &argc, char **argv) : QApplication(argc, argv) {}

bool Anwendung::notify(QObject *empfaenger, QEvent *ereignis)
{
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (...) {
        FehlerZeigen(activeWindow(), std::current_exception());
    }
    return false;
}
