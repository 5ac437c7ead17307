// The item grid, the tax dialog and the detail dialogs offscreen over the database; the pictures
// go to QVR_CAPTURAS when it is set.

#include "itens_fixture.h"

#include "invoicing/emissao/itens/ui/impostos_nfe.h"
#include "invoicing/emissao/itens/ui/itens_dialogos.h"
#include "fiscal/framework/dfeutil.h"
#include "invoicing/emissao/itens/ui/itens_grade.h"
#include "invoicing/emissao/itens/ui/itens_referenciadas.h"
#include "shell/ui/editor_valor.h"
#include "invoicing/emissao/itens/pesquisas_itens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace {

using namespace itenstest;
using namespace nfeitens;

// Without the variable it returns before touching the disk. The pictures are for looking at; no
// test checks them or whether they were saved.
void capturaItens(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Types into an editor of the tax dialog and leaves it, as the user does.
void digitaImposto(TFrmImpostosNFe& d, const char* coluna, const char* texto)
{
    auto* e = qobject_cast<QLineEdit*>(d.Editor(QString::fromLatin1(coluna)));
    // An ASSERT inside a helper only leaves the helper. The calling test goes on, now marked as
    // failed.
    ASSERT_NE(e, nullptr) << coluna;
    e->setText(QString::fromUtf8(texto));
    // setText alone does not emit editingFinished, and the dialog applies its rules when an editor
    // is left, so the signal is sent by hand.
    emit e->editingFinished();
}

// Adds the grid over the seeded note and a scripted message box. The box records each message and
// gives the prepared answers, so no test waits for a user.
class JanelasItens : public BancoItens {
protected:
    // Opens the grid on note 50 of store 1. The key generator is set before the grid is handed
    // over because new rows need a key.
    std::unique_ptr<GradeItensNFe> grade(TipoGradeItens tipo = TipoGradeItens::Produtos)
    {
        auto g = std::make_unique<GradeItensNFe>(db, 1, 50, tipo);
        g->DefinirGeraChave(geraChave());
        g->resize(1100, 300);
        g->show();
        return g;
    }
    // Finds a column by its database name, so the tests survive a change in the order of the
    // columns. It returns -1 for an unknown name, which yields an invalid model index.
    int coluna(GradeItensNFe& g, const char* nome)
    {
        for (int c = 0; c < g.Modelo()->columnCount(); ++c)
            if (g.Modelo()->Coluna(c).coluna == std::string_view(nome)) return c;
        return -1;
    }
    platform::ScriptedMessageBox caixas;
};

TEST_F(JanelasItens, GradeDeProdutosCodigoPesquisaEImpostos)
{
    auto g = grade();
    g->DefinirCelulasEditaveis(true);
    int totais = 0;
    QObject::connect(g.get(), &GradeItensNFe::totaisAlterados, [&] { ++totais; });
    QStringList titulos;
    for (int c = 0; c < g->Modelo()->columnCount(); ++c)
        titulos << g->Modelo()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Only the first twelve captions are fixed here; columns after them may change without
    // breaking the test.
    EXPECT_EQ(titulos.mid(0, 12), (QStringList{"Seq.", "Código", "Produto", "UN", "Valor Un.", "QTD", "Valor Total", "Perfil",
                                               "CFOP", "NCM", "CEST", "Impostos"}));

    const qint64 a = g->Incluir();
    // setData with the edit role is what a cell editor does when it commits, so the code lookup
    // runs as if typed. The row gets the name and the cash price of 100.00 for one unit, shown
    // with a decimal comma.
    ASSERT_TRUE(g->Modelo()->setData(g->Modelo()->index(0, coluna(*g, "codigo_produto")), QStringLiteral("7002"), Qt::EditRole));
    EXPECT_EQ(g->Modelo()->data(g->Modelo()->index(0, coluna(*g, "nome_produto")), Qt::DisplayRole).toString(), QStringLiteral("PISTOLA"));
    EXPECT_EQ(g->Modelo()->data(g->Modelo()->index(0, coluna(*g, "valor_total")), Qt::DisplayRole).toString(), QStringLiteral("100,00"));
    // At least one signal is required, not an exact count, as one code fills several fields.
    EXPECT_GE(totais, 1);

    // The search's choice fills the row as the typed code does.
    const qint64 b = g->Incluir();
    // The product search asks for a customer when none is set, so this has to come before
    // PesquisarCodigo.
    g->DefinirCliente(802);
    // Takes the place of the search window. A map is the chosen row, and an empty optional means
    // the user gave up.
    g->DefinirExecutorPesquisa([](const shell::ConfigPesquisa& c) -> std::optional<QVariantMap> {
        EXPECT_EQ(c.titulo, QStringLiteral("Pesquisa De Produtos"));
        return QVariantMap{{QStringLiteral("codigo"), 7002}};
    });
    // PesquisarCodigo works on the current cell, so the cursor goes to the new row's code first.
    g->IrPara(b, coluna(*g, "codigo_produto"), false);
    g->PesquisarCodigo();
    ItemNota ia = *g->Lancamento().Item(a), ib = *g->Lancamento().Item(b);
    // The keys are the one difference allowed between the two rows; everything else in the items
    // has to be equal.
    ia.pk = ib.pk = 0;
    EXPECT_TRUE(ia == ib);
    capturaItens(g.get(), "itens_grade_produtos");

    // "Impostos": a rate changed and confirmed reaches the row; another changed and cancelled does not.
    g->IrPara(a, coluna(*g, "codigo_produto"), false);
    // Runs instead of the modal loop. The reference cast throws if the grid opens another dialog,
    // and the returned value tells the grid whether to keep the changes.
    g->DefinirExecutorDialogo([&](QDialog& d) {
        auto& dlg = dynamic_cast<TFrmImpostosNFe&>(d);
        digitaImposto(dlg, "icms_subst", "12");
        capturaItens(&dlg, "itens_impostos_st");
        dlg.BotaoConfirmar()->click();
        return dlg.result() == QDialog::Accepted;
    });
    g->AbrirImpostos();
    EXPECT_EQ(g->Lancamento().Item(a)->icmsSubst, D("12"));
    EXPECT_EQ(g->Lancamento().Item(a)->valorSubs, M("0"));  // 140 × 12 % = 16.80 less the own 18.00: never below 0
    // A copy taken after the confirmed change, so the cancelled one is compared with the row as it
    // stands now.
    const ItemNota antes = *g->Lancamento().Item(a);
    g->DefinirExecutorDialogo([&](QDialog& d) {
        auto& dlg = dynamic_cast<TFrmImpostosNFe&>(d);
        digitaImposto(dlg, "icms", "7");
        dlg.BotaoCancelar()->click();
        return dlg.result() == QDialog::Accepted;
    });
    g->AbrirImpostos();
    EXPECT_TRUE(*g->Lancamento().Item(a) == antes);
}

TEST_F(JanelasItens, ImpostosSemPerfilESemCliente)
{
    auto g = grade();
    g->DefinirCelulasEditaveis(true);
    const qint64 pk = g->Incluir();
    g->Lancamento().ProdutoPorCodigo(pk, QStringLiteral("7001"));
    // No seeded profile has the code 999, so the row ends up without one.
    g->Lancamento().AlterarPerfil(pk, QStringLiteral("999"));
    // The changes went through the entry object and not through the model, so the grid has to read
    // the rows again.
    g->Recarregar();
    g->IrPara(pk, 1, false);
    g->AbrirImpostos();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Perfil não informado"));
    // Leaving the empty profile cell asks for it and goes back to it.
    QCoreApplication::processEvents();
    g->Grade()->setCurrentIndex(g->Modelo()->index(0, coluna(*g, "codigo_cfop")));
    g->Grade()->setCurrentIndex(g->Modelo()->index(0, coluna(*g, "ncm")));
    // Lets the reaction to leaving the cell run before the message and the cursor's position are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar o Perfil"));
    EXPECT_EQ(g->Grade()->currentIndex().column(), coluna(*g, "codigo_cfop"));
    g->DefinirCliente(0);
    g->PesquisarCodigo();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor Selecione um Cliente"));
    // Outside editing the detail dialog is refused with a message before it opens.
    g->DefinirEmEdicao(false);
    g->AbrirOutros(AcaoColunaItens::Arma);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("A nota não está em modo de edição, para altera-la clique no botão alterar primeiro!"));
}

TEST_F(JanelasItens, GradeDeServicos)
{
    auto g = grade(TipoGradeItens::Servicos);
    const qint64 pk = g->Incluir();
    g->DefinirCelulasEditaveis(true);
    ASSERT_TRUE(g->Modelo()->setData(g->Modelo()->index(0, 0), QStringLiteral("7101"), Qt::EditRole));
    // The municipal code comes from the service's own record, found by the code typed in the first
    // column.
    EXPECT_EQ(g->Modelo()->data(g->Modelo()->index(0, coluna(*g, "codigo_servico")), Qt::DisplayRole).toString(), QStringLiteral("1401"));
    capturaItens(g.get(), "itens_grade_servicos");
    // The answer is prepared before the question, because ExcluirAtual asks and acts in one call.
    caixas.answer(true);
    g->IrPara(pk, 0, false);
    g->ExcluirAtual();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja Excluir Este Serviço?"));
    EXPECT_EQ(g->Modelo()->rowCount(), 0);
}

// Authorised, cancelled and voided notes each block the tax dialog, even when the caller allows
// editing. The statements build on one another: the second puts the status back and the third
// undoes the cancellation, so only one reason holds at a time.
TEST_F(JanelasItens, DialogoSomenteLeituraQuandoAutorizada)
{
    EXPECT_TRUE(PermiteAlterarImpostos(db, {1, 50}, true));
    // The caller's own refusal is enough, although the note is still being typed.
    EXPECT_FALSE(PermiteAlterarImpostos(db, {1, 50}, false));
    for (const char* sql : {"UPDATE nota1 SET status = 'Autorizado o uso da NF-e' WHERE numero = 50",
                            "UPDATE nota1 SET status = 'Em Digitação', cancela = 'S' WHERE numero = 50",
                            "UPDATE nota1 SET cancela = 'N', inutilizado = 'S' WHERE numero = 50"}) {
        funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
        EXPECT_FALSE(PermiteAlterarImpostos(db, {1, 50}, true)) << sql;
    }
    ItemNota i;
    i.valorTotal = M("100");
    TFrmImpostosNFe d(i, RegimeEmitente::Normal, false);
    d.show();
    for (const char* c : {"base_icms", "icms", "pis", "ipi", "perc_base_uf_dest"})
        EXPECT_TRUE(qobject_cast<QLineEdit*>(d.Editor(QString::fromLatin1(c)))->isReadOnly()) << c;
    EXPECT_FALSE(d.ListaCst(ListaCstItem::Icms)->isEnabled());
    EXPECT_EQ(d.Paginas()->count(), 5);
    EXPECT_TRUE(d.Aviso()->text().startsWith(QStringLiteral("Em caso de empresa optante pelo Simples Nacional")));
    // The last of the five pages, counted from 0.
    d.Paginas()->setCurrentIndex(4);
    capturaItens(&d, "itens_impostos_interestadual");
}

TEST_F(JanelasItens, DialogoDeImpostosRegrasPelosEditores)
{
    ItemNota i;
    i.qtd = D("1");
    i.valorTotal = M("100");
    i.baseIcms = M("100");  // as the grid leaves it
    TFrmImpostosNFe d(i, RegimeEmitente::Normal, true);
    d.show();
    digitaImposto(d, "icms", "18");
    digitaImposto(d, "reducao", "10");
    EXPECT_EQ(d.Edicao().Item().baseIcms, M("90"));
    // 18 % of the reduced base of 90.
    EXPECT_EQ(d.Edicao().Item().valorIcms, M("16.20"));
    digitaImposto(d, "reducao", "20");
    // The second reduction is taken from 90 and not from the original 100, the same rule as in the
    // tests without a window.
    EXPECT_EQ(d.Edicao().Item().baseIcms, M("72"));
    d.ListaCst(ListaCstItem::Pis)->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex by itself would
    // not reach the dialog's rule.
    emit d.ListaCst(ListaCstItem::Pis)->activated(0);
    EXPECT_EQ(d.Edicao().Item().cstPis, QStringLiteral("01 "));
    // The editor has to show the base the rules worked out, not only the item behind it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.Editor(QStringLiteral("base_icms")))->text(), QStringLiteral("72,00"));
    // By-value IPI locks base, reduction and rate.
    emit d.TipoCalculoIpi()->activated(1);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(d.Editor(QStringLiteral("ipi")))->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(d.Editor(QStringLiteral("ipi_valor_un")))->isReadOnly());
    d.Paginas()->setCurrentIndex(0);
    capturaItens(&d, "itens_impostos_icms");
}

// Each block opens a new dialog over the same item, so nothing typed in one reaches the next.
// AlterouOutros turns true only after a confirmation that was accepted.
TEST_F(JanelasItens, DialogosDoItem)
{
    ItemNota i;
    i.armaNumeroSerial = QStringLiteral("OLD");
    {
        TFrmInserirNPednaNFe d(i);
        // An order number without its item number is refused, and the dialog stays usable for a
        // second try.
        d.NumeroPedido()->setText(QStringLiteral("4500"));
        d.BotaoConfirmar()->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar o número do Item no Pedido"));
        EXPECT_FALSE(d.AlterouOutros());
        d.NumeroItem()->setText(QStringLiteral("3"));
        d.BotaoConfirmar()->click();
        EXPECT_TRUE(d.AlterouOutros());
        EXPECT_EQ(d.Item().numeroItemPedido, 3);
    }
    {
        TFrmInserirNPednaNFe d(i);
        d.BotaoConfirmar()->click();  // an empty order number confirms
        EXPECT_TRUE(d.AlterouOutros());
    }
    {
        TFrmNfeArmas d(i);
        // Blanks count as an empty serial number.
        d.Serial()->setText(QStringLiteral("  "));
        d.BotaoConfirmar()->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar o Número de Série"));
        EXPECT_FALSE(d.AlterouOutros());
        d.show();
        capturaItens(&d, "itens_armas");
        d.BotaoCancelar()->click();
        EXPECT_FALSE(d.AlterouOutros());
        // The blanks are still in the editor, but cancelling leaves the item with its old serial.
        EXPECT_EQ(d.Item().armaNumeroSerial, QStringLiteral("OLD"));
    }
}

// Walks through the form as a user would, meeting one demand at a time, and then reads the record
// back.
TEST_F(JanelasItens, DeclaracaoDeImportacao)
{
    TFrmNfeDadosImportacao d(db, {1, 50}, 7001);
    EXPECT_FALSE(d.Cidade()->isEnabled());
    const int sp = d.Estado()->findData(QStringLiteral("SP"));
    // findData returns -1 for a missing state. The check also rules out the first entry, since SP
    // is expected further down the list.
    ASSERT_GT(sp, 0);
    d.Estado()->setCurrentIndex(sp);
    // The choice of the state is what fills and enables the city list and carries over to the
    // other state field.
    emit d.Estado()->activated(sp);
    EXPECT_TRUE(d.Cidade()->isEnabled());
    EXPECT_EQ(d.Uf()->currentText(), QStringLiteral("SP"));
    ASSERT_GT(d.Cidade()->count(), 100);
    d.NumeroDi()->setText(QStringLiteral("2401234567"));
    // This transport route makes the AFRMM amount mandatory, and the intermediation chosen next
    // makes the acquirer's CNPJ mandatory. Both are missing at the first confirmation, and only
    // the AFRMM is asked for.
    d.ViaTransporte()->setCurrentIndex(d.ViaTransporte()->findData(1));
    d.Intermedio()->setCurrentIndex(d.Intermedio()->findData(2));
    d.CodigoFabricante()->setText(QStringLiteral("FAB-01"));
    d.BotaoConfirmar()->click();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("AFRMM")));
    d.Afrmm()->DefinirValor(M("25"));
    d.BotaoConfirmar()->click();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("CNPJ")));
    d.CnpjAdquirente()->setText(QStringLiteral("12345678000195"));
    // Typed in small letters on purpose; the record has to hold "PR".
    d.UfAdquirente()->setText(QStringLiteral("pr"));
    d.show();
    capturaItens(&d, "itens_importacao");
    d.BotaoConfirmar()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Reads from the database by note and product, which shows that the dialog saved the data and
    // did not just close as accepted.
    const DadosImportacao lido = LerDadosImportacao(db, {1, 50}, 7001);
    EXPECT_TRUE(lido.existe);
    EXPECT_EQ(lido.uf, QStringLiteral("SP"));
    EXPECT_FALSE(lido.nomeCidade.isEmpty());
    EXPECT_EQ(lido.tpViaTransp, 1);
    EXPECT_EQ(lido.vAfrmm, M("25"));
    EXPECT_EQ(lido.tpIntermedio, 2);
    EXPECT_EQ(lido.cnpjAdquirente, QStringLiteral("12345678000195"));
    EXPECT_EQ(lido.ufAdquirente, QStringLiteral("PR"));
    EXPECT_EQ(lido.codigoFabricante, QStringLiteral("FAB-01"));
}

TEST_F(JanelasItens, PaginaDeChavesReferenciadas)
{
    // The key is generated rather than written out so that its check digit is right. right(44)
    // keeps only the key itself if the result carries a prefix.
    const QString chave = GerarChaveAcesso(35, TDateTime::encodeDateTime(2024, 2, 1, 9, 0, 0), QStringLiteral("12.345.678/0001-95"), 1,
                                           77, 1, 12345678, 55)
                              .right(44);
    PaginaReferenciadasNFe p(db, 1, 50);
    p.DefinirGeraChave(geraChave());
    p.PorCfe()->setChecked(true);
    p.DefinirExecutorPesquisa([&](const shell::ConfigPesquisa& c) -> std::optional<QVariantMap> {
        EXPECT_EQ(c.titulo, QStringLiteral("Pesquisa De  Cupoms Emitidos"));
        // The search returns the key with "CFe" in front. The same key typed without it counts as
        // a repeat below, so the prefix must be dropped on the way in.
        return QVariantMap{{QStringLiteral("chave_cfe"), QStringLiteral("CFe") + chave}};
    });
    p.Pesquisar();
    p.Adicionar();
    p.Chave()->setText(chave);
    p.Adicionar();  // the same key again adds nothing
    EXPECT_EQ(p.Lista()->rowCount(), 1);
    // One digit short, so it is refused with a message instead of being added.
    p.Chave()->setText(chave.left(43));
    p.Adicionar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Chave de acesso inválida, verifique!"));
    p.show();
    capturaItens(&p, "itens_referenciadas");
    p.Lista()->setCurrentCell(0, 0);
    caixas.answer(true);
    p.ExcluirAtual();
    EXPECT_EQ(p.Lista()->rowCount(), 0);

    QPushButton botao(QStringLiteral("Importar XML ou TXT"));
    QString durante;
    // The button's state is recorded inside the import callback, because afterwards it is already
    // restored. During the import it is off and reads "Importando..."; it comes back even though
    // this import reports failure.
    const bool ok = ImportarXmlTxtBotao(&botao, [] { return QStringLiteral("/tmp/nota.xml"); }, [&](const QString& arquivo) {
        durante = botao.text() + QStringLiteral(" ") + arquivo + (botao.isEnabled() ? QStringLiteral(" ligado") : QStringLiteral(""));
        return false;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(durante, QStringLiteral("Importando... /tmp/nota.xml"));
    EXPECT_EQ(botao.text(), QStringLiteral("Importar XML ou TXT"));
    EXPECT_TRUE(botao.isEnabled());
}

// The keys a user presses: F2 opens a row with its code cell in edit, Enter confirms the code
// typed, F6 on the code searches.
TEST_F(JanelasItens, TeclasDaGrade)
{
    auto g = grade();
    g->DefinirCelulasEditaveis(true);
    // The cell editor is later found through the application's focus widget, so the window has to
    // be active and the grid focused.
    g->activateWindow();
    g->Grade()->setFocus();
    QCoreApplication::processEvents();
    // Sends the key directly to the widget and then lets queued work run, such as an editor being
    // opened or closed.
    auto tecla = [](QWidget* w, int k) {
        QKeyEvent aperta(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &aperta);
        QCoreApplication::processEvents();
    };
    // The grid is empty at this point, so F2 has to create the row as well as open it.
    tecla(g->Grade(), Qt::Key_F2);
    ASSERT_EQ(g->Modelo()->rowCount(), 1);
    EXPECT_EQ(g->Grade()->currentIndex().column(), coluna(*g, "codigo_produto"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("7001"));
    tecla(editor, Qt::Key_Return);
    EXPECT_EQ(g->Lancamento().Item(g->PkAtual())->nomeProduto, QStringLiteral("PARAFUSO"));
    int pesquisas = 0;
    // Gives up every search, as only the number of times it is called matters.
    g->DefinirExecutorPesquisa([&](const shell::ConfigPesquisa&) -> std::optional<QVariantMap> {
        ++pesquisas;
        return std::nullopt;
    });
    // F6 depends on the current cell, so the cursor is put back on the code without opening its
    // editor.
    g->IrPara(g->PkAtual(), coluna(*g, "codigo_produto"), false);
    tecla(g->Grade(), Qt::Key_F6);
    EXPECT_EQ(pesquisas, 1);
    capturaItens(g.get(), "itens_teclas");
}

// "Pesquisa De CFOP" over the fiscal profiles: each column under its caption, never a raw column name.
TEST_F(BancoItens, PesquisaDeCfopComLegendas)
{
    shell::ConfigPesquisa c = PesquisaCfop();
    shell::TPesquisaDados dados(db, c);
    shell::FrmPesquisa f(dados);
    f.show();
    f.Pesquisar();
    // The number of entries is asserted first, since the loop below reads one header for each of
    // them.
    const QStringList entradas = shell::TPesquisaDados::Entradas(c.colunas);
    ASSERT_EQ(entradas.size(), 6);
    QStringList cabecalhos, colunas;
    for (int i = 0; i < entradas.size(); ++i) cabecalhos << f.Modelo()->headerData(i, Qt::Horizontal).toString();
    // The window may come without a column chooser. The loop then reads nothing, and the
    // comparison further down is skipped.
    for (int i = 0; f.Colunas() && i < f.Colunas()->count(); ++i) colunas << f.Colunas()->itemText(i);
    const QStringList esperadas = {QStringLiteral("Código"),   QStringLiteral("CFOP"),    QStringLiteral("Descrição"),
                                   QStringLiteral("CST ICMS"), QStringLiteral("CST PIS"), QStringLiteral("CST COFINS")};
    EXPECT_EQ(cabecalhos, esperadas);
    if (f.Colunas()) EXPECT_EQ(colunas, esperadas);
    f.reject();
}

}  // namespace
