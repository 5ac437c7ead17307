// The portrait DANFE as a reader sees it: the PDF read back word by word with pdftotext -bbox, each
// word checked against the boxes of the page model (a long description's lines whole and clear of
// the row rule, the duplicates' captions inside their columns, the homologation mark clear of the
// complementary text, the contingency notice on a line of its own). With QVR_CAPTURAS set, every
// page is also left there as a PNG for a look by eye.
#include "apoio_danfe.h"

#include "fiscal/print/danfe/danfelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/relatorio.h"
#include "support/leitura_pdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodanfe;
using namespace report;

namespace {

using qvrtest::PalavraPdf;

// The words of one line of text found in a row, in order, on one baseline; their joint box.
std::optional<QRectF> linhaNoPdf(const std::vector<PalavraPdf>& palavras, int pagina, const QString& linha, const QRectF& onde)
{
    const QStringList alvo = linha.split(u' ', Qt::SkipEmptyParts);
    if (alvo.isEmpty()) return QRectF();
    for (size_t i = 0; i < palavras.size(); ++i) {
        if (palavras[i].pagina != pagina || palavras[i].texto != alvo[0] || !onde.contains(palavras[i].ret.center())) continue;
        QRectF caixa = palavras[i].ret;
        qsizetype k = 1;
        for (size_t j = i + 1; j < palavras.size() && k < alvo.size(); ++j, ++k) {
            if (palavras[j].texto != alvo[k] || std::abs(palavras[j].ret.top() - palavras[i].ret.top()) > 0.5) break;
            caixa |= palavras[j].ret;
        }
        if (k == alvo.size()) return caixa;
    }
    return std::nullopt;
}

// Writes the DANFE as PDF into the folder; with QVR_CAPTURAS set, its pages as PNGs there too.
QString gravar(RIDOzNFeDANFeRL& d, TNFe& n, const QTemporaryDir& dir, const QString& nome)
{
    d.SetPathPDF(dir.path());
    d.SetNomeDocumento(nome);
    d.ImprimirDANFEPDF(&n);
    const QString capturas = qEnvironmentVariable("QVR_CAPTURAS");
    if (!capturas.isEmpty()) {
        QDir().mkpath(capturas);
        rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), d.ArquivoPDF(),
                                           QDir(capturas).filePath(QStringLiteral("danfe-") + nome)});
    }
    return d.ArquivoPDF();
}

std::vector<const Primitiva*> doItem(const PaginaModelo& p, const QString& item)
{
    std::vector<const Primitiva*> r;
    for (const Primitiva& x : p.itens)
        if (x.item == item) r.push_back(&x);
    return r;
}

const QString kDescricao = QStringLiteral(
    "PARAFUSO SEXTAVADO DE ACO INOXIDAVEL COM ROSCA INTEIRA E ARRUELA DE PRESSAO PARA FIXACAO DE ESTRUTURAS METALICAS PESADAS "
    "EM AMBIENTE EXTERNO SUJEITO A MARESIA E UMIDADE CONSTANTE");

}  // namespace

// Every line of a long description is printed whole, and the rule under its row lies below its
// last line: none is struck through.
TEST(DANFeLeiaute, DescricaoLongaInteiraSemRiscoPorCima)
{
    QTemporaryDir dir;
    auto n = comItens(3);
    n->Det.Items(1)->Prod.xProd = kDescricao;
    RIDOzNFeDANFeRL d;
    const Documento doc = gerar(*d.MontarRelatorio(*n, 10));
    const PaginaModelo& p = doc.paginas[0];
    const std::vector<const Primitiva*> descricoes = doItem(p, QStringLiteral("txt_desc"));
    const std::vector<const Primitiva*> reguas = doItem(p, QStringLiteral("rlbItens_base"));
    ASSERT_EQ(reguas.size(), 3u);
    std::vector<const Primitiva*> linhas;
    for (const Primitiva* x : descricoes)
        if (kDescricao.contains(x->texto)) linhas.push_back(x);
    ASSERT_GE(linhas.size(), 3u) << "the description wraps";
    // the rule of the second row is below the last line of its description
    EXPECT_GE(reguas[1]->ret.top(), linhas.back()->ret.bottom() - 1e-6);
    EXPECT_LE(reguas[0]->ret.top(), linhas.front()->ret.top() + 1e-6);

    const QString arq = gravar(d, *n, dir, QStringLiteral("descricao-longa"));
    const auto palavras = qvrtest::PalavrasDoPdf(arq);
    const Primitiva* coluna = descricoes.front();
    const QRectF faixa(coluna->ret.left() - 2, 0, coluna->ret.width() + 4, 2000);
    for (const Primitiva* l : linhas) {
        const auto achada = linhaNoPdf(palavras, 1, l->texto, faixa);
        ASSERT_TRUE(achada.has_value()) << "line not found whole: " << l->texto.toStdString();
        for (const Primitiva* r : reguas)
            EXPECT_FALSE(r->ret.top() > achada->top() + 0.5 && r->ret.top() < achada->bottom() - 0.5)
                << "struck through: " << l->texto.toStdString();
    }
}

// The captions of the duplicates' strip stay apart, each inside its column and the box.
TEST(DANFeLeiaute, RotulosDasDuplicatasNasSuasColunas)
{
    QTemporaryDir dir;
    auto n = documento(QStringLiteral("nfe-st-difal"));
    n->Cobr.Dup.Clear();
    for (int i = 1; i <= 6; ++i) {
        TDupCollectionItem* dp = n->Cobr.Dup.New();
        dp->nDup = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        dp->dVenc = TDateTime::encodeDate(2026, 2, i);
        dp->vDup = Currency::fromInt(1000 * i);
    }
    for (TNomeFonte nome : {nfTimesNewRoman, nfArial, nfCourierNew}) {
        RIDOzNFeDANFeRL d;
        d.Fonte().Nome = nome;
        const Documento doc = gerar(*d.MontarRelatorio(*n, 10));
        const PaginaModelo& p = doc.paginas[0];
        const Primitiva* q = p.item(QStringLiteral("rlbFatura_q"));
        const Primitiva* cab = p.item(QStringLiteral("rlbFatura_cab"));
        ASSERT_TRUE(q && cab);
        std::vector<double> divisas{q->ret.left()};
        for (int c = 1; c < 4; ++c) divisas.push_back(p.item(QStringLiteral("rlbFatura_d%1").arg(c))->ret.left());
        divisas.push_back(q->ret.right());
        const QString arq = gravar(d, *n, dir, QStringLiteral("duplicatas-%1").arg(int(nome)));
        const auto palavras = qvrtest::PalavrasDoPdf(arq);
        for (int c = 0; c < 4; ++c) {
            const QRectF coluna(divisas[c], cab->ret.top() - 1, divisas[c + 1] - divisas[c], cab->ret.height() + 2);
            std::vector<QRectF> rotulos;
            for (const QString& r : {QStringLiteral("Nº DUPLICATA"), QStringLiteral("VENC."), QStringLiteral("VALOR")}) {
                const auto achado = linhaNoPdf(palavras, 1, r, coluna);
                ASSERT_TRUE(achado.has_value()) << r.toStdString() << " in column " << c << " font " << int(nome);
                EXPECT_GE(achado->left(), coluna.left() + 0.5) << r.toStdString() << " column " << c;
                EXPECT_LE(achado->right(), coluna.right() - 0.5) << r.toStdString() << " column " << c << " font " << int(nome);
                for (const QRectF& o : rotulos)
                    EXPECT_FALSE(o.adjusted(0, 0, 1, 0).intersects(*achado)) << r.toStdString() << " overlaps, column " << c;
                rotulos.push_back(*achado);
            }
        }
        // the values stay in their columns too
        for (int i = 0; i < 6; ++i) {
            const QRectF coluna(divisas[i % 4], q->ret.top(), divisas[i % 4 + 1] - divisas[i % 4], q->ret.height());
            const auto valor = linhaNoPdf(palavras, 1, danfe::dinheiro(Currency::fromInt(1000 * (i + 1))), coluna);
            ASSERT_TRUE(valor.has_value()) << i;
            EXPECT_LE(valor->right(), coluna.right() - 0.5);
        }
    }
}

// The homologation mark lies in the complementary-information box but over none of its words, for a
// short text and for one that fills the box, authorised or not sent; what does not fit goes on to
// the continuation.
TEST(DANFeLeiaute, MarcaDeHomologacaoNaoCobreOTexto)
{
    QTemporaryDir dir;
    for (bool autorizada : {true, false})
        for (int frases : {0, 2, 40}) {
            auto n = comItens(2);
            n->Ide.tpAmb = taHomologacao;
            if (autorizada) autorizar(*n);
            QString cpl;
            for (int i = 1; i <= frases; ++i) cpl += QStringLiteral("Observacao numero %1 do contribuinte sobre a entrega;").arg(i);
            n->InfAdic.infCpl = cpl;
            RIDOzNFeDANFeRL d;
            const Documento doc = gerar(*d.MontarRelatorio(*n, 10));
            const PaginaModelo& p = doc.paginas[0];
            const Primitiva* caixa = p.item(QStringLiteral("infCompl_q"));
            const Primitiva* marcaModelo = p.item(QStringLiteral("rllHomologacao"));
            ASSERT_TRUE(caixa && marcaModelo);
            const QString nome = QStringLiteral("homologacao-%1-%2").arg(autorizada ? QStringLiteral("autorizada") : QStringLiteral("nao-enviada")).arg(frases);
            const QString arq = gravar(d, *n, dir, nome);
            const auto palavras = qvrtest::PalavrasDoPdf(arq);
            QStringList doTexto;
            for (const Primitiva* x : doItem(p, QStringLiteral("rllHomologacao"))) doTexto << x->texto.split(u' ', Qt::SkipEmptyParts);
            std::vector<QRectF> marca;
            std::vector<const PalavraPdf*> texto;
            for (const PalavraPdf& w : palavras) {
                if (w.pagina != 1 || !caixa->ret.contains(w.ret.center()) || w.ret.top() < caixa->ret.top() + 8) continue;
                if (doTexto.contains(w.texto)) marca.push_back(w.ret);
                else texto.push_back(&w);
            }
            EXPECT_EQ(qsizetype(marca.size()), doTexto.size()) << "the whole mark is printed in the box: " << nome.toStdString();
            for (const PalavraPdf* w : texto)
                for (const QRectF& m : marca)
                    EXPECT_FALSE(w->ret.intersects(m)) << "covered: " << w->texto.toStdString() << " in " << nome.toStdString();
            EXPECT_GE(qsizetype(texto.size()), frases == 0 ? 0 : 14) << nome.toStdString();
            // nothing lost: the last sentence is printed, in the box or in the continuation
            if (frases > 0) EXPECT_TRUE(textoPdf(arq).contains(QStringLiteral("Observacao numero %1 do contribuinte").arg(frases)));
        }
}

// The contingency notice of the additional data starts a line of its own after the taxpayer's text.
TEST(DANFeLeiaute, AvisoDeContingenciaEmLinhaPropria)
{
    QTemporaryDir dir;
    auto n = comItens(2);
    n->Ide.tpEmis = teContingencia;
    n->InfAdic.infCpl = QStringLiteral("Pedido do cliente 4471");
    RIDOzNFeDANFeRL d;
    const QString arq = gravar(d, *n, dir, QStringLiteral("contingencia"));
    const QStringList linhas = textoPdf(arq).split(u'\n');
    bool pedido = false, aviso = false;
    for (const QString& l : linhas) {
        if (l.contains(QStringLiteral("Pedido do cliente 4471"))) {
            pedido = true;
            EXPECT_FALSE(l.contains(QStringLiteral("CONTINGÊNCIA"))) << l.toStdString();
        }
        if (l.contains(QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA"))) aviso = true;
    }
    EXPECT_TRUE(pedido);
    EXPECT_TRUE(aviso);
}

// A complementary text past any the layout's fields can hold prints its first part and says how
// much was left out, in a bounded number of pages.
TEST(DANFeLeiaute, DadosAdicionaisLimitados)
{
    auto n = comItens(2);
    QString cpl;
    while (cpl.size() < 3 * kLimiteDadosAdicionais) cpl += QStringLiteral("texto muito longo de um documento ");
    n->InfAdic.infCpl = cpl;
    RIDOzNFeDANFeRL d;
    const Documento doc = gerar(*d.MontarRelatorio(*n, 10));
    EXPECT_LE(doc.quantidadePaginas(), 40);
    const QString tudo = doc.textos().join(u' ');
    EXPECT_TRUE(tudo.contains(QStringLiteral("caracteres das informações adicionais não impressos"))) << doc.quantidadePaginas();
    EXPECT_EQ(LimitarDadosAdicionais(QStringLiteral("curto")), QStringLiteral("curto"));
}
