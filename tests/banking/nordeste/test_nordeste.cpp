// Banco do Nordeste: the fixture's slips through qvr-boleto, the CNAB 400 remittance sliced by
// position, the return reader with its motive columns, and the code tables.
#include "banking/fixture_banco.h"
#include "banking/banks/banconordeste.h"
#include "banking/core/banco.h"

namespace {

// A beneficiary with agency 21-0 and account 1234567-8. The short agency makes the zero-filling
// visible: the files carry 0021, 00, 1234567 and 8 as one run of 14 digits.
struct Nordeste {
    RIDOzBoleto boleto;
    Nordeste()
    {
        RIDOzCedente &c = BoletoDoBanco(boleto, cobBancoDoNordeste);
        c.setAgencia(QStringLiteral("21"));
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(QStringLiteral("1234567"));
        c.ContaDigito = QStringLiteral("8");
    }
    // Adds a title to the list and returns a reference to it. Remessa400 still changes its first
    // title through that reference after adding a second one, so list growth must not move the
    // titles.
    RIDOzTitulo &titulo(const QString &nn, const char *valor = "100.00")
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.DataDocumento = Data(2024, 5, 2);
        t.setNossoNumero(nn);
        t.setVencimento(Data(2024, 5, 10));
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF") + nn;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("529.982.247-25");
        return t;
    }
};

TEST(Nordeste, FixtureSlipsThroughTheProgram)
{
    ConferirFixture(QStringLiteral("nordeste"));
}

TEST(Nordeste, Remessa400)
{
    Nordeste s;
    // conferir() answers with the fault it found in a record's declared columns, so an empty
    // string is a pass.
    for (const RegistroCnab *r : s.boleto.Banco().BancoClass()->RegistrosDeclarados()) EXPECT_EQ(r->conferir(), QString()) << r->nome;
    EXPECT_EQ(RIDOzBancoNordeste::CarteiraToTipoOperacao(QStringLiteral("03")), "03");
    RIDOzTitulo &a = s.titulo(QStringLiteral("1"));
    // A fixed fine of 2.50 on a title of 100.00 equals 2.5%. The record keeps whole percentages
    // only, so 02 is expected at columns 32 and 33.
    a.MultaValorFixo = true;
    a.PercentualMulta = Decimal::fromString(u"2.50");
    a.Instrucao1 = QStringLiteral("6");
    a.setDiasDeProtesto(5);
    a.ValorDesconto = Valor("1.23");
    RIDOzTitulo &b = s.titulo(QStringLiteral("2"));
    // 2.99 is there to show truncation: rounding would write 03, while the record is expected to
    // hold 02.
    b.PercentualMulta = Decimal::fromString(u"2.99");
    b.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    QStringList l = QString::fromLatin1(s.boleto.MontarRemessa(1)).split(QStringLiteral("\r\n"));
    // The file ends with a line break, so the split leaves an empty last element that would spoil
    // the count and the width check.
    l.removeLast();
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(Pos(l[i], 395, 6), QString::number(i + 1).rightJustified(6, u'0'));
    }
    EXPECT_EQ(Pos(l[0], 27, 14), "00210012345678");
    EXPECT_EQ(Pos(l[0], 77, 24), "004B. DO NORDESTE 140524");
    const QString &d = l[1];
    // Agency 0021, 00, account 1234567 and digit 8, followed by the fine of the first title as 02.
    EXPECT_EQ(Pos(d, 18, 16), "0021001234567802");
    // Seven digits of the number and the check digit 9. This agrees with modulo 11 with weight 2
    // on the last digit: 1 x 2 = 2 and 11 - 2 = 9.
    EXPECT_EQ(Pos(d, 63, 8), "00000019");
    // The discount of 1.23 is written in cents over 13 digits. The same value is expected again at
    // column 180.
    EXPECT_EQ(Pos(d, 87, 13), "0000000000123");
    // The title's carteira 1 is written as the one-digit code 4, followed by the command 01 for a
    // registration.
    EXPECT_EQ(Pos(d, 108, 3), "401");
    // Instrucao1 is "6" and is zero-filled to 06. The second instruction stays 00.
    EXPECT_EQ(Pos(d, 157, 4), "0600");
    EXPECT_EQ(Pos(d, 180, 13), "0000000000123");
    // Two digits of protest days, 05, then a separate 0 in column 394. The title below has no
    // protest term and carries 99 instead.
    EXPECT_EQ(Pos(d, 392, 3), "050");
    EXPECT_EQ(Pos(l[2], 32, 2), "02");
    EXPECT_EQ(Pos(l[2], 109, 2), "02");
    EXPECT_EQ(Pos(l[2], 157, 4), "0000");
    EXPECT_EQ(Pos(l[2], 392, 2), "99");
    // A protest term of 100 days is refused rather than widening the record to 401 characters.
    a.setDiasDeProtesto(100);
    EXPECT_THROW(s.boleto.MontarRemessa(1), Exception);
}

TEST(Nordeste, Retorno400)
{
    const QString header = LinhaFixa(400, {{1, QStringLiteral("02RETORNO01COBRANCA")}, {27, QStringLiteral("00210012345678")},
                                           {47, QStringLiteral("PADARIA SAO JOAO")}, {77, QStringLiteral("004B. DO NORDESTE")},
                                           {95, QStringLiteral("130524")}, {109, QStringLiteral("00042")}, {120, QStringLiteral("140524")}});
    // Builds one detail line. Each entry of colunas is a 1-based column that gets a "1", because
    // this bank reports motives as flags by position: the code is the column less 279, so 280 is
    // motive 01, 297 is 18 and 356 is 77.
    const auto detalhe = [](const QString &oc, const QString &nn, std::initializer_list<int> colunas, const QString &credito = {}) {
        QString l = LinhaFixa(400, {{1, QStringLiteral("102")}, {4, QStringLiteral("11222333000181")}, {38, QStringLiteral("SEU") + nn},
                                    {63, nn}, {108, QStringLiteral("4") + oc}, {111, QStringLiteral("140524")}, {117, QStringLiteral("NF") + nn},
                                    {147, QStringLiteral("100524")}, {153, QStringLiteral("0000000010000")}, {254, QStringLiteral("0000000010000")}});
        for (int c : colunas) l[c - 1] = u'1';
        // Index 295 is column 296, so the credit date covers columns 296 to 301, which are motive
        // flags in other occurrences. It is written after the flags and overwrites the one at 297.
        if (!credito.isEmpty()) l.replace(295, 6, credito);
        return l;
    };
    // The settlement (06) has a flag at 280 and a credit date over 297, so only motive 01 may come
    // out. The rejection (51) has no date there, so 297 counts as motive 18.
    const QStringList linhas = {header, detalhe(QStringLiteral("06"), QStringLiteral("0000001"), {280, 297}, QStringLiteral("150524")),
                                detalhe(QStringLiteral("51"), QStringLiteral("0000002"), {297, 356}), detalhe(QStringLiteral("33"), QStringLiteral("0000003"), {}),
                                LinhaFixa(400, {{1, QStringLiteral("9")}})};
    // Reads a file and flattens each title to "number;occurrence;credit date;motives", so whole
    // results compare as string lists. A refused file makes it throw, which the last check relies
    // on.
    const auto ler = [](Nordeste &s, const QByteArray &conteudo) {
        LerRetornoBytes(s.boleto, conteudo);
        QStringList r;
        for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
            const RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
            r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.DataCredito.isZero() ? QString() : t.DataCredito.toString(QStringLiteral("yyyy-MM-dd")),
                             t.DescricaoMotivoRejeicaoComando.join(u'|')}.join(u';');
        }
        return r;
    };
    Nordeste s;
    const QStringList t = ler(s, Bytes(linhas));
    EXPECT_EQ(t, (QStringList{QString::fromUtf8("0000001;toRetornoLiquidado;2024-05-15;01-Falta valor do IOC."),
                              QString::fromUtf8("0000002;toRetornoRegistroRecusado;;18-Vencimento Inválido.|77-Dias vencidos superior ao prazo de devolução."),
                              QStringLiteral("0000003;toRetornoOutrasOcorrencias;;")}));
    // The file's posting date is separate from the credit date of a title, which is 15/05 for the
    // settled one.
    EXPECT_EQ(s.boleto.DataCreditoLanc, Data(2024, 5, 14));
    EXPECT_EQ(s.boleto.Cedente().AgenciaDigito, "0");
    // The header spells the name in capitals without accents, yet the registered name and agency
    // digit must survive the reading.
    EXPECT_EQ(s.boleto.Cedente().Nome, QString::fromUtf8("Padaria São João Ltda"));
    // Each variant is read into a new fixture, since titles from an earlier read would otherwise
    // add up, and must give the same titles as the plain file.
    for (const VarianteRetorno &v : VariantesRetorno(linhas, 2, LinhaFixa(400, {{1, QStringLiteral("7")}}), QStringLiteral("registro tipo \"7\""))) {
        Nordeste outro;
        EXPECT_EQ(ler(outro, v.conteudo), t) << v.nome;
    }
    QStringList outraConta = linhas;
    // Index 32 is column 33, where the seven-digit account starts after the agency and 00. The
    // refusal must come before any title is added, so the list stays empty.
    outraConta[0].replace(32, 7, QStringLiteral("7654321"));
    Nordeste r;
    EXPECT_THROW(ler(r, Bytes(outraConta)), Exception);
    EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);
}

TEST(Nordeste, CodeTables)
{
    Nordeste s;
    const RIDOzBancoClass &b = *s.boleto.Banco().BancoClass();
    EXPECT_EQ(b.CodOcorrenciaToTipo(51), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(3), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroRecusado), "51-Entrada Rejeitada");
    // A member without a code of its own is not described as a confirmed entry.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoProtestado), "");
    // The text depends on the occurrence as well as the code: 0 is "Ocorrencia aceita" for a
    // write-off by file but "Outros Motivos" for a refused command. Codes without a text are
    // zero-filled to two digits, 5 giving 05, and 123 is cut to 12.
    const struct { RIDOzTipoOcorrencia tipo; int codigo; const char *texto; } motivos[] = {
        {toRetornoLiquidado, 15, "15-Titulo pago com cheque"}, {toRetornoLiquidado, 16, "16 - Outros Motivos"},
        {toRetornoBaixaSimples, 5, "05 - Outros Motivos"}, {toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
        {toRetornoComandoRecusado, 0, "00 - Outros Motivos"}, {toRetornoProtestado, 123, "12 - Outros Motivos"},
        {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    };
    for (const auto &m : motivos) EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), QString::fromUtf8(m.texto)) << m.codigo;
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
}

}  // namespace
