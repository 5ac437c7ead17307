// The frame of the document, the identification group, the parties and places, and the field helpers.

#include "fiscal/nfe/xml/pcnnfew.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

#include <mutex>

using VIRaUtil::OnlyNumber;
using VIRaUtil::EscapeXml;

namespace {

const QString kNamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString kHomologacaoDest = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

std::mutex g_txtMutex;
TCarregarLayoutTXT &carregadorTXT()
{
    static TCarregarLayoutTXT f;
    return f;
}

} // namespace

void SetCarregarLayoutTXT(TCarregarLayoutTXT carregar)
{
    std::lock_guard<std::mutex> lock(g_txtMutex);
    carregadorTXT() = std::move(carregar);
}

TNFeW::TNFeW(TNFe *AOwner) : FGerador(std::make_unique<TGerador>()), FNFe(AOwner)
{
    FGerador->SetIgnorarTagNivel(QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"));
    FGerador->Opcoes().QuebraLinha = QStringLiteral(";");
}

TNFeW::~TNFeW() = default;

QString TNFeW::ObterNomeArquivo() const { return OnlyNumber(FNFe->infNFe.ID) + QStringLiteral("-nfe.xml"); }

// ---------------------------------------------------------------------------------------------------
// Field helpers

void TNFeW::wStr(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc,
                 bool parse)
{
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc, parse);
}

void TNFeW::wInt(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc)
{
    FGerador->wCampo(tcInt, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TNFeW::wDec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
                 const char *desc)
{
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TNFeW::wDec10(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Decimal &v,
                   const char *desc)
{
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TNFeW::wDat(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const TDateTime &v,
                 const char *desc)
{
    FGerador->wCampo(t, QString::fromLatin1(id), QString::fromLatin1(tag), min, max, occ, v, QString::fromUtf8(desc));
}

void TNFeW::wTaxa(const char *id, const char *tag, int occ, const Currency &v, const char *desc)
{
    if (FUsar_tcDe4)
        wDec(tcDe4, id, tag, 1, 7, occ, v, desc);
    else
        wDec(tcDe2, id, tag, 1, 5, occ, v, desc);
}

void TNFeW::wAlerta(const char *id, const char *tag, const char *desc, const QString &msg)
{
    FGerador->wAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), QString::fromUtf8(desc), msg);
}

void TNFeW::wGrupo(const QString &tag, const char *id)
{
    FGerador->wGrupo(tag, id ? QString::fromLatin1(id) : QString());
}

void TNFeW::wOcorrencias(const char *id, const char *tag, const char *desc, int count, int max)
{
    if (count > max)
        wAlerta(id, tag, desc,
                QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(max));
}

QString TNFeW::DataHoraUF(const TDateTime &dt) const
{
    return DateTimeWithTimeZone(dt, FNFe->Ide.cUF, FTimeZoneConf);
}

// ---------------------------------------------------------------------------------------------------
// Writing procedure and frame

bool TNFeW::GerarXml()
{
    TGerador &g = *FGerador;
    TNFe &nfe = *FNFe;
    g.ListaDeAlertas().clear();
    FV = nfe.infNFe.Versao();
    FUsar_tcDe4 = Desde(3.10);
    FVersao = QString::number(FV, 'f', 2);

    const QString cnpj = nfe.Avulsa.CNPJ.isEmpty() ? nfe.Emit.CNPJCPF : nfe.Avulsa.CNPJ;
    bool ok = false;
    const int tpEmis = TpEmisToStr(nfe.Ide.tpEmis).toInt(&ok);
    QStringList alertasChave;
    FChaveNFe = GerarChaveAcesso(nfe.Ide.cUF, DataHoraDoDocumento(nfe.Ide.dEmi, CodigoParaUF(nfe.Ide.cUF), FTimeZoneConf), OnlyNumber(cnpj), nfe.Ide.serie, nfe.Ide.nNF,
                                 ok ? tpEmis : 0, nfe.Ide.cNF, nfe.Ide.modelo, -1, &alertasChave);
    if (FOpcoes.DocumentoRecebido && OnlyNumber(nfe.infNFe.ID).size() == 44) {
        const QString lida = OnlyNumber(nfe.infNFe.ID);
        if (lida != FChaveNFe)
            alertasChave << QStringLiteral("A chave de acesso calculada da identificação (%1) difere da chave do "
                                           "documento lido (%2): mantida a chave lida; confira tpEmis, cNF e cDV de ide")
                                .arg(FChaveNFe, lida);
        FChaveNFe = lida;
    } else {
        nfe.infNFe.ID = QStringLiteral("NFe") + FChaveNFe;
        nfe.Ide.cDV = ExtrairDigitoChaveAcesso(nfe.infNFe.ID);
        nfe.Ide.cNF = ExtrairCodigoChaveAcesso(nfe.infNFe.ID);
    }

    g.SetLayoutArquivoTXT(QStringList());
    if (FOpcoes.GerarTXTSimultaneamente) {
        TCarregarLayoutTXT carregar;
        {
            std::lock_guard<std::mutex> lock(g_txtMutex);
            carregar = carregadorTXT();
        }
        if (carregar)
            g.SetLayoutArquivoTXT(carregar(FVersao));
    }
    g.SetArquivoFormatoXML(QString());
    g.SetArquivoFormatoTXT(QString());
    for (const QString &a : alertasChave)
        g.wAlerta(QStringLiteral("A03"), QStringLiteral("Id"), QStringLiteral("Chave de acesso"), a);

    const bool proc = !nfe.procNFe.nProt.isEmpty();
    if (proc)
        wGrupo(QStringLiteral("nfeProc versao=\"") + FVersao + QStringLiteral("\" xmlns=\"") + kNamespaceNFe +
               QLatin1Char('"'));
    wGrupo(QStringLiteral("NFe xmlns=\"") + kNamespaceNFe + QLatin1Char('"'));
    wGrupo(QStringLiteral("infNFe versao=\"") + FVersao + QStringLiteral("\" Id=\"") + nfe.infNFe.ID + QLatin1Char('"'));
    GerarInfNFe();
    wGrupo(QStringLiteral("/infNFe"));
    if (!nfe.infNFeSupl.qrCode.isEmpty())
        GerarInfNFeSupl();
    GerarAssinatura();
    wGrupo(QStringLiteral("/NFe"));
    if (proc) {
        GerarProtNFe();
        wGrupo(QStringLiteral("/nfeProc"));
    }
    g.gtAjustarRegistros(nfe.infNFe.ID);
    return g.ListaDeAlertas().isEmpty();
}

void TNFeW::GerarInfNFe()
{
    const TNFe &nfe = *FNFe;
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    if (!ModeloNFCe() || !nfe.Dest.CNPJCPF.isEmpty() || !nfe.Dest.idEstrangeiro.isEmpty() ||
        nfe.Dest.EnderDest.UF == QLatin1String("EX"))
        GerarDest();
    GerarRetirada();
    GerarEntrega();
    GerarautXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    if ((Desde(3.00) && nfe.Ide.modelo != 55) || Desde(4.00))
        Gerarpag();
    if (Desde(4.00))
        GerarInfIntermed();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (Desde(4.00))
        GerarinfRespTec();
}

void TNFeW::GerarInfNFeSupl()
{
    const TinfNFeSupl &s = FNFe->infNFeSupl;
    wGrupo(QStringLiteral("infNFeSupl"));
    const QString qr = s.qrCode.contains(QLatin1String("?p=")) ? s.qrCode
                                                              : QStringLiteral("<![CDATA[") + s.qrCode + QStringLiteral("]]>");
    wStr("ZX02", "qrCode", 100, 600, 1, qr, "Texto com o QR-Code impresso no DANFE NFC-e.", false);
    if (Desde(4.00))
        wStr("ZX03", "urlChave", 21, 85, 1, s.urlChave,
             "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
    wGrupo(QStringLiteral("/infNFeSupl"));
}

void TNFeW::GerarAssinatura()
{
    TSignature &sig = FNFe->signature;
    const bool vazia = sig.DigestValue.isEmpty() && sig.SignatureValue.isEmpty() && sig.X509Certificate.isEmpty();
    const bool cheia = !sig.DigestValue.isEmpty() && !sig.SignatureValue.isEmpty() && !sig.X509Certificate.isEmpty();
    bool gerar = false;
    switch (FOpcoes.GerarTagAssinatura) {
    case taNunca: gerar = false; break;
    case taSempre: gerar = true; break;
    case taSomenteSeAssinada: gerar = cheia; break;
    case taSomenteParaNaoAssinada: gerar = vazia; break;
    }
    if (!gerar)
        return;
    sig.URI = QStringLiteral("#NFe") + OnlyNumber(FNFe->infNFe.ID);
    sig.Gerador().Opcoes().IdentarXML = FGerador->Opcoes().IdentarXML;
    sig.GerarXML();
    FGerador->wTexto(sig.Gerador().ArquivoFormatoXML());
}

void TNFeW::GerarProtNFe()
{
    // Values are escaped: a protocol message may carry any text.
    const TProcNFe &p = FNFe->procNFe;
    // A protocol read from a stored envelope is embedded as the authority wrote it (its Id and own
    // signature kept), as long as it is the protocol the values name.
    if (!p.XML_prot.isEmpty()) {
        const QString n = VIRaUtil::RetornarConteudoEntre(p.XML_prot, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
        if (n.trimmed() == p.nProt.trimmed()) {
            FGerador->wTexto(p.XML_prot);
            return;
        }
    }
    auto el = [](const char *nome, const QString &valor) {
        const QString n = QString::fromLatin1(nome);
        return QLatin1Char('<') + n + QLatin1Char('>') + EscapeXml(valor) + QStringLiteral("</") + n + QLatin1Char('>');
    };
    QString dh;
    if (Desde(3.10)) {
        dh = DataHoraUF(p.dhRecbto);
    } else {
        const TDateTime t = AjustarDataHoraParaUf(CodigoParaUF(FNFe->Ide.cUF), p.dhRecbto, FTimeZoneConf);
        dh = t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    }
    QString s = QStringLiteral("<protNFe versao=\"") + FVersao + QStringLiteral("\"><infProt>");
    s += el("tpAmb", TpAmbToStr(p.tpAmb));
    s += el("verAplic", p.verAplic);
    s += el("chNFe", p.chNFe);
    s += el("dhRecbto", dh);
    s += el("nProt", p.nProt);
    s += el("digVal", p.digVal);
    s += el("cStat", QString::number(p.cStat));
    s += el("xMotivo", p.xMotivo);
    if (p.cMsg > 0 || !p.xMsg.isEmpty()) {
        s += el("cMsg", QString::number(p.cMsg));
        s += el("xMsg", p.xMsg);
    }
    s += QStringLiteral("</infProt></protNFe>");
    FGerador->wTexto(s);
}

// ---------------------------------------------------------------------------------------------------
// Identification

void TNFeW::GerarIde()
{
    TGerador &g = *FGerador;
    const TIde &ide = FNFe->Ide;
    wGrupo(QStringLiteral("ide"), "B01");
    wInt("B02", "cUF", 2, 2, 1, ide.cUF, "Código do UF (Unidade da Federação)");
    if (!ValidarCodigoUF(ide.cUF))
        wAlerta("B02", "cUF", "Código do UF (Unidade da Federação)", ERR_MSG_INVALIDO);
    wStr("B03", "cNF", 8, 8, 1, VIRaUtil::PadLeft(QString::number(ExtrairCodigoChaveAcesso(FNFe->infNFe.ID)), 8,
                                                  QLatin1Char('0')),
         "Número da Nota Fiscal Eletrônica");
    wStr("B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
    if (Antes(4.00))
        wStr("B05", "indPag", 1, 1, 1, IndpagToStr(ide.indPag), "Indicador da forma de pagamento");
    wInt("B06", "mod", 2, 2, 1, ide.modelo, "Modelo");
    wInt("B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    wInt("B08", "nNF", 1, 9, 1, ide.nNF, "Número do Documento Fiscal");
    if (Antes(3.00)) {
        wDat(tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
        wDat(tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria/produto");
        if (ide.dSaiEnt.msecs() > 0)
            wDat(tcHor, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, "Hora de saída ou entrada da mercadoria/produto");
    } else {
        wStr("B09", "dhEmi", 25, 25, 1, DataHoraUF(ide.dEmi), "Data de emissão");
        if (ide.modelo == 55 && !ide.dSaiEnt.isZero())
            wStr("B10", "dhSaiEnt", 25, 25, 0, DataHoraUF(ide.dSaiEnt), "Data de saída ou entrada da mercadoria/produto");
    }
    wStr("B11", "tpNF", 1, 1, 1, tpNFToStr(ide.tpNF), "Tipo do Documento Fiscal");
    if (Desde(3.00))
        wStr("B11a", "idDest", 1, 1, 1, DestinoOperacaoToStr(ide.idDest), "Destino da Operação");
    wInt("B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
    if (!ValidarMunicipio(ide.cMunFG))
        wAlerta("B12", "cMunFG", "Código do Município FG", ERR_MSG_INVALIDO);
    if (Antes(3.00))
        GerarIdeNFref();
    g.gtNivel(QStringLiteral("B01"));
    wStr("B21", "tpImp", 1, 1, 1, TpImpToStr(ide.tpImp), "Formato de Impressão do Documento Auxiliar");
    wStr("B22", "tpEmis", 1, 1, 1, TpEmisToStr(ide.tpEmis), "Forma de Emissão do DF-e");
    wInt("B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    wStr("B24", "tpAmb", 1, 1, 1, TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
    wStr("B25", "finNFe", 1, 1, 1, FinNFeToStr(ide.finNFe), "Finalidade de emissão da NFe");
    if (Desde(3.00)) {
        wStr("B25a", "indFinal", 1, 1, 1, ConsumidorFinalToStr(ide.indFinal),
             "Indicador de Operação com Consumidor Final");
        wStr("B25b", "indPres", 1, 1, 1, PresencaCompradorToStr(ide.indPres),
             "Indicador de Presença do Consumidor Final");
    }
    if (Desde(4.00))
        wStr("B25b", "indIntermed", 1, 1, 0, IndIntermedToStr(ide.indIntermed),
             "Indicador de Intermediador/marketplace");
    wStr("B26", "procEmi", 1, 1, 1, procEmiToStr(ide.procEmi), "Processo de emissão do DF-e");
    wStr("B27", "verProc", 1, 20, 1, ide.verProc, "Versão do Processo de emissão do DF-e");
    if (ide.dhCont.msecs() > 0 || !ide.xJust.isEmpty()) {
        if (Antes(3.00))
            wStr("B28", "dhCont", 19, 19, 1, DateTimeTodh(ide.dhCont), "Data e Hora de entrada em contingencia");
        else
            wStr("B28", "dhCont", 25, 25, 1, DataHoraUF(ide.dhCont), "Data e Hora de entrada em contingencia");
        // A justification without its moment would write the zero date, which the authority refuses.
        if (ide.dhCont.isZero())
            wAlerta("B28", "dhCont", "Data e Hora de entrada em contingencia", ERR_MSG_VAZIO);
        wStr("B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa de entrada em contingencia");
    }
    if (Desde(3.00))
        GerarIdeNFref();
    wGrupo(QStringLiteral("/ide"));
}

void TNFeW::GerarIdeNFref()
{
    const TNFrefCollection &lista = FNFe->Ide.NFref;
    for (const TNFrefCollectionItem *r : lista) {
        wGrupo(QStringLiteral("NFref"), "B12a");
        int tipos = 0;
        if (!r->refNFe.isEmpty() || !r->refNFeSig.isEmpty()) {
            GerarRefNFe(*r);
            ++tipos;
        }
        if (r->RefNF.nNF > 0) {
            GerarRefNF(r->RefNF);
            ++tipos;
        }
        if (r->RefNFP.nNF > 0) {
            GerarRefNFP(r->RefNFP);
            ++tipos;
        }
        if (!r->refCTe.isEmpty()) {
            FGerador->wCampo(tcEsp, QStringLiteral("B20i"), QStringLiteral("refCTe"), 44, 44, 1,
                             QVariant(OnlyNumber(r->refCTe)), QStringLiteral("Chave de acesso do CT-e referenciado"));
            if (!ValidarChave(r->refCTe))
                wAlerta("B20i", "refCTe", "Chave de acesso do CT-e referenciado", ERR_MSG_INVALIDO);
            ++tipos;
        }
        if (!r->RefECF.nCOO.isEmpty()) {
            GerarRefECF(r->RefECF);
            ++tipos;
        }
        // The layout takes exactly one reference per group.
        if (tipos != 1)
            wAlerta("B12a", "NFref", "Documento Fiscal referenciado", ERR_MSG_INVALIDO);
        wGrupo(QStringLiteral("/NFref"));
    }
    wOcorrencias("B12a", "NFref", "Quantidade de Documento Fiscal", lista.Count(), 999);
}

void TNFeW::GerarRefNFe(const TNFrefCollectionItem &r)
{
    if (!r.refNFe.isEmpty()) {
        FGerador->wCampo(tcEsp, QStringLiteral("B13"), QStringLiteral("refNFe"), 44, 44, 1, QVariant(OnlyNumber(r.refNFe)),
                         QStringLiteral("Chave de acesso das NF-e referenciadas"));
        if (!ValidarChave(r.refNFe))
            wAlerta("B13", "refNFe", "Chave de acesso das NF-e referenciadas", ERR_MSG_INVALIDO);
    } else {
        FGerador->wCampo(tcEsp, QStringLiteral("B13"), QStringLiteral("refNFeSig"), 44, 44, 1,
                         QVariant(OnlyNumber(r.refNFeSig)), QStringLiteral("Chave de acesso das NF-e referenciadas"));
    }
}

// The state and period that open a referenced paper invoice of either kind.
void TNFeW::GerarRefUFeAAMM(const char *idUF, const char *idAAMM, int cUF, const QString &AAMM)
{
    wInt(idUF, "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    if (!ValidarCodigoUF(cUF))
        wAlerta(idUF, "cUF", "Código do UF (Unidade da Federação)", ERR_MSG_INVALIDO);
    FGerador->wCampo(tcEsp, QString::fromLatin1(idAAMM), QStringLiteral("AAMM"), 4, 4, 1, QVariant(AAMM),
                     QStringLiteral("Ano e Mês"));
    if (!ValidarAAMM(AAMM))
        wAlerta(idAAMM, "AAMM", "Ano e Mês", QStringLiteral("Periodo inválido"));
}

void TNFeW::GerarRefNF(const TRefNF &r)
{
    wGrupo(QStringLiteral("refNF"), "B14");
    GerarRefUFeAAMM("B15", "B16", r.cUF, r.AAMM);
    FGerador->wCampoCNPJ(QStringLiteral("B17"), r.CNPJ, 1058, true);
    wInt("B18", "mod", 2, 2, 1, r.modelo, "Modelo");
    if (!ValidarMod(r.modelo, FV))
        wAlerta("B18", "mod", "Modelo", QStringLiteral("Modelo de documento inválido"));
    wInt("B19", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
    wInt("B20", "nNF", 1, 9, 1, r.nNF, "Número do Documento Fiscal");
    wGrupo(QStringLiteral("/refNF"));
}

void TNFeW::GerarRefNFP(const TRefNFP &r)
{
    wGrupo(QStringLiteral("refNFP"), "B20a");
    GerarRefUFeAAMM("B20b", "B20c", r.cUF, r.AAMM);
    FGerador->wCampoCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), r.CNPJCPF, true, true);
    wStr("B20f", "IE", 1, 14, 1, r.IE, "Inscrição Estadual");
    wInt("B20f", "mod", 2, 2, 1, r.modelo.trimmed().toInt(), "Modelo");
    wInt("B20g", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
    wInt("B20h", "nNF", 1, 9, 1, r.nNF, "Número do Documento Fiscal");
    wGrupo(QStringLiteral("/refNFP"));
}

void TNFeW::GerarRefECF(const TRefECF &r)
{
    wGrupo(QStringLiteral("refECF"), "B20j");
    wStr("B20k", "mod", 2, 2, 1, ECFModRefToStr(r.modelo), "Modelo");
    wInt("B20l", "nECF", 3, 3, 1, r.nECF.trimmed().toInt(), "Número de ordem seqüencial do ECF");
    wInt("B20m", "nCOO", 6, 6, 1, r.nCOO.trimmed().toInt(), "Número do Contador de Ordem de Operação - COO");
    wGrupo(QStringLiteral("/refECF"));
}

// ---------------------------------------------------------------------------------------------------
// Parties and places

void TNFeW::AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                               const QString &vxMun, int vcMun)
{
    // A country of 0 is Brazil: the code was simply not filled.
    if (cPais == 1058 || cPais == 0) {
        xUF = vxUF;
        xMun = vxMun;
        cMun = vcMun;
    } else {
        xUF = QStringLiteral("EX");
        xMun = QStringLiteral("EXTERIOR");
        cMun = 9999999;
    }
    if (!FOpcoes.NormatizarMunicipios)
        return;
    if (cMun == 0 && xMun != QLatin1String("EXTERIOR")) {
        cMun = ObterCodigoMunicipio(xMun, xUF, FOpcoes.PathArquivoMunicipios);
    } else if (xMun.isEmpty() && cMun != 9999999) {
        ObterNomeMunicipio(cMun, xUF, xMun, FOpcoes.PathArquivoMunicipios, true);
    }
}

void TNFeW::GerarEmit()
{
    const TEmit &e = FNFe->Emit;
    wGrupo(QStringLiteral("emit"), "C01");
    FGerador->wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), e.CNPJCPF, true, true);
    wStr("C03", "xNome", 2, 60, 1, e.xNome, "Razão Social ou Nome");
    wStr("C04", "xFant", 1, 60, 0, e.xFant, "Nome de Fantasia");
    GerarEmitEnderEmit();
    FGerador->gtNivel(QStringLiteral("C01"));
    wStr("C17", "IE", 0, 14, 1, e.IE == QLatin1String("ISENTO") ? e.IE : OnlyNumber(e.IE), "Inscrição Estadual");
    if (FOpcoes.ValidarInscricoes && FNFe->Ide.procEmi != peAvulsaFisco) {
        if (e.IE.isEmpty())
            wAlerta("C17", "IE", "Inscrição Estadual", ERR_MSG_VAZIO);
        else if (!ValidarIE(e.IE, CodigoParaUF(FNFe->Ide.cUF)))
            wAlerta("C17", "IE", "Inscrição Estadual", ERR_MSG_INVALIDO);
    }
    wStr("C18", "IEST", 2, 14, 0, e.IEST, "Inscrição Estadual do Substituto tributário");
    wStr("C19", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
    if (!e.IM.isEmpty())
        wStr("C20", "CNAE", 7, 7, 0, e.CNAE, "Classificação Nacional de Atividades Econômicas");
    wStr("C21", "CRT", 1, 1, 1, CRTToStr(e.CRT), "Código de Regime Tributário");
    wGrupo(QStringLiteral("/emit"));
}

void TNFeW::GerarEmitEnderEmit()
{
    const TenderEmit &a = FNFe->Emit.EnderEmit;
    QString xUF, xMun;
    int cMun = 0;
    AjustarMunicipioUF(xUF, xMun, cMun, 1058, a.UF, a.xMun, a.cMun);
    wGrupo(QStringLiteral("enderEmit"), "C05");
    wStr("C06", "xLgr", 2, 60, 1, a.xLgr, "Logradouro");
    wStr("C07", "nro", 1, 60, 1, a.nro, "Número");
    wStr("C08", "xCpl", 1, 60, 0, a.xCpl, "Complemento (Endereço)");
    wStr("C09", "xBairro", 2, 60, 1, a.xBairro, "Bairro");
    wInt("C10", "cMun", 1, 7, 1, cMun, "Código do Município");
    if (!ValidarMunicipio(cMun))
        wAlerta("C10", "cMun", "Código do Município", ERR_MSG_INVALIDO);
    wStr("C11", "xMun", 2, 60, 1, xMun, "Nome do Município");
    wStr("C12", "UF", 2, 2, 1, xUF, "Sigla da UF");
    if (!ValidarUF(xUF))
        wAlerta("C12", "UF", "Sigla da UF", ERR_MSG_INVALIDO);
    wInt("C13", "CEP", 8, 8, 1, a.CEP, "CEP");
    wInt("C14", "cPais", 4, 4, 0, 1058, "Código do País");
    wStr("C15", "xPais", 1, 60, 0, a.xPais, "Nome do País");
    wStr("C16", "fone", 6, 14, 0, OnlyNumber(a.fone), "Telefone");
    wGrupo(QStringLiteral("/enderEmit"));
}

void TNFeW::GerarAvulsa()
{
    const TAvulsa &a = FNFe->Avulsa;
    if (a.CNPJ.trimmed().isEmpty())
        return;
    wGrupo(QStringLiteral("avulsa"), "D01");
    wStr("D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
    wStr("D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
    wStr("D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
    wStr("D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
    wStr("D06", "fone", 6, 14, 0, OnlyNumber(a.fone), "Telefone");
    wStr("D07", "UF", 2, 2, 1, a.UF, "Sigla da UF");
    if (!ValidarUF(a.UF))
        wAlerta("D07", "UF", "Sigla da UF", ERR_MSG_INVALIDO);
    wStr("D08", "nDAR", 1, 60, 0, a.nDAR, "Número do Documento Arrecadação de Receita");
    wDat(tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
    wDec(tcDe2, "D10", "vDAR", 1, 15, 0, a.vDAR, "Valor total constante no Documento de arrecadação de Receita");
    wStr("D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
    wDat(tcDat, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
    wGrupo(QStringLiteral("/avulsa"));
}

void TNFeW::GerarDest()
{
    TDest &d = FNFe->Dest;
    const bool m55 = FNFe->Ide.modelo == 55;
    wGrupo(QStringLiteral("dest"), "E01");
    const bool estrangeiro = Desde(3.00) && (!d.idEstrangeiro.isEmpty() ||
                                             (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058));
    if (estrangeiro)
        wStr("E03a", "idEstrangeiro", 0, 20, 1, d.idEstrangeiro, "Documento de Identificação do Estrangeiro");
    else
        FGerador->wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, m55, true);
    wStr("E04", "xNome", 2, 60, m55 ? 1 : 0, FNFe->Ide.tpAmb != taProducao && !FOpcoes.DocumentoRecebido ? kHomologacaoDest : d.xNome,
         "Razão Social ou Nome");
    QString UF;
    if (m55 || !d.EnderDest.xLgr.isEmpty()) {
        GerarDestEnderDest(UF);
        FGerador->gtNivel(QStringLiteral("E01"));
    }
    if (Desde(3.10))
        wStr("E16a", "indIEDest", 1, 1, 1, indIEDestToStr(d.indIEDest), "Indicador da IE do Destinatário");
    else
        d.indIEDest = inContribuinte;
    if (d.indIEDest != inIsento && (!d.IE.isEmpty() || Antes(3.00))) {
        if (d.IE.isEmpty())
            wStr("E17", "IE", 0, 14, 1, d.IE, "Inscrição Estadual");
        else if (d.IE == QLatin1String("ISENTO"))
            wStr("E17", "IE", 0, 14, 1, d.IE, "Inscrição Estadual");
        else if (!d.IE.trimmed().isEmpty() || !ModeloNFCe())
            wStr("E17", "IE", 0, 14, 1, OnlyNumber(d.IE), "Inscrição Estadual");
        if (FOpcoes.ValidarInscricoes && !d.IE.isEmpty() && d.IE != QLatin1String("ISENTO") && !ValidarIE(d.IE, UF))
            wAlerta("E17", "IE", "Inscrição Estadual", ERR_MSG_INVALIDO);
    }
    wStr("E18", "ISUF", 8, 9, 0, d.ISUF, "Inscrição na SUFRAMA");
    if (FOpcoes.ValidarInscricoes && !d.ISUF.isEmpty() && !ValidarISUF(d.ISUF))
        wAlerta("E18", "ISUF", "Inscrição na SUFRAMA", ERR_MSG_INVALIDO);
    wStr("E18a", "IM", 1, 15, 0, d.IM, "Inscrição Municipal");
    wStr("E19", "email", 1, 60, 0, d.Email, "Endereço de Email");
    wGrupo(QStringLiteral("/dest"));
}

void TNFeW::GerarDestEnderDest(QString &UF)
{
    static const IdsEndereco kIds{"E06", "E07", "E08", "E09", "E10", "E11", "E12", "E13", "E14", "E15", "E16"};
    const TenderDest &a = FNFe->Dest.EnderDest;
    QString xMun;
    int cMun = 0;
    AjustarMunicipioUF(UF, xMun, cMun, a.cPais, a.UF, a.xMun, a.cMun);
    wGrupo(QStringLiteral("enderDest"), "E05");
    GerarEndereco(kIds, a, UF, xMun, cMun);
    wGrupo(QStringLiteral("/enderDest"));
}

// The address elements shared by the recipient, the pick-up and the delivery place (same sizes and
// checks, their own identifiers); municipality and state as completed by the caller.
void TNFeW::GerarEndereco(const IdsEndereco &id, const TEnderecoNFe &a, const QString &UF, const QString &xMun,
                          int cMun)
{
    wStr(id.xLgr, "xLgr", 2, 60, 1, a.xLgr, "Logradouro");
    wStr(id.nro, "nro", 1, 60, 1, a.nro, "Número");
    wStr(id.xCpl, "xCpl", 1, 60, 0, a.xCpl, "Complemento (Endereço)");
    wStr(id.xBairro, "xBairro", 1, 60, 1, a.xBairro, "Bairro");
    wInt(id.cMun, "cMun", 1, 7, 1, cMun, "Código do Município");
    if (!ValidarMunicipio(cMun))
        wAlerta(id.cMun, "cMun", "Código do Município", ERR_MSG_INVALIDO);
    wStr(id.xMun, "xMun", 2, 60, 1, xMun, "Nome do Município");
    wStr(id.UF, "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarUF(UF))
        wAlerta(id.UF, "UF", "Sigla da UF", ERR_MSG_INVALIDO);
    wInt(id.CEP, "CEP", 8, 8, 0, a.CEP, "CEP");
    wInt(id.cPais, "cPais", 2, 4, 0, a.cPais, "Código do País");
    if (a.cPais > 0 && ValidarCodigoPais(a.cPais) != 1)
        wAlerta(id.cPais, "cPais", "Código do País", ERR_MSG_INVALIDO);
    wStr(id.xPais, "xPais", 2, 60, 0, a.xPais, "Nome do País");
    wStr(id.fone, "fone", 6, 14, 0, OnlyNumber(a.fone), "Telefone");
}

void TNFeW::GerarRetirada()
{
    if (!FNFe->Retirada.xLgr.trimmed().isEmpty())
        GerarLocal(FNFe->Retirada, true);
}

void TNFeW::GerarEntrega()
{
    if (!FNFe->Entrega.xLgr.trimmed().isEmpty())
        GerarLocal(FNFe->Entrega, false);
}

// The pick-up and delivery places share one element table; only the pick-up place is completed (on
// the emitter's country), the delivery place is written as stored.
void TNFeW::GerarLocal(const TLocalNFe &l, bool retirada)
{
    struct Ids {
        const char *grupo, *cnpj, *cpf, *xNome;
        IdsEndereco endereco;
        const char *email, *IE;
    };
    static const Ids kRetirada{"F01", "F02", "F02a", "F02b",
                               {"F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10", "F11", "F12", "F13"},
                               "F14", "F15"};
    static const Ids kEntrega{"G01", "G02", "G02a", "G02b",
                              {"G03", "G04", "G05", "G06", "G07", "G08", "G09", "G10", "G11", "G12", "G13"},
                              "G14", "G15"};
    const Ids &id = retirada ? kRetirada : kEntrega;
    const QString tag = retirada ? QStringLiteral("retirada") : QStringLiteral("entrega");
    QString xUF = l.UF, xMun = l.xMun;
    int cMun = l.cMun;
    if (retirada)
        AjustarMunicipioUF(xUF, xMun, cMun, FNFe->Emit.EnderEmit.cPais, l.UF, l.xMun, l.cMun);
    wGrupo(tag, id.grupo);
    FGerador->wCampoCNPJCPF(QString::fromLatin1(id.cnpj), QString::fromLatin1(id.cpf), l.CNPJCPF, true, false);
    wStr(id.xNome, "xNome", 2, 60, 0, l.xNome, "Razão Social ou Nome");
    GerarEndereco(id.endereco, l, xUF, xMun, cMun);
    wStr(id.email, "email", 1, 60, 0, l.Email, "Endereço de Email");
    if (l.IE == QLatin1String("ISENTO"))
        wStr(id.IE, "IE", 0, 14, 1, l.IE, "Inscrição Estadual");
    else
        wStr(id.IE, "IE", 2, 14, 0, OnlyNumber(l.IE), "Inscrição Estadual");
    wGrupo(QLatin1Char('/') + tag);
}

void TNFeW::GerarautXML()
{
    for (const TautXMLCollectionItem *a : FNFe->autXML) {
        wGrupo(QStringLiteral("autXML"), "G50");
        FGerador->wCampoCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), a->CNPJCPF, true, true);
        wGrupo(QStringLiteral("/autXML"));
    }
    wOcorrencias("G50", "autXML", "", FNFe->autXML.Count(), 10);
}
