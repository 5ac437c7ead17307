/*
 * Builds one bank's boleto component with a fixed beneficiary and a five-title batch, so that
 * tests of different banks can check the same data at their own record positions. The constructor
 * prepares the beneficiary, titulo() adds a filled-in title to the component's list, and lote()
 * combines titulo() with notas() to cover the variations. estado() turns selected fields into one
 * string, which ConferirRemessaRepetida compares before and after building the remittance several
 * times. Everything acts on the component held in b, so titles accumulate from call to call.
 */
#pragma once
// The beneficiary, titles and mixed batch the tests of the banks on Pine's records share: agency
// 0001, account 123456-7, code 12345, operação 1234567, CNPJ 11.222.333/0001-81.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"

template <RIDOzTipoCobranca Tipo>
struct FamiliaPine {
    RIDOzBoleto b;
    QString carteira = QStringLiteral("112");
    explicit FamiliaPine(const QString &cart = QStringLiteral("112")) : carteira(cart)
    {
        // The CNPJ is not assigned here. The values below have to agree with the banks' return
        // fixtures, because the readers refuse a file whose beneficiary differs.
        RIDOzCedente &c = BoletoDoBanco(b, Tipo);
        c.setAgencia(QStringLiteral("0001"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        c.CodigoCedente = QStringLiteral("12345");
        c.Operacao = QStringLiteral("1234567");
    }
    // The title stays in the component's list and the caller adjusts it through the reference. nn
    // also forms two other numbers: "1" gives NF-1 and SEU-1, which shows which of them a bank
    // writes at a position.
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
        t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
        t.EspecieDoc = QStringLiteral("DM");
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado().Numero = QStringLiteral("10");
        t.Sacado().Complemento = QStringLiteral("ap 3");
        t.Sacado().Bairro = QStringLiteral("Centro");
        t.Sacado().Cidade = QStringLiteral("Campinas");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("13010-050");
        return t;
    }
    // Numbering restarts at 1001 for each title, so titles share invoice numbers.
    static void notas(RIDOzTitulo &t, int n)
    {
        for (int i = 1; i <= n; ++i) {
            RIDOzDadosNFe &f = *t.CriarNFeNaLista();
            f.NumNFe = QString::number(1000 + i);
            f.ValorNFe = Valor("10.50");
            f.EmissaoNFe = Data(2024, 4, 30);
            // 31 fixed digits and a 13-digit counter make the 44 digits of an NF-e access key.
            f.ChaveNFe = QStringLiteral("3524041122233300018155001000001") + QString::number(i).rightJustified(13, u'0');
        }
    }
    // 1 registration: one message line, a percentage fine with its date, interest, one invoice;
    // 2 write-off: a fixed fine, two message lines; 3 discount with its date, a guarantor, three
    // invoices; 4 protest in 5 days, six message lines, seven invoices; 5 instruction 94 with three
    // message lines.
    void lote()
    {
        // The tests reach titles and lines by index, so adding a title, message or invoice here
        // shifts their expectations.
        RIDOzTitulo &a = titulo("1", "150.75");
        a.Mensagem = {QStringLiteral("primeira linha")};
        a.CodigoMulta = cmPercentual;
        a.PercentualMulta = Decimal::fromString(u"2.5");
        a.DataMulta = Data(2024, 5, 11);
        a.ValorMoraJuros = Valor("0.05");
        notas(a, 1);
        RIDOzTitulo &w = titulo("2", "80.00");
        w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        w.CodigoMulta = cmValorFixo;
        // With a fixed fine this field carries the amount: Fibra writes 2.5 as 250 cents.
        w.PercentualMulta = Decimal::fromString(u"2.5");
        w.Mensagem = {QStringLiteral("um"), QStringLiteral("dois")};
        RIDOzTitulo &d = titulo("3", "1000.00");
        d.ValorDesconto = Valor("12.34");
        d.DataDesconto = Data(2024, 5, 5);
        d.Sacado().Pessoa = pJuridica;
        d.Sacado().CNPJCPF = QStringLiteral("11.222.333/0001-81");
        d.Sacado().SacadoAvalista.NomeAvalista = QStringLiteral("Avalista Ltda");
        d.Sacado().SacadoAvalista.Pessoa = pJuridica;
        d.Sacado().SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
        d.Sacado().SacadoAvalista.Logradouro = QStringLiteral("Av. Brasil");
        d.Sacado().SacadoAvalista.Numero = QStringLiteral("500");
        d.Sacado().SacadoAvalista.Bairro = QStringLiteral("Jardins");
        d.Sacado().SacadoAvalista.CEP = QStringLiteral("01310-100");
        d.Sacado().SacadoAvalista.Cidade = QStringLiteral("São Paulo");
        d.Sacado().SacadoAvalista.UF = QStringLiteral("SP");
        notas(d, 3);
        RIDOzTitulo &p = titulo("4", "300.00");
        p.setDataProtesto(Data(2024, 5, 15));
        // Six lines exceed the four that Daycoval's message record takes, and the seven invoices
        // below do not divide evenly where Fibra groups them by three (3 + 3 + 1).
        for (int i = 1; i <= 6; ++i) p.Mensagem << QStringLiteral("linha %1").arg(i);
        notas(p, 7);
        RIDOzTitulo &m = titulo("5", "20.00");
        m.Instrucao1 = QStringLiteral("94");
        m.Mensagem = {QStringLiteral("no detalhe"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    }
    // What a writer may not change: every title's and the beneficiary's fields it reads.
    QString estado() const
    {
        // Fines, interest, discounts and dates are outside this comparison; a field has to be
        // appended here to be watched.
        QString s = b.Cedente().Agencia() + b.Cedente().Conta() + b.Cedente().CodigoCedente + b.Cedente().CNPJCPF();
        for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
            const RIDOzTitulo &t = *b.ListadeBoletos()[i];
            s += t.NossoNumero() + t.Carteira() + t.Mensagem.join(u'|') + t.Informativo.join(u'|') + t.Instrucao1 + t.Instrucao2 +
                 QString::number(t.ListaDadosNFe().size()) + t.EspecieDoc + t.ValorDocumento().toString(2) + NomeMembro(t.OcorrenciaOriginal.Tipo);
        }
        return s;
    }
};

// Two runs, and one after a failed run, write the same bytes; the titles and beneficiary unchanged.
template <class F>
void ConferirRemessaRepetida(F &x, int numero)
{
    // Taken before the first build, so a lasting change made by any of the four builds to a field
    // in estado() shows at the end.
    const QString antes = x.estado();
    const QByteArray primeira = x.b.MontarRemessa(numero);
    EXPECT_EQ(x.b.MontarRemessa(numero), primeira);
    // The batch must hold at least one title.
    RIDOzTitulo &ultimo = *x.b.ListadeBoletos()[x.b.ListadeBoletos().Count() - 1];
    const Currency valor = ultimo.ValorDocumento();
    // In cents this has 14 digits, one more than a 13-digit value field holds, so the build must
    // throw.
    ultimo.setValorDocumento(Valor("100000000000.00"));
    EXPECT_THROW(x.b.MontarRemessa(numero), Exception);
    // Restored before the last build, which would otherwise throw too, and before the final state
    // is compared.
    ultimo.setValorDocumento(valor);
    EXPECT_EQ(x.b.MontarRemessa(numero), primeira);
    EXPECT_EQ(x.estado(), antes);
}
