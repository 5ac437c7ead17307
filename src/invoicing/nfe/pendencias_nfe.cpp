// The settling of the journal's open rows: before a new request on a number, and by "Resolver
// pendências" for every row of the store whose lock is free.

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/nfe/transmissao_nfe.h"

namespace nfedesk {


// Answers whether a new request on the number may go out. Nothing returned means it may: no row is
// open, or the open one ended as Livre. A value is what the caller hands back instead of sending;
// Cancelar alone goes on past one, when it is Corrigida. Transmitir and Cancelar both take the
// number's lock before calling this.
std::optional<ResultadoNFe> TransmissaoNFe::ResolverAntes(int numero)
{
    const auto op = m_diario.Aberta(Loja(), numero);
    if (!op)
        return std::nullopt;
    ResultadoNFe r;
    switch (Resolver(*op, r)) {
    case Desfecho::Livre:
        return std::nullopt;
    case Desfecho::Gravada:
        return r;
    case Desfecho::Aberta:
        break;
    }
    // The caption and the message go in through one arg call, which replaces both places in a
    // single pass, so a percent sign followed by a digit in the authority's text is not taken for
    // a placeholder.
    return ResultadoNFe::De(ResultadoNFe::Tipo::Pendente,
                            QStringLiteral("A nota %1 tem uma operação pendente (%2): %3")
                                .arg(numero)
                                .arg(LegendaOperacao(op->tipo), r.mensagem),
                            r.cStat);
}

// Gravada means the outcome is in the database, Livre that the request came to nothing and the
// number may be used again, Aberta that nothing is decided yet. The result in res goes with each
// of them.
TransmissaoNFe::Desfecho TransmissaoNFe::Resolver(const OperacaoNFe& op, ResultadoNFe& res)
{
    switch (op.tipo) {
    case TipoOperacao::Autorizacao:
        return ResolverAutorizacao(op, res);
    case TipoOperacao::Cancelamento:
        return ResolverCancelamento(op, res);
    case TipoOperacao::Inutilizacao:
        return ResolverInutilizacao(op, res);
    case TipoOperacao::CartaCorrecao:
        return ResolverCartaCorrecao(op, res);
    }
    // A kind outside the four cases settles nothing, so its row stays open.
    return Desfecho::Aberta;
}

// Tries the cheapest proof first: the answer kept in the row, then a consultation of the authority
// with the note's XML. It never sends the note; that is left to the caller after Livre.
TransmissaoNFe::Desfecho TransmissaoNFe::ResolverAutorizacao(const OperacaoNFe& op, ResultadoNFe& res)
{
    // Only an authorisation or a denial kept with its XML is recorded without the network. A kept
    // 100 with an empty answer falls through to the consultation.
    if (!op.resposta.isEmpty() && (CstatAutorizada(op.cStat) || CstatDenegada(op.cStat))) {
        m_nfe.NotasFiscais().Clear();
        if (m_nfe.NotasFiscais().LoadFromString(op.resposta) && m_nfe.NotasFiscais().Count() == 1) {
            res = GravarCarregada(op.numero, ResultadoNFe::Tipo::Atualizada, QString());
            // SemAlteracao, which GravarCarregada gives when the database already held the answer,
            // counts as Gravada too; only a failed recording keeps the row open.
            return res.tipo == ResultadoNFe::Tipo::NaoGravada ? Desfecho::Aberta : Desfecho::Gravada;
        }
    }
    NotaLida nota = Ler(op.numero);
    if (nota.numero == 0) {
        res = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, QStringLiteral("Nota %1 não encontrada.").arg(op.numero));
        return Desfecho::Aberta;
    }
    // With no generated XML the transmitted one is consulted; if both are blank, Carregar still
    // looks for the file on disk.
    if (nota.arquivoGerado.trimmed().isEmpty())
        nota.arquivoGerado = nota.arquivoTransmitido;
    const QString erro = Carregar(nota);
    if (!erro.isEmpty()) {
        res = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, erro);
        return Desfecho::Aberta;
    }
    // True says that the authority gave a final answer, not that it was stored, so the type of the
    // result decides between the two outcomes.
    if (ConsultarCarregada(op.numero, res))
        return res.tipo == ResultadoNFe::Tipo::NaoGravada ? Desfecho::Aberta : Desfecho::Gravada;
    const TNFeConsulta& c = m_nfe.WebServices().Consulta();
    // On 217 the row closes as not sent and the number is freed. Any other code, or none, proves
    // nothing about the note and leaves the row open.
    if (c.cStat == 217) {
        FecharSemGravar(op, kOperacaoNaoEnviada);
        res = ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, c.XMotivo, c.cStat);
        return Desfecho::Livre;
    }
    res = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente,
                           c.XMotivo.isEmpty() ? QStringLiteral("Sem resposta da Sefaz.") : c.XMotivo, c.cStat);
    return Desfecho::Aberta;
}

TransmissaoNFe::Desfecho TransmissaoNFe::ResolverCancelamento(const OperacaoNFe& op, ResultadoNFe& res)
{
    // The cancellation was accepted and its answer kept, so only the recording is missing and no
    // event is sent.
    if (!op.resposta.isEmpty() && (op.cStat == 135 || op.cStat == 155)) {
        try {
            m_gravacao.GravarCancelamento(op.numero, op.ProtocoloDaResposta(), op.resposta);
        } catch (const std::exception& e) {
            res = ResultadoNFe::De(
                ResultadoNFe::Tipo::NaoGravada,
                MensagemRespostaNaoGravada(e, funcoes::MensagemErroUsuario(e),
                                           {QStringLiteral("o cancelamento da nota nº %1 era gravado").arg(op.numero),
                                            QStringLiteral("a nota foi atualizada"), QStringLiteral("a situação da nota na lista"),
                                            QStringLiteral("resolver de novo"), {}},
                                           op.ProtocoloDaResposta()),
                op.cStat);
            return Desfecho::Aberta;
        }
        // The identifier is rebuilt from the row, the sequence padded to two digits: sequence 1
        // ends it in 01. It is closed only after the database holds the cancellation, so a failed
        // recording leaves the event open.
        m_nfe.FecharEvento(QStringLiteral("ID110111%1%2").arg(op.chave).arg(op.seqEvento, 2, 10, QLatin1Char('0')));
        res = ResultadoNFe::De(ResultadoNFe::Tipo::Cancelada, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"), op.cStat);
        return Desfecho::Gravada;
    }
    NotaLida nota = Ler(op.numero);
    if (nota.situacao == Situacao::Cancelada) {
        // recorded by another path (the consultation brought it)
        FecharSemGravar(op, kOperacaoGravada);
        res = ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, nota.status);
        // Gravada, not Livre: ResolverAntes then returns this result and no second cancellation
        // goes out.
        return Desfecho::Gravada;
    }
    nota.arquivoGerado = nota.arquivoTransmitido;
    const QString erro = Carregar(nota);
    if (!erro.isEmpty()) {
        res = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, erro);
        return Desfecho::Aberta;
    }
    // the component settles a cancellation it sent before by its own journal and the consultation
    res = EnviarCancelamento(op.numero, op.texto, op);
    if (res.tipo == ResultadoNFe::Tipo::Cancelada)
        return Desfecho::Gravada;
    // A refusal frees the number only when it brings the authority's code. A failure without one
    // may hide an accepted event, so it stays Aberta.
    return res.tipo == ResultadoNFe::Tipo::Rejeitada && res.cStat > 0 ? Desfecho::Livre : Desfecho::Aberta;
}

// Records the kept answer of the range or, without one, sends the same range again; no
// consultation is made here.
TransmissaoNFe::Desfecho TransmissaoNFe::ResolverInutilizacao(const OperacaoNFe& op, ResultadoNFe& res)
{
    if (!op.resposta.isEmpty() && (op.cStat == 102 || op.cStat == 563)) {
        try {
            // The reason text is used only with 102; a 563 gets kStatusInutilizada even when the
            // row holds a text.
            m_gravacao.GravarInutilizacao(op.numero, op.numeroFinal, op.ProtocoloDaResposta(),
                                          op.cStat == 102 && !op.motivo.isEmpty() ? op.motivo : kStatusInutilizada);
        } catch (const std::exception& e) {
            res = ResultadoNFe::De(
                ResultadoNFe::Tipo::NaoGravada,
                MensagemRespostaNaoGravada(e, funcoes::MensagemErroUsuario(e),
                                           {QStringLiteral("a inutilização dos números %1 a %2 era gravada")
                                                .arg(op.numero)
                                                .arg(op.numeroFinal),
                                            QStringLiteral("ela foi gravada"), QStringLiteral("os números na lista de NF-e"),
                                            QStringLiteral("resolver de novo"), {}},
                                           op.ProtocoloDaResposta()),
                op.cStat);
            return Desfecho::Aberta;
        }
        res = ResultadoNFe::De(ResultadoNFe::Tipo::Inutilizada, MensagemInutilizacao(op.cStat), op.cStat);
        return Desfecho::Gravada;
    }
    // sent again: 102, or 563 for a range the authority voided already, settles it
    res = EnviarInutilizacao(op, op.chave);
    if (res.tipo == ResultadoNFe::Tipo::Inutilizada)
        return Desfecho::Gravada;
    return res.tipo == ResultadoNFe::Tipo::Rejeitada && res.cStat > 0 ? Desfecho::Livre : Desfecho::Aberta;
}

// Works through a list read before any lock is held, so each row is locked and read again before
// it is touched. A busy number is reported and skipped, without waiting for it.
std::vector<TransmissaoNFe::PendenciaResolvida> TransmissaoNFe::ResolverPendencias()
{
    std::vector<PendenciaResolvida> out;
    for (const OperacaoNFe& op : m_diario.Abertas(Loja())) {
        PendenciaResolvida p;
        p.operacao = op;
        if (!m_diario.Travar(op.loja, op.numero)) {
            p.resultado = ResultadoNFe::De(ResultadoNFe::Tipo::Pendente, m_diario.MensagemOcupada(op.loja, op.numero));
            out.push_back(p);
            continue;
        }
        TravaOperacao trava{m_diario, op.loja, op.numero};
        // The key is compared because the number may have a new row by now: if the list had row 7
        // and the number now has row 9 open, 7 is reported closed and 9 is left alone.
        const auto atual = m_diario.Aberta(op.loja, op.numero);
        if (!atual || atual->pk != op.pk) {
            // settled meanwhile by the station that held it
            p.fechada = true;
            p.resultado = ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
        } else {
            p.fechada = Resolver(*atual, p.resultado) != Desfecho::Aberta;
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace nfedesk
