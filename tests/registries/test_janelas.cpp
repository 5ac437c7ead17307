// The windows of the sellers, campaigns, follow-up, settings and packing list offscreen, driven as a
// user would, and the prints on the page model: the supplier and carrier lists, the prescription
// and the packing list. With QVR_CAPTURAS set, each window is saved there as a PNG.
#include "apoio.h"
#include "https_standin.h"
#include "test_certs.h"

#include "platform/report/saida.h"
#include "platform/settings.h"
#include "registries/consultas/cnpj.h"
#include "registries/ui/dialogo_cnpj.h"
#include "registries/ui/dialogo_spc.h"
#include "registries/controlador.h"
#include "registries/cadastros/receitas.h"
#include "registries/cadastros/vendedores.h"
#include "registries/relatorios/impressoes.h"
#include "registries/relatorios/listas.h"
#include "registries/ui/fabrica.h"
#include "registries/ui/formregistro.h"
#include "registries/ui/formromaneio.h"
#include "registries/ui/formvendas.h"
#include "registries/ui/painel_servicos_apartamento.h"
#include "shell/ui/tgrade.h"
#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QApplication>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace registries;

namespace {

// Gives the prints their shop data without any stored configuration: the fixture registers one
// instance, and the report headers then show "Loja Teste", which the supplier list test reads back
// as the first header text.
class ParametrosJanelas : public relatorios::ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        if (nome == QLatin1String("emitente_nomefantasia")) return QStringLiteral("Loja Teste");
        if (nome == QLatin1String("emitente_telefone")) return QStringLiteral("(11)4444-5555");
        if (nome == QLatin1String("CONTROLAR_SALDO_VENDA")) return true;
        // Any other name gets an invalid QVariant, which reads as an empty text, zero or false, so
        // a print asking for a field not listed above sees it as unset.
        return {};
    }
};

// Shared ground of the window tests: the database and message helpers of the base, the shop data
// above, and an output host that keeps each previewed document in visualizados so that a test can
// read its texts instead of looking at paper.
class Janelas : public apoio::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // IF NOT EXISTS lets the setup run before each test, whether or not an earlier one already
        // left the table there.
        sql(QStringLiteral("CREATE TABLE IF NOT EXISTS UCTabUsers (UCIdUser SERIAL PRIMARY KEY, UCUserName VARCHAR(60), "
                           "UCLogin VARCHAR(30) NOT NULL, UCPassword VARCHAR(250))"));
        // Registers a bare pointer to a fixture member; it has to be cleared again before the
        // fixture object dies.
        relatorios::setParametrosNFE(&parametros);
        // Made anew for each test, so the list of previews starts empty; the supplier test counts
        // on finding exactly one after its first print.
        saida = std::make_unique<report::HostSaidaRoteiro>();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: first the output host, then the pointer to the
        // shop data, and the base last.
        saida.reset();
        relatorios::setParametrosNFE(nullptr);
        Base::TearDown();
    }
    // Does nothing unless QVR_CAPTURAS names a folder, so a normal run writes no images. The
    // folder is created when needed, and a window captured again under the same name replaces its
    // earlier image.
    void capturar(QWidget* w, const QString& nome)
    {
        const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
        if (pasta.isEmpty()) return;
        QDir().mkpath(pasta);
        w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
    }
    // setText alone does not emit editingFinished, the signal Qt sends on Return or when the focus
    // leaves; it is emitted by hand so that the window takes the value. A null editor fails the
    // test, but the ASSERT returns from this helper alone and the calling test goes on.
    void digitar(QLineEdit* le, const QString& texto)
    {
        ASSERT_TRUE(le);
        le->setFocus();
        le->setText(texto);
        emit le->editingFinished();
    }
    ParametrosJanelas parametros;
    std::unique_ptr<report::HostSaidaRoteiro> saida;
};

TEST_F(Janelas, SellerTypedWithItsNumberIsStoredKeyed)
{
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroVendedores"), db()));
    // A plain view of the same window; ownership stays with w, so f must not be deleted.
    auto* f = qobject_cast<FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    f->resize(1000, 700);
    f->show();
    f->Botao(QStringLiteral("incluir"))->click();
    digitar(qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("nome"))), QStringLiteral("VENDEDOR DA TELA"));
    digitar(qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("cpf"))), QStringLiteral("52998224725"));
    auto* senha = qobject_cast<QLineEdit*>(f->Editor(kSenhaIdentificador));
    ASSERT_TRUE(senha);
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    // The editor is reached through a constant rather than a column name, because what is typed
    // here is not what goes into the column: "55501" is stored in its keyed form.
    digitar(senha, QStringLiteral("55501"));
    capturar(f, QStringLiteral("vendedores"));
    f->Botao(QStringLiteral("salvar"))->click();
    // Leaving the editing state is the sign that the save went through. The pending messages are
    // read only when the check fails, and then tell why the save was refused.
    EXPECT_FALSE(f->Controlador().Editando()) << mensagens().join(QLatin1Char('|')).toStdString();
    // The expected value comes from the same keying function the program has, so the test holds no
    // keyed text of its own and follows the function if it changes.
    EXPECT_EQ(valor(QStringLiteral("SELECT senha FROM vendedores WHERE nome = 'VENDEDOR DA TELA'")).toString(),
              UFuncoesUsuarios::ChaveSenhaIdentificadora(QStringLiteral("55501")));
    // back in a change, the editor is empty: nothing of the number is shown
    f->Botao(QStringLiteral("alterar"))->click();
    EXPECT_TRUE(senha->text().isEmpty());
    f->Botao(QStringLiteral("abandonar"))->click();
    EXPECT_TRUE(f->Legenda()->text().contains(QStringLiteral("não há senha padrão")));
}

// The page "PDV": the login shown read-only, "Senha PDV" the identification number itself (typed
// there it is stored keyed, and a number another seller has is refused), the twelve permissions in
// the box "Permissões", each stored in its column, a new seller's shown as the table's defaults.
TEST_F(Janelas, SellerPdvPageNumberAndPermissions)
{
    // A seller left from an earlier run would still hold number 777, and the first save below
    // would then be refused as a duplicate.
    sql(QStringLiteral("DELETE FROM vendedores WHERE nome IN ('VENDEDOR PDV', 'OUTRO PDV')"));
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroVendedores"), db()));
    auto* f = qobject_cast<FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    f->resize(1000, 700);
    f->show();
    auto* caixa = f->findChild<QGroupBox*>(QStringLiteral("GrupoPermissões"));
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->title(), QStringLiteral("Permissões"));
    // These are at once the column names and the names the editors are asked by, so one list
    // serves both the check of the box's contents and the check of the starting values.
    const char* permissoes[] = {"abertura", "fechamento", "sangria", "suprimento", "desconto", "cancelar_item", "cancelar_cupom",
                                "alterar_quantidade", "abre_gaveta", "limite_cliente", "suspender_caixa", "vasilhames"};
    for (const char* p : permissoes) {
        auto* marca = qobject_cast<QCheckBox*>(f->Editor(QString::fromLatin1(p)));
        ASSERT_TRUE(marca) << p;
        EXPECT_TRUE(caixa->isAncestorOf(marca)) << p;
    }
    auto* senhaPdv = qobject_cast<QLineEdit*>(f->Editor(kSenhaPdv));
    ASSERT_TRUE(senhaPdv);
    EXPECT_EQ(senhaPdv->echoMode(), QLineEdit::Password);
    // The number is on the same page but outside the box, which holds permissions.
    EXPECT_FALSE(caixa->isAncestorOf(senhaPdv));
    auto* paginas = f->findChild<QTabWidget*>(QStringLiteral("PaginasCadastro"));
    ASSERT_TRUE(paginas);
    // The page is found by its caption, not by position, so adding or reordering tabs does not
    // break the test; pdv stays null when no tab has the caption, and the ASSERT below stops
    // there.
    QWidget* pdv = nullptr;
    for (int i = 0; i < paginas->count(); ++i)
        if (paginas->tabText(i) == QLatin1String("PDV")) pdv = paginas->widget(i);
    ASSERT_TRUE(pdv && pdv->isAncestorOf(senhaPdv) && pdv->isAncestorOf(caixa));
    // the login on the page too, read-only
    int logins = 0;
    // The search starts at the page and not at the window, so a login editor on another page does
    // not enter the count.
    for (auto* l : pdv->findChildren<QLineEdit*>(QStringLiteral("login"))) {
        ++logins;
        EXPECT_TRUE(l->isReadOnly());
    }
    EXPECT_EQ(logins, 1);

    // a new seller shows the permissions it is stored with: all but the containers'
    f->Botao(QStringLiteral("incluir"))->click();
    // qstrcmp gives 0 for equal texts, so the expected state is unticked for "vasilhames" and
    // ticked for the other eleven.
    for (const char* p : permissoes)
        EXPECT_EQ(qobject_cast<QCheckBox*>(f->Editor(QString::fromLatin1(p)))->isChecked(), qstrcmp(p, "vasilhames") != 0) << p;
    f->Botao(QStringLiteral("abandonar"))->click();

    // a seller whose number is 777 (a permission taken away), then one typing 777 as "Senha PDV": refused
    const auto novo = [&](const QString& nome, const QString& cpf, const QString& numero) {
        // Types a whole seller and tries to save it. Nothing is checked here: a refused save
        // leaves the form editing with the typed values, and the caller looks at Editando() to
        // tell the two outcomes apart.
        f->Botao(QStringLiteral("incluir"))->click();
        digitar(qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("nome"))), nome);
        digitar(qobject_cast<QLineEdit*>(f->Editor(QStringLiteral("cpf"))), cpf);
        digitar(senhaPdv, numero);
        qobject_cast<QCheckBox*>(f->Editor(QStringLiteral("sangria")))->setChecked(false);
        f->Botao(QStringLiteral("salvar"))->click();
    };
    novo(QStringLiteral("VENDEDOR PDV"), QStringLiteral("52998224725"), QStringLiteral("777"));
    ASSERT_FALSE(f->Controlador().Editando()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT senha FROM vendedores WHERE nome = 'VENDEDOR PDV'")).toString(),
              UFuncoesUsuarios::ChaveSenhaIdentificadora(QStringLiteral("777")));
    // PostgreSQL casts a boolean to "true" or "false", so one text shows both columns: sangria,
    // unticked by the helper, gives "false", and abertura, left at its default, gives "true".
    EXPECT_EQ(valor(QStringLiteral("SELECT CAST(sangria AS TEXT) || CAST(abertura AS TEXT) FROM vendedores WHERE nome = 'VENDEDOR PDV'"))
                  .toString(),
              QStringLiteral("falsetrue"));
    // Another name and another CPF, so that the repeated 777 is the one thing the two sellers
    // share and the refusal can be put down to it.
    novo(QStringLiteral("OUTRO PDV"), QStringLiteral("11144477735"), QStringLiteral("777"));
    EXPECT_TRUE(f->Controlador().Editando());
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Já existe um senha de identificação cadastrada, verifique!")))
        << mensagens().join(QLatin1Char('|')).toStdString();
    // the number typed on "PDV" is the one of "Geral", and the other way round
    EXPECT_EQ(f->Controlador().Texto(kSenhaIdentificador), QStringLiteral("777"));
    // The refused seller is still being edited, so correcting the number is enough: 778 typed on
    // the other page replaces 777 in both fields, and the next save passes with name and CPF as
    // typed before.
    digitar(qobject_cast<QLineEdit*>(f->Editor(kSenhaIdentificador)), QStringLiteral("778"));
    EXPECT_EQ(f->Controlador().Texto(kSenhaPdv), QStringLiteral("778"));
    f->Botao(QStringLiteral("salvar"))->click();
    EXPECT_FALSE(f->Controlador().Editando()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT senha FROM vendedores WHERE nome = 'OUTRO PDV'")).toString(),
              UFuncoesUsuarios::ChaveSenhaIdentificadora(QStringLiteral("778")));
}

TEST_F(Janelas, CampaignCreatedAndActivatedInTheList)
{
    TFrmCashBackConfiguracoes f(db());
    f.resize(1000, 700);
    f.show();
    // The values of a window just opened: product 0, which stands for no product chosen, and 30
    // days until release.
    EXPECT_EQ(f.CodigoProduto->text(), QStringLiteral("0"));
    EXPECT_EQ(f.DiasLiberar->value(), 30);
    const QDateTime inicio(QDate(2027, 1, 1), QTime(0, 0));
    f.IniciaEM->setDateTime(inicio);
    // The end falls one minute before the start, 31/12/2026 23:59 against 01/01/2027 00:00, the
    // smallest step backwards in minutes; the campaign is refused with the period message and no
    // other.
    f.FinalizaEM->setDateTime(inicio.addSecs(-60));
    f.Lancar->click();
    EXPECT_EQ(mensagens(), QStringList{kPeriodoCashback});
    // With the end five days after the start the same button goes through. Both cases leave
    // exactly one message, since reading mensagens() also empties it.
    f.FinalizaEM->setDateTime(inicio.addDays(5));
    f.ValorCashBack->setText(QStringLiteral("2,50"));
    f.Lancar->click();
    EXPECT_EQ(mensagens().size(), 1);
    const int linhas = f.Campanhas->rowCount();
    ASSERT_GE(linhas, 1);
    // The campaign just entered is taken from the last row, its code in column 0. The ASSERT above
    // keeps an empty list from being read at row -1, where item() would be null.
    const qint64 codigo = f.Campanhas->item(linhas - 1, 0)->text().toLongLong();
    // The amount typed with a decimal comma, "2,50", has to reach the column as the number 2.50.
    EXPECT_EQ(valor(QStringLiteral("SELECT valor::text FROM cashback_config WHERE codigo = %1").arg(codigo)).toString(), QStringLiteral("2.50"));
    // Changing the item's state from code emits the table's change signal just as a click on the
    // box does, and the window answers it by writing ativo.
    f.Campanhas->item(linhas - 1, 9)->setCheckState(Qt::Checked);
    EXPECT_TRUE(valor(QStringLiteral("SELECT ativo FROM cashback_config WHERE codigo = %1").arg(codigo)).toBool());
    // The item is fetched from the table again instead of kept from before, so the check holds
    // even if the window rebuilt its rows on the change.
    EXPECT_EQ(f.Campanhas->item(linhas - 1, 9)->checkState(), Qt::Checked);
    capturar(&f, QStringLiteral("cashback"));
}

TEST_F(Janelas, CampaignSubgroupsAndProductLookUpNarrowedByTheGroup)
{
    // Codes are taken from RETURNING, not written into the test, so groups already in the table do
    // not clash with these.
    const int g1 = valor(QStringLiteral("INSERT INTO grupo (nome) VALUES ('BEBIDAS') RETURNING codigo")).toInt();
    const int g2 = valor(QStringLiteral("INSERT INTO grupo (nome) VALUES ('LIMPEZA') RETURNING codigo")).toInt();
    const int s1 = valor(QStringLiteral("INSERT INTO subgrupo (nome, codigo_grupo) VALUES ('SUCOS', %1) RETURNING codigo").arg(g1)).toInt();
    sql(QStringLiteral("INSERT INTO subgrupo (nome, codigo_grupo) VALUES ('SABAO', %1)").arg(g2));
    // The product gets the code after the highest one, or 1 in an empty table, where MAX is null
    // and COALESCE turns it into 0.
    const qint64 p = valor(QStringLiteral("INSERT INTO produtos (codigo, nome, codigo_grupo, codigo_subgrupo) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                          "'SUCO DE UVA', %1, %2 FROM produtos RETURNING codigo").arg(g1).arg(s1)).toLongLong();
    TFrmCashBackConfiguracoes f(db());
    auto itens = [&] {
        QStringList l;
        for (int i = 0; i < f.SubGrupo->count(); ++i) l << f.SubGrupo->itemText(i);
        return l;
    };
    // QComboBox emits activated on a choice by the user and not on setCurrentIndex, so the signal
    // is sent by hand; without it the subgroups would not follow the group chosen here.
    auto escolherGrupo = [&](int g) {
        f.Grupo->setCurrentIndex(f.Grupo->findData(g));
        emit f.Grupo->activated(f.Grupo->currentIndex());
    };
    // no group: only "TODOS", and the list is off
    EXPECT_EQ(itens(), QStringList{QStringLiteral("TODOS")});
    EXPECT_FALSE(f.SubGrupo->isEnabled());
    escolherGrupo(g1);
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("TODOS"), QStringLiteral("SUCOS")}));
    EXPECT_TRUE(f.SubGrupo->isEnabled());
    // the look-up is narrowed to the group; the chosen product brings its group and subgroup
    shell->escolhas.push_back(QVariantMap{{QStringLiteral("codigo"), p}});
    // The look-up is answered by the row queued just above, which carries the code alone; the name
    // and the subgroup checked below must therefore be read by the window itself from that code.
    f.BotaoProduto->click();
    EXPECT_EQ(shell->pesquisa.titulo, QStringLiteral("Pesquisa De Produtos"));
    EXPECT_EQ(shell->pesquisa.filtro, QStringLiteral("codigo_grupo = %1").arg(g1));
    EXPECT_EQ(shell->pesquisa.descricoes.size(), 4);
    EXPECT_EQ(f.CodigoProduto->text(), QString::number(p));
    EXPECT_EQ(f.NomeProduto->text(), QStringLiteral("SUCO DE UVA"));
    EXPECT_EQ(f.SubGrupo->currentData().toInt(), s1);
    // with the subgroup chosen, the look-up narrows to both; a code of another group is not found
    f.BotaoProduto->click();
    // This second look-up has no answer queued; what counts is the filter it asked with, now
    // joining the group and the subgroup brought by the product.
    EXPECT_EQ(shell->pesquisa.filtro, QStringLiteral("codigo_grupo = %1 AND codigo_subgrupo = %2").arg(g1).arg(s1));
    escolherGrupo(g2);
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("TODOS"), QStringLiteral("SABAO")}));
    // Changing the group drops the chosen product, so a product of one group cannot stay beside
    // another group.
    EXPECT_EQ(f.CodigoProduto->text(), QStringLiteral("0"));
    f.CodigoProduto->setText(QString::number(p));
    // The product exists, but in BEBIDAS while LIMPEZA is chosen: the code typed by hand goes
    // through the same narrowing as the look-up.
    EXPECT_FALSE(f.ConferirProduto());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Código não Encontrado!")});
    // "Limpar" brings every list back to "TODOS"
    f.Limpar->click();
    EXPECT_EQ(f.Grupo->currentData().toInt(), 0);
    EXPECT_EQ(itens(), QStringList{QStringLiteral("TODOS")});
}

TEST_F(Janelas, FollowUpContactCancelLeavesTheRowAndSettingsConfirm)
{
    TfrmControlePosVenda f(db());
    bool cancelar = true;
    // Takes the place of the contact dialog. The flag is captured by reference, so the same
    // callback first cancels and later confirms. It marks the contact as made in both cases, which
    // shows that the returned value, and not the edited data, decides whether a row is written.
    f.editarContato = [&](ContatoPosVenda& c) {
        c.entrouEmContato = true;
        return !cancelar;
    };
    const int cli = valor(QStringLiteral("INSERT INTO clientes (codigo, nome) SELECT COALESCE(MAX(codigo), 0) + 1, 'JANELA' FROM clientes "
                                         "RETURNING codigo")).toInt();
    // The sale is dated fifteen days back so that it falls into the report picked by button 1
    // below, which then lists this one sale.
    const int v = valor(QStringLiteral("INSERT INTO vendas1 (emissao, codigo_cliente, nome_cliente, lancado) VALUES (current_date - 15, %1, "
                                       "'JANELA', 'S') RETURNING numero").arg(cli)).toInt();
    f.rbRelatorio->button(1)->click();
    ASSERT_EQ(f.Linhas(), 1);
    EXPECT_TRUE(f.btnGerar->isEnabled());
    f.RegistrarContato(0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM controle_pos_vendas WHERE numero = %1").arg(v)), 0);
    cancelar = false;
    f.RegistrarContato(0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT entrou_em_contato FROM controle_pos_vendas WHERE numero = %1").arg(v)).toBool());
    f.cbsomentecontactados->setChecked(true);
    EXPECT_EQ(f.Linhas(), 0);
    // The button follows the list: enabled while one sale was shown, disabled once the filter
    // leaves none.
    EXPECT_FALSE(f.btnGerar->isEnabled());

    // Settings are kept per station, so number 41 gives the window a station without a row and
    // lets its starting choice be seen.
    TFrmParametrosAgenda a(db(), 41);
    EXPECT_TRUE(a.Intervalo->button(3)->isChecked());  // no row yet: "1 em 1 hora"
    a.Intervalo->button(1)->click();
    a.Repeticoes->setValue(4);
    a.Confirmar->click();
    // Button 1 stands for fifteen minutes and the spin box for the repeats, which the query joins
    // into "15/4".
    EXPECT_EQ(valor(QStringLiteral("SELECT minutos_intervalo || '/' || vezes_repetir FROM parametros_agenda WHERE estacao = 41")).toString(),
              QStringLiteral("15/4"));
    TFrmParametrosProgramaPontos p(db());
    p.VALOR->setText(QStringLiteral("25,00"));
    p.PONTOS->setValue(2);
    p.ativar_promocao->setChecked(true);
    p.Salvar->click();
    // The ticked box is stored as the letter S, not as a boolean; joined with the two points it
    // reads "S2".
    EXPECT_EQ(valor(QStringLiteral("SELECT ativo || pontos FROM programa_pontos")).toString(), QStringLiteral("S2"));
    mensagens();
}

TEST_F(Janelas, PackingListLinesAndItsPrints)
{
    const int cli = valor(QStringLiteral("INSERT INTO clientes (codigo, nome, endereco, nome_cidade, nome_estado) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                         "'CLIENTE CARGA', 'RUA A', 'SANTOS', 'SP' FROM clientes RETURNING codigo")).toInt();
    const qint64 prod = valor(QStringLiteral("INSERT INTO produtos (codigo, nome, un) SELECT COALESCE(MAX(codigo), 0) + 1, 'CIMENTO', 'SC' "
                                             "FROM produtos RETURNING codigo")).toLongLong();
    const int pedido = valor(QStringLiteral("INSERT INTO vendas1 (emissao, codigo_cliente, nome_cliente, lancado) VALUES (current_date, %1, "
                                            "'CLIENTE CARGA', 'S') RETURNING numero").arg(cli)).toInt();
    // Ten units sold is the limit that the quantities 11 and 10 are tried against further down.
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, devolvido) VALUES (%1, %2, 'CIMENTO', 10, 'N')")
            .arg(pedido).arg(prod));
    TFrmRomaneio f(db());
    f.resize(1100, 750);
    f.show();
    EXPECT_EQ(f.LBCabecalho->text(), QStringLiteral("Romaneio"));
    // The packing list's header is a registry embedded in the window; its controller shows the
    // editing state and the values without going through the editors.
    ControladorRegistro& c = f.Registro->Controlador();
    f.Registro->Botao(QStringLiteral("incluir"))->click();
    c.SetValor(QStringLiteral("placa"), QStringLiteral("XYZ9A88"));
    c.SetValor(QStringLiteral("motorista"), QStringLiteral("JOAO"));
    // the loading moment is typed as date and time: a wrong one is said and kept out, a right one stored
    auto* carga = f.Registro->findChild<QLineEdit*>(QStringLiteral("data_carregamento"));
    ASSERT_TRUE(carga);
    // Sends one key press per digit and then Return, because the field works on typed keys and
    // setText would go round that. It hides the fixture's helper of the same name inside this
    // test.
    const auto digitar = [&](const QString& texto) {
        carga->setFocus();
        carga->setCursorPosition(0);
        for (QChar ch : texto) {
            // Qt numbers the digit keys in a row, so Key_0 plus 3 is Key_3. This holds for digits
            // alone; any other character has the digit value -1, hence the texts below leave out
            // slashes, spaces and colons.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_0 + ch.digitValue(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(carga, &k);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(carga, &enter);
    };
    // Reads as 31/02/2026 14:00, a day that does not exist, so the record's field must stay
    // without a valid moment.
    digitar(QStringLiteral("310220261400"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Data e hora inválidas (dd/mm/aaaa hh:mm), verifique!")});
    EXPECT_FALSE(c.Valor(QStringLiteral("data_carregamento")).toDateTime().isValid());
    digitar(QStringLiteral("161220261430"));
    EXPECT_EQ(c.Valor(QStringLiteral("data_carregamento")).toDateTime(), QDateTime(QDate(2026, 12, 16), QTime(14, 30)));
    f.Registro->findChild<QToolButton*>(QStringLiteral("data_carregamentoHoje"))->click();
    // The button sets today at midnight and so drops the 14:30 typed before.
    EXPECT_EQ(c.Valor(QStringLiteral("data_carregamento")).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Typed again after the button changed it, because the stored moment is compared with
    // 16/12/2026 14:30 further down.
    digitar(QStringLiteral("161220261430"));
    f.numero_venda->setText(QString::number(pedido));
    f.codigo_produto->setText(QString::number(prod));
    f.nome_produto->setText(QStringLiteral("CIMENTO"));
    f.qtd->setText(QStringLiteral("11"));
    f.AdicionarLinha();  // saves the list first, then refuses the quantity
    // The line needs the number of its packing list, so the header is saved before the line is
    // examined. The refusal of 11 units against 10 sold therefore leaves a saved list without
    // lines, not a form still editing.
    EXPECT_FALSE(c.Editando());
    ASSERT_GT(f.NumeroAtual(), 0);
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT to_char(data_carregamento, 'DD/MM/YYYY HH24:MI') FROM romaneio1 WHERE numero = %1")
                        .arg(f.NumeroAtual()))
                  .toString(),
              QStringLiteral("16/12/2026 14:30"));
    f.numero_venda->setText(QString::number(pedido));
    // Exactly the quantity sold is accepted, so the limit itself is allowed. The product is not
    // typed again after the refusal; the order number and quantity are.
    f.qtd->setText(QStringLiteral("10"));
    f.AdicionarLinha();
    EXPECT_EQ(f.Pedidos->model()->rowCount(), 1) << mensagens().join(QLatin1Char('|')).toStdString();
    capturar(&f, QStringLiteral("romaneio"));
    f.Imprimir();
    ASSERT_FALSE(saida->visualizados.empty());
    // The last preview is the one just made. value() gives an empty text for a missing position,
    // so a header that is too short fails the comparison instead of crashing.
    const QStringList topo = saida->visualizados.back().paginas[0].textosDaBanda(QStringLiteral("cabecalho"));
    EXPECT_EQ(topo.value(1), QStringLiteral("Romaneio Nº %1").arg(f.NumeroAtual()));
    EXPECT_TRUE(topo.value(2).startsWith(QStringLiteral("Motorista: JOAO - Placa: XYZ9A88 - Data: ")));
    EXPECT_TRUE(saida->visualizados.back().textos().contains(QStringLiteral("10,00")));
    // The customer has a street and nothing else for this line; the four missing parts print as
    // nothing, but their separators remain.
    EXPECT_TRUE(saida->visualizados.back().textos().contains(QStringLiteral("RUA A, , , , ")));
    // the footer sums the quantity; the product column is sorted
    EXPECT_EQ(f.GradePedidos->textoSumario(f.GradePedidos->colunaPorNome(QStringLiteral("qtd"))), QStringLiteral("10,00"));
    EXPECT_EQ(f.Pedidos->horizontalHeader()->sortIndicatorSection(), f.GradePedidos->colunaPorNome(QStringLiteral("nome_produto")));
    // Esc in the registry's own area closes the window, as anywhere else in it
    f.numero_venda->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to an inner field and not to the window, which shows that Esc gets from there
    // up to the close. The window lives on the stack, so it can still be asked about its
    // visibility afterwards.
    QApplication::sendEvent(f.numero_venda, &esc);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Janelas, SupplierAndCarrierListsAndThePrescriptionPrint)
{
    sql(QStringLiteral("DELETE FROM fornecedores"));
    // The codes run against the names: by code ZETA comes first, by name ALFA does. The order in
    // the print thus tells which of the two sorts was applied.
    sql(QStringLiteral("INSERT INTO fornecedores (codigo, nome, nome_fantasia) VALUES (2, 'ALFA', 'A'), (1, 'ZETA', 'Z')"));
    TFrmRelatorioFornecedores forn(db());
    forn.show();
    forn.ordem->selecionar(1);
    forn.confirmarClick();
    ASSERT_EQ(saida->visualizados.size(), 1u);
    // A reference into the list of previews, used only until the next print; later checks call
    // back() again, since adding a document may move the stored ones.
    const report::Documento& d = saida->visualizados.back();
    QStringList topo = d.paginas[0].textosDaBanda(QStringLiteral("cabecalho"));
    EXPECT_EQ(topo.mid(0, 3), (QStringList{QStringLiteral("Loja Teste"), QStringLiteral("Relatório De Fornecedores"),
                                            QStringLiteral("Relatório por  nome")}));
    const QStringList det = d.paginas[0].textosDaBanda(QStringLiteral("detalhe"));
    EXPECT_LT(det.indexOf(QStringLiteral("ALFA")), det.indexOf(QStringLiteral("ZETA")));
    forn.close();
    // A second window is opened to show that the order chosen in the first one is not remembered.
    TFrmRelatorioFornecedores outra(db());
    outra.show();
    EXPECT_EQ(outra.ordem->valor(), QStringLiteral("0"));  // reopened: by code again

    sql(QStringLiteral("DELETE FROM transportadoras"));
    sql(QStringLiteral("INSERT INTO transportadoras (codigo, nome) VALUES (1, 'TRANSP UM')"));
    TFrmRelatorioTransportadoras t(db());
    t.confirmarClick();
    topo = saida->visualizados.back().paginas[0].textosDaBanda(QStringLiteral("cabecalho"));
    EXPECT_EQ(topo.value(1), QStringLiteral("Relatório de Transportadoras"));
    EXPECT_TRUE(topo.value(2).isEmpty());
    EXPECT_TRUE(saida->visualizados.back().paginas[0].textosDaBanda(QStringLiteral("legendas")).contains(QStringLiteral("Cliente")));

    const QVariantMap receita{{QStringLiteral("codigo"), 1}, {QStringLiteral("nome"), QStringLiteral("PACIENTE")},
                              {QStringLiteral("telefone"), QStringLiteral("1133334444")}, {QStringLiteral("longe_od"), QStringLiteral("-1,25")},
                              {QStringLiteral("cor_longe"), QStringLiteral("MARROM")}, {QStringLiteral("perto_dp"), QStringLiteral("62")},
                              {QStringLiteral("nome_medico"), QStringLiteral("DR OLHO")}, {QStringLiteral("observacao"), QStringLiteral("uso diario")}};
    // Built from a plain map, so the print is checked without a stored prescription, and gerar
    // lays it out directly without passing through the output host.
    auto r = ImpressaoReceita(receita, QStringLiteral("Loja Teste"), QStringLiteral("(11)4444-5555"));
    const report::Documento doc = report::gerar(*r);
    const QStringList textos = doc.textos();
    // The last text, "1/1", is the page number over the page count, which can be right only after
    // the whole document is laid out.
    for (const char* esperado : {"Loja Teste", "Telefone: (11)4444-5555", "PACIENTE", "LONGE", "PERTO", "-1,25", "MARROM", "62",
                                 "Receita do Dr.", "DR OLHO", "uso diario", "1/1"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    ControladorRegistro vazio(CadastroReceitas(), db());
    vazio.Abrir();
    // With no prescription current in the registry, the print returns false and tells the user
    // instead of producing an empty page.
    EXPECT_FALSE(ImprimirReceita(vazio));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhuma receita Selecionada!")});
}

TEST_F(Janelas, CnpjDialogHandsBackOnlyWhenConfirmed)
{
    // The process number in the folder's name keeps test programs running at the same time from
    // writing over each other's certificates.
    static const std::string pasta =
        (QDir::tempPath() + QStringLiteral("/qvr-janelas-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    const qvrtest::TestCerts& certs = qvrtest::testCerts(pasta);
    qvrtest::StandinOptions o;
    o.certFile = certs.serverCert;
    o.keyFile = certs.serverKey;
    qvrtest::HttpsStandin servidor(o);
    servidor.start();
    // The same answer is given to every request, so both rounds of the loop below see equal data.
    // The comma and the dot in it are there for the clean-up checked after the consultation.
    servidor.setDefault(qvrtest::StandinReply::soap("{\"nome\":\"Loja, Exemplo\",\"uf\":\"SP\",\"cep\":\"01.001-000\"}"));
    platform::Settings::setValue(kGrupoConsultaCNPJ, kChaveEnderecoCNPJ, QString::fromStdString(servidor.baseUrl()) + QStringLiteral("/"));
    // The dialog's connection must accept a certificate issued by the test's own authority, which
    // no system store knows; this setting names that authority.
    platform::Settings::setValue(kGrupoConsultaCNPJ, kChaveCACNPJ, QString::fromStdString(certs.caCert));
    for (bool confirmar : {false, true}) {
        TFrmConsultaCNPJ d;
        d.show();
        d.EditCNPJ->setText(QStringLiteral("11222333000181"));
        d.btnConsultar->click();
        // Checked right after the click, as the consultation is finished by the time click()
        // returns. "Loja, Exemplo" arrives in capitals and without its comma, and the postal code
        // 01.001-000 becomes 01001-000.
        EXPECT_EQ(d.Editor(QStringLiteral("EditRazaoSocial"))->text(), QStringLiteral("LOJA EXEMPLO"));
        EXPECT_EQ(d.Editor(QStringLiteral("EditCEP"))->text(), QStringLiteral("01001-000"));
        capturar(&d, QStringLiteral("consulta_cnpj"));
        if (confirmar) d.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
        else d.close();  // the window's close box
        // The consultation succeeds in both rounds, so the flag depends on how the dialog was left
        // and not on whether data was found.
        EXPECT_EQ(d.podeAtualizarDados, confirmar);
        if (confirmar) {
            EXPECT_EQ(d.Resultado().value(QStringLiteral("nome")).toString(), QStringLiteral("LOJA EXEMPLO"));
        }
    }
    servidor.stop();
    mensagens();
}

// The room registry's linked services: the panel under the room's fields follows the room shown (a
// room being included has none; the inclusion abandoned, the room's again); a code typed links that
// service with its name and price, F6 finds one, a code no service has is said and nothing written,
// and the line removed goes.
TEST_F(Janelas, RoomsLinkedServicesTypedFoundAndRemoved)
{
    sql(QStringLiteral("DELETE FROM servico_apartamento; INSERT INTO servicos (codigo, nome, valor) VALUES (901, 'DIARIA SUITE', "
                       "150), (902, 'CAFE NO QUARTO', 25)"));
    const int apto = valor(QStringLiteral("INSERT INTO apartamentos1 (nome) VALUES ('SUITE') RETURNING numero")).toInt();
    std::unique_ptr<QWidget> w(CriarFormulario(QStringLiteral("TFrmCadastroApartamentos"), db()));
    auto* f = qobject_cast<FormRegistro*>(w.get());
    ASSERT_TRUE(f);
    auto* painel = f->findChild<PainelServicosApartamento*>();
    ASSERT_TRUE(painel);
    EXPECT_EQ(painel->title(), QStringLiteral("Serviços vinculados a esse apartamentos"));
    f->resize(1000, 700);
    f->show();
    // the room found by its number: the panel takes it
    ASSERT_TRUE(f->Controlador().Pesquisar(f->Controlador().OpcaoDaColuna(QStringLiteral("numero")), QString::number(apto)));
    // The room was created just now and has no services, yet lines can be added because a stored
    // room is shown.
    EXPECT_EQ(painel->grade->rowCount(), 0);
    EXPECT_TRUE(painel->inserir->isEnabled());
    // Stands in for the look-up window and answers service 902 each time, so Pesquisar() runs
    // without anyone choosing.
    painel->pesquisarServico = [] { return std::optional<int>(902); };
    // Puts the room's stored rows into one text, code:name:price:room, in the order of their key.
    // In SQL a null part makes the whole row's text null and string_agg skips it, so a column left
    // unfilled shows up as a missing row.
    const auto linhas = [&] {
        return valor(QStringLiteral("SELECT string_agg(codigo_servico || ':' || nome_servico || ':' || valor_servico || ':' || "
                                    "nome_apartamento, ' ' ORDER BY pk) FROM servico_apartamento WHERE codigo_apartamento = %1")
                         .arg(apto))
            .toString();
    };
    painel->Inserir();
    // Setting the cell's text emits the table's change signal, as finishing an edit does; the
    // panel then looks up 901 and stores the line with the service's name, its price and the
    // room's name.
    painel->grade->item(0, 0)->setText(QStringLiteral("901"));
    EXPECT_EQ(linhas(), QStringLiteral("901:DIARIA SUITE:150.00:SUITE"));
    painel->Inserir();
    painel->Pesquisar();
    EXPECT_EQ(linhas(), QStringLiteral("901:DIARIA SUITE:150.00:SUITE 902:CAFE NO QUARTO:25.00:SUITE"));
    ASSERT_EQ(painel->grade->rowCount(), 2);
    // The grid shows the price with a decimal comma, while the stored value read above has a
    // point.
    EXPECT_EQ(painel->grade->item(1, 2)->text(), QStringLiteral("25,00"));
    painel->Inserir();
    painel->grade->item(2, 0)->setText(QStringLiteral("999"));
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Código de Servico não encontrado")));
    // The unknown code stays in the cell for the user to correct. That it was not stored is seen
    // after the removal below, where the table holds 902 alone.
    EXPECT_EQ(painel->grade->item(2, 0)->text(), QStringLiteral("999"));
    // Deletar() works on the current line, so the first one has to be made current before the
    // call.
    painel->grade->setCurrentCell(0, 0);
    painel->Deletar();
    EXPECT_EQ(linhas(), QStringLiteral("902:CAFE NO QUARTO:25.00:SUITE"));
    // a room being included shows no linked services
    f->Botao(QStringLiteral("incluir"))->click();
    EXPECT_EQ(painel->grade->rowCount(), 0);
    EXPECT_FALSE(painel->inserir->isEnabled());
    // abandoned: the room shown again, with its services
    f->Botao(QStringLiteral("abandonar"))->click();
    // The lines come from the table again: the unsaved 999 is gone and the stored 902 is back.
    ASSERT_EQ(painel->grade->rowCount(), 1);
    EXPECT_EQ(painel->grade->item(0, 0)->text(), QStringLiteral("902"));
    EXPECT_TRUE(painel->inserir->isEnabled());
}

}  // namespace

// The bureau's consult window left open behind the sale screen, asked again for the next customer: it
// comes in front, and what is typed next goes into it, not into the sale screen's field.
TEST_F(Janelas, SpcConsultOpenBehindComesToTheFront)
{
    // the window reads the program's connection
    {
        // The test's connection is cloned under Qt's default name, which code that names no
        // connection gets. The braces end the local handle early, because a connection still held
        // by a QSqlDatabase object cannot be removed cleanly at the end.
        QSqlDatabase padrao = QSqlDatabase::cloneDatabase(db(), QLatin1String(QSqlDatabase::defaultConnection));
        ASSERT_TRUE(padrao.open());
    }
    TFrmConsultaSPC* f = TFrmConsultaSPC::Abrir({});  // nothing to consult: refused, the window stays
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Plays the sale screen: a window of its own with one field. It must truly be active and hold
    // the focus before the second call, or the change of front window would prove nothing.
    QWidget tela;
    auto* produto = new QLineEdit(&tela);
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    produto->setFocus();
    QApplication::processEvents();
    // The same pointer comes back, so the open window is reused for the new customer and no second
    // one is made.
    EXPECT_EQ(TFrmConsultaSPC::Abrir({{QStringLiteral("pessoa"), QStringLiteral("F")}, {QStringLiteral("nome"), QStringLiteral("ANA")}}), f);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), f);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    // The key goes to whichever widget has the focus, as from a real keyboard, and not to a field
    // chosen by the test; the empty product field then shows that the sale screen did not get it.
    QTest::keyClicks(foco, QStringLiteral("7"));
    EXPECT_EQ(produto->text(), QString());
    f->close();
    QApplication::processEvents();
    // processEvents() does not carry out deletions deferred with deleteLater() at this level, so
    // they are sent explicitly. This has to come before the connection is removed, since a window
    // still alive could hold queries on it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    mensagens();
}
