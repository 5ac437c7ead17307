#pragma once
// The server's notifications of one channel (LISTEN) on a connection of the SQL layer, handed to a
// function as they arrive, in the event loop: a view kept open reads again what another station
// changed, without asking the server over and over. The connection's socket wakes the listener;
// what libpq took in while the connection ran the station's own statements is picked up from its
// queue on a light local check (no round trip). One listener drains the connection's notifications:
// those of other channels are dropped. A connection libpq cannot take listens to nothing.

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSocketNotifier;
class QTimer;
struct pg_conn;

namespace pgdireto {

class Escuta : public QObject {
public:
    // `propria`: the notification came from this same connection (the station's own change).
    using Aviso = std::function<void(const QString& carga, bool propria)>;
    // `canal`: a plain identifier (letters, digits, underscore).
    Escuta(QSqlDatabase db, const QString& canal, Aviso aviso, QObject* pai = nullptr);
    ~Escuta() override;
    Escuta(const Escuta&) = delete;
    Escuta& operator=(const Escuta&) = delete;

    bool Ativa() const { return m_conn != nullptr; }
    // Hands over what has arrived (reads the socket when it has something).
    void Conferir();
    // Listens again on the connection as it is now: a reopened connection is a new session, which
    // has lost the LISTEN of the old one.
    void Retomar();

private:
    void entregar();
    bool mesmaConexao();

    QSqlDatabase m_db;
    QString m_canal;
    Aviso m_aviso;
    ::pg_conn* m_conn = nullptr;
    int m_pid = 0;  // the server process of the session that listens
    QSocketNotifier* m_socket = nullptr;
    QTimer* m_fila = nullptr;
};

}  // namespace pgdireto
