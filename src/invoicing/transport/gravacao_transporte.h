#pragma once
// The recordings of a transport document's row (cte or mdfe, by its descriptor), each one
// transaction: the row read under its lock, the request's journal row closed, the columns written.
// Serialization failures and deadlocks are retried. Recording the same answer again changes
// nothing; a cancelled or closed document takes no later authorisation, and only an authorised, open
// document takes a cancellation or a closing.

#include "invoicing/transport/situacao_transporte.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <stdexcept>

namespace transportdesk {

// The store the transport journal rows are kept under: one numbering per database.
inline constexpr int kLojaTransporte = 1;

struct RespostaTransporte {
    int cStat = 0;
    QString xMotivo;      // the protocol's reason text: the row's status
    QString chave;
    QString protocolo;
    QString recibo;
    QByteArray xml;       // the document with its protocol (procCTe, mdfeProc)
    QString nomeArquivo;  // bare file name
};

// A recording the row's state refuses (its message names why).
class ERecusaGravacao : public std::runtime_error {
public:
    explicit ERecusaGravacao(const QString& m) : std::runtime_error(m.toStdString()) {}
    QString Mensagem() const { return QString::fromStdString(what()); }
};

class GravacaoTransporte {
public:
    GravacaoTransporte(QSqlDatabase db, const Descritor& d);

    // "Salvar e Gerar": the signed bytes as they are, status "Gerado", the key; refused unless the
    // row is being entered.
    void GravarGerado(int numero, const QByteArray& assinado, const QString& chave);
    // The row back to "Em Digitação" ("Alterar"), its generated XML and key dropped: refused once
    // transmitted or while a request of it is pending.
    void Reabrir(int numero);
    // An authorisation (100, 150) or a denial (110, 301, 302). True when the row changed. This and
    // the events below, whose commit's answer was lost, are found by their protocol once the
    // connection is made again (not made again: funcoes::EDesfechoIncerto).
    bool Gravar(int numero, const RespostaTransporte& r);
    // An accepted cancellation (135, 155): protocol and the event's XML. True when the row changed.
    bool GravarCancelamento(int numero, const QString& protocolo, const QByteArray& evento);
    // An accepted closing of an MDF-e (135, 155). True when the row changed.
    bool GravarEncerramento(int numero, const QString& protocolo, const QByteArray& evento);

    // Runs inside each recording's transaction after the row is written (tests make it fail).
    std::function<void()> AntesDeConfirmar;

private:
    struct Estado {
        Situacao situacao = Situacao::EmDigitacao;
        QString protocolo;
        bool fechou = false;  // the journal row closed by this recording
    };
    // Whether the row holds what a recording under `protocolo` wrote (`condicao`, program text over
    // :pProtocolo): the check of one whose commit's answer was lost.
    bool Registrado(int numero, const QString& condicao, const QString& protocolo);
    // The row read under its lock, the open journal row of the kind closed in the same statement.
    Estado Ler(int numero, const QString& tipoJournal);

    QSqlDatabase m_db;
    const Descritor& m_d;
};

}  // namespace transportdesk
