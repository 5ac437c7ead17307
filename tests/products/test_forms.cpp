// The product windows offscreen, driven as a new user would: register a product with grade
// cells, a picture and a kit, then find it in the price look-up.
#include "platform/decimal.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "products/complementos.h"
#include "products/estoque.h"
#include "products/foto.h"
#include "products/pesquisa.h"
#include "products/ui/frmcadastroprodutos.h"
#include "products/ui/frmconsultapreco.h"
#include "shell/ui/grafico.h"
#include "products/ui/registro.h"
#include "products/ui/servicos.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QSqlField>
#include <QTest>
#include <QToolButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

QSqlDatabase bancoForms() { return QSqlDatabase::database(QStringLiteral("forms")); }

void tecla(QWidget* w, int key, const QString& texto = QString())
{
    QKeyEvent p(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &r);
}

void digitar(QWidget* w, const QString& texto)
{
    w->setFocus();
    for (QChar c : texto) tecla(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_0 + (c.unicode() - '0'),
                               QString(c));
}

QLineEdit* linha(TFrmCadastroProdutos& f, const char* coluna)
{
    return qobject_cast<QLineEdit*>(f.Campo(QString::fromLatin1(coluna)));
}

class Formularios : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("forms"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        ExecuteSQL(QStringLiteral("DELETE FROM produtos_kit; DELETE FROM produto_grade; DELETE FROM produtos_estoque; "
                                  "DELETE FROM produtos;"
                                  "INSERT INTO tamanhos (codigo, nome) VALUES (701, 'M') ON CONFLICT DO NOTHING;"
                                  "INSERT INTO cores (codigo, nome) VALUES (702, 'AZUL') ON CONFLICT DO NOTHING"),
                   db);
    }
};

// A barcode read into the cost, then a margin typed: the prices worked out of them are beyond any
// money, and the typing goes on (no failure); the next cost and margin typed work the prices out again.
TEST_F(Formularios, CustoForaDaMoedaNaoParaOsCalculos)
{
    platform::ScriptedMessageBox caixas;
    TFrmCadastroProdutos f(bancoForms(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    tecla(f.ChavePesquisa, Qt::Key_F2);
    ASSERT_TRUE(f.EmEdicao());
    digitar(linha(f, "custo"), QStringLiteral("7891234567895"));
    tecla(linha(f, "custo"), Qt::Key_Return);
    digitar(linha(f, "ml"), QStringLiteral("20097"));
    EXPECT_TRUE(f.EmEdicao());
    // the interest typed over such a cash price: its term price is past any division
    linha(f, "preco_vista")->setText(QStringLiteral("706669343322221"));
    digitar(linha(f, "juros"), QStringLiteral("67834"));
    EXPECT_TRUE(f.EmEdicao());
    EXPECT_TRUE(caixas.shown().empty());
    for (const char* c : {"juros", "preco_vista"}) linha(f, c)->clear();
    for (const char* c : {"custo", "ml"}) linha(f, c)->clear();
    digitar(linha(f, "ml"), QStringLiteral("30"));
    digitar(linha(f, "custo"), QStringLiteral("10"));
    tecla(linha(f, "custo"), Qt::Key_Return);
    EXPECT_EQ(linha(f, "preco_sugerido")->text(), QStringLiteral("13,00"));
}

// A barcode read into a field whose column cannot hold it (the unit, a margin, a number of days):
// the save names the field and what it holds, writes nothing and keeps the inclusion open; the field
// set right, the same save registers the product.
TEST_F(Formularios, CodigoLidoNumCampoQueAColunaNaoComportaENomeado)
{
    struct Caso {
        const char* coluna;
        const char* certo;
        const char* recusa;
    };
    const Caso kCasos[] = {
        {"un", "CX", "O campo \"UN\" comporta no máximo 4 caracteres (foram informados 13)."},
        {"ml", "30", "O campo \"% ML\" comporta no máximo 10 dígitos antes da vírgula."},
        {"validade", "90", "O campo \"Validade\" comporta no máximo 4 dígitos."},
    };
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.coluna);
        platform::ScriptedMessageBox caixas;
        ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE nome = 'ETIQUETA LIDA'"), bancoForms());
        TFrmCadastroProdutos f(bancoForms(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        tecla(f.ChavePesquisa, Qt::Key_F2);
        ASSERT_TRUE(f.EmEdicao());
        digitar(linha(f, "nome"), QStringLiteral("etiqueta lida"));
        digitar(linha(f, "custo"), QStringLiteral("10"));
        tecla(linha(f, "custo"), Qt::Key_Return);
        QLineEdit* campo = linha(f, c.coluna);
        ASSERT_NE(campo, nullptr);
        campo->clear();
        digitar(campo, QStringLiteral("7891234567895"));
        caixas.clear();
        tecla(&f, Qt::Key_F7);
        EXPECT_TRUE(f.EmEdicao());
        ASSERT_GE(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.recusa));
        EXPECT_EQ(f.focusWidget(), campo);
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE nome = 'ETIQUETA LIDA'"), {}, bancoForms()).toInt(), 0);
        campo->clear();
        digitar(campo, QString::fromLatin1(c.certo));
        caixas.clear();
        tecla(&f, Qt::Key_F7);
        EXPECT_FALSE(f.EmEdicao()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE nome = 'ETIQUETA LIDA'"), {}, bancoForms()).toInt(), 1);
    }
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE nome = 'ETIQUETA LIDA'"), bancoForms());
}

// A new product whose commit's answer is lost, the connection not made again (the server out of
// reach), the server having written it: the clerk reads that whether it was saved is not known and
// what to check, never the failure that had it saved again (registered twice under two codes); the
// product stays as typed.
TEST_F(Formularios, ProdutoNovoDeDesfechoIncertoNaoEDitoFalho)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE nome = 'PRODUTO SEM VOLTA'"), bancoForms());
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("produto_incerto"), [&](QSqlDatabase db) {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        tecla(f.ChavePesquisa, Qt::Key_F2);
        ASSERT_TRUE(f.EmEdicao());
        digitar(linha(f, "nome"), QStringLiteral("produto sem volta"));
        digitar(linha(f, "custo"), QStringLiteral("10"));
        tecla(linha(f, "custo"), Qt::Key_Return);
        digitar(linha(f, "preco_vista"), QStringLiteral("15"));
        tecla(linha(f, "preco_vista"), Qt::Key_Return);
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        EXPECT_FALSE(f.Salvar());
        proxy.RecusarLigacoes(false);
        EXPECT_TRUE(f.EmEdicao());
        EXPECT_EQ(linha(f, "nome")->text().toUpper(), QStringLiteral("PRODUTO SEM VOLTA")) << "what was typed stays";
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o produto "
                                                                      "era gravado e não pôde ser refeita: não se sabe se ele "
                                                                      "foi gravado.")))
        << caixas.shown().front().text.toStdString();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE nome = 'PRODUTO SEM VOLTA'"), {}, bancoForms()).toInt(), 1);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE nome = 'PRODUTO SEM VOLTA'"), bancoForms());
}

TEST_F(Formularios, CadastroComoUmUsuarioNovo)
{
    platform::ScriptedMessageBox caixas;
    QTemporaryDir pasta;
    TFrmCadastroProdutos f(bancoForms(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaPesquisa);

    // F2 opens an inclusion on the record page; the other keys follow the buttons' states
    tecla(f.ChavePesquisa, Qt::Key_F2);
    ASSERT_TRUE(f.EmEdicao());
    EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaCadastro);
    // the one barcode field says it is what the scanner reads at the counter
    auto* gtin = f.findChild<QLineEdit*>(QStringLiteral("codigo_ean"));
    ASSERT_NE(gtin, nullptr);
    EXPECT_TRUE(gtin->toolTip().contains(QStringLiteral("leitor"))) << gtin->toolTip().toStdString();
    EXPECT_FALSE(f.incluir->isEnabled());
    EXPECT_FALSE(f.alterar->isEnabled());
    EXPECT_FALSE(f.excluir->isEnabled());
    tecla(&f, Qt::Key_F4);  // disabled: nothing happens
    tecla(&f, Qt::Key_F3);
    EXPECT_EQ(caixas.count(), 0);
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaPesquisa);  // refused while editing
    EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaCadastro);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("inclusão Está Em Andamento")));

    // cost 10 with margin 30 suggests 13
    digitar(linha(f, "nome"), QStringLiteral("PARAFUSO SEXTAVADO"));
    digitar(linha(f, "ml"), QStringLiteral("30"));
    digitar(linha(f, "custo"), QStringLiteral("10"));
    tecla(linha(f, "custo"), Qt::Key_Return);
    EXPECT_EQ(linha(f, "preco_sugerido")->text(), QStringLiteral("13,00"));
    EXPECT_FALSE(f.Campo(QStringLiteral("apresentacao"))->isVisibleTo(&f));  // not a pharmacy
    f.DefinirRamoAtividade(4);
    EXPECT_TRUE(f.Campo(QStringLiteral("apresentacao"))->isVisibleTo(&f));
    linha(f, "preco_vista")->setText(QStringLiteral("15"));
    qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("controlar_grade")))->setChecked(true);
    linha(f, "data_inicio_promocao")->setText(QStringLiteral("31/02/2024"));
    tecla(&f, Qt::Key_F7);
    EXPECT_TRUE(f.EmEdicao());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Valor inválido em \"Data Inicio\"")));
    linha(f, "data_inicio_promocao")->setText(QStringLiteral("01/02/2024"));
    caixas.clear();
    tecla(&f, Qt::Key_F7);
    ASSERT_FALSE(f.EmEdicao()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    const qint64 codigo = f.CodigoAtual();
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 1"), {}, bancoForms()).toString(),
              QStringLiteral("PARAFUSO SEXTAVADO"));
    EXPECT_TRUE(f.Paginas->isTabEnabled(TFrmCadastroProdutos::PaginaGrade));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT data_inicio_promocao FROM produtos WHERE codigo = 1"), {}, bancoForms()).toDate(),
              QDate(2024, 2, 1));
    EXPECT_EQ(linha(f, "data_inicio_promocao")->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(linha(f, "custo")->text(), QStringLiteral("10,00"));  // two decimals by default

    // two cells of one size and colour become one
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaGrade);
    EXPECT_FALSE(f.Salvar2->isEnabled());
    tecla(f.qtd_grade, Qt::Key_F2);
    f.tamanho->setCurrentIndex(f.tamanho->findText(QStringLiteral("M")));
    f.cor->setCurrentIndex(f.cor->findText(QStringLiteral("AZUL")));
    f.qtd_grade->setText(QStringLiteral("3"));
    tecla(f.qtd_grade, Qt::Key_F7);
    EXPECT_FALSE(f.Salvar2->isEnabled());
    f.incluir2->click();
    f.tamanho->setCurrentIndex(f.tamanho->findText(QStringLiteral("M")));
    f.cor->setCurrentIndex(f.cor->findText(QStringLiteral("AZUL")));
    f.qtd_grade->setText(QStringLiteral("5"));
    f.Salvar2->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 1"), {}, bancoForms()).toInt(), 8);
    EXPECT_EQ(f.ModeloGrade->rowCount(), 1);

    // leaving the grade page sets the stock to the cells' sum, as an alteration would
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaCadastro);
    EXPECT_FALSE(f.EmEdicao());
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1"), {}, bancoForms()).toInt(), 8);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT motivo FROM produtos_estoque WHERE codigo_produto = 1"), {}, bancoForms()).toString(),
              QStringLiteral("Alterado - Tinha 0 alterou para 8"));
    EXPECT_EQ(f.ListaHistorico->modelo->rowCount(), 1);

    // the charts show the product's prices and stock
    ASSERT_EQ(f.GraficoEstoque->Series().size(), 2u);
    EXPECT_EQ(f.GraficoEstoque->Series()[1].second, QStringLiteral("8"));
    EXPECT_EQ(f.GraficoPrecos->Series()[1].second, QStringLiteral("15"));

    // supplier codes and unit conversions
    ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (601, 'ATACADO') ON CONFLICT DO NOTHING"), bancoForms());
    f.ListaFornecedor->editores[QStringLiteral("codigo_fornecedor")]->setText(QStringLiteral("999"));
    f.ListaFornecedor->salvar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código  não encontrado!"));
    f.ListaFornecedor->editores[QStringLiteral("codigo_fornecedor")]->setText(QStringLiteral("601"));
    f.ListaFornecedor->editores[QStringLiteral("codigo_produto_fornecedor")]->setText(QStringLiteral("X-9"));
    f.ListaFornecedor->salvar->click();
    EXPECT_EQ(f.ListaFornecedor->modelo->rowCount(), 1);
    f.ListaConversao->editores[QStringLiteral("un_entrada")]->setText(QStringLiteral("CX"));
    f.ListaConversao->editores[QStringLiteral("qtd_entrada")]->setText(QStringLiteral("12"));
    f.ListaConversao->editores[QStringLiteral("qtd")]->setText(QStringLiteral("1"));
    f.ListaConversao->salvar->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT un FROM produtos_conversao_un WHERE codigo_produto = 1 AND un_entrada = 'CX'"),
                       {}, bancoForms()).toString(),
              QStringLiteral("UN"));

    // a picture, through an alteration
    tecla(&f, Qt::Key_F4);
    ASSERT_TRUE(f.EmEdicao());
    QImage img(4000, 3000, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString arq = pasta.filePath(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(img.save(arq, "JPEG"));
    ASSERT_TRUE(f.CarregarFoto(arq));
    tecla(&f, Qt::Key_F7);
    ASSERT_FALSE(f.EmEdicao());
    QImage gravada;
    ASSERT_TRUE(gravada.loadFromData(
        ValorSQL(QStringLiteral("SELECT imagem FROM produtos WHERE codigo = 1"), {}, bancoForms()).toByteArray(), "JPEG"));
    EXPECT_EQ(gravada.size(), QSize(206, 154));

    // a kit with the product twice
    tecla(&f, Qt::Key_F2);
    digitar(linha(f, "nome"), QStringLiteral("KIT FIXACAO"));
    linha(f, "custo")->setText(QStringLiteral("1"));
    qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("tipo")))->setChecked(true);
    tecla(&f, Qt::Key_F7);
    ASSERT_FALSE(f.EmEdicao()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(f.CodigoAtual(), 2);
    f.incluir7->click();
    f.codigo_kit->setText(QStringLiteral("1"));
    f.qtd_kit->setText(QStringLiteral("2"));
    f.salvar7->click();
    EXPECT_EQ(Decimal::fromString(ValorSQL(QStringLiteral("SELECT preco_vista FROM produtos WHERE codigo = 2"), {}, bancoForms())
                                      .toString()),
              Decimal::fromInt(30));
    EXPECT_EQ(f.ModeloKit->rowCount(), 1);
    // captions, not the table's column names; the key not shown
    QStringList titulos;
    for (int c = 0; c < f.ModeloKit->columnCount(); ++c)
        if (!f.GridKit->isColumnHidden(c)) titulos << f.ModeloKit->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Custo"),
                                    QStringLiteral("Custo Total"), QStringLiteral("QTD"), QStringLiteral("Margem"),
                                    QStringLiteral("Preço à Vista"), QStringLiteral("Total à Vista"), QStringLiteral("Juros"),
                                    QStringLiteral("Preço a Prazo"), QStringLiteral("Total a Prazo")}));
    QString relatorio;
    kits::RelatorioKit dados;
    produtos_ui::servicos().relatorioKit = [&](const QString& r, const kits::RelatorioKit& d) {
        relatorio = r;
        dados = d;
    };
    f.imprimir->click();
    EXPECT_EQ(relatorio, QStringLiteral("RelatorioProdutosKit"));
    EXPECT_EQ(dados.cabecalho, QStringLiteral("Relatório De Kit de Produto"));
    EXPECT_EQ(dados.componentes.valores.at(0).second.toLongLong(), 2);
    produtos_ui::servicos().relatorioKit = [](const QString&, const kits::RelatorioKit&) {};

    // the search page finds it by a part of the name, one second after the last key (timer of Qt)
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaPesquisa);
    f.CampoPesquisa->setCurrentIndex(f.CampoPesquisa->findText(QStringLiteral("Nome")));
    f.ChavePesquisa->setText(QStringLiteral("SEXTA"));
    tecla(f.ChavePesquisa, Qt::Key_Return);
    ASSERT_EQ(f.Produtos->rowCount(), 1);
    EXPECT_EQ(f.Produtos->Valor(0, QStringLiteral("codigo")).toLongLong(), 1);
    f.ChavePesquisa->setText(QStringLiteral("%"));
    tecla(f.ChavePesquisa, Qt::Key_Return);
    ASSERT_EQ(f.Produtos->rowCount(), 2);
    EXPECT_EQ(f.GridTable->currentIndex().row(), 0);
    tecla(f.ChavePesquisa, Qt::Key_Down);
    EXPECT_EQ(f.GridTable->currentIndex().row(), 1);
    tecla(f.ChavePesquisa, Qt::Key_Down);  // past the last: the first again
    EXPECT_EQ(f.GridTable->currentIndex().row(), 0);
    EXPECT_TRUE(f.close());
}

class TemporizadorManual : public pesquisa::Temporizador {
public:
    std::function<void()>* disparo;
    explicit TemporizadorManual(std::function<void()>* d) : disparo(d) {}
    void Iniciar(int, std::function<void()> f) override { *disparo = std::move(f); }
    void Parar() override {}
};

// The name searches run without waiting: the grid fills once the answer is in.
void esperarPesquisa(ModeloPesquisa* m)
{
    QElapsedTimer t;
    t.start();
    while (m->Pesquisando() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(Formularios, ConsultaDePrecoEPesquisa)
{
    platform::ScriptedMessageBox caixas;
    std::function<void()> disparo;
    auto* c = new TFrmConsultaPrecoProdutos(bancoForms(), nullptr, std::make_unique<TemporizadorManual>(&disparo));
    c->show();
    EXPECT_FALSE(c->ModoCodigo());
    EXPECT_EQ(c->pesquisar_por->maxLength(), 45);
    digitar(c->pesquisar_por, QStringLiteral("SEXT"));
    EXPECT_EQ(c->Pesquisas, 0);
    ASSERT_TRUE(disparo);
    disparo();
    EXPECT_EQ(c->Pesquisas, 1);
    esperarPesquisa(c->Produtos);
    ASSERT_EQ(c->Produtos->rowCount(), 1);
    EXPECT_EQ(c->Produtos->Valor(0, QStringLiteral("nome")).toString(), QStringLiteral("PARAFUSO SEXTAVADO"));
    c->pesquisar_pelo->setCurrentIndex(0);
    EXPECT_EQ(c->pesquisar_por->maxLength(), 13);
    digitar(c->pesquisar_por, QStringLiteral("9"));
    tecla(c->pesquisar_por, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    c->close();

    {
        // the grid reads the two columns it shows; the chosen product comes with all of its own
        TFrmPesquisaProdutos escolha(bancoForms());
        digitar(escolha.pesquisar_por, QStringLiteral("PAR"));
        esperarPesquisa(escolha.Produtos);
        ASSERT_EQ(escolha.Produtos->rowCount(), 1);
        EXPECT_EQ(escolha.Produtos->columnCount(), 2);
        EXPECT_FALSE(escolha.Produtos->Valor(0, QStringLiteral("preco_vista")).isValid());
        escolha.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
        EXPECT_TRUE(escolha.Confirma);
        EXPECT_EQ(escolha.Produtos->Valor(0, QStringLiteral("codigo")).toLongLong(), 1);
        EXPECT_EQ(Decimal::fromString(escolha.Produtos->Valor(0, QStringLiteral("preco_vista")).toString()), Decimal::fromInt(15));
        EXPECT_EQ(Decimal::fromString(escolha.Produtos->Valor(0, QStringLiteral("custo")).toString()), Decimal::fromInt(10));
        EXPECT_EQ(escolha.Produtos->columnCount(), 2);
    }
    TFrmPesquisaProdutos p(bancoForms());
    digitar(p.pesquisar_por, QStringLiteral("PAR"));
    esperarPesquisa(p.Produtos);
    ASSERT_EQ(p.Produtos->rowCount(), 1);
    p.Produtos->Limpar();
    tecla(&p, Qt::Key_Escape);
    EXPECT_FALSE(p.Confirma);  // Esc over an empty result
}

}  // namespace

// A pharmacy station registers a controlled medicine: the form follows the station's segment.
TEST_F(Formularios, CamposDaFarmaciaPeloRamoDaEstacao)
{
    platform::ScriptedMessageBox caixas;
    const char* campos[] = {"controlado", "nrm", "classe_terapeutica", "fp"};
    const char* rotulos[] = {"Controlado?", "Nº Reg. Medicamento", "Classe Terapêutica", "Farmacia Popular ?"};
    for (int ramo : {4, 1}) {
        SCOPED_TRACE(ramo);
        platform::Settings::setValue(QStringLiteral("Geral"), QStringLiteral("RamoAtividade"), ramo);
        TFrmCadastroProdutos f(bancoForms(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        tecla(f.ChavePesquisa, Qt::Key_F2);
        for (const char* c : campos) EXPECT_EQ(f.Campo(QString::fromLatin1(c))->isVisibleTo(&f), ramo == 4) << c;
        QStringList vistos;
        for (const QLabel* l : f.findChildren<QLabel*>())
            if (l->isVisibleTo(&f)) vistos << l->text();
        for (const QAbstractButton* b : f.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&f)) vistos << b->text();
        for (const char* r : rotulos) EXPECT_EQ(vistos.contains(QString::fromUtf8(r)), ramo == 4) << r;
        tecla(&f, Qt::Key_Escape);
    }
}

// F2 after the record page was scrolled to its foot (the last product's pharmacy fields) shows
// the top again, where the cursor is: the code and the name typed next are seen as typed.
TEST_F(Formularios, IncluirMostraOCampoComOCursor)
{
    platform::ScriptedMessageBox caixas;
    TFrmCadastroProdutos f(bancoForms(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.resize(1366, 700);
    f.show();
    tecla(f.ChavePesquisa, Qt::Key_F2);
    QWidget* codigo = f.Campo(QStringLiteral("codigo"));
    ASSERT_NE(codigo, nullptr);
    QScrollArea* rolagem = nullptr;
    for (QWidget* p = codigo->parentWidget(); p && !rolagem; p = p->parentWidget()) rolagem = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(rolagem, nullptr);
    QApplication::processEvents();
    ASSERT_GT(rolagem->verticalScrollBar()->maximum(), 0) << "the page fits: nothing to scroll";
    tecla(&f, Qt::Key_F8);  // abandoned
    rolagem->verticalScrollBar()->setValue(rolagem->verticalScrollBar()->maximum());
    tecla(&f, Qt::Key_F2);
    ASSERT_TRUE(f.EmEdicao());
    QApplication::processEvents();
    const QRect onde(codigo->mapTo(rolagem->viewport(), QPoint(0, 0)), codigo->size());
    EXPECT_TRUE(rolagem->viewport()->rect().contains(onde)) << onde.y() << " of " << rolagem->viewport()->height();
    tecla(&f, Qt::Key_F8);
}

// Ctrl+F4 and Alt+F4 close the window: the form's own F4 (Alterar) answers only F4 alone.
TEST_F(Formularios, CtrlF4NaoEAlterar)
{
    platform::ScriptedMessageBox caixas;
    TFrmCadastroProdutos f(bancoForms(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    for (const Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier}) {
        QKeyEvent p(QEvent::KeyPress, Qt::Key_F4, m);
        QApplication::sendEvent(f.ChavePesquisa, &p);
    }
    EXPECT_EQ(caixas.count(), 0) << qPrintable(caixas.last().text);
    EXPECT_FALSE(f.EmEdicao());
    tecla(f.ChavePesquisa, Qt::Key_F4);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
}

// The shell opens the product forms by the class names of its menu.
TEST_F(Formularios, AbertosPeloMenu)
{
    produtos_ui::Servicos antes = produtos_ui::servicos();
    produtos_ui::RegistrarFormularios([] { return bancoForms(); }, 7, [] { return 2; });
    for (const char* classe : {"TFrmCadastroProdutos", "TFrmConsultaPrecoProdutos"}) {
        SCOPED_TRACE(classe);
        const shell::Aberta a = shell::Formularios().Criar(QString::fromLatin1(classe));
        ASSERT_NE(a.widget, nullptr);
        EXPECT_EQ(QString::fromLatin1(a.widget->metaObject()->className()), QString::fromLatin1(classe));
        // the stock history names the station and the shift, as the sale posting does
        if (auto* p = qobject_cast<TFrmCadastroProdutos*>(a.widget))
            EXPECT_TRUE(p->SessaoEstoque().usuario.endsWith(QStringLiteral("Caixa: 7 Turno: 2")))
                << p->SessaoEstoque().usuario.toStdString();
        delete a.widget;
    }
    produtos_ui::servicos() = antes;
}

// With the manager's release of stock changes on, a stock typed in an alteration and saved with F7
// while its field still has the focus asks the manager, as leaving the field does: refused, the
// stock goes back and nothing is saved; released, it is saved and the release logged; a stock
// released on leaving its field is not asked again by the save. A fiscal profile or a supplier
// code saved the same way is checked as leaving its field checks it.
TEST_F(Formularios, EstoqueSalvoComF7SemSairDoCampoPedeOGerente)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) "
                              "VALUES (91, 'FEIJAO', 'UN', 10, 1, 2, 2, 'P', true);"
                              "INSERT INTO parametros_produtos (estacao) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM "
                              "parametros_produtos WHERE estacao = 1);"
                              "UPDATE parametros_produtos SET pedir_gerente_alterar_estoque = 'S' WHERE estacao = 1"),
               db);
    const produtos_ui::Servicos antes = produtos_ui::servicos();
    int pedidos = 0;
    bool libera = false;
    QStringList logs;
    produtos_ui::servicos().verificaUsuarioGerente = [&] { return ++pedidos, libera; };
    produtos_ui::servicos().logGerente = [&](const QString& acao, const QString&) { logs << acao; };
    const auto estoque = [&] {
        return Decimal::fromString(ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 91"), {}, db).toString());
    };
    {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Carregar(91);
        QLineEdit* e = linha(f, "estoque");
        const auto digitarEstoque = [&](const QString& t) {
            e->setFocus();
            e->selectAll();
            for (QChar c : t) tecla(e, Qt::Key_0 + (c.unicode() - '0'), QString(c));
        };
        tecla(&f, Qt::Key_F4);
        ASSERT_TRUE(f.EmEdicao());
        digitarEstoque(QStringLiteral("25"));
        tecla(e, Qt::Key_F7);
        EXPECT_EQ(pedidos, 1);
        EXPECT_TRUE(f.EmEdicao());
        EXPECT_EQ(Decimal::fromString(e->text()), D("10"));
        EXPECT_EQ(estoque(), D("10"));
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_estoque"), {}, db).toInt(), 0);

        libera = true;
        digitarEstoque(QStringLiteral("25"));
        tecla(e, Qt::Key_F7);
        EXPECT_EQ(pedidos, 2);
        ASSERT_FALSE(f.EmEdicao());
        EXPECT_EQ(estoque(), D("25"));
        EXPECT_EQ(logs, QStringList{QStringLiteral("Alteração de Estoque")});

        // left with Enter: asked there, once
        tecla(&f, Qt::Key_F4);
        digitarEstoque(QStringLiteral("30"));
        tecla(e, Qt::Key_Return);
        EXPECT_EQ(pedidos, 3);
        tecla(&f, Qt::Key_F7);
        EXPECT_EQ(pedidos, 3);
        ASSERT_FALSE(f.EmEdicao());
        EXPECT_EQ(estoque(), D("30"));

        // a fiscal profile or a supplier that does not exist, saved with F7 from its field: refused
        // as leaving the field refuses it, nothing saved
        for (const char* col : {"codigo_perfil_fiscal", "codigo_perfil_fiscal_sat", "codigo_fornecedor"}) {
            tecla(&f, Qt::Key_F4);
            ASSERT_TRUE(f.EmEdicao()) << col;
            QLineEdit* c = linha(f, col);
            for (int i = 0; i < f.cxPageControl2->count(); ++i)  // the field's page in front, as the clerk opens it
                if (f.cxPageControl2->widget(i)->isAncestorOf(c)) f.cxPageControl2->setCurrentIndex(i);
            c->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), c) << col;
            c->selectAll();
            for (QChar ch : QStringLiteral("987")) tecla(c, Qt::Key_0 + (ch.unicode() - '0'), QString(ch));
            caixas.clear();
            tecla(c, Qt::Key_F7);
            EXPECT_TRUE(f.EmEdicao()) << col;
            ASSERT_EQ(caixas.count(), 1) << col;
            EXPECT_EQ(caixas.last().text, QStringLiteral("Código  não encontrado!")) << col;
            EXPECT_TRUE(c->text().isEmpty()) << col;
            EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 91 AND %1 IS NULL")
                                   .arg(QString::fromLatin1(col)), {}, db).toInt(), 1) << col;
            tecla(&f, Qt::Key_F8);
        }
    }
    produtos_ui::servicos() = antes;
    ExecuteSQL(QStringLiteral("UPDATE parametros_produtos SET pedir_gerente_alterar_estoque = 'N' WHERE estacao = 1"), db);
}

// The stock typed over a stock another station moved meanwhile: refused once, the field showing the
// stock as it is now; the stock typed again (or the record abandoned and altered again) is saved
// over that one, not refused for the stock first read.
TEST_F(Formularios, EstoqueMudadoEmOutraEstacaoEDigitadoDeNovoESalvo)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) "
                              "VALUES (92, 'ARROZ', 'UN', 10, 1, 2, 2, 'P', true)"),
               db);
    const auto estoque = [&] {
        return Decimal::fromString(ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 92"), {}, db).toString());
    };
    const auto outraEstacao = [&](const char* novo) {
        ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = %1 WHERE codigo = 92").arg(QLatin1String(novo)), db);
    };
    TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Carregar(92);
    QLineEdit* e = linha(f, "estoque");
    const auto digitarEstoque = [&](const QString& t) {
        e->setFocus();
        e->selectAll();
        for (QChar c : t) tecla(e, Qt::Key_0 + (c.unicode() - '0'), QString(c));
    };
    struct Caso {
        const char* outra;    // the stock the other station leaves
        bool abandonar;       // the record abandoned and altered again after the refusal
        const char* digitado;
    } casos[] = {{"12", false, "15"}, {"7", true, "20"}};
    for (const Caso& c : casos) {
        tecla(&f, Qt::Key_F4);
        ASSERT_TRUE(f.EmEdicao()) << c.outra;
        digitarEstoque(QStringLiteral("99"));
        outraEstacao(c.outra);
        caixas.clear();
        tecla(e, Qt::Key_F7);
        ASSERT_TRUE(f.EmEdicao()) << c.outra;
        ASSERT_EQ(caixas.count(), 1) << c.outra;
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("mudou desde que foi lido"))) << c.outra;
        EXPECT_EQ(Decimal::fromString(e->text()), D(c.outra)) << c.outra;
        if (c.abandonar) {
            tecla(&f, Qt::Key_F8);
            ASSERT_FALSE(f.EmEdicao()) << c.outra;
            tecla(&f, Qt::Key_F4);
            ASSERT_TRUE(f.EmEdicao()) << c.outra;
        }
        digitarEstoque(QString::fromLatin1(c.digitado));
        caixas.clear();
        tecla(e, Qt::Key_F7);
        EXPECT_FALSE(f.EmEdicao()) << c.outra << (caixas.count() ? caixas.last().text.toStdString() : std::string());
        EXPECT_EQ(estoque(), D(c.digitado)) << c.outra;
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE codigo_produto = 92 AND qtd_antiga = %1 "
                                          "AND qtd_nova = %2")
                               .arg(QLatin1String(c.outra), QLatin1String(c.digitado)),
                           {}, db)
                      .toInt(),
                  1)
            << c.outra;
        if (f.EmEdicao()) tecla(&f, Qt::Key_F8);
    }
}

// Price tables edited in place: a row is written as soon as it names its table, every later cell
// at once; Delete removes it without asking; Enter moves to the next cell.
TEST_F(Formularios, TabelaDePrecosNaGrade)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO nome_tabela_preco (nome) VALUES ('ATACADO'), ('VAREJO') ON CONFLICT DO NOTHING;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo, "
                              "usa_tabela_preco) VALUES (61, 'ARROZ', 'UN', 0, 1, 2, 2, 'P', true, 'S')"),
               db);
    TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    f.Carregar(61);
    QStandardItemModel* m = f.ModeloTabelaPreco;
    ASSERT_EQ(m->rowCount(), 1);  // the empty row of a new price
    m->setData(m->index(0, 1), QStringLiteral("12,50"));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM tabela_preco_produtos"), {}, db).toInt(), 0);
    m->setData(m->index(0, 0), QStringLiteral("ATACADO"));
    EXPECT_EQ(m->rowCount(), 2);
    m->setData(m->index(0, 2), QStringLiteral("10"));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT preco::text || '/' || qtd::text || '/' || tabela FROM tabela_preco_produtos "
                                      "WHERE codigo_produto = 61"), {}, db).toString(),
              QStringLiteral("12.50/10.00/ATACADO"));
    m->setData(m->index(0, 1), QStringLiteral("abc"));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Valor inválido em \"Preço\"")));
    m->setData(m->index(1, 0), QStringLiteral("OUTRA"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Tabela de preço \"OUTRA\" não cadastrada!"));
    m->setData(m->index(1, 0), QStringLiteral("VAREJO"));
    m->setData(m->index(1, 1), QStringLiteral("14"));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM tabela_preco_produtos"), {}, db).toInt(), 2);

    // read back on the next load, then Enter and Delete on the grid
    f.Carregar(61);
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("12,5"));
    f.GridTabelaPreco->setCurrentIndex(m->index(0, 2));
    tecla(f.GridTabelaPreco, Qt::Key_Return);
    EXPECT_EQ(f.GridTabelaPreco->currentIndex(), m->index(1, 0));
    tecla(f.GridTabelaPreco, Qt::Key_Delete);
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT string_agg(tabela, ',') FROM tabela_preco_produtos"), {}, db).toString(),
              QStringLiteral("ATACADO"));

    // another station deletes the price shown here: the price typed over it is told as not written,
    // nothing is written back, and the list is read again
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos WHERE tabela = 'ATACADO'"), db);
    const int avisos = caixas.count();
    m->setData(m->index(0, 1), QStringLiteral("13"));
    QCoreApplication::processEvents();
    ASSERT_EQ(caixas.count(), avisos + 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("O preço da tabela \"ATACADO\" foi excluído em outra estação e não foi "
                                                 "gravado: a lista de preços foi lida de novo."));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM tabela_preco_produtos"), {}, db).toInt(), 0);
    EXPECT_EQ(m->rowCount(), 1);  // the empty row of a new price only

    // another station deletes the product itself: a new price typed for it is told, in Portuguese,
    // and nothing is written
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo = 61"), db);
    m->setData(m->index(0, 0), QStringLiteral("VAREJO"));
    m->setData(m->index(0, 1), QStringLiteral("9"));
    QCoreApplication::processEvents();
    EXPECT_EQ(caixas.last().text, QStringLiteral("O produto ou a tabela de preço \"VAREJO\" foi excluído em outra estação: o "
                                                 "preço não foi gravado."));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM tabela_preco_produtos"), {}, db).toInt(), 0);
}

// A size and colour's quantity included whose commit's answer is lost, the connection not made again
// (the server out of reach), the server having written it: the clerk reads that whether it was
// added is not known and what to check, never the failure that had it included again (counted twice
// in the stock); the row stays as typed.
TEST_F(Formularios, QuantidadeDaGradeDeDesfechoIncertoNaoEDitaFalha)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, controlar_grade, controlar_lote, custo, preco_vista, "
                              "preco_prazo, tipo, ativo) VALUES (43, 'BERMUDA', 'UN', 0, 'S', 'N', 5, 10, 10, 'P', true)"),
               bancoForms());
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("grade_incerta"), [&](QSqlDatabase db) {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        f.Carregar(43);
        f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaGrade);
        ASSERT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaGrade);
        tecla(f.qtd_grade, Qt::Key_F2);
        f.tamanho->setCurrentIndex(f.tamanho->findText(QStringLiteral("M")));
        f.cor->setCurrentIndex(f.cor->findText(QStringLiteral("AZUL")));
        f.qtd_grade->setText(QStringLiteral("4"));
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        tecla(f.qtd_grade, Qt::Key_F7);
        proxy.RecusarLigacoes(false);
        EXPECT_TRUE(f.Salvar2->isEnabled()) << "the row stays open";
        EXPECT_EQ(f.qtd_grade->text(), QStringLiteral("4"));
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a "
                                                                      "quantidade da grade era gravada e não pôde ser "
                                                                      "refeita: não se sabe se ela foi somada à grade.")))
        << caixas.shown().front().text.toStdString();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) || ' ' || sum(qtd)::integer FROM produto_grade WHERE codigo_produto = 43"),
                       {}, bancoForms())
                  .toString(),
              QStringLiteral("1 4"));
    ExecuteSQL(QStringLiteral("DELETE FROM produto_grade; DELETE FROM produtos_estoque; DELETE FROM produtos"), bancoForms());
}

// A supplier's code whose commit's answer is lost, the connection not made again (the server out of
// reach), the server having written it: the clerk reads that whether it was saved is not known and
// what to check, never the failure that had it saved again (listed twice); the code stays typed.
TEST_F(Formularios, CodigoDoFornecedorDeDesfechoIncertoNaoEDitoFalho)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM produto_fornecedor; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO fornecedores (codigo, nome) VALUES (601, 'ATACADO') ON CONFLICT DO NOTHING;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) "
                              "VALUES (44, 'MEIA', 'UN', 0, 5, 10, 10, 'P', true)"),
               bancoForms());
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("fornecedor_incerto"), [&](QSqlDatabase db) {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        f.Carregar(44);
        f.ListaFornecedor->editores[QStringLiteral("codigo_fornecedor")]->setText(QStringLiteral("601"));
        f.ListaFornecedor->editores[QStringLiteral("codigo_produto_fornecedor")]->setText(QStringLiteral("M-44"));
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        f.ListaFornecedor->salvar->click();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(f.ListaFornecedor->editores[QStringLiteral("codigo_produto_fornecedor")]->text(), QStringLiteral("M-44"));
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a linha "
                                                                      "era gravada e não pôde ser refeita: não se sabe se "
                                                                      "ela foi incluída.")))
        << caixas.shown().front().text.toStdString();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produto_fornecedor WHERE codigo_produto = 44"), {}, bancoForms()).toInt(),
              1);
    ExecuteSQL(QStringLiteral("DELETE FROM produto_fornecedor; DELETE FROM produtos_estoque; DELETE FROM produtos"), bancoForms());
}

// A kit's component whose commit's answer is lost, the connection not made again (the server out of
// reach), the server having written it: the clerk reads that whether it was included is not known
// and what to check, never the failure (which escaped the window) that had it included again
// (counted twice in the kit's prices); the component stays typed.
TEST_F(Formularios, ComponenteDoKitDeDesfechoIncertoNaoEDitoFalho)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM produtos_kit; DELETE FROM produto_grade; DELETE FROM produtos_estoque; "
                              "DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) "
                              "VALUES (46, 'KIT MEIAS', 'UN', 0, 0, 0, 0, 'K', true), (47, 'MEIA', 'UN', 0, 5, 10, 10, 'P', "
                              "true)"),
               bancoForms());
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("kit_incerto"), [&](QSqlDatabase db) {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        f.Carregar(46);
        f.incluir7->click();
        f.codigo_kit->setText(QStringLiteral("47"));
        f.qtd_kit->setText(QStringLiteral("2"));
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        EXPECT_NO_THROW(f.salvar7->click());
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(f.qtd_kit->text(), QStringLiteral("2"));
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o "
                                                                      "componente do kit era gravado e não pôde ser refeita: "
                                                                      "não se sabe se ele foi incluído no kit.")))
        << caixas.shown().front().text.toStdString();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_kit WHERE codigo_produto = 46"), {}, bancoForms()).toInt(), 1);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos_kit; DELETE FROM produtos_estoque; DELETE FROM produtos"), bancoForms());
}

// A new batch whose commit's answer is lost, the connection not made again (the server out of reach),
// the server having written it: the clerk reads that whether it was included is not known and what
// to check, never the failure (which escaped the window) that had it included again (counted twice
// in the stock); the batch stays typed.
TEST_F(Formularios, LoteDeDesfechoIncertoNaoEDitoFalho)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM produto_lote; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, controlar_grade, controlar_lote, custo, "
                              "preco_vista, preco_prazo, tipo, ativo) VALUES (48, 'XAROPE', 'UN', 0, 'N', 'S', 5, 10, 10, "
                              "'P', true)"),
               bancoForms());
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("lote_incerto"), [&](QSqlDatabase db) {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        f.Carregar(48);
        f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaLote);
        ASSERT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaLote);
        tecla(f.qtd_lote, Qt::Key_F2);
        f.lote->setText(QStringLiteral("L48"));
        f.validade_lote->setText(QStringLiteral("31/01/2030"));
        f.qtd_lote->setText(QStringLiteral("3"));
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        EXPECT_NO_THROW(tecla(f.qtd_lote, Qt::Key_F7));
        proxy.RecusarLigacoes(false);
        EXPECT_TRUE(f.Salvar3->isEnabled()) << "the row stays open";
        EXPECT_EQ(f.qtd_lote->text(), QStringLiteral("3"));
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o lote "
                                                                      "era gravado e não pôde ser refeita: não se sabe se ele "
                                                                      "foi incluído.")))
        << caixas.shown().front().text.toStdString();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produto_lote WHERE codigo_produto = 48"), {}, bancoForms()).toInt(), 1);
    ExecuteSQL(QStringLiteral("DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos"), bancoForms());
}

// The grade, batch and kit pages' alter and abandon; a cell's quantity altered after the fact moves
// the stock by the difference, with its history row, and is refused when another station moved it.
TEST_F(Formularios, LinhasDeGradeLoteEKitAlteradas)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, controlar_grade, controlar_lote, custo, preco_vista, "
                              "preco_prazo, tipo, ativo) VALUES (41, 'CAMISA', 'UN', 10, 'S', 'S', 5, 10, 10, 'P', true), "
                              "(42, 'KIT CAMISA', 'UN', 0, 'N', 'N', 0, 0, 0, 'K', true);"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (41, 701, 702, 10);"
                              "INSERT INTO produto_lote (codigo_produto, lote, validade, qtd) VALUES (41, 'L1', '2030-01-31', 10)"),
               db);
    TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    f.Carregar(41);
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaGrade);
    ASSERT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaGrade);

    // alter with no row selected warns
    f.GridGrade->setCurrentIndex({});
    tecla(f.qtd_grade, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    EXPECT_FALSE(f.Salvar2->isEnabled());

    // abandon leaves the cell as it was
    f.GridGrade->setCurrentIndex(f.ModeloGrade->index(0, 0));
    f.alterar2->click();
    ASSERT_TRUE(f.Salvar2->isEnabled());
    EXPECT_FALSE(f.tamanho->isEnabled());
    EXPECT_FALSE(f.incluir2->isEnabled());
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaCadastro);  // refused while the row is open
    EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaGrade);
    f.qtd_grade->setText(QStringLiteral("99"));
    tecla(f.qtd_grade, Qt::Key_F8);
    EXPECT_FALSE(f.Salvar2->isEnabled());
    EXPECT_TRUE(f.tamanho->isEnabled());
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 41"), {}, db).toInt(), 10);

    // 10 -> 6: the stock follows through the stock service, with one history row
    f.GridGrade->setCurrentIndex(f.ModeloGrade->index(0, 0));
    f.alterar2->click();
    EXPECT_EQ(f.qtd_grade->text(), QStringLiteral("10"));
    f.qtd_grade->setText(QStringLiteral("6"));
    tecla(f.qtd_grade, Qt::Key_F7);
    EXPECT_FALSE(f.Salvar2->isEnabled());
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 41"), {}, db).toInt(), 6);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 41"), {}, db).toInt(), 6);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE codigo_produto = 41 AND qtd_antiga = 10 "
                                      "AND qtd_nova = 6"), {}, db).toInt(), 1);

    // another station moved the cell meanwhile: refused with the current quantity, nothing written
    f.GridGrade->setCurrentIndex(f.ModeloGrade->index(0, 0));
    f.alterar2->click();
    ExecuteSQL(QStringLiteral("UPDATE produto_grade SET qtd = 5 WHERE codigo_produto = 41"), db);
    f.qtd_grade->setText(QStringLiteral("7"));
    f.Salvar2->click();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("mudou para 5")));
    EXPECT_TRUE(f.Salvar2->isEnabled());
    f.Abandonar2->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 41"), {}, db).toInt(), 6);

    // a batch altered keeps its text and takes the new expiry and quantity
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaLote);
    ASSERT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaLote);
    f.GridLote->setCurrentIndex(f.ModeloLote->index(0, 0));
    tecla(f.qtd_lote, Qt::Key_F4);
    ASSERT_TRUE(f.Salvar3->isEnabled());
    EXPECT_TRUE(f.lote->isReadOnly());
    EXPECT_EQ(f.validade_lote->text(), QStringLiteral("31/01/2030"));
    f.validade_lote->setText(QStringLiteral("28/02/2031"));
    f.qtd_lote->setText(QStringLiteral("4"));
    tecla(f.qtd_lote, Qt::Key_F7);
    EXPECT_FALSE(f.Salvar3->isEnabled());
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM produto_lote WHERE codigo_produto = 41"), {}, db).toInt(), 4);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT validade FROM produto_lote WHERE codigo_produto = 41"), {}, db).toDate(),
              QDate(2031, 2, 28));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produto_lote"), {}, db).toInt(), 1);

    // a sale at another station takes one of the batch while it is altered here: the quantity typed
    // over it is refused (the sale's is kept); a batch deleted meanwhile is not written either
    for (const auto& [outra, recusa, guardado] :
         {std::tuple<const char*, const char*, const char*>{
              "UPDATE produto_lote SET qtd = qtd - 1 WHERE codigo_produto = 41",
              "A quantidade deste lote mudou para 3 desde que foi lida; confira e altere de novo.", "3"},
          {"DELETE FROM produto_lote WHERE codigo_produto = 41", "Este lote foi excluído por outra estação.", ""}}) {
        f.GridLote->setCurrentIndex(f.ModeloLote->index(0, 0));
        tecla(f.qtd_lote, Qt::Key_F4);
        ExecuteSQL(QString::fromLatin1(outra), db);
        f.qtd_lote->setText(QStringLiteral("9"));
        tecla(f.qtd_lote, Qt::Key_F7);
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(recusa));
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT string_agg(qtd::integer::text, ',') FROM produto_lote"), {}, db).toString(),
                  QString::fromLatin1(guardado));
        tecla(f.qtd_lote, Qt::Key_F8);
    }

    // a kit's component altered from 2 to 3 units recomputes the kit
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaCadastro);
    f.Carregar(42);
    EXPECT_FALSE(f.pesquisaKit->isEnabled());
    f.incluir7->click();
    produtos_ui::Servicos antes = produtos_ui::servicos();
    shell::ConfigPesquisa pedida;
    produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& c) {
        pedida = c;
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::LongLong)));
        r.setValue(0, 41);
        return std::optional<QSqlRecord>(r);
    };
    f.pesquisaKit->click();
    produtos_ui::servicos() = antes;
    EXPECT_EQ(pedida.tabela, QStringLiteral("produtos"));
    EXPECT_EQ(pedida.colunaPesquisa, QStringLiteral("nome"));
    EXPECT_EQ(f.codigo_kit->text(), QStringLiteral("41"));
    f.qtd_kit->setText(QStringLiteral("2"));
    f.salvar7->click();
    ASSERT_EQ(f.ModeloKit->rowCount(), 1);
    f.GridKit->setCurrentIndex(f.ModeloKit->index(0, 0));
    f.alterar7->click();
    EXPECT_FALSE(f.GridKit->isEnabled());
    f.qtd_kit->setText(QStringLiteral("3"));
    f.salvar7->click();
    EXPECT_TRUE(f.GridKit->isEnabled());
    EXPECT_EQ(f.ModeloKit->rowCount(), 1);
    EXPECT_EQ(Decimal::fromString(ValorSQL(QStringLiteral("SELECT preco_vista FROM produtos WHERE codigo = 42"), {}, db)
                                      .toString()),
              Decimal::fromInt(30));
    f.GridKit->setCurrentIndex(f.ModeloKit->index(0, 0));
    f.alterar7->click();
    f.qtd_kit->setText(QStringLiteral("9"));
    f.abandonar7->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM produtos_kit"), {}, db).toInt(), 3);

    // the component deleted at another station while it is altered here: told, nothing written
    f.GridKit->setCurrentIndex(f.ModeloKit->index(0, 0));
    f.alterar7->click();
    ExecuteSQL(QStringLiteral("DELETE FROM produtos_kit"), db);
    f.qtd_kit->setText(QStringLiteral("4"));
    f.salvar7->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Este componente foi excluído do kit por outra estação."));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_kit"), {}, db).toInt(), 0);
    // nothing left to alter: the row closed and the list read again, without the component
    EXPECT_FALSE(f.salvar7->isEnabled());
    EXPECT_EQ(f.ModeloKit->rowCount(), 0);
    f.abandonar7->click();
}

// A cell or a batch altered here while a sale at another station takes from it: the quantity typed is
// refused once, the field showing the quantity as it is now; typed again in the open row, or the row
// abandoned and altered again, it is saved over that one (the cell's stock moving by the difference),
// not refused each time for the quantity first read.
TEST_F(Formularios, GradeELoteMudadosEmOutraEstacaoEDigitadosDeNovoSalvos)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, controlar_grade, controlar_lote, custo, preco_vista, "
                              "preco_prazo, tipo, ativo) VALUES (43, 'CALCA', 'UN', 10, 'S', 'S', 5, 10, 10, 'P', true);"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (43, 701, 702, 10);"
                              "INSERT INTO produto_lote (codigo_produto, lote, validade, qtd) VALUES (43, 'L9', '2030-01-31', 10)"),
               db);
    TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    f.Carregar(43);
    const auto valor = [&](const char* sql) { return ValorSQL(QString::fromLatin1(sql), {}, db).toInt(); };
    struct Caso {
        bool grade;
        bool abandonar;
    } casos[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Caso& c : casos) {
        f.Paginas->setCurrentIndex(c.grade ? TFrmCadastroProdutos::PaginaGrade : TFrmCadastroProdutos::PaginaLote);
        QTableView* grade = c.grade ? f.GridGrade : f.GridLote;
        QLineEdit* qtd = c.grade ? f.qtd_grade : f.qtd_lote;
        QPushButton* salvar = c.grade ? f.Salvar2 : f.Salvar3;
        const char* tabela = c.grade ? "produto_grade" : "produto_lote";
        const int antes = ValorSQL(QStringLiteral("SELECT qtd FROM %1").arg(QLatin1String(tabela)), {}, db).toInt();
        const int estoque = valor("SELECT estoque FROM produtos WHERE codigo = 43");
        grade->setCurrentIndex(grade->model()->index(0, 0));
        tecla(qtd, Qt::Key_F4);
        ASSERT_TRUE(salvar->isEnabled()) << c.grade << c.abandonar;
        // the sale elsewhere: one unit of the cell or the batch, and of the stock
        ExecuteSQL(QStringLiteral("UPDATE %1 SET qtd = qtd - 1; UPDATE produtos SET estoque = estoque - 1").arg(QLatin1String(tabela)),
                   db);
        qtd->setText(QStringLiteral("3"));
        caixas.clear();
        tecla(qtd, Qt::Key_F7);
        ASSERT_EQ(caixas.count(), 1) << c.grade << c.abandonar;
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("mudou para %1").arg(antes - 1))) << c.grade << c.abandonar;
        ASSERT_TRUE(salvar->isEnabled()) << c.grade << c.abandonar;
        EXPECT_EQ(qtd->text(), QString::number(antes - 1)) << c.grade << c.abandonar;
        if (c.abandonar) {
            tecla(qtd, Qt::Key_F8);
            grade->setCurrentIndex(grade->model()->index(0, 0));
            tecla(qtd, Qt::Key_F4);
            ASSERT_TRUE(salvar->isEnabled()) << c.grade << c.abandonar;
            EXPECT_EQ(qtd->text(), QString::number(antes - 1)) << c.grade << c.abandonar;
        }
        qtd->setText(QStringLiteral("3"));
        caixas.clear();
        tecla(qtd, Qt::Key_F7);
        EXPECT_EQ(caixas.count(), 0) << c.grade << c.abandonar << (caixas.count() ? caixas.last().text.toStdString() : "");
        EXPECT_FALSE(salvar->isEnabled()) << c.grade << c.abandonar;
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM %1").arg(QLatin1String(tabela)), {}, db).toInt(), 3)
            << c.grade << c.abandonar;
        // a cell moves the stock by what it changed from the quantity it had; a batch leaves it
        EXPECT_EQ(valor("SELECT estoque FROM produtos WHERE codigo = 43"), c.grade ? estoque - 1 + 3 - (antes - 1) : estoque - 1)
            << c.grade << c.abandonar;
        if (salvar->isEnabled()) tecla(qtd, Qt::Key_F8);
        ExecuteSQL(QStringLiteral("UPDATE %1 SET qtd = 10").arg(QLatin1String(tabela)), db);
        f.Carregar(43);
    }
}

// The container look-up follows its flag while editing; the search column is kept for the user.
TEST_F(Formularios, VasilhameECampoPesquisaDoUsuario)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) "
                              "VALUES (51, 'CERVEJA', 'UN', 0, 1, 2, 2, 'P', true)"),
               db);
    {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        auto* flag = qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("vasilhame")));
        auto* codigo = qobject_cast<QLineEdit*>(f.Campo(QStringLiteral("codigo_vasilhame")));
        ASSERT_TRUE(flag && codigo);
        f.Carregar(51);
        EXPECT_FALSE(codigo->isEnabled());
        f.Alterar();
        ASSERT_TRUE(f.EmEdicao());
        EXPECT_FALSE(codigo->isEnabled());
        auto* botaoVasilhame = f.findChild<QPushButton*>(QStringLiteral("pesquisaVasilhame"));
        ASSERT_TRUE(botaoVasilhame);
        EXPECT_FALSE(botaoVasilhame->isEnabled());
        flag->setChecked(true);
        EXPECT_TRUE(codigo->isEnabled());
        EXPECT_TRUE(botaoVasilhame->isEnabled());
        shell::ConfigPesquisa pedida;
        produtos_ui::Servicos antes = produtos_ui::servicos();
        produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& c) {
            pedida = c;
            QSqlRecord r;
            r.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::Int)));
            r.setValue(0, 3);
            return std::optional<QSqlRecord>(r);
        };
        botaoVasilhame->click();
        produtos_ui::servicos() = antes;
        EXPECT_EQ(pedida.tabela, QStringLiteral("produto_vasilhame"));
        EXPECT_EQ(codigo->text(), QStringLiteral("3"));
        flag->setChecked(false);
        EXPECT_FALSE(codigo->isEnabled());
        EXPECT_TRUE(codigo->text().isEmpty());
        flag->setChecked(true);
        EXPECT_TRUE(codigo->isEnabled());
        f.Abandonar();
        EXPECT_FALSE(codigo->isEnabled());

        f.CampoPesquisa->setCurrentIndex(f.CampoPesquisa->findText(QStringLiteral("Nome")));
    }
    // the data folder's file says otherwise; the user's own choice wins
    complementos::GravarCampoPesquisa(platform::dataDir(), 0);
    TFrmCadastroProdutos g(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    EXPECT_EQ(g.CampoPesquisa->currentText(), QStringLiteral("Nome"));
    EXPECT_EQ(platform::Settings::value(QStringLiteral("QVR - Cadastro de produtos"), QStringLiteral("CampoPesquisa.Text"))
                  .toString(),
              QStringLiteral("Nome"));
}

// The fiscal and supplier fields of the record each have their look-up: the button opens the
// search its field names, the choice fills the field (the supplier's name too); a typed fiscal
// profile that does not exist is refused and cleared.
TEST_F(Formularios, BuscasFiscaisEDoFornecedorNoCadastro)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM produto_fornecedor; DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) "
                              "VALUES (61, 'PARAFUSO', 'UN', 0, 1, 2, 2, 'P', true);"
                              "INSERT INTO fornecedores (codigo, nome) VALUES (9061, 'FORNECEDOR DA BUSCA');"
                              "INSERT INTO configuracao_cfop (codigo, cfop, descricao_cfop, cst_icms, cst_ipi, cst_pis, "
                              "cst_cofins) VALUES (9062, 5102, 'VENDA', '00', '99', '01', '01')"),
               db);
    struct Caso {
        const char* botao;
        const char* tabela;
        const char* titulo;
        const char* valor;  // the key the search hands back
        const char* campo;
        const char* proximo;  // the field with the focus after it ("": unchanged)
    };
    const Caso casos[] = {
        {"PesquisaCfop", "configuracao_cfop", "Pesquisa De Configuração CFOP", "9062", "codigo_perfil_fiscal", ""},
        {"PesquisaCfopSat", "configuracao_cfop", "Pesquisa De Configuração CFOP", "9062", "codigo_perfil_fiscal_sat", ""},
        {"PesquisaNCM", "ncm", "Pesquisa De NCM", "22030000", "ncm", "cest"},
        {"PesquisaCEST", "tab_cest", "Pesquisa De CEST", "0302100", "cest", "codigo_perfil_fiscal"},
        {"PesquisaFornecedor", "fornecedores", "Pesquisa De Fornecedores", "9061", "codigo_fornecedor", ""},
    };
    TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    QApplication::setActiveWindow(&f);
    f.Carregar(61);
    f.Alterar();
    ASSERT_TRUE(f.EmEdicao());
    produtos_ui::Servicos antes = produtos_ui::servicos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(c.botao));
        ASSERT_TRUE(b);
        shell::ConfigPesquisa pedida;
        produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& cfg) {
            pedida = cfg;
            QSqlRecord r;
            r.append(QSqlField(cfg.chave, QMetaType(QMetaType::QString)));
            r.setValue(0, QString::fromLatin1(c.valor));
            r.append(QSqlField(QStringLiteral("nome"), QMetaType(QMetaType::QString)));
            r.setValue(1, QStringLiteral("FORNECEDOR DA BUSCA"));
            return std::optional<QSqlRecord>(r);
        };
        b->click();
        EXPECT_EQ(pedida.tabela, QString::fromLatin1(c.tabela));
        EXPECT_EQ(pedida.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(qobject_cast<QLineEdit*>(f.Campo(QString::fromLatin1(c.campo)))->text(), QString::fromLatin1(c.valor));
        if (*c.proximo) EXPECT_TRUE(f.Campo(QString::fromLatin1(c.proximo))->hasFocus());
    }
    // F6 in the supplier code being edited is its look-up
    QString tituloF6;
    produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& cfg) {
        tituloF6 = cfg.titulo;
        return std::optional<QSqlRecord>();
    };
    f.Campo(QStringLiteral("codigo_fornecedor"))->setFocus();
    QTest::keyClick(f.Campo(QStringLiteral("codigo_fornecedor")), Qt::Key_F6);
    EXPECT_EQ(tituloF6, QStringLiteral("Pesquisa De Fornecedores"));
    EXPECT_TRUE(f.EmEdicao());
    produtos_ui::servicos() = antes;
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.Campo(QStringLiteral("nome_fornecedor")))->text(), QStringLiteral("FORNECEDOR DA BUSCA"));
    // a typed profile: one that exists stays, one that does not is cleared and said so
    auto* perfil = qobject_cast<QLineEdit*>(f.Campo(QStringLiteral("codigo_perfil_fiscal")));
    for (const auto& [digitado, fica] : {std::pair{"9062", true}, std::pair{"9063", false}}) {
        caixas.clear();
        perfil->setFocus();
        perfil->selectAll();
        QTest::keyClicks(perfil, QString::fromLatin1(digitado));
        QTest::keyClick(perfil, Qt::Key_Return);
        EXPECT_EQ(perfil->text(), fica ? QString::fromLatin1(digitado) : QString());
        EXPECT_EQ(caixas.count(), fica ? 0 : 1);
        if (!fica) EXPECT_EQ(caixas.last().text, QStringLiteral("Código  não encontrado!"));
    }
    f.Abandonar();
    // the supplier codes' page: F6 in the code looks the supplier up, the row is saved with its name
    f.Paginas->setCurrentIndex(f.Paginas->indexOf(f.ListaFornecedor->pagina));
    QLineEdit* codigo = f.ListaFornecedor->editores.at(QStringLiteral("codigo_fornecedor"));
    QString titulo;
    produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& cfg) {
        titulo = cfg.titulo;
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::Int)));
        r.setValue(0, 9061);
        return std::optional<QSqlRecord>(r);
    };
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_F6);
    produtos_ui::servicos() = antes;
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Fornecedores"));
    EXPECT_EQ(codigo->text(), QStringLiteral("9061"));
    f.ListaFornecedor->editores.at(QStringLiteral("codigo_produto_fornecedor"))->setText(QStringLiteral("ABC-1"));
    f.ListaFornecedor->salvar->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT codigo_fornecedor || ':' || nome_fornecedor || ':' || codigo_produto_fornecedor "
                                      "FROM produto_fornecedor WHERE codigo_produto = 61"),
                       {}, db)
                  .toString(),
              QStringLiteral("9061:FORNECEDOR DA BUSCA:ABC-1"));
}

// The kit's component code takes digits only; Enter in a price cell being edited commits it and
// moves on; the colour list shows the colours' pictures; the batch page of a firearms store is a
// serial-number page.
TEST_F(Formularios, CodigoDoKitCelulaEditadaCoresEArmas)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    QImage vermelho(8, 8, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        vermelho.save(&b, "PNG");
    }
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produto_lote; DELETE FROM produtos_estoque; "
                              "DELETE FROM produtos_kit; DELETE FROM produto_grade; DELETE FROM produtos; "
                              "DELETE FROM cores WHERE codigo = 703"),
               db);
    ExecuteSQL(QStringLiteral("INSERT INTO cores (codigo, nome, imagem) VALUES (703, 'VERMELHO', :img)"), {{":img", png}}, db);
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo, "
                              "usa_tabela_preco, controlar_lote) VALUES (81, 'REVOLVER', 'UN', 0, 1, 2, 2, 'P', true, 'S', 'S')"),
               db);
    ExecuteSQL(QStringLiteral("INSERT INTO parametros_produtos (estacao) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM "
                              "parametros_produtos WHERE estacao = 1)"),
               db);
    for (const bool arma : {false, true}) {
        SCOPED_TRACE(arma ? "armas" : "lotes");
        ExecuteSQL(QStringLiteral("UPDATE parametros_produtos SET controla_arma = :a WHERE estacao = 1"), {{":a", arma}}, db);
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        f.Carregar(81);

        const QValidator* v = f.codigo_kit->validator();
        ASSERT_NE(v, nullptr);
        for (const auto& [texto, aceito] : {std::pair<const char*, bool>{"123", true}, {"", true}, {"12a", false},
                                            {"-1", false}, {"1,5", false}, {" 7", false}}) {
            QString t = QString::fromLatin1(texto);
            int pos = 0;
            EXPECT_EQ(v->validate(t, pos) == QValidator::Acceptable, aceito) << texto;
        }

        // A cell being edited: Enter commits the editor's text and moves to the next cell.
        QStandardItemModel* m = f.ModeloTabelaPreco;
        ASSERT_GE(m->rowCount(), 1);
        f.GridTabelaPreco->setFocus();
        f.GridTabelaPreco->setCurrentIndex(m->index(0, 1));
        f.GridTabelaPreco->edit(m->index(0, 1));
        auto* editor = f.GridTabelaPreco->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("9,90"));
        tecla(editor, Qt::Key_Return);
        EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("9,90"));
        EXPECT_EQ(f.GridTabelaPreco->currentIndex(), m->index(0, 2));

        auto* cores = f.findChild<QComboBox*>(QStringLiteral("cor"));
        ASSERT_NE(cores, nullptr);
        const int iv = cores->findData(703), ia = cores->findData(702);
        ASSERT_GE(iv, 0);
        ASSERT_GE(ia, 0);
        EXPECT_FALSE(cores->itemIcon(iv).isNull());
        EXPECT_EQ(cores->itemIcon(iv).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
        EXPECT_TRUE(cores->itemIcon(ia).isNull());

        auto* lbLote = f.findChild<QLabel*>(QStringLiteral("lbLote"));
        ASSERT_NE(lbLote, nullptr);
        const int colValidade = f.ModeloLote->Coluna(QStringLiteral("validade"));
        ASSERT_GE(colValidade, 0);
        auto* controlar = qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("controlar_lote")));
        ASSERT_NE(controlar, nullptr);
        const QString serie = QStringLiteral("Numero de Série");
        EXPECT_EQ(lbLote->text(), arma ? serie : QStringLiteral("Lote"));
        EXPECT_EQ(f.Paginas->tabText(TFrmCadastroProdutos::PaginaLote), arma ? serie : QStringLiteral("Lote"));
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("validade"))->isHidden(), arma);
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lbValidade"))->isHidden(), arma);
        EXPECT_EQ(f.GridLote->isColumnHidden(colValidade), arma);
        EXPECT_EQ(f.ModeloLote->headerData(f.ModeloLote->Coluna(QStringLiteral("lote")), Qt::Horizontal).toString() == serie,
                  arma);
        EXPECT_EQ(controlar->text(), arma ? QStringLiteral("Controlar Arma? ") : QStringLiteral("Controlar Lote?"));
        f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaLote);
        f.Incluir3->click();
        EXPECT_EQ(f.qtd_lote->isReadOnly(), arma);
        if (arma) EXPECT_EQ(f.qtd_lote->text(), QStringLiteral("1"));
        f.Abandonar3->click();
    }
    ExecuteSQL(QStringLiteral("UPDATE parametros_produtos SET controla_arma = false"), db);
}

// The search grid as a user meets it: captions, prices and quantities the Brazilian way, F4 on the
// highlighted row alters that product, Enter moves from field to field; the price look-up finds a
// product by its code, a reference, its GTIN or a grade cell's barcode, active products only.
TEST_F(Formularios, GradeTeclasEBarrasNaConsulta)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM produtos_kit; DELETE FROM produto_grade; "
                              "DELETE FROM produto_lote; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                              "INSERT INTO produtos (codigo, nome, un, custo, preco_vista, estoque, ativo, codigo_ean, referencia2, "
                              "referencia3) VALUES (11, 'ARRUELA', 'UN', 12.5, 18.5, 18.5, true, '7890000000017', '4455', '12'), "
                              "(12, 'BUCHA', 'UN', 3, 24.9, 1234.125, true, NULL, NULL, NULL), "
                              "(13, 'CAVILHA', 'UN', 1, 2, 0, false, '7890000000024', NULL, NULL);"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd, codigo_barras) "
                              "VALUES (12, 701, 702, 1, '2000000000015')"),
               db);
    {
        TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
        f.show();
        QApplication::setActiveWindow(&f);
        f.CampoPesquisa->setCurrentIndex(f.CampoPesquisa->findText(QStringLiteral("Nome")));
        f.ChavePesquisa->setFocus();
        f.ChavePesquisa->setText(QStringLiteral("%"));
        tecla(f.ChavePesquisa, Qt::Key_Return);
        ASSERT_EQ(f.Produtos->rowCount(), 3);
        const auto celula = [&](int linha, const char* coluna) {
            return f.Produtos->data(f.Produtos->index(linha, f.Produtos->Coluna(QString::fromLatin1(coluna)))).toString();
        };
        const auto titulo = [&](const char* coluna) {
            return f.Produtos->headerData(f.Produtos->Coluna(QString::fromLatin1(coluna)), Qt::Horizontal).toString();
        };
        EXPECT_EQ(titulo("preco_vista"), QStringLiteral("Preço à Vista"));
        EXPECT_EQ(titulo("codigo"), QStringLiteral("Código"));
        EXPECT_EQ(celula(0, "preco_vista"), QStringLiteral("18,50"));
        EXPECT_EQ(celula(0, "custo"), QStringLiteral("12,50"));
        EXPECT_EQ(celula(0, "estoque"), QStringLiteral("18,50"));
        EXPECT_EQ(celula(1, "estoque"), QStringLiteral("1.234,125"));
        EXPECT_EQ(celula(1, "codigo"), QStringLiteral("12"));
        EXPECT_FALSE(f.GridTable->isColumnHidden(f.Produtos->Coluna(QStringLiteral("nome"))));
        // a column outside the grid is not read at all; the pharmacy's column is read and hidden
        EXPECT_EQ(f.Produtos->Coluna(QStringLiteral("cofins")), -1);
        EXPECT_TRUE(f.GridTable->isColumnHidden(f.Produtos->Coluna(QStringLiteral("apresentacao"))));

        // F4 alters the highlighted product, not the one loaded before
        f.Carregar(11);
        tecla(f.ChavePesquisa, Qt::Key_Down);
        ASSERT_EQ(f.GridTable->currentIndex().row(), 1);
        tecla(f.GridTable, Qt::Key_F4);
        ASSERT_TRUE(f.EmEdicao());
        EXPECT_EQ(f.CodigoAtual(), 12);
        EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaCadastro);
        EXPECT_EQ(linha(f, "nome")->text(), QStringLiteral("BUCHA"));
        tecla(&f, Qt::Key_F8);
        ASSERT_FALSE(f.EmEdicao());

        // Enter moves on: the code, then the name, then the unit
        tecla(&f, Qt::Key_F2);
        ASSERT_TRUE(f.EmEdicao());
        digitar(linha(f, "codigo"), QStringLiteral("55"));
        tecla(linha(f, "codigo"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), linha(f, "nome"));
        digitar(linha(f, "nome"), QStringLiteral("PINO"));
        tecla(linha(f, "nome"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), linha(f, "un"));
        EXPECT_EQ(linha(f, "codigo")->text(), QStringLiteral("55"));
        EXPECT_EQ(linha(f, "nome")->text(), QStringLiteral("PINO"));

        // money in the amount editor: "50" typed is 50,00, "1.234,56" pasted; a wrong amount names its field
        digitar(linha(f, "custo"), QStringLiteral("50"));
        tecla(linha(f, "custo"), Qt::Key_Return);
        EXPECT_EQ(linha(f, "custo")->text(), QStringLiteral("50,00"));
        linha(f, "preco_vista")->setText(QStringLiteral("1.2,3"));
        tecla(&f, Qt::Key_F7);
        ASSERT_TRUE(f.EmEdicao());
        EXPECT_EQ(caixas.last().text, QStringLiteral("Valor inválido em \"Preço Vista\" !"));
        linha(f, "preco_vista")->setText(QStringLiteral("1.234,56"));
        tecla(&f, Qt::Key_F7);
        ASSERT_FALSE(f.EmEdicao()) << caixas.last().text.toStdString();
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT custo::text || '/' || preco_vista::text FROM produtos WHERE nome = 'PINO'"), {}, db)
                      .toString(),
                  QStringLiteral("50.00000/1234.56000"));
        EXPECT_EQ(linha(f, "preco_vista")->text(), QStringLiteral("1.234,56"));

        // fields as wide as what they hold
        EXPECT_LT(linha(f, "un")->maximumWidth(), linha(f, "codigo")->maximumWidth());
        EXPECT_LT(linha(f, "codigo")->maximumWidth(), linha(f, "nome")->maximumWidth());
        EXPECT_LT(linha(f, "custo")->maximumWidth(), linha(f, "nome")->maximumWidth());
    }

    std::function<void()> disparo;
    TFrmConsultaPrecoProdutos c(db, nullptr, std::make_unique<TemporizadorManual>(&disparo));
    c.show();
    c.pesquisar_pelo->setCurrentIndex(0);
    const struct {
        const char* texto;
        qint64 codigo;  // 0: not found
    } casos[] = {{"12", 12}, {"4455", 11}, {"7890000000017", 11}, {"2000000000015", 12}, {"7890000000024", 0}, {"99", 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        caixas.clear();
        c.pesquisar_por->setText(QString::fromLatin1(k.texto));
        tecla(c.pesquisar_por, Qt::Key_Return);
        if (k.codigo == 0) {
            EXPECT_EQ(c.Produtos->rowCount(), 0);
            EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
            continue;
        }
        ASSERT_EQ(c.Produtos->rowCount(), 1);
        EXPECT_EQ(c.Produtos->Valor(0, QStringLiteral("codigo")).toLongLong(), k.codigo);
    }
    c.pesquisar_por->setText(QStringLiteral("12"));
    tecla(c.pesquisar_por, Qt::Key_Return);
    ASSERT_EQ(c.Produtos->rowCount(), 1);
    EXPECT_EQ(c.Produtos->data(c.Produtos->index(0, c.Produtos->Coluna(QStringLiteral("preco_vista")))).toString(),
              QStringLiteral("24,90"));
    EXPECT_EQ(c.Produtos->headerData(c.Produtos->Coluna(QStringLiteral("preco_vista")), Qt::Horizontal).toString(),
              QStringLiteral("Preço Vista"));
}

// The gallery: its pictures as cards in their numbers' order, the current one in the box; the
// navigator's four steps with their hints; " &Excluir" deletes the card shown; the box's menu
// inserts a picture; a product without pictures says how to insert one.
TEST_F(Formularios, GaleriaEmCartoesComNavegador)
{
    platform::ScriptedMessageBox caixas;
    QSqlDatabase db = bancoForms();
    ExecuteSQL(QStringLiteral("DELETE FROM produtos_imagens WHERE codigo_produto IN (51, 52); "
                              "DELETE FROM produtos WHERE codigo IN (51, 52);"
                              "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo, tipo, ativo) VALUES "
                              "(51, 'QUADRO', 'UN', 1, 5, 10, 10, 'P', true), (52, 'MOLDURA', 'UN', 1, 5, 10, 10, 'P', true)"),
               db);
    const auto jpeg = [](QColor cor) {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(cor);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "JPG");
        return b;
    };
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) foto::IncluirImagemGaleria(db, 51, jpeg(c));
    TFrmCadastroProdutos f(db, {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    f.Carregar(51);
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaCadastro);
    f.cxPageControl2->setCurrentIndex(6);
    ASSERT_EQ(f.cxPageControl2->tabText(f.cxPageControl2->currentIndex()), QStringLiteral("Galeria"));
    QListWidget* cartoes = f.CartoesGaleria;
    ASSERT_EQ(cartoes->count(), 3);
    EXPECT_EQ(cartoes->item(2)->text(), QStringLiteral("Imagem 3"));
    EXPECT_EQ(cartoes->currentRow(), 0);
    EXPECT_FALSE(f.ImagemGaleria->pixmap().isNull());

    const struct {
        const char* botao;
        const char* dica;
        int cartao;  // the card shown after the click
    } passos[] = {{"ProximaImagem", "Clique aqui para avançar.", 1},   {"UltimaImagem", "Clique aqui para ir na última imagem.", 2},
                  {"ProximaImagem", "Clique aqui para avançar.", 2},   {"ImagemAnterior", "Clique aqui para voltar.", 1},
                  {"PrimeiraImagem", "Clique aqui para ir na primeira imagem.", 0}, {"UltimaImagem", "Clique aqui para ir na última imagem.", 2}};
    for (const auto& p : passos) {
        auto* b = f.findChild<QToolButton*>(QString::fromLatin1(p.botao));
        ASSERT_TRUE(b) << p.botao;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(p.dica));
        b->click();
        EXPECT_EQ(cartoes->currentRow(), p.cartao) << p.botao;
    }
    // the last card shown: " &Excluir" takes picture 3 away
    caixas.answer(true);
    f.ListaGaleria->excluir->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT string_agg(CAST(codigo_imagem AS TEXT), ',' ORDER BY codigo_imagem) FROM produtos_imagens "
                                      "WHERE codigo_produto = 51"),
                       {}, db)
                  .toString(),
              QStringLiteral("1,2"));
    ASSERT_EQ(cartoes->count(), 2);

    // the box's menu inserts the picture chosen, numbered after the highest
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nova.jpg"));
    {
        QFile a(arquivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(jpeg(Qt::yellow));
    }
    auto& servicos = produtos_ui::servicos();
    const auto escolher = servicos.escolherArquivo;
    const auto menu = servicos.menuContexto;
    QStringList itens;
    servicos.escolherArquivo = [&](QWidget*, const QString&) { return arquivo; };
    servicos.menuContexto = [&](QMenu& m, const QPoint&) {
        for (QAction* a : m.actions()) itens << a->text();
        m.actions().first()->trigger();
    };
    emit f.ImagemGaleria->customContextMenuRequested(QPoint(5, 5));
    servicos.escolherArquivo = escolher;
    servicos.menuContexto = menu;
    EXPECT_EQ(itens, QStringList{QStringLiteral("Inserir imagem...")});
    ASSERT_EQ(cartoes->count(), 3);
    EXPECT_EQ(cartoes->item(2)->text(), QStringLiteral("Imagem 3"));

    // a product without pictures: the box says how to insert one
    f.cxPageControl2->setCurrentIndex(0);
    f.Carregar(52);
    EXPECT_EQ(cartoes->count(), 0);
    EXPECT_EQ(f.ImagemGaleria->text(), QStringLiteral("(Clique com o botão direito do mouse para inserir uma imagem)"));
}
