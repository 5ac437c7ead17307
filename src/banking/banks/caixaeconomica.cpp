/*
 * Writes and reads the collection files of bank 104 in the CNAB 240 and CNAB 400 layouts. Free
 * functions list the fields of each outgoing record as descriptors, whose lambdas take the title,
 * the beneficiary and the bank from the context they are called with. Those lists, the bank
 * profile and the barcode free field go into one declaration, built once and handed to the base
 * class by the constructor. Incoming files take another path: the two return readers check the
 * header, then walk the lines, create titles and attach occurrences and rejection motives.
 */
#include "banking/banks/caixaeconomica.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// The cast is unchecked, so the field functions that go through it need a context whose bank
// really is a RIDOzCaixaEconomica. Its own constructor hands this declaration to the base class,
// which is what keeps that true.
const RIDOzCaixaEconomica &caixaCaixaeconomica(C c) { return static_cast<const RIDOzCaixaEconomica &>(c.banco); }
QString ddmmaaCaixaeconomica(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaCaixaeconomica(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
// An amount of zero or less becomes an empty text, which leaves the filling of the columns to the
// field's own format.
QString centavosSeCaixaeconomica(Currency v) { return v > Currency() ? TextoCentavos(v) : QString(); }
QString movimentoCaixaeconomica(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
QString codigoCaixaeconomica(C c) { return caixaCaixaeconomica(c).DefineCodigoCedente(); }
QString modalidadeCaixaeconomica(C c) { return caixaCaixaeconomica(c).RetornaModalidade(*c.titulo); }
// rightJustified pads but does not cut, so left(15) is what holds the width: "123-4" becomes
// 000000000001234, and a number of sixteen digits keeps its first fifteen.
QString nossoNumero15Caixaeconomica(C c) { return OnlyNumber(c.titulo->NossoNumero()).rightJustified(15, u'0').left(15); }
QString digitoAgenciaCaixaeconomica(C c) { return c.cedente.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.cedente.AgenciaDigito.left(1); }
// Whatever is not pFisica is written as 2, so a new kind of registration would go out as a company
// until it gets a case here.
QString inscricaoCaixaeconomica(C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }

// Modulus 11 with weights 9 down to 2 from the right, the remainder the digit and 10 giving 0.
QString digitoCaixaCaixaeconomica(const QString &digitos)
{
    // The remainder is used as it is, not subtracted from 11. For 123457 the sum is 7x9 + 5x8 +
    // 4x7 + 3x6 + 2x5 + 1x4 = 163, which leaves 9. For 000006 it is 54, which leaves 10 and so
    // gives 0.
    const int r = CalcularDigito(digitos, 9, 2, 0, frModulo11).resto;
    return QString::number(r == 10 ? 0 : r);
}

// A default TDateTime stands for "no date", hence the first test. The second is strict: a protest
// dated on the due date itself does not count as later. The write-off test below follows the same
// two rules.
bool protestoDepoisCaixaeconomica(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }
bool baixaDepoisCaixaeconomica(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento(); }

// ----- CNAB 240

QList<RegistroCnab> cabecalho240Caixaeconomica()
{
    // Positions count from 1, and the fields run on without a gap up to column 240, so widening
    // one means moving those after it. LerRetorno240 reads the name, agency, code, file number and
    // version from these same columns, but through mid(), which counts from 0: position 73 here is
    // mid(72) there.
    RegistroCnab a{QStringLiteral("Caixa 240: header de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("10400000")), Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), inscricaoCaixaeconomica),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Zeros(33, 20),
        Numerico(53, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(58, 1, QStringLiteral("dígito da agência"), digitoAgenciaCaixaeconomica),
        CampoRegistro{59, 7, FormatoCampo::ZerosDireita, QStringLiteral("código do beneficiário"), codigoCaixaeconomica, {}, true},
        Zeros(66, 6), Fixo(72, 1, QStringLiteral("0")),
        Texto(73, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("CAIXA ECONOMICA FEDERAL"); }),
        Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaCaixaeconomica(c.execucao.Agora()); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
        Zeros(167, 5), Brancos(172, 20),
        Texto(192, 20, QStringLiteral("uso da empresa"), [](C c) {
            return c.boleto.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"); }),
        Brancos(212, 29),
    };
    RegistroCnab l{QStringLiteral("Caixa 240: header de lote"), 240, false, {}, {}};
    // The beneficiary code appears twice. Position 34 takes six or seven digits, while position 60
    // has room for six and is left empty when the code has seven. Positions 200 to 207 go out as
    // zeros; in a return file the reader takes the credit date from them.
    l.campos = {
        Fixo(1, 13, QStringLiteral("10400011R0100")),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), inscricaoCaixaeconomica),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        CampoRegistro{34, 7, FormatoCampo::ZerosDireita, QStringLiteral("código do beneficiário"), codigoCaixaeconomica, {}, true},
        Zeros(41, 13),
        Numerico(54, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(59, 1, QStringLiteral("dígito da agência"), digitoAgenciaCaixaeconomica),
        Numerico(60, 6, QStringLiteral("código de seis dígitos"), [](C c) { return codigoCaixaeconomica(c).size() == 6 ? codigoCaixaeconomica(c) : QString(); }, true),
        Zeros(66, 7), Fixo(73, 1, QStringLiteral("0")),
        Texto(74, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaCaixaeconomica(c.execucao.Agora()); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    // The order is that of the lines in the file: the file header encloses the batch header. The
    // trailers are returned the other way round, batch first.
    return {a, l};
}

QList<RegistroCnab> rodape240Caixaeconomica()
{
    RegistroCnab l{QStringLiteral("Caixa 240: trailer de lote"), 240, false, {}, {}};
    // The shared helper has to supply positions 1 to 46, because the fields added here start at
    // 47. The file trailer below likewise leaves its first 29 positions to its helper.
    l.campos = InicioTrailerLote240(QStringLiteral("10400015"));
    l.campos += QList<CampoRegistro>{Zeros(47, 46), Brancos(93, 148)};
    RegistroCnab a{QStringLiteral("Caixa 240: trailer de arquivo"), 240, false, {}, {}};
    a.campos = InicioTrailerArquivo240(QStringLiteral("10499999"));
    a.campos += Brancos(30, 211);
    return {l, a};
}

// Supplies positions 1 to 17 of a detail line, so the segments add their own fields from 18 on.
// The prefix shares its first seven characters with the batch header and the batch trailer; a
// change to the batch number has to reach all three.
QList<CampoRegistro> inicioSegmentoCaixaeconomica(const QString &letra) { return InicioSegmento240(QStringLiteral("10400013"), letra); }

QString especie240Caixaeconomica(const QString &e)
{
    // The position in this list is the code: the index plus one, on two digits. CH gives 01, DM 02
    // and CPR, the last, 25. Inserting or removing an entry in the middle would renumber those
    // behind it, so new ones belong at the end. Case and outer blanks are ignored, and an unlisted
    // abbreviation gives 99.
    static const QStringList l = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                                  "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    const qsizetype i = l.indexOf(e.trimmed().toUpper());
    return i < 0 ? QStringLiteral("99") : QString::number(i + 1).rightJustified(2, u'0');
}

RegistroCnab segmentoPCaixaeconomica()
{
    RegistroCnab r{QStringLiteral("Caixa 240: segmento P"), 240, false, inicioSegmentoCaixaeconomica(QStringLiteral("P")), {}};
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(23, 1, QStringLiteral("dígito da agência"), digitoAgenciaCaixaeconomica),
        CampoRegistro{24, 7, FormatoCampo::ZerosDireita, QStringLiteral("código do beneficiário"), codigoCaixaeconomica, {}, true},
        Zeros(31, 10),
        Texto(41, 2, QStringLiteral("modalidade"), modalidadeCaixaeconomica),
        Numerico(43, 15, QStringLiteral("nosso número"), [](C c) {
            // The blank test comes first because nossoNumero15Caixaeconomica would turn a blank
            // number into fifteen zeros, that is, into a value.
            return c.titulo->NossoNumero().trimmed().isEmpty() ? QString() : nossoNumero15Caixaeconomica(c); }, true),
        Fixo(58, 3, QStringLiteral("112")),
        Texto(61, 2, QStringLiteral("emissão e distribuição"), [](C c) {
            // The two digits combine who issues the slip and who delivers it. The 400 detail makes
            // a coarser choice from the same setting: 11 when the bank issues and 20 otherwise.
            switch (c.cedente.ResponEmissao) {
            case tbBancoEmite: return QStringLiteral("11");
            case tbBancoReemite: return QStringLiteral("41");
            case tbBancoNaoReemite: return QStringLiteral("50");
            default: return QStringLiteral("20");  // the beneficiary issues (also a pre-issue by the bank)
            } }),
        Texto(63, 11, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Brancos(74, 4),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaCaixaeconomica(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 6),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especie240Caixaeconomica(c.titulo->EspecieDoc); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaCaixaeconomica(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) {
            const QString m = c.titulo->CodigoMora();
            // This code and the amount at position 127 have to agree. With no code on the title,
            // an amount above zero is announced as 1 and written there as the daily value; with no
            // amount either, the code is 3. A code set on the title wins, by its first character,
            // and then the amount goes out as the title holds it.
            if (c.titulo->ValorMoraJuros > Currency() && m.isEmpty()) return QStringLiteral("1");
            return m.isEmpty() ? QStringLiteral("3") : m.left(1); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            // The date needs both an amount and a date on the title; if either is missing, the
            // eight columns are zeros.
            return c.titulo->ValorMoraJuros > Currency() && c.titulo->DataMoraJuros > TDateTime() ? ddmmaaaaCaixaeconomica(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            return centavosSeCaixaeconomica(c.titulo->CodigoMora().isEmpty() ? RIDOzBancoClass::ValorMoraJurosDia(*c.titulo) : c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) {
            if (!(c.titulo->ValorDesconto > Currency())) return QStringLiteral("0");
            // Of the discount types just the percentage up to a given date is written as 2; the
            // others count as a fixed amount. The 400 detail passes more of them through by
            // number.
            return c.titulo->TipoDesconto == tdPercentualAteDataInformada ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            return c.titulo->ValorDesconto > Currency() && c.titulo->DataDesconto > TDateTime() ? ddmmaaaaCaixaeconomica(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosSeCaixaeconomica(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero.isEmpty() ? c.titulo->NumeroDocumento : c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) {
            // The same pair of conditions guards the number of days below. Keep the two alike, or
            // the file could order a protest without days, or give days along with code 3.
            return c.titulo->DataProtesto() > TDateTime() && c.titulo->DiasDeProtesto() > 0 ? QStringLiteral("1") : QStringLiteral("3"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            return c.titulo->DataProtesto() > TDateTime() && c.titulo->DiasDeProtesto() > 0 ? QString::number(c.titulo->DiasDeProtesto()) : QString(); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Code 2 is left for one case: a protest date after the due date and no write-off date
            // after it. Since a later write-off date gives code 1, the days written at position
            // 225 go with code 1. For a due date of 10 March and a write-off on 9 April they are
            // 30.
            return !(t.DataProtesto() > TDateTime()) || t.Vencimento() >= t.DataProtesto() || baixaDepoisCaixaeconomica(t) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            return baixaDepoisCaixaeconomica(*c.titulo) ? QString::number(DiasEntre(c.titulo->Vencimento(), c.titulo->DataBaixa)) : QString(); }, true),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQCaixaeconomica()
{
    // After the common start, the shared payer fields must reach position 153, as the guarantor
    // begins at 154. Position 210 is blank for file layout version 50 and 000 for the other
    // versions, so it follows the profile and not the title.
    RegistroCnab r{QStringLiteral("Caixa 240: segmento Q"), 240, false, inicioSegmentoCaixaeconomica(QStringLiteral("Q")), {}};
    r.campos += CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); });
    r.campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The name decides whether there is a guarantor: without one the type is 0, even if a
            // document number is set.
            if (a.NomeAvalista.isEmpty()) return QStringLiteral("0");
            return a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Texto(210, 3, QStringLiteral("banco correspondente"), [](C c) { return c.banco.Perfil().LayoutVersaoArquivo == 50 ? QString() : QStringLiteral("000"); }),
        Brancos(213, 28),
    };
    return r;
}

RegistroCnab segmentoRCaixaeconomica()
{
    RegistroCnab r{QStringLiteral("Caixa 240: segmento R"), 240, false, inicioSegmentoCaixaeconomica(QStringLiteral("R")), {}};
    r.campos += QList<CampoRegistro>{
        Zeros(18, 48),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // PercentualMulta carries either a percentage or an amount, and MultaValorFixo tells
            // which. The code written here is therefore what gives the number at position 75 its
            // meaning, since both kinds go through the same conversion.
            if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("0");
            return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return c.banco.DefineDataMulta(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
        Brancos(90, 90),
        Texto(180, 50, QStringLiteral("e-mail"), [](C c) { return c.titulo->Sacado().Email; }),
        Brancos(230, 11),
    };
    return r;
}

RegistroCnab segmentoSCaixaeconomica(bool linhas)
{
    // Two variants of the segment share this function and are both listed in the 240 layout. Their
    // write conditions exclude each other, so a title gets at most one S: none without messages,
    // the joined text for one or two, the separate lines for three or more.
    RegistroCnab r{linhas ? QStringLiteral("Caixa 240: segmento S de linhas") : QStringLiteral("Caixa 240: segmento S"), 240, false,
                   inicioSegmentoCaixaeconomica(QStringLiteral("S")), {}};
    if (linhas) {
        r.campos += Fixo(18, 1, QStringLiteral("3"));
        // The five texts of 40 columns start at 19, 59, 99, 139 and 179 and end at 218. They take
        // the third to the seventh message, which is why the index is i + 2. value() gives an
        // empty text past the end of the list, so a title with three messages fills one line and
        // leaves four blank.
        for (int i = 0; i < 5; ++i)
            r.campos += Texto(19 + 40 * i, 40, QStringLiteral("mensagem %1").arg(i + 3), [i](C c) { return c.titulo->Mensagem.value(i + 2); });
        r.campos += Brancos(219, 22);
        r.escrever = [](C c) { return c.titulo->Mensagem.size() >= 3; };
    } else {
        r.campos += QList<CampoRegistro>{
            Fixo(18, 3, QStringLiteral("200")),
            Texto(21, 140, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.mid(0, 2).join(QStringLiteral(" / ")); }),
            Fixo(161, 2, QStringLiteral("00")), Brancos(163, 78),
        };
        // Together with the condition of the other variant this covers each non-empty list once;
        // moving one limit means moving the other.
        r.escrever = [](C c) { return c.titulo->Mensagem.size() == 1 || c.titulo->Mensagem.size() == 2; };
    }
    return r;
}

// ----- CNAB 400

RegistroCnab cabecalho400Caixaeconomica()
{
    // The line number is fixed at 000001 because the header opens the file; the detail and message
    // records draw theirs from the running count. The version at position 101 is 007 for a
    // seven-digit beneficiary code and blank for a six-digit one.
    RegistroCnab r{QStringLiteral("Caixa 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 4, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia().right(4); }, true),
        Texto(31, 7, QStringLiteral("código do beneficiário"), codigoCaixaeconomica),
        Brancos(38, 9),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("104")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("C ECON FEDERAL"); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaCaixaeconomica(c.execucao.Agora()); }),
        Texto(101, 3, QStringLiteral("versão"), [](C c) { return codigoCaixaeconomica(c).size() == 7 ? QStringLiteral("007") : QString(); }),
        Brancos(104, 286),
        Numerico(390, 5, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

QString identificacao400Caixaeconomica(C c)
{
    // Both branches fill ten columns. Agency 1234 with code 654321 gives 1234654321, while the
    // seven-digit code 7654321 leaves no room for the agency and gives 0007654321. The width comes
    // from DefineCodigoCedente, not from the code as it was typed.
    return codigoCaixaeconomica(c).size() == 7 ? QStringLiteral("000") + codigoCaixaeconomica(c) : c.cedente.Agencia().right(4) + codigoCaixaeconomica(c);
}

// Modality 11, wallet RG not sent by the beneficiary, goes out with fifteen zeros whatever number
// the title holds. The detail and the message record share this function, so both name the title
// in the same way.
QString nossoNumero400Caixaeconomica(C c) { return modalidadeCaixaeconomica(c) == QLatin1String("11") ? QString(15, u'0') : nossoNumero15Caixaeconomica(c); }

QString dataJuros400Caixaeconomica(C c)
{
    // Also stands in for the fine date when the title has a fine without a date of its own.
    return c.titulo->ValorMoraJuros > Currency() && c.titulo->DataMoraJuros > TDateTime() ? ddmmaaCaixaeconomica(c.titulo->DataMoraJuros) : QStringLiteral("000000");
}

RegistroCnab detalhe400Caixaeconomica()
{
    RegistroCnab r{QStringLiteral("Caixa 400: detalhe"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return QStringLiteral("0") + inscricaoCaixaeconomica(c); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(18, 10, QStringLiteral("identificação"), identificacao400Caixaeconomica),
        Texto(28, 2, QStringLiteral("emissão"), [](C c) { return c.cedente.ResponEmissao == tbBancoEmite ? QStringLiteral("11") : QStringLiteral("20"); }),
        Fixo(30, 2, QStringLiteral("00")),
        Texto(32, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(57, 2, QStringLiteral("modalidade"), modalidadeCaixaeconomica),
        Numerico(59, 15, QStringLiteral("nosso número"), nossoNumero400Caixaeconomica, true),
        Brancos(74, 4),
        Texto(78, 6, QStringLiteral("data dos juros"), dataJuros400Caixaeconomica),
        Texto(84, 1, QStringLiteral("tipo de desconto"), [](C c) {
            if (!(c.titulo->ValorDesconto > Currency())) return QStringLiteral("0");
            // The numeric value of the enumerator goes straight into the file for 1 to 6, so
            // reordering that enumeration would change what is sent. A discount with a type
            // outside the range is written as 1.
            const int k = static_cast<int>(c.titulo->TipoDesconto);
            return k >= 1 && k <= 6 ? QString::number(k) : QStringLiteral("1"); }),
        Brancos(85, 22), Fixo(107, 2, QStringLiteral("01")),
        Texto(109, 2, QStringLiteral("movimento"), movimentoCaixaeconomica),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaCaixaeconomica(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 8, QStringLiteral("10400000")),
        Numerico(148, 2, QStringLiteral("espécie"), [](C c) {
            // The lookup is exact, unlike the one for the 240 layout: "dm" or "DM " finds nothing
            // and gives an empty text. The codes differ as well, with DM being 01 here and 02
            // there, so the two tables cannot be merged.
            static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"}};
            return m.value(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaCaixaeconomica(c.titulo->DataDocumento); }),
        // The instructions follow the protest date; the title keeps its own.
        Texto(157, 4, QStringLiteral("instruções"), [](C c) { return protestoDepoisCaixaeconomica(*c.titulo) ? QStringLiteral("0100") : QStringLiteral("0200"); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Three outcomes: zeros without a discount, the date if it lies after 1 January 2000,
            // and 777777 for a discount whose date is unset or not later than that day.
            if (!(t.ValorDesconto > Currency())) return QStringLiteral("000000");
            return t.DataDesconto > TDateTime::encodeDate(2000, 1, 1) ? ddmmaaCaixaeconomica(t.DataDesconto) : QStringLiteral("777777"); }),
    };
    // The shared fields have to fill positions 180 to 218, between the discount date and the
    // payer's registration type at 219.
    r.campos += DescontoIofAbatimento400();
    r.campos += QList<CampoRegistro>{
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) { return c.titulo->Sacado().Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + u' ' + s.Complemento.trimmed(); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 6, QStringLiteral("data da multa"), [](C c) {
            if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("000000");
            // A fine without its own date falls back on the interest date, which is itself 000000
            // when the title has no interest or no interest date.
            return c.titulo->DataMulta > TDateTime() ? ddmmaaCaixaeconomica(c.titulo->DataMulta) : dataJuros400Caixaeconomica(c); }),
        // A fine given as an amount is written as that amount; a percentage as its share of the value.
        Numerico(358, 10, QStringLiteral("multa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            if (t.MultaValorFixo) return PercentualX100(t.PercentualMulta);
            // No factor of 100 is needed: dividing by 100 for the percentage and multiplying by
            // 100 for centavos cancel out. A fine of 2 percent on 150.00 is 2 x 150 = 300, which
            // is 3.00 in centavos.
            return QString::number(static_cast<qlonglong>((t.PercentualMulta * Decimal::fromCurrency(t.ValorDocumento())).roundTo(0).wholeUnits())); }, true),
        Texto(368, 22, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Numerico(390, 2, QStringLiteral("instrução 3"), [](C c) { return c.titulo->Instrucao3.trimmed(); }),
        Numerico(392, 2, QStringLiteral("prazo de protesto ou devolução"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The test for protest is the one that chooses instruction 0100 at position 157, so
            // the days and the instruction agree. Protest is tried before write-off, and 99 is
            // written when neither date is later than the due date. A due date of 10 March with
            // protest on 15 March gives 5.
            if (protestoDepoisCaixaeconomica(t)) return QString::number(DiasEntre(t.Vencimento(), t.DataProtesto()));
            if (baixaDepoisCaixaeconomica(t)) return QString::number(DiasEntre(t.Vencimento(), t.DataBaixa));
            return QStringLiteral("99"); }, true),
        Fixo(394, 1, QStringLiteral("1")),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

RegistroCnab mensagem400Caixaeconomica()
{
    // Belongs to the detail record of the same title and repeats its registration, modality,
    // number and movement code from the same functions. A change to those fields in one record has
    // to be made in the other too.
    RegistroCnab r{QStringLiteral("Caixa 400: mensagens"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("2")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return QStringLiteral("0") + inscricaoCaixaeconomica(c); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()).right(4); }, true),
        Texto(22, 7, QStringLiteral("código do beneficiário"), codigoCaixaeconomica),
        Brancos(29, 28),
        Texto(57, 2, QStringLiteral("modalidade"), modalidadeCaixaeconomica),
        Numerico(59, 15, QStringLiteral("nosso número"), nossoNumero400Caixaeconomica, true),
        Brancos(74, 33), Fixo(107, 2, QStringLiteral("01")),
        Texto(109, 2, QStringLiteral("movimento"), movimentoCaixaeconomica),
        Brancos(111, 29), Fixo(140, 3, QStringLiteral("104")),
    };
    // Six texts of 40 columns start at 143 and end at 382. Here the messages are taken from the
    // first one on, missing ones come out empty, and a seventh would not be written.
    for (int i = 0; i < 6; ++i)
        r.campos += Texto(143 + 40 * i, 40, QStringLiteral("mensagem %1").arg(i + 1), [i](C c) { return c.titulo->Mensagem.value(i); });
    r.campos += QList<CampoRegistro>{
        Brancos(383, 12),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    r.escrever = [](C c) { return !c.titulo->Mensagem.isEmpty(); };
    return r;
}

// ----- Returns

QString carteiraDaModalidadeCaixaeconomica(const QString &texto)
{
    // Zero is caught here because ConverteModalidadeEmCodCarteira throws for whatever is not 11,
    // 14, 21 or 24. A title without a modality thus gets an empty wallet, while an unknown number
    // raises the exception during reading.
    const int m = LeituraRetorno::Inteiro(texto);
    return m == 0 ? QString() : RIDOzCaixaEconomica::ConverteModalidadeEmCodCarteira(m);
}

QList<CampoRetorno> camposT240Caixaeconomica()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Positions count from 1 as in the outgoing records. The title's bank number is missing from
    // this list because LerRetorno240 sets it itself, after these fields have been read.
    return {
        {106, 25, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 11, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {133, 1, L::Texto, false, [](T &t, const V &v, R &) {
             // A digit from 3 to 9 leaves the payer's kind as it was. The last test looks at the
             // first character, so the function must be given a text that is not empty.
             if (v.texto == QLatin1String("1")) t.Sacado().Pessoa = pFisica;
             else if (v.texto == QLatin1String("2")) t.Sacado().Pessoa = pJuridica;
             else if (v.texto == QLatin1String("0") || !v.texto[0].isDigit()) t.Sacado().Pessoa = pOutras; }},
        {134, 15, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado().CNPJCPF = v.texto; }},
        {149, 40, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {40, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(carteiraDaModalidadeCaixaeconomica(v.texto)); }},
        {97, 3, L::Texto, false, [](T &t, const V &v, R &) {
             // Zero in the file is recorded as bank 104. The fallback of -1 keeps a field that
             // holds no number apart from that case, so it is not credited to this bank.
             const int b = LeituraRetorno::Inteiro(v.texto, -1);
             t.Liquidacao.Banco = b == 0 ? 104 : b; }},
        {100, 5, L::Texto, false, [](T &t, const V &v, R &) { t.Liquidacao.Agencia = v.texto; t.Liquidacao.Origem.clear(); }},
    };
}


QList<CampoRetorno> campos400Caixaeconomica()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // The shared amounts and dates come first, then the fields placed by this bank. The wallet and
    // the number sit at 57 and 59, where the outgoing detail writes them; the number is stored
    // with the width the reader asks for.
    QList<CampoRetorno> c = CamposValores400();
    c += QList<CampoRetorno>{
        {32, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {57, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(carteiraDaModalidadeCaixaeconomica(v.texto)); }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {294, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    return c;
}

std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoCaixaeconomica()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzCaixaEconomica");
    p.Numero = 104;
    p.Digito = 0;
    p.Nome = QStringLiteral("Caixa Economica Federal");
    p.TamanhoAgencia = 5;
    p.TamanhoMaximoNossoNum = 15;
    p.TamanhoCarteira = 2;
    // With versions 50 and 30 DefineCodigoCedente yields six digits. Changing them reaches further
    // than the headers, since that width also shapes the free field, the 400 identification and
    // position 60 of the batch header.
    p.LayoutVersaoArquivo = 50;
    p.LayoutVersaoLote = 30;
    p.CodigosMoraAceitos = QStringLiteral("123");
    p.OrientacoesBanco = {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                                         "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                                         "Ouvidoria: 0800 725 7474 - caixa.gov.br")};

    d->digitoNossoNumero = RegraRestoComoDigito();
    // The check digit of the number is computed over 17 characters, the modality followed by the
    // 15 digits, so the wallet and the sender influence it.
    d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return static_cast<const RIDOzCaixaEconomica &>(b).FormataNossoNumero(*t);
    };
    d->campoLivre = [](const RIDOzBancoClass &banco, const RIDOzTitulo *t) {
        const auto &b = static_cast<const RIDOzCaixaEconomica &>(banco);
        const QString cod = b.DefineCodigoCedente();
        const QString nn = b.FormataNossoNumero(*t);
        // Builds 24 characters: seven for the beneficiary code, with its check digit when it has
        // six, then the number in groups of three, three and nine, with the two modality digits
        // placed between them. Code 123457 with digit 9, modality 14 and number 123 give 1234579
        // 000 1 000 4 000000123. The final digit over those 24 makes 25.
        const QString livre = (cod.size() == 7 ? cod : cod + b.CalcularDVCedente()) + nn.mid(2, 3) + nn.mid(0, 1) + nn.mid(5, 3) +
                              nn.mid(1, 1) + nn.mid(8, 9);
        return livre + digitoCaixaCaixaeconomica(livre);
    };
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return static_cast<const RIDOzCaixaEconomica &>(b).FormataNossoNumero(*t) + u'-' + b.CalcularDigitoVerificador(*t);
    });
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const RIDOzCedente &c = b.Cedente();
        // The code is shown as configured, while its digit is computed over the zero-filled one.
        // Both agree, because the weights run from the right and leading zeros add nothing to the
        // sum.
        return c.Agencia().right(4) + u'/' + c.CodigoCedente + u'-' + static_cast<const RIDOzCaixaEconomica &>(b).CalcularDVCedente();
    });
    d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
        return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("caixa"));

    d->layouts.append(LayoutEscrito(c400, {detalhe400Caixaeconomica(), mensagem400Caixaeconomica()}, {cabecalho400Caixaeconomica()}));
    // The list gives the order of the segments within a title: P, Q, R, then whichever S variant
    // applies. The headers come before the trailers in the arguments.
    LayoutBanco l240 = LayoutEscrito(c240, {segmentoPCaixaeconomica(), segmentoQCaixaeconomica(), segmentoRCaixaeconomica(), segmentoSCaixaeconomica(false), segmentoSCaixaeconomica(true)},
                                     cabecalho240Caixaeconomica(), rodape240Caixaeconomica());
    // T opens a title, while U and W complete the one before. LerRetorno240 depends on this split,
    // and it treats a complement other than U as W, so another letter added here would need a
    // branch there.
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("UW"));
    l240.retornoDetalhe = camposT240Caixaeconomica();
    l240.retornoComplemento = CamposSegmentoU240();
    d->layouts.append(l240);
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoCaixaeconomica()
{
    // Built on first use and shared by the objects of this class, with the language guaranteeing a
    // single initialization even across threads. The field lambdas must therefore keep no state of
    // a particular bank or title; what they need arrives in their arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoCaixaeconomica();
    return d;
}

}  // namespace

// Hands over a factory and creates no bank, so the declaration is not built here but by the first
// constructor call.
void RegistrarCaixaEconomica()
{
    RegistrarBanco(cobCaixaEconomica, [](RIDOzBanco *b) { return std::make_unique<RIDOzCaixaEconomica>(b); });
}

RIDOzCaixaEconomica::RIDOzCaixaEconomica(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoCaixaeconomica()) {}

// RG gives 11 or 14 and SR gives 21 or 24, the second of each pair when the beneficiary sends the
// slip. The comparison is exact, and another wallet, even "rg" or an empty one, throws. Both
// layouts, the check digit and the free field pass through here, so such a title fails in all of
// them.
QString RIDOzCaixaEconomica::RetornaModalidade(const RIDOzTitulo &t) const
{
    const bool cedente = t.CarteiraEnvio == tceCedente;
    if (t.Carteira() == QLatin1String("RG")) return cedente ? QStringLiteral("14") : QStringLiteral("11");
    if (t.Carteira() == QLatin1String("SR")) return cedente ? QStringLiteral("24") : QStringLiteral("21");
    throw Exception(QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\""));
}

// The way back from RetornaModalidade, with one loss: 11 and 14 both give RG, so who sends the
// slip cannot be recovered from the wallet.
QString RIDOzCaixaEconomica::ConverteModalidadeEmCodCarteira(int modalidadeCaixaeconomica)
{
    if (modalidadeCaixaeconomica == 11 || modalidadeCaixaeconomica == 14) return QStringLiteral("RG");
    if (modalidadeCaixaeconomica == 21 || modalidadeCaixaeconomica == 24) return QStringLiteral("SR");
    throw Exception(QStringLiteral("Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\""));
}

QString RIDOzCaixaEconomica::DefineCodigoCedente() const
{
    const PerfilBanco &p = Perfil();
    // Seven digits need file version 107 together with batch version 67, or file version 7 alone.
    // Version 107 with another batch version still gives six, and so do the default versions.
    // Other functions test the length of this result instead of the versions, so the rule is kept
    // in one place.
    const int largura = (p.LayoutVersaoArquivo == 107 && p.LayoutVersaoLote == 67) || p.LayoutVersaoArquivo == 7 ? 7 : 6;
    return FormatarCampo(Cedente().CodigoCedente, largura, FormatoCampo::Zeros);
}

QString RIDOzCaixaEconomica::FormataNossoNumero(const RIDOzTitulo &t) const
{
    // The free field cuts this text by position and expects two characters of modality plus 15
    // digits. RG sent by the beneficiary with number 123 gives 14000000000000123. Digits beyond 15
    // are not removed here, unlike in nossoNumero15Caixaeconomica.
    return RetornaModalidade(t) + OnlyNumber(t.NossoNumero()).rightJustified(15, u'0');
}

QString RIDOzCaixaEconomica::CalcularDVCedente() const { return digitoCaixaCaixaeconomica(DefineCodigoCedente()); }

QString RIDOzCaixaEconomica::DefineAceiteImpressao(const RIDOzTitulo &t) const
{
    return t.Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N");
}

QString RIDOzCaixaEconomica::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigoCaixaeconomica) const
{
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("caixa240"));
    static const auto t400 = TabelaCodigos::Embutida(QStringLiteral("caixa400"));
    // The same motive number may read differently in the two layouts, so the table follows the
    // layout currently set on the bank, not the file being read. Each table is loaded once, at the
    // first call.
    return DescricaoMotivo(*(LayoutAtual() == c240 ? t240 : t400), tipo, codigoCaixaeconomica);
}

// Reads the headers first, since the validation compares the file's beneficiary with the
// configured one, and then the detail lines. A T segment creates a title; U and W complete the
// latest one, so the order of the lines carries meaning.
void RIDOzCaixaEconomica::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    ConferirBancoDoArquivo(*this, leitura, 1);
    const QString header = linhas.value(0), lote = linhas.value(1);
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(72, 30).trimmed();
    ca.Agencia = header.mid(52, 5).trimmed();
    // In version 047 the beneficiary code has seven digits, otherwise six, starting at position 59
    // in both cases. The last digit is split off as the account digit: 7654321 becomes account
    // 765432 and digit 1, while 654321 becomes 65432 and 1. CodigoCedente joins them again.
    const bool v47 = header.mid(163, 3) == QLatin1String("047");
    ca.Conta = header.mid(58, v47 ? 6 : 5).trimmed();
    ca.ContaDigito = header.mid(v47 ? 64 : 63, 1);
    ca.AgenciaDigito = QStringLiteral("0");
    ca.CodigoCedente = ca.Conta + ca.ContaDigito;
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(157, 6));
    // A date field filled with zeros or missing counts as zero and leaves the date untouched,
    // instead of being parsed as a date.
    if (LeituraRetorno::Inteiro(lote.mid(191, 8)) > 0) leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(lote.mid(191, 8));
    if (LeituraRetorno::Inteiro(lote.mid(199, 8)) > 0) leitura.DataCreditoLanc = LeituraRetorno::DataDDMMAAAA(lote.mid(199, 8));
    ca.TipoInscricao = lote.mid(17, 1) == QLatin1String("1") ? pFisica : pJuridica;
    // The field is 15 columns wide. A CNPJ takes the last 14 of them, dropping the leading zero,
    // and a CPF takes the last 11.
    ca.CNPJCPF = ca.TipoInscricao == pJuridica ? lote.mid(18, 15).trimmed().right(14) : lote.mid(22, 11).trimmed().right(11);
    // Must stay behind the assignments above, whose values it receives, and ahead of the loop, so
    // that it runs before the first title is created.
    ValidarDadosRetorno(ca.Agencia, ca.Conta + ca.ContaDigito, true, ca.CNPJCPF);

    const LayoutBanco &l = *Layout(c240);
    // Starts after the file header and stops before the last line, the file trailer. The batch
    // header and trailer do pass through the loop and are left to the selector. Files with fewer
    // than three lines give no titles.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        const TipoLinhaRetorno tipo = l.seletor(linha);
        if (tipo == TipoLinhaRetorno::Ignorar) continue;
        if (tipo == TipoLinhaRetorno::Desconhecida) {
            leitura.Avisar(i + 1, QStringLiteral("registro \"%1\" desconhecido, ignorado").arg(linha.mid(7, 1) + linha.mid(13, 1)));
            continue;
        }
        const QString codigoTexto = linha.mid(15, 2);
        const int codigoCaixaeconomica = LeituraRetorno::Inteiro(codigoTexto);
        if (tipo == TipoLinhaRetorno::Titulo) {
            RIDOzTitulo &t = *leitura.NovoTitulo();
            LerCampos(l.retornoDetalhe, linha, t, leitura);
            t.setNossoNumeroComLargura(linha.mid(41, 15), leitura.TamanhoNossoNumero);
            // Has to run before the motives are looked up, because the description below depends
            // on the occurrence type stored in the title by this call.
            DefinirOcorrenciaLida(*this, codigoCaixaeconomica, t, leitura);
            // Positions 214 and 215 change meaning with the occurrence: for these three they hold
            // the channel of the payment, for the codes in the next branch a rejection motive. For
            // other occurrences they are not read.
            if (codigoTexto == QLatin1String("06") || codigoTexto == QLatin1String("09") || codigoTexto == QLatin1String("17")) {
                t.CodigoLiquidacao = linha.mid(213, 2);
                t.CodigoLiquidacaoDescricao = Tabela().Canal(c240, t.CodigoLiquidacao);
                const int forma = LeituraRetorno::Inteiro(linha.mid(215, 2));
                t.Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro") : forma == 2 ? QStringLiteral("Cheque") : QString();
            } else if (QStringList{"02", "03", "26", "30"}.contains(codigoTexto)) {
                const int motivo = LeituraRetorno::Inteiro(linha.mid(213, 2));
                // Zero means that no motive was given. The number and its description are appended
                // together, so that entries with the same index in the two lists belong together.
                if (motivo != 0) {
                    t.MotivoRejeicaoComando.append(QString::number(motivo));
                    t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
                }
            }
            continue;
        }
        // U and W lines name no title here; they go to the last one created. Before the first T
        // segment there is none, so the line is reported and skipped.
        RIDOzTitulo *t = leitura.UltimoTitulo();
        if (!t) {
            leitura.Avisar(i + 1, QStringLiteral("segmento %1 antes de qualquer segmento T, ignorado").arg(linha.mid(13, 1)));
            continue;
        }
        if (linha[13] == u'U') {
            LerCampos(l.retornoComplemento, linha, *t, leitura);
            continue;
        }
        // Segment W: a motive of the occurrence it names.
        const QString motivo = linha.mid(28, 2);
        bool numerico = false;
        const int m = motivo.toInt(&numerico);
        if (!numerico) {
            leitura.Avisar(i + 1, QStringLiteral("motivo \"%1\" do segmento W não é numérico, ignorado").arg(motivo));
            continue;
        }
        t->MotivoRejeicaoComando.append(motivo);
        // The occurrence type comes from the code on the W line itself and not from the title, so
        // the description matches the occurrence this line reports. The motive is kept as written,
        // "08" staying "08", while the T branch stores it as the number 8.
        t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(codigoCaixaeconomica), m));
    }
}

void RIDOzCaixaEconomica::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    // Returns a reference to the beneficiary data inside leitura, so the assignments below change
    // the reading itself. It runs first, and the fields set afterwards replace whatever it left in
    // them.
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0);
    ca.Agencia = header.mid(26, 4);
    ca.CodigoCedente = header.mid(30, 7).trimmed();
    ca.CNPJCPF = Cedente().CNPJCPF();  // the header has none: the configured one stays
    ca.TipoInscricao = Cedente().TipoInscricao();
    ca.Conta = Cedente().Conta();
    ca.ContaDigito = Cedente().ContaDigito;
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(389, 5));
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // The document is passed empty because the one stored above is the configured value, not
    // something read from the file; comparing it would only compare the configuration with itself.
    ValidarDadosRetorno(ca.Agencia, ca.CodigoCedente, true, QString());

    static const QList<CampoRetorno> campos = campos400Caixaeconomica();
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        // Types 1 and 7 both open a title and are read with the same field list. Type 2 is passed
        // over silently, and other types are reported and skipped, so one strange line does not
        // stop the reading.
        if (!linha.startsWith(u'1') && !linha.startsWith(u'7')) {
            if (!linha.startsWith(u'2'))
                leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        LerCampos(campos, linha, t, leitura);
        // The occurrence code sits at positions 109 and 110. This call must come before the test
        // below, which looks at the type it stores in the title.
        DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2)), t, leitura);
        if (t.OcorrenciaOriginal.Tipo == toRetornoRegistroRecusado) {
            // Positions 80 and 81 are read as a motive just for a refused registration; with other
            // occurrences they are ignored. Zero again means none, and both lists grow together as
            // in the 240 reader.
            const int motivo = LeituraRetorno::Inteiro(linha.mid(79, 2));
            if (motivo != 0) {
                t.MotivoRejeicaoComando.append(QString::number(motivo));
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, motivo));
            }
        }
    }
}
