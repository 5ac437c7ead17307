/*
 * Reads a note's item rows and reduces them to the totals of the note. LerItensTotais turns
 * database text into typed items, TotalizarItens adds them up by tax group, and TotalizarNota
 * combines those sums with the header's amounts. Nothing is written back here, and the calculating
 * functions keep no state, so the same items give the same totals.
 */
#include "invoicing/emissao/totais_nfe.h"
#include "fiscal/framework/regime_tributario.h"

#include "platform/pg/pgdireto.h"

namespace nfeemissao {

namespace {

// Items with other IPI codes count neither tax nor base, even when their row holds an amount.
bool ipiTributadoTotais(const QString& cst)
{
    const QString c = CodigoSituacaoNFe(cst);
    return c == QLatin1String("00") || c == QLatin1String("49") || c == QLatin1String("50") || c == QLatin1String("99");
}

Currency centavosTotais(Currency c) { return c.roundABNT(2); }

}  // namespace

// Drops a leading zero from three-digit codes, so "050" and "50" compare equal; "150" stays as it
// is.
QString CodigoSituacaoNFe(const QString& armazenado)
{
    const QString c = armazenado.trimmed().toUpper();
    if (c.size() == 3 && c.front() == QLatin1Char('0') && c.at(1).isDigit() && c.at(2).isDigit())
        return c.mid(1);
    return c;
}

// Empty or unreadable text counts as zero, which is also how null columns end up in the totals.
Currency MoedaTexto(const QString& texto)
{
    bool ok = false;
    const Currency c = Currency::fromString(texto.trimmed(), &ok);
    return ok ? c : Currency();
}

Decimal DecimalTexto(const QString& texto)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(texto.trimmed(), &ok);
    return ok ? d : Decimal();
}

// Tells which ICMS amounts of an item enter the note's totals: its own, the substitution's, or
// both. Code 900 or 90 belongs to both groups, 201 or 30 to substitution alone.
GruposIcmsNFe GruposIcms(const QString& cstIcms, int regimeCrt)
{
    const QString c = cstIcms.trimmed();
    GruposIcmsNFe g;
    if (regimetributario::ItensPorCSOSN(regimeCrt) && c.size() == 3) {
        const int csosn = c.toInt();
        g.proprio = csosn == 900;
        g.st = csosn == 201 || csosn == 202 || csosn == 203 || csosn == 900;
        return g;
    }
    // The last two digits decide, so "010" and "110" are both treated as 10.
    const int cst = c.right(2).toInt();
    // Without this exit an empty code, which toInt turns into 0, would pass for code 00 and count
    // as taxed.
    if (c.isEmpty())
        return g;
    g.proprio = cst == 0 || cst == 10 || cst == 20 || cst == 51 || cst == 70 || cst == 90;
    g.st = cst == 10 || cst == 30 || cst == 70 || cst == 90;
    g.diferido = cst == 51;
    return g;
}

// An empty result means "not by unit" and differs from a zero amount, which AtualizaValores would
// write to the row.
std::optional<Currency> IpiPorUnidade(const ItemTotalNFe& item)
{
    if (item.servico || !ipiTributadoTotais(item.cstIpi) || item.ipiTipoCalculo.trimmed() == QLatin1String("P"))
        return std::nullopt;
    return centavosTotais(item.ipiQtdUnPadrao * item.ipiValorUn);
}

Currency IpiDoItem(const ItemTotalNFe& item)
{
    if (item.servico || !ipiTributadoTotais(item.cstIpi))
        return Currency();
    if (const auto porUnidade = IpiPorUnidade(item))
        return *porUnidade;
    return centavosTotais(item.valorIpi);
}

// Each amount is rounded to cents before it is added, so the total equals the sum of the rounded
// lines: two lines of 0.014 give 0.02, not 0.03.
TotaisItensNFe TotalizarItens(const std::vector<ItemTotalNFe>& itens, int regimeCrt)
{
    TotaisItensNFe t;
    const Decimal cem = Decimal::fromInt(100);
    for (const ItemTotalNFe& i : itens) {
        if (!i.comProduto)
            continue;
        if (i.servico) {
            const Currency total = centavosTotais(i.valorTotal);
            // The reduction is a percentage: 200.00 with 40 takes off 80.00 and leaves a base of
            // 120.00, while valorServicos still receives the full 200.00.
            const Currency reducao = (i.valorTotal * (i.reducaoIssqn / cem));
            t.baseIss += centavosTotais(i.valorTotal - reducao);
            t.valorServicos += total;
            continue;
        }
        const GruposIcmsNFe g = GruposIcms(i.cstIcms, regimeCrt);
        if (g.proprio) {
            t.baseIcms += centavosTotais(i.baseIcms);
            // For code 51 the deferred part, vdif, is taken off the tax; the base is counted
            // whole.
            t.valorIcms += centavosTotais(g.diferido ? i.valorIcms - i.vdif : i.valorIcms);
        }
        if (g.st) {
            t.baseSubs += centavosTotais(i.baseSubs);
            t.icmsSubs += centavosTotais(i.valorSubs);
        }
        if (ipiTributadoTotais(i.cstIpi)) {
            const Currency ipi = IpiDoItem(i);
            // The base is added just when there is tax, so an item with zero IPI does not raise
            // baseIpi.
            if (ipi > Currency()) {
                t.valorIpi += ipi;
                t.baseIpi += centavosTotais(i.baseIpi);
            }
        }
        t.ipiDevolvido += centavosTotais(i.valorDevolucaoIpi);
        t.valorProdutos += centavosTotais(i.valorTotal);
    }
    return t;
}

// Freight, insurance and expenses raise subtotal1 and the discount lowers it; the returned IPI
// enters through subtotal2. With 100.00 in products, 10.00 of freight and 5.00 of discount,
// subtotal1 is 105.00; frete2 of 3.00 makes valorNota 108.00.
void TotalizarNota(const TotaisItensNFe& itens, ValoresNotaNFe& v)
{
    v.subtotal1 = itens.valorProdutos + itens.valorServicos + itens.icmsSubs + itens.valorIpi + v.valorIss
                  + v.despesaFinanceira + v.embalagem + v.valorFrete + v.valorSeguro + v.valorDespesas - v.desconto;
    v.subtotal2 = itens.ipiDevolvido + v.frete2 + v.complemento2 + v.outros2 - v.desconto2;
    v.valorNota = (v.subtotal1 + v.subtotal2).roundABNT(2);
}

std::vector<ItemTotalNFe> LerItensTotais(QSqlDatabase db, int numero, int loja)
{
    // The fields below are read by position, so a column added or moved here must be matched in
    // the indexes 0 to 19.
    const pgdireto::Resultado r = pgdireto::ExecutaPreparado(
        db,
        QStringLiteral("SELECT pk, COALESCE(p_s, 'P'), codigo_produto IS NOT NULL, COALESCE(cst_icms, ''), COALESCE(cst_ipi, ''), "
                       "COALESCE(ipi_tipo_calculo, 'P'), valor_total, base_icms, valor_icms, vdif, base_subs, valor_subs, "
                       "base_ipi, valor_ipi, valor_devolucao_ipi, ipi_qtd_un_padrao, ipi_valor_un, reducao_issqn, qtd, peso "
                       "FROM nota2 WHERE numero = $1 AND loja = $2 ORDER BY pk"),
        {QString::number(numero), QString::number(loja)});
    std::vector<ItemTotalNFe> itens;
    itens.reserve(r.linhas.size());
    for (const auto& l : r.linhas) {
        auto texto = [&l](size_t i) { return l[i].value_or(QString()); };
        ItemTotalNFe i;
        i.pk = texto(0).toLongLong();
        i.servico = texto(1).trimmed().toUpper() == QLatin1String("S");
        // The result arrives as text, in which PostgreSQL writes a true boolean as "t".
        i.comProduto = texto(2) == QLatin1String("t");
        i.cstIcms = texto(3);
        i.cstIpi = texto(4);
        i.ipiTipoCalculo = texto(5);
        i.valorTotal = MoedaTexto(texto(6));
        i.baseIcms = MoedaTexto(texto(7));
        i.valorIcms = MoedaTexto(texto(8));
        i.vdif = MoedaTexto(texto(9));
        i.baseSubs = MoedaTexto(texto(10));
        i.valorSubs = MoedaTexto(texto(11));
        i.baseIpi = MoedaTexto(texto(12));
        i.valorIpi = MoedaTexto(texto(13));
        i.valorDevolucaoIpi = MoedaTexto(texto(14));
        i.ipiQtdUnPadrao = MoedaTexto(texto(15));
        i.ipiValorUn = MoedaTexto(texto(16));
        i.reducaoIssqn = DecimalTexto(texto(17));
        i.qtd = DecimalTexto(texto(18));
        i.peso = DecimalTexto(texto(19));
        itens.push_back(std::move(i));
    }
    return itens;
}

}  // namespace nfeemissao
