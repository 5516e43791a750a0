#include "ordnerwahl.h"

#include "schtools.h"

#include <QFileDialog>
#include <QFileInfo>

QString OrdnerWaehlen(QWidget *parent, const QString &titel)
{
    return OrdnerWaehlenAb(parent, titel, QString());
}

QString OrdnerWaehlenAb(QWidget *parent, const QString &titel, const QString &start)
{
    const QString anfang = !start.isEmpty() && QFileInfo(start).isDir() ? start : QString();
    const QString ordner = QFileDialog::getExistingDirectory(parent, titel, anfang, QFileDialog::ShowDirsOnly);
    return OrdnerMitSchraegstrich(ordner);
}
