// The maintenance windows offscreen: the list's rows, colours and command states over a period,
// the reprint job of Ctrl+I, the notes refused on a posted sale, and the items window returning
// every item and reversing the return, a refused and a cancelled return leaving the rows as they
// were, and a size and a lot returned in part through their dialogs, checked on the rows.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "finance/slips/ui/frm_criacao_boletos.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "products/estoque.h"
#include "products/ui/frmconsultapreco.h"
#include "sales/maintenance/ui/frm_manutencao_vendas.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/modal.h"
#include "support/balconista.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QTimer>
#include <QWindow>
#include <QApplication>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <deque>

using namespace UFuncoesVendas;

namespace {

QString f(const char* x) { return QString::fromUtf8(x); }
const QDate kDiaForm(2026, 3, 10);

QSqlDatabase bancoForm()
{
    static QSqlDatabase db = qvrtest::openConnection(f("formularios_manutencao"));
    return db;
}

struct Roteirizado : AtendenteDevolucao {
    std::deque<bool> respostas;
    bool Pergunta(const QString&) override
    {
        if (respostas.empty()) return true;
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void Informa(const QString&) override {}
};

}  // namespace

namespace {

// A sale of 90.00 of kind `tipo`, posted or not, with one more column of the header set.
int vendaNoventa(QSqlDatabase db, const char* tipo, const char* lancado, const char* coluna, const char* valor)
{
    return funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, lancado, codigo_cliente, nome_cliente, "
                               "sub_total, desconto, total, %1) VALUES (:e, '09:00', 1, :t, :l, 0, 'CONSUMIDOR', 90, 0, 90, "
                               ":v) RETURNING numero")
                                 .arg(f(coluna)),
                             {{f(":e"), kDiaForm}, {f(":t"), f(tipo)}, {f(":l"), f(lancado)}, {f(":v"), f(valor)}}, db)
        .toInt();
}

}  // namespace

TEST(FormulariosManutencao, ListCommandsAndReturnsWindow)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider provedor{{f("Recibo")}, f("Recibo")};
    platform::Printers::setProvider(&provedor);
    funcoes::vImpressoraPadrao = f("Recibo");
    platform::CaptureSink captura;
    funcoes::ExecuteSQL(f("DELETE FROM parametros_venda WHERE estacao = 1"), db);
    funcoes::ExecuteSQL(f("INSERT INTO parametros_venda (estacao, impressora, numero_vias, imprimir_automaticamente) VALUES "
                          "(1, '04', 1, true)"),
                        db);
    funcoes::ExecuteSQL(f("INSERT INTO caixa (data, turno, fechado, estacao) VALUES ('2026-03-10', 1, 'N', 1)"), db);
    funcoes::ExecuteSQL(f("INSERT INTO produtos (codigo, nome, un, ativo, estoque) VALUES (8801, 'CANETA', 'UN', true, 5) ON "
                          "CONFLICT (codigo) DO UPDATE SET estoque = 5"),
                        db);
    const auto venda = [&](const char* lancado, const QDate& d) {
        return funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                   "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', :l, 1, 'DANI', 4, 4) "
                                   "RETURNING numero"),
                                 {{f(":d"), d}, {f(":l"), f(lancado)}}, db)
            .toInt();
    };
    const int antiga = venda("S", kDiaForm.addDays(-8));
    const int estornada = venda("N", kDiaForm.addDays(-1));
    const int lancada = venda("S", kDiaForm);
    venda("E", kDiaForm);
    funcoes::ExecuteSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                          "desconto) VALUES (:n, 8801, 'CANETA', 'UN', 2, 2, 4, 0)"),
                        {{f(":n"), lancada}}, db);

    TFrmManutencaoVendas lista(db, 1);
    lista.show();
    // today minus 7 days to today: the old sale and the one without an NFC-e answer are not listed
    ASSERT_EQ(lista.modelo->rowCount(), 2);
    EXPECT_EQ(lista.modelo->Linha(0)->Inteiro(f("numero")), estornada);
    EXPECT_EQ(lista.Atual()->Inteiro(f("numero")), lancada);  // on the newest
    EXPECT_TRUE(lista.estornar->isEnabled());
    EXPECT_TRUE(lista.acaoProdutos->isEnabled());
    EXPECT_EQ(lista.modelo->data(lista.modelo->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xDC, 0xC0));
    lista.grade->selectRow(0);
    EXPECT_FALSE(lista.estornar->isEnabled());
    EXPECT_FALSE(lista.imprimir->isEnabled());
    EXPECT_EQ(lista.modelo->data(lista.modelo->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0x80, 0x80));
    lista.ini->setDate(kDiaForm.addDays(-10));
    EXPECT_EQ(lista.modelo->rowCount(), 3);
    EXPECT_EQ(lista.modelo->Linha(0)->Inteiro(f("numero")), antiga);
    lista.ListarVenda(lancada);
    ASSERT_EQ(lista.modelo->rowCount(), 1);
    lista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    QTest::keyClick(lista.grade, Qt::Key_I, Qt::ControlModifier);
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
    ASSERT_EQ(captura.jobs().size(), 1u);
    EXPECT_TRUE(captura.jobs()[0].data.contains("CANETA"));
    // Enter and a double-click on the sale open its products, as F8 does
    {
        QStringList abertos;
        funcoes::gExecutarModal = [&abertos](QDialog& d) {
            abertos << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        };
        lista.grade->setFocus();
        lista.grade->selectRow(0);
        QTest::keyClick(lista.grade, Qt::Key_Return);
        EXPECT_EQ(abertos.size(), 1) << "Enter";
        // the list read again after the products closed: the double-click on the sale under the cursor
        const QRect celula = lista.grade->visualRect(lista.grade->currentIndex().siblingAtColumn(1));
        QTest::mouseClick(lista.grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(lista.grade->viewport(), Qt::LeftButton, {}, celula.center());
        funcoes::gExecutarModal = {};
        ASSERT_EQ(abertos.size(), 2) << abertos.join(u',').toStdString();
        for (const QString& a : abertos) EXPECT_TRUE(a.endsWith(QStringLiteral("TFrmManutencaoVendas2"))) << a.toStdString();
    }

    TFrmManutencaoVendas2 itens(db, lancada, 1, f("MARIA"));
    Roteirizado roteiro;
    roteiro.respostas = {true, true, false};  // all items; confirm; no store credit: cash refund
    itens.atendente = &roteiro;
    EXPECT_TRUE(itens.devolucao->isEnabled());
    EXPECT_FALSE(itens.estornaDevolucao->isEnabled());
    itens.DevolverTodosClick();
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT devolvido FROM vendas2 WHERE numero = :n"), {{f(":n"), lancada}}, db).toString(), f("S"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT estoque::int FROM produtos WHERE codigo = 8801"), {}, db).toInt(), 7);
    EXPECT_TRUE(itens.estornaDevolucao->isEnabled());
    EXPECT_EQ(itens.modelo->data(itens.modelo->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    itens.show();
    itens.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
    QTest::keyClick(itens.grade, Qt::Key_F8);
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT estornado FROM vendas2 WHERE numero = :n"), {{f(":n"), lancada}}, db).toString(), f("S"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT estoque::int FROM produtos WHERE codigo = 8801"), {}, db).toInt(), 5);
    EXPECT_EQ(itens.modelo->data(itens.modelo->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    platform::Printers::setProvider(nullptr);
}

namespace {

// The dialogs a return opens, answered in order by the test as the cashier would.
struct RoteiroDialogos {
    std::deque<std::function<int(QDialog&)>> passos;
    QStringList abertos;
    RoteiroDialogos()
    {
        funcoes::gExecutarModal = [this](QDialog& d) {
            abertos << d.windowTitle();
            if (passos.empty()) {
                ADD_FAILURE() << "dialog not expected: " << d.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            auto passo = passos.front();
            passos.pop_front();
            return passo(d);
        };
    }
    ~RoteiroDialogos() { funcoes::gExecutarModal = {}; }
    // The quantity prompt of F7: the text typed, then Enter.
    void quantidade(const char* texto)
    {
        passos.push_back([texto](QDialog& d) {
            d.show();
            auto* campo = d.findChild<QLineEdit*>();
            if (!campo) return int(QDialog::Rejected);
            campo->selectAll();
            QTest::keyClicks(campo, QString::fromUtf8(texto));
            QTest::keyClick(campo, Qt::Key_Return);
            return d.result();
        });
    }
    // The refund split: the total it shows noted, then confirmed all in cash or cancelled.
    void reembolso(bool confirmar, QString* mostrado)
    {
        passos.push_back([confirmar, mostrado](QDialog& d) {
            auto* r = qobject_cast<TFrmManutencaoVendas5*>(&d);
            if (!r) return int(QDialog::Rejected);
            auto* total = d.findChild<funcoes::EditorValor*>(f("Total"));
            if (!total) return int(QDialog::Rejected);
            *mostrado = total->text();
            if (!confirmar) return int(QDialog::Rejected);
            // all in cash, typed
            d.show();
            r->dinheiro->setFocus();
            r->dinheiro->selectAll();
            QTest::keyClicks(r->dinheiro, total->text().remove(u'.'));
            r->ConfirmarClick();
            return r->result();
        });
    }
};

QString rowsTexto(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const auto& [k, v] : p) q.bindValue(k, v);
    q.exec();
    QStringList r;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
        r << c.join(u'|');
    }
    return r.join(u'\n');
}

// The station's register open, the notebook in stock and the receipt printer, as the cash returns
// find them.
void caixaParaDevolucao(QSqlDatabase db)
{
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    funcoes::vImpressoraPadrao = f("Recibo");
    funcoes::ExecuteSQL(f("DELETE FROM caimov1; DELETE FROM parametros_caixa WHERE estacao = 1; DELETE FROM caixa WHERE "
                          "estacao = 1; INSERT INTO caixa (data, turno, fechado, estacao) VALUES ('2026-03-10', 1, 'N', 1); "
                          "INSERT INTO produtos (codigo, nome, un, ativo, estoque) VALUES (8811, 'CADERNO', 'UN', true, 5) ON "
                          "CONFLICT (codigo) DO UPDATE SET estoque = 5"),
                        db);
}

// A posted sale of `linhas` notebooks at 24,90, the card's part as given; its number.
int vendaDeCadernos(QSqlDatabase db, const char* cartao, int linhas)
{
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total, cartao) VALUES (:d, '10:00', 1, 'V', 'P', 'S', 1, "
                                      "'DANI', :t, :t2, :c) RETURNING numero"),
                                    {{f(":d"), kDiaForm}, {f(":t"), 24.90 * linhas}, {f(":t2"), 24.90 * linhas},
                                     {f(":c"), f(cartao)}},
                                    db)
                        .toInt();
    for (int i = 0; i < linhas; ++i)
        funcoes::ExecuteSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                              "desconto) VALUES (:n, 8811, 'CADERNO', 'UN', 24.90, 1, 24.90, 0)"),
                            {{f(":n"), n}}, db);
    return n;
}

}  // namespace

// A card return refused and a cash return cancelled leave the items, the stock and the register
// as they were; the next return posts only its own line, at the figure the refund dialog showed.
TEST(FormulariosManutencao, RefusedAndCancelledReturnsMarkNothing)
{
    QSqlDatabase db = bancoForm();
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider provedor{{f("Recibo")}, f("Recibo")};
    platform::Printers::setProvider(&provedor);
    platform::CaptureSink captura;
    caixaParaDevolucao(db);
    const auto venda = [&](const char* cartao, int linhas) { return vendaDeCadernos(db, cartao, linhas); };
    const auto itensDe = [&](int n) {
        return rowsTexto(db, f("SELECT COALESCE(devolvido, 'N'), COALESCE(qtd_devolvida, 0)::numeric(14,2)::text FROM vendas2 WHERE "
                               "numero = :n ORDER BY pk"),
                         {{f(":n"), n}});
    };
    const auto estoque = [&] {
        return funcoes::ValorSQL(f("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 8811"), {}, db).toString();
    };
    RoteiroDialogos roteiro;

    // paid by card: "Não" to the credit and to the card's credit refuses the return
    const int cartao = venda("24.90", 1);
    {
        TFrmManutencaoVendas2 itens(db, cartao, 1, f("MARIA"));
        itens.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
        roteiro.quantidade("1");
        for (bool r : {true, false, false}) caixas.answer(r);
        QTest::keyClick(itens.grade, Qt::Key_F7);
        ASSERT_FALSE(caixas.shown().empty());
        EXPECT_TRUE(caixas.last().text.startsWith(f("Devolução não efetuada"))) << caixas.last().text.toStdString();
        EXPECT_EQ(itensDe(cartao), f("N|0.00"));
        EXPECT_EQ(estoque(), f("5.00"));
        EXPECT_EQ(itens.modelo->data(itens.modelo->index(0, 7), Qt::DisplayRole).toString(), f("0,00"));
    }
    // paid in cash, two lines: the refund of line 1 cancelled, then line 2 returned alone
    const int dinheiro = venda("0", 2);
    TFrmManutencaoVendas2 itens(db, dinheiro, 1, f("MARIA"));
    itens.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
    QString mostrado;
    roteiro.quantidade("1");
    roteiro.reembolso(false, &mostrado);
    for (bool r : {true, false}) caixas.answer(r);
    itens.grade->selectRow(0);
    QTest::keyClick(itens.grade, Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, f("Operação cancelada pelo usuário, Devolução não efetuada!"));
    EXPECT_EQ(mostrado, f("24,90"));
    EXPECT_EQ(itensDe(dinheiro), f("N|0.00\nN|0.00"));
    EXPECT_EQ(estoque(), f("5.00"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT COUNT(*) FROM caimov1"), {}, db).toInt(), 0);
    roteiro.quantidade("1");
    roteiro.reembolso(true, &mostrado);
    for (bool r : {true, false}) caixas.answer(r);
    itens.grade->selectRow(1);
    QTest::keyClick(itens.grade, Qt::Key_F7);
    EXPECT_TRUE(roteiro.passos.empty());
    EXPECT_EQ(itensDe(dinheiro), f("N|0.00\nS|1.00"));
    EXPECT_EQ(estoque(), f("6.00"));
    EXPECT_EQ(rowsTexto(db, f("SELECT operacao, total::numeric(14,2)::text, dinheiro::numeric(14,2)::text FROM caimov1"), {}),
              f("D|24.90|24.90"));
    EXPECT_EQ(mostrado, f("24,90"));
    platform::Printers::setProvider(nullptr);
}

// F8 on a returned item whose reversal's commit is answered to nobody, the connection not made
// again: the box says that whether it was reversed is not known and what to look at, and the window
// is not read again over the fallen connection (that read failed as an unexpected error instead,
// hiding the message). The server had committed it: the item is reversed, once.
TEST(FormulariosManutencao, ReturnsReversalWhoseCommitIsLostIsToldUnknown)
{
    QSqlDatabase db = bancoForm();
    platform::ScriptedMessageBox caixas;
    caixaParaDevolucao(db);
    const int n = vendaDeCadernos(db, "0", 1);
    const qint64 pk = funcoes::ValorSQL(f("SELECT pk FROM vendas2 WHERE numero = :n"), {{f(":n"), n}}, db).toLongLong();
    Roteirizado dinheiro;
    dinheiro.respostas = {true, false};  // confirm; no store credit: cash refund
    PedidoDevolucao pedido{n, 1, f("MARIA"), 0, f("Manutenção de vendas"), {}};
    pedido.marcas.itens[pk] = Decimal::fromInt(1);
    ASSERT_TRUE(DevolverProdutos(db, pedido, dinheiro).devolvida);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(f("estorno_devolucao_cortado"), [&](QSqlDatabase via) {
        TFrmManutencaoVendas2 itens(via, n, 1, f("MARIA"));
        itens.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
        itens.grade->selectRow(0);
        ASSERT_TRUE(itens.estornaDevolucao->isEnabled());
        caixas.answer(true);  // "Deseja estornar esta devolução?"
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        QTest::keyClick(itens.grade, Qt::Key_F8);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_FALSE(caixas.shown().empty());
        EXPECT_TRUE(caixas.last().text.startsWith(f("A conexão com o banco de dados caiu enquanto o estorno da devolução da "
                                                    "venda nº %1 era gravado")
                                                      .arg(n)))
            << caixas.last().text.toStdString();
    });
    EXPECT_EQ(rowsTexto(db, f("SELECT COALESCE(devolvido, 'N') || COALESCE(estornado, 'N') FROM vendas2 WHERE numero = :n"),
                        {{f(":n"), n}}),
              f("NS"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 8811"), {}, db).toString(),
              f("5.00"));
}

// A cash return typed ahead as the cashier does: F7, the quantity and its Enter, the answers to the
// questions, then the refund in cash and the split's Alt+C right behind, before the split has the
// focus: the refund is posted as typed.
TEST(FormulariosManutencao, TheRefundTypedRightBehindTheQuestionsReachesItsSplit)
{
    QSqlDatabase db = bancoForm();
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider provedor{{f("Recibo")}, f("Recibo")};
    platform::Printers::setProvider(&provedor);
    platform::CaptureSink captura;
    caixaParaDevolucao(db);
    const int n = vendaDeCadernos(db, "0", 1);
    TFrmManutencaoVendas2 itens(db, n, 1, f("MARIA"));
    itens.show();
    QApplication::setActiveWindow(&itens);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
    itens.grade->setFocus();
    itens.grade->selectRow(0);
    for (bool r : {true, false}) caixas.answer(r);  // return it; no store credit: a cash refund
    qvrtest::Balconista balconista(itens.windowHandle(), f("F7 1 Return 24,90 Alt+C ~200"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_EQ(rowsTexto(db, f("SELECT operacao, total::numeric(14,2)::text, dinheiro::numeric(14,2)::text FROM caimov1"), {}),
              f("D|24.90|24.90"));
    EXPECT_EQ(rowsTexto(db, f("SELECT devolvido FROM vendas2 WHERE numero = :n"), {{f(":n"), n}}), f("S"));
    platform::Printers::setProvider(nullptr);
}

// One size of a size item and one lot of a lot item come back in part through their dialogs
// (F5, F4): exactly those rows of the size and lot stock move, and the returned row carries them.
TEST(FormulariosManutencao, SizeAndLotReturnedInPartThroughTheirDialogs)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider provedor{{f("Recibo")}, f("Recibo")};
    platform::Printers::setProvider(&provedor);
    funcoes::vImpressoraPadrao = f("Recibo");
    platform::CaptureSink captura;
    funcoes::ExecuteSQL(f("DELETE FROM caimov1; DELETE FROM parametros_caixa WHERE estacao = 1; DELETE FROM caixa WHERE "
                          "estacao = 1; INSERT INTO caixa (data, turno, fechado, estacao) VALUES ('2026-03-10', 1, 'N', 1); "
                          "INSERT INTO cores (codigo, nome) VALUES (31, 'PRETO') ON CONFLICT DO NOTHING; "
                          "INSERT INTO tamanhos (codigo, nome) VALUES (41, 'M'), (42, 'G') ON CONFLICT DO NOTHING; "
                          "INSERT INTO produtos (codigo, nome, un, ativo, estoque) VALUES (8821, 'CAMISA', 'UN', true, 10), "
                          "(8822, 'VACINA', 'UN', true, 10) ON CONFLICT (codigo) DO UPDATE SET estoque = 10; "
                          "DELETE FROM produto_grade WHERE codigo_produto = 8821; DELETE FROM produto_lote WHERE "
                          "codigo_produto = 8822; INSERT INTO produto_grade (codigo_produto, codigo_cor, codigo_tamanho, qtd) "
                          "VALUES (8821, 31, 41, 5), (8821, 31, 42, 5); INSERT INTO produto_lote (codigo_produto, lote, qtd) "
                          "VALUES (8822, 'L1', 5), (8822, 'L2', 5)"),
                        db);
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', 'S', 1, 'DANI', 70, 70) "
                                      "RETURNING numero"),
                                    {{f(":d"), kDiaForm}}, db)
                        .toInt();
    const qint64 camisa = funcoes::ValorSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, "
                                              "valor_total, desconto, grade) VALUES (:n, 8821, 'CAMISA', 'UN', 10, 3, 30, 0, "
                                              "'S') RETURNING pk"),
                                            {{f(":n"), n}}, db)
                              .toLongLong();
    const qint64 vacina = funcoes::ValorSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, "
                                              "valor_total, desconto, lote) VALUES (:n, 8822, 'VACINA', 'UN', 10, 4, 40, 0, "
                                              "'S') RETURNING pk"),
                                            {{f(":n"), n}}, db)
                              .toLongLong();
    funcoes::ExecuteSQL(f("INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd, vendas2_pk) "
                          "VALUES (:n, 8821, 31, 41, 2, :p), (:n2, 8821, 31, 42, 1, :p2)"),
                        {{f(":n"), n}, {f(":p"), camisa}, {f(":n2"), n}, {f(":p2"), camisa}}, db);
    funcoes::ExecuteSQL(f("INSERT INTO vendas_lote (numero, codigo_produto, lote, lote_pk, qtd, vendas2_pk) SELECT :n, 8822, "
                          "lote, pk, CASE lote WHEN 'L1' THEN 3 ELSE 1 END, :p FROM produto_lote WHERE codigo_produto = 8822"),
                        {{f(":n"), n}, {f(":p"), vacina}}, db);
    const auto grade = [&](int tamanho) {
        return funcoes::ValorSQL(f("SELECT qtd::numeric(14,2)::text FROM produto_grade WHERE codigo_produto = 8821 AND "
                                   "codigo_tamanho = :t"),
                                 {{f(":t"), tamanho}}, db)
            .toString();
    };
    const auto lote = [&](const char* l) {
        return funcoes::ValorSQL(f("SELECT qtd::numeric(14,2)::text FROM produto_lote WHERE codigo_produto = 8822 AND lote = :l"),
                                 {{f(":l"), f(l)}}, db)
            .toString();
    };
    RoteiroDialogos roteiro;
    bool marcou = false;
    // the line's "QTD Dev." typed in the dialog, by the caption of its first column
    const auto marcar = [&](const char* linha, const char* texto) {
        roteiro.passos.push_back([linha, texto, &marcou](QDialog& d) {
            auto* l = qobject_cast<DialogoLinhasItem*>(&d);
            if (!l) return int(QDialog::Rejected);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            for (int r = 0; r < l->modelo->rowCount(); ++r)
                if (l->modelo->data(l->modelo->index(r, 0), Qt::DisplayRole).toString() == f(linha)) {
                    l->linhas->selectRow(r);
                    l->qtdDevolvida->setFocus();
                    l->qtdDevolvida->selectAll();
                    QTest::keyClicks(l->qtdDevolvida, f(texto));
                    QTest::keyClick(l->qtdDevolvida, Qt::Key_Return);
                    marcou = true;
                }
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
    };
    TFrmManutencaoVendas2 itens(db, n, 1, f("MARIA"));
    itens.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
    QString mostrado;
    // the size: F5 marks one "G", F7 takes the mark it offers
    itens.grade->selectRow(0);
    EXPECT_TRUE(itens.botaoGrade->isEnabled());
    EXPECT_FALSE(itens.botaoLote->isEnabled());
    marcar("G", "1");
    roteiro.quantidade("");
    roteiro.reembolso(true, &mostrado);
    for (bool r : {true, false}) caixas.answer(r);
    QTest::keyClick(itens.grade, Qt::Key_F5);
    EXPECT_TRUE(marcou) << roteiro.abertos.join(u',').toStdString();
    ASSERT_EQ(itens.Marcas().itens.count(camisa), 1u) << itens.Marcas().grades.size();
    EXPECT_EQ(itens.Marcas().itens.at(camisa), Decimal::fromInt(1));
    QTest::keyClick(itens.grade, Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, f("Devolução efetuada com sucesso!"));
    EXPECT_EQ(grade(41), f("5.00"));
    EXPECT_EQ(grade(42), f("6.00"));
    EXPECT_EQ(mostrado, f("10,00"));
    EXPECT_EQ(rowsTexto(db, f("SELECT v.qtd::numeric(14,2)::text, v.devolvido, g.codigo_tamanho, g.qtd::numeric(14,2)::text FROM vendas2 v "
                              "JOIN vendas_grade g ON g.vendas2_pk = v.pk WHERE v.numero = :n AND v.codigo_produto = 8821 "
                              "ORDER BY v.devolvido, g.codigo_tamanho"),
                  {{f(":n"), n}}),
              f("2.00|N|41|2.00\n1.00|S|42|1.00"));
    // the lot: F4 marks one of "L2"
    for (int r = 0; r < itens.modelo->rowCount(); ++r)
        if (itens.modelo->Linha(r)->Inteiro(f("pk")) == vacina) itens.grade->selectRow(r);
    EXPECT_TRUE(itens.botaoLote->isEnabled());
    marcar("L2", "1");
    roteiro.quantidade("");
    roteiro.reembolso(true, &mostrado);
    for (bool r : {true, false}) caixas.answer(r);
    QTest::keyClick(itens.grade, Qt::Key_F4);
    QTest::keyClick(itens.grade, Qt::Key_F7);
    EXPECT_TRUE(roteiro.passos.empty());
    EXPECT_EQ(lote("L1"), f("5.00"));
    EXPECT_EQ(lote("L2"), f("6.00"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 8822"), {}, db).toString(),
              f("11.00"));
    EXPECT_EQ(rowsTexto(db, f("SELECT v.qtd::numeric(14,2)::text, v.devolvido, l.lote, l.qtd::numeric(14,2)::text FROM vendas2 v JOIN "
                              "vendas_lote l ON l.vendas2_pk = v.pk WHERE v.numero = :n AND v.codigo_produto = 8822 ORDER BY "
                              "v.devolvido, l.lote"),
                  {{f(":n"), n}}),
              f("3.00|N|L1|3.00\n1.00|S|L2|1.00"));
    // one of the three of "L1": its line keeps the other two, and its mark leaves with the return, so
    // the next return of the item in part asks again which lines come back
    marcar("L1", "1");
    roteiro.quantidade("");
    roteiro.reembolso(true, &mostrado);
    for (bool r : {true, false}) caixas.answer(r);
    QTest::keyClick(itens.grade, Qt::Key_F4);
    QTest::keyClick(itens.grade, Qt::Key_F7);
    EXPECT_EQ(lote("L1"), f("6.00"));
    roteiro.quantidade("1");
    for (bool r : {true, false}) caixas.answer(r);
    QTest::keyClick(itens.grade, Qt::Key_F7);
    EXPECT_TRUE(roteiro.passos.empty());
    EXPECT_TRUE(caixas.last().text.startsWith(f("Devolução parcial do produto 8822"))) << caixas.last().text.toStdString();
    EXPECT_EQ(lote("L1"), f("6.00"));
    platform::Printers::setProvider(nullptr);
}

// On a sale not posted the size and lot dialogs add and delete the item's lines, typed behind F5/F4:
// F2 (Incluir), the size and colour (or the lot) and the quantity, F7 (Salvar); a line without
// quantity is refused and abandoned (F8), one above the lot's stock refused; the line is there when
// the dialog opens again, and F3 (Excluir) removes it.
TEST(FormulariosManutencao, SizeAndLotLinesAddedAndDeletedOnAnOpenSale)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("INSERT INTO cores (codigo, nome) VALUES (33, 'VINHO') ON CONFLICT DO NOTHING; "
                          "INSERT INTO tamanhos (codigo, nome) VALUES (41, 'M'), (42, 'G') ON CONFLICT DO NOTHING; "
                          "INSERT INTO produtos (codigo, nome, un, ativo, estoque) VALUES (8831, 'BLUSA', 'UN', true, 10), "
                          "(8832, 'SORO', 'UN', true, 10) ON CONFLICT (codigo) DO UPDATE SET estoque = 10; "
                          "DELETE FROM produto_lote WHERE codigo_produto = 8832; INSERT INTO produto_lote (codigo_produto, "
                          "lote, validade, qtd) VALUES (8832, 'K7', '2027-05-31', 5), (8832, 'K8', '2027-06-30', 0)"),
                        db);
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', 'N', 1, 'DANI', 60, 60) "
                                      "RETURNING numero"),
                                    {{f(":d"), kDiaForm}}, db)
                        .toInt();
    const auto item = [&](int produto, const char* nome, const char* marca) {
        return funcoes::ValorSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                   "desconto, %1) VALUES (:n, :p, :nome, 'UN', 10, 3, 30, 0, 'S') RETURNING pk")
                                     .arg(f(marca)),
                                 {{f(":n"), n}, {f(":p"), produto}, {f(":nome"), f(nome)}}, db)
            .toLongLong();
    };
    const qint64 blusa = item(8831, "BLUSA", "grade");
    const qint64 soro = item(8832, "SORO", "lote");
    const auto linhas = [&](const char* sql, qint64 pk) {
        return rowsTexto(db, f(sql), {{f(":p"), pk}});
    };
    TFrmManutencaoVendas2 itens(db, n, 1, f("MARIA"));
    itens.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
    QWindow* janela = itens.windowHandle();
    const auto digitar = [janela](const QString& texto) {
        for (QChar c : texto) QTest::keyClick(janela, c.toLatin1());
    };
    const auto tecla = [janela](Qt::Key k) { QTest::keyClick(janela, k); };
    const auto selecionar = [&](qint64 pk) {
        for (int r = 0; r < itens.modelo->rowCount(); ++r)
            if (itens.modelo->Linha(r)->Inteiro(f("pk")) == pk) itens.grade->selectRow(r);
    };
    // nothing of a return on a sale not posted
    selecionar(blusa);
    EXPECT_FALSE(itens.devolucao->isEnabled());
    EXPECT_TRUE(itens.botaoGrade->isEnabled());
    // the size: a line without quantity refused and abandoned, then G/VINHO x 2 saved
    QStringList estados;
    int linhasNaVolta = -1;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<DialogoLinhasItem*>(QApplication::activeWindow());
        if (!d) d = itens.findChild<DialogoLinhasItem*>();
        if (!d) return;
        estados << f("%1%2%3").arg(int(d->incluir->isEnabled())).arg(int(d->salvar->isEnabled())).arg(int(d->qtdDevolvida->isEnabled()));
        tecla(Qt::Key_F2);
        estados << f("%1%2").arg(int(d->incluir->isEnabled())).arg(int(d->salvar->isEnabled()));
        tecla(Qt::Key_F7);
        tecla(Qt::Key_F8);
        tecla(Qt::Key_F2);
        digitar(f("G"));
        QTest::keyClick(janela, Qt::Key_Return);
        digitar(f("VINHO"));
        QTest::keyClick(janela, Qt::Key_Return);
        digitar(f("2"));
        tecla(Qt::Key_F7);
        estados << f("%1%2").arg(int(d->incluir->isEnabled())).arg(int(d->salvar->isEnabled()));
        QTest::keyClick(janela, Qt::Key_Escape);
        if (d->isVisible()) d->reject();
    });
    QTest::keyClick(itens.grade, Qt::Key_F5);
    EXPECT_EQ(estados, (QStringList{f("100"), f("01"), f("10")}));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.shown().front().text, f("Quantidade não foi informada!"));
    EXPECT_EQ(linhas("SELECT numero || '|' || codigo_produto || '|' || codigo_tamanho || '|' || codigo_cor || '|' || qtd FROM "
                     "vendas_grade WHERE vendas2_pk = :p",
                     blusa),
              f("%1|8831|42|33|2").arg(n));
    // listed again, and Excluir (answered "Sim") removes it
    caixas.answer(true);
    QTimer::singleShot(0, [&] {
        auto* d = itens.findChild<DialogoLinhasItem*>();
        if (!d) return;
        linhasNaVolta = d->modelo->rowCount();
        tecla(Qt::Key_F3);
        QTest::keyClick(janela, Qt::Key_Escape);
        if (d->isVisible()) d->reject();
    });
    QTest::keyClick(itens.grade, Qt::Key_F5);
    EXPECT_EQ(linhasNaVolta, 1);
    EXPECT_EQ(caixas.last().text, f("Deseja realmente excluir este registro?"));
    EXPECT_EQ(linhas("SELECT count(*) FROM vendas_grade WHERE vendas2_pk = :p", blusa), f("0"));
    // the lot: only lots with stock are offered; 9 of K7 refused, 4 saved with its expiry
    selecionar(soro);
    ASSERT_TRUE(itens.botaoLote->isEnabled());
    int lotes = -1;
    QTimer::singleShot(0, [&] {
        auto* d = itens.findChild<DialogoLinhasItem*>();
        if (!d) return;
        lotes = d->lote->count();
        tecla(Qt::Key_F2);
        digitar(f("K7"));
        QTest::keyClick(janela, Qt::Key_Return);
        digitar(f("9"));
        tecla(Qt::Key_F7);
        QTest::keyClick(janela, Qt::Key_Backspace);
        digitar(f("4"));
        tecla(Qt::Key_F7);
        QTest::keyClick(janela, Qt::Key_Escape);
        if (d->isVisible()) d->reject();
    });
    QTest::keyClick(itens.grade, Qt::Key_F4);
    EXPECT_EQ(lotes, 1);
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_TRUE(textos.contains(f("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!"))) << textos.join(u'|').toStdString();
    EXPECT_EQ(linhas("SELECT lote || '|' || validade || '|' || qtd::numeric(14,2) || '|' || numero FROM vendas_lote WHERE "
                     "vendas2_pk = :p",
                     soro),
              f("K7|2027-05-31|4.00|%1").arg(n));
    // a posted sale takes no line, whatever the window showed
    funcoes::ExecuteSQL(f("UPDATE vendas1 SET lancado = 'S' WHERE numero = :n"), {{f(":n"), n}}, db);
    EXPECT_FALSE(IncluirLinhaLote(db, soro, {funcoes::ValorSQL(f("SELECT pk FROM produto_lote WHERE lote = 'K7'"), {}, db)
                                                 .toLongLong(),
                                             Decimal::fromInt(1)})
                     .isEmpty());
    EXPECT_EQ(linhas("SELECT count(*) FROM vendas_lote WHERE vendas2_pk = :p", soro), f("1"));
}

namespace {

// A sale not posted of the day with one item sold by size and colour (8831 BLUSA); its number and the
// item's key.
std::pair<int, qint64> vendaComGrade(QSqlDatabase db, const QDate& dia = kDiaForm)
{
    funcoes::ExecuteSQL(f("INSERT INTO cores (codigo, nome) VALUES (33, 'VINHO') ON CONFLICT DO NOTHING; "
                          "INSERT INTO tamanhos (codigo, nome) VALUES (41, 'M'), (42, 'G') ON CONFLICT DO NOTHING; "
                          "INSERT INTO produtos (codigo, nome, un, ativo, estoque) VALUES (8831, 'BLUSA', 'UN', true, 10) "
                          "ON CONFLICT (codigo) DO UPDATE SET estoque = 10"),
                        db);
    const QStringList venda =
        funcoes::ValorSQL(f("WITH v AS (INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                            "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', 'N', 1, 'DANI', 30, 30) RETURNING "
                            "numero) INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                            "desconto, grade) SELECT numero, 8831, 'BLUSA', 'UN', 10, 3, 30, 0, 'S' FROM v RETURNING numero "
                            "|| '|' || pk"),
                          {{f(":d"), dia}}, db)
            .toString()
            .split(u'|');
    if (venda.size() != 2) return {0, 0};
    const int n = venda[0].toInt();
    const qint64 pk = venda[1].toLongLong();
    return {n, pk};
}

QString linhasGrade(QSqlDatabase db, qint64 pk)
{
    return rowsTexto(db, f("SELECT codigo_tamanho || '|' || codigo_cor || '|' || qtd FROM vendas_grade WHERE vendas2_pk = :p "
                           "ORDER BY pk"),
                     {{f(":p"), pk}});
}

}  // namespace

// F8 on the list and, typed right behind it as the items window opens, F5 and the size line: F2,
// the size, the colour, the quantity, F7 saves, Esc and Esc close the size and the items windows.
// The line is written, nothing is left open, and the list is still there: neither Esc reached it.
TEST(FormulariosManutencao, KeysTypedAsTheListOpensTheItemsReachThem)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    platform::ScriptedMessageBox caixas;
    const auto [n, pk] = vendaComGrade(db);
    TFrmManutencaoVendas lista(db, 1);
    lista.ListarVenda(n);
    lista.show();
    QApplication::setActiveWindow(&lista);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    ASSERT_TRUE(lista.acaoProdutos->isEnabled());
    qvrtest::Balconista balconista(lista.windowHandle(), f("F8 F5 F2 G Return VINHO Return 2 F7 Esc Esc"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_EQ(linhasGrade(db, pk), f("42|33|2"));
    EXPECT_TRUE(lista.isVisible());
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
}

// The items window run modal by a loop of its own (as a window a bare exec() opens): F5 and the
// size line typed right behind it reach the size dialog, which Qt would otherwise block them from;
// the second Esc closes the items window.
TEST(FormulariosManutencao, KeysTypedAsAModalItemsWindowOpensItsSizeReachIt)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    const auto [n, pk] = vendaComGrade(db);
    TFrmManutencaoVendas2 itens(db, n, 1, f("MARIA"));
    bool digitado = false;
    QStringList abertas;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitForWindowActive(&itens)) return itens.reject();
        qvrtest::Balconista balconista(itens.windowHandle(), f("F5 F2 G Return VINHO Return 2 F7 Esc Esc"));
        digitado = balconista.Digitar();
        abertas = balconista.abertasAoFim;
        if (itens.isVisible()) {
            abertas << itens.windowTitle();
            itens.reject();
        }
    });
    itens.exec();
    EXPECT_TRUE(digitado);
    EXPECT_EQ(abertas, QStringList());
    EXPECT_EQ(linhasGrade(db, pk), f("42|33|2"));
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
}

// Enter and Esc pressed over and over as the list's windows open and close, typed ahead as fast as
// the queue hands them: Enter and F8 open the items, Alt+P the payment, F5 the size over the items,
// and each Esc closes the window in front, never the list behind it (a key right behind the Esc that
// closed a window finds the list in front again: F8 and Alt+P there are the list's). Nothing is
// written, nothing is left open, the list is still there; the last Esc, with nothing over it, closes it.
TEST(FormulariosManutencao, EnterAndEscAgainAndAgainAsTheListsWindowsOpenAndClose)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    platform::ScriptedMessageBox caixas;
    // the list read again as each window closes shows this day alone: the sale stays the current one
    const QDate dia = kDiaForm.addDays(-5);
    const auto [n, pk] = vendaComGrade(db, dia);
    const auto venda = [&, n = n] {
        return rowsTexto(db, f("SELECT v1.total || '|' || v1.lancado || '|' || v2.codigo_produto || '|' || v2.qtd FROM vendas1 v1 "
                               "JOIN vendas2 v2 USING (numero) WHERE numero = :n"),
                         {{f(":n"), n}});
    };
    const QString antes = venda();
    TFrmManutencaoVendas lista(db, 1);
    lista.ini->setDate(dia);
    lista.fim->setDate(dia);
    ASSERT_EQ(lista.modelo->rowCount(), 1);
    lista.show();
    QApplication::setActiveWindow(&lista);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    qvrtest::Balconista balconista(lista.windowHandle(),
                          f("Return Esc Return Esc F8 Esc Alt+P Esc Return F5 Esc Esc Return Esc Return F5 Esc Esc "
                            "Alt+P Esc Return Esc Return Esc"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_TRUE(lista.isVisible());
    EXPECT_EQ(venda(), antes);
    EXPECT_EQ(linhasGrade(db, pk), QString());
    qvrtest::Balconista ultimo(lista.windowHandle(), f("Esc"));
    ASSERT_TRUE(ultimo.Digitar());
    EXPECT_FALSE(lista.isVisible());
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
}

// The services dialog of a posted sale: nothing changes before a seller is chosen, an unknown code
// is refused, and closing with every service finished asks for the seller.
TEST(FormulariosManutencao, ServicesDialogFollowsTheSeller)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("INSERT INTO servicos (codigo, nome, valor) VALUES (960, 'LENTE', 80) ON CONFLICT DO NOTHING; "
                          "INSERT INTO vendedores (codigo, nome) VALUES (44, 'PAULO') ON CONFLICT DO NOTHING; "
                          "DELETE FROM situacao_servico; INSERT INTO situacao_servico (codigo, situacao) VALUES (1, "
                          "'LABORATÓRIO'), (2, 'GAVETA'), (3, 'FINALIZADO')"),
                        {}, db);
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, lancado, codigo_cliente, nome_cliente, "
                                      "total) VALUES (:e, '09:00', 1, 'V', 'S', 0, 'CONSUMIDOR', 80) RETURNING numero"),
                                    {{f(":e"), kDiaForm}}, db)
                        .toInt();
    funcoes::ExecuteSQL(f("INSERT INTO vendas6 (numero, codigo_servico, servico, valor, qtd, qtd_entregue, valor_total, situacao) "
                          "VALUES (:n, 960, 'LENTE', 80, 1, 1, 80, 3)"),
                        {{f(":n"), n}}, db);
    TFrmManutencaoVendas4 d(db, {n, 1, 0, {}, 0, f("CONSUMIDOR")}, true);
    // a posted sale: no new or deleted services, its code and totals closed
    EXPECT_FALSE(d.incluir->isEnabled());
    EXPECT_FALSE(d.excluir->isEnabled());
    EXPECT_FALSE(d.modelo->flags(d.modelo->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(d.situacao->isEnabled());
    EXPECT_FALSE(d.modelo->flags(d.modelo->index(0, 4)) & Qt::ItemIsEditable);
    d.codigoVendedor->setText(f("99"));
    d.VendedorDigitado();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, f("Código  não encontrado!"));
    d.reject();
    EXPECT_EQ(caixas.last().text, f("Selecione o vendedor!"));
    d.codigoVendedor->setText(f("44"));
    d.VendedorDigitado();
    EXPECT_EQ(d.vendedor->text(), f("PAULO"));
    EXPECT_EQ(d.Contexto().codigoVendedor, 44);
    // finished and not delivered: the state may change, the quantity may not
    EXPECT_TRUE(d.situacao->isEnabled());
    d.SituacaoEscolhida(kServicoGaveta);
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT situacao FROM vendas6 WHERE numero = :n"), {{f(":n"), n}}, db).toInt(), 2);
    EXPECT_TRUE(d.modelo->flags(d.modelo->index(0, 4)) & Qt::ItemIsEditable);
    d.show();
    funcoes::CapturarJanela(d, f("servicos-venda.png"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT count(*) FROM log WHERE numero_venda = :n AND codigo_vendedor = 44"),
                                {{f(":n"), n}}, db)
                  .toInt(),
              1);
}

// A sale not posted: a service added, its code typed in the grid, then deleted after the question.
TEST(FormulariosManutencao, ServicesDialogAddsAndDeletesOnAnOpenSale)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("INSERT INTO servicos (codigo, nome, valor) VALUES (961, 'AJUSTE', 25) ON CONFLICT DO NOTHING"), {},
                        db);
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, lancado, codigo_cliente, nome_cliente, "
                                      "total) VALUES (:e, '09:00', 1, 'V', 'N', 0, 'CONSUMIDOR', 0) RETURNING numero"),
                                    {{f(":e"), kDiaForm}}, db)
                        .toInt();
    TFrmManutencaoVendas4 d(db, {n, 1, 0, {}, 0, f("CONSUMIDOR")}, true);
    ASSERT_TRUE(d.incluir->isEnabled());
    d.IncluirClick();
    ASSERT_EQ(d.modelo->rowCount(), 1);
    EXPECT_TRUE(d.modelo->flags(d.modelo->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(d.modelo->flags(d.modelo->index(0, 4)) & Qt::ItemIsEditable);  // "QTD Nova" waits for the seller
    EXPECT_TRUE(d.modelo->setData(d.modelo->index(0, 0), f("961"), Qt::EditRole));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT servico || ':' || valor_total FROM vendas6 WHERE numero = :n"), {{f(":n"), n}}, db)
                  .toString(),
              f("AJUSTE:25.00"));
    caixas.answer(false);
    d.ExcluirClick();
    EXPECT_EQ(d.modelo->rowCount(), 1);
    caixas.answer(true);
    d.ExcluirClick();
    EXPECT_EQ(caixas.last().text, f("Deseja realmente excluir este registro?"));
    EXPECT_EQ(d.modelo->rowCount(), 0);
    // F6 on a new row's code and the name typed right behind it, the search's F6 and Alt+C, all
    // before the search window has the focus: the service found comes in
    d.IncluirClick();
    ASSERT_EQ(d.modelo->rowCount(), 1);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.grade->setFocus();
    d.grade->setCurrentIndex(d.modelo->index(0, 0));
    qvrtest::Balconista balconista(d.windowHandle(), f("F6 AJUSTE F6 Alt+C ~200"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT servico || ':' || valor_total FROM vendas6 WHERE numero = :n"), {{f(":n"), n}}, db)
                  .toString(),
              f("AJUSTE:25.00"));
    d.hide();
}

// The list's reversal asks the manager when the station says so; the release is logged by the
// reversal itself, which checks it again (the sale posting's tests).
TEST(FormulariosManutencao, ReversalAsksTheManagerWhenTheStationSaysSo)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    qvrtest::comoAdministrador(f("DELETE FROM logs_gerente"), db);
    funcoes::ExecuteSQL(f("DELETE FROM parametros_venda WHERE estacao = 1; INSERT INTO "
                          "parametros_venda (estacao, pedir_senha_estorno) VALUES (1, 'N')"),
                        {}, db);
    int pedidos = 0;
    bool libera = false;
    UFuncoesUsuarios::DialogoGerente() = [&] {
        ++pedidos;
        UFuncoesUsuarios::usuario_gerente() = f("gerente1");
        return libera;
    };
    EXPECT_TRUE(LiberarEstorno(db).has_value());
    EXPECT_EQ(pedidos, 0);
    funcoes::ExecuteSQL(f("UPDATE parametros_venda SET pedir_senha_estorno = 'S' WHERE estacao = 1"), {}, db);
    EXPECT_FALSE(LiberarEstorno(db).has_value());
    libera = true;
    EXPECT_TRUE(LiberarEstorno(db).has_value());
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT count(*) FROM logs_gerente"), {}, db).toInt(), 0);
    UFuncoesUsuarios::DialogoGerente() = {};
}

// The sale's reversal box of the sale parameters guards both paths of the window (Ctrl+E and its
// button) for a cashier and lets a manager through: box off, nobody is asked; box on, a cashier
// is asked for the manager, refused writes nothing, granted reverses the sale and logs the
// release naming the cashier and the manager; a manager is its own release.
TEST(FormulariosManutencao, ReversalGuardOnEveryPathOfTheWindow)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(db, f("caixa_estorno"), f("senha-caixa"), false, {f("ManutenoDeVendas1")});
    const auto gerente = qvrtest::GerenteDeTeste(db, f("gerente_estorno"));
    ASSERT_TRUE(gerente);
    // the register the reversal takes its money from: this station's, open
    funcoes::ExecuteSQL(f("INSERT INTO caixa (data, turno, fechado, estacao) SELECT '2026-03-10', 1, 'N', 1 WHERE NOT EXISTS "
                          "(SELECT 1 FROM caixa WHERE estacao = 1 AND fechado = 'N')"),
                        db);
    UFuncoesCaixa::vNumeroCaixa =
        funcoes::ValorSQL(f("SELECT max(numero) FROM caixa WHERE estacao = 1 AND fechado = 'N'"), {}, db).toInt();
    const auto vendaLancada = [&] {
        return funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                   "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', 'S', 1, 'DANI', 4, 4) "
                                   "RETURNING numero"),
                                 {{f(":d"), kDiaForm}}, db)
            .toInt();
    };
    enum class Usuario { Caixa, Gerente };
    enum class Caminho { CtrlE, Botao };
    enum class Resposta { Nenhuma, Recusa, Libera };
    struct Caso {
        bool caixaMarcada;
        Usuario usuario;
        Caminho caminho;
        Resposta gerenteResponde;  // the release screen's answer (Nenhuma: it must not open)
        bool estornada;
        bool registro;             // the manager log's row
    };
    const Caso casos[] = {
        {false, Usuario::Caixa, Caminho::CtrlE, Resposta::Nenhuma, true, false},
        {false, Usuario::Caixa, Caminho::Botao, Resposta::Nenhuma, true, false},
        {false, Usuario::Gerente, Caminho::CtrlE, Resposta::Nenhuma, true, false},
        {false, Usuario::Gerente, Caminho::Botao, Resposta::Nenhuma, true, false},
        {true, Usuario::Caixa, Caminho::CtrlE, Resposta::Recusa, false, false},
        {true, Usuario::Caixa, Caminho::CtrlE, Resposta::Libera, true, true},
        {true, Usuario::Caixa, Caminho::Botao, Resposta::Recusa, false, false},
        {true, Usuario::Caixa, Caminho::Botao, Resposta::Libera, true, true},
        {true, Usuario::Gerente, Caminho::CtrlE, Resposta::Nenhuma, true, true},
        {true, Usuario::Gerente, Caminho::Botao, Resposta::Nenhuma, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "caixa marcada " << c.caixaMarcada << ", usuário " << int(c.usuario)
                                        << ", caminho " << int(c.caminho) << ", gerente " << int(c.gerenteResponde));
        qvrtest::comoAdministrador(f("DELETE FROM logs_gerente"), db);
        funcoes::ExecuteSQL(f("DELETE FROM parametros_venda WHERE estacao = 1"), {}, db);
        funcoes::ExecuteSQL(f("INSERT INTO parametros_venda (estacao, pedir_senha_estorno) VALUES (1, :p)"),
                            {{f(":p"), c.caixaMarcada ? f("S") : f("N")}}, db);
        platform::ControleAcesso uc(db);
        const bool comoCaixa = c.usuario == Usuario::Caixa;
        ASSERT_EQ(uc.Entrar(comoCaixa ? f("caixa_estorno") : f("gerente_estorno"),
                            comoCaixa ? f("senha-caixa") : f("senha-gerente_estorno")),
                  platform::ResultadoLogin::Aceito);
        UFuncoesUsuarios::Iniciar(&uc, db);
        int pedidos = 0;
        UFuncoesUsuarios::DialogoGerente() = [&] {
            ++pedidos;
            if (c.gerenteResponde != Resposta::Libera) return false;
            UFuncoesUsuarios::usuario_gerente() = gerente->Login();
            UFuncoesUsuarios::sessao_gerente() = gerente;
            return true;
        };
        const int n = vendaLancada();
        TFrmManutencaoVendas lista(db, 1);
        lista.show();
        lista.ListarVenda(n);
        ASSERT_EQ(lista.modelo->rowCount(), 1);
        lista.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
        if (c.caminho == Caminho::CtrlE) QTest::keyClick(lista.grade, Qt::Key_E, Qt::ControlModifier);
        else QTest::mouseClick(lista.estornar, Qt::LeftButton);
        EXPECT_EQ(pedidos, c.gerenteResponde == Resposta::Nenhuma ? 0 : 1);
        EXPECT_EQ(funcoes::ValorSQL(f("SELECT lancado FROM vendas1 WHERE numero = :n"), {{f(":n"), n}}, db).toString(),
                  c.estornada ? f("N") : f("S"))
            << (caixas.count() ? caixas.last().text.toStdString() : std::string());
        const QString esperado = c.registro ? QStringLiteral("%1-%2|%3|Manutenção de Vendas - Estornar Venda|Botão Estornar")
                                                  .arg(uc.IdUsuario())
                                                  .arg(uc.Login(), gerente->Login())
                                            : QString();
        EXPECT_EQ(funcoes::ValorSQL(f("SELECT string_agg(usuario || '|' || gerente || '|' || formulario || '|' || acao, "
                                      "',') FROM logs_gerente"),
                                    {}, db)
                      .toString(),
                  esperado);
        UFuncoesUsuarios::DialogoGerente() = {};
        UFuncoesUsuarios::Iniciar(nullptr, db);
        uc.Logoff();
    }
}

// The list left open while the manager's reopening of a day opened another register of the station
// (the program's session not told of it): the reversal takes the register open when it is asked
// for, as the sale screen does, instead of refusing with "O caixa está fechado, verifique!" for the
// one it knew.
TEST(FormulariosManutencao, ReversalTakesTheRegisterOpenWhenItIsAskedFor)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("DELETE FROM parametros_venda WHERE estacao = 1"), {}, db);
    funcoes::ExecuteSQL(f("INSERT INTO parametros_venda (estacao, pedir_senha_estorno) VALUES (1, 'N')"), {}, db);
    funcoes::ExecuteSQL(f("UPDATE caixa SET fechado = 'S' WHERE estacao = 1"), {}, db);
    const auto caixa = [&](const char* fechado) {
        return funcoes::ValorSQL(f("INSERT INTO caixa (data, turno, fechado, estacao) VALUES ('2026-03-10', 1, :f, 1) "
                                   "RETURNING numero"),
                                 {{f(":f"), f(fechado)}}, db)
            .toInt();
    };
    UFuncoesCaixa::vNumeroCaixa = caixa("S");
    const int aberto = caixa("N");
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', 'S', 1, 'DANI', "
                                      "4, 4) RETURNING numero"),
                                    {{f(":d"), kDiaForm}}, db)
                      .toInt();
    TFrmManutencaoVendas lista(db, 1);
    lista.show();
    lista.ListarVenda(n);
    ASSERT_EQ(lista.modelo->rowCount(), 1);
    lista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    caixas.clear();
    QTest::mouseClick(lista.estornar, Qt::LeftButton);
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT lancado FROM vendas1 WHERE numero = :n"), {{f(":n"), n}}, db).toString(), f("N"))
        << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(UFuncoesCaixa::vNumeroCaixa, aberto);
}

// The list's payment dialog: a posted sale is only shown; an unposted one takes its cheques at
// confirmation, and going back leaves the rows as they were.
TEST(FormulariosManutencao, PaymentDialogWritesOnlyWhenConfirmed)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    const auto vendaSimples = [&](const char* lancado) { return vendaNoventa(db, "V", lancado, "dinheiro", "90"); };
    const int lancada = vendaSimples("S");
    TFrmManutencaoVendas3 so(*PagamentoLancado::Abrir(db, lancada, 1));
    EXPECT_FALSE(so.confirmar->isEnabled());

    const int n = vendaSimples("N");
    {
        TFrmManutencaoVendas3 d(*PagamentoLancado::Abrir(db, n, 1));
        d.valores.at(f("DINHEIRO"))->DefinirValor(Currency());
        emit d.valores.at(f("DINHEIRO"))->valorAlterado();
        d.valores.at(f("CHEQUE_PRE"))->DefinirValor(Currency::fromInt(90));
        emit d.valores.at(f("CHEQUE_PRE"))->valorAlterado();
        d.listaParcelasCheque->setCurrentIndex(2);
        emit d.listaParcelasCheque->activated(2);
        d.reject();  // back to the list: nothing written
    }
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT count(*) FROM vendas5 WHERE numero = :n"), {{f(":n"), n}}, db).toInt(), 0);
    TFrmManutencaoVendas3 d(*PagamentoLancado::Abrir(db, n, 1));
    d.valores.at(f("DINHEIRO"))->DefinirValor(Currency());
    emit d.valores.at(f("DINHEIRO"))->valorAlterado();
    d.valores.at(f("CHEQUE_PRE"))->DefinirValor(Currency::fromInt(90));
    emit d.valores.at(f("CHEQUE_PRE"))->valorAlterado();
    d.listaParcelasCheque->setCurrentIndex(2);
    emit d.listaParcelasCheque->activated(2);
    d.show();
    funcoes::CapturarJanela(d, f("pagamento-venda.png"));
    d.ConfirmarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT count(*) || '|' || sum(valor) FROM vendas5 WHERE numero = :n"), {{f(":n"), n}}, db)
                  .toString(),
              f("2|90.00"));
}

// A sale on credit: the entry's card takes kind and brand only, and the slip settings of a sale paid
// by slip are shown read-only.
TEST(FormulariosManutencao, PaymentDialogOfACreditSaleEntryCardAndSlipSettings)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    const int n = vendaNoventa(db, "P", "N", "boleto", "S");
    funcoes::ExecuteSQL(f("INSERT INTO boletos (numero_venda, carteira, especie, dias_protesto) VALUES (:n, '17', 'DM', 5)"),
                        {{f(":n"), n}}, db);
    TFrmManutencaoVendas3 d(*PagamentoLancado::Abrir(db, n, 1));
    d.show();
    EXPECT_TRUE(d.configuraBoleto->isVisible());
    EXPECT_FALSE(d.tipoCartao->isVisible());
    d.valores.at(f("CARTAO"))->DefinirValor(Currency::fromInt(30));
    emit d.valores.at(f("CARTAO"))->valorAlterado();
    EXPECT_TRUE(d.tipoCartao->isVisible());
    EXPECT_TRUE(d.bandeiraCartao->isVisible());
    d.tipoCartao->setCurrentIndex(d.tipoCartao->findData(f("C")));
    emit d.tipoCartao->activated(d.tipoCartao->currentIndex());
    EXPECT_FALSE(d.tipoCartaoCredito->isVisible());  // the entry's card has no credit kind
    EXPECT_FALSE(d.parcelasCartao->isVisible());
    EXPECT_FALSE(d.listaParcelasCheque->isVisible());

    bool lido = false, semConfirmar = false;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<Boletos::TFrmConfiguracaoBoleto*>(QApplication::activeModalWidget());
        if (c) {
            lido = c->carteira->text() == f("17") && c->diasProtesto->value() == 5;
            semConfirmar = !c->confirmar->isEnabled();
            c->reject();
        }
    });
    d.ConfiguraBoletoClick();
    EXPECT_TRUE(lido);
    EXPECT_TRUE(semConfirmar);
    d.reject();
}

// The cheques of the payment change get their holder through the sale screen's holder dialog, and
// the holder columns are written with the cheques at confirmation.
TEST(FormulariosManutencao, PaymentDialogChequeHolder)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    const int n = vendaNoventa(db, "V", "N", "dinheiro", "90");
    TFrmManutencaoVendas3 d(*PagamentoLancado::Abrir(db, n, 1));
    d.show();
    EXPECT_FALSE(d.gradeCheques->isVisible());
    d.valores.at(f("DINHEIRO"))->DefinirValor(Currency());
    emit d.valores.at(f("DINHEIRO"))->valorAlterado();
    d.valores.at(f("CHEQUE_PRE"))->DefinirValor(Currency::fromInt(90));
    emit d.valores.at(f("CHEQUE_PRE"))->valorAlterado();
    d.listaParcelasCheque->setCurrentIndex(2);
    emit d.listaParcelasCheque->activated(2);
    ASSERT_TRUE(d.gradeCheques->isVisible());
    ASSERT_EQ(d.modeloCheques->rowCount(), 2);
    d.gradeCheques->setCurrentIndex(d.modeloCheques->index(1, 0));
    bool visto = false;
    QTimer::singleShot(0, [&] {
        PagamentoVenda::TFrmInclusaoVendas3* h = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<PagamentoVenda::TFrmInclusaoVendas3*>(w); c && c->isVisible()) h = c;
        if (!h) return;
        visto = true;
        h->Campo(f("TITULAR"))->setText(f("JOSE DA SILVA"));
        h->Campo(f("CPF_CNPJ_TITULAR"))->setText(f("123.456.789-09"));
        h->ConfirmarClick();
    });
    d.CadastrarChequeClick();
    ASSERT_TRUE(visto);
    EXPECT_EQ(d.modeloCheques->Linha(1)->Texto(f("titular")), f("JOSE DA SILVA"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT count(*) FROM vendas5 WHERE numero = :n"), {{f(":n"), n}}, db).toInt(), 0);
    d.ConfirmarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT string_agg(COALESCE(titular, '-') || ':' || dados || ':' || valor, ' ' ORDER BY pk) "
                                  "FROM vendas5 WHERE numero = :n"),
                                {{f(":n"), n}}, db)
                  .toString(),
              f("-:N:45.00 JOSE DA SILVA:S:45.00"));
}

namespace {

// A SAT device that issues every coupon asked and records the receipts printed.
struct EmissorConversao : FiscalEmitter {
    mutable QList<int> impressos;
    bool SATAtivo() const override { return true; }
    DocumentoFiscal EmitirSAT(QSqlDatabase, const PedidoDocumentoFiscal& p) const override
    {
        DocumentoFiscal d;
        d.situacao = DocumentoFiscal::Situacao::Autorizado;
        d.sat = true;
        d.numero = 4100 + p.numeroVenda;
        d.chave = f("CFe35260300000000000191599000000001000041001");
        d.xmlGerado = d.xmlTransmitido = f("<CFe/>");
        return d;
    }
    void ImprimirDocumento(QSqlDatabase, int numero, const std::function<bool(const QString&)>&) const override
    {
        impressos << numero;
    }
};

}  // namespace

// "Gerar venda fiscal": the converted sale is printed again with its coupon; a refused one is not.
TEST(FormulariosManutencao, FiscalConversionPrintsTheSaleAgain)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("DELETE FROM parametros_venda WHERE estacao = 1"), db);
    funcoes::ExecuteSQL(f("INSERT INTO parametros_venda (estacao, impressora, numero_vias, imprimir_automaticamente_fiscal) "
                          "VALUES (1, '00', 1, true)"),
                        db);
    const int numero = vendaNoventa(db, "V", "S", "np", "P");
    EmissorConversao emissor;
    DefinirEmissorFiscal(&emissor);
    TFrmManutencaoVendas lista(db, 1);
    lista.ListarVenda(numero);
    ASSERT_TRUE(lista.Atual());
    caixas.answer(true);
    lista.GerarFiscalClick();
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT np || numero_cfe FROM vendas1 WHERE numero = :n"), {{f(":n"), numero}}, db)
                  .toString(),
              f("S") + QString::number(4100 + numero));
    EXPECT_EQ(emissor.impressos, QList<int>{numero});
    // Already fiscal: refused, nothing printed.
    lista.ListarVenda(numero);
    lista.GerarFiscalClick();
    EXPECT_TRUE(caixas.shown().back().text == f("Está Venda já é fiscal!"));
    EXPECT_EQ(emissor.impressos.size(), 1);
    DefinirEmissorFiscal(nullptr);
}

namespace {

// The look-up open over the window, answered as the clerk does: the column chosen (an advanced
// look-up), the text typed into its field, the search run, the first row chosen (or, with no row,
// cancelled). The rows it showed are kept.
struct RespostaPesquisa {
    QString titulo;
    int linhas = -1;
    void agendar(const QString& texto, const QString& coluna = {})
    {
        QTimer::singleShot(0, [this, texto, coluna] {
            // modal over a modal window; opened by a key at the counter, the one shown
            auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget());
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!p && w->isVisible()) p = qobject_cast<shell::FrmPesquisa*>(w);
            if (!p) return;
            titulo = p->windowTitle();
            if (p->Colunas() && !coluna.isEmpty()) p->Colunas()->setCurrentIndex(p->Colunas()->findText(coluna));
            QTest::keyClicks(p->Campo(), texto);
            p->Pesquisar();
            linhas = p->Modelo()->rowCount();
            if (linhas > 0) {
                p->Grade()->setCurrentIndex(p->Grade()->model()->index(0, 0));
                p->accept();
            } else {
                p->reject();
            }
        });
    }
};

QString linhaItem(QSqlDatabase db, qint64 pk)
{
    return rowsTexto(db,
                     f("SELECT COALESCE(codigo_produto::text, '-') || '|' || COALESCE(nome_produto, '-') || '|' || "
                       "COALESCE(un, '-') || '|' || valor_un::numeric(14,2) || '|' || qtd::numeric(14,3) || '|' || "
                       "valor_total::numeric(14,2) || '|' || COALESCE(custo_un::numeric(14,2)::text, '-') || '|' || "
                       "COALESCE(aliquota, '-') FROM vendas2 WHERE pk = :p"),
                     {{f(":p"), pk}});
}

}  // namespace

// Rounding of the line value by the station's mode, and which cells a sale posted or not takes.
TEST(FormulariosManutencao, ItemLineValueAndEditableCellsByMode)
{
    struct Caso {
        const char *modo, *qtd, *valorUn, *esperado;
    };
    for (const Caso& c : {Caso{"T", "3", "0.333", "0.99"}, Caso{"A", "3", "0.333", "1.00"}, Caso{"A", "1", "0.125", "0.12"},
                          Caso{"A", "1", "0.135", "0.14"}, Caso{"N", "3", "0.333", "-"}}) {
        const auto v = ValorLinhaItem(Decimal::fromString(f(c.qtd)), Decimal::fromString(f(c.valorUn)), f(c.modo));
        EXPECT_EQ(v ? v->toString(2) : f("-"), f(c.esperado)) << c.modo << " " << c.qtd << " x " << c.valorUn;
    }
    Registro aberto, devolvido;
    aberto.Definir(f("devolvido"), f("N"));
    devolvido.Definir(f("devolvido"), f("S"));
    struct Celula {
        const Registro* item;
        bool lancada, alterarPreco;
        ColunaItemVenda coluna;
        bool editavel;
    };
    using K = ColunaItemVenda;
    for (const Celula& c : {Celula{&aberto, false, true, K::Codigo, true}, Celula{&aberto, false, true, K::ValorUn, true},
                            Celula{&aberto, false, false, K::ValorUn, false}, Celula{&aberto, false, false, K::Qtd, true},
                            Celula{&aberto, true, true, K::Codigo, false}, Celula{&aberto, true, true, K::ValorUn, false},
                            Celula{&aberto, true, true, K::Qtd, false}, Celula{&aberto, true, true, K::QtdDevolvida, true},
                            Celula{&devolvido, true, true, K::QtdDevolvida, false},
                            Celula{&devolvido, false, true, K::Codigo, false}, Celula{&aberto, false, true, K::Outra, false}}) {
        ParametrosItensAbertos p;
        p.alterarValorUn = c.alterarPreco;
        EXPECT_EQ(CelulaItemEditavel(*c.item, c.lancada, p, c.coluna), c.editavel)
            << int(c.coluna) << " lancada " << c.lancada << " preco " << c.alterarPreco;
    }
}

// An item of a sale not posted corrected in the items window as the clerk types: an inactive code
// refused and back into the code, a reference resolved to its product at the sale's price, the
// quantity with the line value truncated, the look-up's pick, the price table chosen (also by the Esc
// typed right behind the code) or missing, the kit hints; a row left without product is deleted on
// closing, and a posted sale takes nothing.
TEST(FormulariosManutencao, ItemOfAnOpenSaleCorrectedByCodeLookUpAndPriceTable)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("DELETE FROM parametros_venda WHERE estacao = 1; INSERT INTO parametros_venda (estacao, "
                          "permite_alterar_preco_un) VALUES (1, 'S'); DELETE FROM parametros_gerais_movimento WHERE estacao = "
                          "1; INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) VALUES (1, 'T')"),
                        db);
    funcoes::ExecuteSQL(
        f("INSERT INTO produtos (codigo, nome, un, ativo, preco_vista, preco_prazo, custo, aliquota, usa_tabela_preco, "
          "referencia1) VALUES (8841, 'LAPIS AZUL', 'UN', true, 2, 3, 1, 'T1', 'N', NULL), (8842, 'BORRACHA', 'UN', false, 1, 1, "
          "1, NULL, 'N', NULL), (8843, 'CADERNO', 'CX', true, 5, 6, 4, NULL, 'N', '7890001'), (8844, 'RESMA', 'PC', true, 30, 31, "
          "20, NULL, 'S', NULL), (8845, 'TONER', 'UN', true, 90, 91, 50, NULL, 'S', NULL) ON CONFLICT (codigo) DO UPDATE SET "
          "nome = EXCLUDED.nome, un = EXCLUDED.un, ativo = EXCLUDED.ativo, preco_vista = EXCLUDED.preco_vista, preco_prazo = "
          "EXCLUDED.preco_prazo, custo = EXCLUDED.custo, aliquota = EXCLUDED.aliquota, usa_tabela_preco = "
          "EXCLUDED.usa_tabela_preco, referencia1 = EXCLUDED.referencia1; DELETE FROM tabela_preco_produtos WHERE "
          "codigo_produto IN (8844, 8845); INSERT INTO nome_tabela_preco (nome, comissao) SELECT 'ATACADO', 2 WHERE NOT EXISTS "
          "(SELECT 1 FROM nome_tabela_preco WHERE nome = 'ATACADO'); INSERT INTO tabela_preco_produtos (codigo_produto, "
          "tabela, preco, qtd) VALUES (8844, 'ATACADO', 4.5, 10)"),
        db);
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', 'N', 1, 'DANI', 30, 30) "
                                      "RETURNING numero"),
                                    {{f(":d"), kDiaForm}}, db)
                        .toInt();
    const auto item = [&](const char* tipo) {
        return funcoes::ValorSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                   "desconto, tipo, devolvido) VALUES (:n, 8841, 'LAPIS AZUL', 'UN', 10, 3, 30, 0, :t, 'N') "
                                   "RETURNING pk"),
                                 {{f(":n"), n}, {f(":t"), f(tipo)}}, db)
            .toLongLong();
    };
    const qint64 pk = item("P");
    const qint64 kit = item("K");
    const qint64 kitVazio = item("K");
    funcoes::ExecuteSQL(f("INSERT INTO vendas2_kit (vendas2_pk, codigo_produto, qtd) VALUES (:k, 8843, 2), (:k, 8841, 1)"),
                        {{f(":k"), kit}}, db);

    TFrmManutencaoVendas2 itens(db, n, 1, f("MARIA"));
    itens.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&itens));
    QWindow* janela = itens.windowHandle();
    const auto digitar = [janela](const QString& texto) {
        for (QChar c : texto) QTest::keyClick(janela, c.toLatin1());
        QTest::keyClick(janela, Qt::Key_Return);
    };
    const auto linha = [&](qint64 chave) {
        for (int r = 0; r < itens.modelo->rowCount(); ++r)
            if (itens.modelo->Linha(r)->Inteiro(f("pk")) == chave) return r;
        return -1;
    };
    const auto celula = [&](qint64 chave, int coluna) {
        itens.grade->setFocus();
        itens.grade->setCurrentIndex(itens.modelo->index(linha(chave), coluna));
    };
    const auto editando = [&] {
        QWidget* w = QApplication::focusWidget();
        return qobject_cast<QLineEdit*>(w) && w->parentWidget() == itens.grade->viewport();
    };

    // an inactive product's code: refused, the item cleared, back into the code cell
    celula(pk, 0);
    digitar(f("8842"));
    EXPECT_EQ(caixas.last().text, f("Código não encontrado!"));
    EXPECT_EQ(linhaItem(db, pk), f("-|-|-|0.00|3.000|0.00|-|-"));
    EXPECT_TRUE(editando());
    EXPECT_EQ(itens.grade->currentIndex().column(), 0);
    EXPECT_EQ(itens.status->text(), f("Tecle [F6] Para Pesquisar"));
    // a reference typed into the open cell: its product at the cash price, the line truncated
    digitar(f("7890001"));
    EXPECT_EQ(linhaItem(db, pk), f("8843|CADERNO|CX|5.00|3.000|15.00|4.00|-"));
    EXPECT_EQ(itens.grade->currentIndex().column(), 2);  // two cells on
    EXPECT_FALSE(editando());
    // price and quantity: 0,333 x 3,00 truncated to 0,99
    celula(pk, 3);
    digitar(f("3"));
    celula(pk, 4);
    digitar(f("0,333"));
    EXPECT_EQ(linhaItem(db, pk), f("8843|CADERNO|CX|3.00|0.333|0.99|4.00|-"));
    // letters never reach the code cell
    celula(pk, 0);
    QTest::keyClick(janela, '1');
    QTest::keyClick(janela, 'x');
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_EQ(linhaItem(db, pk), f("8843|CADERNO|CX|3.00|0.333|0.99|4.00|-"));
    // F6 in the code cell: "Pesquisa De Produtos" by name, the pick at the cash price, on to "Valor UN"
    celula(pk, 0);
    RespostaPesquisa pesquisa;
    pesquisa.agendar(f("LAPIS AZ"));
    QTest::keyClick(janela, Qt::Key_F6);
    EXPECT_EQ(pesquisa.titulo, f("Pesquisa De Produtos"));
    EXPECT_EQ(pesquisa.linhas, 1);
    EXPECT_EQ(linhaItem(db, pk), f("8841|LAPIS AZUL|UN|2.00|0.333|0.66|1.00|T1"));
    EXPECT_EQ(itens.grade->currentIndex().column(), 3);
    EXPECT_TRUE(editando());
    QTest::keyClick(janela, Qt::Key_Escape);
    // a product sold by price table: the table's price and quantity chosen in the picker
    QStringList precos;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto* t = qobject_cast<TFrmTabelaPrecos*>(&d);
        if (!t) return int(QDialog::Rejected);
        precos << t->TabelaPrecos()->Valor(0, f("tabela")).toString();
        d.show();
        if (auto* g = d.findChild<QTableView*>()) g->setCurrentIndex(g->model()->index(0, 0));
        return int(QDialog::Accepted);
    };
    celula(pk, 0);
    digitar(f("8844"));
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(precos, QStringList{f("ATACADO")});
    EXPECT_EQ(linhaItem(db, pk), f("8844|RESMA|PC|4.50|10.000|45.00|20.00|T1"));
    // one without a table: the message and the item cleared
    celula(pk, 0);
    digitar(f("8845"));
    EXPECT_EQ(caixas.last().text, f("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
    EXPECT_EQ(linhaItem(db, pk), f("-|-|-|0.00|10.000|0.00|-|-"));
    // the code, its Enter and the Esc that picks the table's row, typed ahead of the picker
    celula(pk, 0);
    qvrtest::Balconista balconista(janela, f("8844 Return Esc"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_TRUE(itens.isVisible());
    EXPECT_EQ(linhaItem(db, pk), f("8844|RESMA|PC|4.50|10.000|45.00|20.00|-"));
    // left without a product again, for the closing below
    celula(pk, 0);
    digitar(f("8845"));
    EXPECT_EQ(linhaItem(db, pk), f("-|-|-|0.00|10.000|0.00|-|-"));
    // the kits' hints
    EXPECT_EQ(itens.modelo->data(itens.modelo->index(linha(kit), 1), Qt::ToolTipRole).toString(),
              f("8841 - LAPIS AZUL - 1,00\r8843 - CADERNO - 2,00"));
    EXPECT_FALSE(itens.modelo->data(itens.modelo->index(linha(kit), 1), Qt::DecorationRole).isNull());
    EXPECT_EQ(itens.modelo->data(itens.modelo->index(linha(kitVazio), 1), Qt::ToolTipRole).toString(),
              f("Nenhum produto vinculado ao kit."));
    EXPECT_FALSE(itens.modelo->data(itens.modelo->index(linha(pk), 1), Qt::ToolTipRole).isValid());
    // closing deletes the row left without a product
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_FALSE(itens.isVisible());
    EXPECT_EQ(rowsTexto(db, f("SELECT count(*) FROM vendas2 WHERE numero = :n"), {{f(":n"), n}}), f("2"));

    // posted: the cells are closed and a change that reaches the rules is refused, the row as it was
    funcoes::ExecuteSQL(f("UPDATE vendas1 SET lancado = 'S' WHERE numero = :n"), {{f(":n"), n}}, db);
    TFrmManutencaoVendas2 lancada(db, n, 1, f("MARIA"));
    const int r = [&] {
        for (int i = 0; i < lancada.modelo->rowCount(); ++i)
            if (lancada.modelo->Linha(i)->Inteiro(f("pk")) == kit) return i;
        return -1;
    }();
    for (int coluna : {0, 3, 4}) EXPECT_FALSE(lancada.modelo->flags(lancada.modelo->index(r, coluna)) & Qt::ItemIsEditable);
    EXPECT_TRUE(lancada.modelo->flags(lancada.modelo->index(r, 7)) & Qt::ItemIsEditable);
    AtendenteItens nenhum;
    const ResultadoItemAberto recusa = DefinirCodigoItem(db, n, kit, f("8843"), LerParametrosItensAbertos(db, 1), nenhum);
    EXPECT_FALSE(recusa.aceito);
    EXPECT_FALSE(recusa.mensagem.isEmpty());
    EXPECT_FALSE(EditarValorItem(db, n, kit, CampoItemAberto::Qtd, f("9"), LerParametrosItensAbertos(db, 1)).aceito);
    EXPECT_EQ(linhaItem(db, kit), f("8841|LAPIS AZUL|UN|10.00|3.000|30.00|-|-"));
}

// "[F6] - Pesquisar" of the list as the clerk uses it: F6, the menu's letter, the search window
// typed into and its first row chosen; each search lists what it found alone.
TEST(FormulariosManutencao, ListSearchesByCustomerProductAndSale)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    platform::ScriptedMessageBox caixas;
    funcoes::ExecuteSQL(f("INSERT INTO clientes (codigo, nome, ativo) VALUES (871, 'HELENA PESQUISADA', true), (872, "
                          "'OTAVIO', true) ON CONFLICT (codigo) DO UPDATE SET nome = EXCLUDED.nome, ativo = true"),
                        db);
    const auto venda = [&](int cliente, const char* nome, const char* lancado, const QDate& d) {
        return funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                   "nome_cliente, sub_total, total) VALUES (:d, '10:00', 1, 'V', 'P', :l, :c, :nome, 4, 4) "
                                   "RETURNING numero"),
                                 {{f(":d"), d}, {f(":l"), f(lancado)}, {f(":c"), cliente}, {f(":nome"), f(nome)}}, db)
            .toInt();
    };
    const int helena1 = venda(871, "HELENA PESQUISADA", "S", kDiaForm);
    const int helena2 = venda(871, "HELENA PESQUISADA", "N", kDiaForm.addDays(-2));
    venda(871, "HELENA PESQUISADA", "S", kDiaForm.addDays(-30));  // outside the period
    const int otavio = venda(872, "OTAVIO", "S", kDiaForm.addDays(-1));
    const int semResposta = venda(872, "OTAVIO", "E", kDiaForm);
    funcoes::ExecuteSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total) VALUES "
                          "(:n, 8851, 'GRAMPEADOR PESQUISADO', 'UN', 4, 1, 4)"),
                        {{f(":n"), otavio}}, db);

    TFrmManutencaoVendas lista(db, 1);
    lista.show();
    lista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    const auto numeros = [&] {
        QStringList v;
        for (int i = 0; i < lista.modelo->rowCount(); ++i) v << lista.modelo->Linha(i)->Texto(f("numero"));
        return v;
    };
    QStringList menus;
    // F6 opens the menu; the letter picks the search; the search window is answered in its turn
    const auto pesquisar = [&](char letra, RespostaPesquisa& resposta, const QString& texto, const QString& coluna) {
        lista.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
        QTimer::singleShot(0, [&, letra, texto, coluna] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            QStringList acoes;
            for (QAction* a : m->actions()) acoes << a->text();
            menus << acoes.join(u'|');
            resposta.agendar(texto, coluna);
            QTest::keyClick(m, letra);
        });
        QTest::keyClick(lista.grade, Qt::Key_F6);
    };
    RespostaPesquisa clientes;
    pesquisar('c', clientes, f("HELENA PESQ"), f("Nome"));
    EXPECT_EQ(menus, QStringList{f("&Clientes|&Produtos|&Vendas")});
    EXPECT_EQ(clientes.titulo, f("Pesquisa de Clientes"));
    EXPECT_EQ(clientes.linhas, 1);
    EXPECT_EQ(numeros(), (QStringList{QString::number(helena1), QString::number(helena2)}));
    RespostaPesquisa produtos;
    pesquisar('p', produtos, f("GRAMPEADOR PESQ"), {});
    EXPECT_EQ(produtos.titulo, f("Pesquisa De Produtos"));
    EXPECT_EQ(produtos.linhas, 1);
    EXPECT_EQ(numeros(), QStringList{QString::number(otavio)});
    RespostaPesquisa vendas;
    pesquisar('v', vendas, QString::number(helena2), f("Lançamento"));
    EXPECT_EQ(vendas.titulo, f("Pesquisa De Vendas"));
    EXPECT_EQ(numeros(), QStringList{QString::number(helena2)});
    // a sale without an NFC-e answer is found by no search
    RespostaPesquisa nenhuma;
    pesquisar('v', nenhuma, QString::number(semResposta), f("Lançamento"));
    EXPECT_EQ(nenhuma.linhas, 0);
    EXPECT_EQ(numeros(), QStringList{QString::number(helena2)});
    // as the clerk types, ahead of the windows: F6, the menu's letter, then the product's name, F6
    // to search and Alt+C to choose, before the search window has the focus
    qvrtest::Balconista balconista(lista.windowHandle(), f("F6 p ~100 GRAMPEADOR F6 Alt+C ~200"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_EQ(numeros(), QStringList{QString::number(otavio)});
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
}

// Store credit of a return given to another customer chosen in the shared customer search: the
// credit goes to that customer and the return's text names them.
TEST(FormulariosManutencao, ReturnCreditForAnotherCustomerThroughTheCustomerSearch)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider provedor{{f("Recibo")}, f("Recibo")};
    platform::Printers::setProvider(&provedor);
    platform::CaptureSink captura;
    funcoes::ExecuteSQL(f("INSERT INTO clientes (codigo, nome, ativo, credito_compra) VALUES (881, 'ROSA BENEFICIADA', true, "
                          "0) ON CONFLICT (codigo) DO UPDATE SET credito_compra = 0, ativo = true; INSERT INTO produtos "
                          "(codigo, nome, un, ativo, estoque) VALUES (8861, 'AGENDA', 'UN', true, 5) ON CONFLICT (codigo) DO "
                          "UPDATE SET estoque = 5"),
                        db);
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total, dinheiro) VALUES (:d, '10:00', 1, 'V', 'P', 'S', 1, "
                                      "'DANI', 12, 12, 12) RETURNING numero"),
                                    {{f(":d"), kDiaForm}}, db)
                        .toInt();
    funcoes::ExecuteSQL(f("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, desconto) "
                          "VALUES (:n, 8861, 'AGENDA', 'UN', 12, 1, 12, 0)"),
                        {{f(":n"), n}}, db);
    TFrmManutencaoVendas2 itens(db, n, 1, f("MARIA"));
    // every item; confirm; store credit; for another customer
    for (bool b : {true, true, true, true}) caixas.answer(b);
    RespostaPesquisa cliente;
    cliente.agendar(f("ROSA BENEF"), f("Nome"));
    itens.DevolverTodosClick();
    EXPECT_EQ(cliente.titulo, f("Pesquisa de Clientes"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 881"), {}, db)
                  .toString(),
              f("12.00"));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT devolvido FROM vendas2 WHERE numero = :n"), {{f(":n"), n}}, db).toString(), f("S"));
    EXPECT_TRUE(funcoes::ValorSQL(f("SELECT count(*) FROM log WHERE operacao LIKE :t"),
                                  {{f(":t"), f("%GEROU CRÉDITO PARA O CLIENTE \"881/ROSA BENEFICIADA\"%")}}, db)
                    .toInt() > 0)
        << rowsTexto(db, f("SELECT operacao FROM log ORDER BY pk DESC LIMIT 1"), {}).toStdString();
    platform::Printers::setProvider(nullptr);
}

// The notes of a sale changed by another station after the list was read: the notes window opens
// on what the sale holds now, so the clerk's line is written beside the other station's, not over it;
// a note typed ahead of the window, as its command opens it, is its own.
TEST(FormulariosManutencao, NotesChangedByAnotherStationSinceTheListWasRead)
{
    QSqlDatabase db = bancoForm();
    funcoes::vParametrosEstacao = f("1");
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kDiaForm, QTime(11, 0)); });
    platform::ScriptedMessageBox caixas;
    const int n = funcoes::ValorSQL(f("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total, obs1, obs2) VALUES (:d, '10:00', 1, 'V', 'P', 'N', 1, "
                                      "'NOTAS', 4, 4, 'ENTREGAR', 'LIGAR') RETURNING numero"),
                                    {{f(":d"), kDiaForm}}, db)
                      .toInt();
    TFrmManutencaoVendas lista(db, 1);
    lista.show();
    lista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    lista.ListarVenda(n);
    ASSERT_EQ(lista.modelo->rowCount(), 1);
    // the other station's note, written after this list was read
    {
        QSqlDatabase outra = qvrtest::openConnection(f("notas_outra_estacao"));
        ASSERT_TRUE(GravarObservacoes(outra, n, {f("ENTREGAR"), f("LIGAR ANTES DAS 10H"), QString(), QString()}));
    }
    QStringList vistos;
    funcoes::gExecutarModal = [&](QDialog& d) {
        d.show();
        const QList<QLineEdit*> campos = d.findChildren<QLineEdit*>();
        for (QLineEdit* c : campos) vistos << c->text();
        if (campos.size() < 4) return int(QDialog::Rejected);
        campos[2]->setFocus();
        QTest::keyClicks(campos[2], f("TROCAR LENTE"));
        return int(QDialog::Accepted);
    };
    lista.acaoObservacoes->trigger();
    funcoes::gExecutarModal = {};
    EXPECT_EQ(vistos, (QStringList{f("ENTREGAR"), f("LIGAR ANTES DAS 10H"), QString(), QString()}));
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT obs1 || '|' || obs2 || '|' || obs3 FROM vendas1 WHERE numero = :n"), {{f(":n"), n}}, db)
                  .toString(),
              f("ENTREGAR|LIGAR ANTES DAS 10H|TROCAR LENTE"));
    // the fourth note typed right behind the command, confirmed by Alt+C, before the notes window
    // has the focus
    QApplication::setActiveWindow(&lista);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    lista.grade->setFocus();
    QTimer::singleShot(0, &lista, [&lista] { lista.acaoObservacoes->trigger(); });
    qvrtest::Balconista balconista(lista.windowHandle(), f("Tab Tab Tab ADIADO Alt+C ~200"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_EQ(funcoes::ValorSQL(f("SELECT obs3 || '|' || obs4 FROM vendas1 WHERE numero = :n"), {{f(":n"), n}}, db).toString(),
              f("TROCAR LENTE|ADIADO"));
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
}
