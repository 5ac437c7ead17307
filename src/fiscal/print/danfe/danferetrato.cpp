// The portrait DANFE on A4: stub, issuer band with the key and its barcode, recipient, pick-up and
// delivery, invoice, duplicates, payments, taxes, carrier and volumes, the items with their header
// on every page, the continuation of the complementary information, ISSQN and additional data.
#include "fiscal/print/danfe/danfelayouts.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/danfe/formatos.h"

#include <QFileInfo>

using namespace report;
using namespace danfe;

namespace {

// Printed on the DANFE under the consultation notice, as plain text in the key box; no code here
// opens it.
const QString kPortal = QStringLiteral("www.nfe.fazenda.gov.br/portal");
// Width of the design grid that the boxes are laid out on. The cells of a row are sized by hand to
// add up to it (for example 450 + 170 + 120 in the recipient's first row), so changing one width
// means changing a neighbour by the same amount.
constexpr double kLargura = 740;

// Turns CR LF pairs into a bare LF, working on its own copy of the text. Texts pass through here
// before they reach the line breaking and the item rows, so a pair counts as one line end; a lone
// CR is left as it is.
QString semCR(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Builder state for one document: montar sets the geometry and status fields, then calls the band
// methods in print order, and each adds its bands to the shared report. The geometry is mutable
// between calls, so a method draws with whatever escala and desloc hold at that moment. The object
// holds references to the document and the settings and must not outlive them; the finished report
// does outlive it, so no print-time callback may capture this object.
class Layout {
public:
    Layout(const TNFe& n, const RIDOzNFeDANFeRL& d, double dif) : nfe(n), danfe(d), difPDF(dif)
    {
        // A font name other than Courier New or Arial falls back to Times New Roman.
        familia = d.Fonte().Nome == nfCourierNew ? QStringLiteral("Courier New")
                  : d.Fonte().Nome == nfArial    ? QStringLiteral("Arial")
                                                 : QStringLiteral("Times New Roman");
        // One point less for Courier New, whose fixed-width letters take more room than those of
        // the other two families. It is subtracted from the data and key sizes and, three times
        // over, from the note number, which goes from 10 to 7 points.
        menos = d.Fonte().Nome == nfCourierNew ? 1 : 0;
        // Height of one row of cells. Band heights and row positions are derived from it, so the
        // boxes follow the setting together.
        linha = d.AltLinhaComun;
    }

    const TNFe& nfe;
    const RIDOzNFeDANFeRL& danfe;
    // Units taken off the width of left-aligned and address texts, which makes them wrap or end a
    // little earlier than the box would allow.
    double difPDF;
    // The boxes are designed on the portrait's 740 units; the landscape stretches them across its
    // body (escala) after the column of rotated titles (desloc).
    bool paisagem = false;
    // Horizontal stretch and offset applied by R and P. With escala 1.3 and desloc 32, a design x
    // of 402 lands at 32 + 522.6 = 554.6 and a width of 338 becomes 439.4. Heights and font sizes
    // are never stretched.
    double escala = 1, desloc = 0;
    // the landscape's item lines after page 1, where the stub is gone (0: the same as page 1)
    double escalaSegunda = 0;
    // Goes from design units to band units. Code that has already worked in band units, such as
    // the side stub and the rotated titles, must build its QRectF directly, or the offset and
    // stretch would be applied to it as well.
    QRectF R(double x, double y, double w, double h) const { return QRectF(desloc + x * escala, y, w * escala, h); }
    QPointF P(double x, double y) const { return QPointF(desloc + x * escala, y); }
    QString familia;
    int menos;
    double linha;
    // Shared because montar returns this pointer after the Layout itself is gone.
    std::shared_ptr<Relatorio> r = std::make_shared<Relatorio>();

    Fonte fonte(double pontos, bool negrito = false) const
    {
        Fonte f;
        f.familia = familia;
        f.pontos = pontos;
        f.negrito = negrito;
        return f;
    }
    Fonte legenda() const { return fonte(5); }
    Fonte titulo() const { return fonte(6, true); }
    Fonte dado() const { return fonte(std::max(1, danfe.Fonte().TamanhoFonteDemaisCampos - menos), danfe.Fonte().Negrito || true); }

    // A framed cell: caption at the top, value at the bottom of the row.
    void celula(Banda& b, const QString& nome, double x, double y, double w, double h, const QString& rotulo,
                const QString& valor, Alinhamento a = Alinhamento::Esquerda, const QColor& fundo = {})
    {
        // Three items come out of each cell, named from the same stem: the frame with _q, the
        // caption with _r and the value with the bare name. The stem therefore has to be unique
        // within the report for a lookup by name to find the right one.
        b.retangulo(nome + QStringLiteral("_q"), R(x, y, w, h), 1, fundo);
        b.texto(nome + QStringLiteral("_r"), R(x + 2, y + 1, w - 4, 8), rotulo, legenda());
        QRectF rv = R(x + 2, y + h - 13, w - 4, 12);
        // Only left-aligned values are narrowed: doing the same to a right-aligned or centred one
        // would move it away from its border or its middle. The reduction comes after R, so it is
        // in band units and not stretched, and the width never falls below 1.
        if (a == Alinhamento::Esquerda) rv.setWidth(std::max(1.0, rv.width() - difPDF));
        b.texto(nome, rv, valor, dado(), a);
    }
    // The box title: above the box in the portrait, turned 90 degrees in a column at its left in the
    // landscape (the rotated text reads bottom to top over the band's height).
    void tituloBox(Banda& b, const QString& nome, double y, const QString& texto, const QString& rotulado = {})
    {
        if (!paisagem) {
            // Drawn without R because the portrait has neither offset nor stretch.
            b.texto(nome, QRectF(0, y, kLargura, 9), texto, titulo());
            return;
        }
        // The column is 30 units wide and the landscape boxes start at 32, so it stays outside the
        // stretched area and y is ignored. The height is read from the band, which must already
        // have its final height when the title is added.
        b.retangulo(nome + QStringLiteral("_q"), QRectF(0, 0, 30, b.altura - 2));
        // A shorter label may stand in for the title here, since the rotated text has only the
        // band's height to run along.
        Item& t = b.texto(nome, QRectF(2, 1, 26, b.altura - 4), rotulado.isEmpty() ? texto : rotulado, titulo(), Alinhamento::Centro);
        t.rotacao = 90;
    }

    // the landscape has its titles at the side, so its boxes start at the band's top
    double topo() const { return paisagem ? 0 : 11; }
    // The portrait pads the number with zeros to nine digits, the landscape groups it instead; the
    // stub and the issuer band share this text, so both show the same form.
    QString numero() const { return QStringLiteral("Nº ") + (paisagem ? numeroAgrupado(nfe.Ide.nNF) : zeros(nfe.Ide.nNF, 9)); }
    QString serie() const { return QStringLiteral("SÉRIE ") + (paisagem ? QString::number(nfe.Ide.serie) : zeros(nfe.Ide.serie, 3)); }
    QString chave() const { return digitos(nfe.infNFe.ID); }

    void canhoto(bool rodape);
    void emitente(RegraPagina regra = RegraPagina::Todas);
    void canhotoLateral(Banda& b, double x, double altura);
    void destinatario();
    void local(const TLocalNFe& l, const QString& nome, const QString& titulo);
    void fatura();
    void grade(const QString& nome, const QString& tituloTexto, const QStringList& rotulos,
               const QList<QStringList>& entradas);
    void imposto();
    void transporte();
    void avisos();
    void itens();
    void dadosAdicionais();

    // The status fields are filled by montar before the first band is built, because the issuer
    // band already reads the text and the protocol flags. Setting them later would have no effect
    // on bands already made.
    QString statusTexto;
    QString rotuloProtocolo;
    // Asks avisos for the white-on-grey strip above the items, which repeats statusTexto; it makes
    // sense only with that text set.
    bool banner = false;
    // Leaves the protocol cell as an empty frame, so the row keeps its shape but shows neither
    // caption nor number.
    bool ocultaProtocolo = false;
    // Large grey wording in the additional-data box. It is used for the test environment and also
    // for copies and unsent notes without fiscal value, and an empty text means no mark.
    QString homologacao;
};

// Stub across the page, portrait only. As a header it has to be added before the issuer band and
// as a footer after the additional data, since the bands of one role stack in the order they are
// added.
void Layout::canhoto(bool rodape)
{
    const PapelBanda papel = rodape ? PapelBanda::RodapePagina : PapelBanda::CabecalhoPagina;
    const bool barra = danfe.PosCanhotoLayout == prlBarra;
    const bool resumo = danfe.ExibeResumoCanhoto;
    // The cut line has to lie between the stub and the body, so it is added before the stub at the
    // foot of the page and after it at the head. With a continuous form the band still takes its
    // 16 units but draws no line.
    auto divisao = [&]() {
        Banda& d = r->adicionarBanda(papel, QStringLiteral("rlbDivisaoRecibo"), 16);
        d.regra = RegraPagina::SomentePrimeira;
        if (!danfe.FormularioContinuo) d.linha(QStringLiteral("divisao"), P(0, 8), P(kLargura, 8), 0.5);
    };
    if (rodape) divisao();
    // 85 units with barcode and summary, 65 with the barcode alone, 57 for the standard stub
    // whatever the summary setting.
    const double altura = barra ? (resumo ? 85 : 65) : 57;
    Banda& b = r->adicionarBanda(papel, barra ? QStringLiteral("rlbReciboHeaderBarra") : QStringLiteral("rlbReciboHeader"), altura);
    b.regra = RegraPagina::SomentePrimeira;
    const QString frase = QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO")
                              .arg(nfe.Emit.xNome);
    QString textoResumo;
    // A text from the settings replaces the whole summary; otherwise it is built from the emission
    // date, the recipient and the note total.
    if (resumo)
        textoResumo = !danfe.TextoResumoCanhoto.isEmpty()
            ? danfe.TextoResumoCanhoto
            : QStringLiteral("EMISSÃO: ") + data(nfe.Ide.dEmi) + QStringLiteral("  -  DEST. / REM.: ") + nfe.Dest.xNome
                + QStringLiteral("  -  VALOR TOTAL: R$ ") + dinheiro(nfe.Total.ICMSTot.vNF);
    // The text part ends here and the number block begins. The barcode layout moves the border
    // left, to 447, to leave 280 units for the key.
    const double direita = barra ? 447 : 602;
    // Height of the rule above the date and signature fields. In the barcode layout with summary
    // it is 46, which leaves 85 - 46 - 6 = 33 units for the barcode; without summary it is 20,
    // leaving 65 - 20 - 6 = 39.
    const double regua = barra ? (resumo ? 1 + 15 + 20 + 10 : 20) : (resumo ? 25 : 15);
    // For a continuous form the frames, captions and the receipt sentence are left out, while the
    // number, the series and the barcode below are still printed at the same positions.
    if (!danfe.FormularioContinuo) {
        b.retangulo(QStringLiteral("canhoto_q"), R(0, 0, kLargura, altura));
        b.memo(QStringLiteral("rllRecebemoDe"), R(2, 1, direita - 4, 14), frase, fonte(5), false);
        if (resumo) b.texto(QStringLiteral("rllResumo"), R(2, 13, direita - 4, 9), textoResumo, fonte(6, true));
        b.linha(QStringLiteral("canhoto_regua"), P(0, regua), P(direita, regua));
        b.linha(QStringLiteral("canhoto_div1"), P(102, regua), P(102, altura));
        b.linha(QStringLiteral("canhoto_div2"), P(direita, 0), P(direita, altura));
        b.texto(QStringLiteral("rllDataRecebimento"), R(2, regua + 1, 98, 8), QStringLiteral("DATA DE RECEBIMENTO"), legenda());
        b.texto(QStringLiteral("rllIdentificacao"), R(104, regua + 1, direita - 106, 8),
                QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), legenda());
    }
    if (barra) {
        // The barcode item reads its content through the expression Param.pChaveCanhoto, so the
        // name set here and the one in the expression have to stay the same.
        r->setParametro(QStringLiteral("pChaveCanhoto"), chave());
        b.codigoBarras(QStringLiteral("canhoto_barras"), R(direita + 4, regua + 3, 280, altura - regua - 6),
                       TipoCodigoBarras::Code128, QStringLiteral("Param.pChaveCanhoto"));
        // Places the 12-unit labels above the rule: at 46 / 2 - 5 = 18 with the summary, and at 1
        // when the rule is only 20 down.
        const double yl = resumo ? regua / 2 - 5 : 1;
        b.texto(QStringLiteral("rllNFeCanhoto"), R(450, yl, 38, 12), QStringLiteral("NF-e"), fonte(8, true));
        b.texto(QStringLiteral("rllNumNFCanhoto"), R(490, yl, 105, 12), numero(), fonte(8, true));
        b.texto(QStringLiteral("rllSerieCanhoto"), R(600, yl, 138, 12), serie(), fonte(8, true));
    } else {
        b.texto(QStringLiteral("rllNFeCanhoto"), R(direita, 4, kLargura - direita, 14), QStringLiteral("NF-e"),
                fonte(12, true), Alinhamento::Centro);
        b.texto(QStringLiteral("rllNumNFCanhoto"), R(direita, 20, kLargura - direita, 14), numero(), fonte(9, true),
                Alinhamento::Centro);
        b.texto(QStringLiteral("rllSerieCanhoto"), R(direita, 36, kLargura - direita, 14), serie(), fonte(9, true),
                Alinhamento::Centro);
    }
    if (!rodape) divisao();
}

// Issuer band: logo, name and address at the left, the DANFE box in the middle, the access key at
// the right, then two rows of cells. The portrait adds it once for all pages; the landscape adds
// it twice, at two widths, with regra choosing the pages. Both copies use the same item names and
// set the same parameters to the same values.
void Layout::emitente(RegraPagina regra)
{
    const double altoSup = 117;
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlbEmitente"), altoSup + 2 * linha + 2);
    b.regra = regra;
    // issuer box
    QImage logo;
    // False when no logo could be loaded, and then the name and address take the full width of the
    // box.
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo, danfe.Logo);
    if (!danfe.FormularioContinuo) {
        b.retangulo(QStringLiteral("emit_q"), R(0, 0, 268, altoSup));
        b.texto(QStringLiteral("rllIdentEmit"), R(2, 1, 264, 8), QStringLiteral("IDENTIFICAÇÃO DO EMITENTE"), legenda());
    }
    double xNome = 2, wNome = 264, yNome = 12;
    // Three placements, checked in this order: the logo fills the box and replaces name and
    // address, it sits on top and pushes the name down to 58, or it stands at the left and the
    // name moves to 88 with a width of 178, which keeps the right edge at 266.
    if (temLogo && !danfe.FormularioContinuo) {
        if (danfe.ExpandeLogoMarca) {
            Item& im = b.imagem(QStringLiteral("rliLogo"), R(2, 14, 264, 101), logo, AjusteImagem::Proporcional);
            TDFeReportFortes::AjustarLogo(im, danfe.ExpandeLogoMarcaConfig());
        } else if (danfe.LogoemCima) {
            b.imagem(QStringLiteral("rliLogo"), R(8, 16, 258, 42), logo, AjusteImagem::Proporcional);
            yNome = 58;
        } else {
            b.imagem(QStringLiteral("rliLogo"), R(4, 14, 80, 80), logo, AjusteImagem::Proporcional);
            xNome = 88;
            wNome = 178;
        }
    }
    if (!(temLogo && danfe.ExpandeLogoMarca) && !danfe.FormularioContinuo) {
        Fonte fn = fonte(danfe.Fonte().TamanhoFonteRazaoSocial, true);
        b.memo(QStringLiteral("rlmEmitente"), R(xNome, yNome, wNome, 24),
               danfe.ManterNomeImpresso(nfe.Emit.xNome, nfe.Emit.xFant), fn, false).alinhamento = Alinhamento::Centro;
        const TenderEmit& e = nfe.Emit.EnderEmit;
        QString end = e.xLgr.trimmed();
        // A number of "0" is treated as no number and is not printed.
        if (e.nro != QLatin1String("0")) end += QStringLiteral(", ") + e.nro;
        end += u' ' + e.xCpl.trimmed() + QStringLiteral(" - ") + e.xBairro.trimmed() + (paisagem ? QStringLiteral(" CEP:") : QStringLiteral(" - CEP:"))
            + formatarCEP(e.CEP) + QStringLiteral(" - ") + e.xMun + QStringLiteral(" - ") + e.UF;
        end += QStringLiteral("\nTEL: ") + formatarFone(e.fone);
        if (!danfe.Site.isEmpty()) end += u'\n' + danfe.Site;
        if (!danfe.Email.isEmpty()) end += u'\n' + danfe.Email;
        // A size below 1 counts as not set and becomes 7 points.
        const int tamEnd = danfe.Fonte().TamanhoFonteEndereco < 1 ? 7 : danfe.Fonte().TamanhoFonteEndereco;
        // The address starts 26 units below the name and its height runs to the bottom of the box:
        // 117 - 38 = 79 units normally, but only 117 - 84 = 33 when the logo is on top.
        const double yEnd = yNome + 26;
        b.memo(QStringLiteral("rlmEndereco"), R(xNome, yEnd, wNome - difPDF, altoSup - 15 - yEnd + 15), end,
               fonte(tamEnd), false).alinhamento = Alinhamento::Centro;
    }
    // DANFE box
    if (!danfe.FormularioContinuo) {
        b.retangulo(QStringLiteral("danfe_q"), R(270, 0, 130, altoSup));
        b.texto(QStringLiteral("rllDANFE"), R(270, 3, 130, 20), QStringLiteral("DANFE"), fonte(14, true), Alinhamento::Centro);
        b.texto(QStringLiteral("rllDocumento1"), R(270, 24, 130, 9), QStringLiteral("DOCUMENTO AUXILIAR DA"), fonte(6),
                Alinhamento::Centro);
        b.texto(QStringLiteral("rllDocumento2"), R(270, 33, 130, 9), QStringLiteral("NOTA FISCAL ELETRÔNICA"), fonte(6),
                Alinhamento::Centro);
        b.texto(QStringLiteral("rllTipoEntrada"), R(280, 46, 60, 9), QStringLiteral("0 - ENTRADA"), fonte(6));
        b.texto(QStringLiteral("rllTipoSaida"), R(280, 55, 60, 9), QStringLiteral("1 - SAÍDA"), fonte(6));
        b.retangulo(QStringLiteral("entsai_q"), R(360, 45, 20, 20));
    }
    b.texto(QStringLiteral("rllEntradaSaida"), R(360, 46, 20, 18), tpNFToStr(nfe.Ide.tpNF), fonte(12, true), Alinhamento::Centro);
    b.texto(QStringLiteral("rllNumNF1"), R(270, 70, 130, 14), numero(), fonte(10 - 3 * menos, true), Alinhamento::Centro);
    b.texto(QStringLiteral("rllSERIE1"), R(270, 85, 130, 12), serie(), fonte(9, true), Alinhamento::Centro);
    // An expression and not a text, because the total number of pages is known only once the
    // report has been laid out.
    b.campo(QStringLiteral("rllPageNumber"), R(270, 99, 130, 14),
            paisagem ? QStringLiteral("'FL. '+Report.CurrentPage+'/'+Report.TotalPages")
                     : QStringLiteral("'fl. '+Report.CurrentPage+'/'+Report.TotalPages"), fonte(11), Alinhamento::Centro);
    // key box
    if (!danfe.FormularioContinuo) {
        b.retangulo(QStringLiteral("chave_q"), R(402, 0, 338, altoSup));
        b.linha(QStringLiteral("chave_l1"), P(402, 46), P(kLargura, 46));
        b.linha(QStringLiteral("chave_l2"), P(402, 72), P(kLargura, 72));
        b.texto(QStringLiteral("rllChaveAcesso"), R(404, 47, 200, 8), QStringLiteral("CHAVE DE ACESSO"), legenda());
    }
    // the status goes in the lower part of the key box, never across the barcode
    const bool comStatus = !statusTexto.isEmpty();
    if (comStatus) {
        // Starts at 12 points and loses one at a time until the text is within 330 units, but
        // stops at 7 even if it is still too wide. It matters for statuses that carry the free
        // text of an answer.
        Fonte fs = fonte(12, true);
        while (fs.pontos > 7 && larguraTexto(statusTexto, fs) > 338 - 8) fs.pontos -= 1;
        Item& st = b.texto(QStringLiteral("rllStatus"), R(402, 73, 338, 15), statusTexto, fs, Alinhamento::Centro);
        st.cor = Qt::red;
        st.z = 0;
    }
    r->setParametro(QStringLiteral("pChave"), chave());
    Item& bar = b.codigoBarras(QStringLiteral("rliBarCode"), R(422, 3, 298, 40), TipoCodigoBarras::Code128,
                               QStringLiteral("Param.pChave"));
    // Drawn above the status text, whose z is 0, so the bars stay readable should the two ever
    // touch.
    bar.z = 1;
    // the key shrinks until it ends 10 units inside its box
    Fonte fk = fonte(8 - menos, true);
    const QString chaveFmt = FormatarChaveAcesso(chave());
    while (fk.pontos > 4 && larguraTexto(chaveFmt, fk) > 338 - 20) fk.pontos -= 1;
    // The key is shown in its formatted form while the barcode above carries the bare one; both
    // come from chave(), so they cannot differ.
    b.texto(QStringLiteral("rllChave"), R(402, 56, 338, 14), chaveFmt, fk, Alinhamento::Centro);
    // lower part of the key box and the protocol box
    QString rotuloProt = rotuloProtocolo.isEmpty() ? QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO") : rotuloProtocolo, valorProt;
    const TpcnTipoEmissao te = nfe.Ide.tpEmis;
    QStringList portal;
    const QString protRecbto = nfe.procNFe.nProt + u' ' + dataHora(noFusoDaEmissao(nfe.procNFe.dhRecbto, nfe.Ide.dEmi));
    // The emission type decides what the lower part of the key box and the protocol cell show. FS
    // and FS-DA print a second barcode with the contingency data key and show that key in place of
    // a protocol, since such a note is printed before it is authorised.
    if (te == teContingencia || te == teFSDA) {
        rotuloProt = QStringLiteral("DADOS DA NF-E");
        // A linked component builds the key; without one the free function does, so a report can
        // also be built from a document alone.
        const QString cont = danfe.VIRaNFe() ? danfe.VIRaNFe()->GerarChaveContingencia(nfe) : GerarChaveContingenciaNFe(nfe);
        r->setParametro(QStringLiteral("pContingencia"), cont);
        // With a status above it, the barcode moves down to 89 and shrinks to 26 units, ending at
        // 115, still inside the 117-unit box; without one it has 33 units from 78.
        b.codigoBarras(QStringLiteral("rliBarCodeContingencia"), comStatus ? R(499, 89, 144, 26) : R(499, 78, 144, 33),
                       TipoCodigoBarras::Code128, QStringLiteral("Param.pContingencia"));
        valorProt = FormatarChaveAcesso(cont);
    } else if (te == teDPEC) {
        portal << QStringLiteral("Consulta de autenticidade no portal nacional da NF-e") << kPortal;
        // Before authorisation the cell shows the EPEC registration number, which comes from the
        // settings because the document has no protocol yet. Once there is a protocol, the default
        // caption stays and the document's own number and time are used.
        if (nfe.procNFe.nProt.isEmpty()) {
            rotuloProt = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            valorProt = danfe.ProtocoloNFe;
        } else
            valorProt = protRecbto.trimmed() + (nfe.procNFe.dhRecbto.isZero() ? QStringLiteral(" ") : QString());
    } else if (te != teOffLine) {
        // The portal lines appear only when the document carries an answer, since an unsent note
        // cannot be looked up. An off-line emission takes none of these branches, which leaves the
        // protocol cell with its caption and no value.
        if (nfe.procNFe.cStat > 0) {
            portal << QStringLiteral("Consulta de autenticidade no portal nacional da NF-e");
            if (paisagem) portal << kPortal + QStringLiteral(" ou no site da Sefaz autorizadora");
            else portal << kPortal << QStringLiteral("ou no site da Sefaz Autorizadora");
        }
        // A protocol given in the settings wins over the one stored in the document.
        valorProt = !danfe.ProtocoloNFe.isEmpty() ? danfe.ProtocoloNFe : protRecbto.trimmed();
    }
    // Up to three lines have to fit above 117. With a status they start at 89 in steps of 9 and
    // the last ends at 115; without one they start at 78 in steps of 11 and the last ends at 110.
    const double yPortal = comStatus ? 89 : 78, passoPortal = comStatus ? 9 : 11;
    for (int i = 0; i < portal.size(); ++i)
        b.texto(QStringLiteral("rllPortal%1").arg(i + 1), R(402, yPortal + i * passoPortal, 338, passoPortal - 1), portal[i],
                fonte(comStatus ? 7 : 8), Alinhamento::Centro);
    // rows
    const double y1 = altoSup, y2 = altoSup + linha;
    celula(b, QStringLiteral("rllNatOperacao"), 0, y1, 402, linha, QStringLiteral("NATUREZA DA OPERAÇÃO"), nfe.Ide.natOp);
    // When the protocol is hidden only the frame is drawn, under the name celula would have given
    // it, so the row stays closed on the right.
    if (!ocultaProtocolo)
        celula(b, QStringLiteral("rllProtocolo"), 402, y1, 338, linha, rotuloProt, valorProt, Alinhamento::Centro);
    else
        b.retangulo(QStringLiteral("rllProtocolo_q"), R(402, y1, 338, linha));
    celula(b, QStringLiteral("rllInscricaoEstadual"), 0, y2, 247, linha, QStringLiteral("INSCRIÇÃO ESTADUAL"), nfe.Emit.IE);
    celula(b, QStringLiteral("rllInscrEstSubst"), 247, y2, 246, linha, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."),
           nfe.Emit.IEST);
    celula(b, QStringLiteral("rllCNPJ"), 493, y2, 247, linha, paisagem ? QStringLiteral("CNPJ") : QStringLiteral("CNPJ / CPF"),
           formatarCNPJCPF(nfe.Emit.CNPJCPF));
}

// The landscape's stub: a strip at the side of page 1, its texts turned 90 degrees.
void Layout::canhotoLateral(Banda& b, double x, double altura)
{
    // The x passed in is already in band units and altura is the whole printable height, so the
    // strip hangs far below the issuer band that carries it. The lowest 110 units hold the number
    // block and the rest the receipt texts.
    const bool resumo = danfe.ExibeResumoCanhoto;
    // The rectangle is given as it lies on the page, narrow and tall, and only the text inside is
    // turned.
    auto girado = [&](const QString& nome, const QRectF& ret, const QString& texto, const Fonte& f) {
        Item& t = b.texto(nome, ret, texto, f, Alinhamento::Centro);
        t.rotacao = 90;
    };
    const double regua = resumo ? 25 : 15;
    if (!danfe.FormularioContinuo) {
        b.retangulo(QStringLiteral("canhoto_q"), QRectF(x, 0, 57, altura));
        b.linha(QStringLiteral("canhoto_regua"), QPointF(x + regua, 0), QPointF(x + regua, altura - 110));
        b.linha(QStringLiteral("canhoto_div"), QPointF(x, altura - 110), QPointF(x + 57, altura - 110));
        girado(QStringLiteral("rllRecebemoDe"), QRectF(x + 2, 0, 12, altura - 112),
               QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO").arg(nfe.Emit.xNome), fonte(5));
        if (resumo)
            girado(QStringLiteral("rllResumo"), QRectF(x + 13, 0, 11, altura - 112),
                   !danfe.TextoResumoCanhoto.isEmpty() ? danfe.TextoResumoCanhoto
                                                       : QStringLiteral("EMISSÃO: ") + data(nfe.Ide.dEmi) + QStringLiteral("  -  DEST. / REM.: ")
                                                             + nfe.Dest.xNome + QStringLiteral("  -  VALOR TOTAL: R$ ") + dinheiro(nfe.Total.ICMSTot.vNF),
                   fonte(5, true));
        // The text reads upwards, so the date field takes the lower 30 percent and the signature
        // field the upper 70; in reading order the date comes first, as on the portrait's stub.
        girado(QStringLiteral("rllDataRecebimento"), QRectF(x + regua + 3, (altura - 110) * 0.7, 9, (altura - 110) * 0.3),
               QStringLiteral("DATA DE RECEBIMENTO"), fonte(5));
        girado(QStringLiteral("rllIdentificacao"), QRectF(x + regua + 3, 0, 9, (altura - 110) * 0.7),
               QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), fonte(5));
        girado(QStringLiteral("rllNFeCanhoto"), QRectF(x + 4, altura - 108, 16, 104), QStringLiteral("NF-e"), fonte(12, true));
        // Half-way through the 16-unit gap. A stub at the left has x = -73, giving -73 + 57 + 8 =
        // -8; one at the right starts 16 units after the body, and 8 before that is again the
        // middle.
        const double xd = x < 0 ? x + 57 + 8 : x - 8;  // the cut line between the stub and the body
        b.linha(QStringLiteral("divisao"), QPointF(xd, 0), QPointF(xd, altura), 0.5);
    }
    girado(QStringLiteral("rllNumNFCanhoto"), QRectF(x + 22, altura - 108, 14, 104), numero(), fonte(8, true));
    girado(QStringLiteral("rllSerieCanhoto"), QRectF(x + 38, altura - 108, 14, 104), serie(), fonte(8, true));
}

void Layout::destinatario()
{
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbDestinatario"), topo() + 3 * linha + 3);
    tituloBox(b, QStringLiteral("rllDestTitulo"), 0, QStringLiteral("DESTINATÁRIO / REMETENTE"));
    const TDest& d = nfe.Dest;
    const double y = topo();
    // A foreign identification takes the place of the CNPJ or CPF and is printed as it is, without
    // a mask.
    const QString doc = !d.idEstrangeiro.isEmpty() ? d.idEstrangeiro : formatarCNPJCPF(d.CNPJCPF);
    QString end = d.EnderDest.xLgr;
    if (d.EnderDest.nro != QLatin1String("0") && !d.EnderDest.nro.isEmpty()) end += QStringLiteral(", ") + d.EnderDest.nro;
    if (!d.EnderDest.xCpl.isEmpty()) end += u' ' + d.EnderDest.xCpl;
    celula(b, QStringLiteral("rllDestNome"), 0, y, 450, linha, QStringLiteral("NOME / RAZÃO SOCIAL"), d.xNome);
    celula(b, QStringLiteral("rllDestCNPJ"), 450, y, 170, linha, QStringLiteral("CNPJ / CPF"), doc, Alinhamento::Centro);
    celula(b, QStringLiteral("rllEmissao"), 620, y, 120, linha, QStringLiteral("DATA DA EMISSÃO"), data(nfe.Ide.dEmi), Alinhamento::Centro);
    celula(b, QStringLiteral("rllDestEndereco"), 0, y + linha, 350, linha, QStringLiteral("ENDEREÇO"), end);
    celula(b, QStringLiteral("rllDestBairro"), 350, y + linha, 170, linha, QStringLiteral("BAIRRO / DISTRITO"), d.EnderDest.xBairro);
    // A postal code of zero is formatted only when there is a street, so a recipient with no
    // address gets an empty cell and not a code made of zeros.
    celula(b, QStringLiteral("rllDestCEP"), 520, y + linha, 100, linha, QStringLiteral("CEP"),
           d.EnderDest.CEP || !d.EnderDest.xLgr.isEmpty() ? formatarCEP(d.EnderDest.CEP) : QString(), Alinhamento::Centro);
    celula(b, QStringLiteral("rllSaida"), 620, y + linha, 120, linha, QStringLiteral("DATA SAÍDA / ENTRADA"), data(nfe.Ide.dSaiEnt),
           Alinhamento::Centro);
    // Layout 2.00 keeps the departure time in a field of its own; for the others it is part of the
    // departure date-time, and no date means an empty cell.
    const QString horaSaida = nfe.infNFe.Versao() == 2.00 ? hora(nfe.Ide.hSaiEnt) : (nfe.Ide.dSaiEnt.isZero() ? QString() : hora(nfe.Ide.dSaiEnt));
    celula(b, QStringLiteral("rllDestCidade"), 0, y + 2 * linha, 260, linha, QStringLiteral("MUNICÍPIO"), d.EnderDest.xMun);
    celula(b, QStringLiteral("rllDestFone"), 260, y + 2 * linha, 140, linha, QStringLiteral("FONE / FAX"), formatarFone(d.EnderDest.fone));
    celula(b, QStringLiteral("rllDestUF"), 400, y + 2 * linha, 40, linha, QStringLiteral("UF"), d.EnderDest.UF, Alinhamento::Centro);
    celula(b, QStringLiteral("rllDestIE"), 440, y + 2 * linha, 180, linha, QStringLiteral("INSCRIÇÃO ESTADUAL"), d.IE);
    celula(b, QStringLiteral("rllHoraSaida"), 620, y + 2 * linha, 120, linha, QStringLiteral("HORA DA SAÍDA"), horaSaida, Alinhamento::Centro);
}

void Layout::local(const TLocalNFe& l, const QString& nome, const QString& tituloTexto)
{
    // The street decides whether the location was given. With an empty one no band is added, and
    // the boxes below move up.
    if (l.xLgr.isEmpty()) return;
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, nome, topo() + 3 * linha + 3);
    tituloBox(b, nome + QStringLiteral("_t"), 0, tituloTexto);
    const double y = topo();
    QString end = l.xLgr;
    if (l.nro != QLatin1String("0") && !l.nro.isEmpty()) end += QStringLiteral(", ") + l.nro;
    if (!l.xCpl.isEmpty()) end += QStringLiteral(" - ") + l.xCpl;
    celula(b, nome + QStringLiteral("Nome"), 0, y, 450, linha, QStringLiteral("NOME / RAZÃO SOCIAL"), l.xNome);
    celula(b, nome + QStringLiteral("CNPJ"), 450, y, 170, linha, QStringLiteral("CNPJ / CPF"), formatarCNPJCPF(l.CNPJCPF), Alinhamento::Centro);
    celula(b, nome + QStringLiteral("IE"), 620, y, 120, linha, QStringLiteral("INSCRIÇÃO ESTADUAL"), l.IE);
    celula(b, nome + QStringLiteral("Endereco"), 0, y + linha, 450, linha, QStringLiteral("ENDEREÇO"), end);
    celula(b, nome + QStringLiteral("Bairro"), 450, y + linha, 170, linha, QStringLiteral("BAIRRO / DISTRITO"), l.xBairro);
    celula(b, nome + QStringLiteral("CEP"), 620, y + linha, 120, linha, QStringLiteral("CEP"), formatarCEP(l.CEP), Alinhamento::Centro);
    celula(b, nome + QStringLiteral("Cidade"), 0, y + 2 * linha, 400, linha, QStringLiteral("MUNICÍPIO"), l.xMun);
    celula(b, nome + QStringLiteral("UF"), 400, y + 2 * linha, 60, linha, QStringLiteral("UF"), l.UF, Alinhamento::Centro);
    celula(b, nome + QStringLiteral("Fone"), 460, y + 2 * linha, 280, linha, QStringLiteral("TELEFONE / FAX"), formatarFone(l.fone));
}

void Layout::fatura()
{
    // Whether the box appears depends on the layout version. Below 4.00 a cash or term payment
    // prints it even with no invoice number, while another payment form needs that number. From
    // 4.00 on, the invoice number alone decides.
    if (!danfe.ExibeCampoFatura) return;
    const TFat& f = nfe.Cobr.Fat;
    QString pagamento, rotuloPag = QStringLiteral("PAGAMENTO");
    if (nfe.infNFe.Versao() < 4.00) {
        switch (nfe.Ide.indPag) {
        case ipVista: pagamento = paisagem ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A VISTA"); break;
        case ipPrazo: pagamento = QStringLiteral("PAGAMENTO A PRAZO"); break;
        default:
            pagamento = QStringLiteral("OUTROS");
            if (f.nFat.isEmpty()) return;
        }
    } else {
        if (f.nFat.isEmpty()) return;
        rotuloPag = QString();
        pagamento = QStringLiteral("DADOS DA FATURA");
    }
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("RLBFaturaReal"), topo() + linha + 3);
    tituloBox(b, QStringLiteral("rllFaturaTitulo"), 0, QStringLiteral("FATURA"));
    const double y = topo();
    // Without an invoice number the four right-hand cells keep their frames but lose captions and
    // values, so no zero amounts are shown for an invoice that does not exist.
    const bool tem = !f.nFat.isEmpty();
    celula(b, QStringLiteral("rllFatura"), 0, y, 262, linha, rotuloPag, pagamento);
    celula(b, QStringLiteral("rllFatNum"), 262, y, 175, linha, tem ? QStringLiteral("NÚMERO") : QString(), tem ? f.nFat : QString());
    celula(b, QStringLiteral("rllFatValorOriginal"), 437, y, 102, linha, tem ? QStringLiteral("VALOR ORIGINAL") : QString(),
           tem ? dinheiro(f.vOrig) : QString(), Alinhamento::Direita);
    celula(b, QStringLiteral("rllFatValorDesconto"), 539, y, 111, linha, tem ? QStringLiteral("VALOR DESCONTO") : QString(),
           tem ? dinheiro(f.vDesc) : QString(), Alinhamento::Direita);
    celula(b, QStringLiteral("rllFatValorLiquido"), 650, y, 90, linha, tem ? QStringLiteral("VALOR LÍQUIDO") : QString(),
           tem ? dinheiro(f.vLiq) : QString(), Alinhamento::Direita);
}

// Shared by the duplicates and the payments: rotulos gives the captions of one entry, and each
// entry is a list of values in the same order. An empty list adds no band.
void Layout::grade(const QString& nome, const QString& tituloTexto, const QStringList& rotulos,
                   const QList<QStringList>& entradas)
{
    if (entradas.isEmpty()) return;
    // every entry is printed: the box grows by rows instead of leaving entries off a legal print
    const int porLinha = paisagem ? 5 : 4;
    // Nine entries take three rows of four in the portrait, 27 + 2 * 13 = 53 units, and two rows
    // of five in the landscape, 27 + 12 = 39.
    const double alto = paisagem ? AlturaQuadroLinhas(int(entradas.size()), 5, 27, 12) : AlturaQuadroLinhas(int(entradas.size()), 4);
    // The extra 17 units are the title's 10 and the caption strip's 7. The landscape has its title
    // at the side and needs only the strip and 2 units of space.
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, nome, alto + (paisagem ? 9 : 17));
    const QString curto = tituloTexto == QLatin1String("PAGAMENTO") ? QStringLiteral("PAGT") : QStringLiteral("DUPL");
    // Fewer than six entries make a single landscape row, a band too low for the whole rotated
    // word, so the short label is used.
    tituloBox(b, nome + QStringLiteral("_t"), 0, tituloTexto, paisagem && entradas.size() < 6 ? curto : QString());
    const double y = paisagem ? 0 : 10, larg = kLargura / porLinha;
    b.retangulo(nome + QStringLiteral("_cab"), R(0, y, kLargura, 7), 1, QColor(229, 229, 229));
    b.retangulo(nome + QStringLiteral("_q"), R(0, y + 7, kLargura, alto));
    const int colunas = int(rotulos.size());
    // each column of the grid is split into equal parts 2 units inside its dividers: a caption and
    // its values share one part, so none reaches the next column or crosses the box
    const double parte = (larg - 4) / colunas;
    auto lugar = [&](int c, int k, double yy, double h) { return R(c * larg + 2 + k * parte, yy, parte, h); };
    for (int c = 0; c < porLinha; ++c) {
        if (c > 0) b.linha(nome + QStringLiteral("_d%1").arg(c), P(c * larg, y), P(c * larg, y + 7 + alto));
        for (int k = 0; k < colunas; ++k)
            b.texto(nome + QStringLiteral("_r%1_%2").arg(c).arg(k), lugar(c, k, y, 7), rotulos[k], legenda(),
                    k == colunas - 1 ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    for (int i = 0; i < entradas.size(); ++i) {
        // Entries fill a row from left to right before going down: in the portrait entry 5 goes to
        // column 1 of row 1, both counted from 0.
        const int c = i % porLinha, l = i / porLinha;
        // The last value of an entry, the amount, is aligned to the right like its caption. An
        // entry with fewer values than captions prints blanks, because value(k) returns an empty
        // string past the end.
        for (int k = 0; k < colunas; ++k)
            b.texto(nome + QStringLiteral("_v%1_%2").arg(i).arg(k), lugar(c, k, y + 9 + l * (paisagem ? 12 : 13), 12), entradas[i].value(k),
                    fonte(7), k == colunas - 1 ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
}

void Layout::imposto()
{
    const TICMSTot& t = nfe.Total.ICMSTot;
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbImposto"), topo() + 2 * linha + 3);
    tituloBox(b, QStringLiteral("rllImpostoTitulo"), 0, QStringLiteral("CÁLCULO DO IMPOSTO"));
    const double y = topo();
    // The approximate taxes get a cell of their own only in normal mode and with an amount above
    // zero; this also changes the widths of the whole first row.
    const bool aprox = t.vTotTrib > Currency() && danfe.ImprimeTributos == trbNormal;
    const Alinhamento D = Alinhamento::Direita;
    // Five cells of 116 leave 740 - 580 = 160 units for the product total, four of 144 leave 164.
    // The total takes what remains, so the row closes at 740 in both cases.
    const double w1 = aprox ? 116 : 144;
    QList<QPair<QString, Currency>> l1{{QStringLiteral("BASE DE CÁLCULO DO ICMS"), t.vBC}, {QStringLiteral("VALOR DO ICMS"), t.vICMS},
                                       {paisagem ? QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO") : QStringLiteral("BASE CÁLC. ICMS SUBST."), t.vBCST},
                                       {paisagem ? QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO") : QStringLiteral("VALOR DO ICMS SUBST."), t.vST}};
    if (aprox) l1 << qMakePair(paisagem ? QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS") : QStringLiteral("VALOR APROX. DOS TRIBUTOS"), t.vTotTrib);
    double x = 0;
    for (int i = 0; i < l1.size(); ++i, x += w1)
        celula(b, QStringLiteral("rllImp1_%1").arg(i), x, y, w1, linha, l1[i].first, dinheiro(l1[i].second), D);
    celula(b, QStringLiteral("rllTotalProdutos"), x, y, kLargura - x, linha, QStringLiteral("VALOR TOTAL DOS PRODUTOS"), dinheiro(t.vProd), D);
    const QList<QPair<QString, Currency>> l2{{QStringLiteral("VALOR DO FRETE"), t.vFrete}, {QStringLiteral("VALOR DO SEGURO"), t.vSeg},
                                             {QStringLiteral("DESCONTO"), t.vDesc},
                                             {paisagem ? QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS") : QStringLiteral("OUTRAS DESP. ACESS."), t.vOutro},
                                             {QStringLiteral("VALOR DO IPI"), t.vIPI}};
    x = 0;
    // Five cells of 120 leave x at 600, and the note total takes the last 140.
    for (int i = 0; i < l2.size(); ++i, x += 120)
        celula(b, QStringLiteral("rllImp2_%1").arg(i), x, y + linha, 120, linha, l2[i].first, dinheiro(l2[i].second), D);
    celula(b, QStringLiteral("rllTotalNF"), x, y + linha, kLargura - x, linha, QStringLiteral("VALOR TOTAL DA NOTA"), dinheiro(t.vNF), D,
           QColor(229, 229, 229));
}

void Layout::transporte()
{
    const TTransp& tr = nfe.Transp;
    // The first volume fits in the normal row, so only the further ones add 14 units each. With no
    // volume at all this is 0 and the row is printed empty.
    const int extras = std::max(0, tr.Vol.Count() - 1);
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbTransp"), topo() + 3 * linha + 3 + 14 * extras);
    tituloBox(b, QStringLiteral("rllTranspTitulo"), 0, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
    const double y = topo();
    // The conversion needs a flag to write to; the flag is dropped here because the version only
    // chooses the wording of the freight text.
    const TpcnVersaoDF versao = [&] { bool ok; return DblToVersaoDF(ok, nfe.infNFe.Versao()); }();
    celula(b, QStringLiteral("rllTransNome"), 0, y, 250, linha, QStringLiteral("RAZÃO SOCIAL"), tr.Transporta.xNome);
    celula(b, QStringLiteral("rllTransModFrete"), 250, y, 130, linha, QStringLiteral("FRETE POR CONTA"), modFreteToDesStr(tr.modFrete, versao));
    celula(b, QStringLiteral("rllTransCodigoANTT"), 380, y, 80, linha, QStringLiteral("CÓDIGO ANTT"), tr.veicTransp.RNTC);
    celula(b, QStringLiteral("rllTransPlaca"), 460, y, 80, linha, QStringLiteral("PLACA DO VEÍCULO"), tr.veicTransp.placa);
    celula(b, QStringLiteral("rllTransUFPlaca"), 540, y, 30, linha, QStringLiteral("UF"), tr.veicTransp.UF, Alinhamento::Centro);
    // The landscape leaves the cell blank when the carrier has no document, while the portrait
    // always passes it through the formatter.
    celula(b, QStringLiteral("rllTransCNPJ"), 570, y, 170, linha, QStringLiteral("CNPJ / CPF"),
           paisagem && tr.Transporta.CNPJCPF.trimmed().isEmpty() ? QString() : formatarCNPJCPF(tr.Transporta.CNPJCPF));
    celula(b, QStringLiteral("rllTransEndereco"), 0, y + linha, 380, linha, QStringLiteral("ENDEREÇO"), tr.Transporta.xEnder);
    celula(b, QStringLiteral("rllTransCidade"), 380, y + linha, 160, linha, QStringLiteral("MUNICÍPIO"), tr.Transporta.xMun);
    celula(b, QStringLiteral("rllTransUF"), 540, y + linha, 30, linha, QStringLiteral("UF"), tr.Transporta.UF, Alinhamento::Centro);
    celula(b, QStringLiteral("rllTransIE"), 570, y + linha, 170, linha, QStringLiteral("INSCRIÇÃO ESTADUAL"), tr.Transporta.IE);
    // Left edges of the six volume columns, with the page width as the closing edge: column c runs
    // from xs[c] to xs[c + 1].
    const double xs[] = {0, 100, 250, 380, 500, 620, kLargura};
    const QString rot[] = {QStringLiteral("QUANTIDADE"), QStringLiteral("ESPÉCIE"), QStringLiteral("MARCA"), QStringLiteral("NUMERAÇÃO"),
                           QStringLiteral("PESO BRUTO"), QStringLiteral("PESO LÍQUIDO")};
    const double y3 = y + 2 * linha;
    const double alto3 = linha + 14 * extras;
    for (int c = 0; c < 6; ++c) {
        // One frame per column for all volumes together, so further volumes appear as lines inside
        // the same box and the caption is printed once.
        b.retangulo(QStringLiteral("rllVol_q%1").arg(c), R(xs[c], y3, xs[c + 1] - xs[c], alto3));
        b.texto(QStringLiteral("rllVol_r%1").arg(c), R(xs[c] + 2, y3 + 1, xs[c + 1] - xs[c] - 4, 8), rot[c], legenda());
    }
    for (int v = 0; v < tr.Vol.Count(); ++v) {
        const TVolCollectionItem& vol = *tr.Vol.Items(v);
        // A quantity or weight of zero is shown as blank, since it means the figure was not given;
        // weights carry three decimals.
        const QString val[] = {vol.qVol > 0 ? QString::number(vol.qVol) : QString(), vol.esp, vol.marca, vol.nVol,
                               vol.pesoB > Currency() ? dinheiro(vol.pesoB, 3) : QString(),
                               vol.pesoL > Currency() ? dinheiro(vol.pesoL, 3) : QString()};
        // The first line sits 13 units above the bottom of a normal row, the same place where
        // celula puts its value, and each further volume is 14 units lower. Quantity and the two
        // weights are aligned to the right.
        for (int c = 0; c < 6; ++c)
            b.texto(QStringLiteral("rllVol%1_%2").arg(v).arg(c), R(xs[c] + 2, y3 + linha - 13 + 14 * v, xs[c + 1] - xs[c] - 4, 12),
                    val[c], dado(), c >= 4 || c == 0 ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
}

// These strips take the column-header role and must be added before itens, so that they print
// above the items header.
void Layout::avisos()
{
    if (banner) {
        Banda& b = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("rlbCanceladaDenegada"), 30);
        Item& t = b.texto(QStringLiteral("rllCanceladaDenegada"), R(0, 4, kLargura, 22), statusTexto, fonte(12, true), Alinhamento::Centro);
        t.fundo = QColor(128, 128, 128);
        t.cor = Qt::white;
    }
    const TpcnTipoEmissao te = nfe.Ide.tpEmis;
    // No warning for a normal emission, nor for a DPEC one that already has its protocol. The
    // other emission types get the strip, with a wording of its own for DPEC.
    if (te == teNormal || (te == teDPEC && !nfe.procNFe.nProt.isEmpty())) return;
    Banda& b = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("rlbAvisoContingencia"), 36);
    const QString aviso = te == teDPEC
        ? QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil")
        : QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos");
    Item& t = b.texto(QStringLiteral("rllAvisoContingencia"), R(0, 2, kLargura, 18), aviso, fonte(12, true), Alinhamento::Centro);
    t.fundo = QColor(128, 128, 128);
    t.cor = Qt::white;
    // The second line needs both the time and the reason of the contingency; with only one of them
    // it is left out.
    if (!nfe.Ide.dhCont.isZero() && !nfe.Ide.xJust.isEmpty())
        b.texto(QStringLiteral("rllDadosContingencia"), R(0, 22, kLargura, 12),
                QStringLiteral("Data / Hora da entrada em contingência: ") + dataHora(nfe.Ide.dhCont)
                    + QStringLiteral(" Motivo contingência: ") + nfe.Ide.xJust,
                fonte(7), Alinhamento::Centro);
}

// Fills one data view with the items and another with their separate additional texts, then builds
// the bands that read them. The column list is settled first, because the header captions, the
// dividers and the item texts are all laid out from it.
void Layout::itens()
{
    const bool comDesconto = danfe.ManterColunaDesconto(nfe.Total.ICMSTot.vDesc);
    const ColunasItens c = ColunasRetrato(danfe.LarguraCodProd, comDesconto);
    const QString rotuloCod = c.codigo < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.") : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO");
    const QString rotuloDesc = c.descricao < 73 ? QStringLiteral("DESCR. PROD. / SERV.") : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO");
    const QString rotuloCst = nfe.Emit.CRT == crtSimplesNacional || nfe.Emit.CRT == crtSimplesNacionalMEI ? QStringLiteral("CSOSN\n/ CST") : QStringLiteral("CST");
    // The field name links a column to the data: it is the view's field that the item text reads,
    // and it also ends the names of the header and item elements.
    struct Col { double w; QString rot; Alinhamento a; QString campo; };
    QList<Col> cols{{c.codigo, rotuloCod, Alinhamento::Esquerda, QStringLiteral("cod")},
                    {c.descricao, rotuloDesc, Alinhamento::Esquerda, QStringLiteral("desc")},
                    {c.ncm, QStringLiteral("NCM / SH"), Alinhamento::Centro, QStringLiteral("ncm")},
                    {c.cst, rotuloCst, Alinhamento::Centro, QStringLiteral("cst")},
                    {c.cfop, QStringLiteral("CFOP"), Alinhamento::Centro, QStringLiteral("cfop")},
                    {c.un, QStringLiteral("UNID."), Alinhamento::Centro, QStringLiteral("un")},
                    {c.qtd, c.rotuloQtd, Alinhamento::Direita, QStringLiteral("qtd")},
                    {c.vun, c.rotuloVUn, Alinhamento::Direita, QStringLiteral("vun")},
                    {c.vtot, c.rotuloVTot, Alinhamento::Direita, QStringLiteral("vtot")}};
    if (c.desconto) cols << Col{c.vdesc, QStringLiteral("DESCONTO"), Alinhamento::Direita, QStringLiteral("vdesc")};
    // These tax columns close the portrait's list; the order in cols is the order on paper, left
    // to right.
    cols << Col{c.bc, QStringLiteral("BASE\nCÁLC. ICMS"), Alinhamento::Direita, QStringLiteral("bc")}
         << Col{c.vicms, QStringLiteral("VALOR\nI.C.M.S."), Alinhamento::Direita, QStringLiteral("vicms")}
         << Col{c.vipi, QStringLiteral("VALOR\nI.P.I."), Alinhamento::Direita, QStringLiteral("vipi")}
         << Col{c.picms, QStringLiteral("ALÍQ.\nICMS"), Alinhamento::Direita, QStringLiteral("picms")}
         << Col{c.pipi, QStringLiteral("ALÍQ.\nIPI"), Alinhamento::Direita, QStringLiteral("pipi")};
    // net-total mode and the discount as a percentage are decided here, the component left unchanged
    const bool percentual = paisagem && danfe.ImprimeDescPorPercentual;
    // The percentage wins when both options are on, because the two modes would put different
    // things into the same discount column. Both exist only in the landscape.
    const bool liquido = paisagem && danfe.ImprimeTotalLiquido && !percentual;
    if (paisagem) {
        // code, EAN and description in the left part; NCM to the rates, with the two S.T. columns
        const double ean = danfe.ExibeEAN() ? 70 : 0;
        double q = 51, vu = 62, vt = 43, vd = 53;
        if (!comDesconto) {
            // Without a discount column its 53 units are shared out: floor((209 - 12) / 3) = 65,
            // so quantity and unit value get 69 each and the total gets 209 - 138 = 71. The sum
            // stays 209.
            const double parte = std::floor((q + vu + vt + vd - 12) / 3);
            q = vu = parte + 4;
            vt = (51 + 62 + 43 + 53) - 2 * (parte + 4);
            vd = 0;
        }
        QList<Col> p{{double(danfe.LarguraCodProd), rotuloCod, Alinhamento::Esquerda, QStringLiteral("cod")}};
        if (ean > 0) p << Col{ean, QStringLiteral("EAN"), Alinhamento::Esquerda, QStringLiteral("ean")};
        // The description gives way to the code and the optional EAN column, so these three
        // together always take 363 units, whatever the code width.
        p << Col{363 - danfe.LarguraCodProd - ean, rotuloDesc, Alinhamento::Esquerda, QStringLiteral("desc")}
          << Col{39, QStringLiteral("NCM / SH"), Alinhamento::Centro, QStringLiteral("ncm")}
          << Col{25, rotuloCst, Alinhamento::Centro, QStringLiteral("cst")}
          << Col{23, QStringLiteral("CFOP"), Alinhamento::Centro, QStringLiteral("cfop")}
          << Col{29, QStringLiteral("UNID."), Alinhamento::Centro, QStringLiteral("un")}
          << Col{q, q < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE"), Alinhamento::Direita, QStringLiteral("qtd")}
          << Col{vu, vu < 62 ? QStringLiteral("VALOR\nUNITÁRIO") : QStringLiteral("VALOR UNITÁRIO"), Alinhamento::Direita, QStringLiteral("vun")}
          << Col{vt, liquido ? QStringLiteral("VALOR\nDESCONTO") : (vt < 53 ? QStringLiteral("VALOR\nTOTAL") : QStringLiteral("VALOR TOTAL")),
                 Alinhamento::Direita, liquido ? QStringLiteral("vdesc") : QStringLiteral("vtot")};
        if (comDesconto)
            p << Col{vd, liquido ? QStringLiteral("VALOR\nLÍQUIDO") : (percentual ? QStringLiteral("PERC.(%)\nDESCONTO") : QStringLiteral("VALOR\nDESCONTO")),
                     Alinhamento::Direita, liquido ? QStringLiteral("vliq") : QStringLiteral("vdesc")};
        p << Col{55, QStringLiteral("BASE\nCÁLC. ICMS"), Alinhamento::Direita, QStringLiteral("bc")}
          << Col{41, QStringLiteral("VALOR\nI.C.M.S."), Alinhamento::Direita, QStringLiteral("vicms")}
          << Col{55, QStringLiteral("BASE CALC\nICMS S.T."), Alinhamento::Direita, QStringLiteral("bcst")}
          << Col{41, QStringLiteral("VALOR\nICMS S.T."), Alinhamento::Direita, QStringLiteral("vst")}
          << Col{40, QStringLiteral("VALOR\nI.P.I."), Alinhamento::Direita, QStringLiteral("vipi")}
          << Col{24, QStringLiteral("ALÍQ.\nICMS"), Alinhamento::Direita, QStringLiteral("picms")}
          << Col{25, QStringLiteral("ALÍQ.\nIPI"), Alinhamento::Direita, QStringLiteral("pipi")};
        double soma = 0;
        for (const Col& x : p) soma += x.w;
        // The columns add up to 969 before this step, so the description gains 29. Its index is 2
        // when the EAN column stands before it and 1 otherwise; a column inserted further left has
        // to be reflected here.
        p[ean > 0 ? 2 : 1].w += 998 - soma;  // the description takes what is left
        // The widths above are on a scale of 998. A column of 55 becomes about 40.8 design units,
        // and R stretches that again to the real body.
        for (Col& x : p) x.w *= kLargura / 998;  // into the design units the boxes are stretched from
        cols = p;
    }
    // rows
    auto v = std::make_shared<VisaoDados>(QStringList{"n", "cod", "desc", "ncm", "cst", "cfop", "un", "qtd", "vun", "vtot", "vdesc",
                                                      "bc", "vicms", "vipi", "picms", "pipi", "sombra", "ean", "bcst", "vst", "vliq"});
    // Holds rows only for items that have a separate text; the field n carries the item index and
    // joins the text to its item.
    auto inf = std::make_shared<VisaoDados>(QStringList{"n", "inf"});
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem& d = *nfe.Det.Items(i);
        const TProd& p = d.Prod;
        const TICMS& icms = d.Imposto.ICMS;
        // In the portrait a service item, recognised by its service list code, has no ICMS
        // situation to show and gets a blank; otherwise the origin comes first and the situation
        // code follows it.
        const QString cst = !paisagem && !d.Imposto.ISSQN.cListServ.isEmpty()
            ? QString()
            : OrigToStr(icms.orig) + danfe.ManterCst(nfe.Emit.CRT, icms.CSOSN, icms.CST);
        // Starts from the commercial unit, quantity and price. The taxable set replaces it on
        // request, and both are shown together only when the two units differ, since otherwise the
        // cell would say the same thing twice.
        QString un = p.uCom, qtd = danfe.FormatarQuantidade(Decimal::fromCurrency(p.qCom), true), vun = danfe.FormatarValorUnitario(p.vUnCom);
        if (danfe.ImprimeValor == iuTributavel) {
            un = p.uTrib;
            qtd = danfe.FormatarQuantidade(Decimal::fromCurrency(p.qTrib), true);
            vun = danfe.FormatarValorUnitario(p.vUnTrib);
        } else if (danfe.ImprimeValor == iuComercialETributavel && p.uCom != p.uTrib) {
            un = semCR(danfe.ManterUnidades(p.uCom, p.uTrib));
            qtd = semCR(danfe.ManterQuantidades(p.qCom, p.qTrib));
            vun = semCR(danfe.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
        }
        // The percentage is worked out from the discount, the unit price and the quantity; in the
        // other modes this is the plain amount.
        const Decimal desc = percentual ? danfe.ManterVDesc(p.vDesc, p.vUnCom, p.qCom) : Decimal::fromCurrency(p.vDesc);
        // The values must follow the order of the field names given to the view, as nothing but
        // the position ties them together. The shade flag is true for odd indexes, so the second,
        // fourth and further even lines are shaded when alternating colours are on.
        v->adicionar({i, paisagem ? p.cProd : danfe.ManterCodigo(p.cEAN, p.cProd), semCR(danfe.ManterXProd(nfe, i)), p.NCM, cst, p.CFOP, un, qtd,
                      vun, dinheiro(p.vProd), decimal(desc, 2), dinheiro(icms.vBC), dinheiro(icms.vICMS), dinheiro(d.Imposto.IPI.vIPI),
                      dinheiro(icms.pICMS), dinheiro(d.Imposto.IPI.pIPI), danfe.AlternaCoresProdutos && i % 2 == 1, p.cEAN,
                      dinheiro(icms.vBCST), dinheiro(icms.vICMSST), dinheiro(p.vProd - p.vDesc)});
        // In this mode each semicolon in the text starts a new line; an item whose text is only
        // blanks gets no row.
        if (danfe.ExibeInforAdicProduto == infSeparadamente && !d.infAdProd.trimmed().isEmpty())
            inf->adicionar({i, QString(d.infAdProd.trimmed()).replace(u';', u'\n')});
    }
    // Minimum height of an item line: a setting below 13 gives 12, a larger one is used as it
    // stands.
    const double alt = danfe.EspacoEntreProdutos < 13 ? 12 : danfe.EspacoEntreProdutos;
    // the header, the item line and its additional line at the current width
    auto bandas = [&](RegraPagina regra, bool segunda) -> std::pair<Banda*, Banda*> {
        // header
        Banda& h = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("rlbCabecalhoItens"), 31);
        Item& tit = h.texto(QStringLiteral("lblDadosDoProduto"), R(0, 0, kLargura, 9), QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"), titulo());
        tit.antesImprimir = [](ContextoItem& ctx) {
            if (ctx.pagina > 1) ctx.texto = QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
        };
        h.retangulo(QStringLiteral("cabItens_q"), R(0, 10, kLargura, 21), 1, QColor(221, 221, 221));
        h.regra = regra;
        Banda& it = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("rlbItens"), alt);
        // The view is shared, not copied: in the landscape both item bands read the same rows.
        it.dados = v;
        it.cresce = true;
        // the shade of every other line: an empty label whose background the row decides
        Item& sombra = it.texto(QStringLiteral("rlbItensSombra"), R(0, 0, kLargura, alt), QString());
        // Runs for every row at print time. An invalid QColor means no background, which also
        // clears the shade left by the previous row.
        sombra.antesImprimir = [](ContextoItem& ctx) {
            ctx.fundo = ctx.campo(QStringLiteral("sombra")).toBool() ? QColor(229, 229, 229) : QColor();
        };
        // Behind the texts of the line, which would otherwise be covered by the shade.
        sombra.z = -1;
        double x = 0;
        for (int k = 0; k < cols.size(); ++k) {
            const Col& col = cols[k];
            h.memo(QStringLiteral("rlbCab_%1").arg(col.campo), R(x + 1, 11, col.w - 2, 20), col.rot, fonte(5), false).alinhamento = Alinhamento::Centro;
            // No divider before the first column, as the header's frame already draws that edge.
            if (k > 0) h.linha(QStringLiteral("rlbCab_d%1").arg(k), P(x, 10), P(x, 31));
            const bool eDesc = col.campo == QLatin1String("desc");
            const double wTexto = eDesc ? col.w - 24 + 22 : col.w - 2;
            // The text may wrap and make the line grow. Left-aligned columns lose difPDF as the
            // cells do, here in design units because it happens before the stretch, and at least 1
            // unit of width is kept.
            Item& m = it.memo(QStringLiteral("txt_%1").arg(col.campo), R(x + 2, 1, std::max(1.0, wTexto - (col.a == Alinhamento::Esquerda ? difPDF : 0)), alt - 2),
                              col.campo, fonte(6), true);
            m.alinhamento = col.a;
            m.cresce = true;
            x += col.w;
        }
        it.linha(QStringLiteral("rlbItens_base"), P(0, alt), P(kLargura, alt), 0.5);
        Banda* adicional = nullptr;
        // Without separate texts the band is not created at all, and the caller receives a null
        // pointer for it.
        if (inf->quantidade() > 0) {
            // the later pages' line stands in for page 1's: not walked as a sub-detail of its own
            Banda& bi = r->adicionarBanda(segunda ? PapelBanda::Detalhe : PapelBanda::SubDetalhe, QStringLiteral("RLBandInfAd"), 14);
            bi.dados = inf;
            // Pairs the rows by item index, so each additional text prints under its own item and
            // an item without one prints nothing there.
            bi.campoMestre = QStringLiteral("n");
            bi.campoDetalhe = QStringLiteral("n");
            bi.cresce = true;
            bi.memo(QStringLiteral("rlmObsItem"), R(2, 1, 736, 12), QStringLiteral("inf"), fonte(6), true).cresce = true;
            adicional = &bi;
        }
        return {&it, adicional};
    };
    // The portrait has one width throughout, so a single set of bands serves all pages.
    if (!paisagem || escalaSegunda <= 0) {
        bandas(RegraPagina::Todas, false);
        return;
    }
    // the landscape: page 1 beside the stub, the later pages across the whole body
    const auto [itens1, adicional1] = bandas(RegraPagina::SomentePrimeira, false);
    // The lambda draws with the current geometry, so it is changed for the second set and put back
    // afterwards; the first set has already been placed and is not affected.
    const double e = escala, d = desloc;
    escala = escalaSegunda;
    desloc = 0;
    const auto [itens2, adicional2] = bandas(RegraPagina::APartirDaSegunda, true);
    escala = e;
    desloc = d;
    // The links tell the engine which line replaces page 1's from page 2 on. They are plain
    // pointers to bands owned by the report, so a linked band must not be removed while the other
    // one exists.
    itens1->depoisDaPrimeira = itens2;
    // Both calls see the same additional rows, so the two pointers are either both set or both
    // null.
    if (adicional1) adicional1->depoisDaPrimeira = adicional2;
}

// Decides how much of the additional text stays in the box of page 1, sends the rest to a
// continuation after the items, and adds the ISSQN and additional-data footers. The lines are
// counted at the unstretched width of 454, in the landscape too.
void Layout::dadosAdicionais()
{
    const QString texto = LimitarDadosAdicionais(semCR(danfe.ManterInformacoesDadosAdicionais(nfe)));
    const int tamInf = danfe.Fonte().TamanhoFonteInformacoesComplementares;
    Fonte fi;
    // Only Courier New is carried over from the settings; any other choice prints this text in
    // Times New Roman.
    fi.familia = danfe.Fonte().Nome == nfCourierNew ? QStringLiteral("Courier New") : QStringLiteral("Times New Roman");
    fi.pontos = tamInf;
    const double wInf = 454;
    CorteDadosAdicionais corte{texto, QString()};
    double altoCaixa = 120;
    // a box that grows with its text, up to half the page: beyond that the items would never fit, so
    // the rest continues after them as without the option
    const double meiaPagina = mm(r->papel.tamanhoMm.height() - r->papel.margemSuperior - r->papel.margemInferior) / 2;
    // counting the lines stops past half a page: beyond that the box does not grow any more
    const qsizetype linhasMeiaPagina = qsizetype(meiaPagina / alturaLinha(fi)) + 1;
    // The line count is capped at one more than half a page can hold. A longer text therefore
    // still measures taller than half a page and fails the test below, without being broken up to
    // its end.
    const double necessario = danfe.ExpandirDadosAdicionaisAuto
        ? quebrarLinhas(texto, fi, wInf, linhasMeiaPagina).size() * alturaLinha(fi) : 0;
    // the homologation mark takes its own lines in the box, under the text, never over it
    const Fonte fMarca = fonte(14, true);
    // Somewhat narrower than the box, so the centred mark keeps clear of the frame.
    const double wMarca = 450;
    const double hMarca = homologacao.isEmpty() ? 0 : quebrarLinhas(homologacao, fMarca, wMarca).size() * alturaLinha(fMarca);
    // The 20 units are room for the caption and the borders. With half a page at 500, a text of
    // 300 and a mark of 40 give a box of 360; a text of 470 would need 530 and goes to the other
    // branch.
    if (danfe.ExpandirDadosAdicionaisAuto && necessario + hMarca + 20 <= meiaPagina)
        altoCaixa = std::max(120.0, necessario + hMarca + 20);
    else {
        if (danfe.ExpandirDadosAdicionaisAuto) altoCaixa = meiaPagina;
        // First cut as if there were no mark: a box of 120 has 110 units for text.
        corte = CortarDadosAdicionais(texto, fi, wInf, altoCaixa - 10);
        const double usado = quebrarLinhas(corte.caixa, fi, wInf).size() * alturaLinha(fi);
        // Cuts again only when the mark does not fit under the text. With 110 units, 100 used and
        // a mark of 25, only 10 are left, so the text is cut to 85. One line is kept at the least,
        // however tall the mark.
        if (hMarca > 0 && altoCaixa - 10 - usado < hMarca)
            corte = CortarDadosAdicionais(texto, fi, wInf, std::max(alturaLinha(fi), altoCaixa - 10 - hMarca));
    }
    // 19 is the top of the text inside the band and must match the memo placed below.
    const double fimTexto = 19 + quebrarLinhas(corte.caixa, fi, wInf).size() * alturaLinha(fi);
    // Centres the mark between the end of the text and the bottom of the box. With a box of 120,
    // text ending at 59 and a mark of 25 it starts at 59 + (130 - 59 - 25) / 2 = 82. Without spare
    // room it starts right under the text.
    const double yMarca = fimTexto + std::max(0.0, (10 + altoCaixa - fimTexto - hMarca) / 2);

    // continuation after the last item, never on page 1 unless asked
    if (!corte.continuacao.isEmpty()) {
        if (!danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina) {
            Banda& q = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("rlbQuebraContinuacao"), 0);
            q.novaPaginaDepois = true;
            // The band has no height and exists for its page break. It prints only when the items
            // ended on page 1; on a later page the callback refuses it and the continuation
            // follows the last item directly.
            q.antesImprimir = [](ContextoBanda& ctx) { return ctx.pagina == 1; };
        }
        Banda& c = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("rlbContinuacaoInformacoesComplementares"), 41);
        c.cresce = true;
        c.texto(QStringLiteral("rllContinuacao"), R(0, 2, kLargura, 9), QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), titulo());
        Item& m = c.memo(QStringLiteral("rlmContinuacaoDadosAdicionais"), R(2, 13, kLargura - 4, 26), corte.continuacao, fi, false);
        m.cresce = true;
    }

    // ISSQN
    const TISSQNtot& iss = nfe.Total.ISSQNtot;
    // Without the option, the box needs both a service amount above zero and a municipal
    // registration of the issuer.
    const bool issqn = danfe.ExibeDadosISSQN || ((iss.vServ + iss.vBC + iss.vISS) > Currency() && !nfe.Emit.IM.isEmpty());
    if (issqn) {
        Banda& b = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlbISSQN"), topo() + linha + 3);
        b.regra = RegraPagina::SomentePrimeira;
        tituloBox(b, QStringLiteral("rllISSQNTitulo"), 0, QStringLiteral("CÁLCULO DO ISSQN"));
        celula(b, QStringLiteral("rllISSQNInscricao"), 0, topo(), 185, linha, QStringLiteral("INSCRIÇÃO MUNICIPAL"), nfe.Emit.IM);
        celula(b, QStringLiteral("rllISSQNValorServicos"), 185, topo(), 185, linha, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), dinheiro(iss.vServ), Alinhamento::Direita);
        celula(b, QStringLiteral("rllISSQNBaseCalculo"), 370, topo(), 185, linha, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), dinheiro(iss.vBC), Alinhamento::Direita);
        celula(b, QStringLiteral("rllISSQNValorISSQN"), 555, topo(), 185, linha, QStringLiteral("VALOR DO ISSQN"), dinheiro(iss.vISS), Alinhamento::Direita);
    }
    // Footers stack in the order they are added, which puts ISSQN above this band and the
    // portrait's foot stub, added later, below it.
    Banda& b = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlbDadosAdicionais"), altoCaixa + 49);
    b.regra = RegraPagina::SomentePrimeira;
    tituloBox(b, QStringLiteral("rllDadosAdicionaisTitulo"), 0, QStringLiteral("DADOS ADICIONAIS"));
    b.retangulo(QStringLiteral("infCompl_q"), R(0, 10, 458, altoCaixa));
    b.texto(QStringLiteral("rllInfCompl"), R(2, 11, 300, 8), QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), legenda());
    // Starts at 19 and is 10 units lower than the box, so it ends at altoCaixa + 9, one unit
    // inside the frame.
    b.memo(QStringLiteral("rlmDadosAdicionais"), R(2, 19, wInf, altoCaixa - 10), corte.caixa, fi, false);
    b.retangulo(QStringLiteral("fisco_q"), R(460, 10, 280, altoCaixa));
    b.texto(QStringLiteral("rllFisco"), R(462, 11, 200, 8), QStringLiteral("RESERVADO AO FISCO"), legenda());
    // Carries the message that came with the authorisation answer, with no cut of its own.
    b.memo(QStringLiteral("rlmFisco"), R(462, 19, 261, altoCaixa - 10), nfe.procNFe.xMsg, fi, false);
    if (!homologacao.isEmpty()) {
        Item& hm = b.memo(QStringLiteral("rllHomologacao"), R(4, yMarca, wMarca, hMarca + 1), homologacao, fMarca, false);
        hm.alinhamento = Alinhamento::Centro;
        hm.cor = QColor(160, 160, 160);
    }
    // Uses the clock at the moment the report is built, so two prints of the same note differ
    // here; without a user name the time is not printed either.
    if (!danfe.Usuario.isEmpty())
        b.texto(QStringLiteral("rllUsuario"), R(0, altoCaixa + 13, 400, 10),
                QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + dataHora(TDateTime::now()) + QStringLiteral(" - ") + danfe.Usuario, fonte(6));
    if (!danfe.Sistema.isEmpty())
        b.texto(QStringLiteral("rllSistema"), R(400, altoCaixa + 13, 340, 10), danfe.Sistema, fonte(6), Alinhamento::Direita);
}

}  // namespace

QString LimitarDadosAdicionais(const QString& texto)
{
    // Exactly 60000 characters still pass unchanged. A text of 60500 keeps its first 60000 and
    // ends with a line saying that 500 were left out.
    if (texto.size() <= kLimiteDadosAdicionais) return texto;
    // The arguments are put into the notice alone, before it is joined to the text; a "%1" written
    // in the document's own text is therefore never replaced.
    return texto.left(kLimiteDadosAdicionais)
        + QStringLiteral("\n(mais %L1 caracteres das informações adicionais não impressos: o texto passa do limite de %L2 caracteres do DANFE)")
              .arg(texto.size() - kLimiteDadosAdicionais)
              .arg(kLimiteDadosAdicionais);
}

CorteDadosAdicionais CortarDadosAdicionais(const QString& texto, const Fonte& fonte, double largura, double altura)
{
    const double lh = alturaLinha(fonte);
    // Whole lines that fit. The tiny addition keeps an exact fit from losing a line to rounding:
    // 110 units at a line height of 10 must give 11 and not 10.
    const qsizetype linhas = qsizetype(std::floor((altura + 1e-6) / lh));
    // a head fits when it breaks into no more lines than the box holds: counting stops one line past
    // that, so each try costs the box's text, not the whole text
    auto cabe = [&](QStringView t) { return quebrarLinhas(t, fonte, largura, linhas + 1).size() <= linhas; };
    // The common case: the whole text fits and there is no continuation.
    if (cabe(texto)) return {texto, QString()};
    QList<qsizetype> cortes;  // positions of blanks and line ends
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto[i] == u' ' || texto[i] == u'\n' || texto[i] == u'\r') cortes << i;
    // Throughout the search the head at lo fits and the head at hi does not, with -1 and the
    // list's size standing for the ends. It relies on a longer head never needing fewer lines.
    // With cuts at 3, 7 and 12, where 7 is the last to fit, it tries index 1 (fits), then 2 (does
    // not), and ends at 1.
    qsizetype lo = -1, hi = cortes.size();  // the answer is the largest index whose head fits
    while (hi - lo > 1) {
        const qsizetype m = (lo + hi) / 2;
        // A view of the head avoids copying the text at every try.
        if (cabe(QStringView(texto).left(cortes[m]))) lo = m;
        else hi = m;
    }
    // When not even the first word fits, the box stays empty and the whole text goes to the
    // continuation.
    const qsizetype pos = lo >= 0 ? cortes[lo] : 0;
    // The blank or line end at the cut belongs to neither part: the head stops before it and the
    // trim removes it from the rest.
    return {texto.left(pos), texto.mid(pos).trimmed()};
}

// The description takes whatever the other columns leave. They add up to 494 besides the code, so
// a code setting of 54 gives a code column of 56 and a description of 740 - 494 - 56 = 190; a
// wider code column narrows the description by the same amount.
ColunasItens ColunasRetrato(int larguraCodProd, bool comDesconto)
{
    ColunasItens c{};
    c.codigo = larguraCodProd + 2;
    c.ncm = 39; c.cst = 25; c.cfop = 23; c.un = 29;
    c.qtd = 45; c.vun = 50; c.vtot = 52; c.vdesc = 46;
    c.bc = 55; c.vicms = 41; c.vipi = 40; c.picms = 24; c.pipi = 25;
    c.desconto = comDesconto;
    // Widths used only to choose the captions. They are kept apart from the column widths because
    // the shared layout counts its 4-unit gaps in the columns.
    double wq = c.qtd, wv = c.vun, wt = c.vtot;
    if (!comDesconto) {
        // quantity, unit value and total share the discount's room: three equal parts, 4 units apart
        const double espaco = c.qtd + c.vun + c.vtot + c.vdesc;
        // The four columns have 193 units: floor((193 - 12) / 3) = 60, so quantity and unit value
        // get 64 each and the total gets 193 - 128 = 65. The sum is unchanged, and so is the
        // description.
        const double parte = std::floor((espaco - 12) / 3);
        wq = wv = parte;
        c.qtd = c.vun = parte + 4;
        c.vtot = espaco - 2 * (parte + 4);
        wt = c.vtot;
        c.vdesc = 0;
    }
    c.descricao = kLargura - (c.codigo + c.ncm + c.cst + c.cfop + c.un + c.qtd + c.vun + c.vtot + c.vdesc + c.bc + c.vicms + c.vipi + c.picms + c.pipi);
    // Narrow columns get a short or two-line caption. With the discount column the widths 45, 50
    // and 52 fall below all three limits; without it 60 and 65 allow the full QUANTIDADE and VALOR
    // TOTAL, while the unit value at 60 still breaks.
    c.rotuloQtd = wq < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE");
    c.rotuloVUn = wv < 62 ? QStringLiteral("VALOR\nUNITÁRIO") : QStringLiteral("VALOR UNITÁRIO");
    c.rotuloVTot = wt < 53 ? QStringLiteral("VALOR\nTOTAL") : QStringLiteral("VALOR TOTAL");
    return c;
}

double AlturaQuadroLinhas(int quantidade, int porLinha, double primeira, double demais)
{
    // Rounds up to full rows and never goes below one, so a count of 0 gives the height of a
    // single row. porLinha must be above 0, as it is the divisor.
    const int linhas = std::max(1, (quantidade + porLinha - 1) / porLinha);
    return primeira + demais * (linhas - 1);
}

namespace {

// The watermark behind the items: on page 1 centred between the items header and the additional
// data, from page 2 on 300 units from the top; it hangs from the items header band.
void marcaDagua(Relatorio& r, const RIDOzNFeDANFeRL& danfe, bool paisagem)
{
    // A missing or unreadable picture means no watermark; the print goes on without it.
    if (danfe.MarcadAgua.isEmpty() || !QFileInfo::exists(danfe.MarcadAgua)) return;
    QImage img;
    if (!TDFeReportFortes::CarregarLogo(img, danfe.MarcadAgua.toUtf8())) return;
    // The header band is the anchor, so itens must have run before and the band's name must not
    // change.
    const Banda* cab = r.banda(QStringLiteral("rlbCabecalhoItens"));
    if (!cab) return;
    // Heights above the items header on page 1 and on the later pages, and the footers of page 1.
    // Title bands count for page 1 only, since they are not repeated.
    double antes1 = 0, antes2 = 0, rodapes1 = 0;
    for (const auto& b : r.bandas()) {
        if (b.get() == cab) break;
        const bool primeira = b->regra != RegraPagina::APartirDaSegunda;
        const bool depois = b->regra != RegraPagina::SomentePrimeira;
        if (b->papel == PapelBanda::CabecalhoPagina || b->papel == PapelBanda::CabecalhoColunas) {
            if (primeira) antes1 += b->altura;
            if (depois && (b->papel == PapelBanda::CabecalhoPagina || b->papel == PapelBanda::CabecalhoColunas)) antes2 += b->altura;
        } else if (b->papel == PapelBanda::Titulo)
            antes1 += b->altura;
    }
    for (const auto& b : r.bandas())
        if (b->papel == PapelBanda::RodapePagina && b->regra != RegraPagina::APartirDaSegunda) rodapes1 += b->altura;
    const Papel& p = r.papel;
    const double util = mm(p.tamanhoMm.height() - p.margemSuperior - p.margemInferior);
    // the landscape's page 1 is narrowed by the stub; the later pages have the whole body
    const double largura2 = mm(p.tamanhoMm.width() - p.margemEsquerda - p.margemDireita);
    const double largura1 = largura2 - (paisagem ? 73 : 0);
    // The side is the free height less 20, held between 40 and 300. With 1080 units of page, 600
    // above and 220 of footers, 260 are free and the side is 240.
    const double lado = std::min(300.0, std::max(40.0, util - antes1 - rodapes1 - 20));
    // Positions count from the top of the items header, not of the page: in the same example the
    // picture starts at 130 - 120 = 10.
    const QRectF caixa1((largura1 - lado) / 2, (util - antes1 - rodapes1) / 2 - lado / 2, lado, lado);
    // Takes the height of the repeated headers off the 300, since the band starts that far down
    // the page: with 177 units of headers the offset is 123.
    const QRectF caixa2((largura2 - lado) / 2, 300 - antes2, lado, lado);
    // two bands of no height right before the items header, one for page 1 and one for the others
    std::vector<std::unique_ptr<Banda>>& bandas = r.bandas();
    size_t pos = 0;
    while (pos < bandas.size() && bandas[pos].get() != cab) ++pos;
    const std::pair<RegraPagina, QRectF> lugares[] = {{RegraPagina::SomentePrimeira, caixa1}, {RegraPagina::APartirDaSegunda, caixa2}};
    int k = 0;
    for (const auto& [regra, caixa] : lugares) {
        // New bands are appended at the end, so each is then moved to its place before the header.
        // The reference stays valid through the move, because only the owning pointer changes its
        // position in the list.
        Banda& b = r.adicionarBanda(PapelBanda::CabecalhoColunas, k == 0 ? QStringLiteral("rlbMarcaDagua") : QStringLiteral("rlbMarcaDagua2"), 0);
        b.regra = regra;
        // Lower than the row shade at -1, so the picture lies behind everything in the items area.
        b.imagem(k == 0 ? QStringLiteral("rliMarcaDagua") : QStringLiteral("rliMarcaDagua2"), caixa, img, AjusteImagem::Proporcional).z = -5;
        std::unique_ptr<Banda> nova = std::move(bandas.back());
        bandas.pop_back();
        bandas.insert(bandas.begin() + long(pos), std::move(nova));
        // Steps past the band just inserted, which keeps page 1's before the other and both before
        // the header.
        ++pos;
        ++k;
    }
}

// Runs the whole construction in a fixed order: paper and margins, status, header bands, titles,
// items, footers, and the watermark last. The order of the calls is the order of the bands on
// paper, and the geometry is switched between them, so moving a call can change both place and
// width.
std::shared_ptr<Relatorio> montar(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe, double difPDF, bool paisagem)
{
    Layout l(nfe, danfe, difPDF);
    l.paisagem = paisagem;
    Relatorio& r = *l.r;
    r.titulo = digitos(nfe.infNFe.ID);
    r.papel = Papel::a4(paisagem);
    // Has to come before the printable width is taken, as the margins enter into it.
    TDFeReportFortes::AjustarMargem(r, danfe);
    // the landscape's body: the printable width, less the stub and its divider on page 1
    const double util = mm(r.papel.tamanhoMm.width() - r.papel.margemEsquerda - r.papel.margemDireita);
    // The stub's 57 units and the 16-unit gap with the cut line.
    const double faixa = 73;
    // The settings know only head and foot, so in the landscape the foot position means the right
    // side.
    const bool direita = danfe.PosCanhoto == prRodape;
    if (paisagem) {
        const Papel base = r.papel;
        // Everything is captured by value, because the engine calls this while printing, after the
        // locals here are gone.
        r.papelDaPagina = [base, faixa, direita](int pagina) {
            Papel p = base;
            // Page 1 gives the strip up as extra margin on the stub's side. The body then flows in
            // what is left, and the stub is drawn in that margin.
            if (pagina == 1) (direita ? p.margemDireita : p.margemEsquerda) += emMm(faixa);
            return p;
        };
    }
    const double corpo1 = paisagem ? util - faixa : kLargura, corpo2 = paisagem ? util : kLargura;
    // Boxes with a rotated title start at 32 and share the rest: a page-1 body of 1000 units gives
    // a scale of 968 / 740, about 1.31. In the portrait nothing changes.
    auto caixas = [&] { if (paisagem) { l.desloc = 32; l.escala = (corpo1 - 32) / kLargura; } };
    // Full body width with no title column, for the issuer band, the warnings and the items.
    auto largo = [&](double w) { l.desloc = 0; l.escala = w / kLargura; };
    // status
    const int cStat = nfe.procNFe.cStat;
    if (nfe.Ide.tpAmb == taHomologacao) l.homologacao = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
    // The order is the priority: a copy without fiscal value hides any other status and the
    // protocol, then a print asked as cancelled, and only then does the answer code of the
    // document count. The wording here also replaces the test-environment mark.
    if (danfe.SemValorFiscal) {
        l.homologacao = QStringLiteral("SEM VALOR FISCAL");
        l.ocultaProtocolo = true;
    } else if (danfe.NFeCancelada) {
        l.statusTexto = QStringLiteral("NF-e CANCELADA");
        l.banner = true;
    } else if (cStat < 1) {
        // An unsent note is flagged only for normal and SCAN emission. In the contingency types
        // printing before the answer is expected, and avisos prints its own strip for them.
        if (nfe.Ide.tpEmis == teNormal || nfe.Ide.tpEmis == teSCAN) {
            l.statusTexto = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
            l.ocultaProtocolo = true;
            if (!paisagem) l.homologacao = QStringLiteral("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL");
        }
    } else if (cStat == 100) {
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        l.statusTexto = QStringLiteral("NF-e CANCELADA");
        // the landscape shows the banner only for a print asked as cancelled
        l.banner = !paisagem;
        if (paisagem) l.rotuloProtocolo = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        l.statusTexto = QStringLiteral("NF-e DENEGADA");
        l.banner = true;
    } else {
        // Any other code shows the answer's own reason as the status and no protocol.
        l.statusTexto = nfe.procNFe.xMotivo;
        l.ocultaProtocolo = true;
    }
    const bool rodape = danfe.PosCanhoto == prRodape;
    if (paisagem) {
        largo(corpo1);
        l.emitente(RegraPagina::SomentePrimeira);
        const double altura = mm(r.papel.tamanhoMm.height() - r.papel.margemSuperior - r.papel.margemInferior);
        // Must follow the page-1 issuer band at once, because it draws on the band added last. At
        // the left the stub sits at -73, inside the widened margin; at the right the sum comes to
        // corpo1 + 16.
        l.canhotoLateral(*r.bandas().back(), direita ? corpo1 + 16 - 57 + 57 : -faixa, altura);
        largo(corpo2);
        // Same band at the width of the later pages, which have no stub.
        l.emitente(RegraPagina::APartirDaSegunda);
        caixas();
    } else {
        if (!rodape) l.canhoto(false);
        l.emitente();
    }
    l.destinatario();
    l.local(nfe.Retirada, QStringLiteral("rlbQuandoRetirada"), QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"));
    l.local(nfe.Entrega, QStringLiteral("rlbQuandoEntrega"), QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"));
    l.fatura();
    QList<QStringList> dups, pags;
    for (const TDupCollectionItem* d : nfe.Cobr.Dup) dups << QStringList{d->nDup, data(d->dVenc), dinheiro(d->vDup)};
    l.grade(QStringLiteral("rlbFatura"), l.paisagem ? QStringLiteral("DUPLICATA") : QStringLiteral("DUPLICATAS"), {QStringLiteral("Nº DUPLICATA"), QStringLiteral("VENC."), QStringLiteral("VALOR")}, dups);
    // Only the box setting fills the list; with any other the list stays empty and grade adds no
    // band. The description is cut to 22 characters because it has half a column, about 90 units.
    if (danfe.ExibeCampoDePagamento == eipQuadro)
        for (const TpagCollectionItem* p : nfe.pag) pags << QStringList{FormaPagamentoToDescricao(p->tPag, p->xPag).left(22), dinheiro(p->vPag)};
    l.grade(QStringLiteral("rlbPagamento"), QStringLiteral("PAGAMENTO"), {QStringLiteral("DESCRIÇÃO"), QStringLiteral("VALOR")}, pags);
    l.imposto();
    l.transporte();
    if (paisagem) {
        // The items have no side title, so the offset goes and page 1 uses its whole body. The
        // scale for later pages has to be set before itens runs, as it decides whether the second
        // set of bands is built.
        largo(corpo1);
        l.escalaSegunda = corpo2 / kLargura;
    }
    l.avisos();
    l.itens();
    // Back to the boxes' geometry for the footers, which stand beside the stub on page 1.
    if (paisagem) caixas();
    l.dadosAdicionais();
    if (rodape && !paisagem) l.canhoto(true);
    // Last, because it needs the heights of all headers, titles and footers to find the free area.
    marcaDagua(r, danfe, paisagem);
    return l.r;
}

}  // namespace

std::shared_ptr<Relatorio> MontarDANFeRetrato(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe, double difPDF)
{
    return montar(nfe, danfe, difPDF, false);
}

std::shared_ptr<Relatorio> MontarDANFePaisagem(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe, double difPDF)
{
    return montar(nfe, danfe, difPDF, true);
}
