/*
 * Describes the customer, product and plate look-ups as dialog settings, and turns the row chosen
 * in the customer and plate ones into a numeric code. Those two searches hand their settings to
 * one helper, which runs the executor it was given and reads the code from the row. The executor
 * is a plain function, so the same path serves the real dialog and a canned answer. Nothing is
 * kept between calls.
 */
#include "invoicing/nfe/pesquisas_gerais.h"

#include "shell/principal/ui/frmpesquisa.h"

#include <QPointer>
#include <QWidget>

namespace UFuncoesGerais {

namespace {

// Every way of having no usable code ends in 0: another kind of search, an empty executor, a
// cancelled dialog, a row without the column.
qint64 codigoEscolhido(TTipoPesquisa tipo, const shell::ConfigPesquisa& c, const ExecutorPesquisaGeral& executar)
{
    if (tipo != TTipoPesquisa::wPesquisaDados || !executar)
        return 0;
    const std::optional<QSqlRecord> r = executar(c);
    // QSqlRecord compares field names without regard to case, so the CODIGO column of the customer
    // settings is found as well.
    if (!r || !r->contains(QStringLiteral("codigo")))
        return 0;
    bool ok = false;
    const qint64 codigo = r->value(QStringLiteral("codigo")).toLongLong(&ok);
    // Zero and negative codes become 0 like a text that is no number, so a caller needs to test
    // only for 0.
    return ok && codigo > 0 ? codigo : 0;
}

}  // namespace

// The captions and widths follow the order of the columns, five of each, with the joined city and
// state counting as one. A null city or state makes the joined text null.
shell::ConfigPesquisa ConfigPesquisaClientes()
{
    return shell::ConfigPesquisa{
        .tabela = QStringLiteral("CLIENTES"),
        .chave = QStringLiteral("codigo"),
        .colunaPesquisa = QStringLiteral("nome"),
        .colunas = QStringLiteral("CODIGO, NOME, (NOME_CIDADE || ' - ' || NOME_ESTADO) AS CIDADE_ESTADO, CNPJ, CPF"),
        .filtro = QStringLiteral("ATIVO = TRUE"),
        .titulo = QStringLiteral("Pesquisa de Clientes"),
        .tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada,
        .descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade-UF"), QStringLiteral("CNPJ"),
                       QStringLiteral("CPF")},
        .tamanhos = {20, 50, 30, 20, 20},
        .largura = 720,
        .comprimento = 1040,
        .nome = QStringLiteral("PDClientes"),
    };
}

shell::ConfigPesquisa ConfigPesquisaProdutos(bool avancada)
{
    // twelve of the columns in the grid; the rest stay in the chosen row
    return shell::ConfigPesquisa{
        .tabela = QStringLiteral("produtos"),
        .chave = QStringLiteral("codigo"),
        .colunaPesquisa = QStringLiteral("nome"),
        .colunas = QStringLiteral("codigo, nome,un, preco_vista, preco_prazo, estoque, codigo_fabricante, nome_fornecedor, "
                                  "referencia1, referencia2, referencia3, referencia4, custo, data_inicio_promocao, "
                                  "data_fim_promocao, preco_promocao, aliquota, controlar_grade, controlar_lote, ncm"),
        .filtro = QStringLiteral("ativo = true"),
        .titulo = QStringLiteral("Pesquisa De Produtos"),
        .tipo = avancada ? shell::TPesquisaDadosTipoPesquisa::pdAvancada : shell::TPesquisaDadosTipoPesquisa::pdSimples,
        .descricoes = {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Preço à Vista"),
                       QStringLiteral("Preço à Prazo"), QStringLiteral("Estoque"), QStringLiteral("Código Fabricante"),
                       QStringLiteral("Fornecedor"), QStringLiteral("Referência 1"), QStringLiteral("Referência 2"),
                       QStringLiteral("Referência 3"), QStringLiteral("Referência 4")},
        .tamanhos = {25, 91, 25},  // 100, 365 and 100 pixels (the grid's unit is four)
        .numeroColunas = 12,
        .nome = QStringLiteral("PDProdutos"),
    };
}

// The filter is true for every row, so no vehicle is left out.
shell::ConfigPesquisa ConfigPesquisaPlacas()
{
    // the captions as the dialog has them, the first three ending in a comma
    return shell::ConfigPesquisa{
        .tabela = QStringLiteral("Veiculos"),
        .chave = QStringLiteral("codigo"),
        .colunaPesquisa = QStringLiteral("nome_cliente"),
        .colunas = QStringLiteral("codigo, placa, codigo_cliente, nome_cliente"),
        .filtro = QStringLiteral("1 = 1"),
        .titulo = QStringLiteral("Pesquisa de Placa"),
        .tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada,
        .descricoes = {QStringLiteral("Código,"), QStringLiteral("Placa,"), QStringLiteral("Codigo do Cliente,"), QStringLiteral("Nome")},
        .tamanhos = {20, 50, 30, 20, 20},
        .largura = 720,
        .comprimento = 1040,
        .nome = QStringLiteral("PDPlacas"),
    };
}

ExecutorPesquisaGeral DialogoPesquisa(QSqlDatabase db, QWidget* pai)
{
    // The executor may outlive the window: the guarded pointer turns null when the window is
    // destroyed, where a raw one would dangle.
    QPointer<QWidget> janela(pai);
    return [db, janela](const shell::ConfigPesquisa& c) { return shell::ExecutarPesquisa(db, c, janela.data()); };
}

qint64 PesquisarCliente(TTipoPesquisa tipo, const ExecutorPesquisaGeral& executar)
{
    return codigoEscolhido(tipo, ConfigPesquisaClientes(), executar);
}

// The code returned is the vehicle's own, not codigo_cliente, although the search column is the
// customer's name.
qint64 PesquisarPlacas(TTipoPesquisa tipo, const ExecutorPesquisaGeral& executar)
{
    return codigoEscolhido(tipo, ConfigPesquisaPlacas(), executar);
}

}  // namespace UFuncoesGerais
