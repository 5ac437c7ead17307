// The settings windows offscreen, driven by keys and clicks and asserted on the rows: the cash
// settings' font size and Esc saving, the copy question, the movement window's rules and menu
// adjustment, and the checkout stations' include, save and Esc.
#include "cash/apoio_caixa.h"
#include "cash/parametros/ui/frm_parametros.h"
#include "platform/messagebox.h"
#include "support/imprime_qstring.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace cashtest;
using namespace parametroscaixa;

namespace {

// The picture is taken only when QVR_CAPTURAS is set. The calls come before the window is saved or
// closed, so that it still shows what the test typed.
void captura(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Reads one setting back as text. The cast lets one helper serve every column type: a boolean
// comes as "true", while codes keep their form, such as "02". Table and column go in by
// substitution because SQL cannot bind names; the station is bound.
QString texto(const char* tabela, const char* coluna, int estacao)
{
    return valor(QStringLiteral("SELECT %1::text FROM %2 WHERE estacao = :e").arg(QLatin1String(coluna), QLatin1String(tabela)),
                 {{QStringLiteral(":e"), estacao}})
        .toString();
}

// Down the list to the item, by keys.
void escolher(QComboBox* c, const QString& item)
{
    c->setFocus();
    // Home makes the walk start at the first item whatever was selected, since Down alone would
    // miss an item lying above.
    QTest::keyClick(c, Qt::Key_Home);
    // The count bounds the walk: an item that is not in the list ends the loop on the last one
    // instead of running forever, and the caller's check of the row then fails.
    for (int i = 0; i < c->count() && c->currentText() != item; ++i) QTest::keyClick(c, Qt::Key_Down);
}

// A check box toggled from the keyboard.
void marcar(QCheckBox* c)
{
    c->setFocus();
    // Space acts as the user does and emits clicked(), which setChecked() would not, so rules tied
    // to either signal are exercised.
    QTest::keyClick(c, Qt::Key_Space);
}

}  // namespace

// The tests edit station 5, which starts without rows, so any row found for it was written by the
// window under test.
class FrmParametrosTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Station 1 is spared, as it is the one the copy question names as the source.
        for (const char* t : {"parametros_caixa", "parametros_gerais_movimento", "parametros_venda", "parametros_condicional",
                              "parametros_orcamento", "parametros_os", "parametros_cartao", "parametros_spc", "parametros_sms",
                              "parametros_boleto", "parametros_balanca"})
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE estacao <> 1").arg(QLatin1String(t)), conexao());
        // Emptied for all stations, because the checkout test expects the first station included
        // to be number 1.
        for (const char* t : {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"})
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), conexao());
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
    }
    // The texts of all the messages shown in the test. Comparing the whole list, not just the last
    // one, also proves that nothing else was asked or said.
    QStringList textos() const
    {
        QStringList r;
        for (const auto& m : caixas.shown()) r << m.text;
        return r;
    }
    platform::ScriptedMessageBox caixas;
};

TEST_F(FrmParametrosTeste, CaixaFonteEEscGravam)
{
    auto* f = new TFrmParametrosCaixa(conexao(), 5);
    f->show();
    // Campo finds the editor by table and column, so the tests do not depend on the layout. The
    // cast gives null if the field is missing or of another kind.
    auto* porta = qobject_cast<QComboBox*>(f->paginas->Campo(QStringLiteral("parametros_caixa"), QStringLiteral("porta")));
    ASSERT_TRUE(porta);
    escolher(porta, QStringLiteral("02 - Compacta"));
    auto* email = f->paginas->Campo(QStringLiteral("parametros_caixa"), QStringLiteral("email_enviar_fechamento"));
    // The address can be typed only while sending the closing by e-mail is ticked; the Space below
    // enables it at once, without saving.
    EXPECT_FALSE(email->isEnabled());
    auto* enviar = qobject_cast<QCheckBox*>(f->paginas->Campo(QStringLiteral("parametros_caixa"), QStringLiteral("fechamento_email")));
    enviar->setFocus();
    QTest::keyClick(enviar, Qt::Key_Space);
    EXPECT_TRUE(email->isEnabled());
    auto* msg = qobject_cast<QLineEdit*>(f->paginas->Campo(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1")));
    msg->setFocus();
    QTest::keyClicks(msg, "OBRIGADO");
    QTest::keyClick(msg, Qt::Key_Enter);  // moves on: the text is taken
    captura(f, "parametros_caixa");
    // In this window Esc saves, and without a message; in the checkout stations' window it
    // discards.
    QTest::keyClick(f, Qt::Key_Escape);
    // Only the code before the dash is stored: "02 - Compacta" in the list becomes "02" in the
    // row.
    EXPECT_EQ(texto("parametros_caixa", "porta", 5), QStringLiteral("02"));
    EXPECT_EQ(texto("parametros_caixa", "mensagem1", 5), QStringLiteral("OBRIGADO"));
    EXPECT_EQ(texto("parametros_caixa", "fechamento_email", 5), QStringLiteral("true"));
    EXPECT_TRUE(textos().isEmpty()) << (textos().join(u'|')).toStdString();
}

TEST_F(FrmParametrosTeste, CaixaCancelarEImportarPerguntam)
{
    auto* f = new TFrmParametrosCaixa(conexao(), 5);
    f->show();
    auto* msg = qobject_cast<QLineEdit*>(f->paginas->Campo(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1")));
    msg->setFocus();
    QTest::keyClicks(msg, "NADA");
    QTest::mouseClick(f->cancelar, Qt::LeftButton);
    // No row at all: opening the window for a station without settings writes nothing, and neither
    // does cancelling after typing.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM parametros_caixa WHERE estacao = 5")).toInt(), 0);

    auto* g = new TFrmParametrosCaixa(conexao(), 5);
    g->show();
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    caixas.answer(false);
    QTest::mouseClick(g->importar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja Importar as Configurações do Caixa 1 para o caixa 5")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM parametros_caixa WHERE estacao = 5")).toInt(), 0);
}

TEST_F(FrmParametrosTeste, MovimentacaoRegrasEMenu)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (4242, 'VENDEDOR A') ON CONFLICT DO NOTHING"),
                        conexao());
    // Counts the calls of the menu callback handed to the window; the test expects exactly one
    // after confirming.
    int menu = 0;
    auto* f = new TFrmParametrosMovimentacao(conexao(), 5, nullptr, [&menu] { ++menu; });
    f->show();
    const QString v = QStringLiteral("parametros_venda");
    auto* segunda = qobject_cast<QCheckBox*>(f->paginas->Campo(v, QStringLiteral("segunda_via_pedido")));
    auto* pergunta = qobject_cast<QCheckBox*>(f->paginas->Campo(v, QStringLiteral("pergunta_imprimir_segunda_via")));
    // The page is brought to the front first, since a field on a page behind cannot take the
    // keyboard focus that marcar gives it.
    f->paginas->setCurrentIndex(2);
    marcar(segunda);
    // Ticking the second copy also ticks its question, which the test itself never touches; the
    // row is checked for it after saving.
    EXPECT_TRUE(pergunta->isChecked());
    auto* mecanico = qobject_cast<QCheckBox*>(f->paginas->Campo(v, QStringLiteral("incluir_mecanico")));
    auto* eletricista = qobject_cast<QCheckBox*>(f->paginas->Campo(v, QStringLiteral("incluir_eletricista")));
    f->paginas->setCurrentIndex(1);
    marcar(mecanico);
    marcar(eletricista);
    // The two boxes exclude each other: ticking the electrician unticked the mechanic, so the row
    // ends with 'S' and 'N'.
    EXPECT_FALSE(mecanico->isChecked());
    // The seller's code: enabled by its box, an unknown code cleared.
    auto* codigo = qobject_cast<QLineEdit*>(f->paginas->Campo(v, QStringLiteral("codigo_vendedor")));
    EXPECT_FALSE(codigo->isEnabled());
    marcar(qobject_cast<QCheckBox*>(f->paginas->Campo(v, QStringLiteral("iniciar_codigo_vendedor"))));
    ASSERT_TRUE(codigo->isEnabled());
    codigo->setFocus();
    QTest::keyClicks(codigo, "999");
    // Return makes the window look the code up; 999 is no seller, so the message appears and the
    // field is emptied.
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_EQ(codigo->text(), QString());
    // F6 takes the code from the sellers' look-up
    QStringList pesquisadas;
    // Replaces the look-up with a function that notes the table asked for and returns 4242, the
    // seller inserted at the start, so no search window has to be driven.
    f->paginas->pesquisarCodigo = [&pesquisadas](const QString& tabela) -> std::optional<QString> {
        pesquisadas << tabela;
        return QStringLiteral("4242");
    };
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_F6);
    EXPECT_EQ(pesquisadas, QStringList{QStringLiteral("vendedores")});
    EXPECT_EQ(codigo->text(), QStringLiteral("4242"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Código não encontrado!")});  // nothing more said
    // the charged services' pages say how to subscribe
    for (const char* conjunto : {"ParametrosSPC", "ParametrosSMS"}) {
        // Found by object name, "aviso" followed by the name of the settings group, such as
        // avisoParametrosSPC.
        auto* aviso = f->paginas->findChild<QLabel*>(QStringLiteral("aviso") + QLatin1String(conjunto));
        ASSERT_TRUE(aviso) << conjunto;
        EXPECT_TRUE(aviso->text().contains(QStringLiteral("serviço cobrado à parte"))) << conjunto;
    }
    f->paginas->setCurrentIndex(9);
    auto* layout = qobject_cast<QComboBox*>(f->paginas->Campo(QStringLiteral("parametros_boleto"), QStringLiteral("layout")));
    escolher(layout, QStringLiteral("Carne"));
    // the SMS gateway account's code, sent with each message
    auto* codpessoa = qobject_cast<QLineEdit*>(f->paginas->Campo(QStringLiteral("parametros_sms"), QStringLiteral("codpessoa")));
    ASSERT_TRUE(codpessoa);
    QTest::keyClicks(codpessoa, QStringLiteral("4711"));
    QTest::keyClick(codpessoa, Qt::Key_Return);
    captura(f, "parametros_movimentacao");
    QTest::mouseClick(f->confirmar, Qt::LeftButton);
    EXPECT_EQ(menu, 1);
    // Read together, electrician first: "SN". These columns hold S or N, while the question about
    // the second copy is read back as "true".
    EXPECT_EQ(texto("parametros_venda", "incluir_eletricista", 5) + texto("parametros_venda", "incluir_mecanico", 5),
              QStringLiteral("SN"));
    EXPECT_EQ(texto("parametros_venda", "codigo_vendedor", 5), QStringLiteral("4242"));
    EXPECT_EQ(texto("parametros_boleto", "layout", 5), QStringLiteral("Carne"));
    EXPECT_EQ(texto("parametros_sms", "codpessoa", 5), QStringLiteral("4711"));
    EXPECT_EQ(texto("parametros_venda", "pergunta_imprimir_segunda_via", 5), QStringLiteral("true"));
    // Confirming writes the station's row in each of these tables, including those whose fields
    // the test never edited, such as the card and scale settings.
    for (const char* t : {"parametros_gerais_movimento", "parametros_cartao", "parametros_spc", "parametros_sms", "parametros_balanca"})
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM %1 WHERE estacao = 5").arg(QLatin1String(t))).toInt(), 1) << t;
}

TEST_F(FrmParametrosTeste, PDVIncluirSalvarEEsc)
{
    auto* f = new TFrmParametrosPDV(conexao());
    f->show();
    // The pages stay locked until a station is being included or altered, and lock again after
    // saving.
    EXPECT_FALSE(f->paginas->isEnabled());
    QTest::mouseClick(f->alterar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Nenhum Registro Selecionado Para Alteração !")});
    QTest::mouseClick(f->incluir, Qt::LeftButton);
    // Including proposes the lowest number for an empty table, 1; with 1 saved, the next include
    // proposes 2.
    EXPECT_EQ(f->ESTACAO->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(f->paginas->isEnabled());
    auto* porta = qobject_cast<QComboBox*>(f->paginas->Campo(QStringLiteral("parametros_pdv"), QStringLiteral("porta")));
    escolher(porta, QStringLiteral("02 - Compacta"));
    captura(f, "parametros_pdv");
    QTest::mouseClick(f->salvar, Qt::LeftButton);
    EXPECT_EQ(texto("parametros_pdv", "porta", 1), QStringLiteral("02"));
    // Only a field of parametros_pdv was changed, yet saving writes the station's row in
    // parametros_sat_pdv too.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM parametros_sat_pdv WHERE estacao = 1")).toInt(), 1);
    EXPECT_FALSE(f->paginas->isEnabled());
    EXPECT_EQ(f->ESTACAO->count(), 1);
    // Esc during an include: closed, nothing saved.
    QTest::mouseClick(f->incluir, Qt::LeftButton);
    EXPECT_EQ(f->ESTACAO->currentText(), QStringLiteral("2"));
    QTest::keyClick(f, Qt::Key_Escape);
    // Counted over all stations: the one row is the saved station 1, so the abandoned station 2
    // left nothing.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM parametros_pdv")).toInt(), 1);
}

// The order's "Incluir Mecânico?" says, beside it, that the mechanics' registry and what the sale takes
// from the order follow the sale's box.
TEST_F(FrmParametrosTeste, MecanicoDaOsDizOQueSegueAVenda)
{
    auto* f = new TFrmParametrosMovimentacao(conexao(), 5, nullptr, [] {});
    f->show();
    auto* box = qobject_cast<QCheckBox*>(f->paginas->Campo(QStringLiteral("parametros_os"), QStringLiteral("incluir_mecanico")));
    ASSERT_NE(box, nullptr);
    // The hint is a label beside the box, under the same parent, named "dica_" plus table, dot and
    // column. Renaming the column breaks this look-up.
    auto* dica = box->parentWidget()->findChild<QLabel*>(QStringLiteral("dica_parametros_os.incluir_mecanico"));
    ASSERT_NE(dica, nullptr);
    // isHidden() is asked instead of isVisible() because the page may not be the current one: a
    // label on a page behind is not visible, though nobody hid it.
    EXPECT_FALSE(dica->isHidden());
    EXPECT_EQ(dica->text(), QStringLiteral("O cadastro de mecânicos (Cadastro > Mecânico) e o mecânico e o veículo que a venda traz da "
                                           "OS seguem \"Incluir Mecânicos?\" em Parâmetros Movimentação > Venda 01."));
    // the box it names is the sale's, on that page
    auto* venda = qobject_cast<QCheckBox*>(f->paginas->Campo(QStringLiteral("parametros_venda"), QStringLiteral("incluir_mecanico")));
    ASSERT_NE(venda, nullptr);
    // The hint quotes this caption, so changing one without the other would send the user to a box
    // that does not exist. Only the start is compared, which leaves room for more text after it.
    EXPECT_TRUE(venda->text().startsWith(QStringLiteral("Incluir Mecânicos?")));
    f->close();
}

// The two boxes of one caption that guard two reversals: each keeps its caption and says, beside
// it, which reversal it guards and where the other one is.
TEST_F(FrmParametrosTeste, AsDuasCaixasDeEstornoDizemOQueGuardam)
{
    auto* caixa = new TFrmParametrosCaixa(conexao(), 5);
    auto* movimentacao = new TFrmParametrosMovimentacao(conexao(), 5, nullptr, [] {});
    caixa->show();
    movimentacao->show();
    // One case per box: the window's pages, the table, the reversal its hint must name (guarda)
    // and the place where the hint must send the reader for the other box (outra).
    struct Caso {
        parametros::PaginasParametros* paginas;
        const char* tabela;
        const char* guarda;
        const char* outra;
    };
    // The last texts are crossed on purpose: the cash window's hint points to the sales page, and
    // the sales hint points to the cash settings.
    const Caso casos[] = {{caixa->paginas, "parametros_caixa", "Estorno De Lançamento", "Parâmetros Movimentação > Venda 01"},
                          {movimentacao->paginas, "parametros_venda", "Manutenção De Vendas", "Parâmetros Caixa"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        auto* box = qobject_cast<QCheckBox*>(c.paginas->Campo(QLatin1String(c.tabela), QStringLiteral("pedir_senha_estorno")));
        ASSERT_NE(box, nullptr);
        // Both boxes carry this same caption, so only the hint tells them apart.
        EXPECT_EQ(box->text(), QStringLiteral("Pedir Senha quando Estornar a Venda?"));
        auto* dica = box->parentWidget()->findChild<QLabel*>(QStringLiteral("dica_") + QLatin1String(c.tabela) +
                                                             QStringLiteral(".pedir_senha_estorno"));
        ASSERT_NE(dica, nullptr);
        EXPECT_FALSE(dica->isHidden());
        EXPECT_TRUE(dica->text().startsWith(QStringLiteral("Guarda o "))) << dica->text().toStdString();
        // The expected texts hold accented letters in UTF-8, hence fromUtf8; the table names are
        // plain ASCII and can go through QLatin1String.
        EXPECT_TRUE(dica->text().contains(QString::fromUtf8(c.guarda))) << dica->text().toStdString();
        EXPECT_TRUE(dica->text().contains(QString::fromUtf8(c.outra))) << dica->text().toStdString();
        // The tooltip repeats the hint word for word, so the two cannot drift apart.
        EXPECT_EQ(box->toolTip(), dica->text());
    }
    captura(movimentacao, "parametros_venda_estorno");
}
