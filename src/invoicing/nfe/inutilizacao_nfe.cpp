// "Inutilizar Faixa de Numeração": the voiding of a range of the station's series, its journal row
// opened before the request leaves and closed in the recording.

#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/nfe/transmissao_nfe.h"

#include <QDate>

namespace nfedesk {

QString MensagemInutilizacao(int cStat)
{
    // 563: the authority holds a request for that range already; nothing was voided now.
    return cStat == 563 ? kMensagemInutilizacaoJaPedida : QStringLiteral("Inutilizado com sucesso!");
}

namespace {
const QString kFalhaInutilizacaoNota = QStringLiteral(
    "Ocorreu Algum Problena na inutilização, Verifique se a numeração informada realmente não foi Utilizada!");
}  // namespace

ResultadoNFe TransmissaoNFe::Inutilizar(int inicial, int final, const QString& justificativa, int serie,
                                       const QString& cnpj)
{
    if (inicial <= 0 || final < inicial || justificativa.trimmed().size() < 15)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, kFalhaInutilizacaoNota);
    if (justificativa.trimmed().size() > kMaximoJustificativaNFe)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, kJustificativaLongaNFe);
    // a note issued in contingency (printed and handed over, to be sent) or sent with its batch
    // receipt kept stands as a document too, though no protocol is recorded yet
    const bool usada = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nota1 WHERE numero BETWEEN :DE AND :ATE "
                                                        "AND (COALESCE(protocolo_nfe, '') <> '' OR inutilizado = 'S' "
                                                        "OR status IN ('DPEC', 'FS-DA') OR COALESCE(TRIM(recibo_nfe), '') <> '')")
                                             + m_loja.Condicao(),
                                         m_loja.Com({{QStringLiteral(":DE"), inicial}, {QStringLiteral(":ATE"), final}}),
                                         m_db)
                           .toInt()
                       > 0;
    if (usada)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("Um numero da faixa ja foi utilizado!\rVerfique se não existe nenhuma nota "
                                               "transmitida, inutilizada ou cancelada nesta faixa!"));
    OperacaoNFe op = NovaOperacao(inicial, TipoOperacao::Inutilizacao, cnpj);
    op.numeroFinal = final;
    op.serie = serie;
    op.texto = justificativa;
    if (auto recusa = AbrirOperacao(op, kFalhaInutilizacaoNota + QLatin1Char(' ')))
        return *recusa;
    TravaOperacao trava{m_diario, op.loja, op.numero};
    // A note of the range a form is typing is not voided under it. Looked at once the row is open:
    // a form takes its lease first and then looks for an open row over its number.
    if (const auto d = EdicaoNFe::DetentorDaFaixa(m_db, op.loja, inicial, final)) {
        FecharSemGravar(op, kOperacaoNaoEnviada);
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                d->detentor.Mensagem(d->numero, m_diario.Estacao()) + QStringLiteral(" A faixa não foi inutilizada."));
    }
    return EnviarInutilizacao(op, cnpj);
}

ResultadoNFe TransmissaoNFe::EnviarInutilizacao(const OperacaoNFe& op, const QString& cnpj)
{
    TNFeInutilizacao& s = m_nfe.WebServices().Inutilizacao();
    s.Clear();
    QString erro;
    try {
        m_nfe.Inutilizar(cnpj, op.texto, QDate::currentDate().year(), op.serie, op.numero, op.numeroFinal);
    } catch (const std::exception& e) {
        // a 563 raises too: the range was voided before, which settles it as well
        erro = funcoes::MensagemErroUsuario(e);
    }
    // Failed before anything left (no certificate, an unsigned request): the authority never had
    // it, so the row closes and the range is free for the next try.
    if (s.cStat == 0 && s.ResultadoEnvio() == TResultadoEnvio::NaoEnviado) {
        FecharSemGravar(op, kOperacaoNaoEnviada);
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada,
                                kFalhaInutilizacaoNota + (erro.isEmpty() ? QString() : QLatin1Char(' ') + erro));
    }
    if (s.cStat == 102 || s.cStat == 563) {
        GuardarResposta(op, s.cStat, s.xMotivo, s.XML_ProcInutNFe.toUtf8());
        try {
            m_gravacao.GravarInutilizacao(op.numero, op.numeroFinal, s.Protocolo,
                                          s.cStat == 102 && !s.xMotivo.isEmpty() ? s.xMotivo : kStatusInutilizada);
        } catch (const std::exception& e) {
            return ResultadoNFe::De(
                ResultadoNFe::Tipo::NaoGravada,
                MensagemRespostaNaoGravada(e, kFalhaInutilizacaoNota + QLatin1Char(' ') + funcoes::MensagemErroUsuario(e),
                                           {QStringLiteral("a inutilização dos números %1 a %2 era gravada")
                                                .arg(op.numero)
                                                .arg(op.numeroFinal),
                                            QStringLiteral("ela foi gravada"), QStringLiteral("os números na lista de NF-e"),
                                            QStringLiteral("inutilizar de novo"), {}},
                                           s.Protocolo),
                s.cStat);
        }
        return ResultadoNFe::De(ResultadoNFe::Tipo::Inutilizada, MensagemInutilizacao(s.cStat), s.cStat);
    }
    if (s.cStat > 0) {
        GuardarResposta(op, s.cStat, s.xMotivo, QByteArray());
        FecharSemGravar(op, kOperacaoRecusada);
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, kFalhaInutilizacaoNota, s.cStat);
}

}  // namespace nfedesk
