#pragma once

// The MDF-e web services over the framework's SOAP call (header "mdfeCabecMsg" with state and
// version, body "mdfeDadosMsg"): service status, batch reception (one manifest per enviMDFe, as its
// schema holds) and the synchronous one, the receipt query, the situation of a key, the event and
// the not-closed query. The facade TWebServicesMDFe owns one instance of each.

#include "fiscal/framework/component/dfewebservicedoc.h"
#include "fiscal/framework/component/envioevento.h"
#include "fiscal/nfe/mensagens/statusservico.h"
#include "fiscal/nfe/mensagens/valoresdistribuicao.h"
#include "fiscal/transport/mdfe/model/pmdfeconversaomdfe.h"
#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include <QStringList>

#include <memory>

class RIDOzMDFe;
class TConfiguracoesMDFe;

class TMDFeWebService
    : public TDFeWebServiceDocumento<RIDOzMDFe, TConfiguracoesMDFe, mdfe::TStatusVIRaMDFe, mdfe::stMDFeIdle,
                                     mdfe::TLayOutMDFe, mdfe::LayMDFeStatusServico> {
public:
    explicit TMDFeWebService(RIDOzMDFe &AOwner);
    QString ClassName() const override { return QStringLiteral("TMDFeWebService"); }

protected:
    void DefinirURL() override;
    // The service path and its action: GetUrlWsd() + AServico, "/" + AOperacao.
    void Servico(const char *AServico, const char *AOperacao);
    // What each service's Clear sets: its status and layout, the prefixes of the files of its request
    // and answer, and its name in the message of a failed call.
    void Definir(mdfe::TStatusVIRaMDFe AStatus, mdfe::TLayOutMDFe ALayout, const char *AArqEnv, const char *AArqResp,
                 const char *ANome);
    QString GerarMsgErro(const std::exception &E) override;

    QString FPNome;
};

class TMDFeStatusServico : public TMDFeWebService, public TValoresStatusServico {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeStatusServico"); }
    void Clear() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

// The reception of the one loaded manifest: in a batch (enviMDFe, answered with a receipt) or
// synchronously (its signed bytes gzip-compressed in Base64, answered with the protocol). Refused
// before any request: no manifest or more than one, an environment other than the configured one,
// a synchronous message over 1 MiB.
class TMDFeRecepcao : public TMDFeWebService {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeRecepcao"); }
    void Clear() override;

    QString Lote;
    bool Sincrono = false;
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0; // the protocol's status when there is one, else the answer's
    QString xMotivo;
    int cUF = 0;
    QString Recibo;
    int TMed = 0;
    QString Protocolo;
    QByteArray XMLprotMDFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return Lote; }
};

// The receipt of a batch, asked again while the authority answers 105 (at most Tentativas times,
// IntervaloTentativas apart); the protocol it brings is attached to the manifest of its key.
class TMDFeRetRecepcao : public TMDFeWebService {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeRetRecepcao"); }
    void Clear() override;
    bool Executar() override;

    QString Recibo;
    int cStat = 0; // the protocol's status when there is one, else the answer's
    QString xMotivo;
    QString Protocolo;
    QByteArray XMLprotMDFe;
    int Consultas = 0; // requests made by the last Executar

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return Recibo; }
};

// The situation of one manifest by its key. A processed protocol whose digVal is exactly the loaded
// manifest's DigestValue is attached to it (the envelope built from its signed bytes); one of another
// digest stays in the answer only. The events the answer brings are kept, and with ExtrairEventos
// written to the event folder under their Id's digits, in the folder of their issuer: an event whose
// Id or issuer is not such digits is refused by name and written nowhere.
class TMDFeConsulta : public TMDFeWebService {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeConsulta"); }
    void Clear() override;

    QString MDFeChave;
    bool ExtrairEventos = false;
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString XMotivo;
    int cUF = 0;
    QString Protocolo;
    QString digVal;
    QByteArray XMLprotMDFe;
    bool Anexado = false;
    // The procEventoMDFe elements as received, and the files written for them.
    QList<QByteArray> ProcEventos;
    QStringList ArquivosEventos;
    QStringList EventosRecusados;
    // A procEventoMDFe of the answer for the key asked about, that type, sequence and (when given)
    // digest; empty when none.
    QByteArray ProcEvento(const QString &ATpEvento, int ANSeq, const QString &ADigest = QString()) const;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return MDFeChave; }

private:
    void GravarEvento(const QByteArray &AProc);
};

// The one event of RIDOzMDFe::EventoMDFe signed, its envelope and then its detail validated, sent;
// the accepted answer becomes procEventoMDFe over the signed bytes.
class TMDFeEnvEvento : public TMDFeWebService, public TValoresEvento {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeEnvEvento"); }
    void Clear() override;

    QByteArray ProcEventoMDFe; // built when accepted (135, 136)
    // Takes a procEventoMDFe registered at the authority as this event's answer (a lost answer settled).
    void Assentar(const QByteArray &AProcEvento);
    // Signs and validates the event without sending it (the caller journals the bytes first); the next
    // Executar sends those bytes, any later one prepares the event of that moment again.
    void Preparar();

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return Id; }

private:
    bool FPreparado = false;
};

// The keys the issuer has not closed.
class TMDFeConsNaoEnc : public TMDFeWebService {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeConsNaoEnc"); }
    void Clear() override;

    QString CNPJCPF;
    int cStat = 0;
    QString xMotivo;
    QStringList Chaves;
    QStringList Protocolos;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

// The documents of interest to a CNPJ or CPF, by the last NSU, one NSU or a key (in this order); each
// docZip unpacked (a damaged one kept with its cause, the others still read).
class TMDFeDistDFeInt : public TMDFeWebService, public TValoresDistribuicao {
public:
    using TMDFeWebService::TMDFeWebService;
    QString ClassName() const override { return QStringLiteral("TMDFeDistDFeInt"); }
    void Clear() override;

    QString chMDFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

class TWebServicesMDFe {
public:
    explicit TWebServicesMDFe(RIDOzMDFe &AOwner);
    ~TWebServicesMDFe();
    TWebServicesMDFe(const TWebServicesMDFe &) = delete;
    TWebServicesMDFe &operator=(const TWebServicesMDFe &) = delete;

    TMDFeStatusServico &StatusServico() { return *FStatusServico; }
    TMDFeRecepcao &Enviar() { return *FEnviar; }
    TMDFeRetRecepcao &Retorno() { return *FRetorno; }
    TMDFeConsulta &Consulta() { return *FConsulta; }
    TMDFeEnvEvento &EnvEvento() { return *FEnvEvento; }
    TMDFeConsNaoEnc &ConsMDFeNaoEnc() { return *FConsNaoEnc; }
    TMDFeDistDFeInt &DistribuicaoDFe() { return *FDistribuicao; }

private:
    std::unique_ptr<TMDFeStatusServico> FStatusServico;
    std::unique_ptr<TMDFeRecepcao> FEnviar;
    std::unique_ptr<TMDFeRetRecepcao> FRetorno;
    std::unique_ptr<TMDFeConsulta> FConsulta;
    std::unique_ptr<TMDFeEnvEvento> FEnvEvento;
    std::unique_ptr<TMDFeConsNaoEnc> FConsNaoEnc;
    std::unique_ptr<TMDFeDistDFeInt> FDistribuicao;
};
