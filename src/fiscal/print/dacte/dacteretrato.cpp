// The A4 portrait DACTE and the texts both layouts share (documents list, protocol box, marks).
#include "fiscal/print/dacte/dactelayouts.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/fontes.h"
#include "platform/report/relatorio.h"

#include <QRegularExpression>

#include <algorithm>

using namespace danfe;
using namespace report;
using cte::TCTe;

namespace dacte {

// Builds the printed DACTE of a CT-e as a report made of bands, on A4 or A5, and supplies the text
// and list helpers it draws on. Each public builder at the end creates a Leiaute around the
// document and the options, runs montar or montarA5 and returns the finished report. Those two
// call the section methods in printing order, and a section adds its bands and fills them with
// frames, captions and values. Sections that do not apply return early or leave an empty frame.
// Text and rows that overflow page 1 go to continuation bands with the Resumo role.
QString LimitarTexto(const QString& texto)
{
    // The limit counts QString units, and a text of exactly 60000 is returned unchanged. One of
    // 60001 loses its last unit and gains a notice saying that 1 is missing, so a cut result is
    // longer than the limit by the length of the notice.
    constexpr qsizetype limite = 60000;
    if (texto.size() <= limite) return texto;
    // Both arg calls bind to the notice alone, before the concatenation. A "%1" typed in the
    // user's text is therefore left as it is and cannot swallow one of the numbers.
    return texto.left(limite) + QStringLiteral("\n(mais %1 caracteres não impressos: o texto passa do limite de %2 caracteres)")
                                    .arg(texto.size() - limite)
                                    .arg(limite);
}

// ---------------------------------------------------------------------------------------------------
// Documents list

namespace {

// Both key helpers pass the key through digitos first, so the grouping and the cut below count
// positions on the same form of the key.
QString chaveAgrupada(const QString& k) { return FormatarChaveAcesso(digitos(k)); }
// In the 44-digit access key the state, year and month, CNPJ, model and series take 2 + 4 + 14 + 2
// + 3 = 25 digits, so the document number is the nine digits from index 25. Its leading zeros are
// kept. A key of 25 digits or fewer gives an empty string.
QString numeroDaChave(const QString& k) { return digitos(k).mid(25, 9); }

// Caption of a previous transport document issued on paper. A type outside the list gives an empty
// caption, and the row still prints with its issuer and number.
QString tipoAnterior(TpcteTipoDocumentoAnterior t)
{
    switch (t) {
    case daCTRC: return QStringLiteral("CTRC");
    case daCTAC: return QStringLiteral("CTAC");
    case daACT: return QStringLiteral("ACT");
    case daNF7: return QStringLiteral("NF M7");
    case daNF27: return QStringLiteral("NF M27");
    case daCAN: return QStringLiteral("CAN");
    case daCTMC: return QStringLiteral("CTMC");
    case daATRE: return QStringLiteral("ATRE");
    case daDTA: return QStringLiteral("DTA");
    case daCAI: return QStringLiteral("CAI");
    case daCCPI: return QStringLiteral("CCPI");
    case daCA: return QStringLiteral("CA");
    case daTIF: return QStringLiteral("TIF");
    case daOutros: return QStringLiteral("Outros");
    default: return {};
    }
}

// One document before the rows are paired. The cnpj field carries either a formatted CNPJ/CPF or a
// whole grouped access key. In the second case documento stays empty, which the layouts take as
// leave to widen the key column.
struct Doc {
    QString tipo, cnpj, documento;
};

}  // namespace

// Collects the documents into one flat list, in the order NF, NF-e, other documents, previous
// documents, and then folds that list two by two into rows. Five documents give three rows, the
// last with an empty right half. A CT-e without documents gives no rows, and callers have to cope
// with that.
ListaDocumentos MontarListaDocumentos(const TCTe& c)
{
    ListaDocumentos l;
    const cte::TInfDoc& d = c.infCTeNorm.infDoc;
    const auto& ant = c.infCTeNorm.docAnt.emiDocAnt;
    // The three tests run in sequence and the last one that holds sets the captions: other
    // documents win over keys, and keys win over plain NF. A CT-e with both NF and NF-e gets the
    // key caption. The order of these lines is thus a priority order.
    if (d.infNF.Count() > 0 || ant.Count() > 0) l.rotulo1 = QStringLiteral("CNPJ/CPF EMITENTE"), l.rotulo2 = QStringLiteral("SÉRIE/NRO. DOCUMENTO");
    if (d.infNFe.Count() > 0 || ant.Count() > 0) l.rotulo1 = QStringLiteral("CHAVE DO DF-e"), l.rotulo2.clear();
    if (d.infOutros.Count() > 0) l.rotulo1 = QStringLiteral("CNPJ/CPF EMITENTE"), l.rotulo2.clear();

    QList<Doc> docs;
    // NF and most of the other documents carry no issuer of their own here, so the sender's
    // CNPJ/CPF, formatted once, stands in the issuer column for them.
    const QString rem = formatarCNPJCPF(c.rem.CNPJCPF);
    for (int i = 0; i < d.infNF.Count(); ++i)
        docs << Doc{QStringLiteral("NF"), rem, d.infNF.Items(i)->serie + u'-' + d.infNF.Items(i)->nDoc};
    for (int i = 0; i < d.infNFe.Count(); ++i)
        docs << Doc{QStringLiteral("NF-E ") + numeroDaChave(d.infNFe.Items(i)->chave), chaveAgrupada(d.infNFe.Items(i)->chave), {}};
    for (int i = 0; i < d.infOutros.Count(); ++i) {
        const auto* o = d.infOutros.Items(i);
        // Known kinds get a fixed short type and a prefix before the number. The default case
        // keeps up to 25 characters of the free description, so a long one cannot push the number
        // out of the 43 characters allowed further down.
        switch (o->tpDoc) {
        case tdDeclaracao: docs << Doc{QStringLiteral("DECLAR"), rem, QStringLiteral("N. Doc.: ") + o->nDoc}; break;
        case tdDutoviario: docs << Doc{QStringLiteral("DUTO"), rem, QStringLiteral("Dutoviário Doc.: ") + o->nDoc}; break;
        case tdCFeSAT: docs << Doc{QStringLiteral("CF-e SAT "), rem, QStringLiteral("CF-e SAT.: ") + o->nDoc}; break;
        case tdNFCe: {
            // For an NFC-e the access key is read from the description field and not from nDoc.
            // The number shown in the type column is then cut out of that same key.
            const QString k = o->descOutros.trimmed();
            // the left half says "NFC-e", the right one "NFC-E": fixed below by the position
            docs << Doc{QStringLiteral("NFC-e ") + numeroDaChave(k), chaveAgrupada(k), {}};
            break;
        }
        default: docs << Doc{QStringLiteral("Outros"), rem, o->descOutros.trimmed().left(25) + QStringLiteral(" Doc.: ") + o->nDoc};
        }
    }
    for (int e = 0; e < ant.Count(); ++e) {
        // Within one issuer the paper documents of all its groups come first and the electronic
        // ones follow, which is why the same groups are walked twice.
        const auto* emi = ant.Items(e);
        for (int k = 0; k < emi->idDocAnt.Count(); ++k)
            for (int p = 0; p < emi->idDocAnt.Items(k)->idDocAntPap.Count(); ++p) {
                const auto* pap = emi->idDocAnt.Items(k)->idDocAntPap.Items(p);
                // A paper document is identified by its issuer plus series and number, for example
                // "1-4567", so it fills both the issuer and the document column.
                docs << Doc{tipoAnterior(pap->tpDoc), formatarCNPJCPF(emi->CNPJCPF), pap->serie + u'-' + pap->nDoc};
            }
        for (int k = 0; k < emi->idDocAnt.Count(); ++k)
            for (int p = 0; p < emi->idDocAnt.Items(k)->idDocAntEle.Count(); ++p) {
                const auto* ele = emi->idDocAnt.Items(k)->idDocAntEle.Items(p);
                // The key sits in a different field depending on the layout version: chave below
                // 3, chCTe from 3 on. The key takes the issuer column, so the issuer's CNPJ is not
                // printed apart.
                docs << Doc{QStringLiteral("CT-E"), chaveAgrupada(c.infCTe.versao < 3 ? ele->chave : ele->chCTe), {}};
            }
    }
    // An even index opens a row with its left half, and the odd index after it fills the right
    // half of that same row. Index 0 has opened a row before last() is first called, so the list
    // is not empty at that point.
    for (qsizetype p = 0; p < docs.size(); ++p) {
        Doc x = docs[p];
        if (p % 2 == 0) {
            // The cuts match the type texts built above: "NFC-e " plus nine digits is exactly 15
            // characters and "NF-E " plus nine is 14. A longer prefix would lose digits of the
            // number.
            l.linhas << LinhaDocumento{x.tipo.left(15), x.cnpj.left(70), x.documento.left(43), {}, {}, {}};
        } else {
            // Old and new prefix both have six characters, so the text still fits the cut to 15
            // below.
            if (x.tipo.startsWith(QStringLiteral("NFC-e "))) x.tipo.replace(0, 6, QStringLiteral("NFC-E "));
            LinhaDocumento& ln = l.linhas.last();
            ln.tipo2 = x.tipo.left(15), ln.cnpjcpf2 = x.cnpj.left(70), ln.documento2 = x.documento.left(43);
        }
    }
    return l;
}

// ---------------------------------------------------------------------------------------------------
// Protocol box, observations and marks

namespace {

// The statuses that count as a final answer: 100 authorised, 101 cancelled, 110 denied, as the
// captions in ProtocoloCabecalho show. The contingency texts and the mark over the observations
// depend on this same test.
bool autorizadoOuFinal(int cStat) { return cStat == 100 || cStat == 101 || cStat == 110; }

}  // namespace

// Chooses caption and value of the protocol box. The contingencia flag it returns also tells
// cabecalho to draw a second barcode in place of the consultation text. An emission type not
// listed in the switch keeps the neutral caption and an empty value.
Protocolo ProtocoloCabecalho(const TCTe& c, const RIDOzCTeDACTEClass& d)
{
    Protocolo p{QStringLiteral("N. PROTOCOLO"), {}, false};
    const int st = c.procCTe.cStat;
    // The caption follows the status even on a print without fiscal value, but in that case the
    // lambda returns before the number is filled in, so the box stays blank.
    auto normal = [&] {
        if (st == 100) p.rotulo = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
        else if (st == 101) p.rotulo = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
        else if (st == 110) p.rotulo = QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO");
        if (d.SemValorFiscal) return;
        // The number comes first and the time of receipt is appended after three spaces when there
        // is one. Without a receipt time the number stands alone.
        p.valor = c.procCTe.nProt;
        // the authorisation on the wall clock of the emission, so both show in one zone
        if (!c.procCTe.dhRecbto.isZero()) p.valor += QStringLiteral("   ") + dataHora(noFusoDaEmissao(c.procCTe.dhRecbto, c.ide.dhEmi));
    };
    // Both the caption and the value change to the contingency data key. cabecalho asks for the
    // same key again for its bars, so the printed digits and the barcode must keep coming from
    // ChaveContingencia.
    auto contingencia = [&] {
        p.contingencia = true;
        p.rotulo = QStringLiteral("DADOS DO CT-E");
        p.valor = FormatarChaveAcesso(d.ChaveContingencia(c));
    };
    switch (c.ide.tpEmis) {
    case teNormal:
    case teSCAN:
    case teSVCRS:
    case teSVCSP: normal(); break;
    case teContingencia:
    case teFSDA:
        // A contingency CT-e that has since got a final answer is shown like a normal one. With
        // teFSDA, status 0 gives the contingency key and status 100 gives the protocol.
        if (autorizadoOuFinal(st)) normal();
        else contingencia();
        break;
    // Here the status is not consulted: the box keeps the contingency key even when cStat is 100.
    case teDPEC: contingencia(); break;
    default: break;
    }
    return p;
}

// Text of the A4 observations box: the document's own observations, then the contingency notices
// that apply, one per line. The A5 layout builds its own text in observacoesA5, so a change of
// wording here does not reach it.
QString TextoObservacoes(const TCTe& c, const RIDOzCTeDACTEClass& d)
{
    QStringList l;
    l << TrocarBR(c.Compl.xObs);
    const TpcnTipoEmissao te = c.ide.tpEmis;
    // The notice disappears once the document has status 100, 101 or 110, because from then on the
    // print no longer stands in for a pending authorisation.
    if ((te == teContingencia || te == teDPEC || te == teFSDA) && !autorizadoOuFinal(c.procCTe.cStat))
        l << QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
    // This line depends on the option EPECEnviado and not on the status, so it can appear with or
    // without the notice above it.
    if (te == teDPEC && d.EPECEnviado) l << QStringLiteral("EPEC regularmente recebida pela Receita Federal do Brasil");
    QString t = LimitarTexto(l.join(u'\n'));
    // A semicolon in the text is a line break for the print. The exchange is one character for
    // one, so doing it after LimitarTexto does not alter the length that was checked.
    t.replace(u';', u'\n');
    if (l.size() == 1 && l.first().isEmpty()) t.clear();
    return t;
}

// Large grey words printed across the observations. Reasons are tested from the strongest down:
// the option without fiscal value, then the test environment, then the status. An empty result
// means no mark, and observacoes then also drops the minimum height it reserves for it.
QString MarcaObservacoes(const TCTe& c, const RIDOzCTeDACTEClass& d)
{
    if (d.SemValorFiscal) return QStringLiteral("SEM VALOR FISCAL");
    const int st = c.procCTe.cStat;
    // In the test environment the status is not looked at. Whether there is a protocol number
    // decides between the "not sent" wording and the plain test wording.
    if (c.ide.tpAmb == taHomologacao)
        return c.procCTe.nProt.isEmpty() ? QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO")
                                         : QStringLiteral("CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO");
    QString m;
    // A status below 1 stands for no answer yet. The mark then appears while the protocol number
    // is empty; with a number present nothing is printed across the box.
    if (st < 1) {
        if (c.procCTe.nProt.isEmpty()) m = QStringLiteral("CT-e NÃO ENVIADO, SEM VALOR FISCAL");
        return m;
    }
    // The three tests overwrite one another, so the last that holds wins. Status 101 gives the
    // cancelled mark, 110 the denied one, and a status outside 100, 101 and 110 prints the reason
    // text of the answer. Status 100 without the Cancelada option leaves the mark empty.
    if (st == 101 || d.Cancelada) m = QStringLiteral("CT-e CANCELADO");
    if (st == 110) m = QStringLiteral("CT-e DENEGADO");
    if (!autorizadoOuFinal(st)) m = c.procCTe.xMotivo;
    return m;
}

// ---------------------------------------------------------------------------------------------------
// The A4 layout

namespace {

// Nominal width of the print area. It is only a starting value, since the constructor of Leiaute
// works out the real width from the paper and its margins.
constexpr double W = 742;
constexpr double kAlturaParte = 60;

// Builds a face from the few settings this layout varies. It stands above the constants below
// because they call it when they are initialised.
Fonte fonte(double pontos, bool negrito = false, const QString& familia = QStringLiteral("Times New Roman"))
{
    Fonte f;
    f.familia = familia;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}
// Captions use this smallest face. celula and coluna reserve 8 units for it, so a larger size
// would run into the value that starts right below.
const Fonte kRotulo = fonte(5.25);
const Fonte kValor = fonte(7.5);
const Fonte kValorN = fonte(7.5, true);
const Fonte kTituloCaixa = fonte(6.75, true);

// The code is padded to four digits and followed by the nature of the operation; both page sizes
// and the OS header print this same text.
QString cfop(const TCTe& c) { return zeros(c.ide.CFOP, 4) + QStringLiteral(" - ") + c.ide.natOp; }
// Reduces the input to digits before formatting, so a number stored with or without punctuation
// comes out in one form.
QString cnpjcpf(const QString& d) { return formatarCNPJCPF(digitos(d)); }
QString numero(const TCTe& c) { return numeroAgrupado(c.ide.nCT); }

// Who answers for the insurance, worded for the travel insurance table. The cargo section takes
// its wording from TpRspSeguroToStrText instead. A value outside the list gives an empty cell.
QString respSeguro(TpcteRspSeg r)
{
    switch (r) {
    case rsRemetente: return QStringLiteral("Remetente");
    case rsExpedidor: return QStringLiteral("Expedidor");
    case rsRecebedor: return QStringLiteral("Recebedor");
    case rsDestinatario: return QStringLiteral("Destinatário");
    case rsEmitenteCTe: return QStringLiteral("Emitente");
    case rsTomadorServico: return QStringLiteral("Tomador");
    default: return {};
    }
}

// State shared by the section methods of both page sizes: the report being filled, the document,
// the options and the few facts derived from them. It keeps references to the document and the
// options, so both must outlive it; the builders use it as a local and hand out just the report.
// Coordinates are in units of 1/96 inch and count from the top of the band concerned.
class Leiaute {
public:
    Leiaute(const TCTe& c, const RIDOzCTeDACTeRL& d, bool a5) : c(c), d(d), a5(a5)
    {
        r = std::make_shared<Relatorio>();
        r->papel = a5 ? Papel::a5(true) : Papel::a4();
        // The margins have to be settled before the width is taken further down, since the width
        // is the paper minus both of them.
        TDFeReportFortes::AjustarMargem(*r, d);
        // The barcodes name this parameter instead of carrying the key themselves, so the receipt
        // and the header encode the same digits. They are taken from the Id without its letters.
        r->setParametro(QStringLiteral("pChave"), digitos(c.infCTe.Id));
        // Millimetres become units at 96 to the inch, less one unit at the right edge. Paper 210
        // mm wide with margins of 5 mm on each side gives 200 × 96 / 25.4 - 1, about 754.9.
        // Sections place their last box against this value, so they follow a change of margins.
        largura = (r->papel.tamanhoMm.width() - r->papel.margemEsquerda - r->papel.margemDireita) * 96.0 / 25.4 - 1;
        // Model 67 is the CT-e OS, the variant for other services. It swaps several sections:
        // partes and carga give way to partesOS and servicosOS.
        os = c.ide.modelo == 67;
        // Version 3 of the layout dropped payment form, cargo insurance and some road data from
        // these boxes; the sections ask this flag to choose between the two sets.
        v3 = c.infCTe.versao >= 3;
        tipo = c.ide.tpCTe;
    }

    // Shared ownership lets the report survive this object, which is gone by the time the caller
    // prints.
    std::shared_ptr<Relatorio> r;
    const TCTe& c;
    const RIDOzCTeDACTeRL& d;
    bool a5;
    double largura = W;
    bool os = false, v3 = true;
    TpcteTipoCTe tipo;
    // Total shown in the A5 page number. montarA5 sets it before cabecalhoA5 runs, because the
    // header copies it at that moment.
    int paginasA5 = 1;

    // True for a normal CT-e and for a GTV-e alike; it decides whether the section of the
    // transport mode prints.
    bool normal() const { return tipo == tcNormal || tipo == tcGTVe; }

    // A framed box with its caption and value.
    void celula(Banda& b, const QString& nome, double x, double y, double w, double h, const QString& rotulo, const QString& valor,
                const Fonte& fv = kValor, Alinhamento a = Alinhamento::Esquerda)
    {
        // The name is a stem: "_q" marks the frame, "_r" the caption and the bare name the value.
        // Stems must therefore differ within a band, or the items would share names.
        b.retangulo(nome + QStringLiteral("_q"), QRectF(x, y, w, h), 0.5);
        b.texto(nome + QStringLiteral("_r"), QRectF(x + 2, y + 1, w - 4, 8), rotulo, kRotulo);
        // The value starts 9 units down and gets the height minus 10, so a box 24 high leaves 14
        // for it. An empty value creates no item at all, which is how the boxes to be filled in by
        // hand are made.
        if (!valor.isEmpty()) b.texto(nome, QRectF(x + 2, y + 9, w - 4, h - 10), valor, fv, a);
    }
    // A column of lines under a caption; the height it took.
    double coluna(Banda& b, const QString& nome, double x, double y, double w, const QString& rotulo, const QStringList& linhas,
                  Alinhamento a = Alinhamento::Esquerda)
    {
        // Unlike celula, this draws no frame. The caller draws one frame around all columns of the
        // table and the rules between them.
        b.texto(nome + QStringLiteral("_r"), QRectF(x + 2, y + 1, w - 4, 8), rotulo, kRotulo);
        const double lh = alturaLinha(kValor);
        if (!linhas.isEmpty()) {
            // The memo is exactly as high as its lines. Columns of one table keep their rows level
            // because they start at the same height and use the same face.
            Item& m = b.memo(nome, QRectF(x + 2, y + 10, w - 4, lh * linhas.size()), linhas.join(u'\n'), kValor, false);
            m.alinhamento = a;
        }
        // An empty list counts as one line. The callers size their bands with the same minimum, so
        // a table without data still shows an empty row under its captions.
        return 10 + lh * std::max<qsizetype>(1, linhas.size()) + 2;
    }
    // Bands of this role hold the body of page 1. The reference returned is what the section goes
    // on to draw into.
    Banda& titulo(const QString& nome, double altura) { return r->adicionarBanda(PapelBanda::Titulo, nome, altura); }
    // A new page before the continuation band that follows.
    void quebra(const QString& nome) { r->adicionarBanda(PapelBanda::Resumo, nome + QStringLiteral("_quebra"), 0).novaPaginaDepois = true; }
    // The bar is 11 units high, and that is where the 11 comes from in the heights and offsets of
    // the sections: their content starts right below it.
    void tituloCaixa(Banda& b, const QString& nome, double y, const QString& texto)
    {
        b.retangulo(nome + QStringLiteral("_q"), QRectF(0, y, largura, 11), 0.5);
        b.texto(nome, QRectF(0, y + 1, largura, 9), texto, kTituloCaixa, Alinhamento::Centro);
    }

    void canhoto();
    void cabecalho();
    QStringList dadosEmitente(bool reduzido) const;
    void caixaEmitente(Banda& b, double largura, double altura, bool reduzido);
    void partes();
    void partesOS();
    void carga();
    void complementado();
    void perigosos();
    void servicosOS();
    void valores();
    void impostos(Banda& b, double y, double altura);
    void documentos();
    void anulado(const QString& sufixo = {}, bool continuacao = false);
    void fluxo();
    void observacoes();
    void veiculosNovos();
    void seguroViagem();
    void modais();
    void fisco();
    void rodape();
    void montar();
    // A5
    void reciboA5(bool rodape);
    void cabecalhoA5();
    void partesA5();
    void cargaA5();
    void valoresA5();
    void observacoesA5();
    void documentosA5();
    void sistemaA5();
    void montarA5();

    void bloco(Banda& b, const QString& prefixo, double x, double y, double w, const QString& titulo, const QString& nome,
               const QString& doc, const QString& ie, const QString& fone, const cte::TEndereco* e, const QString& pais = QStringLiteral("PAÍS"));
private:
    void bandaLinhas(const QString& nome, const QList<LinhaDocumento>& linhas, const ListaDocumentos& lista, bool continuacao);
};

// The receipt stub that the consignee signs, in one of three shapes: with barcode, for air
// freight, or the ordinary one. It goes into the page header or the page footer according to
// PosCanhoto, limited to the first page in both cases.
void Leiaute::canhoto()
{
    const bool barra = d.PosCanhotoLayout == prlBarra;
    const bool aereo = c.ide.modal == mdAereo;
    // The barcode shape prints for every type of CT-e. The other two are held back for types such
    // as cancellation or substitution, which end here without adding a band.
    const bool comCanhoto = tipo == tcNormal || tipo == tcComplemento || tipo == tcGTVe;
    if (!barra && !comCanhoto) return;
    const bool rodape = d.PosCanhoto == prRodape;
    const PapelBanda papel = rodape ? PapelBanda::RodapePagina : PapelBanda::CabecalhoPagina;
    const QString frase = QStringLiteral(
        "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE");
    auto divisor = [&] {
        Banda& dv = r->adicionarBanda(papel, QStringLiteral("rlb_01_Recibo_Divisor"), 10);
        // Page headers and footers repeat on each page. Without this rule the dashed cutting line,
        // and the stubs below that set the same rule, would appear again on the continuation
        // pages.
        dv.regra = RegraPagina::SomentePrimeira;
        // Dashes of 3 units every 6, drawn one by one. The position is part of the name, so each
        // dash has its own.
        for (double x = 0; x < largura; x += 6) dv.linha(QStringLiteral("div_%1").arg(int(x)), QPointF(x, 5), QPointF(x + 3, 5), 0.5);
    };
    // The cutting line has to lie between stub and document. It comes before a stub at the foot
    // and, at the end of the method, after a stub at the head.
    if (rodape) divisor();
    // Left empty when the option is off, so the later tests on resumo cover both the option and a
    // summary that comes back empty.
    const QString resumo = d.ExibeResumoCanhoto ? d.GetTextoResumoCanhoto(c) : QString();
    if (barra) {
        // The summary needs a line of its own, so both the band and the start of the boxes move
        // down. With it the boxes run from 24 to 83 in a band of 85, without it from 14 to 63 in a
        // band of 65.
        const double h = d.ExibeResumoCanhoto ? 85 : 65;
        Banda& b = r->adicionarBanda(papel, QStringLiteral("rlb_02_Recibo_Barra"), h);
        b.regra = RegraPagina::SomentePrimeira;
        b.retangulo(QStringLiteral("rb_q"), QRectF(0, 0, largura, h - 2), 0.5);
        b.texto(QStringLiteral("rllFraseBarra"), QRectF(2, 2, largura - 250, 9), frase, fonte(6));
        if (!resumo.isEmpty()) b.texto(QStringLiteral("rllResumoBarra"), QRectF(2, 12, largura - 250, 9), resumo, fonte(6));
        const double y = d.ExibeResumoCanhoto ? 24 : 14;
        celula(b, QStringLiteral("rllDataRecebimento"), 0, y, 150, h - 2 - y, QStringLiteral("DATA DE RECEBIMENTO"), {});
        // The signature box takes what is left between the date, 150 wide, and the last 250 units,
        // which hold number and barcode.
        celula(b, QStringLiteral("rllIdentRecebedor"), 150, y, largura - 400, h - 2 - y, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), {});
        const double x = largura - 248;
        b.texto(QStringLiteral("rllCTeBarra"), QRectF(x, 2, 60, 12), QStringLiteral("CT-e"), fonte(9, true, QStringLiteral("Arial")));
        b.texto(QStringLiteral("rllNumBarra"), QRectF(x + 60, d.ExibeResumoCanhoto ? 20 : 2, 186, 12),
                QStringLiteral("N. ") + numero(c) + QStringLiteral("  SÉRIE: ") + QString::number(c.ide.serie), fonte(8, true));
        // Anchored to the bottom of the band, so it stays clear of the number above, which is
        // placed lower when there is a summary.
        b.codigoBarras(QStringLiteral("rliBarraCanhoto"), QRectF(x + 10, h - 40, 224, 36), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));
    } else if (aereo) {
        Banda& b = r->adicionarBanda(papel, QStringLiteral("rlb_04_Recibo_Aereo"), 118);
        b.regra = RegraPagina::SomentePrimeira;
        b.retangulo(QStringLiteral("ra_q"), QRectF(0, 0, largura, 116), 0.5);
        b.texto(QStringLiteral("rllFraseAereo"), QRectF(2, 2, largura - 4, 10), frase, fonte(6.75));
        b.memo(QStringLiteral("rllLeiAereo"), QRectF(2, 13, largura - 4, 40),
               QStringLiteral("O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de 19/12/1986), "
                              "especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, 244, 262 e 264, de cujo "
                              "teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / Remetente aceita como corretas todas as "
                              "especificações impressas, manuscritas, datilografadas ou carimbadas neste conhecimento, certificando que os artigos "
                              "perigosos descritos pela regulamentação da I.C.A.O. foram devidamente informados e acondicionados para transporte Aéreo."),
               fonte(6), false);
        const double m = largura / 2;
        // Two equal halves with the same four boxes: sender on the left, receiver on the right.
        // The name stems differ by half, and the values are left empty to be written by hand. Two
        // rows of 25 from height 65 end at 115, just inside the frame.
        for (int k = 0; k < 2; ++k) {
            const double x = k * m;
            const QString p = k == 0 ? QStringLiteral("rllExp") : QStringLiteral("rllDest");
            b.texto(p + QStringLiteral("Tit"), QRectF(x + 2, 55, m - 4, 9),
                    k == 0 ? QStringLiteral("EXPEDIDOR / REMETENTE") : QStringLiteral("DESTINATÁRIO / RECEBEDOR"), kTituloCaixa, Alinhamento::Centro);
            celula(b, p + QStringLiteral("Nome"), x, 65, m * 0.6, 25, QStringLiteral("NOME"), {});
            celula(b, p + QStringLiteral("RG"), x + m * 0.6, 65, m * 0.4, 25, QStringLiteral("RG"), {});
            celula(b, p + QStringLiteral("DataHora"), x, 90, m * 0.4, 25, QStringLiteral("DATA / HORA"), {});
            celula(b, p + QStringLiteral("Assinatura"), x + m * 0.4, 90, m * 0.6, 25, QStringLiteral("ASSINATURA"), {});
        }
    } else {
        Banda& b = r->adicionarBanda(papel, QStringLiteral("rlb_03_Recibo"), 58);
        b.regra = RegraPagina::SomentePrimeira;
        b.retangulo(QStringLiteral("rc_q"), QRectF(0, 0, largura, 56), 0.5);
        // In this shape the summary takes the place of the declaration, since there is one line
        // for both. The barcode shape prints the two together.
        if (resumo.isEmpty()) b.texto(QStringLiteral("rllFrase"), QRectF(2, 2, largura - 4, 9), frase, fonte(6));
        else b.texto(QStringLiteral("rllResumoCanhoto"), QRectF(2, 2, largura - 4, 9), resumo, fonte(6)).fundo = Qt::white;
        // Column edges as fractions of the width: name and RG up to 30 %, signature up to 55 %,
        // arrival and departure up to 82 %, number and series in the rest.
        const double x2 = largura * 0.3, x3 = largura * 0.55, x4 = largura * 0.82;
        celula(b, QStringLiteral("rllNomeCanhoto"), 0, 12, x2, 22, QStringLiteral("NOME"), {});
        celula(b, QStringLiteral("rllRGCanhoto"), 0, 34, x2, 22, QStringLiteral("RG"), {});
        celula(b, QStringLiteral("rllAssinatura"), x2, 12, x3 - x2, 44, QStringLiteral("ASSINATURA / CARIMBO"), {});
        // The underscores are a printed pattern for writing date and time by hand, so they are
        // passed as the value of the box.
        celula(b, QStringLiteral("rllChegada"), x3, 12, x4 - x3, 22, QStringLiteral("CHEGADA DATA/HORA"), QStringLiteral("__/__/__    __:__"));
        celula(b, QStringLiteral("rllSaida"), x3, 34, x4 - x3, 22, QStringLiteral("SAÍDA DATA/HORA"), QStringLiteral("__/__/__    __:__"));
        b.retangulo(QStringLiteral("rllCTeCanhoto_q"), QRectF(x4, 12, largura - x4, 44), 0.5);
        b.texto(QStringLiteral("rllCTeCanhoto"), QRectF(x4 + 2, 14, largura - x4 - 4, 12), os ? QStringLiteral("CT-E OS") : QStringLiteral("CT-E"),
                fonte(9, true), Alinhamento::Centro);
        b.texto(QStringLiteral("rllNumCanhoto"), QRectF(x4 + 2, 28, largura - x4 - 4, 12), QStringLiteral("N. ") + numero(c), fonte(8, true));
        b.texto(QStringLiteral("rllSerieCanhoto"), QRectF(x4 + 2, 42, largura - x4 - 4, 12), QStringLiteral("SÉRIE: ") + QString::number(c.ide.serie),
                fonte(8, true));
    }
    if (!rodape) divisor();
}

// The issuer's lines under its name; the A5 joins CNPJ and IE, shows the site bare and no e-mail.
QStringList Leiaute::dadosEmitente(bool reduzido) const
{
    const cte::TEnderEmit& e = c.Emit.enderEmit;
    QStringList l;
    // A house number that is empty or "0" is left out together with its comma: "Rua A" with "0"
    // prints "Rua A", with "120" it prints "Rua A, 120".
    l << e.xLgr + (e.nro == QLatin1String("0") || e.nro.isEmpty() ? QString() : QStringLiteral(", ") + e.nro);
    if (!e.xCpl.isEmpty()) l << e.xCpl;
    if (!e.xBairro.isEmpty()) l << e.xBairro;
    l << QStringLiteral("CEP: ") + formatarCEP(e.CEP) + QStringLiteral(" - ") + e.xMun + QStringLiteral(" - ") + e.UF;
    // The reduced form saves a line by joining the two registrations, as its box is 98 units high
    // against 121 in the A4 header.
    if (reduzido) l << QStringLiteral("CNPJ: ") + cnpjcpf(c.Emit.CNPJ) + QStringLiteral("  INSCRIÇÃO ESTADUAL: ") + c.Emit.IE;
    else l << QStringLiteral("CNPJ: ") + cnpjcpf(c.Emit.CNPJ) << QStringLiteral("INSCRIÇÃO ESTADUAL: ") + c.Emit.IE;
    l << QStringLiteral("TELEFONE: ") + formatarFone(e.fone);
    // Site and e-mail are tested after trimming, so a setting made of blanks does not leave an
    // empty line in the box.
    if (!d.Site.trimmed().isEmpty()) l << (reduzido ? d.Site : QStringLiteral("SITE: ") + d.Site);
    if (!reduzido && !d.Email.trimmed().isEmpty()) l << QStringLiteral("E-MAIL: ") + d.Email;
    return l;
}

// The issuer's box: the logo expanded over it, or the name and data beside the logo when one loads (a
// logo that does not load leaves its place to the data).
void Leiaute::caixaEmitente(Banda& b, double we, double alto, bool reduzido)
{
    b.retangulo(QStringLiteral("emit_q"), QRectF(0, 0, we, alto), 0.5);
    QImage logo;
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo, d.Logo);
    // An expanded logo fills the whole box and ends the method, so name and address are not
    // printed as text. Should the image fail to load, the ordinary text below is used even with
    // the option on.
    if (temLogo && d.ExpandeLogoMarca) {
        Item& img = b.imagem(QStringLiteral("rliLogo"), QRectF(2, 2, we - 4, alto - 4), logo);
        TDFeReportFortes::AjustarLogo(img, d.ExpandeLogoMarcaConfig());
        return;
    }
    // The logo is a square that takes the height left under the name. In the A4 box that is 121 -
    // 16 - 20 = 85, in the A5 box 98 - 13 - 20 = 65.
    const double nome = reduzido ? 13 : 16, lado = alto - nome - 20;
    b.texto(QStringLiteral("rlmRazaoSocial"), QRectF(2, 2, we - 4, nome - 2), c.Emit.xNome, fonte(reduzido ? 8 : 9, true), Alinhamento::Centro);
    // The text starts 6 units past the side of the logo, at 91 on A4, or at the left edge when
    // there is none. Its width is counted from this x, so it takes whatever the logo leaves free.
    const double x = temLogo ? lado + 6 : 2;
    if (temLogo) b.imagem(QStringLiteral("rliLogo"), QRectF(2, nome + 4, lado, lado), logo);
    b.memo(QStringLiteral("rlmDadosEmitente"), QRectF(x, nome + 2, we - x - 2, alto - nome - 4), dadosEmitente(reduzido).join(u'\n'),
           fonte(reduzido ? 6.5 : 7), false);
}

// The A4 header, which repeats on every page as it sets no page rule. The issuer and the type
// boxes fill a left column of 311 units. Title, numbers, bars and key share the rest, and the
// protocol runs across the bottom.
void Leiaute::cabecalho()
{
    const double h = 206;
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_05_Cabecalho"), h);
    const double we = 311;
    caixaEmitente(b, we, 121, false);
    // title, modal, numbers
    const double xt = we, wt = 168;
    b.retangulo(QStringLiteral("tit_q"), QRectF(xt, 0, wt, 48), 0.5);
    b.texto(QStringLiteral("rllTituloDACTE"), QRectF(xt, 2, wt, 14), os ? QStringLiteral("DACTE OS") : QStringLiteral("DACTE"), fonte(11, true),
            Alinhamento::Centro);
    b.memo(QStringLiteral("rllDescricaoDACTE"), QRectF(xt + 2, 17, wt - 4, 28),
           os ? QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços")
              : QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
           fonte(6.75), false).alinhamento = Alinhamento::Centro;
    celula(b, QStringLiteral("rllModal"), xt + wt, 0, largura - xt - wt, 48, QStringLiteral("MODAL"), TpModalToStrText(c.ide.modal), kValorN,
           Alinhamento::Centro);
    const double y1 = 48;
    // The number row is measured in sevenths of the right-hand side. The boxes use 0.8 + 0.8 + 1.4
    // + 0.8 + 1.6 = 5.4 of them, and the last box is sized by subtraction so that the row ends
    // exactly at the edge.
    const double wn = (largura - we) / 7;
    celula(b, QStringLiteral("rllModelo"), we, y1, wn * 0.8, 24, QStringLiteral("MODELO"), QString::number(c.ide.modelo));
    celula(b, QStringLiteral("rllSerie"), we + wn * 0.8, y1, wn * 0.8, 24, QStringLiteral("SÉRIE"), QString::number(c.ide.serie));
    celula(b, QStringLiteral("rllNumeroCte"), we + wn * 1.6, y1, wn * 1.4, 24, QStringLiteral("NÚMERO"), numero(c), fonte(9.75, true));
    b.retangulo(QStringLiteral("rllPageNumber_q"), QRectF(we + wn * 3, y1, wn * 0.8, 24), 0.5);
    b.texto(QStringLiteral("rllPageNumber_r"), QRectF(we + wn * 3 + 2, y1 + 1, wn * 0.8 - 4, 8), QStringLiteral("FOLHA"), kRotulo);
    // An expression for the report to work out while printing, since neither the current page nor
    // the total is known while the bands are being built.
    b.campo(QStringLiteral("rllPageNumber"), QRectF(we + wn * 3 + 2, y1 + 9, wn * 0.8 - 4, 14),
            a5 ? QStringLiteral("Param.pFolhaA5") : QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"), kValor);
    celula(b, QStringLiteral("rllEmissao"), we + wn * 3.8, y1, wn * 1.6, 24, QStringLiteral("DATA E HORA DE EMISSÃO"), dataHora(c.ide.dhEmi));
    celula(b, QStringLiteral("rllInscSuframa"), we + wn * 5.4, y1, largura - we - wn * 5.4, 24, QStringLiteral("INSC. SUFRAMA DO DESTINATÁRIO"),
           c.dest.ISUF);
    // barcode, key, QR
    const QString qr = c.infCTeSupl.qrCodCTe.trimmed();
    // Without a QR code its width is zero, and the bars, the key and the box under them stretch to
    // the right edge. With one they give up 84 units, and the code is a square of 78.
    const double wq = qr.isEmpty() ? 0 : 84;
    const double wb = largura - we - wq;
    b.retangulo(QStringLiteral("barra_q"), QRectF(we, 72, wb, 49), 0.5);
    // the bars keep a quiet zone of 20 units from the rules each side, or readers lose the start
    b.codigoBarras(QStringLiteral("rliBarCode"), QRectF(we + 20, 75, wb - 40, 43), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));
    if (!qr.isEmpty()) {
        // The code reads its content through this parameter, in the same way as the bars read the
        // key.
        r->setParametro(QStringLiteral("pQRCode"), c.infCTeSupl.qrCodCTe);
        b.retangulo(QStringLiteral("qr_q"), QRectF(largura - wq, 72, wq, 110), 0.5);
        b.qrCode(QStringLiteral("imgQRCode"), QRectF(largura - wq + 3, 85, wq - 6, wq - 6), QStringLiteral("Param.pQRCode"), QStringLiteral("UTF-8"));
    }
    celula(b, QStringLiteral("rllChave"), we, 121, wb, 24, QStringLiteral("Chave de acesso"), FormatarChaveAcesso(digitos(c.infCTe.Id)), kValorN,
           Alinhamento::Centro);
    const Protocolo p = ProtocoloCabecalho(c, d);
    // One area, two uses: a second barcode for a document issued in contingency, or the address
    // for consulting an ordinary one. Both are 37 high from 145, so the protocol row starts at 182
    // in either case.
    if (p.contingencia) {
        // Without this parameter the second barcode would have nothing to encode; it is set just
        // for the contingency case.
        r->setParametro(QStringLiteral("pContingencia"), d.ChaveContingencia(c));
        b.retangulo(QStringLiteral("cont_q"), QRectF(we, 145, wb, 37), 0.5);
        b.codigoBarras(QStringLiteral("rliBarCodeContingencia"), QRectF(we + 20, 147, wb - 40, 33), TipoCodigoBarras::Code128,
                       QStringLiteral("Param.pContingencia"));
    } else {
        b.retangulo(QStringLiteral("aut_q"), QRectF(we, 145, wb, 37), 0.5);
        b.texto(QStringLiteral("rllConsulta1"), QRectF(we + 2, 150, wb - 4, 12),
                QStringLiteral("Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz"), fonte(7), Alinhamento::Centro);
        b.texto(QStringLiteral("rllConsulta2"), QRectF(we + 2, 163, wb - 4, 12), QStringLiteral("Autorizadora, ou em ") + d.URLConsulta, fonte(7),
                Alinhamento::Centro);
    }
    // types and protocol
    const double y2 = 121;
    celula(b, QStringLiteral("rllTipoCte"), 0, y2, we / 2, 24, QStringLiteral("TIPO DO CT-E"), tpCTToStrText(c.ide.tpCTe));
    celula(b, QStringLiteral("rllTipoServico"), we / 2, y2, we / 2, 24, QStringLiteral("TIPO DO SERVIÇO"), TpServToStrText(c.ide.tpServ));
    QString r1, v1, r2, v2;
    // The same two boxes carry different data by version: payer and payment form below 3, the CFOP
    // for an OS document, and the globalised CT-e indicator for the others.
    if (!v3) {
        r1 = QStringLiteral("TOMADOR DO SERVIÇO");
        // The payer may be given in either of two groups. A name in toma4 shows that this group is
        // the one in use; otherwise the code comes from toma03.
        v1 = TpTomadorToStrText(c.ide.toma4.xNome.isEmpty() ? c.ide.toma03.Toma : c.ide.toma4.toma);
        r2 = QStringLiteral("FORMA DE PAGAMENTO");
        v2 = tpforPagToStrText(c.ide.forPag);
    } else if (os) {
        r1 = QStringLiteral("CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO");
        v1 = cfop(c);
    } else {
        r1 = QStringLiteral("INDICADOR DO CT-E GLOBALIZADO");
        r2 = QStringLiteral("INFORMAÇÕES DO CT-E GLOBALIZADO");
        const bool glob = c.ide.indGlobalizado == tiSim;
        v1 = glob ? QStringLiteral("SIM") : QStringLiteral("NÃO");
        // The explanatory text is filled in only next to a "SIM"; next to "NÃO" the box keeps its
        // caption alone.
        if (glob) v2 = c.infCTeNorm.infGlobalizado.xObs.trimmed();
    }
    // The OS document has a single entry here, so its box spans the whole column. Its CFOP belongs
    // in the header because partes, which prints it for the other models, does not run for an OS.
    if (os) celula(b, QStringLiteral("rllTomadorServico"), 0, y2 + 24, we, 37, r1, v1);
    else {
        celula(b, QStringLiteral("rllTomadorServico"), 0, y2 + 24, we / 2, 37, r1, v1);
        celula(b, QStringLiteral("rllFormaPagamento"), we / 2, y2 + 24, we / 2, 37, r2, v2);
    }
    celula(b, QStringLiteral("rllProtocolo"), 0, 182, largura, 22, p.rotulo, p.valor, kValorN, Alinhamento::Centro);
}

// The complement and the district of an address, the parts it has joined by " - ".
QString complementoEBairro(const cte::TEndereco& e)
{
    QStringList partes;
    // The braced list owns the two trimmed copies for as long as the loop runs, so the reference
    // stays valid. A complement without a district gives just the complement, with no stray dash.
    for (const QString& parte : {e.xCpl.trimmed(), e.xBairro.trimmed()})
        if (!parte.isEmpty()) partes << parte;
    return partes.join(QStringLiteral(" - "));
}

// Lets a caller append an optional part: an empty text adds nothing, and a filled one brings its
// own separator.
QString comTraco(const QString& texto) { return texto.isEmpty() ? QString() : QStringLiteral(" - ") + texto; }

// Draws one party of the transport in a box of fixed height. The px argument is the stem of all
// the item names, so the boxes in one band need different stems. The caption for the country is a
// parameter because the callers spell it in two ways.
void Leiaute::bloco(Banda& b, const QString& px, double x, double y, double w, const QString& tit, const QString& nome, const QString& doc,
                    const QString& ie, const QString& fone, const cte::TEndereco* e, const QString& pais)
{
    b.retangulo(px + QStringLiteral("_q"), QRectF(x, y, w, kAlturaParte), 0.5);
    b.texto(px + QStringLiteral("_t"), QRectF(x + 2, y + 1, 70, 9), tit, kRotulo);
    // Frame and title are already drawn, so a party that is absent still leaves its empty box. The
    // pointer is tested before the lines below read the address through it.
    if (nome.isEmpty() || !e) return;
    const double lh = 9.3;
    // Draws caption and value on line n of the box. xr shifts the pair to the right for a second
    // one on the same line, and wr limits its width; zero means up to the right edge.
    auto linha = [&](int n, const QString& rot, const QString& val, double xr = 0, double wr = 0) {
        const double xx = x + 2 + xr;
        // the caption whole, and the value after it, however long the caption
        const double dx = rot.isEmpty() ? 0 : std::max(52.0, larguraTexto(rot, kRotulo) + 4);
        // The names carry the line and the shift, so two pairs on one line stay apart. A caption
        // 40 units wide keeps the standard offset of 52, and one of 100 moves its value to 104.
        b.texto(px + QStringLiteral("_r%1_%2").arg(n).arg(int(xr)), QRectF(xx, y + 1 + n * lh, std::max(60.0, dx), 9), rot, kRotulo);
        // The width of the caption is taken off the width of the pair, so a value does not reach
        // into the pair beside it.
        b.texto(px + QStringLiteral("_v%1_%2").arg(n).arg(int(xr)), QRectF(xx + dx, y + n * lh, (wr > 0 ? wr : w - 4 - xr) - dx, 9.5), val, fonte(7));
    };
    // a name of the full 60 characters fits its box in a narrower or smaller face
    report::ajustarTexto(b.texto(px, QRectF(x + 72, y, w - 74, 10), nome, fonte(7, true)), 5);
    linha(1, QStringLiteral("ENDEREÇO"), e->xLgr + QStringLiteral(", ") + e->nro);
    // With no caption the offset is zero, and the complement and district start at the left edge
    // with the full width.
    linha(2, QString(), complementoEBairro(*e));
    linha(3, QStringLiteral("MUNICÍPIO"), e->xMun + QStringLiteral(" - ") + e->UF, 0, w * 0.65);
    linha(3, QStringLiteral("CEP"), formatarCEP(e->CEP), w * 0.65, w * 0.35 - 4);
    linha(4, QStringLiteral("CNPJ/CPF"), cnpjcpf(doc), 0, w * 0.5);
    linha(4, QStringLiteral("INSCRIÇÃO ESTADUAL"), ie, w * 0.5, w * 0.5 - 4);
    linha(5, pais, e->xPais, 0, w * 0.5);
    linha(5, QStringLiteral("FONE"), formatarFone(fone), w * 0.5, w * 0.5 - 4);
}

// Operation, route and the five parties of an ordinary CT-e. The OS model leaves at once, as
// partesOS covers it; exactly one of the two adds a band.
void Leiaute::partes()
{
    if (os) return;
    // Two rows of 24, two rows of party boxes and 38 for the payer make 48 + 120 + 38 = 206. The
    // payer's frame starts at 168 and is 36 high, which leaves 2 units below it.
    Banda& b = titulo(QStringLiteral("rlb_06_Partes"), 48 + kAlturaParte * 2 + 38);
    celula(b, QStringLiteral("rllNatOperacao"), 0, 0, largura, 24, QStringLiteral("CFOP - NATUREZA DA OPERAÇÃO"), cfop(c));
    celula(b, QStringLiteral("rllOrigem"), 0, 24, largura / 2, 24, QStringLiteral("ORIGEM DA PRESTAÇÃO"),
           c.ide.xMunIni + QStringLiteral(" - ") + c.ide.UFIni + QStringLiteral(" - ") + QString::number(c.ide.cMunIni));
    celula(b, QStringLiteral("rllDestino"), largura / 2, 24, largura / 2, 24, QStringLiteral("DESTINO DA PRESTAÇÃO"),
           c.ide.xMunFim + QStringLiteral(" - ") + c.ide.UFFim + QStringLiteral(" - ") + QString::number(c.ide.cMunFim));
    const double m = largura / 2, y = 48;
    bloco(b, QStringLiteral("rllRem"), 0, y, m, QStringLiteral("REMETENTE"), c.rem.xNome, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, &c.rem.enderReme);
    bloco(b, QStringLiteral("rllDest"), m, y, m, QStringLiteral("DESTINATÁRIO"), c.dest.xNome, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, &c.dest.enderDest,
          QStringLiteral("PAIS"));
    bloco(b, QStringLiteral("rllExped"), 0, y + kAlturaParte, m, QStringLiteral("EXPEDIDOR"), c.exped.xNome, c.exped.CNPJCPF, c.exped.IE, c.exped.fone,
          &c.exped.enderExped, QStringLiteral("PAIS"));
    bloco(b, QStringLiteral("rllReceb"), m, y + kAlturaParte, m, QStringLiteral("RECEBEDOR"), c.receb.xNome, c.receb.CNPJCPF, c.receb.IE, c.receb.fone,
          &c.receb.enderReceb);
    // payer, on one address line
    const Parte t = Tomador(c);
    const double yt = y + 2 * kAlturaParte;
    b.retangulo(QStringLiteral("rllToma_q"), QRectF(0, yt, largura, 36), 0.5);
    b.texto(QStringLiteral("rllToma_t"), QRectF(2, yt + 1, 90, 9), QStringLiteral("TOMADOR DO SERVIÇO"), kRotulo);
    // The payer's frame and title stay even when no payer is found. The address is reached through
    // a pointer, so it is tested together with the name before use.
    if (!t.xNome.isEmpty() && t.ender) {
        const cte::TEndereco& e = *t.ender;
        b.texto(QStringLiteral("rllTomaNome"), QRectF(94, yt, largura - 96, 10), t.xNome, fonte(7, true));
        b.texto(QStringLiteral("rllTomaEndereco"), QRectF(2, yt + 10, largura * 0.6, 10),
                QStringLiteral("ENDEREÇO: ") + e.xLgr + QStringLiteral(", ") + e.nro + comTraco(complementoEBairro(e)),
                fonte(7));
        b.texto(QStringLiteral("rllTomaMunicipio"), QRectF(largura * 0.6, yt + 10, largura * 0.25, 10),
                QStringLiteral("MUNICÍPIO: ") + e.xMun + QStringLiteral(" - ") + e.UF, fonte(7));
        b.texto(QStringLiteral("rllTomaCEP"), QRectF(largura * 0.85, yt + 10, largura * 0.15 - 2, 10), QStringLiteral("CEP: ") + formatarCEP(e.CEP),
                fonte(7));
        b.texto(QStringLiteral("rllTomaCNPJ"), QRectF(2, yt + 21, largura * 0.3, 10), QStringLiteral("CNPJ/CPF: ") + cnpjcpf(t.CNPJCPF), fonte(7));
        b.texto(QStringLiteral("rllTomaIE"), QRectF(largura * 0.3, yt + 21, largura * 0.3, 10), QStringLiteral("INSCRIÇÃO ESTADUAL: ") + t.IE, fonte(7));
        b.texto(QStringLiteral("rllTomaPais"), QRectF(largura * 0.6, yt + 21, largura * 0.2, 10), QStringLiteral("PAÍS: ") + e.xPais, fonte(7));
        b.texto(QStringLiteral("rllTomaFone"), QRectF(largura * 0.8, yt + 21, largura * 0.2 - 2, 10), QStringLiteral("FONE: ") + formatarFone(t.fone),
                fonte(7));
    }
}

// Counterpart of partes for the OS model: start and end of the service, the states on the way and
// the payer. The payer is read straight from c.toma here, not through Tomador.
void Leiaute::partesOS()
{
    if (!os) return;
    Banda& b = titulo(QStringLiteral("rlb_07_PrestacaoOS"), 24 * 2 + 40);
    celula(b, QStringLiteral("rllInicioPrestacao"), 0, 0, largura / 2, 24, QStringLiteral("INÍCIO DA PRESTAÇÃO"),
           c.ide.xMunIni + QStringLiteral(" - ") + c.ide.UFIni + QStringLiteral(" - ") + QString::number(c.ide.cMunIni));
    celula(b, QStringLiteral("rllTerminoPrestacao"), largura / 2, 0, largura / 2, 24, QStringLiteral("TÉRMINO DA PRESTAÇÃO"),
           c.ide.xMunFim + QStringLiteral(" - ") + c.ide.UFFim + QStringLiteral(" - ") + QString::number(c.ide.cMunFim));
    // The states crossed are joined in document order, such as "SP - MG - PR". An empty route
    // leaves the box with its caption.
    QStringList per;
    for (int i = 0; i < c.ide.infPercurso.Count(); ++i) per << c.ide.infPercurso.Items(i)->UFPer;
    celula(b, QStringLiteral("rllPercurso"), 0, 24, largura, 24, QStringLiteral("PERCURSO DO VEÍCULO"), per.join(QStringLiteral(" - ")));
    const cte::TToma& t = c.toma;
    b.retangulo(QStringLiteral("rllTomaOS_q"), QRectF(0, 48, largura, 40), 0.5);
    b.texto(QStringLiteral("rllTomaOS_t"), QRectF(2, 49, 90, 9), QStringLiteral("TOMADOR DO SERVIÇO"), kRotulo);
    const cte::TEndereco& e = t.enderToma;
    b.texto(QStringLiteral("rllTomaNome"), QRectF(94, 48, largura - 96, 10), t.xNome, fonte(7, true));
    b.texto(QStringLiteral("rllTomaEndereco"), QRectF(2, 58, largura * 0.6, 10),
            QStringLiteral("ENDEREÇO: ") + e.xLgr + QStringLiteral(", ") + e.nro + comTraco(complementoEBairro(e)), fonte(7));
    b.texto(QStringLiteral("rllTomaMunicipio"), QRectF(largura * 0.6, 58, largura * 0.4 - 2, 10),
            QStringLiteral("MUNICÍPIO: ") + e.xMun + QStringLiteral(" - ") + e.UF + QStringLiteral("   CEP: ") + formatarCEP(e.CEP), fonte(7));
    b.texto(QStringLiteral("rllTomaCNPJ"), QRectF(2, 69, largura * 0.4, 10), QStringLiteral("CNPJ/CPF: ") + cnpjcpf(t.CNPJCPF), fonte(7));
    b.texto(QStringLiteral("rllTomaIE"), QRectF(largura * 0.4, 69, largura * 0.3, 10), QStringLiteral("INSCRIÇÃO ESTADUAL: ") + t.IE, fonte(7));
    b.texto(QStringLiteral("rllTomaFone"), QRectF(largura * 0.7, 69, largura * 0.3 - 2, 10), QStringLiteral("FONE: ") + formatarFone(t.fone), fonte(7));
}

// Describes the cargo in two steps. The quantities, and below version 3 the insurance, are first
// sorted into columns of text, and the longest column then fixes the height of the band. Drawing
// has to wait for that, because the height is passed when the band is created.
void Leiaute::carga()
{
    if (os || !(tipo == tcNormal || tipo == tcSubstituto || tipo == tcGTVe)) return;
    const cte::TInfCarga& ic = c.infCTeNorm.infCarga;
    QStringList col[5];
    for (int i = 0; i < ic.infQ.Count(); ++i) {
        const auto* q = ic.infQ.Items(i);
        // The name of the measure is typed freely in the document, so it is compared trimmed and
        // in capitals: " Peso Bruto" still lands in the gross weight column.
        const QString med = q->tpMed.trimmed().toUpper();
        switch (q->cUnid) {
        case uKG:
        case uTON: {
            // The weight columns are captioned in kilograms, so tonnes are multiplied first: 2.5 t
            // is printed as 2500 with four decimals.
            const Decimal v = q->cUnid == uTON ? q->qCarga * 1000 : q->qCarga;
            // Weights go to column 0 when gross, to column 1 when they are the basis of
            // calculation under either of its two names, and to column 2 for other weight names.
            const int k = med == QLatin1String("PESO BRUTO") ? 0 : (med == QLatin1String("PESO BASE DE CALCULO") || med == QLatin1String("PESO BC")) ? 1 : 2;
            col[k] << decimal(v, 4);
            break;
        }
        // Volume has a column of its own whatever the measure is called. The remaining units share
        // the last column, where each line names its measure and unit because the caption cannot.
        case uM3: col[3] << decimal(q->qCarga, 4); break;
        default: col[4] << q->tpMed + QStringLiteral(": ") + decimal(q->qCarga, 4) + u' ' + UnidMedToDescricaoStr(q->cUnid);
        }
    }
    // Starting from one line keeps the empty row visible when the document lists no quantities.
    qsizetype n = 1;
    for (const auto& l : col) n = std::max(n, l.size());
    QStringList seg[4];
    if (!v3)
        for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
            // One entry is added to each of the four lists per policy, so they stay parallel and
            // the length of the first is enough for the height.
            const auto* s = c.infCTeNorm.seg.Items(i);
            seg[0] << s->xSeg, seg[1] << TpRspSeguroToStrText(s->respSeg), seg[2] << s->nApol, seg[3] << s->nAver;
            n = std::max(n, seg[0].size());
        }
    const double lh = alturaLinha(kValor);
    const double hq = 12 + lh * n + 2;
    Banda& b = titulo(QStringLiteral("rlb_08_Carga"), 24 + hq);
    celula(b, QStringLiteral("rllProdPredominante"), 0, 0, largura * 0.4, 24, QStringLiteral("PRODUTO PREDOMINANTE"), ic.proPred);
    celula(b, QStringLiteral("rllOutrasCaracCarga"), largura * 0.4, 0, largura * 0.35, 24, QStringLiteral("OUTRAS CARACTERÍSTICAS DA CARGA"), ic.xOutCat);
    celula(b, QStringLiteral("rllVlrTotalMerc"), largura * 0.75, 0, largura * 0.25, 24, QStringLiteral("VALOR TOTAL DA MERCADORIA"), dinheiro(ic.vCarga),
           kValorN, Alinhamento::Direita);
    static const QString rot[5] = {QStringLiteral("PESO BRUTO (Kg)"), QStringLiteral("PESO BASE CÁLC. (Kg)"), QStringLiteral("PESO AFERIDO (Kg)"),
                                   QStringLiteral("CUBAGEM (M3)"), QStringLiteral("QTDE. VOLUMES (Unid)")};
    // Four columns of 100 and a last one. From version 3 that one takes the rest of the width.
    // Before it stays at 140, so four insurance columns share what is left: at a width of 742 that
    // is 202, or 50.5 each.
    const double wq[5] = {100, 100, 100, 100, v3 ? largura - 400 : 140};
    double x = 0;
    b.retangulo(QStringLiteral("qtd_q"), QRectF(0, 24, largura, hq), 0.5);
    for (int k = 0; k < 5; ++k) {
        coluna(b, QStringLiteral("rllQtdCarga%1").arg(k + 1), x, 24, wq[k], rot[k], col[k], Alinhamento::Direita);
        // x moves along with the columns. After the loop it marks where the insurance columns
        // begin, so their width further down depends on this sum.
        x += wq[k];
        b.linha(QStringLiteral("qtd_l%1").arg(k), QPointF(x, 24), QPointF(x, 24 + hq), 0.5);
    }
    if (!v3) {
        static const QString rs[4] = {QStringLiteral("NOME DA SEGURADORA"), QStringLiteral("RESPONSÁVEL"), QStringLiteral("NÚMERO DA APÓLICE"),
                                      QStringLiteral("NÚMERO DA AVERBAÇÃO")};
        const double ws = (largura - x) / 4;
        for (int k = 0; k < 4; ++k) {
            coluna(b, QStringLiteral("rllSeguro%1").arg(k + 1), x, 24, ws, rs[k], seg[k]);
            x += ws;
            if (k < 3) b.linha(QStringLiteral("seg_l%1").arg(k), QPointF(x, 24), QPointF(x, 24 + hq), 0.5);
        }
    }
}

// Keys of the CT-e that a complementary one adds to, in two halves with key and value side by
// side. Other types add no band.
void Leiaute::complementado()
{
    if (tipo != tcComplemento) return;
    QStringList chaves[2], valores[2];
    // Before version 4 there is a single key, shown with the total of the service. From 4 on up to
    // ten keys are dealt alternately to the left and right half, so ten keys make five rows and
    // the value columns stay empty.
    if (c.infCTe.versao < 4) {
        chaves[0] << c.infCteComp.chave;
        valores[0] << dinheiro(c.vPrest.vTPrest);
    } else
        for (int i = 0; i < std::min(10, c.infCteComp10.Count()); ++i) chaves[i % 2] << c.infCteComp10.Items(i)->chCTe;
    const double lh = alturaLinha(kValor);
    // The left half receives the first key, but both halves are compared so that the frame covers
    // the longer one, and the minimum of one keeps the row visible.
    const qsizetype n = std::max<qsizetype>(1, std::max(chaves[0].size(), chaves[1].size()));
    Banda& b = titulo(QStringLiteral("rlb_09_Complementado"), 11 + 12 + lh * n + 2);
    tituloCaixa(b, QStringLiteral("rllTitComplementado"), 0, QStringLiteral("CT-e COMPLEMENTADO"));
    const double m = largura / 2;
    b.retangulo(QStringLiteral("compl_q"), QRectF(0, 11, largura, 12 + lh * n + 2), 0.5);
    for (int k = 0; k < 2; ++k) {
        coluna(b, QStringLiteral("rllComplChave%1").arg(k + 1), k * m, 11, m * 0.7, QStringLiteral("CHAVE DO CT-E COMPLEMENTADO"), chaves[k]);
        coluna(b, QStringLiteral("rllComplValor%1").arg(k + 1), k * m + m * 0.7, 11, m * 0.3, QStringLiteral("VALOR COMPLEMENTADO"), valores[k],
               Alinhamento::Direita);
    }
    b.linha(QStringLiteral("compl_l"), QPointF(m, 11), QPointF(m, 11 + 12 + lh * n + 2), 0.5);
}

// Table of dangerous goods, one row per item. A CT-e without such goods gets no band, and the
// sections after it move up.
void Leiaute::perigosos()
{
    const auto& p = c.infCTeNorm.peri;
    if (p.Count() == 0) return;
    QStringList col[5];
    for (int i = 0; i < p.Count(); ++i) {
        const auto* x = p.Items(i);
        col[0] << x->nONU, col[1] << x->xNomeAE, col[2] << x->xClaRisco, col[3] << x->grEmb, col[4] << x->qTotProd;
    }
    const double h = 12 + alturaLinha(kValor) * p.Count() + 2;
    Banda& b = titulo(QStringLiteral("rlb_10_ProdutosPerigosos"), 11 + h);
    // Lets the band become taller than the height worked out above if its content needs it.
    b.cresce = true;
    tituloCaixa(b, QStringLiteral("rllTitPerigosos"), 0, QStringLiteral("INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS"));
    b.retangulo(QStringLiteral("peri_q"), QRectF(0, 11, largura, h), 0.5);
    static const QString rot[5] = {QStringLiteral("NRO. ONU"), QStringLiteral("NOME APROPRIADO"), QStringLiteral("CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO"),
                                   QStringLiteral("GRUPO DE EMBALAGEM"), QStringLiteral("QTDE TOTAL PRODUTO")};
    // Four fixed widths add up to 410 and the proper name takes the remainder, 332 at a width of
    // 742. The sum is repeated in the expression, so a changed column has to be changed in both
    // places.
    const double w[5] = {60, largura - 60 - 160 - 90 - 100, 160, 90, 100};
    double x = 0;
    for (int k = 0; k < 5; ++k) {
        coluna(b, QStringLiteral("rllPeri%1").arg(k + 1), x, 11, w[k], rot[k], col[k], k == 0 ? Alinhamento::Centro : Alinhamento::Esquerda);
        x += w[k];
    }
}

// The service data of the OS model, which stands in for the cargo section.
void Leiaute::servicosOS()
{
    if (!os) return;
    const auto& s = c.infCTeNorm.infServico;
    // Quantity and description form one text, set apart by 25 blanks, under two captions placed at
    // fixed positions. A quantity of zero prints as nothing.
    const QString linha = QStringLiteral("  ") + (s.qCarga.isZero() ? QString() : decimal(s.qCarga, 4)) + QString(25, u' ') + s.xDescServ;
    Banda& b = titulo(QStringLiteral("rlb_11_ServicosOS"), 11 + 24);
    tituloCaixa(b, QStringLiteral("rllTitServicos"), 0, QStringLiteral("INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO"));
    b.retangulo(QStringLiteral("serv_q"), QRectF(0, 11, largura, 24), 0.5);
    b.texto(QStringLiteral("rllQtdServ_r"), QRectF(2, 12, 100, 8), QStringLiteral("QUANTIDADE"), kRotulo);
    b.texto(QStringLiteral("rllDescServ_r"), QRectF(110, 12, 300, 8), QStringLiteral("DESCRIÇÃO DOS SERVIÇOS PRESTADOS"), kRotulo);
    // A long description wraps, so the memo may grow, and the band is allowed to grow with it.
    b.memo(QStringLiteral("rllServicos"), QRectF(2, 21, largura - 4, 12), linha, kValor, false).cresce = true;
    b.cresce = true;
}

// The tax row, shared by valores on A4 and cargaA5, which is why the top and height come from the
// caller. The strings start empty and each tax situation fills the ones it has. Situations without
// figures print their name and empty boxes.
void Leiaute::impostos(Banda& b, double yi, double himp)
{
    const cte::TICMS& ic = c.imp.ICMS;
    QString bc, aliq, vicms, red, st;
    switch (ic.SituTrib) {
    case cst00: bc = dinheiro(ic.ICMS00.vBC), aliq = dinheiro(ic.ICMS00.pICMS), vicms = dinheiro(ic.ICMS00.vICMS); break;
    case cst20:
        bc = dinheiro(ic.ICMS20.vBC), aliq = dinheiro(ic.ICMS20.pICMS), vicms = dinheiro(ic.ICMS20.vICMS), red = dinheiro(ic.ICMS20.pRedBC);
        break;
    // The tax withheld earlier goes into the "VALOR ICMS" box from version 3 on, and into the
    // separate "ICMS ST" box before that, since that box exists only in the older form.
    case cst60:
        bc = dinheiro(ic.ICMS60.vBCSTRet), aliq = dinheiro(ic.ICMS60.pICMSSTRet);
        (v3 ? vicms : st) = dinheiro(ic.ICMS60.vICMSSTRet);
        break;
    case cst90:
        bc = dinheiro(ic.ICMS90.vBC), aliq = dinheiro(ic.ICMS90.pICMS), vicms = dinheiro(ic.ICMS90.vICMS), red = dinheiro(ic.ICMS90.pRedBC);
        break;
    case cstICMSOutraUF:
        bc = dinheiro(ic.ICMSOutraUF.vBCOutraUF), aliq = dinheiro(ic.ICMSOutraUF.pICMSOutraUF), vicms = dinheiro(ic.ICMSOutraUF.vICMSOutraUF),
        red = dinheiro(ic.ICMSOutraUF.pRedBCOutraUF);
        break;
    default: break;
    }
    // The box of the tax situation is two shares wide, hence one share more than there are boxes.
    // Five boxes on 742 units give shares of about 123.7, and six give 106.
    const int caixas = v3 ? 5 : 6;
    const double wi = largura / (caixas + 1);
    celula(b, QStringLiteral("rllSitTrib"), 0, yi, wi * 2, himp, QStringLiteral("SITUAÇÃO TRIBUTÁRIA"), CSTICMSToStrTagPosText(ic.SituTrib));
    celula(b, QStringLiteral("rllBaseCalc"), wi * 2, yi, wi, himp, QStringLiteral("BASE DE CÁLCULO"), bc, kValor, Alinhamento::Direita);
    celula(b, QStringLiteral("rllAliqICMS"), wi * 3, yi, wi, himp, QStringLiteral("ALÍQ. ICMS"), aliq, kValor, Alinhamento::Direita);
    celula(b, QStringLiteral("rllVlrICMS"), wi * 4, yi, wi, himp, QStringLiteral("VALOR ICMS"), vicms, kValor, Alinhamento::Direita);
    // This is the last box from version 3 on, so it is then sized by subtraction to end at the
    // edge. In the older form the "ICMS ST" box takes that part.
    celula(b, QStringLiteral("rllRedBaseCalc"), wi * 5, yi, v3 ? largura - wi * 5 : wi, himp, QStringLiteral("% RED.BC.CALC."), red, kValor,
           Alinhamento::Direita);
    if (!v3) celula(b, QStringLiteral("rllICMS_ST"), wi * 6, yi, largura - wi * 6, himp, QStringLiteral("ICMS ST"), st, kValor, Alinhamento::Direita);
}

// Components of the price, the totals and the tax row. The OS model gets a further row with the
// federal taxes.
void Leiaute::valores()
{
    const auto& comp = c.vPrest.Comp;
    // every component prints: past twelve the three columns grow
    const int porColuna = std::max(4, (comp.Count() + 2) / 3);
    // The column length used here is a division rounded up, with four lines as the minimum: 12
    // components give (12 + 2) / 3 = 4 lines and 13 give 5.
    QStringList nomes[3], vals[3];
    // Components are dealt across the columns, so the first three form the first line. A name and
    // its value go to the same index and stay side by side.
    for (int i = 0; i < comp.Count(); ++i) nomes[i % 3] << comp.Items(i)->xNome, vals[i % 3] << dinheiro(comp.Items(i)->vComp);
    const double lh = alturaLinha(kValor);
    const double hc = 12 + lh * porColuna + 2;
    const double himp = 24;
    const double hfed = os ? 24 : 0;
    // The sum mirrors what is drawn: title, components, title, tax row and the optional federal
    // row. A new row has to be added here too, or it would fall outside the band.
    Banda& b = titulo(QStringLiteral("rlb_12_ValorPrestacao"), 11 + hc + 11 + himp + hfed);
    tituloCaixa(b, QStringLiteral("rllTitComponentes"), 0, QStringLiteral("COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO"));
    const double wt = 150;
    const double wp = (largura - wt) / 3;
    b.retangulo(QStringLiteral("comp_q"), QRectF(0, 11, largura, hc), 0.5);
    for (int k = 0; k < 3; ++k) {
        coluna(b, QStringLiteral("rllCompNome%1").arg(k + 1), k * wp, 11, wp * 0.6, QStringLiteral("NOME"), nomes[k]);
        coluna(b, QStringLiteral("rllCompValor%1").arg(k + 1), k * wp + wp * 0.6, 11, wp * 0.4, QStringLiteral("VALOR"), vals[k], Alinhamento::Direita);
        // The third of these rules also separates the components from the totals on the right.
        b.linha(QStringLiteral("comp_l%1").arg(k), QPointF((k + 1) * wp, 11), QPointF((k + 1) * wp, 11 + hc), 0.5);
    }
    // The two totals split the height of the component table between them, so they grow when it
    // does.
    celula(b, QStringLiteral("rllVlrTotServico"), largura - wt, 11, wt, hc / 2, QStringLiteral("VALOR TOTAL DO SERVIÇO"), dinheiro(c.vPrest.vTPrest),
           kValorN, Alinhamento::Direita);
    celula(b, QStringLiteral("rllVlrTotReceber"), largura - wt, 11 + hc / 2, wt, hc / 2, QStringLiteral("VALOR A RECEBER"), dinheiro(c.vPrest.vRec),
           kValorN, Alinhamento::Direita);
    const double y = 11 + hc;
    tituloCaixa(b, QStringLiteral("rllTitImposto"), y, QStringLiteral("INFORMAÇÕES RELATIVAS AO IMPOSTO"));
    const double yi = y + 11;
    impostos(b, yi, himp);
    if (os) {
        // Five equal boxes, the last sized by subtraction. The row height was zero in the band's
        // sum for other models, which therefore must not reach this point.
        const auto& f = c.imp.infTribFed;
        const double wf = largura / 5, yf = yi + himp;
        celula(b, QStringLiteral("rllPIS"), 0, yf, wf, hfed, QStringLiteral("VALOR DO PIS"), dinheiro(f.vPIS), kValor, Alinhamento::Direita);
        celula(b, QStringLiteral("rllCOFINS"), wf, yf, wf, hfed, QStringLiteral("VALOR COFINS"), dinheiro(f.vCOFINS), kValor, Alinhamento::Direita);
        celula(b, QStringLiteral("rllIR"), wf * 2, yf, wf, hfed, QStringLiteral("VALOR DO IMPOSTO DE RENDA"), dinheiro(f.vIR), kValor, Alinhamento::Direita);
        celula(b, QStringLiteral("rllINSS"), wf * 3, yf, wf, hfed, QStringLiteral("VALOR DO INSS"), dinheiro(f.vINSS), kValor, Alinhamento::Direita);
        celula(b, QStringLiteral("rllCSLL"), wf * 4, yf, largura - wf * 4, hfed, QStringLiteral("VALOR DO CSLL"), dinheiro(f.vCSLL), kValor,
               Alinhamento::Direita);
    }
}

// The rows as two halves of fixed columns (type, issuer or key, document).
void Leiaute::bandaLinhas(const QString& nome, const QList<LinhaDocumento>& linhas, const ListaDocumentos& lista, bool continuacao)
{
    const double lh = 12;
    // Title 11, captions 10, 12 per row and 4 below: ten rows take 145 units. An empty list counts
    // as one row and takes 37.
    const double h = 11 + 10 + lh * std::max<qsizetype>(1, linhas.size()) + 4;
    // The break is a band of its own and must be added before the one that is to open the new
    // page.
    if (continuacao) quebra(nome);
    Banda& b = continuacao ? r->adicionarBanda(PapelBanda::Resumo, nome, h) : titulo(nome, h);
    tituloCaixa(b, nome + QStringLiteral("_tit"), 0, QStringLiteral("DOCUMENTOS ORIGINÁRIOS"));
    b.retangulo(nome + QStringLiteral("_q"), QRectF(0, 11, largura, h - 11), 0.5);
    const double m = largura / 2;
    b.linha(nome + QStringLiteral("_l"), QPointF(m, 11), QPointF(m, h), 0.5);
    // The rows are turned into three text columns per half. Empty fields are kept as empty lines;
    // dropping them would shift the later documents up against the wrong type or key.
    QStringList t[2], k[2], doc[2];
    for (const LinhaDocumento& l : linhas) {
        t[0] << l.tipo1, k[0] << l.cnpjcpf1, doc[0] << l.documento1;
        t[1] << l.tipo2, k[1] << l.cnpjcpf2, doc[1] << l.documento2;
    }
    const Fonte fd = fonte(7);
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * m + 2;
        const QString p = nome + (lado ? QStringLiteral("_dir") : QStringLiteral("_esq"));
        b.texto(p + QStringLiteral("_r1"), QRectF(x, 12, 70, 8), QStringLiteral("TP DOC."), kRotulo);
        b.texto(p + QStringLiteral("_r2"), QRectF(x + 72, 12, 200, 8), lista.rotulo1, kRotulo);
        b.texto(p + QStringLiteral("_r3"), QRectF(x + 276, 12, m - 280, 8), lista.rotulo2, kRotulo);
        // With no rows the captions and frame are all that is printed for this half.
        if (linhas.isEmpty()) continue;
        const double hm = lh * linhas.size();
        b.memo(p + QStringLiteral("_tipo"), QRectF(x, 21, 70, hm), t[lado].join(u'\n'), fd, false);
        // A key is printed whole: a half without document numbers gives the key column their room,
        // and a key still wider than its column is set in a smaller face rather than cut.
        bool comNumeros = false;
        for (const QString& n : doc[lado]) comNumeros = comNumeros || !n.isEmpty();
        // With document numbers the key column ends at x + 274, two units before the numbers.
        // Without them it reaches nearly to the end of the half: 295 units when the half is 371.
        const double wk = comNumeros ? 202 : m - 76;
        // The whole column is measured at once and shares one face, so a single wide key makes all
        // the keys of this half smaller, and the rows stay alike.
        b.memo(p + QStringLiteral("_cnpj"), QRectF(x + 72, 21, wk, hm), k[lado].join(u'\n'), fonteQueCabe(k[lado], fd, wk - 2), false);
        b.memo(p + QStringLiteral("_doc"), QRectF(x + 276, 21, m - 280, hm), doc[lado].join(u'\n'), fd, false);
    }
}

// Prints the originating documents, the first rows on page 1 and the others on pages of their own.
// Cancellation CT-e and the OS model have no such list.
void Leiaute::documentos()
{
    if (os || !(tipo == tcNormal || tipo == tcComplemento || tipo == tcSubstituto || tipo == tcGTVe)) return;
    const ListaDocumentos lista = MontarListaDocumentos(c);
    // This band is added even when the list is empty, so the section remains visible on page 1.
    bandaLinhas(QStringLiteral("rlb_07_HeaderItens"), lista.linhas.mid(0, kLinhasPrimeiraPagina), lista, false);
    // rows after page 1's ten: continuation pages of up to 59 rows under the repeated header, after the
    // rest of page 1
    for (qsizetype i = kLinhasPrimeiraPagina, n = 0; i < lista.linhas.size(); i += kLinhasContinuacao, ++n) {
        // The suffix starts at 2, which makes the first continuation "_2" and keeps the band names
        // apart.
        const QString nome = QStringLiteral("rlb_07_HeaderItens_%1").arg(n + 2);
        // With the ten and 59 rows named above, a list of 75 is cut into 10, 59 and 6.
        bandaLinhas(nome, lista.linhas.mid(i, kLinhasContinuacao), lista, true);
        // the substituted CT-e shows on every page of its list
        if (tipo == tcSubstituto) anulado(QStringLiteral("_%1").arg(n + 2), true);
    }
}

// The cancelled or replaced CT-e. montar calls it once for page 1, and documentos calls it again
// per continuation with a suffix that keeps the band names unique and with the role that belongs
// to the continuation pages.
void Leiaute::anulado(const QString& sufixo, bool continuacao)
{
    if (tipo != tcAnulacao && tipo != tcSubstituto) return;
    const QString especie = os ? QStringLiteral("CT-E OS") : QStringLiteral("CT-E");
    // Number and key share one box, so blanks in the caption push the second word to about where
    // the key starts. Caption and value are set in 5.25 and 7.5 points, which is why the two
    // paddings differ.
    auto rot = [&](const QString& fim) { return QStringLiteral("NÚMERO").leftJustified(24) + QStringLiteral("CHAVE  ") + especie + QStringLiteral("  ") + fim; };
    auto val = [&](const QString& k) { return numeroDaChave(k).leftJustified(17) + chaveAgrupada(k); };
    Banda& b = r->adicionarBanda(continuacao ? PapelBanda::Resumo : PapelBanda::Titulo, QStringLiteral("rlb_14_Anulado") + sufixo, 11 + 24);
    tituloCaixa(b, QStringLiteral("rllTitAnulado"), 0, QStringLiteral("CT-e  ANULADO / SUBSTITUÍDO"));
    const double m = largura / 2;
    // A cancellation refers to one key. A substitution has two, the CT-e replaced and the one that
    // cancelled it, each in its half.
    if (tipo == tcAnulacao)
        celula(b, QStringLiteral("rllAnulado"), 0, 11, m, 24, rot(QStringLiteral("ANUALADO")), val(c.infCteAnu.chCTe));
    else {
        celula(b, QStringLiteral("rllAnulado"), 0, 11, m, 24, rot(QStringLiteral("SUBSTITUÍDO")), val(c.infCTeNorm.infCteSub.chCte));
        celula(b, QStringLiteral("rllAnulacao"), m, 11, m, 24, rot(QStringLiteral("DE ANULAÇÃO")), val(c.infCTeNorm.infCteSub.refCteAnu));
    }
}

// Route of air cargo from origin through stops to destination, printed from version 3 on and not
// for the OS model.
void Leiaute::fluxo()
{
    if (!v3 || os || c.ide.modal != mdAereo) return;
    const auto& f = c.Compl.fluxo;
    QStringList pass;
    for (int i = 0; i < f.pass.Count(); ++i) pass << f.pass.Items(i)->xPass;
    // The stops are the one column that can have several lines, so they set the height, with one
    // line as the minimum.
    const double h = 12 + alturaLinha(kValor) * std::max<qsizetype>(1, pass.size()) + 2;
    Banda& b = titulo(QStringLiteral("rlb_15_FluxoCarga"), 11 + h);
    tituloCaixa(b, QStringLiteral("rllTitFluxo"), 0, QStringLiteral("PREVISÃO DO FLUXO DA CARGA"));
    const double w = largura / 3;
    b.retangulo(QStringLiteral("fluxo_q"), QRectF(0, 11, largura, h), 0.5);
    coluna(b, QStringLiteral("rllFluxoOrigem"), 0, 11, w, QStringLiteral("SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM"), {f.xOrig});
    coluna(b, QStringLiteral("rllFluxoPassagem"), w, 11, w, QStringLiteral("SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM"), pass);
    coluna(b, QStringLiteral("rllFluxoDestino"), w * 2, 11, w, QStringLiteral("SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO"), {f.xDest});
}

// Wraps the text itself before creating a band, because the number of lines decides both the
// height and what moves to later pages. The continuation bands are added before the box for page
// 1; they have another role and print after the body of that page.
void Leiaute::observacoes()
{
    QString texto = TextoObservacoes(c, d);
    const QString marca = MarcaObservacoes(c, d);
    const Fonte fo = fonte(6);
    // The wrapping width equals the width of the memos below. If one changes without the other,
    // the lines counted here no longer match the lines printed.
    QStringList linhas = texto.isEmpty() ? QStringList() : quebrarLinhas(texto, fo, largura - 6);
    // In the test environment a short text is filled up to six lines, so that the mark has room
    // around it. Five lines or more are left as they are.
    if (c.ide.tpAmb == taHomologacao && linhas.size() < 5)
        while (linhas.size() < 6) linhas << QString();
    // a long memo keeps page 1's share and continues on pages of its own after the rest of page 1
    constexpr qsizetype naPrimeira = 15, porPagina = 110;
    // The remainder must be taken before the next line shortens the list. A text of 130 lines
    // keeps 15 on page 1, then puts 110 on the first continuation and 5 on the second.
    const QStringList resto = linhas.mid(naPrimeira);
    linhas = linhas.mid(0, naPrimeira);
    for (qsizetype i = 0, n = 2; i < resto.size(); i += porPagina, ++n) {
        const QStringList pedaco = resto.mid(i, porPagina);
        const QString nome = QStringLiteral("rlb_16_ObsContinuacao_%1").arg(n);
        quebra(nome);
        // Title 11, the lines of this portion and 4 below; a last short portion gets a band just
        // as high as it needs.
        Banda& bc = r->adicionarBanda(PapelBanda::Resumo, nome, 11 + alturaLinha(fo) * pedaco.size() + 4);
        tituloCaixa(bc, nome + QStringLiteral("_tit"), 0, QStringLiteral("OBSERVAÇÕES (CONTINUAÇÃO)"));
        bc.memo(nome + QStringLiteral("_memo"), QRectF(3, 13, largura - 6, alturaLinha(fo) * pedaco.size()), pedaco.join(u'\n'), fo, false);
    }
    const double hm = alturaLinha(fo) * std::max<qsizetype>(1, linhas.size());
    double h = hm + 24;
    // The mark is a large line of 24 units. At the minimum height of 68 it is centred at 11 + 55 /
    // 2 - 12 = 26.5, inside the frame.
    if (!marca.isEmpty()) h = std::max(h, 68.0);
    Banda& b = titulo(QStringLiteral("rlb_16_DadosExcEmitente"), h);
    tituloCaixa(b, QStringLiteral("rllTitObs"), 0, QStringLiteral("OBSERVAÇÕES"));
    b.retangulo(QStringLiteral("obs_q"), QRectF(0, 11, largura, h - 13), 0.5);
    if (!linhas.isEmpty()) b.memo(QStringLiteral("rlmObs"), QRectF(3, 13, largura - 6, hm), linhas.join(u'\n'), fo, false);
    // The mark is added after the memo and in grey, since it shares the area with the
    // observations.
    if (!marca.isEmpty())
        b.texto(QStringLiteral("rllMsgTeste"), QRectF(0, 11 + (h - 13) / 2 - 12, largura, 24), marca, fonte(18, true), Alinhamento::Centro).cor = QColor(
            0x80, 0x80, 0x80);
}

// New vehicles carried, one row each, in five equal columns. Without vehicles the section is left
// out.
void Leiaute::veiculosNovos()
{
    const auto& v = c.infCTeNorm.veicNovos;
    if (v.Count() == 0) return;
    QStringList col[5];
    for (int i = 0; i < v.Count(); ++i) {
        const auto* x = v.Items(i);
        // All five lists get one entry per vehicle, so a row reads across them.
        col[0] << x->chassi, col[1] << x->cCor + QStringLiteral(" - ") + x->xCor, col[2] << x->cMod;
        col[3] << dinheiro(x->vUnit), col[4] << dinheiro(x->vFrete);
    }
    const double h = 12 + alturaLinha(kValor) * v.Count() + 5;
    Banda& b = titulo(QStringLiteral("rlb_17_VeiculosNovos"), 11 + h);
    tituloCaixa(b, QStringLiteral("rllTitVeiculos"), 0, QStringLiteral("INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS"));
    b.retangulo(QStringLiteral("veic_q"), QRectF(0, 11, largura, h), 0.5);
    static const QString rot[5] = {QStringLiteral("CHASSI"), QStringLiteral("COR"), QStringLiteral("MARCA/MODELO"), QStringLiteral("VR. UNIT. DO VEÍCULO"),
                                   QStringLiteral("FRETE UNITARIO")};
    const double w = largura / 5;
    for (int k = 0; k < 5; ++k) {
        // The last two columns are amounts and are aligned to the right. The rule on the left is
        // skipped for the first column, where the frame already stands.
        coluna(b, QStringLiteral("rllVeic%1").arg(k + 1), k * w, 11, w, rot[k], col[k], k >= 3 ? Alinhamento::Direita : Alinhamento::Esquerda);
        if (k) b.linha(QStringLiteral("veic_l%1").arg(k), QPointF(k * w, 11), QPointF(k * w, 11 + h), 0.5);
    }
}

// Insurance of the journey, for the OS model and for multimodal transport. It prints even without
// a policy, as an empty row.
void Leiaute::seguroViagem()
{
    if (!os && c.ide.modal != mdMultimodal) return;
    QStringList col[3];
    for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
        const auto* s = c.infCTeNorm.seg.Items(i);
        col[0] << respSeguro(s->respSeg), col[1] << s->xSeg, col[2] << s->nApol;
    }
    const double h = 12 + alturaLinha(kValor) * std::max(1, c.infCTeNorm.seg.Count()) + 2;
    Banda& b = titulo(QStringLiteral("rlb_18_SeguroViagem"), 11 + h);
    tituloCaixa(b, QStringLiteral("rllTitSeguro"), 0, QStringLiteral("SEGURO DA VIAGEM"));
    b.retangulo(QStringLiteral("segv_q"), QRectF(0, 11, largura, h), 0.5);
    const double w = largura / 3;
    coluna(b, QStringLiteral("rllSegResp"), 0, 11, w, QStringLiteral("RESPONSÁVEL"), col[0]);
    coluna(b, QStringLiteral("rllSegNome"), w, 11, w, QStringLiteral("NOME DA SEGURADORA"), col[1]);
    coluna(b, QStringLiteral("rllSegApolice"), w * 2, 11, w, QStringLiteral("NÚMERO DA APÓLICE"), col[2]);
}

// The section of the transport mode; the switch runs one case at most. Rodoviário has an inner
// layout for the OS model and a second band for full loads in older versions.
void Leiaute::modais()
{
    if (!normal()) return;
    const auto& n = c.infCTeNorm;
    switch (c.ide.modal) {
    case mdRodoviario: {
        const bool lota = n.rodo.lota == ltSim;
        Banda& b = titulo(QStringLiteral("rlb_19_ModalRodoviario"), 11 + 33);
        QString tit = QStringLiteral("DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO");
        if (!v3) tit += lota ? QStringLiteral(" - LOTAÇÃO") : QStringLiteral(" - CARGA FRACIONADA");
        tituloCaixa(b, QStringLiteral("rllTitModal"), 0, tit);
        if (os && v3) {
            const auto& ro = n.rodoOS;
            // If the vehicle's owner has either registration, all three data come from the owner.
            // Otherwise they come from the issuer. The test is made once, so the boxes do not mix
            // two parties.
            const bool doDono = !ro.veic.prop.TAF.isEmpty() || !ro.veic.prop.NroRegEstadual.isEmpty();
            const double w = largura / 5;
            celula(b, QStringLiteral("rllTAF"), 0, 11, w, 33, QStringLiteral("TERMO AUTORIZAÇÃO DE FRETAMENTO"), doDono ? ro.veic.prop.TAF : ro.TAF);
            celula(b, QStringLiteral("rllRegEstadual"), w, 11, w, 33, QStringLiteral("Nº DE REGISTRO ESTADUAL"),
                   doDono ? ro.veic.prop.NroRegEstadual : ro.NroRegEstadual);
            celula(b, QStringLiteral("rllPlacaOS"), w * 2, 11, w, 33, QStringLiteral("PLACA DO VEÍCULO"), ro.veic.placa);
            celula(b, QStringLiteral("rllRenavam"), w * 3, 11, w, 33, QStringLiteral("RENAVAM DO VEÍCULO"), ro.veic.RENAVAM);
            celula(b, QStringLiteral("rllCNPJOS"), w * 4, 11, largura - w * 4, 33, QStringLiteral("CNPJ/CPF"), cnpjcpf(doDono ? ro.veic.prop.CNPJCPF : c.Emit.CNPJ));
            // Leaves the switch here, so the boxes meant for an ordinary road CT-e are not drawn
            // over these.
            break;
        }
        // Below version 3 the date in the road group comes first. If it is missing, or from
        // version 3 on, the scheduled delivery date of the complement is used. With neither the
        // box stays empty.
        QString prev;
        if (!v3 && !n.rodo.dPrev.isZero()) prev = data(n.rodo.dPrev);
        else if (!c.Compl.Entrega.comData.dProg.isZero()) prev = data(c.Compl.Entrega.comData.dProg);
        const double w = largura / 6;
        celula(b, QStringLiteral("rllRntrcEmpresa"), 0, 11, w, 33, QStringLiteral("RNTRC DA EMPRESA"), n.rodo.RNTRC);
        double x = w;
        // The two boxes of the older version move the following ones by 1.6 shares. The
        // legislation text takes the rest of the row: 4 of 6 shares from version 3 on, 2.4 before.
        if (!v3) {
            celula(b, QStringLiteral("rllCIOT"), x, 11, w, 33, QStringLiteral("CIOT"), n.rodo.CIOT);
            celula(b, QStringLiteral("rllLotacao"), x + w, 11, w * 0.6, 33, QStringLiteral("LOTAÇÃO"), lota ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
            x += w * 1.6;
        }
        celula(b, QStringLiteral("rllDtPrevEntrega"), x, 11, w, 33, QStringLiteral("DATA PREVISTA DE ENTREGA"), prev);
        x += w;
        b.retangulo(QStringLiteral("leg_q"), QRectF(x, 11, largura - x, 33), 0.5);
        b.memo(QStringLiteral("rllLegislacao"), QRectF(x + 2, 14, largura - x - 4, 28),
               QStringLiteral("ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR"), fonte(6.75, true), false)
            .alinhamento = Alinhamento::Centro;
        // A full load in the older version adds a second band: the vehicles on the left, the toll
        // vouchers on the right, and below them driver and seals.
        if (!v3 && lota) {
            const auto& ro = n.rodo;
            QStringList col[4], vp[3];
            for (int i = 0; i < ro.veic.Count(); ++i) {
                const auto* v = ro.veic.Items(i);
                col[0] << (v->tpVeic == tvReboque ? QStringLiteral("Reboque") : QStringLiteral("Tração")), col[1] << v->placa, col[2] << v->UF,
                    col[3] << v->Prop.RNTRC;
            }
            for (int i = 0; i < ro.valePed.Count(); ++i) {
                const auto* v = ro.valePed.Items(i);
                vp[0] << cnpjcpf(v->CNPJForn), vp[1] << v->nCompra, vp[2] << cnpjcpf(v->CNPJPg);
            }
            // Both tables share a frame, so the longer one sets the number of lines, with four as
            // the minimum.
            const qsizetype linhas = std::max<qsizetype>(4, std::max(col[0].size(), vp[0].size()));
            const double hl = 12 + alturaLinha(kValor) * linhas + 2;
            // The band holds the title, the tables and a row of 24 for driver and seals. It is
            // never lower than 107.
            Banda& bl = titulo(QStringLiteral("rlb_20_ModalRodoviarioLotacao"), std::max(107.0, 11 + hl + 24));
            const double m = largura / 2;
            bl.retangulo(QStringLiteral("lot_t1"), QRectF(0, 0, m, 11), 0.5);
            bl.texto(QStringLiteral("rllTitConjunto"), QRectF(0, 1, m, 9), QStringLiteral("IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR"), kTituloCaixa, Alinhamento::Centro);
            bl.retangulo(QStringLiteral("lot_t2"), QRectF(m, 0, m, 11), 0.5);
            bl.texto(QStringLiteral("rllTitValePedagio"), QRectF(m, 1, m, 9), QStringLiteral("INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO"), kTituloCaixa,
                     Alinhamento::Centro);
            bl.retangulo(QStringLiteral("lot_q"), QRectF(0, 11, largura, hl), 0.5);
            static const QString rv[4] = {QStringLiteral("TIPO"), QStringLiteral("PLACA"), QStringLiteral("UF"), QStringLiteral("RNTRC")};
            for (int k = 0; k < 4; ++k) coluna(bl, QStringLiteral("rllVeic_%1").arg(k + 1), k * m / 4, 11, m / 4, rv[k], col[k]);
            static const QString rp[3] = {QStringLiteral("CNPJ FORNECEDOR"), QStringLiteral("NÚMERO COMPROVANTE"), QStringLiteral("CNPJ RESPONSÁVEL")};
            for (int k = 0; k < 3; ++k) coluna(bl, QStringLiteral("rllValePed_%1").arg(k + 1), m + k * m / 3, 11, m / 3, rp[k], vp[k]);
            bl.linha(QStringLiteral("lot_l"), QPointF(m, 11), QPointF(m, 11 + hl), 0.5);
            QString lacres;
            // A slash follows each seal, the last one included, so "A1" and "B2" print as
            // "A1/B2/".
            for (int i = 0; i < ro.lacRodo.Count(); ++i) lacres += ro.lacRodo.Items(i)->nLacre + u'/';
            // The box has room for one driver, and the first in the list is taken. The count is
            // tested before the item is read, so a list without drivers gives empty boxes.
            const QString mot = ro.moto.Count() ? ro.moto.Items(0)->xNome : QString();
            const QString cpf = ro.moto.Count() ? cnpjcpf(ro.moto.Items(0)->CPF) : QString();
            const double y = 11 + hl;
            celula(bl, QStringLiteral("rllNomeMotorista"), 0, y, m * 0.6, 24, QStringLiteral("NOME DO MOTORISTA"), mot);
            celula(bl, QStringLiteral("rllCPFMotorista"), m * 0.6, y, m * 0.4, 24, QStringLiteral("CPF DO MOTORISTA"), cpf);
            celula(bl, QStringLiteral("rllLacres"), m, y, m, 24, QStringLiteral("IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO"), lacres);
        }
        break;
    }
    // Three rows of 24 under the title. The characteristics of service and transport come from the
    // complement group, the rest mostly from the air group.
    case mdAereo: {
        const auto& a = n.aereo;
        Banda& b = titulo(QStringLiteral("rlb_21_ModalAereo"), 97);
        tituloCaixa(b, QStringLiteral("rllTitModal"), 0, QStringLiteral("INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO"));
        const double w = largura / 4;
        celula(b, QStringLiteral("rllCaracAdServico"), 0, 11, w * 2, 24, QStringLiteral("CARACTERISTICAS ADICIONAIS DO SERVIÇO"), c.Compl.xCaracSer);
        celula(b, QStringLiteral("rllCaracAdTransporte"), w * 2, 11, w * 2, 24, QStringLiteral("CARACTERISTICAS ADICIONAIS DO TRANSPORTE"), c.Compl.xCaracAd);
        celula(b, QStringLiteral("rllNumOperacional"), 0, 35, w, 24, QStringLiteral("NÚMERO OPERACIONAL"), a.nOCA);
        // The tariff is a box within the row: its caption takes the upper 9 units and four small
        // boxes of 15 fill the part below, each half a share wide.
        b.retangulo(QStringLiteral("tar_q"), QRectF(w, 35, w * 2, 24), 0.5);
        b.texto(QStringLiteral("rllTarifa_r"), QRectF(w + 2, 36, 80, 8), QStringLiteral("DADOS DA TARIFA"), kRotulo);
        const double wt = w * 2 / 4;
        celula(b, QStringLiteral("rllTrecho"), w, 44, wt, 15, QStringLiteral("TRECHO"), {});
        celula(b, QStringLiteral("rllCL"), w + wt, 44, wt, 15, QStringLiteral("CL"), a.tarifa.CL);
        celula(b, QStringLiteral("rllCodigoTarifa"), w + wt * 2, 44, wt, 15, QStringLiteral("CÓDIGO"), a.tarifa.cTar);
        celula(b, QStringLiteral("rllValorTarifa"), w + wt * 3, 44, wt, 15, QStringLiteral("VALOR"), dinheiro(a.tarifa.vTar), kValor, Alinhamento::Direita);
        celula(b, QStringLiteral("rllContaCorrente"), w * 3, 35, w, 24, QStringLiteral("CONTA CORRENTE"), a.IdT);
        celula(b, QStringLiteral("rllMinuta"), 0, 59, w, 24, QStringLiteral("NÚMERO DA MINUTA"), zeros(a.nMinu, 10));
        celula(b, QStringLiteral("rllRetira"), w, 59, w * 0.4, 24, QStringLiteral("RETIRA"), c.ide.retira == rtSim ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        celula(b, QStringLiteral("rllDadosRetira"), w * 1.4, 59, w * 1.6, 24, QStringLiteral("DADOS RELATIVOS A RETIRADA DA CARGA"), c.ide.xDetRetira);
        celula(b, QStringLiteral("rllLojaAgente"), w * 3, 59, w, 24, QStringLiteral("LOJA OU AGENTE EMISSOR"), a.xLAgEmi);
        break;
    }
    // Ports, ship, the freight surcharge and the barges. The barge names are joined by a slash
    // into one box.
    case mdAquaviario: {
        const auto& a = n.aquav;
        Banda& b = titulo(QStringLiteral("rlb_22_ModalAquaviario"), 92);
        tituloCaixa(b, QStringLiteral("rllTitModal"), 0, QStringLiteral("DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO"));
        const double w = largura / 4;
        celula(b, QStringLiteral("rllPortoEmbarque"), 0, 11, w * 2, 24, QStringLiteral("PORTO DE EMBARQUE"), a.prtEmb);
        celula(b, QStringLiteral("rllPortoDestino"), w * 2, 11, w * 2, 24, QStringLiteral("PORTO DE DESTINO"), a.prtDest);
        celula(b, QStringLiteral("rllIdNavio"), 0, 35, w * 2, 24, QStringLiteral("IDENTIFICAÇÃO DO NAVIO / REBOCADOR"), a.xNavio);
        celula(b, QStringLiteral("rllVlrBCAFRMM"), w * 2, 35, w, 24, QStringLiteral("VR DA B. DE CALC. AFRMM"), dinheiro(a.vPrest), kValor, Alinhamento::Direita);
        celula(b, QStringLiteral("rllVlrAFRMM"), w * 3, 35, w, 24, QStringLiteral("VLR DO AFRMM"), dinheiro(a.vAFRMM), kValor, Alinhamento::Direita);
        // The list is indexed with the direction value, so its order must match the order of that
        // enumeration. Values above 3 are held at the last entry.
        static const QString dir[4] = {QStringLiteral("NORTE"), QStringLiteral("LESTE"), QStringLiteral("SUL"), QStringLiteral("OESTE")};
        QStringList balsas;
        for (int i = 0; i < a.balsa.Count(); ++i) balsas << a.balsa.Items(i)->xBalsa;
        celula(b, QStringLiteral("rllTipoNav"), 0, 59, w * 0.6, 24, QStringLiteral("TIPO DE NAVEGAÇÃO"),
               a.tpNav == tnInterior ? QStringLiteral("INTERIOR") : QStringLiteral("CABOTAGEM"));
        celula(b, QStringLiteral("rllDirecao"), w * 0.6, 59, w * 0.4, 24, QStringLiteral("DIREÇÃO"), dir[std::min<int>(3, a.direc)]);
        celula(b, QStringLiteral("rllBalsas"), w, 59, w * 1.5, 24, QStringLiteral("IDENTIFICAÇÃO DA(S) BALSA(S)"), balsas.join(u'/'));
        celula(b, QStringLiteral("rllConteiners"), w * 2.5, 59, w * 1.5, 24, QStringLiteral("IDENTIFICAÇÃO DOS CONTEINERS"), {});
        break;
    }
    default: break;  // rail and pipeline: no content
    }
}

// The two boxes at the end: notes of the issuer on the left and those for the tax authority on the
// right. Each note is printed as field name, colon and text.
void Leiaute::fisco()
{
    QStringList emite, fis;
    for (int i = 0; i < c.Compl.ObsCont.Count(); ++i)
        emite << TrocarBR(c.Compl.ObsCont.Items(i)->xCampo + QStringLiteral(": ") + c.Compl.ObsCont.Items(i)->xTexto);
    // The general tax note comes before the individual ones, and a blank one is left out so that
    // the box does not begin with an empty line.
    if (!c.imp.infAdFisco.trimmed().isEmpty()) fis << TrocarBR(c.imp.infAdFisco);
    for (int i = 0; i < c.Compl.ObsFisco.Count(); ++i)
        fis << TrocarBR(c.Compl.ObsFisco.Items(i)->xCampo + QStringLiteral(": ") + c.Compl.ObsFisco.Items(i)->xTexto);
    // Each side has its own limit, so a very long issuer text does not shorten the tax notes.
    // Semicolons turn into line breaks before the wrapping, which has to count them.
    QString te = LimitarTexto(emite.join(u'\n')), tf = LimitarTexto(fis.join(u'\n'));
    te.replace(u';', u'\n'), tf.replace(u';', u'\n');
    const Fonte fo = fonte(6);
    const double m = largura / 2;
    const QStringList le = te.isEmpty() ? QStringList() : quebrarLinhas(te, fo, m - 6);
    const QStringList lf = tf.isEmpty() ? QStringList() : quebrarLinhas(tf, fo, m - 6);
    // Both boxes take the height of the longer text. With no text on either side they keep a fixed
    // height of 36.
    const qsizetype n = std::max(le.size(), lf.size());
    const double hm = alturaLinha(fo) * n;
    const double h = n > 0 ? hm + 20 : 36;
    Banda& b = titulo(QStringLiteral("rlb_25_Fisco"), h);
    b.retangulo(QStringLiteral("fisco_q1"), QRectF(0, 0, m, h - 2), 0.5);
    b.retangulo(QStringLiteral("fisco_q2"), QRectF(m, 0, m, h - 2), 0.5);
    b.texto(QStringLiteral("rllTitEmitente"), QRectF(0, 1, m, 9), QStringLiteral("USO EXCLUSIVO DO EMISSOR DO CT-E"), kTituloCaixa, Alinhamento::Centro);
    b.texto(QStringLiteral("rllTitFisco"), QRectF(m, 1, m, 9), QStringLiteral("RESERVADO AO FISCO"), kTituloCaixa, Alinhamento::Centro);
    if (!le.isEmpty()) b.memo(QStringLiteral("rlmObsExcEmitente"), QRectF(3, 12, m - 6, alturaLinha(fo) * le.size()), le.join(u'\n'), fo, false);
    if (!lf.isEmpty()) b.memo(QStringLiteral("rlmObsFisco"), QRectF(m + 3, 12, m - 6, alturaLinha(fo) * lf.size()), lf.join(u'\n'), fo, false);
}

// Despite standing last, this is a body band and not a page footer, so it is printed once, after
// the sections before it.
void Leiaute::rodape()
{
    Banda& b = titulo(QStringLiteral("rlb_26_Rodape"), 14);
    if (d.ImprimirHoraSaida) {
        // The time is read while the report is being built, so printing the same report later
        // still shows that moment.
        QString t = QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + dataHora(TDateTime::now());
        if (!d.Usuario.isEmpty()) t += QStringLiteral(" - ") + d.Usuario;
        b.texto(QStringLiteral("rllDataHoraImpressao"), QRectF(0, 2, largura / 2, 10), t, fonte(6));
    }
    if (!d.Sistema.isEmpty()) b.texto(QStringLiteral("rllSistema"), QRectF(largura / 2, 2, largura / 2, 10), d.Sistema, fonte(6), Alinhamento::Direita);
}

// Order of the A4 document. Bands are added as they are to appear, and swapping two calls swaps
// the sections on paper. anulado runs before documentos, so on page 1 the replaced CT-e stands
// above the list.
void Leiaute::montar()
{
    // A stub at the head must be the first header band, above cabecalho. The matching call at the
    // end covers the foot, and since the tests are opposite the stub is built at most once.
    if (d.PosCanhoto != prRodape) canhoto();
    cabecalho();
    partes();
    partesOS();
    carga();
    complementado();
    perigosos();
    servicosOS();
    valores();
    anulado();
    documentos();
    fluxo();
    observacoes();
    veiculosNovos();
    seguroViagem();
    modais();
    fisco();
    rodape();
    if (d.PosCanhoto == prRodape) canhoto();
}


// ---------------------------------------------------------------------------------------------------
// The A5 layout: the header on every page, the parties, cargo, values and observations on page 1,
// then the documents four rows a page.

void Leiaute::reciboA5(bool rodape)
{
    // Air freight uses the A4 stub, drawn by canhoto in the present width. It is limited to the
    // head of the page and to normal CT-e; at the foot nothing is printed.
    if (c.ide.modal == mdAereo) {
        if (!rodape && tipo == tcNormal) canhoto();
        return;
    }
    const double h = 44;
    // At the foot the stub is a summary band that follows the documents instead of a page footer,
    // which is taken by sistemaA5.
    Banda& b = rodape ? r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("rlb_18_Recibo"), h)
                      : r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_01_Recibo"), h);
    b.regra = RegraPagina::SomentePrimeira;
    // The band has been added by now, so the other types keep its 44 units as blank space and the
    // header below stays at the same height.
    if (tipo != tcNormal) return;
    b.retangulo(QStringLiteral("rc_q"), QRectF(0, 0, largura, h - 2), 0.5);
    b.texto(QStringLiteral("rllFrase"), QRectF(2, 2, largura - 4, 9),
            QStringLiteral("DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE CONTRATO DE TRANSPORTE"),
            fonte(6));
    // The same column fractions as in canhoto, with lower boxes: two rows of 15 and 16 below the
    // declaration.
    const double x2 = largura * 0.3, x3 = largura * 0.55, x4 = largura * 0.82;
    celula(b, QStringLiteral("rllNomeCanhoto"), 0, 11, x2, 15, QStringLiteral("NOME"), {});
    celula(b, QStringLiteral("rllRGCanhoto"), 0, 26, x2, 16, QStringLiteral("RG"), {});
    celula(b, QStringLiteral("rllAssinatura"), x2, 11, x3 - x2, 31, QStringLiteral("ASSINATURA / CARIMBO"), {});
    celula(b, QStringLiteral("rllChegada"), x3, 11, x4 - x3, 15, QStringLiteral("CHEGADA DATA/HORA"), QStringLiteral("__/__/__    __:__"), fonte(6));
    celula(b, QStringLiteral("rllSaida"), x3, 26, x4 - x3, 16, QStringLiteral("SAÍDA DATA/HORA"), QStringLiteral("__/__/__    __:__"), fonte(6));
    b.retangulo(QStringLiteral("rllCTeCanhoto_q"), QRectF(x4, 11, largura - x4, 31), 0.5);
    b.texto(QStringLiteral("rllCTeCanhoto"), QRectF(x4 + 2, 11, largura - x4 - 4, 9), QStringLiteral("CT-E"), fonte(7, true), Alinhamento::Centro);
    b.texto(QStringLiteral("rllNumCanhoto"), QRectF(x4 + 2, 19, largura - x4 - 4, 13), QStringLiteral("N° ") + numero(c), fonte(10, true));
    b.texto(QStringLiteral("rllSerieCanhoto"), QRectF(x4 + 2, 32, largura - x4 - 4, 9), QStringLiteral("SÉRIE: ") + zeros(c.ide.serie, 3), fonte(6.5, true));
}

// The A5 header, repeated on every page. It shares the issuer's box and the protocol logic with
// the A4 one but has a single barcode and no QR code.
void Leiaute::cabecalhoA5()
{
    const double h = 120;
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_02_Cabecalho"), h);
    const double we = 300;
    // The reduced form is asked for, which selects the smaller faces and the shorter address
    // lines.
    caixaEmitente(b, we, 98, true);
    const double wt = 160;
    b.retangulo(QStringLiteral("tit_q"), QRectF(we, 0, wt, 34), 0.5);
    b.texto(QStringLiteral("rllTituloDACTE"), QRectF(we, 1, wt, 12), QStringLiteral("DACTE"), fonte(10, true), Alinhamento::Centro);
    b.memo(QStringLiteral("rllDescricaoDACTE"), QRectF(we + 2, 13, wt - 4, 20), QStringLiteral("Documento Auxiliar do Conhecimento de Transporte Eletrônico"),
           fonte(6), false).alinhamento = Alinhamento::Centro;
    celula(b, QStringLiteral("rllModal"), we + wt, 0, largura - we - wt, 34, QStringLiteral("MODAL"), TpModalToStrText(c.ide.modal), kValorN, Alinhamento::Centro);
    const double wn = (largura - we) / 6, y1 = 34;
    celula(b, QStringLiteral("rllModelo"), we, y1, wn * 0.7, 22, QStringLiteral("MODELO"), QString::number(c.ide.modelo));
    celula(b, QStringLiteral("rllSerie"), we + wn * 0.7, y1, wn * 0.7, 22, QStringLiteral("SÉRIE"), zeros(c.ide.serie, 3));
    celula(b, QStringLiteral("rllNumeroCte"), we + wn * 1.4, y1, wn * 1.3, 22, QStringLiteral("NÚMERO"), numero(c), fonte(8, true));
    b.retangulo(QStringLiteral("rllPageNumber_q"), QRectF(we + wn * 2.7, y1, wn * 0.8, 22), 0.5);
    b.texto(QStringLiteral("rllPageNumber_r"), QRectF(we + wn * 2.7 + 2, y1 + 1, wn * 0.8 - 4, 8), QStringLiteral("FOLHA"), kRotulo);
    // A copy for the function below. That function runs during printing, when this layout object
    // no longer exists, so it must not reach for the member.
    const int total = paginasA5;
    // The text given here is a placeholder and is replaced for each page by the function below.
    Item& folha = b.texto(QStringLiteral("rllPageNumber"), QRectF(we + wn * 2.7 + 2, y1 + 9, wn * 0.8 - 4, 12), QStringLiteral("01/01"), kValor);
    folha.antesImprimir = [total](ContextoItem& ctx) {
        // Both numbers are padded to two digits, so page 3 of 4 reads "03/04".
        ctx.texto = QStringLiteral("%1/%2").arg(ctx.pagina, 2, 10, QLatin1Char('0')).arg(total, 2, 10, QLatin1Char('0'));
    };
    celula(b, QStringLiteral("rllEmissao"), we + wn * 3.5, y1, wn * 1.5, 22, QStringLiteral("DATA E HORA DE EMISSÃO"), dataHora(c.ide.dhEmi));
    celula(b, QStringLiteral("rllInscSuframa"), we + wn * 5, y1, largura - we - wn * 5, 22, QStringLiteral("INSC. SUFRAMA DO DESTINATÁRIO"), c.dest.ISUF);
    b.retangulo(QStringLiteral("barra_q"), QRectF(we, 56, largura - we, 42), 0.5);
    b.codigoBarras(QStringLiteral("rliBarCode"), QRectF(we + 20, 58, largura - we - 40, 26), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));
    b.texto(QStringLiteral("rllChave"), QRectF(we + 2, 85, largura - we - 4, 12),
            QStringLiteral("Chave de acesso: ") + FormatarChaveAcesso(digitos(c.infCTe.Id)), kValorN, Alinhamento::Centro);
    const double y2 = 98, w3 = we / 3;
    celula(b, QStringLiteral("rllTipoCte"), 0, y2, w3, 22, QStringLiteral("TIPO DO CT-E"), tpCTToStrText(c.ide.tpCTe));
    celula(b, QStringLiteral("rllTipoServico"), w3, y2, w3, 22, QStringLiteral("TIPO DO SERVIÇO"), TpServToStrText(c.ide.tpServ));
    // The A5 form shows the payer in every version, by the same choice between the two groups as
    // the A4 header.
    celula(b, QStringLiteral("rllTomadorServico"), w3 * 2, y2, w3, 22, QStringLiteral("TOMADOR DO SERVIÇO"),
           TpTomadorToStrText(c.ide.toma4.xNome.isEmpty() ? c.ide.toma03.Toma : c.ide.toma4.toma));
    Protocolo p = ProtocoloCabecalho(c, d);
    if (c.ide.tpEmis == teDPEC) p.rotulo = QStringLiteral("NÚMERO DE REGISTRO DPEC");
    // This compares with the neutral caption that ProtocoloCabecalho starts from. If that text
    // changes there, the comparison has to change too, or the A5 spelling is lost.
    if (p.rotulo == QLatin1String("N. PROTOCOLO")) p.rotulo = QStringLiteral("N° PROTOCOLO");
    celula(b, QStringLiteral("rllProtocolo"), we, y2, largura - we, 22, p.rotulo, p.valor, kValorN, Alinhamento::Centro);
}

// These page 1 sections are header bands limited to the first page, so they follow the repeated
// header directly and the documents below can start as the body.
void Leiaute::partesA5()
{
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_03_DadosDACTe"), 22 + kAlturaParte);
    b.regra = RegraPagina::SomentePrimeira;
    celula(b, QStringLiteral("rllNatOperacao"), 0, 0, largura * 0.4, 22, QStringLiteral("CFOP - NATUREZA DA OPERAÇÃO"), cfop(c));
    celula(b, QStringLiteral("rllOrigem"), largura * 0.4, 0, largura * 0.3, 22, QStringLiteral("ORIGEM DA PRESTAÇÃO"),
           c.ide.xMunIni + QStringLiteral(" - ") + c.ide.UFIni + QStringLiteral(" - ") + QString::number(c.ide.cMunIni));
    celula(b, QStringLiteral("rllDestino"), largura * 0.7, 0, largura * 0.3, 22, QStringLiteral("DESTINO DA PRESTAÇÃO"),
           c.ide.xMunFim + QStringLiteral(" - ") + c.ide.UFFim + QStringLiteral(" - ") + QString::number(c.ide.cMunFim));
    const double m = largura / 2;
    bloco(b, QStringLiteral("rllRem"), 0, 22, m, QStringLiteral("REMETENTE"), c.rem.xNome, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, &c.rem.enderReme);
    bloco(b, QStringLiteral("rllDest"), m, 22, m, QStringLiteral("DESTINATÁRIO"), c.dest.xNome, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, &c.dest.enderDest,
          QStringLiteral("PAIS"));
    // The second row of parties saves its 60 units when neither is named. With just one of them
    // present the other box is drawn empty by bloco.
    if (c.exped.xNome.isEmpty() && c.receb.xNome.isEmpty()) return;
    Banda& e = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_03_DadosRedespachoExpedidor"), kAlturaParte);
    e.regra = RegraPagina::SomentePrimeira;
    bloco(e, QStringLiteral("rllExped"), 0, 0, m, QStringLiteral("EXPEDIDOR"), c.exped.xNome, c.exped.CNPJCPF, c.exped.IE, c.exped.fone, &c.exped.enderExped,
          QStringLiteral("PAIS"));
    bloco(e, QStringLiteral("rllReceb"), m, 0, m, QStringLiteral("RECEBEDOR"), c.receb.xNome, c.receb.CNPJCPF, c.receb.IE, c.receb.fone, &c.receb.enderReceb);
}

// Cargo, insurance and taxes in one band of 57 units: two rows of 18 and a tax row of 20, with one
// to spare.
void Leiaute::cargaA5()
{
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_04_DadosNotaFiscal"), 57);
    b.regra = RegraPagina::SomentePrimeira;
    // The band stays for other types as blank space, so the sections below keep their place on the
    // form.
    if (tipo != tcNormal) return;
    const cte::TInfCarga& ic = c.infCTeNorm.infCarga;
    const double w = largura / 8;
    celula(b, QStringLiteral("rllProdPredominante"), 0, 0, w * 3, 18, QStringLiteral("PRODUTO PREDOMINANTE"), ic.proPred);
    celula(b, QStringLiteral("rllOutrasCaracCarga"), w * 3, 0, w * 3, 18, QStringLiteral("OUTRAS CARACTERÍSTICAS DA CARGA"), ic.xOutCat);
    celula(b, QStringLiteral("rllVlrTotalMerc"), w * 6, 0, w * 2, 18, QStringLiteral("VALOR TOTAL DA MERCADORIA"), dinheiro(ic.vCarga), kValorN,
           Alinhamento::Direita);
    QString q[5];
    for (int i = 0; i < ic.infQ.Count(); ++i) {
        const auto* x = ic.infQ.Items(i);
        const QString med = x->tpMed.trimmed().toUpper();
        // Sorting follows the same rules as in carga: weights by the name of the measure, tonnes
        // turned into kilograms, cubic metres apart, and other units with their name in the last
        // box.
        if (x->cUnid == uKG || x->cUnid == uTON) {
            const int k = med == QLatin1String("PESO BRUTO") ? 0 : (med == QLatin1String("PESO BASE DE CALCULO") || med == QLatin1String("PESO BC")) ? 1 : 2;
            q[k] = decimal(x->cUnid == uTON ? x->qCarga * 1000 : x->qCarga, 4);
        } else if (x->cUnid == uM3) q[3] = decimal(x->qCarga, 4);
        else q[4] = x->tpMed + QStringLiteral(": ") + decimal(x->qCarga, 4) + u' ' + UnidMedToDescricaoStr(x->cUnid);
    }
    static const QString rot[5] = {QStringLiteral("PESO BRUTO (Kg)"), QStringLiteral("PESO BASE CÁLC. (Kg)"), QStringLiteral("PESO AFERIDO (Kg)"),
                                   QStringLiteral("CUBAGEM (M3)"), QStringLiteral("QTDE. VOLUMES (Unid)")};
    // Five of the eight equal parts of this row hold quantities; the other three are left for the
    // insurance.
    for (int k = 0; k < 5; ++k)
        celula(b, QStringLiteral("rllQtdCarga%1").arg(k + 1), k * largura / 8, 18, largura / 8, 18, rot[k], q[k], kValor, Alinhamento::Direita);
    // Just the first policy fits in this row. The pointer is null when there is none, and the
    // three boxes then test it and print their captions.
    const cte::TSegCollectionItem* s = c.infCTeNorm.seg.Count() ? c.infCTeNorm.seg.Items(0) : nullptr;
    celula(b, QStringLiteral("rllSeguradora"), w * 5, 18, w, 18, QStringLiteral("NOME DA SEGURADORA"), s ? s->xSeg : QString());
    celula(b, QStringLiteral("rllResponsavel"), w * 6, 18, w, 18, QStringLiteral("RESPONSÁVEL"), s ? TpRspSeguroToStrText(s->respSeg) : QString());
    celula(b, QStringLiteral("rllApolice"), w * 7, 18, w, 18, QStringLiteral("NÚMERO DA APÓLICE"), s ? s->nApol + u' ' + s->nAver : QString());
    impostos(b, 36, 20);
}

// The A5 version of the price components, without titles and with the tax row left to cargaA5.
void Leiaute::valoresA5()
{
    const auto& comp = c.vPrest.Comp;
    // Rounded up as on A4, but with three lines as the minimum: 9 components need (9 + 2) / 3 = 3
    // lines and 10 need 4.
    const int porColuna = std::max(3, (comp.Count() + 2) / 3);
    QStringList nomes[3], vals[3];
    for (int i = 0; i < comp.Count(); ++i) nomes[i % 3] << comp.Items(i)->xNome, vals[i % 3] << dinheiro(comp.Items(i)->vComp);
    const double hc = 11 + alturaLinha(kValor) * porColuna + 2;
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_06_ValorPrestacao"), hc);
    b.regra = RegraPagina::SomentePrimeira;
    const double wt = 150, wp = (largura - wt) / 3;
    b.retangulo(QStringLiteral("comp_q"), QRectF(0, 0, largura, hc), 0.5);
    for (int k = 0; k < 3; ++k) {
        coluna(b, QStringLiteral("rllCompNome%1").arg(k + 1), k * wp, 0, wp * 0.6, QStringLiteral("NOME"), nomes[k]);
        coluna(b, QStringLiteral("rllCompValor%1").arg(k + 1), k * wp + wp * 0.6, 0, wp * 0.4, QStringLiteral("VALOR"), vals[k], Alinhamento::Direita);
        b.linha(QStringLiteral("comp_l%1").arg(k), QPointF((k + 1) * wp, 0), QPointF((k + 1) * wp, hc), 0.5);
    }
    celula(b, QStringLiteral("rllVlrTotServico"), largura - wt, 0, wt, hc / 2, QStringLiteral("VALOR TOTAL DO SERVIÇO"), dinheiro(c.vPrest.vTPrest),
           fonte(8, true), Alinhamento::Direita);
    celula(b, QStringLiteral("rllVlrTotReceber"), largura - wt, hc / 2, wt, hc / 2, QStringLiteral("VALOR A RECEBER"), dinheiro(c.vPrest.vRec),
           fonte(8, true), Alinhamento::Direita);
}

// One band with three parts: the road data on the left, the observations in the middle and the box
// for the tax authority on the right, with the mark across them.
void Leiaute::observacoesA5()
{
    const double h = 46;
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_09_Obs"), h);
    b.regra = RegraPagina::SomentePrimeira;
    const auto& ro = c.infCTeNorm.rodo;
    const double w = 62;
    celula(b, QStringLiteral("rllRntrcEmpresa"), 0, 0, w, 20, QStringLiteral("RNTRC DA EMPRESA"), ro.RNTRC);
    celula(b, QStringLiteral("rllCIOT"), w, 0, w, 20, QStringLiteral("CIOT"), ro.CIOT);
    celula(b, QStringLiteral("rllLotacao"), w * 2, 0, w * 0.6, 20, QStringLiteral("LOTAÇÃO"), ro.lota == ltSim ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    celula(b, QStringLiteral("rllDtPrevEntrega"), w * 2.6, 0, w * 1.2, 20, QStringLiteral("DATA PREVISTA DE ENTREGA"), ro.dPrev.isZero() ? QString() : data(ro.dPrev));
    b.memo(QStringLiteral("rllLegislacao"), QRectF(2, 22, w * 3.8 - 4, 30), QStringLiteral("ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR"),
           fonte(6, true), false);
    b.retangulo(QStringLiteral("leg_q"), QRectF(0, 20, w * 3.8, h - 22), 0.5);
    QStringList l;
    l << TrocarBR(c.Compl.xObs);
    // The issuer's notes join the observations here, since the A5 form has no separate box for
    // them as fisco gives on A4.
    for (int i = 0; i < c.Compl.ObsCont.Count(); ++i) l << TrocarBR(c.Compl.ObsCont.Items(i)->xCampo + QStringLiteral(": ") + c.Compl.ObsCont.Items(i)->xTexto);
    const TpcnTipoEmissao te = c.ide.tpEmis;
    const int st = c.procCTe.cStat;
    // The same final statuses as in autorizadoOuFinal, written out; the two places have to agree.
    if ((te == teContingencia || te == teFSDA) && st != 100 && st != 101 && st != 110)
        l << QStringLiteral("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
    if (te == teDPEC) l << QStringLiteral("DACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
    QString obs = LimitarTexto(l.join(u'\n'));
    obs.replace(u';', u'\n');
    // The left part is 3.8 × 62 = 235.6 units. The middle is 241 at the nominal width of 742 and
    // scales with the real one, and the right takes the rest, 265.4 at that width.
    const double xo = w * 3.8, wo = 241 * (largura / 742), wf = largura - xo - wo;
    const Fonte fo = fonte(6);
    const QStringList lo = quebrarLinhas(obs.trimmed(), fo, wo - 4, 6);
    b.retangulo(QStringLiteral("obs_q"), QRectF(xo, 0, wo, h - 2), 0.5);
    b.texto(QStringLiteral("rllObs_r"), QRectF(xo + 2, 1, wo - 4, 8), QStringLiteral("Observações - Informações Complementares"), kRotulo);
    if (!lo.isEmpty()) b.memo(QStringLiteral("rlmObs"), QRectF(xo + 2, 10, wo - 4, alturaLinha(fo) * lo.size()), lo.join(u'\n'), fo, false);
    QStringList lf;
    for (int i = 0; i < c.Compl.ObsFisco.Count(); ++i) lf << TrocarBR(c.Compl.ObsFisco.Items(i)->xCampo + QStringLiteral(": ") + c.Compl.ObsFisco.Items(i)->xTexto);
    QString fis = LimitarTexto(lf.join(u'\n'));
    fis.replace(u';', u'\n');
    const QStringList lfq = quebrarLinhas(fis, fo, wf - 4, 6);
    b.retangulo(QStringLiteral("fisco_q"), QRectF(xo + wo, 0, wf, h - 2), 0.5);
    b.texto(QStringLiteral("rllFisco_r"), QRectF(xo + wo + 2, 1, wf - 4, 8), QStringLiteral("RESERVADO AO FISCO"), kRotulo);
    if (!fis.isEmpty()) b.memo(QStringLiteral("rlmObsFisco"), QRectF(xo + wo + 2, 10, wf - 4, alturaLinha(fo) * lfq.size()), lfq.join(u'\n'), fo, false);
    QString marca;
    // The first reason that holds wins here, so the option without fiscal value hides the
    // environment, and the environment hides the status. Status 100 without the Cancelada option
    // leaves no mark. The wording differs from MarcaObservacoes and is kept apart from it.
    if (d.SemValorFiscal) marca = QStringLiteral("SEM VALOR FISCAL");
    else if (c.ide.tpAmb == taHomologacao) marca = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    else if (st < 1) marca = QStringLiteral("CT-E NÃO ENVIADO PARA SEFAZ");
    else if (st == 101 || d.Cancelada) marca = QStringLiteral("CT-e CANCELADO");
    else if (st == 110) marca = QStringLiteral("CT-e DENEGADO");
    else if (st != 100) marca = c.procCTe.xMotivo;
    if (!marca.isEmpty())
        b.texto(QStringLiteral("rllMsgTeste"), QRectF(0, h / 2 - 13, largura, 26), marca, fonte(20, true), Alinhamento::Centro).cor = QColor(0x80, 0x80, 0x80);
}

void Leiaute::documentosA5()
{
    const ListaDocumentos lista = MontarListaDocumentos(c);
    const double m = largura / 2, lh = 16;
    // The upper bound is at least one, so the loop runs once for an empty list and the frame with
    // its captions is still printed.
    for (qsizetype i = 0, n = 0; i < std::max<qsizetype>(1, lista.linhas.size()); i += kLinhasA5, ++n) {
        const QList<LinhaDocumento> linhas = lista.linhas.mid(i, kLinhasA5);
        const QString nome = n == 0 ? QStringLiteral("rlb_08_Itens") : QStringLiteral("rlb_08_Itens_%1").arg(n + 1);
        const double h = 11 + lh * std::max<qsizetype>(1, linhas.size());
        if (n > 0) quebra(nome);
        // The first portion belongs to the body of page 1. Later ones are summary bands behind a
        // break, and the repeated header comes above them.
        Banda& b = n == 0 ? titulo(nome, h) : r->adicionarBanda(PapelBanda::Resumo, nome, h);
        b.retangulo(nome + QStringLiteral("_q"), QRectF(0, 0, largura, h), 0.5);
        b.linha(nome + QStringLiteral("_l"), QPointF(m, 0), QPointF(m, h), 0.5);
        for (int lado = 0; lado < 2; ++lado) {
            const double x = lado * m + 2;
            const QString p = nome + (lado ? QStringLiteral("_dir") : QStringLiteral("_esq"));
            b.texto(p + QStringLiteral("_r1"), QRectF(x, 1, 60, 8), QStringLiteral("TP DOC."), kRotulo);
            b.texto(p + QStringLiteral("_r2"), QRectF(x + 62, 1, 120, 8), QStringLiteral("CNPJ/CPF EMITENTE"), kRotulo);
            b.texto(p + QStringLiteral("_r3"), QRectF(x + 192, 1, m - 196, 8), QStringLiteral("SÉRIE/NRO. DOCUMENTO"), kRotulo);
            // Rows are filled for a normal CT-e; the other types keep captions and frame. The
            // captions are fixed here and do not use those of the list.
            if (tipo != tcNormal) continue;
            for (qsizetype k = 0; k < linhas.size(); ++k) {
                const LinhaDocumento& ln = linhas[k];
                const QString& t = lado ? ln.tipo2 : ln.tipo1;
                const QString& cn = lado ? ln.cnpjcpf2 : ln.cnpjcpf1;
                const QString& dc = lado ? ln.documento2 : ln.documento1;
                const double y = 12 + k * lh;
                const QString s = p + QStringLiteral("_%1").arg(k);
                if (!t.isEmpty()) b.texto(s + QStringLiteral("_tipo"), QRectF(x, y, 60, 12), t, fonte(7));
                // A key without a document number may use the rest of the half. With a number the
                // column is 128 wide and ends two units before it.
                const double wc = dc.isEmpty() ? m - 66 : 128;
                // Each field is a text of its own, so a wide key is made smaller by itself,
                // whereas on A4 the whole column changes face.
                if (!cn.isEmpty()) b.texto(s + QStringLiteral("_cnpj"), QRectF(x + 62, y, wc, 12), cn, fonteQueCabe({cn}, fonte(7), wc - 2));
                if (!dc.isEmpty()) b.texto(s + QStringLiteral("_doc"), QRectF(x + 192, y, m - 196, 12), dc, fonte(7));
            }
        }
    }
}

// Print time, system and user at the foot of the first page. The time is taken while the report is
// built.
void Leiaute::sistemaA5()
{
    Banda& b = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlb_17_Sistema"), 13);
    b.regra = RegraPagina::SomentePrimeira;
    b.texto(QStringLiteral("rllDataHoraImpressao"), QRectF(0, 2, largura / 2, 10), QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + dataHora(TDateTime::now()),
            fonte(6));
    b.texto(QStringLiteral("rllSistema"), QRectF(largura / 2, 2, largura / 2, 10), d.Sistema + QStringLiteral(" - ") + d.Usuario, fonte(6), Alinhamento::Direita);
}

// Order of the A5 document. The list of documents is counted before anything is drawn, because the
// header needs the total number of pages.
void Leiaute::montarA5()
{
    const qsizetype linhas = MontarListaDocumentos(c).linhas.size();
    // Division rounded up, with one page as the minimum. With four rows a page, 9 rows give (9 +
    // 3) / 4 = 3, and none give 1.
    paginasA5 = int(std::max<qsizetype>(1, (linhas + kLinhasA5 - 1) / kLinhasA5));
    if (d.PosCanhoto == prCabecalho) reciboA5(false);
    cabecalhoA5();
    partesA5();
    cargaA5();
    valoresA5();
    observacoesA5();
    documentosA5();
    // Air is the one mode with a section of its own here. normal() is also tested inside modais,
    // so this call adds nothing for other types.
    if (c.ide.modal == mdAereo && normal()) modais();
    sistemaA5();
    // The stub at the foot is printed only if the documents fit on one page; on a longer print it
    // would land after the last continuation.
    if (d.PosCanhoto == prRodape && paginasA5 == 1) reciboA5(true);
}

}  // namespace

// Entry point for the reduced form. It relies on the declaration of MontarDACTeRetrato in the
// header, as the definition comes later.
std::shared_ptr<Relatorio> MontarDACTeA5(const TCTe& c, const RIDOzCTeDACTeRL& d)
{
    // the reduced form has no CT-e OS variant: that document keeps its full layout
    if (c.ide.modelo == 67) return MontarDACTeRetrato(c, d);
    // The third argument selects the A5 paper, and with it the width that the sections below work
    // with.
    Leiaute l(c, d, true);
    l.montarA5();
    return l.r;
}

// Entry point for A4, used also for each OS document. The report returned is shared with the
// caller, while the layout object ends with this function.
std::shared_ptr<Relatorio> MontarDACTeRetrato(const TCTe& c, const RIDOzCTeDACTeRL& d)
{
    Leiaute l(c, d, false);
    l.montar();
    return l.r;
}

}  // namespace dacte
