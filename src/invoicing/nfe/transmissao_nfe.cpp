/*
 * Sends, consults and cancels notes at the authority and records the answers. A request goes
 * through fixed stages: the note is read, the number locked, an older open row settled, the XML
 * loaded into the shared component, a journal row opened, the request sent, the answer kept in
 * that row and then written to the database. That order lets an interrupted request be picked up
 * from its row later. The component holds one loaded note at a time, and the methods pass it on
 * through that state, so Carregar must succeed before anything consults, sends or records.
 */
#include "invoicing/nfe/transmissao_nfe.h"

#include "fiscal/nfe/component/conssitnfe.h"
#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "platform/virautil.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <utility>

namespace nfedesk {

namespace {
const QString kErroCancelamentoNota = QStringLiteral("Erro no momento de efetuar o cancelamento! \rErro: ");

// What the clerk checks of a note whose answer's recording is not known.
funcoes::Incerteza IncertezaDaNota(const QString& gravando, const QString& repetir)
{
    return {gravando, QStringLiteral("a nota foi atualizada"), QStringLiteral("a situação da nota na lista"), repetir, {}};
}

}  // namespace

// Adds to the uncertainty the sentence that the answer is kept, overwriting whatever `alem` the
// caller gave; the parameter is a copy, so the caller's own is untouched.
QString MensagemRespostaNaoGravada(const std::exception& e, const QString& falha, funcoes::Incerteza i,
                                   const QString& protocolo)
{
    i.alem = QStringLiteral("A SEFAZ já respondeu (protocolo %1): a resposta está guardada e a próxima consulta ou "
                            "transmissão a grava.")
                 .arg(protocolo);
    return funcoes::MensagemFalhaGravacao(e, falha, i);
}

// The session is copied into m_sessao and then moved into m_gravacao. Members are initialised in
// the order they are declared, so m_gravacao has to be declared after m_sessao.
TransmissaoNFe::TransmissaoNFe(QSqlDatabase db, DiarioOperacoes& diario, RIDOzNFe& nfe, LojaNFe loja,
                               UFuncoesProdutos::Sessao sessao, QString pastaGerados)
    : m_db(db), m_diario(diario), m_nfe(nfe), m_loja(loja), m_sessao(sessao), m_pastaGerados(std::move(pastaGerados)),
      m_gravacao(db, loja, std::move(sessao))
{
}

// Reads the note afresh from the database, limited to the desk's store. Callers test `numero` for
// 0, the mark of a note that does not exist.
TransmissaoNFe::NotaLida TransmissaoNFe::Ler(int numero)
{
    QSqlQuery q(m_db);
    // The store's condition is appended to the text and its values come through Com: the two must
    // be used together, or the placeholders and the bound values no longer match.
    funcoes::Executa(q,
                     QStringLiteral("SELECT emissao, COALESCE(status, ''), COALESCE(cstat, 0), COALESCE(cancela, ''), "
                                    "COALESCE(inutilizado, ''), COALESCE(arquivo_gerado, ''), "
                                    "COALESCE(arquivo_transmitido, ''), COALESCE(nome_arquivo, ''), COALESCE(chave_nfe, '') "
                                    "FROM nota1 WHERE numero = :pNumero")
                         + m_loja.Condicao(),
                     m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
    NotaLida n;
    n.numero = numero;
    if (!q.next()) {
        n.situacao = Situacao::Outra;
        n.numero = 0;
        return n;
    }
    n.emissao = q.value(0).toDate();
    n.status = q.value(1).toString();
    n.situacao = LerSituacao(n.status, q.value(2).toInt(), q.value(3).toString(), q.value(4).toString());
    n.arquivoGerado = q.value(5).toString();
    n.arquivoTransmitido = q.value(6).toString();
    // a name from the database is cut to a bare name before it names a file
    n.nomeArquivo = QFileInfo(q.value(7).toString()).fileName();
    n.chave = q.value(8).toString().trimmed();
    return n;
}

// The folder comes from the month of issue: a note of 15 March 2024 named a.xml is read from
// 202403/a.xml, or from Transmitidas/202403/a.xml when the transmitted one is asked for. An empty
// result covers no folder, no name and a file that does not open.
QByteArray TransmissaoNFe::ArquivoDaNota(const NotaLida& n, bool transmitida) const
{
    if (m_pastaGerados.isEmpty() || n.nomeArquivo.isEmpty())
        return QByteArray();
    QFile f(QDir(m_pastaGerados)
                .filePath((transmitida ? QStringLiteral("Transmitidas/") : QString())
                          + n.emissao.toString(QStringLiteral("yyyyMM")) + QLatin1Char('/') + n.nomeArquivo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts exactly one note in the component or leaves it empty, which is what lets the other methods
// take NotasFiscais()[0] without a test. An empty text means success. The XML of the database
// comes first and the generated file on disk is the fallback.
QString TransmissaoNFe::Carregar(const NotaLida& n)
{
    m_nfe.NotasFiscais().Clear();
    QByteArray xml = n.arquivoGerado.trimmed().toUtf8();
    if (xml.isEmpty())
        xml = ArquivoDaNota(n, false);
    // A file with two notes is refused as well, since the later steps would silently act on the
    // first alone.
    if (xml.isEmpty() || !m_nfe.NotasFiscais().LoadFromString(xml) || m_nfe.NotasFiscais().Count() != 1) {
        m_nfe.NotasFiscais().Clear();
        return QStringLiteral("Arquivo XML não encontrado, Favor verificar se o mesmo foi gerado corretamente");
    }
    return QString();
}

// Writes the answer held by the loaded note to the database. The note must already carry the
// authority's code and protocol; `tipo` tells whether the answer came from a send or from a
// consultation and chooses the message.
ResultadoNFe TransmissaoNFe::GravarCarregada(int numero, ResultadoNFe::Tipo tipo, const QString& recibo)
{
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    RespostaNFe r;
    r.cStat = n.cStat();
    r.xMotivo = n.Msg();
    r.chave = n.NumID();
    r.protocolo = n.NFe().procNFe.nProt;
    r.recibo = recibo;
    r.xml = n.XMLOriginal();
    // Only the bare name is stored, since ArquivoDaNota builds the folder again from the date of
    // issue. A note loaded from a text may have no name, and then one is calculated.
    r.nomeArquivo = QFileInfo(n.NomeArq).fileName();
    if (r.nomeArquivo.isEmpty())
        r.nomeArquivo = n.CalcularNomeArquivo();
    ResultadoGravacao g;
    try {
        g = m_gravacao.Gravar(numero, r);
    } catch (const std::exception& e) {
        // the journal entry stays open: the answer is settled by the next transmission or consultation;
        // a recording that may stand is never told as the transmission's failure
        return ResultadoNFe::De(ResultadoNFe::Tipo::NaoGravada,
                                MensagemRespostaNaoGravada(
                                    e, kErroTransmissaoNota + funcoes::MensagemErroUsuario(e),
                                    IncertezaDaNota(QStringLiteral("a resposta da SEFAZ à nota nº %1 era gravada").arg(numero),
                                                    QStringLiteral("transmitir de novo")),
                                    r.protocolo),
                                r.cStat);
    }
    // The component's pending entry closes only after the database took the answer; closed
    // earlier, a failed recording would lose that copy of it.
    m_nfe.FecharPendente(r.chave);
    // A consultation that found nothing new to store ends without a message. After a send the
    // success message is given even when nothing was written.
    if (!g.gravada && tipo == ResultadoNFe::Tipo::Atualizada)
        return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString(), r.cStat);
    QString msg;
    if (tipo == ResultadoNFe::Tipo::Atualizada)
        msg = QStringLiteral("Dados Atualizados na NFe!");
    else if (CstatDenegada(r.cStat))
        msg = QStringLiteral("Nota Fiscal Denegada, está nota não pode ser impressa nem Cancelada");
    else
        msg = QStringLiteral("Nota Fiscal Transmitida com Sucesso");
    return ResultadoNFe::De(tipo, msg, r.cStat);
}

// True means that the authority holds a final answer for the loaded note, even if recording it
// failed, which shows as NaoGravada in res. On false res is untouched, and callers go on to read
// Consulta() for the code and the reason.
bool TransmissaoNFe::ConsultarCarregada(int numero, ResultadoNFe& res)
{
    try {
        // Cleared first, because after a false the callers judge by Consulta().cStat and must not
        // meet the code of an earlier note.
        m_nfe.WebServices().Consulta().Clear();
        m_nfe.Consultar();
    } catch (const std::exception&) {
        // an unknown note, or no answer: the send decides (it consults again what its journal holds)
        return false;
    }
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    // All three are needed: the note processed, a protocol, and a code of authorisation or denial.
    // A note the authority holds as cancelled fails the last test and is left to
    // GravarCancelamentoDaConsulta.
    if (!n.Processada() || n.NFe().procNFe.nProt.isEmpty()
        || !(CstatAutorizada(n.cStat()) || CstatDenegada(n.cStat())))
        return false;
    res = GravarCarregada(numero, ResultadoNFe::Tipo::Atualizada, QString());
    return true;
}

QString MensagemSemRespostaNFe(int numero, const QString& detalhe)
{
    // The detail is put in last, so a percent sign in it cannot be mistaken for one of the text's
    // own placeholders.
    return QStringLiteral("A SEFAZ não respondeu ao envio da nota %1 (o tempo de espera acabou ou a conexão caiu): não se "
                          "sabe ainda se ela foi autorizada. A nota ficou pendente nesta estação; ao transmiti-la de novo, ou "
                          "em \"Resolver Pendências\", o sistema consulta a SEFAZ antes de qualquer novo envio.\rDetalhe: %2")
        .arg(numero)
        .arg(detalhe.trimmed());
}

// Refuses what can be judged locally, then works under the number's lock until it returns. The
// authority is consulted before the send, and the journal row opens only when the signed XML has
// passed validation.
ResultadoNFe TransmissaoNFe::Transmitir(int numero, int formaEmissao)
{
    const NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    // Outra has to pass, since a note refused earlier keeps the refusal's text as its status and
    // may be sent again. Authorised, denied, cancelled, voided and still being typed all stop
    // here.
    switch (nota.situacao) {
    case Situacao::Gerada:
    case Situacao::Contingencia:
    case Situacao::Outra:
        break;
    default:
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                    QStringLiteral("Esta NFe não pode ser transmitida: ") + nota.status);
    }
    if (formaEmissao == 3 || formaEmissao == 4)
        return ResultadoNFe::De(
            ResultadoNFe::Tipo::Recusada,
            QStringLiteral("Para Transmitir a NFe você tem que voltar o Sistema Para o modo de Envio normal"));
    if (!m_diario.Travar(Loja(), numero))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, m_diario.MensagemOcupada(Loja(), numero));
    // Held to the end of the method, so the settling, the send and the recording all happen under
    // one lock.
    TravaOperacao trava{m_diario, Loja(), numero};
    // A note another station is altering is not sent under it. Looked at under the number's lock:
    // a form takes its lease first and then looks for this lock, so one of the two always sees
    // the other.
    if (const auto detentor = EdicaoNFe::Detentor(m_db, Loja(), numero))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, detentor->Mensagem(numero, m_diario.Estacao()));
    // A value here may also be good news: an earlier send found authorised is recorded and
    // returned, and nothing is sent now.
    if (auto antes = ResolverAntes(numero))
        return *antes;
    // a note never generated (a duplicate fresh from "Duplicar Nota") has nothing to send yet
    if (nota.status.trimmed().isEmpty() && nota.arquivoGerado.trimmed().isEmpty() && nota.nomeArquivo.trimmed().isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, kNotaNuncaGerada.arg(numero));
    const QString erroCarga = Carregar(nota);
    if (!erroCarga.isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, erroCarga);

    ResultadoNFe consultada;
    // If the authority already has the note, its answer is recorded and the send is skipped, even
    // though this station's journal knew nothing of it.
    if (ConsultarCarregada(numero, consultada))
        return consultada;

    // Done before the journal row is opened, so an XML that fails its signing or validation leaves
    // nothing pending.
    try {
        m_nfe.NotasFiscais().Assinar();
        m_nfe.NotasFiscais().Validar();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, kErroTransmissaoNota + funcoes::MensagemErroUsuario(e));
    }

    // The key is taken from the signed note in the component, not from the database, so the row
    // names exactly what is sent.
    OperacaoNFe op = NovaOperacao(numero, TipoOperacao::Autorizacao, m_nfe.NotasFiscais()[0].NumID());
    op.serie = m_nfe.NotasFiscais()[0].NFe().Ide.serie;
    if (auto recusa = AbrirOperacao(op, kErroTransmissaoNota))
        return *recusa;

    QString erroEnvio;
    // An exception does not end the method: the note may have received its protocol before the
    // failure, so the text is kept and the note's own state is examined first.
    try {
        m_nfe.WebServices().Envia(QString::number(numero), false, false);
    } catch (const std::exception& e) {
        erroEnvio = funcoes::MensagemErroUsuario(e);
    }
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    // The receipt of the return query is preferred; when it is empty, the one given by the send
    // itself is stored.
    const QString recibo = m_nfe.WebServices().Retorno().Recibo.isEmpty() ? m_nfe.WebServices().Enviar().Recibo
                                                                          : m_nfe.WebServices().Retorno().Recibo;
    const bool comProtocolo = n.Processada() && !n.NFe().procNFe.nProt.isEmpty();
    if (comProtocolo && (CstatAutorizada(n.cStat()) || CstatDenegada(n.cStat()))) {
        // Kept in the journal before the database is written: if GravarCarregada fails,
        // ResolverAutorizacao finds the XML in the row and records it without asking the
        // authority.
        GuardarResposta(op, n.cStat(), n.Msg(), n.XMLOriginal());
        const ResultadoNFe gravada = GravarCarregada(
            numero, CstatAutorizada(n.cStat()) ? ResultadoNFe::Tipo::Autorizada : ResultadoNFe::Tipo::Denegada, recibo);
        // The authority consulted holds the note cancelled since (another program sent and
        // cancelled it, or the database came back from a copy made before): the cancellation that
        // answer brought is recorded too, so the note is never left authorised here.
        if (gravada.tipo == ResultadoNFe::Tipo::Autorizada && RIDOzNFe::CstatCancelada(m_nfe.WebServices().Consulta().cStat))
            if (auto cancelada = GravarCancelamentoDaConsulta(numero))
                return *cancelada;
        return gravada;
    }
    if (n.cStat() > 0 && !comProtocolo) {
        // refused by the authority: the number may be sent again
        GuardarResposta(op, n.cStat(), n.Msg(), QByteArray());
        // Closing it here spares the next Transmitir a settling, since a refused note has no
        // answer worth recording.
        FecharSemGravar(op, kOperacaoRecusada);
    }
    // Sent and no answer came (the authority's time ran out, the line fell): the note may be
    // authorised there. Its journal row stays open, so the next try consults before sending.
    if (!erroEnvio.isEmpty() && n.cStat() == 0 && m_nfe.WebServices().Enviar().ResultadoEnvio() != TResultadoEnvio::NaoEnviado)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, MensagemSemRespostaNFe(numero, erroEnvio));
    // The exception's text wins over the note's own reason, which is used when the send ended
    // without raising.
    if (erroEnvio.isEmpty())
        erroEnvio = n.Msg();
    return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, QStringLiteral("Ocorreu um erro na transmissão: ") + erroEnvio,
                                n.cStat());
}

// Asks the authority about a stored note and brings the database up to its answer. No lock is
// taken and no journal row is opened, since nothing is sent. Notes outside the three situations
// tested below, or without a loadable XML, come back unchanged with no message.
ResultadoNFe TransmissaoNFe::Consultar(int numero)
{
    NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    if (nota.situacao != Situacao::Gerada && nota.situacao != Situacao::Autorizada
        && nota.situacao != Situacao::Cancelada)
        return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
    if (nota.arquivoGerado.trimmed().isEmpty())
        nota.arquivoGerado = nota.arquivoTransmitido;
    if (!Carregar(nota).isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
    ResultadoNFe res;
    bool gravada = ConsultarCarregada(numero, res);
    // The generated XML was answered with 217, but the note may have gone out with another
    // content. The transmitted XML is consulted as a second try, only when it exists and differs,
    // so the same text is not asked about twice.
    if (!gravada && nota.situacao == Situacao::Gerada && m_nfe.WebServices().Consulta().cStat == 217
        && !nota.arquivoTransmitido.trimmed().isEmpty() && nota.arquivoTransmitido != nota.arquivoGerado) {
        nota.arquivoGerado = nota.arquivoTransmitido;
        if (Carregar(nota).isEmpty())
            gravada = ConsultarCarregada(numero, res);
    }
    // Covers a note that was already authorised and one that this very consultation showed to be
    // so; a denial brings no letters.
    if (nota.situacao == Situacao::Autorizada || (gravada && CstatAutorizada(res.cStat)))
        GuardarCartasDaConsulta(numero);
    if (gravada)
        return res;
    // Reached when the consultation gave no authorisation or denial to record. For a note still
    // authorised here, the cause may be a cancellation made elsewhere, which the events of the
    // answer would show.
    if (nota.situacao == Situacao::Autorizada)
        if (auto cancelada = GravarCancelamentoDaConsulta(numero))
            return *cancelada;
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, m_nfe.WebServices().Consulta().Msg());
}

// Tells whether an event in the answer belongs to the consulted note. The event's key must match,
// and so must each key in its replies, except that an empty reply key is accepted. With no
// consulted key nothing matches. Only digits are compared, so a prefix in letters makes no
// difference.
bool TransmissaoNFe::EventoDaConsulta(const TRetEventoNFe& ev) const
{
    const QString chave = VIRaUtil::OnlyNumber(m_nfe.WebServices().Consulta().NFeChave());
    if (chave.isEmpty() || VIRaUtil::OnlyNumber(ev.InfEvento.chNFe) != chave)
        return false;
    for (int i = 0; i < ev.retEvento.Count(); ++i) {
        const QString daResposta = VIRaUtil::OnlyNumber(ev.retEvento[i].RetInfEvento.chNFe);
        if (!daResposta.isEmpty() && daResposta != chave)
            return false;
    }
    return true;
}

// Looks in the last consultation for an accepted cancellation, plain or by substitution, and
// records the first one found. Nothing returned means there was none; a failed recording comes
// back as NaoGravada, so the caller can tell the two apart.
std::optional<ResultadoNFe> TransmissaoNFe::GravarCancelamentoDaConsulta(int numero)
{
    for (const auto& ev : m_nfe.WebServices().Consulta().Retorno().procEventoNFe) {
        // The empty pointer and the empty list of replies are ruled out first, because the reply
        // at index 0 is read right after.
        if (!ev || ev->retEvento.Count() == 0 || !EventoDaConsulta(*ev)
            || (ev->InfEvento.tpEvento != teCancelamento && ev->InfEvento.tpEvento != teCancSubst))
            continue;
        const TRetInfEvento& ret = ev->retEvento[0].RetInfEvento;
        // A cancellation the authority did not accept is passed over, and the search goes on to
        // the next event.
        if (ret.cStat != 135 && ret.cStat != 155)
            continue;
        try {
            m_gravacao.GravarCancelamento(numero, ret.nProt, ev->XML);
        } catch (const std::exception& e) {
            return ResultadoNFe::De(
                ResultadoNFe::Tipo::NaoGravada,
                MensagemRespostaNaoGravada(e, funcoes::MensagemErroUsuario(e),
                                           IncertezaDaNota(QStringLiteral("o cancelamento da nota nº %1 era gravado").arg(numero),
                                                           QStringLiteral("consultar de novo")),
                                           ret.nProt),
                ret.cStat);
        }
        return ResultadoNFe::De(ResultadoNFe::Tipo::Atualizada, QStringLiteral("Dados Atualizados na NFe!"), ret.cStat);
    }
    return std::nullopt;
}

// Checks the note and the justification before taking the lock, so a plain mistake costs neither a
// lock nor a journal row. The sending and recording are left to EnviarCancelamento, which the
// settling of open rows uses too.
ResultadoNFe TransmissaoNFe::Cancelar(int numero, const QString& justificativa)
{
    NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    // a note with no status yet (a duplicate not generated) is named as never authorised
    if (nota.situacao != Situacao::Autorizada)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                    QStringLiteral("Esta NFe não pode ser cancelada: ")
                                        + (nota.status.trimmed().isEmpty() ? QStringLiteral("ela não foi autorizada.") : nota.status));
    if (nota.chave.isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("Chave da NFe não encontrado"));
    if (justificativa.size() < 15)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                    kJustificativaCurtaNFe);
    if (justificativa.trimmed().size() > kMaximoJustificativaNFe)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, kJustificativaLongaNFe);
    if (!m_diario.Travar(Loja(), numero))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, m_diario.MensagemOcupada(Loja(), numero));
    TravaOperacao trava{m_diario, Loja(), numero};
    // a correction letter left pending is recorded first; the note stays authorised, so the
    // cancellation asked for goes out after it
    if (auto antes = ResolverAntes(numero); antes && antes->tipo != ResultadoNFe::Tipo::Corrigida)
        return *antes;
    // The transmitted XML replaces the generated one, so the cancellation refers to the note as it
    // was sent; if it is blank, Carregar falls back to the file on disk.
    nota.arquivoGerado = nota.arquivoTransmitido;
    const QString erroCarga = Carregar(nota);
    if (!erroCarga.isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, erroCarga);
    OperacaoNFe op = NovaOperacao(numero, TipoOperacao::Cancelamento, nota.chave);
    op.serie = m_nfe.NotasFiscais()[0].NFe().Ide.serie;
    // Sequence and text are stored because ResolverCancelamento needs them later: the first to
    // rebuild the event's identifier, the second to send the same justification again.
    op.seqEvento = 1;
    op.texto = justificativa;
    if (auto recusa = AbrirOperacao(op, kErroCancelamentoNota))
        return *recusa;
    return EnviarCancelamento(numero, justificativa, op);
}

// Sends the event for the loaded note and records the reply. It needs the XML in the component and
// the row `op` already open. The result tells the caller how far it came: Cancelada when stored,
// NaoGravada when accepted but not stored, Rejeitada with a code when the authority refused, and
// Rejeitada alone when no answer can be told.
ResultadoNFe TransmissaoNFe::EnviarCancelamento(int numero, const QString& justificativa, const OperacaoNFe& op)
{
    const QString& erroCancelamento = kErroCancelamentoNota;
    try {
        // Events of an earlier request are dropped, so that Evento[0] below is the one sent now.
        m_nfe.EventoNFe().Evento.Clear();
        m_nfe.Cancelamento(justificativa, 0);
    } catch (const std::exception& e) {
        // The note consulted as it began (the authority holding no cancellation of it) and the
        // event refused before it left (its own schema check, its signing): the row closes, so the
        // next cancellation goes with its own justification instead of this one again.
        if (m_nfe.WebServices().EnvEvento().ResultadoEnvio() == TResultadoEnvio::NaoEnviado
            && RIDOzNFe::CstatProcessado(m_nfe.WebServices().Consulta().cStat)
            && !RIDOzNFe::CstatCancelada(m_nfe.WebServices().Consulta().cStat))
            FecharSemGravar(op, kOperacaoNaoEnviada);
        // else no answer, or one that cannot be told: the row stays open and is settled later
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, erroCancelamento + funcoes::MensagemErroUsuario(e));
    }
    // No event came back, so there is nothing to judge by and the row stays open.
    if (m_nfe.EventoNFe().Evento.Count() == 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, erroCancelamento);
    const TInfEventoCollectionItem& ev = m_nfe.EventoNFe().Evento[0];
    const int cStat = ev.RetInfEvento.cStat;
    // Kept before it is judged and recorded, so that an accepted reply survives a database failure
    // and ResolverCancelamento can store it without sending again.
    GuardarResposta(op, cStat, ev.RetInfEvento.xMotivo, ev.RetInfEvento.XML);
    // The authority said no, so the row closes and a new cancellation may be tried at once. The
    // code goes with the result, which lets ResolverCancelamento report the number as Livre.
    if (cStat != 135 && cStat != 155) {
        FecharSemGravar(op, kOperacaoRecusada);
        return ResultadoNFe::De(
            ResultadoNFe::Tipo::Rejeitada,
            QStringLiteral("Erro no momento de efetuar o cancelamento, tente novamente mais tarde! \r") + ev.RetInfEvento.xMotivo,
            cStat);
    }
    try {
        m_gravacao.GravarCancelamento(numero, ev.RetInfEvento.nProt, ev.RetInfEvento.XML);
    } catch (const std::exception& e) {
        // both journals stay open: the next cancellation or "Resolver pendências" records the kept answer
        return ResultadoNFe::De(ResultadoNFe::Tipo::NaoGravada,
                                MensagemRespostaNaoGravada(
                                    e, erroCancelamento + funcoes::MensagemErroUsuario(e),
                                    IncertezaDaNota(QStringLiteral("o cancelamento da nota nº %1 era gravado").arg(numero),
                                                    QStringLiteral("cancelar de novo")),
                                    ev.RetInfEvento.nProt),
                                cStat);
    }
    // Comes last on purpose: while the database does not hold the cancellation, the component's
    // own entry for the event must stay open.
    m_nfe.FecharEvento(ev.InfEvento.Id);
    return ResultadoNFe::De(ResultadoNFe::Tipo::Cancelada, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"), cStat);
}

// Fills only what all kinds of request share and writes nothing. The callers add the series, the
// event's sequence and the text before AbrirOperacao.
OperacaoNFe TransmissaoNFe::NovaOperacao(int numero, TipoOperacao tipo, const QString& chave) const
{
    OperacaoNFe op;
    op.loja = Loja();
    op.numero = numero;
    op.tipo = tipo;
    op.chave = chave;
    return op;
}

// Nothing returned means the row is open and the request may be sent; a value is the refusal the
// caller must return at once.
std::optional<ResultadoNFe> TransmissaoNFe::AbrirOperacao(OperacaoNFe& op, const QString& erro)
{
    try {
        m_diario.Abrir(op);
    } catch (const EOperacaoOcupada& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, e.Mensagem());
    } catch (const std::exception& e) {
        // nothing leaves without its journal row
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, erro + funcoes::MensagemErroUsuario(e));
    }
    return std::nullopt;
}

// A failure here is swallowed because the authority has already answered: stopping now would keep
// a valid answer out of the database.
void TransmissaoNFe::GuardarResposta(const OperacaoNFe& op, int cStat, const QString& motivo, const QByteArray& resposta)
{
    try {
        m_diario.Responder(op, cStat, motivo, resposta);
    } catch (const std::exception&) {
        // the component's file journal holds the answer too; the recording goes on
    }
}

// Ends a row whose request needs no further recording, with `estado` telling why. The row is found
// by store, number and kind, so it does not depend on the key in `op`. A failure must not hide the
// result already reached, so it is not raised.
void TransmissaoNFe::FecharSemGravar(const OperacaoNFe& op, const QString& estado)
{
    try {
        DiarioOperacoes::Fechar(m_db, op.loja, op.numero, op.tipo, estado);
    } catch (const std::exception&) {
        // left open: settled later by consultation
    }
}

}  // namespace nfedesk
