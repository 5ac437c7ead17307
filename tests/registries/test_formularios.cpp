// The registry forms offscreen, driven by keys and clicks as a user would: the pattern's keys and
// guards, and the customer registry from the menu: a company with a vehicle, found by its CNPJ,
// its credit analysed.
#include "apoio.h"
#include "support/balconista.h"
#include "support/caixas_vistas.h"

#include "platform/printers.h"
#include "registries/controlador.h"
#include "registries/ui/dialogo_analise.h"
#include "registries/ui/fabrica.h"
#include "registries/ui/formcliente.h"
#include "registries/ui/modelo_grade.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/janela_mdi.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace registries;

namespace {

class Formularios : public apoio::Base {
protected:
    void tecla(QWidget* form, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QWidget* alvo = QApplication::focusWidget();
        if (!alvo || !form->isAncestorOf(alvo)) alvo = form;
        QKeyEvent ev(QEvent::KeyPress, key, mod);
        QApplication::sendEvent(alvo, &ev);
        QApplication::processEvents();
    }
    void digitar(FormRegistro* f, const char* coluna, const QString& texto)
    {
        auto* le = qobject_cast<QLineEdit*>(f->Editor(QString::fromLatin1(coluna)));
        if (!le) le = f->Editor(QString::fromLatin1(coluna))->findChild<QLineEdit*>(QString::fromLatin1(coluna));
        ASSERT_TRUE(le) << coluna;
        le->setFocus();
        le->setText(texto);
        emit le->editingFinished();
    }
    // The form inside a window with a field after it, as the main window holds it: the focus can
    // leave the form for that field.
    struct JanelaComFormulario {
        QWidget janela;
        FormRegistro* form = nullptr;
        QLineEdit* fora = nullptr;
    };
    void abrirNaJanela(JanelaComFormulario& j)
    {
        auto* l = new QVBoxLayout(&j.janela);
        j.form = qobject_cast<FormRegistro*>(CriarFormulario(QStringLiteral("TFrmCadastroMedico"), db()));
        ASSERT_TRUE(j.form);
        l->addWidget(j.form);
        j.fora = new QLineEdit(&j.janela);
        l->addWidget(j.fora);
        j.janela.show();
        QApplication::setActiveWindow(&j.janela);
    }
    // The registry's form shown on its own, F2 pressed: an inclusion open.
    void incluirNoFormulario(const QString& classe, std::unique_ptr<QWidget>& w, FormRegistro*& f)
    {
        w.reset(CriarFormulario(classe, db()));
        f = qobject_cast<FormRegistro*>(w.get());
        ASSERT_TRUE(f);
        f->show();
        QApplication::setActiveWindow(f);
        tecla(f, Qt::Key_F2);
        ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    }
    void escolher(FormRegistro* f, const char* coluna, const QString& texto)
    {
        auto* cb = qobject_cast<QComboBox*>(f->Editor(QString::fromLatin1(coluna)));
        ASSERT_TRUE(cb) << coluna;
        const int i = cb->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
};


// Ctrl and Alt with a function key are the window's: Ctrl+F4 in a registry held by a child window
// closes it (the pattern's own F4 alters), from the search key, the grid or the search column.
TEST_F(Formularios, CtrlF4FechaAJanelaDoCadastro)
{
    QMdiArea area;
    area.resize(1200, 700);
    area.show();
    for (const int onde : {0, 1, 2}) {
        SCOPED_TRACE(onde);
        auto* f = qobject_cast<FormRegistro*>(CriarFormulario(QStringLiteral("TFrmCadastroMedico"), db()));
        ASSERT_TRUE(f);
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMdiSubWindow> janela = funcoes::MostrarNaAreaMdi(&area, f);
        QApplication::processEvents();
        QWidget* alvo = onde == 0   ? static_cast<QWidget*>(f->ChavePesquisa())
                        : onde == 1 ? static_cast<QWidget*>(f->findChild<QTableView*>())
                                    : static_cast<QWidget*>(f->CampoPesquisa());
        ASSERT_TRUE(alvo);
        alvo->setFocus();
        QTest::keyClick(alvo, Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(janela.isNull() || !janela->isVisible());
        EXPECT_EQ(mensagens(), QStringList());
    }
}

TEST_F(Formularios, PatternKeysAndGuards)
{
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroMedico"), db()));
    auto* f = qobject_cast<FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cadastro De Medicos "));
    EXPECT_EQ(f->Paginas()->currentIndex(), 0);
    EXPECT_EQ(f->Paginas()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(f->CampoPesquisa()->currentIndex(), 0);
    EXPECT_EQ(f->Modelo()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(f->Modelo()->rowCount(), 0);
    EXPECT_FALSE(f->Botao(QStringLiteral("salvar"))->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("nome")))->maxLength(), 100);

    tecla(f, Qt::Key_F2);
    EXPECT_EQ(f->Paginas()->currentIndex(), 1);
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    EXPECT_TRUE(f->Botao(QStringLiteral("salvar"))->isEnabled());
    EXPECT_FALSE(f->Editor(QStringLiteral("codigo"))->isEnabled());
    f->Paginas()->setCurrentIndex(0);  // the tab is refused
    EXPECT_EQ(f->Paginas()->currentIndex(), 1);
    tecla(f, Qt::Key_F6);
    EXPECT_EQ(f->Paginas()->currentIndex(), 1);
    tecla(f, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não Foi Possível Executar A Operação Pois Existe\r\nUma inclusão Está Em Andamento !")});
    digitar(f, "nome", QStringLiteral("dr teclado"));
    EXPECT_EQ(f->Controlador().Texto(QStringLiteral("nome")), QStringLiteral("DR TECLADO"));
    digitar(f, "crm", QStringLiteral("4321"));
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM medicos WHERE nome = 'DR TECLADO' AND crm = 4321")), 1);

    tecla(f, Qt::Key_F6);
    EXPECT_EQ(f->Paginas()->currentIndex(), 0);
    f->CampoPesquisa()->setCurrentIndex(1);
    f->ChavePesquisa()->setFocus();
    f->ChavePesquisa()->setText(QStringLiteral("dr"));
    EXPECT_EQ(f->ChavePesquisa()->text(), QStringLiteral("DR"));
    tecla(f, Qt::Key_F6);
    EXPECT_GE(f->Modelo()->rowCount(), 1);
    tecla(f, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Controlador().Atual(), f->Controlador().Linhas() - 1);
    f->ChavePesquisa()->setText(QStringLiteral("1.000"));
    f->CampoPesquisa()->setCurrentIndex(0);
    tecla(f, Qt::Key_F6);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Dados Para Pesquisa não São Válidos !")});

    tecla(f, Qt::Key_F4);
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Alterando);
    tecla(f, Qt::Key_Escape);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não Foi Possível Executar A Operação Pois Existe\r\nUma Alteração Está Em Andamento !")});
    tecla(f, Qt::Key_F8);
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_TRUE(f->Botao(QStringLiteral("incluir"))->isEnabled());
    tecla(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Formularios, SearchOnLeavingTheBoxAndDepartmentPrinters)
{
    platform::FixedPrinterProvider impressoras({QStringLiteral("COZINHA"), QStringLiteral("BAR")}, QStringLiteral("COZINHA"));
    platform::Printers::setProvider(&impressoras);
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroDepartamentos"), db()));
    auto* f = qobject_cast<FormRegistro*>(w.get());
    f->show();
    QApplication::setActiveWindow(f);
    // the abandon button worded as this registry words it, F8 as in every registry
    EXPECT_EQ(f->Botao(QStringLiteral("abandonar"))->text(), QStringLiteral("A&bandonar -[F8]"));
    tecla(f, Qt::Key_F2);
    tecla(f, Qt::Key_F8);
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    tecla(f, Qt::Key_F2);
    EXPECT_FALSE(f->Editor(QStringLiteral("impressora"))->isVisible());
    digitar(f, "nome", QStringLiteral("COPA"));
    auto* imprimir = f->Editor(QStringLiteral("imprimir"));
    qobject_cast<QAbstractButton*>(imprimir)->setChecked(true);
    EXPECT_TRUE(f->Editor(QStringLiteral("impressora"))->isVisible());
    auto* cb = qobject_cast<QComboBox*>(f->Editor(QStringLiteral("impressora")));
    EXPECT_EQ(cb->findText(QStringLiteral("BAR")), 1);
    cb->setCurrentIndex(1);
    emit cb->activated(1);
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(valor(QStringLiteral("SELECT impressora FROM parametros_departamentos p JOIN departamentos d ON d.codigo = p.codigo_departamento "
                                   "WHERE d.nome = 'COPA' AND p.estacao = 3")).toString(),
              QStringLiteral("BAR"));
    tecla(f, Qt::Key_F6);
    f->CampoPesquisa()->setCurrentIndex(1);
    f->ChavePesquisa()->setFocus();
    f->ChavePesquisa()->setText(QStringLiteral("CO"));
    f->Grade()->setFocus(Qt::TabFocusReason);  // leaving the box searches
    EXPECT_EQ(f->Modelo()->rowCount(), 1);
    platform::Printers::setProvider(nullptr);
}

// A click right of the empty mask of the CNPJ or the CEP puts the cursor on the first blank: the
// figures typed then fill the box (they used to be dropped).
TEST_F(Formularios, ClickRightOfAnEmptyMaskTypesFromItsStart)
{
    FormCliente f(db(), nullptr, [] { return QDate(2026, 6, 15); });
    f.show();
    QApplication::setActiveWindow(&f);
    tecla(&f, Qt::Key_F2);
    ASSERT_EQ(f.Controlador().EstadoAtual(), Estado::Incluindo);
    escolher(&f, "pessoa", QStringLiteral("Jurídica"));
    struct Caso {
        const char* coluna;
        const char* digitado;
        const char* texto;
    } casos[] = {{"cnpj", "11222333000181", "11.222.333/0001-81"}, {"cep", "13010000", "13010-000"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        auto* le = qobject_cast<QLineEdit*>(f.Editor(QString::fromLatin1(c.coluna)));
        ASSERT_NE(le, nullptr);
        ASSERT_FALSE(le->inputMask().isEmpty());
        QTest::mouseClick(le, Qt::LeftButton, Qt::NoModifier, QPoint(le->width() - 4, le->height() / 2));
        ASSERT_TRUE(le->hasFocus());
        QTest::keyClicks(le, QLatin1String(c.digitado));
        EXPECT_EQ(le->displayText(), QLatin1String(c.texto));
    }
    tecla(&f, Qt::Key_F8);
}

TEST_F(Formularios, ACustomerWithAVehicleFoundByCnpjAndAnalysed)
{
    const QDate hoje(2026, 6, 15);
    FormCliente f(db(), nullptr, [hoje] { return hoje; });
    f.show();
    QApplication::setActiveWindow(&f);
    tecla(&f, Qt::Key_F2);
    ASSERT_EQ(f.Controlador().EstadoAtual(), Estado::Incluindo);
    EXPECT_FALSE(f.Editor(QStringLiteral("cnpj"))->isEnabled());
    escolher(&f, "pessoa", QStringLiteral("Jurídica"));
    EXPECT_TRUE(f.Editor(QStringLiteral("cnpj"))->isEnabled());
    digitar(&f, "nome", QStringLiteral("oficina do joao ltda"));
    // a refused number empties the field and puts the cursor at the mask's start for the retyping
    digitar(&f, "cnpj", QStringLiteral("11222333000182"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CNPJ inválido !")});
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.Editor(QStringLiteral("cnpj")))->cursorPosition(), 0);
    digitar(&f, "cnpj", QStringLiteral("11222333000181"));
    EXPECT_EQ(f.Controlador().Texto(QStringLiteral("cnpj")), QStringLiteral("11.222.333/0001-81"));
    escolher(&f, "codigo_estado", QStringLiteral("SP"));
    escolher(&f, "codigo_cidade", QStringLiteral("CAMPINAS"));
    EXPECT_EQ(f.Controlador().Texto(QStringLiteral("nome_cidade")), QStringLiteral("CAMPINAS"));
    digitar(&f, "ie", QStringLiteral("110.042.490.114"));
    EXPECT_TRUE(mensagens().isEmpty());
    tecla(&f, Qt::Key_F7);
    ASSERT_EQ(f.Controlador().EstadoAtual(), Estado::Navegando) << mensagens().join(QLatin1Char('|')).toStdString();
    const int codigo = f.Controlador().Valor(QStringLiteral("codigo")).toInt();
    EXPECT_TRUE(f.Paginas()->isTabEnabled(2));

    // the vehicles page starts a vehicle of this customer
    caixas->answer(true);
    f.PaginasCadastro()->setCurrentWidget(f.Veiculos());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Deseja iniciar o cadastro do veículo?")});
    FormRegistro* v = f.Veiculos();
    ASSERT_EQ(v->Controlador().EstadoAtual(), Estado::Incluindo);
    EXPECT_EQ(v->Controlador().Valor(QStringLiteral("codigo_cliente")).toInt(), codigo);
    EXPECT_EQ(v->Controlador().Texto(QStringLiteral("nome_cliente")), QStringLiteral("OFICINA DO JOAO LTDA"));
    EXPECT_FALSE(v->Editor(QStringLiteral("codigo_cliente"))->isEnabled());
    digitar(v, "placa", QStringLiteral("abc1d23"));
    digitar(v, "marca", QStringLiteral("FORD"));
    digitar(v, "modelo", QStringLiteral("KA"));
    tecla(v, Qt::Key_F7);  // the key reaches the embedded registry, not the customer's
    EXPECT_EQ(v->Controlador().EstadoAtual(), Estado::Navegando) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM veiculos WHERE placa = 'ABC1D23' AND codigo_cliente = %1").arg(codigo)), 1);

    // found by its CNPJ typed without the mask
    f.MostrarPesquisa();
    ASSERT_EQ(f.Paginas()->currentIndex(), 0);
    f.CampoPesquisa()->setCurrentIndex(f.CampoPesquisa()->findText(QStringLiteral("Cnpj")));
    f.ChavePesquisa()->setFocus();
    f.ChavePesquisa()->setText(QStringLiteral("11222333000181"));
    tecla(&f, Qt::Key_Return);
    ASSERT_EQ(f.Modelo()->rowCount(), 1);
    EXPECT_EQ(f.Modelo()->Linha(0).value(QStringLiteral("codigo")).toInt(), codigo);

    // the credit analysis, confirmed in its dialog
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, valor, valor_recebido, vencimento, data_recebimento, recebido) "
                                       "VALUES (%1, 800, 800, '2026-04-01', '2026-05-16', 'S')").arg(codigo), db());
    QString rotulos;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        for (auto* l : d->findChildren<QLabel*>()) rotulos += l->text() + QLatin1Char('|');
        d->findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    });
    f.CalcularLimite();
    EXPECT_EQ(rotulos, QStringLiteral("informação : 800,00 (B) 400|Situação : 1600(B)|Limite Compra : 1.600,00|"));
    EXPECT_EQ(valor(QStringLiteral("SELECT situacao FROM clientes WHERE codigo = %1").arg(codigo)).toString(), QStringLiteral("1600(B)"));
    EXPECT_EQ(f.Controlador().Texto(QStringLiteral("situacao")), QStringLiteral("1600(B)"));

    // a customer with negative credit is painted irregular in the grid
    sql(QStringLiteral("UPDATE clientes SET credito = 'N' WHERE codigo = %1").arg(codigo));
    f.Pesquisar();
    ASSERT_EQ(f.Modelo()->rowCount(), 1);
    EXPECT_EQ(f.Modelo()->data(f.Modelo()->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 128));
    EXPECT_FALSE(f.Legenda()->isHidden());

    // the history page of that customer
    f.Paginas()->setCurrentIndex(2);
    f.Historico()->setCurrentIndex(1);
    EXPECT_EQ(f.GradeHistorico(1)->model()->rowCount(), 0);
    f.Historico()->setCurrentIndex(0);
    EXPECT_EQ(f.Paginas()->currentIndex(), 2);
}

// The customer list as a new shop meets it: it opens on the first page of customers, the next page
// comes when the grid asks, an empty search lists again; F4 alters the highlighted row; Enter moves
// to the next field; money in the amount editor; fields as wide as what they hold.
TEST_F(Formularios, CustomerListPagedKeysAndAmounts)
{
    sql(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa) SELECT (SELECT coalesce(max(codigo), 0) FROM clientes) + n, "
                       "'PAGINADO ' || lpad(n::text, 3, '0'), 'F' FROM generate_series(1, 230) AS n"));
    const int total = conta(QStringLiteral("SELECT count(*) FROM clientes"));
    sql(QStringLiteral("DELETE FROM parametros_clientes; INSERT INTO parametros_clientes (estacao, pedir_senha_para_alterar) "
                       "VALUES (3, true)"));
    FormCliente f(db());
    f.show();
    QApplication::setActiveWindow(&f);
    ControladorRegistro& c = f.Controlador();
    ASSERT_EQ(f.Modelo()->rowCount(), ControladorRegistro::kLinhasPorPagina);
    EXPECT_TRUE(mensagens().isEmpty());
    // in the order of the search field the form opens on (the one saved last), then the code; the
    // walk-in customer of a new database among them
    const QString ordem = c.ColunaDaOpcao(f.CampoPesquisa()->currentIndex());
    EXPECT_EQ(c.Linha(0).value(QStringLiteral("codigo")).toInt(),
              conta(QStringLiteral("SELECT codigo FROM clientes ORDER BY %1, codigo LIMIT 1").arg(ordem)));
    ASSERT_TRUE(f.Modelo()->canFetchMore({}));
    while (f.Modelo()->canFetchMore({})) f.Modelo()->fetchMore({});
    EXPECT_EQ(f.Modelo()->rowCount(), total);
    EXPECT_EQ(c.Linhas(), total);
    QSet<int> codigos;
    for (int i = 0; i < c.Linhas(); ++i) codigos.insert(c.Linha(i).value(QStringLiteral("codigo")).toInt());
    EXPECT_EQ(codigos.size(), total);  // no row twice

    // an empty search lists the first page again, by the chosen column
    f.CampoPesquisa()->setCurrentIndex(f.CampoPesquisa()->findText(QStringLiteral("Nome")));
    f.ChavePesquisa()->setFocus();
    f.ChavePesquisa()->clear();
    tecla(&f, Qt::Key_Return);
    EXPECT_TRUE(mensagens().isEmpty());
    ASSERT_EQ(f.Modelo()->rowCount(), ControladorRegistro::kLinhasPorPagina);
    EXPECT_EQ(c.Texto(QStringLiteral("nome")),
              valor(QStringLiteral("SELECT nome FROM clientes ORDER BY nome, codigo LIMIT 1")).toString());

    // F4 on the highlighted row
    f.Grade()->setFocus();
    f.Grade()->setCurrentIndex(f.Modelo()->index(3, 1));
    const int destacado = f.Modelo()->Linha(3).value(QStringLiteral("codigo")).toInt();
    tecla(&f, Qt::Key_F4);  // this station asks for the manager before a change
    EXPECT_EQ(c.EstadoAtual(), Estado::Navegando);
    EXPECT_EQ(shell->perguntasGerente, 1);
    shell->gerente = true;
    f.Grade()->setFocus();
    tecla(&f, Qt::Key_F4);
    ASSERT_EQ(c.EstadoAtual(), Estado::Alterando);
    EXPECT_EQ(c.Valor(QStringLiteral("codigo")).toInt(), destacado);
    EXPECT_EQ(f.Paginas()->currentIndex(), 1);
    tecla(&f, Qt::Key_F8);

    // Enter from the name to the next field; the credit limit in the amount editor
    tecla(&f, Qt::Key_F2);
    ASSERT_EQ(c.EstadoAtual(), Estado::Incluindo);
    auto* nome = qobject_cast<QLineEdit*>(f.Editor(QStringLiteral("nome")));
    nome->setFocus();
    nome->setText(QStringLiteral("CLIENTE DO LIMITE"));
    tecla(&f, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), nome);
    EXPECT_EQ(c.Texto(QStringLiteral("nome")), QStringLiteral("CLIENTE DO LIMITE"));
    auto* limite = qobject_cast<QLineEdit*>(f.Editor(QStringLiteral("limite")));
    ASSERT_TRUE(limite);
    EXPECT_TRUE(limite->inherits("funcoes::EditorValor"));
    f.PaginasCadastro()->setCurrentIndex(f.PaginasCadastro()->indexOf(limite->parentWidget()->parentWidget()->parentWidget()));
    limite->setFocus();
    limite->setText(QStringLiteral("1.2,3"));
    tecla(&f, Qt::Key_F7);
    EXPECT_EQ(c.EstadoAtual(), Estado::Incluindo);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Valor inválido em \"Limite Compra\" !")});
    limite->setText(QStringLiteral("1.234,5"));
    tecla(&f, Qt::Key_F7);
    ASSERT_EQ(c.EstadoAtual(), Estado::Navegando) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT limite::text FROM clientes WHERE nome = 'CLIENTE DO LIMITE'")).toString(),
              QStringLiteral("1234.50"));
    EXPECT_EQ(limite->text(), QStringLiteral("1.234,50"));

    // fields as wide as what they hold
    const auto largura = [&](const char* coluna) { return f.Editor(QString::fromLatin1(coluna))->maximumWidth(); };
    EXPECT_LT(largura("cep"), largura("nome"));
    EXPECT_LT(largura("nascimento"), largura("nome"));
    EXPECT_LT(largura("limite"), largura("nome"));
    sql(QStringLiteral("DELETE FROM parametros_clientes"));
}

TEST_F(Formularios, IncludingOrChangingPutsTheKeysIntoTheFirstField)
{
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroMedico"), db()));
    auto* f = qobject_cast<FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    auto* nome = qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("nome")));
    ASSERT_TRUE(nome);
    // the keys a user types right after F2 or F4, sent where the focus is
    auto digitarAgora = [](const QString& texto) {
        for (QChar ch : texto) {
            QWidget* alvo = QApplication::focusWidget();
            ASSERT_TRUE(alvo);
            QKeyEvent ev(QEvent::KeyPress, ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_A, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(alvo, &ev);
        }
        QApplication::processEvents();
    };

    tecla(f, Qt::Key_F2);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    EXPECT_EQ(QApplication::focusWidget(), nome);
    digitarAgora(QStringLiteral("dr foco"));
    EXPECT_EQ(nome->text(), QStringLiteral("DR FOCO"));
    digitar(f, "crm", QStringLiteral("777"));
    tecla(f, Qt::Key_F7);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM medicos WHERE nome = 'DR FOCO'")), 1);

    // the same by the button, from the search page
    f->Paginas()->setCurrentIndex(0);
    f->Botao(QStringLiteral("alterar"))->click();
    QApplication::processEvents();
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Alterando);
    EXPECT_EQ(QApplication::focusWidget(), nome);
    tecla(f, Qt::Key_F8);
}

TEST_F(Formularios, DecimalFieldsTakeTheKeypadPoint)
{
    std::unique_ptr<QWidget> w;
    FormRegistro* f = nullptr;
    ASSERT_NO_FATAL_FAILURE(incluirNoFormulario(QStringLiteral("TFrmCadastroCobradores"), w, f));
    digitar(f, "nome", QStringLiteral("COBRADOR DO PONTO"));
    const struct {
        const char* digitado;
        const char* lido;
    } casos[] = {
        {"1.65", "1.65"},       // the keypad's point: 1,65 and not 165
        {"1,65", "1.65"},
        {"12.5", "12.5"},
        {"1.650", "1650"},      // a point before three digits groups thousands
        {"1.234,56", "1234.56"},
        {"1.234.567", "1234567"},
        {"7", "7"},
    };
    for (const auto& k : casos) {
        digitar(f, "comissao", QString::fromLatin1(k.digitado));
        EXPECT_EQ(f->Controlador().Valor(QStringLiteral("comissao")).toString(), QString::fromLatin1(k.lido)) << k.digitado;
    }
    digitar(f, "comissao", QStringLiteral("1.65"));
    tecla(f, Qt::Key_F7);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT comissao FROM cobradores WHERE nome = 'COBRADOR DO PONTO'")).toString(), QStringLiteral("1.65"));
}

// A code scanned into the commission, saved: the clerk is told which field holds too long a
// figure, the form stays in its inclusion with what was typed, and the figure mended is saved.
TEST_F(Formularios, AFigureTooLongIsNamedAndTheTypingKept)
{
    std::unique_ptr<QWidget> w;
    FormRegistro* f = nullptr;
    ASSERT_NO_FATAL_FAILURE(incluirNoFormulario(QStringLiteral("TFrmCadastroCobradores"), w, f));
    auto* nome = qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("nome")));
    auto* comissao = qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("comissao")));
    ASSERT_TRUE(nome && comissao);
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("COBRADOR LIDO"));
    comissao->setFocus();
    QTest::keyClicks(comissao, QStringLiteral("7891234567895"));
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("O campo \"% Comissão\" comporta no máximo 12 dígitos antes da vírgula.")});
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    EXPECT_EQ(comissao->text(), QStringLiteral("7891234567895"));
    EXPECT_EQ(nome->text(), QStringLiteral("COBRADOR LIDO"));
    EXPECT_EQ(QApplication::focusWidget(), comissao);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cobradores WHERE nome = 'COBRADOR LIDO'")), 0);
    comissao->selectAll();
    QTest::keyClicks(comissao, QStringLiteral("5"));
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT comissao::text FROM cobradores WHERE nome = 'COBRADOR LIDO'")).toString(), QStringLiteral("5.00"));
}

// Inside the main window (here a window holding the form and a field after it), a save or an
// abandon closes the field that had the focus: the focus stays in the form, so F2 still answers.
TEST_F(Formularios, AfterSavingOrAbandoningTheKeysStillReachTheForm)
{
    JanelaComFormulario j;
    ASSERT_NO_FATAL_FAILURE(abrirNaJanela(j));
    FormRegistro* f = j.form;
    QWidget& janela = j.janela;
    auto teclaNoFoco = [&](int key) {
        QWidget* alvo = QApplication::focusWidget();
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(alvo ? alvo : static_cast<QWidget*>(&janela), &ev);
        QApplication::processEvents();
    };
    auto focoNoFormulario = [&] {
        QWidget* w = QApplication::focusWidget();
        return w && (w == f || f->isAncestorOf(w));
    };
    f->Editor(QStringLiteral("nome"))->setFocus();  // where the form's opening puts it
    teclaNoFoco(Qt::Key_F2);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    teclaNoFoco(Qt::Key_F8);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_TRUE(focoNoFormulario());
    teclaNoFoco(Qt::Key_F2);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    digitar(f, "nome", QStringLiteral("DR SALVO"));
    digitar(f, "crm", QStringLiteral("778"));
    teclaNoFoco(Qt::Key_F7);
    ASSERT_EQ(f->Controlador().EstadoAtual(), Estado::Navegando);
    EXPECT_TRUE(focoNoFormulario());
    teclaNoFoco(Qt::Key_F2);
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    teclaNoFoco(Qt::Key_F8);
}

// A click on the other page's tab (the focus outside the form, as when it opens in the main window)
// gives the form the focus, so that F2 answers at once.
TEST_F(Formularios, AClickOnThePageTabGivesTheFormTheKeys)
{
    JanelaComFormulario j;
    ASSERT_NO_FATAL_FAILURE(abrirNaJanela(j));
    FormRegistro* f = j.form;
    QLineEdit* fora = j.fora;
    fora->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), fora);
    QTabBar* abas = f->Paginas()->tabBar();
    // a click as the window system delivers it (the focus follows the widget's policy only then)
    QTest::mouseClick(abas, Qt::LeftButton, Qt::NoModifier, abas->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(f->Paginas()->currentIndex(), 1);
    QWidget* alvo = QApplication::focusWidget();
    ASSERT_TRUE(alvo && (alvo == f || f->isAncestorOf(alvo)));
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(alvo, &ev);
    QApplication::processEvents();
    EXPECT_EQ(f->Controlador().EstadoAtual(), Estado::Incluindo);
    EXPECT_EQ(QApplication::focusWidget(), f->Editor(QStringLiteral("nome")));
}

}  // namespace

// The two buttons that switch the customer registry between its list and its record.
TEST_F(Formularios, CustomerPagesSwitchedByTheirButtons)
{
    FormCliente f(db());
    f.show();
    QApplication::setActiveWindow(&f);
    const auto botao = [&f](const char* texto) {
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(texto)) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    QPushButton* cadastro = botao("Ir Para Tela de Cadastro");
    QPushButton* pesquisa = botao("Pesquisar Clientes");
    ASSERT_TRUE(cadastro && pesquisa);
    ASSERT_EQ(f.Paginas()->currentIndex(), 0);
    cadastro->click();
    EXPECT_EQ(f.Paginas()->currentIndex(), 1);
    pesquisa->click();
    EXPECT_EQ(f.Paginas()->currentIndex(), 0);
    EXPECT_TRUE(mensagens().isEmpty());
}

// F7 with the focus still in a customer's field whose leaving refuses what was typed (a state
// registration with letters, a CPF whose digits do not check): the clerk reads the field's warning
// once, the row stays in edit with the focus on that field, and nothing is saved. The save went on:
// it refused the same registration again, and the field, left for that box, told it a third time
// over it; the refused CPF, emptied, was saved without one.
TEST_F(Formularios, F7AtrasDeUmCampoRecusadoAoSairAvisaUmaVezENaoGrava)
{
    const struct {
        const char* coluna;
        const char* teclas;
        const char* vistas;
    } casos[] = {
        {"ie", "abc F7 ~200", "Inscrição Estadual inválida !\nInscrição Estadual inválida: caracteres não numéricos"},
        {"cpf", "12345678900 F7 ~200", "CPF inválido !"},
    };
    const int total = conta(QStringLiteral("SELECT count(*) FROM clientes"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        FormCliente f(db(), nullptr, [] { return QDate(2026, 6, 15); });
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        tecla(&f, Qt::Key_F2);
        ASSERT_EQ(f.Controlador().EstadoAtual(), Estado::Incluindo);
        digitar(&f, "nome", QStringLiteral("CLIENTE DO CAMPO RECUSADO"));
        auto* campo = qobject_cast<QLineEdit*>(f.Editor(QString::fromLatin1(c.coluna)));
        ASSERT_TRUE(campo);
        campo->setFocus();
        campo->setCursorPosition(0);
        mensagens();
        qvrtest::CaixasVistas caixas;
        qvrtest::Balconista balconista(f.windowHandle(), QString::fromLatin1(c.teclas));
        ASSERT_TRUE(balconista.Digitar());
        EXPECT_TRUE(caixas.Respondidas());
        EXPECT_EQ(caixas.vistas.join(u'|').toStdString(), c.vistas);
        EXPECT_EQ(caixas.sobrepostas, 0);
        EXPECT_EQ(f.Controlador().EstadoAtual(), Estado::Incluindo);
        EXPECT_EQ(QApplication::focusWidget(), campo);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM clientes")), total);
        tecla(&f, Qt::Key_F8);
    }
}

// The animal's activity diary: a row included with its state, then changed through the navigator;
// the grid shows the state as "Bom" or "Ruim".
TEST_F(Formularios, AnimalDiaryRowsIncludedAndChangedThroughTheNavigator)
{
    const int rex = conta(QStringLiteral("INSERT INTO animais (nome) VALUES ('REX DO DIARIO') RETURNING codigo"));
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroAnimais"), db()));
    auto* f = qobject_cast<FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    f->show();
    QApplication::setActiveWindow(f);
    f->Controlador().Carregar({QStringLiteral("SELECT * FROM animais WHERE codigo = :c"), {{QStringLiteral(":c"), rex}}});
    f->Controlador().IrPara(0);
    f->MostrarCadastro();
    QWidget* pagina = f->findChild<QWidget*>(QStringLiteral("RegistroAtividade"));
    ASSERT_TRUE(pagina);
    f->PaginasCadastro()->setCurrentIndex(f->PaginasCadastro()->indexOf(pagina));
    QApplication::processEvents();
    ASSERT_TRUE(pagina->isEnabled());
    const auto botao = [f](const char* nome) { return f->findChild<QPushButton*>(QString::fromLatin1(nome)); };
    auto* atividade = f->findChild<QLineEdit*>(QStringLiteral("reg_atividade"));
    auto* grade = f->findChild<QTableView*>(QStringLiteral("GradeDiario"));
    ASSERT_TRUE(atividade && grade && botao("DiarioIncluir") && botao("DiarioAlterar") && botao("DiarioSalvar"));
    EXPECT_FALSE(atividade->isEnabled());
    EXPECT_EQ(botao("DiarioIncluir")->toolTip(), QStringLiteral("Clique aqui para incluir."));
    botao("DiarioIncluir")->click();
    ASSERT_TRUE(atividade->isEnabled());
    atividade->setText(QStringLiteral("passeio"));
    f->findChild<QRadioButton*>(QStringLiteral("estado_ruim"))->setChecked(true);
    botao("DiarioSalvar")->click();
    const QString diario = QStringLiteral("SELECT string_agg(reg_atividade || ':' || estado_animal::text, ',') FROM "
                                          "registro_atividade_animal WHERE codigo_animal = %1").arg(rex);
    EXPECT_EQ(valor(diario).toString(), QStringLiteral("PASSEIO:false"));
    ASSERT_EQ(grade->model()->rowCount(), 1);
    QString estado;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Estado"))
            estado = grade->model()->index(0, c).data().toString();
    EXPECT_EQ(estado, QStringLiteral("Ruim"));
    // changed: the same row, the new values
    grade->setCurrentIndex(grade->model()->index(0, 0));
    botao("DiarioAlterar")->click();
    EXPECT_EQ(atividade->text(), QStringLiteral("PASSEIO"));
    atividade->setText(QStringLiteral("banho"));
    f->findChild<QRadioButton*>(QStringLiteral("estado_bom"))->setChecked(true);
    botao("DiarioSalvar")->click();
    EXPECT_EQ(valor(diario).toString(), QStringLiteral("BANHO:true"));
    EXPECT_FALSE(atividade->isEnabled());
    EXPECT_TRUE(mensagens().isEmpty());
}

// A refused search key is told once per key, whatever moves the focus off the box: Return, Tab
// on to the grid, F2 opening an inclusion, F4 with no row.
TEST_F(Formularios, ARefusedSearchKeyIsToldOnce)
{
    for (const char* teclas : {"8D Return", "8D Tab", "8D F2", "8D F4"}) {
        SCOPED_TRACE(teclas);
        std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroTamanhos"), db()));
        auto* f = qobject_cast<FormRegistro*>(w.get());
        ASSERT_TRUE(f);
        f->show();
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        f->ChavePesquisa()->setFocus();
        qvrtest::Balconista b(f->windowHandle(), QString::fromLatin1(teclas));
        ASSERT_TRUE(b.Digitar());
        QApplication::processEvents();
        EXPECT_EQ(mensagens().count(QStringLiteral("Dados Para Pesquisa não São Válidos !")), 1);
    }
}
