// The windows the sale screen opens in front of itself by a key (price check, withdrawal, supply,
// receipt of accounts, closing), driven as a cashier types: the key and what follows it at once,
// before the window manager has handed the new window the focus.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "cash/ui/frm_fechamento_caixa.h"
#include "cash/ui/frm_movimento_caixa.h"
#include "platform/messagebox.h"
#include "products/ui/frmconsultapreco.h"
#include "products/ui/registro.h"
#include "sales/receipts/ui/frm_recebimento_conta.h"
#include "sales/receipts/ui/menu_recebimento.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "support/balconista.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using funcoes::ExecuteSQL;

namespace {

const QDate kHojeFT(2026, 3, 10);
constexpr int kEstacaoFT = 4;

QSqlDatabase bancoFT() { return QSqlDatabase::database(QStringLiteral("formularios_da_tela")); }
QString textoFT(const QString& sql) { return funcoes::ValorSQL(sql, {}, bancoFT()).toString(); }

struct MenuFT : UFuncoesCaixa::MenuCaixa {
    std::map<QString, std::function<void()>> entradas;
    void Adicionar(const QString& e, std::function<void()> a) override { entradas[e] = std::move(a); }
};

struct CaixaFT : UFuncoesCaixa::HostCaixa {
    int UsuarioId() override { return 5; }
    QString UsuarioLogin() override { return QStringLiteral("ana"); }
};

// The window of that class the keys opened, on screen.
template <class Janela>
Janela* aberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<Janela*>(w); j && j->isVisible()) return j;
    return nullptr;
}

class FormulariosDaTela : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("formularios_da_tela"));
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeFT, QTime(15, 20, 0)); });
        funcoes::vParametrosEstacao = QString::number(kEstacaoFT);
        ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(kEstacaoFT), db).isEmpty());
        produtos_ui::RegistrarFormularios([] { return bancoFT(); }, kEstacaoFT);
        static MenuFT menu;
        RecebimentoConta::RegistrarMenuRecebimento(menu, [] { return bancoFT(); });
    }
    void SetUp() override
    {
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoFT), bancoFT());
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM parametros_venda WHERE estacao = 4; DELETE FROM parametros_produtos WHERE estacao = 4; "
                       "DELETE FROM parametros_gerais_movimento WHERE estacao = 4; DELETE FROM parametros_caixa WHERE "
                       "estacao = 4; DELETE FROM caimov_formas_pagamentos; DELETE FROM caimov4; DELETE FROM caimov2; "
                       "DELETE FROM caimov1; DELETE FROM receber; DELETE FROM tabela_preco_produtos; DELETE FROM "
                       "nome_tabela_preco; DELETE FROM produtos; DELETE FROM clientes; "
                       "DELETE FROM vendedores; DELETE FROM caixa;"
                       "INSERT INTO clientes (codigo, nome, pontos, credito_compra, limite) VALUES (1, 'CONSUMIDOR', 0, "
                       "0, 0), (2, 'ANA', 0, 0, 0);"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0);"
                       "INSERT INTO parametros_venda (estacao, iniciar_venda_tipo, iniciar_codigo_cliente, "
                       "codigo_cliente, iniciar_codigo_vendedor, codigo_vendedor, controlar_cartoes) "
                       "VALUES (4, 'V', 'S', 1, 'S', 1, 'N');"
                       "INSERT INTO parametros_produtos (estacao) VALUES (4);"
                       "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) VALUES (4, 'A');"
                       "INSERT INTO parametros_caixa (estacao, juros_mensal, dias_carencia, juros_multa, "
                       "dias_carencia_multa, tipo_rec_parc) VALUES (4, 0, 0, 0, 0, 'A');"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, preco_prazo, "
                       "custo, balanca, usa_tabela_preco) VALUES (302, 'FEIJAO', 'UN', 1000, 0, true, 200.00, 200.00, 50, 'N', "
                       "'N'), (303, 'OLEO', 'UN', 1000, 0, true, 9.00, 9.00, 5, 'N', 'S');"
                       "INSERT INTO nome_tabela_preco (nome, comissao) VALUES ('ATACADO', 2), ('VAREJO', 0);"
                       "INSERT INTO tabela_preco_produtos (codigo_produto, tabela, preco, qtd) VALUES (303, "
                       "'ATACADO', 3.50, 10), (303, 'VAREJO', 4.00, 1);"
                       "INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, "
                       "documento_vendas, abc, valor, recebido, valor_t_parc, estacao) VALUES "
                       "(2, 'ANA', '2026-02-01', '2026-03-01', 501, 501, '1/2', 100, 'N', 0, 4), "
                       "(2, 'ANA', '2026-02-01', '2026-04-01', 501, 501, '2/2', 50, 'N', 0, 4)"),
                   bancoFT());
        UFuncoesCaixa::vNumeroCaixa =
            funcoes::ValorSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES "
                                             "('2026-03-10', 1, 'N', 4, 0) RETURNING numero"),
                              {}, bancoFT())
                .toInt();
        UFuncoesCaixa::vTurno = 1;
        UFuncoesCaixa::DefinirHost(&host);
        UFuncoesUsuarios::LiberacaoAcao() = [](const QString&) { return true; };
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tela.reset();
        UFuncoesUsuarios::LiberacaoAcao() = {};
        UFuncoesCaixa::DefinirHost(nullptr);
    }

    CaixaFT host;
    std::unique_ptr<TelaVenda::TFrmInclusaoVendas> tela;
};

}  // namespace

// Each window the screen opens by a key takes what is typed right behind that key (it reached the
// screen, which the window blocks, and was dropped): the figures reach its first field, its Enter
// and its button's letter act, and what it posts is in the tables.
TEST_F(FormulariosDaTela, TeclasDigitadasAtrasDaTeclaChegamAJanela)
{
    struct Caso {
        const char* teclas;
        std::function<void()> noFim;   // read while the window is still open, if it is
        std::function<void()> depois;              // once the keys are typed
        int sim = 0;                               // questions answered Sim
    };
    QString pesquisa;
    int produtos = -1;
    const Caso casos[] = {
        {"Ctrl+F11 FEIJAO Return",
         [&] {
             if (auto* d = aberta<TFrmConsultaPrecoProdutos>()) {
                 pesquisa = d->pesquisar_por->text();
                 // the name is searched in the background
                 QTest::qWaitFor([d] { return d->Produtos->rowCount() > 0; }, 5000);
                 produtos = d->Produtos->rowCount();
             }
         },
         [&] {
             EXPECT_EQ(pesquisa, QStringLiteral("FEIJAO"));
             EXPECT_EQ(produtos, 1);
         }},
        {"Alt+F8 50 Return Alt+C ~200", {},
         [] {
             EXPECT_EQ(textoFT(QStringLiteral("SELECT string_agg(total::text, '|') FROM caimov1 WHERE operacao = 'G'")),
                       QStringLiteral("50.00"));
             EXPECT_EQ(aberta<UFuncoesCaixa::TFrmMovimentoCaixa>(), nullptr) << "closed after one withdrawal";
         }},
        {"Alt+F9 30 Return Alt+C ~200", {},
         [] {
             EXPECT_EQ(textoFT(QStringLiteral("SELECT string_agg(total::text, '|') FROM caimov1 WHERE operacao = 'U'")),
                       QStringLiteral("30.00"));
             EXPECT_EQ(aberta<UFuncoesCaixa::TFrmMovimentoCaixa>(), nullptr) << "closed after one supply";
         }},
        {"Alt+F10 2 Return Return", {},
         [] {
             auto* f = aberta<RecebimentoConta::TFrmRecebimentoConta>();
             ASSERT_NE(f, nullptr);
             EXPECT_EQ(f->codigo_cliente->text(), QStringLiteral("2"));
             EXPECT_EQ(f->GridReceber->model()->rowCount(), 2) << "the account opened";
         }},
        // a product priced by table: the picker its code opens takes the row chosen right behind
        {"303 Return Down Esc", {},
         [] {
             EXPECT_EQ(aberta<TFrmTabelaPrecos>(), nullptr);
             EXPECT_EQ(textoFT(QStringLiteral("SELECT string_agg(codigo_produto || ':' || nome_tabela_preco || ':' || "
                                              "qtd::numeric(14,3) || ':' || valor_un::numeric(14,2), ' ') FROM "
                                              "tmpvendas2_4")),
                       QStringLiteral("303:VAREJO:1.000:4.00"));
         }},
        {"Alt+F11 Alt+C ~200", {},
         [] {
             EXPECT_EQ(textoFT(QStringLiteral("SELECT fechado FROM caixa WHERE numero = %1").arg(UFuncoesCaixa::vNumeroCaixa)),
                       QStringLiteral("S"));
         },
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        SetUp();
        platform::ScriptedMessageBox caixas;
        for (int i = 0; i < c.sim; ++i) caixas.answer(true);
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoFT());
        tela->show();
        QApplication::setActiveWindow(tela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        qvrtest::Balconista balconista(tela->windowHandle(), QString::fromLatin1(c.teclas));
        balconista.antesDeFechar = c.noFim;
        ASSERT_TRUE(balconista.Digitar());
        QTest::qWait(50);
        QStringList textos;
        for (const auto& m : caixas.shown()) textos << m.text;
        SCOPED_TRACE(textos.join(u'|').toStdString());
        c.depois();
        TearDown();
    }
}
