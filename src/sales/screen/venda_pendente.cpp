/*
 * Finds out whether a station still holds an open sale, words the questions about it and, if
 * asked, drops it. LerVendaPendente takes a snapshot straight from the station's work tables, and
 * the text functions work from that snapshot alone. PerguntarDestinoPendente only returns the
 * user's choice: it changes nothing, so the caller has to act on it, with DescartarVendaPendente
 * for a drop. That function goes through VendaAberta instead of deleting rows itself.
 */
#include "sales/screen/venda_pendente.h"

#include "sales/posting/tabelas_venda.h"
#include "sales/screen/venda_aberta.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace TelaVenda {

std::optional<VendaPendente> LerVendaPendente(QSqlDatabase db, int estacao)
{
    const UFuncoesVendas::TabelasVenda t(estacao);
    // All three tables are named in the single query below, which would fail if one of them were
    // missing.
    if (!funcoes::TabelaExisteZeosPG(t.vendas2, db) || !funcoes::TabelaExisteZeosPG(t.vendas6, db) ||
        !funcoes::TabelaExisteZeosPG(t.vendas1, db))
        return std::nullopt;
    // the table names are the program's own, built from the station number
    QSqlQuery q(db);
    // The outer SELECT has no FROM, so it gives one row even when the tables are empty. Rows
    // without a product code are left out of both the count and the sum. A sum over no rows is
    // NULL and would turn the whole total NULL, hence each COALESCE: items of 30 and no services
    // give 30 + 0.
    funcoes::Executa(q,
                     QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE codigo_produto IS NOT NULL), (SELECT count(*) "
                                    "FROM %2), COALESCE((SELECT sum(valor_total) FROM %1 WHERE codigo_produto IS NOT "
                                    "NULL), 0) + COALESCE((SELECT sum(valor_total) FROM %2), 0), (SELECT nome_usuario "
                                    "FROM %3 WHERE numero = 0 LIMIT 1)")
                         .arg(t.vendas2, t.vendas6, t.vendas1),
                     {});
    if (!q.next()) return std::nullopt;
    VendaPendente v;
    v.itens = q.value(0).toInt();
    v.servicos = q.value(1).toInt();
    // A header alone does not make a pending sale.
    if (v.itens == 0 && v.servicos == 0) return std::nullopt;
    v.total = Currency::fromString(q.value(2).toString());
    v.usuario = q.value(3).toString().trimmed();
    return v;
}

bool DescartarVendaPendente(QSqlDatabase db, int estacao, platform::Interlocutor& quem)
{
    // The sale screen's own drop of a pending sale: taken up without asking, it is discarded and
    // logged as the logged-in user's; the header it then writes for a new sale goes too.
    VendaAberta v(db, estacao);
    v.usarInterlocutor(quem);
    if (!v.Abrir()) return false;
    v.IniciarVenda(false);
    // The drop is judged by its result: an item or service still held means the sale was not
    // discarded, so the function stops before LimparVenda.
    if (!v.Itens().empty() || !v.Servicos().empty()) return false;
    return v.LimparVenda();
}

namespace {

// Services are named only when there are some, while items are always given, so a sale of two
// services alone starts "0 item(ns), 2 serviço(s)".
QString resumo(const VendaPendente& v)
{
    QString s = QStringLiteral("%1 item(ns)").arg(v.itens);
    if (v.servicos > 0) s += QStringLiteral(", %1 serviço(s)").arg(v.servicos);
    return s + QStringLiteral(", total R$ ") + v.total.toStringBR(2, true);
}

}  // namespace

QString PerguntaFinalizarPendente(const VendaPendente& v)
{
    return QStringLiteral("Existe uma venda em aberto nesta estação (%1). Deseja voltar a ela para finalizá-la antes de "
                          "sair?")
        .arg(resumo(v));
}

QString PerguntaGuardarPendente(const VendaPendente& v)
{
    // A sale without a recorded user still needs a name in both places where %1 stands.
    const QString dono = v.usuario.isEmpty() ? QStringLiteral("este usuário") : v.usuario;
    return QStringLiteral("Deseja guardar a venda em aberto para %1 retomá-la na próxima entrada?\n"
                          "Não: a venda é descartada agora, em nome de %1.")
        .arg(dono);
}

QString MensagemPendenteDeOutro(const VendaPendente& v)
{
    // Both texts go in through one arg call, which replaces in a single pass, so a percent sign
    // and digit inside the user name is not taken for a placeholder.
    return QStringLiteral("A venda em aberto nesta estação (%1) é de %2: só %2 a retoma. Para retomá-la, saia "
                          "(Utilitários > Segurança > Logoff) e entre como %2.\nDeseja descartá-la agora? (pede a "
                          "liberação de um gerente)")
        .arg(resumo(v), v.usuario);
}

DestinoPendente PerguntarDestinoPendente(QSqlDatabase db, int estacao, platform::Interlocutor& quem)
{
    const auto v = LerVendaPendente(db, estacao);
    if (!v) return DestinoPendente::Nenhuma;
    // A yes here ends the matter; keeping or dropping is asked only after the user declines to go
    // back.
    if (quem.pergunta(PerguntaFinalizarPendente(*v))) return DestinoPendente::Voltar;
    return quem.pergunta(PerguntaGuardarPendente(*v)) ? DestinoPendente::Guardar : DestinoPendente::Descartar;
}

}  // namespace TelaVenda
