// Banco Alfa (025): slips of the fixture with the worked example, the CNAB 400 detail on Bradesco's
// record with the guarantor, returns through the family's reader and CNAB 240 returns through the generic one.
#include "banking/quadro_bradesco.h"

namespace {

using AlfaAlfa = QuadroBradesco<cobBancoAlfa>;

TEST(AlfaBoleto, FixtureAndWorkedExamples)
{
    // The temporary lives until the whole statement ends, so the class reference taken out of it
    // stays valid for the length of the call.
    ConferirRegistrosDeclarados(*AlfaAlfa().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("alfa"));
    AlfaAlfa x;
    RIDOzTitulo &t = x.titulo("1", "1.00");
    t.setCarteira(QStringLiteral("11"));
    // Only the last digit of the number is nonzero, so modulus 11 with weight 2 gives 1 × 2 = 2
    // and 11 - 2 = 9. The two zeros in front stand where the digits of carteira 11 would otherwise
    // add to the sum.
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), "9") << "carteira 11: \"00\" and the number";
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Pagável em qualquer Banco, mesmo após o vencimento."));
}

TEST(AlfaRemessa, Cnab400ByPosition)
{
    AlfaAlfa x;
    x.lote();
    x.b.Cedente().Operacao = QStringLiteral("OP7");
    // The third title of the batch gets the guarantor. It has to be changed before the lines are
    // built, and it comes out as l[4], because the first title takes two records, l[1] and l[2].
    RIDOzTitulo &g = *x.b.ListadeBoletos()[2];
    g.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    g.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Ltda");
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 10);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // The remittance number 17 passed above closes this slice, padded with zeros to seven digits.
    EXPECT_EQ(Pos(l[0], 77, 41), QStringLiteral("025BANCO ALFA S.A.140524        320000017"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("1") + QString(19, u' ') + QStringLiteral("00090123400123456"));
    // 025 is followed by five zeros where a fine would go, then the number 00000000002 and its
    // digit 0. The same twelve characters end the second record of this title, checked at 367
    // below.
    EXPECT_EQ(Pos(a, 63, 20), "02500000000000000020") << "no fine in this layout";
    EXPECT_EQ(Pos(a, 93, 18), QStringLiteral("2 OP7") + QString(11, u' ') + QStringLiteral("01"));
    EXPECT_EQ(Pos(a, 148, 3), "01N");
    EXPECT_EQ(Pos(a, 315, 12), QString(12, u' '));
    EXPECT_EQ(Pos(a, 335, 60), QString(15, u'0') + QString(45, u' '));
    EXPECT_EQ(Pos(l[2], 1, 14), "2SEGUNDA LINHA");
    EXPECT_EQ(Pos(l[2], 367, 28), "0090123400123456000000000020");
    EXPECT_EQ(Pos(l[3], 148, 2), "99") << "a species it does not list";
    EXPECT_EQ(Pos(l[4], 174, 6), "050524");
    // The punctuation of the CNPJ is dropped and a zero put in front to make 15 digits, then come
    // two blanks and the name in capitals over 43 columns. Without a guarantor the same 60 columns
    // hold 15 zeros and 45 blanks, as in l[1].
    EXPECT_EQ(Pos(l[4], 335, 60), QStringLiteral("011222333000181  ") + QStringLiteral("AVALISTA LTDA").leftJustified(43));
    EXPECT_EQ(Pos(l[5], 174, 6), "000000");
    // Building must not alter the titles or advance a counter: the same number has to give the
    // same text twice.
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17));
}

QByteArray retornoAlfa() { return LerBytes(CaminhoFixture(QStringLiteral("alfa"), "retorno400.ret")); }

TEST(AlfaRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<AlfaAlfa>(retornoAlfa(), {QStringLiteral("Linha 8: ocorrência 77 desconhecida")});
    AlfaAlfa x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoAlfa()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList{"00-Ocorrencia aceita"});
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    // Code 02 has a text of its own; 45 and 99 share the general one, each behind its own number.
    // The order of the codes is kept.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("02– Código do registro detalhe inválido"), "45 - Outros Motivos", "99 - Outros Motivos"}));
    EXPECT_EQ(l[5]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.Banco().TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    ConferirRecusas<AlfaAlfa>({
        {"outro banco", Trocar(retornoAlfa(), 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(retornoAlfa(), 1, 26, "0999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(retornoAlfa(), 0, 27, "00000000000000999999"), "Código da Empresa do arquivo inválido"},
    });
    AlfaAlfa y;
    EXPECT_EQ(y.b.Banco().TamanhoAgencia(), 5) << "the read's width is the read's";
}

// CNAB 240 returns go through the generic reader: the family's CNAB 240 fixture under this bank's number.
TEST(AlfaRetorno, Cnab240ByTheGenericReader)
{
    // Both strings have three bytes, so every column stays where it was. The replacement reaches
    // each 099 in the file, not just the bank's number at the start of a line.
    const QByteArray r240 = LerBytes(CaminhoFixture(QStringLiteral("uniprime"), "retorno240.ret")).replace("099", "025");
    AlfaAlfa x;
    ASSERT_EQ(LerRetornoDe(x.b, r240), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000002");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "NF1");
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"02", "45", "99"}));
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.Banco().TamanhoAgencia(), 5);
    AlfaAlfa y;
    EXPECT_TRUE(LerRetornoDe(y.b, Trocar(r240, 0, 1, "237")).startsWith(QStringLiteral("Arquivo de retorno de banco diferente do Cedente")));
}

}  // namespace
