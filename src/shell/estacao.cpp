#include "shell/estacao.h"

#include "platform/environment.h"
#include "platform/settings.h"

#include <stdexcept>

namespace funcoes {

QString vParametrosEstacao;

namespace {

constexpr qint64 kMaiorEstacao = 999999999;  // nine digits: the ESTACAO columns are INTEGER

}  // namespace

Estacao AvaliaEstacao(const QString& valor)
{
    Estacao e;
    e.lida = valor;
    const QString t = valor.trimmed();
    if (t.isEmpty()) return e;
    for (QChar c : t)
        if (c < u'0' || c > u'9') {
            e.situacao = SituacaoEstacao::NaoNumerica;
            return e;
        }
    qsizetype i = 0;
    while (i < t.size() - 1 && t[i] == u'0') ++i;
    const QString n = t.mid(i);
    if (n == QLatin1String("0")) {
        e.situacao = SituacaoEstacao::Zero;
        return e;
    }
    if (n.size() > 9 || n.toLongLong() > kMaiorEstacao) {
        e.situacao = SituacaoEstacao::GrandeDemais;
        return e;
    }
    e.situacao = SituacaoEstacao::Valida;
    e.numero = n;
    return e;
}

QString LerEstacao()
{
    const QString processo = qEnvironmentVariable("ESTACAO");
    if (!processo.trimmed().isEmpty()) return processo;
    return EstacaoGuardada();
}

QString EstacaoGuardada()
{
    return platform::Settings::value(QStringLiteral("Environment"), QStringLiteral("ESTACAO")).toString();
}

bool GuardarEstacao(const QString& numero)
{
    return platform::Environment::setGlobal(QStringLiteral("ESTACAO"), numero, true);
}

QString NormalizaEstacao(const QString& valor)
{
    return AvaliaEstacao(valor).numero;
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

QString MensagemEstacao(const Estacao& e)
{
    const QString lida = e.lida.trimmed();
    switch (e.situacao) {
    case SituacaoEstacao::NaoNumerica:
        return QStringLiteral("O número da estação (variável ESTACAO) é inválido: \"%1\".\r"
                              "Informe apenas algarismos, por exemplo 1, 2 ou 3.").arg(lida);
    case SituacaoEstacao::Zero:
        return QStringLiteral("O número da estação (variável ESTACAO) não pode ser zero: \"%1\".\r"
                              "As estações são numeradas a partir de 1.").arg(lida);
    case SituacaoEstacao::GrandeDemais:
        return QStringLiteral("O número da estação (variável ESTACAO) é grande demais: \"%1\".\r"
                              "O maior número de estação é %2.").arg(lida).arg(kMaiorEstacao);
    case SituacaoEstacao::NaoDefinida:
    case SituacaoEstacao::Valida:
        break;
    }
    return {};
}

QString MensagemEstacaoInvalida(const QString& valor)
{
    Estacao e = AvaliaEstacao(valor);
    if (e.situacao == SituacaoEstacao::Valida || e.situacao == SituacaoEstacao::NaoDefinida)
        e.situacao = SituacaoEstacao::NaoNumerica;  // asked for a value that this caller cannot use
    return MensagemEstacao(e);
}

}  // namespace funcoes
