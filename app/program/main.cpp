#include "anwendung.h"
#include "beendigungssignale.h"
#include "programmstart.h"

int main(int argc, char **argv)
{
    Anwendung anwendung(argc, argv);
    // No application display name: the window system would append it to the caption.
    Programmstart::anwendungEinrichten(anwendung);
    // Before the database is locked: from then on a shutdown must end the program normally.
    Beendigungssignale signale;
    Programmstart start;
    if (!start.laeuft())
        return 1;
    if (signale.angefordert()) {
        start.haupt()->OhneRueckfrageBeenden();
        return 0;
    }
    QObject::connect(&signale, &Beendigungssignale::beenden, start.haupt(), &THauptForm::OhneRueckfrageBeenden);
    return anwendung.exec();
}
