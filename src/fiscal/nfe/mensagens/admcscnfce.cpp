/*
 * Builds the XML request that queries or revokes the NFC-e security codes and reads the answer
 * into fields and a list of codes. The request side writes through its own generator and succeeds
 * when that raised no alert. The answer side expects its reader to be loaded before LerXml, which
 * reports failure by returning false instead of throwing standard exceptions.
 */
#include "fiscal/nfe/mensagens/admcscnfce.h"

#include "fiscal/nfe/mensagens/mensagensdfe.h"

#include <QDateTime>

#include <exception>

bool TAdmCSCNFCe::GerarXML()
{
    TGerador &g = FGerador;
    g.SetArquivoFormatoXML(QString());
    // Alerts left by an earlier call would make this one return false, since the result is just
    // whether the list is empty.
    g.ListaDeAlertas().clear();
    g.wGrupo(QStringLiteral("admCscNFCe ") + NAME_SPACE_NFE() + QStringLiteral(" versao=\"") + Versao + QLatin1Char('"'));
    g.wCampo(tcStr, QStringLiteral("AP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
             QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("AP04"), QStringLiteral("indOp"), 1, 1, 1, IndOperacaoToStr(indOP),
             QStringLiteral("Código da operação"));
    g.wCampo(tcStr, QStringLiteral("AP05"), QStringLiteral("raizCNPJ"), 8, 8, 1, raizCNPJ,
             QStringLiteral("Raiz do CNPJ"));
    if (indOP == ioRevogaCSC) {
        g.wGrupo(QStringLiteral("dadosCsc"));
        // The identifier is padded with zeros to six digits, so 7 goes out as "000007"; a longer
        // number is not cut.
        g.wCampo(tcStr, QStringLiteral("AP07"), QStringLiteral("idCsc"), 6, 6, 1,
                 QStringLiteral("%1").arg(idCsc, 6, 10, QLatin1Char('0')), QStringLiteral("Identificador do CSC"));
        g.wCampo(tcStr, QStringLiteral("AP08"), QStringLiteral("codigoCsc"), 16, 16, 1, codigoCsc,
                 QStringLiteral("Código do CSC"));
        g.wGrupo(QStringLiteral("/dadosCsc"));
    }
    g.wGrupo(QStringLiteral("/admCscNFCe"));
    return g.ListaDeAlertas().isEmpty();
}

QString TAdmCSCNFCe::ObterNomeArquivo() const
{
    // The stamp is local time to the second, so two calls within the same second give the same
    // name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-csc.xml");
}

bool TRetAdmCSCNFCe::LerXml()
{
    try {
        FdadosCsc.Clear();
        if (!FLeitor.rGrupo(1, QStringLiteral("retAdmCscNFCe")))
            return false;
        versao = FLeitor.rAtributo(QStringLiteral("versao"));
        bool ok = false;
        tpAmb = StrToTpAmb(ok, FLeitor.rCampo(tcStr, QStringLiteral("tpAmb")).toString());
        const TpcnIndOperacao op = StrToIndOperacao(ok, FLeitor.rCampo(tcStr, QStringLiteral("indOp")).toString());
        // An indOp that is not recognised leaves indOP as it was. ok carries the result of the
        // second conversion only, because that call reuses the variable.
        if (ok)
            indOP = op;
        cStat = FLeitor.rCampo(tcInt, QStringLiteral("cStat")).toInt();
        xMotivo = FLeitor.rCampo(tcStr, QStringLiteral("xMotivo")).toString();
        // Occurrences count from 1 and the loop ends at the first one not found. The fields of the
        // root are read before it, because selecting a group changes where rCampo looks.
        for (int n = 1; FLeitor.rGrupo(2, QStringLiteral("dadosCsc"), QString(), n); ++n) {
            TRetdadosCscCollectionItem &i = FdadosCsc.New();
            i.idCsc = FLeitor.rCampo(tcInt, QStringLiteral("idCsc")).toInt();
            i.codigoCsc = FLeitor.rCampo(tcStr, QStringLiteral("codigoCsc")).toString();
        }
        // Callers can read item 0 without a range exception. A count of 1 therefore does not prove
        // that a code came back.
        if (FdadosCsc.Count() == 0)
            FdadosCsc.New();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
