/*
 * Copies one store's rows from the local database to the central one by COPY, either the whole set
 * of tables for a day or the cash and sales tables for a range of days. Both exports first see
 * that the store is in loja and create the missing tables. Then, for each day, they take a lock,
 * open a central transaction and a local snapshot, look for rows already sent and copy table by
 * table. The helpers raise on failure; the exports turn that into a Falha result, while
 * destructors roll back and unlock.
 */
#include "exchange/central/exportacao.h"

#include "cash/funcoes_caixa.h"
#include "exchange/central/tabelas_consolidadas.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <memory>

namespace exchange {

namespace {

// Borrows the libpq connection inside Qt's driver. The handle is a QVariant holding a PGconn*, so
// constData points to that pointer and is dereferenced once more. Qt keeps ownership: the
// connection must not be finished here, and the QSqlDatabase must stay open while the pointer is
// in use.
PGconn* conexaoLibpq(QSqlDatabase& db)
{
    if (!pgdireto::AceitaLibpq(db)) throw EDatabaseError(QStringLiteral("A conexão com o servidor central não aceita COPY."));
    const QVariant h = db.driver()->handle();
    return *static_cast<PGconn* const*>(h.constData());
}

using Resultado = std::unique_ptr<PGresult, decltype(&PQclear)>;

QString erroLibpq(PGconn* c, PGresult* r = nullptr)
{
    // A result can carry no message, or be null when the connection broke; the connection's own
    // message then stands in.
    const char* m = r ? PQresultErrorMessage(r) : PQerrorMessage(c);
    return QString::fromUtf8(m && *m ? m : PQerrorMessage(c)).trimmed();
}

// A statement on the central connection with text parameters; raises on failure.
Resultado central(PGconn* c, const QString& sql, const QStringList& params = {})
{
    // The pointers in p lead into the buffers of v, so v is filled completely first and must live
    // until the call returns. No parameter types are sent and the server infers them, which is why
    // some statements cast their parameters.
    std::vector<QByteArray> v;
    std::vector<const char*> p;
    for (const QString& s : params) v.push_back(s.toUtf8());
    for (const QByteArray& b : v) p.push_back(b.constData());
    const QByteArray q = sql.toUtf8();
    Resultado r(PQexecParams(c, q.constData(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0), &PQclear);
    // A null result reads as PGRES_FATAL_ERROR, so a lost connection also ends in the exception.
    // The SQLSTATE goes along with it when the server gave one.
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        const char* estado = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        throw EDatabaseError(erroLibpq(c, r.get()), estado ? QString::fromLatin1(estado) : QString());
    }
    return r;
}

bool existe(PGconn* c, const QString& tabela)
{
    // Looks for base tables of the public schema only: a view, or a table in another schema, with
    // the same name does not count. Both sides are lowered, so the case of the declared name does
    // not matter.
    const Resultado r = central(c,
                                QStringLiteral("select 1 from information_schema.tables where lower(table_type) = 'base table' "
                                               "and lower(table_schema) = 'public' and lower(table_name) = lower($1)"),
                                {tabela});
    return PQntuples(r.get()) > 0;
}

bool temLinha(PGconn* c, const QString& tabela, const QString& cnpj, const QDate& data)
{
    // the name comes from the declared tables, never from input
    const Resultado r = central(c, QStringLiteral("select 1 from %1 where CNPJ = $1 and DATA = $2 limit 1").arg(tabela),
                                {cnpj, data.toString(Qt::ISODate)});
    // One row is enough for the day to count as sent in that table; its contents are not compared
    // with the local ones.
    return PQntuples(r.get()) > 0;
}

// COPY text form of one value.
void escapar(QByteArray& out, const QByteArray& v)
{
    for (char ch : v) {
        // In COPY text a tab ends a column, a line feed ends a row and a backslash starts an
        // escape. Doubling the backslash also keeps a text that reads \N from becoming a NULL.
        // Going byte by byte is sound in UTF-8, where the bytes of a multi-byte character are
        // never ASCII.
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    }
}

void enviar(PGconn* c, const QByteArray& dados)
{
    // On a blocking connection libpq returns 1 once the data is queued; other values are treated
    // as failure.
    if (PQputCopyData(c, dados.constData(), static_cast<int>(dados.size())) != 1) throw EDatabaseError(erroLibpq(c));
}

// One table's local rows sent by one COPY; returns how many.
int copiar(QSqlDatabase local, PGconn* c, const TabelaConsolidada& t, const QString& cnpj, const QDate& data,
           const HostExportacao& host)
{
    if (host.etapa) host.etapa(QStringLiteral("Transferindo dados da Tabela "), t.rotuloCopia);
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(t.nome, t.colunas.join(QStringLiteral(", ")));
    // the local rows are read whole first: a failure there leaves the central COPY unopened
    const std::vector<pgdireto::Valor> params =
        t.porData ? std::vector<pgdireto::Valor>{data.toString(Qt::ISODate)} : std::vector<pgdireto::Valor>{};
    // The date and the CNPJ are the same for the whole copy, so their escaped text is made once.
    // It heads each row, which requires colunas to begin with the date and then the CNPJ.
    QByteArray prefixo;
    escapar(prefixo, data.toString(Qt::ISODate).toUtf8());
    prefixo += '\t';
    escapar(prefixo, cnpj.toUtf8());
    QByteArray buf;
    int linhas = 0, total = 0;
    Resultado inicio(nullptr, &PQclear);
    // Opens the COPY at the first local row, so a table without rows for the day sends no command
    // at all. Later calls return at once.
    auto abrir = [&] {
        if (inicio) return;
        inicio.reset(PQexec(c, sql.toUtf8().constData()));
        if (PQresultStatus(inicio.get()) != PGRES_COPY_IN) {
            const char* estado = PQresultErrorField(inicio.get(), PG_DIAG_SQLSTATE);
            throw EDatabaseError(erroLibpq(c, inicio.get()), estado ? QString::fromLatin1(estado) : QString());
        }
    };
    pgdireto::Percorrer(local, t.consulta, params, [&](const pgdireto::LinhaDireta& l) {
        if (!total) {
            total = l.Total();
            abrir();
        }
        buf += prefixo;
        // The two columns left out are those of the prefix: with seven names in colunas, the local
        // query must deliver five values in the same order.
        for (int i = 0; i < t.colunas.size() - 2; ++i) {
            buf += '\t';
            // The NULL mark goes in unescaped, which tells it apart from an empty text and from a
            // text with the same two characters.
            if (l.Nulo(i)) buf += "\\N";
            else escapar(buf, l.Texto(i).toUtf8());
        }
        buf += '\n';
        ++linhas;
        // Rows are sent in blocks of a little over 262144 bytes, which bounds the buffer and sets
        // the pace of the progress calls.
        if (buf.size() > (1 << 18)) {
            enviar(c, buf);
            buf.clear();
            if (host.progresso) host.progresso(linhas, total);
        }
    });
    // No row came, so no COPY was opened and there is none to end.
    if (!inicio) return 0;
    if (!buf.isEmpty()) enviar(c, buf);
    if (PQputCopyEnd(c, nullptr) != 1) throw EDatabaseError(erroLibpq(c));
    // PQputCopyEnd only tells that the end was queued. Whether the server accepted the rows, a
    // violated constraint for instance, shows in this result.
    Resultado fim(PQgetResult(c), &PQclear);
    const bool ok = PQresultStatus(fim.get()) == PGRES_COMMAND_OK;
    // The message and state are copied before the loop below, because further libpq calls can
    // replace the connection's message. That loop must run until null before another command can
    // be sent, so the exception waits until after it.
    const QString erro = ok ? QString() : erroLibpq(c, fim.get());
    const char* estado = ok ? nullptr : PQresultErrorField(fim.get(), PG_DIAG_SQLSTATE);
    const QString sqlstate = estado ? QString::fromLatin1(estado) : QString();
    while (PGresult* r = PQgetResult(c)) PQclear(r);
    if (!ok) throw EDatabaseError(erro, sqlstate);
    if (host.progresso) host.progresso(linhas, total);
    return linhas;
}

// The central lock of one store's day: a session lock taken before the transaction opens, so the
// transaction's snapshot is taken only after a run of the same day has ended.
class TravaDia {
public:
    TravaDia(PGconn* c, const QString& cnpj, const QDate& data) : c_(c)
    {
        // The lock's key is a pair of integers: a hash of the store and the days since 1 January
        // 2000, so 1 January 2001 gives 366. Two stores whose hashes coincide would merely wait
        // for each other.
        chave_ = {QStringLiteral("qvr-exportacao:") + cnpj, QString::number(QDate(2000, 1, 1).daysTo(data))};
        central(c_, QStringLiteral("select pg_advisory_lock(hashtext($1), $2::integer)"), chave_);
    }
    ~TravaDia()
    {
        // With the connection gone there is nothing to release from here: the server frees session
        // locks when the session ends.
        if (PQstatus(c_) != CONNECTION_OK) return;
        // An aborted transaction refuses further statements, the unlock included, so one still
        // open is rolled back first.
        if (PQtransactionStatus(c_) != PQTRANS_IDLE) PQclear(PQexec(c_, "ROLLBACK"));
        try {
            // The destructor may run while another exception is passing, and one leaving it would
            // end the program; a failed unlock is therefore swallowed.
            central(c_, QStringLiteral("select pg_advisory_unlock(hashtext($1), $2::integer)"), chave_);
        } catch (...) {
        }
    }

private:
    PGconn* c_;
    QStringList chave_;
};

// A central transaction that rolls back unless Confirmar has succeeded. It is declared after
// TravaDia, so it is destroyed first and the day is unlocked only once its transaction is over.
class Transacao {
public:
    explicit Transacao(PGconn* c) : c_(c) { central(c_, QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE")); }
    ~Transacao()
    {
        if (!feita_ && PQstatus(c_) == CONNECTION_OK) PQclear(PQexec(c_, "ROLLBACK"));
    }
    void Confirmar()
    {
        // If COMMIT raises, feita_ stays false and the destructor still sends a ROLLBACK.
        central(c_, QStringLiteral("COMMIT"));
        feita_ = true;
    }

private:
    PGconn* c_;
    bool feita_ = false;
};

// The stores' table of the central database. A new central database gets it, with this store as
// its first row, as the migration makes a shop's tables: the first run goes on with the copy. On a
// central database that has it, a store missing from it is a CNPJ to check.
bool loja(PGconn* c, const QString& cnpj, QStringList* criadas)
{
    // Leaves before anything is created, so an empty CNPJ never becomes the first row of a new
    // table.
    if (cnpj.isEmpty()) return false;
    if (!existe(c, QStringLiteral("loja"))) {
        // The conditions here and in the insert allow for a table or row that appeared after the
        // check above. Both statements run before Transacao begins, so they stay even when the
        // copy later fails.
        central(c, QStringLiteral("create table if not exists loja (codigo serial primary key, cnpj varchar(20))"));
        central(c, QStringLiteral("insert into loja (cnpj) select $1::varchar where not exists (select 1 from loja where cnpj = $1::varchar)"),
                {cnpj});
        if (criadas) *criadas << QStringLiteral("Lojas");
    }
    const Resultado r = central(c, QStringLiteral("select codigo from loja where cnpj = $1"), {cnpj});
    return PQntuples(r.get()) > 0;
}

// What the run did, for the desk: the tables it created and the rows it copied per table.
QString Resumo(const ResultadoExportacao& r, const QStringList& criadas)
{
    QString m = kMsgExportado;
    if (!criadas.isEmpty())
        m += u'\r' + QStringLiteral("Tabelas criadas no servidor central: ") + criadas.join(QStringLiteral(", ")) + u'.';
    QStringList copiadas;
    // Follows the order of the declared tables rather than that of the map. A table copied with no
    // rows still has an entry and shows as 0; one that was not part of the run is left out.
    for (const TabelaConsolidada& t : TabelasConsolidadas()) {
        const auto it = r.linhas.find(t.nome);
        if (it != r.linhas.end()) copiadas << QStringLiteral("%1: %2").arg(t.rotuloCopia).arg(it->second);
    }
    if (!copiadas.isEmpty()) m += u'\r' + QStringLiteral("Registros copiados: ") + copiadas.join(QStringLiteral(", ")) + u'.';
    return m;
}

// The sessions left open: asked at the first one of the exported date; on Yes those up to that
// date and before today are totalled and closed together.
QStringList fecharCaixas(QSqlDatabase local, const QDate& data, const HostExportacao& host, bool* semCaixa)
{
    QSqlQuery q(local);
    // A NULL in fechado counts as open, here and in the statements below.
    funcoes::Executa(q, QStringLiteral("select coalesce(fechado, 'N') from caixa where DATA = :pData"), {{QStringLiteral(":pData"), data}});
    bool algum = false, aberto = false;
    while (q.next()) {
        algum = true;
        if (q.value(0).toString() != QLatin1String("S")) aberto = true;
    }
    *semCaixa = !algum;
    // With no register on the date the caller ends the run through semCaixa; with all of them
    // closed the user is not asked.
    if (!algum || !aberto) return {};
    struct Aberto {
        int numero, estacao;
        QDate data;
    };
    std::vector<Aberto> abertos;
    // Takes in registers left open on earlier days: for the 10th, one of the 8th is included. If
    // today is the 10th, only those before it are.
    funcoes::Executa(q,
                     QStringLiteral("select numero, estacao, data from caixa where coalesce(fechado, 'N') <> 'S' and data <= :pData "
                                    "and data < :pHoje order by data, estacao, numero"),
                     {{QStringLiteral(":pData"), data}, {QStringLiteral(":pHoje"), host.hoje}});
    while (q.next()) abertos.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDate()});
    // a register of today is still in use and is never closed here: with only such registers open
    // there is nothing to ask
    if (abertos.empty() || !(host.pergunta && host.pergunta(kPerguntaFecharCaixas))) return {};
    QStringList nomes;
    UFuncoesCaixa::EmTransacaoDoRegistro(local, [&] {
        // Emptied inside the callback, so that running it again would not name a register twice.
        nomes.clear();
        for (const Aberto& a : abertos) {
            UFuncoesCaixa::TotalizaCaixa(local, a.numero, a.estacao);
            QSqlQuery u(local);
            funcoes::Executa(u,
                             QStringLiteral("update caixa set fechado = 'S' where numero = :pNum and estacao = :pEst and "
                                            "coalesce(fechado, 'N') <> 'S'"),
                             {{QStringLiteral(":pNum"), a.numero}, {QStringLiteral(":pEst"), a.estacao}});
            // Names only the registers this update closed; one closed elsewhere since the list was
            // read affects no row and is left out.
            if (u.numRowsAffected() > 0)
                nomes << QStringLiteral("Caixa %1 da estação %2 de %3").arg(a.numero).arg(a.estacao).arg(a.data.toString(QStringLiteral("dd/MM/yyyy")));
        }
    });
    return nomes;
}

ResultadoExportacao resultado(SituacaoExportacao s, const QString& m)
{
    // Starts from an empty result, so the early exits carry no rows, days or closed registers.
    ResultadoExportacao r;
    r.situacao = s;
    r.mensagem = m;
    return r;
}

}  // namespace

namespace {

QStringList criarFaltantes(PGconn* c, bool somenteCaixaVendas, const HostExportacao& host)
{
    QStringList criadas;
    for (const TabelaConsolidada& t : TabelasConsolidadas()) {
        // A skipped table is not even looked up, so a cash-and-sales run leaves the other tables
        // uncreated.
        if (somenteCaixaVendas && !t.caixaVendas) continue;
        if (host.etapa) host.etapa(QStringLiteral("Analisando a Tabela de"), t.rotulo);
        if (existe(c, t.nome)) continue;
        if (host.etapa) host.etapa(QStringLiteral("Criando a Tabela de"), t.rotuloCriando);
        // Runs outside Transacao, so a created table remains if the copy fails; the next run then
        // finds it and goes on.
        central(c, t.criacao);
        criadas << t.rotuloCopia;
    }
    return criadas;
}

}  // namespace

bool CriarTabelasFaltantes(QSqlDatabase remoto, bool somenteCaixaVendas, const HostExportacao& host)
{
    // True when at least one table was created. Errors reach the caller as exceptions here, unlike
    // in the exports.
    return !criarFaltantes(conexaoLibpq(remoto), somenteCaixaVendas, host).isEmpty();
}

ResultadoExportacao ExportarDia(QSqlDatabase local, QSqlDatabase remoto, const QString& cnpjArmazenado, const QDate& data,
                                const HostExportacao& host)
{
    const QString cnpj = cnpjArmazenado.trimmed();
    ResultadoExportacao r;
    try {
        PGconn* c = conexaoLibpq(remoto);
        QStringList criadas;
        if (cnpj.isEmpty()) return resultado(SituacaoExportacao::LojaAusente, kMsgSemCnpjCentral);
        if (!loja(c, cnpj, &criadas)) return resultado(SituacaoExportacao::LojaAusente, kMsgLojaAusente);
        if (host.etapa) host.etapa(QStringLiteral("verificando os Caixas..."), QString());
        bool semCaixa = false;
        // Answering no does not stop the export: the list comes back empty and the copy goes on.
        // Registers closed here stay closed, and remain listed in the result, even if the central
        // copy fails afterwards.
        r.caixasFechados = fecharCaixas(local, data, host, &semCaixa);
        if (semCaixa) return resultado(SituacaoExportacao::SemCaixa, kMsgSemCaixa);
        if (host.etapa) host.etapa(QStringLiteral("iniciando a Transfêrencia..."), QString());
        // tables made now are used by this same run: no restart between them
        criadas << criarFaltantes(c, false, host);
        // The order of these three objects matters: they are destroyed in reverse, so the local
        // snapshot ends first, then the transaction, and the lock last.
        const TravaDia trava(c, cnpj, data);
        Transacao tr(c);
        // the day's tables read as one picture: a sale posted meanwhile goes whole or not at all
        const pgdireto::LeituraUnica foto(local);
        for (const TabelaConsolidada& t : TabelasConsolidadas()) {
            // the checks of the day: a row of this store and date in the table about to be copied (the
            // stock and the sales; the register's movements and sessions too, which the cash-and-sales
            // export may have sent for a day without sales)
            if (temLinha(c, t.nome, cnpj, data)) {
                // Returning here without Confirmar rolls back the tables already copied in this
                // run. If two were copied and the third has a row, none of the new rows stay,
                // which is why the counts are cleared.
                r.situacao = SituacaoExportacao::JaExportado;
                r.mensagem = kMsgJaExportado;
                r.linhas.clear();
                return r;
            }
            r.linhas[t.nome] = copiar(local, c, t, cnpj, data, host);
            // Called before the commit: at this point the table's rows can still be undone.
            if (host.aposTabela) host.aposTabela(t.nome);
        }
        tr.Confirmar();
        r.situacao = SituacaoExportacao::Exportado;
        r.mensagem = Resumo(r, criadas);
        if (host.etapa) host.etapa(kMsgExportado, QString());
    } catch (const std::exception& e) {
        r.situacao = SituacaoExportacao::Falha;
        r.mensagem = kMsgErroExportar + QString::fromUtf8(e.what());
        // The objects of the try block are already destroyed here, so the rows were rolled back
        // and their counts must not be reported.
        r.linhas.clear();
    }
    return r;
}

ResultadoExportacao ExportarCaixaVendas(QSqlDatabase local, QSqlDatabase remoto, const QString& cnpjArmazenado, const QDate& de,
                                        const QDate& ate, const HostExportacao& host)
{
    const QString cnpj = cnpjArmazenado.trimmed();
    ResultadoExportacao r;
    try {
        PGconn* c = conexaoLibpq(remoto);
        QStringList criadas;
        if (cnpj.isEmpty()) return resultado(SituacaoExportacao::LojaAusente, kMsgSemCnpjCentral);
        if (!loja(c, cnpj, &criadas)) return resultado(SituacaoExportacao::LojaAusente, kMsgLojaAusente);
        if (host.etapa) host.etapa(QStringLiteral("iniciando a Transfêrencia..."), QString());
        criadas << criarFaltantes(c, true, host);
        // Both ends are included. An invalid start, or one after the end, gives no days, and the
        // run still ends as Exportado.
        for (QDate d = de; d.isValid() && d <= ate; d = d.addDays(1)) {
            // Lock, transaction and snapshot belong to a single day. A failure on the third day
            // therefore leaves the first two committed in the central database.
            const TravaDia trava(c, cnpj, d);
            Transacao tr(c);
            const pgdireto::LeituraUnica foto(local);
            bool presente = false;
            // All the cash and sales tables are checked before one is copied, and a row in a
            // single one is enough to keep the whole day as it is.
            for (const TabelaConsolidada& t : TabelasConsolidadas())
                if (t.caixaVendas && temLinha(c, t.nome, cnpj, d)) presente = true;
            if (presente) {
                r.diasPresentes << d;
                // Leaves the day's scope, which ends the unused transaction with a rollback and
                // releases the lock before the next day.
                continue;
            }
            for (const TabelaConsolidada& t : TabelasConsolidadas()) {
                if (!t.caixaVendas) continue;
                // Adds up over the days, starting from zero: 3 rows on one day and 5 on the next
                // are reported as 8.
                r.linhas[t.nome] += copiar(local, c, t, cnpj, d, host);
                if (host.aposTabela) host.aposTabela(t.nome);
            }
            tr.Confirmar();
            // Noted after the commit, so if a later day fails this list still names just the days
            // that are in the central database.
            r.diasCopiados << d;
        }
        r.situacao = SituacaoExportacao::Exportado;
        r.mensagem = Resumo(r, criadas);
        // Days skipped are not an error: the situation stays Exportado, even if all were skipped,
        // and the message names them.
        if (!r.diasPresentes.isEmpty()) {
            QStringList dias;
            for (const QDate& d : r.diasPresentes) dias << d.toString(QStringLiteral("dd/MM/yyyy"));
            r.mensagem += u'\r' + QStringLiteral("Dias já exportados, mantidos: ") + dias.join(QStringLiteral(", "));
        }
    } catch (const std::exception& e) {
        r.situacao = SituacaoExportacao::Falha;
        r.mensagem = kMsgErroExportar + QString::fromUtf8(e.what());
    }
    return r;
}

}  // namespace exchange
