// Pense Bank: Banco do Brasil's slips under its own name: the fixture's slips (its beneficiary box and
// free field, a convênio too long for a barcode refused), Banco do Brasil's files with the name in
// their headers, and Banco do Brasil's returns read the same, refusals naming Pense Bank.
#include "banking/fixture_banco.h"
#include "banking/banks/bancopensebank.h"

namespace {

// The same beneficiary and titles for whichever bank is given as Tipo. The tests fill two of these
// with identical data, so a difference between the files comes from the bank and not from the
// input.
template <RIDOzTipoCobranca Tipo>
struct QuadroPenseBB {
    RIDOzBoleto b;
    QuadroPenseBB()
    {
        RIDOzCedente &c = BoletoDoBanco(b, Tipo);
        c.setAgencia(QStringLiteral("3333"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("5555"));
        c.ContaDigito = QStringLiteral("6");
        c.Convenio = QStringLiteral("123456");
        c.Modalidade = QStringLiteral("19");
    }
    // Returns the title inside the list so a test can go on changing it. The beneficiary must be
    // complete before this call: an empty convênio already makes it throw.
    RIDOzTitulo &titulo(const char *carteira, const char *nn, const char *valor = "150.75")
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(carteira));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("DOC") + QString::fromLatin1(nn);
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Cidade = QStringLiteral("Campinas");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("13010-050");
        return t;
    }
    // A mixed batch: registration with interest and a fine, write-off, discount, protest.
    void lote()
    {
        RIDOzTitulo &a = titulo("17", "1");
        a.ValorMoraJuros = Valor("0.05");
        a.PercentualMulta = Decimal::fromString(u"2");
        RIDOzTitulo &w = titulo("17", "2", "80.00");
        w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        RIDOzTitulo &d = titulo("17", "3", "1000.00");
        d.ValorDesconto = Valor("12.34");
        d.DataDesconto = Data(2024, 5, 5);
        // The protest date is five days after the due date of 10/05/2024 that titulo() sets.
        titulo("17", "4", "300.00").setDataProtesto(Data(2024, 5, 15));
    }
};
using Pense = QuadroPenseBB<cobPenseBankAPI>;
using BrasilPense = QuadroPenseBB<cobBancoDoBrasil>;

// Reads Banco do Brasil's own return files, since Pense Bank is expected to accept them unchanged.
QByteArray retornoBBPense(const char *nome) { return LerBytes(CaminhoFixture(QStringLiteral("bancobrasil"), nome)); }

TEST(PenseBankBoleto, FixtureAndIdentity)
{
    ConferirRegistrosDeclarados(*Pense().b.Banco().BancoClass());
    ConferirCalculoDoFixture(QStringLiteral("pensebank"));
    Pense x;
    RIDOzBanco &b = x.b.Banco();
    EXPECT_EQ(b.BancoClass()->Perfil().Classe, "RIDOzBancoPenseBank");
    // Number and digit are Banco do Brasil's, 001-9. Only the name and the texts built from it
    // tell the two apart.
    EXPECT_EQ(b.Numero(), 1);
    EXPECT_EQ(b.Digito(), 9);
    EXPECT_EQ(b.Nome(), "Pense Bank");
    EXPECT_EQ(b.LocalPagamento(), "Pagar preferencialmente nas agencias do Pense Bank");
    // the agency and account digits are asked for, as in Banco do Brasil's file mode
    x.b.Cedente().ContaDigito.clear();
    x.titulo("17", "1");
    try {
        x.b.MontarRemessa(1);
        // FAIL leaves the test by returning, not by throwing, so the catch below does not swallow
        // it.
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Dígito da conta não informado"))) << e.Message();
    }
    // an empty convênio: Banco do Brasil's message with Pense Bank's name
    Pense y;
    y.b.Cedente().Convenio.clear();
    try {
        // Unlike the missing account digit, the empty convênio is refused while the title is being
        // filled in, before any file is assembled.
        y.titulo("17", "1");
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Pense Bank requer que o Convênio do Cedente seja informado."));
    }
}

TEST(PenseBankRemessa, BancoDoBrasilFilesUnderItsName)
{
    for (RIDOzLayoutRemessa layout : {c400, c240}) {
        Pense p;
        BrasilPense bb;
        // Both sides need the same layout before their batches are compared.
        p.b.LayoutRemessa = bb.b.LayoutRemessa = layout;
        p.lote();
        bb.lote();
        const QStringList lp = LinhasRemessa(p.b, 9), lb = LinhasRemessa(bb.b, 9);
        // Equal counts are asserted first because the loop indexes both lists with the same i.
        ASSERT_EQ(lp.size(), lb.size()) << layout;
        const int largura = layout == c240 ? 240 : 400;
        for (int i = 0; i < lp.size(); ++i) {
            EXPECT_EQ(lp[i].size(), largura) << layout << " " << i;
            // The header is the one line allowed to differ, and it is compared in pieces after the
            // loop.
            if (i == 0) continue;
            EXPECT_EQ(lp[i], lb[i]) << layout << " linha " << i + 1;
        }
        if (layout == c400) {
            // The name takes columns 80 to 94. left(79) covers what comes before it and mid(94),
            // counted from 0, starts at column 95, so the header is compared in full except for
            // the name.
            EXPECT_EQ(Pos(lp[0], 80, 15), QStringLiteral("PENSE BANK").leftJustified(15));
            EXPECT_EQ(lp[0].left(79), lb[0].left(79));
            EXPECT_EQ(lp[0].mid(94), lb[0].mid(94));
        } else {
            // In CNAB 240 the name is 30 columns wide, 103 to 132, which gives the cuts at 102 and
            // 132.
            EXPECT_EQ(Pos(lp[0], 103, 30), QStringLiteral("PENSE BANK").leftJustified(30));
            EXPECT_EQ(lp[0].left(102), lb[0].left(102));
            EXPECT_EQ(lp[0].mid(132), lb[0].mid(132));
        }
        ConferirRepeticaoRemessa(p.b, 9);
    }
}

TEST(PenseBankRetorno, BancoDoBrasilReturnsReadTheSame)
{
    for (const char *nome : {"retorno400.ret", "retorno240.ret"}) {
        Pense p;
        BrasilPense bb;
        ASSERT_EQ(LerRetornoDe(p.b, retornoBBPense(nome)), QString()) << nome;
        ASSERT_EQ(LerRetornoDe(bb.b, retornoBBPense(nome)), QString()) << nome;
        EXPECT_EQ(ResumoTitulos(p.b), ResumoTitulos(bb.b)) << nome;
        // Two empty lists would also compare equal, so at least one title is required for the
        // comparison to mean something.
        EXPECT_GT(p.b.ListadeBoletos().Count(), 0) << nome;
    }
    ConferirVariantes<Pense>(retornoBBPense("retorno240.ret"), {QStringLiteral("Linha 8: registro \"3Y\" desconhecido")});
    const QByteArray r400 = retornoBBPense("retorno400.ret"), r240 = retornoBBPense("retorno240.ret");
    // Agency, account and CNPJ are each changed alone. The first three rows use the CNAB 400 file
    // and the CNPJ row the CNAB 240 one, where it starts at column 19 of the header.
    ConferirRecusas<Pense>({
        {"outro banco", Trocar(r400, 0, 77, "237"), "Arquivo de retorno de banco diferente do Cedente"},
        {"outra agência", Trocar(r400, 0, 27, "9999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outra conta", Trocar(r400, 0, 32, "00009999"), "do arquivo não correspondem aos dados do Cedente"},
        {"outro CNPJ", Trocar(r240, 0, 19, "99888777000161"), "do arquivo não corresponde aos dados do Cedente"},
    });
    Pense lido;
    lido.b.LeCedenteRetorno = true;
    // Account 1 does not match the file's 5555. With LeCedenteRetorno on this is no refusal: the
    // beneficiary takes the file's account, zero-filled to twelve digits.
    lido.b.Cedente().setConta(QStringLiteral("1"));
    ASSERT_EQ(LerRetornoDe(lido.b, r240), QString());
    EXPECT_EQ(lido.b.Cedente().Conta(), "000000005555") << "the file's beneficiary";
}

}  // namespace
