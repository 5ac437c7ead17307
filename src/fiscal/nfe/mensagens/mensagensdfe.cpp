/*
 * Writes the service-status and receipt requests as XML through a TGerador and reads the
 * authorities' answers through a TLeitor. Each writer opens its root element with `abrir`, adds
 * its fields, closes the root and reports whether alerts were recorded. Each reader first selects
 * the answer element with `rExtrai`, then takes the common header through `lerCabecalho` and
 * `copiarCabecalho`, then its own fields. That order matters, because field reads depend on the
 * element selected last. TValoresStatusServico wraps the status reader and formats its values for
 * the log.
 */
#include "fiscal/nfe/mensagens/mensagensdfe.h"

#include "fiscal/framework/pcnauxiliar.h"

#include <QDateTime>

#include <exception>

namespace {

// An unknown or missing code is not reported: `ok` is dropped and the caller gets whatever
// StrToTpAmb returned for it.
TpcnTipoAmbiente ambienteDe(const QString &codigo)
{
    bool ok = false;
    return StrToTpAmb(ok, codigo);
}

// Like the two helpers below, this reads from the element that the last `rExtrai` selected, so the
// same tag can give the answer's value or a protocol's.
QString textoMensagem(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcStr, tag).toString();
}

// The conversion is not checked: a result that is no number gives 0, which is also the value the
// integer fields start with.
int inteiroMensagem(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcInt, tag).toInt();
}

TDateTime dataHoraMensagem(TLeitor &l, const QString &tag)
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

// The header is gathered in a local value and copied afterwards, so an exception while reading it
// leaves the answer object's own header fields untouched.
TCabecalhoResposta lerCabecalho(TLeitor &l)
{
    TCabecalhoResposta c;
    c.versao = l.rAtributo(QStringLiteral("versao"));
    c.tpAmb = ambienteDe(textoMensagem(l, QStringLiteral("tpAmb")));
    c.verAplic = textoMensagem(l, QStringLiteral("verAplic"));
    c.cStat = inteiroMensagem(l, QStringLiteral("cStat"));
    c.xMotivo = textoMensagem(l, QStringLiteral("xMotivo"));
    c.cUF = inteiroMensagem(l, QStringLiteral("cUF"));
    return c;
}

// The answer classes have no common base; a class fits here if it has these six members under the
// same names.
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
    // Text and alerts of an earlier run are dropped first, so a writer object can be used again
    // and the result of GerarXML speaks of the current request alone.
    g.SetArquivoFormatoXML(QString());
    g.ListaDeAlertas().clear();
    QString tag = raiz;
    // A blank namespace adds nothing, not even the separating space: consStatServ with version
    // 4.00 then opens as consStatServ versao="4.00".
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
    // Kept apart from the attributes that `abrir` adds, because the closing element must carry the
    // bare name. The suffix "CTe" gives consStatServCTe.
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
    // The name comes from the local clock, not from the request, so a later call can give another
    // name; a caller that needs it twice must keep it.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-sta.xml");
}

TRetConsStatServ::TRetConsStatServ(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

bool TRetConsStatServ::LerXml()
{
    try {
        // An empty extract means the element is absent; leaving here, before any assignment, keeps
        // the members as they were.
        if (FLeitor.rExtrai(1, QStringLiteral("retConsStatServ") + tagGrupoMsg).isEmpty())
            return false;
        copiarCabecalho(lerCabecalho(FLeitor), *this);
        dhRecbto = dataHoraMensagem(FLeitor, QStringLiteral("dhRecbto"));
        tMed = inteiroMensagem(FLeitor, QStringLiteral("tMed"));
        dhRetorno = dataHoraMensagem(FLeitor, QStringLiteral("dhRetorno"));
        xObs = textoMensagem(FLeitor, QStringLiteral("xObs"));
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
    // Outer spaces are removed for the request alone; the member `nRec` keeps them.
    FGerador.wCampo(tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec.trimmed(),
                    QStringLiteral("Número do Recibo"));
    FGerador.wGrupo(QLatin1Char('/') + raiz);
    return FGerador.ListaDeAlertas().isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const
{
    // Anything but digits is left out of the file name: "12-34" gives 1234-ped-rec.xml, and an
    // empty receipt gives just -ped-rec.xml.
    QString digitos;
    for (QChar c : nRec)
        if (c.isDigit())
            digitos += c;
    return digitos + QStringLiteral("-ped-rec.xml");
}

TProtDFeCollectionItem &TProtDFeCollection::New()
{
    // Items are held by pointer, so the returned reference stays valid while the vector grows;
    // Clear and Assign end it.
    FItens.push_back(std::make_unique<TProtDFeCollectionItem>());
    return *FItens.back();
}

void TProtDFeCollection::Assign(const TProtDFeCollection &AOrigem)
{
    // Each item is copied into a new object, so the two collections share none and later changes
    // to one do not reach the other.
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
        // The receipt and the message must be read before the loop below, which moves the reader
        // into the protocols, where cMsg and xMsg occur again.
        nRec = textoMensagem(FLeitor, QStringLiteral("nRec"));
        cMsg = inteiroMensagem(FLeitor, QStringLiteral("cMsg"));
        xMsg = textoMensagem(FLeitor, QStringLiteral("xMsg"));

        // Cleared before the status is tested, so a second reading with another status leaves no
        // protocols of the first.
        FProtDFe.Clear();
        if (cStat == 104) {
            const QString prot = QStringLiteral("prot") + tagGrupoMsg;
            // Occurrences count from 1 and the first empty extract ends the loop: with two
            // protocols, n = 3 finds nothing and stops it.
            for (int n = 1;; ++n) {
                const QString xml = FLeitor.rExtrai(2, prot, QString(), n);
                if (xml.isEmpty())
                    break;
                TProtDFeCollectionItem &item = FProtDFe.New();
                item.XMLprotDFe = xml;
                // A protocol without infProt stays in the list with its XML and default values, so
                // its cStat is 0.
                if (FLeitor.rExtrai(3, QStringLiteral("infProt")).isEmpty())
                    continue;
                item.Id = FLeitor.rAtributo(QStringLiteral("Id"));
                item.tpAmb = ambienteDe(textoMensagem(FLeitor, QStringLiteral("tpAmb")));
                item.verAplic = textoMensagem(FLeitor, QStringLiteral("verAplic"));
                item.chDFe = textoMensagem(FLeitor, QStringLiteral("ch") + tagGrupoMsg);
                item.dhRecbto = dataHoraMensagem(FLeitor, QStringLiteral("dhRecbto"));
                item.nProt = textoMensagem(FLeitor, QStringLiteral("nProt"));
                item.digVal = textoMensagem(FLeitor, QStringLiteral("digVal"));
                item.cStat = inteiroMensagem(FLeitor, QStringLiteral("cStat"));
                item.xMotivo = textoMensagem(FLeitor, QStringLiteral("xMotivo"));
                item.cMSg = inteiroMensagem(FLeitor, QStringLiteral("cMsg"));
                item.xMsg = textoMensagem(FLeitor, QStringLiteral("xMsg"));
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
        // The receipt fields are read straight from the selected answer element; no inner group is
        // selected for them.
        FinfRec.nRec = textoMensagem(FLeitor, QStringLiteral("nRec"));
        FinfRec.dhRecbto = dataHoraMensagem(FLeitor, QStringLiteral("dhRecbto"));
        FinfRec.tMed = inteiroMensagem(FLeitor, QStringLiteral("tMed"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Assigning a fresh value resets every field, including any added later, so the two arguments must
// be stored after it.
void TValoresStatusServico::LimparStatus(TpcnTipoAmbiente ATpAmb, int ACUF)
{
    *this = TValoresStatusServico();
    tpAmb = ATpAmb;
    cUF = ACUF;
}

void TValoresStatusServico::LerStatus(const QString &ARetWS, const QString &ATagGrupoMsg)
{
    TRetConsStatServ r{ATagGrupoMsg};
    r.Leitor().SetArquivo(ARetWS);
    // The result is not tested: when the answer element is missing, the defaults of the new reader
    // are copied, cStat 0 and taHomologacao among them, replacing what LimparStatus had set.
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
}

QString TValoresStatusServico::MsgLogStatus() const
{
    // A zero date is logged as empty text instead of being formatted.
    const auto dataBR = [](const TDateTime &d) {
        return d.isZero() ? QString() : d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    };
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
                          "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, TpAmbToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, CodigoParaUF(cUF),
             dataBR(dhRecbto), QString::number(TMed), dataBR(dhRetorno))
        .arg(xObs);
}

QString MsgErroStatusServico()
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}
