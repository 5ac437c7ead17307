/*
 * Binds the shared fiscal framework to the CT-e family, turning the configured model, layout
 * version and emission type into endpoint lookups, schema names, QR-code text and the contingency
 * key. Address lookups go to the base class's table, and an empty result ends in Falhar, which
 * logs and throws, so a caller that gets an address back has a non-empty one. The configuration is
 * read at each call and not cached, so a change of model or emission type takes effect at the next
 * lookup. GerarChaveContingencia and IdentificaSchemaModal work from their argument alone.
 */
#include "fiscal/transport/cte/component/vira_cte.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

// The document list and the services receive this object while it is still being built. Their
// constructors may keep the reference but must not use WebServices() or EventoCTe(), whose
// pointers are still null when the list is created.
RIDOzCTe::RIDOzCTe()
{
    FConhecimentos = std::make_unique<TConhecimentos>(*this);
    FWebServices = std::make_unique<TWebServicesCTe>(*this);
    FEventoCTe = std::make_unique<cte::TEventoCTe>();
}

// Unlinks the print component, which is not owned and may outlive this object; without this it
// would keep a pointer to a destroyed component.
RIDOzCTe::~RIDOzCTe()
{
    SetDACTE(nullptr);
}

// Configuracoes() casts the base's object to TConfiguracoesCTe without a check, so this must
// return that type or one derived from it.
std::unique_ptr<TConfiguracoes> RIDOzCTe::CreateConfiguracoes()
{
    return std::make_unique<TConfiguracoesCTe>(this);
}

// Keeps the two-way link consistent. FDACTE is stored before the other side is told, so a call
// back into this method with the same pointer stops at the first test. Example: print P serves A
// and B takes it; A is set to null, which clears P's link to A, and then P is linked to B.
void RIDOzCTe::SetDACTE(TImpressaoCTe *ADACTE)
{
    if (ADACTE == FDACTE)
        return;
    TImpressaoCTe *anterior = FDACTE;
    FDACTE = ADACTE;
    // The old print is released only if it still points here; one already taken over by another
    // component keeps its new link.
    if (anterior && anterior->VIRaCTE() == this)
        anterior->SetVIRaCTE(nullptr);
    if (FDACTE && FDACTE->VIRaCTE() != this) {
        // a print component serves one component: the one it served before lets it go
        if (RIDOzCTe *outro = FDACTE->VIRaCTE())
            outro->SetDACTE(nullptr);
        FDACTE->SetVIRaCTE(this);
    }
}

// Setting the same status again does not notify. The new value is stored before the callback runs,
// so a handler that reads Status() sees it.
void RIDOzCTe::SetStatus(TStatusVIRaCTe AStatus)
{
    if (AStatus == FStatus)
        return;
    FStatus = AStatus;
    if (OnStatusChange)
        OnStatusChange(AStatus);
}

QString RIDOzCTe::GetNomeModeloDFe()
{
    return ModeloCTeToPrefixo(Configuracoes().Geral().ModeloDF());
}

// Goes from service name to layout to schema name: "CTeStatusServico" gives LayCTeStatusServico
// and then "consStatServCTe". An unknown service gives a null string, not an exception.
QString RIDOzCTe::NomeServicoToNomeSchema(const QString &NomeServico)
{
    bool ok = false;
    const TLayOutCTe l = ServicoToLayOutCTe(ok, NomeServico);
    return ok ? SchemaCTeToStr(LayOutToSchema(l)) : QString();
}

void RIDOzCTe::Falhar(const QString &AMsg)
{
    // Receives the log hook's answer, which is deliberately without effect: the method is
    // [[noreturn]] and has to throw.
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + AMsg, tratado);
    throw ERIDOzCTeException(AMsg);
}

bool RIDOzCTe::DistribuicaoDFePorChaveCTe(int, const QString &, const QString &)
{
    Falhar(QStringLiteral("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e."));
}

// SVC emission types map to a fixed section and normal emission to the configured UF. For teDPEC
// the section depends on the state code: 35 gives "SVC-RS", 31 gives "SVC-SP". The two code sets
// do not overlap, and a code in neither, such as 18, gives a null string.
QString RIDOzCTe::GetUFFormaEmissao()
{
    TWebServicesConf &ws = Configuracoes().WebServices();
    switch (Configuracoes().Geral().FormaEmissao()) {
    case teSVCAN: return QStringLiteral("SVC-AN");
    case teSVCRS: return QStringLiteral("SVC-RS");
    case teSVCSP: return QStringLiteral("SVC-SP");
    case teDPEC: {
        const int c = ws.UFCodigo();
        if (c == 26 || c == 35 || c == 50 || c == 51)
            return QStringLiteral("SVC-RS");
        if ((c >= 11 && c <= 17) || (c >= 21 && c <= 25) || (c >= 27 && c <= 29) || (c >= 31 && c <= 33)
            || (c >= 41 && c <= 43) || c == 52 || c == 53)
            return QStringLiteral("SVC-SP");
        return QString();
    }
    default: return ws.UF();
    }
}

void RIDOzCTe::LerServicoDeParams(TLayOutCTe ALayOut, double &Versao, QString &URL, QString *SoapAction)
{
    Versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF);
    // Cleared before the lookup so that an address left in the caller's variable cannot pass the
    // test below as a found one. Versao is likewise overwritten, so its incoming value does not
    // matter.
    URL.clear();
    RIDOzDFe::LerServicoDeParams(GetNomeModeloDFe(), GetUFFormaEmissao(), Configuracoes().WebServices().Ambiente(),
                                 LayOutToServico(ALayOut), Versao, URL, nullptr, SoapAction);
    if (URL.isEmpty())
        Falhar(QStringLiteral("Serviço \"%1\" não encontrado na tabela de endereços para %2_%3")
                   .arg(LayOutToServico(ALayOut), GetNomeModeloDFe(), GetUFFormaEmissao()));
}

// Looks under the configured UF, not under the contingency section that LerServicoDeParams uses.
// The result has two decimals and a point whatever the locale: 3 becomes "3.00".
QString RIDOzCTe::LerVersaoDeParams(TLayOutCTe ALayOut)
{
    const double v = RIDOzDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                                 Configuracoes().WebServices().Ambiente(), LayOutToServico(ALayOut),
                                                 VersaoCTeToDbl(Configuracoes().Geral().VersaoDF));
    return QString::number(v, 'f', 2);
}

QString RIDOzCTe::GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente)
{
    const QString url = LerURLDeParams(QStringLiteral("CTe"), CodigoParaUF(CUF), TipoAmbiente,
                                       QStringLiteral("URL-ConsultaCTe"), 0);
    if (url.isEmpty())
        Falhar(QStringLiteral("URL-ConsultaCTe não encontrada na tabela de endereços para ") + CodigoParaUF(CUF));
    return url;
}

QString RIDOzCTe::AssinaturaQRCode(const QString &AChaveCTe)
{
    // The certificate has to be loaded before CalcHash can sign with its key.
    SSL().CarregarCertificadoSeNecessario();
    const QByteArray digitos = VIRaUtil::OnlyNumber(AChaveCTe).toLatin1();
    return QString::fromLatin1(SSL().CalcHash(AnsiString(digitos), dgstSHA1, outBase64, true).bytes()).trimmed();
}

QString RIDOzCTe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                               const QString &AChaveCTe, int AModelo)
{
    // The contingency section replaces the state's own for these three states in homologation.
    // GetUFFormaEmissao reads the configured emission type, not the TipoEmissao argument, so the
    // two must agree for the word to be "SVC-SP".
    const QString palavra = TipoAmbiente == taHomologacao && TipoEmissao == teSVCSP
            && (CUF == 41 || CUF == 50 || CUF == 51)
        ? GetUFFormaEmissao()
        : CodigoParaUF(CUF);
    QString url = LerURLDeParams(QStringLiteral("CTe"), palavra, TipoAmbiente, QStringLiteral("URL-QRCode"), 0);
    if (url.isEmpty())
        Falhar(QStringLiteral("URL-QRCode não encontrada na tabela de endereços para ") + palavra);
    // Table entries may come with or without the question mark; one is added when missing, so the
    // first parameter can follow directly.
    if (!url.contains(QLatin1Char('?')))
        url += QLatin1Char('?');
    url += QStringLiteral("chCTe=") + VIRaUtil::OnlyNumber(AChaveCTe) + QStringLiteral("&tpAmb=")
        + TpAmbToStr(TipoAmbiente);
    // A GTV-e issued in contingency (type 2) is checked by its signature as EPEC and FS-DA are.
    const bool assinar = TipoEmissao == teDPEC || TipoEmissao == teFSDA
        || (AModelo == 64 && TipoEmissao == teContingencia);
    if (assinar)
        url += QStringLiteral("&sign=") + AssinaturaQRCode(AChaveCTe);
    return url;
}

// The model of a document comes from the configuration, not from the XML. The tags are matched
// without their closing bracket so that elements with attributes are found.
TSchemaCTe RIDOzCTe::IdentificaSchema(const QString &AXML)
{
    if (AXML.contains(QLatin1String("<infCte"))) {
        switch (Configuracoes().Geral().ModeloDF()) {
        case moCTeOS: return TSchemaCTe::schCTeOS;
        case moGTVe: return TSchemaCTe::schGTVe;
        default: return TSchemaCTe::schCTe;
        }
    }
    if (AXML.contains(QLatin1String("<infInut")))
        return TSchemaCTe::schInutCTe;
    if (!AXML.contains(QLatin1String("<infEvento")))
        return TSchemaCTe::schErro;
    // The opening tag has 10 characters, hence the offsets: for <tpEvento>110111</tpEvento>, a is
    // 0 and f is 16, and mid(10, 6) gives "110111", a cancellation.
    const qsizetype a = AXML.indexOf(QLatin1String("<tpEvento>"));
    const qsizetype f = a < 0 ? -1 : AXML.indexOf(QLatin1String("</tpEvento>"), a);
    bool ok = false;
    const TpcnTpEvento tipo = a < 0 || f < 0 ? teNaoMapeado : StrToTpEventoCTe(ok, AXML.mid(a + 10, f - a - 10).trimmed());
    switch (tipo) {
    case teCCe:
    case teCancelamento:
    case teEPEC:
    case teMultiModal:
    case tePrestDesacordo:
    case teGTV:
    case teComprEntrega:
    case teCancComprEntrega:
    case teCancPrestDesacordo: return TSchemaCTe::schEventoCTe;
    default: return TSchemaCTe::schErro;
    }
}

TSchemaCTe RIDOzCTe::IdentificaSchemaModal(const QString &AXML)
{
    const qsizetype a = AXML.indexOf(QLatin1String("<infModal"));
    const qsizetype f = a < 0 ? -1 : AXML.indexOf(QLatin1String("</infModal>"), a);
    if (f < 0)
        return TSchemaCTe::schErro;
    // Cutting the text down to infModal keeps a like-named tag elsewhere in the document from
    // deciding the schema. The tags below include the closing bracket, so "<rodo>" does not match
    // "<rodoOS>" and the table's order is free.
    const QString modal = AXML.mid(a, f - a);
    static const struct {
        const char *tag;
        TSchemaCTe schema;
    } modais[] = {{"<rodo>", TSchemaCTe::schcteModalRodoviario},   {"<rodoOS>", TSchemaCTe::schcteModalRodoviarioOS},
                  {"<aereo>", TSchemaCTe::schcteModalAereo},       {"<aquav>", TSchemaCTe::schcteModalAquaviario},
                  {"<duto>", TSchemaCTe::schcteModalDutoviario},   {"<ferrov>", TSchemaCTe::schcteModalFerroviario},
                  {"<multimodal>", TSchemaCTe::schcteMultiModal}};
    for (const auto &m : modais)
        if (modal.contains(QLatin1String(m.tag)))
            return m.schema;
    return TSchemaCTe::schErro;
}

QString RIDOzCTe::GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico)
{
    return NomeArqSchemaDoServico(LayOutToServico(ALayOut), VersaoServico);
}

// An unrecognised modal is not refused here: IdentificaSchemaModal gives schErro, and the file
// name is then built from the word "Erro".
QString RIDOzCTe::GerarNomeArqSchemaModal(const QString &AXML, double VersaoServico)
{
    return NomeArqSchemaVersao(SchemaCTeToStr(IdentificaSchemaModal(AXML)), VersaoServico);
}

QString RIDOzCTe::GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico)
{
    return NomeArqSchemaVersao(SchemaCTeToStr(ASchemaEventoCTe), VersaoServico);
}

void RIDOzCTe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                           const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamDFe,
                           const QString &NomeArq, const QStringList &sReplyTo, const QStringList &sBCC)
{
    SetStatus(stCTeEmail);
    try {
        RIDOzDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamDFe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(stCTeIdle);
        throw;
    }
    SetStatus(stCTeIdle);
}

// ---------------------------------------------------------------------------------------------------
// Contingency key

namespace {

// The address pointer refers into the document it was taken from: it is valid while that document
// lives and null when existe is false.
struct Tomador {
    bool existe = false;
    QString CNPJCPF;
    const cte::TEndereco *ender = nullptr;
};

// Model 67 has its own taker group. Otherwise a toma4 with a document number comes first, and then
// the role code of toma03 picks one of the four parties. Any other role leaves existe false.
Tomador tomadorDe(const cte::TCTe &c)
{
    Tomador t;
    auto de = [&t](const QString &doc, const cte::TEndereco &e) {
        t.existe = true;
        t.CNPJCPF = doc;
        t.ender = &e;
    };
    if (c.ide.modelo == 67)
        de(c.toma.CNPJCPF, c.toma.enderToma);
    else if (!c.ide.toma4.CNPJCPF.isEmpty())
        de(c.ide.toma4.CNPJCPF, c.ide.toma4.enderToma);
    else
        switch (c.ide.toma03.Toma) {
        case tmRemetente: de(c.rem.CNPJCPF, c.rem.enderReme); break;
        case tmExpedidor: de(c.exped.CNPJCPF, c.exped.enderExped); break;
        case tmRecebedor: de(c.receb.CNPJCPF, c.receb.enderReceb); break;
        case tmDestinatario: de(c.dest.CNPJCPF, c.dest.enderDest); break;
        default: break;
        }
    return t;
}

// Gives exactly 14 characters: "12345678901" becomes "00012345678901", and a longer text keeps its
// first 14.
QString ajustar14(const QString &s)
{
    return s.size() >= 14 ? s.left(14) : s.rightJustified(14, QLatin1Char('0'));
}

// Whether the ICMS variant the writer writes for the document's situation carries the tax of the
// issuer's own operation (digit 5) or of another state's (digit 6).
bool destacaICMSProprio(const cte::TICMS &i)
{
    // Situations other than these three count as having no own tax, which puts a 2 in the key.
    switch (i.SituTrib) {
    case cst00: return !i.ICMS00.vICMS.isZero();
    case cst20: return !i.ICMS20.vICMS.isZero();
    case cst90: return !i.ICMS90.vICMS.isZero();
    default: return false;
    }
}

bool destacaICMSOutraUF(const cte::TICMS &i)
{
    return i.SituTrib == cstICMSOutraUF && !i.ICMSOutraUF.vICMSOutraUF.isZero();
}

} // namespace

// The 35 digits before the check digit are state 2, emission 1, taker 14, value 14, own ICMS 1,
// other state's ICMS 1 and day 2. Without a taker the state and taker fields are left out, giving
// 19 digits.
QString RIDOzCTe::GerarChaveContingencia(const cte::TCTe &c)
{
    const Tomador t = tomadorDe(c);
    const bool exterior = t.existe && t.ender->UF == QLatin1String("EX");
    QString chave;
    if (t.existe)
        chave += exterior ? QStringLiteral("99") : QString::number(t.ender->cMun).left(2);
    switch (c.ide.tpEmis) {
    case teContingencia:
    case teDPEC: chave += QLatin1Char('2'); break;
    case teFSDA: chave += QLatin1Char('5'); break;
    default: chave += QLatin1Char('0'); break;
    }
    if (t.existe)
        chave += exterior ? QStringLiteral("00000000000000") : ajustar14(t.CNPJCPF.trimmed());
    // The value is written with two decimals and then loses its separator: 1234.56 becomes
    // "00000000123456".
    chave += ajustar14(VIRaUtil::OnlyNumber(c.vPrest.vTPrest.toString(2)));
    chave += destacaICMSProprio(c.imp.ICMS) ? QLatin1Char('1') : QLatin1Char('2');
    chave += destacaICMSOutraUF(c.imp.ICMS) ? QLatin1Char('1') : QLatin1Char('2');
    chave += QStringLiteral("%1").arg(c.ide.dhEmi.day(), 2, 10, QLatin1Char('0'));

    // Modulus 11 weights, running 2 to 9 from the rightmost digit leftwards and starting again at
    // 2. There is one for each of the 35 digits.
    static const char pesos[] = "43298765432987654329876543298765432";
    const QString digitos = VIRaUtil::OnlyNumber(chave);
    int dv = 0;
    // Guards the fixed 35-step loop: a key with fewer digits, such as one without a taker, skips
    // the sum and ends in 0.
    if (digitos.size() >= 35) {
        int soma = 0;
        for (int i = 0; i < 35; ++i)
            soma += digitos.at(i).digitValue() * (pesos[i] - '0');
        const int r = soma % 11;
        // Remainders 0 and 1 give 0, since 11 minus them would not fit in one digit; a remainder
        // of 4 gives 7.
        dv = r <= 1 ? 0 : 11 - r;
    }
    return chave + QString::number(dv);
}
