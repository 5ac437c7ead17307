/*
 * Runs the return of goods that went out on a conditional, by scanned unit or by undoing a whole
 * line, and reads the lists a return screen shows. A step runs through executarDevolucao, which
 * turns exceptions into a result and a message, and emDuasViagens, which owns the transaction and
 * its retries. One large SQL statement locks the header and the lines, decides and updates; its
 * single answer row, held in `linha`, then gives the refusal or the stock movement. The line
 * update and the stock movement commit together, so neither stands without the other. The
 * remaining functions hand a conditional to the sale screen, announce the disabled return entry
 * and run plain queries.
 */
#include "orders/conditional/devolucao_condicional.h"

#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "products/estoque.h"
#include "products/pesquisa_venda.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"

#include <optional>

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// Thrown by emDuasViagens once its COMMIT has gone out and caught by executarDevolucao, which
// shows it as an alert; other exceptions are shown there as errors.
class ERecusaDevolucao : public Exception {
public:
    using Exception::Exception;
};

const QString kVendidoDevolucao = QStringLiteral("Condicional finalizado e vendido, impossível continuar!");

// Told when the conditional's number has no row in condicional1, before any product is looked at.
const QString kSemCabecalho = QStringLiteral("Nenhum produto encontrado, verifique!");

// Reversed at the maintenance screen: every unit still out is back in stock already.
const QString kEstornadoDevolucao =
    QStringLiteral("O condicional foi estornado em outra estação: lance-o novamente para continuar a devolução.");

// Must agree with upper(btrim(h.venda)) <> 'S' in the statements below: they lock no line of a
// sold conditional, so a value read as sold there and as unsold here would be told as a product
// not found.
bool vendido(const pgdireto::Valor& venda) { return sqlv::Txt(venda).trimmed().toUpper() == QLatin1String("S"); }

// The step's stock movement, queued on the step's second trip.
void moverDevolucao(pgdireto::Lote& lote, const SessaoCondicional& s, qint64 codigo, Decimal q, const QString& detalhe,
                    int numero)
{
    // The service works on the lot's own connection and Movimentar is given the lot, so the
    // movement joins the trip that carries COMMIT.
    UFuncoesProdutos::ServicoEstoque servico(lote.Banco(), {s.usuario, s.idUsuario, s.formulario});
    UFuncoesProdutos::Movimento m;
    m.codigo = codigo;
    // Signed: a return passes the quantity as it is, an undo passes it negated, so undoing 3
    // returned units moves -3.
    m.variacao = q;
    m.motivo = QStringLiteral("Devolução Condicional");
    m.detalhe = detalhe;
    m.cupom = numero;
    servico.Movimentar(m, lote);
}

// A step is one transaction in two round trips: BEGIN with the statement that reads the header and
// the line under their locks and writes the line, then the stock movement with COMMIT. `linha`
// queues the first trip's statement; `estoque` reads its answer, queues the movement and gives the
// step's outcome, or the refusal to say once the transaction is over (nothing written). Inside a
// transaction the caller opened, the statements join it. Conflicts are tried again. The COMMIT
// travels with the last trip: when that trip's answer is lost with the connection, the connection
// is made again and `gravado` (what the step wrote, read by its own marks) says whether it is done,
// so a unit scanned again is not returned twice.
ResultadoDevolucao emDuasViagens(QSqlDatabase db, const std::function<void(pgdireto::Lote&)>& linha,
                                 const std::function<ResultadoDevolucao(pgdireto::Lote&)>& estoque,
                                 const std::function<bool()>& gravado)
{
    // With a transaction already open, this function sends no BEGIN, COMMIT or ROLLBACK and does
    // not retry: a failure goes up to the caller, whose transaction it is to end.
    const bool propria = funcoes::ProfundidadeTransacao(db) == 0;
    const auto desfazer = [&] {
        if (!propria) return;
        try {
            pgdireto::Executa(db, QStringLiteral("ROLLBACK"));
        } catch (const EDatabaseError&) {
            // The transaction is gone with the error that brought us here.
        }
    };
    // The whole step is repeated, not just the trip that failed: after a rollback the balance has
    // to be read and locked again, since another station may have changed it.
    for (int tentativa = 1;; ++tentativa) {
        try {
            pgdireto::Lote primeira(db);
            if (propria) primeira.Adicionar(QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE"));
            linha(primeira);
            // Sent on its own because `estoque` needs the answer: which product and how much to
            // move are known only after the line was updated. The row locks stay held between the
            // two trips.
            primeira.Enviar();
            pgdireto::Lote segunda(db);
            // A refusal does not stop here. It comes back in r.mensagem with no movement queued,
            // and the COMMIT that follows ends the transaction and frees the locks.
            ResultadoDevolucao r = estoque(segunda);
            if (propria) segunda.Adicionar(QStringLiteral("COMMIT"));
            try {
                segunda.Enviar();
            } catch (const EDatabaseError& e) {
                // With r.ok false the step wrote nothing, so there is no outcome to look for and
                // the error takes the ordinary path below.
                if (!propria || !r.ok) throw;
                // If the connection survived, the failed statement left its transaction aborted,
                // and PostgreSQL would refuse the query of `gravado` until a ROLLBACK.
                desfazer();
                // the connection not made again, or the check failing: whether the unit went back is not known
                if (!funcoes::ConexaoDeVolta(db)) throw funcoes::EDesfechoIncerto(e);
                bool feito = false;
                try {
                    feito = gravado();
                } catch (const std::exception&) {
                    throw funcoes::EDesfechoIncerto(e);
                }
                // Rethrows the database error to the outer handler, which tries again if it is
                // retryable. When `gravado` finds the step written, control falls through and r is
                // returned as a success.
                if (!feito) throw;
            }
            if (!r.mensagem.isEmpty()) throw ERecusaDevolucao(r.mensagem);
            return r;
        } catch (const ERecusaDevolucao&) {
            // Caught apart from the handlers below because COMMIT has already been sent: there is
            // nothing left to roll back or to retry.
            throw;
        } catch (const EDatabaseError& e) {
            desfazer();
            // The twelfth failed try is the last; an error that is not retryable leaves on the
            // first.
            if (!propria || !e.IsRetryable() || tentativa >= 12) throw;
            funcoes::PausaNovaTentativa(tentativa);
        } catch (...) {
            desfazer();
            throw;
        }
    }
}

// Shared wrapper of both steps: a standard exception or a refusal ends as a result with ok false
// and the text already shown to `quem`, so the callers need not show it again.
ResultadoDevolucao executarDevolucao(QSqlDatabase db, const std::function<ResultadoDevolucao()>& passo,
                                     platform::Interlocutor& quem)
{
    ResultadoDevolucao res;
    try {
        // Done before `passo` opens its transaction and takes row locks, and inside the try so
        // that a failure here is shown like the others.
        sqlv::PrepararAuditoria(db);
        res = passo();
    } catch (const ERecusaDevolucao& e) {
        res = {};
        res.mensagem = e.Message();
        quem.alerta(res.mensagem);
    } catch (const std::exception& e) {
        res = {};
        // a step that may stand is never told failed: the unit scanned again would go back twice
        res.incerto = funcoes::DesfechoIncerto(e);
        res.mensagem = funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a devolução era gravada"), QStringLiteral("ela foi gravada"),
             QStringLiteral("os produtos devolvidos do condicional e o estoque"), QStringLiteral("ler o produto de novo"), {}});
        quem.erro(res.mensagem);
    }
    return res;
}

// The header (shared: it cannot be sold or reversed meanwhile; one reversed writes nothing) and the
// product's lines (in key order) locked; the first line with a balance gives back one unit, or its
// balance when below one. The product is found as the counter finds it (code, reference, GTIN), else
// by the code of one since deactivated.
const QString kDevolverUnidade = QStringLiteral(
    "WITH h AS (SELECT COALESCE(venda, 'N') AS venda, COALESCE(upper(btrim(lancado)), '') = 'N' AS estornado FROM"
    " condicional1 WHERE numero = $1::integer FOR SHARE),"
    " l AS (SELECT pk, COALESCE(qtd, 0) - COALESCE(qtd_devolvida, 0) - COALESCE(qtd_vendida, 0) AS saldo,"
    " COALESCE(devolvido, 'N') AS devolvido FROM condicional2 WHERE numero = $1::integer AND codigo_produto ="
    " COALESCE(") + UFuncoesGerais::SqlCodigoPorLeitura(3, 2) + QStringLiteral(", $2::bigint, -1)"
    " AND EXISTS (SELECT 1 FROM h WHERE upper(btrim(h.venda)) <> 'S' AND NOT h.estornado) ORDER BY pk FOR UPDATE),"
    " e AS (SELECT pk, LEAST(saldo, 1) AS q FROM l WHERE saldo > 0 ORDER BY pk LIMIT 1),"
    " u AS (UPDATE condicional2 c SET qtd_devolvida = COALESCE(c.qtd_devolvida, 0) + e.q, devolvido = CASE WHEN"
    " COALESCE(c.qtd, 0) - COALESCE(c.qtd_devolvida, 0) - e.q - COALESCE(c.qtd_vendida, 0) <= 0 THEN 'S' ELSE 'N'"
    " END, data_devolucao = $4::timestamptz FROM e WHERE c.pk = e.pk RETURNING c.codigo_produto, e.q, c.pk,"
    " c.qtd_devolvida)"
    " SELECT (SELECT venda FROM h), (SELECT count(*) FROM l),"
    " (SELECT COALESCE(bool_or(upper(btrim(devolvido)) <> 'S'), false) FROM l), (SELECT codigo_produto FROM u),"
    " (SELECT q FROM u), (SELECT estornado FROM h), (SELECT pk FROM u), (SELECT qtd_devolvida FROM u)");

// The clicked line's returns undone.
const QString kDesfazerDevolucao = QStringLiteral(
    "WITH h AS (SELECT COALESCE(venda, 'N') AS venda, COALESCE(upper(btrim(lancado)), '') = 'N' AS estornado FROM"
    " condicional1 WHERE numero = $1::integer FOR SHARE),"
    " l AS (SELECT pk, codigo_produto, COALESCE(qtd_devolvida, 0) AS devolvida FROM condicional2 WHERE numero ="
    " $1::integer AND pk = $2::integer AND EXISTS (SELECT 1 FROM h WHERE upper(btrim(h.venda)) <> 'S' AND NOT"
    " h.estornado) FOR UPDATE),"
    " u AS (UPDATE condicional2 c SET qtd_devolvida = 0, devolvido = CASE WHEN COALESCE(c.qtd, 0) -"
    " COALESCE(c.qtd_vendida, 0) <= 0 THEN 'S' ELSE 'N' END, data_devolucao = NULL FROM l WHERE c.pk = l.pk AND"
    " l.devolvida > 0 RETURNING l.codigo_produto, l.devolvida)"
    " SELECT (SELECT venda FROM h), (SELECT codigo_produto FROM u), (SELECT devolvida FROM u),"
    " (SELECT estornado FROM h)");

}  // namespace

ResultadoDevolucao DevolverUnidade(QSqlDatabase db, int numero, const QString& entrada, const SessaoCondicional& s,
                                   platform::Interlocutor& quem)
{
    const QString texto = entrada.trimmed();
    // An empty scan is ignored without a message: ok is false and mensagem is empty.
    if (texto.isEmpty()) return {};
    bool ehCodigo = false;
    // Text that is no number, or a number too large for 64 bits, leaves ehCodigo false; the
    // statement then gets a null code and searches by the text alone. Digits are passed both ways,
    // as code and as text.
    const qint64 codigo = texto.toLongLong(&ehCodigo);
    // Taken once, ahead of the retries, because `gravado` recognises the step by this same moment
    // in data_devolucao.
    const QString quando = s.agora().toString(Qt::ISODateWithMs);
    const ResultadoDevolucao feito = executarDevolucao(db, [&] {
        // Shared by the three lambdas: the first trip fills it, the second reads it, and `gravado`
        // uses its pk and new quantity. It is overwritten on each try.
        std::vector<pgdireto::Valor> linha;
        // the line the unit went to, holding the returned quantity and the moment this step wrote
        const auto gravado = [&] {
            return !sqlv::Q(db,
                            QStringLiteral("SELECT 1 FROM condicional2 WHERE pk = $1::integer AND qtd_devolvida = "
                                           "$2::numeric AND data_devolucao = $3::timestamptz"),
                            {linha[6], linha[7], quando})
                        .vazio();
        };
        return emDuasViagens(
            db,
            [&](pgdireto::Lote& l) {
                l.AdicionarPreparado(kDevolverUnidade,
                                     {QString::number(numero),
                                      ehCodigo ? pgdireto::Valor(QString::number(codigo)) : std::nullopt,
                                      pgdireto::Valor(texto.toUpper()), quando},
                                     [&](const pgdireto::Resultado& r) { linha = r.linhas.at(0); });
            },
            [&](pgdireto::Lote& l) {
                ResultadoDevolucao r;
                // The order matters. A null first column means no header, since venda itself is
                // coalesced to 'N'. A sold or reversed conditional yields no lines, so both must
                // be tested before the zero count, or they would be told as a product not found. A
                // null code after that means lines exist but none has a balance; the devolvido
                // flag then picks the wording.
                if (!linha[0])
                    r.mensagem = kSemCabecalho;
                else if (vendido(linha[0]))
                    r.mensagem = kVendidoDevolucao;
                else if (sqlv::Txt(linha[5]) == QLatin1String("t"))
                    r.mensagem = kEstornadoDevolucao;
                else if (sqlv::Int(linha[1]) == 0)
                    r.mensagem = QStringLiteral("Produto não foi encontrado no condicional, verifique!");
                else if (!linha[3])
                    r.mensagem = sqlv::Txt(linha[2]) == QLatin1String("t")
                                     ? QStringLiteral("Esse produto já foi devolvido!!!")
                                     : QStringLiteral("Produto já foi devolvido verifique!");
                if (!r.mensagem.isEmpty()) return r;
                r.ok = true;
                // The quantity the UPDATE applied, not an assumed 1: with 0.5 left on the line,
                // 0.5 is returned and 0.5 goes to stock.
                r.devolvido = sqlv::Dec(linha[4]);
                // The code comes from the updated line, because what was scanned may have been a
                // reference or a GTIN.
                moverDevolucao(l, s, sqlv::Txt(linha[3]).toLongLong(), r.devolvido,
                               QStringLiteral("LANÇAMENTO DE DEVOLUÇÃO CONDICIONAL - Nº %1").arg(numero), numero);
                return r;
            },
            gravado);
    }, quem);
    // Played after the step is over, so a refusal, an error or an unknown outcome gives no
    // confirmation sound.
    if (feito.ok) funcoes::ExecutarAudioConfirmacao(s.audioConfirmacao);
    return feito;
}

ResultadoDevolucao DesfazerDevolucao(QSqlDatabase db, int numero, int pk, const SessaoCondicional& s,
                                     platform::Interlocutor& quem)
{
    return executarDevolucao(db, [&] {
        std::vector<pgdireto::Valor> linha;
        return emDuasViagens(
            db,
            [&](pgdireto::Lote& l) {
                // The old quantity is returned from the locked row `l`, as the updated row already
                // holds 0. Example: 5 out, 2 sold, 3 returned gives back 3, and devolvido becomes
                // 'N' because 5 - 2 is still above 0.
                l.AdicionarPreparado(kDesfazerDevolucao, {QString::number(numero), QString::number(pk)},
                                     [&](const pgdireto::Resultado& r) { linha = r.linhas.at(0); });
            },
            [&](pgdireto::Lote& l) {
                ResultadoDevolucao r;
                if (!linha[0])
                    r.mensagem = kSemCabecalho;
                else if (vendido(linha[0]))
                    r.mensagem = kVendidoDevolucao;
                else if (sqlv::Txt(linha[3]) == QLatin1String("t"))
                    r.mensagem = kEstornadoDevolucao;
                // A null code with no refusal means the line had nothing returned, or the pk is
                // not of this conditional. The step then ends quietly: ok false, no message, no
                // stock movement.
                if (!r.mensagem.isEmpty() || !linha[1]) return r;
                r.ok = true;
                r.devolvido = sqlv::Dec(linha[2]);
                // devolvido is reported to the caller as a positive quantity; only the stock
                // movement takes the minus sign.
                moverDevolucao(l, s, sqlv::Txt(linha[1]).toLongLong(), -r.devolvido,
                               QStringLiteral("ESTORNO LANÇAMENTO DE DEVOLUÇÃO CONDICIONAL - Nº %1").arg(numero), numero);
                return r;
            },
            [&] {  // the line's returns undone
                // Looks for the state the undo writes, zero returned and no date. It is asked only
                // after a try that found a returned quantity above zero, since r.ok is false
                // otherwise.
                return !sqlv::Q(db,
                                QStringLiteral("SELECT 1 FROM condicional2 WHERE pk = $1::integer AND "
                                               "COALESCE(qtd_devolvida, 0) = 0 AND data_devolucao IS NULL"),
                                {QString::number(pk)})
                            .vazio();
            });
    }, quem);
}

bool EnviarParaVenda(QSqlDatabase db, int numero, platform::Interlocutor& quem)
{
    // The register is checked first, so with it refused the user is not asked to confirm a
    // hand-over that could not go on.
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db, quem)) return false;
    if (numero <= 0) {
        quem.alerta(QStringLiteral("Nenhuma condicional selecionado, verifique!"));
        return false;
    }
    if (!quem.pergunta(QStringLiteral("Deseja enviar o condicional de nº %1 selecionado?").arg(numero))) return false;
    OrigemVenda o;
    o.numeroCondicional = numero;
    o.legenda = QStringLiteral("Devolução de condicional por produto - Botão enviar para venda.");
    // True only when the sale screen's opening reports success; a No to the question gives false,
    // like the refusals above.
    return AbrirVendaDaOrigem(o);
}

void DevolucaoDesativada(const std::function<void()>& abrirNova, platform::Interlocutor& quem)
{
    quem.aviso(QStringLiteral("Essa devolução foi desativada, agora você deve utilizar a devolução de condicional por "
                                  "produtos."));
    if (quem.pergunta(QStringLiteral("Deseja abrir a nova tela de devolução?"))) {
        // With an empty abrirNova, a Yes opens nothing and the closing notice is still skipped.
        if (abrirNova) abrirNova();
        return;
    }
    quem.aviso(QStringLiteral("Acesse o menu Movimentação/Condicional/Devolução de condicional - produtos."));
}

std::vector<CondicionalCliente> CondicionaisDoCliente(QSqlDatabase db, int cliente, const QString& filtro)
{
    // A condition on the grouped sums, so it goes into HAVING; an empty one leaves the clause out
    // and lists all the posted conditionals.
    const QString estado = CondicaoEstado(filtro);
    // Grouping by numero alone while selecting other columns of c1 is accepted by PostgreSQL only
    // while numero is the primary key of condicional1. The inner join leaves out a conditional
    // that has no lines.
    const auto r = sqlv::Q(
        db,
        QStringLiteral("SELECT c1.numero, c1.emissao, CASE COALESCE(c1.tipo, 0) WHEN 0 THEN 'CONDICIONAL' WHEN 1 THEN "
                       "'COMODATO' END, %1, SUM(COALESCE(c2.qtd_devolvida, 0)), SUM(COALESCE(c2.qtd_vendida, 0)), "
                       "COALESCE(c1.total, 0), c1.nome_vendedor, COALESCE(c1.venda, 'N') FROM condicional1 c1 JOIN "
                       "condicional2 c2 ON c2.numero = c1.numero WHERE c1.codigo_cliente = $1::integer AND c1.lancado = "
                       "'S' GROUP BY c1.numero%2 ORDER BY c1.numero")
            .arg(SomaQtd(), estado.isEmpty() ? QString() : QStringLiteral(" HAVING ") + estado),
        {QString::number(cliente)});
    std::vector<CondicionalCliente> v;
    for (const auto& l : r.linhas) {
        CondicionalCliente c;
        c.numero = sqlv::Int(l[0]);
        // Text that is not an ISO date leaves emissao as an invalid QDate, so it needs a check
        // before use.
        c.emissao = QDate::fromString(sqlv::Txt(l[1]), Qt::ISODate);
        c.tipo = sqlv::Txt(l[2]);
        c.qtdTotal = sqlv::Dec(l[3]);
        // Returned comes before sold in this query, the reverse of LinhasDaDevolucao; the indexes
        // follow each SELECT's own order.
        c.qtdDevolvida = sqlv::Dec(l[4]);
        c.qtdVendida = sqlv::Dec(l[5]);
        c.total = sqlv::Moeda(l[6]);
        c.vendedor = sqlv::Txt(l[7]);
        c.vendido = sqlv::Txt(l[8]).trimmed().toUpper() == QLatin1String("S");
        v.push_back(c);
    }
    return v;
}

std::optional<QString> NomeClienteDevolucao(QSqlDatabase db, const QString& codigo)
{
    // letters typed into the code are no customer's code (the server would refuse the look-up itself)
    bool numero = false;
    // Also fails for digits beyond the range of int, which are then answered as no customer,
    // without a query.
    const int n = codigo.trimmed().toInt(&numero);
    if (!numero) return std::nullopt;
    const auto c = sqlv::Q(db, QStringLiteral("SELECT nome FROM clientes WHERE codigo = $1::integer"), {sqlv::N(n)});
    if (c.vazio()) return std::nullopt;
    // A customer found with an empty name still gives a filled optional; only a missing row or a
    // code that is no number gives nullopt.
    return sqlv::Txt(c.linhas[0][0]);
}

std::vector<LinhaDevolucao> LinhasDaDevolucao(QSqlDatabase db, int numero)
{
    // The LEFT JOIN keeps a line whose product is no longer in produtos, with an empty reference.
    // Ordering by pk matches the order in which DevolverUnidade uses up the lines of one product.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT c.pk, c.codigo_produto, c.nome_produto, COALESCE(c.valor_un, 0), "
                                          "COALESCE(c.qtd, 0), COALESCE(c.qtd_vendida, 0), COALESCE(c.qtd_devolvida, 0), "
                                          "COALESCE(p.referencia1, ''), COALESCE(c.valor_total, 0) FROM condicional2 c "
                                          "LEFT JOIN produtos p ON p.codigo = c.codigo_produto WHERE c.numero = $1::integer "
                                          "ORDER BY c.pk"),
                           {QString::number(numero)});
    std::vector<LinhaDevolucao> linhas;
    // Filled by position: the SELECT's columns and the fields of LinhaDevolucao must stay in the
    // same order. Swapping two quantities would still compile and show sold units as returned.
    for (const auto& l : r.linhas)
        linhas.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]), sqlv::Txt(l[2]), sqlv::Moeda(l[3]), sqlv::Dec(l[4]), sqlv::Dec(l[5]),
                          sqlv::Dec(l[6]), sqlv::Txt(l[7]), sqlv::Moeda(l[8])});
    return linhas;
}

}  // namespace orders::condicionais
