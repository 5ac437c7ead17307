/*
 * Works on posted workshop orders straight in the database, with `os1` as the header row where
 * sale, status, advance and totals meet. The two operations that start from a screen, the status
 * change and the finish, tell their own failures through `quem` and also return the text. The
 * finish and the undoing of an advance both lock the `os1` row before judging its figures, so
 * neither works from amounts the other is still changing. They are tied by the cash movement: the
 * finish links it to the order through `numero_os`, and the undo finds the order by that link.
 * TotalizarOs runs inside whatever transaction its caller holds.
 */
#include "orders/service/manutencao_os.h"

#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "orders/tables/valores_sql.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"

#include <optional>

namespace orders::servico {

namespace sqlv = UFuncoesVendas::sql;

namespace {

// A refusal by rule, as opposed to a database failure. In AtualizaStatusOS its own catch stands
// before the general one, so a refusal skips the search for a lost answer. Thrown inside the
// transaction of FinalizarReaberta, it leaves the body before anything is written.
class ERecusa : public Exception {
public:
    using Exception::Exception;
};

}  // namespace

std::vector<Situacao> Situacoes(QSqlDatabase db)
{
    std::vector<Situacao> v;
    // The order by `id` settles codes that occur twice: both rows are listed, the older id first,
    // which is also the name ListarOrdens picks for that code.
    for (const auto& l : sqlv::Q(db, QStringLiteral("SELECT codigo, situacao FROM situacao ORDER BY codigo, id")).linhas)
        v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1])});
    return v;
}

ResultadoSituacao AtualizaStatusOS(QSqlDatabase db, int numero, int codigo, platform::Interlocutor& quem)
{
    ResultadoSituacao r;
    if (codigo <= 0) {
        r.mensagem = kSelecioneSituacao;
        quem.alerta(r.mensagem);
        return r;
    }
    try {
        // RETURNING makes a missing order visible: an UPDATE that matches no row is no error, it
        // just gives back nothing. `lancado` is raised by 7 and 8 and left alone by other codes,
        // so an order moved from 7 to 3 keeps its 'S'.
        const auto u = sqlv::Q(db,
                               QStringLiteral("UPDATE os1 SET codigo_situacao = $1::integer, lancado = CASE WHEN "
                                              "$1::integer IN (7, 8) THEN 'S' ELSE lancado END WHERE numero = $2::integer "
                                              "RETURNING numero"),
                               {sqlv::N(codigo), sqlv::N(numero)});
        if (u.vazio()) throw ERecusa(QStringLiteral("A ordem de serviço nº %1 não foi encontrada.").arg(numero));
    } catch (const ERecusa& e) {
        // The database did answer here and found no such row, so there is nothing to read back.
        r.mensagem = QStringLiteral("Não foi possível alterar a situação da OS: ") + funcoes::MensagemErroUsuario(e);
        quem.erro(r.mensagem);
        return r;
    } catch (const std::exception& e) {
        // The statement's answer may be what was lost: the order read back once the connection is
        // made again says whether it took the status; with the connection not made again it is not known.
        const bool deVolta = funcoes::ConexaoDeVolta(db);
        // Stays false when the connection is not back or the second read fails too, and the
        // failure is then told.
        bool alterada = false;
        try {
            // Asks for the state the UPDATE would have left, so it must follow that statement's
            // rule. For code 7 the row must also have `lancado` 'S'; for code 3 the status alone
            // is enough. An order that already had the status counts as changed, since it holds
            // what was asked.
            alterada = deVolta && !sqlv::Q(db,
                                           QStringLiteral("SELECT 1 FROM os1 WHERE numero = $2::integer AND codigo_situacao = "
                                                          "$1::integer AND ($1::integer NOT IN (7, 8) OR lancado = 'S')"),
                                           {sqlv::N(codigo), sqlv::N(numero)})
                                         .vazio();
        } catch (const std::exception&) {
        }
        // Three ends: found changed goes on to the success message below; connection back but not
        // changed tells the plain error; connection not back tells that the outcome is unknown and
        // what to look at before trying again.
        if (!alterada) {
            r.mensagem = QStringLiteral("Não foi possível alterar a situação da OS: ") + funcoes::MensagemErroUsuario(e);
            if (!deVolta)
                r.mensagem = funcoes::MensagemDesfechoIncerto(
                                 {QStringLiteral("a situação da OS nº %1 era alterada").arg(numero),
                                  QStringLiteral("ela foi alterada"),
                                  QStringLiteral("a situação da OS na lista de ordens de serviço"),
                                  QStringLiteral("alterar de novo"), {}}) +
                             u'\r' + funcoes::MensagemErroUsuario(e);
            quem.erro(r.mensagem);
            return r;
        }
    }
    r.ok = true;
    r.mensagem = kSituacaoAtualizada;
    quem.alerta(r.mensagem);
    return r;
}

std::vector<LinhaOs> ListarOrdens(QSqlDatabase db, const QDate& de, const QDate& ate, int situacao, int cliente, int veiculo)
{
    // A filter of 0 switches its condition off, so 0 cannot be used to find orders without a
    // status. Both dates are included. The status name comes from a subquery with LIMIT 1 rather
    // than a join, so a code entered twice in `situacao` neither doubles the order nor fails the
    // query.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT o.numero, o.emissao, COALESCE(o.nome_cliente, ''), COALESCE(o.nome_vendedor, "
                                          "''), COALESCE((SELECT s.situacao FROM situacao s WHERE s.codigo = "
                                          "o.codigo_situacao ORDER BY s.id LIMIT 1), ''), COALESCE(o.codigo_situacao, 0), "
                                          "COALESCE(o.total_vista, 0), COALESCE(o.total_prazo, 0), COALESCE(o.placa_veiculo, "
                                          "'') FROM os1 o WHERE o.emissao BETWEEN $1::date AND $2::date AND ($3::integer = 0 "
                                          "OR o.codigo_situacao = $3::integer) AND ($4::integer = 0 OR o.codigo_cliente = "
                                          "$4::integer) AND ($5::integer = 0 OR o.codigo_veiculo = $5::integer) ORDER BY "
                                          "o.numero"),
                           {de.toString(Qt::ISODate), ate.toString(Qt::ISODate), sqlv::N(situacao), sqlv::N(cliente),
                            sqlv::N(veiculo)});
    std::vector<LinhaOs> v;
    // The fields are filled by position in LinhaOs, which differs from the SELECT: the plate is
    // column 8 but comes before the status code, column 5. A change to either order must be
    // carried to the other.
    for (const auto& l : r.linhas)
        v.push_back({sqlv::Int(l[0]), QDate::fromString(sqlv::Txt(l[1]).left(10), Qt::ISODate), sqlv::Txt(l[2]), sqlv::Txt(l[3]),
                     sqlv::Txt(l[4]), sqlv::Txt(l[8]), sqlv::Int(l[5]), sqlv::Moeda(l[6]), sqlv::Moeda(l[7])});
    return v;
}

// The codes 7 and 8 are the same pair that AtualizaStatusOS marks as posted; the two places have
// to agree.
QString EstadoDaLista(int situacao)
{
    if (situacao == 7 || situacao == 8) return QStringLiteral("S");
    if (situacao == 6) return QStringLiteral("N");
    return QString();
}

QString MensagemOrdemVendida(int numero, int venda)
{
    return QStringLiteral("A ordem de serviço nº %1 já foi vendida na venda nº %2.").arg(numero).arg(venda);
}

// Services have a single total, which goes into both sums: products of 100.00 cash and 110.00 on
// term with services of 50.00 give 150.00 and 160.00. Without lines the sums are 0, not null. The
// table names go into the SQL text itself, so they must come from code and not from anything
// typed.
void TotalizarOs(QSqlDatabase db, const QString& cabecalho, const QString& produtos, const QString& servicos, int numero)
{
    // With `numero` 0 there is no filter at all, neither on the lines nor on the header. That fits
    // work tables holding one order; on `os1` it would write the sum of all lines into all orders.
    const QString filtro = numero > 0 ? QStringLiteral(" WHERE numero = $1::integer") : QString();
    sqlv::Q(db,
            QStringLiteral("UPDATE %1 SET total_vista = p.v + s.t, total_prazo = p.p + s.t FROM (SELECT "
                           "COALESCE(SUM(valor_total_vista), 0) AS v, COALESCE(SUM(valor_total_prazo), 0) AS p FROM %2%4) "
                           "p, (SELECT COALESCE(SUM(valor_total), 0) AS t FROM %3%4) s%5")
                .arg(cabecalho, produtos, servicos, filtro,
                     numero > 0 ? QStringLiteral(" WHERE %1.numero = $1::integer").arg(cabecalho) : QString()),
            numero > 0 ? std::vector<sqlv::Valor>{sqlv::N(numero)} : std::vector<sqlv::Valor>{});
}

QString MensagemAdiantamentoAlterado(int numero, Currency dinheiro, Currency cartao)
{
    return QStringLiteral("O adiantamento da ordem de serviço nº %1 mudou em outra estação enquanto era digitado (agora "
                          "%2 em dinheiro e %3 no cartão): confira e finalize de novo.")
        .arg(numero)
        .arg(dinheiro.toStringBR(2, true), cartao.toStringBR(2, true));
}

ResultadoFinalizacao FinalizarReaberta(QSqlDatabase db, int numero, Currency dinheiro, Currency cartao,
                                       platform::Interlocutor& quem, const std::pair<Currency, Currency>* mostrado)
{
    ResultadoFinalizacao res;
    // A rise needs the open register, asked before anything is held.
    const auto atual = sqlv::Q(db, QStringLiteral("SELECT COALESCE(dinheiro, 0), COALESCE(cartao, 0) FROM os1 WHERE "
                                                  "numero = $1::integer"),
                               {sqlv::N(numero)});
    // Read without a lock, and used just to decide whether the register is needed. The amounts
    // that count are read again inside the transaction. A missing order leaves this false and is
    // refused there.
    const bool sobe = !atual.vazio() && (dinheiro > sqlv::Moeda(atual.linhas[0][0]) || cartao > sqlv::Moeda(atual.linhas[0][1]));
    if (sobe && !UFuncoesCaixa::StatusCaixaOk(false, true, db, quem)) {
        res.mensagem = UFuncoesCaixa::kCaixaNaoAberto;
        return res;
    }
    try {
        // Declared outside the transaction's body, so the lock object outlives the commit and is
        // destroyed after it.
        std::optional<UFuncoesCaixa::BloqueioCaixa> trava;
        if (sobe) trava.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, UFuncoesCaixa::vNumeroCaixa, true);
        // a raised advance whose commit's answer was lost is found by its movement and told as done
        int lancamento = 0;
        // The body begins by clearing `res.adiantado` and `lancamento`, so a second run would not
        // carry over figures from the first. The second function reads `lancamento` by reference
        // and therefore sees the movement just written.
        funcoes::EmTransacaoConferida(db, [&] {
            res.adiantado = Currency();
            lancamento = 0;
            const auto h = sqlv::Q(db,
                                   QStringLiteral("SELECT COALESCE(venda, 'N'), COALESCE(numero_venda, 0), "
                                                  "COALESCE(dinheiro, 0), COALESCE(cartao, 0), COALESCE(codigo_cliente, 0), "
                                                  "COALESCE(nome_cliente, '') FROM os1 WHERE numero = $1::integer FOR UPDATE"),
                                   {sqlv::N(numero)});
            if (h.vazio()) throw ERecusa(QStringLiteral("A ordem de serviço nº %1 não foi encontrada.").arg(numero));
            const auto& l = h.linhas[0];
            if (sqlv::Txt(l[0]).trimmed().toUpper() == QLatin1String("S"))
                throw ERecusa(MensagemOrdemVendida(numero, sqlv::Int(l[1])));
            const Currency d0 = sqlv::Moeda(l[2]), c0 = sqlv::Moeda(l[3]);
            // the clerk collected the rise over what was shown: over another figure it is other money
            // (the same figure set elsewhere meanwhile is this very finish, done)
            if (mostrado && (d0 != mostrado->first || c0 != mostrado->second) && (d0 != dinheiro || c0 != cartao))
                throw ERecusa(MensagemAdiantamentoAlterado(numero, d0, c0));
            // Cash and card are judged apart: turning 100.00 in cash into 50.00 cash and 50.00
            // card is refused although the sum is the same.
            if (dinheiro < d0 || cartao < c0) throw ERecusa(kAdiantamentoReduzido);
            // Neither difference can be negative from here on. An advance of 100.00 cash raised to
            // 150.00 cash and 30.00 card posts 50.00 and 30.00, total 80.00.
            if (dinheiro > d0 || cartao > c0) {
                UFuncoesCaixa::DadosMovimento m;
                m.operacao = u'A';
                m.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
                m.turno = UFuncoesCaixa::vTurno;
                m.data = UFuncoesCaixa::RelogioNegocio::Hoje();
                m.valores[0] = dinheiro - d0;
                m.valores[3] = cartao - c0;
                // as the order's first advance: whose order the money is for, and how much (the closing
                // counts it by its kinds; the reversal and the lists show this total)
                m.total = m.valores[0] + m.valores[3];
                m.codigoCliente = sqlv::Int(l[4]);
                m.nomeCliente = sqlv::Txt(l[5]).trimmed();
                lancamento = UFuncoesCaixa::LancarMovimento(db, m);
                // DesfazerAdiantamento looks the order up by this column; a movement without it
                // would be reversed with the order still holding the money.
                orders::sqlv::VincularMovimento(db, lancamento, QStringLiteral("numero_os"), numero);
                res.adiantado = (dinheiro - d0) + (cartao - c0);
            }
            sqlv::Q(db,
                    QStringLiteral("UPDATE os1 SET dinheiro = $2::numeric, cartao = $3::numeric WHERE numero = $1::integer"),
                    {sqlv::N(numero), dinheiro.roundTo(2).toString(2), cartao.roundTo(2).toString(2)});
            TotalizarOs(db, QStringLiteral("os1"), QStringLiteral("os2"), QStringLiteral("os3"), numero);
        }, [&] { return orders::sqlv::MovimentoGravado(db, lancamento); });
    } catch (const std::exception& e) {
        // The body may have set the amount before the failure; it goes back to zero so the result
        // claims no money.
        res.adiantado = Currency();
        res.mensagem = funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a ordem de serviço nº %1 era gravada").arg(numero),
             QStringLiteral("o seu adiantamento foi gravado"), QStringLiteral("a ordem de serviço e o caixa"),
             QStringLiteral("finalizar de novo"), {}});
        quem.erro(res.mensagem);
        return res;
    }
    res.ok = true;
    return res;
}

// An empty return means done or nothing to do, and text means refused, so the caller must check it
// before committing its reversal. Database errors come out as exceptions.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento)
{
    const auto m = sqlv::Q(db,
                           QStringLiteral("SELECT numero_os, COALESCE(dinheiro, 0), COALESCE(cartao, 0) FROM caimov1 WHERE "
                                          "lancamento = $1::integer AND numero_os IS NOT NULL"),
                           {sqlv::N(lancamento)});
    if (m.vazio()) return {};
    const int numero = sqlv::Int(m.linhas[0][0]);
    const Currency dinheiro = sqlv::Moeda(m.linhas[0][1]), cartao = sqlv::Moeda(m.linhas[0][2]);
    const auto h = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(venda, 'N'), COALESCE(numero_venda, 0), COALESCE(dinheiro, 0), "
                                          "COALESCE(cartao, 0) FROM os1 WHERE numero = $1::integer FOR UPDATE"),
                           {sqlv::N(numero)});
    if (h.vazio()) return {};
    const auto& l = h.linhas[0];
    if (sqlv::Txt(l[0]).trimmed().toUpper() == QLatin1String("S"))
        return QStringLiteral("O adiantamento é da ordem de serviço nº %1, já vendida na venda nº %2, que o descontou: "
                              "ele não pode ser estornado sozinho.")
            .arg(numero)
            .arg(sqlv::Int(l[1]));
    // Each kind must still cover its own part. An order holding 150.00 cash, of which this
    // movement brought 50.00, goes down to 100.00.
    if (sqlv::Moeda(l[2]) < dinheiro || sqlv::Moeda(l[3]) < cartao)
        return QStringLiteral("A ordem de serviço nº %1 não tem mais este adiantamento: nada foi estornado.").arg(numero);
    // The order's totals need no new sum, as they are made from its lines and not from the
    // advance.
    sqlv::Q(db,
            QStringLiteral("UPDATE os1 SET dinheiro = COALESCE(dinheiro, 0) - $2::numeric, cartao = COALESCE(cartao, 0) - "
                           "$3::numeric WHERE numero = $1::integer"),
            {sqlv::N(numero), dinheiro.roundTo(2).toString(2), cartao.roundTo(2).toString(2)});
    return {};
}

}  // namespace orders::servico
