/*
 * Runs a user action inside a catch-all, turns any exception it throws into a message box through
 * FehlerZeigen, and afterwards reports a settings write failure that Settings has collected.
 */
#include "aktionswaechter.h"

#include "dialoge.h"
#include "fehler.h"
#include "settings.h"

bool Geschuetzt(QWidget *parent, const std::function<void()> &aktion)
{
    bool fertig = false;
    try {
        aktion();
        fertig = true;
    } catch (...) {
        FehlerZeigen(parent, std::current_exception());
    }
    // Runs whether the action finished or threw, so a failed settings write is reported in both
    // cases.
    EinstellungsfehlerZeigen(parent);
    return fertig;
}

void EinstellungsfehlerZeigen(QWidget *parent)
{
    const QString fehler = Settings().SchreibfehlerAbholen();
    if (fehler.isEmpty())
        return;
    Dialoge::warnung(parent, fehler + QStringLiteral("\n\nDas Programm arbeitet weiter; geänderte Einstellungen "
                                                      "gelten nur bis zum Ende des Programms."));
}

void FehlerZeigen(QWidget *parent, std::exception_ptr fehler)
{
    if (!fehler)
        return;
    try {
        // Rethrowing sorts the exception by type in the catch clauses below; the first clause that
        // matches wins.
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
