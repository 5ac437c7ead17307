// The frame of the manifest, the identification, the issuer, insurance, predominant product, totals,
// seals, the parties authorised, the additional and technical groups, the supplement and the field
// helpers.

#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/exception.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace mdfe {

namespace {
// Used twice by GerarXml, on the MDFe element itself and in the envelope around it, so the two
// cannot drift apart.
const QString kNamespaceMDFe = QStringLiteral("http://www.portalfiscal.inf.br/mdfe");
} // namespace

// Text made only of spaces counts as absent. This matches wStr, which trims before writing, so a
// group is not opened for a field that would come out blank.
bool TMDFeW::vazio(const QString &s) { return s.trimmed().isEmpty(); }

// The writer owns its TGerador but only points at the model: AOwner must outlive it, and GerarXml
// writes back into it.
TMDFeW::TMDFeW(TMDFe *AOwner) : FGerador(std::make_unique<TGerador>()), FMDFe(AOwner)
{
    // The entries MDFe xmlns and infMDFe versao repeat the opening words of the tags GerarXml
    // passes to wGrupo with their attributes. Changing the attribute order there means changing
    // this list too.
    FGerador->SetIgnorarTagNivel(QStringLiteral("|?xml version|MDFe xmlns|infMDFe versao|infModal versaoModal|"));
    FGerador->Opcoes().QuebraLinha = QStringLiteral(";");
}

TMDFeW::~TMDFeW() = default;

// Built from the Id in the model at the time of the call, so it follows the computed key only
// after GerarXml has run; with an empty Id only the suffix is left.
QString TMDFeW::ObterNomeArquivo() const { return OnlyNumber(FMDFe->infMDFe.Id) + QStringLiteral("-mdfe.xml"); }

// ---------------------------------------------------------------------------------------------------
// Field helpers

void TMDFeW::wStr(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc)
{
    // Trimming comes before the length limits are applied, so surrounding spaces neither count
    // towards max nor satisfy min.
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, v.trimmed(), desc);
}

void TMDFeW::wInt(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc)
{
    FGerador->wCampo(tcInt, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TMDFeW::wDec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
                  const char *desc)
{
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TMDFeW::wQtd(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Decimal &v,
                  const char *desc)
{
    // Counterpart of wDec for Decimal values: coordinates and the cargo weight come through here,
    // while the cargo value goes through wDec as Currency.
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TMDFeW::wData(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc)
{
    FGerador->wCampo(tcDat, QLatin1String(id), QLatin1String(tag), 10, 10, occ, v, desc);
}

void TMDFeW::wDataHora(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc)
{
    // The two layouts differ in length as well as in offset: 2024-05-01T08:30:00-03:00 has 25
    // characters, 2024-05-01T08:30:00 has 19. In 3.00 a zero date is handed on as empty text, so
    // it is treated as a missing value and not formatted as a moment.
    if (V3()) {
        const QString texto = v.isZero() ? QString() : DateTimeWithTimeZone(v, FMDFe->Ide.cUF, FTimeZoneConf);
        FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), 25, 25, occ, texto, desc);
    } else {
        FGerador->wCampo(tcDatHor, QString::fromLatin1(id), QString::fromLatin1(tag), 19, 19, occ, v,
                         QString::fromUtf8(desc));
    }
}

void TMDFeW::wAlerta(const char *id, const char *tag, const char *desc, const QString &msg)
{
    FGerador->wAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), QString::fromUtf8(desc), msg);
}

void TMDFeW::wInvalido(const char *id, const char *tag, const char *desc) { wAlerta(id, tag, desc, ERR_MSG_INVALIDO); }

// An opening tag is given with its attributes, if it has any, and a closing one as the bare name
// after a slash. The closing calls leave the id out, which becomes an empty one here.
void TMDFeW::wGrupo(const QString &tag, const char *id) { FGerador->wGrupo(tag, id ? QLatin1String(id) : QLatin1String()); }

void TMDFeW::wOcorrencias(const char *id, const char *tag, const char *desc, int count, int max)
{
    // Called after the loop that wrote the items, so it only reports and cuts nothing: with 51
    // infMunCarrega against a maximum of 50, all 51 are in the text and one alert is added.
    if (count > max)
        wAlerta(id, tag, desc,
                QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(max));
}

void TMDFeW::wForaDoLeiaute(const char *id, const char *tag, const char *desc)
{
    // The message takes its layout from FVersao, so this is meaningful only once GerarXml has set
    // the version.
    wAlerta(id, tag, desc, QStringLiteral("Não existe no leiaute %1: não gerado").arg(FVersao));
}

// ---------------------------------------------------------------------------------------------------
// Writing procedure and frame

bool TMDFeW::GerarXml()
{
    TGerador &g = *FGerador;
    TMDFe &m = *FMDFe;
    // Alerts and texts of an earlier run are dropped first. The return value depends on the alert
    // list being empty, so a leftover alert would make a good second run report false.
    g.ListaDeAlertas().clear();
    g.SetLayoutArquivoTXT(QStringList());
    g.SetArquivoFormatoXML(QString());
    g.SetArquivoFormatoTXT(QString());
    bool ok = false;
    // FVersaoDF has to be set before the next line, because V3() reads it, and so do the group
    // methods to choose what they write.
    FVersaoDF = DblToVersaoMDFe(ok, m.infMDFe.versao);
    FVersao = V3() ? QStringLiteral("3.00") : QStringLiteral("1.00");

    // The model number is part of the access key, so a text that is not a number ends the run with
    // an exception instead of an alert. By then the previous output is already cleared, but Id,
    // cMDF and cDV in the model are still untouched.
    const int modelo = m.Ide.modelo.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Modelo do MDF-e inválido: \"%1\"").arg(m.Ide.modelo.left(10)));
    // Problems found while building the key are gathered here and become alerts once the key is
    // stored.
    QStringList alertasChave;
    const int tpEmis = TpEmisToStr(m.Ide.tpEmis).toInt(&ok);
    // The key comes before any element is written: the Id attribute, cMDF, cDV, the signature
    // reference and the CSRT hash all depend on it. The issue date is first brought to the
    // issuer's state, since the key carries the year and month and a moment near midnight at a
    // month's end could otherwise fall in the wrong month.
    FChaveMDFe = GerarChaveAcesso(m.Ide.cUF, DataHoraDoDocumento(m.Ide.dhEmi, CodigoParaUF(m.Ide.cUF), FTimeZoneConf), OnlyNumber(m.Emit.CNPJCPF), m.Ide.serie, m.Ide.nMDF,
                                  ok ? tpEmis : 0, m.Ide.cMDF, modelo, -1, &alertasChave);
    m.infMDFe.Id = QStringLiteral("MDFe") + FChaveMDFe;
    // The check digit and the code are taken back out of the finished Id and not from the input,
    // so the elements in ide agree with the key.
    m.Ide.cDV = ExtrairDigitoChaveAcesso(m.infMDFe.Id);
    m.Ide.cMDF = ExtrairCodigoChaveAcesso(m.infMDFe.Id);
    for (const QString &a : alertasChave)
        g.wAlerta(QStringLiteral("#002"), QStringLiteral("Id"), QStringLiteral("Chave de acesso"), a);

    wGrupo(QStringLiteral("MDFe xmlns=\"") + kNamespaceMDFe + QLatin1Char('"'));
    wGrupo(QStringLiteral("infMDFe versao=\"") + FVersao + QStringLiteral("\" Id=\"") + m.infMDFe.Id + QLatin1Char('"'));
    GerarInfMDFe();
    wGrupo(QStringLiteral("/infMDFe"));
    // The supplement and the signature stand beside infMDFe, not inside it, and in this order: the
    // schema expects infMDFe, infMDFeSupl, Signature.
    GerarSupl();
    GerarAssinatura();
    wGrupo(QStringLiteral("/MDFe"));

    // A protocol number in the model is what turns the output from a bare MDFe into an mdfeProc.
    // The envelope is built around the text already written, so this step has to follow the
    // closing tag.
    if (!vazio(m.procMDFe.nProt)) {
        TFormaEnvelope forma;
        forma.Versao = FVersao;
        forma.NameSpace = kNamespaceMDFe;
        forma.Envelope = "mdfeProc";
        const QString doc = g.ArquivoFormatoXML();
        // the shared builder writes the declaration the writer leaves to its callers
        g.SetArquivoFormatoXML(MontarEnvelopeTexto(forma, doc, Protocolo()).mid(38));
    }
    // False does not mean there is no text: the XML is complete in the TGerador either way, and
    // the alerts say what is wrong with it.
    return g.ListaDeAlertas().isEmpty();
}

// Gives the protocol for the envelope, either cut from the stored XML or rebuilt from the values
// in the model. GerarXml calls it after the key and FVersao are set, and the rebuilt form uses
// both.
QString TMDFeW::Protocolo() const
{
    const TProcMDFe &p = FMDFe->procMDFe;
    // a protocol read from a stored envelope or an answer is embedded as the authority wrote it, as
    // long as it is the protocol the values name
    if (!p.XML_Prot.isEmpty()) {
        const QString n = VIRaUtil::RetornarConteudoEntre(p.XML_Prot, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
        const qsizetype ini = p.XML_Prot.indexOf(QLatin1String("<protMDFe"));
        // The cut runs from the first opening tag to the last closing tag, dropping whatever
        // surrounds them; 11 is the length of the closing tag, which has to stay in the result. If
        // the numbers differ, or a tag is absent or out of order, the stored text is passed over
        // and the values are used.
        const qsizetype fim = p.XML_Prot.lastIndexOf(QLatin1String("</protMDFe>"));
        if (n.trimmed() == p.nProt.trimmed() && ini >= 0 && fim > ini)
            return p.XML_Prot.mid(ini, fim + 11 - ini);
    }
    // The gaps are filled in a copy, so the zone, version and key set here do not reach the model.
    TProcMDFe valores;
    valores.Assign(p);
    valores.FusoHorario.Assign(FTimeZoneConf);
    valores.Versao = FVersao;
    if (valores.chMDFe.isEmpty())
        valores.chMDFe = FChaveMDFe;
    return valores.ProtocoloDosValores();
}

void TMDFeW::GerarAssinatura()
{
    // The reference must equal the Id attribute of infMDFe with a # in front, as an XML signature
    // finds the signed element by it. Whether a signature is written at all is governed by
    // GerarTagAssinatura. The result goes in as ready-made XML, not as a field.
    FGerador->wTexto(FMDFe->signature.EscritaNoDocumento(FOpcoes.GerarTagAssinatura,
                                                         QStringLiteral("#MDFe") + OnlyNumber(FMDFe->infMDFe.Id),
                                                         FGerador->Opcoes().IdentarXML));
}

void TMDFeW::GerarSupl()
{
    const QString qr = FMDFe->infMDFeSupl.qrCodMDFe.trimmed();
    if (qr.isEmpty())
        return;
    // the address carries "&" and "=": a character section keeps it as printed
    wGrupo(QStringLiteral("infMDFeSupl"), "#195");
    // A character section ends at the first ]]> it meets, so one inside the address is split over
    // two sections: a]]>b is written as <![CDATA[a]]]]><![CDATA[>b]]> and reads back as a]]>b.
    const QString seguro = QString(qr).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    const QString envolto = QStringLiteral("<![CDATA[") + seguro + QStringLiteral("]]>");
    // The limits apply to the text with its wrapper, which adds 12 characters: an address of 38
    // characters reaches 50 and passes, one of 37 gives an alert. The element is written in both
    // cases, and the alert quotes at most the first 60 characters of the address.
    if (envolto.size() < 50 || envolto.size() > 1000)
        wAlerta("#196", "qrCodMDFe", "Texto com o QR-Code impresso no DAMDFE",
                (envolto.size() < 50 ? ERR_MSG_MENOR : ERR_MSG_MAIOR) + QStringLiteral(" [") + qr.left(60) +
                    QLatin1Char(']'));
    FGerador->wTexto(QStringLiteral("<qrCodMDFe>") + envolto + QStringLiteral("</qrCodMDFe>"));
    wGrupo(QStringLiteral("/infMDFeSupl"));
}

void TMDFeW::GerarInfMDFe()
{
    // The order of these calls is the order of the elements in the file, which the schema fixes as
    // a sequence; a new group has to be placed accordingly.
    GerarIde();
    GerarEmit();
    GerarInfModal();
    GerarInfDoc();
    if (V3()) {
        GerarSeg();
        GerarProdPred();
    } else {
        // In 1.00 these groups are reported only if the model holds data for them, so a manifest
        // that never used them raises no alert.
        if (FMDFe->seg.Count() > 0)
            wForaDoLeiaute("#118", "seg", "Informações de seguro da carga");
        if (!vazio(FMDFe->prodPred.xProd))
            wForaDoLeiaute("#", "prodPred", "Produto predominante");
    }
    GerarTot();
    GerarLacres();
    GerarAutXML();
    GerarInfAdic();
    if (V3())
        GerarInfRespTec();
    else if (!vazio(FMDFe->infRespTec.CNPJ))
        wForaDoLeiaute("#081", "infRespTec", "Responsável técnico");
}

// ---------------------------------------------------------------------------------------------------
// Identification

void TMDFeW::GerarIde()
{
    TIde &i = FMDFe->Ide;
    wGrupo(QStringLiteral("ide"), "#004");
    wInt("#005", "cUF", 2, 2, 1, i.cUF, "Código do UF (Unidade da Federação)");
    // A value that fails its check has already been written by the line above; the check only adds
    // an alert. The same pattern is used for the states below.
    if (!ValidarCodigoUF(i.cUF))
        wInvalido("#005", "cUF", "Código do UF (Unidade da Federação)");
    wStr("#006", "tpAmb", 1, 1, 1, TpAmbToStr(i.tpAmb), "Identificação do Ambiente");
    wStr("#007", "tpEmit", 1, 1, 1, TpEmitenteToStr(i.tpEmit), "Tipo do Emitente");
    if (V3() && i.tpTransp != ttNenhum)
        wStr("#007", "tpTransp", 1, 1, 0, TTransportadorToStr(i.tpTransp), "Tipo de Transportador");
    else if (!V3() && i.tpTransp != ttNenhum)
        wForaDoLeiaute("#007", "tpTransp", "Tipo de Transportador");
    wInt("#008", "mod", 2, 2, 1, i.modelo.trimmed().toInt(), "Modelo");
    wInt("#009", "serie", 1, 3, 1, i.serie, "Série do Documento Fiscal");
    wInt("#010", "nMDF", 1, 9, 1, i.nMDF, "Número do Manifesto");
    // Written as text because leading zeros matter: code 1234 must appear as 00001234, the same
    // eight digits it has in the key. It is read from the Id, so it relies on GerarXml having
    // stored that first.
    wStr("#011", "cMDF", 8, 8, 1, QString::number(ExtrairCodigoChaveAcesso(FMDFe->infMDFe.Id)).rightJustified(8, QLatin1Char('0')),
         "Código numérico que compõe a Chave de Acesso");
    wInt("#012", "cDV", 1, 1, 1, i.cDV, "Digito Verificador");
    wStr("#013", "modal", 1, 1, 1, ModalToStr(i.modal), "Tipo de Modal");
    wDataHora("#014", "dhEmi", 1, i.dhEmi, "Data de emissão");
    wStr("#015", "tpEmis", 1, 1, 1, TpEmisToStr(i.tpEmis), "Forma de Emissão do DF-e");
    wStr("#016", "procEmi", 1, 1, 1, procEmiToStr(i.procEmi), "Processo de emissão do DF-e");
    wStr("#017", "verProc", 1, 20, 1, i.verProc, "Versão do Processo de emissão do DF-e");
    wStr("#018", "UFIni", 2, 2, 1, i.UFIni, "Sigla da UF");
    if (!ValidarUF(i.UFIni))
        wInvalido("#018", "UFIni", "Sigla da UF");
    wStr("#019", "UFFim", 2, 2, 1, i.UFFim, "Sigla da UF");
    if (!ValidarUF(i.UFFim))
        wInvalido("#019", "UFFim", "Sigla da UF");
    for (const TinfMunCarregaCollectionItem *c : i.infMunCarrega) {
        wGrupo(QStringLiteral("infMunCarrega"), "#020");
        wInt("#021", "cMunCarrega", 7, 7, 1, c->cMunCarrega, "Código do Município de Carregamento");
        wStr("#022", "xMunCarrega", 2, 60, 1, c->xMunCarrega, "Nome do Município de Carregamento");
        wGrupo(QStringLiteral("/infMunCarrega"));
    }
    wOcorrencias("#020", "infMunCarrega", "", i.infMunCarrega.Count(), 50);
    for (const TinfPercursoCollectionItem *p : i.infPercurso) {
        wGrupo(QStringLiteral("infPercurso"), "#023");
        wStr("#024", "UFPer", 2, 2, 1, p->UFPer, "Sigla da UF do percurso do veículo");
        wGrupo(QStringLiteral("/infPercurso"));
    }
    wOcorrencias("#023", "infPercurso", "", i.infPercurso.Count(), 25);
    if (!i.dhIniViagem.isZero())
        wDataHora("#024a", "dhIniViagem", 0, i.dhIniViagem, "Data e Hora previstas de Inicio da Viagem");
    if (FMDFe->infMDFe.versao >= 3) {
        // The element is written only for yes, with the fixed text 1; any other state is expressed
        // by leaving it out.
        if (i.indCanalVerde == tiSim)
            wStr("#027", "indCanalVerde", 1, 1, 0, QStringLiteral("1"), "Indicador de Canal Verde");
        if (i.indCarregaPosterior == tiSim)
            wStr("#028", "indCarregaPosterior", 1, 1, 0, QStringLiteral("1"), "Indicador de Carregamento Posterior");
    }
    wGrupo(QStringLiteral("/ide"));
}

// The results go into the first three parameters and the source values stay as they are. Any
// country code other than 1058 gives the fixed trio EX, EXTERIOR and 9999999; the lookups below
// run only if NormatizarMunicipios is set.
void TMDFeW::AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                                const QString &vxMun, int vcMun)
{
    const bool brasil = cPais == 1058;
    cMun = brasil ? vcMun : 9999999;
    xMun = brasil ? vxMun : QStringLiteral("EXTERIOR");
    xUF = brasil ? vxUF : QStringLiteral("EX");
    if (!FOpcoes.NormatizarMunicipios)
        return;
    // Only one gap is filled per call. A zero code is looked up from the name and state; failing
    // that, an empty name is looked up from the code. The trio for a foreign place passes through
    // unchanged, since its code is not zero and its name is not empty.
    if (cMun == 0 && xMun.toUpper() != QLatin1String("EXTERIOR")) {
        cMun = ObterCodigoMunicipio(xMun, xUF, FOpcoes.PathArquivoMunicipios);
    } else if (xMun.isEmpty() && cMun != 9999999) {
        ObterNomeMunicipio(cMun, xUF, xMun, FOpcoes.PathArquivoMunicipios, true);
    }
}

void TMDFeW::GerarEmit()
{
    const Temit &e = FMDFe->Emit;
    wGrupo(QStringLiteral("emit"), "#025");
    FGerador->wCampoCNPJCPF(QStringLiteral("#026"), QStringLiteral("026a"), e.CNPJCPF);
    // the layout takes the issuer's registration as digits or not at all: an exempt issuer
    // ("ISENTO") leaves it out
    const QString ie = OnlyNumber(e.IE);
    wStr("#027", "IE", 2, 14, 0, ie, "Inscrição Estadual");
    // The check gets the registration as typed, while the element holds its digits only. An exempt
    // issuer has no digits left, so the check is skipped and raises no alert.
    if (FOpcoes.ValidarInscricoes && !ie.isEmpty() && !ValidarIE(e.IE, e.enderEmit.UF))
        wInvalido("#027", "IE", "Inscrição Estadual");
    wStr("#028", "xNome", 2, 60, 1, e.xNome, "Razão Social ou Nome");
    wStr("#029", "xFant", 1, 60, 0, e.xFant, "Nome de Fantasia");

    const TenderEmit &a = e.enderEmit;
    QString xUF, xMun;
    int cMun = 0;
    // The country is fixed at 1058, so an issuer's address never takes the EXTERIOR values.
    AjustarMunicipioUF(xUF, xMun, cMun, 1058, a.UF, a.xMun, a.cMun);
    wGrupo(QStringLiteral("enderEmit"), "#030");
    wStr("#031", "xLgr", 2, 60, 1, a.xLgr, "Logradouro");
    wStr("#032", "nro", 1, 60, 1, a.nro, "Número");
    wStr("#033", "xCpl", 1, 60, 0, a.xCpl, "Complemento (Endereço)");
    wStr("#034", "xBairro", 2, 60, 1, a.xBairro, "Bairro");
    wInt("#035", "cMun", 7, 7, 1, cMun, "Código do Município");
    if (!ValidarMunicipio(a.cMun))
        wInvalido("#035", "cMun", "Código do Município");
    wStr("#036", "xMun", 1, 60, 1, xMun, "Nome do Município");
    wInt("#037", "CEP", 8, 8, 0, a.CEP, "CEP");
    wStr("#038", "UF", 2, 2, 1, xUF, "Sigla da UF");
    if (!ValidarUF(xUF))
        wInvalido("#038", "UF", "Sigla da UF");
    wStr("#039", "fone", 7, 12, 0, OnlyNumber(a.fone), "Telefone");
    wStr("#040", "email", 1, 60, 0, a.email, "Endereço de Email");
    wGrupo(QStringLiteral("/enderEmit"));
    wGrupo(QStringLiteral("/emit"));
}

// ---------------------------------------------------------------------------------------------------
// Insurance, predominant product, totals and the closing groups

void TMDFeW::GerarSeg()
{
    const auto &l = FMDFe->seg;
    const TTpEmitenteMDFe tpEmit = FMDFe->Ide.tpEmit;
    for (const TSegCollectionItem *s : l) {
        wGrupo(QStringLiteral("seg"), "#118");
        wGrupo(QStringLiteral("infResp"), "#119");
        wStr("#120", "respSeg", 1, 1, 1, RspSeguroMDFeToStr(s->respSeg), "Responsável pelo Seguro");
        // The responsible party's own CNPJ or CPF is given only when the service taker answers for
        // the insurance; for any other choice respSeg stands alone.
        if (s->respSeg == rsTomadorServico)
            FGerador->wCampoCNPJCPF(QStringLiteral("#121"), QStringLiteral("#122"), s->CNPJCPF, false);
        wGrupo(QStringLiteral("/infResp"));
        // For the two carrier types the insurer's group is written even with blank fields, and
        // both fields are marked as required in it. For any other issuer it appears only when name
        // and CNPJ are both filled in.
        if (tpEmit == teTransportadora || tpEmit == teTranspCTeGlobalizado || (!vazio(s->xSeg) && !vazio(s->CNPJ))) {
            wGrupo(QStringLiteral("infSeg"), "#123");
            wStr("#124", "xSeg", 1, 30, 1, s->xSeg, "Nome da Seguradora");
            FGerador->wCampoCNPJ(QStringLiteral("#125"), s->CNPJ, 1058, true);
            wGrupo(QStringLiteral("/infSeg"));
        }
        wStr("#126", "nApol", 1, 20, 0, s->nApol, "Número da Apólice");
        for (const TAverCollectionItem *a : s->aver)
            wStr("#127", "nAver", 1, 40, 0, a->nAver, "Número da Averbação");
        wOcorrencias("#369", "nAver", "", s->aver.Count(), 990);
        wGrupo(QStringLiteral("/seg"));
    }
    wOcorrencias("#118", "seg", "Informações de seguro da carga", l.Count(), 990);
}

void TMDFeW::GerarLocal(const char *grupo, const char *nomeLocal, const TinfLocal &l)
{
    wGrupo(QString::fromLatin1(grupo), "#");
    // The postal code wins when both forms are given. One non-zero coordinate is enough to take
    // the second branch, so a place on the equator, with latitude 0, is still written by its
    // coordinates.
    if (l.CEP >= 1) {
        wInt("#", "CEP", 8, 8, 1, l.CEP, "CEP");
    } else if (!l.latitude.isZero() || !l.longitude.isZero()) {
        wQtd(tcDe6, "#", "latitude", 1, 10, 1, l.latitude, "Latitude");
        wQtd(tcDe6, "#", "longitude", 1, 11, 1, l.longitude, "Longitude");
    } else {
        // the layout takes the place by its postal code or by its coordinates: an empty group is refused
        wAlerta("#", grupo, nomeLocal,
                QStringLiteral("Informe o CEP ou a latitude e a longitude do %1").arg(QString::fromUtf8(nomeLocal)));
    }
    wGrupo(QLatin1Char('/') + QString::fromLatin1(grupo));
}

void TMDFeW::GerarProdPred()
{
    const TprodPred &p = FMDFe->prodPred;
    // The product name decides on the whole group: without it the cargo type, the codes and both
    // places are left out too.
    if (vazio(p.xProd))
        return;
    wGrupo(QStringLiteral("prodPred"), "#");
    wStr("#", "tpCarga", 2, 2, 1, TCargaToStr(p.tpCarga), "Tipo de Carga");
    wStr("#", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
    wStr("#", "cEAN", 0, 14, 0, p.cEAN, "Código de Barra do Item");
    wStr("#", "NCM", 2, 8, 0, p.NCM, "Código NCM");
    auto semLocal = [](const TinfLocal &l) { return l.CEP < 1 && l.latitude.isZero() && l.longitude.isZero(); };
    // One known place is enough to open infLotacao, and then both places are written. With a
    // postal code for loading and nothing for unloading, GerarLocal raises the alert for the
    // unloading side.
    if (!(semLocal(p.infLocalCarrega) && semLocal(p.infLocalDescarrega))) {
        wGrupo(QStringLiteral("infLotacao"), "#");
        GerarLocal("infLocalCarrega", "local de carregamento", p.infLocalCarrega);
        GerarLocal("infLocalDescarrega", "local de descarregamento", p.infLocalDescarrega);
        wGrupo(QStringLiteral("/infLotacao"));
    }
    wGrupo(QStringLiteral("/prodPred"));
}

void TMDFeW::GerarTot()
{
    // The totals are written as the model holds them; they are not counted here from the documents
    // listed, so the caller has to keep them in step.
    const Ttot &t = FMDFe->tot;
    wGrupo(QStringLiteral("tot"), "#068");
    wInt("#069", "qCTe", 1, 4, 0, t.qCTe, "Quantidade total de CTe relacionados no Manifesto");
    if (V3()) {
        // the paper documents left the manifest with layout 3.00
        if (t.qCT != 0)
            wForaDoLeiaute("#070", "qCT", "Quantidade total de CT relacionados no Manifesto");
    } else {
        wInt("#070", "qCT", 1, 4, 0, t.qCT, "Quantidade total de CT relacionados no Manifesto");
    }
    wInt("#071", "qNFe", 1, 4, 0, t.qNFe, "Quantidade total de NFe relacionados no Manifesto");
    if (V3()) {
        if (t.qNF != 0)
            wForaDoLeiaute("#072", "qNF", "Quantidade total de NF relacionados no Manifesto");
    } else {
        wInt("#072", "qNF", 1, 4, 0, t.qNF, "Quantidade total de NF relacionados no Manifesto");
    }
    wInt("#", "qMDFe", 1, 4, 0, t.qMDFe, "Quantidade total de MDF-e relacionados no Manifesto");
    wDec(tcDe2, "#073", "vCarga", 1, 15, 1, t.vCarga, "Valor do documento");
    wStr("#074", "cUnid", 2, 2, 1, UnidMedToStr(t.cUnid), "Código da unidade de medida");
    wQtd(tcDe4, "#075", "qCarga", 1, 15, 1, t.qCarga, "Peso Bruto Total da Carga / Mercadoria Transportada");
    wGrupo(QStringLiteral("/tot"));
}

void TMDFeW::GerarLacres()
{
    const auto &l = FMDFe->lacres;
    for (const TlacresCollectionItem *x : l) {
        wGrupo(QStringLiteral("lacres"), "#076");
        wStr("#077", "nLacre", 1, 60, 1, x->nLacre, "Número dos Lacres");
        wGrupo(QStringLiteral("/lacres"));
    }
    wOcorrencias("#076", "lacres", "Grupo de lacres", l.Count(), 990);
}

void TMDFeW::GerarAutXML()
{
    const auto &l = FMDFe->autXML;
    for (const TautXMLCollectionItem *a : l) {
        wGrupo(QStringLiteral("autXML"), "#140");
        FGerador->wCampoCNPJCPF(QStringLiteral("#141"), QStringLiteral("#142"), a->CNPJCPF);
        wGrupo(QStringLiteral("/autXML"));
    }
    wOcorrencias("#140", "autXML", "", l.Count(), 10);
}

void TMDFeW::GerarInfAdic()
{
    const TinfAdic &a = FMDFe->infAdic;
    // Each text is optional, so this test prevents an empty infAdic when both are blank.
    if (vazio(a.infAdFisco) && vazio(a.infCpl))
        return;
    wGrupo(QStringLiteral("infAdic"), "#078");
    wStr("#079", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
    wStr("#080", "infCpl", 1, 2000, 0, a.infCpl, "Informações complementares de interesse do contribuinte");
    wGrupo(QStringLiteral("/infAdic"));
}

void TMDFeW::GerarInfRespTec()
{
    const TinfRespTec &r = FMDFe->infRespTec;
    if (vazio(r.CNPJ))
        return;
    wGrupo(QStringLiteral("infRespTec"), "#081");
    FGerador->wCampoCNPJ(QStringLiteral("#82"), r.CNPJ, 1058, true);
    wStr("#083", "xContato", 2, 60, 1, r.xContato, "Nome do Contato");
    wStr("#084", "email", 6, 60, 1, r.email, "Endereço de Email");
    wStr("#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // The caller's code and its identifier are both needed for a new hash, and that hash takes
    // precedence over a stored one. It covers FChaveMDFe, hence the key of this run. If only one
    // of the two is set, the stored pair is tried, and without that pair both elements are left
    // out.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        wInt("#086", "idCSRT", 3, 3, 1, IdCSRT, "Identificador CSRT - Código de Segurança do Responsável Técnico");
        wStr("#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChaveMDFe),
             "Hash do CSRT - Código de Segurança do Responsável Técnico");
    } else if (r.idCSRT != 0 && !vazio(r.hashCSRT)) {
        // a manifest read and written again without the code keeps the hash it was issued with (the key
        // it covers is the same)
        wInt("#086", "idCSRT", 3, 3, 1, r.idCSRT, "Identificador CSRT - Código de Segurança do Responsável Técnico");
        wStr("#087", "hashCSRT", 28, 28, 1, r.hashCSRT, "Hash do CSRT - Código de Segurança do Responsável Técnico");
    }
    wGrupo(QStringLiteral("/infRespTec"));
}

} // namespace mdfe
