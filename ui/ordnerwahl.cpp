#include "ordnerwahl.h"

#include "schtools.h"

#include <QFileDialog>

QString OrdnerWaehlen(QWidget *parent, const QString &titel)
{
    const QString ordner = QFileDialog::getExistingDirectory(parent, titel, QString(), QFileDialog::ShowDirsOnly);
    return OrdnerMitSchraegstrich(ordner);
}
