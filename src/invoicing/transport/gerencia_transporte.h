#pragma once
// A transport desk headless, one mechanism for the CT-e and the MDF-e over a small adapter of the
// document's component: "Salvar e Gerar" (the row filled, signed, validated and its signed bytes
// stored), "Alterar", "Transmitir" (those bytes sent, never signed again), "Resolver pendências",
// the export of the authorised XML and its mailing with the print as PDF.
//
// Every request to the authority opens its row in the journal (model 57) on the journal's own
// connection before it leaves and keeps the answer there as soon as it comes; the recording then
// closes it in one transaction (gravacao_transporte.h). An answer lost on the way or a recording that
// failed leaves the row open and listed; settling it records the kept answer, or consults the key:
// the authority is never asked to authorise a document twice. Questions are the caller's, asked
// before these calls.

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/transport/gravacao_transporte.h"
#include "invoicing/transport/partes_transporte.h"
#include "platform/datetime.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RIDOzDFe;
class TDFeMailSmtp;

namespace transportdesk {

struct ResultadoTransporte {
    enum class Tipo {
        Gerado,      // generated and stored
        Autorizado,  // sent and authorised, recorded
        Denegado,    // sent and denied, recorded
        Atualizado,  // the authority already held it: recorded, nothing sent
        Cancelado,   // the cancellation accepted and recorded
        Encerrado,   // the closing accepted and recorded
        Inutilizado, // a number that will not be sent, voided and recorded
        Exportado,   // written
        Enviado,     // mailed: the mail server accepted the message
        Recusado,    // refused before any request (state, no XML, fill, schema, signature)
        Rejeitado,   // the authority refused it: the row is as it was, sendable again
        NaoGravado,  // the answer came but its recording failed: kept, settled later
        Pendente,    // a journal row of the number is open (another station, or no answer yet)
        SemAlteracao,
    };
    Tipo tipo = Tipo::Recusado;
    int cStat = 0;
    QString mensagem;

    static ResultadoTransporte De(Tipo t, const QString& m, int c = 0)
    {
        ResultadoTransporte r;
        r.tipo = t;
        r.mensagem = m;
        r.cStat = c;
        return r;
    }
};

// Whether the result is a success the user is told of as a notice (not a warning).
inline bool Sucesso(ResultadoTransporte::Tipo t)
{
    using T = ResultadoTransporte::Tipo;
    return t == T::Gerado || t == T::Autorizado || t == T::Atualizado || t == T::Cancelado || t == T::Encerrado || t == T::Exportado ||
           t == T::Enviado || t == T::Inutilizado;
}

// A cancellation's justification shorter than 15 characters.
inline const QString kJustificativaCurta = QStringLiteral("A Justificativa deve possuir no mínimo 15 caracteres");
// A cancellation's justification takes 255 characters at most (without the spaces around).
inline const QString kJustificativaLonga = QStringLiteral("A Justificativa deve possuir no máximo 255 caracteres");
inline constexpr int kMaximoJustificativa = 255;

inline const QString kSemXmlTransporte =
    QStringLiteral("Arquivo XML não encontrado, Favor verificar se o mesmo foi gerado corretamente");

// The mailing's refusals and its success.
inline const QString kEmailDestinoInvalido =
    QStringLiteral("Informe um email de destino válido (como nome@empresa.com.br).");
inline const QString kEmailEnviado = QStringLiteral("Email enviado com sucesso!");
// "Não foi possível enviar o email: " + the reason
inline const QString kEmailNaoEnviado = QStringLiteral("Não foi possível enviar o email: ");

// The account a desk mails with, filled on a new mail component before each message (the program:
// the station's fiscal parameters through ConfigurarMailSmtp).
using ContaEmailTransporte = std::function<void(TDFeMailSmtp&)>;

// A transport row as the desks read it before acting.
struct LinhaTransporte {
    int numero = 0;
    Situacao situacao = Situacao::EmDigitacao;
    QString status;
    QString chave;
    QByteArray gerado, transmitido;
};
// The row of that number (numero 0 when none).
LinhaTransporte LerLinhaTransporte(QSqlDatabase db, const Descritor& d, int numero);
// Whether the row may be mailed: its authorised XML stored (authorised, closed or cancelled; a denial
// is no authorisation). `recusa` receives why not.
bool PodeEnviarPorEmail(const Descritor& d, const LinhaTransporte& l, QString* recusa = nullptr);

// A document's situation at the authority ("Consulta Sefaz"): what the window shows.
struct SituacaoConsultada {
    QString chave, protocolo, recebimento;
    int cStat = 0;
    QString motivo;
    QStringList eventos;  // one line per registered event: type, description, protocol
    QString mensagem;     // the recording's message, when the answer was recorded now
    QString recusa;       // why nothing was consulted
};

// What a desk asks of its document's component; the CT-e and MDF-e adapters answer it.
class ComponenteTransporte {
public:
    virtual ~ComponenteTransporte() = default;
    virtual void Limpar() = 0;
    // Adds one document filled from the row: empty when filled, else the refusal (the row missing
    // included).
    virtual QString Preencher(QSqlDatabase db, int numero, const EmitenteTransporte& e) = 0;
    virtual void AssinarEValidar() = 0;
    virtual QByteArray Assinado() = 0;
    // Loads exactly one document from its bytes.
    virtual bool Carregar(const QByteArray& xml) = 0;
    virtual QString Chave() const = 0;
    virtual int Serie() const = 0;
    // Processed (authorised or denied) with its protocol.
    virtual bool Processado() const = 0;
    // The loaded document's answer as the recording takes it.
    virtual RespostaTransporte Resposta() const = 0;
    virtual void Consultar() = 0;  // raises on failure
    virtual int cStatConsulta() const = 0;
    virtual void Enviar(int numero) = 0;  // raises on failure
    // The refusal's code of the last send; 0 while no final answer came.
    virtual int cStatEnvio() const = 0;
    virtual QString MotivoEnvio() const = 0;
    virtual void FecharPendente(const QString& chave) = 0;
    // The last consultation's answer as the situation window shows it.
    virtual struct SituacaoConsultada Consultada() const = 0;
    // The reception service's status: its code and the message the window shows (raises on failure).
    virtual std::pair<int, QString> StatusServico() = 0;
    // The loaded document's print (DACTE, DAMDFE) as PDF into the folder: the file written.
    virtual QString SalvarPDF(const QString& pasta) = 0;
    // The component itself (its mail send).
    virtual RIDOzDFe& Componente() = 0;
};

// The messages a desk shows.
struct TextosGerencia {
    QString erroTransmissao;  // "Ocorreu o Seguinte Erro na Transmissão do CTE: "
    QString erroGeracao;      // "Ocorreu o seguinte erro Ao Gerar Cte "
    QString gerado, transmitido, denegado, jaTransmitido;
};
// The messages of the desk of a document.
TextosGerencia TextosDe(Documento d);

class GerenciaTransporte {
public:
    // `diario`: the journal on its own connection; `componente`: over a configured component
    // (fiscalconfig::ConfigurarCTe / ConfigurarMDFe).
    GerenciaTransporte(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, const Descritor& d,
                   std::unique_ptr<ComponenteTransporte> componente, EmitenteTransporte emitente);
    virtual ~GerenciaTransporte();

    ResultadoTransporte Gerar(int numero);
    // "Alterar": refused while a request of the number is out (its lock held by another session);
    // a generated document the authority already authorised is recorded (Atualizado), not reopened,
    // and one it did not answer about is kept.
    ResultadoTransporte Alterar(int numero);
    ResultadoTransporte Transmitir(int numero);

    struct PendenciaResolvida {
        nfedesk::OperacaoNFe operacao;
        ResultadoTransporte resultado;
    };
    // Each open row of the model whose lock is free is settled; one held elsewhere is given back
    // naming its station.
    std::vector<PendenciaResolvida> ResolverPendencias();

    // "Consulta Sefaz": the situation of a generated or authorised document; an authorisation the
    // row does not hold yet is recorded (once, as a transmission's answer is).
    SituacaoConsultada Consultar(int numero);

    // "Verificar Status": whether the authority's reception service is up (107), its message shown.
    ResultadoTransporte StatusServico();

    // "Salvar PDF": the authorised document's print as PDF into the folder (its key + "-cte.pdf" or
    // "-mdfe.pdf"); a document without its authorised XML is refused.
    ResultadoTransporte SalvarPDF(int numero, const QString& pasta);

    // "Cancelar CTe" / "Cancelar MDFe": the cancellation event of an authorised, open document with
    // the justification typed (15 characters at least).
    virtual ResultadoTransporte Cancelar(int numero, const QString& justificativa) = 0;

    // "Exportar XML": the authorised XML written byte for byte as folder + prefix + number + ".xml".
    ResultadoTransporte Exportar(int numero, const QString& pasta);

    // "Enviar o MDF-e por email": the authorised document to the one address given, through the
    // component's mail send over the account `contaEmail` fills: the stored bytes unchanged as its
    // key + "-cte.xml" / "-mdfe.xml" and its print as PDF (key + "-cte.pdf" / "-mdfe.pdf"), the
    // message as one line. Refused before anything is sent: a document without its authorised XML,
    // an address without the shape "x@y", an account without server. The server's refusal comes back
    // Rejeitado with its reason; the account's password is never in a message.
    ResultadoTransporte EnviarPorEmail(int numero, const QString& para, const QString& assunto, const QString& mensagem);
    // Unset: nothing is mailed.
    ContaEmailTransporte contaEmail;

    GravacaoTransporte& Gravacao() { return m_gravacao; }
    // The desk's own connection (of the worker's thread) and the station's emitter.
    QSqlDatabase Banco() const { return m_db; }
    const EmitenteTransporte& Emitente() const { return m_emitente; }
    const Descritor& Documento() const { return m_d; }

protected:
    // Settles an open row of another kind than the authorisation (its lock held): empty when the
    // number is free.
    virtual std::optional<ResultadoTransporte> ResolverEvento(const nfedesk::OperacaoNFe& op);
    // Opens the request's journal row: the refusal when it cannot.
    std::optional<ResultadoTransporte> AbrirOperacao(nfedesk::OperacaoNFe& op);
    // Settles the open row of the number before a new request (its lock held): empty when free.
    std::optional<ResultadoTransporte> ResolverAntes(int numero);
    // Keeps an answer on the open row at once (a failure there does not stop the recording).
    void GuardarResposta(const nfedesk::OperacaoNFe& op, int cStat, const QString& motivo, const QByteArray& resposta);
    QString Sigla() const { return QString::fromUtf8(m_d.sigla); }

    // What an event request (cancellation, closing) brought back.
    struct RespostaEvento {
        int cStat = 0;  // 0: no answer came
        QString xMotivo, nProt, erro;
        QByteArray proc;     // the procEvento of an accepted event
        QByteArray retorno;  // the answer as received
    };
    // The end of an event request whose journal row `op` is open: an accepted event (135, 136,
    // 155) kept on the row and recorded; any other answer kept, the row closed as refused and the
    // answer shown, nothing else changed; no answer: pending until "Resolver pendências".
    ResultadoTransporte ConcluirEvento(const nfedesk::OperacaoNFe& op, const RespostaEvento& r);
    // Takes the number's lock into `trava` and settles the number's open row first: empty when the
    // request may go, else the answer to give (another station holding the lock: Pendente).
    std::optional<ResultadoTransporte> TravarNumero(int numero, std::optional<nfedesk::TravaOperacao>& trava);
    // Before an event `tipo` of the number's row `l`: its lock taken into `trava`, its open row
    // settled and its transmitted document loaded into the component: empty when the event may be
    // made. An open request of another event settled there is said so, this one not sent.
    std::optional<ResultadoTransporte> PrepararEvento(int numero, nfedesk::TipoOperacao tipo, const LinhaTransporte& l,
                                                      std::optional<nfedesk::TravaOperacao>& trava);
    // The journal row of an event of the loaded document (sequence 1): its number, series and key,
    // the event's type, Id and text.
    nfedesk::OperacaoNFe OperacaoEvento(int numero, nfedesk::TipoOperacao tipo, const QString& idEvento, const QString& texto) const;
    // The one event of a component's list `eventos` (emptied first): sequence 1, dated now. The kind
    // fills its key, author and detail.
    template <class TEventos>
    static auto& NovoEvento(TEventos& eventos)
    {
        eventos.Clear();
        auto& e = eventos.New()->InfEvento;
        e.dhEvento = TDateTime::now();
        e.nSeqEvento = 1;
        return e;
    }
    // The emitter's CNPJ in digits, as an event's author and a query's issuer.
    QString DocumentoDoAutor() const;
    // Sends an event through `enviar` (what it raises is the answer's error) and takes the answer
    // from the component's event service `ev`, its accepted envelope from the field `proc`.
    template <class TEnvEvento>
    static RespostaEvento EnviarEventoDoComponente(const std::function<void()>& enviar, const TEnvEvento& ev,
                                                   QByteArray TEnvEvento::*proc)
    {
        RespostaEvento r;
        try {
            enviar();
        } catch (const std::exception& x) {
            r.erro = MensagemDoErro(x);
        }
        r.cStat = ev.cStat;
        r.xMotivo = ev.xMotivo;
        r.nProt = ev.nProt;
        r.proc = ev.*proc;
        r.retorno = ev.XMLRetorno;
        return r;
    }
    // The message of a failure as the user reads it.
    static QString MensagemDoErro(const std::exception& e);
    // Records an accepted event of the kind on the row.
    ResultadoTransporte GravarEvento(int numero, nfedesk::TipoOperacao tipo, const QString& protocolo, const QByteArray& xml);
    // Settles an open event row: the accepted answer it kept recorded without a request; else
    // `registrado` (one query of the key: the registered procEvento of the row's type and sequence,
    // empty when none; raises when the authority did not answer) decides: recorded, or the row
    // closed as not sent so the event may go again (empty result).
    std::optional<ResultadoTransporte> ResolverEventoConsultando(const nfedesk::OperacaoNFe& op,
                                                                 const std::function<QByteArray()>& registrado);

    QSqlDatabase m_db;
    nfedesk::DiarioOperacoes& m_diario;
    const Descritor& m_d;
    std::unique_ptr<ComponenteTransporte> m_doc;
    EmitenteTransporte m_emitente;
    TextosGerencia m_textos;
    GravacaoTransporte m_gravacao;

private:
    QString Carregar(const LinhaTransporte& l);
    bool ConsultarCarregado(int numero, ResultadoTransporte& res);
    ResultadoTransporte GravarCarregado(int numero, ResultadoTransporte::Tipo tipo);
    std::optional<ResultadoTransporte> Resolver(const nfedesk::OperacaoNFe& op);
};

}  // namespace transportdesk
