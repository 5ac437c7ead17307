/*
 * Queries vendas1 for the rows of the maintenance list, derives from a row the commands it allows
 * and the colour it gets, and writes the notes, the totals and the duplicate of a sale. The three
 * list queries share one SELECT, so a Registro from any of them carries the fields that
 * EstadoComandos and CorLinha read. The statements that write notes and totals test lancado again
 * in their own WHERE, because the row on screen may be older than the table. Duplicating runs
 * under a hold on the station, and the export reads its own set of columns.
 */
#include "sales/maintenance/lista_vendas.h"

#include "reports/planilha.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/screen/venda_pendente.h"

#include <QDir>
#include <QFile>

namespace UFuncoesVendas {

namespace {

QString Lv(const char* t) { return QString::fromUtf8(t); }
QString NLv(qint64 n) { return QString::number(n); }
// The columns the list shows and its commands read.
const QString kSelectLista = QStringLiteral(
    "SELECT numero, numero_cfe, np, documento, possui_nota, numero_protocolo, emissao, hora, estacao, tipo, codigo_cliente, "
    "nome_cliente, codigo_vendedor, nome_vendedor, sub_total, desconto, total, lancado, nome_usuario, codigo_rastreio, obs1, "
    "obs2, obs3, obs4, cpf_cnpj_cliente, dinheiro, cheque_bom, cheque_pre, ticket, cartao, outros, vale_compra, placa, "
    "frota FROM vendas1 WHERE lancado IN ('S', 'N') ");

}  // namespace

// The columns and their headings are two lists matched by position, 22 in each, with placa and
// frota standing twice in both. A column added to one needs its heading at the same place in the
// other.
shell::ConfigPesquisa ConfigPesquisaVendas()
{
    shell::ConfigPesquisa c;
    c.tabela = Lv("vendas1");
    c.chave = Lv("numero");
    c.colunaPesquisa = Lv("numero");
    c.colunas = Lv("numero_protocolo, numero, documento, emissao, tipo, codigo_cliente, nome_cliente, placa, frota, "
                   "codigo_vendedor, nome_vendedor, sub_total, desconto, total, lancado, nome_usuario, obs1, obs2, obs3, obs4, "
                   "placa, frota");
    c.filtro = Lv("lancado in ('S', 'N')");
    c.titulo = Lv("Pesquisa De Vendas");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.descricoes = {Lv("Nº Protocolo"), Lv("Lançamento"), Lv("Documento"), Lv("Emissão"), Lv("Tipo"), Lv("Código Cliente"),
                    Lv("Cliente"), Lv("Placa"), Lv("Frota"), Lv("Código Vendedor"), Lv("Vendedor"), Lv("Sub-Total"),
                    Lv("Desconto"), Lv("Total"), Lv("Lançado"), Lv("Usuário"), Lv("Obs1"), Lv("Obs2"), Lv("Obs3"),
                    Lv("Obs4"), Lv("Placa"), Lv("Frota")};
    c.nome = Lv("PesquisaDadosVendas");
    return c;
}

shell::ConfigPesquisa ConfigPesquisaProdutosVendidos()
{
    shell::ConfigPesquisa c;
    c.tabela = Lv("vendas2 v2, vendas1 v1");
    c.chave = Lv("numero");
    c.colunaPesquisa = Lv("v2.nome_produto");
    c.colunas = Lv("v2.codigo_produto, v2.nome_produto, v1.emissao, v2.numero, v2.valor_un, v2.qtd, v2.valor_total");
    // This is the join itself: the two tables are only separated by a comma, so without it every
    // item would be paired with every sale. The posting status is not tested here; VendaUnica
    // tests it when it reads a number.
    c.filtro = Lv("v1.numero = v2.numero");
    c.titulo = Lv("Pesquisa De Produtos");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdSimples;
    c.descricoes = {Lv("Código"), Lv("Nome"), Lv("Emissão"), Lv("Numero"), Lv("Valor UN"), Lv("QTD"), Lv("Valor Total")};
    c.nome = Lv("PesquisaProdutos");
    return c;
}

QString NomeDoCliente(QSqlDatabase db, int codigo)
{
    return Registro::Primeiro(db, Lv("SELECT nome FROM clientes WHERE codigo = $1::integer"), {NLv(codigo)}).Texto(Lv("nome"));
}

std::vector<Registro> VendasPeriodo(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    // The shared SELECT already ends inside a WHERE, so each query goes on with AND. BETWEEN takes
    // in both end days, and dates travel as ISO text so that the cast does not depend on the
    // server's date style.
    return Registro::Ler(db, kSelectLista + Lv("AND emissao BETWEEN $1::date AND $2::date ORDER BY numero, emissao"),
                         {de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
}

std::vector<Registro> VendaUnica(QSqlDatabase db, int numero)
{
    return Registro::Ler(db, kSelectLista + Lv("AND numero = $1::integer ORDER BY numero"), {NLv(numero)});
}

std::vector<Registro> VendasCliente(QSqlDatabase db, int cliente, std::optional<std::pair<QDate, QDate>> periodo)
{
    if (!periodo)
        return Registro::Ler(db, kSelectLista + Lv("AND codigo_cliente = $1::integer ORDER BY numero, emissao"), {NLv(cliente)});
    // The placeholders go by number, not by where they appear: $1 stays the customer in both
    // statements, and the dates are $2 and $3.
    return Registro::Ler(db, kSelectLista + Lv("AND emissao BETWEEN $2::date AND $3::date AND codigo_cliente = $1::integer "
                                               "ORDER BY numero, emissao"),
                         {NLv(cliente), periodo->first.toString(Qt::ISODate), periodo->second.toString(Qt::ISODate)});
}

qint64 UltimoCfe(QSqlDatabase db)
{
    // MAX skips nulls, so the COALESCE matters when no sale has a number: the result is then 0,
    // the value CorLinha takes as no CF-e at all.
    return Registro::Primeiro(db, Lv("SELECT MAX(COALESCE(numero_cfe, 0)) AS ultimo_cfe FROM vendas1")).Inteiro(Lv("ultimo_cfe"));
}

ComandosVenda EstadoComandos(const Registro& v, bool temItens, bool temServicos)
{
    ComandosVenda c;
    // Only 'S' counts as posted; an empty status falls with the open sales.
    const bool lancada = v.Texto(Lv("lancado")).trimmed().toUpper() == QLatin1String("S");
    const QString np = v.Texto(Lv("np")).trimmed().toUpper();
    c.estornar = lancada;
    // Either mark is enough to print. With np 'S' and lancado 'N', the sale can be printed and its
    // notes edited, but it cannot be reversed.
    c.imprimir = np == QLatin1String("S") || lancada;
    c.produtos = temItens;
    c.servicos = temServicos;
    c.gerarFiscal = np == QLatin1String("P");
    c.editarObservacoes = !lancada;
    return c;
}

bool TemItens(QSqlDatabase db, int numero)
{
    return Registro::Primeiro(db, Lv("SELECT pk FROM vendas2 WHERE numero = $1::integer LIMIT 1"), {NLv(numero)}).Existe();
}

bool TemServicos(QSqlDatabase db, int numero)
{
    return Registro::Primeiro(db, Lv("SELECT pk FROM vendas6 WHERE numero = $1::integer LIMIT 1"), {NLv(numero)}).Existe();
}

// Later tests override earlier ones. With ultimoCfe 120, a posted sale numbered 120 first gets the
// green of posted sales and then turns blue, while an open sale with the same number stays red. A
// status other than 'S' or 'N' leaves definida false.
CorVenda CorLinha(const Registro& v, qint64 ultimoCfe)
{
    CorVenda c;
    const QString l = v.Texto(Lv("lancado")).trimmed().toUpper();
    if (l == QLatin1String("S")) c = {true, QColor(0xC0, 0xDC, 0xC0), Qt::black, true};
    else if (l == QLatin1String("N")) c = {true, QColor(0xFF, 0x80, 0x80), Qt::white, true};
    // Without the test for 0, a shop with no CF-e yet would show in blue the posted sales whose
    // number is 0.
    if (ultimoCfe != 0 && l == QLatin1String("S") && v.Inteiro(Lv("numero_cfe")) == ultimoCfe)
        c = {true, QColor(0x00, 0x00, 0xFF), Qt::white, true};
    return c;
}

void GravarEspecificacao(QSqlDatabase db, int numero, const QString& texto)
{
    pgdireto::Executa(db, Lv("UPDATE vendas1 SET codigo_rastreio = $2 WHERE numero = $1::integer"), {NLv(numero), texto});
}

bool GravarObservacoes(QSqlDatabase db, int numero, const std::array<QString, 4>& obs)
{
    // The status is tested in the UPDATE itself, not read beforehand, so a sale posted in between
    // matches no row. RETURNING gives a row only when one was written; a number that does not
    // exist therefore also ends in false.
    const auto r = pgdireto::Executa(db, Lv("UPDATE vendas1 SET obs1 = $2, obs2 = $3, obs3 = $4, obs4 = $5 WHERE numero = "
                                            "$1::integer AND COALESCE(lancado, 'N') <> 'S' RETURNING numero"),
                                     {NLv(numero), obs[0], obs[1], obs[2], obs[3]});
    return !r.vazio();
}

void AtualizarTotais(QSqlDatabase db, int numero)
{
    // Items count only while devolvido is 'N', services in full. Items of 50.00 and 30.00, the
    // second returned, with a service of 20.00 and a discount of 5.00, give a sub-total of 70.00
    // and a total of 65.00. The inner COALESCE covers null values, the outer one a sale without
    // rows, where SUM gives null and would wipe out the whole sum.
    pgdireto::Executa(db, Lv("UPDATE vendas1 v SET sub_total = t.s, total = t.s - COALESCE(v.desconto, 0) FROM (SELECT "
                             "COALESCE((SELECT SUM(COALESCE(valor_total, 0)) FROM vendas2 WHERE numero = $1::integer AND "
                             "devolvido = 'N'), 0) + COALESCE((SELECT SUM(COALESCE(valor_total, 0)) FROM vendas6 WHERE "
                             "numero = $1::integer), 0) AS s) t WHERE v.numero = $1::integer AND v.lancado = 'N'"),
                      {NLv(numero)});
}

ResultadoDuplicacao DuplicarVenda(QSqlDatabase db, int numero, int estacao, int numeroCaixa, AberturaTelaVenda& tela,
                                  platform::Interlocutor& quem)
{
    const QString telaAberta = Lv("A tela de vendas está aberta nesta estação: conclua ou feche a venda em andamento "
                                  "antes de duplicar a venda.");
    if (tela.Aberta()) {
        quem.alerta(telaAberta);
        return {};
    }
    // Held for the whole hand-over, so that no other computer opens this station's screen between
    // the copy and the screen that takes it; the screen's own hold is the same session's.
    if (!ReservarEstacao(estacao, db)) {
        quem.alerta(telaAberta);
        return {};
    }
    // Gives the station back on every way out below: the declined question, the refused discard,
    // an exception from the copy and the normal end. It is created after the reservation
    // succeeded, so a refused one releases nothing.
    struct Liberar {
        QSqlDatabase db;
        int estacao;
        ~Liberar()
        {
            // A destructor that let an exception out would end the program, so the failure stops
            // here.
            try {
                LiberarEstacao(estacao, db);
            } catch (const std::exception&) {
                // the session that held it is gone, and the hold with it
            }
        }
    } liberar{db, estacao};
    // A kept sale is dropped before the copy, which needs the same work tables. Saying no leaves
    // it as it was.
    if (TelaVenda::LerVendaPendente(db, estacao)) {
        if (!quem.pergunta(Lv("Existe uma venda em andamento nesta estação, que será descartada para duplicar a venda "
                              "de nº ") +
                               NLv(numero) + Lv(". Deseja continuar?"),
                           QString(), false))
            return {};
        if (!TelaVenda::DescartarVendaPendente(db, estacao, quem)) return {};
    }
    // The hold is still in force while AbrirDuplicada runs, since liberar lives to the end of the
    // function. A failed copy opens nothing.
    ResultadoDuplicacao r = Duplicar(db, numero, estacao, numeroCaixa);
    if (r.duplicada) {
        quem.aviso(r.mensagem);
        tela.AbrirDuplicada();
    }
    return r;
}

QString ExportarManutencaoVendas(QSqlDatabase db, const QDate& de, const QDate& ate, const QString& pasta, QString* erro)
{
    const auto vendas = Registro::Ler(
        db, Lv("SELECT numero, np, numero_protocolo, emissao, hora, tipo, codigo_cliente, nome_cliente, codigo_vendedor, "
               "nome_vendedor, sub_total, desconto, total, lancado, nome_usuario, obs1, obs2, obs3, obs4, codigo_rastreio "
               "FROM vendas1 WHERE emissao BETWEEN $1::date AND $2::date ORDER BY numero"),
        {de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
    const QString arquivo = QDir(pasta).filePath(Lv("RELATORIO_DE_MANUTENCAO_VENDAS.xlsx"));
    // Clears the workbook of an earlier export under the same name; the result is ignored because
    // there may be none.
    QFile::remove(arquivo);
    relatorios::Planilha p(arquivo, Lv("Relatório Manutenção de Vendas"));
    relatorios::FormatoCelula titulo;
    titulo.negrito = titulo.borda = titulo.centralizado = true;
    p.texto(0, 2, Lv("RELATÓRIO MANUTENÇÃO DE VENDAS"), titulo);
    enum Tipo { Texto, Inteiro, Data, Dinheiro };
    struct Coluna {
        const char* titulo;
        double largura;
        const char* campo;
        Tipo tipo;
    };
    // One entry drives the heading, the width, the field read and the way it is written. The loops
    // below count to 21, the size of this table, so a new column needs both bounds changed and its
    // field added to the SELECT above.
    static const Coluna colunas[] = {
        {"LANÇAMENTO", 22, "numero", Texto},        {"NP", 5, "np", Texto},
        {"DOCUMENTO", 12, "numero", Texto},         {"Nº PROTOCOLO", 20, "numero_protocolo", Inteiro},
        {"EMISSAO", 10, "emissao", Data},           {"HORA", 8, "hora", Texto},
        {"VENDA A", 8, "tipo", Texto},              {"CODIGO", 8, "codigo_cliente", Texto},
        {"CLIENTE", 24, "nome_cliente", Texto},     {"CODIGO", 8, "codigo_vendedor", Texto},
        {"VENDEDOR", 16, "nome_vendedor", Texto},   {"SUBTOTAL", 16, "sub_total", Dinheiro},
        {"DESCONTO", 18, "desconto", Dinheiro},     {"TOTAL", 16, "total", Dinheiro},
        {"LANÇADO", 16, "lancado", Texto},          {"USUARIO", 16, "nome_usuario", Texto},
        {"OBS1", 25, "obs1", Texto},                {"OBS2", 25, "obs2", Texto},
        {"OBS3", 25, "obs3", Texto},                {"OBS4", 25, "obs4", Texto},
        {"ESPECIFICAÇÕES", 20, "codigo_rastreio", Texto}};
    relatorios::FormatoCelula cabecalho = titulo;
    cabecalho.fundo = QColor(0xFF, 0xFF, 0x00);
    relatorios::FormatoCelula data, dinheiro;
    data.formatoNumero = Lv("dd/mm/yyyy");
    dinheiro.formatoNumero = Lv("\"R$ \"#,##0.00_);(\"R$ \"#,##0.00)");
    for (int c = 0; c < 21; ++c) {
        p.texto(5, c, Lv(colunas[c].titulo), cabecalho);
        p.largura(c, colunas[c].largura);
    }
    // The headings take row index 5, so the sales begin at 6.
    int linha = 6;
    for (const Registro& v : vendas) {
        for (int c = 0; c < 21; ++c) {
            const Coluna& col = colunas[c];
            const QString campo = Lv(col.campo);
            // A null leaves the cell blank instead of showing an empty value as 0.00 or as a date.
            if (v.Nulo(campo)) continue;
            switch (col.tipo) {
            // The string_view makes this a comparison of characters; two plain char pointers would
            // compare addresses.
            case Texto: p.texto(linha, c, col.campo == std::string_view("hora") ? v.Hora(campo) : v.Texto(campo)); break;
            case Inteiro: p.numero(linha, c, v.Texto(campo).trimmed()); break;
            case Data:
                // A spreadsheet date is a count of days from 30 December 1899, made readable by
                // the cell format: 1 January 2024 goes in as 45292.
                p.numero(linha, c, NLv(QDate(1899, 12, 30).daysTo(v.Data(campo))), data);
                break;
            case Dinheiro: p.numero(linha, c, v.Moeda(campo).toString(2), dinheiro); break;
            }
        }
        ++linha;
    }
    // An empty path tells the caller to look at erro, which salvar was given to fill.
    if (!p.salvar(erro)) return {};
    return arquivo;
}

}  // namespace UFuncoesVendas
