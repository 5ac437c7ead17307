// The frame of the document, the identification group, the complement, the issuer and the parties,
// and the field helpers.

#include "fiscal/transport/cte/xml/pctectew.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/virautil.h"

using VIRaUtil::EscapeXml;
using VIRaUtil::OnlyNumber;

namespace cte {

namespace {

// Written as the xmlns of the root element in GerarXml and passed as the NameSpace of the protocol
// envelope. Both uses share this constant, so the document and its envelope cannot end up in
// different namespaces.
const QString kNamespaceCTe = QStringLiteral("http://www.portalfiscal.inf.br/cte");

// Blank-only text counts as absent. This matches wStr, which trims before writing: a group opened
// for a value of three spaces would otherwise hold only an empty field.
bool vazio(const QString &s) { return s.trimmed().isEmpty(); }

} // namespace

// The writer works on the caller's TCTe in place and changes it, so AOwner must stay valid for as
// long as the writer is used. GerarXml stores the key, the check digit and the numeric code back
// into it.
TCTeW::TCTeW(TCTe *AOwner) : FGerador(std::make_unique<TGerador>()), FCTe(AOwner)
{
    // The entries spell group openings with their first attribute, as GerarXml and GerarObs build
    // them ("CTe xmlns", "infCte versao"). Changing how such an opening is composed means looking
    // at this list too.
    FGerador->SetIgnorarTagNivel(
        QStringLiteral("|?xml version|CTe xmlns|CTeOS xmlns|GTVe xmlns|infCte versao|infModal versaoModal|ObsCont|ObsFisco|"));
    FGerador->Opcoes().QuebraLinha = QStringLiteral(";");
}

TCTeW::~TCTeW() = default;

// Takes the digits of the Id, so it gives the real name only after GerarXml has stored the Id:
// "CTe" plus 44 digits becomes the 44 digits plus "-cte.xml". The suffix is the same for the three
// models.
QString TCTeW::ObterNomeArquivo() const { return OnlyNumber(FCTe->infCTe.Id) + QStringLiteral("-cte.xml"); }

// ---------------------------------------------------------------------------------------------------
// Field helpers

void TCTeW::wStr(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc)
{
    // Trimming happens before the length limits apply, so surrounding spaces neither satisfy a
    // minimum nor break a maximum. The last number before the value, occ, is 1 for a mandatory
    // field and 0 for an optional one.
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, v.trimmed(), desc);
}

void TCTeW::wNum(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc)
{
    // For codes typed with punctuation: "12.345-6" is written as 123456, and the limits count
    // those six digits. Text without a digit becomes empty, the same as a value not given.
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, OnlyNumber(v), desc);
}

void TCTeW::wInt(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc)
{
    FGerador->wCampo(tcInt, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCTeW::wDec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
                 const char *desc)
{
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCTeW::wQtd(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Decimal &v,
                 const char *desc)
{
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCTeW::wData(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc)
{
    // The limits are both 10 because a date without time has the form 2024-05-31.
    FGerador->wCampo(tcDat, QLatin1String(id), QLatin1String(tag), 10, 10, occ, v, desc);
}

void TCTeW::wDataHora(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc)
{
    // A zero date becomes empty text, so the field is handled as not given instead of showing a
    // date at the start of the calendar. The 25 characters are 19 of date and time plus 6 of
    // offset, as in 2024-05-31T08:30:00-03:00. The offset is worked out from the issuing state in
    // ide.cUF and from FTimeZoneConf.
    const QString texto = v.isZero() ? QString() : DateTimeWithTimeZone(v, FCTe->ide.cUF, FTimeZoneConf);
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), 25, 25, occ, texto, desc);
}

void TCTeW::wDataHoraLeiaute(const char *id, const char *tag, int occ, const TDateTime &v, const char *desc)
{
    // Layouts after 2.00 take the form with an offset. Only 2.00 falls through to the 19-character
    // form below, such as 2024-05-31T08:30:00.
    if (!V200()) {
        wDataHora(id, tag, occ, v, desc);
        return;
    }
    // layout 2.00 takes the wall clock of the issue, without an offset
    const QString texto = v.isZero() ? QString() : DateTimeTodh(v);
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), 19, 19, occ, texto, desc);
}

void TCTeW::wHora(const char *id, const char *tag, const TDateTime &v, const char *desc)
{
    // Unlike the date helpers there is no test for zero, and the field is mandatory: the value is
    // formatted whatever it is, because midnight is a legitimate delivery time.
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), 8, 8, 1, v.toString(QStringLiteral("hh:mm:ss")),
                     desc);
}

void TCTeW::wAlerta(const char *id, const char *tag, const char *desc, const QString &msg)
{
    // The descriptions carry accented letters and are decoded as UTF-8. The ids and tags are plain
    // ASCII, for which Latin-1 is enough.
    FGerador->wAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), QString::fromUtf8(desc), msg);
}

void TCTeW::wFalta(const char *id, const char *tag, const char *desc)
{
    wAlerta(id, tag, desc, QStringLiteral("Nenhum valor informado"));
}

void TCTeW::wInvalido(const char *id, const char *tag, const char *desc)
{
    wAlerta(id, tag, desc, ERR_MSG_INVALIDO);
}

void TCTeW::wGrupo(const QString &tag, const char *id)
{
    // Closing calls pass only the tag, with its leading slash, and no id; a null id is turned into
    // an empty string here.
    FGerador->wGrupo(tag, id ? QLatin1String(id) : QLatin1String());
}

void TCTeW::wOcorrencias(const char *id, const char *tag, const char *desc, int count, int max)
{
    // Reports the excess without cutting the list. The callers in this file write every item first
    // and then call this, so with 26 route states against a limit of 25 all 26 are in the XML, and
    // the alert makes GerarXml return false.
    if (count > max)
        wAlerta(id, tag, desc,
                QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(max));
}

// ---------------------------------------------------------------------------------------------------
// Writing procedure and frame

bool TCTeW::GerarXml()
{
    // Builds the whole document in a fixed sequence: reset, layout version, access key, root and
    // infCte, QR code, signature, and the protocol envelope. Problems in the values are collected
    // as alerts while writing goes on; an unknown layout version is the one case here that stops
    // it.
    TGerador &g = *FGerador;
    TCTe &c = *FCTe;
    // Alerts and text from an earlier run are dropped first. Without this a second call on the
    // same writer would append to the old document and return false for alerts already corrected.
    g.ListaDeAlertas().clear();
    g.SetLayoutArquivoTXT(QStringList());
    g.SetArquivoFormatoXML(QString());
    g.SetArquivoFormatoTXT(QString());
    bool ok = false;
    // Must come before anything that depends on the layout, since the version tests used by the
    // writing methods need FVersaoDF. The outcome in ok is examined only after FVersao is filled,
    // because the alert quotes it.
    FVersaoDF = DblToVersaoCTe(ok, c.infCTe.versao);
    // Cuts the bare number out of the attribute text by dropping 8 characters in front and 1
    // behind. For versao="4.00", 13 characters long, that is mid(8, 4), giving 4.00. A change in
    // the form of VersaoStr breaks this count.
    FVersao = c.infCTe.VersaoStr().mid(8, c.infCTe.VersaoStr().size() - 9);
    if (!ok) {
        // a number between the layouts would be written by one layout's rules under another's name
        wAlerta("#001", "versao", "Versão do leiaute",
                QStringLiteral("Leiaute %1 não é gerado: informe a versão 2.00, 3.00 ou 4.00").arg(FVersao));
        return false;
    }

    QStringList alertasChave;
    // An emission type whose code is not a number goes into the key as 0, so the key call still
    // receives an integer.
    const int tpEmis = TpEmisToStr(c.ide.tpEmis).toInt(&ok);
    // The access key contains the year and month of issue, so the issue time goes through
    // DataHoraDoDocumento with the same zone settings used for writing dates. Otherwise a document
    // issued near midnight on the last day of a month could get a key for the neighbouring month.
    FChaveCTe = GerarChaveAcesso(c.ide.cUF, DataHoraDoDocumento(c.ide.dhEmi, CodigoParaUF(c.ide.cUF), FTimeZoneConf), OnlyNumber(c.Emit.CNPJ), c.ide.serie, c.ide.nCT,
                                 ok ? tpEmis : 0, c.ide.cCT, c.ide.modelo, -1, &alertasChave);
    // The key is the source for the other values: cDV and cCT are read back from it and replace
    // what the caller had. This has to precede GerarInfCTe, because GerarIde writes both fields
    // and they must agree with the digits in the Id.
    c.infCTe.Id = QStringLiteral("CTe") + FChaveCTe;
    c.ide.cDV = ExtrairDigitoChaveAcesso(c.infCTe.Id);
    c.ide.cCT = ExtrairCodigoChaveAcesso(c.infCTe.Id);
    // Alerts from the key are added here under the Id and do not stop the writing. The result is a
    // complete text to inspect, together with a false return.
    for (const QString &a : alertasChave)
        g.wAlerta(QStringLiteral("#002"), QStringLiteral("Id"), QStringLiteral("Chave de acesso"), a);

    // The root name is kept because the closing tag near the end must repeat it. Any model other
    // than 64 and 67 is written as a plain CTe.
    const QString raiz = Modelo() == 64 ? QStringLiteral("GTVe") : Modelo() == 67 ? QStringLiteral("CTeOS")
                                                                                   : QStringLiteral("CTe");
    // The GTVe and CTeOS roots carry the layout version themselves, in addition to infCte; the CTe
    // root has only the namespace.
    if (Modelo() == 64 || Modelo() == 67)
        wGrupo(raiz + QStringLiteral(" xmlns=\"") + kNamespaceCTe + QStringLiteral("\" versao=\"") + FVersao +
               QLatin1Char('"'));
    else
        wGrupo(QStringLiteral("CTe xmlns=\"") + kNamespaceCTe + QLatin1Char('"'));
    wGrupo(QStringLiteral("infCte versao=\"") + FVersao + QStringLiteral("\" Id=\"") + c.infCTe.Id + QLatin1Char('"'));
    GerarInfCTe();
    wGrupo(QStringLiteral("/infCte"));
    if (!c.infCTeSupl.qrCodCTe.isEmpty()) {
        // the address carries "&" and "=": a character section keeps it as printed
        wGrupo(QStringLiteral("infCTeSupl"), "#196");
        // The limits apply to the trimmed address, 50 to 1000 characters inclusive. An address
        // outside them is reported but still written.
        const QString qr = c.infCTeSupl.qrCodCTe.trimmed();
        if (qr.size() < 50 || qr.size() > 1000)
            wAlerta("#196", "qrCodCTe", "Texto com o QR-Code impresso no DACTE",
                    qr.size() < 50 ? ERR_MSG_MENOR : ERR_MSG_MAIOR);
        // A character section ends at the first "]]>", so that sequence inside the address would
        // close it early. The replacement ends the section after "]]" and opens a new one before
        // ">"; a parser joins both pieces and returns the original address.
        QString seguro = qr;
        seguro.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        g.wTexto(QStringLiteral("<qrCodCTe><![CDATA[") + seguro + QStringLiteral("]]></qrCodCTe>"));
        wGrupo(QStringLiteral("/infCTeSupl"));
    }
    // The signature is placed after infCTeSupl and inside the root, the order the layout expects.
    // It refers to infCte by its Id, so the Id must already be final here.
    GerarAssinatura();
    wGrupo(QLatin1Char('/') + raiz);

    // A protocol number means the document was already answered by the authority, so the finished
    // root is wrapped together with the protocol in the processed form of its model. This must
    // follow the closing of the root, since everything written so far becomes the envelope's
    // content.
    if (!vazio(c.procCTe.nProt)) {
        TFormaEnvelope forma;
        forma.Versao = FVersao;
        forma.NameSpace = kNamespaceCTe;
        forma.Envelope = Modelo() == 64 ? "GTVeProc" : Modelo() == 67 ? "cteOSProc" : "cteProc";
        const QString doc = g.ArquivoFormatoXML();
        // Drops the first 38 characters of the envelope, the length of an XML declaration with
        // version 1.0 and encoding UTF-8. The count is fixed, so a declaration of another length
        // would leave a remainder or cut into the envelope.
        g.SetArquivoFormatoXML(MontarEnvelopeTexto(forma, doc, Protocolo()).mid(38));
    }
    g.gtAjustarRegistros(c.infCTe.Id);
    // False does not mean there is no text: with any alert the XML built so far stays in the
    // writer, next to the list that explains the result.
    return g.ListaDeAlertas().isEmpty();
}

QString TCTeW::Protocolo() const
{
    // Chooses between the stored protocol text and one rebuilt from the values. It relies on
    // FVersao and FChaveCTe, so it can be used only once GerarXml has set both.
    const TProcCTe &p = FCTe->procCTe;
    // a protocol read from a stored envelope is embedded as the authority wrote it (its Id and own
    // signature kept), as long as it is the protocol the values name
    if (!p.XML_prot.isEmpty()) {
        // The stored text wins only if its nProt equals the number in the values, ignoring
        // surrounding spaces. If the caller has since put in another number, the old text is
        // passed over and the protocol is rebuilt.
        const QString n = VIRaUtil::RetornarConteudoEntre(p.XML_prot, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
        if (n.trimmed() == p.nProt.trimmed())
            return p.XML_prot;
    }
    // The zone, version and key are filled in on a copy, so writing the document does not alter
    // the caller's procCTe.
    TProcCTe valores;
    valores.Assign(p);
    valores.FusoHorario.Assign(FTimeZoneConf);
    valores.Versao = FVersao;
    // A key that came with the protocol is kept; the key just generated only fills a gap.
    if (valores.chCTe.isEmpty())
        valores.chCTe = FChaveCTe;
    return valores.ProtocoloDosValores();
}

void TCTeW::GerarAssinatura()
{
    // The reference is "#" plus the Id of infCte, rebuilt from its digits: for CTe followed by 44
    // digits it is #CTe and the same 44 digits. A signature whose reference differs from the Id
    // would not cover the group.
    FGerador->wTexto(FCTe->signature.EscritaNoDocumento(FOpcoes.GerarTagAssinatura,
                                                         QStringLiteral("#CTe") + OnlyNumber(FCTe->infCTe.Id),
                                                         FGerador->Opcoes().IdentarXML));
}

void TCTeW::GerarInfCTe()
{
    // The calls follow the sequence of the layout, and a schema sequence is sensitive to order, so
    // moving a call makes the document invalid even with correct values. A group without data
    // returns without writing, which is why several methods are called unconditionally.
    GerarIde();
    GerarCompl();
    GerarEmit();
    // A GTV-e has sender, addressee, origin, destination and its own detail group, and none of the
    // price, tax or complement groups of the other branch.
    if (Modelo() == 64) {
        GerarRem();
        GerarDest();
        GerarEndereco("origem", FCTe->origem);
        GerarEndereco("destino", FCTe->destino);
        GerardetGTV();
    } else {
        // In a CT-e OS the taker takes the place of the four cargo parties. In the other models
        // the taker is written inside ide instead.
        if (Modelo() == 67) {
            GerarToma();
        } else {
            GerarRem();
            GerarExped();
            GerarReceb();
            GerarDest();
        }
        GerarVPrest();
        GerarImp();
        GerarInfCTeNorm();
        GerarInfCteComp();
        // Layout 4.00 no longer has the annulment group, so it is skipped there whatever the
        // values hold.
        if (!V400())
            GerarInfCteAnu();
    }
    GerarautXML();
    if (!V200())
        GerarinfRespTec();
}

// ---------------------------------------------------------------------------------------------------
// Identification

void TCTeW::GerarIde()
{
    // Writes the fields in layout order, which differs by model and version; that explains fields
    // such as indIEToma appearing under two conditions. The checks that follow a field add an
    // alert and leave the field as written.
    TIde &i = FCTe->ide;
    wGrupo(QStringLiteral("ide"), "#004");
    wInt("#005", "cUF", 2, 2, 1, i.cUF, "Código do UF (Unidade da Federação)");
    if (!ValidarCodigoUF(i.cUF))
        wInvalido("#005", "cUF", "Código do UF (Unidade da Federação)");
    // The code is padded to its 8 places, so 1234 becomes 00001234, the same digits that stand in
    // the access key. Written as an integer it would lose the zeros and no longer match the key.
    wStr("#006", "cCT", 8, 8, 1, QString::number(i.cCT).rightJustified(8, QLatin1Char('0')), "Código numérico do CT-e");
    wInt("#007", "CFOP", 4, 4, 1, i.CFOP, "CFOP");
    wStr("#008", "natOp", 1, 60, 1, i.natOp, "Descrição da Natureza da Operação");
    if (V200())
        wStr("#009", "forPag", 1, 1, 1, tpforPagToStr(i.forPag), "Indicador da forma de pagamento");
    wInt("#010", "mod", 2, 2, 1, i.modelo, "Modelo");
    wInt("#011", "serie", 1, 3, 1, i.serie, "Série do Documento Fiscal");
    wInt("#012", "nCT", 1, 9, 1, i.nCT, "Número do Documento Fiscal");
    wDataHoraLeiaute("#013", "dhEmi", 1, i.dhEmi, "Data de emissão");
    wStr("#014", "tpImp", 1, 1, 1, TpImpToStr(i.tpImp), "Formato de Impressão do Documento Auxiliar");
    wStr("#015", "tpEmis", 1, 1, 1, TpEmisToStr(i.tpEmis), "Forma de Emissão do DF-e");
    wInt("#016", "cDV", 1, 1, 1, i.cDV, "Digito Verificador");
    wStr("#017", "tpAmb", 1, 1, 1, TpAmbToStr(i.tpAmb), "Identificação do Ambiente");
    wStr("#018", "tpCTe", 1, 1, 1, tpCTePagToStr(i.tpCTe), "Tipo do Conhecimento");
    if (Modelo() != 64)
        wStr("#019", "procEmi", 1, 1, 1, procEmiToStr(i.procEmi), "Processo de emissão do DF-e");
    wStr("#020", "verProc", 1, 20, 1, i.verProc, "Versão do Processo de emissão do DF-e");
    // Only a positive answer is written. For a negative one the field is left out altogether.
    if (!V200() && Modelo() == 57 && i.indGlobalizado == tiSim)
        wStr("#020", "indGlobalizado", 1, 1, 0, TIndicadorToStr(tiSim), "Indicador de CT-e Globalizado");
    if (V200()) {
        // The reference is optional, so its key is checked only when there are digits. An empty
        // one is simply absent, not an alert.
        const QString ref = OnlyNumber(i.refCTe);
        wStr("#021", "refCTE", 44, 44, 0, ref, "Chave de acesso do CT-e referenciado");
        if (!ref.isEmpty() && !ValidarChave(ref))
            wInvalido("#021", "refCTE", "Chave de acesso do CT-e referenciado");
    }
    wInt("#022", "cMunEnv", 7, 7, 1, i.cMunEnv, "Código do Município onde o CT-e está sendo emitido");
    if (!ValidarMunicipio(i.cMunEnv))
        wInvalido("#022", "cMunEnv", "Código do Município onde o CT-e está sendo emitido");
    wStr("#023", "xMunEnv", 2, 60, 1, i.xMunEnv, "Nome do Município");
    wStr("#024", "UFEnv", 2, 2, 1, i.UFEnv, "Sigla da UF");
    if (!ValidarUF(i.UFEnv))
        wInvalido("#024", "UFEnv", "Sigla da UF");
    wStr("#025", "modal", 2, 2, 1, TpModalToStr(i.modal), "Tipo de Modal");
    wStr("#026", "tpServ", 1, 1, 1, TpServPagToStr(i.tpServ), "Tipo do Serviço");
    // indIEToma belongs here in a CT-e OS but after the pick-up fields in the other models. The
    // two conditions exclude each other, so it is written at most once, and under 2.00 not at all.
    if (Modelo() == 67 && !V200())
        wStr("#035", "indIEToma", 1, 1, 1, indIEDestToStr(i.indIEToma), "Indicador de I.E. do tomador");
    if (Modelo() != 64) {
        // Start and end of the service are mandatory in a CT-e and optional in a CT-e OS. The
        // municipality and state checks run only in the mandatory case, so an empty optional
        // stretch raises no alert.
        const int occ = Modelo() == 57 ? 1 : 0;
        // One row for the start and one for the end, written in that order. The names and states
        // are references into ide, so the table must not outlive it.
        const struct {
            const char *idC, *tagC, *idX, *tagX, *idU, *tagU;
            int cMun;
            const QString &xMun, &UF;
        } trechos[] = {{"#027", "cMunIni", "#028", "xMunIni", "#029", "UFIni", i.cMunIni, i.xMunIni, i.UFIni},
                       {"#030", "cMunFim", "#031", "xMunFim", "#032", "UFFim", i.cMunFim, i.xMunFim, i.UFFim}};
        for (const auto &t : trechos) {
            wInt(t.idC, t.tagC, 7, 7, occ, t.cMun, "Código do Município");
            if (occ && !ValidarMunicipio(t.cMun))
                wInvalido(t.idC, t.tagC, "Código do Município");
            wStr(t.idX, t.tagX, 2, 60, occ, t.xMun, "Nome do Município");
            wStr(t.idU, t.tagU, 2, 2, occ, t.UF, "Sigla da UF");
            if (occ && !ValidarUF(t.UF))
                wInvalido(t.idU, t.tagU, "Sigla da UF");
        }
    }
    if (Modelo() == 57) {
        wStr("#033", "retira", 1, 1, 1, TpRetiraPagToStr(i.retira), "Recebedor retira na Filial?");
        wStr("#034", "xDetRetira", 1, 160, 0, i.xDetRetira, "Detalhes da Retirada");
    }
    if (Modelo() != 67 && !V200())
        wStr("#035", "indIEToma", 1, 1, 1, indIEDestToStr(i.indIEToma), "Indicador de I.E. do tomador");
    // These two times go directly to wDataHora and therefore carry an offset under every layout
    // version, unlike dhEmi.
    if (Modelo() == 64) {
        wDataHora("#013", "dhSaidaOrig", 1, i.dhSaidaOrig, "Data e hora de saída da origem");
        wDataHora("#013", "dhChegadaDest", 1, i.dhChegadaDest, "Data e hora de chegada no destino");
    }
    // In a CT-e OS the route states stand in this position, and GerarToma writes the taker later,
    // outside ide.
    if (Modelo() != 67) {
        // the layout takes one taker: the party by its role, or another person given in full
        if (!vazio(i.toma4.IE) || !vazio(i.toma4.xNome))
            GerarTomaCompleto();
        else
            GerarTomaPapel();
    } else {
        GerarinfPercurso();
    }
    // the contingency forms of the layout carry when and why the document left the normal form
    const bool contingencia = i.tpEmis == teFSDA || (Modelo() == 64 && i.tpEmis == teContingencia);
    if (contingencia) {
        wDataHoraLeiaute("#057", "dhCont", 1, i.dhCont, "Data e Hora de entrada em contingencia");
        wStr("#058", "xJust", 15, 256, 1, i.xJust, "Justificativa de entrada em contingencia");
    }
    wGrupo(QStringLiteral("/ide"));
}

void TCTeW::GerarTomaPapel()
{
    // The group naming only the taker's role changes its name: toma03 in layout 2.00 for any
    // model, toma3 in a later CT-e, and toma in a later GTV-e.
    const char *grupo = V200() ? "toma03" : Modelo() == 57 ? "toma3" : "toma";
    wGrupo(QString::fromLatin1(grupo), "#035");
    wStr("#036", "toma", 1, 1, 1, TpTomadorToStr(FCTe->ide.toma03.Toma), "Tomador do Serviço");
    wGrupo(QStringLiteral("/") + QString::fromLatin1(grupo));
}

void TCTeW::GerarinfPercurso()
{
    const auto &l = FCTe->ide.infPercurso;
    for (const TinfPercursoCollectionItem *p : l) {
        wGrupo(QStringLiteral("infPercurso"), "#196");
        wStr("#197", "UFPer", 2, 2, 1, p->UFPer, "Sigla da UF de percurso");
        wGrupo(QStringLiteral("/infPercurso"));
    }
    wOcorrencias("#196", "infPercurso", "Sigla da UF de percurso", l.Count(), 25);
}

// ---------------------------------------------------------------------------------------------------
// Complement

void TCTeW::GerarCompl()
{
    // Decides whether there is anything to say before opening compl, because an empty group would
    // be invalid. Every value written below has to be part of this decision, otherwise it is lost
    // when it is the only one filled.
    const TCompl &c = FCTe->Compl;
    const TFluxo &f = c.fluxo;
    const bool temFluxo = !vazio(f.xOrig) || !vazio(f.xDest) || !vazio(f.xRota) || f.pass.Count() > 0;
    // Delivery counts only when both the date kind and the hour kind are set, because the group
    // takes one choice of each.
    const bool temEntrega = c.Entrega.TipoData != tdNaoInformado && c.Entrega.TipoHora != thNaoInformado;
    bool tem = !vazio(c.xCaracAd) || !vazio(c.xCaracSer) || !vazio(c.xEmi) || !vazio(c.xObs) ||
               c.ObsCont.Count() > 0 || c.ObsFisco.Count() > 0;
    if (Modelo() == 57)
        tem = tem || temFluxo || temEntrega || !vazio(c.origCalc) || !vazio(c.destCalc);
    else if (Modelo() == 67 && temFluxo)
        // the flow of the cargo belongs to the CT-e only: the CT-e OS layout has no such group
        wAlerta("#063", "fluxo", "Fluxo da carga", QStringLiteral("O leiaute do CT-e OS não tem o fluxo da carga: não gerado"));
    // Comes after the check on the cargo flow, so a CT-e OS whose only complement is a flow still
    // gets the alert, although no compl is written.
    if (!tem)
        return;
    wGrupo(QStringLiteral("compl"), "#059");
    wStr("#060", "xCaracAd", 1, 15, 0, c.xCaracAd, "Caracteristica adicional do transporte");
    wStr("#061", "xCaracSer", 1, 30, 0, c.xCaracSer, "Caracteristica adicional do serviço");
    wStr("#062", "xEmi", 1, 20, 0, c.xEmi, "Funcionário emissor do CTe");
    if (Modelo() == 57) {
        if (temFluxo)
            GerarFluxo();
        if (temEntrega)
            GerarEntrega();
        wStr("#088", "origCalc", 2, 40, 0, c.origCalc, "Município origem para efeito de cálculo do frete");
        wStr("#089", "destCalc", 2, 40, 0, c.destCalc, "Município destino para efeito de cálculo do frete");
    }
    wStr("#090", "xObs", 1, 2000, 0, c.xObs, "Observações Gerais");
    GerarObs(c.ObsCont, false);
    GerarObs(c.ObsFisco, true);
    wGrupo(QStringLiteral("/compl"));
}

void TCTeW::GerarFluxo()
{
    const TFluxo &f = FCTe->Compl.fluxo;
    wGrupo(QStringLiteral("fluxo"), "#063");
    wStr("#064", "xOrig", 1, 60, 0, f.xOrig, "Sigla ou código interno de Origem");
    for (const TPassCollectionItem *p : f.pass) {
        wGrupo(QStringLiteral("pass"), "#065");
        wStr("#066", "xPass", 1, 15, 1, p->xPass, "Sigla ou código interno da Passagem");
        wGrupo(QStringLiteral("/pass"));
    }
    wOcorrencias("#065", "pass", "Passagens", f.pass.Count(), 990);
    wStr("#067", "xDest", 1, 60, 0, f.xDest, "Sigla ou código interno do Destino");
    wStr("#068", "xRota", 1, 10, 0, f.xRota, "Código da Rota de Entrega");
    wGrupo(QStringLiteral("/fluxo"));
}

void TCTeW::GerarEntrega()
{
    // Writes one date group and then one hour group. TipoData and TipoHora only select the group;
    // the code inside comes from the tpPer or tpHor of that group, so the caller has to keep the
    // two in agreement. GerarCompl calls this only when both kinds are informed.
    const TEntrega &e = FCTe->Compl.Entrega;
    wGrupo(QStringLiteral("Entrega"), "#069");
    const char *dTipo = "Tipo de data/período programado para entrega";
    switch (e.TipoData) {
    case tdSemData:
        wGrupo(QStringLiteral("semData"), "#070");
        wStr("#071", "tpPer", 1, 1, 1, TpDataPeriodoToStr(e.semData.tpPer), dTipo);
        wGrupo(QStringLiteral("/semData"));
        break;
    // On, until and from a date share one group with a single date. Only the tpPer code tells them
    // apart.
    case tdNaData:
    case tdAteData:
    case tdApartirData:
        wGrupo(QStringLiteral("comData"), "#072");
        wStr("#073", "tpPer", 1, 1, 1, TpDataPeriodoToStr(e.comData.tpPer), dTipo);
        wData("#074", "dProg", 1, e.comData.dProg, "Data programada");
        wGrupo(QStringLiteral("/comData"));
        break;
    case tdNoPeriodo:
        wGrupo(QStringLiteral("noPeriodo"), "#075");
        wStr("#076", "tpPer", 1, 1, 1, TpDataPeriodoToStr(e.noPeriodo.tpPer), dTipo);
        wData("#077", "dIni", 1, e.noPeriodo.dIni, "Data inicial");
        wData("#078", "dFim", 1, e.noPeriodo.dFim, "Data final");
        wGrupo(QStringLiteral("/noPeriodo"));
        break;
    case tdNaoInformado: break;
    }
    const char *hTipo = "Tipo de hora para entrega";
    switch (e.TipoHora) {
    case thSemHorario:
        wGrupo(QStringLiteral("semHora"), "#079");
        wStr("#080", "tpHor", 1, 1, 1, TpHorarioIntervaloToStr(e.semHora.tpHor), hTipo);
        wGrupo(QStringLiteral("/semHora"));
        break;
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario:
        wGrupo(QStringLiteral("comHora"), "#081");
        wStr("#082", "tpHor", 1, 1, 1, TpHorarioIntervaloToStr(e.comHora.tpHor), hTipo);
        wHora("#083", "hProg", e.comHora.hProg, "Hora programada");
        wGrupo(QStringLiteral("/comHora"));
        break;
    case thNoIntervalo:
        wGrupo(QStringLiteral("noInter"), "#084");
        wStr("#085", "tpHor", 1, 1, 1, TpHorarioIntervaloToStr(e.noInter.tpHor), hTipo);
        wHora("#086", "hIni", e.noInter.hIni, "Hora inicial");
        wHora("#087", "hFim", e.noInter.hFim, "Hora final");
        wGrupo(QStringLiteral("/noInter"));
        break;
    case thNaoInformado: break;
    }
    wGrupo(QStringLiteral("/Entrega"));
}

void TCTeW::GerarObs(const TCTeLista<TObsContCollectionItem> &lista, bool fisco)
{
    // Serves both the taxpayer's and the tax authority's remarks, which differ in group name,
    // field ids and text length (160 against 60). The opening tag carries the attribute, while the
    // closing tag must be the bare name.
    const QString grupo = fisco ? QStringLiteral("ObsFisco") : QStringLiteral("ObsCont");
    for (const TObsContCollectionItem *o : lista) {
        // the field name is an attribute of the signed document: escaped, never markup
        wGrupo(grupo + QStringLiteral(" xCampo=\"") + EscapeXml(o->xCampo) + QLatin1Char('"'), fisco ? "#095" : "#092");
        // The length is measured before escaping: "A&B" counts as 3 characters, not as the 7 it
        // takes in the XML.
        if (o->xCampo.isEmpty() || o->xCampo.size() > 20)
            wAlerta(fisco ? "#095" : "#092", "xCampo", "Identificação do campo",
                    o->xCampo.isEmpty() ? QStringLiteral("Nenhum valor informado") : ERR_MSG_MAIOR);
        if (fisco)
            wStr("#096", "xTexto", 1, 60, 1, o->xTexto, "Observações de interesse do fisco");
        else
            wStr("#093", "xTexto", 1, 160, 1, o->xTexto, "Observações de interesse do contribuite");
        wGrupo(QLatin1Char('/') + grupo);
    }
    if (fisco)
        wOcorrencias("#094", "ObsFisco", "Observações de interesse do fisco", lista.Count(), 10);
    else
        wOcorrencias("#091", "ObsCont", "Observações de interesse do contribuite", lista.Count(), 10);
}

// ---------------------------------------------------------------------------------------------------
// Issuer and parties

void TCTeW::GerarEmit()
{
    // Writes the issuer, with the variations by model and layout in the document number, the state
    // registration and the regime code.
    const TEmit &e = FCTe->Emit;
    wGrupo(QStringLiteral("emit"), "#097");
    const QString doc = OnlyNumber(e.CNPJ);
    // Exactly 11 digits select the CPF, and only in a CT-e of layout 4.00. Every other length or
    // model goes to the CNPJ field, so an 11-digit number in layout 3.00 is handled as a CNPJ.
    if (V400() && Modelo() == 57 && doc.size() == 11) {
        // a person may issue a CT-e from 4.00: the layout takes a CPF here
        wStr("#098", "CPF", 11, 11, 1, doc, "CPF");
        if (!ValidarCPF(doc))
            wInvalido("#098", "CPF", "CPF");
    } else {
        FGerador->wCampoCNPJ(QStringLiteral("#098"), doc, 1058, true);
    }
    // an issuer without a registration ("ISENTO" or nothing) leaves it out where the layout allows it
    const QString ie = OnlyNumber(e.IE);
    if (V400() && Modelo() == 57)
        wStr("#099", "IE", 2, 14, 0, ie, "Inscrição Estadual");
    else
        wStr("#099", "IE", 2, 14, 1, ie, "Inscrição Estadual");
    // The check is optional and needs at least one digit, so "ISENTO" is not tested. The
    // registration is passed as typed, with the state of the issuer's address, since each state
    // has its own rule for the digits.
    if (FOpcoes.ValidarInscricoes && !ie.isEmpty() && !ValidarIE(e.IE, e.enderEmit.UF))
        wInvalido("#099", "IE", "Inscrição Estadual");
    if (Modelo() != 64 && !V200())
        wNum("#100", "IEST", 2, 14, 0, e.IEST, "Inscrição Estadual do Substituto tributário");
    wStr("#101", "xNome", 2, 60, 1, e.xNome, "Razão Social ou Nome");
    wStr("#102", "xFant", 2, 60, 0, e.xFant, "Nome de Fantasia");
    GerarEndereco("enderEmit", e.enderEmit);
    // the GTV-e layout has no regime code; before 4.00 the code is optional
    if (Modelo() != 64)
        wStr("#102", "CRT", 1, 1, V400() ? 1 : 0, CRTCTeToStr(e.CRT), "Código do Regime Tributário");
    wGrupo(QStringLiteral("/emit"));
}

// The issuer's address and the origin and destination of a GTV-e: one shape, no country.
void TCTeW::GerarEndereco(const char *grupo, const TEnderEmit &e)
{
    // The group name decides what is optional. The issuer's address is written even when empty, so
    // its missing fields are reported; origin and destination are left out when they have no
    // street.
    const bool emitente = qstrcmp(grupo, "enderEmit") == 0;
    if (!emitente && vazio(e.xLgr))
        return;
    QString uf, xMun;
    int cMun = 0;
    // The country is fixed as 1058, so the substitution for foreign addresses does not apply here.
    // The adjusted locals, not the fields of e, must be used for municipality and state below.
    AjustarMunicipioUF(uf, xMun, cMun, 1058, e.UF, e.xMun, e.cMun);
    wGrupo(QString::fromLatin1(grupo), "#102");
    wStr("#103", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    wStr("#104", "nro", 1, 60, 1, e.nro, "Número");
    wStr("#105", "xCpl", 1, 60, 0, e.xCpl, "Complemento (Endereço)");
    wStr("#106", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    wInt("#107", "cMun", 7, 7, 1, cMun, "Código do Município");
    if (!ValidarMunicipio(cMun))
        wInvalido("#107", "cMun", "Código do Município");
    wStr("#108", "xMun", 2, 60, 1, xMun, "Nome do Município");
    wInt("#109", "CEP", 8, 8, 0, e.CEP, "CEP");
    wStr("#110", "UF", 2, 2, 1, uf, "Sigla da UF");
    if (!ValidarUF(uf))
        wInvalido("#110", "UF", "Sigla da UF");
    wNum("#111", "fone", 6, 14, 0, e.fone, "Telefone");
    wGrupo(QLatin1Char('/') + QString::fromLatin1(grupo));
}

// The parties share one shape; a table of field codes tells them apart.
struct TCTeW::Participante {
    // The callers fill this by position, so moving or inserting a member shifts their values.
    // Optional fields are pointers: null means the party's layout has no such field, while a
    // pointer to empty text means it has one that was not filled.
    const char *grupo;
    const char *grupoEndereco;
    QString CNPJCPF, IE, xNome, fone, email;
    const QString *xFant = nullptr; // only where the layout takes a trade name
    const QString *ISUF = nullptr;  // the addressee only
    // Not const, because GerarParticipante sets a missing country in the address itself.
    TEndereco *ender;
    bool homologacao; // the name replaced in homologation
    const TpcteTomador *toma = nullptr; // the taker given in full opens with its role
};

struct TCTeW::IdsParticipante {
    // Also filled by position: nine ids of the party's own fields, then eleven of its address. All
    // members are plain strings, so two swapped ids compile and only show up as alerts pointing at
    // the wrong field.
    const char *grupo, *CNPJ, *CPF, *IE, *xNome, *xFant, *fone, *ISUF, *email;
    const char *ender, *xLgr, *nro, *xCpl, *xBairro, *cMun, *xMun, *CEP, *UF, *cPais, *xPais;
};

namespace {
// Holds the place of a field the party does not have. The matching pointer in Participante is null
// in those cases, so this id is not used in writing.
constexpr const char *kSemId = "";
} // namespace

void TCTeW::GerarCNPJCPF(const char *idCNPJ, const char *idCPF, const QString &doc, int cPais)
{
    // A foreign party has no Brazilian number, so the mandatory CNPJ is filled with fourteen zeros
    // and the given number is not written. A country of 0 would count as foreign here, which is
    // why GerarParticipante replaces it first.
    if (cPais == 1058)
        FGerador->wCampoCNPJCPF(QString::fromLatin1(idCNPJ), QString::fromLatin1(idCPF), doc);
    else
        FGerador->wCampo(tcStr, QLatin1String(idCNPJ), QLatin1String("CNPJ"), 0, 14, 1,
                         QStringLiteral("00000000000000"), "CNPJ(MF)");
}

void TCTeW::GerarIE(const char *id, const QString &ie)
{
    // "ISENTO" is the one text allowed through. Anything else is reduced to digits and is
    // optional, so another spelling such as "isento" leaves no digits and is treated as not given.
    if (ie.trimmed() == QLatin1String("ISENTO"))
        wStr(id, "IE", 0, 14, 1, QStringLiteral("ISENTO"), "Inscrição Estadual");
    else
        wNum(id, "IE", 0, 14, 0, ie, "Inscrição Estadual");
}

void TCTeW::GerarParticipante(const Participante &p, const IdsParticipante &ids)
{
    // Common path for the taker, sender, shipper, receiver and addressee. A missing country
    // becomes 1058 before anything else, since the document number, the municipality and cPais
    // itself depend on it. The change is made in the caller's address and remains there after
    // writing.
    TEndereco &a = *p.ender;
    if (a.cPais == 0)
        a.cPais = 1058;
    wGrupo(QString::fromLatin1(p.grupo), ids.grupo);
    if (p.toma)
        wStr("#038", "toma", 1, 1, 1, TpTomadorToStr(*p.toma), "Tomador do Serviço");
    GerarCNPJCPF(ids.CNPJ, ids.CPF, p.CNPJCPF, a.cPais);
    GerarIE(ids.IE, p.IE);
    // The state comes from the address as given, before the adjustment below, and "ISENTO" is
    // excluded because it has no digits to verify.
    if (FOpcoes.ValidarInscricoes && !vazio(p.IE) && p.IE.trimmed() != QLatin1String("ISENTO") &&
        !ValidarIE(p.IE, a.UF))
        wInvalido(ids.IE, "IE", "Inscrição Estadual");
    // In the homologation environment the name is replaced by a fixed text so that a test document
    // cannot pass for a real one. The wording depends on the layout and the issuing state. A taker
    // given in full keeps its name, as its homologacao is false.
    QString nome = p.xNome;
    if (p.homologacao && FCTe->ide.tpAmb == taHomologacao)
        nome = !V400() || FCTe->ide.cUF == 51 ? QStringLiteral("CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                                   : QStringLiteral("CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    wStr(ids.xNome, "xNome", 2, 60, 1, nome, "Razão Social ou Nome");
    if (p.xFant)
        wStr(ids.xFant, "xFant", 2, 60, 0, *p.xFant, "Nome de Fantasia");
    wNum(ids.fone, "fone", 6, 14, 0, p.fone, "Telefone");
    if (p.ISUF) {
        wStr(ids.ISUF, "ISUF", 8, 9, 0, *p.ISUF, "Inscrição na SUFRAMA");
        if (FOpcoes.ValidarInscricoes && !vazio(*p.ISUF) && !ValidarISUF(*p.ISUF))
            wInvalido(ids.ISUF, "ISUF", "Inscrição na SUFRAMA");
    }
    QString uf, xMun;
    int cMun = 0;
    // For a foreign address this yields EX, EXTERIOR and 9999999, so the fields below must use
    // these locals and not the raw values of the address.
    AjustarMunicipioUF(uf, xMun, cMun, a.cPais, a.UF, a.xMun, a.cMun);
    wGrupo(QString::fromLatin1(p.grupoEndereco), ids.ender);
    wStr(ids.xLgr, "xLgr", 2, 255, 1, a.xLgr, "Logradouro");
    wStr(ids.nro, "nro", 1, 60, 1, a.nro, "Número");
    wStr(ids.xCpl, "xCpl", 1, 60, 0, a.xCpl, "Complemento (Endereço)");
    wStr(ids.xBairro, "xBairro", 2, 60, 1, a.xBairro, "Bairro");
    wInt(ids.cMun, "cMun", 7, 7, 1, cMun, "Código do Município");
    if (!ValidarMunicipio(cMun))
        wInvalido(ids.cMun, "cMun", "Código do Município");
    wStr(ids.xMun, "xMun", 2, 60, 1, xMun, "Nome do Município");
    wInt(ids.CEP, "CEP", 8, 8, 0, a.CEP, "CEP");
    wStr(ids.UF, "UF", 2, 2, 1, uf, "Sigla da UF");
    if (!ValidarUF(uf))
        wInvalido(ids.UF, "UF", "Sigla da UF");
    wInt(ids.cPais, "cPais", 1, 4, 0, a.cPais, "Código do País");
    wStr(ids.xPais, "xPais", 2, 60, 0, a.xPais, "Nome do País");
    wGrupo(QStringLiteral("/") + QString::fromLatin1(p.grupoEndereco));
    wStr(ids.email, "email", 1, 60, 0, p.email, "Endereço de Email");
    wGrupo(QStringLiteral("/") + QString::fromLatin1(p.grupo));
}

void TCTeW::GerarTomaCompleto()
{
    // Used inside ide when the taker is none of the parties by role. The role is attached after
    // construction because only this kind of party opens with it; GerarParticipante writes it
    // before the document number.
    TToma4 &t = FCTe->ide.toma4;
    static const IdsParticipante ids = {"#037", "#039", "#040", "#041", "#042", "#043", "#044", kSemId, "#056",
                                 "#045", "#046", "#047", "#048", "#049", "#050", "#051", "#052", "#053", "#054", "#055"};
    Participante p{Modelo() == 57 ? "toma4" : "tomaTerceiro", "enderToma", t.CNPJCPF, t.IE, t.xNome, t.fone, t.email,
            &t.xFant, nullptr, &t.enderToma, false};
    p.toma = &t.toma;
    GerarParticipante(p, ids);
}

void TCTeW::GerarToma()
{
    // The taker of a CT-e OS, a group of its own outside ide. It has no role field, so p.toma
    // stays null.
    TToma &t = FCTe->toma;
    if (vazio(t.IE) && vazio(t.xNome))
        return;
    static const IdsParticipante ids = {"#063", "#064", "#065", "#067", "#068", "#069", "#070", kSemId, "#082",
                                 "#071", "#072", "#073", "#074", "#075", "#076", "#077", "#078", "#079", "#080", "#081"};
    GerarParticipante({"toma", "enderToma", t.CNPJCPF, t.IE, t.xNome, t.fone, t.email, &t.xFant, nullptr, &t.enderToma, false},
               ids);
}

void TCTeW::GerarRem()
{
    // The sender is the only one of the four cargo parties with a trade name. A document number or
    // a name alone is enough to write the group, and whatever else is mandatory is then reported
    // as missing.
    TRem &r = FCTe->rem;
    if (vazio(r.CNPJCPF) && vazio(r.xNome))
        return;
    static const IdsParticipante ids = {"#112", "#113", "#114", "#115", "#116", "#117", "#118", kSemId, "#130",
                                 "#119", "#120", "#121", "#122", "#123", "#124", "#125", "#126", "#127", "#128", "#129"};
    GerarParticipante({"rem", "enderReme", r.CNPJCPF, r.IE, r.xNome, r.fone, r.email, &r.xFant, nullptr, &r.enderReme, true},
               ids);
}

void TCTeW::GerarExped()
{
    TExped &r = FCTe->exped;
    if (vazio(r.CNPJCPF) && vazio(r.xNome))
        return;
    static const IdsParticipante ids = {"#142", "#143", "#144", "#145", "#146", kSemId, "#147", kSemId, "#159",
                                 "#148", "#149", "#150", "#151", "#152", "#153", "#154", "#155", "#156", "#157", "#158"};
    GerarParticipante({"exped", "enderExped", r.CNPJCPF, r.IE, r.xNome, r.fone, r.email, nullptr, nullptr, &r.enderExped, true},
               ids);
}

void TCTeW::GerarReceb()
{
    TReceb &r = FCTe->receb;
    if (vazio(r.CNPJCPF) && vazio(r.xNome))
        return;
    static const IdsParticipante ids = {"#160", "#161", "#162", "#163", "#164", kSemId, "#165", kSemId, "#177",
                                 "#166", "#167", "#168", "#169", "#170", "#171", "#172", "#173", "#174", "#175", "#176"};
    GerarParticipante({"receb", "enderReceb", r.CNPJCPF, r.IE, r.xNome, r.fone, r.email, nullptr, nullptr, &r.enderReceb, true},
               ids);
}

void TCTeW::GerarDest()
{
    // The addressee is the only party with a SUFRAMA registration, passed by address so that
    // GerarParticipante writes and checks it.
    TDest &r = FCTe->dest;
    if (vazio(r.CNPJCPF) && vazio(r.xNome))
        return;
    static const IdsParticipante ids = {"#178", "#179", "#180", "#181", "#182", kSemId, "#183", "#184", "#196",
                                 "#185", "#186", "#187", "#188", "#189", "#190", "#191", "#192", "#193", "#194", "#195"};
    GerarParticipante({"dest", "enderDest", r.CNPJCPF, r.IE, r.xNome, r.fone, r.email, nullptr, &r.ISUF, &r.enderDest, true},
               ids);
}

void TCTeW::AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                               const QString &vxMun, int vcMun)
{
    // Settles state, name and code of a municipality for writing. The three outputs are set on
    // every path, so the caller's initial values do not matter, and a country of 0 counts as
    // Brazil.
    const bool brasil = cPais == 1058 || cPais == 0;
    if (brasil) {
        xUF = vxUF;
        xMun = vxMun;
        cMun = vcMun;
    } else {
        xUF = QStringLiteral("EX");
        xMun = QStringLiteral("EXTERIOR");
        cMun = 9999999;
    }
    // Without this option the values stay as given and the municipality table is not consulted.
    if (!FOpcoes.NormatizarMunicipios)
        return;
    // a table that cannot be read, or a code it does not hold, is an alert: the writer never raises
    try {
        // The table only fills gaps: a missing code is looked up by name and state, or a missing
        // name by code. When both are given neither is changed, even if they disagree. The foreign
        // values match neither branch, having a code other than 0 and a name that is not empty.
        if (cMun == 0 && xMun != QLatin1String("EXTERIOR")) {
            cMun = ObterCodigoMunicipio(xMun, xUF, FOpcoes.PathArquivoMunicipios);
        } else if (xMun.isEmpty() && cMun != 9999999) {
            ObterNomeMunicipio(cMun, xUF, xMun, FOpcoes.PathArquivoMunicipios, true);
        }
    } catch (const std::exception &e) {
        FGerador->wAlerta(QStringLiteral("#cMun"), QStringLiteral("cMun"), QStringLiteral("Código do município"),
                          QStringLiteral("Município não ajustado pela tabela (%1)").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace cte
