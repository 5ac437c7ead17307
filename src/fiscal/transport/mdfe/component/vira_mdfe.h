#pragma once

// RIDOzMDFe: the component through which the system issues MDF-e (model 58). It answers what the
// framework and the services ask of an MDF-e component: model name and namespace, endpoint look-ups,
// schema names, which status codes mean authorised, processed or cancelled, and the QR-code text
// (signed in contingency). A service or page the endpoint table does not list is an error naming it,
// never another address.

#include "fiscal/framework/component/dfe.h"
#include "fiscal/framework/component/diarioenvio.h"
#include "fiscal/transport/mdfe/component/damdfeclass.h"
#include "fiscal/transport/mdfe/component/manifestos.h"
#include "fiscal/transport/mdfe/component/mdfeconfiguracoes.h"
#include "fiscal/transport/mdfe/component/mdfeexception.h"
#include "fiscal/transport/mdfe/component/mdfewebservices.h"
#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include <functional>
#include <memory>

class RIDOzMDFe : public RIDOzDFe {
public:
    RIDOzMDFe();
    ~RIDOzMDFe() override;

    QString ClassName() const override { return QStringLiteral("RIDOzMDFe"); }
    TConfiguracoesMDFe &Configuracoes() { return static_cast<TConfiguracoesMDFe &>(RIDOzDFe::Configuracoes()); }
    TManifestos &Manifestos() { return *FManifestos; }
    // The event the desks fill before EnviarEvento.
    mdfe::TEventoMDFe &EventoMDFe() { return *FEventoMDFe; }
    TWebServicesMDFe &WebServices() { return *FWebServices; }

    // The linked print component (not owned); setting it links it back, and unlinks the one before.
    TImpressaoMDFe *DAMDFE() const { return FDAMDFE; }
    void SetDAMDFE(TImpressaoMDFe *ADAMDFE);

    mdfe::TStatusVIRaMDFe Status() const { return FStatus; }
    void SetStatus(mdfe::TStatusVIRaMDFe AStatus);
    std::function<void(mdfe::TStatusVIRaMDFe)> OnStatusChange;

    QString GetNomeModeloDFe() override { return QStringLiteral("MDFe"); }
    QString GetNameSpaceURI() override { return QStringLiteral("http://www.portalfiscal.inf.br/mdfe"); }
    QString NomeServicoToNomeSchema(const QString &NomeServico) override;

    // The address of a layout's service: Versao becomes the version found (at most VersaoDF).
    void LerServicoDeParams(mdfe::TLayOutMDFe ALayOut, double &Versao, QString &URL, QString *SoapAction = nullptr);
    QString LerVersaoDeParams(mdfe::TLayOutMDFe ALayOut);
    // The QR-code text of a manifest; in contingency it carries the RSA-SHA1 signature of the 44 key
    // digits by the certificate ("sign"). `Versao` is not used.
    QString GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                         const QString &AChaveMDFe, double Versao = 0);
    // The Base64 RSA-SHA1 signature of the key's 44 digits by the loaded certificate.
    QString AssinaturaQRCode(const QString &AChaveMDFe);

    static mdfe::TSchemaMDFe IdentificaSchemaModal(const QString &AXML);
    QString GerarNomeArqSchema(mdfe::TLayOutMDFe ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaModal(const QString &AXML, double VersaoServico);
    QString GerarNomeArqSchemaEvento(mdfe::TSchemaMDFe ASchemaEventoMDFe, double VersaoServico);

    static bool cStatConfirmado(int AValue) { return AValue == 100 || AValue == 150; }
    static bool cStatProcessado(int AValue)
    {
        return AValue == 100 || AValue == 110 || AValue == 150 || AValue == 301 || AValue == 302;
    }
    static bool cStatCancelado(int AValue) { return AValue == 101 || AValue == 151 || AValue == 155; }

    // Status stMDFeEmail while the mail goes, stMDFeIdle afterwards, also on failure.
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                     const QStringList &sCC = {}, const QStringList &Anexos = {},
                     const QByteArray *StreamDFe = nullptr, const QString &NomeArq = QString(),
                     const QStringList &sReplyTo = {}, const QStringList &sBCC = {}) override;

    // Sends the one loaded manifest (in a batch, polled for its receipt, or synchronously) and never
    // twice: its signed bytes and state go to the send journal ("pendentes", "-mdfe.xml") in one synced
    // group before the request leaves, and the authorised envelope there as soon as it comes. An open
    // entry of the key is settled first (its receipt polled again when the batch was received, else the
    // key consulted), as is an open entry of its number and series under another key. A lost answer,
    // or a duplicate (204), is consulted once; 656 ends the call. Any refusal raises.
    bool Enviar(const QString &ALote, bool ASincrono = false, bool Imprimir = false);
    // The situation of the key given, or of every loaded manifest (the answer of the last one kept).
    bool Consultar(const QString &AChave = QString(), bool AExtrairEventos = false);
    // Sends the one event of EventoMDFe through the events' journal: a lost answer, or a duplicate
    // event, is settled from the situation's procEventoMDFe of that type, sequence and digest.
    bool EnviarEvento(qint64 idLote);
    // The send journal of this component's folder, and the events' one.
    TDiarioEnvio &Diario();
    TDiarioEnvio &DiarioEventos();
    // Closes a journal entry once its document was stored by the caller.
    void FecharPendente(const QString &AChave) { Diario().Fechar(AChave); }

    // Logs the failure and raises it, whatever the log hook says.
    [[noreturn]] void Falhar(const QString &AMsg);

protected:
    std::unique_ptr<TConfiguracoes> CreateConfiguracoes() override;

private:
    // One query of the key; true when it left the manifest authorised (protocol attached, journal
    // written).
    bool ConsultarChave(Manifesto &AItem, const QString &AChave);
    // Polls a known receipt; true when it left the manifest authorised.
    bool ConsultarRecibo(Manifesto &AItem, const QString &AChave, const QString &ARecibo);
    // The event's outcome from the situation of its key; true when accepted there.
    bool AssentarEvento(const QString &AId, const QString &AChave, const QString &ATpEvento, int ANSeq,
                        const QString &ADigest);

    TDiariosComponente FDiarios{QStringLiteral("-mdfe.xml"), QStringLiteral("MDFe")};
    std::unique_ptr<TManifestos> FManifestos;
    std::unique_ptr<mdfe::TEventoMDFe> FEventoMDFe;
    std::unique_ptr<TWebServicesMDFe> FWebServices;
    TImpressaoMDFe *FDAMDFE = nullptr;
    mdfe::TStatusVIRaMDFe FStatus = mdfe::stMDFeIdle;
};
