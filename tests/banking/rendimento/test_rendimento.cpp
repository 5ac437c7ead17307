// Banco Rendimento (633): Bradesco's slip with the worked examples, Pine's records with the bank's
// positions (the beneficiary's inscription beside its CNPJ, the fine as a rate, the seven-digit
// sequence, messages from the second line), and the reader with its codes read as their texts say.
#include "banking/familia_pine.h"

namespace {

// The base constructor runs first, so the account set here is the one that stands for these tests.
struct RendimentoX : FamiliaPine<cobBancoRendimento> {
    RendimentoX() : FamiliaPine(QStringLiteral("09")) { b.Cedente().setConta(QStringLiteral("1234567")); }
};

TEST(RendimentoBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*RendimentoX().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("rendimento"));
    RendimentoX x;
    // Both digits fit Bradesco's modulus 11, weights 2 to 7 from the right, over carteira 09 and
    // the eleven-digit number. For 2 the sum is 9*7 + 2*2 = 67, remainder 1, which is written as
    // the letter P. For 10 it is 63 + 1*3 = 66, remainder 0, digit 0.
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("2", "1.00")), "P");
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("10", "1.00")), "0");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do RENDIMENTO");
}

TEST(RendimentoRemessa, MixedBatchByPosition)
{
    RendimentoX x;
    x.lote();
    x.b.Cedente().setTipoInscricao(pJuridica);
    RIDOzTitulo &w = *x.b.ListadeBoletos()[1];
    w.MultaValorFixo = true;
    w.PercentualMulta = Decimal::fromString(u"4");  // 4.00 on 80.00: five per cent
    // Changed after lote has built the batch; the third title comes out as l[4], since the second
    // one is followed by a message record.
    x.b.ListadeBoletos()[2]->Sacado().Pessoa = pOutras;
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 10);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        tipos += l[i].left(1);
    }
    // Read by first character: header, five titles of type 1, three message records of type 2
    // placed right after their title, trailer. The indexes used below depend on this order.
    EXPECT_EQ(tipos, "0112112129") << "a message record for two lines or more, from the second";
    // Pos counts columns from 1. Title records number themselves with seven digits from column 394
    // and message records with six from 395, so both end at column 400: l[1] has 0000002 and l[3]
    // has 000004.
    for (int i = 1; i < l.size() - 1; ++i)
        if (l[i].startsWith(u'1')) EXPECT_EQ(Pos(l[i], 394, 7), QString::number(i + 1).rightJustified(7, u'0')) << i;
        else EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    // The 68 columns are the code (14), blanks (6), the name (30), the bank number (3) and the
    // bank name (15). Capitalising the name leaves the accented letters in lower case, hence JOãO.
    // The padding is applied after decoding, so it counts characters and not UTF-8 bytes.
    EXPECT_EQ(Pos(l[0], 27, 68), QStringLiteral("00000000012345") + QString(6, u' ') + QStringLiteral("PADARIA S") +
                                     QString::fromUtf8("ãO JOãO LTDA").leftJustified(21) + QStringLiteral("633RENDIMENTO     "));
    const QString &a = l[1];
    // Record type 1, inscription type 02 for a company, the fourteen digits of the CNPJ, then the
    // beneficiary's code.
    EXPECT_EQ(Pos(a, 1, 31), QStringLiteral("10211222333000181") + QStringLiteral("00000000012345"));
    EXPECT_EQ(Pos(a, 63, 48), QString(11, u'0') + QString(16, u' ') + QStringLiteral("2000000002500001  101"));
    EXPECT_EQ(Pos(a, 111, 10), QStringLiteral("NF-1      "));
    // The six digits after the N are a date as day, month and two-digit year: 300424 is 30 April
    // 2024.
    EXPECT_EQ(Pos(a, 148, 13), "01N3004240000");
    EXPECT_EQ(Pos(a, 219, 2), "01");
    EXPECT_EQ(Pos(a, 327, 8), "13010050");
    // The fixed 4.00 on 80.00 must reach the record as 5 per cent, because the field holds a rate.
    // The final 02 is the write-off command, where l[1] has 01.
    EXPECT_EQ(Pos(l[2], 90, 21), "2000000005000001  102") << "a fixed fine as its rate, a write-off";
    // The message record starts with the second line; a title with a single line gets no such
    // record.
    EXPECT_EQ(Pos(l[3], 1, 82), QStringLiteral("20") + QStringLiteral("DOIS").leftJustified(80));
    EXPECT_EQ(Pos(l[4], 219, 2), "04") << "a payer of another kind";
    EXPECT_EQ(Pos(l[5], 392, 2), "05");
    EXPECT_EQ(Pos(l[6], 3, 80).trimmed(), "LINHA 2");
    // One message record carries several lines, each in its own block of 80 columns.
    EXPECT_EQ(Pos(l[8], 3, 160), QStringLiteral("SEGUNDA").leftJustified(80) + QStringLiteral("TERCEIRA").leftJustified(80));
    ConferirRemessaRepetida(x, 3);
    RendimentoX y;
    y.titulo("1", "1.00").CaracTitulo = tcCaucionada;
    EXPECT_THROW(y.b.MontarRemessa(1), Exception) << "a characteristic without a code";
}

QByteArray retornoRendimento() { return LerBytes(CaminhoFixture(QStringLiteral("rendimento"), "retorno400.ret")); }

TEST(RendimentoRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<RendimentoX>(retornoRendimento(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"), QStringLiteral("Linha 7: ocorrência 77 desconhecida")});
    RendimentoX x;
    // An empty string means the file was read. The unknown record type and the unknown occurrence
    // named above do not stop the reading.
    ASSERT_EQ(LerRetornoDe(x.b, retornoRendimento()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->NumeroDocumento, "NF-1");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    // A missing credit date comes back as a zero date and not as an error.
    EXPECT_TRUE(l[0]->DataCredito.isZero());
    // The reason is kept as the eight characters of the file, while its description is looked up
    // by the number, here 14.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList{"00000014"});
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("14-Registro em duplicidade")});
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoBaixaRejeitada) << "15 is a rejected write-off, as its text says";
    // A reason without a text of its own gets its number in three digits and a generic text.
    EXPECT_EQ(l[3]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("007 - Outros Motivos")});
    ConferirRecusas<RendimentoX>({
        {"outro banco", Trocar(retornoRendimento(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoRendimento(), 0, 27, "00000000099999"), "Código da Empresa do arquivo inválido."},
        {"outro CNPJ", Trocar(retornoRendimento(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    ConferirCedenteTomado<RendimentoX>(retornoRendimento(), {
        {"outro código", Trocar(retornoRendimento(), 0, 27, "00000000099999"), "00000000099999"},
        {"outro CNPJ", TrocarNosTitulos(retornoRendimento(), 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
}

TEST(RendimentoCodigos, CodesAsTheirTextsSay)
{
    RendimentoX x;
    const RIDOzBanco &b = x.b.Banco();
    // Reading a code and writing it back are not symmetric: 99 reads as
    // toRetornoOutrasOcorrencias, yet that member gives neither a code nor a text below.
    const struct { int codigo; RIDOzTipoOcorrencia tipo; } casos[] = {
        {10, toRetornoBaixaPorTerSidoLiquidado}, {15, toRetornoBaixaRejeitada}, {16, toRetornoInstrucaoRejeitada},
        {40, toRetornoDebitoTarifas}, {43, toRetornoBaixaPorProtesto}, {99, toRetornoOutrasOcorrencias},
    };
    for (const auto &c : casos) EXPECT_EQ(b.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoInstrucaoRejeitada), QString::fromUtf8("16-Instrução Rejeitada"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString()) << "no code of its own, no text";
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(47), toRemessaAlterarValorTitulo);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, 38),
              QString::fromUtf8("Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"));
}

}  // namespace
