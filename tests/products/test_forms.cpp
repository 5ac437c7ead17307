// The product windows offscreen, driven as a new user would: register a product with grade
// cells, a picture and a kit, then find it in the price look-up.
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "products/pesquisa.h"
#include "products/ui/frmcadastroprodutos.h"
#include "products/ui/frmconsultapreco.h"
#include "products/ui/grafico.h"
#include "products/ui/servicos.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

QSqlDatabase banco() { return QSqlDatabase::database(QStringLiteral("forms")); }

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

TEST_F(Formularios, CadastroComoUmUsuarioNovo)
{
    platform::ScriptedMessageBox caixas;
    QTemporaryDir pasta;
    TFrmCadastroProdutos f(banco(), {QStringLiteral("ANA"), 1, QStringLiteral("Cadastro de produtos")}, 1);
    f.show();
    EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaPesquisa);

    // F2 opens an inclusion on the record page; the other keys follow the buttons' states
    tecla(f.ChavePesquisa, Qt::Key_F2);
    ASSERT_TRUE(f.EmEdicao());
    EXPECT_EQ(f.Paginas->currentIndex(), TFrmCadastroProdutos::PaginaCadastro);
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
    EXPECT_EQ(linha(f, "preco_sugerido")->text(), QStringLiteral("13"));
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
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 1"), {}, banco()).toString(),
              QStringLiteral("PARAFUSO SEXTAVADO"));
    EXPECT_TRUE(f.Paginas->isTabEnabled(TFrmCadastroProdutos::PaginaGrade));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT data_inicio_promocao FROM produtos WHERE codigo = 1"), {}, banco()).toDate(),
              QDate(2024, 2, 1));
    EXPECT_EQ(linha(f, "data_inicio_promocao")->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(linha(f, "custo")->text(), QStringLiteral("10,00"));  // two decimals by default

    // two cells of one size and colour become one
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaGrade);
    f.tamanho->setCurrentIndex(f.tamanho->findText(QStringLiteral("M")));
    f.cor->setCurrentIndex(f.cor->findText(QStringLiteral("AZUL")));
    f.qtd_grade->setText(QStringLiteral("3"));
    tecla(f.qtd_grade, Qt::Key_F7);
    f.qtd_grade->setText(QStringLiteral("5"));
    f.Salvar2->click();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 1"), {}, banco()).toInt(), 8);
    EXPECT_EQ(f.ModeloGrade->rowCount(), 1);

    // leaving the grade page sets the stock to the cells' sum, as an alteration would
    f.Paginas->setCurrentIndex(TFrmCadastroProdutos::PaginaCadastro);
    EXPECT_FALSE(f.EmEdicao());
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1"), {}, banco()).toInt(), 8);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT motivo FROM produtos_estoque WHERE codigo_produto = 1"), {}, banco()).toString(),
              QStringLiteral("Alterado - Tinha 0 alterou para 8"));
    EXPECT_EQ(f.ListaHistorico->modelo->rowCount(), 1);

    // the charts show the product's prices and stock
    ASSERT_EQ(f.GraficoEstoque->Series().size(), 2u);
    EXPECT_EQ(f.GraficoEstoque->Series()[1].second, QStringLiteral("8"));
    EXPECT_EQ(f.GraficoPrecos->Series()[1].second, QStringLiteral("15"));

    // supplier codes and unit conversions
    ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (601, 'ATACADO') ON CONFLICT DO NOTHING"), banco());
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
                       {}, banco()).toString(),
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
        ValorSQL(QStringLiteral("SELECT imagem FROM produtos WHERE codigo = 1"), {}, banco()).toByteArray(), "JPEG"));
    EXPECT_EQ(gravada.size(), QSize(206, 154));

    // a kit with the product twice
    tecla(&f, Qt::Key_F2);
    digitar(linha(f, "nome"), QStringLiteral("KIT FIXACAO"));
    linha(f, "custo")->setText(QStringLiteral("1"));
    qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("tipo")))->setChecked(true);
    tecla(&f, Qt::Key_F7);
    ASSERT_FALSE(f.EmEdicao()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(f.CodigoAtual(), 2);
    f.codigo_kit->setText(QStringLiteral("1"));
    f.qtd_kit->setText(QStringLiteral("2"));
    f.salvar7->click();
    EXPECT_EQ(Decimal::fromString(ValorSQL(QStringLiteral("SELECT preco_vista FROM produtos WHERE codigo = 2"), {}, banco())
                                      .toString()),
              Decimal::fromInt(30));
    EXPECT_EQ(f.ModeloKit->rowCount(), 1);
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

TEST_F(Formularios, ConsultaDePrecoEPesquisa)
{
    platform::ScriptedMessageBox caixas;
    std::function<void()> disparo;
    auto* c = new TFrmConsultaPrecoProdutos(banco(), nullptr, std::make_unique<TemporizadorManual>(&disparo));
    c->show();
    EXPECT_FALSE(c->ModoCodigo());
    EXPECT_EQ(c->pesquisar_por->maxLength(), 45);
    digitar(c->pesquisar_por, QStringLiteral("SEXT"));
    EXPECT_EQ(c->Pesquisas, 0);
    ASSERT_TRUE(disparo);
    disparo();
    EXPECT_EQ(c->Pesquisas, 1);
    ASSERT_EQ(c->Produtos->rowCount(), 1);
    EXPECT_EQ(c->Produtos->Valor(0, QStringLiteral("nome")).toString(), QStringLiteral("PARAFUSO SEXTAVADO"));
    c->pesquisar_pelo->setCurrentIndex(0);
    EXPECT_EQ(c->pesquisar_por->maxLength(), 13);
    digitar(c->pesquisar_por, QStringLiteral("9"));
    tecla(c->pesquisar_por, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    c->close();

    TFrmPesquisaProdutos p(banco());
    digitar(p.pesquisar_por, QStringLiteral("PAR"));
    ASSERT_EQ(p.Produtos->rowCount(), 1);
    p.Produtos->Limpar();
    tecla(&p, Qt::Key_Escape);
    EXPECT_FALSE(p.Confirma);  // Esc over an empty result
}

}  // namespace
