// Unicred do Brasil (136): slips of the fixture, its own CNAB 400 detail and CNAB 240 headers with the
// segments' differences from Unicred RS, the 944 name switch, its own CNAB 400 reader and the hooks of
// the CNAB 240 one, and its tables of origins, complements and channels.
#include "banking/fixture_banco.h"
#include "banking/banks/bancounicredes.h"
#include "banking/core/banco.h"

namespace {


// Each test builds its own instance, so titles and layout changes made in one test never reach
// another. The constructor sets the beneficiary, titulo() appends a slip to the list, and lote()
// appends the four slips whose order the remittance tests rely on when they index lines.
struct UnicredUnicredes {
    RIDOzBoleto b;
    // These values come back as positions in the files: agency 0101-5, account 123456-7 and code
    // 987654 are written in the headers and details, and the return tests expect a file naming
    // another agency, account or code to be refused. Changing one here means changing the expected
    // strings and the return fixtures too.
    UnicredUnicredes()
    {
        RIDOzCedente &c = BoletoDoBanco(b, cobUnicredES);
        c.setAgencia(QStringLiteral("0101"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        c.CodigoCedente = QStringLiteral("987654");
        c.UF = QStringLiteral("ES");
    }
    // The slip joins the list before it is filled, so each call also changes what a later
    // remittance holds. nn goes into both document numbers: "1" gives NF-00000001, eleven
    // characters, one more than the ten kept in the SC case of the CNAB 240 test.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-0000000") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pJuridica;
        t.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Cidade = QStringLiteral("Vitória");
        t.Sacado().UF = QStringLiteral("ES");
        t.Sacado().CEP = QStringLiteral("29010-000");
        return t;
    }
    void lote()
    {
        RIDOzTitulo &a = titulo("1", "150.75");
        a.PercentualMulta = Decimal::fromString(u"2");
        a.CodigoMulta = cmPercentual;
        a.ValorMoraJuros = Valor("0.05");
        a.CodigoMoraJuros = cjValorDia;
        a.ValorAbatimento = Valor("3.00");           // not an abatement command: zeros
        // This slip has no fine, which is why it gets only segments P and Q in CNAB 240 while the
        // other three also get an R.
        RIDOzTitulo &w = titulo("14", "80.00");
        w.OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
        w.ValorAbatimento = Valor("3.00");
        RIDOzTitulo &d = titulo("6", "1000.00");
        d.DataDesconto = Data(1999, 12, 31);
        d.ValorDescontoAntDia = Valor("1.23");
        d.MultaValorFixo = true;                       // R$ 50.00 as held, the title's code untouched
        d.PercentualMulta = Decimal::fromString(u"50");
        d.CodigoMulta = cmPercentual;
        d.CodigoMoraJuros = cjIsento;
        d.ValorMoraJuros = Valor("0.10");
        RIDOzTitulo &p = titulo("22", "333.33");
        // Five calendar days after the due date of 10/05/2024 set by titulo(); both layouts are
        // expected to carry 05 as the number of days.
        p.setDataProtesto(Data(2024, 5, 15));
        p.CodigoNegativacao = cnProtestarUteis;
        p.PercentualMulta = Decimal::fromString(u"1.5");  // 4.99995 cut to 4.99
        p.CodigoMulta = cmValorFixo;
    }
};

TEST(UnicredESBoleto, FixtureAndWorkedExamples)
{
    ConferirRegistrosDeclarados(*UnicredUnicredes().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("unicredes"));
    UnicredUnicredes x;
    // The digits agree with a modulo 11 whose weights start at 2 on the right, and cover three
    // remainders: 1 gives 2, and 11 - 2 = 9; 14 gives 4*2 + 1*3 = 11, remainder 0, digit 0; 6
    // gives 12, remainder 1, where 11 - 1 = 10 does not fit one digit and becomes 0.
    const struct { const char *nn, *digito; } casos[] = {{"1", "9"}, {"14", "0"}, {"6", "0"}};
    for (const auto &c : casos) EXPECT_EQ(x.b.Banco().CalcularDigitoVerificador(x.titulo(c.nn, "1.00")), QLatin1String(c.digito)) << c.nn;
    // The loop above has put its slips in the list, so the first one is number 1, shown padded to
    // ten digits with its check digit.
    EXPECT_EQ(x.b.Banco().MontarCampoNossoNumero(*x.b.ListadeBoletos()[0]), "0000000001-9");
}

TEST(UnicredESRemessa, Cnab400ByPosition)
{
    UnicredUnicredes x;
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 17);
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        // The sequence counts every line from 1, header and trailer included. Pos takes a position
        // counted from 1 and a length, so 395 and 6 reach the last column.
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0')) << i;
    }
    EXPECT_EQ(Pos(l[0], 27, 20), "00000000000000987654");
    EXPECT_EQ(Pos(l[0], 77, 34), QStringLiteral("136UNICRED DO BRAS140524       000"));
    const QString &a = l[1];
    EXPECT_EQ(Pos(a, 1, 37), QStringLiteral("100101500000012345670001") + QString(13, u'0'));
    EXPECT_EQ(Pos(a, 63, 5), "13600");
    // From 94: fine code 2, then 2% as 0000000200 in ten digits with two decimals, then interest
    // code 1 for a value per day.
    EXPECT_EQ(Pos(a, 93, 13), "020000000200" "1");
    EXPECT_EQ(Pos(a, 109, 12), "01SEU-1     ");
    // After the leading zero come the document date 300424, then 3 and 00 for a slip without
    // protest. The slip with a protest date has 1 and 05 in the same places.
    EXPECT_EQ(Pos(a, 150, 11), "03004240300");
    EXPECT_EQ(Pos(a, 174, 6), "000000");
    // Nosso número in ten digits, its check digit 9, then two zeros.
    EXPECT_EQ(Pos(a, 193, 13), "0000000001900");
    // The 3.00 held by the slip must not appear, as its occurrence is not an abatement; the second
    // slip, which grants one, writes 300 here. The closing 02 is the payer's type, a company.
    EXPECT_EQ(Pos(a, 206, 15), QString(13, u'0') + QStringLiteral("02"));
    EXPECT_EQ(Pos(l[2], 109, 2), "04");
    EXPECT_EQ(Pos(l[2], 206, 13), "0000000000300");
    const QString &d = l[3];
    EXPECT_EQ(Pos(d, 94, 12), "100000050005") << "a fixed amount as held; exempt interest";
    // Only the date is zeroed, in the first six positions; the discount of 1.23 is still written
    // in the thirteen that follow.
    EXPECT_EQ(Pos(d, 174, 19), "0000000000000000123") << "31/12/1999 is before 2000";
    const QString &p = l[4];
    // 1.5% of 333.33 is 4.99995; rounding would give 500 instead of 499.
    EXPECT_EQ(Pos(p, 94, 11), "10000000499");
    EXPECT_EQ(Pos(p, 157, 4), "0105");
    // Writing the file must leave the slips as they were. A fine code changed to fit the layout
    // and not put back would alter the next remittance, which the repeated run below would also
    // show.
    EXPECT_EQ(x.b.ListadeBoletos()[2]->CodigoMulta, cmPercentual);
    EXPECT_EQ(x.b.MontarRemessa(17), x.b.MontarRemessa(17));

    // The lot version 944 shortens the bank name of the header.
    x.b.Banco().setLayoutVersaoLote(944);
    EXPECT_EQ(Pos(LinhasRemessa(x.b, 17)[0], 80, 15), "UNICRED        ");
    // The short name belongs to the written header only; the bank's own name stays whole after the
    // run.
    EXPECT_EQ(x.b.Banco().Nome(), "UNICRED DO BRASIL");
}

TEST(UnicredESRemessa, Cnab240ByPosition)
{
    UnicredUnicredes x;
    x.b.LayoutRemessa = c240;
    // Replaces the ES of the constructor, to reach the SC form of the document number checked in
    // segment P.
    x.b.Cedente().UF = QStringLiteral("SC");
    x.lote();
    const QStringList l = LinhasRemessa(x.b, 3);
    ASSERT_EQ(l.size(), 15);  // header, lot header, P Q R, P Q, P Q R, P Q R, trailers
    for (const QString &s : l) EXPECT_EQ(s.size(), 240);
    EXPECT_EQ(Pos(l[0], 1, 72), QStringLiteral("13600000") + QString(9, u' ') + QStringLiteral("211222333000181") + QString(20, u' ') +
                                    QStringLiteral("001015") + QStringLiteral("00000000987654"));
    EXPECT_EQ(Pos(l[0], 103, 30).trimmed(), "UNICRED DO BRASIL");
    EXPECT_EQ(Pos(l[0], 158, 34), QStringLiteral("00000308500000000REMESSA-PRODUCAO "));
    EXPECT_EQ(Pos(l[1], 1, 16), "13600011R01  044");
    EXPECT_EQ(Pos(l[1], 54, 20), "00101500000001234567");
    // File number 3 in eight digits, the date 14/05/2024, then zeros.
    EXPECT_EQ(Pos(l[1], 184, 26), "0000000314052024" "0000000000");
    const QString letras = QStringLiteral("PQRPQPQRPQR");
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(Pos(l[2 + i], 14, 1), letras.mid(i, 1)) << i;
        EXPECT_EQ(Pos(l[2 + i], 9, 5), QString::number(i + 1).rightJustified(5, u'0')) << i;
    }
    const QString &p = l[2];
    EXPECT_EQ(Pos(p, 63, 15), "     NF-0000000") << "SC: the first ten characters, right-aligned";
    EXPECT_EQ(Pos(p, 118, 1), "1");
    EXPECT_EQ(Pos(p, 127, 15), "000000000000005");
    EXPECT_EQ(Pos(p, 221, 3), "000");
    EXPECT_EQ(Pos(l[4], 66, 24), QStringLiteral("2") + QString(8, u' ') + QStringLiteral("000000000000200"));
    const QString &d = l[7];
    EXPECT_EQ(Pos(d, 118, 1), "5");
    EXPECT_EQ(Pos(d, 127, 15), QString(15, u'0')) << "code 5 writes no interest";
    EXPECT_EQ(Pos(l[9], 66, 24), QStringLiteral("1") + QString(8, u' ') + QStringLiteral("000000000005000"));
    EXPECT_EQ(Pos(l[10], 221, 3), "205");
    EXPECT_EQ(Pos(l[12], 75, 15), "000000000000499") << "1.5% of R$ 333.33 cut to the cent";
    // 13 records are the eleven segments plus the lot's header and trailer; then 4 slips and R$
    // 1564.08 in cents. The file trailer's 15 adds its own line and the file header.
    EXPECT_EQ(Pos(l[13], 18, 29), QStringLiteral("000013") + QStringLiteral("000004") + QStringLiteral("00000000000156408"));
    EXPECT_EQ(Pos(l[14], 24, 6), "000015");
    // The titles keep their document numbers, written the same way on every run.
    EXPECT_EQ(x.b.ListadeBoletos()[0]->NumeroDocumento, "NF-00000001");
    EXPECT_EQ(x.b.MontarRemessa(3), x.b.MontarRemessa(3));
    x.b.Banco().setLayoutVersaoLote(944);
    const QStringList curto = LinhasRemessa(x.b, 3);
    EXPECT_EQ(Pos(curto[0], 103, 30).trimmed(), "UNICRED");
    EXPECT_EQ(Pos(curto[1], 14, 3), "044");
}

QByteArray retornoUnicredes(const char *nome)
{
    return LerBytes(PastaFixture(QStringLiteral("unicredes")) + u'/' + QLatin1String(nome));
}

TEST(UnicredESRetorno, Cnab400Fixture)
{
    ConferirVariantes<UnicredUnicredes>(retornoUnicredes("retorno400.ret"), {QStringLiteral("Linha 7: ocorrência 77 desconhecida"), QStringLiteral("Linha 3: registro tipo \"7\" desconhecido")});
    UnicredUnicredes x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoUnicredes("retorno400.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 5);
    // The file's field is kept at its full seventeen digits, more than the ten the bank allows for
    // a slip being issued.
    EXPECT_EQ(l[0]->NossoNumero(), "00000000000000019");
    EXPECT_EQ(l[0]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "SEU-NF1");
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->ValorDespesaCobranca, Valor("2.50"));
    EXPECT_EQ(l[1]->DataCredito, Data(2024, 5, 15));
    EXPECT_EQ(l[1]->Liquidacao.Banco, 136);
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoInstrucaoRejeitada);
    // The five codes are kept as read, but only three get a description: C2, not in the table,
    // leaves an empty entry in its place, and the 00 pairs add none.
    EXPECT_EQ(l[2]->MotivoRejeicaoComando, QStringList({"01", "A5", "C2", "00", "00"}));
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando,
              QStringList({QString::fromUtf8("01 - Código do Banco Inválido"), QString::fromUtf8("A5 - Título Liquidado"), QString()}));
    EXPECT_EQ(l[3]->OcorrenciaOriginal.Tipo, toRemessaCancelarAbatimento) << "the origin of 327-328 decides";
    EXPECT_EQ(l[4]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(x.b.NumeroArquivo, 42);
    // Reading longer numbers must not leave the limit raised: a slip created afterwards would be
    // padded to the wrong length. The next line checks this with 5, which must become ten digits.
    EXPECT_EQ(x.b.Banco().TamanhoMaximoNossoNum(), 10);
    EXPECT_EQ(x.titulo("5", "1.00").NossoNumero(), "0000000005");
}

TEST(UnicredESRetorno, Cnab240Fixture)
{
    ConferirVariantes<UnicredUnicredes>(retornoUnicredes("retorno240.ret"), {QStringLiteral("Linha 9: registro \"3Z\" desconhecido")});
    UnicredUnicredes x;
    ASSERT_EQ(LerRetornoDe(x.b, retornoUnicredes("retorno240.ret")), QString());
    const TListadeBoletos &l = x.b.ListadeBoletos();
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l[0]->NossoNumero(), "0000000000000000019");
    EXPECT_EQ(l[0]->NumeroDocumento.trimmed(), "NF1");
    EXPECT_EQ(l[0]->SeuNumero.trimmed(), "NF1");
    // Here 00 is described, unlike in the CNAB 400 reader, where it adds no description.
    EXPECT_EQ(l[0]->MotivoRejeicaoComando, QStringList({"00"}));
    EXPECT_EQ(l[0]->DescricaoMotivoRejeicaoComando, QStringList({"00 - Sem Complemento a informar"}));
    EXPECT_EQ(l[1]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(l[1]->ValorRecebido, Valor("101.50"));
    EXPECT_EQ(l[1]->CodigoLiquidacao, "333");
    EXPECT_EQ(l[1]->CodigoLiquidacaoDescricao, "333 Pix");
    EXPECT_EQ(l[1]->ValorOutrasDespesas, Currency());
    EXPECT_EQ(l[2]->OcorrenciaOriginal.Tipo, toRetornoInstrucaoRejeitada);
    EXPECT_EQ(l[2]->DescricaoMotivoRejeicaoComando, QStringList({QString::fromUtf8("A5 - Título Liquidado")}));
    EXPECT_EQ(x.b.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST(UnicredESRetorno, FilesOfAnotherBeneficiaryOrBank)
{
    const QByteArray r400 = retornoUnicredes("retorno400.ret"), r240 = retornoUnicredes("retorno240.ret");
    // Each case changes one field of a file that is otherwise accepted, so the refusal can only
    // come from that field. Lines count from 0 and positions from 1: the bank and the
    // beneficiary's code are in the header, the agency and account of CNAB 400 in the first line
    // after it.
    ConferirRecusas<UnicredUnicredes>({
        {"outro banco", Trocar(r400, 0, 77, "091"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 1, 18, "0999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 1, 23, "00999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro código", Trocar(r400, 0, 108, "00000000999999"), "Código da Empresa do arquivo inválido"},
        {"outro código 240", Trocar(r240, 0, 59, "00000000999999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ 240", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
}

TEST(UnicredESCodigos, TablesOfTheBank)
{
    UnicredUnicredes x;
    // The cast holds only because the fixture selected cobUnicredES; with another bank selected,
    // the object would be of another class.
    const auto &b = static_cast<const RIDOzBancoUnicredES &>(*x.b.Banco().BancoClass());
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("00")), "00 - Sem Complemento a informar");
    // Codes are compared as text, so 0 is not taken as 00. A code outside the table gives an empty
    // string.
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("0")), QString());
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("C2")), QString());
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("C10")), QString::fromUtf8("C10 - Protesto: Título precisa estar em Aberto"));
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("170")), QString::fromUtf8("170 - Dados do Cedente em branco ou inválido"));
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("04")), "04 - Outros Motivos");
    EXPECT_EQ(b.CodComplementoMovimento(QStringLiteral("02")), QString());
    EXPECT_EQ(b.CodigoLiquidacaoDescricao(0), QString::fromUtf8("000 Sem informação relevante"));
    EXPECT_EQ(b.CodigoLiquidacaoDescricao(999), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 9), QString::fromUtf8("09 – Protestar"));
    // Unlike the two lookups above, this one answers an unknown number with a fixed text, not an
    // empty string.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 77), QString::fromUtf8("XX – Evento Não Mapeado"));
    x.b.LayoutRemessa = c400;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaSustarProtestoManterCarteira), "11");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRemessaSustarProtestoManterCarteira), "11-Sustar protesto e manter em carteira");
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoProtestado), "10-Protesto Solicitado");
    // The same object now answers for the other layout: the command that was 11 in CNAB 400
    // becomes 01, and 11 stands for cancelling the protest instruction. The layout must therefore
    // be set before codes are asked for.
    x.b.LayoutRemessa = c240;
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaSustarProtestoManterCarteira), "01");
    EXPECT_EQ(b.TipoOcorrenciaToCodRemessa(toRemessaCancelarInstrucaoProtesto), "11");
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(26), toRemessaProtestoAutomatico);
    EXPECT_EQ(b.CodOcorrenciaToTipo(13), toRetornoTituloDescontado);
    // An occurrence without a type of its own falls back to the general one.
    EXPECT_EQ(b.CodOcorrenciaToTipo(5), toRetornoOutrasOcorrencias);
}

}  // namespace
