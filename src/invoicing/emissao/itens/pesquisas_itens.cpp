/*
 * Describes each look-up as a table, key, search column and select list, and turns the row chosen
 * in the shell's dialog into a map. Building a description touches no database; the query comes
 * when the executor runs with it.
 */
#include "invoicing/emissao/itens/pesquisas_itens.h"

#include "shell/principal/ui/frmpesquisa.h"

#include <QPointer>
#include <QSqlField>
#include <QWidget>

namespace nfeitens {

namespace {

// The title is read as UTF-8 because it may hold accents, the SQL names as Latin-1. The name joins
// a fixed prefix and the table, as in "FrmEmitirNFEprodutos", so two look-ups over one table would
// share it.
shell::ConfigPesquisa configItens(const char* tabela, const char* chave, const char* coluna, const char* colunas,
                                  const char* titulo, bool avancada, QStringList descricoes = {})
{
    shell::ConfigPesquisa c;
    c.tabela = QString::fromLatin1(tabela);
    c.chave = QString::fromLatin1(chave);
    c.colunaPesquisa = QString::fromLatin1(coluna);
    c.colunas = QString::fromLatin1(colunas);
    c.titulo = QString::fromUtf8(titulo);
    c.tipo = avancada ? shell::TPesquisaDadosTipoPesquisa::pdAvancada : shell::TPesquisaDadosTipoPesquisa::pdSimples;
    c.descricoes = std::move(descricoes);
    c.nome = QStringLiteral("FrmEmitirNFE") + c.tabela;
    return c;
}

}  // namespace

shell::ConfigPesquisa PesquisaProdutos()
{
    return configItens("produtos", "codigo", "nome",
                       "nome, codigo, estoque, preco_vista, referencia1, codigo_perfil_fiscal, un, preco_prazo, ncm, cest",
                       "Pesquisa De Produtos", true);
}

shell::ConfigPesquisa PesquisaServicos()
{
    return configItens("servicos", "codigo", "nome", "codigo, nome, codigo_perfil_fiscal, valor, ncm", "Pesquisa De ", false);
}

QStringList LegendasPesquisaCfop()
{
    // The order follows PesquisaCfop's select list; a column added there needs its caption at the
    // same place here.
    return {QStringLiteral("Código"),   QStringLiteral("CFOP"),    QStringLiteral("Descrição"),
            QStringLiteral("CST ICMS"), QStringLiteral("CST PIS"), QStringLiteral("CST COFINS")};
}

shell::ConfigPesquisa PesquisaCfop()
{
    return configItens("configuracao_cfop", "codigo", "descricao_cfop",
                       "codigo, cfop, descricao_cfop, cst_icms, cst_pis, cst_cofins", "Pesquisa De CFOP ", false,
                       LegendasPesquisaCfop());
}

shell::ConfigPesquisa PesquisaCEST()
{
    return configItens("TAB_CEST", "CEST", "descricao", "CEST, ncm, descricao", "Pesquisa De CEST", true);
}

shell::ConfigPesquisa PesquisaReferenciada()
{
    return configItens("nota1", "numero", "numero", "numero, nome_cliente, chave_nfe", "Pesquisa De  Chaves das NFes", true);
}

shell::ConfigPesquisa PesquisaCfe()
{
    // Key and search go by the sale's numero although numero_cfe is shown first, so numero must
    // stay in the list.
    return configItens("vendas1", "numero", "numero", "numero_cfe, nome_cliente, chave_cfe, numero",
                       "Pesquisa De  Cupoms Emitidos", true,
                       {QStringLiteral("CFe"), QStringLiteral("Cliente"), QStringLiteral("Chave de Acesso"), QStringLiteral("Número")});
}

ExecutorPesquisa ExecutorPesquisaShell(QSqlDatabase db, QWidget* parent)
{
    // The executor may outlive the widget; QPointer then turns null instead of dangling.
    QPointer<QWidget> pai(parent);
    return [db, pai](const shell::ConfigPesquisa& c) -> std::optional<QVariantMap> {
        const std::optional<QSqlRecord> r = shell::ExecutarPesquisa(db, c, pai.data());
        if (!r) return std::nullopt;
        QVariantMap m;
        // Lower-casing lets callers use one spelling: the column CEST is read as "cest".
        for (int i = 0; i < r->count(); ++i) m.insert(r->fieldName(i).toLower(), r->value(i));
        return m;
    };
}

}  // namespace nfeitens
