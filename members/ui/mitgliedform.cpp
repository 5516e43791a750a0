#include "mitgliedform.h"

#include "formulargestalten.h"
#include "globalnavigator.h"
#include "hauptfenster.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TMitgliedForm::TMitgliedForm(Hauptfenster &haupt, QWidget *parent)
    : Arbeitsformular(haupt, Mitglieder, parent)
{
    setObjectName(QStringLiteral("MitgliedForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Mitglieder = new QTabWidget(this);
    pc_Mitglieder->setObjectName(QStringLiteral("pc_Mitglieder"));
    ts_Mitglied = new QWidget(pc_Mitglieder);
    ts_Mitglied->setObjectName(QStringLiteral("ts_Mitglied"));
    auto *seite = new QVBoxLayout(ts_Mitglied);
    seite->addWidget(new QLabel(QStringLiteral("Die Mitgliederverwaltung ist in Vorbereitung."), ts_Mitglied));
    pc_Mitglieder->addTab(ts_Mitglied, QStringLiteral("Mitgliederverwaltung"));
    layout->addWidget(pc_Mitglieder);

    auto *nav = new TcxGlobalNavigator(this, this);
    nav->setObjectName(QStringLiteral("Navigator"));
    nav->hide();
    nav->addGroup(QStringLiteral("Mitglied"), nullptr, THintGeneration::hgFeminin);
    nav->verbergeKnoepfe({TcxGlobalNavigator::NextPage, TcxGlobalNavigator::Refresh, TcxGlobalNavigator::SaveBookmark,
                          TcxGlobalNavigator::GotoBookmark, TcxGlobalNavigator::Filter});
    setNavigator(nav);

    FormularGestalten(this);
    connect(pc_Mitglieder, &QTabWidget::currentChanged, this, [this] { pc_MitgliederChange(); });
}

void TMitgliedForm::ZeigeSeite(int seite)
{
    if (seite == 1)
        pc_Mitglieder->setCurrentWidget(ts_Mitglied);
    pc_MitgliederChange();
}

void TMitgliedForm::pc_MitgliederChange()
{
    navigator()->SetCurrentGroup(QStringLiteral("Mitglied"));
    haupt().SetzeNavigator(navigator());
}
