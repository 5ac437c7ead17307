/*
 * Signs, validates and sends one NFC-e, and sorts the outcome into authorised, refused or without
 * answer. A failure while signing or validating ends as a refusal before anything is sent; after
 * the send, the error text decides, through SemConexaoNFCe, between no answer and refusal. Callers
 * close the send's pending entry separately, with FecharEnvioNFCe.
 */
#include "sales/fiscal/envio_nfce.h"

#include "fiscal/nfe/component/notasfiscais.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/model/nfeexception.h"

namespace VendaFiscal {

bool SemConexaoNFCe(const QString& mensagem)
{
    static const QStringList marcas = {QStringLiteral("12007 - "), QStringLiteral("12002 - "),
                                       QStringLiteral("12029 - "), QStringLiteral("12030 - "),
                                       QStringLiteral("ERRO NAO CATALOGADO"), QStringLiteral("ERRO NÃO CATALOGADO")};
    // The marks are in capitals, so the text is raised first; the uncatalogued error is listed
    // with and without the tilde because the comparison keeps accents.
    const QString m = mensagem.toUpper();
    for (const QString& marca : marcas)
        if (m.contains(marca))
            return true;
    return false;
}

namespace {

ResultadoEnvioNFCe RecusaEnvioNFCe(NotaFiscal& n, const QString& mensagem)
{
    ResultadoEnvioNFCe r;
    r.situacao = SituacaoEnvioNFCe::Recusada;
    r.cStat = n.cStat();
    r.mensagem = mensagem;
    r.chave = n.NumID();
    return r;
}

}  // namespace

ResultadoEnvioNFCe EnviarNFCeVenda(RIDOzNFe& nfe, int lote)
{
    // Exactly one document is accepted: none, or two, throws to the caller instead of returning a
    // refusal.
    if (nfe.NotasFiscais().Count() != 1)
        throw ERIDOzNFeException(QStringLiteral("Nenhuma NFC-e montada para envio."));
    NotaFiscal& n = nfe.NotasFiscais()[0];
    try {
        n.XMLAssinado();
        n.Validar();
    } catch (const DURIvOReDedodadur& e) {
        // The complete list of schema errors is preferred, then the short one; with both empty the
        // exception's own message stands alone.
        QString erros = n.ErroValidacaoCompleto.isEmpty() ? n.ErroValidacao : n.ErroValidacaoCompleto;
        return RecusaEnvioNFCe(n, erros.isEmpty() ? e.Message() : e.Message() + QStringLiteral("\r\n") + erros);
    }

    try {
        nfe.Enviar(static_cast<qint64>(lote), false, true, false);
    } catch (const DURIvOReDedodadur& e) {
        // Only a text with a connection mark leaves the outcome open: "12002 - ..." gives
        // SemResposta with cStat 0, and any other message is a refusal.
        if (SemConexaoNFCe(e.Message())) {
            ResultadoEnvioNFCe r;
            r.situacao = SituacaoEnvioNFCe::SemResposta;
            r.mensagem = e.Message();
            r.chave = n.NumID();
            return r;
        }
        ResultadoEnvioNFCe r = RecusaEnvioNFCe(n, e.Message());
        // A refusal of the request itself carries the authority's status there, not in the document.
        if (r.cStat == 0)
            r.cStat = nfe.WebServices().Enviar().cStat;
        return r;
    }
    // A send that returns without throwing is no proof of authorisation, so the document itself
    // must say it was confirmed.
    if (!n.Confirmada())
        return RecusaEnvioNFCe(n, n.Msg());
    ResultadoEnvioNFCe r;
    r.situacao = SituacaoEnvioNFCe::Autorizada;
    r.cStat = n.cStat();
    r.mensagem = n.Msg();
    r.chave = n.NumID();
    r.protocolo = n.NFe().procNFe.nProt;
    r.nfeProc = n.XMLOriginal();
    return r;
}

void FecharEnvioNFCe(RIDOzNFe& nfe, const QString& chave) { nfe.FecharPendente(chave); }

}  // namespace VendaFiscal
