/*
 * Moves the fields of an ItemNota to and from the text of named columns, driven by one table that
 * pairs a column name with a pointer to member. Callers take the table from ColunasItem, or one
 * entry from ColunaPorNome, and pass that entry to ValorColuna to read or to DefinirColuna to
 * write. Both choose the conversion from the member's type at compile time, and an absent optional
 * stands for null. Equality walks the same table, so a column added there joins reading, writing
 * and comparison together.
 */
#include "fiscal/nfe/emissao/itens/item_nota.h"

namespace nfeitens {

namespace {

using I = ItemNota;

// A member left out of this table is neither converted nor compared. Names must stay unique even
// ignoring case, because ColunaPorNome returns the first match. The trailing true marks a column
// whose zero means "no value"; ValorColuna tests it only for qint64 members, so it has no effect
// on other types.
const std::vector<ColunaItem> kColunasItemNota = {
    {"pk", &I::pk},
    {"numero", &I::numero},
    {"loja", &I::loja},
    {"p_s", &I::pS},
    {"codigo_produto", &I::codigoProduto, true},
    {"nome_produto", &I::nomeProduto},
    {"un", &I::un},
    {"qtd", &I::qtd},
    {"custo_un", &I::custoUn},
    {"valor_un", &I::valorUn},
    {"valor_total", &I::valorTotal},
    {"desconto", &I::desconto},
    {"peso", &I::peso},
    {"codigo_servico", &I::codigoServico},
    {"codigo_importado", &I::codigoImportado},
    {"codigo_cfop", &I::codigoCfop, true},
    {"cfop", &I::cfop, true},
    {"ncm", &I::ncm},
    {"cest", &I::cest},
    {"numero_pedido", &I::numeroPedido},
    {"numero_item_pedido", &I::numeroItemPedido, true},
    {"numero_vendas1", &I::numeroVendas1, true},
    {"pk_vendas2", &I::pkVendas2, true},
    {"cst_icms", &I::cstIcms},
    {"icms", &I::icms},
    {"reducao", &I::reducao},
    {"icms_subst", &I::icmsSubst},
    {"porc_subst", &I::porcSubst},
    {"mva_ajustado", &I::mvaAjustado},
    {"p_credsn", &I::pCredSn},
    {"pdif", &I::pdif},
    {"base_icms", &I::baseIcms},
    {"valor_icms", &I::valorIcms},
    {"base_subs", &I::baseSubs},
    {"valor_subs", &I::valorSubs},
    {"vcredicmssn", &I::vCredIcmsSn},
    {"vdif", &I::vdif},
    {"base_icms_retido_anterior", &I::baseIcmsRetidoAnterior},
    {"aliquota_suportada_consumidor_final", &I::aliquotaSuportadaConsumidorFinal},
    {"valor_icms_retido_anterior", &I::valorIcmsRetidoAnterior},
    {"cst_ipi", &I::cstIpi},
    {"ipi_tipo_calculo", &I::ipiTipoCalculo},
    {"cenq_ipi", &I::cenqIpi},
    {"ipi", &I::ipi},
    {"reducao_ipi", &I::reducaoIpi},
    {"ipi_qtd_un_padrao", &I::ipiQtdUnPadrao},
    {"ipi_valor_un", &I::ipiValorUn},
    {"base_ipi", &I::baseIpi},
    {"valor_ipi", &I::valorIpi},
    {"porcentagem_devolucao_ipi", &I::porcentagemDevolucaoIpi},
    {"valor_devolucao_ipi", &I::valorDevolucaoIpi},
    {"motivo_devolucao_ipi", &I::motivoDevolucaoIpi},
    {"cst_pis", &I::cstPis},
    {"cst_cofins", &I::cstCofins},
    {"cst_issqn", &I::cstIssqn},
    {"pis", &I::pis},
    {"reducao_pis", &I::reducaoPis},
    {"cofins", &I::cofins},
    {"reducao_cofins", &I::reducaoCofins},
    {"issqn", &I::issqn},
    {"reducao_issqn", &I::reducaoIssqn},
    {"base_pis", &I::basePis},
    {"valor_pis", &I::valorPis},
    {"base_cofins", &I::baseCofins},
    {"valor_cofins", &I::valorCofins},
    {"base_issqn", &I::baseIssqn},
    {"valor_issqn", &I::valorIssqn},
    {"perc_base_uf_dest", &I::percBaseUfDest},
    {"perc_aliq_int_uf_dest", &I::percAliqIntUfDest},
    {"perc_aliq_uf_envolvidas", &I::percAliqUfEnvolvidas},
    {"perc_difal_partilhado", &I::percDifalPartilhado},
    {"perc_partilha_uf_dest", &I::percPartilhaUfDest},
    {"perc_fundo_pobreza", &I::percFundoPobreza},
    {"perc_partilha_uf_remetente", &I::percPartilhaUfRemetente},
    {"valor_base_uf_dest", &I::valorBaseUfDest},
    {"valor_aliq_int_uf_dest", &I::valorAliqIntUfDest},
    {"valor_aliq_uf_envolvidas", &I::valorAliqUfEnvolvidas},
    {"valor_difal_partilhado", &I::valorDifalPartilhado},
    {"valor_partilha_uf_dest", &I::valorPartilhaUfDest},
    {"valor_fundo_pobreza", &I::valorFundoPobreza},
    {"total_icms_recolhido_dest", &I::totalIcmsRecolhidoDest},
    {"valor_partilha_uf_remetente", &I::valorPartilhaUfRemetente},
    {"armas_permitido_restrito", &I::armasPermitidoRestrito},
    {"arma_numero_serial", &I::armaNumeroSerial},
    {"arma_cano", &I::armaCano},
    {"arma_descricao", &I::armaDescricao},
};

}  // namespace

const std::vector<ColunaItem>& ColunasItem()
{
    return kColunasItemNota;
}

// Scans the table in order, ignoring case, so "NCM" finds ncm. The pointer leads into the static
// table: it must not be deleted, and it is null for an unknown name, which the caller has to test
// before dereferencing.
const ColunaItem* ColunaPorNome(const QString& nome)
{
    for (const ColunaItem& c : kColunasItemNota)
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

std::optional<QString> ValorColuna(const ItemNota& item, const ColunaItem& c)
{
    // The variant holds pointers to members of different types; visiting it instantiates the
    // lambda once per type, and T then selects the branch.
    return std::visit(
        [&](auto m) -> std::optional<QString> {
            using T = std::decay_t<decltype(item.*m)>;
            const T& v = item.*m;
            if constexpr (std::is_same_v<T, qint64>) {
                // With the mark set, 0 becomes null while 7 becomes "7"; without it, 0 is written
                // as "0".
                if (c.nuloQuandoZero && v == 0) return std::nullopt;
                return QString::number(v);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                return v.toShortString();
            } else if constexpr (std::is_same_v<T, Currency>) {
                // Four decimal places are requested whatever the amount, so equal amounts give
                // equal text.
                return v.toString(4);
            } else {
                // Text is returned as it is: an empty string is a present, empty value and not
                // null.
                return v;
            }
        },
        c.membro);
}

void DefinirColuna(ItemNota& item, const ColunaItem& c, const std::optional<QString>& valor)
{
    std::visit(
        [&](auto m) {
            using T = std::decay_t<decltype(item.*m)>;
            T& v = item.*m;
            if constexpr (std::is_same_v<T, qint64>) {
                // Null and text that is not a whole number both end as 0: " 12 " gives 12, "abc"
                // gives 0. On a marked column that 0 reads back as null.
                v = valor ? valor->trimmed().toLongLong() : 0;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                v = valor ? Decimal::fromString(*valor) : Decimal();
            } else if constexpr (std::is_same_v<T, Currency>) {
                v = valor ? Currency::fromString(*valor) : Currency();
            } else {
                // Null becomes an empty string, so a null text column reads back as empty text.
                v = valor.value_or(QString());
            }
        },
        c.membro);
}

bool ItemNota::operator==(const ItemNota& o) const
{
    // Compares the converted values, not the raw members, and stops at the first difference. pk is
    // one of the columns, so two items with the same content but different keys are unequal.
    for (const ColunaItem& c : kColunasItemNota)
        if (ValorColuna(*this, c) != ValorColuna(o, c)) return false;
    return true;
}

}  // namespace nfeitens
