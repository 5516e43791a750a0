/*
 * Builds the program's folder dialog and decides where it opens. OrdnerWaehlenAb creates the
 * dialog through OrdnerDialog, points it at Startordner's result and owns it only for the modal
 * run. A proxy model rewrites the size and date columns of Qt's file list.
 */
#include "ordnerwahl.h"

#include "schtools.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <memory>

namespace {

// Qt's file list formats dates and sizes in the system's locale ("13 Dec 2026" under
// C.UTF-8); the program shows them as everywhere else, in its own (German) locale.
class DateiangabenImProgrammformat : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display role of a QFileSystemModel source is changed. Folders keep the source's
    // size text, and a default QLocale is the application's default locale.
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *dateien = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !dateien)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex quelle = mapToSource(index);
        const QLocale ort;
        switch (index.column()) {
        case 1:
            if (dateien->isDir(quelle))
                break;
            return ort.formattedDataSize(dateien->size(quelle));
        case 3:
            return ort.toString(dateien->lastModified(quelle), QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QFileDialog *OrdnerDialog(QWidget *parent, const QString &titel)
{
    auto *dialog = new QFileDialog(parent, titel);
    dialog->setFileMode(QFileDialog::Directory);
    // The desktop's own dialog would follow the system's locale.
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new DateiangabenImProgrammformat(dialog));
    return dialog;
}

QString Startordner(const QString &feld)
{
    if (!QDir::isAbsolutePath(feld))
        return QDir::homePath();
    QString ordner = QDir::cleanPath(feld);
    // The loop climbs towards an existing folder: "/a/b/fehlt" tries "/a/b", then "/a". A root's
    // parent path is the root itself, which ends the climb at the home folder.
    while (!QFileInfo(ordner).isDir()) {
        const QString oben = QFileInfo(ordner).path();
        if (oben == ordner)
            return QDir::homePath();
        ordner = oben;
    }
    return ordner;
}

QString OrdnerWaehlenAb(QWidget *parent, const QString &titel, const QString &feld)
{
    // Deleting the dialog on return also deletes the proxy model, its child.
    const std::unique_ptr<QFileDialog> dialog(OrdnerDialog(parent, titel));
    dialog->setDirectory(Startordner(feld));
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string if nothing was selected.
    return OrdnerMitSchraegstrich(dialog->selectedFiles().value(0));
}
