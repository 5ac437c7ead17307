// The A4 portrait DAMDFE and the texts it is made of.
#include "fiscal/print/damdfe/damdfelayouts.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/print/damdfe/damdferl.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/fontes.h"
#include "platform/report/relatorio.h"

#include <QRegularExpression>

#include <algorithm>

using namespace danfe;
using namespace report;
using mdfe::TMDFe;

namespace damdfe {

// ---------------------------------------------------------------------------------------------------
// Texts

QString CNPJCPF(const QString& documento)
{
    // Punctuation is dropped before the length is tested, so a formatted and a plain document give
    // the same result.
    const QString d = digitos(documento);
    // Has to come before the padding, which would turn an empty document into eleven zeros.
    if (d.isEmpty()) return {};
    if (d.size() == 14) return formatarCNPJCPF(d);
    // Restores leading zeros lost upstream: the ten digits 1234567890 become 01234567890. The last
    // argument also truncates, so any other length above eleven keeps its first eleven digits.
    const QString cpf = d.rightJustified(11, u'0', true);
    return formatarCNPJCPF(cpf);
}

QString Placa(const QString& placa)
{
    // The cut is by position and expects a plate without a separator: " abc1d23 " becomes
    // "ABC-1D23". Characters past the seventh are dropped, and an empty plate yields just "-".
    const QString p = placa.trimmed().toUpper();
    return p.left(3) + u'-' + p.mid(3, 4);
}

// Any unit other than uTON is captioned as kilograms. Only the caption depends on the unit: Peso
// prints the stored quantity without converting it.
QString RotuloPeso(const TMDFe& m) { return m.tot.cUnid == uTON ? QStringLiteral("PESO TOTAL (Ton)") : QStringLiteral("PESO TOTAL (Kg)"); }
QString Peso(const TMDFe& m) { return decimal(m.tot.qCarga, 4); }

QString ObservacoesDAMDFe(const TMDFe& m)
{
    // Matches the tag both literally and in its escaped form. This replacement must run before the
    // one for semicolons, because the escaped form itself contains two of them and would be split
    // into pieces that no longer match. Being static, the expression is compiled once.
    static const QRegularExpression br(QStringLiteral("&lt;BR&gt;|<BR>"), QRegularExpression::CaseInsensitiveOption);
    QString t = m.infAdic.infCpl;
    t.replace(br, QStringLiteral("\n"));
    t.replace(u';', u'\n');
    return t;
}

// Flattens the municipalities into printable rows: an optional caption, the documents two to a
// row, then a blank row. A municipality with three documents and its caption shown gives four
// rows: the caption, a full pair, a half-filled pair and the blank. One without documents still
// contributes its caption, if shown, and the blank.
QList<LinhaDocumento> MontarLinhasDocumentos(const TMDFe& m, bool exibirMunicipio)
{
    QList<LinhaDocumento> l;
    // The infCT entries are printed with the manifest issuer's document, so it is formatted once
    // here; the infNF entries carry a CNPJ of their own.
    const QString emitente = CNPJCPF(m.Emit.CNPJCPF);
    auto chave = [](const QString& k) { return FormatarChaveAcesso(digitos(k)); };
    for (int i = 0; i < m.infDoc.infMunDescarga.Count(); ++i) {
        const auto& mun = *m.infDoc.infMunDescarga.Items(i);
        if (exibirMunicipio) l << LinhaDocumento{QStringLiteral("Município de Descarregamento: ") + mun.xMunDescarga + u' ', {}, {}, {}, {}};
        // All types are gathered into one list before pairing, in the order CT-e, CT, NF-e, NF,
        // MDF-e. A row can therefore mix types: one CT-e and one NF-e share a row instead of
        // taking two.
        QList<QPair<QString, QString>> docs;
        for (int k = 0; k < mun.infCTe.Count(); ++k) docs << qMakePair(QStringLiteral("CT-e"), chave(mun.infCTe.Items(k)->chCTe));
        for (int k = 0; k < mun.infCT.Count(); ++k) {
            const auto& ct = *mun.infCT.Items(k);
            docs << qMakePair(QStringLiteral("CT"), emitente + QStringLiteral(" - ") + QString::number(ct.serie) + u'-' + ct.nCT);
        }
        for (int k = 0; k < mun.infNFe.Count(); ++k) docs << qMakePair(QStringLiteral("NF-e"), chave(mun.infNFe.Items(k)->chNFe));
        for (int k = 0; k < mun.infNF.Count(); ++k) {
            const auto& nf = *mun.infNF.Items(k);
            docs << qMakePair(QStringLiteral("NF"), CNPJCPF(nf.CNPJ) + QStringLiteral(" - ") + QString::number(nf.serie) + u'-' + QString::number(nf.nNF));
        }
        for (int k = 0; k < mun.infMDFeTransp.Count(); ++k) docs << qMakePair(QStringLiteral("MDF-e"), chave(mun.infMDFeTransp.Items(k)->chMDFe));
        // even ones to the left, odd ones to the right
        for (qsizetype k = 0; k < docs.size(); k += 2) {
            LinhaDocumento ln{{}, docs[k].first, docs[k].second, {}, {}};
            // With an odd count the last row has no partner: five documents give the pairs 0-1,
            // 2-3 and 4 alone. The test stops the read past the end and leaves the right half
            // empty.
            if (k + 1 < docs.size()) ln.tipo2 = docs[k + 1].first, ln.documento2 = docs[k + 1].second;
            l << ln;
        }
        // The separator is a row with every field empty, so it prints as a blank line of normal
        // height, after the last municipality too.
        l << LinhaDocumento{};
    }
    return l;
}

// Decides in this order: normal emission shows the component's override or the authorised number,
// another emission type with a protocol shows that number, and anything else becomes the
// contingency panel. SemValorFiscal suppresses the protocol throughout, so a non-normal manifest
// with that flag gets the panel even when a protocol number is present.
Protocolo ProtocoloDAMDFe(const TMDFe& m, const RIDOzMDFeDAMDFeClass& d)
{
    const auto& p = m.procMDFe;
    // Joins the number and the time with three spaces. A zero receipt time leaves the time out
    // instead of formatting it, and a copy without fiscal value yields an empty text.
    auto numeroEHora = [&] {
        if (d.SemValorFiscal) return QString();
        // the authorisation on the wall clock of the emission, so both show in one zone
        return p.nProt + QStringLiteral("   ") + (p.dhRecbto.isZero() ? QString() : dataHora(noFusoDaEmissao(p.dhRecbto, m.Ide.dhEmi)));
    };
    if (m.Ide.tpEmis == teNormal) {
        if (!d.Protocolo.isEmpty() && !d.SemValorFiscal) return {d.Protocolo, false};
        return {numeroEHora(), false};
    }
    if (!p.nProt.trimmed().isEmpty() && !d.SemValorFiscal) return {numeroEHora(), false};
    // Sixteen characters is the length of dd/MM/yyyy hh:mm, so anything after the minutes is cut.
    // A zero emission time leaves the parentheses of the panel text empty.
    const QString emissao = m.Ide.dhEmi.isZero() ? QString() : dataHora(m.Ide.dhEmi).left(16);
    return {QStringLiteral("EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (") + emissao + u')', true};
}

// Always returns two entries, because observacoes reads indexes 0 and 1 without checking the size;
// an empty entry means no mark. The first speaks of sending, environment or missing fiscal value,
// the second of the manifest's status. SemValorFiscal is applied last and replaces only the first.
QStringList MarcasDAMDFe(const TMDFe& m, const RIDOzMDFeDAMDFeClass& d)
{
    QString m1, m2;
    const int st = m.procMDFe.cStat;
    // A status below 1 counts as not sent. The Cancelada and Encerrado options are not consulted
    // in that case, and the second mark stays empty.
    if (st < 1) {
        m1 = QStringLiteral("MDF-E NÃO ENVIADO PARA SEFAZ");
    } else {
        if (m.Ide.tpAmb == taHomologacao) m1 = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
        // These tests are not exclusive and the last match wins, so their order is the precedence.
        // Status 100 with both options set ends as "ENCERRADO"; status 100 with only Cancelada set
        // ends as "CANCELADO"; a status outside 100, 101 and 110 shows the authority's message
        // even if Cancelada is set.
        if (st == 101 || d.Cancelada) m2 = QStringLiteral("MDF-e CANCELADO");
        if (st == 100 && d.Encerrado) m2 = QStringLiteral("MDF-e ENCERRADO");
        if (st == 110) m2 = QStringLiteral("MDF-e DENEGADO");
        if (st != 100 && st != 101 && st != 110) m2 = m.procMDFe.xMotivo;
    }
    // a copy that failed its check says so before anything else
    if (d.SemValorFiscal) m1 = QStringLiteral("SEM VALOR FISCAL");
    return {m1, m2};
}

// Fills parallel lists: entries at the same index form one printed row, as with placas and rntrc,
// cpf and nomes, or seguradora and apolice. Each step must append to every list of its group, even
// an empty text, or the later rows would shift against each other.
ListasRodo MontarListasRodo(const TMDFe& m)
{
    ListasRodo l;
    const auto& r = m.rodo;
    // The place of the manifest-level RNTRC depends on the layout version: before 3.00 it is in
    // the road group, from 3.00 on in infANTT. It is the fallback for each vehicle whose owner has
    // none.
    const QString rntrc = m.infMDFe.versao < 3.00 ? r.RNTRC : r.infANTT.RNTRC;
    // The tractor is added unconditionally, so the vehicle list has at least one row; a tractor
    // with two trailers gives three.
    l.placas << Placa(r.veicTracao.placa) + QStringLiteral(" - ") + r.veicTracao.UF;
    l.rntrc << (r.veicTracao.prop.RNTRC.isEmpty() ? rntrc : r.veicTracao.prop.RNTRC);
    for (int i = 0; i < r.veicReboque.Count(); ++i) {
        const auto& v = *r.veicReboque.Items(i);
        l.placas << Placa(v.placa) + QStringLiteral(" - ") + v.UF;
        l.rntrc << (v.prop.RNTRC.isEmpty() ? rntrc : v.prop.RNTRC);
    }
    for (int i = 0; i < r.veicTracao.condutor.Count(); ++i) {
        l.cpf << CNPJCPF(r.veicTracao.condutor.Items(i)->CPF);
        l.nomes << r.veicTracao.condutor.Items(i)->xNome;
    }
    // The choice goes by content, not by version: the vouchers directly in the road group win if
    // there are any, otherwise those in infANTT are used. The two are not merged.
    const auto& disp = r.valePed.disp.Count() > 0 ? r.valePed.disp : r.infANTT.valePed.disp;
    for (int i = 0; i < disp.Count(); ++i) {
        l.responsavel << CNPJCPF(disp.Items(i)->CNPJPg);
        l.fornecedor << CNPJCPF(disp.Items(i)->CNPJForn);
        l.comprovante << disp.Items(i)->nCompra;
    }
    // The caption has room for one responsible party, taken from the first insurance, while every
    // insurance gets its own row below. The count check protects the access to item 0.
    if (m.seg.Count() > 0) l.responsavelSeguro = mdfe::RspSeguroMDFeToStrText(m.seg.Items(0)->respSeg);
    for (int i = 0; i < m.seg.Count(); ++i) l.seguradora << m.seg.Items(i)->xSeg, l.apolice << m.seg.Items(i)->nApol;
    return l;
}

// ---------------------------------------------------------------------------------------------------
// The layout

namespace {

// Upper limit of the layout width; the constructor lowers the working width when the margins leave
// less.
constexpr double kLargura = 742;
// a line of the road and water lists; a list box holds four at its size and grows past them
constexpr double kLinhaLista = 13;
// Minimum number of rows a list box reserves, used by alturaLista so that short or empty lists
// keep the same frame.
constexpr int kLinhasCaixa = 4;
constexpr double kLinhaDocumento = 12;

Fonte fonte(double pontos, bool negrito = false)
{
    Fonte f;
    f.familia = QStringLiteral("Arial");
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

const QColor kAzul(0xA6, 0xCA, 0xF0);
const QColor kCinza(0xE0, 0xE0, 0xE0);

// There is no default label, so compilers can warn when an enumerator is added without a title. A
// value outside the enumeration falls through to an empty title.
QString modalTitulo(mdfe::TModalMDFe m)
{
    switch (m) {
    case mdfe::moRodoviario: return QStringLiteral("MODAL RODOVIÁRIO DE CARGA");
    case mdfe::moAereo: return QStringLiteral("MODAL AÉREO DE CARGA");
    case mdfe::moAquaviario: return QStringLiteral("MODAL AQUAVIÁRIO DE CARGA");
    case mdfe::moFerroviario: return QStringLiteral("MODAL FERROVIÁRIO DE CARGA");
    }
    return {};
}

// Builds one report and is used once: each private method adds its own band to the shared report
// and measures against largura. The manifest and the component are held by reference, so both must
// outlive the object.
class Leiaute {
public:
    Leiaute(const TMDFe& m, const RIDOzMDFeDAMDFeRL& d) : m(m), d(d)
    {
        r = std::make_shared<Relatorio>();
        // The paper goes first because it brings its own margins; AjustarMargem then changes them,
        // and the width computed below reads the result.
        r->papel = Papel::a4();
        TDFeReportFortes::AjustarMargem(*r, d);
        r->titulo = QStringLiteral("Manifesto Eletrônico de Documentos Fiscais - MDF-e");
        // Set here for the barcode in resumo, which finds the key by this parameter name.
        r->setParametro(QStringLiteral("pChave"), Chave(m));
        // Converts the printable millimetres to units of 1/96 inch and holds one unit back. On
        // paper 210 mm wide, margins of 5 mm each give about 754.9, so 742 stands; margins of 8 mm
        // each give about 732.2, and that becomes the width.
        const double util = (r->papel.tamanhoMm.width() - r->papel.margemEsquerda - r->papel.margemDireita) * 96.0 / 25.4 - 1;
        largura = std::min(kLargura, util);
    }

    std::shared_ptr<Relatorio> montar()
    {
        // The calls follow the order of the page from top to bottom. The road and water methods
        // test the transport mode and at most one of them adds a band; air and rail add neither.
        // The document list can be switched off by option.
        cabecalho();
        resumo();
        rodoviario();
        aquaviario();
        documentos();
        observacoes();
        return r;
    }

private:
    std::shared_ptr<Relatorio> r;
    const TMDFe& m;
    const RIDOzMDFeDAMDFeRL& d;
    double largura = kLargura;

    // A shaded box with its caption and value.
    void caixa(Banda& b, const QString& nome, double x, double y, double w, double h, const QString& rotulo, const QString& valor,
               const QColor& fundo, double pRotulo = 6, double pValor = 8)
    {
        b.retangulo(nome + QStringLiteral("_q"), QRectF(x, y, w, h), 0.5, fundo);
        b.texto(nome + QStringLiteral("_r"), QRectF(x + 2, y + 1, w - 4, 10), rotulo, fonte(pRotulo));
        // The value takes what is left under the caption, h - 13. With an empty value no item is
        // created under the bare name, which cabecalho relies on for the page number box.
        if (!valor.isEmpty()) b.texto(nome, QRectF(x + 2, y + 12, w - 4, h - 13), valor, fonte(pValor, true));
    }
    // A framed list: its title, the column captions and one line an entry (four at least, in 52
    // units); the height of its row in the band.
    static double alturaLista(qsizetype linhas) { return 52 + kLinhaLista * std::max<qsizetype>(kLinhasCaixa, linhas); }
    // Columns and values are matched by index, so both lists need the same length. Each column is
    // one block of text with a line per entry; rows line up across columns because the blocks
    // start at the same height and have the same font. The caller must pass a height derived from
    // alturaLista for the longest column.
    void lista(Banda& b, const QString& nome, double x, double y, double w, double h, const QString& titulo,
               const QList<QPair<QString, double>>& colunas, const QList<QStringList>& valores)
    {
        b.retangulo(nome + QStringLiteral("_q"), QRectF(x, y, w, h), 0.5);
        b.texto(nome + QStringLiteral("_t"), QRectF(x + 2, y + 1, w - 4, 12), titulo, fonte(8, true));
        double cx = x + 2;
        for (qsizetype k = 0; k < colunas.size(); ++k) {
            const double cw = colunas[k].second;
            b.texto(nome + QStringLiteral("_c%1_r").arg(k), QRectF(cx, y + 13, cw - 2, 10), colunas[k].first, fonte(6));
            const QStringList& v = valores[k];
            if (!v.isEmpty())
                b.memo(nome + QStringLiteral("_c%1").arg(k), QRectF(cx, y + 24, cw - 2, kLinhaLista * v.size()), v.join(u'\n'), fonte(7), false);
            cx += cw;
        }
    }

    QStringList dadosEmitente() const
    {
        const auto& e = m.Emit.enderEmit;
        QStringList l;
        // The district comes before the number. A number of "0" is left out together with its
        // comma: "Rua A", "Centro" and 0 give "Rua A, Centro".
        l << e.xLgr + (e.xBairro.isEmpty() ? QString() : QStringLiteral(", ") + e.xBairro)
                 + (e.nro == QLatin1String("0") ? QString() : QStringLiteral(", ") + e.nro);
        // An optional line, so the block has five or six lines; the caller takes its height from
        // the count.
        if (!e.xCpl.isEmpty()) l << e.xCpl;
        l << e.xMun + QStringLiteral(" - ") + e.UF + QStringLiteral("   CEP: ") + formatarCEP(e.CEP);
        l << QStringLiteral("CNPJ: ") + CNPJCPF(m.Emit.CNPJCPF) + QStringLiteral("   IE: ") + m.Emit.IE;
        l << QStringLiteral("TEL.: ") + formatarFone(e.fone);
        l << d.Site + QStringLiteral("  ") + d.Email;
        return l;
    }

    void cabecalho()
    {
        Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_1_DadosManifesto"), 187);
        const double esq = 320;  // the issuer's column
        QImage logo;
        const bool temLogo = TDFeReportFortes::CarregarLogo(logo, d.Logo);
        // An expanded logo takes the place of the issuer's name and details, filling the column by
        // itself; in the other branch a logo only shares the column with them.
        if (temLogo && d.ExpandeLogoMarca) {
            Item& img = b.imagem(QStringLiteral("rliLogo"), QRectF(2, 3, 317, 163), logo);
            TDFeReportFortes::AjustarLogo(img, d.ExpandeLogoMarcaConfig());
        } else {
            b.texto(QStringLiteral("rlmEmitente"), QRectF(0, 2, esq - 4, 16), m.Emit.xNome, fonte(10, true));
            double x = 0;
            if (temLogo) {
                b.imagem(QStringLiteral("rliLogo"), QRectF(0, 20, 121, 87), logo, AjusteImagem::Proporcional);
                // Moves the details clear of the 121-unit logo. Their width shrinks to match, from
                // 316 to 191, so they still end before the titles.
                x = 125;
            }
            const Fonte f = fonte(6);
            const QStringList dados = dadosEmitente();
            b.memo(QStringLiteral("rlmDadosEmitente"), QRectF(x, 20, esq - 4 - x, alturaLinha(f) * dados.size() + 2), dados.join(u'\n'), f, false);
        }
        // titles between the issuer and the QR code
        const double xq = largura - 162;
        b.texto(QStringLiteral("rllTitulo"), QRectF(esq, 8, xq - esq - 4, 18), QStringLiteral("DAMDFE"), fonte(12, true), Alinhamento::Centro);
        b.memo(QStringLiteral("rllDescricao"), QRectF(esq, 30, xq - esq - 4, 48),
               QStringLiteral("Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais"), fonte(9), false)
            .alinhamento = Alinhamento::Centro;
        b.retangulo(QStringLiteral("qr_q"), QRectF(xq, 0, 162, 136), 0.5);
        const QString qr = m.infMDFeSupl.qrCodMDFe.trimmed();
        // The frame is drawn in either case, but the code only when the manifest carries its text;
        // the parameter must be set because the item reads it by name.
        if (!qr.isEmpty()) {
            r->setParametro(QStringLiteral("pQRCode"), qr);
            b.qrCode(QStringLiteral("imgQRCode"), QRectF(xq + 17, 4, 128, 128), QStringLiteral("Param.pQRCode"), QStringLiteral("UTF-8"));
        }
        // the identification row
        const double y = 140, h = 44;
        // These six widths add up to 366, so with the start at 320 the seventh box begins at 686.
        // It has no width here because it takes the remainder.
        const double w[] = {40, 40, 72, 48, 112, 54};
        double x = esq;
        caixa(b, QStringLiteral("rllModelo"), x, y, w[0], h, QStringLiteral("MODELO"), m.Ide.modelo, kAzul), x += w[0];
        caixa(b, QStringLiteral("rllSerie"), x, y, w[1], h, QStringLiteral("SÉRIE"), zeros(m.Ide.serie, 3), kAzul), x += w[1];
        caixa(b, QStringLiteral("rllNumeroManifesto"), x, y, w[2], h, QStringLiteral("NÚMERO"), numeroAgrupado(m.Ide.nMDF), kAzul), x += w[2];
        // Passed an empty value on purpose: the field below takes the bare name and evaluates an
        // expression, since the current and total page numbers are not known while the bands are
        // being built.
        caixa(b, QStringLiteral("rllPageNumber"), x, y, w[3], h, QStringLiteral("FOLHA"), {}, kAzul);
        b.campo(QStringLiteral("rllPageNumber"), QRectF(x + 2, y + 12, w[3] - 4, h - 13), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"),
                fonte(8, true));
        x += w[3];
        caixa(b, QStringLiteral("rllEmissao"), x, y, w[4], h, QStringLiteral("DATA E HORA DE EMISSÃO"), dataHora(m.Ide.dhEmi), kAzul), x += w[4];
        caixa(b, QStringLiteral("rllUFCarrega"), x, y, w[5], h, QStringLiteral("UF Carrega"), m.Ide.UFIni, kAzul), x += w[5];
        // The only box that absorbs a narrower page: 56 units at the full width of 742, about 46
        // when the margins reduce it to 732.
        caixa(b, QStringLiteral("rllUFDescarrega"), x, y, largura - x, h, QStringLiteral("UF Descar."), m.Ide.UFFim, kAzul);
    }

    void resumo()
    {
        Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_2"), 128);
        // Header bands can repeat on each page; this rule keeps the summary on the first one and
        // leaves the room on later pages to the documents.
        b.regra = RegraPagina::SomentePrimeira;
        b.texto(QStringLiteral("rllModal"), QRectF(0, 1, largura, 12), modalTitulo(m.Ide.modal), fonte(8, true), Alinhamento::Centro);
        const double meio = largura / 2;
        const double wt = (meio - 4) / 3;
        // One box serves two counts. Any MDF-e in the totals changes both its caption and its
        // number, and the NF-e count is then not printed.
        const bool mdfes = m.tot.qMDFe > 0;
        caixa(b, QStringLiteral("rllqCTe"), 0, 16, wt, 30, QStringLiteral("QTDE CT-e"), QString::number(m.tot.qCTe), kCinza, 7, 7);
        caixa(b, QStringLiteral("rllqNFe"), wt, 16, wt, 30, mdfes ? QStringLiteral("QTDE MDF-e") : QStringLiteral("QTDE NF-e"),
              QString::number(mdfes ? m.tot.qMDFe : m.tot.qNFe), kCinza, 7, 7);
        caixa(b, QStringLiteral("rllPesoTotal"), wt * 2, 16, wt, 30, RotuloPeso(m), Peso(m), kCinza, 7, 7);
        b.texto(QStringLiteral("rllConsulte_r"), QRectF(2, 50, meio - 6, 10), QStringLiteral("Consulte em:"), fonte(7, true));
        b.texto(QStringLiteral("rllConsulte"), QRectF(2, 61, meio - 6, 12), d.URLConsulta, fonte(7));
        // protocol, or the contingency panel
        const Protocolo p = ProtocoloDAMDFe(m, d);
        b.texto(QStringLiteral("rllProtocolo_r"), QRectF(2, 78, meio - 6, 10), QStringLiteral("Protocolo de autorização de uso"), fonte(7));
        // Both branches name the text rllProtocolo, so it can be looked up the same way in either
        // case. The contingency wording is long and needs a wrapping memo over a dark panel, while
        // a protocol number fits a single line.
        if (p.contingencia) {
            b.retangulo(QStringLiteral("rllContingencia_q"), QRectF(2, 90, 326, 34), 0, Qt::black);
            Item& t = b.memo(QStringLiteral("rllProtocolo"), QRectF(4, 91, 322, 32), p.texto, fonte(8, true), false);
            t.cor = QColor(0xC0, 0xC0, 0xC0);
        } else {
            b.texto(QStringLiteral("rllProtocolo"), QRectF(2, 92, meio - 6, 14), p.texto, fonte(8, true)).fundo = Qt::white;
        }
        // the key: bars for the tax control, and in groups
        b.texto(QStringLiteral("rllControle_r"), QRectF(meio + 2, 16, meio - 4, 10), QStringLiteral("Controle do Fisco"), fonte(7));
        // the bars keep a quiet zone of 20 units from the rules each side, or readers lose the start
        b.codigoBarras(QStringLiteral("rliBarCode"), QRectF(meio + 20, 28, meio - 40, 56), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));
        b.texto(QStringLiteral("rllChave_r"), QRectF(meio + 2, 90, meio - 4, 10), QStringLiteral("Chave de acesso"), fonte(7));
        b.texto(QStringLiteral("rllChave"), QRectF(meio + 2, 102, meio - 4, 14), FormatarChaveAcesso(Chave(m)), fonte(8, true), Alinhamento::Centro);
        b.retangulo(QStringLiteral("rlb_2_q"), QRectF(0, 14, largura, 113), 0.5);
        b.linha(QStringLiteral("rlb_2_l"), QPointF(meio, 14), QPointF(meio, 127), 0.5);
    }

    void rodoviario()
    {
        if (m.Ide.modal != mdfe::moRodoviario) return;
        const ListasRodo l = MontarListasRodo(m);
        // The two boxes side by side share one height, set by the longer list. Up to four entries
        // give 52 + 13 * 4 = 104; six plates and two drivers give 52 + 13 * 6 = 130 for both
        // boxes.
        const double h1 = alturaLista(std::max(l.placas.size(), l.cpf.size()));
        const double h2 = alturaLista(std::max(l.responsavel.size(), l.seguradora.size()));
        // lists past four lines make the band grow rather than lose lines
        Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_2_Rodo"), h1 + h2);
        b.regra = RegraPagina::SomentePrimeira;
        const double meio = largura / 2;
        // The column widths, 160 and meio - 164, add up to the half less 4, which keeps the text
        // off the frame. The lists in braces must follow the order of the captions.
        lista(b, QStringLiteral("rllVeiculo"), 0, 2, meio, h1 - 4, QStringLiteral("Veículo"), {{QStringLiteral("Placa"), 160}, {QStringLiteral("RNTRC"), meio - 164}},
              {l.placas, l.rntrc});
        lista(b, QStringLiteral("rllCondutor"), meio, 2, meio, h1 - 4, QStringLiteral("Condutor"),
              {{QStringLiteral("CPF"), 100}, {QStringLiteral("Nome"), meio - 104}}, {l.cpf, l.nomes});
        const double w3 = (meio - 4) / 3;
        lista(b, QStringLiteral("rllValePedagio"), 0, h1, meio, h2 - 4, QStringLiteral("Vale Pedágio"),
              {{QStringLiteral("Responsável CNPJ"), w3}, {QStringLiteral("Fornecedor CNPJ"), w3}, {QStringLiteral("N. Comprovante"), w3}},
              {l.responsavel, l.fornecedor, l.comprovante});
        lista(b, QStringLiteral("rllSeguro"), meio, h1, meio, h2 - 4, QStringLiteral("Responsável pelo Seguro - ") + l.responsavelSeguro,
              {{QStringLiteral("Nome da Seguradora"), meio * 0.6}, {QStringLiteral("Número da Apólice"), meio * 0.4 - 4}}, {l.seguradora, l.apolice});
    }

    void aquaviario()
    {
        if (m.Ide.modal != mdfe::moAquaviario) return;
        const auto& a = m.aquav;
        QStringList cc, xc, cd, xd;
        // The comma joins both appends into the single statement of the loop, so each terminal
        // adds its code and its name together and the columns stay aligned.
        for (int i = 0; i < a.infTermCarreg.Count(); ++i) cc << a.infTermCarreg.Items(i)->cTermCarreg, xc << a.infTermCarreg.Items(i)->xTermCarreg;
        for (int i = 0; i < a.infTermDescarreg.Count(); ++i)
            cd << a.infTermDescarreg.Items(i)->cTermDescarreg, xd << a.infTermDescarreg.Items(i)->xTermDescarreg;
        const double hl = alturaLista(std::max(cc.size(), cd.size()));
        // The boxes start at 32 and are hl - 26 high, so they end at hl + 6, two units above the
        // computed height. Up to four terminals give hl = 104 and 112, below the minimum, so the
        // band is 121; five give 117 and a band of 125.
        Banda& b = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlb_4_Aquav"), std::max(121.0, 32 + hl - 24));
        const double meio = largura / 2;
        caixa(b, QStringLiteral("rllCodEmbar"), 0, 2, meio * 0.5, 28, QStringLiteral("Código da Embarcação"), a.cEmbar, QColor(), 6, 8);
        caixa(b, QStringLiteral("rllNomeEmbar"), meio * 0.5, 2, largura - meio * 0.5, 28, QStringLiteral("Nome da Embarcação"), a.xEmbar, QColor(), 6, 8);
        lista(b, QStringLiteral("rllTermCarreg"), 0, 32, meio, hl - 26, QStringLiteral("Carregamento"),
              {{QStringLiteral("Código"), 70}, {QStringLiteral("Nome do Terminal de Carregamento"), meio - 74}}, {cc, xc});
        lista(b, QStringLiteral("rllTermDescarreg"), meio, 32, meio, hl - 26, QStringLiteral("Descarregamento"),
              {{QStringLiteral("Código"), 70}, {QStringLiteral("Nome do Terminal de Descarregamento"), meio - 74}}, {cd, xd});
    }

    void documentos()
    {
        // Leaves out the column titles as well as the rows, so no empty table remains when the
        // option is off.
        if (!d.ImprimeRelacaoDFe()) return;
        const double meio = largura / 2;
        Banda& t = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("rlb_7_Documentos_Titulos"), 46);
        t.retangulo(QStringLiteral("tit_q"), QRectF(0, 2, largura, 42), 0.5);
        t.texto(QStringLiteral("rllRelacao"), QRectF(2, 6, largura - 4, 14), QStringLiteral("Relação dos Documentos Fiscais Eletrônicos"), fonte(8, true),
                Alinhamento::Centro);
        // Draws the same three titles for each half, changing only the offset and the name prefix.
        // The detail band below repeats the prefixes and the x positions, so the type and document
        // fields start under their titles.
        for (int lado = 0; lado < 2; ++lado) {
            const double x = lado * meio + 2;
            const QString p = lado ? QStringLiteral("rllDir") : QStringLiteral("rllEsq");
            t.texto(p + QStringLiteral("Tipo"), QRectF(x, 28, 56, 12), lado ? QStringLiteral("Tp Doc.") : QStringLiteral("Tp. Doc."), fonte(7, true));
            t.texto(p + QStringLiteral("CNPJ"), QRectF(x + 58, 28, 130, 12), QStringLiteral("CNPJ/CPF Emitente"), fonte(7, true));
            t.texto(p + QStringLiteral("Numero"), QRectF(x + 190, 28, meio - 194, 12), QStringLiteral("Série/Nro. Documento"), fonte(7, true));
        }
        // one row a line: a long list flows over the pages under the repeated header and titles
        auto v = std::make_shared<VisaoDados>(QStringList{"mun", "tipo1", "doc1", "tipo2", "doc2"});
        for (const LinhaDocumento& l : MontarLinhasDocumentos(m, d.ExibirMunicipioDescarregamento))
            v->adicionar({l.municipio, l.tipo1, l.documento1, l.tipo2, l.documento2});
        Banda& b = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("rlbItens"), kLinhaDocumento);
        b.dados = v;
        const Fonte f = fonte(8);
        // This field overlaps the document fields on purpose. A row from MontarLinhasDocumentos
        // fills either the municipality or the documents, never both, so only one of them shows
        // text.
        b.campo(QStringLiteral("rllMunicipio"), QRectF(2, 0, largura - 4, kLinhaDocumento), QStringLiteral("mun"), f);
        for (int lado = 0; lado < 2; ++lado) {
            const double x = lado * meio + 2;
            const QString p = lado ? QStringLiteral("rllDir") : QStringLiteral("rllEsq");
            b.campo(p + QStringLiteral("TipoDoc"), QRectF(x, 0, 56, kLinhaDocumento), lado ? QStringLiteral("tipo2") : QStringLiteral("tipo1"), f);
            b.campo(p + QStringLiteral("Documento"), QRectF(x + 58, 0, meio - 62, kLinhaDocumento), lado ? QStringLiteral("doc2") : QStringLiteral("doc1"), f);
        }
    }

    void observacoes()
    {
        Banda& b = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlb_6_Observacao"), 152);
        b.regra = RegraPagina::SomentePrimeira;
        b.texto(QStringLiteral("rllObservacao_r"), QRectF(2, 1, 200, 10), QStringLiteral("Observação"), fonte(7, true));
        b.retangulo(QStringLiteral("obs_q"), QRectF(0, 12, largura, 112), 0.5);
        const Fonte fo = fonte(8);
        // Four units of space on each side of the box: at the full width 742 - 8 gives the same
        // 734, and a narrower page reduces the text with the frame.
        const double wm = std::min(734.0, largura - 8);
        // the box holds what fits; the lines after it are not laid out at all
        const qsizetype cabem = qsizetype(108 / alturaLinha(fo));
        // Wrapping uses the same font and width as the memo, so the line count matches what is
        // printed. The limit is the whole lines that fit in 108 units: a line height of 12.5 gives
        // 8.64, cut to 8.
        const QStringList linhas = quebrarLinhas(ObservacoesDAMDFe(m), fo, wm, cabem);
        if (!linhas.isEmpty()) b.memo(QStringLiteral("rlmObservacao"), QRectF(4, 14, wm, 108), linhas.join(u'\n'), fo, false);
        const QStringList marcas = MarcasDAMDFe(m, d);
        // Each mark has a fixed slot, at y = 34 and y = 70, both inside the box. Skipping an empty
        // first mark does not move the second one up.
        for (int k = 0; k < 2; ++k) {
            if (marcas[k].isEmpty()) continue;
            b.texto(QStringLiteral("rllMarca%1").arg(k + 1), QRectF(0, 34 + k * 36, largura, 32), marcas[k], fonte(20, true), Alinhamento::Centro).cor =
                QColor(0x80, 0x80, 0x80);
        }
        // on the emitter state's clock, as the manifest's own dates
        QString impressao = QStringLiteral("DATA / HORA DA IMPRESSÃO: ")
                            + MomentoNaUF(r->agora(), m.Emit.enderEmit.UF).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // The separator is added together with the user, so no trailing dash appears when the name
        // is empty.
        if (!d.Usuario.isEmpty()) impressao += QStringLiteral(" - ") + d.Usuario;
        b.texto(QStringLiteral("rllDataHoraImpressao"), QRectF(2, 128, largura / 2, 10), impressao, fonte(6));
        b.texto(QStringLiteral("rllSistema"), QRectF(largura / 2, 128, largura / 2 - 2, 10), d.Sistema, fonte(6), Alinhamento::Direita);
    }
};

}  // namespace

// The layout object exists only for this expression. The report outlives it through the shared
// pointer that montar returns.
std::shared_ptr<Relatorio> MontarDAMDFeRetrato(const TMDFe& m, const RIDOzMDFeDAMDFeRL& d) { return Leiaute(m, d).montar(); }

}  // namespace damdfe
