/*
 * Describes the draft tables a station types a budget into and reads the settings its postings
 * use. The descriptor is plain data: Rascunho turns each prefix into the station's table name and
 * builds the CREATE and ALTER statements from it. The header takes its columns from orcamentos1,
 * while items and services spell out their own. ConfigOrcamento gathers one station's settings
 * from several parameter tables into a plain value.
 */
#include "orders/budgets/tabelas_orcamento.h"

#include "cash/contexto_caixa.h"
#include "products/estoque.h"

namespace orders::orcamentos {

// The entries stand in the order of TabelaOrcamento (kItens = 1 is the second). The object is
// static because a Rascunho keeps only a pointer to it.
const DescritorRascunho& DescritorOrcamento()
{
    // CREATE TABLE AS copies neither defaults nor keys, hence the two ALTERs on the header copy:
    // an insert that leaves NUMERO out gets 0, and a second such row is refused by the key.
    static const DescritorRascunho d{
        QStringLiteral("orçamento"),
        610201,
        {
            {QStringLiteral("TmpOrcamentos1_"), QStringLiteral("orcamentos1"), QString(),
             {QStringLiteral("ALTER TABLE %1 ALTER COLUMN NUMERO SET DEFAULT 0"),
              QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %1_NUMERO_PKEY PRIMARY KEY (NUMERO)")}},
            {QStringLiteral("TmpOrcamentos2_"), QString(),
             QStringLiteral("(PK serial primary key, CODIGO_PRODUTO bigint, NOME_PRODUTO varchar(100), UN varchar(4), "
                            "CUSTO_UN numeric(14,2), QTD numeric(14,7), VALOR_UN_VISTA numeric(14,2), "
                            "VALOR_TOTAL_VISTA numeric(14,2), VALOR_UN_PRAZO numeric(14,2), VALOR_TOTAL_PRAZO "
                            "numeric(14,2), ALIQUOTA varchar(2), ICMS numeric(6,2), COMISSAO_TABELA_PRECO numeric(14,2) "
                            "default 0, NOME_TABELA_PRECO varchar(60), ML numeric(14,2) default 0, DESCONTO "
                            "numeric(14,2) default 0, TIPO char(1) default 'P', CODIGO_STRING varchar(200), "
                            "COMPRIMENTO numeric(14,2) default 0, QTD_COMPRIMENTO numeric(14,2) default 0, CUSTO_TOTAL "
                            "numeric(14,2))"),
             {}},
            {QStringLiteral("TmpOrcamentos3_"), QString(),
             QStringLiteral("(PK serial primary key, CODIGO_SERVICO bigint, NOME_SERVICO varchar(100), CUSTO_UN "
                            "numeric(14,2), QTD numeric(14,7), VALOR_UN numeric(14,2), VALOR_TOTAL numeric(14,2), "
                            "ALIQUOTA varchar(2))"),
             {}},
        }};
    return d;
}

Rascunho TabelasOrcamento(int estacao) { return Rascunho(DescritorOrcamento(), estacao); }

// Every field is assigned here, so the struct's own defaults count only for a ConfigOrcamento
// built without this call.
ConfigOrcamento ConfigOrcamento::Ler(QSqlDatabase db, int estacao)
{
    ConfigOrcamento c;
    const auto o = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_orcamento"), db, estacao);
    const auto v = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_venda"), db, estacao);
    const auto g = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db, estacao);
    c.validadePadrao = o.Inteiro(QStringLiteral("qtd_dias_validade_precos"));
    c.retirarEstoque = o.Logico(QStringLiteral("retirar_estoque"));
    c.senhaManutencao = o.Logico(QStringLiteral("senha_manutencao_orcamento"));
    c.liberarAlteracao = o.Logico(QStringLiteral("liberar_alteracao"));
    c.baixarEstoque = UFuncoesProdutos::LerConfiguracao(db, estacao).baixarEstoque;
    c.controlarKits = v.Logico(QStringLiteral("controlar_kits"));
    c.trabalharComprimento = g.Logico(QStringLiteral("trabalhar_comprimento_vendas_orcamentos"));
    c.modoArredondamento = UFuncoesCaixa::ModoArredondamentoEstacao(g);
    return c;
}

}  // namespace orders::orcamentos
