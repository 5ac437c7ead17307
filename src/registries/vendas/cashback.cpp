// Cashback campaigns: the overlap rule and the writes of the configuration form.
#include "registries/vendas/cashback.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace registries {

namespace {

// Whether a campaign of scope `c` looks at rows of scope `o` (the conditions of the check's query).
bool mesmoEscopoCashback(const CampanhaCashback& c, const CampanhaCashback& o)
{
    // The test runs one way, from c to o, so the order of the arguments matters. A campaign for
    // group 3 sees a stored row with group 3 and product 50, whereas a campaign for product 50
    // looks only at rows of product 50. A subgroup counts only together with a group: with group 0
    // and subgroup 7 the subgroup is ignored.
    if (c.produto != 0) {
        if (c.grupo > 0 && c.subgrupo > 0) return o.produto == c.produto && o.grupo == c.grupo && o.subgrupo == c.subgrupo;
        if (c.grupo > 0) return o.produto == c.produto && o.grupo == c.grupo;
        return o.produto == c.produto;
    }
    if (c.grupo > 0 && c.subgrupo > 0) return o.grupo == c.grupo && o.subgrupo == c.subgrupo;
    if (c.grupo > 0) return o.grupo == c.grupo;
    // A campaign for everything is compared only with others for everything, not with those of a
    // group or product.
    return o.produto == 0 && o.grupo == 0 && o.subgrupo == 0;
}

CampanhaCashback lerCampanhaCashback(const QSqlQuery& q)
{
    // Fields are read by position, so this order and that of kColunasCashback must change
    // together.
    CampanhaCashback c;
    c.codigo = q.value(0).toLongLong();
    c.grupo = q.value(1).toInt();
    c.subgrupo = q.value(2).toInt();
    c.produto = q.value(3).toLongLong();
    c.inicio = q.value(4).toDateTime();
    c.fim = q.value(5).toDateTime();
    c.valor = Decimal::fromString(q.value(6).toString());
    c.diasLiberar = q.value(7).toInt();
    c.ativo = q.value(8).toBool();
    return c;
}

// The COALESCE calls make a missing scope read as 0, the value the scope test takes for "not
// limited". VALOR travels as text so that the decimal is built without passing through a double.
const QString kColunasCashback = QStringLiteral(
    "CODIGO, COALESCE(CODIGO_GRUPO, 0), COALESCE(CODIGO_SUB_GRUPO, 0), COALESCE(CODIGO_PRODUTO, 0), DATA_INICIO, "
    "DATA_VALIDADE, VALOR::text, DIAS_LIBERAR, COALESCE(ATIVO, false)");

}  // namespace

bool ConflitamCashback(const CampanhaCashback& campanha, const CampanhaCashback& outra)
{
    // An inactive campaign blocks nobody, and a stored one must not clash with itself. Code 0
    // means not yet stored, so no row is skipped for it.
    if (!outra.ativo || (campanha.codigo > 0 && outra.codigo == campanha.codigo)) return false;
    if (!mesmoEscopoCashback(campanha, outra)) return false;
    // Both ends count as inside the period: a campaign ending at 10:00 conflicts with one starting
    // at 10:00 the same day.
    return outra.inicio <= campanha.fim && campanha.inicio <= outra.fim;
}

bool TemConflitoCashback(const CampanhaCashback& campanha, const QList<CampanhaCashback>& outras)
{
    for (const CampanhaCashback& o : outras)
        if (ConflitamCashback(campanha, o)) return true;
    return false;
}

QList<CampanhaCashback> CampanhasCashback::Listar() const
{
    QList<CampanhaCashback> r;
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT %1 FROM CASHBACK_CONFIG ORDER BY CODIGO").arg(kColunasCashback));
    while (q.next()) r.append(lerCampanhaCashback(q));
    return r;
}

void CampanhasCashback::bloquear(const CampanhaCashback& c) const
{
    // Campaigns that can conflict share their group (a product campaign without a group takes its
    // product's group); the campaigns of all products share group 0.
    QVariant grupo = c.grupo;
    // MAX without a GROUP BY gives one row even when the product does not exist, and COALESCE
    // turns that case into group 0.
    if (c.grupo <= 0 && c.produto != 0)
        grupo = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(codigo_grupo), 0) FROM produtos WHERE codigo = :pCOD"),
                                  {{QStringLiteral(":pCOD"), c.produto}}, db_);
    // The lock lasts until the transaction ends, so this method must run inside one and before
    // ativas(). Two clerks saving in the same group then check one after the other, and cannot
    // both find the period free.
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_cashback'), :pGRUPO)"),
                      {{QStringLiteral(":pGRUPO"), grupo.toInt()}}, db_);
    // A campaign with product 50 and no group, where the product belongs to group 3, locks 3 and
    // then 0. The 0 makes it also wait for other campaigns stored without a group. Taking 0 last
    // each time keeps two such calls from blocking one another.
    if (c.grupo <= 0 && c.produto != 0 && grupo.toInt() != 0)
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_cashback'), 0)"), {}, db_);
}

// Reads the candidates for the conflict test. The callers take the lock first, so that the list is
// read after an earlier holder has finished.
QList<CampanhaCashback> CampanhasCashback::ativas() const
{
    QList<CampanhaCashback> r;
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT %1 FROM CASHBACK_CONFIG WHERE ATIVO = TRUE").arg(kColunasCashback));
    while (q.next()) r.append(lerCampanhaCashback(q));
    return r;
}

std::optional<qint64> CampanhasCashback::Lancar(const CampanhaCashback& campanha)
{
    // The period needs a real length: an end equal to the start is refused as well.
    if (!campanha.inicio.isValid() || !campanha.fim.isValid() || campanha.fim <= campanha.inicio) {
        interlocutor().alerta(kPeriodoCashback);
        return std::nullopt;
    }
    bool conflito = false;
    qint64 codigo = 0;
    try {
        // a lost commit's answer is settled by the transaction's number: saved again, the campaign
        // would stand twice
        funcoes::EmTransacaoConferidaPeloNumero(db_, [&] {
            bloquear(campanha);
            CampanhaCashback nova = campanha;
            // With code 0 no stored row is passed over as being the campaign itself, whatever code
            // the caller's copy carries.
            nova.codigo = 0;
            conflito = TemConflitoCashback(nova, ativas());
            // Leaves the block with nothing written. The message waits until the transaction is
            // over, so the lock is not held while the clerk reads it.
            if (conflito) return;
            // The row goes in as inactive even though the conflict test has passed; Ativar runs
            // the test again when the campaign is switched on. RETURNING hands back the new key
            // for the caller.
            codigo = funcoes::ValorSQL(
                         QStringLiteral("INSERT INTO CASHBACK_CONFIG (CODIGO_GRUPO, CODIGO_SUB_GRUPO, CODIGO_PRODUTO, DATA_INICIO, "
                                        "DATA_VALIDADE, VALOR, DIAS_LIBERAR, ATIVO) VALUES (:pG, :pS, :pP, :pI, :pF, "
                                        "CAST(:pV AS NUMERIC), :pD, false) RETURNING CODIGO"),
                         {{QStringLiteral(":pG"), campanha.grupo}, {QStringLiteral(":pS"), campanha.subgrupo},
                          {QStringLiteral(":pP"), campanha.produto}, {QStringLiteral(":pI"), campanha.inicio},
                          {QStringLiteral(":pF"), campanha.fim}, {QStringLiteral(":pV"), campanha.valor.toString(2)},
                          {QStringLiteral(":pD"), campanha.diasLiberar}},
                         db_)
                         .toLongLong();
        });
    } catch (const Exception& e) {
        // A failure here becomes a message and an empty result. Ativar and Alterar have no such
        // catch, so callers must treat them differently.
        interlocutor().erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro no momento de salvar a campanha do cashback! \r") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a campanha do cashback era gravada"), QStringLiteral("ela foi cadastrada"),
             QStringLiteral("a lista de campanhas (aberta de novo)"), QStringLiteral("lançá-la de novo"), {}}));
        return std::nullopt;
    }
    if (conflito) {
        interlocutor().alerta(kConflitoCashback);
        return std::nullopt;
    }
    interlocutor().aviso(QStringLiteral("Campanha cadastrada com sucesso!Ative ela para liberar o CashBack!!!"));
    return codigo;
}

bool CampanhasCashback::Ativar(qint64 codigo, bool ativo)
{
    bool conflito = false;
    funcoes::EmTransacao(db_, [&] {
        // Cleared inside the block so that a second run of it would not start from an old answer.
        conflito = false;
        QSqlQuery q(db_);
        funcoes::Executa(q, QStringLiteral("SELECT %1 FROM CASHBACK_CONFIG WHERE CODIGO = :wCOD").arg(kColunasCashback),
                         {{QStringLiteral(":wCOD"), codigo}});
        if (!q.next()) throw Exception(QStringLiteral("A campanha %1 não foi encontrada.").arg(codigo));
        CampanhaCashback c = lerCampanhaCashback(q);
        // Switching off cannot create an overlap, so it needs neither the lock nor the test.
        if (ativo) {
            bloquear(c);
            conflito = TemConflitoCashback(c, ativas());
        }
        // On a conflict the campaign is written as inactive, not left as it was, and the method
        // returns false. Switching off with success returns true.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE CASHBACK_CONFIG SET ATIVO = :pA WHERE CODIGO = :wCOD"),
                            {{QStringLiteral(":pA"), ativo && !conflito}, {QStringLiteral(":wCOD"), codigo}}, db_);
    });
    if (conflito) interlocutor().alerta(kConflitoCashback);
    return !conflito;
}

bool CampanhasCashback::Alterar(const CampanhaCashback& campanha)
{
    if (!campanha.inicio.isValid() || !campanha.fim.isValid() || campanha.fim <= campanha.inicio) {
        interlocutor().alerta(kPeriodoCashback);
        return false;
    }
    bool conflito = false;
    funcoes::EmTransacao(db_, [&] {
        QSqlQuery q(db_);
        funcoes::Executa(q, QStringLiteral("SELECT %1 FROM CASHBACK_CONFIG WHERE CODIGO = :wCOD").arg(kColunasCashback),
                         {{QStringLiteral(":wCOD"), campanha.codigo}});
        if (!q.next()) throw Exception(QStringLiteral("A campanha %1 não foi encontrada.").arg(campanha.codigo));
        CampanhaCashback c = lerCampanhaCashback(q);
        // The lock follows the stored scope. Group, subgroup and product are not taken from the
        // caller; only the period, the value and the release days are copied over.
        bloquear(c);
        c.inicio = campanha.inicio;
        c.fim = campanha.fim;
        c.valor = campanha.valor;
        c.diasLiberar = campanha.diasLiberar;
        // An inactive campaign may be given an overlapping period, since the test comes when it is
        // activated. An active one is tested with its new dates against the others, and its stored
        // code keeps it from matching itself.
        conflito = c.ativo && TemConflitoCashback(c, ativas());
        if (conflito) return;
        funcoes::ExecuteSQL(QStringLiteral("UPDATE CASHBACK_CONFIG SET DATA_INICIO = :pI, DATA_VALIDADE = :pF, "
                                           "VALOR = CAST(:pV AS NUMERIC), DIAS_LIBERAR = :pD WHERE CODIGO = :wCOD"),
                            {{QStringLiteral(":pI"), c.inicio}, {QStringLiteral(":pF"), c.fim},
                             {QStringLiteral(":pV"), c.valor.toString(2)}, {QStringLiteral(":pD"), c.diasLiberar},
                             {QStringLiteral(":wCOD"), c.codigo}},
                            db_);
    });
    if (conflito) interlocutor().alerta(kConflitoCashback);
    return !conflito;
}

QList<GrupoCashback> CampanhasCashback::Grupos() const
{
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT CODIGO,  nome FROM GRUPO UNION ALL SELECT 0, 'TODOS' ORDER BY  nome"));
    QList<GrupoCashback> r;
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

QList<SubGrupoCashback> CampanhasCashback::SubGrupos() const
{
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT CODIGO,  nome, CODIGO_GRUPO FROM SUBGRUPO UNION ALL SELECT 0, 'TODOS', 0 "
                                       "ORDER BY CODIGO_GRUPO,  nome"));
    QList<SubGrupoCashback> r;
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    return r;
}

std::optional<ProdutoCashback> CampanhasCashback::Produto(qint64 codigo, int grupo, int subgrupo) const
{
    funcoes::Parametros ps{{QStringLiteral(":pCOD"), codigo}};
    QString sql = QStringLiteral("SELECT CODIGO,  nome, CODIGO_GRUPO, CODIGO_SUBGRUPO FROM PRODUTOS WHERE codigo = :pCOD");
    // The subgroup narrows the search only under a group: Produto(50, 0, 7) looks for product 50
    // and ignores the 7. Each condition is added along with its parameter, so the text and the
    // bound values stay matched.
    if (grupo > 0) {
        sql += QStringLiteral(" AND CODIGO_GRUPO = :pCODGRUPO");
        ps.emplace_back(QStringLiteral(":pCODGRUPO"), grupo);
        if (subgrupo > 0) {
            sql += QStringLiteral(" AND CODIGO_SUBGRUPO = :pCODSUBGRUPO");
            ps.emplace_back(QStringLiteral(":pCODSUBGRUPO"), subgrupo);
        }
    }
    QSqlQuery q(db_);
    funcoes::Executa(q, sql, ps);
    // An empty result covers both an unknown code and a product outside the chosen group or
    // subgroup.
    if (!q.next()) return std::nullopt;
    return ProdutoCashback{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()};
}

QHash<qint64, QString> CampanhasCashback::ProdutosComCampanha() const
{
    QSqlQuery q(db_);
    // DISTINCT is needed because a product can have several campaigns. Inactive and ended ones
    // count too, as the query looks at neither the dates nor ATIVO.
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT P.CODIGO, P.NOME FROM PRODUTOS AS P "
                                       "INNER JOIN CASHBACK_CONFIG AS CC ON CC.CODIGO_PRODUTO = P.CODIGO"));
    QHash<qint64, QString> r;
    while (q.next()) r.insert(q.value(0).toLongLong(), q.value(1).toString());
    return r;
}

}  // namespace registries
