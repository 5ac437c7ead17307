#pragma once
// The health agency's SNGPC service stood in on 127.0.0.1 (plain HTTP, SOAP 1.1 document/literal):
// it checks each call's SOAPAction (namespace + operation), its element namespace and its argument
// names in order, opens `Arq` as a zip (one entry, Deflate, a bare name) and checks the hash against
// the zip, its entry or the zip's Base64 text (a resend), records every file it took, and answers what the test sets. A protocol
// fault is answered as a SOAP fault and kept in erros().

#include "support/https/https_standin.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace qvrtest {

struct ArquivoSNGPC {
    QString email;
    QString senha;
    QString hash;
    QByteArray zip;
    QString entrada;  // the zip's one entry's name
    QByteArray xml;   // its bytes
};

class StandinSNGPC {
public:
    explicit StandinSNGPC(QString namespaceServico = QStringLiteral("urn:sngpc-webservice/"));
    ~StandinSNGPC();

    void start();
    void stop();
    QString url() const;  // the service's address

    void setRespostaEnvio(const QString& resposta);
    void setRespostaConsulta(const QString& resposta);
    void setRespostaUsuario(const QString& resposta);

    std::vector<ArquivoSNGPC> recebidos() const;
    QStringList erros() const;
    QStringList operacoes() const;  // every call, in order

private:
    StandinReply atender(const StandinRequest& r);

    QString ns_;
    std::unique_ptr<HttpsStandin> servidor_;
    mutable std::mutex trava_;
    QString respostaEnvio_ = QStringLiteral("Arquivo recebido com sucesso. Protocolo 000123");
    // Until a test sets another, a file consulted is validated today without remarks, as the service
    // answers once its check is done (the program tried by hand can then show an accepted week).
    QString respostaConsulta_ = QStringLiteral("<r><cabecalho><DATAVALIDACAO>%1</DATAVALIDACAO><MENSAGEMVALIDACAO>"
                                               "</MENSAGEMVALIDACAO></cabecalho></r>")
                                    .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QString respostaUsuario_ = QStringLiteral("Usuário validado com sucesso");
    std::vector<ArquivoSNGPC> recebidos_;
    QStringList erros_;
    QStringList operacoes_;
};

}  // namespace qvrtest
