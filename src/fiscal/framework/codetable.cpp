#include "fiscal/framework/codetable.h"

QString EnumeradoToStr2(int ordinal, std::span<const QStringView> texts)
{
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= texts.size())
        return QString();
    return texts[static_cast<std::size_t>(ordinal)].toString();
}

bool codetable::igualSemCaixaUnicode(QStringView s, QStringView code)
{
    return s.compare(code, Qt::CaseInsensitive) == 0;
}
