// The two windows offscreen: the parameters window's binding round trip per encoding, cancel and
// close that leave the row as it was, a confirm that writes and re-applies once; the offline log's
// list and details.
#include "apoio_config.h"

#include "fiscal/nfe/config/ui/frmlognfceoffline.h"
#include "fiscal/nfe/config/ui/frmparametrosnfe.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "fiscal/nfe/config/estacao/editor_parametros.h"
#include "support/https/test_certs.h"
#include "support/imprime_qstring.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

using apoioconfig::sql;
using apoioconfig::valor;

namespace {
// Operates the widgets of both windows directly and reads the outcome back from the database with
// plain SQL, so a mistake in a window's own reading code cannot hide a mistake in its writing. The
// parameters tests share the row of station 6, store 1, and each deletes and inserts it first,
// because this lookup is fixed to that row. Widgets are reached by column name through campoForm,
// edits go from the widgets to the window's editor, and confirming writes the row and calls the
// callback given to the constructor.
QVariant colunaForm(const char* coluna)
{
    return valor(QStringLiteral("SELECT %1 FROM parametros_nota WHERE estacao = 6 AND loja = 1").arg(QLatin1String(coluna)));
}
// The cast gives null both for a column that has no field and for a field of another widget type;
// the failure then names the column.
template <typename W>
W* campoForm(TFrmParametrosNFE& f, const char* coluna)
{
    W* w = qobject_cast<W*>(f.Campo(QLatin1String(coluna)));
    EXPECT_NE(w, nullptr) << coluna;
    return w;
}
}  // namespace

TEST(FrmParametrosNFE, LigacoesIdaEVoltaCancelarEFechar)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    // Each inserted value differs from the one entered below ('N' to 'S', 1 to 0, true to false,
    // SP to PR), so a field that was not written cannot pass by chance.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, utilizar_nfce, nfce_ambiente, nfce_imprimir_logo, "
                       "webservice_uf, emitente_razaosocial) VALUES (6, 1, 'N', 1, true, 'SP', 'ORIGINAL')"));
    // Counts how often a window asks for the settings to be applied again, over all the windows
    // opened in this test.
    int atualizacoes = 0;
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { ++atualizacoes; });
        campoForm<QLineEdit>(f, "emitente_razaosocial")->setText(QStringLiteral("NOVA RAZAO"));  // text
        campoForm<QCheckBox>(f, "utilizar_nfce")->setChecked(true);                               // 'S'/'N'
        campoForm<QComboBox>(f, "nfce_ambiente")->setCurrentIndex(0);                             // 0/1
        campoForm<QCheckBox>(f, "nfce_imprimir_logo")->setChecked(false);                         // Boolean
        campoForm<QComboBox>(f, "webservice_uf")->setCurrentText(QStringLiteral("PR"));           // list
        campoForm<QLineEdit>(f, "csc_nfce")->setText(QStringLiteral("CSC-FORM"));                 // secret
        f.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    }
    // Six fields changed but one callback: the settings are applied once per confirm, not once per
    // field.
    EXPECT_EQ(atualizacoes, 1);
    EXPECT_EQ(colunaForm("emitente_razaosocial").toString(), QStringLiteral("NOVA RAZAO"));
    EXPECT_EQ(colunaForm("utilizar_nfce").toString(), QStringLiteral("S"));
    EXPECT_EQ(colunaForm("nfce_ambiente").toInt(), 0);
    EXPECT_FALSE(colunaForm("nfce_imprimir_logo").toBool());
    EXPECT_EQ(colunaForm("webservice_uf").toString(), QStringLiteral("PR"));
    // The column holds the protected form, so it is revealed before comparing; the next check
    // makes sure it was not stored as typed.
    EXPECT_EQ(platform::Segredos::revelar(colunaForm("csc_nfce").toString()), QStringLiteral("CSC-FORM"));
    EXPECT_TRUE(platform::Segredos::protegido(colunaForm("csc_nfce").toString()));

    // Shown again as stored, the secret masked; a confirm without changes writes nothing.
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { ++atualizacoes; });
        EXPECT_TRUE(campoForm<QCheckBox>(f, "utilizar_nfce")->isChecked());
        EXPECT_EQ(campoForm<QComboBox>(f, "webservice_uf")->currentText(), QStringLiteral("PR"));
        // A stored secret is never put back into its field. The empty text must therefore mean
        // "unchanged" and not "erase".
        EXPECT_EQ(campoForm<QLineEdit>(f, "csc_nfce")->text(), QString());
        // Filling the widgets from the row must not count as an edit, and neither must the blank
        // secret field.
        EXPECT_FALSE(f.Editor().Alterado());
    }

    // Cancel (asked, yes) and close (asked, yes) leave the row untouched.
    for (int modo = 0; modo < 2; ++modo) {
        SCOPED_TRACE(modo);
        platform::ScriptedMessageBox caixas;
        // The answer has to be queued before the click, as the question is asked and answered
        // while the click is being handled.
        caixas.answer(true);
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [&] { ++atualizacoes; });
        f.show();
        campoForm<QLineEdit>(f, "emitente_razaosocial")->setText(QStringLiteral("DESCARTADA"));
        // Takes the typed text into the editor, so there is a pending change to ask about and
        // discard.
        f.LerCampos();
        if (modo == 0) f.findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
        else f.close();
        // One question on either path: Cancelar must not ask once for the button and again when
        // the window closes.
        EXPECT_EQ(caixas.count(), 1);
        EXPECT_EQ(colunaForm("emitente_razaosocial").toString(), QStringLiteral("NOVA RAZAO"));
    }
    // Still the single confirm from the start; neither reopening the window nor discarding an edit
    // may apply the settings.
    EXPECT_EQ(atualizacoes, 1);
}

TEST(FrmLogNFCeOffline, ListaEDetalhes)
{
    sql(QStringLiteral("DELETE FROM log_vendas_nfce_off"));
    sql(QStringLiteral("DELETE FROM vendas_nfce_off"));
    // There is no column list, so these values follow the column order of the table and depend on
    // it staying the same.
    sql(QStringLiteral("INSERT INTO vendas_nfce_off VALUES (911, 912, 1, 2)"));
    // The number of the sale without an answer is NULL, so the window has to identify the row by
    // 912, the offline number, which is also the one printed below.
    sql(QStringLiteral("INSERT INTO log_vendas_nfce_off (numero_venda_sem_retorno, numero_venda_off, "
                       "id_status_venda_sem_retorno, id_status_venda_off, log) VALUES (NULL, 912, 1, 2, 'Rejeição')"));
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES "
                       "(912, 5, 'PAO', 2, 1.5, 3)"));
    QList<int> impressas;
    TFrmLogNFCeOffline f(apoioconfig::db(), [&](int n) { impressas << n; });
    ASSERT_EQ(f.Grade()->rowCount(), 1);
    EXPECT_EQ(f.Grade()->item(0, 4)->text(), QStringLiteral("COM ERRO PARA CORRIGIR"));
    // Emits the signal itself, which opens the details without needing a mouse position in an
    // offscreen window.
    emit f.Grade()->cellDoubleClicked(0, 0);
    EXPECT_EQ(f.Paginas()->currentIndex(), 1);
    ASSERT_EQ(f.Itens()->rowCount(), 1);
    EXPECT_EQ(f.Itens()->item(0, 1)->text(), QStringLiteral("PAO"));
    // Checks the decimal comma and leaves the number of decimal places open, since 1.5 may be
    // shown with trailing zeros.
    EXPECT_TRUE(f.Itens()->item(0, 3)->text().startsWith(QStringLiteral("1,5")));
    f.findChild<QPushButton*>(QStringLiteral("BTNImprimir"))->click();
    EXPECT_EQ(impressas, (QList<int>{912}));
    // Read from the table and not from the grid: the row has to be marked as seen in the database,
    // not just on screen.
    EXPECT_TRUE(valor(QStringLiteral("SELECT visualizado FROM log_vendas_nfce_off WHERE numero_venda_off = 912")).toBool());
}

// Every secret typed and confirmed: the row, the data folder and the settings hold none in clear;
// the imported certificate's serial fills the field.
TEST(FrmParametrosNFE, SegredosNuncaEmClaroECertificadoImportado)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj) VALUES (6, 1, '12.345.678/0001-95')"));
    // The process number in the path keeps test runs at the same time from writing over each
    // other's certificates.
    const QString dir = QDir::tempPath() + QStringLiteral("/qvr-config-import-%1").arg(QCoreApplication::applicationPid());
    qvrtest::testCerts(dir.toStdString());
    // Trimmed because a line break at the end of the file would otherwise become part of the
    // password.
    const QString senhaPfx =
        QString::fromStdString(qvrtest::readFile((dir + QStringLiteral("/pfx-senha.txt")).toStdString())).trimmed();
    QStringList segredos;
    {
        TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
        // The import returns an error text, so empty means success.
        EXPECT_TRUE(f.ImportarCertificado(dir + QStringLiteral("/empresa.pfx"), senhaPfx).isEmpty());
        EXPECT_EQ(campoForm<QLineEdit>(f, "certificado_numserie")->text(), QStringLiteral("8A2F00C31D4E5B6A"));
        segredos << senhaPfx;
        // Walks the window's own binding table, so a secret field added later is covered without
        // changing this test. The certificate password is left out because the import has already
        // supplied it.
        for (const TFrmParametrosNFE::Ligacao& l : TFrmParametrosNFE::Ligacoes())
            if (l.codificacao == TFrmParametrosNFE::Codificacao::Segredo &&
                QLatin1String(l.coluna) != QLatin1String("certificado_senha")) {
                // Each value carries its column name, as in segredo-csc_nfce-XYZ, so a leak points
                // to the field it came from.
                const QString s = QStringLiteral("segredo-%1-XYZ").arg(QLatin1String(l.coluna));
                campoForm<QLineEdit>(f, l.coluna)->setText(s);
                segredos << s;
            }
        // The secrets of the other pages go through the same editor.
        for (const QString& c : fiscalconfig::ColunasSecretas())
            if (!f.Campo(c)) {
                const QString s = QStringLiteral("segredo-%1-XYZ").arg(c);
                // This column has no widget, so its value goes straight to the editor, after the
                // edits made in the widgets so far have been taken in.
                f.LerCampos();
                f.Editor().Definir(c, s);
                segredos << s;
            }
        ASSERT_TRUE(f.Confirmar());
    }
    EXPECT_EQ(colunaForm("certificado_numserie").toString(), QStringLiteral("8A2F00C31D4E5B6A"));
    // The whole row as one JSON text, so a single search covers every column, including ones added
    // later.
    const QString linha = valor(QStringLiteral("SELECT row_to_json(p)::text FROM parametros_nota p WHERE estacao = 6")).toString();
    QString arquivos;
    // The data folder (logs, exchange folders, the key) and the settings under it, every file.
    for (QDirIterator it(apoioconfig::pasta().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        // The shift is evaluated before the comparison, so files under 1,048,576 bytes are read;
        // the size check comes first and larger ones are not opened.
        if (f.size() < 1 << 20 && f.open(QIODevice::ReadOnly)) arquivos += QString::fromUtf8(f.readAll());
    }
    for (const QString& s : segredos) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_FALSE(linha.contains(s));
        EXPECT_FALSE(arquivos.contains(s));
    }
}
