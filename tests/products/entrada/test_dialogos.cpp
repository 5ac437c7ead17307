// The goods receipt's XML review and the item grid's dialogs offscreen: a supplier's note imported
// through the desk and bound in the review, the grade, batch, conversion and promotion of an item
// typed in their dialogs; rows read back. With QVR_CAPTURAS set, each window is saved as a PNG.
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/messagebox.h"
#include "products/entrada/detalhes_item.h"
#include "products/entrada/importacao.h"
#include "products/entrada/itens.h"
#include "products/entrada/ui/acoes_entrada.h"
#include "products/entrada/ui/frmdetalhesitem.h"
#include "products/entrada/ui/frmentradaprodutos.h"
#include "products/entrada/ui/frmentradaprodutos4.h"
#include "products/entrada/ui/frmentradapesagens.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/editor_valor.h"
#include "support/balconista.h"
#include "support/nfe_componente.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"
#include "support/valores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

QSqlDatabase bancoDlg() { return QSqlDatabase::database(QStringLiteral("dialogos")); }
QVariant valorDlg(const QString& sql) { return funcoes::ValorSQL(sql, {}, bancoDlg()); }

void capturarDlg(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

// A cell typed as a user does: the first key opens its editor, the rest go to it, Enter accepts.
void digitarCelulaDlg(QTableWidget* grade, int linha, int coluna, const QString& texto)
{
    grade->setFocus();
    grade->setCurrentCell(linha, coluna);
    QTest::keyClick(grade, texto.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grade);
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
}

// A dialog shown and made the active window (its shortcuts then work).
void ativarDlg(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

void digitarValor(funcoes::EditorValor* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// The station's NF-e component as the import uses it: schemas of the project, nothing saved.
void configurarNfeDlg(RIDOzNFe& nfe) { qvrtest::ConfigurarNFeDosTestes(nfe); }

// The desk's services over the authorised sample (a supplier's note to 27373722000148) and `nfe`,
// the manager's release given at once.
ServicosDesk servicosDaAmostraDlg(RIDOzNFe& nfe)
{
    ServicosDesk s;
    s.escolherXml = [](QWidget*) {
        return qEnvironmentVariable("QVR_SOURCE_DIR") +
               QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/41170706117473000150550010000463202612756525-procNFe.xml");
    };
    s.componenteNFe = [&nfe] { return &nfe; };
    s.opcoesImportacao = [] {
        OpcoesImportacao o;
        o.cnpjEmpresa = QStringLiteral("27373722000148");
        return o;
    };
    s.liberarGerente = [] {
        UFuncoesUsuarios::sessao_gerente() = qvrtest::GerenteDeTeste(bancoDlg());
        return true;
    };
    return s;
}

// The grid takes a product with a fiscal profile: the oil gets one.
void perfilFiscalDoAzeite()
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, descricao_cfop, cst_icms, cst_ipi, "
                                       "cst_pis, cst_cofins, icms, ipi) VALUES (900, 1102, 'COMPRA', '000', '49', '50', "
                                       "'50', 18, 0) ON CONFLICT (codigo) DO NOTHING;"
                                       "UPDATE produtos SET codigo_perfil_fiscal = 900 WHERE codigo = 500"),
                        bancoDlg());
}

// Questions shown as the program shows them, in a modal window of their own that takes the focus,
// answered No once that window is active.
class PerguntaModal : public platform::MessageBoxHost {
public:
    PerguntaModal() { platform::setMessageBoxHost(this); }
    ~PerguntaModal() override { platform::setMessageBoxHost(nullptr); }
    bool show(const platform::MessageRequest& r) override
    {
        textos.push_back(r.text);
        QDialog caixa(QApplication::activeWindow());
        caixa.setWindowTitle(r.caption);
        auto* nao = new QPushButton(QStringLiteral("Não"), &caixa);
        QTimer::singleShot(0, &caixa, [&caixa, nao] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&caixa));
            nao->setFocus();
            caixa.reject();
        });
        return caixa.exec() == QDialog::Accepted;
    }
    std::vector<QString> textos;
};

}  // namespace

class DialogosEntrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("dialogos")); }
    void SetUp() override
    {
        funcoes::ExecuteSQL(
            QStringLiteral("DELETE FROM entrad_grade; DELETE FROM entrad_lote; DELETE FROM entrad_pesagens; DELETE FROM entrad2; DELETE FROM entrad3; "
                           "DELETE FROM entrad1; DELETE FROM produto_fornecedor; DELETE FROM produtos_conversao_un; "
                           "DELETE FROM produtos_estoque; DELETE FROM produtos; DELETE FROM fornecedores; "
                           "DELETE FROM tamanhos; DELETE FROM cores; DELETE FROM unidade_medida;"
                           "INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL');"
                           "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, juros, preco_vista, preco_prazo, "
                           "ativo) VALUES (500, 'AZEITE DA LOJA', 'UN', 0, 1, 20, 0, 1.20, 1.20, true), (1, 'CAMISA', "
                           "'CX', 0, 5, 0, 0, 5, 5, true);"
                           "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'M'); INSERT INTO cores (codigo, nome) VALUES "
                           "(1, 'AZUL'); INSERT INTO unidade_medida (un, nome) VALUES ('CX', 'CAIXA'), ('UN', 'UNIDADE')"),
            bancoDlg());
        ctx.estacao = 1;
        ctx.hoje = QDate(2026, 3, 10);
        ctx.hora = QTime(9, 0);
        ctx.login = QStringLiteral("MARIA");
    }
    ContextoEntrada ctx;
};

TEST_F(DialogosEntrada, XmlImportadoRevisadoEVinculado)
{
    RIDOzNFe nfe;
    configurarNfeDlg(nfe);

    platform::ScriptedMessageBox caixas;
    // A re-indented authorised sample: its signature does not verify, so the release is asked.
    ServicosDesk s = servicosDaAmostraDlg(nfe);
    int liberacoes = 0;
    s.liberarGerente = [&liberacoes, dar = s.liberarGerente] {
        ++liberacoes;
        return dar();
    };
    bool revisou = false, abriuItens = false;
    s.mostrarDialogo = [&](QDialog& d) {
        if (auto* r = qobject_cast<TFrmEntradaProdutos4*>(&d)) {
            revisou = true;
            ativarDlg(*r);
            QTableWidget* g = r->Grade();
            ASSERT_EQ(g->rowCount(), 1);
            EXPECT_TRUE(g->item(0, TFrmEntradaProdutos4::cSeuCodigo)->text().isEmpty());
            // Unbound with the box off: refused, nothing imported.
            r->findChild<QCheckBox*>(QStringLiteral("chkCadastrar"))->setChecked(false);
            QTest::keyClick(r, Qt::Key_F2);
            EXPECT_EQ(caixas.last().text, kSelecioneCodigoInterno);
            EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad2")).toInt(), 0);
            digitarCelulaDlg(g, 0, TFrmEntradaProdutos4::cSeuCodigo, QStringLiteral("999"));
            EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
            digitarCelulaDlg(g, 0, TFrmEntradaProdutos4::cSeuCodigo, QStringLiteral("500"));
            EXPECT_EQ(g->item(0, TFrmEntradaProdutos4::cSuaDescricao)->text(), QStringLiteral("AZEITE DA LOJA"));
            capturarDlg(*r, QStringLiteral("entrada_revisao_xml"));
            QTest::keyClick(r, Qt::Key_F2);
            EXPECT_TRUE(r->Importado());
            return;
        }
        if (auto* itens = qobject_cast<TFrmEntradaProdutos2*>(&d)) {
            abriuItens = true;
            // the note's items as they came: nothing added or removed, the product fixed
            EXPECT_FALSE(itens->findChild<QPushButton*>(QStringLiteral("btnIncluir"))->isEnabled());
            EXPECT_FALSE(itens->findChild<QPushButton*>(QStringLiteral("btnExcluir"))->isEnabled());
            EXPECT_FALSE(itens->Grade()->item(0, TFrmEntradaProdutos2::cCodigo)->flags() & Qt::ItemIsEditable);
        }
    };
    TFrmEntradaProdutos desk(bancoDlg(), ctx, ConfiguracaoEntrada{}, std::move(s));
    ativarDlg(desk);
    caixas.answer(true);  // the release asked
    desk.ImportarXML();
    EXPECT_EQ(liberacoes, 1);
    EXPECT_TRUE(caixas.shown().front().text.contains(QStringLiteral("liberar a importação")));
    EXPECT_TRUE(revisou);
    EXPECT_TRUE(abriuItens);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT codigo_produto || ' ' || nome_produto FROM entrad2")).toString(),
              QStringLiteral("500 AZEITE DA LOJA"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM produto_fornecedor WHERE codigo_produto = 500")).toInt(), 1);
    EXPECT_EQ(desk.NumeroAtual(), valorDlg(QStringLiteral("SELECT numero FROM entrad1")).toInt());
}

// A note imported at the desk whose commit's answer is lost, the connection not made again (the
// server wrote the entry): the clerk reads that whether it was created is not known and what to
// check, never an error that has the import refused forever; imported again once the connection
// is back, the note's entry (still without items) takes them, one entry and each item once.
TEST_F(DialogosEntrada, XmlDeDesfechoIncertoImportadoDeNovoTrazOsItens)
{
    RIDOzNFe nfe;
    configurarNfeDlg(nfe);
    platform::ScriptedMessageBox caixas;
    ServicosDesk s = servicosDaAmostraDlg(nfe);
    int revisoes = 0;
    s.mostrarDialogo = [&](QDialog& d) {
        if (auto* r = qobject_cast<TFrmEntradaProdutos4*>(&d)) {
            ++revisoes;
            ativarDlg(*r);
            digitarCelulaDlg(r->Grade(), 0, TFrmEntradaProdutos4::cSeuCodigo, QStringLiteral("500"));
            QTest::keyClick(r, Qt::Key_F2);
            EXPECT_TRUE(r->Importado());
        }
    };
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("importacao_incerta"), [&](QSqlDatabase db) {
        TFrmEntradaProdutos desk(db, ctx, ConfiguracaoEntrada{}, std::move(s));
        ativarDlg(desk);
        caixas.answer(true);  // the release asked
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        desk.ImportarXML();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(revisoes, 0);
        ASSERT_FALSE(caixas.shown().empty());
        EXPECT_TRUE(caixas.last().text.startsWith(
            QStringLiteral("A conexão com o banco de dados caiu enquanto a nota era importada e não pôde ser refeita: não "
                           "se sabe se a sua entrada foi criada.")))
            << caixas.last().text.toStdString();
        EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
        EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad2")).toInt(), 0);
        ASSERT_TRUE(funcoes::ConexaoDeVolta(db));
        caixas.answer(true);  // the release asked again
        desk.ImportarXML();
        EXPECT_EQ(revisoes, 1);
        EXPECT_EQ(desk.NumeroAtual(), valorDlg(QStringLiteral("SELECT numero FROM entrad1")).toInt());
    });
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT codigo_produto || ' ' || nome_produto FROM entrad2")).toString(),
              QStringLiteral("500 AZEITE DA LOJA"));
}

// A file that holds the note twice, from the desk: the release asked once, the review shown once and
// the items entered, the repetition told beside the entry (it was refused after the first was
// written, the review never shown).
TEST_F(DialogosEntrada, XmlComANotaDuasVezesRevisadoUmaVez)
{
    RIDOzNFe nfe;
    configurarNfeDlg(nfe);
    QFile amostra(qEnvironmentVariable("QVR_SOURCE_DIR") +
                  QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/41170706117473000150550010000463202612756525-procNFe.xml"));
    ASSERT_TRUE(amostra.open(QIODevice::ReadOnly));
    const QByteArray xml = amostra.readAll();
    const qsizetype corpo = xml.indexOf("<nfeProc");
    ASSERT_GT(corpo, 0);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("duas_vezes.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml + "\n" + xml.mid(corpo));
    f.close();

    platform::ScriptedMessageBox caixas;
    ServicosDesk s;
    s.escolherXml = [&](QWidget*) { return arquivo; };
    s.componenteNFe = [&nfe] { return &nfe; };
    s.opcoesImportacao = [] {
        OpcoesImportacao o;
        o.cnpjEmpresa = QStringLiteral("27373722000148");
        return o;
    };
    int liberacoes = 0, revisoes = 0;
    s.liberarGerente = [&liberacoes] {
        ++liberacoes;
        UFuncoesUsuarios::sessao_gerente() = qvrtest::GerenteDeTeste(bancoDlg());
        return true;
    };
    s.mostrarDialogo = [&](QDialog& d) {
        if (auto* r = qobject_cast<TFrmEntradaProdutos4*>(&d)) {
            ++revisoes;
            ativarDlg(*r);
            digitarCelulaDlg(r->Grade(), 0, TFrmEntradaProdutos4::cSeuCodigo, QStringLiteral("500"));
            QTest::keyClick(r, Qt::Key_F2);
            EXPECT_TRUE(r->Importado());
        }
    };
    TFrmEntradaProdutos desk(bancoDlg(), ctx, ConfiguracaoEntrada{}, std::move(s));
    ativarDlg(desk);
    caixas.answer(true);  // the release asked
    desk.ImportarXML();
    EXPECT_EQ(liberacoes, 1);
    EXPECT_EQ(revisoes, 1);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT codigo_produto || ' ' || nome_produto FROM entrad2")).toString(),
              QStringLiteral("500 AZEITE DA LOJA"));
    bool dito = false;
    for (const auto& c : caixas.shown())
        dito = dito || c.text.contains(kNotaRepetidaNoArquivo.arg(QStringLiteral("41170706117473000150550010000463202612756525")).arg(2));
    EXPECT_TRUE(dito);
    EXPECT_EQ(desk.NumeroAtual(), valorDlg(QStringLiteral("SELECT numero FROM entrad1")).toInt());
}

// "Não Importar Produtos, Incluir Manualmente depois [F3]": the entry keeps the note's header and its
// items are typed by hand in the grid, which then adds and removes rows as for a typed entry, also when
// opened again later.
TEST_F(DialogosEntrada, NaoImportarItensDeixaIncluirAMao)
{
    perfilFiscalDoAzeite();
    RIDOzNFe nfe;
    configurarNfeDlg(nfe);
    platform::ScriptedMessageBox caixas;
    ServicosDesk s = servicosDaAmostraDlg(nfe);
    bool abriuItens = false;
    s.mostrarDialogo = [&](QDialog& d) {
        if (auto* r = qobject_cast<TFrmEntradaProdutos4*>(&d)) {
            ativarDlg(*r);
            r->findChild<QPushButton*>(QStringLiteral("btnNaoImportar"))->click();
            EXPECT_FALSE(r->Importado());
            return;
        }
        auto* itens = qobject_cast<TFrmEntradaProdutos2*>(&d);
        if (!itens) return;
        abriuItens = true;
        ativarDlg(*itens);
        EXPECT_TRUE(itens->findChild<QPushButton*>(QStringLiteral("btnIncluir"))->isEnabled());
        EXPECT_TRUE(itens->findChild<QPushButton*>(QStringLiteral("btnExcluir"))->isEnabled());
        QTableWidget* g = itens->Grade();
        QTest::keyClick(itens, Qt::Key_F2);
        ASSERT_EQ(g->rowCount(), 1);
        // the new row's code cell is being edited
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g);
        QTest::keyClicks(editor, QStringLiteral("500"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->item(0, TFrmEntradaProdutos2::cProduto)->text(), QStringLiteral("AZEITE DA LOJA"));
    };
    TFrmEntradaProdutos desk(bancoDlg(), ctx, ConfiguracaoEntrada{}, std::move(s));
    ativarDlg(desk);
    caixas.answer(true);  // the release asked
    desk.ImportarXML();
    EXPECT_TRUE(abriuItens);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT xml || ' ' || length(chave_nfe) FROM entrad1")).toString(),
              QStringLiteral("S 44"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT codigo_produto || ' ' || item_manual FROM entrad2")).toString(),
              QStringLiteral("500 S"));

    // Opened again: still typed by hand; a second row added and removed.
    const int n = valorDlg(QStringLiteral("SELECT numero FROM entrad1")).toInt();
    TFrmEntradaProdutos2 grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
    ativarDlg(grade);
    EXPECT_TRUE(grade.Grade()->item(0, TFrmEntradaProdutos2::cCodigo)->flags() & Qt::ItemIsEditable);
    QTest::keyClick(&grade, Qt::Key_F2);
    ASSERT_EQ(grade.Grade()->rowCount(), 2);
    caixas.answer(true);  // "Deseja realmente excluir este registro?"
    grade.Grade()->setCurrentCell(1, TFrmEntradaProdutos2::cQtd);
    QTest::keyClick(&grade, Qt::Key_F3);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad2")).toInt(), 1);

    // The same file again, the entry still unposted (as after a stop between import and posting):
    // the entry is named and, asked, opened on the desk; nothing new is written.
    const int outra = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    desk.Reabrir();
    desk.SelecionarNumero(outra);
    ASSERT_EQ(desk.NumeroAtual(), outra);
    caixas.answer(true);  // the release asked
    caixas.answer(true);  // open the entry
    desk.ImportarXML();
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_EQ(caixas.last().text, ENotaJaImportada(n, false).Message() +
                                      QStringLiteral("\r\nDeseja abrir a entrada %1?").arg(n));
    EXPECT_EQ(desk.NumeroAtual(), n);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad1 WHERE xml = 'S'")).toInt(), 1);
}

// The desk with the comparison on, on an entry typed from the paper invoice: the divergence shown and
// released by the manager, the review binding only to the typed items (the registry's button hidden),
// and the note's item written over the typed one: one item, the note's cost, the user's price.
TEST_F(DialogosEntrada, XmlConfrontadoComEntradaDigitada)
{
    RIDOzNFe nfe;
    configurarNfeDlg(nfe);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome, cnpj) VALUES (8, 'FORNECEDOR DO XML', "
                                       "'06.117.473/0001-50')"),
                        bancoDlg());
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 8}, {QStringLiteral("documento"), 46320},
                                     {QStringLiteral("total"), QStringLiteral("80.00")}});
    Item it;
    it.codigoProduto = 500;
    it.nomeProduto = QStringLiteral("AZEITE DA LOJA");
    it.un = QStringLiteral("UN");
    it.qtd = D("1");
    it.custoUn = it.custoTotal = C("80");
    it.precoVista = it.precoPrazo = C("99.90");
    const int pk = IncluirItem(bancoDlg(), n, it);

    platform::ScriptedMessageBox caixas;
    ServicosDesk s = servicosDaAmostraDlg(nfe);
    s.opcoesImportacao = [] {
        OpcoesImportacao o;
        o.cnpjEmpresa = QStringLiteral("27373722000148");
        o.confrontar = true;
        return o;
    };
    int liberacoes = 0;
    s.liberarGerente = [&liberacoes] {
        ++liberacoes;
        UFuncoesUsuarios::sessao_gerente() = qvrtest::GerenteDeTeste(bancoDlg());
        return true;
    };
    bool revisou = false;
    s.mostrarDialogo = [&](QDialog& d) {
        auto* r = qobject_cast<TFrmEntradaProdutos4*>(&d);
        if (!r) return;
        revisou = true;
        ativarDlg(*r);
        EXPECT_FALSE(r->findChild<QPushButton*>(QStringLiteral("btnCadastroProdutos"))->isVisible());
        QTableWidget* g = r->Grade();
        ASSERT_EQ(g->rowCount(), 1);
        // a registry product that is not one of the typed items is not offered
        digitarCelulaDlg(g, 0, TFrmEntradaProdutos4::cSeuCodigo, QStringLiteral("1"));
        EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
        digitarCelulaDlg(g, 0, TFrmEntradaProdutos4::cSeuCodigo, QStringLiteral("500"));
        EXPECT_EQ(g->item(0, TFrmEntradaProdutos4::cSuaDescricao)->text(), QStringLiteral("AZEITE DA LOJA"));
        QTest::keyClick(r, Qt::Key_F2);
        EXPECT_TRUE(r->Importado());
    };
    TFrmEntradaProdutos desk(bancoDlg(), ctx, ConfiguracaoEntrada{}, std::move(s));
    ativarDlg(desk);
    desk.SelecionarNumero(n);
    caixas.answer(true);  // the signature's release asked
    desk.ImportarXML();
    EXPECT_EQ(liberacoes, 2);  // the signature, then the divergence
    bool aviso = false;
    for (const auto& m : caixas.shown())
        aviso = aviso || m.text == AvisoDivergencias({QStringLiteral("Valor total da entrada menor que o do XML.")});
    EXPECT_TRUE(aviso);
    EXPECT_TRUE(revisou);
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    const auto itens = LerItens(bancoDlg(), n);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].pk, pk);
    EXPECT_EQ(itens[0].custoUn, C("84.90"));
    EXPECT_EQ(itens[0].precoVista, C("99.90"));
    const Cabecalho c = LerCabecalho(bancoDlg(), n);
    EXPECT_EQ(c.total, C("84.90"));
    EXPECT_FALSE(c.chaveNfe.isEmpty());
}

TEST_F(DialogosEntrada, GradeLoteConversaoEPromocaoPelaGrade)
{
    platform::ScriptedMessageBox caixas;
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 7}});
    Item it;
    it.codigoProduto = 1;
    it.nomeProduto = QStringLiteral("CAMISA");
    it.un = QStringLiteral("CX");
    it.qtd = D("10");
    it.custoUn = it.custoSemImposto = C("60");
    it.custoTotal = C("600");
    IncluirItem(bancoDlg(), n, it);

    TFrmEntradaProdutos2 grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
    std::vector<QString> vistos;
    grade.DefinirMostrarDialogo([&](QDialog& d) {
        vistos.push_back(d.windowTitle());
        ativarDlg(d);
        if (auto* g = qobject_cast<TFrmEntradaProdutoGrade*>(&d)) {
            if (g->Lista()->rowCount() > 0) return;  // opened again: kept as it was
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(g, Qt::Key_F2);
                g->Tamanho()->setCurrentIndex(1);
                g->Cor()->setCurrentIndex(1);
                digitarValor(g->Qtd(), QStringLiteral("2"));
                QTest::keyClick(g, Qt::Key_F7);
            }
            EXPECT_EQ(g->Lista()->rowCount(), 1);
            EXPECT_EQ(g->Lista()->item(0, 2)->text(), QStringLiteral("4,000"));
            capturarDlg(*g, QStringLiteral("entrada_grade_item"));
        } else if (auto* l = qobject_cast<TFrmEntradaProdutoLote*>(&d)) {
            QTest::keyClick(l, Qt::Key_F2);
            QTest::keyClicks(l->Lote(), QStringLiteral("ab1"));
            QTest::keyClick(l, Qt::Key_F7);
            EXPECT_EQ(caixas.last().text, kGuiaNaoInformada);
            QTest::keyClicks(l->Guia(), QStringLiteral("g1"));
            digitarValor(l->Qtd(), QStringLiteral("3"));
            QTest::keyClick(l, Qt::Key_F7);
            ASSERT_EQ(l->Lista()->rowCount(), 1);
            EXPECT_EQ(l->Lista()->item(0, 0)->text(), QStringLiteral("AB1"));
        } else if (auto* c = qobject_cast<TFrmConversaoUnEntrada*>(&d)) {
            // A new conversion (CX of 12 UN), the line's 240,00 typed: 48 UN at 5,00; stored when asked.
            c->NovaUnCompra()->setCurrentText(QStringLiteral("CX"));
            digitarValor(c->NovaQtdCompra(), QStringLiteral("1"));
            c->NovaUnVenda()->setCurrentText(QStringLiteral("UN"));
            digitarValor(c->NovaQtdVenda(), QStringLiteral("12"));
            c->NovaOperacao()->setCurrentText(QStringLiteral("*"));
            c->AdicionarConversao();
            digitarValor(c->CustoAtual(), QStringLiteral("240"));
            EXPECT_EQ(c->NovaQtd()->text(), QStringLiteral("48,0000"));
            EXPECT_EQ(c->NovoCusto()->text(), QStringLiteral("5,0000"));
            capturarDlg(*c, QStringLiteral("entrada_conversao_item"));
            caixas.answer(true);
            c->Confirmar();
            EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja salvar a conversão para esse produto?"));
        } else if (auto* p = qobject_cast<TFrmPrecoPromocional*>(&d)) {
            p->Inicio()->setDate(QDate(2026, 3, 10));
            p->Fim()->setDate(QDate(2026, 3, 20));
            digitarValor(p->Preco(), QStringLiteral("4,5"));
            QTest::keyClick(p, Qt::Key_Escape);  // Esc keeps what was typed
        }
    });
    ativarDlg(grade);
    EXPECT_EQ(grade.findChild<QPushButton*>(QStringLiteral("btnCadastroProdutos"))->toolTip(), kDicaCadastroProdutos);
    using G = TFrmEntradaProdutos2;
    grade.Grade()->setCurrentCell(0, G::cQtd);
    grade.findChild<QPushButton*>(QStringLiteral("btnGrade"))->click();
    EXPECT_EQ(grade.Grade()->item(0, G::cQtd)->text(), QStringLiteral("4,00"));
    EXPECT_EQ(grade.Grade()->item(0, G::cCustoTotal)->text(), QStringLiteral("240,00"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT controlar_grade FROM entrad2")).toString(), QStringLiteral("S"));
    grade.findChild<QPushButton*>(QStringLiteral("btnLote"))->click();
    EXPECT_EQ(grade.Grade()->item(0, G::cQtd)->text(), QStringLiteral("3,00"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT controlar_lote FROM entrad2")).toString(), QStringLiteral("S"));
    // back to the grade's 4 for the conversion
    ExcluirLoteItem(bancoDlg(), n, valorDlg(QStringLiteral("SELECT pk FROM entrad_lote")).toInt());
    grade.findChild<QPushButton*>(QStringLiteral("btnGrade"))->click();
    grade.findChild<QPushButton*>(QStringLiteral("btnConversao"))->click();
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT un || ' ' || qtd::numeric(10,2) || ' ' || custo_un::numeric(10,2) || ' ' || "
                                      "custo_total::numeric(10,2) FROM entrad2"))
                  .toString(),
              QStringLiteral("UN 48.00 5.00 240.00"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM produtos_conversao_un WHERE codigo_produto = 1")).toInt(), 1);
    grade.findChild<QPushButton*>(QStringLiteral("btnPromocao"))->click();
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT data_fim_promocao || ' ' || preco_promocao::numeric(10,2) FROM entrad2")).toString(),
              QStringLiteral("2026-03-20 4.50"));
    EXPECT_EQ(vistos.size(), 5u);
    // The previous cost and price stand out on yellow and stay readable on a dark palette.
    for (int c : {G::cCustoAnterior, G::cVistaAnterior}) {
        EXPECT_EQ(grade.Grade()->item(0, c)->data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
        EXPECT_EQ(grade.Grade()->item(0, c)->data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black)) << c;
        EXPECT_NE(grade.Grade()->item(0, c)->data(Qt::ForegroundRole).value<QBrush>().style(), Qt::NoBrush) << c;
    }
    capturarDlg(grade, QStringLiteral("entrada_itens_botoes"));

    // No item: each button says so.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad_grade; DELETE FROM entrad2"), bancoDlg());
    grade.Recarregar();
    grade.findChild<QPushButton*>(QStringLiteral("btnPromocao"))->click();
    EXPECT_EQ(caixas.last().text, kNenhumProduto);
    EXPECT_EQ(vistos.size(), 5u);
}

TEST_F(DialogosEntrada, PesquisaDeEntradasEPesagens)
{
    platform::ScriptedMessageBox caixas;
    const int a = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    const int b = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    ServicosDesk s;
    s.pesquisarEntrada = [a](QWidget*) { return std::optional<int>(a); };
    std::unique_ptr<QWidget> janela;
    s.mostrarJanela = [&janela](QWidget* w) { janela.reset(w); };
    TFrmEntradaProdutos desk(bancoDlg(), ctx, ConfiguracaoEntrada{}, std::move(s));
    ativarDlg(desk);
    desk.SelecionarNumero(b);
    // F6 away from the code fields: the entry looked up becomes the current one.
    desk.findChild<QTableView*>()->setFocus();
    QTest::keyClick(&desk, Qt::Key_F6);
    EXPECT_EQ(desk.NumeroAtual(), a);

    QTest::keyClick(&desk, Qt::Key_F10);
    auto* p = qobject_cast<TFrmEntradaPesagens*>(janela.get());
    ASSERT_TRUE(p);
    ativarDlg(*p);
    QTableWidget* g = p->Grade();
    ASSERT_EQ(g->rowCount(), 1);  // the row that adds one
    digitarCelulaDlg(g, 0, 0, QStringLiteral("CAMINHAO 1"));
    QApplication::processEvents();
    ASSERT_EQ(g->rowCount(), 2);
    digitarCelulaDlg(g, 0, 1, QStringLiteral("1250,125"));
    QApplication::processEvents();
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT numero || ' ' || descricao || ' ' || valor FROM entrad_pesagens")).toString(),
              QStringLiteral("%1 CAMINHAO 1 1250.125").arg(a));
    // A weight that is not a number: said, nothing changed.
    digitarCelulaDlg(g, 0, 1, QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Peso inválido em \"Peso\" !"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT valor FROM entrad_pesagens")).toString(), QStringLiteral("1250.125"));
}

// An item included in an unposted entry whose commit's answer is lost, the connection not made
// again (the server out of reach), the server having written it: the clerk reads that whether it
// was saved is not known and what to check, never the unexpected error that had it included again
// (the posting would count it twice in the stock).
TEST_F(DialogosEntrada, InclusaoDeDesfechoIncertoNaoEDitaFalha)
{
    platform::ScriptedMessageBox caixas;
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("entrada_incerta"), [&](QSqlDatabase db) {
        Item it;
        it.qtd = Decimal::fromInt(1);
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        EXPECT_FALSE(ExecutarAcaoEntrada([&] { IncluirItem(db, n, it); }));
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_TRUE(caixas.last().text.startsWith(
        QStringLiteral("A conexão com o banco de dados caiu enquanto a entrada era gravada e não pôde ser refeita: ")))
        << caixas.last().text.toStdString();
    EXPECT_FALSE(caixas.last().text.contains(QStringLiteral("inesperado")));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad2 WHERE numero = %1").arg(n)).toInt(), 1);
}

TEST_F(DialogosEntrada, LayoutDaGradeGuardado)
{
    QTemporaryDir pasta;
    const QByteArray antes = qgetenv("QVR_DATA_DIR");
    qputenv("QVR_DATA_DIR", pasta.path().toUtf8());
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    using G = TFrmEntradaProdutos2;
    {
        G grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
        grade.Grade()->horizontalHeader()->resizeSection(G::cProduto, 333);
        grade.Grade()->horizontalHeader()->moveSection(G::cQtd, 1);
        grade.reject();
    }
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath(QStringLiteral("ConfgridEntradProd.ini"))));
    G outra(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
    EXPECT_EQ(outra.Grade()->horizontalHeader()->sectionSize(G::cProduto), 333);
    EXPECT_EQ(outra.Grade()->horizontalHeader()->visualIndex(G::cQtd), 1);
    EXPECT_TRUE(outra.Grade()->isColumnHidden(G::cEstoque));
    qputenv("QVR_DATA_DIR", antes);
}

// After the price question the keyboard is the grid's again: the next cell is typed without a click.
TEST_F(DialogosEntrada, GradeDeItensFicaComOTecladoDepoisDaPergunta)
{
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 7}});
    Item it;
    it.codigoProduto = 500;
    it.nomeProduto = QStringLiteral("AZEITE DA LOJA");
    it.un = QStringLiteral("UN");
    it.qtd = D("1");
    it.custoUn = it.custoSemImposto = C("1");
    it.custoTotal = C("1");
    IncluirItem(bancoDlg(), n, it);

    using G = TFrmEntradaProdutos2;
    G grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
    grade.resize(1300, 600);
    ativarDlg(grade);
    QTableWidget* g = grade.Grade();
    PerguntaModal perguntas;
    digitarCelulaDlg(g, 0, G::cCustoUn, QStringLiteral("2"));
    ASSERT_EQ(perguntas.textos, std::vector<QString>{kPerguntaAtualizarPreco});
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, G::cCustoUn)->text(), QStringLiteral("2,00"));
    // The window manager gives the grid's window back its activation once the box is gone.
    ativarDlg(grade);
    ASSERT_EQ(QApplication::focusWidget(), g);
    // Enter went on to the quantity beside it, question or not: typed where the keyboard is.
    EXPECT_EQ(g->currentColumn(), static_cast<int>(G::cQtd));
    QTest::keyClick(QApplication::focusWidget(), '3');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, G::cQtd)->text(), QStringLiteral("3,00"));
    EXPECT_DOUBLE_EQ(valorDlg(QStringLiteral("SELECT qtd FROM entrad2 WHERE numero = %1").arg(n)).toDouble(), 3.0);
}

// The lot dialog typed as a user does, Enter from field to field: the lot number has room for what
// it holds, the validity typed day, month and year is kept, and the row shows all four.
TEST_F(DialogosEntrada, LoteDigitadoPeloTeclado)
{
    platform::ScriptedMessageBox caixas;
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 7}});
    Item it;
    it.codigoProduto = 1;
    it.nomeProduto = QStringLiteral("CAMISA");
    it.un = QStringLiteral("CX");
    it.qtd = D("1");
    IncluirItem(bancoDlg(), n, it);
    TFrmEntradaProdutoLote l(bancoDlg(), n, LerItens(bancoDlg(), n)[0], false);
    ativarDlg(l);
    QTest::keyClick(&l, Qt::Key_F2);
    ASSERT_TRUE(l.Lote()->hasFocus());
    // room for a lot number of twelve characters at the dialog's own size
    EXPECT_GE(l.Lote()->width(), l.Lote()->fontMetrics().horizontalAdvance(QStringLiteral("L2612A-2027X")));
    EXPECT_GE(l.Guia()->width(), l.Guia()->fontMetrics().horizontalAdvance(QStringLiteral("G0012026")));
    EXPECT_GE(l.Qtd()->width(), l.Qtd()->fontMetrics().horizontalAdvance(QStringLiteral("1.000,00")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("L2612A"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31012027"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(l.Validade()->date(), QDate(2027, 1, 31));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G001"));
    QTest::keyClick(&l, Qt::Key_F7);
    EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    ASSERT_EQ(l.Lista()->rowCount(), 1);
    QStringList linha;
    for (int c = 0; c < 4; ++c) linha << l.Lista()->item(0, c)->text();
    EXPECT_EQ(linha.join(u'|'), QStringLiteral("L2612A|31/01/2027|6,00|G001"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT validade FROM entrad_lote")).toDate(), QDate(2027, 1, 31));
    // a validity passed over with Enter stays empty
    QTest::keyClick(&l, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("L2612B"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G002"));
    QTest::keyClick(&l, Qt::Key_F7);
    ASSERT_EQ(l.Lista()->rowCount(), 2);
    linha.clear();
    for (int c = 0; c < 4; ++c) linha << l.Lista()->item(1, c)->text();
    EXPECT_EQ(linha.join(u'|'), QStringLiteral("L2612B||4,00|G002"));
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT count(*) FROM entrad_lote WHERE validade IS NULL")).toInt(), 1);
    capturarDlg(l, QStringLiteral("entrada_lote_teclado"));
}

// The cost typed, Tab, the quantity typed, Tab: each value lands in its own column and the cost
// stays what was typed; only the cost asks about the price (answered No), the quantity never does.
TEST_F(DialogosEntrada, CustoTabQuantidadeTabCadaUmNaSuaColuna)
{
    using G = TFrmEntradaProdutos2;
    struct Caso {
        const char* custo;
    };
    for (const Caso& c : {Caso{"1"}, Caso{"4"}}) {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1"), bancoDlg());
        const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
        AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 7}});
        Item it;
        it.codigoProduto = 500;
        it.nomeProduto = QStringLiteral("AZEITE DA LOJA");
        it.un = QStringLiteral("UN");
        it.qtd = D("1");
        it.custoUn = it.custoSemImposto = C("1");
        it.custoTotal = C("1");
        IncluirItem(bancoDlg(), n, it);
        G grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
        grade.resize(1300, 600);
        ativarDlg(grade);
        QTableWidget* g = grade.Grade();
        PerguntaModal perguntas;
        g->setFocus();
        g->setCurrentCell(0, G::cCustoUn);
        for (const QString& texto : {QString::fromLatin1(c.custo), QStringLiteral("20")}) {
            for (const QChar ch : texto) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());  // the first opens the editor
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QApplication::processEvents();
            ativarDlg(grade);  // the window manager gives the window back its activation after a box
        }
        EXPECT_LE(perguntas.textos.size(), 1u) << c.custo;
        for (const QString& t : perguntas.textos) EXPECT_EQ(t, kPerguntaAtualizarPreco);
        EXPECT_EQ(g->item(0, G::cCustoUn)->text(), QString::fromLatin1(c.custo) + QStringLiteral(",00")) << c.custo;
        EXPECT_EQ(g->item(0, G::cQtd)->text(), QStringLiteral("20,00")) << c.custo;
        EXPECT_EQ(valorDlg(QStringLiteral("SELECT qtd::text || '|' || custo_total::text FROM entrad2 WHERE numero = %1").arg(n))
                      .toString(),
                  QStringLiteral("20.00000|%1.00").arg(20 * QString::fromLatin1(c.custo).toInt()))
            << c.custo;
    }
}

// F2, the product's GTIN (or its reference, or its code) and Enter find it as the counter does; the
// cost, Enter (the price question answered No) and the quantity, Enter: each figure in its cell.
TEST_F(DialogosEntrada, ProdutoPeloGtinECustoEnterQuantidadeEnter)
{
    using G = TFrmEntradaProdutos2;
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins, icms) "
                                       "VALUES (951, 1102, '000', '99', '50', '50', 18) ON CONFLICT DO NOTHING;"
                                       "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, juros, preco_vista, "
                                       "preco_prazo, ativo, codigo_perfil_fiscal, codigo_ean, referencia1) VALUES (600, "
                                       "'OLEO DE SOJA', 'UN', 0, 10, 20, 0, 12, 12, true, 951, '7891234567895', 'OLEO-1')"),
                        bancoDlg());
    for (const char* digitado : {"7891234567895", "oleo-1", "600"}) {
        SCOPED_TRACE(digitado);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1"), bancoDlg());
        const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
        AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 7}});
        G grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
        grade.resize(1300, 600);
        ativarDlg(grade);
        QTableWidget* g = grade.Grade();
        PerguntaModal perguntas;
        QTest::keyClick(&grade, Qt::Key_F2);
        ASSERT_EQ(g->rowCount(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digitado));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(g->item(0, G::cCodigo)->text(), QStringLiteral("600"));
        EXPECT_EQ(g->item(0, G::cProduto)->text(), QStringLiteral("OLEO DE SOJA"));
        for (const char* texto : {"18", "50"}) {
            for (const char* ch = texto; *ch; ++ch) QTest::keyClick(QApplication::focusWidget(), *ch);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            QApplication::processEvents();
            ativarDlg(grade);  // the window manager gives the window back its activation after a box
        }
        EXPECT_EQ(perguntas.textos, std::vector<QString>{kPerguntaAtualizarPreco});
        EXPECT_EQ(g->item(0, G::cCustoUn)->text(), QStringLiteral("18,00"));
        EXPECT_EQ(g->item(0, G::cQtd)->text(), QStringLiteral("50,00"));
        EXPECT_EQ(valorDlg(QStringLiteral("SELECT codigo_produto || '|' || qtd::numeric(10,2) || '|' || custo_un::numeric(10,2) "
                                          "|| '|' || custo_total FROM entrad2 WHERE numero = %1")
                               .arg(n))
                      .toString(),
                  QStringLiteral("600|50.00|18.00|900.00"));
    }
}

// F6 on a new row's code and the product's name typed right behind it, the search's F6 and Alt+C,
// all before the search window has the focus: the product found is the row's.
TEST_F(DialogosEntrada, PesquisaDoProdutoTomaONomeDigitadoAtrasDoF6)
{
    perfilFiscalDoAzeite();
    platform::ScriptedMessageBox caixas;
    const int n = CriarEntrada(bancoDlg(), QStringLiteral("MARIA"), ctx.hoje);
    AlterarCabecalho(bancoDlg(), n, {{QStringLiteral("codigo_fornecedor"), 7}});
    TFrmEntradaProdutos2 grade(bancoDlg(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"));
    grade.resize(1300, 600);
    ativarDlg(grade);
    qvrtest::Balconista conferente(grade.windowHandle(), QStringLiteral("F2 F6 AZEITE F6 Alt+C ~200"));
    ASSERT_TRUE(conferente.Digitar());
    EXPECT_EQ(conferente.abertasAoFim, QStringList());
    EXPECT_EQ(valorDlg(QStringLiteral("SELECT string_agg(codigo_produto::text, ',') FROM entrad2 WHERE numero = %1").arg(n))
                  .toString(),
              QStringLiteral("500"));
}
