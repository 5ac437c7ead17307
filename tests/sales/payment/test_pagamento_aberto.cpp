// The payment of the open sale against the migrated database: the sale screen driven by keys (codes
// scanned, the options menu's shortcuts with their rights, Esc held or repeated), the payment state's
// confirmation rules, and the posting it hands to, compared table by table.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "products/estoque.h"
#include "registries/controlador.h"
#include "registries/ui/fabrica.h"
#include "registries/ui/formregistro.h"
#include "sales/payment/pagamento_aberto.h"
#include "finance/slips/ui/frm_criacao_boletos.h"
#include "sales/payment/ui/frm_inclusao_formas_pagamentos.h"
#include "sales/payment/ui/frm_inclusao_vendas2.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"
#include "sales/maintenance/ui/frm_manutencao_vendas.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/screen/pedido_web.h"
#include "sales/screen/puxar_venda.h"
#include "sales/screen/ui/frm_importacao_pedidos.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/ui/frm_inclusao_vendas_obs.h"
#include "sales/screen/ui/frm_pesquisa_oroscos.h"
#include "shell/estacao.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/sem_caixas.h"
#include "support/balconista.h"
#include "support/testdb.h"
#include "support/venda/cluster_duravel.h"
#include "support/usuario_teste.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QWindow>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlField>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <iostream>
#include <functional>
#include <memory>
#include <optional>

#include "support/esperas.h"

using PagamentoVenda::PagamentoAberto;
using TelaVenda::VendaAberta;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

const QDate kHojePG(2026, 3, 10);
constexpr int kEstacaoPG = 4;

QSqlDatabase bancoPG() { return QSqlDatabase::database(QStringLiteral("pagamento_aberto")); }
QString textoPG(const QString& sql) { return ValorSQL(sql, {}, bancoPG()).toString(); }
Currency MP(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

QStringList textosPG(const platform::ScriptedMessageBox& caixas)
{
    QStringList r;
    for (const auto& m : caixas.shown()) r << m.text;
    return r;
}

// The payment window on screen (modal to the screen, whatever way it was opened).
PagamentoVenda::TFrmInclusaoVendas2* pagamentoAberto()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<PagamentoVenda::TFrmInclusaoVendas2*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Shows a window and waits until it takes the keys.
bool ativar(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// The sale screen opened in the area of a main window that takes the keys, as the menu opens it
// (freed when closed); none when the window never takes them.
QPointer<TelaVenda::TFrmInclusaoVendas> telaNaArea(QMainWindow& principal)
{
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    if (!ativar(&principal)) return nullptr;
    QPointer<TelaVenda::TFrmInclusaoVendas> t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    t->setAttribute(Qt::WA_DeleteOnClose);
    funcoes::MostrarNaAreaMdi(mdi, t);
    return t;
}

// The station as a pharmacy's while it lives.
struct CaixaDeFarmacia : UFuncoesCaixa::HostCaixa {
    CaixaDeFarmacia() { UFuncoesCaixa::DefinirHost(this); }
    ~CaixaDeFarmacia() { UFuncoesCaixa::DefinirHost(nullptr); }
    int RamoAtividade() override { return 4; }
};

// A picture of a window for the manual, when the run asks for them.
void capturar(QWidget* w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// The tables a posted sale changes; anything else moving is a fault.
const QSet<QString> kTabelasDaVenda = {
    QStringLiteral("vendas1"),          QStringLiteral("vendas2"),        QStringLiteral("vendas3"),
    QStringLiteral("receber"),          QStringLiteral("produtos"),       QStringLiteral("produtos_estoque"),
    QStringLiteral("tab_produtos_audit"), QStringLiteral("clientes"),     QStringLiteral("contadores_dia"),
    QStringLiteral("vendas_formas_pagamentos"), QStringLiteral("caimov1"), QStringLiteral("caimov_formas_pagamentos"),
    QStringLiteral("tmpvendas1_4"),     QStringLiteral("tmpvendas2_4"),   QStringLiteral("tmpvendas3_4"),
    QStringLiteral("tmpvendasformaspagamento_4")};

class PagamentoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("pagamento_aberto"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojePG, QTime(15, 20, 0)); });
        funcoes::vParametrosEstacao = QString::number(kEstacaoPG);
        UFuncoesCaixa::vNumeroCaixa = 1;
        UFuncoesCaixa::vTurno = 1;
        ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(kEstacaoPG), db).isEmpty());
    }
    void SetUp() override
    {
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
        // the audit copy only takes rows from the stations: emptied as the administrator
        // (the trail of removed items outlives its products and names its seller: the administrator
        // empties it before the sellers go)
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit; DELETE FROM logexclusoesvenda"), bancoPG());
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM vendas3web; DELETE FROM vendas2web; DELETE FROM vendas1web; "
                       "DELETE FROM parametros_venda WHERE estacao = 4; DELETE FROM parametros_produtos WHERE estacao = "
                       "4; DELETE FROM parametros_gerais_movimento WHERE estacao = 4; DELETE FROM caimov4; DELETE FROM caimov2; DELETE FROM parametros_caixa "
                       "WHERE estacao = 4; DELETE FROM saldo_cashback; DELETE FROM vendas_cashback; DELETE FROM "
                       "cashback_config; DELETE FROM caimov_formas_pagamentos; DELETE "
                       "FROM caimov1; DELETE FROM vendas_formas_pagamentos; DELETE FROM vendas3; DELETE FROM receber; "
                       "DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM produtos_estoque; DELETE FROM produtos_kit; DELETE FROM produtos; DELETE FROM clientes; DELETE FROM vendedores; "
                       "DELETE FROM caixa; DELETE FROM parcelas;"
                       "INSERT INTO clientes (codigo, nome, pontos, credito_compra, limite) VALUES (1, 'CONSUMIDOR', 0, "
                       "0, 0), (2, 'ANA', 0, 0, 0);"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0);"
                       "INSERT INTO parametros_venda (estacao, iniciar_venda_tipo, iniciar_codigo_cliente, "
                       "codigo_cliente, iniciar_codigo_vendedor, codigo_vendedor, controlar_cartoes, "
                       "total_desconto_permitido) VALUES (4, 'V', 'S', 1, 'S', 1, 'N', 10);"
                       "INSERT INTO parametros_produtos (estacao) VALUES (4);"
                       "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) VALUES (4, 'A');"
                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 4, 1);"
                       "INSERT INTO parcelas (descricao, parc1, parc2) VALUES ('30/60', 30, 60);"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, preco_prazo, "
                       "custo, balanca) VALUES (301, 'ARROZ', 'UN', 1000, 0, true, 25.00, 25.00, 10, 'N'), "
                       "(302, 'FEIJAO', 'UN', 1000, 0, true, 200.00, 200.00, 50, 'N')"),
                   bancoPG());
        UFuncoesUsuarios::LiberacaoAcao() = [this](const QString& acao) {
            pedidos << acao;
            return !recusados.contains(acao);
        };
    }
    void TearDown() override
    {
        tela.reset();
        venda.reset();
        UFuncoesUsuarios::LiberacaoAcao() = {};
        UFuncoesUsuarios::DialogoGerente() = {};
    }

    VendaAberta& abrir(int itens100 = 4)
    {
        venda = std::make_unique<VendaAberta>(bancoPG(), kEstacaoPG);
        EXPECT_TRUE(venda->Abrir());
        venda->IniciarVenda(false);
        for (int i = 0; i < itens100; ++i) venda->IncluirProduto(QStringLiteral("301"));
        return *venda;
    }

    // No table or room but those `antes` makes, and a new sale that takes up table or room `numero`.
    bool carregarMesa(UFuncoesVendas::TipoMesa tipo, int numero, const QString& antes)
    {
        ExecuteSQL(QStringLiteral("DELETE FROM mesa3; DELETE FROM mesa2; DELETE FROM mesa1; DELETE FROM apartamentos2; "
                                  "DELETE FROM reservas; DELETE FROM apartamentos1; INSERT INTO servicos (codigo, nome, "
                                  "valor) VALUES (902, 'DIARIA', 100) ON CONFLICT DO NOTHING;") +
                       antes,
                   bancoPG());
        venda.reset();
        abrir(0);
        return tipo == UFuncoesVendas::TipoMesa::Mesa ? TelaVenda::EfetuarVendaMesa(*venda, numero)
                                                       : TelaVenda::EfetuarVendaApto(*venda, numero);
    }

    // Pays through the state with the amounts given and posts; returns the result.
    PagamentoVenda::ResultadoPagamento pagar(const std::function<void(PagamentoAberto&)>& preencher)
    {
        PagamentoVenda::ContextoPagamento c;
        c.abrirGaveta = [this] { ++gavetas; };
        c.dialogo = [&](PagamentoAberto& p) {
            preencher(p);
            if (!p.continuarVenda && !p.Confirmar()) p.Retornar();
        };
        return PagamentoVenda::PagtosClick(*venda, c);
    }

    // Pays the screen's sale with the cash given and posts it.
    PagamentoVenda::ResultadoPagamento pagarTelaEmDinheiro(Currency dinheiro)
    {
        PagamentoVenda::ContextoPagamento c;
        c.abrirGaveta = [] {};
        c.dialogo = [dinheiro](PagamentoAberto& p) {
            p.DefinirValor(QStringLiteral("DINHEIRO"), dinheiro);
            if (!p.Confirmar()) p.Retornar();
        };
        return PagamentoVenda::PagtosClick(tela->Venda(), c);
    }

    std::unique_ptr<VendaAberta> venda;
    std::unique_ptr<TelaVenda::TFrmInclusaoVendas> tela;
    QStringList pedidos, recusados;
    int gavetas = 0;
};

// Cash-page payments of a 100.00 sale: what posts, with its change, and what is refused.
TEST_F(PagamentoTeste, PaginaAVista)
{
    struct Caso {
        const char* dinheiro;
        const char* cartao;
        bool lancado;
        const char* recusa;
        const char* gravado;  // dinheiro|cartao|troco of the posted sale
    };
    const Caso casos[] = {
        {"50", "60", true, "", "50.00|60.00|10.00"},
        {"0", "110", false, "Pagamento no cartão não pode conter troco!", ""},
        {"80", "0", false, "Venda A Vista não Pode Deixar Débito !", ""},
        {"100", "0", true, "", "100.00|0.00|0.00"},
        // each amount fits its column, the change they leave does not: refused naming them, nothing written
        {"810222316963", "744814701922", false,
         "Os valores de \"Dinheiro\" e \"Cartão\" passam do total mais do que cabe em \"Troco\" (até "
         "999.999.999.999,99) ! Corrija-os.",
         ""},
        {"999999999999.99", "100.01", false,
         "Os valores de \"Dinheiro\" e \"Cartão\" passam do total mais do que cabe em \"Troco\" (até "
         "999.999.999.999,99) ! Corrija-os.",
         ""},
        {"999999999999.99", "0", true, "", "999999999999.99|0.00|999999999899.99"},
    };
    for (const Caso& c : casos) {
        platform::ScriptedMessageBox caixas;
        abrir();
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(bancoPG());
        const auto r = pagar([&](PagamentoAberto& p) {
            p.DefinirValor(QStringLiteral("DINHEIRO"), MP(c.dinheiro));
            p.DefinirValor(QStringLiteral("CARTAO"), MP(c.cartao));
        });
        EXPECT_EQ(r.lancado, c.lancado) << c.dinheiro << "+" << c.cartao << ": " << r.mensagem.toStdString();
        if (c.lancado) {
            EXPECT_EQ(textoPG(QStringLiteral("SELECT dinheiro || '|' || cartao || '|' || troco FROM vendas1 WHERE "
                                             "numero = %1")
                                  .arg(r.numero)),
                      QString::fromLatin1(c.gravado));
            EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Venda lançada com sucesso!")));
            const QStringList fora = qvrtest::Diferencas(antes, qvrtest::Retratar(bancoPG()), kTabelasDaVenda);
            EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char('\n')).toStdString();
            // The next sale waits, empty.
            EXPECT_TRUE(venda->Itens().empty());
        } else {
            EXPECT_TRUE(textosPG(caixas).contains(QString::fromUtf8(c.recusa))) << textosPG(caixas).join('|').toStdString();
            EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(bancoPG())).isEmpty());
            EXPECT_EQ(venda->Itens().size(), 4u);
        }
        venda.reset();
        ExecuteSQL(QStringLiteral("DELETE FROM vendas_formas_pagamentos; DELETE FROM vendas2; DELETE FROM vendas1; "
                                  "DELETE FROM receber"),
                   bancoPG());
    }
    // the drawer opens once for each sale posted
    EXPECT_EQ(gavetas, std::count_if(std::begin(casos), std::end(casos), [](const Caso& c) { return c.lancado; }));
}

TEST_F(PagamentoTeste, PaginaAPrazo)
{
    platform::ScriptedMessageBox caixas;
    abrir();
    // CONSUMIDOR never buys on credit.
    auto r = pagar([](PagamentoAberto& p) {
        p.MudarPagina(PagamentoVenda::Pagina::Prazo);
        p.EscolherPlano(QStringLiteral("30/60"));
    });
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(textosPG(caixas).contains(
        QStringLiteral("Impossível efetuar venda a prazo para cliente CONSUMIDOR, operação cancelada!")));
    venda->DefinirCliente(2, QStringLiteral("ANA"));
    caixas.clear();
    r = pagar([](PagamentoAberto& p) {
        p.MudarPagina(PagamentoVenda::Pagina::Prazo);
        std::vector<PagamentoVenda::Parcela> parcelas = {{kHojePG.addDays(30), MP("99.99"), 1}};
        p.DefinirParcelas(parcelas);
    });
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("A Soma Do Parcelamento não Confere Com O Total Da Venda !")});
    r = pagar([](PagamentoAberto& p) {
        p.MudarPagina(PagamentoVenda::Pagina::Prazo);
        ASSERT_TRUE(p.EscolherPlano(QStringLiteral("30/60")));
    });
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT tipo || '|' || total FROM vendas1 WHERE numero = %1").arg(r.numero)),
              QStringLiteral("P|100.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(vencimento || ':' || valor, ' ' ORDER BY vencimento) FROM "
                                     "receber WHERE documento = %1")
                          .arg(r.numero)),
              QStringLiteral("2026-04-10:50.00 2026-05-10:50.00"));
    EXPECT_EQ(gavetas, 0);  // no drawer for a credit sale
}

TEST_F(PagamentoTeste, LimiteDoClienteEDescontoDoPermitido)
{
    ExecuteSQL(QStringLiteral("UPDATE clientes SET limite = 500 WHERE codigo = 2; INSERT INTO receber (codigo_cliente, "
                              "valor, recebido, documento, abc, historico) VALUES (2, 450, 'N', 0, '1/1', 'X')"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir();
    venda->DefinirCliente(2, QStringLiteral("ANA"));
    venda->AlterarTipoVenda();
    caixas.answer(false);
    const auto r = pagar([](PagamentoAberto&) { FAIL() << "the dialog opened"; });
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(textosPG(caixas), QStringList{TelaVenda::kPerguntaLimite});
    ExecuteSQL(QStringLiteral("UPDATE clientes SET limite = 0 WHERE codigo = 2"), bancoPG());
    caixas.clear();
    pagar([](PagamentoAberto& p) { p.Retornar(); });
    EXPECT_TRUE(caixas.shown().empty());  // a limit of 0 is none
    // 10 % of 200.00 is allowed; a cent more asks a manager.
    venda.reset();
    abrir(0);
    venda->IncluirProduto(QStringLiteral("302"));
    int gerente = 0;
    UFuncoesUsuarios::DialogoGerente() = [&gerente] {
        ++gerente;
        return false;
    };
    pagar([&](PagamentoAberto& p) {
        p.DefinirDesconto(MP("20.00"));
        EXPECT_EQ(p.Total(), MP("180.00"));
        EXPECT_EQ(gerente, 0);
        p.DefinirDesconto(MP("20.01"));
        EXPECT_EQ(gerente, 1);
        EXPECT_EQ(p.Total(), MP("200.00"));
        p.Retornar();
    });
}

// The customer's credit limit held this sale on instalments when its payment was confirmed, and
// another station's sale to the same customer took it before the posting: the posting refuses it,
// the sale still whole on the screen; paid again, the limit's question is asked and Yes posts it.
TEST_F(PagamentoTeste, LimiteTomadoPorOutraEstacaoDuranteOPagamento)
{
    ExecuteSQL(QStringLiteral("UPDATE clientes SET limite = 150 WHERE codigo = 2"), bancoPG());
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra_estacao_limite"));
    platform::ScriptedMessageBox caixas;
    abrir();
    venda->DefinirCliente(2, QStringLiteral("ANA"));
    PagamentoVenda::ContextoPagamento c;
    c.abrirGaveta = [] {};
    bool outraVenda = true;
    c.dialogo = [&](PagamentoAberto& p) {
        p.MudarPagina(PagamentoVenda::Pagina::Prazo);
        ASSERT_TRUE(p.EscolherPlano(QStringLiteral("30/60")));
        if (!p.Confirmar()) return p.Retornar();
        if (!outraVenda) return;
        outraVenda = false;
        ExecuteSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, valor, recebido, documento, abc, historico) "
                                  "VALUES (2, 60, 'N', 0, '1/1', 'VENDA A PRAZO')"),
                   outra);
    };
    auto r = PagamentoVenda::PagtosClick(*venda, c);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O Cliente Ultrapassou Seu Limite De Compra com outra venda a prazo")))
        << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM vendas1")), QStringLiteral("0"));
    EXPECT_FALSE(venda->Itens().empty());
    caixas.clear();
    caixas.answer(true);
    caixas.answer(true);
    r = PagamentoVenda::PagtosClick(*venda, c);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_TRUE(textosPG(caixas).contains(TelaVenda::kPerguntaLimite));
}

// The payment handed an interlocutor (a script here, no box at all): the limit question answered No
// opens no dialog and posts nothing; the payment's own refusal and the posting's word reach it too.
TEST_F(PagamentoTeste, PerguntasERecusasPeloInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    ExecuteSQL(QStringLiteral("UPDATE clientes SET limite = 500 WHERE codigo = 2; INSERT INTO receber (codigo_cliente, "
                              "valor, recebido, documento, abc, historico) VALUES (2, 450, 'N', 0, '1/1', 'X')"),
               bancoPG());
    struct Caso {
        bool prazo;
        std::vector<bool> respostas;
        bool dialogo, lancado;
        std::vector<std::pair<Tipo, QString>> falas;
    };
    const Caso casos[] = {
        {true, {false}, false, false, {{Tipo::Pergunta, TelaVenda::kPerguntaLimite}}},
        {false, {}, true, true,
         {{Tipo::Alerta, QStringLiteral("Valor menor ou igual a zero, informe um valor válido.")},
          {Tipo::Aviso, QStringLiteral("Venda lançada com sucesso!")}}},
    };
    for (const Caso& x : casos) {
        abrir();
        if (x.prazo) {
            venda->DefinirCliente(2, QStringLiteral("ANA"));
            venda->AlterarTipoVenda();
        }
        platform::InterlocutorRoteiro quem;
        for (bool r : x.respostas) quem.responder(r);
        bool abriu = false;
        PagamentoVenda::ContextoPagamento c;
        c.abrirGaveta = [] {};
        c.dialogo = [&](PagamentoAberto& p) {
            abriu = true;
            EXPECT_EQ(&p.interlocutor(), &quem);
            EXPECT_FALSE(p.IncluirFormaPagamento(0, Currency()));
            p.DefinirValor(QStringLiteral("DINHEIRO"), MP("100"));
            if (!p.Confirmar()) p.Retornar();
        };
        const auto r = PagamentoVenda::PagtosClick(*venda, c, quem);
        EXPECT_EQ(abriu, x.dialogo) << x.prazo;
        EXPECT_EQ(r.lancado, x.lancado) << r.mensagem.toStdString();
        std::vector<std::pair<Tipo, QString>> falas;
        for (const auto& f : quem.falas()) falas.emplace_back(f.tipo, f.texto);
        EXPECT_EQ(falas, x.falas) << x.prazo;
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM vendas1")), x.lancado ? QStringLiteral("1") : QStringLiteral("0"));
        venda.reset();
    }
}

TEST_F(PagamentoTeste, CashBackERetornoELancamentoRecusado)
{
    ExecuteSQL(QStringLiteral("INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, codigo_cliente, data, valor, "
                              "tipo, saldo) VALUES (0, 0, 0, 1, '2026-03-01', 80, 1, 80)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(2);  // 50.00
    caixas.answer(true);
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(bancoPG());
    Currency outros;
    auto r = pagar([&outros](PagamentoAberto& p) {
        outros = p.Valor(QStringLiteral("OUTROS"));
        p.Retornar();
    });
    EXPECT_EQ(outros, MP("50.00"));
    EXPECT_FALSE(r.lancado);
    // Going back posts nothing and keeps the sale.
    EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(bancoPG())).isEmpty());
    EXPECT_EQ(venda->Itens().size(), 2u);
    // An NFC-e sale on a station that emits none is refused by the posting: the sale stays whole.
    venda->AlterarTipoLancamento(false, true);
    caixas.clear();
    caixas.answer(false);
    r = pagar([](PagamentoAberto& p) { p.DefinirValor(QStringLiteral("DINHEIRO"), MP("50")); });
    EXPECT_FALSE(r.lancado);
    EXPECT_FALSE(r.mensagem.isEmpty());
    EXPECT_EQ(venda->Itens().size(), 2u);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4")), QStringLiteral("2"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM vendas1")), QStringLiteral("0"));
}

// The cashback a sale generates follows the confirmed total (the discount spread over the items, a
// product's campaign before the general one; one out of date counts for nothing) and is posted
// with the items.
TEST_F(PagamentoTeste, CashBackGeradoPeloTotalConfirmado)
{
    ExecuteSQL(QStringLiteral("INSERT INTO cashback_config (codigo, codigo_produto, codigo_grupo, codigo_sub_grupo, "
                              "data_inicio, data_validade, valor, dias_liberar, ativo) VALUES (1, 301, 0, 0, "
                              "'2026-01-01', '2026-12-31', 10, 30, true), (2, 0, 0, 0, '2026-01-01', '2026-12-31', 2, "
                              "30, true), (3, 0, 0, 0, '2026-01-01', '2026-03-09', 50, 30, true)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(4);  // 4 x 25.00
    venda->IncluirProduto(QStringLiteral("302"));
    std::optional<QString> rotulo;
    const auto r = pagar([&rotulo](PagamentoAberto& p) {
        p.DefinirDesconto(MP("20"));
        rotulo = p.TextoCashBackGerado();
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("280"));
    });
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    // 20.00 over five items is -4.00 each: 4 x (21.00 x 10%) + 196.00 x 2%.
    EXPECT_EQ(rotulo, QStringLiteral("Valor CashBack a ser gerado R$ 12,32"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(c.codigo_cashback || ':' || v.codigo_produto || ':' || "
                                     "c.valor_gerar_total, ' ' ORDER BY v.pk) FROM vendas_cashback c JOIN vendas2 v ON "
                                     "v.pk = c.pk_vendas2 WHERE c.numero = %1")
                          .arg(r.numero)),
              QStringLiteral("1:301:2.10 1:301:2.10 1:301:2.10 1:301:2.10 2:302:3.92"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM tmpvendascashback_4")), QStringLiteral("0"));
}

// The credit page chosen in the payment prices the lines for credit only where the shop asks it
// ("Recalcular valores da venda na tela de pagamento?"); otherwise the prices the sale was typed
// with stand. Either way the cashback follows the lines as they are posted.
TEST_F(PagamentoTeste, PaginaAPrazoSoRecalculaOsPrecosQuandoPedido)
{
    struct Caso {
        bool recalcula;
        const char* gravado;  // total|valor_un of the posted sale and its cashback's line total
    };
    const Caso casos[] = {{false, "10.00|10.00|10.00"}, {true, "12.00|12.00|12.00"}};
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca) VALUES (305, 'CAFE', 'UN', 100, 0, true, 10.00, 12.00, 5, "
                              "'N');"
                              "INSERT INTO cashback_config (codigo, codigo_produto, codigo_grupo, codigo_sub_grupo, "
                              "data_inicio, data_validade, valor, dias_liberar, ativo) VALUES (1, 305, 0, 0, "
                              "'2026-01-01', '2026-12-31', 10, 30, true)"),
               bancoPG());
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET recalcula_valor_venda = %1 WHERE estacao = 4")
                       .arg(c.recalcula ? QStringLiteral("true") : QStringLiteral("false")),
                   bancoPG());
        platform::ScriptedMessageBox caixas;
        abrir(0);
        venda->IncluirProduto(QStringLiteral("305"));
        venda->DefinirCliente(2, QStringLiteral("ANA"));
        const auto r = pagar([](PagamentoAberto& p) {
            p.MudarPagina(PagamentoVenda::Pagina::Prazo);
            ASSERT_TRUE(p.EscolherPlano(QStringLiteral("30/60")));
        });
        ASSERT_TRUE(r.lancado) << c.recalcula << ": " << r.mensagem.toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT v1.total || '|' || v2.valor_un::numeric(14, 2) || '|' || COALESCE((SELECT "
                                         "c.valor_total::text FROM vendas_cashback c WHERE c.numero = v1.numero), '-') "
                                         "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.numero = %1")
                              .arg(r.numero)),
                  QString::fromLatin1(c.gravado))
            << "recalcula_valor_venda " << c.recalcula;
        venda.reset();
    }
}

// The customer's store credit pays a sale taken up after the program stopped as it pays the sale
// typed now: the customer is read again with the sale.
TEST_F(PagamentoTeste, ValeDoClientePagaAVendaRecuperada)
{
    ExecuteSQL(QStringLiteral("INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna) VALUES (6, 'VALE COMPRA', "
                              "'VALE_COMPRA') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (6, 6, "
                              "'Vale') ON CONFLICT DO NOTHING;"
                              "UPDATE clientes SET credito_compra = 30 WHERE codigo = 2"),
               bancoPG());
    for (const bool recuperada : {false, true}) {
        platform::ScriptedMessageBox caixas;
        abrir(1);
        ASSERT_TRUE(venda->SelecionarCliente(2));
        if (recuperada) {
            // the program stops with the sale on screen; the next opening takes it up
            venda.reset();
            venda = std::make_unique<VendaAberta>(bancoPG(), kEstacaoPG);
            ASSERT_TRUE(venda->Abrir());
            caixas.answer(true);
            ASSERT_TRUE(venda->IniciarVenda(true));
            ASSERT_EQ(venda->Itens().size(), 1u);
        }
        EXPECT_EQ(venda->Cabecalho().codigoCliente, 2);
        EXPECT_EQ(venda->Cabecalho().creditoCompra, MP("30")) << "recuperada " << recuperada;
        PagamentoAberto p(*venda);
        EXPECT_TRUE(p.IncluirFormaPagamento(6, MP("25"))) << "recuperada " << recuperada;
        EXPECT_FALSE(textosPG(caixas).contains(
            QStringLiteral("O Cliente selecionado não possui saldo de vale compras, verifique!")))
            << textosPG(caixas).join(u'|').toStdString();
        venda.reset();
    }
}

// The cashback taken pays at most what the sale comes to: a discount given after it was taken
// (the customer's group, or typed in the payment) lowers it with the total, and no change is ever
// paid out of the customer's cashback.
TEST_F(PagamentoTeste, CashBackAcompanhaOTotalQueBaixa)
{
    struct Caso {
        const char* grupo;     // the customer group's discount (%), "" for none
        const char* desconto;  // typed in the payment, "" for none
        const char* dinheiro;
        const char* gravado;  // outros|troco|total of the posted sale and the cashback balance left
    };
    const Caso casos[] = {
        {"10", "", "0", "45.00|0.00|45.00|35.00"},
        {"", "5", "0", "45.00|0.00|45.00|35.00"},
        {"", "5", "20", "45.00|20.00|45.00|35.00"},  // the change is the cash handed over
        {"", "", "0", "50.00|0.00|50.00|30.00"},
    };
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("DELETE FROM saldo_cashback; UPDATE clientes SET codigo_grupo = NULL; DELETE FROM "
                                  "grupos_clientes; INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, "
                                  "codigo_cliente, data, valor, tipo, saldo) VALUES (0, 0, 0, 1, '2026-03-01', 80, 1, 80)"),
                   bancoPG());
        if (*c.grupo)
            ExecuteSQL(QStringLiteral("INSERT INTO grupos_clientes (codigo, nome, desconto) VALUES (1, 'FIEIS', %1); "
                                      "UPDATE clientes SET codigo_grupo = 1 WHERE codigo = 1")
                           .arg(QLatin1String(c.grupo)),
                       bancoPG());
        platform::ScriptedMessageBox caixas;
        caixas.answer(true);  // the cashback is taken
        abrir(2);             // 50.00
        const auto r = pagar([&c](PagamentoAberto& p) {
            if (*c.desconto) p.DefinirDesconto(MP(c.desconto));
            p.DefinirValor(QStringLiteral("DINHEIRO"), MP(c.dinheiro));
        });
        ASSERT_TRUE(r.lancado) << c.grupo << "/" << c.desconto << ": " << r.mensagem.toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT outros || '|' || troco || '|' || total || '|' || (SELECT saldo FROM "
                                         "saldo_cashback ORDER BY id DESC LIMIT 1) FROM vendas1 WHERE numero = %1")
                              .arg(r.numero)),
                  QString::fromLatin1(c.gravado))
            << "grupo " << c.grupo << " desconto " << c.desconto << " dinheiro " << c.dinheiro;
        venda.reset();
    }
}

// The cheque holder dialog: the first cheque offered the sale's customer (a company's CNPJ as the
// holder's document), the next taking the first one's bank and holder with its own date and value;
// the checks of the confirmation; Esc keeps what was typed, unconfirmed.
TEST_F(PagamentoTeste, TitularDoCheque)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET controlar_cartoes = 'S' WHERE estacao = 4;"
                              "UPDATE clientes SET pessoa = 'J', cnpj = '11.222.333/0001-81', telefone = '1133334444' "
                              "WHERE codigo = 2"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(0);
    venda->IncluirProduto(QStringLiteral("302"));
    ASSERT_TRUE(venda->SelecionarCliente(2));
    PagamentoAberto p(*venda);
    p.DefinirValor(QStringLiteral("CHEQUE_PRE"), MP("200"));
    p.DefinirQuantidadeCheques(2);
    ASSERT_EQ(p.Cheques().size(), 2u);
    caixas.clear();
    {
        PagamentoVenda::TFrmInclusaoVendas3 d(p, 0);
        EXPECT_EQ(textosPG(caixas),
                  (QStringList{QStringLiteral("Deseja copiar os dados do Cliente selecionado, para o Titular do Cheque?"),
                               QStringLiteral("Deseja copiar os dados do Cliente selecionado, para o Cliente que "
                                              "entregou o Cheque?")}));
        EXPECT_EQ(d.Campo(QStringLiteral("TITULAR"))->text(), QStringLiteral("ANA"));
        EXPECT_EQ(d.Campo(QStringLiteral("CPF_CNPJ_TITULAR"))->text(), QStringLiteral("11.222.333/0001-81"));
        QTest::keyClicks(d.Campo(QStringLiteral("NUMERO_BANCO")), QStringLiteral("341"));
        d.ConfirmarClick();
    }
    EXPECT_TRUE(p.Cheques()[0].dados);
    EXPECT_EQ(p.Cheques()[0].numeroBanco, 341);
    caixas.clear();
    {
        PagamentoVenda::TFrmInclusaoVendas3 d(p, 1);
        EXPECT_TRUE(textosPG(caixas).isEmpty());
        EXPECT_EQ(d.Campo(QStringLiteral("NUMERO_BANCO"))->text(), QStringLiteral("341"));
        EXPECT_EQ(d.Vencimento()->date(), p.Cheques()[1].vencimento);
        d.Campo(QStringLiteral("TITULAR"))->clear();
        d.ConfirmarClick();
        EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Nome do Titular não foi preenchido!")});
        QTest::keyClicks(d.Campo(QStringLiteral("TITULAR")), QStringLiteral("bia"));
        QTest::keyClick(&d, Qt::Key_Escape);
    }
    EXPECT_FALSE(p.Cheques()[1].dados);
    EXPECT_EQ(p.Cheques()[1].titular, QStringLiteral("BIA"));
    EXPECT_EQ(p.Cheques()[1].numeroBanco, 341);
    EXPECT_EQ(p.Cheques()[1].valor, MP("100.00"));
}

// The hand edit of an instalment in the dialog: a click on it fills the date and value, ">>"
// applies them and the difference goes to the other instalment.
TEST_F(PagamentoTeste, AlterarParcelaNoDialogo)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET ajustar_parcelas = 'S' WHERE estacao = 4"), bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(4);  // 100.00
    venda->AlterarTipoVenda();
    PagamentoAberto p(*venda);
    ASSERT_EQ(p.pagina(), PagamentoVenda::Pagina::Prazo);
    PagamentoVenda::TFrmInclusaoVendas2 d(p);
    d.show();
    // Before any click the edit shows an instalment of the plan, never a date of its own; with no
    // plan chosen, today.
    d.ListaParcelas()->setCurrentText(QString());
    if (p.Parcelas().empty()) EXPECT_EQ(d.VencimentoParcela()->date(), UFuncoesCaixa::RelogioNegocio::Hoje());
    else EXPECT_EQ(d.VencimentoParcela()->date(), p.Parcelas()[0].vencimento);
    d.ListaParcelas()->setCurrentText(QStringLiteral("30/60"));
    ASSERT_EQ(p.Parcelas().size(), 2u);
    EXPECT_EQ(d.VencimentoParcela()->date(), p.Parcelas()[0].vencimento);
    EXPECT_EQ(d.ValorParcela()->Valor(), MP("50.00"));
    d.GradeParcelas()->setCurrentCell(0, 0);
    EXPECT_EQ(d.ValorParcela()->Valor(), MP("50.00"));
    EXPECT_EQ(d.VencimentoParcela()->date(), p.Parcelas()[0].vencimento);
    d.ValorParcela()->DefinirValor(MP("40"));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cxButton2")), Qt::LeftButton);
    EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(p.Parcelas()[0].valor, MP("40.00"));
    EXPECT_EQ(p.Parcelas()[1].valor, MP("60.00"));
    EXPECT_EQ(d.GradeParcelas()->item(1, 1)->text(), QStringLiteral("60,00"));
}

// The tables a sale paid by card instalments, cheques or an entry changes besides.
QSet<QString> TabelasDoPagamentoPG()
{
    QSet<QString> t = kTabelasDaVenda;
    t += {QStringLiteral("vendas4"), QStringLiteral("vendas5"), QStringLiteral("tmpvendas4_4"),
          QStringLiteral("tmpvendas5_4"), QStringLiteral("caimov2"), QStringLiteral("caimov4")};
    return t;
}

// Cards and pre-dated cheques of the cash page under the station's card control: the fee, the card
// instalments and the cheques posted as the state built them, and the refusals of what is missing.
TEST_F(PagamentoTeste, CartoesEChequesDaPaginaAVista)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET controlar_cartoes = 'S' WHERE estacao = 4;"
                              "DELETE FROM parametros_cartao WHERE estacao = 4;"
                              "INSERT INTO parametros_cartao (estacao, visa_credito_parcela1_de, "
                              "visa_credito_parcela1_ate, visa_credito_juro_parcela1, visa_credito_parcela2_de, "
                              "visa_credito_parcela2_ate, visa_credito_parcela3_de, visa_credito_parcela3_ate, "
                              "master_debito_juro) VALUES (4, 2, 6, 3, 0, 0, 0, 0, 1.5);"
                              "INSERT INTO parametros_caixa (estacao, obriga_cadastro_cheque) VALUES (4, 'S')"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    struct Caso {
        const char* cartao;
        const char* tipo;      // kind, brand, credit kind
        int parcelasCartao;
        const char* cheque;
        int cheques;
        bool cadastrar;
        const char* recusa;    // empty: posted
        const char* recebe;    // Total_Recebe_cartao
        const char* cartoes;   // vendas4 of the posted sale
        const char* linhas5;   // vendas5 of the posted sale
    };
    const Caso casos[] = {
        {"300", "CVP", 3, "0", 0, false, "", "291.00", "2026-04-10:97.00 2026-05-10:97.00 2026-06-10:97.00", ""},
        {"300", "CVP", 7, "0", 0, false, "", "300.00", "2026-04-10:42.86 2026-05-10:42.86 2026-06-10:42.86 "
                                                        "2026-07-10:42.86 2026-08-10:42.86 2026-09-10:42.86 "
                                                        "2026-10-10:42.86", ""},
        {"200", "DM ", 0, "100", 3, true, "", "197.00", "",
         "2026-04-10:33.33:S:ANA 2026-05-10:33.33:S:ANA 2026-06-10:33.34:S:ANA"},
        {"300", "CVP", 0, "0", 0, false, "Selecione o Parcelamento do cartão crédito!", "288.60", "", ""},
        {"200", "DM ", 0, "100", 0, false, "Selecione o Parcelamento do cheque!", "197.00", "", ""},
        {"200", "DM ", 0, "100", 3, false, "Algum(s) cheque(s) não foram cadastrados, Verifique!", "197.00", "", ""},
    };
    for (const Caso& c : casos) {
        caixas.clear();
        abrir(0);
        for (int i = 0; i < 3; ++i) venda->IncluirProduto(QStringLiteral("302"));  // 600.00
        const qvrtest::RetratoBanco antes = qvrtest::Retratar(bancoPG());
        Currency recebe;
        const auto r = pagar([&](PagamentoAberto& p) {
            p.DefinirValor(QStringLiteral("DINHEIRO"), MP("600") - MP(c.cartao) - MP(c.cheque));
            p.DefinirValor(QStringLiteral("CARTAO"), MP(c.cartao));
            // A first card amount starts as debit, Visa.
            EXPECT_EQ(p.tipoCartao + p.bandeira, QStringLiteral("DV"));
            const QString tipo = QString::fromLatin1(c.tipo);
            p.DefinirCartao(tipo.mid(0, 1), tipo.mid(1, 1), tipo.mid(2, 1).trimmed(), c.parcelasCartao, false);
            p.DefinirValor(QStringLiteral("CHEQUE_PRE"), MP(c.cheque));
            p.DefinirQuantidadeCheques(c.cheques);
            for (int i = 0; c.cadastrar && i < int(p.Cheques().size()); ++i) {
                PagamentoVenda::ChequePagamento d;
                d.titular = QStringLiteral("ANA");
                d.numeroCheque = 100 + i;
                p.CadastrarCheque(i, d);
            }
            recebe = p.TotalRecebeCartao();
        });
        const QString nome = QString::fromLatin1(c.tipo) + QString::number(c.parcelasCartao);
        EXPECT_EQ(recebe, MP(c.recebe)) << nome.toStdString();
        EXPECT_EQ(r.lancado, !*c.recusa) << nome.toStdString() << ": " << textosPG(caixas).join('|').toStdString();
        if (r.lancado) {
            const QString tipo = QString::fromLatin1(c.tipo);
            EXPECT_EQ(textoPG(QStringLiteral("SELECT tipo_cartao || bandeira || COALESCE(tipo_cartao_credito, '-') || "
                                             "COALESCE(descricao_cartao, '-') || '|' || cartao || '|' || cheque_pre || "
                                             "'|' || COALESCE(descricao_chequepre, '-') FROM vendas1 WHERE numero = %1")
                                  .arg(r.numero)),
                      tipo.trimmed() + (tipo.endsWith(QLatin1Char(' ')) ? QStringLiteral("-") : QString()) +
                          (c.parcelasCartao ? QString::number(c.parcelasCartao) : QStringLiteral("-")) +
                          QStringLiteral("|") + MP(c.cartao).toString(2) + QStringLiteral("|") +
                          MP(c.cheque).toString(2) + QStringLiteral("|") +
                          (c.cheques ? QString::number(c.cheques) : QStringLiteral("-")));
            EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(string_agg(vencimento || ':' || valor, ' ' ORDER BY "
                                             "vencimento), '') FROM vendas4 WHERE numero = %1")
                                  .arg(r.numero)),
                      QString::fromLatin1(c.cartoes));
            EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(string_agg(vencimento || ':' || valor || ':' || dados || "
                                             "':' || titular, ' ' ORDER BY vencimento), '') FROM vendas5 WHERE numero "
                                             "= %1")
                                  .arg(r.numero)),
                      QString::fromLatin1(c.linhas5));
            const QStringList fora = qvrtest::Diferencas(antes, qvrtest::Retratar(bancoPG()), TabelasDoPagamentoPG());
            EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(textosPG(caixas).contains(QString::fromUtf8(c.recusa))) << textosPG(caixas).join('|').toStdString();
            EXPECT_TRUE(qvrtest::Diferencas(antes, qvrtest::Retratar(bancoPG())).isEmpty());
        }
        venda.reset();
        ExecuteSQL(QStringLiteral("DELETE FROM vendas5; DELETE FROM vendas4; DELETE FROM vendas_formas_pagamentos; "
                                  "DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM receber"),
                   bancoPG());
    }
}

// A sale on credit with an entry due on the sale day: the entry paid on its page (a debt left is
// refused, change kept), its card in instalments, the rest as receivables.
TEST_F(PagamentoTeste, EntradaDaVendaAPrazo)
{
    ExecuteSQL(QStringLiteral("INSERT INTO parcelas (descricao, parc1, parc2) VALUES ('0/30', 0, 30);"
                              "DELETE FROM parametros_cartao WHERE estacao = 4;"
                              "INSERT INTO parametros_cartao (estacao, visa_credito_parcela1_de, "
                              "visa_credito_parcela1_ate, visa_credito_juro_parcela1) VALUES (4, 2, 6, 3)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir();
    venda->DefinirCliente(2, QStringLiteral("ANA"));
    auto r = pagar([](PagamentoAberto& p) {
        p.MudarPagina(PagamentoVenda::Pagina::Prazo);
        ASSERT_TRUE(p.EscolherPlano(QStringLiteral("0/30")));
        EXPECT_TRUE(p.TemEntrada());
        EXPECT_EQ(p.ParcelaEntrada(), MP("50.00"));
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("30"));
        EXPECT_EQ(p.TrocoAtual().rotulo, QStringLiteral("Débito"));
    });
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Entrada não pode deixar débito!")});
    caixas.clear();
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(bancoPG());
    r = pagar([](PagamentoAberto& p) {
        p.MudarPagina(PagamentoVenda::Pagina::Prazo);
        ASSERT_TRUE(p.EscolherPlano(QStringLiteral("0/30")));
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("20"));
        p.DefinirValor(QStringLiteral("CARTAO"), MP("40"));
        p.DefinirCartao(QStringLiteral("C"), QStringLiteral("V"), QStringLiteral("P"), 2, true);
        EXPECT_EQ(p.TrocoAtual().trocoX, MP("10.00"));
    });
    ASSERT_TRUE(r.lancado) << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(vencimento || ':' || valor || ':' || recebido, ' ' ORDER BY "
                                     "vencimento) FROM receber WHERE documento = %1")
                          .arg(r.numero)),
              QStringLiteral("2026-03-10:50.00:S 2026-04-10:50.00:N"));
    // The entry's receipt carries its amounts, its card and change; the card's instalments go with it.
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || dinheiro || '|' || cartao || '|' || tipo_cartao || "
                                     "bandeira || tipo_cartao_credito || descricao_cartao || '|' || troco FROM caimov1 "
                                     "WHERE numero_venda = %1")
                          .arg(r.numero)),
              QStringLiteral("50.00|20.00|40.00|CVP2|10.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(vencimento || ':' || valor, ' ' ORDER BY vencimento) FROM "
                                     "caimov4")),
              QStringLiteral("2026-04-10:19.40 2026-05-10:19.40"));
    const QStringList fora = qvrtest::Diferencas(antes, qvrtest::Retratar(bancoPG()), TabelasDoPagamentoPG());
    EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char('\n')).toStdString();
}

// A web order: its buyer found by CPF, cancelled only while open, loaded with its debit Visa and
// cash payments and concluded by the posting.
TEST_F(PagamentoTeste, PedidoWeb)
{
    ExecuteSQL(QStringLiteral("INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna) VALUES (1, 'DINHEIRO', "
                              "'DINHEIRO'), (2, 'CARTAO DEBITO', 'CARTAO') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (1, 1, "
                              "'Dinheiro'), (2, 2, 'Visa') ON CONFLICT DO NOTHING;"
                              "UPDATE clientes SET cpf = '529.982.247-25' WHERE codigo = 2;"
                              "INSERT INTO vendas1web (numero, emissao, codigo_vendedor, codigo_cliente, tipo, cpf_cnpj, "
                              "id_status, desconto, total) VALUES (71, '2026-03-10 10:00', 1, NULL, 1, '529.982.247-25', 1, "
                              "0, 75), (72, '2026-03-10 10:00', 1, 2, 1, NULL, 2, 0, 10), (73, '2026-03-10 10:00', 1, 2, 1, "
                              "NULL, 1, 0, 10);"
                              "INSERT INTO vendas2web (numero, codigo_produto, qtd, valor_un) VALUES (71, 301, 3, 25);"
                              "INSERT INTO vendas3web (numero, id_forma_pagamento, valor) VALUES (71, 2, 40), (71, 1, 35)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    auto pedidos = TelaVenda::PedidosWeb(bancoPG());
    ASSERT_EQ(pedidos.size(), 3u);
    QString nome;
    EXPECT_EQ(TelaVenda::ClienteDoPedidoWeb(bancoPG(), pedidos[0], &nome), 2);
    EXPECT_EQ(nome, QStringLiteral("ANA"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_cliente FROM vendas1web WHERE numero = 71")), QStringLiteral("2"));
    // Concluded elsewhere: not cancelled, said so.
    caixas.answer(true);
    EXPECT_FALSE(TelaVenda::CancelarPedidoWeb(bancoPG(), 72));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("não está mais em aberto")));
    caixas.answer(true);
    EXPECT_TRUE(TelaVenda::CancelarPedidoWeb(bancoPG(), 73));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(numero || ':' || id_status, ' ' ORDER BY numero) FROM "
                                     "vendas1web")),
              QStringLiteral("71:1 72:2 73:3"));

    abrir(0);
    ASSERT_TRUE(TelaVenda::EfetuarVendaWeb(*venda, 71));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT numero_mesa || '|' || codigo_cliente || '|' || tipo_cartao || '|' || "
                                     "bandeira FROM tmpvendas1_4")),
              QStringLiteral("71|2|D|V"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(id_grupo_forma_pagamento || ':' || valor, ' ' ORDER BY pk) FROM "
                                     "tmpvendasformaspagamento_4")),
              QStringLiteral("2:40.00 1:35.00"));
    EXPECT_EQ(venda->Cabecalho().totais.total, MP("75.00"));
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_4 SET dinheiro = 35, cartao = 40, troco = 0"), bancoPG());
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = kEstacaoPG;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("MARIA");
    p.tipoMesa = UFuncoesVendas::TipoMesa::PedidoWeb;
    const auto r = UFuncoesVendas::Lancar(bancoPG(), p);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT id_status || '|' || numero_venda FROM vendas1web WHERE numero = 71")),
              QStringLiteral("2|%1").arg(r.numero));
}

// An order cancelled or concluded at another station after this one listed it: finalising it
// loads nothing, and says why, so the clerk does not ring it up for a posting that refuses it.
TEST_F(PagamentoTeste, PedidoWebQueNaoEstaMaisEmAbertoNaoECarregado)
{
    ExecuteSQL(QStringLiteral("INSERT INTO vendas1web (numero, emissao, codigo_vendedor, codigo_cliente, tipo, id_status, "
                              "desconto, total) VALUES (84, '2026-03-10 10:00', 1, 2, 1, 3, 0, 25), (85, '2026-03-10 "
                              "10:00', 1, 2, 1, 2, 0, 25);"
                              "INSERT INTO vendas2web (numero, codigo_produto, qtd, valor_un) VALUES (84, 301, 1, 25), "
                              "(85, 301, 1, 25)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(0);
    for (int numero : {84, 85}) {
        caixas.clear();
        EXPECT_FALSE(TelaVenda::EfetuarVendaWeb(*venda, numero));
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("O pedido on-line nº %1 não está mais em aberto: foi concluído ou "
                                                     "cancelado em outra estação.")
                                          .arg(numero));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM tmpvendas2_4")), QStringLiteral("0"));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(numero_mesa, '0') FROM tmpvendas1_4")), QStringLiteral("0"));
    }
}

// The outside system that writes the web orders is trusted with what a sale can take: an order with
// an item of no product, a quantity not above zero, a negative price or payment, a payment without
// its method, a discount below zero or past its items, or lines and discount that do not make its
// total, is said and not loaded (loaded, it was rung up with an item of no product, whose stock
// never moves and whose note has no fiscal data, with money taken off or put on the sale, or for
// another amount than the order the buyer placed).
TEST_F(PagamentoTeste, PedidoWebComItemQueUmaVendaNaoLevaNaoECarregado)
{
    ExecuteSQL(QStringLiteral("INSERT INTO vendas1web (numero, emissao, codigo_vendedor, codigo_cliente, tipo, id_status, "
                              "desconto, total) VALUES (91, '2026-03-10 10:00', 1, 2, 1, 1, 0, 25), (92, '2026-03-10 "
                              "10:00', 1, 2, 1, 1, 0, 25), (93, '2026-03-10 10:00', 1, 2, 1, 1, 0, 25), (94, '2026-03-10 "
                              "10:00', 1, 2, 1, 1, -5, 30), (95, '2026-03-10 10:00', 1, 2, 1, 1, 30, -5), (96, '2026-03-10 10:00', 1, 2, 1, 1, 0, 25), "
                              "(98, '2026-03-10 10:00', 1, 2, 1, 1, 5, 40), (99, '2026-03-10 10:00', 1, 2, 1, 1, 0, 25);"
                              "INSERT INTO vendas2web (numero, codigo_produto, qtd, valor_un) VALUES (91, 301, 1, 25), "
                              "(91, NULL, 1, 10), (92, 301, -2, 25), (93, 301, 1, -25), (94, 301, 1, 25), (95, 301, 1, 25), (96, 301, 1, 25), "
                              "(98, 301, 2, 25), (99, 301, 1, 25);"
                              "INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna) VALUES (1, 'DINHEIRO', "
                              "'DINHEIRO') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (1, 1, "
                              "'Dinheiro') ON CONFLICT DO NOTHING;"
                              "INSERT INTO vendas3web (numero, id_forma_pagamento, valor) VALUES (96, 1, 35), (96, 1, -10), "
                              "(99, 1, 5), (99, NULL, 20)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(0);
    const struct {
        int numero;
        const char* motivo;
    } casos[] = {
        {91, "um item sem código de produto"},
        {92, "o produto 301 com quantidade -2"},
        {93, "o produto 301 com valor unitário -25"},
        {94, "o desconto de -5,00 sobre itens de 25,00"},
        {95, "o desconto de 30,00 sobre itens de 25,00"},
        {96, "um pagamento de valor negativo"},
        {98, "itens de 50,00 com desconto de 5,00, que fazem 45,00, e não o total de 40,00 do pedido"},
        {99, "um pagamento sem forma de pagamento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        caixas.clear();
        EXPECT_FALSE(TelaVenda::EfetuarVendaWeb(*venda, c.numero));
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O pedido on-line nº %1 traz %2")
                                                      .arg(c.numero)
                                                      .arg(QString::fromUtf8(c.motivo))))
            << caixas.last().text.toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM tmpvendas2_4")), QStringLiteral("0"));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(numero_mesa, '0') FROM tmpvendas1_4")), QStringLiteral("0"));
    }
}

// A web order's cancellation asks, refuses and confirms through the interlocutor handed: no box
// (a box raised fails the test), and only the Sim of an order still open cancels it.
TEST_F(PagamentoTeste, CancelamentoDoPedidoWebPeloInterlocutor)
{
    ExecuteSQL(QStringLiteral("INSERT INTO vendas1web (numero, emissao, codigo_vendedor, codigo_cliente, tipo, id_status, "
                              "desconto, total) VALUES (82, '2026-03-10 10:00', 1, 2, 1, 2, 0, 10), (83, '2026-03-10 "
                              "10:00', 1, 2, 1, 1, 0, 10)"),
               bancoPG());
    qvrtest::SemCaixas semCaixas;
    using Tipo = platform::Interlocutor::Tipo;
    struct Caso {
        int numero;
        bool resposta;
        bool cancelado;
        std::vector<std::pair<Tipo, QString>> falas;
        const char* status;  // the orders' status afterwards
    };
    const QString pergunta82 = QStringLiteral("Deseja cancelar o pedido de nº 82?");
    const QString pergunta83 = QStringLiteral("Deseja cancelar o pedido de nº 83?");
    const Caso casos[] = {
        {82, true, false,
         {{Tipo::Pergunta, pergunta82},
          {Tipo::Alerta, QStringLiteral("O pedido de nº 82 não está mais em aberto: foi concluído ou cancelado em outra "
                                        "estação.")}},
         "82:2 83:1"},
        {83, false, false, {{Tipo::Pergunta, pergunta83}}, "82:2 83:1"},
        {83, true, true,
         {{Tipo::Pergunta, pergunta83}, {Tipo::Aviso, QStringLiteral("Pedido cancelado com sucesso!")}},
         "82:2 83:3"},
    };
    for (const Caso& c : casos) {
        platform::InterlocutorRoteiro quem;
        quem.responder(c.resposta);
        EXPECT_EQ(TelaVenda::CancelarPedidoWeb(bancoPG(), c.numero, quem), c.cancelado) << c.numero;
        std::vector<std::pair<Tipo, QString>> ditas;
        for (const auto& f : quem.falas()) ditas.emplace_back(f.tipo, f.texto);
        EXPECT_EQ(ditas, c.falas) << c.numero << " " << c.resposta;
        EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(numero || ':' || id_status, ' ' ORDER BY numero) FROM "
                                         "vendas1web")),
                  QString::fromLatin1(c.status))
            << c.numero << " " << c.resposta;
    }
}

// The sale of a table or a room paid in cash, whole.
template <class Venda>
auto pagarEmDinheiro(Venda& venda, UFuncoesVendas::TipoMesa tipo)
{
    PagamentoVenda::ContextoPagamento c;
    c.tipoMesa = tipo;
    c.dialogo = [](PagamentoAberto& p) {
        p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
        if (!p.Confirmar()) p.Retornar();
    };
    return PagamentoVenda::PagtosClick(venda, c);
}

// A table set back to "Ocupada" while its sale is open at the counter takes another item and another
// advance: the posting settles what the sale loaded and leaves the later rows with the table, kept
// occupied with their totals. Taken again and paid, the table is freed.
TEST_F(PagamentoTeste, MesaReabertaDuranteAVendaGuardaOQueVeioDepois)
{
    ExecuteSQL(QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, comissao, status) VALUES (9, 1, 10, 1);"
                              "INSERT INTO mesa2 (numero_mesa, codigo_produto, nome_produto, un, qtd, valor_un, valor_total, "
                              "excluido) VALUES (9, 301, 'ARROZ', 'UN', 1, 25, 25, false);"
                              "INSERT INTO caimov1 (lancamento, estacao, numero, data, operacao, total, estornado) VALUES "
                              "(901, 4, 1, '2026-03-10', 'A', 5, 'N'), (902, 4, 1, '2026-03-10', 'A', 10, 'N');"
                              "INSERT INTO mesa3 (numero_mesa, valor, lanc_caimov1) VALUES (9, 5, 901)"),
               bancoPG());
    const auto pagarMesa = [this] { return pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Mesa); };
    platform::ScriptedMessageBox caixas;
    abrir(0);
    ASSERT_TRUE(TelaVenda::EfetuarVendaMesa(*venda, 9));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 9")), QStringLiteral("2"));
    // Another station, with the right to the table's state, sets it back and serves one more.
    ExecuteSQL(QStringLiteral("UPDATE mesa1 SET status = 1 WHERE numero = 9;"
                              "INSERT INTO mesa2 (numero_mesa, codigo_produto, nome_produto, un, qtd, valor_un, valor_total, "
                              "excluido) VALUES (9, 302, 'FEIJAO', 'UN', 1, 200, 200, false);"
                              "INSERT INTO mesa3 (numero_mesa, valor, lanc_caimov1) VALUES (9, 10, 902)"),
               bancoPG());
    const auto r = pagarMesa();
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto::text, ' ') FROM vendas2 WHERE numero = %1")
                          .arg(r.numero)),
              QStringLiteral("301"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || valor_total, ' ') FROM mesa2")),
              QStringLiteral("302:200.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(valor::text, ' ') FROM mesa3")), QStringLiteral("10.00"));
    // 200.00 + 10 % - 10.00 of the later advance; the waiter stays.
    EXPECT_EQ(textoPG(QStringLiteral("SELECT status || ':' || sub_total || ':' || total || ':' || codigo_vendedor FROM "
                                     "mesa1 WHERE numero = 9")),
              QStringLiteral("1:200.00:210.00:1"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(lancamento || ':' || COALESCE(numero_venda::text, '-'), ' ' "
                                     "ORDER BY lancamento) FROM caimov1 WHERE lancamento IN (901, 902)")),
              QStringLiteral("901:%1 902:-").arg(r.numero));

    venda.reset();
    abrir(0);
    ASSERT_TRUE(TelaVenda::EfetuarVendaMesa(*venda, 9));
    const auto r2 = pagarMesa();
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto::text, ' ') FROM vendas2 WHERE numero = %1")
                          .arg(r2.numero)),
              QStringLiteral("302"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT status || ':' || sub_total || ':' || total || ':' || "
                                     "COALESCE(codigo_vendedor::text, '-') FROM mesa1 WHERE numero = 9")),
              QStringLiteral("0:0.00:0.00:-"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT (SELECT COUNT(*) FROM mesa2) + (SELECT COUNT(*) FROM mesa3)")),
              QStringLiteral("0"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT numero_venda FROM caimov1 WHERE lancamento = 902")),
              QString::number(r2.numero));
}

// Consumption written to a room while its sale is open at the counter is not lost: the posting
// settles the lines the sale loaded and the stay it paid, and the room stays occupied with its guest
// and the later line alone. Taken again and paid, that line is sold (the lodging not billed again)
// and the room is freed.
TEST_F(PagamentoTeste, ApartamentoComConsumoDuranteAVendaGuardaOQueVeioDepois)
{
    ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor) VALUES (902, 'DIARIA', 100) ON CONFLICT DO NOTHING;"
                              "INSERT INTO apartamentos1 (numero, codigo_cliente, nome_cliente, codigo_servico, nome_servico, "
                              "diarias, valor_servico, total_servico, subtotal, total, status) VALUES (7, 1, 'CLIENTE', 902, "
                              "'DIARIA', 2, 100, 200, 225, 225, 1);"
                              "INSERT INTO apartamentos2 (numero_apartamento, codigo_produto, nome_produto, un, qtd, valor_un, "
                              "valor_total, excluido) VALUES (7, 301, 'ARROZ', 'UN', 1, 25, 25, false)"),
               bancoPG());
    const auto pagarApto = [this] { return pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Apartamento); };
    const auto vendido = [](int numero) {
        return textoPG(QStringLiteral("SELECT COALESCE((SELECT string_agg(codigo_produto::text, ' ') FROM vendas2 WHERE "
                                      "numero = %1), '') || '|' || (SELECT COUNT(*) FROM vendas6 WHERE numero = %1)")
                           .arg(numero));
    };
    platform::ScriptedMessageBox caixas;
    abrir(0);
    ASSERT_TRUE(TelaVenda::EfetuarVendaApto(*venda, 7));
    // the front desk serves the guest once more while the sale is open at the counter
    ExecuteSQL(QStringLiteral("INSERT INTO apartamentos2 (numero_apartamento, codigo_produto, nome_produto, un, qtd, valor_un, "
                              "valor_total, excluido) VALUES (7, 302, 'FEIJAO', 'UN', 1, 200, 200, false)"),
               bancoPG());
    const auto r = pagarApto();
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(vendido(r.numero), QStringLiteral("301|1"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || valor_total, ' ') FROM apartamentos2")),
              QStringLiteral("302:200.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT status || ':' || subtotal || ':' || total || ':' || codigo_cliente || ':' || "
                                     "COALESCE(codigo_servico::text, '-') || ':' || total_servico FROM apartamentos1 WHERE "
                                     "numero = 7")),
              QStringLiteral("1:200.00:200.00:1:-:0.00"));

    venda.reset();
    abrir(0);
    ASSERT_TRUE(TelaVenda::EfetuarVendaApto(*venda, 7));
    const auto r2 = pagarApto();
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString() << " | " << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(vendido(r2.numero), QStringLiteral("302|0"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT status || ':' || subtotal || ':' || COALESCE(codigo_cliente::text, '-') FROM "
                                     "apartamentos1 WHERE numero = 7")),
              QStringLiteral("0:0.00:-"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM apartamentos2")), QStringLiteral("0"));
}

// A blank line (one a waiter's station added and had not filled yet, or left) stands on the table
// or the room when the counter takes it up: the sale charges the lines with a product and is posted,
// and the blank line goes with the table's or room's release; so also when the order window removes
// it meanwhile, as it does on closing.
TEST_F(PagamentoTeste, LinhaEmBrancoNaMesaOuApartamentoNaoRecusaAVenda)
{
    using UFuncoesVendas::TipoMesa;
    struct Caso {
        const char* nome;
        TipoMesa tipo;
        int numero;
        QString antes;
        const char* consumo;  // the consumption table left after the posting
        const char* depois;   // what the order window did meanwhile
    } casos[] = {
        {"mesa", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1);"
                        "INSERT INTO mesa2 (numero_mesa, codigo_produto, nome_produto, un, qtd, valor_un, valor_total, "
                        "excluido) VALUES (9, 301, 'ARROZ', 'UN', 1, 25, 25, false);"
                        "INSERT INTO mesa2 (numero_mesa, qtd) VALUES (9, 1)"),
         "SELECT (SELECT COUNT(*) FROM mesa2) || ':' || (SELECT status FROM mesa1 WHERE numero = 9)", ""},
        {"apartamento", TipoMesa::Apartamento, 7,
         QStringLiteral("INSERT INTO apartamentos1 (numero, codigo_cliente, nome_cliente, codigo_servico, nome_servico, "
                        "diarias, valor_servico, total_servico, subtotal, total, status) VALUES (7, 1, 'CLIENTE', 902, "
                        "'DIARIA', 2, 100, 200, 225, 225, 1);"
                        "INSERT INTO apartamentos2 (numero_apartamento, qtd) VALUES (7, 1);"
                        "INSERT INTO apartamentos2 (numero_apartamento, codigo_produto, nome_produto, un, qtd, valor_un, "
                        "valor_total, excluido) VALUES (7, 301, 'ARROZ', 'UN', 1, 25, 25, false)"),
         "SELECT (SELECT COUNT(*) FROM apartamentos2) || ':' || (SELECT status FROM apartamentos1 WHERE numero = 7)", ""},
    };
    std::vector<Caso> todos(std::begin(casos), std::end(casos));
    for (const Caso& c : casos) {
        Caso removida = c;
        removida.depois = c.tipo == TipoMesa::Mesa ? "DELETE FROM mesa2 WHERE codigo_produto IS NULL"
                                                   : "DELETE FROM apartamentos2 WHERE codigo_produto IS NULL";
        todos.push_back(removida);
    }
    for (const Caso& c : todos) {
        platform::ScriptedMessageBox caixas;
        ASSERT_TRUE(carregarMesa(c.tipo, c.numero, c.antes)) << c.nome;
        if (*c.depois) ExecuteSQL(QString::fromLatin1(c.depois), bancoPG());
        const auto r = pagarEmDinheiro(*venda, c.tipo);
        ASSERT_TRUE(r.lancado) << c.nome << " " << c.depois << ": " << r.mensagem.toStdString() << " | "
                               << textosPG(caixas).join('|').toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2) || ':' || "
                                         "valor_total, ' ') FROM vendas2 WHERE numero = %1")
                              .arg(r.numero)),
                  QStringLiteral("301:1.00:25.00"))
            << c.nome << " " << c.depois;
        EXPECT_EQ(textoPG(QString::fromLatin1(c.consumo)), QStringLiteral("0:0")) << c.nome << " " << c.depois;
    }
    venda.reset();
}

// A table or room whose sale is open at the counter is settled meanwhile by another station's sale
// (or moved to another table) and opened again, or the room takes an advance the sale does not
// deduct, or a line the sale loaded is changed, cancelled or deleted: the stale sale is refused,
// nothing is sold twice, no advance or changed line is lost, and what the tables and rooms hold now
// stays as it is.
TEST_F(PagamentoTeste, MesaOuApartamentoFechadoEmOutraVendaRecusaAVendaAntiga)
{
    using UFuncoesVendas::TipoMesa;
    const char* linhaMesa = "INSERT INTO mesa2 (numero_mesa, codigo_produto, nome_produto, un, qtd, valor_un, valor_total, "
                            "excluido) VALUES (9, %1, 'X', 'UN', 1, 25, 25, false);";
    const char* linhaApto = "INSERT INTO apartamentos2 (numero_apartamento, codigo_produto, nome_produto, un, qtd, valor_un, "
                            "valor_total, excluido) VALUES (7, %1, 'X', 'UN', 1, 25, 25, false);";
    const QString estadia = QStringLiteral(
        "INSERT INTO apartamentos1 (numero, codigo_cliente, nome_cliente, codigo_servico, nome_servico, diarias, "
        "valor_servico, total_servico, subtotal, total, status, data_entrada, hora_entrada) VALUES (7, 1, 'CLIENTE', "
        "902, 'DIARIA', 2, 100, 200, 225, 225, 1, '2026-03-08', '12:00');");
    struct Caso {
        const char* nome;
        TipoMesa tipo;
        int numero;
        QString antes;   // the table or room as the sale loads it
        QString depois;  // what other stations did meanwhile
        const char* recusa;
    } casos[] = {
        {"mesa vendida e reaberta", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1);") +
             QString::fromLatin1(linhaMesa).arg(301),
         QStringLiteral("DELETE FROM mesa2; UPDATE mesa1 SET status = 1, data = '2026-03-10', hora = '15:10';") +
             QString::fromLatin1(linhaMesa).arg(302),
         "A mesa nº 9 foi fechada, transferida ou alterada em outra estação depois que esta venda a carregou: "
         "carregue-a de novo."},
        {"mesa transferida e reaberta", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1), (10, NULL, 0);") +
             QString::fromLatin1(linhaMesa).arg(301),
         QStringLiteral("UPDATE mesa2 SET numero_mesa = 10; UPDATE mesa1 SET status = 2 WHERE numero = 10; UPDATE mesa1 SET "
                        "status = 1 WHERE numero = 9;") +
             QString::fromLatin1(linhaMesa).arg(302),
         "A mesa nº 9 foi fechada, transferida ou alterada em outra estação depois que esta venda a carregou: "
         "carregue-a de novo."},
        {"apartamento fechado e com outro hospede", TipoMesa::Apartamento, 7, estadia,
         QStringLiteral("UPDATE apartamentos1 SET codigo_cliente = 2, nome_cliente = 'ANA', data_entrada = '2026-03-10', "
                        "hora_entrada = '15:10', diarias = 1, total_servico = 100, subtotal = 100, total = 100"),
         "O apartamento nº 7 foi fechado ou alterado em outra estação depois que esta venda o carregou: carregue-o de novo."},
        {"apartamento com adiantamento depois da carga", TipoMesa::Apartamento, 7, estadia,
         QStringLiteral("UPDATE apartamentos1 SET credito_cliente = 50"),
         "O apartamento nº 7 foi fechado ou alterado em outra estação depois que esta venda o carregou: carregue-o de novo."},
        // a line the sale loaded changed, cancelled or deleted since: charged as loaded, the change lost
        {"mesa com item carregado alterado", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1);") +
             QString::fromLatin1(linhaMesa).arg(301),
         QStringLiteral("UPDATE mesa1 SET status = 1; UPDATE mesa2 SET qtd = 2, valor_total = 50"),
         "A mesa nº 9 foi fechada, transferida ou alterada em outra estação depois que esta venda a carregou: "
         "carregue-a de novo."},
        {"mesa com item carregado cancelado", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1);") +
             QString::fromLatin1(linhaMesa).arg(301) + QString::fromLatin1(linhaMesa).arg(302),
         QStringLiteral("UPDATE mesa1 SET status = 1; UPDATE mesa2 SET excluido = true WHERE codigo_produto = 302"),
         "A mesa nº 9 foi fechada, transferida ou alterada em outra estação depois que esta venda a carregou: "
         "carregue-a de novo."},
        // an advance taken at the table after the loading, with no later order it could pay for: it paid
        // for what the sale charges in full
        {"mesa com adiantamento depois da carga", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1);") +
             QString::fromLatin1(linhaMesa).arg(301),
         QStringLiteral("UPDATE mesa1 SET status = 1; INSERT INTO mesa3 (numero_mesa, valor) VALUES (9, 10)"),
         "A mesa nº 9 foi fechada, transferida ou alterada em outra estação depois que esta venda a carregou: "
         "carregue-a de novo."},
        // a blank line the sale left out filled since: settled by the release, it was never charged
        {"mesa com linha em branco preenchida", TipoMesa::Mesa, 9,
         QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, status) VALUES (9, 1, 1);") +
             QString::fromLatin1(linhaMesa).arg(301) + QStringLiteral("INSERT INTO mesa2 (numero_mesa, qtd) VALUES (9, 1);"),
         QStringLiteral("UPDATE mesa1 SET status = 1; UPDATE mesa2 SET codigo_produto = 302, nome_produto = 'X', un = "
                        "'UN', valor_un = 25, valor_total = 25 WHERE codigo_produto IS NULL"),
         "A mesa nº 9 foi fechada, transferida ou alterada em outra estação depois que esta venda a carregou: "
         "carregue-a de novo."},
        {"apartamento com linha em branco preenchida", TipoMesa::Apartamento, 7,
         estadia + QString::fromLatin1(linhaApto).arg(301) +
             QStringLiteral("INSERT INTO apartamentos2 (numero_apartamento, qtd) VALUES (7, 1);"),
         QStringLiteral("UPDATE apartamentos2 SET codigo_produto = 302, nome_produto = 'X', un = 'UN', valor_un = 25, "
                        "valor_total = 25 WHERE codigo_produto IS NULL"),
         "O apartamento nº 7 foi fechado ou alterado em outra estação depois que esta venda o carregou: carregue-o de novo."},
        {"apartamento com item carregado alterado", TipoMesa::Apartamento, 7,
         estadia + QString::fromLatin1(linhaApto).arg(301),
         QStringLiteral("UPDATE apartamentos2 SET qtd = 2, valor_total = 50"),
         "O apartamento nº 7 foi fechado ou alterado em outra estação depois que esta venda o carregou: carregue-o de novo."},
        {"apartamento com item carregado excluido", TipoMesa::Apartamento, 7,
         estadia + QString::fromLatin1(linhaApto).arg(301) + QString::fromLatin1(linhaApto).arg(302),
         QStringLiteral("DELETE FROM apartamentos2 WHERE codigo_produto = 302"),
         "O apartamento nº 7 foi fechado ou alterado em outra estação depois que esta venda o carregou: carregue-o de novo."},
        {"apartamento fechado com consumo posterior", TipoMesa::Apartamento, 7,
         estadia + QString::fromLatin1(linhaApto).arg(301),
         QStringLiteral("DELETE FROM apartamentos2; UPDATE apartamentos1 SET codigo_servico = NULL, nome_servico = NULL, "
                        "total_servico = 0, subtotal = 25, total = 25;") +
             QString::fromLatin1(linhaApto).arg(302),
         "O apartamento nº 7 foi fechado ou alterado em outra estação depois que esta venda o carregou: carregue-o de novo."},
    };
    const QString retrato = QStringLiteral(
        "SELECT concat((SELECT string_agg(concat_ws(':', numero, status, codigo_vendedor, sub_total, data, hora), ' ' "
        "ORDER BY numero) FROM mesa1), '|', (SELECT string_agg(numero_mesa || ':' || codigo_produto, ' ' ORDER BY pk) FROM "
        "mesa2), '|', (SELECT string_agg(concat_ws(':', numero, status, codigo_cliente, codigo_servico, total, "
        "credito_cliente), ' ') FROM apartamentos1), '|', (SELECT string_agg(codigo_produto::text, ' ' ORDER BY pk) "
        "FROM apartamentos2), '|', (SELECT COUNT(*) FROM vendas1))");
    for (const Caso& c : casos) {
        platform::ScriptedMessageBox caixas;
        ASSERT_TRUE(carregarMesa(c.tipo, c.numero, c.antes)) << c.nome;
        ExecuteSQL(c.depois, bancoPG());
        const QString antes = textoPG(retrato);
        const auto r = pagarEmDinheiro(*venda, c.tipo);
        EXPECT_FALSE(r.lancado) << c.nome;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.recusa)) << c.nome;
        EXPECT_EQ(textoPG(retrato), antes) << c.nome;
    }
}

// A posted budget or conditional whose item dialog, open at another station, holds a line (or a
// budget's service) added and not filled yet is pulled into a sale: the sale takes the lines with a product and is posted (the
// conditional's blank line is not returned to stock with an empty code); the blank line stays for
// the dialog, which removes it on closing.
TEST_F(PagamentoTeste, LinhaEmBrancoDeOrcamentoOuCondicionalPuxadoNaoRecusaAVenda)
{
    struct Apagar {
        ~Apagar()
        {
            ExecuteSQL(QStringLiteral("DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1; "
                                      "DELETE FROM condicional2; "
                                      "DELETE FROM condicional1"),
                       bancoPG());
        }
    } apagar;
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM "
                              "parametros_orcamento; DELETE FROM condicional2; DELETE FROM condicional1;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, lancado, venda, qtd_dias_validade_precos, total_vista, total_prazo) VALUES "
                              "(3, '2026-03-09', 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 'N', 30, 50, 50);"
                              "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES (3, 301, 'ARROZ', "
                              "'UN', 2, 25, 50, 25, 50, 10);"
                              "INSERT INTO orcamentos2 (numero, qtd) VALUES (3, 1);"
                              "INSERT INTO orcamentos3 (numero, qtd) VALUES (3, 1);"
                              "INSERT INTO condicional1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, total, lancado, venda, tipo) VALUES (40, '2026-03-01', 2, 'ANA', 1, 'JOAO', "
                              "50, 'S', 'N', 0);"
                              "INSERT INTO condicional2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, "
                              "qtd_devolvida, qtd_vendida) VALUES (40, 301, 'ARROZ', 'UN', 25, 2, 0, 0);"
                              "INSERT INTO condicional2 (numero, qtd, devolvido) VALUES (40, 1, 'N')"),
               bancoPG());
    struct Caso {
        const char* nome;
        std::function<bool(TelaVenda::VendaAberta&)> puxar;
        const char* origem;  // the document's lines after the sale
    } casos[] = {
        {"orcamento", [](TelaVenda::VendaAberta& v) { return TelaVenda::PuxarOrcamento(v, 3); },
         "SELECT (SELECT venda FROM orcamentos1) || '|' || (SELECT string_agg(COALESCE(codigo_produto::text, '-'), ' ' "
         "ORDER BY pk) FROM orcamentos2) || '|' || (SELECT count(*) FROM orcamentos3)"},
        {"condicional", [](TelaVenda::VendaAberta& v) { return TelaVenda::PuxarCondicional(v, 40); },
         "SELECT (SELECT venda FROM condicional1) || '|' || (SELECT string_agg(COALESCE(codigo_produto::text, '-') || ':' "
         "|| COALESCE(qtd_vendida, 0)::numeric(14,2), ' ' ORDER BY pk) FROM condicional2)"},
    };
    const char* const depois[] = {"S|301 -|1", "S|301:2.00 -:0.00"};
    for (size_t k = 0; k < std::size(casos); ++k) {
        const Caso& c = casos[k];
        platform::ScriptedMessageBox caixas;
        abrir(0);
        ASSERT_TRUE(c.puxar(*venda)) << c.nome;
        const auto r = pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Nenhum);
        ASSERT_TRUE(r.lancado) << c.nome << ": " << r.mensagem.toStdString() << " | "
                               << textosPG(caixas).join('|').toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2), ' ') FROM vendas2 "
                                         "WHERE numero = %1")
                              .arg(r.numero)),
                  QStringLiteral("301:2.00"))
            << c.nome;
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas6 WHERE numero = %1").arg(r.numero)), QStringLiteral("0"))
            << c.nome;
        EXPECT_EQ(textoPG(QString::fromLatin1(c.origem)), QString::fromLatin1(depois[k])) << c.nome;
        venda.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
}

// A budget reversed or changed at its maintenance screen while the sale that pulled it is open at
// the counter (the stock it held may be back): the sale is refused and the budget stays open;
// pulled again, it is sold.
TEST_F(PagamentoTeste, OrcamentoAlteradoDepoisDePuxadoRecusaAVenda)
{
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM "
                              "parametros_orcamento;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, lancado, venda, qtd_dias_validade_precos, total_vista, total_prazo) VALUES "
                              "(3, '2026-03-09', 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 'N', 30, 50, 50);"
                              "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES (3, 301, 'ARROZ', "
                              "'UN', 2, 25, 50, 25, 50, 10)"),
               bancoPG());
    // the budget goes whatever happens here: the next tests empty the products
    struct Apagar {
        ~Apagar() { ExecuteSQL(QStringLiteral("DELETE FROM orcamentos2; DELETE FROM orcamentos1"), bancoPG()); }
    } apagar;
    platform::ScriptedMessageBox caixas;
    const auto orcamento = [] {
        return textoPG(QStringLiteral("SELECT lancado || ':' || venda || ':' || COALESCE(numero_venda::text, '-') || '|' || "
                                      "(SELECT COUNT(*) FROM vendas1) FROM orcamentos1 WHERE numero = 3"));
    };
    // reversed; finalised again; its notes changed
    for (const char* outra : {"UPDATE orcamentos1 SET lancado = 'N'",
                              "UPDATE orcamentos1 SET lancado = 'N'; UPDATE orcamentos1 SET lancado = 'S'",
                              "UPDATE orcamentos1 SET obs1 = 'MUDOU'"}) {
        abrir(0);
        ASSERT_TRUE(TelaVenda::PuxarOrcamento(*venda, 3)) << outra;
        ExecuteSQL(QString::fromLatin1(outra), bancoPG());
        const QString antes = orcamento();
        const auto r = pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Nenhum);
        EXPECT_FALSE(r.lancado) << outra;
        EXPECT_EQ(r.mensagem, QStringLiteral("O orçamento nº 3 foi alterado em outra estação depois que esta venda o "
                                             "puxou: puxe-o de novo."))
            << outra;
        EXPECT_EQ(orcamento(), antes) << outra;
        // the refused sale stays on the station: the cashier starts it again
        venda.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
        ExecuteSQL(QStringLiteral("UPDATE orcamentos1 SET lancado = 'S'"), bancoPG());
    }
    abrir(0);
    ASSERT_TRUE(TelaVenda::PuxarOrcamento(*venda, 3));
    const auto r = pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Nenhum);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(orcamento(), QStringLiteral("S:S:%1|1").arg(r.numero));
    venda.reset();
}

// A budget whose finalisation took the stock, pulled at the counter: the cashier's Ctrl+F10 on its
// last line is refused naming the budget, the quantity stays; Ctrl+F2 takes the line out, and the
// sale paid gives that line's stock back, the other line's stock staying as the budget took it.
TEST_F(PagamentoTeste, OrcamentoQueRetirouOEstoqueNaTela)
{
    qvrtest::comoAdministrador(
        QStringLiteral("ALTER TABLE parametros_orcamento ADD COLUMN IF NOT EXISTS retirar_estoque BOOLEAN"), bancoPG());
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM "
                              "parametros_orcamento; INSERT INTO parametros_orcamento (estacao, retirar_estoque) VALUES "
                              "(4, true); UPDATE parametros_venda SET baixar_estoque = 't' WHERE estacao = 4;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, lancado, venda, qtd_dias_validade_precos, total_vista, total_prazo) VALUES "
                              "(3, '2026-03-09', 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 'N', 30, 250, 250);"
                              "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un, baixou_estoque) VALUES (3, "
                              "301, 'ARROZ', 'UN', 2, 25, 50, 25, 50, 10, true), (3, 302, 'FEIJAO', 'UN', 1, 200, 200, 200, "
                              "200, 50, true)"),
               bancoPG());
    struct Apagar {
        ~Apagar()
        {
            ExecuteSQL(QStringLiteral("DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM parametros_orcamento"),
                       bancoPG());
        }
    } apagar;
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    tela->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    ASSERT_TRUE(TelaVenda::PuxarOrcamento(tela->Venda(), 3));
    const auto linhas = [] {
        return textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,0), ' ' ORDER BY pk) FROM "
                                      "tmpvendas2_4 WHERE codigo_produto IS NOT NULL"));
    };
    ASSERT_EQ(linhas(), QStringLiteral("301:2 302:1"));
    const auto antes = funcoes::gExecutarModal;
    funcoes::gExecutarModal = [](QDialog& d) {
        const auto campos = d.findChildren<QLineEdit*>();
        if (!campos.isEmpty()) campos.last()->setText(QStringLiteral("3"));
        d.accept();
        return int(QDialog::Accepted);
    };
    caixas.clear();
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F10, Qt::ControlModifier);
    funcoes::gExecutarModal = antes;
    EXPECT_EQ(linhas(), QStringLiteral("301:2 302:1"));
    EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Este item veio do orçamento nº 3, que já retirou o estoque dele: a "
                                                       "quantidade não pode ser alterada. Inclua a diferença num item "
                                                       "novo, ou exclua o item e inclua o produto de novo.")))
        << textosPG(caixas).join(u'\n').toStdString();
    caixas.answer(true);  // "Deseja realmente excluir?"
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(linhas(), QStringLiteral("301:2"));
    const auto r = pagarTelaEmDinheiro(MP("50"));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo || ':' || estoque::numeric(14,0), ' ' ORDER BY codigo) FROM "
                                     "produtos")),
              QStringLiteral("301:1000 302:1001"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT venda || ':' || numero_venda FROM orcamentos1")), QStringLiteral("S:%1").arg(r.numero));
    tela.reset();
}

// A workshop order whose advance is raised at its desk (the difference into the register) while the
// sale that pulled it, deducting the advance it read, is open at the counter: the sale is refused;
// so is one whose reopened order's screen changed a line the sale read, or added or deleted one (sold
// as pulled, the change would never be charged). Pulled again, it deducts the whole advance, whatever
// status the board gives the order meanwhile and whatever blank lines its screen adds or removes.
TEST_F(PagamentoTeste, OrdemDeServicoAlteradaDepoisDePuxadaRecusaAVenda)
{
    struct Apagar {
        ~Apagar() { ExecuteSQL(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"), bancoPG()); }
    } apagar;
    ExecuteSQL(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1;"
                              "INSERT INTO os1 (numero, emissao, hora_emissao, codigo_cliente, nome_cliente, "
                              "codigo_vendedor, nome_vendedor, lancado, codigo_situacao, total_vista, total_prazo, "
                              "dinheiro) VALUES (5, '2026-03-09', '10:30', 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 1, 200, 200, "
                              "50);"
                              "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_total_prazo) VALUES (5, 302, 'FEIJAO', 'UN', 1, 200, 200, 200)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    const auto ordem = [] {
        return textoPG(QStringLiteral("SELECT venda || ':' || COALESCE(numero_venda::text, '-') || '|' || (SELECT "
                                      "COUNT(*) FROM vendas1) FROM os1 WHERE numero = 5"));
    };
    Currency aPagar;
    const auto pagar = [&] {
        PagamentoVenda::ContextoPagamento c;
        c.dialogo = [&aPagar](PagamentoAberto& p) {
            aPagar = p.Total();
            p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
            if (!p.Confirmar()) p.Retornar();
        };
        return PagamentoVenda::PagtosClick(*venda, c);
    };
    abrir(0);
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(*venda, 5));
    ExecuteSQL(QStringLiteral("UPDATE os1 SET dinheiro = 80"), bancoPG());
    const QString antes = ordem();
    const auto r = pagar();
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("A ordem de serviço nº 5 foi alterada em outra estação depois que esta venda a "
                                         "puxou: puxe-a de novo."));
    EXPECT_EQ(ordem(), antes);
    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());

    const QString produto = QStringLiteral("INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                                           "valor_total_vista, valor_total_prazo) VALUES (5, 301, 'ARROZ', 'UN', 1, 25, "
                                           "25, 25)");
    for (const QString& outra : {QStringLiteral("UPDATE os2 SET qtd = 2, valor_total_vista = 400, valor_total_prazo = 400"),
                                 produto, QStringLiteral("DELETE FROM os2 WHERE codigo_produto = 301")}) {
        if (outra.startsWith(QLatin1String("DELETE"))) ExecuteSQL(produto, bancoPG());
        abrir(0);
        ASSERT_TRUE(TelaVenda::PuxarOrdemServico(*venda, 5)) << outra.toStdString();
        ExecuteSQL(outra, bancoPG());
        const QString antes = ordem();
        const auto r = pagar();
        EXPECT_FALSE(r.lancado) << outra.toStdString();
        EXPECT_EQ(r.mensagem, QStringLiteral("A ordem de serviço nº 5 foi alterada em outra estação depois que esta venda a "
                                             "puxou: puxe-a de novo."))
            << outra.toStdString();
        EXPECT_EQ(ordem(), antes) << outra.toStdString();
        venda.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
        ExecuteSQL(QStringLiteral("DELETE FROM os2 WHERE codigo_produto = 301; UPDATE os2 SET qtd = 1, valor_total_vista = "
                                  "200, valor_total_prazo = 200"),
                   bancoPG());
    }

    // blank lines the reopened order's screen added (no code yet) are not pulled; their going with its
    // finish is no change of the sale's, nor is the board moving the order on
    ExecuteSQL(QStringLiteral("INSERT INTO os2 (numero, qtd) VALUES (5, 1); INSERT INTO os3 (numero, qtd) VALUES (5, 1)"),
               bancoPG());
    abrir(0);
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(*venda, 5));
    ExecuteSQL(QStringLiteral("DELETE FROM os2 WHERE codigo_produto IS NULL; DELETE FROM os3 WHERE codigo_servico IS NULL; "
                              "UPDATE os1 SET codigo_situacao = 3"),
               bancoPG());
    const auto r2 = pagar();
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_EQ(aPagar, MP("120"));
    EXPECT_EQ(ordem(), QStringLiteral("S:%1|1").arg(r2.numero));
    venda.reset();
}

// A sale with a service order pulled, taken up after the program closed: the order's advance, paid
// at the order, is still taken off what the customer pays, and an advance changed at another
// station since the pull still refuses the sale.
TEST_F(PagamentoTeste, OrdemDeServicoNaVendaRecuperada)
{
    struct Apagar {
        ~Apagar() { ExecuteSQL(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1"), bancoPG()); }
    } apagar;
    ExecuteSQL(QStringLiteral("DELETE FROM os3; DELETE FROM os2; DELETE FROM os1;"
                              "INSERT INTO os1 (numero, emissao, hora_emissao, codigo_cliente, nome_cliente, "
                              "codigo_vendedor, nome_vendedor, lancado, codigo_situacao, total_vista, total_prazo, "
                              "dinheiro) VALUES (5, '2026-03-09', '10:30', 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 1, 200, 200, "
                              "50);"
                              "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_total_prazo) VALUES (5, 302, 'FEIJAO', 'UN', 1, 200, 200, 200)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    Currency aPagar;
    const auto pagar = [&] {
        PagamentoVenda::ContextoPagamento c;
        c.dialogo = [&aPagar](PagamentoAberto& p) {
            aPagar = p.Total();
            p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
            if (!p.Confirmar()) p.Retornar();
        };
        return PagamentoVenda::PagtosClick(*venda, c);
    };
    const auto retomar = [&] {
        venda.reset();
        venda = std::make_unique<VendaAberta>(bancoPG(), kEstacaoPG);
        ASSERT_TRUE(venda->Abrir());
        caixas.answer(true);  // "Existe uma venda anterior não finalizada, deseja tentar recuperá-la?"
        venda->IniciarVenda(true);
        ASSERT_EQ(venda->Itens().size(), 1u);
    };
    abrir(0);
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(*venda, 5));
    retomar();
    ExecuteSQL(QStringLiteral("UPDATE os1 SET dinheiro = 80"), bancoPG());
    const auto r = pagar();
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("A ordem de serviço nº 5 foi alterada em outra estação depois que esta venda a "
                                         "puxou: puxe-a de novo."));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(venda, 'N') || '|' || (SELECT COUNT(*) FROM vendas1) FROM os1")),
              QStringLiteral("N|0"));
    // the advance as the sale took it off
    ExecuteSQL(QStringLiteral("UPDATE os1 SET dinheiro = 50"), bancoPG());
    retomar();
    const auto r2 = pagar();
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_EQ(aPagar, MP("150"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT venda || ':' || numero_venda FROM os1")), QStringLiteral("S:%1").arg(r2.numero));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total::numeric(14,2)::text FROM vendas1")), QStringLiteral("150.00"));
    venda.reset();
}

// An optical order whose products the sale loaded, its slot edited at the optical desk (the lens's
// quantity and value raised) while the sale is open at the counter: the sale is refused, the order
// left to be sold; loaded again, it is sold with the new figures and written off once.
TEST_F(PagamentoTeste, OrdemOticaAlteradaDepoisDeCarregadaRecusaAVenda)
{
    struct Apagar {
        ~Apagar() { ExecuteSQL(QStringLiteral("DELETE FROM os"), bancoPG()); }
    } apagar;
    ExecuteSQL(QStringLiteral("DELETE FROM os; INSERT INTO os (codigo, codigo_vendedor, codigo_cliente, custo, produtos, "
                              "codigo_produtos, valor1, qtd1) VALUES (31, 1, 1, 3, 'LENTE', '301', 40, 1)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    const auto ordem = [] {
        return textoPG(QStringLiteral("SELECT COALESCE(baixar_os::text, '-') || '|' || (SELECT COUNT(*) FROM vendas1 WHERE "
                                      "lancado = 'S') FROM os WHERE codigo = 31"));
    };
    abrir(0);
    ASSERT_TRUE(TelaVenda::CarregaProdutosOSOtica(*venda, 31));
    ExecuteSQL(QStringLiteral("UPDATE os SET qtd1 = 2, valor1 = 80 WHERE codigo = 31"), bancoPG());
    const QString antes = ordem();
    const auto r = pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Nenhum);
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("A ordem de serviço nº 31 foi alterada em outra estação depois que esta venda a "
                                         "puxou: puxe-a de novo."));
    EXPECT_EQ(ordem(), antes);
    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());

    abrir(0);
    ASSERT_TRUE(TelaVenda::CarregaProdutosOSOtica(*venda, 31));
    const auto r2 = pagarEmDinheiro(*venda, UFuncoesVendas::TipoMesa::Nenhum);
    ASSERT_TRUE(r2.lancado) << r2.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,0) || ':' || valor_total, ' ') "
                                     "FROM vendas2 WHERE numero = %1")
                          .arg(r2.numero)),
              QStringLiteral("301:2:80.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT baixar_os::text FROM os WHERE codigo = 31")), QStringLiteral("1"));
    venda.reset();
}

// ---- the windows ----

TEST_F(PagamentoTeste, TelaPorTeclasAtalhosEDireitos)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    int pagamentos = 0;
    tela->pagar = [&pagamentos](TelaVenda::TFrmInclusaoVendas&) { ++pagamentos; };
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    // The customer by its code; an unknown one is cleared and named.
    tela->CodigoCliente()->setFocus();
    tela->CodigoCliente()->clear();
    QTest::keyClicks(tela->CodigoCliente(), QStringLiteral("77"));
    QTest::keyClick(tela->CodigoCliente(), Qt::Key_Return);
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_TRUE(tela->CodigoCliente()->text().isEmpty());
    QTest::keyClicks(tela->CodigoCliente(), QStringLiteral("2"));
    QTest::keyClick(tela->CodigoCliente(), Qt::Key_Return);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente FROM tmpvendas1_4")),
              QStringLiteral("2|ANA"));
    // Twenty codes scanned in a row: twenty items, in order.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    }
    ASSERT_EQ(tela->Venda().Itens().size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(tela->Venda().Itens()[size_t(i)].linha.numItem, i + 1);
    EXPECT_EQ(tela->Venda().Cabecalho().totais.total, MP("500.00"));
    capturar(tela.get(), QStringLiteral("tela_venda"));
    // The compact layout shows the one-line description only.
    TelaVenda::EntradaLayout compacto;
    compacto.modoPdv = true;
    tela->AplicarLayout(TelaVenda::DesenharTela(compacto));
    int visiveis = 0;
    for (int c = 0; c < tela->Grade()->model()->columnCount(); ++c) visiveis += tela->Grade()->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(visiveis, 1);
    capturar(tela.get(), QStringLiteral("tela_venda_compacta"));
    tela->AplicarLayout(TelaVenda::DesenharTela(TelaVenda::EntradaLayout()));

    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* componente;
        std::function<bool()> feito;
    };
    // Alt+F7 locks the station for the chosen seller: its login, the name shown and the status text.
    // a seller's login is what its identification number acts as: set up as the administrator
    qvrtest::comoAdministrador(QStringLiteral("UPDATE vendedores SET login = 'joao' WHERE codigo = 1"), bancoPG());
    tela->Venda().SelecionarVendedor(1);
    tela->Atualizar();
    QStringList suspensoes;
    tela->suspender = [&suspensoes](const QString& login, const QString& nome, const QString& status) {
        suspensoes << login + u'|' + nome + u'|' + status;
    };
    // F1 asks the popular-pharmacy programme, though the entry is in no menu.
    int solicitacoes = 0;
    auto& farmacia = TelaVenda::FarmaciaPopularTela();
    const auto solicitarAntes = farmacia.solicitar;
    farmacia.solicitar = [&solicitacoes](TelaVenda::TFrmInclusaoVendas&) { ++solicitacoes; };
    const Caso casos[] = {
        {Qt::Key_F1, Qt::NoModifier, "SolicitaoFarmciaPopular1", [&solicitacoes] { return solicitacoes == 1; }},
        {Qt::Key_F12, Qt::ControlModifier, "Ativarpreogelado1", [this] { return tela->Venda().precoGelado; }},
        {Qt::Key_F2, Qt::AltModifier, "Alterartipodavenda1",
         [this] { return tela->Venda().Cabecalho().tipo == QLatin1String("P"); }},
        {Qt::Key_F7, Qt::AltModifier, "Suspendercaixa1",
         [&suspensoes] { return suspensoes == QStringList{QStringLiteral("joao|JOAO|CAIXA SUPENSO")}; }},
    };
    for (const Caso& c : casos) {
        // Refused: nothing happens.
        recusados = {QString::fromLatin1(c.componente)};
        pedidos.clear();
        QTest::keyClick(tela->EditCodigoProduto(), c.tecla, c.mod);
        EXPECT_EQ(pedidos, QStringList{QString::fromLatin1(c.componente)});
        EXPECT_FALSE(c.feito()) << c.componente;
        recusados.clear();
        QTest::keyClick(tela->EditCodigoProduto(), c.tecla, c.mod);
        EXPECT_TRUE(c.feito()) << c.componente;
    }
    farmacia.solicitar = solicitarAntes;
    EXPECT_EQ(TelaVenda::ComandosTelaVenda().size(), 30u);

    // Esc with items pays; held (auto-repeated) it does nothing more.
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Escape);
    EXPECT_EQ(pagamentos, 1);
    QKeyEvent repetido(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(tela->EditCodigoProduto(), &repetido);
    EXPECT_EQ(pagamentos, 1);
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(pagamentos, 2);
}

// The document typed into the customer's box is the sale's however the clerk leaves the box (Enter,
// Tab, a click in another field): the next refresh of the header keeps it (a typed CPF over the
// default customer, who has none, was put back to empty by the prescription date's refresh); an
// invalid one is named and cleared.
TEST_F(PagamentoTeste, CpfDigitadoFicaAoSairDaCaixa)
{
    struct Caso {
        const char* saida;
        const char* digitado;
        const char* gravado;  // cpf_cnpj_cliente of the open sale; "" for none
        const char* aviso;
    };
    const Caso casos[] = {
        {"Enter", "52998224725", "52998224725", ""},
        {"Tab", "52998224725", "52998224725", ""},
        {"clique", "529.982.247-25", "529.982.247-25", ""},
        {"Tab", "52998224700", "", "CPF inválido!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.saida) + " " + c.digitado);
        platform::ScriptedMessageBox caixas;
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        tela->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        ASSERT_TRUE(tela->Venda().SelecionarCliente(1));
        tela->Atualizar();
        auto* cpf = tela->findChild<QLineEdit*>(QStringLiteral("vr_cpf_cnpj"));
        ASSERT_NE(cpf, nullptr);
        ASSERT_TRUE(cpf->text().isEmpty());
        cpf->setFocus();
        QTest::keyClicks(cpf, QString::fromLatin1(c.digitado));
        if (QLatin1String(c.saida) == QLatin1String("Enter")) QTest::keyClick(cpf, Qt::Key_Return);
        else if (QLatin1String(c.saida) == QLatin1String("Tab")) QTest::keyClick(cpf, Qt::Key_Tab);
        else QTest::mouseClick(tela->EditCodigoProduto(), Qt::LeftButton);
        tela->EditCodigoProduto()->setFocus();
        QApplication::processEvents();
        // what refreshes the header: a product, the prescription date
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
        tela->Venda().DefinirDataPrescricao(QDate(2026, 3, 9));
        tela->Atualizar();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(cpf_cnpj_cliente, '') FROM tmpvendas1_4")),
                  QString::fromLatin1(c.gravado));
        EXPECT_EQ(cpf->text(), QString::fromLatin1(c.gravado));
        EXPECT_EQ(textosPG(caixas).join(u'|'), QString::fromUtf8(c.aviso));
        tela.reset();
        ExecuteSQL(QStringLiteral("DELETE FROM tmpvendas2_4; DELETE FROM tmpvendas1_4"), bancoPG());
    }
}

// Removing an item is one right whatever reaches it: the keys, the footer's button and the options
// menu each ask the release of that right once, and remove nothing when it is refused.
TEST_F(PagamentoTeste, ExclusaoDeItemPedeOMesmoDireitoEmTodaEntrada)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    tela->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    for (int i = 0; i < 8; ++i) {
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    }
    ASSERT_EQ(tela->Venda().Itens().size(), 8u);
    // the item number asked by Ctrl+F1 and its menu entry: the first item left
    const auto antes = funcoes::gExecutarModal;
    funcoes::gExecutarModal = [this](QDialog& d) {
        const auto campos = d.findChildren<QLineEdit*>();
        if (!campos.isEmpty()) campos.first()->setText(QString::number(tela->Venda().Itens().front().linha.numItem));
        d.accept();
        return int(QDialog::Accepted);
    };
    QAction* menuExcluir = nullptr;
    for (QAction* a : tela->PMOpcoes()->actions())
        if (a->text().remove(u'&') == QLatin1String("Excluir")) menuExcluir = a;
    ASSERT_NE(menuExcluir, nullptr);
    QPushButton* botao = nullptr;
    for (QPushButton* b : tela->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("[F3] - Excluir")) botao = b;
    ASSERT_NE(botao, nullptr);
    struct Entrada {
        const char* nome;
        const char* direito;
        std::function<void()> usar;
    };
    const Entrada entradas[] = {
        {"F3", "Excluirpelonumerodoitem1", [this] { QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F3); }},
        {"botão [F3] - Excluir", "Excluirpelonumerodoitem1", [botao] { botao->click(); }},
        {"Ctrl+F1", "Excluirpelonumerodoitem1",
         [this] { QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F1, Qt::ControlModifier); }},
        {"menu Excluir", "Excluirpelonumerodoitem1", [menuExcluir] { menuExcluir->trigger(); }},
        {"Ctrl+F2", "Excluirultimoitem1",
         [this] { QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F2, Qt::ControlModifier); }},
    };
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.nome);
        const size_t n = tela->Venda().Itens().size();
        recusados = {QString::fromLatin1(e.direito)};
        pedidos.clear();
        e.usar();
        EXPECT_EQ(pedidos, QStringList{QString::fromLatin1(e.direito)});
        EXPECT_EQ(tela->Venda().Itens().size(), n);
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4"), {}, bancoPG()).toUInt(), n);
        recusados.clear();
        pedidos.clear();
        caixas.answer(true);
        e.usar();
        EXPECT_EQ(pedidos, QStringList{QString::fromLatin1(e.direito)});
        EXPECT_EQ(tela->Venda().Itens().size(), n - 1);
    }
    funcoes::gExecutarModal = antes;
}

// Inside the main window, whose menu "Contas A &Pagar" answers Alt+P, the screen fills the area and
// its own keys still reach it: Alt+P pays and no menu opens.
TEST_F(PagamentoTeste, AtalhosDaTelaAntesDosDoMenuPrincipal)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    QMenu* pagar = principal.menuBar()->addMenu(QStringLiteral("Contas A &Pagar"));
    pagar->addAction(QStringLiteral("Manutenção De Contas A Pagar"));
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    int pagamentos = 0;
    t->pagar = [&pagamentos](TelaVenda::TFrmInclusaoVendas&) { ++pagamentos; };
    ASSERT_TRUE(t->Iniciar());
    QMdiSubWindow* janela = mdi->addSubWindow(t);
    janela->show();
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    // the screen fills the main window's area
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->isMaximized());
    t->EditCodigoProduto()->setFocus();
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(pagamentos, 1);
    EXPECT_FALSE(pagar->isVisible());
    // from the grid too
    t->Grade()->setFocus();
    QTest::keyClick(t->Grade(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(pagamentos, 2);
    EXPECT_FALSE(pagar->isVisible());
}

// The scanner's keys come at once: right after the screen opens inside the main window, and right
// after a sale is paid and emptied, the first code read goes into the sale (nothing waits for the
// screen to settle).
TEST_F(PagamentoTeste, OPrimeiroCodigoLidoAoAbrirEAoTerminarAVendaEntra)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    ASSERT_TRUE(ativar(&principal));
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    int pagamentos = 0;
    t->pagar = [&pagamentos](TelaVenda::TFrmInclusaoVendas& tela) {
        // the payment dialog shown modal and closed, the sale posted and the screen emptied
        QDialog d(&tela);
        QTimer::singleShot(0, &d, &QDialog::accept);
        d.exec();
        ++pagamentos;
        tela.Venda().LimparVenda();
        tela.Venda().IniciarVenda(false);
    };
    const auto ler = [](const char* codigo) {
        QWidget* alvo = QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr) << "no field takes the keys";
        QTest::keyClicks(alvo, QString::fromLatin1(codigo));
        QTest::keyClick(alvo, Qt::Key_Return);
    };
    funcoes::MostrarNaAreaMdi(mdi, t);
    ler("301");
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    EXPECT_EQ(t->Venda().Itens()[0].codigoProduto, 301);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(pagamentos, 1);
    ASSERT_TRUE(t->Venda().Itens().empty());
    ler("302");
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    EXPECT_EQ(t->Venda().Itens()[0].codigoProduto, 302);
    EXPECT_TRUE(caixas.shown().empty());
}

// The same through the window system, as a scanner's keys reach the program: handed to the main
// window (whatever has the focus takes them), Ctrl+A opening the screen by the main window's
// shortcut and the code typed right behind it, then the screen left to settle (its deferred
// maximising and activation) before the code is checked and the next one read.
TEST_F(PagamentoTeste, OPrimeiroCodigoPeloSistemaDeJanelasEntraEFica)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    QPointer<TelaVenda::TFrmInclusaoVendas> t;
    int pagamentos = 0;
    auto* abrirTela = new QAction(QStringLiteral("Inclusão De Vendas"), &principal);
    abrirTela->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    principal.addAction(abrirTela);
    QObject::connect(abrirTela, &QAction::triggered, &principal, [&] {
        t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
        t->setAttribute(Qt::WA_DeleteOnClose);
        t->pagar = [&pagamentos](TelaVenda::TFrmInclusaoVendas& tela) {
            ++pagamentos;
            tela.Venda().LimparVenda();
            tela.Venda().IniciarVenda(false);
        };
        funcoes::MostrarNaAreaMdi(mdi, t);
    });
    ASSERT_TRUE(ativar(&principal));
    QWindow* janela = principal.windowHandle();
    ASSERT_NE(janela, nullptr);
    const auto ler = [janela](const char* codigo) {
        for (const char* c = codigo; *c; ++c)
            QTest::keyClick(janela, Qt::Key(Qt::Key_0 + (*c - '0')), Qt::NoModifier);
        QTest::keyClick(janela, Qt::Key_Return);
    };
    QTest::keyClick(janela, Qt::Key_A, Qt::ControlModifier);
    ler("301");
    ASSERT_FALSE(t.isNull()) << "Ctrl+A did not open the screen";
    QTest::qWait(50);
    ASSERT_EQ(t->Venda().Itens().size(), 1u) << "the first code was lost";
    EXPECT_EQ(t->Venda().Itens()[0].codigoProduto, 301);
    EXPECT_EQ(QApplication::focusWidget(), t->EditCodigoProduto());
    EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty());
    // paid with Esc and the next code read at once
    QTest::keyClick(janela, Qt::Key_Escape);
    ler("302");
    QTest::qWait(50);
    ASSERT_EQ(pagamentos, 1);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    EXPECT_EQ(t->Venda().Itens()[0].codigoProduto, 302);
    // a reader that ends its codes with a line feed: the key is no Enter, its text is "\n"
    for (const char* c = "301"; *c; ++c) QTest::keyClick(janela, Qt::Key(Qt::Key_0 + (*c - '0')), Qt::NoModifier);
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent lf(tipo, 0x0a, Qt::NoModifier, QStringLiteral("\n"));
        QApplication::sendEvent(QApplication::focusWidget(), &lf);
    }
    ASSERT_EQ(t->Venda().Itens().size(), 2u);
    EXPECT_EQ(t->Venda().Itens()[1].codigoProduto, 301);
    EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty());
    EXPECT_TRUE(caixas.shown().empty());
    t->close();
}

// Dates and captions the screen shows are the sale's: an emission of today, a prescription not
// typed blank (and not taken as a date when left), every column at least as wide as its caption.
TEST_F(PagamentoTeste, DatasEColunasDaTelaSemValoresProprios)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    auto* emissao = tela->findChild<QDateEdit*>(QStringLiteral("emissao"));
    auto* prescricao = tela->findChild<QDateEdit*>(QStringLiteral("data_prescricao"));
    ASSERT_NE(emissao, nullptr);
    ASSERT_NE(prescricao, nullptr);
    EXPECT_EQ(emissao->date(), tela->Venda().Cabecalho().emissao);
    EXPECT_TRUE(prescricao->text().trimmed().isEmpty()) << prescricao->text().toStdString();
    emit prescricao->editingFinished();
    EXPECT_FALSE(tela->Venda().Cabecalho().dataPrescricao.isValid());
    // typed as a cashier types it, over today's date once the cursor is in it
    ASSERT_TRUE(ativar(tela.get()));
    prescricao->setFocus();
    EXPECT_EQ(prescricao->date(), UFuncoesCaixa::RelogioNegocio::Hoje());
    QTest::keyClicks(prescricao, QStringLiteral("01032026"));
    tela->EditCodigoProduto()->setFocus();
    EXPECT_EQ(tela->Venda().Cabecalho().dataPrescricao, QDate(2026, 3, 1));
    // a click at the year's end of the blank field still types from the day
    prescricao->setDate(prescricao->minimumDate());
    emit prescricao->editingFinished();
    EXPECT_FALSE(tela->Venda().Cabecalho().dataPrescricao.isValid());
    auto* linha = prescricao->findChild<QLineEdit*>();
    ASSERT_NE(linha, nullptr);
    QTest::mouseClick(linha, Qt::LeftButton, {}, QPoint(linha->width() - 3, linha->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(prescricao->hasFocus());
    QTest::keyClicks(prescricao, QStringLiteral("02032026"));
    tela->EditCodigoProduto()->setFocus();
    EXPECT_EQ(tela->Venda().Cabecalho().dataPrescricao, QDate(2026, 3, 2));
    // typed at once after Home, as the counter does: the date typed is the one stored
    prescricao->setFocus();
    QTest::keyClick(prescricao, Qt::Key_Home);
    QTest::keyClicks(prescricao, QStringLiteral("29122026"));
    tela->EditCodigoProduto()->setFocus();
    EXPECT_EQ(tela->Venda().Cabecalho().dataPrescricao, QDate(2026, 12, 29));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT data_prescricao FROM tmpvendas1_4")), QStringLiteral("2026-12-29"));
    QHeaderView* h = tela->Grade()->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        if (h->sectionResizeMode(c) != QHeaderView::Stretch) {
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << c;
        }
    EXPECT_TRUE(caixas.shown().empty());
}

// A sale given up (Alt+F3, answered Yes) leaves its items in the deletion log, as an item cancelled
// alone does; answered No, nothing changes.
TEST_F(PagamentoTeste, VendaAbandonadaDeixaOsItensNoRegistroDeExclusoes)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda"), bancoPG());
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    for (const char* codigo : {"301", "302"}) {
        QTest::keyClicks(tela->EditCodigoProduto(), QString::fromLatin1(codigo));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    }
    ASSERT_EQ(tela->Venda().Itens().size(), 2u);
    caixas.answer(false);
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente cancelar a venda?"));
    EXPECT_EQ(tela->Venda().Itens().size(), 2u);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM logexclusoesvenda")), QStringLiteral("0"));
    caixas.answer(true);
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F3, Qt::AltModifier);
    EXPECT_TRUE(tela->Venda().Itens().empty());
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM tmpvendas2_4")), QStringLiteral("0"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || '|' || nome_produto || '|' || codigo_vendedor || '|' || "
                                     "estacao || '|' || (data = CURRENT_DATE), ',' ORDER BY codigo_produto) FROM logexclusoesvenda")),
              QStringLiteral("301|ARROZ|1|4|true,302|FEIJAO|1|4|true"));
}

// A question of the screen answered by its letter (Alt+S, Alt+N, the letter alone, Escape) in a real
// box: the box closes on the key itself, and the code scanned right behind the answer reaches the
// code field (the box's own handling let the button go 100 ms later, and the code went to the box).
TEST_F(PagamentoTeste, CodigoLidoLogoAposResponderPelaLetraEntra)
{
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    struct Restaura {
        ~Restaura() { platform::setMessageBoxHost(nullptr); }
    } restaura;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    ASSERT_TRUE(ativar(&principal));
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    t->setAttribute(Qt::WA_DeleteOnClose);
    funcoes::MostrarNaAreaMdi(mdi, t);
    QWindow* janela = principal.windowHandle();
    const auto ler = [janela](const char* codigo) {
        for (const char* c = codigo; *c; ++c)
            QTest::keyClick(janela, Qt::Key(Qt::Key_0 + (*c - '0')), Qt::NoModifier);
        QTest::keyClick(janela, Qt::Key_Return);
    };
    ler("301");
    QTest::qWait(20);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        bool cancela;
    };
    for (const Caso& c : {Caso{Qt::Key_N, Qt::AltModifier, false}, Caso{Qt::Key_Escape, Qt::NoModifier, false},
                          Caso{Qt::Key_N, Qt::NoModifier, false}, Caso{Qt::Key_S, Qt::AltModifier, true}}) {
        SCOPED_TRACE(QKeySequence(c.tecla | c.mod).toString().toStdString());
        const size_t antes = t->Venda().Itens().size();
        QString pergunta;
        bool fechouNaTecla = false;
        std::function<void()> responder = [&] {
            QWidget* caixa = QApplication::activeModalWidget();
            if (!caixa || !caixa->isVisible()) {
                QTimer::singleShot(10, responder);
                return;
            }
            if (auto* l = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) pergunta = l->text();
            QWindow* w = caixa->windowHandle();
            QTest::keyClick(w, c.tecla, c.mod);
            fechouNaTecla = !caixa->isVisible();
            if (caixa->isVisible()) QMetaObject::invokeMethod(caixa, "reject", Qt::QueuedConnection);
        };
        QTimer::singleShot(0, responder);
        QTest::keyClick(janela, Qt::Key_F3, Qt::AltModifier);
        // the code read at once behind the answer
        ler("302");
        EXPECT_EQ(pergunta, QStringLiteral("Deseja realmente cancelar a venda?"));
        EXPECT_TRUE(fechouNaTecla) << "the box stayed up after its key";
        ASSERT_EQ(t->Venda().Itens().size(), c.cancela ? 1u : antes + 1) << "the code behind the answer was lost";
        EXPECT_EQ(t->Venda().Itens().back().codigoProduto, 302);
        EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty());
    }
    t->close();
}

// A key the main window's menu binds too (Ctrl+F6, "Pesquisar Protocolo" there) runs the screen's
// command while the screen has the focus, instead of an ambiguous shortcut that runs neither.
TEST_F(PagamentoTeste, AtalhoDaTelaTambemNoMenuPrincipalRodaODaTela)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    QMenu* vendas = principal.menuBar()->addMenu(QStringLiteral("&Vendas"));
    QAction* protocolo = vendas->addAction(QStringLiteral("Pesquisar Protocolo"));
    protocolo->setShortcut(QKeySequence(QStringLiteral("Ctrl+F6")));
    int protocolos = 0;
    QObject::connect(protocolo, &QAction::triggered, [&protocolos] { ++protocolos; });
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    ASSERT_TRUE(ativar(&principal));
    funcoes::MostrarNaAreaMdi(mdi, t);
    QCoreApplication::processEvents();
    t->EditCodigoProduto()->setFocus();
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    QString titulo;
    funcoes::gExecutarModal = [&titulo](QDialog& d) {
        titulo = d.windowTitle();
        if (auto* e = d.findChild<QLineEdit*>(QStringLiteral("CURRENCY_0"))) e->setText(QStringLiteral("40"));
        return int(QDialog::Accepted);
    };
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_F6, Qt::ControlModifier);
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(titulo, QStringLiteral("Alterar valor total"));
    EXPECT_EQ(protocolos, 0);
    EXPECT_EQ(t->Venda().Cabecalho().totais.total, MP("40.00"));
}

// A window opened from the menu while the screen fills the area comes in front of it and stays
// there (the area shows the screen again behind it); closing it brings the screen back, whole.
TEST_F(PagamentoTeste, JanelaAbertaSobreATelaFicaNaFrente)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1000, 700);
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    ASSERT_TRUE(t->Iniciar());
    principal.show();
    QMdiSubWindow* tela = funcoes::MostrarNaAreaMdi(mdi, t);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(tela->isMaximized());

    auto* lista = new QWidget;
    lista->setObjectName(QStringLiteral("FrmManutencaoVendas"));
    lista->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* outra = funcoes::MostrarNaAreaMdi(mdi, lista);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(mdi->activeSubWindow(), outra);
    EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).constLast(), outra);

    outra->close();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(mdi->activeSubWindow(), tela);
    EXPECT_TRUE(tela->isMaximized());
}

// The header's look-ups by F6 (customer, seller) and the credit analysis by Shift+F1, each behind
// its right where the menu has one.
TEST_F(PagamentoTeste, PesquisasDoCabecalhoELimite)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    QStringList titulos;
    tela->pesquisar = [&titulos](const shell::ConfigPesquisa& c) -> std::optional<QSqlRecord> {
        titulos << c.titulo + QLatin1Char('|') + c.colunaPesquisa;
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::Int)));
        r.setValue(0, c.tabela == QLatin1String("clientes") ? 2 : 1);
        return r;
    };
    QList<int> analisados;
    tela->analisarCredito = [&analisados](int codigo) { analisados << codigo; };
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    tela->CodigoCliente()->setFocus();
    QTest::keyClick(tela->CodigoCliente(), Qt::Key_F6);
    tela->CodigoVendedor()->setFocus();
    QTest::keyClick(tela->CodigoVendedor(), Qt::Key_F6);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Pesquisa De Clientes|fantasia"),
                                    QStringLiteral("Pesquisa De Vendedores|nome")}));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente || '|' || codigo_vendedor FROM "
                                     "tmpvendas1_4")),
              QStringLiteral("2|ANA|1"));
    EXPECT_EQ(TelaVenda::PesquisaClientesVenda(true).colunaPesquisa, QStringLiteral("nome"));

    // Shift+F1: refused, nothing; allowed, the analysis of the sale's customer; without one, said.
    recusados = {QStringLiteral("PMConsultarlimite")};
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(analisados.isEmpty());
    recusados.clear();
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(analisados, QList<int>{2});
    tela->Venda().SelecionarCliente(0);
    caixas.clear();
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Cliente não informado !")});
    EXPECT_EQ(analisados, QList<int>{2});
}

// Shift+F3: the four observation lines of the sale, kept as typed whichever button closes.
TEST_F(PagamentoTeste, ObservacoesDaVenda)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    bool confirmou = false;
    tela->abrirDialogo = [&confirmou](QDialog& d) {
        auto& obs = dynamic_cast<TelaVenda::TFrmInclusaoVendasObs&>(d);
        QTest::keyClicks(obs.Linha(0), QStringLiteral("ENTREGAR"));
        QTest::keyClicks(obs.Linha(3), QStringLiteral("APOS 18H"));
        QTest::mouseClick(obs.Confirmar(), Qt::LeftButton);
        confirmou = obs.Confirma;
    };
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT obs1 || '|' || COALESCE(obs2, '') || '|' || obs4 FROM tmpvendas1_4")),
              QStringLiteral("ENTREGAR||APOS 18H"));
}

// The on-line orders window: the open ones listed, the details of one with its items and payments,
// a concluded order's actions off, the cancellation, and the finalisation handing the order over.
TEST_F(PagamentoTeste, JanelaDePedidosOnLine)
{
    ExecuteSQL(QStringLiteral("INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna) VALUES (1, 'DINHEIRO', "
                              "'DINHEIRO') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (1, 1, "
                              "'DINHEIRO') ON CONFLICT DO NOTHING;"
                              "INSERT INTO vendas1web (numero, id_status, emissao, codigo_vendedor, cpf_cnpj, tipo, total, "
                              "desconto) VALUES (81, 1, '2026-03-10 10:00', 1, '', 1, 50, 0), (82, 2, '2026-03-10 11:00', "
                              "1, '', 1, 25, 0), (83, 1, '2026-03-10 12:00', 1, '', 1, 75, 0);"
                              "INSERT INTO vendas2web (numero, codigo_produto, valor_un, qtd) VALUES (81, 301, 25, 2);"
                              "INSERT INTO vendas3web (numero, id_forma_pagamento, valor) VALUES (81, 1, 50)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    TelaVenda::TFrmImportacaoPedidos w(bancoPG());
    QList<int> abertos;
    w.abrirVenda = [&abertos](int numero) { abertos << numero; };
    const auto numeros = [&w] {
        QStringList n;
        for (int r = 0; r < w.Lista()->rowCount(); ++r) n << w.Lista()->item(r, 0)->text();
        return n.join(QLatin1Char(' '));
    };
    EXPECT_EQ(numeros(), QStringLiteral("81 83"));
    w.Filtro()->setCurrentIndex(w.Filtro()->findData(0));
    EXPECT_EQ(numeros(), QStringLiteral("81 82 83"));
    w.MostrarDetalhes(1);  // 82, concluded
    EXPECT_FALSE(w.Finalizar()->isEnabled());
    EXPECT_FALSE(w.Cancelar()->isEnabled());
    w.MostrarDetalhes(0);  // 81
    ASSERT_EQ(w.Itens()->rowCount(), 1);
    EXPECT_EQ(w.Itens()->item(0, 4)->text(), QStringLiteral("50,00"));
    EXPECT_EQ(w.Pagamentos()->item(0, 0)->text() + QLatin1Char('|') + w.Pagamentos()->item(0, 1)->text(),
              textoPG(QStringLiteral("SELECT descricao FROM tab_formas_pagamentos WHERE id = 1")) +
                  QStringLiteral("|50,00"));
    w.FinalizarClick();
    EXPECT_EQ(abertos, QList<int>{81});
    w.MostrarDetalhes(2);  // 83
    caixas.answer(true);
    w.CancelarClick();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(numero || ':' || id_status, ' ' ORDER BY numero) FROM "
                                     "vendas1web")),
              QStringLiteral("81:1 82:2 83:3"));
    EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Pedido cancelado com sucesso!")));
}

// The screen starts when it first shows, with what its opener set on it: an appointment's sale
// (an unfinished sale discarded without a question); a service order sent to it once it is
// selling joins the open sale.
TEST_F(PagamentoTeste, TelaAbertaPelaOrigem)
{
    ExecuteSQL(QStringLiteral("DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda; "
                              "DELETE FROM os3; DELETE FROM os2; DELETE FROM os1;"
                              "INSERT INTO servicos (codigo, nome, valor) VALUES (903, 'CORTE', 30) ON CONFLICT DO NOTHING;"
                              "INSERT INTO agenda (codigo, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                              "obs) VALUES (5, 2, 'ANA', 1, 'JOAO', 'CORTE E BARBA');"
                              "INSERT INTO tab_produtos_agenda (codigo_agenda, codigo_produto, nome_produto, un, tipo, "
                              "valor_un, qtd, valor_total, custo_un) VALUES (5, 301, 'ARROZ', 'UN', 'P', 25, 2, 50, 10);"
                              "INSERT INTO tab_servicos_agenda (codigo_agenda, codigo_servico, servico, valor, custo, qtd, "
                              "valor_total) VALUES (5, 903, 'CORTE', 30, 0, 1, 30);"
                              "INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado) VALUES (41, 2, 1, 'S');"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (410, 41, 302, 'FEIJAO', "
                              "'UN', 1, 200, 200, 200, 200)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir(1);  // left unfinished
    venda.reset();
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    orders::OrigemVenda origem;
    origem.codigoAgenda = 5;
    orders::PrepararTelaVenda(tela.get(), origem);
    EXPECT_FALSE(tela->Iniciada());
    tela->show();
    ASSERT_TRUE(tela->Iniciada());
    EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente || '|' || codigo_vendedor || '|' || "
                                     "obs1 || '|' || codigo_agenda FROM tmpvendas1_4")),
              QStringLiteral("2|ANA|1|CORTE E BARBA|5"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,3) || ':' || valor_total, "
                                     "' ' ORDER BY num_item) FROM tmpvendas2_4")),
              QStringLiteral("301:2.000:50.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_servico || ':' || valor_total FROM tmpvendas6_4")),
              QStringLiteral("903:30.00"));
    EXPECT_EQ(tela->Venda().Cabecalho().totais.total, MP("80.00"));

    // Sent to the screen already selling: pulled into the open sale once, after the opener is done.
    origem = orders::OrigemVenda();
    origem.numeroOrdemServico = 41;
    orders::PrepararTelaVenda(tela.get(), origem);
    QTRY_COMPARE(tela->Venda().Itens().size(), size_t(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(tela->Venda().Itens().size(), 2u);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT numero_os1 || ':' || pk_os2 || ':' || valor_total FROM tmpvendas2_4 WHERE "
                                     "codigo_produto = 302")),
              QStringLiteral("41:410:200.00"));
    EXPECT_EQ(tela->numeroOrdemServico, 0);
}

// A cash sale by keys through the payment dialog: the Esc that opened it confirms nothing, a fresh
// Esc after a key was released confirms; the sale posts and the next one starts.
TEST_F(PagamentoTeste, DialogoDePagamentoPorTeclas)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    PagamentoVenda::LigarPagamento(*tela);
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    for (int i = 0; i < 4; ++i) {
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    }
    int vistos = 0;
    bool confirmouCedo = false;
    QTimer::singleShot(0, [&] {
        auto* d = pagamentoAberto();
        ASSERT_NE(d, nullptr);
        ++vistos;
        capturar(d, QStringLiteral("pagamento_vista"));
        // The opening Esc, still held: repeats reach the dialog and confirm nothing.
        QKeyEvent repetido(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(d->Campo(QStringLiteral("DINHEIRO")), &repetido);
        confirmouCedo = !d->isVisible();
        QTest::keyClicks(d->Campo(QStringLiteral("DINHEIRO")), QStringLiteral("150"));
        QTest::keyClick(d->Campo(QStringLiteral("DINHEIRO")), Qt::Key_Return);
        QTest::keyClick(d->Campo(QStringLiteral("DINHEIRO")), Qt::Key_Escape);
    });
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(vistos, 1);
    EXPECT_FALSE(confirmouCedo);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || dinheiro || '|' || troco FROM vendas1")),
              QStringLiteral("100.00|150.00|50.00"));
    EXPECT_TRUE(tela->Venda().Itens().empty());
    EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Venda lançada com sucesso!")));
}

// An amount over what the sale's columns hold (a code scanned into a payment field), typed and
// confirmed with Esc: the cashier is told which field to fix, the payment stays open on it and nothing
// is posted; the amount fixed in the same field, Esc posts the sale. Two fields whose amounts each fit
// but whose sum (the change) does not are refused as well, naming both.
TEST_F(PagamentoTeste, ValorAcimaDoQueCabeNoPagamentoDizOCampo)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> digitados;   // field, keys
        const char* recusa;
        const char* foco;       // the field the refusal leaves the focus in
        const char* corrigido;  // typed there instead
        const char* venda;      // total|cash|card posted after the fix
    };
    const Caso casos[] = {
        {"cartão", {{"CARTAO", "9782136797766"}},
         "Valor acima do permitido em \"Cartão\" (até 999.999.999.999,99) !", "CARTAO", "25", "25.00|0.00|25.00"},
        {"dinheiro", {{"DINHEIRO", "1000000000000"}},
         "Valor acima do permitido em \"Dinheiro\" (até 999.999.999.999,99) !", "DINHEIRO", "50", "25.00|50.00|0.00"},
        {"soma", {{"DINHEIRO", "999999999999"}, {"CHEQUE_BOM", "999999999999"}},
         "Os valores de \"Dinheiro\" e \"Cheque bom\" somam mais do que cabe em \"Troco\" (até 999.999.999.999,99) ! Corrija-os.",
         "DINHEIRO", "0", "25.00|0.00|0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // the sales this case posts: those after the last one so far
        const QString postadas = QStringLiteral(" FROM vendas1 WHERE numero > %1")
                                     .arg(textoPG(QStringLiteral("SELECT COALESCE(max(numero), 0) FROM vendas1")));
        platform::ScriptedMessageBox caixas;
        QMainWindow principal;
        const QPointer<TelaVenda::TFrmInclusaoVendas> t = telaNaArea(principal);
        ASSERT_TRUE(t);
        PagamentoVenda::LigarPagamento(*t);
        QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
        QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
        ASSERT_EQ(t->Venda().Itens().size(), 1u);
        bool ficouAberto = false;
        QString focoDepois;
        QString postadoNaRecusa;
        QTimer::singleShot(0, [&] {
            auto* d = pagamentoAberto();
            if (!d) return;
            for (const auto& [campo, teclas] : c.digitados) {
                QLineEdit* e = d->Campo(QString::fromLatin1(campo));
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(teclas));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ficouAberto = pagamentoAberto() == d;
            postadoNaRecusa = textoPG(QStringLiteral("SELECT count(*)") + postadas);
            if (QWidget* f = QApplication::focusWidget()) focoDepois = f->objectName();
            if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(c.corrigido));
                QTest::keyClick(e, Qt::Key_Escape);
            }
            // whatever is left open is closed, so that a fault fails here and does not hang
            if (auto* aberto = pagamentoAberto()) aberto->done(QDialog::Rejected);
        });
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(ficouAberto);
        EXPECT_EQ(postadoNaRecusa, QStringLiteral("0"));
        ASSERT_FALSE(caixas.shown().empty());
        EXPECT_EQ(caixas.shown().front().text, QString::fromUtf8(c.recusa)) << textosPG(caixas).join('|').toStdString();
        EXPECT_EQ(focoDepois.toUpper(), QString::fromLatin1(c.foco));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(string_agg(total || '|' || dinheiro || '|' || cartao, ','), '')") + postadas),
                  QString::fromLatin1(c.venda));
        if (t) {
            t->Venda().LimparVenda();
            t->close();
        }
    }
}

// An amount typed past what a sale's column holds, alone in its field (a code scanned into the card
// amount) or made by the others (a freight that takes the total past it): the confirmation names the
// field, the window stays for the clerk to mend it, nothing is posted and the sale keeps its items.
TEST_F(PagamentoTeste, ValorAcimaDoQueAVendaGuardaDizOCampo)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> campos;  // field, what is typed
        const char* recusa;
    };
    const Caso casos[] = {
        {"cartao", {{"dinheiro", "150"}, {"cartao", "51073348483302"}},
         "Valor acima do permitido em \"Cartão\" (até 999.999.999.999,99) !"},
        {"frete", {{"frete", "999999999950"}, {"dinheiro", "999999999999"}},
         "Valor acima do permitido em \"Total\" (até 999.999.999.999,99) !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        platform::ScriptedMessageBox caixas;
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        PagamentoVenda::LigarPagamento(*tela);
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        for (int i = 0; i < 4; ++i) {
            QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
            QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
        }
        const size_t itens = tela->Venda().Itens().size();
        bool ficou = false;
        QTimer::singleShot(0, [&] {
            auto* d = pagamentoAberto();
            ASSERT_NE(d, nullptr);
            QKeyEvent repetido(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(d->Campo(QStringLiteral("DINHEIRO")), &repetido);
            for (const auto& [nome, texto] : c.campos) {
                auto* e = d->findChild<funcoes::EditorValor*>(QString::fromLatin1(nome));
                ASSERT_NE(e, nullptr) << nome;
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(texto));
                QTest::keyClick(e, Qt::Key_Return);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ficou = d->isVisible();
            d->RetornarClick();
        });
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(ficou);
        EXPECT_TRUE(textosPG(caixas).contains(QString::fromUtf8(c.recusa))) << textosPG(caixas).join('|').toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QStringLiteral("0"));
        EXPECT_EQ(tela->Venda().Itens().size(), itens);
        tela.reset();
        ExecuteSQL(QStringLiteral("DELETE FROM vendas_formas_pagamentos; DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM receber"),
                   bancoPG());
    }
}

// "50" typed right behind Alt+P, before the payment window has the focus: the window system still
// hands the keys to the main window; the payment takes them, 50,00 in cash, and Esc posts the sale,
// which the screen's foot and the status bar then name. The quantity asked by a key takes the
// digits typed behind it alike.
TEST_F(PagamentoTeste, TeclasDigitadasAoAbrirOPagamentoChegamAEle)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    ASSERT_TRUE(ativar(&principal));
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    PagamentoVenda::LigarPagamento(*t);
    funcoes::MostrarNaAreaMdi(mdi, t);
    QWindow* janela = principal.windowHandle();
    ASSERT_NE(janela, nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    // the screen settled (its deferred activation done), as it stands when a cashier pays
    QTest::qWait(50);
    QString digitado;
    bool aberto = false;
    QTimer::singleShot(0, [&] {
        aberto = pagamentoAberto() != nullptr;
        for (Qt::Key k : {Qt::Key_5, Qt::Key_0}) QTest::keyClick(janela, k);
        if (auto* d = pagamentoAberto()) digitado = d->Campo(QStringLiteral("DINHEIRO"))->text();
        QTest::keyClick(janela, Qt::Key_Return);
        QTest::keyClick(janela, Qt::Key_Escape);
        // whatever is left open is closed, so that a fault fails here and does not hang
        if (auto* d = pagamentoAberto()) d->done(QDialog::Rejected);
    });
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(digitado, QStringLiteral("50"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || dinheiro || '|' || troco FROM vendas1")),
              QStringLiteral("25.00|50.00|25.00"));
    const QString numero = textoPG(QStringLiteral("SELECT numero FROM vendas1"));
    EXPECT_TRUE(t->LBAviso()->text().startsWith(QStringLiteral("Venda nº %1 lançada").arg(numero)))
        << t->LBAviso()->text().toStdString();
    EXPECT_EQ(principal.statusBar()->currentMessage(), t->LBAviso()->text());
    // the quantity of the last item, "3" typed behind the key that asks it
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    QTest::qWait(50);
    QString quantidade;
    QTimer::singleShot(0, [&] {
        for (Qt::Key k : {Qt::Key_3}) QTest::keyClick(janela, k);
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) quantidade = e->text();
        // Enter goes on to "Confirmar", Enter again presses it
        QTest::keyClick(janela, Qt::Key_Return);
        QTest::keyClick(janela, Qt::Key_Return);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
    });
    t->ComandoItem(QStringLiteral("Alterarquantidadedoltimoitem1"));
    EXPECT_EQ(quantidade, QStringLiteral("3"));
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    EXPECT_EQ(t->Venda().Itens()[0].linha.qtd.toShortString(), QStringLiteral("3"));
    t->close();
}

// The payment window's buttons by their letters, typed right behind Alt+P while the window system
// still hands the keys to the main window: "&Retornar a Venda" goes back to the sale (nothing
// posted, the item still there), the cash and "&Confirmar Venda" post it.
TEST_F(PagamentoTeste, BotoesDoPagamentoPorLetraAntesDeEleTerOFoco)
{
    struct Caso {
        const char* nome;
        std::vector<QKeyCombination> teclas;
        const char* vendas;   // the sales posted, total|cash
    };
    const Caso casos[] = {
        {"Alt+R", {Qt::AltModifier | Qt::Key_R}, ""},
        {"50 Alt+C", {QKeyCombination(Qt::Key_5), QKeyCombination(Qt::Key_0), Qt::AltModifier | Qt::Key_C}, "25.00|50.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1"), bancoPG());
        platform::ScriptedMessageBox caixas;
        QMainWindow principal;
        const QPointer<TelaVenda::TFrmInclusaoVendas> t = telaNaArea(principal);
        ASSERT_TRUE(t);
        PagamentoVenda::LigarPagamento(*t);
        QWindow* janela = principal.windowHandle();
        QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
        QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
        ASSERT_EQ(t->Venda().Itens().size(), 1u);
        bool aberto = false;
        bool ficouAberto = false;
        QTimer::singleShot(0, [&] {
            aberto = pagamentoAberto() != nullptr && QGuiApplication::focusWindow() == janela;
            for (const QKeyCombination k : c.teclas) QTest::keyClick(janela, k.key(), k.keyboardModifiers());
            // a button pressed by its letter clicks once its press has shown
            QTest::qWaitFor([] { return pagamentoAberto() == nullptr; }, 1000);
            // whatever is left open is closed, so that a fault fails here and does not hang
            ficouAberto = pagamentoAberto() != nullptr;
            if (auto* d = pagamentoAberto()) d->done(QDialog::Rejected);
        });
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(aberto);
        EXPECT_FALSE(ficouAberto) << "the button's letter reached nothing";
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(string_agg(total || '|' || dinheiro, ','), '') FROM vendas1")),
                  QString::fromLatin1(c.vendas));
        EXPECT_EQ(t->Venda().Itens().size(), *c.vendas ? 0u : 1u);
        // the screen's maximising, put off while the payment was in front, done once it is back
        QTRY_VERIFY(funcoes::JanelaMdiDe(t) && funcoes::JanelaMdiDe(t)->isMaximized());
        t->Venda().LimparVenda();
        t->close();
    }
}

// Esc, the payment window's confirmation, pressed twice in a burst: the sale posts once, and the
// second press, typed while it posted, neither pays nor closes the new sale's screen (an Esc on an
// empty screen closes it).
TEST_F(PagamentoTeste, EscDuasVezesNoPagamentoLancaUmaVezEDeixaATela)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    const QPointer<TelaVenda::TFrmInclusaoVendas> t = telaNaArea(principal);
    ASSERT_TRUE(t);
    PagamentoVenda::LigarPagamento(*t);
    QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    QTimer::singleShot(0, [&] {
        // where the window system has the focus
        QWindow* janela = QGuiApplication::focusWindow();
        if (!janela || !pagamentoAberto()) return;
        for (Qt::Key k : {Qt::Key_5, Qt::Key_0, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Escape}) QTest::keyClick(janela, k);
        if (auto* aberto = pagamentoAberto()) aberto->done(QDialog::Rejected);
    });
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(t && t->Venda().Itens().empty());
    // the keys the screen held while it paid and reset reach it
    QTRY_VERIFY(!funcoes::TeclasGuardadasAEntregar());
    QCoreApplication::processEvents();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) || '|' || max(dinheiro) FROM vendas1")), QStringLiteral("1|50.00"));
    ASSERT_TRUE(t) << "the second Esc closed the sale screen";
    EXPECT_TRUE(t->isVisible()) << "the second Esc closed the sale screen";
    if (t) t->close();
}

// A cashier without the right to remove the last item: Ctrl+F2 brings the release screen up, and the
// manager's login and password typed right behind the key reach it (the screen still the modal
// window: a click on the sale screen's button does nothing); the item goes once released.
TEST_F(PagamentoTeste, LoginDoGerenteDigitadoAoAbrirALiberacaoChegaAEla)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(bancoPG(), QStringLiteral("admin"), QStringLiteral("senha-admin"), true);
    qvrtest::UsuarioDeTeste(bancoPG(), QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
    platform::ControleAcesso uc(bancoPG());
    ASSERT_EQ(uc.Entrar(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, bancoPG());
    UFuncoesUsuarios::LiberacaoBloqueio::LimparFalhas();
    shell::DefinirControleAcesso(&uc);
    UFuncoesUsuarios::LiberacaoAcao() = [this](const QString& acao) {
        pedidos << acao;
        return shell::LiberarAcao(acao);
    };
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    tela->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    for (int i = 0; i < 2; ++i) {
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    }
    ASSERT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4"), {}, bancoPG()).toInt(), 2);
    QTest::qWait(50);
    QWindow* janela = tela->windowHandle();
    QPushButton* botao = nullptr;
    for (QPushButton* b : tela->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("[F3] - Excluir")) botao = b;
    ASSERT_NE(botao, nullptr);
    caixas.answer(true);
    bool modal = false;
    QString login;
    QTimer::singleShot(0, [&] {
        QWidget* liberacao = QApplication::activeModalWidget();
        modal = qobject_cast<shell::TFrmTelaBloqueioSuspender*>(liberacao) != nullptr;
        // a click under the screen is not the cashier's to give
        QTest::mouseClick(botao, Qt::LeftButton);
        for (QChar c : QStringLiteral("admin")) QTest::keyClick(janela, c.toLatin1());
        if (auto* f = qobject_cast<shell::TFrmTelaBloqueioSuspender*>(liberacao)) login = f->EdtUsuario->text();
        QTest::keyClick(janela, Qt::Key_Return);
        for (QChar c : QStringLiteral("senha-admin")) QTest::keyClick(janela, c.toLatin1());
        QTest::keyClick(janela, Qt::Key_Return);
        // whatever is left open is closed, so that a fault fails here and does not hang
        if (auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget()); f && f->isVisible()) f->reject();
    });
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(modal);
    EXPECT_EQ(login, QStringLiteral("admin"));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("Excluirultimoitem1")});
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4"), {}, bancoPG()).toInt(), 1);
    EXPECT_EQ(tela->Venda().Itens().size(), 1u);
    EXPECT_EQ(UFuncoesUsuarios::usuario_gerente(), QStringLiteral("admin"));
    shell::DefinirControleAcesso(nullptr);
    uc.Logoff();
    UFuncoesUsuarios::Iniciar(nullptr, bancoPG());
}

// The program's connection module over the database `p` as at a shop, its settings in `pasta`
// (its reconnection timer left to the screen's steps); `encerrou` counts the program's ends it asked.
bool GravarBdIniDaTela(const QTemporaryDir& pasta, const qvrtest::DbParams& p)
{
    QFile f(pasta.filePath(QStringLiteral("BD.ini")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QStringLiteral("[BancoDados]\r\nIP Servidor=%1\r\nNome Banco Dados=%2\r\nUsuario=%3\r\nSenha=%4\r\nPorta=%5\r\n")
                .arg(p.host, p.database, p.user, p.password)
                .arg(p.port)
                .toUtf8());
    return true;
}

struct ProgramaDaTela {
    QTemporaryDir pasta;
    std::unique_ptr<TBancoDados> banco;
    TBancoDados* antes = BancoDados;
    int encerrou = 0;

    bool Abrir(const qvrtest::DbParams& p)
    {
        if (!GravarBdIniDaTela(pasta, p)) return false;
        qputenv("QVR_SETTINGS_DIR", pasta.filePath(QStringLiteral("cfg")).toUtf8());
        qputenv("ESTACAO", QByteArray::number(kEstacaoPG));
        banco = std::make_unique<TBancoDados>(QStringList{QStringLiteral("qvr")}, pasta.path());
        banco->Encerrar = [this](int) { ++encerrou; };
        banco->EsperaReconexaoMs = 0;
        if (!banco->DataModuleCreate()) return false;
        banco->Timer()->stop();
        BancoDados = banco.get();
        return true;
    }
    ~ProgramaDaTela()
    {
        BancoDados = antes;
        banco.reset();
        qunsetenv("QVR_SETTINGS_DIR");
        qunsetenv("ESTACAO");
    }
};

// A server of the test's own, stopped and started again under the screen.
struct ServidorDaTela {
    qvrtest::ClusterDuravel pg{qvrtest::testDb()};
    ProgramaDaTela programa;
    std::unique_ptr<TBancoDados>& banco = programa.banco;
    int& encerrou = programa.encerrou;
    QString erro;

    bool Iniciar()
    {
        erro = pg.erro;
        return erro.isEmpty() && programa.Abrir(pg.Parametros());
    }
    // the restart may move the port: BD.ini follows it
    bool DerrubarEReligar()
    {
        const bool ok = pg.Derrubar() && pg.Religar() && GravarBdIniDaTela(programa.pasta, pg.Parametros());
        erro = pg.erro;
        return ok;
    }
};

// The code read at the screen's code box, as the scanner types it and its Enter.
void Escanear(TelaVenda::TFrmInclusaoVendas& t, const char* codigo)
{
    QTest::keyClicks(t.EditCodigoProduto(), QString::fromLatin1(codigo));
    QTest::keyClick(t.EditCodigoProduto(), Qt::Key_Return);
}

// The screen started and in front, its payment key doing nothing.
bool AbrirTelaSemPagar(TelaVenda::TFrmInclusaoVendas& t)
{
    t.pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
    return t.Iniciar() && ativar(&t);
}

// The database server stopped and started again while the counter sells: the next scan is not lost
// (the connection made again at once, the code read once more) and the screen's foot says the
// connection is back; the item is in the open sale's rows.
TEST_F(PagamentoTeste, CodigoLidoDepoisQueOServidorVoltaEntraEAvisa)
{
    platform::ScriptedMessageBox caixas;
    ServidorDaTela servidor;
    ASSERT_TRUE(servidor.Iniciar()) << servidor.erro.toStdString();
    TBancoDados* banco = servidor.banco.get();
    const auto linhas = [&] {
        return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4 WHERE codigo_produto = 301"), {}, banco->Conexao()).toInt();
    };
    {
        TelaVenda::TFrmInclusaoVendas t(banco->Conexao());
        ASSERT_TRUE(AbrirTelaSemPagar(t));
        Escanear(t, "301");
        ASSERT_EQ(linhas(), 1);
        ASSERT_TRUE(servidor.DerrubarEReligar()) << servidor.erro.toStdString();
        Escanear(t, "301");
        EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join(u'|').toStdString();
        EXPECT_EQ(t.Venda().Itens().size(), 2u);
        EXPECT_EQ(linhas(), 2);
        EXPECT_EQ(t.LBAviso()->text(), TBancoDados::MensagemReconectado());
        EXPECT_EQ(t.EditCodigoProduto()->text(), QString());
    }
    EXPECT_EQ(servidor.encerrou, 0);
}

// The sale screen on the program's connection module over the relay that loses an answer, as at a
// shop whose network drops; the boxes it shows are kept.
struct TelaSobreORele {
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    ProgramaDaTela programa;
    std::unique_ptr<TelaVenda::TFrmInclusaoVendas> tela;

    bool Abrir()
    {
        if (!programa.Abrir(proxy.Parametros())) return false;
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(programa.banco->Conexao());
        return AbrirTelaSemPagar(*tela);
    }
    // closed, and whether the program was asked to end meanwhile
    bool Fechar()
    {
        tela.reset();
        return programa.encerrou == 0;
    }
};

// A scan whose row the server wrote but whose answer never came back (the connection cut right
// after): the connection made again, the screen shows the sale as its rows hold it and reads the
// code again only when the row is not there, so one scan is one item, on screen and in the rows.
TEST_F(PagamentoTeste, CodigoCujaRespostaSePerdeEntraUmaVez)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca) VALUES (306, 'ACUCAR CORTADO', 'UN', 100, 0, true, 4.00, "
                              "4.00, 2, 'N')"),
               bancoPG());
    TelaSobreORele r;
    ASSERT_TRUE(r.Abrir());
    const auto linhas = [&] {
        return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4 WHERE codigo_produto = 306"), {}, bancoPG()).toInt();
    };
    {
        TelaVenda::TFrmInclusaoVendas& t = *r.tela;
        auto& proxy = r.proxy;
        auto& caixas = r.caixas;
        Escanear(t, "301");
        ASSERT_EQ(t.Venda().Itens().size(), 1u);
        // the row's insert carries the product's name: its answer is the one lost
        proxy.CortarRespostaCom("ACUCAR CORTADO");
        Escanear(t, "306");
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(linhas(), 1);
        ASSERT_EQ(t.Venda().Itens().size(), 2u) << textosPG(caixas).join(u'|').toStdString();
        EXPECT_EQ(t.Venda().Itens()[1].codigoProduto, 306);
        EXPECT_GT(t.Venda().Itens()[1].pk, 0);
        EXPECT_EQ(t.Venda().Cabecalho().totais.total, MP("29.00"));
        EXPECT_EQ(t.EditCodigoProduto()->text(), QString());
        // the next scan goes on as usual
        Escanear(t, "306");
        EXPECT_EQ(linhas(), 2);
        EXPECT_EQ(t.Venda().Itens().size(), 3u);
    }
    EXPECT_TRUE(r.Fechar());
}

// A budget pulled by F5 while the network drops (the answer to one of its lines' writes lost, the
// connection cut): the connection is made again, the sale shows what it held before, nothing of the
// budget, and the clerk reads so; F5 again brings the budget whole.
TEST_F(PagamentoTeste, OrcamentoPuxadoQuandoAConexaoCaiEntraInteiroOuNada)
{
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca) VALUES (307, 'MILHO CORTADO', 'UN', 100, 0, true, 3.00, 3.00, 1, "
                              "'N') ON CONFLICT DO NOTHING;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, lancado, qtd_dias_validade_precos, total_vista, total_prazo) VALUES "
                              "(7, '2026-03-09', 1, 'CONSUMIDOR', 1, 'JOAO', 'S', 30, 56, 56);"
                              "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES (7, 301, 'ARROZ', "
                              "'UN', 2, 25, 50, 25, 50, 10), (7, 307, 'MILHO CORTADO', 'UN', 2, 3, 6, 3, 6, 1)"),
               bancoPG());
    TelaSobreORele r;
    ASSERT_TRUE(r.Abrir());
    const auto doOrcamento = [] {
        return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4 WHERE numero_orcamentos1 = 7"), {}, bancoPG()).toInt();
    };
    {
        TelaVenda::TFrmInclusaoVendas& t = *r.tela;
        t.abrirDialogo = [](QDialog& d) {
            auto* p = qobject_cast<TelaVenda::TFrmPesquisaOrOsCo*>(&d);
            ASSERT_NE(p, nullptr);
            d.show();
            QTest::keyClick(p->GridTmp(), Qt::Key_Return);
        };
        Escanear(t, "301");
        ASSERT_EQ(t.Venda().Itens().size(), 1u);
        t.Venda().SelecionarCliente(0);
        r.proxy.CortarRespostaCom("MILHO CORTADO");
        r.caixas.clear();
        QTest::keyClick(t.EditCodigoProduto(), Qt::Key_F5);
        EXPECT_EQ(r.proxy.Cortes(), 1);
        EXPECT_EQ(doOrcamento(), 0);
        EXPECT_EQ(t.Venda().Itens().size(), 1u);
        ASSERT_FALSE(r.caixas.shown().empty());
        EXPECT_EQ(r.caixas.last().text, QStringLiteral("A conexão com o banco de dados caiu enquanto o orçamento nº 7 era "
                                                       "puxado e foi refeita: nada dele entrou na venda; puxe-o de novo."))
            << textosPG(r.caixas).join(u'|').toStdString();
        QTest::keyClick(t.EditCodigoProduto(), Qt::Key_F5);
        EXPECT_EQ(doOrcamento(), 2);
        EXPECT_EQ(t.Venda().Itens().size(), 3u);
    }
    EXPECT_TRUE(r.Fechar());
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos2; DELETE FROM orcamentos1"), bancoPG());
}

// A service typed whose row the server wrote but whose answer never came back: the connection made
// again, the screen shows the services its rows hold, one row for the one code typed.
TEST_F(PagamentoTeste, ServicoCujaRespostaSePerdeEntraUmaVez)
{
    ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor) VALUES (917, 'LAVAGEM CORTADA', 25) ON CONFLICT "
                              "(codigo) DO UPDATE SET nome = 'LAVAGEM CORTADA', valor = 25"),
               bancoPG());
    TelaSobreORele r;
    ASSERT_TRUE(r.Abrir());
    const auto linhas = [&] {
        return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM tmpvendas6_4 WHERE codigo_servico = 917"), {}, bancoPG()).toInt();
    };
    {
        TelaVenda::TFrmInclusaoVendas& t = *r.tela;
        auto& proxy = r.proxy;
        auto& caixas = r.caixas;
        caixas.clear();
        proxy.CortarRespostaCom("LAVAGEM CORTADA");
        QTest::keyClicks(t.CodigoServico(), QStringLiteral("917"));
        QTest::keyClick(t.CodigoServico(), Qt::Key_Return);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(linhas(), 1);
        ASSERT_EQ(t.Venda().Servicos().size(), 1u) << textosPG(caixas).join(u'|').toStdString();
        EXPECT_GT(t.Venda().Servicos()[0].pk, 0);
        EXPECT_EQ(t.Venda().Cabecalho().totais.total, MP("25.00"));
        EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join(u'|').toStdString();
    }
    EXPECT_TRUE(r.Fechar());
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
}

// A kit's lines are written one by one: the connection falling after the second of three leaves two
// in the sale, which the screen shows as they stand and tells the cashier, once, instead of showing
// part of the kit as the whole scan.
TEST_F(PagamentoTeste, KitCortadoPelaQuedaEAvisado)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca, tipo) VALUES (308, 'CESTA DA QUEDA', 'UN', 100, 0, true, 9, 9, "
                              "1, 'N', 'K'), (309, 'LEITE DA QUEDA', 'UN', 100, 0, true, 3, 3, 1, 'N', 'P'), (310, 'PAO DA "
                              "QUEDA', 'UN', 100, 0, true, 3, 3, 1, 'N', 'P'), (311, 'MEL DA QUEDA', 'UN', 100, 0, true, "
                              "3, 3, 1, 'N', 'P');"
                              "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, qtd, preco_vista, preco_prazo, "
                              "custo) VALUES (308, 309, 1, 3, 3, 1), (308, 310, 1, 3, 3, 1), (308, 311, 1, 3, 3, 1)"),
               bancoPG());
    TelaSobreORele r;
    ASSERT_TRUE(r.Abrir());
    {
        TelaVenda::TFrmInclusaoVendas& t = *r.tela;
        auto& proxy = r.proxy;
        auto& caixas = r.caixas;
        caixas.clear();
        proxy.CortarRespostaCom("PAO DA QUEDA");
        Escanear(t, "308");
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT string_agg(codigo_produto::text, ',' ORDER BY pk) FROM tmpvendas2_4"), {},
                           bancoPG())
                      .toString(),
                  QStringLiteral("309,310"));
        ASSERT_EQ(t.Venda().Itens().size(), 2u);
        const QStringList ditos = textosPG(caixas);
        ASSERT_EQ(ditos.size(), 1) << ditos.join(u'|').toStdString();
        EXPECT_EQ(ditos[0], QStringLiteral("A conexão com o servidor caiu durante a inclusão do kit CESTA DA QUEDA: "
                                           "entraram 2 dos seus 3 itens. Confira os itens da venda e inclua os que "
                                           "faltaram."));
        // the next scan goes on as usual, with no word
        caixas.clear();
        Escanear(t, "311");
        EXPECT_EQ(t.Venda().Itens().size(), 3u);
        EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join(u'|').toStdString();
    }
    EXPECT_TRUE(r.Fechar());
}

// A sale paid whose last trip (the one carrying its COMMIT) is never answered, the connection then
// not made again (the server out of reach), the server having posted it: the cashier reads that
// whether it was posted is not known and what to check, never that it was not posted and may be
// confirmed again (posted twice).
TEST_F(PagamentoTeste, VendaDeDesfechoIncertoNaoEDitaNaoLancada)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca) VALUES (312, 'CAFE DA QUEDA', 'UN', 100, 0, true, 4.00, "
                              "4.00, 2, 'N')"),
               bancoPG());
    TelaSobreORele r;
    ASSERT_TRUE(r.Abrir());
    {
        TelaVenda::TFrmInclusaoVendas& t = *r.tela;
        Escanear(t, "312");
        ASSERT_EQ(t.Venda().Itens().size(), 1u);
        r.caixas.clear();
        PagamentoVenda::ContextoPagamento c;
        c.abrirGaveta = [] {};
        c.dialogo = [](PagamentoAberto& p) {
            p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
            if (!p.Confirmar()) p.Retornar();
        };
        r.proxy.CortarRespostaCom("COMMIT");
        r.proxy.RecusarLigacoes(true);
        const PagamentoVenda::ResultadoPagamento res = PagamentoVenda::PagtosClick(t.Venda(), c);
        r.proxy.RecusarLigacoes(false);
        EXPECT_EQ(r.proxy.Cortes(), 1);
        EXPECT_FALSE(res.lancado);
        QStringList ditos = textosPG(r.caixas);
        ditos << res.mensagem;
        EXPECT_TRUE(ditos.join(u'|').contains(QStringLiteral("não se sabe se ela foi lançada"))) << ditos.join(u'|').toStdString();
        EXPECT_FALSE(ditos.join(u'|').contains(QStringLiteral("não foi lançada"))) << ditos.join(u'|').toStdString();
    }
    r.Fechar();
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM vendas2 WHERE codigo_produto = 312"), {}, bancoPG()).toInt(), 1);
}

// An item removed, or the whole sale given up (Alt+F3), whose commit's answer is lost: the
// connection made again, the removal is found done and told so, once, with one line of the
// removals' log for each item.
TEST_F(PagamentoTeste, ExclusaoCujaRespostaSePerdeValeUmaVez)
{
    qvrtest::ProxyCommit proxy;
    for (const bool abandonar : {false, true}) {
        SCOPED_TRACE(abandonar ? "Alt+F3" : "F3");
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda"), bancoPG());
        proxy.ComConexao(QStringLiteral("exclusao_cortada"), [&](QSqlDatabase db) {
            platform::ScriptedMessageBox caixas;
            {
                VendaAberta v(db, kEstacaoPG);
                ASSERT_TRUE(v.Abrir());
                v.IniciarVenda(false);
                v.IncluirProduto(QStringLiteral("301"));
                v.IncluirProduto(QStringLiteral("302"));
                ASSERT_EQ(v.Itens().size(), 2u);
                caixas.answer(true);
                proxy.CortarProximoCommit();
                bool feito = false;
                EXPECT_NO_THROW(feito = abandonar ? v.AbandonarVenda() : v.ExcluirProduto(TelaVenda::ModoItem::Atual, 0));
                EXPECT_EQ(proxy.Cortes(), abandonar ? 2 : 1);
                EXPECT_TRUE(feito) << textosPG(caixas).join(u'|').toStdString();
                EXPECT_EQ(v.Itens().size(), abandonar ? 0u : 1u);
            }
            EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM tmpvendas2_4")), abandonar ? QStringLiteral("0") : QStringLiteral("1"));
            EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM logexclusoesvenda")),
                      abandonar ? QStringLiteral("2") : QStringLiteral("1"));
        });
    }
}

// A pending sale not taken up, dropped as a new sale starts, whose commit's answer is lost: the
// drop is found done, the new sale starts, and the drop is logged once.
TEST_F(PagamentoTeste, PendenteDescartadaCujaRespostaSePerdeValeUmaVez)
{
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda"), bancoPG());
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log WHERE estacao = 4"), bancoPG());
    abrir(2);
    venda.reset();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("pendente_cortada"), [&](QSqlDatabase db) {
        platform::ScriptedMessageBox caixas;
        VendaAberta v(db, kEstacaoPG);
        ASSERT_TRUE(v.Abrir());
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(v.IniciarVenda(false));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join(u'|').toStdString();
        EXPECT_TRUE(v.Itens().empty());
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM tmpvendas1_4")), QStringLiteral("1"));
    });
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM logexclusoesvenda")), QStringLiteral("2"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM log WHERE estacao = 4 AND operacao LIKE 'VENDA ANTERIOR%'")),
              QStringLiteral("1"));
}

// The server lost right at Confirmar: one message in Portuguese that says what became of the sale
// (not posted and kept on the station, to be confirmed again), never the driver's words; with the
// server back, the same sale is confirmed and posted.
TEST_F(PagamentoTeste, ServidorPerdidoAoConfirmarDizOQueHouveComAVenda)
{
    platform::ScriptedMessageBox caixas;
    ServidorDaTela servidor;
    ASSERT_TRUE(servidor.Iniciar()) << servidor.erro.toStdString();
    TBancoDados* banco = servidor.banco.get();
    const auto valor = [&](const char* sql) { return ValorSQL(QLatin1String(sql), {}, banco->Conexao()).toString(); };
    {
        TelaVenda::TFrmInclusaoVendas t(banco->Conexao());
        PagamentoVenda::LigarPagamento(t);
        ASSERT_TRUE(t.Iniciar());
        ASSERT_TRUE(ativar(&t));
        QTest::keyClicks(t.EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(t.EditCodigoProduto(), Qt::Key_Return);
        ASSERT_EQ(t.Venda().Itens().size(), 1u);
        struct Caso {
            bool servidorFora;
            const char* vendasLancadas;
        } casos[] = {{true, "0"}, {false, "1"}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.servidorFora);
            caixas.clear();
            QTimer::singleShot(0, [&] {
                auto* d = pagamentoAberto();
                ASSERT_NE(d, nullptr);
                QTest::keyClicks(d->Campo(QStringLiteral("DINHEIRO")), QStringLiteral("150"));
                QTest::keyClick(d->Campo(QStringLiteral("DINHEIRO")), Qt::Key_Return);
                // the server goes away and comes back between the typing and the confirmation
                if (c.servidorFora) ASSERT_TRUE(servidor.DerrubarEReligar()) << servidor.erro.toStdString();
                d->findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
                if (d->isVisible()) static_cast<QDialog*>(d)->reject();
            });
            QTest::keyClick(t.EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
            const QStringList textos = textosPG(caixas);
            if (c.servidorFora) {
                ASSERT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
                EXPECT_TRUE(textos[0].contains(QStringLiteral("não foi lançada"))) << textos[0].toStdString();
                EXPECT_TRUE(textos[0].contains(QStringLiteral("continua em aberto"))) << textos[0].toStdString();
                EXPECT_FALSE(textos[0].contains(QStringLiteral("FATAL"))) << textos[0].toStdString();
                EXPECT_EQ(t.Venda().Itens().size(), 1u);
                EXPECT_EQ(valor("SELECT count(*) FROM tmpvendas2_4 WHERE codigo_produto = 301"), QStringLiteral("1"));
            } else {
                EXPECT_TRUE(t.Venda().Itens().empty()) << textos.join(u'|').toStdString();
            }
            EXPECT_EQ(valor("SELECT count(*) FROM vendas1 WHERE lancado = 'S'"), QLatin1String(c.vendasLancadas));
        }
    }
    EXPECT_EQ(servidor.encerrou, 0);
}

// A scanned GTIN, the only barcode the product form takes, sells the product at once.
TEST_F(PagamentoTeste, GtinLidoNaTelaDeVenda)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, preco_prazo, codigo_ean) "
                              "VALUES (303, 'OLEO', 'UN', 10, true, 9.90, 9.90, '7891234567895')"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    tela->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("7891234567895"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(tela->Venda().Itens().size(), 1u);
    EXPECT_EQ(tela->Venda().Itens()[0].codigoProduto, 303);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_produto || '|' || valor_total FROM tmpvendas2_4")),
              QStringLiteral("303|9.90"));
    EXPECT_TRUE(textosPG(caixas).isEmpty());
}

// The installation's first user, privileged, is a manager from day one: logged in, a 50% discount
// is released without a question; a cashier is asked, and admin's login and password release it
// at the manager dialog or the release screen; a user marked "Gerente" in the users window
// releases too, and a refusal names where a manager is made.
TEST_F(PagamentoTeste, AdminLiberaDescontoDeCinquentaPorCento)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(bancoPG(), QStringLiteral("admin"), QStringLiteral("senha-admin"), true);
    const int caixa = qvrtest::UsuarioDeTeste(bancoPG(), QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
    platform::ControleAcesso uc(bancoPG());
    ASSERT_EQ(uc.Entrar(QStringLiteral("admin"), QStringLiteral("senha-admin")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, bancoPG());
    int dialogos = 0;
    UFuncoesUsuarios::DialogoGerente() = [&dialogos] {
        ++dialogos;
        return false;
    };
    abrir(1);
    venda->AplicaDescontoUnitario(TelaVenda::ModoItem::Ultimo, 0, Decimal::fromString(QStringLiteral("12.50")));
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT desconto || '|' || valor_total FROM tmpvendas2_4")), QStringLiteral("12.50|12.50"));
    // a cashier: the manager is asked, and admin's login releases
    uc.Logoff();
    ASSERT_EQ(uc.Entrar(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1")), platform::ResultadoLogin::Aceito);
    EXPECT_FALSE(UFuncoesUsuarios::VerficaUsuarioGerente());
    EXPECT_EQ(dialogos, 1);
    UFuncoesUsuarios::ValidacaoGerente v;
    EXPECT_EQ(v.Confirmar(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1")), UFuncoesUsuarios::ValidacaoGerente::SemPermissao);
    EXPECT_EQ(v.Confirmar(QStringLiteral("admin"), QStringLiteral("senha-admin")), UFuncoesUsuarios::ValidacaoGerente::Liberado);
    UFuncoesUsuarios::LiberacaoBloqueio l;
    l.pObjectName = QStringLiteral("Aplicardescontopelo1");
    l.estacao = QStringLiteral("4");
    UFuncoesUsuarios::LiberacaoBloqueio::LimparFalhas();
    EXPECT_EQ(l.ConfirmarLogin(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1")),
              UFuncoesUsuarios::LiberacaoBloqueio::SemPermissao);
    EXPECT_TRUE(UFuncoesUsuarios::LiberacaoBloqueio::Mensagem(UFuncoesUsuarios::LiberacaoBloqueio::SemPermissao)
                    .contains(QStringLiteral("Cadastro De Usuários")));
    EXPECT_EQ(l.ConfirmarLogin(QStringLiteral("admin"), QStringLiteral("senha-admin")), UFuncoesUsuarios::LiberacaoBloqueio::Liberado);
    EXPECT_EQ(UFuncoesUsuarios::usuario_gerente(), QStringLiteral("admin"));
    // "Gerente" set in the users window: the cashier cannot mark himself (the database asks for the
    // users window's right), the administrator can, and the cashier is then a manager, by a
    // salesperson linked to it
    EXPECT_FALSE(UFuncoesUsuarios::GerenteMarcado(bancoPG(), caixa));
    EXPECT_ANY_THROW(
        UFuncoesUsuarios::DefinirUsuarioGerente(uc, caixa, QStringLiteral("Caixa Um"), QStringLiteral("caixa1"), true));
    EXPECT_FALSE(UFuncoesUsuarios::GerenteMarcado(bancoPG(), caixa));
    const auto comoAdmin = [&](const std::function<void()>& f) {
        uc.Logoff();
        ASSERT_EQ(uc.Entrar(QStringLiteral("admin"), QStringLiteral("senha-admin")), platform::ResultadoLogin::Aceito);
        f();
        uc.Logoff();
        ASSERT_EQ(uc.Entrar(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1")), platform::ResultadoLogin::Aceito);
    };
    comoAdmin([&] {
        UFuncoesUsuarios::DefinirUsuarioGerente(uc, caixa, QStringLiteral("Caixa Um"), QStringLiteral("caixa1"), true);
    });
    EXPECT_TRUE(UFuncoesUsuarios::GerenteMarcado(bancoPG(), caixa));
    EXPECT_TRUE(UFuncoesUsuarios::VerficaUsuarioGerente());
    EXPECT_EQ(textoPG(QStringLiteral("SELECT nome || '|' || gerente FROM vendedores WHERE ucuserid = %1").arg(caixa)),
              QStringLiteral("CAIXA UM|S"));
    comoAdmin([&] {
        UFuncoesUsuarios::DefinirUsuarioGerente(uc, caixa, QStringLiteral("Caixa Um"), QStringLiteral("caixa1"), false);
    });
    EXPECT_FALSE(UFuncoesUsuarios::VerficaUsuarioGerente());
    EXPECT_EQ(dialogos, 2);
    uc.Logoff();
    UFuncoesUsuarios::Iniciar(nullptr, bancoPG());
}

// A shop that registered no seller sells for cash by keys without one (the walk-in customer, no
// seller asked); once a seller is registered, a sale without one is refused naming where it comes from.
TEST_F(PagamentoTeste, SemVendedorCadastradoVendeAVistaSemPedirUm)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET iniciar_codigo_vendedor = 'N', codigo_vendedor = NULL WHERE "
                              "estacao = 4; DELETE FROM vendedores"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    PagamentoVenda::LigarPagamento(*tela);
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    ASSERT_EQ(tela->Venda().Cabecalho().codigoVendedor, 0);
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    int vistos = 0;
    QTimer::singleShot(0, [&] {
        auto* d = pagamentoAberto();
        ASSERT_NE(d, nullptr);
        ++vistos;
        QTest::keyClicks(d->Campo(QStringLiteral("DINHEIRO")), QStringLiteral("30"));
        QTest::keyClick(d->Campo(QStringLiteral("DINHEIRO")), Qt::Key_Return);
        QTest::keyClick(d->Campo(QStringLiteral("DINHEIRO")), Qt::Key_Escape);
    });
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || dinheiro || '|' || troco || '|' || codigo_cliente || '|' || "
                                     "COALESCE(codigo_vendedor, 0) FROM vendas1")),
              QStringLiteral("25.00|30.00|5.00|1|0"));
    EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Venda lançada com sucesso!")));
    // a seller registered: the next sale without one is refused
    ExecuteSQL(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0)"), bancoPG());
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    caixas.clear();
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_EQ(caixas.shown().front().text, TelaVenda::kVendedorNaoInformado);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QStringLiteral("1"));
}

// The several-payment-forms dialog on a 100.00 sale: rows added by amount and method (the first
// method when none is chosen), removed by Delete after the question, the status after each change;
// the rows a confirmed payment posts.
TEST_F(PagamentoTeste, MultiplasFormasDePagamento)
{
    ExecuteSQL(QStringLiteral("INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna) VALUES (1, 'DINHEIRO', "
                              "'DINHEIRO'), (3, 'CARTAO CREDITO', 'CARTAO'), (6, 'VALE COMPRA', 'VALE_COMPRA') ON "
                              "CONFLICT DO NOTHING;"
                              "INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (1, 1, "
                              "'Dinheiro'), (3, 3, 'Master'), (6, 6, 'Vale') ON CONFLICT DO NOTHING"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir();
    {
        PagamentoAberto p(*venda);
        PagamentoVenda::TFrmInclusaoFormasPagamentos d(p);
        ASSERT_TRUE(ativar(&d));
        EXPECT_EQ(d.LBStatus()->text(), QStringLiteral("Débito R$ 100,00"));
        const auto incluir = [&](const char* valor, const QString& forma) {
            d.ValorBaixar()->setFocus();
            QTest::keyClicks(d.ValorBaixar(), QString::fromLatin1(valor));
            QTest::keyClick(d.ValorBaixar(), Qt::Key_Return);  // on to the method
            if (!forma.isEmpty()) d.FormaPagamento()->setCurrentIndex(d.FormaPagamento()->findText(forma));
            QTest::keyClick(d.FormaPagamento(), Qt::Key_Return);  // on to the add button
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        struct Passo {
            const char* valor;
            const char* forma;
            const char* status;
            PagamentoVenda::CorStatus cor;
        };
        using PagamentoVenda::CorStatus;
        const Passo passos[] = {{"50", "", "Débito R$ 50,00", CorStatus::Vermelho},
                                {"50", "Master", "SEM DÉBITOS", CorStatus::Verde},
                                {"20", "Master", "Troco R$ 20,00", CorStatus::Azul}};
        for (const Passo& x : passos) {
            incluir(x.valor, QString::fromLatin1(x.forma));
            EXPECT_EQ(d.LBStatus()->text(), QString::fromUtf8(x.status)) << x.valor << x.forma;
            EXPECT_EQ(d.LBStatus()->property("cor").toInt(), int(x.cor)) << x.valor << x.forma;
        }
        EXPECT_EQ(d.GridFormasPagamentos()->item(0, 0)->text(), QStringLiteral("Dinheiro"));
        EXPECT_EQ(d.Soma()->text(), QStringLiteral("120,00"));
        // Removed: the last Master row, asked; then 80.00 owes 20.00.
        d.GridFormasPagamentos()->setFocus();
        d.GridFormasPagamentos()->setCurrentCell(2, 0);
        caixas.answer(false);
        QTest::keyClick(d.GridFormasPagamentos(), Qt::Key_Delete);
        EXPECT_EQ(p.Formas().size(), 3u);
        caixas.answer(true);
        QTest::keyClick(d.GridFormasPagamentos(), Qt::Key_Delete);
        ASSERT_EQ(p.Formas().size(), 2u);
        p.RemoverFormaPagamento(1);  // answered by the default: yes
        incluir("30", "Master");
        EXPECT_EQ(d.LBStatus()->text(), QStringLiteral("Débito R$ 20,00"));
        EXPECT_EQ(p.Valor(QStringLiteral("DINHEIRO")), MP("50"));
        EXPECT_EQ(p.Valor(QStringLiteral("CARTAO")), MP("30"));
        caixas.clear();
        incluir("0", "Master");
        incluir("10", "Vale");  // the customer has no store credit
        EXPECT_EQ(textosPG(caixas), (QStringList{QStringLiteral("Valor menor ou igual a zero, informe um valor válido."),
                                                  QStringLiteral("O Cliente selecionado não possui saldo de vale "
                                                                 "compras, verifique!")}));
        EXPECT_EQ(p.Formas().size(), 2u);
        capturar(&d, QStringLiteral("multiplas_formas"));
        QTest::keyClick(d.ValorBaixar(), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
    const auto r = pagar([](PagamentoAberto& p) {
        p.IncluirFormaPagamento(0, MP("60"));
        p.IncluirFormaPagamento(3, MP("40"));
    });
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT dinheiro || '|' || cartao || '|' || troco FROM vendas1")),
              QStringLiteral("60.00|40.00|0.00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(id_grupo_forma_pagamento || ':' || id_forma_pagamento || ':' || "
                                     "valor, ' ' ORDER BY id_forma_pagamento) FROM vendas_formas_pagamentos")),
              QStringLiteral("1:1:60.00 3:3:40.00"));
}

// An amount above what a money column holds typed into a payment field (a code scanned into it):
// Enter names the field and its limit and keeps the focus there; the amount never reaches the
// payment, whose sums and cheque shares it would carry past the money type.
TEST_F(PagamentoTeste, ValorAcimaDoPermitidoNoDialogoNaoEntra)
{
    platform::ScriptedMessageBox caixas;
    abrir();
    PagamentoAberto p(*venda);
    PagamentoVenda::TFrmInclusaoVendas2 d(p);
    ASSERT_TRUE(ativar(&d));
    const std::pair<const char*, const char*> campos[] = {
        {"DINHEIRO", "Dinheiro"}, {"CARTAO", "Cartão"}, {"CHEQUE_PRE", "Cheque pré"}};
    for (const auto& [coluna, rotulo] : campos) {
        SCOPED_TRACE(coluna);
        funcoes::EditorValor* e = d.Campo(QString::fromLatin1(coluna));
        ASSERT_NE(e, nullptr);
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("894087828993771"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(textosPG(caixas),
                  QStringList{QStringLiteral("Valor acima do permitido em \"%1\" (até 999.999.999.999,99) !")
                                  .arg(QString::fromUtf8(rotulo))});
        EXPECT_EQ(p.Valor(QString::fromLatin1(coluna)), Currency());
        EXPECT_EQ(QApplication::focusWidget(), e);
        caixas.clear();
        // an amount it holds is taken as ever
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("10"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(p.Valor(QString::fromLatin1(coluna)), MP("10"));
        EXPECT_TRUE(caixas.shown().empty());
    }
}

// A pre-dated cheque's value typed over its cell: the others share the rest. Enter on a cheque then
// opens its holder, and what the cashier types right behind the key is the holder's: the
// clearing-house code, then Esc, which closes it keeping the code (its questions on the customer's
// data answered as they come). Space on "Multiplas formas de pagamento" and Esc right behind it
// open and close the several forms alike. The payment stays open under them.
TEST_F(PagamentoTeste, ValorDoChequeNaGrade)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET controlar_cartoes = 'S' WHERE estacao = 4"), bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir();
    PagamentoAberto p(*venda);
    PagamentoVenda::TFrmInclusaoVendas2 d(p);
    ASSERT_TRUE(ativar(&d));
    d.Campo(QStringLiteral("CHEQUE_PRE"))->setFocus();
    QTest::keyClicks(d.Campo(QStringLiteral("CHEQUE_PRE")), QStringLiteral("100"));
    QTest::keyClick(d.Campo(QStringLiteral("CHEQUE_PRE")), Qt::Key_Return);
    d.ListaParcelasCheque()->setCurrentIndex(d.ListaParcelasCheque()->findData(3));
    ASSERT_EQ(d.GradeCheques()->rowCount(), 3);
    d.GradeCheques()->setFocus();
    d.GradeCheques()->setCurrentCell(0, 1);
    QTest::keyClick(d.GradeCheques(), Qt::Key_4);  // the first key opens the cell's editor
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // the cell is shown again as money once its editor has closed, a turn of the loop later
    QTest::qWaitFor([&] { return d.GradeCheques()->item(0, 1)->text() == QStringLiteral("40,00"); }, 5000);
    QStringList valores;
    for (const auto& c : p.Cheques()) valores << c.valor.toStringBR(2, true);
    EXPECT_EQ(valores.first(), QStringLiteral("40,00"));
    Currency soma;
    for (const auto& c : p.Cheques()) soma += c.valor;
    EXPECT_EQ(soma, MP("100")) << valores.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(d.GradeCheques()->item(0, 1)->text(), QStringLiteral("40,00"));
    EXPECT_TRUE(caixas.shown().empty());

    d.GradeCheques()->setCurrentCell(0, 0);
    qvrtest::Balconista cheque(d.windowHandle(), QStringLiteral("Return 18 Esc"));
    ASSERT_TRUE(cheque.Digitar());
    EXPECT_EQ(cheque.abertasAoFim, QStringList());
    EXPECT_EQ(p.Cheques().front().comp, 18);
    ASSERT_TRUE(d.isVisible());
    ASSERT_TRUE(d.MultiplasFormas()->isEnabled());
    d.MultiplasFormas()->setFocus();
    qvrtest::Balconista formas(d.windowHandle(), QStringLiteral("Space Esc"));
    ASSERT_TRUE(formas.Digitar());
    EXPECT_EQ(formas.abertasAoFim, QStringList());
    EXPECT_TRUE(d.isVisible());
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Deseja copiar os dados do Cliente selecionado, para o Titular do Cheque?"),
                                   QStringLiteral("Deseja copiar os dados do Cliente selecionado, para o Cliente que entregou o "
                                                  "Cheque?")}));
    d.RetornarClick();
}

// F6 in the code box opens the general product dialog: searched by name as typed, or the advanced
// search when "Pesquisa Avançada de Produtos" is ticked; the product chosen comes in.
TEST_F(PagamentoTeste, PesquisaDeProdutosSimplesOuAvancadaPeloParametro)
{
    platform::ScriptedMessageBox caixas;
    for (const bool avancada : {false, true}) {
        SCOPED_TRACE(avancada);
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET pesquisa_avancada_produtos = %1 WHERE estacao = 4")
                       .arg(avancada ? QStringLiteral("true") : QStringLiteral("false")),
                   bancoPG());
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        std::optional<shell::ConfigPesquisa> aberta;
        tela->pesquisar = [&aberta](const shell::ConfigPesquisa& c) -> std::optional<QSqlRecord> {
            aberta = c;
            QSqlRecord r;
            r.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::LongLong)));
            r.setValue(0, 302);
            return r;
        };
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        tela->EditCodigoProduto()->setFocus();
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F6);
        ASSERT_TRUE(aberta.has_value());
        EXPECT_EQ(aberta->titulo, QStringLiteral("Pesquisa De Produtos"));
        EXPECT_EQ(aberta->colunaPesquisa, QStringLiteral("nome"));
        EXPECT_EQ(aberta->filtro, QStringLiteral("ativo = true"));
        EXPECT_EQ(aberta->tipo, avancada ? shell::TPesquisaDadosTipoPesquisa::pdAvancada : shell::TPesquisaDadosTipoPesquisa::pdSimples);
        EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto::text, ',') FROM tmpvendas2_4")), QStringLiteral("302"));
        tela->Venda().LimparVenda();
        tela.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET pesquisa_avancada_produtos = false WHERE estacao = 4"), bancoPG());
}

// The customer's card and registry buttons, F6 in the code box and the fiscal mode's choices.
TEST_F(PagamentoTeste, BotoesDoClientePesquisaDeProdutoEModoFiscal)
{
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    QList<int> cartoes, cadastros;
    tela->imprimirCartaoCliente = [&cartoes](int c) { cartoes << c; };
    tela->abrirCadastroCliente = [&cadastros](int c) { cadastros << c; };
    tela->pesquisarProduto = [] { return std::optional<QString>(QStringLiteral("302")); };
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    auto* cartao = tela->findChild<QToolButton*>(QStringLiteral("BTCartaoCliente"));
    auto* cadastro = tela->findChild<QToolButton*>(QStringLiteral("BTCadastroCliente"));
    ASSERT_TRUE(cartao && cadastro);
    cartao->click();
    cadastro->click();
    EXPECT_EQ(cartoes, QList<int>{1});
    EXPECT_EQ(cadastros, QList<int>{0});  // "+" is a new customer, whoever the sale's is
    tela->Venda().SelecionarCliente(0);
    cartao->click();
    cadastro->click();
    EXPECT_EQ(textosPG(caixas), (QStringList{QStringLiteral("Código não informado !")}));
    EXPECT_EQ(cartoes.size(), 1);
    EXPECT_EQ(cadastros, (QList<int>{0, 0}));

    // "2*" typed, then F6: the chosen product comes in twice.
    tela->EditCodigoProduto()->setFocus();
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("2*"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F6);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_produto || ':' || qtd::numeric(14,3) || ':' || valor_total FROM "
                                     "tmpvendas2_4")),
              QStringLiteral("302:2.000:400.00"));

    // No fiscal document on the station: all four modes, the sale non-fiscal; a choice is written.
    QStringList visiveis;
    for (QAbstractButton* b : tela->ModoFiscal()->buttons())
        if (b->isVisible()) visiveis << b->text();
    EXPECT_EQ(visiveis, (QStringList{QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("N")}));
    EXPECT_EQ(tela->LBLancamento()->text(), QStringLiteral("Modo não fiscal"));
    for (QAbstractButton* b : tela->ModoFiscal()->buttons())
        if (b->text() == QLatin1String("N")) b->click();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT np FROM tmpvendas1_4")), QStringLiteral("N"));
    EXPECT_EQ(tela->LBLancamento()->text(), QStringLiteral("Modo NFCe"));
    capturar(tela.get(), QStringLiteral("tela_venda_cabecalho"));
}

// "+" beside the customer opens the customers' registry on a new customer with the focus in the
// name: the walk-in customer of the sale is never opened for editing (and renamed by typing).
TEST_F(PagamentoTeste, MaisDoClienteAbreUmClienteNovo)
{
    platform::ScriptedMessageBox caixas;
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroClientes"), [this] {
        return shell::Aberta{registries::CriarFormulario(QStringLiteral("TFrmCadastroClientes"), bancoPG()), true};
    });
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    auto* cadastro = tela->findChild<QToolButton*>(QStringLiteral("BTCadastroCliente"));
    ASSERT_NE(cadastro, nullptr);
    cadastro->click();
    QCoreApplication::processEvents();
    QPointer<QWidget> w = shell::FormAberto(QStringLiteral("TFrmCadastroClientes"));
    auto* f = qobject_cast<registries::FormRegistro*>(w.data());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(f->Controlador().Editando());
    EXPECT_NE(f->Controlador().Valor(QStringLiteral("codigo")).toInt(), 1);
    EXPECT_EQ(f->Paginas()->currentIndex(), 1);
    ASSERT_NE(f->Editor(QStringLiteral("nome")), nullptr);
    EXPECT_TRUE(f->Editor(QStringLiteral("nome"))->hasFocus() || f->focusWidget() == f->Editor(QStringLiteral("nome")));
    f->Controlador().Abandonar();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT nome FROM clientes WHERE codigo = 1")), QStringLiteral("CONSUMIDOR"));
    delete w.data();
}

// The pulls' picker by keys: every customer's budgets, the lines of the one under the cursor, Enter
// chooses (the budget then pulled); Esc on the service orders chooses nothing.
TEST_F(PagamentoTeste, PesquisaDeOrcamentosEOrdensDeServico)
{
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM os3; "
                              "DELETE FROM os2; DELETE FROM os1;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, lancado, qtd_dias_validade_precos, total_vista, total_prazo) VALUES "
                              "(1, '2026-03-09', 2, 'ANA', 1, 'JOAO', 'S', 30, 50, 55), (3, '2026-03-09', 1, 'CONSUMIDOR', "
                              "1, 'JOAO', 'S', 30, 200, 200);"
                              "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES (1, 301, 'ARROZ', "
                              "'UN', 2, 25, 50, 27.5, 55, 10), (3, 302, 'FEIJAO', 'UN', 1, 200, 200, 200, 200, 50);"
                              "INSERT INTO os1 (numero, emissao, hora_emissao, codigo_cliente, nome_cliente, "
                              "codigo_vendedor, nome_vendedor, lancado, codigo_situacao, total_vista, total_prazo) VALUES (5, "
                              "'2026-03-09', '10:30', 2, 'ANA', 1, 'JOAO', 'S', 1, 65, 65);"
                              "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_total_prazo) VALUES (5, 301, 'ARROZ', 'UN', 1, 25, 25, 25);"
                              "INSERT INTO os3 (numero, codigo_servico, nome_servico, valor_servico) VALUES (5, 77, "
                              "'REVISAO', 40)"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    QStringList vistos;
    tela->abrirDialogo = [&vistos](QDialog& d) {
        auto* p = qobject_cast<TelaVenda::TFrmPesquisaOrOsCo*>(&d);
        ASSERT_NE(p, nullptr);
        d.show();
        QStringList linhas;
        for (int i = 0; i < p->GridTmp()->rowCount(); ++i) linhas << p->GridTmp()->item(i, 0)->text();
        vistos << d.windowTitle() + QLatin1Char('|') + p->LBCabecalho()->text() + linhas.join(QLatin1Char(',')) +
                      QLatin1Char('|') + p->GridTmpItens()->item(0, 1)->text();
        if (p->GridTmp()->rowCount() > 1) {
            QTest::keyClick(p->GridTmp(), Qt::Key_Down);
            vistos << p->GridTmpItens()->item(0, 1)->text();
            capturar(&d, QStringLiteral("pesquisa_orcamentos"));
            QTest::keyClick(p->GridTmp(), Qt::Key_Return);
        } else {
            QTest::keyClick(p->GridTmp(), Qt::Key_Escape);
        }
    };
    ASSERT_TRUE(tela->Iniciar());
    tela->Venda().SelecionarCliente(0);
    tela->PuxarOrcamentos();  // budget 3 brings its customer
    tela->Venda().SelecionarCliente(0);
    tela->PuxarOrdensServico();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Pesquisa de Orçamentos|Orçamentos emitidos para o cliente: 1,3|ARROZ"),
                                   QStringLiteral("FEIJAO"),
                                   QStringLiteral("Pesquisa de Ordens de serviços|Ordens de serviços emitidas para o "
                                                  "cliente: 5|ARROZ")}));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || numero_orcamentos1, ' ') FROM "
                                     "tmpvendas2_4")),
              QStringLiteral("302:3"));
    QStringList os;
    for (const auto& l : TelaVenda::ItensDaOrdemServico(tela->Venda(), 5))
        os << l.nome + QLatin1Char(':') + l.qtd.toShortString() + QLatin1Char(':') + l.totalVista.toString(2);
    EXPECT_EQ(os, (QStringList{QStringLiteral("ARROZ:1:25.00"), QStringLiteral("REVISAO:0:40.00")}));
    tela.reset();
    ExecuteSQL(QStringLiteral("DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM os3; DELETE FROM os2; "
                              "DELETE FROM os1"),
               bancoPG());
}

// The grid, lot and services pages by keys: F11 on a grid item, 2 of M/blue twice is one row of 4;
// Delete removes it (asked) and leaving the page brings the item to 0; F10 on a lot item; F9 and a
// service code, its quantity typed 0 becoming 1; F8 back to the products.
TEST_F(PagamentoTeste, PaginasDeGradeLoteEServicosPorTeclas)
{
    ExecuteSQL(QStringLiteral("DELETE FROM produto_grade; DELETE FROM produto_lote;"
                              "UPDATE parametros_venda SET trabalhar_com_servicos = 'S' WHERE estacao = 4;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca, controlar_grade, controlar_lote) VALUES (303, 'CAMISA', 'UN', "
                              "100, 0, true, 50, 50, 20, 'N', 'S', 'N'), (304, 'VACINA', 'UN', 100, 0, true, 30, 30, 10, "
                              "'N', 'N', 'S');"
                              "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'M') ON CONFLICT DO NOTHING;"
                              "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                              "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (303, 1, "
                              "1, 10);"
                              "INSERT INTO produto_lote (codigo_produto, lote, validade, qtd, fabricacao) VALUES (304, "
                              "'L-77', '2027-01-31', 5, '2026-01-02');"
                              "INSERT INTO servicos (codigo, nome, valor) VALUES (905, 'AJUSTE', 12.5) ON CONFLICT DO "
                              "NOTHING"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    const auto digitar = [this](const char* codigo) {
        QTest::keyClicks(tela->EditCodigoProduto(), QString::fromLatin1(codigo));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    };
    const auto qtdItem = [this](int i) { return tela->Venda().Itens()[size_t(i)].linha.qtd.toShortString(); };
    digitar("303");
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F11);
    ASSERT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaGrade));
    EXPECT_EQ(QApplication::focusWidget(), tela->Tamanho());
    ASSERT_EQ(tela->Tamanho()->count(), 2);
    for (int i = 0; i < 2; ++i) {
        tela->Tamanho()->setCurrentIndex(1);
        tela->Cor()->setCurrentIndex(1);
        tela->QtdGrade()->setValue(2);
        tela->IncluirGradeClick();
    }
    ASSERT_EQ(tela->ListaGrade()->rowCount(), 1);
    EXPECT_EQ(tela->ListaGrade()->item(0, 0)->text() + QLatin1Char('|') + tela->ListaGrade()->item(0, 1)->text() +
                  QLatin1Char('|') + tela->ListaGrade()->item(0, 2)->text(),
              QStringLiteral("AZUL|M|4"));
    EXPECT_EQ(qtdItem(0), QStringLiteral("4"));
    capturar(tela.get(), QStringLiteral("tela_venda_grade"));
    tela->ListaGrade()->setFocus();
    tela->ListaGrade()->setCurrentCell(0, 0);
    caixas.answer(true);
    QTest::keyClick(tela->ListaGrade(), Qt::Key_Delete);
    EXPECT_EQ(tela->ListaGrade()->rowCount(), 0);
    EXPECT_EQ(qtdItem(0), QStringLiteral("4"));  // until the page is left
    QTest::keyClick(tela->ListaGrade(), Qt::Key_F8);
    EXPECT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaProdutos));
    EXPECT_EQ(qtdItem(0), QStringLiteral("0"));

    digitar("304");
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F10);
    ASSERT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaLote));
    ASSERT_EQ(tela->LoteEscolhido()->count(), 2);
    EXPECT_EQ(tela->LoteEscolhido()->itemText(1), QStringLiteral("L-77 \\ 5,000 \\ 02/01/2026 \\ 31/01/2027"));
    tela->LoteEscolhido()->setCurrentIndex(1);
    tela->QtdLote()->setText(QStringLiteral("3"));
    tela->IncluirLoteClick();
    EXPECT_EQ(tela->ListaLote()->rowCount(), 1);
    EXPECT_EQ(qtdItem(1), QStringLiteral("3"));
    tela->QtdLote()->setText(QStringLiteral("3"));
    tela->LoteEscolhido()->setCurrentIndex(1);
    caixas.clear();
    tela->IncluirLoteClick();  // 3 more of a lot of 5, 3 already in the sale
    EXPECT_EQ(textosPG(caixas),
              QStringList{QStringLiteral("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!")});
    EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto || ':' || lote || ':' || qtd::numeric(14,3), ' ') "
                                     "FROM tmplote_4")),
              QStringLiteral("304:L-77:3.000"));
    // The delivered box: Space on the row ticks it, written at once and shown again when the page
    // comes back; Space again clears it.
    const auto entregue = [] { return textoPG(QStringLiteral("SELECT COALESCE(entregue, false) FROM tmplote_4")); };
    ASSERT_EQ(tela->ListaLote()->columnCount(), 3);
    EXPECT_EQ(tela->ListaLote()->item(0, 2)->checkState(), Qt::Unchecked);
    tela->ListaLote()->setFocus();
    tela->ListaLote()->setCurrentCell(0, 0);
    QTest::keyClick(tela->ListaLote(), Qt::Key_Space);
    EXPECT_EQ(entregue(), QStringLiteral("true"));
    QTest::keyClick(tela->ListaLote(), Qt::Key_F8);
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F10);
    ASSERT_EQ(tela->ListaLote()->rowCount(), 1);
    EXPECT_EQ(tela->ListaLote()->item(0, 2)->checkState(), Qt::Checked);
    capturar(tela.get(), QStringLiteral("tela_venda_lote"));
    tela->ListaLote()->setFocus();
    tela->ListaLote()->setCurrentCell(0, 2);
    QTest::keyClick(tela->ListaLote(), Qt::Key_Space);
    EXPECT_EQ(entregue(), QStringLiteral("false"));
    EXPECT_FALSE(tela->Venda().Lote().front().entregue);

    QTest::keyClick(tela->QtdLote(), Qt::Key_F9);
    ASSERT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaServicos));
    EXPECT_EQ(QApplication::focusWidget(), tela->CodigoServico());
    QTest::keyClicks(tela->CodigoServico(), QStringLiteral("905"));
    QTest::keyClick(tela->CodigoServico(), Qt::Key_Return);
    ASSERT_EQ(tela->GridServicos()->rowCount(), 1);
    tela->GridServicos()->setFocus();
    tela->GridServicos()->setCurrentCell(0, 2);
    QTest::keyClick(tela->GridServicos(), Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT servico || ':' || qtd || ':' || valor_total FROM tmpvendas6_4")),
              QStringLiteral("AJUSTE:1.00:12.50"));
    QTest::keyClick(tela->GridServicos(), Qt::Key_F8);
    EXPECT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaProdutos));
    ExecuteSQL(QStringLiteral("DELETE FROM produto_grade; DELETE FROM produto_lote"), bancoPG());
}

// The surcharge by percentage or value (F8 swaps them, clearing both), the freight, the discount by
// percentage within the allowed one or by a manager (F9 swaps), the commission where the station
// enables it; what the posting stores.
TEST_F(PagamentoTeste, AcrescimoFreteDescontoPorcentagemEComissao)
{
    platform::ScriptedMessageBox caixas;
    int pedidosGerente = 0;
    UFuncoesUsuarios::DialogoGerente() = [&pedidosGerente] {
        ++pedidosGerente;
        return false;
    };
    abrir();  // 100.00
    {
        PagamentoAberto p(*venda);
        EXPECT_FALSE(p.ComissaoVisivel());
        p.DefinirAcrescimoPorc(Decimal::fromInt(10));
        EXPECT_EQ(p.Juros(), MP("10"));
        EXPECT_EQ(p.Total(), MP("110"));
        p.DefinirAcrescimo(MP("5"));
        EXPECT_EQ(p.JurosPorc().toShortString(), QStringLiteral("5"));
        EXPECT_EQ(p.Total(), MP("105"));
        p.AlternarAcrescimo();
        EXPECT_TRUE(p.AcrescimoEmPorcentagem());
        EXPECT_EQ(p.Total(), MP("100"));
        p.DefinirFrete(MP("7"));
        EXPECT_EQ(p.Total(), MP("107"));
        p.DefinirDescontoPorc(Decimal::fromInt(20));  // above the 10 % allowed: the manager refuses
        EXPECT_EQ(pedidosGerente, 1);
        EXPECT_EQ(p.Desconto(), Currency());
        p.DefinirDescontoPorc(Decimal::fromInt(5));
        EXPECT_EQ(p.Desconto(), MP("5"));
        EXPECT_EQ(p.Total(), MP("102"));
    }
    const auto r = pagar([](PagamentoAberto& p) {
        p.DefinirFrete(MP("7"));
        p.DefinirDescontoPorc(Decimal::fromInt(5));
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("102"));
    });
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || frete || '|' || desconto || '|' || desconto_porc || '|' || "
                                     "troco FROM vendas1")),
              QStringLiteral("102.00|7.00|5.00|5.00|0.00"));

    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET habilita_comissao = true WHERE estacao = 4"), bancoPG());
    abrir();
    PagamentoAberto c(*venda);
    EXPECT_TRUE(c.ComissaoVisivel());
    c.DefinirComissao(Decimal::fromInt(10));
    EXPECT_EQ(c.Total(), MP("110"));

    // By keys: F9 shows the discount by percentage, F8 the surcharge by percentage.
    PagamentoVenda::TFrmInclusaoVendas2 d(c);
    ASSERT_TRUE(ativar(&d));
    QTest::keyClick(d.Campo(QStringLiteral("DINHEIRO")), Qt::Key_F9);
    EXPECT_EQ(QApplication::focusWidget(), d.DescontoPorc());
    QTest::keyClicks(d.DescontoPorc(), QStringLiteral("10"));
    QTest::keyClick(d.DescontoPorc(), Qt::Key_Return);
    EXPECT_EQ(c.Desconto(), MP("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_EQ(QApplication::focusWidget(), d.JurosPorc());
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lbljuros"))->text(), QStringLiteral("% Acréscimo"));
    capturar(&d, QStringLiteral("pagamento_acrescimo_desconto"));
    d.RetornarClick();
    UFuncoesUsuarios::DialogoGerente() = {};
}

// "Gerar Boleto?" on the credit page opens the slip settings over the station's slip work table.
TEST_F(PagamentoTeste, BoletoDaVendaAPrazo)
{
    platform::ScriptedMessageBox caixas;
    abrir();
    venda->SelecionarCliente(2);
    venda->AlterarTipoVenda();
    PagamentoAberto p(*venda);
    PagamentoVenda::TFrmInclusaoVendas2 d(p);
    QStringList abertos;
    d.abrirDialogo = [&abertos](QDialog& x) {
        abertos << x.metaObject()->className();
        x.reject();
    };
    d.show();
    ASSERT_EQ(d.Paginas()->currentIndex(), 1);
    EXPECT_FALSE(d.ConfiguraBoleto()->isVisible());
    d.Boleto()->click();
    EXPECT_TRUE(p.gerarBoleto);
    EXPECT_TRUE(d.ConfiguraBoleto()->isVisible());
    EXPECT_EQ(abertos, QStringList{QStringLiteral("Boletos::TFrmConfiguracaoBoleto")});
    d.RetornarClick();
}

// Inside the main window (its menu with a mnemonic on P), Alt+P still pays and the screen takes
// the whole work area.
TEST_F(PagamentoTeste, AltPDentroDaJanelaPrincipal)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow janela;
    janela.resize(1366, 768);
    QMenu* menu = janela.menuBar()->addMenu(QStringLiteral("Contas A &Pagar"));
    menu->addAction(QStringLiteral("Manutenção"));
    auto* area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    int pagamentos = 0;
    t->pagar = [&pagamentos](TelaVenda::TFrmInclusaoVendas&) { ++pagamentos; };
    ASSERT_TRUE(ativar(&janela));
    QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(area, t);  // as the main window shows its forms
    QTest::qWait(30);
    EXPECT_TRUE(sub->isMaximized());
    t->EditCodigoProduto()->setFocus();
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(pagamentos, 1);
    EXPECT_FALSE(menu->isVisible());
    janela.close();
}

// The station's default plan starts the credit page, and "Possui Nota?" (shown where the station
// offers it) is posted with the sale.
TEST_F(PagamentoTeste, PlanoPadraoEPossuiNota)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET parcelamento_padrao = '30/60', botao_com_sem_nota = 'S' "
                              "WHERE estacao = 4"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir();
    venda->SelecionarCliente(2);
    venda->AlterarTipoVenda();
    {
        PagamentoAberto p(*venda);
        EXPECT_EQ(p.PlanoEscolhido(), QStringLiteral("30/60"));
        EXPECT_EQ(p.Parcelas().size(), 2u);
        PagamentoVenda::TFrmInclusaoVendas2 d(p);
        d.show();
        EXPECT_EQ(d.ListaParcelas()->currentText(), QStringLiteral("30/60"));
        EXPECT_TRUE(d.PossuiNota()->isVisible());
        d.RetornarClick();
    }
    const auto r = pagar([](PagamentoAberto& p) { p.possuiNota = true; });
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT tipo || '|' || possui_nota || '|' || descricao FROM vendas1")),
              QStringLiteral("P|S|30/60"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM receber")), QStringLiteral("2"));
}

}  // namespace

// What the program adds to the posting's request reaches it: the print after the sale runs once,
// on the posted number, after the commit.
TEST_F(PagamentoTeste, PedidoCompletadoPeloPrograma)
{
    struct Registro : UFuncoesVendas::ImpressaoVenda {
        std::vector<int> impressas;
        void Imprimir(int numero) override { impressas.push_back(numero); }
    } impressao;
    platform::ScriptedMessageBox caixas;
    abrir();
    PagamentoVenda::ContextoPagamento c;
    c.abrirGaveta = [] {};
    c.completarPedido = [&](UFuncoesVendas::PedidoLancamento& p) { p.impressao = &impressao; };
    c.dialogo = [](PagamentoAberto& p) {
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("100"));
        if (!p.Confirmar()) p.Retornar();
    };
    const auto r = PagamentoVenda::PagtosClick(*venda, c);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(impressao.impressas, std::vector<int>{r.numero});
    venda.reset();
    ExecuteSQL(QStringLiteral("DELETE FROM vendas_formas_pagamentos; DELETE FROM vendas2; DELETE FROM vendas1; "
                              "DELETE FROM receber"),
               bancoPG());
}

// A non-fiscal sale paid by card on a fiscal station: the dialog's SAT advice (Yes makes it a SAT
// sale; a SAT sale above 10,000.00 is refused), and before the posting the station's conversion
// (asked, or by its setting). This station's emitter is missing, so the converted sale is refused by
// the posting naming the device, the sale whole on screen in its new mode.
TEST_F(PagamentoTeste, VendaNoCartaoConvertidaEmFiscal)
{
    const auto modo = [] { return textoPG(QStringLiteral("SELECT np FROM tmpvendas1_4")); };
    const QString conselho = QStringLiteral(
        "Você está efetuando uma Venda no Cartão como não Fiscal,\r É aconselhado que todas as vendas no cartão sejam "
        "feitas através do SAT, Deseja que o sistema altere a venda para o SAT?");
    {
        platform::ScriptedMessageBox caixas;
        abrir();
        venda->vSAT = true;
        caixas.answer(false);  // the advice: No
        caixas.answer(false);  // "Venda no cartão, ...": No
        auto r = pagar([](PagamentoAberto& p) { p.DefinirValor(QStringLiteral("CARTAO"), MP("100")); });
        EXPECT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_EQ(textosPG(caixas).mid(0, 2),
                  (QStringList{conselho, QStringLiteral("Venda no cartão, deseja gerar venda fiscal?")}));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT np FROM vendas1")), QStringLiteral("P"));

        caixas.clear();
        venda.reset();
        abrir();
        venda->vSAT = true;
        caixas.answer(true);  // the advice: Yes
        r = pagar([](PagamentoAberto& p) { p.DefinirValor(QStringLiteral("CARTAO"), MP("100")); });
        EXPECT_FALSE(r.lancado);
        EXPECT_EQ(textosPG(caixas).first(), conselho);
        EXPECT_EQ(r.mensagem, QStringLiteral("O SAT não está ativo  neste computador, verifique e tente  novamente!"));
        EXPECT_EQ(modo(), QStringLiteral("S"));
        EXPECT_EQ(venda->Itens().size(), 4u);
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM vendas1")), QStringLiteral("1"));

        // A SAT sale above the coupon's ceiling.
        caixas.clear();
        ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 2500.01, preco_prazo = 2500.01 WHERE codigo = 301"),
                   bancoPG());
        venda.reset();
        abrir();
        venda->vSAT = true;
        venda->DefinirModoFiscal(QStringLiteral("S"));
        {
            PagamentoAberto p(*venda);
            p.DefinirValor(QStringLiteral("DINHEIRO"), MP("10000.04"));
            EXPECT_FALSE(p.Confirmar());
        }
        EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Venda no SAT não pode ultrapassar R$10.000,00,  nesse "
                                                               "caso você deverá emitir uma NFe")});
        // The same sale on a card, non-fiscal: the advice declined, the conversion accepted, the
        // ceiling refuses it before anything is written.
        caixas.clear();
        venda.reset();
        abrir();
        venda->vSAT = true;
        caixas.answer(false);
        caixas.answer(true);
        const auto teto = pagar([](PagamentoAberto& p) { p.DefinirValor(QStringLiteral("CARTAO"), MP("10000.04")); });
        EXPECT_FALSE(teto.lancado);
        EXPECT_EQ(textosPG(caixas).mid(1),
                  (QStringList{QStringLiteral("Venda no cartão, deseja gerar venda fiscal?"),
                               QStringLiteral("Venda no SAT não pode ultrapassar R$10.000,00,  nesse caso você deverá "
                                              "emitir uma NFe")}));
        EXPECT_EQ(modo(), QStringLiteral("P"));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COUNT(*) FROM vendas1")), QStringLiteral("1"));
        ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 2500.00, preco_prazo = 2500.00 WHERE codigo = 301"),
                   bancoPG());
        caixas.clear();
        venda.reset();
        abrir();
        venda->vSAT = true;
        venda->DefinirModoFiscal(QStringLiteral("S"));
        {
            PagamentoAberto q(*venda);
            q.DefinirValor(QStringLiteral("DINHEIRO"), MP("10000.00"));
            EXPECT_TRUE(q.Confirmar()) << textosPG(caixas).join('|').toStdString();
        }
    }
    // An NFC-e station converting card sales by itself: nothing asked.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 25.00, preco_prazo = 25.00 WHERE codigo = 301;"
                              "UPDATE parametros_venda SET converte_venda_cartao_automaticamente_fiscal = true WHERE "
                              "estacao = 4"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    venda.reset();
    abrir();
    venda->vNFCe = true;
    const auto r = pagar([](PagamentoAberto& p) {
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("40"));
        p.DefinirValor(QStringLiteral("CARTAO"), MP("60"));
    });
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(textosPG(caixas),
              QStringList{QStringLiteral("A NFCE não está ativa neste computador, verifique e tente novamente!")});
    EXPECT_EQ(modo(), QStringLiteral("N"));
}

// A workshop's sale by keys: the plate brings the vehicle and its customer, mileage and model typed
// on, the mechanic by code (an unknown one cleared), an unknown plate refused or kept; the posting
// keeps the vehicle's mileage and model, and registers a new plate when the cashier says so.
TEST_F(PagamentoTeste, VeiculoEMecanicoPorTeclas)
{
    ExecuteSQL(QStringLiteral("DELETE FROM veiculos; DELETE FROM mecanico;"
                              "UPDATE parametros_venda SET incluir_mecanico = 'S' WHERE estacao = 4;"
                              "INSERT INTO veiculos (placa, marca, modelo, km, frota, codigo_cliente, nome_cliente) VALUES "
                              "('ABC1234', 'FIAT', 'UNO', 120000, 'F-9', 2, 'ANA');"
                              "INSERT INTO mecanico (codigo, nome) VALUES (7, 'PEDRO')"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    ASSERT_FALSE(tela->Painel(QStringLiteral("PanelInformacoesVeiculo"))->isHidden());
    EXPECT_FALSE(tela->Painel(QStringLiteral("GBMecanico"))->isHidden());
    EXPECT_EQ(tela->findChild<QGroupBox*>(QStringLiteral("GBMecanico"))->title(), QStringLiteral("Informações mecânico"));
    EXPECT_FALSE(tela->ModeloVeiculo()->isHidden());

    // An unknown plate, No: cleared, the cursor stays.
    tela->Placa()->setFocus();
    caixas.answer(false);
    QTest::keyClicks(tela->Placa(), QStringLiteral("xyz9999"));
    QTest::keyClick(tela->Placa(), Qt::Key_Return);
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?")});
    EXPECT_TRUE(tela->Placa()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), tela->Placa());

    // The registered plate, typed in lower case: the vehicle and its customer come with it.
    QTest::keyClicks(tela->Placa(), QStringLiteral("abc1234"));
    QTest::keyClick(tela->Placa(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->Km());
    EXPECT_EQ(tela->Venda().Cabecalho().codigoCliente, 2);
    EXPECT_EQ(tela->Complemento()->text(), QStringLiteral("F-9"));
    EXPECT_EQ(tela->ModeloVeiculo()->text(), QStringLiteral("UNO"));
    tela->Km()->selectAll();
    QTest::keyClicks(tela->Km(), QStringLiteral("121500"));
    QTest::keyClick(tela->Km(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->ModeloVeiculo());
    tela->ModeloVeiculo()->selectAll();
    QTest::keyClicks(tela->ModeloVeiculo(), QStringLiteral("uno way"));
    QTest::keyClick(tela->ModeloVeiculo(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->EditCodigoProduto());
    EXPECT_EQ(textoPG(QStringLiteral("SELECT placa || '|' || km || '|' || modelo || '|' || frota || '|' || codigo_veiculo "
                                     "FROM tmpvendas1_4")),
              QStringLiteral("ABC1234|121500|UNO WAY|F-9|") + textoPG(QStringLiteral("SELECT codigo FROM veiculos")));

    // The mechanic: an unknown code is cleared, a known one named.
    caixas.clear();
    tela->CodigoMecanico()->setFocus();
    QTest::keyClicks(tela->CodigoMecanico(), QStringLiteral("99"));
    QTest::keyClick(tela->CodigoMecanico(), Qt::Key_Return);
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_TRUE(tela->CodigoMecanico()->text().isEmpty());
    QTest::keyClicks(tela->CodigoMecanico(), QStringLiteral("7"));
    QTest::keyClick(tela->CodigoMecanico(), Qt::Key_Return);
    EXPECT_EQ(tela->NomeMecanico()->text(), QStringLiteral("PEDRO"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_mecanico || '|' || nome_mecanico FROM tmpvendas1_4")),
              QStringLiteral("7|PEDRO"));
    capturar(tela.get(), QStringLiteral("tela_venda_veiculo"));

    // Posted: the vehicle keeps the mileage and model of the sale.
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    auto r = pagarTelaEmDinheiro(MP("25"));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT placa || '|' || km::numeric(14,0) || '|' || modelo || '|' || count(*) OVER () "
                                     "FROM veiculos")),
              QStringLiteral("ABC1234|121500|UNO WAY|1"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT placa || '|' || codigo_mecanico || '|' || nome_mecanico FROM vendas1 WHERE "
                                     "numero = %1")
                          .arg(r.numero)),
              QStringLiteral("ABC1234|7|PEDRO"));

    // A new plate kept ("Deseja Continuar?" Yes), registered at the payment's question.
    tela->CodigoCliente()->setFocus();
    tela->CodigoCliente()->clear();
    QTest::keyClicks(tela->CodigoCliente(), QStringLiteral("2"));
    QTest::keyClick(tela->CodigoCliente(), Qt::Key_Return);
    tela->Placa()->setFocus();
    caixas.clear();
    caixas.answer(true);
    QTest::keyClicks(tela->Placa(), QStringLiteral("new0001"));
    QTest::keyClick(tela->Placa(), Qt::Key_Return);
    QTest::keyClicks(tela->Km(), QStringLiteral("10"));
    QTest::keyClick(tela->Km(), Qt::Key_Return);
    // a workshop's sale is paid with its mechanic, typed and left with Tab (an unknown one so left
    // says so and is not taken)
    tela->CodigoMecanico()->setFocus();
    caixas.clear();
    QTest::keyClicks(tela->CodigoMecanico(), QStringLiteral("98"));
    QTest::keyClick(tela->CodigoMecanico(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_TRUE(tela->CodigoMecanico()->text().isEmpty());
    tela->CodigoMecanico()->setFocus();
    QTest::keyClicks(tela->CodigoMecanico(), QStringLiteral("7"));
    QTest::keyClick(tela->CodigoMecanico(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(tela->NomeMecanico()->text(), QStringLiteral("PEDRO"));
    tela->EditCodigoProduto()->setFocus();
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    caixas.answer(true);
    r = pagarTelaEmDinheiro(MP("25"));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Este veículo não está cadastrado, deseja cadastrar?")));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT placa || '|' || km::numeric(14,0) || '|' || codigo_cliente FROM veiculos WHERE "
                                     "placa = 'NEW0001'")),
              QStringLiteral("NEW0001|10|2"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_mecanico || '|' || nome_mecanico FROM vendas1 WHERE numero = %1").arg(r.numero)),
              QStringLiteral("7|PEDRO"));
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET incluir_mecanico = 'N' WHERE estacao = 4"), bancoPG());
}

// The doctor's code typed and left with Tab is taken as with Enter (name and CRM in the header);
// an unknown code left the same way says so and empties the field.
TEST_F(PagamentoTeste, MedicoDigitadoESaidoComTab)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM medicos; INSERT INTO medicos (codigo, nome, uf, crm) VALUES (4, 'DR JOSE', 'SP', 123456)"),
               bancoPG());
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    auto* medico = tela->findChild<QLineEdit*>(QStringLiteral("codigo_medico"));
    ASSERT_NE(medico, nullptr);
    struct Caso {
        const char* codigo;
        int medico;
        const char* mensagem;
    };
    for (const Caso& c : {Caso{"4", 4, ""}, Caso{"9", 0, "Código não encontrado!"}}) {
        caixas.clear();
        medico->setFocus();
        medico->clear();
        QTest::keyClicks(medico, QString::fromLatin1(c.codigo));
        QTest::keyClick(medico, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(tela->Venda().Cabecalho().codigoMedico, c.medico) << c.codigo;
        EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(codigo_medico, 0) || '|' || COALESCE(crm_medico, 0) FROM tmpvendas1_4 "
                                         "WHERE numero = 0")),
                  c.medico ? QStringLiteral("4|123456") : QStringLiteral("0|0"))
            << c.codigo;
        EXPECT_EQ(caixas.shown().empty() ? QString() : caixas.shown().at(0).text, QString::fromUtf8(c.mensagem)) << c.codigo;
        EXPECT_EQ(medico->text(), c.medico ? QStringLiteral("4") : QString()) << c.codigo;
    }
}

// The seller's and the customer's codes typed and left with Tab are taken as with Enter, and the
// sale posts with them; an unknown code left the same way says so and is not taken.
TEST_F(PagamentoTeste, VendedorEClienteDigitadosESaidosComTab)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao) VALUES (2, 'MARIA', 0)"), bancoPG());
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    const auto digitarESair = [](QLineEdit* campo, const QString& codigo) {
        campo->setFocus();
        campo->clear();
        QTest::keyClicks(campo, codigo);
        QTest::keyClick(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    const auto cabecalho = [] {
        return textoPG(QStringLiteral("SELECT COALESCE(codigo_vendedor, 0) || '|' || COALESCE(codigo_cliente, 0) FROM "
                                      "tmpvendas1_4 WHERE numero = 0"));
    };
    digitarESair(tela->CodigoVendedor(), QStringLiteral("9"));
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Código Não Encontrado !")});
    EXPECT_EQ(cabecalho(), QStringLiteral("1|1"));
    caixas.clear();
    digitarESair(tela->CodigoCliente(), QStringLiteral("9"));
    EXPECT_EQ(textosPG(caixas), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_EQ(cabecalho(), QStringLiteral("1|0"));
    EXPECT_TRUE(tela->CodigoCliente()->text().isEmpty());

    // A code typed and then searched for: the one chosen stands, the one typed is not taken back.
    tela->pesquisar = [](const shell::ConfigPesquisa&) -> std::optional<QSqlRecord> {
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::Int)));
        r.setValue(0, 2);
        return r;
    };
    caixas.clear();
    tela->CodigoVendedor()->setFocus();
    tela->CodigoVendedor()->clear();
    QTest::keyClicks(tela->CodigoVendedor(), QStringLiteral("1"));
    QTest::keyClick(tela->CodigoVendedor(), Qt::Key_F6);
    QCoreApplication::processEvents();
    EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(cabecalho(), QStringLiteral("2|0"));
    digitarESair(tela->CodigoVendedor(), QStringLiteral("1"));
    EXPECT_EQ(cabecalho(), QStringLiteral("1|0"));

    caixas.clear();
    digitarESair(tela->CodigoVendedor(), QStringLiteral("2"));
    digitarESair(tela->CodigoCliente(), QStringLiteral("2"));
    EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join('|').toStdString();
    EXPECT_EQ(cabecalho(), QStringLiteral("2|2"));
    EXPECT_EQ(tela->CodigoVendedor()->text(), QStringLiteral("2"));
    tela->EditCodigoProduto()->setFocus();
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    const auto r = pagarTelaEmDinheiro(MP("25"));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_vendedor || '|' || nome_vendedor || '|' || codigo_cliente || '|' || "
                                     "nome_cliente FROM vendas1 WHERE numero = %1")
                          .arg(r.numero)),
              QStringLiteral("2|MARIA|2|ANA"));

    // The window closed with a code typed in a field still holding the cursor takes nothing.
    tela->CodigoVendedor()->setFocus();
    QTest::keyClicks(tela->CodigoVendedor(), QStringLiteral("9"));
    caixas.clear();
    tela.reset();
    EXPECT_TRUE(textosPG(caixas).isEmpty()) << textosPG(caixas).join('|').toStdString();
}

// A credit sale's payment window opened, left by "Retornar a Venda" and opened again: the plan's
// instalments are listed once each time, and those posted are the ones last shown.
TEST_F(PagamentoTeste, ParcelasDaVendaAPrazoAoReabrirOPagamento)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET parcelamento_padrao = '30/60' WHERE estacao = 4"), bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    PagamentoVenda::LigarPagamento(*tela);
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    tela->CodigoCliente()->setFocus();
    tela->CodigoCliente()->clear();
    QTest::keyClicks(tela->CodigoCliente(), QStringLiteral("2"));
    QTest::keyClick(tela->CodigoCliente(), Qt::Key_Return);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    }
    QList<QStringList> mostradas;
    const auto abrirPagamento = [&](bool confirmar) {
        QTimer::singleShot(0, [&, confirmar] {
            auto* d = pagamentoAberto();
            ASSERT_NE(d, nullptr);
            if (d->Paginas()->currentIndex() != 1) d->Paginas()->setCurrentIndex(1);
            d->ListaParcelas()->setCurrentText(QStringLiteral("30/60"));
            QStringList linhas;
            for (int i = 0; i < d->GradeParcelas()->rowCount(); ++i)
                linhas << d->GradeParcelas()->item(i, 0)->text() + QLatin1Char(' ') + d->GradeParcelas()->item(i, 1)->text();
            mostradas << linhas;
            if (confirmar) {
                QTest::keyRelease(d->ListaParcelas(), Qt::Key_P, Qt::AltModifier);
                QTest::keyClick(d->ListaParcelas(), Qt::Key_Escape);
            } else {
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("&Retornar a Venda")) QTest::mouseClick(b, Qt::LeftButton);
            }
            // whatever is left open goes back to the sale, so that a fault fails here and does not hang
            if (auto* aberto = pagamentoAberto()) aberto->close();
        });
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    };
    abrirPagamento(false);
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QStringLiteral("0")) << textosPG(caixas).join('|').toStdString();
    abrirPagamento(false);
    abrirPagamento(true);
    ASSERT_EQ(mostradas.size(), 3);
    const QString numero = textoPG(QStringLiteral("SELECT max(numero) FROM vendas1"));
    ASSERT_FALSE(numero.isEmpty()) << textosPG(caixas).join('|').toStdString();
    const QString lancadas = textoPG(QStringLiteral("SELECT string_agg(to_char(vencimento, 'DD/MM/YYYY') || ' ' || "
                                                    "replace(valor::numeric(14,2)::text, '.', ','), '|' ORDER BY "
                                                    "vencimento) FROM receber WHERE documento = %1")
                                         .arg(numero));
    EXPECT_EQ(lancadas, QStringLiteral("10/04/2026 50,00|10/05/2026 50,00"));
    for (const QStringList& m : mostradas) EXPECT_EQ(m.join(QLatin1Char('|')), lancadas);
}

// The open sale behind another window of the main window (a board with its grid, a form with a
// field in use) made the active window again by Ctrl+A, by that window closing or by a click on
// the screen: the code field takes the keys at once, and the scan typed right behind lands.
TEST_F(PagamentoTeste, CodigoLidoQuandoATelaVoltaDeTrasDeOutraJanela)
{
    platform::ScriptedMessageBox caixas;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    QPointer<TelaVenda::TFrmInclusaoVendas> t;
    auto* abrirTela = new QAction(QStringLiteral("Inclusão De Vendas"), &principal);
    abrirTela->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    principal.addAction(abrirTela);
    QObject::connect(abrirTela, &QAction::triggered, &principal, [&] {
        if (!t) {
            t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
            t->setAttribute(Qt::WA_DeleteOnClose);
            t->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
        }
        funcoes::MostrarNaAreaMdi(mdi, t);
    });
    ASSERT_TRUE(ativar(&principal));
    QWindow* janela = principal.windowHandle();
    const auto ler = [janela](const char* codigo) {
        for (const char* c = codigo; *c; ++c) QTest::keyClick(janela, Qt::Key(Qt::Key_0 + (*c - '0')), Qt::NoModifier);
        QTest::keyClick(janela, Qt::Key_Return);
    };
    QTest::keyClick(janela, Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(t.isNull());
    QTest::qWait(20);
    ler("301");
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    enum class Volta { CtrlA, OutraFechada, Clique };
    struct Caso {
        const char* nome;
        bool outraComCampo;
        Volta volta;
    };
    const Caso casos[] = {{"painel, Ctrl+A", false, Volta::CtrlA},
                          {"campo, Ctrl+A", true, Volta::CtrlA},
                          {"painel fechado", false, Volta::OutraFechada},
                          {"campo, clique na tela", true, Volta::Clique}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const size_t antes = t->Venda().Itens().size();
        // the sale's grid had the cursor before the other window came over it
        t->Grade()->setFocus();
        auto* outra = new QWidget;
        outra->setAttribute(Qt::WA_DeleteOnClose);
        auto* l = new QVBoxLayout(outra);
        auto* grade = new QTableWidget(3, 2, outra);
        l->addWidget(grade);
        // a choice in use there (a text field would keep Ctrl+A for selecting its text)
        QComboBox* campo = nullptr;
        if (c.outraComCampo) {
            l->addWidget(campo = new QComboBox(outra));
            campo->addItems({QStringLiteral("HOJE"), QStringLiteral("ONTEM")});
        }
        QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(mdi, outra);
        QTest::qWait(20);
        if (campo) campo->setFocus();
        else grade->setFocus();
        ASSERT_EQ(mdi->activeSubWindow(), sub);
        switch (c.volta) {
        case Volta::CtrlA: QTest::keyClick(janela, Qt::Key_A, Qt::ControlModifier); break;
        case Volta::OutraFechada: sub->close(); break;
        case Volta::Clique:
            QTest::mouseClick(t->LBAviso(), Qt::LeftButton, {}, QPoint(2, 2));
            break;
        }
        ler("302");
        EXPECT_EQ(QApplication::focusWidget(), t->EditCodigoProduto());
        ASSERT_EQ(t->Venda().Itens().size(), antes + 1) << "the scan was lost";
        EXPECT_EQ(t->Venda().Itens().back().codigoProduto, 302);
        if (c.volta != Volta::OutraFechada) sub->close();
        QTest::qWait(20);
    }
    EXPECT_TRUE(caixas.shown().empty()) << textosPG(caixas).join(QLatin1Char('|')).toStdString();
    // the foot named a sale that was reversed meanwhile (in the sale maintenance): back in front,
    // the screen says so instead of calling it posted
    ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, emissao, estacao, tipo, np, lancado, total) VALUES (8, "
                              "'2026-03-10', 4, 'V', 'P', 'S', 25)"),
               bancoPG());
    t->InformarVendaLancada(8, QStringLiteral("Venda nº 8 lançada com sucesso."));
    auto* manutencao = new QWidget;
    manutencao->setAttribute(Qt::WA_DeleteOnClose);
    (new QVBoxLayout(manutencao))->addWidget(new QTableWidget(2, 2, manutencao));
    QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(mdi, manutencao);
    QTest::qWait(20);
    ExecuteSQL(QStringLiteral("UPDATE vendas1 SET lancado = 'N' WHERE numero = 8"), bancoPG());
    QTest::keyClick(janela, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(t->LBAviso()->text(), QStringLiteral("Venda nº 8 estornada."));
    sub->close();
    t->close();
}

namespace {
// The sale's printing asks its question, as the station's receipt printer does.
class ImpressaoPerguntada : public UFuncoesVendas::ImpressaoVenda {
public:
    void Imprimir(int) override { perguntas << funcoes::Pergunta(QStringLiteral("Deseja imprimir a venda?")); }
    QList<bool> perguntas;
};
}  // namespace

// The counter's busiest moment: the cash typed, Esc confirming, the print question answered (Não,
// Escape, Alt+N) and the next code with its Enter, all in one burst handed to the payment window
// (where the window system had the focus when they came). The question and the notice close on
// their keys, and the next sale holds the item.
TEST_F(PagamentoTeste, PrimeiroCodigoLogoAposTerminarAVendaEntra)
{
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    struct Restaura {
        ~Restaura() { platform::setMessageBoxHost(nullptr); }
    } restaura;
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    ASSERT_TRUE(ativar(&principal));
    ImpressaoPerguntada impressao;
    // the drawer opens on the station's printer
    platform::FixedPrinterProvider impressoras{{QStringLiteral("Caixa")}, QStringLiteral("Caixa")};
    platform::Printers::setProvider(&impressoras);
    platform::CaptureSink gaveta;
    struct RestauraImpressoras {
        ~RestauraImpressoras() { platform::Printers::setProvider(nullptr); }
    } restauraImpressoras;
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    t->setAttribute(Qt::WA_DeleteOnClose);
    PagamentoVenda::LigarPagamento(*t, nullptr, [&impressao](UFuncoesVendas::PedidoLancamento& p) { p.impressao = &impressao; });
    funcoes::MostrarNaAreaMdi(mdi, t);
    QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
    };
    const Caso casos[] = {{Qt::Key_N, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_N, Qt::AltModifier}};
    int vendas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QKeySequence(c.tecla | c.mod).toString().toStdString());
        if (t->Venda().Itens().empty()) {
            QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
            QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
        }
        ASSERT_EQ(t->Venda().Itens().size(), 1u);
        QTest::qWait(20);
        bool aberto = false;
        QTimer::singleShot(0, [&] {
            aberto = pagamentoAberto() != nullptr;
            QWindow* foco = QGuiApplication::focusWindow();
            if (!foco) return;
            const int total = int(t->Venda().Cabecalho().totais.subTotal.toDouble());
            for (const QChar ch : QString::number(total)) QTest::keyClick(foco, Qt::Key(Qt::Key_0 + ch.digitValue()));
            QTest::keyClick(foco, Qt::Key_Return);
            QTest::keyClick(foco, Qt::Key_Escape);
            QTest::keyClick(foco, c.tecla, c.mod);
            for (Qt::Key k : {Qt::Key_3, Qt::Key_0, Qt::Key_2}) QTest::keyClick(foco, k);
            QTest::keyClick(foco, Qt::Key_Return);
            // whatever is left open is closed, so that a fault fails here and does not hang
            if (auto* d = pagamentoAberto(); d && d->isVisible()) d->done(QDialog::Rejected);
        });
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
        ++vendas;
        EXPECT_TRUE(aberto);
        QTRY_COMPARE(t->Venda().Itens().size(), size_t(1));
        EXPECT_EQ(t->Venda().Itens()[0].codigoProduto, 302);
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QString::number(vendas));
        EXPECT_EQ(impressao.perguntas.size(), vendas);
        EXPECT_FALSE(impressao.perguntas.isEmpty() || impressao.perguntas.last());
        EXPECT_EQ(QApplication::focusWidget(), t->EditCodigoProduto());
        EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty()) << t->EditCodigoProduto()->text().toStdString();
    }
    t->close();
}

// The sale parameters the payment command reads, each on and off, the screen driven by keys: the
// observations the shop requires (typed through Shift+F3), the mechanic's code of a workshop or an
// electrician's shop (its box on screen), and the confirmation once the sale posts. A refusal writes
// no sale and leaves the cursor where the refusal points.
TEST_F(PagamentoTeste, AjustesDaVendaNoPagamentoLigadosEDesligados)
{
    ExecuteSQL(QStringLiteral("DELETE FROM mecanico; INSERT INTO mecanico (codigo, nome) VALUES (7, 'PEDRO')"), bancoPG());
    struct Caso {
        const char* nome;
        const char* ajuste;    // what the parameters change for the case
        const char* mecanico;  // typed into the mechanic's code
        const char* obs;       // typed into the first observation
        const char* recusa;    // "" : posted
        bool confirmacao;      // "Venda lançada com sucesso!" shown
        bool focoMecanico;     // the refusal puts the cursor in the mechanic's code
    };
    const Caso casos[] = {
        {"observacoes exigidas, vazias", "exige_obs = true", "", "",
         "As observações não foram preenchidas! Favor preencher as observações!", false, false},
        {"observacoes exigidas, digitadas", "exige_obs = true", "", "TROCA EM 7 DIAS", "", true, false},
        {"observacoes livres", "exige_obs = false", "", "", "", true, false},
        {"oficina sem mecanico", "incluir_mecanico = 'S'", "", "", "Mecânico não informado! Favor informe o imecânico",
         false, true},
        {"oficina com mecanico", "incluir_mecanico = 'S'", "7", "", "", true, false},
        {"eletricista sem codigo", "incluir_eletricista = 'S'", "", "", "Mecânico não informado! Favor informe o imecânico",
         false, true},
        {"sem oficina", "incluir_mecanico = 'N'", "", "", "", true, false},
        {"confirmacao desligada", "avisar_venda_lancada = 'N'", "", "", "", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET exige_obs = false, incluir_mecanico = 'N', "
                                  "incluir_eletricista = 'N', avisar_venda_lancada = 'S' WHERE estacao = 4; "
                                  "UPDATE parametros_venda SET %1 WHERE estacao = 4")
                       .arg(QString::fromLatin1(c.ajuste)),
                   bancoPG());
        const int antes = textoPG(QStringLiteral("SELECT count(*) FROM vendas1")).toInt();
        platform::ScriptedMessageBox caixas;
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        tela->pagar = [](TelaVenda::TFrmInclusaoVendas& t) {
            PagamentoVenda::ContextoPagamento ctx;
            ctx.abrirGaveta = [] {};
            ctx.dialogo = [](PagamentoAberto& p) {
                p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
                if (!p.Confirmar()) p.Retornar();
            };
            const auto r = PagamentoVenda::PagtosClick(t.Venda(), ctx);
            if (!r.lancado) t.FocarRecusa(r.foco);
        };
        tela->abrirDialogo = [&c](QDialog& d) {
            if (auto* e = d.findChild<QLineEdit*>()) QTest::keyClicks(e, QString::fromUtf8(c.obs));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Confirmar")), Qt::LeftButton);
        };
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        if (*c.mecanico) {
            tela->CodigoMecanico()->setFocus();
            QTest::keyClicks(tela->CodigoMecanico(), QString::fromLatin1(c.mecanico));
            QTest::keyClick(tela->CodigoMecanico(), Qt::Key_Return);
        }
        if (*c.obs) QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F3, Qt::ShiftModifier);
        tela->EditCodigoProduto()->setFocus();
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
        const int depois = textoPG(QStringLiteral("SELECT count(*) FROM vendas1")).toInt();
        const QStringList textos = textosPG(caixas);
        if (*c.recusa) {
            EXPECT_EQ(textos, QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_EQ(depois, antes);
            EXPECT_EQ(tela->Venda().Itens().size(), 1u);
        } else {
            EXPECT_EQ(depois, antes + 1) << textos.join(u'|').toStdString();
            EXPECT_EQ(textos.contains(QStringLiteral("Venda lançada com sucesso!")), c.confirmacao)
                << textos.join(u'|').toStdString();
            EXPECT_EQ(textoPG(QStringLiteral("SELECT COALESCE(codigo_mecanico, 0) || '|' || COALESCE(obs1, '') FROM vendas1 "
                                             "ORDER BY numero DESC LIMIT 1")),
                      QStringLiteral("%1|%2")
                          .arg(*c.mecanico ? QString::fromLatin1(c.mecanico) : QStringLiteral("0"), QString::fromUtf8(c.obs)));
        }
        EXPECT_EQ(QApplication::focusWidget(), c.focoMecanico ? tela->CodigoMecanico() : tela->EditCodigoProduto());
        tela.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
}

// Where a new sale starts typing, and what the counter may type over, by the sale parameters: the
// document box first (a code typed as the screen opens lands there) or the product code; the
// services' value cell open or closed; the credit bureau's entry offered or not.
TEST_F(PagamentoTeste, FocoDocumentoPrecoDoServicoEConsultaSpc)
{
    ExecuteSQL(QStringLiteral("DELETE FROM servicos; INSERT INTO servicos (codigo, nome, valor) VALUES (5, 'LAVAGEM', 40);"
                              "DELETE FROM parametros_spc; INSERT INTO parametros_spc (estacao) VALUES (4)"),
               bancoPG());
    struct Caso {
        bool focoDocumento, precoServico, botaoSpc;
    };
    for (const Caso& c : {Caso{false, false, false}, Caso{true, true, true}, Caso{true, false, false},
                          Caso{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "documento " << c.focoDocumento << " preco " << c.precoServico << " spc "
                                        << c.botaoSpc);
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET foco_documento = '%1', permitir_alterar_preco_servico = '%2' "
                                  "WHERE estacao = 4; UPDATE parametros_spc SET exibebotaovenda = '%3'")
                       .arg(c.focoDocumento ? 'S' : 'N')
                       .arg(c.precoServico ? 'S' : 'N')
                       .arg(c.botaoSpc ? 'S' : 'N'),
                   bancoPG());
        platform::ScriptedMessageBox caixas;
        QMainWindow principal;
        QPointer<TelaVenda::TFrmInclusaoVendas> t = telaNaArea(principal);
        ASSERT_FALSE(t.isNull());
        // typed as the screen opens
        QWidget* alvo = QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr);
        QTest::keyClicks(alvo, QStringLiteral("123"));
        EXPECT_EQ(t->Documento()->text(), c.focoDocumento ? QStringLiteral("123") : QString());
        EXPECT_EQ(t->EditCodigoProduto()->text(), c.focoDocumento ? QString() : QStringLiteral("123"));
        t->EditCodigoProduto()->clear();
        // the service's value
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_F9);
        t->CodigoServico()->setFocus();
        QTest::keyClicks(t->CodigoServico(), QStringLiteral("5"));
        QTest::keyClick(t->CodigoServico(), Qt::Key_Return);
        QTableWidget* sv = t->GridServicos();
        ASSERT_EQ(sv->rowCount(), 1);
        EXPECT_EQ(bool(sv->item(0, 3)->flags() & Qt::ItemIsEditable), c.precoServico);
        EXPECT_TRUE(sv->item(0, 2)->flags() & Qt::ItemIsEditable);
        // the options menu
        QAction* spc = nullptr;
        for (QAction* a : t->PMOpcoes()->actions())
            if (a->objectName() == QLatin1String("PMConsultaSPC")) spc = a;
        ASSERT_NE(spc, nullptr);
        EXPECT_EQ(spc->isVisible(), c.botaoSpc);
        t->Venda().LimparVenda();
        t->close();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
}

// F4 pulls the customer's open conditionals; with "Pesquisar Condicionais antes de Importar" the
// cashier first chooses one in "Pesquisa De Condicional" (the customer's posted conditionals with
// goods still out), and a look-up closed without a choice pulls nothing.
TEST_F(PagamentoTeste, PesquisaDeCondicionalAntesDePuxar)
{
    ExecuteSQL(QStringLiteral(
                   "DELETE FROM condicional2; DELETE FROM condicional1;"
                   "INSERT INTO condicional1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                   "total, lancado, venda, tipo) VALUES (40, '2026-03-01', 2, 'ANA', 1, 'JOAO', 50, 'S', 'N', 0), "
                   "(41, '2026-03-02', 2, 'ANA', 1, 'JOAO', 25, 'S', 'N', 0), (42, '2026-03-03', 2, 'ANA', 1, 'JOAO', 25, "
                   "'S', 'S', 0), (43, '2026-03-04', 1, 'CONSUMIDOR', 1, 'JOAO', 25, 'S', 'N', 0), (44, '2026-03-05', 2, "
                   "'ANA', 1, 'JOAO', 200, 'S', 'N', 0);"
                   "INSERT INTO condicional2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, qtd_devolvida, "
                   "qtd_vendida) VALUES (40, 301, 'ARROZ', 'UN', 25, 2, 0, 0), (41, 301, 'ARROZ', 'UN', 25, 1, 1, 0), "
                   "(42, 301, 'ARROZ', 'UN', 25, 1, 0, 0), (43, 301, 'ARROZ', 'UN', 25, 1, 0, 0), "
                   "(44, 302, 'FEIJAO', 'UN', 200, 1, 0, 0)"),
               bancoPG());
    struct Caso {
        const char* nome;
        bool pesquisa;
        int escolhido;               // 0: the look-up closed without a choice
        std::vector<qint64> itens;   // the products pulled, in order
        const char* aviso;           // "" : none
    };
    const Caso casos[] = {
        {"sem pesquisa: todos os abertos do cliente", false, 0, {301, 302}, ""},
        {"pesquisa cancelada", true, 0, {}, "Operação cancelada pelo usuário!"},
        {"pesquisa escolhe o 44", true, 44, {302}, ""},
        {"pesquisa escolhe o 40", true, 40, {301}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET pesquisa_condicional = %1 WHERE estacao = 4")
                       .arg(c.pesquisa ? QStringLiteral("true") : QStringLiteral("false")),
                   bancoPG());
        platform::ScriptedMessageBox caixas;
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        QStringList titulos, oferecidos;
        tela->pesquisar = [&](const shell::ConfigPesquisa& cfg) -> std::optional<QSqlRecord> {
            titulos << cfg.titulo;
            // what the look-up lists: its table under its own filter
            QSqlQuery q(bancoPG());
            q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(cfg.chave, cfg.tabela, cfg.filtro, cfg.chave));
            while (q.next()) oferecidos << q.value(0).toString();
            if (c.escolhido <= 0) return std::nullopt;
            QSqlRecord r;
            r.append(QSqlField(QStringLiteral("numero"), QMetaType(QMetaType::Int)));
            r.setValue(0, c.escolhido);
            return r;
        };
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        tela->CodigoCliente()->setFocus();
        tela->CodigoCliente()->selectAll();
        QTest::keyClicks(tela->CodigoCliente(), QStringLiteral("2"));
        QTest::keyClick(tela->CodigoCliente(), Qt::Key_Return);
        ASSERT_EQ(tela->Venda().Cabecalho().codigoCliente, 2);
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_F4);
        EXPECT_EQ(titulos, c.pesquisa ? QStringList{QStringLiteral("Pesquisa De Condicional")} : QStringList());
        if (c.pesquisa) EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("40"), QStringLiteral("44")}));
        std::vector<qint64> itens;
        for (const auto& i : tela->Venda().Itens()) itens.push_back(i.codigoProduto);
        EXPECT_EQ(itens, c.itens);
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM tmpvendas2_4")), QString::number(c.itens.size()));
        if (*c.aviso) EXPECT_EQ(textosPG(caixas), QStringList{QString::fromUtf8(c.aviso)});
        tela->Venda().LimparVenda();
        tela.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
}

// A lot product scanned at a pharmacy's counter (the page tabs hidden): the lot page opens on it with
// its first lot chosen and quantity 1, Enter and Enter take the lot and bring the cursor back to the
// code, and the item's quantity is its lots'; the next scan lands. A product without lots comes in
// as before. Keys typed at once, as a cashier does.
TEST_F(PagamentoTeste, LoteLidoNoBalcaoDaFarmaciaEntraComSuaQuantidade)
{
    const CaixaDeFarmacia farmacia;
    ExecuteSQL(QStringLiteral("DELETE FROM produto_lote;"
                              "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca, controlar_grade, controlar_lote) VALUES (304, 'VACINA', 'UN', "
                              "100, 0, true, 30, 30, 10, 'N', 'N', 'S');"
                              "INSERT INTO produto_lote (codigo_produto, lote, validade, qtd, fabricacao) VALUES (304, "
                              "'L-77', '2027-01-31', 5, '2026-01-02')"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    EXPECT_FALSE(tela->Paginas()->tabBar()->isVisible());
    const auto teclar = [](const char* codigo) {
        for (const char* c = codigo; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + (*c - '0')), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    tela->EditCodigoProduto()->setFocus();
    teclar("304");
    ASSERT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaLote));
    EXPECT_EQ(QApplication::focusWidget(), tela->LoteEscolhido());
    EXPECT_EQ(tela->LoteEscolhido()->currentData(Qt::UserRole + 1).toString(), QStringLiteral("L-77"));
    EXPECT_EQ(tela->QtdLote()->text(), QStringLiteral("1"));
    // Enter on the lot, "2" over the quantity, Enter
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->QtdLote());
    teclar("2");
    EXPECT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaProdutos));
    EXPECT_EQ(QApplication::focusWidget(), tela->EditCodigoProduto());
    ASSERT_EQ(tela->Venda().Itens().size(), 1u);
    EXPECT_EQ(tela->Venda().Itens()[0].linha.qtd.toShortString(), QStringLiteral("2"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_produto || ':' || lote || ':' || qtd::numeric(14,3) FROM tmplote_4")),
              QStringLiteral("304:L-77:2.000"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT qtd::numeric(14,2) FROM tmpvendas2_4 WHERE codigo_produto = 304")),
              QStringLiteral("2"));
    // the next scan, a product without lots, lands in the code box and stays on the items
    teclar("301");
    ASSERT_EQ(tela->Venda().Itens().size(), 2u);
    EXPECT_EQ(tela->Venda().Itens()[1].codigoProduto, 301);
    EXPECT_EQ(tela->Paginas()->currentIndex(), int(TelaVenda::TFrmInclusaoVendas::PaginaProdutos));
    EXPECT_EQ(QApplication::focusWidget(), tela->EditCodigoProduto());
    EXPECT_TRUE(caixas.shown().empty()) << textosPG(caixas).join(u'|').toStdString();
    tela->Venda().LimparVenda();
    tela.reset();
    ExecuteSQL(QStringLiteral("DELETE FROM produto_lote"), bancoPG());
}

// The sale screen and the sale maintenance fill the main window's area as they open: with the area
// empty (a cashier's, with no dashboard maximised in it) and when a box stood over the main window
// as the window came in (a manager's release, a question) and was answered after.
TEST_F(PagamentoTeste, TelaEManutencaoAbremMaximizadasParaOCaixa)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesVendas::RegistrarFormulariosManutencao([this] { return bancoPG(); }, kEstacaoPG);
    const struct {
        const char* janela;
        bool caixaPorCima;
    } casos[] = {{"tela", false}, {"tela", true}, {"manutencao", false}, {"manutencao", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.janela) + (c.caixaPorCima ? " com uma caixa por cima" : " com a área vazia"));
        QMainWindow principal;
        principal.resize(1366, 768);
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        ASSERT_TRUE(ativar(&principal));
        QDialog caixa;
        caixa.setWindowTitle(QStringLiteral("Liberação"));
        if (c.caixaPorCima) ASSERT_TRUE(ativar(&caixa));
        QWidget* form = nullptr;
        if (QLatin1String(c.janela) == QLatin1String("tela")) {
            auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
            t->setAttribute(Qt::WA_DeleteOnClose);
            form = t;
        } else {
            form = shell::Formularios().Criar(QStringLiteral("TFrmManutencaoVendas")).widget;
            ASSERT_NE(form, nullptr);
            form->setAttribute(Qt::WA_DeleteOnClose);
        }
        QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(area, form);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        if (c.caixaPorCima) {
            caixa.accept();
            ASSERT_TRUE(ativar(&principal));
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        }
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), area->viewport()->rect());
        sub->close();
        QCoreApplication::processEvents();
        if (QLatin1String(c.janela) == QLatin1String("tela")) UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
}

// "Travar foco no código do produto?": the cursor moved along an item's row onto its description,
// which is not typed over, goes back to the code box with the lock on and stays on the row with it off.
TEST_F(PagamentoTeste, FocoTravadoNoCodigoDoProduto)
{
    platform::ScriptedMessageBox caixas;
    for (const bool travar : {false, true}) {
        SCOPED_TRACE(travar ? "travado" : "livre");
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET travar_foco_codigo_produto = %1 WHERE estacao = 4")
                       .arg(travar ? QStringLiteral("true") : QStringLiteral("false")),
                   bancoPG());
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
        QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
        ASSERT_EQ(tela->Venda().Itens().size(), 1u);
        QTableView* grade = tela->Grade();
        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, 1));  // "Código"
        QTest::keyClick(grade, Qt::Key_Right);                 // onto "Produto"
        EXPECT_EQ(grade->currentIndex().column(), 2);
        EXPECT_EQ(QApplication::focusWidget(), travar ? static_cast<QWidget*>(tela->EditCodigoProduto()) : grade);
        // with the code box back, the next scan lands
        if (travar) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("302"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(tela->Venda().Itens().size(), 2u);
        }
        EXPECT_TRUE(caixas.shown().empty()) << textosPG(caixas).join(u'|').toStdString();
        tela->Venda().LimparVenda();
        tela.reset();
    }
}

// The compact cashier layout shows the pictures of the station's fiscal parameters: the centre
// banner always, the logo and the left banner only on a main window of 1280 pixels or more, and the
// background behind the screen; the usual layout shows none of them.
TEST_F(PagamentoTeste, ImagensDoLayoutCompacto)
{
    platform::ScriptedMessageBox caixas;
    const auto png = [](QColor cor, QSize tamanho) {
        QImage i(tamanho, QImage::Format_RGB32);
        i.fill(cor);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "PNG");
        return b;
    };
    if (ValorSQL(QStringLiteral("SELECT count(*) FROM parametros_nota WHERE estacao = 4"), {}, bancoPG()).toInt() == 0)
        ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (4, 1)"), bancoPG());
    QSqlQuery q(bancoPG());
    q.prepare(QStringLiteral("UPDATE parametros_nota SET logo_pdv = :l, banner_centro_pdv = :c, banner_fundo_pdv = :f, "
                             "plano_fundo_pdv = :p WHERE estacao = 4"));
    q.bindValue(QStringLiteral(":l"), png(Qt::red, {120, 80}));
    q.bindValue(QStringLiteral(":c"), png(Qt::blue, {500, 90}));
    q.bindValue(QStringLiteral(":f"), png(Qt::green, {280, 90}));
    q.bindValue(QStringLiteral(":p"), png(Qt::darkCyan, {64, 64}));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    const struct {
        bool compacto;
        int largura;
        bool logo, centro;
    } casos[] = {{false, 1366, false, false}, {true, 1366, true, true}, {true, 1279, false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "compacto " << c.compacto << " largura " << c.largura);
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET modo_pdv = %1 WHERE estacao = 4").arg(c.compacto ? "true" : "false"),
                   bancoPG());
        QMainWindow principal;
        principal.resize(c.largura, 768);
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        ASSERT_TRUE(ativar(&principal));
        auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
        t->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = funcoes::MostrarNaAreaMdi(area, t);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(t->Iniciada());
        const auto figura = [t](const char* nome) -> QLabel* { return t->findChild<QLabel*>(QLatin1String(nome)); };
        for (const char* nome : {"LogoPdv", "BannerFundoPdv", "BannerCentroPdv"}) ASSERT_NE(figura(nome), nullptr) << nome;
        EXPECT_EQ(figura("LogoPdv")->isVisible(), c.logo);
        EXPECT_EQ(figura("BannerFundoPdv")->isVisible(), c.logo);
        EXPECT_EQ(figura("BannerCentroPdv")->isVisible(), c.centro);
        if (c.logo) EXPECT_EQ(figura("LogoPdv")->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
        if (c.centro) EXPECT_EQ(figura("BannerCentroPdv")->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));
        const QBrush fundo = t->palette().brush(t->backgroundRole());
        EXPECT_EQ(!fundo.texture().isNull(), c.compacto);
        if (c.compacto) EXPECT_EQ(fundo.texture().toImage().pixelColor(5, 5), QColor(Qt::darkCyan));
        // the sale's date and the clock stand where the hidden document's date was
        for (const char* nome : {"LBEmissaoPDV", "vLabelAtualizarHora"}) {
            ASSERT_NE(figura(nome), nullptr) << nome;
            EXPECT_EQ(figura(nome)->isVisible(), c.compacto) << nome;
        }
        EXPECT_EQ(figura("LBEmissaoPDV")->text(),
                  t->Venda().Cabecalho().emissao.toString(QStringLiteral("dd/MM/yyyy")));
        sub->close();
        QCoreApplication::processEvents();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
    }
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET modo_pdv = false WHERE estacao = 4"), bancoPG());
}

// "Mostrar Imagem do Produto?": the product scanned, or its row clicked, shows its picture over the
// grid's right side; off, or a product without a picture, shows none.
TEST_F(PagamentoTeste, ImagemDoProdutoAoEntrarEAoClicar)
{
    platform::ScriptedMessageBox caixas;
    QImage i(QSize(200, 100), QImage::Format_RGB32);
    i.fill(Qt::magenta);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    QSqlQuery q(bancoPG());
    q.prepare(QStringLiteral("UPDATE produtos SET imagem = CASE WHEN codigo = 301 THEN :i::bytea END WHERE codigo IN (301, 302)"));
    q.bindValue(QStringLiteral(":i"), png);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    for (const bool mostrar : {false, true}) {
        SCOPED_TRACE(mostrar ? "mostra" : "não mostra");
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET mostra_imagem_produto = '%1' WHERE estacao = 4").arg(mostrar ? 'S' : 'N'),
                   bancoPG());
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        auto* imagem = tela->findChild<QLabel*>(QStringLiteral("imagem_Produto"));
        ASSERT_NE(imagem, nullptr);
        for (const char* codigo : {"301", "302"}) {
            QTest::keyClicks(tela->EditCodigoProduto(), QString::fromLatin1(codigo));
            QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
            const bool comFigura = mostrar && QLatin1String(codigo) == QLatin1String("301");
            EXPECT_EQ(imagem->isVisible(), comFigura) << codigo;
            if (comFigura) EXPECT_EQ(imagem->pixmap().toImage().pixelColor(150, 50), QColor(Qt::magenta));
        }
        ASSERT_EQ(tela->Venda().Itens().size(), 2u);
        // a click on the first row shows its picture again
        QTableView* grade = tela->Grade();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 1)).center());
        EXPECT_EQ(imagem->isVisible(), mostrar);
        EXPECT_TRUE(caixas.shown().empty()) << textosPG(caixas).join(u'|').toStdString();
        tela->Venda().LimparVenda();
        tela.reset();
    }
    ExecuteSQL(QStringLiteral("UPDATE produtos SET imagem = NULL WHERE codigo IN (301, 302)"), bancoPG());
}

// "Consultar S&PC" (Shift+F2) asks the credit bureau about the sale's customer: the query window is
// given the person's kind, the document as stored, the name and the birth date; no customer, or a
// customer without the document of its kind, is refused with the reason.
TEST_F(PagamentoTeste, ConsultaSpcDoClienteDaVenda)
{
    ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo IN (71, 72, 73, 74);"
                              "INSERT INTO clientes (codigo, nome, pessoa, cpf, nascimento, ativo) VALUES "
                              "(71, 'ANA', 'F', '123.456.789-09', '1990-05-04', true), (72, 'BETO', 'F', NULL, NULL, true);"
                              "INSERT INTO clientes (codigo, nome, pessoa, cnpj, ativo) VALUES "
                              "(73, 'LOJA X', 'J', '11.222.333/0001-81', true), (74, 'LOJA Y', 'J', ' ', true)"),
               bancoPG());
    struct Caso {
        int cliente;
        const char* recusa;
        const char* pessoa;
        const char* documento;
    };
    const Caso casos[] = {{0, "Nenhum Cliente Selecionado Para Consulta!", "", ""},
                          {71, "", "F", "123.456.789-09"},
                          {72, "CPF não Encontrado", "", ""},
                          {73, "", "J", "11.222.333/0001-81"},
                          {74, "CNPJ não Encontrado", "", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        platform::ScriptedMessageBox caixas;
        tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
        std::vector<QVariantMap> consultas;
        tela->consultarSpc = [&consultas](const QVariantMap& m) { consultas.push_back(m); };
        ASSERT_TRUE(tela->Iniciar());
        ASSERT_TRUE(ativar(tela.get()));
        tela->CodigoCliente()->setFocus();
        tela->CodigoCliente()->selectAll();
        if (c.cliente > 0) QTest::keyClicks(tela->CodigoCliente(), QString::number(c.cliente));
        else QTest::keyClick(tela->CodigoCliente(), Qt::Key_Delete);
        QTest::keyClick(tela->CodigoCliente(), Qt::Key_Return);
        if (c.cliente == 0) tela->Venda().SelecionarCliente(0);
        caixas.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ShiftModifier);
        if (*c.recusa) {
            EXPECT_TRUE(consultas.empty());
            ASSERT_FALSE(caixas.shown().empty());
            EXPECT_EQ(caixas.shown().back().text, QString::fromUtf8(c.recusa));
            if (c.cliente == 0) EXPECT_EQ(QApplication::focusWidget(), tela->CodigoCliente());
        } else {
            EXPECT_TRUE(caixas.shown().empty()) << textosPG(caixas).join(u'|').toStdString();
            ASSERT_EQ(consultas.size(), 1u);
            const QVariantMap& m = consultas[0];
            EXPECT_EQ(m.value(QStringLiteral("pessoa")).toString(), QString::fromLatin1(c.pessoa));
            EXPECT_EQ(m.value(m.value(QStringLiteral("pessoa")) == QLatin1String("J") ? QStringLiteral("cnpj") : QStringLiteral("cpf"))
                          .toString(),
                      QString::fromLatin1(c.documento));
            EXPECT_EQ(m.value(QStringLiteral("nascimento")).toDate(),
                      c.cliente == 71 ? QDate(1990, 5, 4) : QDate());
        }
        tela->Venda().LimparVenda();
        tela.reset();
    }
}

// At a pharmacy the doctor and the prescription date are typed as the counter types them, before
// the first sale and again right after it: the doctor's code and Enter, the date and Enter (which
// goes on to the code), and the scan; each sale keeps the doctor and the date typed.
TEST_F(PagamentoTeste, MedicoEPrescricaoDigitadosAntesEDepoisDeUmaVenda)
{
    const CaixaDeFarmacia farmacia;
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("DELETE FROM medicos; INSERT INTO medicos (codigo, nome, uf, crm) VALUES (4, 'DR JOSE', 'SP', 123456)"),
               bancoPG());
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    ASSERT_TRUE(ativar(&principal));
    ImpressaoPerguntada impressao;
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    t->setAttribute(Qt::WA_DeleteOnClose);
    PagamentoVenda::LigarPagamento(*t, nullptr, [&impressao](UFuncoesVendas::PedidoLancamento& p) { p.impressao = &impressao; });
    funcoes::MostrarNaAreaMdi(mdi, t);
    QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
    const auto teclar = [](const QString& texto) {
        for (const QChar c : texto) QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + c.digitValue()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    const QDate datas[] = {QDate(2026, 12, 29), QDate(2026, 12, 28)};
    for (int venda = 1; venda <= 2; ++venda) {
        SCOPED_TRACE(venda);
        const QDate data = datas[venda - 1];
        QTest::mouseClick(t->CodigoMedico(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), t->CodigoMedico());
        EXPECT_TRUE(t->CodigoMedico()->isEnabled());
        EXPECT_TRUE(t->DataPrescricao()->isEnabled());
        teclar(QStringLiteral("4"));
        ASSERT_EQ(QApplication::focusWidget(), t->DataPrescricao());
        teclar(data.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(t->Venda().Cabecalho().codigoMedico, 4);
        EXPECT_EQ(t->Venda().Cabecalho().dataPrescricao, data);
        // Enter on the date goes on to the code: the first scan lands there
        EXPECT_EQ(QApplication::focusWidget(), t->EditCodigoProduto());
        teclar(QStringLiteral("301"));
        ASSERT_EQ(t->Venda().Itens().size(), 1u);
        QTimer::singleShot(0, [&] {
            // where the window system has the focus
            QWindow* foco = QGuiApplication::focusWindow();
            if (!foco) return;
            const int total = int(t->Venda().Cabecalho().totais.subTotal.toDouble());
            for (const QChar ch : QString::number(total)) QTest::keyClick(foco, Qt::Key(Qt::Key_0 + ch.digitValue()));
            QTest::keyClick(foco, Qt::Key_Return);
            QTest::keyClick(foco, Qt::Key_Escape);
            if (auto* d = pagamentoAberto(); d && d->isVisible()) d->done(QDialog::Rejected);
        });
        QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(t->Venda().Itens().size(), size_t(0));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT codigo_medico || '|' || data_prescricao FROM vendas1 ORDER BY numero DESC LIMIT 1")),
                  QStringLiteral("4|") + data.toString(Qt::ISODate));
        // the cash typed right behind Alt+P, every figure of it (the screen opened just before)
        EXPECT_EQ(textoPG(QStringLiteral("SELECT dinheiro = total FROM vendas1 ORDER BY numero DESC LIMIT 1")), QStringLiteral("true"));
        // the window system's keys come to the screen again once the payment closed
        QTRY_COMPARE(QGuiApplication::focusWindow(), principal.windowHandle());
        // the new sale's fields are blank
        EXPECT_TRUE(t->CodigoMedico()->text().isEmpty());
        EXPECT_EQ(t->Venda().Cabecalho().codigoMedico, 0);
    }
    t->close();
}

// Alt+P with the cash typed right behind it, on a sale the payment refuses before it opens (no
// seller, where the shop registered sellers): the refusal stays on screen to be read, the figures
// typed at it answer nothing and do not become the seller's code; Enter closes it, the seller is
// given in the field it names, and the next Alt+P takes the cash typed behind it.
TEST_F(PagamentoTeste, ValorAtrasDoAltPNaoViraCodigoDoVendedorRecusado)
{
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    struct Restaura {
        ~Restaura() { platform::setMessageBoxHost(nullptr); }
    } restaura;
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET iniciar_codigo_vendedor = 'N', codigo_vendedor = NULL WHERE "
                              "estacao = 4"),
               bancoPG());
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    ASSERT_TRUE(ativar(&principal));
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
    t->setAttribute(Qt::WA_DeleteOnClose);
    PagamentoVenda::LigarPagamento(*t);
    funcoes::MostrarNaAreaMdi(mdi, t);
    QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    ASSERT_EQ(t->Venda().Cabecalho().codigoVendedor, 0);
    QString recusa;
    bool lidaAposDigitos = false;
    QTimer::singleShot(0, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) return;
        recusa = caixa->text();
        // the window system has given the box the keys: the cash typed behind Alt+P reaches it
        if (!QTest::qWaitForWindowActive(caixa)) return;
        for (Qt::Key k : {Qt::Key_3, Qt::Key_0}) QTest::keyClick(caixa->windowHandle(), k);
        QApplication::processEvents();
        lidaAposDigitos = caixa->isVisible();
        if (caixa->isVisible()) QTest::keyClick(caixa->windowHandle(), Qt::Key_Return);
        if (caixa->isVisible()) caixa->done(0);  // a fault fails below and does not hang
    });
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    QTest::qWait(50);
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Vendedor não informado!"))) << recusa.toStdString();
    EXPECT_TRUE(lidaAposDigitos) << "the figures typed behind Alt+P answered the refusal";
    EXPECT_TRUE(t->CodigoVendedor()->text().isEmpty()) << t->CodigoVendedor()->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), t->CodigoVendedor());
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QStringLiteral("0"));

    // the seller given where the refusal pointed, the cash typed behind the next Alt+P lands
    platform::ScriptedMessageBox caixas;
    QTest::keyClicks(t->CodigoVendedor(), QStringLiteral("1"));
    QTest::keyClick(t->CodigoVendedor(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Cabecalho().codigoVendedor, 1);
    QString digitado;
    QTimer::singleShot(0, [&] {
        auto* d = pagamentoAberto();
        if (!d || !QTest::qWaitForWindowActive(d)) return;
        for (Qt::Key k : {Qt::Key_3, Qt::Key_0}) QTest::keyClick(QGuiApplication::focusWindow(), k);
        digitado = d->Campo(QStringLiteral("DINHEIRO"))->text();
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        if (auto* aberto = pagamentoAberto()) aberto->done(QDialog::Rejected);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(digitado, QStringLiteral("30"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || dinheiro || '|' || troco || '|' || codigo_vendedor FROM vendas1")),
              QStringLiteral("25.00|30.00|5.00|1"));
    t->close();
}

// Ctrl+A with a scan typed right behind it, on a station whose sale was kept open (a logoff that
// kept it): the scan that reaches the "recuperá-la?" box answers nothing, its Enter included, and
// waits; "Sim" takes the sale up and the scan lands in it.
TEST_F(PagamentoTeste, CodigoAtrasDoCtrlAEsperaAPerguntaDaVendaGuardada)
{
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    struct Restaura {
        ~Restaura() { platform::setMessageBoxHost(nullptr); }
    } restaura;
    abrir(1);  // the kept sale: one item in the station's tables
    venda.reset();
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    QPointer<TelaVenda::TFrmInclusaoVendas> t;
    auto* abrirTela = new QAction(QStringLiteral("Inclusão De Vendas"), &principal);
    abrirTela->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    principal.addAction(abrirTela);
    QObject::connect(abrirTela, &QAction::triggered, &principal, [&] {
        t = new TelaVenda::TFrmInclusaoVendas(bancoPG());
        t->setAttribute(Qt::WA_DeleteOnClose);
        t->pagar = [](TelaVenda::TFrmInclusaoVendas&) {};
        funcoes::MostrarNaAreaMdi(mdi, t);
    });
    ASSERT_TRUE(ativar(&principal));
    QWindow* janela = principal.windowHandle();
    QString pergunta;
    bool respondidaPeloCodigo = true;
    std::function<void()> rajada;
    int tentativas = 0;
    rajada = [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) {
            if (++tentativas < 200) QTimer::singleShot(1, &principal, rajada);
            return;
        }
        pergunta = caixa->text();
        // the window manager has handed the box the keys
        if (!QTest::qWaitForWindowActive(caixa)) return;
        for (Qt::Key k : {Qt::Key_3, Qt::Key_0, Qt::Key_2, Qt::Key_Return}) QTest::keyClick(caixa->windowHandle(), k);
        QApplication::processEvents();
        respondidaPeloCodigo = !caixa->isVisible();
        if (caixa->isVisible()) QTest::keyClick(caixa->windowHandle(), Qt::Key_S);  // "&Sim"
        if (caixa->isVisible()) caixa->done(0);  // a fault fails below and does not hang
    };
    QTimer::singleShot(0, &principal, rajada);
    // any box after the question is a fault: recorded and closed
    QStringList depois;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &principal, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || caixa->text() == pergunta) return;
        depois << caixa->text();
        caixa->done(0);
    });
    vigia.start(20);
    QTest::keyClick(janela, Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(pergunta, QStringLiteral("Existe uma venda anterior não finalizada, deseja tentar recuperá-la?"));
    EXPECT_FALSE(respondidaPeloCodigo) << "the scan's Enter answered the question";
    QTest::qWaitFor([&] { return t->Venda().Itens().size() == 2; }, 5000);
    QStringList itens;
    for (const auto& i : t->Venda().Itens()) itens << QString::number(i.codigoProduto);
    EXPECT_EQ(itens.join(QLatin1Char('|')), QStringLiteral("301|302"));
    EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty()) << t->EditCodigoProduto()->text().toStdString();
    EXPECT_TRUE(depois.isEmpty()) << depois.join(QLatin1Char('|')).toStdString();
    vigia.stop();
    t->close();
}

// A scan that raises a box (an expiry or stock question, whose default is "Sim", or a notice) with
// the next scan typed right behind it, while the box is in front, through the window system: to the
// box once it has the keys, or to the main window the window manager has not taken them from yet.
// The next scan's Enter answers no question the cashier never read, its code is not lost nor typed
// twice: the question waits for the cashier's answer, and the code then enters once.
TEST_F(PagamentoTeste, CodigoLidoAtrasDeUmaCaixaNaoARespondeEEntraUmaVez)
{
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    struct Restaura {
        ~Restaura() { platform::setMessageBoxHost(nullptr); }
    } restaura;
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET controle_vencimento_simples = true, "
                              "permitir_produto_sem_estoque = 'S' WHERE estacao = 4; "
                              "UPDATE parametros_produtos SET avisar_produto_sem_estoque = 'S' WHERE estacao = 4; "
                              "UPDATE parametros_venda SET bloquear_cliente = 'N' WHERE estacao = 4; "
                              "INSERT INTO clientes (codigo, nome, pontos, credito_compra, limite, credito) VALUES "
                              "(7, 'CARLOS', 0, 0, 0, 'N'); "
                              "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, balanca, data_vencimento) VALUES "
                              "(303, 'LEITE', 'UN', 1000, 0, true, 5.00, 5.00, 2, 'N', DATE '2026-03-10' + 10), "
                              "(304, 'IOGURTE', 'UN', 1000, 0, true, 3.00, 3.00, 1, 'N', DATE '2026-03-10' - 2), "
                              "(305, 'OVOS', 'UN', 0, -1, true, 9.00, 9.00, 4, 'N', NULL)"),
               bancoPG());
    struct Caso {
        const char* lido;      // the scan that raises the box
        const char* caixa;     // its text
        bool naCaixa;          // the next scan's keys reach the box (else the main window)
        Qt::Key resposta;      // the cashier's answer once the scan is typed (none for a notice)
        const char* itens;     // the sale's items at the end
        int cliente = 0;       // the scan is a customer's card read into the customer's code
    };
    const Caso casos[] = {
        {"303", "Faltam 10 Dias para o vencimento do produto, Deseja prosseguir?", true, Qt::Key_N, "302"},
        {"304", "Este produto venceu dia 08/03/2026, Deseja prosseguir?", true, Qt::Key_S, "304|302"},
        {"305", "Produto Sem Estoque. Deseja Continuar?", true, Qt::Key_S, "305|302"},
        {"999", "Código não encontrado!", true, Qt::Key_unknown, "302"},
        {"7", "Cliente Com Situação Irregular, Deseja Continuar?", true, Qt::Key_S, "302", 7},
        // a customer refused: the product scanned behind the card is still the product's
        {"7", "Cliente Com Situação Irregular, Deseja Continuar?", true, Qt::Key_N, "302", 7},
        {"8", "Código não encontrado!", true, Qt::Key_unknown, "302", 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lido) + (c.naCaixa ? " at the box" : " at the main window"));
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
        QMainWindow principal;
        QPointer<TelaVenda::TFrmInclusaoVendas> t = telaNaArea(principal);
        ASSERT_FALSE(t.isNull());
        QCoreApplication::processEvents();
        ASSERT_TRUE(t->Venda().Itens().empty());
        QWindow* janela = principal.windowHandle();
        const auto ler = [](QWindow* w, const char* codigo) {
            for (const char* k = codigo; *k; ++k) QTest::keyClick(w, Qt::Key(Qt::Key_0 + (*k - '0')), Qt::NoModifier);
            QTest::keyClick(w, Qt::Key_Return);
        };
        QString texto;
        bool respondidaPeloCodigo = false;
        int tentativas = 0;
        std::function<void()> rajada = [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) {
                if (++tentativas < 200) QTimer::singleShot(1, &principal, rajada);
                return;
            }
            texto = caixa->text();
            // the window manager has handed the box the keys
            if (c.naCaixa) EXPECT_TRUE(QTest::qWaitForWindowActive(caixa));
            ler(c.naCaixa ? caixa->windowHandle() : janela, "302");
            QApplication::processEvents();
            if (c.resposta == Qt::Key_unknown) return;
            respondidaPeloCodigo = !caixa->isVisible();
            if (caixa->isVisible()) QTest::keyClick(caixa->windowHandle(), c.resposta);
            if (caixa->isVisible()) caixa->done(0);  // a fault fails below and does not hang
        };
        QTimer::singleShot(0, &principal, rajada);
        // any other box is a fault: recorded and closed; so is the box left up (a fault fails below
        // and does not hang)
        QStringList outras;
        QTimer vigia;
        int voltas = 0;
        QObject::connect(&vigia, &QTimer::timeout, &principal, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) return;
            if (caixa->text() == QString::fromUtf8(c.caixa) && ++voltas < 150) return;
            outras << caixa->text();
            caixa->done(0);
        });
        vigia.start(20);
        if (c.cliente > 0) {
            t->CodigoCliente()->setFocus();
            t->CodigoCliente()->clear();
        }
        ler(janela, c.lido);
        const QStringList esperados = QString::fromLatin1(c.itens).split(QLatin1Char('|'));
        QTest::qWaitFor([&] { return t && t->Venda().Itens().size() >= size_t(esperados.size()); }, 5000);
        QTest::qWait(30);
        vigia.stop();
        ASSERT_FALSE(t.isNull());
        EXPECT_EQ(texto, QString::fromUtf8(c.caixa));
        EXPECT_FALSE(respondidaPeloCodigo) << "the next scan's keys answered the question";
        QStringList itens;
        for (const auto& i : t->Venda().Itens()) itens << QString::number(i.codigoProduto);
        EXPECT_EQ(itens, esperados);
        EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto::text, '|' ORDER BY pk) FROM tmpvendas2_4")),
                  QString::fromLatin1(c.itens));
        EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty()) << t->EditCodigoProduto()->text().toStdString();
        EXPECT_TRUE(outras.isEmpty()) << outras.join(QLatin1Char('|')).toStdString();
        if (c.cliente > 0) {
            const bool aceito = c.resposta == Qt::Key_S;
            EXPECT_EQ(t->Venda().Cabecalho().codigoCliente, aceito ? c.cliente : 0);
            EXPECT_EQ(t->CodigoCliente()->text(), aceito ? QString::number(c.cliente) : QString());
        }
        t->close();
    }
}

// A scan read at a question of the posting, once the payment window has closed (the receipt's print,
// a card or PIX sale going out fiscal), or at one the payment window asks as it confirms (the advice
// to send a card sale through the SAT), through the window system. The scan's Enter answers nothing:
// the question waits for the cashier's own answer, and the code then enters the next sale once.
// So at the question of the change left by the customer's store credit (whether it stays as credit).
TEST_F(PagamentoTeste, CodigoLidoAtrasDeUmaPerguntaDoLancamentoEntraNaNovaVenda)
{
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    struct Restaura {
        ~Restaura() { platform::setMessageBoxHost(nullptr); }
    } restaura;
    platform::FixedPrinterProvider impressoras{{QStringLiteral("Caixa")}, QStringLiteral("Caixa")};
    platform::Printers::setProvider(&impressoras);
    struct RestauraImpressoras {
        ~RestauraImpressoras() { platform::Printers::setProvider(nullptr); }
    } restauraImpressoras;
    struct Caso {
        const char* coluna;    // the payment's field the sale is paid in
        const char* pergunta;  // the question the scan is read at
        bool sat = false;      // the station's fiscal sale is the SAT (else the NFC-e)
        bool vale = false;     // paid with the store credit and cash past the total
    };
    const Caso casos[] = {
        {"DINHEIRO", "Deseja imprimir a venda?"},
        {"CARTAO", "Venda no cartão, deseja gerar venda fiscal?"},
        {"TICKET", "Venda no PIX, deseja gerar venda fiscal?"},
        {"CARTAO",
         "Você está efetuando uma Venda no Cartão como não Fiscal,\n É aconselhado que todas as vendas no cartão "
         "sejam feitas através do SAT, Deseja que o sistema altere a venda para o SAT?",
         true},
        {"DINHEIRO", "Gerar Crédito de Compra utilizando o troco?", false, true},
    };
    int vendas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pergunta);
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoPG), bancoPG());
        QMainWindow principal;
        ImpressaoPerguntada impressao;
        QPointer<TelaVenda::TFrmInclusaoVendas> t = telaNaArea(principal);
        ASSERT_TRUE(t);
        PagamentoVenda::LigarPagamento(*t, nullptr,
                                       [&impressao](UFuncoesVendas::PedidoLancamento& p) { p.impressao = &impressao; });
        if (c.vale) {
            // the walk-in customer's credit pays a part: the payment's state is paid as the
            // window pays it, the credit used and cash past what it leaves, and the sale posted
            // as the window's would
            ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 10 WHERE codigo = 1"), bancoPG());
            t->pagar = [&impressao](TelaVenda::TFrmInclusaoVendas& tela) {
                PagamentoVenda::ContextoPagamento ctx;
                ctx.completarPedido = [&impressao](UFuncoesVendas::PedidoLancamento& p) { p.impressao = &impressao; };
                ctx.dialogo = [](PagamentoAberto& p) {
                    p.DefinirUsarValeCompra(true);
                    p.DefinirValor(QStringLiteral("DINHEIRO"), MP("25"));
                    if (!p.Confirmar()) p.Retornar();
                };
                const PagamentoVenda::ResultadoPagamento r = PagamentoVenda::PagtosClick(tela.Venda(), ctx);
                if (r.lancado) tela.InformarVendaLancada(r.numero, PagamentoVenda::TextoVendaLancada(r));
            };
        }
        QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
        t->Venda().vNFCe = !c.sat;
        t->Venda().vSAT = c.sat;
        QWindow* janela = principal.windowHandle();
        const auto ler = [](QWindow* w, const char* codigo) {
            for (const char* k = codigo; *k; ++k) QTest::keyClick(w, Qt::Key(Qt::Key_0 + (*k - '0')), Qt::NoModifier);
            QTest::keyClick(w, Qt::Key_Return);
        };
        ler(janela, "301");
        ASSERT_EQ(t->Venda().Itens().size(), 1u);
        // the cashier pays the whole sale in the case's field and confirms with Esc
        int tentativas = 0;
        std::function<void()> pagar = [&] {
            auto* d = pagamentoAberto();
            if (!d) {
                if (++tentativas < 200) QTimer::singleShot(5, &principal, pagar);
                return;
            }
            funcoes::EditorValor* campo = d->Campo(QString::fromLatin1(c.coluna));
            if (campo) {
                campo->setFocus();
                campo->selectAll();
                QTest::keyClicks(campo, QStringLiteral("25"));
            }
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            if (d->isVisible()) d->done(QDialog::Rejected);  // a fault fails below and does not hang
        };
        if (!c.vale) QTimer::singleShot(0, &principal, pagar);
        // the boxes: the scan read at the case's question, which the cashier then answers Não, as
        // every other question (a notice read with Enter); one left up is closed, so that a fault
        // fails below and does not hang
        QStringList perguntas;
        bool lido = false, respondidaPeloCodigo = false;
        int voltas = 0;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, &principal, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible()) return;
            if (++voltas > 150) {
                caixa->done(0);
                return;
            }
            if (!QTest::qWaitForWindowActive(caixa)) return;
            const QString texto = caixa->text();
            perguntas << texto;
            if (texto == QString::fromUtf8(c.pergunta) && !lido) {
                lido = true;
                ler(caixa->windowHandle(), "302");
                QApplication::processEvents();
                respondidaPeloCodigo = !caixa->isVisible();
                if (!caixa->isVisible()) return;
            }
            if (caixa->buttons().size() > 1) QTest::keyClick(caixa->windowHandle(), Qt::Key_N, Qt::AltModifier);
            else QTest::keyClick(caixa->windowHandle(), Qt::Key_Return);
        });
        vigia.start(20);
        QTest::keyClick(janela, Qt::Key_P, Qt::AltModifier);
        ++vendas;
        QTest::qWaitFor([&] { return t && !t->Venda().Itens().empty(); }, 5000);
        QTest::qWait(30);
        vigia.stop();
        ASSERT_FALSE(t.isNull());
        EXPECT_TRUE(lido) << perguntas.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(respondidaPeloCodigo) << "the scan's Enter answered the question";
        EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QString::number(vendas));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT np FROM vendas1 ORDER BY numero DESC LIMIT 1")), QStringLiteral("P"));
        EXPECT_EQ(impressao.perguntas, QList<bool>{false});
        // the cashier's Não: the change is paid, the credit used up
        if (c.vale)
            EXPECT_EQ(textoPG(QStringLiteral("SELECT v.vale_compra::numeric(14,2) || '|' || v.troco::numeric(14,2) || '|' || "
                                             "c.credito_compra::numeric(14,2) FROM vendas1 v, clientes c WHERE c.codigo = "
                                             "v.codigo_cliente ORDER BY v.numero DESC LIMIT 1")),
                      QStringLiteral("10.00|10.00|0.00"));
        QStringList itens;
        for (const auto& i : t->Venda().Itens()) itens << QString::number(i.codigoProduto);
        EXPECT_EQ(itens, QStringList{QStringLiteral("302")});
        EXPECT_EQ(textoPG(QStringLiteral("SELECT string_agg(codigo_produto::text, '|' ORDER BY pk) FROM tmpvendas2_4")),
                  QStringLiteral("302"));
        EXPECT_TRUE(t->EditCodigoProduto()->text().isEmpty()) << t->EditCodigoProduto()->text().toStdString();
        t->close();
    }
}

// The customer's store credit at the counter, typed as a cashier pays a 25.00 sale: the item, Alt+P,
// the cash, Enter on past the other amounts and the other payment's description to the "Vale
// Compra" box (ticked as the window opens when the customer has credit), Space where the cashier
// unticks it, Esc. What the sale and the customer keep, with the question of the change the credit
// leaves answered both ways; and the other payment typed with its description.
TEST_F(PagamentoTeste, ValeCompraEOutrosNoPagamentoPorTeclas)
{
    struct Caso {
        const char* credito;  // the walk-in customer's store credit
        const char* teclas;   // typed in the payment window
        int resposta;         // to "Gerar Crédito de Compra utilizando o troco?": 0 not asked, 1 Sim, 2 Não
        const char* gravado;  // vale_compra|troco|credito_compra_gerado of the sale, and the credit left
        const char* outros = "0.00|Outros";  // outros|descricao_outros of the sale
    };
    const Caso casos[] = {
        {"10", "20", 1, "5.00|0.00|5.00|5.00"},    // the change stays with the customer as credit
        {"10", "20", 2, "10.00|5.00|0.00|0.00"},   // the change paid, the credit used up
        {"10", "15", 0, "10.00|0.00|0.00|0.00"},   // credit and cash make the total
        {"10", "25 Return Return Return Return Return Return Return Space", 0, "0.00|0.00|0.00|10.00"},  // unticked
        {"0", "25 Return Return Return Return Return Return Return Space", 0, "0.00|0.00|0.00|0.00"},    // nothing to tick
        {"0", "5 Return Return Return Return Return TROCA Return 20", 0, "0.00|0.00|0.00|0.00", "20.00|TROCA"},
    };
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    PagamentoVenda::LigarPagamento(*tela);
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.credito) + " " + c.teclas);
        ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = %1 WHERE codigo = 1").arg(QLatin1String(c.credito)),
                   bancoPG());
        platform::ScriptedMessageBox caixas;
        if (c.resposta) caixas.answer(c.resposta == 1);
        QTRY_COMPARE(QApplication::focusWidget(), tela->EditCodigoProduto());
        qvrtest::Balconista caixa(tela->windowHandle(),
                                  QStringLiteral("301 Return Alt+P ") + QLatin1String(c.teclas) + QStringLiteral(" Esc ~100"));
        ASSERT_TRUE(caixa.Digitar());
        EXPECT_EQ(caixa.abertasAoFim, QStringList());
        EXPECT_EQ(textosPG(caixas).contains(QStringLiteral("Gerar Crédito de Compra utilizando o troco?")), c.resposta != 0)
            << textosPG(caixas).join(u'|').toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT v.vale_compra::numeric(14,2) || '|' || v.troco::numeric(14,2) || '|' || "
                                         "COALESCE(v.credito_compra_gerado, 0)::numeric(14,2) || '|' || "
                                         "c.credito_compra::numeric(14,2) FROM vendas1 v, clientes c WHERE c.codigo = "
                                         "v.codigo_cliente ORDER BY v.numero DESC LIMIT 1")),
                  QString::fromLatin1(c.gravado));
        EXPECT_EQ(textoPG(QStringLiteral("SELECT outros::numeric(14,2) || '|' || descricao_outros FROM vendas1 ORDER BY "
                                         "numero DESC LIMIT 1")),
                  QString::fromLatin1(c.outros));
        EXPECT_TRUE(tela->Venda().Itens().empty());
    }
    EXPECT_EQ(textoPG(QStringLiteral("SELECT count(*) FROM vendas1")), QString::number(std::size(casos)));
}

// The boxes themselves: the credit shown read only on each page, the box ticked as the window opens
// and its hint saying what a press does; Space unticks it and the change follows. A customer
// without credit has a box that cannot be ticked.
TEST_F(PagamentoTeste, CaixasDoValeCompraEDicas)
{
    ExecuteSQL(QStringLiteral("INSERT INTO parcelas (descricao, parc1, parc2) VALUES ('0/30', 0, 30);"
                              "UPDATE clientes SET credito_compra = 30 WHERE codigo = 2"),
               bancoPG());
    platform::ScriptedMessageBox caixas;
    abrir();
    ASSERT_TRUE(venda->SelecionarCliente(2));
    PagamentoAberto p(*venda);
    PagamentoVenda::TFrmInclusaoVendas2 d(p);
    ASSERT_TRUE(ativar(&d));
    const auto& vista = d.ValeCompra(PagamentoVenda::Pagina::Vista);
    EXPECT_EQ(vista.valor->text(), QStringLiteral("30,00"));
    EXPECT_TRUE(vista.valor->isReadOnly());
    EXPECT_EQ(vista.usar->text(), QStringLiteral("Vale Compra"));
    EXPECT_TRUE(vista.usar->isChecked());
    EXPECT_EQ(vista.usar->toolTip(), QStringLiteral("Desmarque para não utilizar o Vale Compra!"));
    EXPECT_EQ(p.TrocoAtual().trocoX, MP("70.00"));
    vista.usar->setFocus();
    QTest::keyClick(vista.usar, Qt::Key_Space);
    EXPECT_FALSE(vista.usar->isChecked());
    EXPECT_EQ(vista.usar->toolTip(), QStringLiteral("Marque para utilizar o Vale Compra!"));
    EXPECT_EQ(p.TrocoAtual().trocoX, MP("100.00"));
    EXPECT_EQ(p.Valor(QStringLiteral("VALE_COMPRA")), Currency());
    // the entry of a sale on credit: its box starts unticked when the window opened on cash
    d.Paginas()->setCurrentIndex(1);
    d.ListaParcelas()->setCurrentIndex(d.ListaParcelas()->findText(QStringLiteral("0/30")));
    ASSERT_TRUE(p.TemEntrada());
    const auto& entrada = d.ValeCompra(PagamentoVenda::Pagina::Prazo);
    EXPECT_EQ(entrada.valor->text(), QStringLiteral("30,00"));
    EXPECT_FALSE(entrada.usar->isChecked());
    EXPECT_TRUE(entrada.usar->isEnabled());
    EXPECT_EQ(entrada.usar->toolTip(), QStringLiteral("Marque para utilizar o Vale Compra!"));
    entrada.usar->setFocus();
    QTest::keyClick(entrada.usar, Qt::Key_Space);
    EXPECT_TRUE(entrada.usar->isChecked());
    EXPECT_EQ(entrada.usar->toolTip(), QStringLiteral("Desmarque para não utilizar o Vale Compra!"));
    EXPECT_EQ(p.TrocoAtual().rotulo, QStringLiteral("Débito"));
    EXPECT_EQ(p.TrocoAtual().trocoX, MP("20.00"));  // the entry of 50.00 less the credit
    d.RetornarClick();
    // no credit: nothing to tick on either page
    ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 0 WHERE codigo = 2"), bancoPG());
    PagamentoAberto sem(*venda);
    PagamentoVenda::TFrmInclusaoVendas2 d2(sem);
    ASSERT_TRUE(ativar(&d2));
    d2.Paginas()->setCurrentIndex(0);
    EXPECT_FALSE(d2.ValeCompra(PagamentoVenda::Pagina::Vista).usar->isChecked());
    EXPECT_FALSE(d2.ValeCompra(PagamentoVenda::Pagina::Vista).usar->isEnabled());
    sem.DefinirUsarValeCompra(true);
    EXPECT_EQ(sem.Valor(QStringLiteral("VALE_COMPRA")), Currency());
    d2.RetornarClick();
    EXPECT_TRUE(caixas.shown().empty()) << textosPG(caixas).join(u'|').toStdString();
}

// The entry of a sale on credit paid partly with the customer's credit, ticked by Space in the
// window: the entry's change kept as credit or paid, as the cashier answers.
TEST_F(PagamentoTeste, ValeCompraNaEntradaDaVendaAPrazo)
{
    ExecuteSQL(QStringLiteral("INSERT INTO parcelas (descricao, parc1, parc2) VALUES ('0/30', 0, 30);"
                              "UPDATE clientes SET credito_compra = 30 WHERE codigo = 2"),
               bancoPG());
    struct Caso {
        bool sim;
        const char* gravado;  // credito_compra|credito_compra_gerado of the entry's receipt, and the credit left
    };
    for (const Caso& c : {Caso{true, "20.00|10.00|10.00"}, Caso{false, "30.00|0.00|0.00"}}) {
        SCOPED_TRACE(c.sim);
        ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 30 WHERE codigo = 2"), bancoPG());
        platform::ScriptedMessageBox caixas;
        caixas.answer(c.sim);
        abrir();
        ASSERT_TRUE(venda->SelecionarCliente(2));
        PagamentoVenda::ContextoPagamento ctx;
        ctx.abrirGaveta = [] {};
        QString estado;  // where the keys left the window, said when the sale is not posted
        ctx.dialogo = [&estado](PagamentoAberto& p) {
            PagamentoVenda::TFrmInclusaoVendas2 d(p);
            ASSERT_TRUE(ativar(&d));
            d.Paginas()->setCurrentIndex(1);
            d.ListaParcelas()->setCurrentIndex(d.ListaParcelas()->findText(QStringLiteral("0/30")));
            QWidget* dinheiro = d.Campo(QStringLiteral("DINHEIRO"));
            ASSERT_NE(dinheiro, nullptr);
            dinheiro->setFocus();
            // the cashier starts typing once the cursor stands in the entry's cash
            ASSERT_TRUE(QTest::qWaitFor([&] { return d.isActiveWindow() && QApplication::focusWidget() == dinheiro; }, 5000));
            // 30 in cash, Enter on to the box past the other amounts, Space ticks it, Esc confirms
            qvrtest::Balconista caixa(d.windowHandle(), QStringLiteral("30 Return Return Return Return Return Space Esc"));
            const bool digitou = caixa.Digitar();
            if (d.isVisible()) {
                QWidget* f = QApplication::focusWidget();
                estado = QStringLiteral("teclas %1; aberta com o foco em %2; vale compra %3; %4")
                             .arg(digitou ? QStringLiteral("digitadas") : QStringLiteral("não terminadas"),
                                  f ? f->objectName() + QLatin1Char(' ') + QString::fromLatin1(f->metaObject()->className())
                                    : QStringLiteral("nada"),
                                  d.ValeCompra(PagamentoVenda::Pagina::Prazo).usar->isChecked() ? QStringLiteral("marcado")
                                                                                                 : QStringLiteral("desmarcado"),
                                  caixa.abertasAoFim.join(u','));
                d.RetornarClick();
            }
        };
        const auto r = PagamentoVenda::PagtosClick(*venda, ctx);
        ASSERT_TRUE(r.lancado) << textosPG(caixas).join(u'|').toStdString() << " " << estado.toStdString();
        EXPECT_TRUE(textosPG(caixas).contains(QStringLiteral("Gerar Crédito de Compra utilizando o troco?")));
        // the payment of the entry belongs to its receipt
        EXPECT_EQ(textoPG(QStringLiteral("SELECT m.credito_compra::numeric(14,2) || '|' || "
                                         "COALESCE(m.credito_compra_gerado, 0)::numeric(14,2) || '|' || "
                                         "c.credito_compra::numeric(14,2) FROM caimov1 m, clientes c WHERE c.codigo = "
                                         "m.codigo_cliente AND m.numero_venda = %1")
                              .arg(r.numero)),
                  QString::fromLatin1(c.gravado));
        venda.reset();
    }
}

// A store-credit row of the several payment forms pays its amount, with the box ticked or not: the
// change counts it, the sale posts it and the customer's credit goes down by it. The box ticked as
// well pays the whole credit besides, which the customer does not have: the posting refuses it.
TEST_F(PagamentoTeste, LinhaDeValeCompraNasMultiplasFormasEntraNoTroco)
{
    ExecuteSQL(QStringLiteral("INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna) VALUES (1, 'DINHEIRO', "
                              "'DINHEIRO'), (6, 'VALE COMPRA', 'VALE_COMPRA') ON CONFLICT DO NOTHING;"
                              "INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (1, 1, "
                              "'Dinheiro'), (6, 6, 'Vale') ON CONFLICT DO NOTHING"),
               bancoPG());
    struct Caso {
        bool marcada;         // the box left ticked
        bool lancado;
        const char* gravado;  // vale_compra|troco of the sale and the credit left; or the refusal
    };
    const Caso casos[] = {
        {false, true, "25.00|0.00|5.00"},
        {true, false, "O cliente não tem crédito de compra suficiente para esta venda."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marcada);
        ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 30 WHERE codigo = 2"), bancoPG());
        platform::ScriptedMessageBox caixas;
        if (c.marcada) caixas.answer(false);  // the change the double count leaves is paid out
        abrir();
        ASSERT_TRUE(venda->SelecionarCliente(2));
        PagamentoVenda::Troco troco;
        const auto r = pagar([&](PagamentoAberto& p) {
            PagamentoVenda::TFrmInclusaoVendas2 d(p);
            if (!c.marcada) d.ValeCompra(PagamentoVenda::Pagina::Vista).usar->click();
            ASSERT_TRUE(p.IncluirFormaPagamento(6, MP("25")));
            ASSERT_TRUE(p.IncluirFormaPagamento(1, MP("75")));
            troco = p.TrocoAtual();
        });
        EXPECT_EQ(troco.rotulo, QStringLiteral("Troco"));
        EXPECT_EQ(troco.trocoX, c.marcada ? MP("30.00") : Currency());
        EXPECT_EQ(r.lancado, c.lancado) << r.mensagem.toStdString();
        if (c.lancado)
            EXPECT_EQ(textoPG(QStringLiteral("SELECT v.vale_compra::numeric(14,2) || '|' || v.troco::numeric(14,2) || '|' || "
                                             "c.credito_compra::numeric(14,2) FROM vendas1 v, clientes c WHERE c.codigo = "
                                             "v.codigo_cliente AND v.numero = %1")
                                  .arg(r.numero)),
                      QString::fromLatin1(c.gravado));
        else
            EXPECT_TRUE(textosPG(caixas).contains(QString::fromUtf8(c.gravado))) << textosPG(caixas).join(u'|').toStdString();
        EXPECT_EQ(textoPG(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 2")),
                  c.lancado ? QStringLiteral("5.00") : QStringLiteral("30.00"));
        venda.reset();
        ExecuteSQL(QStringLiteral("DELETE FROM vendas_formas_pagamentos; DELETE FROM caimov_formas_pagamentos; DELETE FROM "
                                  "caimov1; DELETE FROM receber; DELETE FROM vendas2; DELETE FROM vendas1"),
                   bancoPG());
    }
}

// The cashier unticks the customer's credit (the customer keeps it), goes back to the sale with
// Alt+R and adds an item: the payment opened again keeps the box as the cashier left it, so the
// sale paid in cash leaves the credit whole and asks nothing about change.
TEST_F(PagamentoTeste, ValeCompraDesmarcadoFicaAoVoltarAVenda)
{
    ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 10 WHERE codigo = 1"), bancoPG());
    platform::ScriptedMessageBox caixas;
    tela = std::make_unique<TelaVenda::TFrmInclusaoVendas>(bancoPG());
    PagamentoVenda::LigarPagamento(*tela);
    ASSERT_TRUE(tela->Iniciar());
    ASSERT_TRUE(ativar(tela.get()));
    QTRY_COMPARE(QApplication::focusWidget(), tela->EditCodigoProduto());
    QTest::keyClicks(tela->EditCodigoProduto(), QStringLiteral("301"));
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(tela->Venda().Itens().size(), 1u);
    QStringList abertas;
    bool marcada = false;
    QTimer::singleShot(0, [&] {
        auto* d = pagamentoAberto();
        if (!d || !QTest::qWaitForWindowActive(d)) return;
        marcada = d->ValeCompra(PagamentoVenda::Pagina::Vista).usar->isChecked();
        qvrtest::Balconista caixa(d->windowHandle(),
                                  QStringLiteral("Return Return Return Return Return Return Return Space Alt+R ~100"));
        caixa.Digitar();
        abertas = caixa.abertasAoFim;
    });
    QTest::keyClick(tela->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(marcada);
    EXPECT_EQ(abertas, QStringList());
    ASSERT_EQ(tela->Venda().Cabecalho().usarValeCompra, std::optional<bool>(false));
    QTRY_COMPARE(QApplication::focusWidget(), tela->EditCodigoProduto());
    qvrtest::Balconista denovo(tela->windowHandle(), QStringLiteral("301 Return Alt+P 50 Esc ~100"));
    ASSERT_TRUE(denovo.Digitar());
    EXPECT_EQ(denovo.abertasAoFim, QStringList());
    EXPECT_FALSE(textosPG(caixas).contains(QStringLiteral("Gerar Crédito de Compra utilizando o troco?")))
        << textosPG(caixas).join(u'|').toStdString();
    EXPECT_EQ(textoPG(QStringLiteral("SELECT v.total::numeric(14,2) || '|' || v.dinheiro::numeric(14,2) || '|' || "
                                     "v.vale_compra::numeric(14,2) || '|' || v.troco::numeric(14,2) || '|' || "
                                     "c.credito_compra::numeric(14,2) FROM vendas1 v, clientes c WHERE c.codigo = "
                                     "v.codigo_cliente")),
              QStringLiteral("50.00|50.00|0.00|0.00|10.00"));
}

// A pharmacy's sale whose line the popular-pharmacy programme pays in part: the payment shows the
// programme's part and the customer pays the rest; the sale keeps the programme's part, which its
// coupon declares as a payment of its own.
TEST_F(PagamentoTeste, ParteDaFarmaciaPopularGravadaComAVenda)
{
    const CaixaDeFarmacia farmacia;
    platform::ScriptedMessageBox caixas;
    abrir(1);
    venda->DefinirAutorizacaoFP(0, QStringLiteral("Pré Autorizado"), MP("5"), MP("20"));
    ASSERT_EQ(venda->Cabecalho().totais.subtotalDatasus, MP("20"));
    QString mostrado;
    const auto r = pagar([&](PagamentoAberto& p) {
        PagamentoVenda::TFrmInclusaoVendas2 d(p);
        mostrado = d.FarmaciaPopular()->text();
        EXPECT_FALSE(d.FarmaciaPopular()->isHidden());
        p.DefinirValor(QStringLiteral("DINHEIRO"), MP("5"));
        EXPECT_TRUE(p.TrocoAtual().troco.isZero());
    });
    ASSERT_TRUE(r.lancado) << textosPG(caixas).join(u'|').toStdString();
    EXPECT_EQ(mostrado, QStringLiteral("20,00"));
    EXPECT_EQ(textoPG(QStringLiteral("SELECT total || '|' || dinheiro || '|' || valor_farmaciapopular FROM vendas1 WHERE "
                                     "numero = %1")
                          .arg(r.numero)),
              QStringLiteral("5.00|5.00|20.00"));
}
