// The receipt-of-accounts vouchers byte for byte against golden files: the payment receipt and its
// reprint, the statement, and the amount in words over as many lines as it needs.
#include "cash/recebimento/comprovantes_recebimento.h"
#include "shell/funcoes_texto.h"
#include "support/imprime_qstring.h"
#include "support/valores.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace RecebimentoConta;

namespace {

// Resolves the name against QVR_SOURCE_DIR, so the golden files are found from whatever directory
// the test runs in; with the variable unset the path is relative to the working directory.
QString goldenRecibo(const QString& nome)
{
    return QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/cash/recebimento/golden/") + nome);
}

// The writes of the voucher equal the golden file (QVR_ATUALIZAR_GOLDEN=1 rewrites it).
void confereRecibo(const QString& nome, const Escritas& e)
{
    // The writes are joined before comparing, so a golden file pins the bytes and their order but
    // not how the voucher splits them.
    QByteArray dados;
    for (const auto& b : e) dados += b;
    QFile f(goldenRecibo(nome));
    // This mode returns before any comparison, so a run with it set does not show that a voucher
    // is right.
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return;
    }
    // A failed ASSERT leaves only this function, which must return void for it; the calling test
    // goes on to its next voucher.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    EXPECT_EQ(f.readAll(), dados) << nome.toStdString();
}

// Handed to each voucher in place of the clock, since a moving date would change the bytes from
// run to run.
const QDateTime kAgoraRecibo(QDate(2026, 3, 31), QTime(10, 20, 30));
const EmpresaRecibo kEmpresaRecibo{QStringLiteral("MERCADO BOA VISTA"), QStringLiteral("Rua das Flores"),
                                   QStringLiteral("120"), QStringLiteral("(11) 3333-4444"), QStringLiteral("Centro"),
                                   QStringLiteral("Campinas")};

// The days are taken as given, not worked out from the fixed dates, and atual.juros is not filled
// in: interest shows only as the gap between valor and atual, such as 50,00 against 51,50.
Titulo restante(int doc, const char* abc, const char* valor, const char* atual, QChar marca, int dias)
{
    Titulo t;
    t.documento = doc;
    t.abc = QString::fromLatin1(abc);
    t.emissao = QDate(2026, 1, 31);
    t.figuras.valor = C(valor);
    t.figuras.vencimento = QDate(2026, 4, 30);
    t.atual.valor = C(atual);
    t.atual.dias = dias;
    t.marca = marca;
    return t;
}

DadosRecibo recibo()
{
    DadosRecibo d;
    d.lancamento = 4711;
    d.codigoCliente = 1;
    d.nomeCliente = QStringLiteral("MARIA DAS DORES");
    // The amounts agree: 987664,32 in cash less 10,00 of change is this total, and so are the
    // first amounts of the two lines, 987555,33 and 100,00, less the 1,00 of desconto.
    d.total = C("987654,32");
    d.dinheiro = C("987664,32");
    d.troco = C("10,00");
    d.desconto = C("1,00");
    d.linhas = {{501, QStringLiteral("1/2"), QDate(2026, 3, 21), C("987555,33"), C("987555,33")},
                {502, QStringLiteral("*"), QDate(2026, 3, 25), C("100,00"), C("20,00")}};
    return d;
}

}  // namespace

TEST(ComprovanteRecibo, ExtensoEmQuantasLinhasPrecisar)
{
    const auto l = ExtensoEmLinhas(C("987654,32"));
    QString junto;
    for (const auto& x : l) {
        EXPECT_LE(x.size(), 48);
        junto += x;
    }
    EXPECT_EQ(junto, funcoes::Extenso(C("987654,32")));
    EXPECT_GT(funcoes::Extenso(C("987654,32")).size(), 92);
    // Division rounded up: 96 characters give 143 / 48 = 2 lines, 97 give 144 / 48 = 3.
    EXPECT_EQ(l.size(), static_cast<size_t>((funcoes::Extenso(C("987654,32")).size() + 47) / 48));
    const auto curto = ExtensoEmLinhas(C("1,00"));
    // A text that fits on one line still yields two, the second empty; the size is asserted
    // because curto[1] is read next.
    ASSERT_EQ(curto.size(), 2u);
    EXPECT_TRUE(curto[1].isEmpty());
}

TEST(ComprovanteRecibo, ReciboEReimpressao)
{
    ConfigRecibo c;
    c.cfg.porta = QStringLiteral("02 - Compacta");
    c.cfg.linhasPular = 2;
    c.listarRestantes = true;
    c.regra.tipoRecParc = u'N';
    c.regra.jurosMensal = D("3");
    c.regra.jurosMulta = D("2");
    c.imprimirTotalDevedor = true;
    c.mensagem1 = QStringLiteral("OBRIGADO PELA PREFERENCIA");
    // The current amounts, 80,00 and 51,50, make the 131,50 passed below.
    const std::vector<Titulo> restantes{restante(502, "2/2", "80,00", "80,00", u'P', 10),
                                        restante(503, "1/1", "50,00", "51,50", u' ', 5)};
    confereRecibo(QStringLiteral("recibo.bin"),
                  ComprovanteRecibo(c, kEmpresaRecibo, recibo(), restantes, C("131,50"), kAgoraRecibo, ModeloRecibo::Recebimento));
    c.restantesNominal = true;
    confereRecibo(QStringLiteral("recibo_reimpressao.bin"),
                  ComprovanteRecibo(c, kEmpresaRecibo, recibo(), restantes, C("131,50"), kAgoraRecibo, ModeloRecibo::Reimpressao));
}

TEST(ComprovanteRecibo, ReciboDeUmLancamento)
{
    ConfigRecibo c;
    c.cfg.porta = QStringLiteral("03 - Compacta Negrito");
    c.cfg.linhasPular = 1;
    c.listarRestantes = true;  // not on the receipt of a posting
    c.parcelaReferenteNominal = true;
    c.mensagem2 = QStringLiteral("VOLTE SEMPRE");
    confereRecibo(QStringLiteral("recibo_lancamento.bin"),
                  ComprovanteRecibo(c, kEmpresaRecibo, recibo(), {}, Currency(), kAgoraRecibo, ModeloRecibo::Lancamento));
}

TEST(ComprovanteRecibo, Extrato)
{
    ConfigExtrato c;
    c.cfg.porta = QStringLiteral("01 - Normal");
    c.dadosCliente = true;
    const ClienteExtrato cliente{1, QStringLiteral("MARIA DAS DORES"), QStringLiteral("RUA A, 10"),
                                 QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("(19) 9999-0000")};
    const std::vector<Titulo> titulos{restante(502, "2/2", "80,00", "82,40", u' ', 10),
                                      restante(503, "1/1", "50,00", "51,50", u' ', 5)};
    confereRecibo(QStringLiteral("extrato.bin"), ComprovanteExtrato(c, kEmpresaRecibo, cliente, titulos, kAgoraRecibo));
    // The same settings carry on from the first statement, port included; the nominal values now
    // sum to 130,00 where the current ones sum to 133,90.
    c.listarTitulos = false;
    c.valorNominal = true;
    c.dadosCliente = false;
    confereRecibo(QStringLiteral("extrato_total.bin"),
                  ComprovanteExtrato(c, kEmpresaRecibo, cliente, titulos, kAgoraRecibo));
}
