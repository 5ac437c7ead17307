#include "platform/pg/escuta.h"

#include "platform/pg/pgdireto.h"

#include <QRegularExpression>
#include <QSocketNotifier>
#include <QSqlDriver>
#include <QTimer>

#include <libpq-fe.h>

#include <map>
#include <tuple>
#include <utility>

namespace pgdireto {
namespace {

// Listeners of a channel on one connection (its address and its server process: a connection
// opened again often lands at the address of the one closed): the last to go stops listening.
using Chave = std::tuple<::pg_conn*, int, QString>;
std::map<Chave, int>& Ouvintes()
{
    static std::map<Chave, int> m;
    return m;
}

// What libpq took in while the station's own statements ran waits in its queue: checked this often.
constexpr int kConferenciaMs = 500;

}  // namespace

Escuta::Escuta(QSqlDatabase db, const QString& canal, Aviso aviso, QObject* pai)
    : QObject(pai), m_db(db), m_canal(canal), m_aviso(std::move(aviso))
{
    m_fila = new QTimer(this);
    m_fila->setInterval(kConferenciaMs);
    connect(m_fila, &QTimer::timeout, this, [this] { entregar(); });
    Retomar();
}

void Escuta::Retomar()
{
    static const QRegularExpression kIdentificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (mesmaConexao()) return;
    if (!kIdentificador.match(m_canal).hasMatch() || !AceitaLibpq(m_db) || !m_db.isOpen()) return;
    const QVariant h = m_db.driver()->handle();
    ::pg_conn* conn = *static_cast<PGconn* const*>(h.constData());
    if (!conn || PQsocket(conn) < 0) return;
    Executa(m_db, QStringLiteral("LISTEN %1").arg(m_canal));
    m_conn = conn;
    m_pid = PQbackendPID(conn);
    ++Ouvintes()[{m_conn, m_pid, m_canal}];
    delete m_socket;
    m_socket = new QSocketNotifier(PQsocket(conn), QSocketNotifier::Read, this);
    connect(m_socket, &QSocketNotifier::activated, this, [this] { Conferir(); });
    m_fila->start();
}

Escuta::~Escuta()
{
    if (!m_conn || !mesmaConexao()) return;
    auto it = Ouvintes().find({m_conn, m_pid, m_canal});
    if (it != Ouvintes().end() && --it->second <= 0) {
        Ouvintes().erase(it);
        // the connection may have gone meanwhile: nothing to stop then
        if (m_db.isOpen() && Conectada(m_db) && PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            try {
                Executa(m_db, QStringLiteral("UNLISTEN %1").arg(m_canal));
            } catch (...) {
            }
        }
    }
}

bool Escuta::mesmaConexao()
{
    if (!m_conn) return false;
    // the connection closed or opened again under the same name is another libpq connection, and
    // another session on the server even where libpq put it at the old one's address
    const QVariant h = m_db.isOpen() && m_db.driver() ? m_db.driver()->handle() : QVariant();
    if (h.isValid() && *static_cast<PGconn* const*>(h.constData()) == m_conn && PQbackendPID(m_conn) == m_pid)
        return true;
    Ouvintes().erase({m_conn, m_pid, m_canal});
    m_conn = nullptr;
    m_socket->setEnabled(false);
    m_fila->stop();
    return false;
}

void Escuta::Conferir()
{
    if (!mesmaConexao()) return;
    if (PQisBusy(m_conn) != 0 || PQtransactionStatus(m_conn) == PQTRANS_ACTIVE) {
        // a statement of the station still running owns what the socket brings: the next check
        // looks again
        m_socket->setEnabled(false);
        return;
    }
    if (PQconsumeInput(m_conn) != 1) {
        // the connection dropped: nothing more will come on this socket
        m_socket->setEnabled(false);
        m_fila->stop();
        return;
    }
    entregar();
}

void Escuta::entregar()
{
    if (!mesmaConexao()) return;
    if (!m_socket->isEnabled() && PQisBusy(m_conn) == 0) m_socket->setEnabled(true);
    const int pid = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        const QString canal = QString::fromUtf8(n->relname);
        const QString carga = QString::fromUtf8(n->extra);
        const bool propria = n->be_pid == pid;
        PQfreemem(n);
        if (canal == m_canal && m_aviso) m_aviso(carga, propria);
    }
}

}  // namespace pgdireto
