/*
 * Edits one service order, either a new one kept in draft tables of the station or a reopened one
 * worked on directly in os1, os2, os3, osmec and os_anexos. The order number held by the object
 * decides which tables are used and whether statements are filtered by number. Writes pass through
 * escrita, which for a reopened order first checks that it has not been sold. A typed figure is
 * checked against its column, written, turned into the line's total and then summed into the
 * header by Totalizar. A new order needs Iniciar first, since header changes are UPDATEs of an
 * existing row. Finalizar removes the blank lines and either closes the reopened order or posts
 * the draft.
 */
#include "orders/service/edicao_os.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/budgets/edicao_orcamento.h"
#include "orders/budgets/finalizacao_orcamento.h"
#include "sales/drafts/edicao_rascunho.h"
#include "sales/drafts/situacao_cliente.h"
#include "orders/service/lancamento_os.h"
#include "orders/service/manutencao_os.h"
#include "platform/gravacao_inteira.h"
#include "platform/settings.h"
#include "products/pesquisa_venda.h"
#include "reports/servicos.h"
#include "sales/posting/sql_venda.h"
#include "sales/screen/linha_item.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <string_view>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace orders::servico {

namespace sqlv = UFuncoesVendas::sql;

namespace {

const QString kNaoEncontrado = QStringLiteral("Código não encontrado!");

// The same two helpers make the text that CamposCabem checks and the text bound in the UPDATE, so
// the figure that was checked is the figure that is stored. Quantities go out with three decimals,
// money rounded to two.
QString txt(const Decimal& d) { return d.toString(3); }
QString txt(const Currency& c) { return c.roundTo(2).toString(2); }

// A line's total as the order rounds it, in text (none without rounding) and never made a money
// value first: the check of a quantity and a price whose total passes what one holds names the
// total's column instead of failing.
std::optional<QString> TextoTotalLinha(Decimal qtd, Currency preco, const QString& modo)
{
    // The product stays a Decimal all the way to text. With a price of 1.99 and a quantity of 1.3
    // it is 2.587, which gives 2.59 when rounding and 2.58 when truncating.
    const Decimal total = Decimal::fromCurrency(preco) * qtd;
    switch (TelaVenda::ModoArredondamentoDe(modo)) {
    case TelaVenda::ModoArredondamento::Arredondamento: return total.round(2, Decimal::Rounding::ABNT).toString(2);
    case TelaVenda::ModoArredondamento::Truncamento: return total.truncateTo(2).toString(2);
    case TelaVenda::ModoArredondamento::Nenhum: break;
    }
    // Without a rounding mode no total is named, and the callers leave the total out of the fields
    // they check.
    return std::nullopt;
}

}  // namespace

// An empty result means there is no total to store: recalcularProduto and recalcularServico then
// return without touching the line, so its stored totals stay as they were.
std::optional<Currency> TotalLinha(Decimal qtd, Currency preco, const QString& modo)
{
    return TelaVenda::ArredondaLinha(TelaVenda::Fracao(preco) * TelaVenda::Fracao(qtd),
                                     TelaVenda::ModoArredondamentoDe(modo));
}

// A positive numeroReaberto puts the whole object on the order's own tables; otherwise it works on
// the draft tables named after the station. The settings are read once here, so rounding, the
// service quantity and the customer block stay the same while this object lives.
EdicaoOs::EdicaoOs(QSqlDatabase db, int estacao, int numeroReaberto)
    : db_(db), estacao_(estacao), numero_(numeroReaberto), cfg_(ConfigOs::Ler(db, estacao))
{
    // Both branches must list the tables in one order: header, products, services, technicians,
    // attachments. Tabela() is asked by kind from then on, so a swapped pair would send one kind
    // of line to another kind's table.
    if (numero_ > 0) {
        tabelas_ = {QStringLiteral("os1"), QStringLiteral("os2"), QStringLiteral("os3"), QStringLiteral("osmec"),
                    QStringLiteral("os_anexos")};
    } else {
        const Rascunho t = TabelasOrdemServico(estacao);
        t.CriarTabelas(db);
        for (size_t i = 0; i < 5; ++i) tabelas_.push_back(t.Nome(i));
    }
}

// A reopened order is written while its header is held shared and still unsold: a sale at another
// station waits for the write, or has gone through and refuses it, so the order keeps the lines and
// totals it was sold with.
void EdicaoOs::escrita(const std::function<void()>& fn)
{
    // A draft has no posted header that a sale could change, so fn runs as it is, without a
    // transaction opened here. A caller that needs several draft statements to stand or fall
    // together has to open its own, as Iniciar and ImportarOrcamento do.
    if (Nova()) {
        fn();
        return;
    }
    funcoes::EmTransacao(
        db_,
        [&] {
            // FOR SHARE lets other writers of the same order read the header at the same time but
            // conflicts with an UPDATE of it. In read committed a statement that waited for such
            // an update gets the row as committed, so a sale finished meanwhile shows up here as
            // 'S' and the write is refused.
            const auto h = sqlv::Q(db_,
                                   QStringLiteral("SELECT COALESCE(venda, 'N'), COALESCE(numero_venda, 0) FROM os1 WHERE "
                                                  "numero = $1::integer FOR SHARE"),
                                   {sqlv::N(numero_)});
            if (h.vazio()) throw ERascunho(QStringLiteral("A ordem de serviço nº %1 não foi encontrada.").arg(numero_));
            if (sqlv::Txt(h.linhas[0][0]).trimmed().toUpper() == QLatin1String("S"))
                throw ERascunho(MensagemOrdemVendida(numero_, sqlv::Int(h.linhas[0][1])));
            // Calls nest: recalcularProduto, for one, calls escrever inside its own escrita. The
            // header is then checked again on the inner entry, so fn may rely on the check
            // whichever way it was reached.
            fn();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
}

// Hands back the statement's result from inside the guarded block, for RETURNING rows and the
// count of affected ones. An UPDATE that matches no row is not an error here: gravarProduto and
// DefinirServico look at afetadas themselves to notice a line that has gone. For a sold reopened
// order ERascunho comes out instead of a result.
pgdireto::Resultado EdicaoOs::escrever(const QString& sql, const std::vector<pgdireto::Valor>& p)
{
    pgdireto::Resultado r;
    escrita([&] { r = sqlv::Q(db_, sql, p); });
    return r;
}

// For order 57 this gives " AND numero = 57", for a draft nothing. It has to follow an existing
// WHERE condition. With it, a pk that belongs to another order matches no row of a reopened one.
QString EdicaoOs::filtroNumero() const
{
    return numero_ > 0 ? QStringLiteral(" AND numero = %1").arg(numero_) : QString();
}

void EdicaoOs::Iniciar(const InicioOs& i)
{
    // A reopened order already has its header, and clearing would be aimed at a draft it does not
    // use, so the call does nothing for it.
    if (!Nova()) return;
    const Rascunho t = TabelasOrdemServico(estacao_);
    // The clock is read once, so issue date, issue time and scheduling agree even around midnight.
    // The scheduled day is two days on at the same time: an order opened on the 10th at 14:30 is
    // scheduled for the 12th at 14:30.
    const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
    funcoes::EmTransacao(db_, [&] {
        // The old draft is cleared in the same transaction that inserts the new header, so a
        // failure does not leave the station with an emptied draft. The header table must end with
        // exactly one row, because GravarCabecalho updates a draft without a WHERE.
        t.Limpar(db_);
        escrever(
                QStringLiteral("INSERT INTO %1 (numero, nome_usuario, qtd_dias_validade_preco, lancado, venda, emissao, "
                               "hora_emissao, hora_agendada, data_agendada, codigo_situacao, tipo_atendimento, "
                               "cobrar_pelo_servico, descricao_defeito, euipamentos_cliente, codigo_vendedor, dinheiro, "
                               "cartao) VALUES (0, $1, $2::smallint, 'N', 'N', $3::date, $4::time, $4::time, $5::date, 1, "
                               "'V', 'S', NULLIF($6, ''), NULLIF($7, ''), NULLIF($8::integer, 0), 0, 0)")
                    .arg(Tabela(kCabecalho)),
                {i.usuario.left(30), sqlv::N(cfg_.validadePrecos), agora.date().toString(Qt::ISODate),
                 agora.time().toString(QStringLiteral("HH:mm:ss")), agora.date().addDays(2).toString(Qt::ISODate),
                 i.defeito, i.equipamentos, sqlv::N(i.vendedorCaixa)});
    });
}

// Adds a blank line with quantity 1 and no product code and returns its pk, which the other
// methods take to fill it. A line still without a code when the order is finished is deleted by
// Finalizar.
int EdicaoOs::IncluirProduto()
{
    const auto r = Nova() ? escrever(QStringLiteral("INSERT INTO %1 (qtd) VALUES (1) RETURNING pk").arg(Tabela(kProdutos)))
                          : escrever(QStringLiteral("INSERT INTO os2 (numero, qtd) VALUES ($1::integer, 1) RETURNING pk"),
                                    {sqlv::N(numero_)});
    return sqlv::Int(r.linhas.at(0).at(0));
}

int EdicaoOs::IncluirServico()
{
    const auto r = Nova() ? escrever(QStringLiteral("INSERT INTO %1 (qtd) VALUES (1) RETURNING pk").arg(Tabela(kServicos)))
                          : escrever(QStringLiteral("INSERT INTO os3 (numero, qtd) VALUES ($1::integer, 1) RETURNING pk"),
                                    {sqlv::N(numero_)});
    return sqlv::Int(r.linhas.at(0).at(0));
}

// An attachment starts as an empty row too; Anexar fills in its name and bytes. A draft row has no
// value to give, hence DEFAULT VALUES. Finalizar's removal of blank lines covers products,
// services and technicians, not this table.
int EdicaoOs::IncluirAnexo()
{
    const auto r = Nova() ? escrever(QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING pk").arg(Tabela(kAnexos)))
                          : escrever(QStringLiteral("INSERT INTO os_anexos (numero) VALUES ($1::integer) RETURNING pk"),
                                    {sqlv::N(numero_)});
    return sqlv::Int(r.linhas.at(0).at(0));
}

// Returns false when nothing is selected or the question is declined. A line that another station
// has already deleted still gives true, since the DELETE's row count is not looked at.
bool EdicaoOs::Excluir(TabelaOs tabela, int pk)
{
    if (pk <= 0) {
        interlocutor().alerta(QStringLiteral("Não a  nenhum registro selecionado!"));
        return false;
    }
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    escrever(QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer%2").arg(Tabela(tabela), filtroNumero()), {sqlv::N(pk)});
    // Only product and service lines feed the order's totals, so removing an attachment or a
    // technician needs no new sum.
    if (tabela == kProdutos || tabela == kServicos) Totalizar();
    return true;
}

// Answers whether a budget may be pulled. With the password parameter off it is true at once and
// nothing is logged; with it on, a manager has to identify himself and the release is logged under
// both the logged-in user and the manager. ImportarOrcamento does not ask this itself, so it has
// to be called beforehand.
bool EdicaoOs::LiberarImportacaoOrcamento()
{
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_orcamento"), db_, estacao_);
    if (!p.Logico(QStringLiteral("senha_manutencao_orcamento"))) return true;
    if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return false;
    const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
    UFuncoesUsuarios::LogGerente(QString::number(UFuncoesCaixa::Host().UsuarioId()) + QLatin1Char('-') +
                                     UFuncoesCaixa::Host().UsuarioLogin(),
                                 UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                 QStringLiteral("Importação de Orçamento na Ordem de Serviço"),
                                 QStringLiteral("Botão Puxar Orçamento"), db_);
    return true;
}

// The list depends on the customer in the header at the moment of the call. With no header row, or
// with the customer still empty, the code passed on is 0.
std::vector<orcamentos::ResumoOrcamento> EdicaoOs::OrcamentosParaImportar(const QDate& hoje) const
{
    const auto cab = Cabecalho();
    const auto it = cab.find(QStringLiteral("codigo_cliente"));
    return orcamentos::OrcamentosAbertos(db_, it == cab.end() ? 0 : it->second.toInt(), hoje);
}

// Returns the number of lines pulled, or -1 when it is not known whether the commit went through.
// A 0 covers a budget that is not open for this customer, one found already written, and both
// questions declined. In that last case the write still runs and can change the customer or the
// seller.
int EdicaoOs::ImportarOrcamento(int orcamento, const QDate& hoje)
{
    // A pull of this budget whose outcome was not known: looked for first, once the server answers
    // again; found written, it is not written a second time.
    if (incerta_ && incerta_->orcamento == orcamento) {
        // The server is asked for the fate of the remembered transaction by its number. Only
        // "committed" stops the pull; with another answer it goes on as a fresh one.
        funcoes::ConexaoDeVolta(db_);
        const QString estado = funcoes::ValorSQL(QStringLiteral("SELECT txid_status(CAST(:pTx AS bigint))"),
                                                 {{QStringLiteral(":pTx"), incerta_->transacao}}, db_)
                                   .toString();
        // Forgotten only after the server has answered. If the query above throws, the doubt is
        // kept and the next attempt asks again.
        incerta_.reset();
        if (estado == QLatin1String("committed")) {
            interlocutor().alerta(MensagemOrcamentoJaPuxado(orcamento));
            return 0;
        }
    }
    // The budget is looked up in the open list again instead of being trusted from the caller's
    // number, so one that has left the list since it was shown is refused before any question is
    // asked.
    std::optional<orcamentos::ResumoOrcamento> o;
    for (const orcamentos::ResumoOrcamento& x : OrcamentosParaImportar(hoje))
        if (x.numero == orcamento) o = x;
    if (!o) {
        interlocutor().alerta(QStringLiteral("O orçamento nº %1 não está em aberto para este cliente.").arg(orcamento));
        return 0;
    }
    const auto cab = Cabecalho();
    const auto valor = [&cab](const char* coluna) {
        const auto it = cab.find(QString::fromLatin1(coluna));
        return it == cab.end() ? QString() : it->second;
    };
    // Every question is asked before anything is written, and the pull is then written whole in one
    // transaction: an answer lost midway leaves no half of it, and the one lost at its commit is
    // looked for by the transaction's number.
    // The order takes the budget's customer and seller; one it already has is changed on Yes.
    QString cliente = valor("codigo_cliente");
    // An order without a customer takes the budget's silently, and an equal code changes nothing.
    // With 12 on the order and 15 on the budget the question comes up, and on No the order stays
    // with 12 while the lines can still be pulled.
    const bool trocaCliente =
        cliente.isEmpty() ||
        (cliente.toInt() != o->codigoCliente &&
         interlocutor().pergunta(QStringLiteral("O cliente não é o mesmo do orçamento, deseja alterar?")));
    if (trocaCliente) cliente = QString::number(o->codigoCliente);
    const QString vendedor = valor("codigo_vendedor");
    // A budget without a seller leaves the order's seller alone, even when the order has none.
    const bool trocaVendedor =
        o->codigoVendedor > 0 &&
        (vendedor.isEmpty() ||
         (vendedor.toInt() != o->codigoVendedor &&
          interlocutor().pergunta(QStringLiteral("O vendedor não é o mesmo do orçamento, deseja alterar?"))));
    // Lines without a product code are left out, so a budget made of such lines raises no question
    // about products. The type read here separates the kits, marked 'K', from the lines copied as
    // they are.
    const auto itens = sqlv::Q(db_,
                               QStringLiteral("SELECT pk, COALESCE(upper(tipo), ''), codigo_produto::text, qtd::text FROM "
                                              "orcamentos2 WHERE numero = $1::integer AND codigo_produto IS NOT NULL ORDER "
                                              "BY pk"),
                               {sqlv::N(orcamento)});
    const bool produtos =
        !itens.vazio() &&
        interlocutor().pergunta(QStringLiteral("Deseja realmente puxar os produtos do orçamento  nº:%1?").arg(orcamento));
    const int servicos = sqlv::Int(
        sqlv::Q(db_, QStringLiteral("SELECT count(*) FROM orcamentos3 WHERE numero = $1::integer AND codigo_servico IS NOT NULL"),
                {sqlv::N(orcamento)})
            .linhas.at(0)
            .at(0));
    const bool comServicos =
        servicos > 0 &&
        interlocutor().pergunta(QStringLiteral("Deseja realmente puxar os serviços do Orçamento nº%1 ?").arg(orcamento));
    // a kit is priced as its code typed: looked up before the writing, its refusal told after it
    std::map<int, UFuncoesGerais::ProdutoVenda> kits;
    QStringList recusas;
    if (produtos)
        for (const auto& l : itens.linhas) {
            if (sqlv::Txt(l[1]) != QLatin1String("K")) continue;
            const auto r = UFuncoesGerais::PesquisarProdutos(db_, sqlv::Txt(l[2]).trimmed().toUpper(), {}, false);
            // Kept under the budget line's pk and not under the product code, so the same kit on
            // two lines gives two entries and each line finds its own.
            if (r.produto) kits.emplace(sqlv::Int(l[0]), *r.produto);
            else recusas << (r.recusa.isEmpty() ? kNaoEncontrado : r.recusa);
        }
    // A draft's lines carry no order number, a reopened order's must. For order 57 the copy
    // becomes INSERT INTO os2 (numero, codigo_produto, ...) SELECT 57, codigo_produto, ..., while
    // for a draft both pieces are empty. They have to be filled or empty together, or columns and
    // values would no longer line up.
    const QString numeroCol = Nova() ? QString() : QStringLiteral("numero, ");
    const QString numeroVal = Nova() ? QString() : QStringLiteral("%1, ").arg(numero_);
    int n = 0;
    QString transacao;
    const auto gravar = [&] {
        // Set back at the start of the block, so that running it again counts its own lines and
        // does not add them to those of a run that was rolled back.
        n = 0;
        // Has to be asked inside the transaction, as it is this transaction's own number. Both the
        // check after a lost commit and the memory kept in incerta_ look it up later.
        transacao = funcoes::ValorSQL(QStringLiteral("SELECT txid_current()"), {}, db_).toString();
        if (trocaCliente) {
            GravarCabecalho(QStringLiteral("codigo_cliente"), cliente);
            GravarCabecalho(QStringLiteral("nome_cliente"), TextoOuNulo(o->nomeCliente.left(45)));
        }
        if (trocaVendedor) {
            GravarCabecalho(QStringLiteral("codigo_vendedor"), QString::number(o->codigoVendedor));
            GravarCabecalho(QStringLiteral("nome_vendedor"), TextoOuNulo(o->nomeVendedor.left(45)));
        }
        if (produtos) {
            // An order whose customer code is 0 takes the name written on the budget, also when
            // the customer was not changed above.
            if (cliente == QLatin1String("0"))
                GravarCabecalho(QStringLiteral("nome_cliente"), TextoOuNulo(o->nomeCliente.left(45)));
            for (const auto& l : itens.linhas) {
                const int pkOrcamento = sqlv::Int(l[0]);
                if (sqlv::Txt(l[1]) != QLatin1String("K")) {
                    // the budget's own prices, quantity and totals
                    escrever(QStringLiteral("INSERT INTO %1 (%2codigo_produto, codigo_string, pk_orcamentos2, "
                                            "numero_orcamentos1, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
                                            "valor_un_prazo, valor_total_prazo, custo_un) SELECT %3codigo_produto, "
                                            "codigo_produto::text, pk, numero, nome_produto, un, qtd, valor_un_vista, "
                                            "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un FROM orcamentos2 "
                                            "WHERE pk = $1::integer")
                                 .arg(Tabela(kProdutos), numeroCol, numeroVal),
                             {sqlv::N(pkOrcamento)});
                    ++n;
                    continue;
                }
                const auto kit = kits.find(pkOrcamento);
                // A kit whose lookup was refused is skipped and not counted; the reason is already
                // in recusas and is shown after the commit.
                if (kit == kits.end()) continue;
                // the kit with the budget's quantity
                const int pk = gravarProduto(IncluirProduto(), kit->second);
                // gravarProduto has just stored the quantity of the lookup; the budget's replaces
                // it here, along with the link back to the budget line.
                escrever(QStringLiteral("UPDATE %1 SET qtd = $2::numeric, pk_orcamentos2 = $3::integer, numero_orcamentos1 "
                                        "= $4::integer WHERE pk = $1::integer%2")
                             .arg(Tabela(kProdutos), filtroNumero()),
                         {sqlv::N(pk), sqlv::Dec(l[3]).toString(3), sqlv::N(pkOrcamento), sqlv::N(orcamento)});
                // Must follow the quantity's UPDATE, because the totals are made from the line as
                // stored. A kit at 20.00 with a budget quantity of 3 gets 60.00; recalculated
                // earlier, it would keep the total of the lookup's quantity.
                recalcularProduto(pk, true, true);
                ++n;
            }
        }
        if (comServicos) {
            escrever(QStringLiteral("INSERT INTO %1 (%2codigo_servico, nome_servico, valor_servico, qtd, valor_total, "
                                    "pk_orcamentos2, numero_orcamentos1) SELECT %3codigo_servico, nome_servico, valor_un, "
                                    "qtd, valor_total, pk, numero FROM orcamentos3 WHERE numero = $1::integer AND "
                                    "codigo_servico IS NOT NULL ORDER BY pk")
                         .arg(Tabela(kServicos), numeroCol, numeroVal),
                     {sqlv::N(orcamento)});
            // Taken from the count made before the transaction, not from the rows inserted. The
            // filter of that count and of this INSERT therefore has to stay the same.
            n += servicos;
        }
        // Summed inside the same transaction, so the header's totals become visible together with
        // the lines they come from.
        Totalizar();
    };
    try {
        funcoes::EmTransacaoConferida(
            db_, gravar,
            [&] {
                // Decides by the transaction's number and not by looking for lines, since equal
                // lines could have come from an earlier pull of the same budget. An empty number
                // means the block did not get as far as learning it, so nothing can be claimed as
                // written.
                return !transacao.isEmpty() &&
                       funcoes::ValorSQL(QStringLiteral("SELECT txid_status(CAST(:pTx AS bigint))"),
                                         {{QStringLiteral(":pTx"), transacao}}, db_)
                               .toString() == QLatin1String("committed");
            },
            5, funcoes::Isolamento::LeituraConfirmada);
    } catch (const std::exception& e) {
        // A failure with a known outcome goes on to the caller. Just the unknown one is kept, with
        // budget and transaction number, for the check at the top of the next call; it lives in
        // this object and is gone when the object is.
        if (!funcoes::DesfechoIncerto(e)) throw;
        // pulled again, the transaction is looked for before anything is written
        incerta_ = OrcamentoIncerto{orcamento, transacao};
        interlocutor().erro(funcoes::MensagemDesfechoIncerto(IncertezaImportacaoOrcamento(orcamento, numero_)) + u'\r' +
                            funcoes::MensagemErroUsuario(e));
        return -1;
    }
    // Shown after the transaction has ended, so no locks are held while a message waits for the
    // user.
    for (const QString& r : recusas) interlocutor().alerta(r);
    return n;
}

// A draft has no number to show yet, so with numeroOs at 0 the sentence speaks of the service
// order without one.
funcoes::Incerteza IncertezaImportacaoOrcamento(int orcamento, int numeroOs)
{
    return {numeroOs > 0 ? QStringLiteral("o orçamento nº %1 era puxado para a ordem de serviço nº %2").arg(orcamento).arg(numeroOs)
                         : QStringLiteral("o orçamento nº %1 era puxado para a ordem de serviço").arg(orcamento),
            QStringLiteral("as linhas dele foram gravadas"), QStringLiteral("as linhas da ordem de serviço"),
            QStringLiteral("puxar o orçamento de novo"),
            QStringLiteral("Puxado de novo, ele é procurado antes e não é gravado duas vezes.")};
}

QString MensagemOrcamentoJaPuxado(int orcamento)
{
    return QStringLiteral("O orçamento nº %1 já tinha sido puxado para a ordem de serviço: a gravação que ficou sem resposta "
                          "foi concluída e não foi feita de novo. Confira as linhas da ordem de serviço.")
        .arg(orcamento);
}

// Lists a budget for viewing before it is pulled, products first and then services, each in the
// order entered. A service has one price, which fills both the cash and the term columns, and an
// empty unit. Lines without a code are listed too, although ImportarOrcamento leaves them out.
std::vector<QStringList> LinhasOrcamentoParaImportar(QSqlDatabase db, int orcamento)
{
    std::vector<QStringList> v;
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT codigo::text, nome, qtd, un, vu, pu, vt, pt FROM (SELECT 0 AS k, pk, "
                                          "codigo_produto AS codigo, nome_produto AS nome, qtd, un, valor_un_vista AS vu, "
                                          "valor_un_prazo AS pu, valor_total_vista AS vt, valor_total_prazo AS pt FROM "
                                          "orcamentos2 WHERE numero = $1::integer UNION ALL SELECT 1, pk, codigo_servico, "
                                          "nome_servico, qtd, '', valor_un, valor_un, valor_total, valor_total FROM "
                                          "orcamentos3 WHERE numero = $1::integer) x ORDER BY k, pk"),
                           {sqlv::N(orcamento)});
    for (const auto& l : r.linhas) {
        QStringList c;
        c << sqlv::Txt(l[0]) << sqlv::Txt(l[1]) << sqlv::Dec(l[2]).toStringBR(3, true) << sqlv::Txt(l[3]);
        // Positions 4 to 7 are unit cash, unit term, total cash and total term, in the order of
        // the outer SELECT.
        for (int i = 4; i < 8; ++i) c << sqlv::Moeda(l[i]).toStringBR(2, true);
        v.push_back(c);
    }
    return v;
}

// Fills a line from a typed product text. When the lookup gives no product, the line stays but
// loses code, name, prices and totals, keeps its quantity, and the order is summed again so that
// the old product's value leaves the header.
bool EdicaoOs::DefinirProduto(int pk, const QString& texto)
{
    const auto r = UFuncoesGerais::PesquisarProdutos(db_, texto.trimmed().toUpper(), {}, false);
    const QString t = Tabela(kProdutos);
    if (!r.produto) {
        escrever(
                QStringLiteral("UPDATE %1 SET codigo_produto = NULL, codigo_string = NULL, nome_produto = NULL, un = NULL, "
                               "valor_un_vista = 0, valor_un_prazo = 0, custo_un = NULL, aliquota = NULL, icms = NULL, "
                               "valor_total_vista = NULL, valor_total_prazo = NULL WHERE pk = $1::integer%2")
                    .arg(t, filtroNumero()),
                {sqlv::N(pk)});
        interlocutor().alerta(r.recusa.isEmpty() ? kNaoEncontrado : r.recusa);
        Totalizar();
        return false;
    }
    // The pk is taken back because gravarProduto may have had to insert a new line; recalculating
    // under the old number would find no row and leave the new line without totals.
    pk = gravarProduto(pk, *r.produto);
    recalcularProduto(pk, true, true);
    Totalizar();
    return true;
}

// Writes the product's data into the line and returns the pk that was really written. It leaves
// the totals alone, so recalcularProduto has to follow. A blank tax rate keeps the one on the
// line, and a quantity of zero from the lookup is stored as 1.
int EdicaoOs::gravarProduto(int pk, const UFuncoesGerais::ProdutoVenda& p)
{
    const QString t = Tabela(kProdutos);
    // Prices are brought to cents before they are stored, so the totals are later computed from
    // the same unit price that the line shows.
    const Currency vista = p.precoVista.round(2, Decimal::Rounding::ABNT).toCurrency();
    const Currency prazo = p.precoPrazo.round(2, Decimal::Rounding::ABNT).toCurrency();
    const auto gravar = [&](int linha) {
        return escrever(
                   QStringLiteral("UPDATE %1 SET codigo_produto = $2::bigint, codigo_string = $3, nome_produto = $4, un = $5, "
                                  "valor_un_vista = $6::numeric, valor_un_prazo = $7::numeric, custo_un = $8::numeric, "
                                  "aliquota = COALESCE(NULLIF(TRIM($9), ''), aliquota), qtd = $10::numeric WHERE pk = "
                                  "$1::integer%2")
                       .arg(t, filtroNumero()),
                   {sqlv::N(linha), QString::number(p.codigo), p.codigoBipe.left(200), p.nome.left(100), p.un.left(4),
                    txt(vista), txt(prazo), txt(p.custo.round(2, Decimal::Rounding::ABNT).toCurrency()),
                    p.aliquota.left(2), txt(p.qtd.isZero() ? Decimal::fromInt(1) : p.qtd)})
            .afetadas;
    };
    // a reopened order's blank line typed into was cleared meanwhile by its finish at another
    // station: written over no row, the product was lost
    if (gravar(pk) == 0) {
        pk = IncluirProduto();
        gravar(pk);
    }
    return pk;
}

// The two flags choose which totals are written. With quantity 3 at 10.00 cash and 12.00 term the
// totals are 30.00 and 36.00; a cash price changed to 9.00 and recalculated with vista alone gives
// 27.00 and leaves 36.00 untouched.
void EdicaoOs::recalcularProduto(int pk, bool vista, bool prazo)
{
    // read and written under the line's lock: a figure another station types into the same line of a
    // reopened order meanwhile is not overwritten by a total made from the line as it was before
    escrita([&] {
        const auto r = sqlv::Q(db_,
                               QStringLiteral("SELECT COALESCE(qtd, 0), COALESCE(valor_un_vista, 0), COALESCE(valor_un_prazo, 0) "
                                              "FROM %1 WHERE pk = $1::integer%2 FOR UPDATE")
                                   .arg(Tabela(kProdutos), filtroNumero()),
                               {sqlv::N(pk)});
        // A line that has gone is passed over in silence here; produtoCabe is what tells the user,
        // before the figure is written.
        if (r.vazio()) return;
        const Decimal q = sqlv::Dec(r.linhas[0][0]);
        const auto tv = TotalLinha(q, sqlv::Moeda(r.linhas[0][1]), cfg_.modoArredondamento);
        const auto tp = TotalLinha(q, sqlv::Moeda(r.linhas[0][2]), cfg_.modoArredondamento);
        if (!tv || !tp) return;
        escrever(
                QStringLiteral("UPDATE %1 SET valor_total_vista = CASE WHEN $2::boolean THEN $3::numeric ELSE "
                               "valor_total_vista END, valor_total_prazo = CASE WHEN $4::boolean THEN $5::numeric ELSE "
                               "valor_total_prazo END WHERE pk = $1::integer%2")
                    .arg(Tabela(kProdutos), filtroNumero()),
                {sqlv::N(pk), vista ? QStringLiteral("true") : QStringLiteral("false"), txt(*tv),
                 prazo ? QStringLiteral("true") : QStringLiteral("false"), txt(*tp)});
    });
}

namespace {

// The grids' captions of an order's line figures: one its column cannot hold is named by it (a
// product line's are the budget's; the service grid's value and total have their own).
QString rotuloLinhaOs(const char* coluna)
{
    // The view makes the comparisons below compare text; two const char* compared with == would
    // compare addresses.
    const std::string_view c(coluna);
    if (c == "valor_servico") return QStringLiteral("Valor UN");
    if (c == "valor_total") return QStringLiteral("Valor Total");
    return orcamentos::RotuloDaLinhaOrcamento(coluna);
}

}  // namespace

// Returns false in every case, so a check can end with "return linhaExcluida();" and pass the
// refusal on.
bool EdicaoOs::linhaExcluida()
{
    interlocutor().alerta(QStringLiteral("A linha da ordem de serviço não existe mais: foi excluída em outra estação. As "
                                         "linhas foram lidas de novo, confira."));
    return false;
}

// Tries a new quantity or price against the column sizes without writing. The figure not given is
// read from the stored line, so the totals tested are the ones the change would produce: 1000
// typed on a line at 5.00 also tests a cash total of 5000.00. In the pair, true means the cash
// price. It has to run before the UPDATE, which would otherwise fail in the database.
bool EdicaoOs::produtoCabe(int pk, std::optional<Decimal> qtd, std::optional<std::pair<bool, Currency>> preco)
{
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT COALESCE(qtd, 0), COALESCE(valor_un_vista, 0), COALESCE(valor_un_prazo, 0) "
                                          "FROM %1 WHERE pk = $1::integer%2")
                               .arg(Tabela(kProdutos), filtroNumero()),
                           {sqlv::N(pk)});
    if (r.vazio()) return linhaExcluida();
    const Decimal q = qtd.value_or(sqlv::Dec(r.linhas[0][0]));
    Currency vista = sqlv::Moeda(r.linhas[0][1]), prazo = sqlv::Moeda(r.linhas[0][2]);
    std::vector<CampoRascunho> c;
    if (qtd) c.push_back({"qtd", txt(*qtd)});
    // The new price replaces just one of the two read from the line; the other still takes part,
    // because its total is tested as well.
    if (preco) {
        (preco->first ? vista : prazo) = preco->second;
        c.push_back({preco->first ? "valor_un_vista" : "valor_un_prazo", txt(preco->second)});
    }
    if (const auto tv = TextoTotalLinha(q, vista, cfg_.modoArredondamento)) c.push_back({"valor_total_vista", *tv});
    if (const auto tp = TextoTotalLinha(q, prazo, cfg_.modoArredondamento)) c.push_back({"valor_total_prazo", *tp});
    return CamposCabem(db_, Tabela(kProdutos), c, rotuloLinhaOs, interlocutor());
}

bool EdicaoOs::servicoCabe(int pk, std::optional<Decimal> qtd, std::optional<Currency> valor)
{
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT COALESCE(qtd, 0), COALESCE(valor_servico, 0) FROM %1 WHERE pk = $1::integer%2")
                               .arg(Tabela(kServicos), filtroNumero()),
                           {sqlv::N(pk)});
    if (r.vazio()) return linhaExcluida();
    // The same rule as in recalcularServico: with the quantity column switched off the total is
    // tested for one unit, whatever the line holds. If the two differed, a figure could pass here
    // and fail when the total is written.
    const Decimal q = cfg_.qtdServico ? qtd.value_or(sqlv::Dec(r.linhas[0][0])) : Decimal::fromInt(1);
    const Currency v = valor.value_or(sqlv::Moeda(r.linhas[0][1]));
    std::vector<CampoRascunho> c;
    if (qtd) c.push_back({"qtd", txt(*qtd)});
    if (valor) c.push_back({"valor_servico", txt(*valor)});
    if (const auto t = TextoTotalLinha(q, v, cfg_.modoArredondamento)) c.push_back({"valor_total", *t});
    return CamposCabem(db_, Tabela(kServicos), c, rotuloLinhaOs, interlocutor());
}

// The quantity and its totals are written first and the stock is questioned afterwards, so a
// declined question has to change the line again. False means that the figure did not fit, that
// the line was gone, or that the user did not accept the stock.
bool EdicaoOs::DefinirQtdProduto(int pk, Decimal qtd)
{
    // a barcode read into the quantity, or the total it makes: named by its field, nothing written
    if (!produtoCabe(pk, qtd, std::nullopt)) return false;
    const QString t = Tabela(kProdutos);
    escrever(QStringLiteral("UPDATE %1 SET qtd = $2::numeric WHERE pk = $1::integer%3").arg(t, filtroNumero()),
            {sqlv::N(pk), txt(qtd)});
    recalcularProduto(pk, true, true);
    // No row comes back for a line without a product or with an inactive one, and a product may
    // have no stock figure at all; in these cases the quantity stands without a question.
    const auto e = sqlv::Q(db_,
                           QStringLiteral("SELECT p.estoque FROM %1 l JOIN produtos p ON p.codigo = l.codigo_produto AND "
                                          "p.ativo = true WHERE l.pk = $1::integer")
                               .arg(t),
                           {sqlv::N(pk)});
    bool ok = true;
    if (!e.vazio() && e.linhas[0][0]) {
        const Decimal estoque = sqlv::Dec(e.linhas[0][0]);
        // With 5 in stock, 8 typed asks while 5 passes. On No the line keeps its product and
        // quantity, and its totals become NULL.
        if (estoque > Decimal() && qtd > estoque) {
            if (!interlocutor().pergunta(QStringLiteral("Quantidade Superior a Disponível no Estoque.Deseja Continuar ?"))) {
                interlocutor().alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque"));
                escrever(
                        QStringLiteral("UPDATE %1 SET valor_total_vista = NULL, valor_total_prazo = NULL WHERE pk = "
                                       "$1::integer%2")
                            .arg(t, filtroNumero()),
                        {sqlv::N(pk)});
                ok = false;
            }
        } else if (!(estoque > Decimal())) {
            // Reached with stock at zero or below. On No the line loses its product and prices,
            // and its quantity becomes 0, so Finalizar will delete it as a line without a code.
            if (!interlocutor().pergunta(QStringLiteral("Produto Sem Estoque. Deseja Continuar ?"))) {
                interlocutor().alerta(QStringLiteral("Produto Sem Estoque!"));
                escrever(
                        QStringLiteral("UPDATE %1 SET codigo_produto = NULL, codigo_string = NULL, nome_produto = NULL, un "
                                       "= NULL, valor_un_vista = 0, valor_un_prazo = 0, qtd = 0, valor_total_vista = NULL, "
                                       "valor_total_prazo = NULL WHERE pk = $1::integer%2")
                            .arg(t, filtroNumero()),
                        {sqlv::N(pk)});
                ok = false;
            }
        }
    }
    // Comes after the stock questions, because a declined one has taken the line's totals away
    // again.
    Totalizar();
    return ok;
}

void EdicaoOs::DefinirPrecoProduto(int pk, bool vista, Currency preco)
{
    if (!produtoCabe(pk, std::nullopt, std::pair{vista, preco})) return;
    // A column name cannot be a bound parameter, so it is placed in the text, chosen from two
    // fixed names; the price itself is bound.
    escrever(
            QStringLiteral("UPDATE %1 SET %2 = $2::numeric WHERE pk = $1::integer%3")
                .arg(Tabela(kProdutos), vista ? QStringLiteral("valor_un_vista") : QStringLiteral("valor_un_prazo"),
                     filtroNumero()),
            {sqlv::N(pk), txt(preco)});
    // a changed price recomputes its own total only
    recalcularProduto(pk, vista, !vista);
    Totalizar();
}

// A name carries no value, so neither the line nor the order is recalculated. It is cut to 100
// characters, the same length gravarProduto uses.
void EdicaoOs::DefinirNomeProduto(int pk, const QString& nome)
{
    escrever(QStringLiteral("UPDATE %1 SET nome_produto = $2 WHERE pk = $1::integer%2").arg(Tabela(kProdutos), filtroNumero()),
            {sqlv::N(pk), nome.left(100)});
}

void EdicaoOs::DefinirNomeServico(int pk, const QString& nome)
{
    escrever(QStringLiteral("UPDATE %1 SET nome_servico = $2 WHERE pk = $1::integer%2").arg(Tabela(kServicos), filtroNumero()),
            {sqlv::N(pk), nome.left(100)});
}

void EdicaoOs::DefinirDescricaoAnexo(int pk, const QString& descricao)
{
    escrever(QStringLiteral("UPDATE %1 SET descricao = $2 WHERE pk = $1::integer%2").arg(Tabela(kAnexos), filtroNumero()),
            {sqlv::N(pk), descricao.toUpper().left(200)});
}

bool EdicaoOs::DefinirServico(int pk, const QString& codigo)
{
    const QString t = Tabela(kServicos);
    bool ok = false;
    const QString c = codigo.trimmed();
    // Only digits reach the query: letters would make the cast to bigint fail in the database,
    // whereas here they are treated as a code that was not found.
    const bool digitos = !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
    const auto r = digitos ? sqlv::Q(db_,
                                     QStringLiteral("SELECT nome, COALESCE(valor, 0), aliquota, COALESCE(abre_agenda_os, "
                                                    "false) FROM servicos WHERE codigo = $1::bigint"),
                                     {c})
                           : pgdireto::Resultado{};
    if (!r.vazio()) {
        const auto& l = r.linhas[0];
        // The draft's line has one more column to fill, abre_agenda_os, so the statement gets $6
        // and the list a sixth value just for a draft. The two conditions have to stay alike, or
        // the number of parameters would not match the statement.
        const auto gravar = [&](int linha) {
            return escrever(QStringLiteral("UPDATE %1 SET codigo_servico = $2::bigint, nome_servico = $3, valor_servico = "
                                           "$4::numeric, aliquota_servico = $5%3 WHERE pk = $1::integer%2")
                                .arg(t, filtroNumero(), Nova() ? QStringLiteral(", abre_agenda_os = $6::boolean") : QString()),
                            Nova() ? std::vector<sqlv::Valor>{sqlv::N(linha), c, sqlv::Txt(l[0]).left(100), sqlv::Txt(l[1]),
                                                              l[2], sqlv::Txt(l[3])}
                                   : std::vector<sqlv::Valor>{sqlv::N(linha), c, sqlv::Txt(l[0]).left(100), sqlv::Txt(l[1]),
                                                              l[2]})
                .afetadas;
        };
        // as a product's: the blank line cleared meanwhile by the order's finish at another station
        if (gravar(pk) == 0) {
            pk = IncluirServico();
            gravar(pk);
        }
        recalcularServico(pk);
        ok = true;
    } else {
        // An unknown code and an emptied one both clear the line but keep the row and its
        // quantity. Only the unknown one is announced, so leaving the field blank raises no
        // message.
        escrever(
                QStringLiteral("UPDATE %1 SET codigo_servico = NULL, nome_servico = NULL, valor_servico = NULL, "
                               "valor_total = NULL WHERE pk = $1::integer%2")
                    .arg(t, filtroNumero()),
                {sqlv::N(pk)});
        if (!c.isEmpty()) interlocutor().alerta(kNaoEncontrado);
    }
    Totalizar();
    return ok;
}

// Stores the quantity it used together with the total. With the quantity column hidden, a line
// holding 3 at 50.00 becomes 1 with a total of 50.00, so quantity, price and total agree.
void EdicaoOs::recalcularServico(int pk)
{
    const QString t = Tabela(kServicos);
    // as a product line's: under the line's lock
    escrita([&] {
        const auto r = sqlv::Q(db_,
                               QStringLiteral("SELECT COALESCE(qtd, 0), COALESCE(valor_servico, 0) FROM %1 WHERE pk = "
                                              "$1::integer%2 FOR UPDATE")
                                   .arg(t, filtroNumero()),
                               {sqlv::N(pk)});
        if (r.vazio()) return;
        // with the quantity column hidden a line is one service
        const Decimal q = cfg_.qtdServico ? sqlv::Dec(r.linhas[0][0]) : Decimal::fromInt(1);
        const auto total = TotalLinha(q, sqlv::Moeda(r.linhas[0][1]), cfg_.modoArredondamento);
        if (!total) return;
        escrever(
                QStringLiteral("UPDATE %1 SET qtd = $2::numeric, valor_total = $3::numeric WHERE pk = $1::integer%2")
                    .arg(t, filtroNumero()),
                {sqlv::N(pk), txt(q), txt(*total)});
    });
}

// The typed quantity is tested first, then stored, then turned into the line's total and finally
// summed into the header. Each step reads what the one before it stored, so the order cannot be
// changed.
void EdicaoOs::DefinirQtdServico(int pk, Decimal qtd)
{
    if (!servicoCabe(pk, qtd, std::nullopt)) return;
    escrever(QStringLiteral("UPDATE %1 SET qtd = $2::numeric WHERE pk = $1::integer%3").arg(Tabela(kServicos), filtroNumero()),
            {sqlv::N(pk), txt(qtd)});
    recalcularServico(pk);
    Totalizar();
}

// Unlike a product, a service has a single price, so its one total is made again here with no
// choice between cash and term.
void EdicaoOs::DefinirValorServico(int pk, Currency valor)
{
    if (!servicoCabe(pk, std::nullopt, valor)) return;
    escrever(
            QStringLiteral("UPDATE %1 SET valor_servico = $2::numeric WHERE pk = $1::integer%3").arg(Tabela(kServicos), filtroNumero()),
            {sqlv::N(pk), txt(valor)});
    recalcularServico(pk);
    Totalizar();
}

void EdicaoOs::DefinirPrecoDigitado(int pk, bool vista, const Decimal& digitado)
{
    // The typed figure stays a Decimal until CamposCabem has accepted it, since one too large for
    // the column could also be too large for Currency. 12.347 is tested and stored as 12.35.
    // DefinirPrecoProduto then tests again, this time with the total the price makes.
    const Decimal preco = digitado.round(2, Decimal::Rounding::ABNT);
    if (!CamposCabem(db_, Tabela(kProdutos), {{vista ? "valor_un_vista" : "valor_un_prazo", preco.toString(2)}}, rotuloLinhaOs,
                     interlocutor()))
        return;
    DefinirPrecoProduto(pk, vista, preco.toCurrency());
}

void EdicaoOs::DefinirValorServicoDigitado(int pk, const Decimal& digitado)
{
    // Rounded and tested as a Decimal before it becomes money, as for a product's price.
    const Decimal valor = digitado.round(2, Decimal::Rounding::ABNT);
    if (!CamposCabem(db_, Tabela(kServicos), {{"valor_servico", valor.toString(2)}}, rotuloLinhaOs, interlocutor())) return;
    DefinirValorServico(pk, valor.toCurrency());
}

// Links a technician with a commission to the service line os3pk. The refusals come in a fixed
// order, each with its own message: code, missing commission, unreadable commission, unknown
// technician, duplicate, and last a service line that no longer exists. Nothing is written before
// all of them have passed.
bool EdicaoOs::AdicionarMecanico(int os3pk, const QString& codigo, const QString& comissao)
{
    const QString c = codigo.trimmed();
    const bool digitos = !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
    if (!digitos) {
        interlocutor().alerta(QStringLiteral("Mecânico não Selecionado!"));
        return false;
    }
    if (comissao.trimmed().isEmpty()) {
        interlocutor().alerta(QStringLiteral("Comissão não adicionada!"));
        return false;
    }
    bool okNumero = false;
    // okNumero decides and not the value, so a typed 0 is a commission like another and just an
    // unreadable text is refused.
    const Decimal pct = Decimal::fromString(comissao.trimmed(), &okNumero);
    if (!okNumero) {
        interlocutor().alerta(QStringLiteral("Comissão inválida: digite um número, por exemplo 10 ou 2,5."));
        return false;
    }
    const auto m = sqlv::Q(db_, QStringLiteral("SELECT nome FROM mecanico WHERE codigo = $1::integer"), {c});
    if (m.vazio()) {
        interlocutor().alerta(kNaoEncontrado);
        return false;
    }
    const QString t = Tabela(kMecanicos);
    // The same technician may serve several services of the order; what is refused is the same one
    // twice on a single service line.
    const auto dup = sqlv::Q(db_,
                             QStringLiteral("SELECT 1 FROM %1 WHERE os3_pk = $1::integer AND codigo_mecanico = $2::integer%3")
                                 .arg(t, filtroNumero()),
                             {sqlv::N(os3pk), c});
    if (!dup.vazio()) {
        interlocutor().alerta(QStringLiteral("O Mecânico já foi adicionado a este serviço!"));
        return false;
    }
    // the service line held while its technician is written: one deleted meanwhile at another station
    // (a reopened order open at two screens) is told, not refused by the database
    bool linha = false;
    escrita([&] {
        linha = !sqlv::Q(db_,
                         QStringLiteral("SELECT 1 FROM %1 WHERE pk = $1::integer%2 FOR KEY SHARE").arg(Tabela(kServicos), filtroNumero()),
                         {sqlv::N(os3pk)})
                     .vazio();
        // Leaves the block without writing; linha stays false and carries the outcome out of it.
        if (!linha) return;
        if (Nova())
            escrever(QStringLiteral("INSERT INTO %1 (codigo_mecanico, nome_mecanico, comissao, os3_pk) VALUES ($1::integer, "
                                    "$2, $3::numeric, $4::integer)")
                         .arg(t),
                     {c, sqlv::Txt(m.linhas[0][0]).left(100), pct.toString(2), sqlv::N(os3pk)});
        else
            escrever(QStringLiteral("INSERT INTO osmec (numero, codigo_mecanico, nome_mecanico, comissao, os3_pk) VALUES "
                                    "($5::integer, $1::integer, $2, $3::numeric, $4::integer)"),
                     {c, sqlv::Txt(m.linhas[0][0]).left(100), pct.toString(2), sqlv::N(os3pk), sqlv::N(numero_)});
    });
    // Told after escrita has returned, so the message does not keep a reopened order's header
    // locked while it is on the screen.
    if (!linha) return linhaExcluida();
    return true;
}

// No new sum follows, because Totalizar works on the header, products and services and a
// commission is in none of them.
bool EdicaoOs::RemoverMecanico(int pk)
{
    if (!interlocutor().pergunta(QStringLiteral("Confirma Exclusão do Item Selecionado?"))) return false;
    escrever(QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer%2").arg(Tabela(kMecanicos), filtroNumero()), {sqlv::N(pk)});
    return true;
}

// Puts a file's bytes and bare name into an attachment row that IncluirAnexo has already created.
// It returns false, after telling the user, when the file is over the limit or cannot be opened.
bool EdicaoOs::Anexar(int pk, const QString& caminho)
{
    QFile f(caminho);
    // The setting is in megabytes and is widened to 64 bits before multiplying: 2048 MB is
    // 2147483648 bytes, one more than a 32-bit int holds. A file of exactly the limit still
    // passes.
    const qint64 limite =
        qint64(platform::Settings::value(kGrupoAnexos, kChaveTamanhoAnexo, kTamanhoAnexoPadraoMB).toInt()) * 1024 * 1024;
    // Tested before the file is opened, so an oversized one is not read into memory. A missing
    // file has size 0, passes here and is reported by the failed open below.
    if (f.size() > limite) {
        interlocutor().alerta(QStringLiteral("O arquivo \"%1\" tem %2 MB; o anexo pode ter até %3 MB. Escolha um arquivo menor.")
                            .arg(QFileInfo(caminho).fileName())
                            .arg(double(f.size()) / (1024.0 * 1024.0), 0, 'f', 1)
                            .arg(limite / (1024 * 1024)));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        interlocutor().alerta(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, f.errorString()));
        return false;
    }
    // Read completely before the write begins, so a slow disk does not lengthen the time the
    // order's header is held.
    const QByteArray bytes = f.readAll();
    escrita([&] {
        funcoes::ExecuteSQL(
            QStringLiteral("UPDATE %1 SET arquivo = :a, nome_arquivo = :n WHERE pk = :pk%2").arg(Tabela(kAnexos), filtroNumero()),
            {{QStringLiteral(":a"), bytes}, {QStringLiteral(":n"), QFileInfo(caminho).fileName().left(100)}, {QStringLiteral(":pk"), pk}},
            db_);
    });
    return true;
}

// Writes the stored bytes to a file in the attachments' folder, opens it and returns its path. An
// empty string means there was nothing to open: the row is gone, or it has no usable name.
QString EdicaoOs::AbrirAnexo(int pk)
{
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT COALESCE(nome_arquivo, '') FROM %1 WHERE pk = $1::integer%2")
                                    .arg(Tabela(kAnexos), filtroNumero()),
                           {sqlv::N(pk)});
    if (r.vazio()) return {};
    // the stored name is the bare name only: no folder of it can lead out of the attachments' folder
    const QString nome = QFileInfo(sqlv::Txt(r.linhas[0][0]).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // A stored name ending in a slash leaves nothing, and "." or ".." name a folder and not a
    // file; none of them can be written to.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return {};
    const QByteArray bytes = funcoes::ValorSQL(QStringLiteral("SELECT arquivo FROM %1 WHERE pk = :pk%2").arg(Tabela(kAnexos), filtroNumero()),
                                               {{QStringLiteral(":pk"), pk}}, db_)
                                 .toByteArray();
    QDir pasta(platform::dataDir());
    if (!pasta.mkpath(kPastaAnexos)) throw Exception(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(kPastaAnexos));
    const QString caminho = pasta.filePath(kPastaAnexos + QLatin1Char('/') + nome);
    // whole or not at all: an attachment the disk cut short is never opened as the attachment
    if (!platform::GravarInteiro(caminho, bytes)) throw Exception(platform::MensagemNaoGravado(caminho));
    relatorios::areaTrabalho()->abrir(caminho);
    return caminho;
}

// Sums the lines into the header. A method that changes a quantity, price or total has to end
// here, or the header would keep the earlier sum. ImportarOrcamento calls it once after all its
// lines.
void EdicaoOs::Totalizar()
{
    escrita([&] { TotalizarOs(db_, Tabela(kCabecalho), Tabela(kProdutos), Tabela(kServicos), numero_); });
}

// Writes one header column. The column's name goes into the statement's text, so it has to be a
// fixed name from the code, while the value is bound. No value stores NULL, whereas an empty
// string is stored as an empty string.
void EdicaoOs::GravarCabecalho(const QString& coluna, const std::optional<QString>& valor)
{
    // The NULL is given the string type explicitly, so it is bound as the same kind of parameter
    // as a filled value.
    funcoes::Parametros p{{QStringLiteral(":v"), valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::QString))}};
    QString where;
    if (numero_ > 0) {
        where = QStringLiteral(" WHERE numero = :n");
        p.emplace_back(QStringLiteral(":n"), numero_);
    }
    escrita([&] { funcoes::ExecuteSQL(QStringLiteral("UPDATE %1 SET %2 = :v%3").arg(Tabela(kCabecalho), coluna, where), p, db_); });
}

bool EdicaoOs::DefinirPlaca(const QString& texto) { return definirVeiculo(QStringLiteral("placa"), texto); }

bool EdicaoOs::DefinirFrota(const QString& texto) { return definirVeiculo(QStringLiteral("frota"), texto); }

// The vehicle found by its plate or its fleet code (`coluna`), or the question for an unknown one.
bool EdicaoOs::definirVeiculo(const QString& coluna, const QString& texto)
{
    // Plate and fleet code share this path. The typed field is stored first and the other one is
    // filled from the vehicle found, so porPlaca decides which of the two is kept as typed.
    const bool porPlaca = coluna == QLatin1String("placa");
    const QString valor = texto.trimmed().toUpper();
    if (valor.isEmpty() && !porPlaca) {
        // passing by an empty fleet code names no vehicle: the plate, km and model stay as typed
        GravarCabecalho(QStringLiteral("frota"), std::nullopt);
        return true;
    }
    // An emptied plate means that no vehicle is wanted any more, so everything copied from one is
    // cleared and the vehicle's code goes to 0.
    if (valor.isEmpty()) {
        for (const char* c : {"placa_veiculo", "km", "frota", "modelo"}) GravarCabecalho(QString::fromLatin1(c), std::nullopt);
        GravarCabecalho(QStringLiteral("codigo_veiculo"), QStringLiteral("0"));
        return false;
    }
    // Stored before the search, so that an unknown vehicle stays on the order with what was typed
    // if the user chooses to continue. The search below uses the whole text, not the one cut to 10
    // or 100 characters.
    GravarCabecalho(porPlaca ? QStringLiteral("placa_veiculo") : QStringLiteral("frota"), valor.left(porPlaca ? 10 : 100));
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT codigo, km::text, modelo, frota, COALESCE(codigo_cliente, 0), placa FROM "
                                          "veiculos WHERE upper(%1) = $1 ORDER BY codigo LIMIT 1")
                               .arg(porPlaca ? QStringLiteral("placa") : QStringLiteral("frota")),
                           {valor});
    // An unknown vehicle gets code 0, so no earlier vehicle stays linked. On Yes the typed text
    // remains and the answer is true. On No the plate is cleared, and the fleet code as well when
    // that was the field typed.
    if (r.vazio()) {
        GravarCabecalho(QStringLiteral("codigo_veiculo"), QStringLiteral("0"));
        if (interlocutor().pergunta(QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?"))) return true;
        GravarCabecalho(QStringLiteral("placa_veiculo"), std::nullopt);
        if (!porPlaca) GravarCabecalho(QStringLiteral("frota"), std::nullopt);
        interlocutor().alerta(kNaoEncontrado);
        return false;
    }
    const auto& l = r.linhas[0];
    // Turns an empty text from the registry into no value, so the header gets NULL and not an
    // empty string.
    const auto ou = [](const std::optional<QString>& v) { return v && !v->isEmpty() ? v : std::nullopt; };
    GravarCabecalho(QStringLiteral("codigo_veiculo"), sqlv::Txt(l[0]));
    GravarCabecalho(QStringLiteral("km"), l[1] ? ou(sqlv::Txt(l[1])) : std::nullopt);
    GravarCabecalho(QStringLiteral("modelo"), l[2] ? ou(sqlv::Txt(l[2])) : std::nullopt);
    GravarCabecalho(QStringLiteral("frota"), l[3] ? ou(sqlv::Txt(l[3])) : std::nullopt);
    if (!porPlaca) GravarCabecalho(QStringLiteral("placa_veiculo"), l[5] ? ou(sqlv::Txt(l[5]).toUpper().left(10)) : std::nullopt);
    // The header is read after the writes above. The vehicle's owner becomes the customer only
    // when the order has none, and through DefinirCliente, so its checks and questions apply. A
    // customer refused there does not change the result: the vehicle was found.
    const auto cab = Cabecalho();
    const auto it = cab.find(QStringLiteral("codigo_cliente"));
    if (sqlv::Int(l[4]) > 0 && (it == cab.end() || it->second.isEmpty())) DefinirCliente(QString::number(sqlv::Int(l[4])));
    return true;
}

bool EdicaoOs::DefinirMecanico(const QString& codigo)
{
    return definirCadastro(QStringLiteral("mecanico"), QStringLiteral("mecanico"), codigo, 250);
}

// Charging again clears the reason, so a reason stays on the order only together with 'N'. It is
// cut to 255 characters.
void EdicaoOs::DefinirCobranca(bool cobrar, const QString& motivo)
{
    GravarCabecalho(QStringLiteral("cobrar_pelo_servico"), cobrar ? QStringLiteral("S") : QStringLiteral("N"));
    GravarCabecalho(QStringLiteral("motivo_nao_cobrar"), cobrar ? std::nullopt : TextoOuNulo(motivo.trimmed().left(255)));
}

// A customer code of 0 lifts the filter and lists the vehicles of all customers, ordered by plate.
std::vector<VeiculoCliente> VeiculosDoCliente(QSqlDatabase db, int codigoCliente)
{
    std::vector<VeiculoCliente> v;
    for (const auto& l : sqlv::Q(db,
                                 QStringLiteral("SELECT COALESCE(placa, ''), codigo, COALESCE(modelo, ''), COALESCE(frota, '') "
                                                "FROM veiculos WHERE ($1::integer = 0 OR codigo_cliente = $1::integer) ORDER "
                                                "BY placa"),
                                 {sqlv::N(codigoCliente)})
                            .linhas)
        v.push_back({sqlv::Txt(l[0]), sqlv::Int(l[1]), sqlv::Txt(l[2]), sqlv::Txt(l[3])});
    return v;
}

// The 0 of a draft selects the text for an order still being typed; a positive number is named, so
// the user knows which order to finish.
QString MensagemTelaOcupada(int numeroAberto)
{
    return numeroAberto > 0
               ? QStringLiteral("A tela de inclusão está com a ordem de serviço nº %1 aberta. Finalize-a ou feche a tela "
                                "antes de abrir outra.")
                     .arg(numeroAberto)
               : QStringLiteral("A tela de inclusão está com uma nova ordem de serviço em digitação. Finalize-a ou feche a "
                                "tela antes de abrir outra.");
}

// Reads the header from the database at each call, so it shows what has just been written. Keys
// are lower-case column names. NULL and empty text both come back as an empty string, which is why
// the callers test isEmpty. Without a header row the map is empty, and lookups have to allow for a
// missing key.
std::map<QString, QString> EdicaoOs::Cabecalho() const
{
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM %1%2 LIMIT 1")
                            .arg(Tabela(kCabecalho), numero_ > 0 ? QStringLiteral(" WHERE numero = :n") : QString()),
                     numero_ > 0 ? funcoes::Parametros{{QStringLiteral(":n"), numero_}} : funcoes::Parametros{});
    std::map<QString, QString> m;
    if (!q.next()) return m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) m[r.fieldName(i).toLower()] = q.value(i).isNull() ? QString() : q.value(i).toString();
    return m;
}

// Returns for each line its pk and the asked columns as text, in the order asked, with NULL as an
// empty string. The column names go into the statement as given, so they have to come from the
// code. os3pk counts for technicians alone, who belong to one service line.
std::vector<std::pair<int, QStringList>> EdicaoOs::Linhas(TabelaOs tabela, const QStringList& colunas, int os3pk) const
{
    QStringList sel;
    for (const QString& c : colunas) sel << QStringLiteral("COALESCE(%1::text, '')").arg(c);
    // The constant condition gives the filters something to follow, as they begin with AND and may
    // both be absent.
    QString where = QStringLiteral(" WHERE true") + filtroNumero();
    if (tabela == kMecanicos) where += QStringLiteral(" AND os3_pk = %1").arg(os3pk);
    const auto r = sqlv::Q(db_, QStringLiteral("SELECT pk%1 FROM %2%3 ORDER BY pk")
                                    .arg(sel.isEmpty() ? QString() : QStringLiteral(", ") + sel.join(QStringLiteral(", ")),
                                         Tabela(tabela), where));
    std::vector<std::pair<int, QStringList>> v;
    for (const auto& l : r.linhas) {
        QStringList t;
        for (size_t i = 1; i < l.size(); ++i) t << sqlv::Txt(l[i]);
        v.emplace_back(sqlv::Int(l[0]), t);
    }
    return v;
}

// Gives the face that shows the customer's debt status. It is 0 when the display is switched off,
// when no customer is on the order, when the code is not a number that fits an int, and when the
// customer is not found.
int EdicaoOs::FaceDebitoCliente(const QDate& hoje) const
{
    const PoliticaCliente p = LerPoliticaCliente(db_, estacao_, QStringLiteral("parametros_os"));
    if (!p.exibirStatusDebito) return 0;
    const auto c = Cabecalho();
    const auto it = c.find(QStringLiteral("codigo_cliente"));
    if (it == c.end() || it->second.trimmed().isEmpty()) return 0;
    bool ok = false;
    const int codigo = it->second.trimmed().toInt(&ok);
    if (!ok) return 0;
    const SituacaoCliente s = LerSituacaoCliente(db_, codigo, p, hoje);
    return s.encontrado ? s.face : 0;
}

// Puts an active customer's code and name on the order. Each refusal clears both fields instead of
// going back to the previous customer, so the header does not pair a code with another customer's
// name. An emptied code does the same without a message.
bool EdicaoOs::DefinirCliente(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty()) {
        GravarCabecalho(QStringLiteral("codigo_cliente"), std::nullopt);
        GravarCabecalho(QStringLiteral("nome_cliente"), std::nullopt);
        return false;
    }
    const bool digitos = std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
    const auto r = digitos ? sqlv::Q(db_,
                                     QStringLiteral("SELECT nome, COALESCE(credito, ''), COALESCE(spc, '') FROM clientes "
                                                    "WHERE ativo = true AND codigo = $1::integer"),
                                     {c})
                           : pgdireto::Resultado{};
    if (r.vazio()) {
        GravarCabecalho(QStringLiteral("codigo_cliente"), std::nullopt);
        GravarCabecalho(QStringLiteral("nome_cliente"), std::nullopt);
        interlocutor().alerta(kNaoEncontrado);
        return false;
    }
    const auto& l = r.linhas[0];
    // Either mark is enough: credito 'N' or spc 'S', whatever the case or surrounding blanks. NULL
    // in both counts as regular. The question comes up only with bloquearCliente on; with it off,
    // the customer is accepted without a word.
    const bool irregular = sqlv::Txt(l[1]).trimmed().toUpper() == QLatin1String("N") ||
                           sqlv::Txt(l[2]).trimmed().toUpper() == QLatin1String("S");
    if (cfg_.bloquearCliente && irregular &&
        !interlocutor().pergunta(QStringLiteral("Cliente Com Situação Irregular! Deseja Continuar mesmo Assim ?"))) {
        GravarCabecalho(QStringLiteral("codigo_cliente"), std::nullopt);
        GravarCabecalho(QStringLiteral("nome_cliente"), std::nullopt);
        return false;
    }
    GravarCabecalho(QStringLiteral("codigo_cliente"), c);
    GravarCabecalho(QStringLiteral("nome_cliente"), sqlv::Txt(l[0]));
    return true;
}

bool EdicaoOs::DefinirVendedor(const QString& codigo)
{
    return definirCadastro(QStringLiteral("vendedores"), QStringLiteral("vendedor"), codigo, 45);
}

// A registry's code typed into the header: `codigo_<campo>` and `nome_<campo>` from its row, or both
// cleared with "Código não encontrado!".
bool EdicaoOs::definirCadastro(const QString& tabela, const QString& campo, const QString& codigo, int tamanhoNome)
{
    // Both callers pass fixed table and field names, which go into the statement's text. An
    // emptied code clears the two fields silently, an unknown one with a message. The name is cut
    // to the caller's length, 45 for a seller and 250 for a technician.
    const QString c = codigo.trimmed();
    const bool digitos = !c.isEmpty() && std::all_of(c.begin(), c.end(), [](QChar ch) { return ch.isDigit(); });
    const auto r = digitos ? sqlv::Q(db_, QStringLiteral("SELECT nome FROM %1 WHERE codigo = $1::integer").arg(tabela), {c})
                           : pgdireto::Resultado{};
    if (r.vazio()) {
        GravarCabecalho(QStringLiteral("codigo_") + campo, std::nullopt);
        GravarCabecalho(QStringLiteral("nome_") + campo, std::nullopt);
        if (!c.isEmpty()) interlocutor().alerta(kNaoEncontrado);
        return false;
    }
    GravarCabecalho(QStringLiteral("codigo_") + campo, c);
    GravarCabecalho(QStringLiteral("nome_") + campo, sqlv::Txt(r.linhas[0][0]).left(tamanhoNome));
    return true;
}

// Closes the edit: mandatory data is checked, the advance is settled, blank lines are removed, and
// then a reopened order goes to FinalizarReaberta and a new one to Lancar. The result tells the
// screen which field to ask for or how it ended. numero may be null; it is set only when one of
// those two calls was reached, also if that call refused.
EdicaoOs::Fim EdicaoOs::Finalizar(const PerguntaAdiantamento& adiantamento, const SessaoOs& sessao, int* numero)
{
    // Asked of new orders only, and only with the setting on. Service lines without a code are
    // ignored, since they are deleted further down and need no technician.
    if (Nova() && cfg_.verificarVinculoMecanico) {
        const auto sem = sqlv::Q(db_, QStringLiteral("SELECT 1 FROM %1 s WHERE s.codigo_servico IS NOT NULL AND NOT EXISTS "
                                                     "(SELECT 1 FROM %2 m WHERE m.os3_pk = s.pk AND m.codigo_mecanico IS "
                                                     "NOT NULL) LIMIT 1")
                                          .arg(Tabela(kServicos), Tabela(kMecanicos)));
        if (!sem.vazio()) {
            interlocutor().alerta(QStringLiteral("Mecanico não Vinculado nos Serviços!"));
            return Fim::FaltaMecanico;
        }
    }
    const auto cab = Cabecalho();
    const auto valor = [&](const char* c) {
        const auto it = cab.find(QString::fromLatin1(c));
        return it == cab.end() ? QString() : it->second;
    };
    if (valor("codigo_cliente").isEmpty()) {
        interlocutor().alerta(QStringLiteral("Código Do Cliente não informado !"));
        return Fim::FaltaCliente;
    }
    if (valor("codigo_vendedor").isEmpty()) {
        interlocutor().alerta(QStringLiteral("Código Do Vendedor não informado !"));
        return Fim::FaltaVendedor;
    }
    // The advance already in the header, cash and card. It is what the question starts from and
    // what a reopened order falls back on.
    const Currency d0 = Currency::fromString(valor("dinheiro")), c0 = Currency::fromString(valor("cartao"));
    std::pair<Currency, Currency> adiant{Currency(), Currency()};
    // Without a question to ask, the stored advance stands. With the register closed, a new order
    // goes on with zero and a reopened one keeps what it had: 100.00 in cash stays 100.00.
    if (adiantamento) {
        // the closed register is told before any advance is typed: the order goes without one
        if (!UFuncoesCaixa::StatusCaixaOk(false, true, db_, interlocutor())) adiant = Nova() ? adiant : std::pair{d0, c0};
        else if (const auto a = adiantamento(d0, c0)) adiant = *a;
    } else {
        adiant = {d0, c0};
    }
    // One positive part is enough to keep the pair as it is; if neither is above zero, both become
    // exactly 0.
    if (!(adiant.first > Currency() || adiant.second > Currency())) adiant = {Currency(), Currency()};
    const QString mec = Nova() ? QString() : QStringLiteral(" AND numero = %1").arg(numero_);
    try {
        // Removes the lines that were added but not given a code, so they do not reach the
        // posting. For a reopened order this already changes its own tables, before
        // FinalizarReaberta runs.
        for (const auto& [t, coluna] : {std::pair{kProdutos, "codigo_produto"}, std::pair{kServicos, "codigo_servico"},
                                        std::pair{kMecanicos, "codigo_mecanico"}})
            escrever(QStringLiteral("DELETE FROM %1 WHERE %2 IS NULL%3").arg(Tabela(t), QString::fromLatin1(coluna), mec));
    } catch (const ERascunho& e) {
        // a reopened order sold elsewhere meanwhile: its finish is refused as its writes are
        interlocutor().erro(e.Message());
        return Fim::Recusado;
    }
    if (!Nova()) {
        // The figures the user started from go along with the new ones, so both are known where
        // the order is closed.
        const std::pair<Currency, Currency> mostrado{d0, c0};
        const ResultadoFinalizacao f =
            FinalizarReaberta(db_, numero_, adiant.first, adiant.second, interlocutor(), &mostrado);
        if (numero) *numero = numero_;
        return f.ok ? Fim::Salvo : Fim::Recusado;
    }
    // Lancar is given no amounts, so the advance has to be in the draft's header first. The sum
    // comes next, after the blank lines have been removed, and is in place when the confirmation
    // is asked.
    GravarCabecalho(QStringLiteral("dinheiro"), txt(adiant.first));
    GravarCabecalho(QStringLiteral("cartao"), txt(adiant.second));
    Totalizar();
    // On No the method only reports Descartado: the draft's rows, without the blank lines, are
    // still in its tables.
    if (!interlocutor().pergunta(QStringLiteral("Confirma a Ordem de Serviço?"))) return Fim::Descartado;
    const ResultadoOs r = Lancar(db_, sessao, cfg_, interlocutor());
    // Handed over before the outcome is judged, so the caller gets the number Lancar returned in
    // both cases and has to go by the result to know whether the order was posted.
    if (numero) *numero = r.numero;
    return r.ok ? Fim::Lancado : Fim::Recusado;
}

}  // namespace orders::servico
