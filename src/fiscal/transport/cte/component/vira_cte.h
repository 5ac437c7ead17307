#pragma once

// RIDOzCTe: the component through which the system issues CT-e (model 57), CT-e OS (67) and GTV-e
// (64). It answers what the framework and the services ask of a CT-e component: model name and
// namespace, the endpoint section of the emission type, schema names, which status codes mean
// authorised, processed or cancelled, the QR-code text (signed in contingency) and the contingency
// key. A service or page the endpoint table does not list is an error naming it, never another
// address.

#include "fiscal/framework/component/dfe.h"
#include "fiscal/framework/component/diarioenvio.h"
#include "fiscal/transport/cte/component/conhecimentos.h"
#include "fiscal/transport/cte/component/cteconfiguracoes.h"
#include "fiscal/transport/cte/model/cteexception.h"
#include "fiscal/transport/cte/component/ctewebservices.h"
#include "fiscal/transport/cte/component/dacteclass.h"

#include <functional>
#include <memory>

class RIDOzCTe : public RIDOzDFe {
public:
    RIDOzCTe();
    ~RIDOzCTe() override;

    QString ClassName() const override { return QStringLiteral("RIDOzCTe"); }
    TConfiguracoesCTe &Configuracoes() { return static_cast<TConfiguracoesCTe &>(RIDOzDFe::Configuracoes()); }
    TConhecimentos &Conhecimentos() { return *FConhecimentos; }
    TWebServicesCTe &WebServices() { return *FWebServices; }
    // The events to send: the caller fills it (at most 20) and calls EnviarEvento.
    cte::TEventoCTe &EventoCTe() { return *FEventoCTe; }

    // The linked print component (not owned); setting it links it back, and unlinks the one before.
    TImpressaoCTe *DACTE() const { return FDACTE; }
    void SetDACTE(TImpressaoCTe *ADACTE);

    TStatusVIRaCTe Status() const { return FStatus; }
    void SetStatus(TStatusVIRaCTe AStatus);
    std::function<void(TStatusVIRaCTe)> OnStatusChange;

    QString GetNomeModeloDFe() override;
    QString GetNameSpaceURI() override { return QStringLiteral("http://www.portalfiscal.inf.br/cte"); }
    QString NomeServicoToNomeSchema(const QString &NomeServico) override;

    // The section word of the endpoint table for the configured emission type.
    QString GetUFFormaEmissao();
    // The address of a layout's service: Versao becomes the version found (at most VersaoDF).
    void LerServicoDeParams(TLayOutCTe ALayOut, double &Versao, QString &URL, QString *SoapAction = nullptr);
    QString LerVersaoDeParams(TLayOutCTe ALayOut);
    QString GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente);
    // The QR-code text of a document; in EPEC and FS-DA (and a GTV-e in contingency) it carries the
    // RSA-SHA1 signature of the 44 key digits by the certificate ("sign").
    QString GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                         const QString &AChaveCTe, int AModelo = 0);
    // The Base64 RSA-SHA1 signature of the key's 44 digits by the loaded certificate.
    QString AssinaturaQRCode(const QString &AChaveCTe);

    TSchemaCTe IdentificaSchema(const QString &AXML);
    static TSchemaCTe IdentificaSchemaModal(const QString &AXML);
    static TSchemaCTe IdentificaSchemaEvento(const QString &) { return TSchemaCTe::schErro; }
    QString GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaModal(const QString &AXML, double VersaoServico);
    QString GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico);

    static bool cStatConfirmado(int AValue) { return AValue == 100 || AValue == 150; }
    static bool cStatProcessado(int AValue)
    {
        return AValue == 100 || AValue == 110 || AValue == 150 || AValue == 301 || AValue == 302;
    }
    static bool cStatCancelado(int AValue) { return AValue == 101 || AValue == 151 || AValue == 155; }

    // The 36-digit key printed as the second barcode of a document issued in contingency.
    static QString GerarChaveContingencia(const cte::TCTe &FCTe);

    // Status stCTeEmail while the mail goes, stCTeIdle afterwards, also on failure.
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                     const QStringList &sCC = {}, const QStringList &Anexos = {},
                     const QByteArray *StreamDFe = nullptr, const QString &NomeArq = QString(),
                     const QStringList &sReplyTo = {}, const QStringList &sBCC = {}) override;

    // Sends the one loaded document synchronously and never twice: its signed bytes and state go to the
    // send journal ("pendentes", "-cte.xml") in one synced group before the request leaves, and the
    // authorised envelope there as soon as it comes. An open entry of the key, or of its number under
    // another key, is consulted first; an answer lost in transit, or a duplicate (204), is consulted once
    // and a processed protocol attached as if it had come; 539 names the key that holds the number; 217
    // marks the entry not received; 656 ends the call. Any refusal raises.
    //
    // With ASincrono false under a layout before 4.00 the CT-e of the list (at most 50) go as one batch
    // through the same journal: all their signed bytes and states in one synced group before the batch
    // leaves, the receipt recorded in each entry ("recibo") and polled while the authority answers 105.
    // A lost batch answer is settled by one query per key, a lost receipt answer by polling the known
    // receipt at the next call: the same documents never go in a second batch while the authority may
    // hold them. Refused before any request: a schema folder without the documents' 3.00 schemas.
    // Under 4.00 the send is always synchronous.
    bool Enviar(const QString &ALote, bool Imprimir = false, bool ASincrono = true);
    // Sends each event of EventoCTe in a request of its own and never twice: each signed event goes to
    // the events' journal ("pendentes/eventos") in one synced group before its request leaves, and its
    // procEventoCTe there as soon as it comes. A lost answer, an event sent before whose outcome is
    // open, or a duplicate-event rejection (631) is settled by one query of the key: the registered
    // event of that type, sequence and digest is taken as the answer. Any refusal raises, naming the
    // event; the events before it keep their answers.
    bool EnviarEvento(qint64 idLote);
    // The send journal of this component's folder.
    TDiarioEnvio &Diario();
    TDiarioEnvio &DiarioEventos();
    // Closes a journal entry once its document was stored by the caller.
    void FecharPendente(const QString &AChave) { Diario().Fechar(AChave); }

    // The distribution has no query by a CT-e's key (the authority offers it for the NF-e only):
    // reports so and never reaches the service.
    bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const QString &ACNPJCPF, const QString &AchCTe);

    // Logs the failure and raises it, whatever the log hook says.
    [[noreturn]] void Falhar(const QString &AMsg);

protected:
    std::unique_ptr<TConfiguracoes> CreateConfiguracoes() override;

private:
    // One query of the key; true when it left the document authorised (protocol attached, journal
    // written).
    bool ConsultarChave(Conhecimento &AItem, const QString &AChave);
    // The journal entry of a document about to be sent.
    TEntradaDiario EntradaDe(Conhecimento &AItem, const QString &ALote);
    // An open entry of the same number and series under another key: that key is consulted; its
    // authorisation refuses this send, a 217 closes it as not received.
    void ConferirNumero(const TEntradaDiario &AEntrada);
    // The batch send of layouts before 4.00 (see Enviar).
    bool EnviarLote(const QString &ALote, bool Imprimir);
    // Raises naming the schema of the layout before 4.00 that the schema folder lacks for a document.
    void ExigirEsquemasDoLote(Conhecimento &AItem);
    // Polls a batch's receipt; each document of the list it confirms is journalled. The receipt's
    // answer stays in WebServices().Retorno().
    void ConsultarReciboDoLote(const QString &ARecibo);
    // One query of the event's key; true when it held the event of that type, sequence and (when
    // given) digest, taken as the answer and journalled.
    bool AssentarEvento(const QString &AId, const QString &AChave, const QString &ATpEvento, int ANSeq,
                        const QString &ADigest);
    // Fills what an event leaves to the component: sequence, environment, author, key, protocol.
    void CompletarEvento(cte::TInfEvento &AInf);

    TDiariosComponente FDiarios{QStringLiteral("-cte.xml"), QStringLiteral("CTe")};
    std::unique_ptr<cte::TEventoCTe> FEventoCTe;
    std::unique_ptr<TConhecimentos> FConhecimentos;
    std::unique_ptr<TWebServicesCTe> FWebServices;
    TImpressaoCTe *FDACTE = nullptr;
    TStatusVIRaCTe FStatus = stCTeIdle;
};
