/*
 * Changes the prices of all products at once and lists past price changes. `AplicarReajuste`
 * builds one SQL expression for the new cash price and uses it both to check for negative results
 * and to update, inside a transaction that first locks the products and ends with their audit
 * copies. `AlteracoesPreco` reads the audit copies back through `CopiasPrecoProdutos`, which sets
 * each copy beside the one before it, and keeps those where a price moved.
 */
#include "products/movimentos/reajuste.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace movimentos {

// Each format has two sections parted by a semicolon, and both carry the sign of the chosen
// direction, whatever the sign of the number typed.
QString FormatoValorReajuste(TipoReajuste tipo, DirecaoReajuste direcao)
{
    const bool soma = direcao == DirecaoReajuste::Acrescentar;
    if (tipo == TipoReajuste::Percentual) return soma ? QStringLiteral("+, 0, %;+, 0, %") : QStringLiteral("-, 0, %;-, 0, %");
    return soma ? QStringLiteral("+, R$ ,0.00;+, R$ ,0.00") : QStringLiteral("-, R$ ,0.00;-, R$ ,0.00");
}

int AplicarReajuste(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, TipoReajuste tipo, DirecaoReajuste direcao,
                    Decimal valor)
{
    // Rounded before the zero test, so 0.00001 becomes 0 and is refused as if nothing had been
    // typed.
    valor = valor.roundTo(4);
    if (valor.isZero()) throw UFuncoesProdutos::EEstoque(QStringLiteral("Informe o Valor a acrescentarinos preços"));
    // The direction alone decides between adding and taking off: -10 with `Descontar` takes 10 off
    // and does not add it.
    if (valor < Decimal()) valor = -valor;
    const QString sinal = direcao == DirecaoReajuste::Acrescentar ? QStringLiteral("+") : QStringLiteral("-");
    // With 10 percent added, a price of 200 becomes 200 + (200 / 100) * 10 = 220. Only the sign is
    // put into the text; the value stays the parameter $1 in each statement that uses the
    // expression.
    const QString novaVista = tipo == TipoReajuste::Percentual
                                  ? QStringLiteral("(preco_vista %1 ((preco_vista / 100) * $1::numeric))").arg(sinal)
                                  : QStringLiteral("(preco_vista %1 $1::numeric)").arg(sinal);
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    int n = 0;
    // its commit's answer lost, the update is asked for by its transaction's number and told done:
    // applied again, it would raise every price twice
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        // Locking in code order makes two simultaneous updates wait for each other instead of
        // deadlocking. The codes read here are also the list for the audit copies.
        const pgdireto::Resultado t = pgdireto::Executa(
            db, QStringLiteral("SELECT codigo FROM produtos ORDER BY codigo FOR UPDATE"));
        std::vector<qint64> codigos;
        codigos.reserve(t.linhas.size());
        for (const auto& l : t.linhas) codigos.push_back(l[0]->toLongLong());
        // The column keeps five decimals: the check uses the value as it will be stored.
        const pgdireto::Resultado neg = pgdireto::Executa(
            db, QStringLiteral("SELECT count(*) FROM produtos WHERE round(%1, 5) < 0").arg(novaVista), {valor.toShortString()});
        const int negativos = neg.linhas.at(0).at(0)->toInt();
        // One product is enough to refuse the whole update: taking 8 off a price of 5 gives -3. A
        // product without a cash price gives NULL, which is not below zero, and is not counted.
        if (negativos > 0)
            throw UFuncoesProdutos::EEstoque(
                QStringLiteral("O reajuste deixaria %1 produto(s) com preço negativo. Nenhum preço foi alterado.").arg(negativos));
        // In an UPDATE the right-hand side still sees the old `preco_vista`, so the term price
        // must repeat the whole expression. A new cash price of 220 with interest of 5 gives 220 +
        // 220 * 5 / 100 = 231; a missing interest counts as 0.
        const pgdireto::Resultado u = pgdireto::Executa(
            db,
            QStringLiteral("UPDATE produtos SET preco_vista = %1, preco_prazo = %1 + %1 * COALESCE(juros, 0) / 100 "
                           "WHERE preco_vista IS NOT NULL").arg(novaVista),
            {valor.toShortString()});
        // Products without a cash price are not updated and so are not in this number, although
        // their codes are in the audit list.
        n = u.afetadas;
        // Stays inside the transaction and after the update, so that prices and history are stored
        // together or not at all.
        UFuncoesProdutos::CopiasAuditoria(db, sessao, codigos, QStringLiteral("U"),
                                          QStringLiteral("ATUALIZAÇÃO DE PREÇOS DOS PRODUTOS"));
    });
    return n;
}

// LAG takes the prices of the product's previous copy, NULL for the first one, and `id_audit`
// orders copies of the same moment. Because the window runs over the whole table before a caller
// filters by date, the first change of a period still knows the price that held before it.
QString CopiasPrecoProdutos()
{
    return QStringLiteral("(SELECT a.id_audit, a.codigo, a.nome, a.preco_vista, a.preco_prazo, a.detalhe_audit, a.id_usuario_audit, "
                          "a.data_audit, LAG(a.preco_vista) OVER w AS vista_anterior, LAG(a.preco_prazo) OVER w AS prazo_anterior, "
                          "ROW_NUMBER() OVER w AS copia FROM tab_produtos_audit a "
                          "WINDOW w AS (PARTITION BY a.codigo ORDER BY a.data_audit, a.id_audit)) tmp");
}

// Of three copies priced 10, 10 and 12, the first is listed for being the first, the second is
// dropped, and the third shows 10 as its previous price, as long as the term price did not move
// either.
std::vector<AlteracaoPreco> AlteracoesPreco(QSqlDatabase db, const QDate& de, const QDate& ate, qint64 produto,
                                            OrdemAlteracaoPreco ordem)
{
    const bool usuarios = funcoes::TabelaExiste(QStringLiteral("uctabusers"), db);
    const QString nomeUsuario = usuarios ? QStringLiteral("COALESCE(u.ucusername, 'Usuário ' || tmp.id_usuario_audit)")
                                         : QStringLiteral("'Usuário ' || tmp.id_usuario_audit");
    const QString juncao =
        usuarios ? QStringLiteral(" LEFT JOIN uctabusers u ON u.uciduser = tmp.id_usuario_audit") : QString();
    // Indexed by the value of `OrdemAlteracaoPreco`, so the entries must keep the order of that
    // enum: code, name, date.
    static const char* const ordens[] = {" ORDER BY tmp.codigo, tmp.data_audit, tmp.id_audit",
                                         " ORDER BY tmp.nome, tmp.codigo, tmp.data_audit, tmp.id_audit",
                                         " ORDER BY tmp.data_audit, tmp.id_audit"};
    // IS DISTINCT FROM treats NULL as a value, so a price that appears or disappears counts as a
    // change; with `<>` such copies would be lost. The date and code conditions switch themselves
    // off through their parameters, so the text is the same for every filter.
    const QString sql =
        QStringLiteral("SELECT tmp.codigo, tmp.codigo || ' - ' || COALESCE(tmp.nome, '') AS produto, tmp.vista_anterior, "
                       "tmp.prazo_anterior, tmp.preco_vista, tmp.preco_prazo, tmp.detalhe_audit, tmp.id_usuario_audit, %1, "
                       "tmp.data_audit FROM %3%2 "
                       "WHERE (NOT :pData OR CAST(tmp.data_audit AS DATE) BETWEEN :pDe AND :pAte) "
                       "AND (:pCodigo = 0 OR tmp.codigo = :pCodigo) "
                       "AND (tmp.copia = 1 OR tmp.preco_vista IS DISTINCT FROM tmp.vista_anterior "
                       "OR tmp.preco_prazo IS DISTINCT FROM tmp.prazo_anterior)")
            .arg(nomeUsuario, juncao, CopiasPrecoProdutos()) +
        QLatin1String(ordens[int(ordem)]);
    // With only one valid date the period is ignored. The placeholders still need dates, so
    // 1900-01-01 fills them while `:pData` is false.
    const bool periodo = de.isValid() && ate.isValid();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    funcoes::Executa(q, sql,
                     {{QStringLiteral(":pData"), periodo},
                      {QStringLiteral(":pDe"), periodo ? de : QDate(1900, 1, 1)},
                      {QStringLiteral(":pAte"), periodo ? ate : QDate(1900, 1, 1)},
                      {QStringLiteral(":pCodigo"), produto}});
    const auto dec = [](const QVariant& v) { return Decimal::fromString(v.toString()); };
    std::vector<AlteracaoPreco> r;
    while (q.next()) {
        AlteracaoPreco a;
        a.codigo = q.value(0).toLongLong();
        a.produto = q.value(1).toString();
        // Left without a value when there is no previous price, so that "none" is not mistaken for
        // a price of 0.
        if (!q.value(2).isNull()) a.vistaAnterior = dec(q.value(2));
        if (!q.value(3).isNull()) a.prazoAnterior = dec(q.value(3));
        a.precoVista = dec(q.value(4));
        a.precoPrazo = dec(q.value(5));
        a.detalhe = q.value(6).toString();
        a.idUsuario = q.value(7).toInt();
        a.usuario = q.value(8).toString();
        a.data = q.value(9).toDateTime();
        r.push_back(a);
    }
    return r;
}

}  // namespace movimentos
