/*
 * Edits a draft quote held in the station's temporary tables: a header, the items and the
 * services. Abrir creates and reserves the tables, Iniciar keeps or clears what an earlier quote
 * left in them, and Fechar gives up the reservation. A change to an item's figures reads the line
 * from its table, recalculates it in memory, checks that the figures fit the columns, writes it
 * and has the header totalled again. Finalizar checks the header, asks, hands the draft to Lancar
 * and starts the next one. The free functions take the connection and table name as arguments, so
 * they do not depend on the class.
 */
#include "orders/budgets/edicao_orcamento.h"

#include "cash/contexto_caixa.h"
#include "sales/drafts/edicao_rascunho.h"
#include "products/estoque.h"
#include "products/pesquisa_venda.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

namespace orders::orcamentos {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// Both return an optional to match the field lists, where nullopt stands for a cleared field.
std::optional<QString> moedaInclusao(Currency c) { return c.toString(2); }
std::optional<QString> decInclusao(Decimal d) { return d.toShortString(); }

// A flag is on for "S" in either case, with blanks around it ignored; an empty or different text
// is off.
bool simInclusao(const UFuncoesCaixa::LinhaParametros& p, const char* coluna)
{
    return p.Texto(QString::fromLatin1(coluna)).trimmed().toUpper() == QLatin1String("S");
}

// The price routines work on a LinhaPreco, so an item is copied out here, recalculated and brought
// back by precoNoItem.
LinhaPreco precoDoItem(const ItemOrcamento& i)
{
    LinhaPreco l;
    l.q = i.qtd;
    l.v = i.vista;
    l.p = i.prazo;
    l.d = i.desconto;
    l.c = i.custo;
    l.ml = i.ml;
    l.totalVista = i.totalVista;
    l.totalPrazo = i.totalPrazo;
    return l;
}

// Cost and discount are not brought back: a recalculation cannot change them on the item.
void precoNoItem(const LinhaPreco& l, ItemOrcamento& i)
{
    i.qtd = l.q;
    i.vista = l.v;
    i.prazo = l.p;
    i.ml = l.ml;
    i.totalVista = l.totalVista;
    i.totalPrazo = l.totalPrazo;
}

}  // namespace

// The order of these 18 columns is a contract with ItemOrcamentoDaLinha, which reads them by index
// 0 to 17. The query has to alias its table as w, since the interest subquery refers to
// w.codigo_produto. Interest comes from the current registry and is 0 when the product is missing
// or inactive. The caller names the code column, so tables that call it differently can share the
// list.
QString ColunasItemOrcamento(const QString& codigo)
{
    return QStringLiteral("pk, ") + codigo +
           QStringLiteral(", nome_produto, un, COALESCE(tipo, 'P'), codigo_produto IS NOT NULL, COALESCE(qtd, 0), "
                          "COALESCE(comprimento, 0), COALESCE(qtd_comprimento, 0), COALESCE(custo_un, 0), "
                          "COALESCE(custo_total, 0), COALESCE(ml, 0), COALESCE(valor_un_vista, 0), COALESCE(valor_un_prazo, "
                          "0), COALESCE(desconto, 0), COALESCE(valor_total_vista, 0), COALESCE(valor_total_prazo, 0), "
                          "COALESCE((SELECT p.juros FROM produtos p WHERE p.codigo = w.codigo_produto AND p.ativo = true), "
                          "0)");
}

ItemOrcamento ItemOrcamentoDaLinha(const std::vector<pgdireto::Valor>& l)
{
    ItemOrcamento i;
    i.pk = sqlv::Int(l[0]);
    i.codigo = sqlv::Txt(l[1]);
    i.nome = sqlv::Txt(l[2]);
    i.un = sqlv::Txt(l[3]);
    i.tipo = sqlv::Txt(l[4]);
    // PostgreSQL gives a boolean as the text "t" or "f".
    i.comProduto = sqlv::Txt(l[5]) == QLatin1String("t");
    i.qtd = sqlv::Dec(l[6]);
    i.comprimento = sqlv::Dec(l[7]);
    i.qtdComprimento = sqlv::Dec(l[8]);
    i.custo = sqlv::Moeda(l[9]);
    i.custoTotal = sqlv::Moeda(l[10]);
    i.ml = sqlv::Moeda(l[11]);
    i.vista = sqlv::Moeda(l[12]);
    i.prazo = sqlv::Moeda(l[13]);
    i.desconto = sqlv::Moeda(l[14]);
    i.totalVista = sqlv::Moeda(l[15]);
    i.totalPrazo = sqlv::Moeda(l[16]);
    i.juros = sqlv::Dec(l[17]);
    return i;
}

ParametrosInclusaoOrcamento ParametrosInclusaoOrcamento::Ler(QSqlDatabase db, int estacao)
{
    const auto o = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_orcamento"), db, estacao);
    ParametrosInclusaoOrcamento p;
    p.alterarNomeProduto = simInclusao(o, "permitir_alterar_nome_produto");
    // Reversed test: service work is on unless the parameter says "N", so an empty parameter
    // leaves it on, unlike the flags read by simInclusao.
    p.trabalhoServico = o.Texto(QStringLiteral("trabalho_servico")).trimmed().toUpper() != QLatin1String("N");
    p.alterarNomeServico = simInclusao(o, "altera_nome_servico");
    p.exibirMl = o.Logico(QStringLiteral("exibir_ml"));
    p.campoCusto = o.Logico(QStringLiteral("campo_custo"));
    p.alterarPrecoUn = simInclusao(o, "permite_alterar_preco_un");
    p.incluirAutomatico = simInclusao(o, "incluir_produto_automaticamente");
    // Where the parameter row has no such column, the default of the struct stays instead of being
    // overwritten with false.
    if (o.Tem(QStringLiteral("permitir_produto_sem_estoque")))
        p.permitirSemEstoque = o.Logico(QStringLiteral("permitir_produto_sem_estoque"));
    if (o.Tem(QStringLiteral("permite_qtd_negativa"))) p.permitirQtdNegativa = o.Logico(QStringLiteral("permite_qtd_negativa"));
    p.senhaValorUn = simInclusao(o, "pedir_senha_alterar_valorun");
    p.cliente = LerPoliticaCliente(db, estacao, QStringLiteral("parametros_orcamento"));
    return p;
}

// The initialisers read sessao_ and not the parameter, which has been moved from. Members are
// initialised in the order of their declaration, so sessao_ must be declared before cfg_, p_, t_
// and produtos_, and cfg_ before modo_.
InclusaoOrcamento::InclusaoOrcamento(QSqlDatabase db, SessaoOrcamento sessao, ServicosInclusaoOrcamento servicos)
    : db_(db),
      sessao_(std::move(sessao)),
      servicos_(std::move(servicos)),
      cfg_(ConfigOrcamento::Ler(db, sessao_.estacao)),
      p_(ParametrosInclusaoOrcamento::Ler(db, sessao_.estacao)),
      t_(TabelasOrcamento(sessao_.estacao)),
      modo_(ModoArredondamento(cfg_.modoArredondamento)),
      produtos_(UFuncoesProdutos::LerConfiguracao(db, sessao_.estacao))
{
    // liberar calls this callback without testing it, so an absent one is replaced by the
    // program's own manager check.
    if (!servicos_.liberarGerente) servicos_.liberarGerente = [] { return UFuncoesUsuarios::VerficaUsuarioGerente(); };
}

// The tables are created first because the reservation is made on them. A reservation of 0 means
// they are taken: the user is told, and the caller must not go on editing.
bool InclusaoOrcamento::Abrir()
{
    t_.CriarTabelas(db_);
    reserva_ = ReservarNaSessao(db_, t_);
    if (reserva_ == 0) interlocutor().alerta(t_.MensagemOcupado());
    return reserva_ != 0;
}

void InclusaoOrcamento::Fechar()
{
    SoltarDaSessao(db_, t_, reserva_);
    // Back to 0, the value that stands for no reservation held.
    reserva_ = 0;
}

// Returns whether the earlier draft was kept. With lines present and `perguntar` set, the user
// decides; in the other cases duplicado_ does. Iniciar(false) on a draft that is not a duplicate
// therefore clears it without a question.
bool InclusaoOrcamento::Iniciar(bool perguntar)
{
    // The settings are read again for each quote, so changed parameters take effect without
    // building the object anew.
    cfg_ = ConfigOrcamento::Ler(db_, sessao_.estacao);
    p_ = ParametrosInclusaoOrcamento::Ler(db_, sessao_.estacao);
    modo_ = ModoArredondamento(cfg_.modoArredondamento);
    produtos_ = UFuncoesProdutos::LerConfiguracao(db_, sessao_.estacao);
    bool manter = duplicado_;
    if (t_.Linhas(db_, kItens) > 0 || t_.Linhas(db_, kServicos) > 0)
        manter = perguntar ? interlocutor().pergunta(QStringLiteral("Existe um orçamento que não foi finalizado, deseja recuperar?"))
                           : duplicado_;
    if (!manter) t_.Limpar(db_);
    const QString hoje = sessao_.hoje.toString(Qt::ISODate);
    // A draft that is kept, perhaps from an earlier day, gets today's date as well.
    sqlv::Q(db_, QStringLiteral("UPDATE %1 SET emissao = $1::date").arg(t_.Nome(kCabecalho)), {hoje});
    // NOT EXISTS keeps the table at one header: a recovered one stays with its customer and
    // seller, and a cleared table gets a new one with the user's login and the standard validity.
    sqlv::Q(db_,
            QStringLiteral("INSERT INTO %1 (numero, nome_usuario, qtd_dias_validade_precos, lancado, venda, emissao) SELECT "
                           "0, $1, $2::integer, 'N', 'N', $3::date WHERE NOT EXISTS (SELECT 1 FROM %1)")
                .arg(t_.Nome(kCabecalho)),
            {sessao_.login, QString::number(cfg_.validadePadrao), hoje});
    face_ = 0;
    if (manter) {
        const CabecalhoOrcamento c = Cabecalho();
        // face_ lives in memory and not in the draft, so for a recovered customer it has to be
        // worked out again.
        if (p_.cliente.exibirStatusDebito && !c.codigoCliente.isEmpty())
            face_ = LerSituacaoCliente(db_, c.codigoCliente.toInt(), p_.cliente, sessao_.hoje).face;
        // A kept draft gets a fresh blank line to type in; NovoItem also removes a blank one left
        // from before.
        NovoItem();
    }
    Totalizar(2);
    return manter;
}

CabecalhoOrcamento InclusaoOrcamento::Cabecalho() const
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, emissao, "
                                               "COALESCE(qtd_dias_validade_precos, 0), COALESCE(total_vista, 0), "
                                               "COALESCE(total_prazo, 0), COALESCE(desconto, 0), COALESCE(desconto_porc, 0), "
                                               "COALESCE(total_ml_vista, 0), COALESCE(total_ml_prazo, 0), obs1, obs2, obs3, "
                                               "obs4 FROM %1 LIMIT 1")
                                    .arg(t_.Nome(kCabecalho)));
    CabecalhoOrcamento c;
    // Without a header row the caller gets a default header, whose empty customer code makes
    // Finalizar stop at its first check.
    if (r.vazio()) return c;
    const auto& l = r.linhas[0];
    c.codigoCliente = sqlv::Txt(l[0]);
    c.nomeCliente = sqlv::Txt(l[1]);
    c.codigoVendedor = sqlv::Txt(l[2]);
    c.nomeVendedor = sqlv::Txt(l[3]);
    c.emissao = QDate::fromString(sqlv::Txt(l[4]), Qt::ISODate);
    c.validade = sqlv::Int(l[5]);
    c.totalVista = sqlv::Moeda(l[6]);
    c.totalPrazo = sqlv::Moeda(l[7]);
    c.desconto = sqlv::Moeda(l[8]);
    c.descontoPorc = sqlv::Moeda(l[9]);
    c.mlVista = sqlv::Moeda(l[10]);
    c.mlPrazo = sqlv::Moeda(l[11]);
    // The notes are the columns after the twelve read above: indexes 12 to 15.
    for (int i = 0; i < 4; ++i) c.obs[i] = sqlv::Txt(l[size_t(12 + i)]);
    return c;
}

std::vector<ItemOrcamento> InclusaoOrcamento::Itens() const
{
    std::vector<ItemOrcamento> v;
    // The blank entry line is listed too, as nothing filters on codigo_produto; comProduto tells
    // it apart.
    for (const auto& l : sqlv::Q(db_, QStringLiteral("SELECT %1 FROM %2 w ORDER BY pk").arg(ColunasItemOrcamento(QStringLiteral("codigo_string")), t_.Nome(kItens))).linhas)
        v.push_back(ItemOrcamentoDaLinha(l));
    return v;
}

std::vector<ServicoOrcamento> InclusaoOrcamento::Servicos() const
{
    std::vector<ServicoOrcamento> v;
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT pk, codigo_servico, nome_servico, COALESCE(qtd, 0), COALESCE(valor_un, 0), "
                                               "COALESCE(valor_total, 0) FROM %1 ORDER BY pk")
                                    .arg(t_.Nome(kServicos)));
    for (const auto& l : r.linhas) {
        ServicoOrcamento s;
        s.pk = sqlv::Int(l[0]);
        s.codigo = sqlv::Txt(l[1]);
        s.nome = sqlv::Txt(l[2]);
        s.qtd = sqlv::Dec(l[3]);
        s.valor = sqlv::Moeda(l[4]);
        s.total = sqlv::Moeda(l[5]);
        v.push_back(s);
    }
    return v;
}

// Throws when the line is gone, so the edit methods need no test of their own. They call it
// outside any try block, and the exception reaches their caller.
ItemOrcamento InclusaoOrcamento::item(int pk) const
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT %1 FROM %2 w WHERE pk = $1::integer").arg(ColunasItemOrcamento(QStringLiteral("codigo_string")), t_.Nome(kItens)),
                           {QString::number(pk)});
    if (r.vazio()) throw ERascunho(QStringLiteral("A linha do orçamento não existe mais."));
    return ItemOrcamentoDaLinha(r.linhas[0]);
}

bool InclusaoOrcamento::Cliente(const QString& texto)
{
    const QString t = texto.trimmed();
    const QString cab = t_.Nome(kCabecalho);
    // Cleared before the checks, so a refused or emptied customer does not leave the previous
    // one's status showing.
    face_ = 0;
    if (t.isEmpty()) {
        GravarCampos(db_, cab, 0, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}});
        return false;
    }
    // Text that is not a number converts to 0 and is looked up as customer 0.
    const SituacaoCliente s = LerSituacaoCliente(db_, t.toInt(), p_.cliente, sessao_.hoje);
    if (!s.encontrado) {
        GravarCampos(db_, cab, 0, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}});
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    // The customer is written after the policy has accepted it; a refusal empties code and name,
    // so the customer chosen before does not remain either.
    if (!AceitaCliente(s, p_.cliente, interlocutor())) {
        GravarCampos(db_, cab, 0, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}});
        return false;
    }
    std::vector<CampoRascunho> campos{{"codigo_cliente", QString::number(t.toInt())}};
    // A customer of another kind keeps the name the field held.
    if (!s.nome.isEmpty()) campos.push_back({"nome_cliente", s.nome});
    GravarCampos(db_, cab, 0, campos);
    if (p_.cliente.exibirStatusDebito) face_ = s.face;
    // Code 0 may be stored, but it does not count as a customer chosen.
    return t.toInt() != 0;
}

void InclusaoOrcamento::NomeCliente(const QString& nome)
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"nome_cliente", TextoOuNulo(nome.toUpper())}});
}

bool InclusaoOrcamento::Vendedor(const QString& texto)
{
    return GravarVendedorRascunho(db_, t_.Nome(kCabecalho), texto, interlocutor());
}

void InclusaoOrcamento::Validade(int dias)
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0, {{"qtd_dias_validade_precos", QString::number(dias)}});
}

// The parameter is a reference to an array of exactly four, so passing an array of another size
// does not compile.
void InclusaoOrcamento::Observacoes(const QString (&obs)[4])
{
    GravarCampos(db_, t_.Nome(kCabecalho), 0,
                 {{"obs1", TextoOuNulo(obs[0])}, {"obs2", TextoOuNulo(obs[1])}, {"obs3", TextoOuNulo(obs[2])},
                  {"obs4", TextoOuNulo(obs[3])}});
}

// Lines without a product are removed first, which leaves one blank line at a time. The pk of an
// earlier blank line is no longer valid afterwards.
int InclusaoOrcamento::NovoItem()
{
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE codigo_produto IS NULL").arg(t_.Nome(kItens)));
    return anexarItem();
}

// Adds a line without the clean-up of NovoItem, so that Produto can append the components of a kit
// without touching other rows.
int InclusaoOrcamento::anexarItem()
{
    return sqlv::Int(sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (qtd) VALUES (1) RETURNING pk").arg(t_.Nome(kItens))).linhas[0][0]);
}

// Works like NovoItem: services without a code are dropped before the new line is added. Price and
// total start at 0, not null.
int InclusaoOrcamento::NovoServico()
{
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE codigo_servico IS NULL").arg(t_.Nome(kServicos)));
    return sqlv::Int(
        sqlv::Q(db_, QStringLiteral("INSERT INTO %1 (qtd, valor_un, valor_total) VALUES (1, 0, 0) RETURNING pk").arg(t_.Nome(kServicos)))
            .linhas[0][0]);
}

bool InclusaoOrcamento::ExcluirItem(int pk)
{
    // The pk is tested first, so with no line selected no question appears.
    if (pk <= 0 || !interlocutor().pergunta(QStringLiteral("Deseja Realmente Excluir Este Registro?"))) return false;
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer").arg(t_.Nome(kItens)), {QString::number(pk)});
    Totalizar(2);
    return true;
}

bool InclusaoOrcamento::ExcluirServico(int pk)
{
    // Same order as for items; the total has to be renewed because services are part of the quote
    // as well.
    if (pk <= 0 || !interlocutor().pergunta(QStringLiteral("Deseja Realmente Excluir Este Registro?"))) return false;
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer").arg(t_.Nome(kServicos)), {QString::number(pk)});
    Totalizar(2);
    return true;
}

// The keys are compared by content, so any pointer to the same column name finds its label. A
// column without a label is shown under its own name.
QString RotuloDaLinhaOrcamento(const char* coluna)
{
    static const std::map<std::string_view, const char*> kRotulos{
        {"qtd", "QTD"},
        {"valor_un_vista", "Valor UN V."},
        {"valor_un_prazo", "Valor UN P."},
        {"valor_total_vista", "Valor Total V."},
        {"valor_total_prazo", "Valor Total P."},
        {"ml", "% ML"},
        {"comprimento", "Comprimento"},
        {"qtd_comprimento", "QTD Comprimento"},
        {"custo_total", "Custo Total"},
        {"valor_un", "Valor Unitário"},
        {"valor_total", "TOTAL"},
    };
    const auto it = kRotulos.find(coluna);
    return it == kRotulos.end() ? QString::fromLatin1(coluna) : QString::fromUtf8(it->second);
}

// An absent value passes, since it means an emptied field that the caller replaces. The typed
// figure is tested by itself before any calculation, so the refusal names the field the user typed
// in and not a total derived from it.
bool FiguraCabe(QSqlDatabase db, const QString& tabela, const char* coluna, const std::optional<Decimal>& valor,
                platform::Interlocutor& quem)
{
    return !valor || CamposCabem(db, tabela, {{coluna, decInclusao(*valor)}}, RotuloDaLinhaOrcamento, quem);
}

// Turns a money overflow inside `calculo` into a message and false; other exceptions pass through.
// The 16-digit figure is a probe: if the total's column cannot hold it, CamposCabem gives the
// refusal, otherwise the alert here does, so one message appears either way. Changes made by
// `calculo` before the overflow are not undone, so callers return without writing.
bool TotalCabeNaMoeda(QSqlDatabase db, const QString& tabela, const char* colunaTotal, platform::Interlocutor& quem,
                      const std::function<void()>& calculo)
{
    try {
        calculo();
        return true;
    } catch (const std::overflow_error&) {
        // a figure past every money value: its column's refusal names it
        if (CamposCabem(db, tabela, {{colunaTotal, QStringLiteral("1000000000000000")}}, RotuloDaLinhaOrcamento, quem))
            quem.alerta(QStringLiteral("Valor acima do permitido em \"%1\" !").arg(RotuloDaLinhaOrcamento(colunaTotal)));
        return false;
    }
}

bool InclusaoOrcamento::gravarItem(const ItemOrcamento& l, bool comPrecos)
{
    std::vector<CampoRascunho> c{{"qtd", decInclusao(l.qtd)},
                                 {"valor_un_vista", moedaInclusao(l.vista)},
                                 {"valor_un_prazo", moedaInclusao(l.prazo)},
                                 {"valor_total_vista", moedaInclusao(l.totalVista)},
                                 {"valor_total_prazo", moedaInclusao(l.totalPrazo)},
                                 {"ml", moedaInclusao(l.ml)},
                                 {"comprimento", decInclusao(l.comprimento)},
                                 {"qtd_comprimento", decInclusao(l.qtdComprimento)}};
    if (p_.campoCusto) c.push_back({"custo_total", moedaInclusao(l.custoTotal)});
    // Erases by position: indexes 1 and 2 are the two unit prices, so the first three entries of
    // the list must keep their order. custo_total is appended at the end and shifts nothing.
    // Quantity and length edits pass false here and leave the stored unit prices alone.
    if (!comPrecos) c.erase(c.begin() + 1, c.begin() + 3);
    // a barcode read into a quantity or a price: named by its field, not the server's overflow
    if (!CamposCabem(db_, t_.Nome(kItens), c, RotuloDaLinhaOrcamento, interlocutor())) return false;
    GravarCampos(db_, t_.Nome(kItens), l.pk, c);
    return true;
}

// Takes the product off the line but keeps the row, so its pk stays valid for another code. The
// stock refusal passes comQtd to drop quantity and totals too; a code not found does not.
void InclusaoOrcamento::limparItem(int pk, bool comQtd)
{
    std::vector<CampoRascunho> c{{"codigo_string", std::nullopt}, {"codigo_produto", std::nullopt},
                                 {"nome_produto", std::nullopt},  {"un", std::nullopt},
                                 {"valor_un_vista", QStringLiteral("0")}, {"valor_un_prazo", QStringLiteral("0")},
                                 {"custo_un", std::nullopt},      {"aliquota", std::nullopt},
                                 {"icms", std::nullopt}};
    if (comQtd) {
        c.push_back({"qtd", QStringLiteral("0")});
        c.push_back({"valor_total_vista", std::nullopt});
        c.push_back({"valor_total_prazo", std::nullopt});
    }
    GravarCampos(db_, t_.Nome(kItens), pk, c);
}

// The stock check of a line: no stock loses the product; less than the quantity zeroes it.
bool InclusaoOrcamento::conferirEstoque(const ItemOrcamento& l)
{
    // An empty code is looked up as 0, and a missing or inactive product counts as stock 0. With
    // stock 3, a quantity of 3 passes and 5 is refused with the product kept; with stock 0 or
    // below, the product goes. Both refusals write to the line, so the caller has to total the
    // quote again.
    const auto r = sqlv::Q(db_, QStringLiteral("select COALESCE(estoque, 0) from produtos where codigo = $1::bigint and ativo = true"),
                           {l.codigo.isEmpty() ? QStringLiteral("0") : l.codigo});
    const Decimal estoque = r.vazio() ? Decimal() : sqlv::Dec(r.linhas[0][0]);
    if (!(estoque > Decimal())) {
        interlocutor().alerta(QStringLiteral("Produto Sem Estoque!"));
        limparItem(l.pk, true);
        return false;
    }
    if (estoque < l.qtd) {
        interlocutor().alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque - Quantidade em Estoque = ") +
                        estoque.toShortString(QLatin1Char(',')));
        GravarCampos(db_, t_.Nome(kItens), l.pk,
                     {{"qtd", QStringLiteral("0")}, {"valor_total_vista", std::nullopt}, {"valor_total_prazo", std::nullopt}});
        return false;
    }
    return true;
}

// Nothing is logged when the manager refuses. The user goes into the log as id and login: id 7
// with login ana gives "7-ana".
bool InclusaoOrcamento::liberar(const QString& acao, const QString& tela)
{
    if (!servicos_.liberarGerente()) return false;
    const QDateTime agora = servicos_.agora();
    UFuncoesUsuarios::LogGerente(QString::number(sessao_.idUsuario) + QStringLiteral("-") + sessao_.login,
                                 UFuncoesUsuarios::usuario_gerente(), agora.date(), agora, tela, acao, db_);
    return true;
}

bool InclusaoOrcamento::Produto(int pk, const QString& texto)
{
    const QString t = texto.trimmed();
    // An empty text skips the search and takes the path of a product not found, but without a
    // message.
    const auto achado = t.isEmpty() ? UFuncoesGerais::ResultadoPesquisaVenda{}
                                    : UFuncoesGerais::PesquisarProdutos(db_, t, UFuncoesGerais::EtiquetaBalanca{}, false);
    if (!achado.produto) {
        limparItem(pk, false);
        // A reason given by the search takes precedence over the general message.
        if (!achado.recusa.isEmpty())
            interlocutor().alerta(achado.recusa);
        else if (!t.isEmpty())
            interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        Totalizar(2);
        return false;
    }
    std::vector<UFuncoesGerais::ProdutoVenda> linhas{*achado.produto};
    // When kits are not controlled as such, a kit is replaced by its components. The first takes
    // the line being edited, the others get lines of their own.
    if (achado.produto->tipo.trimmed().toUpper() == QLatin1String("K") && !cfg_.controlarKits)
        linhas = UFuncoesGerais::ComponentesKit(db_, achado.produto->codigo, false);
    bool tomado = false;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const UFuncoesGerais::ProdutoVenda& x = linhas[i];
        ItemOrcamento l = i == 0 ? item(pk) : item(anexarItem());
        // The first line falls back to 1 when the search gives no positive quantity; further
        // components keep the quantity of the kit as it stands.
        l.qtd = x.qtd > Decimal() || i > 0 ? x.qtd : Decimal::fromInt(1);
        l.codigo = QString::number(x.codigo);
        // Written before the stock check on purpose: conferirEstoque clears fields of this row,
        // and a later write would put the refused product back.
        GravarCampos(db_, t_.Nome(kItens), l.pk,
                     {{"codigo_string", l.codigo}, {"codigo_produto", l.codigo}, {"nome_produto", x.nome},
                      {"un", x.un}, {"tipo", TextoOuNulo(x.tipo.trimmed().toUpper())}, {"qtd", decInclusao(l.qtd)}});
        if (p_.campoCusto) l.custoTotal = x.custo.toCurrency();
        // A refusal ends the whole loop. Components taken before it stay in the quote, and the
        // result stays true for them.
        if (!p_.permitirSemEstoque && !conferirEstoque(l)) break;
        std::vector<CampoRascunho> extra;
        if (x.usaTabelaPreco) {
            const std::vector<LinhaTabelaPreco> tabelas = TabelasDePreco(db_, l.codigo);
            if (tabelas.empty()) {
                interlocutor().alerta(QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
                limparItem(l.pk, false);
                break;
            }
            const auto escolha = servicos_.escolherTabela ? servicos_.escolherTabela(tabelas) : std::nullopt;
            // The chosen table sets one price for both cash and term, and its own quantity, or 1
            // if that is not positive. With no choice made, the line goes on with the prices it
            // was read with.
            if (escolha) {
                l.vista = l.prazo = escolha->preco;
                l.qtd = escolha->qtd > Decimal() ? escolha->qtd : Decimal::fromInt(1);
                extra.push_back({"comissao_tabela_preco", moedaInclusao(escolha->comissao)});
                extra.push_back({"nome_tabela_preco", escolha->tabela});
            }
        } else {
            // An invalid date becomes nullopt, so an open promotion limit is not handed over as a
            // date.
            const auto data = [](const QDate& d) { return d.isValid() ? std::optional<QDate>(d) : std::nullopt; };
            // The namespace is needed: inside the class the plain name finds the member
            // PrecoVista, which edits a line.
            l.vista = orcamentos::PrecoVista(x.precoVista.toCurrency(), x.precoPromocao.toCurrency(), sessao_.hoje,
                                             data(x.inicioPromocao), data(x.fimPromocao));
            l.prazo = x.precoPrazo.toCurrency();
        }
        l.custo = x.custo.toCurrency();
        l.ml = x.ml.toCurrency();
        l.desconto = Currency();
        // When R gives no value, the total read from the row stays.
        if (const auto tv = R(l.qtd * Decimal::fromCurrency(l.vista), modo_)) l.totalVista = *tv;
        if (const auto tp = R(l.qtd * Decimal::fromCurrency(l.prazo), modo_)) l.totalPrazo = *tp;
        extra.push_back({"custo_un", moedaInclusao(l.custo)});
        extra.push_back({"desconto", QStringLiteral("0")});
        if (!x.aliquota.trimmed().isEmpty()) extra.push_back({"aliquota", x.aliquota.trimmed()});
        GravarCampos(db_, t_.Nome(kItens), l.pk, extra);
        // gravarItem can still refuse a figure too large for its column, so the product counts as
        // taken after this write.
        if (gravarItem(l, true)) tomado = true;
    }
    // Reached after a break as well, so the header also follows lines that a refusal has cleared.
    Totalizar(2);
    return tomado;
}

// An emptied field counts as 0. A negative quantity, where not permitted, is announced and
// replaced by 1, and the edit goes on with that value.
bool InclusaoOrcamento::Quantidade(int pk, std::optional<Decimal> q)
{
    ItemOrcamento l = item(pk);
    const QString tabela = t_.Nome(kItens);
    if (!FiguraCabe(db_, tabela, "qtd", q, interlocutor())) return false;
    if (!p_.permitirQtdNegativa && q && q->isNegative()) {
        interlocutor().alerta(QStringLiteral("Quantidade não pode ser menor que 0!"));
        q = Decimal::fromInt(1);
    }
    l.qtd = q.value_or(Decimal());
    // The failed check has already changed the row, hence the new total before leaving. The other
    // refusals in this method write nothing and return directly.
    if (!p_.permitirSemEstoque && l.comProduto && !conferirEstoque(l)) {
        Totalizar(2);
        return false;
    }
    if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(produtos_, l.un, l.qtd, interlocutor()))
        return false;
    if (!TotalCabeNaMoeda(db_, tabela, "valor_total_vista", interlocutor(), [&] {
            LinhaPreco pr = precoDoItem(l);
            RecalcularLinha(pr, modo_);
            precoNoItem(pr, l);
            // The piece count follows the typed quantity, when the line works with lengths, so
            // that both describe the same amount.
            if (cfg_.trabalharComprimento && l.comprimento > Decimal() && l.qtdComprimento > Decimal())
                l.qtdComprimento = PecasPorQtd(l.qtd, l.comprimento);
            if (p_.campoCusto) l.custoTotal = l.custo * l.qtd;
        }))
        return false;
    // Without prices: a new quantity changes the totals and leaves the unit prices as stored.
    if (!gravarItem(l, false)) return false;
    Totalizar(2);
    return true;
}

// A new cash price also moves the margin and the term price. Lowering it may need a manager: with
// the password parameter on, going from 50.00 to 45.00 asks, and going to 55.00 does not.
void InclusaoOrcamento::PrecoVista(int pk, std::optional<Decimal> v)
{
    ItemOrcamento l = item(pk);
    const QString tabela = t_.Nome(kItens);
    if (!FiguraCabe(db_, tabela, "valor_un_vista", v, interlocutor())) return;
    const Currency antigo = l.vista;
    l.vista = v.value_or(Decimal()).toCurrency();
    LinhaPreco pr = precoDoItem(l);
    if (l.vista < antigo && p_.senhaValorUn &&
        !liberar(QStringLiteral("Alterou Valor Unitário"), QStringLiteral("Inclusão de Orçamentos"))) {
        // Refused by the manager: pr was built with the new price, so the old one is put back and
        // the line recalculated from it before being written.
        pr.v = antigo;
        RecalcularLinha(pr, modo_);
        precoNoItem(pr, l);
        if (gravarItem(l, true)) Totalizar(1);
        return;
    }
    if (!TotalCabeNaMoeda(db_, tabela, "valor_total_vista", interlocutor(), [&] {
            RecalcularLinha(pr, modo_);
            // Margin and term price are derived from the cash price after the first pass. The
            // second pass brings the term total in line with the term price just set. A line
            // without cost keeps its margin, as there is nothing to measure it against.
            if (pr.c > Currency() && p_.exibirMl) pr.ml = orcamentos::Margem(pr.v, pr.c);
            pr.p = orcamentos::PrecoPrazo(pr.v, l.juros);
            RecalcularLinha(pr, modo_);
            precoNoItem(pr, l);
        }))
        return;
    if (gravarItem(l, true)) Totalizar(2);
}

// Changes the term side alone: unlike PrecoVista, it derives neither the cash price nor the margin
// from the typed value.
void InclusaoOrcamento::PrecoPrazo(int pk, std::optional<Decimal> p)
{
    ItemOrcamento l = item(pk);
    const QString tabela = t_.Nome(kItens);
    if (!FiguraCabe(db_, tabela, "valor_un_prazo", p, interlocutor())) return;
    LinhaPreco pr = precoDoItem(l);
    pr.p = p.value_or(Decimal()).toCurrency();
    if (!TotalCabeNaMoeda(db_, tabela, "valor_total_prazo", interlocutor(), [&] {
            RecalcularLinha(pr, modo_);
            precoNoItem(pr, l);
        }))
        return;
    if (gravarItem(l, true)) Totalizar(2);
}

void InclusaoOrcamento::Margem(int pk, std::optional<Decimal> m)
{
    ItemOrcamento l = item(pk);
    const QString tabela = t_.Nome(kItens);
    if (!FiguraCabe(db_, tabela, "ml", m, interlocutor())) return;
    const Currency nova = m.value_or(Decimal()).toCurrency();
    // Asked before anything is calculated, so a refusal leaves the line untouched. A margin
    // lowered from 40 to 30 needs the manager when the password parameter is on; a raised one does
    // not.
    if (nova < l.ml && p_.senhaValorUn &&
        !liberar(QStringLiteral("Alteração de margem de Lucro"), QStringLiteral("Inclusão de Orçamento")))
        return;
    LinhaPreco pr = precoDoItem(l);
    // Both totals follow the new prices, so the cash total never stays behind the margin.
    if (!TotalCabeNaMoeda(db_, tabela, "valor_total_vista", interlocutor(), [&] {
            AplicarMargem(pr, nova, l.juros, modo_);
            precoNoItem(pr, l);
        }))
        return;
    if (gravarItem(l, true)) Totalizar(2);
}

void InclusaoOrcamento::NomeProduto(int pk, const QString& nome)
{
    // With the parameter off, the typed name is dropped without a message.
    if (p_.alterarNomeProduto) GravarCampos(db_, t_.Nome(kItens), pk, {{"nome_produto", TextoOuNulo(nome)}});
}

// A nullopt argument means that field was not typed, and the stored value stays.
void InclusaoOrcamento::Comprimento(int pk, std::optional<Decimal> comprimento, std::optional<Decimal> pecas)
{
    ItemOrcamento l = item(pk);
    const QString tabela = t_.Nome(kItens);
    if (!FiguraCabe(db_, tabela, "comprimento", comprimento, interlocutor()) ||
        !FiguraCabe(db_, tabela, "qtd_comprimento", pecas, interlocutor()))
        return;
    if (comprimento) l.comprimento = *comprimento;
    if (pecas) l.qtdComprimento = *pecas;
    // The quantity is worked out once both length and pieces are positive. Until then the
    // condition stops early and the values are just stored, so the two fields can be filled in
    // either order.
    if (l.comprimento > Decimal() && l.qtdComprimento > Decimal() &&
        !TotalCabeNaMoeda(db_, tabela, "valor_total_vista", interlocutor(), [&] {
            LinhaPreco pr = precoDoItem(l);
            pr.q = QtdComprimento(l.comprimento, l.qtdComprimento);
            RecalcularLinha(pr, modo_);
            precoNoItem(pr, l);
        }))
        return;
    if (gravarItem(l, false)) Totalizar(2);
}

bool ServicoDigitado(QSqlDatabase db, const QString& tabela, int pk, const QString& texto, Arredondamento modo,
                     platform::Interlocutor& quem)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong codigo = t.toLongLong(&ok);
    const auto r = ok ? sqlv::Q(db, QStringLiteral("select nome, COALESCE(valor, 0), aliquota from servicos where codigo = $1::bigint"),
                                {QString::number(codigo)})
                      : pgdireto::Resultado{};
    // Unknown and empty codes both reset the line to quantity 1 and price 0; the message is kept
    // for a code that was really typed.
    if (r.vazio()) {
        GravarCampos(db, tabela, pk,
                     {{"codigo_servico", std::nullopt}, {"nome_servico", std::nullopt}, {"qtd", QStringLiteral("1")},
                      {"valor_un", QStringLiteral("0")}, {"valor_total", QStringLiteral("0")}});
        if (!t.isEmpty()) quem.alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    GravarCampos(db, tabela, pk,
                 {{"codigo_servico", QString::number(codigo)}, {"nome_servico", sqlv::Txt(r.linhas[0][0])},
                  {"aliquota", TextoOuNulo(sqlv::Txt(r.linhas[0][2]).trimmed())}});
    // No quantity is passed, so the one stored on the line is kept and multiplied by the registry
    // price.
    PrecificarServico(db, tabela, pk, std::nullopt, sqlv::Moeda(r.linhas[0][1]), modo);
    return true;
}

bool InclusaoOrcamento::Servico(int pk, const QString& texto)
{
    const bool achado = ServicoDigitado(db_, t_.Nome(kServicos), pk, texto, modo_, interlocutor());
    Totalizar(2);
    return achado;
}

void InclusaoOrcamento::QuantidadeServico(int pk, std::optional<Decimal> q)
{
    if (!FiguraCabe(db_, t_.Nome(kServicos), "qtd", q, interlocutor())) return;
    // An emptied quantity becomes 1 here, whereas the item's Quantidade takes it as 0.
    gravarServico(pk, q.value_or(Decimal::fromInt(1)), std::nullopt);
}

void InclusaoOrcamento::ValorServico(int pk, std::optional<Decimal> v)
{
    // An emptied price is ignored and the stored one stays.
    if (!v || !FiguraCabe(db_, t_.Nome(kServicos), "valor_un", v, interlocutor())) return;
    gravarServico(pk, std::nullopt, v->toCurrency());
}

// The part passed as nullopt is read from the row: with quantity 2 stored and a new price of
// 15.50, the total becomes 31.00. A missing row returns true, as there is nothing to refuse.
// Without `quem` the figures are not checked against the columns before writing.
bool PrecificarServico(QSqlDatabase db, const QString& tabela, int pk, std::optional<Decimal> qtd, std::optional<Currency> valor,
                       Arredondamento modo, platform::Interlocutor* quem)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT COALESCE(qtd, 1), COALESCE(valor_un, 0) FROM %1 WHERE pk = $1::integer").arg(tabela),
                           {QString::number(pk)});
    if (r.vazio()) return true;
    const Decimal q = qtd.value_or(sqlv::Dec(r.linhas[0][0]));
    const Currency v = valor.value_or(sqlv::Moeda(r.linhas[0][1]));
    std::vector<CampoRascunho> c{{"qtd", decInclusao(q)}, {"valor_un", moedaInclusao(v)}};
    // When R gives no value, the total is left out of the list and the column keeps what it had.
    if (const auto tot = R(q * Decimal::fromCurrency(v), modo)) c.push_back({"valor_total", moedaInclusao(*tot)});
    if (quem && !CamposCabem(db, tabela, c, RotuloDaLinhaOrcamento, *quem)) return false;
    GravarCampos(db, tabela, pk, c);
    return true;
}

// Two refusals are kept apart: an overflow makes TotalCabeNaMoeda false, a figure too large for
// its column leaves gravado false. The quote is totalled again when neither happened.
void InclusaoOrcamento::gravarServico(int pk, std::optional<Decimal> qtd, std::optional<Currency> valor)
{
    const QString tabela = t_.Nome(kServicos);
    bool gravado = false;
    if (TotalCabeNaMoeda(db_, tabela, "valor_total", interlocutor(),
                         [&] { gravado = PrecificarServico(db_, tabela, pk, qtd, valor, modo_, &interlocutor()); }) &&
        gravado)
        Totalizar(2);
}

void InclusaoOrcamento::NomeServico(int pk, const QString& nome)
{
    if (p_.alterarNomeServico) GravarCampos(db_, t_.Nome(kServicos), pk, {{"nome_servico", TextoOuNulo(nome)}});
}

// An error is shown and not thrown, so the screen goes on; the caller is not told that the
// discount failed.
void InclusaoOrcamento::Desconto(Currency valor)
{
    try {
        TotalizarRascunho(db_, t_, 0, valor);
    } catch (const std::exception& e) {
        interlocutor().erro(QStringLiteral("Erro no momento de totalizar o orçamento, verifique!Erro: ") + funcoes::MensagemErroUsuario(e));
    }
}

void InclusaoOrcamento::DescontoPercentual(Currency percentual)
{
    // The base is unit price times quantity of the lines with a product, not their stored totals;
    // services are left out. Lines of 2 x 50.00 and 1 x 100.00 give a base of 200.00.
    const auto r = sqlv::Q(db_, QStringLiteral("select COALESCE(sum(valor_un_vista * qtd), 0) from %1 where codigo_produto IS NOT NULL")
                                    .arg(t_.Nome(kItens)));
    Desconto(DescontoDoPercentual(sqlv::Moeda(r.linhas[0][0]), percentual));
}

// Errors end in a message here as well, so a caller continues even when the header was not brought
// up to date.
void InclusaoOrcamento::Totalizar(int modo)
{
    try {
        // Only a typed money discount (mode 0) is spread; the other modes read what the lines hold.
        TotalizarRascunho(db_, t_, modo, modo == 0 ? Cabecalho().desconto : Currency());
    } catch (const std::exception& e) {
        interlocutor().erro(QStringLiteral("Erro no momento de totalizar o orçamento, verifique!Erro: ") + funcoes::MensagemErroUsuario(e));
    }
}

// The checks run in a fixed order and the first that fails gives the result, with the draft left
// as it is for correction.
Fechamento InclusaoOrcamento::Finalizar(ImpressaoOrcamento* impressao)
{
    const CabecalhoOrcamento c = Cabecalho();
    if (c.codigoCliente.isEmpty()) {
        interlocutor().aviso(QStringLiteral("Código Do Cliente não informado !"));
        return Fechamento::FaltaCliente;
    }
    if (c.codigoVendedor.isEmpty()) {
        interlocutor().aviso(QStringLiteral("Código Do Vendedor não informado !"));
        return Fechamento::FaltaVendedor;
    }
    if (t_.Linhas(db_, kItens) == 0 && t_.Linhas(db_, kServicos) == 0) {
        interlocutor().aviso(QStringLiteral("Orçamento Sem Produtos ou Serviços!"));
        return Fechamento::SemLinhas;
    }
    // Reads the total stored in the header, so it relies on the edits having called Totalizar.
    if (Round2(Decimal::fromCurrency(c.totalVista)).isZero()) {
        interlocutor().aviso(QStringLiteral("Orçamento Sem Valor !"));
        return Fechamento::SemValor;
    }
    // The blank entry line must not be posted with the quote, so it is removed before the
    // confirmation.
    sqlv::Q(db_, QStringLiteral("DELETE FROM %1 WHERE codigo_produto IS NULL").arg(t_.Nome(kItens)));
    if (!interlocutor().pergunta(QStringLiteral("Confima O Orçamento ?"))) {
        Iniciar(false);
        return Fechamento::Descartado;
    }
    // On failure the method leaves before Iniciar, so it does not clear the draft and the user can
    // try again.
    if (!Lancar(db_, sessao_, cfg_, impressao, interlocutor()).ok) return Fechamento::Falhou;
    // Must come before Iniciar: with the mark still set, Iniciar would keep the lines of the quote
    // just posted as the next draft.
    duplicado_ = false;
    Iniciar(false);
    return Fechamento::Lancado;
}

bool InclusaoOrcamento::Abandonar()
{
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente cancelar o orçamento?"))) return false;
    // The user has just confirmed, so Iniciar is told not to ask about the unfinished quote again.
    Iniciar(false);
    return true;
}

}  // namespace orders::orcamentos
