// The manifestation window offscreen: a note's XML added to the list through the receipt's checks
// (the release asked), the list coloured by its answer, the refusals before anything is sent.
// With QVR_CAPTURAS set, the window is saved there as a PNG.
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/messagebox.h"
#include "products/manifestacao/manifestacao.h"
#include "products/manifestacao/ui/frmmanifestodestinatario.h"
#include "shell/funcoes_sql.h"
#include "support/nfe_componente.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Manifestacao;

namespace {

QSqlDatabase bancoFrm() { return QSqlDatabase::database(QStringLiteral("frmmanif")); }
QVariant valorFrm(const QString& sql) { return funcoes::ValorSQL(sql, {}, bancoFrm()); }

}  // namespace

class JanelaManifestacao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("frmmanif")); }
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM manifesto_destinatario; DELETE FROM eventos_manifesto_destinatario"),
                            bancoFrm());
        qvrtest::ConfigurarNFeDosTestes(nfe);
        s.componenteNFe = [this] { return &nfe; };
        s.cnpj = QStringLiteral("27373722000148");
        s.cUF = 41;
        s.agora = [] { return QDateTime(QDate(2026, 3, 10), QTime(10, 0)); };
        s.escolherXml = [](QWidget*) {
            return qEnvironmentVariable("QVR_SOURCE_DIR") +
                   QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/41170706117473000150550010000463202612756525-procNFe.xml");
        };
        s.liberarGerente = [this] {
            ++liberacoes;
            return true;
        };
    }
    RIDOzNFe nfe;
    ServicosManifestacao s;
    int liberacoes = 0;
};

TEST_F(JanelaManifestacao, ImportaXmlEListaComAsRecusas)
{
    platform::ScriptedMessageBox caixas;
    TFrmManifestodestinatario w(bancoFrm(), s);
    w.show();
    EXPECT_EQ(w.Lista()->rowCount(), 0);

    // The re-indented sample's signature does not verify: listed only once the release is given.
    caixas.answer(false);
    w.ImportarXml();
    EXPECT_EQ(valorFrm(QStringLiteral("SELECT count(*) FROM manifesto_destinatario")).toInt(), 0);
    caixas.answer(true);
    w.ImportarXml();
    EXPECT_EQ(liberacoes, 1);
    ASSERT_EQ(w.Lista()->rowCount(), 1);
    EXPECT_EQ(w.Chave()->text(), QStringLiteral("41170706117473000150550010000463202612756525"));
    EXPECT_EQ(w.Lista()->item(0, TFrmManifestodestinatario::cSituacaoManif)->text(), QStringLiteral("Não Manifestada"));
    EXPECT_EQ(w.Lista()->item(0, TFrmManifestodestinatario::cInclusao)->text(), QStringLiteral("XML Importado"));

    // Again: already listed.
    caixas.answer(true);
    w.ImportarXml();
    EXPECT_EQ(caixas.last().text, kJaNaLista);

    // Refusals before anything is sent; a note not acknowledged is not downloaded.
    w.Lista()->setCurrentCell(0, 0);
    w.Transmitir();
    EXPECT_EQ(caixas.last().text, kSelecioneOpcao);
    w.Escolha()->setCurrentIndex(static_cast<int>(Manifestacao::Escolha::NaoRealizada));
    EXPECT_FALSE(w.Justificativa()->isHidden());
    w.Justificativa()->setPlainText(QStringLiteral("14 caracteres!"));
    w.Transmitir();
    EXPECT_EQ(caixas.last().text, kJustificativaCurta);
    w.findChild<QPushButton*>(QStringLiteral("btnDownload"))->click();
    EXPECT_EQ(caixas.last().text, kDownloadSemCiencia);

    // An acknowledged note is drawn pale green; two events show the events page.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE manifesto_destinatario SET status_manifestacao = 'Ciência da operação';"
                                       "INSERT INTO eventos_manifesto_destinatario (chave_nfe, status_manifestacao) SELECT "
                                       "chave_nfe, s FROM manifesto_destinatario, (VALUES ('Ciência da operação'), "
                                       "('Confirmação da Operação')) AS v(s)"),
                        bancoFrm());
    w.Listar();
    w.Selecionar(w.Chave()->text());
    EXPECT_EQ(w.Lista()->item(0, 0)->background().color(), QColor(192, 220, 192));
    EXPECT_TRUE(w.Paginas()->isTabVisible(1));
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        w.grab().save(pasta + QStringLiteral("/manifestacao_destinatario.png"));
    }
}
