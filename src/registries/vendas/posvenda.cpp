// The post-sale follow-up list and its contact rows.
#include "registries/vendas/posvenda.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace registries {

namespace {

// Builds and runs the follow-up list and keeps the contact of each sale. A form option becomes a
// filter, the filter becomes one statement with its bound values, and running that gives the rows.
// The day counted as today comes from a replaceable function, or from the database when there is
// none. Reading and writing a contact both pick the sale's row with the lowest pk, and must go on
// agreeing on it. The check of a date range is separate and is not repeated when the list is
// built.
const QString kRotulosDiasPosVenda = QStringLiteral(
    "case when (CAST(:pHoje AS DATE) -v1.emissao) = 7 then 'Comprou 7 Dias atrás' "
    "When (CAST(:pHoje AS DATE) -v1.emissao) = 15 then 'Comprou 15 Dias atrás' "
    "When (CAST(:pHoje AS DATE) -v1.emissao) = 30 then 'Comprou à 1 mês atrás' "
    "When (CAST(:pHoje AS DATE) -v1.emissao) = 365 then 'Comprou 1 ano atrás' "
    "ELSE  'Comprou à 1 ano e meio atrás' end as qtd_dias ");
// A date range can hold any age, so the label prints the count of days: 10 days gives 'Comprou à
// 10Dia(s)'.
const QString kRotuloPeriodoPosVenda =
    QStringLiteral("('Comprou à ' || (CAST(:pHoje AS DATE) -v1.emissao) || 'Dia(s)') as qtd_dias ");

}  // namespace

const QList<OpcaoPosVenda>& OpcoesPosVenda()
{
    static const QList<OpcaoPosVenda> l{{"De 7 dias atrás", 7},         {"De 15 Dias atrás", 15},
                                        {"de 30 dias atrás", 30},        {"De 1 Ano atrás", 365},
                                        {"De 1 ano e 6 meses atrás", 545}, {"Todos", 0}};
    return l;
}

FiltroPosVenda FiltroDaOpcao(int opcao, bool somenteNaoContactados)
{
    FiltroPosVenda f;
    const int dias = opcao >= 0 && opcao < OpcoesPosVenda().size() ? OpcoesPosVenda().at(opcao).dias : 7;
    f.variante = dias > 0 ? FiltroPosVenda::Dias : FiltroPosVenda::Todos;
    f.dias = dias;
    f.somenteNaoContactados = somenteNaoContactados;
    return f;
}

std::function<QDate()>& HojePosVenda()
{
    // Empty until someone assigns it through the returned reference, hence the test before it is
    // called.
    static std::function<QDate()> hoje;
    return hoje;
}

ConsultaPesquisa ConsultaPosVenda(const FiltroPosVenda& filtro)
{
    const QDate hoje = HojePosVenda() ? HojePosVenda()() : QDate();
    ConsultaPesquisa r;
    // This must stay the first parameter, because the end of the method removes the first one when
    // there is no date.
    r.parametros.emplace_back(QStringLiteral(":pHoje"), hoje.isValid() ? QVariant(hoje) : QVariant());
    const bool periodo = filtro.variante == FiltroPosVenda::Periodo;
    QString sql = QStringLiteral(
        "select v1.numero, v1.emissao, v1.nome_cliente, "
        "case when c.telefone = '' then 'TELEFONE  NÃO CADASTRADO' when c.telefone is  Null then 'TELEFONE  NÃO CADASTRADO' "
        "ELSE c.telefone END AS telefone, "
        "case when c.celular = '' then 'CELULAR NÃO CADASTRADO' when c.celular is  Null then 'CELULAR NÃO CADASTRADO' "
        "ELSE c.celular END AS celular, ");
    sql += periodo ? kRotuloPeriodoPosVenda : kRotulosDiasPosVenda;
    // Only posted sales are followed up: an open or reversed sale was never delivered.
    sql += QStringLiteral("from vendas1 v1 inner join clientes c on c.codigo = v1.codigo_cliente "
                          "where codigo_cliente > 0 and v1.lancado = 'S' and ");
    // The text so far ends in "and", so each variant has to add a condition or the statement is
    // broken.
    switch (filtro.variante) {
    case FiltroPosVenda::Abertura:
        sql += QStringLiteral("emissao = CAST(:pHoje AS DATE) - 7");
        break;
    case FiltroPosVenda::Dias:
        // The cast makes the subtraction date minus integer, which gives a date: 31 March less 30
        // is 1 March.
        sql += QStringLiteral("emissao = CAST(:pHoje AS DATE) - cast(:pPrazo as Integer)");
        r.parametros.emplace_back(QStringLiteral(":pPrazo"), filtro.dias);
        break;
    case FiltroPosVenda::Todos:
        // These are the ages of the single options, so a sale made 8 days ago is not listed. A new
        // age has to be added here, to the options and to the labels.
        sql += QStringLiteral("emissao in (CAST(:pHoje AS DATE) - 7, CAST(:pHoje AS DATE) - 15, CAST(:pHoje AS DATE) - 30, "
                              "CAST(:pHoje AS DATE) - 365, CAST(:pHoje AS DATE) - 545)");
        break;
    case FiltroPosVenda::Periodo:
        sql += QStringLiteral("emissao between :De and :Ate");
        r.parametros.emplace_back(QStringLiteral(":De"), filtro.de);
        r.parametros.emplace_back(QStringLiteral(":Ate"), filtro.ate);
        break;
    }
    // Sales without a contact row stay on the list. The subquery leaves out null numbers because a
    // single null would make NOT IN true for no sale, and the list would come out empty.
    if (filtro.somenteNaoContactados && filtro.variante != FiltroPosVenda::Abertura)
        sql += QStringLiteral(" and v1.numero not in (select  numero from CONTROLE_POS_VENDAS where entrou_em_contato = true "
                              "and  numero IS NOT NULL)");
    sql += QStringLiteral(" order by v1.numero");
    // The database's own date when no clock is set.
    if (!hoje.isValid()) sql.replace(QStringLiteral("CAST(:pHoje AS DATE)"), QStringLiteral("current_date"));
    // The placeholder has just left the text, so its value leaves the parameters too.
    if (!hoje.isValid()) r.parametros.erase(r.parametros.begin());
    r.sql = sql;
    return r;
}

QList<QVariantMap> ListarPosVenda(const FiltroPosVenda& filtro, QSqlDatabase db)
{
    return LerLinhas(ConsultaPosVenda(filtro), db);
}

bool PeriodoPosVendaValido(const QDate& de, const QDate& ate, platform::Interlocutor& quem)
{
    // Equal dates pass, as a range of one day. A missing date is not compared and passes as well.
    if (de.isValid() && ate.isValid() && de > ate) {
        quem.alerta(QStringLiteral("Data início maior que data final, ajuste a data iníco!!!"));
        return false;
    }
    return true;
}

ContatoPosVenda LerContatoPosVenda(int numero, QSqlDatabase db)
{
    ContatoPosVenda c;
    c.numero = numero;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select entrou_em_contato, obs from CONTROLE_POS_VENDAS where  numero = :pNumero "
                                       "order by pk limit 1"),
                     {{QStringLiteral(":pNumero"), numero}});
    if (q.next()) {
        c.existe = true;
        c.entrouEmContato = q.value(0).toBool();
        c.obs = q.value(1).toString();
    }
    return c;
}

void GravarContatoPosVenda(const ContatoPosVenda& contato, QSqlDatabase db)
{
    // An empty note is stored as null and is read back as an empty text.
    const funcoes::Parametros ps{{QStringLiteral(":pNumero"), contato.numero},
                                 {QStringLiteral(":pEntrou"), contato.entrouEmContato},
                                 {QStringLiteral(":pObs"), contato.obs.isEmpty() ? QVariant() : QVariant(contato.obs)}};
    funcoes::EmTransacao(db, [&] {
        // One writer per sale at a time, so a second station updates the row the first one made.
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_pos_venda'), :pNumero)"),
                          {{QStringLiteral(":pNumero"), contato.numero}}, db);
        // With no row for the sale, min(pk) is null, nothing is updated and no pk returns, which
        // leads to the insert. The struct's existe is not consulted: the table decides, even if
        // the form read it before another station saved.
        const QVariant pk = funcoes::ValorSQL(
            QStringLiteral("UPDATE CONTROLE_POS_VENDAS SET entrou_em_contato = :pEntrou, obs = :pObs WHERE pk = "
                           "(SELECT min(pk) FROM CONTROLE_POS_VENDAS WHERE numero = :pNumero) RETURNING pk"),
            ps, db);
        if (!pk.isValid())
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO CONTROLE_POS_VENDAS (numero, entrou_em_contato, obs) "
                                               "VALUES (:pNumero, :pEntrou, :pObs)"),
                                ps, db);
    });
}

}  // namespace registries
