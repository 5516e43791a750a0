#include "importdialog.h"

#include "enteralstab.h"
#include "formulargestalten.h"
#include "globalnavigator.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// For now the dialog shows the page of its mode and can only be left; reading, writing
// and the choice of the event follow.
class Tdl_Import : public QDialog
{
public:
    Tdl_Import(QWidget *parent, int modus) : QDialog(parent)
    {
        setObjectName(QStringLiteral("dl_Import"));
        auto *layout = new QVBoxLayout(this);
        pc_Verarbeitung = new QStackedWidget(this);
        layout->addWidget(pc_Verarbeitung);

        auto seite = [this](const char *name, const QString &text, const QString &schliessen) {
            auto *ts = new QWidget(pc_Verarbeitung);
            ts->setObjectName(QString::fromLatin1(name));
            auto *l = new QVBoxLayout(ts);
            l->addWidget(new QLabel(text, ts));
            if (!schliessen.isEmpty()) {
                auto *bt = new QPushButton(schliessen, ts);
                connect(bt, &QPushButton::clicked, this, &QDialog::reject);
                l->addWidget(bt);
            }
            pc_Verarbeitung->addWidget(ts);
            return ts;
        };
        QWidget *ts_Einlesen = seite("ts_Einlesen",
                                     QStringLiteral("Bitte legen Sie die Diskette mit den Startdaten ein oder wählen "
                                                    "Sie ein anderes Verzeichnis aus."),
                                     QStringLiteral("Einlesen beenden"));
        QWidget *ts_Ausgeben = seite("ts_Ausgeben",
                                     QStringLiteral("Bitte legen Sie eine leeres Medium ein\r\noder wählen Sie einen "
                                                    "neuen \r\nAusgabeordner aus."),
                                     QStringLiteral("Ausgeben beenden"));
        QWidget *ts_Auswahl = seite("ts_Auswahl", QStringLiteral("Veranstaltung auswählen"), QStringLiteral("Beenden"));
        seite("ts_Auswahl1",
              QStringLiteral("Nachfolgend aufgeführte Stammdaten stehen zum Einlesen zur Verfügung"), QString());
        seite("ts_Auswahl2", QStringLiteral("Eingelesene Veranstaltungen"), QString());

        auto *nav = new TcxGlobalNavigator(this, ts_Auswahl);
        nav->setObjectName(QStringLiteral("Navigator"));
        nav->addGroup(QStringLiteral("Veranstaltung"), nullptr, THintGeneration::hgFeminin);
        nav->addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
        nav->verbergeKnoepfe({TcxGlobalNavigator::PriorPage, TcxGlobalNavigator::NextPage,
                              TcxGlobalNavigator::Append, TcxGlobalNavigator::Refresh,
                              TcxGlobalNavigator::SaveBookmark, TcxGlobalNavigator::GotoBookmark,
                              TcxGlobalNavigator::Filter});
        ts_Auswahl->layout()->addWidget(nav);
        nav->SetCurrentGroup(QStringLiteral("Neutral"));

        switch (modus) {
        case 1:
            setWindowTitle(QStringLiteral("Einlesen der Startdaten"));
            pc_Verarbeitung->setCurrentWidget(ts_Einlesen);
            break;
        case 2:
            setWindowTitle(QStringLiteral("Ausgeben der Startdaten"));
            pc_Verarbeitung->setCurrentWidget(ts_Ausgeben);
            break;
        case 3:
            setWindowTitle(QStringLiteral("Veranstalter wechseln"));
            nav->SetCurrentGroup(QStringLiteral("Veranstaltung"));
            pc_Verarbeitung->setCurrentWidget(ts_Auswahl);
            break;
        default:
            break;
        }
        new EnterAlsTabFilter(this);
        FormularGestalten(this);
    }

    QStackedWidget *pc_Verarbeitung = nullptr;
};

} // namespace

bool ImportDialogAusfuehren(QWidget *parent, int modus)
{
    Tdl_Import dialog(parent, modus);
    dialog.exec();
    // Nothing was read and no event was chosen.
    return false;
}
