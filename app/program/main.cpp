#include "anwendung.h"
#include "formulargestalten.h"
#include "programmstart.h"
#include "uebersetzung.h"

int main(int argc, char **argv)
{
    Anwendung anwendung(argc, argv);
    // No application display name: the window system would append it to the caption.
    DeutscheFormateSetzen();
    DeutscheUebersetzungLaden(anwendung);
    SchriftSetzen();
    Programmstart start;
    if (!start.laeuft())
        return 1;
    return anwendung.exec();
}
