#include "meisterform.h"

#include "formulargestalten.h"
#include "globalnavigator.h"
#include "hauptfenster.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QWidget *seite(QTabWidget *pc, const char *name, const QString &titel)
{
    auto *ts = new QWidget(pc);
    ts->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(ts);
    layout->addWidget(new QLabel(QStringLiteral("Die Seite \"%1\" ist in Vorbereitung.").arg(titel), ts));
    pc->addTab(ts, titel);
    return ts;
}

} // namespace

TMeisterForm::TMeisterForm(Hauptfenster &haupt, QWidget *parent)
    : Arbeitsformular(haupt, Meisterschaften, parent)
{
    setObjectName(QStringLiteral("MeisterForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Meisterschaft = new QTabWidget(this);
    pc_Meisterschaft->setObjectName(QStringLiteral("pc_Meisterschaft"));
    ts_Uebersicht = seite(pc_Meisterschaft, "ts_Uebersicht", QStringLiteral("Startübersicht"));
    ts_Starts = seite(pc_Meisterschaft, "ts_Starts", QStringLiteral("Starts"));
    ts_Mannschaften = seite(pc_Meisterschaft, "ts_Mannschaften", QStringLiteral("Mannschaften"));
    ts_Alles = seite(pc_Meisterschaft, "ts_Alles", QStringLiteral("Gesamtübersicht nach Name"));
    ts_AllesD = seite(pc_Meisterschaft, "ts_AllesD", QStringLiteral("Gesamtübersicht nach Wettbewerben"));
    ts_Ergebnis = seite(pc_Meisterschaft, "ts_Ergebnis", QStringLiteral("Ergebnisse"));
    layout->addWidget(pc_Meisterschaft);

    auto *nav = new TcxGlobalNavigator(this, this);
    nav->setObjectName(QStringLiteral("Navigator"));
    nav->hide();
    nav->addGroup(QStringLiteral("Start"), nullptr, THintGeneration::hgMasculin);
    nav->addGroup(QStringLiteral("Neutral"), nullptr, THintGeneration::hgNone);
    nav->verbergeKnoepfe({TcxGlobalNavigator::PriorPage, TcxGlobalNavigator::NextPage, TcxGlobalNavigator::Refresh,
                          TcxGlobalNavigator::SaveBookmark, TcxGlobalNavigator::GotoBookmark,
                          TcxGlobalNavigator::Filter});
    setNavigator(nav);

    FormularGestalten(this);
    connect(pc_Meisterschaft, &QTabWidget::currentChanged, this, [this] { pc_MeisterschaftChange(); });
}

void TMeisterForm::ZeigeSeite(int seite)
{
    if (seite >= 1 && seite <= pc_Meisterschaft->count()) {
        const QSignalBlocker sperre(pc_Meisterschaft);
        pc_Meisterschaft->setCurrentIndex(seite - 1);
    }
    pc_MeisterschaftChange();
}

void TMeisterForm::pc_MeisterschaftChange()
{
    QWidget *aktuell = pc_Meisterschaft->currentWidget();
    const bool mitStarts = aktuell == ts_Starts || aktuell == ts_Ergebnis;
    navigator()->SetCurrentGroup(mitStarts ? QStringLiteral("Start") : QStringLiteral("Neutral"));
    haupt().SetzeNavigator(navigator());
}
