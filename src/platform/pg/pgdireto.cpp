#include "platform/pg/pgdireto.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace pgdireto {
namespace {

// libpq's connection under the SQL layer's, where it has one.
PGconn* handleLibpq(QSqlDatabase& db)
{
    if (!AceitaLibpq(db)) return nullptr;
    const QVariant h = db.driver()->handle();
    return *static_cast<PGconn* const*>(h.constData());
}

// The lots whose statements left ahead (Lote::Adiantar), by their connection: the connection is
// theirs until they are sent.
std::mutex g_adiantadosMutex;
std::map<PGconn*, Lote*> g_adiantados;

void registrarAdiantado(PGconn* conn, Lote* lote)
{
    std::lock_guard<std::mutex> lock(g_adiantadosMutex);
    if (lote)
        g_adiantados[conn] = lote;
    else
        g_adiantados.erase(conn);
}

PGconn* conexaoLivre(QSqlDatabase& db)
{
    PGconn* conn = handleLibpq(db);
    if (conn) {
        // statements a lot sent ahead on it go first: their trip is ended, as Enviar ends it
        Lote* adiantado = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_adiantadosMutex);
            const auto it = g_adiantados.find(conn);
            if (it != g_adiantados.end()) adiantado = it->second;
        }
        if (adiantado) adiantado->Enviar();
    }
    // A forward query of the SQL layer still reading rows owns the connection.
    if (!conn || PQtransactionStatus(conn) == PQTRANS_ACTIVE) return nullptr;
    return conn;
}

// The same statement through the SQL layer ($n become :pn), for a connection libpq cannot take.
Resultado pelaCamadaSql(QSqlDatabase& db, const QString& sql, const std::vector<Valor>& parametros)
{
    QString texto = sql;
    ParametrosNomeados p;
    for (int i = static_cast<int>(parametros.size()); i >= 1; --i) {
        texto.replace(QStringLiteral("$%1").arg(i), QStringLiteral(":p%1").arg(i));
        const Valor& v = parametros[static_cast<size_t>(i - 1)];
        p.emplace_back(QStringLiteral(":p%1").arg(i), v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString)));
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(texto)) EDatabaseError::Lancar(q.lastError());
    for (const auto& [nome, valor] : p) q.bindValue(nome, valor);
    if (!q.exec()) EDatabaseError::Lancar(q.lastError());
    Resultado r;
    r.afetadas = q.numRowsAffected();
    while (q.next()) {
        std::vector<Valor> linha;
        for (int c = 0; c < q.record().count(); ++c)
            linha.push_back(q.isNull(c) ? Valor() : Valor(q.value(c).toString()));
        r.linhas.push_back(std::move(linha));
    }
    return r;
}

// The outcome of a libpq call: the rows, or EDatabaseError with the server's SQLSTATE.
// The columns (when `res` has none yet) and rows of a successful result, added to `res`.
void acrescentarLinhas(PGresult* r, Resultado& res)
{
    const int n = PQntuples(r);
    const int m = PQnfields(r);
    if (res.colunas.empty()) {
        for (int c = 0; c < m; ++c) {
            res.colunas.push_back(QString::fromUtf8(PQfname(r, c)));
            res.tipos.push_back(PQftype(r, c));
        }
    }
    res.linhas.reserve(res.linhas.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::vector<Valor> linha;
        linha.reserve(static_cast<size_t>(m));
        // a column that repeats the row above's text (a unit, a tax code, a zero) shares its string
        const std::vector<Valor>* acima = res.linhas.empty() ? nullptr : &res.linhas.back();
        for (int c = 0; c < m; ++c) {
            if (PQgetisnull(r, i, c)) {
                linha.emplace_back();
                continue;
            }
            const QUtf8StringView bytes(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            const Valor* anterior = acima && static_cast<size_t>(c) < acima->size() ? &(*acima)[static_cast<size_t>(c)] : nullptr;
            if (anterior && *anterior && QAnyStringView::equal(QStringView(**anterior), bytes))
                linha.push_back(*anterior);
            else
                linha.emplace_back(bytes.toString());
        }
        res.linhas.push_back(std::move(linha));
    }
}

// The error of a failed result (or of the connection, where there is none); the result is freed.
EDatabaseError erroDe(PGconn* conn, PGresult* r)
{
    QString msg;
    QString estado;
    QString contexto;
    if (r) {
        msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        estado = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        contexto = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_CONTEXT));
        PQclear(r);
    }
    if (msg.isEmpty()) msg = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    EDatabaseError e(msg, estado);
    e.DefinirContexto(contexto);
    return e;
}

Resultado lerResultado(PGconn* conn, PGresult* r)
{
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw erroDe(conn, r);
    Resultado res;
    res.afetadas = QByteArray(PQcmdTuples(r)).toInt();
    acrescentarLinhas(r, res);
    PQclear(r);
    return res;
}

// The parameters as the text libpq sends (a null is a null pointer).
struct Textos {
    explicit Textos(const std::vector<Valor>& parametros)
    {
        textos.reserve(parametros.size());
        for (const Valor& v : parametros) {
            textos.push_back(v ? v->toUtf8() : QByteArray());
            ponteiros.push_back(v ? textos.back().constData() : nullptr);
        }
    }
    std::vector<QByteArray> textos;
    std::vector<const char*> ponteiros;
};

// The statements prepared on each connection, by their text (hashed: the texts are long, and many
// begin alike).
struct Preparados {
    int pid = 0;
    QHash<QString, QByteArray> nomes;
    int proximo = 0;
};
Observador g_observador;
ObservadorEnvio g_observadorEnvio;
int g_viagem = 0;          // the trip the statements observed now travel in (0: each alone)
int g_ultimaViagem = 0;

void observar(const QString& sql, const std::vector<Valor>& parametros, bool preparado)
{
    if (g_observador) g_observador(sql, parametros, preparado);
    if (g_observadorEnvio) g_observadorEnvio(Envio{sql, parametros, preparado, g_viagem, false});
}

// The statements observed while it lives travel together in one trip.
struct MesmaViagem {
    MesmaViagem() { g_viagem = ++g_ultimaViagem; }
    ~MesmaViagem() { g_viagem = 0; }
    MesmaViagem(const MesmaViagem&) = delete;
    MesmaViagem& operator=(const MesmaViagem&) = delete;
};

std::mutex g_preparadosMutex;
std::map<PGconn*, Preparados> g_preparados;

// The name of `sql` prepared on the connection; `novo` when it still has to be prepared there.
QByteArray nomePreparado(PGconn* conn, const QString& sql, bool& novo)
{
    std::lock_guard<std::mutex> lock(g_preparadosMutex);
    Preparados& p = g_preparados[conn];
    // A connection opened again (or another one at the same address) starts with none.
    const int pid = PQbackendPID(conn);
    if (p.pid != pid) p = Preparados{pid, {}, 0};
    const auto it = p.nomes.constFind(sql);
    novo = it == p.nomes.constEnd();
    if (!novo) return it.value();
    QByteArray nome = "qvr_pd_" + QByteArray::number(++p.proximo);
    p.nomes.insert(sql, nome);
    return nome;
}

void esquecerPreparado(PGconn* conn, const QString& sql)
{
    std::lock_guard<std::mutex> lock(g_preparadosMutex);
    g_preparados[conn].nomes.remove(sql);
}

}  // namespace

void ObservarInstrucoes(Observador observador) { g_observador = std::move(observador); }

void ObservarFronteira(const QString& sql) { observar(sql, {}, false); }

void ObservarEnvios(ObservadorEnvio observador) { g_observadorEnvio = std::move(observador); }

void ObservarComando(const QString& sql)
{
    static const std::vector<Valor> nenhum;
    if (g_observadorEnvio) g_observadorEnvio(Envio{sql, nenhum, false, 0, true});
}

Resultado Executa(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros)
{
    observar(sql, parametros, false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    PGconn* conn = conexaoLivre(db);
    if (!conn) return pelaCamadaSql(db, sql, parametros);

    const Textos t(parametros);
    PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), static_cast<int>(t.ponteiros.size()), nullptr,
                               t.ponteiros.data(), nullptr, nullptr, 0);
    return lerResultado(conn, r);
}

namespace {
// The statement's name on the connection, prepared there (waiting for it) the first time.
QByteArray prepararUmaVez(PGconn* conn, const QString& sql, int parametros)
{
    bool novo = false;
    const QByteArray nome = nomePreparado(conn, sql, novo);
    if (novo) {
        try {
            lerResultado(conn, PQprepare(conn, nome.constData(), sql.toUtf8().constData(), parametros, nullptr));
        } catch (...) {
            esquecerPreparado(conn, sql);
            throw;
        }
    }
    return nome;
}
}  // namespace

Resultado ExecutaPreparado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros)
{
    observar(sql, parametros, true);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    PGconn* conn = conexaoLivre(db);
    if (!conn) return pelaCamadaSql(db, sql, parametros);
    const Textos t(parametros);
    for (int tentativa = 0;; ++tentativa) {
        const QByteArray nome = prepararUmaVez(conn, sql, static_cast<int>(parametros.size()));
        try {
            return lerResultado(conn, PQexecPrepared(conn, nome.constData(), static_cast<int>(t.ponteiros.size()),
                                                     t.ponteiros.data(), nullptr, nullptr, 0));
        } catch (const EDatabaseError& e) {
            // a table's columns changed since it was prepared ("cached plan must not change result
            // type"): prepared again under a new name, once, where no transaction was aborted by it
            if (e.SqlState() != QLatin1String("0A000")) throw;
            esquecerPreparado(conn, sql);
            if (tentativa > 0 || PQtransactionStatus(conn) != PQTRANS_IDLE) throw;
        }
    }
}

void Preparar(QSqlDatabase db, const QString& sql, int parametros)
{
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (PGconn* conn = conexaoLivre(db)) prepararUmaVez(conn, sql, parametros);
}

Lote::Lote(QSqlDatabase db) : m_db(db) {}

Lote::~Lote() { Concluir(); }

Lote::Lote(Lote&& outro) noexcept
    : m_db(outro.m_db),
      m_itens(std::move(outro.m_itens)),
      m_espera(outro.m_espera),
      m_enquanto(std::move(outro.m_enquanto)),
      m_conn(std::exchange(outro.m_conn, nullptr)),
      m_pid(outro.m_pid),
      m_adiantados(std::exchange(outro.m_adiantados, 0)),
      m_enviadas(std::move(outro.m_enviadas)),
      m_falhouEnvio(std::exchange(outro.m_falhouEnvio, false)),
      m_erroEnvio(std::move(outro.m_erroEnvio))
{
    if (m_conn) registrarAdiantado(m_conn, this);
}

Lote& Lote::operator=(Lote&& outro) noexcept
{
    if (this == &outro) return *this;
    Concluir();
    m_db = outro.m_db;
    m_itens = std::move(outro.m_itens);
    m_espera = outro.m_espera;
    m_enquanto = std::move(outro.m_enquanto);
    m_conn = std::exchange(outro.m_conn, nullptr);
    m_pid = outro.m_pid;
    m_adiantados = std::exchange(outro.m_adiantados, 0);
    m_enviadas = std::move(outro.m_enviadas);
    m_falhouEnvio = std::exchange(outro.m_falhouEnvio, false);
    m_erroEnvio = std::move(outro.m_erroEnvio);
    if (m_conn) registrarAdiantado(m_conn, this);
    return *this;
}

// What left ahead and was never sent: its trip ended, the answers read and dropped (the statements
// queued after it are not sent), so the connection leaves the pipeline.
void Lote::Concluir() noexcept
{
    if (!m_conn) return;
    try {
        m_itens.erase(m_itens.begin() + static_cast<std::ptrdiff_t>(std::min(m_adiantados, m_itens.size())), m_itens.end());
        for (Item& it : m_itens) {
            it.retorno = {};
            it.bruto = {};
        }
        m_enquanto = {};
        Enviar();
    } catch (...) {
    }
    if (m_conn) {
        registrarAdiantado(m_conn, nullptr);
        m_conn = nullptr;
    }
}

void Lote::Adicionar(const QString& sql, std::vector<Valor> parametros, Retorno retorno)
{
    m_itens.push_back({sql, std::move(parametros), std::move(retorno), false, {}});
}

void Lote::AdicionarPreparado(const QString& sql, std::vector<Valor> parametros, Retorno retorno)
{
    m_itens.push_back({sql, std::move(parametros), std::move(retorno), true, {}});
}

void Lote::AdicionarPreparadoBruto(const QString& sql, std::vector<Valor> parametros, RetornoBruto retorno)
{
    m_itens.push_back({sql, std::move(parametros), {}, true, std::move(retorno)});
}

namespace {

// The column names of a result: the thread's last lists are compared with libpq's names before a
// new list is made (a statement run note after note would otherwise turn its hundred names into
// strings at every run).
std::shared_ptr<const std::vector<QString>> colunasDoResultado(PGresult* r)
{
    struct Conhecida {
        std::vector<QByteArray> bytes;  // as libpq gives them
        std::shared_ptr<const std::vector<QString>> nomes;
    };
    thread_local std::vector<Conhecida> conhecidas;
    const int m = PQnfields(r);
    for (const Conhecida& c : conhecidas) {
        if (static_cast<int>(c.bytes.size()) != m) continue;
        int k = 0;
        while (k < m && c.bytes[static_cast<size_t>(k)] == PQfname(r, k)) ++k;
        if (k == m) return c.nomes;
    }
    Conhecida nova;
    auto nomes = std::make_shared<std::vector<QString>>();
    nomes->reserve(static_cast<size_t>(m));
    nova.bytes.reserve(static_cast<size_t>(m));
    for (int c = 0; c < m; ++c) {
        nova.bytes.emplace_back(PQfname(r, c));
        nomes->push_back(QString::fromUtf8(nova.bytes.back()));
    }
    nova.nomes = std::move(nomes);
    if (conhecidas.size() >= 32) conhecidas.erase(conhecidas.begin());
    conhecidas.push_back(nova);
    return nova.nomes;
}

}  // namespace

Bruto::Bruto(PGresult* r) : m_r(r), m_linhas(PQntuples(r)), m_colunas(colunasDoResultado(r)) {}

Bruto::Bruto(const Resultado& r)
    : m_linhas(static_cast<int>(r.linhas.size())), m_colunas(std::make_shared<const std::vector<QString>>(r.colunas))
{
    m_valores.reserve(r.linhas.size());
    for (const std::vector<pgdireto::Valor>& l : r.linhas) {
        std::vector<std::optional<QByteArray>> v;
        v.reserve(l.size());
        for (const pgdireto::Valor& x : l) v.push_back(x ? std::optional<QByteArray>(x->toUtf8()) : std::nullopt);
        m_valores.push_back(std::move(v));
    }
}

Bruto::~Bruto()
{
    if (m_r) PQclear(m_r);
}

bool Bruto::Nulo(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= static_cast<int>(m_colunas->size())) return true;
    if (m_r) return PQgetisnull(m_r, linha, coluna) != 0;
    const auto& l = m_valores[static_cast<size_t>(linha)];
    return static_cast<size_t>(coluna) >= l.size() || !l[static_cast<size_t>(coluna)];
}

bool Bruto::Valor(int linha, int coluna, QByteArrayView& valor) const
{
    if (linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= static_cast<int>(m_colunas->size())) return false;
    if (m_r) {
        if (PQgetisnull(m_r, linha, coluna)) return false;
        valor = QByteArrayView(PQgetvalue(m_r, linha, coluna), PQgetlength(m_r, linha, coluna));
        return true;
    }
    const auto& l = m_valores[static_cast<size_t>(linha)];
    if (static_cast<size_t>(coluna) >= l.size() || !l[static_cast<size_t>(coluna)]) return false;
    valor = QByteArrayView(*l[static_cast<size_t>(coluna)]);
    return true;
}

namespace {

struct ErroLote {
    QString mensagem, estado;
};

ErroLote erroDoResultado(PGconn* conn, PGresult* r)
{
    ErroLote e;
    if (r) {
        e.mensagem = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        e.estado = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    }
    if (e.mensagem.isEmpty()) e.mensagem = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return e;
}

// The results of one command of the pipeline, up to its end (a null result). A connection whose
// last query of the SQL layer (read row by row) was left before its end keeps that mode for the
// first command of the next pipeline: its rows then come one result each and are gathered into
// `linhas`, before the command's last result.
// Until a whole result is in or `ate` passes, the socket polled without sleeping (no limit: nothing).
void esperarAtivamente(PGconn* conn, std::chrono::steady_clock::time_point ate)
{
    while (PQisBusy(conn) && std::chrono::steady_clock::now() < ate)
        if (PQconsumeInput(conn) != 1) return;
}

PGresult* resultadoDoComando(PGconn* conn, Resultado& linhas, bool& linhaALinha, std::chrono::steady_clock::time_point ate = {})
{
    esperarAtivamente(conn, ate);
    PGresult* r = PQgetResult(conn);
    linhaALinha = false;
    while (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
        linhaALinha = true;
        acrescentarLinhas(r, linhas);
        PQclear(r);
        r = PQgetResult(conn);
    }
    if (!r) return nullptr;
    while (PGresult* resto = PQgetResult(conn)) PQclear(resto);
    return r;
}

// The statements itens[de, ate) sent into the connection's pipeline (entered before), each prepared
// there first where the connection has not prepared it, `enviados` getting them in order. False
// when one could not be sent (the ones before it are in the pipeline).
// (`Enviada`: an item's index and whether its preparation travelled before it.)
template <typename Item, typename Enviada>
bool enviarItens(PGconn* conn, const std::vector<Item>& itens, size_t de, size_t ate, std::vector<Enviada>& enviados)
{
    bool falhouEnvio = false;
    for (size_t k = de; k < ate && !falhouEnvio; ++k) {
        const Item& it = itens[k];
        const Textos t(it.parametros);
        const int n = static_cast<int>(t.ponteiros.size());
        int ok = 0;
        if (it.preparado) {
            bool novo = false;
            const QByteArray nome = nomePreparado(conn, it.sql, novo);
            if (novo) {
                if (PQsendPrepare(conn, nome.constData(), it.sql.toUtf8().constData(), n, nullptr) != 1) {
                    esquecerPreparado(conn, it.sql);
                    falhouEnvio = true;
                    break;
                }
                enviados.push_back({k, true});
            }
            ok = PQsendQueryPrepared(conn, nome.constData(), n, t.ponteiros.data(), nullptr, nullptr, 0);
        } else {
            ok = PQsendQueryParams(conn, it.sql.toUtf8().constData(), n, nullptr, t.ponteiros.data(), nullptr, nullptr, 0);
        }
        if (ok != 1) {
            falhouEnvio = true;
            break;
        }
        enviados.push_back({k, false});
    }
    return !falhouEnvio;
}

// One trip: itens[ini, fim) sent (the first `jaEnviados` of them left ahead, `enviados` holding
// them, the pipeline entered then), its Sync, and the answers read in order.
template <typename Item, typename Enviada>
void enviarViagem(PGconn* conn, const std::vector<Item>& itens, size_t ini, size_t fim, std::vector<Resultado>& res,
                  std::vector<ResultadoBruto>& brutos, std::chrono::microseconds espera, std::function<void()>* enquanto,
                  std::vector<Enviada> enviados, size_t jaEnviados = 0, bool falhouAntes = false, QString erroAntes = {})
{
    if (jaEnviados == 0 && PQenterPipelineMode(conn) != 1)
        throw EDatabaseError(QStringLiteral("Não foi possível enviar as instruções ao banco de dados: ") +
                             QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    enviados.reserve(fim - ini);
    bool falhouEnvio = falhouAntes;
    if (!falhouEnvio) falhouEnvio = !enviarItens(conn, itens, ini + jaEnviados, fim, enviados);
    const QString erroEnvio =
        falhouEnvio ? (falhouAntes ? erroAntes : QString::fromUtf8(PQerrorMessage(conn)).trimmed()) : QString();
    std::optional<ErroLote> erro;
    std::exception_ptr erroEnquanto;
    if (PQpipelineSync(conn) != 1) {
        erro = ErroLote{QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QString()};
    } else {
        if (enquanto && *enquanto) {
            // the trip has left (the Sync flushes it): the caller's own work while the server runs it
            try {
                (*enquanto)();
            } catch (...) {
                erroEnquanto = std::current_exception();
            }
            *enquanto = nullptr;
        }
        const auto ate = espera.count() > 0 ? std::chrono::steady_clock::now() + espera : std::chrono::steady_clock::time_point{};
        for (const Enviada& e : enviados) {
            Resultado linhas;
            bool linhaALinha = false;
            PGresult* r = resultadoDoComando(conn, linhas, linhaALinha, ate);
            const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
            const bool bom = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
            if (!bom && st != PGRES_PIPELINE_ABORTED && !erro) erro = erroDoResultado(conn, r);
            if (e.prepare) {
                if (!bom) esquecerPreparado(conn, itens[e.item].sql);
                if (r) PQclear(r);
            } else if (bom && linhaALinha) {
                linhas.afetadas = QByteArray(PQcmdTuples(r)).toInt();
                PQclear(r);
                if (itens[e.item].bruto) brutos[e.item] = std::make_shared<const Bruto>(linhas);
                res.push_back(std::move(linhas));
            } else if (bom && itens[e.item].bruto) {
                brutos[e.item] = std::make_shared<const Bruto>(r);
                res.emplace_back();
            } else if (bom && itens[e.item].retorno) {
                res.push_back(lerResultado(conn, r));
            } else if (bom) {
                PQclear(r);  // nobody reads it
                res.emplace_back();
            } else {
                if (r) PQclear(r);
                res.emplace_back();
            }
        }
        // Up to the trip's Sync.
        for (int vazios = 0; PQstatus(conn) == CONNECTION_OK && vazios < 3;) {
            esperarAtivamente(conn, ate);
            PGresult* r = PQgetResult(conn);
            if (!r) {
                ++vazios;
                continue;
            }
            const ExecStatusType st = PQresultStatus(r);
            if (st != PGRES_PIPELINE_SYNC && st != PGRES_PIPELINE_ABORTED && !erro) erro = erroDoResultado(conn, r);
            PQclear(r);
            if (st == PGRES_PIPELINE_SYNC) break;
        }
    }
    PQexitPipelineMode(conn);
    if (erroEnquanto) std::rethrow_exception(erroEnquanto);
    if (erro) throw EDatabaseError(erro->mensagem, erro->estado);
    if (falhouEnvio)
        throw EDatabaseError(QStringLiteral("Não foi possível enviar as instruções ao banco de dados: ") + erroEnvio);
}

}  // namespace

void Lote::Adiantar()
{
    if (m_falhouEnvio || m_itens.size() <= m_adiantados || m_itens.size() >= kPorViagem) return;
    if (!m_conn) {
        if (!m_db.isValid() || !m_db.isOpen()) return;
        PGconn* conn = conexaoLivre(m_db);
        if (!conn || PQpipelineStatus(conn) != PQ_PIPELINE_OFF || PQenterPipelineMode(conn) != 1) return;
        m_conn = conn;
        m_pid = PQbackendPID(conn);
        registrarAdiantado(conn, this);
    }
    if (!enviarItens(m_conn, m_itens, m_adiantados, m_itens.size(), m_enviadas) || PQflush(m_conn) != 0) {
        m_falhouEnvio = true;
        m_erroEnvio = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    }
    m_adiantados = m_itens.size();
}

void Lote::Enviar()
{
    // what left ahead: its connection, and the statements the trip already holds
    PGconn* adiantada = std::exchange(m_conn, nullptr);
    std::vector<Adiantada> enviadas;
    enviadas.swap(m_enviadas);
    const size_t jaEnviados = std::exchange(m_adiantados, 0);
    const bool falhouAntes = std::exchange(m_falhouEnvio, false);
    QString erroAntes;
    erroAntes.swap(m_erroEnvio);
    if (adiantada) registrarAdiantado(adiantada, nullptr);
    std::vector<Item> itens;
    itens.swap(m_itens);
    std::function<void()> enquanto;
    enquanto.swap(m_enquanto);
    if (itens.empty()) {
        if (enquanto) enquanto();
        return;
    }
    if (!adiantada && (!m_db.isValid() || !m_db.isOpen()))
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    // the session the statements went ahead to must still be the connection's: one closed (and
    // maybe opened again, even at the same address) lost them with its transaction
    if (adiantada && (!m_db.isValid() || !m_db.isOpen() || handleLibpq(m_db) != adiantada || PQbackendPID(adiantada) != m_pid))
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados foi perdida antes do fim das instruções."),
                             QStringLiteral("08006"));
    std::vector<Resultado> res;
    res.reserve(itens.size());
    std::vector<ResultadoBruto> brutos(itens.size());
    if (PGconn* conn = adiantada ? adiantada : conexaoLivre(m_db)) {
        for (size_t i = 0; i < itens.size(); i += kPorViagem) {
            const size_t fim = std::min(itens.size(), i + kPorViagem);
            if (g_observador || g_observadorEnvio) {
                MesmaViagem viagem;
                for (size_t k = i; k < fim; ++k) observar(itens[k].sql, itens[k].parametros, itens[k].preparado);
            }
            if (i == 0 && adiantada)
                enviarViagem(conn, itens, i, fim, res, brutos, m_espera, &enquanto, std::move(enviadas), jaEnviados,
                             falhouAntes, erroAntes);
            else
                enviarViagem(conn, itens, i, fim, res, brutos, m_espera, &enquanto, std::vector<Adiantada>{});
        }
    } else {
        if (enquanto) enquanto();
        for (size_t i = 0; i < itens.size(); ++i) {
            const Item& it = itens[i];
            res.push_back(it.preparado ? ExecutaPreparado(m_db, it.sql, it.parametros) : Executa(m_db, it.sql, it.parametros));
            if (it.bruto) brutos[i] = std::make_shared<const Bruto>(res.back());
        }
    }
    for (size_t i = 0; i < itens.size(); ++i) {
        if (itens[i].bruto) itens[i].bruto(brutos[i]);
        else if (itens[i].retorno) itens[i].retorno(res[i]);
    }
}

void Lote::Abandonar() noexcept
{
    Concluir();
    m_itens.clear();
    m_enquanto = {};
}

void AbandonarAdiantado(QSqlDatabase db) noexcept
{
    PGconn* conn = db.isValid() && db.isOpen() ? handleLibpq(db) : nullptr;
    if (!conn) return;
    Lote* adiantado = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_adiantadosMutex);
        const auto it = g_adiantados.find(conn);
        if (it != g_adiantados.end()) adiantado = it->second;
    }
    if (adiantado) adiantado->Abandonar();
}

bool AceitaLibpq(QSqlDatabase db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    return h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
}

bool ForaDeTransacao(QSqlDatabase db)
{
    PGconn* conn = db.isValid() && db.isOpen() ? conexaoLivre(db) : nullptr;
    return conn && PQtransactionStatus(conn) == PQTRANS_IDLE;
}

LeituraUnica::LeituraUnica(QSqlDatabase db) : m_db(db), m_propria(ForaDeTransacao(db))
{
    if (m_propria) Executa(m_db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
}

LeituraUnica::~LeituraUnica()
{
    // it only read: ending it changes nothing, and a failure to end it leaves nothing to keep
    if (!m_propria || !Conectada(m_db)) return;
    try {
        Executa(m_db, QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

bool Conectada(QSqlDatabase db)
{
    PGconn* conn = db.isValid() && db.isOpen() ? handleLibpq(db) : nullptr;
    return conn && PQstatus(conn) == CONNECTION_OK;
}

Enviado::Enviado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros)
    : Enviado(db, sql, parametros, false)
{
}

Enviado::Enviado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros, bool preparado)
{
    observar(sql, parametros, preparado);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    PGconn* conn = conexaoLivre(db);
    if (!conn) throw EDatabaseError(QStringLiteral("A conexão não aceita instruções enviadas sem esperar (libpq)."));
    const Textos t(parametros);
    if (!preparado) {
        if (PQsendQueryParams(conn, sql.toUtf8().constData(), static_cast<int>(t.ponteiros.size()), nullptr,
                              t.ponteiros.data(), nullptr, nullptr, 0) != 1)
            throw EDatabaseError(QStringLiteral("Não foi possível enviar a instrução ao banco de dados: ") +
                                 QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        m_conn = conn;
        return;
    }
    const QByteArray nome = prepararUmaVez(conn, sql, static_cast<int>(parametros.size()));
    if (PQsendQueryPrepared(conn, nome.constData(), static_cast<int>(t.ponteiros.size()), t.ponteiros.data(), nullptr,
                            nullptr, 0) != 1)
        throw EDatabaseError(QStringLiteral("Não foi possível enviar a instrução ao banco de dados: ") +
                             QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    m_conn = conn;
}

int Enviado::Socket() const { return m_conn ? PQsocket(m_conn) : -1; }

bool Enviado::Pronto()
{
    if (!m_conn) return true;
    if (PQconsumeInput(m_conn) != 1) return true;
    return PQisBusy(m_conn) == 0;
}

namespace {

// Waits up to `ms` for the statement on `conn` to end; false when it still runs.
bool TerminouEm(PGconn* conn, int ms)
{
    pollfd p{PQsocket(conn), POLLIN, 0};
    if (p.fd < 0) return true;
    if (PQconsumeInput(conn) != 1 || PQisBusy(conn) == 0) return true;
    if (poll(&p, 1, ms) <= 0) return false;
    return PQconsumeInput(conn) != 1 || PQisBusy(conn) == 0;
}

}  // namespace

Enviado::~Enviado()
{
    if (!m_conn) return;
    // not received: the server stops it, and what it still sends is read and dropped. A cancel that
    // reaches the server before the statement began does nothing, so it goes again while it still runs.
    if (PGcancel* c = PQgetCancel(m_conn)) {
        for (int i = 0; i < 100; ++i) {
            char erro[256];
            PQcancel(c, erro, sizeof erro);
            if (TerminouEm(m_conn, 50)) break;
        }
        PQfreeCancel(c);
    }
    while (PGresult* r = PQgetResult(m_conn)) PQclear(r);
}

Resultado Enviado::Receber()
{
    if (!m_conn) throw EDatabaseError(QStringLiteral("A instrução enviada já foi recebida."));
    PGconn* conn = m_conn;
    m_conn = nullptr;
    Resultado linhas;
    bool linhaALinha = false;
    PGresult* r = resultadoDoComando(conn, linhas, linhaALinha);
    Resultado res = lerResultado(conn, r);
    if (!linhaALinha) return res;
    linhas.afetadas = res.afetadas;
    return linhas;
}

Fluxo::Fluxo(QSqlDatabase db, const std::vector<Instrucao>& antes, const QString& sql, const std::vector<Valor>& parametros,
             const QStringList& depois)
{
    {
        MesmaViagem viagem;
        for (const auto& [texto, valores] : antes) observar(texto, valores, false);
        observar(sql, parametros, false);
        for (const QString& texto : depois) observar(texto, {}, false);
    }
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    PGconn* conn = conexaoLivre(db);
    if (!conn) throw EDatabaseError(QStringLiteral("A conexão não aceita instruções lidas linha a linha (libpq)."));
    if (PQenterPipelineMode(conn) != 1)
        throw EDatabaseError(QStringLiteral("Não foi possível enviar as instruções ao banco de dados: ") +
                             QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    const auto enviar = [conn](const QString& texto, const std::vector<Valor>& valores) {
        const Textos t(valores);
        return PQsendQueryParams(conn, texto.toUtf8().constData(), static_cast<int>(t.ponteiros.size()), nullptr,
                                 t.ponteiros.data(), nullptr, nullptr, 0) == 1;
    };
    bool ok = true;
    for (const auto& [texto, valores] : antes)
        if (ok && (ok = enviar(texto, valores))) ++m_antes;
    if (ok) ok = enviar(sql, parametros);
    for (const QString& texto : depois)
        if (ok && (ok = enviar(texto, {}))) ++m_depois;
    const QString erroEnvio = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const bool sincronizado = PQpipelineSync(conn) == 1;
    m_conn = conn;
    if (ok && sincronizado) return;
    // what was sent is read and dropped, then the pipeline left
    terminar();
    throw EDatabaseError(QStringLiteral("Não foi possível enviar as instruções ao banco de dados: ") + erroEnvio);
}

Fluxo::~Fluxo()
{
    if (m_conn) Cancelar();
    if (m_atual) PQclear(m_atual);
}

void Fluxo::falhar(PGresult* r)
{
    const EDatabaseError e = erroDe(m_conn, r);
    if (m_atual) PQclear(m_atual);
    m_atual = nullptr;
    terminar();
    throw e;
}

// A statement of `antes` or `depois`: its outcome, up to its end.
void Fluxo::lerComandoSimples()
{
    PGresult* r = PQgetResult(m_conn);
    // rows one by one where a query of the SQL layer left that mode behind
    while (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
        PQclear(r);
        r = PQgetResult(m_conn);
    }
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) falhar(r);
    PQclear(r);
    while (PGresult* resto = PQgetResult(m_conn)) PQclear(resto);
}

bool Fluxo::Proxima()
{
    if (!m_conn) return false;
    if (m_atual) {
        if (++m_linha < m_linhasAtual) return true;
        PQclear(m_atual);
        m_atual = nullptr;
    }
    for (; m_antes > 0; --m_antes) lerComandoSimples();
    if (!m_principal) {
        m_principal = true;
        // where libpq refuses it the result comes whole, read all the same
        PQsetSingleRowMode(m_conn);
    }
    while (!m_fimPrincipal) {
        PGresult* r = PQgetResult(m_conn);
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) falhar(r);
        if (m_nomes.empty()) {
            for (int c = 0; c < PQnfields(r); ++c) {
                m_nomes.push_back(QString::fromUtf8(PQfname(r, c)));
                m_tipos.push_back(PQftype(r, c));
            }
        }
        if (st == PGRES_TUPLES_OK) {
            // the statement's end: nothing of it comes after this one
            while (PGresult* resto = PQgetResult(m_conn)) PQclear(resto);
            m_fimPrincipal = true;
        }
        if (PQntuples(r) > 0) {
            m_atual = r;
            m_linha = 0;
            m_linhasAtual = PQntuples(r);
            return true;
        }
        PQclear(r);
    }
    for (; m_depois > 0; --m_depois) lerComandoSimples();
    terminar();
    return false;
}

void Fluxo::Linha(std::vector<std::pair<const char*, int>>& valores) const
{
    const int n = PQnfields(m_atual);
    valores.resize(size_t(n));
    for (int c = 0; c < n; ++c)
        valores[size_t(c)] = {PQgetvalue(m_atual, m_linha, c), PQgetisnull(m_atual, m_linha, c) ? -1 : PQgetlength(m_atual, m_linha, c)};
}

// Up to the trip's Sync, what is left dropped; then out of the pipeline. While cancelling, the
// cancel goes again every so many rows dropped: one that reached the server before the statement
// began did nothing.
void Fluxo::terminar()
{
    if (!m_conn) return;
    PGconn* conn = m_conn;
    m_conn = nullptr;
    PGcancel* cancelar = m_cancelando ? PQgetCancel(conn) : nullptr;
    const auto pedirCancelamento = [cancelar] {
        char erro[256];
        if (cancelar) PQcancel(cancelar, erro, sizeof erro);
    };
    pedirCancelamento();
    // each command ends in one null result: two in a row, nothing is left to come
    for (int vazios = 0, descartadas = 0; PQstatus(conn) == CONNECTION_OK;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            if (++vazios == 2) break;
            continue;
        }
        vazios = 0;
        const ExecStatusType st = PQresultStatus(r);
        PQclear(r);
        if (st == PGRES_PIPELINE_SYNC) break;
        if (st == PGRES_SINGLE_TUPLE && ++descartadas % 10000 == 0) pedirCancelamento();
    }
    if (cancelar) PQfreeCancel(cancelar);
    PQexitPipelineMode(conn);
}

void Fluxo::Cancelar()
{
    if (m_atual) PQclear(m_atual);
    m_atual = nullptr;
    if (!m_conn) return;
    // nothing runs any more once the statements are done: only their ends left to read
    m_cancelando = m_principal ? !m_fimPrincipal : true;
    terminar();
}

void Fluxo::Abandonar()
{
    if (m_atual) PQclear(m_atual);
    m_atual = nullptr;
    m_conn = nullptr;
}

std::pair<QString, std::vector<Valor>> ParaPosicionais(const QString& sql, const ParametrosNomeados& parametros)
{
    // longest names first, so ":pNome2" is never taken for ":pNome"
    std::vector<const std::pair<QString, QVariant>*> ordem;
    for (const auto& p : parametros) ordem.push_back(&p);
    std::sort(ordem.begin(), ordem.end(), [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
    QString texto = sql;
    std::vector<Valor> valores(parametros.size());
    for (size_t i = 0; i < ordem.size(); ++i) {
        const QString nome = ordem[i]->first.startsWith(u':') ? ordem[i]->first : u':' + ordem[i]->first;
        texto.replace(nome, QStringLiteral("$%1").arg(i + 1));
        const QVariant& v = ordem[i]->second;
        if (v.isNull()) continue;
        if (v.metaType().id() == QMetaType::QDate) valores[i] = v.toDate().toString(Qt::ISODate);
        else if (v.metaType().id() == QMetaType::Bool) valores[i] = v.toBool() ? QStringLiteral("t") : QStringLiteral("f");
        else valores[i] = v.toString();
    }
    return {texto, valores};
}

Resultado ExecutaNomeado(QSqlDatabase db, const QString& sql, const ParametrosNomeados& parametros)
{
    const auto [texto, valores] = ParaPosicionais(sql, parametros);
    return Executa(db, texto, valores);
}

Resultado ExecutaNomeadoPreparado(QSqlDatabase db, const QString& sql, const ParametrosNomeados& parametros)
{
    const auto [texto, valores] = ParaPosicionais(sql, parametros);
    return ExecutaPreparado(db, texto, valores);
}

bool LinhaDireta::Nulo(int coluna) const
{
    if (m_valores) return !(*m_valores)[static_cast<size_t>(coluna)];
    return PQgetisnull(m_r, m_i, coluna) != 0;
}

QString LinhaDireta::Texto(int coluna, QString* anterior) const
{
    if (m_valores) {
        const Valor& v = (*m_valores)[static_cast<size_t>(coluna)];
        return v ? *v : QString();
    }
    if (PQgetisnull(m_r, m_i, coluna)) return QString();
    const QUtf8StringView bytes(PQgetvalue(m_r, m_i, coluna), PQgetlength(m_r, m_i, coluna));
    if (!anterior) return bytes.toString();
    if (!QAnyStringView::equal(QStringView(*anterior), bytes)) *anterior = bytes.toString();
    return *anterior;
}

int LinhaDireta::Inteiro(int coluna) const
{
    if (m_valores) {
        const Valor& v = (*m_valores)[static_cast<size_t>(coluna)];
        return v ? v->toInt() : 0;
    }
    return PQgetisnull(m_r, m_i, coluna) ? 0 : std::atoi(PQgetvalue(m_r, m_i, coluna));
}

int LinhaDireta::Total() const { return m_r ? PQntuples(m_r) : m_total; }

void Percorrer(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros,
               const std::function<void(const LinhaDireta&)>& linha)
{
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    PGconn* conn = conexaoLivre(db);
    LinhaDireta l;
    if (!conn) {
        const Resultado res = pelaCamadaSql(db, sql, parametros);
        l.m_total = static_cast<int>(res.linhas.size());
        for (const std::vector<Valor>& v : res.linhas) {
            l.m_valores = &v;
            linha(l);
        }
        return;
    }
    const Textos t(parametros);
    PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), static_cast<int>(t.ponteiros.size()), nullptr,
                               t.ponteiros.data(), nullptr, nullptr, 0);
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK) {
        lerResultado(conn, r);  // raises the server's error (or gives back a result without rows)
        return;
    }
    struct Limpa {
        PGresult* r;
        ~Limpa() { PQclear(r); }
    } limpa{r};
    l.m_r = r;
    const int n = PQntuples(r);
    for (int i = 0; i < n; ++i) {
        l.m_i = i;
        linha(l);
    }
}

QVariant Converter(const Valor& v, unsigned tipo)
{
    switch (tipo) {
    case 16: return v ? QVariant(*v == QLatin1String("t")) : QVariant(QMetaType(QMetaType::Bool));
    case 20:
    case 21:
    case 23: return v ? QVariant(v->toLongLong()) : QVariant(QMetaType(QMetaType::LongLong));
    case 1082: return v ? QVariant(QDate::fromString(*v, Qt::ISODate)) : QVariant(QMetaType(QMetaType::QDate));
    case 1114: return v ? QVariant(QDateTime::fromString(*v, Qt::ISODate)) : QVariant(QMetaType(QMetaType::QDateTime));
    default: return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString));
    }
}

}  // namespace pgdireto
