#pragma once

// The NF-e web services (unit VIRaNFeWebServices): the NF-e base over the framework's SOAP service,
// the service status, the batch authorisation with its receipt query, the protocol consultation,
// and TWebServices, whose Envia chains them and never issues a document twice: an answer lost in
// transit (or a duplicate, 204, or a number held under another key, 539) is consulted, not resent.

#include "fiscal/framework/component/dfewebservice.h"
#include "fiscal/nfe/component/conssitnfe.h"
#include "fiscal/framework/component/diarioenvio.h"
#include "fiscal/nfe/mensagens/mensagensdfe.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"

#include <memory>

class RIDOzNFe;
class TConfiguracoesNFe;
class TNotasFiscais;
class NotaFiscal;

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(RIDOzNFe &AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeWebService"); }
    void Clear() override;

    TStatusVIRaNFe Status() const { return FPStatus; }
    TLayOut Layout() const { return FPLayout; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    QString GerarVersaoDadosSoap() override;
    void EnviarDados() override;
    void FinalizarServico() override;
    // The content of the first of the answer's result elements present (entities of a text left
    // as they are); empty when none.
    QString ExtrairResultado(const QStringList &AElementos) const;
    void LerURL(TpcnModeloDF AModelo, int AUFCodigo, TpcnVersaoDF AVersao);
    TpcnModeloDF ModeloDFe(const QString &AChave) const;

    RIDOzNFe &FPNFe;
    TConfiguracoesNFe &FPConfiguracoesNFe;
    TStatusVIRaNFe FPStatus = stIdle;
    TLayOut FPLayout = LayNfeStatusServico;
    QString FOldHeaderElement;
    QString FSoapActionTabela; // the SOAP action of the endpoint table, empty when none
};

class TNFeStatusServico : public TNFeWebService, public TValoresStatusServico {
public:
    using TNFeWebService::TNFeWebService;
    QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
    void Clear() override;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
};

class TNFeRecepcao : public TNFeWebService {
public:
    TNFeRecepcao(RIDOzNFe &AOwner, TNotasFiscais &ANotas);
    QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
    void Clear() override;

    QString Lote;
    QString Recibo;
    QString versao;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    int cUF = 0;
    QString xMotivo;
    TDateTime dhRecbto;
    int TMed = 0;
    QString Protocolo;
    bool Sincrono = false;
    bool Zipado = false;
    TpcnVersaoDF VersaoDF = ve400;
    // The synchronous answer's protocol: its key (for a 539, the key the authority holds).
    TRetConsSitNFe &NFeRetornoSincrono() { return *FRetSinc; }
    TretEnvNFe &NFeRetorno() { return *FRetAsync; }
    // The bytes of the request as sent (the size limit counts them).
    qsizetype TamanhoEnviado() const { return FTamanho; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    QString GerarPrefixoArquivo() override;

private:
    bool Assincrono() const;
    TNotasFiscais &FNotas;
    std::unique_ptr<TRetConsSitNFe> FRetSinc;
    std::unique_ptr<TretEnvNFe> FRetAsync;
    qsizetype FTamanho = 0;
};

// What the polling and the single receipt query share: the consReciNFe request and the reading of
// retConsReciNFe.
class TNFeServicoRecibo : public TNFeWebService {
public:
    TNFeServicoRecibo(RIDOzNFe &AOwner, TNotasFiscais &ANotas);
    void Clear() override;

    QString Recibo;
    QString versao;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    int cUF = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    TpcnVersaoDF VersaoDF = ve400;
    TRetConsReciDFe &NFeRetorno() { return *FRet; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // Reads the answer into the fields; the answer's cStat.
    int LerResposta();

    TNotasFiscais &FNotas;
    std::unique_ptr<TRetConsReciDFe> FRet;
};

class TNFeRetRecepcao : public TNFeServicoRecibo {
public:
    TNFeRetRecepcao(RIDOzNFe &AOwner, TNotasFiscais &ANotas);
    QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
    void Clear() override;
    // Polls the receipt until the batch is processed.
    bool Executar() override;

    QString Protocolo;
    QString ChaveNFe;
    int Consultas = 0; // queries sent by the last Executar

protected:
    void DefinirURL() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    QString GerarPrefixoArquivo() override;
    void FinalizarServico() override;

private:
    bool TratarRespostaFinal();
    bool FPolling = false;
};

class TNFeRecibo : public TNFeServicoRecibo {
public:
    TNFeRecibo(RIDOzNFe &AOwner, TNotasFiscais &ANotas);
    QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
    void Clear() override;

protected:
    void DefinirURL() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception &E) override;
};

class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(RIDOzNFe &AOwner, TNotasFiscais &ANotas);
    QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    const QString &NFeChave() const { return FNFeChave; }
    void SetNFeChave(const QString &AValue);
    bool ExtrairEventos = false;
    QString Protocolo;
    TDateTime DhRecbto;
    QString XMotivo;
    QString versao;
    QString verAplic;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    TRetConsSitNFe &Retorno() { return *FRet; }
    // The document and its events in one file (NFeDFe), when the answer held events.
    QString RetNFeDFe;
    // The event files written by ExtrairEventos; events whose Id is not what it must be are listed in
    // EventosRecusados and not written.
    QStringList ArquivosEventos;
    QStringList EventosRecusados;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    QString GerarPrefixoArquivo() override;

private:
    // The matching document of the list brought up to date (consultaatualiza.cpp).
    void AtualizarDocumento();
    void SalvarEventos(const QString &AEventos);
    TNotasFiscais &FNotas;
    QString FNFeChave;
    std::unique_ptr<TRetConsSitNFe> FRet;
};

class TNFeEnvEvento;
class TNFeConsultaCadastro;
class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeInutilizacao;

class TWebServices {
public:
    explicit TWebServices(RIDOzNFe &AOwner);
    ~TWebServices();

    TNFeStatusServico &StatusServico() { return *FStatus; }
    TNFeRecepcao &Enviar() { return *FEnviar; }
    TNFeRetRecepcao &Retorno() { return *FRetorno; }
    TNFeRecibo &Recibo() { return *FRecibo; }
    TNFeConsulta &Consulta() { return *FConsulta; }
    TNFeEnvEvento &EnvEvento() { return *FEnvEvento; }
    TNFeConsultaCadastro &ConsultaCadastro() { return *FConsultaCadastro; }
    TAdministrarCSCNFCe &AdministrarCSCNFCe() { return *FAdministrarCSCNFCe; }
    TDistribuicaoDFe &DistribuicaoDFe() { return *FDistribuicaoDFe; }
    TNFeInutilizacao &Inutilizacao() { return *FInutilizacao; }

    bool Envia(qint64 ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(const QString &ALote, bool ASincrono = false, bool AZipado = false);
    // Voids a range of numbers (a CNPJ, or a CPF, that fails its check digits raises before sending).
    void Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int AAno, int AModelo, int ASerie, int ANumIni,
                   int ANumFin);

    // What the consultation of a journal entry settled (diario_pendentes.cpp).
    enum class TResolucao { Autorizada, Denegada, Cancelada, NaoRecebida, SemResposta };
    struct TPendenteResolvido {
        TEntradaDiario Entrada; // as the journal holds it afterwards
        TResolucao Resolucao = TResolucao::SemResposta;
        QString Msg;
    };
    // Consults the key of an entry and writes the answer into the journal: an authorised document
    // gets its nfeProc and is retained, a cancelled one is marked so, one the authority does not
    // know may be sent again; a failed consultation leaves the entry as it was.
    TPendenteResolvido ResolverPendente(const TEntradaDiario &AEntrada);

private:
    // the send's steps (envio.cpp), over the state one send carries
    struct TEnvioLote;
    enum class TSituacao { Processada, Desconhecida, Recusada, Falhou };
    struct TConsultado {
        TSituacao situacao = TSituacao::Falhou;
        QString msg;
    };
    void TravarChaves(TEnvioLote &e);
    TConsultado ConsultarChave(const QString &AChave);
    void FecharComoAutorizada(TEnvioLote &e, NotaFiscal &n);
    void ResolverAberta(TEnvioLote &e, NotaFiscal &n);
    void GuardarProcessadaDeOutraChave(TEnvioLote &e, const QString &AChave);
    static bool TodasProcessadas(TEnvioLote &e);
    static void RegistrarPendentes(TEnvioLote &e);
    static void EstadoDosPendentes(TEnvioLote &e, const QString &AEstado, const QString &ARecibo = QString());
    bool Recuperar(TEnvioLote &e);
    void AssentarRecusa(TEnvioLote &e);
    void ConsultarRecibo(TEnvioLote &e);

    // Refuses a new key of a sale while another key of it is unsettled or authorised (the journal's
    // entries of the sale whose outcome is unknown are consulted first); APendentes: the journal's
    // open entries as Pendentes read them just before.
    void ConferirVenda(const TEntradaDiario &AEntrada, const QList<TEntradaDiario> &APendentes);

    RIDOzNFe &FOwner;
    std::unique_ptr<TNFeStatusServico> FStatus;
    std::unique_ptr<TNFeRecepcao> FEnviar;
    std::unique_ptr<TNFeRetRecepcao> FRetorno;
    std::unique_ptr<TNFeRecibo> FRecibo;
    std::unique_ptr<TNFeConsulta> FConsulta;
    std::unique_ptr<TNFeEnvEvento> FEnvEvento;
    std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
    std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
    std::unique_ptr<TNFeInutilizacao> FInutilizacao;
};
