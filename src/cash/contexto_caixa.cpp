/*
 * Supplies the cash code with its clock, its current host object and its per-station parameters.
 * The clock reads a replaceable source or the system time, then lays a forced date over it if one
 * is set. LinhaParametros copies a station's row into memory once, and its typed getters all look
 * values up in that copy through Valor.
 */
#include "cash/contexto_caixa.h"

#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <mutex>

namespace UFuncoesCaixa {

namespace {
// Guards g_fonte, g_forcada and g_fuso. The source is called with it held, so a source must not
// call the clock back: the mutex is not recursive.
std::mutex g_relogio;
std::function<QDateTime()> g_fonte;
std::optional<QDate> g_forcada;

HostCaixa g_hostPadrao;
HostCaixa* g_host = &g_hostPadrao;
}  // namespace

QDateTime RelogioNegocio::Agora()
{
    std::lock_guard<std::mutex> l(g_relogio);
    QDateTime agora = g_fonte ? g_fonte() : QDateTime::currentDateTime();
    // Only the date is replaced; the time of day keeps running.
    if (g_forcada) agora = QDateTime(*g_forcada, agora.time());
    return agora;
}

QDate RelogioNegocio::Hoje() { return Agora().date(); }

namespace {
// The system zone's offset from UTC, in seconds, valid from `desde` to before `ate` (ms since the epoch).
struct Fuso {
    qint64 desde = 0, ate = 0;
    int segundos = 0;
};
Fuso g_fuso;
constexpr qint64 kFusoMs = 60 * 1000;
}  // namespace

// Saves a time zone conversion on most readings by reusing the offset in g_fuso for up to a
// minute.
RelogioNegocio::Momento RelogioNegocio::AgoraLocal()
{
    std::lock_guard<std::mutex> l(g_relogio);
    QDateTime agora;
    if (g_fonte) {
        agora = g_fonte();
    } else {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        // The lower bound catches a system clock set back; the initial zero range makes the first
        // reading ask.
        if (ms < g_fuso.desde || ms >= g_fuso.ate) {
            const int segundos = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
            // kept only when the offset holds to the end of the minute (a change inside it is met
            // by asking again at every reading until it is past)
            const bool fixo = QDateTime::fromMSecsSinceEpoch(ms + kFusoMs).offsetFromUtc() == segundos;
            g_fuso = Fuso{ms, fixo ? ms + kFusoMs : ms, segundos};
        }
        // The shifted instant is labelled UTC so that date() and time() give local figures: with
        // an offset of -10800 seconds, 15:00 UTC reads as 12:00.
        agora = QDateTime::fromMSecsSinceEpoch(ms + qint64(g_fuso.segundos) * 1000, Qt::UTC);
    }
    return {g_forcada ? *g_forcada : agora.date(), agora.time()};
}

void RelogioNegocio::DefinirFonte(std::function<QDateTime()> fonte)
{
    std::lock_guard<std::mutex> l(g_relogio);
    g_fonte = std::move(fonte);
}

void RelogioNegocio::DefinirDataForcada(const QDate& data)
{
    std::lock_guard<std::mutex> l(g_relogio);
    g_forcada = data;
}

void RelogioNegocio::LimparDataForcada()
{
    std::lock_guard<std::mutex> l(g_relogio);
    g_forcada.reset();
}

std::optional<QDate> RelogioNegocio::DataForcada()
{
    std::lock_guard<std::mutex> l(g_relogio);
    return g_forcada;
}

HostCaixa& Host() { return *g_host; }
// The host is not owned and must outlive its use here; null brings the default back, so Host() has
// an object to return.
void DefinirHost(HostCaixa* host) { g_host = host ? host : &g_hostPadrao; }

LinhaParametros LinhaParametros::Ler(const QString& tabela, QSqlDatabase db)
{
    return lerLinha(tabela, db, funcoes::NumeroEstacao());
}

LinhaParametros LinhaParametros::Ler(const QString& tabela, QSqlDatabase db, int estacao)
{
    if (!funcoes::IdentificadorValido(tabela) || !funcoes::TabelaExiste(tabela, db)) return {};
    return lerLinha(tabela, db, estacao);
}

LinhaParametros LinhaParametros::lerLinha(const QString& tabela, QSqlDatabase db, int estacao)
{
    LinhaParametros p;
    // A table name cannot be a bound parameter and goes into the SQL text, so it is checked here
    // for both overloads.
    if (!funcoes::IdentificadorValido(tabela)) return p;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM %1 WHERE estacao = :pEst").arg(tabela),
                     {{QStringLiteral(":pEst"), estacao}});
    if (!q.next()) return p;
    p.existe_ = true;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) p.valores_.emplace_back(r.fieldName(i).toLower(), r.value(i));
    return p;
}

QVariant LinhaParametros::Valor(const QString& coluna) const
{
    const QString c = coluna.toLower();
    for (const auto& [n, v] : valores_)
        if (n == c) return v;
    return {};
}

QString LinhaParametros::Texto(const QString& coluna) const { return Valor(coluna).toString(); }

// A missing column, a null and any text outside these four count as false.
bool LinhaParametros::Logico(const QString& coluna) const
{
    const QVariant v = Valor(coluna);
    if (v.isNull()) return false;
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1");
}

int LinhaParametros::Inteiro(const QString& coluna) const { return Valor(coluna).toInt(); }

// Unlike the other overload, tells a stored 0 from a missing, blank or non-numeric value, which
// gives padrao.
int LinhaParametros::Inteiro(const QString& coluna, int padrao) const
{
    bool ok = false;
    const int v = Valor(coluna).toString().trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// Changes only the copy in memory, and marks the row as existing even when none was read.
void LinhaParametros::Definir(const QString& coluna, const QVariant& valor)
{
    const QString c = coluna.toLower();
    existe_ = true;
    for (auto& [n, v] : valores_)
        if (n == c) {
            v = valor;
            return;
        }
    valores_.emplace_back(c, valor);
}

Currency Moeda(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid()) return Currency();
    return Currency::fromString(valor.toString());
}

QString ModoArredondamentoEstacao(const LinhaParametros& geraisMovimento)
{
    const QString modo = geraisMovimento.Texto(QStringLiteral("modo_arredondamento")).trimmed().toUpper();
    return modo.isEmpty() ? QStringLiteral("A") : modo;
}

}  // namespace UFuncoesCaixa
