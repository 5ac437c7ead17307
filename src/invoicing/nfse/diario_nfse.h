#pragma once
// The journal of the desk's requests to a keyed NFS-e service (table nfse_operacoes): one row per
// request (the invoice's document, its cancellation event), at most one open row per invoice and
// kind. The row opens on a connection of its own, committed before the request leaves, with the
// signed document as sent; the answer is kept on it as soon as the call returns; it closes inside the
// transaction that records the answer on the invoice's row. An open row is a request whose answer
// was never recorded: the desk asks the service about it before anything is sent again.

#include "invoicing/nfse/componente.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace nfse {

// The kinds of request: "emissao", "cancelamento".
inline const QString kOperacaoEmissaoNFSe = QStringLiteral("emissao");
inline const QString kOperacaoCancelamentoNFSe = QStringLiteral("cancelamento");

struct OperacaoNFSe {
    qint64 pk = 0;
    int numero = 0;
    QString tipo, idDocumento, chave, estado;
    QByteArray enviado, resposta;
};

class DiarioNFSe {
public:
    // `propria`: a connection of the journal's own, outside any transaction.
    DiarioNFSe(QSqlDatabase propria, int estacao);
    ~DiarioNFSe();
    DiarioNFSe(const DiarioNFSe&) = delete;
    DiarioNFSe& operator=(const DiarioNFSe&) = delete;

    // The invoice's lock while its request is out; false when another session holds it.
    bool Travar(int numero);
    std::optional<OperacaoNFSe> Aberta(int numero, const QString& tipo);
    // Opens (and commits) the row of a request about to leave; its pk.
    qint64 Abrir(int numero, const QString& tipo, const QString& idDocumento, const QString& chave, const QByteArray& enviado);
    void Responder(qint64 pk, const RespostaNFSe& r);
    // Closes a row on the journal's connection (a request the service never had, a refusal).
    void Fechar(qint64 pk, const QString& estado, const QString& motivo = QString());
    // Closes a row on the recording's connection, inside its transaction.
    static void Fechar(QSqlDatabase db, qint64 pk, const QString& estado);

private:
    QSqlDatabase db_;
    int estacao_;
    int travado_ = 0;
};

// "Transmitir" and "Cancelar NFSE" through a keyed service, journalled; the invoice's document is
// the component's first. An authorised NFS-e is written byte for byte beside the RPS document
// ("NFSe-" + access key + ".xml") and recorded on the row (status "Autorizado", protocolo_nfse the
// NFS-e's number, chave_nfse its key); the cancellation event beside it ("Evento-" + key + ".xml").
struct ResultadoChaveNFSe {
    bool sucesso = false;
    QString mensagem;
    bool semResposta = false;  // the answer was lost: the row stays open and is asked about first
};
ResultadoChaveNFSe TransmitirPorChave(QSqlDatabase db, TNFSeComponente& c, ProvedorNFSeChave& p, int numero);
ResultadoChaveNFSe CancelarPorChave(QSqlDatabase db, TNFSeComponente& c, ProvedorNFSeChave& p, int numero, const QString& codigo);

// The file of an authorised invoice's NFS-e in the documents folder (empty when it has no key).
QString ArquivoNFSeDaChave(const ConfiguracaoNFSe& cfg, const QString& chave);

}  // namespace nfse
