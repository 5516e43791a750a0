#include "druckform.h"

#include "formulargestalten.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TDruckForm::TDruckForm(Hauptfenster &haupt, QWidget *parent) : Arbeitsformular(haupt, Drucken, parent)
{
    setObjectName(QStringLiteral("DruckForm"));
    setWindowTitle(QStringLiteral("Ergebnisliste"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_Druck = new QTabWidget(this);
    pc_Druck->setObjectName(QStringLiteral("pc_Druck"));
    // The form switches its pages itself.
    pc_Druck->tabBar()->hide();
    ts_Ergebnisse = new QWidget(pc_Druck);
    ts_Ergebnisse->setObjectName(QStringLiteral("ts_Ergebnisse"));
    (new QVBoxLayout(ts_Ergebnisse))
        ->addWidget(new QLabel(QStringLiteral("Die Ergebnislisten sind in Vorbereitung."), ts_Ergebnisse));
    ts_Drucken = new QWidget(pc_Druck);
    ts_Drucken->setObjectName(QStringLiteral("ts_Drucken"));
    pc_Druck->addTab(ts_Ergebnisse, QStringLiteral("Ergebnisse"));
    pc_Druck->addTab(ts_Drucken, QStringLiteral("Drucken"));
    layout->addWidget(pc_Druck);
    FormularGestalten(this);
}

void TDruckForm::ZeigeSeite(int seite)
{
    if (seite == 1)
        pc_Druck->setCurrentWidget(ts_Ergebnisse);
}
