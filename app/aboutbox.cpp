/*
 * Builds the About box and shows it modally on request. A file-local guarded pointer records the
 * box while it is open, so a second request does nothing and AboutBox() can return the open box.
 * ZeigeInfo creates the box on its own stack, fills the version label, centres the box over the
 * parent and waits in exec.
 */
#include "aboutbox.h"

#include "datamodule.h"
#include "formulargestalten.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// A function-local static QPointer falls back to null by itself when the box in ZeigeInfo is
// destroyed, so nothing has to reset it after exec returns.
QPointer<TAboutBox> &offeneBox()
{
    static QPointer<TAboutBox> box;
    return box;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    auto *raster = new QGridLayout(this);

    auto *bild = new QLabel(this);
    bild->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    raster->addWidget(bild, 0, 0, 2, 1, Qt::AlignTop);

    auto *produkt = new QLabel(QStringLiteral("Kadrelon"), this);
    QFont fett = produkt->font();
    fett.setBold(true);
    fett.setPixelSize(18);
    produkt->setFont(fett);
    raster->addWidget(produkt, 0, 1, 1, 2);

    raster->addWidget(new QLabel(QStringLiteral("Version"), this), 1, 1);
    l_Version = new QLabel(this);
    l_Version->setObjectName(QStringLiteral("l_Version"));
    raster->addWidget(l_Version, 1, 2);

    auto *beschreibung = new QLabel(QStringLiteral("Planung und Durchführung von Vereinsmeisterschaften und Meldung "
                                                   "der Daten an den nächsten Veranstalter."),
                                    this);
    beschreibung->setWordWrap(true);
    raster->addWidget(beschreibung, 2, 0, 1, 3);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    raster->addWidget(ok, 3, 0, 1, 3, Qt::AlignCenter);

    FormularGestalten(this);
    setFixedWidth(360);
}

QString LeseDateiVersion()
{
    const QString version = TDataModule1::ProgrammVersion();
    // An empty program version is shown as "unbekannt".
    return version.isEmpty() ? QStringLiteral("unbekannt") : version;
}

TAboutBox *AboutBox()
{
    return offeneBox();
}

void ZeigeInfo(QWidget *parent)
{
    // While a box is open, a further call returns at once.
    if (offeneBox())
        return;
    TAboutBox box(parent);
    offeneBox() = &box;
    box.l_Version->setText(LeseDateiVersion());
    // Centred on the main window.
    if (parent) {
        // The box is sized first so that frameGeometry holds its final size; otherwise the box
        // would be centred using its unsized geometry.
        box.adjustSize();
        QRect r = box.frameGeometry();
        r.moveCenter(parent->frameGeometry().center());
        box.move(r.topLeft());
    }
    box.exec();
}
