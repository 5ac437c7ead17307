/*
 * Keeps one cancellation coupon as fields and as bytes, and converts between the two. GerarXML
 * runs TCFeCancW over the fields and stores the UTF-8 result in FXMLOriginal; SetXMLString runs
 * TCFeCancR, which empties the object and fills it from the text, and then stores the bytes it was
 * given. AsXMLString, and SaveToFile through it, hand out the stored bytes while there are any, so
 * a field changed afterwards reaches the output only through another GerarXML.
 */
#include "fiscal/sat/pcncfecanc.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/signature.h"
#include "platform/virautil.h"
#include "fiscal/sat/pcncfer.h"
#include "fiscal/sat/textoxml.h"

using namespace pcnCFe;
using VIRaUtil::OnlyNumber;

// cUF, modelo, nserieSAT, CNPJ, signAC and numeroCaixa stay for the next cancellation. Resetting
// dh drops dEmi and hEmi together, since both are views of that one value.
void pcnCFeCanc::Tide::ClearSessao()
{
    cNF = 0;
    nCFe = 0;
    dh = TDateTime();
    cDV = 0;
    assinaturaQRCODE.clear();
}

TCFeCanc::TCFeCanc() { Clear(); }
TCFeCanc::~TCFeCanc() = default;

TCFeCanc *TLoteCFeCancCollection::Add() { return New(); }

// Resets the configured part, then leaves the rest, stored bytes included, to ClearSessao. The
// formatting options keep what the caller set.
void TCFeCanc::Clear()
{
    infCFe.Clear();
    ide.Clear();
    Emit.Clear();
    ClearSessao();
}

// infCFe and Emit are not touched, so versao, ID and chCanc hold their values until they are
// assigned again or Clear runs. Emptying FXMLOriginal makes the next AsXMLString generate from the
// fields.
void TCFeCanc::ClearSessao()
{
    FXMLOriginal.clear();
    NomeArquivo.clear();
    ide.ClearSessao();
    Dest = pcnCFeCanc::TDest();
    Total = pcnCFeCanc::TTotal();
    InfAdic.obsFisco.Clear();
    signature.Clear();
}

QByteArray TCFeCanc::GerarXML(bool apenasTagsAplicacao)
{
    TCFeCancW w(this);
    // The options go in before GerarXml, which consults IdentarXML for the first line it writes.
    w.Gerador().Opcoes().RetirarAcentos = RetirarAcentos;
    w.Gerador().Opcoes().RetirarEspacos = RetirarEspacos;
    w.Gerador().Opcoes().IdentarXML = IdentarXML;
    w.Gerador().Opcoes().TamanhoIdentacao = TamanhoIdentacao;
    w.GerarXml(apenasTagsAplicacao);
    FXMLOriginal = w.Gerador().ArquivoFormatoXML().toUtf8();
    return FXMLOriginal;
}

// Generates only when nothing is stored, and then in the complete form. After GerarXML(true) it is
// the application form that comes back.
QByteArray TCFeCanc::AsXMLString() { return FXMLOriginal.isEmpty() ? GerarXML(false) : FXMLOriginal; }

void TCFeCanc::SetXMLString(const QByteArray &xml)
{
    TCFeCancR r(this);
    r.Leitor().SetArquivo(satxml::TextoSemDeclaracao(xml));
    r.LerXml();
    // Has to follow LerXml, whose Clear empties FXMLOriginal.
    FXMLOriginal = xml;
}

bool TCFeCanc::LoadFromFile(const QString &arquivo)
{
    SetXMLString(satxml::LerArquivo(arquivo));
    // Set after the read, because reading clears NomeArquivo too.
    NomeArquivo = arquivo;
    return true;
}

bool TCFeCanc::SaveToFile(const QString &arquivo)
{
    satxml::GravarArquivo(arquivo, AsXMLString());
    NomeArquivo = arquivo;
    return true;
}

// ---------------------------------------------------------------------------------------------------

TCFeCancW::TCFeCancW(TCFeCanc *canc) : FCFeCanc(canc) {}

QString TCFeCancW::ObterNomeArquivo() const
{
    return OnlyNumber(FCFeCanc->infCFe.ID) + QStringLiteral("-can-cfe.xml");
}

// The application form carries chCanc, the CNPJ, signAC and numeroCaixa, with emit and total as
// empty groups; the complete form adds the keys, dates, issuer and total value. An alert does not
// stop the writing: the text is finished either way and the result is true only when this run
// raised none.
bool TCFeCancW::GerarXml(bool apenasTagsAplicacao)
{
    ApenasTagsAplicacao = apenasTagsAplicacao;
    const bool completo = !apenasTagsAplicacao;
    TCFeCanc &c = *FCFeCanc;
    FGerador->ListaDeAlertas().clear();
    QString inicio = QString::fromLatin1(satxml::kDeclaracaoUTF8);
    if (FGerador->Opcoes().IdentarXML)
        inicio += QStringLiteral("\r\n");
    FGerador->SetArquivoFormatoXML(inicio);

    grupo(QStringLiteral("CFeCanc"));
    QString inf = QStringLiteral("infCFe");
    if (completo)
        inf += QStringLiteral(" versao=\"") + c.infCFe.versao.toString(2) + QStringLiteral("\" Id=\"CFe") +
               OnlyNumber(c.infCFe.ID) + QLatin1Char('"');
    // chCanc goes out as stored because it already includes its "CFe" prefix, while Id above gets
    // the prefix here and only the digits of ID.
    inf += QStringLiteral(" chCanc=\"") + c.infCFe.chCanc + QLatin1Char('"');
    grupo(inf);
    // These are the date and time of the sale being cancelled; the tags of the same name inside
    // ide belong to the cancellation itself.
    if (completo) {
        data(tcDatCFe, "A07", "dEmi", 8, 8, 0, c.infCFe.dEmi(), "Data de emissão do CF-e cancelado");
        data(tcHorCFe, "A08", "hEmi", 6, 6, 0, c.infCFe.hEmi(), "Hora de emissão do CF-e cancelado");
    }

    const pcnCFeCanc::Tide &ide = c.ide;
    grupo(QStringLiteral("ide"), "B01");
    if (completo) {
        num("B02", "cUF", 2, 2, 1, ide.cUF, "Código da UF do emitente do Documento Fiscal");
        if (!ValidarCodigoUF(ide.cUF))
            alerta("B02", "cUF", "Código da UF do emitente do Documento Fiscal", ERR_MSG_INVALIDO);
        // Written as text so that leading zeros survive: 42 becomes "000042". The remainder keeps
        // the last six digits, so 1234567 becomes "234567".
        str("B03", "cNF", 6, 6, 1, QString::number(ide.cNF % 1000000).rightJustified(6, QLatin1Char('0')),
            "Código numérico que compõe a Chave de Acesso");
        num("B04", "mod", 2, 2, 1, ide.modelo, "Código do modelo do Documento Fiscal");
        num("B05", "nserieSAT", 9, 9, 1, ide.nserieSAT, "Número de série do SAT");
        num("B06", "nCFe", 6, 6, 1, ide.nCFe % 1000000, "Número do Cupom Fiscal Eletrônico");
        data(tcDatCFe, "B07", "dEmi", 8, 8, 1, ide.dEmi(), "Data de emissão");
        data(tcHorCFe, "B08", "hEmi", 6, 6, 0, ide.hEmi(), "Hora de emissão");
        num("B09", "cDV", 1, 1, 1, ide.cDV, "Dígito Verificador da Chave de Acesso");
    }
    cnpjcpf("B10", "B10", ide.CNPJ, true);
    str("B11", "signAC", 1, 344, 1, ide.signAC, "Assinatura do Aplicativo Comercial");
    if (completo)
        str("B12", "assinaturaQRCODE", 344, 344, 1, ide.assinaturaQRCODE, "Assinatura do QR Code");
    num("B13", "numeroCaixa", 3, 3, 1, ide.numeroCaixa, "Número do Caixa");
    grupo(QStringLiteral("/ide"));

    grupo(QStringLiteral("emit"), "C01");
    if (completo) {
        const pcnCFeCanc::TEmit &e = c.Emit;
        cnpjcpf("C02", "C02", e.CNPJ, true);
        str("C03", "xNome", 1, 60, 1, e.xNome, "Razão Social ou Nome do emitente");
        str("C04", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
        grupo(QStringLiteral("enderEmit"), "C05");
        str("C06", "xLgr", 2, 60, 1, e.EnderEmit.xLgr, "Logradouro");
        nro("C07", 1, 60, 1, e.EnderEmit.nro);
        str("C08", "xCpl", 1, 60, 0, e.EnderEmit.xCpl, "Complemento");
        str("C09", "xBairro", 2, 60, 1, e.EnderEmit.xBairro, "Bairro");
        str("C10", "xMun", 2, 60, 1, e.EnderEmit.xMun, "Município");
        num("C11", "CEP", 8, 8, 1, e.EnderEmit.CEP, "CEP");
        grupo(QStringLiteral("/enderEmit"));
        strOrig("C12", "IE", 2, 14, 1, OnlyNumber(e.IE), "Inscrição Estadual");
        str("C13", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
    }
    grupo(QStringLiteral("/emit"));

    grupo(QStringLiteral("dest"), "E01");
    // Raw 700 is 0.07 at four decimal places. A request of version 0.06 names the customer's
    // document, one of 0.07 leaves dest empty, and the complete form writes it whatever the
    // version.
    if (completo || c.infCFe.versao < Currency::fromRaw(700))
        cnpjcpf("E02", "E03", c.Dest.CNPJCPF, false);
    grupo(QStringLiteral("/dest"));

    grupo(QStringLiteral("total"), "W01");
    if (completo)
        dec(tcDe2, "W11", "vCFe", 1, 15, 1, c.Total.vCFe, "Valor Total do CF-e");
    grupo(QStringLiteral("/total"));

    // With observations present, the application form still opens infAdic but puts nothing in it.
    if (c.InfAdic.obsFisco.Count() > 0) {
        grupo(QStringLiteral("infAdic"), "Z01");
        if (completo) {
            conferirObsFisco("Z04", c.InfAdic.obsFisco);
            for (const TobsFiscoCollectionItem *o : c.InfAdic.obsFisco)
                obsFiscoGrupo("Z04", "Z05", *o);
        }
        grupo(QStringLiteral("/infAdic"));
    }
    grupo(QStringLiteral("/infCFe"));
    // The signature is a sibling of infCFe, so it comes after that group is closed.
    assinatura(c.signature, c.infCFe.ID, FGerador->Opcoes().IdentarXML);
    grupo(QStringLiteral("/CFeCanc"));
    return FGerador->ListaDeAlertas().isEmpty();
}

// ---------------------------------------------------------------------------------------------------

TCFeCancR::TCFeCancR(TCFeCanc *canc) : FLeitor(std::make_unique<TLeitor>()), FCFeCanc(canc) {}
TCFeCancR::~TCFeCancR() = default;

// Starts from an empty object, so a group the text lacks leaves its fields at their defaults. Each
// rExtrai selects the group that the field calls after it read from.
bool TCFeCancR::LerXml()
{
    TLeitor &l = *FLeitor;
    TCFeCanc &c = *FCFeCanc;
    c.Clear();

    const QString inf = l.rExtrai(1, QStringLiteral("infCFe"));
    if (!inf.isEmpty()) {
        // "CFe3525..." turns into "CFE3525..." and then "3525...", so the prefix goes in whatever
        // case it was written.
        c.infCFe.ID = l.rAtributo(QStringLiteral("Id"), QStringLiteral("infCFe")).toUpper().remove(QStringLiteral("CFE"));
        c.infCFe.versao = LerVersao(l.rAtributo(QStringLiteral("versao"), QStringLiteral("infCFe")), Currency());
        c.infCFe.chCanc = l.rAtributo(QStringLiteral("chCanc"), QStringLiteral("infCFe"));
        // The sale's date and time stand before ide.
        const qsizetype ide = inf.indexOf(QLatin1String("<ide"));
        // A second reader gets only the text before ide, closed again with its own end tag. Over
        // the whole group, a missing sale date could be answered by the dEmi inside ide.
        TLeitor antes;
        antes.SetArquivo(ide >= 0 ? inf.left(ide) + QStringLiteral("</infCFe>") : inf);
        if (!antes.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) {
            // Each setter replaces its half of dh and keeps the other, so the two calls may come
            // in either order.
            c.infCFe.SetdEmi(LerData(antes, tcDatCFe, "dEmi"));
            c.infCFe.SethEmi(LerData(antes, tcHorCFe, "hEmi"));
        }
    }
    if (!l.rExtrai(1, QStringLiteral("ide")).isEmpty()) {
        LerIdeComum(l, c.ide);
    }
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        pcnCFeCanc::TEmit &e = c.Emit;
        e.CNPJ = l.rCampoCNPJCPF();
        e.xNome = LerTexto(l, "xNome");
        e.xFant = LerTexto(l, "xFant");
        e.IE = LerTexto(l, "IE");
        e.IM = LerTexto(l, "IM");
        // Comes last in emit, because selecting the inner group moves the reader away from the
        // issuer's own fields.
        if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty())
            LerEndereco(l, e.EnderEmit);
    }
    if (!l.rExtrai(1, QStringLiteral("dest")).isEmpty())
        c.Dest.CNPJCPF = l.rCampoCNPJCPF();
    if (!l.rExtrai(1, QStringLiteral("total")).isEmpty())
        c.Total.vCFe = LerValor(l, "vCFe");
    if (!l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) {
        // Items count from 1 and the first one not found ends the loop, so an empty infAdic adds
        // nothing.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), i).isEmpty(); ++i) {
            TobsFiscoCollectionItem *o = c.InfAdic.obsFisco.Add();
            o->xCampo = l.rAtributo(QStringLiteral("xCampo"), QStringLiteral("obsFisco"));
            o->xTexto = LerTexto(l, "xTexto");
        }
    }
    LerAssinatura(l, c.signature);
    return true;
}
