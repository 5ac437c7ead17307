// The two windows offscreen: the parameters window's binding round trip per encoding, cancel and
// close that leave the row as it was, a confirm that writes and re-applies once; the offline log's
// list and details.
#include "apoio_config.h"

#include "fiscal/framework/ssl/confianca.h"

#include "invoicing/config/ui/frmlognfceoffline.h"
#include "invoicing/config/configuracao.h"
#include "invoicing/config/ui/frmparametrosnfe.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "invoicing/config/estacao/editor_parametros.h"
#include "invoicing/config/estacao/ligacoes_nfe.h"
#include "shell/principal/parametros/ligacoes.h"
#include "platform/printers.h"
#include "shell/principal/ui/paginas_parametros.h"
#include "support/https/test_certs.h"
#include "support/imprime_qstring.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QGroupBox>
#include <QLabel>
#include <QFormLayout>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using apoioconfig::sql;
using apoioconfig::valor;

namespace {
// Reads one column straight from the database for station 6, store 1, so a check proves what was
// saved and not what a widget still holds. The name is pasted into the SQL text, which is fine for
// the literals used here but rules out user input. Tests on another station need their own query.
QVariant colunaForm(const char* coluna)
{
    return valor(QStringLiteral("SELECT %1 FROM parametros_nota WHERE estacao = 6 AND loja = 1").arg(QLatin1String(coluna)));
}
// Looks up the widget bound to a column and casts it to the class the test expects. The cast gives
// null both for a column without a field and for a field of another class, so this also pins the
// kind of editor a column has.
template <typename W>
W* campoForm(TFrmParametrosNFE& f, const char* coluna)
{
    W* w = qobject_cast<W*>(f.Campo(QLatin1String(coluna)));
    // Records the failure but does not stop the test: a caller that dereferences the result at
    // once will crash on null, while those that go on with ASSERT_NE end in order.
    EXPECT_NE(w, nullptr) << coluna;
    return w;
}
}  // namespace

// Follows one row through four windows: one that saves, one that only shows, and two that discard.
// The order matters, since each later block expects the values the first one stored.
TEST(FrmParametrosNFE, LigacoesIdaEVoltaCancelarEFechar)
{
    // The tests share the row of station 6, so each one starts by deleting it and inserting only
    // the columns it needs. Columns not listed take the table's defaults.
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // The starting values differ from those set below ('N' to 'S', 1 to 0, true to false, SP to
    // PR), so every later check fails if its column was not written.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, utilizar_nfce, nfce_ambiente, nfce_imprimir_logo, "
                       "webservice_uf, emitente_razaosocial) VALUES (6, 1, 'N', 1, true, 'SP', 'ORIGINAL')"));
    // Counts the calls of the window's callback over all the blocks. It is captured by reference,
    // so it must be declared before the windows and outlive them.
    int atualizacoes = 0;
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { ++atualizacoes; });
        campoForm<QLineEdit>(f, "emitente_razaosocial")->setText(QStringLiteral("NOVA RAZAO"));  // text
        campoForm<QCheckBox>(f, "utilizar_nfce")->setChecked(true);                               // 'S'/'N'
        campoForm<QComboBox>(f, "nfce_ambiente")->setCurrentIndex(0);                             // 0/1
        campoForm<QCheckBox>(f, "nfce_imprimir_logo")->setChecked(false);                         // Boolean
        campoForm<QComboBox>(f, "webservice_uf")->setCurrentText(QStringLiteral("PR"));           // list
        campoForm<QLineEdit>(f, "csc_nfce")->setText(QStringLiteral("CSC-FORM"));                 // secret
        // The button is found by its object name and clicked, which takes the same path as the
        // user instead of calling Confirmar() directly. Renaming the button in the window breaks
        // this line.
        f.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    }
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_EQ(colunaForm("emitente_razaosocial").toString(), QStringLiteral("NOVA RAZAO"));
    EXPECT_EQ(colunaForm("utilizar_nfce").toString(), QStringLiteral("S"));
    EXPECT_EQ(colunaForm("nfce_ambiente").toInt(), 0);
    EXPECT_FALSE(colunaForm("nfce_imprimir_logo").toBool());
    EXPECT_EQ(colunaForm("webservice_uf").toString(), QStringLiteral("PR"));
    // Two separate claims: the stored text can be turned back into what was typed, and the stored
    // text is in the protected form. The first alone would not show that the column holds no clear
    // text.
    EXPECT_EQ(platform::Segredos::revelar(colunaForm("csc_nfce").toString()), QStringLiteral("CSC-FORM"));
    EXPECT_TRUE(platform::Segredos::protegido(colunaForm("csc_nfce").toString()));

    // Shown again as stored, the secret masked; a confirm without changes writes nothing.
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { ++atualizacoes; });
        EXPECT_TRUE(campoForm<QCheckBox>(f, "utilizar_nfce")->isChecked());
        EXPECT_EQ(campoForm<QComboBox>(f, "webservice_uf")->currentText(), QStringLiteral("PR"));
        // The field reads empty although the row holds a secret. The editor must therefore not
        // take that empty text for a deletion, which the check of Alterado() below confirms for a
        // window just opened.
        EXPECT_EQ(campoForm<QLineEdit>(f, "csc_nfce")->text(), QString());
        EXPECT_FALSE(f.Editor().Alterado());
    }

    // Cancel (asked, yes) and close (asked, yes) leave the row untouched.
    for (int modo = 0; modo < 2; ++modo) {
        SCOPED_TRACE(modo);
        // A new box for each round, so its count starts at zero and the check for exactly one
        // question covers this window alone.
        platform::ScriptedMessageBox caixas;
        caixas.answer(true);
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { ++atualizacoes; });
        f.show();
        campoForm<QLineEdit>(f, "emitente_razaosocial")->setText(QStringLiteral("DESCARTADA"));
        // Carries the text of the widgets into the editor, so that there is a pending change to
        // ask about when the window is left.
        f.LerCampos();
        if (modo == 0) f.findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
        else f.close();
        EXPECT_EQ(caixas.count(), 1);
        EXPECT_EQ(colunaForm("emitente_razaosocial").toString(), QStringLiteral("NOVA RAZAO"));
    }
    // Still 1 after three more windows: neither opening nor discarding runs the callback.
    EXPECT_EQ(atualizacoes, 1);
}

// Opens the log of offline sales, goes from the list to the details by a double click, and prints
// from there. The single log row has to be matched to its sale's items by number.
TEST(FrmLogNFCeOffline, ListaEDetalhes)
{
    sql(QStringLiteral("DELETE FROM log_vendas_nfce_off"));
    sql(QStringLiteral("DELETE FROM vendas_nfce_off"));
    // The values go in by position, so this insert depends on the order of the table's columns.
    // Sale 912 is the one the log row, the item and the print request below refer to.
    sql(QStringLiteral("INSERT INTO vendas_nfce_off VALUES (911, 912, 1, 2)"));
    // The number of the sale without return is null here, so the list and the details have to work
    // from numero_venda_off alone.
    sql(QStringLiteral("INSERT INTO log_vendas_nfce_off (numero_venda_sem_retorno, numero_venda_off, "
                       "id_status_venda_sem_retorno, id_status_venda_off, log) VALUES (NULL, 912, 1, 2, 'Rejeição')"));
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES "
                       "(912, 5, 'PAO', 2, 1.5, 3)"));
    // Stands in for the printer: it collects the sale numbers the window asks to print, so the
    // test can check both the number and that it was asked once.
    QList<int> impressas;
    TFrmLogNFCeOffline f(apoioconfig::db(), [&](int n) { impressas << n; });
    // An ASSERT, because item(0, 4) on an empty table gives null and the next line would
    // dereference it.
    ASSERT_EQ(f.Grade()->rowCount(), 1);
    EXPECT_EQ(f.Grade()->item(0, 4)->text(), QStringLiteral("COM ERRO PARA CORRIGIR"));
    // Emits the table's own signal instead of sending mouse events, so neither a visible window
    // nor the position of the cell matters.
    emit f.Grade()->cellDoubleClicked(0, 0);
    EXPECT_EQ(f.Paginas()->currentIndex(), 1);
    ASSERT_EQ(f.Itens()->rowCount(), 1);
    EXPECT_EQ(f.Itens()->item(0, 1)->text(), QStringLiteral("PAO"));
    // Only the beginning is compared: the decimal comma is required, while the number of decimals
    // shown, as in "1,5" or "1,50", is left open.
    EXPECT_TRUE(f.Itens()->item(0, 3)->text().startsWith(QStringLiteral("1,5")));
    f.findChild<QPushButton*>(QStringLiteral("BTNImprimir"))->click();
    EXPECT_EQ(impressas, (QList<int>{912}));
    // Read after both opening the details and printing, so it shows that the entry is marked as
    // seen by then, not which of the two steps marks it.
    EXPECT_TRUE(valor(QStringLiteral("SELECT visualizado FROM log_vendas_nfce_off WHERE numero_venda_off = 912")).toBool());
}

// A new user imports the ICP-Brasil chain from the window: the counts of added, already there and
// refused, each refusal with its reason.
TEST(FrmParametrosNFE, ImportarCadeiaMostraAsContagens)
{
    const auto& t = qvrtest::trustCerts();
    QTemporaryDir d;
    // Sends the import to a temporary folder, away from the machine's own trust folder. The
    // accepted roots are the ICP-Brasil ones plus the test root, added by its SHA-256; without
    // that addition the test chain would be refused as unrecognised.
    confianca::Pasta p{d.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
    p.fixadas << QString::fromStdString(t.raizSha256);
    // The default folder is a setting of the whole process, so it must be in place before the
    // window imports anything and be put back at the end.
    confianca::DefinirPastaPadrao(p);
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 7"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (7, 1)"));
    {
        TFrmParametrosNFE f(apoioconfig::db(), 7, 1, [] {});
        // Checks that the window offers the button; the import itself is then called with a path,
        // which avoids a file dialog.
        ASSERT_NE(f.findChild<QPushButton*>(QStringLiteral("ImportarCadeia")), nullptr);
        const QString primeira = f.ImportarCadeia(QString::fromStdString(t.path("cadeia.p7b")));
        EXPECT_TRUE(primeira.contains(QStringLiteral("Adicionados: 2\nJá presentes: 0\nRecusados: 0"))) << primeira.toStdString();
        // The same file again: the two certificates added before are recognised as duplicates and
        // counted apart, 0 added and 2 already present, not added twice or refused.
        const QString deNovo = f.ImportarCadeia(QString::fromStdString(t.path("cadeia.p7b")));
        EXPECT_TRUE(deNovo.contains(QStringLiteral("Adicionados: 0\nJá presentes: 2"))) << deNovo.toStdString();
        // A root that is not among the accepted ones. It is counted as refused and named with its
        // reason, while the import still ends with a normal summary.
        const QString estranha = f.ImportarCadeia(QString::fromStdString(t.path("outra-raiz.pem")));
        EXPECT_TRUE(estranha.contains(QStringLiteral("Recusados: 1"))) << estranha.toStdString();
        EXPECT_TRUE(estranha.contains(QStringLiteral("AC RAIZ ESTRANHA: raiz não reconhecida"))) << estranha.toStdString();
        // A file that does not exist gives a message of its own instead of three counts, so the
        // user can tell a failed reading from certificates that were refused.
        EXPECT_TRUE(f.ImportarCadeia(d.filePath(QStringLiteral("nada.zip"))).startsWith(QStringLiteral("A cadeia não foi importada")));
        f.Cancelar();
    }
    // Puts back an empty default before the temporary directory is deleted at the end of the test;
    // otherwise later tests would point to a folder that is gone.
    confianca::DefinirPastaPadrao({});
}

// Every secret typed and confirmed: the row, the data folder and the settings hold none in clear;
// the imported certificate's serial fills the field.
TEST(FrmParametrosNFE, SegredosNuncaEmClaroECertificadoImportado)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj) VALUES (6, 1, '12.345.678/0001-95')"));
    // The process number in the name keeps test programs running at the same time out of each
    // other's certificate folder.
    const QString dir = QDir::tempPath() + QStringLiteral("/qvr-config-import-%1").arg(QCoreApplication::applicationPid());
    qvrtest::testCerts(dir.toStdString());
    // The trim is needed because a line end left in the file would become part of the password and
    // the certificate would not open.
    const QString senhaPfx =
        QString::fromStdString(qvrtest::readFile((dir + QStringLiteral("/pfx-senha.txt")).toStdString())).trimmed();
    QStringList segredos;
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        // An empty text means success; on failure the text is the message. The import also fills
        // the serial field, checked on the next line, without anything being typed there.
        EXPECT_TRUE(f.ImportarCertificado(dir + QStringLiteral("/empresa.pfx"), senhaPfx).isEmpty());
        EXPECT_EQ(campoForm<QLineEdit>(f, "certificado_numserie")->text(), QStringLiteral("8A2F00C31D4E5B6A"));
        // The certificate's password goes into the list of texts to look for, though it was passed
        // to the import and not typed into a field.
        segredos << senhaPfx;
        // Takes the protected fields from the page definitions instead of a fixed list, so a
        // secret added later is covered without touching this test. The certificate's password is
        // left out because typing over it would replace the one just imported.
        for (const parametros::Pagina& p : fiscalconfig::PaginasParametrosNFE())
            for (const parametros::Ligacao& l : p.campos)
            if (l.codificacao == parametros::Codificacao::Protegido &&
                QLatin1String(l.coluna) != QLatin1String("certificado_senha")) {
                // The column's name is part of the text, as in "segredo-csc_nfce-XYZ", so each
                // value is unique and a failure shows at once which column leaked.
                const QString s = QStringLiteral("segredo-%1-XYZ").arg(QLatin1String(l.coluna));
                campoForm<QLineEdit>(f, l.coluna)->setText(s);
                segredos << s;
            }
        // Every secret of the row has its field on a page.
        for (const QString& c : fiscalconfig::ColunasSecretas())
            EXPECT_NE(f.Campo(c), nullptr) << c.toStdString();
        // The check above does not stop the test. A secret column without a field still gets its
        // value here, through the editor, so the search for clear text covers it too. The fields
        // are read first so the editor holds what was typed so far.
        for (const QString& c : fiscalconfig::ColunasSecretas())
            if (!f.Campo(c)) {
                const QString s = QStringLiteral("segredo-%1-XYZ").arg(c);
                f.LerCampos();
                f.Editor().Definir(c, s);
                segredos << s;
            }
        // Must succeed before anything is searched: if the save were refused, none of the secrets
        // would be in the row and the checks below would pass without proving anything.
        ASSERT_TRUE(f.Confirmar());
    }
    EXPECT_EQ(colunaForm("certificado_numserie").toString(), QStringLiteral("8A2F00C31D4E5B6A"));
    // Turns the whole row into one text, so every column is searched at once, including one where
    // a secret does not belong.
    const QString linha = valor(QStringLiteral("SELECT row_to_json(p)::text FROM parametros_nota p WHERE estacao = 6")).toString();
    QString arquivos;
    // The data folder (logs, exchange folders, the key) and the settings under it, every file.
    for (QDirIterator it(apoioconfig::pasta().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        // Files of 1 MiB (1 << 20 bytes) or more are skipped to keep the search short. Decoding as
        // UTF-8 may spoil binary content, but runs of plain ASCII such as the generated secrets
        // survive and are still found.
        if (f.size() < 1 << 20 && f.open(QIODevice::ReadOnly)) arquivos += QString::fromUtf8(f.readAll());
    }
    for (const QString& s : segredos) {
        // Names the secret being searched for when one of the two checks fails. Since it prints
        // the value, it suits only made-up test secrets like these.
        SCOPED_TRACE(s.toStdString());
        EXPECT_FALSE(linha.contains(s));
        EXPECT_FALSE(arquivos.contains(s));
    }
}

// The encodings the first test leaves: the regime's first character, a bit set, a check box stored
// inverted as 0/1, a masked field as typed, upper case, a whole number; the printers' list.
TEST(FrmParametrosNFE, OutrasCodificacoesEImpressoras)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // A 1 in geral_salvar and a 4 in nfce_fonte_style give one inverted check box and one bit set
    // a known start. The columns left out serve the null cases further down.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, geral_salvar, nfce_fonte_style) VALUES (6, 1, 1, 4)"));
    // Declared outside the window's block because setProvider takes its address: the object has to
    // live until the provider is reset.
    platform::FixedPrinterProvider impressoras({QStringLiteral("Termica 80"), QStringLiteral("Laser")}, QStringLiteral("Laser"));
    // Set before the window opens, so the printer list holds these two names on any machine, with
    // or without printers.
    platform::Printers::setProvider(&impressoras);
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        auto* salvar = campoForm<QCheckBox>(f, "geral_salvar");
        EXPECT_FALSE(salvar->isChecked());  // 1: the files are not kept
        salvar->setChecked(true);
        QWidget* estilo = f.Campo(QStringLiteral("nfce_fonte_style"));
        ASSERT_NE(estilo, nullptr);
        // The position of a box gives its bit: the first is worth 1, the third 4. The stored 4
        // therefore ticks only the third, and ticking the first as well saves 1 + 4 = 5. Putting
        // the boxes in another order would change what existing rows mean.
        const QList<QCheckBox*> bits = estilo->findChildren<QCheckBox*>();
        ASSERT_EQ(bits.size(), 3);
        EXPECT_FALSE(bits[0]->isChecked());
        EXPECT_TRUE(bits[2]->isChecked());  // underline
        bits[0]->setChecked(true);          // bold
        campoForm<QComboBox>(f, "geral_regimecrt")->setCurrentText(QStringLiteral("Regime Normal"));
        auto* cep = campoForm<QLineEdit>(f, "emitente_cep");
        cep->setFocus();
        // In a masked field typing starts where the cursor is, so it is moved to the first
        // position; false means without selecting.
        cep->home(false);
        // The eight digits left after the refused letter fill the mask around its hyphen, giving
        // "01310-100", and the hyphen is stored with them.
        QTest::keyClicks(cep, "01310a100");  // the letter is refused by the mask
        auto* bairro = campoForm<QLineEdit>(f, "emitente_bairro");
        // Typed key by key in lower case, since the point is that the field changes the letters
        // during input; the result is checked before any save.
        QTest::keyClicks(bairro, "bela vista");
        EXPECT_EQ(bairro->text(), QStringLiteral("BELA VISTA"));
        campoForm<QLineEdit>(f, "email_port")->setText(QStringLiteral("587"));
        auto* danfe = campoForm<QComboBox>(f, "danfe_impressora_padrao");
        EXPECT_EQ(danfe->count(), 2);
        danfe->setCurrentText(QStringLiteral("Laser"));
        // A null integer column given 0 (the type's default) is a change.
        campoForm<QComboBox>(f, "geral_formaemissao")->setCurrentText(QStringLiteral("Normal"));
        ASSERT_TRUE(f.Confirmar());
    }
    // Detaches the provider before the local object is destroyed, so that no later test reads
    // printers through a dangling pointer.
    platform::Printers::setProvider(nullptr);
    EXPECT_EQ(colunaForm("geral_salvar").toInt(), 0);
    EXPECT_EQ(colunaForm("nfce_fonte_style").toInt(), 5);
    // The column keeps a code and not the text of the list: "Regime Normal" is stored as "2".
    EXPECT_EQ(colunaForm("geral_regimecrt").toString(), QStringLiteral("2"));
    EXPECT_EQ(colunaForm("emitente_cep").toString(), QStringLiteral("01310-100"));
    EXPECT_EQ(colunaForm("emitente_bairro").toString(), QStringLiteral("BELA VISTA"));
    EXPECT_EQ(colunaForm("email_port").toInt(), 587);
    EXPECT_EQ(colunaForm("danfe_impressora_padrao").toString(), QStringLiteral("Laser"));
    // Needed beside the check for 0, because toInt() on a null value gives 0 as well and would
    // hide a column that was never written.
    EXPECT_FALSE(colunaForm("geral_formaemissao").isNull());
    EXPECT_EQ(colunaForm("geral_formaemissao").toInt(), 0);
    // An empty masked field stays null, and opening and confirming changes nothing.
    EXPECT_TRUE(colunaForm("emitente_telefone").isNull());
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        // Reads every widget back into the editor. Any field whose shown form does not turn back
        // into its stored value would count as a change here, so this guards all the encodings of
        // the row at once.
        f.LerCampos();
        EXPECT_FALSE(f.Editor().Alterado());
    }
}

// City codes of the emitter, the accountant and the partner: a found code fills the name and the
// state, an unknown one is refused and clears the code and the name (the state kept).
TEST(FrmParametrosNFE, CodigosDeCidade)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (6, 1)"));
    // Only these two codes are replaced; the other cities stay. Without the delete a second run
    // would insert them twice.
    sql(QStringLiteral("DELETE FROM cidades WHERE codigo_cidade IN ('3550308', '4106902')"));
    sql(QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                       "(35, 'SP', 'SÃO PAULO', '3550308', 'SÃO PAULO'), (41, 'PR', 'PARANÁ', '4106902', 'CURITIBA')"));
    // Works without a window first: the editor holds the row and the bindings act on it. The row
    // must be opened before values are set, and the editor must outlive the bindings that refer to
    // it.
    fiscalconfig::TEditorParametrosNFE e(apoioconfig::db(), 6);
    e.Abrir(1);
    fiscalconfig::TLigacoesNFE l(e);
    for (const char* c : {"emitente_cod_cidade", "contador_codigo_cidade", "parceiro_codigo_cidade"}) {
        SCOPED_TRACE(c);
        // Definir() gives back an empty text when the value is accepted and the message otherwise.
        // Only the code is passed; the name and the state read below come from the look-up in
        // cidades.
        EXPECT_EQ(l.Definir(QLatin1String(c), QStringLiteral("4106902")), QString());
    }
    EXPECT_EQ(e.Valor(QStringLiteral("emitente_cidade")).toString(), QStringLiteral("CURITIBA"));
    EXPECT_EQ(e.Valor(QStringLiteral("contador_uf")).toString(), QStringLiteral("PR"));
    EXPECT_EQ(e.Valor(QStringLiteral("parceiro_nome_cidade")).toString(), QStringLiteral("CURITIBA"));
    // This holds as long as no city in the table has the code 9999999. The message returned is the
    // one meant for the user.
    EXPECT_EQ(l.Definir(QStringLiteral("contador_codigo_cidade"), QStringLiteral("9999999")), QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(e.Valor(QStringLiteral("contador_codigo_cidade")).isNull());
    EXPECT_TRUE(e.Valor(QStringLiteral("contador_nome_cidade")).isNull());
    EXPECT_EQ(e.Valor(QStringLiteral("contador_uf")).toString(), QStringLiteral("PR"));
    // The city's name follows from its code, so it is not open for editing; otherwise the two
    // could disagree.
    EXPECT_FALSE(l.Habilitado(QString(), QStringLiteral("emitente_cidade")));
    // The editor's Confirmar() returns a message, empty on success, unlike the window's, which
    // returns a bool.
    ASSERT_EQ(e.Confirmar(), QString());
    EXPECT_EQ(colunaForm("emitente_cod_cidade").toString(), QStringLiteral("4106902"));
    EXPECT_EQ(colunaForm("emitente_uf").toString(), QStringLiteral("PR"));

    // Through the window: F6 in the code answered by the look-up.
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    // Takes the place of the search dialog: it receives the name of the table to search and
    // returns the chosen code, or no value if nothing was chosen. The check inside proves that F6
    // asks for the right table.
    f.Paginas()->pesquisarCodigo = [](const QString& tabela) -> std::optional<QString> {
        EXPECT_EQ(tabela, QStringLiteral("cidades"));
        return QStringLiteral("3550308");
    };
    auto* codigo = campoForm<QLineEdit>(f, "emitente_cod_cidade");
    QTest::keyClick(codigo, Qt::Key_F6);
    // The row still had CURITIBA and PR from the save above, so seeing SÃO PAULO and SP proves
    // that the look-up's answer replaced both.
    EXPECT_EQ(campoForm<QLineEdit>(f, "emitente_cidade")->text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(campoForm<QLineEdit>(f, "emitente_uf")->text(), QStringLiteral("SP"));
}

// A station emits NFC-e or SAT: turning one on while the other is on asks; Yes turns the other off,
// No leaves both on and the next change asks again.
TEST(FrmParametrosNFE, TrocaNFCeSAT)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // Starts with SAT on and NFC-e off. The test then passes through both on, only NFC-e and only
    // SAT, with one question at each step.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, utilizar_nfce, utilizar_sat) VALUES (6, 1, 'N', 'S')"));
    platform::ScriptedMessageBox caixas;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    // Answers must be queued before the change that asks, because setChecked() shows the question
    // before it returns.
    caixas.answer(false);
    campoForm<QCheckBox>(f, "utilizar_nfce")->setChecked(true);
    ASSERT_EQ(caixas.count(), 1);
    // The whole text is compared, with its carriage return and spacing, so any edit to the message
    // has to be repeated here.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Para Ativar a NFCE é necessário, desativar o SAT,\r Deseja Realmente fazer isto?"));
    EXPECT_TRUE(campoForm<QCheckBox>(f, "utilizar_sat")->isChecked());
    caixas.answer(true);
    auto* esticar = campoForm<QCheckBox>(f, "nfce_esticar_logo");
    // Flips whatever value is there instead of setting a fixed one: a check box set to the state
    // it already has sends no signal, and the question would not come.
    esticar->setChecked(!esticar->isChecked());  // a logo box asks again
    EXPECT_EQ(caixas.count(), 2);
    EXPECT_FALSE(campoForm<QCheckBox>(f, "utilizar_sat")->isChecked());
    caixas.answer(true);
    campoForm<QCheckBox>(f, "utilizar_sat")->setChecked(true);
    // The count goes up by one per step, which shows that turning the other box off by program
    // does not raise a second question.
    EXPECT_EQ(caixas.count(), 3);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Para Ativar o Sat é necessário, desativar a  NFCE,\r Deseja Realmente fazer isto?"));
    EXPECT_FALSE(campoForm<QCheckBox>(f, "utilizar_nfce")->isChecked());
    ASSERT_TRUE(f.Confirmar());
    // Only the final state reaches the row, with exactly one of the two on; the states in between
    // lived in the window alone.
    EXPECT_EQ(colunaForm("utilizar_sat").toString(), QStringLiteral("S"));
    EXPECT_EQ(colunaForm("utilizar_nfce").toString(), QStringLiteral("N"));
}

// The emission forms offered are the ones issued: NF-e normal and FS-DA, NFC-e, CT-e and MDF-e normal.
TEST(FrmParametrosNFE, FormasDeEmissaoOferecidasSaoAsEmitidas)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (6, 1)"));
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    // The complete list of each column, in order. Comparing whole lists catches an option that was
    // added as well as one that is missing or moved.
    const std::pair<const char*, QStringList> casos[] = {
        {"geral_formaemissao", {QStringLiteral("Normal"), QStringLiteral("FSDA")}},
        {"nfce_formaemissao", {QStringLiteral("Normal")}},
        {"cte_tipo_emissao", {QStringLiteral("Normal")}},
        {"mdfe_tipo_emissao", {QStringLiteral("Normal")}},
    };
    for (const auto& [coluna, itens] : casos) {
        SCOPED_TRACE(coluna);
        auto* c = campoForm<QComboBox>(f, coluna);
        ASSERT_NE(c, nullptr);
        QStringList oferecidos;
        for (int i = 0; i < c->count(); ++i) oferecidos << c->itemText(i);
        EXPECT_EQ(oferecidos, itens);
    }
}

// The auto-login fields start disabled even when it is on; the partner page opens only with the
// installation's code and password; the emitter copied from another row; the CPF mask for a person.
TEST(FrmParametrosNFE, AutoLoginParceiroImportacaoEPessoa)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // Stored as on, so the fields start disabled because the window was just opened and not
    // because the option is off.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, autologin) VALUES (6, 1, true)"));
    platform::ScriptedMessageBox caixas;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    auto* autologin = campoForm<QCheckBox>(f, "autologin");
    EXPECT_TRUE(autologin->isChecked());
    EXPECT_FALSE(f.Campo(QStringLiteral("autologin_userlogin"))->isEnabled());
    EXPECT_FALSE(f.Campo(QStringLiteral("autologin_usersenha"))->isEnabled());
    // Turned off first because ticking a box that is already ticked sends no signal, and the two
    // fields would stay disabled.
    autologin->setChecked(false);
    autologin->setChecked(true);
    EXPECT_TRUE(f.Campo(QStringLiteral("autologin_userlogin"))->isEnabled());
    EXPECT_TRUE(f.Campo(QStringLiteral("autologin_usersenha"))->isEnabled());

    EXPECT_FALSE(f.Campo(QStringLiteral("parceiro_nome"))->isEnabled());
    fiscalconfig::TAcessoParceiro::Definir(QStringLiteral("123456"), QStringLiteral("SenhaParc123"));
    // The code has a leading space and is otherwise right: it is compared exactly, without
    // trimming. The message does not say which of the two was wrong.
    EXPECT_EQ(f.EntrarParceiro(QStringLiteral(" 123456"), QStringLiteral("SenhaParc123")),
              QStringLiteral("Código do Parceiro ou Senha incorreto"));
    EXPECT_FALSE(f.Campo(QStringLiteral("parceiro_nome"))->isEnabled());
    EXPECT_EQ(f.EntrarParceiro(QStringLiteral("123456"), QStringLiteral("SenhaParc123")), QString());
    EXPECT_TRUE(f.Campo(QStringLiteral("parceiro_nome"))->isEnabled());
    // Asks isHidden() and not isVisible(): the window was never shown, so every child counts as
    // not visible, while isHidden() tells that the group itself was hidden after the login.
    EXPECT_TRUE(f.findChild<QGroupBox*>(QStringLiteral("LoginParceiro"))->isHidden());

    // The row of another station, including its key. The copy must take the emitter's data and
    // leave estacao alone, or saving would aim at station 2.
    QVariantMap outra{{QStringLiteral("estacao"), 2},
                      {QStringLiteral("emitente_cnpj"), QStringLiteral("11.222.333/0001-81")},
                      {QStringLiteral("emitente_razaosocial"), QStringLiteral("OUTRA LOJA LTDA")},
                      {QStringLiteral("emitente_uf"), QStringLiteral("SC")}};
    f.ImportarEmitente(std::nullopt);  // the look-up cancelled
    // Passes for a missing value as well as for a null one; only a real text would show that a
    // cancelled look-up changed something.
    EXPECT_FALSE(f.Editor().Valor(QStringLiteral("emitente_razaosocial")).isValid() &&
                 !f.Editor().Valor(QStringLiteral("emitente_razaosocial")).isNull());
    f.ImportarEmitente(outra);
    EXPECT_EQ(campoForm<QLineEdit>(f, "emitente_razaosocial")->text(), QStringLiteral("OUTRA LOJA LTDA"));
    EXPECT_EQ(campoForm<QLineEdit>(f, "emitente_cnpj")->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(f.Editor().Valor(QStringLiteral("estacao")).toInt() == 6);

    campoForm<QComboBox>(f, "emitente_pessoa")->setCurrentText(QStringLiteral("Física"));
    auto* cnpj = campoForm<QLineEdit>(f, "emitente_cnpj");
    // Qt may append ';' and the blank character to a mask, so only the part before the semicolon
    // is compared.
    EXPECT_EQ(cnpj->inputMask().section(QLatin1Char(';'), 0, 0), QStringLiteral("999.999.999-99"));
    // The label is reached through the form layout that pairs it with the field. It must change
    // together with the mask, or the screen would ask for a CNPJ and accept a CPF.
    auto* rotulo = qobject_cast<QLabel*>(f.Paginas()->Formulario(QStringLiteral("Emitente"))->labelForField(cnpj));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), QStringLiteral("CPF"));
}

// Folder and file pickers: the chosen name in the field; the login picture offers bitmaps only.
TEST(FrmParametrosNFE, SeletoresDePastaEArquivo)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (6, 1)"));
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    fiscalconfig::TAcessoParceiro::Definir(QStringLiteral("123456"), QStringLiteral("SenhaParc123"));
    // The partner's fields stay disabled until this login succeeds, and click() on a disabled
    // button does nothing, so the picture's picker would never run.
    ASSERT_EQ(f.EntrarParceiro(QStringLiteral("123456"), QStringLiteral("SenhaParc123")), QString());
    QStringList filtros, titulos;
    // Replaces the file dialog, which would block the test waiting for a user, and keeps the title
    // and the filter each button passes.
    f.Paginas()->escolherArquivo = [&](const QString& titulo, const QString& filtro) {
        titulos << titulo;
        filtros << filtro;
        return QStringLiteral("/opt/qvr/imagens/login.bmp");
    };
    f.Paginas()->escolherPasta = [](const QString&, const QString&) { return QStringLiteral("/var/qvr/nfce"); };
    // The bound widget here is a container with the text and a tool button; the button inside it
    // starts the picker.
    f.Campo(QStringLiteral("parceiro_logo_login"))->findChild<QToolButton*>()->click();
    f.Campo(QStringLiteral("nfce_gerados"))->findChild<QToolButton*>()->click();
    f.Campo(QStringLiteral("nfse_logomarca"))->findChild<QToolButton*>()->click();
    // Three clicks but two entries: nfce_gerados opens the folder picker, which records nothing.
    // This also shows that each button calls the right one of the two.
    ASSERT_EQ(filtros.size(), 2);
    EXPECT_EQ(titulos[0], QStringLiteral("Selecione o Logo"));
    EXPECT_EQ(filtros[0], QStringLiteral("Arquivos BMP (*.bmp)"));
    EXPECT_EQ(titulos[1], QStringLiteral("Selecione o Logo do Prestador de Serviços"));
    EXPECT_EQ(filtros[1], QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"));
    // Translates a filter written as "description|patterns" into Qt's form. The part before the
    // bar gives the description, and the patterns, separated by ';' there, are separated by spaces
    // inside the parentheses.
    EXPECT_EQ(parametros::FiltroDeArquivos(QStringLiteral("Arquivos JPEG (*.jpg;*.jpe;*.jpeg;*.png)|*.jpg;*.jpe;*.jpeg;*.png")),
              QStringLiteral("Arquivos JPEG (*.jpg *.jpe *.jpeg *.png)"));
    ASSERT_TRUE(f.Confirmar());
    EXPECT_EQ(colunaForm("parceiro_logo_login").toString(), QStringLiteral("/opt/qvr/imagens/login.bmp"));
    EXPECT_EQ(colunaForm("nfce_gerados").toString(), QStringLiteral("/var/qvr/nfce"));
}

// The authorities' address table and CA bundle (a homologation stand-in's) are fields of the window:
// a folder without the NF-e table or a missing CA file is refused naming the field and nothing is
// written; accepted, the configuration run that follows the confirm already reads them.
TEST(FrmParametrosNFE, TabelaDeEnderecosECADaAutoridade)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (6, 1)"));
    // These addresses are settings outside the station's row, so deleting the row does not reset
    // them. The values found are kept for comparison and for restoring at the end.
    const fiscalconfig::EnderecosServicos antes = fiscalconfig::EnderecosServicos::Ler();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString tabela = pasta.filePath(QStringLiteral("VIRaServicosNFe.ini"));
    const QString ca = pasta.filePath(QStringLiteral("ca.pem"));
    // Both files only have to exist: one line of filler is enough for the confirm below to accept
    // them. Each QFile closes at the end of its round, so the content is on disk before the window
    // looks.
    for (const QString& n : {tabela, ca}) {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    fiscalconfig::InstalacaoFiscal vista;
    // The callback reads the settings at the moment it runs. If they were written after it, vista
    // would hold the old values and the comparisons below would fail.
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { vista = fiscalconfig::InstalacaoFiscal::Ler(); });
    auto* campoPasta = f.findChild<QLineEdit*>(QStringLiteral("pasta_endpoints"));
    auto* campoCA = f.findChild<QLineEdit*>(QStringLiteral("arquivo_ca"));
    ASSERT_NE(campoPasta, nullptr);
    ASSERT_NE(campoCA, nullptr);
    // Both pickers return names that do not exist. The window still puts them in the fields: the
    // check comes with the confirm, not with the choice.
    f.Paginas()->escolherPasta = [&](const QString&, const QString&) { return pasta.filePath(QStringLiteral("vazia")); };
    f.Paginas()->escolherArquivo = [&](const QString&, const QString&) { return pasta.filePath(QStringLiteral("falta.pem")); };
    f.findChild<QPushButton*>(QStringLiteral("pasta_endpoints_procurar"))->click();
    f.findChild<QPushButton*>(QStringLiteral("arquivo_ca_procurar"))->click();
    EXPECT_EQ(campoPasta->text(), pasta.filePath(QStringLiteral("vazia")));
    struct Caso {
        QString pasta, ca, recusa;
    };
    // Each case has one bad entry and one good one, so the refusal has to name the right field.
    // The second uses the prepared folder and a CA file that is missing.
    const Caso casos[] = {
        {pasta.filePath(QStringLiteral("vazia")), ca, QStringLiteral("Tabela de endereços dos serviços")},
        {pasta.path(), pasta.filePath(QStringLiteral("falta.pem")), QStringLiteral("Certificados da autoridade (CA)")},
    };
    for (const Caso& c : casos) {
        platform::ScriptedMessageBox caixas;
        campoPasta->setText(c.pasta);
        campoCA->setText(c.ca);
        EXPECT_FALSE(f.Confirmar());
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_TRUE(caixas.shown()[0].text.startsWith(c.recusa)) << caixas.shown()[0].text.toStdString();
        // Compares the stored settings as a whole: the good entry of the pair must not have been
        // saved either.
        EXPECT_EQ(fiscalconfig::EnderecosServicos::Ler(), antes);
    }
    // The slash at the end is deliberate: the value read below equals the path without it, so the
    // folder is normalised on the way in.
    campoPasta->setText(pasta.path() + QStringLiteral("/"));
    campoCA->setText(ca);
    ASSERT_TRUE(f.Confirmar());
    EXPECT_EQ(vista.pastaEndpoints, pasta.path());
    EXPECT_EQ(vista.arquivoCA, ca);
    fiscalconfig::LinhasEstacao linhas;
    linhas.estacao = 6;
    linhas.nota = TLinhaParametros();
    // Builds the configuration from an otherwise empty row and the settings the callback saw, to
    // show that they reach the NF-e part: the folder becomes the full path of the table's file,
    // the CA is passed on as it is.
    const fiscalconfig::ConfiguracaoFiscal r = fiscalconfig::MontarConfiguracao(linhas, vista);
    EXPECT_EQ(r.nfe.iniServicos, tabela);
    EXPECT_EQ(r.nfe.arquivoCA, ca);
    // emptied, the shipped table and the system's CA again
    campoPasta->clear();
    campoCA->clear();
    ASSERT_TRUE(f.Confirmar());
    EXPECT_EQ(fiscalconfig::InstalacaoFiscal::Ler().pastaEndpoints, fiscalconfig::EnderecosServicos::PastaPadrao());
    EXPECT_TRUE(fiscalconfig::InstalacaoFiscal::Ler().arquivoCA.isEmpty());
    // Writes back what was there before; otherwise later tests would run with the emptied
    // settings.
    ASSERT_TRUE(antes.Gravar().isEmpty());
}

// The certificate pickers of goods and services: a chosen serial fills its field; a cancelled
// choice keeps the serial already there (the service invoices' one too).
TEST(FrmParametrosNFE, SeletoresDeCertificadoCanceladosMantemASerie)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, certificado_numserie, nfse_numero_serie_certificado) "
                       "VALUES (6, 1, 'AAA111', 'BBB222')"));
    // Captured by reference, so a new value here changes what the picker returns next. While it is
    // empty it plays the part of a cancelled choice.
    QString resposta;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {}, [&] { return resposta; });
    f.findChild<QPushButton*>(QStringLiteral("Serie_Certificado"))->click();
    f.findChild<QPushButton*>(QStringLiteral("nFSE_NUMERO_SERIE_Certificado"))->click();
    EXPECT_EQ(campoForm<QLineEdit>(f, "certificado_numserie")->text(), QStringLiteral("AAA111"));
    EXPECT_EQ(campoForm<QLineEdit>(f, "nfse_numero_serie_certificado")->text(), QStringLiteral("BBB222"));
    // The blanks around the serial must not be stored; the field and the row both show "CCC333".
    resposta = QStringLiteral(" CCC333 ");
    f.findChild<QPushButton*>(QStringLiteral("nFSE_NUMERO_SERIE_Certificado"))->click();
    EXPECT_EQ(campoForm<QLineEdit>(f, "nfse_numero_serie_certificado")->text(), QStringLiteral("CCC333"));
    ASSERT_TRUE(f.Confirmar());
    EXPECT_EQ(colunaForm("nfse_numero_serie_certificado").toString(), QStringLiteral("CCC333"));
    // Choosing a serial for services must leave the goods' certificate as it was, since the two
    // are separate columns.
    EXPECT_EQ(colunaForm("certificado_numserie").toString(), QStringLiteral("AAA111"));
}

// A phone is shown in the mask of its digit count: ten digits "(99)9999-9999", eleven
// "(99)99999-9999"; as typed, partial numbers keep their punctuation before the next digit.
TEST(LigacoesParametros, TelefonePeloNumeroDeDigitos)
{
    struct Caso {
        const char* texto;
        const char* formatado;
        bool completo;
    };
    // A bracket or hyphen appears only once a digit follows it: "113" gives "(11)3" and seven
    // digits give "(11)3333-4". The hyphen stands after four digits up to a total of ten and after
    // five with eleven. An empty number counts as complete, so the field may be left blank.
    const Caso casos[] = {
        {"", "", true},
        {"1", "(1", false},
        {"113", "(11)3", false},
        {"1133334", "(11)3333-4", false},
        {"(11) 3333-4444", "(11)3333-4444", true},
        {"(11)3333 -4444", "(11)3333-4444", true},  // a number split by the fixed mask of eleven
        {"11933334444", "(11)93333-4444", true},
        {"(11)99999-99999", "(11)99999-9999", false},  // twelve digits: the first eleven
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(parametros::FormatarTelefone(QString::fromUtf8(c.texto)), QString::fromUtf8(c.formatado));
        // Judges the text as given, not the formatted one: twelve digits are cut to eleven for
        // display and yet count as incomplete.
        EXPECT_EQ(parametros::TelefoneCompleto(QString::fromUtf8(c.texto)), c.completo);
    }
}

// The emitter's "Telefone" typed with ten and with eleven digits, shown and stored in the mask of
// its count; a number split by an older mask shown whole; an incomplete one refused, the stored kept.
TEST(FrmParametrosNFE, TelefoneDeDezEOnzeDigitos)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // The stored number has its blank in the middle from a longer mask; the window must show the
    // ten digits joined, without the user touching the field.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_celular) VALUES (6, 1, '(11)3333 -4444')"));
    {
        platform::ScriptedMessageBox caixas;
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        f.show();
        EXPECT_EQ(campoForm<QLineEdit>(f, "emitente_celular")->text(), QStringLiteral("(11)3333-4444"));
        auto* telefone = campoForm<QLineEdit>(f, "emitente_telefone");
        telefone->setFocus();
        // Brackets, blank and hyphen are typed as well. The field brings the text into its format
        // at every key, so typed punctuation does not appear twice.
        QTest::keyClicks(telefone, "(11) 3333-4444");
        EXPECT_EQ(telefone->text(), QStringLiteral("(11)3333-4444"));
        QTest::keyClicks(telefone, "x");  // a letter is refused
        EXPECT_EQ(telefone->text(), QStringLiteral("(11)3333-4444"));
        auto* contador = campoForm<QLineEdit>(f, "contador_telefone");
        contador->setFocus();
        QTest::keyClicks(contador, "11933334444");
        EXPECT_EQ(contador->text(), QStringLiteral("(11)93333-4444"));
        // a digit typed in the middle stays before the same digits
        telefone->setFocus();
        // With the cursor before the first 3, the 9 makes eleven digits and the hyphen moves one
        // place to the right. The cursor has to end at 5, just after the 9, and not jump to the
        // end of the rewritten text. Backspace then takes the 9 out and brings back the form for
        // ten.
        telefone->setCursorPosition(4);  // after "(11)"
        QTest::keyClicks(telefone, "9");
        EXPECT_EQ(telefone->text(), QStringLiteral("(11)93333-4444"));
        EXPECT_EQ(telefone->cursorPosition(), 5);
        QTest::keyClick(telefone, Qt::Key_Backspace);
        EXPECT_EQ(telefone->text(), QStringLiteral("(11)3333-4444"));
        ASSERT_TRUE(f.Confirmar());
        // Complete numbers must pass without a message, both when moving between fields and when
        // saving.
        EXPECT_EQ(caixas.count(), 0);
    }
    EXPECT_EQ(colunaForm("emitente_telefone").toString(), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(colunaForm("contador_telefone").toString(), QStringLiteral("(11)93333-4444"));

    platform::ScriptedMessageBox caixas;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    f.show();
    // Leaving a field is noticed through focus events, which Qt delivers only in the active
    // window. Without this wait the incomplete number might never be checked.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* telefone = campoForm<QLineEdit>(f, "emitente_telefone");
    telefone->setFocus();
    // Selects the stored number so that the first key replaces it; the five digits then stand
    // alone as "(11)333".
    telefone->selectAll();
    QTest::keyClicks(telefone, "11333");
    EXPECT_EQ(telefone->text(), QStringLiteral("(11)333"));
    campoForm<QLineEdit>(f, "emitente_cep")->setFocus();  // leaving the field
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, parametros::kTelefoneIncompleto);
    // After the message the field returns to the number it had, so the save that follows has
    // nothing incomplete to store.
    EXPECT_EQ(telefone->text(), QStringLiteral("(11)3333-4444"));
    ASSERT_TRUE(f.Confirmar());
    EXPECT_EQ(colunaForm("emitente_telefone").toString(), QStringLiteral("(11)3333-4444"));
}

// The wheel over a list the user has not entered scrolls the page and leaves the setting as it was.
TEST(FrmParametrosNFE, RodaSobreListaSemFocoNaoMudaOValor)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, casas_decimais_qtd) VALUES (6, 1, 2)"));
    platform::ScriptedMessageBox caixas;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    auto* lista = campoForm<QComboBox>(f, "casas_decimais_qtd");
    ASSERT_NE(lista, nullptr);
    const int antes = lista->currentIndex();
    // Index -1 would mean that the stored 2 matched no entry, and comparing it afterwards would
    // prove nothing.
    ASSERT_GE(antes, 0);
    ASSERT_FALSE(lista->hasFocus());
    // Both directions are tried, and the steps add up to one notch down, so moves that were obeyed
    // would not simply cancel each other in the middle of the list.
    for (const int passo : {-120, 120, -120}) {
        // 120 is the angle of one ordinary wheel notch. The event is built by hand and sent
        // straight to the list, which handles it before sendEvent() returns.
        QWheelEvent roda(QPointF(5, 5), lista->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, passo), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lista, &roda);
    }
    EXPECT_EQ(lista->currentIndex(), antes);
    // StrongFocus takes focus by tab and click but not by the wheel. With WheelFocus the first
    // notch could give the list focus and the next ones change the value.
    EXPECT_EQ(lista->focusPolicy(), Qt::StrongFocus);
}

// "Exige Autenticação" says what it chooses (TLS from the first byte, or STARTTLS) under the field and
// as its tool tip; the values it stores stay 0 and 1.
TEST(FrmParametrosNFE, ExigeAutenticacaoDizComoAConexaoEProtegida)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // The stored 1 is shown as "Não" and "Sim" is saved as 0, the reverse of what the numbers
    // suggest. Swapping the entries would change the meaning of rows already stored.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, email_ssl) VALUES (6, 1, 1)"));
    platform::ScriptedMessageBox caixas;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    auto* ssl = campoForm<QComboBox>(f, "email_ssl");
    ASSERT_NE(ssl, nullptr);
    QLabel* dica = nullptr;
    // The label is matched by the start and the end of its name, so the test does not depend on
    // what stands between them.
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->objectName().startsWith(QStringLiteral("dica_")) && l->objectName().endsWith(QStringLiteral(".email_ssl"))) dica = l;
    ASSERT_NE(dica, nullptr);
    EXPECT_TRUE(dica->text().contains(QStringLiteral("TLS desde o primeiro byte"))) << dica->text().toStdString();
    EXPECT_TRUE(dica->text().contains(QStringLiteral("STARTTLS")));
    // The hint and the tool tip must be the same text, so that a change to one cannot leave the
    // other behind.
    EXPECT_EQ(ssl->toolTip(), dica->text());
    EXPECT_EQ(ssl->currentText(), QStringLiteral("Não"));
    ssl->setCurrentText(QStringLiteral("Sim"));
    ASSERT_TRUE(f.Confirmar());
    EXPECT_EQ(colunaForm("email_ssl").toInt(), 0);
}

// An e-mail address is kept as typed (mail servers and people read it so), never upper-cased.
TEST(FrmParametrosNFE, EmailGuardadoComoDigitado)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, webservice_uf) VALUES (6, 1, 'SP')"));
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        f.show();
        auto* email = campoForm<QLineEdit>(f, "emitente_email");
        email->setFocus();
        // Typed by keys and not with setText(), because a conversion to capitals takes place
        // during typing, as the "bela vista" case shows for another field.
        QTest::keyClicks(email, QStringLiteral("Loja.Centro@exemplo.com.br"));
        EXPECT_EQ(email->text(), QStringLiteral("Loja.Centro@exemplo.com.br"));
        f.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    }
    EXPECT_EQ(colunaForm("emitente_email").toString(), QStringLiteral("Loja.Centro@exemplo.com.br"));
}

// A code read into a field whose column holds fewer characters (the state registration) keeps to
// the column's length as it is typed: the save goes through, never the server's refusal of a text
// too long.
TEST(FrmParametrosNFE, TextoDigitadoCabeNaColuna)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, webservice_uf) VALUES (6, 1, 'SP')"));
    // Takes the limit from the database's own description of the column instead of a fixed number,
    // so the test follows a change of the table. An unlimited or missing column gives 0 and stops
    // at the next check.
    const int tamanho = valor(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns WHERE table_name = "
                                             "'parametros_nota' AND column_name = 'emitente_ie'"))
                            .toInt();
    ASSERT_GT(tamanho, 0);
    platform::ScriptedMessageBox caixas;
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        f.show();
        auto* ie = campoForm<QLineEdit>(f, "emitente_ie");
        ie->setFocus();
        // The code is 13 characters read twice with a blank between, 27 in all. It has to be
        // longer than the column for the test to show any cutting.
        QTest::keyClicks(ie, QStringLiteral("7891234567895 7891234567895"));
        EXPECT_EQ(ie->text().size(), tamanho);
        f.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    }
    // No message is expected; if one did appear, its text becomes the failure, which tells more
    // than a wrong count.
    for (const auto& c : caixas.shown()) ADD_FAILURE() << c.text.toStdString();
    // What is kept is the beginning of the input: once the field is full, further keys are dropped
    // and do not push out earlier ones.
    EXPECT_EQ(colunaForm("emitente_ie").toString(), QStringLiteral("7891234567895 7891234567895").left(tamanho));
}
