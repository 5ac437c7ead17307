// Banco Fibra (224): slips of the fixture with one digit for slot, box and barcode, Pine's records
// with the bank's positions (the family's fine codes, carteiras 110 and 121, the guarantor after the
// invoices), CNAB 240 refused, and the reader with the occurrence at 90-91 or 109-110.
#include "banking/familia_pine.h"

namespace {

// Carteira 110 is written as D at position 108; the mixed batch moves one title to 121 to see the
// other code, 6.
struct FibraX : FamiliaPine<cobBancoFibra> {
    FibraX() : FamiliaPine(QStringLiteral("110")) {}
};

TEST(FibraBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*FibraX().b.Banco().BancoClass());
    // Runs the qvr-boleto program as a separate process, so QVR_BINARY_DIR and QVR_SOURCE_DIR must
    // be set in the environment.
    ConferirCalculoDoFixture(QStringLiteral("fibra"));
    FibraX x;
    EXPECT_EQ(x.b.Banco().LocalPagamento(), "Pagavel em toda rede bancaria");
    EXPECT_EQ(x.b.Banco().OrientacoesBanco(), QStringList{QString::fromUtf8("TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.")});
    RIDOzTitulo &t = x.titulo("1", "1.00");
    // Computed once and then looked for in both places, so the printed number and the barcode
    // cannot drift apart unnoticed.
    const QString dv = x.b.Banco().CalcularDigitoVerificador(t);
    EXPECT_TRUE(x.b.Banco().MontarCampoNossoNumero(t).endsWith(u'-' + dv));
    EXPECT_EQ(x.b.Banco().MontarCodigoBarras(t).right(1), dv) << "the slot's digit is the printed one";
}

TEST(FibraRemessa, MixedBatchByPosition)
{
    FibraX x;
    x.lote();
    RIDOzTitulo &w = *x.b.ListadeBoletos()[1];
    // lote() sets only the fixed-value code for this fine; the flag is added here, and the amount
    // stays in PercentualMulta.
    w.MultaValorFixo = true;
    RIDOzTitulo &d = *x.b.ListadeBoletos()[2];
    d.setCarteira(QStringLiteral("121"));
    // Replaces the 5 May 2024 set by lote(). The date field has six digits, so its year has two,
    // and a date before 2000 must come out as zeros.
    d.DataDesconto = TDateTime::encodeDate(1999, 12, 31);
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 17);
    QString tipos;
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
        tipos += l[i].left(1);
    }
    // Title 1 gives 124, title 2 gives 12, title 3 gives 145, title 4 gives 12444, title 5 gives
    // 12, between header and trailer: 1+3+2+3+5+2+1 = 17. Three invoices share one record and
    // seven take three. So l[6] is the detail of title 3, l[8] its guarantor and l[9] the detail
    // of title 4.
    EXPECT_EQ(tipos, "01241214512444129") << "message, invoices, then the guarantor";
    EXPECT_EQ(Pos(l[0], 77, 18), QStringLiteral("224FIBRA          "));
    const QString &a = l[1];
    const RIDOzTitulo &ta = *x.b.ListadeBoletos()[0];
    // 10 + 1 + 13 + 3 = 27 columns: the number at 63-72, its digit at 73, zeros to 86 and blanks
    // to 89, just before the fine.
    EXPECT_EQ(Pos(a, 63, 27), QStringLiteral("0000000001") + x.b.Banco().CalcularDigitoVerificador(ta) + QString(13, u'0') + QStringLiteral("   "));
    // Reads as 2, 0000000000250, 01, two blanks, D, 01. The rate 2.5 becomes 250, and the 01 after
    // it agrees with a fine date one day after the due date of 10 May.
    EXPECT_EQ(Pos(a, 90, 21), "2000000000025001  D01") << "a rate with two decimals, carteira 110 as D";
    // This bank gets SeuNumero at 111, where Daycoval gets NumeroDocumento.
    EXPECT_EQ(Pos(a, 111, 10), QStringLiteral("SEU-1").leftJustified(10));
    EXPECT_EQ(Pos(a, 148, 13), "01N3004240000");
    EXPECT_EQ(Pos(a, 327, 8), "13010050");
    // The thirteen digits equal title 1's, but here they mean 2.50 in money; the leading code
    // tells the two apart. Title 2 has no fine date, and the last two digits are 00.
    EXPECT_EQ(Pos(l[4], 90, 16), "1000000000025000") << "a fixed fine: its cents, code 1";
    EXPECT_EQ(Pos(l[6], 108, 1), "6");
    EXPECT_EQ(Pos(l[6], 174, 6), "000000") << "a discount date before 2000";
    EXPECT_EQ(Pos(l[6], 352, 30).trimmed(), "AVALISTA LTDA");
    EXPECT_EQ(Pos(l[8], 1, 1), "5");
    EXPECT_EQ(Pos(l[8], 122, 16), "0211222333000181");
    // Title 4 has a protest date, 15 May against a due date of 10 May, hence the 05 here and at
    // 392. Title 1 has 0000 in these columns.
    EXPECT_EQ(Pos(l[9], 157, 4), "0605");
    EXPECT_EQ(Pos(l[9], 392, 2), "05");
    ConferirRemessaRepetida(x, 3);
    FibraX y;
    // A fresh component with one plain title, so the layout is the reason for the refusal and x
    // keeps its own settings.
    y.b.LayoutRemessa = c240;
    y.titulo("1", "1.00");
    try {
        y.b.MontarRemessa(1);
        ADD_FAILURE() << "CNAB 240 aceito";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Não implementado CNAB240");
    }
}

QByteArray retornoFibra() { return LerBytes(CaminhoFixture(QStringLiteral("fibra"), "retorno400.ret")); }

TEST(FibraRetorno, Cnab400FixtureAndRefusals)
{
    ConferirVariantes<FibraX>(retornoFibra(), {QStringLiteral("Linha 3: registro tipo \"7\" desconhecido"), QStringLiteral("Linha 6: ocorrência 88 desconhecida")});
    FibraX x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoFibra()), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-1");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoEntradaConfirmadaNaCip) << "the bank's 01";
    EXPECT_EQ(l[0]->OcorrenciaOriginal.CodigoBanco(), "01");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Descricao(), QString::fromUtf8("01-Confirma Entrada Título na CIP"));
    EXPECT_EQ(l[0]->Carteira(), QString()) << "the file's carteira is read only with the file's beneficiary";
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado) << "the code at 109-110 when 90-91 are blank";
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorPago, Valor("101.50"));
    EXPECT_EQ(l[1]->Liquidacao.Banco, 237);
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // value(0) returns an empty string when the list is empty, so a missing reason fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando.value(0).trimmed(), "CEP INVALIDO");
    EXPECT_EQ(l[2]->Vencimento(), Data(2024, 5, 8)) << "zeros at 147-152 keep 119-124";
    EXPECT_EQ(l[0]->Vencimento(), Data(2024, 5, 10));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    // The code is padded with blanks to overwrite the zeros of the header field, which would
    // otherwise follow the 99999. In a title record the CNPJ is at 4-17, the agency at 18-21 and
    // the account at 22-37.
    ConferirRecusas<FibraX>({
        {"outro banco", Trocar(retornoFibra(), 0, 77, "341"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outro convênio", Trocar(retornoFibra(), 0, 27, "99999               "),
         "Convênio: 99999 do arquivo não correspondem aos dados do Cedente (convênio 12345)!"},
        {"outra agência", Trocar(retornoFibra(), 1, 18, "0002"),
         "Agência 0002 / conta 0000000000123456 do arquivo não correspondem à agência 0001 / conta 123456-7 do Cedente!"},
        {"outra conta", Trocar(retornoFibra(), 1, 22, "0000000000654321"), "conta 0000000000654321 do arquivo"},
        {"outro CNPJ", Trocar(retornoFibra(), 1, 4, "11222333000262"), "do arquivo não corresponde aos dados do Cedente"},
    });
    // The CNPJ is replaced at every title record, as a file of another beneficiary would state it,
    // and the titles must equal those of the untouched file.
    ConferirCedenteTomado<FibraX>(retornoFibra(), {
        {"outro convênio", Trocar(retornoFibra(), 0, 27, "99999               "), "99999"},
        {"outro CNPJ", TrocarNosTitulos(retornoFibra(), 4, "11222333000262"), "CNPJ/CPF 11.222.333/0002-62"},
    });
}

// The bank's header states no beneficiary code (zeros): the file is the account's by bank, CNPJ,
// agency and account, whether the account has a code or not; a code the header does state must be
// the account's.
TEST(FibraRetorno, HeaderOfZerosMatchedByAgencyAndAccount)
{
    for (const char *codigo : {"12345", ""}) {
        FibraX x;
        x.b.Cedente().CodigoCedente = QString::fromLatin1(codigo);
        EXPECT_EQ(LerRetornoDe(x.b, retornoFibra()), QString()) << codigo;
        EXPECT_EQ(x.b.ListadeBoletos().Count(), 4) << codigo;
    }
    FibraX comDigito;
    // The field may hold the account alone, 0000000000123456, or the account with its digit 7
    // appended, as here.
    EXPECT_EQ(LerRetornoDe(comDigito.b, Trocar(retornoFibra(), 1, 22, "0000000001234567")), QString())
        << "the account followed by its digit";
    FibraX semCodigo;
    // A code stated by the header is compared even when the account has none, so 12345 is refused
    // although the agency and account still agree.
    semCodigo.b.Cedente().CodigoCedente.clear();
    EXPECT_TRUE(LerRetornoDe(semCodigo.b, Trocar(retornoFibra(), 0, 27, "12345               "))
                    .contains(QString::fromUtf8("Convênio: 12345 do arquivo não correspondem aos dados do Cedente (sem convênio)!")));
}

TEST(FibraCodigos, MembersByTheCodesTheReaderMaps)
{
    FibraX x;
    const RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidado), QString::fromUtf8("06-Liquidação Normal"));
    // 01 and 02 apart, each with its own code back
    EXPECT_EQ(b.CodOcorrenciaToTipo(1), toRetornoEntradaConfirmadaNaCip);
    EXPECT_EQ(b.CodOcorrenciaToTipo(2), toRetornoRegistroConfirmado);
    // Both directions are checked: if 01 and 02 shared a member, the code the bank sent could not
    // be recovered from it.
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoEntradaConfirmadaNaCip), "01");
    EXPECT_EQ(b.TipoOcorrenciaToCod(toRetornoRegistroConfirmado), "02");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), "02-Entrada Confirmada");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaSimples), QString::fromUtf8("09-Baixa Automática"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoChequeDevolvido), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
}

}  // namespace
