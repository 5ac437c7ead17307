// The budget and conditional slips byte for byte against golden files, the copies and the printer
// chosen per job, and a wide figure printed whole.
#include "orders/apoio_orders.h"
#include "orders/budgets/impressao_orcamento.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "orders/conditional/impressao_condicional.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/funcoes_ambiente.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace teste_impressao {

using namespace qvrtest::orders;

QString arquivoGolden(const QString& nome)
{
    return QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/orders/golden/") + nome);
}

// The job equals the golden file (QVR_ATUALIZAR_GOLDEN=1 rewrites it).
void confereGolden(const QString& nome, const QByteArray& dados)
{
    QFile f(arquivoGolden(nome));
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    EXPECT_EQ(f.readAll(), dados) << nome.toStdString();
}

class Impressao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        PrepararBase();
        platform::Printers::setProvider(&provedor);
        funcoes::vImpressoraPadrao = QStringLiteral("Recibo");
        Executar(QStringLiteral(
            "ALTER TABLE parametros_orcamento ADD COLUMN IF NOT EXISTS impressora VARCHAR(30), ADD COLUMN IF NOT EXISTS "
            "outra_impressora VARCHAR(200), ADD COLUMN IF NOT EXISTS porta VARCHAR(25), ADD COLUMN IF NOT EXISTS numero_vias "
            "INTEGER, ADD COLUMN IF NOT EXISTS numero_linhas_pular INTEGER, ADD COLUMN IF NOT EXISTS mensagem1 VARCHAR(48);"
            "UPDATE parametros_orcamento SET impressora = '04 - Generico', outra_impressora = 'Balcao', porta = "
            "'02 - Compacta', numero_vias = 2, numero_linhas_pular = 2, mensagem1 = 'VOLTE SEMPRE';"
            "DELETE FROM parametros_nota; INSERT INTO parametros_nota (estacao, emitente_nomefantasia, emitente_logradouro, "
            "emitente_numero, emitente_telefone) VALUES (1, 'LOJA BOA', 'RUA A', '10', '(11) 5555-0000')"));
    }
    void TearDown() override { platform::Printers::setProvider(nullptr); }

    int orcamento(bool servicos)
    {
        using namespace orders::orcamentos;
        const auto t = TabelasOrcamento(1);
        EXPECT_TRUE(t.CriarTabelas(Banco()).isEmpty());
        t.Limpar(Banco());
        Executar(QStringLiteral("INSERT INTO %1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                                "total_vista, total_prazo, lancado, qtd_dias_validade_precos) VALUES (0, 1, "
                                "'ANA MARIA DE SOUZA CARVALHO E SILVA DOS SANTOS PEREIRA', 1, 'JOAO', 6177.50, 6300, 'N', 0)")
                     .arg(t.Nome(kCabecalho)));
        Executar(QStringLiteral("INSERT INTO %1 (codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista) "
                                "VALUES (101, 'CAFE TORRADO E MOIDO EXTRA FORTE 500G', 'UN', 1234.5, 5, 6172.50), (102, "
                                "'ACUCAR', 'KG', 1, 5, 5)")
                     .arg(t.Nome(kItens)));
        if (servicos)
            Executar(QStringLiteral("INSERT INTO %1 (codigo_servico, nome_servico, qtd, valor_un, valor_total) VALUES (1, "
                                    "'INSTALACAO', 1, 30, 30)")
                         .arg(t.Nome(kServicos)));
        // The same number whatever ran before, for the golden slips.
        Executar(QStringLiteral("DELETE FROM orcamentos1; SELECT setval(pg_get_serial_sequence('orcamentos1', 'numero'), 56)"));
        orders::orcamentos::SessaoOrcamento s;
        s.estacao = 1;
        s.hoje = kHojeOrders;
        const auto r = Lancar(Banco(), s, ConfigOrcamento::Ler(Banco(), 1));
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        return r.numero;
    }

    platform::FixedPrinterProvider provedor{{QStringLiteral("Recibo"), QStringLiteral("Balcao")}, QStringLiteral("Recibo")};
    platform::CaptureSink captura;
    platform::ScriptedMessageBox caixas;
};

TEST_F(Impressao, SlipDoOrcamentoComESemServicosEmDuasVias)
{
    for (bool servicos : {true, false}) {
        const int n = orcamento(servicos);
        captura.clear();
        orders::orcamentos::ImpressoraOrcamento impressora(Banco(), 1);
        ASSERT_TRUE(impressora.Executar(n)) << n << caixas.last().text.toStdString();
        const auto jobs = captura.jobs();
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_EQ(jobs[0].data, jobs[1].data);
        EXPECT_EQ(jobs[0].printer, QStringLiteral("Balcao"));
        EXPECT_EQ(platform::Printers::current(), QStringLiteral("Recibo"));
        const QString texto = QString::fromLatin1(jobs[0].data);
        // The quantity wider than its column prints whole; the long name is cut at column 48.
        EXPECT_TRUE(texto.contains(QStringLiteral("CAFE TORRADO E MOIDO EXTRA FORTE 1234,5      5,00"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: 1 - ANA MARIA DE SOUZA CARVALHO E SILVA\r\n")));
        EXPECT_EQ(texto.contains(QStringLiteral("Servicos")), servicos);
        confereGolden(servicos ? QStringLiteral("orcamento_servicos.bin") : QStringLiteral("orcamento.bin"), jobs[0].data);
    }
}

TEST_F(Impressao, SemImpressoraDeTextoNadaSaiEORetornoEVerdadeiro)
{
    const int n = orcamento(true);
    for (const char* via : {"00 - Não Imprimir Recibo", "02 - Bematech MP20MI"}) {
        Executar(QStringLiteral("UPDATE parametros_orcamento SET impressora = '%1'").arg(QString::fromUtf8(via)));
        captura.clear();
        EXPECT_TRUE(orders::orcamentos::ImpressoraOrcamento(Banco(), 1).Executar(n));
        EXPECT_TRUE(captura.jobs().empty()) << via;
    }
    caixas.answer(false);
    EXPECT_TRUE(orders::orcamentos::ImpressoraOrcamento(Banco(), 1).Executar(n));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Imprimir orçamento?"));
}

TEST_F(Impressao, SlipDoCondicional)
{
    using namespace orders::condicionais;
    DadosSlipCondicional d;
    d.numero = 7;
    d.emissao = kHojeOrders;
    d.tipo = 1;
    d.codigoCliente = QStringLiteral("1");
    d.nomeCliente = QStringLiteral("ANA");
    d.codigoVendedor = QStringLiteral("1");
    d.nomeVendedor = QStringLiteral("JOAO");
    d.endereco = QStringLiteral("RUA B, 20");
    d.total = Currency::fromString(QStringLiteral("12345.60"));
    d.itens.push_back({QStringLiteral("12345678901234"), QStringLiteral("VESTIDO LONGO ESTAMPADO FLORAL TAMANHO G"),
                       Decimal::fromString(QStringLiteral("1234.5")), Currency::fromInt(10),
                       Currency::fromString(QStringLiteral("12345.00"))});
    ConfigSlipCondicional cfg;
    cfg.porta = QStringLiteral("03 - Compacta Negrito");
    cfg.mensagem3 = QStringLiteral("OBRIGADO");
    UFuncoesCaixa::EmpresaComprovante empresa{QStringLiteral("LOJA BOA"), QStringLiteral("RUA A"), QStringLiteral("10"),
                                              QString()};
    QByteArray dados;
    for (const QByteArray& w : SlipCondicional(d, cfg, empresa, QDateTime(kHojeOrders, QTime(9, 5, 7)))) dados += w;
    const QString texto = QString::fromLatin1(dados);
    EXPECT_TRUE(dados.startsWith(QByteArray("\x1B\x40\x1B\x21\x09", 5)));
    EXPECT_TRUE(texto.contains(QStringLiteral("1234567890123 - VESTIDO LONGO ESTAMPADO FLORAL T\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("                    COMODATO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Qtd Total De Pecas:                   1234,5\r\n")));
    confereGolden(QStringLiteral("condicional.bin"), dados);
}

}  // namespace teste_impressao
