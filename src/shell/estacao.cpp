#include "shell/estacao.h"

#include <stdexcept>

namespace funcoes {

QString vParametrosEstacao;

QString NormalizaEstacao(const QString& valor)
{
    const QString t = valor.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return {};
    for (QChar c : t)
        if (c < u'0' || c > u'9') return {};
    return t;
}

int NumeroEstacao()
{
    const QString n = NormalizaEstacao(vParametrosEstacao);
    return n.isEmpty() ? 0 : n.toInt();
}

QString TabelaEstacao(const QString& prefixo)
{
    const QString n = NormalizaEstacao(vParametrosEstacao);
    if (n.isEmpty())
        throw std::invalid_argument("número da estação inválido");
    return prefixo + n;
}

QString MensagemEstacaoInvalida(const QString& valor)
{
    return QStringLiteral("O número da estação (variável ESTACAO) é inválido: \"%1\".\r"
                          "Informe apenas algarismos, por exemplo 1, 2 ou 3.")
        .arg(valor.trimmed());
}

}  // namespace funcoes
