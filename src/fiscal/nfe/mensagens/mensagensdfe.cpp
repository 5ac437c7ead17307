#include "fiscal/nfe/mensagens/mensagensdfe.h"

#include <QDateTime>

#include <exception>

namespace {

TpcnTipoAmbiente ambienteDe(const QString &codigo)
{
    bool ok = false;
    return StrToTpAmb(ok, codigo);
}

QString texto(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcStr, tag).toString();
}

int inteiro(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcInt, tag).toInt();
}

TDateTime dataHora(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcDatHor, tag).value<TDateTime>();
}

// The fields every answer starts with.
struct TCabecalhoResposta {
    QString versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
};

TCabecalhoResposta lerCabecalho(TLeitor &l)
{
    TCabecalhoResposta c;
    c.versao = l.rAtributo(QStringLiteral("versao"));
    c.tpAmb = ambienteDe(texto(l, QStringLiteral("tpAmb")));
    c.verAplic = texto(l, QStringLiteral("verAplic"));
    c.cStat = inteiro(l, QStringLiteral("cStat"));
    c.xMotivo = texto(l, QStringLiteral("xMotivo"));
    c.cUF = inteiro(l, QStringLiteral("cUF"));
    return c;
}

template <class T>
void copiarCabecalho(const TCabecalhoResposta &c, T &r)
{
    r.versao = c.versao;
    r.tpAmb = c.tpAmb;
    r.verAplic = c.verAplic;
    r.cStat = c.cStat;
    r.xMotivo = c.xMotivo;
    r.cUF = c.cUF;
}

void abrir(TGerador &g, const QString &raiz, const QString &nameSpace, const QString &versao)
{
    g.SetArquivoFormatoXML(QString());
    g.ListaDeAlertas().clear();
    QString tag = raiz;
    if (!nameSpace.trimmed().isEmpty())
        tag += QLatin1Char(' ') + nameSpace.trimmed();
    tag += QStringLiteral(" versao=\"") + versao + QLatin1Char('"');
    g.wGrupo(tag);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

TConsStatServ::TConsStatServ(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg,
                             bool AGerarcUF)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg), GerarcUF(AGerarcUF)
{
}

bool TConsStatServ::GerarXML()
{
    const QString raiz = QStringLiteral("consStatServ") + tagGrupoMsg;
    abrir(FGerador, raiz, NameSpace, Versao);
    FGerador.wCampo(tcStr, QStringLiteral("FP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                    QStringLiteral("Identificação do Ambiente"));
    if (GerarcUF)
        FGerador.wCampo(tcInt, QStringLiteral("FP04"), QStringLiteral("cUF"), 2, 2, 1, cUF,
                        QStringLiteral("Código da UF"));
    FGerador.wCampo(tcStr, QStringLiteral("FP05"), QStringLiteral("xServ"), 6, 6, 1, QStringLiteral("STATUS"),
                    QStringLiteral("Serviço solicitado"));
    FGerador.wGrupo(QLatin1Char('/') + raiz);
    return FGerador.ListaDeAlertas().isEmpty();
}

QString TConsStatServ::ObterNomeArquivo() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-sta.xml");
}

TRetConsStatServ::TRetConsStatServ(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

bool TRetConsStatServ::LerXml()
{
    try {
        if (FLeitor.rExtrai(1, QStringLiteral("retConsStatServ") + tagGrupoMsg).isEmpty())
            return false;
        copiarCabecalho(lerCabecalho(FLeitor), *this);
        dhRecbto = dataHora(FLeitor, QStringLiteral("dhRecbto"));
        tMed = inteiro(FLeitor, QStringLiteral("tMed"));
        dhRetorno = dataHora(FLeitor, QStringLiteral("dhRetorno"));
        xObs = texto(FLeitor, QStringLiteral("xObs"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------

TConsReciDFe::TConsReciDFe(const QString &AVersao, const QString &AtagGrupoMsg, const QString &ANameSpace)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg)
{
}

bool TConsReciDFe::GerarXML()
{
    const QString raiz = QStringLiteral("consReci") + tagGrupoMsg;
    abrir(FGerador, raiz, NameSpace, Versao);
    FGerador.wCampo(tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                    QStringLiteral("Identificação do Ambiente"));
    FGerador.wCampo(tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec.trimmed(),
                    QStringLiteral("Número do Recibo"));
    FGerador.wGrupo(QLatin1Char('/') + raiz);
    return FGerador.ListaDeAlertas().isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const
{
    QString digitos;
    for (QChar c : nRec)
        if (c.isDigit())
            digitos += c;
    return digitos + QStringLiteral("-ped-rec.xml");
}

TProtDFeCollectionItem &TProtDFeCollection::New()
{
    FItens.push_back(std::make_unique<TProtDFeCollectionItem>());
    return *FItens.back();
}

void TProtDFeCollection::Assign(const TProtDFeCollection &AOrigem)
{
    FItens.clear();
    for (const auto &i : AOrigem.FItens)
        FItens.push_back(std::make_unique<TProtDFeCollectionItem>(*i));
}

TRetConsReciDFe::TRetConsReciDFe(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

bool TRetConsReciDFe::LerXML()
{
    try {
        if (FLeitor.rExtrai(1, QStringLiteral("retConsReci") + tagGrupoMsg).isEmpty())
            return false;
        copiarCabecalho(lerCabecalho(FLeitor), *this);
        nRec = texto(FLeitor, QStringLiteral("nRec"));
        cMsg = inteiro(FLeitor, QStringLiteral("cMsg"));
        xMsg = texto(FLeitor, QStringLiteral("xMsg"));

        FProtDFe.Clear();
        if (cStat == 104) {
            const QString prot = QStringLiteral("prot") + tagGrupoMsg;
            for (int n = 1;; ++n) {
                const QString xml = FLeitor.rExtrai(2, prot, QString(), n);
                if (xml.isEmpty())
                    break;
                TProtDFeCollectionItem &item = FProtDFe.New();
                item.XMLprotDFe = xml;
                if (FLeitor.rExtrai(3, QStringLiteral("infProt")).isEmpty())
                    continue;
                item.Id = FLeitor.rAtributo(QStringLiteral("Id"));
                item.tpAmb = ambienteDe(texto(FLeitor, QStringLiteral("tpAmb")));
                item.verAplic = texto(FLeitor, QStringLiteral("verAplic"));
                item.chDFe = texto(FLeitor, QStringLiteral("ch") + tagGrupoMsg);
                item.dhRecbto = dataHora(FLeitor, QStringLiteral("dhRecbto"));
                item.nProt = texto(FLeitor, QStringLiteral("nProt"));
                item.digVal = texto(FLeitor, QStringLiteral("digVal"));
                item.cStat = inteiro(FLeitor, QStringLiteral("cStat"));
                item.xMotivo = texto(FLeitor, QStringLiteral("xMotivo"));
                item.cMSg = inteiro(FLeitor, QStringLiteral("cMsg"));
                item.xMsg = texto(FLeitor, QStringLiteral("xMsg"));
            }
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------

bool TretEnvNFe::LerXml()
{
    try {
        if (FLeitor.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty())
            return false;
        copiarCabecalho(lerCabecalho(FLeitor), *this);
        FinfRec.nRec = texto(FLeitor, QStringLiteral("nRec"));
        FinfRec.dhRecbto = dataHora(FLeitor, QStringLiteral("dhRecbto"));
        FinfRec.tMed = inteiro(FLeitor, QStringLiteral("tMed"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
