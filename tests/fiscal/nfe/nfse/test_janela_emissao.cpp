// The service invoice's window offscreen: a new invoice, a line by code, the taker typed, a check
// that stops the save on its page, and the save through the component's hook.
#include "fiscal/nfe/nfse/ui/frmemitirnfse.h"

#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/paginas_parametros.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

QSqlDatabase dbJanelaEmissao()
{
    const QString nome = QStringLiteral("nfse_janela_emissao");
    // Qt keeps connections by name, so only the first call opens one and later calls get the same
    // connection back.
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

}  // namespace

// The steps build on each other: the refused save must leave the invoice open, because the same
// invoice is then given its taker and saved.
TEST(JanelaEmissaoNFSe, NovaNotaServicoTomadorESalvar)
{
    QSqlDatabase db = dbJanelaEmissao();
    // Clears the invoices and the fixed codes first, so a repeated run does not collide with rows
    // of the one before. The statements run in list order, each delete ahead of the insert that
    // reuses its code.
    for (const char* s : {"DELETE FROM notaservico2", "DELETE FROM notaservico", "DELETE FROM cidades WHERE codigo_cidade = '3509502'",
                          "INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                          "(35, 'SP', 'SÃO PAULO', '3509502', 'CAMPINAS')",
                          "DELETE FROM servicos WHERE codigo = 9201",
                          "INSERT INTO servicos (codigo, nome, valor, codigo_servico_municipio) VALUES (9201, 'CONSULTORIA', 250, '0101')"})
        funcoes::ExecuteSQL(QString::fromUtf8(s), {}, db);
    // Takes the next free code, 1 when the table is empty, and RETURNING hands it back for the
    // taker's field. Unlike the rows above, this client is not removed first, so each run adds
    // another.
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
    // Stands in for the message boxes, so the test can read the text of the latest one through
    // last().
    platform::ScriptedMessageBox caixas;
    auto* f = new nfse::TFrmEmitirNFSE(db, emitente);
    EXPECT_FALSE(f->salvar->isEnabled());
    f->incluir->click();
    ASSERT_TRUE(f->salvar->isEnabled());
    // Nothing was typed yet: state and city are expected to come from the issuer set above, whose
    // city code matches the inserted row.
    EXPECT_EQ(qobject_cast<QComboBox*>(f->Campo(QStringLiteral("codigo_estado_servico")))->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(qobject_cast<QComboBox*>(f->Campo(QStringLiteral("codigo_cidade_servico")))->currentText(), QStringLiteral("CAMPINAS"));
    // Replaces the window's way of asking for a service, so it must be set before the click that
    // uses it.
    f->pedirServico = [] { return QStringLiteral("9201"); };
    f->incluirServico->click();
    // Fatal on purpose: without a row, item(0, 3) below would be a null pointer.
    ASSERT_EQ(f->Grade()->rowCount(), 1);
    f->Grade()->item(0, 3)->setText(QStringLiteral("2"));  // the quantity: 500,00
    // Changing the quantity cell must refresh the total: 2 x 250 = 500, shown with a decimal
    // comma.
    EXPECT_EQ(f->Grade()->item(0, 4)->text(), QStringLiteral("500,00"));

    // No taker: the save stops on the taker's page.
    f->salvar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Cliente Selecionado"));
    EXPECT_EQ(f->Paginas()->tabText(f->Paginas()->currentIndex()), QStringLiteral("Identificação do Cliente"));
    // A refused save keeps the invoice in editing, so the second attempt needs no new click on
    // incluir.
    EXPECT_TRUE(f->salvar->isEnabled());

    auto* codigo = qobject_cast<QLineEdit*>(f->Campo(QStringLiteral("codigo_cliente")));
    ASSERT_NE(codigo, nullptr);
    codigo->setText(QString::number(cliente));
    // QLineEdit::setText does not emit editingFinished as typing and leaving the field would, so
    // the page is told to collect its values before the name and document are checked.
    f->Paginas()->Recolher();
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->Campo(QStringLiteral("nome_cliente")))->text(), QStringLiteral("EMPRESA X"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("CPF/CNPJ"))->text(), QStringLiteral("11.222.333/0001-81"));

    QList<int> gerados;
    // The hook only records the invoice number and returns a path; it writes no file. It captures
    // gerados by reference, and the number is the key for the queries below.
    f->Editor().gerarNFSe = [&](int n) {
        gerados << n;
        return QStringLiteral("/tmp/rps-%1.xml").arg(n);
    };
    f->salvar->click();
    // Exactly one call proves that the refused save never reached the hook with this invoice, and
    // guards gerados[0] below.
    ASSERT_EQ(gerados.size(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo Gerado Com Sucesso!"));
    // Saving ends the editing, and the button returns to its state from before incluir.
    EXPECT_FALSE(f->salvar->isEnabled());
    const int n = gerados[0];
    // The cast to text compares the stored digits and scale exactly, with the database's decimal
    // point instead of the screen's comma.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT valor_total_nfse::text FROM notaservico WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                  .toString(),
              QStringLiteral("500.00"));
    // The issuer's rate of 2 percent on 500.00 gives 10.00.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT valor_iss::text FROM notaservico WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                  .toString(),
              QStringLiteral("10.00"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM notaservico WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                  .toString(),
              QStringLiteral("Gerado"));
    f->close();
}
