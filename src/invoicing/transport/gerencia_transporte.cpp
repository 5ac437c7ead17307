/*
 * Carries a CT-e or MDF-e row from generation to authorisation, and then through its events,
 * printing, export and mail. The document itself lives in m_doc, one component reused by all
 * operations, so each of them clears and loads it before reading from it. Requests that change a
 * document follow one order: lock the number, settle what the journal has open, open a new row,
 * send, journal the answer, record it. A step that fails after the sending leaves the row open,
 * and Resolver finishes it from the journalled answer or by asking the authority.
 */
#include "invoicing/transport/gerencia_transporte.h"

#include "fiscal/framework/component/dfe.h"
#include "fiscal/mail/dfemailsmtp.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/nfe/transmissao_nfe.h"
#include "platform/gravacao_inteira.h"
#include "shell/email/promocao.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace transportdesk {

using Tipo = ResultadoTransporte::Tipo;
using nfedesk::OperacaoNFe;
using nfedesk::TipoOperacao;

// A number of 0 in the result means that no row was found; callers test that or the empty XML
// fields before going on.
LinhaTransporte LerLinhaTransporte(QSqlDatabase db, const Descritor& d, int numero)
{
    QSqlQuery q(db);
    // The encerrado column is asked of an MDF-e alone; the literal 'N' for the CT-e keeps the
    // column positions read below the same for both documents.
    const QString encerrado = d.documento == Documento::MDFe ? QStringLiteral("COALESCE(encerrado, 'N')") : QStringLiteral("'N'");
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(status, ''), COALESCE(cstat, 0), COALESCE(cancelado, 'N'), %1, "
                                    "COALESCE(arquivo_gerado, ''), COALESCE(arquivo_transmitido, ''), COALESCE(%2, ''), "
                                    "COALESCE(inutilizado, 'N') FROM %3 WHERE numero = :pNumero")
                         .arg(encerrado, QString::fromLatin1(d.colunaChave), d.Tabela()),
                     {{QStringLiteral(":pNumero"), numero}});
    LinhaTransporte l;
    if (!q.next()) return l;
    l.numero = numero;
    l.status = q.value(0).toString();
    l.gerado = q.value(4).toString().trimmed().toUtf8();
    // the authorised bytes as stored (export and mail hand them on unchanged); blank is none
    const QString transmitido = q.value(5).toString();
    if (!transmitido.trimmed().isEmpty()) l.transmitido = transmitido.toUtf8();
    l.chave = q.value(6).toString().trimmed();
    LinhaSituacao s;
    s.status = l.status;
    s.cstat = q.value(1).toInt();
    s.cancelado = q.value(2).toString();
    s.encerrado = q.value(3).toString();
    s.inutilizado = q.value(7).toString();
    // The situation depends on the stored XML as well as on the status columns. Both texts count
    // as missing when blank, so a field with spaces does not pass for a generated or authorised
    // document.
    s.temGerado = !l.gerado.isEmpty();
    s.temTransmitido = !l.transmitido.isEmpty();
    l.situacao = LerSituacao(s);
    return l;
}

// Both are needed: stored authorised XML, since that is what gets attached, and a situation that
// allows mail. The pointer recusa may be null when the caller wants the yes or no alone; on
// success it is left untouched.
bool PodeEnviarPorEmail(const Descritor& d, const LinhaTransporte& l, QString* recusa)
{
    if (!l.transmitido.isEmpty() && d.AcoesPermitidas(l.situacao).email) return true;
    if (recusa)
        *recusa = QStringLiteral("Este %1 não tem XML autorizado: só um %1 autorizado pode ser enviado por email.")
                      .arg(QString::fromUtf8(d.sigla));
    return false;
}

// The texts are matched to the members of TextosGerencia by position, so both lists must keep the
// same order: two texts swapped would still compile and show the wrong message.
TextosGerencia TextosDe(Documento d)
{
    if (d == Documento::CTe)
        return {QStringLiteral("Ocorreu o Seguinte Erro na Transmissão do CTE: "), QStringLiteral("Ocorreu o seguinte erro Ao Gerar Cte "),
                QStringLiteral("CTe Gerado com Sucesso!"), QStringLiteral("CTE Transmitido com Sucesso"),
                QStringLiteral("CTE Denegado, Este CTE não poderá ser impresso  nem Cancelado"),
                QStringLiteral("Este CTE já Havia Sido Transmitido, Dados Atualizados Com sucesso!")};
    return {QStringLiteral("Ocorreu o Seguinte Erro na Transmissão do MDFE: "), QStringLiteral("Erro Ao Gerar Mdfe "),
            QStringLiteral("MDFe Gerado com Sucesso!"), QStringLiteral("MDFe Transmitido com Sucesso"),
            QStringLiteral("MDFe Denegado, Este MDFE não poderá ser impresso  nem Cancelado"),
            QStringLiteral("Este MDFE já Havia Sido Transmitido, Dados Atualizados Com sucesso!")};
}

GerenciaTransporte::GerenciaTransporte(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, const Descritor& d,
                               std::unique_ptr<ComponenteTransporte> componente, EmitenteTransporte emitente)
    : m_db(db), m_diario(diario), m_d(d), m_doc(std::move(componente)), m_emitente(std::move(emitente)),
      m_textos(TextosDe(d.documento)), m_gravacao(db, d)
{
}

GerenciaTransporte::~GerenciaTransporte() = default;

// Takes a row still being entered through filling, signing and validation, and stores the signed
// bytes with their key. Those stored bytes, not a new filling, are what Transmitir sends later.
ResultadoTransporte GerenciaTransporte::Gerar(int numero)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("%1 %2 não encontrado.").arg(Sigla()).arg(numero));
    if (l.situacao == Situacao::Inutilizado)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("O número deste %1 foi inutilizado: ele não pode ser gerado.").arg(Sigla()));
    if (l.situacao != Situacao::EmDigitacao)
        return ResultadoTransporte::De(Tipo::Recusado,
                                       QStringLiteral("Este %1 já foi gerado: use Alterar para gerá-lo de novo.").arg(Sigla()));
    // the parameters as they are now, not as the desk found them when it opened
    if (m_emitente.estacao > 0)
        if (auto atual = LerEmitente(m_db, m_emitente.estacao, m_emitente.loja)) m_emitente = std::move(*atual);
    // The component may still hold the document of an earlier operation; filling adds to its list,
    // so without this the old one could be signed or sent along.
    m_doc->Limpar();
    const QString falta = m_doc->Preencher(m_db, numero, m_emitente);
    if (!falta.isEmpty()) {
        m_doc->Limpar();
        return ResultadoTransporte::De(Tipo::Recusado, falta);
    }
    try {
        m_doc->AssinarEValidar();
        // Reached when signing and validation raised nothing, so a document that fails either
        // leaves the row as it was.
        m_gravacao.GravarGerado(numero, m_doc->Assinado(), m_doc->Chave());
    } catch (const ERecusaGravacao& e) {
        // A refusal by the recording brings its own wording for the user and is shown without the
        // generation error prefix that the other failures get.
        return ResultadoTransporte::De(Tipo::Recusado, e.Mensagem());
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, m_textos.erroGeracao + funcoes::MensagemErroUsuario(e));
    }
    return ResultadoTransporte::De(Tipo::Gerado, m_textos.gerado);
}

// Puts a generated row back into entry. The number is locked first, then the authority is asked,
// then the row is reopened, so no answer can arrive for bytes that have been dropped meanwhile at
// another station.
ResultadoTransporte GerenciaTransporte::Alterar(int numero)
{
    // A transmission of the number at another station (or window) sends the bytes it read when it
    // began: the row is not reopened under it, and its answer is recorded first.
    if (!m_diario.Travar(kLojaTransporte, numero, m_d.modelo))
        return ResultadoTransporte::De(Tipo::Recusado, m_diario.MensagemOcupada(kLojaTransporte, numero, m_d.modelo));
    const nfedesk::TravaOperacao trava{m_diario, kLojaTransporte, numero, m_d.modelo};
    // Reopening drops the signed bytes: the authority is asked first whether it holds them (sent
    // by a request whose answer was lost, or by another program), and an authorisation found is
    // recorded instead; without an answer they are kept.
    if (const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero); l.situacao == Situacao::Gerado && Carregar(l).isEmpty()) {
        ResultadoTransporte consultada;
        // True means the authority had a final answer, now handled by GravarCarregado, so the row
        // must not be reopened, even if the recording failed.
        if (ConsultarCarregado(numero, consultada)) return consultada;
        // A false from the query covers both "unknown" and "no answer". Code 217, not found at the
        // authority, tells them apart and is the one answer that lets the signed bytes go.
        if (m_doc->cStatConsulta() != 217)
            return ResultadoTransporte::De(Tipo::Recusado,
                                           QStringLiteral("A SEFAZ não respondeu se este %1 já foi autorizado: ele não foi reaberto. "
                                                          "Tente Alterar de novo mais tarde.")
                                               .arg(Sigla()));
    }
    try {
        m_gravacao.Reabrir(numero);
    } catch (const ERecusaGravacao& e) {
        return ResultadoTransporte::De(Tipo::Recusado, e.Mensagem());
    }
    // Success is reported as SemAlteracao with an empty text: there is nothing to tell the user.
    return ResultadoTransporte::De(Tipo::SemAlteracao, QString());
}

// Loads the generated XML, not the authorised one; operations on an authorised document load
// l.transmitido themselves. Returns an empty text on success. On failure the component is left
// empty, so that a later step cannot act on a document loaded in part.
QString GerenciaTransporte::Carregar(const LinhaTransporte& l)
{
    m_doc->Limpar();
    if (l.gerado.isEmpty() || !m_doc->Carregar(l.gerado)) {
        m_doc->Limpar();
        return kSemXmlTransporte;
    }
    return QString();
}

// Records the answer the component holds for the loaded document. The type passed in tells how the
// answer was obtained: Atualizado from a query, another one from a sending or a journalled answer.
// The result may differ from it, since the answer's own code decides between authorised and
// denied.
ResultadoTransporte GerenciaTransporte::GravarCarregado(int numero, Tipo tipo)
{
    const RespostaTransporte r = m_doc->Resposta();
    bool mudou = false;
    try {
        mudou = m_gravacao.Gravar(numero, r);
    } catch (const std::exception& e) {
        // the journal row stays open with the answer: "Resolver pendências" records it; a recording
        // that may stand is never told as the transmission's failure
        const QString doc = QStringLiteral("%1 nº %2").arg(Sigla()).arg(numero);
        return ResultadoTransporte::De(
            Tipo::NaoGravado,
            nfedesk::MensagemRespostaNaoGravada(
                e, m_textos.erroTransmissao + funcoes::MensagemErroUsuario(e),
                {QStringLiteral("a resposta da SEFAZ ao %1 era gravada").arg(doc), QStringLiteral("o %1 foi atualizado").arg(doc),
                 QStringLiteral("a situação do %1 na lista").arg(Sigla()), QStringLiteral("transmitir de novo"), {}},
                r.protocolo),
            r.cStat);
    }
    // Reached after the recording went through; when it throws, the return above skips this.
    m_doc->FecharPendente(r.chave);
    // A query that brings what the row already has changes nothing and is told as SemAlteracao
    // without a text, so the user is not informed of an update that did not take place.
    if (tipo == Tipo::Atualizado)
        return mudou ? ResultadoTransporte::De(Tipo::Atualizado, m_textos.jaTransmitido, r.cStat)
                     : ResultadoTransporte::De(Tipo::SemAlteracao, QString(), r.cStat);
    // The code is tested here because callers may pass Autorizado for either outcome, as Resolver
    // does with a journalled denial.
    if (nfedesk::CstatDenegada(r.cStat)) return ResultadoTransporte::De(Tipo::Denegado, m_textos.denegado, r.cStat);
    return ResultadoTransporte::De(Tipo::Autorizado, m_textos.transmitido, r.cStat);
}

// Asks the authority about the loaded document. True means it had a final answer and res tells how
// its recording went, including NaoGravado, so a caller must return res and not send. False leaves
// res untouched; cStatConsulta then tells whether the document is unknown there.
bool GerenciaTransporte::ConsultarCarregado(int numero, ResultadoTransporte& res)
{
    try {
        m_doc->Consultar();
    } catch (const std::exception&) {
        return false;  // unknown to the authority, or no answer: the send decides
    }
    if (!m_doc->Processado()) return false;
    res = GravarCarregado(numero, Tipo::Atualizado);
    return true;
}

// The shared flow has no way to ask about an event, so it reports the operation as pending and
// leaves its row open. A desk that knows its events overrides this.
std::optional<ResultadoTransporte> GerenciaTransporte::ResolverEvento(const OperacaoNFe& op)
{
    return ResultadoTransporte::De(Tipo::Pendente, QStringLiteral("%1 %2 tem uma operação pendente (%3).")
                                                       .arg(m_d.documento == Documento::CTe ? QStringLiteral("O CT-e")
                                                                                              : QStringLiteral("O MDF-e"))
                                                       .arg(op.numero)
                                                       .arg(nfedesk::LegendaOperacao(op.tipo)));
}

// Settles one open journal row. No value means the authority does not have the request: the row
// was closed and the number can be used again. A result means the caller must stop and show it,
// whether the matter was recorded, refused or is still pending.
std::optional<ResultadoTransporte> GerenciaTransporte::Resolver(const OperacaoNFe& op)
{
    if (op.tipo != TipoOperacao::Autorizacao) return ResolverEvento(op);
    // the answer the journal kept is the authority's own: recorded without a request
    if (!op.resposta.isEmpty() && (nfedesk::CstatAutorizada(op.cStat) || nfedesk::CstatDenegada(op.cStat))) {
        m_doc->Limpar();
        // The journalled XML has to load and hold a final answer by itself; if not, the flow falls
        // through to the query below.
        if (m_doc->Carregar(op.resposta) && m_doc->Processado()) return GravarCarregado(op.numero, Tipo::Autorizado);
    }
    if (const QString erro = Carregar(LerLinhaTransporte(m_db, m_d, op.numero)); !erro.isEmpty())
        return ResultadoTransporte::De(Tipo::Recusado, erro);
    ResultadoTransporte res;
    if (ConsultarCarregado(op.numero, res)) return res;
    if (m_doc->cStatConsulta() == 217) {
        // the authority never had it: the row closes and the number is free to send
        try {
            // Closing is tied to 217 alone. If it fails, the row is still open, so Pendente is
            // returned and not an empty result: the caller would otherwise go on to send over an
            // open operation.
            nfedesk::DiarioOperacoes::Fechar(m_db, kLojaTransporte, op.numero, TipoOperacao::Autorizacao,
                                             nfedesk::kOperacaoNaoEnviada, m_d.modelo);
        } catch (const std::exception& e) {
            return ResultadoTransporte::De(Tipo::Pendente, m_textos.erroTransmissao + funcoes::MensagemErroUsuario(e));
        }
        return std::nullopt;
    }
    return ResultadoTransporte::De(Tipo::Pendente,
                                   QStringLiteral("A SEFAZ não respondeu sobre o %1 %2: tente Resolver pendências mais tarde.")
                                       .arg(Sigla())
                                       .arg(op.numero));
}

namespace {

// The request part of a processed cancellation or closing carries the authorisation's nProt, so
// the search starts at the answer's tag. In a text with nProt 111 in the request and 222 in the
// answer the result is 222. The dot must match line breaks for an answer spread over lines. No
// match gives an empty text.
QString protocoloDoEvento(const QByteArray& proc)
{
    static const QRegularExpression re(QStringLiteral("<retEvento(?:CTe|MDFe).*<nProt>([^<]*)</nProt>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(proc));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The codes taken as a registered event. ConcluirEvento and ResolverEventoConsultando share this
// test, so a journalled answer is judged as it was when it arrived.
bool eventoAceito(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace

// Writes an event the authority has registered into the document's row. A type other than
// cancellation is recorded as a closing, so callers must pass one of these two. The result carries
// 135 whichever accepted code came in.
ResultadoTransporte GerenciaTransporte::GravarEvento(int numero, TipoOperacao tipo, const QString& protocolo, const QByteArray& xml)
{
    const bool cancela = tipo == TipoOperacao::Cancelamento;
    const bool cte = m_d.documento == Documento::CTe;
    try {
        if (cancela) m_gravacao.GravarCancelamento(numero, protocolo, xml);
        else m_gravacao.GravarEncerramento(numero, protocolo, xml);
    } catch (const std::exception& e) {
        const QString doc = QStringLiteral("%1 nº %2").arg(Sigla()).arg(numero);
        // The event stands at the authority although the row could not be updated, so this is told
        // as NaoGravado and not as a refusal, which would invite the clerk to send it again. The
        // protocol goes into the message.
        return ResultadoTransporte::De(
            Tipo::NaoGravado,
            nfedesk::MensagemRespostaNaoGravada(
                e, QStringLiteral("O evento foi aceito pela SEFAZ, mas não foi gravado: %1").arg(funcoes::MensagemErroUsuario(e)),
                {(cancela ? QStringLiteral("o cancelamento do %1 era gravado") : QStringLiteral("o encerramento do %1 era gravado"))
                     .arg(doc),
                 QStringLiteral("o %1 foi atualizado").arg(doc), QStringLiteral("a situação do %1 na lista").arg(Sigla()),
                 cancela ? QStringLiteral("cancelar de novo") : QStringLiteral("encerrar de novo"), {}},
                protocolo),
            135);
    }
    if (!cancela) return ResultadoTransporte::De(Tipo::Encerrado, QStringLiteral("MDFe Encerrado com Sucesso"), 135);
    return ResultadoTransporte::De(Tipo::Cancelado, cte ? QStringLiteral("Cte Cancelado com Sucesso") : QStringLiteral("MDFe Cancelado com Sucesso"),
                                   135);
}

// Ends an event after its sending, by what came back: a registered event is recorded, a refusal
// closes the journal row, and no code at all leaves it open.
ResultadoTransporte GerenciaTransporte::ConcluirEvento(const OperacaoNFe& op, const RespostaEvento& r)
{
    if (eventoAceito(r.cStat) && !r.proc.isEmpty()) {
        // Journalled before it is recorded: if GravarEvento then fails, the kept XML lets
        // ResolverEventoConsultando record it without another request.
        GuardarResposta(op, r.cStat, r.xMotivo, r.proc);
        // The protocol field of the answer is preferred; when it is blank, the number is taken
        // from the event's XML.
        return GravarEvento(op.numero, op.tipo, r.nProt.trimmed().isEmpty() ? protocoloDoEvento(r.proc) : r.nProt.trimmed(), r.proc);
    }
    if (r.cStat > 0) {
        GuardarResposta(op, r.cStat, r.xMotivo, r.retorno);
        try {
            // A refusal is a final answer, so the row closes and the corrected event can be sent.
            // A failure to close does not hide the refusal from the user.
            nfedesk::DiarioOperacoes::Fechar(m_db, kLojaTransporte, op.numero, op.tipo, nfedesk::kOperacaoRecusada, m_d.modelo);
        } catch (const std::exception&) {
            // left open: settled from the document's situation
        }
        return ResultadoTransporte::De(Tipo::Rejeitado,
                                       QStringLiteral("O evento não foi aceito pela SEFAZ: %1 - %2").arg(r.cStat).arg(r.xMotivo),
                                       r.cStat);
    }
    // A code of 0 means no answer was read, though the event may have reached the authority. The
    // journal row stays open, and the next request for the number has to settle it first.
    return ResultadoTransporte::De(Tipo::Pendente, QStringLiteral("A resposta da SEFAZ não chegou: %1\nO %2 fica pendente até "
                                                                  "Resolver pendências.")
                                                       .arg(r.erro, Sigla()));
}

// The function passed in must keep a contract: return the registered event's XML, return empty
// when the authority answered and has no such event, and throw when the query could not tell. An
// empty return closes the row and frees the event for a new sending, so doubt must not be given as
// empty.
std::optional<ResultadoTransporte> GerenciaTransporte::ResolverEventoConsultando(const OperacaoNFe& op,
                                                                             const std::function<QByteArray()>& registrado)
{
    // the accepted event the journal kept is recorded without a request
    if (!op.resposta.isEmpty() && eventoAceito(op.cStat)) return GravarEvento(op.numero, op.tipo, protocoloDoEvento(op.resposta), op.resposta);
    // else the document's situation says whether the event was registered
    QByteArray proc;
    try {
        // Any exception counts as doubt: the operation remains open and is reported as pending.
        proc = registrado();
    } catch (const std::exception&) {
        return ResultadoTransporte::De(Tipo::Pendente,
                                       QStringLiteral("A SEFAZ não respondeu sobre o %1 %2: tente Resolver pendências mais tarde.")
                                           .arg(Sigla())
                                           .arg(op.numero));
    }
    if (!proc.isEmpty()) return GravarEvento(op.numero, op.tipo, protocoloDoEvento(proc), proc);
    // not registered: the row closes and the event may be sent again
    nfedesk::DiarioOperacoes::Fechar(m_db, kLojaTransporte, op.numero, op.tipo, nfedesk::kOperacaoNaoEnviada, m_d.modelo);
    return std::nullopt;
}

// No open row gives no value, the same as a row found never to have arrived: in both cases the
// caller may go on.
std::optional<ResultadoTransporte> GerenciaTransporte::ResolverAntes(int numero)
{
    if (const auto aberta = m_diario.Aberta(kLojaTransporte, numero, m_d.modelo)) return Resolver(*aberta);
    return std::nullopt;
}

// A failure to journal the answer is swallowed on purpose: the answer has arrived, and the
// recording that follows must still be tried.
void GerenciaTransporte::GuardarResposta(const OperacaoNFe& op, int cStat, const QString& motivo, const QByteArray& resposta)
{
    try {
        m_diario.Responder(op, cStat, motivo, resposta);
    } catch (const std::exception&) {
        // the recording closes the row; a failure here leaves it open, settled by consultation
    }
}

// No value means the journal row is open and the request may leave. In both failures nothing was
// sent: a number with another operation open is told as pending, any other error as refused.
std::optional<ResultadoTransporte> GerenciaTransporte::AbrirOperacao(OperacaoNFe& op)
{
    try {
        m_diario.Abrir(op);
    } catch (const nfedesk::EOperacaoOcupada& e) {
        return ResultadoTransporte::De(Tipo::Pendente, e.Mensagem());
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, m_textos.erroTransmissao + funcoes::MensagemErroUsuario(e));
    }
    return std::nullopt;
}

// The lock comes before the look at the journal; in the other order another station could open or
// settle an operation between the two. The lock passes to the caller through trava and remains
// held when an earlier operation is returned as the result.
std::optional<ResultadoTransporte> GerenciaTransporte::TravarNumero(int numero, std::optional<nfedesk::TravaOperacao>& trava)
{
    if (!m_diario.Travar(kLojaTransporte, numero, m_d.modelo))
        return ResultadoTransporte::De(Tipo::Pendente, m_diario.MensagemOcupada(kLojaTransporte, numero, m_d.modelo));
    trava.emplace(m_diario, kLojaTransporte, numero, m_d.modelo);
    return ResolverAntes(numero);
}

// Gets a number ready for an event. No value means three things hold: the lock is in trava, no
// earlier operation is open, and the authorised XML is loaded in the component. EnviarEvento and
// OperacaoEvento rely on all three.
std::optional<ResultadoTransporte> GerenciaTransporte::PrepararEvento(int numero, TipoOperacao tipo, const LinhaTransporte& l,
                                                                      std::optional<nfedesk::TravaOperacao>& trava)
{
    if (auto r = TravarNumero(numero, trava)) {
        // another request of the number, settled now, changed the document: the one asked for is not
        // sent, and its success is not what the clerk is told
        const bool outroEvento = (r->tipo == Tipo::Cancelado && tipo != TipoOperacao::Cancelamento)
                                 || (r->tipo == Tipo::Encerrado && tipo != TipoOperacao::Encerramento);
        // Example: a closing is asked for while a cancellation is pending, and the authority now
        // confirms the cancellation. Returned as it is, Cancelado would read as the success of the
        // request just made, so it becomes SemAlteracao with a text saying the closing was not
        // sent.
        if (outroEvento)
            return ResultadoTransporte::De(
                Tipo::SemAlteracao,
                QStringLiteral("%1 %2 tinha um %3 pendente, resolvido agora: %4\nO %5 não foi enviado.")
                    .arg(m_d.documento == Documento::CTe ? QStringLiteral("O CT-e") : QStringLiteral("O MDF-e"))
                    .arg(numero)
                    .arg(r->tipo == Tipo::Cancelado ? QStringLiteral("cancelamento") : QStringLiteral("encerramento"),
                         r->mensagem,
                         tipo == TipoOperacao::Cancelamento ? QStringLiteral("cancelamento") : QStringLiteral("encerramento")),
                r->cStat);
        // The rest goes back as it is, such as an earlier event of the same kind now recorded, or
        // one still pending.
        return r;
    }
    m_doc->Limpar();
    // The authorised XML is loaded and not the generated one, because the event has to quote the
    // authorisation protocol, which is in the former.
    if (!m_doc->Carregar(l.transmitido)) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    return std::nullopt;
}

// Series and key are read from the loaded document, so PrepararEvento must have succeeded first.
// The sequence is fixed at 1 and has to agree with the one written at the end of idEvento.
nfedesk::OperacaoNFe GerenciaTransporte::OperacaoEvento(int numero, nfedesk::TipoOperacao tipo, const QString& idEvento,
                                                        const QString& texto) const
{
    nfedesk::OperacaoNFe op;
    op.loja = kLojaTransporte;
    op.modelo = m_d.modelo;
    op.numero = numero;
    op.serie = m_doc->Serie();
    op.chave = m_doc->Chave();
    op.tipo = tipo;
    op.seqEvento = 1;
    op.idEvento = idEvento;
    op.texto = texto;
    return op;
}

// Leaves the bare digits that the requests and the comparison with access keys need:
// 12.345.678/0001-95 becomes 12345678000195.
QString GerenciaTransporte::DocumentoDoAutor() const { return SemCaracteres(m_emitente.cnpj, QStringLiteral("./-")).trimmed(); }

QString GerenciaTransporte::MensagemDoErro(const std::exception& e) { return funcoes::MensagemErroUsuario(e); }

// Sends a generated document. The authority is asked twice for what it may already hold, for an
// open journal row and then for the loaded key, and a new request is made when neither gives a
// final answer.
ResultadoTransporte GerenciaTransporte::Transmitir(int numero)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("%1 %2 não encontrado.").arg(Sigla()).arg(numero));
    if (l.gerado.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    if (l.situacao != Situacao::Gerado)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Este %1 não pode ser transmitido: %2").arg(Sigla(), l.status));
    std::optional<nfedesk::TravaOperacao> trava;
    // An earlier transmission without an answer is settled here. If it turns out to be authorised,
    // that is the result; if the authority never had it, the row is closed and this same call goes
    // on to send.
    if (auto r = TravarNumero(numero, trava)) return *r;

    if (const QString erro = Carregar(l); !erro.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, erro);
    ResultadoTransporte consultada;
    // Catches a document authorised without an open journal row here, for instance by another
    // program; sending it again would bring a duplicate refusal in place of its protocol.
    if (ConsultarCarregado(numero, consultada)) return consultada;

    OperacaoNFe op;
    op.loja = kLojaTransporte;
    op.modelo = m_d.modelo;
    op.numero = numero;
    op.serie = m_doc->Serie();
    op.chave = m_doc->Chave();
    op.tipo = TipoOperacao::Autorizacao;
    // Opened before the request leaves: if the program stops during the sending, the open row is
    // what tells the next start that an answer may exist.
    if (auto recusa = AbrirOperacao(op)) return *recusa;

    QString erroEnvio;
    try {
        m_doc->Enviar(numero);
    } catch (const std::exception& e) {
        // An exception does not settle the outcome, since the component may raise one after
        // reading a refusal. The text is kept and the codes read below decide.
        erroEnvio = funcoes::MensagemErroUsuario(e);
    }
    const auto guardar = [&](int cStat, const QString& motivo, const QByteArray& resposta) {
        GuardarResposta(op, cStat, motivo, resposta);
    };
    if (m_doc->Processado()) {
        const RespostaTransporte r = m_doc->Resposta();
        // The journal gets the answer first, with its XML, so that Resolver can record it from
        // there if the recording in the next line fails.
        guardar(r.cStat, r.xMotivo, r.xml);
        return GravarCarregado(numero, nfedesk::CstatAutorizada(r.cStat) ? Tipo::Autorizado : Tipo::Denegado);
    }
    // A code above 0 is a final refusal. The MDF-e adapter turns intermediate codes such as 105
    // into 0, so a batch still being processed passes on to the pending result below.
    if (const int cStat = m_doc->cStatEnvio(); cStat > 0) {
        // refused by the authority: the row stays "Gerado" and may be sent again
        guardar(cStat, m_doc->MotivoEnvio(), QByteArray());
        try {
            nfedesk::DiarioOperacoes::Fechar(m_db, kLojaTransporte, numero, TipoOperacao::Autorizacao, nfedesk::kOperacaoRecusada,
                                             m_d.modelo);
        } catch (const std::exception&) {
            // left open: settled by consultation (217 closes it)
        }
        return ResultadoTransporte::De(Tipo::Rejeitado, m_textos.erroTransmissao + erroEnvio, cStat);
    }
    return ResultadoTransporte::De(Tipo::Pendente, m_textos.erroTransmissao + erroEnvio
                                                       + QStringLiteral("\nA resposta da SEFAZ não chegou: o %1 fica pendente até "
                                                                        "Resolver pendências.")
                                                             .arg(Sigla()));
}

// Goes through the open operations of this document's model and settles each one under its own
// lock, returning one entry per operation handled. One that is busy or still unanswered does not
// stop the rest.
std::vector<GerenciaTransporte::PendenciaResolvida> GerenciaTransporte::ResolverPendencias()
{
    std::vector<PendenciaResolvida> out;
    for (const OperacaoNFe& op : m_diario.Abertas(std::nullopt, m_d.modelo)) {
        PendenciaResolvida p{op, {}};
        if (!m_diario.Travar(op.loja, op.numero, m_d.modelo)) {
            // Another station is working on the number: it is reported as pending and passed over,
            // not waited for.
            p.resultado = ResultadoTransporte::De(Tipo::Pendente, m_diario.MensagemOcupada(op.loja, op.numero, m_d.modelo));
            out.push_back(p);
            continue;
        }
        // Scoped to the loop body, so the number is released before the next one is locked.
        nfedesk::TravaOperacao trava{m_diario, op.loja, op.numero, m_d.modelo};
        // The list was read before this lock was taken, so the operation is read again; acting on
        // the older copy could record or close something already settled.
        const auto aberta = m_diario.Aberta(op.loja, op.numero, m_d.modelo);
        if (!aberta) continue;  // settled meanwhile
        const auto r = Resolver(*aberta);
        p.resultado = r ? *r
                        : ResultadoTransporte::De(Tipo::SemAlteracao,
                                                  QStringLiteral("O %1 %2 não chegou à SEFAZ: pode ser transmitido de novo.")
                                                      .arg(Sigla())
                                                      .arg(op.numero));
        out.push_back(p);
    }
    return out;
}

// Asks about the generated XML and returns what the authority said, for display. As a side effect,
// an authorisation missing from the row is recorded.
SituacaoConsultada GerenciaTransporte::Consultar(int numero)
{
    SituacaoConsultada s;
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    s.chave = l.chave;
    if (const QString erro = Carregar(l); !erro.isEmpty()) {
        s.recusa = erro;
        return s;
    }
    try {
        m_doc->Consultar();
    } catch (const std::exception& e) {
        // Even after an exception the component may hold part of an answer, such as the code, so
        // that is returned along with the reason. It replaces the whole result, the key read from
        // the row included.
        s = m_doc->Consultada();
        s.recusa = funcoes::MensagemErroUsuario(e);
        return s;
    }
    s = m_doc->Consultada();
    // A row that already has authorised XML is shown and not rewritten. The text of the recording,
    // which is empty when nothing changed, becomes the message.
    if (m_doc->Processado() && l.transmitido.isEmpty()) s.mensagem = GravarCarregado(numero, Tipo::Atualizado).mensagem;
    return s;
}

ResultadoTransporte GerenciaTransporte::StatusServico()
{
    try {
        const auto [cStat, msg] = m_doc->StatusServico();
        // Code 107 means the service is in operation; another code is an answer that it is not,
        // while an exception means that no answer came and gives Pendente.
        return ResultadoTransporte::De(cStat == 107 ? Tipo::SemAlteracao : Tipo::Rejeitado, msg, cStat);
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Pendente, funcoes::MensagemErroUsuario(e));
    }
}

ResultadoTransporte GerenciaTransporte::SalvarPDF(int numero, const QString& pasta)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.transmitido.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    if (pasta.trimmed().isEmpty())
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Favor selecione o local onde deseja salvar o PDF"));
    // The print is made from the authorised XML, which carries the protocol; the generated one
    // does not have it.
    m_doc->Limpar();
    if (!m_doc->Carregar(l.transmitido)) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    try {
        const QString arquivo = m_doc->SalvarPDF(pasta);
        return ResultadoTransporte::De(Tipo::Exportado, QStringLiteral("PDF gravado em %1").arg(arquivo));
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, funcoes::MensagemErroUsuario(e));
    }
}

ResultadoTransporte GerenciaTransporte::Exportar(int numero, const QString& pasta)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.transmitido.isEmpty())
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Este %1 não tem XML transmitido para exportar.").arg(Sigla()));
    // whole or not at all: a copy the disk cut short is never told as exported, and a file of that
    // name stays as it was
    const QString arquivo =
        QDir(pasta).filePath(QString::fromLatin1(m_d.prefixoExportacao) + QString::number(numero) + QStringLiteral(".xml"));
    // The stored bytes are written without passing through the component: loading and writing the
    // XML anew could alter it and break the signature. The name is the prefix, the number and
    // .xml.
    if (!platform::GravarInteiro(arquivo, l.transmitido))
        return ResultadoTransporte::De(Tipo::Recusado, platform::MensagemNaoGravado(arquivo));
    return ResultadoTransporte::De(Tipo::Exportado, QStringLiteral("XML Gerado Com Sucesso!"));
}

// Mails the authorised XML and a print of it. The checks that need no component come first, so a
// refusal for the address or the account leaves the loaded document alone.
ResultadoTransporte GerenciaTransporte::EnviarPorEmail(int numero, const QString& para, const QString& assunto,
                                                   const QString& mensagem)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    QString recusa;
    if (!PodeEnviarPorEmail(m_d, l, &recusa)) return ResultadoTransporte::De(Tipo::Recusado, recusa);
    const QString destino = para.trimmed();
    if (!UFuncoesGerais::EnderecoEmailValido(destino)) return ResultadoTransporte::De(Tipo::Recusado, kEmailDestinoInvalido);
    TDFeMailSmtp mail;
    try {
        // The callback fills in the station's account. When none is set, the account has no server
        // and the check below refuses the sending.
        if (contaEmail) contaEmail(mail);
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Recusado, kEmailNaoEnviado + funcoes::MensagemErroUsuario(e));
    }
    if (mail.Conta.servidor.trimmed().isEmpty())
        return ResultadoTransporte::De(Tipo::Recusado,
                                       QStringLiteral("A conta de email desta estação não tem servidor: informe o servidor SMTP "
                                                      "nos parâmetros de email da estação."));
    m_doc->Limpar();
    if (!m_doc->Carregar(l.transmitido)) {
        m_doc->Limpar();
        return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    }
    const QString chave = m_doc->Chave();
    RIDOzDFe& componente = m_doc->Componente();
    TDFeMail* antes = componente.MAIL;
    // Puts the component's mail object back and clears the document on each way out, exceptions
    // included. The component is shared, and mail is local to this method: a pointer left behind
    // would refer to a destroyed object. Being declared after mail, this guard is destroyed before
    // it.
    struct Volta {
        RIDOzDFe& c;
        TDFeMail* antes;
        ComponenteTransporte& doc;
        ~Volta()
        {
            c.MAIL = antes;
            doc.Limpar();
        }
    } volta{componente, antes, *m_doc};
    componente.MAIL = &mail;
    try {
        // the print made for this message only
        QTemporaryDir pasta;
        // The folder goes away with its files at the end of this block, so the sending has to
        // happen inside it, while the print still exists.
        if (!pasta.isValid()) return ResultadoTransporte::De(Tipo::Recusado, kEmailNaoEnviado + pasta.errorString());
        const QString pdf = m_doc->SalvarPDF(pasta.path());
        // The attached XML is the stored text itself, under the name made of the key and the
        // document's suffix.
        componente.EnviarEmail(destino, assunto, {mensagem}, {}, {pdf}, &l.transmitido, chave + QString::fromLatin1(m_d.sufixoArquivo));
    } catch (const std::exception& e) {
        return ResultadoTransporte::De(Tipo::Rejeitado, kEmailNaoEnviado + funcoes::MensagemErroUsuario(e));
    }
    return ResultadoTransporte::De(Tipo::Enviado, kEmailEnviado);
}

}  // namespace transportdesk
