#pragma once

// RIDOzNFe: the component through which the system issues, sends and queries NF-e (model 55) and
// NFC-e (model 65). Its operations check their preconditions, run one web service and turn a
// failure into ERIDOzNFeException. Three instances are kept: NF-e, the sale's NFC-e and a second
// NFC-e for background queries (Presets). Sending goes through the send journal (diarioenvio.h).

#include "fiscal/framework/component/dfe.h"
#include "fiscal/framework/component/diarioenvio.h"
#include "fiscal/nfe/component/nfeconfiguracoes.h"
#include "fiscal/nfe/component/nfeutil.h"
#include "fiscal/nfe/component/notasfiscais.h"
#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/model/nfeexception.h"
#include "fiscal/nfe/model/pcneventonfe.h"

#include <QIODevice>

#include <functional>
#include <memory>

using TStatusChange = std::function<void(TStatusVIRaNFe)>;

// The correction letters the correction-letter form prepares before EnviarCartaCorrecao.
class TCartaCorrecao {
public:
    TEventoNFe CCe;
};

class RIDOzNFe : public RIDOzDFe {
public:
    RIDOzNFe();
    ~RIDOzNFe() override;

    QString ClassName() const override { return QStringLiteral("RIDOzNFe"); }
    TConfiguracoesNFe &Configuracoes() { return static_cast<TConfiguracoesNFe &>(RIDOzDFe::Configuracoes()); }

    TNotasFiscais &NotasFiscais() { return *FNotasFiscais; }
    TWebServices &WebServices() { return *FWebServices; }
    // The event batch the program fills before EnviarEvento.
    TEventoNFe &EventoNFe() { return *FEventoNFe; }
    TCartaCorrecao &CartaCorrecao() { return *FCartaCorrecao; }
    TImpressaoNFe *DANFE = nullptr; // not owned
    TStatusChange OnStatusChange;

    TStatusVIRaNFe Status() const { return FStatus; }
    void SetStatus(TStatusVIRaNFe AStatus);

    QString GetNomeModeloDFe() override;
    QString GetNameSpaceURI() override { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }
    QString NomeServicoToNomeSchema(const QString &NomeServico) override;

    static bool CstatConfirmada(int c) { return ::CstatConfirmada(c); }
    static bool CstatProcessado(int c) { return ::CstatProcessado(c); }
    static bool CstatCancelada(int c) { return ::CstatCancelada(c); }

    // The endpoint of a layout's service for the configured UF (SVC-AN / SVC-RS in those modes).
    void LerServicoDeParams(TLayOut ALayOut, double &Versao, QString &URL, QString &Servico, QString &SoapAction,
                            const QString &AModelo = QString(), const QString &AUF = QString());
    QString LerVersaoDeParams(TLayOut ALayOut);
    QString UFServico(int AUFCodigo) const;
    QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);
    // The request schema a text belongs to, by its content.
    static TSchemaNFe IdentificaSchema(const QString &AXML);

    QString GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao);
    QString GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe, const QString &Destinatario,
                         const QString &DataHoraEmissao, const Currency &ValorTotalNF, const Currency &ValorTotalICMS,
                         const QString &DigestValue, double Versao);
    QString GerarChaveContingencia(const TNFe &FNFe) { return ::GerarChaveContingencia(FNFe); }

    bool Enviar(qint64 ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Enviar(const QString &ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Consultar(const QString &AChave = QString(), bool AExtrairEventos = false);
    // Sends the event batch (completing each event's environment, authority and author); a batch
    // not processed raises the authority's text.
    bool EnviarEvento(qint64 idLote);
    bool EnviarCartaCorrecao(qint64 idLote);
    // Cancels every loaded document by event. An answer lost in transit, a duplicate (573) or an
    // already cancelled document (218) is settled by the consultation: the registered cancellation of
    // the same digest is taken, and nothing is sent twice.
    bool Cancelamento(const QString &AJustificativa, qint64 ALote = 0);
    // Voids a range of numbers of the component's model; a range not voided raises the authority's text.
    bool Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Serie, int NumInicial,
                    int NumFinal);

    // The event batch by the print component, on its printer or as PDF (its ArquivoPDF).
    void ImprimirEvento();
    void ImprimirEventoPDF();
    // The voiding the component holds (its last voiding answer) by the print component, on its printer
    // or as PDF (its ArquivoPDF).
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    // The event batch's XML into the emptied stream: the first event's procEventoNFe once the
    // authority registered it, else the batch as written (generated first when empty).
    bool GravarStream(QIODevice &AStream);
    // Mails the event's XML (as its Id digits + "-procEventoNFe.xml") and its PDF.
    void EnviarEmailEvento(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                           const QStringList &sCC = {}, const QStringList &Anexos = {},
                           const QStringList &sReplyTo = {});
    // Status stNFeEmail while the mail goes, stIdle afterwards, also on failure.
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                     const QStringList &sCC = {}, const QStringList &Anexos = {},
                     const QByteArray *StreamDFe = nullptr, const QString &NomeArq = QString(),
                     const QStringList &sReplyTo = {}, const QStringList &sBCC = {}) override;
    // The NFC-e security codes: list, issue or revoke (servicosdfe.h). Failure raises the reason.
    bool AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC = 0,
                        const QString &ACodigoCSC = QString());
    // The national distribution: one NSU, else the key, else after the last NSU. Failure raises the
    // reason; the answer and the files named stay in WebServices().DistribuicaoDFe().
    bool Distribuicao(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                      const QString &AchNFe);
    bool DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                         const QString &AchNFe);
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AchNFe);

    // The send journal of this component's folder.
    TDiarioEnvio &Diario();
    // Closes a journal entry once its document was stored by the caller.
    void FecharPendente(const QString &AChave) { Diario().Fechar(AChave); }
    // Settles by consultation every entry whose outcome is unknown (a key another instance is
    // sending is left for later) and gives what became of each.
    QList<TWebServices::TPendenteResolvido> ResolverPendentes();
    // Cancels the authorised document of a journal entry and marks the entry cancelled, which frees
    // its sale for another number. False when the entry holds no authorised document; a cancellation
    // the authority refuses raises with its reason and leaves the entry as it was.
    bool CancelarPendente(const QString &AChave, const QString &AJustificativa);
    // The journal of the events ("eventos" inside the send journal's folder), keyed by the digits of
    // the event's Id; an entry closes once its procEventoNFe was saved in the event folder, or by
    // FecharEvento when the caller keeps it elsewhere.
    TDiarioEnvio &DiarioEventos();
    void FecharEvento(const QString &AId);

    // Design-time values of the three instances.
    enum class TInstancia { NFe, NFCeVenda, NFCeConsultas };
    void Presets(TInstancia AInstancia);

    [[noreturn]] void Falhar(const QString &AMsg);

protected:
    std::unique_ptr<TConfiguracoes> CreateConfiguracoes() override;

private:
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    // A registered cancellation of the consultation's answer matching the event sent; false when none.
    bool TomarCancelamentoRegistrado(const QString &AChave, const QString &ADigest);
    // The event of the same key, type and sequence registered at the authority (consulted), taken
    // into the item when its digest is the one given (any when empty).
    enum class TRegistrado { Nao, Tomado, OutroDigest };
    TRegistrado TomarEventoRegistrado(TInfEventoCollectionItem &AItem, const QString &ADigest, QString *AProtocolo = nullptr);
    // Attaches a registered event's procEventoNFe (journal first, then the event folder).
    void AnexarProcEvento(TInfEventoCollectionItem &AItem, const QByteArray &AProc);
    // Events of the batch already settled by the journal; true when every one is.
    bool ResolverPeloDiario();
    std::unique_ptr<TWebServices> FWebServices;
    std::unique_ptr<TDiarioEnvio> FDiario;
    QString FPastaDiario;
    std::unique_ptr<TDiarioEnvio> FDiarioEventos;
    QString FPastaDiarioEventos;
    TStatusVIRaNFe FStatus = stIdle;
};
