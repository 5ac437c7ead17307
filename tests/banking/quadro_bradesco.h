/*
 * Supplies a filled beneficiary and ready titles for the bank named by the template parameter, so
 * that tests can compare records with known data. The constructor prepares the boleto and its
 * beneficiary; titulo appends a title to the same boleto's list and returns a reference for
 * further changes; lote calls it six times. Titles stay in the order of those calls, so a test
 * that picks one by index depends on that order.
 */
#pragma once
// The beneficiary, titles and mixed batch the tests of the banks on Bradesco's frame share: agency
// 1234-5, account 12345-6, code and convênio 987654, carteira 09.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"

template <RIDOzTipoCobranca Tipo>
struct QuadroBradesco {
    RIDOzBoleto b;
    QuadroBradesco()
    {
        // BoletoDoBanco selects the bank and returns the boleto's own beneficiary by reference, so
        // the assignments below change b directly.
        RIDOzCedente &c = BoletoDoBanco(b, Tipo);
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("987654");
        c.Convenio = QStringLiteral("987654");
    }
    RIDOzTitulo &titulo(const char *nn, const char *valor)
    {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(QString::fromLatin1(nn));
        t.setVencimento(Data(2024, 5, 10));
        t.DataDocumento = Data(2024, 4, 30);
        t.setValorDocumento(Valor(valor));
        // Both document numbers derive from nn, so a record can be traced to its title: "2" gives
        // NF-2 and SEU-2.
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
    // Registration with two message lines, a fine and interest; write-off; discount with a fine held
    // as an amount; protest; command 31; six message lines.
    void lote()
    {
        RIDOzTitulo &a = titulo("2", "150.75");
        a.Mensagem = {QStringLiteral("primeira linha"), QStringLiteral("segunda linha")};
        a.PercentualMulta = Decimal::fromString(u"2.5");
        a.ValorMoraJuros = Valor("0.05");
        RIDOzTitulo &w = titulo("7", "80.00");
        w.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        w.EspecieDoc = QStringLiteral("DMI");
        RIDOzTitulo &d = titulo("1", "1000.00");
        // The discount ends on 5 May, five days before the due date that titulo sets.
        d.ValorDesconto = Valor("12.34");
        d.DataDesconto = Data(2024, 5, 5);
        // The flag turns the 50 below from a rate into an amount: 50.00 on 1000.00, the same as
        // five per cent.
        d.MultaValorFixo = true;
        d.PercentualMulta = Decimal::fromString(u"50");
        d.Sacado().Pessoa = pJuridica;
        RIDOzTitulo &p = titulo("10", "300.00");
        // Five days after the due date of 10 May.
        p.setDataProtesto(Data(2024, 5, 15));
        p.Instrucao1 = QStringLiteral("1");
        RIDOzTitulo &o = titulo("15", "20.00");
        // This type covers other occurrences in general; the specific command comes from elsewhere
        // in the title or the bank's code.
        o.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
        o.Instrucao1 = QStringLiteral("3");
        o.EspecieDoc = QStringLiteral("REC");
        RIDOzTitulo &s = titulo("16", "30.00");
        for (int i = 1; i <= 6; ++i) s.Mensagem << QStringLiteral("linha %1").arg(i);
        s.Instrucao1 = QStringLiteral("3");
        s.Instrucao2 = QStringLiteral("4");
    }
};
