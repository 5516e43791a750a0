#include "textbereinigung.h"

namespace {

bool istLeerOderSteuerzeichen(QChar c)
{
    return c.unicode() <= u' ';
}

} // namespace

QString linksGetrimmt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && istLeerOderSteuerzeichen(text.at(i)))
        ++i;
    return text.mid(i);
}

QString getrimmt(const QString &text)
{
    qsizetype ende = text.size();
    while (ende > 0 && istLeerOderSteuerzeichen(text.at(ende - 1)))
        --ende;
    return linksGetrimmt(text.left(ende));
}
