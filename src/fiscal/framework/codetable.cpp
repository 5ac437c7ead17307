#include "fiscal/framework/codetable.h"

QString EnumeradoToStr2(int ordinal, std::span<const QStringView> texts)
{
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= texts.size())
        return QString();
    return texts[static_cast<std::size_t>(ordinal)].toString();
}

bool codetable::igualSemCaixa(QStringView s, QStringView code)
{
    if (s.size() != code.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t a = s[i].unicode(), b = code[i].unicode();
        if (a == b)
            continue;
        if (a >= 0x80 || b >= 0x80)
            return s.compare(code, Qt::CaseInsensitive) == 0;
        if (a >= 'a' && a <= 'z')
            a = char16_t(a - 32);
        if (b >= 'a' && b <= 'z')
            b = char16_t(b - 32);
        if (a != b)
            return false;
    }
    return true;
}
