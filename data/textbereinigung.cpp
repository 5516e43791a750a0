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

QString zeichencode(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
}

QString steuerzeichenAlsBlank(QString text)
{
    for (QChar &c : text) {
        if (istSteuerzeichen(c))
            c = u' ';
    }
    return text;
}
