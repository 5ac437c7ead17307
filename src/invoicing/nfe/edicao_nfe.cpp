/*
 * Marks a note as being edited with PostgreSQL advisory locks and tells who holds one. Tomar and
 * Liberar handle the session-level lock and remember it in m_loja and m_numero, while
 * TomarNaTransacao takes the transaction-level lock on the same key, so the two exclude each other
 * between sessions. Questions about holders start from pg_locks and join nfe_edicao only for
 * station and user, so a row left behind by a finished edit does not count as a holder.
 */
#include "invoicing/nfe/edicao_nfe.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <utility>

namespace nfedesk {

namespace {

// The lock's class: hashtext('nfe_edicao_' || store), the note's number as the second key.
funcoes::Parametros chaveEdicaoNFe(int loja, int numero)
{
    // The store goes as text because the SQL joins it to the prefix before hashing: store 3 locks
    // under hashtext('nfe_edicao_3'). Every statement on the lease has to build the key in this
    // same way, or it would look at a different lock.
    return {{QStringLiteral(":pLoja"), QString::number(loja)}, {QStringLiteral(":pNumero"), numero}};
}

}  // namespace

QString DetentorEdicaoNFe::Mensagem(int numero, int estacaoAtual) const
{
    // A zero `estacaoAtual` means the caller did not say who it is, so the own-station text is
    // skipped. With holder 4, caller 4 reads that another of its windows has the note and caller 7
    // reads "na estação 4"; an unknown holder (0) reads "em outra estação".
    if (estacaoAtual > 0 && estacao == estacaoAtual) {
        const QString usuarioDela = usuario.trimmed().isEmpty() ? QString() : QStringLiteral(" (usuário %1)").arg(usuario.trimmed());
        return QStringLiteral("A nota %1 está aberta para alteração em outra janela desta estação%2: salve-a ou feche essa "
                              "janela e tente de novo.")
            .arg(numero)
            .arg(usuarioDela);
    }
    QString quem = estacao > 0 ? QStringLiteral("na estação %1").arg(estacao) : QStringLiteral("em outra estação");
    if (!usuario.trimmed().isEmpty())
        quem += QStringLiteral(" (usuário %1)").arg(usuario.trimmed());
    return QStringLiteral("A nota %1 está sendo alterada %2.").arg(numero).arg(quem);
}

EdicaoNFe::EdicaoNFe(QSqlDatabase db, int estacao, QString usuario)
    : m_db(db), m_estacao(estacao), m_usuario(std::move(usuario))
{
}

EdicaoNFe::~EdicaoNFe()
{
    // A destructor that lets an exception out ends the program, so a failing unlock is swallowed
    // here.
    try {
        Liberar();
    } catch (...) {
        // the connection is gone: so is its lock
    }
}

bool EdicaoNFe::Tomar(int loja, int numero)
{
    // Session advisory locks are counted: taking the same one twice would need two unlocks, and
    // Liberar does only one.
    if (m_numero == numero && m_loja == loja)
        return true;
    // One object holds at most one lease. The previous one is given up before the new one is
    // tried, so it is gone even when this call returns false.
    Liberar();
    const bool ok = funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(hashtext('nfe_edicao_' || :pLoja), :pNumero)"),
                                      chaveEdicaoNFe(loja, numero), m_db)
                        .toBool();
    if (!ok)
        return false;
    // Set once the lock is granted and before the INSERT: if that raises, the object already knows
    // it holds the lock and Liberar can still return it.
    m_loja = loja;
    m_numero = numero;
    // Liberar leaves the row in place, so the next taker of the same note meets it and overwrites
    // station, user and time.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfe_edicao (loja, numero, estacao, usuario, desde) "
                                       "VALUES (:pLoja, :pNumero, :pEstacao, :pUsuario, CURRENT_TIMESTAMP) "
                                       "ON CONFLICT (loja, numero) DO UPDATE SET estacao = EXCLUDED.estacao, "
                                       "usuario = EXCLUDED.usuario, desde = EXCLUDED.desde"),
                        {{QStringLiteral(":pLoja"), loja},
                         {QStringLiteral(":pNumero"), numero},
                         {QStringLiteral(":pEstacao"), m_estacao},
                         {QStringLiteral(":pUsuario"), m_usuario.left(60)}},
                        m_db);
    return true;
}

void EdicaoNFe::Liberar()
{
    if (m_numero == 0)
        return;
    const int loja = m_loja, numero = m_numero;
    // Cleared before the unlock is sent, so a call that raises leaves the object without a lease
    // and the destructor does not try again.
    m_loja = m_numero = 0;
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(hashtext('nfe_edicao_' || :pLoja), :pNumero)"),
                      chaveEdicaoNFe(loja, numero), m_db);
}

namespace {

// The first number of the range whose note's key holds a granted lock (the two-key form: objsubid
// 2), of another backend or of any, and who holds it.
std::optional<EdicaoNFe::DetentorNaFaixa> detentorEdicao(QSqlDatabase db, int loja, int inicial, int final, bool incluirEsta)
{
    QSqlQuery q(db);
    // In the two-key form pg_locks shows the first key in classid and the second in objid, both
    // unsigned, hence the cast of a possibly negative hash to oid. Advisory locks belong to one
    // database, so the others are filtered out. A lock taken but not yet recorded has no row to
    // join and comes back as station 0 with an empty user.
    funcoes::Executa(q,
                     QStringLiteral("SELECT CAST(CAST(l.objid AS text) AS integer), COALESCE(e.estacao, 0), COALESCE(e.usuario, '') "
                                    "FROM pg_locks l LEFT JOIN nfe_edicao e ON e.loja = :pLojaInt AND e.numero = "
                                    "CAST(CAST(l.objid AS text) AS integer) WHERE l.locktype = 'advisory' AND l.granted AND "
                                    "l.objsubid = 2 AND l.database = (SELECT oid FROM pg_database WHERE datname = "
                                    "current_database()) AND l.classid = CAST(hashtext('nfe_edicao_' || :pLoja) AS oid) "
                                    "AND CAST(CAST(l.objid AS text) AS bigint) BETWEEN :pIni AND :pFim "
                                    "AND (CAST(:pTodas AS integer) = 1 OR l.pid <> pg_backend_pid()) ORDER BY 1 LIMIT 1"),
                     {{QStringLiteral(":pLoja"), QString::number(loja)},
                      {QStringLiteral(":pLojaInt"), loja},
                      {QStringLiteral(":pIni"), inicial},
                      {QStringLiteral(":pFim"), final},
                      {QStringLiteral(":pTodas"), incluirEsta ? 1 : 0}});
    if (!q.next())
        return std::nullopt;
    EdicaoNFe::DetentorNaFaixa d;
    d.numero = q.value(0).toInt();
    d.detentor.estacao = q.value(1).toInt();
    d.detentor.usuario = q.value(2).toString();
    return d;
}

std::optional<DetentorEdicaoNFe> detentorDaNota(QSqlDatabase db, int loja, int numero, bool incluirEsta)
{
    // One note is the range from its number to itself, since both ends are inclusive.
    const auto d = detentorEdicao(db, loja, numero, numero, incluirEsta);
    return d ? std::optional<DetentorEdicaoNFe>(d->detentor) : std::nullopt;
}

}  // namespace

std::optional<DetentorEdicaoNFe> EdicaoNFe::Detentor(QSqlDatabase db, int loja, int numero)
{
    return detentorDaNota(db, loja, numero, false);
}

std::optional<EdicaoNFe::DetentorNaFaixa> EdicaoNFe::DetentorDaFaixa(QSqlDatabase db, int loja, int inicial, int final)
{
    return detentorEdicao(db, loja, inicial, final, false);
}

std::optional<DetentorEdicaoNFe> EdicaoNFe::TomarNaTransacao(QSqlDatabase db, int loja, int numero)
{
    // this connection's own lease counts too (a form of this program open on the note): read
    // before the transaction's lock, which would show as this connection's as well
    if (auto d = detentorDaNota(db, loja, numero, true))
        return d;
    // This form of the lock has no unlock call: commit or rollback releases it.
    if (funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext('nfe_edicao_' || :pLoja), :pNumero)"),
                          chaveEdicaoNFe(loja, numero), db)
            .toBool())
        return std::nullopt;
    // Another session got in between the reading above and the attempt, so the holder is read
    // again. If it has let go by now, an empty holder is still returned, because an empty optional
    // would tell the caller that the lease was taken.
    return detentorDaNota(db, loja, numero, false).value_or(DetentorEdicaoNFe{});
}

}  // namespace nfedesk
