/*
 * Writes a station's cash register through its life: a row inserted into caixa when it opens,
 * movements inserted into caimov1 while it is open, totals and the closed mark written back into
 * caixa at the end. The postings share one order: the session lock first, then the transaction,
 * then a fresh look at the register's state, then the write. That order matters, because a state
 * read before the lock could be stale by the time of the write. A refusal leaves as an ECaixa
 * exception from inside the transaction, while a closing whose totals have moved is an ordinary
 * result. The remaining functions are plain lookups that take no lock of their own.
 */
#include "cash/lancamentos_caixa.h"

#include "cash/contexto_caixa.h"
#include "platform/pg/pgdireto.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace UFuncoesCaixa {

namespace {
// The position is the contract: entry i names the column for valores[i] of an opening or a
// movement, so reordering this list would post amounts under the wrong form of money.
const char* const kColunasPagamento[6] = {"dinheiro", "cheque_bom", "cheque_pre", "cartao", "ticket", "outros"};

// Text that is not a whole integer becomes a typed NULL instead of 0: " 12 " gives 12, "0" gives
// 0, while "" and "3a" give NULL.
QVariant inteiroOuNulo(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant(QMetaType(QMetaType::Int));
}

QVariant textoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

// The six amounts of a posting as bound columns (prefix + kind).
void colunasPagamento(const QString& prefixo, const Currency (&valores)[6], funcoes::Parametros& p, QStringList& colunas,
                      QStringList& marcadores)
{
    // Columns and placeholders grow in step, so the two joined lists line up in the INSERT. With
    // prefix "abertura_" the first pass yields column abertura_dinheiro and placeholder
    // :p_abertura_dinheiro; the underscore after p keeps these names apart from the likes of
    // :pTotal. Amounts are bound as text with two decimals, never as floating point.
    for (int i = 0; i < 6; ++i) {
        const QString c = prefixo + QString::fromLatin1(kColunasPagamento[i]);
        colunas << c;
        marcadores << QStringLiteral(":p_") + c;
        p.emplace_back(QStringLiteral(":p_") + c, valores[i].roundTo(2).toString(2));
    }
}

// The row of that key is in the table (the program's own table and column names).
bool existe(QSqlDatabase db, const QString& tabela, const QString& chave, int valor)
{
    // Table and key column become part of the SQL text, since a placeholder can only stand for a
    // value; both callers pass literals.
    return funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = :pChave)").arg(tabela, chave),
                             {{QStringLiteral(":pChave"), valor}}, db)
        .toBool();
}

// A closing whose commit's answer was lost: the register it closed is closed.
bool fechadoAgora(QSqlDatabase db, ResultadoFechamento r, int numero)
{
    // Only a closing leaves a mark that can be read back. After Alterado the register is still
    // open, so the answer is false without a query.
    return r == ResultadoFechamento::Fechado &&
           funcoes::ValorSQL(QStringLiteral("SELECT fechado FROM caixa WHERE numero = :pNumero"),
                             {{QStringLiteral(":pNumero"), numero}}, db)
                   .toString() == QLatin1String("S");
}

}  // namespace

RegistroCaixa registroAberto(QSqlDatabase db, int numero, int estacao, const QString& bloqueio)
{
    const auto reg = LerRegistro(db, numero, estacao, bloqueio);
    // A register that does not exist for this station and one already closed get the same refusal.
    // A row lock lasts only as long as its transaction, so callers run this inside the one that
    // writes.
    if (!reg || reg->fechado != QLatin1String("N")) throw ECaixa(kCaixaNaoAberto);
    return *reg;
}

int LancarAbertura(QSqlDatabase db, const DadosAbertura& d)
{
    int numero = 0;
    const int estacao = funcoes::NumeroEstacao();
    // Keyed by station because the register has no number yet. A second opening of the same
    // station waits here, then finds the first one's row in the check below and is refused.
    const BloqueioCaixa bloqueio(db, BloqueioCaixa::Abertura, estacao);
    // an opening whose commit's answer was lost is read back by its number, which only it took
    funcoes::EmTransacaoConferida(db, [&] {
        // Reset on entry so that a number from an earlier run of this body cannot pass for the
        // result of this one; the read-back takes 0 as nothing written.
        numero = 0;
        if (NumeroCaixaAberto(db, estacao) != 0) throw ECaixa(kCaixaAberto);
        funcoes::Parametros p{{QStringLiteral(":pData"), d.data},
                              {QStringLiteral(":pEstacao"), estacao},
                              {QStringLiteral(":pTurno"), d.turno},
                              {QStringLiteral(":pTotal"), d.total.toString(2)},
                              {QStringLiteral(":pVendedor"), d.codigoVendedor},
                              {QStringLiteral(":pNomeVendedor"), d.nomeVendedor}};
        QStringList colunas, valores;
        colunasPagamento(QStringLiteral("abertura_"), d.valores, p, colunas, valores);
        QSqlQuery q(db);
        // The database assigns the number, and RETURNING hands it back in the same statement.
        funcoes::Executa(q,
                         QStringLiteral("INSERT INTO caixa (data, fechado, estacao, turno, abertura_total, "
                                        "codigo_vendedor, nome_vendedor, %1) VALUES (:pData, 'N', :pEstacao, :pTurno, "
                                        ":pTotal, :pVendedor, :pNomeVendedor, %2) RETURNING numero")
                             .arg(colunas.join(u','), valores.join(u',')),
                         p);
        q.next();
        numero = q.value(0).toInt();
    }, [&] { return numero > 0 && existe(db, QStringLiteral("caixa"), QStringLiteral("numero"), numero); });
    // this session works on the register it just opened
    vNumeroCaixa = numero;
    // Both globals change only after the transaction has gone through, so a refused opening leaves
    // the session on its previous register and shift.
    vTurno = d.turno;
    return numero;
}

int LancarMovimento(QSqlDatabase db, const DadosMovimento& d)
{
    const int estacao = funcoes::NumeroEstacao();
    const bool sangria = d.operacao == u'G';
    // An advance is money held for a document still to be sold: its amounts per kind, no account.
    const bool adiantamento = d.operacao == u'A';
    int lancamento = 0;
    // Shared, so movements into one register do not hold each other up, yet they wait for a
    // closing or totalisation, which takes the same key exclusively.
    const BloqueioCaixa bloqueio(db, BloqueioCaixa::Registro, d.numeroCaixa, true);
    // a movement whose commit's answer was lost is read back by its key, so that it is not posted twice
    funcoes::EmTransacaoConferida(db, [&] {
        lancamento = 0;
        // Called for its effect: it throws if the register has closed, and its row lock keeps the
        // register from being closed before this transaction ends.
        registroAberto(db, d.numeroCaixa, estacao, QStringLiteral("FOR SHARE"));
        // Picks the column pair codigo_/nome_ of the INSERT. Everything but 'G' goes to the
        // receita pair, an advance included, which leaves both columns NULL.
        const QString conta = sangria ? QStringLiteral("despesa") : QStringLiteral("receita");
        // The customer's name depends on the code: with code 0 both are NULL, even if a name was
        // filled in.
        funcoes::Parametros p{{QStringLiteral(":pEstacao"), estacao},
                              {QStringLiteral(":pTurno"), d.turno},
                              {QStringLiteral(":pNumero"), d.numeroCaixa},
                              {QStringLiteral(":pData"), d.data},
                              // as the SQL layer writes a time: to the millisecond
                              {QStringLiteral(":pHora"), RelogioNegocio::Agora().time().toString(QStringLiteral("hh:mm:ss.zzz"))},
                              {QStringLiteral(":pOperacao"), QString(d.operacao)},
                              {QStringLiteral(":pTotal"), d.total.toString(2)},
                              {QStringLiteral(":pHistorico"), d.historico.left(45).toUpper()},
                              {QStringLiteral(":pCodigoConta"), adiantamento ? QVariant(QMetaType(QMetaType::Int))
                                                                             : inteiroOuNulo(d.codigoConta)},
                              {QStringLiteral(":pNomeConta"), adiantamento ? textoOuNulo(QString())
                                                                           : textoOuNulo(d.nomeConta.left(45))},
                              {QStringLiteral(":pCodigoUsuario"), d.codigoUsuario},
                              {QStringLiteral(":pNomeUsuario"), d.nomeUsuario},
                              {QStringLiteral(":pCodigoCliente"), d.codigoCliente > 0 ? QVariant(d.codigoCliente) : QVariant(QMetaType(QMetaType::Int))},
                              {QStringLiteral(":pNomeCliente"), textoOuNulo(d.codigoCliente > 0 ? d.nomeCliente.left(100) : QString())}};
        QStringList colunas, valores;
        colunasPagamento(QString(), d.valores, p, colunas, valores);
        // One round trip inside the caller's transaction (a document posting its advance).
        const pgdireto::Resultado r = pgdireto::ExecutaNomeado(
            db,
            QStringLiteral("INSERT INTO caimov1 (estacao, turno, numero, data, hora, operacao, total, "
                           "historico, codigo_%1, nome_%1, codigo_usuario, nome_usuario, codigo_cliente, nome_cliente, %2) "
                           "VALUES (:pEstacao, :pTurno, :pNumero, :pData, :pHora, :pOperacao, :pTotal, "
                           ":pHistorico, :pCodigoConta, :pNomeConta, :pCodigoUsuario, :pNomeUsuario, "
                           ":pCodigoCliente, :pNomeCliente, %3) "
                           "RETURNING lancamento")
                .arg(conta, colunas.join(u','), valores.join(u',')),
            p);
        // No row or a NULL key gives 0, which the read-back below treats as not posted.
        lancamento = !r.vazio() && r.linhas[0][0] ? r.linhas[0][0]->toInt() : 0;
    }, [&] { return lancamento > 0 && existe(db, QStringLiteral("caimov1"), QStringLiteral("lancamento"), lancamento); });
    return lancamento;
}

ResultadoFechamento LancarFechamento(QSqlDatabase db, int numero, int estacao, const TotaisCaixa& mostrados, int turno,
                                     TotaisCaixa* atuais)
{
    ResultadoFechamento r = ResultadoFechamento::Fechado;
    // Exclusive, so it waits for movements in progress and keeps new ones out while the totals are
    // compared and written.
    const BloqueioCaixa bloqueio(db, BloqueioCaixa::Registro, numero);
    EmTransacaoDoRegistro(db, [&] {
        const RegistroCaixa reg = registroAberto(db, numero, estacao, QStringLiteral("FOR UPDATE"));
        const TotaisCaixa t = CalcularTotais(db, reg, RelogioNegocio::Hoje());
        // Filled whether or not the register closes, so after Alterado the caller has the new
        // totals to show.
        if (atuais) *atuais = t;
        const bool iguais = t.Iguais(mostrados, ColunasTotais());
        r = iguais ? ResultadoFechamento::Fechado : ResultadoFechamento::Alterado;
        // If a column was shown as 100.00 and now comes to 120.00, the row receives 120.00 but
        // stays open and no shift is passed; a second call with the new totals can then close it.
        // When all the compared columns match, the same call also closes the register on the given
        // shift.
        GravarTotais(db, numero, t, ColunasTotais(), iguais, iguais ? std::optional<int>(turno) : std::nullopt);
        MarcarSincronizar(db, numero);
    }, [&] { return fechadoAgora(db, r, numero); });
    return r;
}

Currency TotalizarCaixaSimples(QSqlDatabase db, int numero, int estacao)
{
    Currency desconto;
    const BloqueioCaixa bloqueio(db, BloqueioCaixa::Registro, numero);
    EmTransacaoDoRegistro(db, [&] {
        const RegistroCaixa reg = registroAberto(db, numero, estacao, QStringLiteral("FOR UPDATE"));
        // fechar keeps its default of false, so the register stays open. No read-back is given
        // either: repeating this merely computes and writes the totals again.
        GravarTotais(db, numero, CalcularTotaisSimples(db, reg, &desconto), ColunasTotaisSimples());
    });
    return desconto;
}

ResultadoFechamento LancarFechamentoSimples(QSqlDatabase db, int numero, int estacao, const TotaisCaixa& mostrados,
                                            TotaisCaixa* atuais, Currency* desconto)
{
    ResultadoFechamento r = ResultadoFechamento::Fechado;
    const BloqueioCaixa bloqueio(db, BloqueioCaixa::Registro, numero);
    EmTransacaoDoRegistro(db, [&] {
        const RegistroCaixa reg = registroAberto(db, numero, estacao, QStringLiteral("FOR UPDATE"));
        const TotaisCaixa t = CalcularTotaisSimples(db, reg, desconto);
        if (atuais) *atuais = t;
        // Compared on the simple closing's own columns, the same set that is written below; a
        // difference in any other column does not hold up the closing.
        const bool iguais = t.Iguais(mostrados, ColunasTotaisSimples());
        r = iguais ? ResultadoFechamento::Fechado : ResultadoFechamento::Alterado;
        GravarTotais(db, numero, t, ColunasTotaisSimples(), iguais);
    }, [&] { return fechadoAgora(db, r, numero); });
    return r;
}

// Neither closing function calls this, so it falls to the caller once a closing has returned
// Fechado.
void AposFechamento()
{
    RelogioNegocio::LimparDataForcada();
    Host().DefinirReabriu(false);
}

std::optional<FechamentoAnterior> UltimoFechamento(QSqlDatabase db, int estacao)
{
    // Same order as kColunasPagamento, with a null in the card's place so that the loop skips it
    // and the amount keeps its initial value.
    static const char* const kColunas[6] = {"dinheiro", "cheque_bom", "cheque_pre", nullptr, "ticket", "outros"};
    QSqlQuery q(db);
    // The latest is the highest number, not the latest date.
    funcoes::Executa(q,
                     QStringLiteral("SELECT c.* FROM caixa c WHERE c.estacao = :pEstacao AND c.fechado = 'S' ORDER BY "
                                    "c.numero DESC LIMIT 1"),
                     {{QStringLiteral(":pEstacao"), estacao}});
    if (!q.next()) return std::nullopt;
    FechamentoAnterior f;
    f.fechamento = Moeda(q.value(QStringLiteral("fechamento")));
    for (int i = 0; i < 6; ++i)
        if (kColunas[i]) f.valores[i] = Moeda(q.value(QString::fromLatin1(kColunas[i])));
    return f;
}

VendedorUsuario VendedorDoUsuario(QSqlDatabase db, int idUsuario)
{
    QSqlQuery vend(db);
    funcoes::Executa(vend, QStringLiteral("SELECT codigo, nome FROM VENDEDORES WHERE UCUSERID = :pId"),
                     {{QStringLiteral(":pId"), idUsuario}});
    VendedorUsuario v;
    // The name is read only when a row with a non-zero code was found; a NULL code counts as no
    // salesperson.
    v.codigo = vend.next() ? vend.value(0).toInt() : 0;
    v.nome = v.codigo ? vend.value(1).toString() : QString();
    return v;
}

std::vector<std::pair<QString, QString>> ContasCaixaPorNome(QSqlDatabase db, const QString& tabela, const QString& inicio)
{
    std::vector<std::pair<QString, QString>> contas;
    // The table name goes into the SQL text, so only these two exact, lower-case names get
    // through.
    if (tabela != QLatin1String("despesas") && tabela != QLatin1String("receitas")) return contas;
    QSqlQuery q(db);
    // The match ignores case: "lu" becomes "lu%" and finds "Luz", and an empty start matches every
    // name, up to the limit. The query returns name then code, and the loop swaps them into (code,
    // name) pairs.
    funcoes::Executa(q,
                     QStringLiteral("SELECT nome, codigo FROM %1 WHERE 1 = 1 AND nome ILIKE :pBusca ORDER BY nome "
                                    "LIMIT 200")
                         .arg(tabela),
                     {{QStringLiteral(":pBusca"), inicio + u'%'}});
    while (q.next()) contas.emplace_back(q.value(1).toString(), q.value(0).toString());
    return contas;
}

QVariant NomeDaContaCaixa(QSqlDatabase db, const QString& tabela, int codigo)
{
    return funcoes::ValorSQL(QStringLiteral("select nome from %1 where codigo = :nCod").arg(tabela),
                             {{QStringLiteral(":nCod"), codigo}}, db);
}

}  // namespace UFuncoesCaixa
