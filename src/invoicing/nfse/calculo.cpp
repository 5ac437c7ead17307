/*
 * Works out a service invoice's taxes and total, checks its header before the save and inserts it
 * under a fresh number. The three steps do not call each other: CalculaValores fills a ValoresNFSe
 * in place, ConferirNotaServico reads a column map and changes nothing, and IncluirNotaServico
 * writes such a map as one row. Of the three, just the insert touches the database.
 */
#include "invoicing/nfse/calculo.h"

#include "platform/decimal.h"
#include "platform/exception.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"

namespace nfse {

namespace {

// rate % of an amount at four decimals, halves to even
Currency percentualNFSe(Currency taxa, Currency valor)
{
    return (Decimal::fromCurrency(taxa) * Decimal::fromCurrency(valor) / 100).toCurrency(Decimal::Rounding::ABNT);
}

}  // namespace

Currency RoundTo5(Currency v)
{
    // raw counts ten-thousandths: 12.3450 is 123450 with resto 50, and its third decimal 5 gives
    // 1235 hundredths, 12.35. The negative -12.3450 goes up to -12.34, and so does -12.3470,
    // because a negative keeps its hundredths and drops the rest.
    const int64_t raw = v.raw();
    const int64_t absRaw = raw < 0 ? -raw : raw;
    const int64_t resto = absRaw % 100;  // the third and fourth decimals
    if (resto == 0) return v;
    const int64_t centavos = absRaw / 100;
    int64_t r;
    if (resto / 10 >= 5) r = raw > 0 ? (centavos + 1) * 100 : -centavos * 100;  // up, toward positive infinity
    else r = (raw > 0 ? centavos : -centavos) * 100;                               // the nearest hundredth
    return Currency::fromRaw(r);
}

// The order matters: each tax needs base, and totalNfse needs the retained ISS and the federal
// amounts. With totalServicos 1000, deducoes 100 and aliquotaIss 5, base is 900 and the ISS 45;
// retained, it leaves a totalNfse of 955.
void CalculaValores(ValoresNFSe& v)
{
    v.base = v.totalServicos - v.deducoes - v.descontoIncondicionado;
    const Currency iss = percentualNFSe(v.aliquotaIss, v.base);
    if (v.issRetido.has_value() && !*v.issRetido) {
        v.valorIss = RoundTo5(iss);
        v.valorIssRetido = Currency();
    } else {
        v.valorIss = iss;
        v.valorIssRetido = RoundTo5(iss);
    }
    v.valorPis = percentualNFSe(v.pis, v.base);
    v.valorCofins = percentualNFSe(v.cofins, v.base);
    v.valorIr = percentualNFSe(v.ir, v.base);
    v.totalNfse = v.totalServicos - v.valorIssRetido;
    // pis, cofins and ir are rates, turned into amounts above; csll and inss arrive as amounts and
    // come off as they are.
    if (v.reterFederais) v.totalNfse = v.totalNfse - v.valorIr - v.valorPis - v.valorCofins - v.csll - v.inss;
}

std::optional<RecusaNFSe> ConferirNotaServico(const QVariantMap& n)
{
    // A column absent from the map reads as empty text, so it is refused like a blank one.
    auto vazio = [&n](const char* c) { return n.value(QString::fromLatin1(c)).toString().trimmed().isEmpty(); };
    const QString rps = QStringLiteral("Identificação do RPS");
    if (vazio("status_rps")) return RecusaNFSe{QStringLiteral("STATUS  não informada!"), rps, QStringLiteral("status_rps")};
    if (vazio("natureza_operacao"))
        return RecusaNFSe{QStringLiteral("Natureza da Operação  não informada!"), rps, QStringLiteral("natureza_operacao")};
    if (vazio("regime_especial_tributacao"))
        return RecusaNFSe{QStringLiteral("Regime Especial de Tributação  não informado!"), rps, QStringLiteral("regime_especial_tributacao")};
    if (vazio("emissao")) return RecusaNFSe{QString(), rps, QStringLiteral("emissao")};
    if (vazio("codigo_estado_servico"))
        return RecusaNFSe{QStringLiteral("Estado Onde o Serviço foi Prestado,  não informado!"), rps, QStringLiteral("codigo_estado_servico")};
    if (vazio("codigo_cidade_servico"))
        return RecusaNFSe{QStringLiteral("Cidade Onde o Serviço foi Prestado,  não informado!"), rps, QStringLiteral("codigo_cidade_servico")};
    if (vazio("codigo_cliente"))
        return RecusaNFSe{QStringLiteral("Nenhum Cliente Selecionado"), QStringLiteral("Identificação do Cliente"), QStringLiteral("codigo_cliente")};
    bool ok = false;
    const Currency total = Currency::fromString(n.value(QStringLiteral("valor_total_nfse")).toString().trimmed(), &ok);
    // Text that is no number, a zero and a negative total all stop here. The focus goes to
    // valor_total_servicos, from which CalculaValores derives the total.
    if (!ok || total <= Currency())
        return RecusaNFSe{QStringLiteral("Nota Sem Valor"), QStringLiteral("Valores"), QStringLiteral("valor_total_servicos")};
    return std::nullopt;
}

int IncluirNotaServico(QSqlDatabase db, const QVariantMap& colunas)
{
    int numero = 0;
    funcoes::EmTransacao(db, [&] {
        numero = TBancoDados::GeraSequencia(db, QStringLiteral("notaservico"), QStringLiteral("numero"), std::nullopt);
        QStringList nomes{QStringLiteral("numero")}, marcas{QStringLiteral(":pNUMERO")};
        funcoes::Parametros ps{{QStringLiteral(":pNUMERO"), numero}};
        int i = 0;
        // Names, marks and values grow in step, so :p0 belongs to the first column of the map. A
        // column name cannot be bound and is joined into the SQL text, hence the check on each.
        // The map must not hold numero itself, or the INSERT would list that column twice.
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it, ++i) {
            if (!funcoes::IdentificadorValido(it.key())) throw Exception(QStringLiteral("Coluna inválida: ") + it.key());
            nomes << it.key();
            marcas << QStringLiteral(":p%1").arg(i);
            ps.emplace_back(QStringLiteral(":p%1").arg(i), it.value());
        }
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO notaservico (%1) VALUES (%2)").arg(nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))), ps, db);
    });
    return numero;
}

}  // namespace nfse
