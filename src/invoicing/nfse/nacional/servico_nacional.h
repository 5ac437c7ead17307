#pragma once
// The national NFS-e standard as the desk's keyed provider: the DPS signed over infDPS with the
// company certificate (enveloped, C14N, RSA-SHA1, as the standard's signature type fixes), checked
// against DPS_v1.00.xsd, and sent over HTTPS with the client certificate to the national service as
// JSON carrying the document gzip-compressed and Base64-encoded; the NFS-e answered is returned byte
// for byte. The service's addresses are the endpoint table VIRaServicosNFSe.ini (format in its head),
// which also names the municipalities the standard serves.

#include "invoicing/nfse/componente.h"
#include "invoicing/nfse/nacional/dps.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TDFeSSL;

namespace nfse::nacional {

struct EnderecosNacional {
    QString recepcao, consulta, consultaDps;
};
// The addresses of an environment; throws when the table lacks them.
EnderecosNacional LerEnderecosNacional(const QString& tabela, bool producao);

// The bytes gzip-compressed and Base64-encoded, and back (at most 16 MiB once inflated).
QString CompactarNacional(const QByteArray& bytes);
QByteArray DescompactarNacional(const QString& base64);

struct OpcoesNacional {
    QString tabela;          // the endpoint table
    QString arquivoCA;       // CA bundle the service's certificate is checked against (empty: the system's)
    QString pastaSchemas;    // the national schema set, when the station names none of its own
    QString versaoAplicativo;
    std::function<QDateTime()> relogio;  // the DPS's and the event's time (the system clock by default)
};

class ProvedorNacional : public ProvedorNFSeChave {
public:
    explicit ProvedorNacional(OpcoesNacional opcoes);
    ~ProvedorNacional() override;

    QString IdDocumento(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps) override;
    QByteArray Preparar(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps) override;
    RespostaNFSe Transmitir(const ConfiguracaoNFSe& cfg, const QByteArray& assinado) override;
    RespostaNFSe ConsultarDocumento(const ConfiguracaoNFSe& cfg, const QString& id) override;
    RespostaNFSe ConsultarChave(const ConfiguracaoNFSe& cfg, const QString& chave) override;
    QString IdCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave) override;
    QByteArray PrepararCancelamento(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps, const QString& chave,
                                    const QString& codigo) override;
    RespostaNFSe TransmitirCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave, const QByteArray& assinado) override;
    RespostaNFSe ConsultarCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave) override;

private:
    struct RespostaHttp {
        int status = 0;
        QByteArray corpo;
    };
    TDFeSSL& ssl(const ConfiguracaoNFSe& cfg);
    RespostaHttp chamar(const ConfiguracaoNFSe& cfg, const QString& url, const QByteArray& json);
    ParametrosDps parametros(const ConfiguracaoNFSe& cfg) const;
    QString schema(const ConfiguracaoNFSe& cfg, const QString& arquivo) const;
    QByteArray assinarValidado(const ConfiguracaoNFSe& cfg, const QByteArray& xml, const QString& doc, const QString& inf,
                               const QString& arquivoSchema);

    OpcoesNacional opcoes_;
    std::unique_ptr<TDFeSSL> ssl_;
};

// Registers the national standard for the municipalities of the table's [Municipios] ("*": any
// municipality without a provider of its own). The installation's table, CA bundle and schema
// folder when `opcoes` leaves them empty.
void RegistrarPadraoNacional(OpcoesNacional opcoes = {});

}  // namespace nfse::nacional
