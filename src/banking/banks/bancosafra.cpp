/*
 * Describes Safra's slips, remittance files and return files as data, and adds the code that the
 * data cannot express. Small helpers format the agency, account and nosso número; functions build
 * the 400 and 240 column records as lists of fields whose lambdas pull values from the title, the
 * beneficiary and the running export. One declaration gathers the profile, digit rule, free field
 * and layouts, is built once and is shared by the bank objects. The class methods at the end
 * complete the nosso número and read returns, checking the beneficiary before the detail lines are
 * read. Field lists count columns from 1, while the mid() calls of the readers count from 0.
 */
#include "banking/banks/bancosafra.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// In Qt's date patterns capital MM is the month and small mm the minutes, so the case matters. 5
// March 2024 gives "050324".
QString ddmmaaSafra(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// Keeps the last five characters and pads on the left with zeros: agency "123" becomes "00123".
// The 400 records use this form without looking at the separate agency digit.
QString agencia5Safra(const RIDOzCedente &c) { return c.Agencia().right(5).rightJustified(5, u'0'); }
// Always nine characters, eight of account and one of digit, which the 400 records and the barcode
// count on. Account "12345" with digit "6" gives "000123456", and an empty digit becomes "0".
QString contaDigitoSafra(const RIDOzCedente &c)
{
    return c.Conta().rightJustified(8, u'0').left(8) + c.ContaDigito.rightJustified(1, u'0').left(1);
}
QString nossoNumero9Safra(const RIDOzTitulo &t) { return t.NossoNumero().right(9).rightJustified(9, u'0'); }
// The agency of the barcode's free field, with its digit: four digits and the digit when one is
// given, else the five digits as stored.
QString agenciaComDigitoSafra(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    // Passing through a number drops the leading zeros, so an agency stored as "00123" still fits
    // in four digits: with digit "4" it gives "01234". An agency above 9999, or a digit of more
    // than one figure, raises the error instead of shifting the rest of the barcode.
    const RIDOzCedente &c = b.Cedente();
    const QString digito = OnlyNumber(c.AgenciaDigito);
    if (digito.isEmpty()) return agencia5Safra(c);
    const QString agencia = QString::number(OnlyNumber(c.Agencia()).toLongLong());
    if (agencia.size() > 4 || digito.size() > 1)
        throw ERegistroCnab(QStringLiteral("%1: a agência \"%2\" com o dígito \"%3\" não cabe nas 5 posições do código de barras do %4")
                                .arg(IdentificarTitulo(&t, b.Boleto().ListadeBoletos().IndexOf(&t)), c.Agencia(), c.AgenciaDigito, b.NomeNasMensagens()));
    return agencia.rightJustified(4, u'0') + digito;
}
QString movimentoSafra(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
int instrucao3Safra(const RIDOzTitulo &t) { return LeituraRetorno::Inteiro(t.Instrucao3); }
// The number is requested from the execution while the record is being written, so it follows the
// order in which the records are produced. The header does not use this field and has 000001
// fixed.
CampoRegistro sequenciaSafra() { return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true); }
CampoRegistro remessa3Safra(int inicio)
{
    return Numerico(inicio, 3, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true);
}

RegistroCnab cabecalho400Safra()
{
    // Agency and account together fill columns 27 to 40, fourteen characters. The return reader
    // takes the same columns as the company code, so the beneficiary code it compares has this
    // width too.
    RegistroCnab r{QStringLiteral("Safra 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Texto(27, 5, QStringLiteral("agência"), [](C c) { return agencia5Safra(c.cedente); }),
        Texto(32, 9, QStringLiteral("conta"), [](C c) { return contaDigitoSafra(c.cedente); }),
        Brancos(41, 6),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("422")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("BANCO SAFRA"); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaSafra(c.execucao.Agora()); }),
        Brancos(101, 291), remessa3Safra(392), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// The fine, for a registration with the fine instruction 16; the abatement otherwise.
QString multaOuAbatimentoSafra(C c)
{
    // Columns 206 to 218 carry one of two contents of the same width. The fine takes 6 digits of
    // date, 4 of rate in hundredths of a percent and 3 zeros: 2% from 15 March 2024 gives
    // "1503240200000". Without movement 01, a positive rate and instruction 16 in first or second
    // place, the abatement goes in as 13 digits of cents.
    const RIDOzTitulo &t = *c.titulo;
    const bool multa = movimentoSafra(c) == QLatin1String("01") && t.PercentualMulta > Decimal() &&
                       (t.Instrucao1.left(2) == QLatin1String("16") || t.Instrucao2.left(2) == QLatin1String("16"));
    if (!multa) return TextoCentavos(t.ValorAbatimento).rightJustified(13, u'0');
    const QString percentual = PercentualX100(t.PercentualMulta);
    // The rate has four digits, so 99.99% is the largest that fits. A rate of 100% would need five
    // and would push the record out of its columns, hence the error.
    if (percentual.size() > 4)
        throw ERegistroCnab(QStringLiteral("%1: a multa de %2% não cabe nas 4 posições do registro")
                                .arg(IdentificarTitulo(&t, c.boleto.ListadeBoletos().IndexOf(&t)), t.PercentualMulta.toShortString()));
    return ddmmaaSafra(t.DataMulta) + percentual.rightJustified(4, u'0') + QStringLiteral("000");
}

// The fields must cover columns 1 to 400 without gap or overlap, because the receiver finds values
// by position alone. When a width changes, the start of the next field or a neighbouring blank
// filler has to change with it.
RegistroCnab detalhe400Safra()
{
    RegistroCnab r{QStringLiteral("Safra 400: detalhe"), 400, false, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(18, 5, QStringLiteral("agência"), [](C c) { return agencia5Safra(c.cedente); }),
        Texto(23, 9, QStringLiteral("conta"), [](C c) { return contaDigitoSafra(c.cedente); }),
        Brancos(32, 6),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(63, 9, QStringLiteral("nosso número"), [](C c) { return nossoNumero9Safra(*c.titulo); }),
        Brancos(72, 14),
        Texto(86, 6, QStringLiteral("data dos juros"), [](C c) { return c.titulo->DataMoraJuros > TDateTime() ? ddmmaaSafra(c.titulo->DataMoraJuros) : QString(); }),
        Brancos(92, 10), Fixo(102, 3, QStringLiteral("000")), Brancos(105, 1),
        Numerico(106, 2, QStringLiteral("instrução 3"), [](C c) { return QString::number(instrucao3Safra(*c.titulo)); }, true),
        Texto(108, 1, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }),
        Texto(109, 2, QStringLiteral("movimento"), movimentoSafra),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaSafra(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 8, QStringLiteral("42200000")),
        CampoRegistro{148, 2, FormatoCampo::Direita, QStringLiteral("espécie"), [](C c) {
            // Letters are turned into the codes of the 400 layout, and a value outside the table
            // passes through unchanged, so a title that already holds "01" keeps it. The 240
            // layout has its own table with different codes: DM is 01 here and 02 there.
            static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};
            const QString e = c.titulo->EspecieDoc.trimmed();
            return m.value(e, e); }, {}, false},
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atNao ? QStringLiteral("N") : QStringLiteral("A"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaSafra(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return instrucao3Safra(*c.titulo) >= 1 ? QStringLiteral("10") : c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return c.titulo->DataDesconto > TDateTime() ? ddmmaaSafra(c.titulo->DataDesconto) : QStringLiteral("000000"); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        CampoRegistro{206, 13, FormatoCampo::Brancos, QStringLiteral("multa ou abatimento"), multaOuAbatimentoSafra, {}, true},
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
            return c.titulo->Sacado().Pessoa == pFisica ? QStringLiteral("01") : c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("02") : QStringLiteral("03"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 10, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Brancos(325, 2),
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return c.titulo->Sacado().CEP; }),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(382, 7), Fixo(389, 3, QStringLiteral("422")), remessa3Safra(392), sequenciaSafra(),
    };
    return r;
}

// The record name is a parameter because Trailer400 hands this same trailer to other callers.
// Count and amount come from the totals kept by the execution, so the trailer is meaningful only
// after the details have been written.
RegistroCnab rodape400Safra(const QString &nome)
{
    RegistroCnab r{nome, 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("9")), Brancos(2, 367),
        Numerico(369, 8, QStringLiteral("títulos"), [](C c) { return QString::number(c.execucao.QtdRegsCobranca); }, true),
        Numerico(377, 15, QStringLiteral("valor dos títulos"), [](C c) { return TextoCentavos(c.execucao.VlrRegsCobranca); }, true),
        remessa3Safra(392), sequenciaSafra(),
    };
    return r;
}

// ----- CNAB 240

QString ddmmaaaaSafra(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
QString inscricaoSafra(const RIDOzCedente &c) { return c.TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }
// A person type that is neither of the two known ones becomes 9. In the 400 detail the same case
// is written as 03, and its codes have two digits instead of one.
QString pessoaSafra(RIDOzPessoa p) { return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }

// The beneficiary's bank identification of the headers and segment P from `inicio`: agency (zeros on
// the right), its digit, account and its digit.
QList<CampoRegistro> contaSafra240Safra(int inicio)
{
    return {
        CampoRegistro{inicio, 5, FormatoCampo::ZerosDireita, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia(); }, {}, true},
        CampoRegistro{inicio + 5, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }, {}, true},
        Numerico(inicio + 6, 12, QStringLiteral("conta"), [](C c) { return c.cedente.Conta(); }, true),
        CampoRegistro{inicio + 18, 1, FormatoCampo::Direita, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }, {}, true},
    };
}

// Returns the file header followed by the batch header. The two look alike but are not aligned:
// the CNPJ has 14 digits in the first and 15 in the second, so everything from the beneficiary
// code to the name sits one column further right in the batch header.
QList<RegistroCnab> cabecalho240Safra()
{
    RegistroCnab a{QStringLiteral("Safra 240: header de arquivo"), 240, true, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("42200000")), Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoSafra(c.cedente); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(33, 20, QStringLiteral("código do cedente"), [](C c) { return c.cedente.CodigoCedente; }, true),
    };
    a.campos += contaSafra240Safra(53);
    a.campos += QList<CampoRegistro>{
        Brancos(72, 1),
        Texto(73, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("BANCO SAFRA S/A"); }),
        Brancos(133, 10),
    };
    // The shared block fills the gap between the blanks that end at column 142 and the fixed text
    // at 167, that is, columns 143 to 166.
    a.campos += GeracaoArquivo240();
    a.campos += QList<CampoRegistro>{Fixo(167, 5, QStringLiteral("01600")), Brancos(172, 69)};
    RegistroCnab l{QStringLiteral("Safra 240: header de lote"), 240, true, {}, {}};
    l.campos = {
        Fixo(1, 13, QStringLiteral("42200011R01  ")),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoSafra(c.cedente); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(34, 20, QStringLiteral("código do cedente"), [](C c) { return c.cedente.CodigoCedente; }, true),
    };
    l.campos += contaSafra240Safra(54);
    l.campos += QList<CampoRegistro>{
        Brancos(73, 1),
        Texto(74, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaSafra(c.execucao.Agora()); }),
        Texto(200, 8, QStringLiteral("data do crédito"), [](C c) { return c.boleto.DataCreditoLanc > TDateTime() ? ddmmaaaaSafra(c.boleto.DataCreditoLanc) : QStringLiteral("00000000"); }),
        Brancos(208, 33),
    };
    return {a, l};
}

// The portfolio kind of the beneficiary: its code and its slot (0 to 3) in the batch trailer.
int tipoCarteiraSafra(const RIDOzCedente &c)
{
    switch (c.CaracTitulo) {
    case tcVinculada: return 1;
    case tcCaucionada: return 2;
    case tcDescontada: return 3;
    default: return 0;
    }
}

QList<RegistroCnab> rodape240Safra()
{
    RegistroCnab l{QStringLiteral("Safra 240: trailer de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 8, QStringLiteral("42200015")), Brancos(9, 9),
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
    };
    // Each slot takes 23 columns, 6 for the count and 17 for the amount, so counts start at 24,
    // 47, 70 and 93. The last amount runs from 99 to 115, which is why the blanks begin at 116.
    // The lambdas capture k by value because they run after the loop has ended.
    for (int k = 0; k < 4; ++k) {
        // Every title of the file is of the beneficiary's one kind.
        l.campos += Numerico(24 + 23 * k, 6, QStringLiteral("títulos"), [k](C c) {
            return tipoCarteiraSafra(c.cedente) == k ? QString::number(c.execucao.QtdRegsCobranca) : QString(); }, true);
        l.campos += Numerico(30 + 23 * k, 17, QStringLiteral("valor"), [k](C c) {
            return tipoCarteiraSafra(c.cedente) == k ? TextoCentavos(c.execucao.VlrRegsCobranca) : QString(); }, true);
    }
    l.campos += Brancos(116, 125);
    RegistroCnab a{QStringLiteral("Safra 240: trailer de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("42299999")), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
        Numerico(24, 6, QStringLiteral("registros do arquivo"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
        Fixo(30, 6, QStringLiteral("000000")), Brancos(36, 205),
    };
    return {l, a};
}

QList<CampoRegistro> inicioSegmentoSafra(const QString &letra) { return InicioSegmento240(QStringLiteral("42200013"), letra); }
// Decides whether segments Q and R are written. Segment P has no such condition, so a command
// other than a registration, such as a change to an existing title, sends its P line without the
// payer and fine lines.
bool registroSafra(C c) { return movimentoSafra(c) == QLatin1String("01"); }

QString especie240Safra(const QString &e)
{
    // Accepts the letters or a code already in this layout's numbering: "DM" gives "02", and "02"
    // stays "02". Anything else, an empty value included, throws, so one title with an unknown
    // kind stops the export rather than going out with a wrong code.
    static const QHash<QString, QString> m = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"},
                                              {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
    const QString t = e.trimmed();
    if (m.contains(t)) return m.value(t);
    if (QStringList{"02", "04", "12", "13", "17", "20", "97", "98"}.contains(t.toUpper())) return t;
    throw Exception(QStringLiteral("Espécie de documento informada incorretamente!"));
}

// The protest code and days of segment P, worked out on a copy of the title's instruction 1.
QString protesto240Safra(const RIDOzTitulo &t)
{
    // One digit of code and two of days. Five calendar days with no usable instruction 1 give
    // "105", and five business days "205"; an instruction 1 from the list is kept and wins over
    // the type of days. Without both a protest date and a positive number of days the result is
    // "300".
    if (t.DataProtesto() > TDateTime() && t.DiasDeProtesto() > 0) {
        QString i1 = t.Instrucao1.trimmed();
        if (!QStringList{"1", "2", "4", "5", "8", "9"}.contains(i1, Qt::CaseInsensitive))
            i1 = t.TipoDiasProtesto() == diCorridos ? QStringLiteral("1") : t.TipoDiasProtesto() == diUteis ? QStringLiteral("2") : QStringLiteral("0");
        return i1.left(1) + QString::number(t.DiasDeProtesto()).rightJustified(2, u'0');
    }
    return QStringLiteral("300");
}

QString codigoJurosSafra(const RIDOzTitulo &t)
{
    // No interest amount gives 3, whatever mora code the title has. With an amount, an empty code
    // means 1, the amount per day. Segment P asks this function again when writing the interest,
    // so the code and the format of the value stay in agreement.
    if (!(t.ValorMoraJuros > Currency())) return QStringLiteral("3");
    return t.CodigoMora().isEmpty() ? QStringLiteral("1") : t.CodigoMora().left(1);
}

RegistroCnab segmentoPSafra()
{
    RegistroCnab r{QStringLiteral("Safra 240: segmento P"), 240, false, inicioSegmentoSafra(QStringLiteral("P")), {}};
    r.campos += contaSafra240Safra(18);
    r.campos += QList<CampoRegistro>{
        Brancos(37, 1),
        Texto(38, 20, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }),
        CampoRegistro{58, 1, FormatoCampo::Direita, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, {}, true},
        Texto(59, 1, QStringLiteral("tipo de carteira"), [](C c) { return c.cedente.TipoCarteira == tctRegistrada ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(60, 1, QStringLiteral("tipo de documento"), [](C c) { return c.cedente.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(61, 1, QStringLiteral("tipo de cobrança"), [](C c) { return QStringLiteral("1534").mid(tipoCarteiraSafra(c.cedente), 1); }),
        Fixo(62, 1, QStringLiteral("2")),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) {
            // A title without a document number is identified by its nosso número, so the column
            // is not left empty for it.
            return c.titulo->NumeroDocumento.isEmpty() ? c.titulo->NossoNumero() : c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaSafra(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        CampoRegistro{101, 5, FormatoCampo::ZerosDireita, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia(); }, {}, true},
        Brancos(106, 1),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especie240Safra(c.titulo->EspecieDoc); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaSafra(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return codigoJurosSafra(*c.titulo); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            return c.titulo->ValorMoraJuros > Currency() && c.titulo->DataMoraJuros > TDateTime() ? ddmmaaaaSafra(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            // Code 2 takes its value from the bank's own formatter for the 15 columns; the other
            // codes take the interest per day in cents.
            return codigoJurosSafra(*c.titulo) == QLatin1String("2") ? c.banco.FormatarMoraJurosRemessa(15, *c.titulo)
                                                                 : TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) {
            return c.titulo->TipoDesconto == tdPercentualAteDataInformada ? QStringLiteral("2")
                   : c.titulo->TipoDesconto == tdValorFixoAteDataInformada ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            // Both an amount and a date are required. A date left on a title whose discount is
            // zero is written as zeros, so the line does not announce a deadline for nothing.
            return c.titulo->ValorDesconto > Currency() && c.titulo->DataDesconto > TDateTime() ? ddmmaaaaSafra(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 3, QStringLiteral("protesto"), [](C c) { return protesto240Safra(*c.titulo); }),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return c.titulo->Instrucao2.trimmed().left(1); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            // The bank receives a number of days counted from the due date, not a date: due on 10
            // March and written off on 9 April gives 30.
            return c.titulo->DataBaixa > TDateTime() ? QString::number(DiasEntre(c.titulo->Vencimento(), c.titulo->DataBaixa)) : QString(); }, true),
        Fixo(228, 12, QStringLiteral("090000000000")), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQSafra()
{
    RegistroCnab r{QStringLiteral("Safra 240: segmento Q"), 240, false, inicioSegmentoSafra(QStringLiteral("Q")), {}};
    // The payer columns are the common ones of segment Q. Safra passes its own function for the
    // person type and then continues with the guarantor at column 154.
    r.campos += CamposPagadorQ240([](C c) { return pessoaSafra(c.titulo->Sacado().Pessoa); });
    r.campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The guarantor's document decides whether there is one: without it the type is 0,
            // even if a name is filled in.
            return a.CNPJCPF.isEmpty() ? QStringLiteral("0") : pessoaSafra(a.Pessoa); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Fixo(210, 3, QStringLiteral("422")),
        Texto(213, 20, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }),
        Brancos(233, 8),
    };
    r.escrever = registroSafra;
    return r;
}

RegistroCnab segmentoRSafra()
{
    RegistroCnab r{QStringLiteral("Safra 240: segmento R"), 240, false, inicioSegmentoSafra(QStringLiteral("R")), {}};
    r.campos += QList<CampoRegistro>{
        Zeros(18, 48),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // The positive rate is the condition for the code, the date and the value alike, so
            // the three always agree on whether there is a fine. The value is read from
            // PercentualMulta even when the fine is marked as a fixed amount; the code 1 or 2
            // tells the two apart.
            if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("0");
            return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? ddmmaaaaSafra(c.titulo->DataMulta) : QStringLiteral("00000000"); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
        Brancos(90, 10),
        Texto(100, 40, QStringLiteral("mensagem 1"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Texto(140, 40, QStringLiteral("mensagem 2"), [](C c) { return c.titulo->Mensagem.value(1); }),
        Brancos(180, 61),
    };
    r.escrever = registroSafra;
    return r;
}

QList<CampoRetorno> camposT240Safra()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    return {
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {38, 9, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
}

QList<CampoRetorno> campos400Safra(bool comEspecie)
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Starts from the value fields common to 400 returns and adds Safra's positions. The title's
    // own number, the nosso número and the portfolio are read from the columns where the
    // remittance detail writes them: 38, 63 and 108.
    QList<CampoRetorno> c = CamposValores400();
    c += QList<CampoRetorno>{
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {63, 9, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {296, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    // The kind of document is optional, so a caller whose title should keep the kind it already
    // has can leave it out.
    if (comEspecie) c.append({174, 2, L::Texto, false, [](T &t, const V &v, R &) { t.EspecieDoc = v.texto; }});
    return c;
}

std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoSafra()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoSafra");
    p.Numero = 422;
    p.Digito = 7;
    p.Nome = QStringLiteral("Banco Safra");
    p.TamanhoAgencia = 5;
    p.TamanhoConta = 8;
    p.TamanhoCarteira = 1;
    p.TamanhoMaximoNossoNum = 9;
    p.LayoutVersaoArquivo = 87;
    p.LayoutVersaoLote = 45;

    RegraDigito r;
    // Remainders 0 and 1 are given their digits explicitly, 1 and 0. The other remainders follow
    // the rule as it is set by default.
    r.porResto = {{0, QStringLiteral("1")}, {1, QStringLiteral("0")}};
    d->digitoNossoNumero = r;
    // The nosso número carries its digit (last of its 9): the digit is computed over the 8 before it.
    d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return nossoNumero9Safra(*t).left(8); };
    // The parts add up to the 25 digits of the barcode's free field: 1 + 5 + 9 + 9 + 1. Agency
    // 123-4, account 12345-6 and number 000050016 give "7012340001234560000500162". The digit of
    // the agency is included here, unlike in the 400 records.
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return QStringLiteral("7") + agenciaComDigitoSafra(b, *t) + contaDigitoSafra(b.Cedente()) + nossoNumero9Safra(*t) + u'2';
    };
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return nossoNumero9Safra(*t); });
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const QString cd = contaDigitoSafra(b.Cedente());
        return agencia5Safra(b.Cedente()) + QStringLiteral(" / ") + cd.left(8) + cd.right(1);
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("safra"));

    d->layouts.append(LayoutEscrito(c400, {detalhe400Safra()}, {cabecalho400Safra()}, {rodape400Safra(QStringLiteral("Safra 400: trailer"))}));
    // One layout serves both directions: the segments P, Q and R with their headers and trailers
    // for writing, and the selector for T and U with the T fields for reading. The order of the
    // list is the order of the lines of a title.
    LayoutBanco l240 = LayoutEscrito(c240, {segmentoPSafra(), segmentoQSafra(), segmentoRSafra()}, cabecalho240Safra(), rodape240Safra());
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    l240.retornoDetalhe = camposT240Safra();
    d->layouts.append(l240);
    // A return gives the eight digits of the number and its check digit ("000050016" for 5001).
    for (LayoutBanco &l : d->layouts) l.nossoNumeroRetorno = {1, false, 0};
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSafra()
{
    // Built on the first call and kept for the life of the program; C++ makes this initialization
    // happen once even with several threads. It is shared and const, so nothing that belongs to
    // one bank object or one title may be stored in it.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoSafra();
    return d;
}

}  // namespace

void RegistrarBancoSafra()
{
    // Stores a factory, not an object: a new bank object is created for the owner each time the
    // factory is called.
    RegistrarBanco(cobBancoSafra, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoSafra>(b); });
}

RIDOzBancoSafra::RIDOzBancoSafra(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoSafra()) {}

// The record builders live in the unnamed namespace and cannot be reached from other sources. This
// method and the next one open the 400 trailer and the 400 return fields to classes that reuse
// them.
RegistroCnab RIDOzBancoSafra::Trailer400(const QString &nome) { return rodape400Safra(nome); }
QList<CampoRetorno> RIDOzBancoSafra::CamposRetorno400(bool comEspecie) { return campos400Safra(comEspecie); }

QString RIDOzBancoSafra::CompletarNossoNumero(const QString &digitos) const
{
    // Empty, zero and overlong input is returned untouched and no digit is made up for it.
    if (digitos.isEmpty() || digitos.toLongLong() == 0 || digitos.size() > 9) return digitos;
    // Nine digits are the sole sign that the digit is already there. "5001" is padded to
    // "00005001" and becomes "000050016"; "000050016" is split, checked and returned as it is.
    // Without its leading zeros, "50016" counts as a number without digit and gets a new one.
    const QString numero = digitos.size() == 9 ? digitos.left(8) : digitos.rightJustified(8, u'0');
    const QString digito = Declaracao().digitoNossoNumero->digito(numero);
    if (digitos.size() == 9 && digitos.right(1) != digito)
        throw Exception(QStringLiteral("Nosso número \"%1\": o dígito verificador %2 não confere (o do número %3 é %4); "
                                       "informe os 8 dígitos do número, com ou sem o seu dígito")
                            .arg(digitos, digitos.right(1), numero, digito));
    return numero + digito;
}

QString RIDOzBancoSafra::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo, 3);
}

void RIDOzBancoSafra::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    // The common reader runs first and hands back the beneficiary record of this reading by
    // reference, which the lines below fill in. The document, agency and account come from the
    // first detail line, as the header does not supply them here.
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0), primeiro = linhas.value(1);
    ca.CodigoCedente = header.mid(26, 14).trimmed();
    // A header date of zeros is ignored, so the date already held by the reading is not replaced
    // by an empty one.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(391, 3));
    ca.TipoInscricao = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 1 ? pFisica : pJuridica;
    ca.CNPJCPF = primeiro.mid(3, 14);
    ca.Agencia = primeiro.mid(17, 5).trimmed();
    ca.AgenciaDigito = primeiro.mid(21, 1).trimmed();
    ca.Conta = primeiro.mid(22, Perfil().TamanhoConta).trimmed();
    ca.ContaDigito = primeiro.mid(30, 1);
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());
    // The configured code is padded with zeros to 14 digits before the comparison, so it may be
    // stored without them. The check is skipped when the beneficiary is to be taken from the file,
    // as there is nothing to compare with then.
    if (!Boleto().LeCedenteRetorno && ca.CodigoCedente != FormatarCampo(Cedente().CodigoCedente, 14, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido"));

    // Static because the list does not depend on the file or the bank object, so it is built once
    // for all readings.
    static const QList<CampoRetorno> campos = campos400Safra(true);
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(campos, linha, t, leitura);
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        DefinirOcorrenciaLida(*this, codigo, t, leitura);
        // Columns 105 to 107 are read as a reason just for occurrence 3, the refused registration.
        // Code and description are appended together, so the two lists keep the same length and
        // the same index.
        if (codigo == 3) {
            const QString motivo = linha.mid(104, 3);
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, LeituraRetorno::Inteiro(motivo)));
        }
    });
}

void RIDOzBancoSafra::LerRetorno240(LeituraRetorno &leitura) const
{
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    ca.CNPJCPF = OnlyNumber(header.mid(18, 14));
    // Going through an integer removes the leading zeros: "000012345" becomes "12345".
    ca.Convenio = QString::number(LeituraRetorno::Inteiro(header.mid(32, 9)));
    LerContaCabecalho240(header, ca);
    // Agency and account are passed empty, so what this call has to compare is the CNPJ of the
    // file.
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);

    // The pointer is used without a test because the declaration always includes a c240 layout.
    // Removing that layout from the declaration would break this line.
    const LayoutBanco &l = *Layout(c240);
    static const QList<CampoRetorno> u = CamposSegmentoU240();
    // The selector tells T lines from U lines. T identifies the title and brings the occurrence in
    // columns 16 and 17, which is set before the reasons are read; U completes the title with the
    // fields of the common list.
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(l.retornoDetalhe, linha, t, leitura);
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            MotivosSegmentoT240(*this, linha, t);
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(u, linha, t, leitura); });
}
