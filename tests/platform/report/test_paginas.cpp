// The page model: band order, groups and totals, master-detail, page numbers of chained reports,
// page rules, memos split between pages, text cutting, captions fitted to their boxes and label
// sheets.
#include "apoio_relatorio.h"

#include "platform/report/expressao.h"
#include "platform/report/mascara.h"
#include "platform/report/relatorio.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Collects the texts one item printed, page by page and in drawing order. A memo yields one entry
// per printed line, so comparing the whole list catches lines that were lost, repeated or swapped.
QStringList textosDoItem(const Documento& d, const QString& item)
{
    QStringList r;
    for (const auto& p : d.paginas)
        for (const auto& it : p.itens)
            if (it.item == item && it.tipo == TipoPrimitiva::Texto) r << it.texto;
    return r;
}

TEST(Paginas, OrdemDasBandasEmTresPaginas)
{
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    const Documento d = gerar(*r);
    ASSERT_EQ(d.quantidadePaginas(), 3);
    const QStringList p1 = d.ordemDasBandas(0);
    ASSERT_GE(p1.size(), 6);
    // Just the first five are compared, because after them detalhe repeats as often as rows fit on
    // the page.
    EXPECT_EQ(p1.mid(0, 5), (QStringList{"cabecalho", "titulo", "colunas", "grupo", "detalhe"}));
    EXPECT_EQ(p1.back(), QStringLiteral("rodape"));
    const QStringList p2 = d.ordemDasBandas(1);
    EXPECT_EQ(p2.mid(0, 2), (QStringList{"cabecalho", "colunas"}));
    EXPECT_FALSE(p2.contains(QStringLiteral("titulo")));
    const QStringList p3 = d.ordemDasBandas(2);
    EXPECT_EQ(p3.mid(p3.size() - 3), (QStringList{"rodape_grupo", "resumo", "rodape"}));
    // every detail row once, in order
    QStringList numeros = textosDoItem(d, QStringLiteral("numero"));
    ASSERT_EQ(numeros.size(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(numeros[i], QString::number(i + 1));
    // Page 1 already has to read 1/3, so the total must be known before that text is final.
    EXPECT_EQ(textosDoItem(d, QStringLiteral("pagina")), (QStringList{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(textosDoItem(d, QStringLiteral("impresso")).front(), QStringLiteral("Impresso Em: 16/12/2026 Às: 10:30"));
    EXPECT_EQ(textosDoItem(d, QStringLiteral("cabecalho")), QStringList{"Vendas"});
    // nothing leaves the printable region
    for (const auto& p : d.paginas)
        for (const auto& it : p.itens)
            EXPECT_TRUE(p.regiao.adjusted(-0.5, -0.5, 0.5, 0.5).contains(it.ret)) << it.item.toStdString();
}

// The sums can be checked by hand. Rows 1 to 10 add up to 55 plus 10 × 0.25, which is 57.50; rows
// 21 to 25 give 115 + 1.25 = 116.25. The report total is 325 + 6.25 = 331.25, and over 25 rows the
// mean is 13.25. Each group starts again from zero while the report total runs on.
TEST(Paginas, SomasContagensEMediasPorGrupo)
{
    auto r = apoio::relatorioVendas(apoio::vendas(25, 10));
    const Documento d = gerar(*r);
    // groups of 10, 10 and 5 rows: values i + 0.25
    EXPECT_EQ(textosDoItem(d, QStringLiteral("g_soma")), (QStringList{"57,50", "157,50", "116,25"}));
    EXPECT_EQ(textosDoItem(d, QStringLiteral("g_conta")), (QStringList{"10", "10", "5"}));
    EXPECT_EQ(textosDoItem(d, QStringLiteral("t_soma")), QStringList{"R$ 331,25"});
    EXPECT_EQ(textosDoItem(d, QStringLiteral("t_media")), QStringList{"Média: 13,25"});
    EXPECT_EQ(textosDoItem(d, QStringLiteral("valor")).front(), QStringLiteral("1,25"));
}

TEST(Paginas, DetalheComBandaPropriaDepoisDaPrimeiraPagina)
{
    // a wider body after page 1: the same rows, each once, the later pages through their own band
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    Banda* det = r->banda(QStringLiteral("detalhe"));
    ASSERT_TRUE(det);
    // This band has the detail role too, yet once linked through depoisDaPrimeira it stands in for
    // the first body instead of printing beside it; otherwise the two lists below would hold more
    // than 100 rows together.
    Banda& larga = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("detalhe_larga"), mm(5));
    larga.campo(QStringLiteral("numero_largo"), QRectF(mm(10), 0, mm(20), mm(5)), QStringLiteral("numero"), Fonte::arial(10));
    larga.campo(QStringLiteral("valor"), QRectF(mm(140), 0, mm(50), mm(5)), QStringLiteral("valor"), Fonte::arial(10),
                Alinhamento::Direita, QStringLiteral("#,##0.00"));
    // A plain pointer is stored, so the band has to live as long as the report; here the report
    // itself holds it.
    det->depoisDaPrimeira = &larga;
    const Documento d = gerar(*r);
    ASSERT_EQ(d.quantidadePaginas(), 3);
    const QStringList primeira = textosDoItem(d, QStringLiteral("numero"));
    const QStringList depois = textosDoItem(d, QStringLiteral("numero_largo"));
    ASSERT_FALSE(primeira.isEmpty());
    ASSERT_EQ(primeira.size() + depois.size(), 100);
    // If page 1 took k rows, the second band must go on with row k + 1, so the change of band
    // neither skips nor repeats a row.
    EXPECT_EQ(depois.front(), QString::number(primeira.size() + 1));
    EXPECT_EQ(depois.back(), QStringLiteral("100"));
    EXPECT_FALSE(d.paginas[0].bandas.contains(QStringLiteral("detalhe_larga")));
    EXPECT_FALSE(d.paginas[1].bandas.contains(QStringLiteral("detalhe")));
    // the totals still count every row
    EXPECT_EQ(textosDoItem(d, QStringLiteral("t_soma")).size(), 1);
    // The same data without the second band serves as the reference for the total. The temporary
    // report is gone after this statement, so the document has to stand on its own.
    const Documento sem = gerar(*apoio::relatorioVendas(apoio::vendas(100)));
    EXPECT_EQ(textosDoItem(d, QStringLiteral("t_soma")), textosDoItem(sem, QStringLiteral("t_soma")));
}

TEST(Paginas, TotalDoRodapeDePaginaSomaAsLinhasDaPagina)
{
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    // In a page footer a total covers the rows of its own page and starts again on the next one.
    r->banda(QStringLiteral("rodape"))->total(QStringLiteral("p_soma"), QRectF(0, 0, mm(40), mm(2)), Agregado::Soma,
                                              QStringLiteral("valor"), QStringLiteral("0.00"));
    const Documento d = gerar(*r);
    ASSERT_EQ(d.quantidadePaginas(), 3);
    for (const auto& p : d.paginas) {
        Decimal soma;
        // Undoes the printed format to add the values up: the dots go first, then the comma
        // becomes a point, so 1.234,50 turns into 1234.50. In the other order the decimal point
        // would be removed as well.
        for (const auto& it : p.itens)
            if (it.item == QLatin1String("valor")) soma += Decimal::fromString(QString(it.texto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
        const Primitiva* total = p.item(QStringLiteral("p_soma"));
        ASSERT_TRUE(total);
        // Both sides go through the same mask, so the comparison is between texts rounded alike.
        EXPECT_EQ(total->texto, formatarNumero(soma, QStringLiteral("0.00"))) << p.numero;
    }
}

TEST(Paginas, MestreDetalhePelaChave)
{
    auto r = apoio::relatorioVendas(apoio::vendas(3));
    Banda& sd = r->adicionarBanda(PapelBanda::SubDetalhe, QStringLiteral("itens"), mm(4));
    // The sub-detail brings its own data, set before its field is declared because campo checks
    // names at once. For each master row, the rows whose campoDetalhe equals the master's
    // campoMestre are printed: 1 is followed by 1-1 and 1-2, then comes 2.
    sd.dados = apoio::itens(3);
    sd.campoMestre = QStringLiteral("numero");
    sd.campoDetalhe = QStringLiteral("numero");
    sd.campo(QStringLiteral("descricao"), QRectF(mm(30), 0, mm(100), mm(4)), QStringLiteral("descricao"));
    const Documento d = gerar(*r);
    QStringList seq;
    for (const auto& it : d.paginas[0].itens)
        if (it.item == QLatin1String("numero") || it.item == QLatin1String("descricao")) seq << it.texto;
    EXPECT_EQ(seq, (QStringList{"1", "Produto 1-1", "Produto 1-2", "2", "Produto 2-1", "Produto 2-2", "3", "Produto 3-1",
                                "Produto 3-2"}));
}

TEST(Paginas, DetalheQueComecaPaginaPropria)
{
    // each master row on a page of its own with its sub-details, the first on the first page
    auto r = apoio::relatorioVendas(apoio::vendas(3));
    // With novaPaginaAntes on the detail, three rows must give three pages and not four, so no
    // empty page may precede the first row. The group bands are hidden, leaving the detail and its
    // sub-detail to decide the paging.
    for (auto& b : r->bandas()) {
        if (b->papel == PapelBanda::Detalhe) b->novaPaginaAntes = true;
        if (b->papel == PapelBanda::CabecalhoGrupo || b->papel == PapelBanda::RodapeGrupo) b->visivel = false;
    }
    Banda& sd = r->adicionarBanda(PapelBanda::SubDetalhe, QStringLiteral("itens"), mm(4));
    sd.dados = apoio::itens(3);
    sd.campoMestre = QStringLiteral("numero");
    sd.campoDetalhe = QStringLiteral("numero");
    sd.campo(QStringLiteral("descricao"), QRectF(mm(30), 0, mm(100), mm(4)), QStringLiteral("descricao"));
    const Documento d = gerar(*r);
    ASSERT_EQ(d.quantidadePaginas(), 3);
    for (int p = 0; p < 3; ++p) {
        QStringList seq;
        for (const auto& it : d.paginas[size_t(p)].itens)
            if (it.item == QLatin1String("numero") || it.item == QLatin1String("descricao")) seq << it.texto;
        // Page index 1 holds master row 2 with Produto 2-1 and Produto 2-2, so the sub-details
        // stay on the page of their master.
        const QString n = QString::number(p + 1);
        EXPECT_EQ(seq, (QStringList{n, QStringLiteral("Produto %1-1").arg(n), QStringLiteral("Produto %1-2").arg(n)}));
    }
}

TEST(Paginas, RelatoriosEncadeadosNumeradosCadaUm)
{
    auto a = apoio::relatorioVendas(apoio::vendas(100), QStringLiteral("A"));
    std::shared_ptr<Relatorio> b = apoio::relatorioVendas(apoio::vendas(60), QStringLiteral("B"));
    // A single gerar call on the first report follows this link and puts both reports into one
    // document, so it has to be set beforehand.
    a->proximo = b;
    const Documento d = gerar(*a);
    EXPECT_EQ(textosDoItem(d, QStringLiteral("pagina")), (QStringList{"1/3", "2/3", "3/3", "1/2", "2/2"}));
    // relatorio counts from 0 along the chain, while numero counts from 1 and restarts with each
    // report. Page index 3 is therefore page 1 of B, whose total is 2 and not the 5 pages of the
    // whole document.
    EXPECT_EQ(d.paginas[3].relatorio, 1);
    EXPECT_EQ(d.paginas[3].numero, 1);
    EXPECT_EQ(d.paginas[4].total, 2);
}

TEST(Paginas, RegrasDePagina)
{
    auto r = apoio::relatorioVendas(apoio::vendas(100));
    Banda& so1 = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("so_primeira"), mm(5));
    so1.regra = RegraPagina::SomentePrimeira;
    so1.texto(QStringLiteral("canhoto"), QRectF(0, 0, mm(50), mm(4)), QStringLiteral("Canhoto"));
    Banda& de2 = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("da_segunda"), mm(5));
    de2.regra = RegraPagina::APartirDaSegunda;
    de2.texto(QStringLiteral("continua"), QRectF(0, 0, mm(50), mm(4)), QStringLiteral("Continuação"));
    Banda& impar = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("impar"), mm(5));
    // The predicate takes the place of a fixed rule and sees page numbers starting at 1, so the
    // band prints on pages 1 and 3 but not on page 2.
    impar.regraPersonalizada = [](const EstadoPagina& e) { return e.pagina % 2 == 1; };
    impar.texto(QStringLiteral("marca"), QRectF(0, 0, mm(50), mm(4)), QStringLiteral("Ímpar"));
    // Paper is asked for by page number, also from 1, so the printable region can differ between
    // pages of one report. The last two margins are the side ones: 2 mm each from page 2 on, which
    // the width check at the end relies on.
    r->papelDaPagina = [](int pagina) {
        Papel p = Papel::a4();
        if (pagina > 1) p.margens(10, 10, 2, 2);  // wider after the first page
        return p;
    };
    const Documento d = gerar(*r);
    // A lower bound is enough here: the added bands take room from the rows, and what matters is
    // that page index 2 exists.
    ASSERT_GE(d.quantidadePaginas(), 3);
    EXPECT_TRUE(d.paginas[0].textos().contains(QStringLiteral("Canhoto")));
    EXPECT_FALSE(d.paginas[1].textos().contains(QStringLiteral("Canhoto")));
    EXPECT_FALSE(d.paginas[0].textos().contains(QStringLiteral("Continuação")));
    EXPECT_TRUE(d.paginas[1].textos().contains(QStringLiteral("Continuação")));
    EXPECT_TRUE(d.paginas[2].textos().contains(QStringLiteral("Continuação")));
    EXPECT_TRUE(d.paginas[0].textos().contains(QStringLiteral("Ímpar")));
    EXPECT_FALSE(d.paginas[1].textos().contains(QStringLiteral("Ímpar")));
    EXPECT_TRUE(d.paginas[2].textos().contains(QStringLiteral("Ímpar")));
    EXPECT_GT(d.paginas[1].regiao.width(), d.paginas[0].regiao.width());
}

TEST(Paginas, MemoMaiorQueAPaginaSeDivideSemPerderNemRepetirLinhas)
{
    Relatorio r;
    r.papel = Papel::a5();
    auto v = std::make_shared<VisaoDados>(QStringList{"obs"});
    QStringList linhas;
    for (int i = 1; i <= 150; ++i) linhas << QStringLiteral("Linha %1 de observação").arg(i);
    // All 150 lines go into one field of a single row, so the page breaks have to fall inside one
    // memo rather than between rows.
    v->adicionar({linhas.join(QLatin1Char('\n'))});
    r.setDados(v);
    Banda& cab = r.adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("cab"), mm(10));
    cab.texto(QStringLiteral("t"), QRectF(0, 0, mm(100), mm(5)), QStringLiteral("Cabeçalho"));
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("det"), mm(20));
    det.texto(QStringLiteral("antes"), QRectF(0, 0, mm(100), mm(5)), QStringLiteral("Observações:"));
    Item& m = det.memo(QStringLiteral("memo"), QRectF(0, mm(6), mm(120), mm(10)), QStringLiteral("obs"));
    // Without this the memo would stay in its 10 mm box and show just the lines that fit there.
    m.cresce = true;
    const Documento d = gerar(r);
    ASSERT_GE(d.quantidadePaginas(), 3);
    QStringList impressas = textosDoItem(d, QStringLiteral("memo"));
    // Each printed line is one primitive, so equality with the source proves that no line was
    // dropped or doubled at a page cut, and that none wrapped.
    EXPECT_EQ(impressas, linhas);
    // The fixed label belongs to the start of the band and must not come back on the pages where
    // the memo continues.
    EXPECT_EQ(textosDoItem(d, QStringLiteral("antes")).size(), 1);
    for (const auto& p : d.paginas) {
        // The page header comes before the continued memo on every page, and no line may pass the
        // bottom of the region; half a unit is left for rounding.
        EXPECT_EQ(p.textos().front(), QStringLiteral("Cabeçalho"));
        for (const auto& it : p.itens) EXPECT_LE(it.ret.bottom(), p.regiao.bottom() + 0.5);
    }
}

TEST(Paginas, BandaQueNaoCabeComecaPaginaNova)
{
    Relatorio r;
    r.papel = Papel::a5();
    auto v = std::make_shared<VisaoDados>(QStringList{"n"});
    for (int i = 0; i < 3; ++i) v->adicionar({i});
    r.setDados(v);
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("det"), mm(80));
    det.campo(QStringLiteral("n"), QRectF(0, 0, mm(20), mm(5)), QStringLiteral("n"));
    const Documento d = gerar(r);
    EXPECT_EQ(d.quantidadePaginas(), 2);  // 190 mm region: two bands of 80 mm, then a page
    // Rows are numbered from 0, so the text 2 is the third row, moved whole to the second page
    // instead of being split.
    EXPECT_EQ(d.paginas[1].textos(), QStringList{"2"});
}

// A text of up to `maximo` characters drawn from letters, digits, blanks and the given breaks.
QString textoAleatorio(int maximo, const QString& quebras)
{
    // The global generator is seeded anew in each process, so the texts differ from run to run;
    // that is why failing checks print the text they used.
    auto* g = QRandomGenerator::global();
    // The three blanks in a row make cuts beside repeated blanks likely. The break characters are
    // added to the pool, each as probable as any single letter.
    const QString letras = QStringLiteral("abcdefghij ABCDEFG áéíõç   0123456789") + quebras;
    QString t;
    // The upper bound is exclusive, so a text has from 1 to maximo - 1 characters and is not
    // empty.
    const int n = g->bounded(1, maximo);
    for (int i = 0; i < n; ++i) t += letras[g->bounded(int(letras.size()))];
    return t;
}

// A text measures what Qt's shaping of the same face gives, whether its width comes from the
// characters' advances or from shaping: every pair of Latin characters and long mixed texts (accents,
// combining marks, soft hyphens, signs outside the face), in every face of the layouts.
TEST(Paginas, LarguraDoTextoIgualADaModelagem)
{
    // The reference metrics need a device of the same resolution as the font: 96 dots per inch
    // over 0.0254 m is about 3780 dots per metre.
    QImage dispositivo(4, 4, QImage::Format_ARGB32);
    dispositivo.setDotsPerMeterX(qRound(96 / 0.0254));
    dispositivo.setDotsPerMeterY(qRound(96 / 0.0254));
    QString latinos;
    // Leaves out the control characters from 0x7f to 0x9f, which keeps 527 characters.
    for (char16_t u = 0x20; u < 0x250; ++u)
        if (u < 0x7f || u >= 0xa0) latinos += QChar(u);
    // Characters that plain advances may get wrong: combining marks, a soft hyphen, a tab, a dash,
    // the euro sign, and the letters f and i, which some faces join into a ligature.
    const QString extras = QStringLiteral("\u0301\u00ad\u2014\u20ac\t\u0308fi");
    struct Caso {
        const char* familia;
        double pontos;
        bool negrito, italico;
    };
    const Caso casos[] = {{"Arial", 7, false, false},        {"Arial", 9, true, false},
                          {"Arial", 11.5, false, true},      {"Arial Narrow", 8, true, true},
                          {"Courier New", 8, false, false},  {"Courier New", 10, true, false},
                          {"Times New Roman", 9, false, false}, {"Lucida Console", 8, false, false}};
    auto* g = QRandomGenerator::global();
    for (const Caso& c : casos) {
        Fonte f;
        f.familia = QString::fromLatin1(c.familia);
        f.pontos = c.pontos;
        f.negrito = c.negrito;
        f.italico = c.italico;
        const QFontMetricsF m(qfont(f, 96.0), &dispositivo);
        // Mismatches are counted so that a bad face gives one failure and not thousands. The
        // strides of 3 and 5 try 176 × 106 = 18,656 pairs per face, and the widths must be exactly
        // equal.
        int diferentes = 0;
        for (qsizetype i = 0; i < latinos.size(); i += 3)
            for (qsizetype j = 0; j < latinos.size(); j += 5) {
                const QString par = QString(latinos[i]) + latinos[j];
                if (larguraTexto(par, f) != m.horizontalAdvance(par)) ++diferentes;
            }
        EXPECT_EQ(diferentes, 0) << c.familia;
        for (int k = 0; k < 200; ++k) {
            QString t;
            // Texts run from 1 to 89 characters, with about one in twelve drawn from the special
            // signs.
            const int n = g->bounded(1, 90);
            for (int x = 0; x < n; ++x)
                t += g->bounded(12) == 0 ? extras[g->bounded(int(extras.size()))]
                                         : latinos[g->bounded(int(latinos.size()))];
            EXPECT_EQ(larguraTexto(t, f), m.horizontalAdvance(t)) << c.familia << " " << t.toStdString();
        }
    }
}

TEST(Paginas, CortarTextoEmTextosAleatorios)
{
    auto* g = QRandomGenerator::global();
    const Fonte f = Fonte::arial(9);
    for (int k = 0; k < 300; ++k) {
        const QString t = textoAleatorio(200, QStringLiteral("\n"));
        const double largura = g->bounded(20, 300);
        const Corte c = cortarTexto(t, f, largura);
        // An empty line is allowed when the text starts with a break, because the break is
        // consumed. An empty line with the whole text left over would make any loop over the cuts
        // endless.
        ASSERT_FALSE(c.linha.isEmpty() && c.resto == t) << "sem progresso";
        // One character wider than the box is still given out alone, since cutting it off would
        // stop the progress.
        EXPECT_TRUE(larguraTexto(c.linha, f) <= largura || c.linha.size() == 1) << t.toStdString();
        EXPECT_FALSE(c.linha.contains(QLatin1Char('\n')));
        // the line and the rest give the text back, less one blank or line break between them
        const QString junto = c.linha + c.resto;
        const QString comSeparador1 = c.linha + QLatin1Char(' ') + c.resto;
        const QString comSeparador2 = c.linha + QLatin1Char('\n') + c.resto;
        EXPECT_TRUE(t == junto || t == comSeparador1 || t == comSeparador2) << t.toStdString();
        // a cut at a blank is the last blank that fits
        if (t.startsWith(c.linha + QLatin1Char(' ')) && !c.linha.contains(QLatin1Char('\n'))) {
            // The search starts past the blank at the cut. In "ab cd ef" cut after "ab", it finds
            // the blank at index 5, so "ab cd" must be too wide, or the cut came too early.
            const int proximo = t.indexOf(QLatin1Char(' '), c.linha.size() + 1);
            // A line break before that next blank ends the line by itself, so the width then
            // proves nothing and the check is left out.
            const int quebra = t.indexOf(QLatin1Char('\n'));
            if (proximo > 0 && (quebra < 0 || proximo < quebra)) {
                EXPECT_GT(larguraTexto(t.left(proximo), f), largura) << t.toStdString();
            }
        }
    }
    // A carriage return and line feed count as one break; otherwise the rest would start with an
    // empty line.
    EXPECT_EQ(cortarTexto(QStringLiteral("ab\r\ncd"), f, 500).resto, QStringLiteral("cd"));
}

// The lines of a text are its successive cuts; asked for at most n, the first n of them. A line
// longer than a page of characters (no blank in it) is cut at its widest head.
TEST(Paginas, QuebrarLinhasSaoOsCortesSucessivos)
{
    auto* g = QRandomGenerator::global();
    const Fonte f = Fonte::arial(8);
    for (int k = 0; k < 100; ++k) {
        QString t = textoAleatorio(3000, QStringLiteral("\n\r"));
        // Every tenth text ends in a run of 200 to 1,999 characters without a blank, to reach the
        // cut inside a word.
        if (k % 10 == 0) t += QString(g->bounded(200, 2000), QLatin1Char('x'));
        const double largura = g->bounded(20, 700);
        QStringList esperado;
        for (QString resto = t; !resto.isEmpty();) {
            const Corte c = cortarTexto(resto, f, largura);
            esperado << c.linha;
            // Stops if a cut takes nothing off, so a fault in cortarTexto shows up as a failed
            // comparison and not as a hang.
            if (c.resto.size() >= resto.size()) break;
            resto = c.resto;
        }
        const QStringList linhas = quebrarLinhas(t, f, largura);
        ASSERT_EQ(linhas, esperado) << t.toStdString();
        // The limit runs from 0 to one more than the number of lines, so asking for none and
        // asking for too many are both tried.
        const qsizetype maximo = g->bounded(0, int(linhas.size()) + 2);
        EXPECT_EQ(quebrarLinhas(t, f, largura, maximo), linhas.mid(0, maximo));
        for (const QString& l : linhas)
            EXPECT_TRUE(larguraTexto(l, f) <= largura || l.size() == 1) << l.toStdString();
    }
}

// A box of fixed height shows only its first lines; the band's rule under a growing memo moves
// down with it, so no line of the memo is crossed.
TEST(Paginas, MemoFixoEReguaAbaixoDoQueCresce)
{
    Relatorio r;
    r.papel = Papel::a4();
    const Fonte f = Fonte::arial(8);
    const double lh = alturaLinha(f);
    QString longo;
    while (longo.size() < 200000) longo += QStringLiteral("palavra ");
    Banda& fixo = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("fixo"), 3 * lh);
    // The last argument, false, makes the string the text itself and not the name of a field. The
    // text passes 200,000 characters, yet the box must yield exactly three lines.
    fixo.memo(QStringLiteral("caixa"), QRectF(0, 0, mm(50), 3 * lh), longo, f, false);
    Banda& b = r.adicionarBanda(PapelBanda::Resumo, QStringLiteral("cresce"), lh + 2);
    b.cresce = true;
    b.memo(QStringLiteral("m"), QRectF(0, 1, mm(40), lh), QStringLiteral("uma descrição longa que ocupa várias linhas do memorando"), f,
           false).cresce = true;
    // The memo's box ends at 1 + lh and the rule lies at lh + 2, one unit below. When the memo
    // grows to n lines its bottom moves to 1 + n × lh, and the rule has to follow to 2 + n × lh.
    b.linha(QStringLiteral("regua"), QPointF(0, lh + 2), QPointF(mm(200), lh + 2));
    const Documento d = gerar(r);
    ASSERT_EQ(d.quantidadePaginas(), 1);
    const PaginaModelo& p = d.paginas[0];
    EXPECT_EQ(p.daBanda(QStringLiteral("fixo")).size(), 3u);
    // Takes the lowest edge of all the memo's lines, so the result does not depend on the order in
    // which they were drawn.
    double baseMemo = 0;
    int linhasMemo = 0;
    for (const Primitiva* x : p.daBanda(QStringLiteral("cresce")))
        if (x->item == QLatin1String("m")) { baseMemo = std::max(baseMemo, x->ret.bottom()); ++linhasMemo; }
    EXPECT_GE(linhasMemo, 3);
    const Primitiva* regua = p.item(QStringLiteral("regua"));
    ASSERT_TRUE(regua);
    EXPECT_GE(regua->ret.top(), baseMemo - 1e-6);
    EXPECT_NEAR(regua->ret.top() - baseMemo, 1.0, 1e-6);  // as far below the last line as designed
}

TEST(Paginas, EtiquetasAPartirDeUmaPosicaoLivre)
{
    Relatorio r;
    r.papel = Papel::a4();
    r.papel.margens(10, 10, 5, 5);
    auto v = std::make_shared<VisaoDados>(QStringList{"nome"});
    for (int i = 1; i <= 5; ++i) v->adicionar({QStringLiteral("Nome %1").arg(i)});
    r.setDados(v);
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("etiqueta"), mm(25));
    // Labels fill a row from left to right before going down, three to a row, each column 66 mm
    // wide and each row as high as the band, 25 mm.
    det.colunas = 3;
    det.larguraColuna = mm(66);
    det.primeiraPosicao = 4;  // four labels of the sheet already used: the fifth is the first free
    det.campo(QStringLiteral("nome"), QRectF(0, 0, mm(60), mm(5)), QStringLiteral("nome"));
    const Documento d = gerar(r);
    std::vector<QPointF> pos;
    // The band has a single item, so each primitive marks the corner of one label.
    for (const auto& it : d.paginas[0].itens) pos.push_back(it.ret.topLeft());
    ASSERT_EQ(pos.size(), 5u);
    const double x0 = mm(5), y0 = mm(10);
    EXPECT_NEAR(pos[0].x(), x0 + mm(66), 0.01);  // position 4 (0-based): row 1, column 1
    EXPECT_NEAR(pos[0].y(), y0 + mm(25), 0.01);
    EXPECT_NEAR(pos[1].x(), x0 + mm(132), 0.01);
    // The third name lands on position 6, which is row 2, column 0: x returns to the left margin
    // and y is 10 + 2 × 25 mm.
    EXPECT_NEAR(pos[2].x(), x0, 0.01);
    EXPECT_NEAR(pos[2].y(), y0 + mm(50), 0.01);
}

TEST(Paginas, NomesDesconhecidosFalhamAoDeclarar)
{
    auto r = apoio::relatorioVendas(apoio::vendas(1));
    Banda* det = r->banda(QStringLiteral("detalhe"));
    EXPECT_THROW(det->campo(QStringLiteral("x"), {}, QStringLiteral("naoexiste")), ErroRelatorio);
    EXPECT_THROW(det->campo(QStringLiteral("x"), {}, QStringLiteral("Param.pNada")), ErroRelatorio);
    EXPECT_THROW(det->campo(QStringLiteral("x"), {}, QStringLiteral("Report.Hoje")), ErroRelatorio);
    // An expression is parsed when declared, so a missing operand fails here as well and not first
    // while printing.
    EXPECT_THROW(det->campo(QStringLiteral("x"), {}, QStringLiteral("cliente +")), ErroRelatorio);
    EXPECT_THROW(det->total(QStringLiteral("x"), {}, Agregado::Soma, QStringLiteral("nada"), {}), ErroRelatorio);
    // Field names match without regard to case: CLIENTE finds the field cliente.
    EXPECT_NO_THROW(det->campo(QStringLiteral("x"), {}, QStringLiteral("CLIENTE + ' / ' + Param.PEMPRESA")));
}

TEST(Paginas, GanchoAntesDeImprimirMudaEstilo)
{
    auto r = apoio::relatorioVendas(apoio::vendas(4));
    Item* valor = r->banda(QStringLiteral("detalhe"))->item(QStringLiteral("valor"));
    // The hook runs for each printed value with that row's context. It changes the colour and text
    // of that printing and not the item, so row 1 stays black while row 2 turns red.
    valor->antesImprimir = [](ContextoItem& c) {
        if (c.campo(QStringLiteral("numero")).toInt() % 2 == 0) {
            c.cor = Qt::red;
            // The text already carries its mask when the hook sees it, so the mark is added to the
            // finished 2,25.
            c.texto += QStringLiteral(" *");
        }
    };
    const Documento d = gerar(*r);
    // These pointers lead into d, so they hold as long as the document lives and its item lists do
    // not change.
    std::vector<const Primitiva*> vs;
    for (const auto& it : d.paginas[0].itens)
        if (it.item == QLatin1String("valor")) vs.push_back(&it);
    ASSERT_EQ(vs.size(), 4u);
    EXPECT_EQ(vs[0]->cor, QColor(Qt::black));
    EXPECT_EQ(vs[1]->cor, QColor(Qt::red));
    EXPECT_EQ(vs[1]->texto, QStringLiteral("2,25 *"));
}

TEST(Paginas, TextoGiradoFicaNaSuaCaixa)
{
    Relatorio r;
    r.papel = Papel::a4(true);
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(60));
    Item i;
    i.nome = QStringLiteral("canhoto");
    i.ret = QRectF(0, 0, mm(6), mm(50));
    i.texto = QStringLiteral("RECEBEMOS DE EMPRESA OS PRODUTOS CONSTANTES DA NOTA FISCAL AO LADO");
    // Turned by 90 degrees, the text runs along the 50 mm height and not the 6 mm width, so the
    // height is what limits its length.
    i.rotacao = 90;
    b.adicionar(i);
    const Documento d = gerar(r);
    const Primitiva* p = d.paginas[0].item(QStringLiteral("canhoto"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rotacao, 90);
    // cut to the box's height, the length it runs along
    EXPECT_LE(larguraTexto(p->texto, i.fonte), mm(50) + 0.01);
    EXPECT_LT(p->texto.size(), i.texto.size());
    // The origin lies at the bottom edge of the box, from where the turned text climbs.
    EXPECT_NEAR(p->origem.y(), p->ret.bottom(), 0.01);
}

TEST(Paginas, RotuloComLarguraDoTexto)
{
    Relatorio r;
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(10));
    Item& e = b.texto(QStringLiteral("esq"), QRectF(10, 0, 20, 20), QStringLiteral("Texto mais largo que a caixa"));
    // The box is 20 wide and the text is wider; the box takes the width of the text, so nothing is
    // cut.
    e.autoLargura = true;
    Item& d = b.texto(QStringLiteral("dir"), QRectF(300, 0, 100, 20), QStringLiteral("R$ 1,00"), {}, Alinhamento::Direita);
    // With right alignment the right edge stays at 300 + 100 = 400 from the margin, and the left
    // edge moves to fit the text.
    d.autoLargura = true;
    const Documento doc = gerar(r);
    const Primitiva* pe = doc.paginas[0].item(QStringLiteral("esq"));
    const Primitiva* pd = doc.paginas[0].item(QStringLiteral("dir"));
    EXPECT_EQ(pe->texto, QStringLiteral("Texto mais largo que a caixa"));
    EXPECT_NEAR(pe->ret.width(), larguraTexto(pe->texto, Fonte{}), 1e-9);
    EXPECT_NEAR(pd->ret.right(), mm(5) + 400, 1e-9);
    EXPECT_NEAR(pd->ret.width(), larguraTexto(QStringLiteral("R$ 1,00"), Fonte{}), 1e-9);
}

// A caption fitted to its box: as declared when it fits; wrapped where the box holds two lines; in
// the narrow face, then smaller, where it holds one; never past the smallest size. The page prints
// it whole, and the check over a layout finds the one left cut.
TEST(Paginas, LegendaAjustadaASuaCaixa)
{
    const Fonte arial = Fonte::arial(9, true);
    const QString legenda = QStringLiteral("MOVIMENTO DO DIA");
    const double largura = larguraTexto(legenda, arial);
    const double linha = alturaLinha(arial);
    // Each row gives a box measured against the caption's own width, then what the fitting must
    // leave behind: whether it fits, wraps, changes face or gets smaller. At a fifth of the width
    // the type would have to go far below the smallest size, so that row ends uncut by no means
    // and stays in the narrow face.
    struct Caso {
        const char* nome;
        double largura, altura;
        bool cabe, quebra;
        const char* familia;
        bool menor;
    } casos[] = {
        {"cabe", largura + 2, linha, true, false, "Arial", false},
        {"duas_linhas", largura * 0.7, 2 * linha + 1, true, true, "Arial", false},
        {"estreita", largura * 0.9, linha, true, false, "Arial Narrow", false},
        {"menor", largura * 0.7, linha, true, false, "Arial Narrow", true},
        {"nao_cabe", largura * 0.2, linha, false, false, "Arial Narrow", true},
    };
    Relatorio r;
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("t"), mm(30));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All five captions lie on the same spot; that does no harm, as they are found by name and
        // not by position.
        Item& it = b.texto(QString::fromLatin1(c.nome), QRectF(0, 0, c.largura, c.altura), legenda, arial);
        // The item is changed in place inside the band, so the report printed further down uses
        // the fitted face, size and wrapping.
        EXPECT_EQ(ajustarTexto(it), c.cabe);
        EXPECT_EQ(textoCabe(it), c.cabe);
        EXPECT_EQ(it.quebraLinha, c.quebra);
        EXPECT_EQ(it.fonte.familia, QString::fromLatin1(c.familia));
        EXPECT_EQ(it.fonte.pontos < arial.pontos, c.menor);
        EXPECT_GE(it.fonte.pontos, 6.0);
    }
    // This check reads the report's layout directly, before any document is generated from it.
    const std::vector<TextoCortado> cortados = textosQueNaoCabem(r);
    ASSERT_EQ(cortados.size(), 1u);
    EXPECT_EQ(cortados.front().item, QStringLiteral("nao_cabe"));
    // what fits prints whole (on its lines)
    const Documento doc = gerar(r);
    // A wrap consumes the blank it falls on, so joining the lines with one blank must give the
    // caption back.
    for (const char* nome : {"cabe", "duas_linhas", "estreita", "menor"})
        EXPECT_EQ(textosDoItem(doc, QString::fromLatin1(nome)).join(QLatin1Char(' ')), legenda) << nome;
    EXPECT_EQ(textosDoItem(doc, QStringLiteral("duas_linhas")).size(), 2);
}

TEST(Paginas, BobinaCresceComOConteudo)
{
    Relatorio r;
    r.papel = Papel::bobina(80);
    auto v = apoio::vendas(40);
    r.setDados(v);
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("det"), mm(4));
    det.campo(QStringLiteral("c"), QRectF(0, 0, mm(70), mm(4)), QStringLiteral("cliente"));
    const Documento d = gerar(r);
    // A roll has no fixed page end, so 40 rows stay on one page however long it gets.
    ASSERT_EQ(d.quantidadePaginas(), 1);
    EXPECT_NEAR(d.paginas[0].tamanhoMm.width(), 80, 1e-9);
    // The height follows from the content: 40 rows of 4 mm plus 2 mm above and below, 164 mm in
    // all.
    EXPECT_NEAR(d.paginas[0].tamanhoMm.height(), 2 + 40 * 4 + 2, 0.01);
}

}  // namespace
