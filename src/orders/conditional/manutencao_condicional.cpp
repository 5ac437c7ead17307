/*
 * Serves the conditional maintenance screen straight from condicional1. Two queries list
 * conditionals, one by period and state and one by customer, and both deliver the same thirteen
 * columns in the same order so that a single reader builds the rows. The notes are read with a
 * flag saying whether they may change, and the write tests the posted mark again by itself. The
 * duplicate command takes a row of the list, asks, prepares the station's tables and only then
 * copies.
 */
#include "orders/conditional/manutencao_condicional.h"

#include "sales/drafts/edicao_rascunho.h"
#include "sales/posting/sql_venda.h"

namespace orders::condicionais {

namespace {

// The list's columns in the order the statements give them.
std::vector<LinhaManutencaoCondicional> linhasDaLista(const pgdireto::Resultado& r)
{
    namespace sqlv = UFuncoesVendas::sql;
    // Fields are taken by position, so a column added or moved in either SELECT must be moved here
    // and in the other SELECT too.
    std::vector<LinhaManutencaoCondicional> v;
    for (const auto& l : r.linhas) {
        LinhaManutencaoCondicional x;
        x.numero = sqlv::Int(l[0]);
        // Text that is not an ISO date leaves an invalid QDate, not an error.
        x.emissao = QDate::fromString(sqlv::Txt(l[1]), Qt::ISODate);
        x.tipo = sqlv::Txt(l[2]);
        x.codigoCliente = sqlv::Txt(l[3]);
        x.nomeCliente = sqlv::Txt(l[4]);
        x.codigoVendedor = sqlv::Txt(l[5]);
        x.nomeVendedor = sqlv::Txt(l[6]);
        x.total = sqlv::Moeda(l[7]);
        x.totalPrazo = sqlv::Moeda(l[8]);
        // Trimmed and upper-cased, as venda is below, so that callers can compare with a plain
        // "S"; "s " reads as "S".
        x.lancado = sqlv::Txt(l[9]).trimmed().toUpper();
        x.usuario = sqlv::Txt(l[10]);
        x.venda = sqlv::Txt(l[11]).trimmed().toUpper();
        x.numeroVenda = sqlv::Txt(l[12]);
        v.push_back(x);
    }
    return v;
}

}  // namespace

std::vector<LinhaManutencaoCondicional> ListarCondicionais(QSqlDatabase db, const std::optional<QDate>& de,
                                                           const std::optional<QDate>& ate, const QString& filtro)
{
    namespace sqlv = UFuncoesVendas::sql;
    // Both dates must be present and valid; with only one of them the period is dropped and every
    // date is listed.
    const bool periodo = de && ate && de->isValid() && ate->isValid();
    // The state condition goes into HAVING, after the grouping, so it may aggregate over a
    // conditional's lines. An empty text leaves the clause out.
    const QString estado = CondicaoEstado(filtro);
    // The inner join drops conditionals without lines, and the grouping folds the joined lines
    // back to one row each. Without a period $1 is 'f' and the date test passes for every row, but
    // $2 and $3 are still cast to date, hence the fixed valid date in their place. With a period
    // both end days are included.
    const auto r = sqlv::Q(
        db,
        QStringLiteral("SELECT c1.numero, c1.emissao, CASE COALESCE(c1.tipo, 0) WHEN 0 THEN 'CONDICIONAL' WHEN 1 THEN "
                       "'COMODATO' END, c1.codigo_cliente, c1.nome_cliente, c1.codigo_vendedor, c1.nome_vendedor, "
                       "COALESCE(c1.total, 0), COALESCE(c1.total_prazo, 0), c1.lancado, c1.nome_usuario, c1.venda, "
                       "c1.numero_venda FROM condicional1 c1 JOIN condicional2 c2 ON c2.numero = c1.numero WHERE (NOT "
                       "$1::boolean OR c1.emissao BETWEEN $2::date AND $3::date) GROUP BY c1.numero%1 ORDER BY c1.numero")
            .arg(estado.isEmpty() ? QString() : QStringLiteral(" HAVING ") + estado),
        {periodo ? QStringLiteral("t") : QStringLiteral("f"), periodo ? de->toString(Qt::ISODate) : QStringLiteral("2000-01-01"),
         periodo ? ate->toString(Qt::ISODate) : QStringLiteral("2000-01-01")});
    return linhasDaLista(r);
}

shell::ConfigPesquisa PesquisaCondicionais()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("condicional1");
    c.chave = QStringLiteral("numero");
    c.colunaPesquisa = QStringLiteral("numero");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.colunas = QStringLiteral("numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, total, lancado, nome_usuario");
    // Paired by position with the nine names in colunas; change both together.
    c.descricoes = {QStringLiteral("Lançamento"), QStringLiteral("Emissão"),  QStringLiteral("Código Cliente"),
                    QStringLiteral("Cliente"),    QStringLiteral("Código Vendedor"), QStringLiteral("Vendedor"),
                    QStringLiteral("Total"),      QStringLiteral("Lançado"),  QStringLiteral("Usuário")};
    // A condition true for every row, so the search is not narrowed by state or period.
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Contas A Condicionais");
    return c;
}

std::vector<LinhaManutencaoCondicional> ListarCondicionaisDoCliente(QSqlDatabase db, const QString& codigoCliente)
{
    namespace sqlv = UFuncoesVendas::sql;
    if (codigoCliente.trimmed().isEmpty()) return {};
    // The NULL stands where the other list has the type, keeping the later columns at the indexes
    // linhasDaLista reads.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT numero, emissao, NULL, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                                          "COALESCE(total, 0), COALESCE(total_prazo, 0), lancado, nome_usuario, venda, numero_venda "
                                          "FROM condicional1 WHERE codigo_cliente = $1 ORDER BY numero"),
                           {codigoCliente.trimmed()});
    return linhasDaLista(r);
}

std::optional<VendedoresTercerizadosCondicional> LerVendedoresTercerizados(QSqlDatabase db, int numero)
{
    namespace sqlv = UFuncoesVendas::sql;
    // The left join keeps a conditional that has no sale, with commission 0; the empty result
    // below therefore means that the number itself does not exist.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT c.codigo_cliente, COALESCE(v.comissao, 0) FROM condicional1 c LEFT JOIN vendas1 v ON "
                                          "v.numero = c.numero_venda WHERE c.numero = $1::integer"),
                           {QString::number(numero)});
    if (r.vazio()) return std::nullopt;
    VendedoresTercerizadosCondicional d;
    d.codigoCliente = sqlv::Txt(r.linhas[0][0]);
    // Only the whole units are kept: 5.00 becomes 5.
    d.comissao = static_cast<int>(sqlv::Moeda(r.linhas[0][1]).wholeUnits());
    return d;
}


ObservacoesCondicional LerObservacoesCondicional(QSqlDatabase db, int numero)
{
    namespace sqlv = UFuncoesVendas::sql;
    ObservacoesCondicional o;
    const auto r = sqlv::Q(db, QStringLiteral("SELECT obs1, obs2, obs3, obs4, COALESCE(lancado, '') FROM condicional1 WHERE numero = "
                                              "$1::integer"),
                           {QString::number(numero)});
    // An unknown number gives empty notes and alteravel false, so nothing is offered for change.
    if (r.vazio()) return o;
    for (int i = 0; i < 4; ++i) o.obs[i] = sqlv::Txt(r.linhas[0][size_t(i)]);
    o.alteravel = sqlv::Txt(r.linhas[0][4]).trimmed().toUpper() != QLatin1String("S");
    return o;
}

bool GravarObservacoesCondicional(QSqlDatabase db, int numero, const QString (&obs)[4], platform::Interlocutor& quem)
{
    namespace sqlv = UFuncoesVendas::sql;
    // The number is $1 and the four notes follow as $2 to $5; the array reference in the signature
    // fixes their count at four.
    std::vector<sqlv::Valor> v{QString::number(numero)};
    for (const QString& o : obs) v.push_back(TextoOuNulo(o));
    // Tested in the statement: another station may have posted it since the notes were read.
    const auto r = sqlv::Q(db, QStringLiteral("UPDATE condicional1 SET obs1 = $2, obs2 = $3, obs3 = $4, obs4 = $5 WHERE numero = "
                                              "$1::integer AND COALESCE(lancado, '') <> 'S' RETURNING 1"),
                           v);
    // RETURNING yields a row only when the update took place, so an empty result is the refusal.
    if (!r.vazio()) return true;
    quem.alerta(QStringLiteral("O condicional nº %1 já foi lançado; suas observações não podem ser alteradas.").arg(numero));
    return false;
}

bool DuplicarCondicionalDaLista(QSqlDatabase db, const LinhaManutencaoCondicional* linha, const SessaoCondicional& sessao,
                                platform::Interlocutor& quem)
{
    if (!linha) {
        quem.alerta(QStringLiteral("Nenhuma condicional selecionada, verifique!"));
        return false;
    }
    if (!quem.pergunta(QStringLiteral("Deseja duplicar o condicional de nº %1 selecionado?").arg(linha->numero))) return false;
    // Done after the "yes", so a refusal touches no table, and before Duplicar, which writes into
    // this station's work tables.
    TabelasCondicional(sessao.estacao).CriarTabelas(db);
    return Duplicar(db, linha->numero, sessao, quem).ok;
}

}  // namespace orders::condicionais
