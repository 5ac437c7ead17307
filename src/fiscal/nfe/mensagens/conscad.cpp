/*
 * Writes the taxpayer registry query and reads its answer into header fields plus one record per
 * registration. The request carries a single identifier and succeeds when the generator raised no
 * alert. The reader must be loaded before LerXml, which walks from the root to infCons and then
 * through its infCad groups, and pads the tax numbers to full width on the way.
 */
#include "fiscal/nfe/mensagens/conscad.h"

#include "fiscal/nfe/mensagens/mensagensdfe.h"

#include <exception>

namespace {

using leitura::inteiro;
using leitura::texto;
using leitura::data;

// Restores leading zeros: "191" with width 14 becomes "00000000000191". Empty text stays empty, so
// a missing number does not turn into a row of zeros, and text already at or beyond the width is
// only trimmed.
QString preencher(const QString &valor, int tamanho)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || v.size() >= tamanho ? v : QString(tamanho - v.size(), QLatin1Char('0')) + v;
}

} // namespace

bool TConsCad::GerarXML()
{
    TGerador &g = FGerador;
    g.SetArquivoFormatoXML(QString());
    g.ListaDeAlertas().clear();
    g.wGrupo(QStringLiteral("ConsCad ") + NAME_SPACE_NFE() + QStringLiteral(" versao=\"") + Versao + QLatin1Char('"'));
    g.wGrupo(QStringLiteral("infCons"));
    g.wCampo(tcStr, QStringLiteral("GP04"), QStringLiteral("xServ"), 8, 8, 1, QStringLiteral("CONS-CAD"),
             QStringLiteral("Serviço Solicitado"));
    g.wCampo(tcStr, QStringLiteral("GP05"), QStringLiteral("UF"), 2, 2, 1, UF, QStringLiteral("Sigla da UF consultada"));
    // An identifier made only of blanks counts as absent, so the next one is tried. With none of
    // the three filled, infCons goes out with just xServ and UF, and this chain raises no alert of
    // its own.
    if (!IE.trimmed().isEmpty())
        g.wCampo(tcStr, QStringLiteral("GP06"), QStringLiteral("IE"), 2, 14, 1, IE.trimmed(),
                 QStringLiteral("Inscrição Estadual do contribuinte"));
    else if (!CNPJ.trimmed().isEmpty())
        g.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("GP08"), CNPJ);
    else if (!CPF.trimmed().isEmpty())
        g.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("GP08"), CPF);
    g.wGrupo(QStringLiteral("/infCons"));
    g.wGrupo(QStringLiteral("/ConsCad"));
    return g.ListaDeAlertas().isEmpty();
}

bool TRetConsCad::LerXml()
{
    try {
        // Emptied before anything can fail, so a false result never leaves records of an earlier
        // answer in the list. The other fields keep their previous values when a group is missing.
        FInfCad.Clear();
        if (!FLeitor.rGrupo(1, QStringLiteral("retConsCad")))
            return false;
        versao = FLeitor.rAtributo(QStringLiteral("versao"));
        if (!FLeitor.rGrupo(1, QStringLiteral("infCons")))
            return false;
        // These belong to infCons and must be read before the loop below selects the record
        // groups.
        CNPJ = preencher(texto(FLeitor, QStringLiteral("CNPJ")), 14);
        CPF = preencher(texto(FLeitor, QStringLiteral("CPF")), 11);
        verAplic = texto(FLeitor, QStringLiteral("verAplic"));
        cStat = inteiro(FLeitor, QStringLiteral("cStat"));
        xMotivo = texto(FLeitor, QStringLiteral("xMotivo"));
        UF = texto(FLeitor, QStringLiteral("UF"));
        IE = texto(FLeitor, QStringLiteral("IE"));
        dhCons = FLeitor.rCampo(tcDatHor, QStringLiteral("dhCons")).value<TDateTime>();
        cUF = inteiro(FLeitor, QStringLiteral("cUF"));
        // Asks for the first, second and later infCad by number until one is not found; the texts
        // read inside come from the record just selected.
        for (int n = 1; FLeitor.rGrupo(2, QStringLiteral("infCad"), QString(), n); ++n) {
            TInfCadCollectionItem &c = FInfCad.New();
            c.CNPJ = preencher(texto(FLeitor, QStringLiteral("CNPJ")), 14);
            c.CPF = preencher(texto(FLeitor, QStringLiteral("CPF")), 11);
            // The answer's own CNPJ and CPF follow the records: with two of them, the second one's
            // values remain after the loop, even if empty. The pair read from infCons survives
            // only when there is no record.
            CNPJ = c.CNPJ;
            CPF = c.CPF;
            c.IE = texto(FLeitor, QStringLiteral("IE"));
            c.UF = texto(FLeitor, QStringLiteral("UF"));
            c.cSit = inteiro(FLeitor, QStringLiteral("cSit"));
            c.indCredNFe = inteiro(FLeitor, QStringLiteral("indCredNFe"));
            c.indCredCTe = inteiro(FLeitor, QStringLiteral("indCredCTe"));
            c.xNome = texto(FLeitor, QStringLiteral("xNome"));
            c.xFant = texto(FLeitor, QStringLiteral("xFant"));
            c.xRegApur = texto(FLeitor, QStringLiteral("xRegApur"));
            c.CNAE = inteiro(FLeitor, QStringLiteral("CNAE"));
            c.dIniAtiv = data(FLeitor, QStringLiteral("dIniAtiv"));
            c.dUltSit = data(FLeitor, QStringLiteral("dUltSit"));
            c.dBaixa = data(FLeitor, QStringLiteral("dBaixa"));
            c.IEUnica = texto(FLeitor, QStringLiteral("IEUnica"));
            c.IEAtual = texto(FLeitor, QStringLiteral("IEAtual"));
            c.xLgr = texto(FLeitor, QStringLiteral("xLgr"));
            c.nro = texto(FLeitor, QStringLiteral("nro"));
            c.xCpl = texto(FLeitor, QStringLiteral("xCpl"));
            c.xBairro = texto(FLeitor, QStringLiteral("xBairro"));
            c.cMun = inteiro(FLeitor, QStringLiteral("cMun"));
            c.xMun = texto(FLeitor, QStringLiteral("xMun"));
            c.CEP = inteiro(FLeitor, QStringLiteral("CEP"));
        }
        // The added record has default values, so cSit is 0 and the texts are empty; cStat and
        // xMotivo tell whether the query found anything.
        if (FInfCad.Count() == 0)
            FInfCad.New();
        return true;
    } catch (const std::exception &) {
        // Fields assigned before the exception keep their new values, so after false the object
        // may be partly filled.
        return false;
    }
}
