/*
 * Writes the request that asks for the situation of one NF-e by its key, and reads the answer into
 * plain fields. The caller loads the answer's text into Leitor() before LerXml, which takes the
 * header, the protocol, the cancellation and the events in that order. They share FLeitor, where
 * each rExtrai selects the group that the following field reads use, so a group's fields must be
 * read before the next extraction.
 */
#include "fiscal/nfe/component/conssitnfe.h"
#include "fiscal/nfe/component/leitura_retorno.h"

#include <exception>

bool TConsSitNFe::GerarXML()
{
    // Output and alerts of an earlier run are dropped first, so the result speaks of this request
    // only.
    FGerador.SetArquivoFormatoXML(QString());
    FGerador.ListaDeAlertas().clear();
    FGerador.wGrupo(QStringLiteral("consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") + Versao
                    + QLatin1Char('"'));
    FGerador.wCampo(tcStr, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                    QStringLiteral("Identificação do Ambiente"));
    FGerador.wCampo(tcStr, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1, QStringLiteral("CONSULTAR"),
                    QStringLiteral("Descrição do serviço"));
    FGerador.wCampo(tcEsp, QStringLiteral("EP05"), QStringLiteral("chNFe"), 44, 44, 1, chNFe,
                    QStringLiteral("Chave da NFe"));
    FGerador.wGrupo(QStringLiteral("/consSitNFe"));
    // An alert does not stop the writing: on false the generator still holds the whole element,
    // and its list says what was wrong.
    return FGerador.ListaDeAlertas().isEmpty();
}

QString TConsSitNFe::ObterNomeArquivo() const
{
    // Only the digits of the key name the file, so a prefix such as "NFe" is dropped.
    QString d;
    for (QChar c : chNFe)
        if (c.isDigit())
            d += c;
    return d + QStringLiteral("-ped-sit.xml");
}

namespace {
TpcnTipoAmbiente ambienteSituacao(TLeitor &l)
{
    bool ok = false;
    return StrToTpAmb(ok, l.rCampo(tcStr, QStringLiteral("tpAmb")).toString());
}
TDateTime dh(TLeitor &l, const char *tag)
{
    return l.rCampo(tcDatHor, QString::fromLatin1(tag)).value<TDateTime>();
}
} // namespace

// True means the answer was read, not that the document is authorised; cStat tells that. False
// comes from a missing retConsSitNFe or an exception, and fields assigned before the exception
// keep their new values.
bool TRetConsSitNFe::LerXml()
{
    try {
        if (FLeitor.rExtrai(1, QStringLiteral("retConsSitNFe")).isEmpty())
            return false;
        versao = FLeitor.rAtributo(QStringLiteral("versao"));
        // the answer's own fields come before its protocol: read them up to it
        const QString grupo = FLeitor.Grupo();
        // The protocol repeats names such as tpAmb, cStat and dhRecbto, so a field missing from
        // the header could be taken from it. An answer
        // "<retConsSitNFe>…<cStat>100</cStat><protNFe>…" is cut before "<protNFe" and closed
        // again; without a protocol indexOf gives -1 and the group is used whole.
        const qsizetype corte = grupo.indexOf(QStringLiteral("<protNFe"));
        TLeitor cabeca;
        cabeca.SetArquivo(corte > 0 ? grupo.left(corte) + QStringLiteral("</retConsSitNFe>") : grupo);
        cabeca.rExtrai(1, QStringLiteral("retConsSitNFe"));
        tpAmb = ambienteSituacao(cabeca);
        verAplic = retorno_nfe::Texto(cabeca, "verAplic");
        nRec = retorno_nfe::Texto(cabeca, "nRec");
        cStat = retorno_nfe::Inteiro(cabeca, "cStat");
        xMotivo = retorno_nfe::Texto(cabeca, "xMotivo");
        cUF = retorno_nfe::Inteiro(cabeca, "cUF");
        dhRecbto = dh(cabeca, "dhRecbto");
        chNfe = retorno_nfe::Texto(cabeca, "chNFe");

        // The protocol is looked for only under these status codes; AtualizarDocumento later tests
        // whether XMLprotNFe is empty when deciding to update.
        static const int comProtocolo[] = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
        const bool temProt = std::find(std::begin(comProtocolo), std::end(comProtocolo), cStat) != std::end(comProtocolo);
        if (temProt) {
            const QString prot = FLeitor.rExtrai(2, QStringLiteral("protNFe"));
            if (!prot.isEmpty()) {
                XMLprotNFe = prot;
                FprotNFe.Versao = FLeitor.rAtributo(QStringLiteral("versao"));
                // These values come from inside infProt, so the protocol's own cStat stays
                // separate from the answer's.
                if (!FLeitor.rExtrai(3, QStringLiteral("infProt")).isEmpty()) {
                    FprotNFe.tpAmb = ambienteSituacao(FLeitor);
                    FprotNFe.verAplic = retorno_nfe::Texto(FLeitor, "verAplic");
                    FprotNFe.chNFe = retorno_nfe::Texto(FLeitor, "chNFe");
                    FprotNFe.dhRecbto = dh(FLeitor, "dhRecbto");
                    FprotNFe.nProt = retorno_nfe::Texto(FLeitor, "nProt");
                    FprotNFe.digVal = retorno_nfe::Texto(FLeitor, "digVal");
                    FprotNFe.cStat = retorno_nfe::Inteiro(FLeitor, "cStat");
                    FprotNFe.xMotivo = retorno_nfe::Texto(FLeitor, "xMotivo");
                    FprotNFe.cMsg = retorno_nfe::Inteiro(FLeitor, "cMsg");
                    FprotNFe.xMsg = retorno_nfe::Texto(FLeitor, "xMsg");
                }
            }
        }
        // Zeroed on each read, so a nonzero value afterwards comes from this answer's infCanc.
        // Code 101 is also in the list above, so one answer can fill both the protocol and the
        // cancellation.
        FretCancNFe.cStat = 0;
        if ((cStat == 101 || cStat == 151 || cStat == 155) && !FLeitor.rExtrai(2, QStringLiteral("infCanc")).isEmpty()) {
            FretCancNFe.tpAmb = ambienteSituacao(FLeitor);
            FretCancNFe.verAplic = retorno_nfe::Texto(FLeitor, "verAplic");
            FretCancNFe.cStat = retorno_nfe::Inteiro(FLeitor, "cStat");
            FretCancNFe.xMotivo = retorno_nfe::Texto(FLeitor, "xMotivo");
            FretCancNFe.cUF = retorno_nfe::Inteiro(FLeitor, "cUF");
            FretCancNFe.chNFE = retorno_nfe::Texto(FLeitor, "chNFe");
            FretCancNFe.dhRecbto = dh(FLeitor, "dhRecbto");
            FretCancNFe.nProt = retorno_nfe::Texto(FLeitor, "nProt");
        }
        procEventoNFe.clear();
        // n is the occurrence asked for, counted from 1: with two events, calls 1 and 2 return
        // text and call 3 returns empty, ending the loop.
        for (int n = 1;; ++n) {
            const QString proc = FLeitor.rExtrai(2, QStringLiteral("procEventoNFe"), QString(), n);
            if (proc.isEmpty())
                break;
            auto ev = std::make_unique<TRetEventoNFe>();
            // Each event parses its text in its own reader, leaving FLeitor in place for the next
            // occurrence.
            ev->Leitor().SetArquivo(proc);
            ev->XML = proc.toUtf8();
            ev->LerXml();
            procEventoNFe.push_back(std::move(ev));
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
