// "Transmitir CC-e": the correction letter of an authorised note, its sequence drawn per store and
// note under the store's letter lock as its journal row opens; the letters a consultation brought stored when missing.

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/component/conssitnfe.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/nfe/transmissao_nfe.h"

#include "platform/virautil.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlQuery>

namespace nfedesk {

namespace {

// The letters a note may have (their sequences, 1 to 20).
constexpr int kMaximoCartasNFe = 20;

// The one test that lets a letter be stored, shared by the sent letter, the journal's kept answer
// and the events of a consultation. Any other code, 0 included, stores nothing.
bool cceRegistrada(int cStat)
{
    // registered and linked (135) or registered without the link (136); 101 and 128 are not letters
    return cStat == 135 || cStat == 136;
}

}  // namespace

// Only asks the journal. EnviarCartaCorrecao does not send this number: it uses the one
// AbrirOperacao leaves in op.seqEvento.
int TransmissaoNFe::ProximaSequenciaCCe(int numero)
{
    return m_diario.ProximaSequenciaCCe(Loja(), numero);
}

// The stored letters in ascending sequence, an order TextoInicialCarta relies on to find the
// latest one. A note without letters gives an empty vector.
std::vector<CartaDaNota> TransmissaoNFe::CartasDaNota(int numero)
{
    QSqlQuery q(m_db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT seq_evento, cpf_cnpj, emissao, status, descricao FROM correcao_nfe WHERE "
                                    "numero_nota = :pNum AND loja = :pLoja ORDER BY seq_evento"),
                     {{QStringLiteral(":pNum"), numero}, {QStringLiteral(":pLoja"), Loja()}});
    std::vector<CartaDaNota> r;
    // Columns are read by position into an aggregate, so the SELECT list and the member order of
    // CartaDaNota must change together.
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(), q.value(3).toString(),
                     q.value(4).toString()});
    return r;
}

NotaDaCarta TransmissaoNFe::DadosDaCarta(int numero)
{
    NotaDaCarta n;
    n.numero = numero;
    n.chave = Ler(numero).chave.trimmed();
    QSqlQuery q(m_db);
    // The store condition names a bare loja, which is given nota1's alias for this join. The
    // replacement is textual and case sensitive, and touches every occurrence of the word in the
    // condition.
    funcoes::Executa(q,
                     QStringLiteral("SELECT c.pessoa, c.cpf, c.cnpj, c.nome FROM clientes c JOIN nota1 n ON "
                                    "n.codigo_cliente = c.codigo WHERE n.numero = :pNum")
                         + m_loja.Condicao().replace(QStringLiteral("loja"), QStringLiteral("n.loja")),
                     m_loja.Com({{QStringLiteral(":pNum"), numero}}));
    // With no matching customer the document and name stay empty, while the number and key set
    // above are still returned.
    if (q.next()) {
        // Only "F", trimmed and in either case, selects the CPF column; any other value, blank or
        // NULL included, selects the CNPJ.
        n.cpfCnpj = (q.value(0).toString().trimmed().toUpper() == QLatin1String("F") ? q.value(1) : q.value(2)).toString();
        n.razaoSocial = q.value(3).toString();
    }
    return n;
}

QString TransmissaoNFe::TextoInicialCarta(int numero)
{
    const std::vector<CartaDaNota> cartas = CartasDaNota(numero);
    // With letters 1 and 2 stored this is the text of letter 2; with none it is a null string.
    return cartas.empty() ? QString() : cartas.back().descricao;
}

TransmissaoNFe::TextosEmailCarta TransmissaoNFe::TextosDoEmailDaCarta(int numero, int seq, const QString& assunto,
                                                                     const QString& mensagem)
{
    // Subject and message fall back separately, and one made only of blanks counts as empty. For
    // note 123 and letter 2 the default message reads "Segue a Carta de Correção Eletrônica nº 2
    // da NF-e nº 123."
    TextosEmailCarta t{assunto.trimmed(), mensagem.trimmed()};
    if (t.assunto.isEmpty())
        t.assunto = QStringLiteral("Carta de Correção Eletrônica - NF-e nº %1").arg(numero);
    if (t.mensagem.isEmpty())
        t.mensagem = QStringLiteral("Segue a Carta de Correção Eletrônica nº %1 da NF-e nº %2.").arg(seq).arg(numero);
    return t;
}

// Makes no consultation itself: it reads the events left in the component by the last one, so the
// caller must have just consulted this same note. The count covers only letters
// GravarCartaCorrecao reports as written, and an exception from it passes to the caller.
int TransmissaoNFe::GuardarCartasDaConsulta(int numero)
{
    int guardadas = 0;
    for (const auto& ev : m_nfe.WebServices().Consulta().Retorno().procEventoNFe) {
        // The count is tested here because the next statement takes element 0 of retEvento.
        if (!ev || ev->InfEvento.tpEvento != teCCe || ev->retEvento.Count() == 0 || !EventoDaConsulta(*ev))
            continue;
        const TRetInfEvento& ret = ev->retEvento[0].RetInfEvento;
        if (!cceRegistrada(ret.cStat))
            continue;
        CartaCCe c;
        // The event's own sequence wins; the answer's serves when that is zero or less. An event
        // with 0 and an answer with 3 gives letter 3.
        c.seq = ev->InfEvento.nSeqEvento > 0 ? ev->InfEvento.nSeqEvento : ret.nSeqEvento;
        c.chave = ev->InfEvento.chNFe.trimmed();
        c.emissao = ev->InfEvento.dhEvento.toQDate();
        c.protocolo = ret.nProt;
        c.descricao = ev->InfEvento.detEvento.xCorrecao;
        c.xml = ev->XML;
        if (m_gravacao.GravarCartaCorrecao(numero, c).gravada)
            ++guardadas;
    }
    return guardadas;
}

// The checks before the lock touch no journal row, so their refusals leave nothing to settle.
// After it the order matters: settle the pending operation, open the new row, which yields the
// sequence, then build and send the event.
ResultadoNFe TransmissaoNFe::EnviarCartaCorrecao(int numero, const QString& correcao, const QString& cnpjEmitente, int cUF)
{
    if (correcao.size() < 15)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("O Texto da Correção deve terino mínimo 15 caracteres"));
    if (correcao.trimmed().size() > kMaximoCorrecaoNFe)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, kCorrecaoLongaNFe);
    const NotaLida nota = Ler(numero);
    if (nota.numero == 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("Nota %1 não encontrada.").arg(numero));
    if (nota.situacao != Situacao::Autorizada || nota.chave.isEmpty())
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("Esta NFe não pode receber Carta de Correção: ") + nota.status);
    // Taken before the pending row is read, so reading it, settling it and opening the new one all
    // happen under the lock. When it is not obtained, nothing is sent.
    if (!m_diario.Travar(Loja(), numero))
        return ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, m_diario.MensagemOcupada(Loja(), numero));
    TravaOperacao trava{m_diario, Loja(), numero};
    // A letter left pending (its answer lost) is settled first. Of the same text it is the letter
    // asked for again; of another text (the clerk corrected it before trying again) it is not this
    // one, which then goes out after it as the next letter.
    const auto pendente = m_diario.Aberta(Loja(), numero);
    // The pending row was read first because settling may close it, and its text is needed here.
    // If "A" was pending and proves registered, asking for "A" returns that result, while asking
    // for "B" goes on to send "B". Any other result goes back to the caller and nothing new is
    // sent.
    if (auto antes = ResolverAntes(numero)) {
        const bool outraCarta = pendente && pendente->tipo == TipoOperacao::CartaCorrecao
                                && antes->tipo == ResultadoNFe::Tipo::Corrigida && pendente->texto != correcao.left(1000);
        if (!outraCarta)
            return *antes;
    }

    OperacaoNFe op = NovaOperacao(numero, TipoOperacao::CartaCorrecao, nota.chave);
    // the sequence is drawn by the journal, in the transaction that opens the letter's row
    op.texto = correcao;
    // The text must be in op before this call and the sequence is valid only after it, which is
    // why the limit is tested below and not among the first checks.
    if (auto recusa = AbrirOperacao(op, QString()))
        return *recusa;
    // the standard numbers a note's letters 1 to 20: a further one would only come back as a
    // schema failure, naming nothing to fix
    if (op.seqEvento > kMaximoCartasNFe) {
        // The row is already open by now, so it has to be closed here; otherwise the next call
        // would find a pending letter that never left. Sequence 20 is still sent, 21 ends here.
        FecharSemGravar(op, kOperacaoNaoEnviada);
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("A nota %1 já tem %2 cartas de correção, o máximo que a SEFAZ aceita para uma nota: "
                                               "esta correção não foi enviada.")
                                    .arg(numero)
                                    .arg(kMaximoCartasNFe));
    }

    m_nfe.NotasFiscais().Clear();
    TEventoNFe& cce = m_nfe.CartaCorrecao().CCe;
    // Leaves the new letter as the only event, since EnviarCartaPreparada takes its date from
    // element 0.
    cce.Evento.Clear();
    cce.idLote = numero;
    TInfEvento& e = cce.Evento.New().InfEvento;
    e.chNFe = nota.chave;
    e.SetcOrgao(cUF);
    e.CNPJ = VIRaUtil::OnlyNumber(cnpjEmitente);
    e.dhEvento = AgoraNaUF(cUF);  // the emitter state's zone, whatever the machine's
    e.tpEvento = teCCe;
    // Must be the journal's number: ResolverCartaCorrecao finds a lost letter among the
    // authority's events by this sequence.
    e.nSeqEvento = op.seqEvento;
    e.versaoEvento = QStringLiteral("1.00");
    e.detEvento.descEvento = QStringLiteral("Carta de Correção");
    e.detEvento.xCorrecao = correcao;
    e.detEvento.SetxCondUso(QString());
    return EnviarCartaPreparada(op);
}

ResultadoNFe TransmissaoNFe::EnviarCartaPreparada(const OperacaoNFe& op)
{
    try {
        m_nfe.EnviarCartaCorrecao(op.numero);
    } catch (const std::exception& ex) {
        // no answer that can be told: the row stays open and is settled by consultation
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, funcoes::MensagemErroUsuario(ex));
    }
    // An answer without events decides nothing, so the row is left open here too.
    if (m_nfe.EventoNFe().Evento.Count() == 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, QString());
    const TInfEventoCollectionItem& ev = m_nfe.EventoNFe().Evento[0];
    const int cStat = ev.RetInfEvento.cStat;
    // Kept before the answer is judged or the letter stored: if storing fails,
    // ResolverCartaCorrecao can finish from this copy without a consultation.
    GuardarResposta(op, cStat, ev.RetInfEvento.xMotivo, ev.RetInfEvento.XML);
    if (!cceRegistrada(cStat)) {
        // A definite refusal closes the row, so the next attempt has nothing to settle.
        FecharSemGravar(op, kOperacaoRecusada);
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, ev.RetInfEvento.xMotivo, cStat);
    }
    CartaCCe c;
    c.seq = op.seqEvento;
    c.chave = op.chave;
    c.emissao = m_nfe.CartaCorrecao().CCe.Evento.Count() > 0 ? m_nfe.CartaCorrecao().CCe.Evento[0].InfEvento.dhEvento.toQDate()
                                                            : QDate::currentDate();
    c.protocolo = ev.RetInfEvento.nProt;
    c.descricao = op.texto;
    c.xml = ev.RetInfEvento.XML;
    try {
        m_gravacao.GravarCartaCorrecao(op.numero, c);
    } catch (const std::exception& ex) {
        // The letter is registered but not stored, and the row is not closed, so a later
        // settlement stores it. The protocol goes into the message.
        return ResultadoNFe::De(
            ResultadoNFe::Tipo::NaoGravada,
            MensagemRespostaNaoGravada(ex, funcoes::MensagemErroUsuario(ex),
                                       {QStringLiteral("a carta de correção nº %1 da nota nº %2 era gravada").arg(c.seq).arg(op.numero),
                                        QStringLiteral("ela foi gravada"), QStringLiteral("as cartas de correção da nota"),
                                        QStringLiteral("enviar outra"), {}},
                                       c.protocolo),
            cStat);
    }
    m_nfe.FecharEvento(op.idEvento);
    ResultadoNFe r = ResultadoNFe::De(ResultadoNFe::Tipo::Corrigida, ev.RetInfEvento.xMotivo, cStat);
    r.seq = op.seqEvento;
    return r;
}

// Settles an open letter from the kept answer or, failing that, from a consultation. Gravada means
// it was stored, Livre that it was not registered and a new one may go, Aberta that the row stays
// for another try; res is filled in each case.
TransmissaoNFe::Desfecho TransmissaoNFe::ResolverCartaCorrecao(const OperacaoNFe& op, ResultadoNFe& res)
{
    CartaCCe c;
    c.seq = op.seqEvento;
    c.chave = op.chave;
    // The day the row was opened stands in for the event's date, also when the event is found by
    // consultation.
    c.emissao = op.abertaEm.date();
    c.descricao = op.texto;
    if (!op.resposta.isEmpty() && cceRegistrada(op.cStat)) {
        c.protocolo = op.ProtocoloDaResposta();
        c.xml = op.resposta;
    } else {
        // the authority's events of the key tell whether the letter was registered
        m_nfe.NotasFiscais().Clear();
        try {
            // Drops the previous consultation, so that the status and events read below cannot
            // belong to another one.
            m_nfe.WebServices().Consulta().Clear();
            m_nfe.Consultar(op.chave);
        } catch (const std::exception& ex) {
            res = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, funcoes::MensagemErroUsuario(ex),
                                   m_nfe.WebServices().Consulta().cStat);
            // With 217 an exception does not end the matter: the flow passes the next test too,
            // the event search finds no match, and the row is closed as not sent, replacing this
            // result.
            if (m_nfe.WebServices().Consulta().cStat != 217)
                return Desfecho::Aberta;
        }
        // A refused consultation (656, a rejected request) lists no events: it does not say the
        // letter was never registered, and the row stays open for the next one.
        const TNFeConsulta& consulta = m_nfe.WebServices().Consulta();
        if (consulta.cStat != 217 && !RIDOzNFe::CstatProcessado(consulta.cStat) && !RIDOzNFe::CstatCancelada(consulta.cStat)) {
            // The status is shown only when there is one: 656 adds " (656 - reason)" after
            // "registrada", and 0 adds nothing.
            res = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente,
                                   QStringLiteral("A SEFAZ não informou se a carta de correção nº %1 foi registrada%2: ela "
                                                  "continua pendente.")
                                       .arg(op.seqEvento)
                                       .arg(consulta.cStat > 0
                                                ? QStringLiteral(" (%1 - %2)").arg(consulta.cStat).arg(consulta.XMotivo.trimmed())
                                                : QString()),
                                   consulta.cStat);
            return Desfecho::Aberta;
        }
        for (const auto& ev : m_nfe.WebServices().Consulta().Retorno().procEventoNFe)
            if (ev && ev->InfEvento.tpEvento == teCCe && ev->InfEvento.nSeqEvento == op.seqEvento && ev->retEvento.Count() > 0
                && EventoDaConsulta(*ev)
                && cceRegistrada(ev->retEvento[0].RetInfEvento.cStat)) {
                // The authority's text replaces the journal's, so what is stored is what was
                // registered.
                c.protocolo = ev->retEvento[0].RetInfEvento.nProt;
                c.xml = ev->XML;
                c.descricao = ev->InfEvento.detEvento.xCorrecao;
            }
        // The XML doubles as the found mark: only a matching event fills it on this path.
        if (c.xml.isEmpty()) {
            // never registered: the sequence is free again
            FecharSemGravar(op, kOperacaoNaoEnviada);
            res = ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, m_nfe.WebServices().Consulta().XMotivo,
                                   m_nfe.WebServices().Consulta().cStat);
            return Desfecho::Livre;
        }
    }
    try {
        // Both paths meet here. A failure leaves the row open, so the next settlement tries the
        // storing again.
        m_gravacao.GravarCartaCorrecao(op.numero, c);
    } catch (const std::exception& ex) {
        res = ResultadoNFe::De(ResultadoNFe::Tipo::NaoGravada, funcoes::MensagemErroUsuario(ex), op.cStat);
        return Desfecho::Aberta;
    }
    m_nfe.FecharEvento(op.idEvento);
    res = ResultadoNFe::De(ResultadoNFe::Tipo::Corrigida, QStringLiteral("Autorizado o uso da CC-e"), op.cStat);
    res.seq = op.seqEvento;
    return Desfecho::Gravada;
}

}  // namespace nfedesk
