#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// What a list item or grid cell stands for: its role and its key. Lists keep it by value in
// their item data (QVariant::fromValue), so nothing has to be freed with the item.
//
// Art: 0 a plain item or grid cell, 1 a team member, candidate or class, 2 a team line.
// Text: a discipline code, a class code, or several fields each followed by '|' (read back
// with NaechstesFeld).
struct TFehlerInfo
{
    TFehlerInfo() = default;
    TFehlerInfo(quint8 art, QString text) : Art(art), Text(std::move(text)) {}

    quint8 Art = 0;
    QString Text;

    friend bool operator==(const TFehlerInfo &a, const TFehlerInfo &b) { return a.Art == b.Art && a.Text == b.Text; }
    friend bool operator!=(const TFehlerInfo &a, const TFehlerInfo &b) { return !(a == b); }
};

Q_DECLARE_METATYPE(TFehlerInfo)

// One line of a list that a rule fills for a form: the text shown and what it stands for.
struct ListenEintrag
{
    QString text;
    TFehlerInfo info;

    friend bool operator==(const ListenEintrag &a, const ListenEintrag &b)
    {
        return a.text == b.text && a.info == b.info;
    }
};
