#pragma once

// The CT-e web services over the framework's SOAP call: the CT-e base (endpoint by the component's
// table, SOAP header only before layout 4.00, "cteDadosMsg" body) and the service status. The facade
// TWebServicesCTe owns one instance of each service.

#include "fiscal/framework/component/dfewebservicedoc.h"
#include "fiscal/framework/component/envioevento.h"
#include "fiscal/nfe/mensagens/statusservico.h"
#include "fiscal/nfe/mensagens/conscad.h"
#include "fiscal/nfe/mensagens/valoresdistribuicao.h"
#include "fiscal/transport/cte/component/eventos/pcteeventocte.h"
#include "fiscal/transport/cte/model/pcteconversaocte.h"

#include <QList>
#include <QStringList>

#include <memory>

class RIDOzCTe;
class TConfiguracoesCTe;

class TCTeWebService : public TDFeWebServiceDocumento<RIDOzCTe, TConfiguracoesCTe, TStatusVIRaCTe, stCTeIdle,
                                                      TLayOutCTe, LayCTeStatusServico> {
public:
    explicit TCTeWebService(RIDOzCTe &AOwner);
    QString ClassName() const override { return QStringLiteral("TCTeWebService"); }

protected:
    void DefinirURL() override;
    // Layout 4.00 carries no SOAP header.
    void DefinirCabecalho();
    // The address of FPLayout's service in the table's section of the model prefix and state given
    // (a missing one raises naming it); FPVersaoServico the version found, at most AVersao.
    void Enderecar(const QString &AModelo, const QString &AUF, double AVersao);
    // The section of a state: the contingency authority's under SVC, else the state's own.
    QString SecaoDoEstado(int ACUF);
    // The digits of a text (file names taken from received or typed texts).
    static QString Digitos(const QString &s);
};

class TCTeStatusServico : public TCTeWebService, public TValoresStatusServico {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeStatusServico"); }
    void Clear() override;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
};

// The synchronous reception of layout 4.00: the one loaded document (CT-e, CT-e OS or GTV-e, each to
// its own service), its signed bytes gzip-compressed and in Base64, the protocol of the answer attached
// to the document. Refused before any request: more than one document, an environment other than the
// configured one, a message over 512000 bytes. Before 4.00, with Sincrono false, the CT-e of the list
// go as one batch (enviCTe, at most 50), answered with a receipt (103) that TCTeRetRecepcao polls.
class TCTeRecepcao : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeRecepcao"); }
    void Clear() override;

    QString Lote;
    bool Sincrono = true; // always so from layout 4.00
    QString Recibo;       // of a batch received
    int TMed = 0;
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;     // the protocol's status when there is one, else the answer's
    QString xMotivo;
    int cUF = 0;
    QString Protocolo;
    QByteArray XMLprotCTe;
    QByteArray MsgUnZip; // the data message before compression

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return Lote; }
    QString GerarMsgErro(const std::exception &E) override;

private:
    int Modelo() const;
    bool EmLote() const;
};

// The receipt of a batch, asked again while the authority answers 105 (at most Tentativas times, the
// larger of IntervaloTentativas and 1 s apart); each protocol it brings is attached to the document of
// its key. True when the batch was processed and a document of the list was confirmed.
class TCTeRetRecepcao : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeRetRecepcao"); }
    void Clear() override;
    bool Executar() override;

    QString Recibo;
    int cStat = 0; // the answer's
    QString xMotivo;
    QString Protocolo; // of the first protocol
    QString ChaveCTe;  // of the first protocol
    int Consultas = 0; // requests made by the last Executar

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return Digitos(Recibo); }

private:
    bool FConfirmado = false;
};

// The situation of one CT-e by its key. A processed protocol whose digVal is exactly the loaded
// document's DigestValue is attached to it (its authorised envelope built from the signed bytes); one of
// another digest is kept in the answer only.
class TCTeConsulta : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeConsulta"); }
    void Clear() override;

    QString CTeChave; // the 44 digits (other characters dropped)
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString XMotivo;
    int cUF = 0;
    QString Protocolo;
    QString digVal;
    QString DhRecbto;
    QByteArray XMLprotCTe; // the protocol element as the authority sent it
    bool Anexado = false;  // attached to a loaded document
    // The procEventoCTe elements of the answer, as received.
    QList<QByteArray> ProcEventos;
    // A procEventoCTe of the answer for the key asked about, that type, sequence and (when given)
    // exactly that digest; empty when none.
    QByteArray ProcEvento(const QString &ATpEvento, int ANSeq, const QString &ADigest = QString()) const;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return CTeChave; }
    QString GerarMsgErro(const std::exception &E) override;
};

// One event of RIDOzCTe::EventoCTe (the one at Indice) signed, its envelope and then its detail
// validated, sent in a request of its own; the answer for its key, type and sequence is stored in the
// event, and an accepted one (135, 136) becomes procEventoCTe over the signed bytes. Layout 4.00
// carries no SOAP header; the state 51 gets the prefix "soap".
// cStat is the event's answer's (the batch's when the answer holds none).
class TCTeEnvEvento : public TCTeWebService, public TValoresEvento {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeEnvEvento"); }
    void Clear() override;

    int Indice = 0;
    QByteArray ProcEventoCTe;
    QString NomeArquivo; // where procEventoCTe was saved
    // Signs and validates the event without sending it (the caller journals the bytes first); the next
    // Executar sends those bytes, any later one prepares the event of that moment again.
    void Preparar();
    // Takes a procEventoCTe registered at the authority as this event's answer (a lost answer settled).
    void Assentar(const QByteArray &AProcEvento);

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return Digitos(Id); }
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;

private:
    void Guardar();
    bool FPreparado = false;
};

// The documents of interest to a CNPJ or CPF at the national authority, by the last NSU, one NSU or a
// key (in this order). Each docZip is unpacked on its own (a damaged or oversized one kept with its
// cause, the others still read); an authorised CT-e, CT-e OS or GTV-e is saved as its 44 key digits +
// "-cte.xml", an event as its Id's digits + "-procEventoCTe.xml", in the download folder: a name not
// made of such digits is refused naming the item, and no name leaves its folder.
class TCTeDistribuicaoDFe : public TCTeWebService, public TValoresDistribuicao {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeDistribuicaoDFe"); }
    void Clear() override;

    int cUFAutor = 0;
    QString chCTe;
    QStringList ListaArqs;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception &E) override;

private:
    void Guardar(Documento &d);
};

// A taxpayer's registration (by CNPJ, CPF or state registration) at a state's registry service, an
// NF-e service: the CT-e endpoint table lists none, so a state without the row is an error naming it,
// before any request.
class TCTeConsultaCadastro : public TCTeWebService {
public:
    explicit TCTeConsultaCadastro(RIDOzCTe &AOwner);
    ~TCTeConsultaCadastro() override;
    QString ClassName() const override { return QStringLiteral("TCTeConsultaCadastro"); }
    void Clear() override;

    QString UF; // empty: the configured state
    // Setting one empties the other two.
    void SetCNPJ(const QString &v);
    void SetCPF(const QString &v);
    void SetIE(const QString &v);
    const QString &CNPJ() const { return FCNPJ; }
    const QString &CPF() const { return FCPF; }
    const QString &IE() const { return FIE; }

    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime DhCons;
    TRetConsCad &RetConsCad() { return *FRetConsCad; }
    // The request's data message as it would go (the registry's consCad, version 2.00).
    QString GerarPedido();

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception &E) override;

private:
    QString FCNPJ, FCPF, FIE;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

// The voiding of a range of CT-e numbers never used: a service of the layouts before 4.00 (under
// 4.00 it is refused before any request). The signed request and the answer become one procInutCTe,
// saved under the request's Id digits; a 682 (the range voided before) never takes the place of the
// 102 file of its range.
class TCTeInutilizacao : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    QString ClassName() const override { return QStringLiteral("TCTeInutilizacao"); }
    void Clear() override;

    QString CNPJ;
    int Modelo = 57;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    // Trimmed; empty or under 15 characters raises.
    void SetJustificativa(const QString &v);
    const QString &Justificativa() const { return FJustificativa; }

    QString ID;
    QString Protocolo;
    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString dhRecbto;
    QByteArray XML_procInutCTe;
    QString NomeArquivo;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarPrefixoArquivo() override { return ID.mid(2); }
    QString GerarMsgErro(const std::exception &E) override;

private:
    QString FJustificativa;
};

class TWebServicesCTe {
public:
    explicit TWebServicesCTe(RIDOzCTe &AOwner);
    ~TWebServicesCTe();
    TWebServicesCTe(const TWebServicesCTe &) = delete;
    TWebServicesCTe &operator=(const TWebServicesCTe &) = delete;

    RIDOzCTe &VIRaCTe() { return FOwner; }
    TCTeStatusServico &StatusServico() { return *FStatusServico; }
    TCTeConsulta &Consulta() { return *FConsulta; }
    TCTeRecepcao &Enviar() { return *FEnviar; }
    TCTeRetRecepcao &Retorno() { return *FRetorno; }
    TCTeEnvEvento &EnvEvento() { return *FEnvEvento; }
    TCTeDistribuicaoDFe &DistribuicaoDFe() { return *FDistribuicao; }
    TCTeConsultaCadastro &ConsultaCadastro() { return *FConsultaCadastro; }
    TCTeInutilizacao &Inutilizacao() { return *FInutilizacao; }

private:
    RIDOzCTe &FOwner;
    std::unique_ptr<TCTeStatusServico> FStatusServico;
    std::unique_ptr<TCTeConsulta> FConsulta;
    std::unique_ptr<TCTeRecepcao> FEnviar;
    std::unique_ptr<TCTeRetRecepcao> FRetorno;
    std::unique_ptr<TCTeEnvEvento> FEnvEvento;
    std::unique_ptr<TCTeDistribuicaoDFe> FDistribuicao;
    std::unique_ptr<TCTeConsultaCadastro> FConsultaCadastro;
    std::unique_ptr<TCTeInutilizacao> FInutilizacao;
};
