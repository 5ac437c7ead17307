/*
 * Ties item members to their nota2 columns in one table and converts values between the struct and
 * the text the database takes. The SELECT and UPDATE in itens_banco.cpp are built by walking this
 * table, and a row that was read is matched to it by position, so the order of the rows here
 * matters. ValorColuna and DefinirColuna are the two directions of the conversion, and both pick
 * their rule from the member's type at compile time. Equality of two items is decided over the
 * same table.
 */
#include "invoicing/emissao/itens/item_nota.h"

namespace nfeitens {

namespace {

using ItemColunas = ItemNota;

// A row added here enters the SELECT, the UPDATE and operator== at once, so the column must exist
// in nota2. The names pk and loja must stay spelled exactly so, because the UPDATE leaves them out
// of its SET list by name. The third value marks the codes whose 0 goes out as NULL; numero and
// armas_permitido_restrito lack it, so their 0 is written as "0".
const std::vector<ColunaItem> kColunasItemNota = {
    {"pk", &ItemColunas::pk},
    {"numero", &ItemColunas::numero},
    {"loja", &ItemColunas::loja},
    {"p_s", &ItemColunas::pS},
    {"codigo_produto", &ItemColunas::codigoProduto, true},
    {"nome_produto", &ItemColunas::nomeProduto},
    {"un", &ItemColunas::un},
    {"qtd", &ItemColunas::qtd},
    {"custo_un", &ItemColunas::custoUn},
    {"valor_un", &ItemColunas::valorUn},
    {"valor_total", &ItemColunas::valorTotal},
    {"desconto", &ItemColunas::desconto},
    {"peso", &ItemColunas::peso},
    {"codigo_servico", &ItemColunas::codigoServico},
    {"codigo_importado", &ItemColunas::codigoImportado},
    {"codigo_cfop", &ItemColunas::codigoCfop, true},
    {"cfop", &ItemColunas::cfop, true},
    {"ncm", &ItemColunas::ncm},
    {"cest", &ItemColunas::cest},
    {"numero_pedido", &ItemColunas::numeroPedido},
    {"numero_item_pedido", &ItemColunas::numeroItemPedido, true},
    {"numero_vendas1", &ItemColunas::numeroVendas1, true},
    {"pk_vendas2", &ItemColunas::pkVendas2, true},
    {"cst_icms", &ItemColunas::cstIcms},
    {"icms", &ItemColunas::icms},
    {"reducao", &ItemColunas::reducao},
    {"icms_subst", &ItemColunas::icmsSubst},
    {"porc_subst", &ItemColunas::porcSubst},
    {"mva_ajustado", &ItemColunas::mvaAjustado},
    {"p_credsn", &ItemColunas::pCredSn},
    {"pdif", &ItemColunas::pdif},
    {"base_icms", &ItemColunas::baseIcms},
    {"valor_icms", &ItemColunas::valorIcms},
    {"base_subs", &ItemColunas::baseSubs},
    {"valor_subs", &ItemColunas::valorSubs},
    {"vcredicmssn", &ItemColunas::vCredIcmsSn},
    {"vdif", &ItemColunas::vdif},
    {"base_icms_retido_anterior", &ItemColunas::baseIcmsRetidoAnterior},
    {"aliquota_suportada_consumidor_final", &ItemColunas::aliquotaSuportadaConsumidorFinal},
    {"valor_icms_retido_anterior", &ItemColunas::valorIcmsRetidoAnterior},
    {"cst_ipi", &ItemColunas::cstIpi},
    {"ipi_tipo_calculo", &ItemColunas::ipiTipoCalculo},
    {"cenq_ipi", &ItemColunas::cenqIpi},
    {"ipi", &ItemColunas::ipi},
    {"reducao_ipi", &ItemColunas::reducaoIpi},
    {"ipi_qtd_un_padrao", &ItemColunas::ipiQtdUnPadrao},
    {"ipi_valor_un", &ItemColunas::ipiValorUn},
    {"base_ipi", &ItemColunas::baseIpi},
    {"valor_ipi", &ItemColunas::valorIpi},
    {"porcentagem_devolucao_ipi", &ItemColunas::porcentagemDevolucaoIpi},
    {"valor_devolucao_ipi", &ItemColunas::valorDevolucaoIpi},
    {"motivo_devolucao_ipi", &ItemColunas::motivoDevolucaoIpi},
    {"cst_pis", &ItemColunas::cstPis},
    {"cst_cofins", &ItemColunas::cstCofins},
    {"cst_issqn", &ItemColunas::cstIssqn},
    {"pis", &ItemColunas::pis},
    {"reducao_pis", &ItemColunas::reducaoPis},
    {"cofins", &ItemColunas::cofins},
    {"reducao_cofins", &ItemColunas::reducaoCofins},
    {"issqn", &ItemColunas::issqn},
    {"reducao_issqn", &ItemColunas::reducaoIssqn},
    {"base_pis", &ItemColunas::basePis},
    {"valor_pis", &ItemColunas::valorPis},
    {"base_cofins", &ItemColunas::baseCofins},
    {"valor_cofins", &ItemColunas::valorCofins},
    {"base_issqn", &ItemColunas::baseIssqn},
    {"valor_issqn", &ItemColunas::valorIssqn},
    {"perc_base_uf_dest", &ItemColunas::percBaseUfDest},
    {"perc_aliq_int_uf_dest", &ItemColunas::percAliqIntUfDest},
    {"perc_aliq_uf_envolvidas", &ItemColunas::percAliqUfEnvolvidas},
    {"perc_difal_partilhado", &ItemColunas::percDifalPartilhado},
    {"perc_partilha_uf_dest", &ItemColunas::percPartilhaUfDest},
    {"perc_fundo_pobreza", &ItemColunas::percFundoPobreza},
    {"perc_partilha_uf_remetente", &ItemColunas::percPartilhaUfRemetente},
    {"valor_base_uf_dest", &ItemColunas::valorBaseUfDest},
    {"valor_aliq_int_uf_dest", &ItemColunas::valorAliqIntUfDest},
    {"valor_aliq_uf_envolvidas", &ItemColunas::valorAliqUfEnvolvidas},
    {"valor_difal_partilhado", &ItemColunas::valorDifalPartilhado},
    {"valor_partilha_uf_dest", &ItemColunas::valorPartilhaUfDest},
    {"valor_fundo_pobreza", &ItemColunas::valorFundoPobreza},
    {"total_icms_recolhido_dest", &ItemColunas::totalIcmsRecolhidoDest},
    {"valor_partilha_uf_remetente", &ItemColunas::valorPartilhaUfRemetente},
    {"armas_permitido_restrito", &ItemColunas::armasPermitidoRestrito},
    {"arma_numero_serial", &ItemColunas::armaNumeroSerial},
    {"arma_cano", &ItemColunas::armaCano},
    {"arma_descricao", &ItemColunas::armaDescricao},
};

}  // namespace

const std::vector<ColunaItem>& ColunasItem()
{
    return kColunasItemNota;
}

// Scans the table in order, so "CODIGO_CFOP" finds the codigo_cfop row. The pointer leads into the
// static table: it stays valid while the program runs and must not be deleted.
const ColunaItem* ColunaPorNome(const QString& nome)
{
    for (const ColunaItem& c : kColunasItemNota)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// std::visit unpacks the member pointer and the lambda is compiled once per member type, so a
// fifth type in the variant would fall into the last branch and has to convert to QString.
std::optional<QString> ValorColuna(const ItemNota& item, const ColunaItem& c)
{
    return std::visit(
        [&](auto m) -> std::optional<QString> {
            using T = std::decay_t<decltype(item.*m)>;
            const T& v = item.*m;
            if constexpr (std::is_same_v<T, qint64>) {
                // With codigoCfop = 0 the result is a null and the table gets NULL; with
                // codigoCfop = 12 it is "12". Text never gives a null, even when it is empty.
                if (c.nuloQuandoZero && v == 0) return std::nullopt;
                return QString::number(v);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                return v.toShortString();
            } else if constexpr (std::is_same_v<T, Currency>) {
                return v.toString(4);
            } else {
                return v;
            }
        },
        c.membro);
}

// A null value resets the member instead of leaving it, so the struct's defaults do not survive a
// NULL column. A NULL p_s, for example, leaves pS empty rather than "P", and servico() still
// answers false for it.
void DefinirColuna(ItemNota& item, const ColunaItem& c, const std::optional<QString>& valor)
{
    std::visit(
        [&](auto m) {
            using T = std::decay_t<decltype(item.*m)>;
            T& v = item.*m;
            if constexpr (std::is_same_v<T, qint64>) {
                // toLongLong gives 0 for text that is not a whole number, so such text ends up the
                // same as a NULL.
                v = valor ? valor->trimmed().toLongLong() : 0;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                v = valor ? Decimal::fromString(*valor) : Decimal();
            } else if constexpr (std::is_same_v<T, Currency>) {
                v = valor ? Currency::fromString(*valor) : Currency();
            } else {
                v = valor.value_or(QString());
            }
        },
        c.membro);
}

// Compares the text each column would be written as, so two items are equal when saving them would
// send the same values. A member without a row in the table would not take part.
bool ItemNota::operator==(const ItemNota& o) const
{
    for (const ColunaItem& c : kColunasItemNota)
        if (ValorColuna(*this, c) != ValorColuna(o, c)) return false;
    return true;
}

}  // namespace nfeitens
