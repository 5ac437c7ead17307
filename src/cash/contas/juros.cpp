#include "cash/contas/juros.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace Financeiro {

namespace {

// Amounts as exact multiples of 1 / (10^4 x kEscalaJuros) of a real: a Currency's ten-thousandths
// times the rates' ten decimals times the 30 days x 100 percent of the daily rate, so that
// valor x juros / 3000 x dias and valor x multa / 100 are whole numbers of that unit.
constexpr __int128 kEscalaJuros = static_cast<__int128>(3000) * 10000000000LL;

__int128 escalaDeMoedaJuros(Currency c) { return static_cast<__int128>(c.raw()) * kEscalaJuros; }

// To cents, half away from zero, as a Currency.
Currency centavosDeEscalaJuros(__int128 x)
{
    const int64_t centavos = currencyDivRound(x, kEscalaJuros * 100);
    return Currency::fromRaw(centavos * 100);
}

QVariant campoRegraJuros(const QSqlQuery& q, const char* nome) { return q.value(QString::fromLatin1(nome)); }

}  // namespace

RegraJuros RegraJuros::Ler(QSqlDatabase db, int estacao)
{
    RegraJuros r;
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT juros_mensal, dias_carencia, juros_multa, dias_carencia_multa, "
                                    "tipo_rec_parc, arredondar_ultima_casa FROM parametros_caixa WHERE estacao = :pEst"),
                     {{QStringLiteral(":pEst"), estacao}});
    if (!q.next()) return r;
    r.jurosMensal = Decimal::fromString(campoRegraJuros(q, "juros_mensal").toString());
    r.diasCarencia = campoRegraJuros(q, "dias_carencia").toInt();
    r.jurosMulta = Decimal::fromString(campoRegraJuros(q, "juros_multa").toString());
    r.diasCarenciaMulta = campoRegraJuros(q, "dias_carencia_multa").toInt();
    const QString tipo = campoRegraJuros(q, "tipo_rec_parc").toString().trimmed();
    r.tipoRecParc = tipo.isEmpty() ? u'A' : tipo.at(0).toUpper();
    r.arredondarUltimaCasa = campoRegraJuros(q, "arredondar_ultima_casa").toString().trimmed().toUpper() !=
                             QLatin1String("N");
    return r;
}

Currency ArredondaUltimaCasaDecimal(Currency x)
{
    const Currency a = x.roundTo(2);
    const bool negativo = a.isNegative();
    const int64_t centavos = (negativo ? -a.raw() : a.raw()) / 100;
    const int64_t d = centavos % 10;
    const int64_t r = d <= 5 ? centavos - d : centavos + (10 - d);
    return Currency::fromRaw((negativo ? -r : r) * 100);
}

int DiasAtraso(const QDate& vencimento, const QDate& hoje)
{
    if (!vencimento.isValid() || !hoje.isValid()) return 0;
    const qint64 d = vencimento.daysTo(hoje) % 100000;
    return d < 0 ? 0 : static_cast<int>(d);
}

ValorAtual CalculaValorAtual(const RegraJuros& regra, const FigurasTitulo& t, const QDate& hoje, bool calcularJuros)
{
    ValorAtual r;
    r.dias = DiasAtraso(t.vencimento, hoje);
    if (!calcularJuros) {
        r.valor = t.valor;
        return r;
    }
    // After a partial receipt on or after the due date, interest runs on the rest from that day, and
    // the fine was already charged.
    const bool aposParcial = t.dataParc && t.dataParc->isValid() && t.vencimento.isValid() && *t.dataParc >= t.vencimento;
    __int128 atual = escalaDeMoedaJuros(t.valor);
    if (r.dias > regra.diasCarencia) {
        if (aposParcial) {
            const qint64 p = std::max<qint64>(0, t.dataParc->daysTo(hoje));
            atual = escalaDeMoedaJuros(t.tmpValor2) +
                    static_cast<__int128>(t.tmpValor2.raw()) * regra.jurosMensal.raw() * p;
        } else {
            atual += static_cast<__int128>(t.valor.raw()) * regra.jurosMensal.raw() * r.dias;
            if (regra.tipoRecParc == u'N')
                atual = escalaDeMoedaJuros(ArredondaUltimaCasaDecimal(centavosDeEscalaJuros(atual)));
        }
    }
    if (r.dias >= regra.diasCarenciaMulta && r.dias > 0 && !aposParcial)
        atual += static_cast<__int128>(t.valor.raw()) * regra.jurosMulta.raw() * 30;
    r.valor = centavosDeEscalaJuros(atual);
    if (regra.arredondarUltimaCasa) r.valor = ArredondaUltimaCasaDecimal(r.valor);
    r.juros = r.valor - t.valor;
    return r;
}

Currency ValorComJurosDiarios(Currency valor, Decimal jurosMensal, int dias)
{
    const __int128 atual = escalaDeMoedaJuros(valor) + static_cast<__int128>(valor.raw()) * jurosMensal.raw() * dias;
    return centavosDeEscalaJuros(atual);
}

}  // namespace Financeiro
