/*
 * Keeps the services of a sale in vendas6 and settles the money when they are delivered. Edits of
 * service, name and amounts run through one gate that locks the sale and refuses it once posted,
 * while state and delivered-quantity changes lock the service row and write to the log. Delivery
 * goes from ConcluirServicos to CalculaServicoEntregue: it reads a snapshot, plans from it without
 * writing, reads again under locks and writes only if both snapshots carry the same signature. The
 * plan raises or adds a receivable when more is owed, and lowers instalments, gives store credit
 * or refunds when too much was settled. A failed delivery sends the services back to the drawer.
 */
#include "sales/maintenance/servicos_entregues.h"

#include "cash/funcoes_caixa.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"

#include <functional>

namespace UFuncoesVendas {

namespace {

QString Se(const char* t) { return QString::fromUtf8(t); }
QString FmtSe(Currency v) { return v.toStringBR(2, true); }
QString NSe(qint64 n) { return QString::number(n); }
const QString kCrlfSe = QStringLiteral("\r\n");
const QString kOperacaoSe = QStringLiteral("OPERAÇÃO                  .: ");

}  // namespace

// Expects a row selected with kColunasServicoSe. A null delivered quantity is kept apart from zero
// through qtdEntregueVazia, so that the log shows a blank instead of 0 and the finishing rule can
// tell that nothing was typed.
LinhaServico LinhaDoServico(const Registro& r)
{
    LinhaServico s;
    s.pk = r.Inteiro(Se("pk"));
    s.codigoServico = static_cast<int>(r.Inteiro(Se("codigo_servico")));
    s.servico = r.Texto(Se("servico"));
    s.valor = r.Moeda(Se("valor"));
    s.valorTotal = r.Moeda(Se("valor_total"));
    s.qtd = r.Numero(Se("qtd"));
    s.qtdEntregueVazia = r.Nulo(Se("qtd_entregue"));
    s.qtdEntregue = r.Numero(Se("qtd_entregue"));
    // A service with no state yet counts as being in the laboratory, so its delivered quantity
    // can't be edited until a state is set.
    s.situacao = r.Nulo(Se("situacao")) ? kServicoLaboratorio : static_cast<int>(r.Inteiro(Se("situacao")));
    s.entregue = r.Texto(Se("entregue")).trimmed().toUpper() == QLatin1String("S");
    return s;
}

namespace {

// Shared start of the service queries; each caller appends its own WHERE, so the trailing space
// matters. qtd_entregue and situacao are left without COALESCE on purpose: LinhaDoServico needs to
// see their nulls. A repeated state code takes the name with the lowest id, as in nomeSituacao.
const char* const kColunasServicoSe =
    "SELECT pk, COALESCE(codigo_servico, 0) AS codigo_servico, servico, COALESCE(valor, 0) AS valor, COALESCE(valor_total, "
    "0) AS valor_total, COALESCE(qtd, 0) AS qtd, qtd_entregue, situacao, COALESCE(entregue, 'N') AS entregue, (SELECT "
    "s.situacao FROM situacao_servico s WHERE s.codigo = vendas6.situacao ORDER BY s.id LIMIT 1) AS nome_situacao FROM "
    "vendas6 ";

QString nomeSituacao(QSqlDatabase db, int codigo)
{
    return Registro::Primeiro(db, Se("SELECT situacao FROM situacao_servico WHERE codigo = $1::integer ORDER BY id LIMIT 1"),
                              {NSe(codigo)})
        .Texto(Se("situacao"));
}

// A seller code of zero or less is stored as NULL. The insert uses the caller's connection, so
// inside a transaction the log line stands or falls with the change it describes.
void gravarLog(QSqlDatabase db, const ContextoServicos& c, const QString& operacao)
{
    pgdireto::Executa(db, Se("INSERT INTO log (codigo_vendedor, nome_vendedor, estacao, operacao, codigo_cliente, nome_cliente, "
                             "numero_venda) VALUES ($1::integer, $2, $3::integer, $4, $5::integer, $6, $7::integer)"),
                      {c.codigoVendedor > 0 ? pgdireto::Valor(NSe(c.codigoVendedor)) : pgdireto::Valor(), c.nomeVendedor,
                       NSe(c.estacao), operacao, NSe(c.codigoCliente), c.nomeCliente, NSe(c.numero)});
}

// Must run inside a transaction: FOR UPDATE holds the row only until that ends, and the rules are
// then checked on values no other station can change before the write. A row that is gone throws
// EVenda, so callers never work on an empty line.
LinhaServico servicoTravado(QSqlDatabase db, qint64 pk)
{
    const Registro r = Registro::Primeiro(db, Se(kColunasServicoSe) + Se("WHERE pk = $1::integer FOR UPDATE"), {NSe(pk)});
    if (!r.Existe()) throw EVenda(Se("O serviço não existe mais nesta venda, verifique!"));
    return LinhaDoServico(r);
}

}  // namespace

std::vector<Registro> LerRegistrosServicos(QSqlDatabase db, int numero)
{
    return Registro::Ler(db, Se(kColunasServicoSe) + Se("WHERE numero = $1::integer ORDER BY pk"), {NSe(numero)});
}

std::vector<Registro> SituacoesServico(QSqlDatabase db)
{
    return Registro::Ler(db, Se("SELECT codigo, situacao FROM situacao_servico ORDER BY codigo"));
}

std::optional<QString> NomeVendedorServicos(QSqlDatabase db, int codigo)
{
    const Registro r = Registro::Primeiro(db, Se("SELECT nome FROM vendedores WHERE codigo = $1::integer"), {NSe(codigo)});
    if (!r.Existe()) return std::nullopt;
    return r.Texto(Se("nome"));
}

std::vector<LinhaServico> LerServicos(QSqlDatabase db, int numero)
{
    std::vector<LinhaServico> r;
    for (const Registro& l : LerRegistrosServicos(db, numero)) r.push_back(LinhaDoServico(l));
    return r;
}

// The laboratory has nothing to hand over yet, and a finished service must first leave that state;
// any other state lets the delivered quantity change.
bool PodeEditarQtdEntregue(const LinhaServico& s)
{
    return s.situacao != kServicoLaboratorio && s.situacao != kServicoFinalizado;
}

// Finished alone doesn't lock the state: a finished service not yet delivered can still go back.
// Only finished and delivered together close it.
bool PodeEditarSituacao(const LinhaServico& s) { return !(s.situacao == kServicoFinalizado && s.entregue); }

// Describes the line as the caller holds it in memory, so a caller that wants the new values
// logged must set them on the line first. The state name is passed in because the line carries
// only its code.
QString TextoLogServico(const LinhaServico& s, const QString& nomeSit)
{
    return Se("PK.: ") + NSe(s.pk) + kCrlfSe + Se("CÓDIGO/SERVIÇO.: ") + (s.codigoServico > 0 ? NSe(s.codigoServico) : QString()) +
           Se("/") + s.servico + kCrlfSe + Se("VALOR.: ") + FmtSe(s.valor) + kCrlfSe + Se("QTD SOLICITADA.: ") +
           s.qtd.toShortString(QLatin1Char(',')) + kCrlfSe + Se("QTD NOVA.: ") +
           (s.qtdEntregueVazia ? QString() : s.qtdEntregue.toShortString(QLatin1Char(','))) + kCrlfSe + Se("VALOR TOTAL.: ") +
           FmtSe(s.valorTotal) + kCrlfSe + Se("SITUAÇÃO.: ") + nomeSit;
}

// Checks and writes on the locked row, in one transaction with the log. The result is reset at the
// start of the lambda so that no answer from an earlier run of it could survive.
ResultadoServico MudarSituacaoServico(QSqlDatabase db, const ContextoServicos& c, qint64 pk, int nova)
{
    ResultadoServico r;
    funcoes::EmTransacao(db, [&] {
        r = {};
        LinhaServico s = servicoTravado(db, pk);
        if (!PodeEditarSituacao(s)) {
            r.mensagem = Se("O serviço já foi entregue, a situação não pode mudar!");
            return;
        }
        // Going back to the laboratory is refused only from the drawer and only with a requested
        // quantity above zero; a finished, undelivered service passes this test.
        if (nova == kServicoLaboratorio && s.qtd > Decimal() && s.situacao == kServicoGaveta) {
            // refused outright: nothing is recorded
            r.mensagem = Se("Impossível mudar o status para LABORATÓRIO !");
            return;
        }
        // Finishing needs a delivered quantity above zero, so null and 0 are both refused. Unlike
        // the two refusals above, this one doesn't return: the attempt is logged below, with the
        // old state because s.situacao was not changed.
        if (nova == kServicoFinalizado && (s.qtdEntregueVazia || s.qtdEntregue <= Decimal())) {
            r.mensagem = Se("Preencha a nova quantidade, Impossível mudar a situação!");
        } else {
            s.situacao = nova;
            // A service that is not finished can't stay marked as delivered, otherwise the
            // delivery queries, which look for undelivered rows, would pass over it. A move to
            // finished keeps the mark as it was.
            if (nova != kServicoFinalizado) s.entregue = false;
            pgdireto::Executa(db, Se("UPDATE vendas6 SET situacao = $2::integer, entregue = $3 WHERE pk = $1::integer"),
                              {NSe(pk), NSe(s.situacao), s.entregue ? Se("S") : Se("N")});
            r.aceito = true;
        }
        gravarLog(db, c, TextoLogServico(s, nomeSituacao(db, s.situacao)));
    });
    return r;
}

// The delivered quantity drives the line's price. Row, total and log change in one transaction,
// and a refusal by state records nothing.
ResultadoServico MudarQtdEntregue(QSqlDatabase db, const ContextoServicos& c, qint64 pk, const Decimal& qtd)
{
    ResultadoServico r;
    funcoes::EmTransacao(db, [&] {
        r = {};
        LinhaServico s = servicoTravado(db, pk);
        if (!PodeEditarQtdEntregue(s)) {
            r.mensagem = Se("A quantidade entregue só pode mudar com o serviço na gaveta, verifique!");
            return;
        }
        s.qtdEntregue = qtd;
        s.qtdEntregueVazia = false;
        // The total follows the delivered quantity, not the requested one: a unit price of 25.00
        // with 3 delivered gives 75.00. This replaces a total typed earlier through
        // EditarValorServico.
        s.valorTotal = s.valor * qtd;
        pgdireto::Executa(db, Se("UPDATE vendas6 SET qtd_entregue = $2::numeric, valor_total = $3::numeric WHERE pk = "
                                 "$1::integer"),
                          {NSe(pk), qtd.toShortString(), s.valorTotal.toString(4)});
        gravarLog(db, c, TextoLogServico(s, nomeSituacao(db, s.situacao)));
        r.aceito = true;
    });
    return r;
}

namespace {

const QString kVendaLancadaSe = QStringLiteral("A venda já foi lançada: os serviços não podem ser incluídos, alterados "
                                               "ou excluídos, verifique!");

// Inside the write's transaction: the sale still not posted, its row held until the commit.
bool vendaAbertaTravada(QSqlDatabase db, int numero)
{
    // A null lancado counts as not posted. A sale that doesn't exist gives false, so callers
    // answer it with the same message as a posted one. The row lock makes a posting that updates
    // this sale wait for the edit to commit.
    const Registro v = Registro::Primeiro(db, Se("SELECT COALESCE(lancado, 'N') AS lancado FROM vendas1 WHERE numero = "
                                                 "$1::integer FOR UPDATE"),
                                          {NSe(numero)});
    return v.Existe() && v.Texto(Se("lancado")).trimmed().toUpper() == QLatin1String("N");
}

// The row of this sale, locked (none when it is another sale's or gone).
bool servicoDaVenda(QSqlDatabase db, int numero, qint64 pk)
{
    // The sale number is part of the filter so that a pk belonging to another sale can't be
    // changed under this sale's lock.
    return Registro::Primeiro(db, Se("SELECT pk FROM vendas6 WHERE pk = $1::integer AND numero = $2::integer FOR UPDATE"),
                              {NSe(pk), NSe(numero)})
        .Existe();
}

// Runs a change of a row of a not posted sale in one transaction.
ResultadoServico alterarServicoAberto(QSqlDatabase db, int numero, qint64 pk, const std::function<ResultadoServico()>& f)
{
    // The sale is locked before the service, the same order the locked read of LerEstadoEntrega
    // uses, so the two wait for each other instead of deadlocking. f runs only after both checks,
    // and what it wrote is kept even when its result says not accepted, which DefinirServico
    // relies on.
    ResultadoServico r;
    funcoes::EmTransacao(db, [&] {
        r = {};
        if (!vendaAbertaTravada(db, numero)) {
            r.mensagem = kVendaLancadaSe;
            return;
        }
        if (!servicoDaVenda(db, numero, pk)) {
            r.mensagem = Se("O serviço não existe mais nesta venda, verifique!");
            return;
        }
        r = f();
    });
    return r;
}

}  // namespace

// Reads without a lock, so the answer can be out of date a moment later. It suits deciding what to
// show; the functions that include, edit or delete a service check again under the lock.
bool ServicosEditaveis(QSqlDatabase db, int numero)
{
    const Registro v = Registro::Primeiro(db, Se("SELECT COALESCE(lancado, 'N') AS lancado FROM vendas1 WHERE numero = "
                                                 "$1::integer"),
                                          {NSe(numero)});
    return v.Existe() && v.Texto(Se("lancado")).trimmed().toUpper() == QLatin1String("N");
}

// Creates a row holding just the sale number and returns its pk for the edits that follow. If no
// service is ever chosen for it, FecharServicos removes it. On refusal the message is set and pk
// is not.
InclusaoServico IncluirServico(QSqlDatabase db, int numero)
{
    InclusaoServico r;
    funcoes::EmTransacao(db, [&] {
        r = {};
        if (!vendaAbertaTravada(db, numero)) {
            r.mensagem = kVendaLancadaSe;
            return;
        }
        r.pk = Registro::Primeiro(db, Se("INSERT INTO vendas6 (numero) VALUES ($1::integer) RETURNING pk"), {NSe(numero)})
                   .Inteiro(Se("pk"));
    });
    return r;
}

ResultadoServico ExcluirServico(QSqlDatabase db, int numero, qint64 pk)
{
    return alterarServicoAberto(db, numero, pk, [&] {
        pgdireto::Executa(db, Se("DELETE FROM vendas6 WHERE pk = $1::integer"), {NSe(pk)});
        return ResultadoServico{true, {}};
    });
}

std::optional<ServicoCadastrado> BuscarServico(QSqlDatabase db, int codigo)
{
    const Registro r = Registro::Primeiro(db, Se("SELECT nome, valor, aliquota FROM servicos WHERE codigo = $1::integer"),
                                          {NSe(codigo)});
    if (!r.Existe()) return std::nullopt;
    return ServicoCadastrado{codigo, r.Texto(Se("nome")), r.Moeda(Se("valor")), r.Texto(Se("aliquota"))};
}

// Takes the code as typed. Text that isn't a number, a value of zero or less and an unknown code
// all end as "no service". The lookup runs before the transaction, so the sale isn't locked while
// the register of services is searched.
ResultadoServico DefinirServico(QSqlDatabase db, int numero, qint64 pk, const QString& codigoDigitado)
{
    const QString texto = codigoDigitado.trimmed();
    bool numerico = false;
    const int codigo = texto.toInt(&numerico);
    const std::optional<ServicoCadastrado> s = numerico && codigo > 0 ? BuscarServico(db, codigo) : std::nullopt;
    return alterarServicoAberto(db, numero, pk, [&] {
        // Without a service the row is emptied, and that write is committed although the result is
        // not accepted. The message tells two cases apart: blank text was a wish to clear the row
        // and stays silent, while a wrong code is reported.
        if (!s) {
            pgdireto::Executa(db, Se("UPDATE vendas6 SET codigo_servico = NULL, servico = NULL, valor_total = 0, aliquota = "
                                     "NULL WHERE pk = $1::integer"),
                              {NSe(pk)});
            return ResultadoServico{false, texto.isEmpty() ? QString() : Se("Código  não encontrado!")};
        }
        // The unit price too: the delivered quantity later sets the total from it.
        pgdireto::Executa(db, Se("UPDATE vendas6 SET codigo_servico = $2::integer, servico = $3, valor = $4::numeric, "
                                 "valor_total = $4::numeric, aliquota = CASE WHEN $5 = '' THEN aliquota ELSE $5 END WHERE "
                                 "pk = $1::integer"),
                          {NSe(pk), NSe(s->codigo), s->nome, s->valor.toString(4), s->aliquota.trimmed()});
        return ResultadoServico{true, {}};
    });
}

// Changes the description only, trimmed and in capitals; the service code and price stay those of
// the chosen service.
ResultadoServico EditarNomeServico(QSqlDatabase db, int numero, qint64 pk, const QString& nome)
{
    return alterarServicoAberto(db, numero, pk, [&] {
        pgdireto::Executa(db, Se("UPDATE vendas6 SET servico = $2 WHERE pk = $1::integer"), {NSe(pk), nome.trimmed().toUpper()});
        return ResultadoServico{true, {}};
    });
}

// One Currency parameter serves for a quantity or a total, sent with four decimals. Zero is
// accepted and a negative value is refused before any transaction starts. Each call writes one
// column: a new quantity doesn't recalculate the total, nor the reverse.
ResultadoServico EditarValorServico(QSqlDatabase db, int numero, qint64 pk, CampoServico campo, Currency valor)
{
    if (valor < Currency()) return {false, Se("Valor informado não é valido!")};
    return alterarServicoAberto(db, numero, pk, [&] {
        pgdireto::Executa(db,
                          campo == CampoServico::Quantidade
                              ? Se("UPDATE vendas6 SET qtd = $2::numeric WHERE pk = $1::integer")
                              : Se("UPDATE vendas6 SET valor_total = $2::numeric WHERE pk = $1::integer"),
                          {NSe(pk), valor.toString(4)});
        return ResultadoServico{true, {}};
    });
}

// Closing check of the services: an empty text means they may be closed. Rows without a service
// are deleted first, so that they neither count nor block below; a refusal that follows does not
// by itself bring them back.
QString FecharServicos(QSqlDatabase db, const ContextoServicos& c)
{
    pgdireto::Executa(db, Se("DELETE FROM vendas6 WHERE numero = $1::integer AND codigo_servico IS NULL"), {NSe(c.numero)});
    const std::vector<LinhaServico> servicos = LerServicos(db, c.numero);
    // The division drops the fraction, so a finished service needs a delivered quantity of at
    // least one whole unit: 0.75 becomes 0 and is refused, 1.5 becomes 1 and passes.
    for (const LinhaServico& s : servicos)
        if (s.situacao == kServicoFinalizado && s.qtdEntregue.toCurrency().raw() / Currency::kOne == 0)
            return Se("Serviço Sem quantidade de entrega, informe a quantidade!");
    // The seller is required only when every service is finished and still undelivered, the point
    // at which the sale is ready for delivery. With three services and two of them ready, no
    // seller is asked for yet.
    int prontos = 0;
    for (const LinhaServico& s : servicos)
        if (s.situacao == kServicoFinalizado && !s.entregue) ++prontos;
    if (!servicos.empty() && prontos == static_cast<int>(servicos.size()) && c.codigoVendedor <= 0)
        return Se("Selecione o vendedor!");
    return {};
}

// Called twice per delivery: first without locks to plan, then with them just before writing.
// Nearly every query also receives the signature, so a difference between the two reads shows up
// as a different text. Both calls must therefore run the same queries in the same order. A missing
// sale returns early with the rest left empty.
EstadoEntrega LerEstadoEntrega(QSqlDatabase db, int numero, int estacao, bool bloquear)
{
    EstadoEntrega e;
    const QString trava = bloquear ? Se(" FOR UPDATE") : QString();
    const pgdireto::Valor n = NSe(numero);
    QString* a = &e.assinatura;
    e.venda = Registro::Primeiro(db, Se("SELECT numero, COALESCE(lancado, 'N') AS lancado, COALESCE(tipo, 'V') AS tipo, "
                                        "COALESCE(desconto, 0) AS desconto, COALESCE(sub_total, 0) AS sub_total, COALESCE(total, "
                                        "0) AS total, COALESCE(dinheiro, 0) AS dinheiro, COALESCE(cartao, 0) AS cartao, emissao, "
                                        "COALESCE(codigo_cliente, 0) AS codigo_cliente, nome_cliente, documento, "
                                        "COALESCE(credito_compra_gerado, 0) AS credito_compra_gerado FROM vendas1 WHERE numero "
                                        "= $1::integer") + trava,
                                 {n}, a);
    if (!e.venda.Existe()) return e;
    // the services' states too: one sent back to the drawer or delivered by another station meanwhile
    // changes what may be delivered, even where the totals stay
    for (const Registro& s : Registro::Ler(db, Se("SELECT pk, situacao, COALESCE(entregue, 'N') AS entregue FROM vendas6 "
                                                  "WHERE numero = $1::integer ORDER BY pk") + trava,
                                           {n}, a))
        if (s.Inteiro(Se("situacao")) == kServicoFinalizado && s.Texto(Se("entregue")).trimmed().toUpper() != QLatin1String("S"))
            ++e.servicosProntos;
    // The sums take no lock because PostgreSQL doesn't allow FOR UPDATE with an aggregate. They go
    // into the signature instead, so a changed sum is still noticed at the second read.
    const auto soma = [&](const char* sql) { return Registro::Primeiro(db, Se(sql), {n}, a).Moeda(Se("s")); };
    // a return whose refund was reversed at the register stays on its row, the goods sold again on
    // another: that row is neither sold nor returned
    e.totalProdutos = soma("SELECT COALESCE(SUM(valor_total), 0) AS s FROM vendas2 WHERE numero = $1::integer AND NOT "
                           "(COALESCE(devolvido, 'N') = 'S' AND COALESCE(estornado, 'N') = 'S')");
    e.totalServicos = soma("SELECT COALESCE(SUM(valor_total), 0) AS s FROM vendas6 WHERE numero = $1::integer");
    // a refund reversed since went back into the drawer: it gave nothing back
    e.devolvidoCaixa = soma("SELECT COALESCE(SUM(total), 0) AS s FROM caimov1 WHERE numero_venda = $1::integer AND operacao = "
                            "'D' AND COALESCE(estornado, 'N') <> 'S'");
    // What the returns gave back other than store credit: an item of 100.00 that generated 30.00
    // of credit counts 70.00 here. Reversed returns are left out.
    e.acertadoDevolucoes = soma("SELECT COALESCE(SUM(COALESCE(valor_total, 0) - COALESCE(credito_compra_gerado, 0)), 0) AS s "
                                "FROM vendas2 WHERE numero = $1::integer AND devolvido = 'S' AND COALESCE(estornado, 'N') "
                                "<> 'S'");
    // The part of those returns that was taken off instalments. PlanejarEntrega adds it to the
    // stored total to compare with a new total in which returned goods still count.
    e.abatidoDevolucoes = soma("SELECT COALESCE(SUM(total_abatido), 0) AS s FROM vendas2 WHERE numero = $1::integer AND "
                               "devolvido = 'S' AND COALESCE(estornado, 'N') <> 'S'");
    // The latest due date comes first because PlanejarEntrega raises the front row, which is thus
    // the last open instalment.
    e.receber = Registro::Ler(db, Se("SELECT lancamento, COALESCE(valor, 0) AS valor, COALESCE(valor_t_parc, 0) AS valor_t_parc, "
                                     "data_parc, vencimento FROM receber WHERE documento = $1::integer AND recebido = 'N' "
                                     "ORDER BY vencimento DESC, lancamento DESC") + trava,
                              {n}, a);
    for (const Registro& r : e.receber) {
        e.aReceber += r.Moeda(Se("valor"));
        e.parcialAberto += r.Moeda(Se("valor_t_parc"));
    }
    // Oldest due date first, since a refund on the day of the sale is taken from the first
    // receipt. movimento is the earliest register movement of that receipt that was not reversed,
    // and is null when there is none; gravarEntrega then skips the register rows.
    const std::vector<Registro> recebidas = Registro::Ler(
        db, Se("SELECT r.lancamento, COALESCE(r.valor, 0) AS valor, COALESCE(r.valor_recebido, 0) AS valor_recebido, "
               "(SELECT c2.lancamento FROM caimov2 c2 JOIN caimov1 c1 ON c1.lancamento = c2.lancamento WHERE c2.lanc_receber = "
               "r.lancamento AND COALESCE(c1.estornado, 'N') = 'N' ORDER BY c2.lancamento LIMIT 1) AS movimento FROM receber r "
               "WHERE r.documento = $1::integer AND r.recebido = 'S' ORDER BY r.vencimento, r.lancamento") +
                (bloquear ? Se(" FOR UPDATE OF r") : QString()),
        {n}, a);
    for (const Registro& r : recebidas) e.recebido += r.Moeda(Se("valor_recebido"));
    if (!recebidas.empty()) e.recebidaMaisAntiga = recebidas.front();
    // Ascending by due date: the back gives the due date of an extra instalment, the front is the
    // row lowered together with the first receipt.
    e.parcelas = Registro::Ler(db, Se("SELECT pk, vencimento, COALESCE(valor, 0) AS valor, receber FROM vendas3 WHERE numero = "
                                      "$1::integer ORDER BY vencimento, pk") + trava,
                               {n}, a);
    // How much of a credit sale's instalments was received by card. It limits the part of an
    // excess that becomes store credit instead of cash.
    e.cartaoRecebimentos = soma("SELECT COALESCE(SUM(COALESCE(c1.cartao, 0)), 0) AS s FROM receber r JOIN caimov2 c2 ON "
                                "c2.lanc_receber = r.lancamento JOIN caimov1 c1 ON c1.lancamento = c2.lancamento WHERE "
                                "r.documento = $1::integer AND c1.estornado = 'N'");
    // The station's open register with the highest number, or 0 when none is open. FOR SHARE stops
    // another station from closing it before the refund is written.
    e.caixa = static_cast<int>(
        Registro::Primeiro(db, Se("SELECT numero FROM caixa WHERE estacao = $1::integer AND fechado = 'N' ORDER BY numero DESC "
                                  "LIMIT 1") + (bloquear ? Se(" FOR SHARE") : QString()),
                           {NSe(estacao)})
            .Inteiro(Se("numero")));
    // This query doesn't receive the signature, so the number is added by hand. A register opened
    // or closed between the two reads then counts as a change too.
    e.assinatura += NSe(e.caixa);
    return e;
}

// Works out everything to be written and writes nothing itself; its one outside step is asking for
// the refund split. ok false with an empty erro means stop without a message, as when the split is
// given up. The amounts start from the stored sale, so those the plan leaves alone are written
// back unchanged.
PlanoEntrega PlanejarEntrega(const EstadoEntrega& e, AtendenteDevolucao& at, const QDate& hoje)
{
    PlanoEntrega p;
    const Registro& v = e.venda;
    if (!v.Existe()) {
        p.erro = Se("Venda não encontrada, verifique!");
        return p;
    }
    p.subTotal = v.Moeda(Se("sub_total"));
    p.total = v.Moeda(Se("total"));
    p.dinheiro = v.Moeda(Se("dinheiro"));
    p.creditoGerado = v.Moeda(Se("credito_compra_gerado"));
    const Currency desconto = v.Moeda(Se("desconto"));
    const Currency aberto = e.aReceber;
    // Refunds paid out of the register are subtracted, and what was already received in part on
    // open instalments is added, since those are not among the received ones.
    const Currency recebido = e.recebido - e.devolvidoCaixa + e.parcialAberto;
    const Currency novoTotal = e.totalProdutos + e.totalServicos - desconto;
    // The returned items still count in the new total, and what their return refunded or took off
    // the instalments counts as settled: else a delivery would charge the returned goods again.
    // Their store credit was settled by the sale's own money, which stays counted.
    const Currency quitado = aberto + recebido + e.acertadoDevolucoes;
    p.log = Se("VALOR RECEBER       .: ") + FmtSe(aberto) + kCrlfSe + Se("VALOR RECEBIDO      .: ") + FmtSe(recebido) + kCrlfSe +
            Se("VALOR TOTAL NOVO .: ") + FmtSe(novoTotal) + kCrlfSe;
    // A sale not yet posted has its payment still to be settled by the posting, so only its
    // subtotal and total are recalculated here; no receivable, credit or refund is planned.
    if (v.Texto(Se("lancado")).trimmed().toUpper() != QLatin1String("S")) {
        p.subTotal = e.totalProdutos + e.totalServicos;
        p.total = p.subTotal - desconto;
        p.ok = true;
        return p;
    }
    const QString tipo = v.Texto(Se("tipo")).trimmed().toUpper();
    const bool prazo = tipo == QLatin1String("P");
    if (!prazo && tipo != QLatin1String("V")) return p;
    const bool mesmoDia = v.Data(Se("emissao")) == hoje;
    p.log += prazo ? Se("TIPO VENDA                .: É PRAZO\r\n") : Se("TIPO VENDA                .: É VISTA\r\n");
    Currency excesso;
    if (novoTotal > quitado) {
        const Currency diferenca = novoTotal - quitado;
        if (prazo) {
            if (!e.receber.empty()) {
                // The whole difference goes on the last open instalment: 100.00 plus 50.00 gives
                // 150.00. The increase is also kept by itself because the plan row in vendas3 is
                // raised by it rather than set to the new value.
                const Registro& r = e.receber.front();
                p.parcelaAumentada = r.Inteiro(Se("lancamento"));
                p.valorParcelaAumentada = r.Moeda(Se("valor")) + diferenca;
                p.aumentoParcela = diferenca;
                p.log += kOperacaoSe + Se(" ALTEROU O VALOR DA PARCELA NÃO RECEBIDA, SOMANDO O VALOR ANTIGO COM O RESTANTE A "
                                          "RECEBER DE ") +
                         FmtSe(diferenca) + Se(" + VALOR ANTIGO DE ") + FmtSe(r.Moeda(Se("valor"))) + Se(" = ") +
                         FmtSe(p.valorParcelaAumentada);
            } else {
                // With no open instalment left a new one is made, due with the last of the plan,
                // or today if the plan is empty. Its letter follows the existing rows: three of
                // them, A to C, give D.
                p.novaParcela = true;
                p.parcelaVendaNova = true;
                p.vencimentoNova = e.parcelas.empty() ? hoje : e.parcelas.back().Data(Se("vencimento"));
                p.abcNova = QString(QChar(QLatin1Char('A').unicode() + static_cast<int>(e.parcelas.size())));
                p.valorNova = diferenca;
                // The sale's plan row is measured against the stored total, not against what was
                // settled, so it can differ from the receivable: 400.00 less 320.00 and 30.00
                // taken off gives 50.00. It must be calculated before p.total is raised below.
                p.valorParcelaVendaNova = novoTotal - (p.total + e.abatidoDevolucoes);
                p.historicoNova = Se("VENDA A PRAZO - VALOR ATUALIZADO");
                p.log += kOperacaoSe + Se(" GEROU UMA NOVA PARCELA NO CONTAS A RECEBER COM O VALOR DE ") + FmtSe(diferenca) +
                         Se(" E TAMBEM INCLUIU NA VENDA");
            }
            p.total += diferenca;
            p.log += Se(" . E ARRUMOU O VALOR TOTAL DA VENDA! ");
        } else if (e.receber.empty()) {
            // A cash sale has no instalment plan, so the receivable is due today and
            // parcelaVendaNova stays false, which keeps vendas3 untouched.
            p.novaParcela = true;
            p.vencimentoNova = hoje;
            p.abcNova = Se("A");
            p.valorNova = diferenca;
            p.historicoNova = Se("VENDA A VISTA - VALOR ATUALIZADO");
            p.log += kOperacaoSe + Se("GEROU PARCELA CONTAS A RECEBER NO VALOR DE ") + FmtSe(diferenca) + kCrlfSe;
        }
        p.ok = true;
        return p;
    }
    if (novoTotal == quitado) {
        // Nothing is left to charge or return, but the stored total must agree as well: 400.00
        // passes with a total of 370.00 and 30.00 taken off instalments. Otherwise the plan ends
        // not ok and without a message.
        p.ok = novoTotal == p.total + e.abatidoDevolucoes;
        return p;
    }
    excesso = quitado - novoTotal;
    Currency restante = excesso;
    if (prazo) {
        p.log += kOperacaoSe;
        std::vector<ParcelaAberta> abertas = ParcelasAbertas(e.receber);
        Currency reducao;
        // Open instalments absorb the excess first, so money goes back only for what they can't
        // cover. The changes are collected in p.parcelas for gravarEntrega, and the sale's total
        // falls by the amount taken off.
        restante = AbaterParcelas(abertas, restante, mesmoDia, p.parcelas, p.log, reducao);
        p.total -= reducao;
        const Currency cartao = e.cartaoRecebimentos;
        // What was paid by card returns as store credit, not cash. With 70.00 left and 100.00
        // received by card the credit is 70.00 and nothing remains; with only 50.00 by card the
        // credit is 50.00 and 20.00 goes on to the refund.
        if (restante > Currency() && restante <= cartao) {
            p.credito = restante;
            p.creditoGerado = restante;
            p.log += Se("GERA CRÉDITO PARA O CLIENTE NO VALOR DE ") + FmtSe(restante) + kCrlfSe;
            restante = Currency();
        } else if (cartao > Currency() && restante > Currency()) {
            p.credito = cartao;
            p.creditoGerado = cartao;
            p.log += Se("GERA CRÉDITO PARA O CLIENTE NO VALOR DE ") + FmtSe(cartao) + kCrlfSe;
            restante -= cartao;
        }
    } else {
        // Same split for a cash sale, limited by the card amount on the sale itself because it has
        // no instalment receipts to look at.
        const Currency cartao = v.Moeda(Se("cartao"));
        if (cartao > Currency() && cartao >= restante) {
            p.credito = restante;
            p.creditoGerado = restante;
            p.log += kOperacaoSe + Se("GEROU CRÉDITO PARA O CLIENTE DE ") + FmtSe(restante) + kCrlfSe;
            restante = Currency();
        } else if (cartao > Currency()) {
            p.credito = cartao;
            p.creditoGerado = cartao;
            p.log += kOperacaoSe + Se("GEROU CRÉDITO PARA O CLIENTE DE ") + FmtSe(cartao) + kCrlfSe;
            restante -= cartao;
        }
    }
    // Affects only the wording of the log: a refund that follows a credit continues its sentence
    // instead of opening a new operation.
    const bool jaAcertou = restante < excesso;
    if (restante > Currency()) {
        // the change goes back in cash: into the open register for a sale of another day
        if (!mesmoDia && e.caixa == 0) {
            p.erro = UFuncoesCaixa::kCaixaNaoAberto;
            return p;
        }
        // Asks how the amount is divided between cash and cheques. No answer leaves ok false and
        // erro empty, so the delivery stops silently; a split that doesn't pass
        // ConferirDivisaoReembolso stops it with the reason.
        const auto divisao = at.Reembolso(restante, Se("REFERENTE AO TROCO DA VENDA: ") + v.Texto(Se("numero")));
        if (!divisao) return p;
        const QString recusa = ConferirDivisaoReembolso(restante, *divisao);
        if (!recusa.isEmpty()) {
            p.erro = recusa;
            return p;
        }
        p.reembolso = divisao;
        p.valorReembolso = restante;
        // A sale of another day keeps its amounts and the refund becomes a movement of its own in
        // the open register. A sale of today is corrected in place instead: with a total of 400.00
        // and 20.00 returned, it becomes a sale of 380.00 and no movement is made.
        if (!mesmoDia) {
            p.movimentoReembolso = true;
            p.log += prazo ? Se("FAZ DEVOLUÇÃO NO VALOR DE ") + FmtSe(divisao->dinheiro) +
                                 Se(" E GERA DEVOLUÇÃO REGISTRO NO CAIXA")
                           : (jaAcertou ? Se("E FEZ A DEVOLUÇÃO DO TROCO EM DINHEIRO DE ")
                                        : kOperacaoSe + Se("FEZ A DEVOLUÇÃO DO TROCO EM DINHEIRO DE ")) +
                                 FmtSe(restante) + Se(" LANÇANDO NO CAIXA POIS A EMISSÃO É DIFERENTE DA DATA ATUAL!");
        } else {
            p.total -= restante;
            if (prazo) {
                // On a credit sale the cash came in through an instalment receipt, so
                // gravarEntrega takes it out of that receipt. A cash sale holds it in its own
                // dinheiro column, lowered in the other branch.
                p.reducaoRecebimento = divisao->dinheiro;
                p.log += Se("FAZ DEVOLUÇÃO NO VALOR DE ") + FmtSe(divisao->dinheiro) + Se(" E ARRUMA O TOTAL DA VENDA") + kCrlfSe;
            } else {
                p.dinheiro -= divisao->dinheiro;
                p.log += (jaAcertou ? Se("E FEZ A DEVOLUÇÃO DO TROCO EM DINHEIRO DE ")
                                    : kOperacaoSe + Se("FEZ A DEVOLUÇÃO DO TROCO EM DINHEIRO DE ")) +
                         FmtSe(restante) + Se(" E TAMBEM ARRUMOU O VALOR DA VENDA POIS A EMISSÃO DA VENDA É IGUAL A DATA ATUAL!");
            }
        }
    }
    p.ok = true;
    return p;
}

namespace {

// Carries out the plan without deciding anything again. It must run inside the transaction that
// read e under locks, after the signatures were compared: several values are written as absolute
// amounts worked out from the first read.
void gravarEntrega(QSqlDatabase db, const ContextoServicos& c, const EstadoEntrega& e, const PlanoEntrega& p, const QDate& hoje)
{
    const Registro& v = e.venda;
    const QString numero = NSe(c.numero);
    AplicarMudancasParcelas(db, p.parcelas);
    if (p.parcelaAumentada > 0) {
        pgdireto::Executa(db, Se("UPDATE receber SET valor = $2::numeric WHERE lancamento = $1::integer"),
                          {NSe(p.parcelaAumentada), p.valorParcelaAumentada.toString(4)});
        // its row of the sale's plan rises with it: the reversal of a return gives an instalment back
        // up to its plan, which would leave the raise out
        pgdireto::Executa(db, Se("UPDATE vendas3 SET valor = COALESCE(valor, 0) + $3::numeric WHERE numero = $1::integer AND "
                                 "receber = $2::integer"),
                          {numero, NSe(p.parcelaAumentada), p.aumentoParcela.toString(4)});
    }
    if (p.novaParcela) {
        // documento receives the sale number, by which LerEstadoEntrega finds the receivable
        // again; the sale's own document goes to documento_vendas, or NULL. The returned key links
        // the plan row inserted below.
        const QString lanc =
            *pgdireto::Executa(db, Se("INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, vencimento, "
                                      "documento, documento_vendas, abc, valor, recebido, historico) VALUES ($1::integer, "
                                      "$2::integer, $3, $4::date, $5::date, $6::integer, $7::integer, $8, $9::numeric, 'N', "
                                      "$10) RETURNING lancamento"),
                               {NSe(c.estacao), v.Texto(Se("codigo_cliente")), v.Texto(Se("nome_cliente")),
                                hoje.toString(Qt::ISODate), p.vencimentoNova.toString(Qt::ISODate), numero,
                                v.Nulo(Se("documento")) ? pgdireto::Valor() : pgdireto::Valor(v.Texto(Se("documento"))),
                                p.abcNova, p.valorNova.toString(4), p.historicoNova})
                 .linhas.at(0)
                 .at(0);
        if (p.parcelaVendaNova)
            pgdireto::Executa(db, Se("INSERT INTO vendas3 (numero, vencimento, valor, receber) VALUES ($1::integer, $2::date, "
                                     "$3::numeric, $4::integer)"),
                              {numero, p.vencimentoNova.toString(Qt::ISODate), p.valorParcelaVendaNova.toString(4), lanc});
    }
    // Added to the balance in SQL instead of written as a total, because the customer's row is not
    // part of the snapshot and may have changed since.
    if (p.credito > Currency())
        pgdireto::Executa(db, Se("UPDATE clientes SET credito_compra = COALESCE(credito_compra, 0) + $2::numeric WHERE codigo = "
                                 "$1::integer"),
                          {v.Texto(Se("codigo_cliente")), p.credito.toString(4)});
    // Operation 'D' with the sale number is what LerEstadoEntrega sums as devolvidoCaixa, so a
    // later calculation counts this refund as money already given back.
    if (p.movimentoReembolso)
        pgdireto::Executa(db, Se("INSERT INTO caimov1 (estacao, numero, data, hora, operacao, dinheiro, cheque_bom, cheque_pre, "
                                 "total, historico, codigo_cliente, nome_cliente, numero_venda, estornado) VALUES ($1::integer, "
                                 "$2::integer, $3::date, localtime, 'D', $4::numeric, $5::numeric, $6::numeric, $7::numeric, "
                                 "$8, $9::integer, $10, $11::integer, 'N')"),
                          {NSe(c.estacao), NSe(e.caixa), hoje.toString(Qt::ISODate), p.reembolso->dinheiro.toString(4),
                           p.reembolso->chequeBom.toString(4), p.reembolso->chequePre.toString(4),
                           p.valorReembolso.toString(4), Se("REFERENTE AO TROCO DA VENDA: ") + numero,
                           v.Texto(Se("codigo_cliente")), v.Texto(Se("nome_cliente")), numero});
    if (p.reducaoRecebimento > Currency() && e.recebidaMaisAntiga.Existe()) {
        // the cash given back leaves the sale's first receipt: its movement, its line, the title and its instalment
        const Registro& r = e.recebidaMaisAntiga;
        const QString x = p.reducaoRecebimento.toString(4);
        // Movement and line fall by the same amount as the receivable, so register and receipt
        // keep agreeing: with 20.00 returned, a receipt of 150.00 becomes 130.00 in each place.
        if (!r.Nulo(Se("movimento"))) {
            pgdireto::Executa(db, Se("UPDATE caimov1 SET dinheiro = COALESCE(dinheiro, 0) - $2::numeric, total = COALESCE(total, "
                                     "0) - $2::numeric WHERE lancamento = $1::integer"),
                              {r.Texto(Se("movimento")), x});
            pgdireto::Executa(db, Se("UPDATE caimov2 SET valor = COALESCE(valor, 0) - $3::numeric WHERE lancamento = $1::integer "
                                     "AND lanc_receber = $2::integer"),
                              {r.Texto(Se("movimento")), r.Texto(Se("lancamento")), x});
        }
        pgdireto::Executa(db, Se("UPDATE receber SET valor = COALESCE(valor, 0) - $2::numeric, valor_recebido = "
                                 "COALESCE(valor_recebido, 0) - $2::numeric WHERE lancamento = $1::integer"),
                          {r.Texto(Se("lancamento")), x});
        if (!e.parcelas.empty())
            pgdireto::Executa(db, Se("UPDATE vendas3 SET valor = COALESCE(valor, 0) - $2::numeric WHERE pk = $1::integer"),
                              {e.parcelas.front().Texto(Se("pk")), x});
    }
    pgdireto::Executa(db, Se("UPDATE vendas1 SET sub_total = $2::numeric, total = $3::numeric, dinheiro = $4::numeric, "
                             "credito_compra_gerado = $5::numeric WHERE numero = $1::integer"),
                      {numero, p.subTotal.toString(4), p.total.toString(4), p.dinheiro.toString(4),
                       p.creditoGerado.toString(4)});
    gravarLog(db, c, p.log);
    // Marks all services of the sale, since ConcluirServicos let none through that was both
    // unfinished and undelivered. The check after a lost commit answer relies on this mark.
    pgdireto::Executa(db, Se("UPDATE vendas6 SET entregue = 'S' WHERE numero = $1::integer"), {numero});
}

}  // namespace

// Runs the delivery and turns each failure into a message. The plan, with its question about the
// refund, is made before the transaction so that no row stays locked while someone answers.
ResultadoEntrega CalculaServicoEntregue(QSqlDatabase db, const ContextoServicos& c, AtendenteDevolucao& at)
{
    ResultadoEntrega res;
    bool entreguePorOutra = false;
    try {
        const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
        const EstadoEntrega lido = LerEstadoEntrega(db, c.numero, c.estacao, false);
        const PlanoEntrega plano = PlanejarEntrega(lido, at, hoje);
        if (plano.ok) {
            // The register is held only when a refund movement will be written. The lock object
            // lives outside the transaction, so it is released after the commit and not before.
            std::optional<UFuncoesCaixa::BloqueioCaixa> bloqueio;
            if (plano.movimentoReembolso) bloqueio.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, lido.caixa, true);
            funcoes::EmTransacaoConferida(
                db,
                [&] {
                    const EstadoEntrega e = LerEstadoEntrega(db, c.numero, c.estacao, true);
                    // Tested before the signature because another station's delivery changes that
                    // too, and would get the wrong message. The flag also keeps the code at the
                    // end from sending services already delivered back to the drawer.
                    if (e.venda.Existe() && e.servicosProntos == 0) {
                        entreguePorOutra = true;
                        throw EVenda(Se("Os serviços desta venda já foram entregues por outra estação; nada foi gravado."));
                    }
                    // The plan and the refund split were based on the first read. If anything in
                    // it changed, the amounts may be wrong, so the whole delivery is refused
                    // rather than adjusted.
                    if (e.assinatura != lido.assinatura)
                        throw EVenda(Se("A venda foi alterada por outra estação enquanto a entrega era calculada; nada foi "
                                        "gravado. Refaça a entrega!"));
                    gravarEntrega(db, c, e, plano, hoje);
                },
                // the answer of the commit lost: delivered when no finished service is left undelivered
                [&] {
                    return !Registro::Primeiro(db, Se("SELECT pk FROM vendas6 WHERE numero = $1::integer AND situacao = 3 AND "
                                                      "COALESCE(entregue, 'N') = 'N' LIMIT 1"),
                                               {NSe(c.numero)})
                                .Existe();
                },
                kTentativasLancamento);
            // Set only after the commit, so the refund is announced only once it is recorded.
            res.calculado = true;
            if (plano.reembolso) at.Informa(Se("Devolução Efetuada!"));
            return res;
        }
        // erro may be empty, as when the refund was given up; the services still go back to the
        // drawer below.
        res.mensagem = plano.erro;
    } catch (const EVenda& e) {
        res.mensagem = e.Message();
    } catch (const std::exception& e) {
        // a delivery that may stand is never told to be tried again: its refund would be paid twice
        res.mensagem = funcoes::MensagemFalhaGravacao(
            e, Se("Ocorreu um erro inesperado, Tente novamente! \r\n") + funcoes::MensagemErroUsuario(e),
            {Se("a entrega dos serviços da venda nº %1 era gravada").arg(c.numero), Se("eles foram entregues"),
             Se("os serviços da venda e o caixa"), Se("entregar de novo"), {}});
    }
    if (entreguePorOutra) return res;
    // the services go back to the drawer, to be finished again; a connection that fell leaves them
    // as they are, the refusal already told
    try {
        pgdireto::Executa(db, Se("UPDATE vendas6 SET entregue = 'N', situacao = $2::integer WHERE numero = $1::integer"),
                          {NSe(c.numero), NSe(kServicoGaveta)});
    } catch (const std::exception&) {
    }
    return res;
}

// Entry point of the delivery. It starts only when each undelivered service is finished and at
// least one is waiting; with nothing waiting it returns without calculating and without a message.
ResultadoEntrega ConcluirServicos(QSqlDatabase db, const ContextoServicos& c, AtendenteDevolucao& at)
{
    ResultadoEntrega r;
    const pgdireto::Valor n = NSe(c.numero);
    // A null state is read as 1, so a service that was never given one blocks the delivery as
    // unfinished. Services already delivered are ignored.
    if (Registro::Primeiro(db, Se("SELECT pk FROM vendas6 WHERE numero = $1::integer AND COALESCE(situacao, 1) <> 3 AND "
                                  "COALESCE(entregue, 'N') = 'N' LIMIT 1"),
                           {n})
            .Existe()) {
        r.mensagem = Se("Existe serviço(s) não finalizados, impossivel fazer o cálculo!");
        return r;
    }
    if (!Registro::Primeiro(db, Se("SELECT pk FROM vendas6 WHERE numero = $1::integer AND situacao = 3 AND COALESCE(entregue, "
                                   "'N') = 'N' LIMIT 1"),
                            {n})
             .Existe())
        return r;
    return CalculaServicoEntregue(db, c, at);
}

}  // namespace UFuncoesVendas
