// qvr-boleto as a new user tries it: a bad row gets its message, a bad file or call exits 1.
#include "bancoteste.h"

#include <QProcess>

namespace {

// codigo stays -1 until a run fills it in, a value none of the checks expects.
struct ExecucaoPrograma {
    int codigo = -1;
    QString saida, erro;
};

// Each call is a new process, so nothing carries over between runs but the files on disk. The two
// outputs are kept apart because messages about rows are expected on standard output and those
// about the call or table on standard error.
ExecucaoPrograma rodarPrograma(const QStringList &args)
{
    const QString exe = qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto");
    QProcess p;
    p.start(exe, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << exe;
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Replaces any earlier content. ASSERT_TRUE needs a void function, and its failure leaves this
// helper only, not the test that called it.
void escreverPrograma(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The exit codes told apart here: 0 when all went through, 2 when a row or a return's content is
// refused, 1 when the call or the table as a whole is.
TEST(QvrBoleto, RowsFilesAndCalls)
{
    QTemporaryDir dir;
    const QString tsv = dir.filePath(QStringLiteral("titulos.tsv"));
    escreverPrograma(tsv, "TipoCobranca\tNome\tAgencia\tAgenciaDigito\tConta\tContaDigito\tCarteira\tVencimento\tValorDocumento\tNossoNumero\n"
                  "cobCrediSIS\tPadaria\t1234\t1\t5678\t9\t1\t2024-05-10\t150.75\t123\n"
                  "cobQueNaoExiste\tPadaria\t1\t1\t1\t1\t1\t2024-05-10\t1.00\t1\n"
                  "748\tPadaria\t1\t1\t1\t1\t1\t2024-02-30\t1.00\t1\n"
                  "748\tPadaria\t1\t1\t1\t1\t1\t2024-02-10\t1,00\t1\n");
    const QString pasta = dir.filePath(QStringLiteral("saida"));
    ExecucaoPrograma e = rodarPrograma({QStringLiteral("calcular"), tsv, pasta});
    EXPECT_EQ(e.codigo, 2) << e.saida << e.erro;
    EXPECT_FALSE(e.saida.contains(QStringLiteral("Linha 2:"))) << "CrediSIS, built, computes its row\n" << e.saida;
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Linha 3: TipoCobranca \"cobQueNaoExiste\" desconhecido"))) << e.saida;
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Linha 4: Vencimento \"2024-02-30\""))) << e.saida;
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Linha 5: ValorDocumento \"1,00\""))) << e.saida;
    QFile calculo(pasta + QStringLiteral("/calculo.tsv"));
    ASSERT_TRUE(calculo.open(QIODevice::ReadOnly));
    // Five line ends are the header plus four rows: refused rows keep their place in the result.
    EXPECT_EQ(QString::fromUtf8(calculo.readAll()).count(u'\n'), 5);

    e = rodarPrograma({QStringLiteral("calcular"), dir.filePath(QStringLiteral("nao-existe.tsv")), pasta});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QString::fromUtf8("Não foi possível abrir"))) << e.erro;
    // One unknown column refuses the whole table, before any row message.
    escreverPrograma(dir.filePath(QStringLiteral("ruim.tsv")), "TipoCobranca\tCor\ncobSicred\tazul\n");
    e = rodarPrograma({QStringLiteral("calcular"), dir.filePath(QStringLiteral("ruim.tsv")), pasta});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("Coluna desconhecida \"Cor\""))) << e.erro;
    e = rodarPrograma({QStringLiteral("somar"), tsv, pasta});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("Uso:"))) << e.erro;

    // The bank file's sequence comes before the layout; c500 is no layout, so the call itself is
    // wrong. The next run leaves both out and gets as far as the rows.
    e = rodarPrograma({QStringLiteral("remessa"), tsv, pasta, QStringLiteral("1"), QStringLiteral("c500")});
    EXPECT_EQ(e.codigo, 1);
    e = rodarPrograma({QStringLiteral("remessa"), tsv, pasta});
    EXPECT_EQ(e.codigo, 2);
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Linha 3: TipoCobranca"))) << e.saida;

    // A line of 300 characters is neither 240 nor 400 long, so no layout can be chosen.
    escreverPrograma(dir.filePath(QStringLiteral("ret.txt")), QByteArray(300, 'X') + "\r\n");
    e = rodarPrograma({QStringLiteral("retorno"), dir.filePath(QStringLiteral("ret.txt")), pasta});
    EXPECT_EQ(e.codigo, 2);
    EXPECT_TRUE(e.saida.contains(QStringLiteral("CNAB240 ou CNAB400"))) << e.saida;
    e = rodarPrograma({QStringLiteral("retorno"), dir.filePath(QStringLiteral("nada.txt")), pasta});
    EXPECT_EQ(e.codigo, 1);
    // A file given as one bank's whose header names another is refused naming the header's bank.
    const QString bb = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/bancobrasil/retorno400.ret");
    e = rodarPrograma({QStringLiteral("retorno"), bb, pasta, QStringLiteral("cobBradesco")});
    EXPECT_EQ(e.codigo, 2);
    EXPECT_TRUE(e.saida.contains(QStringLiteral("banco 001 (Banco do Brasil), o configurado é o 237"))) << e.saida;
    // The same file without a bank named is accepted.
    e = rodarPrograma({QStringLiteral("retorno"), bb, pasta});
    EXPECT_EQ(e.codigo, 0) << e.saida;

    // Rows of one bank but different beneficiaries are refused, as rows of different banks are.
    const QString mistos = dir.filePath(QStringLiteral("mistos.tsv"));
    escreverPrograma(mistos, "TipoCobranca\tNome\tAgencia\tAgenciaDigito\tConta\tContaDigito\tCarteira\tVencimento\tValorDocumento\tNossoNumero\n"
                     "cobBradesco\tPadaria\t1234\t1\t5678\t9\t09\t2024-05-10\t150.75\t123\n"
                     "cobBradesco\tPadaria\t1234\t1\t5678\t9\t09\t2024-05-10\t10.00\t124\n"
                     "cobBradesco\tPadaria\t4321\t1\t9999\t9\t09\t2024-05-10\t20.00\t125\n");
    e = rodarPrograma({QStringLiteral("imprimir"), mistos, pasta});
    EXPECT_EQ(e.codigo, 1) << e.saida << e.erro;
    EXPECT_TRUE(e.erro.contains(QString::fromUtf8("imprimir aceita um só beneficiário por tabela (a coluna Agencia da linha 4"))) << e.erro;
}

}  // namespace
