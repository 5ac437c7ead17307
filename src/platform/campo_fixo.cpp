#include "platform/campo_fixo.h"

namespace platform {

namespace {
bool controle(QChar c)
{
    const QChar::Category k = c.category();
    return k == QChar::Other_Control || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}
}  // namespace

QString SemCaracteresDeControle(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && !controle(texto[i])) ++i;
    if (i == texto.size()) return texto;  // the common case: nothing copied
    QString r = texto;
    for (; i < r.size(); ++i)
        if (controle(r[i])) r[i] = u' ';
    return r;
}

}  // namespace platform
