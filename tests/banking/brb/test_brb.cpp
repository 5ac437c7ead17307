// BRB: the fixture's slips through qvr-boleto (the ASBACE key with its retry), the bank's own
// remittance sliced by position, the return reader and its refusals.
#include "banking/fixture_banco.h"
#include "banking/banks/bancobrb.h"
#include "banking/core/banco.h"

namespace {

// Beneficiary whose values can be followed into the key and the records: agency 1 becomes 001,
// account 12345 with digit 6 becomes 0123456, and Modalidade 2 opens the nosso número. Tests build
// a new one when they need an empty title list.
struct Brb {
    RIDOzBoleto boleto;
    Brb()
    {
        RIDOzCedente &c = BoletoDoBanco(boleto, cobBRB);
        c.setAgencia(QStringLiteral("1"));
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.AgenciaDigito = QStringLiteral("0");
        c.Modalidade = QStringLiteral("2");
    }
    // Adds a title to the boleto's own list and returns a reference to it, so fields changed by a
    // test afterwards still reach the remittance.
    RIDOzTitulo &titulo(const QString &nn)
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.DataDocumento = Data(2024, 5, 2);
        t.setNossoNumero(nn);
        t.setVencimento(Data(2024, 5, 10));
        t.setValorDocumento(Valor("150.75"));
        t.SeuNumero = QStringLiteral("SEU") + nn;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("529.982.247-25");
        t.Sacado().Logradouro = QStringLiteral("Quadra 1");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Cidade = QStringLiteral("Brasília");
        t.Sacado().UF = QStringLiteral("DF");
        // Six digits on purpose: the record is expected to fill the postal code with zeros on the
        // right, 70000100.
        t.Sacado().CEP = QStringLiteral("70000-1");
        return t;
    }
};

TEST(Brb, FixtureSlipsThroughTheProgram)
{
    ConferirFixture(QStringLiteral("brb"));
}

TEST(Brb, KeyAndBoxes)
{
    Brb s;
    RIDOzTitulo &t = s.titulo(QStringLiteral("123"));
    // The cast is unchecked and holds only because the constructor selects cobBRB; it is needed to
    // reach MontarChaveASBACE.
    const auto &brb = static_cast<const RIDOzBancoBRB &>(*s.boleto.Banco().BancoClass());
    // 000, agency 001, account with digit 0123456, modality 2, number 000123 and bank 070.
    // left(23) leaves out the check digits that close the key.
    EXPECT_EQ(brb.MontarChaveASBACE(t).left(23), "00000101234562000123070");
    // Skipping 3 + 3 + 7 = 13 characters drops the zeros, agency and account. What remains is the
    // printed nosso número, so the two can't drift apart.
    EXPECT_EQ(s.boleto.Banco().MontarCampoNossoNumero(t), brb.MontarChaveASBACE(t).mid(13));
    // The thousands separator is "." whatever the locale.
    s.boleto.Cedente().setConta(QStringLiteral("987654"));
    EXPECT_EQ(s.boleto.Banco().MontarCampoCodigoCedente(t), "000-001.987.654-6");
    // A blank counts as missing. The key needs this digit, so building the bar code must throw
    // instead of producing a shorter key.
    s.boleto.Cedente().Modalidade = QStringLiteral(" ");
    try {
        s.boleto.Banco().MontarCodigoBarras(t);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Campo Modalidade não informado, impossivel continuar.");
    }
}

TEST(Brb, Remessa)
{
    Brb s;
    for (const RegistroCnab *r : s.boleto.Banco().BancoClass()->RegistrosDeclarados()) EXPECT_EQ(r->conferir(), QString()) << r->nome;
    // The header is checked separately because it is 39 characters wide, while the other records
    // have 400.
    EXPECT_EQ(RIDOzBancoBRB::RegistroCabecalho().conferir(), QString());
    EXPECT_EQ(RIDOzBancoBRB::RegistroCabecalho().largura, 39);
    RIDOzTitulo &a = s.titulo(QStringLiteral("123"));
    a.ValorMoraJuros = Valor("0.50");
    a.PercentualMulta = Decimal::fromString(u"2");
    a.DataLimitePagto = a.Vencimento();               // no room left for the payment limit
    // Due on 10 May, so the protest takes the first instruction as 09 with 10 days. The second
    // slot is taken as well, which is why code 94, seen on the other title, does not appear here.
    a.setDataProtesto(Data(2024, 5, 20));             // 10 calendar days
    a.Instrucao1 = QStringLiteral("77");
    RIDOzTitulo &b = s.titulo(QStringLiteral("124"));
    b.DataLimitePagto = Data(2024, 5, 15);
    b.EspecieDoc = QStringLiteral("np");
    const QByteArray bytes = s.boleto.MontarRemessa(1);
    // Latin-1 maps one byte to one character, so positions hold even after accented letters. The
    // file ends with a line break, which makes split return an empty last item; removeLast drops
    // it.
    QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    l.removeLast();
    ASSERT_EQ(l.size(), 4);
    // After the prefix come agency, account with digit, date, time and a count. The literal time
    // needs a fixed clock in the test environment.
    EXPECT_EQ(l[0], "DCB001075001012345620240514102030000003");
    EXPECT_EQ(l[1].size(), 400);
    EXPECT_EQ(l[3].size(), 400);
    const QString &d = l[1];
    EXPECT_EQ(Pos(d, 1, 26), "01001012345652998224725   ");
    EXPECT_EQ(Pos(d, 27, 35), QString::fromUtf8("JOSÉ DA SILVA").leftJustified(35));
    EXPECT_EQ(Pos(d, 97, 39), QString::fromUtf8("BRASÍLIA       DF700001001SEU123       "));
    // The document date is at 137 to 144 with a four-digit year, and the species at 145 is 21
    // here.
    EXPECT_EQ(Pos(d, 136, 22), "2020520242100020700050");
    EXPECT_EQ(Pos(d, 188, 22), "10052024" "00000000015075");
    EXPECT_EQ(Pos(d, 210, 12), s.boleto.Banco().MontarCampoNossoNumero(a));
    // The last fourteen digits are the interest in cents, 0.50 as 50.
    EXPECT_EQ(Pos(d, 222, 16), "5000000000000050");
    // 09 with 10 days, 01 with 00, then the fine of 2% with two decimals as 00200. The "77" held
    // in Instrucao1 is not written.
    EXPECT_EQ(Pos(d, 276, 13), "09100100" "00200");
    // The species is matched without regard to case: "np" gives 22.
    EXPECT_EQ(Pos(l[2], 145, 2), "22");
    // 94 with the 5 days from 10 to 15 May; the second slot stays at zeros.
    EXPECT_EQ(Pos(l[2], 276, 8), "94050000");
    EXPECT_EQ(Pos(l[3], 1, 1), "9");
    EXPECT_EQ(Pos(l[3], 395, 6), "000004");
    // Titles keep their instructions; the file is the same twice.
    EXPECT_EQ(a.Instrucao1, "77");
    EXPECT_EQ(b.Instrucao2, "");
    EXPECT_EQ(s.boleto.MontarRemessa(1), bytes);
}

QStringList retornoBrb()
{
    // Builds one detail from position and text pairs, positions counted from 1. nn.mid(4, 3) takes
    // the end of the sequence, so 200012307083 gives "123" and the title gets SEU123 and DOC123.
    const auto detalhe = [](const QString &oc, const QString &nn, const QString &recebido) {
        return LinhaFixa(400, {{1, QStringLiteral("1")}, {71, nn}, {93, QStringLiteral("SEU") + nn.mid(4, 3)}, {109, oc},
                               {111, QStringLiteral("14052024")}, {129, QStringLiteral("DOC") + nn.mid(4, 3)}, {149, QStringLiteral("10052024")},
                               {157, QStringLiteral("0000000015075")}, {258, recebido}});
    };
    // Header with bank 070 at 77 and the file date at 95, then a registration, a settlement and
    // code 55, which has no type of its own, and the trailer.
    return {LinhaFixa(400, {{1, QStringLiteral("02RETORNO")}, {77, QStringLiteral("070")}, {95, QStringLiteral("13052024")}}),
            detalhe(QStringLiteral("02"), QStringLiteral("200012307083"), QStringLiteral("0000000000000")),
            detalhe(QStringLiteral("06"), QStringLiteral("200012407080"), QStringLiteral("0000000015075")),
            detalhe(QStringLiteral("55"), QStringLiteral("200012507087"), QStringLiteral("0000000000000")),
            LinhaFixa(400, {{1, QStringLiteral("9")}})};
}

TEST(Brb, Retorno)
{
    // Reads the bytes into s and flattens each title to one string, so that whole results can be
    // compared at once. A refused file leaves through the exception.
    const auto ler = [](Brb &s, const QByteArray &conteudo) {
        LerRetornoBytes(s.boleto, conteudo);
        QStringList r;
        for (int i = 0; i < s.boleto.ListadeBoletos().Count(); ++i) {
            const RIDOzTitulo &t = *s.boleto.ListadeBoletos()[i];
            r << QStringList{t.NossoNumero(), NomeMembro(t.OcorrenciaOriginal.Tipo), t.SeuNumero.trimmed(), t.ValorRecebido.toString(2),
                             t.DataOcorrencia.toString(QStringLiteral("yyyy-MM-dd"))}.join(u';');
        }
        return r;
    };
    Brb s;
    // This result is also the reference for the variants further down.
    const QStringList t = ler(s, Bytes(retornoBrb()));
    EXPECT_EQ(t, (QStringList{"200012307083;toRetornoRegistroConfirmado;SEU123;0.00;2024-05-14",
                              "200012407080;toRetornoLiquidado;SEU124;150.75;2024-05-14",
                              "200012507087;toRetornoOutrasOcorrencias;SEU125;0.00;2024-05-14"}));
    EXPECT_EQ(s.boleto.DataArquivo, Data(2024, 5, 13));
    // The occurrence keeps the code of the file.
    QStringList semRegistro = retornoBrb();
    // replace counts from 0, so 108 is position 109, the occurrence code of the first title.
    semRegistro[1].replace(108, 2, QStringLiteral("05"));
    Brb c;
    ler(c, Bytes(semRegistro));
    const struct { const char *codigo; RIDOzTipoOcorrencia tipo; } codigos[] = {
        {"05", toRetornoLiquidadoSemRegistro}, {"06", toRetornoLiquidado}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c.boleto.ListadeBoletos()[i]->OcorrenciaOriginal.Tipo, codigos[i].tipo) << i;
        // 05 and 06 are both settlements; the code read from the file must survive beside the
        // type.
        EXPECT_EQ(c.boleto.ListadeBoletos()[i]->OcorrenciaOriginal.CodigoBanco(), QLatin1String(codigos[i].codigo)) << i;
    }
    // Every variant must give the same titles as the plain file. Where one names a warning, such
    // as the unknown record type 4, the warning must be among AvisosRetorno.
    for (const VarianteRetorno &v : VariantesRetorno(retornoBrb(), 2, LinhaFixa(400, {{1, QStringLiteral("4")}}),
                                                     QStringLiteral("registro tipo \"4\" desconhecido"))) {
        Brb outro;
        EXPECT_EQ(ler(outro, v.conteudo), t) << v.nome;
        EXPECT_TRUE(v.aviso.isEmpty() || outro.boleto.AvisosRetorno().join(u'\n').contains(v.aviso)) << v.nome;
    }
    // A file of another bank is refused before any title is read.
    QStringList outro = retornoBrb();
    // Offset 76 is position 77, where the reader expects 070.
    outro[0].replace(76, 3, QStringLiteral("756"));
    Brb r;
    EXPECT_THROW(ler(r, Bytes(outro)), Exception);
    EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);
}

}  // namespace
