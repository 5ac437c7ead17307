/*
 * Builds the remittance records of bank 341 in CNAB 240 and 400, the rules for its check digit and
 * free field, and the reader of its 400 return. Each record is a list of positioned fields plus,
 * where needed, an escrever condition that decides title by title whether it is written. The
 * declaration gathers these records with functions looked up by name, which the fields reach again
 * through the bank object in the context, so a record and the printed slip share one rule. The
 * declaration is built once and shared; a second constructor lets a class supply another. In the
 * 400 return, the header and the beneficiary are dealt with before the first title is created, and
 * PIX lines attach to the title read before them.
 */
#include "banking/banks/bancoitau.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// The cast is not checked: a declaration that uses these fields may only be given to a bank object
// that is a RIDOzBancoItau or derives from it. It gives access to Instrucao1Efetiva and
// DataProtestoNegativacao, which the fields call on the concrete class.
const RIDOzBancoItau &itauItau(C c) { return static_cast<const RIDOzBancoItau &>(c.banco); }
QString ddmmaaItau(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaItau(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
// Zero and negative amounts become empty text, leaving the field to its own filling.
QString centavosSeItau(Currency v) { return v > Currency() ? TextoCentavos(v) : QString(); }
// The same command is written in the 400 detail and tested by segment R, so both see one
// translation of the title's occurrence.
QString movimentoItau(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
// The parts are joined by one space each, and an empty part keeps its separator.
QString enderecoItau(const QString &l, const QString &n, const QString &c) { return l + u' ' + n + u' ' + c; }
QString enderecoSacadoItau(C c) { const RIDOzSacado &s = c.titulo->Sacado(); return enderecoItau(s.Logradouro, s.Numero, s.Complemento); }
// Trimmed because carteiraDiretaItau looks for an exact match in its list; a padded carteira would
// otherwise be given the wrong set of records.
QString carteiraItau(C c) { return c.titulo->Carteira().trimmed(); }
QString dacItau(C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }

// For these carteiras the check digit is calculated from the carteira and the nosso número alone;
// for the others the agency and the account come in as well. Moving a code in or out of the list
// changes the digit printed, sent and placed in the barcode.
bool carteiraEspecialItau(const QString &carteiraItau)
{
    static const QStringList l = {"116", "117", "119", "134", "135", "136", "104", "147", "105", "112", "212",
                                  "166", "113", "126", "131", "145", "150", "168"};
    return l.contains(carteiraItau.trimmed(), Qt::CaseInsensitive);
}

// The carteiras whose CNAB 400 titles are one "61" record with its messages.
bool carteiraDiretaItau(C c)
{
    // Records 61 and 62 require this test, while the detail, fine and guarantor records require
    // its opposite. A title therefore goes out as one set or the other, not as a mix. The PIX
    // record does not look at it.
    static const QStringList l = {"102", "103", "107", "172", "173", "196"};
    return l.contains(carteiraItau(c));
}

// The 240 layout has its own abbreviations: CTR, CSG and CPS stand where the 400 table has CT, CS
// and PS, and BDP exists only here. The name is trimmed and upper-cased before the search, and an
// unlisted one becomes 99.
QString especie240Itau(const QString &e)
{
    static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CTR", "06"},
                                              {"CSG", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"},
                                              {"CPS", "17"}, {"BDP", "18"}};
    return m.value(e.trimmed().toUpper(), QStringLiteral("99"));
}

// Inverse of ConverteEspecieDoc for the codes listed; a new species has to be added to both. An
// unlisted name becomes 99.
QString especie400Itau(const QString &e)
{
    static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CT", "06"},
                                              {"CS", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"},
                                              {"PS", "17"}};
    return m.value(e.trimmed(), QStringLiteral("99"));
}

QString diasProtestoItau(C c)
{
    // The pair holds a date and a number of days for protest or for negativação, whichever the
    // title's code selects, so one field serves both.
    const auto [data, dias] = itauItau(c).DataProtestoNegativacao(*c.titulo);
    // Days are sent only when the date is set and falls after the due date: 5 days are written as
    // 05, anything else as 00.
    return data > TDateTime() && data > c.titulo->Vencimento() ? QString::number(dias).rightJustified(2, u'0') : QStringLiteral("00");
}

// The code and the days of the write-off in segment P both use this test, so one cannot be filled
// without the other. A date equal to the due date does not count.
bool temBaixaItau(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento(); }
// A document made only of punctuation, such as an empty input mask, counts as absent.
bool temDocumentoItau(const QString &doc) { return !OnlyNumber(doc).isEmpty(); }

// The segments share this opening and differ by letter. It covers the first 17 columns, which is
// why the fields added to each segment start at 18.
QList<CampoRegistro> inicioSegmentoItau(const QString &letra) { return InicioSegmento240(QStringLiteral("34100013"), letra); }

// Identification, amounts and instructions of the title. The fields run from 18 to 240 without a
// gap, so a change of width moves every later start. Only the first discount is here; the second
// and third, and the fine, go to segment R.
RegistroCnab segmentoPItau()
{
    RegistroCnab r{QStringLiteral("Itaú 240: segmento P"), 240, false, inicioSegmentoItau(QStringLiteral("P")), {}};
    // Appended, not assigned: the list already holds the shared opening, and replacing it would
    // lose the first 17 columns.
    r.campos += QList<CampoRegistro>{
        Fixo(18, 1, QStringLiteral("0")),
        Numerico(19, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(23, 1), Zeros(24, 7),
        Numerico(31, 5, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Brancos(36, 1),
        Texto(37, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        CampoRegistro{38, 3, FormatoCampo::Direita, QStringLiteral("carteira"), carteiraItau, {}, true},
        Numerico(41, 8, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Texto(49, 1, QStringLiteral("DAC"), dacItau),
        Brancos(50, 8), Zeros(58, 5),
        Texto(63, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Brancos(73, 5),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaItau(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 6),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaItau(c.titulo->DataDocumento); }),
        Fixo(118, 1, QStringLiteral("0")),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) { return c.banco.DefineDataMoraJuros(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return centavosSeItau(c.titulo->ValorMoraJuros); }, true),
        Fixo(142, 1, QStringLiteral("0")),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) { return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosSeItau(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return c.banco.DefineCodigoProtesto(*c.titulo); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), diasProtestoItau, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return temBaixaItau(*c.titulo) ? QStringLiteral("1") : QStringLiteral("0"); }),
        Numerico(225, 2, QStringLiteral("dias para a baixa"), [](C c) {
            // A title due on 1 June to be written off on 1 July gives 30. Without a write-off the
            // text is empty and the code before it is 0.
            return temBaixaItau(*c.titulo) ? QString::number(DiasEntre(c.titulo->Vencimento(), c.titulo->DataBaixa)) : QString(); }, true),
        Zeros(227, 13), Brancos(240, 1),
    };
    return r;
}

// The payer and, from column 154, the guarantor with a type of its own. DefineTipoSacado lets the
// guarantor's document replace the payer's type only in the 400 layout, so column 18 keeps
// describing the payer here.
RegistroCnab segmentoQItau()
{
    RegistroCnab r{QStringLiteral("Itaú 240: segmento Q"), 240, false, inicioSegmentoItau(QStringLiteral("Q")), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(34, 30, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(64, 10),
        Texto(74, 40, QStringLiteral("endereço"), enderecoSacadoItau),
        Texto(114, 15, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Numerico(129, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(137, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(152, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) { return c.banco.DefineTipoSacadoAvalista(*c.titulo); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(200, 10), Fixo(210, 3, QStringLiteral("000")), Brancos(213, 28),
    };
    return r;
}

// Optional segment for the second and third discounts and the fine; the condition at its end
// decides whether the title needs it.
RegistroCnab segmentoRItau()
{
    RegistroCnab r{QStringLiteral("Itaú 240: segmento R"), 240, false, inicioSegmentoItau(QStringLiteral("R")), {}};
    // Makes the three fields of one discount from pointers to the members that hold its date and
    // value. Each group takes 1 + 8 + 15 = 24 columns, so the group at 18 is followed by one at 42
    // and the fine starts at 66. The pointers are captured by value because the fields are used
    // after this function has returned.
    const auto desconto = [](int inicio, TDateTime RIDOzTitulo::*data, Currency RIDOzTitulo::*valor) {
        return QList<CampoRegistro>{
            Fixo(inicio, 1, QStringLiteral("0")),
            Texto(inicio + 1, 8, QStringLiteral("data do desconto"), [data, valor](C c) {
                // The value decides about the date as well: without a discount the date is eight
                // zeros, even if the title has one stored.
                return c.titulo->*valor > Currency() ? ddmmaaaaItau(c.titulo->*data) : QStringLiteral("00000000"); }),
            Numerico(inicio + 9, 15, QStringLiteral("desconto"), [valor](C c) { return TextoCentavos(c.titulo->*valor); }, true),
        };
    };
    r.campos += desconto(18, &RIDOzTitulo::DataDesconto2, &RIDOzTitulo::ValorDesconto2);
    r.campos += desconto(42, &RIDOzTitulo::DataDesconto3, &RIDOzTitulo::ValorDesconto3);
    r.campos += QList<CampoRegistro>{
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // The three fields of the fine apply the same test to PercentualMulta. Zero or less
            // gives code 0, a date of zeros and an empty value; above zero, MultaValorFixo only
            // changes the code.
            if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("0");
            return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? ddmmaaaaItau(c.titulo->DataMulta) : QStringLiteral("00000000"); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            // The fixed amount and the percentage are kept in the same member and converted by the
            // same helper; the code at 66 tells the bank which one it is.
            return c.titulo->PercentualMulta > Decimal() ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
        Brancos(90, 110), Zeros(200, 16), Brancos(216, 1), Zeros(217, 12), Brancos(229, 2), Fixo(231, 1, QStringLiteral("0")),
        Brancos(232, 9),
    };
    // Two conditions must hold: the command is one of these three, and the title has a second or
    // third discount or a fine. The first discount does not count because segment P already
    // carries it. A title with command 01 and no such value produces only segments P and Q.
    r.escrever = [](C c) {
        const QString m = movimentoItau(c);
        const RIDOzTitulo &t = *c.titulo;
        return (m == QLatin1String("01") || m == QLatin1String("49") || m == QLatin1String("31")) &&
               (t.ValorDesconto2 > Currency() || t.ValorDesconto3 > Currency() || t.PercentualMulta > Decimal());
    };
    return r;
}

// ----- CNAB 400

RegistroCnab cabecalho400Itau()
{
    RegistroCnab r{QStringLiteral("Itaú 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Fixo(31, 2, QStringLiteral("00")),
        Numerico(33, 5, QStringLiteral("conta"), [](C c) { return c.cedente.Conta(); }, true),
        Texto(38, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito.isEmpty() ? QStringLiteral("0") : c.cedente.ContaDigito; }),
        Brancos(39, 8),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("341")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C c) { return c.banco.Nome(); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaItau(c.execucao.Agora()); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

CampoRegistro sequencia400Itau() { return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true); }

// Main record of a title in the ordinary carteiras. Unlike segment P, it sends the interest as an
// amount per day, taken from ValorMoraJurosDia, and its first instruction may come from the
// protest settings when the title has none of its own.
RegistroCnab detalhe400Itau()
{
    RegistroCnab r{QStringLiteral("Itaú 400: detalhe"), 400, true, {}, {}};
    // The payer's type and the payer's document are separate fields, and with a guarantor the type
    // at 219 describes the guarantor while the document at 221 remains the payer's; see
    // DefineTipoSacado in the declaration. The check digit of the nosso número has no field in
    // this record, whereas record 61 sends it.
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Fixo(22, 2, QStringLiteral("00")),
        Numerico(24, 5, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(29, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Brancos(30, 4), Zeros(34, 4),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Numerico(63, 8, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Zeros(71, 13),
        CampoRegistro{84, 3, FormatoCampo::Direita, QStringLiteral("carteira"), carteiraItau, {}, true},
        Brancos(87, 21), Fixo(108, 1, QStringLiteral("I")),
        Texto(109, 2, QStringLiteral("movimento"), movimentoItau),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaItau(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 8, QStringLiteral("34100000")),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaItau(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return itauItau(c).Instrucao1Efetiva(*c.titulo); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyy")); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return centavosSeItau(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Numerico(219, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 30, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(265, 10),
        Texto(275, 40, QStringLiteral("endereço"), enderecoSacadoItau),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(382, 4),
        Texto(386, 6, QStringLiteral("data dos juros"), [](C c) { return c.banco.DefineDataMoraJuros(*c.titulo, QStringLiteral("ddmmyy")); }),
        Numerico(392, 2, QStringLiteral("dias de protesto"), diasProtestoItau, true),
        Brancos(394, 1), sequencia400Itau(),
    };
    // Titles of the direct carteiras leave this record out and are sent as 61.
    r.escrever = [](C c) { return !carteiraDiretaItau(c); };
    return r;
}

// Second record of a title, written only when there is a fine. Its code can therefore be 1 or 2
// but has no value for the absence of a fine, unlike the one in segment R.
RegistroCnab multa400Itau()
{
    RegistroCnab r{QStringLiteral("Itaú 400: multa"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("2")),
        Texto(2, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(3, 8, QStringLiteral("data da multa"), [](C c) {
            // A fine without a date is still sent, with eight zeros in place of the date.
            return c.titulo->DataMulta > TDateTime() ? ddmmaaaaItau(c.titulo->DataMulta) : QStringLiteral("00000000"); }),
        Numerico(11, 13, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Brancos(24, 371), sequencia400Itau(),
    };
    r.escrever = [](C c) { return !carteiraDiretaItau(c) && c.titulo->PercentualMulta > Decimal(); };
    return r;
}

// Third record of an ordinary title. It joins the payer's e-mail, the guarantor's full address and
// the second and third discounts.
RegistroCnab avalista400Itau()
{
    RegistroCnab r{QStringLiteral("Itaú 400: avalista e e-mail"), 400, true, {}, {}};
    // Returns the function for a date or for a value field, chosen by valorOuData, so that both
    // fields of a discount are empty under the same condition. The member pointers and the flag
    // are copied into it because it is called after this function has ended.
    const auto desconto = [](TDateTime RIDOzTitulo::*data, Currency RIDOzTitulo::*valor, bool valorOuData) {
        return [=](C c) {
            if (!(c.titulo->*valor > Currency())) return QString();
            // The value is filled with zeros here because its field is declared with blanks: a
            // discount of 12.50 is written as 0000000001250, while an absent one leaves thirteen
            // spaces instead of a zero amount.
            return valorOuData ? TextoCentavos(c.titulo->*valor).rightJustified(13, u'0') : ddmmaaItau(c.titulo->*data);
        };
    };
    r.campos = {
        Fixo(1, 1, QStringLiteral("5")),
        Texto(2, 120, QStringLiteral("e-mail"), [](C c) { return c.titulo->Sacado().Email; }),
        Numerico(122, 2, QStringLiteral("tipo do avalista"), [](C c) { return c.banco.DefineTipoSacadoAvalista(*c.titulo); }),
        Numerico(124, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(138, 40, QStringLiteral("endereço do avalista"), [](C c) {
            // Held by reference only while the address is joined; the text returned is a new
            // string.
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista; return enderecoItau(a.Logradouro, a.Numero, a.Complemento); }),
        Texto(178, 12, QStringLiteral("bairro do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.Bairro; }),
        Numerico(190, 8, QStringLiteral("CEP do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CEP); }, true),
        Texto(198, 15, QStringLiteral("cidade do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.Cidade; }),
        Texto(213, 2, QStringLiteral("UF do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.UF; }),
        Brancos(215, 139),
        Texto(354, 6, QStringLiteral("data do desconto 2"), desconto(&RIDOzTitulo::DataDesconto2, &RIDOzTitulo::ValorDesconto2, false)),
        CampoRegistro{360, 13, FormatoCampo::Brancos, QStringLiteral("desconto 2"), desconto(&RIDOzTitulo::DataDesconto2, &RIDOzTitulo::ValorDesconto2, true), {}, true},
        Texto(373, 6, QStringLiteral("data do desconto 3"), desconto(&RIDOzTitulo::DataDesconto3, &RIDOzTitulo::ValorDesconto3, false)),
        CampoRegistro{379, 13, FormatoCampo::Brancos, QStringLiteral("desconto 3"), desconto(&RIDOzTitulo::DataDesconto3, &RIDOzTitulo::ValorDesconto3, true), {}, true},
        Brancos(392, 3), sequencia400Itau(),
    };
    // An e-mail with more than spaces or a guarantor's document with at least one digit is enough
    // to write the record. The discounts are filled in whenever it is written.
    r.escrever = [](C c) {
        return !carteiraDiretaItau(c) && (!c.titulo->Sacado().Email.trimmed().isEmpty() || temDocumentoItau(c.titulo->Sacado().SacadoAvalista.CNPJCPF));
    };
    return r;
}

// Single main record of the direct carteiras. It gathers what the ordinary detail sends, in other
// columns, and adds the check digit of the nosso número and the place of payment. It has no fields
// for interest, discounts, a fine or instructions.
RegistroCnab direta400Itau()
{
    RegistroCnab r{QStringLiteral("Itaú 400: registro 61"), 400, true, {}, {}};
    // The seu número has 10 columns here against 25 in the ordinary detail. The guarantor's
    // document is formatted differently from the other documents too: it goes out as stored, not
    // reduced to digits first, in a field filled on the right.
    r.campos = {
        Fixo(1, 2, QStringLiteral("61")),
        Numerico(3, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Fixo(7, 2, QStringLiteral("00")),
        Numerico(9, 5, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(14, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        CampoRegistro{15, 3, FormatoCampo::Direita, QStringLiteral("carteira"), carteiraItau, {}, true},
        Numerico(18, 8, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Texto(26, 1, QStringLiteral("DAC"), dacItau),
        Fixo(27, 1, QStringLiteral("0")), Texto(28, 4, QStringLiteral("moeda"), [](C) { return QStringLiteral("R$"); }),
        Numerico(32, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Texto(45, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(55, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaItau(c.titulo->Vencimento()); }),
        Texto(61, 2, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }),
        Texto(63, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
        Texto(64, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaItau(c.titulo->DataDocumento); }),
        Numerico(70, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(72, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(87, 30, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(117, 9),
        Texto(126, 40, QStringLiteral("endereço"), enderecoSacadoItau),
        Texto(166, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Numerico(178, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(186, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(201, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(203, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(233, 4),
        Texto(237, 55, QStringLiteral("local de pagamento"), [](C c) { return VIRaUtil::TiraAcentos(c.titulo->LocalPagamento); }),
        Brancos(292, 55), Fixo(347, 2, QStringLiteral("01")),
        CampoRegistro{349, 15, FormatoCampo::ZerosDireita, QStringLiteral("CNPJ/CPF do avalista"),
                      [](C c) { return c.titulo->Sacado().SacadoAvalista.CNPJCPF; }, {}, false},
        Brancos(364, 31), sequencia400Itau(),
    };
    // The test itself is the condition; it has the signature that escrever expects, so no lambda
    // is needed.
    r.escrever = carteiraDiretaItau;
    return r;
}

// Message record that follows a 61, written only when the title has at least one message.
RegistroCnab mensagens400Itau()
{
    RegistroCnab r{QStringLiteral("Itaú 400: registro 62"), 400, true, {}, {}};
    r.campos = {Fixo(1, 2, QStringLiteral("62"))};
    // Five blocks of 69 columns start at 3, 72, 141, 210 and 279 and end at 347, where the blanks
    // take over. value(i) gives empty text past the end of the list, so two messages leave three
    // blank blocks; a sixth message is not written. The index is captured by value, since the loop
    // is over when the field is used.
    for (int i = 0; i < 5; ++i)
        r.campos += Texto(3 + 69 * i, 69, QStringLiteral("mensagem %1").arg(i + 1), [i](C c) { return c.titulo->Mensagem.value(i); });
    r.campos += QList<CampoRegistro>{Brancos(348, 47), sequencia400Itau()};
    r.escrever = [](C c) { return carteiraDiretaItau(c) && !c.titulo->Mensagem.isEmpty(); };
    return r;
}

RegistroCnab pix400Itau()
{
    // Not upper-cased: a PIX key (an e-mail, a random key) and the transaction id are taken as written.
    RegistroCnab r{QStringLiteral("Itaú 400: PIX"), 400, false, {}, {}};
    // The context holds the title as const, and QrCode() is called on a non-const title, hence the
    // cast. The key belongs to the beneficiary and the transaction id to the title.
    r.campos = {
        Fixo(1, 1, QStringLiteral("3")),
        Texto(2, 77, QStringLiteral("chave PIX"), [](C c) { return c.cedente.PIX.Chave; }),
        Texto(79, 64, QStringLiteral("txid"), [](C c) { return const_cast<RIDOzTitulo *>(c.titulo)->QrCode().txId; }),
        Brancos(143, 252), sequencia400Itau(),
    };
    // Depends on the beneficiary alone: once a key is configured, each title written gets this
    // record, in the direct carteiras as well.
    r.escrever = [](C c) { return !c.cedente.PIX.Chave.isEmpty(); };
    return r;
}

// Where each value sits in a title line of the 400 return, and which member receives it. The
// setters capture nothing and take the title as an argument, so LerRetorno400 can build the list
// once and reuse it for every line.
QList<CampoRetorno> campos400Itau()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Starts from the common value fields and adds the bank's own. Positions count from one,
    // whereas the mid() offsets in LerRetorno400 count from zero. Order matters for the paid
    // amount: the tariff has to be read before it is added. A credit of 98.00 with a tariff of
    // 2.00 gives 100.00 paid; with the two entries swapped, the title's tariff would not yet be
    // known.
    QList<CampoRetorno> c = CamposValores400();
    c += QList<CampoRetorno>{
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {83, 3, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {325, 30, L::Aparado, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; t.DataBaixa = v.data; }},
        {174, 2, L::Inteiro, false, [](T &t, const V &v, R &) { t.EspecieDoc = RIDOzBancoItau::ConverteEspecieDoc(v.inteiro); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {166, 3, L::Vista, false, [](T &t, const V &v, R &) { t.Liquidacao.Banco = LeituraRetorno::Inteiro(v.bruto, -1); }},
        {169, 4, L::Texto, false, [](T &t, const V &v, R &) { t.Liquidacao.Agencia = v.texto; t.Liquidacao.Origem.clear(); }},
        {296, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
        // 254-266 is the principal the bank credits, the tariff already taken: what the customer
        // paid is it and the tariff (read above at 176).
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor + t.ValorDespesaCobranca; }},
    };
    return c;
}

// Makes a new declaration on each call; declaracaoItau keeps the one that the class uses.
std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoItau()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoItau");
    p.Numero = 341;
    p.Digito = 7;
    p.Nome = QStringLiteral("BANCO ITAU SA");
    // The nosso número is padded to this width as a literal 8 in the functions below, and the
    // records give it eight columns; these have to agree.
    p.TamanhoMaximoNossoNum = 8;
    p.TamanhoAgencia = 4;
    p.TamanhoConta = 5;
    p.DigitoContaNoBoleto = true;  // the free field ends agency, account and its DAC
    p.TamanhoCarteira = 3;
    p.TamanhoNumeroDocumento = 10;
    p.LayoutVersaoArquivo = 40;
    p.LayoutVersaoLote = 30;
    p.DensidadeGravacao = QStringLiteral("0");
    p.ModuloMultiplicadorInicial = 1;
    p.ModuloMultiplicadorFinal = 2;
    p.ModuloMultiplicadorAtual = 2;
    p.CodigosMoraAceitos = QStringLiteral("1235");

    // Modulo 10 with multipliers between 1 and 2, beginning with 2. The rule says how to
    // calculate; documentoModulo below says over which digits.
    RegraDigito r;
    r.formula = frModulo10;
    r.inicial = 1;
    r.final = 2;
    r.atual = 2;
    d->digitoNossoNumero = r;
    // For agency 0057, account 12345, carteira 109 and number 1234567 the digits are
    // 00571234510901234567. With carteira 112, which is in the special list, they are only
    // 11201234567. The number is padded first, because a shorter text would shift the weights.
    d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const QString nn = t->NossoNumero().rightJustified(8, u'0');
        if (carteiraEspecialItau(t->Carteira())) return t->Carteira() + nn;
        return b.Cedente().Agencia() + b.Cedente().Conta() + t->Carteira() + nn;
    };
    // Carteira 3, number 8, check digit 1, agency with account and its digit 10, and three zeros:
    // 25 positions in all. The sum depends on the account being stored with its five digits and on
    // a digit being present, since nothing is padded in that part.
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const RIDOzCedente &c = b.Cedente();
        return t->Carteira() + t->NossoNumero().rightJustified(8, u'0') + b.CalcularDigitoVerificador(*t) +
               OnlyNumber(c.Agencia() + c.Conta() + c.ContaDigito) + QStringLiteral("000");
    };
    // Uses the same check digit as the barcode and the records, so the printed number cannot
    // differ from the one sent: carteira 109 and number 1234567 print as 109/01234567- followed by
    // that digit.
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return t->Carteira() + u'/' + t->NossoNumero().rightJustified(8, u'0') + u'-' + b.CalcularDigitoVerificador(*t);
    });
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + u'/' + c.Conta() + u'-' + c.ContaDigito;
    });
    // The answer depends on the layout in force when it is called, so the layout has to be chosen
    // before any record is written.
    d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return b.LayoutAtual() == c240 ? especie240Itau(t->EspecieDoc) : especie400Itau(t->EspecieDoc);
    });
    // In the 400 layout a guarantor's document takes precedence: 11 digits give 3, 14 give 4 and
    // any other length 9. With no guarantor, or in the 240 layout, the payer's person type gives
    // 1, 2 or 9.
    d->provedores.insert(QStringLiteral("DefineTipoSacado"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const QString avalista = OnlyNumber(t->Sacado().SacadoAvalista.CNPJCPF);
        if (b.LayoutAtual() == c400 && !avalista.isEmpty())
            return avalista.size() == 11 ? QStringLiteral("3") : avalista.size() == 14 ? QStringLiteral("4") : QStringLiteral("9");
        return t->Sacado().Pessoa == pFisica ? QStringLiteral("1") : t->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("9");
    });
    // Protest takes precedence over negativação. A protest date after the due date gives 81 for
    // calendar days and 82 for the other kind of count; failing that, a negativação date after the
    // due date gives 66. Empty text means no instruction, which Instrucao1Efetiva relies on.
    d->provedores.insert(QStringLiteral("InstrucoesProtesto"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
        if (t->DataProtesto() > TDateTime() && t->DataProtesto() > t->Vencimento())
            return t->TipoDiasProtesto() == diCorridos ? QStringLiteral("81") : QStringLiteral("82");
        if (t->DataNegativacao() > TDateTime() && t->DataNegativacao() > t->Vencimento()) return QStringLiteral("66");
        return QString();
    });
    d->provedores.insert(QStringLiteral("DefinePosicaoUsoExclusivo"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
        return QString(54, u' ') + QStringLiteral("000") + QString(12, u' ');
    });
    // Positions counted from one, keyed by layout. The 400 ones describe the same columns that the
    // reader uses: 63 is offset 62 in LerRetorno400, and 83 is the carteira entry of
    // campos400Itau.
    d->inteiros = {{QStringLiteral("DefinePosicaoNossoNumeroRetorno:c240"), 41}, {QStringLiteral("DefinePosicaoNossoNumeroRetorno:c400"), 63},
                   {QStringLiteral("DefinePosicaoCarteiraRetorno:c240"), 38}, {QStringLiteral("DefinePosicaoCarteiraRetorno:c400"), 83}};
    // The embedded table is the one LerRetorno400 asks for the text of a settlement channel.
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("itau"));

    // The list order is the order of a title's lines: 1, 2 and 5, or 61 and 62, and then the PIX
    // record 3. Each record decides for itself whether to appear, so the main record must stay
    // ahead of those that complete it.
    d->layouts.append(LayoutEscrito(c400, {detalhe400Itau(), multa400Itau(), avalista400Itau(), direta400Itau(), mensagens400Itau(), pix400Itau()},
                                    {cabecalho400Itau()}));
    LayoutBanco l240 = LayoutEscrito(c240, {segmentoPItau(), segmentoQItau(), segmentoRItau()});
    // The 240 return is described by data instead of an override in this class: segments T and U
    // are selected as the lines to read, with the common value fields of segment T.
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    l240.retornoDetalhe = CamposSegmentoT240Valores();
    d->layouts.append(l240);
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoItau()
{
    // The static makes the build happen on the first call only; all instances then share the
    // constant result.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoItau();
    return d;
}

}  // namespace

// Stores a factory under the bank's identifier, so that an object is created only when an owner
// asks for it.
void RegistrarBancoItau()
{
    RegistrarBanco(cobItau, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoItau>(b); });
}

RIDOzBancoItau::RIDOzBancoItau(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoItau()) {}

// For a derived class that keeps this behaviour but brings its own declaration. Fields that go
// through itauItau remain valid there, because the object is still a RIDOzBancoItau.
RIDOzBancoItau::RIDOzBancoItau(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoClass(owner, std::move(declaracao))
{
}

// Gives code outside this unit access to the shared declaration, whose builder is in the unnamed
// namespace. It is constant, so a variant has to be made from a copy.
std::shared_ptr<const DeclaracaoBanco> RIDOzBancoItau::DeclaracaoItau() { return declaracaoItau(); }

// Turns the return's number back into the abbreviation used by the 400 remittance. Code 0 gives 99
// and an unlisted code gives DV, so the two cases remain distinguishable.
QString RIDOzBancoItau::ConverteEspecieDoc(int codigo)
{
    static const QHash<int, QString> m = {{0, "99"}, {1, "DM"}, {2, "NP"}, {3, "NS"}, {4, "ME"}, {5, "RC"}, {6, "CT"}, {7, "CS"},
                                          {8, "DS"}, {9, "LC"}, {13, "ND"}, {15, "DD"}, {16, "EC"}, {17, "PS"}};
    return m.value(codigo, QStringLiteral("DV"));
}

// The title's own instruction wins unless it is empty or zero; padding to two digits makes an
// empty text, 0 and 00 compare alike. With no instruction and a protest in calendar days the
// result is 81, while an instruction of 10 stays 10 whatever the protest dates say.
QString RIDOzBancoItau::Instrucao1Efetiva(const RIDOzTitulo &t) const
{
    const QString protesto = InstrucoesProtesto(t);
    const QString propria = t.Instrucao1.trimmed().rightJustified(2, u'0');
    return propria == QLatin1String("00") && !protesto.isEmpty() ? protesto : t.Instrucao1.trimmed();
}

// Chooses by the protest code: 7 takes the negativação date and days, 3 and 8 take nothing, and
// any other code takes those of the protest. The empty date returned for 3 and 8 is what makes
// diasProtestoItau write 00.
QPair<TDateTime, int> RIDOzBancoItau::DataProtestoNegativacao(const RIDOzTitulo &t) const
{
    const QString codigo = DefineCodigoProtesto(t);
    if (codigo == QLatin1String("7")) return {t.DataNegativacao(), t.DiasDeNegativacao()};
    if (codigo == QLatin1String("3") || codigo == QLatin1String("8")) return {TDateTime(), 0};
    return {t.DataProtesto(), t.DiasDeProtesto()};
}

// One column is available, so only the first character is used, and a missing digit becomes 0.
QString RIDOzBancoItau::DefineCampoDigitoAgenciaConta() const
{
    return Cedente().ContaDigito.isEmpty() ? QStringLiteral("0") : Cedente().ContaDigito.left(1);
}

// The base class's text is preferred; only when it is empty does a generic one take its place, so
// a motive is not left without a description. Code 7 would read "07 - Outros Motivos".
QString RIDOzBancoItau::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    const QString texto = RIDOzBancoClass::CodMotivoRejeicaoToDescricao(tipo, codigo);
    if (!texto.isEmpty()) return texto;
    return QString::number(codigo).rightJustified(2, u'0').left(2) + QStringLiteral(" - Outros Motivos");
}

// Replaces the generic reading because a title may be followed by a PIX line and because the
// motives change place with the occurrence. The header and the beneficiary come first, then a
// single pass over the lines between the header and the trailer.
void RIDOzBancoItau::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0);
    // These offsets mirror the remittance header: 26, 32 and 37 are its columns 27, 33 and 38, for
    // agency, account and digit.
    ca.Agencia = header.mid(26, 4).trimmed();
    ca.AgenciaDigito = QStringLiteral("0");
    ca.Conta = header.mid(32, 5).trimmed();
    ca.ContaDigito = header.mid(37, 1);
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(108, 5));
    // Both dates are taken only when their digits are not all zero, so a blank one leaves the
    // member as it was.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    if (LeituraRetorno::Inteiro(header.mid(113, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(113, 6));
    const QString primeiro = linhas.value(1);
    const bool pessoa = primeiro.mid(1, 2) == QLatin1String("01");
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    // The beneficiary's document is read from the line after the header. The field has 14 columns;
    // a person's 11 digits are at its end, hence offset 6 instead of 3.
    ca.CNPJCPF = pessoa ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    // With only a header and a trailer, the second line is no title and what was read from it is
    // no document, so an empty one is passed. The call comes before any title is created.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, linhas.size() > 2 ? ca.CNPJCPF : QString());

    // Built at the first return read and reused by later ones.
    static const QList<CampoRetorno> campos = campos400Itau();
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        // Counted from one, like the numbers given in the warnings.
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        // The PIX line belongs to the title read just before it and carries the payment text in
        // columns 2 to 391. With no title yet there is nothing to attach it to, so it is reported
        // and reading goes on.
        if (linha.startsWith(u'3')) {
            if (RIDOzTitulo *t = leitura.UltimoTitulo())
                t->QrCode().emv = linha.mid(1, 390).trimmed();
            else
                leitura.Avisar(i + 1, QStringLiteral("registro tipo 3 (PIX) antes de qualquer título, ignorado"));
            continue;
        }
        // An unknown record type produces a warning and not an error, so it does not stop the
        // titles around it from being read.
        if (!linha.startsWith(u'1')) {
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        LerCampos(campos, linha, t, leitura);
        // The occurrence has to be settled before its type is read below, since that type selects
        // both the place of the motives and their descriptions.
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        DefinirOcorrenciaLida(*this, codigo, t, leitura);
        t.setNossoNumeroComLargura(linha.mid(62, 8), leitura.TamanhoNossoNumero);
        // The channel, its text and the motives as the titles before had them: a file repeats its few.
        static const char canal = 0, descricaoCanal = 0, motivos = 0;
        const QStringView v(linha);
        // Only the addresses of the static characters matter: each one identifies a separate store
        // of remembered texts, and their values are not used. Merging two of them would mix
        // channel codes with descriptions.
        t.CodigoLiquidacao = leitura.TextoDoCampo(&canal, v.mid(392, 2));
        const QString codigoCanal = t.CodigoLiquidacao;
        // The key is the code's two characters as numbers, with -1 for a missing one: an empty
        // code gives -1 and -1, the code A gives 65 and -1. The table is consulted inside the
        // function passed in, to be called when no text is stored for that key.
        t.CodigoLiquidacaoDescricao = leitura.TextoGuardado(&descricaoCanal, codigoCanal.size() > 0 ? codigoCanal[0].unicode() : -1,
                                                            codigoCanal.size() > 1 ? codigoCanal[1].unicode() : -1,
                                                            [&] { return Tabela().Canal(c400, codigoCanal); });
        const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        // A code of zero is an unused position and adds nothing. For any other, the code and its
        // description are appended together, so both lists keep the same order. The description is
        // keyed by occurrence type as well as code, because the same number may mean something
        // else under another type.
        const auto motivo = [&](QStringView m, const void *casa) {
            const int codigoMotivo = LeituraRetorno::Inteiro(m);
            if (codigoMotivo == 0) return;
            t.MotivoRejeicaoComando.append(leitura.TextoDoCampo(casa, m));
            t.DescricaoMotivoRejeicaoComando.append(
                leitura.TextoGuardado(&motivos, tipo, codigoMotivo, [&] { return CodMotivoRejeicaoToDescricao(tipo, codigoMotivo); }));
        };
        // One slot for each place a motive can occupy: 0 to 3 for the two-digit ones and 4 for the
        // four-digit one.
        static const char casas[5] = {};
        // These three occurrences bring one motive of four digits in columns 302 to 305. The
        // others bring up to four of two digits from column 378 to 385: p takes 377, 379, 381 and
        // 383, which gives slots 0 to 3.
        if (tipo == toRetornoAlegacaoDoSacado || tipo == toRetornoInstrucaoCancelada || tipo == toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente)
            motivo(v.mid(301, 4), &casas[4]);
        else
            for (int p = 377; p <= 383; p += 2) motivo(v.mid(p, 2), &casas[(p - 377) / 2]);
    }
}
