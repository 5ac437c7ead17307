/*
 * Runs the customer and plate searches and reduces what the user picked to a numeric code. Each
 * search joins a ConfigPesquisa filled in here with an executor given by the caller, and both go
 * through codigoEscolhido. DialogoPesquisa builds the executor that opens the real search; another
 * callable of the same signature can take its place.
 */
#include "fiscal/nfe/desk/pesquisas_gerais.h"

#include "shell/principal/ui/frmpesquisa.h"

#include <QPointer>
#include <QWidget>

namespace UFuncoesGerais {

namespace {

// Returns 0 for each outcome without a usable code: another tipo, an empty executor, no record, no
// field "codigo", or a value that is not a positive number. A record with 37 gives 37; -1 or "abc"
// gives 0.
qint64 codigoEscolhido(TTipoPesquisa tipo, const shell::ConfigPesquisa& c, const ExecutorPesquisaGeral& executar)
{
    if (tipo != TTipoPesquisa::wPesquisaDados || !executar)
        return 0;
    const std::optional<QSqlRecord> r = executar(c);
    if (!r || !r->contains(QStringLiteral("codigo")))
        return 0;
    bool ok = false;
    const qint64 codigo = r->value(QStringLiteral("codigo")).toLongLong(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

}  // namespace

shell::ConfigPesquisa ConfigPesquisaClientes()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("CLIENTES");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    // CODIGO has to stay in this list, because codigoEscolhido looks the field up by name;
    // QSqlRecord ignores case there.
    c.colunas = QStringLiteral("CODIGO, NOME, (NOME_CIDADE || ' - ' || NOME_ESTADO) AS CIDADE_ESTADO, CNPJ, CPF");
    c.filtro = QStringLiteral("ATIVO = TRUE");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade-UF"), QStringLiteral("CNPJ"),
                    QStringLiteral("CPF")};
    c.tamanhos = {20, 50, 30, 20, 20};
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.titulo = QStringLiteral("Pesquisa de Clientes");
    c.largura = 720;
    c.comprimento = 1040;
    c.nome = QStringLiteral("PDClientes");
    return c;
}

shell::ConfigPesquisa ConfigPesquisaPlacas()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("Veiculos");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome_cliente");
    c.colunas = QStringLiteral("codigo, placa, codigo_cliente, nome_cliente");
    c.filtro = QStringLiteral("1 = 1");
    // the captions as the dialog has them, the first three ending in a comma
    c.descricoes = {QStringLiteral("Código,"), QStringLiteral("Placa,"), QStringLiteral("Codigo do Cliente,"), QStringLiteral("Nome")};
    c.tamanhos = {20, 50, 30, 20, 20};
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.titulo = QStringLiteral("Pesquisa de Placa");
    c.largura = 720;
    c.comprimento = 1040;
    c.nome = QStringLiteral("PDPlacas");
    return c;
}

ExecutorPesquisaGeral DialogoPesquisa(QSqlDatabase db, QWidget* pai)
{
    // QPointer becomes null when the widget is destroyed, so an executor that outlives it passes a
    // null parent, not a dangling one.
    QPointer<QWidget> janela(pai);
    return [db, janela](const shell::ConfigPesquisa& c) { return shell::ExecutarPesquisa(db, c, janela.data()); };
}

qint64 PesquisarCliente(TTipoPesquisa tipo, const ExecutorPesquisaGeral& executar)
{
    return codigoEscolhido(tipo, ConfigPesquisaClientes(), executar);
}

qint64 PesquisarPlacas(TTipoPesquisa tipo, const ExecutorPesquisaGeral& executar)
{
    return codigoEscolhido(tipo, ConfigPesquisaPlacas(), executar);
}

}  // namespace UFuncoesGerais
