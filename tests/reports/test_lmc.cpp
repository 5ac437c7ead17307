// The fuel movement book over sheets of two months and two years of one fuel product: the derived
// fields, the pre-fill from the latest earlier sheet of the same month and year (with the month's
// accumulated sales), a sheet changed by another station refused, the window's buttons and keys
// (a refused save kept in edit, Excluir asked first) and the book's pages on Letter.
#include "apoio_declarados.h"

#include "reports/movimento/lmc.h"
#include "reports/movimento/ui/frm_livro_lmc.h"

#include "platform/messagebox.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"
#include "platform/report/saida.h"
#include "shell/funcoes_texto.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

using namespace apoio_declarados;
using namespace relatorios_movimento;

namespace {

const qint64 kCombustivel = 9801;

void prepararLMC()
{
    prepararDeclarados();
    static bool feito = false;
    if (feito) return;
    feito = true;
    executar(QStringLiteral("INSERT INTO produtos (codigo, nome, un, preco_vista, preco_prazo, produto_especifico) VALUES "
                            "(9801, 'GASOLINA COMUM', 'LT', 5.899, 6.099, 'S'), (9802, 'OLEO 2T', 'UN', 20, 22, 'N')"));
    // April, then May (two days), then a May of an earlier year entered last (the highest number)
    executar(QStringLiteral(
        "INSERT INTO lmc (data_movimento, codigo_produto, nome_produto, vendido_tanque_1, vendido_bico_1, vendido_fechamento_1, "
        "vendido_tanque_2, vendido_bico_2, vendido_fechamento_2, fechamento_valor_vendas) VALUES "
        "('2024-04-30', 9801, '9801-GASOLINA COMUM', 1, 1, 800.00, NULL, NULL, NULL, 70.00), "
        "('2024-05-10', 9801, '9801-GASOLINA COMUM', 1, 1, 1000.50, 2, 3, NULL, 100.00), "
        "('2024-05-12', 9801, '9801-GASOLINA COMUM', 1, 1, 1500.00, 2, 3, 250.25, 50.00), "
        "('2023-05-20', 9801, '9801-GASOLINA COMUM', 7, 7, 9999.00, NULL, NULL, NULL, 999.00)"));
}

// The window as drawn, in QVR_CAPTURAS when set.
void capturaLMC(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

ProdutoLMC combustivel()
{
    for (const ProdutoLMC& p : produtosLMC(bancoDeclarados()))
        if (p.codigo == kCombustivel) return p;
    ADD_FAILURE() << "sem o combustível";
    return {};
}

// Each value of a term printed on one of its line's blanks: starting inside a run of "_" of the
// printed line (measured in the line's face), not over the words beside it.
void valoresSobreAsLacunas(const report::PaginaModelo& pagina, const QString& termo)
{
    int vistos = 0;
    for (const report::Primitiva& p : pagina.itens) {
        static const QRegularExpression nome(QStringLiteral("_valor(\\d+)_\\d+$"));
        const auto m = nome.match(p.item);
        if (!p.item.startsWith(termo) || !m.hasMatch()) continue;
        const report::Primitiva* linha = pagina.item(termo + QStringLiteral("_linha") + m.captured(1));
        ASSERT_TRUE(linha) << p.item.toStdString();
        bool sobre = false;
        for (qsizetype i = 0; i < linha->texto.size() && !sobre;) {
            if (linha->texto[i] != u'_') { ++i; continue; }
            qsizetype fim = i;
            while (fim < linha->texto.size() && linha->texto[fim] == u'_') ++fim;
            const double de = linha->origem.x() + report::larguraTexto(linha->texto.left(i), linha->fonte);
            const double ate = linha->origem.x() + report::larguraTexto(linha->texto.left(fim), linha->fonte);
            sobre = p.origem.x() >= de - 1e-6 && p.origem.x() < ate;
            i = fim;
        }
        EXPECT_TRUE(sobre) << p.item.toStdString() << " \"" << p.texto.toStdString() << "\" at " << report::emMm(p.origem.x())
                           << " mm on \"" << linha->texto.toStdString() << "\"";
        ++vistos;
    }
    EXPECT_GT(vistos, 10) << termo.toStdString();
}

}  // namespace

TEST(LivroLMC, CamposDerivados)
{
    struct Caso {
        const char* campo;
        std::vector<std::pair<const char*, const char*>> valores;
        std::vector<std::pair<const char*, const char*>> esperados;
    };
    const std::vector<Caso> casos{
        {"abertura_qtd_tanque2",
         {{"abertura_qtd_tanque1", "100"}, {"abertura_qtd_tanque2", "250"}, {"recebido_total", "50"}},
         {{"estoque_abertura", "350"}, {"recebido_volume_disponivel", "400"}}},
        {"recebido_volume_4",
         {{"recebido_volume_1", "10"}, {"recebido_volume_4", "5"}, {"estoque_abertura", "100"}},
         {{"recebido_total", "15"}, {"recebido_volume_disponivel", "115"}}},
        // a closing reading under the opening one: a negative sale, nothing forbids it
        {"vendido_afericoes_3",
         {{"vendido_fechamento_3", "1.000,50"}, {"vendido_abertura_3", "1200"}, {"vendido_afericoes_3", "0,5"}},
         {{"vendido_vendas_bico_3", "-200.00"}}},
        {"fechamento_conciliacao_tanque6",
         {{"fechamento_conciliacao_tanque1", "7"}, {"fechamento_conciliacao_tanque6", "3"}},
         {{"conciliacao_total", "10.00"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        FolhaLMC f;
        for (const auto& [k, v] : c.valores) f[QString::fromLatin1(k)] = QString::fromUtf8(v);
        recalcularLMC(f, QString::fromLatin1(c.campo));
        for (const auto& [k, v] : c.esperados) EXPECT_EQ(f.value(QString::fromLatin1(k)).toString(), QString::fromLatin1(v)) << k;
    }
    // the day's sales move the accumulated value with them, from the month's earlier sales
    FolhaLMC f{{QStringLiteral("fechamento_valor_vendas"), QStringLiteral("30,00")}};
    recalcularLMC(f, QStringLiteral("fechamento_valor_vendas"), Decimal::fromInt(150));
    EXPECT_EQ(f.value(QStringLiteral("fechamento_valor_acumulado")).toString(), QStringLiteral("180.00"));
}

TEST(LivroLMC, PreenchimentoDaFolhaAnteriorDoMes)
{
    prepararLMC();
    const ProdutoLMC p = combustivel();
    EXPECT_EQ(p.nome, QStringLiteral("9801-GASOLINA COMUM"));
    for (const ProdutoLMC& q : produtosLMC(bancoDeclarados())) EXPECT_NE(q.codigo, 9802);  // not a fuel
    // the latest sheet of May 2024 (not the later-numbered May of 2023)
    FolhaLMC f{{QStringLiteral("data_movimento"), QStringLiteral("15/05/2024")}};
    const std::optional<Decimal> anteriores = escolherProdutoLMC(bancoDeclarados(), f, p);
    ASSERT_TRUE(anteriores);
    EXPECT_EQ(*anteriores, Decimal::fromInt(150));
    EXPECT_EQ(Decimal::fromString(f.value(QStringLiteral("preco_vista")).toString()), Decimal::fromString(u"5.899"));
    EXPECT_EQ(f.value(QStringLiteral("vendido_abertura_1")).toString(), QStringLiteral("1500.00"));
    EXPECT_EQ(f.value(QStringLiteral("vendido_abertura_2")).toString(), QStringLiteral("250.25"));
    EXPECT_EQ(f.value(QStringLiteral("vendido_tanque_2")).toString(), QStringLiteral("2"));
    EXPECT_EQ(f.value(QStringLiteral("vendido_bico_2")).toString(), QStringLiteral("3"));
    EXPECT_EQ(f.value(QStringLiteral("vendido_tanque_3")).toString(), QStringLiteral("0"));  // empty copied as 0
    EXPECT_EQ(f.value(QStringLiteral("fechamento_valor_acumulado")).toString(), QStringLiteral("150.00"));
    // a day before the month's latest sheet, the first sheet of a month, a May of another year: prices only
    for (const char* dia : {"11/05/2024", "01/06/2024", "02/05/2025"}) {
        SCOPED_TRACE(dia);
        FolhaLMC g{{QStringLiteral("data_movimento"), QString::fromLatin1(dia)}};
        EXPECT_FALSE(escolherProdutoLMC(bancoDeclarados(), g, p));
        EXPECT_EQ(Decimal::fromString(g.value(QStringLiteral("preco_prazo")).toString()), Decimal::fromString(u"6.099"));
        EXPECT_FALSE(g.contains(QStringLiteral("vendido_abertura_1")));
        EXPECT_FALSE(g.contains(QStringLiteral("fechamento_valor_acumulado")));
    }
}

TEST(LivroLMC, FolhaAlteradaPorOutraEstacao)
{
    prepararLMC();
    FolhaLMC nova{{QStringLiteral("data_movimento"), QStringLiteral("20/06/2024")}, {QStringLiteral("codigo_produto"), QStringLiteral("9801")},
                  {QStringLiteral("recebido_obs_1"), QStringLiteral("DESCARGA NOTURNA")}, {QStringLiteral("recebido_volume_1"), QStringLiteral("5000")}};
    const qint64 numero = incluirLMC(bancoDeclarados(), nova);
    const auto lidas = lerLMC(bancoDeclarados(), QDate(2024, 6, 20), QDate(2024, 6, 20));
    ASSERT_EQ(lidas->quantidade(), 1);
    EXPECT_EQ(lidas->valor(0, QStringLiteral("recebido_obs_1")).toString(), QStringLiteral("DESCARGA NOTURNA"));
    FolhaLMC lida;
    for (const QString& c : colunasLMC()) lida[c] = lidas->valor(0, c);
    // another station saves the sheet in between: this save is refused and writes nothing
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("lmc_outra"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE lmc SET recebido_volume_1 = 4000 WHERE numero = :n"), {{QStringLiteral(":n"), numero}}, outra);
    FolhaLMC editada = lida;
    editada[QStringLiteral("observacoes")] = QStringLiteral("MINHA");
    EXPECT_FALSE(alterarLMC(bancoDeclarados(), lida, editada));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT recebido_volume_1 FROM lmc WHERE numero = :n"), {{QStringLiteral(":n"), numero}}, bancoDeclarados())
                  .toInt(),
              4000);
    EXPECT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT observacoes FROM lmc WHERE numero = :n"), {{QStringLiteral(":n"), numero}}, bancoDeclarados())
                    .isNull());
    // read again, the save goes through
    const auto relidas = lerLMC(bancoDeclarados(), QDate(2024, 6, 20), QDate(2024, 6, 20));
    for (const QString& c : colunasLMC()) lida[c] = relidas->valor(0, c);
    editada = lida;
    editada[QStringLiteral("observacoes")] = QStringLiteral("MINHA");
    EXPECT_TRUE(alterarLMC(bancoDeclarados(), lida, editada));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT observacoes FROM lmc WHERE numero = :n"), {{QStringLiteral(":n"), numero}}, bancoDeclarados())
                  .toString(),
              QStringLiteral("MINHA"));
    excluirLMC(bancoDeclarados(), numero);
}

TEST(LivroLMC, JanelaCadastroELivro)
{
    prepararLMC();
    platform::ScriptedMessageBox caixas;
    TFrmLivroLMC f(bancoDeclarados(), [] { return QDate(2024, 5, 15); });
    EXPECT_EQ(f.windowTitle(), QStringLiteral("LMC - Livro de movimentação de Combustiveis"));
    EXPECT_EQ(f.abas->tabText(0), QStringLiteral("Cadastro"));
    EXPECT_EQ(f.paginas->count(), 5);
    EXPECT_EQ(f.folhas()->quantidade(), 0);  // today's sheets
    EXPECT_FALSE(f.salvar->isEnabled());
    f.show();
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_TRUE(f.editando());
    EXPECT_FALSE(f.incluir->isEnabled());
    EXPECT_EQ(f.data->text(), QStringLiteral("15/05/2024"));
    // Enter moves from the date to the next control
    QApplication::setActiveWindow(&f);
    f.data->setFocus();
    QTest::keyClick(f.data, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), f.data);
    EXPECT_TRUE(f.editando());
    // the product pre-fills; typed operands move the derived fields
    f.produto->setCurrentIndex(f.produto->findData(kCombustivel));
    emit f.produto->activated(f.produto->currentIndex());
    EXPECT_EQ(f.campo(QStringLiteral("vendido_abertura_1"))->text(), QStringLiteral("1500,00"));
    EXPECT_EQ(f.precoVista->text(), QStringLiteral("5,899"));
    QTest::keyClicks(f.campo(QStringLiteral("vendido_fechamento_1")), QStringLiteral("1600"));
    EXPECT_EQ(f.campo(QStringLiteral("vendido_vendas_bico_1"))->text(), QStringLiteral("100,00"));
    QTest::keyClicks(f.campo(QStringLiteral("abertura_qtd_tanque1")), QStringLiteral("3000"));
    QTest::keyClicks(f.campo(QStringLiteral("recebido_volume_1")), QStringLiteral("500"));
    EXPECT_EQ(f.campo(QStringLiteral("recebido_volume_disponivel"))->text(), QStringLiteral("3500"));
    QTest::keyClicks(f.campo(QStringLiteral("fechamento_valor_vendas")), QStringLiteral("40"));
    EXPECT_EQ(f.campo(QStringLiteral("fechamento_valor_acumulado"))->text(), QStringLiteral("190,00"));
    EXPECT_TRUE(f.campo(QStringLiteral("estoque_abertura"))->isReadOnly());
    f.resize(1366, 700);
    f.paginas->setCurrentIndex(2);
    capturaLMC(&f, "lmc_cadastro");
    f.paginas->setCurrentIndex(0);
    // a save the database refuses stays in edit
    f.campo(QStringLiteral("recebido_nota_1"))->setText(QStringLiteral("99999999999999"));
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_TRUE(f.editando());
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Error);
    f.campo(QStringLiteral("recebido_nota_1"))->setText(QStringLiteral("123"));
    QTest::keyClick(&f, Qt::Key_F7);
    ASSERT_FALSE(f.editando());
    ASSERT_EQ(f.folhas()->quantidade(), 1);
    // the saved sheet shown again keeps the prices' three places
    EXPECT_EQ(f.precoVista->text(), QStringLiteral("5,899"));
    EXPECT_EQ(f.precoPrazo->text(), QStringLiteral("6,099"));
    EXPECT_EQ(f.folhas()->valor(0, QStringLiteral("nome_produto")).toString(), QStringLiteral("9801-GASOLINA COMUM"));
    EXPECT_EQ(f.folhas()->valor(0, QStringLiteral("vendido_vendas_bico_1")).value<Decimal>(), Decimal::fromInt(100));
    EXPECT_EQ(f.folhas()->valor(0, QStringLiteral("fechamento_valor_acumulado")).value<Decimal>(), Decimal::fromInt(190));
    // Excluir asks first; "Não" deletes nothing
    caixas.answer(false);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(f.folhas()->quantidade(), 1);
    // the book of May: twelve sheets, the term is page 1, the last sheet page 13
    for (int d = 1; d <= 9; ++d)
        incluirLMC(bancoDeclarados(), {{QStringLiteral("data_movimento"), QDate(2024, 5, 15 + d)}, {QStringLiteral("codigo_produto"), QStringLiteral("9801")},
                                       {QStringLiteral("recebido_nota_4"), QString::number(4000 + d)}});
    f.de->setText(QStringLiteral("01/05/2024"));
    f.ate->setText(QStringLiteral("31/05/2024"));
    ASSERT_EQ(f.folhas()->quantidade(), 12);
    f.distribuidora->setText(QStringLiteral("DISTRIBUIDORA TESTE"));
    auto livro = f.livro();
    ASSERT_TRUE(livro);
    f.abas->setCurrentIndex(1);
    capturaLMC(&f, "lmc_lancamentos");
    const report::Documento doc = report::gerar(*livro);
    ASSERT_EQ(doc.quantidadePaginas(), 14);
    EXPECT_NEAR(doc.paginas.front().tamanhoMm.width(), 215.9, 0.1);
    EXPECT_NEAR(doc.paginas.front().tamanhoMm.height(), 279.4, 0.1);
    const auto textosDe = [&](int pagina) { return doc.paginas[size_t(pagina)].textos(); };
    EXPECT_TRUE(textosDe(0).contains(QStringLiteral("TERMO DE ABERTURA")));
    EXPECT_TRUE(textosDe(0).contains(QStringLiteral("012")));
    EXPECT_TRUE(textosDe(0).contains(funcoes::NumeroExtenso(12)));
    EXPECT_TRUE(textosDe(0).contains(QStringLiteral("DISTRIBUIDORA TESTE")));
    EXPECT_TRUE(textosDe(0).contains(QStringLiteral("Maio")));
    if (!qEnvironmentVariableIsEmpty("QVR_CAPTURAS"))
        report::exportarPdf(doc, QDir(qEnvironmentVariable("QVR_CAPTURAS")).filePath(QStringLiteral("lmc_livro.pdf")));
    valoresSobreAsLacunas(doc.paginas.front(), QStringLiteral("abertura"));
    valoresSobreAsLacunas(doc.paginas.back(), QStringLiteral("encerramento"));
    EXPECT_TRUE(textosDe(12).contains(QStringLiteral("13")));
    EXPECT_TRUE(textosDe(12).contains(QStringLiteral("4009")));  // the fourth invoice printed
    EXPECT_TRUE(textosDe(13).contains(QStringLiteral("TERMO DE ENCERRAMENTO")));
    EXPECT_TRUE(textosDe(13).contains(QStringLiteral("15/05/2024")));
    // Imprimir Livro without a start date
    f.de->setText(QString());
    report::HostSaidaRoteiro saida;
    f.imprimirLivro->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o periodo inicial"));
    EXPECT_TRUE(saida.visualizados.empty());
    EXPECT_TRUE(f.imprimirLivro->isEnabled());
    executar(QStringLiteral("DELETE FROM lmc WHERE data_movimento BETWEEN '2024-05-13' AND '2024-05-31'"));
}

// Every fixed text of the book (terms and sheet) is whole in its box: the engine shortens a text
// that does not fit, so a caption wider than its box printed cut ("9 Fechamento Físi").
TEST(LivroLMC, LegendasDoLivroInteiras)
{
    auto folhas = std::make_shared<report::VisaoDados>(colunasLMC());
    const auto livro = livroLMC(folhas, ParametrosLivroLMC{});
    ASSERT_TRUE(livro);
    for (const report::TextoCortado& t : report::textosQueNaoCabem(*livro))
        ADD_FAILURE() << t.banda.toStdString() << '/' << t.item.toStdString() << ": " << t.texto.toStdString();
}
