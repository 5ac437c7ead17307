// The monthly XML archives to the accountant: the files of each kind, the archive, the mail hand-off
// and the month's bookkeeping.
#include "apoio.h"
#include "support/imprime_qstring.h"

#include "platform/messagebox.h"
#include "shell/principal/tarefas/xml_contador.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace UFuncoesGerais;

namespace {

QStringList nomesNoZip(const QString& arquivo)
{
    QStringList r;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) r << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return r;
}

struct Envio {
    QString destinatario, assunto, corpo, anexo;
};

}  // namespace

TEST(XmlContador, PeriodoDoMesAnterior)
{
    struct Caso {
        QDate hoje, inicio, fim;
    } casos[] = {{QDate(2026, 4, 5), QDate(2026, 3, 1), QDate(2026, 3, 31)},
                 {QDate(2027, 1, 15), QDate(2026, 12, 1), QDate(2026, 12, 31)},
                 {QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)}};
    for (const Caso& c : casos) {
        const PeriodoXml p = PeriodoMesAnterior(c.hoje);
        EXPECT_EQ(p.inicio, c.inicio);
        EXPECT_EQ(p.fim, c.fim);
    }
    EXPECT_EQ(TagPeriodoXml({QDate(2026, 3, 1), QDate(2026, 3, 31)}), QStringLiteral("_De_01032026_Ate_31032026"));
}

TEST(XmlContador, UmArquivoPorTipoUmaVezPorMes)
{
    platform::ScriptedMessageBox caixas;
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE data_geracao BETWEEN '2019-05-01' AND '2019-05-31'"));
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 9000 AND 9999"));
    // SAT: one without a coupon number (named by the sale), one reversed with its cancellation, one
    // of another month.
    apoio::sql(QStringLiteral(
        "INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido, xml_cancelado) VALUES "
        "(91001, 'S', NULL, '2019-04-02', 2, 'S', '  <CFe>a</CFe>  ', NULL), "
        "(91002, 'S', 555, '2019-04-30', 1, 'N', '<CFe>b</CFe>', '<CFeCanc>b</CFeCanc>'), "
        "(91003, 'S', 556, '2019-05-01', 1, 'S', '<CFe>c</CFe>', NULL), "
        // NFC-e: sent, cancelled, generated only, and one whose number was voided
        "(91011, 'N', 9020, '2019-04-10', 1, 'S', '<nfeProc>20</nfeProc>', NULL), "
        "(91012, 'N', 9021, '2019-04-11', 1, 'N', '<nfeProc>21</nfeProc>', '<procEvento>21</procEvento>'), "
        "(91013, 'N', 9022, '2019-04-12', 1, 'S', NULL, NULL), "
        "(91014, 'N', 9030, '2019-04-13', 1, 'S', NULL, NULL)"));
    apoio::sql(QStringLiteral("UPDATE vendas1 SET xml_gerado = '<NFe>22</NFe>' WHERE numero IN (91013, 91014)"));
    apoio::sql(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                              "(9010, 9015, '<procInutNFe>10</procInutNFe>', '2019-04-20 10:00'), "
                              "(9030, 9030, '<procInutNFe>30</procInutNFe>', '2019-04-13 10:00')"));
    // NF-e: a name with folders stays a bare name inside the base folder.
    apoio::sql(QStringLiteral("INSERT INTO nota1 (numero, emissao, cancela, nome_arquivo, arquivo_transmitido, "
                              "arquivo_cancelado) VALUES (91021, '2019-04-15', 'N', '../../fora-nfe.xml', '<nfe/>', NULL), "
                              "(91022, '2019-04-16', 'S', '3519-nfe.xml', '<nfe/>', '<canc/>')"));

    QTemporaryDir base;
    std::vector<Envio> envios;
    bool aceitar = true;
    auto enviar = [&](const QString& d, const QString& a, const QString& c, const QString& anexo, int) {
        envios.push_back({d, a, c, anexo});
        return aceitar;
    };
    const QDate hoje(2019, 5, 5);
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("abc"), hoje, base.path(), enviar).empty());
    EXPECT_TRUE(envios.empty());

    const std::vector<int> feitos =
        ExecutarEnvioContador(apoio::db(), QStringLiteral(" contador@escritorio.com.br "), hoje, base.path(), enviar);
    EXPECT_EQ(feitos, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(envios.size(), 3u);
    const QString tag = QStringLiteral("_De_01042019_Ate_30042019");
    EXPECT_EQ(envios[0].destinatario, QStringLiteral("contador@escritorio.com.br"));
    EXPECT_EQ(envios[0].assunto, QStringLiteral("Arquivos SAT"));
    EXPECT_EQ(envios[0].corpo, QStringLiteral("Arquivos XMLs SAT, período de 01/04/2019 Até 30/04/2019"));
    EXPECT_EQ(envios[1].assunto, QStringLiteral("Arquivos NFe"));
    EXPECT_EQ(envios[2].assunto, QStringLiteral("Arquivos NFCe"));
    EXPECT_EQ(envios[0].anexo, base.filePath(QStringLiteral("ArquivosXML_SAT") + tag + QStringLiteral(".zip")));
    EXPECT_NE(envios[1].anexo, envios[2].anexo);  // NF-e and NFC-e never share an archive
    EXPECT_EQ(nomesNoZip(envios[0].anexo), (QStringList{QStringLiteral("Caixa2_CFe-91001.xml"), QStringLiteral("Caixa1_CFe-555.xml"),
                                                       QStringLiteral("Caixa1_CFeCancelado-555.xml")}));
    EXPECT_EQ(nomesNoZip(envios[1].anexo),
              (QStringList{QStringLiteral("NFe-fora-nfe.xml"), QStringLiteral("NFeCancelada-3519-nfe.xml")}));
    EXPECT_EQ(nomesNoZip(envios[2].anexo),
              (QStringList{QStringLiteral("CFeInutilizada-9010_9015.xml"), QStringLiteral("CFe-9020.xml"),
                           QStringLiteral("CFeCancelado-9021.xml"), QStringLiteral("CFeInutilizada-9030_9030.xml")}));
    QFile sat(base.filePath(QStringLiteral("SAT/Transmitidas/") + tag + QStringLiteral("/Caixa2_CFe-91001.xml")));
    ASSERT_TRUE(sat.open(QIODevice::ReadOnly));
    EXPECT_EQ(sat.readAll(), QByteArray("<CFe>a</CFe>"));  // trimmed
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("NFCe/Inutilizadas/") + tag)).exists());
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("SAT/Canceladas/") + tag)).exists());
    EXPECT_FALSE(QFile::exists(base.filePath(QStringLiteral("../fora-nfe.xml"))));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(nome || ':' || mes_referencia, ',' ORDER BY nome) FROM "
                                          "relatorio_automatico WHERE data_geracao = '2019-05-05'"))
                  .toString(),
              QStringLiteral("1:4,2:4,3:4"));

    // The same month again: nothing more.
    envios.clear();
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@escritorio.com.br"), QDate(2019, 5, 20), base.path(),
                                      enviar)
                    .empty());
    EXPECT_TRUE(envios.empty());

    // A mail that could not be handed on is not recorded: the next start tries again.
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE data_geracao BETWEEN '2019-05-01' AND '2019-05-31'"));
    aceitar = false;
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@escritorio.com.br"), hoje, base.path(), enviar).empty());
    EXPECT_EQ(envios.size(), 3u);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE data_geracao BETWEEN '2019-05-01' "
                                          "AND '2019-05-31'"))
                  .toInt(),
              0);
    // A month without documents sends nothing and says nothing.
    envios.clear();
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@escritorio.com.br"), QDate(2019, 8, 5), base.path(),
                                      enviar)
                    .empty());
    EXPECT_TRUE(envios.empty());
    EXPECT_EQ(caixas.count(), 0);
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 9000 AND 9999"));
}
