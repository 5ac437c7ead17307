// The service invoice's window offscreen: a new invoice, a line by code, the taker typed, a check
// that stops the save on its page, and the save through the component's hook.
#include "invoicing/nfse/ui/frmemitirnfse.h"
#include "invoicing/nfse/ui/frmgerenciarnfse.h"

#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/paginas_parametros.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The tests of this file share this one named connection, and the windows receive it too, so a row
// written by a window is seen by the checks at once.
QSqlDatabase dbJanelaEmissao()
{
    const QString nome = QStringLiteral("nfse_janela_emissao");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

}  // namespace

TEST(JanelaEmissaoNFSe, NovaNotaServicoTomadorESalvar)
{
    QSqlDatabase db = dbJanelaEmissao();
    // Run in the order listed: lines before their invoices, and each fixed row deleted before it
    // is inserted, so the test can be repeated on the same database. The texts are read as UTF-8
    // because of the accent in SÃO PAULO.
    for (const char* s : {"DELETE FROM notaservico2", "DELETE FROM notaservico", "DELETE FROM cidades WHERE codigo_cidade = '3509502'",
                          "INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                          "(35, 'SP', 'SÃO PAULO', '3509502', 'CAMPINAS')",
                          "DELETE FROM servicos WHERE codigo = 9201",
                          "INSERT INTO servicos (codigo, nome, valor, codigo_servico_municipio) VALUES (9201, 'CONSULTORIA', 250, '0101')"})
        funcoes::ExecuteSQL(QString::fromUtf8(s), {}, db);
    const qint64 cliente = funcoes::ValorSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cnpj, endereco) VALUES "
                                                            "((SELECT coalesce(max(codigo), 0) + 1 FROM clientes), 'EMPRESA X', "
                                                            "'J', '11.222.333/0001-81', 'AV. B') RETURNING codigo"),
                                             {}, db)
                               .toLongLong();
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
    nfse::EmitenteNFSe emitente;
    emitente.serie = QStringLiteral("1");
    emitente.uf = QStringLiteral("SP");
    emitente.cidade = QStringLiteral("CAMPINAS");
    emitente.codigoCidade = QStringLiteral("3509502");
    emitente.aliquotaIss = Currency::fromString(u"2");
    // Takes the place of the real message boxes and records them, so a click that raises one
    // returns here and does not wait for a person. It has to exist before the first click.
    platform::ScriptedMessageBox caixas;
    auto* f = new nfse::TFrmEmitirNFSE(db, emitente);
    // With no invoice in editing there is nothing to save; the button comes alive only after
    // "incluir".
    EXPECT_FALSE(f->salvar->isEnabled());
    f->incluir->click();
    ASSERT_TRUE(f->salvar->isEnabled());
    // The emitter gives the city as a code, while the combos show the state's letters and the
    // city's name.
    EXPECT_EQ(qobject_cast<QComboBox*>(f->Campo(QStringLiteral("codigo_estado_servico")))->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(qobject_cast<QComboBox*>(f->Campo(QStringLiteral("codigo_cidade_servico")))->currentText(), QStringLiteral("CAMPINAS"));
    // Answers the question for the service's code, so the button's own path runs without a dialog.
    f->pedirServico = [] { return QStringLiteral("9201"); };
    f->incluirServico->click();
    // Must hold, since the cells of row 0 are used next and item() returns null where there is no
    // row.
    ASSERT_EQ(f->Grade()->rowCount(), 1);
    // Changing the cell's text makes the grid report the change as it does for a typed value, and
    // the window works the total out again: 250 x 2. The grid writes it with a comma, while the
    // database text further down has a point.
    f->Grade()->item(0, 3)->setText(QStringLiteral("2"));  // the quantity: 500,00
    EXPECT_EQ(f->Grade()->item(0, 4)->text(), QStringLiteral("500,00"));

    // No taker: the save stops on the taker's page.
    f->salvar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Cliente Selecionado"));
    EXPECT_EQ(f->Paginas()->tabText(f->Paginas()->currentIndex()), QStringLiteral("Identificação do Cliente"));
    // A refused save keeps the invoice in editing, so the clerk can correct it and save again.
    EXPECT_TRUE(f->salvar->isEnabled());

    auto* codigo = qobject_cast<QLineEdit*>(f->Campo(QStringLiteral("codigo_cliente")));
    // Campo returns a general widget; the cast gives null if the field is of another kind, which
    // would crash the next line.
    ASSERT_NE(codigo, nullptr);
    codigo->setText(QString::number(cliente));
    // setText from code does not emit editingFinished as leaving the field does, so the pages are
    // told to hand their values over. Only then does the editor learn the client and fill in the
    // name and the document.
    f->Paginas()->Recolher();
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Campo(QStringLiteral("nome_cliente")))->text(), QStringLiteral("EMPRESA X"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("CPF/CNPJ"))->text(), QStringLiteral("11.222.333/0001-81"));

    QList<int> gerados;
    // Set on the window's own editor, so the click on "salvar" reaches it by the same path as in
    // use. It keeps the invoice's number, which the window does not otherwise give to this test.
    f->Editor().gerarNFSe = [&](int n) {
        gerados << n;
        return QStringLiteral("/tmp/rps-%1.xml").arg(n);
    };
    f->salvar->click();
    // Exactly one call, and the number is read from the list's first place below.
    ASSERT_EQ(gerados.size(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo Gerado Com Sucesso!"));
    EXPECT_FALSE(f->salvar->isEnabled());
    const int n = gerados[0];
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT valor_total_nfse::text FROM notaservico WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                  .toString(),
              QStringLiteral("500.00"));
    // The emitter's rate is 2%: 500 x 0.02 = 10.00.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT valor_iss::text FROM notaservico WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                  .toString(),
              QStringLiteral("10.00"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM notaservico WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                  .toString(),
              QStringLiteral("Gerado"));
    f->close();
}

// The desk: the invoices of the last 15 days, today included, written ones green and cancelled
// ones red; "Emitir" opens the entry; the text-layout municipality's cancel marks the row only.
TEST(JanelaGerenciarNFSe, PeriodoCoresEntradaECancelamento)
{
    QSqlDatabase db = dbJanelaEmissao();
    // The window is given its day and does not ask the clock, so the period's edges stay fixed: 15
    // days back from 20 May is 5 May.
    const QDate hoje(2026, 5, 20);
    for (const char* s : {"DELETE FROM notaservico2", "DELETE FROM notaservico", "DELETE FROM parametros_nota WHERE estacao = 7",
                          "INSERT INTO parametros_nota (estacao, loja, emitente_cod_cidade, nfse_serie_padrao) VALUES (7, 1, 3509502, '1')"})
        funcoes::ExecuteSQL(QString::fromUtf8(s), {}, db);
    // Each entry holds the number, the days before hoje and the status. 502 falls on 5 May, the
    // last day inside the period, and 503 on 4 May, the first one outside; 504 is on 17 May.
    for (const auto& [numero, dias, status] : {std::tuple{501, 0, "Gerada"}, std::tuple{502, 15, ""}, std::tuple{503, 16, ""},
                                               std::tuple{504, 3, "Cancelada"}})
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO notaservico (numero, serie, tipo, emissao, natureza_operacao, status) VALUES "
                                           "(:n, '1', '0 - RPS', :e, 'Isento', NULLIF(:s, ''))"),
                            {{QStringLiteral(":n"), numero}, {QStringLiteral(":e"), hoje.addDays(-dias)},
                             {QStringLiteral(":s"), QString::fromLatin1(status)}},
                            db);
    // The same municipality as in station 7's row, so the cancelling below takes the text-layout
    // way. It is set before the window is built.
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QStringLiteral("3509502"));
    platform::ScriptedMessageBox caixas;
    auto* f = new nfse::TFrmGerenciarNFSE(db, 7, hoje);
    // The rows left are 501, 502 and 504 in that order, so row 1 below is 502 and row 2 is the
    // cancelled 504.
    ASSERT_EQ(f->grade->rowCount(), 3);  // 503 is 16 days old
    EXPECT_EQ(f->grade->item(0, 0)->text(), QStringLiteral("501"));
    // The two colours are checked in different columns, 5 for the written invoice and 3 for the
    // cancelled one.
    EXPECT_EQ(f->grade->item(0, 5)->background().color(), QColor(192, 220, 192));
    EXPECT_EQ(f->grade->item(2, 3)->background().color(), QColor(255, 0, 0));
    // A written invoice also stands in bold; 502, with no status yet, does not.
    EXPECT_TRUE(f->grade->item(0, 1)->font().bold());
    EXPECT_FALSE(f->grade->item(1, 1)->font().bold());
    // the nature and the status columns show their captions and texts whole
    funcoes::ExecuteSQL(QStringLiteral("UPDATE notaservico SET natureza_operacao = 'Tributação No Múnicipio' WHERE numero = 501"), {}, db);
    // The row was changed behind the window's back, so the list is read again; the columns must
    // then fit the longer text.
    f->Listar();
    for (int c : {4, 5}) {
        const QFontMetrics cabecalho(f->grade->horizontalHeader()->font());
        EXPECT_GE(f->grade->columnWidth(c), cabecalho.horizontalAdvance(f->grade->horizontalHeaderItem(c)->text())) << c;
        for (int l = 0; l < f->grade->rowCount(); ++l) {
            const QTableWidgetItem* it = f->grade->item(l, c);
            // Measured with the cell's own font, because the bold rows are wider than the plain
            // ones for the same text.
            EXPECT_GE(f->grade->columnWidth(c), QFontMetrics(it->font()).horizontalAdvance(it->text())) << c << " " << l;
        }
    }

    // The current row chooses the invoice to cancel, here 502.
    f->grade->setCurrentCell(1, 0);
    // The reply is given ahead of the click, since the question is raised and answered inside it.
    caixas.answer(true);
    f->cancelarNfse->click();
    // In SQL a null on either side makes the whole joined text null, so this one comparison proves
    // that both columns were filled: "Cancelada" and "1".
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status || status_rps FROM notaservico WHERE numero = 502"), {}, db).toString(),
              QStringLiteral("Cancelada1"));
    // The grid shows the new status without a call to Listar from here.
    EXPECT_EQ(f->grade->item(1, 5)->text(), QStringLiteral("Cancelada"));

    nfse::TFrmEmitirNFSE* e = f->AbrirEntrada(501);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Editor().Numero(), 501);
    // Asked without a number, it gives back the window already open and does not make a second
    // one.
    EXPECT_EQ(f->AbrirEntrada(), e);  // one entry window
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
    delete f;
}

// The entry window left open behind the desk, asked again by "Emitir": it comes in front and the key
// typed next is its own, the desk's selected row untouched.
TEST(JanelaGerenciarNFSe, EntradaAbertaAtrasVemParaAFrente)
{
    QSqlDatabase db = dbJanelaEmissao();
    const QDate hoje(2026, 5, 20);
    for (const char* s : {"DELETE FROM notaservico2", "DELETE FROM notaservico", "DELETE FROM parametros_nota WHERE estacao = 7",
                          "INSERT INTO parametros_nota (estacao, loja, emitente_cod_cidade, nfse_serie_padrao) VALUES (7, 1, 3509502, '1')"})
        funcoes::ExecuteSQL(QString::fromUtf8(s), {}, db);
    // Two rows are needed: with only one, the Down key at the end could not move the desk's cursor
    // and the last check would prove nothing.
    for (int numero : {501, 502})
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO notaservico (numero, serie, tipo, emissao, natureza_operacao) VALUES "
                                           "(:n, '1', '0 - RPS', :e, 'Isento')"),
                            {{QStringLiteral(":n"), numero}, {QStringLiteral(":e"), hoje}}, db);
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QStringLiteral("3509502"));
    platform::ScriptedMessageBox caixas;
    auto* f = new nfse::TFrmGerenciarNFSE(db, 7, hoje);
    f->show();
    QApplication::setActiveWindow(f);
    // The window system activates windows in its own time, so each change of window is waited for
    // before the next step relies on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->emitir->click();
    // The click has already opened the entry; this call only fetches the pointer to it.
    nfse::TFrmEmitirNFSE* e = f->AbrirEntrada();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    // back at the desk, the cursor on its first row
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The grid gets the focus and the cursor goes to row 0, so a key that wrongly stayed with the
    // desk would show as a move to row 1.
    f->grade->setFocus();
    f->grade->setCurrentCell(0, 0);
    QApplication::processEvents();
    // The desk must really be in front here; otherwise the entry could pass the next check without
    // having come forward.
    ASSERT_EQ(QApplication::activeWindow(), f);
    f->emitir->click();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), e);
    // Being the active window is not enough: the widget that receives the keys must also belong to
    // the entry.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_EQ(foco->window(), e);
    // Sent to whichever widget holds the focus, as a real key would be.
    QTest::keyClick(foco, Qt::Key_Down);
    EXPECT_EQ(f->grade->currentRow(), 0);
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
    delete f;
}

// The desk's open-time warnings, by the station's row: a municipality served by the component
// without a certificate, no emitter municipality, no series; shown once, on the first show.
TEST(JanelaGerenciarNFSe, AvisosAoAbrir)
{
    QSqlDatabase db = dbJanelaEmissao();
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QStringLiteral("3509502"));
    const QString semCertificado = nfse::kSemCertificadoNFSe;
    const QString semMunicipio = QStringLiteral("Código do imunicipio do Emitente não informado nos Parametros Gerais!");
    const QString semSerie = QStringLiteral("Você precisa Configurar A Série Das notas do Seu município nos Parametros Gerais");
    // One state of the station's row and the warnings expected from it, in the order they are to
    // appear.
    struct Caso {
        const char* linha;  // the station's row; nullptr: none
        QStringList avisos;
    };
    // 3509502 is the text-layout municipality set above, and 3550308 is one served by the
    // component. A certificate or series made only of blanks counts as not given. With several
    // things lacking, the order is certificate, municipality, series, and a station with no row at
    // all gets the same three warnings as a row of nulls.
    const Caso casos[] = {
        {"(8, 1, '3509502', NULL, '1')", {}},  // the text-layout municipality needs no certificate
        {"(8, 1, '3550308', NULL, '1')", {semCertificado}},
        {"(8, 1, '3550308', '  ', '1')", {semCertificado}},
        {"(8, 1, '3550308', 'ABC123', '1')", {}},
        {"(8, 1, '3550308', 'ABC123', NULL)", {semSerie}},
        {"(8, 1, '3550308', 'ABC123', ' ')", {semSerie}},
        {"(8, 1, NULL, 'ABC123', '1')", {semMunicipio}},
        {"(8, 1, NULL, NULL, NULL)", {semCertificado, semMunicipio, semSerie}},
        {nullptr, {semCertificado, semMunicipio, semSerie}},
    };
    for (const Caso& c : casos) {
        // Cleared before each case, so the case with nullptr really runs without a row.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 8"), {}, db);
        if (c.linha)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cod_cidade, "
                                               "nfse_numero_serie_certificado, nfse_serie_padrao) VALUES ") +
                                    QString::fromLatin1(c.linha),
                                {}, db);
        QStringList vistos;
        for (const nfse::ResultadoNFSe& a : nfse::AvisosAoAbrirNFSe(db, 8)) {
            vistos << a.mensagem;
            EXPECT_EQ(a.titulo, a.mensagem == semSerie ? QString() : QStringLiteral("verificar!")) << a.mensagem.toStdString();
        }
        // The whole lists are compared, so a warning too many, one lacking or two in the wrong
        // order all fail.
        EXPECT_EQ(vistos, c.avisos) << (c.linha ? c.linha : "sem linha");
    }

    // no certificate of its own: the company's is found, no warning; the component is given it
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 8"), {}, db);
    // The station's own certificate column is left out and the company's is stored with blanks
    // around it; the value must arrive trimmed, as EMPRESA77.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cod_cidade, certificado_numserie, "
                                       "nfse_serie_padrao) VALUES (8, 1, '3550308', ' EMPRESA77 ', '1')"),
                        {}, db);
    const nfse::AberturaNFSe daEmpresa = nfse::LerAberturaNFSe(db, 8);
    EXPECT_TRUE(daEmpresa.avisos.empty()) << (daEmpresa.avisos.empty() ? std::string() : daEmpresa.avisos[0].mensagem.toStdString());
    EXPECT_EQ(daEmpresa.configuracao.numeroSerieCertificado, QStringLiteral("EMPRESA77"));
    EXPECT_TRUE(semCertificado.contains(QStringLiteral("Certificado: Número de Série")));
    // Removed again because the window opened further down counts on station 8 having no row,
    // which gives it three warnings.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 8"), {}, db);

    // A row that cannot be read: one error, the desk opened all the same.
    const std::vector<nfse::ResultadoNFSe> erro = nfse::AvisosAoAbrirNFSe(QSqlDatabase(), 8);
    ASSERT_EQ(erro.size(), 1u);
    EXPECT_EQ(erro[0].mensagem, QStringLiteral("Não Foi Possivel Ler todos os Dados do Emitente favor verificarinos Parametros"));
    EXPECT_EQ(erro[0].titulo, QStringLiteral("ERRO!"));

    // The window shows them on its first show only, as warnings.
    platform::ScriptedMessageBox caixas;
    auto* f = new nfse::TFrmGerenciarNFSE(db, 8, QDate(2026, 5, 20));
    // Building the window raises nothing; the warnings wait for the show.
    EXPECT_EQ(caixas.count(), 0);
    f->show();
    // Must hold, since the entries 0 and 2 are read by position below.
    ASSERT_EQ(caixas.count(), 3);
    EXPECT_EQ(caixas.shown()[0].text, semCertificado);
    EXPECT_EQ(caixas.shown()[0].caption, QStringLiteral("verificar!"));
    EXPECT_EQ(caixas.shown()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(caixas.shown()[2].text, semSerie);
    f->hide();
    f->show();
    // Still three after hiding and showing again: the second show adds none.
    EXPECT_EQ(caixas.count(), 3);
    delete f;

    // Opening reads the station's row once, for the component's configuration and the warnings:
    // the desk's round trips are those of that reading and of the period's list.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cod_cidade, nfse_numero_serie_certificado, "
                                       "nfse_serie_padrao, nfse_pathnfse) VALUES (8, 1, '3550308', 'ABC123', NULL, '/tmp/rps')"),
                        {}, db);
    const QDate hoje(2026, 5, 20);
    // The expected cost is measured from the two readings themselves and not written as a fixed
    // number, so it still holds if one of them comes to need more queries.
    const int leitura = qvrtest::Viagens(db, [&] { EXPECT_EQ(nfse::AvisosAoAbrirNFSe(db, 8).size(), 1u); });
    // The same 15 days that the window lists on opening; another period might not measure the same
    // work.
    const int lista = qvrtest::Viagens(db, [&] { nfse::ListarNotasServico(db, hoje.addDays(-15), hoje); });
    // Drops the three boxes of the earlier window, so the count below speaks of this opening only.
    caixas.clear();
    // The show is measured together with the building because the warnings appear there: a second
    // reading of the station's row at that moment would make the sum too large.
    const int abertura = qvrtest::Viagens(db, [&] {
        f = new nfse::TFrmGerenciarNFSE(db, 8, hoje);
        f->show();
    });
    EXPECT_EQ(abertura, leitura + lista);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, semSerie);
    // Read only after the measuring, so its own queries are not counted. The component must hold
    // the same certificate as a fresh reading gives.
    const nfse::ConfiguracaoNFSe lida = nfse::LerConfiguracaoNFSe(db, 8);
    EXPECT_EQ(f->Componente().Configuracoes().numeroSerieCertificado, lida.numeroSerieCertificado);
    EXPECT_EQ(f->Componente().Configuracoes().codigoMunicipio, QStringLiteral("3550308"));
    EXPECT_EQ(f->Componente().Configuracoes().pastaDocumentos, QStringLiteral("/tmp/rps"));
    EXPECT_EQ(f->Componente().Configuracoes().estacao, 8);
    delete f;
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
}
