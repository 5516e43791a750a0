#include "aktionswaechter.h"

#include "dialoge.h"
#include "fehler.h"

bool Geschuetzt(QWidget *parent, const std::function<void()> &aktion)
{
    try {
        aktion();
        return true;
    } catch (...) {
        FehlerZeigen(parent, std::current_exception());
    }
    return false;
}

void FehlerZeigen(QWidget *parent, std::exception_ptr fehler)
{
    if (!fehler)
        return;
    try {
        std::rethrow_exception(fehler);
    } catch (const Abbruch &) {
        // The user said "No": the operation ends without a word.
    } catch (const Fehler &f) {
        // Input errors, the program's own errors and the engine's text alike.
        Dialoge::fehler(parent, f.meldung());
    } catch (const std::exception &e) {
        Dialoge::fehler(parent, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialoge::fehler(parent, QStringLiteral("Unbekannter Fehler."));
    }
}
