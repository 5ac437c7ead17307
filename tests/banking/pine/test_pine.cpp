// Banco Pine (643): slips of the fixture with the worked example, the CNAB 400 remittance with its
// message, guarantor and invoice records sliced by position, what does not fit refused, and the
// return reader with its beneficiary checks.
#include "banking/familia_pine.h"

namespace {

using PinePine = FamiliaPine<cobBancoPine>;

TEST(PineBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*PinePine().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("pine"));
    PinePine x;
    RIDOzTitulo &t = x.titulo("1", "1.00");
    // Doubling every second digit from the right over 0001, 112 and 0000000001 gives 2 + 4 + 1 + 2
    // + 1 = 10; a multiple of ten leaves the digit 0.
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), "0") << "0001, 112, 0000000001: sum 10";
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL"));
    EXPECT_EQ(x.b.Banco().MontarCampoCodigoCedente(t), "0001/12345");
}

// The batch has five titles: detail, message and invoices; detail and message; detail, guarantor
// and invoices; detail, message and three invoice records; detail and message. Every index l[n]
// below rests on that order, so a change to the shared batch moves them.
TEST(PineRemessa, MixedBatchByPosition)
{
    PinePine x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 7);
    ASSERT_EQ(l.size(), 17);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    const QString tipos = [&] { QString s; for (const QString &r : l) s += r.left(1); return s; }();
    EXPECT_EQ(tipos, "01241215412444129") << "header, then per title its detail, message, guarantor and invoices";
    EXPECT_EQ(Pos(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       12345") + QString(15, u' '));
    EXPECT_EQ(Pos(l[0], 77, 24), QStringLiteral("643BANCO PINE     140524"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("10211222333000181") + QStringLiteral("12345").leftJustified(20));
    EXPECT_EQ(Pos(a, 38, 25).trimmed(), "NF-1");
    // Ten digits of nosso número 0000000001 and then its check digit 0, so the field reads like 10
    // but stands for title 1.
    EXPECT_EQ(Pos(a, 63, 27), QStringLiteral("00000000010") + QString(16, u' '));
    // Type 2, then 13 digits in which 0000000025000 is 2.5000 percent, then 01 for the days. The
    // fixed fine on l[4] uses the same 13 digits as cents: 0000000000250 is 2.50, with 00 days.
    EXPECT_EQ(Pos(a, 90, 16), "2000000002500001") << "percentage with four decimals, one day";
    EXPECT_EQ(Pos(a, 106, 15), "  D01SEU-1     ");
    // Due date 100524, then 0000000015075 for 150.75, then bank 643. The species 01 lies across
    // the join of the two literals, at 148 and 149.
    EXPECT_EQ(Pos(a, 121, 40), "1005240000000015075643000000" + QStringLiteral("1N3004240000"));
    // Five cents in 13 digits, then six zeros where a discount date would go. The third title
    // fills that date and the amount after it: 050524 and 0000000001234, which is 12.34.
    EXPECT_EQ(Pos(a, 161, 58), "0000000000005000000" + QString(39, u'0'));
    EXPECT_EQ(Pos(a, 219, 16), "0100012345678909");
    EXPECT_EQ(Pos(a, 275, 40).trimmed(), "RUA DAS FLORES 10 AP 3");
    EXPECT_EQ(Pos(a, 315, 37), QStringLiteral("CENTRO      13010050CAMPINAS       SP"));
    EXPECT_EQ(Pos(a, 352, 43), QString(40, u' ') + QStringLiteral("000"));
    EXPECT_EQ(Pos(l[2], 1, 71), QStringLiteral("20") + QStringLiteral("PRIMEIRA LINHA").leftJustified(69));
    EXPECT_EQ(Pos(l[2], 72, 323), QString(323, u' '));
    // One invoice takes 80 characters: number 15, value 13 (0000000001050 is 10.50), date 8 and
    // key 44. Three fit after the type digit, starting at 2, 82 and 162. An unused slot is 15
    // blanks and 65 zeros, not all blanks.
    const QString nota1 = QStringLiteral("1001           000000000105030042024") + QStringLiteral("35240411222333000181550010000010000000000001");
    EXPECT_EQ(Pos(l[3], 1, 241), QStringLiteral("4") + nota1 + (QString(15, u' ') + QString(65, u'0')).repeated(2));
    EXPECT_EQ(Pos(l[3], 242, 153), QString(153, u' '));
    EXPECT_EQ(Pos(l[4], 90, 21), "1000000000025000  D02") << "fixed fine in cents, write-off";
    // Message lines run on from column 3, each padded to 69, so the fifth starts at 3 + 69 * 4 =
    // 279 and ends at 347.
    EXPECT_EQ(Pos(l[5], 3, 138), QStringLiteral("UM").leftJustified(69) + QStringLiteral("DOIS").leftJustified(69));
    const QString &d = l[6];
    EXPECT_EQ(Pos(d, 174, 19), "0505240000000001234");
    EXPECT_EQ(Pos(d, 219, 16), "0211222333000181");
    EXPECT_EQ(Pos(d, 352, 40).trimmed(), "AVALISTA LTDA");
    const QString &g = l[7];
    EXPECT_EQ(Pos(g, 1, 121), QStringLiteral("5") + QString(120, u' '));
    EXPECT_EQ(Pos(g, 122, 16), "0211222333000181");
    EXPECT_EQ(Pos(g, 138, 40).trimmed(), "AV. BRASIL 500");
    EXPECT_EQ(Pos(g, 178, 37), QStringLiteral("JARDINS     01310100") + QString::fromUtf8("SãO PAULO      SP"));
    EXPECT_EQ(Pos(g, 215, 180), QString(180, u' '));
    EXPECT_EQ(Pos(l[8], 82, 15).trimmed(), "1002");
    EXPECT_EQ(Pos(l[8], 162, 15).trimmed(), "1003");
    EXPECT_EQ(Pos(l[9], 392, 2), "05") << "protest in five days";
    EXPECT_EQ(Pos(l[10], 3 + 69 * 4, 69).trimmed(), "LINHA 5") << "five lines at most";
    EXPECT_EQ(Pos(l[13], 2, 15).trimmed(), "1007");
    EXPECT_EQ(Pos(l[13], 82, 160), (QString(15, u' ') + QString(65, u'0')).repeated(2));
    // Columns 352 to 391 hold the guarantor's name on l[6] but a message line here. The message
    // record that follows then starts at SEGUNDA, so the first line is not sent twice.
    EXPECT_EQ(Pos(l[14], 352, 40).trimmed(), "NO DETALHE") << "instruction 94";
    EXPECT_EQ(Pos(l[15], 3, 138), QStringLiteral("SEGUNDA").leftJustified(69) + QStringLiteral("TERCEIRA").leftJustified(69));
    EXPECT_EQ(l[16], QStringLiteral("9") + QString(393, u' ') + QStringLiteral("000017"));
    ConferirRemessaRepetida(x, 7);
}

TEST(PineRemessa, WhatDoesNotFitIsRefused)
{
    PinePine x;
    RIDOzTitulo &t = x.titulo("1", "1.00");
    // Read when the remittance is built, so it also changes the title created before it: the
    // number goes out as zeros and column 108 turns from D to 1.
    x.b.Cedente().ResponEmissao = tbBancoEmite;
    const QStringList l = LinhasRemessa(x.b, 1);
    EXPECT_EQ(Pos(l[1], 63, 27), QString(11, u'0') + QString(16, u' ')) << "the bank issues";
    EXPECT_EQ(Pos(l[1], 108, 1), "1");
    EXPECT_EQ(Pos(l[1], 148, 2), "01");
    t.EspecieDoc = QStringLiteral("NF");
    EXPECT_EQ(Pos(LinhasRemessa(x.b, 1)[1], 148, 2), "NF") << "a species of two not in the table, as given";
    // Each case spoils one field. DMI has three letters for two columns; 100000000000.00 is 14
    // digits in cents for a field of 13; 18 August is 100 days after the due date of 10 May, too
    // many for two digits; 1 May is nine days before it.
    const struct { const char *caso; std::function<void(RIDOzTitulo &)> mudar; const char *mensagem; } casos[] = {
        {"espécie", [](RIDOzTitulo &t) { t.EspecieDoc = QStringLiteral("DMI"); }, "espécie \"DMI\""},
        {"valor", [](RIDOzTitulo &t) { t.setValorDocumento(Valor("100000000000.00")); }, "valor"},
        {"protesto", [](RIDOzTitulo &t) { t.setDataProtesto(Data(2024, 8, 18)); }, "prazo de protesto de 100 dias"},
        {"multa", [](RIDOzTitulo &t) { t.PercentualMulta = Decimal::fromString(u"2"); t.DataMulta = Data(2024, 5, 1); }, "prazo da multa de -9 dias"},
        {"pagador", [](RIDOzTitulo &t) { t.Sacado().Pessoa = pNenhum; }, "inscrição do pagador"},
    };
    for (const auto &c : casos) {
        // A new component for each case keeps a title spoiled by one out of the batch of the next.
        PinePine y;
        c.mudar(y.titulo("1", "1.00"));
        try {
            y.b.MontarRemessa(1);
            ADD_FAILURE() << c.caso;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << e.Message();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("NF-1"))) << c.caso << ": " << e.Message();
        }
    }
    // Refused while the title is being filled in, before a remittance is built: nosso número has
    // ten digits here.
    EXPECT_THROW(x.titulo("12345678901", "1.00"), Exception) << "eleven digits";
}

QByteArray retornoPine() { return LerBytes(CaminhoFixture(QStringLiteral("pine"), "retorno400.ret")); }

TEST(PineRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<PinePine>(retornoPine(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"),
                                                QStringLiteral("Linha 6: ocorrência 77 desconhecida")});
    PinePine x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoPine()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000001");
    EXPECT_EQ(l[0]->Carteira(), "112");
    EXPECT_EQ(l[0]->CaracTitulo, tcSimples);
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50")) << "the paid field, which holds the interest";
    EXPECT_EQ(l[1]->ValorPago, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorMoraJuros, Valor("1.50")) << "apart, never added again";
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"14", "38"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("14-Registro em duplicidade "), QString::fromUtf8("38-Valor de desconto/abatimento não numérico ou inválido ")}));
    EXPECT_TRUE(l[2]->DataCredito.isZero());
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    EXPECT_EQ(x.b.CedenteDoArquivo().CodigoCedente, "12345");

    // Each case overwrites one field of a good file, by line from 0 and column from 1. Bank and
    // code sit in the header, the CNPJ in the title line. 11222333000262 shares its root with the
    // beneficiary's, so comparing the first eight digits would not be enough.
    ConferirRecusas<PinePine>({
        {"outro banco", Trocar(retornoPine(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro código", Trocar(retornoPine(), 0, 27, "99999"), "Código da Empresa do arquivo inválido 99999 c:12345"},
        {"outro CNPJ", Trocar(retornoPine(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    PinePine y;
    // With this on, the code 99999 that was refused above is accepted and becomes the
    // beneficiary's code.
    y.b.LeCedenteRetorno = true;
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoPine(), 0, 27, "99999")), QString());
    EXPECT_EQ(y.b.CedenteDoArquivo().CodigoCedente, "99999");
    EXPECT_EQ(y.b.CedenteDoArquivo().CNPJCPF, "11222333000181");
}

TEST(PineCodigos, OccurrencesAndReasons)
{
    PinePine x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(1), toRetornoRegistroConfirmado);
    // Not the inverse of the line above: code 1 is read as this type, but the type is written as
    // 02.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRegistroConfirmado), "02");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoLiquidadoParcialmente), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaPorProtesto), "Baixado por ter sido protestado");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), QString());
    // The text depends on the occurrence as well as the number: 14 is a duplicate record when a
    // registration is refused, but has no entry for a payment and becomes "14 - Outros Motivos".
    // That fallback pads the number to two digits.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 3), QString::fromUtf8("03-CEP inválido – Não temos cobrador – Cobrador não Localizado "));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 8), QString::fromUtf8("08-Solicitação de baixa para título em float"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, 99), QString::fromUtf8("99-Ocorrência desconhecida na remessa."));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 7), "07 - Outros Motivos");
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 14), "14 - Outros Motivos");
}

}  // namespace
