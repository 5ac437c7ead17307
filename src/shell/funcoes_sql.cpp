/*
 * Runs SQL through Qt's SQL layer or straight through libpq, and keeps nested transactions,
 * advisory locks and the texts of database failures around it. Transaction state lives in g_tx by
 * connection name: AbreTransaction raises the depth, SalvaTransaction and CancelaTransaction lower
 * it, and the outermost level alone commits. An inner cancel or a reopened connection condemns the
 * transaction, which the outermost SalvaTransaction then refuses by throwing. Postings that
 * compete for the same data queue on advisory locks, taken in ascending order by FilaPostagem, by
 * FilaNoLote or, between attempts, through g_fila.
 */
#include "shell/funcoes_sql.h"

#include "platform/pg/pgdireto.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRandomGenerator>
#include <QThread>

#include "platform/pg/pgdireto.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <set>

namespace funcoes {

// An exception that is no database error keeps its own text. Otherwise a lost connection wins over
// any state, then the first matching prefix of the table gives the sentence, and the database's
// message follows as the detail. State 23514 misses the three longer 23 rows and gets the general
// text of "23".
QString MensagemErroUsuario(const std::exception& e)
{
    const auto* b = dynamic_cast<const EDatabaseError*>(&e);
    if (!b) return QString::fromUtf8(e.what());
    const QString estado = b->SqlState();
    struct Classe {
        const char* prefixo;
        const char* texto;
    };
    // the most specific state first
    static const Classe kClasses[] = {
        {"23505", "Já existe um registro com este valor, que não pode se repetir."},
        {"23503", "O registro está ligado a outros registros (ou a um que não existe) e não pode ser gravado assim."},
        {"23502", "Um campo obrigatório não foi informado."},
        {"23", "Os dados não respeitam uma regra do banco de dados."},
        {"22001", "Um texto é maior do que o campo comporta."},
        {"22003", "Um número está fora da faixa que o campo comporta."},
        {"22", "Um valor não é válido para o campo."},
        {"40001", "Outra estação alterou os mesmos dados ao mesmo tempo e nada foi gravado: a operação pode ser "
                  "confirmada novamente."},
        {"40P01", "Outra estação alterou os mesmos dados ao mesmo tempo e nada foi gravado: a operação pode ser "
                  "confirmada novamente."},
        // (a right taken away at another station, a session ended there, a station's role kept out
        // of the shop's structure: the database's reason follows as the detail)
        {"42501", "O banco de dados recusou a operação por falta de permissão."},
        {"42", "O banco de dados recusou o comando (tabela ou coluna ausente ou diferente da esperada)."},
        {"53", "O servidor do banco de dados está sem recursos (disco, memória ou conexões)."},
        {"57", "O servidor do banco de dados interrompeu a operação."},
        {"28", "O servidor do banco de dados recusou o usuário ou a senha."},
    };
    QString texto;
    if (b->IsConnectionLost()) {
        texto = QStringLiteral("A conexão com o banco de dados foi perdida.");
    } else {
        // The match is by prefix, so the order of the rows decides: with "23" ahead of "23505", a
        // duplicate would get the general text.
        for (const Classe& c : kClasses)
            if (estado.startsWith(QLatin1String(c.prefixo))) {
                texto = QString::fromUtf8(c.texto);
                break;
            }
    }
    // our own messages carry no state: they are already the user's text
    if (texto.isEmpty() && estado.isEmpty()) return b->Message();
    if (texto.isEmpty()) texto = QStringLiteral("O banco de dados não completou a operação.");
    // Both values go in through one arg call, so a "%1" or "%2" inside the database's message
    // stays as text instead of being filled in.
    return QStringLiteral("%1\r\rDetalhe técnico: %2").arg(texto, b->Message());
}

namespace {

// The nesting of one connection. profundidade counts the open levels, 0 meaning that none is open,
// and isolamento is remembered so that ConexaoReaberta can begin again at the same level.
struct EstadoTransacao {
    int profundidade = 0;
    bool condenada = false;  // an inner level rolled back, or the session was lost
    Isolamento isolamento = Isolamento::Serializavel;
    bool confirmacaoNoLote = false;  // its COMMIT queued on the lot of its last trip
};

// Guards g_tx. A reference into the hash may be used only while this is held, because an insertion
// by another thread can move the entries; the functions copy what they need before they unlock.
std::mutex g_txMutex;
QHash<QString, EstadoTransacao> g_tx;

void exigeAberta(QSqlDatabase& db)
{
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("Conexão com o banco de dados inválida."));
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
}

// Gives the libpq connection under Qt's driver, or null when there is no driver or its handle is
// of another type. The type name is compared before the cast because constData is an untyped
// pointer. The connection still belongs to the driver and must not be closed by the caller.
PGconn* conexaoLibpq(QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)) return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

const char* textoBegin(Isolamento iso)
{
    return iso == Isolamento::Serializavel ? "BEGIN ISOLATION LEVEL SERIALIZABLE" : "BEGIN ISOLATION LEVEL READ COMMITTED";
}

// A transaction at the level asked for: the level is the transaction's own, so the later
// transactions of the connection run at the server's default again.
void iniciarTransacao(QSqlDatabase& db, Isolamento iso)
{
    const bool serializavel = iso == Isolamento::Serializavel;
    pgdireto::ObservarFronteira(QString::fromLatin1(textoBegin(iso)));
    // One round trip where the connection is libpq's (the SQL layer keeps no transaction state of
    // its own for it).
    if (PGconn* conn = conexaoLibpq(db); conn && PQtransactionStatus(conn) == PQTRANS_IDLE) {
        PGresult* r = PQexec(conn, textoBegin(iso));
        const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        // The error field points into the result, so it is copied before PQclear frees it.
        const QString estado = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (r) PQclear(r);
        if (ok) return;
        throw EDatabaseError(QStringLiteral("Não foi possível iniciar a transação. ") + msg, estado);
    }
    // Taken for another driver or a connection that is not idle. The level has to be set before
    // the first query of the transaction, so it follows the begin directly; if that fails, the
    // rollback leaves no transaction open behind the exception.
    if (!db.transaction()) EDatabaseError::Lancar(db.lastError(), QStringLiteral("Não foi possível iniciar a transação."));
    QSqlQuery q(db);
    if (!q.exec(serializavel ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE")
                             : QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"))) {
        const QSqlError e = q.lastError();
        db.rollback();
        EDatabaseError::Lancar(e);
    }
}

}  // namespace

namespace {

// A statement on a closed connection fails with no text at all: it is said so.
[[noreturn]] void LancarFalha(const QSqlQuery& query)
{
    if (!query.driver() || !query.driver()->isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    EDatabaseError::Lancar(query.lastError());
}

}  // namespace

// Without values the text is run as it stands; with values it is prepared first and bound by name.
// A name may come with or without its colon: "pT" and ":pT" both bind :pT. The query is the
// caller's and is left on its result, so rows can be read from it afterwards.
void Executa(QSqlQuery& query, const QString& sql, const Parametros& parametros)
{
    if (parametros.empty()) {
        if (!query.exec(sql)) LancarFalha(query);
        return;
    }
    if (!query.prepare(sql)) LancarFalha(query);
    for (const auto& [nome, valor] : parametros)
        query.bindValue(nome.startsWith(u':') ? nome : u':' + nome, valor);
    if (!query.exec()) LancarFalha(query);
}

void ExecuteSQL(const QString& sql, QSqlDatabase db)
{
    exigeAberta(db);
    pgdireto::ObservarComando(sql);
    // A text of several statements goes to the server as one command. The server stops at the first
    // failing statement and undoes the command; libpq reports that failure, while the SQL layer would
    // read only the first statement's result and call the batch a success.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0)) {
        PGconn* conn = *static_cast<PGconn* const*>(h.constData());
        // A query of the SQL layer still reading its rows owns the connection: let that layer run it.
        if (conn && PQtransactionStatus(conn) != PQTRANS_ACTIVE) {
            PGresult* r = PQexec(conn, sql.toUtf8().constData());
            // PQexec gives null when it has no memory or could not send the command; that counts
            // as fatal, and the text then comes from the connection instead of the result.
            const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
            // These statuses alone are failures. Rows returned by a SELECT are accepted and thrown
            // away.
            if (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR) {
                QString msg;
                QString estado;
                if (r) {
                    msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
                    estado = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
                }
                if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
                if (r) PQclear(r);
                throw EDatabaseError(msg, estado);
            }
            PQclear(r);
            return;
        }
    }
    // Reached with another driver or while the connection is busy with a query of the SQL layer.
    QSqlQuery q(db);
    Executa(q, sql);
}

void ExecuteSQL(const QString& sql, const Parametros& parametros, QSqlDatabase db)
{
    // without values the text may be several statements: every one's failure must reach the caller
    if (parametros.empty()) return ExecuteSQL(sql, db);
    exigeAberta(db);
    QSqlQuery q(db);
    Executa(q, sql, parametros);
}

// Writes a PostgreSQL array literal, to be bound as one value: 3 and 7 give {3,7}, and an empty
// vector gives {}, which the server reads as an empty array. The reserve is an estimate, and
// longer numbers only make the string grow.
QString ListaInteiros(const std::vector<qint64>& valores)
{
    QString s;
    s.reserve(int(valores.size()) * 8 + 2);
    s += u'{';
    for (size_t i = 0; i < valores.size(); ++i) {
        if (i) s += u',';
        s += QString::number(valores[i]);
    }
    s += u'}';
    return s;
}

// Joins the items as they are, without quotes or escapes, so the caller must pass items that hold
// no comma, brace, quote or backslash.
QString ListaArray(const QStringList& itens) { return u'{' + itens.join(u',') + u'}'; }

// Gives the first column of the first row. No row gives an invalid QVariant, while a row holding
// NULL gives a valid one that is null; that is why the existence checks below ask isValid and not
// isNull.
QVariant ValorSQL(const QString& sql, const Parametros& parametros, QSqlDatabase db)
{
    exigeAberta(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Executa(q, sql, parametros);
    return q.next() ? q.value(0) : QVariant();
}

// Takes an advisory lock on a hash of the prefixed, lower-case table name, so "Vendas" and
// "vendas" share one lock. It belongs to the transaction and goes at its commit or rollback:
// outside a transaction it is gone as soon as the statement ends. Two tables whose names hash
// alike merely wait for each other.
void TravarCodigosTabela(const QString& tabela, QSqlDatabase db)
{
    ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pT))"),
             {{QStringLiteral(":pT"), QStringLiteral("qvr_codigo_") + tabela.toLower()}}, db);
}

// Call it inside the transaction that inserts the row, so that the lock lasts until the new code
// is committed and another caller waits meanwhile. A highest code of 41 gives 42, and an empty
// table gives 1. Both names go into the SQL text and cannot be bound, so they must be identifiers.
qint64 ProximoCodigoTabela(const QString& tabela, const QString& chave, QSqlDatabase db)
{
    TravarCodigosTabela(tabela, db);
    return ValorSQL(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(chave, tabela), {}, db).toLongLong();
}

// Looks only at base tables in the schemas of the search path, so a view of the same name does not
// count. Case and outer spaces are ignored on both sides.
bool TabelaExisteZeosPG(const QString& tabela, QSqlDatabase db)
{
    if (tabela.trimmed().isEmpty()) return false;
    exigeAberta(db);
    return ValorSQL(QStringLiteral("select lower(table_name) as nome_tabela from information_schema.tables "
                                   "where lower(table_type) = :nBT and table_schema = ANY (current_schemas(false)) "
                                   "and trim(lower(table_name)) = trim(lower(:nTab)) order by table_name"),
                    {{":nBT", QStringLiteral("base table")}, {":nTab", tabela}}, db)
        .isValid();
}

// Asks for a whole list in one round trip, by the same test as TabelaExisteZeosPG. The names come
// back in lower case and in the server's order, not the caller's. Blank names are dropped, and
// when none is left the connection is not touched.
QStringList TabelasExistentes(const QStringList& tabelas, QSqlDatabase db)
{
    QStringList nomes;
    for (const QString& t : tabelas)
        if (!t.trimmed().isEmpty()) nomes << t.trimmed().toLower();
    if (nomes.isEmpty()) return {};
    exigeAberta(db);
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT lower(table_name) FROM information_schema.tables "
                                                    "WHERE lower(table_type) = 'base table' AND table_schema = ANY (current_schemas(false)) "
                                                    "AND trim(lower(table_name)) = ANY ($1::text[])"),
                                     {ListaArray(nomes)});
    QStringList existem;
    for (const auto& l : r.linhas)
        if (l[0]) existem << l[0]->trimmed();
    return existem;
}

// Returns one message for each table that could not be created, and an empty list when nothing
// failed. The missing tables are first sent together as one command. If that fails the server
// undoes all of it, so the loop tries each table alone and one bad definition does not hold back
// the others. This relies on no transaction being open, since a failure inside one would abort the
// later tries too.
QStringList CriarTabelasQueFaltam(const std::vector<DefinicaoTabela>& tabelas, QSqlDatabase db)
{
    QStringList nomes;
    for (const auto& t : tabelas) nomes << t.first;
    const QStringList existem = TabelasExistentes(nomes, db);
    std::vector<const DefinicaoTabela*> faltam;
    QStringList juntas;
    for (const auto& t : tabelas)
        if (!existem.contains(t.first.trimmed().toLower())) faltam.push_back(&t), juntas << t.second;
    if (faltam.empty()) return {};
    try {
        ExecuteSQL(juntas.join(QStringLiteral(";\n")), db);
        return {};
    } catch (const Exception&) {
    }
    QStringList erros;
    for (const DefinicaoTabela* t : faltam) {
        try {
            ExecuteSQL(t->second.join(QStringLiteral(";\n")), db);
        } catch (const Exception& e) {
            erros << QStringLiteral("Não foi possível criar a tabela %1: %2").arg(t->first.toLower(), e.Message());
        }
    }
    return erros;
}

// Unlike TabelaExisteZeosPG, opens a valid connection that is closed before asking; a blank name
// is answered without connecting.
bool TabelaExiste(const QString& tabela, QSqlDatabase db)
{
    if (tabela.trimmed().isEmpty()) return false;
    if (db.isValid() && !db.isOpen() && !db.open()) EDatabaseError::Lancar(db.lastError());
    return TabelaExisteZeosPG(tabela, db);
}

// Tries temp1, temp2 and so on until a name is free: with the first two taken it creates and
// returns temp3. The table is an ordinary one, not a TEMPORARY one, so it outlives the session
// until someone drops it.
QString TabelaTempZeosPG(const QString& definicaoColunas, QSqlDatabase db)
{
    for (int n = 1;; ++n) {
        const QString nome = QStringLiteral("temp%1").arg(n);
        if (!TabelaExisteZeosPG(nome, db)) {
            ExecuteSQL(QStringLiteral("create table %1 (%2)").arg(nome, definicaoColunas), db);
            return nome;
        }
    }
}

// The columns of views count here too, since the query does not ask for the kind of table.
bool CampoExiste(const QString& tabela, const QString& coluna, QSqlDatabase db)
{
    exigeAberta(db);
    return ValorSQL(QStringLiteral("SELECT 1 FROM information_schema.columns "
                                   "WHERE table_schema = ANY (current_schemas(false)) "
                                   "AND lower(table_name) = lower(trim(:wTab)) AND lower(column_name) = lower(trim(:wCol)) "
                                   "LIMIT 1"),
                    {{":wTab", tabela}, {":wCol", coluna}}, db)
        .isValid();
}

// Not limited to the search path, unlike the checks above. Both names are put in lower case but
// not trimmed.
bool ConstraintExiste(const QString& tabela, const QString& constraint, QSqlDatabase db)
{
    exigeAberta(db);
    return ValorSQL(QStringLiteral("SELECT tc.constraint_name, tc.table_name FROM information_schema.table_constraints AS tc  "
                                   "WHERE LOWER(tc.table_name)=:wTable and LOWER(tc.constraint_name) =:wConstraint"),
                    {{":wTable", tabela.toLower()}, {":wConstraint", constraint.toLower()}}, db)
        .isValid();
}

// True means that the column exists and differs from what is asked; a missing column gives false,
// just like a matching one. Asking for numeric 10,2 on a numeric 12,2 column gives true. tamanho
// is the length of a character type or the precision of a numeric, and other types compare by name
// alone. tipo must be spelled as information_schema does: "character varying", not "varchar".
bool ConsultaTipoColunas(const QString& tabela, const QString& coluna, const QString& tipo, int tamanho, int escala,
                         QSqlDatabase db)
{
    exigeAberta(db);
    QSqlQuery q(db);
    Executa(q,
            QStringLiteral("select table_name, column_name, data_type, character_maximum_length, numeric_precision, "
                           "numeric_scale from information_schema.columns where table_schema = ANY (current_schemas(false)) and "
                           "table_name = LOWER(:wTAB) and column_name = LOWER(:wCOL)"),
            {{":wTAB", tabela}, {":wCOL", coluna}});
    if (!q.next()) return false;
    const QString esperado = tipo.toLower();
    const QString dataType = q.value(2).toString().toLower();
    if (esperado == QLatin1String("character") || esperado == QLatin1String("character varying"))
        return dataType != esperado || q.value(3).toInt() != tamanho;
    if (esperado == QLatin1String("numeric"))
        return dataType != esperado || q.value(4).toInt() != tamanho || q.value(5).toInt() != escala;
    return dataType != esperado;
}

bool ConsultaTipoColunas(const QString& tabela, const QString& coluna, const QString& tipo, int tamanho,
                         QSqlDatabase db)
{
    // The scale of 1 counts only when tipo is numeric; the other types ignore it.
    return ConsultaTipoColunas(tabela, coluna, tipo, tamanho, 1, db);
}

namespace {

// The outermost level's BEGIN is sent now, or queued at the head of `lote` where the lot travels as
// one pipeline (libpq's, idle); an inner level joins the open transaction.
void abrirTransacao(QSqlDatabase& db, Isolamento isolamento, pgdireto::Lote* lote)
{
    exigeAberta(db);
    std::lock_guard<std::mutex> lock(g_txMutex);
    EstadoTransacao& st = g_tx[db.connectionName()];
    if (st.profundidade > 0) {
        // The level asked for by an inner call is not applied: the transaction keeps that of its
        // outermost AbreTransaction.
        ++st.profundidade;
        return;
    }
    if (PGconn* conn = lote ? conexaoLibpq(db) : nullptr; conn && PQtransactionStatus(conn) == PQTRANS_IDLE)
        lote->Adicionar(QString::fromLatin1(textoBegin(isolamento)));
    else
        iniciarTransacao(db, isolamento);
    // Set only once the BEGIN was sent or queued: if iniciarTransacao throws, the depth stays 0
    // and the caller has nothing to cancel.
    st = EstadoTransacao{1, false, isolamento};
}

}  // namespace

void AbreTransaction(QSqlDatabase db, Isolamento isolamento) { abrirTransacao(db, isolamento, nullptr); }

void AbreTransaction(QSqlDatabase db, Isolamento isolamento, pgdireto::Lote& lote)
{
    abrirTransacao(db, isolamento, &lote);
}

// Ends one level. At depth 0 it does nothing, at 2 or more it only counts down, and at 1 it
// commits, or rolls back and throws when the transaction is condemned. Work done at an inner level
// is therefore not saved until the outermost call returns.
void SalvaTransaction(QSqlDatabase db)
{
    exigeAberta(db);
    std::unique_lock<std::mutex> lock(g_txMutex);
    EstadoTransacao& st = g_tx[db.connectionName()];
    if (st.profundidade == 0) return;
    if (st.profundidade > 1) {
        --st.profundidade;
        return;
    }
    // The state is cleared before the server is asked, so the depth is back at 0 whatever the
    // commit gives, and a CancelaTransaction in the caller's handler finds nothing left to undo.
    const bool condenada = st.condenada;
    const bool noLote = st.confirmacaoNoLote;
    st = EstadoTransacao{};
    lock.unlock();
    // the lot that carried the COMMIT was sent whole: the session is out of the transaction, committed
    // (a lot never sent, or one whose statement failed, leaves it open or aborted: committed or
    // refused below)
    if (noLote && !condenada) {
        PGconn* conn = conexaoLibpq(db);
        if (conn && PQtransactionStatus(conn) == PQTRANS_IDLE) return;
    }
    pgdireto::ObservarFronteira(condenada ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
    if (condenada) {
        db.rollback();
        throw EDatabaseError(QStringLiteral("A operação foi cancelada antes do fim e nada foi gravado."));
    }
    if (!db.commit()) {
        // Copied first, because the rollback can replace the connection's last error.
        const QSqlError e = db.lastError();
        db.rollback();
        EDatabaseError::Lancar(e, QStringLiteral("Não foi possível gravar a transação."));
    }
}

void CancelaTransaction(QSqlDatabase db)
{
    // A connection that fell inside the posting (the driver closes it): the server undid the posting,
    // and its depth still goes back here, or the next posting on the connection opened again would
    // join a transaction that is no more and never commit.
    const bool aberta = db.isValid() && db.isOpen();
    // statements a lot sent ahead and never sent whole go with the transaction they opened
    pgdireto::AbandonarAdiantado(db);
    std::unique_lock<std::mutex> lock(g_txMutex);
    EstadoTransacao& st = g_tx[db.connectionName()];
    // With no level open, an open connection returns quietly, and a closed or invalid one makes
    // exigeAberta throw.
    if (st.profundidade == 0 || !db.isValid()) {
        lock.unlock();
        exigeAberta(db);
        return;
    }
    if (st.profundidade == 1) {
        st = EstadoTransacao{};
        lock.unlock();
        if (!aberta) return;
        pgdireto::ObservarFronteira(QStringLiteral("ROLLBACK"));
        db.rollback();
        return;
    }
    // An inner level gives up: the whole posting is undone now, and what the outer levels run
    // from here goes into a fresh transaction that their SalvaTransaction refuses.
    --st.profundidade;
    // Only the first inner cancel sends the ROLLBACK and the new BEGIN. Later ones just count
    // down, and what ran in between is undone by the outermost level.
    const bool jaCondenada = st.condenada;
    st.condenada = true;
    lock.unlock();
    if (!jaCondenada && aberta) {
        pgdireto::ObservarFronteira(QStringLiteral("ROLLBACK"));
        db.rollback();
        pgdireto::ObservarFronteira(QStringLiteral("BEGIN"));
        // Begun without the caller's isolation level, since nothing run in it will be committed.
        // It has to exist all the same, or the outer levels' next statements would be committed
        // one by one.
        db.transaction();
    }
}

// Queues the COMMIT as the end of the lot, which saves SalvaTransaction a round trip. False means
// that nothing was queued: an inner level, a condemned transaction, a COMMIT queued before, or a
// connection in no state for it. SalvaTransaction must follow in both cases, since it lowers the
// depth and checks that the session really left the transaction. Nothing belonging to the
// transaction may be added to the lot after a true.
bool ConfirmarNoLote(QSqlDatabase db, pgdireto::Lote& lote)
{
    exigeAberta(db);
    std::lock_guard<std::mutex> lock(g_txMutex);
    EstadoTransacao& st = g_tx[db.connectionName()];
    if (st.profundidade != 1 || st.condenada || st.confirmacaoNoLote) return false;
    PGconn* conn = conexaoLibpq(db);
    // busy with the lot's own statements sent ahead, whose trip the COMMIT then ends
    if (!conn || PQtransactionStatus(conn) == PQTRANS_INERROR ||
        (PQtransactionStatus(conn) == PQTRANS_ACTIVE && !lote.Adiantado()))
        return false;
    lote.Adicionar(QStringLiteral("COMMIT"));
    st.confirmacaoNoLote = true;
    return true;
}

// Stays true from the queued COMMIT until the outermost level ends. constFind is used so that
// asking adds no entry to the hash.
bool ConfirmacaoNoLote(QSqlDatabase db)
{
    std::lock_guard<std::mutex> lock(g_txMutex);
    auto it = g_tx.constFind(db.connectionName());
    return it != g_tx.constEnd() && it->confirmacaoNoLote;
}

namespace {
constexpr QLatin1StringView kMarcaRecusa("qvr-recusa:");
}  // namespace

// Builds an expression that makes the server fail on purpose: a text such as qvr-recusa:saldo:5
// cannot be cast to integer, and the error quotes it for RecusaDoServidor to read. valor is an SQL
// expression, evaluated by the server, while chave sits inside the quotes and must hold no quote
// or colon. A NULL valor makes the whole text NULL, and then the cast raises nothing.
QString SqlRecusa(const QString& chave, const QString& valor)
{
    return QStringLiteral("CAST('%1%2:' || (%3)::text AS integer)").arg(kMarcaRecusa, chave, valor);
}

// Undoes SqlRecusa: a message quoting "qvr-recusa:saldo:5" gives the pair saldo and 5. The text
// ends at the next double quote, or at the end of the message, and is split at its first colon, so
// the value may hold colons but is cut at a double quote. Without the marker, or with an empty
// key, the error is not a refusal and nullopt is returned.
std::optional<std::pair<QString, QString>> RecusaDoServidor(const EDatabaseError& e)
{
    // the cast's error quotes the text it could not read, in every language the server speaks
    if (!e.SqlState().isEmpty() && e.SqlState() != QLatin1String("22P02")) return std::nullopt;
    const QString& m = e.Message();
    const qsizetype ini = m.indexOf(kMarcaRecusa);
    if (ini < 0) return std::nullopt;
    qsizetype fim = m.indexOf(QLatin1Char('"'), ini);
    if (fim < 0) fim = m.size();
    const QString corpo = m.mid(ini + kMarcaRecusa.size(), fim - ini - kMarcaRecusa.size());
    const qsizetype sep = corpo.indexOf(QLatin1Char(':'));
    if (sep <= 0) return std::nullopt;
    return std::make_pair(corpo.left(sep), corpo.mid(sep + 1));
}

// A connection that never opened a transaction here gives 0, the same as one whose levels have all
// ended.
int ProfundidadeTransacao(QSqlDatabase db)
{
    std::lock_guard<std::mutex> lock(g_txMutex);
    auto it = g_tx.constFind(db.connectionName());
    return it == g_tx.constEnd() ? 0 : it->profundidade;
}

namespace {

// A step to run again whenever the connection of that name is reopened; id is what
// RemoverRestauracaoSessao takes to withdraw it.
struct RestauracaoSessao {
    int id;
    QString conexao;
    std::function<void(QSqlDatabase)> restaurar;
};
std::mutex g_restauracoesMutex;
std::vector<RestauracaoSessao> g_restauracoes;
int g_proximaRestauracao = 0;

// The steps are copied under the mutex and run after it is released, in the order they were
// registered, so a step may itself register or remove one without blocking on the mutex. An
// exception from a step skips the rest and reaches the caller of ConexaoReaberta.
void restaurarSessao(QSqlDatabase db)
{
    std::vector<std::function<void(QSqlDatabase)>> passos;
    {
        std::lock_guard<std::mutex> lock(g_restauracoesMutex);
        for (const RestauracaoSessao& r : g_restauracoes)
            if (r.conexao == db.connectionName()) passos.push_back(r.restaurar);
    }
    for (const auto& p : passos) p(db);
}

}  // namespace

// Ids count up from 1, so a caller can keep 0 for "none registered".
int RegistrarRestauracaoSessao(const QString& conexao, std::function<void(QSqlDatabase)> restaurar)
{
    std::lock_guard<std::mutex> lock(g_restauracoesMutex);
    const int id = ++g_proximaRestauracao;
    g_restauracoes.push_back({id, conexao, std::move(restaurar)});
    return id;
}

void RemoverRestauracaoSessao(int id)
{
    std::lock_guard<std::mutex> lock(g_restauracoesMutex);
    g_restauracoes.erase(std::remove_if(g_restauracoes.begin(), g_restauracoes.end(),
                                        [id](const RestauracaoSessao& r) { return r.id == id; }),
                         g_restauracoes.end());
}

// To be called after the connection was opened again. The old transaction ended with its session,
// but the levels above still believe in it: they keep their depth, are condemned, and get a new
// transaction to run in. Without that one, their remaining statements would be committed singly,
// as half a posting.
void ConexaoReaberta(QSqlDatabase db)
{
    // The session's locks first: they are taken outside any transaction, so a posting that is
    // failed below cannot take them with it.
    if (db.isOpen()) restaurarSessao(db);
    std::unique_lock<std::mutex> lock(g_txMutex);
    EstadoTransacao& st = g_tx[db.connectionName()];
    if (st.profundidade == 0) return;
    st.condenada = true;
    const Isolamento isolamento = st.isolamento;
    lock.unlock();
    if (db.isOpen()) {
        try {
            iniciarTransacao(db, isolamento);
        } catch (const EDatabaseError&) {
            // The posting is condemned anyway: its SalvaTransaction refuses it.
        }
    }
}

// isOpen tells only what the driver believes, so the SELECT 1 asks the server itself. Any
// exception from it leads to a close and a new open. True means that the session can be used, not
// that a transaction open before is still there: after a reopening it is condemned.
bool ConexaoDeVolta(QSqlDatabase db)
{
    try {
        if (db.isOpen()) {
            pgdireto::Executa(db, QStringLiteral("SELECT 1"));
            return true;
        }
    } catch (const std::exception&) {
    }
    db.close();
    if (!db.open()) return false;
    ConexaoReaberta(db);
    return true;
}

// The fields of Incerteza are pieces of one sentence and must fit its grammar: gravando follows
// "enquanto", efeito follows "não se sabe se", conferir follows "Confira" and repetir follows
// "antes de". Only alem may be empty, and it is a sentence of its own.
QString MensagemDesfechoIncerto(const Incerteza& i)
{
    QString m = QStringLiteral("A conexão com o banco de dados caiu enquanto %1 e não pôde ser refeita: não se sabe se %2.")
                    .arg(i.gravando, i.efeito);
    if (!i.alem.isEmpty()) m += u' ' + i.alem;
    return m + QStringLiteral(" Confira %1 antes de %2.").arg(i.conferir, i.repetir);
}

bool DesfechoIncerto(const std::exception& e) { return dynamic_cast<const EDesfechoIncerto*>(&e) != nullptr; }

// A failure with a known outcome gives falha unchanged; the warning to check first is kept for
// EDesfechoIncerto.
QString MensagemFalhaGravacao(const std::exception& e, const QString& falha, const Incerteza& i)
{
    if (!DesfechoIncerto(e)) return falha;
    return MensagemDesfechoIncerto(i) + u'\r' + MensagemErroUsuario(e);
}

// The statement must return the new key as its first column, as INSERT with RETURNING does. The
// first function inserts and keeps the key; the second answers whether a row with that key is in
// the table, and says no when the insert gave no key. tabela and chave go into the SQL text, so
// they must be identifiers.
QVariant InsereConferido(QSqlDatabase db, const QString& sql, const Parametros& parametros, const QString& tabela,
                         const QString& chave)
{
    QVariant novo;
    EmTransacaoConferida(
        db, [&] { novo = ValorSQL(sql, parametros, db); },
        [&] {
            return novo.isValid() && !novo.isNull() &&
                   ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pChaveNova").arg(tabela, chave),
                            {{QStringLiteral(":pChaveNova"), novo}}, db)
                       .isValid();
        },
        5, Isolamento::LeituraConfirmada);
    return novo;
}

// Sleeps 5 ms plus a random part that grows with the attempt: 5 to 24 ms on the first, 5 to 64 on
// the third, and 5 to 164 from the eighth on. The random part keeps stations that collided from
// retrying in step. tentativa starts at 1, as bounded needs a limit above zero.
void PausaNovaTentativa(int tentativa)
{
    const int teto = 20 * std::min(tentativa, 8);
    QThread::msleep(static_cast<unsigned long>(5 + QRandomGenerator::global()->bounded(teto)));
}

namespace {

using ChaveFila = std::pair<int, int>;  // (class, key) of an advisory lock

// Writes one half of the pairs as an array literal: (7,1) and (7,4) give {7,7} with primeira and
// {1,4} without. The two arrays have the same length and order, so unnest puts the pairs together
// again.
QString VetorFila(const std::vector<ChaveFila>& chaves, bool primeira)
{
    QString r;
    r.reserve(static_cast<qsizetype>(2 + 12 * chaves.size()));
    r += u'{';
    for (size_t i = 0; i < chaves.size(); ++i) {
        if (i > 0) r += u',';
        // The longest int, -2147483648, takes 11 characters. to_chars writes no terminator, so the
        // length is passed on explicitly.
        char digitos[16];
        const auto fim = std::to_chars(digitos, digitos + sizeof digitos, primeira ? chaves[i].first : chaves[i].second).ptr;
        r += QLatin1StringView(digitos, fim - digitos);
    }
    r += u'}';
    return r;
}

// Session-level advisory locks, in the order given (ascending), one round trip.
void TravarFila(QSqlDatabase db, const std::vector<ChaveFila>& chaves)
{
    if (chaves.empty()) return;
    // The ordinality keeps the position in the arrays, and OFFSET 0 keeps the planner from merging
    // the subquery away, so the locks are taken in the sorted order. The count brings back a
    // single row however many keys there are.
    pgdireto::ExecutaPreparado(db,
                               QStringLiteral("SELECT count(pg_advisory_lock(s.c, s.k)) FROM (SELECT u.c, u.k FROM "
                                              "unnest($1::integer[], $2::integer[]) WITH ORDINALITY AS u(c, k, o) "
                                              "ORDER BY u.o OFFSET 0) s"),
                               {VetorFila(chaves, true), VetorFila(chaves, false)});
}

// Never throws: a connection that fell took its locks with it.
void LiberarChavesFila(QSqlDatabase db, const std::vector<ChaveFila>& chaves)
{
    if (chaves.empty() || !db.isOpen()) return;
    try {
        // Releasing needs no order. Unlocking a key that is not held only gives false and a
        // warning on the server, so the list may include keys that were never reached.
        pgdireto::ExecutaPreparado(db,
                                   QStringLiteral("SELECT count(pg_advisory_unlock(u.c, u.k)) FROM "
                                                  "unnest($1::integer[], $2::integer[]) AS u(c, k)"),
                                   {VetorFila(chaves, true), VetorFila(chaves, false)});
    } catch (const std::exception&) {
    }
}

// The retry queue of one connection. pedidas is a set, so repeated keys fold into one and are read
// in ascending order; tomadas are the locks held now, which a rollback does not release because
// they belong to the session.
struct FilaConexao {
    std::set<ChaveFila> pedidas;  // asked for by the attempt running now or the one that failed
    std::vector<ChaveFila> tomadas;
};
// Guards g_fila for the work on the map alone. It is not held while the server is asked, since
// waiting for an advisory lock can take long.
std::mutex g_filaMutex;
QHash<QString, FilaConexao> g_fila;

}  // namespace

// Holds session locks for one class and several keys from here until Liberar or the destructor.
// Keys 5, 2, 5 are sorted and made unique, so 2 is locked before 5; with one order for everyone,
// two postings cannot each hold what the other waits for. Build it before AbreTransaction, because
// at a depth above 0 it takes no lock.
FilaPostagem::FilaPostagem(QSqlDatabase db, int classe, const std::vector<int>& chaves)
    : m_db(db), m_classe(classe), m_chaves(chaves)
{
    // Inside an open transaction the posting joins it: its queue, if any, is the outer posting's.
    if (ProfundidadeTransacao(db) > 0) m_chaves.clear();
    std::sort(m_chaves.begin(), m_chaves.end());
    m_chaves.erase(std::unique(m_chaves.begin(), m_chaves.end()), m_chaves.end());
    std::vector<ChaveFila> v;
    for (int k : m_chaves) v.emplace_back(classe, k);
    try {
        TravarFila(db, v);
    } catch (...) {
        // A lock waited for and refused (a deadlock with another kind of wait) leaves those taken.
        LiberarChavesFila(db, v);
        // The destructor does not run for an object whose constructor throws, so the release had
        // to happen here.
        throw;
    }
}

FilaPostagem::~FilaPostagem() { Liberar(); }

// The keys are cleared before the unlock, so a second call, or the destructor after an explicit
// one, releases nothing. Session locks are counted by the server, and an extra unlock could take
// away a hold that other code of the same session still needs.
void FilaPostagem::Liberar()
{
    std::vector<ChaveFila> v;
    for (int k : m_chaves) v.emplace_back(m_classe, k);
    m_chaves.clear();
    LiberarChavesFila(m_db, v);
}

// Queues the same kind of lock as a statement of the lot, but bound to the transaction: the server
// releases it at commit or rollback, and there is nothing to free here. It must therefore travel
// after the BEGIN. No keys adds no statement.
void FilaNoLote(pgdireto::Lote& lote, int classe, const std::vector<int>& chaves)
{
    std::vector<int> ordem = chaves;
    std::sort(ordem.begin(), ordem.end());
    ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());
    if (ordem.empty()) return;
    std::vector<ChaveFila> v;
    for (int k : ordem) v.emplace_back(classe, k);
    lote.AdicionarPreparado(QStringLiteral("SELECT count(pg_advisory_xact_lock(s.c, s.k)) FROM (SELECT u.c, u.k FROM "
                                           "unnest($1::integer[], $2::integer[]) WITH ORDINALITY AS u(c, k, o) "
                                           "ORDER BY u.o OFFSET 0) s"),
                            {VetorFila(v, true), VetorFila(v, false)});
}

// Only notes the key. The lock is taken by TomarFilaDaTentativa before the next attempt, which
// keeps a first attempt without conflict free of any wait.
void FilaNaNovaTentativa(QSqlDatabase db, int classe, int chave)
{
    std::lock_guard<std::mutex> lock(g_filaMutex);
    g_fila[db.connectionName()].pedidas.emplace(classe, chave);
}

// Runs between attempts. Holding (1,5) with (1,2) newly asked for, it gives up (1,5) and then
// takes (1,2) and (1,5) in that order. When no key was asked for, it returns without going to the
// server.
void TomarFilaDaTentativa(QSqlDatabase db)
{
    std::vector<ChaveFila> soltar, tomar;
    {
        std::lock_guard<std::mutex> lock(g_filaMutex);
        auto it = g_fila.find(db.connectionName());
        if (it == g_fila.end() || it->pedidas.empty()) return;
        // The swap empties tomadas before the locks are released, so if taking them again fails
        // the map does not list locks that are no longer held. pedidas stays, for a further
        // attempt.
        soltar.swap(it->tomadas);
        tomar.assign(it->pedidas.begin(), it->pedidas.end());
    }
    // Every lock again in one order, the new ones among those already held: never two stations
    // holding one lock and each waiting for the other's.
    LiberarChavesFila(db, soltar);
    try {
        TravarFila(db, tomar);
    } catch (const std::exception&) {
        // The retry runs without its queue (and may conflict again, as before).
        LiberarChavesFila(db, tomar);
        return;
    }
    std::lock_guard<std::mutex> lock(g_filaMutex);
    g_fila[db.connectionName()].tomadas = std::move(tomar);
}

// To be called when the posting is over, saved or given up; otherwise the session keeps the locks
// and other stations go on waiting. The whole entry goes, so the next posting starts without the
// keys of this one.
void LiberarFilaDaTentativa(QSqlDatabase db)
{
    std::vector<ChaveFila> soltar;
    {
        std::lock_guard<std::mutex> lock(g_filaMutex);
        auto it = g_fila.find(db.connectionName());
        if (it == g_fila.end()) return;
        soltar.swap(it->tomadas);
        g_fila.erase(it);
    }
    LiberarChavesFila(db, soltar);
}

// Accepts ASCII letters, digits and underscore, with no digit in front, up to the 63 characters
// PostgreSQL keeps of a name: "tab_1" passes, "1tab" and "a.b" do not. The ranges are written out
// because QChar's own letter test would also accept accented letters. It is for names that go into
// the SQL text, where binding is not possible.
bool IdentificadorValido(const QString& nome)
{
    if (nome.isEmpty() || nome.size() > 63) return false;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const QChar c = nome[i];
        const bool letra = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digito = c >= u'0' && c <= u'9';
        if (!(letra || (i > 0 && digito))) return false;
    }
    return true;
}

QString MensagemObjetoDaMigracaoFaltando(const QString& objeto)
{
    return objeto + QStringLiteral(" não existe neste banco de dados: atualize a estrutura do banco de dados com o "
                                   "qvr-migrate, conectado como o dono do banco (-ub <usuário>_dono).");
}

QString MensagemAuditoriaFaltando(const QString& tabelaAuditoria)
{
    return MensagemObjetoDaMigracaoFaltando(QStringLiteral("A tabela de auditoria ") + tabelaAuditoria.toLower());
}

// Copies the row as it is now into the audit table, so clientes goes to tab_clientes_audit, with
// the time, action, detail, form and user added. Call it while the row holds the values to be
// recorded, and inside the posting's transaction if both are to be saved or undone together. A
// missing audit table throws, which stops the caller's work too.
void AuditTabelas(const QString& tabela, const QString& colunaChave, const QVariant& valorChave,
                  const QString& formulario, const QString& detalhe, const QString& acao, QSqlDatabase db,
                  int idUsuario)
{
    if (!IdentificadorValido(tabela) || !IdentificadorValido(colunaChave))
        throw EDatabaseError(QStringLiteral("Nome de tabela ou coluna inválido para a auditoria: %1.%2")
                                 .arg(tabela, colunaChave));
    const QString audit = QStringLiteral("tab_") + tabela + QStringLiteral("_audit");
    // made by the migration (the database's owner): a station only adds rows to it
    if (!TabelaExiste(audit, db))
        throw EDatabaseError(MensagemAuditoriaFaltando(audit));
    QSqlQuery origem(db);
    Executa(origem, QStringLiteral("SELECT * FROM %1 WHERE %2 = :wCHAVE").arg(tabela, colunaChave),
            {{":wCHAVE", valorChave}});
    // When no row has the key, the audit row is still written: the record describes the columns
    // even without a row, and each copied column gets a null of its own type.
    const bool temLinha = origem.next();
    const QSqlRecord rec = origem.record();

    QStringList colunas;
    QStringList marcas;
    Parametros valores;
    for (int i = 0; i < rec.count(); ++i) {
        const QString nome = rec.fieldName(i);
        colunas << nome;
        // Placeholders are numbered, not named after the columns, so they cannot clash with the
        // ones added below, such as :pDATA_AUDIT.
        const QString p = QStringLiteral(":p%1").arg(i);
        marcas << p;
        valores.emplace_back(p, temLinha ? origem.value(i) : QVariant(rec.field(i).metaType()));
    }
    colunas << QStringLiteral("DATA_AUDIT") << QStringLiteral("ACAO_AUDIT") << QStringLiteral("DETALHE_AUDIT")
            << QStringLiteral("FORM_AUDIT") << QStringLiteral("ID_USUARIO_AUDIT");
    marcas << QStringLiteral(":pDATA_AUDIT") << QStringLiteral(":pACAO_AUDIT") << QStringLiteral(":pDETALHE_AUDIT")
           << QStringLiteral(":pFORM_AUDIT") << QStringLiteral(":pID_USUARIO_AUDIT");
    // This is the station's clock, not the server's.
    valores.emplace_back(QStringLiteral(":pDATA_AUDIT"), QDateTime::currentDateTime());
    valores.emplace_back(QStringLiteral(":pACAO_AUDIT"), acao);
    valores.emplace_back(QStringLiteral(":pDETALHE_AUDIT"), detalhe);
    valores.emplace_back(QStringLiteral(":pFORM_AUDIT"), formulario);
    valores.emplace_back(QStringLiteral(":pID_USUARIO_AUDIT"), idUsuario);
    // The columns are listed by name, so their order in the audit table is free, but it must have
    // every column of the source table: one added there and not here makes this insert fail.
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(audit, colunas.join(u','), marcas.join(u',')),
               valores, db);
}

}  // namespace funcoes
