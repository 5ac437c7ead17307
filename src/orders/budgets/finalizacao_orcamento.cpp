/*
 * Moves a stored budget between open and finalised and lists the finalised ones still free to be
 * sold. A snapshot of the header, read with or without a row lock, feeds both the quick refusal
 * given before the questions and the binding test inside the transaction. The stock movement and
 * the new LANCADO go as one step to the shared closing routine, so they are committed or dropped
 * together, and its outcome is copied into the result. Recomputing the totals can lead into the
 * same finalisation, while the list of open budgets only reads.
 */
#include "orders/budgets/finalizacao_orcamento.h"

#include "orders/budgets/estoque_orcamento.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QDateTime>

namespace orders::orcamentos {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// What the state checks need from a budget. Texts arrive trimmed, and lancado and venda in upper
// case, so the comparisons with "S" and "N" can be exact. The defaults describe a budget that was
// not found.
struct EstadoOrcamento {
    bool existe = false;
    QString cliente, vendedor, lancado, venda;
    Currency totalVista;
    // Product lines plus service lines, so a budget of services alone is not taken for an empty
    // one.
    int linhas = 0;
};

// With `travar` the header row stays locked until the transaction ends, so that call belongs
// inside one. The lock covers the orcamentos1 row, not the lines the subqueries count. Without it
// the answer may be out of date as soon as it is returned.
EstadoOrcamento lerEstadoOrcamento(QSqlDatabase db, int numero, bool travar)
{
    const auto r = sqlv::Q(
        db,
        QStringLiteral("SELECT COALESCE(codigo_cliente::text, ''), COALESCE(codigo_vendedor::text, ''), "
                       "COALESCE(lancado, ''), COALESCE(venda, ''), COALESCE(total_vista, 0), (SELECT count(*) FROM "
                       "orcamentos2 o2 WHERE o2.numero = o1.numero) + (SELECT count(*) FROM orcamentos3 o3 WHERE "
                       "o3.numero = o1.numero) FROM orcamentos1 o1 WHERE numero = $1::integer") +
            (travar ? QStringLiteral(" FOR UPDATE") : QString()),
        {QString::number(numero)});
    EstadoOrcamento e;
    if (r.vazio()) return e;
    const auto& l = r.linhas[0];
    e.existe = true;
    e.cliente = sqlv::Txt(l[0]).trimmed();
    e.vendedor = sqlv::Txt(l[1]).trimmed();
    e.lancado = sqlv::Txt(l[2]).trimmed().toUpper();
    e.venda = sqlv::Txt(l[3]).trimmed().toUpper();
    e.totalVista = sqlv::Moeda(l[4]);
    e.linhas = sqlv::Int(l[5]);
    return e;
}

// The order of the tests picks the message when several apply: a finalised budget with a zero
// total is told it has no value, not that it is finalised. The existence test has to stay first,
// because a missing budget also has an empty customer and would get the wrong message.
QString recusaDoEstado(const EstadoOrcamento& e)
{
    if (!e.existe) return QStringLiteral("Selecione um registro!");
    if (e.cliente.isEmpty()) return QStringLiteral("Código Do Cliente não informado !");
    if (e.vendedor.isEmpty()) return QStringLiteral("Código Do Vendedor não informado !");
    if (e.linhas == 0) return QStringLiteral("Orçamento sem produtos/serviço!");
    // Tested at the cents the user sees: 0.004 rounds to 0.00 and is refused, 0.01 passes.
    if (e.totalVista.roundTo(2).isZero()) return QStringLiteral("Orçamento Sem Valor !");
    if (e.lancado != QLatin1String("N")) return QStringLiteral("Orçamento Já Foi Finalizado!");
    return QString();
}

// Tests nothing about the current state, so the caller must have checked it under the row lock in
// the same transaction.
void marcarLancado(QSqlDatabase db, int numero, const char* valor)
{
    sqlv::Q(db, QStringLiteral("UPDATE orcamentos1 SET lancado = $2 WHERE numero = $1::integer"),
            {QString::number(numero), QString::fromLatin1(valor)});
}

QString usuarioGerente()
{
    return UFuncoesUsuarios::usuario_gerente();
}

// A finalisation or reversal in its transaction, the stock moved by the session's service; a refusal
// found there in an "Alerta"; a commit whose answer was lost is found done by the budget standing in
// the state `lancado` the closing gives. The outcome goes into `res`; true when it went through.
bool fechar(ResultadoOrcamento& res, QSqlDatabase db, const SessaoOrcamento& s, const char* lancado,
            platform::Interlocutor& quem, const std::function<void(UFuncoesProdutos::ServicoEstoque&)>& passo)
{
    FormaFechamento forma;
    // Reads `res.numero`, which the caller must therefore set before calling fechar.
    forma.gravado = [&] { return lerEstadoOrcamento(db, res.numero, false).lancado == QLatin1String(lancado); };
    const ResultadoFechamento f = FecharNoBanco(db, {s.usuario, s.idUsuario, s.formulario}, forma, passo, quem);
    res.ok = f.ok;
    res.tentativas = f.tentativas;
    res.incerto = f.incerto;
    // Copied only on failure. After a success the message is left to the caller: Finalizar sets
    // its own and Estornar leaves it empty.
    if (!f.ok) res.mensagem = f.mensagem;
    return f.ok;
}

}  // namespace

QString RecusaFinalizacao(QSqlDatabase db, int numero)
{
    return recusaDoEstado(lerEstadoOrcamento(db, numero, false));
}

// A No to the question or a failed manager's release returns with an empty message, which tells
// giving up apart from a refusal.
ResultadoOrcamento Finalizar(QSqlDatabase db, int numero, const SessaoOrcamento& s, const ConfigOrcamento& cfg,
                             ImpressaoOrcamento* impressao, platform::Interlocutor& quem)
{
    ResultadoOrcamento res;
    res.numero = numero;
    res.mensagem = RecusaFinalizacao(db, numero);
    if (!res.mensagem.isEmpty()) {
        // The choice between the two kinds of box goes by the text itself, so this literal must
        // stay identical to the one in recusaDoEstado.
        if (res.mensagem == QStringLiteral("Orçamento Já Foi Finalizado!"))
            quem.alerta(res.mensagem);
        else
            quem.aviso(res.mensagem);
        return res;
    }
    if (!quem.pergunta(QStringLiteral("Confima O Orçamento ?"))) return res;
    if (cfg.senhaManutencao && !UFuncoesUsuarios::VerficaUsuarioGerente()) return res;
    if (!fechar(res, db, s, "S", quem, [&](UFuncoesProdutos::ServicoEstoque& servico) {
            // The questions may have stayed open for a long time, so the earlier check no longer
            // counts and all of it is repeated under the lock. Throwing here leaves before any
            // stock is moved.
            const QString recusa = recusaDoEstado(lerEstadoOrcamento(db, numero, true));
            if (!recusa.isEmpty()) throw ERecusaDocumento(recusa);
            RetirarEstoque(db, servico, cfg, numero, s.hoje, LinhasSemEstoque(db, numero));
            marcarLancado(db, numero, "S");
        }))
        return res;
    // Imprimir returns nothing, so a print that reports its own error changes neither the
    // finalised state nor the success message.
    if (impressao) impressao->Imprimir(numero);
    res.mensagem = QStringLiteral("Orçamento Finalizado Com Sucesso!");
    quem.alerta(res.mensagem);
    return res;
}

ResultadoOrcamento Estornar(QSqlDatabase db, int numero, const SessaoOrcamento& s, const ConfigOrcamento& cfg,
                            platform::Interlocutor& quem)
{
    ResultadoOrcamento res;
    res.numero = numero;
    if (numero <= 0) {
        res.mensagem = QStringLiteral("Selecione um registro!");
        quem.alerta(res.mensagem);
        return res;
    }
    if (cfg.senhaManutencao) {
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return res;
        // Logged once the release is given and before fechar is called, so the entry is written
        // even when the sale check or a No then ends the reversal.
        const QDateTime agora = QDateTime::currentDateTime();
        UFuncoesUsuarios::LogGerente(QString::number(s.idUsuario) + QLatin1Char('-') + s.usuario, usuarioGerente(),
                                     agora.date(), agora, QStringLiteral("Manutenção de Orçamentos, Alteração de Orçamento"),
                                     QStringLiteral("Botão Alterar"), db);
    }
    const QString vendido = QStringLiteral("Impossivel alterar, Venda já realizada!");
    // Spares the user a pointless question; the test under the lock decides. A missing budget has
    // an empty venda, passes here and is refused there.
    if (lerEstadoOrcamento(db, numero, false).venda == QLatin1String("S")) {
        res.mensagem = vendido;
        quem.alerta(res.mensagem);
        return res;
    }
    if (!quem.pergunta(QStringLiteral("Deseja Alterar o Orçamento?"))) return res;
    fechar(res, db, s, "N", quem, [&](UFuncoesProdutos::ServicoEstoque& servico) {
        const EstadoOrcamento e = lerEstadoOrcamento(db, numero, true);
        if (!e.existe) throw ERecusaDocumento(QStringLiteral("Selecione um registro!"));
        if (e.venda == QLatin1String("S")) throw ERecusaDocumento(vendido);
        // Only "S" can be reversed. A budget already back at "N" would otherwise have its reversal
        // run again.
        if (e.lancado != QLatin1String("S"))
            throw ERecusaDocumento(
                QStringLiteral("O orçamento nº %1 não está finalizado: foi alterado em outra estação.").arg(numero));
        DevolverEstoque(db, servico, cfg, numero, s.hoje);
        marcarLancado(db, numero, "N");
    });
    return res;
}

ResultadoOrcamento RecalcularTotais(QSqlDatabase db, int numero, const SessaoOrcamento& s, const ConfigOrcamento& cfg,
                                    ImpressaoOrcamento* impressao, platform::Interlocutor& quem)
{
    ResultadoOrcamento res;
    res.numero = numero;
    // With the setting off the stored totals stay as they are and the result carries no message.
    if (!cfg.liberarAlteracao) return res;
    // Services have a single price and count in both totals: products of 150 cash and 165 on term
    // with a service of 30 give 180 and 195. The outer COALESCE matters because a sum over no rows
    // is null and would make the whole total null for a budget without services or without
    // products.
    sqlv::Q(db,
            QStringLiteral("UPDATE orcamentos1 SET total_vista = COALESCE((SELECT sum(COALESCE(valor_total_vista, 0)) "
                           "FROM orcamentos2 WHERE numero = $1::integer), 0) + COALESCE((SELECT sum(COALESCE(valor_total, "
                           "0)) FROM orcamentos3 WHERE numero = $1::integer), 0), total_prazo = COALESCE((SELECT "
                           "sum(COALESCE(valor_total_prazo, 0)) FROM orcamentos2 WHERE numero = $1::integer), 0) + "
                           "COALESCE((SELECT sum(COALESCE(valor_total, 0)) FROM orcamentos3 WHERE numero = $1::integer), "
                           "0) WHERE numero = $1::integer"),
            {QString::number(numero)});
    // Stands when the user answers No. On Yes the result of Finalizar replaces it, so a refused
    // finalisation is reported as such although the new totals are already stored.
    res.ok = true;
    // The budget becomes finalised only through Finalizar: its checks, the release and the stock.
    if (quem.pergunta(QStringLiteral("Deseja lancar esse Orcamento?"))) return Finalizar(db, numero, s, cfg, impressao, quem);
    return res;
}

// Validity counts from the issue date, last day included: issued on the 10th with 5 days, a budget
// is offered through the 15th and gone on the 16th. A null validity counts as 0 days, the issue
// date alone. Besides the venda mark, both tables that link a sale to a budget are searched, and
// only sales with lancado 'S' exclude it.
std::vector<ResumoOrcamento> OrcamentosAbertos(QSqlDatabase db, int cliente, const QDate& hoje)
{
    const auto r = sqlv::Q(
        db,
        QStringLiteral("SELECT o1.numero, o1.emissao, COALESCE(o1.codigo_cliente, 0), COALESCE(o1.nome_cliente, ''), "
                       "COALESCE(o1.codigo_vendedor, 0), COALESCE(o1.nome_vendedor, ''), COALESCE(o1.total_vista, 0), "
                       "COALESCE(o1.total_prazo, 0) FROM orcamentos1 o1 WHERE ($1::integer = 0 OR o1.codigo_cliente = "
                       "$1::integer) AND o1.lancado = 'S' AND COALESCE(o1.venda, 'N') <> 'S' AND o1.emissao + "
                       "COALESCE(o1.qtd_dias_validade_precos, 0) >= $2::date AND NOT EXISTS (SELECT 1 FROM vendas2 v2 "
                       "JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.lancado = 'S' AND v2.numero_orcamentos1 = "
                       "o1.numero) AND NOT EXISTS (SELECT 1 FROM vendas6 v6 JOIN vendas1 v1 ON v1.numero = v6.numero "
                       "WHERE v1.lancado = 'S' AND v6.numero_orcamentos1 = o1.numero) ORDER BY o1.numero"),
        {QString::number(cliente), hoje.toString(Qt::ISODate)});
    std::vector<ResumoOrcamento> v;
    // The values follow the field order of ResumoOrcamento, not that of the SELECT: both codes
    // (columns 2 and 4) come before both names (3 and 5).
    for (const auto& l : r.linhas)
        v.push_back({sqlv::Int(l[0]), QDate::fromString(sqlv::Txt(l[1]).left(10), Qt::ISODate), sqlv::Int(l[2]),
                     sqlv::Int(l[4]), sqlv::Txt(l[3]), sqlv::Txt(l[5]), sqlv::Moeda(l[6]), sqlv::Moeda(l[7])});
    return v;
}

std::vector<int> OrcamentosAbertosCliente(QSqlDatabase db, int cliente, const QDate& hoje)
{
    std::vector<int> v;
    for (const ResumoOrcamento& o : OrcamentosAbertos(db, cliente, hoje)) v.push_back(o.numero);
    return v;
}

}  // namespace orders::orcamentos
