// The slip windows offscreen: the creation window writes nothing while its settings are not
// confirmed and makes the slip once they are; the settings dialog refuses a confirmation without an
// account; the desk lists the new slip and writes its remittance. PNGs go to QVR_CAPTURAS.
#include "finance/slips/ui/frm_boletos.h"
#include "finance/slips/ui/frm_criacao_boletos.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/editor_valor.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Boletos;

namespace {

QSqlDatabase bancoForma()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("boletos_formas"));
    return db;
}

int contarForma(const QString& sql) { return funcoes::ValorSQL(sql, {}, bancoForma()).toInt(); }

void capturarForma(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (!pasta.isEmpty()) w.grab().save(QDir(pasta).filePath(nome));
}

// Station 1's slip settings over `pasta`, no live slip left by an earlier test, and a new account of
// that name and number: its code.
int contaDaCriacao(const QTemporaryDir& pasta, const QString& nome, const QString& numero)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE boletos SET excluido = true; DELETE FROM parametros_boleto WHERE estacao = 1"),
                        bancoForma());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_boleto (estacao, cnab, path_bancos) VALUES (1, 400, :p)"),
                        {{QStringLiteral(":p"), pasta.path()}}, bancoForma());
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, n_conta, "
                                            "digito_conta, codigo_cedente, codigo_convenio, pessoa, cpf_cnpj, "
                                            "nosso_numero_inicial) VALUES (:n, 'BRADESCO', '1234', '5', :c, '6', '4455667', "
                                            "'4455667', 'J', '11222333000181', 0) RETURNING codigo"),
                             {{QStringLiteral(":n"), nome}, {QStringLiteral(":c"), numero}}, bancoForma())
        .toInt();
}

}  // namespace

TEST(BoletosFormas, CreationAsksTheSettingsFirstThenTheDeskSendsIt)
{
    QTemporaryDir pasta;
    const int conta = contaDaCriacao(pasta, QStringLiteral("LOJA"), QStringLiteral("77777"));
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, cep) VALUES (601, 'ANA', 'F', "
                                       "'12345678909', '80000-000') ON CONFLICT DO NOTHING; INSERT INTO receber "
                                       "(codigo_cliente, nome_cliente, emissao, vencimento, abc, valor, recebido, "
                                       "gerar_boleto) VALUES (601, 'ANA', '2026-04-01', '2026-05-10', '1/1', 42.00, 'N', 'N')"),
                        bancoForma());
    platform::ScriptedMessageBox caixas;
    {
        // Esc, wherever the focus is (the receivables' list), closes the window
        TFrmCriaListaBoletos fechar(bancoForma(), 1, [] { return QDate(2026, 4, 15); });
        fechar.show();
        fechar.contas->setFocus();
        QTest::keyClick(fechar.contas, Qt::Key_Escape);
        EXPECT_FALSE(fechar.isVisible());
    }
    TFrmCriaListaBoletos f(bancoForma(), 1, [] { return QDate(2026, 4, 15); });
    f.resize(1000, 640);
    f.show();
    auto linhaDe601 = [&] {
        for (int i = 0; i < f.contas->rowCount(); ++i)
            if (f.contas->item(i, 1)->text() == QLatin1String("601")) return i;
        return -1;
    };
    // The window opens on every open receivable; a period ending before the due date hides it.
    EXPECT_TRUE(f.todas->isChecked());
    EXPECT_FALSE(f.ate->isEnabled());
    ASSERT_GE(linhaDe601(), 0);
    QTest::mouseClick(f.periodo, Qt::LeftButton);
    ASSERT_TRUE(f.ate->isEnabled());
    f.ate->setDate(QDate(2026, 4, 30));
    QTest::mouseClick(f.filtrar, Qt::LeftButton);
    EXPECT_LT(linhaDe601(), 0);
    f.ate->setDate(QDate(2026, 5, 31));
    QTest::mouseClick(f.filtrar, Qt::LeftButton);
    const int linha = linhaDe601();
    ASSERT_GE(linha, 0);
    const int antes = f.contas->rowCount();
    f.AdicionarLinha(linha);
    EXPECT_EQ(f.lista->rowCount(), 1);
    EXPECT_EQ(f.contas->rowCount(), antes - 1);  // moved into the list, hidden above

    // The settings dialog cancelled: nothing is written.
    f.pedirAjustes = [] { return std::optional<AjustesBoleto>(); };
    const int boletos = contarForma(QStringLiteral("SELECT COUNT(*) FROM boletos"));
    QTest::mouseClick(f.criar, Qt::LeftButton);
    EXPECT_EQ(contarForma(QStringLiteral("SELECT COUNT(*) FROM boletos")), boletos);

    // The dialog itself refuses a confirmation without an account, then confirms with one.
    FonteAjustesMemoria fonte;
    TFrmConfiguracaoBoleto dlg(bancoForma(), 1, fonte);
    dlg.show();
    QTest::mouseClick(dlg.confirmar, Qt::LeftButton);
    EXPECT_FALSE(fonte.Atual().has_value());
    EXPECT_EQ(caixas.last().text, "Selecione a conta bancária do boleto!");
    dlg.conta->setCurrentIndex(dlg.conta->findData(conta));
    // The account list names its columns: the agency's digit is labelled as such, never read as the account's.
    EXPECT_EQ(dlg.conta->currentText(), "Nº Conta 77777 - Digito AG. 5 - LOJA - BRADESCO");
    const QAbstractItemModel* contas = dlg.conta->model();
    QStringList cabecalhos;
    for (int c = 1; c < contas->columnCount(); ++c) cabecalhos << contas->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(cabecalhos.join(u'|'), "Nº  Conta|Digito AG.|Conta|Banco");
    EXPECT_EQ(contas->index(dlg.conta->currentIndex(), 2).data().toString(), "5");
    dlg.diasMulta->setValue(1);
    dlg.jurosMora->setText(QStringLiteral("2"));
    // A modality of the bank's own, typed (Banestes's key takes one character; the list offers "01").
    ASSERT_TRUE(dlg.modalidade->isEditable());
    dlg.modalidade->setFocus();
    dlg.modalidade->lineEdit()->selectAll();
    QTest::keyClicks(dlg.modalidade->lineEdit(), QStringLiteral("2"));
    capturarForma(dlg, QStringLiteral("configuracao-boleto.png"));
    // Enter in a field moves to the next one: it confirms nothing
    const int avisos = caixas.count();
    QApplication::setActiveWindow(&dlg);
    dlg.localPagamento->setFocus();
    QTest::keyClick(dlg.localPagamento, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(QApplication::focusWidget(), dlg.localPagamento);
    EXPECT_FALSE(fonte.Atual().has_value());
    EXPECT_EQ(caixas.count(), avisos);
    QTest::mouseClick(dlg.confirmar, Qt::LeftButton);
    ASSERT_TRUE(fonte.Atual().has_value());
    EXPECT_EQ(fonte.Atual()->codigoConta, conta);
    EXPECT_EQ(fonte.Atual()->jurosMora, Decimal::fromString(u"2"));
    EXPECT_EQ(fonte.Atual()->modalidade, "2");

    f.pedirAjustes = [&] { return fonte.Atual(); };
    f.vencimento->setDate(QDate(2026, 6, 20));  // one slip for the list, due on the typed date
    caixas.answer(false);  // no print
    caixas.answer(false);  // no other slip
    QTest::mouseClick(f.criar, Qt::LeftButton);
    EXPECT_EQ(contarForma(QStringLiteral("SELECT COUNT(*) FROM boletos")), boletos + 1);
    EXPECT_EQ(contarForma(QStringLiteral("SELECT COUNT(*) FROM receber WHERE codigo_cliente = 601 AND gerar_boleto = 'S' "
                                         "AND nosso_numero = 1")),
              1);

    TFrmGerarBoletos mesa(bancoForma(), 1);
    mesa.resize(1000, 600);
    mesa.show();
    // each Alt+letter presses one button: "&Incluir Boletos" is never taken by another
    QMap<QChar, QString> letras;
    for (const QPushButton* b : mesa.findChildren<QPushButton*>()) {
        const qsizetype i = b->text().indexOf(u'&');
        if (i < 0 || i + 1 >= b->text().size()) continue;
        const QChar letra = b->text().at(i + 1).toLower();
        EXPECT_FALSE(letras.contains(letra)) << qPrintable(b->text() + QStringLiteral(" / ") + letras.value(letra));
        letras.insert(letra, b->text());
    }
    EXPECT_EQ(letras.value(u'i'), QStringLiteral("&Incluir Boletos"));
    ASSERT_EQ(mesa.grade->rowCount(), 1);
    EXPECT_EQ(mesa.grade->item(0, 6)->text(), "42,00");  // the amount as the user reads amounts
    EXPECT_EQ(mesa.grade->item(0, 5)->text(), "20/06/2026");  // the slip's own due date, not the receivable's
    EXPECT_EQ(mesa.naoGerados->text(), "Boletos que não foram gerados: 1");
    capturarForma(mesa, QStringLiteral("gerar-boletos.png"));
    caixas.answer(true);
    QTest::mouseClick(mesa.confirmar, Qt::LeftButton);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Remessa gerada com sucesso !"))) << caixas.last().text.toStdString();
    EXPECT_EQ(mesa.naoGerados->text(), "Boletos que não foram gerados: 0");
    EXPECT_EQ(contarForma(QStringLiteral("SELECT COUNT(*) FROM boletos WHERE remessa_gerada = 'S' AND excluido = false")), 1);
}

// The slips' creation whose commit's answer is lost, the connection then not made again (the server
// out of reach), the server having written them: the clerk reads that whether they were made is not
// known and what to check, never "Ocorreu um erro inesperado"; the list stays and nothing is printed.
TEST(BoletosFormas, CreationWhoseOutcomeIsUnknownSaysSoAndKeepsTheList)
{
    QTemporaryDir pasta;
    const int conta = contaDaCriacao(pasta, QStringLiteral("INCERTA"), QStringLiteral("77778"));
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, cep) VALUES (602, 'BIA', 'F', "
                                       "'12345678909', '80000-000') ON CONFLICT DO NOTHING"),
                        bancoForma());
    const int lancamento = funcoes::ValorSQL(
                               QStringLiteral("INSERT INTO receber "
                                              "(codigo_cliente, nome_cliente, emissao, vencimento, abc, valor, recebido, "
                                              "gerar_boleto) VALUES (602, 'BIA', '2026-04-01', '2026-05-10', '1/1', 43.00, "
                                              "'N', 'N') RETURNING lancamento"),
                               {}, bancoForma())
                               .toInt();
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("boletos_incertos"), [&](QSqlDatabase db) {
        TFrmCriaListaBoletos f(db, 1, [] { return QDate(2026, 4, 15); });
        f.show();
        int linha = -1;
        for (int i = 0; i < f.contas->rowCount(); ++i)
            if (f.contas->item(i, 1)->text() == QLatin1String("602")) linha = i;
        ASSERT_GE(linha, 0);
        f.AdicionarLinha(linha);
        ASSERT_EQ(f.lista->rowCount(), 1);
        f.pedirAjustes = [&] {
            AjustesBoleto a = PadroesDaEstacao(bancoForma(), 1);
            a.codigoConta = conta;
            return std::optional<AjustesBoleto>(a);
        };
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        QTest::mouseClick(f.criar, Qt::LeftButton);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(f.lista->rowCount(), 1);  // the list stays for the check
    });
    ASSERT_EQ(caixas.count(), 1);  // no question to print
    const QString m = caixas.last().text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto os boletos eram gerados e não pôde "
                                            "ser refeita: não se sabe se eles foram gerados.")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral(" Confira "))) << m.toStdString();
    EXPECT_EQ(contarForma(QStringLiteral("SELECT COUNT(*) FROM receber WHERE lancamento = %1 AND gerar_boleto = 'S'").arg(lancamento)),
              1);
}

// The creation window's filter as the user types it: a customer code shows its name (an unknown one
// is refused), the period reads the issue or the due date, and "Receitas Fixas" asks for the
// department and lists its fixed revenues' receivables, all, the active or the inactive ones.
TEST(BoletosFormas, CreationFilterByCustomerDateAndDepartmentsFixedRevenues)
{
    funcoes::ExecuteSQL(QStringLiteral(
                            "INSERT INTO clientes (codigo, nome, pessoa) VALUES (611, 'BRUNA', 'F') ON CONFLICT DO NOTHING; "
                            "INSERT INTO departamentos (codigo, nome) VALUES (71, 'ESCOLA') ON CONFLICT DO NOTHING"),
                        bancoForma());
    const auto fixa = [](const char* ativo) {
        return funcoes::ValorSQL(QStringLiteral("INSERT INTO receitasfixas (codigo_cliente, nome_cliente, valor, ativo, "
                                                "codigo_departamento) VALUES (611, 'BRUNA', 50, :a, 71) RETURNING id"),
                                 {{QStringLiteral(":a"), QString::fromLatin1(ativo)}}, bancoForma())
            .toInt();
    };
    const int ativa = fixa("S"), inativa = fixa("N");
    const auto receber = [](const char* emissao, const char* venc, QVariant receita) {
        return funcoes::ValorSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, abc, "
                                                "valor, recebido, gerar_boleto, id_receitafixa) VALUES (611, 'BRUNA', "
                                                "CAST(:e AS date), CAST(:v AS date), '1/1', 50, 'N', 'N', :r) RETURNING "
                                                "lancamento"),
                                 {{QStringLiteral(":e"), QString::fromLatin1(emissao)},
                                  {QStringLiteral(":v"), QString::fromLatin1(venc)},
                                  {QStringLiteral(":r"), receita}},
                                 bancoForma())
            .toInt();
    };
    const int doAtivo = receber("2026-03-01", "2026-04-10", ativa);
    const int doInativo = receber("2026-03-20", "2026-05-10", inativa);
    const int avulso = receber("2026-04-05", "2026-06-10", QVariant(QMetaType(QMetaType::Int)));

    platform::ScriptedMessageBox caixas;
    TFrmCriaListaBoletos f(bancoForma(), 1, [] { return QDate(2026, 4, 15); });
    f.resize(1000, 640);
    f.show();
    const auto listados = [&] {
        QList<int> l;
        for (int i = 0; i < f.contas->rowCount(); ++i) l << f.contas->item(i, 0)->text().toInt();
        return l;
    };
    const auto digitar = [&](QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    };

    EXPECT_EQ(f.nomeCliente->text(), "TODOS");
    // Enter leaves the code for the next control once the code is found; a code not found keeps it
    QApplication::setActiveWindow(&f);
    digitar(f.cliente, QStringLiteral("99999"));
    EXPECT_EQ(caixas.last().text, "Código não encontrado!");
    EXPECT_TRUE(f.cliente->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f.cliente);
    EXPECT_EQ(f.status->currentMessage(), "Tecle [F6] Para Pesquisar");  // the code's hint while it has the focus
    digitar(f.cliente, QStringLiteral("611"));
    EXPECT_EQ(f.nomeCliente->text(), "BRUNA");
    EXPECT_NE(QApplication::focusWidget(), f.cliente);
    EXPECT_EQ(f.status->currentMessage(), QString());
    QTest::mouseClick(f.filtrar, Qt::LeftButton);
    EXPECT_EQ(listados(), (QList<int>{doAtivo, doInativo, avulso}));

    // the period of March: by due date nothing, by issue date the two fixed revenues
    QTest::mouseClick(f.periodo, Qt::LeftButton);
    f.de->setDate(QDate(2026, 3, 1));
    f.ate->setDate(QDate(2026, 3, 31));
    EXPECT_TRUE(f.porVencimento->isChecked());
    QTest::mouseClick(f.filtrar, Qt::LeftButton);
    EXPECT_TRUE(listados().isEmpty());
    QTest::mouseClick(f.porEmissao, Qt::LeftButton);
    QTest::mouseClick(f.filtrar, Qt::LeftButton);
    EXPECT_EQ(listados(), (QList<int>{doAtivo, doInativo}));
    QTest::mouseClick(f.todas, Qt::LeftButton);

    EXPECT_FALSE(f.departamento->isEnabled());
    QTest::mouseClick(f.receitasFixas, Qt::LeftButton);
    ASSERT_TRUE(f.departamento->isEnabled());
    const int avisos = caixas.count();
    QTest::mouseClick(f.filtrar, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), avisos + 1);
    EXPECT_EQ(caixas.last().text, "Código departamento não foi informado!");
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.departamento);
    digitar(f.departamento, QStringLiteral("71"));
    EXPECT_EQ(f.nomeDepartamento->text(), "ESCOLA");
    const struct {
        QRadioButton* situacao;
        QList<int> lancamentos;
    } casos[] = {{f.fixasTodas, {doAtivo, doInativo}}, {f.fixasAtivas, {doAtivo}}, {f.fixasDesativas, {doInativo}}};
    for (const auto& k : casos) {
        QTest::mouseClick(k.situacao, Qt::LeftButton);
        QTest::mouseClick(f.filtrar, Qt::LeftButton);
        EXPECT_EQ(listados(), k.lancamentos) << qPrintable(k.situacao->text());
    }
}

// The account list opened as the user opens it: its rows show under the captions and a click on
// one picks that account.
TEST(BoletosFormas, AccountPickedWithTheMouseInTheOpenList)
{
    const int conta = funcoes::ValorSQL(QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, "
                                                       "digito_agencia, n_conta) VALUES ('MERCADO', 'BANCO DO BRASIL', "
                                                       "'4321', '3', '56789') RETURNING codigo"),
                                        {}, bancoForma())
                            .toInt();
    FonteAjustesMemoria fonte;
    TFrmConfiguracaoBoleto dlg(bancoForma(), 1, fonte);
    dlg.show();
    auto* lista = qobject_cast<QTableView*>(dlg.conta->view());
    ASSERT_NE(lista, nullptr);
    const int linha = dlg.conta->findData(conta);
    ASSERT_GT(linha, 0);
    dlg.conta->showPopup();
    QCoreApplication::processEvents();
    ASSERT_TRUE(lista->isVisible());
    const QRect celula = lista->visualRect(dlg.conta->model()->index(linha, 3));
    EXPECT_TRUE(lista->viewport()->rect().contains(celula)) << "list height " << lista->viewport()->height();
    capturarForma(*lista->window(), QStringLiteral("configuracao-boleto-contas.png"));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, celula.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.conta->currentIndex(), linha);
    EXPECT_EQ(dlg.conta->currentText(), "Nº Conta 56789 - Digito AG. 3 - MERCADO - BANCO DO BRASIL");
}

TEST(BoletosFormas, EscClosesAndEnterMovesOnInTheSlipWindows)
{
    platform::ScriptedMessageBox caixas;
    // {window, the field the cursor starts in}
    const std::function<std::pair<std::unique_ptr<QWidget>, QWidget*>()> janelas[] = {
        [] {
            auto w = std::make_unique<TFrmGerarBoletos>(bancoForma(), 1);
            QWidget* campo = w->exibirNaoGerados;
            return std::pair<std::unique_ptr<QWidget>, QWidget*>{std::move(w), campo};
        },
        [] {
            auto w = std::make_unique<TFrmLerArquivoRetornoBoletos>(bancoForma(), 1);
            QWidget* campo = w->banco;
            return std::pair<std::unique_ptr<QWidget>, QWidget*>{std::move(w), campo};
        },
        [] {
            auto w = std::make_unique<TFrmImportaArqBoletos>(bancoForma());
            QWidget* campo = w->arquivo;
            return std::pair<std::unique_ptr<QWidget>, QWidget*>{std::move(w), campo};
        },
    };
    for (const auto& abrir : janelas) {
        auto [janela, campo] = abrir();
        SCOPED_TRACE(janela->objectName().toStdString());
        janela->show();
        QApplication::setActiveWindow(janela.get());
        campo->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), campo);
        EXPECT_TRUE(janela->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    }
    EXPECT_EQ(caixas.count(), 0);
}
