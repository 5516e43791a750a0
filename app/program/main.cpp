#include "anwendung.h"
#include "programmstart.h"

int main(int argc, char **argv)
{
    Anwendung anwendung(argc, argv);
    // No application display name: the window system would append it to the caption.
    Programmstart::anwendungEinrichten(anwendung);
    Programmstart start;
    if (!start.laeuft())
        return 1;
    return anwendung.exec();
}
