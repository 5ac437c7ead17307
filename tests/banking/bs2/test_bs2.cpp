// Banco BS2 (218): slips of the fixture by layout version (the worked examples, remainders 0 and 1,
// a first digit that does not fit), the CNAB 400 remittance with its invoice record for carteira 41
// sliced by position, commands without a code refused, the file name, and the reader with the
// header's CNPJ compared.
#include "banking/familia_pine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct BS2X : FamiliaPine<cobBS2> {
    BS2X() : FamiliaPine(QStringLiteral("01")) {}
};

TEST(BS2Boleto, FixtureAndWorkedExamples)
{
    // The temporary BS2X lives to the end of this full expression, so the bank class behind the
    // reference can be used during the call but not kept after it.
    ConferirRegistrosDeclarados(*BS2X().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("bs2"));
    BS2X x;
    RIDOzTitulo &t = x.titulo("123", "1.00");
    // The digit agrees with modulus 11 and weights 2, 3, 4 from the right: 3×2 + 2×3 + 1×4 = 16,
    // remainder 5, and 11 − 5 = 6. The box on the next line is the number in ten digits followed
    // by this digit.
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(t), "6");
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(t), "00000001236");
    // For 28 the sum is 8×2 + 2×3 = 22, remainder 0. The default layout version turns that
    // remainder into 1 and version 6 turns it into 0, so the version has to change between the two
    // checks of the same title.
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo("28", "1.00")), "1");
    x.b.Banco().setLayoutVersaoArquivo(6);
    EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(*x.b.ListadeBoletos()[1]), "0");
    EXPECT_EQ(x.b.Banco().LocalPagamento(), QString::fromUtf8("Pagável em qualquer banco, mesmo após vencimento"));
}

TEST(BS2Remessa, MixedBatchByPosition)
{
    BS2X x;
    x.lote();
    x.b.ListadeBoletos()[0]->Sacado().NomeSacado = QStringLiteral("José da Conceição");
    x.b.ListadeBoletos()[2]->EspecieDoc = QStringLiteral("ds");
    x.b.ListadeBoletos()[4]->EspecieDoc = QStringLiteral("NP");
    x.b.ListadeBoletos()[1]->MultaValorFixo = true;
    const QStringList l = LinhasRemessa(x.b, 7);
    // Header, five titles and trailer. Another size must stop the test here, because the slices
    // below index the list directly, up to l[5].
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // Pos counts from 1, so this is the end of the record, 395 to 400, where the running
        // number of the line stands.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    // The beneficiary's name goes to capitals with its accented letters left as they are, while
    // the payer's name at 235 loses its accents. The two fields therefore cannot share one
    // conversion.
    EXPECT_EQ(Pos(l[0], 1, 122), QStringLiteral("01REMESSA01COBRANCA       11222333000181      ") + QString::fromUtf8("PADARIA SãO JOãO LTDA").leftJustified(30) +
                                     QStringLiteral("218BS2            14052024") + QString(20, u'0'));
    EXPECT_EQ(Pos(l[0], 287, 3), "001");
    EXPECT_EQ(Pos(l[0], 390, 5), "00007");
    const QString &a = l[1];
    // Without a guarantor the kind at 17 is 0 and the fourteen digits after it are zeros. The
    // third title has one, and the same place then holds kind 2 and the CNPJ.
    EXPECT_EQ(Pos(a, 1, 34), QStringLiteral("1") + QString(10, u'0') + QString(5, u' ') + QStringLiteral("0") + QString(14, u'0') + QString(3, u' '));
    EXPECT_EQ(Pos(a, 35, 25).trimmed(), "SEU-1");
    // Ten digits of the number, the check digit (1×2 = 2, 11 − 2 = 9), then the beneficiary code
    // filled to ten digits.
    EXPECT_EQ(Pos(a, 60, 21), QStringLiteral("000000000190000012345")) << "the box of 00000000001 and the code";
    // Kind 2 is a rate: the twelve digits of the amount stay zero and 2.50 per cent goes into the
    // next four as 0250. The second title has MultaValorFixo, so its kind is 1, its amount is
    // 000000000250 and its rate is zeros. The last two digits are the command, 01 here and 09 for
    // the write-off.
    EXPECT_EQ(Pos(a, 91, 21), QStringLiteral("2") + QString(12, u'0') + QStringLiteral("02500101"));
    EXPECT_EQ(Pos(a, 112, 36), QStringLiteral("NF-1      100520240000000015075") + QString(5, u' '));
    EXPECT_EQ(Pos(a, 148, 14), "00N30042024  0");
    EXPECT_EQ(Pos(a, 162, 57), QStringLiteral("000000000005") + QStringLiteral("00000000") + QString(13, u'0') + QStringLiteral("00000000250") +
                                   QString(13, u'0'));
    EXPECT_EQ(Pos(a, 219, 16), "0100012345678909");
    EXPECT_EQ(Pos(a, 235, 40), QStringLiteral("JOSE DA CONCEICAO").leftJustified(40));
    // This title has no guarantor, and the payer's name is repeated in these forty positions.
    EXPECT_EQ(Pos(a, 352, 43), QStringLiteral("JOSE DA CONCEICAO").leftJustified(40) + QStringLiteral("000"));
    EXPECT_EQ(Pos(l[2], 91, 21), QStringLiteral("1000000000250") + QStringLiteral("00000109")) << "a fixed fine, a write-off";
    EXPECT_EQ(Pos(l[3], 17, 15), "211222333000181");
    // The species was set as "ds" in lower case and still finds its code.
    EXPECT_EQ(Pos(l[3], 149, 1), "6");
    EXPECT_EQ(Pos(l[3], 174, 21), "050520240000000001234");
    EXPECT_EQ(Pos(l[5], 149, 1), "9");
    ConferirRemessaRepetida(x, 7);
}

TEST(BS2Remessa, VersionInvoiceAndRefusals)
{
    {
        BS2X x;
        x.b.Banco().setLayoutVersaoArquivo(2);
        RIDOzTitulo &t = x.titulo("1", "1.00");
        t.ValorAbatimento = Valor("3.00");
        t.ValorDesconto = Valor("1.00");
        const QStringList l = LinhasRemessa(x.b, 1);
        EXPECT_EQ(Pos(l[0], 287, 3), "002");
        EXPECT_EQ(Pos(l[1], 148, 1), "M");
        EXPECT_EQ(Pos(l[1], 174, 8), "00000000") << "a discount without a date";
        // Eleven blanks end at 205, and the rebate of 3.00 follows in cents as thirteen digits,
        // 206 to 218.
        EXPECT_EQ(Pos(l[1], 195, 24), QString(11, u' ') + QStringLiteral("0000000000300"));
    }
    {
        BS2X x;
        RIDOzTitulo &t = x.titulo("1", "1.00");
        t.setCarteira(QStringLiteral("41"));
        t.Sacado().Email = QStringLiteral("jose@exemplo.com.br");
        FamiliaPine<cobBS2>::notas(t, 1);
        const QStringList l = LinhasRemessa(x.b, 1);
        // Carteira 41 with one invoice adds a type 2 record right after its title: header, title,
        // invoice, trailer.
        ASSERT_EQ(l.size(), 4);
        EXPECT_EQ(Pos(l[2], 1, 21), QStringLiteral("2JOSE@EXEMPLO.COM.BR "));
        // The invoice's 44-digit access key fills 351 to 394 and the record's own number, 000003,
        // follows. The invoice record takes part in the numbering, so the trailer is number 4.
        EXPECT_EQ(Pos(l[2], 351, 50), QStringLiteral("35240411222333000181550010000010000000000001000003"));
        EXPECT_EQ(Pos(l[3], 395, 6), "000004");
    }
    {
        BS2X x;
        RIDOzTitulo &t = x.titulo("1", "1.00");
        t.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().SacadoAvalista.Pessoa = pOutras;
        EXPECT_EQ(Pos(LinhasRemessa(x.b, 1)[1], 17, 1), "9") << "a guarantor of another kind";
    }
    {
        BS2X x;
        x.titulo("1", "1.00").OcorrenciaOriginal.Tipo = toRemessaProtestar;
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a command without a code of the bank";
    }
    {
        BS2X x;
        x.titulo("12345678901", "1.00");
        // The box has room for ten digits of the number, so an eleven-digit one fits when its
        // first digit is 0. Cutting the 1 here would print the number of a different title, hence
        // the exception.
        EXPECT_THROW(x.b.MontarRemessa(1), Exception) << "a first digit the box drops";
    }
    {
        BS2X x;
        x.titulo("1", "1.00");
        // The number is written at 390 to 394, and a sixth digit would run into its neighbour.
        EXPECT_THROW(x.b.MontarRemessa(100000), Exception) << "a remittance number past five digits";
    }
    {
        BS2X x;
        x.titulo("1", "1.00");
        x.b.LayoutRemessa = c240;
        // EXPECT_THROW would not look at the text. The message is compared in the handler, and
        // ADD_FAILURE reports a run that ends without throwing.
        try {
            x.b.MontarRemessa(1);
            ADD_FAILURE() << "CNAB 240 aceito";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8("Não permitido para o layout deste banco."));
        }
    }
}

TEST(BS2Remessa, FileNameByDayAndCounter)
{
    QTemporaryDir dir;
    BS2X x;
    x.b.DirArqRemessa = dir.path();
    // The day comes from the object's own clock, the one the name is compared with, not from a
    // second reading of the system's date.
    const QString dia = x.b.Agora().toString(QStringLiteral("ddMMyyyy"));
    const QString primeiro = x.b.Banco().BancoClass()->CalcularNomeArquivoRemessa();
    EXPECT_EQ(QFileInfo(primeiro).fileName(), QStringLiteral("BS2_REM_") + dia + QStringLiteral("_00.rem"));
    // An empty file is enough: a name already present in the folder moves the counter from 00 to
    // 01.
    QFile f(primeiro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(QFileInfo(x.b.Banco().BancoClass()->CalcularNomeArquivoRemessa()).fileName(), QStringLiteral("BS2_REM_") + dia + QStringLiteral("_01.rem"));
    // 00 exists already, so 01 to 99 use up the hundred names that two digits allow.
    for (int n = 1; n <= 99; ++n) {
        QFile g(dir.path() + QStringLiteral("/BS2_REM_") + dia + u'_' + QString::number(n).rightJustified(2, u'0') + QStringLiteral(".rem"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(x.b.Banco().BancoClass()->CalcularNomeArquivoRemessa(), Exception) << "the counter past its two digits";
}

QByteArray retornoBS2() { return LerBytes(CaminhoFixture(QStringLiteral("bs2"), "retorno400.ret")); }

TEST(BS2Retorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<BS2X>(retornoBS2(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido")});
    BS2X x;
    // LerRetornoDe hands back the error text, so an empty string means the file was read.
    ASSERT_EQ(LerRetornoDe(x.b, retornoBS2()), QString());
    EXPECT_EQ(x.b.DataArquivo, Data(2024, 5, 13));
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "00000000001");
    EXPECT_EQ(l[0]->SeuNumero, "NF-1");
    EXPECT_EQ(l[0]->NumeroDocumento, "NF-1");
    EXPECT_EQ(l[0]->EspecieDoc, "DM");
    EXPECT_EQ(l[0]->DataOcorrencia, Data(2024, 5, 14));
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->EspecieDoc, "DS");
    // An occurrence with no type of its own still leaves its title in the list.
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toTipoOcorrenciaNenhum);
    EXPECT_EQ(l[2]->EspecieDoc, "OUT");
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoInstrucaoRejeitada);
    EXPECT_EQ(l[3]->EspecieDoc, "DM") << "a blank species code";
    // Trocar takes the line from 0 and the column from 1. Columns 77 and 27 are where the
    // remittance header also has the bank's number and the CNPJ.
    ConferirRecusas<BS2X>({
        {"outro banco", Trocar(retornoBS2(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro CNPJ", Trocar(retornoBS2(), 0, 27, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    ConferirCedenteTomado<BS2X>(retornoBS2(), {
        {"outro CNPJ", Trocar(retornoBS2(), 0, 27, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
    BS2X y;
    // Fourteen blanks keep the header's width, so the later columns do not move. With no CNPJ to
    // compare, the reader leaves a notice and still reads the four titles.
    ASSERT_EQ(LerRetornoDe(y.b, Trocar(retornoBS2(), 0, 27, "              ")), QString());
    EXPECT_TRUE(y.b.AvisosRetorno().join(u'\n').contains(QString::fromUtf8("não traz o CNPJ/CPF do beneficiário")));
    EXPECT_EQ(y.b.ListadeBoletos().Count(), 4);
}

TEST(BS2Codigos, InterTablesWithTheBanksOwn)
{
    BS2X x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(9), toRetornoBaixaManualConfirmada);
    EXPECT_EQ(b.CodOcorrenciaToTipo(10), toRetornoBaixaAutomatica);
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toTipoOcorrenciaNenhum);
    // The tables are not inverses: this type gives code 09, but code 9 reads back as
    // toRetornoBaixaManualConfirmada. The type also has a code and yet no description.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoBaixaSimples), "09");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaSimples), QString());
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaBaixar), "09");
}

}  // namespace
