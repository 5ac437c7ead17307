// Return files as the banks wrote them (tests/finance/slips/retornos, see its README), and the bank
// files the bank tests keep where no real one is here, each read by its bank's reader: the file's
// layout, how many titles it gives, and one title's occurrence, amount paid, interest, tariff and
// nosso número as the file's own positions hold them.
#include "banking/fixture_banco.h"

namespace {

struct LeituraReal {
    const char *membro;   // the bank the desk's account selects
    const char *arquivo;  // from the repository's root
    int layout;
    int titulos;
    int indice;  // the title of the row, 0-based
    RIDOzTipoOcorrencia ocorrencia;
    const char *pago, *juros, *tarifa, *nossoNumero;
    const char *recusa = nullptr;  // the file is refused with this text
};

// What the desk takes as paid: the layout's paid field, else the credit.
Currency pagoLido(const RIDOzTitulo &t) { return t.ValorPago > Currency() ? t.ValorPago : t.ValorRecebido; }

QByteArray bytesReais(const char *arquivo)
{
    return LerBytes(qEnvironmentVariable("QVR_SOURCE_DIR") + u'/' + QLatin1String(arquivo));
}

RIDOzBoleto &boletoDe(RIDOzBoleto &b, const LeituraReal &k)
{
    b.Banco().setTipoCobranca(static_cast<RIDOzTipoCobranca>(MembroPorNome<RIDOzTipoCobranca>(QString::fromLatin1(k.membro))));
    // the file's own beneficiary: what is checked here is the reading of its titles
    b.LeCedenteRetorno = true;
    b.TrocaBancoPeloRetorno = false;
    return b;
}

void conferirLeitura(const LeituraReal &k)
{
    const bool mostrar = qEnvironmentVariableIsSet("QVR_MOSTRAR_RETORNOS");
    SCOPED_TRACE(k.arquivo);
    RIDOzBoleto b;
    const QString erro = LerRetornoDe(boletoDe(b, k), bytesReais(k.arquivo));
    if (k.recusa) {
        EXPECT_TRUE(erro.contains(QString::fromUtf8(k.recusa))) << erro;
        EXPECT_EQ(b.ListadeBoletos().Count(), 0);
        return;
    }
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(b.LayoutRemessa == c240 ? 240 : 400, k.layout);
    const TListadeBoletos &l = b.ListadeBoletos();
    if (mostrar)
        for (int i = 0; i < l.Count(); ++i)
            std::cerr << k.arquivo << " " << i << " " << NomeMembro(l[i]->OcorrenciaOriginal.Tipo).toStdString() << " "
                      << pagoLido(*l[i]).toString(2).toStdString() << " " << l[i]->ValorMoraJuros.toString(2).toStdString() << " "
                      << l[i]->ValorDespesaCobranca.toString(2).toStdString() << " " << l[i]->NossoNumero().toStdString() << "\n";
    ASSERT_EQ(l.Count(), k.titulos);
    const RIDOzTitulo &t = *l[k.indice];
    EXPECT_EQ(NomeMembro(t.OcorrenciaOriginal.Tipo), NomeMembro(k.ocorrencia));
    EXPECT_EQ(pagoLido(t), Valor(k.pago));
    EXPECT_EQ(t.ValorMoraJuros, Valor(k.juros));
    EXPECT_EQ(t.ValorDespesaCobranca, Valor(k.tarifa));
    EXPECT_EQ(t.NossoNumero(), QLatin1String(k.nossoNumero));
}

const LeituraReal casosReais[] = {
        // the banks' own files
        {"cobBancoDoBrasil", "tests/finance/slips/retornos/CBR64310.RET", 400, 26, 0, toRetornoLiquidado, "90.64", "0.00", "5.00", "0000000003"},
        {"cobBancoDoBrasil", "tests/finance/slips/retornos/CNAB240.RET", 240, 35, 0, toRetornoLiquidadoSemRegistro, "344.00", "0.09", "1.03", "0000020673"},
        {"cobSantander", "tests/finance/slips/retornos/CNAB240SANTANDER.RET", 240, 2, 1, toRetornoLiquidado, "10.00", "0.00", "0.00", "000000000140"},
        {"cobSicred", "tests/banking/sicredi/CNAB240SICREDI.ret", 240, 2, 1, toRetornoDebitoTarifas, "0.00", "0.00", "3.80", "172000595"},
        // Itaú's paid field is the credit, net of the tariff beside it
        {"cobItau", "tests/finance/slips/retornos/CNAB400ITAU.RET", 400, 52, 40, toRetornoLiquidado, "49.77", "1.02", "2.10", "00003136"},
        {"cobBRB", "tests/banking/brb/CNAB400BANCOBRASILIA.ret", 400, 1, 0, toRetornoLiquidadoSemRegistro, "264.92", "0.00", "0.00", "107851907015"},
        {"cobBancoDoNordeste", "tests/banking/nordeste/CNAB400BANCONORDESTE.ret", 400, 1, 0, toRetornoLiquidado, "175.00", "0.00", "2.60", "0000011"},
        {"cobBanrisul", "tests/banking/banrisul/CNAB400BANRISUL.ret", 400, 1, 0, toRetornoLiquidado, "1450.00", "0.00", "1.60", "2283256350"},
        {"cobBradesco", "tests/finance/slips/retornos/CNAB400BRADESCO.RET", 400, 6, 0, toRetornoRegistroConfirmado, "1450.00", "0.00", "1.60", "00000000030"},
        // the bank's model return of its layout 1.1 (the number in twenty at 57-76, the operation at 77-78)
        {"cobCrediSIS", "tests/banking/credisis/retorno400-v11-modelo.ret", 400, 1, 0, toRetornoRegistroConfirmado, "0.00", "0.00", "0.00", "09710002009871000149"},
        // the bank's older layout, on Banco do Brasil's positions: no occurrence at 109-110
        {"cobCrediSIS", "tests/finance/slips/retornos/CNAB400CREDISIS.RET", 400, 1, 0, toRetornoOutrasOcorrencias, "444.00", "0.00", "0.00", "00005005001"},
        {"cobSantander", "tests/finance/slips/retornos/CNAB400SANTANDER.RET", 400, 52, 40, toRetornoLiquidado, "47.67", "1.02", "2.10", "000000000313"},
        // a Unicred central's file as Banco do Brasil writes it: no nosso número in either form's field
        {"cobBancoDoBrasil", "tests/finance/slips/retornos/CNAB400UNICRED.RET", 400, 1, 0, toRetornoLiquidado, "444.00", "0.00", "1.60", "00000"},
        // the bank tests' files where no file of the bank is kept: Pine's paid field holds the
        // interest it repeats at 267; Fibra's header of zeros
        {"cobBancoPine", "tests/banking/pine/retorno400.ret", 400, 4, 1, toRetornoLiquidado, "101.50", "1.50", "0.00", "0000000002"},
        {"cobBancoPineBradesco", "tests/banking/pine/retorno400.ret", 400, 4, 1, toRetornoLiquidado, "101.50", "1.50", "0.00", "00000000002"},
        {"cobBancoFibra", "tests/banking/fibra/retorno400.ret", 400, 4, 0, toRetornoEntradaConfirmadaNaCip, "0.00", "1.50", "2.50", "0000000001"},
        {"cobBancoFibra", "tests/banking/fibra/retorno400.ret", 400, 4, 1, toRetornoLiquidado, "101.50", "1.50", "2.50", "0000000002"},
        {"cobCrediSIS", "tests/banking/credisis/retorno400.ret", 400, 5, 1, toRetornoLiquidado, "151.75", "1.00", "1.00", "12345600002"},
        {"cobBanese", "tests/banking/banese/retorno240.ret", 240, 5, 1, toRetornoLiquidado, "151.75", "1.00", "1.00", "000000002"},
        // headers cut short by the bank (the name not padded): refused naming the line and position
        {"cobBancoCECRED", "tests/finance/slips/retornos/CNAB240AILOS.RET", 240, 0, 0, toTipoOcorrenciaNenhum, "", "", "", "", "na posição 143"},
        {"cobBancoob", "tests/finance/slips/retornos/CNAB240SICOOB.RET", 240, 0, 0, toTipoOcorrenciaNenhum, "", "", "", "", "na posição 143"},
        // the same files in the folders of the banks that read them as their own: Athena Bradesco
        // reads Bradesco's files, Pense Bank Banco do Brasil's, and Sicoob's header with the name
        // padded back to its thirty positions (every other byte the bank's)
        {"cobBancoAthenaBradesco", "tests/banking/athena/CNAB400BRADESCO.ret", 400, 6, 0, toRetornoRegistroConfirmado, "1450.00", "0.00", "1.60", "00000000030"},
        {"cobPenseBankAPI", "tests/banking/pensebank/CBR64310.ret", 400, 26, 0, toRetornoLiquidado, "90.64", "0.00", "5.00", "0000000003"},
        // Bradesco's file with Pine's header and the folder's titles: Pine's own number in zeros at 63,
        // the slip's at 95 (see the folder's retornos.py)
        {"cobBancoPineBradesco", "tests/banking/pinebradesco/CNAB400PINEBRADESCO.ret", 400, 6, 3, toRetornoLiquidado, "152.25", "1.50", "0.00", "00000000000"},
        {"cobBancoob", "tests/banking/sicoob/CNAB240SICOOB.ret", 240, 3, 0, toRetornoLiquidado, "2.00", "0.00", "1.70", "0000008"},
};

}  // namespace

TEST(RetornosReais, EachBanksFileReadAsTheBankWroteIt)
{
    for (const LeituraReal &k : casosReais) conferirLeitura(k);
}

// A file that came cut short (a download or a copy ended early) has lost its trailer: its last line,
// a title's, would have been taken as the trailer and left out, and the titles after the cut never
// read, with the file told as read. Each real file, cut before its trailer and cut in the middle
// of its last title's line, is refused whole, naming what is missing.
TEST(RetornosReais, AFileCutShortIsRefusedWhole)
{
    for (const LeituraReal &k : casosReais) {
        if (k.recusa) continue;
        SCOPED_TRACE(k.arquivo);
        QByteArray inteiro = bytesReais(k.arquivo);
        while (inteiro.endsWith('\n') || inteiro.endsWith('\r') || inteiro.endsWith(' ')) inteiro.chop(1);
        const QByteArray semTrailer = inteiro.left(inteiro.lastIndexOf('\n') + 1);
        QByteArray cortado = semTrailer;
        while (cortado.endsWith('\n') || cortado.endsWith('\r')) cortado.chop(1);
        cortado.chop(k.layout / 2);
        for (const QByteArray &bytes : {semTrailer, cortado}) {
            RIDOzBoleto b;
            const QString erro = LerRetornoDe(boletoDe(b, k), bytes);
            EXPECT_TRUE(erro.contains(QString::fromUtf8("está incompleto"))) << erro.toStdString();
            EXPECT_TRUE(erro.contains(QString::fromUtf8("registro final (trailer)"))) << erro.toStdString();
            EXPECT_EQ(b.ListadeBoletos().Count(), 0);
        }
    }
}

// A CNAB 240 file with a line of another bank among its own (files joined, or a title edited in):
// each real file with its second line's bank code changed is refused whole, naming the line and
// both banks, before any title is read.
TEST(RetornosReais, ALineOfAnotherBankInACnab240FileIsRefusedWhole)
{
    int lidos = 0;
    for (const LeituraReal &k : casosReais) {
        if (k.recusa || k.layout != 240) continue;
        SCOPED_TRACE(k.arquivo);
        QByteArray bytes = bytesReais(k.arquivo);
        const qsizetype segunda = bytes.indexOf('\n') + 1;
        ASSERT_GT(segunda, 0);
        const QByteArray banco = bytes.left(3);
        const QByteArray outro = banco == "999" ? "998" : "999";
        bytes.replace(segunda, 3, outro);
        RIDOzBoleto b;
        const QString erro = LerRetornoDe(boletoDe(b, k), bytes);
        EXPECT_TRUE(erro.contains(QStringLiteral("traz na linha 2 um registro do banco %1, e o cabeçalho é do banco %2")
                                      .arg(QLatin1String(outro), QLatin1String(banco))))
            << erro.toStdString();
        EXPECT_EQ(b.ListadeBoletos().Count(), 0);
        ++lidos;
    }
    EXPECT_GE(lidos, 5);
}

// A CNAB 400 file with a title of another beneficiary among its own (its CPF or CNPJ at 4-17 another):
// each real file whose titles state their beneficiary, with its second such title's changed, is
// refused whole, naming both lines, before any title is read.
TEST(RetornosReais, ATitleOfAnotherBeneficiaryInACnab400FileIsRefusedWhole)
{
    int lidos = 0;
    for (const LeituraReal &k : casosReais) {
        if (k.recusa || k.layout != 400) continue;
        QByteArray bytes = bytesReais(k.arquivo);
        // the lines that state the beneficiary: a title record, type 01 or 02, digits
        std::vector<qsizetype> titulos;
        for (qsizetype p = bytes.indexOf('\n') + 1; p > 0 && p + 17 <= bytes.size(); p = bytes.indexOf('\n', p) + 1) {
            const QByteArray l = bytes.mid(p, 17);
            if (l.startsWith("101") || l.startsWith("102")) {
                bool digitos = true;
                for (const char c : l.mid(3)) digitos = digitos && c >= '0' && c <= '9';
                if (digitos && l.mid(3).toLongLong() != 0) titulos.push_back(p);
            }
        }
        if (titulos.size() < 2) continue;
        SCOPED_TRACE(k.arquivo);
        const QByteArray outro = bytes.mid(titulos[1] + 3, 14) == "99888777000166" ? "99888777000247" : "99888777000166";
        bytes.replace(titulos[1] + 3, 14, outro);
        RIDOzBoleto b;
        const QString erro = LerRetornoDe(boletoDe(b, k), bytes);
        EXPECT_TRUE(erro.contains(QStringLiteral("um título do beneficiário de CPF/CNPJ %1").arg(QLatin1String(outro))))
            << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("todos os títulos de um retorno são do mesmo beneficiário"))) << erro.toStdString();
        EXPECT_EQ(b.ListadeBoletos().Count(), 0);
        ++lidos;
    }
    EXPECT_GE(lidos, 5);
}
