// The RPS file's window offscreen: one invoice chosen as the entry form does, the file written,
// the boxes shown and the form's settings kept in "PS_NFP".
#include "invoicing/nfse/ui/frmgerarnfse.h"

#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Two forms are built over one settings folder. The first is filled in and confirmed; it goes out
// of scope before the second is built, so what the second shows comes from the kept settings and
// not from a window still open. The test also reads the written file's name and the invoice's
// status, so it covers the disk, the row and the form.
TEST(JanelaRps, OneInvoiceWrittenAndTheSettingsKept)
{
    // dados takes the data and the settings, pasta the written RPS file. Both variables are set
    // before a form is built, so the form works inside the temporary folders and starts with an
    // empty folder box.
    QTemporaryDir dados, pasta;
    qputenv("QVR_DATA_DIR", QFile::encodeName(dados.path()));
    qputenv("QVR_SETTINGS_DIR", QFile::encodeName(dados.path() + QStringLiteral("/cfg")));
    // Both tests share the connection under this name: whichever runs first opens it and the other
    // picks it up, so each can also run alone.
    if (!QSqlDatabase::contains(QStringLiteral("nfse_janela"))) qvrtest::openConnection(QStringLiteral("nfse_janela"));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("nfse_janela"));
    const int cliente = funcoes::ValorSQL(QStringLiteral("insert into clientes (codigo, nome, pessoa, numero, nome_estado) values "
                                                         "((select coalesce(max(codigo), 0) + 1 from clientes), 'CONSUMIDOR', 'F', '1', 'SP') returning codigo"),
                                          {}, db).toInt();
    // The header and its line are joined by the number alone: numero 77 here, numero_servico 77 in
    // notaservico2. The totals agree, 1 x 10 = 10.
    funcoes::ExecuteSQL(QStringLiteral("insert into notaservico (numero, serie, tipo, natureza_operacao, emissao, codigo_cliente, codigo_servico_municipio, "
                                       "valor_total_nfse) values (77, '1', 'RPS', 'TRIBUTACAO', current_date, :c, '0107', 10)"),
                        {{QStringLiteral(":c"), cliente}}, db);
    funcoes::ExecuteSQL(QStringLiteral("insert into notaservico2 (numero_servico, nome_servico, codigo_servico_municipio, valor, qtd, valor_total) "
                                       "values (77, 'SERVICO', '0107', 10, 1, 10)"), {}, db);
    platform::ScriptedMessageBox caixas;
    {
        TFrmGerarNFse f(db, QStringLiteral("08.723.218/0001-86"), Currency());
        f.SelecionarNota(77);
        f.confirmarClick();
        // An assertion that stops the test, since last() needs at least one box. The count also
        // shows that a missing folder brings the complaint and nothing else.
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Caminho não foi informado !"));
        f.Pasta()->setText(pasta.path());
        f.LocalServico()[1]->setText(QStringLiteral("AV BRASIL"));
        f.confirmarClick();
        // Only the last box is looked at: this customer has no city, so a list of problems may be
        // told before the final message.
        EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo gerado !"));
    }
    // With invoice 77 alone chosen, the file name carries 77 twice.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("ArquivoNFSe_77_77.txt"))));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select status from notaservico where numero = 77"), {}, db).toString(), QStringLiteral("Gerada"));
    // Built with no CNPJ and no invoice chosen, so the folder and the address checked below cannot
    // come from its arguments.
    TFrmGerarNFse outra(db, QString(), Currency());
    EXPECT_EQ(outra.Pasta()->text(), pasta.path());
    EXPECT_TRUE(outra.PorNumero()->isChecked());
    EXPECT_EQ(outra.LocalServico()[1]->text(), QStringLiteral("AV BRASIL"));
}

// The list of the invoices' problems that cannot be written beside the data (the data folder is
// under a file here) is told as an error naming its file, not as created; the RPS file stands.
TEST(JanelaRps, ListaDeProblemasQueNaoPodeSerGravadaEDita)
{
    QTemporaryDir base, pasta;
    // An empty regular file is created where a folder would have to be. A path beneath it cannot
    // be made even by an administrator, which withdrawn permissions would not guarantee.
    QFile ocupado(base.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const QString dados = base.filePath(QStringLiteral("ocupado/dados"));
    qputenv("QVR_DATA_DIR", QFile::encodeName(dados));
    // The settings go beside the blocked path, in a folder that can be created, so the failure is
    // confined to the data folder.
    qputenv("QVR_SETTINGS_DIR", QFile::encodeName(base.path() + QStringLiteral("/cfg")));
    if (!QSqlDatabase::contains(QStringLiteral("nfse_janela"))) qvrtest::openConnection(QStringLiteral("nfse_janela"));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("nfse_janela"));
    // a taker without a city: written with its placeholder, and listed
    const int cliente = funcoes::ValorSQL(QStringLiteral("insert into clientes (codigo, nome, pessoa, numero, nome_estado) values "
                                                         "((select coalesce(max(codigo), 0) + 1 from clientes), 'CONSUMIDOR', 'F', '1', 'SP') returning codigo"),
                                          {}, db).toInt();
    // Number 78 keeps this invoice apart from the 77 of the test above, which lives in the same
    // database.
    funcoes::ExecuteSQL(QStringLiteral("insert into notaservico (numero, serie, tipo, natureza_operacao, emissao, codigo_cliente, codigo_servico_municipio, "
                                       "valor_total_nfse) values (78, '1', 'RPS', 'TRIBUTACAO', current_date, :c, '0107', 10)"),
                        {{QStringLiteral(":c"), cliente}}, db);
    funcoes::ExecuteSQL(QStringLiteral("insert into notaservico2 (numero_servico, nome_servico, codigo_servico_municipio, valor, qtd, valor_total) "
                                       "values (78, 'SERVICO', '0107', 10, 1, 10)"), {}, db);
    platform::ScriptedMessageBox caixas;
    {
        TFrmGerarNFse f(db, QStringLiteral("08.723.218/0001-86"), Currency());
        f.SelecionarNota(78);
        f.Pasta()->setText(pasta.path());
        f.LocalServico()[1]->setText(QStringLiteral("AV BRASIL"));
        f.confirmarClick();
    }
    const std::vector<platform::MessageRequest> vistas = caixas.shown();
    // Exactly three boxes, in order: the problem of invoice 78, the list that could not be
    // written, the RPS file done. The size is asserted first because at() throws on a missing
    // position.
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_TRUE(vistas.at(0).text.contains(QStringLiteral("nota  nº: 78"))) << vistas.at(0).text.toStdString();
    EXPECT_EQ(vistas.at(1).kind, platform::MessageKind::Error);
    const QString inicio = QStringLiteral("Não foi possível gravar o arquivo %1/ProblemasLayout").arg(dados);
    const QString fim = QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.");
    // Start and end are compared separately, leaving open what follows "ProblemasLayout" in the
    // file name.
    EXPECT_TRUE(vistas.at(1).text.startsWith(inicio) && vistas.at(1).text.endsWith(fim)) << vistas.at(1).text.toStdString();
    EXPECT_EQ(vistas.at(2).text, QStringLiteral("Arquivo gerado !"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("ArquivoNFSe_78_78.txt"))));
}
